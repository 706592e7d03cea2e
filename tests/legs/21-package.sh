#!/usr/bin/env bash
# The Debian package: cpack -G DEB builds it, lintian finds no error in it, it holds the whole
# installed copy, and the copy unpacked from it starts with all its pictures.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${YARNLOOM_BUILD:?the build folder}
id=io.github.yarnloom.Yarnloom
source tests/legs/lib/leg.sh
source tests/legs/lib/installed.sh
leg_begin 21-package

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" ||
    { cat "$tmp/cpack.log"; fail "cpack -G DEB failed"; }
deb=$tmp/out/yarnloom_0.92_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$tmp/out")"

echo "-- lintian"
lintian --fail-on error --display-info "$deb" || fail "lintian finds errors"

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
expect=(/usr/bin/yarnloom /usr/bin/yarnloom-check /usr/libexec/yarnloom/yarnloom
    /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/$id.svg
    /usr/share/man/man1/yarnloom.1.gz /usr/share/man/man1/yarnloom-check.1.gz
    /usr/share/doc/yarnloom/copyright /usr/share/doc/yarnloom/changelog.gz)
for size in 16 24 32 48 64 128 256; do
    expect+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for picture in Art/*.gif Art/*.jpg; do
    expect+=("/usr/share/yarnloom/$picture")
done
[ "${#expect[@]}" -eq 51 ] || fail "expected 34 pictures in Art/, found $((${#expect[@]} - 17))"
for path in "${expect[@]}"; do
    grep -qxF "$path" "$tmp/contents" || fail "the package lacks $path"
done

echo "-- the unpacked copy"
dpkg-deb -x "$deb" "$tmp/root"
for program in usr/bin/yarnloom-check usr/libexec/yarnloom/yarnloom; do
    file -b "$tmp/root/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
zcat "$tmp/root/usr/share/doc/yarnloom/changelog.gz" | head -n 1 | grep -q '^yarnloom (0.92) ' ||
    fail "changelog.gz does not begin with this version"
grep -q '^License: Expat$' "$tmp/root/usr/share/doc/yarnloom/copyright" || fail "copyright names no licence"

x11_start 1024x768
bus_start
editor_start "$tmp/root/usr/bin/yarnloom"
editor_close
[ -f "$tmp/home/.local/share/yarnloom/dir.dat" ] || fail "no dir.dat in the home folder"
echo "21-package: passed"
