#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# QXZTK_JOBS limits the parallel compile and test jobs (default: every core).
jobs="${QXZTK_JOBS:-$(nproc)}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DQXZTK_SANITIZE=ON -DQXZTK_BUILD_TESTS=ON \
    "${launcher[@]}" >/dev/null
cmake --build build/asan -j"$jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build/asan
ctest --output-on-failure -j"$jobs" "$@"
