#!/usr/bin/env bash
# The Play Story window as docs/play-story.png: runs the built editor on a virtual screen, opens
# the example "Double Bogey Blues" with the keys, and captures the window F5 shows.
# Usage: tools/screenshot-play.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh

if [ "${1:-}" != "--inside" ]; then
    yarnloom_install_missing "${yarnloom_screenshot_packages[@]}"
    build=${1:-build}
    [ -x "$build/src/app/yarnloom" ] || { echo "build $build first" >&2; exit 1; }
    exec xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" "$0" --inside "$build"
fi

build=$2
work=$(mktemp -d /tmp/yarnloom-shot.XXXX)
trap 'kill "$app" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/home/Art" docs
cp Art/*.gif Art/*.jpg "$work/home/Art/"
for theme in Standard Firaxis "More Stories" "The Sims"; do
    mkdir -p "$work/game/Themes/$theme"
done
cp "examples/CFDPYMWGDouble Bogey Blues.txt" "$work/game/Themes/Standard/"
printf '%s/game/\r\n' "$work" > "$work/home/dir.dat"

(cd "$work/home" && QT_FONT_DPI=96 exec "$OLDPWD/$build/src/app/yarnloom") &
app=$!

main=$(xdotool search --sync --name '^SimGolf Yarnloom$' | head -1)
sleep 1
key() {
    xdotool key --delay 120 "$@"
}
shoot() { # window file
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}

# Ctrl+O, the Standard folder (the third below Themes), the story in it.
xdotool windowfocus --sync "$main"
key ctrl+o
chooser=$(xdotool search --sync --name '^Select File To Open$' | head -1)
sleep 1
xdotool windowfocus --sync "$chooser"
key Tab Down Down Down Return
sleep 0.5
key shift+Tab Down Return
sleep 1

# F5: the story from part 1.
xdotool windowfocus --sync "$main"
key F5
play=$(xdotool search --sync --name '^Play Story$' | head -1)
sleep 1
shoot "$play" docs/play-story.png
echo "Wrote docs/play-story.png"
