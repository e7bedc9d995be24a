/*
 * Checks how a form places its items and how it answers commands and zoom changes. Negative codes
 * for left, top, width or height are resolved from the margins, the previous item's frame and
 * kind, and a running line position; the arranger tests set that state by hand. Later tests create
 * real items, which update the state as they are built, so there the order of creation is part of
 * the expected result.
 */
#include "tests/ui/CPFormTestSupport.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewTextField.h"

#include <gtest/gtest.h>

namespace {

struct Forms : ::testing::Test {
    CPFormRecordingFactory factory;
    CPView root{nullptr, nullptr, 0, 0, 0, 800, 600, 0};
    CPTestForm form{nullptr, &root};

    Rect FrameOf(const CPPane& pane) const
    {
        Rect r;
        pane.GetFrame(r);
        return r;
    }
};

struct ArrangerCase {
    const char* name;
    uint8_t previousKind;
    Rect previous;
    uint8_t kind;
    int16_t leftCode;
    int16_t widthCode;
    int16_t expectedLeft;
};

TEST_F(Forms, LeftCodesResolveAgainstTheMarginsAndThePreviousItem)
{
    // Container 400 wide, margin 15; previous item from 100 to 200.
    CPTestForm narrow(nullptr, &root, 400, 300);
    const Rect P{40, 100, 60, 200};
    // Code -12 starts past the previous right edge of 200 by a gap that depends on both kinds: 10
    // between label and field, 5 between buttons, 15 for the other pair. Code -16 goes the other
    // way, 100 - 5 - 100 = -5, and is not clamped. Centring takes off the margin, (400 - 100) / 2
    // - 15 = 135, and stops at 0, as with 371, one more than the 370 between the margins.
    const ArrangerCase cases[] = {
        {"margin", 6, P, 6, -10, -10, 15},
        {"same left", 6, P, 6, -11, -10, 100},
        {"label then field", 6, P, 7, -12, -10, 210},
        {"field then label", 7, P, 6, -12, -10, 210},
        {"two buttons", 1, P, 1, -12, -10, 205},
        {"other pair", 3, P, 3, -12, -10, 215},
        {"next column", 6, P, 6, -13, -10, 230},
        {"right margin", 6, P, 6, -14, -10, 385},
        {"same right edge", 6, P, 6, -15, 50, 150},
        {"button before a button", 1, P, 1, -16, -10, -5},
        {"centred", 6, P, 1, -17, -10, 135},
        {"centred, wider than the margins", 6, P, 6, -17, 500, 0},
        {"centred, one short of the margins", 6, P, 6, -17, 371, 0},
        {"plain position", 6, P, 6, 42, -10, 42},
    };
    for (const ArrangerCase& c : cases) {
        narrow.SetPreviousItem(c.previousKind, c.previous);
        EXPECT_EQ(narrow.ResolveLeft(c.kind, c.leftCode, c.widthCode), c.expectedLeft) << c.name;
    }
}

TEST_F(Forms, TopCodesAlignByKindExceptBelowThePreviousItem)
{
    struct TopCase {
        const char* name;
        uint8_t previousKind;
        uint8_t kind;
        int16_t code;
        int16_t lineBefore;
        int16_t expectedTop;
        int16_t expectedLine;
    };
    // Kinds are shifted up from the line so that they align: button 4, field 3, check box 1, label
    // 0. Code -12 skips that shift and counts from the previous bottom of 70, adding 15, or 5
    // between boxes, or nothing for a sub-form. Code -14 moves the line, 20 + 32 = 52, which puts
    // the field at 49.
    const TopCase cases[] = {
        {"first line, label", 6, 6, -10, 0, 20, 20},
        {"first line, button", 6, 1, -13, 0, 16, 20},
        {"first line, check box", 6, 3, -10, 0, 19, 20},
        {"first line, field", 6, 7, -13, 0, 17, 20},
        {"same top", 6, 7, -11, 99, 50, 99},
        {"below, not aligned", 6, 7, -12, 0, 85, 85},
        {"box below a box", 11, 11, -12, 0, 75, 75},
        {"sub-form touches", 6, 13, -12, 0, 70, 70},
        {"next line", 6, 7, -14, 20, 49, 52},
        {"same line", 6, 1, -15, 52, 48, 52},
    };
    for (const TopCase& c : cases) {
        form.SetPreviousItem(c.previousKind, Rect{50, 10, 70, 100});
        // ResolveTop reads the line and may move it, so it is set anew for each row; the 99 shows
        // that -11 leaves it alone.
        form.SetLineY(c.lineBefore);
        EXPECT_EQ(form.ResolveTop(c.kind, c.code, -10), c.expectedTop) << c.name;
        EXPECT_EQ(form.GetLineY(), c.expectedLine) << c.name;
    }
}

TEST_F(Forms, SizesTakeTheKindsDefaultsAndReachTheMarginOrTheItems)
{
    const int16_t heights[] = {22, 24, 20, 20, 26, 26, 17, 22, 22, 22, 22, 22, 22, 22};
    for (uint8_t kind = 0; kind <= 13; ++kind) {
        EXPECT_EQ(form.ResolveHeight(kind, -10, -10), heights[kind]) << int(kind);
        EXPECT_EQ(form.ResolveHeight(kind, -11, -10), 2 * heights[kind]) << int(kind);
        EXPECT_EQ(form.ResolveWidth(kind, -10, -10), kind == 1 ? 100 : 80) << int(kind);
    }
    EXPECT_EQ(form.ResolveWidth(7, 33, -10), 33);
    // Up to the right margin of a 400-wide form from the left margin.
    EXPECT_EQ(form.ResolveWidth(7, -11, -10), 400 - 15 - 15);
    // The text spans 40 to 240, so a width reaching the items' right edge from 100 is 140.
    new CPFormViewStaticText(&form, &form, CPText("Nom"), 1, 40, 10, 200, -10, 0);
    EXPECT_EQ(form.ResolveWidth(7, -12, 100), 140);
}

TEST_F(Forms, ALabelAndAFieldShareTheFirstLine)
{
    // The field's codes refer to the label, so the label must be created first: left is 15 + 80 +
    // 10 = 105, top is the line at 20 less the field's shift of 3.
    auto* label = new CPFormViewStaticText(&form, &form, CPText("Libellé"), 1, -10, -13, -10, -10, 0);
    auto* field = new CPFormViewTextField(&form, &form, nullptr, 2, -12, -15, 120, -10, 0);
    EXPECT_EQ(FrameOf(*label), CPMakeRect(15, 20, 80, 17));
    EXPECT_EQ(FrameOf(*field), CPMakeRect(105, 17, 120, 22));
    EXPECT_EQ(form.GetPreviousKind(), kFormItemTextField);
    EXPECT_EQ(form.CountFormItems(), 2u);
}

TEST_F(Forms, ItemsBoundsSkipHiddenItemsButStartFromZeroWhenTheFirstIsHidden)
{
    Rect bounds;
    form.GetItemsBounds(bounds);
    EXPECT_EQ(bounds, Rect{});
    auto* first = new CPFormViewStaticText(&form, &form, nullptr, 1, 50, 40, 30, 10, 0);
    new CPFormViewStaticText(&form, &form, nullptr, 2, 100, 60, 50, 20, 0);
    auto* hidden = new CPFormViewStaticText(&form, &form, nullptr, 3, 300, 300, 50, 20, 0);
    hidden->Hide();
    form.GetItemsBounds(bounds);
    EXPECT_EQ(bounds, (Rect{40, 50, 80, 150}));
    // With the first item hidden, top and left fall to 0 rather than to the second item's 60 and
    // 100, because the union then grows from an empty rectangle.
    first->Hide();
    form.GetItemsBounds(bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 80, 150}));
}

TEST_F(Forms, AnEmptyFormFitsToTheMargins)
{
    form.SizeToItems(true);
    EXPECT_EQ(FrameOf(form), CPMakeRect(0, 0, 15, 15));
    form.SizeWidthToItems(false);
    EXPECT_EQ(FrameOf(form).Width(), 0);
}

TEST_F(Forms, AContainerFittedToItsItemsBecomesThePreviousItemOfKindZero)
{
    auto* box = new CPFormViewContainerItem(&form, &form, 5, -10, -13, 300, 200, 0);
    // The text ends at 60 and 30 inside the box, and the margin of 15 makes that 75 by 45. The
    // line follows the new bottom, 16 + 45 = 61, not the first height of 200.
    new CPFormViewStaticText(&form, box, nullptr, 6, 10, 10, 50, 20, 0);
    box->SizeToItems(true);
    EXPECT_EQ(FrameOf(*box), CPMakeRect(15, 16, 75, 45));
    EXPECT_EQ(form.GetPreviousKind(), kFormItemNone);
    EXPECT_EQ(form.GetPreviousFrame(), FrameOf(*box));
    EXPECT_EQ(form.GetLineY(), 61);
}

TEST_F(Forms, CommandsFollowDirtyAndValid)
{
    auto* month = new CPFormViewMinMaxLongField(&form, &form, 3, 1, 12, 7, -10, -13, -10, -10, 0);
    form.Open();
    EXPECT_EQ(form.loads, 1);
    EXPECT_FALSE(form.Enabled(kFormCommandOK));
    EXPECT_FALSE(form.Enabled(kFormCommandRevert));
    EXPECT_TRUE(form.Enabled(kFormCommandCancel));
    EXPECT_TRUE(form.Enabled(kFormCommandDefaults));
    EXPECT_FALSE(form.Enabled(kFormCommand805));
    EXPECT_FALSE(form.Enabled(kFormCommand806));
    month->SetText(CPText("4"), -1, false);
    EXPECT_TRUE(form.Enabled(kFormCommandOK));
    EXPECT_TRUE(form.Enabled(kFormCommandApply));
    // 13 lies outside 1 to 12, so the form is dirty but not valid: OK and Apply need both, while
    // Revert needs only the change.
    month->SetText(CPText("13"), -1, false);
    EXPECT_FALSE(form.Enabled(kFormCommandOK));
    EXPECT_FALSE(form.Enabled(kFormCommandApply));
    EXPECT_TRUE(form.Enabled(kFormCommandRevert));
    EXPECT_TRUE(form.DoCommand(kFormCommandRevert));
    EXPECT_EQ(form.loads, 2);
    EXPECT_FALSE(form.IsDirty());
    form.SetDirty();
    EXPECT_TRUE(form.DoCommand(kFormCommandApply));
    EXPECT_EQ(form.saves, 1);
    EXPECT_FALSE(form.IsDirty());
    bool enabled = true;
    bool marked = false;
    EXPECT_FALSE(form.GetCommandStatus(12345, enabled, marked));
    EXPECT_FALSE(form.DoCommand(12345));
}

TEST_F(Forms, ASubFormLeavesCommandsToItsOwnerAndPassesChangesOn)
{
    CPTestForm sub(nullptr, &root, 200, 100, &form);
    bool enabled = true;
    bool marked = false;
    for (CPCommandID command : {8, 9, 800, 801, 804, 891}) {
        EXPECT_FALSE(sub.GetCommandStatus(command, enabled, marked)) << command;
        EXPECT_FALSE(sub.DoCommand(command)) << command;
    }
    auto* button = new CPFormViewButton(&sub, &sub, false, CPText("OK"), 3, -10, -13, -10, -10, 0);
    button->ActionFromPeer();
    ASSERT_EQ(form.changes.size(), 1u);
    EXPECT_EQ(form.changes[0].id, 3);
    EXPECT_EQ(form.changes[0].flag, kFormChangeClicked);
}

TEST_F(Forms, ZoomIsBoundedAndStepsByTen)
{
    struct ZoomCase {
        int16_t start;
        CPCommandID command;
        int16_t expected;
    };
    // 995 + 10 and 15 - 10 would leave the range of 10 to 1000, so they stop at its ends, and the
    // command still returns true.
    const ZoomCase cases[] = {{995, kFormCommandZoomIn, 1000}, {1000, kFormCommandZoomIn, 1000},
                              {100, kFormCommandZoomIn, 110},  {15, kFormCommandZoomOut, 10},
                              {30, kFormCommandZoomOut, 20},   {10, kFormCommandZoomOut, 10}};
    for (const ZoomCase& c : cases) {
        form.SetZoom(c.start);
        EXPECT_TRUE(form.DoCommand(c.command));
        EXPECT_EQ(form.GetZoom(), c.expected) << c.start;
    }
    form.SetZoom(5);
    EXPECT_EQ(form.GetZoom(), 10);
    form.SetZoom(2000);
    EXPECT_EQ(form.GetZoom(), 1000);
}

TEST_F(Forms, ZoomLaysTheItemsOutAgainAndComesBackExactly)
{
    auto* label = new CPFormViewStaticText(&form, &form, nullptr, 1, 15, 21, 81, 17, 0);
    form.SetZoom(150);
    // Edges are scaled and truncated, not sizes: top 31.5 gives 31, left 22.5 gives 22, bottom is
    // 38 * 1.5 = 57 and right 96 * 1.5 = 144.
    EXPECT_EQ(FrameOf(*label), (Rect{31, 22, 57, 144}));
    EXPECT_FLOAT_EQ(form.GetScale(), 1.5f);
    // At 70 the frame loses fractions, so the exact return at 100 holds only if items are laid out
    // from their unscaled positions.
    form.SetZoom(70);
    form.SetZoom(100);
    EXPECT_EQ(FrameOf(*label), CPMakeRect(15, 21, 81, 17));
}

TEST_F(Forms, RemovingTheItemsTakesTheirPanesOutOfTheForm)
{
    auto* label = new CPFormViewStaticText(&form, &form, nullptr, 1, -10, -13, -10, -10, 0);
    CPRecordingLabel* view = factory.lastLabel;
    ASSERT_NE(view->superview, nullptr);
    // Passing false detaches the items without deleting them, which leaves label for the test to
    // delete.
    form.RemoveAllItems(false);
    EXPECT_EQ(view->superview, nullptr);
    EXPECT_EQ(form.CountFormItems(), 0u);
    delete label;
}

TEST_F(Forms, TheFormDialogOwnsItsWindowAndItsForm)
{
    auto* dialog = new CPFormViewDialog(nullptr, CPText("Préférences"), nullptr);
    EXPECT_EQ(factory.lastKind, kCPModalPanel);
    EXPECT_TRUE(dialog->OwnsWindow());
    // The form needs the dialog's window, so the dialog comes first; afterwards the test deletes
    // only the dialog, not the window or the form.
    dialog->SetForm(new CPTestForm(dialog->GetWindow(), nullptr));
    delete dialog;
    SUCCEED();
}

} // namespace
