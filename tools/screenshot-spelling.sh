#!/usr/bin/env bash
# Rebuilds docs/spelling-menu.png: the editor on a virtual 96-dpi screen with a misspelled word
# typed into the statement box and its right-click menu open (suggestions, "Add to Dictionary",
# "Ignore"). Usage: tools/screenshot-spelling.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/legs/lib/leg.sh
shots_begin screenshot-spelling "${1:-build}"

make_home "$tmp/home"
editor_start_in "$tmp/home" "$editor" LC_ALL=C.UTF-8 QT_FONT_DPI=96
sleep 1.5
a11y_click "SimGolf Yarnloom" "text:Statement"
xdotool type --delay 30 "Keep your head down on the fariway."
sleep 0.5
# A right-click on the misspelled word: its menu opens where the click is, so the point is the one
# in the box that the picture has always been taken with.
a11y_click --button 3 --offset 207,4 "SimGolf Yarnloom" "text:Statement"
sleep 1
window_shot "$win" docs/spelling-menu.png 600x330+20+236
echo "Wrote docs/spelling-menu.png"
