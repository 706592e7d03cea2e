#!/usr/bin/env bash
# Installs what the build needs, builds, and starts the editor with this folder (the repository)
# as its home folder: the pictures are in Art/ here, and the game folder is remembered in dir.dat
# here, which git ignores.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
yarnloom_install_missing

cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYARNLOOM_TESTS=OFF -DYARNLOOM_BENCH=OFF
cmake --build build-run -j "$(nproc 2>/dev/null || echo 2)"
exec build-run/src/app/yarnloom
