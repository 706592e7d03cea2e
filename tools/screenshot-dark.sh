#!/usr/bin/env bash
# Rebuilds docs/main-window-dark.png: the editor under a dark desktop theme (Qt's GTK theme with
# Adwaita's dark variant) on a virtual 96-dpi screen, with a misspelled word in the author and the
# statement boxes, so the text colours and both underline colours show.
# Usage: tools/screenshot-dark.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/legs/lib/leg.sh
shots_begin screenshot-dark "${1:-build}"

make_home "$tmp/home"
editor_start_in "$tmp/home" "$editor" LC_ALL=C.UTF-8 QT_FONT_DPI=96 QT_QPA_PLATFORMTHEME=gtk3 \
    GTK_THEME=Adwaita:dark
sleep 1.5
# The author box, its text replaced; then the statement box.
a11y_click "SimGolf Yarnloom" "text:Author Name"
xdotool key ctrl+a
xdotool type --delay 30 "Jonh Smith"
a11y_click "SimGolf Yarnloom" "text:Statement"
xdotool type --delay 30 "Keep your head down on the fariway."
# Away from the boxes, so no text cursor shows.
a11y_click "SimGolf Yarnloom" "text:Author Name"
xdotool key End
sleep 1
window_shot "$win" docs/main-window-dark.png
echo "Wrote docs/main-window-dark.png"
