// The print options of the operation list (definition 1306): the totals,
// and a subtotal at each change of either sort key where that key allows one.
#pragma once

#include "records/QLMCompteListPrefs.h"
#include "ui/CPDialog.h"

class QLMCompteList;

class QLMCompteListPageSetupDialog : public CPDialog {
public:
    // Edits prefs, a copy of the list's settings.
    explicit QLMCompteListPageSetupDialog(QLMCompteListPrefs& prefs);
    ~QLMCompteListPageSetupDialog() override;
    bool Run();

    // The column kinds whose changes can take a subtotal.
    static bool IsBreakKey(uint8_t kind);

private:
    QLMCompteListPrefs& fPrefs;
};

// The dialog on a copy of the list's settings; confirmed, the print options go to the list.
bool QLMRunCompteListPageSetup(QLMCompteList& list);
