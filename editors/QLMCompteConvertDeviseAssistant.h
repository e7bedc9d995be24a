// The currency-conversion assistant: one page that chooses a currency of the
// group other than the account's; the account writes its converted copy once
// the window has closed.
#pragma once

#include "core/CPTypes.h"
#include "records/CPRecordLayout.h"
#include "ui/CPAssistantForm.h"

class QLMCompte;

class QLMCompteConvertDeviseAssistantForm : public CPAssistantForm {
public:
    explicit QLMCompteConvertDeviseAssistantForm(QLMCompte& compte);

    void Finish(bool ok) override;
    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;

    QLMCompte& GetCompte() const { return fCompte; }
    DeviseCode fDevise{};
    bool fUseConverted = false;
    bool fOpenAfter = true;

private:
    QLMCompte& fCompte;
};

void QLMRunCompteConvertDeviseAssistant(QLMCompte& compte);
