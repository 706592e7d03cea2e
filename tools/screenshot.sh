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

source tests/legs/lib/leg.sh
shots_begin screenshot build-run
make_home "$tmp/home"
editor_start_in "$tmp/home" "$editor" QT_FONT_DPI=96
sleep 2.5
window_shot "$win" "$out"
echo "Wrote $out"
