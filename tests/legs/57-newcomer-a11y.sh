#!/usr/bin/env bash
# A newcomer's path end to end, keys only through the accessibility bus: the first typing, the
# command bar, the help, and "Tee Time" saved where it lives with its .TXT/.txt pair one library row
# (newcomer_a11y_client.py), under a virtual display with a window manager and the buses, all
# started here and stopped again.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
source tests/legs/lib/leg.sh
leg_begin "newcomer: FAILED"
editor=$(built_editor)

x11_start 1280x1024 || fail "no virtual display with a window manager"
a11y_start || fail "no accessibility bus"
/usr/bin/python3 tests/legs/newcomer_a11y_client.py "$editor" "$source_dir" "$tmp" ||
    fail "the client stopped (its line above says where)"
