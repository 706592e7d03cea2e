#!/usr/bin/env bash
# What another user or an ended session must not do to the editor's files, on the real program
# under Xvfb with real processes: a device or FIFO behind dir.dat stays what it is when the editor
# closes; in a home open to all, another user (made here with useradd) who makes drafts/ and
# swaps a draft for a link to a root-only file reaches nothing, since the drafts are kept in a
# private folder and the start says why; in a home that user owns, his words.txt link to that file
# is not followed by "Add to Dictionary"; a signal (kill) while "Restore it?" is shown changes no
# draft; and with drafts/locks a file, a copy says it cannot protect its draft, and a second copy
# leaves that draft alone and says why. Run as root (CI does), to make the user and the devices.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/legs/lib/leg.sh
leg_begin 64-adversary
if [ "$(id -u)" != 0 ]; then
    echo "$leg: skipped, needs root to make another user and devices"
    exit 0
fi
editor=$(built_editor)
pids=()
other=yl-adv-$$
useradd --no-create-home --shell /usr/sbin/nologin "$other"
at_exit 'userdel "$other" 2>/dev/null || true'
at_exit 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done'
export XDG_CACHE_HOME=$tmp/cache
mkdir -p "$XDG_CACHE_HOME"

# start HOME: one more copy of the editor in HOME; sets $pid and $win.
start() {
    editor_start_in "$1" "$editor" LC_ALL=C.UTF-8 XDG_CACHE_HOME="$XDG_CACHE_HOME"
    pids+=("$pid")
}

# box_saying PID TEXT: waits up to 10 s for a box of PID captioned Yarnloom whose text holds TEXT.
box_saying() {
    local box i tree
    box=$(x11_window "$1" Yarnloom 10) || fail "no box showed, waiting for: $2"
    for i in $(seq 50); do
        tree=$(a11y_tree Yarnloom 2>/dev/null || true)
        if [[ $tree == *"$2"* ]]; then
            echo "$box"
            return
        fi
        sleep 0.2
    done
    fail "the box does not say \"$2\": $(a11y_tree Yarnloom 2>&1 | head -20)"
}

# answer BOX KEY: answers the box with a key (Return for OK, alt+n for No).
answer() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    sleep 0.2
    xdotool key --clearmodifiers "$2"
}

type_statement() {
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    a11y_click "SimGolf Yarnloom" "text:Statement"
    sleep 0.2
    xdotool type --delay 20 "$1"
}

# draft_file TEXT ...: the draft text of a story whose statement box holds TEXT.
draft_file() {
    printf 'Yarnloom draft 1\r\nsaved: 2026-12-22T05:31:07Z\r\ntitle: \r\nauthor: \r\n'
    printf 'choices: -1 -1 -1 -1 -1 -1 -1 -1\r\npart: 1\r\n'
    local part line
    for part in 1 2 3 4; do
        for line in 1 2 3 4 5 6; do
            printf 'cell %s.%s: \r\n' "$part" "$line"
        done
    done
    printf 'box 1: %s\r\n' "$1"
    for line in 2 3 4 5 6; do
        printf 'box %s: \r\n' "$line"
    done
}

x11_start 1024x768
a11y_start || fail "no accessibility bus"

echo "-- a device and a FIFO behind dir.dat"
for kind in device fifo; do
    home=$tmp/$kind-home
    make_home "$home"
    if [ "$kind" = device ]; then
        mknod "$home/fake-null" c 1 3
    else
        mkfifo "$home/fake-null"
    fi
    ln -s "$home/fake-null" "$home/dir.dat"
    start "$home"
    # The close stores the game folder: refused, and said so in a box.
    x11_close "$win" || fail "the window manager did not take the close"
    box=$(x11_window "$pid" Yarnloom 10) || fail "no box said dir.dat could not be stored"
    answer "$box" Return
    x11_wait_exit "$pid" || fail "the editor did not end cleanly on close"
    pid=
    if [ "$kind" = device ]; then
        [ -c "$home/fake-null" ] || fail "the device behind dir.dat was replaced: $(ls -l "$home")"
    else
        [ -p "$home/fake-null" ] || fail "the FIFO behind dir.dat was replaced: $(ls -l "$home")"
    fi
    [ -L "$home/dir.dat" ] || fail "the link dir.dat was replaced"
done

echo "-- another user's drafts folder in a home open to all"
home=$tmp/open-home
make_home "$home"
chmod 1777 "$home"
chmod o+x "$tmp" # the other user reaches the home through it
victim=$tmp/root-only
echo "root:secret" >"$victim"
chmod 600 "$victim"
runuser -u "$other" -- mkdir -m 777 "$home/drafts"
start "$home"
box=$(box_saying "$pid" "may be written by other users, so your unsaved stories are kept in $XDG_CACHE_HOME/yarnloom/drafts/ instead.")
answer "$box" Return
type_statement "Not for the other user"
sleep 3
kept=$(ls "$XDG_CACHE_HOME/yarnloom/drafts/" | grep -c '^draft-' || true)
[ "$kept" -eq 1 ] || fail "no draft was kept in the private folder: $(ls -la "$XDG_CACHE_HOME/yarnloom/drafts/")"
[ "$(stat -c %a "$XDG_CACHE_HOME/yarnloom/drafts")" = 700 ] || fail "the private folder is open to others"
# What the other user would swap for a link: there is nothing of ours in his folder.
[ -z "$(ls -A "$home/drafts")" ] || fail "a draft was written into the other user's folder: $(ls -la "$home/drafts")"
runuser -u "$other" -- ln -s "$victim" "$home/drafts/draft-$pid-planted.txt"
type_statement " and one more key"
sleep 3
editor_close
[ "$(cat "$victim")" = "root:secret" ] || fail "the root-only file was written"
rm -rf "$XDG_CACHE_HOME/yarnloom"

echo "-- another user's words.txt link in a home he owns"
home=$tmp/their-home
make_home "$home"
chown -R "$other" "$home"
runuser -u "$other" -- ln -s "$victim" "$home/words.txt"
start "$home"
box=$(box_saying "$pid" "belongs to another user, so your unsaved stories are kept in $XDG_CACHE_HOME/yarnloom/drafts/ instead.")
answer "$box" Return
sleep 3 # the dictionary is read after the first paint, later on a busy machine
type_statement "zxqvbnkw"
# The menu key on the unknown word; its first item is "Add to Dictionary" (the word has no
# suggestions).
xdotool key Left Menu
sleep 0.5
xdotool key Down Return
for i in $(seq 50); do
    tree=$(a11y_tree 2>/dev/null || true)
    [[ $tree == *"The word could not be stored in $home/words.txt"* ]] && break
    sleep 0.2
done
[[ $tree == *"The word could not be stored in $home/words.txt"* ]] ||
    fail "no box said the word could not be stored: $(ls -la "$home")"
[ "$(cat "$victim")" = "root:secret" ] || fail "Add to Dictionary wrote through the other user's link"
[ "$(readlink "$home/words.txt")" = "$victim" ] || fail "the other user's link was replaced"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=
rm -rf "$XDG_CACHE_HOME/yarnloom"

echo "-- SIGTERM, SIGHUP and SIGINT while \"Restore it?\" is shown"
home=$tmp/restore-home
make_home "$home"
mkdir -p "$home/drafts"
for signal in TERM HUP INT; do
    draft_file "The first story" >"$home/drafts/draft-4194305-aa.txt"
    draft_file "The second story" >"$home/drafts/draft.txt"
    before=$(cd "$home/drafts" && ls -R && cat draft*.txt | md5sum)
    editor_spawn "$home" "$editor" LC_ALL=C.UTF-8
    pids+=("$pid")
    box_saying "$pid" "Restore it?" >/dev/null
    kill -s "$signal" "$pid"
    end_status "$pid"
    [ "$status" = 0 ] || fail "SIG$signal at the question: the editor ended with $status"
    after=$(cd "$home/drafts" && ls -R && cat draft*.txt | md5sum)
    [ "$before" = "$after" ] || fail "SIG$signal at the question changed the drafts: $(ls "$home/drafts")"
done
echo "-- the next start offers them again"
editor_spawn "$home" "$editor" LC_ALL=C.UTF-8
pids+=("$pid")
box=$(box_saying "$pid" "Restore it?")
answer "$box" alt+n
box_saying "$pid" "Restore it?" >/dev/null
kill -9 "$pid"

echo "-- drafts/locks is a file: no lock, and the draft is left to its copy"
home=$tmp/lockless-home
make_home "$home"
mkdir -p "$home/drafts"
echo "a file where the folder should be" >"$home/drafts/locks"
start "$home"
first=$pid first_win=$win
type_statement "The first copy's story"
box=$(box_saying "$first" "Your unsaved story cannot be protected from other running copies")
answer "$box" Return
sleep 3
grep -lxF -- $'box 1: The first copy\'s story\r' "$home"/drafts/draft-"$first"-*.txt >/dev/null ||
    fail "the first copy kept no draft: $(ls -la "$home/drafts")"
start "$home"
second=$pid
box=$(box_saying "$second" "it has no lock and process $first runs")
answer "$box" Return
! x11_has_window "$second" Yarnloom || fail "the second copy asked about the first copy's draft"
grep -lxF -- $'box 1: The first copy\'s story\r' "$home"/drafts/draft-"$first"-*.txt >/dev/null ||
    fail "the first copy's draft was taken"
kill -9 "$first" "$second"
wait "$first" "$second" 2>/dev/null || true
pid=
echo "$leg: devices, another user, signals at the question and a lockless copy change nothing they must not"
