# The end-to-end legs (tests/legs/50-e2e-a11y.sh, 52-play-a11y.sh, 57-undo-a11y.sh): a virtual display with a
# window manager and the tools of tests/legs/lib/x11.sh, a key typist, the session and
# accessibility buses, and Debian's screen-reader client library for the system's Python.
yarnloom_test_packages+=(xvfb xauth xdotool wmctrl x11-utils openbox dbus dbus-x11 at-spi2-core
    python3 python3-pyatspi)
