/*
 * Converts texts, codes, handles, dates and colours between the library's form and the platform's,
 * and numbers fonts by name. The conversions keep no state. The font functions share one table
 * with a map for each direction, filled from the peer factory on the first lookup that needs it.
 * Three fixed font numbers are answered ahead of the table.
 */
#include "ui/CPPlatformValues.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "core/CPZip.h"
#include "ui/CPPeerFactory.h"

#include <cmath>
#include <cstring>
#include <map>

StringPtr CPPlatformToPString(std::string_view utf8, StringPtr out)
{
    std::string bytes = CPUTF8ToMacRomanBytes(utf8);
    // The cut comes after the conversion, when each character is one byte, so it can't split a
    // UTF-8 sequence.
    if (bytes.size() > kCPPlatformTextMax)
        bytes.resize(kCPPlatformTextMax);
    return CPSetPString(out, bytes);
}

std::string CPFourCharCodeToPlatform(OSType code)
{
    std::string out;
    // The bytes don't pass through Mac Roman: 0xA9 goes out as U+00A9, two bytes of UTF-8, so the
    // result can be longer than four bytes.
    for (int shift = 24; shift >= 0; shift -= 8)
        CPAppendUTF8(out, char32_t((code >> shift) & 0xFF));
    return out;
}

std::string CPHandleToPlatform(Handle h)
{
    const uint32_t size = CPGetHandleSize(h);
    CPHandleLock lock(h);
    return size ? CPMacRomanBytesToUTF8(std::string_view(lock.GetPtr(), size)) : std::string();
}

Handle CPPlatformToHandle(std::string_view utf8)
{
    const std::string bytes = CPUTF8ToMacRomanBytes(utf8);
    return CPNewHandleWithData(bytes.data(), uint32_t(bytes.size()));
}

// Widening to signed 64 bits comes first, so a date before 1970 gives a negative number instead of
// wrapping.
double CPDateToPlatform(CPDate date) { return double(int64_t(date) - kCPDateUnixOffset); }

CPDate CPDateFromPlatform(double secondsSince1970)
{
    // NaN would fail both range checks below and reach the integer cast, which is undefined for
    // it.
    if (std::isnan(secondsSince1970))
        return 0;
    // Truncation goes toward zero and comes before the offset: -1.5 means one second before 1970,
    // not two.
    const double seconds = std::trunc(secondsSince1970) + double(kCPDateUnixOffset);
    if (seconds <= 0)
        return 0;
    if (seconds >= 4294967295.0)
        return 0xFFFFFFFFu;
    return CPDate(seconds);
}

// The largest component, 65535, gives about 0.99998, so 1.0 is never reached.
double CPColorComponentToPlatform(uint16_t component) { return component / 65536.0; }

uint16_t CPColorComponentFromPlatform(double value)
{
    const double scaled = std::trunc(value * 65536.0);
    // Written as a negation so that NaN gives 0 too. At the other end 1.0 scales to 65536 and is
    // capped to 65535, while 0.5 gives 32768.
    if (!(scaled > 0))
        return 0;
    return scaled >= 65535.0 ? uint16_t(65535) : uint16_t(scaled);
}

// ---- Font numbers

uint16_t CPFontIDWithName(std::string_view family)
{
    // The fixed names match only in this exact case; "arial" gets a computed number.
    if (family == "System")
        return kCPSystemFontID;
    if (family == "Arial")
        return kCPArialFontID;
    if (family == "Geneva")
        return kCPGenevaFontID;
    Str255 name;
    CPPlatformToPString(family, name);
    const int n = name[0];
    uint8_t odd = 0;
    uint8_t even = 0;
    int bit0 = 0;
    int bit1 = 0;
    int bit2 = 0;
    for (int i = 1; i <= n; ++i) {
        uint8_t c = name[i];
        // Letters count 0 to 25 in either case, so the case of a name doesn't change its number;
        // other bytes keep their value.
        if (c >= 'A' && c <= 'Z')
            c = uint8_t(c - 'A');
        else if (c >= 'a' && c <= 'z')
            c = uint8_t(c - 'a');
        if (i % 2)
            odd = uint8_t(odd + c);
        else
            even = uint8_t(even + c);
        bit0 += c & 1;
        bit1 += (c >> 1) & 1;
        bit2 += (c >> 2) & 1;
    }
    // The high byte holds the length's low five bits and three parities, the low byte the two
    // sums. "Monaco" has length 6, odd 27, even 28 and bit counts 1, 3 and 4: high 0xC6, low 475 &
    // 0xFF = 0xDB, number 0xC6DB.
    const unsigned high = (unsigned(n) & 0x1F) | (unsigned(bit0 & 1) << 7) | (unsigned(bit1 & 1) << 6) |
                          (unsigned(bit2 & 1) << 5);
    const unsigned low = (16u * even + odd) & 0xFF;
    return uint16_t(high << 8 | low);
}

namespace {
struct FontNames {
    bool loaded = false;
    std::map<uint16_t, std::string> byID;
    std::map<std::string, uint16_t, std::less<>> byName;
};

FontNames& Fonts()
{
    static FontNames fonts;
    return fonts;
}

void LoadFontsOnce()
{
    if (!Fonts().loaded)
        CPPreloadFonts();
}

const char* FixedFontName(uint16_t id)
{
    switch (id) {
    case kCPSystemFontID:
        return "System";
    case kCPGenevaFontID:
        return "Geneva";
    case kCPArialFontID:
        return "Arial";
    default:
        return nullptr;
    }
}
} // namespace

void CPPreloadFonts()
{
    FontNames& fonts = Fonts();
    fonts.byID.clear();
    fonts.byName.clear();
    // Set even when there is no factory, so lookups don't try to fill the table again.
    fonts.loaded = true;
    if (CPPeerFactory* factory = CPFindPeerFactory())
        for (const std::string& family : factory->GetFontFamilies())
            CPPreloadFontWithID(CPFontIDWithName(family), family);
}

void CPPreloadFontWithID(uint16_t id, std::string_view family)
{
    FontNames& fonts = Fonts();
    fonts.loaded = true;
    auto old = fonts.byID.find(id);
    if (old != fonts.byID.end())
        CPGetPlatformServices().Log("Font ID " + std::to_string(id) + " for name " + std::string(family) +
                                    " already exists with font : " + old->second);
    // A family that loses its number keeps its entry here: both names still give the number, but
    // the number gives only the later name.
    fonts.byName[std::string(family)] = id;
    fonts.byID[id] = std::string(family);
}

std::string CPFontName(uint16_t id)
{
    if (const char* fixed = FixedFontName(id))
        return fixed;
    LoadFontsOnce();
    auto found = Fonts().byID.find(id);
    return found == Fonts().byID.end() ? std::string() : found->second;
}

uint16_t CPFontID(std::string_view family)
{
    LoadFontsOnce();
    auto found = Fonts().byName.find(family);
    // 0 is also the system font's number, so the answer alone doesn't tell an unknown family from
    // "System".
    return found == Fonts().byName.end() ? 0 : found->second;
}

bool CPExtractFileDataFromZip(const CPFileSpec& archive, std::string_view member, std::vector<uint8_t>& out)
{
    // A member that is read but empty counts as a failure.
    return CPReadZipEntry(archive, member, out) && !out.empty();
}
