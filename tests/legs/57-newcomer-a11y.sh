#!/usr/bin/env bash
# A newcomer's path end to end, keys only through the accessibility bus: the first typing, the
# command bar, the help, and "Tee Time" saved where it lives with its .TXT/.txt pair one library row
# (newcomer_a11y_client.py), under a virtual display with a window manager and the buses, all
# started here and stopped again.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
editor=${YARNLOOM_BUILD:?the build folder}/src/app/yarnloom
tmp=$(mktemp -d)
source tests/legs/lib/x11.sh
trap 'x11_stop; rm -rf "$tmp"' EXIT

fail() {
    echo "newcomer: FAILED: $*" >&2
    exit 1
}

[ -x "$editor" ] || fail "no editor at $editor"
x11_start 1280x1024 || fail "no virtual display with a window manager"
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

dbus-run-session -- bash -c '
    set -euo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately 2>>"$3/bus.log" &
    bus=$!
    trap "kill $bus 2>/dev/null || true" EXIT
    /usr/bin/python3 "$2/tests/legs/newcomer_a11y_client.py" "$1" "$2" "$3"
' newcomer "$editor" "$source_dir" "$tmp" || fail "the client stopped (its line above says where)"
