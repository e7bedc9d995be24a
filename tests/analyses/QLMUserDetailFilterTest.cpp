// The group's detail filters over two accounts of the real group: currency
// conversion, module kinds, accounts opening and closing, group categories
// matched by name.
#include "analyses/QLMUserDetailFilter.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/group/QLMTestUserFile.h"

namespace QLMUserDetailFilterTest {

namespace {

// The two accounts hold different currencies, courant the group's main one and carte USD, so the
// same amount entered in both tells whether a row was converted: 100 stays 100 from courant and
// becomes 110 from carte.
class UserDetailFilterTest : public QLMTwoAccountsInRealGroup {
protected:
    UserDetailFilterTest()
    {
        AddDevise(group, "USD", 1.1, 1.0);
        carte.SetDevise(DeviseCode::FromText("USD"));
    }
    void Add(QLMTestCompte& compte, double montant, int16_t categorie = 0)
    {
        Operation op = MakeOp("x", montant, 1);
        op.Set(Operation::mois, int16_t(3));
        op.Set(Operation::categorie, categorie);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    int16_t PositionOf(QLMTestCompte& compte)
    {
        int16_t position = 0;
        EXPECT_TRUE(group.FindCompteIndex(compte, position));
        return position;
    }

    // Handed to the filters by address. As a fixture member it outlives the details, which are
    // locals of the test bodies.
    CPBroadcaster application;
};

TEST_P(UserDetailFilterTest, AmountsAreConvertedAndOpeningAccountsAddTheirRows)
{
    courant.OpenDocument();
    Add(courant, 100);
    QLMDetailRecorder detail;
    detail.Open(std::make_unique<QLMUserMonthDetailFilter>(group, 1, false, false, 7, 2, 3, 2024, 2, &application));
    EXPECT_EQ(detail.Amounts(kDetailOperation), std::vector<double>{100});
    EXPECT_TRUE(detail.Filter().ShowsCompte());

    // An account opened later adds its rows, in the main currency, without a reload.
    carte.OpenDocument();
    // 100 at the rate 1.1 gives the 110 expected below. New rows go to the end in order of
    // arrival, whichever account they come from.
    Add(carte, 100);
    EXPECT_EQ(detail.reloads, 0);
    EXPECT_EQ(detail.Amounts(kDetailOperation), (std::vector<double>{100, 110}));
    Add(courant, -20);
    EXPECT_EQ(detail.Amounts(kDetailOperation), (std::vector<double>{100, 110, -20}));

    // A currency written again: everything is converted anew.
    const ResID usd = group.GetDeviseIdByCode(DeviseCode::FromText("USD"));
    Devise devise;
    // The record is read whole, changed in one field and written back, so the currency's other
    // fields survive. The write is what makes the detail reload.
    group.GetDevisesSet()->ReadResource(usd, &devise, int32_t(sizeof(devise)));
    devise.Set(Devise::taux, 1.2);
    group.GetDevisesSet()->WriteResource(usd, &devise, int32_t(sizeof(devise)));
    EXPECT_GE(detail.reloads, 1);
    // A reload reads account by account, so courant's 100 and -20 now come together and carte's
    // row moves last, at 100 x 1.2 = 120.
    EXPECT_EQ(detail.Amounts(kDetailOperation), (std::vector<double>{100, -20, 120}));
    Add(carte, 10);
    EXPECT_EQ(detail.rows.size(), 4u);
}

TEST_P(UserDetailFilterTest, AccountsOutsideTheModuleKindAddNothing)
{
    group.SetCompteOfKind(PositionOf(carte), 5, false);
    group.SetCompteOfKind(PositionOf(courant), 5, true);
    courant.OpenDocument();
    carte.OpenDocument();
    Add(courant, 100);
    Add(carte, 100);
    QLMDetailRecorder detail;
    detail.Open(std::make_unique<QLMUserBilanMonthDetailFilter>(group, false, 7, 2, 3, 2024, 2, &application));
    EXPECT_EQ(detail.Amounts(kDetailOperation), std::vector<double>{100});
    // carte is open and the operation falls in the same month as the others, so its kind alone
    // keeps it out, for a new operation as well as at the first load.
    Add(carte, 50);
    EXPECT_EQ(detail.rows.size(), 1u);
    // Closing an account of the kind reloads without it.
    carte.Close();
    // carte gave no row, so closing it first takes nothing away; it is courant's closing that
    // removes the last one.
    courant.Close();
    EXPECT_TRUE(detail.rows.empty());
}

TEST_P(UserDetailFilterTest, TheGroupsCategoryIsFoundByNameInEachAccount)
{
    Categorie c;
    InitCategorie(c);
    const ResID loyer = AddGroupRecord(*group.GetCategoriesSet(), "Loyer", c);
    // The three categories share the same contents, so the name alone can link an account's
    // category to the group's. "LOYER" matches "Loyer", so case does not count.
    const ResID own = AddGroupRecord(*carte.GetCategoriesSet(), "LOYER", c);
    const ResID other = AddGroupRecord(*carte.GetCategoriesSet(), "EDF", c);
    QLMUserCategorieFilterAddOn addOn(group, loyer);
    Operation op = MakeOp("x", -10, 1);
    op.Set(Operation::categorie, own);
    EXPECT_TRUE(addOn.AcceptsOperation(carte, 1, op));
    op.Set(Operation::categorie, other);
    EXPECT_FALSE(addOn.AcceptsOperation(carte, 1, op));
    // Category 0 is what Add gives an operation by default; a filter on a named category does not
    // take it.
    op.Set(Operation::categorie, int16_t(0));
    EXPECT_FALSE(addOn.AcceptsOperation(carte, 1, op));
    Str255 text;
    CPSetPString(text, "TTC");
    addOn.AppendDescription(text);
    EXPECT_EQ(CPPStringView(text), "TTC, Loyer");

    // Unlike the category's add-on, which puts its name after the text, this one puts its word in
    // front, so the text is set to "TTC" again before the call.
    QLMUserTypeOfCategorieFilterAddOn receipts(group, 2);
    CPSetPString(text, "TTC");
    receipts.AppendDescription(text);
    EXPECT_EQ(CPPStringView(text), "Recette, TTC");
}

TEST_P(UserDetailFilterTest, TheGroupClosingClosesTheDetail)
{
    QLMDetailRecorder detail;
    detail.Open(std::make_unique<QLMUserSoldeDetailFilter>(group, false, 6, 2, &application));
    Str255 text;
    detail.Filter().GetDescription(text);
    // The text is in Mac Roman, where octal 216 is an e with an acute accent.
    EXPECT_EQ(CPPStringView(text), "R\216el");
    // The message is sent by hand while the group is still alive, so the detail closes because of
    // the message and not because the group is destroyed.
    group.BroadcastMessage(kQLMUserMessage, kUserClosing, &group);
    EXPECT_EQ(detail.closes, 1);
}

INSTANTIATE_TEST_SUITE_P(Memory, UserDetailFilterTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace

} // namespace QLMUserDetailFilterTest
