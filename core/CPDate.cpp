/*
 * Converts between CPDate seconds and local calendar fields, writes and reads date texts, and
 * supplies date arithmetic and comparisons. Splitting a date goes through KeptDateParts and
 * building one goes through CPMakeDateTime; both keep earlier conversions per thread and drop them
 * when the time zone changes. Text output runs through FormatPattern, while typed and written
 * input share ParseDate, which ends in CPMakeDateTime again. The value 0 means no date throughout,
 * so range and conversion failures are reported with it. The clock shift is shared by all threads
 * and moves what CPGetCurrentDate returns, and with it the defaults of the parser.
 */
#include "core/CPDate.h"

#include "core/CPPString.h"
#include "core/CPStringLists.h"

#include <array>
#include <cctype>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>

namespace {

// The French locale's date styles.
constexpr const char* kShortPattern = "dd/MM/y";
constexpr const char* kMediumPattern = "d MMM y";
constexpr const char* kLongPattern = "d MMMM y";

// Abbreviated month names of the medium style (Mac Roman), in octal escapes: a hex one would take
// in the "c" of "déc.".
constexpr const char* kMonthAbbreviations[12] = {
    "janv.", "f\216vr.", "mars", "avr.", "mai", "juin", "juil.", "ao\236t", "sept.", "oct.", "nov.", "d\216c.",
};

// Both lists are read with the month or weekday number itself as index, so entry 1 is January or
// Monday.
constexpr int16_t kListWeekdays = 267;
constexpr int16_t kListMonths = 268;

// The result goes into the caller's tm, so no static buffer is shared between threads. On false
// the contents of tm must not be used.
bool ToLocal(CPDate date, std::tm& tm)
{
    std::time_t t = std::time_t(CPDateToUnixTime(date));
    return localtime_r(&t, &tm) != nullptr;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // The year is counted from March, which puts the leap day at its end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Blocks of 400 years, rounded down: C++ division truncates toward zero, so year -1 needs the
    // 399 to land in block -1 rather than 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March as 0. For 1 April m - 3 is 1, and (153 + 2) / 5 gives
    // 31, the length of March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 Gregorian years have 146097 days, and 719468 is the count at 1970-01-01, which therefore
    // gives 0.
    return era * 146097 + doe - 719468;
}

// The month must be at least 1: the remainder below turns 13 into January but would make a
// negative index from 0. Callers normalise or check the month first.
int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[(month - 1) % 12];
}

// Month and year brought into 1..12.
void NormaliseMonth(int32_t& month, int32_t& year)
{
    const int32_t m0 = month - 1;
    // Division rounded down, so months below 1 borrow from the year. Month 0 has m0 = -1 and carry
    // -1, giving month 12 of the year before; month 13 has m0 = 12 and carry 1, giving month 1 of
    // the next.
    const int32_t carry = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    year += carry;
    month = m0 - carry * 12 + 1;
}

// The day (clamped to the month's length) at 12:00:00.
CPDate MakeClampedDay(int32_t year, int32_t month, int32_t day)
{
    // The carry has to be settled before the length is looked up, as February's length depends on
    // the final year. Clamping then keeps CPMakeDateTime from rolling a day 31 into the next
    // month.
    NormaliseMonth(month, year);
    const int32_t last = DaysInMonth(year, month);
    if (day > last)
        day = last;
    if (day < 1)
        day = 1;
    return CPMakeDateTime(year, month, day, 12, 0, 0);
}

void AppendNumber(std::string& out, int value, int width)
{
    char buffer[16];
    // The width is a minimum, padded with zeros: 5 with width 2 gives "05", and 2025 with width 1
    // still gives all four digits. The buffer holds 15 characters and snprintf cuts anything
    // longer.
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    out += buffer;
}

std::string LowerFirst(ConstStringPtr name)
{
    // Works on a copy, so the Pascal string passed in stays as it is. Just the ASCII letters A to
    // Z are lowered; a Mac Roman accented capital would stand.
    std::string text(CPPStringView(name));
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = char(text[0] - 'A' + 'a');
    return text;
}

// Formats with the letters of the date patterns: d dd M MM MMM MMMM y yy
// yyyy (Y the same), H HH m mm s ss; other characters stand as they are.
StringPtr FormatPattern(CPDate date, const char* pattern, StringPtr out)
{
    // A zero length byte is the empty Pascal string, so date 0 and a failed conversion both return
    // an empty text instead of old buffer contents.
    out[0] = 0;
    std::tm tm{};
    if (date == 0 || !ToLocal(date, tm))
        return out;
    std::string text;
    for (const char* p = pattern; *p != 0;) {
        const char c = *p;
        // The length of a run of equal letters selects the form and also serves as the zero-padded
        // width. The scan stops at the terminator because c is not 0.
        size_t run = 1;
        while (p[run] == c)
            ++run;
        switch (c) {
        case 'd':
            AppendNumber(text, tm.tm_mday, int(run));
            break;
        case 'M':
            if (run >= 4) {
                Str255 name;
                text += LowerFirst(CPGetIndString(kListMonths, int16_t(tm.tm_mon + 1), name));
            } else if (run == 3) {
                text += kMonthAbbreviations[tm.tm_mon];
            } else {
                AppendNumber(text, tm.tm_mon + 1, int(run));
            }
            break;
        case 'y':
        // Two letters give the last two digits, any other count the whole year: for 2005, "yy"
        // writes "05" and "y" writes "2005".
        case 'Y':
            if (run == 2)
                AppendNumber(text, (tm.tm_year + 1900) % 100, 2);
            else
                AppendNumber(text, tm.tm_year + 1900, int(run));
            break;
        case 'H':
            AppendNumber(text, tm.tm_hour, int(run));
            break;
        case 'm':
            AppendNumber(text, tm.tm_min, int(run));
            break;
        case 's':
            AppendNumber(text, tm.tm_sec, int(run));
            break;
        default:
            text.append(run, c);
            break;
        }
        // Steps over the whole run; the loop header has no step of its own.
        p += run;
    }
    return CPSetPString(out, text);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, as it would match at every
    // position and the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A number at the front of text from pos: the run of digits (at most width),
// then a following non-digit is dropped. A leading non-digit is dropped and
// gives no number; so does the end of the text.
std::optional<int32_t> TakeNumber(std::string_view text, size_t& pos, size_t width)
{
    if (pos >= text.size())
        return std::nullopt;
    auto isDigit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    // One character is used up even without a number, so an empty place between separators counts
    // as a missing part: "15//25" reads as 15, nothing, 25.
    if (!isDigit(pos)) {
        ++pos;
        return std::nullopt;
    }
    int32_t value = 0;
    size_t count = 0;
    // The width stops the run, so digits without separators can be split: "150125" read with
    // widths 2, 2 and 4 gives 15, 1 and 25. It also keeps the value small enough for int32_t.
    while (count < width && isDigit(pos)) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    // One separator is dropped at most, and none when the width ended the run in the middle of
    // digits.
    if (pos < text.size() && !isDigit(pos))
        ++pos;
    return value;
}

const char* OrderLetters(int16_t order)
{
    // The positions match the kCPDateOrder constants, so the two must change together. An order
    // outside 0 to 5 is read as day, month, year.
    static constexpr const char* kOrders[6] = {"mdy", "dmy", "ymd", "myd", "dym", "ydm"};
    return order >= 0 && order < 6 ? kOrders[order] : kOrders[kCPDateOrderDMY];
}

// Looks at the first two numbers and ignores what follows. The day is held to 31 whatever the
// month, so "31/02" passes; "15/01" passes with the day first and fails with the month first.
bool IsDayMonth(ConstStringPtr text, bool dayFirst)
{
    const std::string_view view = CPPStringView(text);
    size_t pos = 0;
    const auto a = TakeNumber(view, pos, 2);
    const auto b = TakeNumber(view, pos, 2);
    if (!a || !b)
        return false;
    const int32_t day = dayFirst ? *a : *b;
    const int32_t month = dayFirst ? *b : *a;
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

template <class T>
int32_t Compare3(T a, T b)
{
    // Compares instead of subtracting, since a difference can overflow or, for unsigned types,
    // wrap: 1 - 2 in uint32_t would be a large positive number.
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

CPDate CPDateFromUnixTime(int64_t seconds)
{
    const int64_t value = seconds + kCPDateUnixOffset;
    // The sum is tested in 64 bits before it is narrowed. The range runs from the start of 1904 to
    // early February 2040 UTC; the very first second also yields 0 and so cannot be told from no
    // date.
    if (value < 0 || value > int64_t(UINT32_MAX))
        return 0;
    return CPDate(value);
}

// Widened to 64 bits before subtracting, so dates before 1970 come out negative.
int64_t CPDateToUnixTime(CPDate date) { return int64_t(date) - kCPDateUnixOffset; }

namespace {

// The zone the kept conversions were made in: they are forgotten when TZ changes.
struct KeptZone {
    // The set flag tells an unset TZ from an empty one, which select different zones. Changed()
    // stores what it sees and reports a change once, so a cache needs a KeptZone of its own.
    std::string zone;
    bool set = false;
    // True once after the zone changed since the last call.
    bool Changed()
    {
        const char* now = std::getenv("TZ");
        if (set == (now != nullptr) && (now == nullptr || zone == now))
            return false;
        set = now != nullptr;
        zone = now != nullptr ? now : "";
        return true;
    }
};

} // namespace

namespace {

// The kept conversion of date, made first when missing; valid until the next call.
const CPDateParts& KeptDateParts(CPDate date)
{
    // localtime_r takes the zone's lock and works the zone's rules out on
    // every call: a totals walk asks it for every operation, and a book holds
    // few days, each many times. The last conversion of each of 2,048 days is
    // kept: over five years, as every account of a group walks the same days.
    struct Kept {
        // Zero is a possible key, so a separate flag must say whether the entry was filled;
        // otherwise an unused slot would answer for date 0.
        CPDate date = 0;
        bool valid = false;
        CPDateParts parts;
    };
    // localtime_r follows the zone the last tzset made current (mktime and
    // localtime make one too): its names, offset and summer time say which.
    struct Zone {
        const char* standard = nullptr;
        const char* summer = nullptr;
        long offset = 0;
        int daylight = 0;
        bool operator==(const Zone&) const = default;
    };
    struct Known {
        std::array<Kept, 2048> days;
        Zone zone;
    };
    // One table per thread needs no lock. The returned reference points into it, and a later call
    // on the same thread may overwrite that slot, so callers copy the parts or read them at once.
    thread_local Known known;
    const Zone zone{tzname[0], tzname[1], timezone, daylight};
    if (!(zone == known.zone)) {
        known.days = {};
        known.zone = zone;
    }
    // The slot is the UTC day number modulo 2048, so days 2048 apart share one, as do different
    // times of the same day. The exact date is therefore compared before the slot is used.
    Kept& kept = known.days[(date / 86400u) % known.days.size()];
    if (kept.valid && kept.date == date)
        return kept.parts;
    // The slot is reset before converting, so a failure leaves the default parts, 1 January 1904,
    // rather than those of the date held before. That outcome is kept too.
    kept.date = date;
    kept.parts = CPDateParts();
    kept.valid = true;
    CPDateParts& parts = kept.parts;
    std::tm tm{};
    if (!ToLocal(date, tm))
        return parts;
    parts.year = int16_t(tm.tm_year + 1900);
    parts.month = int16_t(tm.tm_mon + 1);
    parts.day = int16_t(tm.tm_mday);
    parts.hour = int16_t(tm.tm_hour);
    parts.minute = int16_t(tm.tm_min);
    parts.second = int16_t(tm.tm_sec);
    // tm_wday counts Sunday as 0 and Monday as 1; only Sunday has to move, to 7.
    parts.weekday = int16_t(tm.tm_wday == 0 ? 7 : tm.tm_wday);
    return parts;
}

} // namespace

// Returns a copy, so the parts of two dates can be held side by side, as CPCompareDates does.
CPDateParts CPGetDateParts(CPDate date) { return KeptDateParts(date); }

void CPGetYearAndMonth(CPDate date, int16_t& year, int16_t& month)
{
    // Both fields are read before anything else can replace the kept entry, which makes a copy of
    // the parts unnecessary.
    const CPDateParts& parts = KeptDateParts(date);
    year = parts.year;
    month = parts.month;
}

namespace {

CPDate LocalDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether summer time applies on that day; a fixed 0 or
    // 1 would shift the hour for part of the year.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime returns -1 on failure but also for the last second before 1970 UTC. A -1 whose fields
    // read 31 December 1969 is taken as that second, any other as failure.
    if (t == std::time_t(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31))
        return 0;
    return CPDateFromUnixTime(int64_t(t));
}

} // namespace

CPDate CPMakeDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    // Normalised before the key is made, so month 13 of 2024 and month 1 of 2025 share an entry.
    // Days and times are left as given and mktime carries them.
    NormaliseMonth(month, year);
    // mktime reads the zone's file again on every call: the conversions made
    // are kept (statements give line after line the same day, tables the same
    // month ends over and over), forgotten when the zone changes.
    struct Known {
        std::map<std::array<int32_t, 6>, CPDate> dates;
        // The last one asked, answered without the map's search.
        std::array<int32_t, 6> lastFields = {};
        CPDate lastDate = 0;
        bool lastValid = false;
        KeptZone zone;
    };
    thread_local Known known;
    // Changed() stands first so that it runs on every call and records the zone. Past 65536
    // entries the map is emptied as a whole, which bounds its memory.
    if (known.zone.Changed() || known.dates.size() > 65536) {
        known.dates.clear();
        known.lastValid = false;
    }
    const std::array<int32_t, 6> fields = {year, month, day, hour, minute, second};
    if (known.lastValid && known.lastFields == fields)
        return known.lastDate;
    auto found = known.dates.find(fields);
    // Results of 0 are kept as well, so a date outside the range is not converted again on each
    // request.
    if (found == known.dates.end())
        found = known.dates.emplace(fields, LocalDateTime(year, month, day, hour, minute, second)).first;
    known.lastFields = fields;
    known.lastDate = found->second;
    known.lastValid = true;
    return found->second;
}

namespace {

// Seconds added to the system's clock (CPSetCurrentDate).
std::atomic<int64_t> gClockShift{0};

} // namespace

CPDate CPGetCurrentDate() { return CPDateFromUnixTime(int64_t(std::time(nullptr)) + gClockShift.load()); }

void CPSetCurrentDate(CPDate now)
{
    // The shift is measured from the system's clock, not from the already shifted one, so repeated
    // calls replace each other instead of adding up. A target 1000 seconds ahead stores 1000, and
    // later reads stay 1000 ahead.
    gClockShift.store(now == 0 ? 0 : int64_t(now) - int64_t(CPDateFromUnixTime(int64_t(std::time(nullptr)))));
}

CPDate CPMakeDate(int16_t day, int16_t month, int16_t year)
{
    // The century is added just for 0 to 99; 2025 passes through unchanged.
    int32_t y = year;
    if (y >= 0 && y < 50)
        y += 2000;
    else if (y >= 50 && y < 100)
        y += 1900;
    return CPMakeDateTime(y, month, day, 12, 0, 0);
}

int16_t CPGetDay(CPDate date) { return CPGetDateParts(date).day; }
int16_t CPGetMonth(CPDate date) { return CPGetDateParts(date).month; }
int16_t CPGetYear(CPDate date) { return CPGetDateParts(date).year; }
int16_t CPGetWeekday(CPDate date) { return CPGetDateParts(date).weekday; }
// This and the next three read the clock anew on each call. Code that needs a matching day, month
// and year should take CPGetCurrentDate once and split it, or midnight may fall between the calls.
int16_t CPGetCurrentDay() { return CPGetDay(CPGetCurrentDate()); }
int16_t CPGetCurrentMonth() { return CPGetMonth(CPGetCurrentDate()); }
int16_t CPGetCurrentYear() { return CPGetYear(CPGetCurrentDate()); }
int16_t CPGetCurrentWeekday() { return CPGetWeekday(CPGetCurrentDate()); }
int16_t CPGetQuarter(CPDate date) { return CPGetQuarterOfMonth(CPGetMonth(date)); }
// Integer division groups the months by three: April gives 3 / 3 + 1 = 2, December 11 / 3 + 1 = 4.
int16_t CPGetQuarterOfMonth(int16_t month) { return int16_t((month - 1) / 3 + 1); }

CPDate CPGetLastDayOfMonth(CPDate date)
{
    const CPDateParts p = CPGetDateParts(date);
    return CPMakeDateTime(p.year, p.month, DaysInMonth(p.year, p.month), 12, 0, 0);
}

CPDate CPGetLastWorkingDayOfMonth(CPDate date)
{
    const CPDateParts p = CPGetDateParts(date);
    int32_t day = DaysInMonth(p.year, p.month);
    CPDate result = CPMakeDateTime(p.year, p.month, day, 12, 0, 0);
    // Steps back over the weekend: 31 August 2025 is a Sunday, so the 30th and then the 29th, a
    // Friday, are tried. Public holidays are not considered, and the lower bound ends the loop in
    // any case.
    while (day > 1 && !CPIsWorkingDay(CPGetWeekday(result)))
        result = CPMakeDateTime(p.year, p.month, --day, 12, 0, 0);
    return result;
}

// Saturday is 6 and Sunday 7 here, as CPGetDateParts numbers them, not as tm_wday does.
bool CPIsWorkingDay(int16_t weekday) { return weekday != 6 && weekday != 7; }
bool CPIsNotSunday(int16_t weekday) { return weekday != 7; }

CPDate CPSetDayOfMonth(CPDate date, int16_t day)
{
    const CPDateParts p = CPGetDateParts(date);
    return MakeClampedDay(p.year, p.month, day);
}

CPDate CPSetMonth(CPDate date, int16_t month)
{
    const CPDateParts p = CPGetDateParts(date);
    // The clamped day is not remembered: 31 January set to February 2025 becomes the 28th, and
    // setting that to March gives 28 March. To walk through months, start from the original date
    // each time.
    return MakeClampedDay(p.year, month, p.day);
}

CPDate CPSetYear(CPDate date, int16_t year)
{
    const CPDateParts p = CPGetDateParts(date);
    // 29 February 2024 moved to 2025 becomes 28 February. The year is used as it stands, without
    // the two-digit rule of CPMakeDate.
    return MakeClampedDay(year, p.month, p.day);
}

void CPAddMonths(int16_t month, int16_t year, int16_t count, int16_t& outMonth, int16_t& outYear)
{
    // Added in 32 bits, so the sum of two int16_t values cannot overflow. January 2025 with count
    // -2 gives -1, which normalises to November 2024. The inputs are copies, so the caller may
    // pass the same variables for the results.
    int32_t m = int32_t(month) + count;
    int32_t y = year;
    NormaliseMonth(m, y);
    outMonth = int16_t(m);
    outYear = int16_t(y);
}

int32_t CPCompareDates(CPDate a, CPDate b, bool withTime)
{
    const CPDateParts x = CPGetDateParts(a);
    const CPDateParts y = CPGetDateParts(b);
    // Ordered from the largest unit down, as the first difference decides. Its size has no common
    // unit: 10 March against 20 January of one year gives 2, in months, so callers should rely on
    // the sign or on 0.
    const int32_t parts[6][2] = {{x.year, y.year},     {x.month, y.month},   {x.day, y.day},
                                 {x.hour, y.hour},     {x.minute, y.minute}, {x.second, y.second}};
    for (int i = 0; i < (withTime ? 6 : 3); ++i)
        if (parts[i][0] != parts[i][1])
            return parts[i][0] - parts[i][1];
    return 0;
}

bool CPDatesEqual(CPDate a, CPDate b, bool withTime) { return CPCompareDates(a, b, withTime) == 0; }

int32_t CPCompareDays(CPDate a, CPDate b)
{
    // No change of a zone's offset reaches a day, so moments two days apart
    // fall on different local days, in the same order.
    constexpr int64_t kFar = 2 * int64_t(kCPSecondsPerDay);
    // Taken in 64 bits because the unsigned difference of an earlier and a later date would wrap.
    const int64_t gap = int64_t(a) - int64_t(b);
    if (gap == 0)
        return 0;
    if (gap >= kFar || gap <= -kFar)
        return gap < 0 ? -1 : 1;
    // Close moments need the local calendar: 23:00 and 01:00 two hours later are different days,
    // while 01:00 and 23:00 of one day are equal.
    const int32_t order = CPCompareDates(a, b, false);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int32_t CPDaysBetween(CPDate a, CPDate b)
{
    const CPDateParts x = CPGetDateParts(a);
    const CPDateParts y = CPGetDateParts(b);
    // Counts calendar days, not elapsed time: 23:00 on 31 December to 01:00 on 1 January gives 1.
    // The result is negative when b's day comes first.
    return int32_t(DaysFromCivil(y.year, y.month, y.day) - DaysFromCivil(x.year, x.month, x.day));
}

// Whole days times 86400, not the real elapsed seconds. The product is made in 64 bits, since 32
// would overflow past 24855 days.
int64_t CPDaysBetweenInSeconds(CPDate a, CPDate b) { return int64_t(CPDaysBetween(a, b)) * kCPSecondsPerDay; }

int32_t CPCompareULongs(uint32_t a, uint32_t b) { return Compare3(a, b); }
int32_t CPCompareLongs(int32_t a, int32_t b) { return Compare3(a, b); }
int32_t CPCompareUShorts(uint16_t a, uint16_t b) { return Compare3(a, b); }
int32_t CPCompareShorts(int16_t a, int16_t b) { return Compare3(a, b); }
int32_t CPCompareULongLongs(uint64_t a, uint64_t b) { return Compare3(a, b); }
int32_t CPCompareLongLongs(int64_t a, int64_t b) { return Compare3(a, b); }

// Defines an untyped and a typed comparator for one value type. The untyped one copies the bytes
// out with memcpy, so the elements need no particular alignment. The last two parameters are
// ignored and just complete the signature.
#define QLM_UNTYPED_COMPARE(name, type)                                                                    \
    int32_t name(const void* a, const void* b, uint32_t, void*)                                            \
    {                                                                                                      \
        type x, y;                                                                                         \
        std::memcpy(&x, a, sizeof x);                                                                      \
        std::memcpy(&y, b, sizeof y);                                                                      \
        return Compare3(x, y);                                                                             \
    }                                                                                                      \
    int32_t name(const type& a, const type& b, uint32_t, void*) { return Compare3(a, b); }
QLM_UNTYPED_COMPARE(CPCompareULongs, uint32_t)
QLM_UNTYPED_COMPARE(CPCompareLongs, int32_t)
QLM_UNTYPED_COMPARE(CPCompareUShorts, uint16_t)
QLM_UNTYPED_COMPARE(CPCompareShorts, int16_t)
QLM_UNTYPED_COMPARE(CPCompareULongLongs, uint64_t)
QLM_UNTYPED_COMPARE(CPCompareLongLongs, int64_t)
#undef QLM_UNTYPED_COMPARE

StringPtr CPDateToPString(CPDate date, StringPtr out)
{
    std::string pattern = kShortPattern;
    // FormatPattern writes the whole year for a single y, so the letter has to be doubled to get
    // two digits.
    if (pattern == "dd/MM/y")
        pattern = "dd/MM/yy";
    else
        pattern = ReplaceAll(ReplaceAll(pattern, "YYYY", "YY"), "yyyy", "yy");
    return FormatPattern(date, pattern.c_str(), out);
}

StringPtr CPDateToLocalePString(CPDate date, StringPtr out) { return FormatPattern(date, kShortPattern, out); }
StringPtr CPDateToMediumPString(CPDate date, StringPtr out) { return FormatPattern(date, kMediumPattern, out); }
StringPtr CPDateToLongPString(CPDate date, StringPtr out) { return FormatPattern(date, kLongPattern, out); }
StringPtr CPTimeToPString(CPDate date, StringPtr out) { return FormatPattern(date, "HH:mm:ss", out); }

StringPtr CPGetMonthName(int16_t month, StringPtr out)
{
    out[0] = 0;
    if (month < 1 || month > 12)
        return out;
    CPGetIndString(kListMonths, month, out);
    // In a Pascal string the first character is at index 1, behind the length byte, hence the
    // length test first.
    if (out[0] > 0 && out[1] >= 'a' && out[1] <= 'z')
        out[1] = (unsigned char)(out[1] - 'a' + 'A');
    return out;
}

StringPtr CPGetShortMonthName(int16_t month, StringPtr out)
{
    out[0] = 0;
    if (month < 1 || month > 12)
        return out;
    CPSetPString(out, kMonthAbbreviations[month - 1]);
    if (out[0] > 0 && out[1] >= 'a' && out[1] <= 'z')
        out[1] = (unsigned char)(out[1] - 'a' + 'A');
    return out;
}

bool CPAbbreviateMonthName(StringPtr text)
{
    const std::string_view whole = CPPStringView(text);
    for (int16_t month = 1; month <= 12; ++month) {
        // Two buffers are needed because both views below point into them and are compared with
        // each other.
        Str255 name, shortName;
        const std::string_view full = CPPStringView(CPGetMonthName(month, name));
        const std::string_view brief = CPPStringView(CPGetShortMonthName(month, shortName));
        // Skips months whose name and abbreviation agree, as there is nothing to shorten. The name
        // must be followed by a space or the end, so a longer word that merely begins with a month
        // is left alone.
        if (full == brief || whole.substr(0, full.size()) != full ||
            (whole.size() > full.size() && whole[full.size()] != ' '))
            continue;
        // whole still points into text, so the new text is built completely in a separate string
        // before text is overwritten.
        CPSetPString(text, std::string(brief) + std::string(whole.substr(full.size())));
        return true;
    }
    return false;
}

bool CPIsMonthName(ConstStringPtr text)
{
    Str255 name;
    // The match is exact, including the capital that CPGetMonthName puts in front: "janvier" is
    // not accepted.
    for (int16_t month = 1; month <= 12; ++month)
        if (CPPStringView(CPGetMonthName(month, name)) == CPPStringView(text))
            return true;
    return false;
}

StringPtr CPGetWeekdayName(int16_t weekday, StringPtr out)
{
    out[0] = 0;
    if (weekday < 1 || weekday > 7)
        return out;
    return CPGetIndString(kListWeekdays, weekday, out);
}

StringPtr CPYearToPString2(int16_t year, StringPtr out)
{
    std::string text;
    // The second remainder keeps negative years in 0 to 99: -1 gives 99.
    AppendNumber(text, ((year % 100) + 100) % 100, 2);
    return CPSetPString(out, text);
}

char CPGetDateSeparator() { return '/'; }

int16_t CPDateOrderOfPattern(const char* pattern)
{
    // Collects the first appearance of each date letter, ignoring case and repeats: "yyyy-MM-dd"
    // becomes "ymd", order 2. Case is folded, so an m for minutes would count as the month; the
    // pattern should hold a date alone.
    std::string letters;
    for (const char* p = pattern; *p != 0; ++p) {
        char c = *p;
        if (c == 'D' || c == 'M' || c == 'Y')
            c = char(c - 'A' + 'a');
        if ((c == 'd' || c == 'm' || c == 'y') && letters.find(c) == std::string::npos)
            letters += c;
    }
    for (int16_t order = 0; order < 6; ++order)
        if (letters == OrderLetters(order))
            return order;
    return kCPDateOrderDMY;
}

int16_t CPGetLocaleDateOrder()
{
    static const int16_t order = CPDateOrderOfPattern(kShortPattern);
    return order;
}

bool CPIsDateText(ConstStringPtr text)
{
    for (int i = 1; i < text[0]; ++i) {
        const unsigned char c = text[i];
        if (!((c >= '0' && c <= '9') || c == '/' || c == ' '))
            return false;
    }
    return true;
}

bool CPIsDayMonthText(ConstStringPtr text) { return IsDayMonth(text, true); }
bool CPIsMonthDayText(ConstStringPtr text) { return IsDayMonth(text, false); }

StringPtr CPSwapDayAndMonthText(StringPtr text)
{
    // A copy, because the result is written back into the same buffer. With fewer than two numbers
    // the text is returned untouched.
    const std::string view(CPPStringView(text));
    size_t pos = 0;
    const auto a = TakeNumber(view, pos, 2);
    const auto b = TakeNumber(view, pos, 2);
    if (!a || !b)
        return text;
    std::string result = std::to_string(*b) + "/" + std::to_string(*a);
    // The rest: its digits as one number.
    while (pos < view.size() && !(view[pos] >= '0' && view[pos] <= '9'))
        ++pos;
    size_t end = pos;
    while (end < view.size() && view[end] >= '0' && view[end] <= '9')
        ++end;
    if (end > pos) {
        // Leading zeros go from the last number too, but a run of zeros keeps one: "05/03/00"
        // becomes "3/5/0". The search may run past the digits, which the test against end catches.
        // Text after this number is dropped.
        const size_t first = view.find_first_not_of('0', pos);
        result += "/";
        result += (first == std::string::npos || first >= end) ? std::string("0") : view.substr(first, end - first);
    }
    return CPSetPString(text, result);
}

bool CPPStringToDate(ConstStringPtr text, CPDate& out, bool previousMonth)
{
    return CPPStringToDateAt(text, out, previousMonth, CPGetCurrentDate());
}

namespace {

// A separator a file may write between a date's numbers: a blank or punctuation, never a letter.
bool IsWrittenSeparator(char c)
{
    // Accented Mac Roman letters lie above 0x7F and are refused there, before isalnum, which needs
    // an unsigned value.
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x80 && !std::isalnum(u);
}

// The parse of both readings. Written: every number given, only separators
// between them, nothing glued after the year, the day within its month.
bool ParseDate(ConstStringPtr text, CPDate& out, bool previousMonth, CPDate today, bool written, int16_t dateOrder)
{
    std::string_view view = CPPStringView(text);
    const size_t first = view.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        // Typed, a blank field clears the date; written, a blank is no date.
        if (written)
            return false;
        out = 0;
        return true;
    }
    view = view.substr(first, view.find_last_not_of(' ') - first + 1);

    const CPDateParts now = CPGetDateParts(today);
    // These stand in for missing parts. With previousMonth in January the reference becomes
    // December of the year before.
    int32_t refDay = now.day;
    int32_t refMonth = now.month;
    int32_t refYear = now.year;
    if (previousMonth && --refMonth < 1) {
        refMonth = 12;
        --refYear;
    }

    int32_t day = now.day;
    int32_t month = now.month;
    int32_t year = now.year;
    size_t pos = 0;
    const char* order = OrderLetters(dateOrder);
    for (int i = 0; i < 3; ++i) {
        const size_t start = pos;
        // A year of up to four digits wherever it stands, a day or month of two.
        const std::optional<int32_t> n = TakeNumber(view, pos, order[i] == 'y' ? 4 : 2);
        if (written) {
            // The character TakeNumber dropped after the digits, when it dropped one.
            const bool dropped = n && pos > start && !(view[pos - 1] >= '0' && view[pos - 1] <= '9');
            if (!n || (dropped && !IsWrittenSeparator(view[pos - 1])))
                return false;
            // After the year, only a blank may part it from what follows (a time).
            if (i == 2 && pos < view.size() && !(dropped && view[pos - 1] == ' '))
                return false;
        }
        switch (order[i]) {
        case 'd':
            day = n ? *n : refDay;
            if (day == 0 || day > 31)
                return false;
            break;
        case 'm':
            month = n ? *n : refMonth;
            if (month == 0 || month > 12)
                return false;
            break;
        default:
            if (n) {
                year = *n;
                if (year < 50)
                    year += 2000;
                else if (year < 100)
                    year += 1900;
            } else {
                // Finds the month's place k between refMonth - 5 and refMonth + 6; outside 1 to 12
                // it lies in a neighbouring year. With November as reference, February gives 11 +
                // 8 - 5 = 14, so next year; with February as reference, November gives 2 + 2 - 5 =
                // -1, so the year before.
                const int32_t k = refMonth + ((month - refMonth + 5) % 12 + 12) % 12 - 5;
                year = refYear + (k < 1 ? -1 : (k > 12 ? 1 : 0));
            }
            break;
        }
    }
    // The whole year 1904 is refused, although CPDate begins there.
    if (day < 1 || day > 31 || month < 1 || month > 12 || year <= 1904)
        return false;
    if (written)
        return CPMakeWrittenDate(day, month, year, out);
    // A typed day is checked against 31, not its month, and the calendar carries it on: 31/02/2025
    // becomes 3 March 2025. A year beyond the CPDate range gives 0 and so false. out is written
    // last, to stay unchanged on failure.
    const CPDate result = CPMakeDateTime(year, month, day, 12, 0, 0);
    if (result == 0)
        return false;
    out = result;
    return true;
}

} // namespace

bool CPPStringToDateAt(ConstStringPtr text, CPDate& out, bool previousMonth, CPDate today)
{
    return ParseDate(text, out, previousMonth, today, false, CPGetLocaleDateOrder());
}

bool CPPStringToWrittenDate(ConstStringPtr text, CPDate& out)
{
    return CPPStringToWrittenDateInOrder(text, CPGetLocaleDateOrder(), out);
}

bool CPPStringToWrittenDateInOrder(ConstStringPtr text, int16_t order, CPDate& out)
{
    // Today's date is passed to fill the parameter; a written date must give every number, so no
    // part is taken from it.
    return ParseDate(text, out, false, CPGetCurrentDate(), true, order);
}

bool CPMakeWrittenDate(int32_t day, int32_t month, int32_t year, CPDate& out)
{
    // The month is tested before DaysInMonth uses it as an index; the order of these conditions
    // matters.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || year <= 1904)
        return false;
    const CPDate result = CPMakeDateTime(year, month, day, 12, 0, 0);
    if (result == 0)
        return false;
    out = result;
    return true;
}
