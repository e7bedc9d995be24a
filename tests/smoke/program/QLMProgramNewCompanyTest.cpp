// A new company's first invoice and VAT return, as a new user makes them in a fresh home folder: the company
// and its assistant with the French rates, a first account, a client, an invoice of three lines at three
// rates whose document comes from the shipped template, the VAT return of its period printed and declared,
// and the FEC of its first year, refused with a report a text editor reads when an account number is missing;
// then a rate typed numbered in the group's list, "Non" to carrying it leaving the list and the menu bar.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "app/QLMContainerFaces.h"
#include "account/QLMCompte.h"
#include "app/QLMMainWindow.h"
#include "core/CPFilePath.h"
#include "core/CPUnicode.h"
#include "core/CPZip.h"
#include "business/records/QLMTiersNumbering.h"
#include "business/vat/QLMCalculTVAItem.h"
#include "mainwindow/group/QLMMainWindowGroupeCalculTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "records/Operation.h"
#include "records/UserTiersRecords.h"
#include "records/UserCompteRecords.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"
#include "ui/tables/CPTableHeaderView.h"
#include "ui/tables/CPTableView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

namespace program_test {
namespace {

// Row n (from 0) of the window's visible list of rows, clicked; false when no list shows that many by the
// deadline (a page just shown may still be laid out). The list draws its texts itself: the rows are told by
// their sorted order.
bool ClickListRow(QWidget& top, int n)
{
    QAbstractItemView* found = nullptr;
    const auto listOf = [&top, n, &found] {
        found = nullptr;
        for (QAbstractItemView* list : top.findChildren<QAbstractItemView*>())
            if (QAbstractItemModel* model = list->isVisible() ? list->model() : nullptr; model && model->rowCount() > n) {
                found = list;
                return true;
            }
        return false;
    };
    if (!WaitFor(listOf, QStringLiteral("a list of %1 rows").arg(n + 1)))
        return false;
    const QPoint at = found->visualRect(found->model()->index(n, 0)).center();
    QTest::mouseClick(found->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// The note the next click shows over that window, closed with "OK" once it is up.
void CloseNoteOver(QWidget& owner, int tries = 50)
{
    QPointer<QWidget> below = &owner;
    QTimer::singleShot(200, &owner, [below, tries] {
        QWidget* note = QApplication::activeModalWidget();
        if (note && note != below.data())
            Click(*note, "OK");
        else if (below && tries > 0)
            CloseNoteOver(*below, tries - 1);
    });
}

// The button of that text clicked without waiting: the click of a modal window worked from a timer ends its
// loop only once the timer's function has returned.
bool Press(QWidget& window, const char* text)
{
    QAbstractButton* button = ButtonOf(window, text);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

// What the modal window shows that an action changes: its title, its fields' texts, its lists' rows.
QString ModalShape()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return {};
    QStringList shape{modal->windowTitle()};
    for (QLineEdit* field : modal->findChildren<QLineEdit*>())
        shape << field->text();
    for (QAbstractItemView* list : modal->findChildren<QAbstractItemView*>())
        shape << QString::number(list->model() ? list->model()->rowCount() : -1);
    return shape.join(u'|');
}

// Actions run one after the other from the ticks of timers, which end with the context: a dialog takes the hits of
// each only once its loop runs again, so that the next runs once the modal window has held still for three ticks
// of 100 ms (what the last one changed, the dialog's idle time has shown), within the waits' deadline.
void RunInTurn(QObject& context, std::shared_ptr<std::vector<std::function<void()>>> actions, size_t next = 0,
               QString last = {}, int still = 0, int left = kPatienceMs / 100)
{
    if (next >= actions->size())
        return;
    QTimer::singleShot(100, &context, [&context, actions, next, last, still, left] {
        const QString shape = ModalShape();
        const int same = shape == last ? still + 1 : 0;
        if (same < 3 && left > 0) {
            RunInTurn(context, actions, next, shape, same, left - 1);
            return;
        }
        (*actions)[next]();
        RunInTurn(context, actions, next + 1);
    });
}

// The company's identity as its preferences' page leaves it, its client and the three articles of its
// catalogue at the French rates the assistant brought, as their dialogs leave them.
void FillCompany(QLMUserPreferences& group)
{
    QLMUserAddressPrefs identity;
    group.GetAddress(identity);
    QLMUserAddress a = identity.Get(QLMUserAddressPrefs::address);
    a.SetText(QLMUserAddress::company, std::string_view("Atelier Morvan SARL"));
    a.SetText(QLMUserAddress::address1, std::string_view("12 rue des Lilas"));
    a.SetText(QLMUserAddress::cp, std::string_view("35000"));
    a.SetText(QLMUserAddress::town, std::string_view("Rennes"));
    a.SetText(QLMUserAddress::siren, std::string_view("303265045"));
    a.SetText(QLMUserAddress::etablissement, std::string_view("00017"));
    identity.Set(QLMUserAddressPrefs::address, a);
    group.SetAddress(identity);
    Str255 name;
    UserTiers client;
    InitUserTiers(client);
    client.Set(UserTiers::type, uint8_t(1));
    FactureAddress billing = client.Get(UserTiers::facturation);
    billing.SetText(FactureAddress::societe, std::string_view("Dupont SA"));
    billing.SetText(FactureAddress::adresse1, std::string_view("4 quai de la Fosse"));
    billing.SetText(FactureAddress::cp, std::string_view("44000"));
    billing.SetText(FactureAddress::ville, std::string_view("Nantes"));
    client.Set(UserTiers::facturation, billing);
    // Confirmed without a number, its dialog gives it the next client's.
    client.SetText(UserTiers::noCompte, std::string_view(QLMNextTiersNumber(*group.GetTiersSet(), 1)));
    group.GetTiersSet()->AddResource(group.GetTiersSet()->NewUniqueId(), CPUTF8StringToPString("Dupont SA", name),
                                     &client, int32_t(sizeof client));
    CPResourceSet& rates = *group.GetTauxTVASet();
    const struct {
        const char *reference, *name, *rate;
        double pu;
    } articles[] = {{"P1", "Prestation de conseil", "Taux normal", 100.0},
                    {"P2", "Travaux", "Taux intermédiaire", 50.0},
                    {"P3", "Livres", "Taux réduit", 30.0}};
    for (const auto& each : articles) {
        Article article;
        InitArticle(article);
        article.SetText(Article::reference, std::string_view(each.reference));
        article.Set(Article::pu, each.pu);
        article.Set(Article::tva, int16_t(rates.GetIdOfName(CPUTF8StringToPString(each.rate, name))));
        article.Set(Article::catalogue, uint8_t(1));
        group.GetArticlesSet()->AddResource(group.GetArticlesSet()->NewUniqueId(),
                                            CPUTF8StringToPString(each.name, name), &article, int32_t(sizeof article));
    }
}

// The visible line fields of the editor's "Articles" tab, left to right: reference, designation, quantity,
// unit price, discount, amount.
QList<QLineEdit*> LineFields(QWidget& page)
{
    QList<QLineEdit*> fields;
    for (QLineEdit* field : page.findChildren<QLineEdit*>())
        if (field->isVisible() && field->mapTo(&page, QPoint()).y() < 40)
            fields << field;
    std::sort(fields.begin(), fields.end(),
              [&page](QLineEdit* a, QLineEdit* b) { return a->mapTo(&page, QPoint()).x() < b->mapTo(&page, QPoint()).x(); });
    return fields;
}

// A line typed in the editor's entry, each step its own turn: its article's reference, its quantity and its
// discount, each field left with Tab; then a click under the lines leaves the entry for the next line.
void AddLineSteps(std::vector<std::function<void()>>& actions, QPointer<QWidget> page, const QString& reference,
                  const QString& quantity, const QString& discount)
{
    for (const auto& [index, text] : {std::pair{0, reference}, {2, quantity}, {4, discount}})
        actions.push_back([page, index = index, text = text] {
            QList<QLineEdit*> fields = page ? LineFields(*page) : QList<QLineEdit*>();
            if (fields.size() != 6)
                return;
            Type(fields[index], text);
            Key(fields[index], Qt::Key_Tab, Qt::NoModifier);
        });
    actions.push_back([page] {
        for (QAbstractItemView* lines : page ? page->findChildren<QAbstractItemView*>() : QList<QAbstractItemView*>())
            if (lines->isVisible() && lines->height() > 100)
                lines->clearSelection();
    });
}

// One line of the editor's entry: its article's reference, its quantity and its discount as typed.
struct TypedLine {
    QString reference, quantity, discount;
};

// "Devis / BL / Factures": the toolbar's new invoice, for "Dupont SA", the lines typed; "Facture…" makes its
// document from the shipped template, which no application opens here: the program says where it is. The list
// then shows the cells asked and the document's text the words asked; the shots' names begin with shots.
// The texts of the documents of the folder made from templates: a flat document's XML, a package's text and
// its headers and footers.
QString DocumentText(const CPFileSpec& invoices)
{
    const QDir folder(QString::fromStdString(CPFileSpecToUTF8Path(invoices)));
    QString text;
    for (const QString& name : folder.entryList({QStringLiteral("*.fodt"), QStringLiteral("*.odt")}, QDir::Files)) {
        if (name.endsWith(QStringLiteral(".odt"))) {
            CPFileSpec package;
            CPUTF8PathToFileSpec(folder.filePath(name).toStdString(), package);
            for (const char* part : {"content.xml", "styles.xml"}) {
                std::vector<uint8_t> bytes;
                if (CPReadZipEntry(package, part, bytes))
                    text += QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
            }
            continue;
        }
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

void InvoiceWithDocument(QMainWindow* window, QLMUserPreferences& group, const std::vector<TypedLine>& typed,
                         const QStringList& listCells, const QStringList& documentWords, const QString& shots)
{
    FillCompany(group);
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front && ClickRow(*displays, "Devis / BL / Factures", "Facturation"), "\"Devis / BL / Factures\"");
    auto* list = front ? dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay()) : nullptr;
    if (!list)
        return;
    QString made;
    auto steps = std::make_shared<ModalSteps>();
    steps->steps = {
        {QStringLiteral("Facture n°"), [&](QWidget& editor) {
             for (QComboBox* client : editor.findChildren<QComboBox*>())
                 if (client->isVisible() && client->currentText() == QStringLiteral("Non défini") &&
                     client->mapTo(&editor, QPoint()).y() < 40)
                 {
                     // As the pop-up's choice gives it.
                     const int choice = client->findText(QStringLiteral("Dupont SA"));
                     client->setCurrentIndex(choice);
                     emit client->activated(choice);
                 }
             // The editor fills the client's fields from its choice.
             const QPointer<QWidget> filled = &editor;
             WaitSettled([filled] {
                 QStringList texts;
                 for (QLineEdit* field : filled ? filled->findChildren<QLineEdit*>() : QList<QLineEdit*>())
                     texts << field->text();
                 return texts.join(u'|');
             }, QStringLiteral("the client's fields, still"));
             QWidget* page = nullptr;
             for (QTabWidget* tabs : editor.findChildren<QTabWidget*>())
                 for (int i = 0; i < tabs->count(); ++i)
                     if (tabs->tabText(i) == QStringLiteral("Articles")) {
                         QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
                         page = tabs->widget(i);
                     }
             if (const QPointer<QWidget> articles = page)
                 WaitFor([articles] { return !articles || articles->isVisible(); }, QStringLiteral("the tab \"Articles\""));
             if (!page)
                 return true;
             auto actions = std::make_shared<std::vector<std::function<void()>>>();
             for (const TypedLine& line : typed)
                 AddLineSteps(*actions, page, line.reference, line.quantity, line.discount);
             QPointer<QWidget> shown = &editor, tab = page;
             // "Opération & Règlement": the invoice is booked in the first account once confirmed.
             actions->push_back([shown] {
                 for (QTabWidget* tabs : shown ? shown->findChildren<QTabWidget*>() : QList<QTabWidget*>())
                     for (int i = 0; i < tabs->count(); ++i)
                         if (tabs->tabText(i).startsWith(QStringLiteral("Opération")))
                             QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                               tabs->tabBar()->tabRect(i).center());
             });
             actions->push_back([shown] {
                 if (!shown)
                     return;
                 for (QAbstractButton* box : shown->findChildren<QAbstractButton*>())
                     if (box->isVisible() && box->text().startsWith(QStringLiteral("Créer l'opération")) && !box->isChecked())
                         box->click();
             });
             actions->push_back([shown, tab, shots] {
                 if (!shown || !tab)
                     return;
                 Shot(shown, shots + QStringLiteral("09-facture-editeur"));
                 Click(*shown, "Facture…");
             });
             // "OK" once the document is made: its chooser and its message are over, the editor waits again.
             auto confirm = std::make_shared<std::function<void(int, bool)>>();
             *confirm = [shown, &made, confirm, shots, context = steps->ticks](int tries, bool settled) {
                 if (!shown)
                     return;
                 if ((made.isEmpty() || QApplication::activeModalWidget() != shown.data() || !settled) && tries > 0) {
                     const bool ready = !made.isEmpty() && QApplication::activeModalWidget() == shown.data();
                     if (context)
                         QTimer::singleShot(500, context.data(), [confirm, tries, ready] { (*confirm)(tries - 1, ready); });
                     return;
                 }
                 Shot(shown, shots + QStringLiteral("11-facture-editeur-apres-document"));
                 Press(*shown, "OK");
             };
             actions->push_back([confirm] { (*confirm)(100, false); });
             RunInTurn(*steps->ticks, actions);
             return true;
         }},
        {QStringLiteral("Sélectionnez un modèle"), [&](QWidget& choose) {
             // "Avoir.fodt", then "Facture.fodt": the chooser opens on the invoice's, "OK" takes it.
             Shot(&choose, shots + QStringLiteral("10-facture-modele"));
             return Press(choose, "OK");
         }},
        {QStringLiteral("Il est enregistré dans le dossier"), [&](QWidget& said) {
             made = LabelsOf(said).join(u' ');
             Shot(&said, shots + QStringLiteral("10-facture-document-enregistre"));
             return Press(said, "OK");
         }},
    };
    gKeepModals = true;
    QObject ticks;
    steps->ticks = &ticks;
    WorkModals(steps);
    if (QAbstractButton* add = ToolButton(window, "Ajouter une nouvelle facture"))
        QTest::mouseClick(add, Qt::LeftButton);
    WaitFor([&steps] { return !StepsLeft(*steps) && !QApplication::activeModalWidget(); },
            QStringLiteral("the invoice's windows worked (%1)").arg(shots));
    gKeepModals = false;
    Check(steps->seen.contains(QStringLiteral("Sélectionnez un modèle")),
          QStringLiteral("\"Facture…\" offers the shipped invoice and credit note (%1)").arg(steps->seen.join(u';')));
    Check(made.contains(QStringLiteral("Aucune application n'a ouvert le document")),
          QStringLiteral("\"Facture…\" makes the document and says where it is (%1)").arg(made));
    QTableView* table = nullptr;
    for (QTableView* candidate : window->findChildren<QTableView*>())
        if (candidate->isVisible() && candidate->model() && uint32_t(candidate->model()->rowCount()) == list->CountRows())
            table = candidate;
    QStringList cells;
    for (int column = 0; table && table->model()->rowCount() > 0 && column < table->model()->columnCount(); ++column)
        cells << table->model()->index(table->model()->rowCount() - 1, column).data().toString();
    Check(std::all_of(listCells.begin(), listCells.end(), [&cells](const QString& c) { return cells.contains(c); }),
          QStringLiteral("the list shows %1 (%2)").arg(listCells.join(u','), cells.join(u'|')));
    Shot(window, shots + QStringLiteral("12-factures"));

    // The document made from the template: its text read back.
    CPFileSpec invoices;
    const QString text = group.GetInvoicesFolder(invoices) ? DocumentText(invoices) : QString();
    for (const QString& wanted : documentWords)
        Check(text.contains(wanted), QStringLiteral("the document shows \"%1\"").arg(wanted));
    Check(!text.contains(QStringLiteral("Avoir à valoir")), "the document is made from the invoice's template");
}

// A payment as the reconciliation leaves it: the one operation not yet cleared, cleared on its day.
void ReconcilePayment(QLMUserPreferences& group, const QString& what)
{
    // The account the invoice was booked in is open: taken as it is, the window keeps its display.
    std::vector<QLMCompte*> open;
    group.GetOpenRudavar(open);
    QLMCompte* compte = open.empty() ? nullptr : open.front();
    Operation op;
    uint32_t position = 0;
    int cleared = 0;
    for (bool more = compte && compte->GetFirstOperation(op, position); more;
         more = compte->GetNextOperation(op, position))
        if (op.Get(Operation::status) != kOpPointe) {
            op.Set(Operation::status, uint8_t(kOpPointe));
            op.Set(Operation::datePointe, op.Get(Operation::date));
            compte->ChangeOperation(position, op);
            ++cleared;
        }
    Check(cleared == 1, QStringLiteral("%1 is booked and reconciled (%2)").arg(what).arg(cleared));
}

// "Calcul de TVA" of "Extras": one column, the invoice's period, with its bases and VAT at the normal rate
// (255,00 and 51,00) and the reduced ones (100,00 + 210,00 and 10,00 + 11,55), whole titles; its declaration and
// its payment, then the declaration after it proposed.
void FirstVATReturn(QMainWindow* window, QLMUserPreferences& group)
{
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front && ClickRow(*displays, "TVA", "Extras"), "\"TVA\" of \"Extras\"");
    WaitFor([front] { return front && dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(front->GetDisplay()); },
            QStringLiteral("\"Calcul de TVA\""));
    auto* vat = front ? dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(front->GetDisplay()) : nullptr;
    Check(vat != nullptr, QStringLiteral("it shows \"Calcul de TVA\" (%1)").arg(front ? front->GetDisplayId() : 0));
    if (!vat)
        return;
    QStringList titles;
    for (int32_t i = 1; i <= vat->CountPeriods(); ++i) {
        QLMCalculTVAItem item;
        Str255 title;
        if (vat->GetPeriod(i, item))
            titles << QString::fromStdString(CPPStringToUTF8String(item.GetTitle(title)));
    }
    Check(vat->CountPeriods() == 1, QStringLiteral("one period, the invoice's (%1)").arg(titles.join(u',')));
    QLMCalculTVAItem period;
    if (vat->CountPeriods() >= 1 && vat->GetPeriod(1, period)) {
        const DeclarationTVA& found = period.constatee;
        const auto amount = [](double value) { return QString::number(value, 'f', 2); };
        Check(std::abs(found.Get(DeclarationTVA::baseN) - 255.0) < 0.005 &&
                  std::abs(found.Get(DeclarationTVA::tvaN) - 51.0) < 0.005,
              QStringLiteral("the normal rate's base and VAT: 255,00 and 51,00 (%1, %2)")
                  .arg(amount(found.Get(DeclarationTVA::baseN)), amount(found.Get(DeclarationTVA::tvaN))));
        Check(std::abs(found.Get(DeclarationTVA::baseR) - 310.0) < 0.005 &&
                  std::abs(found.Get(DeclarationTVA::tvaR) - 21.55) < 0.005,
              QStringLiteral("the reduced rates' base and VAT: 310,00 and 21,55 (%1, %2)")
                  .arg(amount(found.Get(DeclarationTVA::baseR)), amount(found.Get(DeclarationTVA::tvaR))));
    }
    // What the window shows: the period's column under its whole title, as wide as its figures, beside
    // whole box titles; row 8 is the normal rate's VAT, rows 9 and 10 the reduced rates' base and VAT.
    QLMMainWindowTableView* view = vat->GetTableViewOfDisplay();
    // The view of the return shown now: the register shown between takes it away.
    const auto cell = [&view](int16_t line, int16_t k) {
        Str255 text = {0};
        RGBColor colour;
        uint8_t style = 0, align = 0;
        view->GetTable()->GetCellText(line, 1, k, text, &colour, &style, &align);
        return QString::fromStdString(CPPStringToUTF8String(text));
    };
    if (view && view->GetHeaderView(0) && view->GetHeaderView(1)) {
        Str255 title = {0};
        bool extra = false;
        RGBColor colour;
        view->GetHeaderView(1)->GetHeader()->GetItemTitle(1, title, &extra, &colour);
        const QString shown = QString::fromStdString(CPPStringToUTF8String(title));
        Check(view->CountColumns() == 1 && !titles.isEmpty() && shown == titles.first(),
              QStringLiteral("the table shows the period's column (%1 columns, \"%2\")").arg(view->CountColumns()).arg(shown));
        int16_t best = 0, height = 0;
        view->GetHeaderView(0)->ComputeBestSize(best, height);
        Check(view->GetHeaderSize(0) >= best, QStringLiteral("the box titles whole (%1 for %2)")
                                                   .arg(view->GetHeaderSize(0)).arg(best));
        view->GetHeaderView(1)->ComputeBestSize(best, height);
        QWidget* cells = PaneWidget(view->GetCellsView());
        Check(view->GetColumnWidth(1) >= best && cells && cells->width() >= view->GetColumnWidth(1),
              QStringLiteral("the period's title whole and its cells shown (%1 for %2, cells %3 wide)")
                  .arg(view->GetColumnWidth(1)).arg(best).arg(cells ? cells->width() : -1));
        const QStringList figures{cell(7, 1), cell(8, 1), cell(9, 1), cell(10, 1)};
        Check(figures == QStringList({"255,00", "51,00", "310,00", "21,55"}),
              QStringLiteral("the cells read the bases and VAT (%1)").arg(figures.join(u' ')));
    } else {
        Check(false, QStringLiteral("the return has its table view"));
    }
    Shot(window, QStringLiteral("13-calcul-de-tva"));
    // "Imprimer…": the printout holds the box titles, the period and its figures as text.
    const QString printed = PrintedText(window, QStringLiteral("the VAT return"), false);
    for (const char* wanted : {"Base HT taux normal", "TVA taux normal", "255,00", "51,00"})
        Check(printed.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the printed return shows \"%1\" (%2)").arg(QString::fromUtf8(wanted), printed.left(120).simplified()));
    Check(!titles.isEmpty() && printed.contains(titles.first()), "the printed return shows its period");

    // "Nouvelle déclaration": the declaration dialog's "OK", "Oui" to the VAT payment, whose account the
    // chooser asks for in words, "Banque" chosen: the period is declared and its payment planned in "Banque",
    // whose register shows, though the account had no VAT-payment rate.
    QString asks;
    auto steps = std::make_shared<ModalSteps>();
    steps->steps = {
        {QStringLiteral("Déclaration de TVA de"), [](QWidget& dialog) {
             Shot(&dialog, QStringLiteral("14-declaration-de-tva"));
             return Press(dialog, "OK");
         }},
        {QStringLiteral("Créer l'opération de TVA"), [](QWidget& asked) { return Press(asked, "Oui"); }},
        {QStringLiteral("Veuillez indiquer le compte"), [&asks](QWidget& chooser) {
             asks = LabelsOf(chooser).join(u' ');
             Shot(&chooser, QStringLiteral("14b-declaration-compte"));
             return Press(chooser, "OK");
         }},
    };
    gKeepModals = true;
    QObject ticks;
    steps->ticks = &ticks;
    WorkModals(steps);
    CPResourceSet* declarations = vat->GetDeclarationsSet();
    Check(Click(*window, "Nouvelle déclaration"), "\"Nouvelle déclaration\" pressed");
    WaitFor([&steps] { return !StepsLeft(*steps) && !QApplication::activeModalWidget(); },
            QStringLiteral("the declaration's dialog and questions worked"));
    gKeepModals = false;
    Check(!StepsLeft(*steps), QStringLiteral("the dialog, the payment's question and its account's chooser (%1)")
                                  .arg(steps->seen.join(u';')));
    Check(asks.contains(QStringLiteral("Veuillez indiquer le compte :")),
          QStringLiteral("the chooser says what it asks (%1)").arg(asks));
    Check(declarations && declarations->CountResources() == 1,
          QStringLiteral("the declaration is stored (%1)").arg(declarations ? declarations->CountResources() : -1));
    DeclarationTVA declared;
    InitDeclarationTVA(declared);
    if (declarations && declarations->CountResources() >= 1)
        declarations->TryReadResource(declarations->GetIdAtIndex(1), &declared, int32_t(sizeof declared));
    const QString label = QStringLiteral("TVA %1/%2").arg(declared.Get(DeclarationTVA::periode))
                              .arg(declared.Get(DeclarationTVA::annee));
    std::vector<QLMCompte*> open;
    group.GetOpenRudavar(open);
    QStringList planned;
    Operation op;
    uint32_t position = 0;
    for (bool more = !open.empty() && open.front()->GetFirstOperation(op, position); more;
         more = open.front()->GetNextOperation(op, position))
        if (op.Get(Operation::status) == kOpPrevu)
            planned << QStringLiteral("%1 %2").arg(QString::fromStdString(std::string(op.TextView(Operation::libelle))))
                           .arg(op.Get(Operation::montant), 0, 'f', 2);
    Check(planned == QStringList{label + QStringLiteral(" %1").arg(-declared.Get(DeclarationTVA::tvaAReverser), 0, 'f', 2)},
          QStringLiteral("its payment is planned in \"Banque\" (%1; %2 due)")
              .arg(planned.join(u','), QString::number(declared.Get(DeclarationTVA::tvaAReverser))));
    WaitForDisplay(2001, QStringLiteral("the register of the payment"));
    Check(front->GetDisplayId() == 2001, QStringLiteral("the register shows (%1)").arg(front->GetDisplayId()));
    WaitLaidOut(*window, QStringLiteral("the register"));
    Shot(window, QStringLiteral("15-tva-a-reverser-prevue"));

    // Back to the return: the period declared; "Nouvelle déclaration" again, past the question on the payment not yet
    // reconciled, proposes the period after it, and its "Annuler" stores nothing.
    Check(ClickDocument(window, "Atelier Morvan.soc", Qt::CaseInsensitive) && ClickRow(*displays, "TVA", "Extras"),
          "\"TVA\" of \"Extras\" again");
    WaitFor([front] { return dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(front->GetDisplay()); },
            QStringLiteral("\"Calcul de TVA\" again"));
    vat = dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(front->GetDisplay());
    view = vat ? vat->GetTableViewOfDisplay() : nullptr;
    if (!vat || !view)
        return;
    WaitFor([&] { return cell(8, 2) == QStringLiteral("51,00") && vat->GetColumns().GetItemStyle(1) == 1; },
            QStringLiteral("the period shown declared"));
    Check(cell(8, 2) == QStringLiteral("51,00") && cell(8, 3).isEmpty() && vat->GetColumns().GetItemStyle(1) == 1,
          QStringLiteral("the period shows declared (%1, \"%2\", style %3)")
              .arg(cell(8, 2), cell(8, 3)).arg(vat->GetColumns().GetItemStyle(1)));
    Shot(window, QStringLiteral("15-calcul-de-tva-declaree"));
    const QLMCalculTVAItem next(period.kind, period.GetNextStartDate());
    QStringList proposed;
    auto again = std::make_shared<ModalSteps>();
    again->steps = {{QStringLiteral("n'est pas pointé"), [](QWidget& asked) { return Press(asked, "Oui"); }},
                    {QStringLiteral("Déclaration de TVA de"), [&proposed](QWidget& dialog) {
                         const QList<QLineEdit*> fields = VisibleFields(dialog);
                         for (int i = 0; i < std::min(2, int(fields.size())); ++i)
                             proposed << fields[i]->text();
                         Shot(&dialog, QStringLiteral("15b-declaration-suivante"));
                         return Press(dialog, "Annuler");
                     }}};
    gKeepModals = true;
    QObject moreTicks;
    again->ticks = &moreTicks;
    WorkModals(again);
    Check(Click(*window, "Nouvelle déclaration"), "\"Nouvelle déclaration\" pressed again");
    WaitFor([&again] { return !StepsLeft(*again) && !QApplication::activeModalWidget(); },
            QStringLiteral("the second declaration's dialog worked"));
    gKeepModals = false;
    Check(proposed == QStringList({QString::number(next.period), QString::number(next.year)}),
          QStringLiteral("the period after the declared one is proposed (%1)").arg(proposed.join(u'/')));
    Check(declarations->CountResources() == 1,
          QStringLiteral("one declaration stays stored (%1)").arg(declarations->CountResources()));
}

// "Export comptable…" of "Extras": the FEC of the year with both journals, written with no error report
// (program_test.sh checks it by article A47 A-1); the reconciliation question is not met.
void FirstYearFec(QMainWindow* window)
{
    // The rate the VAT payment was made with holds the number of the VAT to pay, 44551, as the group's rates do, where
    // the chart of accounts shows it: the export books every rate the year's operations name.
    std::vector<QLMCompte*> open;
    QLMUserPreferences* group = nullptr;
    if (QLMMainWindow* front = QLMMainWindow::GetFrontWindow())
        if (auto* face = dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()))
            group = &face->GetGroup();
    if (group)
        group->GetOpenRudavar(open);
    CPResourceSet* rates = open.empty() ? nullptr : open.front()->GetTauxTVASet();
    Str255 name;
    CPUTF8StringToPString("TVA", name);
    const ResID payments = rates && rates->HasNamedResource(name) ? rates->GetIdOfName(name) : 0;
    TauxTVA rate;
    Check(payments != 0 && rates->TryReadResource(payments, &rate, int32_t(sizeof rate)),
          "the account holds the VAT-payment rate its payment was made with");
    if (!payments)
        return;
    Check(rate.TextView(TauxTVA::noCompte) == "44551" && rate.Get(TauxTVA::affectation) == 7,
          QStringLiteral("the payment's rate \"TVA\" is numbered 44551 (\"%1\")")
              .arg(QString::fromStdString(std::string(rate.TextView(TauxTVA::noCompte)))));
    CPResourceSet* groupRates = group ? group->GetTauxTVASet() : nullptr;
    TauxTVA shown;
    const ResID listed = groupRates && groupRates->HasNamedResource(name) ? groupRates->GetIdOfName(name) : 0;
    Check(listed != 0 && groupRates->TryReadResource(listed, &shown, int32_t(sizeof shown)) &&
              shown.TextView(TauxTVA::noCompte) == "44551",
          "the group's rates show \"TVA\", numbered 44551");

    // The company was made today: its year is the program's.
    const int current = CPGetCurrentYear();
    const QString yy = QStringLiteral("%1").arg(current % 100, 2, 10, QLatin1Char('0'));
    const QString fec = QDir(Env("XDG_DOCUMENTS_DIR")).filePath(QStringLiteral("FEC %1.txt").arg(current));
    ExportChoices year;
    year.from = QStringLiteral("01/01/") + yy;
    year.upto = QStringLiteral("31/12/") + yy;
    year.bank = true;
    const ExportSeen seen = WorkExportAssistant(window, QStringLiteral("Extras"), QStringLiteral("FEC"), fec,
                                                QStringLiteral("16-export-fec"), year);
    const bool refused = std::any_of(seen.questions.begin(), seen.questions.end(), [](const QString& q) {
        return q.contains(QStringLiteral("erreurs d'exportation"));
    });
    Check(seen.saved && !refused && QFileInfo(fec).size() > 0,
          QStringLiteral("the year's FEC is written with no error report (%1)").arg(seen.questions.join(u'|')));
    std::printf("fec: %s\n", fec.toUtf8().constData());

    // A rate's number taken away, as the chart of accounts' "Effacer" leaves it: the export is refused and the
    // report saved reads in a text editor, UTF-8 with LF.
    const ResID reduced = rates->GetIdOfName(CPUTF8StringToPString("Taux réduit", name));
    Check(reduced != 0 && rates->TryReadResource(reduced, &rate, int32_t(sizeof rate)),
          "the account holds the reduced rate the invoice used");
    if (!reduced)
        return;
    rate.SetText(TauxTVA::noCompte, std::string_view(""));
    rates->WriteResource(reduced, &rate, int32_t(sizeof rate));
    year.report = QDir(Env("XDG_DOCUMENTS_DIR")).filePath(QStringLiteral("Rapport %1.txt").arg(current));
    const QString refusedFile = QDir(Env("XDG_DOCUMENTS_DIR")).filePath(QStringLiteral("FEC refusé.txt"));
    const ExportSeen second = WorkExportAssistant(window, QStringLiteral("Extras"), QStringLiteral("FEC"), refusedFile,
                                                  QStringLiteral("17-export-refuse"), year);
    QFile report(year.report);
    const QByteArray bytes = report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray();
    Check(bytes.contains("\tTaux de TVA sans no de compte (\xC3\xA0 donner dans Param\xC3\xA8tres du compte > Taux de TVA, "
                         "ou du groupe)\tTaux r\xC3\xA9"
                         "duit\n") &&
              !bytes.contains('\r'),
          QStringLiteral("the refused export's report reads as UTF-8 with LF (%1; %2)")
              .arg(QString::fromUtf8(bytes.left(200)), second.questions.join(u'|')));
}

void NewCompanyScenario(QMainWindow* window)
{
    const QString folder = QDir(Env("XDG_DOCUMENTS_DIR")).filePath(QStringLiteral("Atelier Morvan"));
    QDir().mkpath(Env("XDG_DOCUMENTS_DIR"));
    QAction* command = EnabledMenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Nouveau groupe de comptes"));
    Check(command != nullptr, "\"Nouveau groupe de comptes…\" of \"Fichier\"");
    if (!command)
        return;
    auto steps = std::make_shared<ModalSteps>();
    bool finEnabled = false;
    steps->steps = {
        {QStringLiteral(""), [&](QWidget& modal) {
             auto* files = qobject_cast<QFileDialog*>(&modal);
             if (!files)
                 return false;
             QAbstractButton* save = TypeSaveName(*files, folder);
             Shot(&modal, QStringLiteral("01-nouvelle-societe"));
             if (save)
                 QTest::mouseClick(save, Qt::LeftButton);
             return save != nullptr;
         }},
        {QStringLiteral("Assistant du Groupe de comptes"), [&](QWidget& a) {
             Shot(&a, QStringLiteral("02-assistant-bienvenue"));
             for (int page = 2; page <= 4; ++page)
                 Click(a, "Suite");
             // The buttons follow the model chosen; the import's note, answered from inside its own loop, is
             // over once the assistant is the modal window again.
             const auto enabled = [&a](const char* text) {
                 return WaitFor([&a, text] {
                     QAbstractButton* button = ButtonOf(a, text);
                     return QApplication::activeModalWidget() == &a && button && button->isEnabled();
                 }, QStringLiteral("\"%1\" enabled").arg(QString::fromUtf8(text)));
             };
             // "Catégories courantes", then "Catégories d'entreprise".
             Check(ClickListRow(a, 1), "the categories page offers two models");
             enabled("Ajouter les catégories");
             Shot(&a, QStringLiteral("03-assistant-categories"));
             CloseNoteOver(a);
             Click(a, "Ajouter les catégories");
             enabled("Suite");
             Click(a, "Suite");
             Check(ClickListRow(a, 0), "the VAT page offers \"Taux français\"");
             enabled("Ajouter les taux de TVA");
             CloseNoteOver(a);
             Click(a, "Ajouter les taux de TVA");
             enabled("Fin");
             const QAbstractButton* fin = ButtonOf(a, "Fin");
             finEnabled = fin && fin->isEnabled();
             Shot(&a, QStringLiteral("04-assistant-taux"));
             Click(a, "Fin");
             return true;
         }},
        {QStringLiteral("Souhaitez-vous créer un premier compte"), [](QWidget& question) {
             Shot(&question, QStringLiteral("05-premier-compte"));
             return Click(question, "Oui");
         }},
        {QStringLiteral("Assistant de création de comptes"), [](QWidget& a) {
             Click(a, "Suite");
             Click(a, "Compte vide");
             Click(a, "Suite");
             for (QLineEdit* line : a.findChildren<QLineEdit*>())
                 if (line->isVisible()) {
                     line->selectAll();
                     Type(line, QStringLiteral("Banque"));
                 }
             Shot(&a, QStringLiteral("06-premier-compte-nom"));
             Click(a, "Suite");
             return true;
         }},
    };
    gKeepModals = true;
    QObject ticks;
    steps->ticks = &ticks;
    WorkModals(steps);
    command->trigger();
    WaitFor([&steps] { return !StepsLeft(*steps) && !QApplication::activeModalWidget() && QLMMainWindow::GetFrontWindow() &&
                              QLMMainWindow::GetFrontWindow()->GetGroup(); },
            QStringLiteral("the new company's windows worked and the company open"));
    gKeepModals = false;
    Check(steps->seen.size() == 4, QStringLiteral("the save panel, the assistant, the question and the account's "
                                                  "assistant were shown (%1)")
                                       .arg(steps->seen.join(u';')));
    Check(finEnabled, "\"Fin\" is enabled after the rates were added");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    QLMUserPreferences* group = face ? &face->GetGroup() : nullptr;
    Check(group != nullptr, "the new company is open");
    if (!group)
        return;
    Check(group->GetCompteCount() == 1, QStringLiteral("it holds its first account (%1)").arg(group->GetCompteCount()));
    Check(group->GetTauxTVASet()->CountResources() == 8,
          QStringLiteral("it holds the eight French rates (%1)").arg(group->GetTauxTVASet()->CountResources()));
    Shot(window, QStringLiteral("07-societe"));

    // While the account's register shows, "Groupe" > "Clients" > "Liste des clients" chosen with the pointer
    // shows the company's clients.
    const Chosen clients = ChooseWithPointer(window, {QStringLiteral("Groupe"), QStringLiteral("Clients"),
                                                      QStringLiteral("Liste des clients")});
    WaitForDisplay(3031, QStringLiteral("the clients"));
    Check(clients == Chosen::kChosen && front->GetDisplayId() == 3031,
          QStringLiteral("\"Liste des clients\" of \"Groupe\" over the register shows the clients (%1)")
              .arg(front->GetDisplayId()));
    Shot(window, QStringLiteral("08-liste-des-clients"));

    InvoiceWithDocument(window, *group,
                        {{QStringLiteral("P1"), QStringLiteral("3"), QStringLiteral("15")},
                         {QStringLiteral("P2"), QStringLiteral("2"), QStringLiteral("0")},
                         {QStringLiteral("P3"), QStringLiteral("7"), QStringLiteral("0")}},
                        {QStringLiteral("Dupont SA"), QStringLiteral("565,00"), QStringLiteral("72,55"),
                         QStringLiteral("637,55")},
                        {QStringLiteral("FACTURE"), QStringLiteral("Dupont SA"), QStringLiteral("565,00"),
                         QStringLiteral("72,55"), QStringLiteral("637,55"), QStringLiteral("FR40303265045"),
                         QStringLiteral("L441-10"), QStringLiteral("40 €"), QStringLiteral("Prestation de conseil"),
                         QStringLiteral("5,5%")},
                        QString());
    ReconcilePayment(*group, QStringLiteral("the invoice's payment"));
    FirstVATReturn(window, *group);
    ReconcilePayment(*group, QStringLiteral("the VAT paid"));
    FirstYearFec(window);
    // A rate typed in an operation numbered in the group's list of the company made here, "Non" to carrying it.
    NumberRateAnswerNon(window, "Atelier Morvan.soc", "TVA 20", QStringLiteral("18-taux-numerote-non"));

    // Killed by the step (kill -9, once it has said its pid in the file QLM_PROGRAM_PIDFILE names): the company's
    // file, read again by "premierefacturetva" after the kill and after a quit.
    CPFileSpec spec;
    group->GetFileSpec(spec);
    std::printf("societe: %s\n", CPFileSpecToUTF8Path(spec).c_str());
    std::fflush(stdout);
    AwaitTheKill();
}

// Started again on the new company (killed, or quit): the group's VAT-payment rate "TVA" and the one of "Banque" the
// payment was planned with still hold 44551; a rate typed then numbered in the group's list and "Non" to carrying it
// leave the list and the menu bar, the displays built by the program's start.
void PaymentRateAgainScenario(QMainWindow* window)
{
    QLMUserPreferences* group = nullptr;
    if (QLMMainWindow* front = QLMMainWindow::GetFrontWindow())
        if (auto* face = dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()))
            group = &face->GetGroup();
    Check(group != nullptr, "the new company is open");
    if (!group)
        return;
    Str255 name;
    CPUTF8StringToPString("TVA", name);
    const auto number = [&name](CPResourceSet* rates) {
        TauxTVA rate;
        if (!rates || !rates->HasNamedResource(name) ||
            !rates->TryReadResource(rates->GetIdOfName(name), &rate, int32_t(sizeof rate)))
            return QStringLiteral("none");
        return QString::fromStdString(std::string(rate.TextView(TauxTVA::noCompte)));
    };
    QStringList accounts;
    for (int16_t p = 1; p <= group->GetCompteCount(); ++p)
        if (QLMCompte* compte = group->OpenCompteAt(p, false, false)) {
            Str255 title;
            compte->GetName(title);
            accounts << QStringLiteral("%1 %2").arg(QString::fromStdString(CPPStringToUTF8String(title)),
                                                    number(compte->GetTauxTVASet()));
        }
    Check(number(group->GetTauxTVASet()) == QStringLiteral("44551") &&
              accounts.contains(QStringLiteral("Banque 44551")),
          QStringLiteral("the group's rate \"TVA\" and the account's hold 44551 (%1; %2)")
              .arg(number(group->GetTauxTVASet()), accounts.join(u',')));
    // One run after the kill, one after the quit: each types a rate of its own.
    Str255 first;
    CPUTF8StringToPString("Taux saisi après l'arrêt", first);
    const bool again = group->GetTauxTVASet()->HasNamedResource(first);
    NumberRateAnswerNon(window, "Atelier Morvan.soc", again ? "Taux saisi après Quitter" : "Taux saisi après l'arrêt",
                        again ? QStringLiteral("taux-numerote-non-quitte") : QStringLiteral("taux-numerote-non-tue"));
}

// The example company's group, selected after an account, with the rates the new company's assistant
// brings, which the catalogue's articles name; null when it does not show.
QLMUserPreferences* ExampleGroupWithRates(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    if (!face)
        return nullptr;
    QLMUserPreferences& group = face->GetGroup();
    for (const auto& [name, taux, kind] : {std::tuple{"Taux normal", 20.0, 1}, {"Taux intermédiaire", 10.0, 2},
                                           {"Taux réduit", 5.5, 2}}) {
        TauxTVA rate;
        InitTauxTVA(rate);
        rate.Set(TauxTVA::taux, taux);
        rate.Set(TauxTVA::affectation, uint8_t(1));
        rate.Set(TauxTVA::typeOfTaux, uint8_t(kind));
        Str255 text;
        group.GetTauxTVASet()->AddResource(group.GetTauxTVASet()->NewUniqueId(), CPUTF8StringToPString(name, text),
                                           &rate, int32_t(sizeof rate));
    }
    return &group;
}

// In the example company, an invoice of three lines typed with the quantities 82,9, 0,004 and 2,99: its
// document made from the shipped template prints each quantity as typed beside its line's total.
void InvoiceQuantitiesScenario(QMainWindow* window)
{
    QLMUserPreferences* group = ExampleGroupWithRates(window);
    if (!group)
        return;
    InvoiceWithDocument(window, *group,
                        {{QStringLiteral("P1"), QStringLiteral("82,9"), QStringLiteral("0")},
                         {QStringLiteral("P2"), QStringLiteral("0,004"), QStringLiteral("0")},
                         {QStringLiteral("P3"), QStringLiteral("2,99"), QStringLiteral("0")}},
                        {QStringLiteral("Dupont SA")},
                        {QStringLiteral(">82,9<"), QStringLiteral(">0,004<"), QStringLiteral(">2,99<"),
                         QStringLiteral("8290,00"), QStringLiteral("0,20"), QStringLiteral("89,70")},
                        QStringLiteral("quantites-"));
}

// In the example company whose invoice template is the shipped one as LibreOffice saves it ("Facture.odt",
// put there by its step): "Facture…" of an invoice of two lines fills it inside its archive, the invoice's
// number, client, lines and totals in its text and the company's name in its footer. The document's place is
// printed ("odt: "), for its step to test the archive.
void InvoiceOpenDocumentScenario(QMainWindow* window)
{
    QLMUserPreferences* group = ExampleGroupWithRates(window);
    if (!group)
        return;
    InvoiceWithDocument(window, *group,
                        {{QStringLiteral("P1"), QStringLiteral("3"), QStringLiteral("0")},
                         {QStringLiteral("P2"), QStringLiteral("2"), QStringLiteral("0")}},
                        {QStringLiteral("Dupont SA"), QStringLiteral("470,00")},
                        {QStringLiteral("Dupont SA"), QStringLiteral("Prestation de conseil"), QStringLiteral("Travaux"),
                         QStringLiteral("400,00"), QStringLiteral("70,00"), QStringLiteral("470,00"),
                         QStringLiteral("Atelier Morvan SARL")},
                        QStringLiteral("odt-"));
    CPFileSpec invoices;
    const QStringList made = group->GetInvoicesFolder(invoices)
                                 ? QDir(QString::fromStdString(CPFileSpecToUTF8Path(invoices)))
                                       .entryList({QStringLiteral("*.odt")}, QDir::Files)
                                 : QStringList();
    Check(made.size() == 1, QStringLiteral("one document is made from \"Facture.odt\" (%1)").arg(made.join(u',')));
    if (made.size() != 1)
        return;
    // Named by the invoice's number, which its text shows.
    const QString number = QFileInfo(made.front()).completeBaseName();
    Check(DocumentText(invoices).contains(number), QStringLiteral("the document shows its number %1").arg(number));
    std::printf("odt: %s/%s\n", CPFileSpecToUTF8Path(invoices).c_str(), made.front().toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

const ProgramScenarios kNewCompanyScenarios{{
    {"premierefacture", NewCompanyScenario},
    {"premierefacturetva", PaymentRateAgainScenario},
    {"facturequantites", InvoiceQuantitiesScenario},
    {"factureodt", InvoiceOpenDocumentScenario},
}};

} // namespace program_test
