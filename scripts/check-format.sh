#!/usr/bin/env bash
# Checks that every tracked C and C++ file is formatted as the repository's .clang-format says.
# Lists the files that are not; `clang-format -i FILE` formats one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
unformatted=()
while IFS= read -r -d '' file; do
    [[ -f $file ]] || continue
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp')
if ((${#unformatted[@]})); then
    printf 'Not formatted with .clang-format (run clang-format -i on them):\n'
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "Every C and C++ file is formatted."
