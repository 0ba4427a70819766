# Helpers shared by the benchmark scripts (sourced, not run). They expect $root to be the
# repository's top folder.

bench_dir="$root/build/bench"
large_pdf="$bench_dir/large.pdf"
# QUILLON may name another build of the command-line program (e.g. build-asan/bin/quillon).
quillon="${QUILLON:-$root/build/bin/quillon}"

# need_tool <program> <Debian package>: installs the package when the program is missing.
need_tool() {
    command -v "$1" >/dev/null 2>&1 && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing $2 (for $1)"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "$2"
}

# Builds the project and makes the large input when it is not there yet (PAGES sets its page count).
prepare_large_pdf() {
    "$root/scripts/build.sh" "$root/build"
    mkdir -p "$bench_dir"
    if [ ! -f "$large_pdf" ]; then
        echo "Generating $large_pdf (${PAGES:-2000} pages)"
        "$root/build/bench/gen-large-pdf/gen-large-pdf" "$large_pdf" "${PAGES:-2000}"
    fi
    echo "Input: $large_pdf, $(stat -c %s "$large_pdf") bytes, $(qpdf --show-npages "$large_pdf") pages"
}

require_quillon() {
    if [ ! -x "$quillon" ]; then
        echo "error: $quillon was not built; the command-line program is needed for this benchmark" >&2
        exit 1
    fi
}

# print_ratio <hyperfine csv> <row a> <row b>: the time of command a over that of command b, of the
# means and of the medians (the median is the steadier of the two on a shared machine, where a few
# slow runs move the mean). Rows count from 1 in the order the commands were given; command names
# hold no comma.
print_ratio() {
    awk -F, -v a="$2" -v b="$3" '
        NR > 1 { name[NR - 1] = $1; mean[NR - 1] = $2; median[NR - 1] = $4 }
        END {
            printf "%s: %.4f s (median %.4f s)\n%s: %.4f s (median %.4f s)\n", name[a], mean[a], median[a], name[b], mean[b], median[b]
            printf "ratio: %.3f (of the medians: %.3f)\n", mean[a] / mean[b], median[a] / median[b]
        }' "$1"
}

# peak_memory <command...>: runs the command once under /usr/bin/time -v and prints its peak
# resident memory in kilobytes.
peak_memory() {
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
}

# corpus_copies <folder> <count> <find tests...>: copies the corpus files that match the find tests
# and that the engine stamps cleanly, taken in turn, into <folder> until there are <count> of them,
# named with their number in front; prints the copies' paths, one per line.
corpus_copies() {
    local folder=$1 count=$2
    shift 2
    local corpus=${QUILLON_CORPUS_DIR:-$root/../shared/corpus}
    [ -d "$corpus" ] || corpus=/work/shared/corpus
    local candidates=() f i src dst
    mkdir -p "$folder"
    while IFS= read -r f; do
        if "$quillon" --mode add --text x "$f" "$folder/probe.pdf" 2>/dev/null; then candidates+=("$f"); fi
    done < <(find "$corpus" -name '*.pdf' "$@" | sort)
    rm -f "$folder/probe.pdf"
    [ ${#candidates[@]} -gt 0 ] || { echo "error: no usable corpus files in $corpus" >&2; return 1; }
    for ((i = 0; i < count; i++)); do
        src=${candidates[$((i % ${#candidates[@]}))]}
        dst=$(printf '%s/%04d-%s' "$folder" "$i" "$(basename "$src")")
        cp "$src" "$dst"
        echo "$dst"
    done
}

# Builds the project and checks that the command-line program is there.
build_quillon() {
    "$root/scripts/build.sh" "$root/build"
    mkdir -p "$bench_dir"
    require_quillon
}
