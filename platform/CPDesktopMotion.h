// Whether the desktop asks programs to spare their animations (GNOME's "Reduce animation",
// the setting "enable-animations" of org.gnome.desktop.interface, which other desktops
// follow too). A desktop without that setting asks nothing.
#pragma once

bool CPDesktopReducesMotion();
