// A report of the group previewed in the main window: its strip of nine
// buttons, the menu "Aperçu", the commands over three pages, the page setup
// from the strip, the keys and a visit elsewhere.
#include "mainwindow/group/QLMMainWindowGroupePrintPreviewDisplay.h"

#include "app/QLMDisplayState.h"
#include "core/CPKeyEvent.h"
#include "definitions/menus/QLMMenuDefinitions.h"

#include "tests/mainwindow/QLMDisplayTestFactory.h"
#include "tests/mainwindow/QLMPreviewDisplayFixture.h"
#include "tests/ui/CPCountingPrintInfo.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPMenuDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace file_qlm_main_window_groupe_print_preview_display_test {

// Stands for the group's data in the display template; the number of pages is all a report takes
// from it.
struct PagesDocument {
    int16_t count = 3;
};

// Built by the display from the document and a print format. The format is ignored, and the page
// count is read once, at construction.
class PagesReport : public QLMTestPages {
public:
    PagesReport(PagesDocument& document, const CPPrintFormat*) : QLMTestPages(document.count) {}
};

// The preview display over the test report. It renders either when built or when its parameters
// are asked, and counts how often they are.
class PagesDisplay : public QLMMainWindowGroupePrintPreviewDisplay_T<PagesReport, PagesDocument> {
public:
    // renderAtOnce: as the displays whose parameters are at hand when they are built.
    PagesDisplay(QLMPreviewDisplayWindow& shown, PagesDocument& document, bool renderAtOnce)
        : QLMMainWindowGroupePrintPreviewDisplay_T(*shown.window, 6, 3123, *shown.area, *shown.application,
                                                   document, nullptr, nullptr, CPPString("Justification de TVA"))
    {
        // Called in the constructor's body, when the base display is complete and can take a
        // rendering.
        if (renderAtOnce)
            Render();
    }
    // Acts as a dialog accepted at once: the request is counted, then the report is rendered.
    void ChooseParameters() override
    {
        ++chosen;
        Render();
    }
    int chosen = 0;
};

class GroupePreviewDisplays : public ::testing::Test {
protected:
    // By default nothing is rendered yet, which lets a test look at the commands before the first
    // rendering.
    std::unique_ptr<PagesDisplay> Make(bool renderAtOnce = false)
    {
        return std::make_unique<PagesDisplay>(shown, document, renderAtOnce);
    }
    // Also expects the display to answer for the command, which Marked does not check.
    bool Enabled(PagesDisplay& display, CPCommandID command)
    {
        bool enabled = false, marked = false;
        EXPECT_TRUE(display.GetCommandStatus(command, enabled, marked)) << command;
        return enabled;
    }
    bool Marked(PagesDisplay& display, CPCommandID command)
    {
        bool enabled = false, marked = false;
        display.GetCommandStatus(command, enabled, marked);
        return marked;
    }

    // The order of the members matters: the factory, definitions and services are built before the
    // window and destroyed after it. The displays are locals of the tests and go before them all.
    QLMDisplayTestFactory factory;
    QLMMenuDefinitions definitions;
    QLMTestPDFService pdf;
    CPCountingPrintInfo printInfo;
    QLMPreviewDisplayWindow shown{"qlm-groupe-preview-display-"};
    PagesDocument document;
};

TEST_F(GroupePreviewDisplays, TheStripOfNineButtonsAndTheMenuAperçu)
{
    // The bar's own menus, among which the preview's goes before menu 3.
    for (int16_t id : {1, 2, 3})
        factory.menuBar.AddMenu("menu", id);
    // Made after the three menus are in the bar, as InstallMenus has to place its own among them.
    auto display = Make();
    const struct {
        const char* toolTip;
        CPCommandID command;
    } buttons[] = {{"Format de page", 8},
                   {"Imprimer", 9},
                   {"R\xc3\xa9glages", 941},
                   {"Aller \xc3\xa0 la premi\xc3\xa8re page", 931},
                   {"Page pr\xc3\xa9" "c\xc3\xa9" "dente", 933},
                   {"Aller \xc3\xa0 la page suivante", 934},
                   {"Aller \xc3\xa0 la derni\xc3\xa8re page", 932},
                   {"Zoom avant", 935},
                   {"Zoom arri\xc3\xa8re", 936}};
    // Below any frame on the strip, so that a first button starting at 0 still counts as further
    // right.
    int16_t left = -1;
    for (int i = 0; i < PagesDisplay::kButtonCount; ++i) {
        CPButton* button = display->GetButton(i);
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->GetCommand(), buttons[i].command) << i;
        // The tool tip is kept by the recording peer, not by the button, so the peer is what the
        // test reads.
        auto* peer = dynamic_cast<CPRecordingButton*>(button->GetButton());
        ASSERT_NE(peer, nullptr) << i;
        EXPECT_EQ(peer->toolTip, buttons[i].toolTip) << i;
        Rect frame;
        button->GetFrame(frame);
        EXPECT_GT(frame.left, left) << "from the left, in order: " << i;
        EXPECT_EQ(frame.right - frame.left, 50);
        left = frame.left;
    }
    // The index just past the last button gives null rather than a pane.
    EXPECT_EQ(display->GetButton(PagesDisplay::kButtonCount), nullptr);

    display->InstallMenus();
    std::vector<int16_t> ids = factory.menuBar.Ids();
    auto preview = std::find(ids.begin(), ids.end(), int16_t(9100));
    ASSERT_NE(preview, ids.end());
    // Makes sure a menu follows before it is read through preview[1] below.
    ASSERT_NE(preview + 1, ids.end());
    EXPECT_EQ(preview[1], 3);
    // The ids come in the order of the menus, so the position found in one indexes the other.
    const auto& menu = factory.menuBar.menus[size_t(preview - ids.begin())];
    EXPECT_EQ(menu.title, "Aper\xc3\xa7u");
    // Compared with the menu's definition, so that the test still holds when items are added to
    // it.
    EXPECT_EQ(menu.items.size(), CPMenuDefinition(9100)->items.size());
    // Index 1 is the menu added with id 2. It was added empty, and InstallMenus filled it from
    // definition 130.
    EXPECT_EQ(factory.menuBar.menus[1].items.size(), CPMenuDefinition(130)->items.size()) << "the standard Edit menu";
    display->RemoveMenus();
    ids = factory.menuBar.Ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), int16_t(9100)), 0);
}

TEST_F(GroupePreviewDisplays, CommandsFollowThePagesAndTheZoom)
{
    auto display = Make();
    // Before any rendering: the settings, but nothing to print.
    EXPECT_TRUE(Enabled(*display, 941));
    EXPECT_FALSE(Enabled(*display, 9));
    // The command reaches ChooseParameters, which renders, so the three pages and the enabled
    // print command below follow from this one call.
    EXPECT_TRUE(display->DoCommand(941));
    EXPECT_EQ(display->chosen, 1);
    ASSERT_EQ(display->GetRenderedPageCount(), 3);
    EXPECT_TRUE(Enabled(*display, 9));
    // The page setup of the menu bar stays off: the strip's button runs it.
    EXPECT_FALSE(Enabled(*display, 8));

    // First and previous go off together on page 1, next and last on page 3, and the middle page
    // has all four.
    const struct {
        int16_t page;
        bool first, previous, next, last;
    } pages[] = {{1, false, false, true, true}, {2, true, true, true, true}, {3, true, true, false, false}};
    for (const auto& c : pages) {
        display->GoToPage(c.page);
        ASSERT_EQ(display->GetCurrentPage(), c.page);
        EXPECT_EQ(Enabled(*display, 931), c.first) << c.page;
        EXPECT_EQ(Enabled(*display, 933), c.previous) << c.page;
        EXPECT_EQ(Enabled(*display, 934), c.next) << c.page;
        EXPECT_EQ(Enabled(*display, 932), c.last) << c.page;
    }

    // Zoom levels run from -1 to 2 here and the marked command is 939 less the level: level 2
    // marks 937, level -1 marks 940. Zooming in stops at 2 and out at -1.
    const struct {
        int16_t level;
        CPCommandID markedOne;
        bool in, out;
    } zooms[] = {{1, 938, true, true}, {2, 937, false, true}, {0, 939, true, true}, {-1, 940, true, false}};
    for (const auto& c : zooms) {
        display->SetZoom(c.level);
        for (CPCommandID level = 937; level <= 940; ++level) {
            EXPECT_TRUE(Enabled(*display, level));
            // Each of the four level commands is checked, so exactly one bears the mark at a time.
            EXPECT_EQ(Marked(*display, level), level == c.markedOne) << c.level << " " << level;
        }
        EXPECT_EQ(Enabled(*display, 935), c.in) << c.level;
        EXPECT_EQ(Enabled(*display, 936), c.out) << c.level;
    }
}

TEST_F(GroupePreviewDisplays, ThePageSetupOfTheStripRendersAgainConfirmedOrCancelled)
{
    auto display = Make(true);
    ASSERT_EQ(display->GetRenderedPageCount(), 3);
    for (bool confirm : {false, true}) {
        printInfo.confirmLayout = confirm;
        // Both counts are taken on each pass, since building the display has already rendered once
        // and the first pass adds more.
        const int layouts = printInfo.layouts;
        const int renderings = pdf.renderings;
        // Leaves page 1 first; otherwise the return to it after rendering could not be seen.
        display->GoToPage(3);
        // The button sends its command whatever the status says.
        display->GetButton(0)->Click();
        EXPECT_EQ(printInfo.layouts, layouts + 1) << confirm;
        // One rendering more in both passes: a cancelled page setup renders again just as a
        // confirmed one does.
        EXPECT_EQ(pdf.renderings, renderings + 1) << confirm;
        EXPECT_EQ(display->GetCurrentPage(), 1) << "a new rendering starts on page 1";
    }
    // "Réglages" from the strip asks again.
    display->GetButton(2)->Click();
    // Still only one request: neither building the display nor the two page setups asked for
    // parameters.
    EXPECT_EQ(display->chosen, 1);
}

TEST_F(GroupePreviewDisplays, KeysTurnThePages)
{
    auto display = Make(true);
    // The keys are a sequence, each starting from the page the one before left: from 1, End goes
    // to 3, Page Up to 2, Home to 1 and Page Down to 2.
    const struct {
        int16_t key;
        int16_t page;
    } keys[] = {{kCPKeyEnd, 3}, {kCPKeyPageUp, 2}, {kCPKeyHome, 1}, {kCPKeyPageDown, 2}};
    for (const auto& c : keys) {
        CPKeyEvent event;
        event.charCode = c.key;
        EXPECT_TRUE(display->HandleKey(event));
        EXPECT_EQ(display->GetCurrentPage(), c.page) << c.key;
    }
}

// The page shown back follows the platform's scrolling: the Qt peers' test
// of the display base checks it.
TEST_F(GroupePreviewDisplays, AVisitElsewhereKeepsTheZoomWithoutRenderingAgain)
{
    // Declared outside the block so that it outlives the display it was taken from, as it does
    // when another display is visited.
    std::unique_ptr<QLMDisplayState> state;
    {
        auto display = Make(true);
        display->GoToPage(2);
        display->SetZoom(0);
        state = display->NewDisplayState();
    }
    ASSERT_NE(state, nullptr);
    auto again = Make(true);
    // Counted after the second display has rendered for itself, so that only a rendering caused by
    // applying the state would change the number.
    const int renderings = pdf.renderings;
    again->ApplyDisplayState(*state);
    EXPECT_EQ(again->GetZoom(), 0);
    EXPECT_EQ(pdf.renderings, renderings);
}
} // namespace file_qlm_main_window_groupe_print_preview_display_test
