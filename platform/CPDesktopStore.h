// The desktop's own calendars, task lists and contacts: Evolution Data
// Server, the store GNOME Calendar, GNOME Contacts, Evolution and the
// phone-sync tools read, reached on the session bus. The program takes it
// when the session's source registry service is on the bus (its name owned
// or one the bus can start) and answers within the wait given with its
// built-in sources, and otherwise keeps to its calendar file and vCard folder. Every call to the
// store is synchronous with a deadline, so a store that stops answering
// costs the deadline and a refusal, never a hang; while the registry is
// awaited the windows keep painting. Nothing here shows
// anything: callers tell the user, with the reason kept here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Opaque: the GLib types stay in the platform's own files.
struct _ESourceRegistry;
struct _ESource;
struct _GCancellable;
struct _GError;

// The store's own main context made the thread's default while a call to
// the store runs: its clients deliver their signals there and iterate it,
// never the program's own loop, which they would otherwise run from inside a
// call (a window's timers firing in the middle of it). What is pending is
// delivered at the end.
class CPDesktopScope {
public:
    CPDesktopScope();
    ~CPDesktopScope();
    CPDesktopScope(const CPDesktopScope&) = delete;
    CPDesktopScope& operator=(const CPDesktopScope&) = delete;
};

// A cancellable that the store's call gives up with once the time is over;
// the call runs in the store's scope.
class CPDesktopDeadline {
public:
    explicit CPDesktopDeadline(int milliseconds);
    ~CPDesktopDeadline();
    CPDesktopDeadline(const CPDesktopDeadline&) = delete;
    CPDesktopDeadline& operator=(const CPDesktopDeadline&) = delete;
    _GCancellable* Get() const { return fCancellable; }
    bool Expired() const;

private:
    struct Watch;
    CPDesktopScope fScope;
    _GCancellable* fCancellable;
    std::unique_ptr<Watch> fWatch;
};

class CPDesktopStore {
public:
    // What one call may take before it is given up: a factory starting the
    // first time on a loaded machine takes a few seconds.
    static constexpr int kCallMilliseconds = 15000;
    // What the session's registry is given to answer before the program keeps to its files.
    static constexpr int kRegistryMilliseconds = 2000;

    // The store of this session, connected once; null when the registry is
    // not on the bus or does not answer within the wait with its built-in
    // sources (why, in French, into reason), asked again at the next call,
    // but for a registry that let the wait pass: that one is not asked again
    // in this session. The wait goes through the platform's services, which
    // keep the windows painted. Which of the store and the files is taken is
    // written to the system log, again when it changes.
    static CPDesktopStore* Get(int waitMilliseconds = kRegistryMilliseconds, std::string* reason = nullptr);
    // Drops the connection and what the session's registry left unanswered: the next Get
    // asks the session again (a store that vanished, or a test's new session).
    static void Forget();

    ~CPDesktopStore();

    _ESourceRegistry* GetRegistry() const { return fRegistry; }
    // The sources of an extension ("Calendar", "Task List", "Address Book"),
    // in the registry's order; each holds its own reference, freed by the list.
    class Sources {
    public:
        explicit Sources(std::vector<_ESource*> sources) : fSources(std::move(sources)) {}
        ~Sources();
        Sources(Sources&& other) noexcept : fSources(std::move(other.fSources)) {}
        Sources(const Sources&) = delete;
        Sources& operator=(const Sources&) = delete;
        const std::vector<_ESource*>& Items() const { return fSources; }

    private:
        std::vector<_ESource*> fSources;
    };
    Sources List(const char* extension) const;
    // A new local source of that extension titled name, saved in the
    // registry; null with why into error when it is refused. The caller unrefs it.
    _ESource* MakeLocalSource(const char* extension, std::string_view name, std::string& error) const;
    // The address book the desktop marks as its default ("Personnel"); the caller unrefs it.
    _ESource* RefDefaultAddressBook() const;

    // The error's text as the user reads it: a time-out or a closed store in
    // French, else the store's own words. Frees the error.
    static std::string TakeError(_GError* error, const CPDesktopDeadline* deadline = nullptr);
    // A source made a moment ago reaches the store's factories a little after its registry:
    // true (the error freed, after a short pause) while a connection refused for an unknown
    // source may be tried again, for up to kNewSourceMilliseconds in all.
    static constexpr int kNewSourceMilliseconds = 2000;
    static bool TryAgainForNewSource(_GError*& error, int& waited, const CPDesktopDeadline& deadline);
    // What the program says of where its calendar and contacts are: the
    // line written to the system log.
    static void Log(const std::string& line);

private:
    explicit CPDesktopStore(_ESourceRegistry* registry) : fRegistry(registry) {}
    _ESourceRegistry* fRegistry;
};
