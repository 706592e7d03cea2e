#!/usr/bin/env bash
# The Play Story window end to end: the built editor opens a story, F5 plays it to its end with
# the number keys, read through the accessibility bus (play_a11y_client.py), under a virtual
# display with a window manager and the buses, all started here and stopped again.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
source tests/legs/lib/leg.sh
leg_begin "play: FAILED"
editor=$(built_editor)

x11_start 1280x1024 || fail "no virtual display with a window manager"
a11y_start || fail "no accessibility bus"
/usr/bin/python3 tests/legs/play_a11y_client.py "$editor" "$source_dir" "$tmp" ||
    fail "the client stopped (its line above says where)"
