/*
 * Checks the print preview from its arithmetic up to its window: sheet layout, zoom bounds, the
 * print commands an owner handles, and what opening a preview does to a window. Commands go in
 * through DoCommand, and GetCommandStatus tells whether one is enabled or marked. A window is made
 * with the preview as its owner and then handed back through SetWindow, which has to happen before
 * Open.
 */
#include "ui/CPPrintPreview.h"
#include "ui/CPPrintableWindowOwner.h"
#include "ui/CPWindowToolbar.h"
#include "tests/ui/CPRecordingPeers.h"

#include "core/CPPString.h"

#include <gtest/gtest.h>

namespace file_cp_print_preview_test {

namespace {
// Overrides nothing: these tests need something to preview, not its content.
class OnePage : public CPPrintable {};
} // namespace

TEST(PrintPreviewLayout, SheetsSitInCellsOfTheScaledPaper)
{
    const Rect paper{0, 0, 792, 612};
    const Rect page{0, 0, 792, 612};
    // Level 0 is half size: the paper's width of 612 gives a sheet of 306, and a gap of 10 makes
    // the cell 316. Down the page, 792 gives 396 + 10 = 406.
    const CPPreviewLayout half(paper, page, CPPreviewZoomScale(0));
    EXPECT_EQ(half.cellWidth, 316);
    EXPECT_EQ(half.sheetWidth, 306);
    // Column 2 starts one cell to the right of the first sheet's left edge of 10.
    EXPECT_EQ(half.cellWidth + 10, 326);
    EXPECT_EQ(half.cellHeight, 406);
    struct Case {
        int16_t level;
        double scale;
    };
    // From level 1 down the scale is 1 / (2 - level): 1, then 1/2 at level 0 and 1/3 at -1. Level
    // 2 doubles the size.
    for (const Case& c : {Case{2, 2}, Case{1, 1}, Case{0, 0.5}, Case{-1, 1.0 / 3}})
        EXPECT_DOUBLE_EQ(CPPreviewZoomScale(c.level), c.scale) << c.level;
}

TEST(PrintPreviewZoom, LevelsStopAtTwoAndMinusOne)
{
    OnePage printable;
    CPPrintFormat format(nullptr);
    CPPrintPreview preview(nullptr, &printable, format, CPPString("Aperçu"));
    EXPECT_EQ(preview.GetZoom(), 1);
    bool enabled = false, marked = false;
    preview.DoCommand(kCPPreviewZoomIn);
    // The first step already reached 2 from the starting level of 1, so this one must change
    // nothing.
    preview.DoCommand(kCPPreviewZoomIn);
    EXPECT_EQ(preview.GetZoom(), 2);
    preview.GetCommandStatus(kCPPreviewZoomIn, enabled, marked);
    EXPECT_FALSE(enabled);
    preview.GetCommandStatus(kCPPreviewZoom2, enabled, marked);
    EXPECT_TRUE(marked);
    // Three steps lead from 2 to -1; the other two must have no effect.
    for (int i = 0; i < 5; ++i)
        preview.Zoom(false);
    EXPECT_EQ(preview.GetZoom(), -1);
    preview.GetCommandStatus(kCPPreviewZoomOut, enabled, marked);
    EXPECT_FALSE(enabled);
    // A level set directly is held to the same bounds, 7 becoming 2.
    preview.SetZoom(7);
    EXPECT_EQ(preview.GetZoom(), 2);
    // Nothing rendered: printing is off, the page commands do nothing.
    preview.GetCommandStatus(9, enabled, marked);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(preview.GetRenderedPageCount(), 0);
    // True means the command was handled, even with no page to go to.
    EXPECT_TRUE(preview.DoCommand(kCPPreviewLastPage));
}

TEST(PrintableWindowOwner, AnswersThePrintCommandsAndPassesTheRestOn)
{
    CPPrintableWindowOwner owner;
    for (CPCommandID command : {8, 9, 930}) {
        // Preset to the opposite of the expected status, so a value left unwritten fails the test.
        bool enabled = false, marked = false;
        EXPECT_TRUE(owner.GetCommandStatus(command, enabled, marked)) << command;
        EXPECT_TRUE(enabled) << command;
    }
    bool enabled = true, marked = false;
    // Close (4) goes to the window owner: no window, so it is off.
    EXPECT_TRUE(owner.GetCommandStatus(4, enabled, marked));
    EXPECT_FALSE(enabled);
    enabled = false;
    EXPECT_FALSE(owner.GetCommandStatus(10, enabled, marked));
    // No preview offered: the command is handled and shows nothing.
    EXPECT_TRUE(owner.DoCommand(930));
    EXPECT_FALSE(owner.PrintPreview());
}

TEST(PrintPreviewWindow, ItsOwnWindowGetsTheSevenButtonsAndAContainerNone)
{
    CPRecordingFactory factory;
    OnePage printable;
    CPPrintFormat format(nullptr);
    CPPrintPreview preview(nullptr, &printable, format, CPPString("Apercu"));
    CPWindow window(&preview, kCPDocumentWindow, nullptr, 0, nullptr);
    preview.SetWindow(&window);
    // With no container as first argument, Open adds the toolbar, sets the title and shows the
    // window.
    ASSERT_TRUE(preview.Open(nullptr, nullptr, false));
    const CPToolbar* toolbar = window.GetToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->GetIdentifier(), "PrintPreview");
    struct Button {
        const char* label;
        const char* toolTip;
        const char* image;
        CPCommandID command;
    };
    const Button expected[] = {
        {"Imprimer", "Imprimer", "print.tiff", 9},
        {"Première", "Première page", "tb_page_first.tiff", 931},
        {"Précédente", "Page précédente", "tb_page_previous.tiff", 933},
        {"Suivante", "Page suivante", "tb_page_next.tiff", 934},
        {"Dernière", "Dernière page", "tb_page_last.tiff", 932},
        {"Zoom avant", "Zoom avant", "tb_zoom_in.tiff", 935},
        {"Zoom arrière", "Zoom arrière", "tb_zoom_out.tiff", 936},
    };
    // Stops here on a wrong count, since the loop indexes the items by position.
    ASSERT_EQ(toolbar->GetItems().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const CPToolbarItem& item = toolbar->GetItems()[size_t(i)];
        EXPECT_EQ(item.number, i + 1);
        EXPECT_EQ(item.label, expected[i].label);
        EXPECT_EQ(item.toolTip, expected[i].toolTip);
        EXPECT_EQ(item.icon, expected[i].image);
        EXPECT_EQ(item.command, expected[i].command);
    }
    // All visible: every button is in the default set.
    EXPECT_EQ(toolbar->GetDefaultItems().size(), 7u);
    EXPECT_TRUE(factory.lastWindow->visible);
    EXPECT_EQ(factory.lastWindow->title, "Apercu");

    // Inside a container the window is left alone.
    CPPrintPreview embedded(nullptr, &printable, format, CPPString("Dedans"));
    // Also becomes factory.lastWindow, so the visibility check below looks at this window and not
    // the first.
    CPWindow other(&embedded, kCPDocumentWindow, nullptr, 0, nullptr);
    embedded.SetWindow(&other);
    embedded.Open(&other, nullptr, false);
    EXPECT_EQ(other.GetToolbar(), nullptr);
    EXPECT_FALSE(factory.lastWindow->visible);
    // The windows go first.
    embedded.SetWindow(nullptr);
    preview.SetWindow(nullptr);
}

}  // namespace file_cp_print_preview_test
