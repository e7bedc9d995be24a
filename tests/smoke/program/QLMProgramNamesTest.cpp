// What a screen reader names each control of a window, in the real program with the pointer.
//   displaynames   every display of every document of the example company (with QLM_PROGRAM_SLICE "k/n", the
//                  k-th share of them): each list and each table it shows reads a name, and no two of one display
//                  read the same one (a display's table and the detail list under it, a reconciliation's lines
//                  and its operations).
//   picturenames   the window's bar and every display of the example company and of its accounts: each button that
//                  shows a picture and no text reads a name of its own, said by what it does, never its group's
//                  label and a number ("Volet latéral 1") nor nothing; the bar's segments by their names.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"
#include "tests/smoke/program/QLMProgramWalk.h"

#include "ui/platform/CPQtAccessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QToolBar>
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

// The names the window's buttons that show a picture and no text read, as "name" and the faults among them: a
// name empty or a group's label and a number, or two buttons of one row read alike.
QStringList PictureNames(QWidget& area, QStringList& faults, const QString& where)
{
    static const QRegularExpression numbered(QStringLiteral(R"(^.+ \d+$)"));
    QStringList names;
    for (QAbstractButton* button : area.findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || !button->text().isEmpty() || button->icon().isNull())
            continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button);
        const QString name = node ? node->text(QAccessible::Name) : QString();
        names << name;
        bool alike = false;
        for (QAbstractButton* other : button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (QAccessibleInterface* next = other != button && other->isVisible() ? QAccessible::queryAccessibleInterface(other) : nullptr)
                alike = alike || next->text(QAccessible::Name) == name;
        if (name.trimmed().isEmpty() || numbered.match(name).hasMatch() || alike)
            faults << QStringLiteral("%1: \"%2\" (%3 \"%4\")")
                          .arg(where, name, QString::fromLatin1(button->metaObject()->className()), button->toolTip());
    }
    return names;
}

void PictureNamesScenario(QMainWindow* window)
{
    QStringList faults;
    QToolBar* bar = window->findChild<QToolBar*>();
    Check(bar != nullptr, "the window's bar");
    if (bar) {
        const QStringList names = PictureNames(*bar, faults, QStringLiteral("the bar"));
        QStringList segments;
        for (const char* name : {"Précédent", "Suivant", "Afficher le volet latéral", "Masquer le volet latéral",
                                 "Masquer le volet inférieur", "Afficher le volet inférieur"})
            if (!names.contains(QString::fromUtf8(name)))
                segments << QString::fromUtf8(name);
        Check(segments.isEmpty(), QStringLiteral("the bar's segments read as what they do (%1; missing: %2)")
                                      .arg(names.join(u','), segments.join(u',')));
    }
    int buttons = 0;
    const int shown = WalkEveryDisplay(window, [&](const QString& document, const QString& row) {
        QWidget* central = window->centralWidget();
        if (central)
            buttons += int(PictureNames(*central, faults, document + QStringLiteral(" > ") + row).size());
    });
    faults.removeDuplicates();
    Check(shown >= 40 && buttons > 0 && faults.isEmpty(),
          QStringLiteral("every button showing a picture alone reads a name of its own, in the bar and in %1 displays "
                         "(%2 read; %3)")
              .arg(shown).arg(buttons).arg(faults.join(QStringLiteral(" | "))));
}

} // namespace

const ProgramScenarios kNamesScenarios{{
    {"displaynames", DisplayNamesScenario},
    {"picturenames", PictureNamesScenario},
}};

} // namespace program_test
