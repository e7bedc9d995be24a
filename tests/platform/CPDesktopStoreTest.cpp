// The desktop's store where none answers: no store, a reason in French, and
// the program's own event loop left alone while the store's library gives up;
// a registry that never answers awaited by the program's own wait, once a session;
// a source the factory does not know yet asked for again for a moment.
#include "platform/CPDesktopStore.h"

#include "core/CPPlatformUtils.h"

#include <gio/gio.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

namespace {

// The program's wait, told what it waits for: the time given is taken as gone at once, so a
// store that held the thread inside its library shows as no wait at all (and as a long test).
class RecordedWaits : public CPPlatformServices {
public:
    bool WaitForAnswer(const std::function<bool()>& answered, int32_t milliseconds) override
    {
        waits.push_back(milliseconds);
        // Asked a few times, as the windows' wait does between its events.
        bool done = false;
        for (int i = 0; i < 5 && !done; ++i)
            done = answered();
        return done;
    }
    std::vector<int32_t> waits;
};

// With a registry on the bus that never answers: the program's own wait holds the two seconds,
// not the library; the registry is not asked again until the session is forgotten.
void TheSilentRegistryIsAwaitedByTheProgramOnceASession()
{
    auto owned = std::make_unique<RecordedWaits>();
    RecordedWaits& services = *owned;
    CPSetPlatformServices(std::move(owned));
    CPDesktopStore::Forget();
    std::string first, again, afterForget;
    EXPECT_EQ(CPDesktopStore::Get(CPDesktopStore::kRegistryMilliseconds, &first), nullptr);
    EXPECT_EQ(services.waits, std::vector<int32_t>{CPDesktopStore::kRegistryMilliseconds});
    EXPECT_EQ(first, "le magasin du bureau n'a pas répondu à temps");
    EXPECT_EQ(CPDesktopStore::Get(CPDesktopStore::kRegistryMilliseconds, &again), nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(services.waits.size(), 1u) << "the registry that did not answer is asked again";
    CPDesktopStore::Forget();
    EXPECT_EQ(CPDesktopStore::Get(CPDesktopStore::kRegistryMilliseconds, &afterForget), nullptr);
    EXPECT_EQ(services.waits.size(), 2u) << "a forgotten session is asked again";
    CPDesktopStore::Forget();
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
}

} // namespace

// The registry takes its name on the bus and swallows every call made to it.
TEST(DesktopSilentOwner, TheRegistryIsAwaitedByTheProgramOnceASession)
{
    TheSilentRegistryIsAwaitedByTheProgramOnceASession();
}

// The bus starts the registry, which never takes its name.
TEST(DesktopSilentStart, TheRegistryIsAwaitedByTheProgramOnceASession)
{
    TheSilentRegistryIsAwaitedByTheProgramOnceASession();
}
