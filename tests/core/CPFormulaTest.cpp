/*
 * Evaluates short formula texts through CPEvaluateFormula and CPEvaluateDateFormula and checks
 * both the values and the errors. Evaluate turns a C++ string into a Pascal string and gathers
 * everything the evaluator answers in one Outcome. Function names are looked up along a chain of
 * providers: the front one answers the names it knows and hands the others to the next, down to
 * the fixture's fStandard. Separators come from the platform services and dates depend on the time
 * zone, so the fixture controls both.
 */
#include "core/CPDate.h"
#include "core/CPFormula.h"
#include "core/CPFunctionsProvider.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"

#include "CPDateTestSupport.h"

#include "CPLocaleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Locale = CPTestLocale;

struct Outcome {
    bool ok = false;
    double value = 0;
    // Where the error lies in the text: position counts characters from 1, length is how many are
    // concerned and may be 0.
    int16_t code = 0, position = 0, length = 0;
};

Outcome Evaluate(const std::string& text, CPFunctionsProvider* provider)
{
    Str255 t;
    CPSetPString(t, text);
    Outcome o;
    o.value = -12345; // must stay untouched on failure
    o.ok = CPEvaluateFormula(t, provider, o.value, o.code, o.position, o.length);
    return o;
}

// Records the unit calls and answers the argument times 10.
class UnitFunctions : public CPFunctionsProvider {
public:
    // Announces 4 entries of its own ahead of those of next; ChainCountsAndDescribesEveryEntry
    // depends on that number.
    explicit UnitFunctions(CPFunctionsProvider* next) : CPFunctionsProvider(next, 4) {}
    bool CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted) override
    {
        const std::string n(CPPStringView(name));
        // Any other name goes down the chain, so ABS or MAX still work with this provider in
        // front.
        if (n != "EUR" && n != "$" && n != "INF")
            return ForwardCall(name, args, value, accepted);
        // The cast to int keeps the record short: EUR(100), not EUR(100.000000).
        calls.push_back(n + "(" + std::to_string(int(args.values[0])) + ")");
        // INF reports success with an infinite value, so the evaluator itself has to refuse the
        // result.
        value = n == "INF" ? HUGE_VAL : args.values[0] * 10;
        // A wrong count is told through accepted; the return value only says that the name is
        // known.
        accepted = args.count == 1;
        return true;
    }
    std::vector<std::string> calls;
};

class Formula : public ::testing::Test {
protected:
    // Drops the services a test may have installed, or its separators would still apply in the
    // next test.
    void TearDown() override { CPSetPlatformServices(nullptr); }
    CPScopedTimeZone fZone{"Europe/Paris"};
    CPStandardFunctions fStandard;
};

TEST_F(Formula, ValuesFollowTheUsualPrecedence)
{
    // Nine operands still pass on one level; the next test shows a tenth refused at its own
    // position, 19.
    const std::string nine = "1+1+1+1+1+1+1+1+1";
    // Powers group from the right, 2^(3^2) = 512, divisions from the left, (8/4)/2 = 1. A leading
    // minus belongs to its number, so -2^2 is 4, while in 2-3^2 it is an operator and gives -7.
    // ENT cuts toward zero, -2,7 to -2. An empty argument is not read as 0, or MIN(3;;1) would be
    // 0. The last case adds twelve ones, but only six in each group, so the limit on operands
    // holds for a level and not for the whole text.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"2+3*4", 14},      {"2-3*4", -10},       {"8/4/2", 1},       {"2^3^2", 512},     {"2-3^2", -7},
        {"-2^2", 4},        {"2*-3", -6},         {"2*3/4", 1.5},     {"10-4-3", 3},      {"2^-1", 0.5},
        {"", 0},            {"2--3", 5},          {"+5", 5},          {"1,5+1 000", 1001.5}, {"1.5", 1.5},
        {"1.2.3", 12.3},    {"(2+3)*4", 20},      {"-(2+3)", -5},     {"ENT(-2,7)", -2},  {"ENT(2,7)", 2},
        {"TVA(120;20)", 20}, {"HT(120;20)", 100}, {"MIN(4;2;2)", 2},  {"MIN(3;;1)", 1},   {"MAX(1;7;3)", 7},
        {"abs(-2)", 2},     {"(1+1+1+1+1+1)+(1+1+1+1+1+1)", 12},
    };
    for (const auto& c : cases) {
        const Outcome o = Evaluate(c.text, &fStandard);
        EXPECT_TRUE(o.ok) << c.text << " error " << o.code;
        EXPECT_DOUBLE_EQ(o.value, c.value) << c.text;
    }
    EXPECT_DOUBLE_EQ(Evaluate(nine, &fStandard).value, 9);
}

TEST_F(Formula, ErrorsCarryTheirCodePositionAndLength)
{
    // An unclosed parenthesis is reported one past the end: ABS(-2 has six characters and gives 7.
    // In MIN with nine arguments the error points at the ninth, which starts at 21. A division or
    // power without a finite result points at its operator, an infinite function result at the
    // function's name. A plus may open a formula, as in +5, but not follow another operator, so
    // 2*+3 fails at 3.
    const struct {
        const char* text;
        int16_t code, position, length;
    } cases[] = {
        {"1+1+1+1+1+1+1+1+1+1", 2, 19, 0},
        {")", 5, 1, 1},
        {"ABS(-2", 5, 7, 1},
        {"(1+2", 5, 5, 1},
        {"#", 3, 1, 1},
        {"2;3", 3, 2, 1},
        {"FOO(1)", 6, 1, 3},
        {"ABS", 7, 1, 3},
        {"ABS(1;2)", 10, 1, 3},
        {"MAX()", 10, 1, 3},
        {"MIN(1;2;3;4;5;6;7;8;9)", 8, 21, 1},
        {"2*(3+FOO(1))", 6, 6, 3},  // an inner error points into the group
        {"MAX(1;ABS)", 7, 7, 3},    // and into the argument
        {"1/0", 4, 2, 1},           // never an infinite amount
        {"0/0", 4, 2, 1},
        {"10^400", 4, 3, 1},
        {"2+INF(1)", 4, 3, 3},
        // an operator without its operand points at the operator
        {"5+", 3, 2, 1},
        {"-100+", 3, 5, 1},
        {"1+ ", 3, 2, 1},
        {"-", 3, 1, 1},
        {"2*-", 3, 3, 1},
        {"2+*3", 3, 3, 1},
        {"2*+3", 3, 3, 1},
        {"2-/3", 3, 3, 1},
        {"*5", 3, 1, 1},
        {"-+5", 3, 2, 1},
        {"(1+)*2", 3, 3, 1},
        {"MAX(1;2^)", 3, 8, 1},
    };
    UnitFunctions units(&fStandard);
    for (const auto& c : cases) {
        const Outcome o = Evaluate(c.text, &units);
        EXPECT_FALSE(o.ok) << c.text;
        EXPECT_EQ(o.code, c.code) << c.text;
        EXPECT_EQ(o.position, c.position) << c.text;
        EXPECT_EQ(o.length, c.length) << c.text;
        // Compared exactly: a partial result written before the error was found would show here.
        EXPECT_EQ(o.value, -12345) << c.text;
    }
}

TEST_F(Formula, WithoutProviderEveryNameIsUnknown)
{
    EXPECT_EQ(Evaluate("ABS(1)", nullptr).code, 6);
    // A unit is looked up as a function name, hence the same error as for ABS(1).
    EXPECT_EQ(Evaluate("100EUR", nullptr).code, 6);
}

TEST_F(Formula, UnitsAfterANumberCallTheirFunction)
{
    UnitFunctions units(&fStandard);
    EXPECT_DOUBLE_EQ(Evaluate("100EUR", &units).value, 1000);
    // The unit applies to its number before the addition: 100*10+1, not 101*10.
    EXPECT_DOUBLE_EQ(Evaluate("100$+1", &units).value, 1001);
    // One entry for each formula: an operand evaluated twice would leave a second one.
    EXPECT_EQ(units.calls, (std::vector<std::string>{"EUR(100)", "$(100)"}));
    const Outcome unknown = Evaluate("3XYZ", &units);
    EXPECT_EQ(unknown.code, 6);
    // The error points at the unit, not at the number before it.
    EXPECT_EQ(unknown.position, 2);
    EXPECT_EQ(unknown.length, 3);
}

TEST_F(Formula, LocaleDecidesTheSeparators)
{
    CPSetPlatformServices(std::make_unique<Locale>(".", ","));
    EXPECT_DOUBLE_EQ(Evaluate("2 3", &fStandard).value, 5); // a blank is no grouping here
    EXPECT_DOUBLE_EQ(Evaluate("1,234.5", &fStandard).value, 1234.5);
    // The comma groups digits here, so 2,7 reads as 27; where it marks decimals the same text
    // gives 2.
    EXPECT_EQ(Evaluate("ENT(2,7)", &fStandard).value, 27);
}

TEST_F(Formula, ChainCountsAndDescribesEveryEntry)
{
    UnitFunctions front(&fStandard);
    // 4 entries of the front provider and 9 standard ones, numbered from 1 through the whole
    // chain, which makes ABS, the first standard one, number 5.
    EXPECT_EQ(front.GetFunctionCount(), 13);
    CPFunctionInfo info;
    front.GetFunctionInfo(5, info);
    EXPECT_EQ(std::string(CPPStringView(info.name)), "ABS");
    EXPECT_EQ(std::string(CPPStringView(info.arguments)), "val");
    // One past the last entry. info still holds ABS from the call before, so the name must be
    // emptied, not left alone.
    front.GetFunctionInfo(14, info);
    EXPECT_EQ(info.name[0], 0);

    CPStdDateFxDateFunctions dates(&fStandard);
    EXPECT_EQ(dates.GetFunctionCount(), 17);
    dates.GetFunctionInfo(6, info);
    EXPECT_EQ(std::string(CPPStringView(info.name)), "FinM");
    EXPECT_EQ(std::string(CPPStringView(info.help)), "Dern. jr/mois : date");
}

TEST_F(Formula, DateFunctionsGiveDayValues)
{
    CPStdDateFxDateFunctions dates(&fStandard);
    // Expected dates go through the same conversion to day values that formulas calculate with, as
    // a CPDate is not such a number.
    auto day = [&](int d, int m, int y) { return double(CPDateToFormulaDay(CPMakeDate(int16_t(d), int16_t(m), int16_t(y)))); };
    const CPDate today = CPGetCurrentDate();
    // Months outside 1 to 12 run into the neighbouring years: month 0 of 2024 is December 2023,
    // month -12 is December 2022, month 13 is January 2025. A year of 24 means 2024, and a part
    // left out or empty is taken from today.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"FinM(2;2024)", day(29, 2, 2024)},
        {"DebM(0;2024)", day(1, 12, 2023)},
        {"DebM(-12;2024)", day(1, 12, 2022)},
        {"DebA(24)", day(1, 1, 2024)},
        {"FinA(2023)", day(31, 12, 2023)},
        {"Date(1;13;2024)", day(1, 1, 2025)},
        {"FinM(12)", day(31, 12, CPGetYear(today))},
        {"Jour(;)", double(CPGetDay(today))},
        {"Jour(Date(14;7;2024))", 14},
        {"Mois(FinM(2;2024))", 2},
        {"An(DebA(1999))", 1999},
    };
    for (const auto& c : cases) {
        const Outcome o = Evaluate(c.text, &dates);
        EXPECT_TRUE(o.ok) << c.text << " error " << o.code;
        EXPECT_DOUBLE_EQ(o.value, c.value) << c.text;
    }
    EXPECT_EQ(Evaluate("Jour(1;2)", &dates).code, 10);
    EXPECT_EQ(Evaluate("DebM(1;2;3)", &dates).code, 10);
}

TEST_F(Formula, DateFormulasKeepTheDayInEveryTimeZone)
{
    for (const char* zone : {"Europe/Paris", "America/New_York", "Asia/Tokyo", "UTC"}) {
        CPScopedTimeZone z(zone);
        Str255 t;
        const CPDate end = CPEvaluateDateFormula(CPSetPString(t, "FinM(2;2024)"));
        EXPECT_EQ(CPGetDay(end), 29) << zone;
        EXPECT_EQ(CPGetMonth(end), 2) << zone;
        EXPECT_EQ(CPGetYear(end), 2024) << zone;
        // Slashes here separate day, month and year; they do not divide.
        const CPDate typed = CPEvaluateDateFormula(CPSetPString(t, "12/03/2024"));
        EXPECT_EQ(CPGetDay(typed), 12) << zone;
        EXPECT_EQ(CPGetMonth(typed), 3) << zone;
    }
    Str255 t;
    const CPDate today = CPGetCurrentDate();
    // Jour(x) must give today, whereas the empty text below gives 0.
    EXPECT_TRUE(CPDatesEqual(CPEvaluateDateFormula(CPSetPString(t, "Jour(x)")), today, false));
    EXPECT_TRUE(CPDatesEqual(CPEvaluateDateFormula(CPSetPString(t, "DebM()")), CPSetDayOfMonth(today, 1), false));
    EXPECT_EQ(CPEvaluateDateFormula(CPSetPString(t, "")), 0u);
}

TEST_F(Formula, FunctionNamesIgnoreCaseAndDiacritics)
{
    Str255 name, description;
    // 8E is the e with an acute accent in Mac Roman. The literal is split after it because the e
    // that follows would otherwise be read as another hexadecimal digit.
    EXPECT_TRUE(CPFormulaMatchesName(CPSetPString(name, "annee"), CPSetPString(description, "Ann\x8E" "e|x|y")));
    // Only case and accents are ignored; the trailing blank still counts.
    EXPECT_FALSE(CPFormulaMatchesName(CPSetPString(name, "ABS "), CPSetPString(description, "ABS|val|")));
    // Without "|" the comparison is exact.
    EXPECT_FALSE(CPFormulaMatchesName(CPSetPString(name, "abs"), CPSetPString(description, "ABS")));
    EXPECT_TRUE(CPFormulaMatchesListItem(CPSetPString(name, "finm"), kCPFunctionsList, 15));
}

}
