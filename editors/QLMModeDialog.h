// The payment-mode dialog (definition 1211): the mode's type, its clearing
// rules for debits and credits, its cheque book and destination, its card
// and its colour.
#pragma once

#include "ui/CPDialog.h"

class QLMCompte;
class CPResourceSet;
struct Mode;

class QLMModeDialog : public CPDialog {
public:
    // colors: the group's colour set, or null.
    QLMModeDialog(QLMCompte& compte, CPResourceSet* colors, int32_t* chooserPosition);
    ~QLMModeDialog() override;

    // Name (256 bytes) and record are written back only on OK.
    bool Run(StringPtr name, Mode& mode);

private:
    QLMCompte& fCompte;
    CPResourceSet* fColors;
    int32_t* fChooserPosition;
};
