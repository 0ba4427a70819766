#!/usr/bin/env bash
# A list run with --jobs 2 against --jobs 1: FILES (default 1000) small corpus files (under 200 kB,
# those the engine stamps cleanly, taken in turn) stamped into build/bench/jobs-run/out*/. Prints
# hyperfine's report and the ratio "--jobs 2 / --jobs 1".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"
need_tool hyperfine hyperfine
build_quillon
work="$bench_dir/jobs-run"
count=${FILES:-1000}
rm -rf "$work" && mkdir -p "$work/out1" "$work/out2"
corpus_copies "$work/in" "$count" -size -200k >"$work/files.txt"
echo "$count files, $(du -sh "$work/in" | cut -f1); $(nproc) cores"

job=(--mode add --text "click here" --link https://example.com/q --list "$work/files.txt")
hyperfine --warmup 1 --runs "${RUNS:-5}" --export-csv "$bench_dir/jobs.csv" "$@" \
    -n "quillon --jobs 2" "$quillon --jobs 2 ${job[*]@Q} $work/out2" \
    -n "quillon --jobs 1" "$quillon --jobs 1 ${job[*]@Q} $work/out1"
print_ratio "$bench_dir/jobs.csv" 1 2
