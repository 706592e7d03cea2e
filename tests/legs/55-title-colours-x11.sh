#!/usr/bin/env bash
# The title colours on a real X server: tests/ui/title_colours_x11_test.cpp under Xvfb with a window
# manager, on Qt's X11 platform (ctest runs the Qt suites offscreen, where a tick always goes
# through Qt's repaint).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${YARNLOOM_BUILD:?the build folder}")
source tests/legs/lib/leg.sh
leg_begin 55-title-colours-x11

x11_start 1024x768
QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 "$build/tests/title_colours_x11_test" >"$tmp/test.log" 2>&1 || {
    cat "$tmp/test.log" >&2
    fail "the title colours on X11 do not show what Qt paints"
}
grep -E '^\[  PASSED  \]' "$tmp/test.log"
