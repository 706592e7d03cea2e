#!/usr/bin/env bash
# Rebuilds docs/main-window-dark.png: the editor under a dark desktop theme (Qt's GTK theme with
# Adwaita's dark variant) on a virtual 96-dpi screen, with a misspelled word in the author and the
# statement boxes, so the text colours and both underline colours show.
# Usage: tools/screenshot-dark.sh [build folder, default build]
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

(cd "$work/home" && exec env -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 QT_QPA_PLATFORMTHEME=gtk3 \
    GTK_THEME=Adwaita:dark "$build/src/app/yarnloom") &
app=$!
main=$(xdotool search --sync --name '^SimGolf Yarnloom$' | head -1)
sleep 1.5
# The author box, its text replaced; then the statement box.
xdotool mousemove --window "$main" 330 80 click 1 key ctrl+a
xdotool type --delay 30 "Jonh Smith"
xdotool mousemove --window "$main" 330 281 click 1
xdotool type --delay 30 "Keep your head down on the fariway."
# Away from the boxes, so no text cursor shows.
xdotool mousemove --window "$main" 330 80 click 1 key End
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root -crop "549x550+$X+$Y" +repage docs/main-window-dark.png
echo "Wrote docs/main-window-dark.png"
