// The split of an operation's VAT over several rates (dialog 1510): up to
// nine rate rows, each with its amounts excluding VAT, of VAT and including
// VAT kept consistent with its rate, and a remainder row of what the rows
// leave of the operation's totals.
#pragma once

#include "account/QLMCompte.h"
#include "documents/QLMCompteSetDialogs.h"
#include "editors/QLMCompteOperationDialog.h"
#include "ui/CPDialog.h"

class CPDialogNumTextItem;
class CPResourceSet;

class QLMTVAMultipleDialog : public CPDialog {
public:
    // rates: the account's VAT rates; amounts round to the display's decimals.
    QLMTVAMultipleDialog(CPResourceSet& rates, const QLMAmountDisplay& display);
    ~QLMTVAMultipleDialog() override;

    // tva and montant: the operation's VAT (0: none yet) and amount, as
    // absolute values. Confirmed, lines holds the rows (and a rate-0 line
    // for a remainder), tvaTotal and amount the sums of the rate rows.
    bool Run(QLMTVALines& lines, double& tvaTotal, double& amount, double tva, double montant);

    static constexpr int16_t kRows = 10;
    static int16_t PopUpOf(int16_t row) { return int16_t(6 + 4 * row); }

private:
    struct Items;

    double Round(double value) const;
    // The effective rate of the row's VAT rate; false when it names none the set holds.
    bool RateOf(int16_t row, double& rate) const;
    CPDialogNumTextItem& Field(int16_t item) const;
    double Amount(int16_t item) const;
    void SetAmount(int16_t item, double value);
    // The rounded sums of the rows before last.
    void Sums(int16_t last, double& ht, double& vat, double& ttc) const;
    // Rows shown: the rate rows and the remainder row after them.
    void Layout(int16_t rows);
    // A hit on a row's pop-up or amount: the row's other amounts follow its rate.
    void RowHit(int16_t hit);

    CPResourceSet& fRates;
    QLMAmountDisplay fDisplay;
    std::unique_ptr<Items> fItems;
    int16_t fShown = kRows;
    int16_t fRowHeight = 0;
};

// The editor the operation dialog opens for "TVA multiples…".
class QLMTVAMultipleDialogEditor : public QLMTVAMultipleEditor {
public:
    bool Run(QLMCompte& compte, QLMTVALines& lines, double& tvaTotal, double& amount, double tva,
             double montant) override;
};
