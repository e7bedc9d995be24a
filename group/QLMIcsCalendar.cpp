/*
 * Turns an iCalendar text into a list of tasks and writes the list back as a complete new text.
 * Open reads the file through Parse; FindTask and NewTask then lend out tasks that the calendar
 * goes on owning, and a change made through Set stays in memory until Save. Escaped and Unescaped,
 * like UTCText and DateOfUTCText, are pairs: a change to one side needs the same change on the
 * other.
 */
#include "group/QLMIcsCalendar.h"

#include "core/CPAtomicFile.h"
#include "core/CPDate.h"
#include "core/CPPString.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

class QLMIcsCalendar::Task : public QLMCalendarTask {
public:
    std::string GetIdentifier() const override { return id; }
    void Set(CPDate when, std::string_view newTitle, std::string_view newNotes) override
    {
        date = when;
        title = std::string(newTitle);
        notes = std::string(newNotes);
    }

    std::string id;
    // 0 means no date: ToText then writes no DTSTART.
    CPDate date = 0;
    std::string title;
    std::string notes;
};

namespace {

// TEXT values: backslash, ';' and ',' escaped, line ends as "\n".
std::string Escaped(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\r' || c == '\n') {
            // A CR LF pair counts as one line end, so it gives a single "\n" escape.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Undoes Escaped, except that an escaped line end comes back as a CR, whichever form it had
// before. A lone backslash at the end of the text is kept.
std::string Unescaped(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += (c == 'n' || c == 'N') ? '\r' : c;
    }
    return out;
}

// Content lines are folded at 75 bytes, never inside a UTF-8 sequence.
void AddLine(std::string& out, std::string_view line)
{
    // The space that opens a continuation line counts toward the 75 bytes, hence 74 after the
    // first piece: 160 ASCII bytes are cut into 75, 74 and 11.
    size_t width = 75;
    while (line.size() > width) {
        size_t cut = width;
        // Steps back while the byte after the cut is a UTF-8 continuation byte (10xxxxxx), so that
        // a character moves whole to the next line.
        while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        width = 74;
    }
    out.append(line);
    out += "\r\n";
}

std::string UTCText(CPDate date)
{
    const std::time_t t = std::time_t(CPDateToUnixTime(date));
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Reads "20240305T140000Z" as UTC; text under 15 characters or without the six numbers gives 0,
// the value for no date.
CPDate DateOfUTCText(std::string_view text)
{
    std::tm parts{};
    if (text.size() < 15 ||
        std::sscanf(std::string(text).c_str(), "%4d%2d%2dT%2d%2d%2d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec) != 6)
        return 0;
    // struct tm counts years from 1900 and months from 0; timegm, unlike mktime, ignores the local
    // time zone.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return CPDateFromUnixTime(int64_t(timegm(&parts)));
}

std::string NewIdentifier()
{
    Str255 uuid;
    CPNewUUIDString(uuid);
    return std::string(CPPStringView(uuid));
}

} // namespace

QLMIcsCalendar::QLMIcsCalendar(const CPFileSpec& file, std::string_view name) : fFile(file), fName(name) {}

QLMIcsCalendar::~QLMIcsCalendar() = default;

std::unique_ptr<QLMIcsCalendar> QLMIcsCalendar::Open(const CPFileSpec& file, std::string_view name)
{
    std::unique_ptr<QLMIcsCalendar> calendar(new QLMIcsCalendar(file, name));
    const std::string path = CPFileSpecToUTF8Path(file);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return calendar;
    // Text that fails to parse gives null rather than an empty calendar, so that a later Save
    // can't replace the file with an empty list.
    const std::optional<std::string> text = CPReadWholeFile(path);
    if (!text || !calendar->Parse(*text))
        return nullptr;
    return calendar;
}

bool QLMIcsCalendar::Parse(std::string_view text)
{
    // Unfold, then read the tasks' properties; the rest is rebuilt on saving.
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(at, end - at));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t'))
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
        at = end + 1;
    }
    if (lines.empty() || lines.front() != "BEGIN:VCALENDAR")
        return false;
    // Null outside a VTODO, so properties of the calendar itself or of an event are skipped.
    Task* task = nullptr;
    for (const std::string& line : lines) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string value = line.substr(colon + 1);
        std::string name = line.substr(0, colon);
        // Parameters are cut off: "SUMMARY;LANGUAGE=fr:Relance" is read as SUMMARY with the value
        // "Relance".
        name = name.substr(0, name.find(';'));
        if (name == "BEGIN" && value == "VTODO") {
            fTasks.push_back(std::make_unique<Task>());
            task = fTasks.back().get();
        } else if (name == "END" && value == "VTODO") {
            task = nullptr;
        } else if (task != nullptr) {
            if (name == "X-QLMID")
                task->id = value;
            else if (name == "DTSTART")
                task->date = DateOfUTCText(value);
            else if (name == "SUMMARY")
                task->title = Unescaped(value);
            else if (name == "DESCRIPTION")
                task->notes = Unescaped(value);
        }
    }
    return true;
}

QLMCalendarTask* QLMIcsCalendar::FindTask(std::string_view identifier)
{
    // An empty identifier matches nothing, not even a task read without X-QLMID.
    for (const auto& task : fTasks)
        if (!identifier.empty() && task->id == identifier)
            return task.get();
    return nullptr;
}

QLMCalendarTask* QLMIcsCalendar::NewTask()
{
    // The list holds pointers, so tasks lent out earlier stay at their address when it grows.
    fTasks.push_back(std::make_unique<Task>());
    fTasks.back()->id = NewIdentifier();
    return fTasks.back().get();
}

std::string QLMIcsCalendar::ToText() const
{
    std::string out;
    AddLine(out, "BEGIN:VCALENDAR");
    AddLine(out, "VERSION:2.0");
    AddLine(out, "PRODID:-//Quillmont//Soldes//FR");
    AddLine(out, "X-WR-CALNAME:" + Escaped(fName));
    const std::string now = UTCText(CPGetCurrentDate());
    for (const auto& task : fTasks) {
        AddLine(out, "BEGIN:VTODO");
        AddLine(out, "UID:" + task->id);
        AddLine(out, "X-QLMID:" + task->id);
        AddLine(out, "DTSTAMP:" + now);
        if (task->date != 0)
            AddLine(out, "DTSTART:" + UTCText(task->date));
        AddLine(out, "SUMMARY:" + Escaped(task->title));
        AddLine(out, "DESCRIPTION:" + Escaped(task->notes));
        AddLine(out, "END:VTODO");
    }
    AddLine(out, "END:VCALENDAR");
    return out;
}

bool QLMIcsCalendar::Save()
{
    return CPWriteFileAtomically(CPFileSpecToUTF8Path(fFile), ToText());
}
