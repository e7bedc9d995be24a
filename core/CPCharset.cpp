#include "core/CPCharset.h"

#include "core/CPUnicode.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr unsigned char kCR = 0x0D;
constexpr unsigned char kLF = 0x0A;
constexpr unsigned char kEllipsis = 0xC9;

// Mac Roman upper half to Windows-1252. Characters that Windows-1252 lacks
// take the Windows slots of the characters that Mac Roman lacks, so that
// Windows text survives a trip through the host charset. The bullet, the
// no-break space and the curly double quotes are written as their plain
// forms for the Windows edition.
constexpr unsigned char kMacToWin[128] = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3, 0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,
    0x86, 0xB0, 0xA2, 0xA3, 0xA7, 0x2A, 0xB6, 0xDF, 0xAE, 0xA9, 0x99, 0xB4, 0xA8, 0xA4, 0xC6, 0xD8,
    0x81, 0xB1, 0x8D, 0x8E, 0xA5, 0xB5, 0x8F, 0x90, 0xDE, 0xFE, 0x9D, 0xAA, 0xBA, 0xA6, 0xE6, 0xF8,
    0xBF, 0xA1, 0xAC, 0xB2, 0x83, 0xB3, 0xB9, 0xAB, 0xBB, 0x85, 0x20, 0xC0, 0xC3, 0xD5, 0x8C, 0x9C,
    0x96, 0x97, 0x22, 0x22, 0x91, 0x92, 0xF7, 0xBE, 0xFF, 0x9F, 0xBD, 0x80, 0x8B, 0x9B, 0x8A, 0x9A,
    0x87, 0xB7, 0x82, 0x84, 0x89, 0xC2, 0xCA, 0xC1, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4,
    0xAD, 0xD2, 0xDA, 0xDB, 0xD9, 0xD0, 0x88, 0x98, 0xAF, 0xBC, 0xDD, 0xD7, 0xB8, 0x9E, 0xF0, 0xFD,
};

// Windows-1252 upper half to Mac Roman: one-to-one.
constexpr unsigned char kWinToMac[128] = {
    0xDB, 0xB0, 0xE2, 0xC4, 0xE3, 0xC9, 0xA0, 0xE0, 0xF6, 0xE4, 0xDE, 0xDC, 0xCE, 0xB2, 0xB3, 0xB6,
    0xB7, 0xD4, 0xD5, 0xD2, 0xD3, 0xA5, 0xD0, 0xD1, 0xF7, 0xAA, 0xDF, 0xDD, 0xCF, 0xBA, 0xFD, 0xD9,
    0xCA, 0xC1, 0xA2, 0xA3, 0xAD, 0xB4, 0xBD, 0xA4, 0xAC, 0xA9, 0xBB, 0xC7, 0xC2, 0xF0, 0xA8, 0xF8,
    0xA1, 0xB1, 0xC3, 0xC5, 0xAB, 0xB5, 0xA6, 0xE1, 0xFC, 0xC6, 0xBC, 0xC8, 0xF9, 0xDA, 0xD7, 0xC0,
    0xCB, 0xE7, 0xE5, 0xCC, 0x80, 0x81, 0xAE, 0x82, 0xE9, 0x83, 0xE6, 0xE8, 0xED, 0xEA, 0xEB, 0xEC,
    0xF5, 0x84, 0xF1, 0xEE, 0xEF, 0xCD, 0x85, 0xFB, 0xAF, 0xF4, 0xF2, 0xF3, 0x86, 0xFA, 0xB8, 0xA7,
    0x88, 0x87, 0x89, 0x8B, 0x8A, 0x8C, 0xBE, 0x8D, 0x8F, 0x8E, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,
    0xFE, 0x96, 0x98, 0x97, 0x99, 0x9B, 0x9A, 0xD6, 0xBF, 0x9D, 0x9C, 0x9E, 0x9F, 0xFF, 0xB9, 0xD8,
};

// Mac Roman upper half to code page 437 for every character both have;
// "?" for the others.
constexpr unsigned char kMacToDos[128] = {
    0x8E, 0x8F, 0x80, 0x90, 0xA5, 0x99, 0x9A, 0xA0, 0x85, 0x83, 0x84, 0x3F, 0x86, 0x87, 0x82, 0x8A,
    0x88, 0x89, 0xA1, 0x8D, 0x8C, 0x8B, 0xA4, 0xA2, 0x95, 0x93, 0x94, 0x3F, 0xA3, 0x97, 0x96, 0x81,
    0x3F, 0xF8, 0x9B, 0x9C, 0x3F, 0x3F, 0x3F, 0xE1, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x92, 0x3F,
    0xEC, 0xF1, 0xF3, 0xF2, 0x9D, 0xE6, 0x3F, 0x3F, 0x3F, 0xE3, 0x3F, 0xA6, 0xA7, 0xEA, 0x91, 0x3F,
    0xA8, 0xAD, 0xAA, 0xFB, 0x9F, 0xF7, 0x3F, 0xAE, 0xAF, 0x3F, 0xFF, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xF6, 0x3F, 0x98, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0xFA, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
};

constexpr unsigned char kDosToMac[128] = {
    0x82, 0x9F, 0x8E, 0x89, 0x8A, 0x88, 0x8C, 0x8D, 0x90, 0x91, 0x8F, 0x95, 0x94, 0x93, 0x80, 0x81,
    0x83, 0xBE, 0xAE, 0x99, 0x9A, 0x98, 0x9E, 0x9D, 0xD8, 0x85, 0x86, 0xA2, 0xA3, 0xB4, 0x3F, 0xC4,
    0x87, 0x92, 0x97, 0x9C, 0x96, 0x84, 0xBB, 0xBC, 0xC0, 0x3F, 0xC2, 0x3F, 0x3F, 0xC1, 0xC7, 0xC8,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0xA7, 0x3F, 0xB9, 0x3F, 0x3F, 0xB5, 0x3F, 0x3F, 0x3F, 0xBD, 0x3F, 0xB0, 0x3F, 0x3F, 0x3F,
    0x3F, 0xB1, 0xB3, 0xB2, 0x3F, 0x3F, 0xD6, 0xC5, 0xA1, 0x3F, 0xE1, 0xC3, 0x3F, 0x3F, 0x3F, 0xCA,
};

using CharTable = unsigned char (*)(unsigned char);

unsigned char Same(unsigned char c) { return c; }

// A 255-byte result assembled before it replaces the text.
struct PBuilder {
    unsigned char b[256] = {0};
    bool Put(unsigned char c)
    {
        if (b[0] == 255)
            return false;
        b[++b[0]] = c;
        return true;
    }
    // Puts all the bytes or none: a character or an entity is never cut.
    bool PutWhole(std::string_view s)
    {
        if (b[0] + s.size() > 255)
            return false;
        std::memcpy(b + 1 + b[0], s.data(), s.size());
        b[0] = uint8_t(b[0] + s.size());
        return true;
    }
    StringPtr CopyTo(StringPtr text) const
    {
        std::memcpy(text, b, size_t(b[0]) + 1);
        return text;
    }
};

// Host text to a CR LF charset: characters through the table, CR made CR LF
// while room is left.
StringPtr HostToCRLF(StringPtr t, CharTable table)
{
    int i = 1;
    while (i <= t[0]) {
        if (t[i] != kCR) {
            t[i] = table(t[i]);
            ++i;
        } else if (i < t[0] && t[i + 1] == kLF) {
            i += 2;
        } else if (t[0] < 255) {
            std::memmove(t + i + 2, t + i + 1, size_t(t[0] - i));
            t[i + 1] = kLF;
            t[0] = uint8_t(t[0] + 1);
            i += 2;
        } else {
            ++i;
        }
    }
    return t;
}

// A CR LF charset to host text: CR LF, lone CR and lone LF each one CR,
// three dots the ellipsis, other characters through the table.
StringPtr CRLFToHost(StringPtr t, CharTable table)
{
    int i = 1;
    bool afterCR = false;
    while (i <= t[0]) {
        const unsigned char c = t[i];
        if (c == '.' && i + 2 <= t[0] && t[i + 1] == '.' && t[i + 2] == '.') {
            t[i] = kEllipsis;
            std::memmove(t + i + 1, t + i + 3, size_t(t[0] - i - 2));
            t[0] = uint8_t(t[0] - 2);
            ++i;
        } else if (c == kLF && afterCR) {
            // Only an LF that ends a real CR LF pair goes: LF LF is two lines.
            std::memmove(t + i, t + i + 1, size_t(t[0] - i));
            t[0] = uint8_t(t[0] - 1);
        } else if (c == kLF) {
            t[i] = kCR;
            ++i;
        } else {
            t[i] = table(c);
            ++i;
        }
        afterCR = c == kCR;
    }
    return t;
}

unsigned char MacFromCodePoint(char32_t c)
{
    const int m = CPUnicodeToMacRoman(c);
    return m < 0 ? uint8_t('?') : uint8_t(m);
}

// Mac Roman text into UTF-16LE bytes, whole units only while they fit except
// that a last low byte may end a full 255-byte text.
StringPtr MacCharsToUTF16(StringPtr t, CharTable toMac)
{
    PBuilder out;
    for (int i = 1; i <= t[0]; ++i) {
        uint8_t low, high;
        CPMacToUTF16Char(toMac(t[i]), low, high);
        if (!out.Put(low) || !out.Put(high))
            break;
    }
    return out.CopyTo(t);
}

// UTF-16LE bytes into Mac Roman characters; a surrogate pair is one "?".
StringPtr UTF16ToMacChars(StringPtr t)
{
    PBuilder out;
    const int n = t[0];
    for (int i = 1; i <= n; i += 2) {
        const uint8_t low = t[i];
        const uint8_t high = i + 1 <= n ? t[i + 1] : 0;
        const unsigned unit = unsigned(low) | (unsigned(high) << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 <= n) {
            const unsigned next = unsigned(t[i + 2]) | (unsigned(t[i + 3]) << 8);
            if (next >= 0xDC00 && next <= 0xDFFF)
                i += 2;
        }
        out.Put(CPUTF16ToMacChar(low, high));
    }
    return out.CopyTo(t);
}

StringPtr MacCharsToUTF8(StringPtr t, CharTable toMac)
{
    PBuilder out;
    for (int i = 1; i <= t[0]; ++i) {
        uint8_t b[4];
        CPMacToUTF8Char(toMac(t[i]), b[0], b[1], b[2], b[3]);
        const size_t n = size_t(std::find(b, b + 4, 0) - b);
        if (!out.PutWhole(std::string_view(reinterpret_cast<const char*>(b), n)))
            break;
    }
    return out.CopyTo(t);
}

struct Entity {
    const char* name;
    char32_t c;
};

// The named entities the decoder knows, in the order they are tried.
constexpr Entity kEntities[] = {
    {"AElig", 0xC6}, {"Aacute", 0xC1}, {"Acirc", 0xC2}, {"Agrave", 0xC0}, {"Aring", 0xC5},
    {"Atilde", 0xC3}, {"Auml", 0xC4}, {"Ccedil", 0xC7}, {"Eacute", 0xC9}, {"Ecirc", 0xCA},
    {"Egrave", 0xC8}, {"Euml", 0xCB}, {"Iacute", 0xCD}, {"Icirc", 0xCE}, {"Igrave", 0xCC},
    {"Iuml", 0xCF}, {"Ntilde", 0xD1}, {"Oacute", 0xD3}, {"Ocirc", 0xD4}, {"Ograve", 0xD2},
    {"Oslash", 0xD8}, {"Otilde", 0xD5}, {"Ouml", 0xD6}, {"Uacute", 0xDA}, {"Ucirc", 0xDB},
    {"Ugrave", 0xD9}, {"Uuml", 0xDC},
    {"aacute", 0xE1}, {"acirc", 0xE2}, {"aelig", 0xE6}, {"agrave", 0xE0}, {"apos", '\''},
    {"aring", 0xE5}, {"atilde", 0xE3}, {"auml", 0xE4}, {"brvbar", '|'}, {"ccedil", 0xE7},
    {"cent", 0xA2}, {"comma", ','}, {"copy", 0xA9}, {"deg", 0xB0}, {"dollar", '$'},
    {"eacute", 0xE9}, {"ecirc", 0xEA}, {"egrave", 0xE8}, {"euml", 0xEB}, {"gt", '>'},
    {"iacute", 0xED}, {"icirc", 0xEE}, {"igrave", 0xEC}, {"iquest", 0xBF}, {"iuml", 0xEF},
    {"laquo", 0xAB}, {"lt", '<'}, {"mdash", 0x2014}, {"micro", 0xB5}, {"middot", 0xB7},
    {"nbsp", ' '}, {"ndash", 0x2013}, {"not", 0xAC}, {"ntilde", 0xF1}, {"oacute", 0xF3},
    {"ocirc", 0xF4}, {"ograve", 0xF2}, {"oslash", 0xF8}, {"otilde", 0xF5}, {"ouml", 0xF6},
    {"para", 0xB6}, {"percnt", '%'}, {"plusmn", 0xB1}, {"pound", 0xA3}, {"quot", '"'},
    {"raquo", 0xBB}, {"reg", 0xAE}, {"sect", 0xA7}, {"szlig", 0xDF}, {"tilde", 0x2DC},
    {"trade", 0x2122}, {"uacute", 0xFA}, {"ucirc", 0xFB}, {"ugrave", 0xF9}, {"uuml", 0xFC},
    {"yen", 0xA5}, {"yuml", 0xFF}, {"amp", '&'},
};

bool IsAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The character of "&name;" (name given without & and ;), if any.
std::optional<char32_t> DecodeEntity(std::string_view name)
{
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        char32_t v = 0;
        for (char ch : digits) {
            int d;
            if (ch >= '0' && ch <= '9')
                d = ch - '0';
            else if (hex && ch >= 'a' && ch <= 'f')
                d = ch - 'a' + 10;
            else if (hex && ch >= 'A' && ch <= 'F')
                d = ch - 'A' + 10;
            else
                return std::nullopt;
            v = v * (hex ? 16 : 10) + char32_t(d);
        }
        if (v == 0 || v > 0x10FFFF)
            return std::nullopt;
        return v;
    }
    for (const Entity& e : kEntities)
        if (name == e.name)
            return e.c;
    return std::nullopt;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
}

unsigned char CPMacToWinChar(unsigned char c) { return c < 0x80 ? c : kMacToWin[c - 0x80]; }
unsigned char CPWinToMacChar(unsigned char c) { return c < 0x80 ? c : kWinToMac[c - 0x80]; }
unsigned char CPMacToDosChar(unsigned char c) { return c < 0x80 ? c : kMacToDos[c - 0x80]; }
unsigned char CPDosToMacChar(unsigned char c) { return c < 0x80 ? c : kDosToMac[c - 0x80]; }

void CPMacToUTF16Char(unsigned char c, uint8_t& low, uint8_t& high)
{
    const char32_t u = CPMacRomanToUnicode(c);
    low = uint8_t(u & 0xFF);
    high = uint8_t(u >> 8);
}

unsigned char CPUTF16ToMacChar(uint8_t low, uint8_t high)
{
    return MacFromCodePoint(char32_t(low) | (char32_t(high) << 8));
}

void CPWinToUTF16Char(unsigned char c, uint8_t& low, uint8_t& high) { CPMacToUTF16Char(CPWinToMacChar(c), low, high); }
unsigned char CPUTF16ToWinChar(uint8_t low, uint8_t high) { return CPMacToWinChar(CPUTF16ToMacChar(low, high)); }

void CPMacToUTF8Char(unsigned char c, uint8_t& b1, uint8_t& b2, uint8_t& b3, uint8_t& b4)
{
    std::string s;
    if (c != 0)
        CPAppendUTF8(s, CPMacRomanToUnicode(c));
    s.resize(4, '\0');
    b1 = uint8_t(s[0]), b2 = uint8_t(s[1]), b3 = uint8_t(s[2]), b4 = uint8_t(s[3]);
}

void CPWinToUTF8Char(unsigned char c, uint8_t& b1, uint8_t& b2, uint8_t& b3, uint8_t& b4)
{
    CPMacToUTF8Char(CPWinToMacChar(c), b1, b2, b3, b4);
}

unsigned char CPUTF8ToMacChar(uint8_t b1, uint8_t b2, uint8_t b3, int& count, uint8_t b4)
{
    const char bytes[4] = {char(b1), char(b2), char(b3), char(b4)};
    char32_t c;
    size_t n;
    if (CPDecodeUTF8(std::string_view(bytes, 4), 0, c, n)) {
        count = int(n);
        return MacFromCodePoint(c);
    }
    count = 1;
    return CPWinToMacChar(b1);
}

unsigned char CPUTF8ToWinChar(uint8_t b1, uint8_t b2, uint8_t b3, int& count, uint8_t b4)
{
    return CPMacToWinChar(CPUTF8ToMacChar(b1, b2, b3, count, b4));
}

StringPtr CPMacToWinPString(StringPtr text) { return HostToCRLF(text, CPMacToWinChar); }
StringPtr CPMacToDosPString(StringPtr text) { return HostToCRLF(text, CPMacToDosChar); }
StringPtr CPWinToMacPString(StringPtr text) { return CRLFToHost(text, CPWinToMacChar); }
StringPtr CPDosToMacPString(StringPtr text) { return CRLFToHost(text, CPDosToMacChar); }

StringPtr CPMacToUTF16PString(StringPtr text)
{
    // Line ends first, then each Mac Roman character to its own code unit
    // (not through Windows, which would lose characters).
    HostToCRLF(text, Same);
    return MacCharsToUTF16(text, Same);
}

StringPtr CPWinToUTF16PString(StringPtr text) { return MacCharsToUTF16(text, CPWinToMacChar); }

StringPtr CPUTF16ToWinPString(StringPtr text)
{
    UTF16ToMacChars(text);
    for (int i = 1; i <= text[0]; ++i)
        text[i] = CPMacToWinChar(text[i]);
    return text;
}

StringPtr CPUTF16ToMacPString(StringPtr text)
{
    UTF16ToMacChars(text);
    return CRLFToHost(text, Same);
}

StringPtr CPMacRomanToUTF8(StringPtr text) { return MacCharsToUTF8(text, Same); }
StringPtr CPWinToUTF8PString(StringPtr text) { return MacCharsToUTF8(text, CPWinToMacChar); }

StringPtr CPUTF8ToMacPString(StringPtr text)
{
    PBuilder out;
    const std::string_view v(reinterpret_cast<const char*>(text + 1), text[0]);
    size_t p = 0;
    while (p < v.size()) {
        char32_t c;
        size_t n;
        if (CPDecodeUTF8(v, p, c, n)) {
            p += n;
            if (c == 0xFEFF) // byte-order mark: no character of the text
                continue;
            char32_t mark;
            size_t m;
            if (c < 0x80 && CPDecodeUTF8(v, p, mark, m))
                if (const char32_t composed = CPComposeMark(c, mark)) {
                    c = composed;
                    p += m;
                }
            out.Put(MacFromCodePoint(c));
        } else {
            out.Put(CPWinToMacChar(uint8_t(v[p])));
            ++p;
        }
    }
    return out.CopyTo(text);
}

StringPtr CPUTF8ToWinPString(StringPtr text) { return CPMacToWinPString(CPUTF8ToMacPString(text)); }

bool CPLooksLikeUTF8(ConstStringPtr text)
{
    const std::string_view v(reinterpret_cast<const char*>(text + 1), text[0]);
    for (size_t p = 0; p < v.size(); ++p) {
        char32_t c;
        size_t n;
        if (uint8_t(v[p]) >= 0x80 && CPDecodeUTF8(v, p, c, n))
            return true;
    }
    return false;
}

StringPtr CPPStringToCRLF(StringPtr text)
{
    PBuilder out;
    for (int i = 1; i <= text[0]; ++i) {
        if (text[i] == kLF)
            continue;
        if (!out.Put(text[i]))
            break;
        if (text[i] == kCR && !out.Put(kLF))
            break;
    }
    return out.CopyTo(text);
}

StringPtr CPPStringRemoveLF(StringPtr text)
{
    PBuilder out;
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] != kLF)
            out.Put(text[i]);
    return out.CopyTo(text);
}

std::vector<char> CPBytesToCRLF(std::span<const char> bytes)
{
    const auto crs = std::count(bytes.begin(), bytes.end(), char(kCR));
    const auto lfs = std::count(bytes.begin(), bytes.end(), char(kLF));
    std::vector<char> out;
    out.reserve(bytes.size() + size_t(crs) - size_t(lfs));
    for (char c : bytes) {
        if (c == char(kLF))
            continue;
        out.push_back(c);
        if (c == char(kCR))
            out.push_back(char(kLF));
    }
    return out;
}

std::vector<char> CPBytesRemoveLF(std::span<const char> bytes)
{
    std::vector<char> out;
    out.reserve(bytes.size() - size_t(std::count(bytes.begin(), bytes.end(), char(kLF))));
    for (char c : bytes)
        if (c != char(kLF))
            out.push_back(c);
    return out;
}

StringPtr CPMacToHTMLPString(StringPtr text)
{
    PBuilder out;
    for (int i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        std::string piece;
        switch (c) {
        case '&': piece = "&amp;"; break;
        case '<': piece = "&lt;"; break;
        case '>': piece = "&gt;"; break;
        case '"': piece = "&quot;"; break;
        case '\'': piece = "&#39;"; break;
        default:
            if (c >= 0x20 && c < 0x7F)
                piece = char(c);
            else
                piece = "&#" + std::to_string(uint32_t(CPMacRomanToUnicode(c))) + ";";
        }
        if (!out.PutWhole(piece))
            break;
    }
    return out.CopyTo(text);
}

StringPtr CPWinToHTMLPString(StringPtr text) { return CPMacToHTMLPString(CPWinToMacPString(text)); }

StringPtr CPHTMLToMacPString(StringPtr text)
{
    PBuilder out;
    const int n = text[0];
    int i = 1;
    while (i <= n) {
        if (text[i] == '&') {
            int j = i + 1;
            while (j <= n && j - i <= 10 && (IsAlnum(text[j]) || (j == i + 1 && text[j] == '#')))
                ++j;
            if (j <= n && text[j] == ';') {
                const std::string_view name(reinterpret_cast<const char*>(text + i + 1), size_t(j - i - 1));
                if (const auto c = DecodeEntity(name)) {
                    out.Put(MacFromCodePoint(*c));
                    i = j + 1;
                    continue;
                }
            }
        }
        // Not an entity we know: the "&" stays as written.
        out.Put(text[i]);
        ++i;
    }
    return out.CopyTo(text);
}

std::string CPEncodeBase64(std::span<const uint8_t> bytes, bool newlines)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 24);
    size_t lineLength = 0;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (n > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (n > 2 ? uint32_t(bytes[i + 2]) : 0);
        if (newlines && lineLength == 64) {
            out += "\r\n";
            lineLength = 0;
        }
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += n > 1 ? kBase64Alphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? kBase64Alphabet[v & 63] : '=';
        lineLength += 4;
    }
    return out;
}

std::optional<std::vector<uint8_t>> CPDecodeBase64(std::string_view text, bool skipOthers)
{
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0, digits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = Base64Value(c);
        if (v < 0) {
            if (skipOthers)
                continue;
            return std::nullopt;
        }
        if (padding) // data after the padding
            return std::nullopt;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        ++digits;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    if (digits % 4 == 1)
        return std::nullopt;
    return out;
}
