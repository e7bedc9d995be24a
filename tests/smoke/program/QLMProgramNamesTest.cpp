// What a screen reader names each control of a window, in the real program with the pointer.
//   displaynames   every display of every document of the example company (with QLM_PROGRAM_SLICE "k/n", the
//                  k-th share of them): each list and each table it shows reads a name, and no two of one display
//                  read the same one (a display's table and the detail list under it, a reconciliation's lines
//                  and its operations).
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "ui/platform/CPQtAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace program_test {
namespace {

// The lists and tables the window shows in its display area (the side lists aside), in their order on it.
QWidgetList Lists(QMainWindow* window)
{
    QWidgetList lists;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const bool list = qobject_cast<QAbstractItemView*>(widget) && !qobject_cast<QHeaderView*>(widget) &&
                          !widget->inherits("QComboBoxListView");
        const QString name = widget->accessibleName();
        if (widget->isVisible() && widget->window() == window && (list || CPQtGridOf(widget)) &&
            name != QStringLiteral("Groupes & Rudavar") && name != QStringLiteral("Affichages"))
            lists << widget;
    }
    std::sort(lists.begin(), lists.end(), [](const QWidget* a, const QWidget* b) {
        return a->mapToGlobal(QPoint(0, 0)).y() < b->mapToGlobal(QPoint(0, 0)).y();
    });
    return lists;
}

// The names readers give them.
QStringList ListNames(QMainWindow* window)
{
    QStringList names;
    for (QWidget* widget : Lists(window)) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        names << (node ? node->text(QAccessible::Name) : QString());
    }
    return names;
}

// Every display of every document: each row of "Affichages" clicked, its lists and tables named apart.
void DisplayNamesScenario(QMainWindow* window)
{
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    Check(documents != nullptr, "the company's documents are listed");
    if (!documents)
        return;
    QList<std::pair<QString, std::pair<QString, QString>>> displays;
    QStringList names;
    for (const auto& [document, header] : ChoosableRows(*documents))
        names << document;
    for (const QString& document : names) {
        if (!ClickDocument(window, document.toUtf8().constData()))
            continue;
        if (QTreeView* outline = Tree(window, "Affichages"))
            for (const auto& row : ChoosableRows(*outline))
                displays << std::pair{document, row};
    }
    const auto [first, end] = SliceOf(int(displays.size()));
    for (int at = first; at < end; ++at) {
        const auto& [document, row] = displays[at];
        const QString name = document + QStringLiteral(" > ") + row.first;
        const auto topsBefore = QApplication::topLevelWidgets();
        ClickDocument(window, document.toUtf8().constData());
        if (QTreeView* outline = Tree(window, "Affichages"))
            ClickRow(*outline, row.first.toUtf8().constData(), row.second.isEmpty() ? nullptr : row.second.toUtf8().constData());
        Pump(300);
        // Its first row or cell chosen with the keys: the lower pane shows what it holds.
        if (const QWidgetList lists = Lists(window); !lists.isEmpty()) {
            lists.front()->setFocus(Qt::TabFocusReason);
            Key(lists.front(), Qt::Key_Down, Qt::NoModifier);
            Pump(300);
        }
        const QStringList lists = ListNames(window);
        QStringList twice;
        for (const QString& list : lists)
            if (list.trimmed().isEmpty() || (lists.count(list) > 1 && !twice.contains(list)))
                twice << QStringLiteral("\"%1\"").arg(list);
        std::printf("display: %s: %s\n", qPrintable(name), qPrintable(lists.join(QStringLiteral(" | "))));
        Check(twice.isEmpty(), QStringLiteral("%1: each list and table reads a name of its own (%2)").arg(name, twice.join(u',')));
        CloseNewWindows(window, topsBefore);
    }
}

} // namespace

const ProgramScenarios kNamesScenarios{{
    {"displaynames", DisplayNamesScenario},
}};

} // namespace program_test
