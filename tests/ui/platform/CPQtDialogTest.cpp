// The dialog engine on its Qt panel, offscreen; user events are sent inside
// the waits.
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPSecretText.h"
#include "tests/ui/CPTestDialogDefinitions.h"
#include "tests/ui/platform/CPQtDialogScript.h"
#include "ui/CPAskNumber.h"
#include "ui/CPDialDialog.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPStackDialog.h"
#include "ui/platform/CocoaAlertPresenter.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CocoaDialogController.h"
#include "ui/platform/CocoaDialogItem.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace file_cp_qt_dialog_test {

namespace {

// The text lives in the caller's buffer, so a second call with the same Str255 overwrites the
// first text. Two texts needed at once take two buffers, as with prompt and answer in the question
// tests.
ConstStringPtr P(const char* literal, Str255 out) { return CPSetPString(out, literal); }

std::string UTF8(ConstStringPtr text) { return CPDialogTextToPlatform(text); }

// Gives null when the index has no platform item, since a dynamic_cast of null stays null. FieldAt
// and ButtonAt pass that null on, and also give null when the widget is of another kind. Most
// tests use the result directly, so the index must name an item of the right kind in the dialog's
// definition.
QWidget* WidgetAt(CPDialog& dialog, int16_t index)
{
    auto* item = dynamic_cast<CocoaDialogItem*>(dialog.GetPlatformItem(index));
    return item ? item->view() : nullptr;
}

QLineEdit* FieldAt(CPDialog& dialog, int16_t index) { return qobject_cast<QLineEdit*>(WidgetAt(dialog, index)); }

QAbstractButton* ButtonAt(CPDialog& dialog, int16_t index)
{
    return qobject_cast<QAbstractButton*>(WidgetAt(dialog, index));
}

// Steps run one per tick, from inside whatever wait is running.
class Script : public CPQtDialogScript {
public:
    // The timer starts in the constructor, but a step runs only once an event loop turns, so a
    // script is built just before the wait it drives. It must stay in scope until that wait
    // returns, because destroying it stops the timer and drops the steps left.
    explicit Script(std::deque<std::function<void()>> steps) : CPQtDialogScript(std::move(steps), 20) {}
};

// Queues the action first, because WaitForAction does not return until something ends the wait.
// The zero timer then fires from the event loop inside the wait, so the action acts on a dialog
// that is already waiting. Lambdas may capture the test's locals by reference, as the action runs
// before this call returns.
int16_t WaitWith(CPDialog& dialog, std::function<void()> action)
{
    QTimer::singleShot(0, qApp, std::move(action));
    return dialog.WaitForAction();
}

// Counts into an int owned by the fixture, so that the count can still be read after the services
// object has been handed over. The int must outlive the object.
class BeepCounter : public CPPlatformServices {
public:
    explicit BeepCounter(int& beeps) : fBeeps(beeps) {}
    void Beep() override { ++fBeeps; }

private:
    int& fBeeps;
};

class DialogTest : public ::testing::Test {
protected:
    // The body runs after the members are initialised, so beeps already exists and holds 0 when
    // the counter takes its reference.
    DialogTest() { CPSetPlatformServices(std::make_unique<BeepCounter>(beeps)); }
    // The plain services go back in before the members are destroyed, so no beep can reach the
    // counter once beeps is gone.
    ~DialogTest() override { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }

    CPTestDialogDefinitions definitions;
    CocoaAlertPresenter presenter;
    // Answers alerts without opening a panel and keeps what was shown. Tests read it back through
    // Messages() and Shown(), and queue a particular answer with Push().
    CocoaAlertAutoAnswer answers;
    int beeps = 0;
};

bool SameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// ---------------------------------------------------------------------------
// Construction

TEST_F(DialogTest, ScalesTruncateEachEdgeWithTheSinglePrecisionFactors)
{
    // The expected values fit factors of 1.1 across and 1.2 down, with the fraction dropped: 387
    // gives 425.7 and is kept as 425, 313 gives 375.6 and is kept as 375. Rounding to nearest
    // would give 426 and 376.
    CPDialog dialog(901, 0, nullptr, 1, 2);
    struct Case {
        int value;
        bool horizontal;
        int16_t scaled;
    };
    for (const Case& c : {Case{20, true, 22}, Case{100, true, 110}, Case{387, true, 425}, Case{82, false, 98},
                          Case{102, false, 122}, Case{313, false, 375}})
        EXPECT_EQ(c.horizontal ? dialog.ScaleH(c.value) : dialog.ScaleV(c.value), c.scaled) << c.value;

    // Rect is written top, left, bottom, right. The right edge of 425 is the scaled 387 of the
    // table above.
    Rect ok;
    dialog.GetItemRect(1, ok);
    EXPECT_TRUE(SameRect(ok, Rect{96, 315, 128, 425}));
    int16_t width, height;
    dialog.GetSize(width, height);
    EXPECT_EQ(width, 435);
    EXPECT_EQ(height, 157);
    // With a null title passed to the constructor, the title comes from the definition.
    Str255 title;
    dialog.GetTitle(title);
    EXPECT_EQ(UTF8(title), "Demander");
    EXPECT_EQ(dialog.GetDefaultItem(), 1);
    EXPECT_EQ(dialog.GetCancelItem(), 2);
}

TEST_F(DialogTest, CallerTitleAndRolesOfZeroOrLessAreKeptApart)
{
    // An empty title is not the same as a null one: it is kept as the caller's choice and hides
    // the definition's title. Roles of 0 and -5 both read back as -1, meaning no such item.
    Str255 empty = {0};
    CPDialog dialog(901, 0, empty, 0, -5);
    Str255 title;
    dialog.GetTitle(title);
    EXPECT_EQ(title[0], 0);
    EXPECT_EQ(dialog.GetDefaultItem(), -1);
    EXPECT_EQ(dialog.GetCancelItem(), -1);
}

TEST_F(DialogTest, EachKindGetsItsPeerAndItsOwnHeight)
{
    // The heights checked here depend on the kind of control: 98 to 130 makes the button 32 high,
    // 40 to 62 makes the edit field 22, 40 to 66 makes the pop-up 26 and 38 to 66 makes the
    // editable one 28.
    CPDialog dialog(950, 0, nullptr, 1, 2);
    Rect r;
    dialog.GetItemRect(1, r);
    EXPECT_EQ(r.top, 98);
    EXPECT_EQ(r.bottom, 130);
    dialog.GetItemRect(9, r);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.bottom, 62);
    // The pop-up's label ends where the pop-up begins, under the negative index.
    CPDialogItemPeer* label = dialog.GetPlatformItem(-10);
    // The next line goes through the pointer, so a missing label has to stop the test here.
    ASSERT_NE(label, nullptr);
    // The label's right edge, 110, is the pop-up's left edge in the next check.
    EXPECT_TRUE(SameRect(label->GetRect(), Rect{41, 22, 60, 110}));
    dialog.GetItemRect(10, r);
    EXPECT_TRUE(SameRect(r, Rect{40, 110, 66, 297}));
    dialog.GetItemRect(11, r);
    EXPECT_EQ(r.top, 38);
    EXPECT_EQ(r.bottom, 66);
    // Both kinds are a QComboBox, so being editable is what tells item 11 from item 10.
    EXPECT_TRUE(qobject_cast<QComboBox*>(WidgetAt(dialog, 11))->isEditable());
    EXPECT_FALSE(qobject_cast<QComboBox*>(WidgetAt(dialog, 10))->isEditable());
    dialog.GetItemRect(12, r);
    EXPECT_EQ(r.top, 41);
    EXPECT_EQ(FieldAt(dialog, 13)->echoMode(), QLineEdit::Password);
    // Icons, unknown codes and the nesting records make no item.
    EXPECT_EQ(dialog.GetPlatformItem(23), nullptr);
    EXPECT_EQ(dialog.GetPlatformItem(24), nullptr);
    // A nesting record keeps its index and its type even though it has no platform item, so the
    // indexes of the items after it do not shift.
    EXPECT_EQ(dialog.GetItemType(20), kItemTypeTabItemEnd);
    // The tab's field lies in the tab page, moved by the page's offsets.
    QWidget* inTab = WidgetAt(dialog, 19);
    EXPECT_TRUE(WidgetAt(dialog, 18)->isAncestorOf(inTab));
    // The rectangle is relative to the tab page, not to the panel, so it compares with the scaled
    // offsets alone.
    dialog.GetItemRect(19, r);
    EXPECT_EQ(r.left, dialog.ScaleH(15));
    EXPECT_EQ(r.top, dialog.ScaleV(35));
    EXPECT_TRUE(WidgetAt(dialog, 21)->isAncestorOf(WidgetAt(dialog, 22)));
}

TEST_F(DialogTest, AnEditFieldMergesWithTheUserItemAtItsRightOnlyWhenAsked)
{
    struct Case {
        int userLeft;
        bool convert;
        bool merged;
    };
    // The edit field starts at 0 and is 200 wide, so a user item at 209 leaves a gap of 9 and
    // merges, while one at 210 leaves 10 and stays apart. The third case has the mergeable gap but
    // does not ask for conversion.
    for (const Case& c : {Case{209, true, true}, Case{210, true, false}, Case{209, false, false}}) {
        // Each round defines the same id again before building its dialog, so the dialog must be
        // built after this call.
        definitions.Add(960, "Fusion", 0, 0, 300, 100, 2,
                        {{1, 7, 0, 10, 200, 16}, {2, 20, c.userLeft, 12, 50, 16}}, c.convert);
        CPDialog dialog(960, 0, nullptr, 1, 2);
        EXPECT_EQ(dialog.GetItemType(1), c.merged ? kItemTypeComboItem : kItemTypeEditText) << c.userLeft;
        // A merged user item loses its own platform item; its index then gives null.
        EXPECT_EQ(dialog.GetPlatformItem(2) == nullptr, c.merged) << c.userLeft;
        if (c.merged) {
            Rect r;
            dialog.GetItemRect(1, r);
            // The merged item reaches to the user item's right edge: 209 + 50 is 259, which scales
            // to 284.9 and is kept as 284.
            EXPECT_EQ(r.right, dialog.ScaleH(c.userLeft + 50));
        }
    }
}

TEST_F(DialogTest, AnIdWithoutDefinitionRaisesBeforeAnyWindow)
{
    // Counted before the attempt, so that widgets left by other tests do not disturb the
    // comparison.
    const auto before = QApplication::topLevelWidgets().size();
    try {
        CPDialog dialog(4242, 0, nullptr, 1, 2);
        FAIL() << "no exception";
    } catch (const CPException& error) {
        EXPECT_EQ(error.GetCode(), kCPErrNotFound);
        EXPECT_GT(error.GetMessage()[0], 0);
    }
    // Qt keeps a widget given to deleteLater until its deferred delete is handled, and no event
    // loop runs here. Delivering those events first means the count compares only windows that
    // would really stay.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

// ---------------------------------------------------------------------------
// Waits

TEST_F(DialogTest, ReturnAndEscapeInAFieldConfirmAndCancelWhateverTheRoles)
{
    // Both roles are 0, so the dialog has no default and no cancel item. Return and Enter in the
    // field still report 1, and Escape still reports 2.
    CPDialog dialog(901, 0, nullptr, 0, 0);
    dialog.Show();
    QLineEdit* field = FieldAt(dialog, 4);
    EXPECT_EQ(WaitWith(dialog, [&] { QTest::keyClick(field, Qt::Key_Return); }), 1);
    EXPECT_EQ(WaitWith(dialog, [&] { QTest::keyClick(field, Qt::Key_Enter); }), 1);
    EXPECT_EQ(WaitWith(dialog, [&] { QTest::keyClick(field, Qt::Key_Escape); }), 2);
}

TEST_F(DialogTest, HitsOfUnattachedButtonsCloseByTheirRoles)
{
    CPDialog dialog(950, 0, nullptr, 1, 2);
    dialog.Show();
    // The wait only reports which item was hit; DoItemHit then says whether the dialog should
    // close. Button 3 has no role, so it answers false, while button 2, the cancel item, answers
    // true.
    EXPECT_EQ(WaitWith(dialog, [&] { ButtonAt(dialog, 3)->click(); }), 3);
    EXPECT_FALSE(dialog.DoItemHit(3));
    EXPECT_EQ(WaitWith(dialog, [&] { ButtonAt(dialog, 2)->click(); }), 2);
    EXPECT_TRUE(dialog.DoItemHit(2));
    // Escape on the panel reaches the cancel button.
    EXPECT_EQ(WaitWith(dialog, [&] { QTest::keyClick(WidgetAt(dialog, 1)->window(), Qt::Key_Escape); }), 2);
}

TEST_F(DialogTest, ANestedWaitMakesTheOuterWaitReportNothingOnce)
{
    CPDialog outer(901, 0, nullptr, 1, 2);
    outer.Show();
    int16_t inner = 0;
    // The nested dialog opens, waits and closes while the outer wait is still running. The outer
    // button is clicked after that, yet the outer wait returns -1 instead of 1. A caller therefore
    // has to treat -1 as no hit and wait again, as the loop in the range field test does.
    const int16_t first = WaitWith(outer, [&] {
        CPDialog nested(901, 0, nullptr, 1, 2);
        nested.Show();
        inner = WaitWith(nested, [&] { ButtonAt(nested, 1)->click(); });
        ButtonAt(outer, 1)->click();
    });
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(first, -1);
    // The interruption is reported once; the next wait gives its hit as usual.
    EXPECT_EQ(WaitWith(outer, [&] { ButtonAt(outer, 1)->click(); }), 1);
}

TEST_F(DialogTest, FocusGoesToTheNextFieldRoundTheIndexes)
{
    CPDialog dialog(950, 0, nullptr, 1, 2);
    // Fields 9 and 19 take the focus (edit fields with no object), 13 too once a text item sits on it.
    int16_t index = 9;
    // The index is both the starting point and the result. With false the search goes upwards and
    // wraps: 9 to 19, then back to 9.
    EXPECT_TRUE(dialog.FindNextFocusItem(index, false));
    EXPECT_EQ(index, 19);
    EXPECT_TRUE(dialog.FindNextFocusItem(index, false));
    EXPECT_EQ(index, 9);
    // An object attached to 13 makes it a candidate for the focus for as long as the object lives.
    CPDialogTextItem password(dialog, 13);
    index = 9;
    // With true the search goes downwards: nothing below 9 takes the focus, so it wraps to 19, and
    // from there it stops at 13 before reaching 9.
    EXPECT_TRUE(dialog.FindNextFocusItem(index, true));
    EXPECT_EQ(index, 19);
    EXPECT_TRUE(dialog.FindNextFocusItem(index, true));
    EXPECT_EQ(index, 13);
}

// ---------------------------------------------------------------------------
// Items

TEST_F(DialogTest, AttachmentsToOneIndexUnwindLikeAStack)
{
    CPDialog dialog(950, 0, nullptr, 1, 2);
    {
        // An item object attaches itself to its index when built and gives the index back to the
        // previous object when destroyed. Nested scopes keep that order last in, first out.
        CPDialogItem first(dialog, 5);
        {
            CPDialogItem second(dialog, 5);
            EXPECT_EQ(dialog.GetItem(5), &second);
        }
        EXPECT_EQ(dialog.GetItem(5), &first);
    }
    EXPECT_EQ(dialog.GetItem(5), nullptr);
    // The values just below the first index and just past the last one. Attaching throws for them,
    // while GetItem merely answers null.
    for (int16_t outside : {int16_t(0), int16_t(-1), int16_t(25)}) {
        try {
            CPDialogItem item(dialog, outside);
            // ADD_FAILURE records the failure and goes on, so the remaining indexes are still
            // tried.
            ADD_FAILURE() << outside;
        } catch (const CPException& error) {
            EXPECT_EQ(error.GetCode(), kCPErrIndexOutOfRange);
        }
        EXPECT_EQ(dialog.GetItem(outside), nullptr);
    }
    // Operations on an item throw for a bad index, unlike the GetItem lookup above.
    EXPECT_THROW(dialog.HideItem(25), CPException);
}

TEST_F(DialogTest, AButtonWithoutAnItemObjectReportsTheStateItWasGiven)
{
    CPDialog dialog(950, 0, nullptr, 1, 2);
    // The test means something only while no object is attached, because the state must then come
    // from the dialog itself.
    ASSERT_EQ(dialog.GetItem(3), nullptr);
    EXPECT_TRUE(dialog.IsItemEnabled(3));
    dialog.EnableItem(3, false);
    EXPECT_FALSE(ButtonAt(dialog, 3)->isEnabled());
    EXPECT_FALSE(dialog.IsItemEnabled(3));
    dialog.EnableItem(3, true);
    EXPECT_TRUE(dialog.IsItemEnabled(3));
}

TEST_F(DialogTest, GeometryOperationsActOnThePlatformItem)
{
    CPDialog dialog(950, 0, nullptr, 1, 2);
    CPDialogCustomItem item(dialog, 14);
    struct Case {
        std::function<void()> act;
        Rect expected;
    };
    const Rect start{20, 30, 40, 130};
    // Arguments are horizontal first, then vertical. MoveBy(10, -3) takes left from 30 to 40 and
    // top from 20 to 17; SetSize(50, 12) keeps the top left corner; GrowBy(5, 5) moves only the
    // bottom and right edges. The last case makes the same move through the dialog and must give
    // the same result as through the item.
    for (const Case& c : {Case{[&] { item.MoveBy(10, -3); }, Rect{17, 40, 37, 140}},
                          Case{[&] { item.SetSize(50, 12); }, Rect{20, 30, 32, 80}},
                          Case{[&] { item.GrowBy(5, 5); }, Rect{20, 30, 45, 135}},
                          Case{[&] { dialog.MoveItem(14, 10, -3); }, Rect{17, 40, 37, 140}}}) {
        // Every case starts from the same rectangle, so the cases do not add up and their order
        // does not matter.
        item.SetRect(start);
        c.act();
        Rect r;
        item.GetRect(r);
        EXPECT_TRUE(SameRect(r, c.expected)) << r.top << " " << r.left << " " << r.bottom << " " << r.right;
    }
    item.SetVisible(false);
    EXPECT_FALSE(dialog.GetPlatformItem(14)->IsShown());
    item.SetVisible(true);
    EXPECT_TRUE(dialog.GetPlatformItem(14)->IsShown());
    // Without an object the dialog acts on the platform item itself.
    dialog.HideItem(9);
    EXPECT_TRUE(WidgetAt(dialog, 9)->isHidden());
    // Hiding through the dialog leaves no item object attached behind it.
    EXPECT_EQ(dialog.GetItem(9), nullptr);
}

TEST_F(DialogTest, ARadioClickTurnsItsGroupOffAndMarksOnlyItself)
{
    CPDialog dialog(950, 0, nullptr, 1, 2);
    dialog.Show();
    // The third and fourth arguments are the first and last index of the group, 5 to 8, and the
    // last is the starting value. Items 6 and 8 have no object, yet they belong to the group and
    // are switched with it.
    CPDialogRadioButton five(dialog, 5, 5, 8, true);
    CPDialogRadioButton seven(dialog, 7, 5, 8, false);
    EXPECT_TRUE(ButtonAt(dialog, 5)->isChecked());
    const int16_t hit = WaitWith(dialog, [&] { ButtonAt(dialog, 7)->click(); });
    ASSERT_EQ(hit, 7);
    // Passing the hit on is what updates the group and the item's record. It answers false because
    // a radio click does not close the dialog.
    EXPECT_FALSE(dialog.DoItemHit(hit));
    for (int16_t i = 5; i <= 8; ++i)
        EXPECT_EQ(ButtonAt(dialog, i)->isChecked(), i == 7) << i;
    EXPECT_TRUE(seven.IsDirty());
    EXPECT_TRUE(seven.GetValue());
    // Switched through a temporary item, item 5 keeps its own record.
    EXPECT_TRUE(five.GetValue());
    // The record of item 5 already says true while its button is off. Setting it must still switch
    // the buttons, so SetValue cannot stop early on an unchanged value.
    five.SetValue(true);
    for (int16_t i = 5; i <= 8; ++i)
        EXPECT_EQ(ButtonAt(dialog, i)->isChecked(), i == 5) << i;
    EXPECT_FALSE(five.IsDirty());
    // A click on a radio already on leaves it on.
    EXPECT_EQ(WaitWith(dialog, [&] { ButtonAt(dialog, 5)->click(); }), 5);
    EXPECT_TRUE(ButtonAt(dialog, 5)->isChecked());
}

TEST_F(DialogTest, ACheckBoxSetByTheProgramDoesNotEndTheWait)
{
    CPDialog dialog(950, 0, nullptr, 1, 2);
    dialog.Show();
    CPDialogCheckBox box(dialog, 4, false);
    // Were the programmed change to count as a hit, the wait would return 4 before the click on
    // button 3 was seen.
    EXPECT_EQ(WaitWith(dialog, [&] {
                  box.SetValue(true);
                  ButtonAt(dialog, 3)->click();
              }),
              3);
    EXPECT_EQ(WaitWith(dialog, [&] { ButtonAt(dialog, 4)->click(); }), 4);
    // Until the hit is passed on the item keeps its value; the click is recorded.
    EXPECT_TRUE(box.GetValue());
    // The box was on, so the click turned it off. The clicked value is already false while the
    // item's value stays true until DoItemHit takes it over.
    EXPECT_FALSE(box.GetClickedValue());
    EXPECT_FALSE(dialog.DoItemHit(4));
    EXPECT_FALSE(box.GetValue());
    // The box is back at the false it was built with.
    EXPECT_FALSE(box.IsDirty());
}

// ---------------------------------------------------------------------------
// Text items

TEST_F(DialogTest, ARequiredTextOfSpacesIsRefused)
{
    CPDialog dialog(901, 0, nullptr, 1, 2);
    Str255 text;
    // The fifth argument makes the text required and the last is its maximum length. Spaces alone
    // do not satisfy the requirement, although the field is not empty.
    CPDialogTextItem item(dialog, 4, P("   ", text), false, true, 255);
    EXPECT_FALSE(dialog.Validate());
    EXPECT_EQ(answers.Messages(), std::vector<std::string>{"Cette zone de texte est obligatoire."});
    // The refused text is left selected, so that the next typing replaces it.
    EXPECT_EQ(FieldAt(dialog, 4)->selectedText(), "   ");
    item.SetText(P(" a ", text));
    EXPECT_TRUE(dialog.Validate());
}

// A field takes no more than it keeps: the characters typed or pasted past its
// maximum stay out of it, a text set longer is cut, and what it shows is what
// the item reads.
TEST_F(DialogTest, AFieldTakesNoMoreThanItsMaximumTypedPastedOrSet)
{
    CPDialog dialog(901, 0, nullptr, 1, 2);
    dialog.Show();
    Str255 text;
    CPDialogTextItem item(dialog, 4, P("", text), false, 10);
    // Typing ends the wait with the field's own index, so a text field reports hits just as a
    // button does. Fourteen letters are sent and ten are kept.
    const int16_t hit = WaitWith(dialog, [&] { QTest::keyClicks(FieldAt(dialog, 4), "abcdefghijklmn"); });
    EXPECT_EQ(hit, 4);
    EXPECT_EQ(FieldAt(dialog, 4)->text(), "abcdefghij");
    item.GetText(text);
    EXPECT_EQ(UTF8(text), "abcdefghij");
    // The hit of a field is passed on like the others. The text is already within its maximum by
    // then, so nothing is cut and nothing beeps.
    EXPECT_FALSE(dialog.DoItemHit(hit));
    EXPECT_EQ(beeps, 0) << "nothing left to cut";
    FieldAt(dialog, 4)->selectAll();
    // Insertion replaces the selection and brings the whole text at once, as a paste does. The 27
    // characters are cut to the first 10.
    FieldAt(dialog, 4)->insert(QStringLiteral("FR7630006000011234567890189"));
    EXPECT_EQ(FieldAt(dialog, 4)->text(), "FR76300060");
    // The maximum counts characters, not bytes: the ten accented letters take twenty bytes in
    // UTF-8 and all of them stay.
    item.SetText(CPUTF8StringToPString("éèçàâêîôûë et plus", text));
    EXPECT_EQ(FieldAt(dialog, 4)->text(), QStringLiteral("éèçàâêîôûë"));
    // Lowering the maximum cuts the text already in the field at once, without waiting for the
    // next edit.
    item.SetMaxLength(4);
    EXPECT_EQ(FieldAt(dialog, 4)->text(), QStringLiteral("éèçà"));
}

TEST_F(DialogTest, ARangeFieldRefusesLettersAndKeepsTheDialogOpenOutOfRange)
{
    CPDialog dialog(901, 0, nullptr, 1, 2);
    dialog.Show();
    // The starting value, 0, lies outside the range 1 to 12. That is accepted on construction; the
    // range is checked when the dialog is confirmed.
    CPDialogMinMaxLongTextItem number(dialog, 4, 0, 1, 12, true);
    QLineEdit* field = FieldAt(dialog, 4);
    bool closed = false;
    int rounds = 0;
    // The first step has its letter refused and then confirms 13, which raises the alert. The
    // second types 12 without clearing the field, which works because the refused text is replaced
    // by what is typed.
    Script script({[&] {
                       QTest::keyClick(field, 'a');
                       EXPECT_EQ(field->text(), "0");
                       QTest::keyClicks(field, "13");
                       QTest::keyClick(field, Qt::Key_Return);
                   },
                   [&] {
                       QTest::keyClicks(field, "12");
                       QTest::keyClick(field, Qt::Key_Return);
                   }});
    // Typing also ends waits, with hit 4, so several rounds are needed before Return gives hit 1.
    // A result of -1 is never passed to DoItemHit, and the dialog counts as closed only when the
    // hit is 1 and is accepted. The limit of ten rounds bounds the loop.
    while (!closed && rounds++ < 10) {
        const int16_t hit = dialog.WaitForAction();
        closed = hit != -1 && dialog.DoItemHit(hit) && hit == 1;
    }
    EXPECT_TRUE(closed);
    // One beep over the whole exchange, the refused letter and the range alert included.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(answers.Messages(), std::vector<std::string>{"Cette valeur doit être comprise entre 1 et 12."});
    EXPECT_EQ(number.GetValue(), 12);
}

TEST_F(DialogTest, NumberFieldsThatDoNotReadExplainWhy)
{
    CPDialog dialog(901, 0, nullptr, 1, 2);
    Str255 message, text;
    {
        // Each block attaches its own kind of item to field 4 and detaches it at the closing
        // brace, so one kind's checks do not act on the next. A lone minus sign is a legal start
        // of a number but does not read as one.
        CPDialogNumTextItem number(dialog, 4, 2, false, false, 0);
        number.SetText(P("-", text));
        EXPECT_FALSE(number.Validate(message));
        EXPECT_EQ(UTF8(message), "Cette valeur est incorrecte.");
    }
    {
        // A paste is not filtered: letters reach an integer field that way.
        CPDialogLongTextItem number(dialog, 4, 0, true);
        QApplication::clipboard()->setText("12ab");
        // The paste goes in through the keyboard shortcut, so it passes the field's key handling
        // just as a user's paste would.
        QTest::keyClick(FieldAt(dialog, 4), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(FieldAt(dialog, 4)->text(), "12ab");
        // Emptied first, so that the text compared below must come from this call and not from the
        // previous block.
        message[0] = 0;
        EXPECT_FALSE(number.Validate(message));
        EXPECT_EQ(UTF8(message), "Cette valeur est incorrecte.");
        // Letters make the field incorrect, but an empty field passes.
        number.SetText(P("", text));
        EXPECT_TRUE(number.Validate(message));
    }
    {
        CPDialogPosNumTextItem positive(dialog, 4, 2, false, false, 0);
        message[0] = 0;
        EXPECT_FALSE(positive.Validate(message));
        EXPECT_EQ(UTF8(message), "Cette valeur doit être strictement positive.");
        // Attached on top of the strictly positive item, at the same index. The state that one
        // refuses is accepted here, because zero is allowed.
        CPDialogPosOrNullNumTextItem orNull(dialog, 4, 2, false, false, 0);
        EXPECT_TRUE(orNull.Validate(message));
    }
}

TEST_F(DialogTest, DateKeysMoveTheDate)
{
    CPDialog dialog(901, 0, nullptr, 1, 2);
    CPDialogDateTextItem date(dialog, 4, CPMakeDate(31, 1, 2024), false);
    QLineEdit* field = FieldAt(dialog, 4);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* expected;
    };
    // Page Up adds a month: 31 February does not exist, and 2024 has 29 days in that month, so the
    // two days over lead to 2 March. End stays on 31 January, already the end of its month, while
    // Alt with End goes to the end of the year. Alt with Down goes back 7 days, from 31 to 24.
    // Page Down goes back a month, across the new year.
    for (const Case& c : {Case{Qt::Key_PageUp, Qt::NoModifier, "02/03/24"},
                          Case{Qt::Key_End, Qt::NoModifier, "31/01/24"},
                          Case{Qt::Key_End, Qt::AltModifier, "31/12/24"},
                          Case{Qt::Key_Down, Qt::AltModifier, "24/01/24"},
                          Case{Qt::Key_Home, Qt::AltModifier, "01/01/24"},
                          Case{Qt::Key_PageDown, Qt::NoModifier, "31/12/23"}}) {
        // Each key starts from the same date, so a row does not depend on the one before it.
        date.SetDate(CPMakeDate(31, 1, 2024));
        QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_EQ(field->text().toStdString(), c.expected) << c.key;
        // After each move the whole date is selected, ready to be typed over.
        EXPECT_EQ(field->selectedText(), field->text());
        EXPECT_FALSE(date.IsDirty());
    }
    date.SetDate(CPMakeDate(31, 1, 2024));
    // A plus sign is a command here and not text: it adds one day and crosses into February. A
    // letter that means nothing to the field is refused with a beep.
    QTest::keyClick(field, '+');
    EXPECT_EQ(field->text(), "01/02/24");
    EXPECT_EQ(beeps, 0);
    QTest::keyClick(field, 'z');
    EXPECT_EQ(beeps, 1);
}

TEST_F(DialogTest, ARequiredEmptyDateIsRefusedAndFilledWithToday)
{
    CPDialog dialog(901, 0, nullptr, 1, 2);
    // A date of 0 stands for an empty field.
    CPDialogDateTextItem date(dialog, 4, 0, false);
    date.SetRequired(true);
    Str255 message = {0}, today;
    // The refusing call itself puts today's date in the field. That is why the second Validate
    // passes without anything being typed.
    EXPECT_FALSE(date.Validate(message));
    EXPECT_EQ(UTF8(message), "La date doit être saisie.");
    EXPECT_EQ(FieldAt(dialog, 4)->text().toStdString(), UTF8(CPDateToPString(CPGetCurrentDate(), today)));
    message[0] = 0;
    EXPECT_TRUE(date.Validate(message));
}

TEST_F(DialogTest, APasswordComesBackInUTF8Unfiltered)
{
    CPDialog dialog(950, 0, nullptr, 1, 2);
    // The item does not hand its text to an ordinary string: GetPassword fills a CPSecretText,
    // read through View() as UTF-8.
    CPDialogPasswordItem password(dialog, 13, false, 255);
    QTest::keyClicks(FieldAt(dialog, 13), "m");
    // As an input method enters it.
    FieldAt(dialog, 13)->insert(QString::fromUtf8("ö"));
    QTest::keyClicks(FieldAt(dialog, 13), "tdepasse");
    CPSecretText secret;
    password.GetPassword(secret);
    EXPECT_EQ(secret.View(), "mötdepasse");
    Str255 mac;
    // The first byte of a Pascal string is its length. The ten characters take ten bytes in Mac
    // Roman, though eleven in UTF-8, where the ö takes two.
    EXPECT_EQ(secret.ToMacRoman(mac)[0], 10);
    // The check mark has no code in Mac Roman. The conversion throws instead of putting another
    // character in its place, and it leaves the output empty, so a partial password cannot be used
    // by mistake.
    secret.Assign("€uro ✓");
    EXPECT_THROW(secret.ToMacRoman(mac), CPException);
    EXPECT_EQ(mac[0], 0);
}

// ---------------------------------------------------------------------------
// Alerts

TEST_F(DialogTest, TheErrorAlertIsAWarningWithOneButton)
{
    Str255 text;
    CPShowErrorAlert(-43, P("x", text));
    // The checks below index the first alert, so the test must stop here if none was recorded.
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].message, "Erreur : -43, x");
    EXPECT_EQ(answers.Shown()[0].kind, CocoaAlertKind::warning);
    EXPECT_EQ(answers.Shown()[0].buttons, std::vector<std::string>{"OK"});
}

TEST_F(DialogTest, PasswordAndTextQuestionsFollowTheirButtons)
{
    Str255 prompt, answer;
    CPSecretText password;
    password.Assign("avant");
    // An answer is a button number and the text typed. It is queued before the question, because
    // the question is answered as soon as it is asked. Button 2 cancels, so the password keeps its
    // earlier value even though a text was typed.
    answers.Push({2, "secret"});
    EXPECT_FALSE(CPAskPassword(P("Mot de passe ?", prompt), password));
    EXPECT_EQ(password.View(), "avant");
    answers.Push({1, "secret"});
    EXPECT_TRUE(CPAskPassword(prompt, password));
    EXPECT_EQ(password.View(), "secret");
    EXPECT_EQ(answers.Shown()[1].buttons, (std::vector<std::string>{"OK", "Annuler"}));
    // A cancelled text question still hands back what was typed.
    answers.Push({2, "tapé"});
    // The answer is also what the field starts with, so it must hold a valid string before the
    // call.
    CPSetPString(answer, "");
    EXPECT_FALSE(CPAskText(P("Nom ?", prompt), answer));
    EXPECT_EQ(UTF8(answer), "tapé");
}

// Has no automatic answers, unlike DialogTest, so a real panel opens and the call blocks until it
// is closed. Each test therefore sets a timer before asking and answers the panel from there.
class AlertPanelTest : public ::testing::Test {
protected:
    CocoaAlertPresenter presenter;
};

TEST_F(AlertPanelTest, EscapeAnswersNoAndReturnYes)
{
    struct Case {
        Qt::Key key;
        bool answer;
    };
    for (const Case& c : {Case{Qt::Key_Escape, false}, Case{Qt::Key_Return, true}}) {
        std::vector<QString> buttons;
        // The delay lets the panel open first. The references captured stay valid, because the
        // question does not return until this has run and pressed the key.
        QTimer::singleShot(50, qApp, [&] {
            QWidget* panel = QApplication::activeModalWidget();
            // Inside the lambda a failed ASSERT leaves only the lambda, not the test.
            ASSERT_NE(panel, nullptr);
            for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
                buttons.push_back(b->text());
            QTest::keyClick(panel, c.key);
        });
        Str255 question;
        EXPECT_EQ(CPAskYesNo(P("Continuer ?", question)), c.answer);
        EXPECT_EQ(buttons.size(), 2u);
    }
}

// The keys go to the focused widget, as the desktop sends them: a question opens with the focus on its first
// button, the default, and Return answers the button the focus is on, whichever it is; a text question's field
// has the focus and Return there answers the default button.
TEST_F(AlertPanelTest, ReturnAnswersTheFocusedButtonWhichStartsOnTheDefault)
{
    enum Question { yesNo, okCancel, text };
    struct Case {
        Question question;
        std::vector<Qt::Key> keys;
        QString startsOn;
        bool answer;
    };
    // With two buttons, Tab and Backtab both lead from the first to the second, and two Tabs come
    // back to the first. So Backtab then Return answers no, and Tab, Tab, Return answers yes.
    // Space presses the focused button just as Return does. An empty startsOn stands for the text
    // field.
    const Case cases[] = {
        {yesNo, {Qt::Key_Return}, QStringLiteral("Oui"), true},
        {yesNo, {Qt::Key_Backtab, Qt::Key_Return}, QStringLiteral("Oui"), false},
        {yesNo, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, QStringLiteral("Oui"), true},
        {yesNo, {Qt::Key_Tab, Qt::Key_Space}, QStringLiteral("Oui"), false},
        {okCancel, {Qt::Key_Return}, QStringLiteral("OK"), true},
        {okCancel, {Qt::Key_Tab, Qt::Key_Return}, QStringLiteral("OK"), false},
        {text, {Qt::Key_Return}, QString(), true},
    };
    for (const Case& c : cases) {
        // Starts as a word that no row expects, so that a panel opening with no focus fails the
        // check instead of passing for the text field, whose mark is the empty string.
        QString startedOn = QStringLiteral("nothing"), endedOn;
        QTimer::singleShot(50, qApp, [&] {
            QWidget* focus = QApplication::focusWidget();
            if (auto* button = qobject_cast<QAbstractButton*>(focus))
                startedOn = button->text();
            else if (qobject_cast<QLineEdit*>(focus))
                startedOn = QString();
            for (Qt::Key key : c.keys) {
                // Looked up again before every key, because a Tab has moved the focus. endedOn is
                // noted before the key is sent, so after the loop it names the last button that
                // received one.
                focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr);
                if (auto* button = qobject_cast<QAbstractButton*>(focus))
                    endedOn = button->text();
                QTest::keyClick(focus, key);
            }
        });
        Str255 question, answer;
        CPSetPString(answer, "");
        const bool answered = c.question == yesNo      ? CPAskYesNo(P("Continuer ?", question))
                              : c.question == okCancel ? CPAskOkCancel(P("Continuer ?", question))
                                                       : CPAskText(P("Nom ?", question), answer);
        EXPECT_EQ(startedOn.toStdString(), c.startsOn.toStdString()) << int(c.question) << " " << c.keys.size();
        EXPECT_EQ(answered, c.answer) << int(c.question) << " " << c.keys.size() << " on " << endedOn.toStdString();
    }
}

TEST_F(AlertPanelTest, AScreenReaderReadsTheAlertsTextAndItsLinesAreNotCut)
{
    const std::string message =
        "Le fichier \"Releve de compte courant de mars.ofx\" ne peut pas etre lu : son format n'est pas reconnu.";
    QString name, description;
    QAccessible::Role role = QAccessible::NoRole;
    int lines = 0;
    bool fits = false;
    // The panel exists only while CPShowAlert is blocked, so everything is measured in here and
    // copied out to be checked afterwards.
    QTimer::singleShot(50, qApp, [&] {
        QWidget* panel = QApplication::activeModalWidget();
        ASSERT_NE(panel, nullptr);
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(panel);
        ASSERT_NE(alert, nullptr);
        name = alert->text(QAccessible::Name);
        description = alert->text(QAccessible::Description);
        role = alert->role();
        // The message is wrapped at a width that leaves no line of one word
        // and every line within the label.
        for (QLabel* label : panel->findChildren<QLabel*>())
            if (label->text() == QString::fromStdString(message)) {
                // Lays the text out again with word wrap in the label's own width, to learn the
                // height it needs. That height divided by the line spacing gives the number of
                // lines, and it must not exceed the height the label has. If no label carries the
                // message, fits stays false and the test fails.
                const QFontMetrics metrics(label->font());
                const QRect box = metrics.boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text());
                lines = box.height() / metrics.lineSpacing();
                fits = box.height() <= label->contentsRect().height() && label->width() >= 300;
            }
        // Closes the alert; without it CPShowAlert would go on waiting.
        QTest::keyClick(panel, Qt::Key_Return);
    });
    Str255 text;
    CPShowAlert(P(message.c_str(), text));
    EXPECT_EQ(name, QString::fromStdString(message));
    EXPECT_EQ(description, QString::fromStdString(message));
    EXPECT_EQ(role, QAccessible::AlertMessage);
    EXPECT_TRUE(fits);
    EXPECT_LE(lines, 3);
}

// ---------------------------------------------------------------------------
// Number questions

TEST_F(DialogTest, TheRangeQuestionSelectsTheValueAndRefusesOutsideTheRange)
{
    QString selected;
    // The first step types 13 over the selected 5 and is refused by an alert, which the fixture
    // answers at once. The panel stays open, so the second step finds the field again and types an
    // accepted value.
    Script script({[&] {
                       QLineEdit* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                       QWidget* panel = QApplication::activeModalWidget();
                       // Takes the focused field if there is one, otherwise the field found in the
                       // panel, so the step does not depend on the window system giving the focus.
                       QLineEdit* edit = field ? field : panel->findChild<QLineEdit*>();
                       selected = edit->selectedText();
                       QTest::keyClicks(edit, "13");
                       QTest::keyClick(edit, Qt::Key_Return);
                   },
                   [&] {
                       QLineEdit* edit = QApplication::activeModalWidget()->findChild<QLineEdit*>();
                       QTest::keyClicks(edit, "7");
                       QTest::keyClick(edit, Qt::Key_Return);
                   }});
    Str255 prompt;
    int32_t value = 5;
    EXPECT_TRUE(CPAskNumberInRange(P("Combien ?", prompt), value, 1, 12));
    EXPECT_EQ(selected, "5");
    // The refused 13 never reaches the caller, who sees only the accepted value.
    EXPECT_EQ(value, 7);
    EXPECT_EQ(answers.Messages(), std::vector<std::string>{"Cette valeur doit être comprise entre 1 et 12."});
}

TEST_F(DialogTest, ACancelledNumberQuestionLeavesTheValue)
{
    // Escape after typing: the 99 in the field must not be written to the caller's value.
    Script script({[&] {
        QLineEdit* edit = QApplication::activeModalWidget()->findChild<QLineEdit*>();
        QTest::keyClicks(edit, "99");
        QTest::keyClick(edit, Qt::Key_Escape);
    }});
    Str255 prompt;
    int32_t value = 5;
    EXPECT_FALSE(CPAskNumber(P("Combien ?", prompt), value));
    EXPECT_EQ(value, 5);
}

// A dialog closed from an event handler leaves its widgets to the event loop;
// a key that still reaches its field or its panel before then finds nothing of the dialog.
TEST_F(DialogTest, AKeyReachingAClosedDialogsFieldBeforeItsDeletionDoesNothing)
{
    // A QPointer turns null when its widget is deleted, which lets the test tell a field still
    // waiting for deletion from one already gone.
    QPointer<QLineEdit> edit;
    Script script({[&] {
        edit = QApplication::activeModalWidget()->findChild<QLineEdit*>();
        QTest::keyClick(edit, Qt::Key_Escape);
    }});
    Str255 prompt;
    int32_t value = 5;
    {
        // Held across the question and the late keys, so that they are sent while the closed
        // dialog's widgets still exist. The assertion below confirms it.
        CPQtCallScope scope;
        EXPECT_FALSE(CPAskNumber(P("Combien ?", prompt), value));
        ASSERT_FALSE(edit.isNull()) << "the field waits for the event loop";
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers at once to the given widget, whatever has the focus, so the key
        // reaches the field although its dialog is closed.
        QApplication::sendEvent(edit, &key);
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(edit, &letter);
        // The panel itself: Return and Escape press its buttons or end the wait.
        for (const Qt::Key code : {Qt::Key_Escape, Qt::Key_Return}) {
            QKeyEvent ended(QEvent::KeyPress, code, Qt::NoModifier);
            QApplication::sendEvent(edit->window(), &ended);
        }
    }
    // Now the widgets really go, and their destruction is covered by the test as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(value, 5);
}

// ---------------------------------------------------------------------------
// Progress

TEST_F(DialogTest, TheProgressWindowWaitsForItsDelay)
{
    CPDate now = CPMakeDate(1, 6, 2024);
    const CPDate start = now;
    Str255 message;
    // The dialog reads the time through this function, so the test moves the clock by changing now
    // and does not sleep. The 3 is the delay.
    CPDialDialog dial(P("Traitement en cours...", message), 0, 3, [&] { return now; });
    EXPECT_FALSE(dial.IsVisible());
    // The delay must be exceeded, not just reached: at start + 3 the window is still hidden, and
    // at start + 4 the next SetValue shows it. The window appears on an update, not by itself.
    for (CPDate later : {start + 1, start + 3}) {
        now = later;
        dial.SetValue(10);
        EXPECT_FALSE(dial.IsVisible()) << later - start;
    }
    now = start + 4;
    dial.SetValue(20);
    EXPECT_TRUE(dial.IsVisible());

    // A negative delay means never shown, however much time passes and whichever update is made.
    CPDialDialog never(message, 0, -1, [&] { return now; });
    now += 1000;
    never.SetValue(50);
    never.SetMessage(message);
    EXPECT_FALSE(never.IsVisible());
}

TEST_F(DialogTest, PhasesMapOntoTheBarWhichMovesBySteps)
{
    CPDate now = CPMakeDate(1, 6, 2024);
    Str255 message;
    CPDialDialog dial(P("", message), 0, -1, [&] { return now; });
    // A phase maps its own 0 to 100 onto a part of the bar: 50 in the range 20 to 50 gives 20 + 30
    // * 50 / 100, that is 35.
    dial.SetRange(20, 50);
    dial.SetValue(50);
    EXPECT_EQ(dial.GetValue(), 35);
    // The range is limited to 0 to 100, so 40 stays 40. Used as given, -5 to 150 would put it at
    // 57.
    dial.SetRange(-5, 150);
    dial.SetValue(40);
    EXPECT_EQ(dial.GetValue(), 40);
    // A move of one is ignored and the bar stays at 40; a move of two, to 42, is taken.
    dial.SetValue(41);
    EXPECT_EQ(dial.GetValue(), 40);
    dial.SetValue(42);
    EXPECT_EQ(dial.GetValue(), 42);
    // The cursor steps at most once in two seconds.
    const int16_t step = dial.GetCursorStep();
    // Far enough on for one step. The two updates that follow happen at the same moment, so only
    // the first moves the cursor, and the count wraps after 8 steps.
    now += 5;
    dial.SetValue(60);
    dial.SetValue(80);
    EXPECT_EQ(dial.GetCursorStep(), (step + 1) % 8);
}

// ---------------------------------------------------------------------------
// Saved positions

// Its size known, a dialog stands in the middle of the screen; one moved
// past the screen's edge comes back onto it when shown.
TEST_F(DialogTest, ADialogIsCentredOnceSizedAndShownOnTheScreen)
{
    definitions.Add(951, "Haute", 0, 0, 300, 480, 1, {{1, 1, 10, 440, 80, 20, "OK"}});
    CPDialog tall(951, 0, nullptr, 1, 2);
    tall.Show();
    QWidget* panel = static_cast<CocoaDialogController*>(tall.GetController())->panel();
    const QRect area = panel->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(panel->frameGeometry()))
        << panel->x() << "," << panel->y() << " " << panel->width() << "x" << panel->height();
    // Within the frame the window system draws around it.
    EXPECT_LE(std::abs(panel->frameGeometry().center().y() - area.center().y()), 3);
    EXPECT_LE(std::abs(panel->frameGeometry().center().x() - area.center().x()), 3);

    CPDialog moved(901, 0, nullptr, 1, 2);
    // A position packs the vertical coordinate in the high 16 bits and the horizontal one in the
    // low 16. This one leaves just 30 by 20 points between the dialog's origin and the far corner
    // of the area, so Show has to bring the dialog back.
    moved.MoveTo(int32_t((uint32_t(uint16_t(area.height() - 20)) << 16) | uint32_t(area.width() - 30)));
    moved.Show();
    QWidget* other = static_cast<CocoaDialogController*>(moved.GetController())->panel();
    EXPECT_TRUE(area.contains(other->frameGeometry()))
        << other->frameGeometry().x() << "," << other->frameGeometry().y() << " " << other->frameGeometry().width()
        << "x" << other->frameGeometry().height() << " in " << area.width() << "x" << area.height();
}

TEST_F(DialogTest, ASavedPositionPacksTheOriginAndRestoresIt)
{
    int32_t saved = -1;
    {
        CPDialog dialog(901, 0, nullptr, 1, 2);
        // Writes the dialog's position to saved when it is destroyed. It is declared after the
        // dialog, so it goes first, while the dialog can still be asked for its position.
        CPStackDialogPos position(dialog, &saved);
        dialog.MoveTo(int32_t((120u << 16) | 340u));
    }
    // 120 comes back from the high half and 340 from the low half, the same packing MoveTo takes.
    EXPECT_EQ(saved >> 16, 120);
    EXPECT_EQ(saved & 0xFFFF, 340);
    // A negative vertical coordinate, as on a screen above the main one, is kept as its 16-bit
    // pattern. It must be read back through int16_t to regain its sign.
    saved = int32_t((uint32_t(uint16_t(-30)) << 16) | 25u);
    {
        CPDialog dialog(901, 0, nullptr, 1, 2);
        CPStackDialogPos position(dialog, &saved);
        // The position is restored as soon as the object is built. The dialog is not shown here,
        // so nothing moves it back onto the screen and the value compares exactly.
        EXPECT_EQ(dialog.GetPosition(), saved);
    }
    EXPECT_EQ(int16_t(uint32_t(saved) >> 16), -30);
    // A position object needs somewhere to store its value; a null pointer is refused with an
    // exception.
    EXPECT_THROW(CPStackDialog(nullptr), CPException);
}

} // namespace

}  // namespace file_cp_qt_dialog_test
