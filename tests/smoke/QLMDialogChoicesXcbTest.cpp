// A dialog's choice boxes in a real window on an X display (xcb): a choice longer than its box, made with the
// pointer in the open list, with the keys or by the program, reads from its first character while the box has
// the focus, once Tab has left it and once Shift+Tab has come back, and ends with "…" where the box cuts it.
#include "tests/smoke/QLMDrawnTexts.h"
#include "tests/ui/CPTestDialogDefinitions.h"
#include "ui/CPDialog.h"
#include "ui/platform/CocoaDialogItem.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr const char* kLong = "Ventes de marchandises";

QWidget* WidgetAt(CPDialog& dialog, int16_t index)
{
    auto* item = dynamic_cast<CocoaDialogItem*>(dialog.GetPlatformItem(index));
    return item ? item->view() : nullptr;
}

// Keys where the desktop sends them: to the widget that has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* focus = QApplication::focusWidget())
        QTest::keyClick(focus, key, modifiers);
}

class DialogChoicesOnX : public ::testing::Test {
protected:
    DialogChoicesOnX()
    {
        // A field, a choice box (editable, as a category's) and a pop-up too narrow for their longest entry,
        // a field after them.
        definitions.Add(980, "Article", 100, 100, 420, 170, 5,
                        {{1, 1, 320, 130, 80, 20, "OK"},
                         {2, 7, 10, 10, 80, 16},
                         {3, 11, 110, 10, 110, 16},
                         {4, 10, 110, 50, 110, 16},
                         {5, 7, 10, 90, 80, 16}});
        dialog = std::make_unique<CPDialog>(980, 0, nullptr, 1, 2);
        for (const int16_t index : {3, 4})
            for (const char* name : {"Non définie", kLong, "Prestations de services"})
                dialog->GetPlatformItem(index)->GetEntries()->AddItem(name, true, false, 0);
    }
    QComboBox* Box(int16_t index) { return qobject_cast<QComboBox*>(WidgetAt(*dialog, index)); }

    CPTestDialogDefinitions definitions;
    std::unique_ptr<CPDialog> dialog;
};

} // namespace

TEST_F(DialogChoicesOnX, AChoiceReadsFromItsStartFocusedOrNotAndIsMarkedWhereCut)
{
    struct Case {
        const char* how;
        std::function<void(QComboBox&, int16_t)> choose;
    } ways[] = {
        {"with the pointer in the open list",
         [](QComboBox& box, int16_t) {
             box.showPopup();
             QAbstractItemView* list = box.view();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
             QTest::qWait(300); // the list takes no click in its first moments
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
         }},
        {"with the keys", [](QComboBox&, int16_t) { Press(Qt::Key_Down); }},
        {"by the program", [this](QComboBox&, int16_t index) { dialog->GetPlatformItem(index)->SetValue(1); }},
    };
    QTimer::singleShot(0, qApp, [&] {
        QWidget* window = WidgetAt(*dialog, 2)->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        for (const int16_t index : {3, 4}) {
            QComboBox& box = *Box(index);
            for (const Case& way : ways) {
                SCOPED_TRACE(testing::Message() << (index == 3 ? "the choice box " : "the pop-up ") << way.how);
                dialog->GetPlatformItem(index)->SetValue(0);
                WidgetAt(*dialog, index == 3 ? 2 : 3)->setFocus(Qt::OtherFocusReason);
                Press(Qt::Key_Tab);
                ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus(); }));
                way.choose(box, index);
                ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus() && !box.view()->isVisible() && box.currentIndex() == 1; }))
                    << box.currentIndex();
                EXPECT_EQ(QLMCutChoiceFault(box).toStdString(), "") << "focused";
                Press(Qt::Key_Tab);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !box.hasFocus(); }));
                EXPECT_EQ(QLMCutChoiceFault(box).toStdString(), "") << "left by Tab";
                Press(Qt::Key_Backtab, Qt::ShiftModifier);
                ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus(); }));
                EXPECT_EQ(QLMCutChoiceFault(box).toStdString(), "") << "back by Shift+Tab";
            }
        }
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK"))
                button->click();
    });
    dialog->WaitForAction();
}
