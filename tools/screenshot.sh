#!/usr/bin/env bash
# Rebuilds docs/main-window.png: starts the editor on a virtual 96-dpi display, in a fresh home
# folder holding a copy of Art/, and captures its window a few seconds in (the title colours
# under way). Usage: tools/screenshot.sh [output.png]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/deps.sh
yarnloom_install_missing "${yarnloom_screenshot_packages[@]}"

out=$(realpath -m "${1:-docs/main-window.png}")
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYARNLOOM_TESTS=OFF -DYARNLOOM_BENCH=OFF
cmake --build build-run -j "$(nproc 2>/dev/null || echo 2)"

program=$PWD/build-run/src/app/yarnloom
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp -r Art "$home/Art"
shot="$home/screen.png"
# The window is centred on the 1024 x 768 screen, with no window manager to frame it.
(cd "$home" && QT_FONT_DPI=96 xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c \
    "'$program' & pid=\$!; sleep 2.5; import -window root '$shot'; kill \$pid")
convert "$shot" -crop 549x550+237+109 +repage "$out"
echo "Wrote $out"
