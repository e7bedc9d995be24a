// The settle dialog (definition 1300) of the operation list: the date, mode
// and number of the settlement, the whole balance or a part payment, the
// estimated clearing date, and whether a payment file and payment notices
// are to be produced. It keeps the account's cheque books in step; the
// settle action does the rest.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPTypes.h"
#include "ui/CPDialog.h"

class QLMCompte;
class QLMCompteList;
class QLMEntryGroup;

// What the dialog asks the operation list about the selected operations;
// each check shows its own messages when it refuses.
class QLMReglementChecks {
public:
    virtual ~QLMReglementChecks() = default;
    // kind 1 credit transfers, 2 direct debits, 3 bills of exchange.
    virtual bool CanWritePaymentFile(int16_t kind) = 0;
    virtual bool CanSendPaymentNotices() = 0;
};

struct QLMReglementRun {
    // In: the operations not yet cleared and the sum of their amounts.
    int16_t count = 0;
    double total = 0;
    // In and out: the mode of the first operation, the cheque book of the number.
    ResID mode = 0;
    ResID chequier = 0;
    // Out, on OK only.
    CPDate date = 0;
    Str255 number = {0}; // at most 7 characters
    double amount = 0;   // with the total's sign
    bool acompte = false;
    CPDate datePointe = 0;
    bool fileWanted = false;
    int16_t fileKind = 0; // 0 none, 1 "Virements", 2 "Prélèvements", 3 "LCR"
    int16_t sequence = 0; // direct debits: 1 first, 2 recurring, 3 last, 4 one-off
    CPFileSpec file;
    bool notices = false;
};

class QLMReglementDialog : public CPDialog {
public:
    QLMReglementDialog(QLMEntryGroup& group, QLMCompte& compte, QLMCompteList& list, QLMReglementChecks& checks);
    ~QLMReglementDialog() override;
    bool Run(QLMReglementRun& run);

    // The proposed name of a payment file of a kind made on a day: the date
    // as day-month-year on two digits each, joined by "-".
    static StringPtr ProposedFileName(int16_t kind, CPDate today, StringPtr out);

protected:
    // A chooser of entries first..last of the payment-file texts; chosen is 1-based in them.
    virtual bool ChooseEntry(int16_t title, int16_t first, int16_t last, int16_t& chosen);
    virtual bool AskPaymentFile(ConstStringPtr message, ConstStringPtr proposed, CPFileSpec& out);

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
