#!/usr/bin/env bash
# The Windows leg: cross-compiles the story core, the settings, yarnloom-check, the story packs
# with yarnloom-pack and their suites for 64-bit Windows with MinGW-w64 (libarchive from
# tools/windows-archive.sh, which builds it in a minute or two where it is missing), runs the
# suites under Wine in a prefix of its own, and checks that yarnloom-check.exe prints the same
# JSON as the Linux build, apart from the path separator, that yarnloom-pack.exe makes the Linux
# build's pack byte for byte and installs and uninstalls it as the Linux build does, and that the
# zip of tools/package-windows.sh holds programs that do the same. Skipped, saying so, only where Wine cannot start a program on this machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
linux_build=${YARNLOOM_BUILD:-$root/build}
windows_build=$root/build-windows
jobs=$(nproc 2>/dev/null || echo 2)
source tests/legs/lib/leg.sh
leg_begin "windows leg"

wine=$(command -v wine || true)
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
[ -n "$wine" ] || fail "Wine is not installed (packages wine and wine64)"
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    fail "the MinGW-w64 compiler is not installed (package g++-mingw-w64-x86-64-posix)"
[ -x "$linux_build/src/check/yarnloom-check" ] || fail "no Linux yarnloom-check in $linux_build"
[ -x "$linux_build/src/pack/yarnloom-pack" ] || fail "no Linux yarnloom-pack in $linux_build"

# A prefix for this run only; no display, no Mono or Gecko installer asked for.
export WINEPREFIX=$tmp/wine-prefix
mkdir "$WINEPREFIX"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
outputs=$tmp/outputs
mkdir "$outputs"
at_exit 'wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1'

start=$SECONDS
if ! probe=$("$wine" cmd /c echo wine-ok 2>"$outputs/wine-start.log") || [[ "$probe" != wine-ok* ]]; then
    echo "== SKIPPED: the Windows leg: Wine cannot start a program here (making the prefix and" \
        "running its cmd.exe failed):"
    sed 's/^/   /' "$outputs/wine-start.log" | tail -5
    exit 0
fi
echo "Wine prefix made in $((SECONDS - start)) s"

# The drive under which Windows programs see this machine's root (Z: in a fresh prefix).
drive=$("$wine" winepath.exe -w / | tr -d '\r\n')
drive=${drive%\\}
[[ "$drive" =~ ^[A-Za-z]:$ ]] || fail "Wine shows / as '$drive', not as a drive"

start=$SECONDS
archive=$(tools/windows-archive.sh | tail -n 1)
echo "libarchive for Windows: $archive ($((SECONDS - start)) s)"
cmake -S . -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Debug -DYARNLOOM_WERROR=ON -DYARNLOOM_GUI=OFF -DYARNLOOM_BENCH=OFF \
    -DYARNLOOM_WINDOWS_ARCHIVE="$archive" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" -DYARNLOOM_TEST_DRIVE="$drive" >/dev/null
cmake --build "$windows_build" -j "$jobs"
[ -f "$windows_build/src/pack/yarnloom-pack.exe" ] || fail "the Windows build made no yarnloom-pack.exe"

# Statically linked: nothing but Windows' own DLLs is needed beside the programs.
for exe in "$windows_build"/src/check/*.exe "$windows_build"/src/pack/*.exe "$windows_build"/tests/*.exe; do
    if x86_64-w64-mingw32-objdump -p "$exe" | grep 'DLL Name:' |
        grep -viE 'DLL Name: (kernel32|msvcrt|ucrtbase|shell32|user32|advapi32|bcrypt|api-ms-win-.*)\.dll$'; then
        fail "$(basename "$exe") needs a DLL that Windows does not have"
    fi
done

ctest --test-dir "$windows_build" -j "$jobs" --timeout 300 --output-on-failure

# The same stories through both builds, given the same relative paths from the source folder.
# The checker reports 1: some fixtures do not open, on purpose.
paths=(examples tests/fixtures/check tests/fixtures/rainy_day_chat.txt)
status=0
"$linux_build/src/check/yarnloom-check" --json "${paths[@]}" >"$outputs/linux.json" || status=$?
[ "$status" -eq 1 ] || fail "the Linux yarnloom-check ended with $status, not 1"
status=0
"$wine" "$windows_build/src/check/yarnloom-check.exe" --json "${paths[@]}" \
    >"$outputs/windows.json" || status=$?
[ "$status" -eq 1 ] || fail "yarnloom-check.exe ended with $status, not 1"
[ "$(wc -l <"$outputs/linux.json")" -ge 8 ] || fail "the Linux checker reported too few files"
# Only the "file" value, the first key of each object, has a path: its \\ become /.
awk '{
    i = index($0, "\",\"ok\":")
    head = substr($0, 1, i); gsub(/\\\\/, "/", head)
    print head substr($0, i + 1)
}' "$outputs/windows.json" >"$outputs/windows-as-linux.json"
if ! cmp "$outputs/linux.json" "$outputs/windows-as-linux.json"; then
    diff "$outputs/linux.json" "$outputs/windows-as-linux.json" | head -20 >&2 || true
    fail "yarnloom-check.exe --json differs from the Linux build"
fi
echo "yarnloom-check.exe --json: $(wc -l <"$outputs/linux.json") files, the same as on Linux"

# The same pack made by both builds from the same stories, then installed into copies of one game
# folder (a story there to change, one new one) and uninstalled again.
stories=(tests/fixtures/library/Themes/Firaxis/*.txt "tests/fixtures/library/Themes/More Stories"/*.txt
    tests/fixtures/library/Themes/Standard/{CFDPYMWG,LMSAYFMN,RSNSSOxT}*.txt)
pack_args=(--name "Shared Set" --version 1.2.0 --author "Ann Keys" --description "Seven stories")
"$linux_build/src/pack/yarnloom-pack" create -o "$outputs/linux-pack.zip" "${pack_args[@]}" \
    "${stories[@]}" >/dev/null
"$wine" "$windows_build/src/pack/yarnloom-pack.exe" create -o "$outputs/windows-pack.zip" \
    "${pack_args[@]}" "${stories[@]}" >/dev/null
cmp "$outputs/linux-pack.zip" "$outputs/windows-pack.zip" ||
    fail "yarnloom-pack.exe create made another pack than the Linux build"
mkdir -p "$outputs/game/Themes"/{Standard,Firaxis,"The Sims","More Stories"}
cp tests/fixtures/library/Themes/Standard/CFDPYMWG*.txt "$outputs/game/Themes/Firaxis/"
sed 's/Cheer up/Chin up/' tests/fixtures/library/Themes/Standard/CFDPYMWG*.txt \
    >"$outputs/game/Themes/Standard/CFDPYMWGDouble Bogey Blues.txt"
cp -r "$outputs/game" "$outputs/game-linux"
cp -r "$outputs/game" "$outputs/game-windows"
tree_of() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
tree_of "$outputs/game" >"$outputs/game.before"
# pack_both NAME ARG...: yarnloom-pack ARG... through both builds, from the outputs folder (the
# pack and the game folders given relatively), each into its own game folder; their outputs must
# be the same, apart from the game folder's name.
pack_both() {
    local name=$1 status
    shift
    status=0
    (cd "$outputs" && "$linux_build/src/pack/yarnloom-pack" "${@//GAME/game-linux}") \
        >"$outputs/linux-$name.out" 2>>"$outputs/pack.log" || status=$?
    echo "$status" >>"$outputs/linux-$name.out"
    status=0
    (cd "$outputs" && "$wine" "$windows_build/src/pack/yarnloom-pack.exe" "${@//GAME/game-windows}") \
        >"$outputs/windows-$name.out" 2>>"$outputs/pack.log" || status=$?
    echo "$status" >>"$outputs/windows-$name.out"
    sed 's/game-linux/GAME/g' "$outputs/linux-$name.out" >"$outputs/linux-$name.cmp"
    sed 's/game-windows/GAME/g' "$outputs/windows-$name.out" >"$outputs/windows-$name.cmp"
    if ! cmp -s "$outputs/linux-$name.cmp" "$outputs/windows-$name.cmp"; then
        diff "$outputs/linux-$name.cmp" "$outputs/windows-$name.cmp" | head -20 >&2 || true
        fail "yarnloom-pack.exe $* differs from the Linux build"
    fi
}
pack_both verify verify linux-pack.zip --json
pack_both dry-run install linux-pack.zip --game GAME --dry-run --json
grep -q '"status":"changed"' "$outputs/linux-dry-run.out" || fail "the dry run shows no changed story"
grep -q '"status":"new"' "$outputs/linux-dry-run.out" || fail "the dry run shows no new story"
pack_both install install linux-pack.zip --game GAME --take-theirs
[ "$(tree_of "$outputs/game-linux/Themes")" = "$(tree_of "$outputs/game-windows/Themes")" ] ||
    fail "yarnloom-pack.exe install wrote other stories than the Linux build"
pack_both uninstall uninstall "Shared Set" --game GAME
for game in game-linux game-windows; do
    [ "$(tree_of "$outputs/$game")" = "$(cat "$outputs/game.before")" ] ||
        fail "uninstall did not bring $game back to its former state: $(tree_of "$outputs/$game")"
done
echo "yarnloom-pack.exe: the Linux build's pack byte for byte; verify, install and uninstall as on Linux"

# The zip for users: its program prints the same, and it carries the README's text and the
# licence.
zip=$(tools/package-windows.sh --only check "$outputs/package" | tail -n 1)
[ -f "$zip" ] || fail "tools/package-windows.sh made no zip"
mkdir "$outputs/unpacked"
(cd "$outputs/unpacked" && cmake -E tar xf "$zip")
unpacked=("$outputs"/unpacked/yarnloom-check-*-win64)
[ -d "${unpacked[0]}" ] || fail "the zip holds no yarnloom-check-VERSION-win64 folder"
for file in yarnloom-check.exe yarnloom-pack.exe README.txt LICENSE.txt LICENSES/libarchive.txt \
    LICENSES/liblzma.txt LICENSES/zlib.txt; do
    [ -s "${unpacked[0]}/$file" ] || fail "the zip has no $file"
done
grep -q '^yarnloom-check.exe --json' "${unpacked[0]}/README.txt" ||
    fail "the zip's README.txt does not say how to run the program on Windows"
status=0
"$wine" "${unpacked[0]}/yarnloom-check.exe" --json "${paths[@]}" >"$outputs/zip.json" || status=$?
[ "$status" -eq 1 ] || fail "yarnloom-check.exe from the zip ended with $status, not 1"
cmp "$outputs/windows.json" "$outputs/zip.json" ||
    fail "yarnloom-check.exe from the zip prints other JSON than the test build"
grep -q '^yarnloom-pack create' "${unpacked[0]}/README.txt" ||
    fail "the zip's README.txt does not say how to make a pack"
status=0
(cd "$outputs" && "$wine" "${unpacked[0]}/yarnloom-pack.exe" verify linux-pack.zip --json) \
    >"$outputs/zip-verify.out" || status=$?
echo "$status" >>"$outputs/zip-verify.out"
cmp "$outputs/windows-verify.out" "$outputs/zip-verify.out" ||
    fail "yarnloom-pack.exe from the zip verifies otherwise than the test build"
echo "$(basename "$zip"): yarnloom-check.exe, yarnloom-pack.exe, README.txt and the licences; the programs print the same"
