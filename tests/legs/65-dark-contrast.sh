#!/usr/bin/env bash
# The windows on a dark desktop (Qt's GTK theme with Adwaita's dark variant), as the screen shows
# them: the Story Library's two tabs, Compare Copies on a story whose copies differ, and Play
# Story on that story, each text measured against its fill in a screenshot (dark_contrast.py);
# every one must reach 4.5:1. The lowest of each window is printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/legs/lib/leg.sh
leg_begin 65-dark-contrast
editor=$(built_editor)

x11_start 1280x1024 96 || fail "no virtual display with a window manager"
a11y_start || fail "no accessibility bus"
mkdir -p "$tmp/game"
cp -r tests/fixtures/library/Themes "$tmp/game/"
make_home "$tmp/home" "$tmp/game"
editor_start_in "$tmp/home" "$editor" LC_ALL=C.UTF-8 QT_FONT_DPI=96 QT_QPA_PLATFORMTHEME=gtk3 \
    GTK_THEME=Adwaita:dark

# measure WINDOW: the window's texts against their fills on the screen as it is now.
measure() {
    sleep 1
    import -window root -depth 8 "ppm:$tmp/shot.ppm" || fail "no screenshot"
    /usr/bin/python3 tests/legs/dark_contrast.py "$pid" "$1" "$tmp/shot.ppm" ||
        fail "a text of $1 reads below 4.5:1 on the dark desktop"
}

xdotool windowfocus --sync "$win"
xdotool key ctrl+l
library=$(x11_window "$pid" "Story Library") || fail "no window \"Story Library\""
a11y_click "Story Library" "table:Stories" "table cell:Lost Ball"
measure "Story Library"

a11y_press "Story Library" "push button:Compare Copies"
compare=$(x11_window "$pid" "Compare Copies") || fail "no window \"Compare Copies\""
measure "Compare Copies"
x11_close "$compare"

a11y_click "Story Library" "page tab:Coverage"
measure "Story Library"

# The story into the editor, then played.
a11y_click "Story Library" "page tab:Stories"
a11y_press "Story Library" "push button:Open"
sleep 1
xdotool windowfocus --sync "$win"
xdotool key F5
x11_window "$pid" "Play Story" >/dev/null || fail "no window \"Play Story\""
measure "Play Story"
x11_close "$library"
editor_close
