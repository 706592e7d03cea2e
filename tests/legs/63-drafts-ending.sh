#!/usr/bin/env bash
# Nothing typed is lost however the editor ends, on the real program under Xvfb: a story typed,
# then SIGTERM, SIGINT or SIGHUP (each ends as a close does, exit 0, the draft kept, or where it
# cannot be kept, a line on stderr instead of a box nobody could answer), also while a box is up
# (the question before New, the error of an incomplete save, the library's question before the
# trash); the X server dying under it (the
# draft kept within 2 s of the typing), also while "Restore it?" or the question before New is up
# (every draft stays, and the next start offers it); and a second copy started in the same home
# while the first runs (it offers nothing of the first's, opens offset from it, and keeps a draft
# of its own beside the first's).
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

# box_up: a box of the editor ($pid) beside its main window ($win), whatever its caption.
box_up() { x11_other_window "$pid" "$win"; }

# discarded: how many drafts were moved aside.
discarded() {
    find "$drafts" -maxdepth 1 -name 'discarded-*' 2>/dev/null | wc -l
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

for at in question error; do
    echo "-- SIGTERM while a box is up: the $at"
    rm -rf "$drafts"
    start
    type_statement "Ended at the $at"
    if [ "$at" = question ]; then
        xdotool key ctrl+n # unsaved changes: the question before they are dropped
    else
        a11y_click "SimGolf Yarnloom" "push button:Save Story" # an incomplete story
    fi
    box_up >/dev/null || fail "SIGTERM at the $at: no box showed"
    kill -s TERM "$pid"
    end_status "$pid"
    [ "$status" = 0 ] || fail "SIGTERM at the $at: the editor ended with $status, not as a close"
    [ "$(drafts_holding "Ended at the $at")" -eq 1 ] && [ "$(discarded)" -eq 0 ] ||
        fail "SIGTERM at the $at: the draft was not kept as it was: $(ls -a "$drafts" 2>&1)"
done

echo "-- SIGTERM at the library's question before the trash"
game=$tmp/game
make_game "$game"
cp "tests/fixtures/library/Themes/Standard/GMSOOFMNLost Ball.txt" "$game/Themes/Standard/"
printf '%s/\r\n' "$game" >"$home/dir.dat"
rm -rf "$drafts"
editor_start_in "$home" "$editor" LC_ALL=C.UTF-8 XDG_DATA_HOME="$tmp/data"
pids+=("$pid")
type_statement "Typed before the library"
xdotool key ctrl+l
library=$(x11_window "$pid" "Story Library" 10) || fail "no Story Library showed"
a11y_click "Story Library" "table cell:Lost Ball"
xdotool key Delete
for i in $(seq 100); do
    question=$(xdotool search --all --onlyvisible --pid "$pid" --name . 2>/dev/null |
        grep -vx -e "$win" -e "$library" | head -n 1)
    [ -n "$question" ] && break
    sleep 0.1
done
[ -n "$question" ] || fail "the library asked nothing before the trash"
kill -s TERM "$pid"
end_status "$pid"
[ "$status" = 0 ] || fail "SIGTERM at the library's question: the editor ended with $status"
[ -f "$game/Themes/Standard/GMSOOFMNLost Ball.txt" ] && [ ! -e "$tmp/data/Trash/files" ] ||
    fail "SIGTERM at the library's question trashed the story: $(ls -R "$tmp/data" 2>&1)"
[ "$(drafts_holding "Typed before the library")" -eq 1 ] || fail "the draft was not kept at the library's question"
rm -f "$home/dir.dat"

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

# restart_display: a new X server and accessibility bus, after the last one died.
restart_display() {
    a11y_stop
    x11_stop
    x11_start 1024x768 || fail "no second virtual display"
    a11y_start || fail "no accessibility bus on the second display"
}

# The drafts folder as it stands: names and bytes.
drafts_state() { (cd "$drafts" && ls -R && cat draft*.txt 2>/dev/null | md5sum); }

# kept TEXT: waits up to 10 s for the draft holding TEXT (kept within 2 s of the typing, later on
# a busy machine).
kept() {
    local i
    for i in $(seq 100); do
        [ "$(drafts_holding "$1")" -eq 1 ] && return 0
        sleep 0.1
    done
    return 1
}

for at in restore new; do
    echo "-- the X server dies at the question: $at"
    restart_display
    rm -rf "$drafts"
    start
    type_statement "Kept when the display went at $at"
    kept "Kept when the display went at $at" || fail "$at: no draft was kept of the typing"
    if [ "$at" = restore ]; then
        kill -9 "$pid"
        wait "$pid" 2>/dev/null || true
        start
        box_up >/dev/null || fail "the draft was not offered"
    else
        xdotool key ctrl+n
        box_up >/dev/null || fail "no question before New"
    fi
    before=$(drafts_state)
    kill -9 "$x11_xvfb"
    wait "$x11_xvfb" 2>/dev/null || true
    x11_xvfb=
    end_status "$pid"
    [ "$status" != "still running" ] || fail "$at: the editor outlived its display by 20 s"
    [ "$(drafts_holding "Kept when the display went at $at")" -eq 1 ] && [ "$(discarded)" -eq 0 ] ||
        fail "$at: the draft did not survive the display: $(ls -a "$drafts" 2>&1)"
    [ "$at" = new ] || [ "$before" = "$(drafts_state)" ] || fail "$at: the drafts changed"
    restart_display
    start
    box_up >/dev/null || fail "$at: the next start offered nothing"
    for i in $(seq 50); do
        [[ $(a11y_tree 2>/dev/null) == *"Restore it?"* ]] && break
        sleep 0.2
    done
    [[ $(a11y_tree 2>/dev/null) == *"Restore it?"* ]] || fail "$at: the next start asked no restore"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
done
echo "$leg: signals, a dying display (also at a question) and a second copy keep every draft"
