// The chart view that draws everything itself through the drawing
// environment, so that screen, printed page and PDF show the same chart:
// curves, areas, markers, joined markers, bars and pies, with a legend row,
// value axis, grid, category labels and written values.
#pragma once

#include "core/CPCommandHandler.h"
#include "ui/CPAbstractGraphView.h"

class CPGraphView : public CPAbstractGraphView, public CPCommandHandler, public CPListener {
public:
    CPGraphView(CPGraph* graph, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                int16_t width, int16_t height, uint64_t autoresize);
    ~CPGraphView() override;

    void SetGraphicType(CPGraphicType type) override;
    CPGraphicType GetGraphicType() const override { return fGraphicType; }
    void SetGraphicColor(CPGraphicColor mode) override;
    CPGraphicColor GetGraphicColor() const override { return fGraphicColor; }
    void SetShowGrid(bool show) override;
    bool GetShowGrid() const override { return fShowGrid; }
    void SetShowLegend(bool show) override;
    bool GetShowLegend() const override { return fShowLegend; }
    void SetShowValues(bool) override {}
    bool GetShowValues() const override { return false; }
    void SetShowValue(bool show) override;
    bool GetShowValue() const override { return fShowValue; }
    void SetShowPerCent(bool show) override;
    bool GetShowPerCent() const override { return fShowPerCent; }
    void SelectItem(int16_t serie, int16_t item) override;
    void ClearSelection() override;
    void OpenItem(int16_t serie, int16_t item) override;
    void SetSerieForeColor(CPGraphicEnv& env, int16_t serie) override;
    void SetItemForeColor(CPGraphicEnv& env, int16_t serie, int16_t item) override;

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    virtual void CalcLayout(const Rect& rect);
    virtual Rect GetPieRect(const Rect& bounds, int16_t serie) const;
    virtual void Refresh() { Invalidate(); }
    virtual void DrawItem(CPGraphicEnv& env, int16_t serie, int16_t item, bool shadowPass);
    virtual void DrawPoint(CPGraphicEnv& env, int16_t serie, int16_t item, double value);
    virtual void DrawValue(CPGraphicEnv& env, int16_t serie, int16_t item, int16_t h, int16_t v, double value);
    virtual void DrawChart(CPGraphicEnv& env, const Rect& bounds);
    virtual void DrawPies(CPGraphicEnv& env, const Rect& bounds);
    virtual bool HitTest(Point where, int16_t& serie, int16_t& item);
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t number, void* data) override;

    void Draw(CPGraphicEnv& env, const Rect& area) override;
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    bool GetToolTip(Point where, StringPtr text, Rect& area) override;
    bool GetHelpTag(Point where, StringPtr text, Rect& area) override { return GetToolTip(where, text, area); }

    // The layout of the last drawing or hit test.
    const Rect& GetPlotRect() const { return fPlotRect; }
    int16_t GetLabelWidth() const { return fLabelWidth; }
    int16_t GetPlotWidth() const { return fPlotWidth; }
    int16_t GetGroupWidth() const { return fGroupWidth; }
    int16_t GetBarWidth() const { return fBarWidth; }
    int16_t GetLabelHeight() const { return fLabelHeight; }
    int16_t GetPlotHeight() const { return fPlotHeight; }
    bool HasVerticalLabels() const { return fVerticalLabels; }
    int16_t GetZeroY() const { return fZeroY; }
    int16_t GetUnit() const { return fUnit; }
    double GetPixelsPerValue() const { return fPixelsPerValue; }
    int16_t GetPieCenterH() const { return fPieCenterH; }
    int16_t GetPieCenterV() const { return fPieCenterV; }
    int16_t GetPieRadius() const { return fPieRadius; }
    int16_t GetSelectedSerie() const { return fSelectedSerie; }
    int16_t GetSelectedItem() const { return fSelectedItem; }
    bool GetShadow() const { return fShadow; }
    void SetShadow(bool on) { fShadow = on; }

    // Item positions of the curve, area and point charts.
    int16_t ItemX(int16_t item) const;
    int16_t ValueY(double value) const;

private:
    // The widths the layout measures, kept from the last environment seen
    // so that hit tests and tool tips lay out like the drawing.
    void MeasureTexts(CPGraphicEnv& env);
    // The value, or its share of the series total, as the chart writes it.
    void ValueText(int16_t serie, double value, StringPtr out);
    bool IsSelected(int16_t serie, int16_t item) const { return serie == fSelectedSerie && item == fSelectedItem; }

    CPGraphicType fGraphicType = 4;
    CPGraphicColor fGraphicColor = 1;
    bool fShowLegend = true;
    bool fShowValue = true;
    bool fShowPerCent = false;
    bool fShadow = true;
    int16_t fMargin = 5;
    bool fShowGrid = true;
    int16_t fSelectedSerie = 0;
    int16_t fSelectedItem = 0;
    int16_t fExplode = 15;
    int16_t fMarkerSize = 8;
    Rect fPlotRect;
    int16_t fLabelWidth = 0;
    int16_t fPlotWidth = 0;
    int16_t fGroupWidth = 0;
    int16_t fBarWidth = 0;
    int16_t fLabelHeight = 0;
    int16_t fPlotHeight = 0;
    bool fVerticalLabels = false;
    int16_t fZeroY = 0;
    int16_t fUnit = 0;
    int16_t fPieCenterH = 0;
    int16_t fPieCenterV = 0;
    int16_t fPieRadius = 0;
    double fScaleMin = 0;
    double fScaleMax = 0;
    int16_t fMinMantissa = 0;
    int16_t fMaxMantissa = 0;
    int16_t fPower = 0;
    double fPixelsPerValue = 0;
    int16_t fZeroWidth = 6;
    int16_t fAbcWidth = 18;
    bool fColor = true;
};

// Degrees and radians as the charts convert them.
constexpr double kCPGraphDegreesToRadians = 0.017453333333333335;
constexpr double kCPGraphRadiansToDegrees = 57.29564553093965;
