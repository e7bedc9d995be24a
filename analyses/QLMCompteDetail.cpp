/*
 * Lets a detail list be filtered again by a search mask, in place or in a new detail. A search
 * starts from a copy of the last mask, which a dialog edits or a stored selection replaces;
 * ApplySearch then turns it into a filter, remembers it and reloads the list. QLMSearchDetail
 * holds this sequence, and QLMCompteDetail supplies the account's dialog and filter. The two
 * NewCompteDetail functions build and open such a detail.
 */
#include "analyses/QLMCompteDetail.h"

#include "account/selection/QLMSelectionMaskEngine.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"
#include "storage/CPSetDialogs.h"

#include <memory>

namespace {

constexpr int16_t kSearchNameList = 376, kSearchNameItem = 15;  // "personnalisé"

QLMDetailFilter* NewCompteSelectionFilter(QLMCompte& compte, const QLMSelectionMask& mask, ConstStringPtr name)
{
    Handle selection = nullptr;
    if (!QLMSelectionMaskEngine::BuildRudavaRelection(mask, selection, CPNativeDataFormat(), compte))
        return nullptr;
    // The filter is told the same data format the selection was built in; with a different one it
    // would misread the selection.
    return new QLMRudavaRelectionDetailFilter(compte, false, kDetailAllStates, kDetailBothSides, selection,
                                              CPNativeDataFormat(), name);
}

} // namespace

// ---------------------------------------------------------------------------

StringPtr QLMSearchDetail::GetSearchName(StringPtr out)
{
    return CPGetIndString(kSearchNameList, kSearchNameItem, out);
}

bool QLMSearchDetail::OptionKeyDown() { return (CPGetCurrentKeyModifiers() & kCPOptionKey) != 0; }

bool QLMSearchDetail::ChooseStoredSelection(CPResourceSet* set, QLMSelectionMask& mask, StringPtr name)
{
    ResID id = 0;
    Str255 prompt;
    if (!set || !CPSetResourceChooser::ChooseResource(set->GetItemsLabel(prompt), *set, id) || !set->HasResource(id))
        return false;
    // Read into a separate holder, so that the caller's mask and name stay untouched when the read
    // fails.
    QLMSelectionMaskHolder read;
    if (!set->TryReadResource(id, &read.Get(), int32_t(sizeof(QLMSelectionMask))))
        return false;
    QLMSelectionMask::Copy(read.Get(), mask);
    set->GetResourceName(id, name);
    return true;
}

bool QLMSearchDetail::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command == kDetailNewSearchCommand || command == kDetailNewWindowCommand) {
        enabled = fSearching;
        return true;
    }
    return QLMDetail::GetCommandStatus(command, enabled, marked);
}

void QLMSearchDetail::NewSearch()
{
    QLMSelectionMaskHolder mask;
    if (fSearching)
        QLMSelectionMask::Copy(fLastSearch.Get(), mask.Get());
    if (OptionKeyDown()) {
        Str255 name;
        if (ChooseStoredSelection(GetSelectionsSet(), mask.Get(), name))
            ApplySearch(mask.Get());
        // Leaves even when nothing was chosen, so cancelling the chooser does not bring up the
        // mask dialog.
        return;
    }
    if (RunMaskDialog(mask.Get()))
        ApplySearch(mask.Get());
}

void QLMSearchDetail::NewSearchWindow()
{
    QLMSelectionMaskHolder mask;
    if (fSearching)
        QLMSelectionMask::Copy(fLastSearch.Get(), mask.Get());
    // The mask passed on is a copy, so this detail keeps its own filter and last search.
    SearchInNewDetail(mask.Get());
}

void QLMSearchDetail::ApplySearch(const QLMSelectionMask& mask)
{
    // Built before anything changes: a mask that gives no criteria leaves the detail as it is.
    QLMDetailFilter* filter = MakeSearchFilter(mask);
    if (!filter)
        return;
    // The new filter must be in place before the reload. Keeping the mask in fLastSearch lets the
    // next search start from it; both callers pass a mask of their own, never fLastSearch itself.
    ReplaceFilter(filter);
    fSearching = true;
    QLMSelectionMask::Copy(mask, fLastSearch.Get());
    Clear();
    Reload();
}

// ---------------------------------------------------------------------------

QLMCompteDetail::QLMCompteDetail(QLMCompte& compte, void* printOwnerParent, CPModelObject* container,
                                 QLMDetailFilter* filter, DeviseCode reference, DeviseCode display, uint8_t mode,
                                 CPResourceSet* pageSetups, bool ownsFilter)
    : QLMSearchDetail(printOwnerParent, container, filter, reference, display, mode, compte.GetGroup(), pageSetups,
                      ownsFilter),
      QLMCompteModuleLink(compte)
{
}

bool QLMCompteDetail::RunMaskDialog(QLMSelectionMask& mask) { return GetCompte().RunSearchMaskDialog(mask); }

void QLMCompteDetail::SearchInNewDetail(const QLMSelectionMask& mask) { GetCompte().ChooseSelectionDetail(mask); }

QLMDetailFilter* QLMCompteDetail::MakeSearchFilter(const QLMSelectionMask& mask)
{
    Str255 name;
    return NewCompteSelectionFilter(GetCompte(), mask, GetSearchName(name));
}

QLMCompteDetail* NewCompteDetail(QLMCompte& compte, QLMDetailFilter* filter, uint8_t mode, CPResourceSet* pageSetups,
                                 bool ownsFilter)
{
    const DeviseCode devise = compte.GetDevise();
    // The account's currency serves as both reference and display, and its model object as the
    // container.
    return NewCompteDetail(compte, &compte.GetModelObject(), filter, devise, devise, mode, pageSetups, ownsFilter);
}

QLMCompteDetail* NewCompteDetail(QLMCompte& compte, CPModelObject* container, QLMDetailFilter* filter,
                                 DeviseCode reference, DeviseCode display, uint8_t mode, CPResourceSet* pageSetups,
                                 bool ownsFilter)
{
    // The account is passed as a void pointer, which loses its type: whoever casts it back must
    // use QLMCompte and not one of its bases.
    auto detail = std::make_unique<QLMCompteDetail>(compte, &compte, container, filter, reference, display, mode,
                                                    pageSetups, ownsFilter);
    // The unique_ptr frees the detail if Open throws. Once it is open, the caller gets the bare
    // pointer.
    detail->Open(nullptr);
    return detail.release();
}
