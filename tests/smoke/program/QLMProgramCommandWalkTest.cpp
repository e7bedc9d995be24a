// Every command a user can choose, in eight states of the main window: each enabled item of the bar's menus and
// each enabled button of the display's strip chosen with the X server's pointer, on a fresh copy of the example
// company, and for each an effect a user sees (a window, a change of the window, the clipboard, a file or a print
// through its panel, a message, another program started). The items meant to show nothing in a state are listed
// in command-walk-quiet.txt; any other that shows nothing is a fault.
//   commandwalk_comptes     "Liste des comptes" of the company
//   commandwalk_registre    the register of "Compte courant", no row chosen
//   commandwalk_pointee     the same register, the cleared "Loyer janvier" chosen
//   commandwalk_categories  "Catégories" of "Compte courant", its first row chosen
//   commandwalk_factures    "Devis / BL / Factures", an invoice chosen
//   commandwalk_tva         "TVA" of "Extras"
//   commandwalk_clients     "Clients" of "Tiers", a client chosen
//   commandwalk_fournisseurs "Fournisseurs" of "Tiers", a supplier chosen
// Each takes its share of the state's items (QLM_PROGRAM_SLICE k/n), the state shown anew before an item
// whenever the one before left it.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramWalk.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowDisplay.h"
#include "core/CPUnicode.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "records/UserTiers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTreeView>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string_view>

namespace program_test {
namespace {

// The quiet table: "<state> | <item's path> | why", the path's items joined by " > ".
bool MeantQuiet(const QString& state, const QString& item)
{
    static const QStringList quiet = [] {
        QStringList entries;
        QFile table(QStringLiteral(QLM_PROGRAM_SOURCE_DIR "/command-walk-quiet.txt"));
        Check(table.open(QIODevice::ReadOnly | QIODevice::Text), "the quiet table is read");
        QTextStream lines(&table);
        while (!lines.atEnd()) {
            const QString line = lines.readLine();
            const QStringList fields = line.split(QStringLiteral(" | "));
            if (!line.startsWith(u'#') && fields.size() == 3)
                entries << fields[0].trimmed() + QStringLiteral(" | ") + fields[1].trimmed();
        }
        return entries;
    }();
    return quiet.contains(state + QStringLiteral(" | ") + item);
}

// The row of the display's fullest list clicked with the pointer, -1 below its last line: chosen, or none chosen.
bool PointRow(int row)
{
    QAbstractItemView* list = FrontList();
    if (!list || row >= list->model()->rowCount())
        return false;
    QPoint at;
    if (row < 0) {
        const QRect last = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
        at = QPoint(last.center().x(), last.bottom() + 2 * last.height());
        if (at.y() >= list->viewport()->height())
            return false;
    } else {
        list->scrollTo(list->model()->index(row, 0));
        at = list->visualRect(list->model()->index(row, 0)).center();
    }
    PointerClick(list->viewport(), at);
    return WaitFor([row] { return ChosenRows() == (row < 0 ? QList<int>() : QList<int>{row}); },
                   QStringLiteral("the row %1 chosen").arg(row));
}

// The company's documents back in the list: the support page shows the start page's recent groups instead, where
// the company's row opens it again.
bool BackToCompany(QMainWindow* window)
{
    const auto listed = [window] { return ListsDocument(window, "Compte courant"); };
    return listed() || (ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) &&
                        WaitFor(listed, QStringLiteral("the company's documents listed again")));
}

// A state of the main window: the display of a document's outline row (and its bar's segment of that title when
// the row shows the family's last one), and the rows of its list chosen.
struct WalkState {
    const char* name;
    const char* document;
    const char* row;
    const char* header;
    const char* segment;
    int16_t display;
    // The rows to choose, from 0, once the display shows (empty: none; -2: none to be had); null for a display
    // without a list.
    std::function<QList<int>()> rows;
    // The command that shows the rows an item hid ("Tout montrer"), 0 for none: the state shows them all.
    CPCommandID showAll = 0;
};

// The line of "Loyer janvier", the example's cleared operation, in the register shown, from 0; -1 without it.
int LoyerJanvierRow()
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    return display ? LineOf(*display, "Loyer janvier", nullptr) - 1 : -1;
}

// The invoices' last row, an invoice of today stored first when the list has none (the example has none); -2, a
// row no list has, when it still has none.
QList<int> LastInvoice()
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay()) : nullptr;
    if (display && display->CountRows() == 0) {
        StoreTodaysInvoice(display->QLMUserFactures::GetGroup(), "F26120099", "Entretien annuel", 100.0, 120.0);
        display->ShowAll();
        WaitFor([display] { return display->CountRows() > 0; }, QStringLiteral("the stored invoice listed"));
    }
    QAbstractItemView* list = FrontList();
    return list && list->model()->rowCount() > 0 ? QList<int>{list->model()->rowCount() - 1} : QList<int>{-2};
}

// The first row of the third parties' list shown, a third party of that type and name stored first when the group
// has none (the example has none); -2 when the list still shows none.
QList<int> FirstThirdParty(const char* name, uint8_t type)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(front->GetDisplay()) : nullptr;
    if (display && display->GetList().CountLinesLoaded() == 0) {
        if (CPResourceSet* tiers = display->GetGroup().GetTiersSet()) {
            UserTiers record{};
            record.Set(UserTiers::type, type);
            Str255 text;
            tiers->AddResource(tiers->NewUniqueId(), CPUTF8StringToPString(name, text), &record,
                               int32_t(sizeof record));
        }
        WaitFor([display] { return display->GetList().CountLinesLoaded() > 0; },
                QStringLiteral("the stored third party listed"));
    }
    QAbstractItemView* list = FrontList();
    return list && list->model()->rowCount() > 0 ? QList<int>{0} : QList<int>{-2};
}

const WalkState kStates[] = {
    {"comptes", "Pelvarion.soc", "Liste des comptes", "Rudavar", nullptr, 1001, nullptr},
    {"registre", "Compte courant", "Liste des opérations", nullptr, nullptr, 2001, [] { return QList<int>(); }, 3103},
    {"pointee", "Compte courant", "Liste des opérations", nullptr, nullptr, 2001,
     [] { return QList<int>{LoyerJanvierRow()}; }, 3103},
    {"categories", "Compte courant", "Catégories", nullptr, nullptr, 2902, [] { return QList<int>{0}; }},
    {"factures", "Pelvarion.soc", "Devis / BL / Factures", "Facturation", "Devis / BL / Factures", 3011, LastInvoice,
     6113},
    {"tva", "Pelvarion.soc", "TVA", "Extras", "Calcul de TVA", 3121, nullptr},
    {"clients", "Pelvarion.soc", "Clients", "Tiers", nullptr, 3030, [] { return FirstThirdParty("Dupont SA", 1); }},
    {"fournisseurs", "Pelvarion.soc", "Fournisseurs", "Tiers", nullptr, 3040,
     [] { return FirstThirdParty("Minoterie Dubois", 2); }},
};

// The state of that name.
const WalkState& StateOf(const char* name)
{
    return *std::find_if(std::begin(kStates), std::end(kStates),
                         [&](const WalkState& s) { return std::string_view(s.name) == name; });
}

// The state's "Tout montrer" when it is enabled: rows are hidden. Null when none is.
QAction* HiddenRows(QMainWindow* window, const WalkState& state, QStringList* path = nullptr)
{
    if (!state.showAll)
        return nullptr;
    GiveBackFocus(window);
    QAction* item = ActionOfCommand(window, state.showAll, path);
    return item && item->isEnabled() ? item : nullptr;
}

// Whether the window shows the state: its display in front, every row shown, its rows chosen.
bool Holds(QMainWindow* window, const WalkState& state)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    return front && front->GetDisplay() && front->GetDisplayId() == state.display && !HiddenRows(window, state) &&
           (!state.rows || ChosenRows() == state.rows());
}

// The state shown from wherever the window is, as a user does: the company's documents back, the document
// selected anew (another one first: a click on the row already selected shows nothing new), the outline's row,
// the bar's segment, then the rows chosen with the pointer.
bool Show(QMainWindow* window, const WalkState& state)
{
    const bool group = QString::fromUtf8(state.document).endsWith(QStringLiteral(".soc"));
    if (!BackToCompany(window) || !ClickDocument(window, group ? "Compte courant" : "Pelvarion.soc", Qt::CaseInsensitive) ||
        !ClickDocument(window, state.document, Qt::CaseInsensitive))
        return false;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (front && displays && front->GetDisplayId() != state.display)
        ClickRow(*displays, state.row, state.header);
    if (front && state.segment && front->GetDisplayId() != state.display)
        ClickSegment(front, QString::fromUtf8(state.segment));
    if (!WaitForDisplay(state.display, QString::fromUtf8(state.row)))
        return false;
    // The rows an item hid come back as a user brings them.
    if (QStringList path; HiddenRows(window, state, &path) && ChooseWithPointer(window, path) == Chosen::kChosen)
        WaitFor([&] { return !HiddenRows(window, state); }, QStringLiteral("every row shown again"));
    const QList<int> rows = state.rows ? state.rows() : QList<int>();
    if (state.rows && ChosenRows() != rows && rows.value(0, -1) >= -1)
        PointRow(rows.value(0, -1));
    return Holds(window, state);
}

// The items of the state as a user finds them: the bar's menus, then the display's strip buttons. The program's
// end and the window's, which end the walk, are tried by their own scenarios.
QList<QStringList> ItemsOf(QMainWindow* window)
{
    GiveBackFocus(window);
    QList<QStringList> items;
    for (const QStringList& path : BarPaths(window))
        if (path.last() != QStringLiteral("Quitter") && !(path.size() == 2 && path.last() == QStringLiteral("Fermer")))
            items << path;
    for (CPButton* button : FrontStripButtons())
        items << StripPath(*button);
    return items;
}

// Whether the item is there to choose as the state shows it now: a window's item of "Fenêtres" goes with it.
bool Present(QMainWindow* window, const QStringList& path)
{
    if (path.value(0) != kStrip)
        return BarPaths(window).contains(path);
    for (CPButton* button : FrontStripButtons())
        if (StripPath(*button) == path)
            return true;
    return false;
}

// Every item of the state's share chosen in turn, the state shown anew whenever the item before left it: each
// enabled one shows something or is in the quiet table.
void WalkIn(QMainWindow* window, const char* stateName)
{
    const WalkState& state = StateOf(stateName);
    const QString name = QString::fromUtf8(stateName);
    Check(Show(window, state), QStringLiteral("%1: the state is shown").arg(name));
    // The menus' and the strip's items, once the idle updates have set them.
    WaitSettled([window] {
        QStringList items;
        for (const QStringList& path : ItemsOf(window))
            items << path.join(u'>');
        return items.join(u'\n');
    }, QStringLiteral("%1: the items, still").arg(name));
    const QList<QStringList> items = ItemsOf(window);
    const auto [first, end] = SliceOf(int(items.size()));
    gCloseDialogs = true;
    int chosen = 0, disabled = 0, absent = 0, quiet = 0, dead = 0;
    for (int i = first; i < end; ++i) {
        const QStringList& path = items[i];
        const QString named = path.join(QStringLiteral(" > "));
        // QLM_PROGRAM_ONLY narrows the share to the items of that beginning.
        if (!named.startsWith(Env("QLM_PROGRAM_ONLY")))
            continue;
        if ((FirstMainWindow() != window || !Holds(window, state)) && !Show(window, state)) {
            Shot(window, QStringLiteral("walk-%1-%2").arg(name).arg(i + 1));
            Check(false, QStringLiteral("%1: the state is shown again before \"%2\"").arg(name, named));
        }
        if (!Present(window, path)) {
            ++absent;
            std::printf("absent: %s: \"%s\"\n", qPrintable(name), qPrintable(named));
            continue;
        }
        const ItemChosen seen = ChooseItem(window, name, path);
        if (seen.chosen == Chosen::kDisabled) {
            ++disabled;
            continue;
        }
        if (seen.chosen != Chosen::kChosen)
            continue;
        ++chosen;
        if (seen.acted) {
            // Chosen again, the mark or the pushed button goes back, and the state with it.
            if (seen.toggles && Holds(window, state))
                ChooseItem(window, name, path);
        } else if (MeantQuiet(name, named)) {
            ++quiet;
            std::printf("quiet: %s: \"%s\"\n", qPrintable(name), qPrintable(named));
        } else {
            ++dead;
            Check(false, QStringLiteral("%1: \"%2\" acts or shows something").arg(name, named));
        }
    }
    gCloseDialogs = false;
    std::printf("walk: %s: %lld items listed, %d to %d in this share: %d chosen, %d disabled, %d absent, %d quiet, "
                "%d dead\n",
                qPrintable(name), static_cast<long long>(items.size()), first + 1, end, chosen, disabled, absent, quiet,
                dead);
    Check(end <= first || chosen + disabled + absent > 0, QStringLiteral("%1: the share's items were tried").arg(name));
}

// Whether the bar's item of that menu and text is enabled as the menu opens.
bool ItemEnabled(QMainWindow* window, const char* menu, const char* item)
{
    QAction* action = MenuItem(window, QString::fromUtf8(menu), QString::fromUtf8(item));
    Check(action != nullptr, QStringLiteral("\"%1\" of \"%2\" is there").arg(QString::fromUtf8(item), QString::fromUtf8(menu)));
    return action && action->isEnabled();
}

// The items the walk found enabled with nothing to do, each in its state: over the cleared "Loyer janvier",
// "Pointer…" (nothing left to clear) and "Additionner les sous-opérations" (no split to add up) disabled, "Pointer…"
// enabled again over the uncleared "Frais de tenue de compte"; "Générer un document…" saying that no template is
// there, where a silent end was; over an invoice made with no quote and no delivery note, their "Ouvrir" and
// "Imprimer" disabled, the invoice's own enabled.
void CommandStatesScenario(QMainWindow* window)
{
    const WalkState& pointee = StateOf("pointee");
    if (!Show(window, pointee)) {
        Check(false, "the register shows \"Loyer janvier\" chosen");
        return;
    }
    Check(!ItemEnabled(window, "Édition", "Pointer") && !ItemEnabled(window, "Édition", "Additionner les sous-opérations"),
          "over the cleared \"Loyer janvier\", \"Pointer…\" and \"Additionner les sous-opérations\" are disabled");
    const QString said = ModalOfMenuItem(window, QStringLiteral("Édition"), QStringLiteral("Générer un document"));
    Check(said.contains(QStringLiteral("Aucun modèle de ce document n'a été trouvé.")),
          QStringLiteral("\"Générer un document…\" says that no template is there (%1)").arg(said));
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    const int frais = display ? LineOf(*display, "Frais de tenue de compte", nullptr) - 1 : -1;
    Check(frais >= 0 && PointRow(frais) && ItemEnabled(window, "Édition", "Pointer"),
          "over the uncleared \"Frais de tenue de compte\", \"Pointer…\" is enabled");

    if (!Show(window, StateOf("factures"))) {
        Check(false, "the invoices show one chosen");
        return;
    }
    QStringList states;
    for (const char* item : {"Ouvrir le devis", "Ouvrir le BL", "Imprimer le devis", "Imprimer le BL",
                             "Ouvrir la facture", "Imprimer la facture"})
        states << QString::fromUtf8(item) + (ItemEnabled(window, "Édition", item) ? QStringLiteral(" on") : QStringLiteral(" off"));
    Check(states.join(u',') == QStringLiteral("Ouvrir le devis off,Ouvrir le BL off,Imprimer le devis off,"
                                              "Imprimer le BL off,Ouvrir la facture on,Imprimer la facture on"),
          QStringLiteral("over an invoice with no quote and no delivery note, only the invoice's own files are offered (%1)")
              .arg(states.join(u',')));
}

void WalkComptesScenario(QMainWindow* window) { WalkIn(window, "comptes"); }
void WalkRegistreScenario(QMainWindow* window) { WalkIn(window, "registre"); }
void WalkPointeeScenario(QMainWindow* window) { WalkIn(window, "pointee"); }
void WalkCategoriesScenario(QMainWindow* window) { WalkIn(window, "categories"); }
void WalkFacturesScenario(QMainWindow* window) { WalkIn(window, "factures"); }
void WalkTvaScenario(QMainWindow* window) { WalkIn(window, "tva"); }
void WalkClientsScenario(QMainWindow* window) { WalkIn(window, "clients"); }
void WalkFournisseursScenario(QMainWindow* window) { WalkIn(window, "fournisseurs"); }

} // namespace

const ProgramScenarios kCommandWalkScenarios{{
    {"commandwalk_comptes", WalkComptesScenario},
    {"commandwalk_registre", WalkRegistreScenario},
    {"commandwalk_pointee", WalkPointeeScenario},
    {"commandwalk_categories", WalkCategoriesScenario},
    {"commandwalk_factures", WalkFacturesScenario},
    {"commandwalk_tva", WalkTvaScenario},
    {"commandwalk_clients", WalkClientsScenario},
    {"commandwalk_fournisseurs", WalkFournisseursScenario},
    {"commandstates", CommandStatesScenario},
}};

} // namespace program_test
