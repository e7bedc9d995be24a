// The desktop's store where none answers: no store, a reason in French, and
// the program's own event loop left alone while the store's library gives up;
// a source the factory does not know yet asked for again for a moment.
#include "platform/CPDesktopStore.h"

#include <gio/gio.h>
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

// A calendar or book made a moment ago may be unknown to the store's factory for a moment: a
// connection refused for an unknown source is tried again, for two seconds at most; any
// other refusal is told at once.
TEST(CPDesktopStoreAbsent, AnUnknownSourceIsAskedForAgainForAMomentAndNothingElseIs)
{
    CPDesktopDeadline deadline(CPDesktopStore::kCallMilliseconds);
    int waited = 0, tries = 0;
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such source");
    while (CPDesktopStore::TryAgainForNewSource(error, waited, deadline)) {
        EXPECT_EQ(error, nullptr);
        ++tries;
        error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such source");
    }
    EXPECT_GT(tries, 10);
    EXPECT_GE(waited, CPDesktopStore::kNewSourceMilliseconds);
    EXPECT_LT(waited, CPDesktopStore::kNewSourceMilliseconds + 100);
    ASSERT_NE(error, nullptr) << "the last refusal is left to be told";
    g_error_free(error);

    waited = 0;
    for (GError* other : {g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "refused"),
                          g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CLOSED, "closed")}) {
        EXPECT_FALSE(CPDesktopStore::TryAgainForNewSource(other, waited, deadline));
        ASSERT_NE(other, nullptr);
        g_error_free(other);
    }
    EXPECT_EQ(waited, 0);
}
