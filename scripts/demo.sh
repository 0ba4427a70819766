#!/usr/bin/env bash
# Builds the project and runs the main job on the sample PDF: a plain rewrite through the engine
# (every page copied), then the reader's view of the result.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
out="$root/build/demo"
mkdir -p "$out"
"$root/build/bin/quillon" -v --mode copy "$root/samples/sample.pdf" "$out/sample-out.pdf"
echo
"$root/build/bin/quillon" inspect "$out/sample-out.pdf"
qpdf --check "$out/sample-out.pdf" | tail -n 1
echo "Output: $out/sample-out.pdf"
