/*
 * Gathers a kind of data, a source file and a target folder into the caller's settings, then hands
 * them to a callback. A run shows three pages: the welcome page, the file page of the chosen kind,
 * and the folder page. Pages share nothing but the settings object, which they write before
 * passing the click to the base class, because GetNextPage reads the kind from it. That object is
 * held by reference throughout and must outlive the assistant.
 */
#include "prefs/QLMUserImportRudavarAssistantForm.h"

#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPAssistantFormItem.h"

namespace {

// These values are kept in settings.kind between runs. The page order tests only for kXMD, so any
// other value leads to the QIF page.
constexpr int32_t kQIF = 1;
constexpr int32_t kXMD = 2;

// True only for a click on the assistant's own next button; the pointer is compared as well as the
// id, and a null item gives false.
bool IsForward(CPAssistantFormPanel& page, CPFormViewItem* item, int16_t flag)
{
    return item && item->GetId() == kAssistantNextId && flag == kFormChangeClicked &&
           item == static_cast<CPFormViewItem*>(page.GetAssistant()->GetNextButton());
}

class ImportRudavarWelcome : public CPAssistantFormPanel {
public:
    ImportRudavarWelcome(CPAssistantForm* assistant, QLMImportRudavarSettings& settings)
        : CPAssistantFormPanel(assistant, 54), fSettings(settings)
    {
        SetAssistantTitle(QLMPrefsText(kImportAssistantTexts, 2));
        SetPageTitle(QLMPrefsText(kImportAssistantTexts, 3));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 15, 18, QLMPrefsText(kImportAssistantTexts, 4));
        // The radio that starts on comes from the stored kind, so a second run opens with the
        // previous choice.
        fQIF = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 10, 20, QLMPrefsText(kImportAssistantTexts, 5), 1,
                                           settings.kind == kQIF ? 1 : 0);
        fXMD = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 2, 20, QLMPrefsText(kImportAssistantTexts, 6), 1,
                                           settings.kind == kXMD ? 1 : 0);
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 18, QLMPrefsText(kImportAssistantTexts, 7));
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        // The kind must be stored before the event goes on to the base class below, since
        // GetNextPage chooses between pages 2 and 3 by it.
        if (IsForward(*this, item, flag)) {
            if (fQIF->GetIntValue() != 0)
                fSettings.kind = kQIF;
            else if (fXMD->GetIntValue() != 0)
                fSettings.kind = kXMD;
        }
        // Neither radio is on at first if the stored kind is neither 1 nor 2; the button then
        // stays disabled until one is chosen.
        SetButtonEnabled(kAssistantNextId, fQIF->GetIntValue() != 0 || fXMD->GetIntValue() != 0);
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

private:
    QLMImportRudavarSettings& fSettings;
    CPAssistantFormRadioBtn* fQIF;
    CPAssistantFormRadioBtn* fXMD;
};

// Pages 2 (QIF) and 3 (XMD): "Suite" asks for the file and takes only one of the kind's ending.
class FilePanel : public CPAssistantFormPanel {
public:
    // One class serves both kinds: qif selects texts 8, 9 and 10 of the list for title, heading
    // and error, otherwise 11, 12 and 13.
    FilePanel(CPAssistantForm* assistant, QLMImportRudavarSettings& settings, bool qif)
        : CPAssistantFormPanel(assistant, qif ? 36 : 54), fSettings(settings), fQIF(qif)
    {
        SetAssistantTitle(QLMPrefsText(kImportAssistantTexts, qif ? 8 : 11));
        SetPageTitle(QLMPrefsText(kImportAssistantTexts, qif ? 9 : 12));
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        if (IsForward(*this, item, flag)) {
            CPFileSpec chosen;
            // Cancelling returns before the base handler, so the page stays and the stored source
            // is unchanged.
            if (!CPAskFileToOpen(QLMPrefsText("Ouvrir"), nullptr, nullptr, -1, chosen))
                return;
            // A file with the wrong ending is refused before it reaches the settings, and the user
            // can click again to choose another.
            if (!CPFileNameEndsWith(chosen, QLMPrefsText(fQIF ? ".qif" : ".xmd"), false)) {
                CPShowAlertFromList(kImportAssistantTexts, fQIF ? 10 : 13);
                return;
            }
            fSettings.source = chosen;
        }
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

private:
    QLMImportRudavarSettings& fSettings;
    bool fQIF;
};

} // namespace

QLMUserImportRudavarAssistantForm::QLMUserImportRudavarAssistantForm(
    QLMImportRudavarSettings& settings, std::function<void(const QLMImportRudavarSettings&)> import, void* context)
    : CPAssistantForm(context, QLMPrefsText(kAssistantTexts, 1)), fSettings(settings), fImport(std::move(import))
{
    // Emptying the name makes CreatePage put in the default one for this run. The kind and the
    // source are not touched, which is how they carry over.
    settings.place.folderName[0] = 0;
    CPUTF8StringToPString("Rudavar professionnels", settings.place.documentsName);
}

CPAssistantFormPanel* QLMUserImportRudavarAssistantForm::CreatePage(int16_t page)
{
    switch (page) {
    case 1: return new ImportRudavarWelcome(this, fSettings);
    case 2:
    case 3: return new FilePanel(this, fSettings, page == 2);
    case 4:
        // Only an empty name is replaced, so one already stored by the folder page survives when
        // that page is created again in the same run.
        if (fSettings.place.folderName[0] == 0)
            CPGetIndString(kAssistantTexts, 28, fSettings.place.folderName);
        return new QLMRudavarFolderPanel(this, fSettings.place, true);
    default: return nullptr;
    }
}

bool QLMUserImportRudavarAssistantForm::GetNextPage(int16_t& page)
{
    // With kind 2 the pages run 1, 3, 4, and then -1, which marks the end; with kind 1 they run 1,
    // 2, 4, -1. An unknown page returns false and leaves page as it was.
    switch (page) {
    case 1: page = fSettings.kind == kXMD ? 3 : 2; return true;
    case 2:
    case 3: page = 4; return true;
    case 4: page = -1; return true;
    default: return false;
    }
}

bool QLMUserImportRudavarAssistantForm::GetPreviousPage(int16_t& page)
{
    // Must mirror GetNextPage: page 4 goes back to the file page of the stored kind, and -1 goes
    // back to 4. Page 1 has nothing before it and returns false.
    switch (page) {
    case 2:
    case 3: page = 1; return true;
    case 4: page = fSettings.kind == kXMD ? 3 : 2; return true;
    case -1: page = 4; return true;
    default: return false;
    }
}

void QLMUserImportRudavarAssistantForm::Finish(bool ok)
{
    // The base Finish can end the life of this object, so the settings reference and a copy of the
    // callback are taken into locals first. No member may be used after that call.
    QLMImportRudavarSettings& settings = fSettings;
    const std::function<void(const QLMImportRudavarSettings&)> import = fImport;
    CPAssistantForm::Finish(ok);
    if (ok && import)
        import(settings);
}

void RunImportRudavarAssistant(QLMImportRudavarSettings& settings,
                               std::function<void(const QLMImportRudavarSettings&)> import)
{
    // No pointer to the form is kept here. The settings are bound by reference, so a caller must
    // not pass an object that dies when this function returns.
    auto* assistant = new QLMUserImportRudavarAssistantForm(settings, std::move(import));
    assistant->Open(true);
}
