#!/usr/bin/env bash
# Matching benchmark: linking one word (`--mode match`), every web and mail address
# (`--mode autolink`) and the words of 1,000-line lists (`--mode textfile`) on the large input,
# side by side with `qpdf --object-streams=disable` rewriting the same file, in one hyperfine run.
# Two lists: the file's first 1,000 different words (nearly every word of the file gets a link, so
# that run mostly writes links), and the one word of the match run among 999 words that are not in
# the file but share their beginnings with words that are (the same links as the match run: what
# the 1,000 lines cost the search). Prints hyperfine's report and the ratios of the mean times: each
# mode over qpdf (goal: at most 1.5 for match and autolink), and the lists over the one word (goal:
# at most 2). Extra arguments go to hyperfine.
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
# The one word among 999 near misses.
near="$bench_dir/words-1000-one-found.txt"
{ echo invoice; head -n 999 "$list" | sed 's/$/qz/'; } >"$near"
out="$bench_dir/out-modes.pdf"
csv="$bench_dir/modes.csv"
hyperfine -N --warmup 1 --export-csv "$csv" "$@" \
    -n qpdf "qpdf --object-streams=disable '$large_pdf' '$bench_dir/out2.pdf'" \
    -n match "'$quillon' --mode match --text invoice --link https://example.com/invoice '$large_pdf' '$out'" \
    -n autolink "'$quillon' --mode autolink '$large_pdf' '$out'" \
    -n textfile "'$quillon' --mode textfile --text-file '$list' --link 'https://example.com/[FILEMATCH]' '$large_pdf' '$out'" \
    -n "textfile (one found)" "'$quillon' --mode textfile --text-file '$near' --link 'https://example.com/[FILEMATCH]' '$large_pdf' '$out'"
echo
echo "match (one word) / qpdf --object-streams=disable"
print_ratio "$csv" 2 1
echo
echo "autolink / qpdf --object-streams=disable"
print_ratio "$csv" 3 1
echo
echo "textfile (1,000 lines, one found) / match (one word)"
print_ratio "$csv" 5 2
echo
echo "textfile (the file's first 1,000 words) / match (one word)"
print_ratio "$csv" 4 2
"$quillon" --mode textfile --text-file "$list" --link 'https://example.com/[FILEMATCH]' "$large_pdf" "$out"
echo "links written by that run: $(grep -a -c '/Subtype/Link' "$out"), output $(stat -c %s "$out") bytes"

# A timing of a broken output means nothing: say so when qpdf finds fault with one.
"$quillon" --mode match --text invoice --link https://example.com/invoice "$large_pdf" "$out"
qpdf --check "$out" >/dev/null 2>&1 || echo "warning: qpdf --check finds fault with the match output" >&2
"$quillon" --mode autolink "$large_pdf" "$out"
qpdf --check "$out" >/dev/null 2>&1 || echo "warning: qpdf --check finds fault with the autolink output" >&2
