#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour
# sanitizers), makes the seed corpus and runs each target for the given number
# of seconds, one after the other. Exits non-zero on a finding; the input that
# found it is kept in BUILD/findings/.
#
# Usage: fuzz/run.sh SECONDS_PER_TARGET
# Environment: PIXMILL_FUZZ_BUILD  build folder (default: build-fuzz beside fuzz/)
#              PIXMILL_FUZZ_CXX    clang++ to use (default: clang++, else clang++-14)
#              PIXMILL_FUZZ_TIMEOUT  seconds one input may take before it counts as a hang (default 120)
# fuzz_picture, which reads and fits a picture file, is held to the cost of one
# file the README states: an input that passes 512 MiB (768 MiB of the
# process, with the fuzzer and the sanitizers' own) or 20 s is a finding.
set -euo pipefail

seconds=${1:?usage: fuzz/run.sh SECONDS_PER_TARGET}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PIXMILL_FUZZ_BUILD:-$root/build-fuzz}
cxx=${PIXMILL_FUZZ_CXX:-$(command -v clang++ || command -v clang++-14 || true)}
timeout=${PIXMILL_FUZZ_TIMEOUT:-120}
[[ -n $cxx ]] || { echo "fuzz: clang++ not found (install clang and libclang-rt-14-dev)" >&2; exit 1; }

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
mkdir -p "$build"
cmake -S "$root/fuzz" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j 2 >/dev/null || cmake --build "$build" -j 1

# Seeds are made afresh every run.
rm -rf "$build/seeds"
"$build/make_seeds" "$build/seeds"
mkdir -p "$build/findings" "$build/logs"

# A long run grows the kept corpus. A short one starts from the seeds alone,
# since the fuzzer replays a whole corpus before its time limit starts to count.
corpus_root=$build/corpus
if (( seconds < 300 )); then
  corpus_root=$build/corpus-short
  rm -rf "$corpus_root"
fi

status=0
for target in fuzz_input fuzz_convert fuzz_view fuzz_picture; do
  mkdir -p "$corpus_root/$target"
  log=$build/logs/$target.log
  max_len=()
  [[ $target == fuzz_convert ]] && max_len=(-max_len=4096)
  limits=(-timeout="$timeout" -rss_limit_mb=4096)
  [[ $target == fuzz_picture ]] && limits=(-timeout=20 -rss_limit_mb=768)
  set +e
  # Freed blocks wait in a small quarantine: the peak is the input's own.
  ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32} \
  "$build/$target" "${max_len[@]}" -max_total_time="$seconds" "${limits[@]}" \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    "$corpus_root/$target" "$build/seeds/$target" >"$log" 2>&1
  code=$?
  set -e
  runs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -1 | awk '{print $2 " runs in " $5 " s"}' || true)
  [[ -n $runs ]] || runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' | sed 's/$/ runs/' || true)
  if [[ $code -eq 0 ]]; then
    echo "fuzz: $target: ${runs:-no run count}, no finding"
  else
    echo "fuzz: $target: FINDING (exit status $code) after ${runs:-an unknown number of runs}; log: $log" >&2
    grep -E 'ERROR|broken:|SUMMARY|Test unit written' "$log" | head -20 >&2 || tail -30 "$log" >&2
    status=1
  fi
done
exit $status
