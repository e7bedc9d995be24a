#!/usr/bin/env bash
# Times a fresh clone's .ci/run as CI's smallest machine would run it: two cores and no
# compiler cache. Prints the build and the test minutes apart, the processor minutes, and
# the slowest tests; the whole log is kept in build/ci-time.log, ninja's log of the build's
# steps in build/ci-time.ninja_log and ctest's times in build/ci-time.ctest-costs.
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
# The children's processor time (user and system) is printed last, by `times`, which must run
# in the shell itself: a subshell's children start from zero.
# The compiler's and the tests' temporary files in a folder of the run's own, where another
# program's cleaning of /tmp cannot reach them.
mkdir "$tmp/tmp"
CI=true CCACHE_DISABLE=1 TMPDIR="$tmp/tmp" TIMES="$tmp/times" taskset -c 0,1 bash -c \
    'bash .ci/run; s=$?; times > "$TIMES"; echo "ci-time-cpu: $(tail -n 1 "$TIMES")"; exit $s' \
    < /dev/null 2>&1 | python3 -u -c '
import re, sys, time
start = time.monotonic()
tests = None
cpu = None
for line in sys.stdin:
    if tests is None and line.startswith("Test project "):
        tests = time.monotonic()
    m = re.match(r"ci-time-cpu: (\d+)m([\d.]+)s (\d+)m([\d.]+)s", line)
    if m:
        cpu = (int(m[1]) * 60 + float(m[2]) + int(m[3]) * 60 + float(m[4])) / 60
        continue
    sys.stdout.write(line)
end = time.monotonic()
if tests is None:
    tests = end
print(f"ci-time: build {(tests - start) / 60:.1f} min, tests {(end - tests) / 60:.1f} min, "
      f"total {(end - start) / 60:.1f} min")
if cpu is not None:
    print(f"ci-time: processor time {cpu:.1f} min (user and system, build and tests)")
' > "$log"
status=${PIPESTATUS[0]}
set -e
mkdir -p "$src/build"
cp "$log" "$src/build/ci-time.log"
# The build's steps with their times (ninja's log: which files cost most) and ctest's
# measured times of the tests, for finding what to make faster.
cp "$tmp/quillmont/build/test/.ninja_log" "$src/build/ci-time.ninja_log" 2>/dev/null || true
cp "$tmp/quillmont/build/test/Testing/Temporary/CTestCostData.txt" "$src/build/ci-time.ctest-costs" \
    2>/dev/null || true
echo "ci-time: slowest tests:"
grep -E "Test +#[0-9]+: .* sec$" "$log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' \
    | sort -rn | head -n 10 | sed 's/^/  /' || true
grep -v "^ci-time:" "$log" | tail -n 5
grep "^ci-time:" "$log"
echo "ci-time: .ci/run exited with $status"
exit "$status"
