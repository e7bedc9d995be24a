// The group's totals by allocation and month and by category and allocation
// over two accounts of the real group, one in euros and one in dollars:
// names matched to the group's ids, conversion, accounts leaving and
// rejoining without a full recompute, and kept current equal to recomputed.
#include "group/QLMUserAffectationsTotaux.h"
#include "group/QLMUserBilanCroiseTotaux.h"
#include "records/CategorieRecords.h"
#include "tests/account/QLMTotauxFixture.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <tuple>

namespace file_qlm_user_module_totalizers_test {

namespace {

using Six = std::array<double, 6>;

// Fixes the reading order of the expected values: the three expense amounts (planned, committed,
// pointed), then the three receipt amounts. `Six{-100, -800, 0, 0, 0, 0}` is thus 100 planned and
// 800 committed, both expenses.
Six SixOf(const ExtMontantSet& s)
{
    return {s.depense.prevu, s.depense.engage, s.depense.pointe, s.recette.prevu, s.recette.engage, s.recette.pointe};
}

// Turns the items into a map so that two totalizers can be compared whatever the order of their
// items. The key is allocation, year and month; items are numbered from 1.
std::map<std::tuple<int, int, int>, Six> Keyed(const QLMUserAffectationsTotaux& totaux)
{
    std::map<std::tuple<int, int, int>, Six> out;
    for (uint32_t i = 1; i <= totaux.GetItems().GetCount(); ++i) {
        QLMResTimeTotalItem item;
        totaux.GetItems().GetItem(i, item);
        const Six six = SixOf(item.Get(QLMResTimeTotalItem::montant));
        // Items at zero are left out: totals kept current may hold an entry that went back to
        // zero, where a fresh computation never made one.
        if (six != Six{})
            out[{item.Get(QLMResTimeTotalItem::resource), item.Get(QLMResTimeTotalItem::year),
                 item.Get(QLMResTimeTotalItem::month)}] = six;
    }
    return out;
}

class ModuleTotalizersTest : public QLMTwoAccountsInRealGroup {
protected:
    // The dollar and its rate exist before carte takes that currency and before the accounts open.
    // The same names then get different ids on each side: "Chantier A" is 7 in the group, 3 in
    // courant, 9 in carte, so an amount found under 7 was matched by name and not by id.
    ModuleTotalizersTest()
    {
        // 110 USD = 100 EUR.
        AddDevise(group, "USD", 1.0, 1.1);
        carte.SetDevise(DeviseCode::FromText("USD"));
        OpenBoth();
        chantierA = AddGroupRecord(*group.GetAffectationsSet(), "Chantier A", Affectation{}, 7);
        loyer = AddCategorie(*group.GetCategoriesSet(), "Loyer", 20);
        // The accounts' own ids differ from the group's and from each other.
        courantA = AddGroupRecord(*courant.GetAffectationsSet(), "Chantier A", Affectation{}, 3);
        // The group has no allocation of this name, so its amounts have to count under 0 until a
        // test adds one.
        courantZ = AddGroupRecord(*courant.GetAffectationsSet(), "Chantier Z", Affectation{}, 4);
        carteA = AddGroupRecord(*carte.GetAffectationsSet(), "Chantier A", Affectation{}, 9);
        courantLoyer = AddCategorie(*courant.GetCategoriesSet(), "Loyer", 31);
        carteLoyer = AddCategorie(*carte.GetCategoriesSet(), "Loyer", 41);
    }
    static ResID AddCategorie(CPResourceSet& set, const char* name, ResID id)
    {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, uint8_t(1));
        return AddGroupRecord(set, name, c, id);
    }
    // Returns the position given by the account, needed later to add sub-operations, change or
    // delete. Allocation and category are the account's own ids, 0 for none. The default month is
    // the one `Month` reads by default, so a test naming neither looks at March.
    uint32_t Add(QLMTestCompte& compte, double montant, uint8_t status, ResID affectation, ResID categorie = 0,
                 int16_t mois = 3)
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::affectation, affectation);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::mois, mois);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
    // The sub-operation starts from its operation as stored, then gets its own amount, allocation
    // and category. A category left at 0 really is none: it does not fall back on the operation's.
    uint32_t AddSous(QLMTestCompte& compte, uint32_t opPosition, double montant, ResID affectation,
                     ResID categorie = 0)
    {
        Operation op;
        compte.ReadOperation(opPosition, op);
        SousOperation s;
        InitSousOperationFromOperation(s, op);
        s.Set(SousOperation::montant, montant);
        s.Set(SousOperation::affectation, affectation);
        s.Set(SousOperation::categorie, categorie);
        s.Set(SousOperation::mois, op.Get(Operation::mois));
        uint32_t position = 0;
        compte.AddSousOperation(opPosition, s, position);
        return position;
    }
    // Takes the group's id, not the account's. An id without amounts reads as six zeros, so an
    // item that is absent and one that went back to zero look the same here.
    static Six Month(const QLMUserAffectationsTotaux& totaux, ResID id, uint16_t month = 3, uint16_t year = 2024)
    {
        ExtMontantSet out;
        totaux.GetTotal(id, month, year, out);
        return SixOf(out);
    }
    static Six Pair(const QLMUserBilanCroiseTotaux& totaux, ResID categorie, ResID affectation)
    {
        ExtMontantSet out;
        totaux.GetTotal(categorie, affectation, out);
        return SixOf(out);
    }
    // Looked up when needed rather than remembered, because taking an account out of the group
    // moves those after it.
    int16_t PositionOf(QLMTestCompte& compte)
    {
        int16_t position = 0;
        EXPECT_TRUE(group.FindCompteIndex(compte, position));
        return position;
    }

    ResID chantierA = 0, loyer = 0;
    ResID courantA = 0, courantZ = 0, carteA = 0, courantLoyer = 0, carteLoyer = 0;
};

TEST_P(ModuleTotalizersTest, AllocationsCountUnderTheGroupsNamesConverted)
{
    Add(courant, -800, kOpEngage, courantA);
    Add(courant, -40, kOpPointe, courantZ);
    // A positive amount goes to the receipt side: 25 pointed ends in the last of the six values,
    // apart from the -40 pointed expense.
    Add(courant, 25, kOpPointe, 0);
    Add(carte, -110, kOpPrevu, carteA);
    QLMUserAffectationsTotaux totaux(group);
    // Both accounts meet under the group's id 7: -110 dollars at 1.1 make -100 planned, and the
    // -800 euros stay as they are.
    EXPECT_EQ(Month(totaux, chantierA), (Six{-100, -800, 0, 0, 0, 0}));
    // A name the group lacks and no allocation both under 0.
    EXPECT_EQ(Month(totaux, 0), (Six{0, 0, -40, 0, 0, 25}));

    // Once the group has the name, its amounts move under the group's id;
    // renamed away, they go back under 0.
    const ResID chantierZ = AddGroupRecord(*group.GetAffectationsSet(), "Chantier Z", Affectation{}, 12);
    EXPECT_EQ(Month(totaux, chantierZ), (Six{0, 0, -40, 0, 0, 0}));
    EXPECT_EQ(Month(totaux, 0), (Six{0, 0, 0, 0, 0, 25}));
    Str255 name;
    // The resource keeps id 12 and changes only its name. The amounts still have to leave it,
    // since the link between account and group is the name.
    group.GetAffectationsSet()->SetResourceName(chantierZ, CPUTF8StringToPString("Chantier Y", name));
    EXPECT_EQ(Month(totaux, chantierZ), (Six{}));
    EXPECT_EQ(Month(totaux, 0), (Six{0, 0, -40, 0, 0, 25}));

    // A new rate converts everything anew.
    const ResID usd = group.GetDeviseIdByCode(DeviseCode::FromText("USD"));
    Devise devise;
    group.GetDevisesSet()->ReadResource(usd, &devise, int32_t(sizeof(devise)));
    // Doubling the base from 1.1 to 2.2 halves the converted amount: -110 / 2.2 = -50. The euro
    // account's -800 must not move.
    devise.Set(Devise::base, 2.2);
    group.GetDevisesSet()->WriteResource(usd, &devise, int32_t(sizeof(devise)));
    EXPECT_EQ(Month(totaux, chantierA), (Six{-50, -800, 0, 0, 0, 0}));
}

TEST_P(ModuleTotalizersTest, AnAccountInTheMainCurrencyOrWithoutCodeIsUnchanged)
{
    // The dollar account moved to euros, then to no code at all: its amounts as they are.
    for (const char* code : {"EUR", ""}) {
        // The empty text stands for a `DeviseCode` without value, a different case from the main
        // currency's own code. Both must leave amounts unconverted.
        carte.SetDevise(*code ? DeviseCode::FromText(code) : DeviseCode{});
        const uint32_t p = Add(carte, -110, kOpPrevu, carteA);
        // Made anew in each pass, after the currency change and the operation, so -110 is the
        // result of a full computation. At the dollar rate it would be -100.
        QLMUserAffectationsTotaux totaux(group);
        EXPECT_EQ(Month(totaux, chantierA), (Six{-110, 0, 0, 0, 0, 0})) << code;
        // The deletion must take off the same unconverted amount that was added. It also leaves
        // nothing of this pass to disturb the next.
        carte.DeleteOperation(p);
        EXPECT_EQ(Month(totaux, chantierA), (Six{})) << code;
    }
}

TEST_P(ModuleTotalizersTest, KeptCurrentEqualsRecomputedInEitherCurrency)
{
    // Made while the accounts are still empty, so all it holds at the end came through change
    // messages. `fresh`, made last, reads the final state in one go.
    QLMUserAffectationsTotaux totaux(group);
    for (QLMTestCompte* compte : {&courant, &carte}) {
        const ResID own = compte == &courant ? courantA : carteA;
        // The operation's own part is what its sub-operations leave: -330 with -110 and -55 taken
        // out gives -165 under 0, and the -55 without allocation is under 0 too.
        const uint32_t p = Add(*compte, -330, kOpEngage, 0);
        const uint32_t s = AddSous(*compte, p, -110, own);
        AddSous(*compte, p, -55, 0);
        // The operation changed with its sub-operations, then a sub-operation.
        Operation op;
        compte->ReadOperation(p, op);
        // Only the status changes, yet the sub-operations' amounts have to move from committed to
        // pointed as well: the expected totals have nothing left in committed.
        op.Set(Operation::status, kOpPointe);
        compte->ChangeOperation(p, op);
        SousOperation sousOp;
        compte->ReadSousOperation(s, sousOp);
        // From -110 to -220 the sub-operation takes 110 more from its operation, whose own part
        // goes from -165 to -55. Two totals must move for one change.
        sousOp.Set(SousOperation::montant, -220.0);
        compte->ChangeSousOperation(p, sousOp, s);
        // Added and deleted at once: the planned value must come back to exactly zero in either
        // currency, or the comparison below would find an extra item.
        const uint32_t gone = Add(*compte, -66, kOpPrevu, own);
        compte->DeleteOperation(gone);
    }
    QLMUserAffectationsTotaux fresh(group);
    EXPECT_EQ(Keyed(totaux), Keyed(fresh));
    // Euros as they are, dollars at 1.1; the operations' own part (-55 each) under 0.
    EXPECT_EQ(Month(totaux, chantierA), (Six{0, 0, -220 - 200, 0, 0, 0}));
    // For each account the own part of -55 and the unallocated sub-operation of -55 make -110,
    // which is -100 once the dollars are converted.
    EXPECT_EQ(Month(totaux, 0), (Six{0, 0, -110 - 100, 0, 0, 0}));
    // Two empty maps would also be equal; this makes sure that the comparison above had something
    // to compare.
    EXPECT_FALSE(Keyed(totaux).empty());
}

TEST_P(ModuleTotalizersTest, AccountsLeaveAndRejoinWithoutAFullRecompute)
{
    Add(courant, -800, kOpEngage, courantA);
    Add(carte, -110, kOpPrevu, carteA);
    QLMUserAffectationsTotaux totaux(group);
    QLMTotoRecorder toto;
    // Listens once the totalizer is built, so the first computation is not among the recorded
    // codes.
    totaux.AddListener(&toto);
    const int16_t position = PositionOf(carte);

    // Another module kind changes nothing.
    group.SetCompteOfKind(position, 8, true);
    // Kind 8 is switched on and off again to show that its changes send no message; the totals
    // depend on kind 5.
    group.SetCompteOfKind(position, 8, false);
    EXPECT_TRUE(toto.codes.empty());
    EXPECT_TRUE(totaux.CountsCompte(carte));

    group.SetCompteOfKind(position, 5, false);
    EXPECT_EQ(Month(totaux, chantierA), (Six{0, -800, 0, 0, 0, 0}));
    EXPECT_FALSE(totaux.CountsCompte(carte));
    // Its changes while left out are not followed.
    Add(carte, -110, kOpPrevu, carteA);
    EXPECT_EQ(Month(totaux, chantierA), (Six{0, -800, 0, 0, 0, 0}));
    group.SetCompteOfKind(position, 5, true);
    EXPECT_EQ(Month(totaux, chantierA), (Six{-200, -800, 0, 0, 0, 0}));
    EXPECT_EQ(std::count(toto.codes.begin(), toto.codes.end(), kTotoRecomputed), 0);
    // One walk takes the account's amounts off and one puts them back. No recompute is counted, so
    // the other accounts were not read again.
    EXPECT_EQ(std::count(toto.codes.begin(), toto.codes.end(), kTotoCompteWalked), 2);

    // Closed, it leaves the totals, and the next recompute skips it.
    carte.Close();
    EXPECT_EQ(Month(totaux, chantierA), (Six{0, -800, 0, 0, 0, 0}));
    // Closing already took the amounts off; the full recompute must reach the same result, not
    // bring the closed account back.
    totaux.ClearAndRecompute();
    EXPECT_EQ(Month(totaux, chantierA), (Six{0, -800, 0, 0, 0, 0}));
}

TEST_P(ModuleTotalizersTest, AnAccountOpenedLaterIsCountedOnce)
{
    Add(courant, -800, kOpEngage, courantA);
    QLMUserAffectationsTotaux totaux(group);
    QLMTestCompte epargne(&container, &group, "Epargne");
    if (OnDisk()) {
        epargne.fFolder = courant.fFolder;
        std::ofstream(PathOf(epargne)).put('\0');
    }
    AddCompteOf(epargne);
    const ResID own = AddGroupRecord(*epargne.GetAffectationsSet(), "Chantier A", Affectation{}, 5);
    // Entered before the account opens, so the totals learn of it through the opening alone.
    // Counted twice it would give -860 instead of -830.
    Add(epargne, -30, kOpEngage, own);
    epargne.OpenDocument();
    EXPECT_EQ(Month(totaux, chantierA), (Six{0, -830, 0, 0, 0, 0}));
    EXPECT_TRUE(totaux.CountsCompte(epargne));
    epargne.Close();
    EXPECT_EQ(Month(totaux, chantierA), (Six{0, -800, 0, 0, 0, 0}));
}

TEST_P(ModuleTotalizersTest, AnOpenAccountAddedToOrTakenOutOfTheGroupJoinsOrLeavesEitherForm)
{
    Add(courant, -800, kOpEngage, courantA, courantLoyer);
    QLMUserAffectationsTotaux byMonth(group);
    QLMUserBilanCroiseTotaux cross(group);
    // January to May 2024: the operations of this test, all in March, fall inside.
    cross.SetPeriod(1, 2024, 5, 2024);
    QLMTestCompte epargne(&container, &group, "Epargne");
    if (OnDisk()) {
        epargne.fFolder = courant.fFolder;
        std::ofstream(PathOf(epargne)).put('\0');
    }
    const ResID ownA = AddGroupRecord(*epargne.GetAffectationsSet(), "Chantier A", Affectation{}, 5);
    const ResID ownLoyer = AddCategorie(*epargne.GetCategoriesSet(), "Loyer", 51);
    Add(epargne, -30, kOpEngage, ownA, ownLoyer);
    // Open before the group takes it: it joins when added, and its changes follow.
    epargne.OpenDocument();
    // Being open is not enough: the account is not in the group yet, so its -30 must stay out.
    ASSERT_EQ(Month(byMonth, chantierA), (Six{0, -800, 0, 0, 0, 0}));
    AddCompteOf(epargne);
    EXPECT_EQ(Month(byMonth, chantierA), (Six{0, -830, 0, 0, 0, 0}));
    EXPECT_EQ(Pair(cross, loyer, chantierA), (Six{0, -830, 0, 0, 0, 0}));
    // Shows that joining also made the totals listen to the account: -830 becomes -835 in both
    // forms.
    Add(epargne, -5, kOpEngage, ownA, ownLoyer);
    EXPECT_EQ(Month(byMonth, chantierA), (Six{0, -835, 0, 0, 0, 0}));
    EXPECT_EQ(Pair(cross, loyer, chantierA), (Six{0, -835, 0, 0, 0, 0}));

    // Taken out while open: what it added goes, and its later changes are not the group's.
    group.RemoveCompte(PositionOf(courant), false);
    EXPECT_EQ(Month(byMonth, chantierA), (Six{0, -35, 0, 0, 0, 0}));
    EXPECT_EQ(Pair(cross, loyer, chantierA), (Six{0, -35, 0, 0, 0, 0}));
    EXPECT_FALSE(byMonth.CountsCompte(courant));
    Add(courant, -800, kOpEngage, courantA, courantLoyer);
    EXPECT_EQ(Month(byMonth, chantierA), (Six{0, -35, 0, 0, 0, 0}));
    EXPECT_EQ(Pair(cross, loyer, chantierA), (Six{0, -35, 0, 0, 0, 0}));
    // Those left, at their new positions, still count: the dollar account converted.
    Add(carte, -110, kOpPrevu, carteA, carteLoyer);
    EXPECT_EQ(Month(byMonth, chantierA), (Six{-100, -35, 0, 0, 0, 0}));
    epargne.Close();
    EXPECT_EQ(Month(byMonth, chantierA), (Six{-100, 0, 0, 0, 0, 0}));
}

TEST_P(ModuleTotalizersTest, CrossTotalsByCategoryAndAllocationWithinThePeriod)
{
    Add(courant, -800, kOpEngage, courantA, courantLoyer);
    Add(courant, -40, kOpEngage, courantA, 0);
    Add(courant, -30, kOpEngage, 0, 0);
    Add(courant, -500, kOpEngage, courantA, courantLoyer, 6); // outside the period
    // Split between two pairs: the operation keeps -330 + 110 = -220, converted to -200 under
    // "Loyer" without allocation. The sub-operation, with an allocation and no category, gives
    // -100 under the pair (0, chantierA).
    const uint32_t p = Add(carte, -330, kOpPrevu, 0, carteLoyer);
    AddSous(carte, p, -110, carteA, 0);
    QLMUserBilanCroiseTotaux totaux(group);
    totaux.SetPeriod(1, 2024, 5, 2024);
    EXPECT_EQ(Pair(totaux, loyer, chantierA), (Six{0, -800, 0, 0, 0, 0}));
    EXPECT_EQ(Pair(totaux, loyer, 0), (Six{-200, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Pair(totaux, 0, chantierA), (Six{-100, -40, 0, 0, 0, 0}));
    EXPECT_EQ(Pair(totaux, 0, 0), (Six{0, -30, 0, 0, 0, 0}));

    // A category the group adds under an account's name takes its amounts
    // at once (the lists of either side recompute).
    const ResID divers = AddCategorie(*courant.GetCategoriesSet(), "Divers", 32);
    // The group does not know "Divers" yet, so the -9 joins the -30 that has neither category nor
    // allocation: -39.
    Add(courant, -9, kOpEngage, 0, divers);
    EXPECT_EQ(Pair(totaux, 0, 0), (Six{0, -39, 0, 0, 0, 0}));
    const ResID groupDivers = AddCategorie(*group.GetCategoriesSet(), "Divers", 21);
    EXPECT_EQ(Pair(totaux, groupDivers, 0), (Six{0, -9, 0, 0, 0, 0}));
    EXPECT_EQ(Pair(totaux, 0, 0), (Six{0, -30, 0, 0, 0, 0}));
    // Left out of the analyses, an account's pairs leave at once.
    group.SetCompteOfKind(PositionOf(carte), 5, false);
    EXPECT_EQ(Pair(totaux, loyer, 0), (Six{}));
    EXPECT_EQ(Pair(totaux, 0, chantierA), (Six{0, -40, 0, 0, 0, 0}));
}

TEST_P(ModuleTotalizersTest, EitherFormFollowsTheGroupsListsDeletedOrChangedInABatch)
{
    Add(courant, -800, kOpEngage, courantA, courantLoyer);
    QLMUserAffectationsTotaux byMonth(group);
    QLMUserBilanCroiseTotaux cross(group);
    cross.SetPeriod(1, 2024, 5, 2024);
    QLMTotoRecorder walks;
    cross.AddListener(&walks);
    const Six engaged{0, -800, 0, 0, 0, 0};
    ASSERT_EQ(Pair(cross, loyer, chantierA), engaged);

    // Deleted in the group, the name counts under 0 in both forms.
    group.GetAffectationsSet()->DeleteResource(chantierA);
    EXPECT_EQ(Month(byMonth, 0), engaged);
    EXPECT_EQ(Pair(cross, loyer, 0), engaged);
    group.GetCategoriesSet()->DeleteResource(loyer);
    EXPECT_EQ(Pair(cross, 0, 0), engaged);

    // Changes in a batch recompute once, at its end.
    walks.codes.clear();
    CPResourceSet& categories = *group.GetCategoriesSet();
    // Holds the reactions back until the matching `BroadcastEndChanges`. Three changes follow, and
    // each could otherwise cause a recompute.
    categories.BroadcastBeginChanges();
    const ResID again = AddCategorie(categories, "Loyer", 22);
    Str255 name;
    categories.SetResourceName(again, CPUTF8StringToPString("Loyers", name));
    // Back to the name the account uses. The single recompute at the end sees only this final
    // state, so the passage through "Loyers" leaves no trace.
    categories.SetResourceName(again, CPUTF8StringToPString("Loyer", name));
    EXPECT_TRUE(walks.codes.empty());
    categories.BroadcastEndChanges();
    EXPECT_EQ(std::count(walks.codes.begin(), walks.codes.end(), kTotoRecomputed), 1);
    // The new category has id 22 where the deleted one had 20; the amount finds it by name. The
    // allocation is still 0, deleted earlier in this test.
    EXPECT_EQ(Pair(cross, again, 0), engaged);
}

} // namespace

QLM_GROUP_KINDS(ModuleTotalizersTest);

} // namespace file_qlm_user_module_totalizers_test
