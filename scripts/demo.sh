#!/usr/bin/env bash
# Builds the project and runs the main job on the sample PDF: every page gets the stamp
# "Quillon stamp" with a visible link to https://example.com/quillon over it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
out="$root/build/demo"
mkdir -p "$out"
"$root/build/bin/quillon" -v --mode add --text "Quillon stamp" --link https://example.com/quillon \
    --font Helvetica --font-size 14 --color 0x1F4E9A --posh 40 --posv 12 \
    --link-type "Visible Rectangle" --link-color 0x1F4E9A --follow-rotation yes \
    "$root/samples/sample.pdf" "$out/sample-stamped.pdf"
echo
qpdf --check "$out/sample-stamped.pdf" >/dev/null && echo "qpdf --check: the stamped file is sound"
echo "Stamped PDF: $out/sample-stamped.pdf"
