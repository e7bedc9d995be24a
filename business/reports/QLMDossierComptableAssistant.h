// The assistant that leads to the accountant's year-end file: the steps to
// take first, the year, the firm and its accountant, the pages wanted. "Fin"
// stores the answers in the group, which starts the next assistant from
// them, and prints the file on them.
#pragma once

#include "records/QLMExportComptableInfosRecords.h"
#include "ui/CPAssistantForm.h"

class QLMUserPreferences;

class QLMDossierComptableAssistantForm : public CPAssistantForm {
public:
    explicit QLMDossierComptableAssistantForm(QLMUserPreferences& group);

    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;
    void Finish(bool ok) override;

    QLMDossierComptableInfos& GetInfos() { return fInfos; }

private:
    QLMUserPreferences& fGroup;
    QLMDossierComptableInfos fInfos;
};

void QLMRunDossierComptableAssistant(QLMUserPreferences& group);
// Makes it what the group's command 2170 opens.
void QLMInstallDossierComptableAssistant();
