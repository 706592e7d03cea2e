#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang, ASan and UBSan, and runs every harness for
# SECONDS (default 60), all at the same time. New inputs go to build-fuzz/corpus/, findings to
# build-fuzz/findings/; the committed seeds in fuzz/corpus/ are read, never changed.
# Usage: tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
yarnloom_install_missing clang libclang-rt-14-dev
seconds=${1:-60}
build=${YARNLOOM_FUZZ_BUILD:-build-fuzz}
jobs=${YARNLOOM_JOBS:-$(nproc 2>/dev/null || echo 2)}

CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYARNLOOM_FUZZ=ON \
    -DYARNLOOM_GUI=OFF -DYARNLOOM_TESTS=OFF -DYARNLOOM_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
pids=()
names=()
for seeds in fuzz/corpus/*/; do
    name=$(basename "$seeds")
    mkdir -p "$build/corpus/$name" "$build/findings/$name"
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$name/" \
        "$build/corpus/$name" "$seeds" >"$build/findings/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
    name=${names[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/findings/$name.log")
        echo "fuzz_$name: ${runs:-?} runs, no finding"
    else
        failed=1
        echo "fuzz_$name: FINDING (log: $build/findings/$name.log)"
        tail -n 40 "$build/findings/$name.log"
    fi
done
exit $failed
