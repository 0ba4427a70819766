#!/usr/bin/env bash
# Reader benchmark: reading every object of the large input with `quillon inspect --all-objects`,
# against `qpdf --check` on the same file. Prints hyperfine's report and the ratio of the mean times
# (above 1: quillon is slower). Extra arguments go to hyperfine (e.g. --runs 20).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"

need_tool hyperfine hyperfine
prepare_large_pdf
require_quillon

csv="$bench_dir/reader.csv"
hyperfine -N --warmup 1 --export-csv "$csv" "$@" \
    -n quillon "'$quillon' inspect --all-objects '$large_pdf'" \
    -n qpdf "qpdf --check '$large_pdf'"
echo
echo "quillon inspect --all-objects / qpdf --check"
print_ratio "$csv" 1 2
