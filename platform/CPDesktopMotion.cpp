#include "platform/CPDesktopMotion.h"

#include <gio/gio.h>

bool CPDesktopReducesMotion()
{
    // Looked up first: GSettings stops the program on a schema it does not know.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE) : nullptr;
    if (!schema)
        return false;
    const bool known = g_settings_schema_has_key(schema, "enable-animations");
    g_settings_schema_unref(schema);
    if (!known)
        return false;
    GSettings* settings = g_settings_new("org.gnome.desktop.interface");
    const bool animated = g_settings_get_boolean(settings, "enable-animations");
    g_object_unref(settings);
    return !animated;
}
