# Sourced by run.sh and test.sh: installs the Debian packages the build needs, when missing.
yarnloom_packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev libcli11-dev
    nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-comic-neue)
# Only the screenshot scripts need these: a virtual display, the tools to capture it, and a
# clicker for tools/screenshot-chooser.sh.
yarnloom_screenshot_packages=(xvfb xauth xdotool imagemagick)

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
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
