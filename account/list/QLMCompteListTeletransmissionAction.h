// A payment file sent from the register: the selected expenses as a
// transfer file, or the receipts as a direct-debit or bill-of-exchange file,
// then, when the user says so, the operations settled with the remittance
// number. Undo gives the operations back; the file stays written.
#pragma once

#include "account/list/QLMCompteListAction.h"

class QLMCompteListTeletransmissionAction : public QLMCompteListAction {
public:
    // kind: 1 transfers, 2 debits, 3 bills of exchange; 0 asks the user.
    explicit QLMCompteListTeletransmissionAction(QLMCompteList& list, int16_t kind = 0);

    int16_t GetKind() const { return fKind; }

protected:
    bool DoChanges() override;

private:
    // The operation rows settled: committed, the number's first 7
    // characters as cheque number, with the due date as clearing date when given.
    void Settle(ConstStringPtr number, CPDate echeance);

    int16_t fKind;
};
