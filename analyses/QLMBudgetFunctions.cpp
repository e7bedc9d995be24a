/*
 * Answers two function names of a formula from a pair of amounts and passes the other names down
 * the chain. The evaluation helper builds this provider for a single call.
 */
#include "analyses/QLMBudgetFunctions.h"

#include "core/CPFormula.h"

QLMBudgetFunctions::QLMBudgetFunctions(CPFunctionsProvider* next, const double* values)
    : CPFunctionsProvider(next, kList, kRealiseItem, kBudgeteItem), fValues(values)
{
}

bool QLMBudgetFunctions::CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted)
{
    if (fValues) {
        for (int16_t item = kRealiseItem; item <= kBudgeteItem; ++item)
            if (CPFormulaMatchesListItem(name, kList, item)) {
                // Items 11 and 12 become indexes 0 and 1, so the array must follow the list's
                // order.
                value = fValues[item - kRealiseItem];
                accepted = true;
                return true;
            }
    }
    return ForwardCall(name, args, value, accepted);
}

bool QLMEvaluateBudgetFormula(ConstStringPtr formula, CPFunctionsProvider* next, double actual, double budgeted,
                              double& value, int16_t& errorCode)
{
    // The provider borrows this array, so it must outlive the evaluation.
    const double values[2] = {actual, budgeted};
    QLMBudgetFunctions functions(next, values);
    int16_t position = 0, length = 0;
    return CPEvaluateFormula(formula, &functions, value, errorCode, position, length);
}
