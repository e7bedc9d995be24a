/*
 * Drives form fields, a list and an animation through the Qt widgets behind them, and checks what
 * the widget shows as well as what the form object answers. The fixture gives each of its tests a
 * fresh window holding one form; a test adds an item to that form, reaches the item's widget,
 * sends it keys or focus events and compares. The platform services are shared by the whole
 * process, so the fixture installs a beep counter before a test and puts plain services back after
 * it.
 */
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "ui/CPFormView.h"
#include "ui/CPFormViewAnimation.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewList.h"
#include "ui/CPFormViewTextField.h"
#include "ui/CPPlatformValues.h"
#include "ui/platform/CocoaListViewController.h"
#include "ui/platform/CocoaViewController.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsEffect>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace file_cp_qt_forms_test {

namespace {

// The cast is to a reference, so a pane whose peer is of another type throws std::bad_cast instead
// of giving null.
QWidget* WidgetOf(CPPane& pane) { return dynamic_cast<CocoaViewController&>(*pane.GetNSView()).view(); }

// Counts into an integer it does not own, so that integer must outlive the time these services
// stay installed.
class Beeps : public CPPlatformServices {
public:
    explicit Beeps(int& count) : fCount(count) {}
    void Beep() override { ++fCount; }

private:
    int& fCount;
};

struct QtForms : ::testing::Test {
    CPWindowOwner owner;
    std::unique_ptr<CPWindow> window;
    CPFormView* form = nullptr;
    int beeps = 0;

    void SetUp() override
    {
        CPSetPlatformServices(std::make_unique<Beeps>(beeps));
        Rect frame = CPMakeRect(40, 60, 500, 400);
        window = std::make_unique<CPWindow>(&owner, kCPDocumentWindow, nullptr, 14, &frame);
        owner.SetWindow(window.get());
        form = new CPFormView(window.get(), nullptr, 1, 0, 0, 400, 300, 0);
        window->Show();
    }
    // Takes things down in the reverse order of their making: the form goes while its window still
    // exists, and owner and window forget each other before the window is destroyed.
    void TearDown() override
    {
        form->RemoveFromContainer();
        delete form;
        window->SetOwner(nullptr);
        owner.SetWindow(nullptr);
        window.reset();
        // Replaces the counter before the fixture, and the integer it refers to, are gone.
        CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    }
};

TEST_F(QtForms, TypedKeysPassThroughTheFieldsFilter)
{
    auto* count = new CPFormViewLongField(form, form, 0, 1, -10, -13, 100, -10, 0);
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(*count));
    ASSERT_NE(line, nullptr);
    line->clear();
    // The letter is refused with the single beep counted below, while the minus is let through
    // even after digits, hence "12-".
    QTest::keyClicks(line, "1a2-");
    EXPECT_EQ(line->text().toStdString(), "12-");
    EXPECT_EQ(beeps, 1);
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(line->text().toStdString(), "12");
}

// A field takes no more than it keeps: the IBAN's first field of 4 characters typed a whole IBAN, pasted one, or
// given one, holds "FR76", and the form reads what it shows; a field of 255 takes no 256th character.
TEST_F(QtForms, AFieldTakesNoMoreThanItKeepsTypedPastedOrSet)
{
    auto* prefix = new CPFormViewTextField(form, form, nullptr, 1, -10, -13, 60, -10, 0);
    prefix->SetMaxLength(4);
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(*prefix));
    ASSERT_NE(line, nullptr);
    const QString iban = QStringLiteral("FR7630006000011234567890189");
    const auto read = [prefix] {
        // The buffer lives only in this call, so the text is copied into a string before
        // returning.
        Str255 text;
        return std::string(CPPStringView(prefix->GetText(text, 255)));
    };
    QTest::keyClicks(line, iban);
    EXPECT_EQ(line->text(), QStringLiteral("FR76")) << "typed";
    EXPECT_EQ(read(), "FR76");
    // The field is already full, so the selection makes room: the inserted text replaces the four
    // characters.
    line->selectAll();
    line->insert(iban);
    EXPECT_EQ(line->text(), QStringLiteral("FR76")) << "pasted";
    Str255 text;
    prefix->SetText(CPUTF8StringToPString("DE89370400440532013000", text), -1, false);
    EXPECT_EQ(line->text(), QStringLiteral("DE89")) << "set";
    // The field was made of a text longer than the length it is then given.
    auto* name = new CPFormViewTextField(form, form, CPUTF8StringToPString("Société Générale", text), 2, -10, -14, 200,
                                         -10, 0);
    // Setting the length also cuts the text already there, counted in characters: "Société" is 7,
    // though 9 bytes in UTF-8.
    name->SetMaxLength(7);
    EXPECT_EQ(qobject_cast<QLineEdit*>(WidgetOf(*name))->text(), QStringLiteral("Société"));
    auto* whole = new CPFormViewTextField(form, form, nullptr, 3, -10, -14, 200, -10, 0);
    auto* wholeLine = qobject_cast<QLineEdit*>(WidgetOf(*whole));
    // With no length set, the limit is 255, the most a Pascal string's length byte can count.
    wholeLine->insert(QString(300, u'w'));
    EXPECT_EQ(wholeLine->text().size(), 255) << "no more than a record's text";
}

// A form's field left reads from its first digit, though its number is longer than the field.
TEST_F(QtForms, AFieldLeftShowsItsTextFromItsStart)
{
    auto* count = new CPFormViewLongField(form, form, 0, 1, -10, -13, 40, -10, 0);
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(*count));
    ASSERT_NE(line, nullptr);
    line->clear();
    QTest::keyClicks(line, "123456789012");
    // Sent straight to the widget, so the test does not depend on the window being active.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(line, &out);
    // QLineEdit works out its horizontal scroll when it paints, so a paint is forced before the
    // position is asked.
    line->grab();
    // Position 0 near the left edge means the first digit is in view; a field still scrolled to
    // its end would give a later one.
    EXPECT_EQ(line->cursorPositionAt(QPoint(5, line->height() / 2)), 0);
}

// Alt+PageUp moves the date a year on, 31/1/24 to 31/1/25, and leaves the whole text selected, so
// the next key typed would replace it.
TEST_F(QtForms, DateKeysReplaceTheTextInsteadOfTypingIt)
{
    auto* date = new CPFormViewDateField(form, form, CPMakeDate(31, 1, 24), 1, -10, -13, 100, -10, 0);
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(*date));
    QTest::keyClick(line, Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(CPCompareDates(date->GetDate(), CPMakeDate(31, 1, 25), false), 0);
    EXPECT_EQ(line->selectedText(), line->text());
}

TEST_F(QtForms, AnAnimatedFadeGivesTheWidgetAnOpacityEffect)
{
    auto* box = new CPFormViewContainerItem(form, form, 1, 10, 10, 100, 50, 0);
    CPFormViewAnimation animation(true);
    ASSERT_TRUE(animation.IsEnabled());
    animation.Fade(box, kFormFadeOut);
    animation.Run();
    // The effect is still on the widget once the run has returned.
    EXPECT_NE(WidgetOf(*box)->graphicsEffect(), nullptr);
}

} // namespace

namespace {

// A form's text list, as the assistants' are, reads each row's text to a screen reader.
TEST_F(QtForms, ATextListsRowsReadToScreenReaders)
{
    // The literal is split because "F" is a hexadecimal digit: joined, the escape would read as 7F
    // and swallow the first letter.
    const unsigned char title[] = "\x07" "Fichier";
    auto* list = new CPFormViewSimpleTextList(form, form, title, 2, -10, -13, 300, 120, 0);
    for (const char* text : {"Catégories.txt", "Affectations.txt"}) {
        Str255 row;
        list->AddText(CPUTF8StringToPString(text, row), false);
    }
    auto* peer = dynamic_cast<CocoaListViewController*>(list->GetListPeer());
    ASSERT_NE(peer, nullptr);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(peer->tableView());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    // Rows count from 0, so row 1 is the second text added.
    QAccessibleInterface* second = table->tableInterface()->cellAt(1, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(QAccessible::Name), QStringLiteral("Affectations.txt"));
}

TEST(QtFormImages, TheAssistantBackgroundIsBuiltIn)
{
    const QImage image(QStringLiteral(":/images/assistant_background.png"));
    // A resource path that is not built into the program loads as a null image, which stops the
    // test before its size is read.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 600);
    EXPECT_EQ(image.height(), 420);
}

} // namespace

}  // namespace file_cp_qt_forms_test
