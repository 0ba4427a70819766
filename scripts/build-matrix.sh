#!/usr/bin/env bash
# Builds the tree in every build type with GCC and Clang, warnings as errors, each in its own folder
# under build-matrix/ (or the folder given as $1). Not part of the test command: it takes eight builds.
# Extra arguments after the folder go to every CMake configuration.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
top=${1:-$root/build-matrix}
shift || true
failed=()
for compiler in gcc clang; do
    if [[ $compiler == gcc ]]; then cc=gcc cxx=g++; else cc=clang cxx=clang++; fi
    for type in Debug Release RelWithDebInfo MinSizeRel; do
        dir=$top/$compiler-$type
        echo "== $compiler $type"
        mkdir -p "$top"
        if { CC=$cc CXX=$cxx cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DQUILLON_WERROR=ON "$@" &&
            cmake --build "$dir" -j "$(nproc)"; } >"$dir.log" 2>&1; then
            echo "   ok"
        else
            echo "   FAILED (see $dir.log)"
            failed+=("$compiler-$type")
        fi
    done
done
if ((${#failed[@]})); then
    echo "Failed: ${failed[*]}"
    exit 1
fi
echo "Every build type built with both compilers."
