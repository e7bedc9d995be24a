// Undoable actions over many operations at once: deleting the records behind
// rows of a detail list, and moving the dates of operations not reconciled
// yet or of planned operations that are due.
#pragma once

#include "account/QLMCompteAction.h"

// A row of a detail list, as these actions read it.
enum : uint8_t { kQLMDetailOpMontant = 3, kQLMDetailOpTva = 4, kQLMDetailSsOpMontant = 5, kQLMDetailSsOpTva = 6 };
struct QLMDetailRowIds {
    uint8_t kind = 0;
    uint32_t operationId = 0;
    uint32_t sousOperationId = 0;
};

class QLMCompteDeleteDetailItemsAction : public QLMCompteAction {
public:
    // Without confirm the caller has asked the question already.
    QLMCompteDeleteDetailItemsAction(QLMCompte& compte, const CPArray_T<QLMDetailRowIds>& rows, bool confirm = true);

protected:
    bool DoChanges() override;

private:
    CPArray_T<QLMDetailRowIds> fRows;
    bool fConfirm;
};

// "Ajuster les dates de pointage".
class QLMCompteAdjustDatesPointageAction : public QLMCompteAction {
public:
    explicit QLMCompteAdjustDatesPointageAction(QLMCompte& compte);

protected:
    bool DoChanges() override;
};

// "Ajuster les dates prévues".
class QLMCompteAdjustOpPrevuesAction : public QLMCompteAction {
public:
    explicit QLMCompteAdjustOpPrevuesAction(QLMCompte& compte);

protected:
    bool DoChanges() override;
};
