// The entry dialogs on the Qt peers, offscreen, driven by key events as a
// user types: a new operation typed into the real fields, the cheque-book
// dialog, and the chooser of cheque books; the due events' rows as drawn.
#include "editors/QLMChequierDialog.h"
#include "editors/QLMCompteOperationDialog.h"
#include "editors/QLMEntryDialogs.h"
#include "editors/QLMOpenEventsDialog.h"
#include "editors/QLMPlacementEmpruntDialog.h"
#include "records/OperationAutoRecords.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "tests/smoke/QLMBuiltDialogs.h"
#include "tests/ui/platform/CPQtDialogScript.h"
#include "tests/smoke/QLMDrawnInk.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

namespace file_qlm_entry_dialogs_offscreen_test {

namespace {

using Script = CPQtDialogScript;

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

// The side panel the window is narrowed off is not shown beyond its edge.
TEST_F(QLMEntryDialogsOffscreen, TheOperationWindowShowsNothingBeyondItsEdge)
{
    QLMCompteOperationDialog dialog(entryGroup, *compte);
    QLMOperationDialogRun run = NewRun();
    QStringList outside;
    Script script({[&] {
                       QWidget* window = WidgetAt(dialog, 9)->window();
                       for (QWidget* w : window->findChildren<QWidget*>())
                           if (w->parentWidget() == window && w->isVisible() &&
                               !window->rect().contains(w->geometry()))
                               outside << QStringLiteral("%1,%2 %3x%4")
                                              .arg(w->x())
                                              .arg(w->y())
                                              .arg(w->width())
                                              .arg(w->height());
                   },
                   [&] { QTest::keyClick(Field(dialog, 9), Qt::Key_Escape); }});
    EXPECT_FALSE(dialog.Run(run));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(outside.isEmpty()) << outside.join(u';').toStdString();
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

// A letter typed in a category's box (sent where the desktop sends it, to the widget that has the focus) opens
// the chooser of the categories with that letter typed; the keys that follow go on in the chooser's list. Return
// there, or Tab, which moves on past the box, chooses; Escape leaves the box as it was. No character of the keys
// stays in the box.
TEST_F(QLMEntryDialogsOffscreen, ALetterTypedInACategorysBoxOpensItsChooser)
{
    const ResID achats = AddCategorie("Achats");
    const ResID loyer = AddCategorie("Loyer");
    struct Case {
        const char* typed;
        Qt::Key ends;
        ResID chosen;
    };
    for (const Case& c : {Case{"Ach", Qt::Key_Return, achats}, Case{"l", Qt::Key_Tab, loyer},
                          Case{"L", Qt::Key_Escape, 0}}) {
        SCOPED_TRACE(c.typed);
        QLMCompteOperationDialog dialog(entryGroup, *compte);
        QLMOperationDialogRun run = NewRun();
        auto* box = qobject_cast<QComboBox*>(WidgetAt(dialog, 38));
        ASSERT_NE(box, nullptr);
        const auto focus = [] { return QApplication::focusWidget(); };
        QString chooser, shown;
        bool movedOn = false;
        Script script({[&] { QTest::keyClicks(Field(dialog, 9), "Essence"); },
                       [&] {
                           Field(dialog, 16)->setFocus(Qt::TabFocusReason);
                           QTest::keyClicks(Field(dialog, 16), "42,50");
                       },
                       [&] { box->setFocus(Qt::TabFocusReason); },
                       // Out of the step: the chooser's wait runs the next steps.
                       [&] { QTimer::singleShot(0, focus(), [&] { QTest::keyClick(focus(), c.typed[0]); }); },
                       [&] {
                           QWidget* modal = QApplication::activeModalWidget();
                           chooser = modal && modal != Panel(dialog) ? modal->windowTitle() : QString();
                           if (modal != Panel(dialog) && focus()) {
                               QTest::keyClicks(focus(), c.typed + 1);
                               QTest::keyClick(focus(), c.ends);
                           }
                       },
                       [&] {
                           shown = box->currentText();
                           // The offscreen platform leaves the dialog inactive once the chooser has closed.
                           QWidget* keys = Panel(dialog)->focusWidget();
                           movedOn = keys && keys != box;
                           for (QPushButton* button : Panel(dialog)->findChildren<QPushButton*>())
                               if (button->text() == QStringLiteral("OK"))
                                   button->click();
                       },
                       // Still open: the test ends it.
                       [&] {
                           if (Panel(dialog)->isVisible())
                               QTest::keyClick(Panel(dialog), Qt::Key_Escape);
                       }});
        EXPECT_TRUE(dialog.Run(run));
        EXPECT_EQ(chooser.toStdString(), "Catégories");
        EXPECT_EQ(run.operation.Get(Operation::categorie), c.chosen);
        EXPECT_EQ(shown.toStdString(), c.chosen == achats ? "Achats" : c.chosen == loyer ? "Loyer" : "Non définie");
        EXPECT_EQ(movedOn, c.ends == Qt::Key_Tab);
    }
}

// A key typed in a choice box of "Nouvelle opération", sent where the desktop sends it (the widget that has the
// focus), chooses its entry, leaves no character in the box, and the choice is still there after Tab and stored.
TEST_F(QLMEntryDialogsOffscreen, AKeyTypedInAChoiceBoxChoosesItsEntry)
{
    // The entry chosen by its place: the cleared state's reads "poinT".
    struct Case {
        int16_t index;
        Qt::Key key;
        int entry;
    } cases[] = {{13, Qt::Key_Plus, 2}, {13, Qt::Key_D, 1}, {35, Qt::Key_T, 3}, {35, Qt::Key_P, 1}, {41, Qt::Key_7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.entry);
        QLMCompteOperationDialog dialog(entryGroup, *compte);
        QLMOperationDialogRun run = NewRun();
        auto* box = qobject_cast<QComboBox*>(WidgetAt(dialog, c.index));
        ASSERT_NE(box, nullptr);
        QString typed, left;
        const auto focus = [] { return QApplication::focusWidget(); };
        Script script({[&] { QTest::keyClicks(Field(dialog, 9), "Essence"); },
                       [&] {
                           Field(dialog, 16)->setFocus(Qt::TabFocusReason);
                           QTest::keyClicks(Field(dialog, 16), "42,50");
                       },
                       [&] {
                           // The starting choice differs from the one the key makes.
                           if (c.index == 13 && c.key == Qt::Key_D)
                               dialog.GetPlatformItem(13)->SetValue(1);
                           box->setFocus(Qt::TabFocusReason);
                       },
                       [&] {
                           if (focus())
                               QTest::keyClick(focus(), c.key, c.key == Qt::Key_Plus ? Qt::ShiftModifier : Qt::NoModifier);
                           typed = box->currentText();
                       },
                       [&] {
                           if (focus())
                               QTest::keyClick(focus(), Qt::Key_Tab);
                       },
                       [&] {
                           left = box->currentText();
                           for (QPushButton* button : Panel(dialog)->findChildren<QPushButton*>())
                               if (button->text() == QStringLiteral("OK"))
                                   button->click();
                       },
                       [&] {
                           if (Panel(dialog)->isVisible())
                               QTest::keyClick(Panel(dialog), Qt::Key_Escape);
                       }});
        ASSERT_TRUE(dialog.Run(run));
        const std::string chosen = box->itemText(c.entry - 1).toStdString();
        EXPECT_EQ(typed.toStdString(), chosen);
        EXPECT_EQ(left.toStdString(), chosen);
        if (c.index == 13)
            EXPECT_DOUBLE_EQ(run.operation.Get(Operation::montant), c.key == Qt::Key_Plus ? 42.5 : -42.5);
        else if (c.index == 35)
            EXPECT_EQ(run.operation.Get(Operation::status), c.key == Qt::Key_T ? 2 : 0);
        else
            EXPECT_EQ(run.operation.Get(Operation::mois), 7);
    }
}

// Tab goes through "Nouvelle opération" as it is drawn, line after line and along each line from the left: its
// last line "<", the predefined operations, ">", "Sous-opération", "Annuler", "OK", then back to its first field;
// Shift+Tab the other way.
TEST_F(QLMEntryDialogsOffscreen, TabGoesThroughTheOperationWindowAsItIsDrawn)
{
    QLMCompteOperationDialog dialog(entryGroup, *compte);
    QLMOperationDialogRun run = NewRun();
    run.wantsSousOperations = true;
    run.hasNavigation = true;
    std::vector<QWidget*> forth, back;
    const auto focus = [] { return QApplication::focusWidget(); };
    Script script({[&] { Field(dialog, 57)->setFocus(Qt::TabFocusReason); },
                   [&] {
                       for (int i = 0; i < 7 && focus(); ++i) {
                           QTest::keyClick(focus(), Qt::Key_Tab);
                           forth.push_back(focus());
                       }
                       for (int i = 0; i < 7 && focus(); ++i) {
                           QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
                           back.push_back(focus());
                       }
                   },
                   [&] { QTest::keyClick(Panel(dialog), Qt::Key_Escape); }});
    std::vector<QWidget*> drawn;
    Script stops({[&] {
        // The buttons the new operation does not enable yet are passed by.
        for (const int16_t index : {4, 58, 5, 3, 2, 1, 7, 9, 10, 12, 13, 16, 18})
            if (QWidget* widget = WidgetAt(dialog, index); widget->isEnabled() && widget->isVisible())
                drawn.push_back(widget);
    }});
    dialog.Run(run);
    drawn.resize(7);
    EXPECT_EQ(forth, drawn);
    std::vector<QWidget*> backwards(drawn.rbegin() + 1, drawn.rend());
    backwards.push_back(Field(dialog, 57));
    EXPECT_EQ(back, backwards);
}

// "Nouvelle opération" read as drawn: each amount by the line it ends ("Dépense de", which follows the choice,
// "TVA de"), the clearing date by the caption shown over it (its state's), the predefined operations' pop-up by
// what it chooses.
TEST_F(QLMEntryDialogsOffscreen, TheOperationWindowsFieldsReadAsTheirLines)
{
    QLMCompteOperationDialog dialog(entryGroup, *compte);
    QLMOperationDialogRun run = NewRun();
    const auto name = [&](int16_t index) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(WidgetAt(dialog, index));
        return node ? node->text(QAccessible::Name).toStdString() : std::string("?");
    };
    std::vector<std::string> before, after;
    const auto read = [&](std::vector<std::string>& out) {
        for (const int16_t index : {16, 24, 55, 58})
            out.push_back(name(index));
    };
    const auto focus = [] { return QApplication::focusWidget(); };
    Script script({[&] { read(before); },
                   [&] { WidgetAt(dialog, 13)->setFocus(Qt::TabFocusReason); },
                   [&] { QTest::keyClick(focus(), Qt::Key_Plus, Qt::ShiftModifier); },
                   [&] { WidgetAt(dialog, 35)->setFocus(Qt::TabFocusReason); },
                   [&] { QTest::keyClick(focus(), Qt::Key_T); }, [] {},
                   [&] { read(after); },
                   [&] { QTest::keyClick(Panel(dialog), Qt::Key_Escape); }});
    dialog.Run(run);
    EXPECT_EQ(before, (std::vector<std::string>{"Dépense de", "TVA de", "Date de pointage estimée", "Prédéfinies"}));
    EXPECT_EQ(after, (std::vector<std::string>{"Recette de", "TVA de", "Date de pointage banque", "Prédéfinies"}));
}

// The chooser of a set's entry (the filters' new sheet of one category) shows
// as a window of its own, with the set's names, and hands back the row chosen;
// Escape leaves it from its "Annuler" button too, a plain button in its
// definition.
TEST_F(QLMEntryDialogsOffscreen, TheChooserOfACategoryShowsAndAnswersTheRowChosen)
{
    AddCategorie("Achats");
    const ResID loyer = AddCategorie("Loyer");
    QLMEntryDialogs dialogs;
    auto list = [] {
        QWidget* modal = QApplication::activeModalWidget();
        const auto lists = modal ? modal->findChildren<QAbstractItemView*>() : QList<QAbstractItemView*>();
        return lists.isEmpty() ? nullptr : lists.front();
    };
    auto cancel = [] {
        QWidget* modal = QApplication::activeModalWidget();
        for (QPushButton* button : modal ? modal->findChildren<QPushButton*>() : QList<QPushButton*>())
            if (button->text() == QStringLiteral("Annuler"))
                return button;
        return static_cast<QPushButton*>(nullptr);
    };
    for (const bool choose : {true, false}) {
        QStringList rows;
        Script script({[&] {
                           if (QAbstractItemView* view = list())
                               for (int row = 0; view->model() && row < view->model()->rowCount(); ++row)
                                   rows << view->model()->index(row, 0).data().toString();
                       },
                       [&] {
                           if (QAbstractItemView* view = list(); view && choose) {
                               view->setFocus();
                               QTest::keyClicks(view, "L");
                           } else if (QPushButton* button = cancel())
                               button->setFocus();
                       },
                       [&] {
                           if (QWidget* focus = QApplication::focusWidget())
                               QTest::keyClick(focus, choose ? Qt::Key_Return : Qt::Key_Escape);
                       },
                       // Still open: the test ends it.
                       [&] {
                           if (QPushButton* button = cancel())
                               button->click();
                       }});
        Str255 prompt;
        CPSetPString(prompt, "Catégorie :");
        ResID chosen = 0;
        const bool answered = dialogs.ChooseResource(*compte, prompt, *compte->GetCategoriesSet(), chosen);
        EXPECT_EQ(rows, (QStringList{QStringLiteral("Achats"), QStringLiteral("Loyer")})) << rows.join(u',').toStdString();
        EXPECT_EQ(answered, choose);
        EXPECT_EQ(chosen, choose ? loyer : 0);
        EXPECT_FALSE(script.Done()) << choose;
    }
}

// The loan calculator's definition is flat: each panel's fields lie over their
// panel, which comes to the mode pop-up's place; the loan's fields show inside
// the window, the savings' stay hidden.
TEST_F(QLMEntryDialogsOffscreen, TheLoanCalculatorShowsItsPanelsFieldsInsideItsWindow)
{
    PlacementEmprunt record;
    InitPlacementEmprunt(record);
    record.Set(PlacementEmprunt::type, uint8_t(3));
    QStringList inside, hidden;
    Script script({[&] {
                       QWidget* modal = QApplication::activeModalWidget();
                       if (!modal)
                           return;
                       for (QLabel* label : modal->findChildren<QLabel*>()) {
                           const QRect frame(label->mapTo(modal, QPoint()), label->size());
                           if (label->isVisible() && modal->rect().contains(frame))
                               inside << label->text();
                           else if (!label->isVisible())
                               hidden << label->text();
                       }
                   },
                   [&] {
                       if (QWidget* modal = QApplication::activeModalWidget())
                           QTest::keyClick(modal, Qt::Key_Escape);
                   },
                   [&] {
                       if (QWidget* modal = QApplication::activeModalWidget())
                           for (QPushButton* button : modal->findChildren<QPushButton*>())
                               if (button->text() == QStringLiteral("OK"))
                                   button->click();
                   }});
    QLMRunPlacementEmpruntDialog(entryGroup, record, false);
    for (const char* label : {"Montant emprunté", "Durée de l'emprunt", "Frais de dossier"})
        EXPECT_TRUE(inside.contains(QString::fromUtf8(label))) << label << ": " << inside.join(u',').toStdString();
    EXPECT_TRUE(hidden.contains(QStringLiteral("Durée du placement"))) << hidden.join(u',').toStdString();
}

// A loan of 100000,00 at 5 % over 12 years, computed, then its amortisation
// table: the button that leads back reads "Données", and each of the six
// columns of a month stands under its title, the month and the year from their
// left, the four amounts ending where their titles end, the last one inside
// the list.
TEST_F(QLMEntryDialogsOffscreen, TheAmortisationTableStandsUnderItsHeadingsBesideDonnees)
{
    PlacementEmprunt record;
    InitPlacementEmprunt(record);
    record.Set(PlacementEmprunt::type, uint8_t(3));
    record.Set(PlacementEmprunt::montant, 100000.0);
    record.Set(PlacementEmprunt::taux, 5.0);
    record.Set(PlacementEmprunt::duree, 12.0);
    record.Set(PlacementEmprunt::tauxUnit, uint8_t(7));
    record.Set(PlacementEmprunt::dureeUnit, uint8_t(7));
    QLMPlacementEmpruntDialog dialog(entryGroup);
    const auto button = [&](int16_t index) { return qobject_cast<QPushButton*>(WidgetAt(dialog, index)); };
    QString tableTitle, loanTitle;
    std::vector<std::pair<int, int>> titles, month;
    int listRight = 0;
    Script script({[&] { button(41)->click(); },
                   [&] { button(42)->click(); },
                   [&] {
                       tableTitle = button(42)->text();
                       auto* heading = qobject_cast<QLabel*>(WidgetAt(dialog, 46));
                       auto* list = qobject_cast<QAbstractItemView*>(WidgetAt(dialog, 47));
                       if (!heading || !list || list->model()->rowCount() == 0)
                           return;
                       list->clearSelection();
                       const QImage drawn = heading->grab().toImage();
                       titles = QLMInkColumns(drawn, drawn.rect(), 0);
                       QWidget* rows = list->viewport();
                       const QImage cells = rows->grab().toImage();
                       const QRect first = list->visualRect(list->model()->index(0, 0));
                       month = QLMInkColumns(cells, first.intersected(cells.rect()), rows->mapTo(list, QPoint()).x());
                       listRight = rows->mapTo(list, QPoint(rows->width(), 0)).x();
                   },
                   [&] { button(42)->click(); },
                   [&] { loanTitle = button(42)->text(); },
                   [&] { button(1)->click(); }});
    dialog.Run(record, false);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(tableTitle.toStdString(), "Données");
    EXPECT_EQ(loanTitle.toStdString(), "Amortissement");
    ASSERT_EQ(titles.size(), 6u) << "Mois, An, Intérêt, Principal, I. restant, P. restant";
    ASSERT_EQ(month.size(), 6u) << "the month's six fields";
    for (size_t c = 0; c < 2; ++c)
        EXPECT_NEAR(month[c].first, titles[c].first, 1) << "column " << c + 1 << " from its left";
    for (size_t c = 2; c < 6; ++c)
        EXPECT_NEAR(month[c].second, titles[c].second, 1) << "column " << c + 1 << " to its right";
    EXPECT_LT(month.back().second, listRight) << "the remaining principal inside the list";
}

// A due event's row draws its texts inside it, the accents of a capital included: the list's first row showed
// "Électricité" with the tops of its accents cut by the list's edge.
TEST_F(QLMEntryDialogsOffscreen, TheDueEventsRowsDrawTheirAccentsWhole)
{
    QLMOpenEvents events;
    QLMOpenEvent event;
    event.kind = kQLMEventAuto;
    event.action = kQLMEventCreateEngage;
    event.sourceId = 7;
    event.date = CPMakeDate(5, 1, 2026);
    CPSetPString(event.label, QLMMac("ÉÉÉÉÉÉÉÉ Électricité").c_str());
    events.AddItem(event);
    QLMScripted<QLMOpenEventsDialog> dialog;
    int top = -1, height = 0, inkAtTop = 0;
    dialog.steps = {[&](QLMScripted<QLMOpenEventsDialog>&) {
        for (QWidget* shown : QApplication::topLevelWidgets())
            for (QListView* list : shown->findChildren<QListView*>())
                if (list->isVisible() && list->model() && list->model()->rowCount() == 1) {
                    const QRect row = list->visualRect(list->model()->index(0, 0));
                    top = row.top();
                    height = row.height();
                    const QImage drawn = list->viewport()->grab().toImage();
                    for (int x = 0; x < drawn.width(); ++x)
                        if (qGray(drawn.pixel(x, row.top())) < 128)
                            ++inkAtTop;
                }
        return int16_t(2);
    }};
    dialog.Run(*compte, events, &entryGroup);
    ASSERT_EQ(top, 0) << "the first row at the list's top edge";
    EXPECT_GT(height, 0);
    EXPECT_EQ(inkAtTop, 0) << "ink on the row's top edge: a glyph runs past it";
}

}  // namespace file_qlm_entry_dialogs_offscreen_test
