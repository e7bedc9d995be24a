// A table view that turns its selected lines or columns into a chart: its
// contextual menu ends with "Générer un graphique", it answers the chart-type
// commands 910 to 915 and makes its line or column action open a chart. It
// draws no chart itself: OpenChart is the hook the application's table view
// answers by opening a chart window on the table.
//
// CPGraphTableBase stands for the parts of the data viewer's table view that
// these commands rest on: its own contextual items and choices, its line or
// column action, command 903 and the kind of its selection.
#pragma once

#include "ui/CPAbstractGraphView.h"

#include "core/CPCommandHandler.h"

class CPMenu;

// Kinds of a table selection: whole lines (orientation 0), whole columns (orientation 1), a block of cells.
enum : int16_t {
    kCPTableSelectionNone = 0,
    kCPTableSelectionLines = 1,
    kCPTableSelectionColumns = 2,
    kCPTableSelectionCells = 3,
};
// Applies the line or column action to the first selected line or column.
constexpr CPCommandID kCPCommandTableHeaderAction = 903;

class CPGraphTableBase : public CPCommandHandler {
public:
    // The contextual menu, its choice and the line or column action; by
    // default the table's own (the Table hooks below).
    virtual int16_t BuildContextMenu(CPMenu& menu) { return BuildTableContextMenu(menu); }
    virtual void DoContextMenuChoice(int16_t index, bool fromMenu, int16_t choice)
    {
        DoTableContextMenuChoice(index, fromMenu, choice);
    }
    virtual void DoHeaderAction(int16_t orientation, int16_t index, bool flag)
    {
        DoTableHeaderAction(orientation, index, flag);
    }
    virtual int16_t GetSelectionKind() const = 0;
    // The first selected line or column, -1 when there is none.
    virtual int16_t GetFirstSelectedIndex() const = 0;

    // 903 is enabled for a selection of lines or columns.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

protected:
    // The table's own items (their count), choices and action.
    virtual int16_t BuildTableContextMenu(CPMenu& /*menu*/) { return 0; }
    virtual void DoTableContextMenuChoice(int16_t /*index*/, bool /*fromMenu*/, int16_t /*choice*/) {}
    virtual void DoTableHeaderAction(int16_t /*orientation*/, int16_t /*index*/, bool /*flag*/) {}
};

class CPGraphTableView : public CPGraphTableBase {
public:
    explicit CPGraphTableView(void* owner) : fOwner(owner) {}

    int16_t BuildContextMenu(CPMenu& menu) override;
    void DoContextMenuChoice(int16_t index, bool fromMenu, int16_t choice) override;
    void DoHeaderAction(int16_t orientation, int16_t index, bool flag) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    // The window title of a chart; empty here.
    virtual void GetChartTitle(int16_t orientation, int16_t index, StringPtr out);
    // Nothing here: the application opens a chart window on the table.
    virtual void OpenChart(void* owner, int16_t orientation, CPGraphicType chartType, ConstStringPtr title,
                           bool flag);

    void* GetOwner() const { return fOwner; }
    CPGraphicType GetChartType() const { return fChartType; }
    int16_t GetBaseMenuItemCount() const { return fBaseMenuItemCount; }

protected:
    // Whether a selection of that kind may become a chart.
    bool AllowsChartOf(int16_t selectionKind) const;
    bool AllowsOrientation(int16_t orientation) const;

    void* fOwner;
    int16_t fBaseMenuItemCount = 0;
    CPGraphicType fChartType = 0;
    bool fAllowOrientation1 = true;
    bool fAllowOrientation0 = true;
};
