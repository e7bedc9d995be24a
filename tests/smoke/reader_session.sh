#!/bin/sh
# reader_session.sh <report> command...: the command in a session bus of its own (dbus-run-session) whose
# accessibility bus (at-spi2-core's bus launcher, started when first asked) is turned on as a screen reader
# turns it on, with screen_reader.py walking the tree of the program "Quillmont" without pause until the
# command has ended, and writing what the bus says gains the focus to the file QLM_READER_FOCUS names. The
# reader's totals and the nodes that claim a child they do not give go to the report;
# the command's status is the status, or 1 when the reader did not end. With the report "-", no reader walks:
# the bus is on as a desktop with a screen reader has it, the toolkit telling it every change.
set -u
report=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
export QLM_READER_WALKS="$state/walks" QLM_READER_FOCUS="$state/focus"
# A bus that starts the accessibility bus alone: the program meets no other service of the desktop.
mkdir -p "$state/services"
cp /usr/share/dbus-1/services/org.a11y.Bus.service "$state/services/"
cat > "$state/session.conf" << CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$state</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$state/services</servicedir>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
# shellcheck disable=SC2016 # expanded by the session's shell
dbus-run-session --config-file="$state/session.conf" -- sh -c '
  state=$1 report=$2 reader=$3
  shift 3
  # As Orca does: the bus launcher starts, the toolkits see the accessibility turned on.
  gdbus call --session --timeout 60 --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" > /dev/null ||
    echo "reader_session.sh: the accessibility bus does not start" >&2
  [ "$report" = - ] && { unset QLM_READER_FOCUS; "$@"; exit $?; }
  # The reader asks the session bus for the accessibility bus, not an X display.
  env -u DISPLAY /usr/bin/python3 "$reader" Quillmont "$state/stop" "$QLM_READER_WALKS" "$report" "$QLM_READER_FOCUS" \
    2> "$state/reader.err" &
  walker=$!
  "$@"
  status=$?
  touch "$state/stop"
  # A walk under way ends within its replies deadlines.
  for _ in $(seq 1 600); do kill -0 $walker 2> /dev/null || break; sleep 0.1; done
  if kill -0 $walker 2> /dev/null; then
    kill $walker
    echo "reader_session.sh: the reader did not end" >&2
    status=1
  fi
  wait $walker 2> /dev/null
  [ -s "$state/reader.err" ] && { echo "reader_session.sh: the reader says:" >&2; tail -n 5 "$state/reader.err" >&2; }
  exit $status' sh "$state" "$report" "$here/screen_reader.py" "$@"
