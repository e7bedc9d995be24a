// The small record dialogs of categories (1002), allocations (1003), budget
// items (1102), the group's colours (1105) and bank contacts (1208).
#pragma once

#include "ui/CPDialog.h"

struct Affectation;
struct CPRGBColor;
struct Poste;
struct QLMCompteBanqueContact;
struct QLMUserCategorieDialogRun;
class CPResourceSet;

class QLMCategorieDialog : public CPDialog {
public:
    // colors: the group's colour set (may be null); a null budget-item or
    // family set leaves its pop-up disabled.
    QLMCategorieDialog(CPResourceSet* colors, int32_t* chooserPosition);
    // The name first, or the account number when numberFirst is set.
    bool Run(QLMUserCategorieDialogRun& run, bool numberFirst = false);

private:
    CPResourceSet* fColors;
    int32_t* fChooserPosition;
};

class QLMAffectationDialog : public CPDialog {
public:
    QLMAffectationDialog(CPResourceSet* colors, int32_t* chooserPosition);
    bool Run(StringPtr name, Affectation& record, int16_t decimals, bool thousands);

private:
    CPResourceSet* fColors;
    int32_t* fChooserPosition;
};

class QLMPosteDialog : public CPDialog {
public:
    QLMPosteDialog(CPResourceSet* colors, int32_t* chooserPosition);
    bool Run(StringPtr name, Poste& record);

private:
    CPResourceSet* fColors;
    int32_t* fChooserPosition;
};

class QLMCouleurDialog : public CPDialog {
public:
    QLMCouleurDialog();
    bool Run(StringPtr name, CPRGBColor& color);
};

class QLMBanqueContactDialog : public CPDialog {
public:
    QLMBanqueContactDialog();
    bool Run(QLMCompteBanqueContact& contact);
};
