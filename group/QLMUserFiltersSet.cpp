/*
 * Stores operation filters and selections as criteria streams, and keeps the order of the sets
 * that can be sorted by hand. The mask template turns a selection mask into bytes and back with
 * the group's help, so without a group neither conversion takes place. Its handles are temporary:
 * the bytes are copied out and the handle is disposed of on leaving the scope. Orders are saved
 * from the destructors, while the methods that saving relies on can still be called.
 */
#include "group/QLMUserFiltersSet.h"

#include "core/CPAlerts.h"
#include "core/CPHandle.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserSelection.h"

#include <type_traits>
#include <vector>

namespace {

// Where the sets' orders are kept in 'HIER'.
constexpr ResID kSelectionsOrderId = 1012, kSheetsOrderId = 1015;

// Disposes the handle at scope exit.
struct CriteriaHandle {
    Handle h = nullptr;
    CriteriaHandle() = default;
    CriteriaHandle(const CriteriaHandle&) = delete;
    CriteriaHandle& operator=(const CriteriaHandle&) = delete;
    ~CriteriaHandle() { CPDisposeHandle(h); }
};

} // namespace

template <class Base>
QLMUserMaskSet_T<Base>::~QLMUserMaskSet_T()
{
    // Only a sortable base has an order to save and the store pointer tested here; for the sorted
    // one this block is not compiled.
    if constexpr (std::is_base_of_v<CPSortableResourceIndex, Base>) {
        // Saved while the set still knows its title; the index then saves nothing.
        try {
            SaveIndexOrder();
        } catch (...) {
        }
        this->fStore = nullptr;
    }
}

template <class Base>
StringPtr QLMUserMaskSet_T<Base>::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kQLMUserSetLabelsList, fLabels.title, outLabel);
}

template <class Base>
StringPtr QLMUserMaskSet_T<Base>::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kQLMUserSetLabelsList, fLabels.newName, outName);
}

template <class Base>
void QLMUserMaskSet_T<Base>::SaveIndexOrder()
{
    if constexpr (std::is_base_of_v<CPSortableResourceIndex, Base>) {
        // No store, no saving: the destructor clears the pointer once it has saved, which makes
        // later calls do nothing.
        if (this->fStore)
            QLMUserSaveOrder(*this, *this, false);
    } else {
        Base::SaveIndexOrder();
    }
}

template <class Base>
bool QLMUserMaskSet_T<Base>::BuildCriteria(const QLMSelectionMask& mask, const CPDataFormat& format,
                                           std::vector<unsigned char>& out)
{
    CriteriaHandle criteria;
    // On false the output keeps what it held, so the caller must look at the result.
    if (!GetGroup() || !BuildUserSelection(mask, criteria.h, format, *GetGroup()))
        return false;
    // The block must not move while its bytes are copied through a plain pointer. Being declared
    // after the handle's owner, the lock is released before the disposal.
    CPHandleLock lock(criteria.h);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*criteria.h);
    out.assign(bytes, bytes + CPGetHandleSize(criteria.h));
    return true;
}

template <class Base>
void QLMUserMaskSet_T<Base>::RebuildMask(QLMSelectionMask& mask, std::span<const unsigned char> criteria,
                                         const CPDataFormat& format)
{
    // Without a group the mask stays as the caller passed it.
    if (!GetGroup())
        return;
    CriteriaHandle stored;
    // A private copy of the bytes, as the reader wants a handle; it is disposed of at the end of
    // the scope.
    stored.h = CPNewHandleWithData(criteria.data(), uint32_t(criteria.size()));
    ReadUserSelection(mask, stored.h, format, *GetGroup());
}

template <class Base>
bool QLMUserMaskSet_T<Base>::RunRecordEditDialog(StringPtr name, QLMSelectionMask& mask)
{
    QLMUserRecordDialogs* dialogs = GetDialogs();
    return dialogs && GetGroup() && dialogs->RunSelectionMaskDialog(*GetGroup(), name, mask, fMode);
}

// The template's members are defined in this file, so they are instantiated here for the two bases
// in use. A further base needs its own line, or its users will not link.
template class QLMUserMaskSet_T<CPSortedResourceSet_T<QLMSelectionMask>>;
template class QLMUserMaskSet_T<CPSortableResourceSet_T<QLMSelectionMask>>;

QLMUserFiltersSet::QLMUserFiltersSet(QLMUserPreferences* group, CPResourceStorage* storage)
    : QLMUserMaskSet_T(group, 0, {38, 39}, storage, CPFourCC("FLTR"))
{
}

QLMUserOpSelectionsSet::QLMUserOpSelectionsSet(QLMUserPreferences* group, CPResourceStorage* storage,
                                               CPResourceSet* indexes)
    : QLMUserMaskSet_T(group, 1, {36, 37}, storage, CPFourCC("SEL "), indexes, kSelectionsOrderId)
{
}

int16_t QLMUserOpSelectionsSet::CompareItems(const CPHierResourceItem& a, const CPHierResourceItem& b)
{
    return QLMCompareSelectionNames(*this, a, b);
}

QLMUserFiltersSetsSet::QLMUserFiltersSetsSet(QLMUserPreferences* group, CPResourceStorage* storage,
                                             CPResourceSet* indexes, CPResourceSet* filters)
    : QLMFiltersSetsSet_T(filters, group, storage, CPFourCC("FLTS"), indexes, ResID(kSheetsOrderId))
{
}

// Does for this set what the mask template's destructor does for its own: save while the object is
// still whole, let no exception out, then clear the store so that nothing is saved again.
QLMUserFiltersSetsSet::~QLMUserFiltersSetsSet()
{
    try {
        SaveIndexOrder();
    } catch (...) {
    }
    fStore = nullptr;
}

void QLMUserFiltersSetsSet::SaveIndexOrder()
{
    if (fStore)
        QLMUserSaveOrder(*this, *this, true);
}
