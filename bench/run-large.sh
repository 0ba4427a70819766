#!/usr/bin/env bash
# Large input: a generated PDF of about 1 GB (2,000 pages of text, each with an unfiltered image of
# 500 kB) copied and stamped by `quillon`, with the peak memory of each job against the limit of the
# input's size plus 64 MB. The input is mapped, not read into memory, so the job's own memory stays
# small whatever the input's size. Prints the timings, the peak memory and qpdf's check of the
# outputs. Settings: LARGE_PAGES (default 2000) and IMAGE_KB (default 500).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"

[ -x /usr/bin/time ] || need_tool /usr/bin/time time
"$root/scripts/build.sh" "$root/build"
require_quillon
mkdir -p "$bench_dir"
pages=${LARGE_PAGES:-2000}
image_kb=${IMAGE_KB:-500}
huge="$bench_dir/huge-$pages-$image_kb.pdf"
if [ ! -f "$huge" ]; then
    echo "Generating $huge ($pages pages, an image of $image_kb kB on each)"
    "$root/build/bench/gen-large-pdf/gen-large-pdf" "$huge" "$pages" "$image_kb"
fi
size_kb=$(( $(stat -c %s "$huge") / 1024 ))
limit_kb=$(( size_kb + 64 * 1024 ))
echo "Input: $huge, $size_kb kB; limit for the peak memory: $limit_kb kB"
echo "Program's own baseline (quillon --help): $(peak_memory "$quillon" --help) kB"

status=0
for mode in copy add; do
    out="$bench_dir/huge-$mode.pdf"
    start=$(date +%s.%N)
    peak=$(peak_memory "$quillon" --mode "$mode" --text "Quillon stamp" --link "https://example.com/q" "$huge" "$out")
    end=$(date +%s.%N)
    printf '%-5s %6.2f s  peak %8s kB  ' "$mode" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$peak"
    if [ "$peak" -le "$limit_kb" ]; then echo "(within the limit)"; else echo "(OVER the limit)"; status=1; fi
    if ! qpdf --check "$out" >/dev/null 2>&1; then
        echo "warning: qpdf --check finds fault with $out" >&2
        status=1
    fi
    rm -f "$out"
done
exit $status
