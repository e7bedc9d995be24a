/*
 * Checks length-prefixed Mac Roman strings: building and clipping, comparison, case, number and
 * hex conversion, wrapping and four-character codes. Most tests send a table of byte strings
 * through one function and compare the bytes that come back. At the end the comparisons are held
 * against an oracle that decodes whole strings first. The oracle takes its folding from the
 * library, so it proves that two ways agree; which characters should match is fixed by the tables
 * before it.
 */
#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace CPPStringTest {

namespace {
// Reads a C string, so the text ends at the first zero byte. The result is a temporary:
// P(s).GetPtr() is valid only until the end of the full expression, so pass it straight on and do
// not store it.
CPPString P(const std::string& s) { return CPPString(s.c_str()); }
}

TEST(CPPString, SubstringClipsAndKeepsCountAsMax)
{
    CPPString text("bordeaux");
    // Positions count from 1. Ten characters are asked for from the third, but only the six of
    // "rdeaux" are left; the ten lives on as the maximum length.
    CPPString a(text.GetPtr(), 3, 10);
    EXPECT_EQ(a.View(), "rdeaux");
    EXPECT_EQ(a.GetMaxLength(), 10);
    // A start one past the eight characters gives an empty text, not an error.
    CPPString b(text.GetPtr(), 9, 10);
    EXPECT_EQ(b.GetLength(), 0);
    EXPECT_EQ(b.GetMaxLength(), 10);
}

TEST(CPPString, ConcatenationAndAssignmentClip)
{
    const std::string a(200, 'a'), b(200, 'b');
    CPPString joined(P(a).GetPtr(), P(b).GetPtr());
    // The length is a single byte, so of 400 characters 255 stay: all 200 of the first text and 55
    // of the second.
    EXPECT_EQ(joined.GetLength(), 255);
    EXPECT_EQ(std::string(joined.View()), a + std::string(55, 'b'));

    CPPString small(CPPString().GetPtr(), 8);
    // Assignment clips to the limit the target already has and does not take one from the source.
    small = P("abcdefghijklmnopqrst").GetPtr();
    EXPECT_EQ(small.View(), "abcdefgh");
    // Lowering the limit cuts the text already held.
    small.SetMaxLength(5);
    EXPECT_EQ(small.View(), "abcde");

    CPPString four(P("abcd").GetPtr(), 4);
    CPPString copy(four);
    // A copy does not inherit the limit of 4, so it can grow to the full 255.
    EXPECT_EQ(copy.GetMaxLength(), 255);
}

TEST(CPPString, FourCharacterCodes)
{
    EXPECT_EQ(CPPString::FromOSType(CPFourCC("TEXT")).View(), "TEXT");
    // First letter in the lowest byte, as the characters lie in memory on a little-endian machine.
    const uint32_t memoryForm = 'E' | ('U' << 8) | ('R' << 16) | (' ' << 24);
    EXPECT_EQ(CPPString::FromMemoryCode(memoryForm).View(), "EUR ");
}

namespace {
std::string S(ConstStringPtr p) { return std::string(CPPStringView(p)); }
}

TEST(CPPStringCompare, LooseAndExactEquality)
{
    const struct {
        const char* a;
        const char* b;
        bool exact, loose;
    } cases[] = {
        {"\x83l\x8Fve", "eleve", false, true},     // Élève
        {"\x83vreux", "EVREUX", false, true},      // Évreux
        {"\x83vreux", "\x83vreux", true, true},
        {"\xCF", "oe", false, false},              // œ is no o with a mark
        {"\xA7", "SS", false, true},               // ß folds to ss
        {"\xD8", "Y", false, true},                // ÿ
        {"\xD9", "\xD8", false, true},             // Ÿ and ÿ
        {"\xAF", "o", false, false},               // Ø has no decomposition
        {"abc", "abcd", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CPEqualPStrings(P(c.a).GetPtr(), P(c.b).GetPtr(), true), c.exact) << c.a << " " << c.b;
        // Loosely equal texts can differ in length, as the one byte of ß matches "SS", so unequal
        // lengths alone do not rule out a match.
        EXPECT_EQ(CPEqualPStrings(P(c.a).GetPtr(), P(c.b).GetPtr(), false), c.loose) << c.a << " " << c.b;
    }
    // Case and diacritics chosen separately.
    EXPECT_TRUE(CPEqualPStringsEx(P("\x83l\x8Fve").GetPtr(), P("\x8El\x8Fve").GetPtr(), false, true));
    // With case ignored but marks kept, É matches é but not a plain e.
    EXPECT_FALSE(CPEqualPStringsEx(P("\x83l\x8Fve").GetPtr(), P("eleve").GetPtr(), false, true));
    EXPECT_TRUE(CPEqualPStringsEx(P("\x8El\x8Fve").GetPtr(), P("eleve").GetPtr(), true, false));
    // With marks ignored but case kept, É becomes E, which is still not e.
    EXPECT_FALSE(CPEqualPStringsEx(P("\x83l\x8Fve").GetPtr(), P("eleve").GetPtr(), true, false));
}

TEST(CPPStringCompare, PrefixSuffixAndFind)
{
    const CPPString empty;
    EXPECT_TRUE(CPPStringBeginsWith(P("abc").GetPtr(), empty.GetPtr(), true));
    EXPECT_TRUE(CPPStringEndsWith(P("abc").GetPtr(), empty.GetPtr(), false));
    EXPECT_TRUE(CPPStringBeginsWith(P("\x83t\x8E").GetPtr(), P("et").GetPtr(), false));
    EXPECT_FALSE(CPPStringBeginsWith(P("\x83t\x8E").GetPtr(), P("et").GetPtr(), true));
    EXPECT_FALSE(CPPStringBeginsWith(P("ab").GetPtr(), P("abc").GetPtr(), false));
    EXPECT_TRUE(CPPStringEndsWith(P("relev\x8E").GetPtr(), P("VE").GetPtr(), false));
    EXPECT_FALSE(CPPStringEndsWith(P("b").GetPtr(), P("ab").GetPtr(), false));

    // Positions count from 1 and 0 means not found. An empty search text gives 0, although it
    // counts as a prefix and suffix of any text above.
    EXPECT_EQ(CPFindInPString(P("abc").GetPtr(), empty.GetPtr(), false), 0);
    EXPECT_EQ(CPFindInPString(P("abcabc").GetPtr(), P("CA").GetPtr(), false), 3);
    EXPECT_EQ(CPFindInPString(P("abcabc").GetPtr(), P("CA").GetPtr(), true), 0);
    EXPECT_EQ(CPFindInPString(P("abcabc").GetPtr(), P("bc").GetPtr(), true), 2);
    EXPECT_EQ(CPFindInPString(P("ab").GetPtr(), P("abc").GetPtr(), true), 0);
    const CPPString text("caf\x8E");
    EXPECT_EQ(CPFindInPString(text.GetPtr(), P("E").GetPtr(), false), 4);
    // A loose search must not fold the caller's text in place.
    EXPECT_EQ(text.View(), "caf\x8E");
}

TEST(CPPStringCompare, OrderByCodePoint)
{
    // Case is not folded here: "Z" is code 90 and "a" is 97, so capitals come before small
    // letters. This is no alphabetical order for display.
    EXPECT_EQ(CPComparePStrings(P("Zoe").GetPtr(), P("abel").GetPtr()), -1);
    EXPECT_EQ(CPComparePStrings(P("\x8E").GetPtr(), P("z").GetPtr()), 1);
    EXPECT_EQ(CPComparePStrings(P("Z").GetPtr(), P("\x83").GetPtr()), -1);
    EXPECT_EQ(CPComparePStrings(P("abc").GetPtr(), P("abcd").GetPtr()), -1);
    EXPECT_EQ(CPComparePStrings(P("abc").GetPtr(), P("abc").GetPtr()), 0);
    // By code point, not by byte: "–" (0xD0, U+2013) sorts after "œ" (0xCF, U+0153)
    // and "Ω" (0xBD, U+03A9) after "ÿ" (0xD8, U+00FF).
    EXPECT_EQ(CPComparePStrings(P("\xBD").GetPtr(), P("\xD8").GetPtr()), 1);
    EXPECT_EQ(CPComparePStrings(P("\xA5").GetPtr(), P("\xD0").GetPtr()), 1); // • U+2022 after – U+2013
}

TEST(CPPStringCase, UpperAndCapitalize)
{
    const struct {
        std::string in, upper, capital;
    } cases[] = {
        {"stra\xA7" "e", "STRASSE", "Stra\xA7" "e"},       // ß
        {"\xD8tre", "\xD9TRE", "\xD9tre"},                 // ÿ -> Ÿ
        {"\x8El\x8Fve \xCF" "uvre", "\x83L\xE9VE \xCE" "UVRE", "\x83l\x8Fve \xCE" "uvre"},
        {"mcDONALD", "MCDONALD", "Mcdonald"},
        {"5 \xB5m \xB9", "5 \xB5M \xB9", "5 \xB5m \xB9"},    // µ, π keep: Mac Roman has no capital
        {"\xDE" "n", "FIN", "Fin"},                         // ﬁ
        {"a\rb\tc", "A\rB\tC", "A\rB\tC"},
    };
    for (const auto& c : cases) {
        Str255 t;
        CPSetPString(t, c.in);
        // The text is changed in place and may grow: the single byte ﬁ becomes "FI" here and "Fi"
        // when capitalized.
        EXPECT_EQ(S(CPUpperCasePString(t)), c.upper) << c.in;
        // Set again, because the call above has already overwritten t.
        CPSetPString(t, c.in);
        EXPECT_EQ(S(CPCapitalizePString(t)), c.capital) << c.in;
    }
    Str255 t;
    CPSetPString(t, std::string(200, char(0xA7)));
    // Each ß becomes two letters, so 200 of them would need 400 characters; the result must stop
    // at 255.
    EXPECT_EQ(S(CPUpperCasePString(t)), std::string(255, 'S'));
    // A full text keeps every character.
    CPSetPString(t, std::string(255, 'a'));
    EXPECT_EQ(S(CPUpperCasePString(t)), std::string(255, 'A'));
    // An empty view may carry a null pointer.
    CPSetPString(t, std::string_view());
    EXPECT_EQ(t[0], 0);
}

TEST(CPPStringNumbers, IntegersAndHex)
{
    Str255 out;
    // Written as a subtraction because 2147483648 by itself does not fit a 32-bit int.
    EXPECT_EQ(S(CPNumToPString(-2147483647 - 1, out)), "-2147483648");
    EXPECT_EQ(S(CPNumToPString(42, out)), "42");
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "-
    // 7" is 0. Numbers out of range end at the nearest limit and do not wrap around.
    const struct {
        const char* text;
        int32_t value;
    } ints[] = {{"  42abc", 42}, {"abc", 0}, {"-7", -7}, {"+8", 8}, {"- 7", 0},
                {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {"-2147483648", INT32_MIN},
                {"2147483647", INT32_MAX}, {"", 0}};
    for (const auto& c : ints)
        EXPECT_EQ(CPPStringToInt(P(c.text).GetPtr()), c.value) << c.text;
    EXPECT_EQ(CPPStringToLong(P("5000000000").GetPtr()), 5000000000LL);
    int32_t v = 0;
    // The number comes back twice, as the result and through the parameter.
    EXPECT_EQ(CPIntFromPString(P("12").GetPtr(), v), 12);
    EXPECT_EQ(v, 12);

    // The last argument is the least number of digits: 5 with 4 gives "0005", while 255 with 0
    // still shows both of its digits.
    EXPECT_EQ(S(CPLongToHex(10, out, 2)), "0A");
    EXPECT_EQ(S(CPLongToHex(16, out, 2)), "10");
    EXPECT_EQ(S(CPLongToHex(255, out, 0)), "FF");
    // A negative number gives zeros, not its two's complement digits.
    EXPECT_EQ(S(CPLongToHex(-1, out, 2)), "00");
    EXPECT_EQ(S(CPLongToHex(5, out, 4)), "0005");
    EXPECT_EQ(CPHexToLong(P("1F").GetPtr()), 31);
    // Small hex letters are not read: "1f" gives 1, where "1F" gives 31.
    EXPECT_EQ(CPHexToLong(P("1f").GetPtr()), 1);
    EXPECT_EQ(CPHexToLong(CPPString().GetPtr()), 0);
}

TEST(CPPStringText, WrapAndTrailingZeros)
{
    const struct {
        const char* in;
        int width;
        const char* out;
    } wraps[] = {
        {"aa bb cc dd", 6, "aa bb\rcc dd"},
        {"aa bb cc dd", 5, "aa\rbb\rcc\rdd"},
        {"abcdefgh", 3, "abcdefgh"},
        {"ab cdefghij", 4, "ab\rcdefghij"},
        {"ab", 0, "ab"},
    };
    // A line stays shorter than the width: "aa bb" has 5 characters, so it holds at 6 and is
    // broken at 5. The return replaces a space, so the length does not change. A word longer than
    // the width stays whole, and a width of 0 changes nothing.
    for (const auto& w : wraps) {
        Str255 t;
        CPSetPString(t, w.in);
        EXPECT_EQ(S(CPWrapPString(t, int16_t(w.width))), w.out) << w.in << " " << w.width;
    }
    const struct {
        const char* in;
        const char* out;
    } zeros[] = {{"3.10", "3.1"}, {"0,00", "0"}, {"12,500", "12,5"}, {"12,000", "12"}, {"100", "1"}, {"", ""}, {"1,05", "1,05"}};
    // After the zeros a separator left at the end goes too, and stripping stops there: "0,00"
    // becomes "0". Without a separator the zeros still go, "100" becoming "1", so the function
    // suits only texts with decimals.
    for (const auto& z : zeros) {
        Str255 t;
        CPSetPString(t, z.in);
        EXPECT_EQ(S(CPStripTrailingZeros(t)), z.out) << z.in;
    }
}

TEST(CPPStringCodes, OSTypeUUIDAndRecords)
{
    const uint32_t eu = CPPStringToOSType(P("EU").GetPtr());
    // Compared as bytes, since the code keeps its letters in memory order; short texts are filled
    // with blanks and longer ones cut after four characters.
    EXPECT_EQ(std::memcmp(&eu, "EU  ", 4), 0);
    const uint32_t blank = CPPStringToOSType(CPPString().GetPtr());
    EXPECT_EQ(std::memcmp(&blank, "    ", 4), 0);
    EXPECT_EQ(CPPString::FromMemoryCode(CPPStringToOSType(P("EURO+").GetPtr())).View(), "EURO");

    Str255 a, b;
    CPNewUUIDString(a);
    CPNewUUIDString(b);
    // Not the usual 36-character form with hex letters: only decimal digits and four hyphens, with
    // a length that may vary.
    EXPECT_LE(a[0], 35);
    EXPECT_GE(a[0], 4); // the four hyphens at least
    const std::string uuid = S(a);
    EXPECT_EQ(std::count(uuid.begin(), uuid.end(), '-'), 4);
    for (char c : uuid)
        EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9')) << uuid;
    EXPECT_NE(S(a), S(b));

    CPNamePair pair(P(std::string(40, 'n')).GetPtr(), P("desc").GetPtr(), 1);
    // The name field keeps 32 characters, so the last 8 of the 40 are dropped.
    EXPECT_EQ(S(pair.name), std::string(32, 'n'));
    EXPECT_EQ(S(pair.description), "desc");
    EXPECT_EQ(pair.flag, 1);
    pair.Clear();
    EXPECT_EQ(pair.name[0] + pair.description[0] + pair.flag, 0);
    EXPECT_EQ(CPTableCell(), CPTableCell(0, 0));
    EXPECT_EQ(CPTableCell(3, 4).second, 4);
}

namespace {
// The comparisons as first written, over whole decoded strings: the oracle
// for the code-point-at-a-time forms.
std::u32string Decoded(const std::string& bytes)
{
    std::u32string out;
    for (char c : bytes)
        out += CPMacRomanToUnicode(uint8_t(c));
    return out;
}

bool OracleEqual(const std::string& a, const std::string& b, bool caseSensitive, bool diacriticSensitive)
{
    // Equality is that of the folded keys, so texts of different length can match once ß has
    // become two letters.
    return CPComparisonKey(Decoded(a), caseSensitive, diacriticSensitive) ==
           CPComparisonKey(Decoded(b), caseSensitive, diacriticSensitive);
}

int OracleCompare(const std::string& a, const std::string& b)
{
    const int c = Decoded(a).compare(Decoded(b));
    // compare promises only a sign, so it is brought to the -1, 0 and 1 that the tested function
    // returns.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

struct Raw {
    // Keeps every byte, zero included, which P cannot do. The text must not exceed 255 bytes, as
    // the length is one byte and the copy is not clipped.
    explicit Raw(const std::string& bytes)
    {
        text[0] = uint8_t(bytes.size());
        std::memcpy(text + 1, bytes.data(), bytes.size());
    }
    Str255 text;
};

void ExpectAsOracle(const std::string& a, const std::string& b)
{
    const Raw ra(a), rb(b);
    // A failure ends this helper only; the loops that call it go on to the next pair.
    ASSERT_EQ(CPComparePStrings(ra.text, rb.text), OracleCompare(a, b)) << a << " / " << b;
    for (const bool caseSensitive : {false, true})
        for (const bool diacriticSensitive : {false, true})
            ASSERT_EQ(CPEqualPStringsEx(ra.text, rb.text, caseSensitive, diacriticSensitive),
                      OracleEqual(a, b, caseSensitive, diacriticSensitive))
                << a << " / " << b << " " << caseSensitive << diacriticSensitive;
}
}

TEST(CPPStringCompare, SameResultsAsWholeStringKeys)
{
    // All 65536 pairs of single bytes, the zero byte included, each compared by order and under
    // the four settings of case and marks.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            ExpectAsOracle(std::string(1, char(a)), std::string(1, char(b)));
    // Folds to two code points ("\xA7" ß, "\xDE" fi, "\xDF" fl) against
    // their spelled-out forms, prefixes and the empty text.
    const std::vector<std::string> texts = {
        "",         "s",           "ss",     "SS",      "\xA7",        "stra\xA7" "e", "STRASSE",
        "strasse",  "\xDEn",       "FIN",    "fin",     "\xDF" "eur",   "fleur",        "\x83vreux",
        "evreux",   "\x8El\x8Fve", "ELEVE",  "\xCF",    "oe",          "abc\xA7",      "abcs"};
    // Every pair comes up in both orders, so a lopsided comparison shows. "abc\xA7" against "abcs"
    // is the hard one: the second text ends halfway through the two letters that ß folds to.
    for (const std::string& a : texts)
        for (const std::string& b : texts)
            ExpectAsOracle(a, b);
}

} // namespace CPPStringTest
