// The group's table displays: the templates over a small module of two rows
// and three columns (the lower pane following the selection, the layout
// record, the state kept when leaving), the segment bars of the families, and
// the result by month over the group's balance; the allocations family's tables and
// the result by allocation over the group's own modules; the receipts' and
// the expenses' families.
#include "mainwindow/group/QLMMainWindowGroupeTableWithSubViewDisplay.h"

#include "app/QLMMainWindowSegmentTopView.h"
#include "app/QLMSegmentBarsTable.h"
#include "core/CPPeriod.h"
#include "core/CPStringLists.h"
#include "mainwindow/framework/QLMBilanLinesSegmentedControl.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/group/QLMMainWindowGroupeAffectationsParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeResultatParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeEncoursDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecettesParAffectationsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecettesParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "ui/CPButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/tables/CPTableSelection.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace file_qlm_main_window_groupe_table_display_test {

namespace {

// A header whose item count is fixed at construction, so a test table gets its dimensions without
// any data behind it. The same class serves for rows and for columns; the `rows` flag tells the
// base which of the two it is.
class SmallHeader : public CPTableHeader {
public:
    SmallHeader(CPTable* table, bool rows, int16_t count) : CPTableHeader(table, rows), fCount(count) {}
    int16_t CountItems() override { return fCount; }

private:
    int16_t fCount;
};

// Two rows, three columns; no cell has a detail.
class SmallModule : public QLMUserModule {
public:
    // The layout record is stored under this id, not under the display's: the tests read it back
    // as Record(1777) whichever display id was shown.
    static constexpr int16_t kModuleId = 1777;

    // The unnamed bool is accepted for the template's sake and ignored. The period runs from
    // January to December 2026, which agrees with the twelve months GetMonthCount answers. Headers
    // and corner receive the address of fTable, so the table has to be constructed before them.
    SmallModule(QLMUserPreferences& group, bool)
        : QLMUserModule(group, 5, kModuleId), fTopLeft(&fTable), fColumns(&fTable, false, 3), fRows(&fTable, true, 2),
          fPeriod(1, 2026, 12, 2026)
    {
        fTable.SetRowHeader(&fRows);
        fTable.SetColumnHeader(&fColumns);
    }
    // Stops listening while this object is still whole. A view still set at this point must
    // therefore be alive, since RemoveListener is called on it.
    ~SmallModule() override { SetTableView(nullptr); }

    CPTable& GetAnalyseTable() { return fTable; }
    CPTableTopLeft& GetAnalyseTopLeft() { return fTopLeft; }
    CPTableHeader& GetAnalyseColumns() { return fColumns; }
    CPTableHeader& GetAnalyseRows() { return fRows; }
    // Moves the listening from the old view to the new one. Null on either side is accepted, and
    // passing the current view again leaves a single registration because the removal comes first.
    void SetTableView(CPTableView* view)
    {
        if (fView)
            fView->RemoveListener(this);
        fView = view;
        if (fView)
            fView->AddListener(this);
    }
    CPTableView* GetTableView() const { return fView; }
    // Counts the openings so that a test can tell that showing a display opened its module exactly
    // once.
    void OpenView(CPWindow* window)
    {
        Open(window);
        ++opened;
    }
    // A fixed mode, matched by the first test against the selected segment of the lines control:
    // mode 2 must give segment 2.
    int16_t GetLineMode() const { return 2; }
    int32_t GetMonthCount() const { return 12; }
    const CPPeriod& GetPeriod() const { return fPeriod; }
    // Counts instead of acting: the test needs proof that the hook ran, and accepts one call or
    // more.
    virtual void PeriodChanged() { ++periodChanges; }
    // Empty here; the call in ListenToMessage is virtual, so a display built over this module gets
    // its own version run when the selection changes.
    virtual void SelectionChanged() {}
    // Pure, so the module can't be built alone. SmallDisplay and SmallPlainDisplay don't define it
    // either: the display templates they derive from supply it, from the currency control of their
    // strip.
    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
    OSType GetElementCode() const override { return 0; }
    // Turns a message from the module's own table view into SelectionChanged and consumes it. The
    // same code from another broadcaster, or with no view set, goes on to the base module.
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override
    {
        if (code == kCPTableViewMessage && fView && broadcaster == static_cast<CPBroadcaster*>(fView)) {
            SelectionChanged();
            return;
        }
        QLMUserModule::ListenToMessage(broadcaster, code, subCode, data);
    }

    // Public for the tests to read. They belong to one display object, so a display built anew
    // starts again from zero.
    int opened = 0;
    int periodChanges = 0;

private:
    // Must stay the first of these members: members are constructed in declaration order, and the
    // corner and both headers are handed this table's address.
    CPTable fTable;
    CPTableTopLeft fTopLeft;
    SmallHeader fColumns;
    SmallHeader fRows;
    CPMonthPeriod fPeriod;
    // Not owned: the module registers and unregisters itself as listener but doesn't delete the
    // view.
    CPTableView* fView = nullptr;
};

// The template with a lower pane, over the small module. The sub-views are built in this
// constructor's body, once the template and the module exist. LeaveMainWindow is called from this
// destructor, before the base parts go, because leaving still reads the split view and the
// selection to keep them.
class SmallDisplay : public QLMMainWindowGroupeTableWithSubViewDisplay_T<SmallModule> {
public:
    SmallDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                 QLMMainWindowGroup& face, QLMUserPreferences& group)
        : QLMMainWindowGroupeTableWithSubViewDisplay_T<SmallModule>(window, itemId, displayId, container, face,
                                                                    group, true)
    {
        BuildSubViews();
    }
    ~SmallDisplay() override { LeaveMainWindow(); }
};

// The table alone under its strip.
class SmallPlainDisplay : public QLMMainWindowGroupeTableDisplay_T<SmallModule> {
public:
    // Same order as in SmallDisplay: base first, then the views, and leaving from the most derived
    // destructor. BuildPlainViews makes no split view, so GetSplitView answers null here.
    SmallPlainDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                      QLMMainWindowGroup& face, QLMUserPreferences& group)
        : QLMMainWindowGroupeTableDisplay_T<SmallModule>(window, itemId, displayId, container, face, group, true)
    {
        BuildPlainViews();
    }
    ~SmallPlainDisplay() override { LeaveMainWindow(); }
};

using RecordsGroup = QLMRecordsTestGroup;

// The layout record of the id: lower pane shown, divider position; (-2, 0) without one.
std::pair<int, int32_t> LayoutRecord(QLMUserPreferences& group, ResID id)
{
    // The divider position sits in the field named displayID, and TryReadResource answers non-zero
    // when it fails. A missing set and a missing record both give -2, which can't be confused with
    // hidden (0) or shown (1). Example: shown with the divider at 300 reads as (1, 300).
    QLMModuleDisplayPrefs record;
    CPResourceSet* set = group.GetModuleDisplayPrefsSet();
    if (!set || !set->TryReadResource(id, &record, int32_t(sizeof(record))))
        return {-2, 0};
    return {record.Get(QLMModuleDisplayPrefs::visible), record.Get(QLMModuleDisplayPrefs::displayID)};
}

// Shown under the allocations family's bar (3072), and alone as another id of the same module (3000).
class GroupeTableDisplays : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, RecordsGroup> {
protected:
    // Makers are registered under the names of the real displays, so the ids find them through the
    // usual lookup. SmallDisplay stands under two names to let two ids share one module,
    // SmallPlainDisplay is reached by 3062, and the result by month is the real class. This has to
    // be done before the first Show.
    GroupeTableDisplays()
    {
        QLMRegisterGroupeDisplay<SmallDisplay>(application.GetDisplayMakers(),
                                               "QLMMainWindowGroupeAffectationsParMoisDisplay");
        QLMRegisterGroupeDisplay<SmallDisplay>(application.GetDisplayMakers(), "QLMMainWindowGroupeAffairesDisplay");
        QLMRegisterGroupeDisplay<SmallPlainDisplay>(application.GetDisplayMakers(),
                                                    "QLMMainWindowGroupeAffairesParMoisDisplay");
        QLMMainWindowGroupeResultatParMoisDisplay::Register(application.GetDisplayMakers());
    }
    // Null when the id builds some other class, hence the ASSERT_NE after each use that goes on to
    // read the display.
    SmallDisplay* ShowSmall(int16_t id = 3072) { return dynamic_cast<SmallDisplay*>(Show(id)); }
    bool HasMenu(int16_t id) const
    {
        const std::vector<int16_t> ids = MenuIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    std::pair<int, int32_t> Record(ResID id) { return LayoutRecord(group, id); }
    // Plants a record as if a display had left it. It returns void because ASSERT_NE needs a void
    // function; a failed assertion ends this helper, not the calling test. Call it while no
    // display of the module is shown, or that display will write over the record on leaving.
    void WriteRecord(ResID id, bool shown, int32_t divider)
    {
        QLMModuleDisplayPrefs record;
        // Gives every field its initial value before two of them are set, since the whole
        // structure is stored.
        InitQLMModuleDisplayPrefs(record);
        record.Set(QLMModuleDisplayPrefs::visible, uint8_t(shown));
        record.Set(QLMModuleDisplayPrefs::displayID, divider);
        CPResourceSet* set = group.GetModuleDisplayPrefsSet();
        ASSERT_NE(set, nullptr);
        const unsigned char noName[1] = {0};
        set->SetResource(id, noName, &record, int32_t(sizeof(record)));
    }
};

// One display goes through all the selections, so each case also checks that the pane and the menu
// of the case before it have gone.
TEST_F(GroupeTableDisplays, TheLowerPaneShowsTheHintTheChartsOrNothingForTheSelection)
{
    SmallDisplay* display = ShowSmall();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->opened, 1);
    EXPECT_GE(display->periodChanges, 1) << "Refresh runs the period hook";
    // The standard strip: lines (the module's mode selected), period, its text, currency, fitting button.
    const QLMGroupeTableControls& controls = display->GetControls();
    // An assertion that stops the test, because the lines below dereference these controls.
    ASSERT_TRUE(controls.lines && controls.period && controls.periodText && controls.currency);
    EXPECT_EQ(controls.lines->GetSelectedSegment(), 2);
    EXPECT_EQ(display->GetCurrencyPopUpButton(), static_cast<CPMenuButton*>(controls.currency));

    ASSERT_NE(display->GetHintSubDisplay(), nullptr);
    EXPECT_EQ(display->GetHintSubDisplay()->GetText(),
              "Cliquez sur une cellule pour afficher\rle détail et sur un en-tête de ligne ou de colonne\r"
              "pour afficher un graphique.");
    CPTableSelection* selection = display->GetTableViewOfDisplay()->GetSelection();
    ASSERT_NE(selection, nullptr);

    // `menu` is 133 where the chart's menu is expected and 0 where it must be absent: with 0 the
    // comparison `c.menu == 133` is false, and HasMenu(133) has to be false as well.
    struct Case {
        const char* what;
        std::function<void()> select;
        int16_t kind;
        int16_t menu;
    } cases[] = {
        {"a column: its chart", [&] { selection->SelectColumn(2, 0); }, kQLMTableColumnPane, 133},
        {"a row: its chart", [&] { selection->SelectLine(1, 0); }, kQLMTableRowPane, 133},
        // The table makes no detail: the container stays empty and no menu comes.
        {"a cell without detail", [&] { selection->SelectCell(1, 1); }, kQLMTableCellPane, 0},
        {"nothing", [&] { selection->DeselectAll(); }, kQLMTableHintPane, 0},
    };
    // The order counts. The cell comes after a row, so menu 133 must actually be removed, and
    // "nothing" comes last to leave the hint in place for the collapsed check below.
    for (const Case& c : cases) {
        c.select();
        // Called directly, so that the checks don't depend on whether the selection has already
        // sent its message.
        display->SelectionChanged();
        EXPECT_EQ(display->GetSubDisplayKind(), c.kind) << c.what;
        EXPECT_EQ(HasMenu(133), c.menu == 133) << c.what;
        // The hint pane exists just while its kind is shown; the charts and the cell container
        // replace it, and the getter then answers null.
        EXPECT_EQ(display->GetHintSubDisplay() != nullptr, c.kind == kQLMTableHintPane) << c.what;
    }

    // Collapsed, a selection changes nothing below: the hint stays.
    display->GetSplitView()->CollapsePane(2, false);
    // With the pane open a column brings its chart and menu 133, as the first case showed; here
    // the collapsed pane is the one difference.
    selection->SelectColumn(1, 0);
    display->SelectionChanged();
    EXPECT_EQ(display->GetSubDisplayKind(), kQLMTableHintPane);
    EXPECT_FALSE(HasMenu(133));
}

// Leaving is provoked by showing 1004, and coming back builds a display again. The pointer is
// fetched anew after each return, as the one from before no longer stands for what is on screen.
TEST_F(GroupeTableDisplays, LeavingKeepsTheLayoutRecordAndTheSelectionReturnsAsColumns)
{
    SmallDisplay* display = ShowSmall();
    ASSERT_NE(display, nullptr);
    display->GetSplitView()->SetDividerPosition(1, 300);
    // Column 3 is the last of the three: the selection counts from 1.
    display->GetTableViewOfDisplay()->GetSelection()->SelectColumn(3, 0);
    Show(1004);
    // Read after leaving, since that is when the position set above reaches the record.
    EXPECT_EQ(Record(SmallModule::kModuleId), std::make_pair(1, int32_t(300)));

    display = ShowSmall();
    ASSERT_NE(display, nullptr);
    // The divider comes back from the layout record. The selection is kept separately: the record
    // is read here for visibility and position alone.
    EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), 300);
    const CPTableSelection* selection = display->GetTableViewOfDisplay()->GetSelection();
    EXPECT_EQ(selection->GetKind(), kCPTableSelectColumns);
    EXPECT_TRUE(selection->IsColumnSelected(3));
    EXPECT_EQ(display->GetSubDisplayKind(), kQLMTableColumnPane) << "the restored selection's chart";

    // Hidden: 00 00, then the position before collapsing; the other id of the module shares the record.
    display->GetSplitView()->CollapsePane(2, false);
    Show(1004);
    EXPECT_EQ(Record(SmallModule::kModuleId), std::make_pair(0, int32_t(300)));
    // 3000 is a different display id over the same module, so it reads record 1777 and opens
    // hidden although it was itself not shown before.
    ASSERT_NE(ShowSmall(3000), nullptr);
    EXPECT_FALSE(window->GetDisplay()->IsLowerPaneVisible());

    // A stored position below 50, or unset, gives 50.
    for (int32_t stored : {49, -1}) {
        // Leaves first and writes afterwards. In the other order the departing display would store
        // its own state over the planted value: hidden on the first turn, a divider of 50 on the
        // second.
        Show(1004);
        WriteRecord(SmallModule::kModuleId, true, stored);
        display = ShowSmall(3000);
        ASSERT_NE(display, nullptr);
        // Both are raised to the minimum: 49 is one short of it, and -1 stands for a position that
        // was not set.
        EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), 50) << stored;
        EXPECT_TRUE(display->IsLowerPaneVisible());
    }
}

TEST_F(GroupeTableDisplays, ThePlainTableKeepsItsSelectionAndAnswersCommandsTheModuleLeaves)
{
    // 3062 leads to the maker registered with SmallPlainDisplay; the cast gives null if another
    // class was built.
    auto* display = dynamic_cast<SmallPlainDisplay*>(Show(3062));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSplitView(), nullptr);
    EXPECT_TRUE(display->GetControls().lines && display->GetControls().currency);
    // The second of two lines, so a display coming back with a default first line could not pass.
    display->GetTableViewOfDisplay()->GetSelection()->SelectLine(2, 0);
    Show(1004);
    display = dynamic_cast<SmallPlainDisplay*>(Show(3062));
    ASSERT_NE(display, nullptr);
    const CPTableSelection* selection = display->GetTableViewOfDisplay()->GetSelection();
    EXPECT_EQ(selection->GetKind(), kCPTableSelectLines);
    EXPECT_TRUE(selection->IsLineSelected(2));
    // Neither the group display nor the module answers: not handled, the window passes it on.
    bool enabled = true, marked = true;
    // The status call and the command itself must both answer false: a true from either would
    // claim 31999 and stop it from being passed on.
    EXPECT_FALSE(display->GetCommandStatus(31999, enabled, marked));
    EXPECT_FALSE(display->DoCommand(31999));
}

// Follows one window through several families. What matters is when the bar object is kept, when
// it is replaced, and which segment it then selects.
TEST_F(GroupeTableDisplays, TheFamiliesBarsTakeTheirSegmentsAndTheFamilyIdShowsItsDefault)
{
    Show(3100);
    QLMMainWindowSegmentTopView* bar = window->GetSegmentBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSegments().CountSegments(), 5);
    EXPECT_EQ(bar->GetSelectedDisplay(), 3102) << "\"Résultat par mois\", first";
    EXPECT_NE(dynamic_cast<QLMMainWindowGroupeResultatParMoisDisplay*>(window->GetDisplay()), nullptr);

    // 3070 and 3072 alike; 3075 keeps bar and segment; a new bar for 3075 selects none.
    Show(3070);
    // Fetched again: 3070 belongs to another family than 3100, so the former bar has been
    // replaced.
    bar = window->GetSegmentBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSelectedDisplay(), 3072);
    EXPECT_NE(ShowSmall(3070), nullptr) << "the family id builds the default display";
    Show(3073);
    Show(3075);
    // Compares addresses: the same bar object has to survive, not merely an equal one. 3075 has no
    // segment to select, so 3073 remains marked.
    EXPECT_EQ(window->GetSegmentBar(), bar);
    EXPECT_EQ(bar->GetSelectedDisplay(), 3073);
    Show(3070);
    EXPECT_EQ(bar->GetSelectedDisplay(), 3072) << "the family id selects its default on a bar kept";
    Show(3000);
    EXPECT_EQ(window->GetSegmentBar(), nullptr) << "the deals list alone has no bar";
    Show(3075);
    ASSERT_NE(window->GetSegmentBar(), nullptr);
    // The same id as above, but with the bar gone in between there is no earlier segment to keep,
    // and the selection is 0 instead of 3073.
    EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 0);

    // The bars can be looked up by name without a window. An unknown name gives an empty span
    // rather than a failure, as the last line checks.
    const std::span<const QLMSegmentBarRow> employees = QLMSegmentBar("QLMMainWindowEmployesSegmentTopView");
    ASSERT_EQ(employees.size(), 2u);
    // Written as the program's own text for the employees, accent included.
    Str255 employed;
    // The string list delivers a Pascal string in the program's own encoding. Converting it to
    // UTF-8 is what makes it comparable with the title, accent included.
    EXPECT_EQ(employees[0].title, CPPStringToUTF8String(CPGetIndString(600, 33, employed)));
    EXPECT_TRUE(QLMSegmentBar("QLMMainWindowNoSuchSegmentTopView").empty());
}

// Uses the real result display. The steps build on one another: the last one leaves the display,
// so everything asked of it has to come before the idle tick.
TEST_F(GroupeTableDisplays, TheResultByMonthPutsItsMenusFollowsTheLinesModeAndLeadsToTheCategories)
{
    auto* display = dynamic_cast<QLMMainWindowGroupeResultatParMoisDisplay*>(Show(3100));
    ASSERT_NE(display, nullptr);
    // Compares the whole list, so a menu too many or in the wrong place fails as well as a missing
    // one.
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 5100, 3}));
    EXPECT_EQ(factory.titled.TitleOf(5100), "Suivi");
    // "Édition" from 5101: its last items are the balance's edit, rename and regroup.
    const auto editItems = [&] {
        // Finds the menu by its id, 2, and returns a copy of its items, or nothing if the menu is
        // absent. It is called again after the switch, when the menu holds other items.
        for (const auto& menu : factory.titled.menus)
            if (menu.id == 2)
                return menu.items;
        return std::vector<std::string>{};
    };
    std::vector<std::string> items = editItems();
    // Guards the `items.end() - 3` below, which would be out of range with fewer than three items.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(items.end() - 3, items.end()),
              (std::vector<std::string>{"Editer…", "Renommer…", "Regrouper…"}));

    // Cmd-8, "Périodes N, N-1": the selector follows.
    EXPECT_TRUE(display->DoCommand(9103));
    // Command 9103 sets mode 4, and the control must select the segment of the same number: mode
    // and segment share one numbering.
    EXPECT_EQ(display->GetLineMode(), 4);
    EXPECT_EQ(display->GetControls().lines->GetSelectedSegment(), 4);

    // "Catégories" switches at the next idle tick, after the command returned.
    EXPECT_TRUE(display->DoCommand(4110));
    // Still the same display: the switch is put off so that the display isn't removed while its
    // own DoCommand is running.
    EXPECT_EQ(window->GetDisplay(), display);
    // Runs the postponed switch. `display` is not used after this line.
    window->GetRootView().SpendIdleTime();
    EXPECT_EQ(window->GetDisplayId(), 3101);
    EXPECT_FALSE(HasMenu(5100)) << "the result's menus left with it";
    items = editItems();
    EXPECT_EQ(std::find(items.begin(), items.end(), "Regrouper…"), items.end()) << "\"Édition\" is 130 again";
    EXPECT_EQ(Record(1008).first, 1) << "its layout record, under the balance's module id";
}

// A handler that keeps the commands it was sent.
class Recorder : public CPCommandHandler {
public:
    // Reports every command as enabled and unmarked, so nothing sent through this handler is held
    // back by its status.
    bool GetCommandStatus(CPCommandID, bool& enabled, bool& marked) override
    {
        enabled = true;
        marked = false;
        return true;
    }
    bool DoCommand(CPCommandID command) override
    {
        sent.push_back(command);
        return true;
    }
    std::vector<CPCommandID> sent;
};

// Builds one toolbar row by hand and checks the button made from it, without going through a whole
// account toolbar. 1004 is shown just to have a window and a root view to build in.
TEST_F(GroupeTableDisplays, APushRowMakesATitledButtonAtItsFrameThatSendsItsCommand)
{
    Show(1004);
    CPWindow* cpWindow = window->GetWindow();
    auto strip = std::make_unique<CPViewToolbarView>(cpWindow, &window->GetRootView(), 77, 0, 0, 600,
                                                     CPViewToolbarView::kHeight, 0, false);
    Recorder model;
    QLMCompteToolbarPeers peers;
    // The single peer set, as it is the target the row names; the others keep their initial
    // values.
    peers.module = &model;
    const QLMCompteToolbarMaker maker(peers, cpWindow, *strip);
    // What is checked of this row: the title "Justification", command 3953, the module as target,
    // and the width of 140.
    const QLMCompteToolbarItem row{"t", 1, QLMCompteToolbarKind::push, nullptr, nullptr, nullptr, "Justification", 0,
                                   3953, 0, QLMCompteToolbarTarget::module, false, kCPToolbarItemLeft, 0, 3, 140,
                                   26, 12};
    // The reference is good until the strip is deleted at the end of the test; the maker adds the
    // button to that strip.
    CPButton& button = maker.AddPush(row);
    Str255 title;
    button.GetTitle(title);
    EXPECT_EQ(CPPStringToUTF8String(title), "Justification");
    EXPECT_EQ(button.GetWidth(), 140);
    // Acts as a click would. The list compared below must hold 3953 once, so a command sent twice
    // would fail too.
    button.HandleAction();
    EXPECT_EQ(model.sent, (std::vector<CPCommandID>{3953}));
    // Deleted here, while `model` still exists. Locals are destroyed in reverse order, so at the
    // end of the scope the handler would go before the strip whose button sends to it.
    QLMDeletePane(strip);
}

// The texts the displays give their menu items.
using CommandTexts = QLMCommandTextsRecorder;

using LayoutsGroup = QLMLayoutsTestGroup;

// The allocations family's tables and the result by allocation over the group's real modules.
class GroupeAffectationsDisplays : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, LayoutsGroup> {
protected:
    // Real makers over the group's real modules, unlike the fixture above: the record ids in these
    // tests are those of the modules themselves.
    GroupeAffectationsDisplays()
    {
        QLMRegisterGroupeAffectationsDisplays(application.GetDisplayMakers());
        QLMMainWindowGroupeResultatParMoisDisplay::Register(application.GetDisplayMakers());
    }
    std::vector<std::string> EditItems() const
    {
        for (const auto& menu : factory.titled.menus)
            if (menu.id == 2)
                return menu.items;
        return {};
    }
    // The name a resource set gives its items, which the cross tables put in their commands. A
    // null set gives an empty text, which the test's first assertion then catches.
    std::string Label(CPResourceSet* set) const
    {
        Str255 label;
        return set ? std::string(CPPStringView(set->GetItemsLabel(label))) : std::string();
    }
    // A set that doesn't exist counts as "not stored", so the check answers false instead of
    // dereferencing null.
    bool Stored(ResType type, ResID id) const
    {
        CPResourceSet* set = group.FindGroupSet(type);
        return set && set->HasResource(id);
    }
    std::pair<int, int32_t> Record(ResID id) { return LayoutRecord(group, id); }
};

// The two tables are each other's transpose, rows of one being columns of the other, so one loop
// serves both with the names exchanged.
TEST_F(GroupeAffectationsDisplays, TheCrossTablesNameTheirRecordsItemsAndLeadToTheirListsAtTheNextTick)
{
    const std::string affectations = Label(group.GetAffectationsSet());
    const std::string categories = Label(group.GetCategoriesSet());
    ASSERT_FALSE(affectations.empty() || categories.empty());
    // With equal names, rows and columns exchanged by mistake would go unnoticed.
    ASSERT_NE(affectations, categories);
    // `record` and `tableKey` are ids in different resource sets: 1034 is the layout record of the
    // first table and the CALC key of the second, without any clash.
    struct Case {
        int16_t id;
        std::string rows, columns;
        int16_t rowsLead, columnsLead;
        bool rowsLeadHasBar;
        ResID record;
        ResID tableKey;
    } cases[] = {
        {3073, affectations, categories, 3071, 1903, true, 1034, 1008},
        {3103, categories, affectations, 3101, 1904, true, 1051, 1034},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QLMMainWindowDisplay* display = Show(c.id);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 6600, 3}));
        std::vector<std::string> items = EditItems();
        ASSERT_GE(items.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(items.end() - 3, items.end()),
                  (std::vector<std::string>{"Editer…", "Renommer…", "Regrouper…"}));

        // Has to exist before the status calls, during which the displays hand over their texts.
        // Made anew for each case, it can't carry the first table's names into the second.
        CommandTexts texts;
        for (CPCommandID command : {4610, 4611, 4612, 4613}) {
            // Starts at false so that the expected true has to come from the display.
            bool enabled = false, marked = true;
            EXPECT_TRUE(display->GetCommandStatus(command, enabled, marked)) << command;
            EXPECT_TRUE(enabled) << command;
        }
        EXPECT_EQ(texts.texts[4610], c.rows);
        EXPECT_EQ(texts.texts[4611], "Trier les " + c.rows);
        EXPECT_EQ(texts.texts[4612], c.columns);
        EXPECT_EQ(texts.texts[4613], "Trier les " + c.columns);

        // The records' lists come at the next idle tick, after the command returned.
        EXPECT_TRUE(display->ExecuteCommand(4610));
        EXPECT_EQ(window->GetDisplay(), display);
        window->GetRootView().SpendIdleTime();
        // The rows' command, 4610: from 3073 it leads to 3071 under a bar, from 3103 to 3101.
        EXPECT_EQ(window->GetDisplayId(), c.rowsLead);
        EXPECT_EQ(window->GetSegmentBar() != nullptr, c.rowsLeadHasBar);
        const std::vector<int16_t> menus = MenuIds();
        EXPECT_EQ(std::find(menus.begin(), menus.end(), 6600), menus.end()) << "the cross table's menus left";
        // Leaving stores two things, the table's own layout as a CALC resource and the pane's
        // layout record, each under its own id.
        EXPECT_TRUE(Stored(CPFourCC("CALC"), c.tableKey)) << "the table's layout under its key";
        EXPECT_NE(Record(c.record).first, -2) << "the layout record under the module's id";

        // Shown again because the first command led away; the columns' command is tested on a
        // display built anew.
        display = Show(c.id);
        ASSERT_NE(display, nullptr);
        EXPECT_TRUE(display->ExecuteCommand(4612));
        window->GetRootView().SpendIdleTime();
        EXPECT_EQ(window->GetDisplayId(), c.columnsLead);
        EXPECT_EQ(window->GetSegmentBar(), nullptr) << "the list alone";
        items = EditItems();
        EXPECT_EQ(std::find(items.begin(), items.end(), "Regrouper…"), items.end()) << "\"Édition\" is 130 again";
    }
    // Checked after both tables have been left, so neither may have stored its layout under 1023.
    EXPECT_FALSE(Stored(CPFourCC("CALC"), 1023));
}

// Sharing follows the module id: the table by month and the cross table both use record 1034,
// while the result by allocation uses 1051.
TEST_F(GroupeAffectationsDisplays, TheAllocationsShareTheirLowerPaneAndTheResultByAllocationKeepsItsOwn)
{
    auto* byMonth = dynamic_cast<QLMMainWindowGroupeAffectationsParMoisDisplay*>(Show(3070));
    ASSERT_NE(byMonth, nullptr);
    ASSERT_NE(window->GetSegmentBar(), nullptr);
    EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3072);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 6500, 3}));
    ASSERT_NE(byMonth->GetHintSubDisplay(), nullptr);
    EXPECT_EQ(byMonth->GetHintSubDisplay()->GetText(), QLMTableHintText());

    // Hidden in the table by month: hidden in the cross table of the family, not in the result's.
    byMonth->GetSplitView()->SetDividerPosition(1, 200);
    // Collapsed after the position was set, because the record keeps the position from before the
    // collapse: (0, 200) is expected below.
    byMonth->GetSplitView()->CollapsePane(2, false);
    // Showing 3073 makes the table by month leave and write 1034, which the new display then opens
    // on.
    auto* byCategories = dynamic_cast<QLMMainWindowGroupeAffectationsParCategoriesDisplay*>(Show(3073));
    ASSERT_NE(byCategories, nullptr);
    EXPECT_EQ(Record(1034), std::make_pair(0, int32_t(200)));
    EXPECT_FALSE(byCategories->IsLowerPaneVisible());
    EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3073);
    auto* result = dynamic_cast<QLMMainWindowGroupeResultatParAffectationsDisplay*>(Show(3103));
    ASSERT_NE(result, nullptr);
    // Still visible, although the display just left was hidden: its state comes from 1051.
    EXPECT_TRUE(result->IsLowerPaneVisible());
    EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3103);

    // Cmd-8 ("Périodes N, N-1"): the result's selector follows.
    EXPECT_TRUE(result->ExecuteCommand(9103));
    EXPECT_EQ(result->GetLineMode(), 4);
    EXPECT_EQ(result->GetControls().lines->GetSelectedSegment(), 4);

    // "Affectations" of the table by month: the list alone, at the next tick.
    byMonth = dynamic_cast<QLMMainWindowGroupeAffectationsParMoisDisplay*>(Show(3072));
    ASSERT_NE(byMonth, nullptr);
    // Hidden again on return, since the result display in between wrote to its own record and left
    // 1034 alone.
    EXPECT_FALSE(byMonth->IsLowerPaneVisible());
    EXPECT_TRUE(byMonth->ExecuteCommand(4110));
    EXPECT_EQ(window->GetDisplay(), byMonth);
    window->GetRootView().SpendIdleTime();
    EXPECT_EQ(window->GetDisplayId(), 1904);
    EXPECT_EQ(window->GetSegmentBar(), nullptr);
    // Written when the result display was left for 3072, with its lower pane shown.
    EXPECT_EQ(Record(1051).first, 1) << "the result's own record";
}

// A function template, so that its address fits the plain function pointer of the case table
// below. A null display gives false.
template <class D>
bool Is(QLMMainWindowDisplay* display)
{
    return dynamic_cast<D*>(display) != nullptr;
}

// The receipts' and the expenses' families over the group's real modules.
class GroupeRecettesDepensesDisplays : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, LayoutsGroup> {
protected:
    // The outstanding lists and the record lists have their own registrations; with the first call
    // they cover the ids used in this fixture.
    GroupeRecettesDepensesDisplays()
    {
        QLMRegisterGroupeRecettesDepensesDisplays(application.GetDisplayMakers());
        QLMRegisterGroupeEncoursDisplays(application.GetDisplayMakers());
        QLMRegisterGroupeRecordsDisplays(application.GetDisplayMakers());
    }
    std::pair<int, int32_t> Record(ResID id) { return LayoutRecord(group, id); }
    // Null when the id built another class, so the ASSERT_NE after it checks the type as well.
    template <class D>
    D* ShowAs(int16_t id)
    {
        return dynamic_cast<D*>(Show(id));
    }
};

// Walks through all segments of both families in one window, which also tests the passage from one
// bar to the next.
TEST_F(GroupeRecettesDepensesDisplays, EachIdBuildsItsDisplayWithItsMenusUnderTheFamilysBar)
{
    using Menus = std::vector<int16_t>;
    // The four kinds of display differ in the fourth menu alone: 5100, 6600, 9000 or 9200.
    const Menus byMonth{1, 2, 1000, 5100, 3}, cross{1, 2, 1000, 6600, 3}, detail{1, 2, 1000, 9000, 3},
        list{1, 2, 1000, 9200, 3};
    // `selected` differs from `id` for the two family ids only: 3080 selects 3082 and 3090 selects
    // 3092.
    struct Case {
        int16_t id, family, selected;
        Menus menus;
        bool (*kind)(QLMMainWindowDisplay*);
    } cases[] = {
        {3080, 3080, 3082, byMonth, &Is<QLMMainWindowGroupeRecettesParMoisDisplay>},
        {3083, 3080, 3083, cross, &Is<QLMMainWindowGroupeRecettesParAffectationsDisplay>},
        {3084, 3080, 3084, cross, &Is<QLMMainWindowGroupeRecettesParAffairesDisplay>},
        {3085, 3080, 3085, cross, &Is<QLMMainWindowGroupeRecettesParClientsDisplay>},
        {3086, 3080, 3086, detail, &Is<QLMMainWindowGroupeEncoursRecettesDisplay>},
        {3081, 3080, 3081, list, &Is<QLMMainWindowGroupeRecettesDisplay>},
        {3082, 3080, 3082, byMonth, &Is<QLMMainWindowGroupeRecettesParMoisDisplay>},
        {3092, 3090, 3092, byMonth, &Is<QLMMainWindowGroupeDepensesParMoisDisplay>},
        {3093, 3090, 3093, cross, &Is<QLMMainWindowGroupeDepensesParAffectationsDisplay>},
        {3094, 3090, 3094, cross, &Is<QLMMainWindowGroupeDepensesParAffairesDisplay>},
        {3095, 3090, 3095, cross, &Is<QLMMainWindowGroupeDepensesParFournisseursDisplay>},
        {3096, 3090, 3096, detail, &Is<QLMMainWindowGroupeEncoursDepensesDisplay>},
        {3091, 3090, 3091, list, &Is<QLMMainWindowGroupeDepensesDisplay>},
        {3090, 3090, 3092, byMonth, &Is<QLMMainWindowGroupeDepensesParMoisDisplay>},
    };
    // Kept for comparing addresses and not dereferenced, as the bar it points to may have been
    // replaced.
    QLMMainWindowSegmentTopView* previousBar = nullptr;
    int16_t previousFamily = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QLMMainWindowDisplay* display = Show(c.id);
        // Also fails on a null display, so no separate check is needed before it.
        EXPECT_TRUE(c.kind(display));
        EXPECT_EQ(MenuIds(), c.menus);
        QLMMainWindowSegmentTopView* bar = window->GetSegmentBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetFamilyId(), c.family);
        // One for each display of the family, such as 3081 to 3086; the family id has no segment
        // of its own.
        EXPECT_EQ(bar->GetSegments().CountSegments(), 6);
        EXPECT_EQ(bar->GetSelectedDisplay(), c.selected);
        // Skips the first case, which has no earlier bar to compare with. After that, "same
        // object" must be true exactly when the family is unchanged.
        if (previousFamily) {
            EXPECT_EQ(bar == previousBar, c.family == previousFamily) << "a family keeps its bar, another builds one";
        }
        previousBar = bar;
        previousFamily = c.family;
    }
}

// Receipts and expenses by month are separate displays over one layout record, 1008, so what one
// leaves the other opens on. Each step relies on the state left by the one before.
TEST_F(GroupeRecettesDepensesDisplays, TheMonthlyTwinsShareTheBalancesRecordAndLeadToTheirCategories)
{
    auto* receipts = ShowAs<QLMMainWindowGroupeRecettesParMoisDisplay>(3082);
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(receipts->GetKindIndex(), QLMUserBilan::kReceipts);
    ASSERT_NE(receipts->GetHintSubDisplay(), nullptr);
    receipts->GetSplitView()->SetDividerPosition(1, 300);

    auto* expenses = ShowAs<QLMMainWindowGroupeDepensesParMoisDisplay>(3092);
    ASSERT_NE(expenses, nullptr);
    // Showing the expenses is what made the receipts leave, so the record is read after that and
    // not straight after the divider was moved.
    EXPECT_EQ(Record(1008), std::make_pair(1, int32_t(300))) << "left, the receipts wrote the balance's record";
    EXPECT_EQ(expenses->GetKindIndex(), QLMUserBilan::kExpenses);
    EXPECT_EQ(expenses->GetSplitView()->GetSplitPosition(), 300) << "the expenses open on it";
    // A divider of 20, hidden: the receipts come back collapsed, the divider raised to 50.
    expenses->GetSplitView()->SetDividerPosition(1, 20);
    expenses->GetSplitView()->CollapsePane(2, false);
    // Reached through the family id, which builds the same class as 3082.
    receipts = ShowAs<QLMMainWindowGroupeRecettesParMoisDisplay>(3080);
    ASSERT_NE(receipts, nullptr);
    EXPECT_FALSE(receipts->IsLowerPaneVisible());
    EXPECT_EQ(receipts->GetSplitView()->GetSplitPosition(), 50);
    // A column selected while hidden builds no chart; opened, its chart comes.
    CPTableSelection* selection = receipts->GetTableViewOfDisplay()->GetSelection();
    ASSERT_NE(selection, nullptr);
    selection->SelectColumn(1, 0);
    // The pane is collapsed, so the column is noted in the selection but the hint remains.
    receipts->SelectionChanged();
    EXPECT_EQ(receipts->GetSubDisplayKind(), kQLMTableHintPane);
    // No SelectionChanged call follows: opening the pane must itself build the chart for the
    // current selection.
    receipts->GetSplitView()->UncollapsePane(2, false);
    EXPECT_EQ(receipts->GetSubDisplayKind(), kQLMTableColumnPane);

    // "Catégories" (4110): each twin's own list, at the next tick, under the bar; each list its own record.
    const struct {
        // Leads from each monthly table to its list; `record` is the id under which that list
        // keeps its layout, no longer the shared 1008.
        int16_t from, to;
        ResID record;
    } leads[] = {{3082, 3081, 1046}, {3092, 3091, 1047}};
    for (const auto& lead : leads) {
        SCOPED_TRACE(lead.from);
        QLMMainWindowDisplay* display = Show(lead.from);
        ASSERT_NE(display, nullptr);
        EXPECT_TRUE(display->ExecuteCommand(4110));
        EXPECT_EQ(window->GetDisplay(), display);
        window->GetRootView().SpendIdleTime();
        EXPECT_EQ(window->GetDisplayId(), lead.to);
        ASSERT_NE(window->GetSegmentBar(), nullptr);
        EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), lead.to);
        auto* records = dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(window->GetDisplay());
        ASSERT_NE(records, nullptr);
        // Checks the id the list works with, not a stored record. None has been written yet, so
        // the divider stands at a third of the height: of 600, 200 would lie above it and 400
        // below.
        EXPECT_EQ(records->GetKind().prefsId, lead.record);
        // Without a record: the lower pane two thirds of the height.
        EXPECT_EQ(records->GetSplitView()->GetDividerPosition(1), records->GetSplitView()->GetHeight() / 3);
    }
}

// The receipts' cross tables share record 1049 and the expenses' share 1050. Hiding the pane in
// one table must reach its siblings and stop there.
TEST_F(GroupeRecettesDepensesDisplays, TheCrossTablesShareTheirFamilysRecordAndFollowTheLinesMode)
{
    auto* clients = ShowAs<QLMMainWindowGroupeRecettesParClientsDisplay>(3085);
    ASSERT_NE(clients, nullptr);
    // "Périodes N, N-1, N-2" (9104): the fifth segment.
    EXPECT_TRUE(clients->ExecuteCommand(9104));
    EXPECT_EQ(clients->GetControls().lines->GetSelectedSegment(), 5);
    // Changed before the collapse, and stored when the loop below shows the next display.
    clients->GetSplitView()->SetDividerPosition(1, 180);
    clients->GetSplitView()->CollapsePane(2, false);

    const struct {
        // In order: two receipts' cross tables hidden through 1049, then an expenses' one and the
        // monthly table still shown, as each of these reads another record.
        int16_t id;
        bool shown;
    } cases[] = {{3083, false}, {3084, false}, {3093, true}, {3082, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* display = dynamic_cast<QLMMainWindowDisplay*>(Show(c.id));
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->IsLowerPaneVisible(), c.shown);
    }
    EXPECT_EQ(Record(1049).first, 0) << "the receipts' cross tables' record";
    // Accepts 1 as well as -2, no record at all; the one thing excluded is that the expenses were
    // stored as hidden.
    EXPECT_NE(Record(1050).first, 0) << "the expenses' their own";

    // The rows' command: the family's categories; the allocations' columns: the allocations list.
    const struct {
        // 4610 depends on the family alone, 3081 or 3091, whereas 4612 depends on what the columns
        // hold: 1904, 3041 and 3000 for three different tables.
        int16_t id;
        CPCommandID command;
        int16_t lead;
    } leads[] = {{3083, 4610, 3081}, {3095, 4610, 3091}, {3093, 4612, 1904}, {3095, 4612, 3041}, {3084, 4612, 3000}};
    for (const auto& lead : leads) {
        SCOPED_TRACE(lead.id);
        QLMMainWindowDisplay* display = Show(lead.id);
        ASSERT_NE(display, nullptr);
        EXPECT_TRUE(display->ExecuteCommand(lead.command));
        // The lists open on the idle tick, so the id is read after it.
        window->GetRootView().SpendIdleTime();
        EXPECT_EQ(window->GetDisplayId(), lead.lead);
    }
}

// Two lists of the same kind: one is sorted by hand and revisited, the other is opened for the
// first time, which shows that the kept sort belongs to one list.
TEST_F(GroupeRecettesDepensesDisplays, TheOutstandingListComesBackWithItsSortAndAfreshAsTheDetailBuiltIt)
{
    auto* outstanding = ShowAs<QLMMainWindowGroupeEncoursRecettesDisplay>(3086);
    ASSERT_NE(outstanding, nullptr);
    uint8_t key = 0;
    bool ascending = true;
    outstanding->GetSort(key, ascending);
    // The key the list was built with serves twice: to choose a different one below, and as the
    // expected sort of the expenses' list at the end.
    const uint8_t built = key;
    // Takes a key that surely differs from the built one: 2 becomes 3, anything else becomes 2. A
    // list coming back with its initial sort would therefore fail.
    outstanding->SetSort(uint8_t(built == 2 ? 3 : 2), false);
    const uint8_t chosen = built == 2 ? 3 : 2;
    Show(3082);
    outstanding = ShowAs<QLMMainWindowGroupeEncoursRecettesDisplay>(3086);
    ASSERT_NE(outstanding, nullptr);
    outstanding->GetSort(key, ascending);
    EXPECT_EQ(key, chosen) << "the history gives the sort back";
    EXPECT_FALSE(ascending);
    // The expenses' list, never shown: the detail's own sort.
    auto* expenses = ShowAs<QLMMainWindowGroupeEncoursDepensesDisplay>(3096);
    ASSERT_NE(expenses, nullptr);
    expenses->GetSort(key, ascending);
    // Were the sort shared between the two lists, this would be `chosen` rather than `built`.
    EXPECT_EQ(key, built);
}

} // namespace

} // namespace file_qlm_main_window_groupe_table_display_test
