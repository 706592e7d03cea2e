#!/usr/bin/env bash
# Rebuilds docs/spelling-menu.png: the editor on a virtual 96-dpi screen with a misspelled word
# typed into the statement box and its right-click menu open (suggestions, "Add to Dictionary",
# "Ignore"). Usage: tools/screenshot-spelling.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh

if [ "${1:-}" != "--inside" ]; then
    yarnloom_install_missing "${yarnloom_screenshot_packages[@]}"
    build=${1:-build}
    [ -x "$build/src/app/yarnloom" ] || { echo "build $build first" >&2; exit 1; }
    exec env QT_FONT_DPI=96 xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" --inside "$build"
fi

build=$(realpath "$2")
work=$(mktemp -d /tmp/yarnloom-shot.XXXX)
trap 'kill "$app" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/home/Art" docs
cp Art/*.gif Art/*.jpg "$work/home/Art/"

(cd "$work/home" && exec env -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 "$build/src/app/yarnloom") &
app=$!
main=$(xdotool search --sync --name '^SimGolf Yarnloom$' | head -1)
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$main")"
# The statement box, then a right-click on the misspelled word.
xdotool mousemove --window "$main" 330 281 click 1
xdotool type --delay 30 "Keep your head down on the fariway."
sleep 0.5
xdotool mousemove --window "$main" 336 274 click 3
sleep 1
import -window root -crop "600x330+$((X + 20))+$((Y + 236))" +repage docs/spelling-menu.png
echo "Wrote docs/spelling-menu.png"
