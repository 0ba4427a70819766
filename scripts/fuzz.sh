#!/usr/bin/env bash
# Runs every libFuzzer target of fuzz/ for DURATION seconds each (default 60), one after the other,
# in a clang build with AddressSanitizer and UndefinedBehaviorSanitizer (build-fuzz/). The seeds are
# the small PDFs of the corpus and every target's kept findings. A finding (crash, sanitizer report,
# leak, timeout, out of memory) fails the run; its input is copied into fuzz/regressions/<target>/,
# where the test builds replay it. Extra arguments name the targets to run (default: all).
# Environment: QUILLON_FUZZ_BUILD (build folder), QUILLON_FUZZ_WORK (generated inputs, kept between
# runs), QUILLON_CORPUS_DIR (the seed PDFs), QUILLON_FUZZ_TIMEOUT (seconds one input may take, default
# 60: the sanitizers slow some inputs to seconds, and a shared machine slows them further).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
duration=${1:-60}
shift || true
build=${QUILLON_FUZZ_BUILD:-$root/build-fuzz}
work=${QUILLON_FUZZ_WORK:-$build/fuzz-work}
corpus=${QUILLON_CORPUS_DIR:-}
if [[ -z $corpus ]]; then
    for candidate in "$root/../shared/corpus" /work/shared/corpus; do
        if [[ -f $candidate/MANIFEST.tsv ]]; then corpus=$candidate; break; fi
    done
fi

# Runs started side by side (two targets at a time) build one after the other, not over each other.
mkdir -p "$build"
exec 9>"$build/.fuzz-build.lock"
flock 9
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_WERROR=ON \
    -DQUILLON_FUZZ=ON -DQUILLON_SANITIZE=ON >/dev/null
cmake --build "$build" --target fuzzers -j "$(nproc)" >/dev/null
flock -u 9

# Seeds: the corpus's small files (big seeds slow every execution down).
seeds=$work/seeds
mkdir -p "$seeds"
if [[ -n $corpus && -d $corpus ]]; then
    find "$corpus" -maxdepth 1 -name '*.pdf' -size -120k -exec cp -n {} "$seeds/" \;
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
    for program in "$build"/fuzz/fuzz_*; do
        [[ -x $program && -f $program ]] && targets+=("$(basename "$program")")
    done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
summary=$work/summary.tsv
printf 'target\tseconds\texecutions\tfindings\n' >"$summary"
failed=0
for target in "${targets[@]}"; do
    program=$build/fuzz/$target
    generated=$work/generated/$target
    findings=$work/findings/$target
    regressions=$root/fuzz/regressions/$target
    rm -rf "$findings"
    mkdir -p "$generated" "$findings"
    case $target in
        fuzz_parser) max_len=4096 ;;
        fuzz_content_scanner) max_len=16384 ;;
        *) max_len=150000 ;;
    esac
    dirs=("$generated" "$seeds")
    [[ -d $regressions ]] && dirs+=("$regressions")
    log=$work/$target.log
    echo "== $target: ${duration} s"
    status=0
    "$program" -max_total_time="$duration" -timeout="${QUILLON_FUZZ_TIMEOUT:-60}" -rss_limit_mb=2048 -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix="$findings/" "${dirs[@]}" >"$log" 2>&1 || status=$?
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    # slow-unit-* files only report slow inputs; crash-, leak-, timeout- and oom- files are findings.
    found=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
    printf '%s\t%s\t%s\t%s\n' "$target" "$duration" "${executions:-?}" "$found" >>"$summary"
    echo "   executions: ${executions:-?}, findings: $found"
    if ((status != 0 || found != 0)); then
        failed=1
        mkdir -p "$regressions"
        find "$findings" -type f ! -name 'slow-unit-*' -exec cp {} "$regressions/" \;
        echo "   FINDING: kept in fuzz/regressions/$target/ (log: $log)"
        grep -m 5 -E 'ERROR|SUMMARY|runtime error' "$log" || true
    fi
done
column -t "$summary" 2>/dev/null || cat "$summary"
if ((failed)); then
    echo "Fuzzing found faults: fix them, then commit their inputs under fuzz/regressions/."
    exit 1
fi
echo "No findings."
