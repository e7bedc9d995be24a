// The register's settling and reconciling of the kept operations not yet
// cleared: settling commits them with a mode, a number and a clearing date,
// optionally paying one in part, writing a payment file and sending notices;
// reconciling clears them against a statement.
#pragma once

#include "account/list/QLMCompteListAction.h"
#include "core/CPFilePath.h"

// What the settle dialog asks about the selection before it offers a payment
// file or notices; each check shows its own messages when it refuses.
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
    CPDate datePointe = 0; // the settlement date: the date itself when none is estimated
    bool fileWanted = false;
    int16_t fileKind = 0; // 0 none, 1 "Virements", 2 "Prélèvements", 3 "LCR"
    int16_t sequence = 0; // direct debits: 1 first, 2 recurring, 3 last, 4 one-off
    CPFileSpec file;
    bool notices = false;
};

class QLMCompteListReglerAction : public QLMCompteListAction, private QLMReglementChecks {
public:
    explicit QLMCompteListReglerAction(QLMCompteList& list);

protected:
    bool DoChanges() override;

    // The list's payment files and notices over the kept rows: the check
    // with its alert, the writer of the kind on the settlement date, and the
    // compose dialog of the notices.
    virtual bool CheckPaymentFile(int16_t kind);
    virtual bool CheckPaymentNotices();
    // Raises when the file cannot be written: the settlement is then undone.
    virtual void WritePaymentFile(const QLMReglementRun& run);
    virtual void SendPaymentNotices();

private:
    bool CanWritePaymentFile(int16_t kind) override { return CheckPaymentFile(kind); }
    bool CanSendPaymentNotices() override { return CheckPaymentNotices(); }
};

class QLMCompteListPointerAction : public QLMCompteListAction {
public:
    explicit QLMCompteListPointerAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};
