#!/usr/bin/env bash
# A close request (WM_DELETE_WINDOW) sent straight to the editor's window with no window manager,
# 1 to 3 s after the window shows, ends the editor at once in every start: in a plain home, and in
# one whose personal word list holds 200,000 words, whose loading used to keep the window from
# handling any event (the request among them) for most of a minute once the dictionary was in.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${YARNLOOM_BUILD:?the build folder}")
leg=62-close-request-x11
tmp=$(mktemp -d)
pid=
xvfb=
stop() {
    [ -z "$pid" ] || { kill -9 "$pid" && wait "$pid"; } 2>/dev/null
    [ -z "$xvfb" ] || { kill "$xvfb" && wait "$xvfb"; } 2>/dev/null
    rm -rf "$tmp"
}
trap 'stop || true' EXIT

fail() {
    echo "$leg: $*" >&2
    exit 1
}

# A display and nothing else on it: no window manager takes the request in between.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
[ -s "$tmp/display" ] || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=:$(head -n 1 "$tmp/display")

plain=$tmp/plain
listed=$tmp/listed
for home in "$plain" "$listed"; do
    mkdir -p "$home/Art"
    cp Art/*.gif Art/*.jpg "$home/Art/"
done
/usr/bin/python3 -c '
import sys
with open(sys.argv[1], "w", newline="") as out:
    for i in range(200000):
        n, word = i + 26 ** 4, "zq"
        while n:
            word, n = word + chr(97 + n % 26), n // 26
        out.write(word + "\r\n")
' "$listed/words.txt"

for home in "$plain" "$listed"; do
    for wait in 1 1.5 2 2.5 3; do
        what="$(basename "$home") home, request $wait s after the window showed"
        (cd "$home" && exec env -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 "$build/src/app/yarnloom" \
            >"$tmp/editor.log" 2>&1) &
        pid=$!
        window=$(/usr/bin/python3 tests/legs/close_request.py "$pid" "$wait") ||
            fail "$what: $window: $(cat "$tmp/editor.log")"
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$pid" 2>/dev/null && fail "$what: the editor still runs 5 s after the request"
        status=0
        wait "$pid" || status=$?
        pid=
        [ "$status" -eq 0 ] || fail "$what: the editor ended with status $status"
        echo "$what: window $window closed"
    done
done
