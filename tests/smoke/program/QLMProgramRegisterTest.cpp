// The register of "Compte courant": an operation entered, kept, pasted, dropped, deleted and
// repaired; the toolbar's search, colours and selections; the split over VAT rates.
//   entry   in the register of "Compte courant": Ctrl-Return's entry dialog
//           adds "Essence", Return on it edits it, the context menu masks
//           "Loyer janvier" and Undo shows it again; the file is read after
//   entrykept after "entry" and a restart on the same copy: "Essence" is
//           listed with the category typed in its dialog, "Achats", as the file
//           keeps it
//   delete  in the register of "Compte courant": Delete on an operation asks
//           and deletes it, "Annuler Effacer" of "Édition" brings it back,
//           Delete on a cleared one is refused
//   paste   in the register of "Compte courant": Ctrl+V of a tab-separated
//           line asks, adds "Café" at -3,50; the file is read after; with
//           QLM_PROGRAM_AGAIN set, "Café" is found listed at -3,50
//   toolbar in the register of "Compte courant": the window's search field
//           narrows it, "Tout montrer" empties the field, the colour and
//           selections pull-downs ("Montrer..." through the selection
//           dialog), the cursor in "Mode Pointage"
//   repair  "Réparer le compte…" of "Compte": the piece numbers' box ticked,
//           "Suite", the alert, a piece number taken out of a label
//   importunknown "Fichier" > "Importer…" of a bank's ".csv": said, with what
//           it imports; the same lines as a UTF-8 ".txt": its sample with
//           its accents, no column a field, "Importer" takes nothing and says so
//   generatedocument "Générer un document…" over "Loyer janvier" from a flat
//           text whose « and » stand in paragraphs apart: every paragraph kept;
//           then from an XML file of no kind it fills: refused, said once
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteListView.h"
#include "account/list/QLMListRow.h"
#include "app/QLMMainWindow.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "records/OperationRecords.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "ui/lists/CPListHeader.h"

#include <QAbstractItemView>
#include <QAction>
#include <QScreen>
#include <QHeaderView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <QWindow>
#include <QXmlStreamReader>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace program_test {
namespace {

// "Masquer la sélection" of the context menu of "Loyer janvier" hides it; "Édition"'s
// undo item names the action and brings it back, selected.
void MaskFromContextMenu(QMainWindow* window, QLMMainWindowCompteListDisplay& display, QTableView& table)
{
    const int32_t line = LineOf(display, "Loyer janvier", nullptr);
    Check(line > 0, "the register lists \"Loyer janvier\"");
    if (line <= 0)
        return;
    const uint32_t rows = display.CountRows();
    QStringList items;
    const bool chosen =
        ChooseInContextMenu(table, line, QStringLiteral("Masquer la sélection"), QStringLiteral("register-context-menu"),
                            items);
    Check(chosen, QStringLiteral("the context menu of \"Loyer janvier\" offers \"Masquer la sélection\" (%1)")
                      .arg(items.join(QStringLiteral(", "))));
    Check(LineOf(display, "Loyer janvier", nullptr) == 0 && display.CountRows() + 1 == rows,
          QStringLiteral("masked, \"Loyer janvier\" leaves the register (%1 rows of %2)").arg(display.CountRows()).arg(rows));
    // The bar's menus ask the focused view first: the window is made active as a window manager would.
    table.setFocus(Qt::OtherFocusReason);
    ActivateWindow(window);
    QAction* undo = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Annuler"));
    Check(undo && undo->text() == QStringLiteral("Annuler Masquer la sélection") && undo->isEnabled(),
          QStringLiteral("\"Édition\" reads \"Annuler Masquer la sélection\" (%1)").arg(undo ? undo->text() : QString()));
    if (!undo || !undo->isEnabled())
        return;
    undo->trigger();
    WaitFor([&display] { return LineOf(display, "Loyer janvier", nullptr) > 0; },
            QStringLiteral("\"Loyer janvier\" back in the register"));
    const int32_t back = LineOf(display, "Loyer janvier", nullptr);
    Check(back > 0 && display.CountRows() == rows, QStringLiteral("Undo shows it again (%1 rows)").arg(display.CountRows()));
    Check(back > 0 && table.selectionModel()->isRowSelected(back - 1, QModelIndex()),
          "Undo leaves \"Loyer janvier\" selected");
    Shot(window, QStringLiteral("register-unmasked"));
}

void EntryScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, "the register of \"Compte courant\" is shown");
    if (!display)
        return;
    QTableView* table = RegisterTable(window, *display);
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    table->setFocus(Qt::OtherFocusReason);
    gKeepModals = true;
    int dialogs = 0;
    QString title;
    bool topLevel = false;
    bool typed = false;
    QString category;
    QPointer<QWidget> first;
    bool started = false, cancelled = false;
    int tries = 0;
    // The entry dialog runs its own loop: it is worked from a timer meanwhile, whose ticks end with the step.
    QObject ticks;
    std::function<void()> work = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(200, &ticks, work);
            return;
        }
        if (started && first && modal == first.data()) {
            // Still the first entry: "OK", enabled once the dialog has read the amount.
            if (++tries > 8) {
                Check(false, "the first entry is validated");
                Click(*modal, "Annuler");
                cancelled = true;
                return;
            }
            Click(*modal, "OK");
        } else if (!started) {
            started = true;
            first = modal;
            ++dialogs;
            title = modal->windowTitle();
            topLevel = qobject_cast<QDialog*>(modal) && modal->isWindow();
            Shot(modal, QStringLiteral("entry-dialog"));
            QLineEdit* label = FieldRightOf(*modal, "Libellé");
            QLineEdit* amount = FieldRightOf(*modal, "de");
            QLineEdit* categorie = FieldRightOf(*modal, "Catégorie");
            typed = label && amount && categorie;
            if (label)
                Type(label, QStringLiteral("Essence"));
            if (amount)
                Type(amount, QStringLiteral("42,50"));
            if (categorie) {
                // A letter typed in the category opens the chooser on the categories of that letter, answered
                // from inside its own loop, which runs inside this tick's wait: the chain's next tick is another
                // timer, and the fields are held by pointers that know when their dialog goes.
                const QPointer<QWidget> entry = modal;
                const QPointer<QLineEdit> field = categorie;
                bool chose = false;
                NextModal chooser(
                    [&chose](QWidget& shown) {
                        chose = true;
                        Check(Click(shown, "OK"), QStringLiteral("the category chooser's \"OK\" (%1)").arg(shown.windowTitle()));
                    },
                    modal);
                Type(categorie, QStringLiteral("A"));
                WaitFor([&] { return !field || (chose && QApplication::activeModalWidget() == entry.data()); },
                        QStringLiteral("the category chooser answered"));
                category = field ? field->text() : QString();
                if (!entry)
                    return;
            }
            Shot(modal, QStringLiteral("entry-typed"));
            if (amount)
                amount->setFocus(Qt::TabFocusReason);
        } else {
            // The next entry: cancelled.
            ++dialogs;
            Check(Click(*modal, "Annuler"), "the next entry's \"Annuler\"");
            cancelled = true;
            return;
        }
        QTimer::singleShot(400, &ticks, work);
    };
    QTimer::singleShot(200, &ticks, work);
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    WaitFor([&] { return cancelled && !QApplication::activeModalWidget(); },
            QStringLiteral("the entry dialogs worked to the second one's \"Annuler\""));
    Check(dialogs >= 1 && title == QStringLiteral("Nouvelle opération") && topLevel,
          QStringLiteral("Ctrl-Return shows a top-level dialog \"Nouvelle opération\" (%1)").arg(title));
    Check(typed, "its label, amount and category fields");
    Check(category == QStringLiteral("Achats"), QStringLiteral("\"A\" in the category chooses \"Achats\" (%1)").arg(category));
    Check(dialogs == 2, QStringLiteral("after \"OK\" the entry goes on until \"Annuler\" (%1 dialogs)").arg(dialogs));
    QString amount;
    const int32_t line = LineOf(*display, "Essence", &amount);
    Check(line > 0 && amount == QStringLiteral("-42,50"),
          QStringLiteral("the register lists \"Essence\" at -42,50 (%1)").arg(amount));
    Check(display->GetOperationCount() == 6,
          QStringLiteral("the register holds six operations (%1)").arg(display->GetOperationCount()));
    Shot(window, QStringLiteral("entry-register"));
    // Return on the selected new line edits it: the edit dialog, cancelled.
    if (line > 0) {
        table->selectRow(line - 1);
        QString editTitle;
        NextModal edit([&editTitle](QWidget& modal) {
            editTitle = modal.windowTitle();
            Click(modal, "Annuler");
        });
        Key(table, Qt::Key_Return, Qt::NoModifier);
        edit.Wait(QStringLiteral("the dialog of \"Essence\""));
        WaitNoModal(QStringLiteral("the dialog of \"Essence\" cancelled"));
        Check(!editTitle.isEmpty(), QStringLiteral("Return on \"Essence\" opens its dialog (%1)").arg(editTitle));
    }
    MaskFromContextMenu(window, *display, *table);
    gKeepModals = false;
}

// After "entry" and a restart: the register, read from the file again, lists
// "Essence" with the category typed in its dialog.
void EntryKeptScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, "the register of \"Compte courant\" is shown");
    if (!display)
        return;
    QLMCompteListView& list = display->GetOperationsView();
    CPListHeader& header = list.GetHeader();
    CPListHeaderColumnID categorie = 0;
    for (uint32_t position = 1; position <= header.CountColumns(); ++position) {
        Str255 title;
        header.GetColumnTitle(position, title);
        if (CPPStringToUTF8String(title) == "Catégorie")
            categorie = header.GetColumnId(position);
    }
    QString amount, shown;
    const int32_t line = LineOf(*display, "Essence", &amount);
    if (line > 0 && categorie != 0) {
        Str255 text;
        list.PrepareLine(line);
        list.GetCellText(line, categorie, text);
        shown = QString::fromStdString(CPPStringToUTF8String(text));
    }
    Check(line > 0 && amount == QStringLiteral("-42,50") && shown == QStringLiteral("Achats"),
          QStringLiteral("after a restart \"Essence\" is listed at -42,50 in \"Achats\" (%1, %2)").arg(amount, shown));
}

void PasteScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    if (!Env("QLM_PROGRAM_AGAIN").isEmpty()) {
        QString kept;
        const bool listed = LineOf(*display, "Café", &kept) > 0;
        Check(listed && kept == QStringLiteral("-3,50"),
              QStringLiteral("the company opened again lists \"Café\" at -3,50 (%1 of %2 operations, %3 lines)")
                  .arg(kept)
                  .arg(display->GetOperationCount())
                  .arg(display->GetOperationsView().CountLines()));
        return;
    }
    const int32_t before = display->GetOperationCount();
    QApplication::clipboard()->setText(QStringLiteral("15/01/26\t\tCafé\t\t\t\t\t\t\t\t\tEngagé\t\t\t-3,50"));
    table->setFocus(Qt::OtherFocusReason);
    ActivateWindow(window);
    gKeepModals = true;
    QString question;
    NextModal asked([&question](QWidget& modal) {
        for (QLabel* label : modal.findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                question += label->text();
        Shot(&modal, QStringLiteral("paste-question"));
        Check(Click(modal, "OK"), "the question's \"OK\"");
    });
    // As the keyboard gives it: through the window system, where the menu's shortcut is found.
    QTest::keyClick(table->window()->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    asked.Wait(QStringLiteral("the paste's question"));
    WaitFor([&] { return !QApplication::activeModalWidget() && display->GetOperationCount() == before + 1; },
            QStringLiteral("the pasted operation"));
    gKeepModals = false;
    Check(question.contains(QStringLiteral("Ajouter les opérations à partir du presse-papiers ?")),
          QStringLiteral("Ctrl+V asks \"Ajouter les opérations à partir du presse-papiers ?\" (%1)").arg(question));
    QString amount;
    Check(LineOf(*display, "Café", &amount) > 0 && amount == QStringLiteral("-3,50"),
          QStringLiteral("the register lists \"Café\" at -3,50 (%1)").arg(amount));
    Check(display->GetOperationCount() == before + 1,
          QStringLiteral("one operation more (%1)").arg(display->GetOperationCount()));
    Shot(window, QStringLiteral("paste-register"));
    // "Annuler Coller" of "Édition" takes it back, "Refaire Coller" brings it again; the bar's
    // menus ask the focused view first, in the window made active as a window manager would.
    table->setFocus(Qt::OtherFocusReason);
    ActivateWindow(window);
    QAction* undo = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Annuler"));
    Check(undo && undo->text() == QStringLiteral("Annuler Coller") && undo->isEnabled(),
          QStringLiteral("\"Édition\" reads \"Annuler Coller\" (%1)").arg(undo ? undo->text() : QString()));
    if (!undo || !undo->isEnabled())
        return;
    undo->trigger();
    WaitFor([display] { return LineOf(*display, "Café", nullptr) == 0; }, QStringLiteral("\"Café\" removed"));
    Check(LineOf(*display, "Café", nullptr) == 0, "\"Annuler Coller\" removes \"Café\"");
    QAction* redo = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Refaire"));
    Check(redo && redo->text() == QStringLiteral("Refaire Coller") && redo->isEnabled(),
          QStringLiteral("\"Édition\" reads \"Refaire Coller\" (%1)").arg(redo ? redo->text() : QString()));
    if (redo && redo->isEnabled())
        redo->trigger();
    WaitFor([display] { return LineOf(*display, "Café", nullptr) > 0; }, QStringLiteral("\"Café\" back"));
    Check(LineOf(*display, "Café", nullptr) > 0, "\"Refaire Coller\" brings \"Café\" back");
}

// The month of the operation at a line of the register.
int16_t MonthAt(QLMMainWindowCompteListDisplay& display, int32_t line)
{
    if (line < 1 || uint32_t(line) > display.CountRows())
        return 0;
    return display.GetOperation(ListRowOperation(display.GetRow(uint32_t(line)))).Get(Operation::mois);
}

// The rows of the register go out as text; a line of text dropped from another program
// becomes an operation, "Annuler Déposer" in "Édition"; the "Mois" sub-menu of its context
// menu gives it March.
void DropScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    const int32_t loyer = LineOf(*display, "Loyer janvier", nullptr);
    Check(loyer > 0, "the register lists \"Loyer janvier\"");
    if (loyer > 0) {
        // The dragged rows are the selected ones.
        table->selectRow(loyer - 1);
        std::unique_ptr<QMimeData> out(table->model()->mimeData({table->model()->index(loyer - 1, 0)}));
        Check(out && out->text().contains(QStringLiteral("Loyer janvier")) && out->text().endsWith(QStringLiteral("\r\n")) &&
                  !out->hasFormat(QStringLiteral("application/x-quillmont-ssop")),
              QStringLiteral("\"Loyer janvier\" is dragged out as its line of text (%1)").arg(out ? out->text() : QString()));
    }
    const int32_t before = display->GetOperationCount();
    QMimeData dropped;
    dropped.setText(QStringLiteral("16/01/26\t\tThé\t\t\t\t\t\t\t\t\tEngagé\t\t\t-2,00\r\n"));
    QWidget* viewport = table->viewport();
    Check(DropFromElsewhere(viewport, viewport->rect().center(), dropped), "the register takes text dragged from elsewhere");
    WaitFor([&] { return LineOf(*display, "Thé", nullptr) > 0 && display->GetOperationCount() == before + 1; },
            QStringLiteral("the dropped line"));
    QString amount;
    const int32_t the = LineOf(*display, "Thé", &amount);
    Check(the > 0 && amount == QStringLiteral("-2,00") && display->GetOperationCount() == before + 1,
          QStringLiteral("the dropped line is \"Thé\" at -2,00, one operation more (%1, %2)")
              .arg(amount)
              .arg(display->GetOperationCount()));
    Shot(window, QStringLiteral("drop-register"));
    table->setFocus(Qt::OtherFocusReason);
    ActivateWindow(window);
    QAction* undo = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Annuler"));
    Check(undo && undo->text() == QStringLiteral("Annuler Déposer") && undo->isEnabled(),
          QStringLiteral("\"Édition\" reads \"Annuler Déposer\" (%1)").arg(undo ? undo->text() : QString()));
    if (the <= 0)
        return;
    // Its context menu's "Mois" sub-menu, "Mars".
    table->scrollTo(table->model()->index(the - 1, 0));
    const QPoint cell = table->visualRect(table->model()->index(the - 1, 0)).center();
    QStringList months;
    bool chosen = false, looked = false;
    // The menu runs its own loop inside the press: looked at from the ticks of a timer that ends with the step.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!MenuOnScreen(menu) || looked)
            return;
        looked = true;
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Mois") && action->menu() && action->isEnabled())
                for (QAction* month : action->menu()->actions()) {
                    months << month->text() + (month->isChecked() ? QStringLiteral("*") : QString());
                    if (month->text() == QStringLiteral("Mars")) {
                        month->trigger();
                        chosen = true;
                    }
                }
        menu->close();
    });
    watch.start(20);
    QMouseEvent press(QEvent::MouseButtonPress, cell, viewport->mapToGlobal(cell), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    WaitFor([&] { return looked && !QApplication::activePopupWidget() && MonthAt(*display, LineOf(*display, "Thé", nullptr)) == 3; },
            QStringLiteral("the context menu's \"Mars\" chosen and given"));
    Check(chosen && months.size() == 12 && months.filter(QStringLiteral("*")).size() == 1,
          QStringLiteral("the context menu's \"Mois\" lists the twelve months, the row's checked (%1)")
              .arg(months.join(u',')));
    const int32_t after = LineOf(*display, "Thé", nullptr);
    Check(MonthAt(*display, after) == 3, QStringLiteral("\"Mars\" gives \"Thé\" the month 3 (%1)").arg(MonthAt(*display, after)));
}

// The window's search field narrows the register of "Compte courant" and "Tout montrer" empties
// it; the toolbar's pull-downs set the colour mode and list everything again; over the list the
// cursor shows when a double click reconciles.
void ToolbarScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    if (!display)
        return;
    QLineEdit* search = nullptr;
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        for (QLineEdit* field : bar->findChildren<QLineEdit*>())
            if (field->placeholderText() == QStringLiteral("Recherche"))
                search = field;
    Check(search != nullptr, "the window's search field");
    if (!search)
        return;
    auto listed = [&] { return display->GetOperationCount(); };
    search->setText(QStringLiteral("Facture"));
    Key(search, Qt::Key_Return, Qt::NoModifier);
    WaitFor([&] { return listed() == 2; }, QStringLiteral("the search's two operations"));
    Check(listed() == 2 && LineOf(*display, "Facture 2026-001", nullptr) > 0 && LineOf(*display, "Loyer janvier", nullptr) == 0,
          QStringLiteral("\"Facture\" typed in the search field lists the two invoices (%1)").arg(listed()));
    Shot(window, QStringLiteral("toolbar-search"));
    ActivateWindow(window);
    QAction* all = MenuItem(window, QStringLiteral("Liste"), QStringLiteral("Tout montrer"));
    Check(all && all->isEnabled(), "\"Tout montrer\" of \"Liste\" is enabled while a search narrows the list");
    if (all)
        all->trigger();
    WaitFor([&] { return listed() == 5; }, QStringLiteral("the five operations listed"));
    Check(listed() == 5 && search->text().isEmpty(),
          QStringLiteral("\"Tout montrer\" lists the five operations and empties the field (%1, \"%2\")")
              .arg(listed())
              .arg(search->text()));

    // The colour pull-down: "Selon la catégorie" becomes the mode, marked in the menu.
    const QString colours = QStringLiteral("Choisir la couleur d'affichage des opérations");
    QAction* byCategory = PullDownItem(window, colours, QStringLiteral("Selon la catégorie"));
    Check(byCategory != nullptr, "the colour pull-down offers \"Selon la catégorie\"");
    if (byCategory)
        byCategory->trigger();
    WaitFor([display] { return display->GetListPrefs().Get(QLMCompteListPrefs::colorMode) == 3; },
            QStringLiteral("the colour mode by category"));
    const int mode = display->GetListPrefs().Get(QLMCompteListPrefs::colorMode);
    byCategory = PullDownItem(window, colours, QStringLiteral("Selon la catégorie"));
    Check(mode == 3 && byCategory && byCategory->isChecked(),
          QStringLiteral("\"Selon la catégorie\" colours the register by category, marked (%1)").arg(mode));

    // The selections pull-down's "Tout montrer" after a search.
    search->setText(QStringLiteral("Loyer"));
    Key(search, Qt::Key_Return, Qt::NoModifier);
    WaitFor([&] { return listed() == 1; }, QStringLiteral("the search's one operation"));
    Check(listed() == 1, QStringLiteral("\"Loyer\" lists one operation (%1)").arg(listed()));
    QAction* showAll = PullDownItem(window, QStringLiteral("Rechercher des opérations"), QStringLiteral("Tout montrer"));
    Check(showAll != nullptr, "the selections pull-down offers \"Tout montrer\"");
    if (showAll)
        showAll->trigger();
    WaitFor([&] { return listed() == 5; }, QStringLiteral("the five operations listed again"));
    Check(listed() == 5, QStringLiteral("its \"Tout montrer\" lists the five operations again (%1)").arg(listed()));


    // The cursor over the list: the pointing hand where a double click reconciles.
    QTableView* table = RegisterTable(window, *display);
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    auto cursorAfterMove = [&] {
        QWidget* viewport = table->viewport();
        const QPoint at = viewport->rect().center();
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        // A list that sets no cursor of its own shows the arrow (its parents' cursors are theirs).
        return viewport->testAttribute(Qt::WA_SetCursor) ? viewport->cursor().shape() : Qt::ArrowCursor;
    };
    Check(cursorAfterMove() == Qt::ArrowCursor, "in the entry mode the list shows the arrow");
    QAction* pointage = MenuItem(window, QStringLiteral("Liste"), QStringLiteral("Mode Pointage"));
    if (pointage)
        pointage->trigger();
    WaitFor([display] { return display->GetListPrefs().Get(QLMCompteListPrefs::clickMode) == 1; },
            QStringLiteral("\"Mode Pointage\""));
    const Qt::CursorShape shape = cursorAfterMove();
    Check(display->GetListPrefs().Get(QLMCompteListPrefs::clickMode) == 1 && shape == Qt::PointingHandCursor,
          QStringLiteral("in \"Mode Pointage\" the list shows the pointing hand (%1)").arg(int(shape)));
    if (pointage)
        pointage->trigger();
    WaitFor([display] { return display->GetListPrefs().Get(QLMCompteListPrefs::clickMode) != 1; },
            QStringLiteral("the entry mode again"));
    Check(cursorAfterMove() == Qt::ArrowCursor, "back in the entry mode, the arrow again");

    // The selections pull-down's "Montrer...": the selection dialog opens on "Libellé"; "Loyer" typed there and "OK" list one operation.
    QAction* mask = PullDownItem(window, QStringLiteral("Rechercher des opérations"), QStringLiteral("Montrer..."));
    Check(mask != nullptr, "the selections pull-down offers \"Montrer...\"");
    if (mask) {
        QString title;
        bool typed = false;
        gKeepModals = true;
        NextModal selection([&](QWidget& modal) {
            title = modal.windowTitle();
            QLineEdit* label = FieldRightOf(modal, "Libellé");
            typed = label != nullptr;
            if (label)
                Type(label, QStringLiteral("Loyer"));
            Shot(&modal, QStringLiteral("selection-dialog"));
            Check(Click(modal, "OK"), "the selection dialog's \"OK\"");
        });
        mask->trigger();
        selection.Wait(QStringLiteral("the selection dialog"));
        WaitFor([&] { return !QApplication::activeModalWidget() && listed() == 1; },
                QStringLiteral("the selection's one operation"));
        gKeepModals = false;
        Check(typed && title == QStringLiteral("Montrer..."),
              QStringLiteral("\"Montrer...\" opens the selection dialog on its label (\"%1\")").arg(title));
        Check(listed() == 1, QStringLiteral("\"Loyer\" as the label lists one operation (%1)").arg(listed()));
    }
}

// The modal window that comes next: its labels' texts, then the button
// given is clicked. Empty when none came.
QString AnswerNextModal(const char* button, const std::function<void()>& trigger)
{
    QString texts;
    NextModal next([&texts, button](QWidget& modal) {
        QStringList seen;
        for (QLabel* label : modal.findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                seen << label->text();
        texts = seen.join(u' ');
        Check(Click(modal, button), QStringLiteral("\"%1\" of \"%2\"").arg(QString::fromUtf8(button), texts));
    });
    trigger();
    next.Wait(QStringLiteral("the modal window to answer with \"%1\"").arg(QString::fromUtf8(button)));
    WaitNoModal(QStringLiteral("it closed by \"%1\"").arg(QString::fromUtf8(button)));
    return texts;
}

void DeleteScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, "the register of \"Compte courant\" is shown");
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    const int32_t count = display->GetOperationCount();
    Check(count == 5, QStringLiteral("the register holds five operations (%1)").arg(count));
    gKeepModals = true;
    auto pressDelete = [&](const char* label) {
        const int32_t line = LineOf(*display, label, nullptr);
        Check(line > 0, QStringLiteral("the register lists \"%1\"").arg(QString::fromUtf8(label)));
        table->setFocus(Qt::OtherFocusReason);
        table->selectRow(line - 1);
        Key(table, Qt::Key_Delete, Qt::NoModifier);
    };
    const QString asked = AnswerNextModal("OK", [&] { pressDelete("Frais de tenue de compte"); });
    Check(asked == QStringLiteral("Confirmez-vous la suppression d'une ou plusieurs opérations ?"),
          QStringLiteral("Delete asks for a confirmation (%1)").arg(asked));
    Check(display->GetOperationCount() == 4 && LineOf(*display, "Frais de tenue de compte", nullptr) == 0,
          QStringLiteral("\"OK\" leaves four operations (%1)").arg(display->GetOperationCount()));

    // The bar's menus ask the focused view first: the window is made active as a window manager would.
    table->setFocus(Qt::OtherFocusReason);
    ActivateWindow(window);
    QAction* undo = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Annuler"));
    Check(undo && undo->text() == QStringLiteral("Annuler Effacer") && undo->isEnabled(),
          QStringLiteral("\"Édition\" reads \"Annuler Effacer\" (%1)").arg(undo ? undo->text() : QString()));
    if (undo && undo->isEnabled())
        undo->trigger();
    WaitFor([display] { return display->GetOperationCount() == 5; }, QStringLiteral("the deleted operation back"));
    Check(display->GetOperationCount() == 5 && LineOf(*display, "Frais de tenue de compte", nullptr) > 0,
          QStringLiteral("\"Annuler Effacer\" brings it back (%1)").arg(display->GetOperationCount()));
    Shot(window, QStringLiteral("delete-undone"));

    const QString refused = AnswerNextModal("OK", [&] { pressDelete("Loyer janvier"); });
    Check(refused == QStringLiteral("Vous ne pouvez pas supprimer des opérations pointées !"),
          QStringLiteral("a cleared operation is refused (%1)").arg(refused));
    Check(display->GetOperationCount() == 5 && LineOf(*display, "Loyer janvier", nullptr) > 0,
          QStringLiteral("nothing is deleted (%1)").arg(display->GetOperationCount()));
    gKeepModals = false;
}

// Ctrl-Return's entry dialog in the register of "Compte courant": its VAT
// pop-up's "TVA multiples…" opens the split over several VAT rates, looked
// at and cancelled, then the entry is cancelled.
void TvaMultipleScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    if (!table)
        return;
    table->setFocus(Qt::OtherFocusReason);
    gKeepModals = true;
    QPointer<QWidget> entry;
    QString splitTitle;
    QStringList splitLabels;
    bool offered = false, ended = false;
    // The ticks end with the step, whose locals they read.
    QObject ticks;
    std::function<void()> work = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(200, &ticks, work);
            return;
        }
        if (!entry) {
            entry = modal;
            if (QLineEdit* amount = FieldRightOf(*modal, "de"))
                Type(amount, QStringLiteral("120"));
            QComboBox* vat = nullptr;
            int choice = -1;
            for (QComboBox* box : modal->findChildren<QComboBox*>())
                for (int i = 0; i < box->count(); ++i)
                    if (box->isVisible() && box->itemText(i) == QStringLiteral("TVA multiples…")) {
                        vat = box;
                        choice = i;
                    }
            offered = vat != nullptr;
            if (!vat) {
                Click(*modal, "Annuler");
                ended = true;
                return;
            }
            QTimer::singleShot(200, &ticks, work);
            vat->setCurrentIndex(choice);
            emit vat->activated(choice);
            return;
        }
        if (modal != entry.data()) {
            splitTitle = modal->windowTitle();
            splitLabels = LabelsOf(*modal);
            Shot(modal, QStringLiteral("tva-multiple"));
            Click(*modal, "Annuler");
            QTimer::singleShot(300, &ticks, work);
            return;
        }
        Click(*modal, "Annuler");
        ended = true;
    };
    QTimer::singleShot(200, &ticks, work);
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    WaitFor([&ended] { return ended && !QApplication::activeModalWidget(); },
            QStringLiteral("the entry and its VAT lines cancelled"));
    gKeepModals = false;
    Check(offered, "the entry dialog's VAT pop-up offers \"TVA multiples…\"");
    Check(splitLabels.contains(QStringLiteral("Montant HT")) && splitLabels.contains(QStringLiteral("Montant TTC")),
          QStringLiteral("\"TVA multiples…\" opens the VAT lines' dialog (%1: %2)").arg(splitTitle, splitLabels.join(u',')));
    Check(!QApplication::activeModalWidget(), "both dialogs are closed");
}

// "Réparer le compte…" of "Compte" over the register of "Compte courant": the
// repair assistant's two boxes, the piece numbers' box ticked with the pointer,
// then "Suite": the alert tells the update is over and an operation labelled
// "FA2026 - Loyer garage" keeps "Loyer garage" with "FA2026" as its piece.
void RepairScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    if (!display)
        return;
    QLMCompte& compte = display->GetDisplayCompte();
    AddGroupOperation(compte, CPGetCurrentDate(), "FA2026 - Loyer garage", -80, 0, [](Operation&) {});
    QAction* command = EnabledMenuItem(window, QStringLiteral("Compte"), QStringLiteral("Réparer le compte"));
    if (!command)
        return;
    struct Seen {
        QString title, alert;
        QStringList boxes;
        bool ticked = false, finished = false;
    };
    auto seen = std::make_shared<Seen>();
    gKeepModals = true;
    // The update's alert comes while "Suite" is handled: looked at once its own loop runs.
    std::unique_ptr<NextModal> alert;
    NextModal repair([seen, &alert](QWidget& shown) {
        const QPointer<QWidget> assistant = &shown;
        seen->title = assistant->windowTitle();
        QCheckBox* pieces = nullptr;
        for (QCheckBox* box : assistant->findChildren<QCheckBox*>())
            if (box->isVisible()) {
                seen->boxes << box->text() + (box->isChecked() ? QStringLiteral(" (coché)") : QString());
                if (box->text() == QStringLiteral("Mettre à jour les numéros de pièces"))
                    pieces = box;
            }
        if (pieces) {
            MouseClick(pieces, pieces->rect().center());
            seen->ticked = pieces->isChecked();
        }
        Shot(assistant, QStringLiteral("repair-assistant"));
        alert = std::make_unique<NextModal>(
            [seen](QWidget& shown) {
                seen->alert = LabelsOf(shown).join(u' ');
                CloseModal(&shown);
            },
            assistant);
        seen->finished = ClickQueued(*assistant, "Suite");
    });
    command->trigger();
    repair.Wait(QStringLiteral("the repair assistant"));
    WaitFor([&alert] { return alert && alert->Looked(); }, QStringLiteral("the update's alert"));
    WaitNoModal(QStringLiteral("the repair assistant and its alert closed"));
    gKeepModals = false;
    Check(seen->title == QStringLiteral("Assistant de réparation de compte") &&
              seen->boxes == QStringList({QStringLiteral("Ouvrir le compte et recalculer les totaux (coché)"),
                                          QStringLiteral("Mettre à jour les numéros de pièces")}),
          QStringLiteral("\"Réparer le compte…\" opens the repair assistant with its two boxes (%1: %2)")
              .arg(seen->title, seen->boxes.join(u';')));
    Check(seen->ticked && seen->finished, "the piece numbers' box is ticked with the pointer and \"Suite\" ends");
    Check(seen->alert.contains(QStringLiteral("Mise à jour des no de pièce terminée !")),
          QStringLiteral("the update's alert (%1)").arg(seen->alert));
    Check(!QApplication::activeModalWidget(), "the assistant is closed");
    Operation op;
    uint32_t at = 0;
    std::string piece;
    Str255 label;
    CPUTF8StringToPString("Loyer garage", label);
    for (bool more = compte.GetFirstOperation(op, at); more; more = compte.GetNextOperation(op, at))
        if (op.TextView(Operation::libelle) == CPPStringView(label))
            piece = op.TextView(Operation::noPiece);
    Check(piece == "FA2026", QStringLiteral("the operation's piece number comes out of its label (%1)")
                                 .arg(QString::fromStdString(piece)));
}

// A right click of the pointer on the register's "Libellé" title shows the column menu, its sort items first
// and "Masque la colonne" last; "Critère de tri primaire décroissant" sorts the register by label, descending.
void ColumnMenuScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    QStringList items;
    Check(RightClickTitle(*table, QStringLiteral("Libell"), QStringLiteral("Critère de tri primaire décroissant"),
                          QStringLiteral("columnmenu"), items),
          "the pointer's right click on the \"Libellé\" title");
    Check(items.size() == 5 && items.value(0) == QStringLiteral("Critère de tri primaire croissant") &&
              items.value(4) == QStringLiteral("Masque la colonne"),
          QStringLiteral("the right click shows the column menu (%1)").arg(items.join(QStringLiteral(" | "))));
    uint8_t key1 = 0, key2 = 0;
    bool ascending1 = true, ascending2 = true;
    display->GetSortKeys(key1, ascending1, key2, ascending2);
    Check(key1 == 3 && !ascending1,
          QStringLiteral("\"Critère de tri primaire décroissant\" sorts by label, descending (%1 %2)")
              .arg(key1)
              .arg(ascending1));
}

// "Générer un document…" of "Édition" with the pointer over "Loyer janvier", the operations' one template a flat
// text whose « of its second paragraph is closed by a » in its ninth: the document saved keeps every paragraph
// between them as they stand, its variables filled before and after them, well-formed, and said only not opened, the
// test's desktop naming no application for it.
// On the timer's ticks, the save panel given path and each alert's texts kept
// in said, once, and answered.
void SaveAndAnswerOnTicks(QTimer& timer, const QString& path, bool& saved, QStringList& said)
{
    // An alert stays a tick or two after its click.
    auto alerts = std::make_shared<QList<QWidget*>>();
    WorkModalsOnTicks(timer, 100, [&saved, &said, path, alerts](QWidget& modal) {
        // Typed and clicked again at each tick the panel stays: a panel not yet ready lets a click go by.
        if (auto* files = qobject_cast<QFileDialog*>(&modal)) {
            if (QAbstractButton* save = TypeSaveName(*files, path)) {
                saved = true;
                ClickQueued(save);
            }
            return;
        }
        if (!alerts->contains(&modal)) {
            *alerts << &modal;
            said << LabelsOf(modal).join(u' ');
        }
        for (const char* answer : {"OK", "Non", "Annuler"})
            if (ClickQueued(modal, answer))
                break;
    });
}

void GenerateDocumentScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    const int32_t line = display ? LineOf(*display, "Loyer janvier", nullptr) : 0;
    auto* group = display ? dynamic_cast<QLMUserPreferences*>(display->GetDisplayCompte().GetGroup()) : nullptr;
    CPFileSpec folder;
    Check(line > 0 && group && group->GetTemplateFolder(13, folder),
          "the register lists \"Loyer janvier\" and its group has the operations' templates folder");
    if (!table || line <= 0 || CPFileSpecIsEmpty(folder))
        return;
    const QDir templates(QString::fromStdString(CPFileSpecToUTF8Path(folder)));
    for (const QString& other : templates.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(templates.filePath(other)).removeRecursively() || QFile::remove(templates.filePath(other));
    QString body = QStringLiteral("<text:p>Objet : «OP LIB»</text:p><text:p>Conditions : voir « Conditions de vente</text:p>");
    for (int n = 2; n <= 8; ++n)
        body += QStringLiteral("<text:p>Article %1 : paiement à trente jours.</text:p>").arg(n);
    body += QStringLiteral("<text:p>fin des conditions », montant «OP MONTANT».</text:p>");
    QFile lettre(templates.filePath(QStringLiteral("Lettre.fodt")));
    Check(lettre.open(QIODevice::WriteOnly) &&
              lettre.write(QStringLiteral(
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
                               "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\" "
                               "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>%1"
                               "</office:text></office:body></office:document>\n")
                               .arg(body)
                               .toUtf8()) > 0,
          "the template is written");
    lettre.close();
    const QString path = QDir(Env("XDG_DOCUMENTS_DIR")).filePath(QStringLiteral("Lettre loyer.fodt"));
    QDir().mkpath(Env("XDG_DOCUMENTS_DIR"));

    const QModelIndex row = table->model()->index(line - 1, 0);
    table->scrollTo(row);
    PointerClick(table->viewport(), table->visualRect(row).center());
    bool saved = false;
    QStringList said;
    QTimer timer;
    SaveAndAnswerOnTicks(timer, path, saved, said);
    gKeepModals = true;
    timer.start(300);
    const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Générer un document…")});
    Check(chosen == Chosen::kChosen, "\"Édition\" > \"Générer un document…\" is chosen over \"Loyer janvier\"");
    WaitFor([&] { return saved && QFileInfo(path).size() > 0; }, QStringLiteral("the document is made"));
    // The test's desktop names no application for it: the opener's answer comes a moment later, its alert
    // answered by the same timer before the next choice.
    WaitFor([&] { return !said.isEmpty(); }, QStringLiteral("the document's opening is answered"));
    WaitNoModal(QStringLiteral("the save panel and the alert closed"));
    timer.stop();
    gKeepModals = false;

    QFile made(path);
    const QString text = made.open(QIODevice::ReadOnly) ? QString::fromUtf8(made.readAll()) : QString();
    QStringList missing;
    for (int n = 2; n <= 8; ++n)
        if (!text.contains(QStringLiteral("<text:p>Article %1 : paiement à trente jours.</text:p>").arg(n)))
            missing << QString::number(n);
    Check(missing.isEmpty() && text.contains(QStringLiteral("<text:p>Conditions : voir « Conditions de vente</text:p>")),
          QStringLiteral("the document keeps every paragraph between the « and the » (articles missing: %1)")
              .arg(missing.join(u',')));
    Check(text.contains(QStringLiteral("<text:p>Objet : Loyer janvier</text:p>")) &&
              text.contains(QStringLiteral("<text:p>fin des conditions », montant ")) &&
              !text.contains(QStringLiteral("montant «")) && !text.contains(QStringLiteral("«OP")),
          QStringLiteral("its variables before and after them are filled (%1)").arg(text.right(500)));
    QXmlStreamReader xml(text);
    while (!xml.atEnd())
        xml.readNext();
    Check(!xml.hasError(), QStringLiteral("the document is well-formed (%1)").arg(xml.errorString()));
    // The only word is that it was not opened.
    Check(said.size() == 1 && said[0].contains(QStringLiteral("n'a pu etre ouvert")),
          QStringLiteral("nothing is said of the template (%1)").arg(said.join(u'|')));

    // The folder's only template now an XML file of no kind the program fills: refused, said once.
    QFile::remove(templates.filePath(QStringLiteral("Lettre.fodt")));
    QFile autre(templates.filePath(QStringLiteral("Autre.xml")));
    Check(autre.open(QIODevice::WriteOnly) &&
              autre.write(QStringLiteral("<?xml version=\"1.0\"?><lettre>«OP LIB»</lettre>\n").toUtf8()) > 0,
          "the template of another kind is written");
    autre.close();
    const QString refused = QDir(Env("XDG_DOCUMENTS_DIR")).filePath(QStringLiteral("Lettre refusée.xml"));
    said.clear();
    saved = false;
    QTimer again;
    SaveAndAnswerOnTicks(again, refused, saved, said);
    gKeepModals = true;
    again.start(300);
    Check(ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Générer un document…")}) ==
              Chosen::kChosen,
          "\"Générer un document…\" is chosen again, over the template of another kind");
    WaitFor([&] { return saved && !said.isEmpty(); }, QStringLiteral("the refusal is said"));
    WaitNoModal(QStringLiteral("the refusal's alert closed"));
    again.stop();
    gKeepModals = false;
    Check(said.size() == 1 &&
              said[0].contains(QStringLiteral("Le modèle « Autre.xml » ne peut pas être rempli : ce fichier XML")),
          QStringLiteral("the refusal is said once, with the template's name (%1)").arg(said.join(u'|')));
    Check(!QFileInfo::exists(refused), "no document is made from it");
}

} // namespace

// ---- A bank's file given to "Importer…"

// The texts of every cell of the window's item views.
QStringList CellsOf(QWidget& window)
{
    QStringList cells;
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
        if (QAbstractItemModel* model = view->model())
            for (int row = 0; row < model->rowCount(); ++row)
                for (int column = 0; column < model->columnCount(); ++column)
                    cells << model->data(model->index(row, column)).toString();
    return cells;
}

// "Fichier" > "Importer…" of the register of "Compte courant" given a bank's two lines as ".csv", UTF-8 as this
// desktop writes it: the import says it does not read such a file, with what it reads, and adds nothing. The same
// bytes as ".txt": the column dialog "Import" shows its line "Date;Libellé;Débit;Crédit" with its accents, and its
// one column, no field's name, makes "Importer" take nothing, which it says.
void ImportUnknownScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    if (!display)
        return;
    const int32_t before = display->GetOperationCount();
    QTemporaryDir folder;
    const QByteArray bank = QStringLiteral("Date;Libellé;Débit;Crédit\n01/12/2026;Boulangerie;4,20;\n"
                                           "02/12/2026;Salaire;;1500,00\n")
                                .toUtf8();
    for (const char* name : {"banque.csv", "banque.txt"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        Check(file.open(QIODevice::WriteOnly) && file.write(bank) == bank.size(), QStringLiteral("%1 is written").arg(name));
    }
    const QString importer = QStringLiteral("Importer");
    const QString csv = OpenFileFromMenu(window, QStringLiteral("Fichier"), importer, folder.path(),
                                         QStringLiteral("banque.csv")).join(u'|');
    Check(csv == QStringLiteral("Ce fichier n'est pas importé : Importer… lit les textes à colonnes séparées par des "
                                "tabulations (.txt), les fichiers QIF (.qif) et XMD (.xmd), les comptes (.cpt) et les "
                                "relevés bancaires qu'il reconnaît."),
          QStringLiteral("the \".csv\" is said not imported, with what the import reads (%1)").arg(csv));
    Check(display->GetOperationCount() == before,
          QStringLiteral("the \".csv\" adds nothing (%1 operations, %2 before)").arg(display->GetOperationCount()).arg(before));

    QStringList sample;
    const QString txt = OpenFileFromMenu(window, QStringLiteral("Fichier"), importer, folder.path(),
                                         QStringLiteral("banque.txt"), {QStringLiteral("OK")}, [&](QWidget& modal) {
                                             if (modal.windowTitle() != QStringLiteral("Import"))
                                                 return false;
                                             sample = CellsOf(modal);
                                             if (!ClickQueued(modal, "Importer"))
                                                 CloseModal(&modal);
                                             return true;
                                         }).join(u'|');
    Check(sample.contains(QStringLiteral("Date;Libellé;Débit;Crédit")),
          QStringLiteral("the dialog's sample reads \"Date;Libellé;Débit;Crédit\" (%1)").arg(sample.join(u';')));
    Check(txt.contains(QStringLiteral("Aucune opération n'a été importée de « banque.txt » : aucune de ses lignes ne "
                                      "donne un champ d'opération par ses colonnes séparées par des tabulations.")),
          QStringLiteral("the import that takes nothing says so (%1)").arg(txt));
    Check(display->GetOperationCount() == before,
          QStringLiteral("no operation of today at 0,00 (%1 operations, %2 before)").arg(display->GetOperationCount()).arg(before));
    Shot(window, QStringLiteral("importunknown-register"));
}

const ProgramScenarios kRegisterScenarios{{
    {"entry", EntryScenario},
    {"entrykept", EntryKeptScenario},
    {"paste", PasteScenario},
    {"drop", DropScenario},
    {"toolbar", ToolbarScenario},
    {"delete", DeleteScenario},
    {"tvamultiple", TvaMultipleScenario},
    {"repair", RepairScenario},
    {"columnmenu", ColumnMenuScenario},
    {"importunknown", ImportUnknownScenario},
    {"generatedocument", GenerateDocumentScenario},
}};

} // namespace program_test
