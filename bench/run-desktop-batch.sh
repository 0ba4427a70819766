#!/usr/bin/env bash
# The desktop program's batch run against the command line's list run, on the same 200 PDF files
# copied from the corpus (files of its middle sizes, taken in turn) into build/bench/desktop-batch-run/.
# Both stamp "click here" linked to the window's default link on every page. Prints hyperfine's
# report and the ratio "desktop / command line".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"
need_tool hyperfine hyperfine
build_quillon
desktop="$root/build/bench/desktop-batch/desktop-batch"
[ -x "$desktop" ] || { echo "error: $desktop was not built (is Qt 6 installed?)" >&2; exit 1; }
work="$bench_dir/desktop-batch-run"
count=${FILES:-200}
rm -rf "$work" && mkdir -p "$work/in" "$work/home"

# Corpus files from 20 kB to 700 kB that the engine stamps cleanly, as a batch list.
corpus_copies "$work/in" "$count" -size +20k -size -700k >"$work/files.txt"
while IFS= read -r f; do printf '%s||\r\n' "$f"; done <"$work/files.txt" >"$work/files.lst"
echo "Input: $count files, $(du -sb "$work/in" | cut -f1) bytes"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" QUILLON_TRACE=off
# Both load the engine built beside the command line, whatever a user registry says.
export QUILLON_MODULE="$root/build/bin/libquillon.so" QUILLON_REGISTRY=/nonexistent/quillon-bench-registry
hyperfine --warmup 1 --runs "${RUNS:-5}" --export-csv "$work/times.csv" \
    --prepare "rm -rf '$work/out-desktop' '$work/out-cli'; mkdir -p '$work/out-cli'" \
    -n desktop "'$desktop' '$work/files.lst' '$work/out-desktop'" \
    -n "quillon --list" "'$quillon' --mode add --text 'click here' --link https://www.example.com/ --list '$work/files.lst' '$work/out-cli'" \
    "$@"
print_ratio "$work/times.csv" 1 2
