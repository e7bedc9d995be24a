// The filter facet of the totals: one item a filter, fed the operations and
// sub-operations its selection matches.
#include "account/QLMTotaux.h"

#include "account/QLMCompte.h"
#include "records/CPRecordDates.h"
#include "storage/CPResourceSet.h"

namespace {

// Both overloads pass the same flag, so an operation and its sub-operations are measured alike;
// moving a share from one to the other depends on it.
double Net(const Operation& op) { return TotalOperationAmount(op, false); }
double Net(const SousOperation& s) { return TotalSousOperationAmount(s, false); }

} // namespace

// Makes one item for each resource of the filters set, whose indexes run from 1. Nothing is
// emptied first: the items join whatever fFiltres already holds, and without a filters set the
// array stays as it was.
void QLMTotaux::BuildFilterItems()
{
    CPResourceSet* filters = GetFiltersSet();
    if (!filters)
        return;
    const QLMSelectionSets sets{GetCategoriesSet(), GetAffectationsSet(), GetModesSet(), GetTauxTVASet(),
                                GetTiersSet(), GetAffairesSet()};
    const int16_t count = filters->CountResources();
    for (int16_t i = 1; i <= count; ++i)
        fFiltres.InsertById(FiltreItem::FromFilter(GetSelectionMatcher(), *filters, sets, filters->GetIdAtIndex(i)));
}

// Counts the whole amount in each filter the operation matches; the shares of its sub-operations
// are moved by AddSousOperationToFilters. With newOnly, items whose isNew is down are passed over,
// since a second pass would count the operation twice in them.
void QLMTotaux::AddOperationToFilters(QLMCompte& compte, const Operation& op, bool silent, bool newOnly)
{
    FiltreItem item;
    for (uint32_t i = 1; i <= fFiltres.GetCount(); ++i) {
        // This copy serves for matching only. AddFilterAmount rereads the item by its index and
        // stores its own copy, so writing this one back afterwards could lose the new total.
        fFiltres.GetItem(i, item);
        if ((item.isNew || !newOnly) && item.MatchOperation(GetSelectionMatcher(), compte, op))
            AddFilterAmount(op.Get(Operation::status), i, op.Get(Operation::date), op.Get(Operation::mois), Net(op),
                            IsOperationIncome(op), silent);
    }
}

// The amount is negated but the income flag is kept, so it comes off the column it went into: 100
// added, then removed, leaves 0. The operation must be passed with the status, month and matching
// fields it was added with.
void QLMTotaux::RemoveOperationFromFilters(QLMCompte& compte, const Operation& op)
{
    FiltreItem item;
    for (uint32_t i = 1; i <= fFiltres.GetCount(); ++i) {
        fFiltres.GetItem(i, item);
        if (item.MatchOperation(GetSelectionMatcher(), compte, op))
            AddFilterAmount(op.Get(Operation::status), i, op.Get(Operation::date), op.Get(Operation::mois),
                            -Net(op), IsOperationIncome(op), false);
    }
}

// Moves a share out of the operation. Take an operation of 100 already counted and a sub-operation
// of 30: a filter matching both gets -30 in the operation's month and +30 in the sub-operation's,
// still 100 in all; one matching only the operation ends at 70, one matching only the
// sub-operation at 30.
void QLMTotaux::AddSousOperationToFilters(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                          bool silent, bool newOnly)
{
    FiltreItem item;
    const uint8_t status = op.Get(Operation::status);
    const CPDate date = op.Get(Operation::date);
    for (uint32_t i = 1; i <= fFiltres.GetCount(); ++i) {
        fFiltres.GetItem(i, item);
        // A filter with sousOps down counts operations whole, so it must get neither half of the
        // move.
        if (!item.sousOps || (newOnly && !item.isNew))
            continue;
        if (item.MatchOperation(GetSelectionMatcher(), compte, op))
            AddFilterAmount(status, i, date, op.Get(Operation::mois), -Net(sousOp), IsOperationIncome(op), silent);
        // Tested apart from the operation, as either may match alone. The month and income flag
        // are the sub-operation's own, while status and date stay the operation's.
        if (item.MatchSousOperation(GetSelectionMatcher(), compte, op, sousOp))
            AddFilterAmount(status, i, date, sousOp.Get(SousOperation::mois), Net(sousOp),
                            IsSousOperationIncome(sousOp), silent);
    }
}

// Gives the share back to the operation, with both signs reversed. The sousOps test must stay the
// same as in the addition, or a filter would lose an amount it never received.
void QLMTotaux::RemoveSousOperationFromFilters(QLMCompte& compte, const Operation& op, const SousOperation& sousOp)
{
    FiltreItem item;
    const uint8_t status = op.Get(Operation::status);
    const CPDate date = op.Get(Operation::date);
    for (uint32_t i = 1; i <= fFiltres.GetCount(); ++i) {
        fFiltres.GetItem(i, item);
        if (!item.sousOps)
            continue;
        if (item.MatchOperation(GetSelectionMatcher(), compte, op))
            AddFilterAmount(status, i, date, op.Get(Operation::mois), Net(sousOp), IsOperationIncome(op), false);
        if (item.MatchSousOperation(GetSelectionMatcher(), compte, op, sousOp))
            AddFilterAmount(status, i, date, sousOp.Get(SousOperation::mois), -Net(sousOp),
                            IsSousOperationIncome(sousOp), false);
    }
}

void QLMTotaux::AddFilterAmount(uint8_t status, uint32_t index, CPDate date, int16_t month, double amount,
                                bool credit, bool silent)
{
    // The month comes apart from the date and may differ from the date's own, so the year is
    // worked out from both.
    const uint16_t year = uint16_t(YearOfMonth(month, date));
    // A zero amount neither creates an empty month nor sends a message.
    if (amount == 0.0)
        return;
    FiltreItem item;
    fFiltres.GetItem(index, item);
    uint32_t at = 0;
    bool found = false;
    FiltreTotalItem entry(uint16_t(month), year);
    // When the month is not there yet, the search leaves in at the place where the insertion below
    // puts it.
    if (item.FindTotal(uint16_t(month), year, at, found) && found) {
        item.GetTotalAt(at, entry);
        ExtMontantSet amounts = entry.Get(FiltreTotalItem::montant);
        AddToExtMontantSet(amounts, status, credit, amount);
        entry.Set(FiltreTotalItem::montant, amounts);
        item.SetTotalAt(at, entry);
    } else {
        ExtMontantSet amounts;
        AddToExtMontantSet(amounts, status, credit, amount);
        entry.Set(FiltreTotalItem::montant, amounts);
        item.InsertTotal(entry, at);
    }
    // The item is a copy, so the change counts only once stored; storing comes before the message
    // so that a listener reading the total back gets the new one.
    fFiltres.SetItem(index, item);
    if (!silent) {
        QLMTotalKey key{uint16_t(month), year, item.id};
        BroadcastMessage(kQLMTotauxMessage, kTotoFiltreChanged, &key);
    }
}

// The item goes in before RecomputeFilters, so that an override reloading the totals finds it
// there.
void QLMTotaux::AddFiltre(ResID id)
{
    CPResourceSet* filters = GetFiltersSet();
    if (!filters || !filters->HasResource(id))
        return;
    const QLMSelectionSets sets{GetCategoriesSet(), GetAffectationsSet(), GetModesSet(), GetTauxTVASet(),
                                GetTiersSet(), GetAffairesSet()};
    fFiltres.InsertById(FiltreItem::FromFilter(GetSelectionMatcher(), *filters, sets, id));
    RecomputeFilters();
}

// Rebuilds the item from its resource, dropping the totals gathered under the old selection. An id
// not yet in fFiltres is ignored, not added.
void QLMTotaux::ReplaceFiltre(ResID id)
{
    uint32_t index = 0;
    CPResourceSet* filters = GetFiltersSet();
    if (!filters || !fFiltres.FindById(id, index))
        return;
    const QLMSelectionSets sets{GetCategoriesSet(), GetAffectationsSet(), GetModesSet(), GetTauxTVASet(),
                                GetTiersSet(), GetAffairesSet()};
    FiltreItem old;
    fFiltres.GetItem(index, old);
    fFiltres.SetItem(index, FiltreItem::FromFilter(GetSelectionMatcher(), *filters, sets, id));
    // Disposed only after the new item has taken the slot, so the array never refers to released
    // storage.
    old.Dispose();
    RecomputeFilters();
}

void QLMTotaux::PurgeFiltres()
{
    if (!fEnabled[kTotauxFiltres])
        EnableFilters();
    CPResourceSet* filters = GetFiltersSet();
    FiltreItem item;
    // The index advances only past a kept item: after a removal the next one has moved into slot
    // i.
    for (uint32_t i = 1; i <= fFiltres.GetCount();) {
        fFiltres.GetItem(i, item);
        if (!filters || !filters->HasResource(item.id)) {
            item.Dispose();
            fFiltres.RemoveItemAt(i);
            continue;
        }
        item.PurgeZeroTotals();
        fFiltres.SetItem(i, item);
        ++i;
    }
}

// This version adds no amounts and only lowers the isNew flags. A newOnly load has to run before
// it, as afterwards it would pass over each item.
void QLMTotaux::RecomputeFilters() { ResetFilterNewFlags(); }

void QLMTotaux::ResetFilterNewFlags()
{
    FiltreItem item;
    for (uint32_t i = 1; i <= fFiltres.GetCount(); ++i) {
        fFiltres.GetItem(i, item);
        item.isNew = false;
        fFiltres.SetItem(i, item);
    }
}

bool QLMTotaux::FindFiltreItem(ResID id, FiltreItem& out)
{
    if (!fEnabled[kTotauxFiltres])
        EnableFilters();
    uint32_t index = 0;
    if (!fFiltres.FindById(id, index))
        return false;
    fFiltres.GetItem(index, out);
    return true;
}

void QLMTotaux::GetFilterTotal(ResID id, uint16_t month, uint16_t year, ExtMontantSet& out)
{
    out.Clear();
    FiltreItem item;
    uint32_t at = 0;
    bool found = false;
    FiltreTotalItem entry;
    if (FindFiltreItem(id, item) && item.FindTotal(month, year, at, found) && found && item.GetTotalAt(at, entry))
        out = entry.Get(FiltreTotalItem::montant);
}

// Starts a walk that GetNextFilterTotal continues; index is the position just returned, counted
// from 1. On false the out parameters are unchanged.
bool QLMTotaux::GetFirstFilterTotal(ResID id, uint16_t& month, uint16_t& year, ExtMontantSet& amounts,
                                    int32_t& index)
{
    FiltreItem item;
    FiltreTotalItem entry;
    if (!FindFiltreItem(id, item) || !item.GetTotalAt(1, entry))
        return false;
    month = entry.Get(FiltreTotalItem::month);
    year = entry.Get(FiltreTotalItem::year);
    amounts = entry.Get(FiltreTotalItem::montant);
    index = 1;
    return true;
}

bool QLMTotaux::GetNextFilterTotal(ResID id, uint16_t& month, uint16_t& year, ExtMontantSet& amounts,
                                   int32_t& index)
{
    FiltreItem item;
    FiltreTotalItem entry;
    // With 3 totals, index 2 reads the third and becomes 3, and index 3 ends the walk. The sign is
    // tested first because a negative index would turn huge in the cast.
    if (index < 0 || !FindFiltreItem(id, item) || uint32_t(index) >= item.CountTotals() ||
        !item.GetTotalAt(uint32_t(index) + 1, entry))
        return false;
    month = entry.Get(FiltreTotalItem::month);
    year = entry.Get(FiltreTotalItem::year);
    amounts = entry.Get(FiltreTotalItem::montant);
    ++index;
    return true;
}

void QLMTotaux::GetFilterTotalsByMonth(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                       uint16_t lastYear, CPArray_T<FiltreTotalItem>& out, ExtMontantSet& total)
{
    out.RemoveAllItems();
    total.Clear();
    FiltreItem item;
    if (!FindFiltreItem(id, item))
        return;
    uint32_t position = 0;
    bool found = false;
    const bool searched = item.FindTotal(firstMonth, firstYear, position, found);
    // Gives one entry a month, zero where there is no total, and advances position only on a
    // match. For months 3 to 6 with totals in 4 and 6, position waits on 4 during month 3, then on
    // 6 during month 5.
    for (uint16_t m = firstMonth, y = firstYear; TotalMonthNotAfter(m, y, lastMonth, lastYear); NextTotalMonth(m, y)) {
        FiltreTotalItem entry;
        if (searched && item.GetTotalAt(position, entry) && entry.Get(FiltreTotalItem::month) == m &&
            entry.Get(FiltreTotalItem::year) == y) {
            out.AddItem(entry);
            total = total + entry.Get(FiltreTotalItem::montant);
            ++position;
        } else {
            out.AddItem(FiltreTotalItem(m, y));
        }
    }
}
