/*
 * Wraps a resource set, or its absence, in the interface that combos and choosers read, so that
 * the dialogs can build their items without a null test. Each factory returns either a face built
 * on the given set or the empty one, whose lookups answer an empty string or 0.
 */
#include "editors/QLMEntrySets.h"

#include "group/QLMUserRudavarSet.h"
#include "storage/CPResourceSet.h"
#include "ui/lists/CPListLayouts.h"

StringPtr QLMEmptyMenuSet::GetNameAtIndex(int32_t, StringPtr out) const
{
    out[0] = 0;
    return out;
}

StringPtr QLMEmptyMenuSet::GetResourceName(int16_t, StringPtr out) const
{
    out[0] = 0;
    return out;
}

StringPtr QLMEmptyMenuSet::GetTypeLabel(StringPtr out) const
{
    out[0] = 0;
    return out;
}

StringPtr QLMEmptyMenuSet::GetLabel3(StringPtr out) const
{
    out[0] = 0;
    return out;
}

std::unique_ptr<CPMenuResourceSet> QLMMakeMenuSet(CPResourceSet* set)
{
    if (set)
        return std::make_unique<CPMenuResourceSetOf>(*set);
    return std::make_unique<QLMEmptyMenuSet>();
}

namespace {
// Both lookups pass through the same conversion, so an account has one name whether it is found by
// index or by id.
class ComptesMenuSet : public CPMenuResourceSetOf {
public:
    using CPMenuResourceSetOf::CPMenuResourceSetOf;
    StringPtr GetNameAtIndex(int32_t index, StringPtr out) const override
    {
        return QLMCompteShownName(CPMenuResourceSetOf::GetNameAtIndex(index, out));
    }
    StringPtr GetResourceName(int16_t id, StringPtr out) const override
    {
        return QLMCompteShownName(CPMenuResourceSetOf::GetResourceName(id, out));
    }
};
} // namespace

std::unique_ptr<CPMenuResourceSet> QLMMakeComptesMenuSet(CPResourceSet* comptes)
{
    if (comptes)
        return std::make_unique<ComptesMenuSet>(*comptes);
    return std::make_unique<QLMEmptyMenuSet>();
}

void QLMAddWithDialog(CPResourceSet* set)
{
    if (!set)
        return;
    Str255 name;
    set->GetDefaultName(name);
    // The id stays local: the caller is not told which record was added.
    ResID id = 0;
    set->AddResourceWithDialog(id, name);
}
