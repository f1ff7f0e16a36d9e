#!/usr/bin/env bash
# Runs the shared conformance cases of one mode; exit 77 (skipped) when absent.
dir=$1 cli=$2 pattern=$3
if [[ ! -x $dir/check.sh && ! -f $dir/check.sh ]]; then
  echo "conformance cases not found at $dir: skipped"
  exit 77
fi
exec bash "$dir/check.sh" "$cli" "$pattern"
