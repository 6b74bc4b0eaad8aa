#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQXZTK_BUILD_TESTS=OFF >/dev/null
# QXZTK_JOBS limits the parallel compile jobs (default: every core).
cmake --build build/release --target qxztk -j"${QXZTK_JOBS:-$(nproc)}"
exec ./build/release/src/qxztk "$@"
