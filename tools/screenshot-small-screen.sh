#!/usr/bin/env bash
# Rebuilds docs/main-window-150.png: the whole of a 1366x768 virtual screen at 150 % (96 dpi,
# QT_SCALE_FACTOR=1.5) with a window manager, the editor on it in its scroll area, scrolled to the
# bottom row by Shift+Tab from the title box (the last tick takes the focus).
# Usage: tools/screenshot-small-screen.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh

if [ "${1:-}" != "--inside" ]; then
    yarnloom_install_missing "${yarnloom_screenshot_packages[@]}" openbox
    build=${1:-build}
    [ -x "$build/src/app/yarnloom" ] || { echo "build $build first" >&2; exit 1; }
    exec env QT_FONT_DPI=96 xvfb-run -a -s "-screen 0 1366x768x24 -dpi 96" "$0" --inside "$build"
fi

build=$(realpath "$2")
work=$(mktemp -d /tmp/yarnloom-shot.XXXX)
trap 'kill "$app" "$wm" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/home/Art" docs
cp Art/*.gif Art/*.jpg "$work/home/Art/"

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1
(cd "$work/home" && exec env -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 QT_SCALE_FACTOR=1.5 \
    "$build/src/app/yarnloom") &
app=$!
xdotool search --sync --name '^SimGolf Yarnloom$' >/dev/null
sleep 2
xdotool key shift+Tab
sleep 1
import -window root docs/main-window-150.png
echo "Wrote docs/main-window-150.png"
