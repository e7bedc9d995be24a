// The chart view interface: a view that shows one chart model with a chart
// type and display options, keeps a selected item, and announces its own
// changes with the class 'GRFV' (1 type, 2 colour mode, 3 selection).
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPGraph.h"
#include "ui/CPView.h"

// 0 curves, 1 areas, 2 markers, 3 joined markers, 4 bars, 5 pies.
using CPGraphicType = uint8_t;
// 0 the palette colour of the item index, 1 the colour stored with the item.
using CPGraphicColor = uint8_t;

constexpr OSType kCPGraphViewMessage = CPFourCC("GRFV");
constexpr CPGraphicType kCPGraphPies = 5;
constexpr CPGraphicType kCPGraphBars = 4;

// The chart commands: 910 + type, then grid, legend, value table, colour mode, values, percentages.
constexpr CPCommandID kCPCommandGraphFirstType = 910;
constexpr CPCommandID kCPCommandGraphLastType = 915;
constexpr CPCommandID kCPCommandGraphGrid = 920;
constexpr CPCommandID kCPCommandGraphLegend = 921;
constexpr CPCommandID kCPCommandGraphValueTable = 922;
constexpr CPCommandID kCPCommandGraphColorMode = 923;
constexpr CPCommandID kCPCommandGraphShowValue = 924;
constexpr CPCommandID kCPCommandGraphPerCent = 925;

class CPAbstractGraphView : public CPView, public CPBroadcaster {
public:
    CPAbstractGraphView(CPGraph* graph, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                        int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    CPGraph* GetGraph() const { return fGraph; }

    virtual void Rebuild() {}
    virtual void SetGraphicType(CPGraphicType type) = 0;
    virtual CPGraphicType GetGraphicType() const = 0;
    virtual void SetGraphicColor(CPGraphicColor mode) = 0;
    virtual CPGraphicColor GetGraphicColor() const = 0;
    virtual void SetShowGrid(bool show) = 0;
    virtual bool GetShowGrid() const = 0;
    virtual void SetShowLegend(bool show) = 0;
    virtual bool GetShowLegend() const = 0;
    // The data table beside the chart.
    virtual void SetShowValues(bool show) = 0;
    virtual bool GetShowValues() const = 0;
    // Values written at the items.
    virtual void SetShowValue(bool show) = 0;
    virtual bool GetShowValue() const = 0;
    virtual void SetShowPerCent(bool show) = 0;
    virtual bool GetShowPerCent() const = 0;
    virtual void SelectItem(int16_t serie, int16_t item) = 0;
    virtual void ClearSelection() = 0;
    virtual void OpenItem(int16_t serie, int16_t item) = 0;
    // Black below series 1.
    virtual void GetSerieColor(int16_t serie, RGBColor& out);
    // The stored colour in colour mode 1, else the palette colour of the item, which becomes the fore colour.
    virtual void GetItemColor(CPGraphicEnv& env, int16_t serie, int16_t item, RGBColor& out);
    virtual void SetSerieForeColor(CPGraphicEnv& env, int16_t serie) = 0;
    virtual void SetItemForeColor(CPGraphicEnv& env, int16_t serie, int16_t item) = 0;

private:
    CPGraph* fGraph;
};
