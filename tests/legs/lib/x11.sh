# Sourced through leg.sh: a virtual X server with openbox managing its windows, and helpers to
# find windows, measure them and close them as a user does, through the window manager. Uses $tmp
# (leg.sh's temporary folder); leg.sh's exit trap calls x11_stop.

x11_xvfb=
x11_wm=

# x11_start [--plain | --bare] WIDTHxHEIGHT [DPI]: starts the server on a free display, 24 bits
# deep (at DPI dots per inch when given), then the window manager; sets DISPLAY. With --plain the
# window manager draws no frame and gives a new window the focus only when it is clicked, so the
# windows look as on an X server without one while the pointer is elsewhere: the screenshots show
# them so. With --bare there is no window manager at all, for a leg that talks to the windows
# itself.
x11_start() {
    local dpi=() config=() bare=
    if [ "$1" = --plain ]; then
        sed -e 's|<focusNew>yes</focusNew>|<focusNew>no</focusNew>|' \
            -e 's|<keepBorder>yes</keepBorder>|<keepBorder>no</keepBorder>|' \
            -e 's|^<applications>$|&<application class="*"><decor>no</decor></application>|' \
            /etc/xdg/openbox/rc.xml >"$tmp/openbox-rc.xml"
        config=(--config-file "$tmp/openbox-rc.xml")
        shift
    elif [ "$1" = --bare ]; then
        bare=1
        shift
    fi
    [ $# -lt 2 ] || dpi=(-dpi "$2")
    # A display started before (a leg may start a second) must not be read as this one's.
    rm -f "$tmp/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" "${dpi[@]}" -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
    x11_xvfb=$!
    local i
    for i in $(seq 100); do
        [ -s "$tmp/display" ] && break
        sleep 0.1
    done
    [ -s "$tmp/display" ] || { echo "Xvfb did not start:"; cat "$tmp/xvfb.log"; return 1; }
    export DISPLAY=:$(head -n 1 "$tmp/display")
    [ -z "$bare" ] || return 0
    openbox --sm-disable "${config[@]}" >"$tmp/openbox.log" 2>&1 &
    x11_wm=$!
    for i in $(seq 100); do
        wmctrl -m >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "openbox did not start:"
    cat "$tmp/openbox.log"
    return 1
}

x11_stop() {
    local pid
    # A leg may stop the display midway (and start another): a window manager that ends on the
    # signal is no failure of the leg's.
    for pid in $x11_wm $x11_xvfb; do
        if kill "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null || true
        fi
    done
    x11_wm=
    x11_xvfb=
    return 0
}

# x11_window PID NAME [SECONDS]: prints the id of the visible window of process PID whose name is
# exactly NAME, waiting for it up to SECONDS (default 20); fails when none shows.
x11_window() {
    local i id
    for i in $(seq $((${3:-20} * 10))); do
        id=$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# x11_other_window PID ID [SECONDS]: prints the id of a visible window of process PID other than
# window ID (its main window): a box or dialog, whatever its caption, waiting for one up to
# SECONDS (default 10); fails when none shows or the process ends.
x11_other_window() {
    local i id
    for i in $(seq $((${3:-10} * 10))); do
        id=$(xdotool search --all --onlyvisible --pid "$1" --name . 2>/dev/null | grep -vx "$2" |
            head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# x11_has_window PID NAME: whether process PID shows a window named exactly NAME now.
x11_has_window() {
    [ -n "$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null)" ]
}

# x11_close ID: asks the window manager to close the window, as its close box does; the window
# manager sends the program WM_DELETE_WINDOW.
x11_close() {
    wmctrl -i -c "$1"
}

# x11_wait_exit PID [SECONDS]: waits for process PID (a child of the caller) to end, up to
# SECONDS (default 20); fails when it is still running or ended with a status other than 0.
x11_wait_exit() {
    local i
    for i in $(seq $((${2:-20} * 10))); do
        kill -0 "$1" 2>/dev/null || { wait "$1"; return; }
        sleep 0.1
    done
    return 1
}

# x11_origin ID: prints "X Y", where the inside of window ID (without the window manager's frame)
# begins on the screen.
x11_origin() {
    xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p; s/^ *Absolute upper-left Y: *//p' |
        paste -sd ' '
}

# x11_size ID: prints the size of the inside of window ID as WIDTHxHEIGHT.
x11_size() {
    xwininfo -id "$1" | sed -n 's/^ *Width: *//p; s/^ *Height: *//p' | paste -sd x
}
