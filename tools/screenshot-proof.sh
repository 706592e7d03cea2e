#!/usr/bin/env bash
# Page 1 of an example story's proof sheet as docs/proof-sheet.png: the built editor's
# --export-pdf, which needs no display, then poppler's pdftoppm.
# Usage: tools/screenshot-proof.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
"$build/src/app/yarnloom" --export-pdf "$tmp/proof.pdf" "examples/CFDPYMWGDouble Bogey Blues.txt"
pdftoppm -f 1 -l 1 -r 72 -png -singlefile "$tmp/proof.pdf" "$tmp/page"
cp "$tmp/page.png" docs/proof-sheet.png
echo "Wrote docs/proof-sheet.png"
