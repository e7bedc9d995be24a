// The change of the group's reference currency: one page choosing another
// currency of the group and whether to work on with the converted group.
// The group then writes its converted copy beside its file, once the
// assistant is gone; the group file and the accounts stay as they are.
#pragma once

#include "core/CPTypes.h"
#include "records/CPRecordLayout.h"
#include "ui/CPAssistantForm.h"

class CPAssistantFormCheckBox;
class CPAssistantFormPopUp;
class CPResourceSet;
class QLMUserPreferences;

class QLMUserConvertDeviseAssistantForm : public CPAssistantForm {
public:
    // owner: the context of the assistant's window.
    QLMUserConvertDeviseAssistantForm(QLMUserPreferences& group, void* owner);

    CPAssistantFormPanel* CreatePage(int16_t page) override;
    // The only page finishes.
    bool GetNextPage(int16_t& page) override;
    // Its button reads "Fin".
    void ShowPage(int16_t page) override;
    void Finish(bool ok) override;

    QLMUserPreferences& GetGroup() const { return fGroup; }
    DeviseCode fDevise{};
    bool fUseConverted = true;

private:
    QLMUserPreferences& fGroup;
};

class QLMUserConvertDeviseAssistantWelcomePanel : public CPAssistantFormPanel {
public:
    explicit QLMUserConvertDeviseAssistantWelcomePanel(QLMUserConvertDeviseAssistantForm& form);

    // "Fin" takes the chosen currency and the box; it is enabled only with a currency chosen.
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;

    CPAssistantFormPopUp* GetPopUp() const { return fPopUp; }
    CPAssistantFormCheckBox* GetUseBox() const { return fUse; }

private:
    void UpdateFinish();

    QLMUserConvertDeviseAssistantForm& fForm;
    QLMUserPreferences& fGroup;
    CPResourceSet* fDevises;
    int16_t fDeviseCount;
    CPAssistantFormStaticText* fNote;
    CPAssistantFormPopUp* fPopUp;
    CPAssistantFormCheckBox* fUse;
    CPAssistantFormStaticText* fAccounts;
};

// Builds the assistant and opens it modally; it deletes itself when it closes.
void NewConvertDeviseAssistant(QLMUserPreferences& group, void* owner);
