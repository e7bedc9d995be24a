#!/usr/bin/env bash
# Configures a Release build in build/bench, builds the benchmarks and runs them.
# An argument names the folder the benchmark files go in (a temporary folder by default).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLM_TESTS=OFF >/dev/null
cmake --build build/bench --target bench_resource_file bench_list_screenful -j4
build/bench/bench_resource_file "$@"
build/bench/bench_list_screenful
