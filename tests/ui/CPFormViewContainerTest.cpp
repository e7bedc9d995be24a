/*
 * Checks the form items that hold other things (containers, boxes, lists, sub-forms) and the
 * animation of their frames. A test builds items on a form whose peers come from a recording
 * factory, acts on the items, then reads the result from the peer, the item's frame or the changes
 * the form recorded. The sub-form test follows loading, validity and saving from an outer form
 * into an embedded one. The animation tests run the same kind of requests twice: once applied at
 * once, once queued as steps for an animator that only records them.
 */
#include "tests/ui/CPFormTestSupport.h"
#include "ui/CPFormViewAnimation.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewList.h"
#include "ui/CPFormViewTextField.h"

#include <gtest/gtest.h>

namespace {

// The order of the members matters: the factory exists before the views that need peers, and
// destruction runs the other way, form first, then root, then factory.
struct FormContainers : ::testing::Test {
    CPFormRecordingFactory factory;
    CPView root{nullptr, nullptr, 0, 0, 0, 800, 600, 0};
    CPTestForm form{nullptr, &root};

    static Rect FrameOf(const CPPane& pane)
    {
        Rect r;
        pane.GetFrame(r);
        return r;
    }
};

TEST_F(FormContainers, ViewsTakeTheDefaultSizesOfAButtonOrABox)
{
    // A width and height of -10 ask for the default size, which depends on the kind of item: 100
    // by 24 for the container, 80 by 22 for the list and the image.
    auto* container = new CPFormViewContainerItem(&form, &form, 1, 0, 0, -10, -10, 0);
    auto* list = new CPFormViewList(&form, &form, 2, 0, 0, -10, -10, 0);
    auto* image = new CPFormViewImage(&form, &form, CPText("logo"), 3, 0, 0, -10, -10, 0);
    EXPECT_EQ(FrameOf(*container), CPMakeRect(0, 0, 100, 24));
    EXPECT_EQ(FrameOf(*list), CPMakeRect(0, 0, 80, 22));
    EXPECT_EQ(FrameOf(*image), CPMakeRect(0, 0, 80, 22));
    EXPECT_EQ(container->GetKind(), kFormItemContainer);
    EXPECT_EQ(list->GetKind(), kFormItemList);
    EXPECT_EQ(image->GetKind(), kFormItemImage);
    EXPECT_EQ(form.GetPreviousKind(), kFormItemImage);
}

TEST_F(FormContainers, NestedBoxesCycleThroughTheThreeStyles)
{
    CPFormViewItemsArranger* parent = &form;
    for (int level = 0; level < 4; ++level) {
        // Each box becomes the parent of the next, so the depth grows by one per turn while the
        // width shrinks from 300 to 240.
        auto* box = new CPFormViewBox(&form, parent, CPText("Groupe"), level + 1, 5, 5, 300 - 20 * level, 200, 0);
        parent = box;
    }
    ASSERT_EQ(factory.boxes.size(), 4u);
    EXPECT_EQ(factory.boxes[0]->boxType, 0);
    EXPECT_EQ(factory.boxes[1]->boxType, 1);
    EXPECT_EQ(factory.boxes[2]->boxType, 2);
    // The style is the depth modulo 3: the fourth box has depth 3, and 3 modulo 3 is 0 again.
    EXPECT_EQ(factory.boxes[3]->boxType, 0);
    EXPECT_EQ(factory.boxes[0]->title, "Groupe");
}

TEST_F(FormContainers, ListSelectionIsEnumeratedAndReportedOnceOpen)
{
    auto* list = new CPFormViewSimpleList(&form, &form, CPText("Un titre de colonne bien plus long que trente et un"),
                                          1, -10, -13, 200, 100, 0);
    CPRecordingListPeer* peer = factory.lastList;
    ASSERT_EQ(list->GetItems().GetCount(), 1u);
    CPListHeaderItem column;
    list->GetItems().GetItem(1, column);
    // The first byte of a Pascal string is its length: the longer title was cut to 31 characters
    // for the column header.
    EXPECT_EQ(column.title[0], 31);
    EXPECT_EQ(column.width, 200);
    EXPECT_TRUE(peer->alternating);
    // The list has no data of its own here, so the line count is set on the peer by hand; rows 3
    // and 5 then lie within it.
    peer->lines = 8;
    list->SelectLine(3, true);
    list->SelectLine(5, true);
    // The argument is read and written: the search starts after the line passed in, so 3 leads to
    // 5, and from 5 there is nothing left.
    int32_t line = 3;
    EXPECT_TRUE(list->NextSelectedLine(line));
    EXPECT_EQ(line, 5);
    EXPECT_FALSE(list->NextSelectedLine(line));
    EXPECT_TRUE(list->FirstSelectedLine(line));
    EXPECT_EQ(line, 3);
    // Before the form is open a selection must not reach it, or building the list would look like
    // an action of the user.
    list->BroadcastCommandsChanged();
    EXPECT_TRUE(form.changes.empty());
    form.Open();
    form.changes.clear();
    list->SelectOneLine(2);
    // Selecting and broadcasting together must give one change, not two.
    list->BroadcastCommandsChanged();
    ASSERT_EQ(form.changes.size(), 1u);
    EXPECT_EQ(form.changes[0].flag, kFormChangeSelection);
    list->DeselectAll();
    EXPECT_FALSE(list->FirstSelectedLine(line));
}

TEST_F(FormContainers, TheTextListKeepsItsTextsInOrder)
{
    auto* list = new CPFormViewSimpleTextList(&form, &form, CPText("Comptes"), 1, -10, -13, 200, 100, 0);
    CPRecordingListPeer* peer = factory.lastList;
    int32_t row = -1;
    EXPECT_FALSE(list->FindText(CPText("a"), row, false));
    // The position returned counts from 1, while the rows used by GetText and FindText count from
    // 0.
    EXPECT_EQ(list->AddText(CPText("Banque"), false), 1u);
    EXPECT_EQ(list->AddText(CPText("Caisse"), true), 2u);
    EXPECT_EQ(list->AddText(CPText("Achats"), true), 1u);
    // With true the text goes to its sorted place, and an equal text goes after the one already
    // there: Achats, Banque, then the new Banque at position 3, before Caisse.
    EXPECT_EQ(list->AddText(CPText("Banque"), true), 3u);
    EXPECT_EQ(list->AddText(CPText("Ventes"), true), 5u);
    EXPECT_EQ(peer->lines, 5);
    Str255 text;
    const char* expected[] = {"Achats", "Banque", "Banque", "Caisse", "Ventes"};
    for (int32_t r = 0; r < 5; ++r) {
        list->GetText(r, text);
        EXPECT_EQ(CPUTF8Of(text), expected[r]);
    }
    // Between rows 2 and 3 ("Banque" < "Bateau" < "Caisse").
    EXPECT_TRUE(list->FindText(CPText("Bateau"), row, false));
    EXPECT_EQ(row, 3);
    // With true as last argument only an equal text is found; with false the search settles for
    // the row of the first text that sorts after it.
    EXPECT_FALSE(list->FindText(CPText("Bateau"), row, true));
    EXPECT_TRUE(list->FindText(CPText("Caisse"), row, true));
    EXPECT_EQ(row, 3);
    // Nothing sorts after this text, so even the loose search has no row to give.
    EXPECT_FALSE(list->FindText(CPText("Zèbre"), row, false));
    EXPECT_EQ(list->InsertText(CPText("Début"), 0), 0);
    list->SetText(0, CPText("Premier"));
    list->GetText(0, text);
    EXPECT_EQ(CPUTF8Of(text), "Premier");
    // Six texts are left after the insertion, in rows 0 to 5, so row 9 is refused with an
    // exception.
    EXPECT_THROW(list->GetText(9, text), CPException);
    list->RemoveAllTexts();
    EXPECT_EQ(list->CountTexts(), 0u);
    EXPECT_EQ(peer->lines, 0);
    EXPECT_EQ(list->AddText(CPText("Seul"), true), 1u);
}

TEST_F(FormContainers, TheTextListDrawsAnEmptyCellForAMissingRow)
{
    auto* list = new CPFormViewSimpleTextList(&form, &form, nullptr, 1, -10, -13, 200, 100, 0);
    CPNullGraphicEnv env;
    // No text was added, so the cell has nothing behind it; drawing can still be asked for and
    // must not throw.
    EXPECT_NO_THROW(list->DrawCell(env, 4, 1, Rect{0, 0, 16, 200}, 0, false));
}

// Holds the embedded form as a member, so both live and die together. The member is built after
// the base class, which therefore cannot reach it through GetForm during its own construction. The
// outer form is passed as the owner, the link the test below relies on.
class TestSubForm : public CPFormViewSubForm {
public:
    TestSubForm(CPFormView* form, CPPaneContainer* root)
        : CPFormViewSubForm(form, form, 20, -10, -12, 300, 200, 0), embedded(nullptr, root, 200, 100, form)
    {
    }
    CPFormView* GetForm() override { return &embedded; }
    CPTestForm embedded;
};

TEST_F(FormContainers, ASubFormSpeaksForItsFormAndFitsWithoutMargin)
{
    new CPFormViewStaticText(&form, &form, nullptr, 1, -10, -13, -10, -10, 0);
    auto* sub = new TestSubForm(&form, &root);
    // Placed below the label with no gap.
    EXPECT_EQ(FrameOf(*sub).top, 37);
    EXPECT_FALSE(sub->AcceptsFirstResponder());
    EXPECT_EQ(form.CountSubForms(), 1u);
    // The field belongs to the embedded form, so whatever the outer form knows of it has to come
    // through the sub-form item.
    auto* field = new CPFormViewPosLongField(&sub->embedded, &sub->embedded, 1, 2, -10, -13, -10, -10, 0);
    form.Open();
    EXPECT_EQ(sub->embedded.loads, 1);
    ASSERT_EQ(sub->embedded.changes.size(), 1u);
    EXPECT_EQ(sub->embedded.changes[0].flag, kFormChangeReplay);
    EXPECT_FALSE(form.IsDirty());
    // Zero is not strictly positive: the embedded form turns invalid, and the outer one follows
    // and disables its OK command.
    field->SetValue(0);
    EXPECT_TRUE(form.IsDirty());
    EXPECT_FALSE(form.IsValid());
    EXPECT_FALSE(form.Enabled(kFormCommandOK));
    field->SetValue(4);
    EXPECT_TRUE(form.DoCommand(kFormCommandOK));
    EXPECT_EQ(sub->embedded.saves, 1);
    // Fitting uses the sub-form's own items.
    new CPFormViewStaticText(&form, sub, nullptr, 3, 10, 10, 50, 20, 0);
    const Rect before = FrameOf(*sub);
    // The only item placed directly in the sub-form starts at 10 and is 50 wide, so the width
    // drops from 300 to 60. The height is left alone.
    sub->SizeWidthToItems(true);
    EXPECT_EQ(FrameOf(*sub).left, before.left);
    EXPECT_EQ(FrameOf(*sub).right, before.left + 60);
    EXPECT_EQ(FrameOf(*sub).bottom, before.bottom);
    EXPECT_EQ(form.GetPreviousKind(), kFormItemNone);
    // The embedded form goes with the item, and the outer form must drop it from its count or it
    // would keep a dangling entry.
    delete sub;
    EXPECT_EQ(form.CountSubForms(), 0u);
}

TEST_F(FormContainers, WithoutAnimationEveryChangeIsMadeAtOnce)
{
    auto* a = new CPFormViewContainerItem(&form, &form, 1, 10, 10, 100, 50, 0);
    auto* b = new CPFormViewContainerItem(&form, &form, 2, 10, 70, 100, 50, 0);
    // With false no step is queued: each call below changes the view before it returns.
    CPFormViewAnimation animation(false);
    EXPECT_FALSE(animation.IsEnabled());
    animation.MoveBy(a, 5, 7, 0);
    EXPECT_EQ(FrameOf(*a), CPMakeRect(15, 17, 100, 50));
    animation.SizeTo(a, 30, 40, 0);
    EXPECT_EQ(FrameOf(*a), CPMakeRect(15, 17, 30, 40));
    // A fade out also hides the view, besides giving it the new frame.
    animation.SetFrame(b, CPMakeRect(1, 2, 3, 4), kFormFadeOut);
    EXPECT_EQ(FrameOf(*b), CPMakeRect(1, 2, 3, 4));
    EXPECT_FALSE(b->IsVisible());
    // Hides the first view and shows the second, which the fade above had hidden.
    animation.Swap(a, b);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    animation.Run();
    EXPECT_EQ(animation.CountSteps(), 0u);
    // The first view grows by 10 and 20, from 30 by 40 to 40 by 60, though it is hidden; the other
    // keeps its size and moves by the same amounts, from 1, 2 to 11, 22.
    CPFormView::ResizeFirstMoveOthersAnimated(10, 20, true, a, {b});
    EXPECT_EQ(FrameOf(*a), CPMakeRect(15, 17, 40, 60));
    EXPECT_EQ(FrameOf(*b), CPMakeRect(11, 22, 3, 4));
}

// Copies the steps of each run and moves nothing, so frames keep their old values and runs can be
// compared later.
class RecordingAnimator : public CPViewAnimator {
public:
    void Animate(const std::vector<CPViewAnimationStep>& steps) override { runs.push_back(steps); }
    std::vector<std::vector<CPViewAnimationStep>> runs;
};

class AnimatingFactory : public CPFormRecordingFactory {
public:
    CPViewAnimator* GetViewAnimator() override { return &animator; }
    RecordingAnimator animator;
};

TEST(FormAnimation, StepsAreBatchedAndPlayedAgainOnEachRun)
{
    // Repeats the fixture's set-up with a factory that hands out the recording animator; the order
    // of declaration matters here too.
    AnimatingFactory factory;
    CPView root{nullptr, nullptr, 0, 0, 0, 800, 600, 0};
    CPTestForm form{nullptr, &root};
    auto* a = new CPFormViewContainerItem(&form, &form, 1, 10, 10, 100, 50, 0);
    auto* b = new CPFormViewContainerItem(&form, &form, 2, 10, 70, 100, 50, 0);
    CPFormViewAnimation animation(true);
    ASSERT_TRUE(animation.IsEnabled());
    animation.MoveBy(a, 5, 5, 0);
    animation.Swap(a, b);
    Rect frame;
    a->GetFrame(frame);
    // The move is only queued, so the frame is still the one given at creation.
    EXPECT_EQ(frame, CPMakeRect(10, 10, 100, 50));
    animation.Run();
    // Run keeps its steps: a second call plays the same batch instead of an empty one.
    animation.Run();
    ASSERT_EQ(factory.animator.runs.size(), 2u);
    const auto& steps = factory.animator.runs[1];
    // One step for the move and two for the swap, which fades the first view out and the second
    // in.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].end, CPMakeRect(15, 15, 100, 50));
    EXPECT_EQ(steps[1].effect, kFormFadeOut);
    EXPECT_FALSE(steps[1].hasStart);
    EXPECT_EQ(steps[2].effect, kFormFadeIn);
    EXPECT_EQ(steps[2].view, b->GetNSView());
}

} // namespace
