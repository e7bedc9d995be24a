#include "platform/CPDesktopStore.h"

#include "core/CPPlatformUtils.h"
#include "platform/CPPostData.h"
#include "platform/CPSessionBus.h"

#include <libedataserver/libedataserver.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

CPDesktopStore* gStore = nullptr;
// What the log last said: -1 nothing yet, 0 the files, 1 the store; said again when it changes.
int gLogged = -1;
// Why the program keeps to its files for the rest of the session: the registry did not
// answer in time once, and asking again would cost the wait again each time.
std::string gSilence;

GMainContext* StoreContext()
{
    static GMainContext* context = g_main_context_new();
    return context;
}

// The source registry's name on the session bus, of the library's interface version.
constexpr const char* kRegistryBusName = "org.gnome.evolution.dataserver.Sources5";

// Whether the session bus has the registry: its name owned, or one the bus
// can start. Without it the registry's client still "answers", with no source.
// A session that gives no bus is not asked: GLib would autolaunch one.
bool RegistryOnBus(int waitMilliseconds, std::string& why)
{
    if (!CPSessionBusGiven()) {
        why = "la session n'a pas de bus de session";
        return false;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        why = CPDesktopStore::TakeError(error);
        return false;
    }
    const auto ask = [&](const char* method, GVariant* parameters, const char* answer) {
        return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                           method, parameters, G_VARIANT_TYPE(answer), G_DBUS_CALL_FLAGS_NONE,
                                           waitMilliseconds, nullptr, nullptr);
    };
    bool found = false;
    if (GVariant* owned = ask("NameHasOwner", g_variant_new("(s)", kRegistryBusName), "(b)")) {
        gboolean has = FALSE;
        g_variant_get(owned, "(b)", &has);
        found = has;
        g_variant_unref(owned);
    }
    if (!found)
        if (GVariant* names = ask("ListActivatableNames", nullptr, "(as)")) {
            GVariantIter* iter = nullptr;
            const gchar* name = nullptr;
            g_variant_get(names, "(as)", &iter);
            while (!found && g_variant_iter_next(iter, "&s", &name))
                found = std::string_view(name) == kRegistryBusName;
            g_variant_iter_free(iter);
            g_variant_unref(names);
        }
    g_object_unref(bus);
    if (!found)
        why = "le service du magasin du bureau n'est pas sur le bus de session";
    return found;
}

// The sources the registry always has; a registry without them is none.
bool HasBuiltInSources(ESourceRegistry* registry)
{
    ESource* const sources[] = {e_source_registry_ref_builtin_calendar(registry),
                                e_source_registry_ref_builtin_task_list(registry),
                                e_source_registry_ref_builtin_address_book(registry)};
    bool all = true;
    for (ESource* source : sources) {
        all = all && source;
        if (source)
            g_object_unref(source);
    }
    return all;
}

// One asking of the session's registry. Its answer comes in the store's context, also after
// the wait is over, when nothing waits for it any more: then it is dropped.
struct Asking {
    GCancellable* cancellable = g_cancellable_new();
    bool answered = false;
    bool abandoned = false;
    ESourceRegistry* registry = nullptr;
    std::string why;
};
Asking* gAsking = nullptr;

void RegistryAnswered(GObject*, GAsyncResult* result, gpointer data)
{
    auto* asking = static_cast<Asking*>(data);
    GError* error = nullptr;
    ESourceRegistry* registry = e_source_registry_new_finish(result, &error);
    if (asking->abandoned) {
        if (registry)
            g_object_unref(registry);
        if (error)
            g_error_free(error);
        g_object_unref(asking->cancellable);
        delete asking;
        return;
    }
    asking->answered = true;
    asking->registry = registry;
    if (!registry)
        asking->why = CPDesktopStore::TakeError(error);
    else if (error)
        g_error_free(error);
}

// The registry made without holding the thread: its library waits for the registry's first
// answer with no time limit of its own (25 seconds, the bus's). The program's windows keep
// painting meanwhile; given up after the wait, the asking is cancelled and its answer dropped.
ESourceRegistry* AskRegistry(int waitMilliseconds, std::string& why)
{
    auto* asking = new Asking;
    {
        // Its signals and its answer go to the store's context, which only the store's calls run.
        CPDesktopScope scope;
        e_source_registry_new(asking->cancellable, RegistryAnswered, asking);
    }
    gAsking = asking;
    CPGetPlatformServices().WaitForAnswer(
        [asking] {
            CPDesktopScope deliver;
            return asking->answered;
        },
        waitMilliseconds);
    gAsking = nullptr;
    if (!asking->answered) {
        asking->abandoned = true;
        g_cancellable_cancel(asking->cancellable);
        why = gSilence = "le magasin du bureau n'a pas répondu à temps";
        return nullptr;
    }
    ESourceRegistry* registry = asking->registry;
    why = asking->why;
    g_object_unref(asking->cancellable);
    delete asking;
    return registry;
}

} // namespace

CPDesktopScope::CPDesktopScope() { g_main_context_push_thread_default(StoreContext()); }

CPDesktopScope::~CPDesktopScope()
{
    while (g_main_context_pending(StoreContext()))
        g_main_context_iteration(StoreContext(), FALSE);
    g_main_context_pop_thread_default(StoreContext());
}

// The watcher thread cancels the call's cancellable once the time is over;
// g_cancellable_cancel may be called from any thread.
struct CPDesktopDeadline::Watch {
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    bool expired = false;
    std::thread thread;
};

CPDesktopDeadline::CPDesktopDeadline(int milliseconds) : fCancellable(g_cancellable_new()), fWatch(new Watch)
{
    Watch* watch = fWatch.get();
    GCancellable* cancellable = fCancellable;
    watch->thread = std::thread([watch, cancellable, milliseconds] {
        std::unique_lock<std::mutex> lock(watch->mutex);
        if (!watch->wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [watch] { return watch->done; })) {
            watch->expired = true;
            g_cancellable_cancel(cancellable);
        }
    });
}

CPDesktopDeadline::~CPDesktopDeadline()
{
    {
        std::lock_guard<std::mutex> lock(fWatch->mutex);
        fWatch->done = true;
    }
    fWatch->wake.notify_all();
    fWatch->thread.join();
    g_object_unref(fCancellable);
}

bool CPDesktopDeadline::Expired() const
{
    std::lock_guard<std::mutex> lock(fWatch->mutex);
    return fWatch->expired;
}

CPDesktopStore::Sources::~Sources()
{
    CPDesktopScope scope;
    for (ESource* source : fSources)
        g_object_unref(source);
}

CPDesktopStore* CPDesktopStore::Get(int waitMilliseconds, std::string* reason)
{
    if (gStore)
        return gStore;
    std::string why = gSilence;
    ESourceRegistry* registry = nullptr;
    if (gAsking)
        why = "le magasin du bureau n'a pas encore répondu";
    else if (why.empty() && RegistryOnBus(waitMilliseconds, why))
        registry = AskRegistry(waitMilliseconds, why);
    if (registry && !HasBuiltInSources(registry)) {
        CPDesktopScope scope;
        g_object_unref(registry);
        registry = nullptr;
        why = "le magasin du bureau ne liste pas ses sources";
    }
    if (!registry) {
        if (reason)
            *reason = why;
        if (gLogged != 0) {
            gLogged = 0;
            Log("Quillmont : pas de calendrier ni de contacts du bureau (" + why +
                ") ; fichier de calendrier et dossier de cartes vCard");
        }
        return nullptr;
    }
    gStore = new CPDesktopStore(registry);
    if (gLogged != 1) {
        gLogged = 1;
        Log("Quillmont : calendrier et contacts du bureau (Evolution Data Server)");
    }
    return gStore;
}

void CPDesktopStore::Forget()
{
    if (gStore) {
        CPDesktopScope scope;
        delete gStore;
        gStore = nullptr;
    }
    gSilence.clear();
}

CPDesktopStore::~CPDesktopStore() { g_object_unref(fRegistry); }

CPDesktopStore::Sources CPDesktopStore::List(const char* extension) const
{
    std::vector<ESource*> out;
    GList* list = e_source_registry_list_sources(fRegistry, extension);
    for (GList* item = list; item; item = item->next)
        out.push_back(static_cast<ESource*>(item->data));
    // The references now belong to the vector.
    g_list_free(list);
    return Sources(std::move(out));
}

ESource* CPDesktopStore::MakeLocalSource(const char* extension, std::string_view name, std::string& error) const
{
    GError* failure = nullptr;
    ESource* source = e_source_new(nullptr, nullptr, &failure);
    if (!source) {
        error = TakeError(failure);
        return nullptr;
    }
    const std::string title(name);
    e_source_set_display_name(source, title.c_str());
    // The "On this computer" group of the desktop's calendars and books.
    e_source_set_parent(source, "local-stub");
    e_source_backend_set_backend_name(E_SOURCE_BACKEND(e_source_get_extension(source, extension)), "local");
    gboolean saved = FALSE;
    {
        CPDesktopDeadline deadline(kCallMilliseconds);
        saved = e_source_registry_commit_source_sync(fRegistry, source, deadline.Get(), &failure);
        if (!saved)
            error = TakeError(failure, &deadline);
    }
    if (!saved) {
        g_object_unref(source);
        return nullptr;
    }
    // The registry's own object of it, which the factories know; the one made here will do without.
    if (ESource* registered = e_source_registry_ref_source(fRegistry, e_source_get_uid(source))) {
        g_object_unref(source);
        return registered;
    }
    return source;
}

ESource* CPDesktopStore::RefDefaultAddressBook() const { return e_source_registry_ref_default_address_book(fRegistry); }

std::string CPDesktopStore::TakeError(GError* error, const CPDesktopDeadline* deadline)
{
    std::string text;
    if (deadline && deadline->Expired())
        text = "le magasin du bureau n'a pas répondu à temps";
    else if (!error)
        text = "le magasin du bureau a refusé sans dire pourquoi";
    else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED) ||
             g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
             g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
             g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY))
        text = "le magasin du bureau ne répond plus";
    else
        text = error->message ? error->message : "";
    if (error)
        g_error_free(error);
    return text;
}

bool CPDesktopStore::TryAgainForNewSource(GError*& error, int& waited, const CPDesktopDeadline& deadline)
{
    constexpr int kPause = 50;
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND) || deadline.Expired() ||
        waited >= kNewSourceMilliseconds)
        return false;
    g_error_free(error);
    error = nullptr;
    g_usleep(kPause * 1000);
    waited += kPause;
    return true;
}

void CPDesktopStore::Log(const std::string& line) { CPSystemLog(line); }
