// The accessible tree a screen reader walks while windows change: a widget disposed, a menu cleared or put
// aside leaves it at once and its interface goes with it; every child index a node counts answers a child.
#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CocoaAlertPresenter.h"
#include "ui/platform/CocoaMenuBar.h"
#include "ui/platform/CocoaTabViewController.h"

#include "core/CPPString.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Every index below the count answers a valid child.
void ExpectEveryChildGiven(QAccessibleInterface* node, const char* where)
{
    ASSERT_NE(node, nullptr) << where;
    const int count = node->childCount();
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* child = node->child(i);
        EXPECT_TRUE(child && child->isValid()) << where << ": child " << i << " of " << count;
    }
}

// Stands for the toolkit's accessibility bridge, to which the bus posts each request of a reader.
class ReadersBridge : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return false; }
};

} // namespace

// The event loop a computation runs to show its progress answers no reader (the windows it builds are not
// whole) and does what else is posted; once the computation is over, the readers are answered again.
TEST(QtAccessibleTree, AComputationsProgressAnswersNoReader)
{
    CocoaAlertPresenter presenter;
    ReadersBridge bridge;
    QObject other;
    int asked = 0, posted = 0;
    auto progress = presenter.MakeProgress(CPPString("Traitement en cours..."), 0, 0);
    ASSERT_NE(progress, nullptr);
    for (const int percent : {20, 60}) {
        QMetaObject::invokeMethod(&bridge, [&] { ++asked; }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&other, [&] { ++posted; }, Qt::QueuedConnection);
        progress->SetValue(int16_t(percent));
    }
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(asked, 0);
    progress.reset();
    QMetaObject::invokeMethod(&bridge, [&] { ++asked; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
}

// Disposed at once or after the call under way: the parent counts it no more from that moment, and once
// deleted its interface is gone from the toolkit's cache (a reader asking for it gets nothing, not a
// question to a widget that is gone).
TEST(QtAccessibleTree, ADisposedWidgetLeavesTheTreeAtOnceAndItsInterfaceWithIt)
{
    for (const bool inCall : {false, true}) {
        SCOPED_TRACE(inCall ? "inside a call" : "outside a call");
        QWidget window;
        new QLabel(QStringLiteral("Solde"), &window);
        QPointer<QToolButton> choice = new QToolButton(&window);
        choice->setText(QStringLiteral("&Banque"));
        CPQtMarkAsChoice(*choice);
        window.show();
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
        ASSERT_EQ(root->childCount(), 2);
        QAccessibleInterface* reader = root->child(1);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Banque"));
        const QAccessible::Id id = QAccessible::uniqueId(reader);
        {
            std::optional<CPQtCallScope> scope;
            if (inCall)
                scope.emplace();
            CPQtDisposeWidget(choice);
            EXPECT_EQ(root->childCount(), 1);
            ExpectEveryChildGiven(root, "the window");
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(choice.isNull());
        QAccessibleInterface* kept = QAccessible::accessibleInterface(id);
        EXPECT_EQ(kept, nullptr);
        if (kept) {
            kept->text(QAccessible::Name);
            kept->state();
        }
    }
}

// A menu bar's tree as a reader walks it: every child each node counts is given, to the items of sub-menus.
void ExpectWholeTree(QAccessibleInterface* node, const char* where)
{
    ExpectEveryChildGiven(node, where);
    for (int i = 0; node && i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i); child && child->isValid())
            ExpectWholeTree(child, where);
}

// The interface a reader holds, by its id: null once it is gone.
QAccessibleInterface* Held(QAccessible::Id id) { return QAccessible::accessibleInterface(id); }

// The child of that name among the node's children, null without one.
QAccessibleInterface* ChildNamed(QAccessibleInterface* node, const char* name)
{
    for (int i = 0; node && i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i);
            child && child->text(QAccessible::Name) == QString::fromUtf8(name))
            return child;
    return nullptr;
}

// A menu the program clears and fills again, and one it takes out of the bar, while a reader holds their items:
// both leave the tree at once, at once or from inside the command that changes them (their deletion then waits
// for its end); what a reader held of them is gone, every child the bar and its menus count is given, and the
// menus filled again read whole.
TEST(QtAccessibleTree, AMenuClearedOrPutAsideLeavesTheTreeAtOnce)
{
    struct Command : CPCommandHandler {
        bool GetCommandStatus(CPCommandID, bool& enabled, bool&) override
        {
            enabled = true;
            return true;
        }
        bool DoCommand(CPCommandID) override
        {
            run();
            return true;
        }
        std::function<void()> run;
    };
    for (const bool inCommand : {false, true}) {
        SCOPED_TRACE(inCommand ? "inside a command" : "outside a command");
        CocoaMenuBar bar;
        QMainWindow window;
        bar.Attach(window.menuBar());
        window.show();
        const int32_t group = bar.InsertMenu("Groupe", 1000, 3);
        const int32_t receipts = bar.AddSubMenu(group, "Recettes");
        bar.AddMenuItem("Suivi des recettes par affaires", receipts, 501, "", 0);
        bar.AddMenuItem("Budget", group, 502, "", 0);
        const int32_t display = bar.InsertMenu("Rudavar", 1001, 3);
        bar.AddMenuItem("Trier", display, 503, "", 0);
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window.menuBar());
        ExpectWholeTree(root, "before");
        // What a reader holds: the group's menu, its sub-menu's item, the sub-menu and its item; the display's menu
        // and its item.
        QAccessibleInterface* groupMenu = ChildNamed(root, "Groupe")->child(0);
        QAccessibleInterface* receiptsItem = ChildNamed(groupMenu, "Recettes");
        ASSERT_NE(receiptsItem, nullptr);
        QAccessibleInterface* displayMenu = ChildNamed(root, "Rudavar")->child(0);
        const std::vector<QAccessible::Id> held{QAccessible::uniqueId(receiptsItem),
                                                QAccessible::uniqueId(receiptsItem->child(0)),
                                                QAccessible::uniqueId(receiptsItem->child(0)->child(0)),
                                                QAccessible::uniqueId(ChildNamed(root, "Rudavar")),
                                                QAccessible::uniqueId(displayMenu),
                                                QAccessible::uniqueId(displayMenu->child(0))};
        const QAccessible::Id groupId = QAccessible::uniqueId(groupMenu);
        Command command;
        command.run = [&] {
            bar.ClearMenu(group);
            const int32_t again = bar.AddSubMenu(group, "Recettes");
            bar.AddMenuItem("Suivi des dépenses par fournisseurs", again, 504, "", 0);
            bar.RemoveMenu(display);
            for (size_t i = 0; i < held.size(); ++i)
                EXPECT_EQ(Held(held[i]), nullptr) << "held " << i;
            EXPECT_EQ(Held(groupId), groupMenu) << "the menu cleared stays in the bar";
            EXPECT_EQ(root->childCount(), 6);
            ExpectWholeTree(root, "changed");
            QAccessibleInterface* filled = ChildNamed(ChildNamed(groupMenu, "Recettes")->child(0),
                                                      "Suivi des dépenses par fournisseurs");
            EXPECT_NE(filled, nullptr);
        };
        if (inCommand) {
            bar.SetApplicationHandler(&command);
            bar.Dispatch(42);
            bar.SetApplicationHandler(nullptr);
        } else
            command.run();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExpectWholeTree(root, "after");
    }
}

// A tab bar's interface keeps its tabs by position: as tabs come and go, every index still answers a valid
// child, each tab under its own title.
TEST(QtAccessibleTree, TabsComeAndGoWithEveryChildGiven)
{
    CocoaTabView tabs(nullptr);
    for (const char* title : {"Général", "Adresse", "Banque"})
        tabs.addTab(new QWidget, QString::fromUtf8(title));
    tabs.show();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs.tabBar());
    ExpectEveryChildGiven(bar, "three tabs");
    tabs.removeTab(2);
    bar = QAccessible::queryAccessibleInterface(tabs.tabBar());
    ExpectEveryChildGiven(bar, "two tabs");
    EXPECT_EQ(bar->child(1)->text(QAccessible::Name), QStringLiteral("Adresse"));
    tabs.insertTab(0, new QWidget, QStringLiteral("Notes"));
    tabs.addTab(new QWidget, QStringLiteral("TVA"));
    bar = QAccessible::queryAccessibleInterface(tabs.tabBar());
    ExpectEveryChildGiven(bar, "four tabs");
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name), QStringLiteral("Notes"));
    EXPECT_EQ(bar->child(3)->text(QAccessible::Name), QStringLiteral("TVA"));
}
