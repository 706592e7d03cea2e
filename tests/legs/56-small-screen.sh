#!/usr/bin/env bash
# The main window on screens too small for it, on Qt's X11 platform under Xvfb with a window
# manager, whose frame takes its share of the screen: tests/ui/small_screen_test.cpp on a laptop's
# 1366x768 at 150 % (QT_SCALE_FACTOR=1.5), then on a 1024x540 screen at 100 %, where the title
# colours' quick repaint is used in the scrolling window and tests/ui/title_colours_x11_test.cpp
# must find the screen showing what Qt paints. Every control must be reachable: in view by
# scrolling, by Tab, and under the pointer.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${YARNLOOM_BUILD:?the build folder}")
source tests/legs/lib/leg.sh
leg_begin 56-small-screen

# run SCREEN SCALE TEST: the test on a fresh display of that size at that scale.
run() {
    rm -f "$tmp/display" # the last display's number
    x11_start "$1"
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$2 QT_FONT_DPI=96 "$build/tests/$3" >"$tmp/test.log" 2>&1 || {
        cat "$tmp/test.log" >&2
        fail "$3 fails on $1 at a scale of $2"
    }
    x11_stop
    echo "$3 on $1 at $2: $(grep -E '^\[  PASSED  \]' "$tmp/test.log")"
}

run 1366x768 1.5 small_screen_x11_test
run 1024x540 1 small_screen_x11_test
run 1024x540 1 title_colours_x11_test
