// The register's commands: their state by the selection, the keys, clicks
// and drags that send them, the context menu's order, following a
// transfer, and the entry actions with their Undo and Redo.
#include "account/QLMSmallNoteHandler.h"
#include "account/list/QLMCompteListEntryActions.h"
#include "account/list/QLMCompteListFactory.h"
#include "account/list/QLMCompteListView.h"
#include "core/CPFilePanels.h"
#include "core/CPKeyEvent.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "tests/ui/CPRecordingPopUp.h"
#include "tests/ui/CPTestDragPeer.h"
#include "tests/ui/CPTestMenuDefinitions.h"
#include "ui/CPMenu.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace file_qlm_compte_list_commands_test {

namespace {

// For Pascal strings in Mac Roman, so they can be compared with the UTF-8 literals of this source.
std::string Utf8(ConstStringPtr text) { return CPMacRomanBytesToUTF8(CPPStringView(text)); }

// The list that records the commands sent to it instead of running them.
class SentList : public QLMCompteList {
public:
    using QLMCompteList::QLMCompteList;
    // Returns true so that the sender takes the command as handled. Nothing is carried out: a test
    // that needs the effect of a command, such as an expanded row, must produce it by calling the
    // list itself.
    bool ProcessCommand(CPCommandID command) override
    {
        sent.push_back(command);
        return true;
    }
    std::vector<CPCommandID> sent;
};

// The menu bar's titles as the commands set them.
class MenuTexts : public CPMenuCommandTexts {
public:
    // Puts itself in the place of the current menu texts and remembers them; the destructor puts
    // them back. Objects of this kind must therefore end in the reverse order of their creation,
    // as local variables do.
    MenuTexts() : fPrevious(CPSetMenuCommandTexts(this)) {}
    ~MenuTexts() override { CPSetMenuCommandTexts(fPrevious); }
    bool SetCommandText(CPCommandID command, ConstStringPtr text) override
    {
        texts[command] = Utf8(text);
        return true;
    }
    // No text is ever given back: the menus here are write-only and the tests read the texts map.
    bool GetCommandText(CPCommandID, StringPtr) override { return false; }
    std::map<CPCommandID, std::string> texts;

private:
    CPMenuCommandTexts* fPrevious;
};

// A menu that keeps its items' texts and states.
class KeptMenuPeer : public CPMenuPeer {
public:
    struct Item {
        std::string text;
        bool enabled = false, checked = false;
    };
    void SetMenu(CPMenu*) override {}
    int CountItems() const override { return int(items.size()); }
    // Returns the new item's position, counted from 1, which is also the number of items. The subs
    // array grows with the items, so that both can be read with the same index.
    int AddItem(std::string_view utf8, bool enabled, bool checked, int32_t) override
    {
        items.push_back({std::string(utf8), enabled, checked});
        subs.resize(items.size(), nullptr);
        return CountItems();
    }
    int AddSubMenu(CPMenuPeer& sub, std::string_view utf8, bool enabled, int32_t tag) override
    {
        const int count = AddItem(utf8, enabled, false, tag);
        subs.resize(items.size(), nullptr);
        // A menu made by another factory would leave a null here and look like an ordinary item.
        // ListAndMenuFactory makes KeptMenuPeer objects, so sub-menus made through it are found.
        subs.back() = dynamic_cast<KeptMenuPeer*>(&sub);
        return count;
    }
    int AddSeparator() override { return AddItem("-", false, false, 0); }
    // The position is ignored: an inserted item goes to the end, as with AddItem, and the order
    // kept is the order of the calls.
    int InsertItem(int, std::string_view utf8, bool enabled, bool checked, int32_t tag) override
    {
        return AddItem(utf8, enabled, checked, tag);
    }
    int InsertSubMenu(CPMenuPeer& sub, int, std::string_view utf8, bool enabled, int32_t tag) override
    {
        return AddSubMenu(sub, utf8, enabled, tag);
    }
    int InsertSeparator(int) override { return AddSeparator(); }
    int32_t TagAt(int) const override { return 0; }
    void RemoveItemAt(int position) override { items.erase(items.begin() + (position - 1)); }
    // Keeps the first index items. The minimum prevents resize from adding blank items when the
    // index is past the end.
    void RemoveItemsFrom(int index) override { items.resize(size_t(std::min<int>(index, CountItems()))); }
    void RemoveAllItems() override { items.clear(); }
    // Positions count from 1, hence the -1. Only GetItemText checks its range; the other calls by
    // position need one between 1 and CountItems.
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
    bool GetItemText(int position, std::string& utf8) const override
    {
        if (position < 1 || position > CountItems())
            return false;
        utf8 = items[size_t(position - 1)].text;
        return true;
    }
    // No menu is shown, and a default choice is returned at once.
    CPMenuChoice Display(CPPane*) override { return {}; }
    std::vector<Item> items;
    // The sub-menu at each item, null for the others.
    std::vector<KeptMenuPeer*> subs;
};

// List peers that record, menus that keep their items.
class ListAndMenuFactory : public CPRecordingListFactory {
public:
    std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu&) override
    {
        auto peer = std::make_unique<KeptMenuPeer>();
        lastMenu = peer.get();
        return peer;
    }
    std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& f) override
    {
        // The frame and the pull-down flag are handed on, so that tests can read the entries,
        // checks and selection of the recording pop-up.
        return std::make_unique<CPRecordingPopUp>(f, pullsDown);
    }
    KeptMenuPeer* lastMenu = nullptr;
};

using TestDrag = CPTestDrag;

class CommandsTest : public QLMCompteListTest {
protected:
    ~CommandsTest() override
    {
        // The view goes first because it was built on the list and on the list's header.
        lv.reset();
        sentList.reset();
    }
    // Also fails the test if the list does not know the command. Asking for the status has a side
    // effect some tests rely on: it sets the command's title in the menus.
    bool Enabled(CPCommandID command)
    {
        bool enabled = false;
        bool marked = false;
        EXPECT_TRUE(list->GetCommandStatus(command, enabled, marked)) << command;
        return enabled;
    }
    // A view over a list that records what it is sent, rows by date.
    QLMCompteListView& OpenSentView()
    {
        // The order matters: the list must exist and be open before the view is built on it and on
        // its header, and the view is attached before the rows are sorted. The view returned
        // belongs to the fixture and lives until the fixture ends.
        sentList = std::make_unique<SentList>(compte);
        sentList->SetToday(today);
        sentList->GetHeader().SetScreenWidth(1024);
        sentList->OpenList(nullptr);
        lv = std::make_unique<QLMCompteListView>(compte, *sentList, nullptr, nullptr, 3, 0, 83, 900, 400, 0,
                                                   sentList->GetHeader());
        sentList->SetListView(lv.get());
        sentList->SetSortKeys(kClassementDate, true, 0, true);
        return *lv;
    }
    void SetMode(QLMCompteList& l, uint8_t mode)
    {
        // The preferences are read, changed in one field and set again as a whole, so the other
        // ones stay as they were.
        QLMCompteListPrefs prefs = l.GetListPrefs();
        prefs.Set(QLMCompteListPrefs::clickMode, mode);
        l.SetListPrefs(prefs);
    }
    // Replaces the selection: everything is deselected first, then each line is added to what is
    // selected. Lines count from 0 here, while view.selected in the tests with the plain test view
    // counts rows from 1.
    void Select(QLMCompteListView& v, std::vector<int32_t> lines)
    {
        v.SelectAllLines(false);
        for (int32_t line : lines)
            v.SelectLine(line, true);
    }
    // Returns the commands sent since the last call and empties the record by the swap, so each
    // check sees only its own step.
    std::vector<CPCommandID> Sent()
    {
        std::vector<CPCommandID> out;
        out.swap(sentList->sent);
        return out;
    }

    // Declared before the list and the view, so it is destroyed after them.
    ListAndMenuFactory factory;
    QLMTestDialogs dialogs;
    std::unique_ptr<SentList> sentList;
    std::unique_ptr<QLMCompteListView> lv;
};

TEST_F(CommandsTest, TheStateOfACommandFollowsTheSelectionAndItsAction)
{
    Add("A", -1, Day(1, 3, 2025));
    Add("B", -2, Day(2, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    // Must be in place before the first status is asked for, since that is when the titles are
    // set.
    MenuTexts menus;
    struct Case {
        std::vector<uint32_t> rows;
        CPCommandID command;
        bool enabled;
    } cases[] = {
        {{}, 3000, false}, {{}, 3100, true},  {{}, 16, true},    {{}, 3001, false}, {{}, 12, false},
        {{1}, 3000, true}, {{1}, 3001, true}, {{1}, 3101, true}, {{1}, 3017, true}, {{1, 2}, 3101, false},
        {{1, 2}, 3017, false}, {{1, 2}, 3000, true},
        // The account import assistant is always there; masking needs an operation row.
        {{1}, 1028, true}, {{}, 1028, true}, {{1}, 3008, true}, {{}, 3008, false},
        // Deleting, settling, reconciling, depositing, grouping and the splits post their actions.
        {{1}, 15, true}, {{}, 15, false}, {{1}, 3016, true}, {{1}, 3015, true}, {{1}, 3007, true},
        {{1}, 3003, false}, {{1, 2}, 3003, true}, {{1}, 3014, true}, {{1}, 3022, true}, {{1, 2}, 3022, false},
    };
    // Three kinds of rule show in the cases: 3000 needs at least one row, 3101, 3017 and 3022 are
    // refused with two, and 3003 needs two. The commands 3100, 16 and 1028 are enabled with
    // nothing selected.
    for (const Case& c : cases) {
        view.selected = c.rows;
        EXPECT_EQ(Enabled(c.command), c.enabled) << c.command << " with " << c.rows.size() << " rows";
    }
    view.selected = {1};
    // Called for its effect alone: the status query retitles command 3000, which edits one row but
    // applies values to several.
    Enabled(3000);
    EXPECT_EQ(menus.texts[3000], "Éditer…");
    view.selected = {1, 2};
    Enabled(3000);
    EXPECT_EQ(menus.texts[3000], "Appliquer à…");
    // 1028 opens the account's import assistant.
    EXPECT_TRUE(list->DoCommand(1028));
    EXPECT_EQ(dialogs.imports, (std::vector<QLMCompte*>{&list->GetCompte()}));
}

TEST_F(CommandsTest, ExpandAndCollapseRulesHoldForSeveralRowsWhateverTheirState)
{
    const uint32_t a = Add("A", -10, Day(1, 3, 2025));
    AddSous(a, -4);
    const uint32_t b = Add("B", -10, Day(2, 3, 2025));
    AddSous(b, -4);
    Add("C", -2, Day(3, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    uint32_t rowA = 0, rowB = 0, rowC = 0;
    ASSERT_TRUE(list->FindOperationRow(a, rowA));
    list->SetOperationExpanded(rowA, true);
    // Searched for only now, because expanding A has pushed B down. Any row number kept from
    // before an expansion may be wrong, and so both are looked up once more below.
    ASSERT_TRUE(list->FindOperationRow(b, rowB));
    list->SetOperationExpanded(rowB, true);
    ASSERT_TRUE(list->FindOperationRow(b, rowB));
    ASSERT_TRUE(list->FindOperationRow(a, rowA));
    // C is found by elimination, as the operation row that is neither A nor B; the type test
    // passes over the sub-operation rows now shown.
    for (uint32_t i = 1; i <= list->CountRows(); ++i)
        if (ListRowType(list->GetRow(i)) == kListRowOperation && ListRowFirst(list->GetRow(i)) != a &&
            ListRowFirst(list->GetRow(i)) != b)
            rowC = i;
    struct Case {
        std::vector<uint32_t> rows;
        CPCommandID command;
        bool met;
    } cases[] = {
        {{rowA, rowB}, 3009, true}, {{rowA}, 3009, false}, {{rowA}, 3010, true},
        {{rowC}, 3009, false},      {{rowC}, 3010, false},
    };
    // Both operations are expanded at this point. Alone, A can only be collapsed (3010); selected
    // together with B, the expand rule (3009) is met although neither needs it, since the state is
    // looked at for a single row only. C has no sub-operations and meets neither rule.
    for (const Case& c : cases) {
        view.selected = c.rows;
        EXPECT_EQ(list->IsCommandRuleMet(c.command), c.met) << c.command << " rows " << c.rows.size();
    }
}

// "Pointer…" clears the selected operations not cleared yet and "Additionner les sous-opérations" sums the selected
// operations' splits: with none of those selected they have nothing to do, and are disabled.
TEST_F(CommandsTest, ReconcilingAndSummingTheSplitsNeedASelectedOperationTheyChange)
{
    // Three operations that differ in what the two commands look at: one already cleared, one with
    // a sub-operation, and one that is neither.
    const uint32_t cleared = Add("Loyer", -650, Day(1, 3, 2025), kOpPointe);
    const uint32_t split = Add("Courses", -40, Day(2, 3, 2025));
    AddSous(split, -25);
    Add("Frais", -12, Day(3, 3, 2025), kOpEngage);
    OpenList();
    SortBy(kClassementDate, true);
    uint32_t clearedRow = 0, splitRow = 0;
    ASSERT_TRUE(list->FindOperationRow(cleared, clearedRow));
    ASSERT_TRUE(list->FindOperationRow(split, splitRow));
    uint32_t plainRow = 0;
    // The plain operation is whichever operation row is left over. Rows count from 1, so the 0 it
    // starts from means not found, and the assertion after the loop stops the test in that case.
    for (uint32_t i = 1; i <= list->CountRows(); ++i)
        if (ListRowType(list->GetRow(i)) == kListRowOperation && i != clearedRow && i != splitRow)
            plainRow = i;
    ASSERT_NE(plainRow, 0u);
    struct Case {
        std::vector<uint32_t> rows;
        CPCommandID command;
        bool enabled;
    } cases[] = {
        {{clearedRow}, 3015, false}, {{plainRow}, 3015, true}, {{clearedRow, plainRow}, 3015, true},
        {{clearedRow}, 3002, false}, {{plainRow}, 3002, false}, {{splitRow}, 3002, true},
        {{plainRow, splitRow}, 3002, true},
    };
    // One suitable operation is enough: the cleared row disables 3015 by itself but not together
    // with the plain row, and the plain row likewise does not prevent 3002 once the split is
    // selected too.
    for (const Case& c : cases) {
        view.selected = c.rows;
        EXPECT_EQ(Enabled(c.command), c.enabled) << c.command << " with rows " << c.rows.front() << "..";
    }
}

TEST_F(CommandsTest, ReturnEnterAndDeleteStandForCommandsByBottomMode)
{
    Add("A", -1, Day(1, 3, 2025));
    OpenSentView();
    // The keys 13 and 3 are Return and Enter. Without modifiers they send the bottom mode's own
    // command, and with Option another one. In entry mode Command, Command-Shift and
    // Command-Option each have their own, while the three together stand for nothing.
    constexpr uint16_t cmd = kCPCommandKey, shift = kCPShiftKey, opt = kCPOptionKey;
    struct Case {
        uint8_t mode;
        int16_t key;
        uint16_t modifiers;
        CPCommandID command; // 0: not handled
    } cases[] = {
        {kListModeReglement, 13, 0, 3016}, {kListModeReglement, 13, opt, 3000}, {kListModePointage, 13, 0, 3015},
        {kListModePointage, 3, opt, 3000}, {kListModeSaisie, 13, 0, 3000},      {kListModeAddition, 13, opt, 3015},
        {kListModeSaisie, 13, cmd, 3100},  {kListModeSaisie, 13, cmd | shift, 3102},
        {kListModeSaisie, 3, cmd | opt, 3101}, {kListModeSaisie, 13, cmd | shift | opt, 0},
        {kListModeSaisie, kCPKeyDelete, 0, 15}, {kListModeSaisie, 'a', 0, 0},
    };
    for (const Case& c : cases) {
        SetMode(*sentList, c.mode);
        // The return value and the command sent are checked separately: a key that is not handled
        // must return false and must also send nothing.
        const bool handled = sentList->HandleKey(CPKeyEvent{c.key, c.modifiers});
        EXPECT_EQ(handled, c.command != 0) << c.key << "/" << c.modifiers;
        EXPECT_EQ(Sent(), c.command ? std::vector<CPCommandID>{c.command} : std::vector<CPCommandID>{})
            << int(c.mode) << " " << c.key << "/" << c.modifiers;
    }
}

TEST_F(CommandsTest, ClicksAndArrowsSendTheRowsCommands)
{
    // Planned, and with one part of -4 out of -10, so that it can be expanded and then shows a row
    // for the rest.
    const uint32_t a = Add("Loyer", -10, Day(1, 3, 2025), kOpPrevu);
    AddSous(a, -4);
    Add("B", -2, Day(2, 3, 2025));
    QLMCompteListView& v = OpenSentView();
    uint32_t rowA = 0;
    ASSERT_TRUE(sentList->FindOperationRow(a, rowA));
    // Rows count from 1 and the view's lines from 0.
    const int32_t lineA = int32_t(rowA - 1);
    struct Case {
        uint8_t mode;
        CPListHeaderColumnID column;
        bool twice;
        uint16_t modifiers;
        CPCommandID command;
    } cases[] = {
        {kListModePointage, 7, true, 0, 3015},   {kListModePointage, 7, true, kCPOptionKey, 3000},
        {kListModeReglement, 7, true, 0, 3016},  {kListModeSaisie, 7, true, 0, 3000},
        {kListModeSaisie, 7, true, kCPOptionKey, 3015}, {kListModeSaisie, 1, false, 0, 3009},
        {kListModeSaisie, 5, true, 0, 3115},     {kListModeSaisie, 5, true, kCPOptionKey, 3114},
        {kListModeSaisie, 4, true, 0, 3118},
    };
    // Column 7 follows the bottom mode and Option on a double click. Column 1 reacts to a single
    // click, and columns 4 and 5 have commands of their own whatever the mode.
    for (const Case& c : cases) {
        SetMode(*sentList, c.mode);
        v.ClickCell(lineA, c.column, Point{0, 0}, c.twice, c.modifiers);
        EXPECT_EQ(Sent(), std::vector<CPCommandID>{c.command}) << int(c.mode) << " column " << c.column;
    }
    // A single click in column 7 is handled by the view but sends no command.
    EXPECT_TRUE(v.ClickCell(lineA, 7, Point{0, 0}, false, 0));
    EXPECT_TRUE(Sent().empty());
    // Expanded: column 1 collapses, the remainder row's double click adds sub-operations.
    sentList->SetOperationExpanded(rowA, true);
    ASSERT_TRUE(sentList->FindOperationRow(a, rowA));
    v.ClickCell(int32_t(rowA - 1), 1, Point{0, 0}, false, 0);
    EXPECT_EQ(Sent(), std::vector<CPCommandID>{3010});
    for (uint32_t row = rowA + 1; row <= sentList->CountRows(); ++row)
        if (sentList->GetRowType(row) == kListRowRemainder) {
            // Of the -10, -4 is in a sub-operation, so a row for the remaining -6 follows. Its
            // double click sends 3101.
            v.ClickCell(int32_t(row - 1), 7, Point{0, 0}, true, 0);
            EXPECT_EQ(Sent(), std::vector<CPCommandID>{3101});
        }
    Select(v, {lineA});
    // Right sends expand and Left collapse without regard to the present state: the row is already
    // expanded, and 3009 is still sent.
    EXPECT_TRUE(v.HandleKey(kCPKeyRight, 0));
    EXPECT_TRUE(v.HandleKey(kCPKeyLeft, 0));
    EXPECT_EQ(Sent(), (std::vector<CPCommandID>{3009, 3010}));
}

TEST_F(CommandsTest, AGroupHeaderTakesTheGroupCommands)
{
    Add("A", -1, Day(1, 3, 2025));
    Add("B", -2, Day(2, 4, 2025));
    QLMCompteListView& v = OpenSentView();
    QLMCompteListPrefs prefs = sentList->GetListPrefs();
    // Group headers need two things: this preference and a sort key that groups, here the month.
    // The operations are in March and April, so there are two groups and the first row is a
    // header.
    prefs.Set(QLMCompteListPrefs::displayGroups, 1);
    sentList->SetListPrefs(prefs);
    sentList->SetSortKeys(kClassementMois, true, 0, true);
    ASSERT_EQ(sentList->GetRowType(1), kListRowGroup);
    // Read before the clicks, because it decides which command they must send.
    const bool expanded = ListRowFlag(sentList->GetRow(1));
    // A click in column 1 and a double click elsewhere both toggle the group. The same command is
    // expected twice because the list only records it, so the group does not change state in
    // between.
    v.ClickCell(0, 1, Point{0, 0}, false, 0);
    v.ClickCell(0, 7, Point{0, 0}, true, 0);
    const CPCommandID toggle = expanded ? 3020 : 3019;
    EXPECT_EQ(Sent(), (std::vector<CPCommandID>{toggle, toggle}));
    Select(v, {0});
    // On a group, too, the arrows name the wanted state: Right sends 3019 and Left 3020, whether
    // or not the group is open.
    v.HandleKey(kCPKeyRight, 0);
    v.HandleKey(kCPKeyLeft, 0);
    EXPECT_EQ(Sent(), (std::vector<CPCommandID>{3019, 3020}));
    // A single click elsewhere gives the group's rows the header's selection.
    if (expanded) {
        EXPECT_FALSE(v.ClickCell(0, 7, Point{0, 0}, false, 0));
        EXPECT_TRUE(v.IsLineSelected(1));
    }
}

TEST_F(CommandsTest, TheContextMenuListsItsCommandsInOrder)
{
    Add("A", -1, Day(1, 3, 2025));
    QLMCompteListView& v = OpenSentView();
    Select(v, {0});
    CPMenu menu(int16_t(0));
    v.BuildContextMenu(menu);
    // The menu was made through the fixture's factory, so its peer is the kind that keeps its
    // items. The pointer is good only as long as the menu.
    auto* peer = dynamic_cast<KeptMenuPeer*>(menu.GetNSMenu());
    ASSERT_NE(peer, nullptr);
    std::vector<std::string> titles;
    for (const KeptMenuPeer::Item& item : peer->items)
        titles.push_back(item.text);
    EXPECT_TRUE(peer->items[0].enabled); // "Éditer…" with a row selected
    // Must hold before the first four and the last two titles are cut out below, which would
    // otherwise run past the ends.
    ASSERT_GE(titles.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 4),
              (std::vector<std::string>{"Éditer…", "Dupliquer…", "Régler…", "Pointer…"}));
    EXPECT_EQ(std::vector<std::string>(titles.end() - 2, titles.end()),
              (std::vector<std::string>{"Mode Règlement", "Mode Pointage"}));
    // GetContextMenuCommand is static and is given only a position, so it has to agree with the
    // order in which BuildContextMenu adds items. Checking both ends against the real count
    // catches an item added to one and not to the other.
    const int16_t last = menu.CountItems();
    EXPECT_EQ(QLMCompteListView::GetContextMenuCommand(1), 3000);
    EXPECT_EQ(QLMCompteListView::GetContextMenuCommand(4), 3015);
    EXPECT_EQ(QLMCompteListView::GetContextMenuCommand(last - 1), 3122);
    EXPECT_EQ(QLMCompteListView::GetContextMenuCommand(last), 3107);
    EXPECT_EQ(QLMCompteListView::GetContextMenuCommand(5), 0); // a separator
}

TEST_F(CommandsTest, AFieldSubMenuChecksTheSharedValueAndAppliesTheChosenOneToTheSelection)
{
    CPTestMenuDefinitions definitions;
    // Categories have one fixed item, "Non définie", and the account's own records come after it.
    // Item 1 is therefore no category, item 2 is "Loyer" and item 3 is "Courses".
    definitions.Add({"Catégories", 16, 1, {{1, "", "Non définie", 0, "", 0, 0}}});
    // Months have no records, only these 12 fixed items, so an item's number is the month.
    CPMenuDefinitionRecord months{"Mois", 14, 12, {}};
    for (int16_t m = 1; m <= 12; ++m) {
        Str255 name;
        CPGetMonthName(m, name);
        months.items.push_back({m, "", Utf8(name), 0, "", 0, 0});
    }
    definitions.Add(months);
    const ResID loyer = AddCategorie("Loyer");
    const ResID courses = AddCategorie("Courses");
    // Both operations share the category but not the month, which gives one sub-menu with a check
    // and one without.
    const uint32_t a = Add("A", -10, Day(1, 3, 2025), kOpEngage, [&](Operation& op) {
        op.Set(Operation::categorie, loyer);
        op.Set(Operation::mois, int16_t(3));
    });
    const uint32_t b = Add("B", -20, Day(2, 3, 2025), kOpEngage, [&](Operation& op) {
        op.Set(Operation::categorie, loyer);
        op.Set(Operation::mois, int16_t(4));
    });
    OpenList();
    SortBy(kClassementDate, true);
    QLMCompteListView v(compte, *list, nullptr, nullptr, 3, 0, 83, 900, 400, 0, list->GetHeader());
    Select(v, {0, 1});
    // The sub-menus in order: modes, categories, allocations, months, third parties, deals, VAT rates.
    auto subMenu = [&](CPMenu& menu, size_t nth) -> KeptMenuPeer* {
        auto* peer = dynamic_cast<KeptMenuPeer*>(menu.GetNSMenu());
        for (size_t i = 0; peer && i < peer->items.size(); ++i)
            if (peer->subs[i] && nth-- == 0)
                return peer->subs[i];
        return nullptr;
    };
    auto checked = [](const KeptMenuPeer& sub) {
        std::vector<std::string> out;
        for (const KeptMenuPeer::Item& item : sub.items)
            if (item.checked)
                out.push_back(item.text);
        return out;
    };
    {
        // The menu lives only in this block, and so do the sub-menu pointers taken from it.
        CPMenu menu(int16_t(0));
        v.BuildContextMenu(menu);
        KeptMenuPeer* categories = subMenu(menu, 1);
        ASSERT_NE(categories, nullptr);
        std::vector<std::string> items;
        for (const KeptMenuPeer::Item& item : categories->items)
            items.push_back(item.text);
        EXPECT_EQ(items, (std::vector<std::string>{"Non définie", "Loyer", "Courses"}));
        EXPECT_EQ(checked(*categories), std::vector<std::string>{"Loyer"});
        // The months differ: none is checked.
        KeptMenuPeer* mois = subMenu(menu, 3);
        ASSERT_NE(mois, nullptr);
        EXPECT_EQ(mois->items.size(), 12u);
        auto* peer = dynamic_cast<KeptMenuPeer*>(menu.GetNSMenu());
        // Finds which item carries the months, because the title belongs to the item in the parent
        // menu and not to the sub-menu.
        const auto holder = std::find(peer->subs.begin(), peer->subs.end(), mois) - peer->subs.begin();
        EXPECT_EQ(peer->items[size_t(holder)].text, "Mois");
        EXPECT_TRUE(checked(*mois).empty());
        // The third parties and the deals, whose sets have no label of their
        // own, are titled by their columns, not both "Ressources".
        std::vector<std::string> titles;
        for (size_t i = 0; i < peer->items.size(); ++i)
            if (peer->subs[i])
                titles.push_back(peer->items[i].text);
        ASSERT_EQ(titles.size(), 7u);
        EXPECT_EQ(titles[4], "Tiers");
        EXPECT_EQ(titles[5], "Affaire");
    }
    // "Courses" (item 3) for both rows, one action; then month 5, then none.
    EXPECT_TRUE(v.ApplyFieldChoice(16, 3));
    for (uint32_t id : {a, b})
        EXPECT_EQ(list->GetOperation(id).Get(Operation::categorie), courses);
    EXPECT_TRUE(v.ApplyFieldChoice(14, 5));
    EXPECT_EQ(list->GetOperation(a).Get(Operation::mois), 5);
    EXPECT_EQ(list->GetOperation(b).Get(Operation::mois), 5);
    {
        // A new menu is built from the changed records: both now have month 5, so May is checked
        // where nothing was before.
        Select(v, {0, 1});
        CPMenu menu(int16_t(0));
        v.BuildContextMenu(menu);
        KeptMenuPeer* mois = subMenu(menu, 3);
        ASSERT_NE(mois, nullptr);
        Str255 may;
        EXPECT_EQ(checked(*mois), std::vector<std::string>{Utf8(CPGetMonthName(5, may))});
    }
    // One step takes back the months and leaves the category "Courses", which shows that the two
    // choices were separate actions.
    ASSERT_TRUE(list->GetUndoHandler().UndoLastAction());
    EXPECT_EQ(list->GetOperation(a).Get(Operation::mois), 3);
    EXPECT_EQ(list->GetOperation(a).Get(Operation::categorie), courses);
    Select(v, {0, 1});
    // The fixed item stands for no category and writes 0.
    EXPECT_TRUE(v.ApplyFieldChoice(16, 1));
    EXPECT_EQ(list->GetOperation(b).Get(Operation::categorie), 0);
    // Past the set's records, nothing.
    EXPECT_FALSE(v.ApplyFieldChoice(16, 4));
    EXPECT_FALSE(v.ApplyFieldChoice(14, 13));
}

TEST_F(CommandsTest, OnlyOneDraggedSubOperationFindsTheDropPlacesOperation)
{
    const uint32_t a = Add("A", -10, Day(1, 3, 2025));
    AddSous(a, -4);
    AddSous(a, -3);
    const uint32_t b = Add("B", -2, Day(2, 3, 2025));
    QLMCompteListView& v = OpenSentView();
    uint32_t rowA = 0;
    ASSERT_TRUE(sentList->FindOperationRow(a, rowA));
    sentList->SetOperationExpanded(rowA, true);
    uint32_t rowB = 0;
    ASSERT_TRUE(sentList->FindOperationRow(b, rowB));
    // A is row rowA counted from 1, so its first sub-operation, one row below, is line rowA
    // counted from 0.
    const int32_t firstSub = int32_t(rowA); // 0-based line of the row after A
    ASSERT_EQ(sentList->GetRowType(rowA + 1), kListRowSousOperation);
    Select(v, {firstSub});
    // Only a single sub-operation can be dragged to a new place; two of them, or an operation's
    // row, cannot.
    EXPECT_TRUE(v.CanReorderLines());
    Select(v, {firstSub, firstSub + 1});
    EXPECT_FALSE(v.CanReorderLines());
    Select(v, {int32_t(rowB - 1)});
    EXPECT_FALSE(v.CanReorderLines());
    uint32_t target = 0;
    // The operation found is that of the line given: B for its own line, and A for the line of A's
    // second sub-operation. The number of rows is one past the last line and finds nothing.
    EXPECT_TRUE(v.GetDropTarget(int32_t(rowB - 1), target));
    EXPECT_EQ(target, b);
    EXPECT_TRUE(v.GetDropTarget(firstSub + 1, target));
    EXPECT_EQ(target, a);
    EXPECT_FALSE(v.GetDropTarget(int32_t(sentList->CountRows()), target));
    // Dropped above B: two rows stay where they are, one goes to B.
    Operation opA, opB;
    Select(v, {firstSub, firstSub + 1});
    ASSERT_TRUE(sentList->FindOperationRow(b, rowB));
    // MoveLines has to refuse the pair by itself, as it is called here without asking
    // CanReorderLines first.
    v.MoveLines({firstSub, firstSub + 1}, int32_t(rowB - 1));
    compte.ReadOperation(b, opB);
    EXPECT_EQ(opB.Get(Operation::sousOpsNbr), 0);
    Select(v, {firstSub});
    // This list only records commands, yet the account changes, so the move does not go through
    // ProcessCommand. One part is left with A and one is now with B.
    v.MoveLines({firstSub}, int32_t(rowB - 1));
    compte.ReadOperation(a, opA);
    compte.ReadOperation(b, opB);
    EXPECT_EQ(opA.Get(Operation::sousOpsNbr), 1);
    EXPECT_EQ(opB.Get(Operation::sousOpsNbr), 1);
}

TEST_F(CommandsTest, TheCursorShowsWhereADoubleClickReconcilesOrSettlesAndANoteIsTheNoteColumnsTip)
{
    const uint32_t a = Add("Loyer", -500, Day(1, 3, 2025));
    Add("Sans note", -5, Day(2, 3, 2025));
    // Longer than the 255 characters a Str255 can hold, so that the cut shows.
    QLMSmallNoteText note{std::string(300, 'n'), {}};
    compte.SetNote(kQLMNoteOperation, a, 0, note, QLMSmallNoteInfos{});
    QLMCompteListView& v = OpenSentView();
    struct OptionPlatform : QLMTestListPlatform {
        using QLMTestListPlatform::QLMTestListPlatform;
        uint16_t KeyModifiers() override { return held; }
        uint16_t held = 0;
    };
    auto platform = std::make_unique<OptionPlatform>(&beeps);
    // Taken before the object is handed over to the platform services, which own it from then on.
    // The reference lets each case change the modifiers held and is good only while this platform
    // is installed.
    OptionPlatform& keys = *platform;
    CPSetPlatformServices(std::move(platform));
    struct Case {
        uint8_t mode;
        uint16_t modifiers;
        bool special;
    } cases[] = {
        {kListModePointage, 0, true},  {kListModePointage, kCPOptionKey, false}, {kListModeReglement, 0, true},
        {kListModeReglement, kCPOptionKey, false}, {kListModeSaisie, 0, false}, {kListModeSaisie, kCPOptionKey, true},
    };
    for (const Case& c : cases) {
        SetMode(*sentList, c.mode);
        keys.held = c.modifiers;
        // Cleared before each case. An ordinary case expects exactly 1, so AdjustCursor has to set
        // the cursor even when there is nothing special to show.
        factory.cursor = 0;
        Rect area;
        v.AdjustCursor(Point{1, 1}, area);
        // In the clearing and settling modes the cursor is special unless Option is held; in entry
        // mode it is special only with Option. This matches where a double click in column 7 sends
        // 3015 or 3016.
        EXPECT_EQ(factory.cursor != 1, c.special) << int(c.mode) << "/" << c.modifiers;
    }
    // The note column of the first line gives its note cut to 255; another line or column nothing.
    CPListHeader& header = sentList->GetHeader();
    // One pixel inside the column, so that the point does not fall on its border. Column 4 is the
    // note's, and 7 is any other one.
    const int16_t noteX = int16_t(header.GetColumnLeft(header.FindColumn(4)) + 1);
    const int16_t otherX = int16_t(header.GetColumnLeft(header.FindColumn(7)) + 1);
    const int16_t height = v.GetLineHeight();
    uint32_t rowA = 0;
    ASSERT_TRUE(sentList->FindOperationRow(a, rowA));
    // There are two lines, 0 and 1, so the other one is whichever is not the line of A.
    const int16_t lineA = int16_t(rowA - 1), other = int16_t(rowA == 1 ? 1 : 0);
    Str255 tip;
    Rect area;
    // A Point holds its vertical coordinate first, so the line comes before the column. The area
    // returned starts at the top of the line.
    ASSERT_TRUE(v.GetToolTip(Point{int16_t(lineA * height + 1), noteX}, tip, area));
    EXPECT_EQ(tip[0], 255);
    EXPECT_EQ(area.top, lineA * height);
    EXPECT_FALSE(v.GetToolTip(Point{int16_t(other * height + 1), noteX}, tip, area));
    // When there is no note the tip is emptied as well, so the text of the previous call cannot be
    // shown by mistake.
    EXPECT_EQ(tip[0], 0);
    EXPECT_FALSE(v.GetToolTip(Point{int16_t(lineA * height + 1), otherX}, tip, area));
}

TEST_F(CommandsTest, RowsGoOutAsTextAndSubOperationRowsAlsoAsRows)
{
    const uint32_t a = Add("Courses", -10, Day(1, 3, 2025));
    AddSous(a, -4);
    AddSous(a, -3);
    Add("Loyer", -2, Day(2, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    QLMCompteListView v(compte, *list, nullptr, nullptr, 3, 0, 83, 900, 400, 0, list->GetHeader());
    uint32_t rowA = 0;
    ASSERT_TRUE(list->FindOperationRow(a, rowA));
    list->SetOperationExpanded(rowA, true);
    // Looked up again after the expansion. From here lineA is the operation and firstSub, one line
    // below it, its first sub-operation.
    ASSERT_TRUE(list->FindOperationRow(a, rowA));
    const int64_t lineA = rowA - 1, firstSub = rowA;
    // Splits at each line end and drops whatever follows the last one, so an empty text gives no
    // records at all.
    auto records = [](const std::string& text) {
        std::vector<std::string> out;
        for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            out.push_back(text.substr(at, end - at));
        return out;
    };
    // The operation and one of its sub-operations: the operation with both, as text only.
    TestDrag both(false);
    // An operation brings all its sub-operations, selected or not: 1 + 2 = 3 lines, and the one
    // that is selected too is not written twice.
    v.WriteRows(&both, 1, {lineA, firstSub});
    const std::vector<std::string> lines = records(both.items[0].flavors[CPFourCC("TEXT")]);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Courses"), std::string::npos);
    EXPECT_EQ(both.items[0].flavors.count(CPFourCC("ssOp")), 0u);
    // Sub-operation rows alone: no text, their rows under 'ssOp'.
    TestDrag subs(false);
    v.WriteRows(&subs, 1, {firstSub, firstSub + 1});
    EXPECT_TRUE(records(subs.items[0].flavors[CPFourCC("TEXT")]).empty());
    // The flavour holds the list's row records one after the other in their raw bytes, so its size
    // must be a multiple of that record's size.
    const std::string rows = subs.items[0].flavors[CPFourCC("ssOp")];
    ASSERT_EQ(rows.size(), 2 * sizeof(ListDataItem));
    // GetRow counts from 1, so the line is raised by 1.
    const ListDataItem first = list->GetRow(uint32_t(firstSub + 1));
    EXPECT_EQ(std::memcmp(rows.data(), first.Bytes(), sizeof(ListDataItem)), 0);
    // The selection is what a drag carries.
    Select(v, {int32_t(lineA)});
    TestDrag selected(true);
    v.AddDragItems(&selected, 1);
    EXPECT_EQ(records(selected.items[0].flavors[CPFourCC("TEXT")]).size(), 3u);
}

TEST_F(CommandsTest, TextAndTextOrAccountFilesDropInSubOperationRowsMoveWithinTheList)
{
    Add("Loyer", -500, Day(1, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    QLMCompteListView v(compte, *list, nullptr, nullptr, 3, 0, 83, 900, 400, 0, list->GetHeader());
    TestDrag out(false);
    // The text to drop is what the list itself writes, so the test follows the format if it
    // changes.
    v.WriteRows(&out, 1, {0});
    const std::string text = out.items[0].flavors[CPFourCC("TEXT")];
    const std::string folder = TestFolder(true);
    // A minimal QIF file with one operation: D is the date, T the amount with a decimal comma, P
    // the payee, and ^ ends the record. The lines end with a carriage return only.
    std::ofstream(folder + "/releve.qif", std::ios::binary) << "!Type:Bank\rD01/03/2025\rT-12,50\rPBoulangerie\r^\r";
    std::ofstream(folder + "/photo.png", std::ios::binary) << "\x89PNG";
    struct Case {
        const char* what;
        bool fromSame;
        TestDrag::Item item;
        bool taken;
    } cases[] = {
        {"text from elsewhere", false, {{{CPFourCC("TEXT"), text}}, ""}, true},
        {"its own text", true, {{{CPFourCC("TEXT"), text}}, ""}, false},
        {"its own sub-operation rows", true, {{{CPFourCC("ssOp"), std::string(10, '\2')}}, ""}, true},
        {"a QIF file", false, {{}, folder + "/releve.qif"}, true},
        {"a picture", false, {{}, folder + "/photo.png"}, false},
        {"nothing", false, {{}, ""}, false},
    };
    for (const Case& c : cases) {
        TestDrag drag(c.fromSame, {c.item});
        // What is answered is whether the drag is taken. The source matters for text, which is
        // refused when it comes from this same list, and the list's own sub-operation rows are
        // taken.
        EXPECT_EQ(v.IsDragFromSelf(&drag, 1), c.taken) << c.what;
    }
    // Dropped text: the same operation again, one undoable drop.
    TestDrag text1(false, {cases[0].item});
    // AcceptsDrop carries out the drop, and does not only test for it: a second "Loyer" is in the
    // list afterwards.
    ASSERT_TRUE(v.AcceptsDrop(&text1, 1));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Loyer", "Loyer"}));
    Str255 undo = {0};
    list->GetUndoHandler().GetLastAction()->GetUndoText(undo);
    EXPECT_EQ(Utf8(undo), "Annuler Déposer");
    ASSERT_TRUE(list->GetUndoHandler().UndoLastAction());
    EXPECT_EQ(Labels(), std::vector<std::string>{"Loyer"});
    // A dropped QIF file is imported; a picture is refused.
    TestDrag qif(false, {cases[3].item});
    ASSERT_TRUE(v.AcceptsDrop(&qif, 1));
    // The first operation and the imported one; the dropped copy was undone above.
    EXPECT_EQ(Live().size(), 2u);
    TestDrag picture(false, {cases[4].item});
    // The refusal also leaves the account as it was.
    EXPECT_FALSE(v.AcceptsDrop(&picture, 1));
    EXPECT_EQ(Live().size(), 2u);
}

TEST_F(CommandsTest, CopyWithTheOptionKeyWritesTheChosenFieldsAndSubOperationsOnlyWithTheirCount)
{
    const uint32_t a = Add("Courses", -10, Day(1, 3, 2025));
    AddSous(a, -4);
    OpenList();
    SortBy(kClassementDate, true);
    struct Presenter : CPImExColumnPresenter {
        // Installs itself and keeps the former presenter, which the destructor puts back.
        Presenter() : previous(CPSetImExColumnPresenter(this)) {}
        ~Presenter() override { CPSetImExColumnPresenter(previous); }
        bool RunExport(ConstStringPtr t, ConstStringPtr b, const std::vector<std::string>&, bool&, bool,
                       std::vector<int16_t>& chosen) override
        {
            // Records the dialog's title and button, then answers with the fields the test has
            // set. With confirm false the answer counts as cancelled.
            title = Utf8(t);
            button = Utf8(b);
            chosen = fields;
            return confirm;
        }
        bool RunImport(CPFormattedStream&, uint32_t, const std::vector<std::string>&, std::vector<int16_t>&,
                       bool&) override
        {
            return false;
        }
        bool RunPrintColumns(const std::vector<std::string>&, std::vector<int16_t>&) override { return false; }
        CPImExColumnPresenter* previous;
        std::vector<int16_t> fields;
        bool confirm = true;
        std::string title, button;
    } columns;
    view.selected = {1};
    // The handle filled in belongs to the caller and is disposed of once its text is copied. Its
    // size gives the length, as the data need not end with a zero. No text on the clipboard gives
    // an empty string.
    auto copied = [] {
        Handle h = nullptr;
        std::string text;
        if (CPGetClipboard(CPFourCC("TEXT"), h)) {
            text = CPMacRomanBytesToUTF8(std::string_view(*h, CPGetHandleSize(h)));
            CPDisposeHandle(h);
        }
        return text;
    };
    struct OptionPlatform : QLMTestListPlatform {
        using QLMTestListPlatform::QLMTestListPlatform;
        // Option is held for the whole rest of the test, which is what makes CopySelection ask for
        // the fields.
        uint16_t KeyModifiers() override { return kCPOptionKey; }
    };
    CPSetPlatformServices(std::make_unique<OptionPlatform>(&beeps));
    // Label and amount: the operation's line alone.
    columns.fields = {3, 15};
    list->CopySelection();
    EXPECT_EQ(columns.title, "Format de copie");
    EXPECT_EQ(columns.button, "Copier");
    // Fields are separated by a tab, the amount has a decimal comma, and each line ends with CR
    // LF.
    EXPECT_EQ(copied(), "Courses\t-10,00\r\n");
    // With the count of sub-operations, its sub-operation's line follows.
    columns.fields = {3, 23};
    list->CopySelection();
    // The first line gives the label and a count of 1. The sub-operation's own line has both
    // fields empty, so only the tab is left.
    EXPECT_EQ(copied(), "Courses\t1\r\n\t\r\n");
    // Cancelled: nothing copied.
    columns.confirm = false;
    // A known text is put there first, so an emptied or overwritten clipboard could not pass for
    // one left alone.
    CPGetPlatformServices().SetClipboardText("avant");
    list->CopySelection();
    EXPECT_EQ(copied(), "avant");
}

TEST_F(CommandsTest, ThePredefinedPopUpsListTheirRecordsAndTheChosenOneStartsTheEntry)
{
    struct PopUpList : QLMCompteList {
        using QLMCompteList::QLMCompteList;
        // The list reaches its pop-ups through these two methods, so the tests give it buttons
        // that stand in no window.
        CPMenuButton* GetNewOperationPopUp() override { return operations; }
        CPMenuButton* GetNewSousOperationPopUp() override { return sousOperations; }
        CPMenuButton* operations = nullptr;
        CPMenuButton* sousOperations = nullptr;
    };
    // The name is given in UTF-8 and converted, since "Électricité" would otherwise be stored with
    // wrong characters. The new id is returned to be compared with what the dialogs receive.
    auto addTo = [](CPResourceSet& set, const char* name, const void* record, size_t size) {
        const ResID id = set.NewUniqueId();
        Str255 text;
        CPUTF8StringToPString(name, text);
        set.AddResource(id, text, record, int32_t(size));
        return id;
    };
    OpPredefinie op;
    InitOpPredefinie(op);
    SousOpPredefinie sousOp;
    InitSousOpPredefinie(sousOp);
    CPResourceSet& predefined = *compte.GetOpPredsSet();
    addTo(predefined, "Loyer", &op, sizeof op);
    const ResID subscription = addTo(*compte.GetSsOpPredsSet(), "Abonnement", &sousOp, sizeof sousOp);
    Add("Courses", -10, Day(1, 3, 2025));
    CPPullDownButton operations(nullptr, nullptr, 3110, nullptr, nullptr, 1, 0, 0, 46, 28, 0, 136);
    CPPullDownButton sousOperations(nullptr, nullptr, 3111, nullptr, nullptr, 2, 0, 0, 46, 28, 0, 137);
    PopUpList popUps(compte);
    // The buttons are known to the list before it opens, and right after the opening they are
    // expected to be filled.
    popUps.operations = &operations;
    popUps.sousOperations = &sousOperations;
    popUps.SetListView(&view);
    popUps.GetHeader().SetScreenWidth(1024);
    popUps.OpenList(nullptr);
    // Entry 0 is the pull-down's own title, which is empty here. The command for a new record
    // comes next, and the predefined ones follow a separator.
    auto entries = [](CPPullDownButton& b) { return dynamic_cast<CPRecordingPopUp&>(*b.GetPopUpButton()).entries; };
    EXPECT_EQ(entries(operations), (std::vector<std::string>{"", "Nouvelle opération...", "-", "Loyer"}));
    EXPECT_EQ(entries(sousOperations), (std::vector<std::string>{"", "Nouvelle sous-opération...", "-", "Abonnement"}));
    // A predefined operation made later appears at once.
    const ResID rent = addTo(predefined, "Électricité", &op, sizeof op);
    EXPECT_EQ(entries(operations),
              (std::vector<std::string>{"", "Nouvelle opération...", "-", "Loyer", "Électricité"}));
    // The chosen item starts the entry dialog, and the choice is cleared.
    std::vector<ResID> started;
    // Notes which predefined operation the entry starts from, then returns false, so no operation
    // is added.
    dialogs.operationDialog = [&](QLMCompte&, QLMOperationDialogRun& run) {
        started.push_back(run.startPredefinie);
        return false;
    };
    // Index 4 counts from the title at 0, so it is "Électricité", the second record. Index 1 is
    // the plain new operation, which starts from no record and gives 0.
    operations.GetPopUpButton()->SelectPlatformIndex(4);
    popUps.DoCommand(3110);
    operations.GetPopUpButton()->SelectPlatformIndex(1);
    popUps.DoCommand(3110);
    EXPECT_EQ(started, (std::vector<ResID>{rent, 0}));
    EXPECT_EQ(operations.GetPopUpButton()->SelectedPlatformIndex(), 0);
    // The sub-operation pop-up's choice goes to the selected operation's first sub-operation dialog.
    uint32_t row = 0;
    // The one operation is in the last row of the list, and its row number is needed to select it.
    ASSERT_TRUE(popUps.FindOperationRow(ListRowFirst(popUps.GetRow(popUps.CountRows())), row));
    view.selected = {row};
    dialogs.sousOperationDialog = [](bool, const Operation&, SousOperation&) { return false; };
    // The title, the new entry and the separator take 0 to 2, so 3 is the first record,
    // "Abonnement".
    sousOperations.GetPopUpButton()->SelectPlatformIndex(3);
    popUps.DoCommand(3111);
    ASSERT_EQ(dialogs.sousOperationModes.size(), 1u);
    EXPECT_EQ(dialogs.sousOperationModes[0].predefinie, subscription);
}

// The selections, colour, notes, enclosures and actions pull-downs: what the
// list puts in them and what their chosen item runs.
TEST_F(CommandsTest, TheToolbarPullDownsListTheSelectionsMarkTheColourAndRunTheChosenItem)
{
    struct PopUpList : QLMCompteList {
        using QLMCompteList::QLMCompteList;
        CPMenuButton* GetSelectionsPopUp() override { return selections; }
        CPMenuButton* GetColorPopUp() override { return colours; }
        CPMenuButton* GetNotesPopUp() override { return notes; }
        CPMenuButton* GetEnclosuresPopUp() override { return enclosures; }
        CPMenuButton* GetActionsPopUp() override { return actions; }
        // The commands the notes, enclosures and actions items stand for are recorded, not run.
        bool ProcessCommand(CPCommandID command) override
        {
            // Commands outside 3109 to 3121 really run. The pull-downs' own commands 3112 and 3117
            // lie inside the range, yet only the chosen item's command is expected in sent, so
            // DoCommand has to turn the choice into a command before it gets here.
            if (command < 3109 || command > 3121)
                return QLMCompteList::ProcessCommand(command);
            sent.push_back(command);
            return true;
        }
        CPMenuButton *selections = nullptr, *colours = nullptr, *notes = nullptr, *enclosures = nullptr,
                     *actions = nullptr;
        std::vector<CPCommandID> sent;
    };
    struct Dialogs : QLMTestDialogs {
        bool ChooseResource(QLMCompte&, ConstStringPtr prompt, CPResourceSet&, ResID& outId) override
        {
            // The prompt is kept so the question can be checked. An id of 0 plays the cancelled
            // dialog.
            selectionPrompts.push_back(Utf8(prompt));
            outId = chosenSelection;
            return chosenSelection != 0;
        }
        ResID chosenSelection = 0;
        std::vector<std::string> selectionPrompts;
    } chooser;
    struct Details : QLMCompteDetailWindows {
        std::unique_ptr<QLMDetailCriteria> BuildCriteria(QLMCompte&, const QLMSelectionMask&) override
        {
            return std::make_unique<QLMDetailCriteria>();
        }
        QLMCompteModuleLink* OpenSelectionDetail(QLMCompte&, std::unique_ptr<QLMDetailCriteria>,
                                                 const QLMSelectionMask&, ConstStringPtr name) override
        {
            // Only the name of the detail is kept; no window is made, and null is returned for it.
            opened.push_back(Utf8(name));
            return nullptr;
        }
        QLMCompteModuleLink* OpenReleveDetail(QLMCompte&, ConstStringPtr) override { return nullptr; }
        std::vector<std::string> opened;
    } details;
    // This is a global setting, so the former value is kept and put back at the end of the test.
    QLMCompteDetailWindows* previousDetails = QLMSetCompteDetailWindows(&details);

    // A saved selection: the labels holding "Loyer".
    QLMSelectionMaskHolder mask;
    mask.Get().SetText(QLMSelectionMask::libelle, std::string_view("Loyer"));
    mask.Get().Set(QLMSelectionMask::libelleOperator, uint8_t(1));
    mask.Get().Set(QLMSelectionMask::selectionMode, int16_t(kListMaskAll));
    CPResourceSet& saved = *compte.GetSelectionsSet();
    const ResID loyers = saved.NewUniqueId();
    Str255 name;
    saved.AddResource(loyers, CPSetPString(name, "Loyers"), &mask.Get(), int32_t(sizeof(QLMSelectionMask)));
    Add("Loyer janvier", -650, Day(5, 1, 2025));
    Add("Salaire", 2400, Day(28, 1, 2025));

    CPPullDownButton selections(nullptr, nullptr, 3124, nullptr, nullptr, 1, 0, 0, 46, 28, 0, 49);
    CPPullDownButton colours(nullptr, nullptr, 3125, nullptr, nullptr, 2, 0, 0, 46, 28, 0, 43);
    CPPullDownButton notes(nullptr, nullptr, 3117, nullptr, nullptr, 5, 0, 0, 46, 28, 0, 141);
    CPPullDownButton enclosures(nullptr, nullptr, 3112, nullptr, nullptr, 6, 0, 0, 46, 28, 0, 142);
    CPPullDownButton actions(nullptr, nullptr, 3126, nullptr, nullptr, 7, 0, 0, 46, 28, 0, 76);
    list = std::make_unique<PopUpList>(compte);
    // The list is held by the fixture under its base type; this pointer gives access to the
    // members added above.
    auto* popUps = static_cast<PopUpList*>(list.get());
    popUps->selections = &selections;
    popUps->colours = &colours;
    popUps->notes = &notes;
    popUps->enclosures = &enclosures;
    popUps->actions = &actions;
    popUps->SetListView(&view);
    popUps->GetHeader().SetScreenWidth(1024);
    // Set before the list opens, so the mark is expected to be there from the start.
    popUps->SetColorMode(4);
    popUps->OpenList(nullptr);
    auto peer = [](CPPullDownButton& b) -> CPRecordingPopUp& { return dynamic_cast<CPRecordingPopUp&>(*b.GetPopUpButton()); };
    // Chooses an item as the user would and runs the pull-down's command. The choice must go back
    // to the title afterwards, or the last item would remain chosen.
    auto choose = [&](CPPullDownButton& b, int item, CPCommandID command) {
        peer(b).SelectPlatformIndex(item);
        popUps->DoCommand(command);
        EXPECT_EQ(peer(b).SelectedPlatformIndex(), 0) << command << ": the choice is cleared";
    };
    EXPECT_EQ(peer(selections).entries, (std::vector<std::string>{"", "Tout montrer", "Montrer...", "Détail...", "-",
                                                                   "Loyers", "-", "Supprimer"}));
    // Mode 4 (by payment mode) is the seventh item; the peer counts the pull-down's title first.
    EXPECT_EQ(peer(colours).checks, (std::set<int>{8}));

    // Colour modes and items, both ways; the modes without an item read as the second.
    const std::pair<int16_t, uint8_t> items[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 7}, {6, 8}, {7, 4}};
    for (const auto& [item, mode] : items) {
        EXPECT_EQ(QLMCompteList::PopUpItemToColorMode(item), mode) << item;
        EXPECT_EQ(QLMCompteList::ColorModeToPopUpItem(mode), item) << int(mode);
    }
    for (uint8_t mode : {5, 6, 9})
        EXPECT_EQ(QLMCompteList::ColorModeToPopUpItem(mode), 2) << int(mode);
    // An item past the last one reads as mode 1, the mode of the second item.
    EXPECT_EQ(QLMCompteList::PopUpItemToColorMode(8), 1);
    // "Selon la catégorie" chosen: the mode, its mark, and the views told.
    choose(colours, 4, 3125);
    EXPECT_EQ(popUps->GetListPrefs().Get(QLMCompteListPrefs::colorMode), 3);
    EXPECT_EQ(peer(colours).checks, (std::set<int>{5}));

    // Notes, enclosures and actions: each item runs its command.
    view.selected = {1};
    const struct {
        CPPullDownButton* popUp;
        CPCommandID command;
        int item;
        CPCommandID runs;
    } runs[] = {
        {&notes, 3117, 1, 3118},      {&notes, 3117, 2, 3119},      {&enclosures, 3112, 1, 3113},
        {&enclosures, 3112, 2, 3114}, {&enclosures, 3112, 3, 3115}, {&enclosures, 3112, 4, 3116},
        {&actions, 3126, 1, 3109},    {&actions, 3126, 2, 3121},
    };
    for (const auto& r : runs) {
        choose(*r.popUp, r.item, r.command);
        EXPECT_EQ(popUps->sent, std::vector<CPCommandID>{r.runs}) << r.command << " item " << r.item;
        // Emptied for the next case, which expects a single command.
        popUps->sent.clear();
    }
    // The title item alone runs nothing.
    choose(notes, 0, 3117);
    EXPECT_TRUE(popUps->sent.empty());

    // A saved selection narrows the list; "Tout montrer" lists everything again.
    choose(selections, 5, 3124);
    EXPECT_EQ(Labels(), std::vector<std::string>{"Loyer janvier"});
    choose(selections, 1, 3124);
    EXPECT_EQ(Labels().size(), 2u);
    // "Détail..." opens a detail of a fresh mask; with the option key a saved
    // selection opens its detail under its name, the list left as it is.
    choose(selections, 3, 3124);
    struct OptionPlatform : QLMTestListPlatform {
        using QLMTestListPlatform::QLMTestListPlatform;
        uint16_t KeyModifiers() override { return kCPOptionKey; }
    };
    CPSetPlatformServices(std::make_unique<OptionPlatform>(&beeps));
    choose(selections, 5, 3124);
    // The platform without Option comes back here, so the next choices are made as plain ones.
    CPSetPlatformServices(std::make_unique<QLMTestListPlatform>(&beeps));
    EXPECT_EQ(details.opened, (std::vector<std::string>{"", "Loyers"}));
    EXPECT_EQ(Labels().size(), 2u);
    // "Supprimer" asks which selection goes; cancelled, it stays; removed, the menu loses it.
    choose(selections, 7, 3124);
    EXPECT_EQ(chooser.selectionPrompts, std::vector<std::string>{"Indiquez la sélection à supprimer"});
    EXPECT_TRUE(saved.HasResource(loyers));
    chooser.chosenSelection = loyers;
    choose(selections, 7, 3124);
    EXPECT_FALSE(saved.HasResource(loyers));
    // With the last saved selection gone, both separators and "Supprimer" leave the menu too.
    EXPECT_EQ(peer(selections).entries, (std::vector<std::string>{"", "Tout montrer", "Montrer...", "Détail..."}));
    // The list belongs to the fixture and would outlive the buttons, which are local to this test
    // and to which it holds pointers, so it is destroyed here first.
    list.reset();
    QLMSetCompteDetailWindows(previousDetails);
}

TEST_F(CommandsTest, TheCurrencyPopUpsChoiceBecomesTheListsCurrencyAndTheListsCurrencyIsChosenThere)
{
    // In the same order as the pop-up's items below, so that item 2 is the second currency, the
    // dollar.
    group.devises = {{"EUR", "Euro", "Euro", "€"}, {"USD", "Dollar", "Dollar US", "$"}};
    struct CurrencyList : QLMCompteList {
        using QLMCompteList::QLMCompteList;
        CPMenuButton* GetCurrencyPopUpControl() override { return popUp; }
        CPMenuButton* popUp = nullptr;
    };
    CPPopUpButton popUp(nullptr, nullptr, 9200, nullptr, nullptr, 1, 0, 0, 80, 22, 0);
    for (const char* name : {"Euro", "Dollar"}) {
        Str255 text;
        CPUTF8StringToPString(name, text);
        popUp.AppendItem(text, true, false, false);
    }
    CurrencyList currencies(compte);
    currencies.popUp = &popUp;
    currencies.SetListView(&view);
    currencies.OpenList(nullptr);
    // Setting the value alone only moves the pop-up; the command sent next makes the list read it.
    // The choice must then be both the list's current currency and the one in its preferences.
    popUp.SetValue(2);
    EXPECT_TRUE(currencies.DoCommand(9200));
    EXPECT_EQ(currencies.GetCurrency(), DeviseCode::FromText("USD"));
    EXPECT_EQ(currencies.GetListPrefs().Get(QLMCompteListPrefs::devise), DeviseCode::FromText("USD"));
    // The other direction: a currency set on the list moves the pop-up back to item 1.
    currencies.SetCurrency(DeviseCode::FromText("EUR"));
    EXPECT_EQ(popUp.GetValue(), 1);
}

// ---- Following a transfer

class FollowTransferTest : public CommandsTest {
protected:
    FollowTransferTest() : carte(&container, &group, "Carte", &QLMMakeRealTotaux)
    {
        // Both accounts count as open at first, as the transfer has to be written in each of them.
        group.open = {&compte, &carte};
        container.open = {&compte, &carte};
        carte.OpenDocument();
        // The totals are made by QLMMakeRealTotaux. The cast to a reference throws if they are of
        // another kind, which stops the test at once.
        dynamic_cast<QLMCompteTotaux&>(*carte.GetTotaux()).Rebuild();
    }
    // The list is destroyed before the account and the view it was given.
    ~FollowTransferTest() override { carteList.reset(); }
    QLMListTestCompte carte;
    QLMTestListView carteView;
    std::unique_ptr<QLMCompteList> carteList;
};

TEST_F(FollowTransferTest, AClosedDestinationIsOpenedOnTheCounterpart)
{
    CPFileSpec spec;
    carte.GetFileSpec(spec);
    Str255 name;
    carte.GetName(name);
    CompteTarget record;
    ResID destination = 0;
    // Registers the second account as a destination of the first. The id it returns is what links
    // the operation to that account.
    ASSERT_TRUE(compte.AddDestination(spec, name, destination, record));
    Add("Autre", -3, Day(1, 3, 2025));
    const uint32_t transfer = Add("Virement", -10, Day(2, 3, 2025), kOpEngage,
                                  [&](Operation& op) { op.Set(Operation::virementId, int16_t(destination)); });
    Operation op;
    compte.ReadOperation(transfer, op);
    // Makes the counterpart in the other account and changes the local operation, which must then
    // be written back by ChangeOperation. Without that second step the stored operation would lack
    // what the update has put in it.
    ASSERT_TRUE(compte.UpdateVirement(transfer, op, true, false, true, true));
    compte.ChangeOperation(transfer, op);
    const uint32_t plain = Add("Sans lien", -5, Day(3, 3, 2025));
    carteList = std::make_unique<QLMCompteList>(carte);
    carteList->SetListView(&carteView);
    // Opened after the transfer is made, so the counterpart is among its rows.
    carteList->OpenList(nullptr);
    carteList->SetSortKeys(kClassementDate, true, 0, true);
    OpenList();
    SortBy(kClassementDate, true);
    // The destination closed: following opens it.
    container.open = {&compte};
    container.openable = {&carte};
    container.events.clear();
    EXPECT_TRUE(list->FollowTransfer(transfer));
    EXPECT_EQ(container.events, (std::vector<std::string>{"open", "CONT 8"}));
    ASSERT_EQ(carteView.selected.size(), 1u);
    // The selected row is checked by its label, as its operation has an id of its own in the other
    // account.
    EXPECT_EQ(Text(carteList->GetOperation(ListRowFirst(carteList->GetRow(carteView.selected[0])))
                       .Text(Operation::libelle)),
              "Virement");
    presenter.shown.clear();
    // An operation without a transfer fails with one message, and nothing is opened.
    EXPECT_FALSE(list->FollowTransfer(plain));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
              "Vous devez sélectionner une opération ayant fait l'objet d'un virement avec lien dynamique.");
}

// The list whose document template is a file of the test's.
class TemplateList : public QLMCompteList {
public:
    TemplateList(QLMCompte& compte, const CPFileSpec& file) : QLMCompteList(compte), fFile(file) {}
    bool ChooseDocumentTemplate(int16_t, CPFileSpec& out) override
    {
        // Gives the test's file and reports it as chosen, so no dialog is needed to pick a
        // template.
        out = fFile;
        return true;
    }
    // Shown in the view, its last row, an operation, selected.
    void ShowWithLastRowSelected(QLMTestListView& view)
    {
        SetListView(&view);
        GetHeader().SetScreenWidth(1024);
        OpenList(nullptr);
        // Rows count from 1, so the number of rows is also the last row. The check that follows
        // makes sure that it is an operation, since a document is made from one.
        view.selected = {CountRows()};
        EXPECT_EQ(GetRowType(CountRows()), kListRowOperation);
    }

private:
    CPFileSpec fFile;
};

TEST_F(CommandsTest, ADocumentsVariablesGiveTheVatAndTheFieldsOfTheThirdParty)
{
    UserTiers t;
    InitUserTiers(t);
    t.SetText(UserTiers::nom, std::string_view("Dupont"));
    t.SetText(UserTiers::prenom, std::string_view("Jean"));
    CPResourceSet* tiers = compte.GetTiersSet();
    ASSERT_NE(tiers, nullptr);
    const ResID id = tiers->NewUniqueId();
    Str255 name;
    CPUTF8StringToPString("Dupont SA", name);
    // The record is named "Dupont SA" while its fields hold "Dupont" and "Jean", so the variable
    // for the name and those for the fields cannot be mistaken for one another.
    tiers->AddResource(id, name, &t, int32_t(sizeof t));
    Add("Facture 3/25", 120, Day(1, 3, 2025), kOpEngage, [&](Operation& op) {
        op.Set(Operation::tiers, id);
        op.Set(Operation::montantTva, 20.0);
    });
    const std::string folder = TestFolder(true);
    // Names with blanks: a Word XML template, its guillemets in UTF-8.
    const std::string head = "<?xml version=\"1.0\"?><?mso-application progid=\"Word.Document\"?>";
    // Without a number the third party's name is given, with a number one of its fields, whether
    // or not a blank comes before the number. 999 is no field and gives an empty text, so nothing
    // stands between its two bars in the result.
    std::ofstream(folder + "/modele.xml", std::ios::binary)
        << head << "<t>«OP TIERS»|«OP TIERS5»|«OP TIERS 4»|«OP TIERS999»|«OP TVA»</t>";
    CPFileSpec model;
    ASSERT_TRUE(CPUTF8PathToFileSpec(folder + "/modele.xml", model));
    TemplateList templated(compte, model);
    templated.ShowWithLastRowSelected(view);
    // Answers the save dialog with this path, and records the name proposed and the documents
    // opened. The slash of the label is proposed as a dash.
    QLMTestSavePanel panel(folder + "/facture.xml");
    templated.GenerateDocuments();
    EXPECT_EQ(panel.proposed, "Facture 3-25");
    const std::string filled = CPReadTextFile(folder + "/facture.xml");
    // The head must come out unchanged; only the marked variables are replaced. The amount is
    // written with a decimal comma.
    EXPECT_EQ(filled, head + "<t>Dupont SA|Dupont|Jean||20,00</t>");
    EXPECT_EQ(panel.opened, std::vector<std::string>{folder + "/facture.xml"});
    // Filled into a desktop launcher: made, never opened, so never run.
    panel.target = folder + "/lanceur.desktop";
    templated.GenerateDocuments();
    EXPECT_TRUE(std::filesystem::exists(panel.target));
    // Still the one opened before.
    EXPECT_EQ(panel.opened.size(), 1u);
    // On a desktop that opens nothing, the document is made and that is said once.
    panel.opens = false;
    panel.target = folder + "/facture.xml";
    presenter.shown.clear();
    templated.GenerateDocuments();
    // The attempt is counted even though it fails, which makes two. The document itself has been
    // written by then.
    EXPECT_EQ(panel.opened.size(), 2u);
    EXPECT_EQ(presenter.shown,
              std::vector<std::string>{CPUTF8ToMacRomanBytes("Au moins un document n'a pu etre ouvert ou imprimé !")});
    // The view belongs to the fixture and outlives this local list, so they are separated before
    // the list is destroyed.
    templated.SetListView(nullptr);
}

// A document the template cannot make, over one of that name: the one there is
// kept, nothing is opened, and the refusal is said once.
TEST_F(CommandsTest, ADocumentThatCannotBeMadeKeepsTheOneItWouldReplaceAndSaysSoOnce)
{
    Add("Loyer", -500, Day(1, 3, 2025), kOpEngage);
    const std::string folder = TestFolder(true);
    // Well-formed XML with a variable in it, but without the mark of a Word, Excel or OpenDocument
    // file, which is what the refusal is about.
    std::ofstream(folder + "/autre.xml", std::ios::binary) << "<?xml version=\"1.0\"?><t>«OP LIB»</t>";
    // The document already there, whose content must be the same afterwards.
    std::ofstream(folder + "/loyer.xml", std::ios::binary) << "ancien";
    CPFileSpec model;
    ASSERT_TRUE(CPUTF8PathToFileSpec(folder + "/autre.xml", model));
    TemplateList templated(compte, model);
    templated.ShowWithLastRowSelected(view);
    QLMTestSavePanel panel(folder + "/loyer.xml");
    presenter.shown.clear();
    templated.GenerateDocuments();
    // Three things are checked together: the former content is kept, nothing is opened, and there
    // is exactly one message, which names the template.
    EXPECT_EQ(CPReadTextFile(folder + "/loyer.xml"), "ancien");
    EXPECT_TRUE(panel.opened.empty());
    EXPECT_EQ(presenter.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(
                                   "Le modèle « autre.xml » ne peut pas être rempli : ce fichier XML n'est ni un "
                                   "document Word ou Excel enregistré en XML, ni un document OpenDocument à plat.")});
    templated.SetListView(nullptr);
}

// The method is static, so no account or list is needed. A slash becomes a dash and all the
// leading dots go, not just the first.
TEST(CompteListDocumentName, TheLabelCutTo30WithoutSlashOrLeadingDot)
{
    struct Case {
        const char* label;
        const char* name;
    } cases[] = {
        {"Facture 12/2025", "Facture 12-2025"},
        {"..cache", "cache"},
        {"Une très longue facture de décembre", "Une très longue facture de déc"},
    };
    for (const Case& c : cases) {
        Str255 label;
        Str255 name;
        // Converted before the cut, which then counts characters: the last label keeps 30, up to
        // "déc", and none of its accented letters is split. In UTF-8 those 30 characters would
        // take 32 bytes.
        CPUTF8StringToPString(c.label, label);
        QLMCompteList::MakeDocumentName(CPPStringView(label), name);
        EXPECT_EQ(Utf8(name), c.name) << c.label;
    }
}

} // namespace

}  // namespace file_qlm_compte_list_commands_test
