// The register's splits of one kept operation: into a down payment and its
// balance, and into a series of instalments that Redo computes again.
#pragma once

#include "account/list/QLMCompteListAction.h"

// Whether an operation may be split: neither fictive nor a securities
// operation, with an amount; the refusal's alert.
bool QLMCanSplitOperation(const Operation& op);
void QLMRefuseSplit();

class QLMCompteListAcompteAction : public QLMCompteListAction {
public:
    explicit QLMCompteListAcompteAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};

class QLMCompteListEchelonnementAction : public QLMCompteListAction {
public:
    explicit QLMCompteListEchelonnementAction(QLMCompteList& list);

    bool Redo() override;

protected:
    bool DoChanges() override;

private:
    // Splits the kept operation from the kept parameters.
    void SplitInstalments();

    uint32_t fOperationId = 0;
    Operation fRecord;
    CPDate fDate;
    int16_t fInterval = 1;
    uint8_t fUnit = 5; // months
    int16_t fCount = 12;
};
