// The table view of a group analysis in a window of its own: it asks the
// analysis for its window and its currencies by id, and a cell clicked
// opens the cell's operations through the analysis.
#pragma once

#include "analyses/QLMUserAnalyse.h"
#include "app/QLMTableView.h"
#include "group/QLMUserPreferences.h"

#include <memory>

class QLMUserAnalyseTableHost : public QLMTableModule {
public:
    explicit QLMUserAnalyseTableHost(QLMUserAnalyse& analyse) : fAnalyse(analyse) {}
    CPWindowOwner* GetWindowOwner() override { return &fAnalyse; }
    int16_t GetReferenceCurrency() const override
    {
        return fAnalyse.GetGroup().GetDeviseIdByCode(fAnalyse.GetGroup().GetMainDeviseCode());
    }
    int16_t GetCurrency() const override { return fAnalyse.GetGroup().GetDeviseIdByCode(fAnalyse.GetCurrency()); }

private:
    QLMUserAnalyse& fAnalyse;
};

class QLMUserAnalyseTableView : public QLMTableView {
public:
    QLMUserAnalyseTableView(QLMUserAnalyse& analyse, QLMTableModule& host, QLMContainer* application,
                            CPWindow* window, int32_t pane, const Rect& frame)
        : QLMTableView(host, application, nullptr, analyse.GetModuleId(), nullptr, nullptr,
                       &analyse.GetAnalyseTable(), &analyse.GetAnalyseTopLeft(), &analyse.GetAnalyseColumns(),
                       &analyse.GetAnalyseRows(), window, window, pane, frame.left, frame.top,
                       int16_t(frame.right - frame.left), int16_t(frame.bottom - frame.top),
                       kCPWidthFollows | kCPHeightFollows),
          fAnalyse(analyse)
    {
    }
    int32_t OpenCell(int16_t column, int16_t line, int16_t value, bool) override
    {
        const CPTableCell cell = ToTableCell(column, line);
        return fAnalyse.OpenCellDetail(cell.first, cell.second, value) ? column + int32_t(line) * CountColumns() : 0;
    }

private:
    QLMUserAnalyse& fAnalyse;
};
