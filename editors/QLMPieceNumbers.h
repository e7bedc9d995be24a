// The piece-number update, which moves piece numbers written in operation
// labels ("1234 - Loyer") or, for receipts, in the cheque-number field (an
// invoice number of the group) into the operation's piece number; and the
// one-page account repair assistant that offers it.
#pragma once

#include "ui/CPAssistantForm.h"

class QLMCompte;
class QLMUserPreferences;
struct Operation;

// Applies the two rules to one operation; true when it changed. group may be null.
bool QLMApplyPieceNumberRules(Operation& op, QLMUserPreferences* group);
// Every operation of the account through its change path, then the alert
// "Mise à jour des no de pièce terminée !".
void QLMUpdatePieceNumbers(QLMUserPreferences* group, QLMCompte& compte);

class QLMRepairAssistantForm : public CPAssistantForm {
public:
    explicit QLMRepairAssistantForm(QLMCompte& compte);

    void Finish(bool ok) override;
    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;

    QLMCompte& GetCompte() const { return fCompte; }
    bool fRecomputeTotals = true;
    bool fUpdatePieces = false;

private:
    QLMCompte& fCompte;
};

void QLMOpenRepairAssistant(QLMCompte& compte);
