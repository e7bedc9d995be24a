// The internet reconciliation in the main window (2004) over an account
// file: its strip with the card pop-up only in a card mode, the divider and
// the lower pane kept in the account's display record, both lists' scroll
// and selection through the history, and "Voir dans la Liste" for an
// account outside the group.
#include "mainwindow/compte/QLMMainWindowCompteInternetDisplay.h"

#include "app/QLMContainerFaces.h"
#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowSplitView.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "statements/reconcile/QLMInternetViews.h"
#include "storage/CPResourceSet.h"
#include "tests/mainwindow/QLMDisplayTestFactory.h"
#include "tests/mainwindow/QLMOneCompteApplication.h"
#include "tests/statements/QLMStatementImportFixture.h"
#include "tests/ui/CPRecordingPreviewMaker_T.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"

#include <gtest/gtest.h>

#include <fstream>

namespace file_qlm_main_window_compte_internet_display_test {

using Display = QLMMainWindowCompteInternetDisplay;

class CompteInternetDisplay : public QLMStatementImportTest {
protected:
    // The operations and the lines of the list file agree one to one: for i = 2, an operation of
    // -20.0 on 2 February 2026 beside the line of 02/02/26 for -20,00. The face wraps the account
    // and the application is built on the face, so they are made in that order.
    CompteInternetDisplay()
    {
        factory.menuBar.AddMenu("Fichier", 1);
        factory.menuBar.AddMenu("Édition", 2);
        factory.menuBar.AddMenu("Fenêtres", 3);
        for (int i = 1; i <= 3; ++i) {
            Operation op = MakeOp(("Achat " + std::to_string(i)).c_str(), -10.0 * i, kOpEngage, Day(int16_t(i), 2, 2026));
            uint32_t id = 0;
            fCompte->AddOperation(op, id, false);
        }
        // Fields are split by tabs and records end in a carriage return. The stream is a
        // temporary, so the file is flushed and closed at the end of this statement, before a
        // display reads it.
        std::ofstream(ListPath(), std::ios::binary) << "OPER\t01/02/26\tACHAT 1\t-10,00\t\t\r"
                                                       "OPER\t02/02/26\tACHAT 2\t-20,00\t\t\r"
                                                       "OPER\t03/02/26\tACHAT 3\t-30,00\t\t\r";
        face = std::make_unique<QLMContainerCompteFace>(*fCompte);
        application = std::make_unique<QLMOneCompteApplication>(*face);
        Display::Register(application->GetDisplayMakers());
    }
    // Takes apart in the reverse order of making: the window refers to the application, the
    // application to the face, the face to the base fixture's account. Left to the members alone,
    // the raw window pointer would never be deleted.
    ~CompteInternetDisplay() override
    {
        delete window;
        application.reset();
        face.reset();
    }
    // Makes the window at the first call only and opens it on the register, 2001; later calls
    // reuse it, so the history and the display record carry over within a test. The result is null
    // when the display shown is of another class, so callers that show 2001 ignore it.
    Display* Show(int16_t displayId = Display::kDisplayId)
    {
        if (!window) {
            window = new QLMMainWindow(*application);
            window->SetGroup(&application->group, true);
            window->ShowDocumentItem(2001, false, true);
        }
        window->ShowDisplay(displayId, false);
        return dynamic_cast<Display*>(window->GetDisplay());
    }
    CPResourceSet& Records() { return *fCompte->GetSetOfType(CPFourCC("MODD")); }
    // Replaces the whole record, as if an earlier display had left it. The divider's position
    // travels in the displayID field, and an empty Pascal string, a lone zero length byte, serves
    // as the name.
    void StoreRecord(int32_t divider, uint8_t visible)
    {
        QLMModuleDisplayPrefs record;
        InitQLMModuleDisplayPrefs(record);
        record.Set(QLMModuleDisplayPrefs::displayID, divider);
        record.Set(QLMModuleDisplayPrefs::visible, visible);
        const unsigned char noName[1] = {0};
        Records().SetResource(Display::kLowerPaneRecord, noName, &record, int32_t(sizeof record));
    }
    // A failed read fails the test but still returns a record: ASSERT_TRUE returns without a
    // value, so it cannot stand in a function with a result.
    QLMModuleDisplayPrefs StoredRecord()
    {
        QLMModuleDisplayPrefs record;
        InitQLMModuleDisplayPrefs(record);
        EXPECT_TRUE(Records().TryReadResource(Display::kLowerPaneRecord, &record, int32_t(sizeof record)));
        return record;
    }

    QLMDisplayTestFactory factory;
    QLMMenuDefinitions definitions;
    std::unique_ptr<QLMContainerCompteFace> face;
    std::unique_ptr<QLMOneCompteApplication> application;
    QLMMainWindow* window = nullptr;
};

TEST_F(CompteInternetDisplay, TheCardPopUpIsInTheStripExactlyWhileACardModeLasts)
{
    Display* display = Show();
    ASSERT_NE(display, nullptr);
    CPViewToolbarView& strip = display->GetToolbar();
    EXPECT_EQ(strip.CountItems(), 11u);
    EXPECT_EQ(display->GetCardPopUp(), nullptr);
    EXPECT_NE(display->GetColorPopUp(), nullptr);

    EXPECT_TRUE(display->EnterOutstandingConsultation());
    CPMenuButton* card = display->GetCardPopUp();
    ASSERT_NE(card, nullptr);
    // Entering a mode already entered is refused and keeps the same button: the pointer is
    // compared, so a pop-up rebuilt in place would fail too.
    EXPECT_FALSE(display->EnterOutstandingConsultation());
    EXPECT_EQ(display->GetCardPopUp(), card);
    EXPECT_EQ(strip.CountItems(), 12u);

    EXPECT_TRUE(display->LeaveOutstanding());
    EXPECT_EQ(display->GetCardPopUp(), nullptr);
    EXPECT_EQ(strip.CountItems(), 11u);
    // Leaving again only runs the module's own step.
    EXPECT_FALSE(display->LeaveOutstanding());
    EXPECT_EQ(strip.CountItems(), 11u);
    // A pointing that cannot start (no such line) leaves no pop-up behind.
    EXPECT_FALSE(display->EnterOutstandingPointing(99));
    EXPECT_EQ(display->GetCardPopUp(), nullptr);
}

TEST_F(CompteInternetDisplay, TheDividerAndTheLowerPaneFollowTheAccountsRecord)
{
    // A stored 20 is below the least position and is raised to kLeastDivider, 120 is taken as it
    // is, and 90 with visible 0 comes back as a collapsed pane whose divider still reports 90.
    const struct {
        int32_t stored;
        uint8_t visible;
        int32_t divider;
        bool shown;
    } cases[] = {{20, 1, Display::kLeastDivider, true}, {120, 1, 120, true}, {90, 0, 90, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Leaving a reconciliation writes the record: it is stored once the register shows.
        Show(2001);
        StoreRecord(c.stored, c.visible);
        Display* display = Show();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->GetSplitView()->GetSplitPosition(), c.divider);
        EXPECT_EQ(display->IsLowerPaneVisible(), c.shown);
    }
    // Collapsed, opened again, then left: the record says visible.
    Display* display = Show();
    // The last case stored visible 0, so the pane starts collapsed; were it open already, the
    // record's 1 below would prove nothing.
    ASSERT_FALSE(display->IsLowerPaneVisible());
    display->GetSplitView()->UncollapsePane(2, false);
    Show(2001);
    EXPECT_EQ(StoredRecord().Get(QLMModuleDisplayPrefs::visible), 1);
}

TEST_F(CompteInternetDisplay, TheHistoryGivesEachListItsSelection)
{
    Display* display = Show();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->CountShownLines(), 3);
    ASSERT_EQ(display->CountRows(), 3);
    // Indexes count from 0. The two lists get different selections, {2} and {0, 1}, so a history
    // that mixed them up would show.
    display->SelectLineIndexes({2});
    display->SelectRowIndexes({0, 1});
    Show(2001);
    window->GoBack();
    display = dynamic_cast<Display*>(window->GetDisplay());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSelectedLineIndexes(), std::vector<int32_t>{2});
    EXPECT_EQ(display->GetSelectedRowIndexes(), (std::vector<int32_t>{0, 1}));
}

TEST_F(CompteInternetDisplay, ShowingAnOperationOfAnAccountOutsideTheGroupChangesNothing)
{
    Display* display = Show();
    ASSERT_NE(display, nullptr);
    display->SelectRowIndexes({0});
    display->DoCommand(kQLMTelShowInListCommand);
    // The pointer is compared as well as the id, so a new display made under the same id would
    // fail.
    EXPECT_EQ(window->GetDisplay(), display);
    EXPECT_EQ(window->GetDisplayId(), Display::kDisplayId);
}

// "Aperçu avant impression…" asks the installed maker for the module's preview, titled as its window, as every
// account module does; without a maker there is none.
TEST_F(CompteInternetDisplay, ThePreviewComesFromTheAccountModulesMaker)
{
    Display* display = Show();
    ASSERT_NE(display, nullptr);
    CPPrintFormat format(nullptr);
    EXPECT_EQ(display->CreatePrintPreview(display, format), nullptr);
    CPRecordingPreviewMaker_T<QLMCompteModule> previews;
    // Install hands back the maker it replaces. That one is put back before the next ASSERT, which
    // could leave the test early and keep the installed pointer on a local object that is gone.
    QLMCompteModulePreviewMaker* previous = QLMCompteModulePreviewMaker::Install(&previews);
    display->CreatePrintPreview(display, format);
    QLMCompteModulePreviewMaker::Install(previous);
    ASSERT_EQ(previews.asked.size(), 1u);
    EXPECT_EQ(previews.asked[0].owner, static_cast<QLMCompteModule*>(display));
    Str255 title;
    display->GetWindowTitle(title);
    EXPECT_EQ(previews.asked[0].title, CPPStringToUTF8String(title));
}

} // namespace file_qlm_main_window_compte_internet_display_test
