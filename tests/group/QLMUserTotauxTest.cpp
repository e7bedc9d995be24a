// The group's totals over two accounts of the real group, one in euros and
// one in dollars: conversion, names matched to the group's ids, the
// dashboard, the sales, kept current equal to recomputed, and the stream.
#include "core/CPStream.h"
#include "group/QLMUserTotaux.h"
#include "records/CategorieRecords.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>

namespace QLMUserTotauxTest {

namespace {

using Six = std::array<double, 6>;

Six SixOf(const ExtMontantSet& s)
{
    return {s.depense.prevu, s.depense.engage, s.depense.pointe, s.recette.prevu, s.recette.engage, s.recette.pointe};
}

class UserTotauxTest : public QLMTwoAccountsInRealGroup {
protected:
    UserTotauxTest()
    {
        // 110 USD = 100 EUR.
        AddDevise(group, "USD", 1.0, 1.1);
        carte.SetDevise(DeviseCode::FromText("USD"));
        OpenBoth();
        loyer = AddCategorie(*group.GetCategoriesSet(), "Loyer", 1);
        salaire = AddCategorie(*group.GetCategoriesSet(), "Salaire", 2);
        // The accounts' own ids differ from the group's and from each other.
        courantLoyer = AddCategorie(*courant.GetCategoriesSet(), "Loyer", 1, 301);
        courantSalaire = AddCategorie(*courant.GetCategoriesSet(), "Salaire", 2, 302);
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
    Six CatTotal(ResID id, uint16_t month = 3, uint16_t year = 2024)
    {
        ExtMontantSet out;
        Totaux().GetCategorieTotal(id, month, year, out);
        return SixOf(out);
    }
    TdBTotalItem Dashboard(uint16_t month = 3, uint16_t year = 2024)
    {
        std::vector<TdBTotalItem> months;
        TdBTotalItem sum;
        Totaux().GetDashboard(month, year, month, year, months, sum);
        return months.at(0);
    }

    ResID loyer = 0, salaire = 0;
    ResID courantLoyer = 0, courantSalaire = 0, carteLoyer = 0, carteDivers = 0;
};

TEST_P(UserTotauxTest, AmountsAreConvertedAndKeyedByTheGroupsNames)
{
    Add(courant, -800, kOpEngage, courantLoyer);
    Add(courant, 2000, kOpPointe, courantSalaire);
    Add(carte, -110, kOpPrevu, carteLoyer);
    Add(carte, -55, kOpEngage, carteDivers);

    EXPECT_EQ(CatTotal(loyer), (Six{-100, -800, 0, 0, 0, 0}));
    EXPECT_EQ(CatTotal(salaire), (Six{0, 0, 0, 0, 0, 2000}));
    // A name the group lacks: under 0, and an expense in the dashboard.
    EXPECT_EQ(CatTotal(0), (Six{0, -50, 0, 0, 0, 0}));
    const TdBTotalItem month = Dashboard();
    EXPECT_EQ(SixOf(month.expenses), (Six{-100, -850, 0, 0, 0, 0}));
    EXPECT_EQ(SixOf(month.receipts), (Six{0, 0, 0, 0, 0, 2000}));
    EXPECT_EQ(SixOf(month.allCategorised), (Six{-100, -850, 0, 0, 0, 2000}));

    // Kept current as operations come and go, converted the same way.
    const uint32_t extra = Add(carte, -220, kOpPrevu, carteLoyer);
    EXPECT_EQ(CatTotal(loyer), (Six{-300, -800, 0, 0, 0, 0}));
    carte.DeleteOperation(extra);
    EXPECT_EQ(CatTotal(loyer), (Six{-100, -800, 0, 0, 0, 0}));

    // Once the group has the name, its amounts move under the group's id.
    const ResID divers = AddCategorie(*group.GetCategoriesSet(), "Divers", 1);
    EXPECT_EQ(CatTotal(divers), (Six{0, -50, 0, 0, 0, 0}));
    EXPECT_EQ(CatTotal(0), (Six{}));
    // Renamed away, it takes its amounts with it.
    Str255 name;
    group.GetCategoriesSet()->SetResourceName(divers, CPUTF8StringToPString("Autres", name));
    EXPECT_EQ(CatTotal(divers), (Six{}));
    EXPECT_EQ(CatTotal(0), (Six{0, -50, 0, 0, 0, 0}));

    // A new rate: everything converted anew.
    const ResID usd = group.GetDeviseIdByCode(DeviseCode::FromText("USD"));
    Devise devise;
    group.GetDevisesSet()->ReadResource(usd, &devise, int32_t(sizeof(devise)));
    devise.Set(Devise::base, 2.2);
    group.GetDevisesSet()->WriteResource(usd, &devise, int32_t(sizeof(devise)));
    EXPECT_EQ(CatTotal(loyer), (Six{-50, -800, 0, 0, 0, 0}));
}

TEST_P(UserTotauxTest, AccountsLeaveAndRejoinTheTotals)
{
    Add(courant, -800, kOpEngage, courantLoyer);
    Add(carte, -110, kOpPrevu, carteLoyer);
    ASSERT_EQ(CatTotal(loyer), (Six{-100, -800, 0, 0, 0, 0}));
    int16_t position = 0;
    ASSERT_TRUE(group.FindCompteIndex(carte, position));
    group.SetCompteOfKind(position, 5, false);
    EXPECT_EQ(CatTotal(loyer), (Six{0, -800, 0, 0, 0, 0}));
    Add(carte, -110, kOpPrevu, carteLoyer);
    EXPECT_EQ(CatTotal(loyer), (Six{0, -800, 0, 0, 0, 0}));
    group.SetCompteOfKind(position, 5, true);
    EXPECT_EQ(CatTotal(loyer), (Six{-200, -800, 0, 0, 0, 0}));
    // Closing an account rebuilds the totals without it.
    carte.Close();
    EXPECT_EQ(CatTotal(loyer), (Six{0, -800, 0, 0, 0, 0}));
    Add(courant, -800, kOpEngage, courantLoyer);
    EXPECT_EQ(CatTotal(loyer), (Six{0, -1600, 0, 0, 0, 0}));
}

// ---------------------------------------------------------------------------
// Kept current equals recomputed

std::map<std::tuple<int, int, int>, Six> Keyed(const CatTotalArray& items)
{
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
    totaux.GetDashboard(1, 2023, 12, 2025, months, sum);
    std::map<std::tuple<int, int, int>, Six> out;
    for (const TdBTotalItem& m : months) {
        int block = 0;
        for (const ExtMontantSet* s : {&m.expenses, &m.receipts, &m.savings, &m.allCategorised})
            out[{block++, m.year, m.month}] = SixOf(*s);
    }
    return out;
}

void ExpectSame(const std::map<std::tuple<int, int, int>, Six>& a, const std::map<std::tuple<int, int, int>, Six>& b,
                const char* what)
{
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
    check(b, a);
}

TEST_P(UserTotauxTest, KeptCurrentEqualsClearedAndRecomputed)
{
    // Both totals the operations feed are wanted from the start.
    CatTotal(loyer);
    Dashboard();
    const ResID usd = group.GetDeviseIdByCode(DeviseCode::FromText("USD"));
    std::mt19937 random(90);
    auto pick = [&random](int n) { return int(random() % uint32_t(n)); };
    auto cents = [&]() { return (pick(40001) - 20000) / 100.0; };
    auto date = [&]() { return CPMakeDate(int16_t(1 + pick(28)), int16_t(1 + pick(12)), int16_t(2023 + pick(3))); };
    QLMTestCompte* comptes[] = {&courant, &carte};
    const ResID cats[2][3] = {{courantLoyer, courantSalaire, 0}, {carteLoyer, carteDivers, 0}};
    struct Op {
        int compte;
        uint32_t position;
    };
    std::vector<Op> ops;
    std::vector<std::pair<Op, uint32_t>> sous;
    for (int step = 0; step < 2000; ++step) {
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
            group.GetCategoriesSet()->SetResourceName(salaire, CPUTF8StringToPString("Divers", name));
        }
        if (action <= 1) {
            const int c = pick(2);
            const CPDate d = date();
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
            if (pick(2))
                op.Set(Operation::date, date());
            comptes[o.compte]->ChangeOperation(o.position, op);
        } else if (action == 3) {
            const size_t i = size_t(pick(int(ops.size())));
            const Op o = ops[i];
            comptes[o.compte]->DeleteOperation(o.position);
            ops.erase(ops.begin() + long(i));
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
    const auto keptCategories = Keyed(Totaux().GetCategorieItems());
    const auto keptDashboard = DashboardOf(Totaux());
    Totaux().ClearAll();
    Totaux().RecomputeAll();
    Totaux().ClearKind(kKindTableauDeBord);
    Totaux().RecomputeKind(kKindTableauDeBord);
    EXPECT_GT(keptCategories.size(), 50u);
    ExpectSame(keptCategories, Keyed(Totaux().GetCategorieItems()), "category");
    ExpectSame(keptDashboard, DashboardOf(Totaux()), "dashboard");
}

QLM_GROUP_KINDS(UserTotauxTest);

} // namespace

} // namespace QLMUserTotauxTest
