// The main road by keys alone, as a user without a mouse goes and a screen reader follows: every key goes
// through the X server (xdotool), each step waits for what the user would see, then says who has the focus.
//   keyboardroad   from "Liste des comptes", F6 to the company's documents, "Compte courant" opened with the
//                  arrows and Return, Tab out of its register and back; an operation entered with Ctrl+N; in
//                  TIERS, "Clients": a client made with Ctrl+N, edited from its row with Return, and its dialog
//                  opened again by Return and closed by one Escape; in "Devis / BL / Factures" an invoice made
//                  with Ctrl+Return, a line typed on its "Articles" tab and the line list walked with the
//                  arrows, then confirmed. After each step one control has the focus, the one the step expects:
//                  it alone reads as focused (with its current row in a list), it is named, and a list shows
//                  where it is. Under ../reader_session.sh the screen reader reads the tree beside it.
//   keyboardchoices in the register, Tab to the status band's pop-up past its labels, Space opening its menu;
//                   in "Nouvelle opération" "+", "t" and "7" typed in their choice boxes choosing "Recette", the
//                   cleared state and "Juillet", the amount and the clearing date read as their lines say, the
//                   open list of "Catégorie" read on its highlight; in the sales editor the arrows on its tab bar
//                   keeping the keys there, Ctrl+Tab and Ctrl+Shift+Tab from inside a page, "7" in "Mois".
//   welcomeroad    without a company: from the welcome page by Tab to "Créer un groupe de comptes…", Return; the
//                  company's folder typed in the panel; the group's assistant walked by Tab to "Suite" and Return, its
//                  French VAT rates chosen with Space and added from their button; its first account made by its
//                  assistant, "Banque Test" typed as its name; in its register an operation typed in "Nouvelle
//                  opération" and "Annuler" pressed by Return: nothing made; in TIERS, "Clients", a name typed in
//                  "Tiers" and "Annuler" pressed by Return: no client; then a client made with Ctrl+N; F6 to the
//                  window's bar, "Calculette" pressed with Return and "Accueil" too, the welcome page shown again.
//   vatroad        on the company the welcome road made: in "Devis / BL / Factures", Shift+Tab to its bar and Right to
//                  "Articles", an article made with Ctrl+N at "Taux normal", chosen by "t" typed in its "TVA" box and the
//                  arrows in the rates' list; back to the invoices, an invoice made with Ctrl+Return, dated in last month
//                  (the period a first declaration declares), of two lines by the article's reference typed and their
//                  quantities, the price taken, booked from "Opération & Règlement" and confirmed with Return; "Banque
//                  Test" opened from the documents, its "Rapprochement Internet" from its displays; Ctrl+Shift+M reads a
//                  statement typed in the file panel, the balance's question escaped, the focus on the statement's line;
//                  then the group's VAT return, "TVA" of "EXTRAS": F6 on its table, named, "Nouvelle déclaration" by Shift+Tab
//                  and Space, its questions answered, no payment made, and the invoice's period read as cells under its
//                  title and its boxes' titles: the invoice's base and VAT to the cent; then walked with the arrows,
//                  the cell the keys are on read as focused, its values by name, down to the base and the VAT.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramKeys.h"

#include "account/QLMCompte.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "business/vat/QLMCalculTVAItem.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "core/CPDate.h"
#include "core/CPFilePath.h"
#include "records/FactureHeaderRecords.h"
#include "records/Operation.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>

namespace program_test {
namespace {

bool HasClient(QMainWindow* window, const char* name)
{
    QLMUserPreferences* group = GroupOf(window);
    Str255 text;
    return group && group->GetTiersSet() && group->GetTiersSet()->HasNamedResource(CPUTF8StringToPString(name, text));
}

bool HasOperation(QLMCompte& compte, const char* libelle)
{
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
        if (CPPStringToUTF8String(op.Text(Operation::libelle)) == libelle)
            return true;
    return false;
}

// The client's conditions, empty without the client.
std::string ClientConditions(QMainWindow* window, const char* name)
{
    QLMUserPreferences* group = GroupOf(window);
    CPResourceSet* set = group ? group->GetTiersSet() : nullptr;
    Str255 text;
    UserTiers record{};
    ResID id = 0;
    if (!set || !set->TryReadNamedResource(CPUTF8StringToPString(name, text), id, &record, int32_t(sizeof record)))
        return {};
    return CPPStringToUTF8String(record.Text(UserTiers::conditions));
}

// The button of the front dialog that has the focus, when it reads so.
QWidget* ButtonFocused(const QString& name)
{
    auto* button = qobject_cast<QAbstractButton*>(Focus());
    QAccessibleInterface* node = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
    return QApplication::activeModalWidget() && node && node->text(QAccessible::Name) == name ? button : nullptr;
}

// The editor's lines list, in front.
QAbstractItemView* LinesList()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return nullptr;
    for (QAbstractItemView* list : modal->findChildren<QAbstractItemView*>())
        if (list->isVisible() && list->accessibleName() == QStringLiteral("Articles"))
            return list;
    return nullptr;
}

int LinesShown()
{
    QAbstractItemView* list = LinesList();
    return list && list->model() ? list->model()->rowCount() : -1;
}

int SelectedLine()
{
    QAbstractItemView* list = LinesList();
    const QModelIndexList rows = list ? list->selectionModel()->selectedRows() : QModelIndexList();
    return rows.size() == 1 ? rows.front().row() : -1;
}

// The designation the line entry shows.
QString LineEntry()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return {};
    for (QLineEdit* field : modal->findChildren<QLineEdit*>())
        if (field->isVisible() && QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name) == QStringLiteral("Désignation"))
            return field->text();
    return {};
}

int InvoiceRows()
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* invoices = front ? dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay()) : nullptr;
    return invoices ? int(invoices->CountRows()) : -1;
}

void KeyboardRoadScenario(QMainWindow* window)
{
    int invoicesBefore = -1;
    ActivateWindow(window);
    gKeepModals = true;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Road road;
    const auto documents = [] { return ListNamed(QStringLiteral("Groupes & Rudavar")); };
    const auto displays = [] { return ListNamed(QStringLiteral("Affichages")); };

    // In two shares, each a part of its own: the register and the client, then the invoice and the article.
    const auto [firstShare, endShare] = SliceOf(2);
    road.Add(QStringLiteral("the start on the accounts' list"), [] { return true; }, {},
             [] { return ListNamed(QStringLiteral("Liste des comptes")); });
    if (firstShare == 0) {
        road.Add(QStringLiteral("Tab from the list to the next control"),
                 road.PressUntil(QStringLiteral("Tab"), [] { return Focus() && !ListNamed(QStringLiteral("Liste des comptes")); }, 1));
        road.Add(QStringLiteral("F6 to the company's documents"),
                 road.PressUntil(QStringLiteral("F6"), [&] { return documents() != nullptr; }, 6), {}, documents);
        road.Add(QStringLiteral("Down to \"Compte courant\""),
                 road.PressUntil(QStringLiteral("Down"),
                                 [&] { return CurrentText(qobject_cast<QAbstractItemView*>(documents())) == QStringLiteral("Compte courant"); }, 4),
                 [] { Keys({QStringLiteral("Return")}); }, documents);
        road.Add(QStringLiteral("\"Compte courant\" opened, F6 to its register"),
                 road.PressUntil(QStringLiteral("F6"), [] { return ListNamed(QStringLiteral("Liste des opérations")) != nullptr; }, 4), {},
                 [] { return ListNamed(QStringLiteral("Liste des opérations")); });

        road.Add(QStringLiteral("Ctrl+N: a new operation"), [] { return true; },
                 [] { Keys({QStringLiteral("ctrl+n")}); });
        road.Add(QStringLiteral("\"Nouvelle opération\" on its first field"),
                 [] { return ModalTitled(QStringLiteral("Nouvelle opération")) != nullptr; },
                 [] {
                     QStringList names = FieldNames();
                     // Its label follows the operation's state.
                     for (QString& name : names)
                         if (name.startsWith(QStringLiteral("Date de pointage")))
                             name = QStringLiteral("Date de pointage");
                     Check(names == QStringList{QStringLiteral("Pièce"), QStringLiteral("Libellé"), QStringLiteral("Date"), QString(),
                                                QStringLiteral("Dépense de"), QStringLiteral("[TVA]"), QStringLiteral("TVA de"),
                                                QStringLiteral("[Mode]"), QStringLiteral("Numéro"), QStringLiteral("[Statut]"),
                                                QStringLiteral("[Catégorie]"), QStringLiteral("[Mois]"), QStringLiteral("[Affectation]"),
                                                QStringLiteral("[Tiers]"), QStringLiteral("[Affaire]"), QStringLiteral("Date de pointage"),
                                                QStringLiteral("No de relevé bancaire"), QStringLiteral("[Prédéfinies]")},
                           QStringLiteral("the fields of \"Nouvelle opération\" read as their labels (%1)").arg(FieldNames().join(u'|')));
                     Keys({QStringLiteral("Tab")});
                 });
        road.Add(QStringLiteral("Tab to \"Libellé\""), [] { return FieldNamed(QStringLiteral("Libellé")) != nullptr; },
                 [] { Typed(QStringLiteral("Clavier seul")); });
        road.Add(QStringLiteral("Tab to the amount"),
                 road.PressUntil(QStringLiteral("Tab"), [] { return FieldNamed(QStringLiteral("Dépense de")) != nullptr; }, 6),
                 [] { Typed(QStringLiteral("12,50")); }, [] { return FieldNamed(QStringLiteral("Dépense de")); });
        road.Add(QStringLiteral("Return confirms the operation"), [] { return true; }, [] { Keys({QStringLiteral("Return")}); });
        // The entry goes on with the next operation until cancelled.
        road.Add(QStringLiteral("the next operation offered, Escape ends the entry"),
                 [window] {
                     QLMUserPreferences* group = GroupOf(window);
                     QLMCompte* compte = group ? OpenGroupCompte(*group, "Compte courant") : nullptr;
                     return ModalTitled(QStringLiteral("Nouvelle opération")) && compte && HasOperation(*compte, "Clavier seul");
                 },
                 [] { Keys({QStringLiteral("Escape")}); });
        road.Add(QStringLiteral("the operation in the register, the focus back on it"),
                 [window] {
                     auto* reg = dynamic_cast<QLMMainWindowCompteListDisplay*>(QLMMainWindow::GetFrontWindow()->GetDisplay());
                     QString amount;
                     return !QApplication::activeModalWidget() && reg && LineOf(*reg, "Clavier seul", &amount) > 0;
                 },
                 {}, [] { return ListNamed(QStringLiteral("Liste des opérations")); });

        // TIERS > Clients, from the group's displays.
        road.Add(QStringLiteral("F6 to the documents"), road.PressUntil(QStringLiteral("F6"), documents, 4), {}, documents);
        road.Add(QStringLiteral("Up to the company, Return opens it"),
                 road.PressUntil(QStringLiteral("Up"),
                                 [&] { return CurrentText(qobject_cast<QAbstractItemView*>(documents())).compare(QStringLiteral("Pelvarion.soc"), Qt::CaseInsensitive) == 0; }, 4),
                 [] { Keys({QStringLiteral("Return")}); }, documents);
        road.Add(QStringLiteral("F6 to the displays"),
                 road.PressUntil(QStringLiteral("F6"), [&] { return front->GetDisplayId() == 1001 ? displays() : nullptr; }, 4), {},
                 displays);
        // The displays a user walks past by the arrows open nothing, not even those that ask in a window.
        road.Add(QStringLiteral("Down to \"Recherche d'opérations\", past the group's displays, opening none"),
                 road.PressUntil(QStringLiteral("Down"), [] {
                     return CurrentText(qobject_cast<QAbstractItemView*>(ListNamed(QStringLiteral("Affichages")))) ==
                            QStringLiteral("Recherche d'opérations");
                 }, 6),
                 [&] {
                     Check(front->GetDisplayId() == 1001 && !QApplication::activeModalWidget(),
                           QStringLiteral("the arrows open no display (%1)").arg(front->GetDisplayId()));
                 },
                 displays);
        road.Add(QStringLiteral("up to \"TIERS\", Right, Down to \"Clients\", Return opens it"),
                 RowOfTree(displays, QStringLiteral("TIERS"), QStringLiteral("Clients")), [] { Keys({QStringLiteral("Return")}); },
                 displays);
        road.Add(QStringLiteral("F6 to the clients' list"), road.PressUntil(QStringLiteral("F6"), [] { return ListNamed(QStringLiteral("Clients")) != nullptr; }, 4),
                 [] { Keys({QStringLiteral("ctrl+n")}); });
        road.Add(QStringLiteral("Ctrl+N: \"Tiers\" on its name"), [] { return ModalTitled(QStringLiteral("Tiers")) && FieldNamed(QStringLiteral("Nom")); },
                 [] {
                     CheckFieldNames(QStringLiteral("Tiers"),
                                     {QStringLiteral("Nom"), QStringLiteral("[Type]"), QStringLiteral("Objectif mensuel"),
                                      QStringLiteral("No compte"), QStringLiteral("Code client"), QStringLiteral("Remise client"),
                                      QStringLiteral("Conditions"), QStringLiteral("[Client générique associé au répertoire :]"), QString()});
                     Typed(QStringLiteral("Dupont Clavier"));
                     Keys({QStringLiteral("Return")});
                 });
        road.Add(QStringLiteral("the client made, its row in the list"),
                 [window] { return !QApplication::activeModalWidget() && HasClient(window, "Dupont Clavier"); },
                 [] { Keys({QStringLiteral("Return")}); }, [] { return ListNamed(QStringLiteral("Clients")); });
        road.Add(QStringLiteral("Return on its row: \"Tiers\" again"),
                 [] { return ModalTitled(QStringLiteral("Tiers")) && FieldNamed(QStringLiteral("Nom")); });
        road.Add(QStringLiteral("Tab to \"Conditions\""),
                 road.PressUntil(QStringLiteral("Tab"), [] { return FieldNamed(QStringLiteral("Conditions")) != nullptr; }, 12),
                 [] {
                     Typed(QStringLiteral("Sous 30 jours"));
                     Keys({QStringLiteral("Return")});
                 });
        road.Add(QStringLiteral("the question about the accounts, answered with Escape"),
                 [] { QWidget* modal = QApplication::activeModalWidget();
                      return modal && LabelsOf(*modal).join(u' ').contains(QStringLiteral("mettre à jour des comptes")) && Focus() && modal->isAncestorOf(Focus()); },
                 [] { Keys({QStringLiteral("Escape")}); });
        road.Add(QStringLiteral("the client's conditions written"),
                 [window] { return !QApplication::activeModalWidget() && ClientConditions(window, "Dupont Clavier") == "Sous 30 jours"; },
                 [] { Keys({QStringLiteral("Return")}); }, [] { return ListNamed(QStringLiteral("Clients")); });
        road.Add(QStringLiteral("Return: \"Tiers\" once more"), [] { return ModalTitled(QStringLiteral("Tiers")) != nullptr; },
                 [] { Keys({QStringLiteral("Escape")}); });
        road.Add(QStringLiteral("one Escape closes it"), ClosedFor(1500), {}, [] { return ListNamed(QStringLiteral("Clients")); });

    }
    if (endShare == 2) {
        // An invoice.
        road.Add(QStringLiteral("F6 to the displays again"), road.PressUntil(QStringLiteral("F6"), displays, 4), {}, displays);
        road.Add(QStringLiteral("to \"Devis / BL / Factures\" of \"FACTURATION\", Return opens it"),
                 RowOfTree(displays, QStringLiteral("FACTURATION"), QStringLiteral("Devis / BL / Factures")),
                 [] { Keys({QStringLiteral("Return")}); }, displays);
        road.Add(QStringLiteral("F6 to the invoices"),
                 road.PressUntil(QStringLiteral("F6"), [] { return ListNamed(QStringLiteral("Devis / BL / Factures")) != nullptr; }, 4),
                 [] { Keys({QStringLiteral("ctrl+Return")}); });
        road.Add(QStringLiteral("Ctrl+Return: the editor on its date"), [] { return ModalTitled(QStringLiteral("Facture")) && FieldNamed(QStringLiteral("Facture du")); },
                 [] {
                     CheckFieldNames(QStringLiteral("Facture"),
                                     {QStringLiteral("[Etat facture]"), QStringLiteral("Facture du"), QStringLiteral("No"), QStringLiteral("[Client]"),
                                      QStringLiteral("Libellé"), QStringLiteral("Réf."), QStringLiteral("Société"),
                                      QStringLiteral("Prénom"), QStringLiteral("Nom"), QStringLiteral("Adresse"),
                                      QStringLiteral("Complément"), QStringLiteral("Code postal"), QStringLiteral("Ville"),
                                      QStringLiteral("Pays")});
                 });
        road.Add(QStringLiteral("Tab to the tabs"),
                 road.PressUntil(QStringLiteral("Tab"), [] { return qobject_cast<QTabBar*>(Focus()) != nullptr; }, 12),
                 [] { Keys({QStringLiteral("Right")}); });
        road.Add(QStringLiteral("Right to \"Articles\""),
                 [] { auto* bar = qobject_cast<QTabBar*>(Focus()); return bar && bar->tabText(bar->currentIndex()) == QStringLiteral("Articles"); },
                 [] { Keys({QStringLiteral("Tab")}); });
        road.Add(QStringLiteral("Tab to the line's designation"),
                 road.PressUntil(QStringLiteral("Tab"), [] { return FieldNamed(QStringLiteral("Désignation")) != nullptr; }, 4),
                 [] {
                     // The line's fields by the grid's titles under them.
                     CheckFieldNames(QStringLiteral("Facture > Articles"),
                                     {QStringLiteral("[Etat facture]"), QStringLiteral("Facture du"), QStringLiteral("No"), QStringLiteral("[Client]"),
                                      QStringLiteral("Libellé"), QStringLiteral("Réf."), QStringLiteral("Référence"),
                                      QStringLiteral("Désignation"), QStringLiteral("[Articles]"), QStringLiteral("Qté"),
                                      QStringLiteral("PU HT"), QStringLiteral("[Affectation de TVA]"), QStringLiteral("%"), QStringLiteral("Total HT")});
                     Typed(QStringLiteral("Clavier"));
                 },
                 [] { return FieldNamed(QStringLiteral("Désignation")); });
        road.Add(QStringLiteral("the line made; Tab to its quantity"),
                 road.PressUntil(QStringLiteral("Tab"), [] { return LinesShown() == 1 && FieldNamed(QStringLiteral("Qté")); }, 4),
                 [] { Typed(QStringLiteral("2")); });
        road.Add(QStringLiteral("Tab to its price"),
                 road.PressUntil(QStringLiteral("Tab"), [] { return FieldNamed(QStringLiteral("PU HT")) != nullptr; }, 3),
                 [] { Typed(QStringLiteral("10")); });
        road.Add(QStringLiteral("Shift+Tab back to the designation's list, Down adds a line"),
                 road.PressUntil(QStringLiteral("shift+Tab"), [] { return qobject_cast<QComboBox*>(Focus()) != nullptr; }, 3),
                 [] { Keys({QStringLiteral("Down")}); });
        road.Add(QStringLiteral("a second line, the entry on its reference"),
                 [] { return LinesShown() == 2 && FieldNamed(QStringLiteral("Référence")); }, [] { Keys({QStringLiteral("Tab")}); });
        road.Add(QStringLiteral("Tab to its designation"), [] { return FieldNamed(QStringLiteral("Désignation")) != nullptr; },
                 [] { Typed(QStringLiteral("Souris")); });
        road.Add(QStringLiteral("Tab to the lines' list"),
                 road.PressUntil(QStringLiteral("Tab"), [] { return ListNamed(QStringLiteral("Articles")) != nullptr; }, 10),
                 [] { Keys({QStringLiteral("Home")}); });
        road.Add(QStringLiteral("Home selects the first line, loaded in the entry"),
                 [] { return SelectedLine() == 0 && LineEntry() == QStringLiteral("Clavier"); }, [] { Keys({QStringLiteral("Down")}); },
                 [] { return ListNamed(QStringLiteral("Articles")); });
        road.Add(QStringLiteral("Down selects the second"), [] { return SelectedLine() == 1 && LineEntry() == QStringLiteral("Souris"); },
                 [] { Keys({QStringLiteral("Up")}); }, [] { return ListNamed(QStringLiteral("Articles")); });
        road.Add(QStringLiteral("Up the first again; Return confirms the invoice"),
                 [] { return SelectedLine() == 0 && LineEntry() == QStringLiteral("Clavier"); },
                 [&] {
                     invoicesBefore = InvoiceRows();
                     Keys({QStringLiteral("Return")});
                 },
                 [] { return ListNamed(QStringLiteral("Articles")); });
        road.Add(QStringLiteral("the invoice listed, the focus back on the invoices"),
                 [&] { return !QApplication::activeModalWidget() && InvoiceRows() == invoicesBefore + 1; }, {},
                 [] { return ListNamed(QStringLiteral("Devis / BL / Factures")); });
        // The catalogue's articles, the bar's other segment.
        road.Add(QStringLiteral("Shift+Tab back to the bar, on its chosen segment"),
                 road.PressUntil(QStringLiteral("shift+Tab"), [] { return SegmentNamed(QStringLiteral("Devis / BL / Factures")) != nullptr; }, 16),
                 [] { Keys({QStringLiteral("Right")}); }, [] { return SegmentNamed(QStringLiteral("Devis / BL / Factures")); });
        road.Add(QStringLiteral("Right shows the articles, the keys kept on the bar"),
                 [&front] { return front->GetDisplayId() == 3013 && SegmentNamed(QStringLiteral("Articles")); }, {},
                 [] { return SegmentNamed(QStringLiteral("Articles")); });
        // Past the strip drawn over it.
        road.Add(QStringLiteral("Tab to the articles' list"),
                 road.PressUntil(QStringLiteral("Tab"), [] { return ListNamed(QStringLiteral("Articles")) != nullptr; }, 10),
                 [] { Keys({QStringLiteral("ctrl+n")}); });
        road.Add(QStringLiteral("Ctrl+N: \"Article\" on its first field"), [] { return ModalTitled(QStringLiteral("Article")) != nullptr; },
                 [] {
                     CheckFieldNames(QStringLiteral("Article"),
                                     {QStringLiteral("Désignation"), QStringLiteral("Référence"), QStringLiteral("Code barre"),
                                      QStringLiteral("P.U. HT"), QStringLiteral("[TVA]"), QStringLiteral("P.A. HT"),
                                      QStringLiteral("[Catégorie]"), QStringLiteral("Eco-part."),
                                      QStringLiteral("Nb décimales pour quantité")});
                     Keys({QStringLiteral("Escape")});
                 });
        road.Add(QStringLiteral("Escape closes it, the focus back on the articles"), ClosedFor(1000), {},
                 [] { return ListNamed(QStringLiteral("Articles")); });
    }
    road.Walk();
    gKeepModals = false;
}

// ---- From the welcome page

// The company the welcome road makes, in the user's documents.
QString NewCompanyFolder() { return QDir(Env("XDG_DOCUMENTS_DIR")).filePath(QStringLiteral("Atelier Clavier")); }

// The assistant of that title in front, the keys in it, on its step whose texts say so.
QWidget* AssistantStep(const QString& title, const QString& step)
{
    QWidget* assistant = ModalTitled(title);
    return assistant && LabelsOf(*assistant).join(u'|').contains(step) ? assistant : nullptr;
}

// The enabled button of that text in the modal window in front.
QAbstractButton* ModalButton(const char* text)
{
    QWidget* modal = QApplication::activeModalWidget();
    QAbstractButton* button = modal ? ButtonOf(*modal, text) : nullptr;
    return button && button->isEnabled() ? button : nullptr;
}

// The enabled button of that text in the modal window in front, when it has the focus.
QWidget* FocusedButton(const char* text)
{
    QAbstractButton* button = ModalButton(text);
    return button && button == Focus() ? button : nullptr;
}

// The arrows pressed one at a time in the focused list towards its row of that text: ready once it is current.
std::function<bool()> ArrowsTo(QString text)
{
    auto since = std::make_shared<QElapsedTimer>();
    return [text, since] {
        auto* list = qobject_cast<QAbstractItemView*>(Focus());
        if (!list || !list->model() || !QApplication::activeModalWidget())
            return false;
        if (CurrentText(list) == text)
            return true;
        const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
        if (found.isEmpty() || (since->isValid() && since->elapsed() < 500))
            return false;
        since->start();
        Keys({found.front().row() > list->currentIndex().row() ? QStringLiteral("Down") : QStringLiteral("Up")});
        return false;
    };
}

// The account of that name among the group's.
bool GroupHoldsAccount(QMainWindow* window, const char* name)
{
    QLMUserPreferences* group = GroupOf(window);
    for (int32_t i = 1; group && i <= group->GetCompteCount(); ++i) {
        CPFileSpec spec;
        if (group->GetCompteFileSpec(i, spec, false) && CPFileSpecToUTF8Path(spec).ends_with(std::string("/") + name + ".cpt"))
            return true;
    }
    return false;
}

// F6 to the documents, Up to the group and Return, F6 to its displays: the group's accounts' list shown.
void AddBackToTheGroup(Road& road, QLMMainWindow& front)
{
    const auto documents = [] { return ListNamed(QStringLiteral("Groupes & Rudavar")); };
    const auto displays = [] { return ListNamed(QStringLiteral("Affichages")); };
    road.Add(QStringLiteral("F6 to the documents"), Road::PressUntil(QStringLiteral("F6"), documents, 4), {}, documents);
    road.Add(QStringLiteral("Up to the group, Return opens it"),
             Road::PressUntil(QStringLiteral("Up"), [documents] {
                 return CurrentText(qobject_cast<QAbstractItemView*>(documents())).endsWith(QStringLiteral(".soc"), Qt::CaseInsensitive);
             }, 4),
             [] { Keys({QStringLiteral("Return")}); }, documents);
    road.Add(QStringLiteral("F6 to the group's displays"),
             Road::PressUntil(QStringLiteral("F6"), [&front, displays] { return front.GetDisplayId() == 1001 ? displays() : nullptr; }, 4),
             {}, displays);
}

// From the welcome page to the company's first account and client (the header says the road).
void WelcomeRoadScenario(QMainWindow* window)
{
    ActivateWindow(window);
    gKeepModals = true;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const QString group = QStringLiteral("Assistant du Groupe de comptes");
    const QString account = QStringLiteral("Assistant de création de comptes");
    const auto displays = [] { return ListNamed(QStringLiteral("Affichages")); };
    Road road;
    road.Add(QStringLiteral("the welcome page read as its links, the keys in it"), [] { return LinksRead().size() == 3; }, {},
             FocusInPage);
    road.Add(QStringLiteral("Tab to \"Créer un groupe de comptes…\", read as the focused link"),
             Road::PressUntil(QStringLiteral("Tab"), [] { return FocusedLink() == QStringLiteral("Créer un groupe de comptes…"); }, 16),
             [] { Keys({QStringLiteral("Return")}); });
    // Behind the panel the page's link no longer reads as focused: the panel's name field alone does.
    road.Add(QStringLiteral("Return asks where to save the company, on the name, no link behind it read as focused"),
             [window] {
                 auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                 return panel && Focus() && panel->isAncestorOf(Focus()) && FieldNamed(QStringLiteral("Nom de fichier :")) &&
                        FocusedLink(window).isEmpty();
             },
             [] {
                 Typed(NewCompanyFolder());
                 Keys({QStringLiteral("Return")});
             });
    road.Add(QStringLiteral("the group's assistant on \"Suite\""), [&] { return AssistantStep(group, QStringLiteral("Bienvenue")) != nullptr; },
             [] { Keys({QStringLiteral("Return")}); });
    // Return presses the button that has the focus: Tab first to "Suite" when a step gives the keys to another.
    for (const char* step : {"Étape 1 sur 4", "Étape 2 sur 4"}) {
        road.Add(QStringLiteral("Return to the group's \"%1\"").arg(QString::fromUtf8(step)),
                 [&, step] { return AssistantStep(group, QString::fromUtf8(step)) != nullptr; });
        road.Add(QStringLiteral("Tab to \"Suite\", Return"), Road::PressUntil(QStringLiteral("Tab"), [] { return FocusedButton("Suite"); }, 12),
                 [] { Keys({QStringLiteral("Return")}); }, [] { return FocusedButton("Suite"); });
    }
    // A step of the group's assistant that adds what its list chooses: Space on the entry, Tab to the step's button,
    // Space, the note that says so closed with Return, then Return on the next button.
    const auto addFromStep = [&](const QString& step, const QString& what, std::function<bool()> chosen, const QString& button,
                                 const char* next) {
        road.Add(QStringLiteral("\"%1\" on the %2 list, Space chooses").arg(step, what), [&group, step, chosen] {
            return AssistantStep(group, step) && chosen();
        }, [] { Keys({QStringLiteral("space")}); });
        road.Add(QStringLiteral("Tab to \"%1\"").arg(button),
                 Road::PressUntil(QStringLiteral("Tab"), [button] {
                     auto* focused = qobject_cast<QAbstractButton*>(Focus());
                     return focused && focused->isEnabled() && focused->text() == button;
                 }, 4),
                 [] { Keys({QStringLiteral("space")}); });
        road.Add(QStringLiteral("Space adds them, a note says so, Return closes it"),
                 [&group] { QWidget* modal = QApplication::activeModalWidget(); return modal && !ModalTitled(group) && Focus() && modal->isAncestorOf(Focus()); },
                 [] { Keys({QStringLiteral("Return")}); });
        road.Add(QStringLiteral("back on the step, Tab to \"%1\"").arg(QString::fromUtf8(next)),
                 [&group, step, next] { return AssistantStep(group, step) && ModalButton(next); });
        road.Add(QStringLiteral("Return on \"%1\"").arg(QString::fromUtf8(next)),
                 Road::PressUntil(QStringLiteral("Tab"), [next] { return FocusedButton(next); }, 12),
                 [] { Keys({QStringLiteral("Return")}); }, [next] { return FocusedButton(next); });
    };
    // The company's categories, which its articles take, and its VAT rates.
    addFromStep(QStringLiteral("Étape 3 sur 4"), QStringLiteral("categories'"), ArrowsTo(QStringLiteral("Catégories d'entreprise")),
                QStringLiteral("Ajouter les catégories"), "Suite");
    addFromStep(QStringLiteral("Étape 4 sur 4"), QStringLiteral("VAT rates'"), [] { return qobject_cast<QAbstractItemView*>(Focus()) != nullptr; },
                QStringLiteral("Ajouter les taux de TVA"), "Fin");
    // The question opens on its default answer, the one Return gives.
    road.Add(QStringLiteral("\"Souhaitez-vous créer un premier compte\" on \"Oui\", Return answers it"),
             [] { QWidget* modal = QApplication::activeModalWidget();
                  return modal && LabelsOf(*modal).join(u' ').contains(QStringLiteral("premier compte")) && Focus() && modal->isAncestorOf(Focus()); },
             [] { Keys({QStringLiteral("Return")}); },
             [] { auto* button = qobject_cast<QAbstractButton*>(Focus()); return button && button->text() == QStringLiteral("Oui") ? button : nullptr; });
    road.Add(QStringLiteral("the account's assistant on \"Suite\""), [&] { return AssistantStep(account, QStringLiteral("Bienvenue")) != nullptr; },
             [] { Keys({QStringLiteral("Return")}); });
    road.Add(QStringLiteral("its first step on its first choice"), [&] { return AssistantStep(account, QStringLiteral("Étape 1")) != nullptr; },
             [] { Keys({QStringLiteral("Return")}); });
    road.Add(QStringLiteral("its second step on the account's name"),
             [&] { return AssistantStep(account, QStringLiteral("Étape 2")) && FieldNamed(QStringLiteral("Nom du compte :")); },
             [] {
                 Typed(QStringLiteral("Banque Test"));
                 Keys({QStringLiteral("Return")});
             });
    road.Add(QStringLiteral("\"Banque Test\" made, its setup assistant quit with Escape"),
             [window] { return GroupHoldsAccount(window, "Banque Test") && ModalTitled(QStringLiteral("Assistant de paramétrage")); },
             [] { Keys({QStringLiteral("Escape")}); });
    road.Add(QStringLiteral("the company open on the account's register"),
             [front] { return !QApplication::activeModalWidget() && front->GetGroup() && ListNamed(QStringLiteral("Liste des opérations")); },
             [] { Keys({QStringLiteral("ctrl+n")}); });
    // An operation typed, then "Annuler" pressed by Return: nothing made, no entry after it.
    road.Add(QStringLiteral("Ctrl+N: \"Nouvelle opération\", Tab to \"Libellé\""),
             [] { return ModalTitled(QStringLiteral("Nouvelle opération")) != nullptr; }, [] { Keys({QStringLiteral("Tab")}); });
    road.Add(QStringLiteral("a label typed"), [] { return FieldNamed(QStringLiteral("Libellé")) != nullptr; },
             [] { Typed(QStringLiteral("Annulée au clavier")); });
    road.Add(QStringLiteral("Tab to the amount, 12,34 typed"),
             Road::PressUntil(QStringLiteral("Tab"), [] { return FieldNamed(QStringLiteral("Dépense de")) != nullptr; }, 6),
             [] { Typed(QStringLiteral("12,34")); }, [] { return FieldNamed(QStringLiteral("Dépense de")); });
    road.Add(QStringLiteral("Shift+Tab to \"Annuler\", Return"),
             Road::PressUntil(QStringLiteral("shift+Tab"), [] { return ButtonFocused(QStringLiteral("Annuler")) != nullptr; }, 30),
             [] { Keys({QStringLiteral("Return")}); }, [] { return ButtonFocused(QStringLiteral("Annuler")); });
    road.Add(QStringLiteral("the entry closed, no operation made"),
             [window, closed = ClosedFor(1500)] {
                 QLMUserPreferences* group = GroupOf(window);
                 QLMCompte* compte = group ? OpenGroupCompte(*group, "Banque Test") : nullptr;
                 return closed() && compte && !HasOperation(*compte, "Annulée au clavier");
             },
             {}, [] { return ListNamed(QStringLiteral("Liste des opérations")); });

    // A client.
    AddBackToTheGroup(road, *front);
    road.Add(QStringLiteral("to \"Clients\" of \"TIERS\", Return opens it"),
             RowOfTree(displays, QStringLiteral("TIERS"), QStringLiteral("Clients")), [] { Keys({QStringLiteral("Return")}); }, displays);
    road.Add(QStringLiteral("F6 to the clients' list, Ctrl+N"),
             Road::PressUntil(QStringLiteral("F6"), [] { return ListNamed(QStringLiteral("Clients")) != nullptr; }, 4),
             [] { Keys({QStringLiteral("ctrl+n")}); });
    // A name typed, then "Annuler" pressed by Return: no client made.
    road.Add(QStringLiteral("\"Tiers\" on its name, a name typed"),
             [] { return ModalTitled(QStringLiteral("Tiers")) && FieldNamed(QStringLiteral("Nom")); },
             [] { Typed(QStringLiteral("Annulé Clavier")); });
    road.Add(QStringLiteral("Shift+Tab to \"Annuler\", Return"),
             Road::PressUntil(QStringLiteral("shift+Tab"), [] { return ButtonFocused(QStringLiteral("Annuler")) != nullptr; }, 4),
             [] { Keys({QStringLiteral("Return")}); }, [] { return ButtonFocused(QStringLiteral("Annuler")); });
    road.Add(QStringLiteral("\"Tiers\" closed, no client made; Ctrl+N"),
             [window, closed = ClosedFor(1500)] { return closed() && !HasClient(window, "Annulé Clavier"); },
             [] { Keys({QStringLiteral("ctrl+n")}); }, [] { return ListNamed(QStringLiteral("Clients")); });
    road.Add(QStringLiteral("\"Tiers\" on its name"), [] { return ModalTitled(QStringLiteral("Tiers")) && FieldNamed(QStringLiteral("Nom")); },
             [] {
                 Typed(QStringLiteral("Durand Clavier"));
                 Keys({QStringLiteral("Return")});
             });
    road.Add(QStringLiteral("the client made, its row in the list"),
             [window] { return !QApplication::activeModalWidget() && HasClient(window, "Durand Clavier"); }, {},
             [] { return ListNamed(QStringLiteral("Clients")); });

    // The window's bar by keys, as the pointer reaches it: F6 to it, on "Accueil"; Right along it to "Calculette",
    // Return starts the desktop's calculator; Home back to "Accueil", Return shows the welcome page, its links the keys'.
    const auto onBar = [](const QString& title) -> std::function<QWidget*()> {
        return [title]() -> QWidget* {
            auto* button = qobject_cast<QToolButton*>(Focus());
            return button && button->text() == title && qobject_cast<QToolBar*>(button->parentWidget()) ? button : nullptr;
        };
    };
    road.Add(QStringLiteral("F6 to the window's bar, on \"Accueil\""),
             Road::PressUntil(QStringLiteral("F6"), [onBar] { return onBar(QStringLiteral("Accueil"))() != nullptr; }, 6),
             {}, onBar(QStringLiteral("Accueil")));
    road.Add(QStringLiteral("Right along the bar to \"Calculette\", Return"),
             Road::PressUntil(QStringLiteral("Right"), [onBar] { return onBar(QStringLiteral("Calculette"))() != nullptr; }, 16),
             [] { Keys({QStringLiteral("Return")}); }, onBar(QStringLiteral("Calculette")));
    road.Add(QStringLiteral("the desktop's calculator started, Home back to \"Accueil\", Return"),
             [] {
                 QFile started(Env("QLM_PROGRAM_STARTED"));
                 return started.open(QIODevice::ReadOnly) && QString::fromUtf8(started.readAll()).contains(QStringLiteral("calc"));
             },
             [] { Keys({QStringLiteral("Home"), QStringLiteral("Return")}); });
    road.Add(QStringLiteral("the welcome page shown again, read as its links, the keys in it"),
             [front] { return front->GetDisplayId() == 1 && LinksRead().size() == 3; }, {}, FocusInPage);
    road.Walk();
    gKeepModals = false;
}

// The focused choice box of the front dialog, when it shows that text.
QComboBox* BoxShowing(const QString& text)
{
    auto* box = qobject_cast<QComboBox*>(Focus());
    return QApplication::activeModalWidget() && box && box->currentText() == text ? box : nullptr;
}

// Whether readers are told that label names the box.
bool LabelledAs(QComboBox* box, const QString& label)
{
    QAccessibleInterface* node = box ? QAccessible::queryAccessibleInterface(box) : nullptr;
    const auto labels = node ? node->relations(QAccessible::Label) : decltype(node->relations())();
    return !labels.isEmpty() && labels.front().first->text(QAccessible::Name) == label;
}

// The focused choice box of the front dialog, when readers are told that label names it.
QComboBox* BoxLabelled(const QString& label)
{
    auto* box = qobject_cast<QComboBox*>(Focus());
    return QApplication::activeModalWidget() && LabelledAs(box, label) ? box : nullptr;
}

// What the visible choice box of the front dialog of that label shows.
QString ChoiceOf(const QString& label)
{
    QWidget* modal = QApplication::activeModalWidget();
    for (QComboBox* box : modal ? modal->findChildren<QComboBox*>() : QList<QComboBox*>())
        if (box->isVisible() && LabelledAs(box, label))
            return box->currentText();
    return {};
}

// The name readers give the field of the front dialog right of the label of that text (none: empty).
QString NameRightOf(const char* label)
{
    QWidget* modal = QApplication::activeModalWidget();
    QLineEdit* field = modal ? FieldRightOf(*modal, label) : nullptr;
    QAccessibleInterface* node = field ? QAccessible::queryAccessibleInterface(field) : nullptr;
    return node ? node->text(QAccessible::Name) : QString();
}

// A tab's title as it shows ("&&" a "&").
QString Shown(QString title) { return title.replace(QStringLiteral("&&"), QStringLiteral("&")); }

// The front dialog's tab bar when it has the focus, on the tab of that title.
QWidget* TabBarOn(const QString& title)
{
    auto* bar = qobject_cast<QTabBar*>(Focus());
    return bar && Shown(bar->tabText(bar->currentIndex())) == title ? bar : nullptr;
}

// The front dialog's shown tab, when the keys are in its page.
QString TabOfFocus()
{
    for (QWidget* up = Focus(); up; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up))
            return tabs->currentWidget() && tabs->currentWidget()->isAncestorOf(Focus()) ? Shown(tabs->tabText(tabs->currentIndex())) : QString();
    return {};
}

// ---- The company's article, invoice, statement and VAT return

// The focus widget when readers read it as a table of that name (a computed table's cells).
QWidget* TableNamed(const QString& name)
{
    QAccessibleInterface* table = Focus() ? QAccessible::queryAccessibleInterface(Focus()) : nullptr;
    return table && table->role() == QAccessible::Table && table->text(QAccessible::Name) == name ? Focus() : nullptr;
}

// What the focused table reads in the cell under the column of that title, on the line whose title starts so
// (a cell reads its values one after the other); empty when no cell of it has both titles.
QString CellRead(const QString& line, const QString& column)
{
    QAccessibleInterface* table = Focus() ? QAccessible::queryAccessibleInterface(Focus()) : nullptr;
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    for (int row = 0; cells && row < cells->rowCount(); ++row)
        for (int at = 0; at < cells->columnCount(); ++at) {
            QAccessibleInterface* cell = cells->cellAt(row, at);
            QAccessibleTableCellInterface* place = cell ? cell->tableCellInterface() : nullptr;
            const auto lines = place ? place->rowHeaderCells() : QList<QAccessibleInterface*>();
            const auto columns = place ? place->columnHeaderCells() : QList<QAccessibleInterface*>();
            if (!lines.isEmpty() && lines.front()->text(QAccessible::Name).startsWith(line) && !columns.isEmpty() &&
                columns.front()->text(QAccessible::Name) == column)
                return cell->text(QAccessible::Name);
        }
    return {};
}

// The first figure a cell reads, as a number (the period's VAT found in the books comes first, after its
// name); NaN for none.
double FirstFigure(const QString& read)
{
    static const QRegularExpression kFigure(QStringLiteral("-?[0-9][0-9\\x{00A0}\\x{202F}]*(,[0-9]+)?"));
    QString figure = kFigure.match(read).captured(0);
    figure.remove(QChar(0x00A0)).remove(QChar(0x202F)).replace(u',', u'.');
    bool number = false;
    const double value = figure.toDouble(&number);
    return number ? value : std::nan("");
}

// The cell of the focused table that the keys are on, read as the readers' focus, when it stands on the line
// whose title starts so (any line: empty) and under the column of that title (any: empty); null otherwise.
QAccessibleInterface* FocusedCell(const QString& line = {}, const QString& column = {})
{
    QAccessibleInterface* table = Focus() ? QAccessible::queryAccessibleInterface(Focus()) : nullptr;
    QAccessibleInterface* cell = table && table->tableInterface() ? table->focusChild() : nullptr;
    QAccessibleTableCellInterface* place = cell && cell->state().focused ? cell->tableCellInterface() : nullptr;
    const auto lines = place ? place->rowHeaderCells() : QList<QAccessibleInterface*>();
    const auto columns = place ? place->columnHeaderCells() : QList<QAccessibleInterface*>();
    if (lines.isEmpty() || columns.isEmpty() || !lines.front()->text(QAccessible::Name).startsWith(line) ||
        (!column.isEmpty() && columns.front()->text(QAccessible::Name) != column))
        return nullptr;
    return cell;
}

// The modal windows shown one after the other answered as a user does: a question that says one of the words
// refused left with Escape, any other with Return (its default answer); ready once none has shown for a second.
std::function<bool()> AnswerQuestions(QStringList refused)
{
    auto since = std::make_shared<QElapsedTimer>();
    auto answered = std::make_shared<QPointer<QWidget>>();
    return [since, answered, refused] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (!since->isValid())
                since->start();
            return since->elapsed() > 1000;
        }
        since->invalidate();
        if (*answered == modal || !Focus() || !modal->isAncestorOf(Focus()))
            return false;
        *answered = modal;
        const QString said = LabelsOf(*modal).join(u' ');
        const bool refuse = std::any_of(refused.begin(), refused.end(), [&said](const QString& word) { return said.contains(word); });
        Keys({refuse ? QStringLiteral("Escape") : QStringLiteral("Return")});
        return false;
    };
}

// The text of the focused field, when readers name it so.
QString TextOf(const QString& name)
{
    auto* field = qobject_cast<QLineEdit*>(FieldNamed(name));
    return field ? field->text() : QString();
}

// The company's only invoice and its reference; false when it has none or more.
bool TheInvoice(QMainWindow* window, FactureHeader& out)
{
    QLMUserPreferences* group = GroupOf(window);
    FactureHeader h;
    uint32_t reference = 0;
    int count = 0;
    for (bool more = group && group->GetFirstFactureHeader(h, reference); more; more = group->GetNextFactureHeader(h, reference))
        if (++count == 1)
            out = h;
    return count == 1;
}

// A money amount as the checks say it.
QString Cents(double amount) { return QString::number(amount, 'f', 2); }

// The article the road makes, its reference and its price.
constexpr const char* kArticle = "Conseil clavier";
constexpr const char* kReference = "CLAV1";
constexpr double kPrice = 123.45;

// The article that name holds in the company's catalogue, said as its reference, its price and its rate's name.
QString ArticleStored(QMainWindow* window, const char* name)
{
    QLMUserPreferences* group = GroupOf(window);
    Article article;
    ResID id = 0;
    Str255 text;
    if (!group || !group->GetArticlesSet()->TryReadNamedResource(CPUTF8StringToPString(name, text), id, &article, int32_t(sizeof article)))
        return {};
    const auto nameIn = [&text](CPResourceSet* set, ResID member) {
        text[0] = 0;
        if (set->HasResource(member))
            set->GetResourceName(member, text);
        return QString::fromStdString(CPPStringToUTF8String(text));
    };
    return QStringLiteral("%1 %2 %3 %4").arg(QString::fromStdString(std::string(article.TextView(Article::reference))),
                                             Cents(article.Get(Article::pu)), nameIn(group->GetTauxTVASet(), article.Get(Article::tva)),
                                             nameIn(group->GetCategoriesSet(), article.Get(Article::categorie)));
}

// On the company's invoices' list: Shift+Tab to the bar over it, the arrow to "Articles", an article made with
// Ctrl+N at the normal rate, chosen by a key typed in its "TVA" box; back to the invoices.
void AddTheArticle(Road& road, QMainWindow* window, QLMMainWindow& front)
{
    // A list of the company's rates or categories over the article's dialog.
    const auto chooser = [] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && !modal->windowTitle().startsWith(QStringLiteral("Article")) && qobject_cast<QAbstractItemView*>(Focus()) &&
               modal->isAncestorOf(Focus());
    };
    road.Add(QStringLiteral("Shift+Tab to the bar over the invoices, Right"),
             Road::PressUntil(QStringLiteral("shift+Tab"), [] { return SegmentNamed(QStringLiteral("Devis / BL / Factures")) != nullptr; }, 16),
             [] { Keys({QStringLiteral("Right")}); }, [] { return SegmentNamed(QStringLiteral("Devis / BL / Factures")); });
    road.Add(QStringLiteral("the articles shown"), [&front] { return front.GetDisplayId() == 3013 && SegmentNamed(QStringLiteral("Articles")); },
             {}, [] { return SegmentNamed(QStringLiteral("Articles")); });
    // Past the strip drawn over it.
    road.Add(QStringLiteral("Tab to the articles' list, Ctrl+N"),
             Road::PressUntil(QStringLiteral("Tab"), [] { return ListNamed(QStringLiteral("Articles")) != nullptr; }, 10),
             [] { Keys({QStringLiteral("ctrl+n")}); });
    road.Add(QStringLiteral("\"Article\" on its designation"),
             [] { return ModalTitled(QStringLiteral("Article")) && FieldNamed(QStringLiteral("Désignation")); },
             [] { Typed(QString::fromUtf8(kArticle)); });
    road.Add(QStringLiteral("Tab to its reference"),
             Road::PressUntil(QStringLiteral("Tab"), [] { return FieldNamed(QStringLiteral("Référence")) != nullptr; }, 3),
             [] { Typed(QString::fromUtf8(kReference)); });
    road.Add(QStringLiteral("Tab to its price"),
             Road::PressUntil(QStringLiteral("Tab"), [] { return FieldNamed(QStringLiteral("P.U. HT")) != nullptr; }, 4),
             [] { Typed(QStringLiteral("123,45")); });
    road.Add(QStringLiteral("Tab to its rate, \"t\" typed"),
             Road::PressUntil(QStringLiteral("Tab"), [] { return BoxLabelled(QStringLiteral("TVA")) != nullptr; }, 4),
             [] { Keys({QStringLiteral("t")}); });
    road.Add(QStringLiteral("the rates' list, the arrows to \"Taux normal\", Return"),
             [=, to = ArrowsTo(QStringLiteral("Taux normal"))] { return chooser() && to(); },
             [] { Keys({QStringLiteral("Return")}); });
    road.Add(QStringLiteral("back on its rate, \"Taux normal\" chosen; Tab to its category, \"p\" typed"),
             Road::PressUntil(QStringLiteral("Tab"), [] {
                 return BoxLabelled(QStringLiteral("Catégorie")) && ChoiceOf(QStringLiteral("TVA")) == QStringLiteral("Taux normal");
             }, 4),
             [] { Keys({QStringLiteral("p")}); });
    road.Add(QStringLiteral("the categories' list, the arrows to \"Prestations de services\", Return"),
             [=, to = ArrowsTo(QStringLiteral("Prestations de services"))] { return chooser() && to(); },
             [] { Keys({QStringLiteral("Return")}); });
    road.Add(QStringLiteral("back on its category, chosen; Return"),
             [] { return BoxLabelled(QStringLiteral("Catégorie")) && ChoiceOf(QStringLiteral("Catégorie")) == QStringLiteral("Prestations de services"); },
             [] { Keys({QStringLiteral("Return")}); });
    road.Add(QStringLiteral("the article listed, the focus back on the articles"),
             [window] { return !QApplication::activeModalWidget() && !ArticleStored(window, kArticle).isEmpty(); },
             [window] {
                 Check(ArticleStored(window, kArticle) == QStringLiteral("CLAV1 123.45 Taux normal Prestations de services"),
                       QStringLiteral("the article stored as typed and chosen (%1)").arg(ArticleStored(window, kArticle)));
             },
             [] { return ListNamed(QStringLiteral("Articles")); });
    // Back past the strip drawn under the bar.
    road.Add(QStringLiteral("Shift+Tab back to the bar, Left"),
             Road::PressUntil(QStringLiteral("shift+Tab"), [] { return SegmentNamed(QStringLiteral("Articles")) != nullptr; }, 10),
             [] { Keys({QStringLiteral("Left")}); }, [] { return SegmentNamed(QStringLiteral("Articles")); });
    road.Add(QStringLiteral("the invoices shown"),
             [&front] { return front.GetDisplayId() != 3013 && SegmentNamed(QStringLiteral("Devis / BL / Factures")); }, {},
             [] { return SegmentNamed(QStringLiteral("Devis / BL / Factures")); });
    road.Add(QStringLiteral("Tab to their list, past the strip"),
             Road::PressUntil(QStringLiteral("Tab"), [] { return ListNamed(QStringLiteral("Devis / BL / Factures")) != nullptr; }, 10));
}

// On the invoices' list: an invoice made with Ctrl+Return, dated on the day given, of two lines of the article by
// its reference typed, the quantity typed and the price taken, booked from "Opération & Règlement", confirmed with
// Return; the invoice stored and its operation in "Banque Test".
void AddTheInvoice(Road& road, QMainWindow* window, CPDate date)
{
    road.Add(QStringLiteral("on the invoices, Ctrl+Return"), [] { return ListNamed(QStringLiteral("Devis / BL / Factures")) != nullptr; },
             [] { Keys({QStringLiteral("ctrl+Return")}); });
    road.Add(QStringLiteral("the editor on its date, the day typed"),
             [] { return ModalTitled(QStringLiteral("Facture")) && FieldNamed(QStringLiteral("Facture du")); },
             [date] {
                 Str255 text;
                 Keys({QStringLiteral("End"), QStringLiteral("shift+Home")});
                 Typed(QString::fromStdString(CPPStringToUTF8String(CPDateToPString(date, text))));
             });
    road.Add(QStringLiteral("Tab to the tabs, Right to \"Articles\""),
             Road::PressUntil(QStringLiteral("Tab"), [] { return qobject_cast<QTabBar*>(Focus()) != nullptr; }, 12),
             [] { Keys({QStringLiteral("Right")}); });
    road.Add(QStringLiteral("on \"Articles\", Tab to the line's reference"), [] { return TabBarOn(QStringLiteral("Articles")) != nullptr; },
             [] { Keys({QStringLiteral("Tab")}); });
    for (const char* quantity : {"2", "1"}) {
        road.Add(QStringLiteral("a line's reference: %1").arg(QString::fromUtf8(kReference)),
                 [] { return FieldNamed(QStringLiteral("Référence")) != nullptr; },
                 [] { Typed(QString::fromUtf8(kReference)); Keys({QStringLiteral("Tab")}); });
        road.Add(QStringLiteral("the article's designation taken; Tab to the quantity"),
                 Road::PressUntil(QStringLiteral("Tab"), [] { return LineEntry() == QString::fromUtf8(kArticle) && FieldNamed(QStringLiteral("Qté")); }, 4),
                 [quantity] { Typed(QString::fromUtf8(quantity)); Keys({QStringLiteral("Tab")}); });
        road.Add(QStringLiteral("Tab to its price"), [] { return FieldNamed(QStringLiteral("PU HT")) != nullptr; },
                 [] {
                     const QString price = TextOf(QStringLiteral("PU HT"));
                     Check(std::abs(QString(price).replace(u',', u'.').toDouble() - kPrice) < 0.00005,
                           QStringLiteral("the line's price is the article's (%1)").arg(price));
                 });
        if (*quantity != '2')
            continue;
        // The line's designation shows its article: a line is added from the list's actions.
        road.Add(QStringLiteral("Shift+Tab back to the designation's list, Alt+Down opens it"),
                 Road::PressUntil(QStringLiteral("shift+Tab"), [] { return qobject_cast<QComboBox*>(Focus()) != nullptr; }, 3),
                 [] { Keys({QStringLiteral("alt+Down")}); });
        road.Add(QStringLiteral("the arrows to \"Ajouter une ligne\", Return"),
                 [to = ArrowsTo(QStringLiteral("Ajouter une ligne"))] { return QApplication::activePopupWidget() && to(); },
                 [] { Keys({QStringLiteral("Return")}); });
        road.Add(QStringLiteral("the entry emptied for the next line, Shift+Tab to its reference"),
                 Road::PressUntil(QStringLiteral("shift+Tab"), [] {
                     return FieldNamed(QStringLiteral("Référence")) && TextOf(QStringLiteral("Référence")).isEmpty() && LinesShown() == 2 &&
                            SelectedLine() == 1;
                 }, 3));
    }
    road.Add(QStringLiteral("two lines, Ctrl+Tab to \"Extras\""), [] { return LinesShown() == 2; },
             [] { Keys({QStringLiteral("ctrl+Tab")}); });
    road.Add(QStringLiteral("Ctrl+Tab to \"Opération & Règlement\""), [] { return TabOfFocus() == QStringLiteral("Extras"); },
             [] { Keys({QStringLiteral("ctrl+Tab")}); });
    // Round the editor as it is drawn: its buttons, its header's fields, its tab bar, then the page's fields.
    road.Add(QStringLiteral("Tab to \"Créer l'opération…\", Space"),
             Road::PressUntil(QStringLiteral("Tab"), [] {
                 auto* box = qobject_cast<QAbstractButton*>(Focus());
                 return TabOfFocus() == QStringLiteral("Opération & Règlement") && box && box->text().startsWith(QStringLiteral("Créer l'opération"));
             }, 24),
             [] { Keys({QStringLiteral("space")}); });
    road.Add(QStringLiteral("checked, Return confirms the invoice"),
             [] { auto* box = qobject_cast<QAbstractButton*>(Focus()); return box && box->isChecked(); },
             [] { Keys({QStringLiteral("Return")}); });
    road.Add(QStringLiteral("the invoice listed, the focus back on the invoices"),
             [window] { FactureHeader h; return !QApplication::activeModalWidget() && TheInvoice(window, h) && h.Get(FactureHeader::operation) != 0; },
             [window, date] {
                 FactureHeader h;
                 TheInvoice(window, h);
                 QLMUserPreferences* group = GroupOf(window);
                 QLMCompte* banque = group ? OpenGroupCompte(*group, "Banque Test") : nullptr;
                 Operation op;
                 uint32_t position = 0;
                 bool booked = false;
                 for (bool more = banque && banque->GetFirstOperation(op, position); more; more = banque->GetNextOperation(op, position))
                     booked = booked || (op.Get(Operation::facture) != 0 && CPDatesEqual(op.Get(Operation::date), date, false) && op.Get(Operation::tva) != 0);
                 Check(CPDatesEqual(h.Get(FactureHeader::date), date, false) && std::abs(h.Get(FactureHeader::total_ht) - 3 * kPrice) < 0.005 &&
                           h.Get(FactureHeader::total_tva) > 0 && booked,
                       QStringLiteral("the invoice dated as typed, of 3 × 123,45, booked in \"Banque Test\" at its rate (%1 HT, %2 TVA)")
                           .arg(Cents(h.Get(FactureHeader::total_ht)), Cents(h.Get(FactureHeader::total_tva))));
             },
             [] { return ListNamed(QStringLiteral("Devis / BL / Factures")); });
}

// The company's article, invoice, statement and VAT return (the header says the road).
void VatRoadScenario(QMainWindow* window)
{
    ActivateWindow(window);
    gKeepModals = true;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const auto documents = [] { return ListNamed(QStringLiteral("Groupes & Rudavar")); };
    const auto displays = [] { return ListNamed(QStringLiteral("Affichages")); };
    // With nothing declared, "Nouvelle déclaration" declares the period of last month: the invoice is dated in it.
    int16_t month = 0, year = 0;
    CPAddMonths(CPGetCurrentMonth(), CPGetCurrentYear(), -1, month, year);
    const CPDate invoiced = CPMakeDate(15, month, year);
    // The bank's statement of the client's payment, of today.
    QTemporaryDir folder;
    const QString statement = folder.filePath(QStringLiteral("releve.qif"));
    {
        QFile file(statement);
        const QString today =
            QDateTime::fromSecsSinceEpoch(CPDateToUnixTime(CPGetCurrentDate()), Qt::UTC).toString(QStringLiteral("dd/MM/yyyy"));
        Check(file.open(QIODevice::WriteOnly) &&
                  file.write(QStringLiteral("!Type:Bank\nD%1\nT300,00\nMVirement Durand Clavier\n^\n").arg(today).toUtf8()) > 0,
              "the statement is written");
    }
    Road road;
    road.Add(QStringLiteral("the company open"), [front] { return front->GetGroup() != nullptr; });

    // An article and an invoice of it.
    road.Add(QStringLiteral("F6 to the displays"), Road::PressUntil(QStringLiteral("F6"), displays, 4), {}, displays);
    road.Add(QStringLiteral("to \"Devis / BL / Factures\" of \"FACTURATION\", Return opens it"),
             RowOfTree(displays, QStringLiteral("FACTURATION"), QStringLiteral("Devis / BL / Factures")),
             [] { Keys({QStringLiteral("Return")}); }, displays);
    road.Add(QStringLiteral("F6 to the invoices"),
             Road::PressUntil(QStringLiteral("F6"), [] { return ListNamed(QStringLiteral("Devis / BL / Factures")) != nullptr; }, 4));
    AddTheArticle(road, window, *front);
    AddTheInvoice(road, window, invoiced);

    // The account's statement read.
    road.Add(QStringLiteral("F6 to the documents"), Road::PressUntil(QStringLiteral("F6"), documents, 4), {}, documents);
    road.Add(QStringLiteral("Down to \"Banque Test\", Return opens it"),
             Road::PressUntil(QStringLiteral("Down"), [documents] {
                 return CurrentText(qobject_cast<QAbstractItemView*>(documents())) == QStringLiteral("Banque Test");
             }, 4),
             [] { Keys({QStringLiteral("Return")}); }, documents);
    road.Add(QStringLiteral("F6 to its displays"),
             Road::PressUntil(QStringLiteral("F6"), [front, displays] { return front->GetDisplayId() == 2001 ? displays() : nullptr; }, 4),
             {}, displays);
    road.Add(QStringLiteral("Down to \"Rapprochement Internet\", Return opens it"),
             Road::PressUntil(QStringLiteral("Down"), [displays] {
                 return CurrentText(qobject_cast<QAbstractItemView*>(displays())) == QStringLiteral("Rapprochement Internet");
             }, 6),
             [] { Keys({QStringLiteral("Return")}); }, displays);
    road.Add(QStringLiteral("the reconciliation shown, Ctrl+Shift+M reads a statement"), [front] { return front->GetDisplayId() == 2004; },
             [] { Keys({QStringLiteral("ctrl+shift+m")}); });
    road.Add(QStringLiteral("the file panel on its name, the statement typed"),
             [] { auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); return panel && Focus() && panel->isAncestorOf(Focus()); },
             [statement] {
                 Typed(statement);
                 Keys({QStringLiteral("Return")});
             });
    road.Add(QStringLiteral("the questions of the reading answered, the balance's left"), AnswerQuestions({QStringLiteral("solde")}));
    road.Add(QStringLiteral("F6 to the statement's line"),
             Road::PressUntil(QStringLiteral("F6"), [] {
                 auto* list = qobject_cast<QAbstractItemView*>(Focus());
                 return !QApplication::activeModalWidget() && list && list->accessibleName() != QStringLiteral("Affichages") &&
                        list->accessibleName() != QStringLiteral("Groupes & Rudavar") && CurrentText(list).size() > 0;
             }, 6));

    // The group's VAT return: the invoice's period declared, its figures read as cells.
    AddBackToTheGroup(road, *front);
    road.Add(QStringLiteral("to \"TVA\" of \"EXTRAS\", Return opens it"),
             RowOfTree(displays, QStringLiteral("EXTRAS"), QStringLiteral("TVA")), [] { Keys({QStringLiteral("Return")}); }, displays);
    road.Add(QStringLiteral("F6 to the VAT return's table, named"),
             Road::PressUntil(QStringLiteral("F6"), [] { return TableNamed(QStringLiteral("Calcul de TVA")) != nullptr; }, 4));
    // Back to the strip drawn over the table.
    road.Add(QStringLiteral("Shift+Tab to \"Nouvelle déclaration\", Space"),
             Road::PressUntil(QStringLiteral("shift+Tab"), [] {
                 auto* button = qobject_cast<QAbstractButton*>(Focus());
                 return button && button->text() == QStringLiteral("Nouvelle déclaration");
             }, 10),
             [] { Keys({QStringLiteral("space")}); });
    // The payment of the VAT is no part of the road: the account it would be made in comes to the front. The
    // declaration's own dialog says "à reverser" too, and is confirmed.
    road.Add(QStringLiteral("its questions answered, the period declared, no payment made"),
             AnswerQuestions({QStringLiteral("Créer l'opération de TVA")}));
    QLMUserCalculTVAPrefs settings;
    QString period;
    road.Add(QStringLiteral("F6 to the table, the invoice's period read as cells"),
             Road::PressUntil(QStringLiteral("F6"), [&] {
                 QLMUserPreferences* group = GroupOf(window);
                 if (!group || !TableNamed(QStringLiteral("Calcul de TVA")))
                     return false;
                 group->GetCalculTVAPrefs(settings);
                 Str255 title;
                 period = QString::fromStdString(CPPStringToUTF8String(QLMCalculTVAItem(settings.Get(QLMUserCalculTVAPrefs::frequence), invoiced).GetTitle(title)));
                 return !CellRead(QStringLiteral("TVA taux normal"), period).isEmpty();
             }, 6),
             [&] {
                 FactureHeader h;
                 TheInvoice(window, h);
                 const QString base = CellRead(QStringLiteral("Base HT taux normal"), period), vat = CellRead(QStringLiteral("TVA taux normal"), period);
                 Check(std::abs(FirstFigure(base) - h.Get(FactureHeader::total_ht)) < 0.005 &&
                           std::abs(FirstFigure(vat) - h.Get(FactureHeader::total_tva)) < 0.005,
                       QStringLiteral("\"%1\" reads the invoice's base and VAT, %2 and %3, as cells under its title and its boxes' (%4; %5)")
                           .arg(period, Cents(h.Get(FactureHeader::total_ht)), Cents(h.Get(FactureHeader::total_tva)), base, vat));
                 // The declaration stored is the invoice's period's.
                 const QLMCalculTVAItem item(settings.Get(QLMUserCalculTVAPrefs::frequence), invoiced);
                 CPResourceSet* declarations = GroupOf(window) ? GroupOf(window)->FindGroupSet(CPFourCC("DTVA")) : nullptr;
                 DeclarationTVA declared;
                 const bool one = declarations && declarations->CountResources() == 1 &&
                                  declarations->TryReadResource(declarations->GetIdAtIndex(1), &declared, int32_t(sizeof declared));
                 Check(one && declared.Get(DeclarationTVA::annee) == int16_t(item.year) && declared.Get(DeclarationTVA::periode) == item.period,
                       QStringLiteral("one declaration stored, of the invoice's period (%1/%2)")
                           .arg(one ? declared.Get(DeclarationTVA::periode) : 0).arg(one ? declared.Get(DeclarationTVA::annee) : 0));
             });
    // The period read cell by cell: the arrows move the cell the keys are on, each read with its values by name.
    road.Add(QStringLiteral("Down: the grid's first cell takes the keys, read under its titles"),
             Road::PressUntil(QStringLiteral("Down"), [] { return FocusedCell() != nullptr; }, 2), {},
             [] { return TableNamed(QStringLiteral("Calcul de TVA")); });
    road.Add(QStringLiteral("Right to the invoice's period"),
             Road::PressUntil(QStringLiteral("Right"), [&] { return FocusedCell({}, period) != nullptr; }, 12), {},
             [] { return TableNamed(QStringLiteral("Calcul de TVA")); });
    for (const auto& [line, total] : {std::pair{QStringLiteral("Base HT taux normal"), FactureHeader::total_ht},
                                      std::pair{QStringLiteral("TVA taux normal"), FactureHeader::total_tva}})
        road.Add(QStringLiteral("Down, cell by cell, to \"%1\"").arg(line),
                 Road::PressUntil(QStringLiteral("Down"), [&, line] { return FocusedCell(line, period) != nullptr; }, 12),
                 [&, line, total] {
                     FactureHeader h;
                     TheInvoice(window, h);
                     QAccessibleInterface* cell = FocusedCell(line, period);
                     const QString read = cell ? cell->text(QAccessible::Name) : QString();
                     Check(read.startsWith(QStringLiteral("TVA constatée : ")) && std::abs(FirstFigure(read) - h.Get(total)) < 0.005 &&
                               read == CellRead(line, period),
                           QStringLiteral("the cell the keys are on reads \"%1\" of \"%2\" by its values' names, the invoice's %3 first (%4)")
                               .arg(line, period, Cents(h.Get(total)), read));
                 },
                 [] { return TableNamed(QStringLiteral("Calcul de TVA")); });
    road.Walk();
    gKeepModals = false;
}

// The choices of the road by keys alone: a status band's pop-up reached by Tab past its labels and opened with
// Space; in "Nouvelle opération" a key typed in each choice box chooses its entry ("+" "Recette", "t" the cleared
// state, "7" "Juillet"), the amount and the clearing date read as their line says; an open pop-up list's
// highlight read as focused and heard; in the sales document's editor the arrows on the tab bar keep the keys
// there, Ctrl+Tab and Ctrl+Shift+Tab change the tab from inside a page, and "7" chooses the month.
void KeyboardChoicesScenario(QMainWindow* window)
{
    ActivateWindow(window);
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register of \"Compte courant\" is shown");
    if (!table)
        return;
    table->setFocus(Qt::OtherFocusReason);
    gKeepModals = true;
    auto labels = std::make_shared<QStringList>();
    Road road;
    const auto registerList = [] { return ListNamed(QStringLiteral("Liste des opérations")); };
    road.Add(QStringLiteral("the register has the keys"), [] { return true; }, {}, registerList);
    // Tab through the display: no label takes the focus; the band's pop-up does.
    road.Add(QStringLiteral("Tab to the band's pop-up, past its labels"),
             road.PressUntil(QStringLiteral("Tab"),
                             [labels] {
                                 QAccessibleInterface* node = Focus() ? QAccessible::queryAccessibleInterface(Focus()) : nullptr;
                                 if (node && node->role() == QAccessible::StaticText)
                                     *labels << node->text(QAccessible::Name);
                                 return node && node->role() == QAccessible::ButtonMenu;
                             },
                             20),
             [] { Keys({QStringLiteral("space")}); });
    road.Add(QStringLiteral("Space opens its menu"), [] { return QApplication::activePopupWidget() != nullptr; },
             [] { Keys({QStringLiteral("Escape")}); }, [] { return Focus(); });
    road.Add(QStringLiteral("Escape closes it, Shift+Tab back to the register"),
             road.PressUntil(QStringLiteral("shift+Tab"), [&] { return !QApplication::activePopupWidget() && registerList(); }, 20),
             [] { Keys({QStringLiteral("ctrl+n")}); }, registerList);
    road.Add(QStringLiteral("Ctrl+N: \"Nouvelle opération\""), [] { return ModalTitled(QStringLiteral("Nouvelle opération")) != nullptr; },
             [] { Keys({QStringLiteral("Tab")}); });
    // Each key typed, then Tab: the reader hears the next field, and the choice stays.
    road.Add(QStringLiteral("Tab to \"Dépense\""),
             road.PressUntil(QStringLiteral("Tab"), [] { return BoxShowing(QStringLiteral("Dépense")) != nullptr; }, 8),
             [] { Keys({QStringLiteral("plus"), QStringLiteral("Tab")}); });
    road.Add(QStringLiteral("\"+\" chose \"Recette\"; Tab to the amount, read as its line"),
             [] { return FieldNamed(QStringLiteral("Recette de")) != nullptr; }, {},
             [] { return FieldNamed(QStringLiteral("Recette de")); });
    road.Add(QStringLiteral("Tab to \"Statut\""),
             road.PressUntil(QStringLiteral("Tab"), [] { return BoxLabelled(QStringLiteral("Statut")) != nullptr; }, 12),
             [] { Keys({QStringLiteral("t"), QStringLiteral("Tab")}); });
    road.Add(QStringLiteral("\"t\" chose the cleared state, the clearing date read as its caption; Tab to \"Catégorie\""),
             [] {
                 return BoxLabelled(QStringLiteral("Catégorie")) && ChoiceOf(QStringLiteral("Statut")).startsWith(QStringLiteral("poin")) &&
                        NameRightOf("Date de pointage banque") == QStringLiteral("Date de pointage banque");
             },
             [] { Keys({QStringLiteral("alt+Down"), QStringLiteral("Down")}); });
    road.Add(QStringLiteral("Alt+Down opens its list, Down moves its highlight, read as focused"),
             [] {
                 auto* list = qobject_cast<QAbstractItemView*>(Focus());
                 return list && list->isVisible() && list->currentIndex().row() == 1;
             },
             [] { Keys({QStringLiteral("Escape")}); });
    road.Add(QStringLiteral("Escape closes the list; Tab to \"Mois\""),
             road.PressUntil(QStringLiteral("Tab"), [] { return BoxLabelled(QStringLiteral("Mois")) != nullptr; }, 4),
             [] { Keys({QStringLiteral("7"), QStringLiteral("Tab")}); });
    road.Add(QStringLiteral("\"7\" chose \"Juillet\"; Tab to \"Affectation\""),
             [] { return BoxLabelled(QStringLiteral("Affectation")) && ChoiceOf(QStringLiteral("Mois")) == QStringLiteral("Juillet"); },
             [] { Keys({QStringLiteral("Escape")}); });
    road.Add(QStringLiteral("Escape ends the entry"), ClosedFor(1000), {}, registerList);
    road.Walk();
    Check(labels->isEmpty(), QStringLiteral("no label of the register's display takes the focus (%1)").arg(labels->join(u'|')));
    gKeepModals = false;

    // The sales document's editor.
    QLMMainWindow* front = nullptr;
    Check(ShowsInvoices(window) && (front = QLMMainWindow::GetFrontWindow()) != nullptr, "the invoices are shown");
    QAbstractItemView* invoices = nullptr;
    for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>())
        if (list->isVisible() && list->accessibleName() == QStringLiteral("Devis / BL / Factures"))
            invoices = list;
    if (!invoices)
        return;
    invoices->setFocus(Qt::OtherFocusReason);
    gKeepModals = true;
    Road editor;
    editor.Add(QStringLiteral("the invoices have the keys"), [] { return true; },
               [] { Keys({QStringLiteral("ctrl+Return")}); },
               [] { return ListNamed(QStringLiteral("Devis / BL / Factures")); });
    editor.Add(QStringLiteral("Ctrl+Return: the editor; Tab to its tabs"),
               editor.PressUntil(QStringLiteral("Tab"), [] { return ModalTitled(QStringLiteral("Facture")) && TabBarOn(QStringLiteral("Client")); }, 12),
               [] { Keys({QStringLiteral("Right")}); });
    editor.Add(QStringLiteral("Right shows \"Articles\", the keys on the bar"), [] { return TabBarOn(QStringLiteral("Articles")) != nullptr; },
               [] { Keys({QStringLiteral("Right")}); }, [] { return TabBarOn(QStringLiteral("Articles")); });
    editor.Add(QStringLiteral("Right again: \"Extras\", still on the bar"), [] { return TabBarOn(QStringLiteral("Extras")) != nullptr; },
               [] { Keys({QStringLiteral("Tab")}); }, [] { return TabBarOn(QStringLiteral("Extras")); });
    editor.Add(QStringLiteral("Tab into \"Extras\", Ctrl+Tab"), [] { return TabOfFocus() == QStringLiteral("Extras"); },
               [] { Keys({QStringLiteral("ctrl+Tab")}); });
    editor.Add(QStringLiteral("Ctrl+Tab shows \"Opération & Règlement\" from inside"),
               [] { return TabOfFocus() == QStringLiteral("Opération & Règlement"); },
               [] { Keys({QStringLiteral("ctrl+shift+Tab")}); });
    editor.Add(QStringLiteral("Ctrl+Shift+Tab back to \"Extras\""), [] { return TabOfFocus() == QStringLiteral("Extras"); },
               [] { Keys({QStringLiteral("ctrl+Tab")}); });
    // Round the editor as it is drawn: its buttons, its header's fields, its tab bar, then the page's fields.
    editor.Add(QStringLiteral("Ctrl+Tab again; Tab to \"Mois\""),
               editor.PressUntil(QStringLiteral("Tab"), [] {
                   return TabOfFocus() == QStringLiteral("Opération & Règlement") && BoxLabelled(QStringLiteral("Mois"));
               }, 24),
               [] { Keys({QStringLiteral("7"), QStringLiteral("Tab")}); });
    editor.Add(QStringLiteral("\"7\" chose \"Juillet\"; Tab to \"Affectation\""),
               [] { return BoxLabelled(QStringLiteral("Affectation")) && ChoiceOf(QStringLiteral("Mois")) == QStringLiteral("Juillet"); },
               [] { Keys({QStringLiteral("Escape")}); });
    editor.Add(QStringLiteral("Escape closes the editor"), ClosedFor(1000), {},
               [] { return ListNamed(QStringLiteral("Devis / BL / Factures")); });
    editor.Walk();
    gKeepModals = false;
    Q_UNUSED(front);
}

} // namespace

const ProgramScenarios kReaderRoadScenarios{{
    {"keyboardroad", KeyboardRoadScenario},
    {"keyboardchoices", KeyboardChoicesScenario},
    {"welcomeroad", WelcomeRoadScenario},
    {"vatroad", VatRoadScenario},
}};

} // namespace program_test
