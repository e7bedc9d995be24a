/*
 * Matches operations and sub-operations against a stored criteria block, which the add-on owns and
 * disposes of in its destructor. The constructor takes the sub-operations criterion out and checks
 * the block once, and later matches rely on that result. A stored filter reads its block from the
 * resource set at construction; without a set there is no block and it accepts nothing.
 */
#include "account/selection/QLMStoredFilterAddOn.h"

#include "account/selection/QLMSelectionMaskEngine.h"
#include "core/CPPString.h"
#include "storage/CPResourceSet.h"

QLMStoredSelectionAddOn::QLMStoredSelectionAddOn(Handle selection, const CPDataFormat& format)
    : fSelection(selection), fFormat(format)
{
    if (fSelection) {
        // The removal edits the block, so the check comes after it and covers the form that is
        // matched.
        fSousOps = QLMSelectionMaskEngine::RemoveSousOpsCriteria(fSelection, fFormat);
        fValid = CPSelection::Check(fSelection, fFormat);
    }
}

QLMStoredSelectionAddOn::~QLMStoredSelectionAddOn()
{
    if (fSelection)
        CPDisposeHandle(fSelection);
}

bool QLMStoredSelectionAddOn::AcceptsOperation(QLMCompte& compte, uint32_t, const Operation& op)
{
    return fValid && QLMSelectionMaskEngine::MatchCheckedOperation(compte, op, fSelection, fFormat);
}

bool QLMStoredSelectionAddOn::AcceptsSousOperation(QLMCompte& compte, uint32_t, const Operation& op, uint32_t,
                                                   const SousOperation& sousOp)
{
    return fValid && QLMSelectionMaskEngine::MatchCheckedSousOperation(compte, op, sousOp, fSelection, fFormat);
}

namespace {

Handle StoredSelection(CPResourceSet* filters, ResID filter)
{
    return filters ? QLMReadStoredSelection(*filters, filter) : nullptr;
}

} // namespace

QLMStoredFilterAddOn::QLMStoredFilterAddOn(CPResourceSet* filters, ResID filter)
    : QLMStoredSelectionAddOn(StoredSelection(filters, filter), CPNativeDataFormat()), fFilters(filters),
      fFilter(filter)
{
}

void QLMStoredFilterAddOn::AppendDescription(StringPtr text)
{
    Str255 name;
    // Without the set or the resource, the part is appended from this empty name.
    name[0] = 0;
    if (fFilters && fFilters->HasResource(fFilter))
        fFilters->GetResourceName(fFilter, name);
    QLMAppendDescriptionPart(text, CPPStringView(name));
}
