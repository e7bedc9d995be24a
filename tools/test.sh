#!/usr/bin/env bash
# Installs what is missing, builds everything with ASan and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# The SQL dialect checker the schema tests run.
(cd tools/sqlcheck && npm ci --no-audit --no-fund --silent)
build=build/test
# Line tables (-g1) are all the sanitizers' reports need, and compile a third faster than -g.
# The test sources themselves are compiled unoptimised (a third faster again); the code
# under test keeps -O1.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DQLM_SANITIZE=ON \
    -DQLM_TEST_CXX_FLAGS=-O0
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A test that hangs fails after ten minutes instead of holding the run. Three tests a core: the
# program's parts and the offscreen tests wait on their windows, timers and child processes
# for most of their time (a part uses a tenth to a fifth of a core), which one test a core
# leaves to no one; the GoogleTest processes, which compute, count two each (PROCESSORS), so
# that no more than one and a half of them share a core.
cd "$build" && ctest --output-on-failure --timeout 600 -j"$(( $(nproc) * 3 ))"
