// Securities totals: opening positions, purchases and sales around the
// period, splits, and the weighted-average cost of a period's sales.
#include "tests/account/QLMTotauxFixture.h"

namespace {

class TitresTest : public QLMTotauxTest {
protected:
    ResID AddTitre(double quantity, double solde, double cours, CPDate dateMAJ = 0, CPDate split = 0)
    {
        Titre t;
        InitTitre(t);
        t.Set(Titre::initialQuantity, quantity);
        t.Set(Titre::initialSolde, solde);
        t.Set(Titre::coursVente, cours);
        t.Set(Titre::dateMAJ, dateMAJ);
        // The split turns one unit into two from its date on. Both the slot and nbOfSplits are
        // filled in, so the security declares the one split it holds.
        if (split) {
            TitreSplit s;
            InitTitreSplit(s);
            s.Set(TitreSplit::date, split);
            s.Set(TitreSplit::from, int16_t(1));
            s.Set(TitreSplit::to, int16_t(2));
            t.Set(Titre::splits[0], s);
            t.Set(Titre::nbOfSplits, int16_t(1));
        }
        const ResID id = compte.Titres().NewUniqueId();
        CPPString name("Action");
        compte.Titres().AddRecord(id, name, t);
        return id;
    }
    uint32_t Trade(ResID titre, CPDate date, double quantity, double montant)
    {
        // A positive montant is a purchase and a negative one a sale, while quantity is positive
        // for both: 5 with -1000 sells five units for 1000.
        Operation op = MakeOp(montant, kOpPointe, date, 0, CPGetDateParts(date).month);
        op.Set(Operation::isATitre, 1);
        op.Set(Operation::titre, titre);
        op.Set(Operation::quantity, quantity);
        return Add(op);
    }
    TitreTotalValues Values(ResID titre, bool period)
    {
        uint32_t index = 0;
        const TitreTotalArray& items = Totaux().GetTitreItems();
        TitreTotalItem item;
        // Items are numbered from 1 and searched by id, so callers need not know where a security
        // stands in the list.
        for (index = 1; index <= items.GetCount(); ++index) {
            items.GetItem(index, item);
            if (item.Get(TitreTotalItem::titre) == titre)
                return item.Get(period ? TitreTotalItem::period : TitreTotalItem::total);
        }
        // Records the failure and carries on with zero values; a fatal check is not possible in a
        // function that returns a value.
        ADD_FAILURE() << "no item for " << titre;
        return {};
    }
    TitreTotalValues Grand(bool period)
    {
        return Totaux().GetTitresGrandTotal().Get(period ? TitreTotalItem::period : TitreTotalItem::total);
    }
    // Starts on 1 March, not in January: trades of January and February 2024 lie before the period
    // and form its opening position.
    const CPPeriod k2024{Day(1, 3, 2024), Day(31, 12, 2024)};
};

TEST_F(TitresTest, OpeningPositionValuedAtTheCurrentPrice)
{
    const ResID id = AddTitre(10, 1000, 120);
    // No period has been set and there are no trades, so the period values have to equal those
    // over all dates: 10 x 120 - 1000 = 200 of gain.
    for (bool period : {false, true}) {
        const TitreTotalValues v = Values(id, period);
        EXPECT_DOUBLE_EQ(v.quantite.pointe, 10.0);
        EXPECT_DOUBLE_EQ(v.solde.pointe, 1000.0);
        EXPECT_DOUBLE_EQ(v.plusValue.pointe, 200.0);
        const TitreTotalValues g = Grand(period);
        EXPECT_DOUBLE_EQ(g.quantite.pointe, 10.0);
        EXPECT_DOUBLE_EQ(g.solde.pointe, 1000.0);
        EXPECT_DOUBLE_EQ(g.plusValue.pointe, 200.0);
    }
    // The account's balances add the gain alone: the 1000 invested are in its opening balances.
    MontantSet valuation;
    compte.GetTitresValuation(valuation);
    EXPECT_DOUBLE_EQ(valuation.pointe, 200.0);
    EXPECT_DOUBLE_EQ(valuation.engage + valuation.prevu, 0.0);
}

TEST_F(TitresTest, AverageCostAndGainOfTheSalesOfAPeriod)
{
    const ResID id = AddTitre(0, 0, 100);
    Trade(id, Day(10, 1, 2024), 10, 1000);
    Trade(id, Day(10, 2, 2024), 10, 2000);
    // The two purchases give 20 units for 3000, an average cost of 150. The five sold cost 750 and
    // bring 1000: a gain of 250, or 33.33 % of their cost.
    Trade(id, Day(10, 4, 2024), 5, -1000);
    double gain = 0, opening = 0, closing = 0;
    float percentage = 0;
    Totaux().ComputeTitreTaxData(k2024, id, gain, percentage, opening, closing, true, true, true);
    EXPECT_DOUBLE_EQ(opening, 150.0);
    // Sales leave the average alone: 15 units at a cost of 2250 are still 150 each.
    EXPECT_DOUBLE_EQ(closing, 150.0);
    EXPECT_DOUBLE_EQ(gain, 250.0);
    EXPECT_NEAR(percentage, 33.33f, 0.01f);

    TitreTotalValues v;
    Totaux().GetTitrePeriodValues(k2024, id, v);
    // Opening figures come from the trades before 1 March; the April sale appears in the period,
    // with its proceeds as a positive amount.
    EXPECT_DOUBLE_EQ(v.quantiteInitiale.pointe, 20.0);
    EXPECT_DOUBLE_EQ(v.soldeInitial.pointe, 3000.0);
    EXPECT_DOUBLE_EQ(v.quantiteVendue.pointe, 5.0);
    EXPECT_DOUBLE_EQ(v.totalVentes.pointe, 1000.0);
    EXPECT_DOUBLE_EQ(v.quantite.pointe, 15.0);
}

TEST_F(TitresTest, PurchaseAfterASplitCountsInBaseUnits)
{
    // The price is dated June, after the split of 1 March, so it is a price for new units. Dated
    // before the split, the same 50 would be the price of a base unit.
    const ResID id = AddTitre(0, 0, 50, Day(1, 6, 2024), Day(1, 3, 2024));
    Trade(id, Day(1, 4, 2024), 20, 1000);
    // 20 units bought after the split are 10 base units, the unit in which the running totals are
    // kept.
    EXPECT_DOUBLE_EQ(Values(id, false).quantite.pointe, 10.0);
    // Price 50 after the split is 100 a base unit: 10 x 100 - 1000.
    EXPECT_DOUBLE_EQ(Values(id, false).plusValue.pointe, 0.0);
    TitreTotalValues v;
    Totaux().GetTitrePeriodValues(k2024, id, v);
    // The period query turns the 10 base units back into 20, unlike the running totals above.
    EXPECT_DOUBLE_EQ(v.quantite.pointe, 20.0) << "reported in units after the split";
}

TEST_F(TitresTest, HoldingSoldBeforeThePeriodLeavesNoOpeningBalance)
{
    const ResID id = AddTitre(0, 0, 10);
    // Set before the trades, so that adding each of them has to keep the period values right.
    Totaux().SetTitresPeriod(k2024);
    Trade(id, Day(5, 1, 2024), 10, 100);
    // Both trades precede the period. Simply carried over, their balance of 100 - 150 = -50 would
    // open the period with money but no units; with nothing held, the opening balance must be 0.
    Trade(id, Day(5, 2, 2024), 10, -150);
    const TitreTotalValues p = Values(id, true);
    EXPECT_DOUBLE_EQ(p.quantiteInitiale.pointe, 0.0);
    EXPECT_DOUBLE_EQ(p.soldeInitial.pointe, 0.0);
    EXPECT_DOUBLE_EQ(p.solde.pointe, 0.0);
    // The grand total has to drop the balance as well, or it would no longer match its items.
    EXPECT_DOUBLE_EQ(Grand(true).soldeInitial.pointe, 0.0);
    EXPECT_DOUBLE_EQ(Grand(true).solde.pointe, 0.0);
    EXPECT_DOUBLE_EQ(Values(id, false).solde.pointe, -50.0) << "over all dates the proceeds stay";
}

TEST_F(TitresTest, PurchaseAfterThePeriodChangesOnlyTheWholeTotals)
{
    const ResID id = AddTitre(0, 0, 10);
    // The period ends on 31 January, so a trade of 5 February lies behind it and must not reach
    // the period half of the item.
    Totaux().SetTitresPeriod(CPPeriod(Day(1, 1, 2024), Day(31, 1, 2024)));
    Trade(id, Day(5, 2, 2024), 3, 30);
    EXPECT_DOUBLE_EQ(Values(id, false).quantite.pointe, 3.0);
    EXPECT_DOUBLE_EQ(Values(id, true).quantite.pointe, 0.0);
    EXPECT_DOUBLE_EQ(Values(id, true).solde.pointe, 0.0);
}

TEST_F(TitresTest, OperationOnAnUnknownSecurityChangesNothing)
{
    // A known security, so the grand total has an item behind it while the trade names another id.
    AddTitre(0, 0, 10);
    QLMTotoRecorder toto;
    // Listens only from here on, so messages caused by adding the security are not recorded.
    Totaux().AddListener(&toto);
    const TitreTotalValues before = Grand(false);
    Trade(999, Day(5, 2, 2024), 3, 30);
    // The cast to a const reference allows taking the address of the returned temporary, which
    // lives until the comparison is done.
    EXPECT_EQ(std::memcmp(&before, &static_cast<const TitreTotalValues&>(Grand(false)), sizeof(before)), 0);
    EXPECT_TRUE(std::find(toto.codes.begin(), toto.codes.end(), kTotoTitresChanged) == toto.codes.end());
}

} // namespace
