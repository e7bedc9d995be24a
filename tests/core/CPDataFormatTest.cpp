/*
 * Checks conversions between a file's data format and the native one: the presets, the date bases,
 * character sets in length-counted strings and single characters, and Base64 in plain buffers. The
 * string conversions work in place, so a PStr holds the buffer they change and its text is read
 * back afterwards. Tables of input and expected bytes cover the pairs of character sets, and round
 * trips cover dates and Base64.
 */
#include "core/CPDataFormat.h"
#include "core/CPPString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace CPDataFormatTest {

namespace {
// The first byte is the length and the text starts at b + 1. str() takes its count from that byte,
// not from a zero, so a result with zero bytes inside, such as UTF-16, is compared whole.
struct PStr {
    Str255 b;
    explicit PStr(std::string_view s) { CPSetPString(b, s); }
    std::string str() const { return std::string(reinterpret_cast<const char*>(b + 1), b[0]); }
};
}

TEST(CPDataFormat, PresetsAndTests)
{
    // The 9s are no preset's values, so a field that an initialiser left alone would not pass for
    // one it had set.
    CPDataFormat f{9, 9, 9};
    CPInitNativeDataFormat(f);
    EXPECT_FALSE(CPIsForeignDataFormat(&f));
    CPInitMacResourceDataFormat(f);
    EXPECT_TRUE(CPDataFormatNeedsSwap(&f));
    EXPECT_EQ(f.charset, kCPCharsetMacRoman);
    CPInitWindowsDataFormat(f);
    EXPECT_EQ(f.charset, kCPCharsetWindows);
    EXPECT_EQ(f.dateBase, kCPDateBase1970);
    EXPECT_FALSE(CPDataFormatNeedsSwap(&f));

    // Each row has a single 2, so one differing field is enough to make a format foreign. Only the
    // row whose byteOrder is 2 needs its bytes swapped.
    const CPDataFormat foreign[] = {{1, 1, 2}, {1, 2, 1}, {2, 1, 1}};
    for (const auto& x : foreign) {
        EXPECT_TRUE(CPIsForeignDataFormat(&x));
        EXPECT_EQ(CPDataFormatNeedsSwap(&x), x.byteOrder == 2);
        const CPDataFormat native = CPNativeDataFormat();
        EXPECT_TRUE(CPDataFormatsDiffer(&x, &native));
    }
    EXPECT_FALSE(CPByteOrderNeedsSwap(1));
    EXPECT_TRUE(CPByteOrderNeedsSwap(2));
    // Three fields of one byte with no padding between them.
    EXPECT_EQ(sizeof(CPDataFormat), 3u);
}

TEST(CPDataFormat, DatesBase1970)
{
    const CPDataFormat win = CPWindowsDataFormat(), native = CPNativeDataFormat();
    // Zero means no date in both bases and stays zero. The first second of 1970 also becomes 0, so
    // that one moment comes back as no date.
    EXPECT_EQ(CPDateToFormat(0, &win), 0u);
    EXPECT_EQ(CPDateToFormat(kCPSeconds1904To1970, &win), 0u);
    EXPECT_EQ(CPDateFromFormat(0, &win), 0u);
    EXPECT_EQ(CPDateToFormat(kCPSeconds1904To1970 + 86400, &win), 86400u);
    EXPECT_EQ(CPDateFromFormat(86400, &win), kCPSeconds1904To1970 + 86400);
    EXPECT_EQ(CPDateToFormat(12345, &native), 12345u);
    EXPECT_EQ(CPDateFromFormat(12345, &native), 12345u);
    // Before 1970 the value wraps and comes back unchanged.
    const CPDate early = 1000;
    EXPECT_EQ(CPDateToDateBase(early, 2), CPDate(1000u - kCPSeconds1904To1970));
    EXPECT_EQ(CPDateFromDateBase(CPDateToDateBase(early, 2), 2), early);
    EXPECT_EQ(CPConvertDateBase(5, 2, 1), 5u + kCPSeconds1904To1970);
    EXPECT_EQ(CPConvertDateBase(5, 1, 1), 5u);
    EXPECT_EQ(CPConvertDateBetweenFormats(0, &native, &win), 0u);
}

TEST(CPDataFormat, StringsToAndFromFormats)
{
    const CPDataFormat win = CPWindowsDataFormat();
    PStr s("A\rB");
    // The text grows from three bytes to four, so the length byte has to change with it.
    CPConvertStringToFormat(s.b, &win);
    EXPECT_EQ(s.str(), "A\r\nB");
    CPConvertStringFromFormat(s.b, &win);
    EXPECT_EQ(s.str(), "A\rB");

    PStr dots("Fin...");
    // Three full stops become the single Mac Roman ellipsis 0xC9, and six characters become four.
    CPConvertStringFromCharset(dots.b, kCPCharsetWindows);
    EXPECT_EQ(dots.str(), "Fin\xC9");

    // From these two sets the bytes pass through as they are, even where they would form a valid
    // UTF-8 character.
    for (uint8_t set : {kCPCharsetUTF8, kCPCharsetUTF16LE}) {
        PStr t("\xC3\xA9t\xE9");
        CPConvertStringFromCharset(t.b, set);
        EXPECT_EQ(t.str(), "\xC3\xA9t\xE9");
    }

    // The rows from 3 and 4 expect their input unchanged; those from 1 and 2 convert, line ends
    // included. The UTF-16 result with zeros inside is given its length, 6, since a plain literal
    // would end at the first zero.
    const struct {
        uint8_t from, to;
        std::string in, out;
    } matrix[] = {
        {1, 1, "\x8E", "\x8E"},
        {1, 2, "\x8E\r", "\xE9\r\n"},
        {1, 3, "\x8E", "\xC3\xA9"},
        {1, 4, "\x8E\r", std::string("\xE9\0\r\0\n\0", 6)},
        {2, 1, "\xE9\r\n", "\x8E\r"},
        {2, 3, "\x80", "\xE2\x82\xAC"},
        {2, 4, "\x80", "\xAC\x20"},
        {3, 1, "\xC3\xA9", "\xC3\xA9"},
        {4, 2, "ab", "ab"},
    };
    for (const auto& m : matrix) {
        PStr t(m.in);
        CPConvertPStringCharset(t.b, m.from, m.to);
        // Without int() a uint8_t would print as a character.
        EXPECT_EQ(t.str(), m.out) << int(m.from) << "->" << int(m.to);
    }
    const CPDataFormat resource = CPMacResourceDataFormat();
    PStr same("\x8E\r");
    CPConvertPStringBetweenFormats(same.b, &resource, &win);
    EXPECT_EQ(same.str(), "\xE9\r\n");
}

TEST(CPDataFormat, SingleCharacters)
{
    const CPDataFormat win = CPWindowsDataFormat(), native = CPNativeDataFormat();
    EXPECT_EQ(CPConvertCharCharset(0x8E, 1, 2), 0xE9);
    EXPECT_EQ(CPConvertCharCharset(0xE9, 2, 1), 0x8E);
    // The UTF-8 form of this letter takes two bytes, which one character cannot hold, so it comes
    // back unchanged.
    EXPECT_EQ(CPConvertCharCharset(0x8E, 1, 3), 0x8E);
    EXPECT_EQ(CPConvertCharToFormat(0x8E, &win), 0xE9);
    EXPECT_EQ(CPConvertCharFromFormat(0xA0, &win), 0xCA);
    EXPECT_EQ(CPConvertCharToFormat(0x8E, &native), 0x8E);
    EXPECT_EQ(CPConvertCharBetweenFormats(0xE9, &win, &native), 0x8E);
    EXPECT_EQ(CPConvertCharToCharset('A', 2), 'A');
}

TEST(CPDataFormat, Base64Buffers)
{
    const struct {
        const char* text;
        std::string bytes;
    } decode[] = {
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"", ""},
        {"TWFu!TWFu", "Man"}, // stops at the first character outside the alphabet
    };
    for (const auto& d : decode) {
        unsigned char out[64];
        // The filler makes the check of out[n] mean something: the zero after the bytes must come
        // from the decoder.
        std::memset(out, 0x55, sizeof out);
        EXPECT_GE(CPBase64DecodedLength(d.text), d.bytes.size() + 1);
        const size_t n = CPBase64Decode(d.text, out);
        EXPECT_EQ(n, d.bytes.size()) << d.text;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), d.bytes);
        EXPECT_EQ(out[n], 0);
    }
    EXPECT_EQ(CPBase64DecodedLength("TWFu"), 4u);
    // The length is room to reserve, not the exact count: "TWE=" gives two bytes, yet 4 are asked
    // for, three for the group and one for the final zero.
    EXPECT_EQ(CPBase64DecodedLength("TWE="), 4u);
    EXPECT_EQ(CPBase64DecodedLength(""), 1u);

    char text[16];
    // The count returned includes the final zero: four characters and one more.
    EXPECT_EQ(CPBase64Encode(reinterpret_cast<const unsigned char*>("Man"), 3, text), 5u);
    EXPECT_STREQ(text, "TWFu");
    EXPECT_EQ(CPBase64Encode(reinterpret_cast<const unsigned char*>("M"), 1, text), 5u);
    EXPECT_STREQ(text, "TQ==");
    EXPECT_EQ(CPBase64Encode(nullptr, 0, text), 1u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(CPBase64EncodedLength(0), 1u);
    // Four bytes need two groups of four characters, so 8 + 1 = 9.
    EXPECT_EQ(CPBase64EncodedLength(4), 9u);

    // Every byte value once. As 256 is 85 * 3 + 1, the last group is a padded one.
    unsigned char all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = uint8_t(i);
    std::string encoded(CPBase64EncodedLength(256), '\0');
    CPBase64Encode(all, 256, encoded.data());
    std::string decoded(CPBase64DecodedLength(encoded.c_str()), '\0');
    EXPECT_EQ(CPBase64Decode(encoded.c_str(), reinterpret_cast<unsigned char*>(decoded.data())), 256u);
    EXPECT_EQ(std::memcmp(decoded.data(), all, 256), 0);
}

} // namespace CPDataFormatTest
