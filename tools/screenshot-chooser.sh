#!/usr/bin/env bash
# Screenshots of the chooser in both modes, as docs/chooser-open.png and docs/chooser-folder.png:
# runs the built editor on a virtual screen with a sample game folder and clicks through it.
# Usage: tools/screenshot-chooser.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh

if [ "${1:-}" != "--inside" ]; then
    yarnloom_install_missing "${yarnloom_screenshot_packages[@]}"
    build=${1:-build}
    [ -x "$build/src/app/yarnloom" ] || { echo "build $build first" >&2; exit 1; }
    exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" --inside "$build"
fi

build=$2
work=$(mktemp -d /tmp/yarnloom-shot.XXXX)
trap 'kill "$app" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/home/Art" docs
cp Art/*.gif Art/*.jpg "$work/home/Art/"
for theme in Standard Firaxis "More Stories" "The Sims"; do
    mkdir -p "$work/game/Themes/$theme"
done
cp examples/*.txt "$work/game/Themes/Standard/"
printf '%s/game/\r\n' "$work" > "$work/home/dir.dat"

(cd "$work/home" && exec "$OLDPWD/$build/src/app/yarnloom") &
app=$!

main=$(xdotool search --sync --name '^SimGolf Yarnloom$' | head -1)
sleep 1
click() { # window x y [count]
    xdotool mousemove --window "$1" "$2" "$3" click --repeat "${4:-1}" --delay 80 1
}
shoot() { # window file
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}

# Open mode: the open button, then a double-click on the Standard line (the eighth, 18 pixels
# each: /, tmp, the work folder, game, Themes, Firaxis, More Stories, Standard) and a click on
# the second story (13 pixels a line).
click "$main" 74 77
chooser=$(xdotool search --sync --name '^Select File To Open$' | head -1)
sleep 1
click "$chooser" 100 170 2
sleep 0.5
click "$chooser" 330 26
sleep 0.5
shoot "$chooser" docs/chooser-open.png
click "$chooser" 288 207 # cancel
sleep 1

# Folder mode: the browse button.
click "$main" 308 482
chooser=$(xdotool search --sync --name '^Select SimGolf Folder$' | head -1)
sleep 1
shoot "$chooser" docs/chooser-folder.png
