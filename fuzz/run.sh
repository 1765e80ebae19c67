#!/bin/sh
# fuzz/run.sh TARGET SECONDS: runs build-fuzz/TARGET_fuzz from the seeds in fuzz/corpus/TARGET,
# then merges what it found back into those seeds, minimised, so the next run starts there.
set -eu
cd "$(dirname "$0")/.."
target=$1
seconds=$2
seeds=fuzz/corpus/$target
found=build-fuzz/corpus/$target
dict=
[ -f "fuzz/$target.dict" ] && dict="-dict=fuzz/$target.dict"
mkdir -p "$seeds" "$found"
build-fuzz/${target}_fuzz $dict -max_total_time="$seconds" -malloc_limit_mb=64 -print_final_stats=1 \
  "$found" "$seeds"
build-fuzz/${target}_fuzz -merge=1 "$seeds" "$found" 2>&1 | tail -1
