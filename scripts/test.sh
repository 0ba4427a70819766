#!/usr/bin/env bash
# The whole test run: dependencies, a normal build with every test, and an AddressSanitizer +
# UndefinedBehaviorSanitizer build that runs the tests again (hostile-input tests among them), then
# every fuzz target for QUILLON_FUZZ_SECONDS (default 60) seconds, and the format check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)")

"$root/scripts/build.sh" "$root/build-asan" -DQUILLON_SANITIZE=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build-asan" && ctest --output-on-failure -j "$(nproc)" -LE slow)

# Every fuzz target of fuzz/ for a bounded time each, in a clang build with the sanitizers.
"$root/scripts/fuzz.sh" "${QUILLON_FUZZ_SECONDS:-60}"

# The tracked C and C++ files are formatted with the repository's .clang-format.
"$root/scripts/check-format.sh"
echo "All tests passed."
