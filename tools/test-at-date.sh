#!/usr/bin/env bash
# Runs the tests of the test build (bash tools/test.sh makes it) as if the clock read another day, so that
# a test that follows the calendar shows whether it holds on any day: each process starts at that moment
# and its time passes from there. Dates ahead of today only: before it, the files a test writes would look
# written in the future.
# Usage: bash tools/test-at-date.sh "2028-02-29 10:00:00" [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 'YYYY-MM-DD HH:MM:SS' [ctest arguments]" >&2; exit 2; }
when=$1
shift
command -v faketime > /dev/null || { echo "faketime is missing: bash tools/install-deps.sh" >&2; exit 2; }
build=build/test
[ -f "$build/resources.json" ] || { echo "no test build: bash tools/test.sh" >&2; exit 2; }
# As tools/test.sh runs them; the clock's library is loaded before the sanitizers' runtime, which then must
# not insist on coming first.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cores=$(nproc)
cd "$build" && exec faketime "$when" ctest --output-on-failure --timeout 600 -j"$(( cores * 3 ))" \
    --resource-spec-file resources.json "$@"
