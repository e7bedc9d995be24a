#include "account/QLMOperationTotalizer.h"

#include "core/CPMoney.h"
#include "records/CPRecordDates.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <climits>
#include <vector>

// ---- QLMOperationTotalizer

void QLMOperationTotalizer::Clear() { BroadcastMessage(kQLMTotauxMessage, kTotoCleared, nullptr); }

void QLMOperationTotalizer::Recompute() { BroadcastMessage(kQLMTotauxMessage, kTotoRecomputed, nullptr); }

void QLMOperationTotalizer::SetAmountsIncludeTVA(bool flag)
{
    if (flag == fWithTva)
        return;
    fWithTva = flag;
    Clear();
    Recompute();
}

void QLMOperationTotalizer::ClearAndRecompute()
{
    Clear();
    Recompute();
}

void QLMOperationTotalizer::AddCompte(QLMCompte& compte, bool silent)
{
    Operation op;
    SousOperation sousOp;
    uint32_t position = 0, sousPosition = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        AddOperation(compte, op, true);
        if (op.Get(Operation::sousOpsNbr) <= 0)
            continue;
        for (bool sub = compte.GetFirstSousOperation(op, sousOp, sousPosition); sub;
             sub = compte.GetNextSousOperation(op, sousOp, sousPosition))
            AddSousOperation(compte, op, sousOp, true);
    }
    if (!silent)
        BroadcastMessage(kQLMTotauxMessage, kTotoCompteWalked, nullptr);
}

void QLMOperationTotalizer::RemoveCompte(QLMCompte& compte, bool silent)
{
    Operation op;
    SousOperation sousOp;
    uint32_t position = 0, sousPosition = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        if (op.Get(Operation::sousOpsNbr) > 0)
            for (bool sub = compte.GetFirstSousOperation(op, sousOp, sousPosition); sub;
                 sub = compte.GetNextSousOperation(op, sousOp, sousPosition))
                RemoveSousOperation(compte, op, sousOp, true);
        RemoveOperation(compte, op, true);
    }
    if (!silent)
        BroadcastMessage(kQLMTotauxMessage, kTotoCompteWalked, nullptr);
}

void QLMOperationTotalizer::LegsAddOperation(QLMCompte& compte, const Operation& op, double sign, bool silent)
{
    if (AcceptsOperation(compte, op))
        AddOperationLeg(compte, op, sign * TotalOperationAmount(op, fWithTva), silent);
}

void QLMOperationTotalizer::LegsReplaceOperation(QLMCompte& compte, const Operation& oldOp, const Operation& newOp)
{
    if (oldOp.Get(Operation::sousOpsNbr) <= 0 && newOp.Get(Operation::sousOpsNbr) <= 0) {
        if (AcceptsOperation(compte, oldOp))
            AddOperationLeg(compte, oldOp, -TotalOperationOwnAmount(oldOp, fWithTva), false);
        if (AcceptsOperation(compte, newOp))
            AddOperationLeg(compte, newOp, TotalOperationOwnAmount(newOp, fWithTva), false);
        return;
    }
    // Sub-operations take their operation's status, year and acceptance: they
    // are given back under the old record and moved out under the new one.
    std::vector<SousOperation> sousOps;
    SousOperation s;
    uint32_t position = 0;
    for (bool more = compte.GetFirstSousOperation(newOp, s, position); more;
         more = compte.GetNextSousOperation(newOp, s, position))
        sousOps.push_back(s);
    for (const SousOperation& sousOp : sousOps)
        LegsAddSousOperation(compte, oldOp, sousOp, -1.0, false);
    LegsAddOperation(compte, oldOp, -1.0, false);
    LegsAddOperation(compte, newOp, 1.0, false);
    for (const SousOperation& sousOp : sousOps)
        LegsAddSousOperation(compte, newOp, sousOp, 1.0, false);
}

void QLMOperationTotalizer::LegsAddSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                                 double sign, bool silent)
{
    const double amount = sign * TotalSousOperationAmount(sousOp, fWithTva);
    if (AcceptsOperation(compte, op))
        AddOperationLeg(compte, op, -amount, silent);
    if (AcceptsSousOperation(compte, op, sousOp))
        AddSousOperationLeg(compte, op, sousOp, amount, silent);
}

void QLMOperationTotalizer::LegsReplaceSousOperation(QLMCompte& compte, const Operation& op,
                                                     const SousOperation& oldSousOp, const SousOperation& newSousOp)
{
    LegsAddSousOperation(compte, op, oldSousOp, -1.0, false);
    LegsAddSousOperation(compte, op, newSousOp, 1.0, false);
}

// ---- QLMOperationResTimeTotalizer

QLMOperationResTimeTotalizer::~QLMOperationResTimeTotalizer() = default;

void QLMOperationResTimeTotalizer::SetResourceSet(CPResourceSet* set)
{
    if (fSet)
        fSet->RemoveListener(this);
    fSet = set;
    if (fSet)
        fSet->AddListener(this);
    Clear();
    Recompute();
}

void QLMOperationResTimeTotalizer::Clear() { fItems.RemoveAllItems(); }

void QLMOperationResTimeTotalizer::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (fSet && broadcaster == static_cast<CPBroadcaster*>(fSet) && code == kCPResourceMessage &&
        subCode == kRsrcMsgDeleted)
        Purge();
}

void QLMOperationResTimeTotalizer::Purge()
{
    QLMResTimeTotalItem item;
    for (uint32_t i = 1; i <= fItems.GetCount();) {
        fItems.GetItem(i, item);
        const ResID id = item.Get(QLMResTimeTotalItem::resource);
        // Each amount near zero, not their sum: an expense and an equal receipt both stay.
        const bool keep = !IsExtMontantSetZero(item.Get(QLMResTimeTotalItem::montant)) &&
                          (id == 0 || (fSet && fSet->HasResource(id)));
        if (keep)
            ++i;
        else
            fItems.RemoveItemAt(i);
    }
}

void QLMOperationResTimeTotalizer::AddAmount(uint8_t status, ResID resource, CPDate date, int16_t month,
                                             double amount, bool credit, bool silent)
{
    if (CPAmountIsZero(amount))
        return;
    const QLMResTimeTotalItem key(uint16_t(month), uint16_t(YearOfNearestMonth(month, date)), resource);
    uint32_t index = 0;
    bool found = false;
    QLMResTimeTotalItem item = key;
    if (fItems.SearchSorted(key, nullptr, &CompareKeyedTotalItems<QLMResTimeTotalItem>, &index, &found) && found)
        fItems.GetItem(index, item);
    ExtMontantSet amounts = item.Get(QLMResTimeTotalItem::montant);
    AddToExtMontantSet(amounts, status, credit, amount);
    item.Set(QLMResTimeTotalItem::montant, amounts);
    if (found)
        fItems.SetItem(index, item);
    else
        fItems.InsertSorted(item, nullptr, &CompareKeyedTotalItems<QLMResTimeTotalItem>);
    if (!silent) {
        QLMTotalKey k = key.Key();
        BroadcastMessage(kQLMTotauxMessage, kTotoItemChanged, &k);
    }
}

void QLMOperationResTimeTotalizer::AddOperationLeg(QLMCompte& compte, const Operation& op, double amount, bool silent)
{
    AddAmount(op.Get(Operation::status), GetOperationResource(compte, op), op.Get(Operation::date),
              op.Get(Operation::mois), amount, IsOperationIncome(op), silent);
}

void QLMOperationResTimeTotalizer::AddSousOperationLeg(QLMCompte& compte, const Operation& op,
                                                       const SousOperation& sousOp, double amount, bool silent)
{
    AddAmount(op.Get(Operation::status), GetSousOperationResource(compte, op, sousOp), op.Get(Operation::date),
              sousOp.Get(SousOperation::mois), amount, IsSousOperationIncome(sousOp), silent);
}

void QLMOperationResTimeTotalizer::AddOperation(QLMCompte& compte, const Operation& op, bool silent)
{
    LegsAddOperation(compte, op, 1.0, silent);
}

void QLMOperationResTimeTotalizer::RemoveOperation(QLMCompte& compte, const Operation& op, bool silent)
{
    LegsAddOperation(compte, op, -1.0, silent);
}

void QLMOperationResTimeTotalizer::ReplaceOperation(QLMCompte& compte, const Operation& oldOp, const Operation& newOp)
{
    LegsReplaceOperation(compte, oldOp, newOp);
}

void QLMOperationResTimeTotalizer::AddSousOperation(QLMCompte& compte, const Operation& op,
                                                    const SousOperation& sousOp, bool silent)
{
    LegsAddSousOperation(compte, op, sousOp, 1.0, silent);
}

void QLMOperationResTimeTotalizer::RemoveSousOperation(QLMCompte& compte, const Operation& op,
                                                       const SousOperation& sousOp, bool silent)
{
    LegsAddSousOperation(compte, op, sousOp, -1.0, silent);
}

void QLMOperationResTimeTotalizer::ReplaceSousOperation(QLMCompte& compte, const Operation& op,
                                                        const SousOperation& oldSousOp, const SousOperation& newSousOp)
{
    LegsReplaceSousOperation(compte, op, oldSousOp, newSousOp);
}

void QLMOperationResTimeTotalizer::GetTotal(ResID resource, uint16_t month, uint16_t year, ExtMontantSet& out) const
{
    GetKeyedTotal(fItems, resource, month, year, out);
}

void QLMOperationResTimeTotalizer::GetTotalsByMonth(ResID resource, uint16_t firstMonth, uint16_t firstYear,
                                                    uint16_t lastMonth, uint16_t lastYear,
                                                    CPArray_T<QLMResTimeTotalItem>& out, ExtMontantSet& total) const
{
    GetKeyedByMonth(fItems, resource, firstMonth, firstYear, lastMonth, lastYear, out, total);
}

// ---- QLMOperation2ResTotalizer

namespace {

int32_t Compare2Res(const QLM2ResTotalItem& a, const QLM2ResTotalItem& b, uint32_t, void*)
{
    return Compare2ResTotalItems(a, b);
}

} // namespace

QLMOperation2ResTotalizer::~QLMOperation2ResTotalizer() = default;

void QLMOperation2ResTotalizer::SetResourceSets(CPResourceSet* first, CPResourceSet* second)
{
    if (first == fFirst && second == fSecond)
        return;
    if (fFirst)
        fFirst->RemoveListener(this);
    if (fSecond)
        fSecond->RemoveListener(this);
    fFirst = first;
    fSecond = second;
    if (fFirst)
        fFirst->AddListener(this);
    if (fSecond)
        fSecond->AddListener(this);
    Clear();
    Recompute();
}

void QLMOperation2ResTotalizer::SetPeriod(uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                          uint16_t lastYear)
{
    if (firstMonth == fFirstMonth && firstYear == fFirstYear && lastMonth == fLastMonth && lastYear == fLastYear)
        return;
    fFirstMonth = firstMonth;
    fFirstYear = firstYear;
    fLastMonth = lastMonth;
    fLastYear = lastYear;
    Clear();
    Recompute();
}

void QLMOperation2ResTotalizer::Clear() { fItems.RemoveAllItems(); }

bool QLMOperation2ResTotalizer::InPeriod(int16_t month, CPDate date) const
{
    const uint16_t year = uint16_t(YearOfNearestMonth(month, date));
    const uint16_t m = uint16_t(month);
    return TotalMonthNotAfter(fFirstMonth, fFirstYear, m, year) && TotalMonthNotAfter(m, year, fLastMonth, fLastYear);
}

bool QLMOperation2ResTotalizer::AcceptsOperation(QLMCompte&, const Operation& op)
{
    return InPeriod(op.Get(Operation::mois), op.Get(Operation::date));
}

bool QLMOperation2ResTotalizer::AcceptsSousOperation(QLMCompte&, const Operation& op, const SousOperation& sousOp)
{
    return InPeriod(sousOp.Get(SousOperation::mois), op.Get(Operation::date));
}

void QLMOperation2ResTotalizer::AddAmount(uint8_t status, ResID resource1, ResID resource2, bool credit,
                                          double amount, bool silent)
{
    if (CPAmountIsZero(amount))
        return;
    const QLM2ResTotalItem key(resource1, resource2);
    uint32_t index = 0;
    bool found = false;
    QLM2ResTotalItem item = key;
    if (fItems.SearchSorted(key, nullptr, &Compare2Res, &index, &found) && found)
        fItems.GetItem(index, item);
    ExtMontantSet amounts = item.Get(QLM2ResTotalItem::montant);
    AddToExtMontantSet(amounts, status, credit, amount);
    item.Set(QLM2ResTotalItem::montant, amounts);
    if (found)
        fItems.SetItem(index, item);
    else
        fItems.InsertSorted(item, nullptr, &Compare2Res);
    if (!silent) {
        QLM2ResKey k{resource1, resource2};
        BroadcastMessage(kQLMTotauxMessage, kTotoItemChanged, &k);
    }
}

void QLMOperation2ResTotalizer::AddOperationLeg(QLMCompte& compte, const Operation& op, double amount, bool silent)
{
    AddAmount(op.Get(Operation::status), GetOperationResource1(compte, op), GetOperationResource2(compte, op),
              IsOperationIncome(op), amount, silent);
}

void QLMOperation2ResTotalizer::AddSousOperationLeg(QLMCompte& compte, const Operation& op,
                                                    const SousOperation& sousOp, double amount, bool silent)
{
    AddAmount(op.Get(Operation::status), GetSousOperationResource1(compte, op, sousOp),
              GetSousOperationResource2(compte, op, sousOp), IsSousOperationIncome(sousOp), amount, silent);
}

void QLMOperation2ResTotalizer::AddOperation(QLMCompte& compte, const Operation& op, bool silent)
{
    LegsAddOperation(compte, op, 1.0, silent);
}

void QLMOperation2ResTotalizer::RemoveOperation(QLMCompte& compte, const Operation& op, bool silent)
{
    LegsAddOperation(compte, op, -1.0, silent);
}

void QLMOperation2ResTotalizer::ReplaceOperation(QLMCompte& compte, const Operation& oldOp, const Operation& newOp)
{
    LegsReplaceOperation(compte, oldOp, newOp);
}

void QLMOperation2ResTotalizer::AddSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                                 bool silent)
{
    LegsAddSousOperation(compte, op, sousOp, 1.0, silent);
}

void QLMOperation2ResTotalizer::RemoveSousOperation(QLMCompte& compte, const Operation& op,
                                                    const SousOperation& sousOp, bool silent)
{
    LegsAddSousOperation(compte, op, sousOp, -1.0, silent);
}

void QLMOperation2ResTotalizer::ReplaceSousOperation(QLMCompte& compte, const Operation& op,
                                                     const SousOperation& oldSousOp, const SousOperation& newSousOp)
{
    LegsReplaceSousOperation(compte, op, oldSousOp, newSousOp);
}

void QLMOperation2ResTotalizer::GetTotal(ResID resource1, ResID resource2, ExtMontantSet& out) const
{
    out.Clear();
    uint32_t index = 0;
    bool found = false;
    if (fItems.SearchSorted(QLM2ResTotalItem(resource1, resource2), nullptr, &Compare2Res, &index, &found) && found) {
        QLM2ResTotalItem item;
        fItems.GetItem(index, item);
        out = item.Get(QLM2ResTotalItem::montant);
    }
}

void QLMOperation2ResTotalizer::GetRowTotals(ResID resource1, const CPArray_T<ResID>& ids,
                                             CPArray_T<QLM2ResTotalItem>& out, ExtMontantSet& total) const
{
    out.RemoveAllItems();
    total.Clear();
    // The row's items lie together in the sorted totals: found once, then
    // each asked key among them alone.
    std::vector<QLM2ResTotalItem> row;
    uint32_t index = 0;
    bool found = false;
    if (fItems.SearchSorted(QLM2ResTotalItem(resource1, INT16_MIN), nullptr, &Compare2Res, &index, &found))
        for (QLM2ResTotalItem item; index <= fItems.GetCount(); ++index) {
            fItems.GetItem(index, item);
            if (item.Get(QLM2ResTotalItem::resource1) != resource1)
                break;
            row.push_back(item);
        }
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        ResID id = 0;
        ids.GetItem(i, id);
        const auto at = std::lower_bound(row.begin(), row.end(), id, [](const QLM2ResTotalItem& item, ResID key) {
            return item.Get(QLM2ResTotalItem::resource2) < key;
        });
        if (at != row.end() && at->Get(QLM2ResTotalItem::resource2) == id) {
            out.AddItem(*at);
            total = total + at->Get(QLM2ResTotalItem::montant);
        } else {
            out.AddItem(QLM2ResTotalItem(resource1, id));
        }
    }
}
