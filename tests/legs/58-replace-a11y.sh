#!/usr/bin/env bash
# Replace in Stories end to end: in the built editor's Story Library, "putter" becomes "wedge"
# (whole word, any case) across a copy of the fixture game folder; the preview lists exactly the
# expected changes, Replace writes them and no other byte, Ctrl+Z in the library brings every file
# back byte for byte. Then find in the story: Ctrl+F, a word of part 3, Return shows part 3 with
# the word selected; a match of the library's search opens its story at the word. Under a virtual
# display with a window manager and the buses.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/legs/lib/leg.sh
leg_begin replace
editor=$(built_editor)

fixture=tests/fixtures/library/Themes
mkdir -p "$tmp/game"
cp -r "$fixture" "$tmp/game/Themes"
make_home "$tmp/home" "$tmp/game"
x11_start 1280x1024 || fail "no virtual display with a window manager"
a11y_start || fail "no accessibility bus"
# The renamed story's old file goes to the trash: this leg's own.
mkdir -p "$tmp/user/data"
editor_start_in "$tmp/home" "$editor" LC_ALL=C.UTF-8 HOME="$tmp/user" XDG_DATA_HOME="$tmp/user/data"

# The bytes the replace is to leave: the fixture with just the three words changed and the one
# story renamed with its title.
cp -r "$fixture" "$tmp/expected"
/usr/bin/python3 - "$tmp/expected" <<'PY'
import os, sys
root = sys.argv[1]
def change(name, pairs, rename=None):
    path = os.path.join(root, name)
    data = open(path, "rb").read()
    for old, new in pairs:
        assert data.count(old) == 1, (name, old)
        data = data.replace(old, new)
    os.remove(path)
    open(os.path.join(root, rename or name), "wb").write(data)
change("The Sims/LMSAYFMNTee Time.TXT", [(b" Putter.\r\n", b" wedge.\r\n")])
change("Firaxis/MxxLxFSBThe Missing Putter.txt",
       [(b" The Missing Putter\r\n", b" The Missing wedge\r\n"), (b"my putter?", b"my wedge?")],
       "Firaxis/MxxLxFSBThe Missing wedge.txt")
PY

a11y_click "SimGolf Yarnloom" "text:Story Title"
xdotool key ctrl+l
x11_window "$pid" "Story Library" >/dev/null || fail "no Story Library window"
a11y_point "Story Library" "label:8 of 8 stories" >/dev/null
echo "replace: Ctrl+L shows the library with its 8 stories"

a11y_click "Story Library" "table:Stories"
xdotool key ctrl+h
x11_window "$pid" "Replace in Stories" >/dev/null || fail "no Replace in Stories window"
a11y_click "Replace in Stories" "text:Find"
xdotool type --delay 20 putter
a11y_click "Replace in Stories" "text:Replace with"
xdotool type --delay 20 wedge
a11y_click "Replace in Stories" "check box:Whole word"
a11y_click "Replace in Stories" "text:Find"
xdotool key Return
# The totals, and each file of the preview by its row.
a11y_point "Replace in Stories" "label:3 changes in 2 files, 3 ticked, 1 file renamed" >/dev/null
for file in "The Sims/LMSAYFMNTee Time.TXT" "Firaxis/MxxLxFSBThe Missing Putter.txt"; do
    a11y_point "Replace in Stories" "tree:Changes" ":$file" >/dev/null
done
echo "replace: the preview lists 3 changes in 2 files, one renamed"

[ -z "$(diff -r "$fixture" "$tmp/game/Themes")" ] || fail "a file changed before Replace"
a11y_press "Replace in Stories" "push button:Replace"
for _ in $(seq 50); do
    diff -r "$tmp/expected" "$tmp/game/Themes" >/dev/null && break
    sleep 0.2
done
diff -r "$tmp/expected" "$tmp/game/Themes" >"$tmp/diff" || fail "Replace wrote otherwise: $(cat "$tmp/diff")"
# The box that says so ("3 changes made."), under the program's name: Return takes it away.
x11_window "$pid" Yarnloom 10 >/dev/null || fail "no box said what Replace made"
xdotool key Return
echo "replace: Replace wrote exactly the three words and the rename, every other byte as it was"

# Replace in Stories opens beside the library, or over it where the screen has no room: closed
# first, as a writer would, so the click reaches the library's table.
a11y_press "Replace in Stories" "push button:Close"
for _ in $(seq 50); do
    [ -z "$(xdotool search --all --onlyvisible --pid "$pid" --name '^Replace in Stories$' 2>/dev/null)" ] &&
        break
    sleep 0.1
done
a11y_click "Story Library" "table:Stories"
xdotool key ctrl+z
for _ in $(seq 50); do
    diff -r "$fixture" "$tmp/game/Themes" >/dev/null && break
    sleep 0.2
done
diff -r "$fixture" "$tmp/game/Themes" >"$tmp/diff" || fail "Ctrl+Z left: $(cat "$tmp/diff")"
echo "replace: Ctrl+Z in the library brings every file back byte for byte"

# expect_selected CONTROL WORD [focused]: WORD is the selection of the editor's box CONTROL (and
# that box has the focus, when asked).
expect_selected() {
    /usr/bin/python3 - "$pid" "$1" "$2" "${3:-}" <<'PY'
import sys
sys.path.insert(0, "tests/legs/lib")
import a11y
pid, control, word, focused = sys.argv[1:5]
box = a11y.control(a11y.window(int(pid), "SimGolf Yarnloom"), [control])
text = box.queryText()
start, end = text.getSelection(0)
assert text.getText(start, end) == word, text.getText(start, end)
assert not focused or box.getState().contains(a11y.pyatspi.STATE_FOCUSED)
PY
}

# Find in the story: the putter story into the editor (Return in its row), then Ctrl+F.
a11y_click "Story Library" "text:Search"
xdotool type --delay 20 "missing"
a11y_point "Story Library" "label:1 of 8 stories" >/dev/null
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Down Return
for _ in $(seq 50); do
    [ "$(a11y_text "SimGolf Yarnloom" "text:Story Title")" = "The Missing Putter" ] && break
    sleep 0.2
done
[ "$(a11y_text "SimGolf Yarnloom" "text:Story Title")" = "The Missing Putter" ] ||
    fail "the story did not open in the editor"
xdotool key ctrl+f
a11y_point "SimGolf Yarnloom" "text:Find" >/dev/null
xdotool type --delay 20 footprints
xdotool key Return
a11y_point "SimGolf Yarnloom" "label:Story Part 3" >/dev/null
expect_selected "text:Statement" footprints focused ||
    fail "footprints is not selected in the statement box"
echo "replace: Ctrl+F, footprints, Return: part 3 on show with the word selected"

# A match of the library's search: a word of part 1's last response, its match chosen, Return: the
# story in the editor with part 1 on show and the word selected in its box.
xdotool windowactivate --sync "$(xdotool search --all --pid "$pid" --onlyvisible --name '^Story Library$' | head -1)"
a11y_click "Story Library" "text:Search"
xdotool key ctrl+a
xdotool type --delay 20 groundskeeper
[ "$(a11y_text "Story Library" "text:Search")" = groundskeeper ] || fail "the search box did not take the word"
a11y_point "Story Library" "table:Matches" "table cell:Maybe the groundskeeper took it." >/dev/null
a11y_point "Story Library" "label:1 match in 1 story" >/dev/null
a11y_click "Story Library" "table:Matches" "table cell:Maybe the groundskeeper took it."
xdotool key Return
a11y_point "SimGolf Yarnloom" "label:Story Part 1" >/dev/null
expect_selected "text:Wrong Response 4" groundskeeper ||
    fail "groundskeeper is not selected in the last response box"
echo "replace: a match of the library's search, Return: part 1 on show with the word selected"
editor_close
