#!/usr/bin/env bash
# Draft recovery on the real program, as a writer meets it: a story typed and never saved, the
# editor killed with SIGKILL 35 s after the first key, then started again. No moves the draft
# aside untouched; Yes brings back every field (checked through the draft the close keeps of the
# restored boxes); a save that writes the story removes the draft.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/legs/lib/leg.sh
leg_begin 60-drafts
editor=$(built_editor)

home=$tmp/home
game=$tmp/game
drafts=$home/drafts
make_home "$home" "$game"
make_game "$game"

x11_start 1024x768
a11y_start || fail "no accessibility bus"

# The one draft a copy keeps, drafts/draft-<its own name>.txt; empty when there is none.
kept_draft() {
    find "$drafts" -maxdepth 1 -name 'draft*.txt' 2>/dev/null | head -n 1
}

start() {
    editor_start_in "$home" "$editor" LC_ALL=C.UTF-8
    sleep 1
}

# answer NAME KEYS: the box NAME of the editor takes KEYS.
answer() {
    local box
    box=$(x11_window "$pid" "$1" 10) || fail "no box \"$1\" showed"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    sleep 0.3
    xdotool key --clearmodifiers "$2"
    sleep 0.5
}

# at CONTROL: a click on a control of the main window, found by its accessible name.
at() {
    a11y_click "SimGolf Yarnloom" "$1"
    sleep 0.2
}
title() { at "text:Story Title"; }
author() { at "text:Author Name"; }
statement() { at "text:Statement"; }
response() {
    if [ "$1" -eq 1 ]; then
        at "text:Correct Response"
    else
        at "text:Wrong Response $(($1 - 1))"
    fi
}
next_part() { at "push button:Next Story Part"; }
write() { xdotool type --delay 20 -- "$1"; }

# The draft's fields without line ends, one a line.
fields() { tr -d '\r' <"$1"; }

echo "-- type a story and kill the editor"
start
first_key=$SECONDS
title
xdotool key ctrl+a
write "  Fog on the Fairway "
author
xdotool key ctrl+a
write " "
xdotool key Tab Up Up Tab Home # Romance; character 1 Male
statement
write "I can barely see the flag."
response 1
write " Stay close. "
response 2
write "Then I will guess."
response 4
write "After a gap"
next_part
statement
write "Was that your ball?"
response 1
write "It does not matter."
response 2
write "Definitely mine."
next_part
statement
write "The fog is lifting."
response 1
write "It is beautiful."
response 2
write "I preferred the fog."
next_part
statement
write "The sun is back out!"
response 1
write "Back to the first tee."
response 2
write "I am staying here."
((SECONDS - first_key < 25)) || fail "typing took $((SECONDS - first_key)) s, too long for the test"
sleep $((first_key + 35 - SECONDS))
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ -n "$(kept_draft)" ] || fail "no draft was kept within 35 s"
fields "$(kept_draft)" >"$tmp/kept"
for line in "title:   Fog on the Fairway " "author:  " "choices: 8 0 5 10 3 4 5 10" "part: 4" \
    "cell 1.1: I can barely see the flag." "cell 1.2:  Stay close. " \
    "cell 1.3: Then I will guess." "cell 1.4: " "cell 1.5: After a gap" "cell 3.3: I preferred the fog." "cell 4.2: Back to the first tee." \
    "cell 4.3: " "box 1: The sun is back out!" "box 3: I am staying here." "box 6: "; do
    grep -qxF -- "$line" "$tmp/kept" || fail "the draft lacks \"$line\": $(cat "$tmp/kept")"
done
cp "$(kept_draft)" "$tmp/draft.txt"

echo "-- No moves the draft aside"
start
answer Yarnloom alt+n
[ -z "$(kept_draft)" ] || fail "No left the draft in place"
discarded=$(find "$drafts" -name 'discarded-*.txt')
[ "$(wc -l <<<"$discarded")" -eq 1 ] && [ -n "$discarded" ] || fail "no discarded draft: $(ls "$drafts")"
cmp -s "$discarded" "$tmp/draft.txt" || fail "the discarded draft is not the kept one"
editor_close
[ -z "$(kept_draft)" ] || fail "an untouched empty story kept a draft at the close"

echo "-- Yes puts every field back"
cp "$tmp/draft.txt" "$drafts/draft.txt"
start
answer Yarnloom alt+y
# One more key in the title (whose focus loss commits nothing), then the close keeps the boxes
# as they stand: the draft must be the restored one with that key alone changed.
title
xdotool key End
write "!"
editor_close
fields "$(kept_draft)" | grep -v '^saved: ' >"$tmp/after"
grep -v '^saved: ' "$tmp/kept" | sed 's/^title: .*/title:   Fog on the Fairway !/' >"$tmp/expected"
diff "$tmp/expected" "$tmp/after" >"$tmp/diff" || fail "fields differ after Yes: $(cat "$tmp/diff")"

echo "-- a save removes the draft"
start
answer Yarnloom alt+y
at "push button:Save Story"
answer 'Proceed\?' alt+y
answer Success Return
[ -z "$(kept_draft)" ] || fail "the save left the draft"
ls "$game/Themes/Standard/"*"Fog on the Fairway !.txt" >/dev/null 2>&1 ||
    fail "no story file was saved: $(ls "$game/Themes/Standard")"
editor_close
[ -z "$(kept_draft)" ] || fail "a saved story kept a draft at the close"
echo "$leg: drafts survive a kill, Yes restores, No moves aside, a save removes"
