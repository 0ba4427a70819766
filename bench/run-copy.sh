#!/usr/bin/env bash
# Rewrite benchmark: `quillon --mode copy` (every object copied, object streams written out as plain
# objects), `--mode add` (a linked stamp on every page) and `--mode remove` against
# `qpdf --object-streams=disable` doing the copy and against a plain `cp`, on the large input and on
# deb-r-refman.pdf from the corpus, one hyperfine run per input. Prints hyperfine's report, the
# ratios of the mean times (copy / qpdf, goal at most 0.15; add and remove / copy, goal at most
# 1.15) and the peak memory of every mode above the program's own baseline (`quillon --help`; also,
# in brackets, above the same job on the one-page sample, which loads the engine's code and buffers)
# against twice the input's size. Extra arguments go to hyperfine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/common.sh"

need_tool hyperfine hyperfine
[ -x /usr/bin/time ] || need_tool /usr/bin/time time
prepare_large_pdf
require_quillon

corpus=${QUILLON_CORPUS_DIR:-$root/../shared/corpus}
[ -d "$corpus" ] || corpus=/work/shared/corpus
inputs=("$large_pdf")
[ -f "$corpus/deb-r-refman.pdf" ] && inputs+=("$corpus/deb-r-refman.pdf")
stamp=(--text "Quillon stamp" --link https://example.com/q)
out="$bench_dir/out.pdf"
baseline=$(peak_memory "$quillon" --help)
sample="$root/samples/sample.pdf"
status=0
for input in "${inputs[@]}"; do
    name=$(basename "$input" .pdf)
    csv="$bench_dir/copy-$name.csv"
    echo "== $input ($(stat -c %s "$input") bytes)"
    hyperfine -N --warmup 1 --export-csv "$csv" "$@" \
        -n copy "'$quillon' --mode copy '$input' '$out'" \
        -n qpdf "qpdf --object-streams=disable '$input' '$bench_dir/out2.pdf'" \
        -n cp "cp '$input' '$bench_dir/out-cp.pdf'" \
        -n add "'$quillon' --mode add ${stamp[*]@Q} '$input' '$out'" \
        -n remove "'$quillon' --mode remove '$input' '$out'"
    for pair in "copy / qpdf --object-streams=disable:1:2" "copy / cp:1:3" "add / copy:4:1" "remove / copy:5:1"; do
        IFS=: read -r title a b <<<"$pair"
        echo
        echo "$title"
        print_ratio "$csv" "$a" "$b"
    done

    echo
    limit=$(($(stat -c %s "$input") * 2 / 1024))
    echo "Peak memory above the baseline of $baseline kB (limit: twice the input, $limit kB);"
    echo "in brackets: above the same mode's job on the one-page sample (the engine's code and buffers):"
    for mode in copy add remove; do
        peak=$(peak_memory "$quillon" --mode "$mode" "${stamp[@]}" "$input" "$out")
        small=$(peak_memory "$quillon" --mode "$mode" "${stamp[@]}" "$sample" "$bench_dir/out-sample.pdf")
        echo "  $mode: $((peak - baseline)) kB ($((peak - small)) kB)"
        ((peak - baseline <= limit)) || status=1
        # A timing of a broken output means nothing: say so when qpdf finds fault with one.
        qpdf --check "$out" >/dev/null 2>&1 || echo "warning: qpdf --check finds fault with the $mode output" >&2
    done
    echo "  qpdf: $(peak_memory qpdf --object-streams=disable "$input" "$bench_dir/out2.pdf") kB in all"
    echo
done
exit $status
