# The installed copy's checks (tests/legs/20-install.sh, 21-package.sh): the desktop's validators,
# manual pages, a virtual display with a window manager and the tools to drive it, and what CPack
# needs to build and lintian to check the Debian package.
yarnloom_test_packages+=(desktop-file-utils appstream man-db groff-base file openbox xvfb
    xdotool wmctrl x11-utils dpkg-dev lintian xz-utils)
