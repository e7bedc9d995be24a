#include "business/analysis/QLMUserSuiviCroiseTotaux.h"

#include "group/QLMUserPreferences.h"
#include "group/QLMUserResourceHandler.h"
#include "storage/CPResourceSet.h"

namespace {

// Walks an account's operations into the sink's hooks.
class CompteSink : public QLMOperationMessageSink {
public:
    CompteSink(QLMOperationTotalizer& totalizer, QLMCompte& compte) : fTotalizer(totalizer), fCompte(compte) {}
    void OperationAdded(const Operation& op) override { fTotalizer.AddOperation(fCompte, op, false); }
    void OperationChanged(const Operation& oldOp, const Operation& newOp) override
    {
        fTotalizer.ReplaceOperation(fCompte, oldOp, newOp);
    }
    void OperationDeleted(const Operation& op) override { fTotalizer.RemoveOperation(fCompte, op, false); }
    void SousOperationAdded(const Operation& op, const SousOperation& sousOp) override
    {
        fTotalizer.AddSousOperation(fCompte, op, sousOp, false);
    }
    void SousOperationChanged(const Operation& op, const SousOperation& oldSousOp,
                              const SousOperation& newSousOp) override
    {
        fTotalizer.ReplaceSousOperation(fCompte, op, oldSousOp, newSousOp);
    }
    void SousOperationDeleted(const Operation& op, const SousOperation& sousOp) override
    {
        fTotalizer.RemoveSousOperation(fCompte, op, sousOp, false);
    }

private:
    QLMOperationTotalizer& fTotalizer;
    QLMCompte& fCompte;
};

} // namespace

QLMUserSuiviCroiseGroupTotalizer::QLMUserSuiviCroiseGroupTotalizer(QLMUserPreferences& group, uint8_t moduleKind)
    : fGroup(group), fModuleKind(moduleKind)
{
    fGroup.AddListener(this, true);
    if (CPResourceSet* devises = fGroup.GetDevisesSet())
        devises->AddListener(this, true);
}

QLMUserSuiviCroiseGroupTotalizer::~QLMUserSuiviCroiseGroupTotalizer() { StopListening(); }

bool QLMUserSuiviCroiseGroupTotalizer::AcceptsCompte(QLMCompte& compte)
{
    return !compte.IsClosed() && fGroup.IsOpenCompteOfKind(compte, fModuleKind);
}

void QLMUserSuiviCroiseGroupTotalizer::SetCurrentCompte(QLMCompte& compte)
{
    fDevise = compte.GetDevise();
    // Code 0 and the main currency (id 1) are counted as they stand.
    fConvert = !fDevise.IsNone() && fGroup.GetDeviseIdByCode(fDevise) != 1;
}

void QLMUserSuiviCroiseGroupTotalizer::TakeCompte(QLMCompte& compte)
{
    SetCurrentCompte(compte);
    AddCompte(compte, true);
    if (fComptes.insert(&compte).second)
        compte.AddListener(this, true);
}

void QLMUserSuiviCroiseGroupTotalizer::DropCompte(QLMCompte& compte)
{
    if (fComptes.erase(&compte) == 0)
        return;
    compte.RemoveListener(this);
    SetCurrentCompte(compte);
    RemoveCompte(compte, false);
}

void QLMUserSuiviCroiseGroupTotalizer::SetMonths(uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                                 uint16_t lastYear)
{
    if (!fHasMonths) {
        fHasMonths = true;
        Clear();
    }
    SetPeriod(firstMonth, firstYear, lastMonth, lastYear);
}

void QLMUserSuiviCroiseGroupTotalizer::Recompute()
{
    if (!fHasMonths) {
        QLMOperation2ResTotalizer::Recompute();
        return;
    }
    for (QLMCompte* compte : fComptes)
        compte->RemoveListener(this);
    fComptes.clear();
    std::vector<QLMCompte*> open;
    fGroup.GetOpenRudavar(open);
    for (QLMCompte* compte : open)
        if (compte && AcceptsCompte(*compte))
            TakeCompte(*compte);
    QLMOperation2ResTotalizer::Recompute();
}

void QLMUserSuiviCroiseGroupTotalizer::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode,
                                                       void* data)
{
    if (code == kQLMCompteMessage) {
        for (QLMCompte* compte : fComptes)
            if (broadcaster == static_cast<CPBroadcaster*>(compte)) {
                if (subCode == kCpteDeviseChanged) {
                    ClearAndRecompute();
                    return;
                }
                SetCurrentCompte(*compte);
                CompteSink sink(*this, *compte);
                QLMForwardOperationMessage(subCode, data, sink);
                return;
            }
        return;
    }
    if (code == kCPResourceMessage && broadcaster == fGroup.GetDevisesSet()) {
        if (subCode == kRsrcMsgWritten || subCode == kRsrcMsgRenamed || subCode == kRsrcMsgDeleted)
            ClearAndRecompute();
        return;
    }
    if (code == kQLMUserMessage && broadcaster == static_cast<CPBroadcaster*>(&fGroup) && data) {
        switch (subCode) {
        case kUserCompteOpened: {
            auto* compte = static_cast<QLMCompte*>(data);
            if (AcceptsCompte(*compte) && fComptes.count(compte) == 0) {
                TakeCompte(*compte);
                BroadcastMessage(kQLMTotauxMessage, kTotoCompteWalked, nullptr);
            }
            return;
        }
        case kUserCompteClosing: DropCompte(*static_cast<QLMCompte*>(data)); return;
        case kUserCompteKindChanged: {
            const auto* msg = static_cast<const QLMUserKindMsg*>(data);
            QLMCompte* compte = nullptr;
            if (msg->kind != fModuleKind || !fGroup.FindOpenCompte(msg->position, compte, false) || !compte)
                return;
            if (msg->value && fComptes.count(compte) == 0) {
                TakeCompte(*compte);
                BroadcastMessage(kQLMTotauxMessage, kTotoCompteWalked, nullptr);
            } else if (!msg->value) {
                DropCompte(*compte);
            }
            return;
        }
        default: return;
        }
    }
    QLMOperation2ResTotalizer::ListenToMessage(broadcaster, code, subCode, data);
}

Operation QLMUserSuiviCroiseGroupTotalizer::Converted(const Operation& op) const
{
    Operation copy = op;
    if (fConvert)
        for (const auto& field : {Operation::montant, Operation::montantTva, Operation::montantSousOp,
                                  Operation::montantTvaSousOp})
            copy.Set(field, fGroup.ConvertToMainDevise(fDevise, op.Get(field)));
    return copy;
}

SousOperation QLMUserSuiviCroiseGroupTotalizer::Converted(const SousOperation& sousOp) const
{
    SousOperation copy = sousOp;
    if (fConvert)
        for (const auto& field : {SousOperation::montant, SousOperation::montantTva})
            copy.Set(field, fGroup.ConvertToMainDevise(fDevise, sousOp.Get(field)));
    return copy;
}

void QLMUserSuiviCroiseGroupTotalizer::AddOperation(QLMCompte& compte, const Operation& op, bool silent)
{
    QLMOperation2ResTotalizer::AddOperation(compte, Converted(op), silent);
}

void QLMUserSuiviCroiseGroupTotalizer::ReplaceOperation(QLMCompte& compte, const Operation& oldOp,
                                                        const Operation& newOp)
{
    QLMOperation2ResTotalizer::ReplaceOperation(compte, Converted(oldOp), Converted(newOp));
}

void QLMUserSuiviCroiseGroupTotalizer::RemoveOperation(QLMCompte& compte, const Operation& op, bool silent)
{
    QLMOperation2ResTotalizer::RemoveOperation(compte, Converted(op), silent);
}

void QLMUserSuiviCroiseGroupTotalizer::AddSousOperation(QLMCompte& compte, const Operation& op,
                                                        const SousOperation& sousOp, bool silent)
{
    QLMOperation2ResTotalizer::AddSousOperation(compte, Converted(op), Converted(sousOp), silent);
}

void QLMUserSuiviCroiseGroupTotalizer::ReplaceSousOperation(QLMCompte& compte, const Operation& op,
                                                            const SousOperation& oldSousOp,
                                                            const SousOperation& newSousOp)
{
    QLMOperation2ResTotalizer::ReplaceSousOperation(compte, Converted(op), Converted(oldSousOp), Converted(newSousOp));
}

void QLMUserSuiviCroiseGroupTotalizer::RemoveSousOperation(QLMCompte& compte, const Operation& op,
                                                           const SousOperation& sousOp, bool silent)
{
    QLMOperation2ResTotalizer::RemoveSousOperation(compte, Converted(op), Converted(sousOp), silent);
}

// ---------------------------------------------------------------------------

QLMUserSuiviCroiseTotaux::QLMUserSuiviCroiseTotaux(QLMUserPreferences& group, QLMUserResourceHandler& rows,
                                                   QLMUserResourceHandler& columns)
    : QLMUserSuiviCroiseGroupTotalizer(group, kAccountsKind), fRows(rows), fColumns(columns)
{
    SetResourceSets(rows.GetGroupSet(), columns.GetGroupSet());
}

ResID QLMUserSuiviCroiseTotaux::GetOperationResource1(QLMCompte& compte, const Operation& op)
{
    return fRows.GetGroupIdOfOperation(compte, op);
}

ResID QLMUserSuiviCroiseTotaux::GetOperationResource2(QLMCompte& compte, const Operation& op)
{
    return fColumns.GetGroupIdOfOperation(compte, op);
}

ResID QLMUserSuiviCroiseTotaux::GetSousOperationResource1(QLMCompte& compte, const Operation& op,
                                                          const SousOperation& sousOp)
{
    return fRows.GetGroupIdOfSousOperation(compte, op, sousOp);
}

ResID QLMUserSuiviCroiseTotaux::GetSousOperationResource2(QLMCompte& compte, const Operation& op,
                                                          const SousOperation& sousOp)
{
    return fColumns.GetGroupIdOfSousOperation(compte, op, sousOp);
}
