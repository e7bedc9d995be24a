// The desktop's store of the private session the "DesktopStore" suites run in
// (tools/desktop-session.sh: a session bus of their own, folders in a
// temporary folder). A store that cannot be started fails the test: the
// build installs Evolution Data Server, so its absence is a fault to see.
#pragma once

#include "platform/CPDesktopStore.h"
#include "tests/core/CPRunCommand.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <signal.h>

// The store, its first start given a minute (the registry and its factories
// start on demand, slowly on a loaded machine); null after a failure.
inline CPDesktopStore* CPTestDesktopStore()
{
    if (!std::getenv("QLM_DESKTOP_SESSION")) {
        ADD_FAILURE() << "the desktop suites run in their own session: tools/desktop-session.sh <test binary>";
        return nullptr;
    }
    std::string reason;
    CPDesktopStore* store = CPDesktopStore::Get(60000, &reason);
    if (!store)
        ADD_FAILURE() << "the desktop's store did not start: " << reason;
    return store;
}

// Where the private session keeps the store's data.
inline std::filesystem::path CPTestDesktopData()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    return std::filesystem::path(data ? data : "/nonexistent") / "evolution";
}

// The store writes its files a moment after a change: what read gives once
// done accepts it, or its last answer after the wait.
inline std::string CPTestWaitForStoreFile(const std::function<std::string()>& read,
                                          const std::function<bool(const std::string&)>& done)
{
    std::string text;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        text = read();
        if (done(text))
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < until);
    return text;
}

// The iCalendar file of one of the store's local calendars ("calendar") or task lists ("tasks").
inline std::string CPTestReadStoreICS(const std::string& kind, const std::string& sourceUID)
{
    const std::filesystem::path file = CPTestDesktopData() / kind / sourceUID / (kind + ".ics");
    return CPRunCommand("/usr/bin/python3 '" + std::string(QLM_TEST_SOURCE_DIR) +
                        "/../platform/readers/read_store_ics.py' '" + file.string() + "' 2>&1");
}

inline std::string CPTestReadStoreContacts()
{
    const std::filesystem::path file = CPTestDesktopData() / "addressbook" / "system" / "contacts.db";
    return CPRunCommand("/usr/bin/python3 '" + std::string(QLM_TEST_SOURCE_DIR) +
                        "/../platform/readers/read_store_contacts.py' '" + file.string() + "' 2>&1");
}

// How many times needle is in text.
inline size_t CPTestCount(const std::string& text, const std::string& needle)
{
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// Ends the store's processes whose bus names begin with prefix (a factory
// and its backends' subprocesses), as a crash would: the clients connected
// to them find them gone. The session starts them again when next asked.
// How many were ended.
inline int CPTestEndDesktopServices(const std::string& prefix)
{
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus)
        return 0;
    int ended = 0;
    GVariant* names = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "ListNames", nullptr,
                                                  G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (names) {
        GVariantIter* iter = nullptr;
        const gchar* name = nullptr;
        g_variant_get(names, "(as)", &iter);
        while (g_variant_iter_loop(iter, "&s", &name)) {
            if (std::string_view(name).rfind(prefix, 0) != 0)
                continue;
            GVariant* pid = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "GetConnectionUnixProcessID", g_variant_new("(s)", name), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            if (!pid)
                continue;
            guint32 id = 0;
            g_variant_get(pid, "(u)", &id);
            g_variant_unref(pid);
            if (id > 1 && ::kill(pid_t(id), SIGKILL) == 0)
                ++ended;
        }
        g_variant_iter_free(iter);
        g_variant_unref(names);
    }
    g_object_unref(bus);
    // Gone from the bus before the test goes on.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return ended;
}
