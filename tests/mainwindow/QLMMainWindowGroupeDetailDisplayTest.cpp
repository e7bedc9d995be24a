// "Détail" (1500) and "Recherche d'opérations" (1501) in the main window: the
// twins' toolbars and tool tips, their menus, their state and the operation
// shown from the list.
#include "mainwindow/group/QLMMainWindowGroupeDetailDisplay.h"

#include "analyses/QLMDetailListHeader.h"
#include "analyses/QLMDetailListView.h"
#include "core/CPFilePath.h"
#include "app/QLMDisplayState.h"
#include "group/QLMUserRecordDialogs.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPRecordingPopUp.h"
#include "ui/CPButton.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace file_qlm_main_window_groupe_detail_display_test {

namespace {

// The makers are registered in the constructor because the window can build 1500 and 1501 only
// once the application's table knows them.
class GroupeDetail : public QLMGroupeDisplayTest {
protected:
    GroupeDetail() { QLMRegisterGroupeDetailDisplays(application.GetDisplayMakers()); }
    // Null when the display shown is of another class, so the tests assert on the result before
    // using it.
    QLMMainWindowGroupeDetailDisplay* ShowDetail(int16_t id)
    {
        return dynamic_cast<QLMMainWindowGroupeDetailDisplay*>(Show(id));
    }
    // A null button or a peer of another class gives "(none)", which makes the comparison fail
    // with a readable text instead of dereferencing null.
    static std::string ToolTipOf(CPButton* button)
    {
        auto* peer = button ? dynamic_cast<CPRecordingButton*>(button->GetButton()) : nullptr;
        return peer ? peer->toolTip : std::string("(none)");
    }
};

TEST_F(GroupeDetail, TheTwinsDifferInTheNewWindowToolTip)
{
    QLMMainWindowGroupeDetailDisplay* detail = ShowDetail(1500);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetToolbar().CountItems(), 6u);
    EXPECT_EQ(ToolTipOf(detail->GetCriteriaButton()), "Modifier les critères de recherche");
    EXPECT_EQ(ToolTipOf(detail->GetNewWindowButton()), "Ouvrir une nouvelle fenêtre de Détail");
    // The second showing replaces the display in the window, so the first pointer is not used from
    // here on.
    QLMMainWindowGroupeDetailDisplay* find = ShowDetail(1501);
    ASSERT_NE(find, nullptr);
    EXPECT_NE(dynamic_cast<QLMMainWindowGroupeFindDisplay*>(find), nullptr);
    EXPECT_EQ(find->GetToolbar().CountItems(), 6u);
    EXPECT_EQ(ToolTipOf(find->GetNewWindowButton()), "Ouvrir une nouvelle fenêtre de Recherche");
}

TEST_F(GroupeDetail, TheDetailMenuGoesBeforeMenuThree)
{
    QLMMainWindowGroupeDetailDisplay* detail = ShowDetail(1500);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 9000, 3}));
    bool enabled = false, marked = false;
    EXPECT_TRUE(detail->GetCommandStatus(4400, enabled, marked));
    EXPECT_TRUE(enabled);
    // Reset so that the true left by 4400 cannot pass for the answer to 4401.
    enabled = false;
    EXPECT_TRUE(detail->GetCommandStatus(4401, enabled, marked));
    EXPECT_TRUE(enabled);
}

// Without a dialog to answer, the criteria asked at once stay unset.
TEST_F(GroupeDetail, ItsStateKeepsTheColumnsAndTheCriteriaFlag)
{
    QLMMainWindowGroupeDetailDisplay* detail = ShowDetail(1500);
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->IsSearching());
    std::unique_ptr<QLMDisplayState> state = detail->NewDisplayState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->main.flag, 0);
    // The constant view selects the read-only overload of GetItems, as the test just counts.
    const uint32_t columns = std::as_const(detail->GetListHeader()).GetItems().GetCount();
    EXPECT_GT(columns, 0u);
    EXPECT_EQ(state->main.columns.GetCount(), columns);
    // One column fewer, taken back from the state.
    state->main.columns.RemoveItemAt(columns);
    // Positions count from 1, so the column removed was the last one. The header must follow the
    // state and end with one column fewer, and a state whose flag is 0 must not start a search.
    detail->ApplyDisplayState(*state);
    EXPECT_EQ(std::as_const(detail->GetListHeader()).GetItems().GetCount(), columns - 1);
    EXPECT_FALSE(detail->IsSearching());
}

// The criteria dialog, answered by what the test does while it shows; its titles, and the preference dialogs
// and assistants opened.
class AskedCriteria : public QLMUserRecordDialogs, public QLMUserCommandHooks {
public:
    // The title is kept first, then the test's hook runs while the question is still open, and the
    // false return cancels it with the mask untouched.
    bool RunSelectionMaskDialog(QLMUserPreferences&, StringPtr title, QLMSelectionMask&,
                                const QLMMaskDialogOptions&) override
    {
        titles.push_back(CPPStringToUTF8String(title));
        // Calling an empty std::function throws, and some tests record titles without setting a
        // hook.
        if (onAsk)
            onAsk();
        return false;
    }
    void OpenPreferencesDialog(QLMUserPreferences&) override { opened.push_back("preferences"); }
    void OpenAssistant(QLMUserPreferences&, QLMUserAssistant which) override
    {
        opened.push_back(which == QLMUserAssistant::kNewGroup ? "new group" : "other assistant");
    }
    void OpenExportComptable(QLMUserPreferences&, const QLMExportComptableInfos&) override {}
    void OpenRecordDetail(QLMUserPreferences&, int64_t, ResID, bool) override {}
    void OpenOutstandingDetail(QLMUserPreferences&, int64_t) override {}
    std::function<void()> onAsk;
    std::vector<std::string> titles, opened;
};
// Global because the group is built by the base fixture, before any member of a derived fixture
// exists to be pointed at. Its contents therefore outlive a test and have to be emptied by the
// fixture's destructor.
AskedCriteria gCriteria;

class AskingGroup : public QLMTestUserFile {
public:
    AskingGroup(QLMUserServices services, const std::string& path) : QLMTestUserFile(WithDialogs(services), path) {}

private:
    // Static, as it runs to produce the argument of the base constructor, when the object has no
    // constructed base yet. The services come by value, so the caller's copy keeps its own dialogs
    // and commands.
    static QLMUserServices WithDialogs(QLMUserServices services)
    {
        services.dialogs = &gCriteria;
        services.commands = &gCriteria;
        return services;
    }
};

class GroupeDetailAsking : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, AskingGroup> {
protected:
    GroupeDetailAsking() { QLMRegisterGroupeDetailDisplays(application.GetDisplayMakers()); }
    // The hook may hold references to locals of the test body, which are gone by now. It is
    // dropped here, before the base fixture takes down the window and the group, so nothing asked
    // during that teardown can call it.
    ~GroupeDetailAsking() override
    {
        gCriteria.onAsk = nullptr;
        gCriteria.titles.clear();
        gCriteria.opened.clear();
    }
};

// As a modal dialog does, the sheet of criteria leaves the bar as the display shown
// has it: asked once the display is in place, its menus in the bar and its title set.
TEST_F(GroupeDetailAsking, TheCriteriaAreAskedWithTheDisplaysMenusInTheBar)
{
    // Shown before the hook is set, so a question asked for 1501 is not recorded. Starting from
    // the twin also means the bar must be rebuilt for 1500 by the time its own question comes.
    Show(1501);
    std::vector<std::vector<int16_t>> barWhileAsked;
    int16_t shownWhileAsked = 0;
    gCriteria.onAsk = [&] {
        barWhileAsked.push_back(MenuIds());
        shownWhileAsked = window->GetDisplayId();
    };
    Show(1500);
    // Exactly one question: none would leave nothing to index below, and two would mean the
    // criteria are asked again during the same showing.
    ASSERT_EQ(barWhileAsked.size(), 1u);
    EXPECT_EQ(barWhileAsked[0], (std::vector<int16_t>{1, 2, 1000, 9000, 3}));
    EXPECT_EQ(shownWhileAsked, 1500);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 9000, 3}));
}

// The "Groupe" menu's commands that the table enables and leaves to the model reach the group from the detail
// displays, whose detail list does not: the searches ask their criteria, the preferences and the assistant open.
TEST_F(GroupeDetailAsking, TheGroupsCommandsLeftByTheDetailListAreTheGroups)
{
    for (int16_t display : {1500, 1501}) {
        SCOPED_TRACE(display);
        Show(display);
        // Showing the display may itself ask for criteria and record a title; cleared here, the
        // lists hold just what the four commands below cause.
        gCriteria.titles.clear();
        gCriteria.opened.clear();
        // The order matters to the expected lists: 2014 and 2020 give the two titles, then 2002
        // the preferences and 2004 the new group assistant.
        for (CPCommandID command : {2014, 2020, 2002, 2004}) {
            bool enabled = false, marked = false;
            ASSERT_TRUE(window->GetCommandStatus(command, enabled, marked)) << command;
            EXPECT_TRUE(enabled) << command;
            EXPECT_TRUE(window->DoCommand(command)) << command;
        }
        EXPECT_EQ(gCriteria.titles, (std::vector<std::string>{"Détail global", "Recherche d'opérations"}));
        EXPECT_EQ(gCriteria.opened, (std::vector<std::string>{"preferences", "new group"}));
        // Both searches were cancelled by the recorder, so the window must stay on the display
        // that sent the commands.
        EXPECT_EQ(window->GetDisplayId(), display);
    }
}

// Pop-ups whose menus keep their items.
class PopUpFactory : public QLMGroupeTestFactory {
public:
    std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& frame) override
    {
        return std::make_unique<CPRecordingPopUp>(frame, pullsDown);
    }
};

class GroupeDetailPopUps : public QLMGroupeDisplayTestT<PopUpFactory> {
protected:
    GroupeDetailPopUps() { QLMRegisterGroupeDetailDisplays(application.GetDisplayMakers()); }
};

// The strip's pop-up sets the list's currency, and a currency set elsewhere shows in it.
TEST_F(GroupeDetailPopUps, TheCurrencyPopUpChoosesTheShownCurrency)
{
    AddDevise(group, "USD", 2.0, 1.0, 0, "$");
    AddDevise(group, "CHF", 1.0, 1.0, 0, "F");
    // Pop-up values count from 1 and follow the order of the set, where the two currencies just
    // added come last. With 3 currencies in the group, USD is value 2 and CHF value 3.
    const int16_t count = group.GetDevisesSet()->CountResources();
    ASSERT_GE(count, 2);
    for (const int16_t id : {1500, 1501}) {
        auto* detail = dynamic_cast<QLMMainWindowGroupeDetailDisplay*>(Show(id));
        ASSERT_NE(detail, nullptr);
        CPMenuButton* popup = detail->GetCurrencyControl();
        ASSERT_NE(popup, nullptr);
        popup->SetValue(count - 1);
        // Setting the value changes the control; it is the command that has the display read it
        // and change the list's currency.
        EXPECT_TRUE(detail->DoCommand(9200));
        EXPECT_EQ(detail->GetDisplayCurrency(), DeviseCode::FromText("USD")) << id;
        // The opposite direction: no command is sent, and the pop-up must move to the last item by
        // itself.
        detail->SetCurrency(DeviseCode::FromText("CHF"));
        EXPECT_EQ(popup->GetValue(), count) << id;
    }
}

TEST_F(GroupeDetail, AnOperationOfAnAccountOutsideTheGroupShowsNothing)
{
    QLMMainWindowGroupeDetailDisplay* detail = ShowDetail(1501);
    ASSERT_NE(detail, nullptr);
    // The account is given the group's address but never added to the group, so the display cannot
    // find it among the group's accounts and must stay in place.
    QLMTestCompte stranger(&container, &group, "Ailleurs");
    detail->ShowOperationInList(stranger, 1);
    EXPECT_EQ(window->GetDisplay(), detail);
}

class PullDownFactory : public QLMGroupeTestFactory {
public:
    std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& f) override
    {
        return std::make_unique<CPRecordingPopUp>(f, pullsDown);
    }
};

class GroupeDetailPullDowns : public QLMGroupeDisplayTestT<PullDownFactory> {
protected:
    GroupeDetailPullDowns() { QLMRegisterGroupeDetailDisplays(application.GetDisplayMakers()); }
};

// As the register's pull-downs, the chosen item acts on the selected operation, and the pull-down is cleared.
TEST_F(GroupeDetailPullDowns, TheNoteAndEnclosurePullDownsActOnTheSelectedOperation)
{
    struct Selection : QLMDetailSelection {
        std::vector<uint32_t> GetSelectedLines() const override { return {0}; }
        void SelectOnly(uint32_t) override {}
    } selection;
    for (int16_t id : {1500, 1501}) {
        auto* detail = dynamic_cast<QLMMainWindowGroupeDetailDisplay*>(Show(id));
        ASSERT_NE(detail, nullptr);
        CPMenuButton* notes = detail->GetToolbarItems().notes;
        CPMenuButton* enclosures = detail->GetToolbarItems().enclosures;
        ASSERT_NE(notes, nullptr);
        ASSERT_NE(enclosures, nullptr);
        EXPECT_EQ(notes->GetCommand(), 9012);
        EXPECT_EQ(enclosures->GetCommand(), 9011);

        // A fresh account for each display, destroyed at the end of the pass; the detail item
        // below points to it and has to be removed before that.
        QLMTestCompte compte(&container, &group, "Courant");
        Operation op;
        InitOperation(op);
        op.SetText(Operation::libelle, std::string_view("Loyer janvier"));
        op.Set(Operation::montant, -500.0);
        // Filled in by AddOperation, then used as the key for the enclosure, the note and the
        // detail item, so the three concern the same operation.
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "detail-pull-down-pj.pdf";
        // The temporary stream is closed at the end of this statement, so the file exists with its
        // content when it is attached.
        std::ofstream(file) << "x";
        CPFileSpec spec;
        ASSERT_TRUE(CPUTF8PathToFileSpec(file.string(), spec));
        compte.SetOperationEnclosure(position, spec);
        QLMSmallNoteInfos infos;
        InitQLMSmallNoteInfos(infos);
        compte.SetNote(kQLMNoteOperation, position, 0, {"Payé le 5", ""}, infos);
        detail->AddItem(DetailItem{kDetailOperation, &compte, position, 0, 0, -500, 1, false}, false);
        detail->SetSelection(&selection);

        container.noteTitles.clear();
        // The peer is moved first and the control told afterwards, the two steps of a user's
        // choice; the control alone would leave the peer on its former item.
        notes->GetPopUpButton()->SelectPlatformIndex(1);
        notes->ItemChosen(1);
        // The note opened bears the operation's label, which proves that the command reached the
        // selected line's operation.
        EXPECT_EQ(container.noteTitles, std::vector<std::string>{"Loyer janvier"}) << id;
        EXPECT_EQ(notes->GetIntValue(), 0);
        // The fourth item removes the enclosure, seen in the account itself and not just in the
        // list.
        enclosures->GetPopUpButton()->SelectPlatformIndex(4);
        enclosures->ItemChosen(4);
        EXPECT_FALSE(compte.HasOperationEnclosure(position)) << id;
        EXPECT_EQ(enclosures->GetIntValue(), 0);
        // The list must let go of the account before the pass ends and destroys it, and the
        // selection goes back to the display's own list view in place of the stub.
        detail->Clear();
        detail->SetSelection(detail->GetListView());
        std::filesystem::remove(file);
    }
}

} // namespace

}  // namespace file_qlm_main_window_groupe_detail_display_test
