// The list peer: a QTableView over a model that knows the row and column
// counts and, for screen readers, each cell's text. The table, its model, its
// header and its cells may outlive the peer while a call is under way
// (CPQtDisposeWidget): the peer's end makes them forget it, and from then on
// they answer nothing. A delegate draws every cell through the portable list (the row's
// background once, then the cell, line = row + 1); the header's clicks, moves
// and resizes go back to the list header. Rows are dragged under a private
// type holding plain row numbers, moved only within the same view, with what
// the list adds for other programs; drags from elsewhere go to the list.
#pragma once

#include "ui/lists/CPListWithHeaderView.h"
#include "ui/platform/CocoaViewController.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <optional>
#include <vector>

class CocoaListViewController;

class CocoaListModel : public QAbstractTableModel {
public:
    explicit CocoaListModel(CocoaListViewController& controller) : fController(&controller) {}
    // The peer is going: no row, no column, no text from now on.
    void Forget();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;

private:
    CocoaListViewController* fController;
};

class CocoaListViewCell : public QStyledItemDelegate {
public:
    explicit CocoaListViewCell(CocoaListViewController& controller) : fController(&controller) {}
    void Forget() { fController = nullptr; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CocoaListViewController* fController;
};

// The column header: a right click, or a click with the control key, goes to
// the list header's context click for the column under it.
class CocoaNSTableHeaderView : public QHeaderView {
public:
    explicit CocoaNSTableHeaderView(CocoaListViewController& controller);
    void Forget() { fController = nullptr; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // A title's help tag, from the list's header.
    bool viewportEvent(QEvent* event) override;
    // A title set at the right keeps a gap before the next title or the list's edge.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    // A title cut by the list's edge, or by the corner view over the titles' last points, is drawn in the part
    // shown, ending with "…" there, as a title wider than its column.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    CPListHeader* Header() const;
    CocoaListViewController* fController;
    // The part of the section being painted that shows, none outside the painting, and whether its title is
    // only the mark "…".
    mutable QRect fPainted;
    mutable bool fMarkOnly = false;
};

class CocoaNSTableView : public QTableView {
public:
    explicit CocoaNSTableView(CocoaListViewController& controller);
    // The peer is going: the table, its header, cells and model forget it.
    void Forget();
    void keyboardSearch(const QString& search) override;
    // The columns built again from the header once the event under way has returned.
    void ResetColumnsLater();
    // The cells laid out again on a later turn of the event loop, as after a reset.
    void LayOutLater() { scheduleDelayedItemsLayout(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The menu key and Shift+F10 open the menu of the row the keys are on.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The corner view follows the titles and the scroll bar.
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    // Tooltips: the list's text for the area under the mouse, shown while the mouse stays in it.
    bool viewportEvent(QEvent* event) override;

private:
    Point PortablePoint(QPoint at) const;
    // False when the list has no row the keys could be on.
    bool OpenMenuOfCurrentRow();
    // Whether the list takes an item of the drag.
    bool TakesDrag(const QDropEvent* event) const;
    // The portable list, null once the peer has gone or let it go.
    CPListView* List() const;
    CocoaListViewController* fController;
};

class CocoaListViewController : public CocoaViewControllerT<CPListPeer> {
public:
    CocoaListViewController(CPListView& list, CPListHeader* header, const CPPeerFrame& frame);
    ~CocoaListViewController() override;

    void SetPane(CPPane* pane) override;
    // The title row is built from the header at once.
    void UseWithHeaderView(CPListWithHeaderView* list) override;
    void SetUsesAlternatingRowBackground(bool on) override { fTable->setAlternatingRowColors(on); }
    void SetLineSeparator(bool on) override;
    void SetColumnSeparator(bool on) override;
    void Refresh() override;
    void SetNbOfLines(int32_t count) override;
    void AddLines(int32_t count) override { SetNbOfLines(fLines + count); }
    void RemoveLines(int32_t count) override { SetNbOfLines(fLines - count); }
    int32_t NumberOfLines() const override { return fLines; }
    int16_t LineHeight() const override { return fLineHeight; }
    void SetLineHeight(int16_t height) override;
    int32_t FirstVisibleLine() const override;
    int32_t LastVisibleLine() const override;
    void ScrollTo(int32_t row) override;
    void ScrollToTop() override { ScrollTo(0); }
    void ScrollToBottom() override;
    void ScrollBy(int32_t lines) override;
    void SaveScrollPosition() override;
    void RestoreScrollPosition() override;
    void ShowSelection() override;
    void SelectLine(int32_t row, bool on) override;
    void SelectOneLine(int32_t row, bool on) override;
    void SelectAllLines(bool on) override;
    bool IsLineSelected(int32_t row) const override;
    int32_t FirstSelectedLine() const override;
    void SetSingleSelection(bool on) override;
    void SetFocusRing(bool on) override;
    void UseFullWidthStyle() override {}
    // Qt's table leaves no space between cells.
    int16_t ColumnSpacing() const override { return 0; }
    // The corner view sits at the right end of the titles, above the vertical
    // scroll bar when it shows: reachable whatever the rows' count.
    void SetCornerView(CPViewPeer* view) override;
    QWidget* CornerWidget() const { return fCorner; }
    void PlaceCorner();
    int32_t RowAtPoint(Point where) const override;
    Rect RowRect(int32_t row) const override;
    void SortColumn(int16_t id, bool ascending) override;
    void ResetAllColumns() override;
    // The columns fitted to the list's width; from a resize, a change of the shown columns waits till it has
    // returned.
    void FitColumns(bool resizing);
    void SetDrawingEnabled(bool on) override { fDrawingEnabled = on; }

    // ---- For the table, the model and the cells.
    CPListView* cp_listView() const { return fList; }
    CPListWithHeaderView* cp_listWithHeaderView() const { return fListWithHeader; }
    CPListHeader* listHeader() const { return fHeader; }
    CocoaNSTableView* tableView() const { return fTable; }
    CocoaListModel* model() const { return fModel; }
    int ColumnCount() const { return fHeader ? int(fColumnIds.size()) : 1; }
    int16_t ColumnIdAt(int column) const { return column >= 0 && column < int(fColumnIds.size()) ? fColumnIds[size_t(column)] : 0; }
    QString ColumnName(int column) const
    {
        return column >= 0 && column < int(fColumnNames.size()) ? fColumnNames[size_t(column)] : QString();
    }
    // The name of the picture shown as the column's title; empty for a text title.
    QString ColumnPicture(int column) const
    {
        return column >= 0 && column < int(fColumnPictures.size()) ? fColumnPictures[size_t(column)] : QString();
    }
    // The title's alignment; none for the table's default.
    std::optional<Qt::Alignment> ColumnAlignment(int column) const
    {
        if (column < 0 || column >= int(fColumnAlignments.size()))
            return std::nullopt;
        return fColumnAlignments[size_t(column)];
    }
    void ForgetDrawnLine() { fCurrentDrawingLine = -1; }
    void DrawCell(QPainter& painter, const QRect& cell, int row, int column, bool hilited);
    // What the cell shows, for screen readers: the list's cell text, or what a line without columns draws.
    QString CellText(int row, int column) const;
    // The dragged rows under the private type.
    QMimeData* MimeDataForRows(const std::vector<int>& rows) const;
    // Takes a drop from source onto the row; false when refused.
    bool AcceptDrop(const QMimeData* data, const QObject* source, int dropRow);
    // A drop from elsewhere: each item the list takes; false when it took none.
    bool TakeDrop(const QMimeData& data);
    void ColumnClicked(int column);
    void ColumnMoved(int logical, int oldVisual, int newVisual);
    void ColumnResized(int logical, int newSize);
    void SelectionChanged();

private:
    CPListView* fList;
    CPListWithHeaderView* fListWithHeader = nullptr;
    CPListHeader* fHeader;
    CocoaNSTableView* fTable;
    CocoaListModel* fModel;
    std::vector<int16_t> fColumnIds;
    std::vector<QString> fColumnNames;
    std::vector<QString> fColumnPictures;
    std::vector<std::optional<Qt::Alignment>> fColumnAlignments;
    int32_t fLines = 0;
    int16_t fLineHeight = 17;
    bool fDrawingEnabled = true;
    int fCurrentDrawingLine = -1;
    bool fDontResize = false;
    QPoint fSavedScroll;
    // Not owned: its view's.
    QPointer<QWidget> fCorner;
    // The header's signals to this peer, cut as it goes.
    std::vector<QMetaObject::Connection> fConnections;
};

// The private drag type of list rows: their numbers, one a line.
inline constexpr const char* kCPListRowsMimeType = "application/x-quillmont-list-rows";
