#!/usr/bin/env bash
# The Story Library as docs/story-library.png: runs the built editor on a virtual screen on a
# copy of the library's fixture game folder, shows the library with Ctrl+L, selects a story that
# shares its title with another, and captures the window.
# Usage: tools/screenshot-library.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/legs/lib/leg.sh
shots_begin screenshot-library "${1:-build}" 1280x800

mkdir -p "$tmp/game"
cp -r tests/fixtures/library/Themes "$tmp/game/"
make_home "$tmp/home" "$tmp/game"
editor_start_in "$tmp/home" "$editor" QT_FONT_DPI=96
sleep 1
key() {
    xdotool key --delay 120 "$@"
}

xdotool windowfocus --sync "$win"
key ctrl+l
library=$(x11_window "$pid" "Story Library") || fail "no window \"Story Library\""
sleep 1
xdotool windowfocus --sync "$library"
# Past the eight drop-downs and the tabs to the table; down to the first "Lost Ball".
key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Down Down Down
sleep 1
window_shot "$library" docs/story-library.png
echo "Wrote docs/story-library.png"
