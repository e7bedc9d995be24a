// The new-account assistant: seven pages that choose how the account is made
// (empty, empty and then set up, from a model file, or taking items of another
// account), where and under which name; the account is made after the window
// has closed.
#pragma once

#include "account/QLMCompteCopyOptions.h"
#include "core/CPArray_T.h"
#include "core/CPFilePath.h"
#include "ui/CPAssistantForm.h"

class QLMCompte;
class QLMUserPreferences;

// What the application does for the assistant: make and open an account
// document, copy a model file, show an account in the main windows and set
// it up.
class QLMNewCompteMaker {
public:
    virtual ~QLMNewCompteMaker() = default;
    // A new account document at the file (a file there is replaced), opened;
    // null when it cannot be made (the maker has said why).
    virtual QLMCompte* CreateCompte(const CPFileSpec& file) = 0;
    virtual bool CopyFileToFolder(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name) = 0;
    // Each main window selects the account in its source list.
    virtual void ShowCompte(QLMCompte& compte) = 0;
    // The accounts setup assistant on a new account, run modally.
    virtual void RunSetupAssistant(QLMCompte& compte) = 0;
};

enum class QLMNewCompteKind : int16_t { kEmpty = 1, kEmptySetUp = 2, kModel = 3, kCopy = 4 };

class QLMNewCompteAssistantForm : public CPAssistantForm {
public:
    QLMNewCompteAssistantForm(QLMUserPreferences& group, QLMNewCompteMaker& maker);

    void Finish(bool ok) override;
    CPAssistantFormPanel* CreatePage(int16_t page) override;
    bool GetNextPage(int16_t& page) override;
    bool GetPreviousPage(int16_t& page) override;

    QLMUserPreferences& GetGroup() const { return fGroup; }
    QLMNewCompteKind fKind = QLMNewCompteKind::kEmptySetUp;
    CPFileSpec fNewFile{};
    CPFileSpec fModelFile{};
    QLMCompteCopyOptions fCopyOptions;
    bool fAddToGroup = true;
    bool fInGroupFolder = true;
    // The name typed for the file in the group's folder.
    Str255 fName;

private:
    QLMUserPreferences& fGroup;
    QLMNewCompteMaker& fMaker;
};

// Runs the assistant modally on the group.
void QLMRunNewCompteAssistant(QLMUserPreferences& group, QLMNewCompteMaker& maker);

// Makes the account; true when something was made. The account made is
// handed back for the kinds other than the model's.
bool QLMCreateNewCompte(QLMNewCompteKind kind, const CPFileSpec& newFile, const CPFileSpec& modelFile,
                        const QLMCompteCopyOptions& options, bool addToGroup, QLMUserPreferences& group,
                        QLMNewCompteMaker& maker, QLMCompte*& out);
