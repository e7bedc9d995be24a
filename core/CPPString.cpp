/*
 * Works on Pascal strings, a length byte followed by at most 255 Mac Roman bytes, both in the
 * CPPString class and in caller's buffers. In the class, SetBytes and Append clip what they store
 * to fMaxLength. The equality, prefix, suffix and search functions all end in Same, which reads
 * both texts through a KeyCursor unless case and accents both count. Case changes decode to
 * Unicode and encode back into the same buffer. Functions that fill a StringPtr do not know its
 * size, so the caller must supply enough room.
 */
#include "core/CPPString.h"

#include "core/CPStringLists.h"

#include "core/CPUnicode.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {
constexpr int16_t kMax = 255;

// The limit is brought into 0 to 255 first, then the count into 0 to that limit: (300, 63) gives
// 63 and (5, -1) gives 0. Called with kMax as count, it answers the usable capacity.
int ClipCount(int count, int16_t max)
{
    return std::clamp(count, 0, int(std::clamp<int16_t>(max, 0, kMax)));
}
}

StringPtr CPCopyPString(ConstStringPtr source, StringPtr destination)
{
    // The two buffers may overlap, hence memmove. The added 1 is the length byte, so an empty
    // string still copies one byte.
    std::memmove(destination, source, size_t(source[0]) + 1);
    return destination;
}

StringPtr CPSetPString(StringPtr destination, std::string_view bytes)
{
    // The length has to fit in one byte, so bytes past 255 are cut.
    const size_t n = std::min<size_t>(bytes.size(), kMax);
    if (n > 0) // an empty view may carry a null pointer
        std::memmove(destination + 1, bytes.data(), n);
    destination[0] = uint8_t(n);
    return destination;
}

void CPPString::SetBytes(const unsigned char* bytes, int count)
{
    count = ClipCount(count, fMaxLength);
    if (count > 0)
        std::memmove(fText + 1, bytes, size_t(count));
    fText[0] = uint8_t(count);
}

CPPString::CPPString() : fMaxLength(kMax) { fText[0] = 0; }

CPPString::CPPString(ConstStringPtr pstr) : fMaxLength(kMax) { SetBytes(pstr + 1, pstr[0]); }

// fMaxLength keeps max as given, even negative or above 255; ClipCount brings it into range at
// each use.
CPPString::CPPString(ConstStringPtr pstr, int16_t max) : fMaxLength(max) { SetBytes(pstr + 1, pstr[0]); }

CPPString::CPPString(const CPPString& other, int16_t max) : fMaxLength(max)
{
    SetBytes(other.fText + 1, other.fText[0]);
}

// Takes count bytes from pos, counted from 1, or what is left of them. From the 7 bytes of
// "Bonjour", pos 4 and count 3 give "jou"; count 10 runs past the end and gives "jour". A pos
// below 1 or past the end gives an empty string. count also becomes the limit for later appends.
CPPString::CPPString(ConstStringPtr pstr, int16_t pos, int16_t count) : fMaxLength(count)
{
    const int n = pstr[0];
    fText[0] = 0;
    if (pos < 1 || count <= 0)
        return;
    if (pos + count <= n + 1)
        SetBytes(pstr + pos, count);
    else if (pos <= n)
        SetBytes(pstr + pos, n - pos + 1);
}

CPPString::CPPString(const char* cstr) : CPPString(cstr, kMax) {}

CPPString::CPPString(const char* cstr, int16_t max) : fMaxLength(max)
{
    // strnlen stops at the limit, so no byte past it is read even when the text has no terminator
    // before it.
    const size_t limit = size_t(ClipCount(kMax, max));
    SetBytes(reinterpret_cast<const unsigned char*>(cstr), int(strnlen(cstr, limit)));
}

CPPString::CPPString(char c) : fMaxLength(kMax)
{
    fText[0] = 1;
    fText[1] = static_cast<unsigned char>(c);
}

// Takes the four bytes in the order they have in memory, so the result depends on the machine: on
// a little-endian one 0x54455854 gives "TXET". CPPStringToOSType is the way back.
CPPString CPPString::FromMemoryCode(uint32_t code)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &code, 4);
    CPPString s;
    s.fMaxLength = 4;
    s.SetBytes(bytes, 4);
    return s;
}

// Takes the high byte first on any machine: 0x54455854 gives "TEXT".
CPPString CPPString::FromOSType(OSType code)
{
    const unsigned char bytes[4] = {uint8_t(code >> 24), uint8_t(code >> 16), uint8_t(code >> 8), uint8_t(code)};
    CPPString s;
    s.fMaxLength = 4;
    s.SetBytes(bytes, 4);
    return s;
}

CPPString::CPPString(int16_t list, int16_t index) : fMaxLength(kMax) { CPGetIndString(list, index, fText); }

CPPString::CPPString(ConstStringPtr a, ConstStringPtr b) : CPPString(a, b, kMax) {}

// The first text is stored before Append, which measures the room left from its length. With 200
// and 100 bytes and a limit of 255, 55 bytes of the second are kept.
CPPString::CPPString(ConstStringPtr a, ConstStringPtr b, int16_t max) : fMaxLength(max)
{
    SetBytes(a + 1, a[0]);
    Append(b);
}

// A copy gets the full limit of 255, not the limit of its source. Assignment differs: the target
// keeps the limit it had.
CPPString::CPPString(const CPPString& other) : fMaxLength(kMax) { SetBytes(other.fText + 1, other.fText[0]); }

CPPString& CPPString::operator=(ConstStringPtr pstr)
{
    if (pstr != fText)
        SetBytes(pstr + 1, pstr[0]);
    return *this;
}

CPPString& CPPString::operator=(const CPPString& other)
{
    if (&other != this)
        SetBytes(other.fText + 1, other.fText[0]);
    return *this;
}

// Returns the source, not this string, so the caller gets the whole text even when the stored one
// was clipped.
ConstStringPtr CPPString::Assign(ConstStringPtr pstr)
{
    *this = pstr;
    return pstr;
}

// A lower limit cuts the text at once; raising it again does not bring the cut part back.
int16_t CPPString::SetMaxLength(int16_t max)
{
    fMaxLength = max;
    if (fText[0] > ClipCount(kMax, max))
        fText[0] = uint8_t(ClipCount(kMax, max));
    return max;
}

CPPString& CPPString::Append(ConstStringPtr pstr)
{
    return Append(CPPStringView(pstr));
}

CPPString& CPPString::Append(std::string_view bytes)
{
    // With a limit of 10 and 8 bytes held, appending "abcdef" adds only "ab". The length byte
    // changes after the move, so a string can be appended to itself.
    const int room = ClipCount(kMax, fMaxLength) - fText[0];
    const int k = std::min<int>(room, int(bytes.size()));
    if (k > 0) {
        std::memmove(fText + 1 + fText[0], bytes.data(), size_t(k));
        fText[0] = uint8_t(fText[0] + k);
    }
    return *this;
}

namespace {
// The comparison key of Mac Roman bytes (as CPComparisonKey), one code
// point at a time: sorted sets compare thousands of names, so the key is
// never built. A character folds to at most a few code points, which the
// string's inline buffer holds.
class KeyCursor {
public:
    KeyCursor(std::string_view bytes, bool caseSensitive, bool diacriticSensitive)
        : fBytes(bytes), fCaseSensitive(caseSensitive), fDiacriticSensitive(diacriticSensitive)
    {
    }

    // Hands out one code point a call and returns false at the end. A character that folds to
    // several is kept in fPiece and given out over several calls; the loop passes over one that
    // folds to nothing.
    bool Next(char32_t& c)
    {
        while (fPos == fPiece.size()) {
            if (fIndex == fBytes.size())
                return false;
            // Without the cast, bytes from 0x80 up would be negative wherever char is signed.
            char32_t u = CPMacRomanToUnicode(uint8_t(fBytes[fIndex++]));
            if (!fDiacriticSensitive)
                u = CPBaseLetter(u);
            fPiece.clear();
            fPos = 0;
            if (fCaseSensitive)
                fPiece += u;
            else
                CPAppendCaseFold(fPiece, u);
        }
        c = fPiece[fPos++];
        return true;
    }

private:
    std::string_view fBytes;
    size_t fIndex = 0;
    std::u32string fPiece;
    size_t fPos = 0;
    bool fCaseSensitive;
    bool fDiacriticSensitive;
};

bool Same(std::string_view a, std::string_view b, bool caseSensitive, bool diacriticSensitive)
{
    if (caseSensitive && diacriticSensitive)
        return a == b; // Mac Roman decodes one-to-one
    // Byte lengths are not compared first, since texts of different lengths can fold to the same
    // key. The texts are equal only when both cursors end on the same turn.
    KeyCursor ka(a, caseSensitive, diacriticSensitive), kb(b, caseSensitive, diacriticSensitive);
    for (;;) {
        char32_t ca = 0, cb = 0;
        const bool more = ka.Next(ca);
        if (more != kb.Next(cb))
            return false;
        if (!more)
            return true;
        if (ca != cb)
            return false;
    }
}

// Replaces the text by a case-changed form; a character whose changed form
// Mac Roman cannot hold stays as it is.
template <typename Change>
StringPtr ChangeCase(StringPtr text, Change change)
{
    std::u32string result;
    // A decoded copy, so that change can look at the neighbours of a character in their original
    // form while the result is built.
    const std::u32string source = CPPStringToU32String(text);
    for (size_t i = 0; i < source.size(); ++i) {
        std::u32string piece;
        change(piece, source, i);
        const bool representable =
            std::all_of(piece.begin(), piece.end(), [](char32_t c) { return CPUnicodeToMacRoman(c) >= 0; });
        if (representable)
            result += piece;
        else
            result += source[i];
    }
    return CPU32StringToPString(result, text);
}

// Skips leading white space, takes one optional sign and reads digits up to the first other
// character: " -12abc" gives -12, and a text without digits gives 0. Values out of range stop at
// low or high.
template <typename Int>
Int ReadInteger(ConstStringPtr text, Int low, Int high)
{
    const std::string_view v = CPPStringView(text);
    size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || (v[i] >= '\t' && v[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-'))
        negative = v[i++] == '-';
    // Accumulate as a negative number so that the lowest value fits.
    Int value = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        const int d = v[i] - '0';
        // Tests before multiplying, so Int never overflows. In 32 bits, with value at -214748364,
        // a digit 8 compares with -214748364 and passes, giving the lowest value; a 9 compares
        // with -214748363 and stops.
        if (value < (low + d) / 10)
            return negative ? low : high;
        value = Int(value * 10 - d);
    }
    if (negative)
        return value;
    // The lowest value has no positive counterpart: "2147483648" accumulates to it and comes out
    // as high.
    return value < -high ? high : Int(-value);
}
}

bool CPEqualPStrings(ConstStringPtr a, ConstStringPtr b, bool exact)
{
    return Same(CPPStringView(a), CPPStringView(b), exact, exact);
}

bool CPEqualPStringsEx(ConstStringPtr a, ConstStringPtr b, bool caseSensitive, bool diacriticSensitive)
{
    return Same(CPPStringView(a), CPPStringView(b), caseSensitive, diacriticSensitive);
}

bool CPPStringBeginsWith(ConstStringPtr text, ConstStringPtr prefix, bool exact)
{
    const std::string_view t = CPPStringView(text), p = CPPStringView(prefix);
    // The bytes compared are as many as the prefix has. An empty prefix matches any text, whereas
    // CPFindInPString answers 0 for an empty pattern.
    return p.size() <= t.size() && Same(t.substr(0, p.size()), p, exact, exact);
}

bool CPPStringEndsWith(ConstStringPtr text, ConstStringPtr suffix, bool exact)
{
    const std::string_view t = CPPStringView(text), p = CPPStringView(suffix);
    return p.size() <= t.size() && Same(t.substr(t.size() - p.size()), p, exact, exact);
}

// The position counts from 1, which leaves 0 to mean not found.
int16_t CPFindInPString(ConstStringPtr text, ConstStringPtr pattern, bool exact)
{
    const std::string_view t = CPPStringView(text), p = CPPStringView(pattern);
    if (p.empty() || p.size() > t.size())
        return 0;
    for (size_t i = 0; i + p.size() <= t.size(); ++i)
        if (Same(t.substr(i, p.size()), p, exact, exact))
            return int16_t(i + 1);
    return 0;
}

int CPComparePStrings(ConstStringPtr a, ConstStringPtr b)
{
    // By code point, then by length.
    const std::string_view va = CPPStringView(a), vb = CPPStringView(b);
    const size_t n = std::min(va.size(), vb.size());
    for (size_t i = 0; i < n; ++i) {
        // Code points do not follow the Mac Roman byte order: e grave is byte 0x8F and e acute
        // 0x8E, yet U+00E8 comes before U+00E9. Case and accents are not folded.
        const char32_t ca = CPMacRomanToUnicode(uint8_t(va[i])), cb = CPMacRomanToUnicode(uint8_t(vb[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return va.size() < vb.size() ? -1 : (va.size() > vb.size() ? 1 : 0);
}

StringPtr CPUpperCasePString(StringPtr text)
{
    return ChangeCase(text, [](std::u32string& out, const std::u32string& s, size_t i) {
        CPAppendUpperCase(out, s[i]);
    });
}

StringPtr CPCapitalizePString(StringPtr text)
{
    return ChangeCase(text, [](std::u32string& out, const std::u32string& s, size_t i) {
        // Only white space starts a new word, so "JEAN-PAUL du pont" becomes "Jean-paul Du Pont".
        if (i == 0 || CPIsUnicodeSpace(s[i - 1]))
            CPAppendTitleCase(out, s[i]);
        else
            CPAppendLowerCase(out, s[i]);
    });
}

StringPtr CPNumToPString(int32_t value, StringPtr out)
{
    // The longest value, -2147483648, needs 11 characters and the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", int(value));
    return CPSetPString(out, buffer);
}

int32_t CPPStringToInt(ConstStringPtr text) { return ReadInteger<int32_t>(text, INT32_MIN, INT32_MAX); }
int64_t CPPStringToLong(ConstStringPtr text) { return ReadInteger<int64_t>(text, INT64_MIN, INT64_MAX); }

// Stricter than CPPStringToInt: anything but one number between optional spaces is refused, as is
// a number out of range, and out then keeps its value. An empty text counts as 0, but one made
// only of spaces is refused.
bool CPPStringToWrittenInt(ConstStringPtr text, int32_t& out)
{
    std::string_view v = CPPStringView(text);
    if (v.empty()) {
        out = 0;
        return true;
    }
    const size_t first = v.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    v = v.substr(first, v.find_last_not_of(' ') - first + 1);
    // from_chars accepts a minus sign but not a plus.
    if (v.front() == '+')
        v.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    // Requiring the end of the text refuses "12a", of which from_chars alone would take the 12.
    if (error != std::errc() || end != v.data() + v.size())
        return false;
    out = value;
    return true;
}

int32_t CPIntFromPString(ConstStringPtr text, int32_t& out)
{
    out = CPPStringToInt(text);
    return out;
}

StringPtr CPLongToHex(long value, StringPtr out, int16_t minWidth)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    if (value >= 0) {
        const unsigned v = unsigned(value) & 0xFF;
        if (v >= 16)
            s += kDigits[v >> 4];
        s += kDigits[v & 15];
    }
    // Zeros are added on the left: 10 with a width of 4 gives "000A". The width stops at the 255
    // bytes a Pascal string holds.
    while (int(s.size()) < std::min<int>(minWidth, kMax))
        s.insert(s.begin(), '0');
    return CPSetPString(out, s);
}

int64_t CPHexToLong(ConstStringPtr text)
{
    uint64_t v = 0;
    // Characters outside 0-9 and A-F are passed over, so "$1F" gives 31. The sum is unsigned, so
    // past 16 digits the high ones drop off without undefined overflow.
    for (char c : CPPStringView(text)) {
        if (c >= '0' && c <= '9')
            v = v * 16 + uint64_t(c - '0');
        else if (c >= 'A' && c <= 'F')
            v = v * 16 + uint64_t(c - 'A' + 10);
    }
    return int64_t(v);
}

// Breaks lines in place by turning spaces into carriage returns, so the length never changes. "le
// chat dort" with width 6 looks back from position 6 to the space at 3, then from 9 to the space
// at 8, and gives three lines. A width of 0 or less changes nothing.
StringPtr CPWrapPString(StringPtr text, int16_t width)
{
    const int n = text[0];
    int p = width;
    while (p > 0 && p <= n) {
        int q = p;
        while (q >= 1 && text[q] != ' ')
            --q;
        // No space is left at or before p: wrapping stops and the rest stays as it is.
        if (q < 1)
            break;
        text[q] = 0x0D;
        p = q + width;
    }
    return text;
}

// "12,500" becomes "12,5" and "12,00" becomes "12", the separator going with the last zero. The
// text must have a decimal part: "100" would come out as "1".
StringPtr CPStripTrailingZeros(StringPtr text)
{
    while (text[0] > 0) {
        const unsigned char c = text[text[0]];
        if (c == '0') {
            --text[0];
        } else {
            if (c == ',' || c == '.')
                --text[0];
            break;
        }
    }
    return text;
}

uint32_t CPPStringToOSType(ConstStringPtr text)
{
    // Short texts are filled with spaces, so "ab" gives the code of "ab" and two blanks. The bytes
    // keep their memory order, as in FromMemoryCode.
    unsigned char bytes[4] = {' ', ' ', ' ', ' '};
    std::memcpy(bytes, text + 1, std::min<size_t>(4, text[0]));
    uint32_t code;
    std::memcpy(&code, bytes, 4);
    return code;
}

StringPtr CPNewUUIDString(StringPtr out)
{
    std::random_device device;
    std::mt19937_64 engine((uint64_t(device()) << 32) ^ device());
    uint64_t hi = engine(), lo = engine();
    hi = (hi & ~0xF000ull) | 0x4000ull;          // version 4
    lo = (lo & ~(3ull << 62)) | (2ull << 62);   // RFC 4122 variant
    char buffer[40];
    // The groups of 8, 4, 4, 4 and 12 digits with four hyphens make 36 characters, which fit the
    // buffer with the terminator. The letters A to F drop out below, so the length of the result
    // varies from call to call.
    std::snprintf(buffer, sizeof buffer, "%08llX-%04llX-%04llX-%04llX-%012llX", (unsigned long long)(hi >> 32),
                  (unsigned long long)((hi >> 16) & 0xFFFF), (unsigned long long)(hi & 0xFFFF),
                  (unsigned long long)(lo >> 48), (unsigned long long)(lo & 0xFFFFFFFFFFFFull));
    // The digits and hyphens, from the first character to the next-to-last.
    const std::string_view full(buffer);
    std::string kept;
    for (size_t i = 0; i + 1 < full.size(); ++i)
        if (full[i] == '-' || (full[i] >= '0' && full[i] <= '9'))
            kept += full[i];
    return CPSetPString(out, kept);
}

CPNamePair::CPNamePair(ConstStringPtr n, ConstStringPtr d, uint8_t f) : flag(f)
{
    // Both texts are cut to 32 bytes here, because CPSetPString by itself would write as many as
    // 255.
    const std::string_view nv = CPPStringView(n).substr(0, 32), dv = CPPStringView(d).substr(0, 32);
    CPSetPString(name, nv);
    CPSetPString(description, dv);
}

void CPNamePair::Clear()
{
    // A zero length byte is enough to empty a Pascal string; the bytes after it stay.
    name[0] = 0;
    description[0] = 0;
    flag = 0;
}
