#!/bin/sh
# xserver.sh [-s "server options"] command...: the command on an X server of its own (Xvfb), as
# "xvfb-run -a" runs it. The server chooses its display itself and says it once it is ready
# (-displayfd), so servers started at once never take one number: one start is enough. Its
# status is the command's, or 1 when the server does not start.
set -u
options="-screen 0 1024x768x24"
if [ "${1:-}" = "-s" ]; then
  options=$2
  shift 2
fi
said=$(mktemp) || exit 1
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -f "$said" "$said.err"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
# shellcheck disable=SC2086 # the options are words for the server
Xvfb -displayfd 3 -nolisten tcp $options 3> "$said" 2> "$said.err" &
server=$!
# The display's number and its line's end come together, once the server listens.
for _ in $(seq 1 300); do
  [ "$(wc -l < "$said")" -ge 1 ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
display=$(head -n 1 "$said")
if [ -z "$display" ]; then
  echo "xserver.sh: the X server did not start ($(tail -n 3 "$said.err" | tr '\n' ' '))" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
server=
exit "$status"
