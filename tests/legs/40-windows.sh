#!/usr/bin/env bash
# The Windows leg: cross-compiles the story core, the settings, yarnloom-check and their suites
# for 64-bit Windows with MinGW-w64, runs the suites under Wine in a prefix of its own, and
# checks that yarnloom-check.exe prints the same JSON as the Linux build, apart from the path
# separator, and that the zip of tools/package-windows.sh holds a program that does the same. Skipped, saying so, only where Wine cannot start a program on this machine.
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

cmake -S . -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Debug -DYARNLOOM_WERROR=ON -DYARNLOOM_GUI=OFF -DYARNLOOM_BENCH=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" -DYARNLOOM_TEST_DRIVE="$drive" >/dev/null
cmake --build "$windows_build" -j "$jobs"

# Statically linked: nothing but Windows' own DLLs is needed beside the programs.
for exe in "$windows_build"/src/check/*.exe "$windows_build"/tests/*.exe; do
    if x86_64-w64-mingw32-objdump -p "$exe" | grep 'DLL Name:' |
        grep -viE 'DLL Name: (kernel32|msvcrt|ucrtbase|shell32|user32|advapi32|api-ms-win-.*)\.dll$'; then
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

# The zip for users: its program prints the same, and it carries the README's text and the
# licence.
zip=$(tools/package-windows.sh --only check "$outputs/package" | tail -n 1)
[ -f "$zip" ] || fail "tools/package-windows.sh made no zip"
mkdir "$outputs/unpacked"
(cd "$outputs/unpacked" && cmake -E tar xf "$zip")
unpacked=("$outputs"/unpacked/yarnloom-check-*-win64)
[ -d "${unpacked[0]}" ] || fail "the zip holds no yarnloom-check-VERSION-win64 folder"
for file in yarnloom-check.exe README.txt LICENSE.txt; do
    [ -s "${unpacked[0]}/$file" ] || fail "the zip has no $file"
done
grep -q '^yarnloom-check.exe --json' "${unpacked[0]}/README.txt" ||
    fail "the zip's README.txt does not say how to run the program on Windows"
status=0
"$wine" "${unpacked[0]}/yarnloom-check.exe" --json "${paths[@]}" >"$outputs/zip.json" || status=$?
[ "$status" -eq 1 ] || fail "yarnloom-check.exe from the zip ended with $status, not 1"
cmp "$outputs/windows.json" "$outputs/zip.json" ||
    fail "yarnloom-check.exe from the zip prints other JSON than the test build"
echo "$(basename "$zip"): yarnloom-check.exe, README.txt and LICENSE.txt; the program prints the same"
