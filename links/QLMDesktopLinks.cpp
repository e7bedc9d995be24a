#include "links/QLMDesktopLinks.h"

#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "links/MacAppleAddressBook.h"
#include "links/MacAppleiCalCalendar.h"
#include "links/QLMCalendarFile.h"
#include "platform/CPContactCards.h"
#include "platform/CPDesktopStore.h"
#include "platform/CPPreferences.h"

#include <algorithm>
#include <set>

namespace {

// Asked once in the user's life with the store: the folder's cards, which
// the program kept until now, go into the desktop's contacts on "Oui".
void OfferCardsFolder(MacAppleAddressBook& book, const CPFileSpec& folder)
{
    CPPreferences settings;
    bool offered = false;
    settings.GetBoolean(kQLMCardsFolderOffered, false, offered);
    if (offered)
        return;
    std::error_code error;
    if (!std::filesystem::is_directory(CPFileSpecToUTF8Path(folder), error))
        return;
    CPContactCardFolder files(folder);
    std::vector<CPContactCard> cards;
    if (!files.ReadAll(cards) || cards.empty())
        return;
    settings.SetBoolean(kQLMCardsFolderOffered, true);
    const std::string question = "Vos contacts sont d\xC3\xA9sormais ceux du bureau. Voulez-vous y ajouter les " +
                                 std::to_string(cards.size()) + " fiches du dossier " +
                                 CPFileSpecToUTF8Path(folder) + " ?";
    Str255 text;
    if (!CPAskYesNo(CPUTF8StringToPString(question, text)))
        return;
    std::set<std::string> known;
    for (intptr_t i = 1; i <= book.CountEntries(kCPABAll); ++i) {
        CPAddressBookRef ref = 0;
        CPAddressBookEntry* entry = nullptr;
        if (book.GetEntryAt(kCPABAll, i, ref, &entry) && entry) {
            Str255 id = {0};
            known.insert(CPPStringToUTF8String(entry->GetUniqueId(id)));
            delete entry;
        }
    }
    CPContactCards& store = book.GetCards();
    bool refused = false;
    for (const CPContactCard& card : cards) {
        MacApplePerson person;
        if (!MacAppleAddressBook::ReadCard(card.text, person))
            continue;
        if (person.uid.empty())
            person.uid = files.StableUIDFor(card);
        // A card brought in before, or one the desktop already had, stays as it is there.
        if (known.count(person.uid))
            continue;
        CPContactCard copy{{}, MacAppleAddressBook::MakeCard(person, store.GetVersion())};
        refused = !store.Write(copy, person.uid) || refused;
    }
    if (refused)
        QLMTellStoreRefused(store.GetName(), store.GetError());
    book.Open(nullptr, nullptr);
}

// A calendar file that cannot be opened (a file there that does not read
// whole as a calendar) is left as it is and said: the store's calendar says
// the same of itself.
void TellFileUnreachable(std::string_view name)
{
    Str255 text;
    QLMShowLinkAlert(kQLMLinkCannotReach, CPUTF8StringToPString(std::string(name) + ".ics", text));
}

// The schedule's calendar file, which says when it cannot be opened.
class EventCalendarFile : public MacAppleiCalCalendar {
public:
    using MacAppleiCalCalendar::MacAppleiCalCalendar;
    bool Open() override
    {
        if (MacAppleiCalCalendar::Open())
            return true;
        TellFileUnreachable(GetName());
        return false;
    }
};

} // namespace

void QLMShowLinkAlert(int16_t item, ConstStringPtr name)
{
    Str255 message;
    CPGetIndString(kQLMLinkAlerts, item, message);
    // The name is clipped so that the message stays within 255 bytes.
    const size_t room = 255 - std::min<size_t>(255, size_t(message[0] > 2 ? message[0] - 2 : 0));
    const std::string_view whole = CPPStringView(name);
    Str255 clipped;
    CPSetPString(clipped, whole.substr(0, std::min(whole.size(), room)));
    CPReplaceCaretParams(message, clipped, CPPString(""));
    CPShowAlert(message);
}

void QLMTellStoreRefused(std::string_view name, std::string_view why)
{
    Str255 text;
    QLMShowLinkAlert(kQLMLinkCannotReach, CPUTF8StringToPString(name, text));
    CPDesktopStore::Log("Quillmont : " + std::string(name) + " : " + std::string(why));
}

bool QLMStoreCalendar::Open()
{
    fTold = false;
    return MacAppleCalendarStoreCalendar::Open();
}

void QLMStoreCalendar::Refused(const std::string& why)
{
    // One message an operation: the calls after the first refusal would repeat it.
    if (fTold)
        return;
    fTold = true;
    QLMTellStoreRefused(GetName(), why);
}

std::unique_ptr<QLMCalendar> QLMOpenGroupCalendar(const CPFileSpec& folder, std::string_view name)
{
    CPDesktopStore* store = CPDesktopStore::Get();
    if (!store)
        return QLMOpenGroupCalendarFile(folder, name);
    auto calendar = std::make_unique<QLMStoreCalendar>(*store, name, kQLMCalendarMarker,
                                                       MacAppleCalendarStoreCalendar::kToDos);
    // Refused, it says so, and its tasks are refused in turn: nothing goes to the file instead.
    calendar->Open();
    return std::make_unique<QLMCalendarTasks>(std::move(calendar));
}

std::unique_ptr<QLMCalendar> QLMOpenGroupCalendarFile(const CPFileSpec& folder, std::string_view name)
{
    std::unique_ptr<QLMCalendarFile> file = QLMCalendarFile::Open(folder, name);
    if (!file)
        TellFileUnreachable(name);
    return file;
}

std::unique_ptr<CPCalendar> QLMMakeEventCalendar(const CPFileSpec& folder, std::string_view name)
{
    if (CPDesktopStore* store = CPDesktopStore::Get())
        return std::make_unique<QLMStoreCalendar>(*store, name, kQLMCalendarMarker,
                                                  MacAppleCalendarStoreCalendar::kEvents);
    return std::make_unique<EventCalendarFile>(folder, name, kQLMCalendarMarker);
}

std::unique_ptr<MacAppleAddressBook> QLMOpenSystemAddressBook(const CPFileSpec* cardsFolder)
{
    CPFileSpec folder{};
    if (cardsFolder)
        folder = *cardsFolder;
    else if (!MacAppleAddressBook::GetDefaultFolder(folder))
        return nullptr;
    CPDesktopStore* store = CPDesktopStore::Get();
    if (!store) {
        auto book = std::make_unique<MacAppleAddressBook>(folder);
        return book->Open(nullptr, nullptr) ? std::move(book) : nullptr;
    }
    std::string error;
    std::unique_ptr<CPDesktopContactCards> cards = CPDesktopContactCards::Connect(*store, error);
    if (!cards) {
        QLMTellStoreRefused("les contacts du bureau", error);
        return nullptr;
    }
    const std::string name = cards->GetName();
    auto book = std::make_unique<MacAppleAddressBook>(std::move(cards));
    if (!book->Open(nullptr, nullptr)) {
        QLMTellStoreRefused(name, book->GetCards().GetError());
        return nullptr;
    }
    OfferCardsFolder(*book, folder);
    return book;
}
