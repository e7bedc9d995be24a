// The group's deal filters over two accounts whose deals bear the group's
// names under other ids (and other cases): one deal, deal 0, every deal with
// and without the lines lacking one, sub-operations on their own deal, the
// months, states, sign and VAT lines passed to the group filter, and the
// name followed through a renaming and a deletion.
#include "business/analysis/QLMUserAffaireDetailFilter.h"
#include "core/CPDate.h"
#include "records/UserTiersRecords.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace file_qlm_user_affaire_detail_filter_test {

namespace {

class UserAffaireDetailFilterTest : public QLMTwoAccountsInRealGroup {
protected:
    UserAffaireDetailFilterTest()
    {
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            group.SetCompteOfKind(position, 17, true);
        }
        OpenBoth();
        chantier = AddAffaire(*group.GetAffairesSet(), "Chantier");
        autre = AddAffaire(*group.GetAffairesSet(), "Autre");
        const ResID cChantier = AddAffaire(*courant.GetAffairesSet(), "chantier", 301);
        const ResID cAutre = AddAffaire(*courant.GetAffairesSet(), "Autre", 302);
        const ResID uChantier = AddAffaire(*carte.GetAffairesSet(), "CHANTIER", 410);
        // The group's id of "Chantier" names another deal in this account.
        AddAffaire(*carte.GetAffairesSet(), "Autre", chantier);
        Add(courant, -100, cChantier);
        Add(courant, -50, cAutre);
        Add(courant, -20, 0);
        // "Autre" for its own part, split into -30 of Chantier and -10 without deal.
        const uint32_t split = Add(courant, -60, cAutre);
        AddSous(courant, split, -30, cChantier);
        AddSous(courant, split, -10, 0);
        Add(carte, -70, uChantier);
        Add(carte, -5, chantier);
    }
    static ResID AddAffaire(CPResourceSet& set, const char* name, ResID id = 0)
    {
        UserAffaire affaire;
        InitUserAffaire(affaire);
        return AddGroupRecord(set, name, affaire, id);
    }
    static uint32_t Add(QLMTestCompte& compte, double montant, ResID affaire, CPDate date = CPMakeDate(10, 3, 2024),
                        uint8_t status = kOpPointe, double montantTva = 0.0)
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::date, date);
        op.Set(Operation::affaire, affaire);
        op.Set(Operation::mois, CPGetMonth(date));
        op.Set(Operation::montantTva, montantTva);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
    void AddSous(QLMTestCompte& compte, uint32_t position, double montant, ResID affaire)
    {
        Operation op;
        compte.ReadOperation(position, op);
        SousOperation s;
        InitSousOperationFromOperation(s, op);
        s.Set(SousOperation::montant, montant);
        s.Set(SousOperation::affaire, affaire);
        uint32_t sPosition = 0;
        compte.AddSousOperation(position, s, sPosition);
    }
    struct Listed {
        std::vector<double> ops, sousOps, tva;
    };
    static Listed List(std::unique_ptr<QLMDetailFilter> filter)
    {
        QLMDetailRecorder detail;
        detail.Open(std::move(filter));
        Listed out{detail.Amounts(kDetailOperation), detail.Amounts(kDetailSousOperation),
                   detail.Amounts(kDetailOperationTva)};
        for (auto* v : {&out.ops, &out.sousOps, &out.tva})
            std::sort(v->begin(), v->end());
        return out;
    }
    static std::string Description(QLMDetailFilter& filter)
    {
        Str255 text;
        filter.GetDescription(text);
        return CPPStringToUTF8String(text);
    }
    std::unique_ptr<QLMDetailFilter> OneDeal(ResID affaire, bool splitTva = false, uint8_t vatLabel = 2)
    {
        return std::make_unique<QLMUserAffaireDetailFilter>(group, splitTva, int16_t(7), uint8_t(2), vatLabel,
                                                            affaire);
    }
    std::unique_ptr<QLMDetailFilter> EveryDeal(bool acceptNoAffaire)
    {
        return std::make_unique<QLMUserAffairesMonthsDetailFilter>(group, false, int16_t(7), uint8_t(2), uint8_t(2),
                                                                   acceptNoAffaire, int16_t(1), int16_t(2024),
                                                                   int16_t(12), int16_t(2024));
    }

    ResID chantier = 0, autre = 0;
};

using V = std::vector<double>;

TEST_P(UserAffaireDetailFilterTest, DealsAreMatchedByNameInEachAccountAndEachLineByItsOwnDeal)
{
    struct Case {
        const char* what;
        std::unique_ptr<QLMDetailFilter> filter;
        V ops, sousOps;
    } cases[] = {
        // "chantier" and "CHANTIER" in the accounts; not the other account's deal of the same id.
        {"Chantier", OneDeal(chantier), {-100, -70}, {-30}},
        {"deal 0", OneDeal(0), {-20}, {-10}},
        // The split operation's own part has "Autre".
        {"every deal", EveryDeal(false), {-100, -70, -50, -20, -5}, {-30}},
        {"every line", EveryDeal(true), {-100, -70, -50, -20, -20, -5}, {-30, -10}},
    };
    for (Case& c : cases) {
        const Listed listed = List(std::move(c.filter));
        EXPECT_EQ(listed.ops, c.ops) << c.what;
        EXPECT_EQ(listed.sousOps, c.sousOps) << c.what;
    }
}

TEST_P(UserAffaireDetailFilterTest, TheMonthsStatesSignAndVatLinesReachTheGroupFilter)
{
    Add(courant, -1, 301, CPMakeDate(10, 2, 2024));
    Add(courant, -2, 301, CPMakeDate(10, 4, 2024), kOpPrevu);
    Add(courant, 3, 301, CPMakeDate(10, 4, 2024));
    const int16_t cleared = 4;
    EXPECT_EQ(List(std::make_unique<QLMUserAffairesAffaireMonthDetailFilter>(
                       group, false, int16_t(7), uint8_t(2), uint8_t(2), chantier, int16_t(2), int16_t(2024)))
                  .ops,
              V{-1});
    // March to April, cleared expenses only.
    EXPECT_EQ(List(std::make_unique<QLMUserAffairesAffaireMonthsDetailFilter>(group, false, cleared, uint8_t(0),
                                                                              uint8_t(2), chantier, int16_t(3),
                                                                              int16_t(2024), int16_t(4),
                                                                              int16_t(2024)))
                  .ops,
              (V{-100, -70}));
    // Every deal in April, receipts only.
    EXPECT_EQ(List(std::make_unique<QLMUserAffairesMonthDetailFilter>(group, false, int16_t(7), uint8_t(1),
                                                                      uint8_t(2), false, int16_t(4), int16_t(2024)))
                  .ops,
              V{3});

    // Without VAT, the VAT of the deal's operation on a line of its own
    // only when VAT lines are asked.
    Add(courant, -120, 301, CPMakeDate(10, 5, 2024), kOpPointe, -20);
    const Listed withVat = List(OneDeal(chantier, true, 2));
    EXPECT_EQ(withVat.tva, V{-20});
    EXPECT_NE(std::find(withVat.ops.begin(), withVat.ops.end(), -100.0), withVat.ops.end());
    EXPECT_TRUE(List(OneDeal(chantier, true, 0)).tva.empty());
}

TEST_P(UserAffaireDetailFilterTest, TheKindAndDescriptionNameTheDealAsTheGroupRenamesIt)
{
    QLMDetailRecorder detail;
    detail.Open(OneDeal(chantier));
    QLMDetailFilter& filter = detail.Filter();
    EXPECT_EQ(filter.GetKind(), 36);
    Str255 kind;
    filter.GetKindName(kind);
    EXPECT_EQ(CPPStringToUTF8String(kind), "Affaires");
    const std::string before = Description(filter);
    ASSERT_GE(before.size(), std::string("Chantier").size());
    EXPECT_TRUE(before.ends_with(before.size() > 8 ? ", Chantier" : "Chantier")) << before;

    // The every-deal forms add nothing to their group filter's.
    QLMUserAffairesMonthsDetailFilter every(group, false, 7, 2, 2, true, 1, 2024, 12, 2024);
    QLMUserMonthsDetailFilter plain(group, 17, false, true, 7, 2, 1, 2024, 12, 2024, 2);
    EXPECT_EQ(Description(every), Description(plain));

    // Renamed in the group: the accounts' "chantier" no longer matches.
    Str255 name;
    CPUTF8StringToPString("Chantier Nord", name);
    group.GetAffairesSet()->SetResourceName(chantier, name);
    EXPECT_TRUE(Description(filter).ends_with("Chantier Nord"));
    EXPECT_TRUE(List(OneDeal(chantier)).ops.empty());
    QLMUserAffaireFilterAddOn addOn(group, chantier);
    CPUTF8StringToPString("CHANTIER", name);
    group.GetAffairesSet()->SetResourceName(chantier, name);
    EXPECT_EQ(addOn.GetAffaireName(), "CHANTIER");
    // Deleted: an empty name that matches nothing, not even an account's deal without a name.
    AddAffaire(*courant.GetAffairesSet(), "", 303);
    Add(courant, -9, 303);
    group.GetAffairesSet()->DeleteResource(chantier);
    EXPECT_EQ(addOn.GetAffaireName(), "");
    Operation op = MakeOp("x", -9, kOpPointe);
    op.Set(Operation::affaire, 303);
    EXPECT_FALSE(addOn.AcceptsOperation(courant, 0, op));
}

INSTANTIATE_TEST_SUITE_P(Memory, UserAffaireDetailFilterTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace

} // namespace file_qlm_user_affaire_detail_filter_test
