/*
 * Drives the register display, 2001, through a real main window over recording list peers, so that
 * clicks, commands and searches go through the window's own objects. A test adds the operations it
 * needs to the account, then calls Open() once, which makes the window and shows the register; the
 * window pointer is null before that. Results are read back from the display, its strips and the
 * account. When the register is left, its rows wait in the account's totals and its selection in
 * the window's display state, and both are taken up again on return.
 */
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"

#include "account/list/QLMCompteListBottomView.h"
#include "account/list/QLMCompteListSoldesView.h"
#include "account/list/QLMCompteListTotauxView.h"
#include "account/list/QLMCompteListView.h"

#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMStartApplication.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/mainwindow/QLMCompteDisplayFixture.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "ui/CPButton.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowToolbar.h"

#include <gtest/gtest.h>

namespace file_qlm_main_window_compte_list_display_test {

namespace {

class CompteListDisplay : public QLMCompteListTest {
protected:
    CompteListDisplay() : face(compte), application(face) {}
    // Runs before the members go, so the window is deleted while the application and the factory
    // it was made with still exist.
    ~CompteListDisplay() override { delete window; }

    // Call it once in a test: a second call would overwrite the pointer to the first window, which
    // would then never be deleted. Null means that 2001 did not give the register.
    QLMMainWindowCompteListDisplay* Open()
    {
        window = new QLMMainWindow(application);
        window->SetGroup(&application.group, true);
        window->ShowDocumentItem(2001, false, true);
        return dynamic_cast<QLMMainWindowCompteListDisplay*>(window->GetDisplay());
    }
    // Rows count from 1. Rows of other types are skipped, so the result can be less than
    // CountRows().
    static uint32_t OperationRows(QLMCompteList& list)
    {
        uint32_t count = 0;
        for (uint32_t i = 1; i <= list.CountRows(); ++i)
            count += ListRowType(list.GetRow(i)) == kListRowOperation;
        return count;
    }
    std::string Title() const
    {
        Str255 title;
        window->GetWindow()->GetTitle(title);
        return CPPStringToUTF8String(title);
    }

    // Members are built in this order and destroyed in reverse: the factory comes before the
    // application and outlives it, and the face, which wraps the account, comes before the
    // application made on it.
    CPRecordingListFactory factory;
    QLMContainerCompteFace face;
    QLMOneCompteApplication application;
    QLMMainWindow* window = nullptr;
};

TEST_F(CompteListDisplay, TheModeButtonFollowsTheListAndTheOriginalColumnsComeBack)
{
    QLMMainWindowCompteListDisplay* display = Open();
    ASSERT_NE(display, nullptr);
    CPButton* mode = display->GetModeButton();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetState(), 0);
    mode->ActionFromPeer();
    EXPECT_EQ(display->GetListPrefs().Get(QLMCompteListPrefs::clickMode), kListModePointage);
    EXPECT_EQ(mode->GetState(), 1);
    EXPECT_TRUE(window->DoCommand(3107));
    EXPECT_EQ(mode->GetState(), 0) << "left by the menu, the button follows";
    display->SetClickMode(kListModePointage);
    EXPECT_EQ(mode->GetState(), 1) << "whatever sets the mode";

    // A column hidden, then "Présentation d'origine": the list view's own command shows it again.
    CPListHeader& header = display->GetOperationsView().GetHeader();
    CPListHeaderColumnID hidden = 0;
    // Looks for the first column that can really be hidden. The call's result is not enough, so
    // visibility is read again after it; a column that stays visible is passed over. The loop ends
    // when an ID is found, 0 meaning none yet.
    for (uint32_t p = 1; p <= header.CountColumns() && !hidden; ++p) {
        CPListHeaderColumnID id = 0;
        bool visible = false;
        Str255 name;
        if (header.GetColumnName(p, id, visible, name) && visible && header.SetColumnVisible(p, false) &&
            !header.IsColumnVisible(p))
            hidden = id;
    }
    ASSERT_NE(hidden, 0);
    ASSERT_NE(display->GetDefaultColumnsButton(), nullptr);
    EXPECT_EQ(display->GetDefaultColumnsButton()->GetCommand(), 600);
    display->GetDefaultColumnsButton()->ActionFromPeer();
    // Looked up by ID, so the check does not depend on the column still being at the position
    // where it was hidden.
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(hidden)));
}

TEST_F(CompteListDisplay, ShownFirstItLoadsTheAccountUnderItsFileName)
{
    Add("Loyer janvier", -650.0, Day(5, 1, 2026));
    Add("Salaire", 2400.0, Day(28, 1, 2026));
    QLMMainWindowCompteListDisplay* display = Open();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(window->GetDisplayId(), 2001);
    EXPECT_EQ(Title(), "Quillmont Vuvudoreve - Courant");
    EXPECT_EQ(OperationRows(*display), 2u);
    EXPECT_EQ(display->GetContent(), static_cast<QLMCompteList*>(display)) << "the display is its list";
    EXPECT_EQ(display->GetDocument(), &face);

    // The strip: the seven pull-downs and the mode button from the left, the
    // currency pop-up and "Présentation d'origine" on the right.
    CPViewToolbarView& strip = display->GetToolbar();
    EXPECT_EQ(strip.CountItems(), 10u);
    EXPECT_EQ(strip.GetHeight(), 34);
    int16_t h = 0;
    int16_t v = 0;
    strip.GetPosition(h, v);
    EXPECT_EQ(v, 50) << "under the balances strip";
    const int16_t menus[] = {49, 43, 136, 137, 141, 142, 76};
    for (size_t i = 0; i < QLMMainWindowCompteListDisplay::kPullDownCount; ++i) {
        CPImagePullDownButton* pullDown = display->GetPullDown(QLMMainWindowCompteListDisplay::PullDown(i));
        ASSERT_NE(pullDown, nullptr);
        EXPECT_EQ(pullDown->GetMenuId(), menus[i]) << i;
    }
    EXPECT_NE(display->GetCurrencyPopUp(), nullptr);

    // The arrangement: balances, toolbar, the list and its totals under it, the bottom strip in the bottom bar.
    CPPane& area = display->QLMMainWindowDisplay::GetContainer();
    auto frame = [](const auto& pane) {
        Rect r;
        pane.GetFrame(r);
        return std::array<int, 4>{r.left, r.top, r.right - r.left, r.bottom - r.top};
    };
    EXPECT_EQ(frame(display->GetSoldesStrip()), (std::array<int, 4>{0, 0, area.GetWidth(), 50}));
    // A totals strip hidden by the list's settings leaves its height to the list.
    const int totaux = display->GetTotauxStrip().IsVisible() ? 35 : 0;
    // The balances take 50 and the toolbar 34, ending at 84; the list starts at 83, one pixel
    // above the toolbar's end. In an area 600 high with the totals shown, the list is 600 - 83 -
    // 35 = 482 high and ends at 565, where the totals begin.
    EXPECT_EQ(frame(display->GetOperationsView()),
              (std::array<int, 4>{0, 83, area.GetWidth(), area.GetHeight() - 83 - totaux}));
    EXPECT_EQ(frame(display->GetTotauxStrip()), (std::array<int, 4>{0, area.GetHeight() - 35, area.GetWidth(), 35}));
    EXPECT_EQ(display->GetListView(), &display->GetOperationsView());
    uint32_t index = 0;
    EXPECT_TRUE(window->GetBottomView().IndexOfPane(&display->GetBottomStrip(), index));
    EXPECT_EQ(display->GetBottomStrip().GetHeight(), 16);
}

TEST_F(CompteListDisplay, LeavingParksTheRowsAndComingBackTakesThemAgain)
{
    Add("Loyer janvier", -650.0, Day(5, 1, 2026));
    const uint32_t salaire = Add("Salaire", 2400.0, Day(28, 1, 2026));
    QLMMainWindowCompteListDisplay* display = Open();
    ASSERT_NE(display, nullptr);
    uint32_t row = 0;
    ASSERT_TRUE(display->FindOperationRow(salaire, row));
    display->GetOperationsView().SelectRows({row});
    const uint32_t shown = display->CountRows();

    window->ShowDisplay(2002, false);
    QLMDisplayState* state = window->FindDisplayState(2001, 2001, &face, nullptr);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->main.selectedIds.GetCount(), 1u);
    long kept = 0;
    state->main.selectedIds.GetItem(1, kept);
    EXPECT_EQ(kept, long(salaire)) << "the selection is kept by operation";
    auto* totaux = dynamic_cast<QLMCompteTotaux*>(compte.GetTotaux());
    CPArray_T<ListDataItem> parked;
    ASSERT_TRUE(totaux->TakeListRows(parked)) << "the rows wait in the account";
    const uint32_t rows = parked.GetCount();
    EXPECT_EQ(rows, shown);
    // Taking the rows empties the account's store, so they are put back before the register
    // returns. Without this it would find none to take, and the later check that nothing is left
    // would pass for the wrong reason.
    totaux->StoreListRows(parked);

    window->ShowDisplay(2001, false);
    display = dynamic_cast<QLMMainWindowCompteListDisplay*>(window->GetDisplay());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->CountRows(), rows);
    EXPECT_EQ(OperationRows(*display), 2u);
    EXPECT_FALSE(totaux->TakeListRows(parked)) << "taken back, not rebuilt beside them";
    std::vector<uint32_t> selected;
    display->GetOperationsView().GetSelectedRows(selected);
    // The row is looked up again in the list now shown, so the comparison does not rest on the
    // number it had before leaving.
    ASSERT_TRUE(display->FindOperationRow(salaire, row));
    EXPECT_EQ(selected, std::vector<uint32_t>{row}) << "the same operation selected again";
}

// The window's toolbar search field is the register's quick search; "Tout
// montrer" lists every operation again and empties the field.
TEST_F(CompteListDisplay, TheWindowsSearchFieldNarrowsTheListAndShowAllEmptiesIt)
{
    Add("Loyer janvier", -650.0, Day(5, 1, 2026));
    Add("Loyer février", -650.0, Day(5, 2, 2026));
    Add("Salaire", 2400.0, Day(28, 1, 2026));
    // The field's text as the window's toolbar peer is told it.
    struct FieldPeer : CPToolbarPeer {
        void Install() override {}
        void SetShown(bool) override {}
        bool IsShown() const override { return true; }
        void Customize() override {}
        void ItemChanged(const CPToolbarItem&) override {}
        void SetSearchText(std::string_view utf8) override { field = utf8; }
        // A starting text that no search here gives, so an untouched field differs from one set to
        // empty.
        std::string field = "unchanged";
    };
    // A second factory beside the fixture's, declared before Open() so that the window gets its
    // toolbar's peer from it; the ASSERT on fields.peer proves that it did.
    struct FieldFactory : CPRecordingListFactory {
        std::unique_ptr<CPToolbarPeer> MakeToolbar(CPWindow&, CPToolbar&) override
        {
            auto made = std::make_unique<FieldPeer>();
            // Borrowed: the caller gets the ownership, so the pointer is good only while the
            // window's toolbar keeps its peer.
            peer = made.get();
            return made;
        }
        FieldPeer* peer = nullptr;
    } fields;
    QLMMainWindowCompteListDisplay* display = Open();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(fields.peer, nullptr);
    CPWindow& w = *window->GetWindow();
    CPToolbar& toolbar = *w.GetToolbar();
    // Texts and amounts are both searched: "Loyer" finds the two rents, "2400" the one salary.
    toolbar.SearchEntered("Loyer");
    EXPECT_EQ(OperationRows(*display), 2u);
    toolbar.SearchEntered("2400");
    EXPECT_EQ(OperationRows(*display), 1u);
    // "Tout montrer" of the search field's menu: an empty search lists everything.
    toolbar.SearchAll();
    EXPECT_EQ(OperationRows(*display), 3u);
    toolbar.SearchEntered("Salaire");
    EXPECT_EQ(OperationRows(*display), 1u);
    // Put there by hand as typed text, so that the empty field below has to come from the command.
    fields.peer->field = "Salaire";
    w.HandleMenuCommand(QLMMainWindowCompteListDisplay::kShowAllCommand);
    EXPECT_EQ(OperationRows(*display), 3u);
    EXPECT_EQ(fields.peer->field, "") << "the field no longer shows a search the list has left";
    // The window goes before the factory that made its toolbar's peer.
    delete window;
    // Nulled because the fixture's destructor deletes the pointer again, and deleting null does
    // nothing.
    window = nullptr;
}

} // namespace

}  // namespace file_qlm_main_window_compte_list_display_test
