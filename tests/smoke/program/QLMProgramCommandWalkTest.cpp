// Every command a user can choose, in every display of the outlines of the example company and of "Compte courant"
// that lists rows, each with a row chosen (a record added first, as a user adds one, where the example has none),
// and in a few more states of the main window: each enabled item of the bar's menus and each enabled button of the
// display's strip and of the window's message bar chosen with the X server's pointer, on a fresh copy of the example
// company, the accessibility bus on as a desktop with a screen reader has it, and for each an effect a user sees (a
// window, a change of the window, the clipboard, a file or a print through its panel, a message, another program
// started). The items meant to show nothing in a state are listed in command-walk-quiet.txt; any other that shows
// nothing is a fault.
//   commandwalk   the state QLM_PROGRAM_STATE names (kStates), its share of the items (QLM_PROGRAM_SLICE k/n), the
//                 state shown anew before an item whenever the one before left it
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramWalk.h"

#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowDisplay.h"
#include "core/CPFilePath.h"
#include "core/CPUnicode.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "records/CategorieRecords.h"
#include "records/UserTiersRecords.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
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
#include <utility>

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

// Whether the rows' functions may add a record: while the state is shown, not while it is only looked at.
bool gMayAdd = false;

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
    // A state a user brings by more than the outline's row (the register's question asked), null for none: how it is
    // brought, and what it holds besides its display.
    std::function<bool(QMainWindow*)> bring = nullptr;
    std::function<bool()> holds = nullptr;
    // The items walked: those whose path's first item is this, all when empty.
    QString only = QString();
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
    if (gMayAdd && display && display->CountRows() == 0) {
        StoreTodaysInvoice(display->QLMUserFactures::GetGroup(), "F26120099", "Entretien annuel", 100.0, 120.0);
        display->ShowAll();
        WaitFor([display] { return display->CountRows() > 0; }, QStringLiteral("the stored invoice listed"));
    }
    QAbstractItemView* list = FrontList();
    return list && list->model()->rowCount() > 0 ? QList<int>{list->model()->rowCount() - 1} : QList<int>{-2};
}

// The first row of the list shown, when it has one; -2, a row no list has, when it has none.
QList<int> FirstRow()
{
    QAbstractItemView* list = FrontList();
    return list && list->model()->rowCount() > 0 ? QList<int>{0} : QList<int>{-2};
}

// The strip's button of that command clicked with the pointer, the window it opens worked by look once (then every
// window after it closed by the watcher, as a user's Escape closes it), when the list shown has no row.
void ClickStripForARow(CPCommandID command, const std::function<void(QWidget&)>& look)
{
    QAbstractItemView* list = FrontList();
    if (!gMayAdd || !list || list->model()->rowCount() > 0)
        return;
    for (CPButton* button : FrontStripButtons())
        if (QWidget* shown = PaneWidget(button); button->GetCommand() == command && shown && shown->isEnabled()) {
            gKeepModals = true;
            NextModal dialog([&look](QWidget& modal) {
                look(modal);
                gKeepModals = false;
            });
            PointerClick(shown, shown->rect().center());
            dialog.Wait(QStringLiteral("the window of \"%1\"").arg(shown->toolTip()));
            gKeepModals = false;
            WaitNoModal(QStringLiteral("the window of \"%1\" closed").arg(shown->toolTip()));
            WaitFor([] { return FrontList() && FrontList()->model()->rowCount() > 0; },
                    QStringLiteral("a row listed after \"%1\"").arg(shown->toolTip()));
            return;
        }
}

// The list's first row, a record added first with the strip's "Ajouter" when the list has none, as a user adds one:
// its dialog's first field (the name) given one when it has none, "OK".
QList<int> AddedRow()
{
    ClickStripForARow(950, [](QWidget& dialog) {
        // The top left field.
        QLineEdit* first = nullptr;
        const auto place = [&dialog](QLineEdit* field) {
            const QPoint at = field->mapTo(&dialog, QPoint(0, 0));
            return std::pair(at.y(), at.x());
        };
        for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
            if (field->isVisible() && field->isEnabled() && (!first || place(field) < place(first)))
                first = field;
        if (first && first->text().isEmpty())
            Type(first, QStringLiteral("Essai"));
        ClickQueued(dialog, "OK");
    });
    return FirstRow();
}

// The detail's first row, its search criteria confirmed as they stand first ("Modifier les critères de recherche",
// "OK": every operation).
QList<int> SearchedRow()
{
    ClickStripForARow(4400, [](QWidget& criteria) { ClickQueued(criteria, "OK"); });
    return FirstRow();
}

// The group shown in the front window, or null.
QLMUserPreferences* FrontGroup()
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    return face ? &face->GetGroup() : nullptr;
}

// The articles' first row, an article stored first when the group has none (its dialog asks a reference, which a
// name alone does not give).
QList<int> StoredArticle()
{
    QLMUserPreferences* group = FrontGroup();
    CPResourceSet* articles = group ? group->GetArticlesSet() : nullptr;
    if (gMayAdd && articles && articles->CountResources() == 0) {
        Article article;
        InitArticle(article);
        article.SetText(Article::reference, std::string_view("REF1"));
        Str255 name;
        articles->AddResource(articles->NewUniqueId(), CPUTF8StringToPString("Article Lumen", name), &article,
                              int32_t(sizeof article));
        WaitFor([] { return FrontList() && FrontList()->model()->rowCount() > 0; },
                QStringLiteral("the stored article listed"));
    }
    return FirstRow();
}

// The transfer destinations' first row, "Caisse" made the destination first when the account has none (its strip's
// "Ajouter" asks for the file in the system's file chooser).
QList<int> StoredDestination()
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerCompteFace*>(front->GetCurrentCompte()) : nullptr;
    QAbstractItemView* list = FrontList();
    if (gMayAdd && face && list && list->model()->rowCount() == 0) {
        CPFileSpec own;
        face->GetCompte().GetFileSpec(own);
        CPFileSpec folder, caisse;
        Str255 name;
        CPGetParentFolder(own, folder);
        CPMakeFileSpecInFolderUTF8(folder, "Caisse.cpt", caisse);
        ResID id = 0;
        CompteTarget record;
        InitCompteTarget(record);
        face->GetCompte().AddDestination(caisse, CPUTF8StringToPString("Caisse", name), id, record);
        WaitFor([] { return FrontList() && FrontList()->model()->rowCount() > 0; },
                QStringLiteral("the stored destination listed"));
    }
    return FirstRow();
}

// The register of "Compte courant" with its question on the reconciliation dates, as a user brings it; shown again
// as it comes back, the question still standing.
bool AskedRegister(QMainWindow* window)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (front && front->GetDisplayId() == 2001 && front->HasMessage())
        return true;
    // Once asked (the operation it asks over is cleared then), the register asks again as it comes back.
    static bool asked = false;
    if (asked && ShowCompteCourant(window) && front &&
        WaitFor([front] { return front->HasMessage(); }, QStringLiteral("the question asked again")))
        return true;
    asked = AskToAdjustPointage(window) != nullptr;
    return asked;
}

// The same question asked, then the register left for the start page ("Accueil" of the toolbar).
bool AskedThenLeft(QMainWindow* window)
{
    if (!AskedRegister(window))
        return false;
    QAbstractButton* home = ToolButton(window, "Accueil");
    return home && PointerClick(home, home->rect().center()) && WaitForDisplay(1, QStringLiteral("the start page"));
}

const WalkState kStates[] = {
    {"comptes", "Pelvarion.soc", "Liste des comptes", "Rudavar", nullptr, 1001, FirstRow},
    {"registre", "Compte courant", "Liste des opérations", nullptr, nullptr, 2001, [] { return QList<int>(); }, 3103},
    {"pointee", "Compte courant", "Liste des opérations", nullptr, nullptr, 2001,
     [] { return QList<int>{LoyerJanvierRow()}; }, 3103},
    {"categories", "Compte courant", "Catégories", nullptr, nullptr, 2902, [] { return QList<int>{0}; }},
    {"factures", "Pelvarion.soc", "Devis / BL / Factures", "Facturation", "Devis / BL / Factures", 3011, LastInvoice,
     6113},
    {"tva", "Pelvarion.soc", "TVA", "Extras", "Calcul de TVA", 3121, nullptr},
    {"clients", "Pelvarion.soc", "Clients", "Tiers", nullptr, 3030, AddedRow},
    {"fournisseurs", "Pelvarion.soc", "Fournisseurs", "Tiers", nullptr, 3040, AddedRow},
    // The rest of the company's outline that lists rows.
    {"detail", "Pelvarion.soc", "Détail", "Rudavar", nullptr, 1500, SearchedRow},
    {"recherche", "Pelvarion.soc", "Recherche d'opérations", "Rudavar", nullptr, 1501, SearchedRow},
    {"employes", "Pelvarion.soc", "Employés", "Tiers", nullptr, 3053, AddedRow},
    {"associes", "Pelvarion.soc", "Associés", "Tiers", nullptr, 3056, AddedRow},
    {"autres", "Pelvarion.soc", "Autres", "Tiers", nullptr, 3057, AddedRow},
    {"devises", "Pelvarion.soc", "Devises", "Paramètres du groupe", nullptr, 1902, FirstRow},
    {"modes", "Pelvarion.soc", "Modes de paiement", "Paramètres du groupe", nullptr, 1907, AddedRow},
    {"taux", "Pelvarion.soc", "Taux de TVA", "Paramètres du groupe", nullptr, 3001, AddedRow},
    {"categoriesgroupe", "Pelvarion.soc", "Catégories", "Paramètres du groupe", nullptr, 1903, FirstRow},
    {"postes", "Pelvarion.soc", "Postes budgétaires", "Paramètres du groupe", nullptr, 1905, AddedRow},
    {"familles", "Pelvarion.soc", "Familles comptables", "Paramètres du groupe", nullptr, 1906, AddedRow},
    {"affectations", "Pelvarion.soc", "Affectations", "Paramètres du groupe", nullptr, 1904, AddedRow},
    {"affaires", "Pelvarion.soc", "Affaires", "Paramètres du groupe", nullptr, 3000, AddedRow},
    {"tiers", "Pelvarion.soc", "Tiers", "Paramètres du groupe", nullptr, 3051, AddedRow},
    {"repertoires", "Pelvarion.soc", "Répertoires", "Paramètres du groupe", nullptr, 1910, AddedRow},
    {"articles", "Pelvarion.soc", "Articles", "Paramètres du groupe", nullptr, 3200, StoredArticle},
    {"couleurs", "Pelvarion.soc", "Couleurs", "Paramètres du groupe", nullptr, 1908, FirstRow},
    // The rest of the account's outline that lists rows.
    {"rapprochement", "Compte courant", "Rapprochement Internet", "Suivi de trésorerie", nullptr, 2004, FirstRow},
    {"detailcompte", "Compte courant", "Détail", "Analyse", nullptr, 2300, SearchedRow},
    {"affectationscompte", "Compte courant", "Affectations", "Paramètres du compte", nullptr, 2903, AddedRow},
    {"affairescompte", "Compte courant", "Affaires", "Paramètres du compte", nullptr, 2920, AddedRow},
    {"modescompte", "Compte courant", "Modes de paiement", "Paramètres du compte", nullptr, 2905, AddedRow},
    {"chequiers", "Compte courant", "Chéquiers", "Paramètres du compte", nullptr, 2904, AddedRow},
    {"tauxcompte", "Compte courant", "Taux de TVA", "Paramètres du compte", nullptr, 2921, AddedRow},
    {"tierscompte", "Compte courant", "Tiers", "Paramètres du compte", nullptr, 2922, AddedRow},
    {"destinations", "Compte courant", "Destinations de virements", "Paramètres du compte", nullptr, 2909,
     StoredDestination},
    {"automatiques", "Compte courant", "Opérations automatiques", "Paramètres du compte", nullptr, 2906, AddedRow},
    {"predefinies", "Compte courant", "Opérations prédéfinies", "Paramètres du compte", nullptr, 2907, AddedRow},
    {"sousop", "Compte courant", "Sous-op. prédéfinies", "Paramètres du compte", nullptr, 2908, AddedRow},
    {"libelles", "Compte courant", "Libellés bancaires", "Paramètres du compte", nullptr, 2910, AddedRow},
    // The message bar's buttons: while the register asks, and once the register has been left for the start page
    // (none: the bar went with it).
    {"question", "Compte courant", "Liste des opérations", nullptr, nullptr, 2001, nullptr, 0, AskedRegister,
     [] {
         QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
         return front && front->HasMessage();
     },
     kMessageBar},
    {"questionleft", "Compte courant", "Liste des opérations", nullptr, nullptr, 1, nullptr, 0, AskedThenLeft, nullptr,
     kMessageBar},
};

// The state of that name, or null.
const WalkState* StateOf(std::string_view name)
{
    const auto* found = std::find_if(std::begin(kStates), std::end(kStates),
                                     [&](const WalkState& s) { return std::string_view(s.name) == name; });
    return found == std::end(kStates) ? nullptr : found;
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
           (!state.holds || state.holds()) && (!state.rows || ChosenRows() == state.rows());
}

// The state shown from wherever the window is, as a user does: the company's documents back, the document
// selected anew (another one first: a click on the row already selected shows nothing new), the outline's row,
// the bar's segment, then the rows chosen with the pointer.
bool Show(QMainWindow* window, const WalkState& state)
{
    if (state.bring)
        return state.bring(window) && Holds(window, state);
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
    gMayAdd = true;
    const QList<int> rows = state.rows ? state.rows() : QList<int>();
    gMayAdd = false;
    if (state.rows && ChosenRows() != rows && rows.value(0, -1) >= -1)
        PointRow(rows.value(0, -1));
    return Holds(window, state);
}

// The items of the state as a user finds them: the bar's menus, the display's strip buttons, then the message bar's.
// The program's end and the window's, which end the walk, are tried by their own scenarios.
QList<QStringList> ItemsOf(QMainWindow* window)
{
    GiveBackFocus(window);
    QList<QStringList> items;
    for (const QStringList& path : BarPaths(window))
        if (path.last() != QStringLiteral("Quitter") && !(path.size() == 2 && path.last() == QStringLiteral("Fermer")))
            items << path;
    for (CPButton* button : FrontStripButtons())
        items << StripPath(*button);
    items << MessageBarPaths();
    return items;
}

// Whether the item is there to choose as the state shows it now: a window's item of "Fenêtres" goes with it.
bool Present(QMainWindow* window, const QStringList& path)
{
    if (path.value(0) == kMessageBar)
        return MessageBarPaths().contains(path);
    if (path.value(0) != kStrip)
        return BarPaths(window).contains(path);
    for (CPButton* button : FrontStripButtons())
        if (StripPath(*button) == path)
            return true;
    return false;
}

// Every item of the state's share chosen in turn, the state shown anew whenever the item before left it: each
// enabled one shows something or is in the quiet table.
void WalkIn(QMainWindow* window, const WalkState& state)
{
    const QString name = QString::fromUtf8(state.name);
    Check(Show(window, state), QStringLiteral("%1: the state is shown").arg(name));
    // The menus' and the strip's items, once the idle updates have set them; those the state walks.
    const auto walked = [window, &state] {
        QList<QStringList> items;
        for (const QStringList& path : ItemsOf(window))
            if (state.only.isEmpty() || path.value(0) == state.only)
                items << path;
        return items;
    };
    WaitSettled([&walked] {
        QStringList items;
        for (const QStringList& path : walked())
            items << path.join(u'>');
        return items.join(u'\n');
    }, QStringLiteral("%1: the items, still").arg(name));
    const QList<QStringList> items = walked();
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
    if (!Show(window, *StateOf("pointee"))) {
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

    if (!Show(window, *StateOf("factures"))) {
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

// The walk in the state QLM_PROGRAM_STATE names.
void CommandWalkScenario(QMainWindow* window)
{
    const QString named = Env("QLM_PROGRAM_STATE");
    const WalkState* state = StateOf(named.toStdString());
    Check(state != nullptr, QStringLiteral("the walk's state \"%1\" is known").arg(named));
    if (state)
        WalkIn(window, *state);
}

} // namespace

const ProgramScenarios kCommandWalkScenarios{{
    {"commandwalk", CommandWalkScenario},
    {"commandstates", CommandStatesScenario},
}};

} // namespace program_test
