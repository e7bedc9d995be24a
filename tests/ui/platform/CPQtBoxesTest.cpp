/*
 * Checks boxes, tab views, plain views and the drawing environments on real Qt widgets, by making
 * each view through its portable class and then reading or driving the widget behind it. The
 * QtBoxes fixture gives its tests a shown window that must outlive the views placed in it, which
 * are locals of the test body and so go before TearDown. Small CPView subclasses record what
 * reaches them: tab selections, drawing outside the callback, drags. The shadow and text tests
 * need no window: they paint into a QImage and compare pixels. Points and rectangles are vertical
 * first, Qt's horizontal first.
 */
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPBoxView.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPTabView.h"
#include "ui/CPView.h"
#include "ui/CPWindow.h"
#include "ui/platform/CPQuartzGraphicEnv.h"
#include "ui/platform/CPQuartzPrintGraphicEnv.h"
#include "ui/platform/CocoaViewController.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Casts to a reference, so a peer of another kind throws std::bad_cast instead of giving a null
// widget. The pane must already have its peer, since the pointer is dereferenced first.
QWidget* WidgetOf(CPPane& pane) { return dynamic_cast<CocoaViewController&>(*pane.GetNSView()).view(); }

class Leaf : public CPView {
public:
    using CPView::CPView;
    // Leaves the container while the object is still a whole Leaf, before the destructor of CPView
    // runs.
    ~Leaf() override { RemoveFromContainer(); }
};

class CountingTabs : public CPTabView {
public:
    using CPTabView::CPTabView;
    void TabSelected() override { ++selections; }
    int selections = 0;
};

struct QtBoxes : ::testing::Test {
    std::unique_ptr<CPWindow> window;
    void SetUp() override
    {
        Rect frame = CPMakeRect(40, 60, 500, 400);
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 14, &frame);
        window->Show();
    }
    void TearDown() override
    {
        window.reset();
        // No event loop runs between tests, so widgets that were handed to deleteLater would
        // linger. Asking for DeferredDelete by name delivers those deletions now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(QtBoxes, ABoxHoldsItsChildrenInItsContentAndHidesAnEmptyTitle)
{
    CPBoxView box(window.get(), nullptr, 1, 10, 10, 300, 200, 0, kCPPrimaryBox, CPPString("Solde"));
    auto* group = static_cast<QGroupBox*>(WidgetOf(box));
    EXPECT_EQ(group->title(), QStringLiteral("Solde"));
    EXPECT_FALSE(group->isFlat());
    Rect content;
    box.GetFrameRect(content);
    // The title takes room above the content, the frame all around it.
    EXPECT_GT(content.top, 0);
    EXPECT_LT(content.Width(), 300);

    // A width and height of -1 ask for the whole content of the box, which the next two checks
    // compare with the rectangle read above.
    Leaf leaf(nullptr, &box, 1, 0, 0, -1, -1, 0);
    EXPECT_EQ(leaf.GetWidth(), content.Width());
    EXPECT_EQ(leaf.GetHeight(), content.Height());
    // The leaf hangs from a widget between it and the group box, so its parent is not the group
    // but its grandparent is.
    EXPECT_NE(WidgetOf(leaf)->parentWidget(), group);
    EXPECT_EQ(WidgetOf(leaf)->parentWidget()->parentWidget(), group);

    box.SetTitle(CPPString(""));
    EXPECT_TRUE(group->title().isEmpty());
    Rect untitled;
    box.GetFrameRect(untitled);
    EXPECT_LT(untitled.top, content.top);

    CPBoxView secondary(window.get(), nullptr, 2, 10, 220, 300, 100, 0, kCPSecondaryBox);
    EXPECT_TRUE(static_cast<QGroupBox*>(WidgetOf(secondary))->isFlat());
    // Taken out by hand here, and once more by the destructor of Leaf, so leaving a container
    // twice has to be harmless.
    leaf.RemoveFromContainer();
}

TEST_F(QtBoxes, EachPaneOfATabViewGetsItsOwnTab)
{
    CountingTabs tabs(window.get(), nullptr, 1, 0, 0, 400, 300, 0);
    auto* widget = static_cast<QTabWidget*>(WidgetOf(tabs));
    Leaf three(nullptr, &tabs, 3, 0, 0, -1, -1, 0);
    Leaf five(nullptr, &tabs, 5, 0, 0, 50, 50, 0);
    // Tab positions count from 1 and the indexes of QTabWidget from 0, so tab 3 is at position 1
    // and widget(0). A position of 0 means no such tab, and an id of 0 no tab at that position.
    ASSERT_EQ(tabs.CountTabs(), 2);
    EXPECT_EQ(tabs.GetTabIdAt(1), 3);
    EXPECT_EQ(tabs.GetTabIdAt(2), 5);
    EXPECT_EQ(tabs.GetTabIdAt(3), 0);
    EXPECT_EQ(tabs.IndexOfTab(5), 2);
    EXPECT_EQ(tabs.IndexOfTab(7), 0);
    EXPECT_EQ(WidgetOf(three)->parentWidget(), widget->widget(0));
    EXPECT_EQ(WidgetOf(five)->parentWidget(), widget->widget(1));
    Rect content;
    tabs.GetFrameRect(content);
    EXPECT_EQ(three.GetWidth(), content.Width());

    // The second argument names the tab to insert before. No tab has id 9, so nothing is added;
    // before 5, the order 3, 5 becomes 3, 4, 5.
    EXPECT_FALSE(tabs.InsertTab(4, 9, CPPString("Rien")));
    EXPECT_EQ(tabs.CountTabs(), 2);
    EXPECT_TRUE(tabs.InsertTab(4, 5, CPPString("Notes")));
    EXPECT_EQ(tabs.GetTabIdAt(2), 4);
    EXPECT_EQ(widget->tabText(1), QStringLiteral("Notes"));
    Str255 title;
    // SetTabTitle takes a MacRoman Pascal string, so the accents must come back right in the
    // Unicode text of the widget.
    CPSetPString(title, CPUTF8ToMacRomanBytes("Général"));
    tabs.SetTabTitle(3, title);
    EXPECT_EQ(widget->tabText(0), QStringLiteral("Général"));

    // The program's additions are not the user's choices; a click on a tab is.
    EXPECT_EQ(tabs.selections, 0);
    // The count goes to 1 here and to 2 with the change made on the tab bar, where index 0 holds
    // tab 3.
    tabs.SelectTab(5);
    EXPECT_EQ(tabs.GetSelectedTab(), 5);
    widget->tabBar()->setCurrentIndex(0);
    EXPECT_EQ(tabs.GetSelectedTab(), 3);
    EXPECT_EQ(tabs.selections, 2);

    // The pane of a removed tab stays whole.
    EXPECT_FALSE(tabs.RemoveTab(7));
    // Of 3, 4, 5 the tabs 3 and 4 stay. The view that was in tab 5 keeps its peer, its widget and
    // its width of 50.
    EXPECT_TRUE(tabs.RemoveTab(5));
    EXPECT_EQ(tabs.CountTabs(), 2);
    EXPECT_EQ(tabs.IndexOfTab(5), 0);
    ASSERT_NE(five.GetNSView(), nullptr);
    EXPECT_NE(WidgetOf(five), nullptr);
    EXPECT_EQ(five.GetWidth(), 50);
    three.RemoveFromContainer();
    five.RemoveFromContainer();
}

// Draws red over its whole bounds when asked from outside its draw callback.
class Canvas : public CPView {
public:
    using CPView::CPView;
    ~Canvas() override { RemoveFromContainer(); }
    void Draw(CPGraphicEnv& env, const Rect& area) override
    {
        env.SetForeColor(65535, 65535, 65535);
        env.PaintRect(area);
    }
    void Burst()
    {
        // The builder gets an environment outside Draw. Whether it has the focus is noted before
        // painting, as a hidden view does not get it.
        CPGraphicContextBuilder builder(*this);
        locked = builder.IsFocusLocked();
        builder.GetEnv().SetForeColor(65535, 0, 0);
        builder.GetEnv().PaintRect(Rect{0, 0, 10, 10});
    }
    bool locked = false;
};

TEST_F(QtBoxes, DrawingOutsideTheCallbackShowsUntilTheViewIsInvalidated)
{
    Canvas canvas(window.get(), nullptr, 1, 0, 0, 100, 100, 0);
    QWidget* widget = WidgetOf(canvas);
    canvas.Burst();
    EXPECT_TRUE(canvas.locked);
    // Point 5,5 lies in the red 10 by 10 corner and 50,50 outside it, so the burst must add to the
    // white drawing without replacing it.
    EXPECT_EQ(widget->grab().toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(widget->grab().toImage().pixelColor(50, 50), QColor(Qt::white));
    canvas.Invalidate();
    EXPECT_EQ(widget->grab().toImage().pixelColor(5, 5), QColor(Qt::white));

    // A hidden view cannot draw: the burst goes nowhere.
    canvas.Hide();
    canvas.Burst();
    EXPECT_FALSE(canvas.locked);
    canvas.Show();
    EXPECT_EQ(widget->grab().toImage().pixelColor(5, 5), QColor(Qt::white));
}

// Press, move and release reach the view as a click, drags and the release.
class Dragged : public CPView {
public:
    using CPView::CPView;
    ~Dragged() override { RemoveFromContainer(); }
    bool Click(CPGraphicEnv&, Point, int16_t, int16_t, uint16_t) override { return true; }
    void MouseDragged(Point where, uint16_t) override { moves.push_back(where); }
    void MouseUp(Point where, uint16_t) override { up = where; }
    std::vector<Point> moves;
    Point up{-1, -1};
};

TEST_F(QtBoxes, MovesWithTheButtonDownAreDrags)
{
    Dragged view(window.get(), nullptr, 1, 0, 0, 200, 200, 0);
    QWidget* widget = WidgetOf(view);
    // As Qt does, button is the one that changed, none for a move, and buttons those still down
    // after the event. sendEvent returns once the view has handled it.
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {60, 40}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {70, 30}, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, {80, 20}, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(view.moves.size(), 1u);
    // Qt's x 60, y 40 arrives as {40, 60}, vertical first. The last move has no button down and so
    // adds no drag.
    EXPECT_EQ(view.moves[0], (Point{40, 60}));
    EXPECT_EQ(view.up, (Point{30, 70}));
}

// How dark a pixel is on the white ground: 0 for white, 255 for black.
int Alpha(const QImage& image, int x, int y) { return 255 - qRed(image.pixel(x, y)); }

TEST(QtShadows, TheScreenBlursThemAndPaperCopiesThem)
{
    // A black square at 20..40 with its shadow 10 points lower right.
    auto draw = [](bool screen) {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        std::unique_ptr<CPQuartzGraphicEnv> env;
        if (screen)
            env = std::make_unique<CPQuartzGraphicEnv>(painter, Rect{0, 0, 100, 100}, true);
        else
            env = std::make_unique<CPQuartzPrintGraphicEnv>(painter, Rect{0, 0, 100, 100});
        env->SetAntialias(false);
        // The vertical offset changes sign with the environment: 10 on screen and -10 on paper
        // both put the shadow lower down.
        env->SetShadow(true, 10, screen ? 10 : -10, 6);
        env->SetForeColor(0, 0, 0);
        env->PaintRect(screen ? Rect{20, 20, 40, 40} : Rect{20, 20, 40, 40});
        painter.end();
        return image;
    };
    const QImage paper = draw(false);
    const QImage screen = draw(true);
    // On paper: a hard translucent copy, nothing past its edge.
    const int copy = Alpha(paper, 45, 45);
    // The copy covers 30 to 50, so 45 and 47 are inside it with one even tone, and 51 is just
    // outside.
    EXPECT_GT(copy, 50);
    EXPECT_EQ(Alpha(paper, 47, 45), copy);
    EXPECT_EQ(Alpha(paper, 51, 45), 0);
    // On screen: the shadow fades out past the copy's edge.
    EXPECT_GT(Alpha(screen, 45, 45), Alpha(screen, 49, 45));
    EXPECT_GT(Alpha(screen, 51, 45), 0);
    EXPECT_LT(Alpha(screen, 51, 45), Alpha(screen, 45, 45));
    EXPECT_EQ(Alpha(screen, 30, 30), 255);
}

TEST(QtScreenText, UnflippedTextSitsWhereTheFlippedContextWouldPutIt)
{
    // Unflipped, the corner goes 3 above bottom - v: v 60 in 100 is the
    // flipped view's v 49 for a 12-point font (corner at v - 12 = 37).
    auto draw = [](bool flipped, int16_t v) {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPQuartzGraphicEnv env(painter, Rect{0, 0, 100, 200}, flipped);
        env.DrawStringAt(10, v, CPPString("Solde"));
        painter.end();
        return image;
    };
    const QImage unflipped = draw(false, 60);
    EXPECT_EQ(unflipped, draw(true, 49));
    // Guards the equality above: two blank images would be equal too, but then this one would
    // match as well.
    EXPECT_NE(unflipped, draw(true, 60));
}

TEST(QtScreenHelpers, TheMainScreenAndTheMouse)
{
    Rect screen;
    CPGetMainScreenBounds(screen);
    EXPECT_GT(screen.Width(), 0);
    EXPECT_GT(screen.Height(), 0);
    QCursor::setPos(QPoint(12, 34));
    Point mouse;
    CPGetGlobalMouseLocation(mouse);
    // Compared with what Qt reports and not with 12 and 34, so the test holds where the platform
    // does not let the pointer be moved.
    EXPECT_EQ(mouse, (Point{int16_t(QCursor::pos().y()), int16_t(QCursor::pos().x())}));
}

} // namespace
