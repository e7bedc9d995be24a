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
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramKeys.h"

#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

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

    road.Add(QStringLiteral("the start on the accounts' list"), [] { return true; }, {},
             [] { return ListNamed(QStringLiteral("Liste des comptes")); });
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
                                            QStringLiteral("de"), QStringLiteral("[TVA]"), QStringLiteral("de"),
                                            QStringLiteral("[Mode]"), QStringLiteral("Numéro"), QStringLiteral("[Statut]"),
                                            QStringLiteral("[Catégorie]"), QStringLiteral("[Mois]"), QStringLiteral("[Affectation]"),
                                            QStringLiteral("[Tiers]"), QStringLiteral("[Affaire]"), QStringLiteral("Date de pointage"),
                                            QStringLiteral("No de relevé bancaire"), QString()},
                       QStringLiteral("the fields of \"Nouvelle opération\" read as their labels (%1)").arg(FieldNames().join(u'|')));
                 Keys({QStringLiteral("Tab")});
             });
    road.Add(QStringLiteral("Tab to \"Libellé\""), [] { return FieldNamed(QStringLiteral("Libellé")) != nullptr; },
             [] { Typed(QStringLiteral("Clavier seul")); });
    road.Add(QStringLiteral("Tab to the amount"),
             road.PressUntil(QStringLiteral("Tab"), [] { return FieldNamed(QStringLiteral("de")) != nullptr; }, 6),
             [] { Typed(QStringLiteral("12,50")); }, [] { return FieldNamed(QStringLiteral("de")); });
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
                                  QStringLiteral("Conditions"), QString(), QString()});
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

    // An invoice.
    road.Add(QStringLiteral("F6 to the displays again"), road.PressUntil(QStringLiteral("F6"), displays, 4), {}, displays);
    road.Add(QStringLiteral("to \"Devis / BL / Factures\" of \"FACTURATION\", Return opens it"),
             RowOfTree(displays, QStringLiteral("FACTURATION"), QStringLiteral("Devis / BL / Factures")),
             [] { Keys({QStringLiteral("Return")}); }, displays);
    road.Add(QStringLiteral("F6 to the invoices"),
             road.PressUntil(QStringLiteral("F6"), [] { return ListNamed(QStringLiteral("Devis / BL / Factures")) != nullptr; }, 4),
             [] { Keys({QStringLiteral("ctrl+Return")}); });
    road.Add(QStringLiteral("Ctrl+Return: the editor on its date"), [] { return ModalTitled(QStringLiteral("Facture")) && FieldNamed(QStringLiteral("du")); },
             [] {
                 CheckFieldNames(QStringLiteral("Facture"),
                                 {QString(), QStringLiteral("du"), QStringLiteral("No"), QStringLiteral("[Client]"),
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
                                 {QString(), QStringLiteral("du"), QStringLiteral("No"), QStringLiteral("[Client]"),
                                  QStringLiteral("Libellé"), QStringLiteral("Réf."), QStringLiteral("Référence"),
                                  QStringLiteral("Désignation"), QString(), QStringLiteral("Qté"), QStringLiteral("PU HT"),
                                  QString(), QStringLiteral("%"), QStringLiteral("Total HT")});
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
             [&front] { return front->GetDisplayId() == 3013 && SegmentNamed(QStringLiteral("Articles")); },
             [] { Keys({QStringLiteral("Tab")}); }, [] { return SegmentNamed(QStringLiteral("Articles")); });
    road.Add(QStringLiteral("Tab to the articles' list"), [] { return ListNamed(QStringLiteral("Articles")) != nullptr; },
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
    road.Walk();
    gKeepModals = false;
    Q_UNUSED(front);
}

} // namespace

const ProgramScenarios kReaderRoadScenarios{{
    {"keyboardroad", KeyboardRoadScenario},
}};

} // namespace program_test
