#!/usr/bin/env bash
# The Play Story window as docs/play-story.png: runs the built editor on a virtual screen, opens
# the example "Double Bogey Blues" with the keys, and captures the window F5 shows.
# Usage: tools/screenshot-play.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/legs/lib/leg.sh
shots_begin screenshot-play "${1:-build}" 1280x800

make_game "$tmp/game"
cp "examples/CFDPYMWGDouble Bogey Blues.txt" "$tmp/game/Themes/Standard/"
make_home "$tmp/home" "$tmp/game"
editor_start_in "$tmp/home" "$editor" QT_FONT_DPI=96
sleep 1
key() {
    xdotool key --delay 120 "$@"
}

# Ctrl+O, the Standard folder (the third below Themes), the story in it.
xdotool windowfocus --sync "$win"
key ctrl+o
chooser=$(x11_window "$pid" "Select File To Open") || fail "no window \"Select File To Open\""
sleep 1
xdotool windowfocus --sync "$chooser"
key Tab Down Down Down Return
sleep 0.5
key shift+Tab Down Return
sleep 1

# F5: the story from part 1.
xdotool windowfocus --sync "$win"
key F5
play=$(x11_window "$pid" "Play Story") || fail "no window \"Play Story\""
sleep 1
window_shot "$play" docs/play-story.png
echo "Wrote docs/play-story.png"
