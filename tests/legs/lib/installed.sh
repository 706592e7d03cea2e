# Sourced by the legs that check an installed copy, after leg.sh and leg_begin: starting the
# installed editor as a user does, from a folder that is neither the repository nor the
# installation. (editor_close is leg.sh's.) A leg that sets $leg and sources this file alone
# begins here.

source "$(dirname "${BASH_SOURCE[0]}")/leg.sh"
[ -n "$tmp" ] || leg_begin "${leg:?the name of the leg}"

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
    ! x11_has_window "$pid" "Yarnloom" || fail "the editor reported missing pictures"
}

# validate_metainfo FILE: appstreamcli's pedantic validation passes, and it finds nothing to say
# but pedantic hints, and that it does not know the <developer> tag (AppStream 1.0's, newer than
# Debian 12's validator; <developer_name> says the same to it).
validate_metainfo() {
    local report
    report=$(appstreamcli validate --no-net --pedantic --no-color "$1" 2>&1) ||
        fail "appstreamcli validate --pedantic: $report"
    local issues
    issues=$(grep -E '^[EWI]: ' <<<"$report" | grep -vE '^I: [^ ]+:[0-9]+: unknown-tag developer$' || true)
    [ -z "$issues" ] || fail "appstreamcli finds: $issues"
    echo "$report" | grep -E '^(P: |✔)'
}

# validate_desktop_entry FILE: desktop-file-validate has nothing to say, not even a hint.
validate_desktop_entry() {
    local report
    report=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate finds: $report"
}
