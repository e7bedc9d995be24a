// "Devis / BL / Factures" and the money of its invoices where it goes: an invoice booked and part paid in its editor,
// divided, each part's operation in the register at its balance and the first one settled by "Régler…"; an invoice
// part paid by "Régler…" in the register, undone and redone, then edited, its payment kept; invoices paid in parts in
// their editor, whose VAT the VAT return of their month finds whole; the invoices' numbers, each taken once by every
// road, through a kill and a quit.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "app/QLMMainWindow.h"
#include "business/invoicing/QLMUserFactures.h"
#include "business/invoicing/QLMUserFacturesBottomView.h"
#include "business/invoicing/QLMUserFacturesView.h"
#include "business/vat/QLMCalculTVAItem.h"
#include "business/vat/QLMUserTVA.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "group/Facture.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeCalculTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "records/FactureHeaderRecords.h"
#include "records/UserTiers.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableHeader.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace program_test {
// Named so that its helpers meet no other file's in a unity batch.
namespace file_qlm_program_invoice_payments_test {

// An amount as the French fields show it: "209,96".
QString Shown(double amount) { return QString::fromStdString(CPAmountToFixedText(amount, 2)).replace(u'.', u','); }

// "Devis / BL / Factures" of the example company shown; its display, or null, said.
QLMMainWindowGroupeFacturesDisplay* Invoices(QMainWindow* window)
{
    const bool shown = ShowsInvoices(window);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = shown && front ? dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, "\"Devis / BL / Factures\" shows the invoices");
    return display;
}

// The visible table with a row for each of the display's rows, or null.
QTableView* RowsTable(QMainWindow* window, uint32_t rows)
{
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->model() && uint32_t(table->model()->rowCount()) == rows)
            return table;
    return nullptr;
}

// The group's id of the account of that name, 0 without one.
ResID CompteIdOf(QLMUserPreferences& group, const char* name)
{
    for (int16_t position = 1; position <= group.GetCompteCount(); ++position) {
        ResID id = 0;
        Str255 text;
        if (group.GetCompteIdAt(position, id) && group.GetRudavarSet()->GetResourceName(id, text) &&
            CPPStringToUTF8String(text) == std::string(name) + ".cpt")
            return id;
    }
    return 0;
}

// A sales rate of goods of the group, normal or reduced, as its dialog adds it; its id.
ResID AddSalesRate(QLMUserPreferences& group, const char* name, double taux, bool reduced)
{
    TauxTVA rate;
    InitTauxTVA(rate);
    rate.Set(TauxTVA::taux, taux);
    SetTauxTVAKind(rate, reduced ? 2 : 1);
    Str255 text;
    const ResID id = group.GetTauxTVASet()->NewUniqueId();
    group.GetTauxTVASet()->AddResource(id, CPUTF8StringToPString(name, text), &rate, int32_t(sizeof rate));
    return id;
}

// A line of a new catalogue article of that reference at that rate.
LigneFacture SaleLine(QLMUserPreferences& group, const char* reference, ResID rate, double quantity, double pu)
{
    Article article;
    InitArticle(article);
    article.SetText(Article::reference, std::string_view(reference));
    article.Set(Article::pu, pu);
    article.Set(Article::tva, int16_t(rate));
    article.Set(Article::catalogue, uint8_t(1));
    Str255 name;
    const ResID id = group.GetArticlesSet()->NewUniqueId();
    group.GetArticlesSet()->AddResource(id, CPUTF8StringToPString(reference, name), &article, int32_t(sizeof article));
    LigneFacture line;
    InitLigneFacture(line);
    line.Set(LigneFacture::article, id);
    line.SetText(LigneFacture::reference, std::string_view(reference));
    line.SetText(LigneFacture::libelle, std::string_view(reference));
    line.Set(LigneFacture::quantity, quantity);
    line.Set(LigneFacture::pu, pu);
    line.Set(LigneFacture::tauxTVA, int16_t(rate));
    return line;
}

// The example company's number of this month's n-th invoice: "F", the year and the month in two digits each, then
// the month's counter in four ("F27010001" the first of January 2027), as its numbering is set.
QString MonthsInvoiceNumber(int n)
{
    const CPDate today = CPGetCurrentDate();
    return QStringLiteral("F%1%2%3")
        .arg(CPGetYear(today) % 100, 2, 10, QChar(u'0'))
        .arg(CPGetMonth(today), 2, 10, QChar(u'0'))
        .arg(n, 4, 10, QChar(u'0'));
}

// An invoice of the first of this month, nothing paid, as its editor stores it with "Compte courant" as the
// invoices' account: its number taken from the group's counter (said when it is not the month's n-th), its totals
// computed, listed; its reference.
uint32_t StoreInvoice(QLMMainWindowGroupeFacturesDisplay& display, int n, const char* libelle,
                      std::vector<LigneFacture> lines)
{
    QLMUserPreferences& group = display.QLMUserFactures::GetGroup();
    Facture invoice(&group);
    const CPDate today = CPGetCurrentDate();
    const CPDate day = CPMakeDate(1, CPGetMonth(today), CPGetYear(today));
    int64_t counter = 0;
    Str255 taken;
    group.GetNextFactureNumber(counter, day, taken, true);
    const QString numero = MonthsInvoiceNumber(n);
    Check(QString::fromStdString(CPPStringToUTF8String(taken)) == numero,
          QStringLiteral("the invoice takes the number %1 (%2)")
              .arg(numero, QString::fromStdString(CPPStringToUTF8String(taken))));
    invoice.header.SetText(FactureHeader::numero, CPPStringView(taken));
    invoice.header.SetText(FactureHeader::libelle, std::string_view(libelle));
    invoice.header.Set(FactureHeader::etat, uint8_t(3));
    invoice.header.Set(FactureHeader::date, day);
    invoice.header.Set(FactureHeader::mois, int16_t(CPGetMonth(today)));
    invoice.header.Set(FactureHeader::compte, int16_t(CompteIdOf(group, "Compte courant")));
    invoice.lignes = std::move(lines);
    double ht = 0, tva = 0, ttc = 0, eco = 0, achat = 0;
    invoice.ComputeTotals(group.GetArticlesSet(), group.GetTauxTVASet(), nullptr, ht, tva, ttc, eco, achat,
                          group.GetDecimals());
    invoice.header.Set(FactureHeader::total_ht, ht);
    invoice.header.Set(FactureHeader::total_tva, tva);
    invoice.header.Set(FactureHeader::total_ttc, ttc);
    invoice.header.Set(FactureHeader::solde, ttc);
    uint32_t reference = 0, row = 0;
    group.StoreNewFacture(invoice, reference, false);
    display.ShowAll();
    WaitFor([&] { return display.FindRow(reference, row); },
            QStringLiteral("\"%1\" listed").arg(numero));
    return reference;
}

// One act on the editor; whether it was done (what it needs was laid out).
using EditorAct = std::function<bool(QWidget&)>;

// The editor that open() shows worked from a timer, one act a half second, each on what the act before laid out. A
// window over the editor is noted and closed, the editor then cancelled. What the windows over it said.
QStringList WorkEditor(const std::function<void()>& open, const std::vector<EditorAct>& acts, const QString& what)
{
    gKeepModals = true;
    QPointer<QWidget> editor;
    QStringList said;
    size_t step = 0;
    int shown = 0;
    bool opened = false, ended = false;
    QObject context;
    std::function<void()> work = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            ended = opened;
            if (!ended)
                QTimer::singleShot(250, &context, work);
            return;
        }
        // Worked once its own loop runs: shown for three ticks.
        if (!opened && ++shown < 3) {
            QTimer::singleShot(250, &context, work);
            return;
        }
        if (!opened) {
            editor = modal;
            opened = true;
        }
        if (modal != editor.data()) {
            said << LabelsOf(*modal).join(u' ');
            CloseModal(modal);
            step = acts.size() + 1;
        } else if (step > acts.size()) {
            Click(*modal, "Annuler");
        } else if (step < acts.size() && acts[step](*modal)) {
            ++step;
        }
        QTimer::singleShot(500, &context, work);
    };
    QTimer::singleShot(250, &context, work);
    open();
    WaitFor([&ended] { return ended && !QApplication::activeModalWidget(); }, what);
    gKeepModals = false;
    return said;
}

// The editor's tab of that title clicked.
EditorAct ClickTab(const QString& title)
{
    return [title](QWidget& editor) {
        for (QTabWidget* tabs : editor.findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i).startsWith(title)) {
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
                    return true;
                }
        return false;
    };
}

// The visible enabled button whose text starts so, or null.
QAbstractButton* ButtonStarting(QWidget& editor, const QString& text)
{
    for (QAbstractButton* b : editor.findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && b->text().startsWith(text))
            return b;
    return nullptr;
}

// The box whose text starts so checked by a click of its square; done at once when it is not there and may be left.
EditorAct CheckBox(const QString& text, bool needed)
{
    return [text, needed](QWidget& editor) {
        QAbstractButton* box = ButtonStarting(editor, text);
        if (box && !box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        return box != nullptr || !needed;
    };
}

// The visible button of that text, or null.
QAbstractButton* ButtonNamed(QWidget& window, const QString& text)
{
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text() == text)
            return b;
    return nullptr;
}

// The radio button of that text clicked, then the amount typed in the first field right of it, on its row, and Tab;
// false when either is not there or the field is disabled.
bool TypeAmountAfter(QWidget& window, const QString& radio, double amount)
{
    QAbstractButton* button = ButtonNamed(window, radio);
    if (!button || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    const QRect at(button->mapTo(&window, QPoint()), button->size());
    QLineEdit* field = nullptr;
    for (QLineEdit* line : window.findChildren<QLineEdit*>()) {
        const QRect r(line->mapTo(&window, QPoint()), line->size());
        if (line->isVisible() && std::abs(r.center().y() - at.center().y()) <= 8 && r.left() >= at.right() &&
            (!field || r.left() < field->mapTo(&window, QPoint()).x()))
            field = line;
    }
    if (!field || !field->isEnabled())
        return false;
    Type(field, Shown(amount));
    Key(field, Qt::Key_Tab, Qt::NoModifier);
    return true;
}

// The invoice's editor opened with Return on its row and worked by the acts. What windows over the editor said.
QStringList EditInEditor(QMainWindow* window, QLMMainWindowGroupeFacturesDisplay& display, uint32_t reference,
                         const std::vector<EditorAct>& acts, const QString& what)
{
    uint32_t row = 0;
    QTableView* table = display.FindRow(reference, row) ? RowsTable(window, display.CountRows()) : nullptr;
    Check(table != nullptr && row != 0, "the invoice's row is listed");
    if (!table || row == 0)
        return {QStringLiteral("no row")};
    return WorkEditor([&] {
        table->setFocus(Qt::OtherFocusReason);
        display.GetList().SelectOneLine(int32_t(row) - 1);
        Key(table, Qt::Key_Return, Qt::NoModifier);
    }, acts, what);
}

// The invoice's editor opened with Return on its row; on "Opération & Règlement", "Créer l'opération…" checked when
// it shows, "Ajouter un règlement partiel ou total" checked, then the amount typed after "de" (none: "du solde" left
// chosen), "OK". What windows over the editor said.
QStringList PayInEditor(QMainWindow* window, QLMMainWindowGroupeFacturesDisplay& display, uint32_t reference,
                        double amount)
{
    std::vector<EditorAct> acts = {ClickTab(QStringLiteral("Opération")),
                                   CheckBox(QStringLiteral("Créer l'opération"), false),
                                   CheckBox(QStringLiteral("Ajouter un règlement"), true)};
    if (amount != 0)
        acts.push_back([amount](QWidget& editor) { return TypeAmountAfter(editor, QStringLiteral("de"), amount); });
    acts.push_back([](QWidget& editor) { return Click(editor, "OK"); });
    return EditInEditor(window, display, reference, acts,
                        QStringLiteral("the payment of %1 confirmed")
                            .arg(amount != 0 ? Shown(amount) : QStringLiteral("du solde")));
}

// The editor's lines grid, when it holds a line; else null.
QListView* LinesOf(QWidget& editor)
{
    for (QListView* view : editor.findChildren<QListView*>())
        if (view->isVisible() && view->model() && view->model()->rowCount() >= 1)
            return view;
    return nullptr;
}

// The acts that take the editor's first line out on "Articles", when its reference reads so: the line chosen, its
// reference and designation emptied. The references taken are noted.
std::vector<EditorAct> TakeOutFirstLine(const QString& wanted, QStringList& taken)
{
    // The line entry's reference and designation: the first two fields of its row, left to right.
    const auto entry = [](QWidget& editor) {
        QList<QLineEdit*> fields;
        QWidget* page = nullptr;
        for (QTabWidget* tabs : editor.findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QStringLiteral("Articles"))
                    page = tabs->widget(i);
        for (QLineEdit* field : page ? page->findChildren<QLineEdit*>() : QList<QLineEdit*>())
            if (field->isVisible())
                fields << field;
        const auto at = [page](QWidget* w) { return w->mapTo(page, QPoint()); };
        std::sort(fields.begin(), fields.end(), [&](QLineEdit* a, QLineEdit* b) {
            return at(a).y() != at(b).y() ? at(a).y() < at(b).y() : at(a).x() < at(b).x();
        });
        return fields;
    };
    return {[](QWidget& editor) {
                QListView* view = LinesOf(editor);
                if (!view)
                    return false;
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  view->visualRect(view->model()->index(0, 0)).center());
                return true;
            },
            [&taken, wanted, entry](QWidget& editor) {
                const QList<QLineEdit*> fields = entry(editor);
                if (fields.size() < 2 || fields[0]->text() != wanted)
                    return false;
                taken << fields[0]->text();
                for (QLineEdit* field : {fields[0], fields[1]}) {
                    field->setFocus(Qt::MouseFocusReason);
                    field->selectAll();
                    Key(field, Qt::Key_Backspace, Qt::NoModifier);
                }
                return true;
            }};
}

// The register's operation of that label chosen with the pointer and settled by "Édition" > "Régler…": "Règlement"
// worked by the act given, then "Oui" to "Mettre à jour le solde de la facture…". Whether both were seen.
bool SettleWithPointer(QMainWindow* window, QLMMainWindowCompteListDisplay& shown, const char* label,
                       const std::function<bool(QWidget&)>& settle, const QString& shot)
{
    QTableView* operations = RegisterTable(window, shown);
    const int32_t line = LineOf(shown, label, nullptr);
    Check(operations != nullptr && line > 0, QStringLiteral("\"%1\" is listed").arg(QString::fromUtf8(label)));
    if (!operations || line <= 0)
        return false;
    const QModelIndex at = operations->model()->index(line - 1, 0);
    operations->scrollTo(at);
    PointerClick(operations->viewport(), operations->visualRect(at).center());
    WaitFor([operations, line] { return operations->selectionModel()->isRowSelected(line - 1, QModelIndex()); },
            QStringLiteral("\"%1\" chosen").arg(QString::fromUtf8(label)));
    Shot(window, shot);
    GiveBackFocus(window);
    gKeepModals = true;
    QObject ticks;
    auto steps = std::make_shared<ModalSteps>();
    steps->ticks = &ticks;
    steps->steps = {{QStringLiteral("Règlement"), settle},
                    {QStringLiteral("Mettre à jour le solde de la facture"), [](QWidget& modal) {
                         QAbstractButton* button = ButtonOf(modal, "Oui");
                         if (button)
                             PointerClickFromTick(button, button->rect().center());
                         return button != nullptr;
                     }}};
    WorkModals(steps);
    Check(ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Régler…")}) == Chosen::kChosen,
          "\"Régler…\" is chosen with the pointer");
    WaitFor([&steps] { return !StepsLeft(*steps) && !QApplication::activeModalWidget(); },
            QStringLiteral("the settlement and its question answered"));
    gKeepModals = false;
    Check(steps->seen.size() == 2, QStringLiteral("\"Règlement\" and the invoice's question (%1)")
                                       .arg(steps->seen.join(u'|')));
    return steps->seen.size() == 2;
}

// "OK" of the window clicked with the pointer from a tick; whether it is there.
bool PressOK(QWidget& modal)
{
    QAbstractButton* button = ButtonOf(modal, "OK");
    if (button)
        PointerClickFromTick(button, button->rect().center());
    return button != nullptr;
}

FactureHeader HeaderOf(QLMUserPreferences& group, uint32_t reference)
{
    FactureHeader header;
    InitFactureHeader(header);
    group.ReadFactureHeader(reference, header);
    return header;
}

// The other document than the one given whose number is not empty and whose total is that one: 0 when none.
uint32_t OtherOfTotal(QLMUserPreferences& group, uint32_t but, double total)
{
    FactureHeader h;
    uint32_t reference = 0;
    for (bool more = group.GetFirstFactureHeader(h, reference); more; more = group.GetNextFactureHeader(h, reference))
        if (reference != but && CPAmountsEqual(h.Get(FactureHeader::total_ttc), total))
            return reference;
    return 0;
}

// This month's first invoice, of Atelier Roux, 338,80 HT, 25,16 of VAT, 363,96: FAR65 and PDM500 at 5,5 %, the delivery
// LIV at 20 %, articles and rates of their own added to the group; its reference.
uint32_t StoreAtelierRoux(QLMMainWindowGroupeFacturesDisplay& display)
{
    QLMUserPreferences& group = display.QLMUserFactures::GetGroup();
    const ResID reduced = AddSalesRate(group, "Ventes 5,5 %", 5.5, true);
    const ResID normal = AddSalesRate(group, "Ventes 20 %", 20, false);
    return StoreInvoice(display, 1, "Facture - Atelier Roux",
                        {SaleLine(group, "FAR65", reduced, 1, 193.80), SaleLine(group, "PDM500", reduced, 2, 50),
                         SaleLine(group, "LIV", normal, 1, 45)});
}

// The row of that document chosen with the pointer, alone.
bool ChooseRow(QMainWindow* window, QLMMainWindowGroupeFacturesDisplay& display, uint32_t reference,
               const QString& what)
{
    uint32_t row = 0;
    QTableView* table = display.FindRow(reference, row) ? RowsTable(window, display.CountRows()) : nullptr;
    if (!table || row == 0)
        return false;
    const QModelIndex index = table->model()->index(int(row) - 1, 0);
    table->scrollTo(index);
    PointerClick(table->viewport(), table->visualRect(index).center());
    return WaitFor([table, row] { return table->selectionModel()->selectedRows().size() == 1 &&
                                         table->selectionModel()->isRowSelected(int(row) - 1, QModelIndex()); },
                   QStringLiteral("%1's row chosen alone").arg(what));
}

// This month's first invoice, of Atelier Roux, 338,80 HT, 25,16 of VAT, 363,96: FAR65 and PDM500 at 5,5 %, the delivery
// LIV at 20 %. Booked on "Compte courant" and paid 100,00 in its editor; its row chosen with the pointer, "Édition" >
// "Scinder…" chosen with the pointer, and in the editor of the new part the lines FAR65 and PDM500 taken out (their
// reference and designation emptied), then "OK": the invoice keeps 309,96 of which 209,96 due, the new part 54,00;
// "Édition" offers no undo of it, its "Annuler" disabled under the pointer. The register of "Compte courant" shows
// "(solde)" at 209,96 and the new part's operation at 54,00, the 263,96 gone; that first operation chosen with the
// pointer and settled by "Édition" > "Régler…", "Oui" to "Mettre à jour le solde de la facture…": the invoice at 0,00
// and settled, and listed so.
void DividedInvoiceSettledScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = Invoices(window);
    if (!display)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    const uint32_t reference = StoreAtelierRoux(*display);
    Check(HeaderOf(group, reference).Get(FactureHeader::total_ttc) == 363.96, "the invoice of 363,96");
    QStringList said = PayInEditor(window, *display, reference, 100);
    FactureHeader paid = HeaderOf(group, reference);
    Check(said.isEmpty() && paid.Get(FactureHeader::solde) == 263.96 && paid.Get(FactureHeader::operation) != 0,
          QStringLiteral("booked and paid 100,00 in its editor, 263,96 due (%1; %2)")
              .arg(Shown(paid.Get(FactureHeader::solde)), said.join(u'|')));

    // "Scinder…" with the pointer over its row alone; the new part's editor leaves LIV alone.
    if (!ChooseRow(window, *display, reference, QStringLiteral("the invoice")))
        return;
    GiveBackFocus(window);
    const uint32_t before = display->CountRows();
    QStringList taken;
    std::vector<EditorAct> acts = {ClickTab(QStringLiteral("Articles"))};
    for (const QString& line : {QStringLiteral("FAR65"), QStringLiteral("PDM500")})
        for (EditorAct& act : TakeOutFirstLine(line, taken))
            acts.push_back(std::move(act));
    int left = -1;
    acts.push_back([&](QWidget& editor) {
        QListView* view = LinesOf(editor);
        left = view ? view->model()->rowCount() : 0;
        Shot(&editor, QStringLiteral("facture-scindee-editeur"));
        return Click(editor, "OK");
    });
    said = WorkEditor([&] {
        Check(ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Scinder…")}) == Chosen::kChosen,
              "\"Scinder…\" is chosen with the pointer");
    }, acts, QStringLiteral("the new part confirmed"));
    WaitFor([&] { return display->CountRows() == before + 1; }, QStringLiteral("the new part listed"));
    const uint32_t part = OtherOfTotal(group, reference, 54.0);
    const FactureHeader a = HeaderOf(group, reference), b = HeaderOf(group, part);
    Check(said.isEmpty() && taken.size() == 2 && left == 1 && part != 0,
          QStringLiteral("FAR65 and PDM500 taken out of the new part, LIV left (%1; %2 left; %3)")
              .arg(taken.join(u',')).arg(left).arg(said.join(u'|')));
    Check(a.Get(FactureHeader::total_ttc) == 309.96 && a.Get(FactureHeader::solde) == 209.96 &&
              b.Get(FactureHeader::solde) == 54.0,
          QStringLiteral("the invoice keeps 309,96 of which %1 due, the new part %2 due")
              .arg(Shown(a.Get(FactureHeader::solde)), Shown(b.Get(FactureHeader::solde))));

    // The divide made and replaced operations of the account, which an undo of the documents would leave behind:
    // "Édition" offers no undo of it, and its "Annuler" chosen with the pointer does nothing.
    GiveBackFocus(window);
    QAction* undo = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Annuler"));
    const QString undoText = undo ? undo->text() : QString();
    const bool undoEnabled = undo && undo->isEnabled();
    const Chosen undoChosen = ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Annuler")});
    const FactureHeader afterUndo = HeaderOf(group, reference);
    Check(undoText == QStringLiteral("Annuler") && !undoEnabled && undoChosen == Chosen::kDisabled &&
              display->CountRows() == before + 1 &&
              afterUndo.Get(FactureHeader::operation) == a.Get(FactureHeader::operation) &&
              afterUndo.Get(FactureHeader::solde) == 209.96,
          QStringLiteral("\"Édition\" offers no undo of the divide (\"%1\", %2) and the parts stay (%3 rows, %4 due)")
              .arg(undoText, undoEnabled ? QStringLiteral("enabled") : QStringLiteral("disabled"))
              .arg(display->CountRows())
              .arg(Shown(afterUndo.Get(FactureHeader::solde))));

    // The register: each part's operation at its balance.
    QLMMainWindowCompteListDisplay* registerShown = ShowCompteCourant(window);
    if (!registerShown)
        return;
    QString rest, newPart, old;
    WaitFor([&] {
        return LineOf(*registerShown, "Facture - Atelier Roux (solde)", &rest) > 0 &&
               LineOf(*registerShown, "Facture - Atelier Roux", &newPart) > 0;
    }, QStringLiteral("the parts' operations listed"));
    Check(rest == QStringLiteral("209,96") && newPart == QStringLiteral("54,00"),
          QStringLiteral("the register: \"Facture - Atelier Roux (solde)\" %1, \"Facture - Atelier Roux\" %2")
              .arg(rest, newPart));

    // "Régler…" on it, "Oui" to the invoice's question.
    if (!SettleWithPointer(window, *registerShown, "Facture - Atelier Roux (solde)", PressOK,
                           QStringLiteral("facture-scindee-registre")))
        return;
    const FactureHeader settled = HeaderOf(group, reference);
    Check(settled.Get(FactureHeader::solde) == 0.0 && settled.Get(FactureHeader::soldee) != 0,
          QStringLiteral("the invoice settled at 0,00 (%1)").arg(Shown(settled.Get(FactureHeader::solde))));

    // Listed so: its settlement mark is no more the part paid's.
    display = Invoices(window);
    if (!display)
        return;
    uint32_t listed = 0;
    Str255 mark;
    mark[0] = 0;
    if (display->FindRow(reference, listed))
        display->GetList().GetCellText(int32_t(listed), 17, mark);
    const QString shown = QString::fromStdString(CPPStringToUTF8String(mark));
    Check(!shown.isEmpty() && shown != QStringLiteral("P") && shown != QStringLiteral("N"),
          QStringLiteral("the invoice is listed settled (%1)").arg(shown));
}

// The operations of "Compte courant" of the document as "amount state", sorted: what the account holds of it.
QStringList OperationsOfDocument(QLMUserPreferences& group, uint32_t reference)
{
    QLMCompte* courant = OpenGroupCompte(group, "Compte courant");
    QStringList out;
    const uint32_t document = HeaderOf(group, reference).Get(FactureHeader::header).Get(UserDataHeader::dataID);
    Operation op;
    uint32_t position = 0;
    for (bool more = courant && courant->GetFirstOperation(op, position); more;
         more = courant->GetNextOperation(op, position))
        if (op.Get(Operation::facture) == document)
            out << Shown(op.Get(Operation::montant)) +
                       (op.Get(Operation::status) == kOpPrevu ? QStringLiteral(" planned") : QStringLiteral(" committed"));
    out.sort();
    return out;
}

// This month's first invoice, of Atelier Roux, 363,96 as above, booked on "Compte courant" in its editor ("Créer
// l'opération…" checked, "OK"). In the register, its operation chosen with the pointer and settled by "Édition" >
// "Régler…" with "Acompte de" 100,00, "Oui" to "Mettre à jour le solde de la facture…": the register shows the 100,00
// paid "(acompte)" and the 263,96 still due "(solde)", the invoice at 263,96. "Édition" > "Annuler Régler" chosen with
// the pointer: the register holds the 363,96 whole again, planned, the invoice at 363,96; "Refaire Régler": the 100,00
// paid and the 263,96 due again, nothing asked; "Annuler Régler" once more, and "Devis / BL / Factures" lists the
// invoice with nothing paid, its band "1 non soldée (363,96)". Settled so once more in the register, its editor then
// takes FAR65 out, "OK": 159,50 of which 59,50 due; the register keeps the 100,00 paid and holds the rest at 59,50.
void PartSettledInvoiceEditedScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = Invoices(window);
    if (!display)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    const uint32_t reference = StoreAtelierRoux(*display);
    QStringList said = EditInEditor(window, *display, reference,
                                    {ClickTab(QStringLiteral("Opération")),
                                     CheckBox(QStringLiteral("Créer l'opération"), true),
                                     [](QWidget& editor) { return Click(editor, "OK"); }},
                                    QStringLiteral("the invoice booked"));
    const FactureHeader booked = HeaderOf(group, reference);
    Check(said.isEmpty() && booked.Get(FactureHeader::operation) != 0 &&
              OperationsOfDocument(group, reference) == QStringList{QStringLiteral("363,96 planned")},
          QStringLiteral("the invoice booked at 363,96 in its editor (%1; %2)")
              .arg(OperationsOfDocument(group, reference).join(u','), said.join(u'|')));

    // "Régler…" with "Acompte de" 100,00.
    QLMMainWindowCompteListDisplay* registerShown = ShowCompteCourant(window);
    if (!registerShown)
        return;
    WaitFor([&] { return LineOf(*registerShown, "Facture - Atelier Roux", nullptr) > 0; },
            QStringLiteral("the invoice's operation listed"));
    const auto part = [](QWidget& modal) {
        return TypeAmountAfter(modal, QStringLiteral("Acompte de"), 100) && PressOK(modal);
    };
    if (!SettleWithPointer(window, *registerShown, "Facture - Atelier Roux", part,
                           QStringLiteral("facture-acompte-registre")))
        return;
    QString paid, rest;
    WaitFor([&] {
        return LineOf(*registerShown, "Facture - Atelier Roux (acompte)", &paid) > 0 &&
               LineOf(*registerShown, "Facture - Atelier Roux (solde)", &rest) > 0;
    }, QStringLiteral("the part paid and the rest listed"));
    const FactureHeader settled = HeaderOf(group, reference);
    Check(paid == QStringLiteral("100,00") && rest == QStringLiteral("263,96") &&
              settled.Get(FactureHeader::solde) == 263.96 && settled.Get(FactureHeader::soldee) == 0,
          QStringLiteral("the register: \"(acompte)\" %1, \"(solde)\" %2; the invoice at %3")
              .arg(paid, rest, Shown(settled.Get(FactureHeader::solde))));

    // "Édition" > "Annuler Régler": the payment is no more in the account, nor in the invoice; "Refaire Régler" pays
    // it again, nothing asked, and "Annuler Régler" takes it back once more.
    const auto choose = [window](const char* item) {
        GiveBackFocus(window);
        Check(ChooseWithPointer(window, {QStringLiteral("Édition"), QString::fromUtf8(item)}) == Chosen::kChosen,
              QStringLiteral("\"Édition\" > \"%1\" is chosen with the pointer").arg(QString::fromUtf8(item)));
    };
    const auto undone = [&](const QString& when) {
        QString whole;
        WaitFor([&] {
            return LineOf(*registerShown, "Facture - Atelier Roux", &whole) > 0 &&
                   LineOf(*registerShown, "Facture - Atelier Roux (solde)", nullptr) == 0;
        }, QStringLiteral("the operation whole again"));
        const FactureHeader h = HeaderOf(group, reference);
        Check(whole == QStringLiteral("363,96") &&
                  OperationsOfDocument(group, reference) == QStringList{QStringLiteral("363,96 planned")} &&
                  h.Get(FactureHeader::solde) == 363.96 && h.Get(FactureHeader::soldee) == 0 &&
                  h.Get(FactureHeader::operation) == booked.Get(FactureHeader::operation),
              QStringLiteral("%1: the register holds %2 (%3), the invoice at %4 booked there")
                  .arg(when, whole, OperationsOfDocument(group, reference).join(u','),
                       Shown(h.Get(FactureHeader::solde))));
    };
    choose("Annuler Régler");
    undone(QStringLiteral("undone"));
    gKeepModals = true;
    {
        // Watched for the redo alone: left watching, it would answer "Non" to the next settlement's question.
        QStringList asked;
        NextModal question([&asked](QWidget& modal) {
            asked << (modal.windowTitle().isEmpty() ? QStringLiteral("a window") : modal.windowTitle());
            ClickQueued(modal, "Non");
        });
        choose("Refaire Régler");
        WaitFor([&] {
            return LineOf(*registerShown, "Facture - Atelier Roux (acompte)", &paid) > 0 &&
                   LineOf(*registerShown, "Facture - Atelier Roux (solde)", &rest) > 0;
        }, QStringLiteral("the part paid and the rest listed again"));
        const FactureHeader redone = HeaderOf(group, reference);
        Check(asked.isEmpty() && paid == QStringLiteral("100,00") && rest == QStringLiteral("263,96") &&
                  redone.Get(FactureHeader::solde) == 263.96 && redone.Get(FactureHeader::soldee) == 0,
              QStringLiteral("redone: \"(acompte)\" %1, \"(solde)\" %2; the invoice at %3 (%4)")
                  .arg(paid, rest, Shown(redone.Get(FactureHeader::solde)), asked.join(u'|')));
    }
    gKeepModals = false;
    choose("Annuler Régler");
    undone(QStringLiteral("undone again"));

    // Listed due whole in "Devis / BL / Factures": the band's balance due and the row's mark of nothing paid.
    display = Invoices(window);
    if (!display)
        return;
    QString band, mark;
    WaitFor([&] {
        band = QString::fromStdString(display->GetBand().GetStatusText());
        uint32_t row = 0;
        Str255 text;
        text[0] = 0;
        if (display->FindRow(reference, row))
            display->GetList().GetCellText(int32_t(row), 17, text);
        mark = QString::fromStdString(CPPStringToUTF8String(text));
        return !band.isEmpty() && !mark.isEmpty();
    }, QStringLiteral("the invoice listed"));
    WaitLaidOut(*window, QStringLiteral("the sales documents"));
    Shot(window, QStringLiteral("facture-acompte-annule"));
    Check(band.contains(QStringLiteral(", 1 non soldée (363,96)")) && mark == QStringLiteral("N"),
          QStringLiteral("the invoice listed due whole after the undo (\"%1\", marked %2)").arg(band, mark));

    // "Régler…" with "Acompte de" 100,00 once more.
    registerShown = ShowCompteCourant(window);
    if (!registerShown)
        return;
    WaitFor([&] { return LineOf(*registerShown, "Facture - Atelier Roux", nullptr) > 0; },
            QStringLiteral("the invoice's operation listed"));
    if (!SettleWithPointer(window, *registerShown, "Facture - Atelier Roux", part,
                           QStringLiteral("facture-acompte-registre-encore")))
        return;

    // Its total changed in its editor.
    display = Invoices(window);
    if (!display)
        return;
    QStringList taken;
    std::vector<EditorAct> acts = {ClickTab(QStringLiteral("Articles"))};
    for (EditorAct& act : TakeOutFirstLine(QStringLiteral("FAR65"), taken))
        acts.push_back(std::move(act));
    acts.push_back([](QWidget& editor) { return Click(editor, "OK"); });
    said = EditInEditor(window, *display, reference, acts, QStringLiteral("FAR65 taken out"));
    const FactureHeader edited = HeaderOf(group, reference);
    Check(said.isEmpty() && taken.size() == 1 && edited.Get(FactureHeader::total_ttc) == 159.5 &&
              edited.Get(FactureHeader::solde) == 59.5,
          QStringLiteral("FAR65 taken out: the invoice at %1 of which %2 due (%3)")
              .arg(Shown(edited.Get(FactureHeader::total_ttc)), Shown(edited.Get(FactureHeader::solde)),
                   said.join(u'|')));

    // The payment stays in the register; the rest follows.
    registerShown = ShowCompteCourant(window);
    if (!registerShown)
        return;
    WaitFor([&] { return LineOf(*registerShown, "Facture - Atelier Roux (solde)", &rest) > 0 && rest != "263,96"; },
            QStringLiteral("the rest made again"));
    paid.clear();
    LineOf(*registerShown, "Facture - Atelier Roux (acompte)", &paid);
    WaitLaidOut(*window, QStringLiteral("the register"));
    Shot(window, QStringLiteral("facture-acompte-modifiee"));
    const QStringList held = OperationsOfDocument(group, reference);
    Check(paid == QStringLiteral("100,00") && rest == QStringLiteral("59,50") &&
              held == QStringList({QStringLiteral("100,00 committed"), QStringLiteral("59,50 planned")}),
          QStringLiteral("the register keeps \"(acompte)\" at %1 and the rest \"(solde)\" at %2 (%3)")
              .arg(paid.isEmpty() ? QStringLiteral("none") : paid, rest, held.join(u',')));
}

// The VAT return of "TVA" of "Extras" shown from the group; null, said, when it is not.
QLMMainWindowGroupeCalculTVADisplay* ShowVATReturn(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    const bool clicked = front && displays && ClickRow(*displays, "TVA", "Extras");
    auto* vat = clicked ? dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(front->GetDisplay()) : nullptr;
    Check(vat != nullptr, "\"TVA\" of \"Extras\" shows the VAT return");
    return vat;
}

// The amount the VAT return shows in the row of that title (the boxes it shows), found in the books, in the column
// of the period of that date: its text read as a number, 0 for an empty one or none.
double BoxOf(QLMMainWindowGroupeCalculTVADisplay& vat, const char* title, CPDate date, QString* text = nullptr)
{
    int16_t line = 0;
    CPTableHeader& rows = vat.GetAnalyseRows();
    for (int16_t i = 1; i <= rows.CountItems() && line == 0; ++i) {
        Str255 name;
        bool extra = false;
        rows.GetItemTitle(i, name, &extra, nullptr);
        if (CPPStringToUTF8String(name) == title)
            line = i;
    }
    for (int32_t i = 1; line != 0 && i <= vat.CountPeriods(); ++i) {
        QLMCalculTVAItem item;
        if (!vat.GetPeriod(i, item) || date < item.GetStartDate() || item.GetEndDate() < date)
            continue;
        Str255 cell;
        cell[0] = 0;
        vat.GetAnalyseTable().GetCellText(line, int16_t(i), 1, cell, nullptr, nullptr, nullptr);
        QString shown = QString::fromStdString(CPPStringToUTF8String(cell));
        if (text)
            *text = shown;
        shown.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F)).replace(u',', u'.');
        return shown.toDouble();
    }
    return 0;
}

// This month's first invoice, 634,23 at 20 % (761,08, of which 126,85 of VAT), paid 500,00 then "du solde" in its
// editor, and the second, 7 of 1,1234 at 5,5 % and 3 of 2,005 at 20 %, paid 5,00, 3,00 then "du solde", both on "Compte
// courant", which counts for the VAT: "TVA" of "Extras" shows the return of their month, whose "TVA taux normal", "TVA
// taux réduit" and "Total TVA perçue" grew by the invoices' VAT to the cent.
void InvoicesVATReturnScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = Invoices(window);
    QLMCompte* courant = display ? OpenGroupCompte(display->QLMUserFactures::GetGroup(), "Compte courant") : nullptr;
    Check(courant != nullptr, "\"Compte courant\" is open");
    if (!courant)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    group.SetOpenCompteOfKind(*courant, QLMUserTVA::kKind, true);
    // What the month held before.
    const CPDate today = CPGetCurrentDate();
    const CPDate day = CPMakeDate(1, CPGetMonth(today), CPGetYear(today));
    QLMMainWindowGroupeCalculTVADisplay* vat = ShowVATReturn(window);
    if (!vat)
        return;
    double normalTax = BoxOf(*vat, "TVA taux normal", day), reducedTax = BoxOf(*vat, "TVA taux réduit", day);

    display = Invoices(window);
    if (!display)
        return;
    const ResID reduced = AddSalesRate(group, "Ventes 5,5 %", 5.5, true);
    const ResID normal = AddSalesRate(group, "Ventes 20 %", 20, false);
    struct Paid {
        uint32_t reference;
        std::vector<double> payments;
    };
    const Paid invoices[] = {
        {StoreInvoice(*display, 1, "Facture - Menuiserie Blanc", {SaleLine(group, "TRV", normal, 1, 634.23)}),
         {500, 0}},
        {StoreInvoice(*display, 2, "Facture - Atelier Roux",
                      {SaleLine(group, "VIS", reduced, 7, 1.1234), SaleLine(group, "CHV", normal, 3, 2.005)}),
         {5, 3, 0}},
    };
    for (const Paid& invoice : invoices) {
        for (const double amount : invoice.payments) {
            const QStringList said = PayInEditor(window, *display, invoice.reference, amount);
            Check(said.isEmpty(), QStringLiteral("the payment is taken (%1)").arg(said.join(u'|')));
        }
        const FactureHeader h = HeaderOf(group, invoice.reference);
        Check(h.Get(FactureHeader::solde) == 0.0 && h.Get(FactureHeader::soldee) != 0,
              QStringLiteral("\"%1\" settled").arg(QString::fromUtf8(std::string(h.TextView(FactureHeader::numero)))));
        Facture f(&group);
        group.ReadFacture(invoice.reference, f);
        CPArray_T<FactureTVATotal> totals;
        double ht = 0, tva = 0, ttc = 0, eco = 0, achat = 0;
        f.ComputeTotals(group.GetArticlesSet(), group.GetTauxTVASet(), &totals, ht, tva, ttc, eco, achat, 2);
        for (uint32_t i = 1; i <= totals.GetCount(); ++i) {
            FactureTVATotal t;
            totals.GetItem(i, t);
            double& tax = t.Get(FactureTVATotal::taux) == 20 ? normalTax : reducedTax;
            tax = CPRoundToDecimals(2, tax + t.Get(FactureTVATotal::totalTVA));
        }
    }

    vat = ShowVATReturn(window);
    if (!vat)
        return;
    WaitFor([&] { return BoxOf(*vat, "Total TVA perçue", day) != 0; }, QStringLiteral("the month's VAT shown"));
    Shot(window, QStringLiteral("factures-tva-mois"));
    QString n, r, total;
    const double shownN = BoxOf(*vat, "TVA taux normal", day, &n), shownR = BoxOf(*vat, "TVA taux réduit", day, &r);
    const double shownTotal = BoxOf(*vat, "Total TVA perçue", day, &total);
    Check(CPAmountsEqual(shownN, normalTax) && CPAmountsEqual(shownR, reducedTax) &&
              CPAmountsEqual(shownTotal, normalTax + reducedTax),
          QStringLiteral("the return: \"TVA taux normal\" %1 for %2, \"TVA taux réduit\" %3 for %4, \"Total TVA "
                         "perçue\" %5")
              .arg(n, Shown(normalTax), r, Shown(reducedTax), total));
}

// The number the group proposes for an invoice of today, not taken.
QString ProposedInvoiceNumber(QLMUserPreferences& group)
{
    int64_t counter = 0;
    Str255 text;
    group.GetNextFactureNumber(counter, CPGetCurrentDate(), text, false);
    return QString::fromStdString(CPPStringToUTF8String(text));
}

// The invoice numbers of the group's documents by their references.
std::map<uint32_t, QString> InvoiceNumbers(QLMUserPreferences& group)
{
    std::map<uint32_t, QString> out;
    FactureHeader h;
    uint32_t reference = 0;
    for (bool more = group.GetFirstFactureHeader(h, reference); more; more = group.GetNextFactureHeader(h, reference))
        out[reference] = QString::fromStdString(std::string(h.TextView(FactureHeader::numero)));
    return out;
}

// The editor's acts of a new invoice: on "Articles", "NUM" typed in the line entry's reference and, once it is
// completed to the article NUM1, Tab, its line then listed; booked, "Créer l'opération après validation sur le
// compte" ticked on "Opération & Règlement" once its balance allows it; its title kept; "OK".
std::vector<EditorAct> NewInvoiceActs(bool booked, QString& title)
{
    // The line entry's reference: the top-left field of "Articles".
    const auto reference = [](QWidget& editor) -> QLineEdit* {
        QWidget* page = TabPage(editor, QStringLiteral("Articles"));
        QLineEdit* found = nullptr;
        const auto at = [page](QWidget* w) { return w->mapTo(page, QPoint()); };
        for (QLineEdit* field : page ? page->findChildren<QLineEdit*>() : QList<QLineEdit*>())
            if (field->isVisible() && (!found || at(field).y() < at(found).y() ||
                                       (at(field).y() == at(found).y() && at(field).x() < at(found).x())))
                found = field;
        return found;
    };
    std::vector<EditorAct> acts = {
        ClickTab(QStringLiteral("Articles")),
        [reference](QWidget& editor) {
            QLineEdit* field = reference(editor);
            if (field)
                Type(field, QStringLiteral("NUM"));
            return field != nullptr;
        },
        [reference](QWidget& editor) {
            QLineEdit* field = reference(editor);
            if (!field || field->text() != QStringLiteral("NUM1"))
                return false;
            Key(field, Qt::Key_Tab, Qt::NoModifier);
            return true;
        },
        [](QWidget& editor) { return LinesOf(editor) != nullptr; },
    };
    if (booked) {
        acts.push_back(ClickTab(QStringLiteral("Opération")));
        acts.push_back(CheckBox(QStringLiteral("Créer l'opération"), true));
    }
    acts.push_back([&title](QWidget& editor) {
        title = editor.windowTitle();
        return Click(editor, "OK");
    });
    return acts;
}

// The document the editor that open() shows stores, worked by the acts: the number it takes, said when it is not the
// one proposed before, nor in the editor's title; its reference.
uint32_t NumberedInEditor(QLMMainWindowGroupeFacturesDisplay& display, const std::function<void()>& open,
                          const std::vector<EditorAct>& acts, const QString& title, const QString& what,
                          QStringList& numbers)
{
    QLMUserPreferences& group = display.QLMUserFactures::GetGroup();
    const QString proposed = ProposedInvoiceNumber(group);
    const std::map<uint32_t, QString> before = InvoiceNumbers(group);
    const QStringList said = WorkEditor(open, acts, what);
    uint32_t made = 0;
    WaitFor([&] {
        for (const auto& [reference, number] : InvoiceNumbers(group))
            if (!before.contains(reference))
                made = reference;
        uint32_t row = 0;
        return made != 0 && display.FindRow(made, row);
    }, QStringLiteral("%1 stored and listed").arg(what));
    const QString taken = made ? InvoiceNumbers(group)[made] : QString();
    numbers << taken;
    Check(said.isEmpty() && !proposed.isEmpty() && taken == proposed && title.contains(proposed),
          QStringLiteral("%1 takes %2, the number proposed (\"%3\"; %4)").arg(what, taken, title, said.join(u'|')));
    return made;
}

// "Devis / BL / Factures" of the example company: four invoices in a row from Ctrl+N, each of a line of the article
// NUM1, the first and the third with "Créer l'opération après validation sur le compte" ticked on "Opération &
// Règlement"; the fourth duplicated by "Édition" > "Dupliquer…" and the first divided by "Scinder…", both chosen with
// the pointer: six numbers, each the one proposed, all different, in order. Then the program waits to be killed
// (kill -9 by the step, once it has said its pid in the file QLM_PROGRAM_PIDFILE names): it says the counter it
// awaits on disk and the seventh number.
void InvoiceNumbersScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = Invoices(window);
    if (!display)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    SaleLine(group, "NUM1", AddSalesRate(group, "Ventes 20 %", 20, false), 1, 100);
    QStringList numbers;
    std::vector<uint32_t> made;
    for (int n = 1; n <= 4; ++n) {
        QString title;
        const bool booked = n % 2 == 1;
        made.push_back(NumberedInEditor(*display, [window] { Shortcut(window, Qt::Key_N, Qt::ControlModifier); },
                                        NewInvoiceActs(booked, title), title,
                                        QStringLiteral("invoice %1 of Ctrl+N%2").arg(n).arg(booked ? ", booked" : ""),
                                        numbers));
    }
    Check(made.size() == 4 && HeaderOf(group, made[0]).Get(FactureHeader::operation) != 0 &&
              HeaderOf(group, made[1]).Get(FactureHeader::operation) == 0,
          "the first invoice is booked, the second is not");
    const struct {
        uint32_t source;
        const char* item;
    } roads[] = {{made[3], "Dupliquer…"}, {made[0], "Scinder…"}};
    for (const auto& road : roads) {
        const QString what = QStringLiteral("\"%1\" of %2").arg(QString::fromUtf8(road.item),
                                                                 QString::fromStdString(std::string(
                                                                     HeaderOf(group, road.source).TextView(FactureHeader::numero))));
        if (!ChooseRow(window, *display, road.source, what))
            return;
        GiveBackFocus(window);
        QString title;
        NumberedInEditor(*display, [&] {
            Check(ChooseWithPointer(window, {QStringLiteral("Édition"), QString::fromUtf8(road.item)}) == Chosen::kChosen,
                  QStringLiteral("%1 is chosen with the pointer").arg(what));
        }, {[&title](QWidget& editor) {
            title = editor.windowTitle();
            return Click(editor, "OK");
        }}, title, what, numbers);
    }
    QStringList ordered = numbers;
    ordered.removeDuplicates();
    std::sort(ordered.begin(), ordered.end());
    Check(numbers.size() == 6 && ordered == numbers,
          QStringLiteral("six numbers, all different, in order: %1").arg(numbers.join(u' ')));
    WaitLaidOut(*window, QStringLiteral("the invoices"));
    Shot(window, QStringLiteral("factures-six-numeros"));

    int64_t counter = 0;
    Str255 text;
    group.GetNextFactureNumber(counter, CPGetCurrentDate(), text, false);
    std::printf("compteur: %lld\nseptieme: %s\n", static_cast<long long>(counter), CPPStringToUTF8String(text).c_str());
    std::fflush(stdout);
    WaitForTheKill();
}

// Started again on the company of the steps before (killed, or quit with Ctrl+Q): "Devis / BL / Factures" lists every
// document the company holds; Ctrl+N's editor proposes the number QLM_PROGRAM_NUMERO and OK takes it. Then Ctrl+Q;
// the number it proposes next is said.
void InvoiceNumbersAgainScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = Invoices(window);
    if (!display)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    WaitFor([&] { return display->CountRows() == group.CountFactures(); }, QStringLiteral("every document listed"));
    WaitLaidOut(*window, QStringLiteral("the invoices"));
    Shot(window, QStringLiteral("factures-rouvertes"));
    Check(group.CountFactures() > 0 && display->CountRows() == group.CountFactures(),
          QStringLiteral("started again, the list shows the %1 documents of the company (%2 rows)")
              .arg(group.CountFactures())
              .arg(display->CountRows()));
    const QString awaited = Env("QLM_PROGRAM_NUMERO");
    Check(ProposedInvoiceNumber(group) == awaited,
          QStringLiteral("the next invoice is %1 (%2)").arg(awaited, ProposedInvoiceNumber(group)));
    QString title;
    QStringList numbers;
    NumberedInEditor(*display, [window] { Shortcut(window, Qt::Key_N, Qt::ControlModifier); },
                     NewInvoiceActs(false, title), title, QStringLiteral("the invoice of Ctrl+N"), numbers);
    Check(numbers == QStringList{awaited}, QStringLiteral("it takes %1 (%2)").arg(awaited, numbers.join(u' ')));
    std::printf("suivant: %s\n", qPrintable(ProposedInvoiceNumber(group)));
    std::fflush(stdout);
    Shortcut(window, Qt::Key_Q, Qt::ControlModifier);
}

const ProgramScenarios kInvoicePaymentsScenarios{{
    {"facturescindeereglee", DividedInvoiceSettledScenario},
    {"factureacomptemodifiee", PartSettledInvoiceEditedScenario},
    {"facturestvamois", InvoicesVATReturnScenario},
    {"numerosfactures", InvoiceNumbersScenario},
    {"numerosfacturesapres", InvoiceNumbersAgainScenario},
}};

} // namespace file_qlm_program_invoice_payments_test
} // namespace program_test
