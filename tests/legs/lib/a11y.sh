# Sourced through leg.sh: a session bus, the accessibility bus on it, and the editor's controls
# found by their accessible names (a11y.py, over AT-SPI with the system's Python and pyatspi),
# so that a leg clicks a control, not a point of the window. Uses $tmp and $pid (leg.sh's);
# leg.sh's exit trap calls a11y_stop.

a11y_py=$(dirname "${BASH_SOURCE[0]}")/a11y.py
bus_session=
a11y_launcher=

# bus_start: a session bus for the programs started after it, ended at exit; exports
# DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR (a folder of $tmp). Without one, the editor's first
# use of D-Bus starts a bus of its own (D-Bus's autolaunch), which outlives the leg.
bus_start() {
    export XDG_RUNTIME_DIR=$tmp/runtime
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    dbus-daemon --session --fork --print-address=3 --print-pid=4 \
        3>"$tmp/bus.address" 4>"$tmp/bus.pid" 2>>"$tmp/bus.log" || {
        echo "no session bus:"
        cat "$tmp/bus.log"
        return 1
    }
    bus_session=$(head -n 1 "$tmp/bus.pid")
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$tmp/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
}

# a11y_start: bus_start, and the accessibility bus on the display of x11_start (start that first);
# also exports QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, so that Qt programs publish their controls
# without a screen reader running.
a11y_start() {
    bus_start || return 1
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    /usr/libexec/at-spi-bus-launcher --launch-immediately >>"$tmp/bus.log" 2>&1 &
    a11y_launcher=$!
    local i
    for i in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
            grep -q 'boolean true' && return 0
        sleep 0.1
    done
    echo "the accessibility bus did not start:"
    cat "$tmp/bus.log"
    return 1
}

a11y_stop() {
    local each
    for each in $a11y_launcher $bus_session; do
        kill "$each" 2>/dev/null || true
    done
    [ -z "$a11y_launcher" ] || wait "$a11y_launcher" 2>/dev/null || true
    a11y_launcher=
    bus_session=
    return 0
}

# _a11y COMMAND [--OPTION VALUE...] ARGUMENT...: a11y.py's COMMAND on the editor ($pid); a
# failure ends the leg with a11y.py's line.
_a11y() {
    local command=$1 options=()
    shift
    while [[ ${1:-} == --* ]]; do
        options+=("$1" "$2")
        shift 2
    done
    /usr/bin/python3 "$a11y_py" "$command" "${options[@]}" "$pid" "$@" 2>"$tmp/a11y.err" ||
        fail "$(cat "$tmp/a11y.err")"
}

# a11y_point [--offset DX,DY] [--timeout S] WINDOW CONTROL...: prints "X Y", the screen point at
# the middle of the editor's control (or DX,DY from its top left corner). WINDOW is the exact
# name of one of its windows; each CONTROL is ROLE:NAME ("text:Story Title", "push button:Save
# Story", "list item:GMSOOFMNLost Ball.txt"), looked for inside the one before. Fails, saying
# which, when the control does not show within S seconds (default 10).
a11y_point() {
    _a11y point "$@"
}

# a11y_click [--button B] [--repeat N] [--offset DX,DY] [--timeout S] WINDOW CONTROL...: moves the
# pointer to the control as a11y_point finds it and clicks mouse button B (default 1, the left)
# N times (default once, 80 ms apart).
a11y_click() {
    local button=1 repeat=1 options=() point
    while [[ ${1:-} == --* ]]; do
        case $1 in
        --button) button=$2 ;;
        --repeat) repeat=$2 ;;
        *) options+=("$1" "$2") ;;
        esac
        shift 2
    done
    point=$(a11y_point "${options[@]}" "$@") || exit 1
    # shellcheck disable=SC2086 # the point is two numbers
    xdotool mousemove $point click --repeat "$repeat" --delay 80 "$button"
}

# a11y_press [--timeout S] WINDOW CONTROL...: runs the control's press action, as a screen
# reader's user does.
a11y_press() {
    _a11y press "$@"
}

# a11y_text [--timeout S] WINDOW CONTROL...: prints the control's text.
a11y_text() {
    _a11y text "$@"
}

# a11y_tree [WINDOW]: prints the editor's accessible tree (each line ROLE:NAME and where it is
# on the screen), or one window's; for writing a leg.
a11y_tree() {
    _a11y tree "$@"
}
