/*
 * Splits an iCalendar file into a list of segments, lets callers edit its events and to-dos, and
 * joins the segments again for writing. Open fills the list through Parse, or with a fresh header
 * when there is no file yet. An item object works on its own copy of one segment's text: its
 * setters end in SetLine, and Save puts the copy back. Close writes what MakeText builds. Items
 * keep a reference to the calendar and an index into its list, so the calendar must outlive them
 * and they must not be used once it is opened again.
 */
#include "links/MacAppleiCalCalendar.h"

#include "core/CPAtomicFile.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <libical/ical.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

constexpr int16_t kWriteError = -36; // the file system's I/O error

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: toupper is undefined for a negative char, which a UTF-8 byte can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool StartsNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// Strips the whole run of CR and LF at the end, so lines ended by LF alone compare the same as
// those ended by CR LF.
std::string_view Content(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// A property's name without its parameters: another program may write a
// date with other parameters than this one, it is still the same property.
std::string_view BareName(std::string_view name) { return name.substr(0, name.find(';')); }

bool SameProperty(std::string_view a, std::string_view b) { return EqualNoCase(BareName(a), BareName(b)); }

// A folded line goes on in the next physical line, which then starts with a space or a tab. An
// empty line continues nothing.
bool IsContinuation(std::string_view line) { return !line.empty() && (line[0] == ' ' || line[0] == '\t'); }

// The physical lines of a text, each with its line end.
std::vector<std::string_view> Lines(std::string_view text)
{
    // The views point into the caller's text, which must outlive them. Joined together they give
    // back exactly that text, and the offsets counted in Properties and Parse rely on this. "a\nb"
    // gives "a\n" and "b"; an empty text gives no lines.
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t lf = text.find('\n', pos);
        const size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

// One property of an item's text: where its lines lie, its unfolded form
// and its name (parameters included; empty for a line without a colon).
struct Property {
    // Byte offsets into the parsed text, end exclusive, covering the continuation lines and the
    // last line end. They hold only until that text is changed.
    size_t begin = 0;
    size_t end = 0;
    std::string unfolded;
    std::string name;
};

// A colon inside a quoted parameter does not end the name: ATTENDEE;CN="a:b":mailto:x gives
// ATTENDEE;CN="a:b".
std::string NameOf(std::string_view unfolded)
{
    bool quoted = false;
    for (size_t i = 0; i < unfolded.size(); ++i) {
        if (unfolded[i] == '"')
            quoted = !quoted;
        else if (unfolded[i] == ':' && !quoted)
            return std::string(unfolded.substr(0, i));
    }
    return {};
}

// The item's own properties, those of components nested in it (an alarm) left out.
std::vector<Property> Properties(std::string_view text)
{
    std::vector<Property> out;
    // Counts the nested components now open. Their BEGIN and END lines change the depth but are
    // not returned, and a property is returned only at depth 0.
    int depth = 0;
    size_t pos = 0;
    const std::vector<std::string_view> lines = Lines(text);
    for (size_t i = 0; i < lines.size();) {
        Property p;
        // pos advances by the full physical lines while unfolded takes their contents only, so
        // begin and end fit the original text even for a folded property.
        p.begin = pos;
        p.unfolded = std::string(Content(lines[i]));
        pos += lines[i].size();
        ++i;
        while (i < lines.size() && IsContinuation(lines[i])) {
            // Drops the one space or tab that marks the fold. Content strips only CR and LF, so
            // that character is still there and substr(1) stays in range.
            p.unfolded += Content(lines[i]).substr(1);
            pos += lines[i].size();
            ++i;
        }
        p.end = pos;
        if (StartsNoCase(p.unfolded, "BEGIN:")) {
            ++depth;
        } else if (StartsNoCase(p.unfolded, "END:")) {
            --depth;
        } else if (depth == 0) {
            p.name = NameOf(p.unfolded);
            if (!p.name.empty())
                out.push_back(std::move(p));
        }
    }
    return out;
}

void InitLibical()
{
    // A malformed line read from another program's file is an answer, not an abort.
    static const bool once = [] {
        // The static initializer runs this setting once per process, however many callers come
        // through here.
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)once;
}

struct PropertyDeleter {
    void operator()(icalproperty* p) const { icalproperty_free(p); }
};

// The value of one unfolded property line, unescaped by libical.
std::string ValueOf(const std::string& unfolded)
{
    InitLibical();
    std::unique_ptr<icalproperty, PropertyDeleter> p(icalproperty_new_from_string(unfolded.c_str()));
    // Clears the error state a malformed line may have left in libical, so that it does not show
    // up in a later call.
    icalerror_clear_errno();
    // A line libical cannot parse still gives an answer: the raw text after the first colon, not
    // unescaped, or an empty string without a colon.
    if (!p) {
        const size_t colon = unfolded.find(':');
        return colon == std::string::npos ? std::string() : unfolded.substr(colon + 1);
    }
    const icalvalue* value = icalproperty_get_value(p.get());
    const char* text = nullptr;
    // A TEXT value and an X- property are read through their own getters, which give the unescaped
    // text; other kinds, such as dates, are read in their iCalendar written form.
    if (value && icalvalue_isa(value) == ICAL_TEXT_VALUE)
        text = icalvalue_get_text(value);
    else if (icalproperty_isa(p.get()) == ICAL_X_PROPERTY)
        text = icalproperty_get_x(p.get());
    else
        text = icalproperty_get_value_as_string(p.get());
    // Copied here because the pointer may belong to the property, which is freed on return.
    return text ? std::string(text) : std::string();
}

// The iCalendar DATE form, eight digits without separators: 5 March 2024 gives 20240305.
std::string DateText(CPDate date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", CPGetYear(date), CPGetMonth(date), CPGetDay(date));
    return text;
}

// DTSTAMP is a UTC date-time (RFC 5545 3.8.7.2).
std::string UTCStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 are written as 202403.
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// TEXT escaped as RFC 5545 3.3.11 says.
std::string EscapedICalText(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Lines of at most 75 bytes, cut between characters, each ended by CR LF.
std::string FoldedICalLine(std::string_view line)
{
    std::string out;
    // The width leaves out the line end. After the first line it falls to 74, as the space that
    // opens a continuation line counts towards the 75. A line of 200 ASCII bytes is cut into 75,
    // 74 and 51.
    size_t pos = 0, width = 75;
    while (line.size() - pos > width) {
        size_t cut = pos + width;
        // line[cut] would open the next piece. A byte of the form 10xxxxxx is the inside of a
        // UTF-8 character, so the cut moves back to that character's first byte.
        while (cut > pos && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line.substr(pos, cut - pos));
        out += "\r\n ";
        pos = cut;
        width = 74;
    }
    out.append(line.substr(pos));
    return out + "\r\n";
}

// Sixtieths of a second on the steady clock, which setting the system time does not move: 500 ms
// gives 30. The cast keeps the low 32 bits.
uint32_t TickCount()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() * 60 / 1000);
}

// Only 1 and 2 are meaningful here; kind 0 segments have no component name and are never passed.
const char* ComponentName(uint8_t kind) { return kind == 1 ? "VEVENT" : "VTODO"; }

StringPtr ToPString(std::string utf8, StringPtr out)
{
    // Mac text ends its lines with CR.
    for (char& c : utf8)
        if (c == '\n')
            c = '\r';
    return CPUTF8StringToPString(utf8, out);
}

} // namespace

// --- Items

MacAppleiCalCalendarItem::MacAppleiCalCalendarItem(MacAppleiCalCalendar& calendar, size_t segment)
    : fCalendar(calendar), fSegment(segment)
{
}

// Called from the constructors of the event and the to-do, not from the base one: while the base
// is being constructed, the virtual call would reach its own empty WriteInitialProperties.
void MacAppleiCalCalendarItem::LoadText()
{
    const MacAppleiCalCalendar::Segment& s = fCalendar.fSegments[fSegment];
    if (s.stored) {
        fText = s.text;
    } else {
        fText.clear();
        WriteInitialProperties();
    }
}

// Until this runs, edits live only in fText and the calendar's text does not see them. Two objects
// for the same item hold separate copies, so the last one saved wins. Saving a removed item does
// not bring it back, as its removed flag stays set.
void MacAppleiCalCalendarItem::StoreText()
{
    MacAppleiCalCalendar::Segment& s = fCalendar.fSegments[fSegment];
    // An item saved again is a new revision: other programs take the latest by its stamps.
    if (s.stored) {
        // Tested before stored is set below, so the first save of a new item keeps the DTSTAMP
        // written at its creation and gets no LAST-MODIFIED.
        const std::string now = UTCStamp();
        SetLine("DTSTAMP", "DTSTAMP:" + now + "\r\n");
        SetLine("LAST-MODIFIED", "LAST-MODIFIED:" + now + "\r\n");
    }
    s.text = fText;
    s.stored = true;
    fCalendar.fChanged = true;
}

// Works on the item's current copy, so it sees edits not yet saved. Properties of a nested alarm
// are not found.
bool MacAppleiCalCalendarItem::GetProperty(std::string_view name, std::string& utf8) const
{
    for (const Property& p : Properties(fText))
        if (SameProperty(p.name, name)) {
            utf8 = ValueOf(p.unfolded);
            return true;
        }
    utf8.clear();
    return false;
}

// line must be complete, with name, value and final CR LF, since it replaces all the physical
// lines of the old property. The old parameters go too: DTSTART;TZID=X:20240305T100000 set as a
// date becomes DTSTART;VALUE=DATE:20240305.
void MacAppleiCalCalendarItem::SetLine(std::string_view name, const std::string& line)
{
    for (const Property& p : Properties(fText))
        if (SameProperty(p.name, name)) {
            fText.replace(p.begin, p.end - p.begin, line);
            // The replacement shifts the text, so the offsets of the remaining properties no
            // longer hold and the loop must stop here.
            return;
        }
    // Without this, a last line lacking its line end would run into the appended one.
    if (!fText.empty() && fText.back() != '\n')
        fText += "\r\n";
    fText += line;
}

void MacAppleiCalCalendarItem::SetTextProperty(std::string_view name, std::string_view utf8)
{
    SetLine(name, MacAppleiCalCalendar::MakeTextLine(name, CPLineEndsToLF(utf8)));
}

void MacAppleiCalCalendarItem::SetDateProperty(std::string_view name, CPDate date)
{
    // name may carry parameters, such as ;VALUE=DATE: they are written out, while SetLine ignores
    // them in its search.
    SetLine(name, std::string(name) + ":" + DateText(date) + "\r\n");
}

void MacAppleiCalCalendarItem::SetIdentifier(std::string_view utf8)
{
    SetTextProperty(fCalendar.GetIdentifierProperty(), utf8);
}

StringPtr MacAppleiCalCalendarItem::GetPStringProperty(std::string_view name, StringPtr out) const
{
    // GetProperty's result can be ignored: it clears value when the property is missing, so the
    // caller gets an empty string.
    std::string value;
    GetProperty(name, value);
    return ToPString(value, out);
}

ConstStringPtr MacAppleiCalCalendarItem::SetPStringProperty(std::string_view name, ConstStringPtr text)
{
    SetTextProperty(name, CPPStringToUTF8String(text));
    return text;
}

// Refuses an empty identifier, and an item read from the file or already saved, whose UID must
// stay as other programs know it. Both properties are set together so that they keep the same
// value.
bool MacAppleiCalCalendarItem::SetNewIdentifier(std::string_view utf8)
{
    if (fCalendar.fSegments[fSegment].stored || utf8.empty())
        return false;
    SetTextProperty("UID", utf8);
    SetIdentifier(utf8);
    return true;
}

std::string MacAppleiCalCalendarItem::GetIdentifierText() const
{
    std::string id;
    GetProperty(fCalendar.GetIdentifierProperty(), id);
    return id;
}

MacAppleiCalCalendarEvent::MacAppleiCalCalendarEvent(MacAppleiCalCalendar& calendar, size_t segment)
    : MacAppleiCalCalendarItem(calendar, segment)
{
    LoadText();
}

// Runs on an empty text, so the calls also fix the order of the lines. One uid serves for both the
// UID and the identifier property.
void MacAppleiCalCalendarEvent::WriteInitialProperties()
{
    const CPDate today = CPGetCurrentDate();
    const std::string uid = MacAppleiCalCalendar::MakeUID();
    SetDateProperty("DTSTART;VALUE=DATE", today);
    // The end day is exclusive, so a one-day event ends on the next day; 86400 is the seconds in a
    // day.
    SetDateProperty("DTEND;VALUE=DATE", today + 86400);
    SetTextProperty("SUMMARY", "");
    SetTextProperty("UID", uid);
    SetLine("SEQUENCE", "SEQUENCE:1\r\n");
    SetLine("DTSTAMP", "DTSTAMP:" + UTCStamp() + "\r\n");
    SetIdentifier(uid);
}

StringPtr MacAppleiCalCalendarEvent::GetIdentifier(StringPtr out) { return ToPString(GetIdentifierText(), out); }
void MacAppleiCalCalendarEvent::SetStartDate(CPDate date) { SetDateProperty("DTSTART;VALUE=DATE", date); }
// Takes the last day of the event and writes the day after: 10 March 2024 is stored as 20240311.
// SetDate, which passes the same day twice, therefore gives a one-day event.
void MacAppleiCalCalendarEvent::SetEndDate(CPDate date) { SetDateProperty("DTEND;VALUE=DATE", date + 86400); }
void MacAppleiCalCalendarEvent::SetDate(CPDate date)
{
    SetStartDate(date);
    SetEndDate(date);
}
StringPtr MacAppleiCalCalendarEvent::GetTitle(StringPtr out) { return GetPStringProperty("SUMMARY", out); }
ConstStringPtr MacAppleiCalCalendarEvent::SetTitle(ConstStringPtr text) { return SetPStringProperty("SUMMARY", text); }
StringPtr MacAppleiCalCalendarEvent::GetNotes(StringPtr out) { return GetPStringProperty("DESCRIPTION", out); }
ConstStringPtr MacAppleiCalCalendarEvent::SetNotes(ConstStringPtr text) { return SetPStringProperty("DESCRIPTION", text); }
// Changes the calendar in memory only; the file is written by Close.
bool MacAppleiCalCalendarEvent::Save()
{
    StoreText();
    return true;
}

MacAppleiCalCalendarToDo::MacAppleiCalCalendarToDo(MacAppleiCalCalendar& calendar, size_t segment)
    : MacAppleiCalCalendarItem(calendar, segment)
{
    LoadText();
}

// Unlike an event, a to-do starts with an empty DESCRIPTION and without an end date.
void MacAppleiCalCalendarToDo::WriteInitialProperties()
{
    const std::string uid = MacAppleiCalCalendar::MakeUID();
    SetDateProperty("DTSTART;VALUE=DATE", CPGetCurrentDate());
    SetTextProperty("SUMMARY", "");
    SetTextProperty("UID", uid);
    SetLine("SEQUENCE", "SEQUENCE:1\r\n");
    SetLine("DTSTAMP", "DTSTAMP:" + UTCStamp() + "\r\n");
    SetTextProperty("DESCRIPTION", "");
    SetIdentifier(uid);
}

StringPtr MacAppleiCalCalendarToDo::GetIdentifier(StringPtr out) { return ToPString(GetIdentifierText(), out); }
// The day goes into DTSTART, as in WriteInitialProperties; a DUE line written by another program
// is left as it is.
void MacAppleiCalCalendarToDo::SetDueDate(CPDate date) { SetDateProperty("DTSTART;VALUE=DATE", date); }
StringPtr MacAppleiCalCalendarToDo::GetTitle(StringPtr out) { return GetPStringProperty("SUMMARY", out); }
ConstStringPtr MacAppleiCalCalendarToDo::SetTitle(ConstStringPtr text) { return SetPStringProperty("SUMMARY", text); }
StringPtr MacAppleiCalCalendarToDo::GetNotes(StringPtr out) { return GetPStringProperty("DESCRIPTION", out); }
ConstStringPtr MacAppleiCalCalendarToDo::SetNotes(ConstStringPtr text) { return SetPStringProperty("DESCRIPTION", text); }
bool MacAppleiCalCalendarToDo::Save()
{
    StoreText();
    return true;
}

// --- The calendar

MacAppleiCalCalendar::MacAppleiCalCalendar(const CPFileSpec& folder, std::string_view name,
                                           std::string_view identifierProperty)
    : fFolder(folder), fName(name), fIdentifierProperty(identifierProperty)
{
}

std::string MacAppleiCalCalendar::MakeUID()
{
    // Starts at the tick count and grows by one per call, so two UIDs made within the same second
    // and tick still differ.
    static uint32_t counter = TickCount();
    ++counter;
    // The 28 low bits, at most 268435455: a counter of 268435456 is written as 0.
    constexpr uint32_t kMask = (1u << 28) - 1;
    return std::to_string(uint32_t(CPGetCurrentDate()) & kMask) + "-" + std::to_string(TickCount() & kMask) + "-" +
           std::to_string(counter & kMask);
}

// Names known to libical are escaped and folded by it; X- names and unknown ones take the branch
// that does both here.
std::string MacAppleiCalCalendar::MakeTextLine(std::string_view name, std::string_view utf8)
{
    InitLibical();
    const std::string nameText(name), valueText(utf8);
    icalproperty_kind kind = icalproperty_string_to_kind(nameText.c_str());
    std::unique_ptr<icalproperty, PropertyDeleter> p;
    if (kind == ICAL_X_PROPERTY || kind == ICAL_NO_PROPERTY) {
        // libical escapes only the backslashes of an X- value: it is escaped
        // here as every TEXT is, and folded the same way.
        return FoldedICalLine(nameText + ":" + EscapedICalText(valueText));
    } else {
        p.reset(icalproperty_new(kind));
        icalproperty_set_value(p.get(), icalvalue_new_text(valueText.c_str()));
    }
    char* text = icalproperty_as_ical_string_r(p.get());
    std::string line = text ? text : "";
    // The _r form returns a buffer that the caller owns, so it is freed once copied into line.
    icalmemory_free_buffer(text);
    if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0)
        line += "\r\n";
    return line;
}

// Before Open has set fPath, the path is put together from the folder and the name, so a message
// can name the file even when opening fails early.
std::string MacAppleiCalCalendar::GetPlace() const
{
    if (!fPath.empty())
        return "le fichier " + fPath;
    return "le fichier " + (std::filesystem::path(CPFileSpecToUTF8Path(fFolder)) / (fName + ".ics")).string();
}

bool MacAppleiCalCalendar::Open()
{
    // Drops the state of an earlier opening, unsaved changes included.
    fSegments.clear();
    fTail.clear();
    fChanged = false;
    fOpen = false;
    std::error_code error;
    if (!std::filesystem::is_directory(CPFileSpecToUTF8Path(fFolder), error))
        return false;
    CPFileSpec file{};
    CPMakeFileSpecInFolderUTF8(fFolder, fName + ".ics", file);
    if (CPFileSpecIsEmpty(file))
        return false;
    fPath = CPFileSpecToUTF8Path(file);
    // A missing file is a new calendar, held in memory only. fChanged stays false, so opening and
    // closing it without adding anything creates no file.
    if (!std::filesystem::exists(fPath, error)) {
        Segment header;
        // The name goes through MakeTextLine because it may hold characters to escape, such as a
        // comma.
        header.begin = std::string("BEGIN:VCALENDAR\r\n") + "VERSION:2.0\r\n" + "PRODID:Quillmont\r\n" +
                       MakeTextLine("X-WR-CALNAME", fName) + "X-WR-TIMEZONE;VALUE=TEXT:Europe/Paris\r\n" +
                       "CALSCALE:GREGORIAN\r\n";
        fSegments.push_back(std::move(header));
        fTail = "END:VCALENDAR\r\n";
        fOpen = true;
        return true;
    }
    const std::optional<std::string> bytes = CPReadWholeFile(fPath);
    // Parse may have stored some segments before it failed; they are dropped so that the calendar
    // does not look partly loaded.
    if (!bytes || !Parse(*bytes)) {
        fSegments.clear();
        fTail.clear();
        return false;
    }
    fOpen = true;
    return true;
}

// Every byte read goes to one segment or to fTail, in file order, so an unedited calendar is
// written back byte for byte. Header, one event, END:VCALENDAR gives three segments: the header,
// the event and a kind 0 segment for what follows it, here empty.
bool MacAppleiCalCalendar::Parse(std::string_view bytes)
{
    bool inCalendar = false, sawCalendar = false;
    Segment raw, item;
    bool inItem = false;
    // Counts the components open inside the item. BEGIN:VALARM raises it to 1, END:VALARM brings
    // it back to 0, and only then can END:VEVENT close the event.
    int nesting = 0;
    size_t pos = 0;
    for (std::string_view line : Lines(bytes)) {
        const std::string_view content = Content(line);
        const bool continuation = IsContinuation(line);
        if (inItem) {
            if (!continuation && StartsNoCase(content, "BEGIN:")) {
                ++nesting;
            } else if (!continuation && StartsNoCase(content, "END:")) {
                if (nesting == 0 && EqualNoCase(content.substr(4), ComponentName(item.kind))) {
                    item.end = std::string(line);
                    fSegments.push_back(std::move(item));
                    item = Segment();
                    inItem = false;
                    // The END line is already in item.end, so continue skips adding it to a text;
                    // pos must then be advanced here instead of at the bottom of the loop.
                    pos += line.size();
                    continue;
                }
                --nesting;
            }
            item.text += line;
        } else if (!inCalendar) {
            if (!sawCalendar && EqualNoCase(content, "BEGIN:VCALENDAR"))
                inCalendar = sawCalendar = true;
            // What precedes the calendar, and its BEGIN line, are kept in the first segment.
            raw.begin += line;
        } else if (EqualNoCase(content, "END:VCALENDAR")) {
            // pos is still the offset of this line, so the tail takes it and all that follows,
            // even a second calendar, unparsed.
            fTail = std::string(bytes.substr(pos));
            fSegments.push_back(std::move(raw));
            return true;
        } else if (EqualNoCase(content, "BEGIN:VEVENT") || EqualNoCase(content, "BEGIN:VTODO")) {
            // Closes the run of kept lines before the item, even when it is empty, as between two
            // adjacent events.
            fSegments.push_back(std::move(raw));
            raw = Segment();
            item = Segment();
            item.kind = EqualNoCase(content, "BEGIN:VEVENT") ? 1 : 2;
            item.begin = std::string(line);
            inItem = true;
            nesting = 0;
        } else {
            raw.begin += line;
        }
        pos += line.size();
    }
    // No end of the calendar: not a file this program may rewrite.
    return false;
}

std::string MacAppleiCalCalendar::MakeText() const
{
    std::string out;
    for (const Segment& s : fSegments) {
        if (s.kind == 0) {
            // A kind 0 segment has its bytes in begin alone.
            out += s.begin;
        } else if (!s.removed && s.stored) {
            // Items read from the file get their own BEGIN and END lines back; new ones have none,
            // so these are made from the kind. New items never saved are left out.
            out += s.begin.empty() ? std::string("BEGIN:") + ComponentName(s.kind) + "\r\n" : s.begin;
            out += s.text;
            if (!s.text.empty() && s.text.back() != '\n')
                out += "\r\n";
            out += s.end.empty() ? std::string("END:") + ComponentName(s.kind) + "\r\n" : s.end;
        }
    }
    return out + fTail;
}

void MacAppleiCalCalendar::Close()
{
    if (!fOpen)
        return;
    // Cleared before the write, so a second Close does nothing.
    fOpen = false;
    if (!fChanged)
        return;
    fChanged = false;
    if (!CPWriteFileAtomically(fPath, MakeText()))
        throw CPException(kWriteError);
}

// Counts new items even before they are saved, in agreement with Find, so that 1 to Count are the
// valid indices.
uint32_t MacAppleiCalCalendar::Count(uint8_t kind) const
{
    uint32_t n = 0;
    for (const Segment& s : fSegments)
        n += s.kind == kind && !s.removed;
    return n;
}

bool MacAppleiCalCalendar::Find(uint8_t kind, uint32_t index, size_t& segment) const
{
    uint32_t n = 0;
    // n goes up only for a kept item of the right kind, and before the comparison, so index 0
    // finds nothing. Once event 1 is removed, the former event 2 is found as 1. segment is left
    // untouched on failure.
    for (size_t i = 0; i < fSegments.size(); ++i)
        if (fSegments[i].kind == kind && !fSegments[i].removed && ++n == index) {
            segment = i;
            return true;
        }
    return false;
}

bool MacAppleiCalCalendar::Remove(uint8_t kind, uint32_t index)
{
    size_t segment = 0;
    if (!Find(kind, index, segment))
        return false;
    // Flagged, not erased: erasing would shift the later segments, and item objects still hold
    // their indices.
    fSegments[segment].removed = true;
    fChanged = true;
    return true;
}

// The new segment goes last, and MakeText adds fTail after it, which puts the item before
// END:VCALENDAR. The returned index stays right because later segments are only added behind it.
// fChanged is set at once, so Close writes the file even if the item is never saved.
size_t MacAppleiCalCalendar::Append(uint8_t kind)
{
    Segment s;
    s.kind = kind;
    s.stored = false;
    fSegments.push_back(std::move(s));
    fChanged = true;
    return fSegments.size() - 1;
}

// The object is allocated for the caller, and the calendar keeps no pointer to it. out is null
// when the index is out of range.
bool MacAppleiCalCalendar::GetEvent(uint32_t index, CPCalendarEvent*& out)
{
    size_t segment = 0;
    out = Find(1, index, segment) ? new MacAppleiCalCalendarEvent(*this, segment) : nullptr;
    return out != nullptr;
}

bool MacAppleiCalCalendar::NewEvent(CPCalendarEvent*& out)
{
    // Append comes first because the constructor reads the segment: seeing it not stored, it
    // writes the initial properties.
    out = new MacAppleiCalCalendarEvent(*this, Append(1));
    return true;
}

bool MacAppleiCalCalendar::GetToDo(uint32_t index, CPCalendarToDo*& out)
{
    size_t segment = 0;
    out = Find(2, index, segment) ? new MacAppleiCalCalendarToDo(*this, segment) : nullptr;
    return out != nullptr;
}

bool MacAppleiCalCalendar::NewToDo(CPCalendarToDo*& out)
{
    out = new MacAppleiCalCalendarToDo(*this, Append(2));
    return true;
}
