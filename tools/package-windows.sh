#!/usr/bin/env bash
# Builds yarnloom-check for 64-bit Windows with MinGW-w64 and packs it for users:
#   out/yarnloom-check-VERSION-win64.zip, holding one folder of the same name with
#   yarnloom-check.exe (statically linked: no DLL needed beside it), README.txt (the README's
#   section on the checker) and LICENSE.txt, both with Windows line ends.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source tools/deps.sh
yarnloom_install_missing g++-mingw-w64-x86-64-posix

[ -f LICENSE ] || { echo "package-windows: LICENSE is missing: the zip must carry the licence" >&2; exit 1; }
version=$(sed -n 's/^project(Yarnloom VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package-windows: no version in CMakeLists.txt" >&2; exit 1; }
name=yarnloom-check-$version-win64
build=$root/build-windows-release
out=${1:-$root/out}

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DYARNLOOM_GUI=OFF -DYARNLOOM_TESTS=OFF -DYARNLOOM_BENCH=OFF \
    -DYARNLOOM_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target yarnloom-check

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
x86_64-w64-mingw32-strip -o "$stage/$name/yarnloom-check.exe" "$build/src/check/yarnloom-check.exe"
# The README's section on the checker, from its heading to the next one of the same level.
section=$(awk '/^## / { inside = /^## Checking many stories/ } inside' README.md)
[ -n "$section" ] || { echo "package-windows: README.md has no section on the checker" >&2; exit 1; }
printf '%s\n' "$section" | sed 's/$/\r/' >"$stage/$name/README.txt"
sed 's/\r$//; s/$/\r/' LICENSE >"$stage/$name/LICENSE.txt"

mkdir -p "$out"
rm -f "$out/$name.zip"
(cd "$stage" && cmake -E tar cf "$out/$name.zip" --format=zip "$name")
echo "$out/$name.zip"
