// "Devis / BL / Factures": the invoices' list, editor, toolbar, printout and mail, an article's line,
// a client tied to a directory, the shop's orders, an invoice divided.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "business/invoicing/QLMUserFactures.h"
#include "business/invoicing/QLMUserFacturesBottomView.h"
#include "business/invoicing/QLMUserFacturesView.h"
#include "core/CPDate.h"
#include "core/CPFilePath.h"
#include "core/CPMoney.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMMainWindowGroupeArticlesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "records/FactureHeaderRecords.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPViewToolbarView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace program_test {
namespace {

// A catalogue article at 20 %, its rate a new one.
void AddCatalogueArticle(QLMUserPreferences& group, const char* reference, const char* utf8Name, double pu,
                         double eco = 0)
{
    TauxTVA rate;
    InitTauxTVA(rate);
    rate.Set(TauxTVA::taux, 20.0);
    rate.Set(TauxTVA::affectation, uint8_t(1));
    Str255 name;
    const ResID rateId = group.GetTauxTVASet()->NewUniqueId();
    group.GetTauxTVASet()->AddResource(rateId, CPUTF8StringToPString("TVA 20 %", name), &rate, int32_t(sizeof rate));
    Article article;
    InitArticle(article);
    article.SetText(Article::reference, std::string_view(reference));
    article.Set(Article::pu, pu);
    article.Set(Article::ecoParticipation, eco);
    article.Set(Article::tva, int16_t(rateId));
    article.Set(Article::catalogue, uint8_t(1));
    group.GetArticlesSet()->AddResource(group.GetArticlesSet()->NewUniqueId(), CPUTF8StringToPString(utf8Name, name),
                                        &article, int32_t(sizeof article));
}

// The article ABC1 at 10.00 and 20 %, which "AB" typed in the editor's line entry completes.
void AddArticleABC1(QLMUserPreferences& group) { AddCatalogueArticle(group, "ABC1", "Article test", 10.0); }

// On the editor's "Articles" tab, the text typed in the line entry's reference and Tab; what the field then holds.
QString TypeArticleReference(QWidget& modal, const QString& text)
{
    QString completed;
    QWidget* page = nullptr;
    for (QTabWidget* tabs : modal.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Articles")) {
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
                page = tabs->widget(i);
            }
    // The line entry's reference: the top-left field of the tab.
    QLineEdit* reference = nullptr;
    auto at = [page](QWidget* w) { return w->mapTo(page, QPoint()); };
    for (QLineEdit* field : page ? page->findChildren<QLineEdit*>() : QList<QLineEdit*>())
        if (field->isVisible() && (!reference || at(field).y() < at(reference).y() ||
                                   (at(field).y() == at(reference).y() && at(field).x() < at(reference).x())))
            reference = field;
    if (reference) {
        Type(reference, text);
        // Completed at the field's next idle time; the wait runs inside the editor's loop, no modal window starts
        // in it, and the field is held by a pointer that knows when it goes.
        const QPointer<QLineEdit> field = reference;
        WaitFor([field, text] { return !field || field->text() != text; },
                QStringLiteral("\"%1\" completed in the reference").arg(text));
        if (!field)
            return completed;
        completed = field->text();
        Key(field, Qt::Key_Tab, Qt::NoModifier);
    }
    return completed;
}

// The editor's lines: the rows of its visible list that holds some, 0 without one.
int EditorLines(QWidget& editor)
{
    for (QListView* view : editor.findChildren<QListView*>())
        if (view->isVisible() && view->model() && view->model()->rowCount() >= 1)
            return view->model()->rowCount();
    return 0;
}

// The balance the editor shows on "Opération & Règlement" (shown or not): the field right of its label. The totals
// follow the line's article once its completion is taken, a moment after the line shows.
QString EditorBalance(QWidget& editor)
{
    for (QLabel* label : editor.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Solde de la facture") && label->parentWidget())
            for (QLineEdit* field : label->parentWidget()->findChildren<QLineEdit*>())
                if (std::abs(field->y() - label->y()) <= 8 && field->x() > label->x())
                    return field->text();
    return {};
}

// When the editor of a new document shows: its title kept, "AB" typed on "Articles" (what the field then holds
// kept), then, once the typing's line is in the editor's lines and in its totals, then() on the editor. The ticks
// end with ticks.
void TypeABInNextEditor(QObject& ticks, QString& title, QString& completed, std::function<void(QWidget&)> then)
{
    auto wait = std::make_shared<std::function<void()>>();
    auto editor = std::make_shared<QPointer<QWidget>>();
    auto left = std::make_shared<int>(kPatienceMs / 200);
    auto shown = std::make_shared<ModalTicks>();
    *wait = [&ticks, &title, &completed, then, wait, editor, left, shown] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!*editor) {
            // Typed in once the editor's own loop runs, which takes the typing's hits: the editor has shown for
            // three ticks.
            shown->ticks = modal && modal == shown->modal.data() ? shown->ticks + 1 : 0;
            shown->modal = modal;
            if (!modal || shown->ticks < 3) {
                QTimer::singleShot(200, &ticks, *wait);
                return;
            }
            *editor = modal;
            title = modal->windowTitle();
            completed = TypeArticleReference(*modal, QStringLiteral("AB"));
        }
        if (!*editor)
            return;
        // The line is in once the editor lists it and counts it in the balance; a line that never comes is said by
        // the checks after.
        const QString balance = EditorBalance(**editor);
        if ((EditorLines(**editor) < 1 || balance.isEmpty() || balance == QStringLiteral("0,00")) && --*left > 0) {
            QTimer::singleShot(200, &ticks, *wait);
            return;
        }
        then(**editor);
    };
    QTimer::singleShot(200, &ticks, *wait);
}

// The "Annuler…" item of "Édition", its text and state set as the menu opens; null without one.
QAction* EditMenuUndo(QMainWindow* window)
{
    // The menus ask the active window what they may do.
    GiveBackFocus(window);
    QAction* undo = nullptr;
    for (QAction* action : window->menuBar()->actions())
        if (action->menu() && action->menu()->title() == QStringLiteral("Édition")) {
            emit action->menu()->aboutToShow();
            for (QAction* item : action->menu()->actions())
                if (item->text().startsWith(QStringLiteral("Annuler")))
                    undo = item;
        }
    return undo;
}

// The group selected after an account, then "Devis / BL / Factures" of "Facturation" clicked: its display, or null.
QLMMainWindowGroupeFacturesDisplay* ShowInvoices(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!displays || !front || !ClickRow(*displays, "Devis / BL / Factures", "Facturation"))
        return nullptr;
    return dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay());
}

// The table that shows the documents' rows, or null.
QTableView* InvoicesTable(QMainWindow* window, QLMMainWindowGroupeFacturesDisplay& display)
{
    QTableView* table = nullptr;
    for (QTableView* candidate : window->findChildren<QTableView*>())
        if (candidate->isVisible() && candidate->model() &&
            uint32_t(candidate->model()->rowCount()) == display.CountRows())
            table = candidate;
    return table;
}

// "Devis / BL / Factures" shown, said so: the table of its rows, or null.
QTableView* OpenInvoices(QMainWindow* window, QLMMainWindowGroupeFacturesDisplay*& display)
{
    display = ShowInvoices(window);
    Check(display != nullptr, "\"Devis / BL / Factures\" shows the invoices");
    return display ? InvoicesTable(window, *display) : nullptr;
}

// The invoices' Ctrl-Return editor: "AB" on "Articles" makes a line of ABC1, whose double click opens the article's
// dialog; both cancelled.
void FactureArticleScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = nullptr;
    QTableView* table = OpenInvoices(window, display);
    if (!table)
        return;
    AddArticleABC1(display->QLMUserFactures::GetGroup());
    gKeepModals = true;
    QPointer<QWidget> editor;
    QString articleTitle;
    QStringList articleFields;
    int lines = -1;
    bool typed = false, ended = false;
    // The ticks end with the step, whose locals they read.
    QObject ticks;
    // Back on the editor once the article's dialog has gone: cancelled.
    std::function<void()> back = [&] {
        if (editor && QApplication::activeModalWidget() != editor.data()) {
            QTimer::singleShot(200, &ticks, back);
            return;
        }
        if (editor)
            Click(*editor, "Annuler");
        ended = true;
    };
    std::function<void()> work = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(200, &ticks, work);
            return;
        }
        if (editor && modal != editor.data()) {
            // The article's dialog over the editor.
            articleTitle = modal->windowTitle();
            for (QLineEdit* field : modal->findChildren<QLineEdit*>())
                if (field->isVisible())
                    articleFields << field->text();
            Shot(modal, QStringLiteral("facture-article"));
            Click(*modal, "Annuler");
            QTimer::singleShot(200, &ticks, back);
            return;
        }
        if (!editor) {
            editor = modal;
            for (QTabWidget* tabs : modal->findChildren<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->tabText(i) == QStringLiteral("Articles"))
                        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                          tabs->tabBar()->tabRect(i).center());
            QTimer::singleShot(200, &ticks, work);
            return;
        }
        // The line entry's fields, top left first.
        QList<QLineEdit*> fields;
        for (QLineEdit* field : modal->findChildren<QLineEdit*>())
            if (field->isVisible())
                fields << field;
        auto before = [modal](QWidget* a, QWidget* b) {
            const QPoint pa = a->mapTo(modal, QPoint()), pb = b->mapTo(modal, QPoint());
            return pa.y() != pb.y() ? pa.y() > pb.y() : pa.x() < pb.x();
        };
        std::sort(fields.begin(), fields.end(), before);
        if (!typed) {
            // The bottom row of fields is the line entry: "AB" completes to ABC1, then a quantity commits the line.
            typed = true;
            if (!fields.isEmpty()) {
                Type(fields.first(), QStringLiteral("AB"));
                Key(fields.first(), Qt::Key_Tab, Qt::NoModifier);
            }
            // The quantity the completed line proposes, given 2 once it shows; then the lines once it is in.
            auto left = std::make_shared<int>(kPatienceMs / 200);
            auto quantity = std::make_shared<std::function<void()>>();
            *quantity = [&, left, quantity] {
                if (!editor)
                    return;
                for (QLineEdit* field : editor->findChildren<QLineEdit*>())
                    if (field->isVisible() && field->text() == QStringLiteral("1")) {
                        Type(field, QStringLiteral("2"));
                        QTimer::singleShot(200, &ticks, work);
                        return;
                    }
                if (--*left > 0)
                    QTimer::singleShot(200, &ticks, *quantity);
                else
                    QTimer::singleShot(200, &ticks, work);
            };
            QTimer::singleShot(200, &ticks, *quantity);
            return;
        }
        // The lines' grid: the list holding rows; its first line double clicked.
        QListView* grid = nullptr;
        for (QListView* view : modal->findChildren<QListView*>())
            if (view->isVisible() && view->model() && view->model()->rowCount() >= 1)
                grid = view;
        lines = grid ? grid->model()->rowCount() : 0;
        Shot(modal, QStringLiteral("facture-lignes"));
        if (!grid) {
            Click(*modal, "Annuler");
            ended = true;
            return;
        }
        QTimer::singleShot(200, &ticks, work);
        const QPoint point = grid->visualRect(grid->model()->index(0, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    };
    table->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(200, &ticks, work);
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    WaitFor([&ended] { return ended && !QApplication::activeModalWidget(); },
            QStringLiteral("the editor and the article's dialog worked and cancelled"));
    gKeepModals = false;
    Check(lines >= 1, QStringLiteral("\"AB\" makes a line of the article (%1)").arg(lines));
    Check(articleFields.contains(QStringLiteral("Article test")) && articleFields.contains(QStringLiteral("ABC1")),
          QStringLiteral("its double click opens the article's dialog (%1: %2)").arg(articleTitle, articleFields.join(u',')));
    Check(!QApplication::activeModalWidget(), "both dialogs are closed");
}

// At three decimals, a new invoice of 75 of an article at 0,1001 with 3,92 of eco-participation: the line is the
// exact 7,5075 rounded up, 7,508 HT, and the invoice 9,010 TTC. A quantity of 1 followed by 60 zeros pasted in the
// line entry is refused with "Montant incorrect ! (ligne 1)" and the line keeps its 75. Confirmed, the list shows
// the invoice's totals.
void FactureFiguresScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = nullptr;
    QTableView* table = OpenInvoices(window, display);
    if (!table)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    group.SetDecimals(3);
    AddCatalogueArticle(group, "EP1", "Lampe", 0.1001, 3.92);
    const uint32_t before = display->CountRows();
    gKeepModals = true;
    QPointer<QWidget> editor;
    QString completed, alert, kept;
    int step = 0;
    const auto quantityField = [](QWidget& modal, const QString& text) -> QLineEdit* {
        for (QLineEdit* field : modal.findChildren<QLineEdit*>())
            if (field->isVisible() && field->text() == text)
                return field;
        return nullptr;
    };
    // The ticks end with the step, whose locals they read; a step's state that never comes is passed after the
    // waits' deadline, and said by the checks after.
    QObject ticks;
    bool ended = false;
    int left = kPatienceMs / 200;
    std::function<void()> work = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(200, &ticks, work);
            return;
        }
        if (editor && modal != editor.data()) {
            // The alert over the editor: its text kept, then OK.
            alert = LabelsOf(*modal).join(u' ');
            Shot(modal, QStringLiteral("facture-montant-refuse"));
            if (!Click(*modal, "OK"))
                Key(modal, Qt::Key_Return, Qt::NoModifier);
            QTimer::singleShot(200, &ticks, work);
            return;
        }
        editor = modal;
        // Each act once the state it works on has come: the quantity the completed line proposes, the quantity
        // typed, the refusal's alert answered.
        const bool ready = step == 0 || (step == 1 && quantityField(*modal, QStringLiteral("1"))) ||
                           (step == 2 && quantityField(*modal, QStringLiteral("75"))) || (step == 3 && !alert.isEmpty());
        if (!ready && --left > 0) {
            QTimer::singleShot(200, &ticks, work);
            return;
        }
        left = kPatienceMs / 200;
        switch (step++) {
        case 0:
            completed = TypeArticleReference(*modal, QStringLiteral("EP"));
            break;
        case 1:
            if (QLineEdit* field = quantityField(*modal, QStringLiteral("1")))
                Type(field, QStringLiteral("75"));
            break;
        case 2:
            if (QLineEdit* field = quantityField(*modal, QStringLiteral("75"))) {
                // Pasted at once, as one change of the field.
                field->setFocus(Qt::TabFocusReason);
                field->selectAll();
                QKeyEvent paste(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                QStringLiteral("1") + QString(60, u'0'));
                QApplication::sendEvent(field, &paste);
            }
            break;
        case 3:
            kept = quantityField(*modal, QStringLiteral("75")) ? QStringLiteral("75") : QString();
            Shot(modal, QStringLiteral("facture-decimal"));
            Click(*modal, "OK");
            ended = true;
            return;
        default: return;
        }
        QTimer::singleShot(200, &ticks, work);
    };
    table->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(200, &ticks, work);
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    WaitFor([&] { return ended && !QApplication::activeModalWidget() && display->CountRows() == before + 1; },
            QStringLiteral("the invoice worked to its \"OK\" and listed"));
    gKeepModals = false;
    Check(completed == QStringLiteral("EP1"), QStringLiteral("\"EP\" completes to EP1 (%1)").arg(completed));
    Check(alert.contains(QStringLiteral("Montant incorrect ! (ligne 1)")) ||
              alert.contains(QStringLiteral("Montant incorrect\u00A0! (ligne 1)")),
          QStringLiteral("a quantity of 1 followed by 60 zeros is refused with the line's number (%1)").arg(alert));
    Check(kept == QStringLiteral("75"), "the line keeps its quantity of 75");
    Check(display->CountRows() == before + 1,
          QStringLiteral("the invoice is listed (%1 rows, %2 before)").arg(display->CountRows()).arg(before));
    QStringList cells;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        cells << table->model()->index(table->model()->rowCount() - 1, column).data().toString();
    Check(cells.contains(QStringLiteral("7,508")) && cells.contains(QStringLiteral("1,502")) &&
              cells.contains(QStringLiteral("9,010")),
          QStringLiteral("its totals are the exact line rounded up: 7,508 HT, 1,502 TVA, 9,010 TTC (%1)").arg(cells.join(u'|')));
    Shot(window, QStringLiteral("facture-decimal-liste"));
}

// "Devis / BL / Factures" with an invoice of Paul Martin, whose file waits in the invoices' folder: "Imprimer…" of
// "Fichier" prints the list with its totals band into a PDF; "Envoyer par email…" of the invoice's context menu
// opens "Envoi de documents par email" addressed to him.
void FacturesPrintMailScenario(QMainWindow* window)
{
    auto* display = ShowInvoices(window);
    Check(display != nullptr, "\"Devis / BL / Factures\" shows the invoices");
    if (!display)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    UserTiers client;
    InitUserTiers(client);
    client.Set(UserTiers::type, uint8_t(1));
    client.SetText(UserTiers::prenom, std::string_view("Paul"));
    client.SetText(UserTiers::nom, std::string_view("Martin"));
    client.SetText(UserTiers::email, std::string_view("paul@example.org"));
    Str255 name;
    CPResourceSet* tiers = group.GetTiersSet();
    const ResID martin = tiers ? tiers->NewUniqueId() : ResID(0);
    if (tiers)
        tiers->AddResource(martin, CPUTF8StringToPString("Paul Martin", name), &client, int32_t(sizeof client));
    QLMUserFacture invoice;
    InitFactureHeader(invoice.header);
    invoice.header.SetText(FactureHeader::numero, std::string_view("F26039999"));
    invoice.header.SetText(FactureHeader::libelle, std::string_view("Maintenance"));
    invoice.header.Set(FactureHeader::client, int16_t(martin));
    invoice.header.Set(FactureHeader::etat, uint8_t(3));
    invoice.header.Set(FactureHeader::date, CPGetCurrentDate());
    invoice.header.Set(FactureHeader::total_ht, 1000.0);
    invoice.header.Set(FactureHeader::total_tva, 200.0);
    invoice.header.Set(FactureHeader::total_ttc, 1200.0);
    uint32_t stored = 0;
    group.StoreNewFacture(invoice, stored, false);
    CPFileSpec invoices;
    const bool folder = group.GetInvoicesFolder(invoices);
    {
        QFile file(QString::fromStdString(CPFileSpecToUTF8Path(invoices) + "/F26039999.pdf"));
        Check(folder && file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0,
              "the invoice's file is written");
    }
    display->ShowAll();
    uint32_t row = 0;
    WaitFor([&] { return stored != 0 && display->FindRow(stored, row); }, QStringLiteral("the invoice F26039999 listed"));
    Check(stored != 0 && display->FindRow(stored, row), "the invoice F26039999 is listed");
    QTableView* table = InvoicesTable(window, *display);
    if (!table || row == 0)
        return;
    table->setFocus(Qt::OtherFocusReason);
    ActivateWindow(window);
    const QString page = PrintedText(window, QStringLiteral("display 3012"), true);
    Check(page.contains(QStringLiteral("F26039999")) && page.contains(QStringLiteral("Page 1/")),
          QStringLiteral("the printed list shows F26039999 on its page 1 (%1)").arg(page.left(400)));
    Check(page.contains(QStringLiteral("HT")) && page.contains(QStringLiteral("TVA")) &&
              page.contains(QStringLiteral("TTC")),
          QStringLiteral("the printed page ends with its totals band (%1)").arg(page.right(300)));

    // The invoice's context menu, "Envoyer par email…" chosen with the keys.
    QStringList items;
    bool compose = false;
    QString title;
    QTimer watch;
    int ticks = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || ++ticks > 60)
            return;
        title = modal->windowTitle();
        compose = compose || title == QStringLiteral("Envoi de documents par email");
        if (compose)
            Shot(modal, QStringLiteral("factures-email"));
        CloseModal(modal);
    });
    gKeepModals = true;
    watch.start(300);
    const bool chosen = ChooseInContextMenu(*table, int32_t(row), QStringLiteral("Envoyer par email…"),
                                            QStringLiteral("factures-context-menu"), items);
    WaitFor([&compose] { return compose && !QApplication::activeModalWidget(); },
            QStringLiteral("\"Envoi de documents par email\" seen and closed"));
    watch.stop();
    gKeepModals = false;
    Check(chosen, QStringLiteral("the invoice's context menu offers \"Envoyer par email…\" (%1)")
                      .arg(items.join(QStringLiteral(", "))));
    Check(compose, QStringLiteral("\"Envoyer par email…\" opens \"Envoi de documents par email\" (%1)").arg(title));
}

// "Devis / BL / Factures" of the example company: display 3012 with its header,
// band and menu "Factures"; Ctrl-Return's editor of a new invoice, "AB" typed
// on "Articles" completed to an article and confirmed, lists one more row; Delete asks before removing it and the undo of "Édition"
// brings it back.
void FacturesScenario(QMainWindow* window)
{
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = ShowInvoices(window);
    const bool clicked = display != nullptr;
    QLMMainWindowSegmentTopView* bar = front ? front->GetSegmentBar() : nullptr;
    Check(clicked && display && bar && bar->GetSelectedDisplay() == 3012,
          QStringLiteral("\"Devis / BL / Factures\" shows display 3012 under its bar (%1, %2)")
              .arg(front ? front->GetDisplayId() : 0)
              .arg(bar ? bar->GetSelectedDisplay() : 0));
    if (!display)
        return;
    QTableView* table = nullptr;
    for (QTableView* candidate : window->findChildren<QTableView*>())
        if (candidate->isVisible() && candidate->model() &&
            uint32_t(candidate->model()->rowCount()) == display->CountRows())
            table = candidate;
    QStringList titles;
    for (int i = 0; table && i < table->model()->columnCount(); ++i)
        if (!table->horizontalHeader()->isSectionHidden(i))
            titles << table->model()->headerData(i, Qt::Horizontal).toString();
    for (const char* wanted : {"Date", "Numéro", "Libellé", "Client", "Etat", "Total HT", "Total TVA", "Total TTC"})
        Check(titles.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the header shows \"%1\" (%2)").arg(QString::fromUtf8(wanted), titles.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Factures")),
          QStringLiteral("the menu \"Factures\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    QWidget* band = PaneWidget(&display->GetBand());
    Check(band && band->isVisible(), "the status band shows");
    if (!table)
        return;
    const uint32_t before = display->CountRows();

    // The article ABC1 at 10.00 and 20 %, which "AB" typed in the line entry completes.
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    AddArticleABC1(group);

    // Ctrl-Return: the editor of a new document; on "Articles", "AB" completes to ABC1; confirmed.
    gKeepModals = true;
    QString editorTitle, question, completed;
    table->setFocus(Qt::OtherFocusReason);
    // The ticks end with the step, whose locals they read.
    QObject ticks;
    TypeABInNextEditor(ticks, editorTitle, completed, [](QWidget& editor) {
        Shot(&editor, QStringLiteral("factures-editeur"));
        Click(editor, "OK");
    });
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    WaitFor([&] { return !editorTitle.isEmpty() && !QApplication::activeModalWidget() && display->CountRows() == before + 1; },
            QStringLiteral("the new invoice confirmed and listed"));
    Check(editorTitle.startsWith(QStringLiteral("Facture n° ")),
          QStringLiteral("Ctrl-Return opens the editor of a new invoice (%1)").arg(editorTitle));
    Check(completed == QStringLiteral("ABC1"), QStringLiteral("\"AB\" completes to ABC1 (%1)").arg(completed));
    QStringList cells;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        cells << table->model()->index(table->model()->rowCount() - 1, column).data().toString();
    Check(cells.contains(QStringLiteral("Facture")) && cells.contains(QStringLiteral("12,00")) &&
              std::any_of(cells.begin(), cells.end(), [](const QString& c) { return c.startsWith(u'F') && c.size() == 9; }),
          QStringLiteral("the new row shows its number, label and total (%1)").arg(cells.join(u'|')));
    Check(display->CountRows() == before + 1,
          QStringLiteral("the new document is listed (%1 rows, %2 before)").arg(display->CountRows()).arg(before));
    const QString status = QString::fromStdString(display->GetBand().GetStatusText());
    Check(status.startsWith(QStringLiteral("1 pièce affichée (10,00 HT / 12,00 TTC), 1 non soldée (12,00)")),
          QStringLiteral("the band counts the new invoice with its line (%1)").arg(status));
    Shot(window, QStringLiteral("factures"));

    // Delete asks, then removes the selected document; the undo brings it back.
    display->GetList().SelectOneLine(int32_t(display->CountRows()) - 1);
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(200, &ticks, answer);
            return;
        }
        question = LabelsOf(*modal).join(u' ');
        for (const char* text : {"OK", "Oui", "Supprimer"})
            if (Click(*modal, text))
                break;
    };
    QTimer::singleShot(200, &ticks, answer);
    Key(table, Qt::Key_Delete, Qt::NoModifier);
    WaitFor([&] { return !question.isEmpty() && !QApplication::activeModalWidget() && display->CountRows() == before; },
            QStringLiteral("the deletion asked and done"));
    gKeepModals = false;
    Check(question.contains(QStringLiteral("Supprimer les factures, BL ou devis sélectionnés ?")),
          QStringLiteral("Delete asks first (%1)").arg(question));
    Check(display->CountRows() == before, QStringLiteral("the document is removed (%1 rows)").arg(display->CountRows()));
    QAction* undo = EditMenuUndo(window);
    Check(undo && undo->isEnabled() && undo->text().contains(QStringLiteral("Effacer")),
          QStringLiteral("\"Édition\" offers the undo (%1)").arg(undo ? undo->text() : QString()));
    if (undo)
        undo->trigger();
    WaitFor([&] { return display->CountRows() == before + 1; }, QStringLiteral("the document back"));
    Check(display->CountRows() == before + 1,
          QStringLiteral("the undo brings the document back (%1 rows)").arg(display->CountRows()));

    // Left for "Liste des comptes" and shown again: the kept rows come back with the invoice.
    const bool left = ClickRow(*displays, "Liste des comptes", "Rudavar");
    Check(left && front->GetDisplayId() == 1001,
          QStringLiteral("\"Liste des comptes\" replaces the list (%1)").arg(front->GetDisplayId()));
    ClickRow(*displays, "Devis / BL / Factures", "Facturation");
    auto* again = dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay());
    Check(again && again->CountRows() == before + 1,
          QStringLiteral("shown again, the list holds the invoice (%1 rows)").arg(again ? again->CountRows() : 0));
}

// "Devis / BL / Factures" of the example company with its toolbar: the new-document button clicked opens the
// editor, whose "Facture…" makes the invoice's PDF from a page script of the invoices' templates; the colours'
// "Selon le client" colours the list; "Articles" of the bar lists the articles under a menu titled with their
// set's label, "Édition" ending with "Supprimer"; back on the invoices, the new invoice is listed.
void FacturesToolbarScenario(QMainWindow* window)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = ShowInvoices(window);
    Check(display, "\"Devis / BL / Factures\" shows 3012");
    if (!display)
        return;
    // Nine at the left without the shop's invoices, the currencies and "Présentation d'origine" at the right.
    Check(display->GetToolbar().CountItems() == 11,
          QStringLiteral("the toolbar holds 11 items (%1)").arg(display->GetToolbar().CountItems()));
    for (const char* tip : {"Ajouter une nouvelle facture", "Rechercher des opérations", "Rechercher par client",
                            "Choisir la couleur d'affichage des factures", "Associer une note", "Présentation d'origine"})
        Check(ToolButton(window, tip), QStringLiteral("the toolbar shows \"%1\"").arg(QString::fromUtf8(tip)));
    Check(!ToolButton(window, "Récupérer les factures NELVO"), "no shop button while the shop retrieves no invoices");
    const uint32_t before = display->CountRows();

    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    AddArticleABC1(group);
    // The invoices' only template: a page script of the number and the three totals.
    CPFileSpec templates, invoices;
    const bool folders = group.GetTemplateFolder(20, templates) && group.GetInvoicesFolder(invoices);
    Check(folders, "the invoices' templates and documents folders");
    if (!folders)
        return;
    const QDir templateDir(QString::fromStdString(CPFileSpecToUTF8Path(templates)));
    for (const QString& other : templateDir.entryList(QDir::Files))
        QFile::remove(templateDir.filePath(other));
    {
        QFile script(templateDir.filePath(QStringLiteral("Facture.xml")));
        script.open(QIODevice::WriteOnly);
        script.write("TEXT\tLEFT=40\tBOTTOM=60\tTEXT=<F_NUM>\n"
                     "TEXT\tLEFT=40\tBOTTOM=90\tTEXT=<F_TOTALHT>\n"
                     "TEXT\tLEFT=40\tBOTTOM=120\tTEXT=<F_TOTALTVA>\n"
                     "TEXT\tLEFT=40\tBOTTOM=150\tTEXT=<F_TOTALTTC>\n");
    }

    // The editor by the toolbar's first button: "AB" completed, then "Facture…" on the first tab, then OK.
    gKeepModals = true;
    QString editorTitle, completed, number, makerAlert;
    // The ticks and the watch of the maker's alert end with the step, whose locals they read.
    QObject ticks;
    std::unique_ptr<NextModal> maker;
    QPointer<QWidget> editor;
    bool made = false;
    int left = kPatienceMs / 200;
    // The title names the number taken, whose document the invoices' folder holds once it is made (after the tick
    // that pressed "Facture…"); then "OK", once the maker's note is answered: the file is there while the maker
    // still tries to open it, with the editor the modal window, whose "OK" is then not taken. Till the editor
    // closes, "OK" is pressed again on the ticks that find it ready.
    const QDir invoicesDir(QString::fromStdString(CPFileSpecToUTF8Path(invoices)));
    std::function<void()> finish = [&] {
        if (!editor || !editor->isVisible())
            return;
        const QString taken = editor->windowTitle().section(u' ', 2, 2);
        const bool ready = maker && maker->Looked() && QApplication::activeModalWidget() == editor.data() &&
                           QFile::exists(invoicesDir.filePath(taken + QStringLiteral(".pdf")));
        if (ready || left <= 0) {
            number = taken;
            made = true;
            Click(*editor, "OK");
        }
        if (--left > -kPatienceMs / 200)
            QTimer::singleShot(200, &ticks, finish);
    };
    TypeABInNextEditor(ticks, editorTitle, completed, [&](QWidget& shown) {
        editor = &shown;
        for (QTabWidget* tabs : shown.findChildren<QTabWidget*>())
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(0).center());
        // An alert of the document maker is read and dismissed, however late it shows.
        maker = std::make_unique<NextModal>(
            [&makerAlert](QWidget& alert) {
                makerAlert = LabelsOf(alert).join(u' ');
                Click(alert, "OK");
            },
            &shown);
        if (QAbstractButton* make = ButtonOf(shown, "Facture…"))
            QTest::mouseClick(make, Qt::LeftButton);
        QTimer::singleShot(200, &ticks, finish);
    });
    if (QAbstractButton* add = ToolButton(window, "Ajouter une nouvelle facture"))
        QTest::mouseClick(add, Qt::LeftButton);
    WaitFor([&] { return made && !QApplication::activeModalWidget() && display->CountRows() == before + 1; },
            QStringLiteral("the new invoice made, confirmed and listed"));
    gKeepModals = false;
    Check(editorTitle.startsWith(QStringLiteral("Facture n° ")),
          QStringLiteral("the toolbar's first button opens the editor of a new invoice (%1)").arg(editorTitle));
    Check(completed == QStringLiteral("ABC1"), QStringLiteral("\"AB\" completes to ABC1 (%1)").arg(completed));
    Check(display->CountRows() == before + 1,
          QStringLiteral("the new invoice is listed (%1 rows, %2 before)").arg(display->CountRows()).arg(before));
    // No application for PDF documents here: the program then says where the document is, and nothing else.
    Check(makerAlert.isEmpty() || makerAlert.startsWith(QStringLiteral("Aucune application n'a ouvert le document")),
          QStringLiteral("the document is made without an alert of the maker (%1)").arg(makerAlert));
    const QString pdf = QDir(QString::fromStdString(CPFileSpecToUTF8Path(invoices))).filePath(number + QStringLiteral(".pdf"));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(20000);
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    Check(!number.isEmpty() && QFile::exists(pdf) && words.contains(number) && words.contains(QStringLiteral("10,00")) &&
              words.contains(QStringLiteral("2,00")) && words.contains(QStringLiteral("12,00")),
          QStringLiteral("\"Facture…\" makes %1 with the number and the totals (%2)").arg(pdf, words.simplified()));

    // "Selon le client" of the colours' pull-down, marked once chosen.
    QToolButton* colours = nullptr;
    QAction* byClient = PullDownItem(window, QStringLiteral("Choisir la couleur d'affichage des factures"),
                                     QStringLiteral("Selon le client"), &colours);
    Check(byClient, "the colours' pull-down offers \"Selon le client\"");
    if (byClient)
        byClient->trigger();
    WaitFor([display] { return display->GetDisplayPrefs().Get(QLMUserFacturesPrefs::colorMode) == 6; },
            QStringLiteral("the colours by client"));
    Check(display->GetDisplayPrefs().Get(QLMUserFacturesPrefs::colorMode) == 6,
          QStringLiteral("\"Selon le client\" colours the list by client (%1)")
              .arg(display->GetDisplayPrefs().Get(QLMUserFacturesPrefs::colorMode)));
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    QSet<QRgb> seen;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            seen.insert(shot.pixel(x, y));
    Check(seen.size() > 3, QStringLiteral("a screenshot of the invoices holds several colours (%1)").arg(seen.size()));
    Shot(window, QStringLiteral("factures-barre"));

    // "Articles" of the bar: the articles under their own menu.
    Check(ClickSegment(front, QStringLiteral("Articles")) && front->GetDisplayId() == 3013,
          QStringLiteral("\"Articles\" of the bar shows 3013 (%1)").arg(front->GetDisplayId()));
    auto* articles = dynamic_cast<QLMMainWindowGroupeArticlesDisplay*>(front->GetDisplay());
    Check(articles && articles->GetList().GetDataProvider() &&
              articles->GetList().GetDataProvider()->CountItems() == group.GetArticlesSet()->CountResources(),
          "the articles display lists every article");
    QStringList columns;
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->model())
            for (int i = 0; i < table->model()->columnCount(); ++i)
                if (!table->horizontalHeader()->isSectionHidden(i))
                    columns << table->model()->headerData(i, Qt::Horizontal).toString();
    for (const char* wanted : {"Désignation", "Référence", "Prix unitaire", "Taux"})
        Check(columns.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the articles show \"%1\" (%2)").arg(QString::fromUtf8(wanted), columns.join(u',')));
    Str255 label;
    group.GetArticlesSet()->GetItemsLabel(label);
    const QString title = QString::fromStdString(CPPStringToUTF8String(label));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(title) && !menus.contains(QStringLiteral("Paramètres")),
          QStringLiteral("the articles' menu is titled \"%1\" (%2)").arg(title, menus.join(u',')));
    QStringList edit;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == QStringLiteral("Édition")) {
            emit bar->menu()->aboutToShow();
            for (QAction* item : bar->menu()->actions())
                edit << (item->isSeparator() ? QStringLiteral("-") : item->text().remove(u'&'));
        }
    Check(!edit.isEmpty() && edit.back() == QStringLiteral("Supprimer") && !edit.contains(QStringLiteral("Détail")),
          QStringLiteral("the articles' \"Édition\" ends with \"Supprimer\" (%1)").arg(edit.join(u',')));
    for (const char* tip : {"Ajouter un nouvel article", "Trier par ordre alphabétique"}) {
        QAbstractButton* button = ToolButton(window, tip);
        Check(button, QStringLiteral("the articles' toolbar shows \"%1\"").arg(QString::fromUtf8(tip)));
        // A picture button reads to a screen reader by its tool tip.
        QAccessibleInterface* reader = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
        const QString name = reader ? reader->text(QAccessible::Name) : QString();
        Check(name == QString::fromUtf8(tip), QStringLiteral("a screen reader names it \"%1\" (%2)").arg(QString::fromUtf8(tip), name));
    }
    Shot(window, QStringLiteral("articles"));

    // Back on the invoices: the kept rows with the new invoice.
    Check(ClickSegment(front, QStringLiteral("Devis / BL / Factures")) && front->GetDisplayId() == 3012,
          QStringLiteral("the bar's first segment shows the invoices again (%1)").arg(front->GetDisplayId()));
    auto* again = dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay());
    Check(again && again->CountRows() == before + 1,
          QStringLiteral("the invoice is listed again (%1 rows)").arg(again ? again->CountRows() : 0));
    if (!again)
        return;
    // Ctrl-C of the selected invoice: one record of 61 fields ended by CR alone.
    again->GetList().SelectOneLine(int32_t(again->CountRows()) - 1);
    // The keys reach the window's commands once it is active again after the editor.
    GiveBackFocus(window);
    QApplication::clipboard()->clear();
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->model() && uint32_t(table->model()->rowCount()) == again->CountRows()) {
            table->setFocus(Qt::OtherFocusReason);
            Key(table, Qt::Key_C, Qt::ControlModifier);
        }
    WaitFor([] { return !QApplication::clipboard()->text().isEmpty(); }, QStringLiteral("the invoice copied"));
    const QString copied = QApplication::clipboard()->text();
    Check(copied.count(u'\t') == 60 && copied.endsWith(u'\r') && !copied.contains(u'\n') && copied.contains(number),
          QStringLiteral("Ctrl-C copies the invoice as one record of 61 fields (%1 tabs: %2)")
              .arg(copied.count(u'\t'))
              .arg(copied.left(80)));

    // Ctrl-V asks, adds the copy; "Annuler Coller" of "Édition" takes it away.
    const uint32_t copiedRows = again->CountRows();
    gKeepModals = true;
    QString asked;
    NextModal question([&asked](QWidget& modal) {
        asked = LabelsOf(modal).join(u' ');
        Click(modal, "OK");
    });
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->model() && uint32_t(table->model()->rowCount()) == copiedRows)
            Key(table, Qt::Key_V, Qt::ControlModifier);
    question.Wait(QStringLiteral("the paste's question"));
    WaitFor([&] { return !QApplication::activeModalWidget() && again->CountRows() == copiedRows + 1; },
            QStringLiteral("the copied invoice added"));
    gKeepModals = false;
    Check(asked.contains(QStringLiteral("Ajouter les opérations à partir du presse-papiers ?")) &&
              again->CountRows() == copiedRows + 1,
          QStringLiteral("Ctrl-V asks, then adds the copied invoice (%1; %2 rows)").arg(asked).arg(again->CountRows()));
    QAction* undo = EditMenuUndo(window);
    Check(undo && undo->isEnabled() && undo->text() == QStringLiteral("Annuler Coller"),
          QStringLiteral("\"Édition\" offers \"Annuler Coller\" (%1)").arg(undo ? undo->text() : QString()));
    if (undo)
        undo->trigger();
    WaitFor([&] { return again->CountRows() == copiedRows; }, QStringLiteral("the copy taken away"));
    Check(again->CountRows() == copiedRows, QStringLiteral("the undo takes the copy away (%1 rows)").arg(again->CountRows()));
}

// The shop's orders of "Devis / BL / Factures": with the shop on, its bar's "Récupérer les factures NELVO" pressed
// with the pointer over a site in clear HTTP tells that the sales could not be fetched, and nothing is added.
void ShopOrdersScenario(QMainWindow* window)
{
    QLMUserPreferences* group = GroupAfterCompteCourant(window);
    if (!group)
        return;
    QLMUserSiteMarchandPrefs shop;
    group->GetSiteMarchandPrefs(shop);
    shop.Set(QLMUserSiteMarchandPrefs::nelvo, uint8_t(1));
    shop.Set(QLMUserSiteMarchandPrefs::nelvoFactures, uint8_t(1));
    shop.SetText(QLMUserSiteMarchandPrefs::nelvoWebSite, std::string_view("http://127.0.0.1:9"));
    group->SetSiteMarchandPrefs(shop);
    auto* display = ShowInvoices(window);
    Check(display != nullptr, "\"Devis / BL / Factures\" shows the invoices");
    if (!display)
        return;
    const uint32_t before = display->CountRows();
    // The bar's buttons are set at the next idle time.
    WaitFor([window] {
        QAbstractButton* shown = ToolButton(window, "Récupérer les factures NELVO");
        return shown && shown->isEnabled();
    }, QStringLiteral("the bar's \"Récupérer les factures NELVO\""));
    QAbstractButton* button = ToolButton(window, "Récupérer les factures NELVO");
    Check(button && button->isVisible() && button->isEnabled(), "the bar offers \"Récupérer les factures NELVO\"");
    if (!button || !button->isVisible())
        return;
    QString alert;
    gKeepModals = true;
    // The ticks end with the step, whose locals they read.
    QObject ticks;
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (alert.isEmpty())
                QTimer::singleShot(200, &ticks, answer);
            return;
        }
        alert = LabelsOf(*modal).join(u' ').trimmed();
        Shot(modal, QStringLiteral("nelvo-alerte"));
        if (QAbstractButton* ok = ButtonOf(*modal, "OK"))
            PointerClick(ok, ok->rect().center());
        else
            Key(modal, Qt::Key_Return, Qt::NoModifier);
    };
    QTimer::singleShot(200, &ticks, answer);
    PointerClick(button, button->rect().center());
    WaitFor([&alert] { return !alert.isEmpty() && !QApplication::activeModalWidget(); },
            QStringLiteral("the shop's alert answered"));
    gKeepModals = false;
    Check(alert.contains(QStringLiteral("Impossible de télécharger les dernières ventes du site NELVO.")),
          QStringLiteral("a site in clear HTTP is refused (%1)").arg(alert));
    Check(display->CountRows() == before, "no document is added");
}

// A client tied to a directory, chosen in a new invoice: the editor asks to
// update it from the directory; "Oui" tries, and the directory that cannot be
// reached is said; the editor is then cancelled. A supplier is not offered.
void FactureTiersUpdateScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = nullptr;
    QTableView* table = OpenInvoices(window, display);
    if (!table)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    CPResourceSet* links = group.GetExternLinksSet();
    CPResourceSet* tiers = group.GetTiersSet();
    Check(links && tiers, "the group keeps directories and third parties");
    if (!links || !tiers)
        return;
    QLMExternLink link;
    link.Clear();
    link.Set(QLMExternLink::type, uint8_t(2));
    link.SetText(QLMExternLink::param1, std::string_view("http://127.0.0.1:1/annuaire"));
    Str255 name;
    const ResID linkId = links->NewUniqueId();
    links->AddResource(linkId, CPUTF8StringToPString("Annuaire", name), &link, int32_t(sizeof link));
    UserTiers client;
    InitUserTiers(client);
    client.Set(UserTiers::type, uint8_t(1));
    client.Set(UserTiers::externLinkID, int16_t(linkId));
    const ResID clientId = tiers->NewUniqueId();
    tiers->AddResource(clientId, CPUTF8StringToPString("Lumen SARL", name), &client, int32_t(sizeof client));
    // A supplier beside it, which the client's combo box does not list.
    UserTiers supplier;
    InitUserTiers(supplier);
    supplier.Set(UserTiers::type, uint8_t(2));
    tiers->AddResource(tiers->NewUniqueId(), CPUTF8StringToPString("Minoterie Dubois", name), &supplier,
                       int32_t(sizeof supplier));
    bool supplierListed = false;
    gKeepModals = true;
    QPointer<QWidget> editor;
    QStringList asked;
    bool chosen = false, cancelled = false;
    int ticks = 0;
    QSet<QWidget*> answered;
    // The ticks end with the step, whose locals they read.
    QObject context;
    // Every quarter second until the editor is cancelled: the messages over it answered, then the editor cancelled.
    std::function<void()> work = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ++ticks;
        if (!modal) {
            QTimer::singleShot(250, &context, work);
            return;
        }
        if (!editor) {
            editor = modal;
            for (QComboBox* box : modal->findChildren<QComboBox*>())
                for (int i = 0; i < box->count(); ++i)
                    supplierListed |= box->itemText(i) == QStringLiteral("Minoterie Dubois");
            for (QComboBox* box : modal->findChildren<QComboBox*>())
                for (int i = 0; i < box->count() && !chosen; ++i)
                    if (box->isVisible() && box->itemText(i) == QStringLiteral("Lumen SARL")) {
                        chosen = true;
                        box->setCurrentIndex(i);
                        emit box->activated(i);
                    }
            QTimer::singleShot(250, &context, work);
            return;
        }
        if (modal != editor.data()) {
            if (!answered.contains(modal)) {
                answered.insert(modal);
                asked << LabelsOf(*modal).join(u' ');
                Shot(modal, QStringLiteral("facture-tiers-%1").arg(asked.size()));
                if (!Click(*modal, "Oui") && !Click(*modal, "OK"))
                    CloseModal(modal);
            }
            QTimer::singleShot(250, &context, work);
            return;
        }
        // The editor again: cancelled once the failure was said, or after the waits' deadline.
        if (!asked.join(u'|').contains(QStringLiteral("n'a pu être mis à jour")) && ticks < kPatienceMs / 250) {
            QTimer::singleShot(250, &context, work);
            return;
        }
        Click(*modal, "Annuler");
        cancelled = true;
    };
    table->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(250, &context, work);
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    WaitFor([&cancelled] { return cancelled && !QApplication::activeModalWidget(); },
            QStringLiteral("the editor's questions answered and the editor cancelled"));
    gKeepModals = false;
    const QString all = asked.join(u'|');
    Check(chosen, "the client is chosen in the editor's combo box");
    Check(!supplierListed, "the supplier \"Minoterie Dubois\" is not offered as a client");
    Check(all.contains(QStringLiteral("Voulez-vous mettre à jour le tiers à partir de Annuaire ?")),
          QStringLiteral("choosing it asks to update it from its directory (%1)").arg(all));
    Check(all.contains(QStringLiteral("Le tiers n'a pu être mis à jour !")),
          QStringLiteral("the directory out of reach is said (%1)").arg(all));
    Check(!QApplication::activeModalWidget(), "the editor is closed");
}

} // namespace

// "Devis / BL / Factures": every item of "Factures" chosen with the pointer, each window it opens closed as a
// user would (Escape), then "Ventes" of "Facturation" clicked: the sales show, the program still up.
void VentesAfterFacturesMenuScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = ShowInvoices(window);
    Check(display != nullptr, "\"Devis / BL / Factures\" shows the invoices");
    if (!display)
        return;
    // The display's menus join the bar at the next idle time.
    WaitFor([window] { return MenuBarTitles(window).contains(QStringLiteral("Factures")); },
            QStringLiteral("the bar's \"Factures\""));
    const QStringList items = MenuItemTexts(window, QStringLiteral("Factures"));
    QStringList chosen;
    for (const QString& item : items) {
        if (item.isEmpty() || item.startsWith(u'-'))
            continue;
        const auto topsBefore = QApplication::topLevelWidgets();
        if (ChooseWithPointer(window, {QStringLiteral("Factures"), item}) == Chosen::kChosen)
            chosen << item;
        // What the item opens, closed as a user would: its modal windows by the watcher, its other windows here.
        WaitNoModal(QStringLiteral("the windows of \"%1\" closed").arg(item));
        CloseNewWindows(window, topsBefore);
        WaitFor([&topsBefore, window] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top != window && !topsBefore.contains(top))
                    return false;
            return true;
        }, QStringLiteral("the windows of \"%1\" gone").arg(item));
    }
    Check(!chosen.isEmpty(), QStringLiteral("the items of \"Factures\" chosen (%1)").arg(chosen.join(u';')));
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front && ClickRow(*displays, "Ventes", "Facturation"), "\"Ventes\" of \"Facturation\" clicked");
    WaitFor([front] { return front && front->GetDisplay() != nullptr; }, QStringLiteral("the sales display"));
    Check(front && front->GetDisplay() != nullptr,
          QStringLiteral("the sales show (%1)").arg(front ? front->GetDisplayId() : 0));
}

// The invoice "Relance Durand" of the example company, stored the first time; its reference, 0 when it is missing.
uint32_t InvoiceDurand(QLMMainWindowGroupeFacturesDisplay& display, bool store)
{
    display.ShowAll();
    FactureHeader header;
    uint32_t reference = 0, row = 0;
    for (bool more = display.GetFirstDocumentRow(header, reference, row); more;
         more = display.GetNextDocumentRow(header, reference, row))
        if (header.TextView(FactureHeader::libelle) == "Relance Durand")
            return reference;
    if (!store)
        return 0;
    reference = StoreTodaysInvoice(display.QLMUserFactures::GetGroup(), "F26040001", "Relance Durand", 100.0, 120.0);
    display.ShowAll();
    WaitFor([&display, reference] {
        uint32_t row = 0;
        return display.FindRow(reference, row);
    }, QStringLiteral("\"Relance Durand\" listed"));
    return reference;
}

// The text view of a note window, or null.
QWidget* NoteText(QWidget* note)
{
    for (QWidget* child : note->findChildren<QWidget*>())
        if ((qobject_cast<QPlainTextEdit*>(child) || qobject_cast<QTextEdit*>(child)) && child->isVisible())
            return child;
    return nullptr;
}
QString NoteTextOf(QWidget* text)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(text))
        return plain->toPlainText();
    auto* rich = qobject_cast<QTextEdit*>(text);
    return rich ? rich->toPlainText() : QString();
}

// A new invoice "Relance Durand" in "Devis / BL / Factures": "Ouvrir la note" of its context menu opens its note
// window, where "Rappeler jeudi" is typed; closed, the invoice has its note. Its editor, moved to (40, 60) and
// cancelled, opens there again. Run again on the same company (QLM_PROGRAM_AGAIN), the note opens with its text.
void FactureNoteScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = nullptr;
    QTableView* table = OpenInvoices(window, display);
    if (!display || !table)
        return;
    const bool again = !Env("QLM_PROGRAM_AGAIN").isEmpty();
    const uint32_t reference = InvoiceDurand(*display, !again);
    uint32_t row = 0;
    Check(reference != 0 && display->FindRow(reference, row), "the invoice \"Relance Durand\" is listed");
    table = InvoicesTable(window, *display);
    if (!table || row == 0)
        return;
    table->setFocus(Qt::OtherFocusReason);
    ActivateWindow(window);
    QStringList items;
    const bool chosen = ChooseInContextMenu(*table, int32_t(row), QStringLiteral("Ouvrir la note"),
                                            QStringLiteral("facture-note-menu"), items);
    Check(chosen, QStringLiteral("the context menu offers \"Ouvrir la note\" (%1)").arg(items.join(u',')));
    QList<QWidget*> notes;
    WaitFor([&] { return (notes = WindowsTitled(QStringLiteral("Relance Durand"), true)).size() == 1; },
            QStringLiteral("the note window \"Relance Durand\""));
    Check(notes.size() == 1, QStringLiteral("the invoice's note window opens (%1)").arg(notes.size()));
    if (notes.size() != 1)
        return;
    QWidget* note = notes.front();
    QWidget* text = NoteText(note);
    Check(text != nullptr, "the note window has its text");
    if (!text)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    if (again) {
        Check(NoteTextOf(text) == QStringLiteral("Rappeler jeudi"),
              QStringLiteral("after a restart the note reads \"Rappeler jeudi\" (%1)").arg(NoteTextOf(text)));
        Shot(note, QStringLiteral("facture-note-relue"));
        const QPointer<QWidget> closing = note;
        note->close();
        WaitFor([closing] { return !closing || !closing->isVisible(); }, QStringLiteral("the note window closed"));
        return;
    }
    Check(!group.HasFactureNote(reference), "the new invoice has no note yet");
    note->activateWindow();
    text->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(text, QStringLiteral("Rappeler jeudi"));
    Shot(note, QStringLiteral("facture-note-ecrite"));
    note->close();
    WaitFor([&group, reference] { return group.HasFactureNote(reference); }, QStringLiteral("the note kept"));
    Check(group.HasFactureNote(reference), "closed, the note is kept with the invoice");

    // The editor of the invoice, moved, cancelled, then opened again where it was left.
    QPoint reopened;
    gKeepModals = true;
    {
        // Closed once the X server has it where it was moved: the place it is closed at is the one kept.
        QTimer moved;
        NextModal first([&moved](QWidget& shown) {
            const QPointer<QWidget> editor = &shown;
            editor->move(40, 60);
            QObject::connect(&moved, &QTimer::timeout, [&moved, editor] {
                if (!editor || editor->pos() != QPoint(40, 60))
                    return;
                moved.stop();
                CloseModal(editor);
            });
            moved.start(50);
        });
        display->GetList().SelectOneLine(int32_t(row) - 1);
        Key(table, Qt::Key_Return, Qt::NoModifier);
        first.Wait(QStringLiteral("the invoice's editor"));
        WaitNoModal(QStringLiteral("the invoice's editor moved and closed"));
    }
    NextModal second([&](QWidget& editor) {
        reopened = editor.pos();
        Shot(&editor, QStringLiteral("facture-editeur-rouvert"));
        CloseModal(&editor);
    });
    Key(table, Qt::Key_Return, Qt::NoModifier);
    second.Wait(QStringLiteral("the invoice's editor opened again"));
    WaitNoModal(QStringLiteral("the invoice's editor closed again"));
    gKeepModals = false;
    Check(reopened == QPoint(40, 60),
          QStringLiteral("the editor opens again where it was left (%1, %2)").arg(reopened.x()).arg(reopened.y()));
}

// "F27010001" of 1 761,08 with a first payment of 1 000,00 off its balance, as the list's update leaves it: reopened
// with Return, "Créer l'opération…" and "Ajouter un règlement partiel ou total" clicked, "du solde" left chosen, OK
// takes the whole 761,08 and the invoice is settled at 0,00, its total kept; reopened, its box reads "Opération
// générée sur le compte bancaire".
void FactureSoldeScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = nullptr;
    QTableView* table = OpenInvoices(window, display);
    if (!display || !table)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    QLMUserFacture invoice;
    InitFactureHeader(invoice.header);
    invoice.header.SetText(FactureHeader::numero, std::string_view("F27010001"));
    invoice.header.SetText(FactureHeader::libelle, std::string_view("Facture F27010001"));
    invoice.header.Set(FactureHeader::etat, uint8_t(3));
    invoice.header.Set(FactureHeader::date, CPGetCurrentDate());
    // One line of an article without VAT.
    Article article;
    InitArticle(article);
    article.SetText(Article::reference, std::string_view("TRV"));
    article.Set(Article::pu, 1761.08);
    Str255 name;
    const ResID articleId = group.GetArticlesSet()->NewUniqueId();
    group.GetArticlesSet()->AddResource(articleId, CPUTF8StringToPString("Travaux", name), &article,
                                        int32_t(sizeof article));
    LigneFacture line;
    InitLigneFacture(line);
    line.Set(LigneFacture::article, articleId);
    line.SetText(LigneFacture::reference, std::string_view("TRV"));
    line.SetText(LigneFacture::libelle, std::string_view("Travaux"));
    line.Set(LigneFacture::quantity, 1.0);
    line.Set(LigneFacture::pu, 1761.08);
    invoice.lignes.push_back(line);
    invoice.header.Set(FactureHeader::total_ht, 1761.08);
    invoice.header.Set(FactureHeader::total_ttc, 1761.08);
    invoice.header.Set(FactureHeader::solde, 1761.08 - 1000.0);
    uint32_t reference = 0, row = 0;
    group.StoreNewFacture(invoice, reference, false);
    display->ShowAll();
    WaitFor([&] { return display->FindRow(reference, row); }, QStringLiteral("\"F27010001\" listed"));
    table = InvoicesTable(window, *display);
    if (!table || row == 0)
        return;
    const auto button = [](QWidget& editor, const QString& text) -> QAbstractButton* {
        for (QAbstractButton* b : editor.findChildren<QAbstractButton*>())
            if (b->text().startsWith(text))
                return b;
        return nullptr;
    };
    // The editor's tab "Opération & Règlement", the two boxes, then OK, a step a half second; a message over it noted
    // and closed, and the editor then cancelled.
    gKeepModals = true;
    QPointer<QWidget> editor;
    QStringList said;
    int step = 0;
    bool ended = false;
    QObject context;
    std::function<void()> work = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            ended = editor != nullptr || ended;
            if (!ended)
                QTimer::singleShot(250, &context, work);
            return;
        }
        if (!editor)
            editor = modal;
        if (modal != editor.data()) {
            said << LabelsOf(*modal).join(u' ');
            CloseModal(modal);
            step = 10;
        } else if (step == 0) {
            for (QTabWidget* tabs : modal->findChildren<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->tabText(i).startsWith(QStringLiteral("Opération")))
                        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
            ++step;
        } else if (step == 1 || step == 2) {
            if (QAbstractButton* box = button(*modal, step == 1 ? QStringLiteral("Créer l'opération")
                                                                : QStringLiteral("Ajouter un règlement")))
                if (box->isEnabled() && !box->isChecked())
                    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
            ++step;
        } else if (step == 3) {
            Shot(modal, QStringLiteral("facture-solde-editeur"));
            Click(*modal, "OK");
            ++step;
        } else if (step >= 10) {
            Click(*modal, "Annuler");
        }
        QTimer::singleShot(500, &context, work);
    };
    table->setFocus(Qt::OtherFocusReason);
    display->GetList().SelectOneLine(int32_t(row) - 1);
    QTimer::singleShot(250, &context, work);
    Key(table, Qt::Key_Return, Qt::NoModifier);
    WaitFor([&ended] { return ended && !QApplication::activeModalWidget(); },
            QStringLiteral("the invoice's payment of its balance confirmed"));
    gKeepModals = false;
    Check(said.isEmpty(), QStringLiteral("the payment of the whole balance is taken (%1)").arg(said.join(u'|')));
    FactureHeader header;
    Check(group.ReadFactureHeader(reference, header) && CPRoundToDecimals(2, header.Get(FactureHeader::solde)) == 0 &&
              header.Get(FactureHeader::soldee) != 0 && header.Get(FactureHeader::operation) != 0,
          QStringLiteral("the invoice is settled, its balance 0,00 (%1)")
              .arg(QString::fromStdString(CPAmountToFixedText(header.Get(FactureHeader::solde), 2))));
    QStringList cells;
    table = InvoicesTable(window, *display);
    for (int column = 0; table && display->FindRow(reference, row) && column < table->model()->columnCount(); ++column)
        cells << table->model()->index(int(row) - 1, column).data().toString();
    Check(cells.contains(QStringLiteral("1761,08")), QStringLiteral("the list keeps its total (%1)").arg(cells.join(u'|')));

    // Reopened: the operation made is said where it was offered.
    QString caption;
    gKeepModals = true;
    NextModal booked([&](QWidget& shown) {
        for (QAbstractButton* b : shown.findChildren<QAbstractButton*>())
            if (b->text().startsWith(QStringLiteral("Opération générée")) || b->text().startsWith(QStringLiteral("Créer l'opération")))
                caption = b->text();
        Shot(&shown, QStringLiteral("facture-solde-rouverte"));
        CloseModal(&shown);
    });
    if (table) {
        display->GetList().SelectOneLine(int32_t(row) - 1);
        Key(table, Qt::Key_Return, Qt::NoModifier);
    }
    booked.Wait(QStringLiteral("the booked invoice's editor"));
    WaitNoModal(QStringLiteral("the booked invoice's editor closed"));
    gKeepModals = false;
    Check(caption == QStringLiteral("Opération générée sur le compte bancaire"),
          QStringLiteral("the booked invoice reads \"Opération générée sur le compte bancaire\" (%1)").arg(caption));
}

// "Devis / BL / Factures | Articles" at the top of the sales documents: its segments drawn in the bar's own look, the
// chosen one pushed (darker, its arrow at its right end), the other on the bar's back; "Articles" clicked is pushed next.
void SegmentBarScenario(QMainWindow* window)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(ShowInvoices(window) != nullptr, "\"Devis / BL / Factures\" is shown");
    QLMMainWindowSegmentTopView* bar = front ? front->GetSegmentBar() : nullptr;
    QWidget* row = bar ? PaneWidget(&bar->GetSegments()) : nullptr;
    Check(row != nullptr, "the bar of its segments");
    if (!row)
        return;
    const QList<QAbstractButton*> segments = row->findChildren<QAbstractButton*>();
    // A pushed segment is darker than the bar's back at its middle's left.
    const auto darkness = [](QAbstractButton* segment) {
        const QImage image = segment->grab().toImage();
        const QRgb pixel = image.pixel(6, image.height() / 2);
        return 765 - qRed(pixel) - qGreen(pixel) - qBlue(pixel);
    };
    Check(segments.size() == 2 && segments[0]->isChecked() && darkness(segments[0]) > darkness(segments[1]) + 60,
          QStringLiteral("the chosen segment is pushed, the other on the bar's back (%1, %2)")
              .arg(segments.size() == 2 ? darkness(segments[0]) : -1)
              .arg(segments.size() == 2 ? darkness(segments[1]) : -1));
    ShotPainted(window, QStringLiteral("segmentbar-factures"));
    Check(ClickSegment(front, QStringLiteral("Articles")) && segments.size() == 2 && segments[1]->isChecked() &&
              darkness(segments[1]) > darkness(segments[0]) + 60,
          "\"Articles\" clicked is pushed in its turn");
    ShotPainted(window, QStringLiteral("segmentbar-articles"));
}

// A right click of the pointer on the documents' "Client" title shows the column menu; its "Critère de tri primaire
// décroissant" sorts the documents by client, descending.
void FacturesTitlesScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = ShowInvoices(window);
    QTableView* table = display ? InvoicesTable(window, *display) : nullptr;
    Check(table != nullptr, "the documents' table");
    if (!table)
        return;
    QStringList items;
    Check(RightClickTitle(*table, QStringLiteral("Client"), QStringLiteral("Critère de tri primaire décroissant"),
                          QStringLiteral("factures-columnmenu"), items),
          "the pointer's right click on the \"Client\" title");
    Check(items.size() == 5 && items.value(4) == QStringLiteral("Masque la colonne"),
          QStringLiteral("the right click shows the column menu (%1)").arg(items.join(QStringLiteral(" | "))));
    int16_t key1 = 0, key2 = 0;
    bool ascending1 = true, ascending2 = true;
    display->GetSort(key1, ascending1, key2, ascending2);
    Check(key1 == 4 && !ascending1,
          QStringLiteral("the documents are sorted by client, descending (%1 %2)").arg(key1).arg(ascending1));
}

// The quantity of each line of the document, "F26-300: 6" and so on, in the group's order.
QStringList Quantities(QLMUserPreferences& group)
{
    QStringList out;
    FactureHeader h;
    uint32_t reference = 0;
    for (bool more = group.GetFirstFactureHeader(h, reference); more; more = group.GetNextFactureHeader(h, reference)) {
        QLMUserFacture f;
        if (!group.ReadFacture(reference, f))
            continue;
        QStringList lines;
        for (const LigneFacture& line : f.lignes)
            lines << QString::number(line.Get(LigneFacture::quantity));
        out << QString::fromUtf8(std::string(h.TextView(FactureHeader::numero))) + QStringLiteral(": ") + lines.join(u',');
    }
    return out;
}

// "Devis / BL / Factures" with an invoice of 10 of the article ABC1 at 10,00: its row chosen with the pointer,
// "Édition" > "Scinder…" is enabled and chosen with the pointer; in the editor of the new part, its line clicked and
// its quantity typed as 4, then "OK": the invoice keeps 6 and the new part has 4, both listed. With a second row
// chosen too, "Scinder…" is disabled.
void FacturesScinderScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = nullptr;
    QTableView* table = OpenInvoices(window, display);
    if (!display || !table)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    AddArticleABC1(group);
    Str255 name;
    const ResID article = group.GetArticlesSet()->GetIdOfName(CPUTF8StringToPString("Article test", name));
    Article record;
    Check(article != 0 && group.GetArticlesSet()->TryReadResource(article, &record, int32_t(sizeof record)),
          "the article ABC1 is in the catalogue");
    QLMUserFacture invoice;
    InitFactureHeader(invoice.header);
    invoice.header.SetText(FactureHeader::numero, std::string_view("F26-300"));
    invoice.header.SetText(FactureHeader::libelle, std::string_view("Conseil"));
    invoice.header.Set(FactureHeader::etat, uint8_t(3));
    invoice.header.Set(FactureHeader::date, CPGetCurrentDate());
    invoice.header.Set(FactureHeader::total_ht, 100.0);
    invoice.header.Set(FactureHeader::total_tva, 20.0);
    invoice.header.Set(FactureHeader::total_ttc, 120.0);
    invoice.header.Set(FactureHeader::solde, 120.0);
    LigneFacture line;
    InitLigneFacture(line);
    line.Set(LigneFacture::article, int16_t(article));
    line.SetText(LigneFacture::reference, std::string_view("ABC1"));
    line.SetText(LigneFacture::libelle, std::string_view("Article test"));
    line.Set(LigneFacture::quantity, 10.0);
    line.Set(LigneFacture::pu, 10.0);
    line.Set(LigneFacture::tauxTVA, record.Get(Article::tva));
    invoice.lignes.push_back(line);
    uint32_t reference = 0;
    group.StoreNewFacture(invoice, reference, false);
    display->ShowAll();
    const uint32_t before = display->CountRows();
    const auto rowOf = [display, &group](std::string_view numero) {
        for (long n = 0; n < long(display->CountRows()); ++n) {
            FacturesDataItem row;
            FactureHeader header;
            if (display->GetLineRow(n, row) && row.Get(FacturesDataItem::type) == kFacturesDocumentRow &&
                group.ReadFactureHeader(QLMUserFactures::GetRowReference(row), header) &&
                header.TextView(FactureHeader::numero) == numero)
                return int(n);
        }
        return -1;
    };
    table = InvoicesTable(window, *display);
    const int row = rowOf("F26-300");
    Check(table && row >= 0, "the list shows the invoice F26-300");
    if (!table || row < 0)
        return;
    const QModelIndex index = table->model()->index(row, 0);
    table->scrollTo(index);
    PointerClick(table->viewport(), table->visualRect(index).center());
    WaitFor([table, row] { return table->selectionModel()->selectedRows().size() == 1 &&
                                  table->selectionModel()->isRowSelected(row, QModelIndex()); },
            QStringLiteral("the invoice's row chosen alone"));
    GiveBackFocus(window);
    QAction* divide = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Scinder"));
    Check(divide && divide->isEnabled(), "with one document chosen, \"Scinder…\" is enabled");

    // The editor of the new part: its line clicked, its quantity typed, then "OK".
    gKeepModals = true;
    QObject ticks;
    QString title, typed;
    auto shown = std::make_shared<ModalTicks>();
    auto look = std::make_shared<std::function<void()>>();
    auto step = std::make_shared<int>(0);
    *look = [&, shown, look, step] {
        QWidget* modal = QApplication::activeModalWidget();
        shown->ticks = modal && modal == shown->modal.data() ? shown->ticks + 1 : 0;
        shown->modal = modal;
        if (!modal || shown->ticks < 3) {
            if (*step < 4)
                QTimer::singleShot(200, &ticks, *look);
            return;
        }
        title = modal->windowTitle();
        QWidget* page = nullptr;
        QTabWidget* tabs = nullptr;
        int tab = -1;
        for (QTabWidget* candidate : modal->findChildren<QTabWidget*>())
            for (int i = 0; i < candidate->count(); ++i)
                if (candidate->tabText(i) == QStringLiteral("Articles")) {
                    tabs = candidate;
                    tab = i;
                    page = candidate->widget(i);
                }
        QListView* lines = nullptr;
        for (QListView* view : page ? page->findChildren<QListView*>() : QList<QListView*>())
            if (view->isVisible() && view->model() && view->model()->rowCount() >= 1)
                lines = view;
        // The line entry's fields in their row, left to right: reference, designation, quantity.
        QList<QLineEdit*> fields;
        for (QLineEdit* field : page ? page->findChildren<QLineEdit*>() : QList<QLineEdit*>())
            if (field->isVisible())
                fields << field;
        const auto at = [page](QWidget* w) { return w->mapTo(page, QPoint()); };
        std::sort(fields.begin(), fields.end(), [&](QLineEdit* a, QLineEdit* b) {
            return at(a).y() != at(b).y() ? at(a).y() < at(b).y() : at(a).x() < at(b).x();
        });
        // One act a tick, each on what the one before laid out: the tab, the line, its quantity, "OK".
        if (*step == 0 && tabs) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(tab).center());
            ++*step;
        } else if (*step == 1 && lines) {
            QTest::mouseClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier,
                              lines->visualRect(lines->model()->index(0, 0)).center());
            ++*step;
        } else if (*step == 2 && fields.size() >= 3 && at(fields[2]).y() == at(fields[0]).y()) {
            typed = fields[0]->text() + QStringLiteral(" ") + fields[2]->text();
            Type(fields[2], QStringLiteral("4"));
            Key(fields[2], Qt::Key_Tab, Qt::NoModifier);
            ++*step;
        } else if (*step == 3) {
            Click(*modal, "OK");
            ++*step;
            return;
        }
        QTimer::singleShot(200, &ticks, *look);
    };
    QTimer::singleShot(200, &ticks, *look);
    Check(ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Scinder…")}) == Chosen::kChosen,
          "\"Scinder…\" is chosen with the pointer");
    WaitFor([&] { return !title.isEmpty() && !QApplication::activeModalWidget() && display->CountRows() == before + 1; },
            QStringLiteral("the divided invoice's new part confirmed and listed"));
    gKeepModals = false;
    Check(typed == QStringLiteral("ABC1 10"),
          QStringLiteral("the editor of the new part shows the invoice's line, 10 of ABC1 (%1, %2)").arg(title, typed));
    QStringList quantities = Quantities(group);
    quantities.sort();
    Check(quantities.contains(QStringLiteral("F26-300: 6")) && quantities.filter(QStringLiteral(": 4")).size() == 1 &&
              display->CountRows() == before + 1,
          QStringLiteral("the invoice keeps 6 and the new part has 4 (%1; %2 rows, %3 before)")
              .arg(quantities.join(u'|'))
              .arg(display->CountRows())
              .arg(before));

    // Two rows chosen: disabled.
    if (const int first = rowOf("F26-300"); first >= 0 && table->model()->rowCount() >= 2) {
        const int other = first == 0 ? 1 : 0;
        table->selectionModel()->select(table->model()->index(first, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        table->selectionModel()->select(table->model()->index(other, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        WaitFor([table] { return table->selectionModel()->selectedRows().size() == 2; }, "two rows chosen");
        GiveBackFocus(window);
        divide = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Scinder"));
        Check(divide && !divide->isEnabled(), "with two documents chosen, \"Scinder…\" is disabled");
    }
}

const ProgramScenarios kInvoicingScenarios{{
    {"facturenote", FactureNoteScenario},
    {"ventesapresfactures", VentesAfterFacturesMenuScenario},
    {"factures", FacturesScenario},
    {"facturesbarre", FacturesToolbarScenario},
    {"facturesimprimer", FacturesPrintMailScenario},
    {"facturearticle", FactureArticleScenario},
    {"facturechiffres", FactureFiguresScenario},
    {"facturetiers", FactureTiersUpdateScenario},
    {"shoporders", ShopOrdersScenario},
    {"segmentbar", SegmentBarScenario},
    {"facturestitres", FacturesTitlesScenario},
    {"facturesscinder", FacturesScinderScenario},
    {"facturesolde", FactureSoldeScenario},
}};

} // namespace program_test
