// The dialogs of the group's records: a currency (1101), an account of the
// group (1100) and the formula applied to a budget (1104).
#pragma once

#include "core/CPFilePath.h"
#include "ui/CPDialog.h"

class CPFunctionsProvider;
class QLMUserPreferences;
struct Devise;
struct UserCompte;

class QLMDeviseDialog : public CPDialog {
public:
    explicit QLMDeviseDialog(QLMUserPreferences& group);
    // Code (256 bytes) and record are written back only on OK.
    bool Run(StringPtr code, Devise& devise, bool thousands);

private:
    QLMUserPreferences& fGroup;
};

class QLMUserCompteDialog : public CPDialog {
public:
    QLMUserCompteDialog(QLMUserPreferences& group, int32_t* dialogPosition);
    // The account file is located first: without one the dialog does not open.
    bool Run(StringPtr name, UserCompte& record, const CPFileSpec& groupFile);

private:
    QLMUserPreferences& fGroup;
    int32_t* fPosition;
};

class QLMBudgetFormulaDialog : public CPDialog {
public:
    // functions: what "F(x)" offers (may be null).
    explicit QLMBudgetFormulaDialog(CPFunctionsProvider* functions);
    bool Run(StringPtr formula);

private:
    CPFunctionsProvider* fFunctions;
};
