#!/usr/bin/env bash
# Builds Release and prints the performance table: each figure beside its reference, both
# measured in the same run (the machine may be shared, so the ratios are what hold). The
# benchmarks' own output goes to build-bench/bench.log. Usage: tools/bench.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/deps.sh

if [ "${1:-}" = "--idle" ]; then
    # Inside a virtual X display: CPU used by a program left alone for 15 s, from the user and
    # system times the kernel keeps in /proc/PID/stat, 3 s after it started.
    build=$2
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    cp -r Art "$home/Art"
    cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
    idle() { # label, then the program and its arguments
        local label=$1 pid before after
        shift
        (cd "$home" && exec "$@" 2>/dev/null) &
        pid=$!
        sleep 3
        if [ "$label" = paused ]; then
            # A click on the title pauses the colour cycle.
            xdotool mousemove --window "$(xdotool search --sync --pid "$pid" --name '^SimGolf Yarnloom$' | head -1)" 200 15 click 1
            sleep 0.5
        fi
        before=$(cpu_ticks "$pid")
        sleep 15
        after=$(cpu_ticks "$pid")
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t * 100 / hz / 15 }'
    }
    editor=$(idle running "$build/src/app/yarnloom")
    paused=$(idle paused "$build/src/app/yarnloom")
    bare=$(idle bare "$build/bench/bare_window" --stay)
    echo "| CPU at idle under Xvfb over 15 s, title colours running | $editor % of a core | a bare Qt window: $bare %; the editor with its colours paused: $paused % | — |"
    exit 0
fi

# A Release build without tests: Google Benchmark, and a display for the idle figures.
yarnloom_install_missing libbenchmark-dev "${yarnloom_screenshot_packages[@]}"
build=build-bench
jobs=${YARNLOOM_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DYARNLOOM_TESTS=OFF -DYARNLOOM_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

table=$(mktemp)
trap 'rm -f "$table"' EXIT
export YARNLOOM_BENCH_TABLE=$table
log=$build/bench.log
: >"$log"
for program in process_bench lists_bench library_bench; do
    echo "Running $program ..." >&2
    "$build/bench/$program" --benchmark_color=false >>"$log" 2>&1
done
echo "Measuring idle CPU (about a minute) ..." >&2
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" --idle "$PWD/$build" >>"$table"

echo "Machine: $(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p' | head -1); $(date -u +%Y-%m-%d)"
echo
echo "| what | Yarnloom | reference, same run | ratio |"
echo "|---|---|---|---|"
cat "$table"
