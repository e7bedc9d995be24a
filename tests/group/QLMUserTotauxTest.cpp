// The group's totals over two accounts of the real group, one in euros and
// one in dollars: conversion, names matched to the group's ids, the
// dashboard, the sales, kept current equal to recomputed, and the stream.
#include "core/CPException.h"
#include "core/CPStream.h"
#include "storage/CPHandleStream.h"
#include "group/QLMUserTotaux.h"
#include "records/CategorieRecords.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>

namespace QLMUserTotauxTest {

namespace {

using Six = std::array<double, 6>;

// The order fixes how the expected values read: slots 0 to 2 are depense prevu, engage and pointe,
// slots 3 to 5 the same for recette. Six{-100, -800, 0, 0, 0, 0} is thus -100 prevu and -800
// engage, both on the depense side.
Six SixOf(const ExtMontantSet& s)
{
    return {s.depense.prevu, s.depense.engage, s.depense.pointe, s.recette.prevu, s.recette.engage, s.recette.pointe};
}

// Gives the tests one account in euros (courant) and one in dollars (carte), with categories whose
// ids have to be matched by name. The tests add operations through Add and read the group's totals
// back through CatTotal and Dashboard, both of which ask for March 2024 by default.
class UserTotauxTest : public QLMTwoAccountsInRealGroup {
protected:
    UserTotauxTest()
    {
        // 110 USD = 100 EUR.
        AddDevise(group, "USD", 1.0, 1.1);
        carte.SetDevise(DeviseCode::FromText("USD"));
        // Both accounts open before they get their categories. Opening an account adds the names
        // the group lacks to the group's list, so a "Divers" present earlier would be matched and
        // the tests that expect it under 0 would fail.
        OpenBoth();
        loyer = AddCategorie(*group.GetCategoriesSet(), "Loyer", 1);
        salaire = AddCategorie(*group.GetCategoriesSet(), "Salaire", 2);
        // The accounts' own ids differ from the group's and from each other.
        courantLoyer = AddCategorie(*courant.GetCategoriesSet(), "Loyer", 1, 301);
        courantSalaire = AddCategorie(*courant.GetCategoriesSet(), "Salaire", 2, 302);
        // "Loyer" is in both accounts and in the group under three ids, whereas the group has no
        // "Divers".
        carteLoyer = AddCategorie(*carte.GetCategoriesSet(), "Loyer", 1, 410);
        carteDivers = AddCategorie(*carte.GetCategoriesSet(), "Divers", 1, 411);
    }
    static ResID AddCategorie(CPResourceSet& set, const char* name, uint8_t type, ResID id = 0)
    {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, type);
        return AddGroupRecord(set, name, c, id);
    }
    // The position returned is what DeleteOperation and the other calls on the operation take. A
    // date of 0 keeps the one MakeOp gave; mois is set separately and defaults to 3, the month the
    // queries ask for by default.
    uint32_t Add(QLMTestCompte& compte, double montant, uint8_t status, ResID categorie, CPDate date = 0,
                 int16_t mois = 3)
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::mois, mois);
        if (date)
            op.Set(Operation::date, date);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
    QLMUserTotaux& Totaux() { return *group.GetTotaux(); }
    // On disk, a third account's file beside the others.
    void PlaceBesideCourant(QLMTestCompte& compte)
    {
        if (!OnDisk())
            return;
        compte.fFolder = courant.fFolder;
        // One zero byte is enough to make the file exist. The temporary stream closes it at the
        // end of the statement, before the test goes on.
        std::ofstream(PathOf(compte)).put('\0');
    }
    Six CatTotal(ResID id, uint16_t month = 3, uint16_t year = 2024)
    {
        ExtMontantSet out;
        Totaux().GetCategorieTotal(id, month, year, out);
        return SixOf(out);
    }
    // The range starts and ends on the same month, so a single item is expected; at() throws if
    // none came back, instead of reading past the end.
    TdBTotalItem Dashboard(uint16_t month = 3, uint16_t year = 2024)
    {
        std::vector<TdBTotalItem> months;
        TdBTotalItem sum;
        Totaux().GetDashboard(month, year, month, year, months, sum);
        return months.at(0);
    }

    // 0 is also the key under which amounts without a matching group category are kept.
    ResID loyer = 0, salaire = 0;
    ResID courantLoyer = 0, courantSalaire = 0, carteLoyer = 0, carteDivers = 0;
};

TEST_P(UserTotauxTest, AmountsAreConvertedAndKeyedByTheGroupsNames)
{
    // With 1.1 dollars to the euro, -110 gives -100 and -55 gives -50, while the amounts of the
    // euro account pass unchanged. The status picks the slot, and the amounts below zero are
    // expected under depense, the one above under recette.
    Add(courant, -800, kOpEngage, courantLoyer);
    Add(courant, 2000, kOpPointe, courantSalaire);
    Add(carte, -110, kOpPrevu, carteLoyer);
    Add(carte, -55, kOpEngage, carteDivers);

    EXPECT_EQ(CatTotal(loyer), (Six{-100, -800, 0, 0, 0, 0}));
    EXPECT_EQ(CatTotal(salaire), (Six{0, 0, 0, 0, 0, 2000}));
    // A name the group lacks: under 0, and an expense in the dashboard.
    EXPECT_EQ(CatTotal(0), (Six{0, -50, 0, 0, 0, 0}));
    // The dashboard adds up by kind of category: expenses engage is -800 from "Loyer" plus -50
    // from the unmatched "Divers". allCategorised holds expenses and receipts together, that -50
    // included.
    const TdBTotalItem month = Dashboard();
    EXPECT_EQ(SixOf(month.expenses), (Six{-100, -850, 0, 0, 0, 0}));
    EXPECT_EQ(SixOf(month.receipts), (Six{0, 0, 0, 0, 0, 2000}));
    EXPECT_EQ(SixOf(month.allCategorised), (Six{-100, -850, 0, 0, 0, 2000}));

    // Kept current as operations come and go, converted the same way.
    const uint32_t extra = Add(carte, -220, kOpPrevu, carteLoyer);
    // -220 dollars are -200 euros, on top of the -100 already there. The totals were read before
    // this add, so the change has to reach totals that already exist.
    EXPECT_EQ(CatTotal(loyer), (Six{-300, -800, 0, 0, 0, 0}));
    carte.DeleteOperation(extra);
    EXPECT_EQ(CatTotal(loyer), (Six{-100, -800, 0, 0, 0, 0}));

    // Once the group has the name, its amounts move under the group's id.
    const ResID divers = AddCategorie(*group.GetCategoriesSet(), "Divers", 1);
    EXPECT_EQ(CatTotal(divers), (Six{0, -50, 0, 0, 0, 0}));
    // The amount must move, not be copied: the entry under 0 empties as the new id fills.
    EXPECT_EQ(CatTotal(0), (Six{}));
    // Renamed away, it takes its amounts with it.
    Str255 name;
    group.GetCategoriesSet()->SetResourceName(divers, CPUTF8StringToPString("Autres", name));
    // The id stays but its name is now "Autres", which neither account has, so the -50 of "Divers"
    // falls back under 0.
    EXPECT_EQ(CatTotal(divers), (Six{}));
    EXPECT_EQ(CatTotal(0), (Six{0, -50, 0, 0, 0, 0}));

    // A new rate: everything converted anew.
    const ResID usd = group.GetDeviseIdByCode(DeviseCode::FromText("USD"));
    Devise devise;
    // The whole record is read, one field changed and the record written back, so the currency's
    // other fields keep their values.
    group.GetDevisesSet()->ReadResource(usd, &devise, int32_t(sizeof(devise)));
    devise.Set(Devise::base, 2.2);
    group.GetDevisesSet()->WriteResource(usd, &devise, int32_t(sizeof(devise)));
    // At 2.2 the -110 dollars become -50; the -800 comes from the euro account and does not move.
    EXPECT_EQ(CatTotal(loyer), (Six{-50, -800, 0, 0, 0, 0}));
}

// Names the group gains in a run of changes (an import) are matched once,
// at the run's end: the totals are not gathered again for every record.
TEST_P(UserTotauxTest, CategoriesAddedInOneRunAreMatchedOnceAtItsEnd)
{
    Add(carte, -55, kOpEngage, carteDivers);
    // Reading the total here has it built before the listener is attached, so that first
    // computation is not counted below.
    EXPECT_EQ(CatTotal(0), (Six{0, -50, 0, 0, 0, 0}));
    // Counts the messages that announce a recomputation. The comparison adds 1 when both codes
    // match and 0 otherwise, so other messages of the totals leave the count alone.
    struct Recomputes : CPListener {
        void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
        {
            count += code == kQLMTotauxMessage && subCode == kTotoRecomputed;
        }
        int count = 0;
    } recomputes;
    Totaux().AddListener(&recomputes);
    ResID divers = 0;
    group.GetCategoriesSet()->RunChanges([&] {
        // Forty names that neither account uses, followed by one that the dollar account has.
        // Matching before the end of the run would miss "Divers", and matching at each record
        // would raise the count.
        for (int i = 1; i <= 40; ++i)
            AddCategorie(*group.GetCategoriesSet(), ("Nouvelle " + std::to_string(i)).c_str(), 1);
        divers = AddCategorie(*group.GetCategoriesSet(), "Divers", 1);
    });
    // The listener is a local object, so it has to be detached before the test ends. Doing it
    // ahead of the queries below also keeps them out of the count.
    Totaux().RemoveListener(&recomputes);
    EXPECT_EQ(recomputes.count, 1);
    EXPECT_EQ(CatTotal(divers), (Six{0, -50, 0, 0, 0, 0}));
    EXPECT_EQ(CatTotal(0), (Six{}));
}

TEST_P(UserTotauxTest, AnOpenAccountGivenAnotherCurrencyIsConvertedAtOnce)
{
    Add(courant, -880, kOpEngage, courantLoyer);
    // Asserted first, so that the change of currency meets a total already holding unconverted
    // amounts.
    ASSERT_EQ(CatTotal(loyer), (Six{0, -880, 0, 0, 0, 0}));
    // The euro account now keeps dollars: 880 USD are 800 EUR, and so are its next amounts.
    courant.SetDevise(DeviseCode::FromText("USD"));
    EXPECT_EQ(CatTotal(loyer), (Six{0, -800, 0, 0, 0, 0}));
    // -110 dollars add -100, giving -900: the new currency applies to later operations as well as
    // to those already counted.
    Add(courant, -110, kOpEngage, courantLoyer);
    EXPECT_EQ(CatTotal(loyer), (Six{0, -900, 0, 0, 0, 0}));
    // Back in euros: unconverted again.
    courant.SetDevise(DeviseCode::FromText("EUR"));
    // -880 and -110 as they were entered. The account's own amounts are not rewritten by a change
    // of currency, only their conversion changes.
    EXPECT_EQ(CatTotal(loyer), (Six{0, -990, 0, 0, 0, 0}));
}

TEST_P(UserTotauxTest, AccountsLeaveAndRejoinTheTotals)
{
    Add(courant, -800, kOpEngage, courantLoyer);
    Add(carte, -110, kOpPrevu, carteLoyer);
    ASSERT_EQ(CatTotal(loyer), (Six{-100, -800, 0, 0, 0, 0}));
    int16_t position = 0;
    ASSERT_TRUE(group.FindCompteIndex(carte, position));
    // Clearing the flag of kind 5 takes the account out of the totals while it stays open and in
    // the group.
    group.SetCompteOfKind(position, 5, false);
    EXPECT_EQ(CatTotal(loyer), (Six{0, -800, 0, 0, 0, 0}));
    // Added while the account is out, so nothing may change now. It has to be found once the flag
    // is set again: -220 dollars in all, hence -200.
    Add(carte, -110, kOpPrevu, carteLoyer);
    EXPECT_EQ(CatTotal(loyer), (Six{0, -800, 0, 0, 0, 0}));
    group.SetCompteOfKind(position, 5, true);
    EXPECT_EQ(CatTotal(loyer), (Six{-200, -800, 0, 0, 0, 0}));
    // Closing an account rebuilds the totals without it.
    carte.Close();
    EXPECT_EQ(CatTotal(loyer), (Six{0, -800, 0, 0, 0, 0}));
    // The rebuilt totals must still follow the account that remains, and count the new operation
    // once: -800 twice is -1600.
    Add(courant, -800, kOpEngage, courantLoyer);
    EXPECT_EQ(CatTotal(loyer), (Six{0, -1600, 0, 0, 0, 0}));
}

TEST_P(UserTotauxTest, AnOpenAccountAddedToTheGroupJoinsItsTotals)
{
    Add(courant, -800, kOpEngage, courantLoyer);
    ASSERT_EQ(CatTotal(loyer), (Six{0, -800, 0, 0, 0, 0}));
    QLMTestCompte epargne(&container, &group, "Epargne");
    PlaceBesideCourant(epargne);
    const ResID own = AddCategorie(*epargne.GetCategoriesSet(), "Loyer", 1, 501);
    // Entered before the account is opened or listed, so it can reach the totals only by being
    // gathered when the account joins the group.
    Add(epargne, -30, kOpEngage, own);
    epargne.OpenDocument();
    // Being open is not enough: until AddCompteOf lists the account in the group, its -30 stays
    // out.
    ASSERT_EQ(CatTotal(loyer), (Six{0, -800, 0, 0, 0, 0}));
    AddCompteOf(epargne);
    EXPECT_EQ(CatTotal(loyer), (Six{0, -830, 0, 0, 0, 0}));
    // After the gathering comes the update path: -830 becomes -835 without the account being
    // counted a second time.
    Add(epargne, -5, kOpEngage, own);
    EXPECT_EQ(CatTotal(loyer), (Six{0, -835, 0, 0, 0, 0}));
    epargne.Close();
    EXPECT_EQ(CatTotal(loyer), (Six{0, -800, 0, 0, 0, 0}));
}

TEST_P(UserTotauxTest, TheProfessionalFlagTakesAnOpenAccountInAndOutOfTheDashboard)
{
    // The result is dropped on purpose. Asking once has the dashboard built, so that the
    // operations below update an existing one.
    Dashboard();
    Add(courant, -800, kOpEngage, courantLoyer);
    Add(carte, -110, kOpPrevu, carteLoyer);
    ASSERT_EQ(SixOf(Dashboard().expenses), (Six{-100, -800, 0, 0, 0, 0}));
    int16_t position = 0;
    ASSERT_TRUE(group.FindCompteIndex(courant, position));
    // The accounts list's "Pro" column sets the flag of kind 12.
    group.SetCompteOfKind(position, 12, false);
    EXPECT_EQ(SixOf(Dashboard().expenses), (Six{-100, 0, 0, 0, 0, 0}));
    // Goes to an account whose flag is off: the dashboard must stay at -100 while the category
    // total moves on to -830. The two totals follow different flags.
    Add(courant, -30, kOpEngage, courantLoyer);
    EXPECT_EQ(SixOf(Dashboard().expenses), (Six{-100, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CatTotal(loyer), (Six{-100, -830, 0, 0, 0, 0}));
    group.SetCompteOfKind(position, 12, true);
    // Setting the flag again brings back -830, so the -30 entered in the meantime is included. The
    // category total must not move, or the account would have been counted twice there.
    EXPECT_EQ(SixOf(Dashboard().expenses), (Six{-100, -830, 0, 0, 0, 0}));
    EXPECT_EQ(CatTotal(loyer), (Six{-100, -830, 0, 0, 0, 0}));
}

TEST_P(UserTotauxTest, AnOpenAccountTakenOutOfTheGroupLeavesItsTotals)
{
    Add(courant, -800, kOpEngage, courantLoyer);
    Add(carte, -110, kOpPrevu, carteLoyer);
    Add(carte, -55, kOpEngage, carteDivers);
    ASSERT_EQ(CatTotal(loyer), (Six{-100, -800, 0, 0, 0, 0}));
    ASSERT_EQ(SixOf(Dashboard().expenses), (Six{-100, -850, 0, 0, 0, 0}));
    int16_t position = 0;
    ASSERT_TRUE(group.FindCompteIndex(courant, position));
    // The case depends on removing the first account: positions start at 1, so the other one moves
    // up, and totals that remembered it by its old position would lose its changes.
    ASSERT_EQ(position, 1);
    // Still open, no longer the group's: none of its amounts stay, nor count when it changes.
    group.RemoveCompte(position, false);
    EXPECT_EQ(CatTotal(loyer), (Six{-100, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CatTotal(0), (Six{0, -50, 0, 0, 0, 0}));
    EXPECT_EQ(SixOf(Dashboard().expenses), (Six{-100, -50, 0, 0, 0, 0}));
    // The removed account is still open and can still change, but its changes must no longer reach
    // the group.
    Add(courant, -800, kOpEngage, courantLoyer);
    EXPECT_EQ(CatTotal(loyer), (Six{-100, 0, 0, 0, 0, 0}));
    // The other account, now first of the group, still counts its changes converted.
    Add(carte, -220, kOpPrevu, carteLoyer);
    // -110 and -220 dollars make -330, which is -300 euros. A raw -220 here would mean that the
    // account's currency was lost when its position changed.
    EXPECT_EQ(CatTotal(loyer), (Six{-300, 0, 0, 0, 0, 0}));
}

TEST_P(UserTotauxTest, AnAccountOpenedLaterIsCountedOnceWhenItsListsJoinTheGroup)
{
    Add(courant, -800, kOpEngage, courantLoyer);
    ASSERT_EQ(CatTotal(loyer), (Six{0, -800, 0, 0, 0, 0}));
    QLMTestCompte epargne(&container, &group, "Epargne");
    PlaceBesideCourant(epargne);
    // Here the account is listed first and opened afterwards, the reverse of the test in which an
    // open account is added.
    AddCompteOf(epargne);
    const ResID own = AddCategorie(*epargne.GetCategoriesSet(), "Loyer", 1, 501);
    // A name the group lacks: opening the account adds it to the group's list.
    const ResID impots = AddCategorie(*epargne.GetCategoriesSet(), "Impots", 1, 502);
    // One record serves for both operations; between the two adds only its category changes, so
    // each amounts to -30.
    Operation op = MakeOp("x", -30, kOpEngage);
    op.Set(Operation::categorie, own);
    op.Set(Operation::mois, int16_t(3));
    uint32_t position = 0;
    epargne.AddOperation(op, position, false);
    op.Set(Operation::categorie, impots);
    epargne.AddOperation(op, position, false);
    epargne.OpenDocument();
    // Opening the account both brings in its operations and changes the group's category list, and
    // either could set off a gathering. Counting twice would give -860 instead of -830.
    EXPECT_EQ(CatTotal(loyer), (Six{0, -830, 0, 0, 0, 0}));
    Str255 name;
    const ResID groupImpots = group.GetCategoriesSet()->GetIdOfName(CPUTF8StringToPString("Impots", name));
    // 0 would mean that the name was not added, and the next query would then read the unmatched
    // amounts instead.
    ASSERT_NE(groupImpots, 0);
    EXPECT_EQ(CatTotal(groupImpots), (Six{0, -30, 0, 0, 0, 0}));
    epargne.Close();
    EXPECT_EQ(CatTotal(loyer), (Six{0, -800, 0, 0, 0, 0}));
}

// ---------------------------------------------------------------------------
// Kept current equals recomputed

std::map<std::tuple<int, int, int>, Six> Keyed(const CatTotalArray& items)
{
    // Keyed by category, year and month, so that two lists can be compared whatever the order of
    // their items. Items are numbered from 1.
    std::map<std::tuple<int, int, int>, Six> out;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        CatTotalItem item;
        items.GetItem(i, item);
        out[{item.Get(CatTotalItem::categorie), item.Get(CatTotalItem::year), item.Get(CatTotalItem::month)}] =
            SixOf(item.Get(CatTotalItem::montant));
    }
    return out;
}

std::map<std::tuple<int, int, int>, Six> DashboardOf(QLMUserTotaux& totaux)
{
    std::vector<TdBTotalItem> months;
    TdBTotalItem sum;
    // Three full years at one item a month, the years from which the random test draws its dates.
    totaux.GetDashboard(1, 2023, 12, 2025, months, sum);
    std::map<std::tuple<int, int, int>, Six> out;
    for (const TdBTotalItem& m : months) {
        // The block number, 0 to 3, takes the place of the category in the key, so ExpectSame can
        // serve for both totals.
        int block = 0;
        for (const ExtMontantSet* s : {&m.expenses, &m.receipts, &m.savings, &m.allCategorised})
            out[{block++, m.year, m.month}] = SixOf(*s);
    }
    return out;
}

void ExpectSame(const std::map<std::tuple<int, int, int>, Six>& a, const std::map<std::tuple<int, int, int>, Six>& b,
                const char* what)
{
    // A key missing on the other side counts as six zeros: totals kept current may hold an emptied
    // item that a fresh computation never creates. The tolerance of half a cent absorbs the
    // differences of floating-point sums added in another order.
    auto check = [&](const auto& from, const auto& other) {
        for (const auto& [key, six] : from) {
            auto found = other.find(key);
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(six[i], found == other.end() ? 0.0 : found->second[i], 0.005)
                    << what << " " << std::get<0>(key) << " " << std::get<2>(key) << "/" << std::get<1>(key) << " #"
                    << i;
        }
    };
    check(a, b);
    // The second pass catches keys that exist only in b, which the first pass never visits.
    check(b, a);
}

TEST_P(UserTotauxTest, KeptCurrentEqualsClearedAndRecomputed)
{
    // Both totals the operations feed are wanted from the start.
    CatTotal(loyer);
    Dashboard();
    const ResID usd = group.GetDeviseIdByCode(DeviseCode::FromText("USD"));
    // The fixed seed repeats the same steps at each run, so a failure can be reproduced.
    std::mt19937 random(90);
    // Gives 0 to n - 1. n must not be 0, which is why picks from a list come after a check that it
    // holds something.
    auto pick = [&random](int n) { return int(random() % uint32_t(n)); };
    // From -200.00 to 200.00 in whole cents, so both signs occur, and zero can too.
    auto cents = [&]() { return (pick(40001) - 20000) / 100.0; };
    // Days stop at 28 so that the date exists in any month.
    auto date = [&]() { return CPMakeDate(int16_t(1 + pick(28)), int16_t(1 + pick(12)), int16_t(2023 + pick(3))); };
    QLMTestCompte* comptes[] = {&courant, &carte};
    // Rows follow the order of comptes, since category ids belong to one account. The 0 in each
    // row makes operations without a category part of the mix.
    const ResID cats[2][3] = {{courantLoyer, courantSalaire, 0}, {carteLoyer, carteDivers, 0}};
    struct Op {
        int compte;
        uint32_t position;
    };
    std::vector<Op> ops;
    // Each sub-operation is kept with its parent, because changing or deleting it takes both
    // positions.
    std::vector<std::pair<Op, uint32_t>> sous;
    for (int step = 0; step < 2000; ++step) {
        // With no operation left there is nothing to change or delete, so the step must add one.
        // Adding takes two of the six draws and deleting one, so the list tends to grow.
        const int action = ops.empty() ? 0 : pick(6);
        if (step == 700) {
            // A new rate half-way.
            Devise devise;
            group.GetDevisesSet()->ReadResource(usd, &devise, int32_t(sizeof(devise)));
            devise.Set(Devise::base, 1.3);
            group.GetDevisesSet()->WriteResource(usd, &devise, int32_t(sizeof(devise)));
        } else if (step == 1400) {
            // A group category renamed to a name one account has.
            Str255 name;
            // This moves two names at once: the dollar account's "Divers" gains a match in the
            // group, and the euro account's "Salaire" loses its own.
            group.GetCategoriesSet()->SetResourceName(salaire, CPUTF8StringToPString("Divers", name));
        }
        if (action <= 1) {
            const int c = pick(2);
            const CPDate d = date();
            // The month is the one before, the same or the one after the date's, wrapping round
            // the year. For January the draws 0, 1 and 2 give 1 + 11 % 12 = 12, 1 + 12 % 12 = 1
            // and 1 + 13 % 12 = 2. This exercises operations counted in a neighbouring month.
            const uint32_t p = Add(*comptes[c], cents(), uint8_t(pick(3)), cats[c][pick(3)], d,
                                   int16_t(1 + (CPGetDateParts(d).month + pick(3) + 10) % 12));
            ops.push_back({c, p});
        } else if (action == 2) {
            const Op o = ops[size_t(pick(int(ops.size())))];
            Operation op;
            comptes[o.compte]->ReadOperation(o.position, op);
            op.Set(Operation::montant, cents());
            op.Set(Operation::status, uint8_t(pick(3)));
            op.Set(Operation::categorie, cats[o.compte][pick(3)]);
            // Half of the changes also move the date, possibly to another year, while mois keeps
            // its value.
            if (pick(2))
                op.Set(Operation::date, date());
            comptes[o.compte]->ChangeOperation(o.position, op);
        } else if (action == 3) {
            const size_t i = size_t(pick(int(ops.size())));
            // A copy, because the erase below shifts the elements of ops and a reference would
            // then name another operation.
            const Op o = ops[i];
            comptes[o.compte]->DeleteOperation(o.position);
            ops.erase(ops.begin() + long(i));
            // The sub-operations of a deleted operation must not be drawn again. Both the account
            // and the position are compared, as the two accounts can use equal positions.
            std::erase_if(sous, [o](const auto& s) { return s.first.compte == o.compte && s.first.position == o.position; });
        } else if (action == 4) {
            const Op o = ops[size_t(pick(int(ops.size())))];
            SousOperation s;
            InitSousOperation(s);
            s.Set(SousOperation::montant, cents());
            s.Set(SousOperation::categorie, cats[o.compte][pick(3)]);
            s.Set(SousOperation::mois, int16_t(1 + pick(12)));
            uint32_t sp = 0;
            comptes[o.compte]->AddSousOperation(o.position, s, sp);
            sous.emplace_back(o, sp);
        } else if (!sous.empty()) {
            // Reached by the last of the six draws, and only when a sub-operation exists;
            // otherwise the step makes no change of this kind.
            const size_t i = size_t(pick(int(sous.size())));
            const auto [o, sp] = sous[i];
            if (pick(2)) {
                SousOperation s;
                comptes[o.compte]->ReadSousOperation(sp, s);
                s.Set(SousOperation::montant, cents());
                s.Set(SousOperation::categorie, cats[o.compte][pick(3)]);
                comptes[o.compte]->ChangeSousOperation(o.position, s, sp);
            } else {
                comptes[o.compte]->DeleteSousOperation(o.position, sp);
                sous.erase(sous.begin() + long(i));
            }
        }
    }
    // Both are copied out before anything is cleared, since the totals object is then refilled in
    // place.
    const auto keptCategories = Keyed(Totaux().GetCategorieItems());
    const auto keptDashboard = DashboardOf(Totaux());
    Totaux().ClearAll();
    Totaux().RecomputeAll();
    Totaux().ClearKind(kKindTableauDeBord);
    Totaux().RecomputeKind(kKindTableauDeBord);
    // Guards the comparison itself: two nearly empty maps would agree without proving anything.
    EXPECT_GT(keptCategories.size(), 50u);
    ExpectSame(keptCategories, Keyed(Totaux().GetCategorieItems()), "category");
    ExpectSame(keptDashboard, DashboardOf(Totaux()), "dashboard");
}

QLM_GROUP_KINDS(UserTotauxTest);

} // namespace

} // namespace QLMUserTotauxTest

namespace QLMUserTotauxTest {

namespace {

// ---------------------------------------------------------------------------
// Sales and dashboard

class UserTotauxSalesTest : public QLMTwoAccountsInRealGroup {
protected:
    QLMUserTotaux& Totaux() { return *group.GetTotaux(); }
    // mois is taken from the date so that the two agree. In these tests etat 1 stands for a quote
    // and 3 for an invoice.
    static QLMUserFacture Document(uint8_t etat, CPDate date, int16_t client)
    {
        QLMUserFacture f;
        InitFactureHeader(f.header);
        f.header.Set(FactureHeader::etat, etat);
        f.header.Set(FactureHeader::date, date);
        f.header.Set(FactureHeader::mois, CPGetMonth(date));
        f.header.Set(FactureHeader::client, client);
        return f;
    }
    // remise is a percentage: 2 at 10.0 with 10.0 off count as 18 in the sales.
    static void AddLine(QLMUserFacture& f, int16_t article, double quantity, double pu, double remise)
    {
        LigneFacture l;
        InitLigneFacture(l);
        l.Set(LigneFacture::article, article);
        l.Set(LigneFacture::quantity, quantity);
        l.Set(LigneFacture::pu, pu);
        l.Set(LigneFacture::remise, remise);
        f.lignes.push_back(l);
    }
    TdBTotalItem Month(uint16_t month, uint16_t year)
    {
        std::vector<TdBTotalItem> months;
        TdBTotalItem sum;
        Totaux().GetDashboard(month, year, month, year, months, sum);
        return months.at(0);
    }
};

TEST_P(UserTotauxSalesTest, InvoicesAddTheirLinesByArticleAndClient)
{
    std::vector<VentesTotalItem> items;
    double amount = 0, quantity = 0;
    // Asked before any invoice exists, so that storing one has to update sales already built. The
    // results of this first call are not used.
    Totaux().GetSalesByArticle(5, 3, 2024, 3, 2024, items, amount, quantity);
    QLMUserFacture invoice = Document(3, CPMakeDate(15, 3, 2024), 7);
    AddLine(invoice, 5, 2, 10.0, 10.0);
    AddLine(invoice, 5, 1, 5.0, 0.0);
    const uint32_t stored = StoreFacture(invoice);

    Totaux().GetSalesByArticle(5, 3, 2024, 3, 2024, items, amount, quantity);
    // 18 from the first line and 5 from the second make 23, for a quantity of 2 + 1. Both lines
    // share the article and the document's client, so the two queries agree.
    EXPECT_DOUBLE_EQ(quantity, 3);
    EXPECT_DOUBLE_EQ(amount, 23);
    Totaux().GetSalesByClient(7, 3, 2024, 3, 2024, items, amount, quantity);
    EXPECT_DOUBLE_EQ(quantity, 3);
    EXPECT_DOUBLE_EQ(amount, 23);

    // One item a month, across the year's end.
    Totaux().GetSalesByArticle(5, 11, 2023, 12, 2024, items, amount, quantity);
    // Two months of 2023 and twelve of 2024, months without sales included. Item 2 is therefore
    // January 2024 and item 4 March, which holds the invoice.
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(items[0].month, 11);
    EXPECT_EQ(items[2].year, 2024);
    EXPECT_EQ(items[2].month, 1);
    EXPECT_DOUBLE_EQ(items[4].amount, 23);
    EXPECT_DOUBLE_EQ(amount, 23);

    // A quote adds nothing to the sales; recomputed from the documents, the same.
    StoreFacture(Document(1, CPMakeDate(16, 3, 2024), 7));
    Totaux().ClearKind(kKindVentes);
    Totaux().RecomputeKind(kKindVentes);
    Totaux().GetSalesByClient(7, 3, 2024, 3, 2024, items, amount, quantity);
    EXPECT_DOUBLE_EQ(amount, 23);

    // Deleting the invoice must take its lines out of the sales that were just recomputed.
    group.DeleteFacture(stored);
    Totaux().GetSalesByArticle(5, 3, 2024, 3, 2024, items, amount, quantity);
    EXPECT_DOUBLE_EQ(amount, 0);
}

TEST_P(UserTotauxSalesTest, QuotesCountInTheirMonthAndOnceConvertedAlso)
{
    Month(2, 2024);
    QLMUserFacture quote = Document(1, CPMakeDate(10, 2, 2024), 7);
    quote.header.SetText(FactureHeader::no_devis, std::string_view("D0001"));
    quote.header.Set(FactureHeader::date_devis, CPMakeDate(10, 2, 2024));
    quote.header.Set(FactureHeader::total_ht, 100.0);
    const uint32_t id = StoreFacture(quote);
    EXPECT_EQ(Month(2, 2024).quoteCount, 1);
    EXPECT_EQ(Month(2, 2024).convertedQuoteCount, 0);
    EXPECT_EQ(Month(2, 2024).invoiceCount, 0);

    // The copy keeps the quote's number, its date_devis and its total, so the converted document
    // can still be counted in February.
    QLMUserFacture invoice = quote;
    invoice.header.Set(FactureHeader::etat, 3);
    // Only date moves to April; date_devis remains in February. The document is then expected in
    // two months, as a converted quote in February and as an invoice in April.
    invoice.header.Set(FactureHeader::date, CPMakeDate(5, 4, 2024));
    invoice.header.Set(FactureHeader::soldee, 1);
    // Takes the document as it was and as it becomes. If the old contribution were not removed
    // first, February would count two quotes.
    group.ChangeFacture(id, quote, invoice);
    EXPECT_EQ(Month(2, 2024).quoteCount, 1);
    EXPECT_EQ(Month(2, 2024).convertedQuoteCount, 1);
    EXPECT_DOUBLE_EQ(Month(2, 2024).convertedQuoteTotal, 100);
    EXPECT_EQ(Month(4, 2024).invoiceCount, 1);
}

TEST_P(UserTotauxSalesTest, OverdueInvoicesAreJudgedOnTheDayTheMonthsWereBuilt)
{
    Totaux().SetToday(CPMakeDate(10, 3, 2024));
    Month(3, 2024);
    QLMUserFacture invoice = Document(3, CPMakeDate(1, 3, 2024), 7);
    // Due on 5 March, which is past on the 10th and the 20th but still to come on the 1st. The
    // same invoice thus changes sides with the day set below.
    invoice.header.Set(FactureHeader::echeance, CPMakeDate(5, 3, 2024));
    invoice.header.Set(FactureHeader::solde, 40.0);
    const uint32_t id = StoreFacture(invoice);
    EXPECT_EQ(Month(3, 2024).unpaidCount, 1);
    EXPECT_EQ(Month(3, 2024).overdueCount, 1);
    EXPECT_DOUBLE_EQ(Month(3, 2024).overdueTotal, 40);

    // Asked on another day, the months are built for that day; a removal then
    // takes back exactly what was added.
    Totaux().SetToday(CPMakeDate(1, 3, 2024));
    EXPECT_EQ(Month(3, 2024).overdueCount, 0);
    Totaux().SetToday(CPMakeDate(20, 3, 2024));
    EXPECT_EQ(Month(3, 2024).overdueCount, 1);
    group.DeleteFacture(id);
    // The removal must undo the overdue part as judged on 20 March, the day of the last build, or
    // a count or an amount would be left over.
    const TdBTotalItem after = Month(3, 2024);
    EXPECT_EQ(after.unpaidCount, 0);
    EXPECT_EQ(after.overdueCount, 0);
    EXPECT_DOUBLE_EQ(after.overdueTotal, 0);
}

// ---------------------------------------------------------------------------
// Stream

CPEncodableArray_T<FacturesDataItem> Rows()
{
    CPEncodableArray_T<FacturesDataItem> rows;
    for (uint8_t kind : {1, 2, 3}) {
        FacturesDataItem item;
        item.Clear();
        item.Set(FacturesDataItem::type, kind);
        // The multiples keep the four bytes distinct and without carries, so their order can be
        // read back. Kind 3 holds 0x0306090C; left unswapped by a little-endian machine and read
        // as big-endian it gives 0x0C090603, the 201917955 expected from the Python reader.
        uint32_t value = 0x01020304u * kind;
        // The value starts at offset 2, which is not aligned for 32 bits, hence a byte copy
        // instead of a cast.
        std::memcpy(item.Bytes() + 2, &value, 4);
        rows.AddItem(item);
    }
    return rows;
}

std::vector<unsigned char> BytesOf(CPHandleStream& stream)
{
    std::vector<unsigned char> out(stream.GetLength());
    // Writing leaves the marker after the last byte, so it goes back to the start before reading.
    stream.SetMarker(0, kCPFromStart);
    uint32_t n = uint32_t(out.size());
    stream.Read(out.data(), n);
    return out;
}

TEST_P(UserTotauxSalesTest, ListRowsRoundTripAndAnIndependentReaderDecodesThem)
{
    const CPDataFormat bigEndian{2, 1, 1};
    // The rows go in through the same object that writes the stream, and are later taken from
    // another one, so nothing but the bytes can carry them over.
    Totaux().StoreSalesListRows(Rows());
    CPHandleStream stream;
    Totaux().WriteToStream(stream, &bigEndian);
    const std::vector<unsigned char> bytes = BytesOf(stream);

    const std::filesystem::path file = fTemp.Path() / "totaux.bin";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    // The layout is restated here without the program's own code: four 32-bit words (version,
    // marker, count, row size), the rows from byte 16, then an end marker. With 3 rows of 8 bytes
    // that makes 20 + 24 = 44 bytes. Row i has its type at 16 + 8i and its value two bytes
    // further.
    const std::string script =
        "import struct,sys\n"
        "b=open(sys.argv[1],'rb').read()\n"
        "v,m,n,s=struct.unpack_from('>IIII',b,0)\n"
        "rows=[(b[16+i*s], struct.unpack_from('>I',b,18+i*s)[0]) for i in range(n)]\n"
        "end,=struct.unpack_from('>I',b,16+n*s)\n"
        "print(v,hex(m),n,s,rows,hex(end),len(b)==20+n*s)\n";
    // The script stands between double quotes for the shell, so it must keep to single quotes
    // inside.
    const std::string command = "/usr/bin/python3 -c \"" + script + "\" " + file.string();
    std::string out;
    // If the command cannot be started, out stays empty and the comparison below fails.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    // Rows of kinds 1 and 2 carry a swapped value; a row of kind 3 keeps its bytes.
    EXPECT_EQ(out, "2 0xaf6ab7e8 3 8 [(1, 16909060), (2, 33818120), (3, 201917955)] 0xd43e190d True\n");

    QLMUserTotaux other(group);
    CPHandleStream back;
    uint32_t n = uint32_t(bytes.size());
    back.Write(bytes.data(), n);
    back.SetMarker(0, kCPFromStart);
    other.ReadFromStream(back, &bigEndian);
    CPArray_T<FacturesDataItem> rows;
    // Taking the rows also empties the object, which is why the second call at the end must return
    // false.
    ASSERT_TRUE(other.TakeSalesListRows(rows));
    ASSERT_EQ(rows.GetCount(), 3u);
    FacturesDataItem item;
    rows.GetItem(2, item);
    uint32_t value = 0;
    std::memcpy(&value, item.Bytes() + 2, 4);
    // The value is back in the machine's own order after being swapped in the stream.
    EXPECT_EQ(value, 0x02040608u);
    EXPECT_FALSE(other.TakeSalesListRows(rows));
}

TEST_P(UserTotauxSalesTest, ADamagedStreamLoadsNothing)
{
    // The machine's own byte order, so the damaged words can be copied in directly.
    const CPDataFormat native{1, 1, 1};
    Totaux().StoreSalesListRows(Rows());
    CPHandleStream stream;
    Totaux().WriteToStream(stream, &native);
    const std::vector<unsigned char> good = BytesOf(stream);
    // One altered 32-bit word: where it goes, what it becomes and the exception code that reading
    // must then raise.
    struct Damage {
        size_t offset;
        uint32_t value;
        int16_t code;
    };
    // Version, marker, count beyond the bytes, element size, end marker.
    const Damage damages[] = {{0, 3, 5}, {4, 1, 1}, {8, 1000, 1}, {12, 6, 1}, {good.size() - 4, 7, 1}};
    for (const Damage& d : damages) {
        // A fresh copy for each case, so that one damage at a time is tested.
        std::vector<unsigned char> bytes = good;
        std::memcpy(bytes.data() + d.offset, &d.value, 4);
        CPHandleStream in;
        uint32_t n = uint32_t(bytes.size());
        in.Write(bytes.data(), n);
        in.SetMarker(0, kCPFromStart);
        QLMUserTotaux other(group);
        // The object already holds rows when the reading fails. They must be gone afterwards too,
        // so a failed load leaves neither old rows nor part of the new ones.
        other.StoreSalesListRows(Rows());
        try {
            other.ReadFromStream(in, &native);
            // Reached only if the damaged stream was accepted.
            ADD_FAILURE() << "offset " << d.offset;
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), d.code) << "offset " << d.offset;
            if (d.code == 1) {
                EXPECT_EQ(CPPStringToUTF8String(e.GetMessage()), "Probl\xC3\xA8mes de lecture du compte !");
            }
        }
        CPArray_T<FacturesDataItem> rows;
        EXPECT_FALSE(other.TakeSalesListRows(rows)) << "offset " << d.offset;
    }
}

QLM_GROUP_KINDS(UserTotauxSalesTest);

} // namespace

} // namespace QLMUserTotauxTest

namespace QLMUserTotauxTest {

namespace {

// The rule: half away from zero, judged on the first digit dropped from the
// value's decimal expansion.
double RoundByExpansion(double value, int decimals)
{
    // 36 digits beyond the kept ones show the stored binary value rather than its short form:
    // 1.005 prints as 1.00499..., so the digit dropped at two decimals is a 4.
    char text[512];
    std::snprintf(text, sizeof(text), "%.*f", decimals + 36, value);
    const std::string digits(text);
    const size_t point = digits.find('.');
    const char dropped = digits[point + size_t(decimals) + 1];
    // Cuts the text after the last kept digit, or before the point when no decimals are kept. This
    // truncates towards zero.
    double result = std::strtod(digits.substr(0, decimals > 0 ? point + size_t(decimals) + 1 : point).c_str(), nullptr);
    if (dropped >= '5') {
        // One unit of the last place is added away from zero. The sign comes from value, since the
        // truncated result may be zero: -0.007 to two decimals is cut to -0.00 and must become
        // -0.01. Printing and parsing again removes the error of the addition.
        std::snprintf(text, sizeof(text), "%.*f", decimals, value < 0 ? result - std::pow(10.0, -decimals)
                                                                    : result + std::pow(10.0, -decimals));
        result = std::strtod(text, nullptr);
    }
    // Turns a negative zero into a plain zero.
    return result == 0.0 ? 0.0 : result;
}

TEST(UserTotauxConversionTest, ConvertedAmountsRoundByTheirDecimalExpansion)
{
    // The totals convert every amount of a foreign account: the quick path
    // must give what the expansion gives, halves included.
    std::mt19937 random(110);
    for (int decimals : {0, 2, 3}) {
        for (int i = 0; i < 200000; ++i) {
            // The remainder is made signed before the subtraction, so the range runs from -2000000
            // to 1999999 instead of wrapping.
            const double cents = double(int64_t(random() % 4000000) - 2000000);
            // One value in three lies half a unit beyond a kept digit, such as (12 + 0.5) / 100 =
            // 0.125, where rounding is most delicate. Even turns are also multiplied by 100 / 110,
            // the conversion from dollars used above, which gives long expansions.
            const double value = (i % 3 == 0 ? (cents + 0.5) / std::pow(10.0, decimals) : cents / 100.0) *
                                 (i % 2 ? 1.0 : 100.0 / 110.0);
            // An assertion, so the test stops at the first difference instead of reporting up to
            // 600000 of them. The comparison is exact, without tolerance.
            ASSERT_EQ(QLMUserPreferences::RoundConverted(value, int16_t(decimals)), RoundByExpansion(value, decimals))
                << value << " to " << decimals;
        }
    }
    // 1.005 and 2.675 are stored slightly below their written value and so round towards zero,
    // while 0.125 is exact in binary and its half goes away from zero.
    EXPECT_EQ(QLMUserPreferences::RoundConverted(1.005, 2), 1.0);
    EXPECT_EQ(QLMUserPreferences::RoundConverted(-2.675, 2), -2.67);
    EXPECT_EQ(QLMUserPreferences::RoundConverted(0.125, 2), 0.13);
}

} // namespace

} // namespace QLMUserTotauxTest
