#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (MinGW-w64, POSIX threads) from Debian's own qt6-base source, of
# the same version as the host's Qt, whose moc, rcc and uic the cross build uses. Only what the
# editor needs: Core, Gui, Widgets, PrintSupport, Concurrent, Test and the windows, offscreen and
# minimal platform plugins; no SQL, network, OpenGL or D-Bus. Shared libraries, with the MinGW
# runtime DLLs copied beside Qt's own in bin/.
#
#   tools/windows-qt.sh            builds it where needed; prints the Qt folder on its last line
#   tools/windows-qt.sh --cached   prints the Qt folder where it is built, else fails; builds nothing
#   tools/windows-qt.sh --where    prints where the Qt folder is or would be
#
# The result lives outside the checkout, in ${XDG_CACHE_HOME:-~/.cache}/yarnloom/qt-VERSION-mingw64
# (or YARNLOOM_WINDOWS_QT), keyed by the source package's version and this script's own hash: a
# second run finds it and takes a moment. The source comes through apt with a private source list
# and state folder, so the machine's own apt sources and lists stay as they were.
set -euo pipefail
# In braces, so the whole script is read before it runs: an edit during the long build cannot
# change what the running copy does next.
{
cd "$(dirname "$0")/.."
root=$PWD
mode=${1:-build}
case $mode in
build | --cached | --where) ;;
*)
    echo "usage: tools/windows-qt.sh [--cached | --where]" >&2
    exit 2
    ;;
esac
if [ "$mode" = build ]; then
    source tools/deps.sh
    yarnloom_install_missing qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix cmake \
        ninja-build dpkg-dev perl
fi

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
[ -n "$host_version" ] || {
    echo "windows-qt: the host's Qt (qt6-base-dev) is not installed" >&2
    exit 1
}
upstream=${host_version%%+*}
upstream=${upstream%%-*}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/yarnloom
prefix=${YARNLOOM_WINDOWS_QT:-$cache/qt-$upstream-mingw64}
key="qt6-base $host_version $(sha256sum "$root/tools/windows-qt.sh" | cut -d' ' -f1)"
jobs=$(nproc 2>/dev/null || echo 2)
# Others share the machine: eight compilers at most unless asked.
jobs=${YARNLOOM_QT_JOBS:-$((jobs > 8 ? 8 : jobs))}

built() { [ -f "$prefix/yarnloom-key" ] && [ "$(cat "$prefix/yarnloom-key")" = "$key" ]; }
if [ "$mode" = --where ] || built; then
    echo "$prefix"
    exit 0
fi
[ "$mode" = build ] || exit 1

mkdir -p "$cache"
exec 9>"$cache/qt-build.lock"
flock 9
# Someone else may have built it while this run waited.
if built; then
    echo "$prefix"
    exit 0
fi

started=$SECONDS
work=$(mktemp -d "$cache/qt-work.XXXXXX")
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
echo "windows-qt: fetching qt6-base $host_version source"
apt-get "${apt_private[@]}" update -qq
(cd "$work" && apt-get "${apt_private[@]}" source -qq "qt6-base=$host_version" >/dev/null)
src=$(find "$work" -maxdepth 1 -type d -name "qt6-base-*" | head -n 1)
[ -n "$src" ] && [ -f "$src/CMakeLists.txt" ] || {
    echo "windows-qt: apt-get source gave no qt6-base tree" >&2
    exit 1
}

build=$work/build
stage=$prefix.new
rm -rf "$stage"
echo "windows-qt: configuring in $build"
# Debian's dfsg source has no wintab.h, hence no tablet events. The image and text libraries
# are Qt's bundled ones, so nothing but Windows' own DLLs and the MinGW runtime is needed.
cmake -G Ninja -S "$src" -B "$build" \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
    -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix \
    -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix \
    -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres \
    -DCMAKE_FIND_ROOT_PATH=/usr/x86_64-w64-mingw32 \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$stage" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
    -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF
echo "windows-qt: building with $jobs jobs"
cmake --build "$build" -j "$jobs"
cmake --install "$build" >/dev/null

# Qt's DLLs and the programs linked against them share the MinGW C++ runtime.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")" "$stage/bin/"
done
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/bin/"
# Qt's licences, which go with its DLLs wherever they are given on.
mkdir -p "$stage/LICENSES"
cp "$src"/LICENSES/* "$stage/LICENSES/"

printf '%s\n' "$key" >"$stage/yarnloom-key"
rm -rf "$prefix"
mv "$stage" "$prefix"
echo "windows-qt: built in $((SECONDS - started)) s, $(du -sh "$prefix" | cut -f1) in $prefix"
echo "$prefix"
exit
}
