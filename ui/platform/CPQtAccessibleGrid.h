// A drawn grid (a computed table's cells view) as a screen reader's table: its cells read as table cells
// with their texts, each under its column's and its line's title, the cell the keys are on read as focused
// and told as it moves. The interfaces ask the grid anew at each question through the widget, and answer
// nothing once the widget or its grid has gone.
#pragma once

#include <QRect>
#include <QString>

class QAccessibleInterface;
class QWidget;

// What the widget draws as a grid; rows and columns from 0, rectangles in the widget's coordinates.
class CPQtGridTexts {
public:
    virtual ~CPQtGridTexts() = default;
    virtual int GridRows() const = 0;
    virtual int GridColumns() const = 0;
    virtual QString CellText(int row, int column) const = 0;
    virtual QString RowTitle(int row) const = 0;
    virtual QString ColumnTitle(int column) const = 0;
    virtual QRect CellRect(int row, int column) const = 0;
    // The cell the keys are on, false for none; whether a cell is selected.
    virtual bool CurrentCell(int& row, int& column) const = 0;
    virtual bool CellSelected(int row, int column) const = 0;
};

// The table interface of a widget marked as a grid (CPQtMarkAsGrid).
QAccessibleInterface* CPQtMakeGridAccessible(QWidget& widget);

// The grid's cell the keys are on moved, or the widget took the keys: readers are told that cell has the focus
// (after the toolkit has told them of the widget).
void CPQtTellGridCurrentCell(QWidget& widget);
