// Currencies of the group: lookups, rates and the rounded conversions.
#include "tests/group/QLMTestUserFile.h"

namespace QLMUserDevisesTest {

namespace {

constexpr DeviseCode kEUR = DeviseCode::FromText("EUR");
constexpr DeviseCode kUSD = DeviseCode::FromText("USD");
constexpr DeviseCode kFRF = DeviseCode::FromText("FRF");
// No test adds this code to a group, so it stands for a currency that the group lacks.
constexpr DeviseCode kXXX = DeviseCode::FromText("XXX");

// Each test starts with a fresh group of the kind under test, whose main currency is the euro,
// kept to 2 decimals. The tests add the other currencies. A rate is the main currency's worth of
// one unit: HLF at 0.5 turns 2.25 into 1.125 before rounding.
class QLMUserDevises : public ::testing::TestWithParam<QLMTestGroupKind> {
protected:
    QLMUserDevises() : fGroup(MakeTestGroup(GetParam(), QLMUserServices{}, fTemp.Path())), group(*fGroup)
    {
        // The main currency is record 1; Lookups relies on that id to read it back and name it.
        AddDevise(group, "EUR", 1.0, 1.0, 1, "\xE2\x82\xAC");
        group.SetDecimals(2);
    }
    // Members are built in the order declared here: the folder has to exist before the group that
    // gets its path, and the group before the reference bound to it. Destruction runs the other
    // way, so the group closes while its folder is still there.
    CPTemporaryFolder fTemp;
    std::unique_ptr<QLMUserPreferences> fGroup;
    QLMUserPreferences& group;
};

} // namespace

TEST_P(QLMUserDevises, RoundingIsJudgedOnTheFirstDroppedDigitOfTheValue)
{
    const ResID usd = AddDevise(group, "USD", 0.9, 1.0);
    // 10.005 is 10.00499... as a double: 9.0044999... rounds down.
    EXPECT_EQ(group.ConvertToMainDevise(kUSD, 10.005), 9.00);
    Devise d;
    group.GetDevisesSet()->ReadResource(usd, &d, sizeof(d));
    // The rate is the stored rate divided by the base, as with ONE below, where 2.0 over 2.0 gives
    // 1. A base of 0 must not be divided by: the rate stays 0.9, just as with a base of 1.
    d.Set(Devise::base, 0.0);
    group.GetDevisesSet()->WriteResource(usd, &d, sizeof(d));
    EXPECT_EQ(group.GetDeviseRate(kUSD), 0.9);
    EXPECT_EQ(group.ConvertToMainDevise(kUSD, 10.005), 9.00);
}

TEST_P(QLMUserDevises, ConversionTable)
{
    AddDevise(group, "HLF", 0.5, 1.0);
    AddDevise(group, "ONE", 2.0, 2.0);
    AddDevise(group, "NUL", 0.0, 0.0);
    const struct {
        const char* code;
        double amount;
        double toMain;
    } cases[] = {
        {"HLF", 2.25, 1.13},     // 1.125: first dropped digit 5
        {"HLF", -2.25, -1.13},   // half away from zero
        {"HLF", 2.23, 1.11},     // 1.115 is 1.11499... as a double
        {"ONE", 1.005, 1.005},   // rate 1: unchanged, not rounded
        {"NUL", 1.005, 1.005},   // rate 0: unchanged
        {"HLF", 0.00005, 0.0},   // below the tolerance
        {"ONE", -0.00005, 0.0},
        {"HLF", 0.004, 0.0},     // 0.002
    };
    for (const auto& c : cases) {
        // The cases share one EXPECT line, so the trace tells which currency and amount failed.
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.amount));
        EXPECT_EQ(group.ConvertToMainDevise(DeviseCode::FromText(c.code), c.amount), c.toMain);
    }
    // The way back divides by the rate: 0.565 / 0.5 = 1.13.
    EXPECT_EQ(group.ConvertFromMainDevise(DeviseCode::FromText("HLF"), 0.565), 1.13);
}

TEST_P(QLMUserDevises, OtherDecimalCounts)
{
    AddDevise(group, "HLF", 0.5, 1.0);
    const DeviseCode hlf = DeviseCode::FromText("HLF");
    group.SetDecimals(0);
    // With no decimals 3.0 gives 1.5, whose first dropped digit is 5. It goes to 2, and its
    // negative goes to -2, away from zero, not to the nearest even number or upwards.
    EXPECT_EQ(group.ConvertToMainDevise(hlf, 3.0), 2.0);
    EXPECT_EQ(group.ConvertToMainDevise(hlf, -3.0), -2.0);
    group.SetDecimals(4);
    EXPECT_EQ(group.ConvertToMainDevise(hlf, 0.00031), 0.0002); // 0.000155: first dropped digit 5
    group.SetDecimals(5);
    EXPECT_EQ(group.ConvertToMainDevise(hlf, 0.00031), 0.00015); // no rounding beyond 4 decimals
}

TEST_P(QLMUserDevises, LegacyEuroCurrenciesConvertAtTheirFixedRate)
{
    // The stored 6.56 is there to be ignored. If it were used, 100 francs would become 656 instead
    // of 15.24.
    AddDevise(group, "FRF", 6.56, 1.0);
    EXPECT_DOUBLE_EQ(group.GetDeviseRate(kFRF), 1.0 / 6.55957);
    EXPECT_EQ(group.ConvertToMainDevise(kFRF, 100.0), 15.24);
    // A fixed-rate currency that the group lacks still has its rate.
    EXPECT_DOUBLE_EQ(group.GetDeviseRate(DeviseCode::FromText("DEM")), 1.0 / 1.95583);
    // An unknown code and an empty one both answer 1, so a caller can't tell them from a real rate
    // of 1.
    EXPECT_EQ(group.GetDeviseRate(kXXX), 1.0);
    EXPECT_EQ(group.GetDeviseRate(DeviseCode{}), 1.0);
}

TEST(QLMUserDevisesFrf, TheEuroOfAGroupInFrancsHasTheFixedRate)
{
    // Here the franc is the main currency, so the fixture's euro group does not fit. The euro's
    // rate is then francs per euro, the inverse of the franc's rate above, and the stored 7.0 is
    // passed over.
    QLMTestUserFile group(QLMUserServices{});
    AddDevise(group, "FRF", 1.0, 1.0, 1);
    AddDevise(group, "EUR", 7.0, 1.0);
    EXPECT_EQ(group.GetDeviseRate(kEUR), 6.55957);
}

TEST_P(QLMUserDevises, Lookups)
{
    const ResID usd = AddDevise(group, "USD", 0.9, 1.0, 0, "$");
    Devise d;
    group.GetDevisesSet()->ReadResource(1, &d, sizeof(d));
    d.SetText(Devise::monnaie, "Euro");
    group.GetDevisesSet()->WriteResource(1, &d, sizeof(d));
    EXPECT_EQ(group.GetMainDeviseCode(), kEUR);
    EXPECT_EQ(group.GetDeviseIdByCode(kUSD), usd);
    // Ids and indexes treat a missing code differently: the id lookup answers 0 for an unknown or
    // an empty code, while the index lookup takes the empty code to the main currency, at index 1.
    EXPECT_EQ(group.GetDeviseIdByCode(kXXX), 0);
    EXPECT_EQ(group.GetDeviseIdByCode(DeviseCode{}), 0);
    EXPECT_EQ(group.GetDeviseIndexByCode(DeviseCode{}), 1);
    EXPECT_EQ(group.GetDeviseIndexByCode(kUSD), 2);
    EXPECT_EQ(group.GetDeviseCodeAtIndex(2), kUSD);
    // The group has two currencies, so index 3 is just past the end and gives the empty code.
    EXPECT_TRUE(group.GetDeviseCodeAtIndex(3).IsNone());
    Str255 text;
    EXPECT_EQ(Text(group.GetDeviseNameByCode(kXXX, text)), "Euro"); // the main currency's name
    // Unlike the name, the symbol has no fallback: an unknown code must not borrow the euro sign.
    EXPECT_EQ(Text(group.GetDeviseSymbolByCode(kXXX, text)), "");
    EXPECT_EQ(Text(group.GetDeviseSymbolByCode(kUSD, text)), "$");
    DeviseCode found;
    EXPECT_TRUE(group.FindDeviseCodeBySymbol(CPPString("$").GetPtr(), found));
    EXPECT_EQ(found, kUSD);
    EXPECT_EQ(Text(QLMUserPreferences::DeviseCodeToText(DeviseCode::FromText("US"), text)), "US");
    EXPECT_EQ(QLMUserPreferences::DeviseTextToCode(CPPString("").GetPtr()), DeviseCode::FromText("    "));
}

TEST_P(QLMUserDevises, ParseAmountAndDevise)
{
    const struct {
        const char* text; // UTF-8
        bool ok;
        double amount;
    } cases[] = {
        {"  12,50 \xE2\x82\xAC  ", true, 12.5},
        {"12,50\xE2\x82\xAC", true, 12.5},
        {"12,50", false, 0},
        {"\xE2\x82\xAC", false, 0},
        {"", false, 0},
        {"12,50 $", false, 0}, // no currency has that symbol
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Str255 text;
        CPUTF8StringToPString(c.text, text);
        // The start value of -1 matches no expected amount, so a parse that succeeds without
        // setting the amount is caught. After a refusal neither output is checked.
        double amount = -1;
        DeviseCode code;
        EXPECT_EQ(group.ParseAmountAndDevise(text, amount, code), c.ok);
        if (c.ok) {
            EXPECT_EQ(amount, c.amount);
            EXPECT_EQ(code, kEUR);
        }
    }
}

TEST_P(QLMUserDevises, FormatAmountAndDevise)
{
    Str255 text;
    // ASSERT, because the next line reads the text that this call fills.
    ASSERT_TRUE(group.FormatAmountAndDevise(kEUR, text, 2, false, 12.5));
    EXPECT_EQ(CPPStringToUTF8String(text), "12,50\xE2\x82\xAC");
    EXPECT_FALSE(group.FormatAmountAndDevise(kXXX, text, 2, false, 12.5));
}

TEST_P(QLMUserDevises, FindRoundConvertedAmount)
{
    AddDevise(group, "FRF", 6.55957, 1.0);
    double best = -1;
    // 655.96 and its neighbours 655.93 to 655.98 all give back 100.00; none ends with a zero.
    EXPECT_FALSE(group.FindRoundConvertedAmount(100.0, kFRF, kEUR, best));
    // 15.24 EUR is 99.97 FRF; 99.97 to 100.03 FRF all give back 15.24: 100.00 has the most zeros.
    ASSERT_TRUE(group.FindRoundConvertedAmount(15.24, kFRF, kEUR, best));
    // 100.00 / 6.55957 is 15.2449, which rounds to the 15.24 asked for.
    EXPECT_EQ(best, 100.0);
}

QLM_GROUP_KINDS(QLMUserDevises);

} // namespace QLMUserDevisesTest
