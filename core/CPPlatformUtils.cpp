/*
 * Gives the rest of the program plain functions for locale separators, number text, the clipboard,
 * country data and system queries. What depends on the platform goes through one replaceable
 * services object, whose base class supplies working defaults such as a clipboard held in memory.
 * Services speak UTF-8 while callers pass Mac Roman strings, so text is converted on the way
 * through. The separators are cached between calls, and replacing the services empties that cache.
 * Number formatting and parsing share those separators, so they agree on the locale.
 */
#include "core/CPPlatformUtils.h"

#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>

namespace {
struct Separators {
    unsigned char decimal = 0;
    unsigned char grouping = 0;
};

// Returns the owning pointer itself so that CPSetPlatformServices can replace the object. Being a
// local static, it is built on first use, whatever the order in which other statics start up.
std::unique_ptr<CPPlatformServices>& ServicesSlot()
{
    static std::unique_ptr<CPPlatformServices> services = std::make_unique<CPPlatformServices>();
    return services;
}

// Read once from the locale; a missing separator is asked again next time.
Separators& CachedSeparators()
{
    static Separators cache;
    return cache;
}

// Only the first character of the separator counts. An empty string gives 0, meaning no separator;
// a character without a Mac Roman byte gives the fallback.
unsigned char SeparatorByte(const std::string& utf8, unsigned char fallback)
{
    const std::u32string s = CPUTF8ToU32(utf8);
    if (s.empty())
        return 0;
    // The French locale groups with U+202F or U+00A0: a plain space here.
    if (CPIsUnicodeSpace(s[0]))
        return ' ';
    const int m = CPUnicodeToMacRoman(s[0]);
    return m <= 0 ? fallback : uint8_t(m);
}

// Item numbers in the string lists 277 (name), 278 (code), 279 (currency) and 280 (symbol).
struct CountryItems {
    int16_t name, code, currency, symbol;
};
// Row n - 1 belongs to country n. Country 3 has its own name, item 2, but shares code, currency
// and symbol with country 1.
constexpr CountryItems kCountries[5] = {{1, 1, 1, 1}, {3, 4, 4, 4}, {2, 1, 1, 1}, {4, 5, 5, 5}, {5, 6, 6, 6}};

const CountryItems* Country(int16_t country)
{
    return country >= 1 && country <= 5 ? &kCountries[country - 1] : nullptr;
}

std::string ClipboardTypeName(OSType type)
{
    // The code's bytes in host memory order.
    char bytes[4];
    std::memcpy(bytes, &type, 4);
    return std::string(bytes, 4);
}

constexpr OSType kTextType = CPFourCC("TEXT");

// The text reads back as the very double: 17 significant digits tell any two apart.
bool ReadsBackAs(const std::string& text, double value)
{
    // Stays 0 when the text cannot be parsed, so such a text matches only a value of 0.
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    return back == value;
}
}

std::string CPPlatformServices::DecimalSeparator() { return ","; }
std::string CPPlatformServices::GroupingSeparator() { return "\u202F"; }
void CPPlatformServices::Log(std::string_view utf8Line) { std::cerr << utf8Line << '\n'; }

void CPPlatformServices::RunEventLoop(int32_t seconds)
{
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

// Asks at least once, even when the time is zero or negative, and again after each pause, so an
// answer that arrives during the last pause still counts. The wait can therefore overrun its limit
// by a pause. The steady clock keeps it unaffected by changes to the system time.
bool CPPlatformServices::WaitForAnswer(const std::function<bool()>& answered, int32_t milliseconds)
{
    constexpr auto kPause = std::chrono::milliseconds(10);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    bool done = answered();
    while (!done && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(kPause);
        done = answered();
    }
    return done;
}

void CPPlatformServices::ClearClipboard()
{
    fText.reset();
    fData.clear();
}

void CPPlatformServices::SetClipboardText(std::string_view utf8) { fText = std::string(utf8); }

void CPPlatformServices::SetClipboardData(std::string_view typeName, std::string_view bytes)
{
    // Added without looking for the same name. GetClipboardData returns the first match, so a
    // later entry under that name stays hidden until ClearClipboard.
    fData.emplace_back(std::string(typeName), std::string(bytes));
}

std::optional<std::string> CPPlatformServices::GetClipboardText() { return fText; }

std::optional<std::string> CPPlatformServices::GetClipboardData(std::string_view typeName)
{
    for (const auto& [name, bytes] : fData)
        if (name == typeName)
            return bytes;
    return std::nullopt;
}

CPPlatformServices& CPGetPlatformServices() { return *ServicesSlot(); }

void CPSetPlatformServices(std::unique_ptr<CPPlatformServices> services)
{
    // Null brings back the defaults. The former object is destroyed here, so a reference obtained
    // earlier from CPGetPlatformServices must not be kept across this call.
    ServicesSlot() = services ? std::move(services) : std::make_unique<CPPlatformServices>();
    // The cached bytes came from the former services and would otherwise outlive them.
    CachedSeparators() = {};
}

unsigned char CPGetLocaleDecimalSeparator()
{
    Separators& s = CachedSeparators();
    if (s.decimal == 0)
        s.decimal = SeparatorByte(CPGetPlatformServices().DecimalSeparator(), '.');
    return s.decimal;
}

unsigned char CPGetLocaleGroupingSeparator()
{
    Separators& s = CachedSeparators();
    if (s.grouping == 0)
        s.grouping = SeparatorByte(CPGetPlatformServices().GroupingSeparator(), ' ');
    return s.grouping;
}

bool CPLocaleHasGroupingSeparator() { return CPGetLocaleGroupingSeparator() != 0; }

StringPtr CPNumberToPString(StringPtr out, int16_t decimals, bool grouping, double value)
{
    // Also turns negative zero into plain zero, so no sign is left to print.
    if (std::fabs(value) < 0.0000001)
        value = 0;
    std::string text;
    if (decimals >= 0) {
        text = CPAmountToFixedText(value, decimals);
    } else {
        // The fewest decimals whose text reads back as the value itself, else five:
        // a nearness test would print 82.9 or 2.99 as whole numbers.
        for (int k = 0; k <= 5; ++k) {
            // Must be tested while the text still has its '.', the only decimal point from_chars
            // knows. 82.9 stops at k = 1; a third never reads back and keeps its five decimals.
            text = CPAmountToFixedText(value, k);
            if (ReadsBackAs(text, value))
                break;
        }
    }
    const size_t point = text.find('.');
    const unsigned char decimal = CPGetLocaleDecimalSeparator();
    if (point != std::string::npos && decimal != 0)
        text[point] = char(decimal);
    const unsigned char group = CPGetLocaleGroupingSeparator();
    if (grouping && group != 0) {
        size_t end = point == std::string::npos ? text.size() : point;
        size_t start = text[0] == '-' ? 1 : 0;
        // Works from the right, so an insertion never moves a position still to be used. For
        // -1234567 start is 1 and i runs 8, 5, giving -1 234 567; at 2 it stops. The bound of
        // start + 4 leaves at least one digit before each separator and keeps i - 3 from going
        // below zero.
        for (size_t i = end; i >= start + 4; i -= 3)
            text.insert(i - 3, 1, char(group));
    }
    return CPSetPString(out, text);
}

namespace {

// Whole: every character of the text belongs to the number, the last one too.
bool ParseNumber(ConstStringPtr text, double& value, bool whole)
{
    // An empty text is a valid 0, whereas one made only of spaces fails further down because no
    // digits remain. On failure value keeps its old contents.
    if (text[0] == 0) {
        value = 0;
        return true;
    }
    const unsigned char group = CPGetLocaleGroupingSeparator();
    const unsigned char decimal = CPGetLocaleDecimalSeparator();
    std::string_view view = CPPStringView(text);
    std::string written;
    if (whole) {
        // A file's no-break spaces as its own charset writes them, read or not yet into
        // Mac Roman: UTF-8's no-break and narrow no-break spaces, Windows' no-break space.
        // Between digits none can be anything else.
        written = view;
        // The two-byte form must go before the single \xA0, which is its second byte; otherwise a
        // stray \xC2 would remain and the number would be refused.
        for (const std::string_view space : {"\xC2\xA0", "\xE2\x80\xAF", "\xA0"})
            for (size_t at = written.find(space); at != std::string::npos; at = written.find(space, at))
                written.replace(at, space.size(), " ");
        view = written;
    }
    std::string s;
    bool decimalSeen = false;
    for (char ch : view) {
        const unsigned char c = uint8_t(ch);
        // Plain and no-break spaces both group digits.
        if (c == ' ' || c == 0xCA || c == '+' || (group != 0 && c == group))
            continue;
        // Only the first decimal separator becomes '.'. With a comma as separator, a second comma
        // stays and fails the check below, unless it is the last character of a loosely read text.
        if (!decimalSeen && decimal != 0 && c == decimal) {
            s += '.';
            decimalSeen = true;
            continue;
        }
        s += char(c);
    }
    if (!s.empty() && s[0] == '.')
        s.insert(s.begin(), '0');
    if (s.size() >= 2 || whole) {
        // Keeps out exponents, inf and nan, which from_chars would accept. The loose form leaves
        // the last character unchecked, so 12% reads as 12 while 1%2 is refused.
        for (size_t i = 0; i + (whole ? 0 : 1) < s.size(); ++i)
            if (!((s[i] >= '0' && s[i] <= '9') || s[i] == '-' || s[i] == '.'))
                return false;
    }
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The digit check lets 1-2 through, but parsing stops after the 1: the whole form refuses it
    // and the loose form reads 1. A number beyond the range of a double fails in both.
    if (r.ec != std::errc() || (whole && r.ptr != s.data() + s.size()))
        return false;
    value = v;
    return true;
}

} // namespace

bool CPPStringToNumber(ConstStringPtr text, double& value) { return ParseNumber(text, value, false); }

bool CPPStringToWrittenNumber(ConstStringPtr text, double& value) { return ParseNumber(text, value, true); }

double CPWideToDouble(CPWideAmount pair)
{
    uint64_t bits = (uint64_t(uint32_t(pair.high)) << 32) | pair.low;
    const bool negative = pair.high < 0;
    // The magnitude is taken in unsigned arithmetic, where negating even the lowest value cannot
    // overflow.
    if (negative)
        bits = ~bits + 1;
    const double v = double(bits >> 32) * 4294967295.0 + double(bits & 0xFFFFFFFFu);
    return negative ? -v : v;
}

CPWideAmount CPDoubleToWide(double value)
{
    const bool negative = value < 0;
    // Halves round away from zero, so -2.5 becomes -3. Infinity is cut to 9.2e18, which leaves the
    // sign bit free, and a NaN passes through min to become 0 on the next line.
    const double a = std::min(std::round(std::fabs(value)), 9.2e18);
    const uint64_t whole = std::isfinite(a) ? uint64_t(a) : 0;
    uint64_t bits = ((whole / 4294967295u) << 32) | (whole % 4294967295u);
    if (negative)
        bits = ~bits + 1;
    return {int32_t(uint32_t(bits >> 32)), uint32_t(bits)};
}

void CPLogPString(ConstStringPtr text) { CPGetPlatformServices().Log(CPPStringToUTF8String(text)); }
uint16_t CPGetCurrentKeyModifiers() { return CPGetPlatformServices().KeyModifiers(); }

uint32_t CPGetSystemVersion()
{
    const auto v = CPGetPlatformServices().SystemVersion();
    return v ? CPMakeSystemVersion((*v)[0], (*v)[1], (*v)[2]) : 0x60000u;
}

StringPtr CPGetSystemName(StringPtr out)
{
    // The 0x60000 reported when the services know no version lies below this limit, so the name is
    // then Mac OS.
    return CPSetPString(out, CPGetSystemVersion() > 0xFFFFF ? "Mac OS X" : "Mac OS");
}

void CPBeep() { CPGetPlatformServices().Beep(); }
bool CPPlaySoundFile(std::string_view path) { return CPGetPlatformServices().PlaySoundFile(path); }

StringPtr CPGetBundleVersion(StringPtr out)
{
    return CPUTF8StringToPString(CPGetPlatformServices().BundleVersion(), out);
}

// Leaves out untouched when there is no identifier.
bool CPGetBundleIdentifier(StringPtr out)
{
    const auto id = CPGetPlatformServices().BundleIdentifier();
    if (!id)
        return false;
    CPUTF8StringToPString(*id, out);
    return true;
}

bool CPIsFrontProcess() { return CPGetPlatformServices().IsFrontProcess(); }
void CPActivateApplication() { CPGetPlatformServices().ActivateApplication(); }

bool CPGetCountryName(int16_t country, StringPtr out)
{
    const CountryItems* c = Country(country);
    return c && CPGetIndString(277, c->name, out);
}

bool CPGetCountryCurrencyCode(int16_t country, OSType& code)
{
    // Null for a country outside 1 to 5; code is then left as it was.
    const CountryItems* c = Country(country);
    if (!c)
        return false;
    Str255 text;
    CPGetIndString(278, c->code, text);
    code = CPPStringToOSType(text);
    return true;
}

bool CPGetCountryCurrencyName(int16_t country, StringPtr out)
{
    const CountryItems* c = Country(country);
    return c && CPGetIndString(279, c->currency, out);
}

bool CPGetCountryCurrencySymbol(int16_t country, StringPtr out)
{
    const CountryItems* c = Country(country);
    return c && CPGetIndString(280, c->symbol, out);
}

bool CPGetSystemCountryCode(uint8_t& /*country*/) { return false; }

void CPSetClipboard(OSType type, const void* bytes, size_t size)
{
    CPPlatformServices& s = CPGetPlatformServices();
    // Cleared first, so the clipboard holds either text or one typed block, never remains of an
    // earlier copy.
    s.ClearClipboard();
    // A null pointer counts as empty data, whatever size says.
    const std::string_view data(static_cast<const char*>(bytes), bytes ? size : 0);
    if (type == kTextType)
        s.SetClipboardText(CPMacRomanBytesToUTF8(data));
    else
        s.SetClipboardData(ClipboardTypeName(type), data);
}

void CPSetClipboard(OSType type, Handle h)
{
    // Held until the inner call returns, because the pointer into the handle's block is good only
    // while the block stays in place.
    CPHandleLock lock(h);
    CPSetClipboard(type, lock.GetPtr(), CPGetHandleSize(h));
}

bool CPHasClipboardData(OSType type)
{
    CPPlatformServices& s = CPGetPlatformServices();
    // Fetches the contents just to see whether they exist; empty contents still count as present.
    return type == kTextType ? s.GetClipboardText().has_value() : s.GetClipboardData(ClipboardTypeName(type)).has_value();
}

bool CPGetClipboard(OSType type, Handle& out)
{
    CPPlatformServices& s = CPGetPlatformServices();
    std::optional<std::string> data;
    if (type == kTextType) {
        if (const auto text = s.GetClipboardText())
            data = CPUTF8ToMacRomanBytes(*text);
    } else {
        data = s.GetClipboardData(ClipboardTypeName(type));
    }
    if (!data)
        return false;
    // A new handle is made for each successful call. Any handle already in out is overwritten, not
    // disposed of, and on failure out is unchanged.
    out = CPNewHandleWithData(data->data(), uint32_t(data->size()));
    return true;
}

bool CPBufferContainsChar(unsigned char c, const void* buffer, size_t count)
{
    // The count is tested first, so a null buffer with a count of 0 never reaches memchr.
    return count > 0 && std::memchr(buffer, c, count) != nullptr;
}

void CPReplaceInHandle(Handle h, std::string_view search, std::string_view replacement)
{
    const uint32_t size = CPGetHandleSize(h);
    if (search.empty() || size < search.size())
        return;
    std::string bytes(*h, size);
    std::string result;
    size_t from = 0;
    // Searches the untouched copy from the end of the last match, so replaced text is not searched
    // again and replacing a by aa comes to an end. Matches do not overlap: aa in aaa is found
    // once.
    for (size_t at = bytes.find(search); at != std::string::npos; at = bytes.find(search, from)) {
        result.append(bytes, from, at - from);
        result += replacement;
        from = at + search.size();
    }
    // Each match moves from past a non-empty search text, so 0 means nothing was found and the
    // handle can stay as it is.
    if (from == 0)
        return;
    result.append(bytes, from, std::string::npos);
    CPSetHandleSize(h, uint32_t(result.size()));
    // The handle is dereferenced again because resizing may have moved its block.
    std::memcpy(*h, result.data(), result.size());
}

bool CPNameHasExtension(ConstStringPtr name, ConstStringPtr extension)
{
    const std::string_view n = CPPStringView(name), e = CPPStringView(extension);
    // The extension is given without its dot. For a.txt and txt the index is 5 - 3 - 1 = 1, the
    // dot; the size test before it keeps the subtraction from wrapping below zero.
    if (n.size() <= e.size() || n[n.size() - e.size() - 1] != '.')
        return false;
    return CPPStringEndsWith(name, extension, false);
}
