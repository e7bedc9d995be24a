// The group's detail filters of one record: an allocation (id 0 for the
// operations without one), a category, and the outstanding receipts.
#include "analyses/QLMUserDetailFilter.h"
#include "analyses/QLMUserDetailWindows.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "core/CPDate.h"
#include "records/CategorieRecords.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/group/QLMTestUserFile.h"

#include <algorithm>
#include <memory>

namespace QLMUserRecordDetailFiltersTest {

namespace {

// Builds small two-account groups in memory, opens a group detail filter over them and compares
// the operations the filter lets through. A test first puts records of the same name in the
// group's set and in an account's set, whose ids are unrelated, then adds operations carrying the
// account's ids, and finally hands the filter the group's id. A recorder opens the filter and
// gives back the amounts shown, so each operation has its own amount to be told apart by. The last
// test opens nothing and looks only at how the filters for a list's line are set up.
class UserRecordDetailFiltersTest : public QLMTwoAccountsInRealGroup {
protected:
    UserRecordDetailFiltersTest()
    {
        // Both accounts join kinds 12 and 23 before OpenBoth is called. The outstanding filters
        // below are built for kind 12, so without this step they would have no account of that
        // kind to look through.
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            // EXPECT rather than ASSERT, because the ASSERT macros return from the function and
            // can't be used in a constructor.
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            for (uint8_t kind : {12, 23})
                group.SetCompteOfKind(position, kind, true);
        }
        OpenBoth();
    }
    // The category and allocation are ids of the account's own sets, not of the group's; 0 stands
    // for none. The default date, 10 March 2024, serves the tests where the date plays no part.
    void Add(QLMTestCompte& compte, double montant, uint8_t status, int16_t categorie, int16_t affectation,
             CPDate date = CPMakeDate(10, 3, 2024))
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::affectation, affectation);
        op.Set(Operation::date, date);
        // The month is a field of its own beside the date and has to agree with it: 5 April 2024
        // gives 4.
        op.Set(Operation::mois, CPGetMonth(date));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    // Returns the id within the given set. The same name added to the group and to an account
    // yields two ids that must not be swapped.
    static ResID AddCategorie(CPResourceSet& set, const char* name, uint8_t type)
    {
        Categorie c;
        InitCategorie(c);
        // Set after InitCategorie, so that the defaults don't overwrite the type.
        c.Set(Categorie::type, type);
        return AddGroupRecord(set, name, c);
    }
    static ResID AddAffectation(CPResourceSet& set, const char* name)
    {
        Affectation a;
        a.Clear();
        return AddGroupRecord(set, name, a);
    }

    // The filters get a pointer to this broadcaster. As a member of the fixture it outlives the
    // recorders, which are local to the test bodies.
    CPBroadcaster application;
};

TEST_P(UserRecordDetailFiltersTest, AnAllocationMatchesByNameAndIdZeroTakesTheOperationsWithoutOne)
{
    const ResID chantier = AddAffectation(*group.GetAffectationsSet(), "Chantier");
    // The other case of the same name: the -20 operation below is found only if the comparison of
    // names ignores case.
    const ResID own = AddAffectation(*carte.GetAffectationsSet(), "CHANTIER");
    const ResID other = AddAffectation(*carte.GetAffectationsSet(), "Bureau");
    Add(courant, -10, 1, 0, 0);
    Add(carte, -20, 1, 0, own);
    Add(carte, -30, 1, 0, other);

    QLMDetailRecorder one;
    one.Open(std::make_unique<QLMUserAffectationDetailFilter>(group, false, kDetailAllStates, kDetailBothSides,
                                                              kDetailTTC, chantier, &application));
    // -20 is allocated to "CHANTIER"; -30 goes to "Bureau" and -10 has no allocation, so both are
    // left out.
    EXPECT_EQ(one.Amounts(kDetailOperation), std::vector<double>{-20});
    QLMDetailRecorder none;
    // Id 0 is no wildcard: it leaves out -20 and -30, which have an allocation, and keeps -10.
    none.Open(std::make_unique<QLMUserAffectationDetailFilter>(group, false, kDetailAllStates, kDetailBothSides,
                                                               kDetailTTC, 0, &application));
    EXPECT_EQ(none.Amounts(kDetailOperation), std::vector<double>{-10});

    // Renamed in the group, it matches under the new name; deleted, nothing named matches.
    Str255 name;
    group.GetAffectationsSet()->SetResourceName(chantier, CPUTF8StringToPString("Bureau", name));
    // The filter opened before the renaming is used again, so a name remembered from its
    // construction would fail here. The cast to a reference throws if the filter lacks this
    // add-on.
    QLMUserAffectationFilterAddOn& addOn = dynamic_cast<QLMUserAffectationFilterAddOn&>(one.Filter());
    // This operation is never added to the account; it goes straight to the add-on. Its allocation
    // is "Bureau" in carte, the one refused above while the group's record was still named
    // "Chantier".
    Operation op = MakeOp("x", -1, 1);
    op.Set(Operation::affectation, other);
    EXPECT_TRUE(addOn.AcceptsOperation(carte, 1, op));
    group.GetAffectationsSet()->DeleteResource(chantier);
    EXPECT_FALSE(addOn.AcceptsOperation(carte, 1, op));
}

// Three operations differ by status, date and category. 500 is planned for next year and is taken,
// 300 is committed and refused despite its receipts category, and -40 is planned but an expense.
// The -40 differs from the receipts both in sign and in category type, so this test doesn't tell
// which of the two decides.
TEST_P(UserRecordDetailFiltersTest, OutstandingReceiptsArePlannedOnesOfAnyDate)
{
    AddCategorie(*group.GetCategoriesSet(), "Ventes", 2);
    AddCategorie(*group.GetCategoriesSet(), "Loyer", 1);
    const ResID ventes = AddCategorie(*courant.GetCategoriesSet(), "Ventes", 2);
    const ResID loyer = AddCategorie(*courant.GetCategoriesSet(), "Loyer", 1);
    const CPDate today = CPGetCurrentDate();
    // The sum of an int16_t and 1 is an int, hence the cast back.
    const CPDate nextYear = CPSetYear(today, int16_t(CPGetYear(today) + 1));
    // One day in seconds.
    const CPDate yesterday = today - 86400;
    Add(courant, 500, kOpPrevu, ventes, 0, nextYear);
    Add(courant, 300, kOpEngage, ventes, 0, yesterday);
    Add(courant, -40, kOpPrevu, loyer, 0, yesterday);

    QLMDetailRecorder detail;
    // 12 is one of the kinds the constructor gave to both accounts.
    detail.Open(std::make_unique<QLMUserEncoursRecettesDetailFilter>(group, 12, &application));
    EXPECT_EQ(detail.Amounts(kDetailOperation), std::vector<double>{500});
    Str255 text;
    detail.Filter().GetLongDescription(text);
    EXPECT_EQ(CPPStringToUTF8String(text), "Maison (Encours des recettes)");
    EXPECT_EQ(detail.Filter().GetExtraColumn(), 8);
    EXPECT_EQ(detail.Filter().GetSortColumn(), 2);

    QLMDetailRecorder expenses;
    expenses.Open(std::make_unique<QLMUserEncoursDepensesDetailFilter>(group, 12, &application));
    // The same three operations seen from the other side: -40 is planned and dated yesterday, so a
    // past date doesn't exclude it either.
    EXPECT_EQ(expenses.Amounts(kDetailOperation), std::vector<double>{-40});

    QLMDetailRecorder categorie;
    // The id is looked up in the group's set, as the filter expects; the variable ventes holds the
    // account's id. The description's buffer is reused for the name.
    categorie.Open(std::make_unique<QLMUserCategorieDetailFilter>(group, group.GetCategoriesSet()->GetIdOfName(
                                                                              CPUTF8StringToPString("Ventes", text)),
                                                                  &application));
    // A category's detail takes planned and committed operations alike, whatever their date.
    EXPECT_EQ(categorie.Amounts(kDetailOperation), (std::vector<double>{500, 300}));
}

TEST_P(UserRecordDetailFiltersTest, TheMonthFiltersTakeTheirMonthsAndAllocations)
{
    const ResID chantier = AddAffectation(*group.GetAffectationsSet(), "Chantier");
    const ResID own = AddAffectation(*courant.GetAffectationsSet(), "Chantier");
    // "Bureau" exists only in the account. The filters over all allocations still take its
    // operation, as having an allocation is enough for them.
    const ResID bureau = AddAffectation(*courant.GetAffectationsSet(), "Bureau");
    Add(courant, -10, 1, 0, own, CPMakeDate(10, 3, 2024));
    Add(courant, -20, 1, 0, bureau, CPMakeDate(12, 3, 2024));
    Add(courant, -30, 1, 0, 0, CPMakeDate(14, 3, 2024));
    Add(courant, -40, 1, 0, own, CPMakeDate(5, 4, 2024));
    Add(courant, -50, 1, 0, own, CPMakeDate(5, 6, 2024));
    // Sorted, so that the expected lists run from the lowest amount up and don't depend on the
    // order in which the operations are shown.
    const auto amounts = [&](std::unique_ptr<QLMDetailFilter> filter) {
        QLMDetailRecorder detail;
        detail.Open(std::move(filter));
        std::vector<double> out = detail.Amounts(kDetailOperation);
        std::sort(out.begin(), out.end());
        return out;
    };
    const int16_t all = kDetailAllStates;
    const uint8_t both = kDetailBothSides, ttc = kDetailTTC;
    // March alone, without the operations that have no allocation: -30 is missing for that reason
    // and -40 because it is in April.
    EXPECT_EQ(amounts(std::make_unique<QLMUserAffectationsMonthDetailFilter>(group, false, all, both, ttc, false, 3,
                                                                             2024, &application)),
              (std::vector<double>{-20, -10}));
    // With the flag true, -30 joins the others.
    EXPECT_EQ(amounts(std::make_unique<QLMUserAffectationsMonthDetailFilter>(group, false, all, both, ttc, true, 3,
                                                                             2024, &application)),
              (std::vector<double>{-30, -20, -10}));
    // Both end months are included: -40 of 5 April is in, -50 of June is not.
    EXPECT_EQ(amounts(std::make_unique<QLMUserAffectationsMonthsDetailFilter>(group, false, all, both, ttc, false, 3,
                                                                              2024, 4, 2024, &application)),
              (std::vector<double>{-40, -20, -10}));
    EXPECT_EQ(amounts(std::make_unique<QLMUserAffectationsAffectationMonthDetailFilter>(
                  group, false, all, both, ttc, chantier, 4, 2024, &application)),
              std::vector<double>{-40});
    // One allocation from March to June: -20 is within the months but belongs to "Bureau".
    EXPECT_EQ(amounts(std::make_unique<QLMUserAffectationsAffectationMonthsDetailFilter>(
                  group, false, all, both, ttc, chantier, 3, 2024, 6, 2024, &application)),
              (std::vector<double>{-50, -40, -10}));
}

// The details a group list's line opens: every state, both signs, with VAT, the running balance but for a budget
// item's; each of its record's own kind.
TEST_P(UserRecordDetailFiltersTest, ARecordsDetailTakesEveryStateBothSignsWithVat)
{
    QLMUserDetailWindows windows;
    const struct {
        QLMUserRecordDetail kind;
        bool solde;
    } cases[] = {{QLMUserRecordDetail::kCategorie, true},
                 {QLMUserRecordDetail::kAffectation, true},
                 {QLMUserRecordDetail::kPoste, false},
                 {QLMUserRecordDetail::kFamille, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // The caller owns the viewer returned. The filter is only built, not opened, so this test
        // adds no record with id 4.
        std::unique_ptr<CPCellViewer> viewer(windows.MakeRecordFilter(group, c.kind, 4));
        auto* filter = dynamic_cast<QLMDetailFilter*>(viewer.get());
        // ASSERT, since the lines below go through the pointer.
        ASSERT_NE(filter, nullptr);
        // The last branch stands for kFamille without naming it, so a kind added to the table
        // needs a branch of its own here.
        const bool ofKind = c.kind == QLMUserRecordDetail::kCategorie
                                ? dynamic_cast<QLMUserCategorieDetailFilter*>(filter) != nullptr
                            : c.kind == QLMUserRecordDetail::kAffectation
                                ? dynamic_cast<QLMUserAffectationDetailFilter*>(filter) != nullptr
                            : c.kind == QLMUserRecordDetail::kPoste
                                ? dynamic_cast<QLMUserPosteDetailFilter*>(filter) != nullptr
                                : dynamic_cast<QLMUserFamilleDetailFilter*>(filter) != nullptr;
        EXPECT_TRUE(ofKind);
        EXPECT_EQ(filter->GetStates(), 7);
        EXPECT_EQ(filter->GetSign(), 2);
        EXPECT_EQ(filter->GetBasis(), 2);
        EXPECT_FALSE(filter->SplitsTva());
        EXPECT_EQ(filter->ShowsSolde(), c.solde);
    }
}

// TEST_P bodies run only for the parameters their suite is instantiated with.
QLM_GROUP_KINDS(UserRecordDetailFiltersTest);

} // namespace

} // namespace QLMUserRecordDetailFiltersTest
