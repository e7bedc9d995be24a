// A table view that turns its selected lines or columns into a chart: the
// menu of a header item ends with "Générer un graphique", it answers the
// chart-type commands 910 to 915 and makes opening a line or column open a
// chart. It draws no chart itself: OpenChart is the hook the application's
// table view answers by opening a chart window on the table.
#pragma once

#include "ui/CPAbstractGraphView.h"
#include "ui/tables/CPTableView.h"

class CPGraphTableView : public CPTableView {
public:
    // The owner is handed to the charts the view opens.
    CPGraphTableView(void* owner, CPTable* table, CPTableTopLeft* corner, CPTableHeader* columnHeader,
                     CPTableHeader* lineHeader, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                     int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    int16_t BuildHeaderMenu(CPTableHeaderView* headerView, int16_t headerItem, CPMenu& menu) override;
    void HandleHeaderMenuChoice(CPTableHeaderView* headerView, int16_t headerItem, bool inMenu,
                                int16_t item) override;
    // A line (kind 0) or a column (kind 1) opens as a chart where charts of it are allowed.
    void OpenHeaderItem(int16_t kind, int16_t index, bool flag) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    // The window title of a chart of the header item; empty here.
    virtual void GetChartTitle(int16_t kind, int16_t index, StringPtr out);
    // Nothing here: the application opens a chart window on the table.
    virtual void OpenChart(void* owner, int16_t kind, CPGraphicType chartType, ConstStringPtr title, bool flag);

    void* GetOwner() const { return fOwner; }
    CPGraphicType GetChartType() const { return fChartType; }
    // The items the table view put in the last menu built before the chart's.
    int16_t GetBaseMenuItemCount() const { return fBaseMenuItemCount; }

protected:
    // Whether a selection of that kind may become a chart.
    bool AllowsChartOf(uint8_t selectionKind) const;
    bool AllowsOrientation(int16_t kind) const;

    void* fOwner;
    int16_t fBaseMenuItemCount = 0;
    CPGraphicType fChartType = 0;
    bool fAllowOrientation1 = true;
    bool fAllowOrientation0 = true;
};
