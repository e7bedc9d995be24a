// The group's table displays: the templates over a small module of two rows
// and three columns (the lower pane following the selection, the layout
// record, the state kept when leaving), the segment bars of the families, and
// the result by month over the group's balance; the allocations family's tables and
// the result by allocation over the group's own modules.
#include "mainwindow/group/QLMMainWindowGroupeTableWithSubViewDisplay.h"

#include "app/QLMMainWindowSegmentTopView.h"
#include "app/QLMSegmentBarsTable.h"
#include "core/CPPeriod.h"
#include "mainwindow/framework/QLMBilanLinesSegmentedControl.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/group/QLMMainWindowGroupeAffectationsParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeResultatParMoisDisplay.h"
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
    static constexpr int16_t kModuleId = 1777;

    SmallModule(QLMUserPreferences& group, bool)
        : QLMUserModule(group, 5, kModuleId), fTopLeft(&fTable), fColumns(&fTable, false, 3), fRows(&fTable, true, 2),
          fPeriod(1, 2026, 12, 2026)
    {
        fTable.SetRowHeader(&fRows);
        fTable.SetColumnHeader(&fColumns);
    }
    ~SmallModule() override { SetTableView(nullptr); }

    CPTable& GetAnalyseTable() { return fTable; }
    CPTableTopLeft& GetAnalyseTopLeft() { return fTopLeft; }
    CPTableHeader& GetAnalyseColumns() { return fColumns; }
    CPTableHeader& GetAnalyseRows() { return fRows; }
    void SetTableView(CPTableView* view)
    {
        if (fView)
            fView->RemoveListener(this);
        fView = view;
        if (fView)
            fView->AddListener(this);
    }
    CPTableView* GetTableView() const { return fView; }
    void OpenView(CPWindow* window)
    {
        Open(window);
        ++opened;
    }
    int16_t GetLineMode() const { return 2; }
    int32_t GetMonthCount() const { return 12; }
    const CPPeriod& GetPeriod() const { return fPeriod; }
    virtual void PeriodChanged() { ++periodChanges; }
    virtual void SelectionChanged() {}
    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
    OSType GetElementCode() const override { return 0; }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override
    {
        if (code == kCPTableViewMessage && fView && broadcaster == static_cast<CPBroadcaster*>(fView)) {
            SelectionChanged();
            return;
        }
        QLMUserModule::ListenToMessage(broadcaster, code, subCode, data);
    }

    int opened = 0;
    int periodChanges = 0;

private:
    CPTable fTable;
    CPTableTopLeft fTopLeft;
    SmallHeader fColumns;
    SmallHeader fRows;
    CPMonthPeriod fPeriod;
    CPTableView* fView = nullptr;
};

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
    QLMModuleDisplayPrefs record;
    CPResourceSet* set = group.GetModuleDisplayPrefsSet();
    if (!set || !set->TryReadResource(id, &record, int32_t(sizeof(record))))
        return {-2, 0};
    return {record.Get(QLMModuleDisplayPrefs::visible), record.Get(QLMModuleDisplayPrefs::displayID)};
}

// Shown under the allocations family's bar (3072), and alone as another id of the same module (3000).
class GroupeTableDisplays : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, RecordsGroup> {
protected:
    GroupeTableDisplays()
    {
        QLMRegisterGroupeDisplay<SmallDisplay>(application.GetDisplayMakers(),
                                               "QLMMainWindowGroupeAffectationsParMoisDisplay");
        QLMRegisterGroupeDisplay<SmallDisplay>(application.GetDisplayMakers(), "QLMMainWindowGroupeAffairesDisplay");
        QLMRegisterGroupeDisplay<SmallPlainDisplay>(application.GetDisplayMakers(),
                                                    "QLMMainWindowGroupeAffairesParMoisDisplay");
        QLMMainWindowGroupeResultatParMoisDisplay::Register(application.GetDisplayMakers());
    }
    SmallDisplay* ShowSmall(int16_t id = 3072) { return dynamic_cast<SmallDisplay*>(Show(id)); }
    bool HasMenu(int16_t id) const
    {
        const std::vector<int16_t> ids = MenuIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    std::pair<int, int32_t> Record(ResID id) { return LayoutRecord(group, id); }
    void WriteRecord(ResID id, bool shown, int32_t divider)
    {
        QLMModuleDisplayPrefs record;
        InitQLMModuleDisplayPrefs(record);
        record.Set(QLMModuleDisplayPrefs::visible, uint8_t(shown));
        record.Set(QLMModuleDisplayPrefs::displayID, divider);
        CPResourceSet* set = group.GetModuleDisplayPrefsSet();
        ASSERT_NE(set, nullptr);
        const unsigned char noName[1] = {0};
        set->SetResource(id, noName, &record, int32_t(sizeof(record)));
    }
};

TEST_F(GroupeTableDisplays, TheLowerPaneShowsTheHintTheChartsOrNothingForTheSelection)
{
    SmallDisplay* display = ShowSmall();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->opened, 1);
    EXPECT_GE(display->periodChanges, 1) << "Refresh runs the period hook";
    // The standard strip: lines (the module's mode selected), period, its text, currency, fitting button.
    const QLMGroupeTableControls& controls = display->GetControls();
    ASSERT_TRUE(controls.lines && controls.period && controls.periodText && controls.currency);
    EXPECT_EQ(controls.lines->GetSelectedSegment(), 2);
    EXPECT_EQ(display->GetCurrencyPopUpButton(), static_cast<CPMenuButton*>(controls.currency));

    ASSERT_NE(display->GetHintSubDisplay(), nullptr);
    EXPECT_EQ(display->GetHintSubDisplay()->GetText(),
              "Cliquez sur une cellule pour afficher\rle détail et sur un en-tête de ligne ou de colonne\r"
              "pour afficher un graphique.");
    CPTableSelection* selection = display->GetTableViewOfDisplay()->GetSelection();
    ASSERT_NE(selection, nullptr);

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
    for (const Case& c : cases) {
        c.select();
        display->SelectionChanged();
        EXPECT_EQ(display->GetSubDisplayKind(), c.kind) << c.what;
        EXPECT_EQ(HasMenu(133), c.menu == 133) << c.what;
        EXPECT_EQ(display->GetHintSubDisplay() != nullptr, c.kind == kQLMTableHintPane) << c.what;
    }

    // Collapsed, a selection changes nothing below: the hint stays.
    display->GetSplitView()->CollapsePane(2, false);
    selection->SelectColumn(1, 0);
    display->SelectionChanged();
    EXPECT_EQ(display->GetSubDisplayKind(), kQLMTableHintPane);
    EXPECT_FALSE(HasMenu(133));
}

TEST_F(GroupeTableDisplays, LeavingKeepsTheLayoutRecordAndTheSelectionReturnsAsColumns)
{
    SmallDisplay* display = ShowSmall();
    ASSERT_NE(display, nullptr);
    display->GetSplitView()->SetDividerPosition(1, 300);
    display->GetTableViewOfDisplay()->GetSelection()->SelectColumn(3, 0);
    Show(1004);
    EXPECT_EQ(Record(SmallModule::kModuleId), std::make_pair(1, int32_t(300)));

    display = ShowSmall();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), 300);
    const CPTableSelection* selection = display->GetTableViewOfDisplay()->GetSelection();
    EXPECT_EQ(selection->GetKind(), kCPTableSelectColumns);
    EXPECT_TRUE(selection->IsColumnSelected(3));
    EXPECT_EQ(display->GetSubDisplayKind(), kQLMTableColumnPane) << "the restored selection's chart";

    // Hidden: 00 00, then the position before collapsing; the other id of the module shares the record.
    display->GetSplitView()->CollapsePane(2, false);
    Show(1004);
    EXPECT_EQ(Record(SmallModule::kModuleId), std::make_pair(0, int32_t(300)));
    ASSERT_NE(ShowSmall(3000), nullptr);
    EXPECT_FALSE(window->GetDisplay()->IsLowerPaneVisible());

    // A stored position below 50, or unset, gives 50.
    for (int32_t stored : {49, -1}) {
        Show(1004);
        WriteRecord(SmallModule::kModuleId, true, stored);
        display = ShowSmall(3000);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), 50) << stored;
        EXPECT_TRUE(display->IsLowerPaneVisible());
    }
}

TEST_F(GroupeTableDisplays, ThePlainTableKeepsItsSelectionAndAnswersCommandsTheModuleLeaves)
{
    auto* display = dynamic_cast<SmallPlainDisplay*>(Show(3062));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSplitView(), nullptr);
    EXPECT_TRUE(display->GetControls().lines && display->GetControls().currency);
    display->GetTableViewOfDisplay()->GetSelection()->SelectLine(2, 0);
    Show(1004);
    display = dynamic_cast<SmallPlainDisplay*>(Show(3062));
    ASSERT_NE(display, nullptr);
    const CPTableSelection* selection = display->GetTableViewOfDisplay()->GetSelection();
    EXPECT_EQ(selection->GetKind(), kCPTableSelectLines);
    EXPECT_TRUE(selection->IsLineSelected(2));
    // Neither the group display nor the module answers: not handled, the window passes it on.
    bool enabled = true, marked = true;
    EXPECT_FALSE(display->GetCommandStatus(31999, enabled, marked));
    EXPECT_FALSE(display->DoCommand(31999));
}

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
    bar = window->GetSegmentBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSelectedDisplay(), 3072);
    EXPECT_NE(ShowSmall(3070), nullptr) << "the family id builds the default display";
    Show(3073);
    Show(3075);
    EXPECT_EQ(window->GetSegmentBar(), bar);
    EXPECT_EQ(bar->GetSelectedDisplay(), 3073);
    Show(3070);
    EXPECT_EQ(bar->GetSelectedDisplay(), 3072) << "the family id selects its default on a bar kept";
    Show(3000);
    EXPECT_EQ(window->GetSegmentBar(), nullptr) << "the deals list alone has no bar";
    Show(3075);
    ASSERT_NE(window->GetSegmentBar(), nullptr);
    EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 0);

    const std::span<const QLMSegmentBarRow> employees = QLMSegmentBar("QLMMainWindowEmployesSegmentTopView");
    ASSERT_EQ(employees.size(), 2u);
    EXPECT_STREQ(employees[0].title, "Employes");
    EXPECT_TRUE(QLMSegmentBar("QLMMainWindowNoSuchSegmentTopView").empty());
}

TEST_F(GroupeTableDisplays, TheResultByMonthPutsItsMenusFollowsTheLinesModeAndLeadsToTheCategories)
{
    auto* display = dynamic_cast<QLMMainWindowGroupeResultatParMoisDisplay*>(Show(3100));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 5100, 3}));
    EXPECT_EQ(factory.titled.TitleOf(5100), "Suivi");
    // "Édition" from 5101: its last items are the balance's edit, rename and regroup.
    const auto editItems = [&] {
        for (const auto& menu : factory.titled.menus)
            if (menu.id == 2)
                return menu.items;
        return std::vector<std::string>{};
    };
    std::vector<std::string> items = editItems();
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(items.end() - 3, items.end()),
              (std::vector<std::string>{"Editer…", "Renommer…", "Regrouper…"}));

    // Cmd-8, "Périodes N, N-1": the selector follows.
    EXPECT_TRUE(display->DoCommand(9103));
    EXPECT_EQ(display->GetLineMode(), 4);
    EXPECT_EQ(display->GetControls().lines->GetSelectedSegment(), 4);

    // "Catégories" switches at the next idle tick, after the command returned.
    EXPECT_TRUE(display->DoCommand(4110));
    EXPECT_EQ(window->GetDisplay(), display);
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

TEST_F(GroupeTableDisplays, APushRowMakesATitledButtonAtItsFrameThatSendsItsCommand)
{
    Show(1004);
    CPWindow* cpWindow = window->GetWindow();
    auto strip = std::make_unique<CPViewToolbarView>(cpWindow, &window->GetRootView(), 77, 0, 0, 600,
                                                     CPViewToolbarView::kHeight, 0, false);
    Recorder model;
    QLMCompteToolbarPeers peers;
    peers.module = &model;
    const QLMCompteToolbarMaker maker(peers, cpWindow, *strip);
    const QLMCompteToolbarItem row{"t", 1, QLMCompteToolbarKind::push, nullptr, nullptr, nullptr, "Justification", 0,
                                   3953, 0, QLMCompteToolbarTarget::module, false, kCPToolbarItemLeft, 0, 3, 140,
                                   26, 12};
    CPButton& button = maker.AddPush(row);
    Str255 title;
    button.GetTitle(title);
    EXPECT_EQ(CPPStringToUTF8String(title), "Justification");
    EXPECT_EQ(button.GetWidth(), 140);
    button.HandleAction();
    EXPECT_EQ(model.sent, (std::vector<CPCommandID>{3953}));
    QLMDeletePane(strip);
}

// The texts the displays give their menu items.
class CommandTexts : public CPMenuCommandTexts {
public:
    CommandTexts() : fPrevious(CPSetMenuCommandTexts(this)) {}
    ~CommandTexts() override { CPSetMenuCommandTexts(fPrevious); }
    bool SetCommandText(CPCommandID command, ConstStringPtr text) override
    {
        texts[command] = std::string(CPPStringView(text));
        return true;
    }
    bool GetCommandText(CPCommandID, StringPtr out) override
    {
        out[0] = 0;
        return false;
    }
    std::map<CPCommandID, std::string> texts;

private:
    CPMenuCommandTexts* fPrevious;
};

// The group double that also keeps the table layouts.
class LayoutsGroup : public RecordsGroup {
public:
    using RecordsGroup::RecordsGroup;
    CPResourceSet* FindGroupSet(ResType type) const override
    {
        if (type != CPFourCC("CALC"))
            return RecordsGroup::FindGroupSet(type);
        if (!fLayouts)
            fLayouts = const_cast<LayoutsGroup*>(this)->NewGroupSet(type, GetStorage());
        return fLayouts.get();
    }

private:
    mutable std::unique_ptr<CPResourceSet> fLayouts;
};

// The allocations family's tables and the result by allocation over the group's real modules.
class GroupeAffectationsDisplays : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, LayoutsGroup> {
protected:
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
    std::string Label(CPResourceSet* set) const
    {
        Str255 label;
        return set ? std::string(CPPStringView(set->GetItemsLabel(label))) : std::string();
    }
    bool Stored(ResType type, ResID id) const
    {
        CPResourceSet* set = group.FindGroupSet(type);
        return set && set->HasResource(id);
    }
    std::pair<int, int32_t> Record(ResID id) { return LayoutRecord(group, id); }
};

TEST_F(GroupeAffectationsDisplays, TheCrossTablesNameTheirRecordsItemsAndLeadToTheirListsAtTheNextTick)
{
    const std::string affectations = Label(group.GetAffectationsSet());
    const std::string categories = Label(group.GetCategoriesSet());
    ASSERT_FALSE(affectations.empty() || categories.empty());
    ASSERT_NE(affectations, categories);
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

        CommandTexts texts;
        for (CPCommandID command : {4610, 4611, 4612, 4613}) {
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
        EXPECT_EQ(window->GetDisplayId(), c.rowsLead);
        EXPECT_EQ(window->GetSegmentBar() != nullptr, c.rowsLeadHasBar);
        const std::vector<int16_t> menus = MenuIds();
        EXPECT_EQ(std::find(menus.begin(), menus.end(), 6600), menus.end()) << "the cross table's menus left";
        EXPECT_TRUE(Stored(CPFourCC("CALC"), c.tableKey)) << "the table's layout under its key";
        EXPECT_NE(Record(c.record).first, -2) << "the layout record under the module's id";

        display = Show(c.id);
        ASSERT_NE(display, nullptr);
        EXPECT_TRUE(display->ExecuteCommand(4612));
        window->GetRootView().SpendIdleTime();
        EXPECT_EQ(window->GetDisplayId(), c.columnsLead);
        EXPECT_EQ(window->GetSegmentBar(), nullptr) << "the list alone";
        items = EditItems();
        EXPECT_EQ(std::find(items.begin(), items.end(), "Regrouper…"), items.end()) << "\"Édition\" is 130 again";
    }
    EXPECT_FALSE(Stored(CPFourCC("CALC"), 1023));
}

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
    byMonth->GetSplitView()->CollapsePane(2, false);
    auto* byCategories = dynamic_cast<QLMMainWindowGroupeAffectationsParCategoriesDisplay*>(Show(3073));
    ASSERT_NE(byCategories, nullptr);
    EXPECT_EQ(Record(1034), std::make_pair(0, int32_t(200)));
    EXPECT_FALSE(byCategories->IsLowerPaneVisible());
    EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3073);
    auto* result = dynamic_cast<QLMMainWindowGroupeResultatParAffectationsDisplay*>(Show(3103));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->IsLowerPaneVisible());
    EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3103);

    // Cmd-8 ("Périodes N, N-1"): the result's selector follows.
    EXPECT_TRUE(result->ExecuteCommand(9103));
    EXPECT_EQ(result->GetLineMode(), 4);
    EXPECT_EQ(result->GetControls().lines->GetSelectedSegment(), 4);

    // "Affectations" of the table by month: the list alone, at the next tick.
    byMonth = dynamic_cast<QLMMainWindowGroupeAffectationsParMoisDisplay*>(Show(3072));
    ASSERT_NE(byMonth, nullptr);
    EXPECT_FALSE(byMonth->IsLowerPaneVisible());
    EXPECT_TRUE(byMonth->ExecuteCommand(4110));
    EXPECT_EQ(window->GetDisplay(), byMonth);
    window->GetRootView().SpendIdleTime();
    EXPECT_EQ(window->GetDisplayId(), 1904);
    EXPECT_EQ(window->GetSegmentBar(), nullptr);
    EXPECT_EQ(Record(1051).first, 1) << "the result's own record";
}

} // namespace

} // namespace file_qlm_main_window_groupe_table_display_test
