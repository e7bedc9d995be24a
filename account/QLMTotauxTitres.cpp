// The securities facet of the totals: quantities, invested balances and
// unrealised gains by security, over all dates and within the securities
// period, and the weighted-average cost and realised gain of a period.
//
// Quantities are held in units before any split (base units).
#include "account/QLMTotaux.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "records/OperationAuto.h"
#include "storage/CPResourceSet.h"

namespace {

// Status 0 is prevu, 1 engage and any other value pointe, so callers keep status within 0 to 2.
// The returned reference lets them change the amount in place.
double& At(MontantSet& set, int status) { return status == 0 ? set.prevu : (status == 1 ? set.engage : set.pointe); }

// The current unit price in base units.
double BasePrice(const Titre& titre)
{
    // Splits up to the price's own date, dateMAJ, are undone. With 1 unit split into 2 (from 1, to
    // 2), a price of 50 becomes 100 per base unit. The product is formed first in floating point,
    // so no integer division occurs.
    double price = titre.Get(Titre::coursVente);
    int32_t from = 0, to = 0;
    if (SumTitreSplitsUpTo(titre, titre.Get(Titre::dateMAJ), from, to) && from != 0)
        price = price * to / from;
    return price;
}

// The inverse of the price conversion: under the same split, 20 units held at that date are 10
// base units, and 20 x 50 equals 10 x 100. Without splits, or with a zero divisor, the quantity
// stays as it is.
double BaseQuantity(const Titre& titre, CPDate date, double quantity)
{
    int32_t from = 0, to = 0;
    if (SumTitreSplitsUpTo(titre, date, from, to) && to != 0)
        quantity = quantity * from / to;
    return quantity;
}

// Both arguments must be in base units. 10 units at 100 against a balance of 900 give a gain of
// 100, worked out for each state.
MontantSet PlusValue(const TitreTotalValues& v, double price) { return price * v.quantite - v.solde; }

int32_t CompareFisc(const TitreFiscData& a, const TitreFiscData& b, uint32_t, void*)
{
    return CompareTitreFiscData(a, b);
}

// Only the id counts, so a key item built from an id alone, its amounts zero, finds the stored
// one.
bool MatchTitre(const TitreTotalItem& key, const TitreTotalItem& item, uint32_t, void*)
{
    return key.Get(TitreTotalItem::titre) == item.Get(TitreTotalItem::titre);
}

} // namespace

// False when there is no securities set or the record can't be read; callers then leave without
// using out.
bool QLMTotaux::ReadTitre(ResID id, Titre& out)
{
    CPResourceSet* set = GetTitresSet();
    return set && set->TryReadResource(id, &out, int32_t(sizeof(out)));
}

// The stored figures are split by the period's bounds, so a new period clears the kind. Setting a
// period also enables the facet.
void QLMTotaux::SetTitresPeriod(const CPPeriod& period)
{
    fEnabled[kTotauxTitres] = true;
    ClearKind(kKindTitres);
    fTitresPeriod = CPPeriod(period.GetStart(), period.GetEnd());
}

void QLMTotaux::EnsureTitres()
{
    if (!fEnabled[kTotauxTitres])
        SetTitresPeriod(CPPeriod(fTitresPeriod.GetStart(), fTitresPeriod.GetEnd()));
}

// Expects a freshly cleared item, since the initial holding is added to it. That holding counts as
// pointe and is taken as base units, with no split conversion. 10 units costing 900 at a price of
// 100 give a plusValue of 100.
bool QLMTotaux::InitTitreTotalItem(ResID, const Titre& titre, TitreTotalItem& item)
{
    const double price = BasePrice(titre);
    TitreTotalValues total = item.Get(TitreTotalItem::total);
    total.quantiteInitiale.pointe += titre.Get(Titre::initialQuantity);
    total.soldeInitial.pointe += titre.Get(Titre::initialSolde);
    const MontantSet v = price * total.quantiteInitiale - total.soldeInitial;
    total.quantite = total.quantiteInitiale;
    total.solde = total.soldeInitial;
    total.plusValue.pointe += v.Total();
    // The initial holding precedes every operation, so the period starts from the same values as
    // the whole.
    const TitreTotalValues period = total;
    item.Set(TitreTotalItem::total, total);
    item.Set(TitreTotalItem::period, period);

    TitreTotalValues gt = fTitresTotal.Get(TitreTotalItem::total);
    TitreTotalValues gp = fTitresTotal.Get(TitreTotalItem::period);
    gt.quantite.pointe += total.quantiteInitiale.Total();
    gt.solde.pointe += total.soldeInitial.Total();
    gt.plusValue.pointe += v.Total();
    gp.quantite.pointe += period.quantiteInitiale.Total();
    gp.solde.pointe += period.soldeInitial.Total();
    gp.plusValue.pointe += v.Total();
    fTitresTotal.Set(TitreTotalItem::total, gt);
    fTitresTotal.Set(TitreTotalItem::period, gp);
    return true;
}

// Adds one operation to its security and to the grand totals. Purchases carry a positive amount
// and sales a negative one, as solde takes both unchanged. A security with no item yet is ignored,
// none being created here.
void QLMTotaux::AddTitreOperationRecord(QLMCompte&, ResID id, const Titre& titre, CPDate date, uint8_t status,
                                        double quantity, double amount, bool purchase, bool silent)
{
    if (status > 2)
        return;
    // The quantity is converted at the operation's date and the price at its own, which brings
    // both to base units.
    const double q = BaseQuantity(titre, date, quantity);
    const double price = BasePrice(titre);
    uint32_t index = 0;
    if (!fTitres.FindItem(TitreTotalItem(id), nullptr, &MatchTitre, &index))
        return;
    TitreTotalItem item;
    fTitres.GetItem(index, item);
    TitreTotalValues t = item.Get(TitreTotalItem::total);
    TitreTotalValues p = item.Get(TitreTotalItem::period);
    TitreTotalValues gt = fTitresTotal.Get(TitreTotalItem::total);
    TitreTotalValues gp = fTitresTotal.Get(TitreTotalItem::period);
    // Taken before any amount moves, so that the grand totals can later be shifted by the
    // difference alone.
    const MontantSet oldT = PlusValue(t, price);
    const MontantSet oldP = PlusValue(p, price);
    // A start of 0 means no lower limit. Both bounds belong to the period.
    const bool before = fTitresPeriod.GetStart() != 0 && CPCompareDates(date, fTitresPeriod.GetStart(), false) < 0;
    const bool after = !before && CPCompareDates(date, fTitresPeriod.GetEnd(), false) > 0;
    // Every change goes to the security and the grand total alike, which keeps the second the sum
    // of the first.
    auto both = [&](MontantSet TitreTotalValues::*field, TitreTotalValues& mine, TitreTotalValues& grand, double x) {
        At(mine.*field, status) += x;
        At(grand.*field, status) += x;
    };
    if (purchase) {
        both(&TitreTotalValues::quantiteAchetee, t, gt, q);
        both(&TitreTotalValues::quantite, t, gt, q);
        both(&TitreTotalValues::totalAchats, t, gt, amount);
        both(&TitreTotalValues::solde, t, gt, amount);
        // An earlier purchase enters the period as opening holding, one inside it as a movement,
        // and a later one leaves the period values untouched.
        if (before) {
            both(&TitreTotalValues::quantiteInitiale, p, gp, q);
            both(&TitreTotalValues::quantite, p, gp, q);
            both(&TitreTotalValues::soldeInitial, p, gp, amount);
            both(&TitreTotalValues::solde, p, gp, amount);
        } else if (!after) {
            both(&TitreTotalValues::quantiteAchetee, p, gp, q);
            both(&TitreTotalValues::quantite, p, gp, q);
            both(&TitreTotalValues::totalAchats, p, gp, amount);
            both(&TitreTotalValues::solde, p, gp, amount);
        }
    } else {
        both(&TitreTotalValues::quantiteVendue, t, gt, q);
        // A sale of -500 adds 500 to totalVentes and lowers solde by 500.
        both(&TitreTotalValues::totalVentes, t, gt, -amount);
        both(&TitreTotalValues::quantite, t, gt, -q);
        both(&TitreTotalValues::solde, t, gt, amount);
        if (before || !after) {
            if (before) {
                both(&TitreTotalValues::quantiteInitiale, p, gp, -q);
                both(&TitreTotalValues::quantite, p, gp, -q);
                both(&TitreTotalValues::soldeInitial, p, gp, amount);
                both(&TitreTotalValues::solde, p, gp, amount);
                // An opening holding sold out before the period must not carry a balance into it.
                // 900 bought and 1000 sold would leave -100, which is removed here.
                for (int s = 0; s < 3; ++s)
                    if (CPAmountIsZero(At(p.quantiteInitiale, s)) && !CPAmountIsZero(At(p.soldeInitial, s))) {
                        At(gp.soldeInitial, s) -= At(p.soldeInitial, s);
                        At(p.soldeInitial, s) = 0.0;
                    }
            } else {
                both(&TitreTotalValues::quantiteVendue, p, gp, q);
                both(&TitreTotalValues::totalVentes, p, gp, -amount);
                both(&TitreTotalValues::quantite, p, gp, -q);
                both(&TitreTotalValues::solde, p, gp, amount);
            }
            // A holding sold out leaves no invested balance behind.
            for (int s = 0; s < 3; ++s)
                if (CPAmountIsZero(At(p.quantite, s)) && !CPAmountIsZero(At(p.solde, s))) {
                    // The grand total gives up the remainder first, since the next line erases the
                    // only record of it.
                    At(gp.solde, s) -= At(p.solde, s);
                    At(p.solde, s) = 0.0;
                }
        }
    }
    // Recomputed after the clearing above, so the differences passed to the grand totals include
    // it. Buying 5 more units for 450 on 10 held at 900, price 100, takes the gain from 100 to 150
    // and adds 50 to the grand total.
    t.plusValue = PlusValue(t, price);
    p.plusValue = PlusValue(p, price);
    gt.plusValue = gt.plusValue + (t.plusValue - oldT);
    gp.plusValue = gp.plusValue + (p.plusValue - oldP);
    item.Set(TitreTotalItem::total, t);
    item.Set(TitreTotalItem::period, p);
    // item, gt and gp are working copies; they are written back before the message goes out, so
    // listeners read the new values.
    fTitres.SetItem(index, item);
    fTitresTotal.Set(TitreTotalItem::total, gt);
    fTitresTotal.Set(TitreTotalItem::period, gp);
    if (!silent)
        BroadcastMessage(kQLMTotauxMessage, kTotoTitresChanged, nullptr);
}

void QLMTotaux::GetTitrePeriodValues(QLMCompte&, const CPPeriod& period, ResID id, TitreTotalValues& out)
{
    // Only one period is kept at a time. Asking for other bounds replaces it for later callers
    // too.
    if (!fEnabled[kTotauxTitres] || period.GetStart() != fTitresPeriod.GetStart() ||
        period.GetEnd() != fTitresPeriod.GetEnd())
        SetTitresPeriod(period);
    // Zeroed first, so an unknown security yields zeros.
    out = TitreTotalValues();
    Titre titre;
    uint32_t index = 0;
    if (!ReadTitre(id, titre) || !fTitres.FindItem(TitreTotalItem(id), nullptr, &MatchTitre, &index))
        return;
    TitreTotalItem item;
    fTitres.GetItem(index, item);
    out = item.Get(TitreTotalItem::period);
    int32_t from = 0, to = 0;
    if (SumTitreSplitsUpTo(titre, period.GetEnd(), from, to) && from != 0) {
        // Quantities return to the units in use at the period's end, 10 base units becoming 20
        // after a split of 1 into 2. Amounts of money don't depend on splits and stay as they are.
        const double factor = double(to) / from;
        out.quantiteInitiale = factor * out.quantiteInitiale;
        out.quantiteAchetee = factor * out.quantiteAchetee;
        out.quantiteVendue = factor * out.quantiteVendue;
        out.quantite = factor * out.quantite;
    }
}

// Replays the security's operations from its initial holding at weighted-average cost. Those
// before the period only build up the cost; sales inside it produce the gain.
void QLMTotaux::ComputeTitreTaxData(QLMCompte& compte, const CPPeriod& period, ResID id, double& outGain,
                                    float& outPercentage, double& outOpeningCost, double& outClosingCost, bool prevu,
                                    bool engage, bool pointe)
{
    outGain = outOpeningCost = outClosingCost = 0.0;
    outPercentage = 0.0f;
    if (!fEnabled[kTotauxTitres] || period.GetStart() != fTitresPeriod.GetStart() ||
        period.GetEnd() != fTitresPeriod.GetEnd())
        SetTitresPeriod(period);
    Titre titre;
    if (!ReadTitre(id, titre))
        return;
    const bool included[3] = {prevu, engage, pointe};
    CPArray_T<TitreFiscData> entries(5);
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        const uint8_t status = op.Get(Operation::status);
        if (!op.Get(Operation::isATitre) || op.Get(Operation::titre) != id || status > 2 || !included[status])
            continue;
        TitreFiscData entry;
        const CPDate date = GetOperationPointeDate(op);
        entry.Set(TitreFiscData::date, date);
        entry.Set(TitreFiscData::quantite, BaseQuantity(titre, date, op.Get(Operation::quantity)));
        entry.Set(TitreFiscData::montant, op.Get(Operation::montant));
        // On equal dates the larger amount sorts first, so a day's purchases enter the average
        // cost before its sales use it.
        entries.InsertSorted(entry, nullptr, &CompareFisc);
    }
    if (entries.GetCount() == 0) {
        outOpeningCost = outClosingCost = titre.Get(Titre::initialPAMP);
        return;
    }
    double q = titre.Get(Titre::initialQuantity);
    double cost = titre.Get(Titre::initialPAMP);
    double basis = q * cost;
    double soldCost = 0.0, gain = 0.0;
    bool opened = false;
    TitreFiscData entry;
    for (uint32_t i = 1; i <= entries.GetCount(); ++i) {
        entries.GetItem(i, entry);
        const CPDate date = entry.Get(TitreFiscData::date);
        const bool inPeriod = CPCompareDates(date, period.GetStart(), false) >= 0;
        // Captured before the entry is applied, and before the end check, so an operation after
        // the period still fixes the opening cost.
        if (inPeriod && !opened) {
            outOpeningCost = cost;
            opened = true;
        }
        // Entries are in date order, so nothing further can fall in the period.
        if (inPeriod && CPCompareDates(date, period.GetEnd(), false) > 0)
            break;
        const double montant = entry.Get(TitreFiscData::montant);
        const double quantite = entry.Get(TitreFiscData::quantite);
        // The sign tells purchase from sale. 10 units at 100 plus 10 bought for 1200 give a basis
        // of 2200 and a cost of 110.
        if (montant >= 0) {
            basis += montant;
            q += quantite;
            cost = CPAmountIsZero(q) ? 0.0 : basis / q;
        } else {
            // Selling 5 of those units for 600 gains 600 - 550 = 50. The cost per unit stays 110
            // and the basis falls to 1650.
            if (inPeriod) {
                soldCost += quantite * cost;
                gain += -montant - quantite * cost;
            }
            q -= quantite;
            basis = cost * q;
            if (q == 0.0)
                cost = 0.0;
        }
    }
    // With no operation on or after the start, the opening cost equals the closing one.
    if (!opened)
        outOpeningCost = cost;
    outClosingCost = cost;
    outGain = gain;
    // The gain relative to the cost of what was sold: 50 on 550 is about 9.1. It stays 0 when
    // nothing was sold.
    if (!CPAmountIsZero(gain) && !CPAmountIsZero(soldCost))
        outPercentage = float(gain * 100.0 / soldCost);
    int32_t from = 0, to = 0;
    // A cost per unit converts the opposite way to a quantity: 110 becomes 55 after a split of 1
    // into 2.
    if (SumTitreSplitsUpTo(titre, period.GetEnd(), from, to) && to != 0) {
        outOpeningCost = outOpeningCost * from / to;
        outClosingCost = outClosingCost * from / to;
    }
}

// Covers all dates, whatever the period, and enables the facet on first use.
void QLMTotaux::GetTitresPlusValue(MontantSet& out)
{
    EnsureTitres();
    out = fTitresTotal.Get(TitreTotalItem::total).plusValue;
}
