#!/usr/bin/env bash
# What a user of the command line pays: the built pixmill-cli run as a whole
# process. Prints, per mode, the CPU time (user + sys), wall time, page faults
# and peak memory of one full-size conversion; then, per mode, the default set
# and the best set (--best) run in turn, pair after pair, with the median of
# the pairs' CPU time ratios against the mode's limit; then the wall and CPU
# time of a 200-file SCREEN 5 batch with -j 1 and -j <cores>. Every figure is
# the median of RUNS runs (perf stat for times and faults, /usr/bin/time for
# the peak), PAIRS pairs or BATCH_RUNS pairs; a count of 0 leaves that part out
# (bench/whole-process.sh build/pixmill-cli 0 0 15: the best sets alone).
# Usage: bench/whole-process.sh [PIXMILL_CLI] [RUNS] [BATCH_RUNS] [PAIRS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:-$here/../build/pixmill-cli}")
runs=${2:-11}
batch_runs=${3:-5}
pairs=${4:-15}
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
counts=()
((runs > 0)) && counts+=("$runs runs (one full-size conversion)")
((pairs > 0)) && counts+=("$pairs pairs (default and best set)")
((batch_runs > 0)) && counts+=("$batch_runs pairs (batch)")
joined=$(IFS=,; echo "${counts[*]}")
echo "medians of ${joined//,/, }"
echo
wizard=$(picture wizard 256x212)
wizard256=$(picture wizard 256x256_exact)
logo=$(picture logo 512x424)
mkdir -p "$work/out"

input_of() {  # MODE: the mode's full-size photograph
  case $1 in
    5) echo "$wizard" ;;
    6 | 7) echo "$logo" ;;
    *) echo "$wizard256" ;;
  esac
}
size_of() { basename "$1" .bmp | cut -d_ -f2; }

if ((runs > 0)); then
  printf '%-10s %-12s %9s %9s %8s %10s\n' mode picture "cpu ms" "wall ms" faults "peak MiB"
  read -r cpu wall faults peak < <(measure "$runs" "$cli" --version)
  printf '%-10s %-12s %9.1f %9.1f %8d %10.1f\n' start-up --version "$cpu" "$wall" "$faults" "$(echo "$peak / 1024" | bc -l)"
  for mode in 5 6 7 8 10 12; do
    input=$(input_of "$mode")
    read -r cpu wall faults peak < <(measure "$runs" "$cli" -q -s "$mode" -d "$work/out" "$input")
    printf '%-10s %-12s %9.1f %9.1f %8d %10.1f\n' "SCREEN $mode" "$(size_of "$input")" \
      "$cpu" "$wall" "$faults" "$(echo "$peak / 1024" | bc -l)"
  done
fi

# The best set against the default, per mode: the two run in turn, pair after
# pair, and the ratio is the median of the pairs' ratios of CPU time, so that
# the machine's drift (and the other work on it) falls on both alike. The
# best set may cost at most 1.3 times the default in SCREEN 5 to 8 and 1.5
# times in SCREEN 10 and 12.
if ((pairs > 0)); then
  ((runs > 0)) && echo
  printf '%-10s %-8s %11s %9s %6s %13s %6s\n' mode picture "default ms" "best ms" ratio "pairs lo-hi" limit
  for mode in 5 6 7 8 10 12; do
    input=$(input_of "$mode")
    limit=1.3
    ((mode >= 10)) && limit=1.5
    plain=("$cli" -q -s "$mode" -d "$work/out" "$input")
    best=("$cli" -q -s "$mode" --best -d "$work/out" "$input")
    if ! { "${plain[@]}" >/dev/null 2>&1 && "${best[@]}" >/dev/null 2>&1; }; then  # and warm the page cache
      echo "whole-process.sh: pixmill-cli failed on SCREEN $mode" >&2
      exit 1
    fi
    : >"$work/best.txt"
    for ((i = 0; i < pairs; ++i)); do
      read -r cpu0 _ < <(perf_run "${plain[@]}")
      read -r cpu1 _ < <(perf_run "${best[@]}")
      echo "$cpu0 $cpu1 $(echo "$cpu1 / $cpu0" | bc -l)" >>"$work/best.txt"
    done
    ratio=$(cut -d' ' -f3 "$work/best.txt" | median)
    verdict=ok
    (($(echo "$ratio > $limit" | bc -l))) && verdict=over
    printf '%-10s %-8s %11.1f %9.1f %6.2f %6.2f-%-6.2f %6s %s\n' "SCREEN $mode" "$(size_of "$input")" \
      "$(cut -d' ' -f1 "$work/best.txt" | median)" "$(cut -d' ' -f2 "$work/best.txt" | median)" "$ratio" \
      "$(cut -d' ' -f3 "$work/best.txt" | sort -g | head -n 1)" "$(cut -d' ' -f3 "$work/best.txt" | sort -g | tail -n 1)" \
      "$limit" "$verdict"
  done
fi

# The batch: 200 different 256 x 212 photographs, shifted and mirrored
# copies of the two samples, converted to SCREEN 5 in one run.
if ((batch_runs == 0)); then
  echo "after: $(uptime | sed 's/.*load/load/')"
  exit 0
fi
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
