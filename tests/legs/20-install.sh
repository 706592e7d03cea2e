#!/usr/bin/env bash
# The installed copy, as a user meets it: cmake --install into a temporary prefix, the menu entry,
# metainfo, icons and manual pages checked with the desktop's own tools, then the launcher started
# under a virtual display with a window manager, from a folder that is neither the repository nor
# the prefix, with HOME and XDG_DATA_HOME in a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${YARNLOOM_BUILD:?the build folder}
id=io.github.yarnloom.Yarnloom
source tests/legs/lib/leg.sh
leg_begin 20-install
source tests/legs/lib/installed.sh

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || fail "cmake --install failed"
for f in bin/yarnloom bin/yarnloom-check bin/yarnloom-pack libexec/yarnloom/yarnloom; do
    [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for name in OpenStory OpenStoryPress ArrowLeft ArrowLeftPress ArrowRight ArrowRightPress \
    OpenMini OpenMiniPress Save SavePress Info Tick PressTick Cancel CancelPress; do
    for scale in "" "@2x"; do
        [ -f "$prefix/share/yarnloom/Art/$name$scale.gif" ] || fail "Art/$name$scale.gif is missing"
    done
done
for name in back KesmorLogo back@2x KesmorLogo@2x; do
    [ -f "$prefix/share/yarnloom/Art/$name.jpg" ] || fail "Art/$name.jpg is missing"
done
[ ! -e "$prefix/share/yarnloom/Art/src" ] || fail "the picture sources are installed"

echo "-- menu entry and metainfo"
validate_desktop_entry "$prefix/share/applications/$id.desktop"
grep -qx 'StartupNotify=true' "$prefix/share/applications/$id.desktop" || fail "the menu entry lacks StartupNotify"
grep -q '^Keywords=.' "$prefix/share/applications/$id.desktop" || fail "the menu entry lacks Keywords"
metainfo=$prefix/share/metainfo/$id.metainfo.xml
validate_metainfo "$metainfo"
# What software centres show beside the description: who makes it, what is new, how it is used,
# how it looks, and that it is for everyone. No screenshot without an address to publish it at.
for element in '<developer id="io.github.yarnloom">' '<name>The Yarnloom authors</name>' \
    '<release version="0.92" date="' '<description>' '<recommends>' '<control>keyboard</control>' \
    '<supports>' '<control>pointing</control>' '<content_rating type="oars-1.1"/>' \
    '<color type="primary" scheme_preference="light">' '<color type="primary" scheme_preference="dark">' \
    "<launchable type=\"desktop-id\">$id.desktop</launchable>"; do
    grep -qF -- "$element" "$metainfo" || fail "the metainfo lacks $element"
done
sed -n '/<release /,/<\/release>/p' "$metainfo" | grep -q '<li>' || fail "the release has no notes"
! grep -q '<screenshot' "$metainfo" || fail "screenshots without an address to publish them at"

echo "-- icons"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "the scalable icon is missing"
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "no $size px icon: $icon"
done

echo "-- manual pages"
for page in yarnloom yarnloom-check yarnloom-pack; do
    gz=$prefix/share/man/man1/$page.1.gz
    [ -f "$gz" ] || fail "$page(1) is not installed"
    # Debian's own check: groff's warnings with the page's own encoding.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $page(1): $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -E ascii -l "$gz" >"$tmp/$page.txt" 2>/dev/null
    grep -q "^NAME" "$tmp/$page.txt" || fail "man -l renders no $page(1)"
done
# Every option the checker's --help lists is in its page, with the same description.
"$prefix/bin/yarnloom-check" --help >"$tmp/help.txt"
flat=$(tr -s ' \n' '  ' <"$tmp/yarnloom-check.txt")
options=0
while read -r names text; do
    # An option's value name ("--words FILE") stands before its description, padded as --help
    # aligns it; the page runs them together with one blank.
    text=$(tr -s ' ' <<<"$text")
    for option in ${names//,/ }; do
        [[ $flat == *"$option"* ]] || fail "yarnloom-check(1) lacks $option"
    done
    [[ $flat == *"$text"* ]] || fail "yarnloom-check(1) lacks \"$text\""
    options=$((options + 1))
done < <(sed -n '/^Options:/,/^$/{/^  -/p}' "$tmp/help.txt")
[ "$options" -eq 7 ] || fail "found $options options in yarnloom-check --help, expected 7"
exit_line=$(grep -A1 '^Exit status:' "$tmp/help.txt" | tr -s ' \n' '  ' | sed 's/^Exit status: //; s/ *$//')
[[ $flat == *"${exit_line%.}"* ]] || fail "yarnloom-check(1) does not give the exit status as --help does"
# The pack command's page names each of its forms and options, as its --help does.
"$prefix/bin/yarnloom-pack" --help >"$tmp/pack-help.txt" || fail "yarnloom-pack --help failed"
flat=$(tr -s ' \n' '  ' <"$tmp/yarnloom-pack.txt")
for word in create list verify install uninstall -o --name --version --author --description \
    --website --json --game --dry-run --take-theirs "Yarnloom Packs"; do
    [[ $flat == *"$word"* ]] || fail "yarnloom-pack(1) lacks $word"
done
# And the launcher's, in yarnloom(1); the page also lists the README's keys, which --help points to.
"$prefix/bin/yarnloom" --help >"$tmp/launcher-help.txt"
flat=$(tr -s ' \n' '  ' <"$tmp/yarnloom.txt")
options=0
while read -r names text; do
    for option in ${names//,/ }; do
        [[ $flat == *"$option"* ]] || fail "yarnloom(1) lacks $option"
    done
    [[ $flat == *"$(tr -s ' ' <<<"$text")"* ]] || fail "yarnloom(1) lacks \"$text\""
    options=$((options + 1))
done < <(sed -n '/^Options:/,/^$/{/^  -/p}' "$tmp/launcher-help.txt")
[ "$options" -eq 4 ] || fail "found $options options in yarnloom --help, expected 4"
keys=0
while IFS="|" read -r _ _ key does _; do
    key=$(sed 's/^ *//; s/ *$//' <<<"$key")
    does=$(sed 's/^ *//; s/ *$//' <<<"$does")
    [[ $flat == *"$key $does"* ]] || fail "yarnloom(1) lacks the key $key: $does"
    keys=$((keys + 1))
done < <(sed -n '/^| Window | Key | Does |/,/^$/{/^| \(main\|chooser\) |/p}' README.md)
[ "$keys" -eq 25 ] || fail "found $keys keys in the README's table, expected 25"

echo "-- the launcher's options"
# Neither needs a display nor makes anything: no display, and a HOME that does not exist yet.
asked=$tmp/asked
for option in --help -h --version; do
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_DATA_HOME HOME="$asked" \
        "$prefix/bin/yarnloom" "$option" >"$tmp/option.txt" 2>"$tmp/err"
    status=$?
    set -e
    [ "$status" -eq 0 ] || fail "yarnloom $option ended with $status, not 0"
    [ ! -s "$tmp/err" ] || fail "yarnloom $option wrote to stderr: $(cat "$tmp/err")"
    [ ! -e "$asked" ] || fail "yarnloom $option made $asked"
    if [ "$option" = --version ]; then
        [ "$(cat "$tmp/option.txt")" = "yarnloom 0.92" ] ||
            fail "yarnloom --version printed \"$(cat "$tmp/option.txt")\""
        continue
    fi
    head -n 1 "$tmp/option.txt" | grep -qx 'Usage: yarnloom \[-h | --help | --version\]' ||
        fail "yarnloom $option does not begin with its usage: $(head -n 1 "$tmp/option.txt")"
    for text in 'SimGolf' '${XDG_DATA_HOME:-~/.local/share}/yarnloom' 'dir.dat' \
        '  XDG_DATA_HOME ' '  HOME ' 'DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM' 'LC_ALL' \
        '  WINEPREFIX ' 'man yarnloom'; do
        grep -qF -- "$text" "$tmp/option.txt" || fail "yarnloom $option does not mention $text"
    done
    [ "$(awk 'length > 80' "$tmp/option.txt")" = "" ] || fail "yarnloom $option has lines over 80"
done

echo "-- the launcher without a display"
for data in "" "$tmp/no-display-data"; do
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${data:+XDG_DATA_HOME=$data} \
        HOME="$tmp/no-display" "$prefix/bin/yarnloom" >"$tmp/out" 2>"$tmp/err"
    status=$?
    set -e
    [ "$status" -eq 1 ] || fail "no display ended with $status, not 1"
    [ "$(cat "$tmp/err")" = "yarnloom: no display to show the editor on" ] ||
        fail "no clear message without a display: $(cat "$tmp/err")"
    [ ! -s "$tmp/out" ] || fail "the launcher wrote to stdout: $(cat "$tmp/out")"
    [ ! -e "$tmp/no-display" ] && [ ! -e "$tmp/no-display-data" ] ||
        fail "the launcher made a home folder without a display"
done

echo "-- launcher without a home folder"
: >"$tmp/a-file"
set +e
QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$tmp/a-file/data "$prefix/bin/yarnloom" >"$tmp/out" 2>"$tmp/err"
status=$?
env -u XDG_DATA_HOME -u HOME QT_QPA_PLATFORM=offscreen "$prefix/bin/yarnloom" >>"$tmp/out" 2>>"$tmp/err"
status2=$?
set -e
[ "$status" -eq 1 ] || fail "an uncreatable home folder ended with $status, not 1"
grep -q "^yarnloom: cannot make the home folder $tmp/a-file/data/yarnloom\$" "$tmp/err" ||
    fail "no clear message for an uncreatable home folder: $(cat "$tmp/err")"
[ "$status2" -eq 1 ] || fail "no HOME nor XDG_DATA_HOME ended with $status2, not 1"
grep -q "^yarnloom: cannot make a home folder: neither XDG_DATA_HOME nor HOME is set\$" "$tmp/err" ||
    fail "no clear message without HOME: $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "the launcher wrote to stdout: $(cat "$tmp/out")"

echo "-- the installed editor under a window manager"
x11_start 1280x1024
bus_start
data=$tmp/data
editor_start "$prefix/bin/yarnloom" XDG_DATA_HOME="$data"
home=$data/yarnloom
[ -d "$home" ] || fail "the home folder $home was not created"
[ -L "$home/Art" ] || fail "$home/Art is no link"
[ "$(readlink "$home/Art")" = "$(cd "$prefix/share/yarnloom/Art" && pwd -P)" ] ||
    fail "$home/Art points at $(readlink "$home/Art")"
xprop -id "$win" WM_CLASS | grep -q '"yarnloom", "Yarnloom"' || fail "WM_CLASS is $(xprop -id "$win" WM_CLASS)"
# The window's icon at every size installed for the icon theme, for the task bar and switcher
# (read whole: by default xprop stops short of the largest).
icons=$(xprop -len 1000000 -id "$win" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
for size in 16 24 32 48 64 128 256; do
    [[ $icons == *"Icon ($size x $size)"* ]] || fail "the window carries no $size px icon: $icons"
done
editor_close
[ "$(od -An -c "$home/dir.dat" | tr -d ' ')" = '\r\n' ] || fail "dir.dat in the home folder is not one empty line"
[ ! -e "$tmp/elsewhere/dir.dat" ] || fail "dir.dat was written in the folder the launcher was started from"

# A second start, from a copy of the installation moved elsewhere: the same home folder, its
# game folder read and written back, the Art link now pointing at the moved pictures.
printf '/games/SimGolf\r\n' >"$home/dir.dat"
cp -a "$prefix" "$tmp/moved"
editor_start "$tmp/moved/bin/yarnloom" XDG_DATA_HOME="$data"
[ "$(readlink "$home/Art")" = "$(cd "$tmp/moved/share/yarnloom/Art" && pwd -P)" ] ||
    fail "the Art link was not refreshed: $(readlink "$home/Art")"
editor_close
[ "$(cat "$home/dir.dat")" = $'/games/SimGolf/\r' ] || fail "the second start did not keep the game folder"
[ "$(ls -A "$data")" = yarnloom ] || fail "more than the one home folder in $data: $(ls -A "$data")"
[ "$(ls -A "$home")" = "$(printf 'Art\ndir.dat')" ] || fail "stray files in the home folder: $(ls -A "$home")"

# A pack named relative to the folder the launcher is started in: the launcher names it in full
# before it changes into the home folder, so the library's preview opens on it.
make_game "$tmp/game"
printf '%s/\r\n' "$tmp/game" >"$home/dir.dat"
mkdir -p "$tmp/elsewhere/packs"
"$prefix/bin/yarnloom-pack" create -o "$tmp/elsewhere/packs/tales.zip" --name "Relative Tales" \
    --version 1.0.0 "tests/fixtures/library/Themes/Firaxis/GMSOOFMNLost Ball.txt" >/dev/null ||
    fail "yarnloom-pack create made no pack"
(cd "$tmp/elsewhere" && exec env -u QT_QPA_PLATFORM HOME="$tmp/home" XDG_DATA_HOME="$data" \
    "$prefix/bin/yarnloom" packs/tales.zip >>"$tmp/editor.log" 2>&1) &
pid=$!
preview=$(x11_window "$pid" "Install Pack Relative Tales" 30) ||
    fail "no preview of the pack named packs/tales.zip: $(tail -5 "$tmp/editor.log")"
win=$(x11_window "$pid" "SimGolf Yarnloom") || fail "no main window beside the preview"
x11_close "$preview" || fail "the window manager did not take the preview's close"
editor_close
[ -z "$(ls -A "$tmp/game/Themes/Firaxis")" ] || fail "closing the preview installed the pack"
echo "the launcher named packs/tales.zip in full: its preview opened"

# The menu entry's command, found on PATH as the desktop finds it. Without XDG_DATA_HOME the home
# folder is under HOME, and a real Art folder the user keeps there is left as it is; a large
# scale on a small screen still leaves the title bar on the screen.
command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
[ "$command" = "yarnloom %f" ] || fail "the menu entry runs \"$command\""
# Started from the menu, without a file: %f stands for nothing.
command=${command% %f}
own=$tmp/home/.local/share/yarnloom
mkdir -p "$own"
cp -r "$prefix/share/yarnloom/Art" "$own/Art"
editor_start "$command" PATH="$prefix/bin:$PATH" QT_SCALE_FACTOR=2
[ -d "$own/Art" ] && [ ! -L "$own/Art" ] || fail "the user's own Art folder was replaced"
read -r left _ top _ < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
x=$(xwininfo -id "$win" | sed -n 's/^ *Absolute upper-left X: *//p')
y=$(xwininfo -id "$win" | sed -n 's/^ *Absolute upper-left Y: *//p')
[ "$top" -gt 0 ] && [ $((y - top)) -ge 0 ] && [ $((x - left)) -ge 0 ] ||
    fail "the title bar is off the screen: the window at $x,$y, its frame $left,$top more"
editor_close
[ -f "$own/dir.dat" ] || fail "no dir.dat in the home folder under HOME/.local/share"
echo "20-install: passed"
