# Sourced by the legs that check an installed copy, after leg.sh and leg_begin: starting the
# installed editor as a user does, from a folder that is neither the repository nor the
# installation. (editor_close is leg.sh's.)

# editor_start COMMAND [VAR=VALUE...]: the launcher COMMAND in the background, started from
# $tmp/elsewhere with HOME=$tmp/home, the environment's XDG_DATA_HOME and Qt platform removed,
# then VAR=VALUE. Waits for its main window and checks that no missing-pictures box follows; sets
# $pid and $win.
editor_start() {
    local launcher=$1
    shift
    mkdir -p "$tmp/elsewhere" "$tmp/home"
    editor_start_in "$tmp/elsewhere" "$launcher" -u XDG_DATA_HOME HOME="$tmp/home" "$@"
    # The missing-pictures box is queued once the window is up; give it the time to show.
    sleep 2
    ! x11_has_window "$pid" "Error" || fail "the editor reported missing pictures"
}
