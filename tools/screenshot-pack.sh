#!/usr/bin/env bash
# The preview of a pack's install as docs/pack-preview.png: makes a pack with yarnloom-pack of a
# new story, one the game folder holds alike and one it holds changed, runs the built editor on a
# virtual screen on a copy of the library's fixture game folder, opens the library with Ctrl+L,
# Install Pack... with the pack's path typed into the file dialog, and captures the preview with
# the changed story's lines side by side.
# Usage: tools/screenshot-pack.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source tests/legs/lib/leg.sh
shots_begin screenshot-pack "$build" 1280x900

mkdir -p "$tmp/game" "$tmp/pack/Themes/Standard" "$tmp/pack/Themes/The Sims"
cp -r tests/fixtures/library/Themes "$tmp/game/"
sed 's/^ Just take a drop and move on\./ Play it as it lies, like a pro./' \
    "tests/fixtures/library/Themes/Standard/GMSOOFMNLost Ball.txt" >"$tmp/pack/Themes/Standard/GMSOOFMNLost Ball.txt"
cp "tests/fixtures/library/Themes/Standard/RSNSSOxTFog on the Fairway.txt" "$tmp/pack/Themes/Standard/"
cp "examples/MxxLxFSBThe Missing Putter.txt" "$tmp/pack/Themes/The Sims/"
"$build/src/pack/yarnloom-pack" create -o "$tmp/fairway-tales.zip" --name "Fairway Tales" \
    --version 1.1.0 --author "Yarnloom Crew" --description "Three stories from the back nine." \
    "$tmp/pack/Themes/"*/*.txt >/dev/null || fail "yarnloom-pack create failed"

make_home "$tmp/home" "$tmp/game"
editor_start_in "$tmp/home" "$editor" QT_FONT_DPI=96
sleep 1
xdotool windowfocus --sync "$win"
xdotool key --delay 120 ctrl+l
library=$(x11_window "$pid" "Story Library") || fail "no window \"Story Library\""
sleep 1
a11y_click "Story Library" "push button:Install Pack..."
chooser=$(x11_window "$pid" "Install Pack") || fail "no file dialog \"Install Pack\""
xdotool windowfocus --sync "$chooser"
sleep 1
xdotool type --delay 20 "$tmp/fairway-tales.zip"
xdotool key --delay 120 Return
preview=$(x11_window "$pid" "Install Pack Fairway Tales") || fail "no window \"Install Pack Fairway Tales\""
sleep 1
window_shot "$preview" docs/pack-preview.png
echo "Wrote docs/pack-preview.png"
