/*
 * Turns requests about a group into detail filters and detail windows. A search selection travels
 * as plain bytes: BuildSelection copies them out of a Handle, while ReadSelection and
 * OpenUserDetail wrap them in a new Handle. The Make methods create a filter without a window, and
 * NewUserDetail puts such a filter in one. Nothing is kept between calls, so each method works
 * from its arguments alone.
 */
#include "analyses/QLMUserDetailWindows.h"

#include "analyses/QLMUserDetail.h"
#include "analyses/QLMUserDetailFilter.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "core/CPHandle.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserSelection.h"

#include <cstring>
#include <memory>

bool QLMUserDetailWindows::BuildSelection(QLMUserPreferences& group, const QLMSelectionMask& mask,
                                          std::vector<unsigned char>& criteria)
{
    Handle selection = nullptr;
    // A null handle counts as failure even when the build reports success, since there would be
    // nothing to copy. On failure criteria keeps its former contents.
    if (!BuildUserSelection(mask, selection, CPNativeDataFormat(), group) || !selection)
        return false;
    const uint32_t size = CPGetHandleSize(selection);
    // Replaces whatever criteria held. A selection of size 0 gives an empty vector and still
    // returns true.
    criteria.assign(size, 0);
    if (size)
        std::memcpy(criteria.data(), *selection, size);
    // Disposed only after the copy, because the bytes belong to the handle; criteria then holds
    // its own.
    CPDisposeHandle(selection);
    return true;
}

bool QLMUserDetailWindows::ReadSelection(QLMUserPreferences& group, const std::vector<unsigned char>& stored,
                                         QLMSelectionMask& mask)
{
    Handle selection = CPNewHandleWithData(stored.data(), uint32_t(stored.size()));
    // The result is held in a variable so that the temporary handle is disposed of whether or not
    // the read succeeds.
    const bool read = ReadUserSelection(mask, selection, CPNativeDataFormat(), group);
    CPDisposeHandle(selection);
    return read;
}

bool QLMUserDetailWindows::OpenUserDetail(QLMUserPreferences& group, bool, int16_t kind,
                                          const std::vector<unsigned char>& criteria, ConstStringPtr title)
{
    // The filter takes the selection over.
    Handle selection = CPNewHandleWithData(criteria.data(), uint32_t(criteria.size()));
    // Since the filter owns the selection, it is not disposed of here, unlike in ReadSelection.
    // The kind is narrowed to a byte, so it must lie within 0 to 255: 300 would become 44.
    auto* filter = new QLMUserSelectionDetailFilter(group, uint8_t(kind), false, kDetailAllStates, kDetailBothSides,
                                                    selection, CPNativeDataFormat(), title);
    return ::NewUserDetail(group, filter, kDetailTotalsBySign, nullptr, true) != nullptr;
}

CPCellViewer* QLMUserDetailWindows::MakeAmountFilter(QLMUserPreferences& group, const QLMAmountDetailRequest& request)
{
    using R = QLMAmountDetailRequest;
    // Drops the bits of the mask that are not in kDetailAllStates.
    const int16_t states = int16_t(request.statusMask & kDetailAllStates);
    switch (request.kind) {
    case R::kSums: return new QLMUserSumDetailFilter(group, false, states, kDetailBothSides);
    case R::kTotals: return new QLMUserTotalDetailFilter(group, false, states, kDetailBothSides);
    case R::kBalances: return new QLMUserSoldeDetailFilter(group, false, states, kDetailBothSides);
    // An unknown kind gives null, which NewUserDetail accepts and answers with false.
    default: return nullptr;
    }
}

CPCellViewer* QLMUserDetailWindows::MakeTresorFilter(QLMUserPreferences& group, int16_t states, CPDate first,
                                                    CPDate last)
{
    // A first date of 0 means no start: the overload that takes the last date alone is used, so 0
    // is never passed as a date.
    if (first == 0)
        return new QLMUserTresorDetailFilter(group, false, 0, states, kDetailBothSides, last, false);
    return new QLMUserTresorDetailFilter(group, false, 0, states, kDetailBothSides, first, last);
}

CPCellViewer* QLMUserDetailWindows::MakeRecordFilter(QLMUserPreferences& group, QLMUserRecordDetail kind, ResID id)
{
    // Full amounts with their VAT lines; a budget item's without the running balance.
    QLMDetailFilter* filter = nullptr;
    switch (kind) {
    case QLMUserRecordDetail::kCategorie: filter = new QLMUserCategorieDetailFilter(group, id); break;
    case QLMUserRecordDetail::kAffectation:
        filter = new QLMUserAffectationDetailFilter(group, false, kDetailAllStates, kDetailBothSides, kDetailTTC, id);
        break;
    // Returns at once, so the running balance set after the switch does not apply to this kind.
    case QLMUserRecordDetail::kPoste:
        return new QLMUserPosteDetailFilter(group, false, kDetailAllStates, kDetailBothSides, kDetailTTC, id);
    case QLMUserRecordDetail::kFamille:
        filter = new QLMUserFamilleDetailFilter(group, false, kDetailAllStates, kDetailBothSides, kDetailTTC, id);
        break;
    }
    // The filter is still null when the kind matches no case, and null is then returned.
    if (filter)
        filter->SetShowsSolde(true);
    return filter;
}

bool QLMUserDetailWindows::NewUserDetail(QLMUserPreferences& group, CPCellViewer* viewer, CPModelObject* container,
                                         const QLMAmountDetailRequest& request)
{
    // The cast gives null both for a null viewer and for one of another type. The viewer is
    // deleted on that path, so the caller must not use or delete it after a false result.
    auto* filter = dynamic_cast<QLMDetailFilter*>(viewer);
    if (!filter) {
        delete viewer;
        return false;
    }
    const DeviseCode main = group.GetMainDeviseCode();
    // The currencies fall back in a chain: display to reference, reference to the group's main
    // one. With neither set both are the main currency; with only a display currency set, the
    // reference is still the main one.
    const DeviseCode reference = request.devise.IsNone() ? main : request.devise;
    const DeviseCode display = request.displayDevise.IsNone() ? reference : request.displayDevise;
    auto detail = std::make_unique<QLMUserDetail>(group, &group, container ? container : &group.GetModelObject(),
                                                  filter, reference, display, kDetailTotalsBySign, nullptr, true);
    // The unique_ptr destroys the detail if Open throws. Once opened, it is released and outlives
    // this call.
    detail->Open(nullptr);
    detail.release();
    return true;
}
