#!/usr/bin/env bash
# Packs the Windows programs for users, each zip holding one folder of its own name:
#   OUT/yarnloom-check-VERSION-win64.zip: the command-line tools, yarnloom-check.exe and
#     yarnloom-pack.exe (statically linked: no DLL needed beside them), README.txt (the README's
#     sections on them), LICENSE.txt and the licences of the libraries the packs use in LICENSES\;
#   OUT/yarnloom-VERSION-win64.zip: the editor, yarnloom.exe, with the Qt DLLs and plug-ins it
#     needs and the MinGW runtime, Art\, yarnloom-check.exe, yarnloom-pack.exe, README.txt (the
#     README's sections on using the editor), LICENSE.txt and the licences of Qt, in
#     LICENSES\Qt\, and of the packs' libraries.
# The text files have Windows line ends. The story packs need libarchive for Windows, which
# tools/windows-archive.sh builds (in a minute or two) where it is not built yet; the editor needs
# Qt for Windows, which tools/windows-qt.sh builds first.
#
#   tools/package-windows.sh [--only check | --only editor] [OUT]     (OUT: out/)
#
# With YARNLOOM_WINDOWS_BUILD naming a configured build folder of the editor (the toolchain file
# with YARNLOOM_WINDOWS_QT and YARNLOOM_WINDOWS_ARCHIVE), the editor's zip is made from that build rather than a Release build
# of its own. The last lines printed are the zips' paths.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
only=
if [ "${1:-}" = --only ]; then
    only=${2:?--only check or --only editor}
    shift 2
fi
out=${1:-$root/out}
source tools/deps.sh
yarnloom_install_missing g++-mingw-w64-x86-64-posix

die() {
    echo "package-windows: $*" >&2
    exit 1
}
[ -f LICENSE ] || die "LICENSE is missing: the zip must carry the licence"
version=$(sed -n 's/^project(Yarnloom VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || die "no version in CMakeLists.txt"
jobs=$(nproc 2>/dev/null || echo 2)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$out"
archive=$(tools/windows-archive.sh | tail -n 1)
[ -f "$archive/lib/libarchive.a" ] || die "tools/windows-archive.sh built no libarchive"

# crlf FILE...: the text with every line ended by CR LF, on stdout.
crlf() { sed 's/\r$//; s/$/\r/' "$@"; }

# The licences of the libraries the story packs are linked with, in Windows' line ends.
pack_licences() {
    mkdir -p "$1"
    local file
    for file in "$archive"/LICENSES/*; do
        crlf "$file" >"$1/$(basename "$file")"
    done
}

# README sections, each from its "## " heading to the next heading of the same level.
readme_sections() {
    local pattern
    pattern=$(printf '%s|' "$@")
    awk -v pattern="^## (${pattern%|})\$" '/^## / { inside = $0 ~ pattern } inside' README.md
}

zip_folder() {
    rm -f "$out/$1.zip"
    (cd "$stage" && cmake -E tar cf "$out/$1.zip" --format=zip "$1")
    zips+=("$out/$1.zip")
}
zips=()

package_check() {
    local name=yarnloom-check-$version-win64 build=$root/build-windows-release
    cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DYARNLOOM_GUI=OFF -DYARNLOOM_TESTS=OFF -DYARNLOOM_BENCH=OFF \
        -DYARNLOOM_WERROR=ON -DYARNLOOM_WINDOWS_ARCHIVE="$archive" >/dev/null
    cmake --build "$build" -j "$jobs" --target yarnloom-check yarnloom-pack
    mkdir "$stage/$name"
    x86_64-w64-mingw32-strip -o "$stage/$name/yarnloom-check.exe" "$build/src/check/yarnloom-check.exe"
    x86_64-w64-mingw32-strip -o "$stage/$name/yarnloom-pack.exe" "$build/src/pack/yarnloom-pack.exe"
    local section
    section=$(readme_sections "Checking many stories.*" "Story packs")
    [ -n "$section" ] || die "README.md has no section on the checker"
    printf '%s\n' "$section" | crlf >"$stage/$name/README.txt"
    crlf LICENSE >"$stage/$name/LICENSE.txt"
    pack_licences "$stage/$name/LICENSES"
    zip_folder "$name"
}

# The DLLs a Windows program or DLL names, lower case, one a line.
dlls_named() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr -d '\r' |
        tr '[:upper:]' '[:lower:]'
}

# Windows' own DLLs, which every Windows has: the system ones the Qt build and the programs
# link against, and the API sets.
windows_dll() {
    [[ $1 =~ ^(kernel32|user32|gdi32|shell32|advapi32|ole32|oleaut32|comdlg32|comctl32|winmm|imm32|ws2_32|uxtheme|dwmapi|version|netapi32|userenv|winspool\.drv|shlwapi|setupapi|mpr|wtsapi32|d3d9|d3d11|d3d12|dxgi|dwrite|d2d1|msvcrt|ucrtbase|authz|rpcrt4|crypt32|bcrypt|secur32|shcore|api-ms-win-.*)(\.dll)?$ ]]
}

package_editor() {
    local name=yarnloom-$version-win64 qt build=${YARNLOOM_WINDOWS_BUILD:-}
    qt=$(tools/windows-qt.sh --cached) ||
        die "no Qt for Windows in $(tools/windows-qt.sh --where): tools/windows-qt.sh builds it"
    if [ -z "$build" ]; then
        build=$root/build-windows-editor
        cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
            -DYARNLOOM_WINDOWS_QT="$qt" -DYARNLOOM_WINDOWS_ARCHIVE="$archive" \
            -DCMAKE_BUILD_TYPE=Release -DYARNLOOM_TESTS=OFF -DYARNLOOM_BENCH=OFF \
            -DYARNLOOM_WERROR=ON >/dev/null
    fi
    cmake --build "$build" -j "$jobs" --target yarnloom yarnloom-check yarnloom-pack

    local folder=$stage/$name
    mkdir -p "$folder/platforms" "$folder/styles" "$folder/imageformats" "$folder/LICENSES/Qt"
    x86_64-w64-mingw32-strip -o "$folder/yarnloom.exe" "$build/src/app/yarnloom.exe"
    x86_64-w64-mingw32-strip -o "$folder/yarnloom-check.exe" "$build/src/check/yarnloom-check.exe"
    x86_64-w64-mingw32-strip -o "$folder/yarnloom-pack.exe" "$build/src/pack/yarnloom-pack.exe"
    # The plug-ins Qt loads from beside the program: the windows platform, the native look, and
    # the readers of the pictures in Art\ (GIF and JPEG).
    cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
    cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
    cp "$qt/plugins/imageformats/qgif.dll" "$qt/plugins/imageformats/qjpeg.dll" "$folder/imageformats/"
    # Then every DLL these name, and those name, that Qt's bin\ holds: only what is needed.
    local pending=("$folder"/*.exe "$folder"/*/*.dll) file dll
    while [ ${#pending[@]} -gt 0 ]; do
        file=${pending[0]}
        pending=("${pending[@]:1}")
        for dll in $(dlls_named "$file"); do
            [ -n "$(find "$folder" -maxdepth 1 -iname "$dll")" ] && continue
            windows_dll "$dll" && continue
            local found
            found=$(find "$qt/bin" -maxdepth 1 -iname "$dll" | head -n 1)
            [ -n "$found" ] || die "$(basename "$file") needs $dll, which is neither Qt's nor Windows' own"
            # Under the name Qt gave it (Windows finds it whatever the case).
            cp "$found" "$folder/"
            pending+=("$folder/$(basename "$found")")
        done
    done

    mkdir "$folder/Art"
    cp Art/*.gif Art/*.jpg "$folder/Art/"
    local section
    section=$(readme_sections "Running the Windows editor" "The game folder" "Main window" \
        "The story's life" "Playing the story" "The Story Library" "Story packs" \
        "A story you had not saved" \
        "Opening a story, picking the game folder" "Keys and screen readers")
    [ -n "$section" ] || die "README.md has no section on running the Windows editor"
    printf '%s\n' "$section" | crlf >"$folder/README.txt"
    crlf LICENSE >"$folder/LICENSE.txt"
    for file in "$qt"/LICENSES/*; do
        crlf "$file" >"$folder/LICENSES/Qt/$(basename "$file")"
    done
    pack_licences "$folder/LICENSES"
    zip_folder "$name"
}

[ "$only" = editor ] || package_check
[ "$only" = check ] || package_editor
printf '%s\n' "${zips[@]}"
