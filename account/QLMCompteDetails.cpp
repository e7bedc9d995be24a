// The detail windows of an account: by selection mask, by saved selection,
// by bank statement.
#include "account/QLMCompte.h"

#include "records/QLMSelectionMask.h"
#include "storage/CPResourceSet.h"

namespace {

QLMCompteDetailWindows* gDetailWindows = nullptr;

} // namespace

QLMCompteDetailWindows* QLMSetCompteDetailWindows(QLMCompteDetailWindows* windows)
{
    QLMCompteDetailWindows* previous = gDetailWindows;
    gDetailWindows = windows;
    return previous;
}

QLMCompteDetailWindows* QLMGetCompteDetailWindows() { return gDetailWindows; }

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

QLMCompteModuleLink* QLMCompte::ShowSavedSelectionDetail(ResID id)
{
    CPResourceSet* set = GetSelectionsSet();
    if (!set || id == 0 || !set->HasResource(id))
        return nullptr;
    QLMSelectionMaskHolder mask; // its lists are freed on every path
    if (!set->TryReadResource(id, &mask.Get(), int32_t(sizeof(QLMSelectionMask))))
        return nullptr;
    Str255 name = {};
    set->GetResourceName(id, name);
    return ShowSelectionDetail(mask.Get(), name);
}

QLMCompteModuleLink* QLMCompte::ShowReleveDetail(ConstStringPtr releve)
{
    return gDetailWindows ? gDetailWindows->OpenReleveDetail(*this, releve) : nullptr;
}
