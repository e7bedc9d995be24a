// The two functions a budget cell's formula reads: "Réalisé" (what the
// cell's accounts actually spent or received) and "Budgété" (what the cell
// held before the formula). Put at the head of the chain; without values it
// only lists them, as the chooser of a formula to apply does.
#pragma once

#include "core/CPFunctionsProvider.h"

class QLMBudgetFunctions : public CPFunctionsProvider {
public:
    static constexpr int16_t kList = 368;
    static constexpr int16_t kRealiseItem = 11;
    static constexpr int16_t kBudgeteItem = 12;

    // values: the actual amount, then the budgeted one; owned by the creator, may be null.
    QLMBudgetFunctions(CPFunctionsProvider* next, const double* values);

    // Any arguments are ignored.
    bool CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted) override;

private:
    const double* fValues;
};

// A formula evaluated over a cell's two amounts, the budget's functions in
// front of next. False with the evaluator's error code when it fails.
bool QLMEvaluateBudgetFormula(ConstStringPtr formula, CPFunctionsProvider* next, double actual, double budgeted,
                              double& value, int16_t& errorCode);
