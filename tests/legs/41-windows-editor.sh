#!/usr/bin/env bash
# The editor itself on Windows: built with the Qt for MinGW-w64 of tools/windows-qt.sh and the
# libarchive of tools/windows-archive.sh (for the story packs), its suites
# (the Qt ones on the offscreen platform) run under Wine, and the zip of tools/package-windows.sh
# unpacked inside a Wine prefix and started there with Qt's real windows platform on a virtual
# display. A four-part story typed with keys alone is saved into a game folder inside the prefix
# and must be byte for byte what the Linux build writes for the same keys; then the chooser, by
# keys, opens it again. Every DLL the zip's programs and plug-ins name must lie in the zip or be
# Windows' own.
#
# Qt for Windows takes a while to build: on a machine of 8 cores or more the leg builds it where
# it is missing; on a smaller one it runs only where it is built already or YARNLOOM_WINDOWS_GUI=1
# asks for it, and says it is skipped otherwise. With YARNLOOM_WINDOWS_SHOT=FILE it also saves a
# picture of the editor under Wine as FILE.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
source tests/legs/lib/leg.sh
leg_begin 41-windows-editor
cores=$(nproc 2>/dev/null || echo 2)

if ! qt=$(tools/windows-qt.sh --cached); then
    if [ "$cores" -lt 8 ] && [ "${YARNLOOM_WINDOWS_GUI:-}" != 1 ]; then
        echo "== SKIPPED: the Windows editor leg: no Qt for Windows in" \
            "$(tools/windows-qt.sh --where) and $cores cores; tools/windows-qt.sh builds it"
        exit 0
    fi
    echo "Qt for Windows is not built yet: tools/windows-qt.sh"
    start=$SECONDS
    qt=$(tools/windows-qt.sh | tail -n 1)
    echo "Qt for Windows built in $((SECONDS - start)) s"
fi
editor=$(built_editor)
archive=$(tools/windows-archive.sh | tail -n 1)

wine=$(command -v wine || true)
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
[ -n "$wine" ] || fail "Wine is not installed (packages wine and wine64)"
export WINEPREFIX=$tmp/wine-prefix
mkdir "$WINEPREFIX"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
at_exit 'wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1'
# The suites need no display: Qt's offscreen platform.
unset DISPLAY WAYLAND_DISPLAY
if ! probe=$("$wine" cmd /c echo wine-ok 2>"$tmp/wine-start.log") || [[ "$probe" != wine-ok* ]]; then
    echo "== SKIPPED: the Windows editor leg: Wine cannot start a program here:"
    sed 's/^/   /' "$tmp/wine-start.log" | tail -5
    exit 0
fi
drive=$("$wine" winepath.exe -w / | tr -d '\r\n')
drive=${drive%\\}
[[ "$drive" =~ ^[A-Za-z]:$ ]] || fail "Wine shows / as '$drive', not as a drive"

echo "-- the editor and its suites, built for Windows"
windows_build=$root/build-windows-editor
cmake -S . -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DYARNLOOM_WINDOWS_QT="$qt" -DYARNLOOM_WINDOWS_ARCHIVE="$archive" \
    -DCMAKE_BUILD_TYPE=Release -DYARNLOOM_WERROR=ON \
    -DYARNLOOM_BENCH=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" -DYARNLOOM_TEST_DRIVE="$drive" \
    >/dev/null
cmake --build "$windows_build" -j "$cores"
# A suite that fails is run once more: under Wine a few library cases that follow files on disk
# are timing-sensitive (the second run must pass).
ctest --test-dir "$windows_build" -j "$cores" --timeout 300 --output-on-failure --repeat until-pass:2
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true

echo "-- the zip, unpacked in the prefix"
zip=$(YARNLOOM_WINDOWS_BUILD=$windows_build tools/package-windows.sh --only editor "$tmp/package" |
    tail -n 1)
[ -f "$zip" ] || fail "tools/package-windows.sh made no zip"
(cd "$WINEPREFIX/drive_c" && cmake -E tar xf "$zip")
folder=$WINEPREFIX/drive_c/$(basename "$zip" .zip)
[ -d "$folder" ] || fail "the zip holds no $(basename "$zip" .zip) folder"
for file in yarnloom.exe yarnloom-check.exe yarnloom-pack.exe platforms/qwindows.dll README.txt \
    LICENSE.txt LICENSES/libarchive.txt Art/back.jpg; do
    [ -s "$folder/$file" ] || fail "the zip has no $file"
done
for file in README.txt LICENSE.txt; do
    [ "$(grep -c $'\r$' "$folder/$file")" -eq "$(wc -l <"$folder/$file")" ] ||
        fail "$file has lines without CR LF"
done
# Every DLL named is in the folder or is Windows' own, which Wine's system32 holds too.
system32=$WINEPREFIX/drive_c/windows/system32
while IFS= read -r -d '' file; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p' | tr -d '\r'); do
        [ -n "$(find "$folder" -maxdepth 1 -iname "$dll")" ] && continue
        [ -n "$(find "$system32" -maxdepth 1 -iname "$dll")" ] && continue
        [[ "${dll,,}" == api-ms-win-* ]] && continue
        fail "${file#"$folder"/} needs $dll, which is neither in the zip nor Windows' own"
    done
done < <(find "$folder" -iname '*.exe' -print0 -o -iname '*.dll' -print0)
echo "$(basename "$zip"): every DLL named is in it or Windows' own"

# The story of tests/legs/e2e_a11y_client.py, typed with keys alone into the window with the
# focus: the title, the author, the eight lists, the four parts, then the tick "More Stories".
story=(
    "Fine day for a round, isn't it?|It is. Shall we play nine?|I would rather stay in.|Golf bores me.|Not today.|Maybe later."
    "Nice drive!|Thanks, I practised.|Luck, mostly."
    "Which club now?|The seven iron.|The putter."
    "We should do this again.|Next Sunday, then.|Never again."
)
keys() {
    xdotool key --delay 60 "$@"
    sleep 0.3
}
write() {
    xdotool type --delay 40 -- "$1"
    sleep 0.2
}
type_story() {
    keys ctrl+a
    write "Keyed In"
    keys Tab ctrl+a
    write "Ann Keys"
    local steps part line first k
    for steps in 3 1 0 1 3 6 7 2; do
        keys Tab Home
        for ((k = 0; k < steps; k++)); do
            keys Down
        done
    done
    keys Tab
    for part in "${story[@]}"; do
        first=1
        while IFS= read -r -d '|' line; do
            [ -n "$first" ] || keys Tab
            first=
            write "$line"
        done <<<"$part|"
        keys ctrl+Next
    done
    keys Tab Tab Tab Tab Tab Tab Tab Tab space
}
# wait_window NAME [SECONDS]: the id of a visible window named exactly NAME, of any process
# (a Windows program's X windows are Wine's).
wait_window() {
    local i id
    for i in $(seq $((${2:-30} * 10))); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
gone() {
    local i
    for i in $(seq 200); do
        [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
        sleep 0.1
    done
    fail "the window \"$1\" did not go"
}
# The names of the windows on show, for a failure's line.
shown_windows() {
    xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | paste -sd '|' || true
}
# answer NAME KEY: the box NAME takes KEY.
answer() {
    local box
    box=$(wait_window "$1" 20) || fail "no box \"$1\" showed; the windows shown: $(shown_windows)" \
        "$(tail -5 "$tmp/editor.log")"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    sleep 0.3
    keys "$2"
    gone "$1"
}
save_story() {
    keys ctrl+s
    answer 'Proceed\?' Return
    answer Success Return
}

x11_start 1024x768 || fail "no virtual display with a window manager"
saved="GFSNSMDGKeyed In.txt"

echo "-- the story, typed into the Linux build"
make_game "$tmp/linux-game"
make_home "$tmp/linux-home" "$tmp/linux-game"
editor_start_in "$tmp/linux-home" "$editor" LC_ALL=C.UTF-8
sleep 1
xdotool windowactivate --sync "$win" 2>/dev/null || true
type_story
save_story
editor_close
linux_file=$tmp/linux-game/Themes/Standard/$saved
[ -f "$linux_file" ] || fail "the Linux build saved no $saved: $(ls "$tmp/linux-game/Themes/Standard")"

echo "-- the same keys into yarnloom.exe under Wine, started in the zip's folder"
game=$WINEPREFIX/drive_c/SimGolf
make_game "$game"
printf 'C:\\SimGolf\\\r\n' >"$folder/dir.dat"
(cd "$folder" && exec "$wine" yarnloom.exe >>"$tmp/editor.log" 2>&1) &
pid=$!
win=$(wait_window "SimGolf Yarnloom" 90) ||
    fail "yarnloom.exe showed no window \"SimGolf Yarnloom\": $(tail -20 "$tmp/editor.log")"
sleep 2
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
type_story
if [ -n "${YARNLOOM_WINDOWS_SHOT:-}" ]; then
    keys ctrl+Next
    window_shot "$win" "$YARNLOOM_WINDOWS_SHOT"
    keys ctrl+Prior
fi
save_story
for theme in Standard "More Stories"; do
    file=$game/Themes/$theme/$saved
    [ -f "$file" ] || fail "yarnloom.exe saved no $theme/$saved: $(ls "$game/Themes/$theme")"
    cmp "$linux_file" "$file" || fail "$theme/$saved from Windows differs from the Linux build's"
done
cmp "$linux_file" "tests/fixtures/e2e/$saved" || fail "the Linux build's $saved is not the fixture"
for theme in Firaxis "The Sims"; do
    [ -z "$(ls "$game/Themes/$theme")" ] || fail "a story in the unticked theme folder $theme"
done
echo "yarnloom.exe saved $saved into Standard and More Stories, byte for byte the Linux build's"

echo "-- the chooser opens it again"
keys ctrl+Next ctrl+Next
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab \
    shift+Tab ctrl+a
write "Changed"
keys ctrl+o
answer Yarnloom alt+d # Don't Save: the change to the title goes
wait_window "Select File To Open" 20 >/dev/null || fail "no chooser showed"
sleep 1
keys Tab Down Down Down Return # the folders: Firaxis, More Stories, Standard: open it
sleep 1
keys shift+Tab Down Return # the files: the one story
gone "Select File To Open"
# A key makes a change the close keeps as a draft: what the boxes hold then.
keys End exclam
x11_close "$win" || fail "the window manager did not take the close"
for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "yarnloom.exe did not end on close"
wait "$pid" || fail "yarnloom.exe ended with status $?"
pid=
draft=$(find "$folder/drafts" -maxdepth 1 -name 'draft*.txt' 2>/dev/null | head -n 1)
[ -n "$draft" ] || fail "the close kept no draft in the zip's folder: $(ls "$folder")"
tr -d '\r' <"$draft" >"$tmp/draft"
grep -qxE 'title: Keyed In!?' "$tmp/draft" || fail "the story opened is not Keyed In: $(cat "$tmp/draft")"
for line in "author: Ann Keys" "cell 1.1: Fine day for a round, isn't it?" "cell 1.6: Maybe later." \
    "cell 2.2: Thanks, I practised." "cell 3.3: The putter." "cell 4.1: We should do this again."; do
    grep -qxF -- "$line" "$tmp/draft" || fail "the story opened again lacks \"$line\": $(cat "$tmp/draft")"
done
echo "$leg: the Windows editor saved the Linux build's bytes and opened them again through the chooser"
