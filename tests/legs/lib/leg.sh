# Sourced by every leg and by the screenshot scripts (tools/screenshot*.sh): a temporary folder
# removed at exit, fail, steps run at exit, the editor's home and game folders, and starting and
# closing the editor. It sources x11.sh (the virtual display with a window manager) and a11y.sh
# (the accessibility bus, and controls found by their accessible names). tests/legs/README.md
# describes every function.

[ -z "${_yarnloom_leg_sh:-}" ] || return 0
_yarnloom_leg_sh=1
yarnloom_source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$yarnloom_source/tests/legs/lib/x11.sh"
source "$yarnloom_source/tests/legs/lib/a11y.sh"

leg=${leg:-}
tmp=
pid=
win=
_leg_at_exit=()

# leg_begin NAME [TEMPLATE]: starts a leg named NAME, which begins its failure lines: makes $tmp
# (mktemp -d, from TEMPLATE when given) and sets the exit trap that runs the at_exit steps, ends
# the editor still running, the buses and the display, and removes $tmp (unless KEEP_TMP is set
# in the environment, for a look at the editor's log and files after a failure).
leg_begin() {
    leg=$1
    if [ $# -gt 1 ]; then
        tmp=$(mktemp -d "$2")
    else
        tmp=$(mktemp -d)
    fi
    trap _leg_end EXIT
}

# at_exit COMMAND: COMMAND (a line of shell) runs at exit, before the steps given earlier.
at_exit() {
    _leg_at_exit+=("$1")
}

_leg_end() {
    local i
    for ((i = ${#_leg_at_exit[@]} - 1; i >= 0; i--)); do
        eval "${_leg_at_exit[i]}" || true
    done
    [ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true
    a11y_stop
    x11_stop
    if [ -n "${KEEP_TMP:-}" ]; then
        echo "$leg: kept $tmp" >&2
    elif [ -n "$tmp" ]; then
        rm -rf "$tmp"
    fi
}

# fail MESSAGE...: prints "$leg: MESSAGE" on stderr and ends the leg with status 1.
fail() {
    echo "$leg: $*" >&2
    exit 1
}

# make_home FOLDER [GAME]: the editor's home folder: FOLDER holding a copy of the pictures of Art/
# and, when GAME is given, a dir.dat that names GAME as the game folder.
make_home() {
    mkdir -p "$1/Art"
    cp "$yarnloom_source"/Art/*.gif "$yarnloom_source"/Art/*.jpg "$1/Art/"
    [ $# -lt 2 ] || printf '%s/\r\n' "$2" >"$1/dir.dat"
}

# make_game FOLDER: a game folder, FOLDER with the four theme folders under Themes/, empty.
make_game() {
    local theme
    for theme in Standard Firaxis "More Stories" "The Sims"; do
        mkdir -p "$1/Themes/$theme"
    done
}

# built_editor: prints the path of the built editor in $YARNLOOM_BUILD, failing when there is none.
built_editor() {
    local editor
    editor=$(realpath "${YARNLOOM_BUILD:?the build folder}")/src/app/yarnloom
    [ -x "$editor" ] || fail "no editor at $editor"
    echo "$editor"
}

# editor_spawn FOLDER PROGRAM [ENV ARGUMENT...]: PROGRAM (the editor, or a launcher that becomes
# it) started in the background in FOLDER through env, with Qt's platform variable removed (Qt
# takes the display) and then the ENV ARGUMENTs (-u NAME before NAME=VALUE), its output appended
# to $tmp/editor.log. Sets $pid.
editor_spawn() {
    local folder=$1 program=$2
    shift 2
    (cd "$folder" && exec env -u QT_QPA_PLATFORM "$@" "$program" >>"$tmp/editor.log" 2>&1) &
    pid=$!
}

# end_status PID: sets $status to the end status of PID, waiting up to 20 s.
end_status() {
    local i
    status="still running"
    for i in $(seq 200); do
        if ! kill -0 "$1" 2>/dev/null; then
            status=0
            wait "$1" || status=$?
            return
        fi
        sleep 0.1
    done
}

# editor_start_in FOLDER PROGRAM [ENV ARGUMENT...]: editor_spawn, then waits for the main window
# and sets $win to its id.
editor_start_in() {
    editor_spawn "$@"
    win=$(x11_window "$pid" "SimGolf Yarnloom") ||
        fail "no window \"SimGolf Yarnloom\" showed: $(cat "$tmp/editor.log")"
}

# editor_close: closes the main window as its close box does, through the window manager; the
# editor must end cleanly. Clears $pid.
editor_close() {
    x11_close "$win" || fail "the window manager did not take the close"
    x11_wait_exit "$pid" || fail "the editor did not end cleanly on close"
    pid=
}

# shots_begin NAME BUILD [WIDTHxHEIGHT [--framed]]: begins the screenshot script NAME: installs
# what the screenshot scripts need (tools/deps.sh), sets $editor to the editor built in BUILD (or
# ends, asking for it), begins the leg with $tmp named /tmp/yarnloom-shot.XXXX (the chooser's
# folder list shows it), and starts the screen the pictures in docs/ are taken on: 1024x768 (or
# the size given) at 96 dpi, a window manager that draws no frames (x11_start --plain; with
# --framed, the frames a desktop shows), and the accessibility bus.
shots_begin() {
    local plain=--plain
    [ "${4:-}" != --framed ] || plain=
    source "$yarnloom_source/tools/deps.sh"
    yarnloom_install_missing "${yarnloom_screenshot_packages[@]}"
    editor=$(realpath "$2")/src/app/yarnloom
    [ -x "$editor" ] || { echo "build $2 first" >&2; exit 1; }
    leg_begin "$1" /tmp/yarnloom-shot.XXXX
    x11_start $plain "${3:-1024x768}" 96 || fail "no virtual display with a window manager"
    a11y_start || fail "no accessibility bus"
    mkdir -p "$yarnloom_source/docs"
}

# window_shot ID FILE [WIDTHxHEIGHT+X+Y]: saves what the screen shows of window ID (its inside,
# without the window manager's frame) as the picture FILE; given the geometry, that part of the
# screen instead, X and Y counted from the window's top left corner.
window_shot() {
    local x y crop
    read -r x y < <(x11_origin "$1")
    if [ $# -gt 2 ]; then
        [[ $3 =~ ^([0-9]+x[0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]] || fail "no geometry: $3"
        crop=${BASH_REMATCH[1]}+$((x + BASH_REMATCH[2]))+$((y + BASH_REMATCH[3]))
    else
        crop=$(x11_size "$1")+$x+$y
    fi
    import -window root -crop "$crop" +repage "$2" || fail "no screenshot of window $1"
}
