// The group's schedule written into the group's calendar file, read back by
// python3-icalendar: one all-day event an entry on the day it shows, its
// notes cut at 255 bytes; writing again replaces the program's own events
// only, whatever their year, and leaves the user's; with the automatic
// synchronisation, closing the schedule writes it.
#include "group/QLMUserEcheancier.h"
#include "group/QLMUserRudavarSet.h"
#include "links/MacAppleiCalCalendar.h"
#include "records/CPRecordDates.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "tests/core/CPRunCommand.h"
#include "tests/group/QLMUserLinksFixture.h"

#include <gtest/gtest.h>

namespace file_qlm_user_echeancier_export_test {

// Stores schedule entries in a group, exports them with QLMUserEcheancier to an .ics file, and
// reads that file back through a Python script into Component records. The fixture makes an
// account of the schedule's kind and installs the calendar the export writes to, so a test only
// has to store entries, open a schedule and send it a command. The two events below are the file's
// content before the first export: the one without X-QLMID must survive it, the one with X-QLMID
// must go.
constexpr const char* kUserEvent =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//Autre//Agenda//FR\r\n"
    "BEGIN:VEVENT\r\n"
    "UID:perso-1@example.test\r\n"
    "DTSTAMP:20200101T120000Z\r\n"
    "DTSTART;VALUE=DATE:20200105\r\n"
    "SUMMARY:Dentiste\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\n"
    "UID:ancien@example.test\r\n"
    "X-QLMID:ancien@example.test\r\n"
    "DTSTAMP:20200101T120000Z\r\n"
    "DTSTART;VALUE=DATE:20200106\r\n"
    "SUMMARY:Ancienne échéance\r\n"
    "END:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// One line of the reader's output. marker is empty for an event the program did not write. Events
// fills the fields by position, so their order matters.
struct Component {
    std::string name, summary, description, uid, marker, start;
};

class EcheancierExportTest : public QLMUserLinksTest {
protected:
    EcheancierExportTest()
    {
        WriteFile(Path("A"), "");
        compteId = group.AddCompte(SpecOf(Path("A")), 0);
        // The first argument is a position in the group, not the id that AddCompte returned.
        group.SetCompteOfKind(1, QLMUserEcheancier::kKind, true);
        // Each call makes a new calendar object on the same directory, so a second export can
        // learn about the first only from the file. X-QLMID is the property that marks an event as
        // the program's own.
        links.eventCalendar = [this](std::string_view name) -> std::unique_ptr<CPCalendar> {
            return std::make_unique<MacAppleiCalCalendar>(SpecOf(fDir), name, "X-QLMID");
        };
    }
    void Store(const std::vector<QLMUserEcheancierItem>& items) { StoreValidEvents(group, compteId, items); }
    // Kind 1 is a planned operation, with a negative amount for an expense. Kind 2 reports a
    // balance that passed a threshold, and its amount is that balance.
    static QLMUserEcheancierItem Event(uint8_t kind, CPDate date, const char* label, double amount, uint8_t state)
    {
        QLMUserEcheancierItem item;
        InitQLMUserEcheancierItem(item);
        item.Set(QLMUserEcheancierItem::type, kind);
        item.Set(QLMUserEcheancierItem::date, date);
        Str255 text;
        item.SetText(QLMUserEcheancierItem::libelle, CPUTF8StringToPString(label, text));
        item.Set(QLMUserEcheancierItem::montant, amount);
        item.Set(QLMUserEcheancierItem::status, state);
        item.Set(QLMUserEcheancierItem::extra, kind == 2 ? 1 : 0);
        return item;
    }
    std::filesystem::path CalendarPath() const { return Path("Soci\xC3\xA9t\xC3\xA9.soc.ics"); }
    std::vector<Component> Events() const
    {
        // Both paths stand between single quotes in the shell command, so neither may contain one.
        const std::string text = CPRunCommand("/usr/bin/python3 '" + std::string(QLM_TEST_SOURCE_DIR) +
                                              "/readers/read_ics.py' '" + CalendarPath().string() + "'");
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
        std::vector<Component> out;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> cells;
            std::stringstream split(line);
            for (std::string cell; std::getline(split, cell, '|');)
                cells.push_back(cell);
            // getline gives no cell after a trailing separator, so a line whose last cells are
            // empty comes out short. Resizing makes every index below valid, even for an empty
            // line.
            cells.resize(7);
            if (cells[0] == "VEVENT")
                out.push_back({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
        }
        return out;
    }
    // Gives the zero-padded form the reader prints for a start day, such as 2026-01-05.
    static std::string Iso(CPDate date)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", CPGetYear(date), CPGetMonth(date), CPGetDay(date));
        return text;
    }

    ResID compteId = 0;
};

TEST_P(EcheancierExportTest, EachEventOnceOnItsShownDayAndTheUsersOwnStay)
{
    WriteFile(CalendarPath(), kUserEvent);
    const CPDate today = RecordCurrentDate();
    // Dates count seconds, so 86400 is one day: these are ten days ahead and three days back.
    const CPDate coming = today + 10 * 86400, past = today - 3 * 86400;
    Store({Event(1, coming, "Loyer", -800, 0), Event(1, past, "Retard", 120, 0), Event(2, coming, "A", 250, 1)});
    QLMUserEcheancier schedule(group, true);
    schedule.OpenSchedule(nullptr);
    ASSERT_EQ(schedule.GetItems().size(), 3u);
    // Exporting twice shows whether the earlier events are removed first. If they were only added
    // to, the file would hold 1 + 3 + 3 = 7 events instead of 4.
    schedule.DoCommand(QLMUserEcheancier::kExportCommand);
    schedule.DoCommand(QLMUserEcheancier::kExportCommand);
    EXPECT_EQ(links.eventCalendarNames, (std::vector<std::string>{"Soci\xC3\xA9t\xC3\xA9.soc", "Soci\xC3\xA9t\xC3\xA9.soc"}));

    const std::vector<Component> events = Events();
    // The map keeps one event per summary and would hide a duplicate, so the count below is taken
    // on the vector.
    std::map<std::string, Component> bySummary;
    for (const Component& event : events)
        bySummary[event.summary] = event;
    ASSERT_EQ(events.size(), 4u) << "the user's event and one copy of each of the schedule's";
    // count leaves the map as it is. operator[] would add an empty Component for a missing
    // summary, and the test for an empty marker would then pass on its own.
    EXPECT_TRUE(bySummary.count("Dentiste")) << "the user's own event stays";
    EXPECT_FALSE(bySummary.count("Ancienne \xC3\xA9" "ch\xC3\xA9" "ance")) << "the program's, of another year, goes";
    EXPECT_TRUE(bySummary["Dentiste"].marker.empty());

    const Component& loyer = bySummary["Loyer"];
    EXPECT_EQ(loyer.start, Iso(coming));
    EXPECT_FALSE(loyer.marker.empty());
    // The line ends are a backslash and an n, two characters, which keeps each event on one line
    // of the reader's output.
    EXPECT_EQ(loyer.description,
              "Compte : A\\nLibell\xC3\xA9 : Loyer\\nMontant : -800,00\\n\\nD\xC3\xA9pense pr\xC3\xA9vue.\\n");
    EXPECT_EQ(bySummary["Retard"].start, Iso(today)) << "a planned operation past its day shows today";
    EXPECT_NE(bySummary["Retard"].description.find("Op\xC3\xA9ration pr\xC3\xA9vue avec date de r\xC3\xA8glement pass\xC3\xA9" "e."),
              std::string::npos);
    EXPECT_EQ(bySummary["A"].description,
              "Compte : A\\nSolde : 250,00\\n\\nLe solde r\xC3\xA9" "el a d\xC3\xA9pass\xC3\xA9 le seuil positif.\\n");
}

TEST_P(EcheancierExportTest, LongNotesAreCutAndClosingExportsWithTheAutomaticSynchronisation)
{
    // An account named by 220 bytes: its notes would pass 255.
    const std::string longName(220, 'x');
    WriteFile(Path(longName), "");
    const ResID longId = group.AddCompte(SpecOf(Path(longName)), 0);
    int16_t position = 0;
    ASSERT_TRUE(group.GetCompteIndexById(longId, position));
    group.SetCompteOfKind(position, QLMUserEcheancier::kKind, true);
    // Account A gets no entries, so the one found below belongs to the account with the long name.
    Store({});
    StoreValidEvents(group, longId, {Event(1, RecordCurrentDate() + 86400, "Loyer", -800, 0)});
    {
        // The inner scope matters: the automatic export happens when the schedule is destroyed, so
        // the file is read after the closing brace.
        QLMUserEcheancier schedule(group, true);
        schedule.OpenSchedule(nullptr);
        ASSERT_EQ(schedule.GetItems().size(), 1u);
        ASSERT_EQ(schedule.GetAccountName(longId), longName);
        const std::string notes = schedule.MakeNotes(schedule.GetItems().at(0));
        const std::string whole = "Compte : " + longName + "\rLibell\x8E : Loyer\rMontant : -800,00\r\rD\x8Epense pr\x8Evue.\r";
        EXPECT_EQ(notes, whole.substr(0, 255));
        schedule.DoCommand(QLMUserEcheancier::kAutoSyncCommand);
        EXPECT_TRUE(links.eventCalendarNames.empty()) << "nothing written yet";
    }
    EXPECT_EQ(links.eventCalendarNames.size(), 1u) << "closing wrote it";
    const std::vector<Component> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].summary, "Loyer");
    QLMUserEcheancierPrefs prefs;
    group.GetEcheancierPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMUserEcheancierPrefs::synchronize), 1) << "kept in the group";
}

TEST_P(EcheancierExportTest, AnEventKeepsItsIdentifierFromOneExportToTheNext)
{
    const CPDate today = RecordCurrentDate();
    QLMUserEcheancierItem loyer = Event(1, today + 5 * 86400, "Loyer", -800, 0);
    // The rent keeps 41 when its date changes below, so the entry can still be recognised once it
    // has moved.
    loyer.Set(QLMUserEcheancierItem::dataID, 41);
    QLMUserEcheancierItem prime = Event(1, today + 6 * 86400, "Prime", 300, 0);
    prime.Set(QLMUserEcheancierItem::dataID, 42);
    Store({loyer, prime});
    std::map<std::string, Component> first;
    {
        // The schedule is gone before the entries change, so the second export starts from a new
        // object and cannot rely on identifiers held in memory.
        QLMUserEcheancier schedule(group, true);
        schedule.OpenSchedule(nullptr);
        schedule.DoCommand(QLMUserEcheancier::kExportCommand);
    }
    for (const Component& event : Events())
        first[event.summary] = event;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first["Loyer"].uid, first["Loyer"].marker);

    // The rent moves two days on and the bonus goes: the rent is the same event, moved.
    loyer.Set(QLMUserEcheancierItem::date, today + 7 * 86400);
    Store({loyer});
    {
        QLMUserEcheancier schedule(group, true);
        schedule.OpenSchedule(nullptr);
        schedule.DoCommand(QLMUserEcheancier::kExportCommand);
    }
    const std::vector<Component> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].summary, "Loyer");
    EXPECT_EQ(events[0].uid, first["Loyer"].uid) << "calendar programs update it instead of showing a new one";
    EXPECT_EQ(events[0].start, Iso(today + 7 * 86400));
}

INSTANTIATE_TEST_SUITE_P(InMemory, EcheancierExportTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace file_qlm_user_echeancier_export_test
