#!/usr/bin/env bash
# The packaging test's apt-get steps while another program holds the package manager's lock (as root):
# 1. a lock given back after 3 s: the step waits for it and succeeds;
# 2. a lock held past the wait (1 s here): the step stops with one fault naming the lock.
# Each step is an install of no package: it takes the lock and changes nothing.
set -u
[ "$(id -u)" -eq 0 ] && command -v apt-get > /dev/null || { echo "skipped: needs root and apt-get"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
faults=0
fault() { echo "FAULT: $1"; faults=$((faults + 1)); }
# hold SECONDS: takes the front lock as apt-get and dpkg do (fcntl), then gives it back after SECONDS. Another
# program (an update, another run's install) may hold it: waited for up to 20 s, and without it the cases cannot
# be staged, so the test is skipped rather than failed on what it did not arrange.
hold() {
  rm -f "$dir/held"
  python3 -c '
import fcntl, os, sys, time
fd = os.open("/var/lib/dpkg/lock-frontend", os.O_RDWR | os.O_CREAT, 0o640)
for _ in range(200):
    try:
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        break
    except OSError:
        time.sleep(0.1)
else:
    print("busy", flush=True)
    sys.exit(1)
print("held", flush=True)
time.sleep(float(sys.argv[1]))' "$1" > "$dir/held" &
  for _ in $(seq 250); do
    grep -q held "$dir/held" 2> /dev/null && return
    grep -q busy "$dir/held" 2> /dev/null && break
    sleep 0.1
  done
  wait
  echo "skipped: another program holds the package manager's lock"
  exit 77
}

hold 3
start=$SECONDS
(. "$(dirname "$0")/apt_step.sh"; apt_step "$dir/wait.log" install install) \
  > "$dir/wait.out" || fault "the step that waits ended with status $? ($(cat "$dir/wait.out"))"
[ -s "$dir/wait.out" ] && fault "the step that waits says: $(cat "$dir/wait.out")"
[ $((SECONDS - start)) -ge 2 ] || fault "the step did not wait for the lock ($((SECONDS - start)) s)"
wait

hold 4
(export QLM_APT_LOCK_TIMEOUT=1; . "$(dirname "$0")/apt_step.sh"
 apt_step "$dir/late.log" install install
 echo "FAULT: a step after the missing lock") > "$dir/late.out"
status=$?
wait
[ $status -eq 1 ] || fault "a lock never given ends the test with status $status, not 1"
[ "$(grep -c FAULT "$dir/late.out")" -eq 1 ] && grep -q "lock was not given within 1 s" "$dir/late.out" ||
  fault "a lock never given is not one fault: $(cat "$dir/late.out")"
echo "faults: $faults"
[ $faults -eq 0 ]
