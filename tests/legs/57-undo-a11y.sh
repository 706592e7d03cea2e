#!/usr/bin/env bash
# Undo and redo of the whole story end to end, keys only and read through the accessibility bus:
# two parts typed and a list changed, walked back and forward with Ctrl+Z and Ctrl+Shift+Z, and
# a story undone to its saved state asks nothing before it is dropped (undo_a11y_client.py),
# under a virtual display with a window manager and the buses, all started here and stopped again.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
source tests/legs/lib/leg.sh
leg_begin "undo: FAILED"
editor=$(built_editor)

x11_start 1280x1024 || fail "no virtual display with a window manager"
a11y_start || fail "no accessibility bus"
/usr/bin/python3 tests/legs/undo_a11y_client.py "$editor" "$source_dir" "$tmp" ||
    fail "the client stopped (its line above says where)"
