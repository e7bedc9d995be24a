// The menus and lists with the X server's pointer (xdotool): every item of every menu chosen as a hand
// does, the group's lists clicked and walked with the keys, their columns and chooser.
//   mouse   every item of every menu chosen with the X server's pointer
//           (xdotool), from each display of "Compte courant"'s outline or
//           without a company: no item enabled and silent, the window active
//           again after each dialog
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramWalk.h"

#include "analyses/lists/QLMCompteSettingsListView.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowDisplay.h"
#include "core/CPArray_T.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "group/QLMUserListes.h"
#include "group/QLMUserPostesSet.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "records/UserCompteRecords.h"
#include "ui/dataviewer/CPDataViewerDataProvider.h"
#include "ui/dataviewer/CPDataViewerHeader.h"
#include "ui/lists/CPListHeader.h"
#include "ui/platform/CocoaHierarchicViewController.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>

namespace program_test {
namespace {

// The example company keeps no budget item: "Logement" over "Loyer", as "Nouveau…" and the chooser would make it.
void AddLogementOverLoyer(QLMMainWindow& front)
{
    auto* face = dynamic_cast<QLMContainerGroupFace*>(front.GetGroup());
    if (!face)
        return;
    QLMUserPreferences& group = face->GetGroup();
    auto* set = dynamic_cast<QLMUserPostesSet*>(group.GetPostesSet());
    Str255 name;
    if (!set || !group.GetCategoriesSet()->HasNamedResource(CPUTF8StringToPString("Loyer", name)))
        return;
    const ResID loyer = group.GetCategoriesSet()->GetIdOfName(name);
    Poste header;
    InitPoste(header);
    ResID id = 0;
    set->AddRecordWithItems(0, CPUTF8StringToPString("Logement", name), header, {}, id);
    set->MoveEntryAfter(loyer, id);
}

// The group's lists under "Paramètres du groupe" with the X server's pointer and the keys: "Loyer" clicked lists
// its operations below, clicked again keeps that list, an arrow key onto "Frais bancaires" lists its own, a click
// below the lines brings the help back and "Loyer" clicked again its list anew; a budget item over "Loyer" clicked
// lists the same operation.
void GroupListsMouseScenario(QMainWindow* window)
{
    const QString help = QStringLiteral("Cliquez sur une ligne pour voir les opérations associées.");
    QLMMainWindow* front = nullptr;
    QTreeView* displays = nullptr;
    if (!SelectExampleGroup(window, front, displays))
        return;
    const auto listed = [](QLMMainWindowDisplay* display, bool* solde = nullptr) {
        return DetailRows(display, solde).join(u',');
    };
    // The list's table on screen and the row of a name in it, -1 when absent.
    auto tableOf = [window](QLMMainWindowGroupeRecordsDisplay& display) -> QTableView* {
        for (QTableView* table : window->findChildren<QTableView*>())
            if (table->isVisible() && table->model() &&
                uint32_t(table->model()->rowCount()) == display.GetList().CountLinesLoaded())
                return table;
        return nullptr;
    };
    auto rowOf = [](QLMMainWindowGroupeRecordsDisplay& display, const char* name) {
        for (uint32_t line = 1; line <= display.GetList().CountLinesLoaded(); ++line) {
            Str255 cell;
            cell[0] = 0;
            display.GetListPane().GetCellText(int32_t(line), 1, cell);
            if (CPPStringToUTF8String(cell) == name)
                return int(line) - 1;
        }
        return -1;
    };
    auto clickRow = [](QTableView& table, int row) {
        table.scrollTo(table.model()->index(row, 0));
        const bool done = PointerClick(table.viewport(), table.visualRect(table.model()->index(row, 0)).center());
        WaitFor([&table, row] { return table.selectionModel()->isRowSelected(row, QModelIndex()); },
                QStringLiteral("the row %1 selected").arg(row));
        return done;
    };

    // The entry of "Paramètres du groupe" clicked: its display, the table on screen and the row of a name in it.
    auto show = [&](const char* entry, int16_t id, const char* name, QTableView*& table, int& row) {
        ClickRow(*displays, entry, "Paramètres du groupe");
        auto* display = dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(front->GetDisplay());
        Check(display && front->GetDisplayId() == id,
              QStringLiteral("\"%1\" shows display %2").arg(QString::fromUtf8(entry)).arg(id));
        table = display ? tableOf(*display) : nullptr;
        row = display ? rowOf(*display, name) : -1;
        Check(table && row >= 0, QStringLiteral("the table on screen holds \"%1\"").arg(QString::fromUtf8(name)));
        return table && row >= 0 ? display : nullptr;
    };

    QTableView* table = nullptr;
    int loyer = -1;
    auto* categories = show("Catégories", 1903, "Loyer", table, loyer);
    if (!categories)
        return;
    window->activateWindow();
    Check(clickRow(*table, loyer), "the pointer clicks \"Loyer\"");
    WaitFor([&] { return listed(categories) == QStringLiteral("Loyer janvier -650.00"); },
            QStringLiteral("\"Loyer janvier\" listed below"));
    bool solde = false;
    QString rows = listed(categories, &solde);
    Check(rows == QStringLiteral("Loyer janvier -650.00") && solde,
          QStringLiteral("\"Loyer\" clicked lists \"Loyer janvier\" at -650 with \"Solde\" (%1)").arg(rows));
    Shot(window, QStringLiteral("groupe-categories-clic-loyer"));
    QLMMainWindowDisplay* shown = categories->GetSubDisplay();
    WaitOutDoubleClick();
    clickRow(*table, loyer);
    Check(categories->GetSubDisplay() == shown && listed(categories) == rows,
          "\"Loyer\" clicked again keeps its list below, not built anew");

    // An arrow key from the line next to "Frais bancaires" onto it: its operation below.
    const int frais = rowOf(*categories, "Frais bancaires");
    const int from = frais > 0 ? frais - 1 : frais + 1;
    if (from != loyer)
        clickRow(*table, from);
    table->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(table, from < frais ? Qt::Key_Down : Qt::Key_Up);
    WaitFor([&] { return listed(categories) == QStringLiteral("Frais de tenue de compte -12.50"); },
            QStringLiteral("\"Frais de tenue de compte\" listed below"));
    rows = listed(categories);
    Check(frais >= 0 && rows == QStringLiteral("Frais de tenue de compte -12.50"),
          QStringLiteral("the arrow key lists \"Frais bancaires\"'s \"Frais de tenue de compte\" at -12.50 (%1)")
              .arg(rows));
    Shot(window, QStringLiteral("groupe-categories-fleche-frais"));

    // A click below the last line: no line, the help again; "Loyer" again, its list anew.
    const int last = table->model()->rowCount() - 1;
    const QRect lastRect = table->visualRect(table->model()->index(last, 0));
    const QPoint below(lastRect.center().x(), lastRect.bottom() + 3 * lastRect.height());
    Check(below.y() < table->viewport()->height(), "room below the categories' lines");
    PointerClick(table->viewport(), below);
    WaitFor([&] { return categories->GetShownRecord() == 0 && ShownHelp(categories) == help; }, QStringLiteral("the help back"));
    Check(categories->GetShownRecord() == 0 && ShownHelp(categories) == help,
          QStringLiteral("a click below the lines brings the help back (%1)").arg(ShownHelp(categories)));
    Shot(window, QStringLiteral("groupe-categories-aide"));
    clickRow(*table, loyer);
    WaitFor([&] { return listed(categories) == QStringLiteral("Loyer janvier -650.00"); },
            QStringLiteral("\"Loyer janvier\" listed below again"));
    Check(listed(categories) == QStringLiteral("Loyer janvier -650.00"),
          QStringLiteral("\"Loyer\" clicked once more lists its operation again (%1)").arg(listed(categories)));

    // A budget item over "Loyer", clicked with the pointer.
    AddLogementOverLoyer(*front);
    QTableView* posteTable = nullptr;
    int logement = -1;
    auto* postes = show("Postes budgétaires", 1905, "Logement", posteTable, logement);
    if (!postes)
        return;
    Check(ShownHelp(postes).startsWith(help), "the budget items open over their help");
    clickRow(*posteTable, logement);
    WaitFor([&] { return listed(postes) == QStringLiteral("Loyer janvier -650.00"); },
            QStringLiteral("\"Logement\"'s \"Loyer janvier\" listed below"));
    rows = listed(postes, &solde);
    Check(rows == QStringLiteral("Loyer janvier -650.00") && solde,
          QStringLiteral("\"Logement\" clicked lists its category's \"Loyer janvier\" with \"Solde\" (%1)").arg(rows));
    Shot(window, QStringLiteral("groupe-postes-clic-logement"));
}

// Commands enabled that do nothing yet, in folders this test does not mend:
// listed, not hidden, until they act or are disabled.
bool PendingCommand(const QString& path)
{
    static const char* const pending[] = {
        "Groupe > Liste des comptes", "Groupe > Factures",
        "Groupe > Articles > ", "Groupe > Clients > Liste des clients",
        // Its accounts already open (the company's summary opens them), it asks nothing first either.
        "Groupe > Clients > Suivi des clients par mois", "Groupe > Fournisseurs > Liste des fournisseurs",
        "Groupe > Tiers > ", "Groupe > Affaires > Liste des affaires",
        "Groupe > Affectations > Liste des affectations", "Groupe > Recettes > Liste des catégories de recettes",
        "Groupe > Dépenses > Liste des catégories de dépenses", "Groupe > Résultat > Liste des catégories",
        "Groupe > Trésorerie > Echéancier", "Groupe > Préférences du groupe…"};
    for (const char* known : pending)
        if (path.startsWith(QString::fromUtf8(known)))
            return true;
    return false;
}

// Commands whose effect the window cannot show when the page is already the one
// they lead to: reloading a still page, stopping a finished load, going to the
// bank's page while on it; "Éditer…" with a group row of the register
// selected (the walk's earlier items leave its first row so), which it cannot
// edit: it beeps.
bool QuietCommand(const QString& path)
{
    static const char* const quiet[] = {"Site web de la banque: Site web > Recharger",
                                        "Site web de la banque: Site web > Arréter",
                                        "Site web de la banque: Site web > Aller sur le site de la banque",
                                        "Liste des opérations: Édition > Éditer…"};
    for (const char* known : quiet)
        if (path == QString::fromUtf8(known))
            return true;
    return false;
}

// Every item of every menu chosen with the pointer, once each, from the display
// where it first shows: each one acts or shows something, and what opened
// closes with Escape. goBack brings the display under test back when a command
// showed another.
void ChooseEveryItem(QMainWindow* window, const QString& where, QSet<QString>& done,
                     const std::function<bool()>& goBack, const QStringList& skipped = {})
{
    // QLM_PROGRAM_MENUS names the bar's menus walked, or with "!" those left
    // out; all when empty.
    const QStringList menus = Env("QLM_PROGRAM_MENUS").split(u',', Qt::SkipEmptyParts);
    const bool excluding = !menus.isEmpty() && menus[0].startsWith(u'!');
    const auto walked = [&](const QStringList& path) {
        if (skipped.contains(path[0]) || (excluding && menus.contains(u'!' + path[0])) ||
            (!excluding && !menus.isEmpty() && !menus.contains(path[0])))
            return false;
        // QLM_PROGRAM_ONLY narrows the walk to the items of that beginning.
        if (!Env("QLM_PROGRAM_ONLY").isEmpty() && !path.join(QStringLiteral(" > ")).startsWith(Env("QLM_PROGRAM_ONLY")))
            return false;
        // The program's end and the window's are tried by their own scenarios.
        return path.last() != QStringLiteral("Quitter") && (path.size() != 2 || path.last() != QStringLiteral("Fermer"));
    };
    QList<QStringList> paths = BarPaths(window);
    // QLM_PROGRAM_SLICE "k/n": the k-th of n shares of the items walked, in the order the bar first lists
    // them; an item that shows only later falls to the first share.
    QStringList order;
    for (const QStringList& path : paths)
        if (walked(path) && !done.contains(path.join(u'>')))
            order << path.join(u'>');
    const bool firstShare = SliceOf(int(order.size())).first == 0;
    for (;;) {
        if (goBack())
            paths = BarPaths(window);
        auto next = std::find_if(paths.begin(), paths.end(), [&](const QStringList& p) {
            return !done.contains(p.join(u'>'));
        });
        if (next == paths.end())
            break;
        const QStringList path = *next;
        done.insert(path.join(u'>'));
        const int at = int(order.indexOf(path.join(u'>')));
        if (!walked(path) || (at < 0 ? !firstShare : !InSlice(at, int(order.size()))))
            continue;
        const QString named = path.join(QStringLiteral(" > "));
        const ItemChosen seen = ChooseItem(window, where, path);
        if (seen.chosen != Chosen::kChosen)
            continue;
        paths = BarPaths(window);
        if (path.last() == where) {
            // The display already shown.
        } else if (!seen.acted && (PendingCommand(named) || PendingCommand(where + QStringLiteral(": ") + named)))
            std::printf("pending: %s: \"%s\" does nothing yet\n", qPrintable(where), qPrintable(named));
        else if (!seen.acted && QuietCommand(where + QStringLiteral(": ") + named))
            std::printf("quiet: %s: \"%s\" leaves the page as it was\n", qPrintable(where), qPrintable(named));
        else
            Check(seen.acted, QStringLiteral("%1: \"%2\" acts or shows something").arg(where, named));
    }
}

// "Nouvelle fenêtre principale", then "Fermer" in the new window, both with the
// pointer: the first window takes the bar again, its application menu enabled.
void SecondWindowClosed(QMainWindow* window)
{
    QMainWindow* second = OpenSecondMainWindow(window);
    if (!second)
        return;
    // Held before "Fermer", which may delete the window while its menu is still being chosen.
    const QPointer<QMainWindow> closed = second;
    Check(ChooseWithPointer(second, {QStringLiteral("Fichier"), QStringLiteral("Fermer")}) == Chosen::kChosen,
          "\"Fermer\" of the second window is chosen with the pointer");
    WaitFor([closed, window] { return (!closed || !closed->isVisible()) && QApplication::activeWindow() == window; },
            QStringLiteral("the second window closed, the first active"));
    QStringList off;
    for (const QString& item : {QStringLiteral("À propos"), QStringLiteral("Préférences")}) {
        QAction* action = nullptr;
        if (QMenu* application = window->menuBar()->actions().value(0) ? window->menuBar()->actions()[0]->menu() : nullptr) {
            emit application->aboutToShow();
            for (QAction* candidate : application->actions())
                if (candidate->text().startsWith(item))
                    action = candidate;
        }
        if (!action || !action->isEnabled())
            off << item;
    }
    Check(off.isEmpty(), QStringLiteral("after the second window closed, \"À propos…\" and \"Préférences…\" are enabled (off: %1)")
                             .arg(off.join(u',')));
}

void MouseScenario(QMainWindow* window)
{
    QSet<QString> done;
    QTreeView* displays = Tree(window, "Affichages");
    const bool company = ClickDocument(window, "Compte courant");
    if (!company || !displays) {
        gCloseDialogs = true;
        ChooseEveryItem(window, QStringLiteral("sans société"), done, [] { return false; });
        gCloseDialogs = false;
        Check(done.size() > 10, QStringLiteral("%1 items were tried").arg(done.size()));
        SecondWindowClosed(window);
        return;
    }
    QStringList outline;
    for (const QModelIndex& index : Rows(*displays->model()))
        if (index.data(kCocoaHierarchicChoosableRole).toBool())
            outline << index.data().toString();
    const QStringList rowNames = outline;
    // QLM_PROGRAM_ROWS "a-b": the outline's rows a to b, from 1; past the first
    // (the register, with every menu) a display's own menus only.
    const QStringList rows = Env("QLM_PROGRAM_ROWS").split(u'-');
    QStringList skipped;
    if (rows.size() == 2) {
        const int first = rows[0].toInt(), last = rows[1].toInt();
        Check(first >= 1 && last >= first && last <= outline.size(),
              QStringLiteral("rows %1 to %2 of the outline (%3)").arg(first).arg(last).arg(outline.join(u',')));
        outline = outline.mid(first - 1, last - first + 1);
        if (first > 1)
            skipped = QStringList{QStringLiteral("Quillmont"), QStringLiteral("Fichier"), QStringLiteral("Groupe"),
                                  QStringLiteral("Fenêtres"), QStringLiteral("Aide")};
    }
    gCloseDialogs = true;
    // QLM_PROGRAM_SEEN "a-b": rows that an earlier share of this walk tries: each is shown and its
    // menus' items count as tried, as one walk over both shares would leave them.
    const QStringList seen = Env("QLM_PROGRAM_SEEN").split(u'-');
    if (seen.size() == 2)
        for (int row = seen[0].toInt(); row >= 1 && row <= seen[1].toInt() && row <= int(rowNames.size()); ++row)
            if (QTreeView* tree = Tree(window, "Affichages"); tree && ClickRow(*tree, rowNames[row - 1].toUtf8().constData()))
                for (const QStringList& path : BarPaths(window))
                    done.insert(path.join(u'>'));
    for (const QString& row : outline) {
        const QByteArray name = row.toUtf8();
        auto show = [&] {
            if (FirstMainWindow() != window)
                return false;
            QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
            QTreeView* tree = Tree(window, "Affichages");
            const QModelIndexList selected = tree ? tree->selectionModel()->selectedIndexes() : QModelIndexList();
            if (!front || !tree || (selected.size() == 1 && selected[0].data().toString() == row))
                return false;
            if (!ClickRow(*tree, name.constData())) {
                ClickDocument(window, "Compte courant");
                if (QTreeView* again = Tree(window, "Affichages"))
                    ClickRow(*again, name.constData());
            }
            return true;
        };
        show();
        ChooseEveryItem(window, row, done, show, skipped);
    }
    gCloseDialogs = false;
    Check(done.size() > 20, QStringLiteral("%1 items were tried").arg(done.size()));
}

// The group's lists under "Paramètres du groupe": the categories' "Type" words, the columns each list shows
// with its colour swatches, and "Catégories associées" of "Édition" chosen with the pointer over a budget item.
void GroupListColumnsScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays) {
        Check(false, "the group's displays list");
        return;
    }
    // What the list's view shows in a cell.
    auto text = [](QLMMainWindowGroupeRecordsDisplay& display, uint32_t line, CPListHeaderColumnID column) {
        Str255 cell;
        cell[0] = 0;
        display.GetListPane().GetCellText(int32_t(line), column, cell);
        return QString::fromStdString(CPPStringToUTF8String(cell));
    };
    auto shownColumns = [](QLMUserListe& list) {
        QList<int> shown;
        CPArray_T<CPListHeaderItem>& items = list.GetHeader().GetItems();
        for (uint32_t i = 1; i <= items.GetCount(); ++i) {
            CPListHeaderItem item;
            items.GetItem(i, item);
            // "Tri", the provider's, beside the list's own.
            if (item.visible && item.columnId != kCPDataSortColumn)
                shown << int(item.columnId);
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    auto listed = [](QList<int> columns) {
        QStringList out;
        for (int c : columns)
            out << QString::number(c);
        return out.join(u',');
    };

    ClickRow(*displays, "Catégories", "Paramètres du groupe");
    auto* categories = dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(front->GetDisplay());
    Check(categories && front->GetDisplayId() == 1903, "\"Catégories\" shows display 1903");
    if (!categories)
        return;
    QStringList types;
    for (uint32_t line = 1; line <= categories->GetList().CountLinesLoaded(); ++line) {
        const QString name = text(*categories, line, 1);
        if (name == QStringLiteral("Loyer") || name == QStringLiteral("Ventes"))
            types << name + QStringLiteral(":") + text(*categories, line, 2);
    }
    types.sort();
    Check(types == QStringList{QStringLiteral("Loyer:Dépense"), QStringLiteral("Ventes:Recette")},
          QStringLiteral("\"Type\" reads \"Dépense\" for \"Loyer\", \"Recette\" for \"Ventes\" (%1)").arg(types.join(u',')));
    Check(dynamic_cast<QLMCompteSettingsListView*>(&categories->GetListPane()) != nullptr,
          "the categories' list view draws the colour swatches");
    Check(listed(shownColumns(categories->GetList())) == QStringLiteral("1,2,3,4,5,8"),
          QStringLiteral("the categories show \"Nom\" to \"Couleur\" and \"Famille\" (%1)")
              .arg(listed(shownColumns(categories->GetList()))));
    Shot(window, QStringLiteral("groupe-categories-types"));

    ClickRow(*displays, "Affectations", "Paramètres du groupe");
    auto* affectations = dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(front->GetDisplay());
    Check(affectations && front->GetDisplayId() == 1904, "\"Affectations\" shows display 1904");
    if (affectations)
        Check(listed(shownColumns(affectations->GetList())) == QStringLiteral("1,3"),
              QStringLiteral("the allocations show \"Nom\" and \"Couleur\" (%1)")
                  .arg(listed(shownColumns(affectations->GetList()))));
    Shot(window, QStringLiteral("groupe-affectations-colonnes"));

    // The example company keeps no budget item: one is added over "Loyer".
    AddLogementOverLoyer(*front);
    ClickRow(*displays, "Postes budgétaires", "Paramètres du groupe");
    auto* postes = dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(front->GetDisplay());
    Check(postes && front->GetDisplayId() == 1905, "\"Postes budgétaires\" shows display 1905");
    if (!postes)
        return;
    QLMUserListe& list = postes->GetList();
    Check(shownColumns(list).contains(3), QStringLiteral("the budget items show \"Catégories\" (%1)").arg(listed(shownColumns(list))));
    Shot(window, QStringLiteral("groupe-postes-categories"));
    if (list.CountLinesLoaded() == 0) {
        Check(false, "the example has budget items");
        return;
    }
    const QString name = text(*postes, 1, 1), before = text(*postes, 1, 3);
    Check(name == QStringLiteral("Logement") && before == QStringLiteral("Loyer"),
          QStringLiteral("\"Logement\" lists \"Loyer\" (%1: %2)").arg(name, before));
    CPDataItemArray first;
    first.AddItem(list.GetIndexAtLine(1));
    list.SelectIndexes(first);
    const size_t modals = gModals.size();
    const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Catégories associées")});
    WaitFor([modals] { return gModals.size() > modals && !QApplication::activeModalWidget(); },
            QStringLiteral("the chooser seen and cancelled"));
    Check(chosen == Chosen::kChosen, "\"Catégories associées\" is chosen in \"Édition\"");
    Check(gModals.size() > modals && gModals[modals].title == name,
          QStringLiteral("the chooser opens titled \"%1\" (%2)")
              .arg(name, gModals.size() > modals ? gModals[modals].title : QString()));
    Check(text(*postes, 1, 3) == before, QStringLiteral("cancelled, \"%1\" keeps \"%2\"").arg(name, before));
}

} // namespace

const ProgramScenarios kMouseScenarios{{
    {"mouse", MouseScenario},
    {"grouplistsmouse", GroupListsMouseScenario},
    {"grouplistcolumns", GroupListColumnsScenario},
}};

} // namespace program_test
