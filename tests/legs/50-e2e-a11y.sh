#!/usr/bin/env bash
# The built editor end to end, keyboard only and read through the accessibility bus: a virtual
# display, a session bus with the accessibility bus, and a small window manager (nothing raises
# or focuses windows without one), all started here and stopped again.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
editor=${YARNLOOM_BUILD:?}/src/app/yarnloom
[ -x "$editor" ] || { echo "e2e: FAILED: no editor at $editor" >&2; exit 1; }

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failed() { echo "e2e: FAILED: $1" >&2; cat "$work"/*.log >&2 2>/dev/null || true; exit 1; }

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || failed "no virtual display within 10 s"
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

dbus-run-session -- bash -c '
    set -euo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately 2>>"$3/bus.log" &
    bus=$!
    openbox --sm-disable 2>>"$3/openbox.log" &
    wm=$!
    trap "kill $wm $bus 2>/dev/null || true" EXIT
    # A window mapped before the manager runs is never focused: wait until it has taken over.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    /usr/bin/python3 "$2/tests/legs/e2e_a11y_client.py" "$1" "$2" "$3"
' e2e "$editor" "$source_dir" "$work" || failed "the end-to-end client stopped (its line above says where)"
