// The analysis table displays of an account in the main window over the
// recording peers: their menus and toolbar, the lower pane that follows the
// table's selection, its record in the account shared by the balances, and
// the commands that leave for the account's settings displays.
#include "mainwindow/compte/QLMMainWindowCompteAnalyseDisplay.h"

#include "app/QLMMainWindowSplitView.h"
#include "mainwindow/framework/QLMBilanLinesSegmentedControl.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "tests/mainwindow/QLMCompteDisplayFixture.h"
#include "ui/CPMenuDefinition.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "ui/CPViewToolbarView.h"

#include <optional>

namespace QLMMainWindowCompteAnalyseDisplayTest {

namespace {

// Shows an account's analysis tables, displays 2101 to 2106, and checks what surrounds each table:
// menus, toolbar, lower pane, stored pane record and printed pages. Views shows a display by id
// and returns its views, whatever the display's class. Selecting in the table changes the
// sub-display in the lower pane; leaving a display writes the pane's position and visibility to
// the account's module set, where the next display of the same module finds them. Views belong to
// the display they came from, so tests ask for them again after showing another.
const char* const kHelp = "Cliquez sur une cellule pour afficher\rle détail et sur un en-tête de ligne ou de colonne\r"
                          "pour afficher un graphique.";

class CompteAnalyseDisplay : public QLMCompteDisplayTest {
protected:
    CompteAnalyseDisplay()
    {
        QLMRegisterCompteAnalyseDisplays(application.GetDisplayMakers());
        // The category must exist before the operation is added, since the lambda reads loyer to
        // set the operation's category. This one operation gives the tables a "Loyer" row to
        // select and print.
        loyer = AddCategorie("Loyer");
        Add("Loyer janvier", -650, Day(5, 1, 2026), kOpEngage,
            [&](Operation& op) { op.Set(Operation::categorie, loyer); });
    }
    // Tries each of the three display classes in turn. Null means that no display came up or that
    // it is of another class, so callers assert before using the result. Calling it always shows
    // the display, even when only the views are wanted.
    QLMMainWindowCompteAnalyseViews* Views(int16_t displayId)
    {
        QLMMainWindowDisplay* display = Show(displayId);
        if (auto* bilan = dynamic_cast<QLMMainWindowCompteBilanDisplay*>(display))
            return &bilan->GetViews();
        if (auto* affectations = dynamic_cast<QLMMainWindowCompteBilanAffectationsDisplay*>(display))
            return &affectations->GetViews();
        if (auto* croise = dynamic_cast<QLMMainWindowCompteBilanCroiseDisplay*>(display))
            return &croise->GetViews();
        return nullptr;
    }
    // Needs a display to be showing. The reference goes with that display, so call this again
    // after each Show rather than keeping the result.
    QLMMainWindowDisplay& Display() const { return *window->GetDisplay(); }
    std::string PaneText(const QLMMainWindowCompteAnalyseViews& views) const
    {
        QLMMainWindowMessageSubDisplay* help = views.GetHelpSubDisplay();
        // The text "(no help)" makes a comparison with kHelp fail readably when the pane holds a
        // detail or a chart, instead of going through a null pointer.
        return help ? help->GetText() : std::string("(no help)");
    }
    CPResourceSet& Modules() { return *compte.GetSetOfType(CPFourCC("MODD")); }
    // Writes the record a display reads when it is shown, so call it before showing that display.
    // The divider position is kept in the field named displayID.
    void StoreLowerPane(ResID module, uint8_t visible, int32_t position)
    {
        QLMModuleDisplayPrefs record;
        InitQLMModuleDisplayPrefs(record);
        record.Set(QLMModuleDisplayPrefs::visible, visible);
        record.Set(QLMModuleDisplayPrefs::displayID, position);
        // An empty Pascal string: the single byte is its length, 0.
        const unsigned char noName[1] = {0};
        Modules().SetResource(module, noName, &record, int32_t(sizeof(record)));
    }
    std::optional<std::pair<int, int32_t>> StoredLowerPane(ResID module)
    {
        QLMModuleDisplayPrefs record;
        // No record gives nullopt, so a module never written is told apart from one stored as
        // hidden at position 0.
        if (!Modules().TryReadResource(module, &record, int32_t(sizeof(record))))
            return std::nullopt;
        return std::make_pair(int(record.Get(QLMModuleDisplayPrefs::visible)),
                              int32_t(record.Get(QLMModuleDisplayPrefs::displayID)));
    }
    // Used while the lower pane is visible. Once it is collapsed, the tests read GetSplitPosition,
    // which still gives the position to go back to.
    int32_t Divider() const { return Display().GetSplitView()->GetDividerPosition(1); }

    ResID loyer = 0;
};

TEST_F(CompteAnalyseDisplay, EachTableShowsOverItsToolbarWithItsMenusAndTheHelpText)
{
    // The first five tables share their menu definitions; the cross table, 2106, has its own, yet
    // its menu takes the same place and id in the menu bar.
    struct Case {
        int16_t displayId;
        int16_t menuDefinition;
        int16_t editDefinition;
    } cases[] = {
        {2101, 2500, 2501}, {2102, 2500, 2501}, {2103, 2500, 2501},
        {2104, 2500, 2501}, {2105, 2500, 2501}, {2106, 3000, 3001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayId);
        QLMMainWindowCompteAnalyseViews* views = Views(c.displayId);
        ASSERT_NE(views, nullptr);
        EXPECT_EQ(window->GetDisplayId(), c.displayId);
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2500, 3}));
        // Indexes count from 0 in the list just checked: 4 is menu 2500 and 1 is menu 2, the
        // "Édition" menu. For 2106, menu 2500 must have as many items as definition 3000.
        const auto& menu = factory.menuBar.menus[4];
        EXPECT_EQ(menu.items.size(), CPMenuDefinition(c.menuDefinition)->items.size()) << "menu 2500's items";
        EXPECT_EQ(factory.menuBar.menus[1].items.size(), CPMenuDefinition(c.editDefinition)->items.size());
        EXPECT_EQ(views->GetToolbar().CountItems(), 5u);
        EXPECT_EQ(PaneText(*views), kHelp);
        EXPECT_TRUE(Display().IsLowerPaneVisible());
    }
    // Back to a display of its own menus: the analysis menu and its "Édition" go.
    Show(2001);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2100, 3}));
}

// The view commands replace the register, which must touch nothing of itself after (the sanitizer watches).
TEST_F(CompteAnalyseDisplay, TheViewCommandsShowTheTablesFromTheRegister)
{
    const std::pair<CPCommandID, int16_t> commands[] = {{1104, 2101}, {1117, 2102}, {1116, 2103},
                                                        {1118, 2104}, {1119, 2105}, {1120, 2106}};
    for (const auto& [command, displayId] : commands) {
        // Each command starts again from the register; otherwise the second and later ones would
        // be sent to an analysis table.
        Show(2001);
        EXPECT_TRUE(window->DoCommand(command));
        EXPECT_EQ(window->GetDisplayId(), displayId) << command;
    }
}

TEST_F(CompteAnalyseDisplay, TheLinesSelectorFollowsTheLineModeFromTheMenusShortcuts)
{
    QLMMainWindowCompteAnalyseViews* views = Views(2101);
    ASSERT_NE(views, nullptr);
    const CPMenuDefinitionRecord* menu = CPMenuDefinition(2500);
    ASSERT_NE(menu, nullptr);
    for (int16_t mode = 1; mode <= 5; ++mode) {
        // Modes 1 to 5 map to commands 9100 to 9104 and to shortcuts "5" to "9": mode 3 is command
        // 9102 with shortcut "7".
        const CPCommandID command = CPCommandID(9100 + mode - 1);
        const auto item = std::find_if(menu->items.begin(), menu->items.end(),
                                       [&](const CPMenuItemDefinition& i) { return i.command == command; });
        // The item is dereferenced just below, so a command absent from the menu has to end the
        // test here.
        ASSERT_NE(item, menu->items.end());
        EXPECT_EQ(item->shortcut, std::to_string(mode + 4)) << "Command-" << mode + 4;
        EXPECT_TRUE(window->DoCommand(command));
        EXPECT_EQ(views->GetLinesSelector()->GetSelectedSegment(), mode);
        EXPECT_EQ(views->GetTableView().GetValueLineCount(), QLMAnalyseLineCount(mode));
    }
}

TEST_F(CompteAnalyseDisplay, TheLowerPaneFollowsTheSelectionWhileShown)
{
    QLMMainWindowCompteAnalyseViews* views = Views(2101);
    ASSERT_NE(views, nullptr);
    CPTableSelection& selection = *views->GetTableView().GetSelection();
    using Menus = std::vector<int16_t>;
    // The steps run in order on one display, so each also checks that the sub-display and menu of
    // the step before are gone. The last one empties the selection and must bring the help text
    // back.
    struct Step {
        const char* what;
        std::function<void()> act;
        int16_t kind;
        int16_t menu; // the sub-display's, 0 for none
    } steps[] = {
        {"a cell", [&] { selection.SelectCell(1, 1); }, QLMMainWindowCompteAnalyseViews::kDetailSubDisplay, 9000},
        {"a row", [&] { selection.SelectLine(1, 0); }, QLMMainWindowCompteAnalyseViews::kRowChart, 133},
        {"a column", [&] { selection.SelectColumn(1, 0); }, QLMMainWindowCompteAnalyseViews::kColumnChart, 133},
        {"nothing", [&] { selection.DeselectAll(); }, QLMMainWindowCompteAnalyseViews::kHelpSubDisplay, 0},
    };
    // Kept before any selection, to compare with the last window made once the charts have been
    // shown.
    const CPRecordingWindow* mainWindow = factory.lastWindow;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(Display().GetSubDisplayKind(), step.kind);
        // Kind 0 is the help text, the one sub-display without a menu.
        EXPECT_EQ(views->GetHelpSubDisplay() != nullptr, step.kind == 0);
        QLMMainWindowDisplay* sub = Display().GetSubDisplay();
        // The menu id also tells which class to expect: 9000 for the detail and 133 for both
        // charts, so a row and a column differ by their kind alone.
        EXPECT_EQ(dynamic_cast<QLMMainWindowDetailSubDisplay*>(sub) != nullptr, step.menu == 9000);
        EXPECT_EQ(dynamic_cast<QLMMainWindowGraphSubDisplay*>(sub) != nullptr, step.menu == 133);
        Menus expected{1, 2, 1000, 2000, 2500, 3};
        if (step.menu)
            expected.insert(expected.end() - 1, step.menu);
        EXPECT_EQ(MenuIds(), expected);
    }
    // A chart asked for the pane never opens a window of its own.
    EXPECT_EQ(factory.lastWindow, mainWindow) << "no window made";

    // Hidden, the pane holds the help text whatever is selected; shown again, still until the selection changes.
    selection.SelectCell(1, 1);
    Display().SetLowerPaneVisible(false);
    EXPECT_EQ(PaneText(*views), kHelp);
    Display().SetLowerPaneVisible(true);
    EXPECT_EQ(PaneText(*views), kHelp);
    // Another cell than before, so that the selection really changes; that is what brings the
    // detail back into the pane.
    selection.SelectCell(2, 1);
    EXPECT_EQ(Display().GetSubDisplayKind(), QLMMainWindowCompteAnalyseViews::kDetailSubDisplay);
}

TEST_F(CompteAnalyseDisplay, TheLowerPaneRecordIsTheModulesAndSharedByTheBalances)
{
    // No record: two thirds of the split view.
    QLMMainWindowCompteAnalyseViews* views = Views(2101);
    ASSERT_NE(views, nullptr);
    const int32_t height = Display().GetSplitView()->GetHeight();
    // Multiplied before dividing, in integers: a height of 500 gives 1000 / 3, so 333.
    EXPECT_EQ(Divider(), height * 2 / 3);

    // A stored position under 50 gives 50; visible 0 opens collapsed on the help text.
    Show(2001);
    // Stored after leaving 2101, because leaving an analysis display writes its pane and could
    // replace this record.
    StoreLowerPane(1001, 0, 30);
    views = Views(2102);
    ASSERT_NE(views, nullptr);
    // The stored 30 is raised to 50. The pane is collapsed, so the split position is read rather
    // than the divider's.
    EXPECT_EQ(Display().GetSplitView()->GetSplitPosition(), 50);
    EXPECT_FALSE(Display().IsLowerPaneVisible());
    EXPECT_EQ(PaneText(*views), kHelp);

    // Moved and left collapsed: the position before collapsing is written, visible 0, under 1001 alone.
    Display().SetLowerPaneVisible(true);
    // The divider is moved while the pane is visible, and then the pane is collapsed. The record
    // must keep 120, not the place of the collapsed divider.
    Display().GetSplitView()->SetDividerPosition(1, 120);
    Display().SetLowerPaneVisible(false);
    // Leaving 2102 writes the record and 2103 reads it at once, so this one call checks both
    // directions.
    Show(2103);
    EXPECT_EQ(StoredLowerPane(1001), std::make_pair(0, int32_t(120)));
    EXPECT_EQ(Display().GetSplitView()->GetSplitPosition(), 120) << "the expenses balance shares the record";
    EXPECT_FALSE(Display().IsLowerPaneVisible());
    EXPECT_EQ(StoredLowerPane(1032), std::nullopt);
    EXPECT_EQ(StoredLowerPane(1033), std::nullopt);

    // The allocations and the cross table keep their own.
    StoreLowerPane(1032, 1, 90);
    Views(2105);
    // 90 is above the minimum of 50 and is taken as stored.
    EXPECT_EQ(Divider(), 90);
    EXPECT_TRUE(Display().IsLowerPaneVisible());
    Views(2106);
    EXPECT_EQ(Divider(), height * 2 / 3);
    // Leaving 2106 creates its record although the divider was not moved: it holds the default
    // position and visible 1.
    Show(2001);
    EXPECT_EQ(StoredLowerPane(1033), std::make_pair(1, int32_t(height * 2 / 3)));
    EXPECT_EQ(StoredLowerPane(1032), std::make_pair(1, int32_t(90)));
}

TEST_F(CompteAnalyseDisplay, TheTableComesBackWithItsSelection)
{
    QLMMainWindowCompteAnalyseViews* views = Views(2101);
    ASSERT_NE(views, nullptr);
    views->GetTableView().GetSelection()->SelectCell(2, 1);
    Show(2102);
    views = Views(2102);
    ASSERT_NE(views, nullptr);
    // The selection made in 2101 must not pass to another table, even though both use the same
    // kind of views.
    EXPECT_EQ(views->GetTableView().GetSelection()->CountItems(), 0) << "a display of its own";
    views = Views(2101);
    ASSERT_NE(views, nullptr);
    EXPECT_TRUE(views->GetTableView().GetSelection()->IsCellSelected(2, 1));
}

TEST_F(CompteAnalyseDisplay, ThePrintedPagesAreTheTablesUnderTheTitleAndOverThePageNumber)
{
    ASSERT_NE(Views(2101), nullptr);
    // A cast to a reference throws when the class is wrong, so no null check follows.
    auto& bilan = dynamic_cast<QLMMainWindowCompteBilanDisplay&>(Display());
    int16_t across = 0, down = 0;
    bool acrossFirst = false;
    // Thirteen columns do not fit a narrow page: it takes pages across.
    const Rect narrow{0, 0, 500, 300};
    // The qualified name calls QLMCompteAnalyse's own function, without virtual dispatch to an
    // override in the display.
    bilan.QLMCompteAnalyse::GetPageCount(narrow, across, down, acrossFirst);
    EXPECT_GT(across, 1);
    EXPECT_EQ(down, 1);
    const Rect wide{0, 0, 800, 3000};
    bilan.QLMCompteAnalyse::GetPageCount(wide, across, down, acrossFirst);
    // The product is 1 only when the table takes a single page both across and down.
    EXPECT_EQ(across * down, 1);

    // Drawn on the same wide rectangle that gave one page, which is why the page number reads 1/1.
    CPRecordingGraphicEnv env(wide);
    CPPrintPage page(&env);
    bilan.QLMCompteAnalyse::DrawPage(nullptr, &page, &env, wide);
    const std::vector<std::string> texts = env.Texts();
    const auto has = [&](const std::string& part) {
        // Looks for the part inside each recorded string, as a drawn text may hold more than the
        // words sought.
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != t.npos; });
    };
    EXPECT_TRUE(has("Courant (Suivi)")) << "the window title heads the page";
    EXPECT_TRUE(has("Loyer")) << "the rows";
    EXPECT_TRUE(has("Page 1/1"));
}

TEST_F(CompteAnalyseDisplay, CategoriesOfAnAccountOutsideTheGroupLeaveTheDisplay)
{
    ASSERT_NE(Views(2101), nullptr);
    // The command is accepted and returns true, yet the window stays on the same display. The
    // cross table is checked with its own command, 4612.
    EXPECT_TRUE(window->DoCommand(4110));
    EXPECT_EQ(window->GetDisplayId(), 2101);
    ASSERT_NE(Views(2106), nullptr);
    EXPECT_TRUE(window->DoCommand(4612));
    EXPECT_EQ(window->GetDisplayId(), 2106);
}

} // namespace

} // namespace QLMMainWindowCompteAnalyseDisplayTest
