#!/usr/bin/env bash
# Configures a Release build in build/bench, builds the benchmarks and runs them.
# An argument names the folder the benchmark files go in (a temporary folder by default).
# "totals" runs the totals benchmark instead, on 10 and 100 accounts of 10,000 operations;
# "copy" the copies of a 30,000-operation account and the cost of sub-operations (an optional folder after it).
# "imports" runs the readers' and imports' benchmark (in the folder given after it, if any).
# "dialogs" the dialog build benchmark alone; "lists" the list screenful and appends alone.
# "dataviewer" the record list of 5,000 third parties: sorted load, search, one addition.
# "tables" the table cache fill and screenful alone.
# "labels" the label completion's candidates over a 60,000-operation account.
# "selection" the selection masks and detail filters over a 60,000-operation account (a file holds no more).
# "register" an account's register over 50,000 operations (rebuild, one change, one quick search).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLM_TESTS=OFF >/dev/null
if [ "${1:-}" = "copy" ]; then
  cmake --build build/bench --target bench_copy -j4
  build/bench/bench_copy 30000 "${2:-}"
  exit 0
fi
if [ "${1:-}" = "lists" ]; then
  cmake --build build/bench --target bench_list_screenful -j4
  build/bench/bench_list_screenful
  exit 0
fi
if [ "${1:-}" = "tables" ]; then
  cmake --build build/bench --target bench_tables -j4
  build/bench/bench_tables
  exit 0
fi
if [ "${1:-}" = "selection" ]; then
  cmake --build build/bench --target bench_selection -j4
  build/bench/bench_selection 60000 "${@:2}"
  exit 0
fi
if [ "${1:-}" = "dataviewer" ]; then
  cmake --build build/bench --target bench_data_viewer -j4
  build/bench/bench_data_viewer
  exit 0
fi
if [ "${1:-}" = "register" ]; then
  cmake --build build/bench --target bench_register -j4
  build/bench/bench_register 50000 "${@:2}"
  exit 0
fi
if [ "${1:-}" = "labels" ]; then
  cmake --build build/bench --target bench_label_completion -j4
  build/bench/bench_label_completion 60000 "${@:2}"
  exit 0
fi
if [ "${1:-}" = "dialogs" ]; then
  cmake --build build/bench --target bench_dialog_build -j4
  build/bench/bench_dialog_build
  exit 0
fi
if [ "${1:-}" = "totals" ]; then
  cmake --build build/bench --target bench_totals -j4
  build/bench/bench_totals 10 10000
  build/bench/bench_totals 100 10000
  exit 0
fi
if [ "${1:-}" = "imports" ]; then
  cmake --build build/bench --target bench_imports -j4
  build/bench/bench_imports "${@:2}"
  exit 0
fi
cmake --build build/bench --target bench_resource_file bench_list_screenful bench_dialog_build bench_menu_switch -j4
build/bench/bench_resource_file "$@"
build/bench/bench_list_screenful
build/bench/bench_dialog_build
build/bench/bench_menu_switch
