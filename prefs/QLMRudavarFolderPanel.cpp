/*
 * Builds the page that asks where a new folder of accounts goes, and turns the answer into the
 * target of the QLMRudavarPlace it was given. The two choices settle the target at different
 * moments: the other place when its radio is turned on, through a save dialog, and the documents
 * folder only when the next button is clicked, through FixTarget. HandleItemChanged is the meeting
 * point, and passes the event to the base class unless FixTarget refuses.
 */
#include "prefs/QLMRudavarFolderPanel.h"

#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPStringLists.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPAssistantFormItem.h"

namespace {

constexpr int16_t kErrors = 258;
constexpr int16_t kFileError = 3;

} // namespace

QLMRudavarFolderPanel::QLMRudavarFolderPanel(CPAssistantForm* assistant, QLMRudavarPlace& place, bool inDocuments)
    : CPAssistantFormPanel(assistant, 36), fPlace(place)
{
    SetAssistantTitle(QLMPrefsText(kAssistantTexts, 22));
    SetPageTitle(QLMPrefsText(kAssistantTexts, 23));
    new CPAssistantFormStaticText(
        this, 2, 0, 0, 10, 20, 36,
        QLMPrefsText("Veuillez indiquer à quel endroit et sous quel nom créer le dossier des comptes :"));
    QLMPrefsText documents("Dans le dossier ^1 de Documents");
    CPReplaceParam(documents.text, '1', place.documentsName);
    fDocuments = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 10, 20, documents, 1, inDocuments ? 1 : 0);
    new CPAssistantFormStaticText(this, 2, 35, 100, 10, 10, 18, QLMPrefsText("Nom du dossier"));
    fFolder = new CPAssistantFormEditText(this, 3, 150, 220, 12, 1, 22, place.folderName, false);
    fOther = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 10, 20, QLMPrefsText("À un autre endroit…"), 1,
                                         inDocuments ? 0 : 1);
    new CPAssistantFormStaticText(
        this, 2, 0, 0, 10, 20, 36,
        QLMPrefsText("Attention : notez bien l'endroit où vous avez choisi de créer vos comptes."));
}

bool QLMRudavarFolderPanel::FixTarget()
{
    // The typed name goes into fPlace before any check, so it is stored even when the page is then
    // refused.
    fFolder->GetText(fPlace.folderName, 255);
    // With the other place chosen, the target is left as it is and the folder name plays no part
    // in it.
    if (fDocuments->GetIntValue() == 0)
        return true;
    CPFileSpec documents;
    CPFileSpec parent;
    // The subfolder is looked up first and created only when the lookup fails; the alert needs
    // both to fail, or no documents folder at all.
    if (!CPGetDocumentsFolder(documents) ||
        (!CPFindSubfolder(documents, fPlace.documentsName, parent) &&
         !CPGetOrCreateSubfolder(documents, fPlace.documentsName, parent))) {
        CPShowAlertFromList(kErrors, kFileError);
        return false;
    }
    CPFileSpec target;
    // A failed lookup is the wanted outcome here: the code relies on it to fill target with the
    // place of the folder still to be made.
    if (CPFindSubfolder(parent, fPlace.folderName, target)) {
        QLMPrefsText message("Un dossier portant le nom ^1 existe déjà !");
        CPReplaceParam(message.text, '1', fPlace.folderName);
        CPShowAlert(message);
        return false;
    }
    // A name that names no folder of it ("", "..") leaves no target.
    if (CPFileSpecIsEmpty(target)) {
        CPShowAlertFromList(kErrors, kFileError);
        return false;
    }
    // Assigned only after the last check, so a refused attempt leaves the earlier target
    // unchanged.
    fPlace.target = target;
    return true;
}

void QLMRudavarFolderPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    const bool forward = item && item->GetId() == kAssistantNextId && flag == kFormChangeClicked &&
                         item == static_cast<CPFormViewItem*>(GetAssistant()->GetNextButton());
    // The dialog opens as soon as this radio is turned on. Cancelling it sets the documents radio
    // again and leaves the target alone.
    if (item == fOther && flag == kFormChangeValue && fOther->GetIntValue() != 0) {
        CPFileSpec chosen;
        if (CPAskFileToSave(QLMPrefsText(kAssistantTexts, 27), QLMPrefsText(kAssistantTexts, 28), nullptr, 0, chosen))
            fPlace.target = chosen;
        else
            fDocuments->SetIntValue(1);
    } else if (forward && !FixTarget()) {
        // Returning before the base handler sees the click is what keeps the page open.
        return;
    }
    Str255 name;
    fFolder->GetText(name, 255);
    // name[0] is the length byte of the Pascal string: an empty name gives 0 and disables the
    // button, unless the other place is chosen, which needs no name.
    SetButtonEnabled(kAssistantNextId, fOther->GetIntValue() != 0 || name[0] != 0);
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}
