// A calendar of the desktop's store, in a private Evolution Data Server:
// found by its title whatever its case and accents, made when missing; this
// year's whole-day events and every to-do, the program's marked by their
// identifier; the store's own files read back by python3-icalendar; a
// calendar that refuses writes says so.
#include "platform/MacAppleCalendarStoreCalendar.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "tests/platform/CPDesktopTestSession.h"

#include <libecal/libecal.h>

#include <cstdio>
#include <memory>

namespace {

// The day as YYYY-MM-DD, without its time. The zero padding fixes the width, so callers can cut
// year, month and day at offsets 0, 5 and 8.
std::string Iso(CPDate date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", CPGetYear(date), CPGetMonth(date), CPGetDay(date));
    return text;
}

std::string Identifier(CPCalendarItem& item)
{
    // A zero length byte makes this an empty string from the start, so an item that writes no
    // identifier reads as "".
    Str255 id = {0};
    item.GetIdentifier(id);
    return CPPStringToUTF8String(id);
}

// Gives each test the session's store, which it borrows and doesn't free, and builds calendar
// objects on it.
class DesktopStoreCalendar : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = CPTestDesktopStore();
        ASSERT_NE(store, nullptr);
    }
    std::unique_ptr<MacAppleCalendarStoreCalendar> Calendar(const char* name, uint8_t kinds)
    {
        // Nothing is opened here: each test calls Open itself and checks its answer.
        return std::make_unique<MacAppleCalendarStoreCalendar>(*store, name, "X-QLMID", kinds);
    }
    static constexpr uint8_t kBoth = MacAppleCalendarStoreCalendar::kEvents | MacAppleCalendarStoreCalendar::kToDos;
    CPDesktopStore* store = nullptr;
};

TEST_F(DesktopStoreCalendar, ATitleDifferingByCaseOrAccentsIsTheSameCalendarAndANewOneIsMade)
{
    auto first = Calendar("Soci\xC3\xA9t\xC3\xA9 Dupont.soc", kBoth);
    ASSERT_TRUE(first->Open()) << first->GetError();
    // The sources' UIDs are compared rather than their titles, since two sources could bear the
    // same title.
    const std::string events = first->GetSourceUID(MacAppleCalendarStoreCalendar::kEvents);
    const std::string todos = first->GetSourceUID(MacAppleCalendarStoreCalendar::kToDos);
    EXPECT_FALSE(events.empty());
    EXPECT_FALSE(todos.empty());
    EXPECT_NE(events, todos) << "events and to-dos live in a calendar and a task list";

    // A second object on the same store, differing in case and in accents, must reach the sources
    // the first one made.
    auto again = Calendar("SOCIETE dupont.SOC", kBoth);
    ASSERT_TRUE(again->Open()) << again->GetError();
    EXPECT_EQ(again->GetSourceUID(MacAppleCalendarStoreCalendar::kEvents), events);
    EXPECT_EQ(again->GetSourceUID(MacAppleCalendarStoreCalendar::kToDos), todos);
    EXPECT_EQ(again->GetName(), "Soci\xC3\xA9t\xC3\xA9 Dupont.soc") << "the store's own title";
    EXPECT_EQ(again->GetPlace(), "le calendrier \xC2\xAB Soci\xC3\xA9t\xC3\xA9 Dupont.soc \xC2\xBB du bureau");

    // A caller of to-dos alone makes no calendar of events.
    auto tasks = Calendar("Seulement des t\xC3\xA2" "ches", MacAppleCalendarStoreCalendar::kToDos);
    ASSERT_TRUE(tasks->Open());
    EXPECT_TRUE(tasks->GetSourceUID(MacAppleCalendarStoreCalendar::kEvents).empty());
    EXPECT_EQ(tasks->CountEvents(), 0u);
    // Asks the store's own list as well, because an empty UID alone would not show that no
    // calendar was left behind.
    const CPDesktopStore::Sources calendars = store->List(E_SOURCE_EXTENSION_CALENDAR);
    for (ESource* source : calendars.Items())
        EXPECT_STRNE(e_source_get_display_name(source), "Seulement des t\xC3\xA2" "ches");
}

TEST_F(DesktopStoreCalendar, ThisYearsWholeDayEventsTheProgramsMarkedAndTheStoresFileAgrees)
{
    // The literal is split because a hexadecimal escape takes every hex digit that follows: the
    // "c" of "ch" and the "a" of "ances" would otherwise become part of the escapes.
    auto calendar = Calendar("\xC3\x89" "ch\xC3\xA9" "ances.soc", MacAppleCalendarStoreCalendar::kEvents);
    ASSERT_TRUE(calendar->Open()) << calendar->GetError();
    const CPDate today = CPGetCurrentDate();
    // Rebuilt from day, month and year to drop the present time: a whole-day event keeps no hour,
    // so comparing with the current time would fail.
    const CPDate day = CPMakeDate(CPGetDay(today), CPGetMonth(today), CPGetYear(today));
    // The first day outside this year. The sum is an int, hence the cast back to the year's 16
    // bits.
    const CPDate nextYear = CPMakeDate(1, 1, int16_t(CPGetYear(today) + 1));

    CPCalendarEvent* made = nullptr;
    ASSERT_TRUE(calendar->NewEvent(made));
    // NewEvent hands over a bare pointer that the caller must free. Taking it at once lets the
    // variable be used again for the next event.
    std::unique_ptr<CPCalendarEvent> event(made);
    ASSERT_TRUE(event->SetIdentifierText("qlm-test-loyer@quillmont"));
    event->SetDate(day);
    Str255 text;
    event->SetTitle(CPUTF8StringToPString("Loyer, \xC3\xA9t\xC3\xA9", text));
    // The same buffer held the title and is overwritten here, before Save, yet the file is
    // expected to hold both texts: the title must have been copied by now.
    event->SetNotes(CPUTF8StringToPString("Compte : A\rMontant : -800,00\r", text));
    ASSERT_TRUE(event->Save()) << calendar->GetError();

    // Another year's event is written but never seen.
    ASSERT_TRUE(calendar->NewEvent(made));
    std::unique_ptr<CPCalendarEvent> later(made);
    later->SetIdentifierText("qlm-test-janvier@quillmont");
    later->SetDate(nextYear);
    later->SetTitleText("Janvier");
    ASSERT_TRUE(later->Save()) << calendar->GetError();
    // Two events are saved but one is counted: the calendar shows the current year only.
    EXPECT_EQ(calendar->CountEvents(), 1u);

    // Another program's event of this year: seen, with no identifier of the program's.
    {
        // A DATE value has no dashes, so the pieces of the ISO form are joined: 2030-03-07 becomes
        // 20300307. With no DTEND, such an event lasts that one day.
        ICalComponent* theirs = i_cal_component_new_from_string(
            ("BEGIN:VEVENT\r\nUID:perso-1@example.test\r\nSUMMARY:Dentiste\r\nDTSTART;VALUE=DATE:" +
             Iso(day).substr(0, 4) + Iso(day).substr(5, 2) + Iso(day).substr(8, 2) + "\r\nEND:VEVENT\r\n")
                .c_str());
        ESource* source = e_source_registry_ref_source(store->GetRegistry(),
                                                       calendar->GetSourceUID(MacAppleCalendarStoreCalendar::kEvents).c_str());
        ASSERT_NE(source, nullptr);
        // A client of its own, going round the calendar object as another program would. The -1
        // asks not to wait for the backend to be connected.
        EClient* client = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, -1, nullptr, nullptr);
        ASSERT_NE(client, nullptr);
        ASSERT_TRUE(e_cal_client_create_object_sync(E_CAL_CLIENT(client), theirs, E_CAL_OPERATION_FLAG_NONE, nullptr,
                                                    nullptr, nullptr));
        g_object_unref(client);
        g_object_unref(source);
        g_object_unref(theirs);
    }
    // Opened again so that the event added through the other client is read from the store.
    calendar->Close();
    ASSERT_TRUE(calendar->Open());
    ASSERT_EQ(calendar->CountEvents(), 2u);
    CPCalendarEvent* got = nullptr;
    // Events are numbered from 1, so with two of them 0 and 3 are the nearest numbers out of
    // range.
    EXPECT_FALSE(calendar->GetEvent(0, got));
    EXPECT_FALSE(calendar->GetEvent(3, got));
    int ours = 0;
    // The order of the two events is not assumed: each is recognised by whether it has an
    // identifier.
    for (uint32_t i = 1; i <= 2; ++i) {
        ASSERT_TRUE(calendar->GetEvent(i, got));
        std::unique_ptr<CPCalendarEvent> read(got);
        Str255 title = {0};
        if (Identifier(*read).empty()) {
            EXPECT_EQ(CPPStringToUTF8String(read->GetTitle(title)), "Dentiste");
            continue;
        }
        ++ours;
        EXPECT_EQ(Identifier(*read), "qlm-test-loyer@quillmont");
        EXPECT_EQ(read->GetStartDate(), day) << "the day at 12:00:00";
        EXPECT_EQ(read->GetEndDate(), day) << "a whole day ends where the next one begins";
        EXPECT_TRUE(read->IsAllDay());
        Str255 notes = {0};
        EXPECT_EQ(CPPStringToUTF8String(read->GetNotes(notes)), "Compte : A\rMontant : -800,00\r");
    }
    // Together with the count of 2, this shows that one event was the program's and the other was
    // "Dentiste".
    EXPECT_EQ(ours, 1);

    // Written again under its identifier, the unseen event of next year is changed, not doubled.
    ASSERT_TRUE(calendar->NewEvent(made));
    // A new object that shares only the identifier with the saved event, so Save has to look in
    // the store itself: the calendar's list doesn't show next year's event.
    std::unique_ptr<CPCalendarEvent> again(made);
    again->SetIdentifierText("qlm-test-janvier@quillmont");
    again->SetDate(nextYear);
    again->SetTitleText("Janvier, chang\xC3\xA9");
    ASSERT_TRUE(again->Save()) << calendar->GetError();

    const std::string uid = calendar->GetSourceUID(MacAppleCalendarStoreCalendar::kEvents);
    // Polls the file until the changed title is in it. Waiting for "Janvier" alone could stop at a
    // state written before the change.
    const std::string file = CPTestWaitForStoreFile([&] { return CPTestReadStoreICS("calendar", uid); },
                                                    [](const std::string& t) {
                                                        return t.find("Janvier, chang") != std::string::npos;
                                                    });
    EXPECT_EQ(file.find("ERROR"), std::string::npos) << file;
    // The carriage returns of the notes are line feeds in the file, and the end is the following
    // day, since iCalendar excludes the end date: an event of 7 March runs from 03-07 to 03-08.
    // GetEndDate above gives the day itself.
    EXPECT_NE(file.find("VEVENT|Loyer, \xC3\xA9t\xC3\xA9|Compte : A\\nMontant : -800,00\\n|qlm-test-loyer@quillmont|"
                        "qlm-test-loyer@quillmont|" +
                        Iso(day) + "|" + Iso(day + 86400) + "|"),
              std::string::npos)
        << file;
    // The old and the new title both begin this way, so a count of 1 rules out a leftover copy.
    EXPECT_EQ(CPTestCount(file, "VEVENT|Janvier"), 1u) << file;
    EXPECT_NE(file.find("VEVENT|Janvier, chang\xC3\xA9||qlm-test-janvier@quillmont|"), std::string::npos) << file;
}

// Saves one to-do twice, the second time through FindToDo, then tries to write to a calendar that
// is read-only.
TEST_F(DesktopStoreCalendar, AToDoIsFoundAgainByItsIdentifierAndACalendarThatRefusesSaysWhy)
{
    auto calendar = Calendar("Pelvarion.soc", MacAppleCalendarStoreCalendar::kToDos);
    ASSERT_TRUE(calendar->Open()) << calendar->GetError();
    const CPDate today = CPGetCurrentDate();
    // Notes longer than a length-prefixed string: every account's balances.
    std::string notes;
    // Each round adds 55 bytes, or 56 from account 10 on: 9 x 55 + 3 x 56 = 663, well past the 255
    // a length byte can hold.
    for (int i = 1; i <= 12; ++i)
        notes += "Compte " + std::to_string(i) + " \xC3\xA9pargne :\rB=1 000,00, R=2 000,00, F=3 000,00\r";
    ASSERT_GT(notes.size(), 255u);
    std::string id;
    // The same title in both rounds, so only the identifier can tell whether the second one
    // reaches the same to-do.
    for (const char* title : {"Soldes", "Soldes"}) {
        CPCalendarToDo* todo = nullptr;
        Str255 wanted;
        // Empty in the first round only, which creates the to-do; the second has to find it.
        if (id.empty()) {
            ASSERT_TRUE(calendar->NewToDo(todo));
        } else {
            ASSERT_TRUE(calendar->FindToDo(CPUTF8StringToPString(id, wanted), todo)) << "found by its identifier";
        }
        std::unique_ptr<CPCalendarToDo> task(todo);
        task->SetDueDate(today);
        task->SetTitleText(title);
        // Passed as a whole string: through a Str255, as the event's notes were, this text would
        // not fit.
        task->SetNotesText(notes);
        ASSERT_TRUE(task->Save()) << calendar->GetError();
        // The test sets no identifier on the to-do, so the one read after the first Save was given
        // to it by the calendar code, and the next round searches for it.
        if (id.empty())
            id = Identifier(*task);
        EXPECT_EQ(Identifier(*task), id);
        // The due date was given with the present time but comes back as the plain day.
        EXPECT_EQ(task->GetDueDate(), CPMakeDate(CPGetDay(today), CPGetMonth(today), CPGetYear(today)));
        // Added after the save, so "Fin." reaches the store in the second round only and tells the
        // wait below that the file holds the second version.
        notes += "Fin.\r";
    }
    EXPECT_EQ(calendar->CountToDos(), 1u);
    const std::string uid = calendar->GetSourceUID(MacAppleCalendarStoreCalendar::kToDos);
    const std::string file = CPTestWaitForStoreFile([&] { return CPTestReadStoreICS("tasks", uid); },
                                                    [](const std::string& t) { return t.find("Fin.") != std::string::npos; });
    EXPECT_EQ(CPTestCount(file, "VTODO|Soldes|"), 1u) << file;
    // Account 12 starts at byte 607 of the notes, so finding it shows that nothing was cut at 255.
    EXPECT_NE(file.find("Compte 12 \xC3\xA9pargne :\\nB=1 000,00"), std::string::npos) << file;
    EXPECT_NE(file.find("|" + id + "|" + id + "|||" + Iso(today)), std::string::npos) << file;

    // The birthdays' calendar, which the contacts make, takes no event.
    std::string birthdays;
    {
        // The list is needed only inside this block; the name is copied into a string that
        // outlives it.
        const CPDesktopStore::Sources sources = store->List(E_SOURCE_EXTENSION_CALENDAR);
        for (ESource* source : sources.Items()) {
            // The calendar extension derives from ESourceBackend, which is where the backend's
            // name is kept.
            auto* backend = static_cast<ESourceBackend*>(e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR));
            // The view makes this a comparison of the text; two char pointers would compare
            // addresses.
            if (std::string_view(e_source_backend_get_backend_name(backend)) == "contacts")
                birthdays = e_source_get_display_name(source);
        }
    }
    ASSERT_FALSE(birthdays.empty());
    auto readOnly = Calendar(birthdays.c_str(), MacAppleCalendarStoreCalendar::kEvents);
    // Opening and making an event both succeed on a read-only calendar: the refusal comes at Save,
    // so callers must check its answer and can then ask GetError for the reason.
    ASSERT_TRUE(readOnly->Open()) << readOnly->GetError();
    CPCalendarEvent* made = nullptr;
    ASSERT_TRUE(readOnly->NewEvent(made));
    std::unique_ptr<CPCalendarEvent> event(made);
    event->SetTitleText("Refus");
    EXPECT_FALSE(event->Save());
    EXPECT_FALSE(readOnly->GetError().empty());
}

} // namespace
