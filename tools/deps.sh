# Sourced by run.sh and test.sh: installs the Debian packages the build needs, when missing.
# What building and running the editor needs; run.sh installs only these.
yarnloom_packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev libcli11-dev
    nlohmann-json3-dev fonts-comic-neue)
# What the tests and benchmarks add; test.sh installs these too.
yarnloom_test_packages=(libgtest-dev libgmock-dev libbenchmark-dev)
# Only the screenshot scripts and tools/bench.sh need these: a virtual display, the tools to capture it, and a
# clicker for tools/screenshot-chooser.sh.
yarnloom_screenshot_packages=(xvfb xauth xdotool imagemagick)
# The screenshot scripts run on the legs' library (tests/legs/lib/): a window manager and the tools
# to wait for it and measure windows, a session bus, the accessibility bus, and the system's Python
# with the screen-reader client library, which finds the controls to click by their names.
yarnloom_screenshot_packages+=(openbox wmctrl x11-utils dbus at-spi2-core python3 python3-pyatspi)

# Each area that needs more packages for its tests adds them in a file of its own here, by
# appending to the arrays above.
for _yarnloom_deps in "$(dirname "${BASH_SOURCE[0]}")"/deps.d/*.sh; do
    [ -e "$_yarnloom_deps" ] && source "$_yarnloom_deps"
done
unset _yarnloom_deps

yarnloom_install_missing() {
    local missing=()
    local p
    for p in "${yarnloom_packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends "${missing[@]}"
}
