// A table view in a real window on an X display (xvfb-run, xcb): its four
// views laid out around the scrolling cells, the cells painted, the arrow
// keys moving the selection and the headers staying in view while it scrolls.
#include "tests/ui/CPTestTableHeaders.h"
#include "ui/CPWindow.h"
#include "ui/platform/CocoaTableViewController.h"
#include "ui/tables/CPTableView.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Amounts : public CPTable {
public:
    double ComputeCellValue(int16_t l, int16_t c, int16_t, RGBColor*, uint8_t*, uint8_t*) override
    {
        return l * 100 + c + 0.5;
    }
};

std::vector<std::string> Titles(const char* prefix, int n)
{
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

QWidget* WidgetOf(CPPane* pane) { return dynamic_cast<CocoaViewController*>(pane->GetNSView())->view(); }

TEST(TablesOnX, ATableLaysOutPaintsMovesItsSelectionAndKeepsItsHeaders)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    CPWindowOwner windowOwner;
    Rect frame = CPMakeRect(40, 60, 700, 420);
    auto window = std::make_unique<CPWindow>(&windowOwner, kCPDocumentWindow, nullptr, 14, &frame);
    windowOwner.SetWindow(window.get());
    {
        Amounts table;
        CPTestTitledHeader lines(&table, true, Titles("Ligne ", 60), true, true);
        CPTestTitledHeader columns(&table, false, Titles("Mois ", 12), true);
        CPTableTopLeft corner(&table);
        CPTableView view(&table, &corner, &columns, &lines, window.get(), nullptr, 1, 0, 0, 700, 420, 48);
        view.CreateViews(nullptr, nullptr);
        window->Show();
        auto* peer = dynamic_cast<CocoaTableViewController*>(view.GetTablePeer());
        ASSERT_NE(peer, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(peer->scrollView()->window()));
        peer->SetAllViews(false);
        QCoreApplication::processEvents();

        QWidget* cells = WidgetOf(view.GetCellsView());
        EXPECT_EQ(cells->pos(), QPoint(120, 20));
        EXPECT_EQ(cells->size(), QSize(13 * 100, 62 * 20));
        EXPECT_EQ(WidgetOf(view.GetHeaderView(0))->size(), QSize(120, 62 * 20));
        EXPECT_EQ(WidgetOf(view.GetTopLeftView())->size(), QSize(120, 20));

        // The cells are painted: the first cell holds dark text pixels on white.
        const QImage shot = cells->grab(QRect(0, 0, 100, 20)).toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 100)
                    ++dark;
        EXPECT_GT(dark, 10) << "\"101,50\" is drawn in the first cell";

        // The arrow keys move a selected cell, sent to the cells, which have the keys.
        view.GetSelection()->SelectCell(2, 2);
        cells->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCoreApplication::processEvents();
        EXPECT_TRUE(view.GetSelection()->IsCellSelected(3, 3));
        EXPECT_FALSE(view.GetSelection()->IsCellSelected(2, 2));

        // Scrolled down by ten lines, the line header moves with the cells and the column header stays.
        view.ScrollByCells(0, 10);
        QCoreApplication::processEvents();
        EXPECT_EQ(peer->ScrollPosition().v, 200);
        EXPECT_EQ(WidgetOf(view.GetHeaderView(1))->pos(), QPoint(120, 200));
        EXPECT_EQ(dynamic_cast<CocoaViewController*>(view.GetHeaderView(0)->GetNSView())->GetBoundsOrigin(),
                  (Point{200, 0}));
    }
    window->SetOwner(nullptr);
    windowOwner.SetWindow(nullptr);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
