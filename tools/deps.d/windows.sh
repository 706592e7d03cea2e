# The Windows leg (tests/legs/40-windows.sh): the MinGW-w64 cross compiler, Wine to run what it
# builds, and GoogleTest's sources to build the suites with it.
yarnloom_test_packages+=(g++-mingw-w64-x86-64-posix wine wine64 googletest)
# The Windows editor (tools/windows-qt.sh, tests/legs/41-windows-editor.sh): Qt's host tools of
# the same version, Ninja, dpkg-source to unpack Debian's qt6-base source and Debian's keys to
# check it by, and a virtual display with a window manager and a key typist to drive yarnloom.exe
# under Wine.
yarnloom_test_packages+=(qt6-base-dev-tools ninja-build dpkg-dev perl debian-archive-keyring xvfb
    xauth xdotool openbox wmctrl x11-utils)
# Story packs for Windows (tools/windows-archive.sh): Debian's zlib for MinGW-w64, with which
# libarchive and liblzma, built there from Debian's sources, read and write zips.
yarnloom_test_packages+=(libz-mingw-w64-dev)
