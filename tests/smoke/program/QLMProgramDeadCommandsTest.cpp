// Commands that were enabled and did nothing, or another thing than they say, each chosen as a user does: with
// the X server's pointer, or the keys.
//   sousoperation    "Nouvelles opérations…" and the edit of an operation: "Sous-opération" leads to a sub-operation
//   reglerpointee    "Régler…" on a cleared operation shows the settle dialog
//   settingscopy     "Copier" and "Coller" of "Édition", Ctrl+C and Ctrl+V and the row's "Copier" in "Catégories"
//   settingspreview  "Aperçu avant impression…" of "Catégories" shows the list's pages
//   facturesprint    the sales documents' four print commands and the strip's print the documents' files
//   facturesdossiers the sales documents' folders and an enclosure's handed to the desktop, or their place said
//   accueil          each link of the welcome page does what it says
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "app/QLMMainWindow.h"
#include "core/CPUnicode.h"
#include "group/QLMUserFacture.h"
#include "mainwindow/compte/QLMMainWindowCompteSettingsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "records/CategorieRecords.h"
#include "records/FactureHeaderRecords.h"
#include "records/OperationRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/dataviewer/CPDataViewer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTreeView>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace program_test {
namespace {

// The sub-operations' labels of the account's operation of that label.
QStringList SousOperationLabels(QLMCompte& compte, const char* label)
{
    QStringList labels;
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        if (op.TextView(Operation::libelle) != label)
            continue;
        SousOperation s;
        uint32_t at = 0;
        for (bool sub = compte.GetFirstSousOperation(op, s, at); sub; sub = compte.GetNextSousOperation(op, s, at))
            labels << QString::fromStdString(CPMacRomanBytesToUTF8(s.TextView(SousOperation::libelle)));
    }
    return labels;
}

// The operation dialog of an entry: its label and amount typed, then, once its "Sous-opération" is enabled (the
// dialog reads the amount as the field is left), that button clicked with the pointer.
ModalSteps::Step OperationTyped(const QString& title, const char* label, const char* amount, QStringList& said)
{
    auto typed = std::make_shared<int>(0);
    return {title, [=, &said](QWidget& dialog) {
                if ((*typed)++ == 0) {
                    if (label)
                        if (QLineEdit* field = FieldRightOf(dialog, "Libellé"))
                            Type(field, QString::fromUtf8(label));
                    if (amount)
                        if (QLineEdit* field = FieldRightOf(dialog, "de"))
                            Type(field, QString::fromUtf8(amount));
                    // Out of the amount: the dialog reads it.
                    if (QLineEdit* field = FieldRightOf(dialog, "Libellé"))
                        field->setFocus(Qt::TabFocusReason);
                    return false;
                }
                QAbstractButton* button = ButtonOf(dialog, "Sous-opération");
                said << QStringLiteral("%1: \"Sous-opération\" %2").arg(dialog.windowTitle(),
                                                                          button && button->isEnabled() ? "enabled" : "disabled");
                if (button && button->isEnabled()) {
                    PointerClickFromTick(button, button->rect().center());
                    return true;
                }
                if (*typed > 6) {
                    Click(dialog, "Annuler");
                    return true;
                }
                return false;
            }};
}

// The sub-operation dialog: its label and amount typed, "OK".
ModalSteps::Step SousOperationTyped(const char* label, const char* amount)
{
    return {QStringLiteral("Nouvelle sous-opération"), [=](QWidget& dialog) {
                if (QLineEdit* field = FieldRightOf(dialog, "Libellé"))
                    Type(field, QString::fromUtf8(label));
                if (QLineEdit* field = FieldRightOf(dialog, "de"))
                    Type(field, QString::fromUtf8(amount));
                return Click(dialog, "OK");
            }};
}

ModalSteps::Step Cancelled(const QString& title)
{
    return {title, [](QWidget& dialog) { return Click(dialog, "Annuler"); }};
}

// "Liste" > "Nouvelles opérations…" of the register, chosen with the pointer: an operation typed, its
// "Sous-opération" clicked, a sub-operation typed and confirmed, the next one cancelled, the operation shown again
// and left; then Return on "Loyer janvier" edits it, and its "Sous-opération" leads to a sub-operation too.
void SousOperationScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    if (!display || !table)
        return;
    QLMCompte& compte = display->GetDisplayCompte();
    gKeepModals = true;
    // The dialogs of an entry or an edit: the operation's typed and its "Sous-opération" clicked, a sub-operation
    // typed and confirmed, the next one cancelled, the operation's again cancelled; worked from this call's own object.
    const auto splits = [&compte](const QString& title, const char* label, const char* amount, const char* operation,
                                  const char* part, const char* partAmount, const std::function<void()>& act) {
        QStringList said;
        QObject ticks;
        auto steps = std::make_shared<ModalSteps>();
        steps->ticks = &ticks;
        steps->steps = {OperationTyped(title, label, amount, said), SousOperationTyped(part, partAmount),
                        Cancelled(QStringLiteral("Nouvelle sous-opération")),
                        Cancelled(QStringLiteral("Modification d'opération"))};
        WorkModals(steps);
        act();
        WaitFor([&steps] { return !StepsLeft(*steps) && !QApplication::activeModalWidget(); },
                QStringLiteral("the dialogs of \"%1\" worked").arg(title));
        Check(said.value(0) == title + QStringLiteral(": \"Sous-opération\" enabled"),
              QStringLiteral("\"Sous-opération\" of \"%1\" is enabled once its amount is read (%2)")
                  .arg(title, said.join(u'|')));
        const QStringList parts = SousOperationLabels(compte, operation);
        Check(parts == QStringList{QString::fromUtf8(part)},
              QStringLiteral("its button leads to the sub-operation \"%1\" of \"%2\" (%3; dialogs: %4)")
                  .arg(QString::fromUtf8(part), QString::fromUtf8(operation), parts.join(u','), steps->seen.join(u'|')));
    };
    splits(QStringLiteral("Nouvelle opération"), "Ramettes", "30,00", "Ramettes", "Papier", "10,00", [window] {
        Check(ChooseWithPointer(window, {QStringLiteral("Liste"), QStringLiteral("Nouvelles opérations…")}) ==
                  Chosen::kChosen,
              "\"Liste\" > \"Nouvelles opérations…\" chosen with the pointer");
    });

    // The edit: the line clicked with the pointer, Return.
    const int32_t line = LineOf(*display, "Loyer janvier", nullptr);
    Check(line > 0, "the register lists \"Loyer janvier\"");
    if (line > 0) {
        table->scrollTo(table->model()->index(line - 1, 0));
        PointerClick(table->viewport(), table->visualRect(table->model()->index(line - 1, 0)).center());
        splits(QStringLiteral("Modification d'opération"), nullptr, nullptr, "Loyer janvier", "Charges", "50,00",
               [table] { Key(table, Qt::Key_Return, Qt::NoModifier); });
    }
    gKeepModals = false;
}

// "Loyer janvier", a cleared operation of "Compte courant", clicked with the pointer, then "Édition" > "Régler…"
// chosen with the pointer: the settle dialog shows, and its "Annuler" leaves the operation as it was.
void ReglerClearedScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    const int32_t line = display ? LineOf(*display, "Loyer janvier", nullptr) : 0;
    Check(line > 0, "the register lists \"Loyer janvier\"");
    if (!table || line <= 0)
        return;
    QLMCompte& compte = display->GetDisplayCompte();
    const auto record = [&compte] {
        Operation op;
        uint32_t position = 0;
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
            if (op.TextView(Operation::libelle) == "Loyer janvier")
                return QByteArray(reinterpret_cast<const char*>(op.Bytes()), int(sizeof op));
        return QByteArray();
    };
    const QByteArray before = record();
    table->scrollTo(table->model()->index(line - 1, 0));
    PointerClick(table->viewport(), table->visualRect(table->model()->index(line - 1, 0)).center());
    gKeepModals = true;
    QString shown;
    NextModal settle([&shown](QWidget& dialog) {
        shown = dialog.windowTitle() + QStringLiteral(": ") + LabelsOf(dialog).join(u' ');
        Shot(&dialog, QStringLiteral("regler-pointee"));
        ClickQueued(dialog, "Annuler");
    });
    const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Régler…")});
    Check(chosen == Chosen::kChosen, "\"Édition\" > \"Régler…\" is enabled on a cleared operation");
    if (chosen == Chosen::kChosen)
        settle.Wait(QStringLiteral("the settle dialog"));
    WaitNoModal(QStringLiteral("the settle dialog closed"));
    gKeepModals = false;
    Check(!shown.isEmpty(), QStringLiteral("\"Régler…\" on a cleared operation shows the settle dialog (%1)").arg(shown));
    Check(record() == before, "its \"Annuler\" leaves \"Loyer janvier\" as it was");
}

// The 1-based line of the settings list that shows that name, 0 when none does.
int32_t SettingLine(CPDataViewer& viewer, const QString& name)
{
    for (uint32_t line = 1; line <= viewer.CountLinesLoaded(); ++line) {
        Str255 text;
        viewer.CPDataViewer::GetCellText(int32_t(line), 1, text);
        if (QString::fromStdString(CPPStringToUTF8String(text)) == name)
            return int32_t(line);
    }
    return 0;
}

// "Catégories" of the account of that row, shown, and the line of that name clicked with the pointer (its
// operations below); its table, or null.
QTableView* CategoryClicked(QMainWindow* window, const char* account, const QString& name,
                            QLMMainWindowCompteCategoriesDisplay*& shown)
{
    shown = nullptr;
    if (!ClickDocument(window, account))
        return nullptr;
    shown = ShowSetting<QLMMainWindowCompteCategoriesDisplay>(window, "Catégories", 2902);
    auto* table = shown ? qobject_cast<QTableView*>(PaneWidget(&shown->GetListPane())) : nullptr;
    const int32_t line = shown ? SettingLine(*shown, name) : 0;
    Check(table && line > 0, QStringLiteral("\"Catégories\" of \"%1\" lists \"%2\"").arg(QString::fromUtf8(account), name));
    if (!table || line <= 0)
        return nullptr;
    const QModelIndex row = table->model()->index(line - 1, 0);
    table->scrollTo(row);
    PointerClick(table->viewport(), table->visualRect(row).center());
    WaitFor([shown] { return shown->GetShownRecord() != 0; }, QStringLiteral("the operations of \"%1\" below").arg(name));
    return table;
}

// A category of the account, as its dialog adds it, with its accounting number.
void AddCategory(QLMCompte& compte, const char* name, const char* number)
{
    CPResourceSet* set = compte.GetCategoriesSet();
    if (!set)
        return;
    Categorie record;
    InitCategorie(record);
    record.SetText(Categorie::noCompte, std::string_view(number));
    Str255 text;
    set->AddResource(set->NewUniqueId(), CPUTF8StringToPString(name, text), &record, int32_t(sizeof record));
}

// The accounting number of the account's category of that name; empty when it has none of that name.
QString CategoryNumber(QLMCompte& compte, const char* name)
{
    CPResourceSet* set = compte.GetCategoriesSet();
    Str255 text;
    Categorie record;
    if (!set || !set->HasNamedResource(CPUTF8StringToPString(name, text)) ||
        !set->TryReadResource(set->GetIdOfName(text), &record, int32_t(sizeof record)))
        return {};
    return QString::fromStdString(std::string(record.TextView(Categorie::noCompte)));
}

// "Carburant" and "Péages" added to the categories of "Compte courant". In its "Catégories", "Carburant" clicked with
// the pointer, its operations below: the row's context menu offers "Copier"; "Édition" > "Copier" chosen with the
// pointer, then in "Catégories" of "Caisse", a row clicked and "Édition" > "Coller": "Carburant" is there with its
// number. Then "Péages" the same way by Ctrl+C and Ctrl+V; and Ctrl+C in the company's own "Catégories".
void SettingsCopyScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* courant = ShowCompteCourant(window);
    if (!courant)
        return;
    AddCategory(courant->GetDisplayCompte(), "Carburant", "606100");
    AddCategory(courant->GetDisplayCompte(), "Péages", "625100");
    QLMMainWindowCompteCategoriesDisplay* shown = nullptr;
    QTableView* table = CategoryClicked(window, "Compte courant", QStringLiteral("Carburant"), shown);
    if (!table)
        return;
    QStringList items;
    const int32_t line = SettingLine(*shown, QStringLiteral("Carburant"));
    QApplication::clipboard()->clear();
    const bool copied = ChooseInContextMenu(*table, line, QStringLiteral("Copier"), QStringLiteral("categorie-menu"), items);
    const QString text = QApplication::clipboard()->text();
    Check(copied && text.startsWith(QStringLiteral("Carburant\t")),
          QStringLiteral("the row's context menu copies \"Carburant\" (%1; %2)").arg(items.join(u','), text.left(40)));
    QApplication::clipboard()->clear();
    Check(ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Copier")}) == Chosen::kChosen,
          "\"Édition\" > \"Copier\" is enabled on \"Carburant\"");
    Check(QApplication::clipboard()->text().startsWith(QStringLiteral("Carburant\t")),
          QStringLiteral("it copies \"Carburant\" (%1)").arg(QApplication::clipboard()->text().left(40)));
    QLMMainWindowCompteCategoriesDisplay* caisse = nullptr;
    if (!CategoryClicked(window, "Caisse", QStringLiteral("Loyer"), caisse))
        return;
    QLMCompte& target = caisse->GetDisplayCompte();
    Check(ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Coller")}) == Chosen::kChosen,
          "\"Édition\" > \"Coller\" is enabled in \"Catégories\" of \"Caisse\"");
    WaitFor([caisse] { return SettingLine(*caisse, QStringLiteral("Carburant")) > 0; },
            QStringLiteral("\"Carburant\" listed in \"Caisse\""));
    Check(SettingLine(*caisse, QStringLiteral("Carburant")) > 0 &&
              CategoryNumber(target, "Carburant") == QStringLiteral("606100"),
          QStringLiteral("\"Coller\" adds \"Carburant\" to \"Caisse\", its number 606100 (%1)")
              .arg(CategoryNumber(target, "Carburant")));

    // The keys.
    if (!CategoryClicked(window, "Compte courant", QStringLiteral("Péages"), shown))
        return;
    QApplication::clipboard()->clear();
    Shortcut(window, Qt::Key_C, Qt::ControlModifier);
    WaitFor([] { return QApplication::clipboard()->text().startsWith(QStringLiteral("Péages\t")); },
            QStringLiteral("\"Péages\" copied"));
    Check(QApplication::clipboard()->text().startsWith(QStringLiteral("Péages\t")),
          QStringLiteral("Ctrl+C copies \"Péages\" (%1)").arg(QApplication::clipboard()->text().left(40)));
    if (!CategoryClicked(window, "Caisse", QStringLiteral("Loyer"), caisse))
        return;
    Shortcut(window, Qt::Key_V, Qt::ControlModifier);
    WaitFor([caisse] { return SettingLine(*caisse, QStringLiteral("Péages")) > 0; },
            QStringLiteral("\"Péages\" listed in \"Caisse\""));
    Check(CategoryNumber(caisse->GetDisplayCompte(), "Péages") == QStringLiteral("625100"),
          QStringLiteral("Ctrl+V adds \"Péages\" to \"Caisse\", its number 625100 (%1)")
              .arg(CategoryNumber(caisse->GetDisplayCompte(), "Péages")));
    Shot(window, QStringLiteral("categories-collees"));

    // The company's own list: "Loyer" of its "Catégories" clicked, its operations below, copied by Ctrl+C.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    auto* groupe = front && displays && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) &&
                           ClickRow(*displays, "Catégories", "Paramètres du groupe")
                       ? dynamic_cast<QLMMainWindowGroupeCategoriesDisplay*>(front->GetDisplay())
                       : nullptr;
    auto* list = groupe ? qobject_cast<QTableView*>(PaneWidget(&groupe->GetListPane())) : nullptr;
    const int32_t loyer = groupe ? SettingLine(groupe->GetList(), QStringLiteral("Loyer")) : 0;
    Check(list && loyer > 0, "the company's \"Catégories\" lists \"Loyer\"");
    if (!list || loyer <= 0)
        return;
    const QModelIndex row = list->model()->index(loyer - 1, 0);
    list->scrollTo(row);
    PointerClick(list->viewport(), list->visualRect(row).center());
    WaitFor([groupe] { return !DetailLabels(groupe).isEmpty(); }, QStringLiteral("the operations of \"Loyer\" below"));
    QApplication::clipboard()->clear();
    Shortcut(window, Qt::Key_C, Qt::ControlModifier);
    WaitFor([] { return QApplication::clipboard()->text().startsWith(QStringLiteral("Loyer\t")); },
            QStringLiteral("the company's \"Loyer\" copied"));
    Check(QApplication::clipboard()->text().startsWith(QStringLiteral("Loyer\t")),
          QStringLiteral("Ctrl+C in the company's \"Catégories\" copies \"Loyer\" (%1)")
              .arg(QApplication::clipboard()->text().left(40)));
}

// "Fichier" > "Aperçu avant impression…" of "Catégories", chosen with the pointer: a window of its own shows the
// list's pages, not blank ones.
void SettingsPreviewScenario(QMainWindow* window)
{
    QLMMainWindowCompteCategoriesDisplay* shown = nullptr;
    if (!CategoryClicked(window, "Compte courant", QStringLiteral("Loyer"), shown))
        return;
    const QWidgetList topsBefore = QApplication::topLevelWidgets();
    const Chosen chosen =
        ChooseWithPointer(window, {QStringLiteral("Fichier"), QStringLiteral("Aperçu avant impression…")});
    Check(chosen == Chosen::kChosen, "\"Fichier\" > \"Aperçu avant impression…\" is enabled in \"Catégories\"");
    QList<QWidget*> previews;
    WaitFor([&] { return !(previews = WindowsTitled(QStringLiteral(" {Aperçu}"))).isEmpty(); },
            QStringLiteral("a window \"… {Aperçu}\""));
    WaitFor([&] { return previews.isEmpty() || InkOf(previews.front()) > 0; }, QStringLiteral("the preview's pages drawn"));
    Check(previews.size() == 1 && InkOf(previews.front()) > 0,
          QStringLiteral("it shows the list's pages in a window of its own (%1)")
              .arg(previews.isEmpty() ? QString() : previews.front()->windowTitle()));
    if (!previews.isEmpty())
        Shot(previews.front(), QStringLiteral("categories-apercu"));
    CloseNewWindows(window, topsBefore);
}

// The group's "Devis / BL / Factures" shown after an account of the example: its display, or null.
QLMMainWindowGroupeFacturesDisplay* SalesDocuments(QMainWindow* window)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    const bool shown = front && displays && ClickDocument(window, "Compte courant") &&
                       ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) &&
                       ClickRow(*displays, "Devis / BL / Factures", "Facturation");
    auto* display = shown ? dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, "\"Devis / BL / Factures\" shows the sales documents");
    return display;
}

// An invoice made from a quote and a delivery note, as its editor stores it: the numbers of its three stages.
uint32_t StoreInvoiceOfThreeStages(QLMUserPreferences& group, std::string_view devis, std::string_view bl,
                                   std::string_view facture)
{
    QLMUserFacture invoice;
    InitFactureHeader(invoice.header);
    invoice.header.SetText(FactureHeader::no_devis, devis);
    invoice.header.SetText(FactureHeader::no_bl, bl);
    invoice.header.SetText(FactureHeader::numero, facture);
    invoice.header.SetText(FactureHeader::libelle, std::string_view("Maintenance"));
    invoice.header.Set(FactureHeader::etat, uint8_t(3));
    invoice.header.Set(FactureHeader::date, CPGetCurrentDate());
    uint32_t reference = 0;
    group.StoreNewFacture(invoice, reference, false);
    return reference;
}

// A PDF of that many pages in the folder, named after the number, as a script template makes a document.
bool WritePDF(const CPFileSpec& folder, const QString& number, int pages)
{
    QPdfWriter writer(QDir(QString::fromStdString(CPFileSpecToUTF8Path(folder))).filePath(number + QStringLiteral(".pdf")));
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawText(QPointF(500, 500), QStringLiteral("%1 page %2").arg(number).arg(page));
    }
    return painter.end();
}

// The pages of a PDF file, as pdfinfo reads them; 0 when it cannot.
int PagesOf(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(20000))
        return 0;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.section(u':', 1).trimmed().toInt();
    return 0;
}

// What the test's stubs of the desktop's programs were asked, one start a line.
QStringList Started()
{
    QFile started(Env("QLM_PROGRAM_STARTED"));
    return started.open(QIODevice::ReadOnly) ? QString::fromUtf8(started.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                             : QStringList();
}

// In "Devis / BL / Factures", an invoice made from a quote and a delivery note, whose three documents are PDFs of 1,
// 2 and 3 pages, clicked with the pointer. Each print command of "Édition", chosen with the pointer, prints its
// document to a PDF: "Imprimer le document" the invoice's (3 pages), "Imprimer le devis" the quote's (1), "Imprimer
// le BL" the delivery note's (2), "Imprimer la facture" the invoice's; so does the strip's "Imprime le document". An
// invoice without its document says that one could not be printed; so does, once for each, "Imprimer la facture" and
// "Ouvrir la facture" of one whose document is a word processor's, on the test's desktop, which has no printer and no
// application for it, without starting the office suite (the test's stub), which would end well having printed
// nothing.
void FacturesPrintScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = SalesDocuments(window);
    if (!display)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    CPFileSpec quotes, notes, invoices;
    Check(group.GetQuotesFolder(quotes) && group.GetDeliveryNotesFolder(notes) && group.GetInvoicesFolder(invoices) &&
              WritePDF(quotes, QStringLiteral("D26-100"), 1) && WritePDF(notes, QStringLiteral("B26-100"), 2) &&
              WritePDF(invoices, QStringLiteral("F26-100"), 3),
          "the three documents of the invoice are written");
    StoreInvoiceOfThreeStages(group, "D26-100", "B26-100", "F26-100");
    StoreInvoiceOfThreeStages(group, "", "", "F26-101");
    StoreInvoiceOfThreeStages(group, "", "", "F26-102");
    QFile office(QDir(QString::fromStdString(CPFileSpecToUTF8Path(invoices))).filePath(QStringLiteral("F26-102.fodt")));
    Check(office.open(QIODevice::WriteOnly) && office.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") > 0,
          "the word processor's document of F26-102 is written");
    office.close();
    display->ShowAll();
    WaitFor([display] { return display->CountRows() >= 3; }, QStringLiteral("the three invoices listed"));
    QTableView* table = nullptr;
    for (QTableView* candidate : window->findChildren<QTableView*>())
        if (candidate->isVisible() && candidate->model() && uint32_t(candidate->model()->rowCount()) == display->CountRows())
            table = candidate;
    // The row of an invoice's number.
    const auto rowOf = [display](std::string_view numero) {
        for (long line = 0; line < long(display->CountRows()); ++line) {
            FacturesDataItem row;
            FactureHeader header;
            if (display->GetLineRow(line, row) && row.Get(FacturesDataItem::type) == kFacturesDocumentRow &&
                display->QLMUserFactures::GetGroup().ReadFactureHeader(QLMUserFactures::GetRowReference(row), header) &&
                header.TextView(FactureHeader::numero) == numero)
                return int(line);
        }
        return -1;
    };
    const auto click = [table](int row) {
        const QModelIndex index = table->model()->index(row, 0);
        table->scrollTo(index);
        PointerClick(table->viewport(), table->visualRect(index).center());
        WaitFor([table, row] { return table->selectionModel()->isRowSelected(row, QModelIndex()); },
                QStringLiteral("the invoice's row chosen"));
    };
    const int row = rowOf("F26-100");
    Check(table && row >= 0, "the list shows the invoice F26-100");
    if (!table || row < 0)
        return;
    click(row);
    const QString folder = Env("XDG_DOCUMENTS_DIR");
    QDir().mkpath(folder);
    struct Print {
        const char* item;
        int pages;
    };
    int n = 0;
    const auto printed = [&](const QString& what, int pages, const std::function<void()>& choose) {
        const QString pdf = QDir(folder).filePath(QStringLiteral("impression-%1.pdf").arg(++n));
        PrintAllPagesTo(pdf);
        choose();
        WaitFor([&pdf] { return PagesOf(pdf) > 0; }, QStringLiteral("the PDF of %1").arg(what));
        Check(PagesOf(pdf) == pages,
              QStringLiteral("%1 prints the %2-page document (%3 pages)").arg(what).arg(pages).arg(PagesOf(pdf)));
    };
    for (const Print& print : {Print{"Imprimer le document", 3}, Print{"Imprimer le devis", 1}, Print{"Imprimer le BL", 2},
                               Print{"Imprimer la facture", 3}})
        printed(QStringLiteral("\"Édition\" > \"%1\"").arg(QString::fromUtf8(print.item)), print.pages, [&] {
            Check(ChooseWithPointer(window, {QStringLiteral("Édition"), QString::fromUtf8(print.item)}) == Chosen::kChosen,
                  QStringLiteral("\"%1\" is enabled").arg(QString::fromUtf8(print.item)));
        });
    QAbstractButton* strip = ToolButton(window, "Imprime le document");
    Check(strip && strip->isEnabled(), "the strip's \"Imprime le document\" is enabled");
    if (strip)
        printed(QStringLiteral("The strip's \"Imprime le document\""), 3,
                [strip] { PointerClick(strip, strip->rect().center()); });

    // Without its document.
    const int without = rowOf("F26-101");
    if (without < 0)
        return;
    click(without);
    const size_t before = gModals.size();
    ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Imprimer la facture")});
    WaitFor([before] { return gModals.size() > before; }, QStringLiteral("the alert of the document missing"));
    const QString said = gModals.size() > before ? gModals.back().texts.join(u' ') : QString();
    Check(said.contains(QStringLiteral("Au moins un document n'a pu etre ouvert ou imprimé")),
          QStringLiteral("an invoice without its document says it could not be printed (%1)").arg(said));

    // A word processor's document, with nothing to print or show it.
    const int written = rowOf("F26-102");
    Check(written >= 0, "the list shows the invoice F26-102");
    if (written < 0)
        return;
    click(written);
    for (const char* item : {"Imprimer la facture", "Ouvrir la facture"}) {
        const size_t alerts = gModals.size();
        ChooseWithPointer(window, {QStringLiteral("Édition"), QString::fromUtf8(item)});
        WaitFor([alerts] { return gModals.size() > alerts && !QApplication::activeModalWidget(); },
                QStringLiteral("the alert of \"%1\" closed").arg(QString::fromUtf8(item)));
        WaitSettled([] { return QString::number(gModals.size()); },
                    QStringLiteral("the alerts of \"%1\", still").arg(QString::fromUtf8(item)));
        QStringList told;
        for (size_t k = alerts; k < gModals.size(); ++k)
            told << gModals[k].texts.join(u' ');
        Check(told.size() == 1 && told[0].contains(QStringLiteral("Au moins un document n'a pu etre ouvert ou imprimé")),
              QStringLiteral("\"%1\" of a document nothing prints or shows says so once (%2)")
                  .arg(QString::fromUtf8(item), told.join(u'|')));
    }
    QStringList suite;
    for (const QString& start : Started())
        if (start.startsWith(QStringLiteral("soffice ")) || start.startsWith(QStringLiteral("libreoffice ")))
            suite << start;
    Check(suite.isEmpty(), QStringLiteral("the office suite is not started to print (%1)").arg(suite.join(u'|')));
}

// "Factures" > "Dossier des documents", "… des devis", "… des BL", "… des factures" and "… des relances" of "Devis /
// BL / Factures", each chosen with the pointer: its folder is made beside the company and handed to the desktop.
// "Afficher la pièce jointe" of an invoice's row hands its enclosure's folder to the desktop too. With
// QLM_PROGRAM_NO_OPENER set, the program runs with nothing to show a folder with: each says once where its folder is.
void FacturesFoldersScenario(QMainWindow* window)
{
    QLMMainWindowGroupeFacturesDisplay* display = SalesDocuments(window);
    if (!display)
        return;
    const bool opener = Env("QLM_PROGRAM_NO_OPENER").isEmpty();
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    CPFileSpec company, place;
    group.GetFileSpec(company);
    CPGetParentFolder(company, place);
    const QDir beside(QString::fromStdString(CPFileSpecToUTF8Path(place)));
    struct Folder {
        const char* item;
        const char* path;
    };
    for (const Folder& folder : {Folder{"Dossier des documents", "Documents"}, Folder{"Dossier des devis", "Documents/Devis"},
                                 Folder{"Dossier des BL", "Documents/Bons de livraison"},
                                 Folder{"Dossier des factures", "Documents/Factures"},
                                 Folder{"Dossier des relances", "Documents/Relances"}}) {
        const QString item = QString::fromUtf8(folder.item), path = beside.filePath(QString::fromUtf8(folder.path));
        const QString asked = QStringLiteral("xdg-open ") + QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
        const qsizetype before = Started().count(asked);
        const size_t alerts = gModals.size();
        const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Factures"), item});
        WaitFor([&] { return Started().count(asked) > before || gModals.size() > alerts; },
                QStringLiteral("the folder of \"%1\" handed to the desktop or a word").arg(item));
        WaitSettled([] { return QString::number(gModals.size()) + QString::number(!QApplication::activeModalWidget()); },
                    QStringLiteral("the words of \"%1\", still").arg(item));
        const QString said = gModals.size() > alerts ? gModals.back().texts.join(u' ') : QString();
        if (opener)
            Check(chosen == Chosen::kChosen && QFileInfo(path).isDir() && Started().count(asked) > before && said.isEmpty(),
                  QStringLiteral("\"%1\" makes \"%2\" and hands it to the desktop (%3%4)")
                      .arg(item, QString::fromUtf8(folder.path), Started().join(u'|'), said));
        else
            Check(chosen == Chosen::kChosen && QFileInfo(path).isDir() && gModals.size() == alerts + 1 &&
                      said.contains(QStringLiteral("Aucune application n'a montré le dossier « %1 »")
                                        .arg(QFileInfo(path).fileName())) &&
                      said.contains(QFileInfo(path).path()),
                  QStringLiteral("with nothing to show it, \"%1\" makes \"%2\" and says where it is (%3)")
                      .arg(item, QString::fromUtf8(folder.path), said));
    }

    // "Afficher la pièce jointe" of an invoice's row, chosen in its context menu: the enclosure's folder handed to the
    // desktop, or, with nothing to show it, its place said once.
    const QString enclosures = beside.filePath(QStringLiteral("Justificatifs"));
    QDir().mkpath(enclosures);
    QFile enclosure(QDir(enclosures).filePath(QStringLiteral("F26-200.fodt")));
    Check(enclosure.open(QIODevice::WriteOnly) && enclosure.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") > 0,
          "the enclosure of F26-200 is written");
    enclosure.close();
    CPFileSpec attached;
    const uint32_t reference = StoreInvoiceOfThreeStages(group, "", "", "F26-200");
    Check(CPUTF8PathToFileSpec(enclosure.fileName().toStdString(), attached) &&
              group.AttachFileToFacture(reference, attached),
          "F26-200 is given its enclosure");
    display->ShowAll();
    WaitFor([display] { return display->CountRows() >= 1; }, QStringLiteral("the invoice listed"));
    QTableView* table = nullptr;
    for (QTableView* candidate : window->findChildren<QTableView*>())
        if (candidate->isVisible() && candidate->model() && uint32_t(candidate->model()->rowCount()) == display->CountRows())
            table = candidate;
    Check(table != nullptr, "the sales documents' list is shown");
    if (!table)
        return;
    const QModelIndex first = table->model()->index(0, 0);
    PointerClick(table->viewport(), table->visualRect(first).center());
    WaitFor([table] { return table->selectionModel()->isRowSelected(0, QModelIndex()); },
            QStringLiteral("the invoice's row chosen"));
    const QString asked = QStringLiteral("xdg-open ") + QString::fromLatin1(QUrl::fromLocalFile(enclosures).toEncoded());
    const qsizetype before = Started().count(asked);
    const size_t alerts = gModals.size();
    QStringList items;
    const bool chosen = ChooseInContextMenu(*table, 1, QStringLiteral("Afficher la pièce jointe"),
                                            QStringLiteral("facturesdossiers-piece"), items);
    WaitFor([&] { return Started().count(asked) > before || gModals.size() > alerts; },
            QStringLiteral("the enclosure's folder handed to the desktop or a word"));
    WaitSettled([] { return QString::number(gModals.size()) + QString::number(!QApplication::activeModalWidget()); },
                QStringLiteral("the words of \"Afficher la pièce jointe\", still"));
    const QString said = gModals.size() > alerts ? gModals.back().texts.join(u' ') : QString();
    if (opener)
        Check(chosen && Started().count(asked) > before && said.isEmpty(),
              QStringLiteral("\"Afficher la pièce jointe\" hands the enclosure's folder to the desktop (%1%2)")
                  .arg(Started().join(u'|'), said));
    else
        Check(chosen && gModals.size() == alerts + 1 &&
                  said.contains(QStringLiteral("Aucune application n'a montré le dossier « Justificatifs »")) &&
                  said.contains(beside.path()),
              QStringLiteral("with nothing to show it, \"Afficher la pièce jointe\" says once where the enclosure's "
                             "folder is (%1|%2)")
                  .arg(said, items.join(u',')));
}

// The links of the welcome page as it lays them out, "text|x|y" (their middles in the view's pixels).
QStringList WelcomeLinks(QMainWindow* window, QWebEngineView*& view)
{
    return AskPage(window, QStringLiteral("accueil.html"),
                   QStringLiteral("Array.from(document.querySelectorAll('a')).map(a => { const r = "
                                  "a.getBoundingClientRect(); return a.textContent + '|' + Math.round(r.left + "
                                  "r.width / 2) + '|' + Math.round(r.top + r.height / 2); }).join('\\n')"),
                   [](const QString& answer) { return !answer.isEmpty(); }, QStringLiteral("the welcome page's links"),
                   &view)
        .split(u'\n', Qt::SkipEmptyParts);
}

// The welcome page of a first start, its links clicked with the pointer, each doing what it says: "Créer un groupe de
// comptes…" asks where to save the new company (the new-company assistant follows), "Ouvrir un groupe de comptes…"
// asks for the company's file, "Ouvrir le groupe d'exemple" opens the example.
void WelcomeLinksScenario(QMainWindow* window)
{
    QWebEngineView* view = nullptr;
    const QStringList links = WelcomeLinks(window, view);
    QStringList texts;
    for (const QString& link : links)
        texts << link.section(u'|', 0, 0);
    Check(texts == QStringList({QStringLiteral("Créer un groupe de comptes…"), QStringLiteral("Ouvrir un groupe de comptes…"),
                                QStringLiteral("Ouvrir le groupe d'exemple")}),
          QStringLiteral("the welcome page offers to create a company, to open one and the example (%1)").arg(texts.join(u'|')));
    if (!view || links.size() != 3)
        return;
    Shot(window, QStringLiteral("accueil"));
    const auto click = [view, &links](int n) {
        const QString link = links[n];
        PointerClick(view, QPoint(link.section(u'|', 1, 1).toInt(), link.section(u'|', 2, 2).toInt()));
    };
    // The two panels, cancelled.
    gKeepModals = true;
    for (const auto& [n, mode] : {std::pair{0, QFileDialog::AcceptSave}, std::pair{1, QFileDialog::AcceptOpen}}) {
        QString seen;
        bool wanted = false;
        NextModal panel([&](QWidget& modal) {
            auto* files = qobject_cast<QFileDialog*>(&modal);
            wanted = files && files->acceptMode() == mode;
            seen = modal.windowTitle() + QStringLiteral(": ") + LabelsOf(modal).join(u' ');
            ClickQueued(modal, "Annuler");
        });
        click(n);
        panel.Wait(QStringLiteral("the panel of \"%1\"").arg(texts[n]));
        WaitNoModal(QStringLiteral("the panel of \"%1\" closed").arg(texts[n]));
        Check(wanted, QStringLiteral("\"%1\" asks %2 (%3)")
                          .arg(texts[n], mode == QFileDialog::AcceptSave ? QStringLiteral("where to save the new company")
                                                                         : QStringLiteral("for the company's file"),
                               seen));
    }
    gKeepModals = false;
    click(2);
    WaitFor([] { return QLMMainWindow::GetFrontWindow() && QLMMainWindow::GetFrontWindow()->GetGroup(); },
            QStringLiteral("the example's group"));
    CPFileSpec company;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool open = front && front->GetGroup() && front->GetGroup()->GetCompteFileSpec(1, company, false);
    Check(open && CPFileSpecToUTF8Path(company).find("/Pelvarion/") != std::string::npos,
          QStringLiteral("\"%1\" opens the example (%2)").arg(texts[2], QString::fromStdString(open ? CPFileSpecToUTF8Path(company) : "")));
}

} // namespace

const ProgramScenarios kDeadCommandsScenarios{{
    {"reglerpointee", ReglerClearedScenario},
    {"settingscopy", SettingsCopyScenario},
    {"facturesprint", FacturesPrintScenario},
    {"facturesdossiers", FacturesFoldersScenario},
    {"accueil", WelcomeLinksScenario},
    {"settingspreview", SettingsPreviewScenario},
    {"sousoperation", SousOperationScenario},
}};

} // namespace program_test
