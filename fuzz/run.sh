#!/usr/bin/env bash
# Builds the fuzz targets of the file readers, the text import and the script
# engine with clang (libFuzzer, AddressSanitizer, UBSan) and runs each for the
# given number of seconds (default 60): every target, or only those named after
# the seconds (fuzz/run.sh 120 import). QXZTK_JOBS sets the compile jobs
# (default 4). Runs start from the committed seeds (fuzz/corpus/<reader>,
# written by the calculator's writers; fuzz/seeds/<target> for the others) and,
# where there is one, the dictionary fuzz/<target>.dict. New inputs go to
# fuzz/corpus-<reader>/, crashes, leaks and slow inputs to fuzz/out/; both are
# ignored by git.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build/fuzz
readers=(program overlay module memory preferences TapeFile Basic import)
if [ $# -gt 1 ]; then
    readers=("${@:2}")
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQXZTK_FUZZ=ON -DQXZTK_SANITIZE=ON -DQXZTK_BUILD_TESTS=OFF -DQXZTK_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" -j"${QXZTK_JOBS:-4}" --target "${readers[@]/%/_fuzz}"

# AddressSanitizer's defaults alone (256 MiB of quarantined blocks, deep
# allocation stacks, memory kept from the system) outgrow the 64 MiB limit; a
# small quarantine still catches uses of recently freed memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=1:malloc_context_size=4:allocator_release_to_os_interval_ms=100:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

mkdir -p fuzz/out
status=0
for r in "${readers[@]}"; do
    mkdir -p "fuzz/corpus-$r"
    echo "== $r: ${seconds}s"
    seeds=()
    for d in "fuzz/corpus/$r" "fuzz/seeds/$r"; do [ -d "$d" ] && seeds+=("$d"); done
    dict=()
    [ -f "fuzz/$r.dict" ] && dict=(-dict="fuzz/$r.dict")
    if ! "$build/fuzz/${r}_fuzz" "fuzz/corpus-$r" "${seeds[@]}" "${dict[@]}" \
        -max_total_time="$seconds" -rss_limit_mb=64 -malloc_limit_mb=64 -timeout=10 \
        -artifact_prefix="fuzz/out/$r-" -print_final_stats=1 2>"fuzz/out/$r.log"; then
        echo "$r: FAILED (see fuzz/out/$r.log)"
        status=1
    fi
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' "fuzz/out/$r.log" || true
done
exit $status
