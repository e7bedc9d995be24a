// The totalizers by resource bound to one account: amounts by resource and
// month, by pair of resources within a period, VAT, purge and messages.
#include "account/QLMOperationTotalizer.h"
#include "tests/account/QLMTotauxFixture.h"

namespace {

// By category, month by month.
class ByCategorie : public QLMOperationResTimeTotalizer {
public:
    // The test operations pass their category as the fourth argument of MakeOp, and that number is
    // the key under which Res finds the totals here.
    ResID GetOperationResource(QLMCompte&, const Operation& op) override { return op.Get(Operation::categorie); }
    ResID GetSousOperationResource(QLMCompte&, const Operation&, const SousOperation& s) override
    {
        return s.Get(SousOperation::categorie);
    }
};

// Category x third party.
class CategorieTiers : public QLMOperation2ResTotalizer {
public:
    ResID GetOperationResource1(QLMCompte&, const Operation& op) override { return op.Get(Operation::categorie); }
    ResID GetOperationResource2(QLMCompte&, const Operation& op) override { return op.Get(Operation::tiers); }
    ResID GetSousOperationResource1(QLMCompte&, const Operation&, const SousOperation& s) override
    {
        return s.Get(SousOperation::categorie);
    }
    ResID GetSousOperationResource2(QLMCompte&, const Operation&, const SousOperation& s) override
    {
        return s.Get(SousOperation::tiers);
    }
};

// Both totalizers are bound to the fixture's account, so operations added or changed through it
// reach them without a call in the tests.
class TotalizerTest : public QLMTotauxTest {
protected:
    TotalizerTest() : byCategorie(compte), crossed(compte)
    {
        // Listening starts before the first computation, so toto already holds its messages when a
        // test begins; tests that count messages clear codes first.
        byCategorie.AddListener(&toto);
        byCategorie.ClearAndRecompute();
    }
    ExtMontantSet Res(ResID r, uint16_t m, uint16_t y)
    {
        ExtMontantSet out;
        byCategorie.GetTotal(r, m, y, out);
        return out;
    }
    QLMCompteOperationTotalizer_T<ByCategorie> byCategorie;
    QLMCompteOperationTotalizer_T<CategorieTiers> crossed;
    QLMTotoRecorder toto;
};

TEST_F(TotalizerTest, NearZeroAmountMakesNoItem)
{
    toto.codes.clear();
    // An amount this close to zero leaves neither an item nor a message. The -8.0 that follows
    // gives exactly one of each, under category 2 in 2024.
    Add(MakeOp(0.00005, kOpPointe, Day(1, 3, 2024), 2, 3));
    EXPECT_EQ(byCategorie.GetItems().GetCount(), 0u);
    EXPECT_TRUE(toto.codes.empty());
    Add(MakeOp(-8.0, kOpPointe, Day(1, 3, 2024), 2, 3));
    ASSERT_EQ(toto.codes, std::vector<int32_t>{kTotoItemChanged});
    EXPECT_EQ(toto.keys[0].id, 2);
    EXPECT_EQ(toto.keys[0].year, 2024);
}

TEST_F(TotalizerTest, SubOperationSplitsTheReceiptBetweenResources)
{
    const uint32_t p = Add(MakeOp(100.0, kOpEngage, Day(5, 5, 2024), 1, 5));
    const uint32_t s = AddSous(p, 30.0, 2, 5);
    // The sub-operation takes its 30 out of the parent's 100, and the remaining 70 stays with the
    // parent's category.
    EXPECT_DOUBLE_EQ(Res(1, 5, 2024).recette.engage, 70.0);
    EXPECT_DOUBLE_EQ(Res(2, 5, 2024).recette.engage, 30.0);

    // Kept current through changes, then equal to a walk of the account.
    SousOperation sousOp;
    compte.ReadSousOperation(s, sousOp);
    sousOp.Set(SousOperation::montant, 45.0);
    compte.ChangeSousOperation(p, sousOp, s);
    Operation op;
    compte.ReadOperation(p, op);
    op.Set(Operation::status, kOpPointe);
    compte.ChangeOperation(p, op);
    EXPECT_DOUBLE_EQ(Res(1, 5, 2024).recette.pointe, 55.0);
    EXPECT_DOUBLE_EQ(Res(2, 5, 2024).recette.pointe, 45.0);
    // The cleared status moves both shares out of engage by adding and subtracting doubles, so a
    // tiny residue is tolerated here.
    EXPECT_NEAR(Res(2, 5, 2024).recette.engage, 0.0, 1e-9);
    byCategorie.ClearAndRecompute();
    EXPECT_DOUBLE_EQ(Res(1, 5, 2024).recette.pointe, 55.0);
    EXPECT_DOUBLE_EQ(Res(2, 5, 2024).recette.pointe, 45.0);
}

TEST_F(TotalizerTest, VatFlagRecomputesOnlyWhenItChanges)
{
    Add(MakeOp(-120.0, kOpPointe, Day(5, 5, 2024), 1, 5, -20.0));
    toto.codes.clear();
    // Amounts include VAT from the start, so setting true changes nothing and sends nothing.
    // Setting false recomputes, and -120 with -20 of VAT becomes -100.
    byCategorie.SetAmountsIncludeTVA(true);
    EXPECT_TRUE(toto.codes.empty());
    byCategorie.SetAmountsIncludeTVA(false);
    ASSERT_FALSE(toto.codes.empty());
    EXPECT_EQ(toto.codes.back(), kTotoRecomputed);
    EXPECT_DOUBLE_EQ(Res(1, 5, 2024).depense.pointe, -100.0);
}

TEST_F(TotalizerTest, PurgeKeepsAnExpenseAndAnEqualReceipt)
{
    Add(MakeOp(-50.0, kOpPointe, Day(5, 5, 2024), 0, 5));
    Add(MakeOp(50.0, kOpPointe, Day(6, 5, 2024), 0, 5));
    Add(MakeOp(-5.0, kOpPointe, Day(6, 5, 2024), 0, 6));
    Add(MakeOp(5.0, kOpPointe, Day(6, 5, 2024), 0, 6));
    // Each month nets to zero, -50 with +50 and -5 with +5, yet both items must survive: a purge
    // that looked at the net sum would drop them.
    byCategorie.Purge();
    ASSERT_EQ(byCategorie.GetItems().GetCount(), 2u);
    EXPECT_DOUBLE_EQ(Res(0, 5, 2024).depense.pointe, -50.0);
    EXPECT_DOUBLE_EQ(Res(0, 5, 2024).recette.pointe, 50.0);
}

TEST_F(TotalizerTest, WalkOfAnEmptyAccountSendsOnlyTheWalkMessage)
{
    toto.codes.clear();
    byCategorie.AddCompte(compte, false);
    EXPECT_EQ(toto.codes, std::vector<int32_t>{kTotoCompteWalked});
}

TEST_F(TotalizerTest, PairsCountWithinTheirPeriodOnly)
{
    QLMTotoRecorder crossedToto;
    crossedToto.pairKeys = true;
    crossed.AddListener(&crossedToto);
    crossed.SetPeriod(1, 2024, 3, 2024);
    // The last argument of MakeOp is the month the amount counts in. Dated 5 January 2024 but
    // counted in December 2023, this operation falls outside the period although its date is
    // inside.
    Operation december = MakeOp(-10.0, kOpPointe, Day(5, 1, 2024), 4, 12); // December 2023
    december.Set(Operation::tiers, 9);
    Add(december);
    // Dated in February and counted in March, the last month of the period, which shows that the
    // end month is included.
    Operation march = MakeOp(-20.0, kOpPointe, Day(28, 2, 2024), 4, 3);
    march.Set(Operation::tiers, 9);
    Add(march);
    ExtMontantSet pair;
    crossed.GetTotal(4, 9, pair);
    EXPECT_DOUBLE_EQ(pair.depense.pointe, -20.0);

    crossedToto.codes.clear();
    crossed.SetPeriod(1, 2024, 3, 2024);
    EXPECT_TRUE(crossedToto.codes.empty()) << "the same period recomputes nothing";

    CPArray_T<ResID> ids;
    ids.AddItem(ResID(9));
    ids.AddItem(ResID(3));
    CPArray_T<QLM2ResTotalItem> row;
    ExtMontantSet total;
    crossed.GetRowTotals(4, ids, row, total);
    // Third party 3 has no amount with category 4 but still gets its entry, so the row stays
    // parallel to ids; the total is the -20 of third party 9.
    ASSERT_EQ(row.GetCount(), 2u);
    EXPECT_DOUBLE_EQ(total.depense.pointe, -20.0);
}

} // namespace
