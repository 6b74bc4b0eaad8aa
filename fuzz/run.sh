#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) and
# runs each for the given number of seconds (default 60), QXZTK_FUZZ_JOBS of
# them at a time (default 1; the build takes QXZTK_JOBS jobs, default 4):
# every target, or only those named after the seconds (fuzz/run.sh 120 import).
# Targets: the file readers, the tape reader, the script engine, the text
# import, and "loaded", which puts what loading feeds to work. Each starts from
# the committed seeds (fuzz/corpus/<reader>, written by the calculator's
# writers; fuzz/seeds/<target> for the others) and, where there is one, the
# dictionary fuzz/<target>.dict. New inputs go to fuzz/corpus-<target>/,
# crashes, leaks and slow inputs to fuzz/out/; both are ignored by git.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${QXZTK_FUZZ_JOBS:-1}"
build=build/fuzz
targets=(program overlay module memory preferences TapeFile Basic import loaded)
if [ $# -gt 1 ]; then
    targets=("${@:2}")
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQXZTK_FUZZ=ON -DQXZTK_SANITIZE=ON -DQXZTK_BUILD_TESTS=OFF -DQXZTK_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" "${launcher[@]}" >/dev/null
cmake --build "$build" -j"${QXZTK_JOBS:-4}" --target "${targets[@]/%/_fuzz}"

# AddressSanitizer's defaults alone (256 MiB of quarantined blocks, deep
# allocation stacks, memory kept from the system) outgrow the readers' limits;
# a small quarantine still catches uses of recently freed memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=1:malloc_context_size=4:allocator_release_to_os_interval_ms=100:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# What each target needs beyond the common limits. The script engine runs with
# its real step budget: a script that does work the budget does not see runs
# past the timeout (a run that spends the whole budget takes a few seconds
# here), and the texts and arrays the budget allows may take some memory; its
# inputs may take 16 KiB from the start. "loaded" carries the widget libraries
# as well. A reader may allocate 64 MiB at once; the whole process may grow to
# 96 MiB, as libFuzzer's own corpus and tables grow over a run of minutes
# (the import passed 64 MiB after five, its own use steady).
options() {
    case "$1" in
        Basic) echo "-max_len=16384 -len_control=0 -rss_limit_mb=512 -malloc_limit_mb=512" ;;
        loaded) echo "-max_len=16384 -rss_limit_mb=256 -malloc_limit_mb=256" ;;
        *) echo "-rss_limit_mb=96 -malloc_limit_mb=64" ;;
    esac
}

run() {
    local t="$1"
    mkdir -p "fuzz/corpus-$t"
    local seeds=()
    for d in "fuzz/corpus/$t" "fuzz/seeds/$t"; do [ -d "$d" ] && seeds+=("$d"); done
    local dict=()
    [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
    local status=0
    # shellcheck disable=SC2046
    "$build/fuzz/${t}_fuzz" "fuzz/corpus-$t" "${seeds[@]}" "${dict[@]}" $(options "$t") \
        -max_total_time="$seconds" -timeout=10 -artifact_prefix="fuzz/out/$t-" \
        -print_final_stats=1 2>"fuzz/out/$t.log" || status=1
    # One block per target, printed at once, so parallel runs do not mix.
    local summary
    summary="$(
        echo "== $t: ${seconds}s"
        [ "$status" -eq 0 ] || echo "$t: FAILED (see fuzz/out/$t.log)"
        grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' \
            "fuzz/out/$t.log" || true
        grep -E '^#[0-9]+.*DONE' "fuzz/out/$t.log" | tail -1 || true
    )"
    printf '%s\n' "$summary"
    return $status
}

mkdir -p fuzz/out
status=0
running=0
for t in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
    run "$t" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
exit $status
