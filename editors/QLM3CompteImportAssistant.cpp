#include "editors/QLM3CompteImportAssistant.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPFilePath.h"
#include "core/CPStringLists.h"
#include "records/MontantSet.h"
#include "ui/CPAssistantFormItem.h"

namespace {

constexpr int16_t kTexts = 446;
constexpr int16_t kTitle = 20, kDeviseHeading = 21, kDeviseText = 22, kDeviseButton = 23, kDeviseLabel = 24;
constexpr int16_t kPrecedingUnlinking = 28, kPreceding = 29, kFollowing = 30, kImportHeading = 31,
                  kImportText = 32, kImported = 33, kImportFailed = 34;
constexpr int16_t kDevisePrefsTab = 2;
constexpr int16_t kDevisePage = 1, kImportPage = 2;

StringPtr Text(int16_t item, StringPtr out) { return CPGetIndString(kTexts, item, out); }

// The assistant's window title.
struct Title {
    Title() { Text(kTitle, text); }
    Str255 text;
};

} // namespace

QLM3CompteImportAssistantForm::QLM3CompteImportAssistantForm(QLMCompte& compte, Mode mode)
    : CPAssistantForm(&compte, Title().text), fCompte(compte), fMode(mode)
{
    SetFirstPage(mode == kWithDevise ? kDevisePage : kImportPage);
}

CPAssistantFormPanel* QLM3CompteImportAssistantForm::CreatePage(int16_t page)
{
    switch (page) {
    case kDevisePage: return new QLM3CompteImporAssistantImportDevisePanel(this);
    case kImportPage: return new QLM3CompteImporAssistantImportImportPanel(this);
    default: return nullptr;
    }
}

// The currency page leads to the import page, which is the last: it stays
// open for as many files as the user imports and is left with "Quitter".
bool QLM3CompteImportAssistantForm::GetNextPage(int16_t& page)
{
    if (fMode != kWithDevise || page != kDevisePage)
        return CPAssistantForm::GetNextPage(page);
    page = kImportPage;
    return true;
}

bool QLM3CompteImportAssistantForm::GetPreviousPage(int16_t& page)
{
    if (fMode != kWithDevise || page != kImportPage)
        return false;
    page = kDevisePage;
    return true;
}

// ---- The currency page

QLM3CompteImporAssistantImportDevisePanel::QLM3CompteImporAssistantImportDevisePanel(
    QLM3CompteImportAssistantForm* form)
    : CPAssistantFormPanel(form, 84), fForm(*form)
{
    Str255 text;
    SetAssistantTitle(Text(kDeviseHeading, text));
    SetPageTitle(Text(kDeviseText, text));
    new CPAssistantFormStaticText(this, 2, 0, 0, 16, 20, 42, Text(kDeviseLabel, text));
    fButton = new CPAssistantFormButton(this, 1, 0, 200, 16, 10, 24, Text(kDeviseButton, text));
}

void QLM3CompteImporAssistantImportDevisePanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item,
                                                                  int16_t flag)
{
    if (item == fButton) {
        QLMCompte& compte = fForm.GetCompte();
        compte.SetPrefsTab(kDevisePrefsTab);
        compte.RunPrefsDialog();
    }
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}

// ---- The import page

QLM3CompteImporAssistantImportImportPanel::QLM3CompteImporAssistantImportImportPanel(
    QLM3CompteImportAssistantForm* form)
    : CPAssistantFormPanel(form, 36), fForm(*form)
{
    QLMCompte& compte = form->GetCompte();
    const bool titres = compte.IsCompteTitres();
    Str255 text;
    SetAssistantTitle(Text(kImportHeading, text));
    SetPageTitle(Text(kImportText, text));
    // The two choices take the page's whole width in a smaller type: their
    // titles are longer than the page's column.
    fPreceding = new CPAssistantFormRadioBtn(this, 3, -10, 440, 16, 20, 20,
                                             Text(compte.GetLinkedFile() ? kPrecedingUnlinking : kPreceding, text),
                                             1, !titres);
    // A securities account takes in only the years that follow it.
    fPreceding->SetEnabled(!titres);
    fFollowing = new CPAssistantFormRadioBtn(this, 3, -10, 440, 16, 10, 20, Text(kFollowing, text), 1, titres);
    for (CPAssistantFormRadioBtn* choice : {fPreceding, fFollowing})
        choice->SetFont(false, 11, false);
    fButton = new CPAssistantFormButton(this, 1, 0, 200, 16, 30, 24, Text(kImportHeading, text));
}

void QLM3CompteImporAssistantImportImportPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item,
                                                                  int16_t flag)
{
    if (item == fButton)
        ImportCompte();
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}

void QLM3CompteImporAssistantImportImportPanel::ImportCompte()
{
    try {
        Import();
    } catch (const CPException& e) {
        if (e.GetCode() != 0)
            CPShowErrorAlert(e.GetCode(), e.GetMessage());
    } catch (...) {
        CPShowAlertFromList(kTexts, kImportFailed);
    }
}

void QLM3CompteImporAssistantImportImportPanel::Import()
{
    QLMCompte& compte = fForm.GetCompte();
    auto* list = dynamic_cast<QLMCompteList*>(compte.GetListModule());
    if (!list)
        return;
    CPFileSpec own, folder, file;
    compte.GetFileSpec(own);
    const bool inFolder = CPGetParentFolder(own, folder);
    const OSType types[] = {CPFourCC("CPT3")};
    if (!CPAskFileToSelect(nullptr, inFolder ? &folder : nullptr, types, 1, file))
        return;
    // Its own operations taken in again would double every one of them.
    compte.RefuseOwnFile(file);

    // The register's import has told the user why when it answers false; a
    // preceding year keeps the balances within the same undoable action.
    const bool imported = list->ImportFileWithOptions(file, false, fPreceding->GetIntValue() != 0);
    // No account here takes its carried-forward amounts from another file
    // (GetLinkedFile answers false), so there is no link to remove.
    if (imported)
        CPShowNoteFromList(kTexts, kImported);
}

void QLMRunCompteImportAssistant(QLMCompte& compte)
{
    auto* assistant = new QLM3CompteImportAssistantForm(compte, QLM3CompteImportAssistantForm::kWithoutDevise);
    assistant->Open(true);
}

void QLMRunCompteImportAssistantWithDevise(QLMCompte& compte)
{
    auto* assistant = new QLM3CompteImportAssistantForm(compte, QLM3CompteImportAssistantForm::kWithDevise);
    assistant->Open(true);
}
