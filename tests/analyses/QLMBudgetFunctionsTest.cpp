// The budget's two formula functions in front of the standard ones: names
// in any case and accents, arguments ignored, the evaluator's own errors,
// the chooser's order, and a provider without values passing the names on.
#include "analyses/QLMBudgetFunctions.h"
#include "core/CPFormula.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <gtest/gtest.h>

#include <string>

namespace file_qlm_budget_functions_test {

namespace {

struct Result {
    bool ok = false;
    double value = 0;
    int16_t code = 0;
};

Result Evaluate(const std::string& formula, double actual, double budgeted)
{
    CPStandardFunctions standard;
    Str255 text;
    CPUTF8StringToPString(formula, text);
    Result r;
    r.ok = QLMEvaluateBudgetFormula(text, &standard, actual, budgeted, r.value, r.code);
    return r;
}

} // namespace

TEST(BudgetFunctions, FormulasReadTheCellsActualAndBudgetedAmounts)
{
    const struct {
        const char* formula;
        double value;
    } cases[] = {
        {"Réalisé()*1.05", -210.0},
        {"réalisé()", -200.0},
        {"REALISE()", -200.0},
        {"Budgété()+100", 250.0},
        {"budgete()", 150.0},
        {"Budgété(3)", 150.0},
        {"Budgété(1;2)", 150.0},
        {"ABS(Réalisé())-Budgété()", 50.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const Result r = Evaluate(c.formula, -200.0, 150.0);
        ASSERT_TRUE(r.ok) << r.code;
        EXPECT_DOUBLE_EQ(r.value, c.value);
    }
    // Hidden states give an actual amount of 0, and no stored amount a budget of 0.
    const Result empty = Evaluate("Réalisé()+Budgété()", 0.0, 0.0);
    ASSERT_TRUE(empty.ok);
    EXPECT_EQ(empty.value, 0.0);
}

TEST(BudgetFunctions, TheEvaluatorsErrorsStandAndNoValuesPassTheNamesOn)
{
    EXPECT_EQ(Evaluate("Réalisé", 1, 2).code, kCPFormulaCallError);
    EXPECT_EQ(Evaluate("Inconnue()", 1, 2).code, kCPFormulaUnknownFunction);

    // The chooser's provider answers neither name: the evaluator knows them not.
    CPStandardFunctions standard;
    QLMBudgetFunctions listing(&standard, nullptr);
    Str255 text;
    CPUTF8StringToPString("Réalisé()", text);
    double value = 0;
    int16_t code = 0, position = 0, length = 0;
    EXPECT_FALSE(CPEvaluateFormula(text, &listing, value, code, position, length));
    EXPECT_EQ(code, kCPFormulaUnknownFunction);
}

TEST(BudgetFunctions, TheChooserListsTheBudgetsTwoFirst)
{
    CPStandardFunctions standard;
    QLMBudgetFunctions functions(&standard, nullptr);
    ASSERT_EQ(functions.GetFunctionCount(), standard.GetFunctionCount() + 2);
    CPFunctionInfo info;
    functions.GetFunctionInfo(1, info);
    EXPECT_EQ(CPPStringToUTF8String(info.name), "Réalisé");
    EXPECT_EQ(CPPStringView(info.arguments), "");
    EXPECT_EQ(CPPStringToUTF8String(info.help), "Montant réalisé");
    functions.GetFunctionInfo(2, info);
    EXPECT_EQ(CPPStringToUTF8String(info.name), "Budgété");
    CPFunctionInfo first;
    standard.GetFunctionInfo(1, first);
    functions.GetFunctionInfo(3, info);
    EXPECT_EQ(CPPStringView(info.name), CPPStringView(first.name));
}

} // namespace file_qlm_budget_functions_test
