#!/usr/bin/env bash
# What a user of the command line pays: the built pixmill-cli run as a whole
# process. Prints, per mode, the CPU time (user + sys), wall time, page faults
# and peak memory of one full-size conversion, then the wall and CPU time of a
# 200-file SCREEN 5 batch with -j 1 and -j <cores>. Every figure is the median
# of RUNS runs (perf stat for times and faults, /usr/bin/time for the peak).
# Usage: bench/whole-process.sh [PIXMILL_CLI] [RUNS] [BATCH_RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:-$here/../build/pixmill-cli}")
runs=${2:-11}
batch_runs=${3:-5}
samples=$(realpath "$here/../../shared/conformance/inputs" 2>/dev/null || true)
cores=$(nproc)
work=$(mktemp -d "${TMPDIR:-/tmp}/pixmill-bench-process.XXXXXX")
trap 'rm -rf "$work"' EXIT

for tool in perf /usr/bin/time convert; do
  command -v "$tool" >/dev/null || { echo "whole-process.sh: $tool is missing" >&2; exit 1; }
done

# Full-size photographs: the shared samples where present, else the
# ImageMagick wizard at the same sizes.
picture() {  # NAME SIZE
  local out=$work/$1_$2.bmp
  if [[ -n $samples && -f $samples/$1_$2.bmp ]]; then
    cp "$samples/$1_$2.bmp" "$out"
  else
    "$here/../tools/sample-picture.sh" "$out" "$2"
  fi
  echo "$out"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# perf stat of one run: "cpu_ms wall_ms faults".
perf_run() {
  perf stat -x, -e task-clock,page-faults,duration_time -o "$work/perf.txt" -- "$@" >/dev/null 2>&1
  awk -F, '$3 == "task-clock" { c = $1 } $3 == "page-faults" { f = $1 } $3 == "duration_time" { w = $1 / 1e6 }
           END { printf "%s %s %s\n", c, w, f }' "$work/perf.txt"
}

# Peak resident memory of one run in KiB.
peak_run() {
  /usr/bin/time -f %M -o "$work/time.txt" "$@" >/dev/null 2>&1
  tail -n 1 "$work/time.txt"
}

# Medians of n runs of a command: "cpu_ms wall_ms faults peak_kib".
measure() {  # N COMMAND...
  local n=$1 i
  shift
  "$@" >/dev/null 2>&1 || true  # warm the page cache
  : >"$work/runs.txt"
  for ((i = 0; i < n; ++i)); do
    echo "$(perf_run "$@") $(peak_run "$@")" >>"$work/runs.txt"
  done
  local cpu wall faults peak
  cpu=$(cut -d' ' -f1 "$work/runs.txt" | median)
  wall=$(cut -d' ' -f2 "$work/runs.txt" | median)
  faults=$(cut -d' ' -f3 "$work/runs.txt" | median)
  peak=$(cut -d' ' -f4 "$work/runs.txt" | median)
  echo "$cpu $wall $faults $peak"
}

echo "pixmill-cli as a whole process: $cli"
echo "machine: $cores cores; $(uptime | sed 's/.*load/load/')"
echo "medians of $runs runs (one full-size conversion), $batch_runs runs (batch)"
echo
wizard=$(picture wizard 256x212)
wizard256=$(picture wizard 256x256_exact)
logo=$(picture logo 512x424)
mkdir -p "$work/out"

printf '%-10s %-12s %9s %9s %8s %10s\n' mode picture "cpu ms" "wall ms" faults "peak MiB"
read -r cpu wall faults peak < <(measure "$runs" "$cli" --version)
printf '%-10s %-12s %9.1f %9.1f %8d %10.1f\n' start-up --version "$cpu" "$wall" "$faults" "$(echo "$peak / 1024" | bc -l)"
for mode in 5 6 7 8 10 12; do
  case $mode in
    5) input=$wizard ;;
    6 | 7) input=$logo ;;
    *) input=$wizard256 ;;
  esac
  read -r cpu wall faults peak < <(measure "$runs" "$cli" -q -s "$mode" -d "$work/out" "$input")
  printf '%-10s %-12s %9.1f %9.1f %8d %10.1f\n' "SCREEN $mode" "$(basename "$input" .bmp | cut -d_ -f2)" \
    "$cpu" "$wall" "$faults" "$(echo "$peak / 1024" | bc -l)"
done

# The batch: 200 different 256 x 212 photographs, shifted and mirrored
# copies of the two samples, converted to SCREEN 5 in one run.
echo
mkdir -p "$work/batch"
for ((i = 0; i < 200; ++i)); do
  source=$wizard
  ((i % 2)) && source=$logo
  flip=()
  ((i % 4 >= 2)) && flip=(-flop)
  convert "$source" -roll "+$((i * 7))+$((i * 3))" "${flip[@]}" -resize '256x212!' -type truecolor \
    "BMP3:$work/batch/photo$i.bmp"
done
files=("$work/batch"/photo*.bmp)
jobs_flag() { "$cli" --help | grep -q -- '--jobs' && echo "-j $1" || true; }
printf '%-24s %9s %9s\n' "200 files, SCREEN 5" "wall ms" "cpu ms"
# The two batches run in turn, -j 1 then -j <cores>, pair after pair, and
# the speed-up is the median of the pairs' ratios: the machine's speed
# drifts over minutes, and a pair sees both batches at the same moment.
batch() {  # JOBS: "cpu_ms wall_ms"
  # shellcheck disable=SC2046
  perf_run "$cli" -q -s 5 $(jobs_flag "$1") -d "$work/out" "${files[@]}"
}
batch 1 >/dev/null  # warm the page cache
: >"$work/pairs.txt"
for ((i = 0; i < batch_runs; ++i)); do
  read -r cpu1 wall1 _ < <(batch 1)
  read -r cpun walln _ < <(batch "$cores")
  echo "$cpu1 $wall1 $cpun $walln $(echo "$wall1 / $walln" | bc -l)" >>"$work/pairs.txt"
done
for column in "1 1 2" "$cores 3 4"; do
  read -r jobs c w <<<"$column"
  printf '%-24s %9.0f %9.0f\n' "-j $jobs" "$(cut -d' ' -f"$w" "$work/pairs.txt" | median)" \
    "$(cut -d' ' -f"$c" "$work/pairs.txt" | median)"
done
printf 'speed-up -j %s over -j 1: %.2f (median of %d pairs; lowest %.2f, highest %.2f)\n' "$cores" \
  "$(cut -d' ' -f5 "$work/pairs.txt" | median)" "$batch_runs" \
  "$(cut -d' ' -f5 "$work/pairs.txt" | sort -g | head -n 1)" "$(cut -d' ' -f5 "$work/pairs.txt" | sort -g | tail -n 1)"
echo "after: $(uptime | sed 's/.*load/load/')"
