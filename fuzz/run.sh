#!/usr/bin/env bash
# Builds every libFuzzer target with clang (AddressSanitizer + UBSan) in
# build/fuzz and runs each for SECONDS seconds (default 60), starting from the
# seeds in fuzz/corpus/<target> and the dictionary fuzz/<name>.dict if present.
# Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQXZTK_FUZZ=ON -DQXZTK_SANITIZE=ON -DQXZTK_BUILD_TESTS=OFF -DQXZTK_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j4

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for target in build/fuzz/fuzz/*_fuzz; do
    name="$(basename "$target")"
    corpus="build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
    dict="fuzz/${name%_fuzz}.dict"
    [ -f "$dict" ] && args+=(-dict="$dict")
    seeds=()
    [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
    echo "== $name ($seconds s)"
    if ! "$target" "${args[@]}" "$corpus" "${seeds[@]}"; then
        echo "!! $name failed" >&2
        status=1
    fi
done
exit $status
