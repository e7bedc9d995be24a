#!/usr/bin/env bash
# Runs the screen reader's walk: an AT-SPI client reading the whole accessible tree without pause
# while the program opens every display of the example company and chooses every item of the menus
# of "Liste des comptes" and of a register (tests/smoke/program/reader-parts.txt), under the
# sanitizers, in the test build configured with QLM_READER_WALK. Each part prints its walks, nodes,
# table cells and null children.
# Usage: bash tools/reader-walk.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/test
[ -f "$build/resources.json" ] || { echo "no test build: bash tools/test.sh" >&2; exit 2; }
cmake -S . -B "$build" -DQLM_READER_WALK=ON > /dev/null
# The test command's runs stay without the walk.
trap 'cmake -S . -B "$build" -DQLM_READER_WALK=OFF > /dev/null' EXIT
cmake --build "$build" --target test_program
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
parts=$(sed -n 's/^\([0-9][0-9]*\) screenreader .*/\1/p' tests/smoke/program/reader-parts.txt | paste -sd '|')
(cd "$build" && ctest --output-on-failure --verbose --resource-spec-file resources.json -j"$(nproc)" \
    -R "^quillmont_program_($parts)\$" "$@") | grep -E "^[0-9]+: (reader:|FAULT)|tests passed|Failed|Timeout"
