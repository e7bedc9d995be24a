// The accounts setup assistant: twelve pages whose buttons set up one account
// at once (preferences, carried-forward amount, categories, allocations,
// third parties, deals, VAT rates, cheque books, payment modes and the link of
// the cheque mode to a cheque book); closing it changes nothing more.
#pragma once

#include "ui/CPAssistantForm.h"

class CPResourceSet;
class QLMCompte;
class QLMUserPreferences;

class QLMRudavaRetupAssistantForm : public CPAssistantForm {
public:
    explicit QLMRudavaRetupAssistantForm(QLMCompte& compte);

    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;

    QLMCompte& GetCompte() const { return fCompte; }
    // The account's group document, or null.
    QLMUserPreferences* GetGroup() const;

    static constexpr int16_t kStepCount = 11;

private:
    QLMCompte& fCompte;
};

void QLMRunRudavaRetupAssistant(QLMCompte& compte);

// The group's payment modes not yet in the account (by name) added to it,
// without the group's cheque book, destination or card.
void QLMCopyGroupModes(CPResourceSet& groupModes, CPResourceSet& compteModes);
