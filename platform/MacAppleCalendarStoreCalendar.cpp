/*
 * Reads and writes the events and to-dos of one named desktop calendar through libecal, each kind
 * from its own source and client. Open finds or makes the sources and connects; the first count,
 * get or removal then fetches a list that later calls reuse. Items handed out hold clones of the
 * list's components, so an edit stays private until Store sends it and passes a fresh clone back
 * to the calendar's list. Items keep a reference to their calendar, which must outlive them.
 * Failures of the store calls end in Refuse, which keeps the reason and passes it on.
 */
#include "platform/MacAppleCalendarStoreCalendar.h"

#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "platform/CPDesktopStore.h"

#include <libecal/libecal.h>

#include <algorithm>
#include <cctype>

namespace {

// Days at 12:00:00 step by a day whatever the clock change.
constexpr CPDate kOneDay = 86400;

// The sizes are compared first because std::equal reads as many characters of b as a has. Only
// single bytes are folded, which is enough for property names.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // toupper is undefined for negative values, and a plain char above 127 can be one,
               // hence the casts.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Titles are compared as the user reads them: without case or diacritics.
bool SameTitle(std::string_view a, std::string_view b)
{
    return CPComparisonKey(CPUTF8ToU32(a), false, false) == CPComparisonKey(CPUTF8ToU32(b), false, false);
}

// Owns one reference to a time, as the libical getters and constructors hand it over, and drops it
// at the end of the scope. Null is accepted. Copying is deleted because two holders would release
// the same reference twice.
struct TimeHolder {
    explicit TimeHolder(ICalTime* t) : time(t) {}
    ~TimeHolder()
    {
        if (time)
            g_object_unref(time);
    }
    TimeHolder(const TimeHolder&) = delete;
    TimeHolder& operator=(const TimeHolder&) = delete;
    ICalTime* time;
};

// The local day of a store time at 12:00:00; 0 for none.
CPDate LocalDay(const ICalTime* time)
{
    if (!time || i_cal_time_is_null_time(time))
        return 0;
    // A DATE, or a time with neither UTC nor a zone, already names a local day, so its fields are
    // taken as written; a conversion could move it to a neighbouring day. Other times are
    // converted first: 23:30 UTC on 1 March, on a system one hour ahead, gives 2 March.
    if (i_cal_time_is_date(time) || (!i_cal_time_is_utc(time) && !i_cal_time_get_timezone(time)))
        return CPMakeDate(int16_t(i_cal_time_get_day(time)), int16_t(i_cal_time_get_month(time)),
                          int16_t(i_cal_time_get_year(time)));
    TimeHolder local(i_cal_time_convert_to_zone(time, e_cal_util_get_system_timezone()));
    return CPMakeDate(int16_t(i_cal_time_get_day(local.time)), int16_t(i_cal_time_get_month(local.time)),
                      int16_t(i_cal_time_get_year(local.time)));
}

// A DATE value of the date's day, or that day at 00:00:00 in floating local time.
ICalTime* MakeTime(CPDate date, bool wholeDay)
{
    // The caller owns the result. Neither form is given a zone, so LocalDay reads back the same
    // day whatever the system's zone is.
    ICalTime* time = wholeDay ? i_cal_time_new_null_date() : i_cal_time_new_null_time();
    i_cal_time_set_date(time, CPGetYear(date), CPGetMonth(date), CPGetDay(date));
    if (!wholeDay)
        i_cal_time_set_time(time, 0, 0, 0);
    return time;
}

ICalTime* NowUTC()
{
    return i_cal_time_new_current_with_zone(i_cal_timezone_get_utc_timezone());
}

// Returns a client the caller must release, or null with error filled in; error is left alone on
// success. One deadline spans the repeated attempts, so trying again for a source just made does
// not start the time afresh.
ECalClient* Connect(ESource* source, ECalClientSourceType type, std::string& error)
{
    CPDesktopDeadline deadline(CPDesktopStore::kCallMilliseconds);
    GError* failure = nullptr;
    EClient* client = nullptr;
    int waited = 0;
    // -1: a local calendar is there at once, it has no server to wait for.
    do
        client = e_cal_client_connect_sync(source, type, -1, deadline.Get(), &failure);
    while (!client && CPDesktopStore::TryAgainForNewSource(failure, waited, deadline));
    if (!client)
        error = CPDesktopStore::TakeError(failure, &deadline);
    return client ? E_CAL_CLIENT(client) : nullptr;
}

} // namespace

// What the calendar holds for one kind of item. It owns a reference to the source, the client and
// each component in items, and all of them go when the List is destroyed.
struct MacAppleCalendarStoreCalendar::List {
    uint8_t kind = 0;
    ESource* source = nullptr;
    ECalClient* client = nullptr;
    // Tells an empty list that was fetched from one not asked for yet; without it, an empty
    // calendar would be queried at each count.
    bool fetched = false;
    std::vector<ICalComponent*> items;

    ~List()
    {
        // Declared first so that it is still in force while the references below are released.
        CPDesktopScope scope;
        Clear();
        if (client)
            g_object_unref(client);
        if (source)
            g_object_unref(source);
    }
    void Clear()
    {
        for (ICalComponent* item : items)
            g_object_unref(item);
        items.clear();
        fetched = false;
    }
};

// --- Items

MacAppleCalendarStoreItem::MacAppleCalendarStoreItem(MacAppleCalendarStoreCalendar& calendar,
                                                     ICalComponent* component, bool isNew)
    : fCalendar(calendar), fComponent(component), fNew(isNew)
{
}

// The item took over the reference given to its constructor, so callers pass a new component or a
// clone, never one that a list still owns.
MacAppleCalendarStoreItem::~MacAppleCalendarStoreItem() { g_object_unref(fComponent); }

// Gives the UID only when the component carries the calendar's marker property, and an empty
// string otherwise, so items written by other programs show no identifier. The loop runs to the
// end without an early exit; each property it receives is a reference to release.
std::string MacAppleCalendarStoreItem::GetIdentifierText() const
{
    bool marked = false;
    for (ICalProperty* p = i_cal_component_get_first_property(fComponent, I_CAL_X_PROPERTY); p;
         p = i_cal_component_get_next_property(fComponent, I_CAL_X_PROPERTY)) {
        const char* name = i_cal_property_get_x_name(p);
        marked = marked || (name && EqualNoCase(name, fCalendar.GetIdentifierProperty()));
        g_object_unref(p);
    }
    const char* uid = i_cal_component_get_uid(fComponent);
    return marked && uid ? std::string(uid) : std::string();
}

// Sets the UID and a marker property holding the same text, the pair GetIdentifierText looks for.
// It works only before the first successful Store, since the UID is how the store finds the item
// afterwards; a later call, or an empty text, changes nothing and returns false.
bool MacAppleCalendarStoreItem::SetIdentifierText(std::string_view utf8)
{
    if (!fNew || utf8.empty())
        return false;
    const std::string uid(utf8);
    i_cal_component_set_uid(fComponent, uid.c_str());
    // The old markers are gathered first and removed after the walk, because removing a property
    // while the component's own iterator is on it would upset the iteration. The references kept
    // here are released in the second loop.
    std::vector<ICalProperty*> old;
    for (ICalProperty* p = i_cal_component_get_first_property(fComponent, I_CAL_X_PROPERTY); p;
         p = i_cal_component_get_next_property(fComponent, I_CAL_X_PROPERTY)) {
        const char* name = i_cal_property_get_x_name(p);
        if (name && EqualNoCase(name, fCalendar.GetIdentifierProperty()))
            old.push_back(p);
        else
            g_object_unref(p);
    }
    for (ICalProperty* p : old) {
        i_cal_component_remove_property(fComponent, p);
        g_object_unref(p);
    }
    ICalProperty* marker = i_cal_property_new_x(uid.c_str());
    i_cal_property_set_x_name(marker, fCalendar.GetIdentifierProperty().c_str());
    // The component takes over the marker's reference, so it is not released here.
    i_cal_component_take_property(fComponent, marker);
    return true;
}

// Only SUMMARY is told apart; another name reads the description. A missing property gives an
// empty string.
std::string MacAppleCalendarStoreItem::GetText(const char* property) const
{
    const char* text = std::string_view(property) == "SUMMARY" ? i_cal_component_get_summary(fComponent)
                                                               : i_cal_component_get_description(fComponent);
    return text ? std::string(text) : std::string();
}

void MacAppleCalendarStoreItem::SetText(const char* property, std::string_view utf8)
{
    const std::string text = CPLineEndsToLF(utf8);
    if (std::string_view(property) == "SUMMARY")
        i_cal_component_set_summary(fComponent, text.c_str());
    else
        i_cal_component_set_description(fComponent, text.c_str());
}

std::string MacAppleCalendarStoreItem::AsText() const
{
    // The string is newly allocated for the caller, so it is copied and then freed.
    gchar* text = i_cal_component_as_ical_string(fComponent);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

StringPtr MacAppleCalendarStoreItem::GetPText(const char* property, StringPtr out) const
{
    std::string text = GetText(property);
    // The store's text has LF line ends, while the Pascal strings use CR; SetText turns them to LF
    // again on the way in.
    std::replace(text.begin(), text.end(), '\n', '\r');
    return CPUTF8StringToPString(text, out);
}

void MacAppleCalendarStoreItem::SetPText(const char* property, ConstStringPtr text)
{
    SetText(property, CPPStringToUTF8String(text));
}

// DUE and DTEND are told apart, and another name reads DTSTART. An all-day event of 5 March is
// stored with DTEND 6 March, so taking off 86400 seconds gives 5 March at 12:00:00. The test for 0
// comes first: it keeps a missing end at 0 and keeps a null time away from the libical call.
CPDate MacAppleCalendarStoreItem::GetDay(const char* property) const
{
    const std::string_view name(property);
    TimeHolder time(name == "DUE"     ? i_cal_component_get_due(fComponent)
                    : name == "DTEND" ? i_cal_component_get_dtend(fComponent)
                                      : i_cal_component_get_dtstart(fComponent));
    CPDate day = LocalDay(time.time);
    // A whole day's end is the next day's start.
    if (day != 0 && name == "DTEND" && i_cal_time_is_date(time.time))
        day -= kOneDay;
    return day;
}

void MacAppleCalendarStoreItem::SetDay(const char* property, CPDate date)
{
    const std::string_view name(property);
    TimeHolder time(MakeTime(date, true));
    if (name == "DUE")
        i_cal_component_set_due(fComponent, time.time);
}

// Creates the item in the store if it is new, otherwise modifies it there, then updates the
// calendar's list. On failure the item keeps its edits and its new state, so Store can be called
// again. After the calendar is closed there is no client, and the call is refused.
bool MacAppleCalendarStoreItem::Store()
{
    const bool events = i_cal_component_isa(fComponent) == I_CAL_VEVENT_COMPONENT;
    MacAppleCalendarStoreCalendar::List& list =
        fCalendar.ListOf(events ? MacAppleCalendarStoreCalendar::kEvents : MacAppleCalendarStoreCalendar::kToDos);
    if (!list.client) {
        fCalendar.Refuse("le calendrier n'est pas ouvert");
        return false;
    }
    TimeHolder now(NowUTC());
    i_cal_component_set_dtstamp(fComponent, now.time);
    CPDesktopDeadline deadline(CPDesktopStore::kCallMilliseconds);
    GError* error = nullptr;
    bool stored = false;
    // Kept aside because fNew is cleared before Stored is told whether the item was an addition.
    const bool added = fNew;
    if (fNew) {
        gchar* uid = nullptr;
        stored = e_cal_client_create_object_sync(list.client, fComponent, E_CAL_OPERATION_FLAG_NONE, &uid,
                                                 deadline.Get(), &error);
        // The program's identifier of an item it wrote before, one the lists do not see
        // (another year's event): the item is changed, it keeps its UID.
        if (!stored && g_error_matches(error, E_CAL_CLIENT_ERROR, E_CAL_CLIENT_ERROR_OBJECT_ID_ALREADY_EXISTS)) {
            // GLib wants an empty error on entry, so the first failure is cleared before the
            // second call. Both calls share the same deadline.
            g_clear_error(&error);
            stored = e_cal_client_modify_object_sync(list.client, fComponent, E_CAL_OBJ_MOD_ALL,
                                                     E_CAL_OPERATION_FLAG_NONE, deadline.Get(), &error);
        }
        // The store may have chosen another UID. It must be in the component before the clone
        // below is made, since Stored and later modifications find the item by it.
        if (stored && uid)
            i_cal_component_set_uid(fComponent, uid);
        g_free(uid);
    } else {
        stored = e_cal_client_modify_object_sync(list.client, fComponent, E_CAL_OBJ_MOD_ALL,
                                                 E_CAL_OPERATION_FLAG_NONE, deadline.Get(), &error);
    }
    if (!stored) {
        fCalendar.Refuse(CPDesktopStore::TakeError(error, &deadline));
        return false;
    }
    if (error)
        g_error_free(error);
    // From here on Store modifies instead of creating, and SetIdentifierText refuses. The clone on
    // the next line belongs to Stored, so later edits of this item do not reach the list.
    fNew = false;
    fCalendar.Stored(events, i_cal_component_clone(fComponent), added);
    return true;
}

StringPtr MacAppleCalendarStoreEvent::GetIdentifier(StringPtr out)
{
    return CPUTF8StringToPString(GetIdentifierText(), out);
}

CPDate MacAppleCalendarStoreEvent::GetStartDate() { return GetDay("DTSTART"); }
CPDate MacAppleCalendarStoreEvent::GetEndDate() { return GetDay("DTEND"); }

// Keeps the event's present form: a DATE for a whole day, otherwise midnight. An event without a
// start counts as a whole day, so its first start is a DATE.
void MacAppleCalendarStoreEvent::SetStartDate(CPDate date)
{
    TimeHolder time(MakeTime(date, IsAllDay()));
    i_cal_component_set_dtstart(fComponent, time.time);
}

void MacAppleCalendarStoreEvent::SetEndDate(CPDate date)
{
    const bool wholeDay = IsAllDay();
    // A whole day ends at the start of the next one.
    TimeHolder time(MakeTime(wholeDay ? date + kOneDay : date, wholeDay));
    i_cal_component_set_dtend(fComponent, time.time);
}

// The start goes first because SetEndDate learns from it whether the event is a whole day's. For 5
// March, a whole-day event gets DTSTART 5 March and DTEND 6 March; a timed one gets 5 March at
// 00:00:00 for both.
void MacAppleCalendarStoreEvent::SetDate(CPDate date)
{
    SetStartDate(date);
    SetEndDate(date);
}

bool MacAppleCalendarStoreEvent::IsAllDay()
{
    TimeHolder start(i_cal_component_get_dtstart(fComponent));
    // A new event, without a start yet, is a whole day's.
    return !start.time || i_cal_time_is_null_time(start.time) || i_cal_time_is_date(start.time);
}

// Both days are read before anything is written, then the start is rewritten in the new form,
// which SetEndDate relies on. A whole day of 5 March, stored as 5 to 6 March, becomes a start and
// an end at 00:00:00 on 5 March. Any time of day is lost. Missing days fall back to the start,
// then to today.
void MacAppleCalendarStoreEvent::SetAllDay(bool allDay)
{
    if (allDay == IsAllDay())
        return;
    const CPDate start = GetStartDate(), end = GetEndDate();
    TimeHolder time(MakeTime(start ? start : CPGetCurrentDate(), allDay));
    i_cal_component_set_dtstart(fComponent, time.time);
    SetEndDate(end ? end : (start ? start : CPGetCurrentDate()));
}

// Returns the text it was given, not what the component now holds.
ConstStringPtr MacAppleCalendarStoreEvent::SetTitle(ConstStringPtr text)
{
    SetPText("SUMMARY", text);
    return text;
}

ConstStringPtr MacAppleCalendarStoreEvent::SetNotes(ConstStringPtr text)
{
    SetPText("DESCRIPTION", text);
    return text;
}

StringPtr MacAppleCalendarStoreToDo::GetIdentifier(StringPtr out)
{
    return CPUTF8StringToPString(GetIdentifierText(), out);
}

ConstStringPtr MacAppleCalendarStoreToDo::SetTitle(ConstStringPtr text)
{
    SetPText("SUMMARY", text);
    return text;
}

ConstStringPtr MacAppleCalendarStoreToDo::SetNotes(ConstStringPtr text)
{
    SetPText("DESCRIPTION", text);
    return text;
}

// --- The calendar

MacAppleCalendarStoreCalendar::MacAppleCalendarStoreCalendar(CPDesktopStore& store, std::string_view name,
                                                             std::string_view identifierProperty, uint8_t kinds)
    : fStore(store), fName(name), fIdentifierProperty(identifierProperty), fKinds(kinds),
      fEvents(std::make_unique<List>()), fToDos(std::make_unique<List>())
{
    // The lists made by the initialisers have kind 0; Close replaces them with lists that know
    // their kind, which Fetch needs to choose components.
    Close();
}

MacAppleCalendarStoreCalendar::~MacAppleCalendarStoreCalendar() = default;

// Any kind other than kEvents gets the to-dos, so callers must pass a single kind and not a mask.
MacAppleCalendarStoreCalendar::List& MacAppleCalendarStoreCalendar::ListOf(uint8_t kind)
{
    return kind == kEvents ? *fEvents : *fToDos;
}

void MacAppleCalendarStoreCalendar::Refuse(std::string why)
{
    fError = std::move(why);
    Refused(fError);
}

// Empty before Open, after Close, and for a kind the calendar was not asked to hold.
std::string MacAppleCalendarStoreCalendar::GetSourceUID(uint8_t kind) const
{
    const List& list = kind == kEvents ? *fEvents : *fToDos;
    return list.source ? std::string(e_source_get_uid(list.source)) : std::string();
}

std::string MacAppleCalendarStoreCalendar::GetPlace() const
{
    // The name in French quotation marks, written as UTF-8 bytes. A calendar holding both kinds is
    // described as a calendar. Below, the literal is split before "ches" because c is a
    // hexadecimal digit and would be read as part of the escape.
    const std::string quoted = "\xC2\xAB " + fName + " \xC2\xBB";
    return (fKinds & kEvents) ? "le calendrier " + quoted + " du bureau"
                              : "la liste de t\xC3\xA2" "ches " + quoted + " du bureau";
}

// Connects each kind asked for, and succeeds only if all of them do: a failure on the to-dos also
// closes the events already connected. Whatever was fetched before is dropped, even when the call
// fails.
bool MacAppleCalendarStoreCalendar::Open()
{
    Close();
    fError.clear();
    for (const uint8_t kind : {kEvents, kToDos}) {
        if ((fKinds & kind) == 0)
            continue;
        List& list = ListOf(kind);
        const char* extension = kind == kEvents ? E_SOURCE_EXTENSION_CALENDAR : E_SOURCE_EXTENSION_TASK_LIST;
        {
            const CPDesktopStore::Sources sources = fStore.List(extension);
            for (ESource* source : sources.Items()) {
                const char* title = e_source_get_display_name(source);
                if (title && SameTitle(title, fName)) {
                    // The list takes a reference of its own, since it keeps the source after the
                    // enumeration has gone out of scope. The first matching title wins.
                    list.source = E_SOURCE(g_object_ref(source));
                    break;
                }
            }
        }
        std::string error;
        // No source bears the name yet, so a local one is made. If that fails, the client stays
        // null and the test below reports the error.
        if (!list.source)
            list.source = fStore.MakeLocalSource(extension, fName, error);
        if (list.source)
            list.client = Connect(list.source,
                                  kind == kEvents ? E_CAL_CLIENT_SOURCE_TYPE_EVENTS : E_CAL_CLIENT_SOURCE_TYPE_TASKS,
                                  error);
        if (!list.client) {
            Refuse(error);
            Close();
            return false;
        }
    }
    // The name the store shows, which may differ from the one asked by case or accents.
    if (const List& shown = (fKinds & kEvents) ? *fEvents : *fToDos; shown.source)
        fName = e_source_get_display_name(shown.source);
    return true;
}

// Replacing the lists destroys the old ones, which releases their components, clients and sources.
// Items already handed out keep their own clones and stay readable, but their Store is refused
// until the calendar is opened again.
void MacAppleCalendarStoreCalendar::Close()
{
    fEvents = std::make_unique<List>();
    fEvents->kind = kEvents;
    fToDos = std::make_unique<List>();
    fToDos->kind = kToDos;
}

// Fills the list once; later calls return at once, so changes made by other programs appear only
// after the calendar is opened again. A failure leaves fetched false, and the next call asks the
// store anew.
bool MacAppleCalendarStoreCalendar::Fetch(List& list)
{
    if (list.fetched)
        return true;
    if (!list.client) {
        Refuse("le calendrier n'est pas ouvert");
        return false;
    }
    CPDesktopDeadline deadline(CPDesktopStore::kCallMilliseconds);
    GError* error = nullptr;
    GSList* found = nullptr;
    // The query #t matches each object; the choice by kind and year is made below. The components
    // found belong to this method.
    if (!e_cal_client_get_object_list_sync(list.client, "#t", &found, deadline.Get(), &error)) {
        Refuse(CPDesktopStore::TakeError(error, &deadline));
        return false;
    }
    if (error)
        g_error_free(error);
    const int16_t year = CPGetCurrentYear();
    for (GSList* item = found; item; item = item->next) {
        auto* component = static_cast<ICalComponent*>(item->data);
        bool keep = i_cal_component_isa(component) ==
                    (list.kind == kEvents ? I_CAL_VEVENT_COMPONENT : I_CAL_VTODO_COMPONENT);
        if (keep && list.kind == kEvents) {
            // Only this year's events are seen, as the user's calendar pages them.
            TimeHolder start(i_cal_component_get_dtstart(component));
            // The year is that of the local day: a start at 23:30 UTC on 31 December 2023, on a
            // system one hour ahead, counts as 1 January 2024. An event without a start is left
            // out.
            const CPDate day = LocalDay(start.time);
            keep = day != 0 && CPGetYear(day) == year;
        }
        // A component's reference either moves into the list or is dropped here, which is why only
        // the nodes are freed after the loop.
        if (keep)
            list.items.push_back(component);
        else
            g_object_unref(component);
    }
    g_slist_free(found);
    list.fetched = true;
    return true;
}

// Brings a fetched list into line with a successful Store, without asking the store again. It owns
// the component it is given, and each path either puts it in the list or releases it.
void MacAppleCalendarStoreCalendar::Stored(bool events, ICalComponent* component, bool added)
{
    List& list = ListOf(events ? kEvents : kToDos);
    // Nothing to update: the first Fetch will bring the item from the store.
    if (!list.fetched) {
        g_object_unref(component);
        return;
    }
    const char* uid = i_cal_component_get_uid(component);
    const auto same = std::find_if(list.items.begin(), list.items.end(), [uid](ICalComponent* item) {
        const char* other = i_cal_component_get_uid(item);
        return uid && other && std::string_view(uid) == other;
    });
    bool keep = true;
    if (events) {
        TimeHolder start(i_cal_component_get_dtstart(component));
        const CPDate day = LocalDay(start.time);
        keep = day != 0 && CPGetYear(day) == CPGetCurrentYear();
    }
    if (same != list.items.end()) {
        // A known item is replaced in its place, so the indexes hold. If its new start is in
        // another year, it leaves the list instead, and the items after it move down by one.
        g_object_unref(*same);
        if (keep) {
            *same = component;
            return;
        }
        list.items.erase(same);
    } else if (keep && added) {
        // Only an added item is appended. That includes one whose creation turned into a change of
        // an existing UID, since the list may not have held it.
        list.items.push_back(component);
        return;
    }
    g_object_unref(component);
}

// 0 means either no events or a failed fetch; the failure is reported through Refuse.
uint32_t MacAppleCalendarStoreCalendar::CountEvents()
{
    return Fetch(*fEvents) ? uint32_t(fEvents->items.size()) : 0;
}

uint32_t MacAppleCalendarStoreCalendar::CountToDos() { return Fetch(*fToDos) ? uint32_t(fToDos->items.size()) : 0; }

// Indexes count from 1. Fetch must come before the size is read, since it fills the list. The
// caller owns the new object; on failure out is null. The object works on a clone, so its edits do
// not show in the list before Store.
bool MacAppleCalendarStoreCalendar::GetEvent(uint32_t index, CPCalendarEvent*& out)
{
    out = nullptr;
    if (index == 0 || !Fetch(*fEvents) || index > fEvents->items.size())
        return false;
    out = new MacAppleCalendarStoreEvent(*this, i_cal_component_clone(fEvents->items[index - 1]), false);
    return true;
}

bool MacAppleCalendarStoreCalendar::GetToDo(uint32_t index, CPCalendarToDo*& out)
{
    out = nullptr;
    if (index == 0 || !Fetch(*fToDos) || index > fToDos->items.size())
        return false;
    out = new MacAppleCalendarStoreToDo(*this, i_cal_component_clone(fToDos->items[index - 1]), false);
    return true;
}

// Makes an all-day event for today with a generated, marked UID. Nothing reaches the store or the
// list until the event's Store succeeds, so dropping the object leaves no trace. The caller owns
// it.
bool MacAppleCalendarStoreCalendar::NewEvent(CPCalendarEvent*& out)
{
    ICalComponent* component = i_cal_component_new(I_CAL_VEVENT_COMPONENT);
    auto* event = new MacAppleCalendarStoreEvent(*this, component, true);
    gchar* uid = e_util_generate_uid();
    event->SetIdentifierText(uid);
    g_free(uid);
    event->SetDate(CPGetCurrentDate());
    out = event;
    return true;
}

// Like NewEvent, but no day is set.
bool MacAppleCalendarStoreCalendar::NewToDo(CPCalendarToDo*& out)
{
    ICalComponent* component = i_cal_component_new(I_CAL_VTODO_COMPONENT);
    auto* todo = new MacAppleCalendarStoreToDo(*this, component, true);
    gchar* uid = e_util_generate_uid();
    todo->SetIdentifierText(uid);
    g_free(uid);
    out = todo;
    return true;
}

// Removes the item from the store first and from the list only once that has worked, so a failure
// leaves the indexes as they were. Afterwards the later items move down: with three items,
// removing 2 makes the former 3 the new 2. A caller removing several should go from the highest
// index to the lowest.
bool MacAppleCalendarStoreCalendar::Remove(uint8_t kind, uint32_t index)
{
    List& list = ListOf(kind);
    if (index == 0 || !Fetch(list) || index > list.items.size())
        return false;
    ICalComponent* component = list.items[index - 1];
    CPDesktopDeadline deadline(CPDesktopStore::kCallMilliseconds);
    GError* error = nullptr;
    // No recurrence id and the scope of all instances: a repeating item goes as a whole.
    if (!e_cal_client_remove_object_sync(list.client, i_cal_component_get_uid(component), nullptr, E_CAL_OBJ_MOD_ALL,
                                         E_CAL_OPERATION_FLAG_NONE, deadline.Get(), &error)) {
        Refuse(CPDesktopStore::TakeError(error, &deadline));
        return false;
    }
    if (error)
        g_error_free(error);
    g_object_unref(component);
    list.items.erase(list.items.begin() + (index - 1));
    return true;
}

bool MacAppleCalendarStoreCalendar::RemoveEvent(uint32_t index) { return Remove(kEvents, index); }
bool MacAppleCalendarStoreCalendar::RemoveToDo(uint32_t index) { return Remove(kToDos, index); }
