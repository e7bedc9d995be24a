// The register's groups: date ranges relative to today, keys that do not
// group, and collapsed groups remembered by their key value.
#include "tests/account/QLMCompteListFixture.h"

namespace file_qlm_compte_list_groups_test {

namespace {

class CompteListGroupsTest : public QLMCompteListTest {};

// A row "G:" is the title of an expanded group. With today at 15 March 2025, 14 March falls under
// "Hier", 1 March under "Ces derniers jours", 28 February under "Le dernier mois", 1 January under
// "Ces derniers mois", 10 December 2024 under "Année précédente", and 5 May 2023 under its own
// year.
TEST_F(CompteListGroupsTest, DateGroupsAreTitledByTheirRangeFromToday)
{
    struct Case {
        CPDate today;
        std::vector<CPDate> dates;
        std::vector<std::string> expected;
    } cases[] = {
        {Day(15, 3, 2025),
         {Day(14, 3, 2025), Day(1, 3, 2025), Day(28, 2, 2025), Day(1, 1, 2025), Day(10, 12, 2024), Day(5, 5, 2023)},
         {"G:Année 2023", "op", "G:Année précédente", "op", "G:Ces derniers mois", "op", "G:Le dernier mois", "op",
          "G:Ces derniers jours", "op", "G:Hier", "op"}},
        // Yesterday is only recognised inside the month.
        {Day(1, 4, 2025), {Day(31, 3, 2025), Day(1, 4, 2025)}, {"G:Le dernier mois", "op", "G:Aujourd'hui", "op"}},
        // Two years before last year: two groups, each with its year.
        {Day(15, 3, 2025), {Day(1, 6, 2021), Day(1, 6, 2022)}, {"G:Année 2021", "op", "G:Année 2022", "op"}},
    };
    for (const Case& c : cases) {
        // The ids are kept so that the case can delete its own operations at the end.
        std::vector<uint32_t> ops;
        for (CPDate date : c.dates)
            ops.push_back(Add("op", -1, date));
        // The reference day is set before the list opens, because the titles expected below depend
        // on it.
        today = c.today;
        OpenList();
        // Ascending dates put the oldest group first, so the first case's rows come out in the
        // reverse of the order in which its dates are written.
        SortBy(kClassementDate, true, kClassementLibelle, true, true);
        EXPECT_EQ(Rows(), c.expected);
        // The list is closed before its operations are deleted; the next case then opens a new
        // list on an account emptied of these dates.
        list.reset();
        for (uint32_t op : ops)
            compte.DeleteOperation(op);
    }
}

TEST_F(CompteListGroupsTest, KeysThatDoNotGroupShowNoGroupRows)
{
    Add("b", -1, Day(1, 3, 2025));
    Add("a", -2, Day(2, 3, 2025));
    OpenList();
    // The casts give the braced list one element type, without which the loop's range could not be
    // deduced.
    for (uint8_t key : {uint8_t(kClassementLibelle), uint8_t(kClassementMontant), uint8_t(30)}) {
        SortBy(key, true, kClassementDate, true, true);
        // A uint8_t would be streamed as a character, so the cast makes a failure print the key's
        // number.
        EXPECT_FALSE(list->IsGrouped()) << int(key);
        // Two operations must give exactly two rows; a group title would add a third.
        EXPECT_EQ(Rows().size(), 2u) << int(key);
    }
    // The counter-check: the status does group. Both operations have the same status, hence one
    // title, and the secondary key puts "a" before "b" although "b" was added first.
    SortBy(kClassementStatus, true, kClassementLibelle, true, true);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"G:Engagé", "a", "b"}));
}

TEST_F(CompteListGroupsTest, ACollapsedCategoryGroupStaysCollapsed)
{
    const ResID food = AddCategorie("Alimentation");
    const ResID car = AddCategorie("Voiture");
    // Builds the edit that Add applies to a new operation. The id is captured by value because the
    // inner lambda outlives the call that made it.
    auto in = [](ResID id) { return [id](Operation& op) { op.Set(Operation::categorie, int16_t(id)); }; };
    const uint32_t bread = Add("pain", -2, Day(1, 3, 2025), kOpEngage, in(food));
    Add("lait", -1, Day(2, 3, 2025), kOpEngage, in(food));
    Add("essence", -50, Day(3, 3, 2025), kOpEngage, in(car));
    OpenList();
    SortBy(kClassementCategorie, true, kClassementLibelle, true, true);
    // The calls below address the group by its number, 1, so the test stops here if "Alimentation"
    // is not the first group.
    ASSERT_EQ(Rows(), (std::vector<std::string>{"G:Alimentation", "lait", "pain", "G:Voiture", "essence"}));
    double expenses = 0, incomes = 0;
    list->GetGroupTotals(1, expenses, incomes);
    // Bread at -2 and milk at -1 give 3: expenses are totalled as a positive amount.
    EXPECT_DOUBLE_EQ(expenses, 3);

    list->CollapseGroup(1, true);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"g:Alimentation", "G:Voiture", "essence"}));
    list->GetGroupTotals(1, expenses, incomes);
    EXPECT_DOUBLE_EQ(expenses, 3); // read from the hidden rows

    // The changed row is hidden at this moment. Bringing it up to date must neither show it nor
    // expand its group.
    Change(bread, [](Operation& op) { op.Set(Operation::montant, -3.0); });
    EXPECT_EQ(Rows(), (std::vector<std::string>{"g:Alimentation", "G:Voiture", "essence"}));

    // Renamed past "Voiture": the group moves, still collapsed, remembered by its id.
    CPPString name("Zinc");
    // The name is changed directly in the category set. Setting the same sort keys again then
    // makes the list sort by the new name.
    compte.Categories().SetResourceName(food, name);
    list->SetSortKeys(kClassementCategorie, true, kClassementLibelle, true);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"G:Voiture", "essence", "g:Zinc"}));

    // A new category's group starts expanded; the states go back to the account.
    const ResID house = AddCategorie("Maison");
    Add("loyer", -500, Day(4, 3, 2025), kOpEngage, in(house));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"G:Maison", "loyer", "G:Voiture", "essence", "g:Zinc"}));
    list.reset();
    // No sort is asked for after this opening, so the category titles also show that the sort keys
    // and the grouping came back with the collapsed state.
    OpenList();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"G:Maison", "loyer", "G:Voiture", "essence", "g:Zinc"}));
}

// "1234500" and "1234501" share "123" and form one group, while "1244500" starts with "124" and
// opens another. The title is the whole number of the group's first row, not the shared prefix.
TEST_F(CompteListGroupsTest, ChequeGroupsShareTheirFirstThreeCharacters)
{
    auto cheque = [](const char* no) { return [no](Operation& op) { op.SetText(Operation::noCheque, std::string_view(no)); }; };
    Add("a", -1, Day(1, 3, 2025), kOpEngage, cheque("1234500"));
    Add("b", -1, Day(1, 3, 2025), kOpEngage, cheque("1234501"));
    Add("c", -1, Day(1, 3, 2025), kOpEngage, cheque("1244500"));
    OpenList();
    SortBy(kClassementNoCheque, true, kClassementLibelle, true, true);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"G:1234500", "a", "b", "G:1244500", "c"}));
}

TEST_F(CompteListGroupsTest, OneChangeMendsTheGroupsAroundIt)
{
    // Each change kept current as a new grouping of the whole list gives it.
    const ResID food = AddCategorie("Alimentation");
    const ResID car = AddCategorie("Voiture");
    const ResID house = AddCategorie("Maison");
    const ResID zinc = AddCategorie("Zinc");
    auto in = [](ResID id) { return [id](Operation& op) { op.Set(Operation::categorie, int16_t(id)); }; };
    auto label = [](const char* text) {
        return [text](Operation& op) { op.SetText(Operation::libelle, std::string_view(text)); };
    };
    const uint32_t a = Add("a", -1, Day(1, 3, 2025), kOpEngage, in(food));
    const uint32_t b = Add("b", -1, Day(1, 3, 2025), kOpEngage, in(food));
    Add("c", -1, Day(1, 3, 2025), kOpEngage, in(car));
    OpenList();
    SortBy(kClassementCategorie, true, kClassementLibelle, true, true);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"G:Alimentation", "a", "b", "G:Voiture", "c"}));
    // Filled by the step that adds "m" and read by the later one that deletes it, which is why the
    // steps capture by reference.
    uint32_t m = 0;
    // The steps build on one another: each expected list is the state left by the edits before it
    // plus its own, so they cannot be reordered or run alone.
    const struct {
        const char* what;
        std::function<void()> edit;
        std::vector<std::string> expected;
    } steps[] = {
        {"a group's first moves to its end", [&] { Change(a, label("d")); },
         {"G:Alimentation", "b", "d", "G:Voiture", "c"}},
        {"the first of the next group", [&] { Change(b, in(car)); }, {"G:Alimentation", "d", "G:Voiture", "b", "c"}},
        {"a group's only operation leaves it", [&] { Change(a, in(car)); }, {"G:Voiture", "b", "c", "d"}},
        {"a new group first", [&] { m = Add("m", -1, Day(1, 3, 2025), kOpEngage, in(house)); },
         {"G:Maison", "m", "G:Voiture", "b", "c", "d"}},
        {"a new group last", [&] { Add("z", -1, Day(1, 3, 2025), kOpEngage, in(zinc)); },
         {"G:Maison", "m", "G:Voiture", "b", "c", "d", "G:Zinc", "z"}},
        {"deleted, its group emptied", [&] { compte.DeleteOperation(m); },
         {"G:Voiture", "b", "c", "d", "G:Zinc", "z"}},
        {"added first of a group", [&] { Add("a", -1, Day(1, 3, 2025), kOpEngage, in(zinc)); },
         {"G:Voiture", "b", "c", "d", "G:Zinc", "a", "z"}},
    };
    for (const auto& step : steps) {
        step.edit();
        EXPECT_EQ(Rows(), step.expected) << step.what;
        // The same rows are expected twice, first as the single change left them, then after the
        // whole list is rebuilt. A difference between the two shows that the local update went
        // wrong.
        list->ShowAll();
        EXPECT_EQ(Rows(), step.expected) << step.what << " (rebuilt)";
    }
    // A deletion leaves the other selected rows selected, where they are now.
    view.SelectRows({7});
    // Rows count from 1 and the vector from 0, so row 7 is element 6.
    ASSERT_EQ(Rows()[6], "z");
    // "b" is row 2, above the selected "z". Its removal moves "z" from row 7 to row 6, and the
    // selection must follow the operation, not the number.
    compte.DeleteOperation(b);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"G:Voiture", "c", "d", "G:Zinc", "a", "z"}));
    EXPECT_EQ(view.selected, (std::vector<uint32_t>{6}));
}
} // namespace

}  // namespace file_qlm_compte_list_groups_test
