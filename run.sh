#!/usr/bin/env bash
# Installs what the build needs, builds, and starts the editor with this folder as its home
# folder (pictures in Art/, the game folder remembered in dir.dat).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
yarnloom_install_missing

cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYARNLOOM_TESTS=OFF -DYARNLOOM_BENCH=OFF
cmake --build build-run -j "$(nproc 2>/dev/null || echo 2)"
if [ -x build-run/src/app/yarnloom ]; then
    exec build-run/src/app/yarnloom
fi
exec build-run/src/check/yarnloom-check examples
