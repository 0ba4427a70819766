#!/usr/bin/env bash
# Copy benchmark: rewriting the large input with `quillon --mode copy` (every object copied, object
# streams written out as plain objects), against `qpdf --object-streams=disable` doing the same and
# against a plain `cp`. Prints hyperfine's report, the ratios of the mean times (above 1: quillon
# is slower) and the peak memory of each program. Extra arguments go to hyperfine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"

need_tool hyperfine hyperfine
[ -x /usr/bin/time ] || need_tool /usr/bin/time time
prepare_large_pdf
require_quillon

out="$bench_dir/out.pdf"
out_qpdf="$bench_dir/out2.pdf"
out_cp="$bench_dir/out-cp.pdf"
csv="$bench_dir/copy.csv"
hyperfine -N --warmup 1 --export-csv "$csv" "$@" \
    -n quillon "'$quillon' --mode copy '$large_pdf' '$out'" \
    -n qpdf "qpdf --object-streams=disable '$large_pdf' '$out_qpdf'" \
    -n cp "cp '$large_pdf' '$out_cp'"
echo
echo "quillon --mode copy / qpdf --object-streams=disable"
print_ratio "$csv" 1 2
echo
echo "quillon --mode copy / cp"
print_ratio "$csv" 1 3

echo
echo "Peak memory (maximum resident set size, kB):"
echo "  quillon: $(peak_memory "$quillon" --mode copy "$large_pdf" "$out")"
echo "  qpdf:    $(peak_memory qpdf --object-streams=disable "$large_pdf" "$out_qpdf")"
echo "  cp:      $(peak_memory cp "$large_pdf" "$out_cp")"

# A timing of a broken copy means nothing: say so when qpdf finds fault with the output.
if ! qpdf --check "$out" >/dev/null 2>&1; then
    echo "warning: qpdf --check finds fault with $out; the timing above is of a broken copy" >&2
fi
