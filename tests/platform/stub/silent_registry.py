#!/usr/bin/python3
"""A calendar store's source registry that never answers, started by the session bus.

Usage: silent_registry.py MODE
MODE: "owner" takes the registry's name on the session bus and swallows every call made to it;
      "absent" never takes the name, so that the bus's start of it never ends.
Either ends with its bus.
"""
import sys

from gi.repository import Gio, GLib

mode = sys.argv[1]
loop = GLib.MainLoop()
try:
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
except GLib.Error:
    # Its bus ended before it was started.
    sys.exit(0)
bus.set_exit_on_close(False)
bus.connect("closed", lambda *_: loop.quit())
if mode == "owner":
    # Dropped before the connection would answer them, even with an error.
    def swallow(connection, message, incoming):
        calls = incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL
        return None if calls else message

    bus.add_filter(swallow)
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                  GLib.Variant("(su)", ("org.gnome.evolution.dataserver.Sources5", 4)), None,
                  Gio.DBusCallFlags.NONE, -1, None)
loop.run()
