/*
 * Converts text between Mac Roman, UTF-8 and UTF-32, and maps case, builds comparison keys and
 * classifies characters on code points. UTF-8 input passes through CPDecodeUTF8; a malformed byte
 * becomes U+FFFD, or is dropped by CPXMLCharsOnly. On the way to Mac Roman, CPComposeMark first
 * joins a letter with the mark after it, then CPUnicodeToMacRoman looks the result up, and a
 * character without a match becomes "?". Nothing is kept between calls; the tables are constant.
 */
#include "core/CPUnicode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {
// The upper half of Mac Roman (Apple's current table: 0xDB is the euro sign,
// 0xF0 the Apple logo in the private use area).
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

using ReverseTable = std::array<std::pair<char16_t, uint8_t>, 128>;

// Pairs each upper character with its byte and sorts by character, because CPUnicodeToMacRoman
// searches by halves. Index 0x5B, for example, gives the pair 0x20AC and 0xDB.
constexpr ReverseTable MakeReverse()
{
    ReverseTable t{};
    for (int i = 0; i < 128; ++i)
        t[size_t(i)] = {kMacRomanHigh[i], uint8_t(0x80 + i)};
    std::sort(t.begin(), t.end());
    return t;
}

constexpr ReverseTable kReverse = MakeReverse();

// The multiplication sign 0xD7 and the division sign 0xF7 lie inside the letter ranges but have no
// case.
bool IsLatin1Upper(char32_t c) { return c >= 0xC0 && c <= 0xDE && c != 0xD7; }
bool IsLatin1Lower(char32_t c) { return c >= 0xE0 && c <= 0xFE && c != 0xF7; }
}

char32_t CPMacRomanToUnicode(unsigned char c)
{
    return c < 0x80 ? char32_t(c) : char32_t(kMacRomanHigh[c - 0x80]);
}

int CPUnicodeToMacRoman(char32_t c)
{
    if (c < 0x80)
        return int(c);
    // The table holds 16-bit characters, so nothing above 0xFFFF can match.
    if (c > 0xFFFF)
        return -1;
    // Other tables' names for three of the characters, and one character for another.
    if (c == 0x0394)
        return 0xC6; // Greek Delta for the increment sign
    if (c == 0x2126)
        return 0xBD; // Ohm sign for Omega
    if (c == 0x03BC)
        return 0xB5; // Greek mu for the micro sign
    if (c == 0x202F)
        return 0xCA; // the narrow no-break space of French figures for the no-break space
    // A byte of 0 sorts before the table's real bytes, so the search lands on the entry for c if
    // there is one: 0xE9 finds 0x8E. Otherwise it lands on a neighbour or the end, which the next
    // line rejects.
    const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), std::pair<char16_t, uint8_t>(char16_t(c), 0));
    return it != kReverse.end() && it->first == c ? it->second : -1;
}

void CPAppendUTF8(std::string& out, char32_t c)
{
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so the replacement character
    // is written for them.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // The lead byte carries the high bits and each following byte six more: 0xE9 becomes C3
        // A9.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// On failure c and count are left unset, so a caller must give them values first or not use them.
bool CPDecodeUTF8(std::string_view text, size_t pos, char32_t& c, size_t& count)
{
    if (pos >= text.size())
        return false;
    // Past the end this yields 0, which is not a continuation byte, so a sequence cut short by the
    // end fails in the loop below.
    const auto at = [&](size_t i) { return pos + i < text.size() ? uint8_t(text[pos + i]) : uint8_t(0); };
    const uint8_t b0 = at(0);
    size_t n;
    char32_t v, min;
    if (b0 < 0x80) {
        c = b0;
        count = 1;
        return true;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, v = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, v = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, v = b0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    for (size_t i = 1; i < n; ++i) {
        const uint8_t b = at(i);
        if ((b & 0xC0) != 0x80)
            return false;
        v = (v << 6) | (b & 0x3F);
    }
    // The minimum refuses overlong forms: E0 80 AF decodes to 0x2F, which is below 0x800.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return false;
    c = v;
    count = n;
    return true;
}

std::u32string CPUTF8ToU32(std::string_view text)
{
    std::u32string out;
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t c;
        size_t n;
        if (CPDecodeUTF8(text, pos, c, n)) {
            out += c;
            pos += n;
        } else {
            out += char32_t(0xFFFD);
            // One byte is skipped, not a whole sequence, so decoding picks up again at the next
            // valid start. E2 82 followed by "A" gives two replacement characters and then "A".
            ++pos;
        }
    }
    return out;
}

std::string CPU32ToUTF8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
        CPAppendUTF8(out, c);
    return out;
}

std::string CPPStringToUTF8String(ConstStringPtr pstr)
{
    std::string out;
    if (!pstr)
        return out;
    // The text ends at its length or at the first zero byte, whichever comes first.
    for (int i = 1; i <= pstr[0] && pstr[i] != 0; ++i)
        CPAppendUTF8(out, CPMacRomanToUnicode(pstr[i]));
    return out;
}

std::u32string CPPStringToU32String(ConstStringPtr pstr)
{
    std::u32string out;
    if (!pstr)
        return out;
    for (int i = 1; i <= pstr[0] && pstr[i] != 0; ++i)
        out += CPMacRomanToUnicode(pstr[i]);
    return out;
}

StringPtr CPU32StringToPString(std::u32string_view text, StringPtr out)
{
    unsigned char buffer[256];
    size_t n = 0;
    // The limit of 255 counts characters written, not read: "e" followed by the mark 0x301 uses
    // two of the input but becomes the single byte 0x8E.
    for (size_t i = 0; i < text.size() && n < 255; ++i) {
        char32_t c = text[i];
        if (i + 1 < text.size())
            if (const char32_t composed = CPComposeMark(c, text[i + 1])) {
                c = composed;
                ++i;
            }
        const int m = CPUnicodeToMacRoman(c);
        buffer[1 + n++] = m < 0 ? '?' : uint8_t(m);
    }
    buffer[0] = uint8_t(n);
    std::memcpy(out, buffer, n + 1);
    return out;
}

StringPtr CPUTF8StringToPString(std::string_view text, StringPtr out)
{
    return CPU32StringToPString(CPUTF8ToU32(text), out);
}

// Appends to a string instead of returning a character because one character may become two, as
// 0xDF becomes "SS".
void CPAppendUpperCase(std::u32string& out, char32_t c)
{
    // 0xFF is left out of the Latin-1 range because its capital is 0x178, not 0xDF.
    if ((c >= 'a' && c <= 'z') || IsLatin1Lower(c))
        out += char32_t(c - 0x20);
    else if (c == 0xDF)
        out += U"SS";
    else if (c == 0xFF)
        out += char32_t(0x178);
    else if (c == 0x153)
        out += char32_t(0x152);
    else if (c == 0xB5)
        out += char32_t(0x39C);
    else if (c == 0x131)
        out += U'I';
    else if (c == 0x3C0)
        out += char32_t(0x3A0);
    else if (c == 0x3C9)
        out += char32_t(0x3A9);
    else if (c == 0x192)
        out += char32_t(0x191);
    else if (c == 0xFB01)
        out += U"FI";
    else if (c == 0xFB02)
        out += U"FL";
    else
        out += c;
}

void CPAppendLowerCase(std::u32string& out, char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || IsLatin1Upper(c))
        out += char32_t(c + 0x20);
    else if (c == 0x178)
        out += char32_t(0xFF);
    else if (c == 0x152)
        out += char32_t(0x153);
    else if (c == 0x3A9)
        out += char32_t(0x3C9);
    else
        out += c;
}

void CPAppendTitleCase(std::u32string& out, char32_t c)
{
    // The characters that expand to two letters capitalise just the first of them; the others have
    // the same title and upper case here.
    if (c == 0xDF)
        out += U"Ss";
    else if (c == 0xFB01)
        out += U"Fi";
    else if (c == 0xFB02)
        out += U"Fl";
    else
        CPAppendUpperCase(out, c);
}

void CPAppendCaseFold(std::u32string& out, char32_t c)
{
    // Expanding these makes 0xDF compare equal to "SS", since both fold to "ss". The micro sign
    // folds to the Greek mu, so those two match as well.
    if (c == 0xDF)
        out += U"ss";
    else if (c == 0xFB01)
        out += U"fi";
    else if (c == 0xFB02)
        out += U"fl";
    else if (c == 0xB5)
        out += char32_t(0x3BC);
    else
        CPAppendLowerCase(out, c);
}

char32_t CPBaseLetter(char32_t c)
{
    // One entry for each code from 0xC0 to 0xFF: 64 letters and the closing zero make the 65
    // asserted below. For 0xE9 the index is 41, which holds "e". Entries for the codes listed in
    // the switch just keep the positions aligned and are not read.
    static constexpr char kLatin1Base[] = "AAAAAA" "_" "C" "EEEE" "IIII" "D" "N" "OOOOO" "x" "O" "UUUU" "Y" "T" "s"
                                          "aaaaaa" "_" "c" "eeee" "iiii" "d" "n" "ooooo" "/" "o" "uuuu" "y" "t" "y";
    static_assert(sizeof(kLatin1Base) == 65);
    if (c < 0xC0 || c > 0xFF) {
        if (c == 0x178)
            return U'Y';
        return c;
    }
    // Letters without a decomposition (Æ, Ð, Ø, Þ, ß, æ, ð, ø, þ) and the
    // two signs keep their own form.
    switch (c) {
    case 0xC6: case 0xD0: case 0xD7: case 0xD8: case 0xDE: case 0xDF:
    case 0xE6: case 0xF0: case 0xF7: case 0xF8: case 0xFE:
        return c;
    default:
        return char32_t(uint8_t(kLatin1Base[c - 0xC0]));
    }
}

std::u32string CPComparisonKey(std::u32string_view text, bool caseSensitive, bool diacriticSensitive)
{
    std::u32string key;
    key.reserve(text.size());
    for (char32_t c : text) {
        // The accent goes before the case is folded, so 0xC9 becomes "E" and then "e". Two texts
        // match under the chosen options when their keys are equal, so both must be built with the
        // same flags.
        if (!diacriticSensitive)
            c = CPBaseLetter(c);
        if (caseSensitive)
            key += c;
        else
            CPAppendCaseFold(key, c);
    }
    return key;
}

bool CPIsUnicodeSpace(char32_t c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool CPIsXMLChar(char32_t c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

std::string CPXMLCharsOnly(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c = 0;
        // When decoding fails, count keeps this 1, so a single bad byte is dropped and the loop
        // still advances. A character that decodes but is not allowed in XML is skipped over its
        // full length.
        size_t count = 1;
        if (CPDecodeUTF8(utf8, pos, c, count) && CPIsXMLChar(c))
            out.append(utf8.substr(pos, count));
        pos += count;
    }
    return out;
}

std::string CPMacRomanBytesToUTF8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    // Zero bytes are converted like any others, whereas CPPStringToUTF8String stops at one.
    for (char c : bytes)
        CPAppendUTF8(out, CPMacRomanToUnicode(uint8_t(c)));
    return out;
}

std::string CPUTF8ToMacRomanBytes(std::string_view utf8)
{
    // Follows the same steps as CPU32StringToPString but without the 255 limit. A malformed byte
    // arrives as U+FFFD, which Mac Roman lacks, and so ends as "?".
    const std::u32string text = CPUTF8ToU32(utf8);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (i + 1 < text.size())
            if (const char32_t composed = CPComposeMark(c, text[i + 1])) {
                c = composed;
                ++i;
            }
        const int m = CPUnicodeToMacRoman(c);
        out += m < 0 ? '?' : char(m);
    }
    return out;
}

namespace {
// Gives the combining mark contained in an accented letter, or 0 for a character not listed.
// CPComposeMark uses it backwards, so a letter missing here cannot be composed.
char32_t MarkOf(char32_t c)
{
    switch (c) {
    case 0xC0: case 0xC8: case 0xCC: case 0xD2: case 0xD9:
    case 0xE0: case 0xE8: case 0xEC: case 0xF2: case 0xF9:
        return 0x300;
    case 0xC1: case 0xC9: case 0xCD: case 0xD3: case 0xDA: case 0xDD:
    case 0xE1: case 0xE9: case 0xED: case 0xF3: case 0xFA: case 0xFD:
        return 0x301;
    case 0xC2: case 0xCA: case 0xCE: case 0xD4: case 0xDB:
    case 0xE2: case 0xEA: case 0xEE: case 0xF4: case 0xFB:
        return 0x302;
    case 0xC3: case 0xD1: case 0xD5: case 0xE3: case 0xF1: case 0xF5:
        return 0x303;
    case 0xC4: case 0xCB: case 0xCF: case 0xD6: case 0xDC:
    case 0xE4: case 0xEB: case 0xEF: case 0xF6: case 0xFC: case 0xFF: case 0x178:
        return 0x308;
    case 0xC5: case 0xE5:
        return 0x30A;
    case 0xC7: case 0xE7:
        return 0x327;
    default:
        return 0;
    }
}
}

char32_t CPComposeMark(char32_t base, char32_t mark)
{
    // Composition starts from an ASCII letter and needs a mark in the range that MarkOf can
    // return.
    if (base >= 0x80 || mark < 0x300 || mark > 0x327)
        return 0;
    // Tries the Latin-1 letters, then jumps from 0xFF to 0x178, the one listed letter outside
    // them. For "e" and 0x301, 0xC9 has the right mark but the base "E", so the search goes on to
    // 0xE9.
    for (char32_t c = 0xC0; c <= 0x178; c = c == 0xFF ? 0x178 : c + 1)
        if (MarkOf(c) == mark && CPBaseLetter(c) == base)
            return c;
    return 0;
}

std::string_view CPUTF8Prefix(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t cut = maxBytes;
    // text[cut] is the first byte left out; if it is a continuation byte, the cut would split a
    // character and moves back to its lead byte. For 61 C3 A9 and a limit of 2, the cut goes from
    // 2 to 1 and "a" remains. The early return above guarantees that text[cut] exists.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}
