# Sourced by the packaging tests: one apt-get step, run as `apt_step LOG WHAT ARGS...`.
# Another program (an update, another engineer's test) may hold the package manager: apt-get waits for its lock
# up to QLM_APT_LOCK_TIMEOUT seconds (two minutes by default), and a lock never given is the test's one fault,
# said once, instead of a cascade of the steps that follow on the missing package.
# Needs fault() of the sourcing script.
apt_lock_wait=${QLM_APT_LOCK_TIMEOUT:-120}
apt=(apt-get -y -qq -o Dpkg::Options::=--force-unsafe-io -o "DPkg::Lock::Timeout=$apt_lock_wait")
apt_step() {
  local log=$1 what=$2
  shift 2
  "${apt[@]}" "$@" > "$log" 2>&1 && return 0
  local locked="Could not get lock|Unable to acquire the dpkg"
  if grep -Eq "$locked" "$log"; then
    echo "FAULT: the package manager's lock was not given within $apt_lock_wait s ($(grep -Em 1 "$locked" "$log"))"
    exit 1
  fi
  fault "apt-get $what ($(tail -3 "$log"))"
}
