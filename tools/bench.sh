#!/usr/bin/env bash
# Builds Release (and the editor again as RelWithDebInfo) and prints the performance table: each
# figure beside its reference, both measured in the same run (the machine may be shared, so the
# ratios are what hold). The benchmarks' own output goes to build-bench/bench.log.
# Usage: tools/bench.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/deps.sh

if [ "${1:-}" = "--idle" ]; then
    # Inside a virtual X display: CPU used by a program left alone for 15 s, from the user and
    # system times the kernel keeps in /proc/PID/stat, 3 s after it started. The kernel counts in
    # hundredths of a second, and the machine may be shared: each figure is the median of
    # YARNLOOM_IDLE_ROUNDS runs (3 unless set), the programs taking turns.
    build=$2
    rounds=${YARNLOOM_IDLE_ROUNDS:-3}
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    cp -r Art "$home/Art"
    cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
    # Nanoseconds on a processor, every thread of the process together (the scheduler's count).
    cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }
    # The X server the programs talk to: the Xvfb of this display.
    server=$(pgrep -f "^Xvfb ${DISPLAY} " | head -1)
    : >"$home/server"
    idle() { # label, then the program and its arguments
        local label=$1 pid before after server_before server_after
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
        server_before=$(cpu_ns "$server")
        sleep 15
        after=$(cpu_ticks "$pid")
        server_after=$(cpu_ns "$server")
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        # The server's share goes to a file beside, one line a run, in the order of the runs.
        awk -v t="$((server_after - server_before))" 'BEGIN { printf "%.3f\n", t / 1e9 * 100 / 15 }' >>"$home/server"
        awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f\n", t * 100 / hz / 15 }'
    }
    # The server's share during the nth run from the end.
    server_share() { tail -n "$1" "$home/server" | head -1; }
    median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
    editor=() qt_repaint=() paused=() bare=() together=() bare_server=()
    for _ in $(seq "$rounds"); do
        share=$(idle running "$build/src/app/yarnloom")
        editor+=("$share")
        together+=("$(awk -v a="$share" -v b="$(server_share 1)" 'BEGIN { printf "%.2f\n", a + b }')")
        # With the quick repaint off every tick goes through Qt's repaint, as off X11.
        qt_repaint+=("$(idle running env YARNLOOM_NO_QUICK_REPAINT=1 "$build/src/app/yarnloom")")
        paused+=("$(idle paused "$build/src/app/yarnloom")")
        share=$(idle bare "$build/bench/bare_window" --stay)
        bare+=("$share")
        bare_server+=("$(awk -v a="$share" -v b="$(server_share 1)" 'BEGIN { printf "%.2f\n", a + b }')")
    done
    together=$(printf '%s\n' "${together[@]}" | median)
    bare_server=$(printf '%s\n' "${bare_server[@]}" | median)
    editor=$(printf '%s\n' "${editor[@]}" | median)
    qt_repaint=$(printf '%s\n' "${qt_repaint[@]}" | median)
    paused=$(printf '%s\n' "${paused[@]}" | median)
    bare=$(printf '%s\n' "${bare[@]}" | median)
    echo "| CPU at idle under Xvfb over 15 s, title colours running | $editor % of a core | a bare Qt window: $bare %; the editor with its colours paused: $paused % | — |"
    echo "| CPU at idle under Xvfb over 15 s, title colours running, the editor and the X server together (the server from its scheduler counts) | $together % of a core | a bare Qt window and the server: $bare_server %; the target: 0.30 % | — |"
    echo "| CPU at idle under Xvfb over 15 s, title colours running through Qt's repaint (YARNLOOM_NO_QUICK_REPAINT=1) | $qt_repaint % of a core | a bare Qt window: $bare %; the editor with its colours paused: $paused % | — |"
    exit 0
fi

# A Release build without tests: Google Benchmark, and a display for the idle figures.
yarnloom_install_missing libbenchmark-dev "${yarnloom_screenshot_packages[@]}"
build=build-bench
jobs=${YARNLOOM_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DYARNLOOM_TESTS=OFF -DYARNLOOM_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
# The shipped editor is also measured as most distributions build it: RelWithDebInfo, the same
# sources, beside that build's bare window and the preloaded library that ends both.
build_rwdi=build-bench-relwithdebinfo
cmake -S . -B "$build_rwdi" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYARNLOOM_TESTS=OFF -DYARNLOOM_BENCH=ON \
    >/dev/null
cmake --build "$build_rwdi" -j "$jobs" --target yarnloom bare_window first_paint_hook >/dev/null
export YARNLOOM_SHIPPED_BUILDS="RelWithDebInfo=$PWD/$build_rwdi"

table=$(mktemp)
trap 'rm -f "$table"' EXIT
export YARNLOOM_BENCH_TABLE=$table
log=$build/bench.log
: >"$log"
for program in process_bench save_bench pack_bench lists_bench library_bench restore_bench; do
    # restore_bench needs spell checking, which a build may leave out.
    [ -x "$build/bench/$program" ] || continue
    echo "Running $program ..." >&2
    "$build/bench/$program" --benchmark_color=false >>"$log" 2>&1
done
echo "Measuring the start-up under X11 ..." >&2
YARNLOOM_BENCH_X11=1 xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" \
    "$build/bench/process_bench" --benchmark_color=false --benchmark_filter='/X11' >>"$log" 2>&1
echo "Measuring idle CPU (about $((${YARNLOOM_IDLE_ROUNDS:-3} * 75 / 60 + 1)) minutes) ..." >&2
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" --idle "$PWD/$build" >>"$table"

echo "Machine: $(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p' | head -1); $(date -u +%Y-%m-%d)"
echo
echo "| what | Yarnloom | reference, same run | ratio |"
echo "|---|---|---|---|"
cat "$table"
