#!/usr/bin/env bash
# Builds libarchive for 64-bit Windows (MinGW-w64) from Debian's own libarchive source, with
# liblzma from Debian's xz-utils source: static libraries, for the story packs of the Windows
# build. Only what the packs read and write: zip (deflate, through Debian's libz-mingw-w64-dev),
# 7z, tar, gzip and xz. No OpenSSL, nettle, XML, bzip2, zstd, LZ4, ACLs, extended attributes,
# iconv or bsdtar; Windows' own CryptoAPI (advapi32.dll) gives what libarchive needs of
# cryptography (random numbers).
#
#   tools/windows-archive.sh            builds it where needed; prints its folder on its last line
#   tools/windows-archive.sh --cached   prints the folder where it is built, else fails; builds nothing
#   tools/windows-archive.sh --where    prints where the folder is or would be
#
# The result lives outside the checkout, in ${XDG_CACHE_HOME:-~/.cache}/yarnloom/libarchive-mingw64
# (or YARNLOOM_WINDOWS_ARCHIVE), keyed by the two source packages' versions and this script's own
# hash. The sources come through apt with a private source list and state folder, so the
# machine's own apt sources and lists stay as they were; a build takes a minute or two.
set -euo pipefail
# In braces, so the whole script is read before it runs: an edit during the build cannot change
# what the running copy does next.
{
cd "$(dirname "$0")/.."
root=$PWD
mode=${1:-build}
case $mode in
build | --cached | --where) ;;
*)
    echo "usage: tools/windows-archive.sh [--cached | --where]" >&2
    exit 2
    ;;
esac
if [ "$mode" = build ]; then
    source tools/deps.sh
    yarnloom_install_missing g++-mingw-w64-x86-64-posix libz-mingw-w64-dev cmake ninja-build \
        dpkg-dev debian-archive-keyring
fi

cache=${XDG_CACHE_HOME:-$HOME/.cache}/yarnloom
prefix=${YARNLOOM_WINDOWS_ARCHIVE:-$cache/libarchive-mingw64}
script_hash=$(sha256sum "$root/tools/windows-archive.sh" | cut -d' ' -f1)
# The key's last word is the script's hash: without the network (--cached) only that is checked.
built_by_this_script() {
    [ -f "$prefix/yarnloom-key" ] && [ "$(awk '{ print $NF }' "$prefix/yarnloom-key")" = "$script_hash" ]
}
if [ "$mode" = --where ]; then
    echo "$prefix"
    exit 0
fi
if [ "$mode" = --cached ]; then
    built_by_this_script || exit 1
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/libarchive-build.lock"
flock 9

work=$(mktemp -d "$cache/libarchive-work.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A private apt: its own source list (deb-src only) and its own lists and archive cache.
apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
cat >"$apt_dir/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_private=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State=$apt_dir/state" -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=$(id -un)")
# The newest version of a source package the archive has, security updates included.
source_version() {
    apt-cache "${apt_private[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n 1
}
if ! apt-get "${apt_private[@]}" update -qq 2>"$work/update.log"; then
    # Without the archive, what this script built before serves.
    if built_by_this_script; then
        echo "windows-archive: Debian's archive cannot be reached; using the build in $prefix" >&2
        echo "$prefix"
        exit 0
    fi
    cat "$work/update.log" >&2
    echo "windows-archive: Debian's archive cannot be reached and nothing is built" >&2
    exit 1
fi
archive_version=$(source_version libarchive)
xz_version=$(source_version xz-utils)
[ -n "$archive_version" ] && [ -n "$xz_version" ] || {
    echo "windows-archive: the archive lists no libarchive or xz-utils source" >&2
    exit 1
}
key="libarchive $archive_version xz-utils $xz_version $script_hash"
if [ -f "$prefix/yarnloom-key" ] && [ "$(cat "$prefix/yarnloom-key")" = "$key" ]; then
    echo "$prefix"
    exit 0
fi

started=$SECONDS
echo "windows-archive: fetching libarchive $archive_version and xz-utils $xz_version source"
mkdir "$work/src"
(cd "$work/src" && apt-get "${apt_private[@]}" source -qq "libarchive=$archive_version" \
    "xz-utils=$xz_version" >/dev/null)
archive_src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "libarchive-*" | head -n 1)
xz_src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "xz-utils-*" | head -n 1)
[ -n "$archive_src" ] && [ -f "$archive_src/CMakeLists.txt" ] &&
    [ -n "$xz_src" ] && [ -f "$xz_src/CMakeLists.txt" ] || {
    echo "windows-archive: apt-get source gave no libarchive or xz-utils tree" >&2
    exit 1
}

jobs=$(nproc 2>/dev/null || echo 2)
jobs=${YARNLOOM_ARCHIVE_JOBS:-$((jobs > 8 ? 8 : jobs))}
stage=$prefix.new
rm -rf "$stage"
cross=(-G Ninja -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64
    -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix
    -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres
    -DCMAKE_FIND_ROOT_PATH=/usr/x86_64-w64-mingw32
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage")

echo "windows-archive: liblzma"
cmake "${cross[@]}" -S "$xz_src" -B "$work/build-xz" -DBUILD_SHARED_LIBS=OFF >/dev/null
cmake --build "$work/build-xz" -j "$jobs" --target liblzma >/dev/null
mkdir -p "$stage/lib" "$stage/include"
cp "$work/build-xz/liblzma.a" "$stage/lib/"
cp -r "$xz_src/src/liblzma/api/lzma.h" "$xz_src/src/liblzma/api/lzma" "$stage/include/"

echo "windows-archive: libarchive"
# The static zlib, so that nothing but Windows' own DLLs lies beside the programs. The answers
# to the checks that would run a test program are given, as nothing here runs a Windows one (and
# CMake 3.25 crashes on that check). No regular expressions: only bsdtar uses them.
cmake "${cross[@]}" -S "$archive_src" -B "$work/build-archive" \
    -DZLIB_WINAPI=OFF -DZLIB_WINAPI_WITH_LIB=/usr/x86_64-w64-mingw32/lib/libz.a \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
    -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
    -DLIBLZMA_LIBRARY="$stage/lib/liblzma.a" -DLIBLZMA_INCLUDE_DIR="$stage/include" \
    -DENABLE_ZLIB=ON -DENABLE_LZMA=ON -DENABLE_CNG=OFF -DPOSIX_REGEX_LIB=NONE \
    -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_LIBB2=OFF \
    -DENABLE_LZ4=OFF -DENABLE_LZO=OFF -DENABLE_ZSTD=OFF -DENABLE_BZip2=OFF \
    -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF -DENABLE_PCREPOSIX=OFF -DENABLE_LIBGCC=OFF \
    -DENABLE_XATTR=OFF -DENABLE_ACL=OFF -DENABLE_ICONV=OFF \
    -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_TEST=OFF >/dev/null
cmake --build "$work/build-archive" -j "$jobs" --target archive_static >/dev/null
cp "$work/build-archive/libarchive/libarchive_static.a" "$stage/lib/libarchive.a"
cp "$archive_src/libarchive/archive.h" "$archive_src/libarchive/archive_entry.h" "$stage/include/"
# A libarchive that found no zlib or liblzma would build, and fail on every pack.
for feature in HAVE_ZLIB_H HAVE_LZMA_H; do
    grep -q "^#define $feature 1" "$work/build-archive/config.h" || {
        echo "windows-archive: libarchive's configuration found no ${feature#HAVE_}" >&2
        exit 1
    }
done

# The licences, which go with the programs wherever they are given on.
mkdir -p "$stage/LICENSES"
cp "$archive_src/COPYING" "$stage/LICENSES/libarchive.txt"
cp "$xz_src/COPYING" "$stage/LICENSES/liblzma.txt"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$stage/LICENSES/zlib.txt"

printf '%s\n' "$key" >"$stage/yarnloom-key"
rm -rf "$prefix"
mv "$stage" "$prefix"
echo "windows-archive: built in $((SECONDS - started)) s, $(du -sh "$prefix" | cut -f1) in $prefix"
echo "$prefix"
exit
}
