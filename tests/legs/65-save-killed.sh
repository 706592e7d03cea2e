#!/usr/bin/env bash
# A save cut by kill -9 between theme folders, on the real program: a story restored from a draft
# with all four "Save To" boxes ticked is saved while strace holds each of the editor's renames
# for 2 s, and the editor is killed the moment the story is in the second folder. Those two files
# are whole, the last two folders have none, the draft is still there, and the next start offers
# it.
# Run as root (CI does), so that strace may attach to the editor.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/legs/lib/leg.sh
leg_begin 65-save-killed
if [ "$(id -u)" != 0 ]; then
    echo "$leg: skipped, needs root to attach strace to the editor"
    exit 0
fi
command -v strace >/dev/null || fail "no strace (tools/deps.d/save-killed.sh installs it)"
editor=$(built_editor)

home=$tmp/home
game=$tmp/game
drafts=$home/drafts
make_home "$home" "$game"
make_game "$game"
# Golf, Male, Single, Outgoing, Character 1 Older, Female, Married, Nice, and the title.
name="GMSOOFMNKilled Mid Save.txt"

# A complete story left by a copy that ended, with every theme folder ticked.
mkdir -p "$drafts"
{
    printf 'Yarnloom draft 1\r\nsaved: 2027-01-02T10:00:00Z\r\ntitle: Killed Mid Save\r\n'
    printf 'author: Pat\r\nchoices: 3 0 1 0 0 1 0 6\r\npart: 1\r\nticks: 1 1 1 1\r\n'
    for part in 1 2 3 4; do
        printf 'cell %s.1: Statement %s.\r\ncell %s.2: Right %s.\r\n' $part $part $part $part
        printf 'cell %s.3: Wrong %s.\r\n' $part $part
        for line in 4 5 6; do printf 'cell %s.%s: \r\n' $part $line; done
    done
    printf 'box 1: Statement 1.\r\nbox 2: Right 1.\r\nbox 3: Wrong 1.\r\nbox 4: \r\nbox 5: \r\nbox 6: \r\n'
} >"$drafts/draft.txt"

x11_start 1024x768
a11y_start || fail "no accessibility bus"

kept_draft() {
    find "$drafts" -maxdepth 1 -name 'draft*.txt' 2>/dev/null | head -n 1
}

# answer NAME KEYS: the box NAME of the editor takes KEYS.
answer() {
    local box
    box=$(x11_window "$pid" "$1" 10) || fail "no box \"$1\" showed: $(cat "$tmp/editor.log")"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    sleep 0.3
    xdotool key --clearmodifiers "$2"
}

echo "-- restore the draft, then save with every rename into a theme folder held"
editor_start_in "$home" "$editor" LC_ALL=C.UTF-8
answer Yarnloom alt+y
# The restored story is kept at once as this copy's own draft, and the ended copy's let go of.
for i in $(seq 100); do
    [ -n "$(kept_draft)" ] && [ ! -e "$drafts/draft.txt" ] && break
    sleep 0.1
done
[ -n "$(kept_draft)" ] && [ ! -e "$drafts/draft.txt" ] ||
    fail "the restored story was not kept as the copy's own draft: $(ls -A "$drafts")"
# Every rename of the editor's (the draft and dir.dat at the save's start too) is held for 2 s
# once done.
strace -qq -p "$pid" -e trace=/^rename -e inject=/^rename:delay_exit=2000000 -o "$tmp/strace.log" \
    2>/dev/null &
tracer=$!
at_exit 'kill "$tracer" 2>/dev/null || true'
for i in $(seq 100); do
    [ "$(awk '/^TracerPid:/ { print $2 }' "/proc/$pid/status")" != 0 ] && break
    sleep 0.1
done
[ "$(awk '/^TracerPid:/ { print $2 }' "/proc/$pid/status")" != 0 ] || fail "strace did not attach"
a11y_click "SimGolf Yarnloom" "push button:Save Story"
answer 'Proceed\?' alt+y
# Killed while the rename into the second folder is held: the first folder is done with
# (written, flushed and noted), the last two are not reached.
for i in $(seq 400); do
    [ -e "$game/Themes/Firaxis/$name" ] && break
    sleep 0.05
done
[ -e "$game/Themes/Firaxis/$name" ] || fail "the save wrote nothing into Firaxis: $(cat "$tmp/editor.log")"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=
wait "$tracer" 2>/dev/null || true

for theme in Standard Firaxis; do
    tail -c 40 "$game/Themes/$theme/$name" | grep -q "Yarnloom \*\*\*" ||
        fail "the story in $theme is not whole"
done
for theme in "More Stories" "The Sims"; do
    [ -z "$(ls -A "$game/Themes/$theme")" ] ||
        fail "the kill came after $theme was written: $(ls -A "$game/Themes/$theme")"
done
[ -n "$(kept_draft)" ] || fail "the save cut after its first folder removed the draft"
grep -q '^title: Killed Mid Save' "$(kept_draft)" || fail "the draft is not the story's"

echo "-- the next start offers the draft"
editor_start_in "$home" "$editor" LC_ALL=C.UTF-8
box=$(x11_window "$pid" Yarnloom 10) || fail "the next start offered nothing"
tree=$(a11y_tree Yarnloom 2>/dev/null || true)
[[ $tree == *"Restore it?"* ]] || fail "the start's box is not the restore question: $tree"
answer Yarnloom alt+n
sleep 1
editor_close
echo "$leg: a save killed between folders leaves the files it wrote whole and the draft to restore"
