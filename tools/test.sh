#!/usr/bin/env bash
# Installs what is missing, builds everything with ASan and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# The SQL dialect checker the schema tests run.
(cd tools/sqlcheck && npm ci --no-audit --no-fund --silent)
build=build/test
# Line tables (-g1) are all the sanitizers' reports need, and compile a third faster than -g.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DQLM_SANITIZE=ON
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A test that hangs fails after ten minutes instead of holding the run.
cd "$build" && ctest --output-on-failure --timeout 600 -j"$(nproc)"
