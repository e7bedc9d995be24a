// The walks of every item a user can choose: the bar's menus and the strip buttons of the display in front,
// each chosen with the X server's pointer as a hand does, what it opened closed, and what a user sees read
// before and after once it holds still. The pointer's walk of the menus (Mouse) and the walk of every
// command in the main windows' states (CommandWalk) choose their items through it.
#pragma once

#include "tests/smoke/program/QLMProgramDriver.h"

#include "ui/CPButton.h"
#include "ui/CPPane.h"

#include <QAbstractItemView>
#include <QAction>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace program_test {

// A strip of the display in front as it is shown, with its items shown.
struct ShownStrip {
    QWidget* strip = nullptr;
    QList<QWidget*> items;
};
QList<ShownStrip> ShownStrips();

// The paths of every item of the bar's menus, sub-menus through their titles, as the menus set them on opening.
QList<QStringList> BarPaths(QMainWindow* window);

// Every display of every document of "Groupes & Rudavar", its row of "Affichages" clicked and the display laid out,
// then looked at (document, row); how many were shown. In shares, only the share of the displays QLM_PROGRAM_SLICE names.
int WalkEveryDisplay(QMainWindow* window, const std::function<void(const QString&, const QString&)>& look,
                     bool inShares = false);

// The bar's item at the path (its menu's title first), its menus set as they are about to show; null when missing.
QAction* BarItem(QMainWindow* window, const QStringList& path);

// The titles of the bar's menus.
QStringList BarTitles(QMainWindow* window);

// What a command may change that a user sees: State(), the window's title, the focused widget, the items of
// the bar's menus (paths) and their marks, the tables' first rows and their selections.
QString SeenState(QMainWindow* window, const QList<QStringList>& paths);

// The buttons with a command of the strips under a pane, shown ones only.
void StripButtons(CPPaneContainer& container, bool inStrip, std::vector<CPButton*>& out);

// The fullest list of the display in front (a table or a tree), or null.
QAbstractItemView* FrontList();
// The rows chosen in that list, from 0.
QList<int> ChosenRows();

// The strip buttons of the display in front, shown ones only.
std::vector<CPButton*> FrontStripButtons();

// The first item of a path that names a strip button of the display in front: {kStrip, its tool tip}, or
// {kStrip, "commande N"} for one without a tip.
inline const QString kStrip = QStringLiteral("Barre de la vue");

// A strip button's path in the walks, beside the bar's items' paths as ChooseWithPointer takes them.
QStringList StripPath(CPButton& button);

// The first item of a path that names a button of the front window's message bar: {kMessageBar, its text or tip}.
inline const QString kMessageBar = QStringLiteral("Barre des messages");

// The paths of the shown buttons of the front window's message bar, none without a bar.
QList<QStringList> MessageBarPaths();

// The focus is in the main window again once no modal window is left.
bool FocusBack(QMainWindow* window);

// What choosing one item did.
struct ItemChosen {
    Chosen chosen = Chosen::kMissing;
    // What a user sees changed.
    bool acted = false;
    // A check mark or a pushed button: choosing it again gives the window back as it was.
    bool toggles = false;
};

// The item of the path chosen with the pointer: the bar's item, or the strip button of the display in front. The windows it showed closed once what a user sees holds still, compared with before; after a
// dialog, the window active again and its bar's menus back (said, as where).
ItemChosen ChooseItem(QMainWindow* window, const QString& where, const QStringList& path);

} // namespace program_test
