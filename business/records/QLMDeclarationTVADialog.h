// The VAT return's dialog (1501): the amounts declared for one period, the
// effective rate of each tax line and what is left to pay or to carry as a
// credit. Confirmed, the return is named after its period ("2024 - 03").
#pragma once

#include "records/UserTiersRecords.h"
#include "ui/CPDialog.h"

class QLMUserPreferences;

class QLMDeclarationTVADialog : public CPDialog {
public:
    // position: the dialog's kept place (-1 centres), stored back when it closes.
    QLMDeclarationTVADialog(QLMUserPreferences& group, int32_t* position);
    bool Run(DeclarationTVA& record, StringPtr name);

    // "Taxe 20,00 %" for a base and its tax, the label of none for a base of 0.
    static void TaxLabel(double base, double tax, int16_t rateText, int16_t noneText, StringPtr out);

private:
    QLMUserPreferences& fGroup;
    int32_t* fPosition;
};

bool QLMRunDeclarationTVADialog(QLMUserPreferences& group, DeclarationTVA& record, StringPtr name,
                                int32_t* position);
