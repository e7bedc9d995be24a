// The group's budget item, family, budget month, filters-module month,
// selection month and treasury filters over two accounts of the real group.
#include "analyses/QLMUserDetailFilter.h"
#include "core/CPSelection.h"
#include "group/QLMUserPostesSet.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/group/QLMTestUserFile.h"

namespace QLMUserBudgetDetailFilterTest {

namespace {

// Runs the group's detail filters over two accounts, courant and carte, and compares the rows they
// give with amounts worked out by hand. The constructor builds the shared state: a dollar rate for
// carte, two budget items with a category under each, and both accounts switched on for the kinds
// 1, 3, 6 and 8. A test then adds operations through Op and Add, hands a filter to a
// QLMDetailRecorder and reads its amounts, kind and description back. Some tests change an account
// after opening the filter, to see the rows follow. Expected amounts of carte are the entered ones
// times 1.1, while those of courant stay as entered.
class UserBudgetDetailFilterTest : public QLMTwoAccountsInRealGroup {
protected:
    UserBudgetDetailFilterTest()
    {
        // The two rates turn an amount of carte into 1.1 times itself in the results: -100 entered
        // shows as -110.
        AddDevise(group, "USD", 1.1, 1.0);
        carte.SetDevise(DeviseCode::FromText("USD"));
        Categorie c;
        InitCategorie(c);
        // The group: Loyer under Maison, Sport under Loisirs, EDF under no budget item.
        maison = AddPoste("Maison");
        loisirs = AddPoste("Loisirs");
        Place(AddGroupRecord(*group.GetCategoriesSet(), "Loyer", c), maison);
        Place(AddGroupRecord(*group.GetCategoriesSet(), "Sport", c), loisirs);
        AddGroupRecord(*group.GetCategoriesSet(), "EDF", c);
        courant.OpenDocument();
        carte.OpenDocument();
        // The account numbers its categories on its own and spells them its way.
        for (const char* name : {"EDF", "LOYER", "Cinéma", "sport"})
            ids[name] = AddGroupRecord(*carte.GetCategoriesSet(), name, c);
        // The position is looked up because SetCompteOfKind addresses an account by its place in
        // the group. The check is an EXPECT since GoogleTest's fatal ASSERT macros can't be used
        // in a constructor.
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            for (uint8_t kind : {1, 3, 6, 8})
                group.SetCompteOfKind(position, kind, true);
        }
    }
    ResID AddPoste(const char* name)
    {
        // AddRecordWithItems is reached through the concrete set; a reference cast throws
        // std::bad_cast if the group holds another type.
        auto& postes = dynamic_cast<QLMUserPostesSet&>(*group.GetPostesSet());
        Poste header;
        InitPoste(header);
        Str255 text;
        // The new id comes back through this variable. It has to be nonzero to name one budget
        // item, since the filters below take 0 as any budget item.
        ResID id = 0;
        postes.AddRecordWithItems(0, CPUTF8StringToPString(name, text), header, {}, id);
        return id;
    }
    // A category belongs to the budget item it follows in the set, so moving the entry is what
    // assigns it, and moving it again reassigns it.
    void Place(ResID categorie, ResID poste) { group.GetPostesSet()->MoveEntryAfter(categorie, poste); }
    Operation Op(double montant, const char* categorie = nullptr, int16_t mois = 3)
    {
        // Only month and category are set here; the day comes from MakeOp. The treasury test
        // counts on it being 10 March 2024.
        Operation op = MakeOp("x", montant, 1);
        op.Set(Operation::mois, mois);
        // The ids are those of carte, so an operation with a named category must go into carte.
        // The name must be spelled as in the constructor: "LOYER" is found, while "Loyer" makes
        // at() throw.
        op.Set(Operation::categorie, categorie ? ids.at(categorie) : ResID(0));
        return op;
    }
    uint32_t Add(QLMTestCompte& compte, Operation op)
    {
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
    static std::string Description(QLMDetailFilter& filter)
    {
        Str255 text;
        filter.GetDescription(text);
        // The text is copied into a string before the local buffer goes away.
        return std::string(CPPStringView(text));
    }

    // Handed to the filters by address. As a fixture member it outlives the recorders, which are
    // locals of the tests.
    CPBroadcaster application;
    ResID maison = 0, loisirs = 0;
    std::map<std::string, ResID> ids;
};

TEST_P(UserBudgetDetailFilterTest, BudgetItemsTakeTheCategoriesPlacedUnderThemByName)
{
    struct Case {
        const char* categorie;
        // Expected answers: first of the filter on Maison, then of the filter on any budget item.
        bool maison, any;
    } const cases[] = {
        {"LOYER", true, true},    // under Maison, by its name in the group
        {"sport", false, true},   // under another budget item
        {"EDF", false, false},    // under no budget item
        {"Cinéma", false, false}, // not a category of the group
        {nullptr, false, false},  // no category
    };
    // An id of carte means nothing in the group, so the match goes through the category's name and
    // ignores case: "LOYER" in carte meets "Loyer" in the group.
    QLMUserPosteAddOn one(group, maison), any(group, 0);
    QLMUserFamilleAddOn family(group, 0);
    for (const Case& c : cases) {
        const Operation op = Op(-10, c.categorie);
        EXPECT_EQ(one.AcceptsOperation(carte, 1, op), c.maison) << (c.categorie ? c.categorie : "none");
        EXPECT_EQ(any.AcceptsOperation(carte, 1, op), c.any) << (c.categorie ? c.categorie : "none");
        SousOperation sousOp;
        InitSousOperationFromOperation(sousOp, op);
        // The parent operation has no category here, so the answer must come from the
        // sub-operation's own.
        EXPECT_EQ(any.AcceptsSousOperation(carte, 1, Op(-10), 1, sousOp), c.any);
        // The group keeps no families: no family takes anything.
        EXPECT_FALSE(family.AcceptsOperation(carte, 1, op));
    }
    Str255 text;
    CPSetPString(text, "TTC");
    one.AppendDescription(text);
    EXPECT_EQ(CPPStringView(text), "TTC, Maison");
    CPSetPString(text, "TTC");
    any.AppendDescription(text);
    // Budget item 0 has no name, so the separator is added with nothing after it. The same gap
    // shows later in "TTC, , Mars 24".
    EXPECT_EQ(CPPStringView(text), "TTC, ");

    // Moved under Loisirs, Loyer leaves Maison.
    Place(group.GetCategoriesSet()->GetIdOfName(CPUTF8StringToPString("Loyer", text)), loisirs);
    // The filter built before the move gives the new answer, so it must look up the category's
    // place at each call rather than keep it from construction.
    EXPECT_FALSE(one.AcceptsOperation(carte, 1, Op(-10, "LOYER")));
}

TEST_P(UserBudgetDetailFilterTest, BudgetFiltersShowEveryAccountsOperationsOfTheirBudgetItems)
{
    // Expected rows: -100 and -30 under Maison give -110 and -33; March under any budget item
    // gives -110 and -55. EDF stays out of all three filters, and the April rent out of the single
    // month.
    Add(carte, Op(-100, "LOYER"));
    Add(carte, Op(-50, "sport"));
    Add(carte, Op(-20, "EDF"));
    Add(carte, Op(-30, "LOYER", 4));

    QLMDetailRecorder poste, months, anyMonth;
    poste.Open(std::make_unique<QLMUserPosteDetailFilter>(group, false, 7, 2, 2, maison, &application));
    // The vectors compare doubles exactly, with no tolerance.
    EXPECT_EQ(poste.Amounts(kDetailOperation), (std::vector<double>{-110, -33}));
    EXPECT_EQ(poste.Filter().GetKind(), 28);
    EXPECT_TRUE(poste.Filter().SplitsSousOps());
    EXPECT_EQ(Description(poste.Filter()), "TTC, Maison");

    months.Open(std::make_unique<QLMUserBudgetPosteMonthsDetailFilter>(group, false, 7, 2, maison, 3, 2024, 4, 2024,
                                                                        2, &application));
    EXPECT_EQ(months.Amounts(kDetailOperation), (std::vector<double>{-110, -33}));
    anyMonth.Open(std::make_unique<QLMUserBudgetPostesMonthDetailFilter>(group, false, 7, 2, 3, 2024, 2,
                                                                          &application));
    EXPECT_EQ(anyMonth.Amounts(kDetailOperation), (std::vector<double>{-110, -55}));
    EXPECT_EQ(Description(anyMonth.Filter()), "TTC, , Mars 24");

    // A new operation of a budget item shows at once; one of no budget item does not.
    Add(courant, Op(-5, nullptr));
    Add(carte, Op(-7, "sport"));
    EXPECT_EQ(anyMonth.Amounts(kDetailOperation), (std::vector<double>{-110, -55, -7.7}));
    // Neither new operation is under Maison, so this filter keeps its two rows.
    EXPECT_EQ(poste.rows.size(), 2u);
}

TEST_P(UserBudgetDetailFilterTest, MonthFiltersTakeOnlyTheAccountsOfTheirModule)
{
    int16_t position = 0;
    ASSERT_TRUE(group.FindCompteIndex(courant, position));
    // With kind 8 off, courant drops out of the budget filters but stays in the filters-module
    // ones, which is why -10 appears in the latter alone.
    group.SetCompteOfKind(position, 8, false);
    Add(courant, Op(-10));
    Add(carte, Op(-20));

    struct Case {
        const char* name;
        std::unique_ptr<QLMDetailFilter> filter;
        int16_t kind;
        std::vector<double> amounts;
    };
    // The operations carry no category, yet the budget month takes them: it asks for no budget
    // item. January to February is empty because both operations are in March, and the last case
    // spans a change of year.
    Case cases[] = {
        {"budget month",
         std::make_unique<QLMUserBudgetMonthDetailFilter>(group, 0, false, 7, 2, 3, 2024, 2, &application), 28,
         {-22}},
        {"budget months",
         std::make_unique<QLMUserBudgetMonthsDetailFilter>(group, 0, false, 7, 2, 1, 2024, 2, 2024, 2, &application),
         28, {}},
        {"filters month",
         std::make_unique<QLMUserFiltresMonthDetailFilter>(group, 0, false, false, 7, 2, 3, 2024, 2, &application),
         27, {-10, -22}},
        {"filters months", std::make_unique<QLMUserFiltresMonthsDetailFilter>(group, 0, false, false, 7, 2, 12, 2023,
                                                                             3, 2024, 2, &application),
         27, {-10, -22}},
    };
    for (Case& c : cases) {
        QLMDetailRecorder detail;
        // The recorder takes over the filter and leaves c.filter null, so the kind is read through
        // the recorder from here on.
        detail.Open(std::move(c.filter));
        EXPECT_EQ(detail.Filter().GetKind(), c.kind) << c.name;
        EXPECT_EQ(detail.Amounts(kDetailOperation), c.amounts) << c.name;
    }
}

TEST_P(UserBudgetDetailFilterTest, ASelectionByMonthNamesItsMonthAndSelection)
{
    Add(courant, Op(-10));
    // An April operation: the selection would take it, so its absence from the rows shows the
    // month at work.
    Add(courant, Op(-15, nullptr, 4));
    Add(carte, Op(-20));
    QLMDetailRecorder detail;
    Str255 name;
    CPDataFormat format;
    CPInitNativeDataFormat(format);
    // An empty selection takes every operation.
    detail.Open(std::make_unique<QLMUserSelectionMonthDetailFilter>(
        group, 1, false, 7, 2, CPSelection::Create(format), format, CPUTF8StringToPString("Tout", name), 3, 2024,
        &application));
    EXPECT_EQ(detail.Filter().GetKind(), 23);
    EXPECT_EQ(detail.Amounts(kDetailOperation), (std::vector<double>{-10, -22}));
    EXPECT_EQ(Description(detail.Filter()), "TTC, Tout, Mars 24");
}

TEST_P(UserBudgetDetailFilterTest, TheTreasuryShowsEachAccountsConvertedBalanceUpToItsDay)
{
    MontantSet report{};
    // The carried-forward balance is in the account's currency: 100 shows as 110, then 200 as 220.
    report.pointe = 100;
    carte.SetReport(report);
    Operation late = Op(-10);
    // Dated after both filters' days, so it must show in neither.
    late.Set(Operation::date, CPMakeDate(2, 4, 2024));
    Add(carte, late);
    Add(carte, Op(-20));

    // The two filters differ in the states they take (4 or 7), in their day, and in the last flag,
    // which is true for a single day and false for everything up to it.
    QLMDetailRecorder upTo, single;
    upTo.Open(std::make_unique<QLMUserTresorDetailFilter>(group, false, 0, 4, 2, CPMakeDate(31, 3, 2024), false,
                                                           &application));
    single.Open(std::make_unique<QLMUserTresorDetailFilter>(group, false, 0, 7, 2, CPMakeDate(10, 3, 2024), true,
                                                             &application));
    EXPECT_EQ(upTo.Filter().GetKind(), 7);
    // Operation rows of the accepted states only: these are committed. Each
    // account's carried-forward row, in the group's order.
    EXPECT_EQ(upTo.Amounts(kDetailOperation), std::vector<double>{});
    // An account with no balance set, here courant, still has its row, with 0.
    EXPECT_EQ(upTo.Amounts(kDetailReportPointe), (std::vector<double>{0, 110}));
    EXPECT_EQ(single.Amounts(kDetailOperation), std::vector<double>{-22});
    EXPECT_EQ(single.Amounts(kDetailReportPointe), std::vector<double>{});

    // A new carried-forward balance replaces the row; a single day shows none.
    report.pointe = 200;
    carte.SetReport(report);
    // Still two rows, not three: the open filter updates the row of carte in place.
    EXPECT_EQ(upTo.Amounts(kDetailReportPointe), (std::vector<double>{0, 220}));
    EXPECT_TRUE(single.Amounts(kDetailReportPointe).empty());

    const std::string description = Description(upTo.Filter());
    // Compares the first ten characters alone; the full text is printed on failure.
    EXPECT_EQ(description.substr(0, 10), "En banque,") << description;
}

// Without this the parameterized tests above would have no parameter to run with; they run on the
// in-memory group alone.
INSTANTIATE_TEST_SUITE_P(Memory, UserBudgetDetailFilterTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace

} // namespace QLMUserBudgetDetailFilterTest
