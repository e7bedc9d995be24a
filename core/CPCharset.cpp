/*
 * Converts text between Mac Roman, Windows-1252, code page 437, UTF-16LE, UTF-8 and HTML, and
 * bytes to and from Base64. Mac Roman is the middle form: a conversion between two other charsets
 * passes through it, so a character it lacks is lost on the way. The StringPtr functions change a
 * length-prefixed string in place, with the length in byte 0 and up to 255 bytes after it, so a
 * text that may grow needs a 256-byte buffer. Those that cannot work in place assemble the result
 * in a PBuilder and copy it back.
 */
#include "core/CPCharset.h"

#include "core/CPUnicode.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr unsigned char kCR = 0x0D;
constexpr unsigned char kLF = 0x0A;
constexpr unsigned char kEllipsis = 0xC9;

// Windows-1252 0x80 to 0x9F (U+FFFD where unassigned); from 0xA0 it is Latin-1.
constexpr char16_t kWindowsC1[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Code page 437 upper half.
constexpr char16_t kCP437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Just 0x80 to 0x9F need the table: 0x93 is entry 19, U+201C, while 0xE9 is U+00E9 as it stands.
char32_t WindowsToUnicode(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kWindowsC1[c - 0x80] : c; }

// A negative result of the lookup means that Mac Roman has no such character.
unsigned char MacFromCodePoint(char32_t c)
{
    const int m = CPUnicodeToMacRoman(c);
    return m < 0 ? uint8_t('?') : uint8_t(m);
}

// The upper halves of the one-byte charsets, both ways. A character that
// the other side lacks becomes "?": a stand-in that looks like a letter
// would change the text without a trace.
struct ByteTables {
    // Each table is indexed by the byte minus 0x80; the lower half is the same in all three
    // charsets and has no table.
    unsigned char macToWin[128], winToMac[128], macToDos[128], dosToMac[128];
};

// Fills the two tables towards Mac Roman through Unicode, then derives the other two by searching
// them backwards, so that both directions agree.
ByteTables MakeByteTables()
{
    ByteTables t{};
    for (int i = 0; i < 128; ++i) {
        const unsigned char byte = uint8_t(0x80 + i);
        t.winToMac[i] = MacFromCodePoint(WindowsToUnicode(byte));
        t.dosToMac[i] = MacFromCodePoint(kCP437High[i]);
        // Stays in place for a Mac character that the search below does not find.
        t.macToWin[i] = t.macToDos[i] = '?';
    }
    // A "?" in the tables searched is below 0x80 and so matches no byte here. This has to run
    // before the plain forms are set, which it would overwrite. Those forms work one way: Windows
    // 0x95 becomes the Mac bullet 0xA5, but 0xA5 goes back as "*".
    for (int i = 0; i < 128; ++i) {
        const unsigned char byte = uint8_t(0x80 + i);
        for (int j = 0; j < 128; ++j) {
            if (t.winToMac[j] == byte)
                t.macToWin[i] = uint8_t(0x80 + j);
            if (t.dosToMac[j] == byte)
                t.macToDos[i] = uint8_t(0x80 + j);
        }
    }
    // The Windows edition reads the bullet, the no-break space and the
    // curly double quotes in their plain forms.
    t.macToWin[0xA5 - 0x80] = '*';
    t.macToWin[0xCA - 0x80] = ' ';
    t.macToWin[0xD2 - 0x80] = '"';
    t.macToWin[0xD3 - 0x80] = '"';
    return t;
}

const ByteTables& Tables()
{
    // Built at the first call and shared afterwards; the language makes this initialization happen
    // once even with several threads.
    static const ByteTables tables = MakeByteTables();
    return tables;
}

using CharTable = unsigned char (*)(unsigned char);

// The table for text whose characters are already in the wanted charset, when just the line ends
// or the encoding have to change.
unsigned char Same(unsigned char c) { return c; }

// A 255-byte result assembled before it replaces the text.
struct PBuilder {
    // Laid out like the string it replaces: b[0] is the length, and the text starts at b[1].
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
        // Copies the length byte and the text in use; what lies behind them in the target stays as
        // it was.
        std::memcpy(text, b, size_t(b[0]) + 1);
        return text;
    }
};

// Host text to a CR LF charset: characters through the table, CR made CR LF
// while room is left.
StringPtr HostToCRLF(StringPtr t, CharTable table)
{
    // The length is read again at each step because the text grows under the loop. In "a", CR, "b"
    // the CR is at 2: one byte moves from 3 to 4, LF goes to 3 and the length becomes 4. The index
    // then lands on the moved "b", which still has to pass the table. A CR that already has its LF
    // is stepped over, so converting twice adds nothing.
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
            // The string is full, so this CR stays without an LF.
            ++i;
        }
    }
    return t;
}

// A CR LF charset to host text: CR LF, lone CR and lone LF each one CR,
// three dots the ellipsis, other characters through the table.
StringPtr CRLFToHost(StringPtr t, CharTable table)
{
    // The text can just shrink here, so no check for room is needed. afterCR describes the source
    // byte before this one, not the CR an LF was turned into: CR LF LF gives two CRs, as the first
    // LF is dropped and the second is a line end of its own.
    int i = 1;
    bool afterCR = false;
    while (i <= t[0]) {
        const unsigned char c = t[i];
        // In "a...b" the dots begin at 2: the ellipsis goes to 2, the "b" moves from 5 to 3 and
        // the length drops from 5 to 3. The ellipsis is written as a Mac Roman code and must not
        // pass the table.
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
        // Uses the saved c, since t[i] may have been rewritten or moved over by now.
        afterCR = c == kCR;
    }
    return t;
}

// Mac Roman text into UTF-16LE bytes, whole units only while they fit except
// that a last low byte may end a full 255-byte text.
StringPtr MacCharsToUTF16(StringPtr t, CharTable toMac)
{
    // Each character takes two bytes, so 127 fit whole; of a 128th the low byte still goes in as
    // byte 255.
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
    // Up to 255 bytes give at most 128 characters, so the result of Put needs no check.
    PBuilder out;
    const int n = t[0];
    for (int i = 1; i <= n; i += 2) {
        const uint8_t low = t[i];
        // An odd last byte, such as MacCharsToUTF16 can leave, is read with a high byte of 0.
        const uint8_t high = i + 1 <= n ? t[i + 1] : 0;
        const unsigned unit = unsigned(low) | (unsigned(high) << 8);
        // For a real pair the index moves past the second half, and the first half alone is
        // converted. A high surrogate without its partner skips nothing, so the unit after it is
        // kept.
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
    // The loop stops at the first character that does not fit, rather than letting a shorter one
    // behind it slip in.
    PBuilder out;
    for (int i = 1; i <= t[0]; ++i) {
        uint8_t b[4];
        CPMacToUTF8Char(toMac(t[i]), b[0], b[1], b[2], b[3]);
        // Unused bytes are 0, so the first zero gives the length. A NUL character has length 0 and
        // therefore disappears from the text.
        const size_t n = size_t(std::find(b, b + 4, 0) - b);
        if (!out.PutWhole(std::string_view(reinterpret_cast<const char*>(b), n)))
            break;
    }
    return out.CopyTo(t);
}

struct Entity {
    std::string_view name;
    char32_t c;
};

// The named entities of HTML 4, with "&apos;", "&comma;", "&dollar;" and
// "&percnt;", sorted by name; "&nbsp;" and "&brvbar;" give their plain forms.
constexpr Entity kEntities[] = {
{"AElig", 0x00C6}, {"Aacute", 0x00C1}, {"Acirc", 0x00C2}, {"Agrave", 0x00C0}, {"Alpha", 0x0391},
    {"Aring", 0x00C5}, {"Atilde", 0x00C3}, {"Auml", 0x00C4}, {"Beta", 0x0392}, {"Ccedil", 0x00C7},
    {"Chi", 0x03A7}, {"Dagger", 0x2021}, {"Delta", 0x0394}, {"ETH", 0x00D0}, {"Eacute", 0x00C9},
    {"Ecirc", 0x00CA}, {"Egrave", 0x00C8}, {"Epsilon", 0x0395}, {"Eta", 0x0397}, {"Euml", 0x00CB},
    {"Gamma", 0x0393}, {"Iacute", 0x00CD}, {"Icirc", 0x00CE}, {"Igrave", 0x00CC}, {"Iota", 0x0399},
    {"Iuml", 0x00CF}, {"Kappa", 0x039A}, {"Lambda", 0x039B}, {"Mu", 0x039C}, {"Ntilde", 0x00D1},
    {"Nu", 0x039D}, {"OElig", 0x0152}, {"Oacute", 0x00D3}, {"Ocirc", 0x00D4}, {"Ograve", 0x00D2},
    {"Omega", 0x03A9}, {"Omicron", 0x039F}, {"Oslash", 0x00D8}, {"Otilde", 0x00D5}, {"Ouml", 0x00D6},
    {"Phi", 0x03A6}, {"Pi", 0x03A0}, {"Prime", 0x2033}, {"Psi", 0x03A8}, {"Rho", 0x03A1},
    {"Scaron", 0x0160}, {"Sigma", 0x03A3}, {"THORN", 0x00DE}, {"Tau", 0x03A4}, {"Theta", 0x0398},
    {"Uacute", 0x00DA}, {"Ucirc", 0x00DB}, {"Ugrave", 0x00D9}, {"Upsilon", 0x03A5}, {"Uuml", 0x00DC},
    {"Xi", 0x039E}, {"Yacute", 0x00DD}, {"Yuml", 0x0178}, {"Zeta", 0x0396}, {"aacute", 0x00E1},
    {"acirc", 0x00E2}, {"acute", 0x00B4}, {"aelig", 0x00E6}, {"agrave", 0x00E0}, {"alefsym", 0x2135},
    {"alpha", 0x03B1}, {"amp", 0x0026}, {"and", 0x2227}, {"ang", 0x2220}, {"apos", 0x0027},
    {"aring", 0x00E5}, {"asymp", 0x2248}, {"atilde", 0x00E3}, {"auml", 0x00E4}, {"bdquo", 0x201E},
    {"beta", 0x03B2}, {"brvbar", 0x007C}, {"bull", 0x2022}, {"cap", 0x2229}, {"ccedil", 0x00E7},
    {"cedil", 0x00B8}, {"cent", 0x00A2}, {"chi", 0x03C7}, {"circ", 0x02C6}, {"clubs", 0x2663},
    {"comma", 0x002C}, {"cong", 0x2245}, {"copy", 0x00A9}, {"crarr", 0x21B5}, {"cup", 0x222A},
    {"curren", 0x00A4}, {"dArr", 0x21D3}, {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0x00B0},
    {"delta", 0x03B4}, {"diams", 0x2666}, {"divide", 0x00F7}, {"dollar", 0x0024}, {"eacute", 0x00E9},
    {"ecirc", 0x00EA}, {"egrave", 0x00E8}, {"empty", 0x2205}, {"emsp", 0x2003}, {"ensp", 0x2002},
    {"epsilon", 0x03B5}, {"equiv", 0x2261}, {"eta", 0x03B7}, {"eth", 0x00F0}, {"euml", 0x00EB},
    {"euro", 0x20AC}, {"exist", 0x2203}, {"fnof", 0x0192}, {"forall", 0x2200}, {"frac12", 0x00BD},
    {"frac14", 0x00BC}, {"frac34", 0x00BE}, {"frasl", 0x2044}, {"gamma", 0x03B3}, {"ge", 0x2265},
    {"gt", 0x003E}, {"hArr", 0x21D4}, {"harr", 0x2194}, {"hearts", 0x2665}, {"hellip", 0x2026},
    {"iacute", 0x00ED}, {"icirc", 0x00EE}, {"iexcl", 0x00A1}, {"igrave", 0x00EC}, {"image", 0x2111},
    {"infin", 0x221E}, {"int", 0x222B}, {"iota", 0x03B9}, {"iquest", 0x00BF}, {"isin", 0x2208},
    {"iuml", 0x00EF}, {"kappa", 0x03BA}, {"lArr", 0x21D0}, {"lambda", 0x03BB}, {"lang", 0x2329},
    {"laquo", 0x00AB}, {"larr", 0x2190}, {"lceil", 0x2308}, {"ldquo", 0x201C}, {"le", 0x2264},
    {"lfloor", 0x230A}, {"lowast", 0x2217}, {"loz", 0x25CA}, {"lrm", 0x200E}, {"lsaquo", 0x2039},
    {"lsquo", 0x2018}, {"lt", 0x003C}, {"macr", 0x00AF}, {"mdash", 0x2014}, {"micro", 0x00B5},
    {"middot", 0x00B7}, {"minus", 0x2212}, {"mu", 0x03BC}, {"nabla", 0x2207}, {"nbsp", 0x0020},
    {"ndash", 0x2013}, {"ne", 0x2260}, {"ni", 0x220B}, {"not", 0x00AC}, {"notin", 0x2209},
    {"nsub", 0x2284}, {"ntilde", 0x00F1}, {"nu", 0x03BD}, {"oacute", 0x00F3}, {"ocirc", 0x00F4},
    {"oelig", 0x0153}, {"ograve", 0x00F2}, {"oline", 0x203E}, {"omega", 0x03C9}, {"omicron", 0x03BF},
    {"oplus", 0x2295}, {"or", 0x2228}, {"ordf", 0x00AA}, {"ordm", 0x00BA}, {"oslash", 0x00F8},
    {"otilde", 0x00F5}, {"otimes", 0x2297}, {"ouml", 0x00F6}, {"para", 0x00B6}, {"part", 0x2202},
    {"percnt", 0x0025}, {"permil", 0x2030}, {"perp", 0x22A5}, {"phi", 0x03C6}, {"pi", 0x03C0},
    {"piv", 0x03D6}, {"plusmn", 0x00B1}, {"pound", 0x00A3}, {"prime", 0x2032}, {"prod", 0x220F},
    {"prop", 0x221D}, {"psi", 0x03C8}, {"quot", 0x0022}, {"rArr", 0x21D2}, {"radic", 0x221A},
    {"rang", 0x232A}, {"raquo", 0x00BB}, {"rarr", 0x2192}, {"rceil", 0x2309}, {"rdquo", 0x201D},
    {"real", 0x211C}, {"reg", 0x00AE}, {"rfloor", 0x230B}, {"rho", 0x03C1}, {"rlm", 0x200F},
    {"rsaquo", 0x203A}, {"rsquo", 0x2019}, {"sbquo", 0x201A}, {"scaron", 0x0161}, {"sdot", 0x22C5},
    {"sect", 0x00A7}, {"shy", 0x00AD}, {"sigma", 0x03C3}, {"sigmaf", 0x03C2}, {"sim", 0x223C},
    {"spades", 0x2660}, {"sub", 0x2282}, {"sube", 0x2286}, {"sum", 0x2211}, {"sup", 0x2283},
    {"sup1", 0x00B9}, {"sup2", 0x00B2}, {"sup3", 0x00B3}, {"supe", 0x2287}, {"szlig", 0x00DF},
    {"tau", 0x03C4}, {"there4", 0x2234}, {"theta", 0x03B8}, {"thetasym", 0x03D1}, {"thinsp", 0x2009},
    {"thorn", 0x00FE}, {"tilde", 0x02DC}, {"times", 0x00D7}, {"trade", 0x2122}, {"uArr", 0x21D1},
    {"uacute", 0x00FA}, {"uarr", 0x2191}, {"ucirc", 0x00FB}, {"ugrave", 0x00F9}, {"uml", 0x00A8},
    {"upsih", 0x03D2}, {"upsilon", 0x03C5}, {"uuml", 0x00FC}, {"weierp", 0x2118}, {"xi", 0x03BE},
    {"yacute", 0x00FD}, {"yen", 0x00A5}, {"yuml", 0x00FF}, {"zeta", 0x03B6}, {"zwj", 0x200D},
    {"zwnj", 0x200C},
};
// DecodeEntity searches by halves and needs this order; an entry in the wrong place fails to
// compile. Names compare byte by byte, so capitals come first and "Eacute" and "eacute" are two
// entries.
static_assert(std::is_sorted(std::begin(kEntities), std::end(kEntities),
                             [](const Entity& a, const Entity& b) { return a.name < b.name; }));

// ASCII letters and digits whatever the locale, so a Mac Roman letter above 0x7F ends an entity
// name.
bool IsAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The character of "&name;" (name given without & and ;), if any.
std::optional<char32_t> DecodeEntity(std::string_view name)
{
    // Numeric forms: "#65" and "#x41" both give 65. A bare "#" is too short for this branch and is
    // not found among the names.
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        // Eight digits keep v within 32 bits: hexadecimal FFFFFFFF just fits, and the range check
        // below then rejects it.
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        char32_t v = 0;
        for (char ch : digits) {
            // Letters count as digits just after an "x", so "#4A" is no entity, while "#x4A" is
            // 74.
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
        // Zero and values beyond the last Unicode code point are refused. Of what is left, "#147"
        // is 0x93 and becomes U+201C by the Windows table.
        if (v == 0 || v > 0x10FFFF)
            return std::nullopt;
        // As browsers do: 128 to 159 are the Windows characters there.
        return v >= 0x80 && v < 0xA0 ? WindowsToUnicode(uint8_t(v)) : v;
    }
    // lower_bound gives the first name not below the one sought, which may be another name or the
    // end, so equality is tested afterwards.
    const auto it = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                                     [](const Entity& e, std::string_view n) { return e.name < n; });
    if (it != std::end(kEntities) && it->name == name)
        return it->c;
    return std::nullopt;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kBase64Alphabet. The "=" also gives -1, which is why the decoder looks for it
// before calling this.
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

unsigned char CPMacToWinChar(unsigned char c) { return c < 0x80 ? c : Tables().macToWin[c - 0x80]; }
unsigned char CPWinToMacChar(unsigned char c) { return c < 0x80 ? c : Tables().winToMac[c - 0x80]; }
unsigned char CPMacToDosChar(unsigned char c) { return c < 0x80 ? c : Tables().macToDos[c - 0x80]; }
unsigned char CPDosToMacChar(unsigned char c) { return c < 0x80 ? c : Tables().dosToMac[c - 0x80]; }

void CPMacToUTF16Char(unsigned char c, uint8_t& low, uint8_t& high)
{
    // One 16-bit unit is enough, since no Mac Roman character lies above U+FFFF. The bullet 0xA5
    // is U+2022: low 0x22, high 0x20.
    const char32_t u = CPMacRomanToUnicode(c);
    low = uint8_t(u & 0xFF);
    high = uint8_t(u >> 8);
}

unsigned char CPUTF16ToMacChar(uint8_t low, uint8_t high)
{
    return MacFromCodePoint(char32_t(low) | (char32_t(high) << 8));
}

// Mac Roman in the middle narrows the choice: Windows 0x8A, U+0160, has no Mac Roman code and
// arrives as "?".
void CPWinToUTF16Char(unsigned char c, uint8_t& low, uint8_t& high) { CPMacToUTF16Char(CPWinToMacChar(c), low, high); }
unsigned char CPUTF16ToWinChar(uint8_t low, uint8_t high) { return CPMacToWinChar(CPUTF16ToMacChar(low, high)); }

// Writes the UTF-8 bytes from b1 on and sets the unused ones to 0, which is how MacCharsToUTF8
// finds the length. For c equal to 0 all four are 0.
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

// Reads one character from up to four bytes and sets count to the number it used, so that the
// caller can step on. The bytes behind a shorter character may be anything.
unsigned char CPUTF8ToMacChar(uint8_t b1, uint8_t b2, uint8_t b3, int& count, uint8_t b4)
{
    const char bytes[4] = {char(b1), char(b2), char(b3), char(b4)};
    char32_t c;
    size_t n;
    if (CPDecodeUTF8(std::string_view(bytes, 4), 0, c, n)) {
        count = int(n);
        return MacFromCodePoint(c);
    }
    // Not valid UTF-8: the first byte alone is taken as a Windows character, and the caller goes
    // on at the next one.
    count = 1;
    return CPWinToMacChar(b1);
}

unsigned char CPUTF8ToWinChar(uint8_t b1, uint8_t b2, uint8_t b3, int& count, uint8_t b4)
{
    return CPMacToWinChar(CPUTF8ToMacChar(b1, b2, b3, count, b4));
}

// These four differ in the table and the direction. Towards Windows or DOS a text may grow by one
// byte per CR; towards the Mac it keeps its length or shrinks.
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

// The line ends pass through unchanged: a CR LF becomes two units.
StringPtr CPWinToUTF16PString(StringPtr text) { return MacCharsToUTF16(text, CPWinToMacChar); }

StringPtr CPUTF16ToWinPString(StringPtr text)
{
    // Leaves Mac Roman in text, which the loop then takes to Windows byte by byte. Line ends are
    // not touched.
    UTF16ToMacChars(text);
    for (int i = 1; i <= text[0]; ++i)
        text[i] = CPMacToWinChar(text[i]);
    return text;
}

StringPtr CPUTF16ToMacPString(StringPtr text)
{
    // Halving the text first lets CRLFToHost see CR and LF as neighbouring bytes. It also turns
    // three dots into an ellipsis.
    UTF16ToMacChars(text);
    return CRLFToHost(text, Same);
}

StringPtr CPMacRomanToUTF8(StringPtr text) { return MacCharsToUTF8(text, Same); }
StringPtr CPWinToUTF8PString(StringPtr text) { return MacCharsToUTF8(text, CPWinToMacChar); }

StringPtr CPUTF8ToMacPString(StringPtr text)
{
    // Each round uses at least one byte and puts at most one, so the result cannot outgrow the
    // input and Put cannot fail.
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
            // A letter followed by a combining mark becomes one character where CPComposeMark
            // knows the pair: "e" and U+0301 give U+00E9. Without this the mark would be converted
            // by itself. The base must be ASCII and one mark is taken; a second is handled as a
            // character of its own.
            if (c < 0x80 && CPDecodeUTF8(v, p, mark, m))
                if (const char32_t composed = CPComposeMark(c, mark)) {
                    c = composed;
                    p += m;
                }
            out.Put(MacFromCodePoint(c));
        } else {
            // A byte that starts no valid sequence is read as Windows text, so a string that mixes
            // both keeps its accents.
            out.Put(CPWinToMacChar(uint8_t(v[p])));
            ++p;
        }
    }
    return out.CopyTo(text);
}

// Decoding comes first, because the line-end step and its table expect one byte per character.
StringPtr CPUTF8ToWinPString(StringPtr text) { return CPMacToWinPString(CPUTF8ToMacPString(text)); }

// The view is moved past the mark just when the bytes begin with it; the bytes themselves are not
// changed.
bool CPDropUTF8Mark(std::string_view& bytes)
{
    if (!bytes.starts_with("\xEF\xBB\xBF"))
        return false;
    bytes.remove_prefix(3);
    return true;
}

// One valid sequence of several bytes is enough, and bytes that fit no sequence do not count
// against it. Pure ASCII gives false, though it is valid UTF-8. The bytes C3 A9 give true; E9
// followed by a letter does not.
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

StringPtr CPWinOrUTF8ToMacPString(StringPtr text)
{
    // ASCII text also goes this way, where the Windows table leaves its characters as they are.
    if (!CPLooksLikeUTF8(text))
        return CPWinToMacPString(text);
    // The characters are Mac Roman by now, so Same leaves them alone while line ends and three
    // dots are converted as in the Windows case.
    return CRLFToHost(CPUTF8ToMacPString(text), Same);
}

// Each LF of the input is dropped and a new one put after each CR, so CR LF stays one pair and an
// LF without a CR disappears. The text is cut at 255 bytes; a CR that lands on the last one stays
// without its LF.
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

// The result is no longer than the input, so Put cannot run out of room.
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
    // The exact size: each CR becomes two bytes and each LF none. Ten bytes with two CRs and one
    // LF give 11. Adding before subtracting keeps the unsigned sum from passing below zero.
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
    // The count makes this the final size, so the vector does not grow in the loop.
    out.reserve(bytes.size() - size_t(std::count(bytes.begin(), bytes.end(), char(kLF))));
    for (char c : bytes)
        if (c != char(kLF))
            out.push_back(c);
    return out;
}

// CR LF and a lone CR each become one LF, and an LF on its own is kept: "a\r\nb\rc" gives
// "a\nb\nc". A CR as the very last byte is handled by the bounds test before looking ahead.
std::string CPLineEndsToLF(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Printable ASCII stays, apart from the five characters with a meaning in markup; all else becomes
// a decimal reference to its Unicode value, control characters included, so a CR is "&#13;". An e
// acute grows from one byte to the six of "&#233;", so a long text is cut at the first piece that
// does not fit.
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

// The Mac step comes first, so a CR LF is written as one "&#13;" and three dots as "&#8230;".
StringPtr CPWinToHTMLPString(StringPtr text) { return CPMacToHTMLPString(CPWinToMacPString(text)); }

StringPtr CPHTMLToMacPString(StringPtr text)
{
    // Reading from text and writing to out keeps a decoded character from being read again:
    // "&amp;lt;" gives "&lt;" and not "<".
    PBuilder out;
    const int n = text[0];
    int i = 1;
    while (i <= n) {
        if (text[i] == '&') {
            int j = i + 1;
            // Accepts up to ten characters after the "&", enough for "#x" with the eight digits
            // DecodeEntity allows. A "#" counts just in the first place.
            while (j <= n && j - i <= 10 && (IsAlnum(text[j]) || (j == i + 1 && text[j] == '#')))
                ++j;
            // Without the closing ";" the text is taken literally, so "AT&T" comes through
            // unchanged.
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
    // Four characters per started group of three bytes, and a two-byte line end for each 48 bytes,
    // which fill one line of 64. For 100 bytes this is 136 + 4.
    out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 24);
    size_t lineLength = 0;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        // Bytes missing at the end count as zero bits. The single byte 0x4D gives 0x4D0000, whose
        // first two groups of six bits are 19 and 16, so the result is "TQ==".
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (n > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (n > 2 ? uint32_t(bytes[i + 2]) : 0);
        // The line end is written when another group follows, so the text does not end with one.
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

// With skipOthers set, characters outside the alphabet, such as line ends, are passed over;
// without it the first one makes the result empty. Digits after a "=" fail in both cases. The
// number of "=" is not checked, and missing padding is accepted.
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
        // Old bits run off the top of acc without harm, as the waiting ones are in its low end.
        // For "TQ==" acc is 19 * 64 + 16 = 1232 with 12 bits; 8 are taken, and 1232 >> 4 gives 77,
        // that is 0x4D.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        ++digits;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    // A single digit left over carries 6 bits, too few for a byte, so the text must have been cut.
    // Two or three left over have already given one or two bytes.
    if (digits % 4 == 1)
        return std::nullopt;
    return out;
}
