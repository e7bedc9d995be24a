// The account's record lists: the sort order and column layout they keep in
// the account's preferences set, their contextual menu, their commands and
// the road of the commands they do not answer (group, then account).
#include "account/QLMCompteDataViewer.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/ui/CPDataViewerTableProvider.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "ui/dataviewer/CPDataViewerHeader.h"
#include "ui/dataviewer/CPDataViewerListView.h"
#include "ui/CPWindowToolbar.h"

#include <gtest/gtest.h>

#include <cstring>

namespace file_qlm_data_viewer_test {

namespace {

// Ids in the account's preferences set: the sort order is stored under the first and the column
// layout under the second. They are separate resources, so the tests can check each one.
constexpr ResID kSortId = 1070;
constexpr ResID kLayoutId = 10030;

class MenuFactory : public CPRecordingListFactory {
public:
    // The menus get a scripted peer, which records the items shown and answers with the choice a
    // test has prepared in its static members.
    std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu&) override { return std::make_unique<CPScriptedMenuPeer>(); }
};

class NamedProvider : public CPTableProvider {
public:
    using CPTableProvider::CPTableProvider;
    // This name is also the one given to the stored sort order, which the first test checks.
    StringPtr GetName(StringPtr out) override { return CPSetPString(out, "Modes"); }
};

NamedProvider Modes()
{
    return NamedProvider({"Nom", "Type", "Code"},
                         {{"Chèque", "1", "b"}, {"Carte", "2", "c"}, {"Virement", "3", "a"}, {"Banque", "4", "d"}});
}

// Answers the commands 605 to 607 the subclasses of the lists offer.
class OffersViewer : public QLMCompteDataViewer {
public:
    using QLMCompteDataViewer::QLMCompteDataViewer;
    using QLMDataViewer::SetOffers603And604;
    using QLMDataViewer::SetOffers605;
    using QLMDataViewer::SetOffers606;
    // Opening an item merely notes its index, so a test can see which one a command reached.
    void OpenItemAt(uint32_t index) override { opened.push_back(index); }
    bool OpensItems() const override { return true; }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        // The commands 603 to 607 are answered here as enabled, before the base class could pass
        // them on; the others follow the usual road.
        if (command >= 603 && command <= 607) {
            enabled = true;
            return true;
        }
        return QLMCompteDataViewer::GetCommandStatus(command, enabled, marked);
    }
    std::vector<uint32_t> opened;
};

// The group and the account each answer their own command, and both 7703.
class RoutingGroup : public QLMTestGroup {
public:
    bool GetCommandStatus(int64_t command, bool& enabled, bool&) override
    {
        // The return value tells whether the group answers the command; enabled is set in either
        // case and means something only when the result is true.
        enabled = true;
        return command == 7702 || command == 7703;
    }
    bool DoCommand(int64_t command) override
    {
        if (command != 7702 && command != 7703)
            return false;
        done.push_back("groupe " + std::to_string(command));
        return true;
    }
    std::vector<std::string> done;
};

class RoutingCompte : public QLMTestCompte {
public:
    RoutingCompte(QLMCompteContainer* container, RoutingGroup* group)
        : QLMTestCompte(container, group, "Courant"), fGroup(*group)
    {
    }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        if (command == 7701 || command == 7703) {
            enabled = true;
            return true;
        }
        return QLMTestCompte::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override
    {
        if (command != 7701 && command != 7703)
            return QLMTestCompte::DoCommand(command);
        // The account writes into the group's list, so a single list shows who performed each
        // command and in which order. The account therefore keeps a reference to the group, which
        // must outlive it.
        fGroup.done.push_back("compte " + std::to_string(command));
        return true;
    }

private:
    RoutingGroup& fGroup;
};

// A list the test switches off and on.
class SwitchedList : public CPDataViewerListView {
public:
    using CPDataViewerListView::CPDataViewerListView;
    bool IsActive() const override { return active; }
    bool active = true;
};

class CompteDataViewerTest : public ::testing::Test {
protected:
    // The addresses of the container and the group can be passed because both are declared before
    // the account and so already exist; they are also destroyed after it.
    CompteDataViewerTest() : compte(&container, &group) { compte.OpenDocument(); }

    // A list of the account's modes on the recording peers.
    struct List {
        explicit List(QLMCompte& compte) : viewer(compte, 1066, kSortId, kLayoutId) {}
        // The provider is handed over by address and stays the caller's. The tests declare it
        // before the list, so it is still there when the list is destroyed.
        void Attach(CPDataViewerDataProvider& provider)
        {
            viewer.AttachProvider(&provider, false);
            viewer.LoadLines();
        }
        std::vector<uint32_t> Lines() const { return CPItemValues(Copy()); }
        CPDataItemArray Copy() const
        {
            CPDataItemArray lines;
            viewer.CopyLines(lines);
            return lines;
        }
        // The order of these members matters: the factory exists before the viewer and the list,
        // and goes after them. The list takes the viewer by reference and must come last.
        MenuFactory factory;
        OffersViewer viewer;
        SwitchedList list{viewer, nullptr, nullptr, 1, 0, 0, 300, 200, 0};
    };

    RoutingGroup group;
    QLMTestContainer container;
    RoutingCompte compte;
};

TEST_F(CompteDataViewerTest, TheSortOrderIsKeptUnderItsIdNamedLikeTheProviderAndComesBack)
{
    NamedProvider modes = Modes();
    {
        List list(compte);
        list.Attach(modes);
        EXPECT_EQ(list.Lines(), (std::vector<uint32_t>{1, 2, 3, 4}));
        list.viewer.SetSortOrder(3, false, 0, true);
        EXPECT_EQ(list.Lines(), (std::vector<uint32_t>{4, 2, 1, 3}));
    }
    CPResourceSet& prefs = *compte.GetPrefsSet();
    ASSERT_TRUE(prefs.HasResource(kSortId));
    EXPECT_EQ(prefs.GetResourceSize(kSortId), 4u);
    // The column id, 0 for descending, a padding byte (host order in this set).
    unsigned char stored[4] = {9, 9, 9, 9};
    // The buffer starts full of nines, so the zeros checked below can only come from the stored
    // resource.
    ASSERT_TRUE(prefs.TryReadResource(kSortId, stored, 4));
    int16_t column = 0;
    // The first two bytes are copied into an integer in the machine's own byte order; copying
    // avoids reading a byte array through a pointer of another type.
    std::memcpy(&column, stored, 2);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(stored[2], 0);
    EXPECT_EQ(stored[3], 0);
    Str255 name;
    prefs.GetResourceName(kSortId, name);
    EXPECT_EQ(Text(name), "Modes");
    // The column layout went with it, under its own id.
    EXPECT_TRUE(prefs.HasResource(kLayoutId));

    // A second list on the same account has no memory of the first but the preferences. The
    // variables start with values other than those expected, so a call that filled in nothing
    // would fail.
    List again(compte);
    again.Attach(modes);
    CPListHeaderColumnID sortColumn = 0, column2 = 0;
    bool ascending = true, ascending2 = true;
    again.viewer.GetSortOrder(sortColumn, ascending, column2, ascending2);
    EXPECT_EQ(sortColumn, 3);
    EXPECT_FALSE(ascending);
    EXPECT_EQ(again.Lines(), (std::vector<uint32_t>{4, 2, 1, 3}));
}

TEST_F(CompteDataViewerTest, AHiddenColumnStaysHiddenWhenTheListIsOpenedAgain)
{
    NamedProvider modes = Modes();
    {
        List list(compte);
        list.Attach(modes);
        CPArray_T<CPListHeaderItem>& items = list.viewer.GetHeader().GetItems();
        for (uint32_t i = 1; i <= items.GetCount(); ++i) {
            CPListHeaderItem item;
            items.GetItem(i, item);
            if (item.columnId == 2) {
                item.visible = false;
                // GetItem fills a copy, so the changed item has to be put back for the header to
                // know of it. Nothing is saved explicitly: the first list is destroyed at the end
                // of the block, and the hidden column must be in the preferences by then.
                items.SetItem(i, item);
            }
        }
    }
    List again(compte);
    again.Attach(modes);
    const CPArray_T<CPListHeaderItem>& items = again.viewer.GetHeader().GetItems();
    // Without this flag the test would pass if column 2 were missing from the reopened list.
    bool found = false;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPListHeaderItem item;
        items.GetItem(i, item);
        if (item.columnId == 2) {
            found = true;
            EXPECT_FALSE(item.visible);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(CompteDataViewerTest, TheContextMenuOffersTheRecordCommandsAndItsFlagsCommands)
{
    NamedProvider modes = Modes();
    List list(compte);
    list.Attach(modes);
    // In a plan 0 is a separator and the other numbers are commands. Selecting a line adds 9050
    // just before the last separator.
    const QLMDataViewerMenuPlan bare{13, 0, 951, 954, 953, 952, 0, 602};
    EXPECT_EQ(list.viewer.PlanContextMenu(), bare);
    list.list.SelectOneLine(1);
    const QLMDataViewerMenuPlan selected{13, 0, 951, 954, 953, 952, 9050, 0, 602};
    EXPECT_EQ(list.viewer.PlanContextMenu(), selected);

    // 605 and 606 share one separator; 603 and 604 each have their own.
    list.viewer.SetOffers605(true);
    list.viewer.SetOffers606(true);
    EXPECT_EQ(list.viewer.PlanContextMenu(), (QLMDataViewerMenuPlan{13, 0, 951, 954, 953, 952, 0, 605, 606, 9050, 0, 602}));
    // The flags add up: 605 and 606 are still offered. They now follow 604 directly, with no
    // separator of their own.
    list.viewer.SetOffers603And604(true);
    EXPECT_EQ(list.viewer.PlanContextMenu(),
              (QLMDataViewerMenuPlan{13, 0, 951, 954, 953, 952, 0, 603, 0, 604, 605, 606, 9050, 0, 602}));
}

TEST_F(CompteDataViewerTest, TheContextMenuShowsOnAnActiveListAndPerformsTheChoice)
{
    NamedProvider modes = Modes();
    List list(compte);
    list.Attach(modes);
    list.list.SelectOneLine(1);
    // An inactive list shows nothing.
    list.list.active = false;
    CPScriptedMenuPeer::lastShown.clear();
    // The choice is the seventh item counted from 1: in 13, 0, 951, 954, 953, 952, 9050 that is
    // 9050. It stays prepared for the second click, as the first shows no menu.
    CPScriptedMenuPeer::next = CPMenuChoice{7, 0, 0};
    list.viewer.ContextClickLine(2, Point{5, 5});
    EXPECT_TRUE(CPScriptedMenuPeer::lastShown.empty());
    EXPECT_TRUE(list.viewer.opened.empty());

    list.list.active = true;
    list.viewer.ContextClickLine(2, Point{5, 5});
    // Nine items is the plan with a selection and no extra offers. Index 1 is its first separator
    // and index 8 its last command, 602.
    ASSERT_EQ(CPScriptedMenuPeer::lastShown.size(), 9u);
    EXPECT_TRUE(CPScriptedMenuPeer::lastShown[1].separator);
    EXPECT_EQ(CPScriptedMenuPeer::lastShown[8].text, "Tous désélectionner");
    // Item 7, 9050: the item of the first selected line is opened.
    EXPECT_EQ(list.viewer.opened, (std::vector<uint32_t>{2}));
    // The prepared choice is static and outlives the test, so it is emptied to keep later menus
    // from acting on it.
    CPScriptedMenuPeer::next = CPMenuChoice{};
}

TEST_F(CompteDataViewerTest, SortingByTheHandKeptOrderSetsTheListsOrderFlag)
{
    NamedProvider modes = Modes();
    modes.sortColumn = true;
    List list(compte);
    list.Attach(modes);
    // Lines can be dragged while the list is sorted by the order kept by hand; sorted by a column
    // of data, as below, it refuses dragging.
    list.viewer.SetSortOrder(kCPDataSortColumn, true, 0, true);
    EXPECT_TRUE(list.list.CanDragLines());
    list.viewer.SetSortOrder(2, true, 0, true);
    EXPECT_FALSE(list.list.CanDragLines());
}

TEST_F(CompteDataViewerTest, WithoutProviderTheViewerAnswersAsTheDataViewer)
{
    MenuFactory factory;
    CPDataViewer plain;
    List list(compte);
    for (CPCommandID command : {9050, 9051, 9201, 950, 13}) {
        bool enabled = false, marked = false, plainEnabled = false, plainMarked = false;
        // The qualified call bypasses the overrides of the subclasses, so the answer is that of
        // QLMDataViewer alone, without the road to the group and the account.
        EXPECT_EQ(list.viewer.QLMDataViewer::GetCommandStatus(command, enabled, marked),
                  plain.GetCommandStatus(command, plainEnabled, plainMarked))
            << command;
        EXPECT_EQ(enabled, plainEnabled) << command;
    }
}

TEST_F(CompteDataViewerTest, TheSearchFieldsTextFiltersTheLines)
{
    NamedProvider modes = Modes();
    List list(compte);
    list.Attach(modes);
    auto* window = new CPWindow(&list.viewer, kCPDocumentWindow, nullptr, 0, nullptr);
    list.viewer.SetWindow(window);
    // The toolbar has to be prepared before the test can fetch it and type into its search field.
    window->PrepareToolbar("modes");
    bool enabled = false, marked = false;
    EXPECT_TRUE(list.viewer.GetCommandStatus(9201, enabled, marked) && enabled);
    window->GetToolbar()->SearchEntered("ca");
    EXPECT_EQ(list.Lines(), (std::vector<uint32_t>{2}));
    window->GetToolbar()->SearchAll();
    EXPECT_EQ(list.Lines().size(), 4u);
}

TEST_F(CompteDataViewerTest, UnansweredCommandsGoToTheGroupThenToTheAccount)
{
    NamedProvider modes = Modes();
    List list(compte);
    list.Attach(modes);
    for (CPCommandID command : {7701, 7702, 7703}) {
        bool enabled = false, marked = false;
        EXPECT_TRUE(list.viewer.GetCommandStatus(command, enabled, marked)) << command;
        EXPECT_TRUE(list.viewer.DoCommand(command)) << command;
    }
    // Both could answer 7703, yet it appears once, done by the group: the account is asked only
    // when the group declines, as for 7701. Neither knows 7704, so it comes back unanswered.
    EXPECT_EQ(group.done, (std::vector<std::string>{"compte 7701", "groupe 7702", "groupe 7703"}));
    bool enabled = false, marked = false;
    EXPECT_FALSE(list.viewer.GetCommandStatus(7704, enabled, marked));
    EXPECT_FALSE(list.viewer.DoCommand(7704));
}

TEST(DataViewerPrint, TheBandsAreTheModulesAndTheLinesFillTheRest)
{
    MenuFactory factory;
    QLMDataViewer viewer(nullptr, false, nullptr, 0, nullptr, 0, 0);
    // The rectangle is given as top, left, bottom, right, so the page is 800 high and 600 wide. A
    // footer that starts at 780 leaves it the last 20 units.
    const Rect page{0, 0, 800, 600};
    CPDataViewerPageLayout layout(page);
    viewer.LayoutPage(page, layout);
    EXPECT_EQ(layout.headerBand.bottom, 21);
    EXPECT_EQ(layout.footerBand.top, 780);
    EXPECT_GT(layout.titleTop, layout.headerBand.bottom);
    EXPECT_LT(layout.bodyBottom, 782);
}

} // namespace

}  // namespace file_qlm_data_viewer_test
