#!/usr/bin/env bash
# Builds the project and shows the sample PDF's page list through the inspection command.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
"$root/build/cli/quillon" inspect "$root/samples/sample.pdf"
