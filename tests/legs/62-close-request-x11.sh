#!/usr/bin/env bash
# A close request (WM_DELETE_WINDOW) sent straight to the editor's window with no window manager,
# 1 to 3 s after the window shows, ends the editor at once in every start: in a plain home, and in
# one whose personal word list holds 200,000 words, whose loading used to keep the window from
# handling any event (the request among them) for most of a minute once the dictionary was in.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/legs/lib/leg.sh
leg_begin 62-close-request-x11
editor=$(built_editor)

# A display and nothing else on it: no window manager takes the request in between.
x11_start --bare 1024x768 || fail "Xvfb did not start"
bus_start || fail "no session bus"

plain=$tmp/plain
listed=$tmp/listed
make_home "$plain"
make_home "$listed"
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
        : >"$tmp/editor.log" # this start's output alone
        editor_spawn "$home" "$editor" LC_ALL=C.UTF-8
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
