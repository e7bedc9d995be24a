#!/usr/bin/env bash
# Runs a command in a private desktop session: a D-Bus session bus of its own
# (dbus-run-session), on which Evolution Data Server's source registry and
# factories start when first asked, with every XDG folder (and HOME) in a
# temporary folder that goes afterwards. The user's own calendars and
# contacts are never touched. QLM_DESKTOP_SESSION names the folder.
set -uo pipefail
root=$(mktemp -d "${TMPDIR:-/tmp}/qlm-desktop.XXXXXX")
mkdir -p "$root/home" "$root/data" "$root/config" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime" QLM_DESKTOP_SESSION="$root"
# The store's settings stay in memory: no dconf service to start.
export GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS
# QLM_DESKTOP_BARE: a session bus that knows no service at all (no service files), the
# bus of a desktop without the store. QLM_DESKTOP_SILENT: a bus whose one service is a source
# registry that never answers ("owner": it takes the registry's name and swallows every call;
# "absent": it never takes the name, so that its start never ends).
if [ -n "${QLM_DESKTOP_BARE:-}${QLM_DESKTOP_SILENT:-}" ]; then
  services=
  if [ -n "${QLM_DESKTOP_SILENT:-}" ]; then
    mkdir -p "$root/services"
    stub="$(cd "$(dirname "$0")/.." && pwd)/tests/platform/stub/silent_registry.py"
    printf '[D-BUS Service]\nName=org.gnome.evolution.dataserver.Sources5\nExec=/usr/bin/python3 %s %s\n' \
      "$stub" "$QLM_DESKTOP_SILENT" > "$root/services/org.gnome.evolution.dataserver.Sources5.service"
    services="<servicedir>$root/services</servicedir>"
  fi
  cat > "$root/bare.conf" << EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$root/runtime</listen>
  <auth>EXTERNAL</auth>
  $services
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
EOF
  dbus-run-session --config-file="$root/bare.conf" -- "$@"
  status=$?
  rm -rf "$root" 2> /dev/null
  exit $status
fi
# The source registry started before the command (the program gives it 2 s to answer, a
# first start on a loaded machine may take longer); QLM_DESKTOP_KEEP: where the store's
# data is copied once the command has ended.
dbus-run-session -- sh -c '
  gdbus call --session --timeout 60 --dest org.gnome.evolution.dataserver.Sources5 \
    --object-path /org/gnome/evolution/dataserver/SourceManager --method org.freedesktop.DBus.Peer.Ping > /dev/null 2>&1
  "$@"
  status=$?
  [ -n "${QLM_DESKTOP_KEEP:-}" ] && cp -r "$XDG_DATA_HOME/evolution" "$QLM_DESKTOP_KEEP" 2> /dev/null
  exit $status' sh "$@"
status=$?
# The store's processes end with their bus; what they leave goes with the folder.
rm -rf "$root" 2> /dev/null || { sleep 1; rm -rf "$root" 2> /dev/null; }
exit $status
