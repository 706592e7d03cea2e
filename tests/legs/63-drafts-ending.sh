#!/usr/bin/env bash
# Nothing typed is lost however the editor ends, on the real program under Xvfb: a story typed,
# then SIGTERM, SIGINT or SIGHUP (each ends as a close does, exit 0, the draft kept, or where it
# cannot be kept, a line on stderr instead of a box nobody could answer); the X server
# dying under it (the draft kept within 2 s of the typing); and a second copy started in the same
# home while the first runs (it offers nothing of the first's, opens offset from it, and keeps a
# draft of its own beside the first's).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/legs/lib/leg.sh
leg_begin 63-drafts-ending
editor=$(built_editor)
pids=()
at_exit 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done'

home=$tmp/home
drafts=$home/drafts
make_home "$home"

# start: one more copy of the editor in the home folder; sets $pid and $win.
start() {
    editor_start_in "$home" "$editor" LC_ALL=C.UTF-8
    pids+=("$pid")
    sleep 1
}

# type_statement TEXT: into the statement box of window $win.
type_statement() {
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    a11y_click "SimGolf Yarnloom" "text:Statement"
    sleep 0.2
    xdotool type --delay 20 "$1"
}

# drafts_holding TEXT: how many draft files hold TEXT in their statement box.
drafts_holding() {
    grep -lxF -- "box 1: $1"$'\r' "$drafts"/draft*.txt 2>/dev/null | wc -l
}

x11_start 1024x768
a11y_start || fail "no accessibility bus"

for signal in TERM INT HUP; do
    echo "-- SIG$signal right after typing"
    rm -rf "$drafts"
    start
    type_statement "Ended by $signal"
    kill -s "$signal" "$pid"
    end_status "$pid"
    [ "$status" = 0 ] || fail "SIG$signal: the editor ended with $status, not as a close"
    [ "$(drafts_holding "Ended by $signal")" -eq 1 ] || fail "SIG$signal: no draft kept: $(ls -a "$drafts" 2>&1)"
done

echo "-- SIGTERM when the draft cannot be kept"
# No box can be answered while the program ends: it still ends at once, and says why on stderr.
rm -rf "$drafts"
echo "a file where the folder should be" >"$drafts"
start
type_statement "Not to be kept"
kill -s TERM "$pid"
end_status "$pid"
[ "$status" = 0 ] || fail "SIGTERM with no drafts folder: the editor ended with $status"
grep -q "^yarnloom: your unsaved story cannot be kept in $drafts/draft-" "$tmp/editor.log" ||
    fail "SIGTERM with no drafts folder: nothing said why: $(tail -3 "$tmp/editor.log")"
rm -f "$drafts"

echo "-- a second copy while the first runs"
rm -rf "$drafts"
start
first=$pid first_win=$win
type_statement "The first copy's story"
sleep 3
[ "$(drafts_holding "The first copy's story")" -eq 1 ] || fail "the first copy kept no draft within 3 s"
start
second=$pid
! x11_has_window "$second" Yarnloom || fail "the second copy offered the first copy's draft"
eval "$(xdotool getwindowgeometry --shell "$first_win")"
first_x=$X
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$X" -gt "$first_x" ] || fail "the second window is not offset from the first ($X <= $first_x)"
type_statement "The second copy's story"
sleep 3
[ "$(drafts_holding "The first copy's story")" -eq 1 ] || fail "the first copy's draft is gone"
[ "$(drafts_holding "The second copy's story")" -eq 1 ] || fail "the second copy kept no draft of its own"
kill -9 "$first" "$second"
wait "$first" "$second" 2>/dev/null || true

echo "-- the next start offers both, newest first"
start
box=$(x11_window "$pid" Yarnloom 10) || fail "no draft was offered"
xdotool windowactivate --sync "$box" 2>/dev/null || true
sleep 0.3
xdotool key --clearmodifiers alt+n
x11_window "$pid" Yarnloom 10 >/dev/null || fail "the second draft was not offered after the first"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true

echo "-- the X server dies under the editor"
rm -rf "$drafts"
start
type_statement "Typed before the display went"
sleep 2.5
kill -9 "$x11_xvfb"
wait "$x11_xvfb" 2>/dev/null || true
x11_xvfb=
end_status "$pid"
[ "$(drafts_holding "Typed before the display went")" -eq 1 ] ||
    fail "no draft was kept within 2 s of the typing"
echo "$leg: signals, a dying display and a second copy keep every draft"
