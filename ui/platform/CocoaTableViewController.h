// The table peer: a scroll area whose document, the background, holds the
// four views of the table. The corner and headers are moved with every scroll
// so that they stay in view; scroll positions snap to whole columns and rows;
// a boundary drag on a header resizes every column (or row) at once. The cells
// view reads to screen readers as a table of the cells' texts under their titles.
#pragma once

#include "ui/CPPlatformTableView.h"
#include "ui/platform/CPQtAccessibleGrid.h"
#include "ui/platform/CocoaViewController.h"

#include <QPointer>
#include <QScrollArea>

class CocoaTableViewController;

class CocoaTableViewBackground : public QWidget {
public:
    explicit CocoaTableViewBackground(CocoaTableViewController& controller) : fController(controller) {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CocoaTableViewController& fController;
};

class CocoaTableViewController : public CocoaViewControllerT<CPTablePeer>, public CPQtGridTexts {
public:
    CocoaTableViewController(CPPlatformTableView& table, const CPPeerFrame& frame);
    ~CocoaTableViewController() override;

    void SetPane(CPPane* pane) override;
    void SetAllViews(bool add) override;
    void RepositionViews() override;
    void Refresh() override { fBackground->update(); }
    void ScrollTo(Point origin) override;
    Point ScrollPosition() const override;
    void InitDragging(int16_t index) override
    {
        fIndex = index;
        fDragging = true;
    }
    void ScrollToOffset(int16_t dh, int16_t dv) override;
    void SetHorizontalLine(int16_t size) override;
    void SetVerticalLine(int16_t size) override;
    void CurrentCellChanged() override;

    // The magnetised origin for a proposed one: whole steps, within the document.
    static Point ConstrainScrollPoint(Point proposed, int documentWidth, int documentHeight, int clipWidth,
                                      int clipHeight, int columnWidth, int rowHeight);
    // One move of a boundary drag to the mouse position (window coordinates).
    void DragTo(int windowX, int windowY);
    void Press(QPoint at, int windowX, int windowY, int16_t clickCount, uint16_t modifiers);
    void Release() { fDragging = false; }
    bool IsDragging() const { return fDragging; }
    int OffsetX() const { return fOffsetX; }
    int OffsetY() const { return fOffsetY; }
    CPPlatformTableView* cp_tableView() const { return fTable; }
    QScrollArea* scrollView() const { return static_cast<QScrollArea*>(view()); }
    CocoaTableViewBackground* backgroundView() const { return fBackground; }

    // The cells as a screen reader reads them.
    int GridRows() const override;
    int GridColumns() const override;
    QString CellText(int row, int column) const override;
    QString RowTitle(int row) const override;
    QString ColumnTitle(int column) const override;
    QRect CellRect(int row, int column) const override;
    bool CurrentCell(int& row, int& column) const override;
    bool CellSelected(int row, int column) const override;

private:
    static QWidget* WidgetOf(CPPane* pane);
    void UnmarkGrid();
    // Scrolled so that the cell (from 0) shows whole, when it does not.
    void ScrollIntoView(int row, int column);
    void Snap();
    bool HasAllPanes() const;

    CPPlatformTableView* fTable;
    CocoaTableViewBackground* fBackground;
    bool fDontChangeBounds = false;
    bool fDragging = false;
    int fOffsetX = 0;
    int fOffsetY = 0;
    int16_t fIndex = 0;
    int16_t fHeaderKind = -1;
    int fOldMouseX = 0;
    int fOldMouseY = 0;
    // The cells view's widget, read as the grid.
    QPointer<QWidget> fGrid;
};
