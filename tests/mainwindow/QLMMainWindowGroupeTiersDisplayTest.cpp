// The group's lists of third parties (all, clients, suppliers, employees,
// partners, others) and the directories: each its type's lines, menus and
// strip; one selected line lists its operations below, the same line again
// rebuilds nothing, several or none give the help line; a client's account
// statement is handed over for the next idle tick; the keys of the list;
// each family's lower-pane record.
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTiersParMoisDisplay.h"

#include "analyses/QLMDetailFilter.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "core/CPUnicode.h"
#include "business/records/QLMUserTiersDetailFilters.h"
#include "group/QLMUserTiersSet.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "core/CPKeyEvent.h"
#include "ui/CPViewToolbarView.h"
#include "ui/dataviewer/CPDataViewerListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace file_qlm_main_window_groupe_tiers_display_test {

namespace {

// The lower pane's text when there is not exactly one line selected. The tests compare it with
// what QLMLowerPaneHelp reads, which is an empty string while a detail is shown.
constexpr const char* kHelp = "Cliquez sur une ligne pour voir les opérations associées.";

// Gives null when the lower pane is empty or holds something other than a detail, such as the help
// line, so the tests use null to mean "no operations listed". The filter still belongs to the
// detail, and the pointer should not be kept once the selection changes.
QLMDetailFilter* DetailFilter(QLMMainWindowDisplay& display)
{
    auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(display.GetSubDisplay());
    return detail ? detail->GetFilter() : nullptr;
}
// The items of "Édition" as the menus were last titled.
std::vector<std::string> EditItemsOf(const QLMGroupeTestFactory& factory)
{
    // Menu 2 is looked up in the titles the factory recorded last, so the answer is about the
    // display shown most recently. Without such a menu the list is empty, and a check that an item
    // is absent then passes as well.
    for (const auto& menu : factory.titled.menus)
        if (menu.id == 2)
            return menu.items;
    return {};
}
bool HasItem(const std::vector<std::string>& items, const char* item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

// Six third parties are added before any list is shown, in a fixed order that the tests count on:
// two clients and one of each other type. Their ids are kept in the same order, so ids[0] is
// "Dupont SA" and ids[5] the partner.
class GroupeTiersDisplays : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, QLMRecordsTestGroup> {
protected:
    GroupeTiersDisplays()
    {
        QLMRegisterGroupeRecordsDisplays(application.GetDisplayMakers());
        QLMRegisterGroupeListeDisplays(application.GetDisplayMakers());
        QLMRegisterGroupeTiersParMoisDisplays(application.GetDisplayMakers());
        // The types read from the lists that show them: 1 client, 2 supplier, 3 employee, 4 other,
        // 5 partner. Adding an entry changes the line counts expected in the first test, for its
        // own list and for the whole one.
        const struct {
            const char* name;
            uint8_t type;
        } tiers[] = {{"Dupont SA", 1}, {"Martin", 1}, {"Acme", 2}, {"Paul", 3}, {"Divers", 4}, {"Associé 1", 5}};
        for (const auto& t : tiers) {
            UserTiers record{};
            record.Set(UserTiers::type, t.type);
            ids.push_back(AddGroupRecord(*group.GetTiersSet(), t.name, record));
        }
    }
    QLMMainWindowGroupeRecordsDisplay* ShowList(int16_t id)
    {
        // Null when the display shown is of another class, so callers assert on the result before
        // using it.
        return dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(Show(id));
    }
    static void Select(QLMMainWindowGroupeRecordsDisplay& display, std::initializer_list<int32_t> lines)
    {
        // Lines are numbered from 1, and an empty list clears the selection.
        QLMSelectListLines(display.GetListPane(), lines);
    }
    static std::string Help(QLMMainWindowDisplay& display) { return QLMLowerPaneHelp(display); }
    static QLMDetailFilter* Filter(QLMMainWindowDisplay& display) { return DetailFilter(display); }
    std::vector<std::string> EditItems() const { return EditItemsOf(factory); }
    static bool Has(const std::vector<std::string>& items, const char* item) { return HasItem(items, item); }
    std::vector<ResID> ids;
};

TEST_F(GroupeTiersDisplays, EachListShowsItsTypeUnderItsMenusAndStrip)
{
    Str255 label;
    const std::string tiersLabel(CPPStringView(group.GetTiersSet()->GetItemsLabel(label)));
    // One row for each list id. The whole list (3051) counts 6 lines, the sum of the typed ones: 2
    // clients, 1 supplier, 1 employee, 1 partner and 1 other. 3030 and 3031 are two ids of one
    // family and expect the same values, and the whole list is the one row without a bar.
    struct Case {
        int16_t id;
        uint32_t lines;
        std::string title;
        bool mail;      // "Édition" from 9204, else 9201
        uint32_t items; // the strip's
        bool bar;
    } cases[] = {
        {3051, 6, tiersLabel, true, 6, false},   {3030, 2, "Clients", true, 7, true},
        {3031, 2, "Clients", true, 7, true},      {3040, 1, "Fournisseurs", true, 7, true},
        {3053, 1, "Employés", true, 6, true},     {3056, 1, "Associés", false, 5, true},
        {3057, 1, "Autres tiers", false, 5, true},
    };
    for (const Case& c : cases) {
        QLMMainWindowGroupeRecordsDisplay* display = ShowList(c.id);
        ASSERT_NE(display, nullptr) << c.id;
        EXPECT_EQ(display->GetList().CountLinesLoaded(), c.lines) << c.id;
        EXPECT_EQ(window->GetSegmentBar() != nullptr, c.bar) << c.id;
        EXPECT_EQ(factory.titled.TitleOf(9200), c.title) << c.id;
        const std::vector<std::string> items = EditItems();
        // The mail item tells the two "Édition" menus apart: partners and other third parties have
        // the one without it, while the accounts item checked next is in both.
        EXPECT_EQ(Has(items, "Envoyer un email…"), c.mail) << c.id;
        EXPECT_TRUE(Has(items, "Mettre à jour les comptes…")) << c.id;
        EXPECT_EQ(display->GetToolbar().CountItems(), c.items) << c.id;
        EXPECT_EQ(Help(*display), kHelp) << c.id;
    }

    // The directories: a plain list, no bar, under the set's label.
    auto* directories = dynamic_cast<QLMMainWindowGroupeRepertoiresDisplay*>(Show(1910));
    ASSERT_NE(directories, nullptr);
    EXPECT_EQ(window->GetSegmentBar(), nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 9200, 3}));
    EXPECT_FALSE(Has(EditItems(), "Envoyer un email…"));
    EXPECT_EQ(directories->GetToolbar().CountItems(), 5u);
    // Going back from a display whose menu lacks the mail item checks that the menu is made again
    // for each display and does not stay as the directories left it.
    Show(3051);
    EXPECT_TRUE(Has(EditItems(), "Envoyer un email…")) << "9204 again";
}

TEST_F(GroupeTiersDisplays, OneThirdPartyListsItsOperationsSeveralOrNoneGiveTheHelp)
{
    QLMMainWindowGroupeRecordsDisplay* clients = ShowList(3030);
    ASSERT_NE(clients, nullptr);
    Select(*clients, {1});
    QLMDetailFilter* filter = Filter(*clients);
    ASSERT_NE(filter, nullptr);
    EXPECT_NE(dynamic_cast<QLMUserTiersTiersDetailFilter*>(filter), nullptr);
    EXPECT_TRUE(filter->ShowsSolde());
    // The lower display's address is kept to compare after the same selection is made again: an
    // unchanged pointer means that the detail was left in place.
    QLMMainWindowDisplay* shown = clients->GetSubDisplay();
    Select(*clients, {1});
    EXPECT_EQ(clients->GetSubDisplay(), shown) << "the same line again rebuilds nothing";
    // The cases run in order on one display, each starting from the state the one before left:
    // detail to help with both lines, help to detail with the second, then detail to help with
    // none. Changing the order changes which transitions are covered.
    struct Case {
        const char* what;
        std::initializer_list<int32_t> lines;
        bool detailed;
    } cases[] = {{"both", {1, 2}, false}, {"the second", {2}, true}, {"none", {}, false}};
    for (const Case& c : cases) {
        Select(*clients, c.lines);
        EXPECT_EQ(Filter(*clients) != nullptr, c.detailed) << c.what;
        EXPECT_EQ(Help(*clients), c.detailed ? "" : kHelp) << c.what;
    }

    // A partner's current account, by date.
    QLMMainWindowGroupeRecordsDisplay* partners = ShowList(3056);
    ASSERT_NE(partners, nullptr);
    Select(*partners, {1});
    ASSERT_NE(Filter(*partners), nullptr);
    EXPECT_NE(dynamic_cast<QLMUserCompteCourantDetailFilter*>(Filter(*partners)), nullptr);
    EXPECT_EQ(partners->GetShownRecord(), ids[5]);
}

TEST_F(GroupeTiersDisplays, TheStatementTakesTheFirstSelectedClientAtTheNextTick)
{
    QLMMainWindowGroupeRecordsDisplay* clients = ShowList(3030);
    ASSERT_NE(clients, nullptr);
    // Set to true beforehand, so that the false expected below has to be written by
    // GetCommandStatus.
    bool enabled = true, marked = false;
    ASSERT_TRUE(clients->GetCommandStatus(2163, enabled, marked));
    EXPECT_FALSE(enabled) << "no line";
    Select(*clients, {2, 1});
    ASSERT_TRUE(clients->GetCommandStatus(2163, enabled, marked));
    EXPECT_TRUE(enabled);
    // The strip's button goes to the list model, which is the display.
    EXPECT_TRUE(clients->GetList().ProcessCommand(2163));
    EXPECT_EQ(window->GetDisplay(), clients) << "not at once";
    EXPECT_TRUE(window->GetRootView().HasPendingRequest());
    int16_t pending = 0;
    // The idle tick is not run here. The test takes the pending id itself, in the place of the
    // statement's display, which leaves nothing for a later taker.
    ASSERT_TRUE(window->TakeHandOverId(pending));
    EXPECT_EQ(pending, clients->GetList().GetProvider()->GetIdAt(1)) << "the first by the sorted index";

    // Neither the whole list nor the partners have a statement.
    for (int16_t id : {3051, 3056}) {
        QLMMainWindowGroupeRecordsDisplay* display = ShowList(id);
        ASSERT_NE(display, nullptr);
        Select(*display, {1});
        // A command the display does not know and one it knows but disables are both accepted, so
        // the flag is reset on each turn: a true left from the clients' list would spoil the
        // check.
        enabled = false;
        EXPECT_FALSE(display->GetCommandStatus(2163, enabled, marked) && enabled) << id;
    }
}

TEST_F(GroupeTiersDisplays, ReturnWithoutALineRunsNothingBackspaceAsksFirst)
{
    QLMMainWindowGroupeRecordsDisplay* others = ShowList(3057);
    ASSERT_NE(others, nullptr);
    // Return with nothing selected still counts as handled, so the key goes no further, but no
    // question is put to the user.
    CPKeyEvent key{};
    key.charCode = 13;
    EXPECT_TRUE(others->HandleKey(key)) << "handled";
    EXPECT_TRUE(presenter.asked.empty());
    Select(*others, {1});
    // The answer has to be queued before the key is sent, since the question is asked while
    // HandleKey runs. False is a refusal, and the line count below must not move.
    presenter.answers = {false};
    key.charCode = 8;
    EXPECT_TRUE(others->HandleKey(key));
    ASSERT_EQ(presenter.asked.size(), 1u);
    Str255 expected;
    // The text has a no-break space before the question mark. It goes through a Pascal string and
    // back, as the displayed text does, so both sides of the comparison are in the same encoding.
    CPUTF8StringToPString("Etes-vous sûr de vouloir supprimer les éléments sélectionnés\u00a0?", expected);
    EXPECT_EQ(presenter.asked[0], std::string(CPPStringView(expected)));
    EXPECT_EQ(others->GetList().CountLinesLoaded(), 1u) << "kept on no";
    // An ordinary character is not taken by the list and stays available to whoever handles keys
    // next.
    key.charCode = 'x';
    EXPECT_FALSE(others->HandleKey(key));
}

TEST_F(GroupeTiersDisplays, EachFamilyKeepsItsLowerPaneRecordOnLeaving)
{
    QLMMainWindowGroupeRecordsDisplay* suppliers = ShowList(3040);
    ASSERT_NE(suppliers, nullptr);
    // With nothing stored yet, the divider starts at a third of the split view's height.
    EXPECT_EQ(suppliers->GetSplitView()->GetDividerPosition(1), suppliers->GetSplitView()->GetHeight() / 3);
    suppliers->GetSplitView()->SetDividerPosition(1, 30);
    suppliers->GetSplitView()->CollapsePane(2, false);
    // Showing another list makes the suppliers' display write its record. The whole list keeps its
    // own, so its lower pane is still visible although the suppliers' one was just collapsed.
    QLMMainWindowGroupeRecordsDisplay* all = ShowList(3051);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->IsLowerPaneVisible()) << "its own record";
    // Record 1041 holds the suppliers' lower pane. The divider's position is kept in the field
    // called displayID, which is why 30, the position set above, is expected there; visible is 0
    // for the collapsed pane.
    QLMModuleDisplayPrefs record;
    ASSERT_TRUE(group.GetModuleDisplayPrefsSet()->TryReadResource(1041, &record, int32_t(sizeof(record))));
    EXPECT_EQ(record.Get(QLMModuleDisplayPrefs::visible), 0);
    EXPECT_EQ(record.Get(QLMModuleDisplayPrefs::displayID), 30);
    // 3041 reads the record that 3040 wrote: both ids of a family share one lower-pane state.
    suppliers = ShowList(3041);
    ASSERT_NE(suppliers, nullptr);
    EXPECT_FALSE(suppliers->IsLowerPaneVisible()) << "collapsed again";
    suppliers->SetLowerPaneVisible(true);
    // A position of 20 is under the least height, and after leaving and coming back the divider
    // stands at 50. The pane is made visible first, so that the list shown next has an open pane
    // to place.
    suppliers->GetSplitView()->SetDividerPosition(1, 20);
    ShowList(3051);
    suppliers = ShowList(3040);
    ASSERT_NE(suppliers, nullptr);
    EXPECT_EQ(suppliers->GetSplitView()->GetDividerPosition(1), 50) << "at least 50";
}

// The employees by month (3055) under the employees' bar; "Tiers…" shows their list (3054) at the next tick.
TEST_F(GroupeTiersDisplays, TheEmployeesByMonthLeadToTheirList)
{
    auto* byMonth = dynamic_cast<QLMMainWindowGroupeEmployesParMoisDisplay*>(Show(3055));
    ASSERT_NE(byMonth, nullptr);
    // The bar is there for the table by month; the list it leads to is checked by its class, after
    // the idle tick has carried out the request.
    EXPECT_NE(window->GetSegmentBar(), nullptr);
    EXPECT_TRUE(byMonth->ExecuteCommand(4110));
    EXPECT_EQ(window->GetDisplay(), byMonth) << "not at once";
    EXPECT_TRUE(window->GetRootView().HasPendingRequest());
    window->GetRootView().SpendIdleTime();
    EXPECT_NE(dynamic_cast<QLMMainWindowGroupeEmployesDisplay*>(window->GetDisplay()), nullptr);
}

// The records double whose third parties are the company's own set, edited through the group's dialogs.
class CompanyTiersTestGroup : public QLMRecordsTestGroup {
public:
    using QLMRecordsTestGroup::QLMRecordsTestGroup;
    // The set is built at the first call and kept, so each caller gets the same one. The getter is
    // const while the set takes a group it may change, hence the const_cast and the mutable
    // member. The pointer returned stays owned by the group.
    CPResourceSet* GetTiersSet() const override
    {
        if (!fCompanyTiers)
            fCompanyTiers = std::make_unique<QLMUserTiersSet>(const_cast<CompanyTiersTestGroup*>(this), GetStorage(),
                                                              GetResIndexesSet(), nullptr);
        return fCompanyTiers.get();
    }

private:
    // As a member of the derived class it is destroyed before the base class's members, so the set
    // goes before the storage and the indexes it was built on.
    mutable std::unique_ptr<QLMUserTiersSet> fCompanyTiers;
};

class GroupeTiersEditing : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, CompanyTiersTestGroup> {
protected:
    GroupeTiersEditing()
    {
        QLMRegisterGroupeRecordsDisplays(application.GetDisplayMakers());
        // Two suppliers, so that the editing test can open a different one under each of the
        // suppliers' ids, and a dialog for the wrong line shows by its name.
        const struct {
            const char* name;
            uint8_t type;
        } tiers[] = {{"Dupont SA", 1}, {"Minoterie Dubois", 2}, {"Emballages Petit", 2}, {"Paul", 3}};
        for (const auto& t : tiers) {
            UserTiers record{};
            record.Set(UserTiers::type, t.type);
            AddGroupRecord(*group.GetTiersSet(), t.name, record);
        }
    }
    QLMMainWindowGroupeRecordsDisplay* ShowList(int16_t id)
    {
        return dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(Show(id));
    }
};

// A selected client or supplier opens its dialog by the strip's button, "Édition > Modifier…", Return and a
// double click, in both ids of each family.
TEST_F(GroupeTiersEditing, ASelectedClientOrSupplierOpensItsDialogEachWay)
{
    const struct {
        int16_t id;
        const char* name;
        uint8_t type;
    } cases[] = {{3030, "Dupont SA", 1}, {3031, "Dupont SA", 1}, {3040, "Minoterie Dubois", 2},
                 {3041, "Emballages Petit", 2}};
    // Each way receives the line, but only the double click uses it: the button, the menu item and
    // Return act on the selection made before the loop.
    const struct {
        const char* way;
        std::function<void(QLMMainWindowGroupeRecordsDisplay&, int32_t line)> edit;
    } ways[] = {
        {"the strip's button", [](QLMMainWindowGroupeRecordsDisplay& d, int32_t) { d.GetList().ProcessCommand(951); }},
        {"the menu item", [](QLMMainWindowGroupeRecordsDisplay& d, int32_t) { d.DoCommand(951); }},
        {"Return",
         [](QLMMainWindowGroupeRecordsDisplay& d, int32_t) {
             CPKeyEvent key{};
             key.charCode = 13;
             d.HandleKey(key);
         }},
        {"a double click",
         [](QLMMainWindowGroupeRecordsDisplay& d, int32_t line) { d.GetListPane().ClickLine(line - 1, Point{}, true, 0); }},
    };
    for (const auto& c : cases) {
        QLMMainWindowGroupeRecordsDisplay* display = ShowList(c.id);
        ASSERT_NE(display, nullptr) << c.id;
        Str255 name;
        // The line is found from the name through the record's id, because the list's sort decides
        // where the record stands, not the order in which it was added.
        const int32_t line = display->GetList().GetProvider()->GetIndexOfId(
            uint32_t(group.GetTiersSet()->GetIdOfName(CPUTF8StringToPString(c.name, name))));
        QLMSelectListLines(display->GetListPane(), {line});
        bool enabled = false, marked = false;
        EXPECT_TRUE(display->GetCommandStatus(951, enabled, marked) && enabled) << c.id;
        for (const auto& w : ways) {
            // Emptied before each way, so a count of 1 means that this way opened the dialog, and
            // opened it once.
            recordDialogs.tiers.clear();
            w.edit(*display, line);
            ASSERT_EQ(recordDialogs.tiers.size(), 1u) << c.id << " " << w.way;
            EXPECT_EQ(recordDialogs.tiers[0].name, c.name) << c.id << " " << w.way;
            EXPECT_EQ(recordDialogs.tiers[0].type, c.type) << c.id << " " << w.way;
        }
    }
}

// "Nouveau…" of a typed list makes a third party of its type under the set's new name; cancelled, none.
TEST_F(GroupeTiersEditing, ANewThirdPartyIsOfItsListsTypeUnderItsListsName)
{
    // Clients and suppliers have a new name of their own; the three other lists share "Nouveau
    // tiers" and differ by the type alone, which is why the type is checked as well as the name.
    const struct {
        int16_t id;
        const char* name;
        uint8_t type;
    } cases[] = {{3030, "Nouveau client", 1}, {3040, "Nouveau fournisseur", 2}, {3053, "Nouveau tiers", 3},
                 {3056, "Nouveau tiers", 5}, {3057, "Nouveau tiers", 4}};
    for (const auto& c : cases) {
        QLMMainWindowGroupeRecordsDisplay* display = ShowList(c.id);
        ASSERT_NE(display, nullptr) << c.id;
        // Two counts are taken: the lines of this list and the records of the whole set. The first
        // shows that the new record belongs to the list, the second that exactly one was made.
        const uint32_t before = display->GetList().CountLinesLoaded();
        const int16_t all = group.GetTiersSet()->CountResources();
        // The refusal comes first, while no record has the new name: the dialog must have been
        // opened with the right name and type, and the set must be as large as before.
        recordDialogs.accept = false;
        recordDialogs.tiers.clear();
        display->GetList().ProcessCommand(950);
        ASSERT_EQ(recordDialogs.tiers.size(), 1u) << c.id;
        EXPECT_EQ(recordDialogs.tiers[0].name, c.name) << c.id;
        EXPECT_EQ(recordDialogs.tiers[0].type, c.type) << c.id;
        EXPECT_EQ(group.GetTiersSet()->CountResources(), all) << c.id << ": cancelled";
        recordDialogs.accept = true;
        display->GetList().ProcessCommand(950);
        ASSERT_EQ(group.GetTiersSet()->CountResources(), all + 1) << c.id;
        EXPECT_EQ(display->GetList().CountLinesLoaded(), before + 1) << c.id << ": in its own list";
        UserTiers made{};
        Str255 name;
        // The record is found by its default name, which works because the dialog double accepted
        // it unchanged and no other record holds that name at this point.
        const ResID id = group.GetTiersSet()->GetIdOfName(CPUTF8StringToPString(c.name, name));
        ASSERT_TRUE(group.GetTiersSet()->TryReadResource(id, &made, int32_t(sizeof made))) << c.id;
        EXPECT_EQ(made.Get(UserTiers::type), c.type) << c.id;
        // Removed so that the next list finds the name free again: employees, partners and others
        // all expect "Nouveau tiers", and a record left here would be the one GetIdOfName could
        // return.
        group.GetTiersSet()->DeleteResource(id);
    }
}

// What the platform does when a set's listener runs the event loop while the set tells of a change (the totals'
// progress does, the first to hear of a deleted third party): the list draws each line it has, and a screen reader
// reads them. A line that cannot be drawn is an alert.
class EventLoopPainter : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType, int32_t, void*) override
    {
        // Without a list nothing is drawn, which lets the painter be added to the sets before any
        // display exists.
        if (!list)
            return;
        CPNullGraphicEnv env;
        // Lines and columns both count from 1. A column's position is turned into its id first,
        // because GetCellText wants the id; hidden columns are read too, since the visible flag is
        // not looked at.
        for (int32_t line = 1; line <= int32_t(list->CountLines()); ++line)
            for (uint32_t position = 1; position <= list->GetHeader().CountColumns(); ++position) {
                CPListHeaderColumnID id = 0;
                bool visible = false;
                uint16_t width = 0;
                CPListHeaderStyle flags = 0;
                list->GetHeader().GetColumnSummary(position, id, visible, width, flags);
                // The exception stops at the cell, so the loop goes on to the other cells and the
                // set's other listeners still get the message. Alerts are counted by cell: one bad
                // line in a list of five columns can count five.
                try {
                    list->DrawLineBackground(env, line, Rect{0, 0, 16, 600}, false);
                    Str255 text;
                    list->GetCellText(line, id, text);
                } catch (...) {
                    ++alerts;
                }
            }
    }
    // Not owned: the test points it at the pane of the display shown and must do so again after
    // each Show, before the set changes.
    CPDataViewerListView* list = nullptr;
    int alerts = 0;
};

// A record added then deleted at once in each list kind, its line still selected: the lines drawn and read while
// the set tells of the deletion, before the list has dropped the line, raise no alert; the list then has its lines
// of before.
TEST_F(GroupeTiersEditing, ARecordAddedThenDeletedIsDrawnWithoutAlertWhileItGoes)
{
    // The painter is a local and the sets outlive it, so it is removed from both of them at the
    // end of the test.
    EventLoopPainter painter;
    // First to hear, as the totals are.
    group.GetTiersSet()->AddListener(&painter);
    group.GetPostesSet()->AddListener(&painter);
    for (int16_t id : {3030, 3040, 3053, 3056, 3057, 3051, 1905}) {
        // The second round shows the same list again and repeats the add and the delete, so a
        // state left behind by the first deletion would be noticed.
        for (int round = 1; round <= 2; ++round) {
            QLMMainWindowGroupeRecordsDisplay* display = ShowList(id);
            ASSERT_NE(display, nullptr) << id;
            painter.list = &display->GetListPane();
            const uint32_t before = display->GetList().CountLinesLoaded();
            display->GetList().ProcessCommand(950);
            ASSERT_EQ(display->GetList().CountLinesLoaded(), before + 1) << id;
            // Reset after the record is added, so that the count and the messages shown concern
            // the deletion alone.
            painter.alerts = 0;
            presenter.shown.clear();
            // Command 952 works on the selection, which is the line just added. The painter runs
            // during this call, before the line count below is read.
            display->DoCommand(952);
            EXPECT_EQ(display->GetList().CountLinesLoaded(), before) << id << ", " << round << ": deleted";
            EXPECT_EQ(painter.alerts, 0) << id << ", " << round << ": lines drawn while the record went";
            EXPECT_TRUE(presenter.shown.empty()) << id << ", " << round;
        }
    }
    group.GetPostesSet()->RemoveListener(&painter);
    group.GetTiersSet()->RemoveListener(&painter);
}

// The records double with a families set of its own.
class FamiliesTestGroup : public QLMRecordsTestGroup {
public:
    using QLMRecordsTestGroup::QLMRecordsTestGroup;
    // Built at the first call and then kept, like the third parties' set above. The test calls it
    // to add the families before it shows the display, and the display then reads the same set.
    CPResourceSet* GetFamiliesSet() const override
    {
        if (!fFamilies)
            fFamilies = const_cast<FamiliesTestGroup*>(this)->NewGroupSet(CPFourCC("FCAT"), GetStorage());
        return fFamilies.get();
    }

private:
    mutable std::unique_ptr<CPResourceSet> fFamilies;
};

class GroupeFamiliesDisplay : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, FamiliesTestGroup> {
protected:
    GroupeFamiliesDisplay() { QLMRegisterGroupeRecordsDisplays(application.GetDisplayMakers()); }
    std::vector<std::string> EditItems() const { return EditItemsOf(factory); }
    static bool Has(const std::vector<std::string>& items, const char* item) { return HasItem(items, item); }
};

// The families (1906): no bar, three buttons and "Présentation d'origine", "Édition" from 9203 with the associated
// categories, the list menu under the set's label; one family lists its categories' operations below.
TEST_F(GroupeFamiliesDisplay, TheFamiliesListTheirCategoriesOperationsUnderTheirOwnMenus)
{
    CPResourceSet* families = group.GetFamiliesSet();
    ASSERT_NE(families, nullptr);
    // A zeroed record is enough here, since the test looks at the names, the ids and the lower
    // pane, and not at a family's contents.
    UserCatFamily family{};
    const ResID charges = AddGroupRecord(*families, "Charges", family);
    AddGroupRecord(*families, "Produits", family);
    QLMMainWindowGroupeRecordsDisplay* display = dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(Show(1906));
    // A cast from null gives null, so this one assertion covers both a display that is missing and
    // one of another class.
    ASSERT_NE(dynamic_cast<QLMMainWindowGroupeFamillesDisplay*>(display), nullptr);
    EXPECT_EQ(window->GetSegmentBar(), nullptr);
    EXPECT_EQ(display->GetToolbar().CountItems(), 4u) << "no sort button";
    const std::vector<std::string> items = EditItems();
    EXPECT_TRUE(Has(items, "Catégories associées"));
    EXPECT_FALSE(Has(items, "Mettre à jour les comptes…"));
    EXPECT_FALSE(Has(items, "Envoyer un email…"));
    Str255 label;
    EXPECT_EQ(factory.titled.TitleOf(9200), std::string(CPPStringView(families->GetItemsLabel(label))));
    EXPECT_EQ(QLMLowerPaneHelp(*display), kHelp);
    // The line comes from the id because the sort decides the order of the families, so the check
    // on the shown record below does not depend on it.
    const int32_t line = display->GetList().GetProvider()->GetIndexOfId(uint32_t(charges));
    QLMSelectListLines(display->GetListPane(), {line});
    EXPECT_NE(dynamic_cast<QLMUserFamilleDetailFilter*>(DetailFilter(*display)), nullptr);
    EXPECT_EQ(display->GetShownRecord(), charges);
    // Starting from a family's detail, selecting both lines must put the help back in the lower
    // pane, as it does for third parties.
    QLMSelectListLines(display->GetListPane(), {1, 2});
    EXPECT_EQ(QLMLowerPaneHelp(*display), kHelp) << "two families";
}

} // namespace

} // namespace file_qlm_main_window_groupe_tiers_display_test
