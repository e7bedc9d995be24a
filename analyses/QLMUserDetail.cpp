/*
 * Opens lists of operations for a group of accounts, on a filter the caller supplies or on one
 * made by a search. A search fills a selection mask, builds a native selection from it, wraps that
 * in a filter and gives the filter to a new detail. Each detail is registered with its group from
 * construction to destruction.
 */
#include "analyses/QLMUserDetail.h"

#include "analyses/QLMUserDetailFilter.h"
#include "core/CPStringLists.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserSelection.h"
#include "storage/CPResourceSet.h"

#include <memory>

namespace {

constexpr int16_t kUserTitleList = 407;
constexpr int16_t kUserSearchTitle = 8;  // "Recherche d'opérations"
constexpr int16_t kUserGlobalTitle = 7;  // "Détail global"
constexpr uint8_t kUserEveryAccount = 1; // the module kind of every account of the group

// False also when the group has no dialogs service, so the search then stops as it does on a
// cancelled dialog.
bool RunUserMaskDialog(QLMUserPreferences& group, int16_t titleItem, QLMSelectionMask& mask)
{
    QLMUserRecordDialogs* dialogs = group.GetServices().dialogs;
    Str255 title;
    CPGetIndString(kUserTitleList, titleItem, title);
    return dialogs && dialogs->RunSelectionMaskDialog(group, title, mask, kQLMSearchMaskOptions);
}

// Null when no selection can be built from the mask, so callers must test the result. The
// selection is built and read in the same data format; the two arguments must stay equal.
QLMDetailFilter* NewUserSelectionFilter(QLMUserPreferences& group, uint8_t kind, const QLMSelectionMask& mask,
                                    ConstStringPtr name)
{
    Handle selection = nullptr;
    if (!BuildUserSelection(mask, selection, CPNativeDataFormat(), group))
        return nullptr;
    return new QLMUserSelectionDetailFilter(group, kind, false, kDetailAllStates, kDetailBothSides, selection,
                                            CPNativeDataFormat(), name);
}

} // namespace

QLMUserDetail::QLMUserDetail(QLMUserPreferences& group, void* printOwnerParent, CPModelObject* container,
                             QLMDetailFilter* filter, DeviseCode reference, DeviseCode display, uint8_t mode,
                             CPResourceSet* pageSetups, bool ownsFilter)
    : QLMSearchDetail(printOwnerParent, container, filter, reference, display, mode, &group, pageSetups, ownsFilter),
      CPLifeDependant(&group), fUser(group)
{
    // Paired with RemoveModule in the destructor, so the group never keeps a pointer to a
    // destroyed detail.
    group.AddModule(this);
}

QLMUserDetail::~QLMUserDetail() { fUser.RemoveModule(this); }

CPResourceSet* QLMUserDetail::GetSelectionsSet() { return fUser.GetOpSelectionsSet(); }

bool QLMUserDetail::RunMaskDialog(QLMSelectionMask& mask) { return RunUserMaskDialog(fUser, kUserSearchTitle, mask); }

// The mask is only a starting point: the user is asked again, and this detail keeps its own
// filter.
void QLMUserDetail::SearchInNewDetail(const QLMSelectionMask& mask) { QLMSearchUserOperations(fUser, mask); }

QLMDetailFilter* QLMUserDetail::MakeSearchFilter(const QLMSelectionMask& mask)
{
    Str255 name;
    return NewUserSelectionFilter(fUser, kUserEveryAccount, mask, GetSearchName(name));
}

// Amounts are both reckoned and shown in the group's main currency.
QLMUserDetail* NewUserDetail(QLMUserPreferences& group, QLMDetailFilter* filter, uint8_t mode,
                             CPResourceSet* pageSetups, bool ownsFilter)
{
    const DeviseCode main = group.GetMainDeviseCode();
    auto detail = std::make_unique<QLMUserDetail>(group, &group, &group.GetModelObject(), filter, main, main, mode,
                                                  pageSetups, ownsFilter);
    // The detail is released only once open: if Open throws, it is destroyed and leaves the
    // group's modules.
    detail->Open(nullptr);
    return detail.release();
}

// Here the module's model object is the container, not the group's, and the caller picks both
// currencies.
QLMUserDetail* NewUserDetail(QLMUserPreferences& group, QLMModule& module, QLMDetailFilter* filter,
                             DeviseCode reference, DeviseCode display, uint8_t mode, CPResourceSet* pageSetups,
                             bool ownsFilter)
{
    auto detail = std::make_unique<QLMUserDetail>(group, &group, module.GetModelObject(), filter, reference, display,
                                                  mode, pageSetups, ownsFilter);
    detail->Open(nullptr);
    return detail.release();
}

void QLMSearchUserOperations(QLMUserPreferences& group, const QLMSelectionMask& start)
{
    QLMSelectionMaskHolder mask;
    // The choice is made on a copy, so start stays unchanged even when the user cancels.
    QLMSelectionMask::Copy(start, mask.Get());
    Str255 name;
    // With the Option key down a stored selection replaces the dialog and gives the search its
    // name.
    if (QLMSearchDetail::OptionKeyDown()) {
        if (!QLMSearchDetail::ChooseStoredSelection(group.GetOpSelectionsSet(), mask.Get(), name))
            return;
    } else {
        if (!RunUserMaskDialog(group, kUserGlobalTitle, mask.Get()))
            return;
        QLMSearchDetail::GetSearchName(name);
    }
    // The search over the accounts of every analysis, as the group's own search command does.
    if (QLMDetailFilter* filter = NewUserSelectionFilter(group, 10, mask.Get(), name))
        NewUserDetail(group, filter, kDetailTotalsBySign, nullptr, true);
}
