#!/usr/bin/env bash
# Rebuilds docs/main-window-150.png: the whole of a 1366x768 virtual screen at 150 % (96 dpi,
# QT_SCALE_FACTOR=1.5) with a window manager, the editor on it in its scroll area, scrolled to the
# bottom row by Shift+Tab from the title box (the last tick takes the focus).
# Usage: tools/screenshot-small-screen.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/legs/lib/leg.sh
shots_begin screenshot-small-screen "${1:-build}" 1366x768 --framed

make_home "$tmp/home"
editor_start_in "$tmp/home" "$editor" LC_ALL=C.UTF-8 QT_FONT_DPI=96 QT_SCALE_FACTOR=1.5
sleep 2
xdotool key shift+Tab
sleep 1
import -window root docs/main-window-150.png
echo "Wrote docs/main-window-150.png"
