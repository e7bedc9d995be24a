// What the register admits: the quick search, masks of each kind, single
// operations hidden and shown, and find.
#include "tests/account/QLMCompteListFixture.h"

#include <algorithm>

namespace file_qlm_compte_list_search_test {

namespace {

using M = QLMSelectionMask;

// Checks which operations the register lets through when a search text, a mask or a hidden
// operation stands in the way. Search() and ApplyLabelMask() turn plain words into the list's own
// calls, and the tests then read back labels, count and totals, which must agree with each other.
// Questions go to a scripted presenter, while the view records what was selected and scrolled to.
// Filters stay on the list until replaced or lifted, so the order of calls within a test matters.
class CompteListSearchTest : public QLMCompteListTest {
protected:
    // The labels come back sorted, so the expected results do not depend on how the list happens
    // to be ordered.
    std::vector<std::string> Search(const char* utf8)
    {
        Str255 text;
        CPUTF8StringToPString(utf8, text);
        list->SetSearchText(text);
        std::vector<std::string> labels = Labels();
        std::sort(labels.begin(), labels.end());
        return labels;
    }
    // A mask of that kind on labels holding any of the words.
    void ApplyLabelMask(const char* words, int16_t kind)
    {
        QLMSelectionMaskHolder mask;
        mask.Get().SetText(M::libelle, std::string_view(words));
        mask.Get().Set(M::libelleOperator, uint8_t(1));
        mask.Get().Set(M::selectionMode, kind);
        list->SetMask(mask.Get());
    }
};

TEST_F(CompteListSearchTest, QuickSearchReadsNumbersDatesAndNames)
{
    // The year a day and month without one are read in.
    CPDate parsed = 0;
    Str255 dayMonth;
    ASSERT_TRUE(CPPStringToDate(CPSetPString(dayMonth, "01/02"), parsed, false));
    // Taken from the parser, so the test holds in whatever year it runs.
    const int16_t year = CPGetYear(parsed);
    Add("depense", -12.5, Day(3, 3, 2025));
    Add("recette", 12.5, Day(4, 3, 2025));
    Add("autre", -125, Day(5, 3, 2025));
    // Three operations answer to "01/02" in three ways: this one by its date, the next by its
    // datePointe although it is dated 20 January, and the third by the text of its label.
    Add("date", -7, Day(1, 2, year));
    Add("pointee", -8, Day(20, 1, year), kOpPointe, [&](Operation& op) { op.Set(Operation::datePointe, Day(1, 2, year)); });
    Add("facture 01/02", -9, Day(6, 3, 2025));
    // Found by its mois field, as its label has no month in it. Other operations dated in March
    // are not expected for "Mars", so the date alone does not count.
    Add("budget", -10, Day(7, 3, 2025), kOpEngage, [](Operation& op) { op.Set(Operation::mois, int16_t(3)); });
    Add("vacances mars", -11, Day(8, 3, 2025));
    const ResID food = AddCategorie("Alimentation");
    // The category is set on the sub-operation alone, so finding this operation by category name
    // means the search looks into its parts.
    const uint32_t split = Add("courses", -30, Day(9, 3, 2025));
    {
        Operation op;
        compte.ReadOperation(split, op);
        SousOperation s;
        InitSousOperationFromOperation(s, op);
        s.Set(SousOperation::montant, -30.0);
        s.Set(SousOperation::categorie, int16_t(food));
        uint32_t position = 0;
        compte.AddSousOperation(split, s, position);
    }
    OpenList();
    const int64_t all = list->GetOperationCount();

    // An amount without a sign matches both directions; with one, just the expense or the receipt.
    // -125 must not answer to "12,50". "Mars" is read as a month name and also found in labels
    // whatever the case, while "mars" is searched as text only.
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"12,50", {"depense", "recette"}},
        {"-12,50", {"depense"}},
        {"+12,50", {"recette"}},
        {"01/02", {"date", "facture 01/02", "pointee"}},
        {"Mars", {"budget", "vacances mars"}},
        {"mars", {"vacances mars"}},
        {"Alimentation", {"courses"}},
        {"introuvable", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Search(c.text), c.expected) << c.text;
        EXPECT_EQ(list->GetOperationCount(), int64_t(c.expected.size())) << c.text;
        // Holds for the search without a match too: an empty result is still a filtered list.
        EXPECT_FALSE(list->IsAllShown()) << c.text;
    }
    // An empty search shows everything again.
    EXPECT_EQ(Search("").size(), size_t(all));
    EXPECT_TRUE(list->IsAllShown());
}

TEST_F(CompteListSearchTest, MaskKindsNarrowAddAndRemove)
{
    for (const char* label : {"loyer maison", "loyer garage", "edf maison", "courses"})
        Add(label, -1, Day(1, 3, 2025));
    OpenList();
    SortBy(kClassementLibelle, true);
    // The steps build on one another and cannot be reordered. The first starts from all
    // operations, the two narrowing ones keep what also matches, and the last two put "courses" in
    // and take it out again. The byte \302 separates alternative words; it is written in octal
    // because a hexadecimal escape would swallow the letters of "edf" after it.
    struct Step {
        const char* words;
        int16_t kind;
        std::vector<std::string> expected;
    } steps[] = {
        {"loyer\302edf", kListMaskAll, {"edf maison", "loyer garage", "loyer maison"}},
        {"maison", kListMaskNarrow, {"edf maison", "loyer maison"}},
        {"loyer", kListMaskNarrow, {"loyer maison"}},
        {"courses", kListMaskAdd, {"courses", "loyer maison"}},
        {"courses", kListMaskRemove, {"loyer maison"}},
    };
    for (const Step& s : steps) {
        ApplyLabelMask(s.words, s.kind);
        EXPECT_EQ(Labels(), s.expected) << s.words << " kind " << s.kind;
        EXPECT_EQ(list->GetMaskKind(), s.kind);
    }
    list->ShowAll();
    EXPECT_EQ(Labels().size(), 4u);
}

TEST_F(CompteListSearchTest, HiddenOperationsLeaveTheCountAndTotals)
{
    // The two sub-operations add up to the full -500, so no remainder row is expected when it
    // comes back.
    const uint32_t rent = Add("loyer", -500, Day(1, 3, 2025));
    AddSous(rent, -300);
    AddSous(rent, -200);
    Add("salaire", 2000, Day(2, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    ExtMontantSet before;
    list->GetAmounts(before);

    list->HideOperation(rent);
    ExtMontantSet amounts;
    list->GetAmounts(amounts);
    EXPECT_EQ(list->GetOperationCount(), 1);
    EXPECT_DOUBLE_EQ(amounts.depense.engage, 0);
    // No operation here has a VAT rate, so the whole 2000 of the one still listed counts as net.
    EXPECT_DOUBLE_EQ(list->GetVATTotals().ht, 2000);
    EXPECT_FALSE(list->IsAllShown());

    // Asked to show it, "Non" leaves it hidden.
    presenter.answer = false;
    EXPECT_FALSE(list->ShowOperation(rent));
    EXPECT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(Labels(), std::vector<std::string>{"salaire"});

    // The operation returns to its place by date with its sub-operations showing, and the totals
    // must be back to what they were before hiding.
    list->UnhideOperation(rent, true);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"loyer", "S:-300", "S:-200", "salaire"}));
    list->GetAmounts(amounts);
    EXPECT_EQ(list->GetOperationCount(), 2);
    EXPECT_DOUBLE_EQ(amounts.depense.engage, before.depense.engage);
    EXPECT_DOUBLE_EQ(amounts.recette.engage, before.recette.engage);
}

TEST_F(CompteListSearchTest, ShowingAnOperationOfACollapsedGroupOpensTheGroup)
{
    const ResID food = AddCategorie("Alimentation");
    const uint32_t bread =
        Add("pain", -2, Day(1, 3, 2025), kOpEngage, [&](Operation& op) { op.Set(Operation::categorie, int16_t(food)); });
    Add("essence", -50, Day(3, 3, 2025));
    OpenList();
    SortBy(kClassementCategorie, true, kClassementLibelle, true, true);
    uint32_t group = 0;
    // Gives the head row of the group the operation belongs to; the operation itself need not be
    // in that row.
    ASSERT_TRUE(list->FindGroupRow(bread, group));
    list->CollapseGroup(group, true);
    ASSERT_EQ(Labels(), std::vector<std::string>{"essence"});

    EXPECT_TRUE(list->ShowOperation(bread));
    // No question this time: the operation was merely folded away in its group, not excluded by a
    // filter or hidden.
    EXPECT_TRUE(presenter.asked.empty());
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(bread, row));
    EXPECT_EQ(view.selected, std::vector<uint32_t>{row});
    EXPECT_EQ(view.scrolled, row);
    // Recorded: a rebuild keeps the group open.
    list->LoadOperations();
    EXPECT_TRUE(list->FindOperationRow(bread, row));
}

TEST_F(CompteListSearchTest, FindMovesThroughTheMatchesThenBeeps)
{
    for (const char* label : {"edf 1", "gaz", "edf 2"})
        Add(label, -1, Day(1, 3, 2025));
    OpenList();
    SortBy(kClassementLibelle, true);
    QLMSelectionMaskHolder mask;
    mask.Get().SetText(M::libelle, std::string_view("edf"));
    mask.Get().Set(M::libelleOperator, uint8_t(1));
    // Setting the mask already selects the first match. Sorted by label the rows are "edf 1", "edf
    // 2", "gaz", so the matches are rows 1 and 2.
    list->SetFindMask(mask.Get());
    EXPECT_TRUE(list->IsFindActive());
    EXPECT_EQ(view.selected, std::vector<uint32_t>{1});
    list->FindAgain();
    EXPECT_EQ(view.selected, std::vector<uint32_t>{2});
    EXPECT_EQ(beeps, 0);
    // The search does not wrap round: past the last match it beeps and leaves the selection where
    // it was.
    list->FindAgain();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(view.selected, std::vector<uint32_t>{2});
}

TEST_F(CompteListSearchTest, ChangesToOperationsLeftOutDoNotReachTheList)
{
    const uint32_t rent = Add("loyer", -500, Day(1, 3, 2025));
    const uint32_t food = Add("courses", -40, Day(2, 3, 2025));
    Add("edf", -60, Day(3, 3, 2025));
    OpenList();
    ApplyLabelMask("loyer\302edf", kListMaskAll);
    // Guards the rest of the test: "courses" has to be masked out before it is changed and
    // deleted.
    ASSERT_EQ(list->GetOperationCount(), 2);
    ExtMontantSet before;
    list->GetAmounts(before);

    // Masked out: neither shown by a change nor counted off by a deletion.
    Change(food, [](Operation& op) { op.Set(Operation::montant, -45.0); });
    EXPECT_EQ(Labels(), (std::vector<std::string>{"loyer", "edf"}));
    compte.DeleteOperation(food);
    EXPECT_EQ(list->GetOperationCount(), 2);
    ExtMontantSet amounts;
    list->GetAmounts(amounts);
    EXPECT_DOUBLE_EQ(amounts.depense.engage, before.depense.engage);

    // Listed: kept current.
    Change(rent, [](Operation& op) { op.Set(Operation::montant, -510.0); });
    list->GetAmounts(amounts);
    // The listed expenses go from -560 to -570; the -45 of the masked operation must not show up
    // in them.
    EXPECT_DOUBLE_EQ(amounts.depense.engage, before.depense.engage - 10);
    EXPECT_EQ(list->GetOperationCount(), 2);
}

} // namespace

}  // namespace file_qlm_compte_list_search_test
