// The desktop session's message bus, used only where the session gives one:
// its address in DBUS_SESSION_BUS_ADDRESS, or the user's bus at
// $XDG_RUNTIME_DIR/bus. Without either, the D-Bus libraries (GLib's, and
// libdbus under Qt's menus, accessibility bridge and web engine) fall back to
// an autolaunch: on an X display with dbus-launch installed they start a bus
// of their own, which outlives the program and holds whatever it started.
#pragma once

// True when the session gives a bus; an address that only asks for an
// autolaunch, or the one CPKeepToGivenSessionBus leaves, gives none.
bool CPSessionBusGiven();

// Called at the program's start, before any library reaches for the bus:
// without a bus given, the address becomes one no library connects to or
// autolaunches from, for the program and the programs it starts.
void CPKeepToGivenSessionBus();
