#!/usr/bin/env bash
# The built editor end to end, keyboard only and read through the accessibility bus: a virtual
# display with a window manager (nothing raises or focuses windows without one), a session bus
# with the accessibility bus, and the client in e2e_a11y_client.py, all started here and stopped
# again.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
source tests/legs/lib/leg.sh
leg_begin "e2e: FAILED"
editor=$(built_editor)

x11_start 1280x1024 || fail "no virtual display with a window manager"
a11y_start || fail "no accessibility bus"
/usr/bin/python3 tests/legs/e2e_a11y_client.py "$editor" "$source_dir" "$tmp" ||
    fail "the client stopped (its line above says where)"
