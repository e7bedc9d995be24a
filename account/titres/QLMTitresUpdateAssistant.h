// The one-page assistant of the quotes update document: without a link it
// offers to create or read the document, with or without a dynamic link;
// with a link, to update now, open the document, change it or stop the link.
// Finishing runs the chosen action on the securities module.
#pragma once

#include "records/QLMCompteListPrefsRecords.h"
#include "ui/CPAssistantFormItem.h"

#include <vector>

class QLMCompteTitres;

class QLMTitresUpdateAssistantForm : public CPAssistantForm {
public:
    explicit QLMTitresUpdateAssistantForm(QLMCompteTitres& module);

    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    void Finish(bool ok) override;

    void SetAction(int16_t action) { fAction = action; }
    int16_t GetAction() const { return fAction; }
    QLMCompteTitres& GetModule() const { return fModule; }

private:
    QLMCompteTitres& fModule;
    int16_t fAction = 0;
};

class QLMTitresUpdateAssistantPanel : public CPAssistantFormPanel {
public:
    explicit QLMTitresUpdateAssistantPanel(QLMTitresUpdateAssistantForm& form);

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    bool IsLinked() const { return fPrefs.Get(QLMCompteTitresPrefs::autoUpdate) != 0; }
    // The page's choices, in order.
    const std::vector<CPAssistantFormRadioBtn*>& GetChoices() const { return fChoices; }
    CPAssistantFormCheckBox* GetLinkBox() const { return fLinkBox; }

private:
    void RecordAction();

    QLMTitresUpdateAssistantForm& fForm;
    QLMCompteTitresPrefs fPrefs;
    std::vector<CPAssistantFormRadioBtn*> fChoices;
    CPAssistantFormCheckBox* fLinkBox = nullptr;
};
