/*
 * Collects what is needed to create a new folder of accounts: the activity, which accounts to
 * make, their names and balances, and the place. The welcome page sets the create flags of the
 * entries, and those flags decide which of the account pages follow, so its choices must be stored
 * before the next page is worked out. The pages edit the caller's settings directly through
 * references, and Finish passes the same object to the callback when the assistant ends with ok.
 * The constructor resets part of these settings, so building the form already changes them.
 */
#include "prefs/QLMUserNewRudavarAssistantForm.h"

#include "core/CPPString.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPAssistantFormItem.h"

#include <cstring>

namespace {

// The kind names of the entries, which also stand for an empty name.
constexpr int16_t kEntryNames[4] = {2, 4, 6, 8};

// The first page, which chooses the activity and the optional accounts. Its controls start from
// the settings and write back only through the next button.
class NewRudavarWelcome : public CPAssistantFormPanel {
public:
    NewRudavarWelcome(CPAssistantForm* assistant, QLMNewRudavarSettings& settings)
        : CPAssistantFormPanel(assistant, 54), fSettings(settings)
    {
        SetAssistantTitle(QLMPrefsText(kAssistantTexts, 10));
        SetPageTitle(QLMPrefsText(kAssistantTexts, 11));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 0, 18, QLMPrefsText(kAssistantTexts, 12));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 0, 18, QLMPrefsText(kAssistantTexts, 13));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 20, 18, QLMPrefsText(kAssistantTexts, 14));
        fCompany = new CPAssistantFormRadioBtn(this, 3, 10, 140, 10, 5, 20, QLMPrefsText(kAssistantTexts, 15), 1,
                                               settings.activity == 0 ? 1 : 0);
        fLiberal = new CPAssistantFormRadioBtn(this, 14, 10, 150, 19, 0, 20, QLMPrefsText(kAssistantTexts, 16), 1,
                                               settings.activity == 1 ? 1 : 0);
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 20, 36, QLMPrefsText(kAssistantTexts, 17));
        // The two boxes stand for entries 1 and 2, the only ones the user may leave out.
        fCash = new CPAssistantFormCheckBox(this, 3, 10, 140, 10, 5, 20, QLMPrefsText(kAssistantTexts, 4),
                                            settings.entries[1].create);
        fTitres = new CPAssistantFormCheckBox(this, 14, 10, 150, 19, 0, 20, QLMPrefsText(kAssistantTexts, 6),
                                              settings.entries[2].create);
        new CPAssistantFormStaticText(this, 2, 0, 0, 11, 0, 18, QLMPrefsText(kAssistantTexts, 18));
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        // The choices are stored ahead of the base call, because the page order reads the create
        // flags through Creates.
        if (item && item->GetId() == kAssistantNextId && item == GetAssistant()->GetNextButton()) {
            fSettings.activity = fLiberal->GetIntValue() != 0 ? 1 : 0;
            // Entries 0 and 3 have no box on this page and are set every time, whatever the boxes
            // say.
            fSettings.entries[0].create = 1;
            fSettings.entries[1].create = fCash->GetIntValue() != 0 ? 1 : 0;
            fSettings.entries[2].create = fTitres->GetIntValue() != 0 ? 1 : 0;
            fSettings.entries[3].create = 1;
        }
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

    CPAssistantFormCheckBox* GetCash() const { return fCash; }

private:
    QLMNewRudavarSettings& fSettings;
    CPAssistantFormRadioBtn* fCompany;
    CPAssistantFormRadioBtn* fLiberal;
    CPAssistantFormCheckBox* fCash;
    CPAssistantFormCheckBox* fTitres;
};

// Pages 2 to 4: the name and balance of entry 0, 1 or 2.
class ComptePanel : public CPAssistantFormPanel {
public:
    // entryIndex must be 0 to 2 here, and the entry is edited in place, so it has to outlive the
    // page. The index picks consecutive texts: entry 1 gives kind 4, hence title 4 and heading 5.
    ComptePanel(CPAssistantForm* assistant, QLMNewCompteEntry& entry, int entryIndex)
        : CPAssistantFormPanel(assistant, 36), fEntry(entry)
    {
        const int16_t kind = kEntryNames[entryIndex];
        SetAssistantTitle(QLMPrefsText(kAssistantTexts, kind));
        SetPageTitle(QLMPrefsText(kAssistantTexts, int16_t(kind + 1)));
        // The default name is written into the entry itself, not just shown, so the entry has a
        // name even before the user leaves the page.
        if (entry.name[0] == 0)
            CPGetIndString(kAssistantTexts, kind, entry.name);
        new CPAssistantFormStaticText(this, 3, 10, 115, 10, 30, 18, QLMPrefsText(kAssistantTexts, 19));
        fName = new CPAssistantFormEditText(this, 3, 130, 220, 12, 1, 22, entry.name, true);
        // Entry 2 has its own label for the balance, text 21; the other two share text 20.
        new CPAssistantFormStaticText(this, 3, 10, 230, 10, 20, 18,
                                      QLMPrefsText(kAssistantTexts, entryIndex == 2 ? 21 : 20));
        fBalance = new CPAssistantFormNumEditText(this, 3, 250, 100, 12, 1, 22, entry.balance, 2, 0, false);
        SetFirstFocusField(fName);
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        // Name and balance reach the entry only through the next button; leaving the page another
        // way drops what was typed.
        if (item && item->GetId() == kAssistantNextId && item == GetAssistant()->GetNextButton()) {
            fName->GetText(fEntry.name, 255);
            fEntry.balance = fBalance->GetValue();
        }
        // The name is read from the field rather than from the entry, so the button follows the
        // typing: a length byte of 0 disables it.
        Str255 name;
        fName->GetText(name, 255);
        SetButtonEnabled(kAssistantNextId, name[0] != 0);
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

private:
    QLMNewCompteEntry& fEntry;
    CPAssistantFormEditText* fName;
    CPAssistantFormNumEditText* fBalance;
};

} // namespace

QLMUserNewRudavarAssistantForm::QLMUserNewRudavarAssistantForm(
    QLMNewRudavarSettings& settings, std::function<void(const QLMNewRudavarSettings&)> create, void* context)
    : CPAssistantForm(context, QLMPrefsText(kAssistantTexts, 1)), fSettings(settings), fCreate(std::move(create))
{
    // Both folder names are set afresh for each run, so a name typed in an earlier run is not
    // offered again.
    CPUTF8StringToPString("Rudavar professionnels", settings.place.documentsName);
    CPGetIndString(kAssistantTexts, 28, settings.place.folderName);
    // The flags start as 1, 0, 0, 1 and the names empty, to be filled by the account pages.
    // Balances and the activity are deliberately absent from this loop and keep their values from
    // the previous run.
    for (size_t i = 0; i < settings.entries.size(); ++i) {
        settings.entries[i].create = i == 0 || i == 3 ? 1 : 0;
        settings.entries[i].name[0] = 0;
    }
    // Entry 3 has no page of its own where a default could be filled in, so it gets its name here,
    // after the loop has emptied it.
    CPGetIndString(kAssistantTexts, 8, settings.entries[3].name);
}

CPAssistantFormPanel* QLMUserNewRudavarAssistantForm::CreatePage(int16_t page)
{
    switch (page) {
    case 1: return new NewRudavarWelcome(this, fSettings);
    case 2:
    case 3:
    // Pages 2, 3 and 4 map to entries 0, 1 and 2, so page 3 edits entry 1. A page added among them
    // would shift this subtraction and both page-order methods.
    case 4: return new ComptePanel(this, fSettings.entries[size_t(page - 2)], page - 2);
    case 5: return new QLMRudavarFolderPanel(this, fSettings.place, fInDocuments);
    default: return nullptr;
    }
}

bool QLMUserNewRudavarAssistantForm::GetNextPage(int16_t& page)
{
    // Pages of accounts not asked for are skipped. With only the securities box ticked the order
    // is 1, 2, 4, 5, -1; with neither box it is 1, 2, 5, -1. Page 2 needs no test, as entry 0 is
    // always created.
    switch (page) {
    case 1: page = 2; return true;
    case 2: page = Creates(1) ? 3 : Creates(2) ? 4 : 5; return true;
    case 3: page = Creates(2) ? 4 : 5; return true;
    case 4: page = 5; return true;
    case 5: page = -1; return true;
    default: return false;
    }
}

bool QLMUserNewRudavarAssistantForm::GetPreviousPage(int16_t& page)
{
    // Each case looks for the nearest earlier page whose entry is created. With cash ticked and
    // securities not, page 5 goes back to 3, then 2, then 1.
    switch (page) {
    case 2: page = 1; return true;
    case 3: page = Creates(0) ? 2 : 1; return true;
    case 4: page = Creates(1) ? 3 : Creates(0) ? 2 : 1; return true;
    case 5: page = Creates(2) ? 4 : Creates(1) ? 3 : Creates(0) ? 2 : 1; return true;
    default: return false;
    }
}

void QLMUserNewRudavarAssistantForm::Finish(bool ok)
{
    // These locals are needed because the form may be gone once the base Finish returns; the
    // callback is copied, while the settings belong to the caller and are only referred to.
    QLMNewRudavarSettings& settings = fSettings;
    const std::function<void(const QLMNewRudavarSettings&)> create = fCreate;
    CPAssistantForm::Finish(ok);
    if (ok && create)
        create(settings);
}

void RunNewRudavarAssistant(QLMNewRudavarSettings& settings, std::function<void(const QLMNewRudavarSettings&)> create)
{
    // The function keeps no hold on the form, and the result arrives through the callback, not as
    // a return value. The settings must therefore stay alive until the assistant has finished.
    auto* assistant = new QLMUserNewRudavarAssistantForm(settings, std::move(create));
    assistant->Open(true);
}
