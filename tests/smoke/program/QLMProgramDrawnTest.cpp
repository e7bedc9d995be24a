// What the screen draws is what is there, read on the X server's own pixels:
//   facturespictures  "Devis / BL / Factures" with a settled, an unpaid and a partly paid invoice and a
//                     quote: the "S" cells draw a green, a red and a yellow mark, the quote none, and the
//                     document column its page on each line and in its title
//   backpane          "Fournisseurs", "Accueil" of the toolbar, then its back arrow, with the pointer: the
//                     suppliers come back beside the company and its accounts, not the recent groups
//   loantable         the loan calculator on 100 000 at 5 % over 12 years, "Calculer" and "Amortissement"
//                     with the pointer: the button reads "Données" and each column of a month stands under
//                     its title, the last inside the list
//   labelet           "Compte courant" > "Détail", its criteria: "abc" typed in "Libellé", "et" clicked with
//                     the pointer: the field reads "abc&"; the caret put two characters back, "ou" chosen in the
//                     operator's pop-up and its button clicked, then "et": each sign goes to the caret, "ab&&c&"
//   cornerviews       "Devises" and "Modes de paiement": the corner beside the titles clicked with the
//                     pointer offers the columns, "Police" and "Taille"; "Taille" > "14" sets the list's size
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/QLMDrawnInk.h"

#include "app/QLMMainWindow.h"
#include "business/invoicing/QLMUserFactures.h"
#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"
#include "records/FactureHeaderRecords.h"
#include "ui/dataviewer/CPDataViewerHeader.h"
#include "ui/platform/CocoaListViewController.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace program_test {
namespace {

// The widget as the X server shows it: its part of its window's picture.
QImage OnScreen(QWidget* widget)
{
    QWidget* top = widget->window();
    const QPixmap shown = top->screen()->grabWindow(top->winId());
    // Cut at the widget's place in its window, so that the picture's origin is the widget's own
    // top left corner and cells found in viewport coordinates can be looked up in it.
    return shown.copy(QRect(widget->mapTo(top, QPoint()), widget->size())).toImage();
}

// What the X server shows of the widget, as a number that changes with any of its pixels.
QString PictureOf(QWidget* widget)
{
    const QImage shown = OnScreen(widget);
    // A hash of the raw pixel bytes; only whether two results are equal means anything, which is
    // what waiting for a drawing to settle needs.
    return QString::number(qHashBits(shown.constBits(), size_t(shown.sizeInBytes())));
}

// The modal window a scenario's tick works, null while there is none or once done; one the steps cannot work
// within the waits' patience does not hold the run: it is closed, and the checks say what was missing.
QWidget* ModalToWork(bool& done, int& ticks)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || done)
        return nullptr;
    // The scenarios tick every 100 ms and only ticks that find a modal window are counted. With a
    // patience of 5000 ms, say, the 51st such tick gives up.
    if (++ticks > kPatienceMs / 100) {
        // Set before the window is closed, so that a further tick does nothing and the scenario's
        // wait on done can end.
        done = true;
        CloseModal(modal);
        return nullptr;
    }
    return modal;
}

// An invoice (or a quote, etat 1) of today with what is still due on it, as its editor and its payments leave it.
void StoreDocument(QLMUserPreferences& group, std::string_view numero, uint8_t etat, double ttc, double due)
{
    // A quote keeps its number and date in fields of their own, no_devis and date_devis, so etat
    // picks the pair to fill. The other states fill numero and date.
    QLMUserFacture document;
    InitFactureHeader(document.header);
    document.header.Set(FactureHeader::etat, etat);
    document.header.SetText(etat == 1 ? FactureHeader::no_devis : FactureHeader::numero, numero);
    document.header.SetText(FactureHeader::libelle, std::string_view("Dessin"));
    document.header.Set(etat == 1 ? FactureHeader::date_devis : FactureHeader::date, CPGetCurrentDate());
    // The total before tax is derived at a rate of 20 %: 120 gives 100, and 60 gives 50.
    document.header.Set(FactureHeader::total_ht, ttc / 1.2);
    document.header.Set(FactureHeader::total_ttc, ttc);
    document.header.Set(FactureHeader::solde, due);
    uint32_t reference = 0;
    group.StoreNewFacture(document, reference, false);
}

// Stores four documents in the open group, then compares three readings of each row: the number in
// the model, the accessible text of its "S" cell, and the coloured points found in one grab of the
// list. Finding no sales list ends the scenario early, as there would be nothing to measure.
void FacturesPicturesScenario(QMainWindow* window)
{
    if (!ShowsInvoices(window))
        return;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay()) : nullptr;
    auto* peer = display && display->GetListView()
                     ? dynamic_cast<CocoaListViewController*>(display->GetListView()->GetListPeer())
                     : nullptr;
    Check(peer != nullptr, "the sales list is shown");
    if (!peer)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    const char* const numbers[] = {"F26129001", "F26129002", "F26129003", "D26129004"};
    // Of 120, nothing is due on the first invoice, everything on the second and 50 on the third.
    // The quote has its whole 60 due, as an unpaid invoice would, so its empty cell must come from
    // its state and not from the amount.
    StoreDocument(group, numbers[0], 3, 120, 0);
    StoreDocument(group, numbers[1], 3, 120, 120);
    StoreDocument(group, numbers[2], 3, 120, 50);
    StoreDocument(group, numbers[3], 1, 60, 60);
    display->ShowAll();
    QTableView* table = peer->tableView();
    // Finds a document by the number shown in column 1, or gives -1. The row is looked up at each
    // use, since the list decides its own order and the order of storing says nothing about it.
    const auto rowOf = [table](const char* numero) {
        for (int row = 0; row < table->model()->rowCount(); ++row)
            if (table->model()->index(row, 1).data().toString() == QString::fromLatin1(numero))
                return row;
        return -1;
    };
    WaitFor([&] { return rowOf(numbers[3]) >= 0; }, QStringLiteral("the four documents listed"));
    int settled = -1, document = -1;
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        // Columns are recognised by their id and not by their position: 17 is the "S" column and
        // 31 the document's. Both stay at -1 if absent, which ends the scenario before any cell is
        // measured.
        if (peer->ColumnIdAt(column) == 17)
            settled = column;
        if (peer->ColumnIdAt(column) == 31)
            document = column;
    }
    Check(settled >= 0 && document >= 0, "the list shows its \"S\" and document columns");
    if (settled < 0 || document < 0)
        return;
    // A selected row would be painted in the selection's colours, which would mix with the ink
    // being counted.
    table->clearSelection();
    // Scrolling comes before the grab, because the cell rectangles are relative to the viewport
    // and must match what it shows at that moment.
    table->scrollTo(table->model()->index(rowOf(numbers[0]), document));
    WaitSettled([&] { return PictureOf(table->viewport()); }, QStringLiteral("the list drawn"));
    // One picture serves all the rows; nothing may scroll or resize the list between this grab and
    // the last cell measured in it.
    const QImage cells = OnScreen(table->viewport());
    const auto cell = [&](int row, int column) {
        return QRect(table->columnViewportPosition(column), table->rowViewportPosition(row), table->columnWidth(column),
                     table->rowHeight(row));
    };
    // What a row must give: read is the accessible text of the "S" cell, colour the letter of its
    // mark, with 0 for a cell that draws none.
    struct Case {
        const char* numero;
        const char* read;
        char colour;
    } cases[] = {{numbers[0], "O", 'g'}, {numbers[1], "N", 'r'}, {numbers[2], "P", 'y'}, {numbers[3], "", 0}};
    for (const Case& c : cases) {
        const int row = rowOf(c.numero);
        if (row < 0) {
            Check(false, QStringLiteral("%1 listed").arg(QString::fromLatin1(c.numero)));
            continue;
        }
        // The text comes from the model and the colour from the screen, so a mark drawn wrongly is
        // caught even when the cell reads right.
        const QString read = table->model()->index(row, settled).data(Qt::AccessibleTextRole).toString();
        const QLMDrawnInk mark = QLMInkIn(cells, cell(row, settled));
        // A mark has to cover at least a sixth of its cell. A cell of 30 by 18 points has 540, so
        // 90 of one colour are needed; stray coloured points at the edges of letters stay below
        // that.
        const int want = cell(row, settled).width() * cell(row, settled).height() / 6;
        // The first colour to reach the threshold wins, tried as green, red, then yellow. When
        // none does the result is 0, which is what the quote expects.
        const char drawn = mark.green >= want ? 'g' : mark.red >= want ? 'r' : mark.yellow >= want ? 'y' : 0;
        Check(drawn == c.colour && read == QString::fromLatin1(c.read),
              QStringLiteral("%1 reads \"%2\" and its \"S\" draws %3 (green %4, red %5, yellow %6)")
                  .arg(QString::fromLatin1(c.numero), read)
                  .arg(c.colour ? QString(QChar(c.colour)) : QStringLiteral("nothing"))
                  .arg(mark.green)
                  .arg(mark.red)
                  .arg(mark.yellow));
        // The page is recognised only by its amount of dark ink, 20 points or more, and not by its
        // shape.
        const int page = QLMInkIn(cells, cell(row, document)).dark;
        Check(page >= 20, QStringLiteral("%1 draws its document's page (%2 dark points)").arg(QString::fromLatin1(c.numero)).arg(page));
    }
    QHeaderView* titles = table->horizontalHeader();
    // The titles are a widget beside the viewport, so they need a grab of their own.
    const QImage header = OnScreen(titles);
    // One point is left out on each side so that the section's border lines do not count as ink: a
    // section at 200, 40 wide and 24 high, is measured from 201 over 38 by 22 points.
    const int title = QLMInkIn(header, QRect(titles->sectionViewportPosition(document) + 1, 1,
                                          titles->sectionSize(document) - 2, titles->height() - 2))
                          .dark;
    Check(title >= 20, QStringLiteral("the document column's title draws its page (%1 dark points)").arg(title));
    Shot(window, QStringLiteral("factures-pictures"));
}

// The toolbar's button of that tool tip (the first of a segmented one) clicked with the pointer.
bool ToolbarClick(QMainWindow* window, const QString& tip)
{
    // No enabled button with that tip gives false, which the callers report through their checks.
    QToolButton* button = EnabledToolbarButton(window, tip);
    return button && PointerClick(button, button->rect().center());
}

// The documents list's rows, depth first.
QStringList DocumentRows(QMainWindow* window)
{
    QStringList rows;
    // Without the tree the result is an empty list.
    if (QTreeView* documents = Tree(window, "Groupes & Rudavar"))
        for (const QModelIndex& index : Rows(*documents->model()))
            rows << index.data().toString();
    return rows;
}

// Notes the display's id and the rows beside it before leaving for the welcome page, then expects
// exactly both again after the back arrow. The company's document must be open first, since the
// suppliers belong to it.
void BackPaneScenario(QMainWindow* window)
{
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!displays || !front || !ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive))
        return;
    Check(ClickRow(*displays, "Fournisseurs"), "\"Fournisseurs\" clicked");
    // The suppliers' displays have ids from 3040 to 3049; any of them will do here.
    WaitFor([front] { return front->GetDisplay() && front->GetDisplayId() >= 3040 && front->GetDisplayId() < 3050; },
            QStringLiteral("the suppliers"));
    // The exact id is kept, not just its range: leaving from 3042, the arrow has to lead back to
    // 3042.
    const int16_t suppliers = front->GetDisplayId();
    const QStringList company = DocumentRows(window);
    Check(suppliers >= 3040 && suppliers < 3050 &&
              company.contains(QStringLiteral("Pelvarion.soc"), Qt::CaseInsensitive),
          QStringLiteral("the suppliers, display %1, beside %2").arg(suppliers).arg(company.join(u',')));
    Check(ToolbarClick(window, QStringLiteral("Accueil")), "\"Accueil\" clicked");
    WaitFor([front] { return front->GetDisplayId() == 1; }, QStringLiteral("the welcome page"));
    const QStringList welcome = DocumentRows(window);
    Check(front->GetDisplayId() == 1 && !welcome.contains(QStringLiteral("Compte courant")),
          QStringLiteral("\"Accueil\" shows the welcome page beside the recent groups (%1)").arg(welcome.join(u',')));
    Shot(window, QStringLiteral("backpane-accueil"));
    Check(ToolbarClick(window, QStringLiteral("Précédent/Suivant")), "the back arrow clicked");
    // The id alone is not enough: the display itself must exist again before the window is read.
    WaitFor([front, suppliers] { return front->GetDisplayId() == suppliers && front->GetDisplay(); },
            QStringLiteral("the suppliers again"));
    // The list of documents is waited for separately from the display, as the two need not change
    // at the same moment. The rows are joined into one string so that a change in any of them
    // shows.
    WaitSettled([window] { return DocumentRows(window).join(u','); }, QStringLiteral("the documents list"));
    const QStringList back = DocumentRows(window);
    // The whole list is compared, order included, so an extra, absent or moved row fails the
    // check.
    Check(front->GetDisplayId() == suppliers && back == company,
          QStringLiteral("back, the suppliers (%1) beside the company and its accounts (%2)")
              .arg(front->GetDisplayId())
              .arg(back.join(u',')));
    Check(!back.join(u',').contains(QStringLiteral("récents"), Qt::CaseInsensitive),
          "no recent groups beside the suppliers");
    Shot(window, QStringLiteral("backpane-back"));
}

// Writes ink spans for a check's message: (4, 31) and (60, 92) give "4-31 60-92".
QString Spans(const std::vector<std::pair<int, int>>& columns)
{
    QStringList spans;
    for (const auto& [from, to] : columns)
        spans << QStringLiteral("%1-%2").arg(from).arg(to);
    return spans.join(u' ');
}

// The calculator is modal, so its steps are run by a timer while the window is up. They only
// collect texts and ink spans in local variables; the checks are made after the window has closed.
void LoanTableScenario(QMainWindow* window)
{
    QAction* command = EnabledMenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Placements"));
    if (!command)
        return;
    // This flag is shared with the driver, so it is raised before the window opens and lowered
    // once it has closed. No return may be added in between, or it would stay raised for what runs
    // next.
    gKeepModals = true;
    // The calculator's steps, one a tick once the click before has landed: "Calculer", "Amortissement", the page read,
    // "Données", "OK".
    int step = 0, ticks = 0;
    bool done = false;
    QString tableTitle, loanTitle;
    std::vector<std::pair<int, int>> titles, month;
    int listRight = 0;
    QTimer work;
    QObject::connect(&work, &QTimer::timeout, [&] {
        QWidget* modal = ModalToWork(done, ticks);
        if (!modal)
            return;
        // Finds a button by its text without the "&" of its shortcut. Hidden and disabled buttons
        // are passed over, so a step whose button is not ready gets null, does nothing and is
        // tried again at the next tick.
        const auto button = [modal](const QString& text) {
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->isEnabled() && b->text().remove(u'&') == text)
                    return b;
            // The cast gives both returns the same type, without which the lambda's return type
            // could not be deduced.
            return static_cast<QAbstractButton*>(nullptr);
        };
        ActOnModal(*modal, [&] {
            if (step == 0) {
                if (QAbstractButton* b = button(QStringLiteral("Calculer"))) {
                    PointerClickFromTick(b, b->rect().center());
                    ++step;
                }
            } else if (step == 1) {
                if (QAbstractButton* b = button(QStringLiteral("Amortissement"))) {
                    PointerClickFromTick(b, b->rect().center());
                    ++step;
                }
            } else if (step == 2) {
                QLabel* heading = nullptr;
                // The titles are one label with tabs between them, known by its first title,
                // "Mois".
                for (QLabel* label : modal->findChildren<QLabel*>())
                    if (label->isVisible() && label->text().startsWith(QStringLiteral("Mois\t")))
                        heading = label;
                QListView* list = nullptr;
                for (QListView* view : modal->findChildren<QListView*>())
                    if (view->isVisible() && view->model() && view->model()->rowCount() > 0)
                        list = view;
                QAbstractButton* back = button(QString::fromUtf8("Données"));
                // The page may not be complete yet: step stays at 2 and the next tick looks again,
                // until the patience of ModalToWork runs out.
                if (!heading || !list || !back)
                    return;
                tableTitle = back->text();
                list->clearSelection();
                // repaint draws at once, where update would wait for the event loop, to which this
                // tick has not yet returned.
                list->repaint();
                heading->repaint();
                const QImage drawn = OnScreen(heading);
                titles = QLMInkColumns(drawn, drawn.rect(), 0);
                QWidget* rows = list->viewport();
                // Only the part of the row inside the viewport is taken, as the grab holds nothing
                // beyond it.
                const QRect first = list->visualRect(list->model()->index(0, 0)).intersected(rows->rect());
                const QImage cells = OnScreen(rows).copy(first);
                // Both in the heading's coordinates.
                const int headingLeft = heading->mapToGlobal(QPoint()).x();
                // The last argument shifts the spans by the distance between the row's left edge
                // and the heading's. With the row at 412 on the screen and the heading at 400, ink
                // from 5 to 20 in the row becomes 17 to 32.
                month = QLMInkColumns(cells, cells.rect(), rows->mapToGlobal(QPoint(first.left(), 0)).x() - headingLeft);
                // This is the first point past the list's right edge, hence the strict comparison
                // in the check below.
                listRight = rows->mapToGlobal(QPoint(rows->width(), 0)).x() - headingLeft;
                ShotPainted(modal, QStringLiteral("loan-amortissement"));
                // Clicked last, since it leaves the page that has just been measured.
                PointerClickFromTick(back, back->rect().center());
                ++step;
            } else if (step == 3) {
                // The button's return under its first name is the sign that the loan page is back.
                if (QAbstractButton* b = button(QStringLiteral("Amortissement"))) {
                    loanTitle = b->text();
                    ++step;
                }
            } else if (step == 4) {
                if (QAbstractButton* b = button(QStringLiteral("OK"))) {
                    ClickQueued(b);
                    // Set in the same tick as the queued click, so that later ticks leave the
                    // closing window alone.
                    done = true;
                }
            }
        });
    });
    // Started before the command, because a modal window may run its own event loop and trigger
    // may then return only when it closes. The timer still ticks in that loop.
    work.start(100);
    command->trigger();
    // Both conditions count: done says the steps are over, and the absence of a modal window that
    // the calculator has really gone.
    WaitFor([&done] { return done && !QApplication::activeModalWidget(); }, QStringLiteral("the calculator worked and closed"));
    work.stop();
    gKeepModals = false;
    Check(tableTitle == QString::fromUtf8("Données"),
          QStringLiteral("on the amortisation page the button reads \"Données\" (%1)").arg(tableTitle));
    Check(loanTitle == QStringLiteral("Amortissement"), "back on the loan, it reads \"Amortissement\"");
    // The sizes are tested first, so that the loop never indexes past the spans found.
    bool under = titles.size() == 6 && month.size() == 6;
    // The first two columns are compared by their left edges, the other four by their right edges,
    // to within one point. In the third column a title at 60-92 accepts a value at 70-93: the
    // right edges differ by 1 and the left ones do not matter.
    for (size_t c = 0; under && c < 6; ++c)
        under = c < 2 ? std::abs(month[c].first - titles[c].first) <= 1 : std::abs(month[c].second - titles[c].second) <= 1;
    Check(under, QStringLiteral("the first month's six fields stand under the six titles (titles %1; month %2)")
                     .arg(Spans(titles), Spans(month)));
    Check(!month.empty() && month.back().second < listRight,
          QStringLiteral("the remaining principal ends inside the list (%1 < %2)")
              .arg(month.empty() ? 0 : month.back().second)
              .arg(listRight));
}

// Works the criteria window from a timer, one action a tick. A pointer click and the reading of
// its effect are in separate ticks, so that the click is handled before the field is read.
void LabelEtScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* list = ShowCompteCourant(window);
    QTreeView* displays = Tree(window, "Affichages");
    if (!list || !displays)
        return;
    gKeepModals = true;
    int step = 0, ticks = 0, caret = -1;
    bool done = false;
    QString typed, shown;
    // chosen holds the field just before each click on the sign's button, signed_ just after; the
    // underscore is there because signed is a keyword.
    QStringList chosen, signed_;
    QTimer work;
    QObject::connect(&work, &QTimer::timeout, [&] {
        QWidget* modal = ModalToWork(done, ticks);
        if (!modal)
            return;
        ActOnModal(*modal, [&] {
            QLineEdit* field = FieldRightOf(*modal, "Libellé");
            // The operator between labels chosen "et" in its pop-up, with the pointer, when it shows "ou".
            QComboBox* join = nullptr;
            // The pop-up is recognised by its choices, as the one visible box offering both "et"
            // and "ou".
            for (QComboBox* box : modal->findChildren<QComboBox*>())
                if (box->isVisible() && box->findText(QStringLiteral("et")) >= 0 && box->findText(QStringLiteral("ou")) >= 0)
                    join = box;
            // The run has to begin with "et" whatever the window opens with. This takes two ticks
            // at step 0, one to open the pop-up and one to choose; once the box reads "et" the
            // branch is skipped and the typing can start.
            if (step == 0 && join && join->currentText() != QStringLiteral("et")) {
                QAbstractItemView* choices = join->view();
                if (!choices->isVisible()) {
                    PointerClickFromTick(join, join->rect().center());
                    return;
                }
                const QModelIndex et = choices->model()->index(join->findText(QStringLiteral("et")), 0);
                PointerClickFromTick(choices->viewport(), choices->visualRect(et).center());
                return;
            }
            if (step == 0) {
                // The label's row is the first of the criteria; its field shows once the row is chosen.
                if (!field) {
                    for (QAbstractItemView* view : modal->findChildren<QAbstractItemView*>())
                        if (view->isVisible() && view->model() && view->model()->rowCount() > 0) {
                            PointerClickFromTick(view->viewport(), view->visualRect(view->model()->index(0, 0)).center());
                            return;
                        }
                    return;
                }
                Type(field, QStringLiteral("abc"));
                typed = field->text();
                ++step;
            } else if (step == 1) {
                QAbstractButton* et = ButtonOf(*modal, "et");
                if (!et)
                    return;
                Shot(modal, QStringLiteral("labelet-typed"));
                PointerClickFromTick(et, et->rect().center());
                ++step;
            } else if (step == 2) {
                // Read one tick after the click. An absent field gives an empty text, which fails
                // the check.
                shown = field ? field->text() : QString();
                Shot(modal, QStringLiteral("labelet"));
                // The caret put back in the field with the pointer, at its end, then two characters back by keys.
                if (field)
                    PointerClickFromTick(field, QPoint(field->width() - 4, field->height() / 2));
                ++step;
            } else if (step == 3) {
                for (int left = 0; left < 2; ++left)
                    Key(QApplication::focusWidget(), Qt::Key_Left, Qt::NoModifier);
                caret = field ? field->cursorPosition() : -1;
                ++step;
            } else if (step == 4 || step == 7) {
                // "ou", then "et", chosen in the operator's pop-up with the pointer.
                const QString choice = step == 4 ? QStringLiteral("ou") : QStringLiteral("et");
                if (!join)
                    return;
                QAbstractItemView* choices = join->view();
                // Each choice takes two ticks: the first opens the pop-up, the second finds it
                // open and clicks the row. step moves on only after the second.
                if (!choices->isVisible()) {
                    PointerClickFromTick(join, join->rect().center());
                    return;
                }
                const QModelIndex wanted = choices->model()->index(join->findText(choice), 0);
                PointerClickFromTick(choices->viewport(), choices->visualRect(wanted).center());
                ++step;
            } else if (step == 5 || step == 8) {
                // Its button, with the pointer, once it reads the choice.
                QAbstractButton* sign = ButtonOf(*modal, step == 5 ? "ou" : "et");
                // The button's text follows the choice, so finding it under the new sign, with the
                // pop-up closed, shows that the choice has been taken.
                if (!sign || !join || join->view()->isVisible())
                    return;
                chosen << (field ? field->text() : QString());
                PointerClickFromTick(sign, sign->rect().center());
                ++step;
            } else if (step == 6 || step == 9) {
                signed_ << (field ? field->text() : QString());
                if (step == 9)
                    Shot(modal, QStringLiteral("labelet-popup"));
                ++step;
            } else {
                // Step 10 leaves by "Annuler"; done stays false until the click succeeds, so it is
                // tried again at each tick.
                done = Click(*modal, "Annuler");
            }
        });
    });
    work.start(100);
    // The timer is already running, since this click may open the criteria and not return until
    // they close. Its result is checked only afterwards.
    const bool clicked = ClickRow(*displays, "Détail", "Analyse");
    WaitFor([&done] { return done && !QApplication::activeModalWidget(); }, QStringLiteral("the criteria worked and closed"));
    work.stop();
    gKeepModals = false;
    Check(clicked && typed == QStringLiteral("abc"), QStringLiteral("\"abc\" typed in \"Libellé\" (%1)").arg(typed));
    Check(shown == QStringLiteral("abc&"), QStringLiteral("\"et\" clicked, the field reads \"abc&\" (%1)").arg(shown));
    // The pop-up's choice turns the signs and leaves the caret where it was: each sign goes there.
    Check(caret == 2, QStringLiteral("the caret two characters back from the end (%1)").arg(caret));
    // From "abc&" with the caret at 2, choosing "ou" turns the sign and gives "abc|"; its click
    // inserts at 2, giving "ab|c|" with the caret at 3. Choosing "et" gives "ab&c&", and the last
    // click inserts at 3, giving "ab&&c&".
    Check(chosen == QStringList({QStringLiteral("abc|"), QStringLiteral("ab&c&")}) &&
              signed_ == QStringList({QStringLiteral("ab|c|"), QStringLiteral("ab&&c&")}),
          QStringLiteral("\"ou\" chosen then clicked reads \"abc|\", \"ab|c|\", \"et\" then \"ab&c&\", \"ab&&c&\" (%1; %2)")
              .arg(chosen.join(u','), signed_.join(u',')));
}

// Shows one settings list and works its corner. Display is the class expected for that row and id,
// and must offer GetList; an absent display, view or widget each ends in the same failed check.
template <class Display>
void CornerOf(QMainWindow* window, const char* row, int16_t id, const QString& shot)
{
    auto* display = ShowSetting<Display>(window, row, id);
    CPDataViewerDisplayView* view = display ? display->GetList().GetDisplayView() : nullptr;
    QWidget* corner = view ? PaneWidget(view) : nullptr;
    Check(corner && corner->isVisible(), QStringLiteral("\"%1\" has its corner view").arg(QString::fromUtf8(row)));
    if (!corner || !corner->isVisible())
        return;
    QStringList items;
    // The two texts are the path through the pop-up, a submenu and then its item; items receives
    // the texts offered, for the check that follows.
    const bool chosen = ChooseInPopUp(corner, corner->rect().center(), {QStringLiteral("Taille"), QStringLiteral("14")},
                                      shot, &items);
    Check(items.contains(QStringLiteral("Nom")) && items.contains(QStringLiteral("Police")) &&
              items.contains(QStringLiteral("Taille")),
          QStringLiteral("its pop-up offers the columns, \"Police\" and \"Taille\" (%1)").arg(items.join(u',')));
    // The size is read from the list itself and not from the menu, so the check holds only if the
    // choice has been applied.
    WaitFor([display] { return display->GetList().GetFontSize() == 14; }, QStringLiteral("the size 14"));
    Check(chosen && display->GetList().GetFontSize() == 14,
          QStringLiteral("\"Taille\" > \"14\" sets the list's size (%1)").arg(display->GetList().GetFontSize()));
    Shot(window, shot + QStringLiteral("-14"));
}

// Both lists belong to the company's group, so its document is selected first; the scenario ends
// if it cannot be.
void CornerViewsScenario(QMainWindow* window)
{
    if (!ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive))
        return;
    CornerOf<QLMMainWindowGroupeDevisesDisplay>(window, "Devises", 1902, QStringLiteral("corner-devises"));
    CornerOf<QLMMainWindowGroupeModesDisplay>(window, "Modes de paiement", 1907, QStringLiteral("corner-modes"));
}

// Pairs each scenario's name with its function. A new scenario needs its line here, as nothing
// else in the file refers to these functions.
const ProgramScenarios kDrawnScenarios{{
    {"facturespictures", FacturesPicturesScenario},
    {"backpane", BackPaneScenario},
    {"loantable", LoanTableScenario},
    {"labelet", LabelEtScenario},
    {"cornerviews", CornerViewsScenario},
}};

} // namespace
} // namespace program_test
