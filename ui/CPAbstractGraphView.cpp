/*
 * Keeps the chart pointer and answers colour questions from the chart model, leaving display
 * options and selection to derived views.
 */
#include "ui/CPAbstractGraphView.h"

CPAbstractGraphView::CPAbstractGraphView(CPGraph* graph, CPWindow* window, CPPaneContainer* parent, int32_t id,
                                         int16_t left, int16_t top, int16_t width, int16_t height,
                                         uint64_t autoresize)
    : CPView(window, parent, id, left, top, width, height, autoresize), fGraph(graph)
{
}

void CPAbstractGraphView::GetSerieColor(int16_t serie, RGBColor& out)
{
    out = RGBColor{};
    if (serie >= 1)
        fGraph->GetSerieColor(serie, out);
}

void CPAbstractGraphView::GetItemColor(CPGraphicEnv& env, int16_t serie, int16_t item, RGBColor& out)
{
    double value = 0;
    // GetItem's value is not used here; when it returns false, even mode 1 falls back to the
    // palette colour.
    if (GetGraphicColor() == 1 && fGraph->GetItem(serie, item, value, out))
        return;
    env.SetChartColor(item, out);
}
