#!/usr/bin/env bash
# The best sets' speed as the README's two tables give it: ROUNDS runs of the
# whole-process pairs (bench/whole-process.sh with PAIRS pairs a mode) and
# ROUNDS runs of the in-process benchmark (BM_BestSet), each figure the
# median of the rounds, the ratio's range that of the rounds' ratios. Prints
# the cells of each table row, ready to paste, then the verdicts.
# Usage: bench/best-sets.sh [BUILD] [ROUNDS] [PAIRS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
rounds=${2:-3}
pairs=${3:-21}
work=$(mktemp -d "${TMPDIR:-/tmp}/pixmill-best-sets.XXXXXX")
trap 'rm -rf "$work"' EXIT

verdict() { if (($(echo "$1 > $2" | bc -l))); then echo over; else echo ok; fi; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "machine: $(nproc) cores; $(uptime | sed 's/.*load/load/')"
# Rounds of the two in turn, so that both see the machine as it drifts.
for ((r = 0; r < rounds; ++r)); do
  # Lines "mode default_ms best_ms ratio size limit" from the pairs part.
  "$here/whole-process.sh" "$build/pixmill-cli" 0 0 "$pairs" |
    awk '$1 == "SCREEN" { print $2, $4, $5, $6, $3, $8 }' >>"$work/process.txt"
  # Lines "mode noise cpu_ms limit_ms" from the benchmark's medians.
  if ! "$build/bench/pixmill-bench" --benchmark_filter=BestSet --benchmark_out="$work/bench.csv" \
    --benchmark_out_format=csv >/dev/null 2>"$work/bench.err"; then
    cat "$work/bench.err" >&2
    exit 1
  fi
  awk -F, '$1 ~ /_median"$/ {
             split($1, part, "/"); sub("screen:", "", part[2]); sub("noise:", "", part[3]); sub("limit_ms:", "", part[4])
             print part[2], part[3], $4, part[4] }' "$work/bench.csv" >>"$work/bench.txt"
done
echo "after: $(uptime | sed 's/.*load/load/')"

echo
echo "whole process, median of $rounds runs of $pairs pairs: mode, picture | default / best CPU ms | ratio (range)"
for mode in 5 6 7 8 10 12; do
  awk -v m="$mode" '$1 == m' "$work/process.txt" >"$work/mode.txt"
  [[ -s $work/mode.txt ]] || continue
  read -r _ _ _ _ size limit <"$work/mode.txt"
  ratio=$(cut -d' ' -f4 "$work/mode.txt" | median)
  printf '| SCREEN %s, %s | %.1f / %.1f | %.2f (%.2f–%.2f) |  limit %s: %s\n' "$mode" "${size/x/ × }" \
    "$(cut -d' ' -f2 "$work/mode.txt" | median)" "$(cut -d' ' -f3 "$work/mode.txt" | median)" "$ratio" \
    "$(cut -d' ' -f4 "$work/mode.txt" | sort -g | head -n 1)" "$(cut -d' ' -f4 "$work/mode.txt" | sort -g | tail -n 1)" \
    "$limit" "$(verdict "$ratio" "$limit")"
done

echo
echo "in process, median of $rounds runs: mode | photograph CPU ms | noise CPU ms | limits"
for mode in 5 6 7 8 10 12; do
  photo=$(awk -v m="$mode" '$1 == m && $2 == 0 { print $3 }' "$work/bench.txt" | median)
  noise=$(awk -v m="$mode" '$1 == m && $2 == 1 { print $3 }' "$work/bench.txt" | median)
  [[ -n $photo && -n $noise ]] || continue
  photo_limit=$(awk -v m="$mode" '$1 == m && $2 == 0 { print $4; exit }' "$work/bench.txt")
  noise_limit=$(awk -v m="$mode" '$1 == m && $2 == 1 { print $4; exit }' "$work/bench.txt")
  printf '| SCREEN %s | %.1f | %.1f |  %s / %s ms: %s / %s\n' "$mode" "$photo" "$noise" "$photo_limit" "$noise_limit" \
    "$(verdict "$photo" "$photo_limit")" "$(verdict "$noise" "$noise_limit")"
done
