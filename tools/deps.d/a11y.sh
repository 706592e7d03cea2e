# The end-to-end leg (tests/legs/50-e2e-a11y.sh): a virtual display, a key typist, a window
# manager, the session and accessibility buses, and Debian's screen-reader client library.
yarnloom_test_packages+=(xvfb xauth xdotool x11-utils openbox dbus dbus-x11 at-spi2-core
    python3 python3-pyatspi)
