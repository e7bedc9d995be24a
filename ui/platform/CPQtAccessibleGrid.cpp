/*
 * Answers a screen reader's questions about a grid that a widget paints itself, by building a
 * table interface for the widget and small interfaces for its cells and titles. Neither kind keeps
 * any text or selection: each question goes through the widget to the grid it is marked with, so a
 * removed mark or a deleted widget turns the answers empty. The table makes cells on demand,
 * registers them with the toolkit and remembers only their ids. Those cells last until the grid's
 * row or column count is found changed, the model is reported changed or the table itself goes, so
 * a cell pointer must not be kept across such a change.
 */
#include "ui/platform/CPQtAccessibleGrid.h"

#include "ui/platform/CPQtAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// The value also goes into the top bits of the key under which the table remembers a cell, so a
// title and a cell with equal indexes stay apart.
enum class Place { kCell, kColumnTitle, kRowTitle };

class GridAccessible;

// A cell or a title of the grid, by its place: registered with the toolkit, which hands out its id; the
// table's interface deletes it when it goes, or when the grid's size changes.
class GridCell : public CPQtAccessibleLeaf, public QAccessibleTableCellInterface {
public:
    // A title leaves the index it has no use for at 0: a column title is always row 0, a row title
    // always column 0.
    GridCell(QWidget* widget, Place place, int row, int column)
        : fWidget(widget), fPlace(place), fRow(row), fColumn(column)
    {
    }
    // A cell can outlive a shrinking of the grid until the table is next asked for one, so the
    // place is compared with the present size here. A title is checked on its own axis only: with
    // 0 rows and 3 columns, column title 2 is still valid. Negative indexes need no test, as the
    // table makes no cell for them.
    bool isValid() const override
    {
        const CPQtGridTexts* grid = Grid();
        return grid && fRow < (fPlace == Place::kColumnTitle ? 1 : grid->GridRows()) &&
               fColumn < (fPlace == Place::kRowTitle ? 1 : grid->GridColumns());
    }
    QWindow* window() const override { return fWidget ? fWidget->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return fWidget ? QAccessible::queryAccessibleInterface(fWidget) : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        const CPQtGridTexts* grid = Grid();
        if (kind != QAccessible::Name || !grid || !isValid())
            return {};
        switch (fPlace) {
        case Place::kCell:
            return grid->CellText(fRow, fColumn);
        case Place::kColumnTitle:
            return grid->ColumnTitle(fColumn);
        case Place::kRowTitle:
            return grid->RowTitle(fRow);
        }
        return {};
    }
    // Where the cell is, also when it is scrolled out of the grid's view.
    QRect rect() const override
    {
        const CPQtGridTexts* grid = Grid();
        if (!grid || fPlace != Place::kCell || !isValid())
            return {};
        // The grid gives the cell in the widget's coordinates and readers expect the screen's: a
        // cell at (10, 20) in a widget whose corner is at (300, 200) is reported at (310, 220).
        const QRect cell = grid->CellRect(fRow, fColumn);
        return cell.isEmpty() ? QRect() : cell.translated(fWidget->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return fPlace == Place::kCell          ? QAccessible::Cell
               : fPlace == Place::kColumnTitle ? QAccessible::ColumnHeader
                                               : QAccessible::RowHeader;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invalid = !isValid();
        // A title shows with its grid; a cell where the grid's view shows it.
        SetInView(state, fWidget && (fPlace != Place::kCell ? fWidget->isVisible()
                                                            : rect().intersects(CPQtRectInView(*fWidget))));
        // A valid place implies that the widget still exists, which is why fWidget is used below
        // without a test of its own.
        if (fPlace == Place::kCell && !state.invalid) {
            state.focusable = state.selectable = true;
            state.selected = isSelected();
            state.focused = IsCurrent() && fWidget->hasFocus();
        }
        return state;
    }
    // Titles do not offer the cell interface, and so the table's indexOfChild answers -1 for them:
    // they are reached as headers, not as children.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface && fPlace == Place::kCell
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    // The cell's place in the table, its titles.
    bool isSelected() const override
    {
        const CPQtGridTexts* grid = Grid();
        return grid && fPlace == Place::kCell && grid->CellSelected(fRow, fColumn);
    }
    bool IsCurrent() const
    {
        const CPQtGridTexts* grid = Grid();
        int row = -1, column = -1;
        return grid && fPlace == Place::kCell && grid->CurrentCell(row, column) && row == fRow && column == fColumn;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return fColumn; }
    int rowIndex() const override { return fRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Looked up at each call and not stored, because the mark can be taken off the widget while
    // this interface is still registered.
    const CPQtGridTexts* Grid() const { return fWidget ? CPQtGridOf(fWidget) : nullptr; }
    GridAccessible* Table() const;

    // Becomes null by itself when the widget is destroyed.
    QPointer<QWidget> fWidget;
    Place fPlace;
    int fRow, fColumn;
};

// The grid's table: its children are the cells, line after line.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Table) {}
    ~GridAccessible() override { Forget(); }

    // The cell or title at that place, made when first asked for.
    QAccessibleInterface* At(Place place, int row, int column) const
    {
        const CPQtGridTexts* grid = Grid();
        if (!grid || row < 0 || column < 0)
            return nullptr;
        const int rows = grid->GridRows(), columns = grid->GridColumns();
        // The counts start at -1, so the first call always comes in here, with nothing to forget.
        // Later a changed size deletes every cell and title made so far, including those whose
        // place still exists.
        if (rows != fRows || columns != fColumns) {
            Forget();
            fRows = rows;
            fColumns = columns;
        }
        // Each title skips the limit of the axis it does not use, so column titles can be had from
        // a grid without rows.
        if ((place != Place::kColumnTitle && row >= rows) || (place != Place::kRowTitle && column >= columns))
            return nullptr;
        // Place, row and column each get their own bits, which holds while row and column stay
        // below 2^30. Cell (2, 3) gives 2 * 2^30 + 3, and the title of column 3 gives 2^60 + 3.
        const quint64 key = (quint64(place) << 60) | (quint64(row) << 30) | quint64(column);
        // A missing key yields id 0, which is no valid id. A known id is still looked up, since
        // the toolkit may have dropped the interface meanwhile; a new cell then replaces the
        // entry.
        if (const QAccessible::Id id = fCells.value(key))
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(id))
                return known;
        auto* cell = new GridCell(widget(), place, row, column);
        // Registering hands the cell to the toolkit, so it is deleted through its id and never
        // directly.
        fCells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface* child(int index) const override
    {
        // With 4 columns, index 9 is row 2, column 1, and indexOfChild turns that back into 2 * 4
        // + 1 = 9. An index past the end gives a row that At refuses; the test for columns avoids
        // a division by zero.
        const int columns = columnCount();
        return columns > 0 && index >= 0 ? cellAt(index / columns, index % columns) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QAccessibleTableCellInterface* cell =
            child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
        return cell && child->parent() == this ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
    }
    // Only a cell in view is under a point: one scrolled away lies under what shows there.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!widget() || !CPQtRectInView(*widget()).contains(x, y))
            return nullptr;
        // The search goes cell by cell and makes an interface for each one it passes, so its cost
        // grows with the size of the grid.
        const int rows = rowCount(), columns = columnCount();
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                if (QAccessibleInterface* cell = cellAt(row, column); cell && cell->rect().contains(x, y))
                    return cell;
        return nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Everything but the table interface is left to the base class, so what it offers for a
        // plain widget stays available.
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    // The cell the keys are on, while the grid has them.
    QAccessibleInterface* focusChild() const override
    {
        const CPQtGridTexts* grid = Grid();
        int row = -1, column = -1;
        return grid && widget()->hasFocus() && grid->CurrentCell(row, column) ? cellAt(row, column) : nullptr;
    }

    QAccessibleInterface* cellAt(int row, int column) const override { return At(Place::kCell, row, column); }
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override
    {
        const CPQtGridTexts* grid = Grid();
        // The limits are tested here because the title is asked of the grid directly, without
        // passing through At.
        return grid && column >= 0 && column < grid->GridColumns() ? grid->ColumnTitle(column) : QString();
    }
    QString rowDescription(int row) const override
    {
        const CPQtGridTexts* grid = Grid();
        return grid && row >= 0 && row < grid->GridRows() ? grid->RowTitle(row) : QString();
    }
    int columnCount() const override { return Grid() ? Grid()->GridColumns() : 0; }
    int rowCount() const override { return Grid() ? Grid()->GridRows() : 0; }
    // Counting builds the whole list, and thereby the interface of each selected cell.
    int selectedCellCount() const override { return int(selectedCells().size()); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        const CPQtGridTexts* grid = Grid();
        QList<QAccessibleInterface*> cells;
        const int rows = rowCount(), columns = columnCount();
        for (int row = 0; grid && row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                if (grid->CellSelected(row, column))
                    if (QAccessibleInterface* cell = cellAt(row, column))
                        cells << cell;
        return cells;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Readers cannot change the selection through the table; these calls report failure and leave
    // the grid alone.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Drops the cells even when the size stayed the same, which the check in At would not notice.
    void modelChange(QAccessibleTableModelChangeEvent*) override { Forget(); }

private:
    const CPQtGridTexts* Grid() const { return widget() ? CPQtGridOf(widget()) : nullptr; }
    // Const, with mutable fields, because At calls it from const questions. An id the toolkit no
    // longer knows is skipped, so nothing is deleted twice.
    void Forget() const
    {
        for (const QAccessible::Id id : std::as_const(fCells))
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
        fCells.clear();
    }

    mutable QHash<quint64, QAccessible::Id> fCells;
    mutable int fRows = -1, fColumns = -1;
};

GridAccessible* GridCell::Table() const
{
    // The cast gives null when the widget is currently read through some other interface, and the
    // header lists then come back empty.
    return fWidget ? dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(fWidget)) : nullptr;
}

QList<QAccessibleInterface*> GridCell::columnHeaderCells() const
{
    QAccessibleInterface* title = Table() ? Table()->At(Place::kColumnTitle, 0, fColumn) : nullptr;
    return title ? QList<QAccessibleInterface*>{title} : QList<QAccessibleInterface*>();
}

QList<QAccessibleInterface*> GridCell::rowHeaderCells() const
{
    QAccessibleInterface* title = Table() ? Table()->At(Place::kRowTitle, fRow, 0) : nullptr;
    return title ? QList<QAccessibleInterface*>{title} : QList<QAccessibleInterface*>();
}

} // namespace

// The interface is not registered here: the caller receives a new object and decides its lifetime.
QAccessibleInterface* CPQtMakeGridAccessible(QWidget& widget) { return new GridAccessible(&widget); }

void CPQtTellGridCurrentCell(QWidget& widget)
{
    // A widget without a grid is passed over, so this may be called for one whose mark is already
    // gone.
    if (CPQtGridOf(&widget))
        CPQtTellFocusChild(widget);
}
