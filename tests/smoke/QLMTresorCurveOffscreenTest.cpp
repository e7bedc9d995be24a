// The treasury curve of an account file on the Qt peers, offscreen: in its
// scroller beside its rule, a drag past the visible part scrolls it one pixel
// a step while the rule stays at its left, and the rule and the header show
// their pictures.
#include "account/tresor/QLMCompteTresor.h"
#include "account/tresor/QLMCompteTresorViews.h"
#include "tests/documents/QLMTresorFixture.h"
#include "ui/CPWindow.h"
#include "ui/platform/CocoaViewController.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

QWidget* WidgetOf(CPPane& pane) { return dynamic_cast<CocoaViewController&>(*pane.GetNSView()).view(); }

class TresorCurveQt : public QLMModuleTest {
protected:
    TresorCurveQt() : compte(OpenReal(true))
    {
        tresor = std::make_unique<QLMCompteTresor>(*compte, true);
        // Twenty times the pane's width: the curve is wider than the window.
        for (int i = 0; i < 19; ++i)
            tresor->DoCommand(3303);
        const Rect frame = CPMakeRect(40, 60, 600, 400);
        window = std::make_unique<CPWindow>(tresor.get(), kCPDocumentWindow, nullptr, 14, &frame);
        header = std::make_unique<QLMCompteTresorHeaderView>(*compte, *tresor, window.get(), nullptr, 1, 0, 0, 600,
                                                             40, 0);
        scroll = std::make_unique<QLMCompteTresorScrollView>(*compte, *tresor, window.get(), nullptr, 2, 0, 40, 600,
                                                             360, 0);
        curve = std::make_unique<QLMCompteTresorView>(*compte, *tresor, window.get(), scroll.get(), 3, 80, 0, -1, -1,
                                                      0);
        rule = std::make_unique<QLMCompteTresorRuleView>(*compte, *tresor, window.get(), scroll.get(), 4, 0, 0, 80,
                                                         -1, 0);
        window->Show();
        tresor->UpdateLayout();
        QApplication::processEvents();
    }
    ~TresorCurveQt() override
    {
        rule->RemoveFromContainer();
        rule.reset();
        curve->RemoveFromContainer();
        curve.reset();
        scroll->RemoveFromContainer();
        scroll.reset();
        header->RemoveFromContainer();
        header.reset();
        window->SetOwner(nullptr);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tresor.reset();
        compte.reset();
    }
    QScrollArea& Area() { return *qobject_cast<QScrollArea*>(WidgetOf(*scroll)); }
    // A move with the button held, at a point of the visible area.
    void DragTo(QPoint inViewport)
    {
        QWidget* widget = WidgetOf(*curve);
        const QPoint at = widget->mapFrom(Area().viewport(), inViewport);
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    static bool RuleBlue(const QColor& c) { return c.blue() - c.red() >= 4 && c.red() > 200; }

    std::unique_ptr<QLM3Compte> compte;
    std::unique_ptr<QLMCompteTresor> tresor;
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<QLMCompteTresorHeaderView> header;
    std::unique_ptr<QLMCompteTresorScrollView> scroll;
    std::unique_ptr<QLMCompteTresorView> curve;
    std::unique_ptr<QLMCompteTresorRuleView> rule;
};

TEST_F(TresorCurveQt, ADragPastTheEdgeScrollsTheCurveAndTheRuleStaysAtItsLeft)
{
    QScrollArea& area = Area();
    QScrollBar* across = area.horizontalScrollBar();
    ASSERT_GT(across->maximum(), 100) << "the curve is wider than what shows";
    EXPECT_EQ(WidgetOf(*curve)->geometry().x(), 80);

    const int middle = area.viewport()->height() / 2;
    const QPoint inside = WidgetOf(*curve)->mapFrom(area.viewport(), QPoint(300, middle));
    QTest::mousePress(WidgetOf(*curve), Qt::LeftButton, Qt::NoModifier, inside);
    for (int step = 0; step < 3; ++step)
        DragTo(QPoint(area.viewport()->width() + 30, middle));
    EXPECT_EQ(across->value(), 3) << "one pixel a step";
    EXPECT_EQ(WidgetOf(*rule)->geometry().x(), 3) << "the rule stays at the left of what shows";
    for (int step = 0; step < 5; ++step)
        DragTo(QPoint(-30, middle));
    EXPECT_EQ(across->value(), 0) << "back, never before the first day";
    QTest::mouseRelease(WidgetOf(*curve), Qt::LeftButton, Qt::NoModifier, inside);

    // The selection follows the mouse in the curve's own coordinates, also once scrolled.
    across->setValue(400);
    QApplication::processEvents();
    const QPoint at = WidgetOf(*curve)->mapFrom(area.viewport(), QPoint(80 + 60, middle));
    QTest::mouseClick(WidgetOf(*curve), Qt::LeftButton, Qt::NoModifier, at);
    CPDate first = 0, last = 0;
    tresor->GetSelectionDates(first, last);
    QLMTresorCurveScale scale;
    tresor->GetCurveScale(scale);
    // The day of column 460, at the curve's pixels a day (twenty times the pane's).
    EXPECT_GE(tresor->GetDayWidth(), 20.0);
    EXPECT_EQ(CPDaysBetween(scale.start, first), CPDaysBetween(scale.start, tresor->DateOfColumn(400 + 60)));
}

TEST_F(TresorCurveQt, TheRuleAndTheHeaderShowTheirPictures)
{
    const QImage ruled = WidgetOf(*rule)->grab().toImage();
    const QColor back = ruled.pixelColor(3, ruled.height() / 2);
    EXPECT_TRUE(RuleBlue(back)) << back.name().toStdString() << " under a curve " << rule->GetContentHeight()
                                 << " high in a rule " << ruled.height() << " high";

    const QImage panel = WidgetOf(*header)->grab().toImage();
    // Outside the panel its back, inside the panel's own paper: two pictures drawn.
    const QColor outside = panel.pixelColor(2, 20);
    const QColor inside = panel.pixelColor(585, 20);
    EXPECT_NE(outside, QColor(Qt::transparent));
    EXPECT_NE(outside.rgb(), inside.rgb());
    EXPECT_LT(outside.red(), 235) << "the back's grey-blue";
}

} // namespace
