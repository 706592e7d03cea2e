#!/usr/bin/env bash
# The Debian package, built as the README builds it: a Release build of its own, which takes
# Debian's hardening flags, then cpack -G DEB. lintian --pedantic finds no error nor warning in
# it, hardening-check passes on both programs, the menu entry and metainfo in it validate, it holds
# the whole installed copy, and the copy unpacked from it starts with all its pictures.
set -euo pipefail
cd "$(dirname "$0")/../.."
id=io.github.yarnloom.Yarnloom
source tests/legs/lib/leg.sh
leg_begin 21-package
source tests/legs/lib/installed.sh

release=$tmp/release
echo "-- a Release build"
cmake -S . -B "$release" -DCMAKE_BUILD_TYPE=Release -DYARNLOOM_TESTS=OFF -DYARNLOOM_BENCH=OFF \
    -DYARNLOOM_WERROR=ON >"$tmp/configure.log" || { cat "$tmp/configure.log"; fail "cmake failed"; }
grep -q '^-- Hardening flags: .*-D_FORTIFY_SOURCE=[23] .*-fstack-protector-strong .*-Wl,-z,now' \
    "$tmp/configure.log" || fail "the Release build takes no hardening flags: $(grep -i harden "$tmp/configure.log")"
cmake --build "$release" -j "$(nproc 2>/dev/null || echo 2)" >"$tmp/build.log" 2>&1 ||
    { tail -n 50 "$tmp/build.log"; fail "the Release build failed"; }
cpack -G DEB --config "$release/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" ||
    { cat "$tmp/cpack.log"; fail "cpack -G DEB failed"; }
deb=$tmp/out/yarnloom_0.92_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$tmp/out")"

echo "-- lintian"
# Information tags are shown but pass; an error or a warning, pedantic ones included, fails.
status=0
lintian --pedantic --fail-on error,warning --display-info "$deb" >"$tmp/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$tmp/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian finds errors or warnings"

echo "-- control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = yarnloom ] || fail "Package is $(field Package)"
[ "$(field Version)" = 0.92 ] || fail "Version is $(field Version)"
[ "$(field Maintainer | sed 's/ <.*//')" = "The Yarnloom authors" ] || fail "Maintainer is $(field Maintainer)"
[ -n "$(field Section)" ] || fail "no Section"
for dep in fonts-comic-neue libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    field Depends | tr ',' '\n' | grep -q "^ *$dep\b" || fail "Depends lacks $dep: $(field Depends)"
done
[ "$(field Description | wc -l)" -gt 3 ] || fail "no long description"

echo "-- contents"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/contents"
expect=(/usr/bin/yarnloom /usr/bin/yarnloom-check /usr/bin/yarnloom-pack /usr/libexec/yarnloom/yarnloom
    /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/$id.svg
    /usr/share/man/man1/yarnloom.1.gz /usr/share/man/man1/yarnloom-check.1.gz
    /usr/share/man/man1/yarnloom-pack.1.gz
    /usr/share/doc/yarnloom/copyright /usr/share/doc/yarnloom/changelog.gz)
for size in 16 24 32 48 64 128 256; do
    expect+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for picture in Art/*.gif Art/*.jpg; do
    expect+=("/usr/share/yarnloom/$picture")
done
[ "${#expect[@]}" -eq 53 ] || fail "expected 34 pictures in Art/, found $((${#expect[@]} - 19))"
for path in "${expect[@]}"; do
    grep -qxF "$path" "$tmp/contents" || fail "the package lacks $path"
done

echo "-- the unpacked copy"
dpkg-deb -x "$deb" "$tmp/root"
for program in usr/bin/yarnloom-check usr/bin/yarnloom-pack usr/libexec/yarnloom/yarnloom; do
    file -b "$tmp/root/$program" | grep -q ', stripped' || fail "$program is not stripped"
done

echo "-- hardening-check"
# Control-flow protection needs every object linked in to be marked for it, and Debian 12's C
# start files (Scrt1.o, crti.o) are not, so no program linked on it can be; it is required
# wherever they are.
waive=()
readelf -n "$(c++ -print-file-name=Scrt1.o)" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' ||
    waive=(--nocfprotection)
hardening-check "${waive[@]}" "$tmp/root/usr/libexec/yarnloom/yarnloom" \
    "$tmp/root/usr/bin/yarnloom-check" "$tmp/root/usr/bin/yarnloom-pack" || fail "hardening-check fails"

echo "-- the menu entry and metainfo in the package"
validate_desktop_entry "$tmp/root/usr/share/applications/$id.desktop"
validate_metainfo "$tmp/root/usr/share/metainfo/$id.metainfo.xml"
# Given the address the docs folder is published at, the metainfo shows the README's
# screenshots, each with its caption, and still validates.
cmake -S . -B "$release" -DYARNLOOM_SCREENSHOTS_URL=https://yarnloom.example/docs >/dev/null ||
    fail "cmake with YARNLOOM_SCREENSHOTS_URL failed"
shown=$release/packaging/$id.metainfo.xml
validate_metainfo "$shown"
shots=0
while IFS=$'\t' read -r caption file; do
    grep -qF "<caption>$caption</caption>" "$shown" || fail "no screenshot captioned \"$caption\""
    grep -qF "<image>https://yarnloom.example/docs/$file</image>" "$shown" || fail "no screenshot $file"
    shots=$((shots + 1))
done < <(grep -o '!\[[^]]*\](docs/[^)]*)' README.md | sed 's/^!\[\(.*\)\](docs\/\(.*\))$/\1\t\2/')
listed=$(grep -cE '<screenshot( |>)' "$shown")
[ "$shots" -ge 4 ] && [ "$listed" -eq "$shots" ] ||
    fail "$shots screenshots in the README, $listed in the metainfo"
echo "-- the story pack's file type"
# The package's file type and menu entry indexed as the desktop's triggers do when it is
# installed, then asked as a desktop asks (GIO, through xdg-mime), with no data folders but the
# package's and the system's.
mime=$tmp/root/usr/share/mime
[ -f "$mime/packages/$id.xml" ] || fail "the package has no file type for story packs"
desktop() {
    env -i PATH="$PATH" HOME="$tmp/desktop-home" XDG_DATA_HOME="$tmp/desktop-home/data" \
        XDG_CONFIG_HOME="$tmp/desktop-home/config" XDG_DATA_DIRS="$tmp/root/usr/share:/usr/share" \
        XDG_CURRENT_DESKTOP=GNOME "$@"
}
desktop update-mime-database "$mime" || fail "update-mime-database refuses the package's file type"
desktop update-desktop-database "$tmp/root/usr/share/applications" ||
    fail "update-desktop-database failed"
mkdir -p "$tmp/packs"
"$tmp/root/usr/bin/yarnloom-pack" create -o "$tmp/packs/tales.yarnloom-pack.zip" --name Tales \
    --version 1.0.0 "tests/fixtures/library/Themes/Firaxis/GMSOOFMNLost Ball.txt" >/dev/null ||
    fail "yarnloom-pack create made no pack"
cp "$tmp/packs/tales.yarnloom-pack.zip" "$tmp/packs/tales.zip"
type=$(desktop xdg-mime query filetype "$tmp/packs/tales.yarnloom-pack.zip")
[ "$type" = application/x-yarnloom-story-pack ] || fail "tales.yarnloom-pack.zip is a $type"
type=$(desktop xdg-mime query filetype "$tmp/packs/tales.zip")
[ "$type" = application/zip ] || fail "the same pack named tales.zip is a $type, not a zip"
opener=$(desktop xdg-mime query default application/x-yarnloom-story-pack)
[ "$opener" = "$id.desktop" ] || fail "a story pack opens with \"$opener\", not $id.desktop"
opener=$(desktop xdg-mime query default application/zip)
[ -z "$opener" ] || fail "a plain zip opens with \"$opener\": the menu entry claims every zip"
echo "tales.yarnloom-pack.zip is application/x-yarnloom-story-pack and opens with $id.desktop; tales.zip stays a zip"
zcat "$tmp/root/usr/share/doc/yarnloom/changelog.gz" | head -n 1 | grep -q '^yarnloom (0.92) ' ||
    fail "changelog.gz does not begin with this version"
grep -q '^License: Expat$' "$tmp/root/usr/share/doc/yarnloom/copyright" || fail "copyright names no licence"

x11_start 1024x768
bus_start
editor_start "$tmp/root/usr/bin/yarnloom"
editor_close
[ -f "$tmp/home/.local/share/yarnloom/dir.dat" ] || fail "no dir.dat in the home folder"
echo "21-package: passed"
