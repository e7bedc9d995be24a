/*
 * Opens document windows and checks that a menu inserted through one CPMenuBar over the factory's
 * peer turns up in both of their QMenuBars and leaves again when removed. Titles reaches the bar
 * through the window's controller, and gives an empty list where the widget is no QMainWindow, as
 * for the panel.
 */
#include "core/CPPString.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPeerFactory.h"
#include "ui/CPWindow.h"
#include "ui/platform/CocoaMenuBar.h"
#include "ui/platform/CocoaWindowController.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {
QStringList Titles(const CPWindow& window)
{
    auto* main = qobject_cast<QMainWindow*>(dynamic_cast<CocoaWindowController_&>(*window.GetNSWindow()).window());
    QStringList titles;
    if (main)
        for (QAction* action : main->menuBar()->actions())
            titles << action->text();
    return titles;
}
} // namespace

TEST(MenuBarOfMainWindows, EveryMainWindowShowsTheOneMenuBar)
{
    CPWindow first(nullptr, kCPDocumentWindow, nullptr, 14, nullptr);
    CPWindow second(nullptr, kCPDocumentWindow, nullptr, 14, nullptr);
    const QStringList standard{QStringLiteral("Quillmont"), QStringLiteral("Fichier"), QString::fromUtf8("Édition"),
                               QString::fromUtf8("Fenêtres"), QStringLiteral("Aide")};
    EXPECT_EQ(Titles(first), standard);

    CPMenuBar bar(CPGetPeerFactory().GetMenuBar());
    Str255 title;
    // Argument 3 is the ref of the menu to stand before: refs 1 to 4 are the menus after the
    // application's, so "Groupe" lands ahead of "Fenêtres", at index 3 of the titles.
    const int32_t ref = bar.InsertEmptyMenu(CPSetPString(title, "Groupe"), 1000, 3);
    ASSERT_NE(ref, 0);
    QStringList inserted = standard;
    inserted.insert(3, QStringLiteral("Groupe"));
    EXPECT_EQ(Titles(first), inserted);
    EXPECT_EQ(Titles(second), inserted);
    bar.RemoveMenu(ref);
    EXPECT_EQ(Titles(second), standard);

    // A panel has no menu bar of its own.
    CPWindow panel(nullptr, kCPPanel, nullptr, 0, nullptr);
    EXPECT_TRUE(Titles(panel).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
