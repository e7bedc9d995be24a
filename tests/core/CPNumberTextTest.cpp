/*
 * Checks the way from a double to a locale text and back, then rounding, cents, wide amounts,
 * country lookups, handles, file extensions and the clipboard. The fixture puts separators into
 * the global platform services and its helpers format and parse through them, so a test sets its
 * locale before its first conversion. For randomly drawn decimals the expected text is built with
 * integer arithmetic alone, which keeps it independent of the floating-point conversion being
 * checked.
 */
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"

#include "CPLocaleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {
std::string S(ConstStringPtr p) { return std::string(CPPStringView(p)); }

using Locale = CPTestLocale;

// Each test states its locale; the default services come back afterwards.
class NumberText : public ::testing::Test {
protected:
    void Use(const char* decimal, const char* grouping)
    {
        // Ownership passes to the global services. A later call replaces them, so one test can
        // switch locale midway.
        CPSetPlatformServices(std::make_unique<Locale>(decimal, grouping));
    }
    void TearDown() override { CPSetPlatformServices(nullptr); }

    // Decimals of -1 let the conversion choose how many to show; 0 or more fixes the count.
    static std::string Format(double v, int decimals, bool grouping = true)
    {
        Str255 out;
        return S(CPNumberToPString(out, int16_t(decimals), grouping, v));
    }
    static std::optional<double> Parse(const std::string& text)
    {
        Str255 t;
        CPSetPString(t, text);
        // An odd starting value: if the parser reported success without storing a number, -999
        // would show up in the comparison.
        double v = -999;
        if (!CPPStringToNumber(t, v))
            return std::nullopt;
        return v;
    }
};
}

TEST_F(NumberText, FrenchSeparatorsBecomePlainSpaces)
{
    // Narrow no-break, no-break and plain space must all give the same one-byte separator, so
    // callers need not know which one the system uses.
    for (const char* grouping : {"\u202F", "\u00A0", " "}) {
        Use(",", grouping);
        EXPECT_EQ(CPGetLocaleDecimalSeparator(), ',');
        EXPECT_EQ(CPGetLocaleGroupingSeparator(), ' ');
        EXPECT_EQ(Format(1234.56, 2), "1 234,56");
        EXPECT_EQ(Format(-1234567.891, 2), "-1 234 567,89");
        EXPECT_EQ(Format(-123.4, 1), "-123,4");
        EXPECT_EQ(Format(1234.56, 2, false), "1234,56");
        EXPECT_EQ(Format(999, 0), "999");
        EXPECT_EQ(Format(1000, 0), "1 000");
    }
    // The default services speak French too.
    CPSetPlatformServices(nullptr);
    EXPECT_EQ(Format(1234.56, 2), "1 234,56");
}

TEST_F(NumberText, ParsingFrenchTexts)
{
    Use(",", "\u202F");
    // Typed, then as a file writes it: there the whole text must read, its last character too.
    const struct {
        std::string text;
        std::optional<double> value, written;
    } cases[] = {
        {"1 234,56", 1234.56, 1234.56},
        {"1\xCA" "234,56", 1234.56, 1234.56}, // no-break space as written by another program
        {"-1 234,56", -1234.56, -1234.56},
        {"+12", 12.0, 12.0},
        {",5", 0.5, 0.5},
        {"12.", 12.0, 12.0},
        {"12a", 12.0, std::nullopt},
        {"12,3x", 12.3, std::nullopt},
        {"1.5", 1.5, 1.5},
        {"", 0.0, 0.0},
        {"1a2", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
    };
    // Typed text forgives one stray character at the end, "12a" giving 12, but not one between
    // digits: "1a2" is refused both ways. An empty text is no failure and reads as 0.
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.text), c.value) << c.text;
        Str255 t;
        CPSetPString(t, c.text);
        double v = -999;
        const bool read = CPPStringToWrittenNumber(t, v);
        EXPECT_EQ(read ? std::optional<double>(v) : std::nullopt, c.written) << c.text;
        EXPECT_TRUE(read || v == -999) << c.text;
    }
    // A failed parse leaves the value alone.
    Str255 t;
    CPSetPString(t, "1a2");
    double v = 7;
    EXPECT_FALSE(CPPStringToNumber(t, v));
    EXPECT_EQ(v, 7);
    // Both ways.
    for (double x : {0.0, 1234.56, -1234567.89, 0.05, 1e9 + 0.25})
        EXPECT_EQ(Parse(Format(x, 2)), CPRoundToDecimals(2, x)) << x;
}

TEST_F(NumberText, GroupingPointLocale)
{
    // Here the point groups digits, so "1.234,5" is 1234.5, although with French separators "1.5"
    // reads as one and a half.
    Use(",", ".");
    EXPECT_EQ(Format(1234567.5, 1), "1.234.567,5");
    EXPECT_EQ(Parse("1.234,5"), 1234.5);
    Use(".", ",");
    EXPECT_EQ(Format(-1234.5, 2), "-1,234.50");
    EXPECT_EQ(Parse("1,234.5"), 1234.5);
}

TEST_F(NumberText, ChosenDecimals)
{
    Use(",", "\u202F");
    EXPECT_EQ(Format(2.5, -1), "2,5");
    EXPECT_EQ(Format(3, -1), "3");
    EXPECT_EQ(Format(0.125, -1), "0,125");
    // No short text reads back as a third, so the choice ends at its limit of 5 decimals.
    EXPECT_EQ(Format(1.0 / 3.0, -1), "0,33333");
    EXPECT_EQ(Format(0.00000001, 2), "0,00");
    EXPECT_EQ(Format(-0.001, 2), "0,00"); // no "-0,00"
    EXPECT_EQ(Format(2.675, 2), "2,68");
    // Every digit of the double counts: the fewest decimals that read back as the very value.
    EXPECT_EQ(Format(12345678901.12345, -1, false), "12345678901,12345");
    EXPECT_EQ(Format(-98765432109.87654, -1, false), "-98765432109,87654");
    EXPECT_EQ(Format(1234567890123.5, -1), "1 234 567 890 123,5");
    // The sum is not the double nearest to 0.3, so one decimal does not do. The limit of 5 is
    // reached and its zeros are kept, unlike the bare "3" above.
    EXPECT_EQ(Format(0.1 + 0.2, -1), "0,30000") << "0,3 reads back as another double";
    EXPECT_EQ(Format(45035996273704.95, 2, false), "45035996273704,95");
}

namespace {
// The text of m / 10^d with a comma, trailing zeros dropped; with 6 decimals
// no shorter text reads back, so 5 decimals rounded half away from zero.
std::string ChosenText(long long m, int d)
{
    // Must come before the six-decimal case, so that a value such as 2500000 with 6 decimals
    // counts as 2,5. Zero runs down to no decimals and gives a bare "0".
    while (d > 0 && m % 10 == 0) {
        m /= 10;
        --d;
    }
    // The sign is kept apart because the rounding and padding below work on the magnitude; this
    // makes halves go away from zero on both sides.
    std::string sign = m < 0 ? "-" : "";
    unsigned long long u = std::llabs(m);
    int shown = d;
    // Six decimals are left, so the last is rounded off: 2999999 becomes (2999999 + 5) / 10 =
    // 300000 and is shown as "3,00000". Those zeros stay, as the value is not exactly 3.
    if (d == 6) {
        u = (u + 5) / 10;
        shown = 5;
    }
    std::string digits = std::to_string(u);
    // Pads until a digit stands before the comma: 4 with 3 decimals becomes "0004" and then
    // "0,004".
    if (int(digits.size()) < shown + 1)
        digits.insert(0, size_t(shown + 1 - int(digits.size())), '0');
    if (shown > 0)
        digits.insert(digits.size() - size_t(shown), 1, ',');
    // A negative value rounded to nothing loses its sign: -1 with 6 decimals gives "0,00000".
    if (digits.find_first_not_of("0,") == std::string::npos)
        sign.clear();
    return sign + digits;
}

// Another text of the value, to 17 significant digits: the same double or not.
bool SameDouble(double a, double b)
{
    // Seventeen significant digits tell any two different doubles apart, so equal texts mean the
    // same value; unlike ==, this also separates -0 from 0. The longest such text has 24
    // characters, which fits the buffers.
    char x[40], y[40];
    std::snprintf(x, sizeof x, "%.17g", a);
    std::snprintf(y, sizeof y, "%.17g", b);
    return std::string(x) == y;
}
}

// Values of 0 to 6 decimals with at most 15 significant digits up to 10^12,
// seeded, and the near-whole ones a nearness test printed whole.
TEST_F(NumberText, ChosenDecimalsReadBackAndNoShorterTextDoes)
{
    Use(",", "\u202F");
    struct Case {
        long long m;
        int d;
    };
    std::vector<Case> cases = {{829, 1},         {9, 1},       {299, 2},   {4, 3},      {1, 5},       {-829, 1},
                               {1000000000000, 0}, {99999999999, 5}, {99999, 5}, {2999999, 6}, {1000005, 6}, {25, 1},
                               {3, 0},           {-1, 6},      {1, 6},     {123456789012345, 5}};
    std::mt19937_64 random(136);
    for (int i = 0; i < 3000; ++i) {
        const int d = int(random() % 7);
        // Without decimals m gets 1 to 13 digits, with one up to 14, and from two on up to 15, the
        // most decimal digits a double is sure to keep.
        const int digits = 1 + int(random() % uint64_t(std::min(15, 13 + d)));
        long long m = (long long)(random() % uint64_t(std::pow(10.0, digits)));
        cases.push_back({random() % 2 ? -m : m, d});
    }
    int wrong = 0;
    for (const Case& c : cases) {
        // m has at most 15 digits and so lies below 2^53: it converts exactly and adds no rounding
        // error of its own.
        const double v = double(c.m) / std::pow(10.0, c.d);
        const std::string text = Format(v, -1, false);
        const std::string expected = ChosenText(c.m, c.d);
        const auto back = Parse(text);
        ASSERT_TRUE(back.has_value()) << text;
        const size_t comma = text.find(',');
        const int shown = comma == std::string::npos ? 0 : int(text.size() - comma - 1);
        bool shorterReadsBack = false;
        // Tries every smaller count of decimals. If one of them already reads back as v, the
        // chosen text was longer than needed.
        for (int k = 0; k < shown; ++k)
            shorterReadsBack = shorterReadsBack || SameDouble(*Parse(Format(v, k, false)), v);
        const bool readsBack = SameDouble(*back, v);
        // Six decimals may have been cut to five, which no longer reads back, so the round trip is
        // required only for fewer.
        if (text != expected || shorterReadsBack || (c.d < 6 && !readsBack)) {
            ADD_FAILURE() << c.m << "e-" << c.d << ": " << text << ", expected " << expected;
            // Gives up at the eleventh bad case, so that one fault does not flood the log.
            if (++wrong > 10)
                break;
        }
    }
    EXPECT_EQ(Format(1234.5, -1), "1 234,5");
}

TEST(CPRoundToDecimals, HalfAwayFromZeroOnTheDecimalValue)
{
    // The digit after the dropped 4 decides: at 2 decimals 2.4949999 drops "49999" and becomes
    // 2.5, while 2.4948999 drops "48999" and stays 2.49.
    const struct {
        int decimals;
        double value, expected;
    } cases[] = {
        {2, 2.675, 2.68},   {2, -2.675, -2.68}, {0, 0.05, 0},      {0, 0.5, 1},
        {0, -0.5, -1},      {0, 2.5, 3},        {1, 0.25, 0.3},    {1, 1.05, 1.1},
        {2, 1.005, 1.01},   {3, 1.0005, 1.001}, {4, 0.0001, 0.0001}, {5, 1.000005, 1.00001},
        {6, 0.1234565, 0.123457}, {8, 2.000000005, 2.00000001}, {2, 1e12 + 0.125, 1e12 + 0.13},
        {2, 123456.785, 123456.79}, {2, 0.004, 0}, {2, -0.004, 0}, {3, 12.3, 12.3},
        // A 4 followed by two 9s is a half.
        {2, 0.0049999995, 0.01}, {0, 2.4999999, 3}, {2, 2.4949999, 2.5}, {2, 2.4948999, 2.49},
        // Every digit of the double; more than 36 digits, integer and decimal, is no amount.
        {2, 12345678901234.56, 12345678901234.56}, {2, -12345678901234.56, -12345678901234.56},
        {0, 123456789012345678.0, 123456789012345678.0}, {3, 1e34, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPRoundToDecimals(int16_t(c.decimals), c.value), c.expected) << c.decimals << " " << c.value;
    EXPECT_FALSE(std::signbit(CPRoundToDecimals(2, -0.001)));
    // Below a ten-thousandth an amount is no amount, at every number of decimals.
    for (const int decimals : {3, 4, 5, 6})
        for (const double tiny : {0.00006, -0.00006, 0.00005, 0.0000999})
            EXPECT_EQ(CPRoundToDecimals(int16_t(decimals), tiny), 0.0) << decimals << " " << tiny;
}

TEST(CPRoundToDecimals, CentsAndWideAmounts)
{
    // Cents follow the same decimal rounding as amounts: 2.675 becomes 2.68 and so 268.
    EXPECT_EQ(CPAmountToCents(2.675), 268);
    EXPECT_EQ(CPAmountToCents(-19.99), -1999);
    EXPECT_EQ(CPCentsToAmount(1999), 19.99);
    // Parts of a cent are rounded off on the way back, giving -2.68 and not -2.684.
    EXPECT_EQ(CPCentsToAmount(-268.4), -2.68);

    const CPWideAmount small = CPDoubleToWide(123456);
    EXPECT_EQ(small.high, 0);
    EXPECT_EQ(small.low, 123456u);
    const CPWideAmount big = CPDoubleToWide(5000000000.0);
    EXPECT_EQ(big.high, 1);
    // The high part counts units of 4294967295, not of 2^32: 5000000000 is one unit plus
    // 705032705. Code that joins the halves by a 32-bit shift would get another number.
    EXPECT_EQ(big.low, 5000000000u - 4294967295u);
    for (double x : {0.0, 5000000000.0, -5000000000.0, -1.0, 4294967295.0, 4294967294.0, 1e15, -1e15})
        EXPECT_EQ(CPWideToDouble(CPDoubleToWide(x)), x) << x;
    // The sign shows in the high part even when the magnitude is less than one unit.
    EXPECT_LT(CPDoubleToWide(-1).high, 0);
}

TEST(CPPlatformUtils, CountriesAndBytes)
{
    Str255 out;
    EXPECT_TRUE(CPGetCountryName(2, out));
    EXPECT_EQ(S(out), "Suisse");
    OSType code = 0;
    EXPECT_TRUE(CPGetCountryCurrencyCode(4, code));
    // The code has its first letter in the lowest byte, hence the memory form and not FromOSType.
    // Three letters are filled up with a blank.
    EXPECT_EQ(CPPString::FromMemoryCode(code).View(), "CAD ");
    EXPECT_TRUE(CPGetCountryCurrencySymbol(3, out));
    EXPECT_EQ(S(out), "\xDB");
    EXPECT_FALSE(CPGetCountryCurrencyName(6, out));
    EXPECT_FALSE(CPGetCountryName(0, out));
    uint8_t country = 9;
    EXPECT_FALSE(CPGetSystemCountryCode(country));
    // A failed lookup must leave the caller's country as it was.
    EXPECT_EQ(country, 9);
    // The parts are not coded alike: 10 appears as 0x10, its decimal digits read as hex, but 14
    // appears as 0x0E.
    EXPECT_EQ(CPMakeSystemVersion(10, 14, 6), 0x100E06u);

    EXPECT_TRUE(CPBufferContainsChar('c', "abc", 3));
    // The length bounds the search, so the third byte is not seen when 2 is given.
    EXPECT_FALSE(CPBufferContainsChar('c', "abc", 2));

    CPStackHandle h("a-b-c", 5);
    // The text grows from 5 to 7 bytes. Inserted hyphens must not be searched again, or each would
    // be replaced without end.
    CPReplaceInHandle(h.GetHandle(), "-", "--");
    EXPECT_EQ(std::string(*h.GetHandle(), CPGetHandleSize(h.GetHandle())), "a--b--c");
    // An empty search text matches nothing; an x put in here would show in the check below.
    CPReplaceInHandle(h.GetHandle(), "", "x");
    CPReplaceInHandle(h.GetHandle(), "--", "");
    EXPECT_EQ(std::string(*h.GetHandle(), CPGetHandleSize(h.GetHandle())), "abc");

    Str255 name, ext;
    CPSetPString(name, "Relev\x8E.CSV");
    CPSetPString(ext, "csv");
    // The extension is given without its dot and compared without regard to case. The dot must
    // still be in the name: "csv" and "filecsv" below have the letters but no extension.
    EXPECT_TRUE(CPNameHasExtension(name, ext));
    CPSetPString(name, "csv");
    EXPECT_FALSE(CPNameHasExtension(name, ext));
    CPSetPString(name, "filecsv");
    EXPECT_FALSE(CPNameHasExtension(name, ext));
}

TEST(CPPlatformUtils, ClipboardKeepsMacRomanText)
{
    const std::string text = "caf\x8E \xDB";
    CPSetClipboard(CPFourCC("TEXT"), text.data(), text.size());
    EXPECT_TRUE(CPHasClipboardData(CPFourCC("TEXT")));
    EXPECT_FALSE(CPHasClipboardData(CPFourCC("PICT")));
    // The services hold Unicode text, so the Mac Roman bytes are converted on the way in and must
    // come back unchanged on the way out.
    EXPECT_EQ(*CPGetPlatformServices().GetClipboardText(), "caf\u00E9 \u20AC");
    Handle h = nullptr;
    // ASSERT, as h would still be null in the lines below if the read failed.
    ASSERT_TRUE(CPGetClipboard(CPFourCC("TEXT"), h));
    CPStackHandle holder(h);
    EXPECT_EQ(std::string(*h, CPGetHandleSize(h)), text);

    // New data of another type replaces the clipboard as a whole, the earlier text included.
    CPSetClipboard(CPFourCC("DATA"), "\x01\x02", 2);
    EXPECT_FALSE(CPHasClipboardData(CPFourCC("TEXT")));
    Handle d = nullptr;
    ASSERT_TRUE(CPGetClipboard(CPFourCC("DATA"), d));
    CPStackHandle dataHolder(d);
    EXPECT_EQ(CPGetHandleSize(d), 2u);
    // No fixture stands behind this test, so it puts the default services back itself.
    CPSetPlatformServices(nullptr);
}
