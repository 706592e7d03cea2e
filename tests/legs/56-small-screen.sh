#!/usr/bin/env bash
# The main window on a laptop's screen at 150 %: tests/ui/small_screen_test.cpp under Xvfb at
# 1366x768 with QT_SCALE_FACTOR=1.5 and a window manager, whose frame takes its share of the
# screen, on Qt's X11 platform. Every control must be reachable: in view by scrolling, by Tab,
# and under the pointer.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${YARNLOOM_BUILD:?the build folder}")
leg=56-small-screen
tmp=$(mktemp -d)
source tests/legs/lib/x11.sh
trap 'x11_stop; rm -rf "$tmp"' EXIT

x11_start 1366x768
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1.5 QT_FONT_DPI=96 "$build/tests/small_screen_x11_test" \
    >"$tmp/test.log" 2>&1 || {
    cat "$tmp/test.log" >&2
    echo "$leg: a control of the main window cannot be reached at 150 % on 1366x768" >&2
    exit 1
}
grep -E '^\[  PASSED  \]' "$tmp/test.log"
