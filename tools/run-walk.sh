#!/usr/bin/env bash
# Runs the parts of a walk that the test command leaves out, registered only in the test build configured
# with its option (tools/reader-walk.sh, tools/command-walk.sh), under the sanitizers, printing the lines
# of its report and its faults.
# Usage: bash tools/run-walk.sh <option> <parts file> <step> <report lines' beginning> [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
option=$1 parts_file=$2 step=$3 report=$4
shift 4
build=build/test
[ -f "$build/resources.json" ] || { echo "no test build: bash tools/test.sh" >&2; exit 2; }
cmake -S . -B "$build" -D"$option"=ON > /dev/null
# The test command's runs stay without the walk.
trap 'cmake -S . -B "$build" -D"$option"=OFF > /dev/null' EXIT
cmake --build "$build" --target test_program
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A step with or without its argument; <step> may name several, "a\|b".
parts=$(sed -n "s/^\([0-9][0-9]*\) \($step\)\( .*\)\{0,1\}\$/\1/p" "$parts_file" | paste -sd '|')
(cd "$build" && ctest --output-on-failure --verbose --resource-spec-file resources.json -j"$(nproc)" \
    -R "^quillmont_program_($parts)\$" "$@") | grep -E "^[0-9]+: ($report|FAULT)|tests passed|Failed|Timeout"
