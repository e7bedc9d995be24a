#include "ui/CPPrintPreview.h"
#include "ui/CPPrintableWindowOwner.h"

#include "core/CPPString.h"

#include <gtest/gtest.h>

namespace {
class OnePage : public CPPrintable {};
} // namespace

TEST(PrintPreviewLayout, SheetsSitInCellsOfTheScaledPaper)
{
    const Rect paper{0, 0, 792, 612};
    const Rect page{0, 0, 792, 612};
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
    preview.DoCommand(kCPPreviewZoomIn);
    EXPECT_EQ(preview.GetZoom(), 2);
    preview.GetCommandStatus(kCPPreviewZoomIn, enabled, marked);
    EXPECT_FALSE(enabled);
    preview.GetCommandStatus(kCPPreviewZoom2, enabled, marked);
    EXPECT_TRUE(marked);
    for (int i = 0; i < 5; ++i)
        preview.Zoom(false);
    EXPECT_EQ(preview.GetZoom(), -1);
    preview.GetCommandStatus(kCPPreviewZoomOut, enabled, marked);
    EXPECT_FALSE(enabled);
    preview.SetZoom(7);
    EXPECT_EQ(preview.GetZoom(), 2);
    // Nothing rendered: printing is off, the page commands do nothing.
    preview.GetCommandStatus(9, enabled, marked);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(preview.GetRenderedPageCount(), 0);
    EXPECT_TRUE(preview.DoCommand(kCPPreviewLastPage));
}

TEST(PrintableWindowOwner, AnswersThePrintCommandsAndPassesTheRestOn)
{
    CPPrintableWindowOwner owner;
    for (CPCommandID command : {8, 9, 930}) {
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
