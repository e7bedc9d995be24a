// The application's table view, print preview and windows, on recording
// peers with a menu that keeps its items.
#include "app/QLMContainer.h"
#include "app/QLMGlobalPreferences.h"
#include "app/QLMPrintPreview.h"
#include "app/QLMTableView.h"
#include "app/QLMWindow.h"
#include "group/QLMUserPreferences.h"
#include "tests/app/QLMNoteTestFactory.h"
#include "tests/app/QLMTestSettingsFolder.h"
#include "tests/storage/MemoryResourceStorage.h"
#include "tests/ui/CPTestTableHeaders.h"

#include "core/CPUnicode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace file_qlm_table_view_test {

namespace fs = std::filesystem;

namespace {

// A platform menu that keeps its items' texts and states.
class ListMenu : public CPMenuPeer {
public:
    // Menu positions count from 1 and the vector from 0, hence the position - 1 throughout. A
    // position given to EnableItem, CheckItem or SetItemText must exist.
    struct Item {
        std::string text;
        bool enabled = true, checked = false;
    };
    void SetMenu(CPMenu*) override {}
    int CountItems() const override { return int(items.size()); }
    int AddItem(std::string_view utf8, bool enabled, bool checked, int32_t) override
    {
        items.push_back({std::string(utf8), enabled, checked});
        return int(items.size());
    }
    // The submenu itself is not kept: its title becomes an ordinary item that takes one position.
    int AddSubMenu(CPMenuPeer&, std::string_view utf8, bool enabled, int32_t tag) override
    {
        return AddItem(utf8, enabled, false, tag);
    }
    // A separator is a disabled item named "-". It takes a position like the others, so the menu
    // sizes and tails expected below count it.
    int AddSeparator() override { return AddItem("-", false, false, 0); }
    // Position 1 puts the item first and CountItems() + 1 puts it last; the items from that
    // position on move down by one.
    int InsertItem(int position, std::string_view utf8, bool enabled, bool checked, int32_t) override
    {
        items.insert(items.begin() + (position - 1), Item{std::string(utf8), enabled, checked});
        return position;
    }
    int InsertSubMenu(CPMenuPeer&, int position, std::string_view utf8, bool enabled, int32_t tag) override
    {
        return InsertItem(position, utf8, enabled, false, tag);
    }
    int InsertSeparator(int position) override { return InsertItem(position, "-", false, false, 0); }
    int32_t TagAt(int) const override { return 0; }
    void RemoveItemAt(int position) override { items.erase(items.begin() + (position - 1)); }
    // Keeps the items before index: of five items, index 3 leaves two. An index of 1 or less
    // empties the menu.
    void RemoveItemsFrom(int index) override { items.resize(size_t(std::max(index - 1, 0))); }
    void RemoveAllItems() override { items.clear(); }
    void EnableItem(int position, bool enabled) override { items[size_t(position - 1)].enabled = enabled; }
    void CheckItem(int position, bool checked) override { items[size_t(position - 1)].checked = checked; }
    bool IsItemEnabled(int position) const override { return items[size_t(position - 1)].enabled; }
    bool IsItemChecked(int position) const override { return items[size_t(position - 1)].checked; }
    void UncheckAllItems() override
    {
        for (Item& item : items)
            item.checked = false;
    }
    void SetItemText(int position, std::string_view utf8) override { items[size_t(position - 1)].text = utf8; }
    // A position outside the menu answers false and leaves utf8 as it was.
    bool GetItemText(int position, std::string& utf8) const override
    {
        if (position < 1 || position > CountItems())
            return false;
        utf8 = items[size_t(position - 1)].text;
        return true;
    }
    CPMenuChoice Display(CPPane*) override { return {}; }

    std::vector<Item> items;
};

class MinSizeWindow : public CPRecordingWindow {
public:
    using CPRecordingWindow::CPRecordingWindow;
    void SetMinSize(int16_t width, int16_t height) override { minimum = {width, height}; }
    std::pair<int16_t, int16_t> minimum{0, 0};
};

// Hands out peers and remembers the latest menu and window by raw pointer. The caller owns the
// peer, so a pointer is good only while that menu or window lives, and the next one made replaces
// it.
class Factory : public QLMNoteTestFactory {
public:
    std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu&) override
    {
        auto menu = std::make_unique<ListMenu>();
        lastMenu = menu.get();
        return menu;
    }
    std::unique_ptr<CPWindowPeer> MakeWindow(CPWindow& w, int16_t, uint32_t) override
    {
        auto window = std::make_unique<MinSizeWindow>(w);
        lastSized = window.get();
        return window;
    }
    // The order is top, left, bottom, right: the visible part starts at 22 and is 1024 wide. The
    // expected frame of the window off the right edge depends on that width.
    Rect GetScreenVisibleRect() override { return Rect{22, 0, 768, 1024}; }
    ListMenu* lastMenu = nullptr;
    MinSizeWindow* lastSized = nullptr;
};

// Records each request for a cell's detail and answers null, so a test sees which cell was asked
// for without a viewer being opened.
class DetailTable : public CPTable {
public:
    void GetCellMarkText(int16_t k, StringPtr text, RGBColor*) override
    {
        CPSetPString(text, k == 1 ? "Engage" : k == 2 ? "Prevu" : "Ecart");
    }
    CPCellViewer* GetCellViewer(int16_t l, int16_t c, int16_t k, bool flag) override
    {
        opened.push_back({l, c, k, flag});
        return nullptr;
    }
    struct Open {
        int16_t line, column, k;
        bool flag;
        bool operator==(const Open&) const = default;
    };
    std::vector<Open> opened;
};

// The two currencies differ so that passing them in the wrong order would show in the detail test.
class Module : public QLMTableModule {
public:
    CPWindowOwner* GetWindowOwner() override { return &owner; }
    int16_t GetReferenceCurrency() const override { return 1; }
    int16_t GetCurrency() const override { return 2; }
    CPWindowOwner owner;
};

// The container is made in the constructor's body, when the members, the peer factory and settings
// folder among them, already exist. The destructor resets it first for the same reason. The table
// is declared before the headers and the corner that point to it.
class QLMTableViewTest : public ::testing::Test {
protected:
    QLMTableViewTest() { fContainer = std::make_unique<QLM6Container>(fFolder.AppFolder(), ""); }
    ~QLMTableViewTest() override { fContainer.reset(); }

    // The views of one test share the table, the headers and the two record sets. A second view
    // with the same layoutId therefore finds what the first one stored, while another id starts
    // from the defaults.
    std::unique_ptr<QLMTableView> MakeView(int16_t layoutId = 1013)
    {
        auto view = std::make_unique<QLMTableView>(fModule, fContainer.get(), &fLayouts, layoutId, &fPositions, nullptr,
                                                   &fTable, &fCorner, &fColumns, &fLines, nullptr, nullptr, 1, 0, 0,
                                                   500, 300, 0);
        view->CreateViews(nullptr, nullptr);
        return view;
    }
    // Reads the menu made last, with items counted from 1. The CPMenu behind it must still be
    // alive.
    std::string Text(int16_t item) const { return fFactory.lastMenu->items[size_t(item - 1)].text; }

    QLMTestSettingsFolder fFolder{"qlm-tableview-"};
    Factory fFactory;
    std::unique_ptr<QLM6Container> fContainer;
    MemoryResourceStorage fStorage{CPMacResourceDataFormat()};
    QLMTablePrefsSet fLayouts{&fStorage};
    QLMWindowPosSet fPositions{&fStorage};
    Module fModule;
    DetailTable fTable;
    CPTestTitledHeader fLines{&fTable, true, {"Loyer", "Courses"}};
    CPTestTitledHeader fColumns{&fTable, false, {"Janvier", "Février", "Mars"}};
    CPTableTopLeft fCorner{&fTable};
};

TEST_F(QLMTableViewTest, TheCellMenuEndsWithADetailItemPerValueLine)
{
    auto view = MakeView();
    struct Case {
        int16_t valueLines;
        std::vector<std::string> tail;
    } cases[] = {
        {1, {"-", "Détail de la ligne Engage"}},
        {3, {"-", "Détail de la ligne Engage", "Détail de la ligne Prevu", "Détail de la ligne Ecart"}},
    };
    // The case with three value lines has to stay last: the choices after the loop are numbered
    // for the settings it leaves in the view.
    for (const Case& c : cases) {
        CPTableDisplaySettings settings;
        settings.valueLines = c.valueLines;
        view->SetDisplayInfos(settings);
        CPMenu menu(int16_t(0));
        // The base menu has two items per value line and one more. With three value lines that is
        // 7, then the separator at 8 and the details at 9 to 11, 11 items in all; with one value
        // line it is 3, 4 and 5.
        const int16_t base = int16_t(2 * c.valueLines + 1);
        EXPECT_EQ(view->BuildCellMenu(CPTableCell(3, 2), menu), int16_t(base + 1 + c.valueLines));
        ASSERT_EQ(fFactory.lastMenu->items.size(), size_t(base + 1 + c.valueLines));
        EXPECT_EQ(Text(1), "Copier la ligne Engage");
        for (size_t i = 0; i < c.tail.size(); ++i)
            EXPECT_EQ(Text(int16_t(base + 1 + i)), c.tail[i]) << c.valueLines;
    }
    // The first detail item opens value line 1 of the clicked cell (column 3, line 2).
    view->HandleCellMenuChoice(CPTableCell(3, 2), true, 9);
    ASSERT_EQ(fTable.opened.size(), 1u);
    EXPECT_EQ(fTable.opened[0], (DetailTable::Open{2, 3, 1, true}));
    // A base item is the base's: the separator does nothing.
    view->HandleCellMenuChoice(CPTableCell(3, 2), true, 4);
    EXPECT_EQ(fTable.opened.size(), 1u);
    // The drill-down list comes from the analyses' factory, with the module's currencies.
    EXPECT_EQ(view->NewDetail(CPTableCell(2, 1)), nullptr) << "no factory installed";
    std::vector<std::string> asked;
    // The factory writes down what it is asked and returns null, so no list is made. The text "2,1
    // 1/2" stands for the cell (2, 1), the reference currency 1 and the currency 2.
    view->SetDetailFactory([&](QLMTableView& from, QLMContainer* application, CPTableCell cell, int16_t reference,
                               int16_t currency, bool, QLMWindowPosSet* positions, QLMPageSetupSet*, bool) {
        EXPECT_EQ(&from, view.get());
        EXPECT_EQ(application, fContainer.get());
        EXPECT_EQ(positions, &fPositions);
        asked.push_back(std::to_string(cell.first) + "," + std::to_string(cell.second) + " " +
                        std::to_string(reference) + "/" + std::to_string(currency));
        return nullptr;
    });
    view->NewDetail(CPTableCell(2, 1));
    EXPECT_EQ(asked, (std::vector<std::string>{"2,1 1/2"}));
}

// The first view lives only inside the inner block, so the second one can get its layout only from
// the record under 1013 in fLayouts.
TEST_F(QLMTableViewTest, AReopenedDisplayHasItsLayoutBack)
{
    {
        auto view = MakeView();
        CPTableDisplaySettings settings;
        // The current settings are read first and then changed, so the fields this test does not
        // name keep their values when the whole set is put back.
        view->GetDisplayInfos(settings);
        settings.columnWidth = 140;
        settings.lineHeaderWidth = 210;
        settings.columnHeaderHeight = 44;
        settings.fontNumber = 3;
        settings.fontSize = 14;
        view->SetDisplayInfos(settings);
        view->SwapRowsAndColumns();
        view->SetColumnWidth(1, 140);
        EXPECT_EQ(view->GetOrientation(), 1);
    }
    CPTableDisplayInfos stored;
    ASSERT_TRUE(fLayouts.TryReadRecord(1013, stored));
    EXPECT_EQ(stored.Get(CPTableDisplayInfos::SwapRowsAndColumns), 1);
    auto view = MakeView();
    CPTableDisplaySettings back;
    view->GetDisplayInfos(back);
    EXPECT_EQ(back.columnWidth, 140);
    EXPECT_EQ(back.fontNumber, 3);
    EXPECT_EQ(back.fontSize, 14);
    EXPECT_TRUE(back.swapped);
    EXPECT_EQ(view->GetOrientation(), 1) << "the reopened view is swapped";
    // The swap must reach the header views as well as the flag: view 0 now carries the columns'
    // header.
    EXPECT_EQ(view->GetHeaderView(0)->GetHeader(), &fColumns);
    // Another display id keeps the defaults.
    auto other = MakeView(1027);
    // Display 1027 shares the storage with 1013 but has no record, so the width is 100 and not the
    // 140 stored above.
    CPTableDisplaySettings defaults;
    other->GetDisplayInfos(defaults);
    EXPECT_EQ(defaults.columnWidth, 100);
    EXPECT_EQ(other->GetOrientation(), 0);
}

// The title joins the window's title and the name of the item: item 2 of the line header is
// "Courses".
TEST_F(QLMTableViewTest, AChartTitleNamesTheWindowAndTheItem)
{
    CPWindow window(&fModule.owner, kCPDocumentWindow, CPPString("Soldes"), 0, nullptr);
    fModule.owner.SetWindow(&window);
    auto view = MakeView();
    Str255 title = {0};
    view->GetChartTitle(0, 2, title);
    EXPECT_EQ(CPPStringToUTF8String(title), "Soldes {Graphique : Courses}");
    // The owner belongs to the fixture and outlives the local window, so the pointer is taken back
    // before the window goes.
    fModule.owner.SetWindow(nullptr);
}

class OnePage : public CPPrintable {};

TEST_F(QLMTableViewTest, APreviewWithoutAWindowOpensInItsOwn)
{
    OnePage printable;
    CPPrintFormat format(nullptr);
    CPLifeControler document;
    // Created with new and not deleted here: the preview depends on document, and DeleteDependants
    // destroys it at the end. The pointer must not be used after that call.
    auto* preview =
        new QLMPrintPreview(*fContainer, nullptr, &document, &printable, format, CPPString("Soldes"), &fPositions);
    ASSERT_TRUE(preview->Open(nullptr, nullptr, false));
    ASSERT_NE(fFactory.lastSized, nullptr);
    EXPECT_EQ(fFactory.lastSized->minimum, (std::pair<int16_t, int16_t>{1000, 500}));
    EXPECT_EQ(fFactory.lastSized->title, "Soldes {Aperçu}");
    ASSERT_EQ(fContainer->CountWindows(), 1);
    // The preview has to answer for these commands itself and turn them off. Because enabled
    // starts as true, an answer that left it alone would fail; the page command further down
    // starts from false for the same reason.
    for (CPCommandID command : {2, 3, 1024, 1025, 1030, 100}) {
        bool enabled = true, marked = false;
        EXPECT_TRUE(preview->GetCommandStatus(command, enabled, marked)) << command;
        EXPECT_FALSE(enabled) << command;
    }
    bool enabled = false, marked = false;
    EXPECT_TRUE(preview->GetCommandStatus(931, enabled, marked)) << "the pages stay the preview's";
    // The document going takes the preview, its views and its window.
    document.DeleteDependants();
    EXPECT_EQ(fContainer->GetWindowAt(1), nullptr);
}

// A record's frame is put right before it is used. The one from 100 to 180 is 80 high and comes
// back with its bottom at 400. The one at 1500 keeps its width of 300 and moves left to 1020, so 4
// pixels stay on the 1024 wide screen.
TEST_F(QLMTableViewTest, WindowsKeepTheirFramesOnTheScreen)
{
    struct Case {
        const char* name;
        bool stored;
        Rect frame;
        Rect expected;
    } cases[] = {
        {"no record: the current frame", false, Rect{100, 100, 400, 600}, Rect{100, 100, 400, 600}},
        {"80 high comes back 300", true, Rect{100, 100, 180, 600}, Rect{100, 100, 400, 600}},
        {"40 wide comes back 200", true, Rect{100, 100, 400, 140}, Rect{100, 100, 400, 300}},
        {"off the right edge comes back", true, Rect{100, 1500, 400, 1800}, Rect{100, 1020, 400, 1320}},
    };
    for (const Case& c : cases) {
        QLMWindowPosSet positions(&fStorage);
        if (c.stored) {
            CPWindowPos record;
            InitCPWindowPos(record);
            // The record keeps the frame as top, left, bottom, right, so values[2] is the bottom,
            // which the closing check below reads as 450.
            const int16_t values[4] = {c.frame.top, c.frame.left, c.frame.bottom, c.frame.right};
            for (size_t i = 0; i < 4; ++i)
                record.Set(CPWindowPos::values[i], values[i]);
            Str255 name = {0};
            positions.SetRecord(1004, CPSetPString(name, "Graphique"), record);
        }
        const Rect initial{100, 100, 400, 600};
        QLMWindow window(*fContainer, &positions, 1004, nullptr, kCPDocumentWindow, nullptr, 0, &initial);
        // The window gets a known frame before the restore: without a record, RestorePosition
        // answers false and has to leave exactly this frame.
        window.SetGlobalFrame(initial);
        EXPECT_EQ(window.RestorePosition(), c.stored) << c.name;
        Rect frame;
        window.GetGlobalFrame(frame);
        EXPECT_EQ(frame, c.expected) << c.name;
        // The storage is shared by all cases, so the record is removed to keep it out of the next
        // one.
        if (c.stored)
            positions.DeleteResource(1004);
    }
    // Closing writes the frame back under the position id, named by the title.
    auto* window = new QLMWindow(*fContainer, &fPositions, 1015, nullptr, kCPDocumentWindow, CPPString("Apercu"), 0,
                                 nullptr);
    window->SetGlobalFrame(Rect{50, 60, 450, 760});
    // Kill writes the record and takes the window out of the container, as the count of zero below
    // shows. The pointer is not used after it.
    window->Kill();
    CPWindowPos record;
    ASSERT_TRUE(fPositions.TryReadRecord(1015, record));
    EXPECT_EQ(record.Get(CPWindowPos::values[2]), 450);
    Str255 name = {0};
    fPositions.GetResourceName(1015, name);
    EXPECT_EQ(CPPStringToUTF8String(name), "Apercu");
    EXPECT_EQ(fContainer->CountWindows(), 0);
}

// Works on a copy of the example files in the test's own folder, so opening the group does not
// touch the originals. The copy is there before the container starts.
TEST_F(QLMTableViewTest, TheAccountsListOfTheExampleCompanyAnswersItsOwnDisplay)
{
    fs::copy(fs::path(QLM_DATA_DIR) / "Exemples", fFolder.Path() / "app" / "Exemples",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fContainer->Start();
    // Two windows that differ in their position id are compared: opening a group changes the
    // display id of 1014 to 998, while 1004 keeps its own.
    QLMWindow list(*fContainer, &fPositions, 1014, nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    QLMWindow chart(*fContainer, &fPositions, 1004, nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    EXPECT_EQ(list.GetDisplayId(), 1014) << "no group open";
    CPFileSpec example;
    ASSERT_TRUE(fContainer->GetPreferences()->GetExampleGroupFile(1, example));
    ASSERT_TRUE(fContainer->OpenGroup(example, false, false));
    EXPECT_EQ(list.GetDisplayId(), 998);
    EXPECT_EQ(chart.GetDisplayId(), 1004);
    EXPECT_TRUE(list.IsAccountsListKind());
    EXPECT_FALSE(chart.IsAccountsListKind());
    // In the object model a window answers for itself, by its title.
    chart.SetTitle(CPPString("Graphique"));
    EXPECT_EQ(chart.GetModelObject(), static_cast<CPModelObject*>(&chart));
    Str255 name = {0};
    EXPECT_EQ(CPPStringToUTF8String(chart.GetModelObject()->GetName(name)), "Graphique");
    // The group is closed while both windows still exist; they go at the end of the test, before
    // the fixture resets the container they refer to.
    fContainer->CloseGroup();
}

} // namespace

}  // namespace file_qlm_table_view_test
