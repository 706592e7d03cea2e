#!/usr/bin/env bash
# Every fuzz harness for a short while, all at once, so a regression in the readers, the code page,
# dir.dat, the round trip or the checker's report is caught; tools/fuzz.sh runs them longer.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/fuzz.sh "${YARNLOOM_FUZZ_SECONDS:-20}"
