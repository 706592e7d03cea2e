#!/usr/bin/env bash
# The title colours on a real X server: tests/ui/title_colours_x11_test.cpp under Xvfb with a window
# manager, on Qt's X11 platform (ctest runs the Qt suites offscreen, where a tick always goes
# through Qt's repaint); then again under a compositing manager (xcompmgr), which draws each
# window on the screen from a picture of its own, the way most desktops show windows today.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${YARNLOOM_BUILD:?the build folder}")
source tests/legs/lib/leg.sh
leg_begin 55-title-colours-x11
compositor=
at_exit '[ -z "$compositor" ] || kill "$compositor" 2>/dev/null'

# run_test WHAT [VARIABLE=VALUE...]: the pixel check, its environment extended by the given
# variables.
run_test() {
    local what=$1
    shift
    env "$@" QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 "$build/tests/title_colours_x11_test" \
        >"$tmp/test.log" 2>&1 || {
        cat "$tmp/test.log" >&2
        fail "the title colours on X11 do not show what Qt paints ($what)"
    }
    echo "$what: $(grep -E '^\[  PASSED  \]' "$tmp/test.log")"
}

x11_start 1024x768
run_test "window manager"

xcompmgr 2>"$tmp/xcompmgr.log" &
compositor=$!
# It names the window that holds its claim to the screen once it composites.
for i in $(seq 100); do
    [ -n "$(xdotool search --name '^xcompmgr$' 2>/dev/null)" ] && break
    kill -0 "$compositor" 2>/dev/null || fail "xcompmgr did not start: $(cat "$tmp/xcompmgr.log")"
    sleep 0.1
done
[ -n "$(xdotool search --name '^xcompmgr$' 2>/dev/null)" ] || fail "xcompmgr did not start compositing"
run_test "window manager and compositor" YARNLOOM_TEST_COMPOSITOR=1
