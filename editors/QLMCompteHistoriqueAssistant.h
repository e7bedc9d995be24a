// The working-history date assistant: two pages that choose the date from
// which the account's operations are loaded, or none; the account rewrites
// itself with it once the window has closed.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPAssistantForm.h"

class QLMCompte;

class QLMCompteHistoriqueAssistantForm : public CPAssistantForm {
public:
    explicit QLMCompteHistoriqueAssistantForm(QLMCompte& compte);

    void Finish(bool ok) override;
    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;

    QLMCompte& GetCompte() const { return fCompte; }
    // 0: none.
    CPDate fHistoryDate = 0;

private:
    QLMCompte& fCompte;
};

void QLMRunCompteHistoriqueAssistant(QLMCompte& compte);
