// Which sessions give a bus, and that one without a bus never gets one started: a dbus-launch on
// the PATH that notes each start stands for the desktop's, which GLib's autolaunch runs on an X
// display when the session gives no bus.
#include "platform/CPSessionBus.h"

#include "platform/CPDesktopStore.h"
#include "tests/core/CPFileTestSupport.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// A variable of the environment set (or unset: null) for a test, given back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : fName(name)
    {
        if (const char* old = std::getenv(name))
            fPrevious = old;
        Set(value);
    }
    ~ScopedVariable() { Set(fPrevious ? fPrevious->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    void Set(const char* value) const { value ? setenv(fName, value, 1) : unsetenv(fName); }

private:
    const char* fName;
    std::optional<std::string> fPrevious;
};

// A socket bound at path, as a user's bus listens; closed (the file stays) when it goes.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::filesystem::path& path) : fSocket(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
        EXPECT_EQ(::bind(fSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << path;
    }
    ~ListeningSocket() { ::close(fSocket); }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

private:
    int fSocket;
};

} // namespace

TEST(CPSessionBus, AnAddressOrTheUsersBusSocketGivesABusAndNothingElseDoes)
{
    CPTemporaryFolder folder;
    const std::filesystem::path withSocket = folder.Path() / "socket", withFile = folder.Path() / "file";
    std::filesystem::create_directories(withSocket);
    std::filesystem::create_directories(withFile);
    const ListeningSocket bus(withSocket / "bus");
    CPWriteTextFile(withFile / "bus", "");
    const std::string socketRuntime = withSocket.string(), fileRuntime = withFile.string(),
                      emptyRuntime = folder.Path().string();
    struct Case {
        const char* address;
        const char* runtime;
        bool given;
    };
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", nullptr, true},
        {"unix:abstract=/tmp/dbus-x;autolaunch:", nullptr, true},
        {"autolaunch:", socketRuntime.c_str(), false},
        {"autolaunch:;autolaunch:scope=x", nullptr, false},
        {"disabled:", socketRuntime.c_str(), false},
        {nullptr, socketRuntime.c_str(), true},
        {"", socketRuntime.c_str(), true},
        {nullptr, fileRuntime.c_str(), false},
        {nullptr, emptyRuntime.c_str(), false},
        {nullptr, nullptr, false},
    };
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", nullptr), runtime("XDG_RUNTIME_DIR", nullptr);
    for (const Case& c : cases) {
        address.Set(c.address);
        runtime.Set(c.runtime);
        EXPECT_EQ(CPSessionBusGiven(), c.given)
            << "address " << (c.address ? c.address : "(none)") << ", runtime " << (c.runtime ? c.runtime : "(none)");
    }
}

// On an X display with no bus given: the desktop's store is not asked, for a reason in French, and
// once the program keeps to the buses given, no library reaches a bus nor starts one.
TEST(CPSessionBus, WithoutABusGivenNoneIsStarted)
{
    CPTemporaryFolder folder;
    const std::filesystem::path launched = folder.Path() / "launched";
    const std::filesystem::path launcher = folder.Path() / "dbus-launch";
    CPWriteTextFile(launcher, "#!/bin/sh\necho \"$@\" >> '" + launched.string() + "'\nexit 1\n");
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    const std::string path = folder.Path().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", nullptr), runtime("XDG_RUNTIME_DIR", nullptr),
        display("DISPLAY", ":99"), search("PATH", path.c_str());

    CPDesktopStore::Forget();
    std::string reason;
    EXPECT_EQ(CPDesktopStore::Get(CPDesktopStore::kRegistryMilliseconds, &reason), nullptr);
    EXPECT_EQ(reason, "la session n'a pas de bus de session");
    CPDesktopStore::Forget();

    CPKeepToGivenSessionBus();
    EXPECT_FALSE(CPSessionBusGiven());
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    EXPECT_EQ(bus, nullptr);
    if (bus)
        g_object_unref(bus);
    if (error)
        g_error_free(error);
    EXPECT_FALSE(std::filesystem::exists(launched)) << "dbus-launch ran: " << CPReadTextFile(launched);
}
