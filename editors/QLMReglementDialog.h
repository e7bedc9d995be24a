// The settle dialog (definition 1300) of the operation list: the date, mode
// and number of the settlement, the whole balance or a part payment, the
// estimated clearing date, and whether a payment file and payment notices
// are to be produced. It keeps the account's cheque books in step; the
// settle action does the rest.
#pragma once

#include "account/list/QLMCompteListReglerAction.h"
#include "core/CPFilePath.h"
#include "core/CPTypes.h"
#include "ui/CPDialog.h"

class QLMCompte;
class QLMCompteList;
struct QLMPaymentFileChoice;
class QLMEntryGroup;

class QLMReglementDialog : public CPDialog {
public:
    QLMReglementDialog(QLMEntryGroup& group, QLMCompte& compte, QLMCompteList& list, QLMReglementChecks& checks);
    ~QLMReglementDialog() override;
    bool Run(QLMReglementRun& run);

protected:
    // A chooser of entries first..last of the payment-file texts; chosen is 1-based in them.
    virtual bool ChooseEntry(int16_t title, int16_t first, int16_t last, int16_t& chosen);
    virtual bool AskPaymentFile(const QLMPaymentFileChoice& choice, CPFileSpec& out);

private:
    // The payment-file choice when its box is ticked; false unticks the box.
    bool ChoosePaymentFile(ResID mode, ConstStringPtr number);

    QLMEntryGroup& fGroup;
    QLMCompte& fCompte;
    QLMCompteList& fList;
    QLMReglementChecks& fChecks;
    int16_t fKind = 0;
    int16_t fSequence = 2;
    CPFileSpec fFile;
};

bool RunReglementDialog(QLMEntryGroup& group, QLMCompte& compte, QLMCompteList& list, QLMReglementChecks& checks,
                        QLMReglementRun& run);
