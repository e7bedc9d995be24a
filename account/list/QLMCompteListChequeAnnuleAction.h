// A cancelled cheque recorded from the register: a cleared operation of no
// amount that uses up the next number of a cheque book.
#pragma once

#include "account/QLMCompteAction.h"

class QLMCompteList;

class QLMCompteListChequeAnnuleAction : public QLMCompteAction {
public:
    explicit QLMCompteListChequeAnnuleAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};
