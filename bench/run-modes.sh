#!/usr/bin/env bash
# Matching benchmark: linking one word (`--mode match`), every web and mail address
# (`--mode autolink`) and the words of a 1,000-line list (`--mode textfile`) on the large input,
# side by side with `qpdf --object-streams=disable` rewriting the same file, in one hyperfine run.
# Prints hyperfine's report and the ratios of the mean times: each mode over qpdf (goal: at most
# 1.5 for match and autolink), and the list over the one word (goal: at most 2). Extra arguments
# go to hyperfine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"

need_tool hyperfine hyperfine
need_tool pdftotext poppler-utils
prepare_large_pdf
require_quillon

# The list: the first 1,000 different words of the file's text, one a line.
list="$bench_dir/words-1000.txt"
if [ ! -f "$list" ]; then
    pdftotext "$large_pdf" - | tr -s ' \t\f' '\n' | awk 'length($0) > 0 && !seen[$0]++' | head -n 1000 >"$list"
fi
out="$bench_dir/out-modes.pdf"
csv="$bench_dir/modes.csv"
hyperfine -N --warmup 1 --export-csv "$csv" "$@" \
    -n qpdf "qpdf --object-streams=disable '$large_pdf' '$bench_dir/out2.pdf'" \
    -n match "'$quillon' --mode match --text invoice --link https://example.com/invoice '$large_pdf' '$out'" \
    -n autolink "'$quillon' --mode autolink '$large_pdf' '$out'" \
    -n textfile "'$quillon' --mode textfile --text-file '$list' --link 'https://example.com/[FILEMATCH]' '$large_pdf' '$out'"
echo
echo "match (one word) / qpdf --object-streams=disable"
print_ratio "$csv" 2 1
echo
echo "autolink / qpdf --object-streams=disable"
print_ratio "$csv" 3 1
echo
echo "textfile (1,000 lines) / match (one word)"
print_ratio "$csv" 4 2

# A timing of a broken output means nothing: say so when qpdf finds fault with one.
"$quillon" --mode match --text invoice --link https://example.com/invoice "$large_pdf" "$out"
qpdf --check "$out" >/dev/null 2>&1 || echo "warning: qpdf --check finds fault with the match output" >&2
"$quillon" --mode autolink "$large_pdf" "$out"
qpdf --check "$out" >/dev/null 2>&1 || echo "warning: qpdf --check finds fault with the autolink output" >&2
