/*
 * Opens windows that list the operations behind an amount, a selection or a statement of one
 * account. Each request is turned into a filter suited to its kind, and the filter goes to a
 * detail made by the free NewCompteDetail or, for a register strip's amount, by the local
 * CompteDetailWindow. A search by mask takes two calls: BuildCriteria turns the mask into a stored
 * selection, then OpenSelectionDetail moves that selection into a filter. A request that does not
 * fit, such as a listed one without a register, gives null.
 */
#include "analyses/QLMDetailWindows.h"

#include "account/list/QLMCompteList.h"
#include "account/selection/QLMSelectionMaskEngine.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMCompteDetail.h"
#include "analyses/QLMDetail.h"
#include "core/CPHandle.h"

#include <functional>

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
    // Hands the handle over and forgets it, so that the destructor frees only a handle nobody
    // took; a second call returns null.
    Handle Take()
    {
        Handle taken = fSelection;
        fSelection = nullptr;
        return taken;
    }

private:
    Handle fSelection;
};

QLMCompteModuleLink* Open(QLMCompte& compte, QLMDetailFilter* filter)
{
    return NewCompteDetail(compte, filter, kDetailTotalsBySign, nullptr, true);
}

// An account filter that keeps only the amounts without VAT, or only the
// VAT, where its constructor takes no basis.
template <class Filter>
class OnBasis : public Filter {
public:
    template <class... Args>
    explicit OnBasis(uint8_t basis, Args&&... args) : Filter(std::forward<Args>(args)...)
    {
        // Set after the base filter is complete, so the filter's own constructor runs before the
        // basis is known.
        this->SetBasis(basis);
    }
};

// The operations a register shows, in its order.
class RegisterOperations : public QLMShownOperations {
public:
    explicit RegisterOperations(QLMCompteList& list) : fList(list) {}
    QLMCompte& GetCompte() override { return fList.GetCompte(); }
    bool FirstShownOperation(Operation& out, uint32_t& id, uint32_t& row) override
    {
        return fList.FirstOperationRow(out, id, row);
    }
    bool NextShownOperation(Operation& out, uint32_t& id, uint32_t& row) override
    {
        return fList.NextOperationRow(out, id, row);
    }

private:
    QLMCompteList& fList;
};

// Made before the detail: its filter reads the register through it.
struct RegisterHolder {
    // Bases are built in the order they are listed, so as the first base of CompteDetailWindow
    // this one is ready when QLMDetail's constructor arguments are worked out, and it is destroyed
    // after QLMDetail. As a plain member the register would be built too late and freed too early
    // for the filter.
    std::unique_ptr<RegisterOperations> register_;
};

// A detail window of one account: deleted with the account when it is
// still open then.
class CompteDetailWindow : private RegisterHolder, public QLMDetail, public QLMCompteModuleLink {
public:
    // The register is passed on from register_, as shown has been moved from by then. It is null
    // unless the request is a listed one, and makeFilter must not use it in the other cases.
    CompteDetailWindow(QLMCompte& compte, std::unique_ptr<RegisterOperations> shown,
                       const std::function<QLMDetailFilter*(QLMShownOperations*)>& makeFilter, DeviseCode reference,
                       DeviseCode display)
        : RegisterHolder{std::move(shown)},
          QLMDetail(nullptr, nullptr, makeFilter(register_.get()), reference, display, kDetailTotalsBySign,
                    compte.GetGroup(), nullptr, true),
          QLMCompteModuleLink(compte)
    {
    }
};

} // namespace

QLMCompteModuleLink* QLMDetailWindows::OpenAmountDetail(QLMCompte& compte, const QLMAmountDetailRequest& request)
{
    using R = QLMAmountDetailRequest;
    const int16_t states = int16_t(request.statusMask & kDetailAllStates);
    // Signs or a VAT part other than the two tested values mean no restriction: both sides, and
    // the kDetailTTC basis.
    const uint8_t sign = request.signs == R::kExpenses  ? kDetailExpenses
                         : request.signs == R::kIncomes ? kDetailReceipts
                                                        : kDetailBothSides;
    const uint8_t basis = request.vatPart == R::kAmountExcludingVat ? kDetailHT
                          : request.vatPart == R::kVatOnly          ? kDetailTVA
                                                                    : kDetailTTC;
    const bool splitTva = basis != kDetailTTC;
    std::unique_ptr<RegisterOperations> shown;
    QLMCompteList* list = nullptr;
    if (request.kind == R::kListed) {
        // The cast gives null for a null list as well as for one that is not a register; either
        // way the method leaves before a filter or window exists.
        list = dynamic_cast<QLMCompteList*>(request.list);
        if (!list)
            return nullptr;
        shown = std::make_unique<RegisterOperations>(*list);
    }
    // Capturing locals by reference holds because the window's constructor calls this at once,
    // while they are still alive.
    auto makeFilter = [&](QLMShownOperations* operations) -> QLMDetailFilter* {
        switch (request.kind) {
        case R::kTotals: return new OnBasis<QLMCompteTotalDetailFilter>(basis, compte, splitTva, false, states, sign);
        case R::kBalances: return new OnBasis<QLMRudavaRoldeDetailFilter>(basis, compte, splitTva, false, states, sign);
        // The only kind for which both pointers may be dereferenced: they were set together above.
        case R::kListed:
            return new QLMCompteListDetailFilter(*operations, *list, splitTva, 0, states, sign, basis);
        // Sums, and a kind without a case of its own, end here.
        default: return new OnBasis<QLMRudavaRumDetailFilter>(basis, compte, splitTva, false, states, sign);
        }
    };
    auto* detail = new CompteDetailWindow(compte, std::move(shown), makeFilter, request.devise, request.displayDevise);
    detail->Open(nullptr);
    return detail;
}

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
    // Only criteria made by BuildCriteria pass this cast, as the class is local to these sources.
    // The mask itself is not read again: the search is already in the handle.
    auto* selection = dynamic_cast<SelectionCriteria*>(criteria.get());
    if (!selection)
        return nullptr;
    // Take empties the criteria, so their destruction when this method returns does not free the
    // handle the filter now uses.
    return Open(compte, new QLMRudavaRelectionDetailFilter(compte, false, kDetailAllStates, kDetailBothSides,
                                                           selection->Take(), CPNativeDataFormat(), name));
}

QLMCompteModuleLink* QLMDetailWindows::OpenReleveDetail(QLMCompte& compte, ConstStringPtr releve)
{
    return Open(compte, new QLMCompteReleveDetailFilter(compte, 0, releve));
}

CPCellViewer* QLMDetailWindows::MakeAmountFilter(QLMCompte& compte, const QLMAmountDetailRequest& request)
{
    using R = QLMAmountDetailRequest;
    const int16_t states = int16_t(request.statusMask & kDetailAllStates);
    switch (request.kind) {
    case R::kSums: return new QLMRudavaRumDetailFilter(compte, false, false, states, kDetailBothSides);
    case R::kTotals: return new QLMCompteTotalDetailFilter(compte, false, false, states, kDetailBothSides);
    case R::kBalances: return new QLMRudavaRoldeDetailFilter(compte, false, false, states, kDetailBothSides);
    // Listed operations have no filter here, since theirs needs a register to walk.
    default: return nullptr;
    }
}

QLMCompteModuleLink* QLMDetailWindows::NewCompteDetail(QLMCompte& compte, CPCellViewer* viewer,
                                                       CPModelObject* container, const QLMAmountDetailRequest& request)
{
    auto* filter = dynamic_cast<QLMDetailFilter*>(viewer);
    if (!filter) {
        // The viewer belongs to this method from the call on, so one of the wrong type is deleted
        // here and the caller must not use it again. Deleting null does nothing.
        delete viewer;
        return nullptr;
    }
    if (request.devise.IsNone() && !container)
        return ::NewCompteDetail(compte, filter, kDetailTotalsBySign, nullptr, true);
    // Missing currencies fall back in turn: without devise the reference is the account's
    // currency, and without displayDevise the display follows the reference. A request with a
    // container and no currencies thus uses the account's currency for both.
    const DeviseCode reference = request.devise.IsNone() ? compte.GetDevise() : request.devise;
    const DeviseCode display = request.displayDevise.IsNone() ? reference : request.displayDevise;
    return ::NewCompteDetail(compte, container ? container : &compte.GetModelObject(), filter, reference, display,
                             kDetailTotalsBySign, nullptr, true);
}
