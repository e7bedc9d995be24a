// The bounded length-prefixed string object.
#pragma once

#include "core/CPTypes.h"

#include <string_view>

struct CPFileSpec;

class CPPString {
public:
    CPPString();
    explicit CPPString(ConstStringPtr pstr);
    CPPString(ConstStringPtr pstr, int16_t max);
    CPPString(const CPPString& other, int16_t max);
    CPPString(ConstStringPtr pstr, int16_t pos, int16_t count);
    explicit CPPString(const char* cstr);
    CPPString(const char* cstr, int16_t max);
    explicit CPPString(char c);
    // Memory form of a four-character code (bytes in memory order).
    static CPPString FromMemoryCode(uint32_t code);
    // Numeric form of a four-character code (most significant byte first).
    static CPPString FromOSType(OSType code);
    CPPString(int16_t list, int16_t index);
    explicit CPPString(const CPFileSpec& spec);
    CPPString(ConstStringPtr a, ConstStringPtr b);
    CPPString(ConstStringPtr a, ConstStringPtr b, int16_t max);
    CPPString(const CPPString& other);

    CPPString& operator=(ConstStringPtr pstr);
    CPPString& operator=(const CPPString& other);
    ConstStringPtr Assign(ConstStringPtr pstr);

    StringPtr GetPtr() { return fText; }
    ConstStringPtr GetPtr() const { return fText; }
    operator StringPtr() { return fText; }
    operator ConstStringPtr() const { return fText; }

    uint8_t GetLength() const { return fText[0]; }
    void SetLength(uint8_t n) { fText[0] = n; }
    int16_t GetMaxLength() const { return fMaxLength; }
    int16_t SetMaxLength(int16_t max);
    unsigned char GetChar(int pos) const { return fText[pos]; }
    void Clear() { fText[0] = 0; }

    // Appends, clipped to the maximum length.
    CPPString& Append(ConstStringPtr pstr);
    CPPString& Append(std::string_view bytes);

    // The characters as raw Mac Roman bytes.
    std::string_view View() const { return {reinterpret_cast<const char*>(fText + 1), fText[0]}; }

    bool operator==(const CPPString& other) const { return View() == other.View(); }

private:
    void SetBytes(const unsigned char* bytes, int count);

    unsigned char fText[256];
    int16_t fMaxLength;
};

// Copies a length-prefixed string (source first).
StringPtr CPCopyPString(ConstStringPtr source, StringPtr destination);
// Fills a 256-byte buffer from raw bytes, clipped at 255.
StringPtr CPSetPString(StringPtr destination, std::string_view bytes);
inline std::string_view CPPStringView(ConstStringPtr p) { return {reinterpret_cast<const char*>(p + 1), p[0]}; }

// Comparisons. Exact compares bytes; loose ignores case and diacritics
// ("Évreux" == "evreux", but "œ" != "oe").
bool CPEqualPStrings(ConstStringPtr a, ConstStringPtr b, bool exact);
bool CPEqualPStringsEx(ConstStringPtr a, ConstStringPtr b, bool caseSensitive, bool diacriticSensitive);
bool CPPStringBeginsWith(ConstStringPtr text, ConstStringPtr prefix, bool exact);
bool CPPStringEndsWith(ConstStringPtr text, ConstStringPtr suffix, bool exact);
// 1-based position of the first occurrence, 0 when absent or pattern empty.
int16_t CPFindInPString(ConstStringPtr text, ConstStringPtr pattern, bool exact);
// -1, 0, 1 in Unicode code point order, case-sensitive, not localised.
int CPComparePStrings(ConstStringPtr a, ConstStringPtr b);

// Case, in place ("ß" -> "SS"). A character whose other case Mac Roman
// lacks ("µ", "π") is kept as it is.
StringPtr CPUpperCasePString(StringPtr text);
// First character of each word (words end at white space) upper, the rest lower.
StringPtr CPCapitalizePString(StringPtr text);

// Integers as plain decimal text, without locale separators.
StringPtr CPNumToPString(int32_t value, StringPtr out);
// Leading white space, optional sign, digits up to the first other
// character; 0 without digits; clamped on overflow.
int32_t CPPStringToInt(ConstStringPtr text);
int64_t CPPStringToLong(ConstStringPtr text);
// An integer as a file writes it: the whole text, blanks around it and a sign
// before it allowed (2x is none, where CPPStringToInt reads 2); an empty text
// is 0. False, with out unchanged, otherwise or beyond 32 bits.
bool CPPStringToWrittenInt(ConstStringPtr text, int32_t& out);
int32_t CPIntFromPString(ConstStringPtr text, int32_t& out);

// One byte value (0 to 255) in upper-case hexadecimal, "0"-padded to minWidth.
StringPtr CPLongToHex(long value, StringPtr out, int16_t minWidth);
// Reads "0"-"9" and "A"-"F"; every other character is skipped.
int64_t CPHexToLong(ConstStringPtr text);

// Turns spaces into CR so that lines take at most width bytes where the
// spaces allow it.
StringPtr CPWrapPString(StringPtr text, int16_t width);
// "12,500" -> "12,5", "12,000" -> "12".
StringPtr CPStripTrailingZeros(StringPtr text);

// The memory form of the four-character code of the first four characters,
// padded with spaces.
uint32_t CPPStringToOSType(ConstStringPtr text);

// The digits and hyphens of a new UUID's text.
StringPtr CPNewUUIDString(StringPtr out);

// A name offered by a variable or function provider.
struct CPNamePair {
    unsigned char name[33] = {0};
    unsigned char description[33] = {0};
    // When set, the name is inserted between guillemets.
    uint8_t flag = 0;

    CPNamePair() = default;
    CPNamePair(ConstStringPtr name, ConstStringPtr description, uint8_t flag);
    void Clear();
};

// A position in a table.
struct CPTableCell {
    int16_t first = 0;
    int16_t second = 0;

    CPTableCell() = default;
    CPTableCell(int16_t a, int16_t b) : first(a), second(b) {}
    bool operator==(const CPTableCell&) const = default;
};
