// The detail windows of an account: by selection mask, by saved selection,
// by bank statement.
#include "account/QLMCompte.h"

#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/QLMSelectionMask.h"
#include "storage/CPResourceSet.h"
#include "storage/CPSetDialogs.h"

namespace {

// Not owned, and null until something is installed, so each use below tests it first.
QLMCompteDetailWindows* gDetailWindows = nullptr;

constexpr int16_t kSearchTitleList = 408, kSearchTitle = 12; // "Détail"
constexpr int16_t kSearchNameList = 376, kSearchName = 15;   // "personnalisé"

} // namespace

QLMCompteDetailWindows* QLMSetCompteDetailWindows(QLMCompteDetailWindows* windows)
{
    QLMCompteDetailWindows* previous = gDetailWindows;
    gDetailWindows = windows;
    return previous;
}

QLMCompteDetailWindows* QLMGetCompteDetailWindows() { return gDetailWindows; }

// Null means that no detail windows are installed or that the mask gave no criteria. The mask
// itself is passed on as well as the criteria built from it.
QLMCompteModuleLink* QLMCompte::ShowSelectionDetail(const QLMSelectionMask& mask, ConstStringPtr name)
{
    if (!gDetailWindows)
        return nullptr;
    std::unique_ptr<QLMDetailCriteria> criteria = gDetailWindows->BuildCriteria(*this, mask);
    if (!criteria)
        return nullptr;
    // The window takes the criteria over; if it cannot be built, they go with the exception.
    return gDetailWindows->OpenSelectionDetail(*this, std::move(criteria), mask, name);
}

// An id of 0, an unknown id or an unreadable mask opens nothing. Otherwise the saved mask takes
// the same path as one made by hand, with the selection's name.
QLMCompteModuleLink* QLMCompte::ShowSavedSelectionDetail(ResID id)
{
    CPResourceSet* set = GetSelectionsSet();
    if (!set || id == 0 || !set->HasResource(id))
        return nullptr;
    QLMSelectionMaskHolder mask; // its lists are freed on every path
    if (!set->TryReadResource(id, &mask.Get(), int32_t(sizeof(QLMSelectionMask))))
        return nullptr;
    // Starts as an empty Pascal string, so it is valid even before the name is fetched.
    Str255 name = {};
    set->GetResourceName(id, name);
    return ShowSelectionDetail(mask.Get(), name);
}

QLMCompteModuleLink* QLMCompte::ShowReleveDetail(ConstStringPtr releve)
{
    return gDetailWindows ? gDetailWindows->OpenReleveDetail(*this, releve) : nullptr;
}

// The mask is edited in place. Without installed dialogs the answer is false, which callers treat
// like a cancelled dialog.
bool QLMCompte::RunSearchMaskDialog(QLMSelectionMask& mask)
{
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    Str255 title;
    CPGetIndString(kSearchTitleList, kSearchTitle, title);
    return dialogs && dialogs->RunSelectionMaskDialog(*this, title, mask, kQLMSearchMaskOptions);
}

// With the Option key down the user picks a saved selection and start is ignored; otherwise a copy
// of start is edited in the search dialog.
void QLMCompte::ChooseSelectionDetail(const QLMSelectionMask& start)
{
    if ((CPGetCurrentKeyModifiers() & kCPOptionKey) != 0) {
        CPResourceSet* set = GetSelectionsSet();
        ResID id = 0;
        Str255 prompt;
        if (set && CPSetResourceChooser::ChooseResource(set->GetItemsLabel(prompt), *set, id))
            ShowSavedSelectionDetail(id);
        // Leaves even when nothing was chosen, so cancelling the chooser does not bring up the
        // search dialog.
        return;
    }
    QLMSelectionMaskHolder mask;
    // Goes through Copy because the holder frees the lists of its mask, which must not be those of
    // start.
    QLMSelectionMask::Copy(start, mask.Get());
    if (!RunSearchMaskDialog(mask.Get()))
        return;
    Str255 name;
    CPGetIndString(kSearchNameList, kSearchName, name);
    ShowSelectionDetail(mask.Get(), name);
}

// Begins from the mask a new holder provides.
void QLMCompte::DoDetailCommand()
{
    QLMSelectionMaskHolder mask;
    ChooseSelectionDetail(mask.Get());
}
