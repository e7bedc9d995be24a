/*
 * Records a third party's event in the address book its link opens. QLMAddAddressBookHistoryEvent
 * owns the opened book for the length of the call and hands it to QLMWriteAddressBookHistory,
 * which fills one event or falls back on the notes of entries found by identifier. Once an event
 * was created, its save alone decides the result: when that fails, the notes are not tried.
 */
#include "links/QLMAddressBookHistory.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "links/CPSOAPAddressBook.h"

#include <memory>
#include <string>

namespace {
constexpr int16_t kHistoryAlerts = 614;
constexpr int16_t kEventNotAdded = 12;

StringPtr MacText(const std::string& utf8, StringPtr out) { return CPUTF8StringToPString(utf8, out); }
} // namespace

bool QLMAddAddressBookHistoryEvent(const QLMExternLink& link, const QLMHistoryEvent& event)
{
    Str255 linkName;
    MacText(event.linkName, linkName);
    CPAddressBook* opened = nullptr;
    if (!OpenExternLinkAddressBook(link, linkName, opened, event.directoryStore))
        return false;
    const std::unique_ptr<CPAddressBook> book(opened);
    const bool saved = QLMWriteAddressBookHistory(*book, event);
    if (!saved) {
        Str255 message;
        CPGetIndString(kHistoryAlerts, kEventNotAdded, message);
        CPReplaceCaretParams(message, linkName, CPPString(""));
        CPShowAlert(message);
    }
    return saved;
}

bool QLMWriteAddressBookHistory(CPAddressBook& book, const QLMHistoryEvent& event)
{
    Str255 text;
    CPAddressBookEvent* created = nullptr;
    if (book.NewEvent(created) && created) {
        const std::unique_ptr<CPAddressBookEvent> entry(created);
        entry->SetField(kCPABDate, CPDateToPString(event.date, text));
        entry->SetField(kCPABType, MacText(event.title, text));
        entry->SetField(kCPABNote, MacText(event.text, text));
        entry->SetField(kCPABAmount, CPNumberToPString(text, 2, false, event.amount));
        // An empty identifier leaves its field unset rather than set to an empty text.
        if (!event.companyId.empty())
            entry->SetField(kCPABEventCompany, MacText(event.companyId, text));
        if (!event.personId.empty())
            entry->SetField(kCPABEventPerson, MacText(event.personId, text));
        return entry->Save();
    }
    Str255 date, note;
    CPDateToPString(event.date, date);
    MacText(event.text, note);
    std::string line = std::string(CPPStringView(date)) + " - " + std::string(CPPStringView(note));
    // A length-prefixed string holds 255 bytes at most, so a 300-byte line loses its last 45.
    CPSetPString(text, std::string_view(line).substr(0, 255));
    bool written = false;
    for (const std::string* id : {&event.companyId, &event.personId}) {
        if (id->empty())
            continue;
        Str255 idText;
        CPAddressBookRef ref = 0;
        CPAddressBookEntry* got = nullptr;
        // Reset for each identifier, so the last non-empty one decides: a company's note saved and
        // then a person not found gives false.
        written = false;
        if (!book.FindEntryById(MacText(*id, idText), ref) || !book.GetEntry(ref, got) || !got)
            continue;
        const std::unique_ptr<CPAddressBookEntry> entry(got);
        // The entry is saved only once the note was appended.
        written = entry->AppendNote(text, false) && entry->Save();
    }
    return written;
}
