#include "analyses/QLMDetailWindows.h"

#include "account/selection/QLMSelectionMaskEngine.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMDetail.h"
#include "core/CPHandle.h"

namespace {

// A stored selection built for one account, freed unless a filter takes it.
class SelectionCriteria : public QLMDetailCriteria {
public:
    explicit SelectionCriteria(Handle selection) : fSelection(selection) {}
    ~SelectionCriteria() override
    {
        if (fSelection)
            CPDisposeHandle(fSelection);
    }
    Handle Take()
    {
        Handle taken = fSelection;
        fSelection = nullptr;
        return taken;
    }

private:
    Handle fSelection;
};

void Open(QLMCompte& compte, QLMDetailFilter* filter)
{
    NewDetail(nullptr, nullptr, filter, DeviseCode{}, DeviseCode{}, kDetailTotalsBySign, compte.GetGroup(), nullptr,
              true);
}

} // namespace

std::unique_ptr<QLMDetailCriteria> QLMDetailWindows::BuildCriteria(QLMCompte& compte, const QLMSelectionMask& mask)
{
    Handle selection = nullptr;
    if (!QLMSelectionMaskEngine::BuildRudavaRelection(mask, selection, CPNativeDataFormat(), compte))
        return nullptr;
    return std::make_unique<SelectionCriteria>(selection);
}

QLMCompteModuleLink* QLMDetailWindows::OpenSelectionDetail(QLMCompte& compte,
                                                           std::unique_ptr<QLMDetailCriteria> criteria,
                                                           const QLMSelectionMask&, ConstStringPtr name)
{
    auto* selection = dynamic_cast<SelectionCriteria*>(criteria.get());
    if (!selection)
        return nullptr;
    Open(compte, new QLMRudavaRelectionDetailFilter(compte, false, kDetailAllStates, kDetailBothSides,
                                                    selection->Take(), CPNativeDataFormat(), name));
    return nullptr;
}

QLMCompteModuleLink* QLMDetailWindows::OpenReleveDetail(QLMCompte& compte, ConstStringPtr releve)
{
    Open(compte, new QLMCompteReleveDetailFilter(compte, 0, releve));
    return nullptr;
}
