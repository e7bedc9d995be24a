// The bar chart view: for every category one to three three-dimensional bars
// side by side, or for stepped records up to three flat plates one behind the
// other, over the chart frame of the curve view.
#pragma once

#include "ui/platform/graphicBaseView.h"

class graphicChartsView : public graphicBaseView {
public:
    explicit graphicChartsView(QWidget* parent = nullptr);

    // Draws one bar between x0 and x1 over the baseline heights y0 and y1; answers its hit rectangle.
    virtual QRectF drawOneBar(QPainter& p, const CPChartFrame& f, float value, float percentage, double x0,
                              double y0, double x1, double y1, QColor color, bool selected, int precision);
    virtual QRectF drawOneBarSteps(QPainter& p, const CPChartFrame& f, float value, int place, double x, double y,
                                   double x2, double y2, double gap, QColor color, bool selected);

protected:
    void drawRect(QPainter& p, const QRectF& rect) override;
    virtual void drawCharts(QPainter& p, const QRectF& rect);
};
