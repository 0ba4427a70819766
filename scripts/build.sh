#!/usr/bin/env bash
# Builds the project into build/ (or the folder given as $1, with extra CMake arguments after it).
# Warnings are errors here, as in every developer and CI build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
