// The last page of the assistants that make a new group folder: where and
// under which name, "Dans le dossier <documents folder> de Documents" with
// the folder's name, or "À un autre endroit…" chosen in a save dialog.
// "Suite" fixes the target folder, and refuses a folder that exists
// already; when the documents folder can neither be found nor made the
// page stays, so that no target of an earlier run is used.
#pragma once

#include "core/CPFilePath.h"
#include "ui/CPAssistantForm.h"

class CPAssistantFormEditText;
class CPAssistantFormRadioBtn;

// What the page edits; kept for the whole run of the program by its owner.
struct QLMRudavarPlace {
    CPFileSpec target{};
    Str255 documentsName = {0};
    Str255 folderName = {0};
};

class QLMRudavarFolderPanel : public CPAssistantFormPanel {
public:
    // The page's step title and header (list 423 items 22 and 23).
    QLMRudavarFolderPanel(CPAssistantForm* assistant, QLMRudavarPlace& place, bool inDocuments);

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;

    CPAssistantFormRadioBtn* GetDocumentsRadio() const { return fDocuments; }
    CPAssistantFormRadioBtn* GetOtherRadio() const { return fOther; }
    CPAssistantFormEditText* GetFolderField() const { return fFolder; }

private:
    // False when the page must stay.
    bool FixTarget();

    QLMRudavarPlace& fPlace;
    CPAssistantFormRadioBtn* fDocuments;
    CPAssistantFormEditText* fFolder;
    CPAssistantFormRadioBtn* fOther;
};
