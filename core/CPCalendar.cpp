/*
 * Supplies the calendar operations that can be built from the others: search by identifier,
 * removal of all entries and the UTF-8 setters. Events and to-dos share two templates, which
 * receive the count, get and remove calls as lambdas, so an implementation's overrides are the
 * ones used.
 */
#include "core/CPCalendar.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <memory>

namespace {

// Walks the entries from index 1 and skips those that cannot be fetched. Each one fetched is owned
// by the unique_ptr, so a mismatch is deleted and a match released to the caller. When nothing
// matches, out is left as it was.
template <class Entry, class Count, class Get>
bool FindEntry(ConstStringPtr identifier, Entry*& out, Count count, Get get)
{
    const uint32_t n = count();
    for (uint32_t i = 1; i <= n; ++i) {
        Entry* raw = nullptr;
        if (!get(i, raw) || raw == nullptr)
            continue;
        std::unique_ptr<Entry> entry(raw);
        Str255 id = {0};
        entry->GetIdentifier(id);
        if (CPEqualPStrings(id, identifier, true)) {
            out = entry.release();
            return true;
        }
    }
    return false;
}

// The count is asked again after each removal, so a remove that reports success must really lower
// it, or the loop does not end.
template <class Count, class Remove>
bool RemoveAll(Count count, Remove remove)
{
    while (count() != 0)
        if (!remove(1))
            return false;
    return true;
}

} // namespace

StringPtr CPCalendarEvent::GetTitle(StringPtr out) { return CPSetPString(out, {}); }
StringPtr CPCalendarEvent::GetNotes(StringPtr out) { return CPSetPString(out, {}); }
StringPtr CPCalendarToDo::GetTitle(StringPtr out) { return CPSetPString(out, {}); }
StringPtr CPCalendarToDo::GetNotes(StringPtr out) { return CPSetPString(out, {}); }

void CPCalendarEvent::SetTitleText(std::string_view utf8)
{
    // The converted text lives on the stack, so an override of SetTitle has to copy what it wants
    // to keep.
    Str255 text;
    SetTitle(CPUTF8StringToPString(utf8, text));
}

void CPCalendarEvent::SetNotesText(std::string_view utf8)
{
    Str255 text;
    SetNotes(CPUTF8StringToPString(utf8, text));
}

void CPCalendarToDo::SetTitleText(std::string_view utf8)
{
    Str255 text;
    SetTitle(CPUTF8StringToPString(utf8, text));
}

void CPCalendarToDo::SetNotesText(std::string_view utf8)
{
    Str255 text;
    SetNotes(CPUTF8StringToPString(utf8, text));
}

bool CPCalendar::FindEvent(ConstStringPtr identifier, CPCalendarEvent*& out)
{
    return FindEntry(
        identifier, out, [this] { return CountEvents(); },
        [this](uint32_t i, CPCalendarEvent*& e) { return GetEvent(i, e); });
}

bool CPCalendar::FindToDo(ConstStringPtr identifier, CPCalendarToDo*& out)
{
    return FindEntry(
        identifier, out, [this] { return CountToDos(); },
        [this](uint32_t i, CPCalendarToDo*& e) { return GetToDo(i, e); });
}

bool CPCalendar::RemoveAllEvents()
{
    return RemoveAll([this] { return CountEvents(); }, [this](uint32_t i) { return RemoveEvent(i); });
}

bool CPCalendar::RemoveAllToDos()
{
    return RemoveAll([this] { return CountToDos(); }, [this](uint32_t i) { return RemoveToDo(i); });
}
