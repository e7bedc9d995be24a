// The register's commands: their state by the selection, the keys, clicks
// and drags that send them, the context menu's order, following a
// transfer, and the entry actions with their Undo and Redo.
#include "account/list/QLMCompteListEntryActions.h"
#include "account/list/QLMCompteListFactory.h"
#include "account/list/QLMCompteListView.h"
#include "core/CPKeyEvent.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "ui/CPMenu.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::string Utf8(ConstStringPtr text) { return CPMacRomanBytesToUTF8(CPPStringView(text)); }

// The list that records the commands sent to it instead of running them.
class SentList : public QLMCompteList {
public:
    using QLMCompteList::QLMCompteList;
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
    MenuTexts() : fPrevious(CPSetMenuCommandTexts(this)) {}
    ~MenuTexts() override { CPSetMenuCommandTexts(fPrevious); }
    bool SetCommandText(CPCommandID command, ConstStringPtr text) override
    {
        texts[command] = Utf8(text);
        return true;
    }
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
    int AddItem(std::string_view utf8, bool enabled, bool checked, int32_t) override
    {
        items.push_back({std::string(utf8), enabled, checked});
        return CountItems();
    }
    int AddSubMenu(CPMenuPeer&, std::string_view utf8, bool enabled, int32_t tag) override
    {
        return AddItem(utf8, enabled, false, tag);
    }
    int AddSeparator() override { return AddItem("-", false, false, 0); }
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
    void RemoveItemsFrom(int index) override { items.resize(size_t(std::min<int>(index, CountItems()))); }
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

// List peers that record, menus that keep their items.
class ListAndMenuFactory : public CPRecordingListFactory {
public:
    std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu&) override
    {
        auto peer = std::make_unique<KeptMenuPeer>();
        lastMenu = peer.get();
        return peer;
    }
    KeptMenuPeer* lastMenu = nullptr;
};

class CommandsTest : public QLMCompteListTest {
protected:
    ~CommandsTest() override
    {
        lv.reset();
        sentList.reset();
    }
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
        QLMCompteListPrefs prefs = l.GetListPrefs();
        prefs.Set(QLMCompteListPrefs::clickMode, mode);
        l.SetListPrefs(prefs);
    }
    void Select(QLMCompteListView& v, std::vector<int32_t> lines)
    {
        v.SelectAllLines(false);
        for (int32_t line : lines)
            v.SelectLine(line, true);
    }
    std::vector<CPCommandID> Sent()
    {
        std::vector<CPCommandID> out;
        out.swap(sentList->sent);
        return out;
    }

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
    MenuTexts menus;
    struct Case {
        std::vector<uint32_t> rows;
        CPCommandID command;
        bool enabled;
    } cases[] = {
        {{}, 3000, false}, {{}, 3100, true},  {{}, 16, true},    {{}, 3001, false}, {{}, 12, false},
        {{1}, 3000, true}, {{1}, 3001, true}, {{1}, 3101, true}, {{1}, 3017, true}, {{1, 2}, 3101, false},
        {{1, 2}, 3017, false}, {{1, 2}, 3000, true},
        // The accounting import stays disabled until it exists; masking needs an operation row.
        {{1}, 1028, false}, {{1}, 3008, true}, {{}, 3008, false},
        // Deleting, settling, reconciling, depositing, grouping and the splits post their actions.
        {{1}, 15, true}, {{}, 15, false}, {{1}, 3016, true}, {{1}, 3015, true}, {{1}, 3007, true},
        {{1}, 3003, false}, {{1, 2}, 3003, true}, {{1}, 3014, true}, {{1}, 3022, true}, {{1, 2}, 3022, false},
    };
    for (const Case& c : cases) {
        view.selected = c.rows;
        EXPECT_EQ(Enabled(c.command), c.enabled) << c.command << " with " << c.rows.size() << " rows";
    }
    view.selected = {1};
    Enabled(3000);
    EXPECT_EQ(menus.texts[3000], "Éditer...");
    view.selected = {1, 2};
    Enabled(3000);
    EXPECT_EQ(menus.texts[3000], "Appliquer à...");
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
    ASSERT_TRUE(list->FindOperationRow(b, rowB));
    list->SetOperationExpanded(rowB, true);
    ASSERT_TRUE(list->FindOperationRow(b, rowB));
    ASSERT_TRUE(list->FindOperationRow(a, rowA));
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
    for (const Case& c : cases) {
        view.selected = c.rows;
        EXPECT_EQ(list->IsCommandRuleMet(c.command), c.met) << c.command << " rows " << c.rows.size();
    }
}

TEST_F(CommandsTest, ReturnEnterAndDeleteStandForCommandsByBottomMode)
{
    Add("A", -1, Day(1, 3, 2025));
    OpenSentView();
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
        const bool handled = sentList->HandleKey(CPKeyEvent{c.key, c.modifiers});
        EXPECT_EQ(handled, c.command != 0) << c.key << "/" << c.modifiers;
        EXPECT_EQ(Sent(), c.command ? std::vector<CPCommandID>{c.command} : std::vector<CPCommandID>{})
            << int(c.mode) << " " << c.key << "/" << c.modifiers;
    }
}

TEST_F(CommandsTest, ClicksAndArrowsSendTheRowsCommands)
{
    const uint32_t a = Add("Loyer", -10, Day(1, 3, 2025), kOpPrevu);
    AddSous(a, -4);
    Add("B", -2, Day(2, 3, 2025));
    QLMCompteListView& v = OpenSentView();
    uint32_t rowA = 0;
    ASSERT_TRUE(sentList->FindOperationRow(a, rowA));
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
    for (const Case& c : cases) {
        SetMode(*sentList, c.mode);
        v.ClickCell(lineA, c.column, Point{0, 0}, c.twice, c.modifiers);
        EXPECT_EQ(Sent(), std::vector<CPCommandID>{c.command}) << int(c.mode) << " column " << c.column;
    }
    EXPECT_TRUE(v.ClickCell(lineA, 7, Point{0, 0}, false, 0));
    EXPECT_TRUE(Sent().empty());
    // Expanded: column 1 collapses, the remainder row's double click adds sub-operations.
    sentList->SetOperationExpanded(rowA, true);
    ASSERT_TRUE(sentList->FindOperationRow(a, rowA));
    v.ClickCell(int32_t(rowA - 1), 1, Point{0, 0}, false, 0);
    EXPECT_EQ(Sent(), std::vector<CPCommandID>{3010});
    for (uint32_t row = rowA + 1; row <= sentList->CountRows(); ++row)
        if (sentList->GetRowType(row) == kListRowRemainder) {
            v.ClickCell(int32_t(row - 1), 7, Point{0, 0}, true, 0);
            EXPECT_EQ(Sent(), std::vector<CPCommandID>{3101});
        }
    Select(v, {lineA});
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
    prefs.Set(QLMCompteListPrefs::displayGroups, 1);
    sentList->SetListPrefs(prefs);
    sentList->SetSortKeys(kClassementMois, true, 0, true);
    ASSERT_EQ(sentList->GetRowType(1), kListRowGroup);
    const bool expanded = ListRowFlag(sentList->GetRow(1));
    v.ClickCell(0, 1, Point{0, 0}, false, 0);
    v.ClickCell(0, 7, Point{0, 0}, true, 0);
    const CPCommandID toggle = expanded ? 3020 : 3019;
    EXPECT_EQ(Sent(), (std::vector<CPCommandID>{toggle, toggle}));
    Select(v, {0});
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
    ASSERT_NE(factory.lastMenu, nullptr);
    std::vector<std::string> titles;
    for (const KeptMenuPeer::Item& item : factory.lastMenu->items)
        titles.push_back(item.text);
    EXPECT_TRUE(factory.lastMenu->items[0].enabled); // "Éditer..." with a row selected
    ASSERT_GE(titles.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 4),
              (std::vector<std::string>{"Éditer...", "Dupliquer…", "Régler…", "Pointer…"}));
    EXPECT_EQ(std::vector<std::string>(titles.end() - 2, titles.end()),
              (std::vector<std::string>{"Mode Règlement", "Mode Pointage"}));
    const int16_t last = menu.CountItems();
    EXPECT_EQ(QLMCompteListView::GetContextMenuCommand(1), 3000);
    EXPECT_EQ(QLMCompteListView::GetContextMenuCommand(4), 3015);
    EXPECT_EQ(QLMCompteListView::GetContextMenuCommand(last - 1), 3122);
    EXPECT_EQ(QLMCompteListView::GetContextMenuCommand(last), 3107);
    EXPECT_EQ(QLMCompteListView::GetContextMenuCommand(5), 0); // a separator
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
    const int32_t firstSub = int32_t(rowA); // 0-based line of the row after A
    ASSERT_EQ(sentList->GetRowType(rowA + 1), kListRowSousOperation);
    Select(v, {firstSub});
    EXPECT_TRUE(v.CanReorderLines());
    Select(v, {firstSub, firstSub + 1});
    EXPECT_FALSE(v.CanReorderLines());
    Select(v, {int32_t(rowB - 1)});
    EXPECT_FALSE(v.CanReorderLines());
    uint32_t target = 0;
    EXPECT_TRUE(v.GetDropTarget(int32_t(rowB - 1), target));
    EXPECT_EQ(target, b);
    EXPECT_TRUE(v.GetDropTarget(firstSub + 1, target));
    EXPECT_EQ(target, a);
    EXPECT_FALSE(v.GetDropTarget(int32_t(sentList->CountRows()), target));
}

// ---- Following a transfer

class FollowTransferTest : public CommandsTest {
protected:
    FollowTransferTest() : carte(&container, &group, "Carte", &QLMMakeRealTotaux)
    {
        group.open = {&compte, &carte};
        container.open = {&compte, &carte};
        carte.OpenDocument();
        dynamic_cast<QLMCompteTotaux&>(*carte.GetTotaux()).Rebuild();
    }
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
    ASSERT_TRUE(compte.AddDestination(spec, name, destination, record));
    Add("Autre", -3, Day(1, 3, 2025));
    const uint32_t transfer = Add("Virement", -10, Day(2, 3, 2025), kOpEngage,
                                  [&](Operation& op) { op.Set(Operation::virementId, int16_t(destination)); });
    Operation op;
    compte.ReadOperation(transfer, op);
    ASSERT_TRUE(compte.UpdateVirement(transfer, op, true, false, true, true));
    compte.ChangeOperation(transfer, op);
    const uint32_t plain = Add("Sans lien", -5, Day(3, 3, 2025));
    carteList = std::make_unique<QLMCompteList>(carte);
    carteList->SetListView(&carteView);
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
    EXPECT_EQ(Text(carteList->GetOperation(ListRowFirst(carteList->GetRow(carteView.selected[0])))
                       .Text(Operation::libelle)),
              "Virement");
    presenter.shown.clear();
    EXPECT_FALSE(list->FollowTransfer(plain));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
              "Vous devez sélectionner une opération ayant fait l'objet d'un virement avec lien dynamique.");
}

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
        CPUTF8StringToPString(c.label, label);
        QLMCompteList::MakeDocumentName(CPPStringView(label), name);
        EXPECT_EQ(Utf8(name), c.name) << c.label;
    }
}

} // namespace
