# The installed copy's checks (tests/legs/20-install.sh, 21-package.sh): the desktop's validators,
# manual pages, a virtual display with a window manager and the tools to drive it, what CPack
# needs to build and lintian to check the Debian package, and hardening-check (devscripts) for
# its programs; dpkg-buildflags (dpkg-dev) gives the Release build its hardening flags.
yarnloom_test_packages+=(desktop-file-utils appstream man-db groff-base file openbox xvfb
    xdotool wmctrl x11-utils dpkg-dev lintian xz-utils devscripts)
# The story pack's file type in the package (21-package.sh): indexed as its triggers do, and
# asked as a desktop asks.
yarnloom_test_packages+=(shared-mime-info xdg-utils libglib2.0-bin)
# The small-screen leg (tests/legs/56-small-screen.sh): a virtual display with a window manager.
yarnloom_test_packages+=(xvfb xauth openbox wmctrl)
# The screenshots under a dark theme (tools/screenshot-dark.sh): Qt's GTK theme, which brings
# GTK's own Adwaita and its dark variant.
yarnloom_screenshot_packages+=(qt6-gtk-platformtheme)
