/*
 * Lists what a user can choose in the front window (menu items, strip buttons, message bar
 * buttons), chooses one with the pointer and tells whether what is seen changed. A choice is named
 * by a path of strings: a menu title and the item texts under it, or kStrip or kMessageBar and
 * then the button's tip or text. Choosing compares a text snapshot taken before the click with one
 * taken once the window holds still, then closes the windows that opened. Growth of the shared
 * gModals list tells that a modal window appeared. Separately, the displays of the documents are
 * opened one by one and handed to a callback.
 */
#include "tests/smoke/program/QLMProgramWalk.h"

#include "tests/smoke/program/QLMProgramCompany.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowDisplay.h"
#include "app/QLMMainWindowMessageView.h"
#include "ui/CPViewToolbarView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace program_test {

namespace {
// Depth first: an item with a submenu is not listed itself, only the items under it, so an empty
// submenu adds nothing.
void MenuPaths(QMenu* menu, const QStringList& path, QList<QStringList>& out)
{
    // Qt sends this signal when a menu opens. Sending it by hand lets a menu that fills or updates
    // itself on opening do so before its actions are read.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            MenuPaths(action->menu(), path + QStringList{action->text()}, out);
        else
            out << (path + QStringList{action->text()});
    }
}

// Document item and display together, since both must match for two readings to mean the same
// display. No front window reads as (0, 0).
std::pair<int64_t, int64_t> DisplayShown()
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    return front ? std::pair<int64_t, int64_t>(front->GetDocumentItemId(), front->GetDisplayId())
                 : std::pair<int64_t, int64_t>(0, 0);
}

// The shown strip button of the display in front at that path, or null.
CPButton* FrontStripButton(const QStringList& path)
{
    // When two buttons share a path, the first in pane order is the one found.
    for (CPButton* button : FrontStripButtons())
        if (StripPath(*button) == path)
            return button;
    return nullptr;
}

// The shown buttons of the front window's message bar, by their paths.
QList<std::pair<QStringList, QAbstractButton*>> MessageBarButtons()
{
    QList<std::pair<QStringList, QAbstractButton*>> buttons;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    // Without a front window or a message the bar counts as absent and the list comes back empty.
    QLMMainWindowMessageView* bar = front && front->HasMessage() ? front->GetMessageView() : nullptr;
    if (!bar)
        return buttons;
    // A button without text goes by its tip, so an icon-only one still gets a name. A pane without
    // a widget, or with a hidden one, is left out.
    for (CPPane* pane : {static_cast<CPPane*>(bar->GetButton()), static_cast<CPPane*>(bar->GetCloseBox())})
        if (auto* shown = qobject_cast<QAbstractButton*>(pane ? PaneWidget(pane) : nullptr); shown && shown->isVisible())
            buttons.push_back({{kMessageBar, shown->text().isEmpty() ? shown->toolTip() : shown->text()}, shown});
    return buttons;
}

} // namespace

QList<QStringList> MessageBarPaths()
{
    QList<QStringList> paths;
    for (const auto& [path, button] : MessageBarButtons())
        paths << path;
    return paths;
}

QList<QStringList> BarPaths(QMainWindow* window)
{
    QList<QStringList> paths;
    for (QAction* title : window->menuBar()->actions())
        if (title->menu())
            MenuPaths(title->menu(), {title->menu()->title()}, paths);
    return paths;
}

// Follows the path one menu at a time. For {"A", "B", "C"}, it takes the menu titled "A", finds
// "B" in it, goes into its submenu and returns "C". A path of a title alone gives null, as does a
// step that is not found or a middle step without a submenu.
QAction* BarItem(QMainWindow* window, const QStringList& path)
{
    QMenu* menu = nullptr;
    for (QAction* title : window->menuBar()->actions())
        if (title->menu() && title->menu()->title() == path.value(0))
            menu = title->menu();
    for (qsizetype i = 1; menu && i < path.size(); ++i) {
        // Sent at each level before its actions are searched, as MenuPaths does, so that both see
        // the same items.
        emit menu->aboutToShow();
        QAction* item = ActionOf(menu->actions(), path[i]);
        if (!item || i + 1 == path.size())
            return item;
        menu = item->menu();
    }
    return nullptr;
}
QStringList BarTitles(QMainWindow* window)
{
    QStringList titles;
    for (QAction* title : window->menuBar()->actions())
        if (title->menu())
            titles << title->menu()->title();
    return titles;
}

// Flattens what a user sees into one string, so that two moments are compared with a plain
// inequality. The caller passes the menu paths, which must be read afresh for each snapshot or a
// changed menu would go unnoticed.
QString SeenState(QMainWindow* window, const QList<QStringList>& paths)
{
    QStringList parts{State(window), window->windowTitle()};
    // The horizontal position is added to the class name to tell apart two widgets of the same
    // class placed side by side.
    if (QWidget* focus = QApplication::focusWidget())
        parts << QStringLiteral("focus:") + QString::fromUtf8(focus->metaObject()->className()) +
                     QString::number(focus->mapTo(focus->window(), QPoint(0, 0)).x());
    for (const QStringList& path : paths)
        parts << path.join(u'>');
    parts << QStringLiteral("clipboard:") + QApplication::clipboard()->text();
    // The message bar and its buttons.
    for (const QStringList& path : MessageBarPaths())
        parts << path.join(u'>');
    // Only the actions directly in each title's menu are looked at for a check mark, not those of
    // submenus.
    for (QAction* title : window->menuBar()->actions())
        if (title->menu())
            for (QAction* action : title->menu()->actions())
                if (action->isChecked())
                    parts << QStringLiteral("checked:") + action->text();
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->model()) {
            QStringList cells;
            // At most 40 rows are read to keep the snapshot short. The full row count is added
            // after the cells, so a table going from 100 rows to 101 still differs even if its
            // first 40 rows do not.
            for (int row = 0; row < std::min(table->model()->rowCount(), 40); ++row)
                for (int column = 0; column < table->model()->columnCount(); ++column)
                    if (!table->isColumnHidden(column))
                        cells << table->model()->index(row, column).data().toString();
            parts << cells.join(u'|') << QString::number(table->model()->rowCount())
                  << QString::number(table->selectionModel() ? table->selectionModel()->selectedRows().size() : 0);
        }
    return parts.join(u'\n');
}

// Walks the whole pane tree. inStrip turns true below a CPViewToolbarView and stays true further
// down, so a button nested in a group inside a strip is found, while one outside a strip is not.
void StripButtons(CPPaneContainer& container, bool inStrip, std::vector<CPButton*>& out)
{
    // Panes are numbered from 1, so the count itself is a valid position.
    for (uint32_t i = 1; i <= container.CountPanes(); ++i) {
        CPPane* pane = nullptr;
        if (!container.GetPaneAt(i, pane) || !pane)
            continue;
        auto* button = dynamic_cast<CPButton*>(pane);
        // A button counts only if it has a command other than 0 and a visible widget.
        if (QWidget* shown = PaneWidget(pane); button && inStrip && button->GetCommand() != 0 && shown &&
                                               shown->isVisible())
            out.push_back(button);
        StripButtons(*pane, inStrip || dynamic_cast<CPViewToolbarView*>(pane) != nullptr, out);
    }
}

// Of the visible item views in the front display, the one with the most rows is taken as its list:
// 12 rows beside 300 gives the second. On a tie the first found stays. Null when there is no
// display or no such view.
QAbstractItemView* FrontList()
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QLMMainWindowDisplay* display = front ? front->GetDisplay() : nullptr;
    QWidget* area = display ? PaneWidget(&display->GetContainer()) : nullptr;
    QAbstractItemView* list = nullptr;
    if (area)
        for (QAbstractItemView* view : area->findChildren<QAbstractItemView*>())
            if (view->isVisible() && view->model() && (!list || view->model()->rowCount() > list->model()->rowCount()))
                list = view;
    return list;
}

QList<int> ChosenRows()
{
    QList<int> rows;
    // selectedRows gives one index for a row selected across all its columns, so a row is not
    // repeated for each cell.
    if (QAbstractItemView* list = FrontList(); list && list->selectionModel())
        for (const QModelIndex& index : list->selectionModel()->selectedRows())
            rows << index.row();
    return rows;
}

std::vector<CPButton*> FrontStripButtons()
{
    std::vector<CPButton*> buttons;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (QLMMainWindowDisplay* display = front ? front->GetDisplay() : nullptr)
        StripButtons(display->GetContainer(), false, buttons);
    return buttons;
}

// The path that FrontStripButton compares to find the button again. With no tip, command 42 gives
// "commande 42".
QStringList StripPath(CPButton& button)
{
    // A button without a tip goes by its command.
    const QWidget* shown = PaneWidget(&button);
    const QString tip = shown ? shown->toolTip() : QString();
    return {kStrip, tip.isEmpty() ? QStringLiteral("commande %1").arg(button.GetCommand()) : tip};
}

// Both conditions are needed: with a modal window gone, the active window may still be another one
// or none.
bool FocusBack(QMainWindow* window)
{
    return WaitFor([window] { return !QApplication::activeModalWidget() && QApplication::activeWindow() == window; },
                   QStringLiteral("the window active again"));
}

// The order matters: focus back, snapshot, click, wait until still, compare, and only then close
// what opened. A missing or disabled item returns before the waits.
ItemChosen ChooseItem(QMainWindow* window, const QString& where, const QStringList& path)
{
    const QString named = path.join(QStringLiteral(" > "));
    std::printf("choose: %s\n", qPrintable(named));
    std::fflush(stdout);
    // The items and their states read as a user opening the menus finds them: with the window active.
    GiveBackFocus(window);
    const size_t modalsBefore = gModals.size();
    QList<QStringList> paths = BarPaths(window);
    const QString before = SeenState(window, paths);
    // Kept to tell later which top-level windows are new. These pointers serve for comparison
    // only, as a window may be destroyed by the choice.
    const auto topsBefore = QApplication::topLevelWidgets();
    const QStringList titlesBefore = BarTitles(window);
    const auto displayBefore = DisplayShown();
    ItemChosen seen;
    if (path.value(0) == kStrip || path.value(0) == kMessageBar) {
        QWidget* shown = nullptr;
        if (path.value(0) == kStrip) {
            CPButton* button = FrontStripButton(path);
            shown = button ? PaneWidget(button) : nullptr;
        }
        for (const auto& [barPath, barButton] : MessageBarButtons())
            if (barPath == path)
                shown = barButton;
        // A button not found is missing, one greyed out is disabled, and neither is clicked.
        seen.chosen = !shown ? Chosen::kMissing : !shown->isEnabled() ? Chosen::kDisabled : Chosen::kChosen;
        if (auto* pushed = qobject_cast<QAbstractButton*>(shown))
            seen.toggles = pushed->isCheckable();
        // A click that could not be delivered is reported as missing, although the button was
        // found.
        if (seen.chosen == Chosen::kChosen && !PointerClick(shown, shown->rect().center()))
            seen.chosen = Chosen::kMissing;
    } else {
        // Whether the item can be checked is read before the click, while the pointer to it is
        // fresh.
        if (QAction* item = BarItem(window, path))
            seen.toggles = item->isCheckable();
        seen.chosen = ChooseWithPointer(window, path);
    }
    // A disabled item passes this check, as it was found; only a missing one fails it.
    Check(seen.chosen != Chosen::kMissing, QStringLiteral("%1: \"%2\" is reached with the pointer").arg(where, named));
    if (seen.chosen != Chosen::kChosen)
        return seen;
    // What an item changes has no name (a quiet one changes nothing): the windows it shows closed, what a user
    // sees is read once it holds still.
    WaitFor([] { return !QApplication::activeModalWidget(); },
            QStringLiteral("%1: the windows of \"%2\" closed").arg(where, named));
    // The paths are read again at each call, so a menu still changing keeps the snapshot from
    // holding still.
    WaitSettled([&] { return SeenState(window, BarPaths(window)); },
                QStringLiteral("%1: what \"%2\" shows, still").arg(where, named));
    // Compared before the new windows are closed, since closing them could itself alter the focus
    // or the state being compared.
    paths = BarPaths(window);
    seen.acted = SeenState(window, paths) != before;
    bool opened = false;
    for (QWidget* top : QApplication::topLevelWidgets())
        opened = opened || (top->isVisible() && top != window && !topsBefore.contains(top));
    CloseNewWindows(window, topsBefore);
    // The bar as the next item finds it, once the windows this one opened have gone: still.
    if (opened || gModals.size() > modalsBefore)
        WaitSettled([window] { return BarTitles(window).join(u','); },
                    QStringLiteral("%1: the bar after \"%2\", still").arg(where, named));
    // The bar keeps the display's menus, and the window its focus, once a dialog has closed.
    if (gModals.size() > modalsBefore && FirstMainWindow() == window) {
        Check(FocusBack(window), QStringLiteral("%1: after \"%2\" the window is active again").arg(where, named));
        // Another display may bring other menus, so the titles are compared only when the same
        // display is still in front.
        if (DisplayShown() == displayBefore) {
            // The display's menus come back at the next idle time.
            WaitFor([&] { return BarTitles(window) == titlesBefore; },
                    QStringLiteral("%1: the bar's menus back after \"%2\"").arg(where, named));
            Check(BarTitles(window) == titlesBefore, QStringLiteral("%1: after \"%2\" the bar shows %3 (%4)")
                                                         .arg(where, named, titlesBefore.join(u','),
                                                              BarTitles(window).join(u',')));
        }
    }
    return seen;
}

// Collects the visible strips, each with its visible direct children. A strip is added after its
// children are walked, so one nested in another comes first in the list.
QList<ShownStrip> ShownStrips()
{
    QList<ShownStrip> strips;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QLMMainWindowDisplay* display = front ? front->GetDisplay() : nullptr;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(CPPane&)> walk = [&](CPPane& pane) {
        auto* strip = dynamic_cast<CPViewToolbarView*>(&pane);
        QWidget* stripShown = strip ? PaneWidget(strip) : nullptr;
        ShownStrip shown{stripShown, {}};
        CPPane* child = nullptr;
        for (uint32_t i = 1; pane.GetPaneAt(i, child); ++i) {
            if (QWidget* item = stripShown && stripShown->isVisible() ? PaneWidget(child) : nullptr; item && item->isVisible())
                shown.items << item;
            walk(*child);
        }
        if (stripShown && stripShown->isVisible())
            strips << shown;
    };
    if (display)
        walk(display->GetContainer());
    return strips;
}

// Works in two passes: it lists the displays of all documents, then opens those of its share. The
// full list must exist first so that the shares are cut from the same total. Returns how many
// displays were handed to the callback, which is lower than the share when a row cannot be
// clicked.
int WalkEveryDisplay(QMainWindow* window, const std::function<void(const QString&, const QString&)>& look,
                     bool inShares)
{
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    QStringList names;
    // Names are kept instead of indexes, because a QModelIndex may not outlive a change of its
    // model and the clicks below can cause one. Without the documents tree the list stays empty
    // and the result is 0.
    for (const QModelIndex& index : documents ? Rows(*documents->model()) : QModelIndexList())
        if (documents->model()->flags(index) & Qt::ItemIsSelectable)
            names << index.data().toString();
    QList<std::pair<QString, std::pair<QString, QString>>> rows;
    for (const QString& document : names) {
        QTreeView* displays = ClickDocument(window, document.toUtf8().constData()) ? Tree(window, "Affichages") : nullptr;
        if (displays)
            for (const auto& row : ChoosableRows(*displays))
                rows << std::pair{document, row};
    }
    // The end is exclusive: 45 rows taken whole give {0, 45}, rows 0 to 44.
    const auto [first, end] = inShares ? SliceOf(int(rows.size())) : std::pair{0, int(rows.size())};
    int walked = 0;
    for (int at = first; at < end; ++at) {
        const auto& [document, choice] = rows[at];
        const auto& [row, parent] = choice;
        // The document is clicked again for each row, and the displays tree fetched again, since
        // the listing pass leaves the last document open.
        ClickDocument(window, document.toUtf8().constData());
        QTreeView* tree = Tree(window, "Affichages");
        if (!tree || !ClickRow(*tree, row.toUtf8().constData(), parent.isEmpty() ? nullptr : parent.toUtf8().constData()))
            continue;
        // The callback runs only once no modal window is left and the layout is done, so it can
        // rely on positions and sizes.
        WaitNoModal(QStringLiteral("%1 > %2 shown").arg(document, row));
        WaitLaidOut(*window, QStringLiteral("%1 > %2 laid out").arg(document, row));
        ++walked;
        look(document, row);
    }
    return walked;
}

} // namespace program_test
