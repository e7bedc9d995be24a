// The group's calendar and contacts in a private Evolution Data Server: the
// balances become one task "Soldes" of the task list named after the group,
// updated by the next sending; the schedule's events of the year, replaced
// by the next export under the same identifiers; the vCard folder offered
// once to the desktop's contacts; a store that vanishes in the middle says
// "Impossible d'accéder à ^1 !" and leaves the group's record as it was.
// The store's own files are read back by python3-icalendar and -vobject.
#include "links/QLMDesktopLinks.h"

#include "group/QLMUserEcheancier.h"
#include "links/MacAppleAddressBook.h"
#include "links/MacAppleiCalCalendar.h"
#include "links/QLMUserSendSoldesAssistantForm.h"
#include "records/CPRecordDates.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMUserLinksFixture.h"
#include "tests/platform/CPDesktopTestSession.h"
#include "tests/ui/CPAssistantPageItems.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "ui/CPAssistantFormItem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

using Form = QLMUserSendSoldesAssistantForm;
using Prefs = QLMUserSendSoldesPrefs;

// Spelled as UTF-8 bytes. The tests use this one name to open the store's calendar, to find the
// calendar file on the bare bus and to check the messages.
constexpr const char* kGroupName = "Soci\xC3\xA9t\xC3\xA9.soc";

// Zero-padded, as the read-back text writes its dates: 5 March 2024 gives "2024-03-05", so a plain
// string search finds the day.
std::string Iso(CPDate date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", CPGetYear(date), CPGetMonth(date), CPGetDay(date));
    return text;
}

std::string Lines(std::string text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        out += text[i] == '\r' ? std::string("\\n") : std::string(1, text[i]);
    return out;
}

// Shared by the balances and schedule suites through two aliases: a group with one account and a
// schedule, whose two calendar hooks open calendars for fDir. What the program writes goes through
// those hooks; what the tests check comes back through StoreFile.
class DesktopStoreLinks : public QLMUserLinksTest {
protected:
    DesktopStoreLinks()
    {
        // The account's file is created first, so AddCompte is given the spec of a file that
        // exists.
        WriteFile(Path("Courant"), "");
        compteId = group.AddCompte(SpecOf(Path("Courant")), 0);
        group.SetCompteOfKind(1, QLMUserEcheancier::kKind, true);
        // The program's calendars, beside the test's folder.
        links.systemCalendar = [this](std::string_view name) { return QLMOpenGroupCalendar(SpecOf(fDir), name); };
        // The schedule's export goes through this hook and the balances through the one above, so
        // a test can replace one without touching the other.
        links.eventCalendar = [this](std::string_view name) { return QLMMakeEventCalendar(SpecOf(fDir), name); };
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so StoreFile can dereference
        // the pointer without a check of its own.
        store = CPTestDesktopStore();
        ASSERT_NE(store, nullptr);
    }
    Prefs Stored()
    {
        // The record is initialised before the group fills it, and each call reads the group
        // again: a copy taken earlier does not show what a later sending stored.
        Prefs prefs;
        InitQLMUserSendSoldesPrefs(prefs);
        group.GetSendSoldesPrefs(prefs);
        return prefs;
    }
    // The store's calendar or task list of the group, as its file says.
    std::string StoreFile(uint8_t kind, const std::function<bool(const std::string&)>& done)
    {
        MacAppleCalendarStoreCalendar calendar(*store, kGroupName, kQLMCalendarMarker, kind);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void and
        // this one returns the text.
        EXPECT_TRUE(calendar.Open()) << calendar.GetError();
        // The store's file is found by the source's identifier, not by the group's name, so the
        // calendar has to be opened before its file can be read.
        const std::string uid = calendar.GetSourceUID(kind);
        const std::string folder = kind == MacAppleCalendarStoreCalendar::kEvents ? "calendar" : "tasks";
        // The reading is passed as a function, not as a text, so the wait can read the file again
        // until done accepts what it says.
        return CPTestWaitForStoreFile([&] { return CPTestReadStoreICS(folder, uid); }, done);
    }

    // Borrowed from CPTestDesktopStore: the fixture does not delete it.
    CPDesktopStore* store = nullptr;
    ResID compteId = 0;
};

using DesktopStoreBalances = DesktopStoreLinks;

// Sends twice by two routes, first through the assistant's pages, then by SendSoldes directly. The
// two meet in the record's taskID: the second must find the first's task by it, or the file would
// hold two.
TEST_P(DesktopStoreBalances, TheBalancesAreOneTaskOfTheGroupsTaskListUpdatedByTheNextSending)
{
    CPRecordingListFactory factory;
    // The assistant's calendar route, finished: the task's identifier is kept.
    auto* form = new Form(group, [](std::string&) { return false; });
    form->Open(false);
    // The literal is cut after \xA2 because a hex escape takes in all the hex digits that follow
    // it, and the c of "che" is one. The other cut strings here are cut for the same reason.
    CPAssistantFormRadioBtn* calendar =
        CPAssistantItemTitled<CPAssistantFormRadioBtn>(*form, "Envoi par une t\xC3\xA2" "che du calendrier (iCal)");
    ASSERT_NE(calendar, nullptr);
    // The value is set before the action is sent, so the form finds the button already on when it
    // handles the choice.
    calendar->SetIntValue(1);
    calendar->ActionFromPeer();
    form->GetNextButton()->ActionFromPeer();
    // Fatal, since the title and the text checked next belong to this page.
    ASSERT_EQ(form->GetCurrentPageNumber(), 6);
    Str255 title;
    form->GetStepTitle()->GetTitle(title);
    EXPECT_EQ(CPPStringToUTF8String(title), "Le calendrier a \xC3\xA9t\xC3\xA9 mis \xC3\xA0 jour avec succ\xC3\xA8s.");
    EXPECT_NE(CPAssistantItemTitled<CPAssistantFormStaticText>(
                  *form, "Calendrier : la liste de t\xC3\xA2" "ches \xC2\xAB Soci\xC3\xA9t\xC3\xA9.soc \xC2\xBB du bureau."),
              nullptr)
        << "the page says which calendar it was";
    // The identifier is read from the group's record after this step, not from the form, which
    // shows that the assistant stored it. The form is not touched again from here on.
    form->GetNextButton()->ActionFromPeer();
    const std::string id(Stored().TextView(Prefs::taskID));
    // An empty identifier would turn the later search for "|id|id|" into a search for bare
    // separators, which proves nothing.
    ASSERT_FALSE(id.empty());

    // The next sending finds it by its identifier and changes it.
    Prefs prefs = Stored();
    // SendSoldes works on the record it is given and may change its taskID; the next line checks
    // that it kept the one it had.
    ASSERT_TRUE(group.SendSoldes(prefs));
    EXPECT_EQ(std::string(prefs.TextView(Prefs::taskID)), id);

    const std::string file = StoreFile(MacAppleCalendarStoreCalendar::kToDos, [&](const std::string& t) {
        return t.find("VTODO|Soldes|") != std::string::npos;
    });
    EXPECT_EQ(file.find("ERROR"), std::string::npos) << file;
    // A sending that added a task instead of changing the first would give 2 here.
    EXPECT_EQ(CPTestCount(file, "VTODO|"), 1u) << "one task, found again: " << file;
    // Fields are separated by "|": the kind, the title, then the notes, which must equal the
    // group's own balances text once its line breaks are rewritten by Lines.
    EXPECT_NE(file.find("VTODO|Soldes|" + Lines(group.MakeSoldesText()) + "|"), std::string::npos)
        << "the balances as its notes: " << file;
    // The identifier stands twice, then two empty fields, then the due date: with id X on 5 March
    // 2024 the text sought is "|X|X|||2024-03-05".
    EXPECT_NE(file.find("|" + id + "|" + id + "|||" + Iso(CPGetCurrentDate())), std::string::npos)
        << "due today, marked as the program's: " << file;
    EXPECT_NE(file.find("Courant"), std::string::npos) << file;
}

// A first sending succeeds, then the calendar's services are ended between the opening and the
// writing of a second one. The refusal must show one message and leave the caller's record alone.
TEST_P(DesktopStoreBalances, AStoreThatVanishesInTheMiddleSaysSoAndTheRecordStaysAsItWas)
{
    Prefs prefs = Stored();
    // The assistant is not used here, so the method it would have recorded is set by hand.
    prefs.Set(Prefs::sendMethod, uint8_t(Form::kMethodCalendar));
    ASSERT_TRUE(group.SendSoldes(prefs));
    const std::string id(prefs.TextView(Prefs::taskID));
    ASSERT_FALSE(id.empty());

    // The calendar opens, then its factory goes before the task is written.
    int ended = 0;
    // The order matters: the calendar is opened while the services still run, and is returned once
    // they are gone, so the failure falls on the writing and not on the opening.
    links.systemCalendar = [this, &ended](std::string_view name) {
        std::unique_ptr<QLMCalendar> calendar = QLMOpenGroupCalendar(SpecOf(fDir), name);
        // Two services are ended, the backend's process and the factory, and their counts added:
        // one of them running is enough for the check on ended.
        ended = CPTestEndDesktopServices("org.gnome.evolution.dataserver.Subprocess.Backend.Calendar") +
                CPTestEndDesktopServices("org.gnome.evolution.dataserver.Calendar");
        return calendar;
    };
    Prefs again = prefs;
    // A value unlike the identifier of the first sending, so that a record left alone can be told
    // from one set back to the earlier task.
    again.SetText(Prefs::taskID, std::string_view("autre"));
    Prefs before = again;
    EXPECT_FALSE(group.SendSoldes(again));
    // Shows that the hook ran and did end something; without it, a refusal for some other reason
    // would pass too.
    EXPECT_GT(ended, 0);
    EXPECT_EQ(std::string(again.TextView(Prefs::taskID)), std::string(before.TextView(Prefs::taskID)))
        << "the record keeps what it had";
    // The presenter has recorded since the start of the test, so a single message also means that
    // the first, successful sending said nothing.
    const std::vector<std::string> shown = UTF8(presenter.shown);
    ASSERT_EQ(shown.size(), 1u) << "one message";
    EXPECT_EQ(shown[0], "Impossible d'acc\xC3\xA9" "der \xC3\xA0 Soci\xC3\xA9t\xC3\xA9.soc !");
}

using DesktopStoreSchedule = DesktopStoreLinks;

// The identifier of the rent's event, operation 11.
std::string RentUID(const QLMUserEcheancier& schedule)
{
    // The identifiers run parallel to the items, one index for both; at() throws if the list is
    // shorter than the items.
    const std::vector<std::string> identifiers = schedule.MakeEventIdentifiers();
    for (size_t i = 0; i < schedule.GetItems().size(); ++i)
        if (schedule.GetItems()[i].Get(QLMUserEcheancierItem::dataID) == 11)
            return identifiers.at(i);
    // Given when operation 11 is not in the schedule; the search of the store's file for the
    // identifier then fails.
    return "none";
}

// Exports twice unchanged, then once more after an event has moved and another has gone. The store
// must hold the schedule's present items each time, and the rent must keep one identifier
// throughout.
TEST_P(DesktopStoreSchedule, TheYearsEventsAreWrittenAndTheNextExportReplacesThemUnderTheSameIdentifiers)
{
    const CPDate today = RecordCurrentDate();
    // Makes one schedule item. The calls below all pass kind 1, so extra stays 0 in this test.
    const auto event = [](uint8_t kind, int32_t dataId, CPDate date, const char* label, double amount) {
        QLMUserEcheancierItem item;
        InitQLMUserEcheancierItem(item);
        item.Set(QLMUserEcheancierItem::type, kind);
        item.Set(QLMUserEcheancierItem::dataID, dataId);
        item.Set(QLMUserEcheancierItem::date, date);
        Str255 text;
        item.SetText(QLMUserEcheancierItem::libelle, CPUTF8StringToPString(label, text));
        item.Set(QLMUserEcheancierItem::montant, amount);
        item.Set(QLMUserEcheancierItem::extra, kind == 2 ? 1 : 0);
        return item;
    };
    // January 1 of the next year: with today on 10 May 2024, 1 January 2025. It puts one event
    // past the end of the current year.
    const CPDate january = CPMakeDate(1, 1, int16_t(CPGetYear(today) + 1));
    // Dates count seconds, so 3 * 86400 is three days back: an event already late is exported with
    // the others.
    StoreValidEvents(group, compteId,
                     {event(1, 11, today, "Loyer", -800), event(1, 12, today - 3 * 86400, "Retard", 120),
                      event(1, 13, january, "Assurance", -300)});
    std::string firstUID;
    {
        // The block closes this schedule before the events are stored anew, so the later export
        // works from a schedule that reads them afresh.
        QLMUserEcheancier schedule(group, true);
        schedule.OpenSchedule(nullptr);
        ASSERT_EQ(schedule.GetItems().size(), 3u);
        // Run twice on purpose: the second export finds the events of the first in the store and
        // has to replace them.
        schedule.DoCommand(QLMUserEcheancier::kExportCommand);
        schedule.DoCommand(QLMUserEcheancier::kExportCommand);
        const std::vector<std::string> notes = UTF8(presenter.shown);
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[1], "L'\xC3\xA9" "ch\xC3\xA9" "ancier a \xC3\xA9t\xC3\xA9 \xC3\xA9" "crit dans le calendrier "
                            "\xC2\xAB Soci\xC3\xA9t\xC3\xA9.soc \xC2\xBB du bureau.");
        // Taken while this schedule is open, for comparison with the one a new schedule gives
        // after the change.
        firstUID = RentUID(schedule);
    }
    std::string file = StoreFile(MacAppleCalendarStoreCalendar::kEvents, [](const std::string& t) {
        return t.find("VEVENT|Assurance") != std::string::npos;
    });
    // Exports that piled up would give 2 x 3 = 6 events.
    EXPECT_EQ(CPTestCount(file, "VEVENT|"), 3u) << "one event an item, after two exports: " << file;
    // The notes hold the account, the label and the amount on lines of their own; the amount -800
    // is written with a comma and two decimals.
    EXPECT_NE(file.find("VEVENT|Loyer|Compte : Courant\\nLibell\xC3\xA9 : Loyer\\nMontant : -800,00"), std::string::npos)
        << file;
    // An event of a whole day ends on the day after it, as iCalendar counts it: for 5 March 2024
    // the dates read "2024-03-05|2024-03-06".
    EXPECT_NE(file.find("|" + firstUID + "|" + firstUID + "|" + Iso(today) + "|" + Iso(today + 86400) + "|"),
              std::string::npos)
        << file;
    // Its day and the next: on the year's last day, today's events end on January 1 too.
    EXPECT_EQ(CPTestCount(file, "|" + Iso(january) + "|" + Iso(january + 86400) + "|"), 1u)
        << "next year's, written once: " << file;

    // The rent moves to tomorrow and the late payment goes: the rent's event
    // keeps its identifier, the late one's goes with it.
    StoreValidEvents(group, compteId,
                     {event(1, 11, today + 86400, "Loyer", -850), event(1, 13, january, "Assurance", -300)});
    {
        QLMUserEcheancier schedule(group, true);
        schedule.OpenSchedule(nullptr);
        schedule.DoCommand(QLMUserEcheancier::kExportCommand);
        // The schedule object is new and the rent's date and amount have changed, so the
        // identifier depends on neither.
        EXPECT_EQ(RentUID(schedule), firstUID);
    }
    // The wait looks for the new amount, which the file of the earlier exports does not contain,
    // so that file cannot be taken for the new one.
    file = StoreFile(MacAppleCalendarStoreCalendar::kEvents,
                     [](const std::string& t) { return t.find("-850,00") != std::string::npos; });
    EXPECT_EQ(CPTestCount(file, "VEVENT|"), 2u) << file;
    EXPECT_EQ(file.find("Retard"), std::string::npos) << file;
    // The old identifier now stands before tomorrow's date: the event was moved, not replaced by a
    // stranger.
    EXPECT_NE(file.find("|" + firstUID + "|" + firstUID + "|" + Iso(today + 86400) + "|"), std::string::npos) << file;
    // Two exports before the change and one after it: 2 + 1 = 3.
    EXPECT_EQ(presenter.shown.size(), 3u) << "a note at each command, no refusal";
}

// Needs no group: a store, a temporary folder of cards and a presenter that records both the
// questions asked and the messages shown.
class DesktopStoreContacts : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = CPTestDesktopStore();
        ASSERT_NE(store, nullptr);
        // Made here because an ofstream creates a file but not the folder it goes into.
        std::filesystem::create_directories(folder.Path() / "Contacts");
    }
    void WriteCard(const std::string& name, const std::string& text)
    {
        // Binary keeps the CR LF line ends as given, and the temporary stream closes at the end of
        // the statement, so the card is on disk when the function returns.
        std::ofstream(folder.Path() / "Contacts" / name, std::ios::binary) << text;
    }
    CPDesktopStore* store = nullptr;
    CPTemporaryFolder folder;
    CPRecordingPresenter presenter;
};

TEST_F(DesktopStoreContacts, TheCardsFolderIsOfferedOnceAndAVanishedStoreSaysSo)
{
    // A version 4.0 card whose TYPE is quoted because it holds a comma; the book it enters reports
    // version 3 below.
    WriteCard("paul.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:paul-1\r\nFN:Paul Martin\r\nN:Martin;Paul;;;\r\n"
                          "TEL;TYPE=\"work,voice\":01 02 03 04 05\r\nEND:VCARD\r\n");
    WriteCard("sans-uid.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Dur\xC3\xA9;Zo\xC3\xA9;;;\r\nFN:Zo\xC3\xA9 Dur\xC3\xA9\r\nEND:VCARD\r\n");
    const CPFileSpec cards = folder.Spec("Contacts");
    std::unique_ptr<MacAppleAddressBook> book = QLMOpenSystemAddressBook(&cards);
    ASSERT_TRUE(book);
    ASSERT_EQ(presenter.asked.size(), 1u) << "the folder is offered";
    EXPECT_NE(CPMacRomanBytesToUTF8(presenter.asked[0]).find("ajouter les 2 fiches du dossier"), std::string::npos)
        << CPMacRomanBytesToUTF8(presenter.asked[0]);
    EXPECT_EQ(book->GetCards().GetVersion(), 3) << "the desktop's book";
    CPAddressBookRef ref = 0;
    // The result and the reference say two things: true means that the search worked, and a
    // reference of 0 that nothing was found, so both are checked.
    ASSERT_TRUE(book->FindEntryById(CPPString("paul-1"), ref));
    ASSERT_NE(ref, 0) << "brought in under its own UID";
    // The name of the file without its extension, sans-uid.vcf, serves as the identifier.
    ASSERT_TRUE(book->FindEntryById(CPPString("sans-uid"), ref));
    ASSERT_NE(ref, 0) << "a card without UID, under the one the folder gave it";
    CPAddressBookEntry* got = nullptr;
    ASSERT_TRUE(book->GetEntry(ref, got));
    // GetEntry hands over a raw pointer, and the test takes ownership of it here.
    std::unique_ptr<CPAddressBookEntry> zoe(got);
    Str255 text = {0};
    ASSERT_TRUE(zoe->GetField(kCPABFirstName, text));
    EXPECT_EQ(CPPStringToUTF8String(text), "Zo\xC3\xA9");
    // The entry is freed before the book it came from, which is closed two lines further on.
    zoe.reset();
    const intptr_t count = book->CountEntries(kCPABAll);
    book.reset();

    // Asked once in all: the next opening, or a card added to the folder since, asks nothing.
    WriteCard("autre.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:autre\r\nN:Autre;;;;\r\nEND:VCARD\r\n");
    book = QLMOpenSystemAddressBook(&cards);
    ASSERT_TRUE(book);
    EXPECT_EQ(presenter.asked.size(), 1u);
    // An equal count shows that autre.vcf was not brought in silently either.
    EXPECT_EQ(book->CountEntries(kCPABAll), count);

    // The store goes while an entry is being written: the book says so and keeps the entry to write.
    CPAddressBookEntry* made = nullptr;
    ASSERT_TRUE(book->NewEntry(kCPABPerson, made));
    std::unique_ptr<CPAddressBookEntry> entry(made);
    entry->SetField(kCPABLastName, CPPString("Perdu"));
    EXPECT_GT(CPTestEndDesktopServices("org.gnome.evolution.dataserver.Subprocess.Backend.AddressBook") +
                  CPTestEndDesktopServices("org.gnome.evolution.dataserver.AddressBook"),
              0);
    EXPECT_FALSE(entry->Save());
    ASSERT_EQ(presenter.shown.size(), 1u);
    const std::string shown = CPMacRomanBytesToUTF8(presenter.shown[0]);
    // rfind from position 0 tests the start of the text: it gives 0 when the message begins with
    // these words.
    EXPECT_EQ(shown.rfind("Impossible d'acc\xC3\xA9" "der \xC3\xA0 ", 0), 0u) << shown;
    EXPECT_NE(shown.find(book->GetCards().GetName()), std::string::npos) << shown;
}

// A session bus where no source registry runs nor can start (no service
// files) is a desktop without the store: the balances and the schedule take
// the calendar file beside the group, as they do without a bus.
using DesktopBareBus = QLMUserLinksTest;

TEST_P(DesktopBareBus, ABusWithoutTheStoresServiceGivesTheCalendarFile)
{
    // Checked first, since on an ordinary session the store may well answer and the rest would
    // test something else.
    ASSERT_NE(std::getenv("QLM_DESKTOP_BARE"), nullptr)
        << "this suite runs on a bus of its own: QLM_DESKTOP_BARE=1 tools/desktop-session.sh <test binary>";
    // Drops a store remembered from before, so that the Get below has to look at the bus again.
    CPDesktopStore::Forget();
    std::string reason;
    EXPECT_EQ(CPDesktopStore::Get(CPDesktopStore::kRegistryMilliseconds, &reason), nullptr);
    EXPECT_EQ(reason, "le service du magasin du bureau n'est pas sur le bus de session");

    std::unique_ptr<CPCalendar> events = QLMMakeEventCalendar(SpecOf(fDir), kGroupName);
    // The cast tells which kind of calendar was made: null would mean another class than the
    // file's.
    EXPECT_NE(dynamic_cast<MacAppleiCalCalendar*>(events.get()), nullptr) << "the schedule's file";
    links.systemCalendar = [this](std::string_view name) { return QLMOpenGroupCalendar(SpecOf(fDir), name); };
    CPRecordingPresenter presenter;
    Prefs prefs;
    InitQLMUserSendSoldesPrefs(prefs);
    prefs.Set(Prefs::sendMethod, Form::kMethodCalendar);
    ASSERT_TRUE(group.SendSoldes(prefs));
    EXPECT_TRUE(presenter.shown.empty());
    // The file bears the group's whole name with .ics added, ".soc" included.
    const std::string ics = ReadFile(Path(std::string(kGroupName) + ".ics"));
    EXPECT_NE(ics.find("SUMMARY:Soldes"), std::string::npos) << ics;
    // The identifier put into the record must be the one written in the file, since the next
    // sending looks for the task by it.
    EXPECT_NE(ics.find("X-QLMID:" + std::string(prefs.TextView(Prefs::taskID))), std::string::npos) << ics;
}

// A TEST_P suite runs nothing until it is instantiated. Each alias is a suite name of its own, so
// each needs its own line.
INSTANTIATE_TEST_SUITE_P(InMemory, DesktopBareBus, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);
INSTANTIATE_TEST_SUITE_P(InMemory, DesktopStoreBalances, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);
INSTANTIATE_TEST_SUITE_P(InMemory, DesktopStoreSchedule, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace
