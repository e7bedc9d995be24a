#!/usr/bin/env bash
# Installs what is missing, builds everything with ASan and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# The SQL dialect checker the schema tests run.
(cd tools/sqlcheck && npm ci --no-audit --no-fund --silent)
build=build/test
# Line tables (-g1) are all the sanitizers' reports need, and compile a third faster than -g.
# The test sources themselves are compiled unoptimised (a third faster again), and so are the
# window layers, which mostly wait on their windows (they compile in half the time). The code
# under test is optimised as GCC optimises for debugging (-Og): its libraries compile in two
# thirds of -O1's time, and the tests take a tenth more.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1" -DQLM_SANITIZE=ON \
    -DQLM_TEST_CXX_FLAGS=-O0 -DQLM_WINDOW_CXX_FLAGS=-O0
cmake --build "$build"
# The sanitizers' runtime of GCC 12 takes a block of dynamic thread-local storage whose address falls 16
# bytes past a page for one with the header glibc dropped in 2.25, and the leak check's tracer then reads
# the two words before it as that block's bounds and crashes at exit, where the allocations happen to
# fall so. Without that interception the blocks are ordinary allocations, still reached through the
# threads' own storage, and the leak check sees them as before.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A test that hangs fails after ten minutes instead of holding the run. Three tests a core, of
# two kinds (the tests' RESOURCE_GROUPS): the GoogleTest processes compute, one a core
# ("cpus"); the program's parts and the tests in real windows wait on their windows, timers
# and child processes for most of their time (a part uses a tenth to a fifth of a core), two a
# core beside them ("displays"), so that each kind fills the time the other leaves.
cores=$(nproc)
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpus": [{"id": "0", "slots": %d}], "displays": [{"id": "0", "slots": %d}]}]}\n' \
    "$cores" "$(( cores * 2 ))" > "$build/resources.json"
cd "$build" && ctest --output-on-failure --timeout 600 -j"$(( cores * 3 ))" --resource-spec-file resources.json
