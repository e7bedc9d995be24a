// The accessible tree a screen reader walks while windows change: a widget disposed leaves it at once and
// its interface goes with it; every child index a node counts answers a child.
#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CocoaAlertPresenter.h"
#include "ui/platform/CocoaTabViewController.h"

#include "core/CPPString.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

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
