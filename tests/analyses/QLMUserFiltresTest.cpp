// The group's filters table over two accounts that name "Maison", "Loyer",
// "EDF" and "Courses" under ids of their own: the sheets that follow an
// allocation or a category, the sheet commands' refusals, the filter order,
// the refused detail of the sums and the amounts rounded to the decimals.
#include "analyses/QLMUserFiltres.h"
#include "core/CPDate.h"
#include "core/CPHandle.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserTotaux.h"
#include "records/CategorieRecords.h"
#include "records/QLMSelectionMask.h"
#include "storage/CPResourceSet_T.h"
#include "storage/CPSortedResourceIndex.h"
#include "tests/analyses/QLMFiltresTestCompte.h"
#include "tests/group/QLMTestUserFile.h"


namespace file_qlm_user_filtres_test {

namespace {

// Stands in for the parts that need a window: there is no currency menu, the selected rows are
// those the test sets, and alerts are kept instead of shown.
class TestFiltres : public QLMUserFiltres {
public:
    using QLMUserFiltres::QLMUserFiltres;
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }
    // Gives row numbers, counted from 1 as in GetSheetFilterAt. A request for the selected columns
    // gets an empty list.
    std::vector<int16_t> GetSelectedItems(bool rows) const override
    {
        return rows ? selected : std::vector<int16_t>{};
    }
    void ShowAlert(ConstStringPtr text) override { alerts.emplace_back(CPPStringView(text)); }
    std::vector<int16_t> selected;
    std::vector<std::string> alerts;
};

// Counts into an int of the test, so the default services must be back before that int goes out of
// scope.
class BeepCount : public CPPlatformServices {
public:
    explicit BeepCount(int& beeps) : fBeeps(beeps) {}
    void Beep() override { ++fBeeps; }

private:
    int& fBeeps;
};

// Copies the bytes as they are, without conversion, so expected texts with accents are written in
// Mac Roman, such as \x8E for an acute e.
std::string Text(ConstStringPtr text) { return std::string(CPPStringView(text)); }

// A list of ids is a handle of 16-bit values without a count, so 2 bytes make a list of one.
Handle OneId(ResID id)
{
    const int16_t raw = int16_t(id);
    return CPNewHandleWithData(&raw, 2);
}

class UserFiltresTest : public QLMTwoAccountsInRealGroup {
protected:
    UserFiltresTest()
    {
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            // Done for both accounts, since a group module works on the accounts marked for its
            // kind.
            group.SetCompteOfKind(position, QLMUserFiltres::kModuleKind, true);
        }
        OpenBoth();
        loyer = AddCat(*group.GetCategoriesSet(), "Loyer");
        edf = AddCat(*group.GetCategoriesSet(), "EDF");
        courses = AddCat(*group.GetCategoriesSet(), "Courses");
        maison = AddAff(*group.GetAffectationsSet(), "Maison");
        voiture = AddAff(*group.GetAffectationsSet(), "Voiture");
        bureau = AddAff(*group.GetAffectationsSet(), "Bureau");
        // The accounts' ids are fixed and differ from one account to the other: "Loyer" is 31 in
        // courant and 52 in carte. The name is all that links them to the group's records.
        const ResID courantLoyer = AddCat(*courant.GetCategoriesSet(), "Loyer", 31);
        const ResID courantEdf = AddCat(*courant.GetCategoriesSet(), "EDF", 32);
        const ResID courantMaison = AddAff(*courant.GetAffectationsSet(), "Maison", 41);
        const ResID courantVoiture = AddAff(*courant.GetAffectationsSet(), "Voiture", 42);
        const ResID carteCourses = AddCat(*carte.GetCategoriesSet(), "Courses", 51);
        const ResID carteLoyer = AddCat(*carte.GetCategoriesSet(), "Loyer", 52);
        const ResID carteMaison = AddAff(*carte.GetAffectationsSet(), "Maison", 61);
        // Maison is used with Loyer, EDF and Courses, Voiture with EDF alone, and Bureau with
        // nothing. Loyer has -650.004 in January from courant and -20 in March from carte, which
        // the test of the amounts adds up.
        Add(courant, -650.004, courantLoyer, courantMaison, 1);
        Add(courant, -80.126, courantEdf, courantMaison, 2);
        Add(courant, -40, courantEdf, courantVoiture, 2);
        Add(carte, -30, carteCourses, carteMaison, 3);
        Add(carte, -20, carteLoyer, carteMaison, 3);
    }
    static ResID AddCat(CPResourceSet& set, const char* name, ResID id = 0)
    {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, uint8_t(1));
        return AddGroupRecord(set, name, c, id);
    }
    static ResID AddAff(CPResourceSet& set, const char* name, ResID id = 0)
    {
        Affectation a;
        InitAffectation(a);
        return AddGroupRecord(set, name, a, id);
    }
    // The date and mois are set to the same month, so an operation falls in the same column
    // whichever of the two is used.
    static void Add(QLMTestCompte& compte, double montant, ResID categorie, ResID affectation, int16_t month)
    {
        Operation op = MakeOp("x", montant, kOpPointe);
        const CPDate date = CPMakeDate(10, month, 2024);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::affectation, affectation);
        op.Set(Operation::date, date);
        op.Set(Operation::mois, month);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    // Reads the titles the table shows, which can differ from the stored names that FilterNames
    // returns.
    std::vector<std::string> Rows(TestFiltres& module)
    {
        std::vector<std::string> titles;
        CPTableHeader& rows = module.GetAnalyseRows();
        for (int16_t i = 1; i <= rows.CountItems(); ++i) {
            Str255 text;
            titles.push_back(Text(rows.GetItemTitle(i, text, nullptr, nullptr)));
        }
        return titles;
    }
    std::vector<std::string> FilterNames(TestFiltres& module)
    {
        std::vector<std::string> names;
        for (int16_t i = 1; i <= module.CountSheetFilters(); ++i) {
            Str255 name;
            names.push_back(Text(group.GetFiltersSet()->GetResourceName(module.GetSheetFilterAt(i), name)));
        }
        return names;
    }
    // A filter of one category straight into a sheet.
    ResID AddFilter(ResID sheet, const char* name, ResID categorie)
    {
        // The set is cast to its typed form to write a whole mask record. The cast is to a
        // reference, so a set of another type throws.
        auto& masks = dynamic_cast<CPTypedResourceSet<QLMSelectionMask, CPSortedResourceSet>&>(*group.GetFiltersSet());
        QLMSelectionMaskHolder mask;
        mask.Get().Set(QLMSelectionMask::categories, OneId(categorie));
        const ResID id = masks.NewUniqueId();
        Str255 text;
        CPSetPString(text, name);
        masks.AddRecord(id, text, mask.Get());
        // The record alone belongs to no sheet; its place is an entry in the set of sheets.
        // Filters added one after the other keep that order, as "Un" and "Deux" do below.
        group.GetFiltersSetsSet()->MoveEntryAfter(id, sheet);
        return id;
    }

    QLMRealMasks realMasks;
    // Plays the prompts: answers holds the names to type, taken in turn, and answer is the reply
    // to a confirmation. What was proposed and shown is kept for the checks.
    QLMScriptedPresenter queue;
    ResID loyer = 0, edf = 0, courses = 0, maison = 0, voiture = 0, bureau = 0;
};

TEST_P(UserFiltresTest, ASheetFollowsAnAllocationOrACategoryThroughEveryAccount)
{
    // With true the id is an allocation and the result its categories; with false it is the
    // reverse. The result is in the group's ids although the operations carry those of their
    // accounts: Courses, used in carte alone, comes back as the group's.
    EXPECT_EQ(QLMUserResourcesUsedWith(group, true, maison), (std::vector<ResID>{loyer, edf, courses}));
    EXPECT_EQ(QLMUserResourcesUsedWith(group, false, edf), (std::vector<ResID>{maison, voiture}));
    EXPECT_TRUE(QLMUserResourcesUsedWith(group, true, bureau).empty());

    TestFiltres module(group, false);
    queue.answers = {"Maison"};
    const ResID sheet = module.MakeFollowingSheet(true, maison);
    ASSERT_NE(sheet, 0);
    EXPECT_EQ(queue.proposed.back(), "Maison");
    EXPECT_EQ(module.GetSheet(), sheet);
    const std::vector<std::string> names = FilterNames(module);
    ASSERT_EQ(names.size(), 3u);
    const std::string expected[] = {"Loyer", "EDF", "Courses"};
    for (size_t i = 0; i < 3; ++i) {
        const ResID id = module.GetSheetFilterAt(int16_t(i + 1));
        // The stored name starts with the filter's own id, not the category's, while the row title
        // below shows the category's name alone.
        EXPECT_EQ(names[i], "[" + std::to_string(id) + "]" + expected[i]);
    }
    EXPECT_EQ(Rows(module), (std::vector<std::string>{"Loyer", "EDF", "Courses"}));

    // Nothing used with "Bureau": the alert, and no sheet.
    queue.answers = {"Bureau"};
    EXPECT_EQ(module.MakeFollowingSheet(true, bureau), 0);
    // The literal is cut in two after \x8E because the e that follows is a hexadecimal digit and
    // would be read as part of the escape.
    EXPECT_EQ(queue.shown.back(), "Aucune cat\x8Egorie de d\x8Epense ou de revenu n'a \x8Et\x8E trouv\x8E" "e pour cette affectation.");
    // The one sheet is "Maison". Its three filters do not count here, as they are entries of this
    // set and not resources.
    EXPECT_EQ(group.GetFiltersSetsSet()->CountResources(), 1);
}

TEST_P(UserFiltresTest, TheSheetCommandsRefuseWhatTheyMustAndTheFiltersMoveInTheirSheet)
{
    TestFiltres module(group, false);
    // Sheet 0 is the base sheet; it always stands behind the others and cannot be deleted.
    module.SelectSheet(0);
    module.DoCommand(kFiltresDeleteSheetCommand);
    ASSERT_EQ(queue.shown.size(), 1u);
    EXPECT_EQ(queue.shown[0], "Vous ne pouvez supprimer la feuille de filtres de base !");

    // A taken name is refused and asked again; cancelling creates nothing.
    queue.answers = {"A"};
    module.DoCommand(kFiltresNewSheetCommand);
    // Both answers serve a single command: "A" is taken and refused, then "B" is accepted, which
    // leaves two sheets.
    queue.answers = {"A", "B"};
    module.DoCommand(kFiltresNewSheetCommand);
    EXPECT_EQ(queue.shown.back(), "Nom de feuille de filtres d\x8Ej\x88 existant !");
    EXPECT_EQ(group.GetFiltersSetsSet()->CountResources(), 2);
    Str255 name;
    EXPECT_EQ(Text(group.GetFiltersSetsSet()->GetResourceName(module.GetSheet(), name)), "B");
    // No answer is left, which the prompt treats as a cancel.
    module.DoCommand(kFiltresNewSheetCommand);
    EXPECT_EQ(group.GetFiltersSetsSet()->CountResources(), 2);

    // In sheet B: moving the first up beeps and keeps the order; down swaps.
    const ResID b = module.GetSheet();
    const ResID first = AddFilter(b, "Un", loyer);
    const ResID second = AddFilter(b, "Deux", edf);
    // The filters were written straight into the group's sets, so the sheet is selected again
    // before the module's list is read.
    module.SelectSheet(b);
    ASSERT_EQ(FilterNames(module), (std::vector<std::string>{"Un", "Deux"}));
    int beeps = 0;
    // Only EXPECT checks stand between here and the reset below: a failing ASSERT would return
    // early and leave the services holding a reference to a dead int.
    CPSetPlatformServices(std::make_unique<BeepCount>(beeps));
    module.selected = {1};
    module.DoCommand(kFiltresUpCommand);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(module.GetSheetFilterAt(1), first);
    // The selection is still row 1, since the test sets it by hand and the moves do not change it.
    // "Un" goes down to row 2, so the next attempt selects 2, the last row, and beeps.
    module.DoCommand(kFiltresDownCommand);
    EXPECT_EQ(module.GetSheetFilterAt(1), second);
    module.selected = {2};
    module.DoCommand(kFiltresDownCommand);
    EXPECT_EQ(beeps, 2);
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());

    // Deleting the sheet deletes its filters and shows the base sheet.
    queue.answer = true;
    module.DoCommand(kFiltresDeleteSheetCommand);
    EXPECT_EQ(module.GetSheet(), 0);
    EXPECT_FALSE(group.GetFiltersSet()->HasResource(first));
    EXPECT_FALSE(group.GetFiltersSet()->HasResource(second));
}

// The amounts keep their decimals and are shown to the analysis decimals.
TEST_P(UserFiltresTest, AmountsKeepTheirDecimalsAreShownRoundedAndTheSumsHaveNoDetail)
{
    // The two settings differ so that a value rounded too early would show: -650.004 must stay
    // exact in ComputeValue and become "-650,00" in the cell's text.
    group.SetDecimals(4);
    group.SetAnalysisDecimals(2);
    TestFiltres module(group, false);
    const ResID loyerFilter = AddFilter(0, "Loyers", loyer);
    AddFilter(0, "Electricité", edf);
    // GetTotaux can return null, hence the test. The filters are enabled once both are in the
    // sheet and before any value is read.
    if (QLMUserTotaux* totaux = group.GetTotaux())
        totaux->EnableFilters();
    module.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    module.SelectSheet(0);
    ASSERT_EQ(module.CountSheetFilters(), 2);
    // The order of the two filters is not taken for granted: the row of "Loyers" is looked up by
    // its id.
    const int16_t row = module.GetSheetFilterAt(1) == loyerFilter ? 1 : 2;
    auto& table = static_cast<QLMUserFiltresTable&>(module.GetAnalyseTable());
    EXPECT_DOUBLE_EQ(table.ComputeValue(row, 1, 1), -650.004) << "exact";
    EXPECT_DOUBLE_EQ(table.ComputeValue(row, 3, 1), -20.0);
    // Twelve months fill columns 1 to 12 and column 13 is their sum: -650.004 in January plus -20
    // in March makes -670.004, over both accounts.
    EXPECT_DOUBLE_EQ(table.ComputeValue(row, 13, 1), -670.004);
    Str255 text;
    table.GetCellText(row, 1, 1, text, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(CPPStringView(text)), "-650,00");

    // A filter's cell has its operations; the Total row says it has none.
    std::unique_ptr<CPCellViewer> detail(table.GetCellViewer(row, 1, 1, false));
    EXPECT_NE(detail, nullptr);
    EXPECT_TRUE(module.alerts.empty());
    // Two filters take rows 1 and 2, so row 3 is the total. It gives no viewer and raises the one
    // alert, while the filter's cell above raised none.
    EXPECT_EQ(table.GetCellViewer(3, 1, 1, false), nullptr);
    ASSERT_EQ(module.alerts.size(), 1u);
    EXPECT_EQ(module.alerts[0], "Impossible d'obtenir le d\x8Etail de sommes de filtres, d\x8Esol\x8E !");
}

} // namespace
QLM_GROUP_KINDS(UserFiltresTest);

} // namespace file_qlm_user_filtres_test
