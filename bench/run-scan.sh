#!/usr/bin/env bash
# Text scanner benchmark: scanning every page of the large input for its characters (bench/scan-pages,
# the scanner alone, as a job runs it before matching) against `pdftotext` extracting the text of the
# same file; also the scanner with one page's records held at a time. Prints hyperfine's report, the
# ratios of the mean times (the goal: below 0.1), and the record count with the memory per record.
# Extra arguments go to hyperfine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"

need_tool hyperfine hyperfine
need_tool pdftotext poppler-utils
prepare_large_pdf
scan="${SCAN_PAGES:-$root/build/bench/scan-pages/scan-pages}"
if [ ! -x "$scan" ]; then
    echo "error: $scan was not built" >&2
    exit 1
fi

csv="$bench_dir/scan.csv"
hyperfine -N --warmup 1 --export-csv "$csv" "$@" \
    -n scan-pages "'$scan' '$large_pdf'" \
    -n pdftotext "pdftotext -q '$large_pdf' '$bench_dir/large.txt'" \
    -n scan-pages-page-at-a-time "'$scan' --page-at-a-time '$large_pdf'"
echo
echo "scan-pages / pdftotext"
print_ratio "$csv" 1 2
echo
echo "scan-pages --page-at-a-time (records not kept) / pdftotext"
print_ratio "$csv" 3 2
echo
"$scan" "$large_pdf"
