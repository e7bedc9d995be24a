#!/usr/bin/env bash
# Runs the tests of the test build (bash tools/test.sh makes it) as if the clock read another moment, so that
# a test that follows the calendar shows whether it holds on any day: every process's clock is shifted by the
# same offset and its time passes as before. Dates ahead of today only: before it, the files a test writes
# would look written in the future.
# Usage: bash tools/test-at-date.sh "2028-02-29 10:00:00" [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 'YYYY-MM-DD HH:MM:SS' [ctest arguments]" >&2; exit 2; }
when=$1
shift
library=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -f "$library" ] || { echo "libfaketime is missing: bash tools/install-deps.sh" >&2; exit 2; }
build=build/test
[ -f "$build/resources.json" ] || { echo "no test build: bash tools/test.sh" >&2; exit 2; }
shift_seconds=$(( $(date -d "$when" +%s) - $(date +%s) ))
# libfaketime shares a semaphore and a page between a process and its children, and takes the semaphore at
# each reading of the clock: a test that kills a process in the middle of one (the kills at every write do)
# would leave it taken and every other process waiting for ever. The run gets its own pair, the semaphore
# counted so high that no number of killed holders can use it up; the page serves only the clock modes that
# count calls, which an offset does not use.
shared="qlm_faketime_$$"
python3 - "$shared" <<'EOF2'
import ctypes, os, sys
name = sys.argv[1]
libc = ctypes.CDLL("libc.so.6", use_errno=True)
libc.sem_open.restype = ctypes.c_void_p
libc.sem_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_uint, ctypes.c_uint]
if not libc.sem_open(("/" + name + "_sem").encode(), os.O_CREAT | os.O_EXCL, 0o600, 1 << 30):
    sys.exit("test-at-date: no semaphore: " + os.strerror(ctypes.get_errno()))
fd = os.open("/dev/shm/" + name + "_shm", os.O_CREAT | os.O_EXCL | os.O_RDWR, 0o600)
os.ftruncate(fd, 4096)
os.close(fd)
EOF2
trap 'rm -f "/dev/shm/sem.${shared}_sem" "/dev/shm/${shared}_shm"' EXIT
# As tools/test.sh runs them; the clock's library is loaded before the sanitizers' runtime, which then must
# not insist on coming first.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LD_PRELOAD="$library" FAKETIME="+$shift_seconds" FAKETIME_SHARED="/${shared}_sem /${shared}_shm" FAKE_UTIME=1
cores=$(nproc)
cd "$build" && ctest --output-on-failure --timeout 600 -j"$(( cores * 3 ))" --resource-spec-file resources.json "$@"
