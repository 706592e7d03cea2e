#!/usr/bin/env bash
# The Story Library and Play Story on a laptop's 1366x768 screen at 150 % (QT_SCALE_FACTOR=1.5),
# on Qt's X11 platform under Xvfb with a window manager, whose frame takes its share of the
# screen: tests/ui/library_small_screen_test.cpp. The windows open on the screen, off its corner;
# Tab reaches every control of the library inside the screen, and the pointer finds each button.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${YARNLOOM_BUILD:?the build folder}")
source tests/legs/lib/leg.sh
leg_begin 59-library-small-screen

x11_start 1366x768
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1.5 QT_FONT_DPI=96 "$build/tests/library_small_screen_x11_test" \
    >"$tmp/test.log" 2>&1 || {
    cat "$tmp/test.log" >&2
    fail "library_small_screen_x11_test fails on 1366x768 at a scale of 1.5"
}
x11_stop
echo "library_small_screen_x11_test on 1366x768 at 1.5: $(grep -E '^\[  PASSED  \]' "$tmp/test.log")"
