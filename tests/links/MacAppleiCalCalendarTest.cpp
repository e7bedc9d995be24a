// Calendar files: written for other programs (python3-icalendar reads every
// one), every byte the program does not own kept in place, texts escaped and
// folded both ways, the file replaced whole or not at all.
#include "links/MacAppleiCalCalendar.h"
#include "links/QLMCalendarFile.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPRunCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

std::string ReadBytes(const std::filesystem::path& path)
{
    return CPReadTextFile(path);
}

// Replaces the whole file. Binary mode keeps the bytes exact, and the temporary stream is closed
// before the function returns, so a calendar can open the file at once.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The components as python3-icalendar reads them.
std::string PythonReads(const std::filesystem::path& path)
{
    // Single quotes keep each path one argument with its spaces and backslashes untouched; a path
    // must not hold an apostrophe.
    return CPRunCommand("/usr/bin/python3 '" + std::string(QLM_TEST_SOURCE_DIR) + "/readers/read_ics.py' '" +
                        path.string() + "'");
}

// Cuts at CR LF only, so a lone LF stays inside its line. A final CR LF adds no empty element:
// "a\r\nb\r\n" gives "a" and "b", and back() is the last real line. Folded lines aren't joined; a
// continuation is an element of its own, beginning with its space.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// Every line at most 75 bytes, each a whole run of UTF-8 characters.
void ExpectFolded(const std::string& text)
{
    for (const std::string& line : SplitLines(text)) {
        // The length counts a continuation's leading space but not the CR LF.
        EXPECT_LE(line.size(), 75u) << line;
        char32_t c;
        size_t count = 0;
        // The step is the number of bytes the decoder has just used. ASSERT leaves the function at
        // the first bad sequence, so the loop doesn't go on with a count from a failed decoding.
        for (size_t i = 0; i < line.size(); i += count)
            ASSERT_TRUE(CPDecodeUTF8(line, i, c, count)) << "a character cut in: " << line;
    }
}

// Holds what a careless rewrite would lose: a time zone, an alarm nested in the event, a journal,
// and an unknown property with a colon inside a quoted parameter. The event has a UID but no
// X-QLMID.
const char* const kForeign =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//Autre//Agenda//FR\r\n"
    "BEGIN:VTIMEZONE\r\n"
    "TZID:Europe/Paris\r\n"
    "BEGIN:STANDARD\r\n"
    "DTSTART:19701025T030000\r\n"
    "TZOFFSETFROM:+0200\r\n"
    "TZOFFSETTO:+0100\r\n"
    "END:STANDARD\r\n"
    "END:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\n"
    "UID:autre-1@example.test\r\n"
    "DTSTAMP:20240101T120000Z\r\n"
    "DTSTART;TZID=Europe/Paris:20240105T100000\r\n"
    "SUMMARY:Rendez-vous\\, banque\r\n"
    "X-AUTRE-PROPRIETE;X-P=\"a:b\":gard\xC3\xA9\r\n"
    "BEGIN:VALARM\r\n"
    "ACTION:DISPLAY\r\n"
    "DESCRIPTION:Rappel\r\n"
    "TRIGGER:-PT15M\r\n"
    "END:VALARM\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VJOURNAL\r\n"
    "UID:journal-1@example.test\r\n"
    "DTSTAMP:20240101T120000Z\r\n"
    "SUMMARY:Notes du jour\r\n"
    "END:VJOURNAL\r\n"
    "END:VCALENDAR\r\n";

class MacAppleiCalCalendarTest : public ::testing::Test {
protected:
    // Gives the path where a calendar of that name must put its file. The extension is added and
    // not exchanged: "Pelvarion.soc" becomes "Pelvarion.soc.ics".
    std::filesystem::path File(const char* name = "Pelvarion.soc") const
    {
        return folder.Path() / (std::string(name) + ".ics");
    }
    CPTemporaryFolder folder;
};

} // namespace

TEST_F(MacAppleiCalCalendarTest, ANewFileHasItsHeaderItsEventAndReadsBack)
{
    MacAppleiCalCalendar calendar(folder.Spec(), "Pelvarion.soc", "X-QLMID");
    // A file that doesn't exist yet is no failure: the calendar opens with no events.
    ASSERT_TRUE(calendar.Open());
    EXPECT_EQ(calendar.CountEvents(), 0u);
    CPCalendarEvent* made = nullptr;
    ASSERT_TRUE(calendar.NewEvent(made));
    // NewEvent and GetEvent give objects that the caller owns. Declared after the calendar, they
    // are also destroyed before it.
    std::unique_ptr<CPCalendarEvent> event(made);
    // Mac Roman: 0x8E "é".
    event->SetTitle(CPPString("R\x8Eunion, budget; 2\\3"));
    event->SetNotes(CPPString("Compte : Courant\rSolde : 12,50"));
    // The arguments are day, month, year: this is 5 March 2024, written as 20240305.
    event->SetDate(CPMakeDate(5, 3, 2024));
    ASSERT_TRUE(event->Save());
    CPCalendarEvent* unsaved = nullptr;
    ASSERT_TRUE(calendar.NewEvent(unsaved));
    // Still alive when the calendar closes, so its absence from the file comes from the missing
    // Save and not from its destruction.
    std::unique_ptr<CPCalendarEvent> never(unsaved); // not saved: not written
    calendar.Close();

    const std::string text = ReadBytes(File());
    const std::vector<std::string> lines = SplitLines(text);
    // Guards the fixed positions used below: six header lines, then the first line of the event,
    // and the last two lines.
    ASSERT_GE(lines.size(), 8u);
    const std::vector<std::string> header(lines.begin(), lines.begin() + 6);
    EXPECT_EQ(header, (std::vector<std::string>{"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:Quillmont",
                                                "X-WR-CALNAME:Pelvarion.soc", "X-WR-TIMEZONE;VALUE=TEXT:Europe/Paris",
                                                "CALSCALE:GREGORIAN"}));
    EXPECT_EQ(lines[6], "BEGIN:VEVENT");
    EXPECT_EQ(lines[lines.size() - 2], "END:VEVENT");
    EXPECT_EQ(lines.back(), "END:VCALENDAR");
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:20240305\r\n"), std::string::npos);
    // An iCalendar end date is exclusive, so an event that fills 5 March ends on the 6th.
    EXPECT_NE(text.find("DTEND;VALUE=DATE:20240306\r\n"), std::string::npos);
    // The comma, the semicolon and the backslash each get a backslash in front; the file holds two
    // backslashes between 2 and 3. The colon in the notes needs none, and their CR becomes \n.
    EXPECT_NE(text.find("SUMMARY:Réunion\\, budget\\; 2\\\\3\r\n"), std::string::npos);
    EXPECT_NE(text.find("DESCRIPTION:Compte : Courant\\nSolde : 12\\,50\r\n"), std::string::npos);
    size_t events = 0;
    for (size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos; at = text.find("BEGIN:VEVENT", at + 1))
        ++events;
    EXPECT_EQ(events, 1u);

    const std::string python = PythonReads(File());
    EXPECT_NE(python.find("VEVENT|Réunion, budget; 2\\3|Compte : Courant\\nSolde : 12,50|"), std::string::npos)
        << python;
    // The identifier property holds the UID.
    const size_t row = python.find("VEVENT|");
    // Splits the event's row at each bar and keeps empty fields, so positions hold even when a
    // text is missing: "a||b" gives "a", "" and "b".
    const std::vector<std::string> fields = [&] {
        std::vector<std::string> out;
        std::string line = python.substr(row, python.find('\n', row) - row);
        for (size_t p = 0, bar; (bar = line.find('|', p)) != std::string::npos || p <= line.size();) {
            out.push_back(line.substr(p, bar == std::string::npos ? std::string::npos : bar - p));
            if (bar == std::string::npos)
                break;
            p = bar + 1;
        }
        return out;
    }();
    // The fields are component, title, notes, UID, identifier property, day and time stamp; the
    // checks by position below rely on there being seven.
    ASSERT_EQ(fields.size(), 7u) << python;
    EXPECT_FALSE(fields[3].empty());
    EXPECT_EQ(fields[3], fields[4]);
    EXPECT_EQ(fields[5], "2024-03-05");
    EXPECT_NE(fields[6].find('T'), std::string::npos) << "DTSTAMP is a UTC date-time";
    EXPECT_NE(fields[6].find("+00:00"), std::string::npos) << fields[6];

    // Read back by this program: the texts as they were given.
    MacAppleiCalCalendar again(folder.Spec(), "Pelvarion.soc", "X-QLMID");
    ASSERT_TRUE(again.Open());
    ASSERT_EQ(again.CountEvents(), 1u);
    CPCalendarEvent* read = nullptr;
    ASSERT_TRUE(again.GetEvent(1, read));
    std::unique_ptr<CPCalendarEvent> first(read);
    Str255 title, notes, id;
    EXPECT_EQ(std::string(CPPStringView(first->GetTitle(title))), "R\x8Eunion, budget; 2\\3");
    // The line break comes back as CR, the form in which the program gave it.
    EXPECT_EQ(std::string(CPPStringView(first->GetNotes(notes))), "Compte : Courant\rSolde : 12,50");
    EXPECT_EQ(CPPStringToUTF8String(first->GetIdentifier(id)), fields[3]);
    again.Close();
    // Closing without a change must not touch even the event's DTSTAMP, which a rewrite with a new
    // time would alter.
    EXPECT_EQ(ReadBytes(File()), text); // nothing changed: the same bytes
}

TEST_F(MacAppleiCalCalendarTest, OtherProgramsBytesStayInPlace)
{
    WriteBytes(File(), kForeign);
    {
        MacAppleiCalCalendar calendar(folder.Spec(), "Pelvarion.soc", "X-QLMID");
        ASSERT_TRUE(calendar.Open());
        // One event and no to-do: the journal, the time zone and the nested alarm count as
        // neither.
        EXPECT_EQ(calendar.CountEvents(), 1u);
        EXPECT_EQ(calendar.CountToDos(), 0u);
        CPCalendarEvent* read = nullptr;
        ASSERT_TRUE(calendar.GetEvent(1, read));
        std::unique_ptr<CPCalendarEvent> event(read);
        Str255 title, id;
        EXPECT_EQ(std::string(CPPStringView(event->GetTitle(title))), "Rendez-vous, banque");
        // The identifier is read from X-QLMID alone; another program's UID doesn't stand in for
        // it.
        EXPECT_EQ(CPPStringView(event->GetIdentifier(id)).size(), 0u);
        calendar.Close();
    }
    EXPECT_EQ(ReadBytes(File()), kForeign);

    {
        MacAppleiCalCalendar calendar(folder.Spec(), "Pelvarion.soc", "X-QLMID");
        ASSERT_TRUE(calendar.Open());
        CPCalendarToDo* made = nullptr;
        ASSERT_TRUE(calendar.NewToDo(made));
        std::unique_ptr<CPCalendarToDo> todo(made);
        todo->SetTitle(CPPString("Soldes"));
        todo->SetDueDate(CPMakeDate(17, 12, 2026));
        ASSERT_TRUE(todo->Save());
        calendar.Close();
    }
    const std::string text = ReadBytes(File());
    const std::string foreign = kForeign;
    // Searched from the back to get the calendar's closing line. Its offset is both the length of
    // the part that must not change and the place from which the to-do is looked for.
    const size_t end = foreign.rfind("END:VCALENDAR");
    // Everything before the calendar's end as it was, the to-do after it.
    EXPECT_EQ(text.substr(0, end), foreign.substr(0, end));
    EXPECT_NE(text.find("BEGIN:VTODO\r\n", end), std::string::npos);
    // A to-do's due date is written as DTSTART, with VALUE=DATE because it has no time of day.
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:20261217\r\n"), std::string::npos);
    // 15 bytes are the 13 of END:VCALENDAR and its CR LF, so nothing may follow the closing line.
    EXPECT_EQ(text.substr(text.size() - 15), "END:VCALENDAR\r\n");
    const std::string python = PythonReads(File());
    EXPECT_EQ(python.find("ERROR"), std::string::npos) << python;
    for (const char* component : {"VTIMEZONE|", "VEVENT|Rendez-vous, banque|", "VALARM|", "VJOURNAL|Notes du jour|",
                                  "VTODO|Soldes|"})
        EXPECT_NE(python.find(component), std::string::npos) << component << "\n" << python;
}

TEST_F(MacAppleiCalCalendarTest, LongTextsFoldBetweenCharactersAndComeBackWhole)
{
    const std::string ascii(100, 'a');
    // Two bytes a character put a cut in the wrong place within easy reach: after the 8 bytes of
    // "SUMMARY:", 33 characters reach byte 74 and the next would span 75 and 76, so the fold must
    // come one byte early.
    std::string accents;
    for (int i = 0; i < 120; ++i)
        accents += "é";
    {
        MacAppleiCalCalendar calendar(folder.Spec(), "Long", "X-QLMID");
        ASSERT_TRUE(calendar.Open());
        for (const std::string& title : {ascii, accents}) {
            CPCalendarToDo* made = nullptr;
            ASSERT_TRUE(calendar.NewToDo(made));
            std::unique_ptr<CPCalendarToDo> todo(made);
            // The cast reaches the setter that takes UTF-8 of any length. A Pascal string holds at
            // most 255 bytes, too few for the 300 characters and more of the description.
            auto& item = *static_cast<MacAppleiCalCalendarToDo*>(todo.get());
            item.SetTextProperty("SUMMARY", title);
            // Beyond the 250 bytes where a fold once cut the tail.
            item.SetTextProperty("DESCRIPTION", title + title + title + ",;\\\nfin");
            ASSERT_TRUE(todo->Save());
        }
        calendar.Close();
    }
    const std::string text = ReadBytes(File("Long"));
    ExpectFolded(text);
    // A fold is a CR LF and a space. This shows that folding took place, where the length check
    // alone would also pass on short lines.
    EXPECT_NE(text.find("\r\n "), std::string::npos);

    MacAppleiCalCalendar calendar(folder.Spec(), "Long", "X-QLMID");
    ASSERT_TRUE(calendar.Open());
    ASSERT_EQ(calendar.CountToDos(), 2u);
    // The to-dos come back in the order in which they were saved, so position 1 is the plain text
    // and 2 the accented one.
    const std::string titles[] = {ascii, accents};
    for (uint32_t i = 1; i <= 2; ++i) {
        CPCalendarToDo* read = nullptr;
        ASSERT_TRUE(calendar.GetToDo(i, read));
        std::unique_ptr<CPCalendarToDo> todo(read);
        auto& item = *static_cast<MacAppleiCalCalendarToDo*>(todo.get());
        std::string value;
        // Property names are matched whatever their case: "summary" finds SUMMARY. The value comes
        // back with its folds joined and its escapes undone.
        ASSERT_TRUE(item.GetProperty("summary", value));
        EXPECT_EQ(value, titles[i - 1]);
        ASSERT_TRUE(item.GetProperty("DESCRIPTION", value));
        EXPECT_EQ(value, titles[i - 1] + titles[i - 1] + titles[i - 1] + ",;\\\nfin");
    }
    const std::string python = PythonReads(File("Long"));
    // The literal holds two backslashes before the n: the first belongs to the text, the second
    // starts the \n by which the reader shows a line break.
    EXPECT_NE(python.find("VTODO|" + ascii + "|" + ascii + ascii + ascii + ",;\\\\nfin|"), std::string::npos)
        << python;
    EXPECT_NE(python.find("VTODO|" + accents + "|"), std::string::npos) << python;
}

TEST_F(MacAppleiCalCalendarTest, RemovalsAndRefusals)
{
    WriteBytes(File(), kForeign);
    {
        MacAppleiCalCalendar calendar(folder.Spec(), "Pelvarion.soc", "X-QLMID");
        ASSERT_TRUE(calendar.Open());
        CPCalendarEvent* made = nullptr;
        ASSERT_TRUE(calendar.NewEvent(made));
        std::unique_ptr<CPCalendarEvent> second(made);
        second->SetTitle(CPPString("Second"));
        second->Save();
        // The calendar holds two events, the file's own at 1 and the new one at 2. Position 3 is
        // refused, as is 1 among no to-dos, and neither call changes the count.
        EXPECT_FALSE(calendar.RemoveEvent(3));
        EXPECT_FALSE(calendar.RemoveToDo(1));
        // Removes the other program's event, alone among its components; "Second" moves up to
        // position 1.
        ASSERT_TRUE(calendar.RemoveEvent(1));
        EXPECT_EQ(calendar.CountEvents(), 1u);
        calendar.Close();
    }
    const std::string text = ReadBytes(File());
    EXPECT_EQ(text.find("Rendez-vous"), std::string::npos);
    EXPECT_NE(text.find("SUMMARY:Second"), std::string::npos);
    // The time zone and the journal are not items: they stay.
    EXPECT_NE(text.find("BEGIN:VTIMEZONE"), std::string::npos);
    EXPECT_NE(text.find("BEGIN:VJOURNAL"), std::string::npos);

    // A file that is not a whole calendar is left alone.
    const std::string broken = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\n";
    WriteBytes(File("Coupé"), broken);
    MacAppleiCalCalendar cut(folder.Spec(), "Coupé", "X-QLMID");
    EXPECT_FALSE(cut.Open());
    EXPECT_EQ(ReadBytes(File("Coupé")), broken);
    // A missing file is accepted, a missing folder is not.
    MacAppleiCalCalendar nowhere(folder.Spec("absent"), "X", "X-QLMID");
    EXPECT_FALSE(nowhere.Open());
    // The name becomes part of a path: "../x" would put the file one level above the given folder.
    MacAppleiCalCalendar badName(folder.Spec(), "../x", "X-QLMID");
    EXPECT_FALSE(badName.Open());

    EXPECT_NE(MacAppleiCalCalendar::MakeUID(), MacAppleiCalCalendar::MakeUID());
}

TEST_F(MacAppleiCalCalendarTest, TheBalancesTaskIsFoundAndUpdatedNextTime)
{
    // Outlives both passes of the loop, as the identifier kept between two runs would: empty, it
    // asks for a new task; filled, it must find the first one again.
    std::string id;
    for (const char* notes : {"Soldes du 1er\rCompte courant : B=1 R=2 F=3 E=4", "Soldes du 2\rB=5"}) {
        // Opened anew on each pass, so the second pass can find the task only if the first one's
        // Save reached the file.
        std::unique_ptr<QLMCalendarFile> calendar = QLMCalendarFile::Open(folder.Spec(), "Pelvarion.soc");
        ASSERT_TRUE(calendar);
        // The task is a plain pointer that stays with the calendar file; unlike the events above,
        // it isn't deleted here.
        QLMCalendarTask* task = id.empty() ? nullptr : calendar->FindTask(id);
        if (!id.empty()) {
            ASSERT_NE(task, nullptr);
        }
        if (!task)
            task = calendar->NewTask();
        task->Set(CPMakeDate(17, 12, 2026), "Soldes", notes);
        if (id.empty())
            id = task->GetIdentifier();
        // Setting the day, title and notes must leave the identifier alone, or the next run could
        // not find the task.
        EXPECT_EQ(task->GetIdentifier(), id);
        EXPECT_TRUE(calendar->Save());
    }
    const std::string python = PythonReads(File());
    EXPECT_EQ(python.find("VTODO|Soldes|Soldes du 1er"), std::string::npos) << python;
    // The second notes have replaced the first, and the id is both UID and identifier property.
    // The count below then shows that the task was updated and not added a second time.
    EXPECT_NE(python.find("VTODO|Soldes|Soldes du 2\\nB=5|" + id + "|" + id + "|2026-12-17|"), std::string::npos)
        << python;
    size_t todos = 0;
    for (size_t at = python.find("VTODO|"); at != std::string::npos; at = python.find("VTODO|", at + 1))
        ++todos;
    EXPECT_EQ(todos, 1u);
}

TEST_F(MacAppleiCalCalendarTest, APropertyIsFoundByItsNameWhateverItsParametersAndTheNameIsEscaped)
{
    // Has each character that iCalendar texts escape. The file's own name takes them as they are,
    // while X-WR-CALNAME must hold the escaped form.
    const char* name = "Dupont, Fils; Cie\\ 2027.soc";
    std::string id;
    {
        MacAppleiCalCalendar calendar(folder.Spec(), name, "X-QLMID");
        ASSERT_TRUE(calendar.Open());
        CPCalendarToDo* made = nullptr;
        ASSERT_TRUE(calendar.NewToDo(made));
        std::unique_ptr<CPCalendarToDo> todo(made);
        todo->SetDueDate(CPMakeDate(15, 1, 2027));
        todo->SetTitleText("Soldes");
        ASSERT_TRUE(todo->Save());
        Str255 text;
        id = CPPStringToUTF8String(todo->GetIdentifier(text));
        calendar.Close();
    }
    std::string text = ReadBytes(File(name));
    EXPECT_NE(text.find("\r\nX-WR-CALNAME:Dupont\\, Fils\\; Cie\\\\ 2027.soc\r\n"), std::string::npos) << text;
    // The path goes in as an argument and not into the Python code, so its backslash isn't read as
    // an escape. The print adds the line feed expected below.
    const std::string calname =
        CPRunCommand("/usr/bin/python3 -c \"import icalendar,sys; print(icalendar.Calendar.from_ical(open(sys.argv[1],'rb')"
                     ".read()).get('X-WR-CALNAME'))\" '" + File(name).string() + "'");
    EXPECT_EQ(calname, std::string(name) + "\n");

    // Another program rewrites the day as a UTC time, and a title with a language.
    const size_t start = text.find("DTSTART;VALUE=DATE:20270115\r\n");
    // replace() throws when given npos, so the position is asserted first; the same holds for the
    // summary.
    ASSERT_NE(start, std::string::npos) << text;
    // The new line has no VALUE parameter, so a search for "DTSTART;VALUE=DATE" would no longer
    // find the property.
    text.replace(start, std::string("DTSTART;VALUE=DATE:20270115\r\n").size(), "DTSTART:20270115T090000Z\r\n");
    const size_t summary = text.find("SUMMARY:Soldes\r\n");
    ASSERT_NE(summary, std::string::npos) << text;
    text.replace(summary, std::string("SUMMARY:Soldes\r\n").size(), "SUMMARY;LANGUAGE=fr:Soldes du groupe\r\n");
    WriteBytes(File(name), text);
    {
        MacAppleiCalCalendar calendar(folder.Spec(), name, "X-QLMID");
        ASSERT_TRUE(calendar.Open());
        CPCalendarToDo* found = nullptr;
        Str255 wanted, title;
        // The to-do is found by its identifier, which the other program's changes left alone.
        ASSERT_TRUE(calendar.FindToDo(CPUTF8StringToPString(id, wanted), found));
        std::unique_ptr<CPCalendarToDo> todo(found);
        EXPECT_EQ(CPPStringToUTF8String(todo->GetTitle(title)), "Soldes du groupe");
        // Setting the day must replace the DTSTART in its new form. Added beside it, a second one
        // would make the count below 2.
        todo->SetDueDate(CPMakeDate(20, 1, 2027));
        todo->SetTitleText("Soldes");
        ASSERT_TRUE(todo->Save());
        calendar.Close();
    }
    text = ReadBytes(File(name));
    size_t starts = 0, summaries = 0;
    for (const std::string& line : SplitLines(text)) {
        // With 0 as its start, rfind looks only at the beginning of the line, so this adds 1 for a
        // line that starts with the name, whatever parameters follow.
        starts += line.rfind("DTSTART", 0) == 0;
        summaries += line.rfind("SUMMARY", 0) == 0;
    }
    EXPECT_EQ(starts, 1u) << text;
    EXPECT_EQ(summaries, 1u) << text;
    // The two bars in a row are the empty notes, since none were set; the day is the new one, 20
    // January.
    EXPECT_NE(PythonReads(File(name)).find("VTODO|Soldes||" + id + "|" + id + "|2027-01-20|"), std::string::npos)
        << PythonReads(File(name));
}
