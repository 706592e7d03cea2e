#!/usr/bin/env bash
# Screenshots of the chooser in both modes, as docs/chooser-open.png and docs/chooser-folder.png:
# runs the built editor on a virtual screen with a sample game folder and clicks through it,
# finding each control by its accessible name.
# Usage: tools/screenshot-chooser.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/legs/lib/leg.sh
shots_begin screenshot-chooser "${1:-build}"

make_game "$tmp/game"
cp examples/*.txt "$tmp/game/Themes/Standard/"
make_home "$tmp/home" "$tmp/game"
editor_start_in "$tmp/home" "$editor"
sleep 1

# Open mode: the open button, then a double-click on the Standard folder and a click on the
# second story.
a11y_click "SimGolf Yarnloom" "push button:Open Story"
chooser=$(x11_window "$pid" "Select File To Open") || fail "no window \"Select File To Open\""
sleep 1
a11y_click --repeat 2 "Select File To Open" "tree:Folders" "table cell:Standard"
sleep 0.5
a11y_click "Select File To Open" "list:Files" "list item:GMSOOFMNLost Ball.txt"
sleep 0.5
window_shot "$chooser" docs/chooser-open.png
a11y_click "Select File To Open" "push button:Cancel"
sleep 1

# Folder mode: the folder button.
a11y_click "SimGolf Yarnloom" "push button:Browse To Directory"
chooser=$(x11_window "$pid" "Select SimGolf Folder") || fail "no window \"Select SimGolf Folder\""
sleep 1
window_shot "$chooser" docs/chooser-folder.png
