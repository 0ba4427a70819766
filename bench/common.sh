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

# print_ratio <hyperfine csv> <row a> <row b>: the mean time of command a over that of command b
# (rows count from 1 in the order the commands were given).
print_ratio() {
    awk -F, -v a="$2" -v b="$3" '
        NR > 1 { name[NR - 1] = $1; mean[NR - 1] = $2 }
        END {
            printf "%s: %.4f s\n%s: %.4f s\nratio: %.3f\n", name[a], mean[a], name[b], mean[b], mean[a] / mean[b]
        }' "$1"
}

# peak_memory <command...>: runs the command once under /usr/bin/time -v and prints its peak
# resident memory in kilobytes.
peak_memory() {
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
}
