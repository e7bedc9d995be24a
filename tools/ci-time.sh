#!/usr/bin/env bash
# Times a fresh clone's .ci/run as CI's smallest machine would run it: two cores and no
# compiler cache. Prints the build and the test minutes apart.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
rev="${1:-HEAD}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
git clone -q "$src" "$tmp/quillmont"
git -C "$tmp/quillmont" checkout -q "$rev"
cd "$tmp/quillmont"
log="$tmp/run.log"
set +e
CI=true CCACHE_DISABLE=1 taskset -c 0,1 bash .ci/run < /dev/null 2>&1 | python3 -u -c '
import sys, time
start = time.monotonic()
tests = None
for line in sys.stdin:
    if tests is None and line.startswith("Test project "):
        tests = time.monotonic()
    sys.stdout.write(line)
end = time.monotonic()
if tests is None:
    tests = end
print(f"ci-time: build {(tests - start) / 60:.1f} min, tests {(end - tests) / 60:.1f} min, "
      f"total {(end - start) / 60:.1f} min", file=sys.stderr)
' > "$log"
status=${PIPESTATUS[0]}
set -e
tail -n 5 "$log"
echo "ci-time: .ci/run exited with $status"
exit "$status"
