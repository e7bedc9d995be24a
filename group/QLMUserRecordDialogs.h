// The record dialogs of the group's sets (category, allocation, currency,
// account reference, colour, budget item) and the group's preferences
// dialog. The dialog engine implements them; tests answer them by script.
// With none installed every dialog answers cancel.
#pragma once

#include "account/QLMCompteServices.h"
#include "core/CPFilePath.h"
#include "core/CPTypes.h"
#include "records/CategorieRecords.h"
#include "records/ImmobilisationRecords.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"

#include <vector>

class CPResourceSet;
class QLMUserPreferences;
struct QLMSelectionMask;

// What the category dialog shows and gives back: the budget item and the
// family it places the category under (0: none).
struct QLMUserCategorieDialogRun {
    StringPtr name = nullptr; // 256 bytes, edited in place
    Categorie* record = nullptr;
    bool exists = false;
    CPResourceSet* postes = nullptr;
    ResID poste = 0;
    CPResourceSet* families = nullptr;
    ResID family = 0;
    int16_t decimals = 2;
    bool thousands = false;
    CPPoint* position = nullptr;
};

// What a group mask dialog edits: each asks for its own permissions (list
// scopes, sub-operations) and a saved selection for the renaming form.
enum QLMUserMaskMode : int16_t {
    kQLMUserMaskFilter = 0,
    kQLMUserMaskSelection = 1,
    kQLMUserMaskSearch = 2,
    // "Atteindre..." of a detail list: no list scope, no sub-operations.
    kQLMUserMaskFind = 3,
};

// What each mode lets the dialog offer: the renaming form for a saved
// selection, list scopes for a search, sub-operations unless finding.
constexpr QLMMaskDialogOptions QLMUserMaskOptions(int16_t mode)
{
    return {mode == kQLMUserMaskSelection, mode == kQLMUserMaskSearch, mode != kQLMUserMaskFind, false};
}

class QLMUserRecordDialogs {
public:
    virtual ~QLMUserRecordDialogs() = default;

    virtual bool RunCategorieDialog(QLMUserCategorieDialogRun&) { return false; }
    virtual bool RunAffectationDialog(StringPtr, Affectation&, int16_t /*decimals*/, bool /*thousands*/, CPPoint*)
    {
        return false;
    }
    // The group gives its main currency.
    virtual bool RunDeviseDialog(QLMUserPreferences&, StringPtr, Devise&, bool /*thousands*/) { return false; }
    // The account file is located relative to the group's file, through the group's file references.
    virtual bool RunCompteRefDialog(QLMUserPreferences&, StringPtr, UserCompte&, const CPFileSpec& /*groupFile*/)
    {
        return false;
    }
    // Dialog 1105: a name of up to 255 characters and a colour.
    virtual bool RunColorDialog(StringPtr, CPRGBColor&) { return false; }
    // Dialog 1102: a name and an optional colour among the group's (colorID 0: none).
    virtual bool RunPosteDialog(StringPtr, Poste&, CPResourceSet& /*colors*/) { return false; }
    // The group's selection-mask dialog on a name (or a title) and a mask,
    // its criteria naming the group's lists; mode is a QLMUserMaskMode, run
    // as the options of that mode.
    virtual bool RunSelectionMaskDialog(QLMUserPreferences& group, StringPtr name, QLMSelectionMask& mask,
                                        int16_t mode)
    {
        return RunSelectionMaskDialog(group, name, mask, QLMUserMaskOptions(mode));
    }
    // The same dialog with its four options as they are.
    virtual bool RunSelectionMaskDialog(QLMUserPreferences&, StringPtr, QLMSelectionMask&,
                                        const QLMMaskDialogOptions&)
    {
        return false;
    }
    // The multiple choice among the group's account files: files holds them
    // all and keeps those chosen; false on cancel.
    virtual bool ChooseCompteFiles(QLMUserPreferences&, std::vector<CPFileSpec>&) { return false; }
    // The group's preferences dialog on its current page.
    virtual void OpenPreferencesDialog(QLMUserPreferences&) {}

    // The business records' dialogs. decimals and thousands format the
    // amounts; the colour chooser keeps its place as the implementation's.
    virtual bool RunTauxTVADialog(QLMUserPreferences&, StringPtr, TauxTVA&, int16_t /*decimals*/, bool /*thousands*/)
    {
        return false;
    }
    virtual bool RunAffaireDialog(QLMUserPreferences&, StringPtr, UserAffaire&, bool /*thousands*/)
    {
        return false;
    }
    virtual bool RunArticleDialog(QLMUserPreferences&, StringPtr, Article&, int16_t /*decimals*/, bool /*thousands*/)
    {
        return false;
    }
    virtual bool RunFamilleDialog(QLMUserPreferences&, StringPtr, UserCatFamily&) { return false; }
    virtual bool RunImmobilisationDialog(QLMUserPreferences&, StringPtr, Immobilisation&, int16_t /*decimals*/,
                                         bool /*thousands*/)
    {
        return false;
    }
    virtual bool RunExternLinkDialog(QLMUserPreferences&, StringPtr, QLMExternLink&) { return false; }
    // The record's period names it: name is only written.
    virtual bool RunDeclarationTVADialog(QLMUserPreferences&, DeclarationTVA&, StringPtr /*name*/) { return false; }
    // With its directory part: the directory among the group's external
    // links and both identifier texts (256 bytes each, edited in place).
    virtual bool RunTiersDialog(QLMUserPreferences&, StringPtr, UserTiers&, StringPtr /*personId*/,
                                StringPtr /*companyId*/, bool /*thousands*/)
    {
        return false;
    }
};
