// The filters table on real masks: rows of the sheet shown, amounts by month
// with Total and Moyenne, the detail of a cell and the refusal of the sums,
// and the commands that manage sheets and filters.
#include "analyses/QLMCompteFiltres.h"
#include "records/Categorie.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/analyses/QLMFiltresTestCompte.h"
#include "tests/ui/CPRecordingPopUp.h"

namespace QLMCompteFiltresTest {

namespace {

// Drives the filters table through its commands with the user's side scripted: TestFiltres
// supplies the selected rows and catches the table's own alerts, the presenter gives names and
// yes/no replies, and the dialogs give the mask and the choices. Filters and sheets live in the
// account's resource sets, which the tests read back beside the table's rows, so a command is
// checked in what it stores and in what it shows. A sheet must be selected before filters are
// added, since new ones go into the sheet shown. The last tests follow the remembered sheet and
// changes made outside the table, the latter through a recording pop-up.
class TestFiltres : public QLMCompteFiltres {
public:
    using QLMCompteFiltres::QLMCompteFiltres;
    // Columns come back as unselected. Rows are the numbers, from 1, that the test put in
    // rowsSelected; they do not follow a filter that a command moves.
    std::vector<int16_t> GetSelectedItems(bool rows) const override
    {
        return rows ? rowsSelected : std::vector<int16_t>{};
    }
    // These are the table's own alerts, kept apart from the presenter's `shown` list, where the
    // refusals of sheet names arrive.
    void ShowAlert(ConstStringPtr text) override { alerts.emplace_back(CPPStringView(text)); }
    std::vector<int16_t> rowsSelected;
    std::vector<std::string> alerts;
};

class CompteFiltresTest : public QLMCompteListTest_T<QLMFiltresTestCompte> {
protected:
    CompteFiltresTest()
    {
        loyer = AddCategorie("Loyer");
        edf = AddCategorie("EDF");
        courses = AddCategorie("Courses");
        Affectation a;
        InitAffectation(a);
        CPPString maison("Maison");
        maison_ = Affectations().NewUniqueId();
        Affectations().AddRecord(maison_, maison, a);
    }
    CPResourceSet_T<Affectation>& Affectations()
    {
        return static_cast<CPResourceSet_T<Affectation>&>(*compte.GetAffectationsSet());
    }
    // One month serves for both the date and the `mois` field, so the two agree, in the year 2026.
    uint32_t AddOp(double amount, int16_t day, int16_t month, ResID categorie, ResID affectation = 0,
                   uint8_t status = kOpPointe)
    {
        return Add("op", amount, Day(day, month, 2026), status, [&](Operation& op) {
            op.Set(Operation::mois, month);
            op.Set(Operation::categorie, categorie);
            op.Set(Operation::affectation, affectation);
        });
    }
    // A filter of one category through the set's dialog, in the sheet shown.
    ResID AddFiltre(TestFiltres& table, const char* name, ResID categorie)
    {
        dialogs.editMask = [&](QLMSelectionMask& mask) {
            // The mask takes its categories as a handle of 16-bit IDs; a size of 2 bytes makes it
            // a list of one.
            const int16_t id = categorie;
            mask.Set(QLMSelectionMask::categories, CPNewHandleWithData(&id, 2));
        };
        alerts.answers = {name};
        EXPECT_TRUE(table.DoCommand(kFiltresAddCommand));
        return compte.GetFiltersSet()->GetIdOfName(CPPString(name));
    }
    static double Cell(TestFiltres& table, int16_t line, int16_t column, int16_t k = 1)
    {
        return static_cast<QLMCompteAnalyseTable&>(table.GetAnalyseTable()).ComputeValue(line, column, k);
    }
    // The caller owns the viewer. A cell that refuses its detail gives null.
    static std::unique_ptr<QLMDetailFilter> Detail(TestFiltres& table, int16_t line, int16_t column, int16_t k = 1)
    {
        return std::unique_ptr<QLMDetailFilter>(
            dynamic_cast<QLMDetailFilter*>(table.GetAnalyseTable().GetCellViewer(line, column, k, false)));
    }
    // Lists the filters alone, since the total lines are not in CountItems, and gives the titles
    // as shown, not as stored.
    static std::vector<std::string> RowTitles(TestFiltres& table)
    {
        std::vector<std::string> titles;
        CPTableHeader& rows = table.GetAnalyseRows();
        for (int16_t i = 1; i <= rows.CountItems(); ++i) {
            Str255 text;
            titles.push_back(Text(rows.GetItemTitle(i, text, nullptr, nullptr)));
        }
        return titles;
    }
    bool Enabled(TestFiltres& table, CPCommandID command)
    {
        bool enabled = false, marked = false;
        EXPECT_TRUE(table.GetCommandStatus(command, enabled, marked));
        return enabled;
    }
    // The base sheet, ID 0, has a name but no entry here, so the list is empty until a sheet is
    // made.
    std::vector<std::string> SheetNames()
    {
        std::vector<std::string> names;
        CPResourceSet& sheets = *compte.GetFiltersSetsSet();
        for (int16_t i = 1; i <= sheets.CountResources(); ++i) {
            Str255 name;
            names.push_back(Text(sheets.GetNameAtIndex(i, name)));
        }
        return names;
    }

    QLMRealMasks masks;
    QLMFiltresTestDialogs dialogs;
    // `answers` feeds the name prompts one after the other and `answer` the confirmations;
    // `proposed`, `shown` and `asked` keep what the table said.
    QLMScriptedPresenter alerts;
    ResID loyer = 0, edf = 0, courses = 0, maison_ = 0;
};

// With the flag true, a bracketed part is dropped only at the very start of the name and only if
// it is closed, so Loyer [12] and [no end stay whole. With false, everything through the closing
// bracket goes wherever it stands: Loyer]x becomes x.
TEST(QLMFiltreShownNameTest, TheBracketsGoAsTheRowsAndTheDeleteQuestionCutThem)
{
    struct Case {
        const char* name;
        bool bracketsFirst;
        const char* shown;
    } cases[] = {
        {"[12]Loyer", true, "Loyer"},   {"Loyer [12]", true, "Loyer [12]"}, {"Loyer", true, "Loyer"},
        {"[12]Loyer", false, "Loyer"},  {"Loyer]x", false, "x"},            {"Loyer", false, "Loyer"},
        {"[no end", true, "[no end"},
    };
    for (const Case& c : cases) {
        Str255 out;
        QLMFiltreShownName(CPPString(c.name), c.bracketsFirst, out);
        EXPECT_EQ(Text(out), c.shown) << c.name;
    }
}

TEST_F(CompteFiltresTest, WithoutFiltersTheBaseSheetShowsTheTotalsAlone)
{
    TestFiltres table(compte, false);
    table.SelectSheet(0);
    EXPECT_EQ(table.GetAnalyseRows().CountItems(), 0);
    EXPECT_TRUE(table.GetAnalyseRows().HasTotal());
    EXPECT_TRUE(table.GetAnalyseRows().HasCumul());
    Str255 name;
    EXPECT_EQ(Text(compte.GetFiltersSetsSet()->GetResourceName(table.GetSheet(), name)), "Feuille de base");
    Str255 title;
    table.GetTitle(title);
    EXPECT_EQ(Text(title), "Courant (Filtres)");
    // Renaming and deleting are closed for the base sheet, and editing has no filter to work on;
    // adding needs none.
    EXPECT_FALSE(Enabled(table, kFiltresRenameSheetCommand));
    EXPECT_FALSE(Enabled(table, kFiltresDeleteSheetCommand));
    EXPECT_FALSE(Enabled(table, kFiltresEditCommand));
    EXPECT_TRUE(Enabled(table, kFiltresAddCommand));
    // The base sheet is never deleted.
    EXPECT_TRUE(table.DoCommand(kFiltresDeleteSheetCommand));
    // The command counts as handled yet is refused: it checks for the base sheet itself and does
    // not count on the disabled menu state.
    EXPECT_EQ(alerts.shown, std::vector<std::string>{"Vous ne pouvez supprimer la feuille de filtres de base !"});
}

// January to June 2026 gives columns 1 to 6, Total in 7 and, after the summary command, the
// average in 8: -1300 / 6, about -216.67.
TEST_F(CompteFiltresTest, AmountsByMonthWithTotalAverageAndTheirDetails)
{
    AddOp(-650, 5, 1, loyer);
    // The only planned operation: turning planned states off must empty February's rent, both in
    // the cell and in its detail.
    AddOp(-650, 5, 2, loyer, 0, kOpPrevu);
    AddOp(-80, 9, 2, edf);
    AddOp(-100, 3, 3, edf);
    TestFiltres table(compte, false);
    table.SetPeriod(CPMonthPeriod(1, 2026, 6, 2026));
    table.SelectSheet(0);
    const ResID fLoyer = AddFiltre(table, "[7]Loyer", loyer);
    AddFiltre(table, "Electricite", edf);
    ASSERT_NE(fLoyer, 0);
    EXPECT_EQ(RowTitles(table), (std::vector<std::string>{"Loyer", "Electricite"}));

    // Six months and Total; the average shown, one sixth of Total.
    EXPECT_EQ(table.GetAnalyseColumns().CountItems(), 7);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1), -650);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 2), -650);
    EXPECT_DOUBLE_EQ(Cell(table, 2, 2), -80);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 7), -1300);
    EXPECT_TRUE(table.DoCommand(kAnalyseSummaryCommand));
    EXPECT_EQ(table.GetAnalyseColumns().CountItems(), 8);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 8), -1300.0 / 6) << "a sixth: only its text is rounded";
    // Without planned operations February's rent is gone.
    table.SetOperationStates(false, true, true);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 2), 0);

    QLMDetailRecorder february;
    february.Open(Detail(table, 1, 2));
    EXPECT_TRUE(february.Amounts(kDetailOperation).empty()) << "planned rows are not shown";
    // Planned operations are back before Total's detail is opened, so both rents of -650 appear
    // and add up to the cell's -1300.
    table.SetOperationStates(true, true, true);
    QLMDetailRecorder period;
    period.Open(Detail(table, 1, 7));
    EXPECT_EQ(period.Amounts(kDetailOperation), (std::vector<double>{-650, -650}));
    QLMDetailRecorder march;
    march.Open(Detail(table, 2, 3));
    EXPECT_EQ(march.Amounts(kDetailOperation), std::vector<double>{-100});

    // The sums of filters have no detail: the module says so.
    EXPECT_EQ(Detail(table, 3, 1), nullptr);
    EXPECT_EQ(Detail(table, 4, 7), nullptr);
    // One alert for each of the two attempts; the parentheses build a vector of two equal strings.
    EXPECT_EQ(table.alerts, (std::vector<std::string>(2, "Impossible d'obtenir le d\216tail de sommes de filtres, "
                                                          "d\216sol\216 !")));
}

TEST_F(CompteFiltresTest, SheetsAreNamedChosenRenamedAndDeletedWithTheirFilters)
{
    TestFiltres table(compte, true);
    table.SelectSheet(0);
    // This filter stays in the base sheet while the rest happens elsewhere; it is the one row to
    // show once the new sheet is deleted at the end.
    AddFiltre(table, "Base", loyer);

    // An empty name, a used one, then a good one.
    alerts.answers = {"", "Mensuel", "Annuel"};
    CPPString mensuel("Mensuel");
    const ResID first = compte.GetFiltersSetsSet()->NewUniqueId();
    // Put straight into the set, so that the second scripted answer meets a name already taken.
    // The command asks again after each refusal and accepts the third answer.
    compte.GetFiltersSetsSet()->AddResource(first, mensuel, "", 0);
    alerts.shown.clear();
    EXPECT_TRUE(table.DoCommand(kFiltresNewSheetCommand));
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{"Nom de feuille de filtres incorrect !",
                                                      "Nom de feuille de filtres d\216j\210 existant !"}));
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Mensuel", "Annuel"}));
    EXPECT_EQ(table.GetSheetName().View(), "Annuel");
    EXPECT_EQ(table.GetAnalyseRows().CountItems(), 0);

    // Filters land in the sheet shown, in order, and move up and down within it.
    const ResID a = AddFiltre(table, "A", loyer);
    const ResID b = AddFiltre(table, "B", edf);
    const ResID c = AddFiltre(table, "C", courses);
    EXPECT_EQ(RowTitles(table), (std::vector<std::string>{"A", "B", "C"}));
    // The selection stays on row 1 for both commands: going up only beeps, going down swaps A and
    // B, giving B, A, C.
    table.rowsSelected = {1};
    beeps = 0;
    EXPECT_TRUE(table.DoCommand(kFiltresUpCommand));
    EXPECT_EQ(beeps, 1) << "the first cannot go up";
    EXPECT_TRUE(table.DoCommand(kFiltresDownCommand));
    EXPECT_EQ(RowTitles(table), (std::vector<std::string>{"B", "A", "C"}));
    // Row 3 is C: down beeps, up swaps it with A, giving B, C, A.
    table.rowsSelected = {3};
    EXPECT_TRUE(table.DoCommand(kFiltresDownCommand));
    EXPECT_EQ(beeps, 2) << "nor the last down";
    EXPECT_TRUE(table.DoCommand(kFiltresUpCommand));
    EXPECT_EQ(RowTitles(table), (std::vector<std::string>{"B", "C", "A"}));

    // Duplicated right after itself; moved to another sheet, last there.
    table.rowsSelected = {1};
    dialogs.editMask = nullptr;
    ASSERT_TRUE(Enabled(table, kFiltresDuplicateCommand));
    EXPECT_TRUE(table.DoCommand(kFiltresDuplicateCommand));
    // The rows are now B, its copy, C, A. The titles below are indexed from 0, so [2] is the third
    // row.
    ASSERT_EQ(table.CountSheetFilters(), 4);
    EXPECT_EQ(table.GetSheetFilterAt(1), b);
    EXPECT_EQ(RowTitles(table)[2], "C");
    // C leaves for Mensuel, which had no filters, and so is first there; B, its copy and A remain,
    // three in all.
    table.rowsSelected = {3};
    dialogs.chosen = 1; // "Mensuel"
    EXPECT_TRUE(table.DoCommand(kFiltresMoveToSheetCommand));
    EXPECT_EQ(dialogs.prompts.back(), "S\216lectionnez une feuille :");
    EXPECT_EQ(compte.GetFiltersSetsSet()->GetSubItemAt(first, 1), c);
    EXPECT_EQ(table.CountSheetFilters(), 3);
    // Duplicating into another sheet puts the copy of B after C, which makes two filters in
    // Mensuel.
    table.rowsSelected = {1};
    EXPECT_TRUE(table.DoCommand(kFiltresDuplicateToSheetCommand));
    ASSERT_EQ(compte.GetFiltersSetsSet()->CountSubItems(first), 2);
    const ResID copy = compte.GetFiltersSetsSet()->GetSubItemAt(first, 2);
    Str255 name;
    EXPECT_NE(Text(compte.GetFiltersSet()->GetResourceName(copy, name)), "B") << "a name of its own";

    // Renamed with the same checks; the base sheet's name stays.
    alerts.answers = {"Mensuel", "Trimestre"};
    alerts.shown.clear();
    // `proposed` also holds prompts from earlier commands, so its size before the rename is the
    // index of this command's first proposal; the assertion below guards that index.
    const size_t asked = alerts.proposed.size();
    EXPECT_TRUE(table.DoCommand(kFiltresRenameSheetCommand));
    EXPECT_EQ(alerts.shown, std::vector<std::string>{"Nom de feuille de filtres d\216j\210 existant !"});
    ASSERT_GT(alerts.proposed.size(), asked);
    EXPECT_EQ(alerts.proposed[asked], "Annuel");
    EXPECT_EQ(SheetNames(), (std::vector<std::string>{"Mensuel", "Trimestre"}));

    // Deleted on confirmation, with its filters; the base sheet shows.
    const ResID shown = table.GetSheet();
    EXPECT_TRUE(table.DoCommand(kFiltresDeleteSheetCommand));
    EXPECT_EQ(alerts.asked.back(), "Confirmez-vous la suppression de la feuille de filtres et de ses filtres ?");
    // The ID was taken before the command, because the table goes back to sheet 0 once its own is
    // deleted.
    EXPECT_FALSE(compte.GetFiltersSetsSet()->HasResource(shown));
    EXPECT_EQ(table.GetSheet(), 0);
    EXPECT_FALSE(compte.GetFiltersSet()->HasResource(a));
    EXPECT_FALSE(compte.GetFiltersSet()->HasResource(b));
    EXPECT_TRUE(compte.GetFiltersSet()->HasResource(c)) << "moved away before";
    EXPECT_EQ(RowTitles(table), std::vector<std::string>{"Base"});
}

// Both replies are tried on the same filter: a refusal leaves it stored, a confirmation removes it
// and its row. The question drops the [3] as the rows do.
TEST_F(CompteFiltresTest, DeletingAFilterAsksWithItsShownName)
{
    TestFiltres table(compte, false);
    table.SelectSheet(0);
    const ResID id = AddFiltre(table, "[3]Loyer", loyer);
    table.rowsSelected = {1};
    alerts.answer = false;
    EXPECT_TRUE(table.DoCommand(kFiltresDeleteCommand));
    EXPECT_EQ(alerts.asked.back(), "Supprimer le filtre Loyer ?");
    EXPECT_TRUE(compte.GetFiltersSet()->HasResource(id));
    alerts.answer = true;
    EXPECT_TRUE(table.DoCommand(kFiltresDeleteCommand));
    EXPECT_FALSE(compte.GetFiltersSet()->HasResource(id));
    EXPECT_EQ(table.GetAnalyseRows().CountItems(), 0);
}

// EDF comes first with -10; the rent of -20 has no allocation and is passed over; Courses follows
// with -100, and the rent enters last, through a sub-operation of that same operation. The second
// EDF operation and the Courses sub-operation repeat categories already found, so three filters
// result.
TEST_F(CompteFiltresTest, ASheetFollowingAnAllocationHasAFilterByCategoryInOrderOfFirstUse)
{
    AddOp(-10, 2, 1, edf, maison_);
    AddOp(-20, 3, 1, loyer, 0);
    const uint32_t split = AddOp(-100, 4, 1, courses, maison_);
    AddOp(-5, 5, 1, edf, maison_);
    // A sub-operation of another category under the allocation counts; one of the operation's own adds nothing.
    Operation op;
    compte.ReadOperation(split, op);
    for (ResID categorie : {loyer, courses}) {
        SousOperation s;
        // Starts from the parent's values, then amount, category and allocation are replaced, so
        // the loop's two sub-operations are given different categories but the same amount and
        // allocation.
        InitSousOperationFromOperation(s, op);
        s.Set(SousOperation::montant, -30.0);
        s.Set(SousOperation::categorie, categorie);
        s.Set(SousOperation::affectation, maison_);
        uint32_t position = 0;
        compte.AddSousOperation(split, s, position);
    }
    TestFiltres table(compte, false);
    table.SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    table.SelectSheet(0);

    // Nothing chosen, nothing made.
    EXPECT_TRUE(table.DoCommand(kFiltresAllocationSheetCommand));
    EXPECT_EQ(dialogs.prompts.back(), "Pour quelle affectation ?");
    // Without a choice in the dialog the command still counts as handled, but makes no sheet.
    EXPECT_TRUE(SheetNames().empty());

    dialogs.chosenResource = maison_;
    alerts.answers = {"Maison"};
    EXPECT_TRUE(table.DoCommand(kFiltresAllocationSheetCommand));
    EXPECT_EQ(alerts.proposed.back(), "Maison") << "the allocation's name proposed";
    ASSERT_EQ(SheetNames(), std::vector<std::string>{"Maison"});
    EXPECT_EQ(table.GetSheetName().View(), "Maison");
    ASSERT_EQ(table.CountSheetFilters(), 3);
    for (int16_t i = 1; i <= 3; ++i) {
        Str255 name;
        const ResID id = table.GetSheetFilterAt(i);
        const std::string expected = "[" + std::to_string(id) + "]" + std::vector<std::string>{"EDF", "Courses", "Loyer"}[i - 1];
        // The stored name begins with the filter's own ID in brackets, so the expected text can be
        // built only once that ID is known; the row titles below drop it.
        EXPECT_EQ(Text(compte.GetFiltersSet()->GetResourceName(id, name)), expected);
    }
    EXPECT_EQ(RowTitles(table), (std::vector<std::string>{"EDF", "Courses", "Loyer"}));
    // Each filter holds the category and the allocation.
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1), -15);
    // A default mask searches the sub-operations: the rent under the allocation, not the rent without one.
    EXPECT_DOUBLE_EQ(Cell(table, 3, 1), -30);

    // An allocation no operation carries: the alert, nothing made.
    Affectation a;
    InitAffectation(a);
    CPPString name("Vide");
    const ResID vide = Affectations().NewUniqueId();
    Affectations().AddRecord(vide, name, a);
    dialogs.chosenResource = vide;
    alerts.answers = {"Vide"};
    EXPECT_TRUE(table.DoCommand(kFiltresAllocationSheetCommand));
    EXPECT_EQ(alerts.shown.back(), "Aucune cat\216gorie de d\216pense ou de revenu n'a \216t\216 trouv\216e pour cette "
                                   "affectation.");
    // No sheet is left behind, even though a name was ready.
    EXPECT_EQ(SheetNames(), std::vector<std::string>{"Maison"});

    // By category: the allocations of its operations, the none one under the set's label.
    dialogs.chosenResource = edf;
    alerts.answers = {"Electricite"};
    EXPECT_TRUE(table.DoCommand(kFiltresCategorySheetCommand));
    EXPECT_EQ(dialogs.prompts.back(), "Pour quelle cat\216gorie ?");
    // Both EDF operations are under Maison, so a single filter results.
    EXPECT_EQ(RowTitles(table), std::vector<std::string>{"Maison"});
}

// The choice is kept in the account's record, not in the table: the first table is destroyed at
// the end of the inner block, and its sheet and line mode are then read from the record, the sheet
// also by a second table.
TEST_F(CompteFiltresTest, TheSheetShownIsRememberedInTheRecord)
{
    CPPString mensuel("Mensuel");
    const ResID sheet = compte.GetFiltersSetsSet()->NewUniqueId();
    compte.GetFiltersSetsSet()->AddResource(sheet, mensuel, "", 0);
    {
        TestFiltres table(compte, true);
        EXPECT_EQ(table.GetSavedSheet(), 0);
        table.SelectSheet(sheet);
        table.SetLineMode(3);
    }
    QLMCompteFiltresPrefs prefs;
    compte.GetFiltresPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMCompteFiltresPrefs::setID), sheet);
    EXPECT_EQ(prefs.Get(QLMCompteFiltresPrefs::displayMode), 3);
    TestFiltres again(compte, true);
    EXPECT_EQ(again.GetSavedSheet(), sheet);
    // A sheet that went is not remembered.
    compte.GetFiltersSetsSet()->DeleteResource(sheet);
    EXPECT_EQ(again.GetSavedSheet(), 0);
    // Selecting an ID that no longer exists falls back to the base sheet.
    again.SelectSheet(sheet);
    EXPECT_EQ(again.GetSheet(), 0);
}

// Pop-ups with a peer that keeps their entries.
class PopUpFactory : public CPRecordingFactory {
public:
    // Keeps a plain pointer to the peer before ownership goes to the caller. It is valid only as
    // long as the peer lives, and points to the latest one if several are made.
    std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& f) override
    {
        auto peer = std::make_unique<CPRecordingPopUp>(f, pullsDown);
        last = peer.get();
        return peer;
    }
    CPRecordingPopUp* last = nullptr;
};

class PopUpFiltres : public TestFiltres {
public:
    using TestFiltres::TestFiltres;
    // The pop-up is a member of the derived class, built after the table's base part, and this
    // override is not reached by calls made in the base constructors.
    CPMenuButton* GetSheetPopUp() override { return &popUp; }
    CPPopUpButton popUp{nullptr, nullptr, kFiltresSheetPopUpCommand, nullptr, nullptr, 1, 0, 0, 150, 28, 0};
};

TEST_F(CompteFiltresTest, TheSheetsPopUpListsTheSheetsAfterItsCommandsAndChoosesOne)
{
    PopUpFactory peers;
    CPPString mensuel("Mensuel"), annuel("Annuel");
    const ResID first = compte.GetFiltersSetsSet()->NewUniqueId();
    compte.GetFiltersSetsSet()->AddResource(first, mensuel, "", 0);
    PopUpFiltres table(compte, false);
    table.Open(nullptr);
    ASSERT_NE(peers.last, nullptr);
    // Counting from 1, three commands and a separator take items 1 to 4, the base sheet is 5 and
    // the first sheet 6, so a sheet's item is 5 plus its index in the set.
    EXPECT_EQ(peers.last->entries,
              (std::vector<std::string>{"Nouvelle feuille de filtres...", "Supprimer la feuille de filtres...",
                                        "Renommer la feuille de filtres...", "-", "Feuille de base", "Mensuel"}));
    EXPECT_EQ(table.popUp.GetValue(), QLMCompteFiltres::kBaseSheetItem);

    // A sheet added elsewhere joins the list; the sheet shown keeps its item.
    table.popUp.SetValue(6);
    // Setting the value stands for the user's pick; the table changes sheet when the command
    // arrives.
    EXPECT_TRUE(table.DoCommand(kFiltresSheetPopUpCommand));
    EXPECT_EQ(table.GetSheet(), first);
    const ResID second = compte.GetFiltersSetsSet()->NewUniqueId();
    // Added straight to the set, so the list must follow without a command to the table. Annuel
    // goes last as item 7 and Mensuel keeps 6.
    compte.GetFiltersSetsSet()->AddResource(second, annuel, "", 0);
    EXPECT_EQ(peers.last->entries.back(), "Annuel");
    EXPECT_EQ(table.popUp.GetValue(), 6);

    // The first item runs the new-sheet command; the pop-up shows the sheet again.
    alerts.answers = {"Trimestre"};
    table.popUp.SetValue(1);
    EXPECT_TRUE(table.DoCommand(kFiltresSheetPopUpCommand));
    EXPECT_EQ(table.GetSheetName().View(), "Trimestre");
    // Trimestre is the third sheet: 5 + 3 = 8. Left alone, the pop-up would rest on item 1, which
    // is a command and not a sheet.
    EXPECT_EQ(table.popUp.GetValue(), 8);
    // The shown sheet deleted elsewhere: the base sheet.
    compte.GetFiltersSetsSet()->DeleteResource(table.GetSheet());
    EXPECT_EQ(table.GetSheet(), 0);
    EXPECT_EQ(table.popUp.GetValue(), QLMCompteFiltres::kBaseSheetItem);
}

} // namespace

} // namespace QLMCompteFiltresTest
