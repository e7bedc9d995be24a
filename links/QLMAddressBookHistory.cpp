#include "links/QLMAddressBookHistory.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "links/CPSOAPAddressBook.h"

#include <memory>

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
    if (!OpenExternLinkAddressBook(link, linkName, opened))
        return false;
    const std::unique_ptr<CPAddressBook> book(opened);
    CPAddressBookEvent* created = nullptr;
    if (!book->NewEvent(created))
        return false;
    bool saved = false;
    {
        const std::unique_ptr<CPAddressBookEvent> entry(created);
        Str255 text;
        entry->SetField(kCPABDate, CPDateToPString(event.date, text));
        entry->SetField(kCPABType, MacText(event.title, text));
        entry->SetField(kCPABNote, MacText(event.text, text));
        entry->SetField(kCPABAmount, CPNumberToPString(text, 2, false, event.amount));
        if (!event.companyId.empty())
            entry->SetField(kCPABEventCompany, MacText(event.companyId, text));
        if (!event.personId.empty())
            entry->SetField(kCPABEventPerson, MacText(event.personId, text));
        saved = entry->Save();
    }
    if (!saved) {
        Str255 message;
        CPGetIndString(kHistoryAlerts, kEventNotAdded, message);
        CPReplaceCaretParams(message, linkName, CPPString(""));
        CPShowAlert(message);
    }
    return saved;
}
