// The desktop's store where none answers: no store, a reason in French, and
// the program's own event loop left alone while the store's library gives up.
#include "platform/CPDesktopStore.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(CPDesktopStoreAbsent, NoStoreAnswersAndTheProgramsLoopIsLeftAlone)
{
    // The program's loop (Qt's, on GLib's default context) has something to do.
    bool ran = false;
    const guint idle = g_idle_add(
        [](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &ran);
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string kept = before ? before : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qlm-no-session-bus", 1);
    CPDesktopStore::Forget();
    std::string reason;
    EXPECT_EQ(CPDesktopStore::Get(CPDesktopStore::kRegistryMilliseconds, &reason), nullptr);
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(ran) << "the store's library ran the program's loop from inside the call";
    if (!ran)
        g_source_remove(idle);
    if (before)
        setenv("DBUS_SESSION_BUS_ADDRESS", kept.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    CPDesktopStore::Forget();
}
