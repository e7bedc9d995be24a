// The entry dialogs on the Qt peers, offscreen, driven by key events as a
// user types: a new operation typed into the real fields, the cheque-book
// dialog, and the chooser of cheque books.
#include "editors/QLMChequierDialog.h"
#include "editors/QLMCompteOperationDialog.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "tests/smoke/QLMBuiltDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

namespace {

// Steps run one per tick of a timer, from inside whatever wait is running.
class Script {
public:
    explicit Script(std::deque<std::function<void()>> steps) : fSteps(std::move(steps))
    {
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            if (fSteps.empty())
                return;
            auto step = std::move(fSteps.front());
            fSteps.pop_front();
            step();
        });
        fTimer.start(30);
    }
    bool Done() const { return fSteps.empty(); }

private:
    std::deque<std::function<void()>> fSteps;
    QTimer fTimer;
};

QLineEdit* Field(CPDialog& dialog, int16_t index) { return qobject_cast<QLineEdit*>(WidgetAt(dialog, index)); }

class QLMEntryDialogsOffscreen : public QLMEntryDialogTest {};

} // namespace

TEST_F(QLMEntryDialogsOffscreen, ANewOperationTypedInItsWindowIsStored)
{
    QLMCompteOperationDialog dialog(entryGroup, *compte);
    QLMOperationDialogRun run = NewRun();
    QString title;
    bool topLevel = false;
    Script script({[&] {
                       QWidget* window = WidgetAt(dialog, 9)->window();
                       topLevel = qobject_cast<QDialog*>(window) != nullptr && window->isWindow();
                       title = window->windowTitle();
                       QTest::keyClicks(Field(dialog, 9), "Essence");
                   },
                   [&] {
                       Field(dialog, 16)->setFocus(Qt::TabFocusReason);
                       QTest::keyClicks(Field(dialog, 16), "42,50");
                   },
                   [&] { QTest::keyClick(Field(dialog, 16), Qt::Key_Return); }});
    ASSERT_TRUE(dialog.Run(run));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(topLevel);
    EXPECT_EQ(title.toStdString(), "Nouvelle opération");
    EXPECT_EQ(run.operation.TextView(Operation::libelle), "Essence");
    EXPECT_DOUBLE_EQ(run.operation.Get(Operation::montant), -42.5);
    EXPECT_EQ(run.operation.TextView(Operation::noCheque), "0001000");
}

TEST_F(QLMEntryDialogsOffscreen, ACheckBookTypedInItsWindowKeepsItsNextChequeInside)
{
    Chequier book;
    InitChequier(book);
    Str255 name;
    CPSetPString(name, "");
    QLMChequierDialog dialog;
    QString proposed;
    Script script({[&] { QTest::keyClicks(Field(dialog, 4), "Carnet 3"); },
                   [&] {
                       Field(dialog, 6)->setFocus(Qt::TabFocusReason);
                       Field(dialog, 6)->selectAll();
                       QTest::keyClicks(Field(dialog, 6), "1000");
                   },
                   [&] {
                       Field(dialog, 8)->setFocus(Qt::TabFocusReason);
                       Field(dialog, 8)->selectAll();
                       QTest::keyClicks(Field(dialog, 8), "25");
                   },
                   [&] {
                       proposed = Field(dialog, 10)->text();
                       QTest::keyClick(Field(dialog, 8), Qt::Key_Return);
                   }});
    ASSERT_TRUE(dialog.Run(name, book));
    EXPECT_EQ(proposed.toStdString(), "0001000");
    EXPECT_EQ(std::string(CPPStringView(name)), "Carnet 3");
    EXPECT_EQ(book.Get(Chequier::first), 1000);
    EXPECT_EQ(book.Get(Chequier::number), 25);
    EXPECT_EQ(book.Get(Chequier::next), 1);
}
