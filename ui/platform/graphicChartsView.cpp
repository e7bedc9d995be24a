/*
 * Draws the bar chart on the frame computed by the base view. drawRect sets the print scale and
 * lets the base paint, then drawCharts walks the records from left to right and hands their values
 * to drawOneBar or, for stepped records, to drawOneBarSteps. Both give depth by shifting corners
 * equally right and up. The rectangle they return is stored in the record for click matching, so
 * the hit areas are those of the latest draw.
 */
#include "ui/platform/graphicChartsView.h"

#include <cmath>

namespace {

// Position of v in the value range, 0 at ymin and 1 at ymax. A range of zero height gives 0
// instead of dividing by zero. For -50 to 150, the value 0 gives 0.25 and 100 gives 0.75.
double Fraction(const CPChartFrame& f, double v)
{
    return f.ymax == f.ymin ? 0 : (v - f.ymin) / (f.ymax - f.ymin);
}

} // namespace

graphicChartsView::graphicChartsView(QWidget* parent) : graphicBaseView(parent) {}

void graphicChartsView::drawRect(QPainter& p, const QRectF& rect)
{
    // The scale must be set first because depth() and lw() multiply by it. Titles follow the bars
    // so that they lie on top.
    setPrinting(rect);
    graphicBaseView::drawRect(p, rect);
    drawCharts(p, rect);
    drawTitle(p, rect);
    resetPrinting(rect);
}

void graphicChartsView::drawCharts(QPainter& p, const QRectF& rect)
{
    if (theElements.empty())
        return;
    const CPChartFrame f = chartFrame(rect);
    drawChartFrame(p, f);
    const double s = f.s, g = s / barGapDivisor;
    double x = f.xL;
    for (auto& owned : theElements) {
        graphicElementsCharts& e = *owned;
        const double x2 = x + s;
        drawCategoryTick(p, f, x);
        auto bar = [&](int n, double a, double b) {
            e.rect[n] = drawOneBar(p, f, e.value[n], e.pourcentage[n], a, f.y(a), b, f.y(b), e.color(n), e.select[n],
                                   e.precision);
        };
        double xEnd = x2;
        double labelY = (f.y(x) + f.y(x2)) / 2;
        if (e.type == 1)
            bar(1, x + g, x2 - g);
        else if (e.type == 2 || e.type == 3) {
            // With a slot of 100 and a divisor of 20 the gap is 5: two bars get 45 each, from 5 to
            // 50 and 50 to 95, and three get 30 each.
            const double w = (s - 2 * g) / e.type;
            double a = x + g;
            for (int n = 1; n <= e.type; ++n, a += w)
                bar(n, a, a + w);
            // After the loop a is the right edge of the last bar. It ends the label span and is
            // also where the next record starts.
            xEnd = a;
            labelY = (f.y(a - w) + f.y(a)) / 2;
        } else if (e.type == 4)
            for (int n = 3; n >= 1; --n)
                e.rect[n] = drawOneBarSteps(p, f, e.value[n], n, x, f.y(x), x2, f.y(x2), g, e.color(n), e.select[n]);
        drawCategoryLabel(p, e, x, xEnd, labelY);
        x = xEnd;
    }
}

QRectF graphicChartsView::drawOneBar(QPainter& p, const CPChartFrame& f, float v, float percentage, double x0,
                                     double y0, double x1, double y1, QColor color, bool selected, int precision)
{
    const double D = depth();
    double r = color.redF(), g = color.greenF(), b = color.blueF();
    const double a = color.alphaF();
    if (selected) {
        r *= 0.3;
        g *= 0.3;
        b *= 0.3;
    }
    // Z is the height of zero, V that of the value, L and U the lower and upper of the two, each
    // at both ends of the sloping baseline. With H 200 and a range of -50 to 150, zero lies 50
    // above the baseline and the value 100 lies 150 above it.
    const double zero = f.H * Fraction(f, 0), level = f.H * Fraction(f, v);
    const double Z0 = y0 + zero, Z1 = y1 + zero, V0 = y0 + level, V1 = y1 + level;
    const bool up = v > 0;
    const double L0 = up ? Z0 : V0, L1 = up ? Z1 : V1, U0 = up ? V0 : Z0, U1 = up ? V1 : Z1;
    // Later faces paint over earlier ones, so the front, right side and top come last. A
    // translucent colour lets the earlier faces show through.
    drawPlan(p, {x0, L0}, {x0 + D, L0 + D}, {x1 + D, L1 + D}, {x1, L1}, r, g, b, a);
    if (up)
        drawPlan(p, {x0 + D, L0 + D}, {x0 + D, U0 + D}, {x1 + D, U1 + D}, {x1 + D, L1 + D}, r, g, b, a);
    else
        drawPlan(p, {x0 + D, U0 + D}, {x0, U0}, {x0, L0}, {x0 + D, L0 + D}, r, g, b, a);
    drawPlan(p, {x0, Z0}, {x0, V0}, {x1, V1}, {x1, Z1}, r, g, b, a);
    drawPlan(p, {x1 + D, U1 + D}, {x1, U1}, {x1, L1}, {x1 + D, L1 + D}, r, g, b, a);
    drawPlan(p, {x0, U0}, {x0 + D, U0 + D}, {x1 + D, U1 + D}, {x1, U1}, r, g, b, a);
    const double low = up ? L1 : L0, high = up ? U0 + D : U1 + D;
    if (fDisplayValues) {
        // A temporary record lets valueLabel apply the percentage mode and precision to this
        // single value.
        graphicElementsCharts e;
        e.value[1] = v;
        e.pourcentage[1] = percentage;
        e.precision = precision;
        const QString label = valueLabel(e, 1);
        const double labelHeight = textSize(label).height();
        drawTextAngle(p, label, QPointF((x0 + x1) / 2 + labelHeight / 2, U0 + 10),
                      1.5 * labelHeight < x1 - x0 ? 65 : 90);
    }
    return QRectF(x0, low, x1 - x0, high - low);
}

// Draws a thin plate at the height of the value, not a column from zero. k chooses the depth
// layer; drawCharts counts from 3 down to 1 so that nearer plates cover farther ones.
QRectF graphicChartsView::drawOneBarSteps(QPainter& p, const CPChartFrame& f, float v, int k, double x, double b0,
                                          double x2, double b1, double gap, QColor color, bool selected)
{
    double r = color.redF(), g = color.greenF(), b = color.blueF();
    const double a = color.alphaF();
    if (selected) {
        r *= 0.3;
        g *= 0.3;
        b *= 0.3;
    }
    // Integer division: a depth of 50 gives layers of 16, so the plates span 0 to 16, 16 to 32 and
    // 32 to 48.
    const int t = depth() / 3;
    const double d1 = (k - 1) * t, d2 = k * t;
    const double X0 = x + gap, X1 = x2 - gap;
    const double thick = 10 * lw();
    const bool up = v > 0;
    // V is the face at the value and O the opposite one. The thickness lies below V for a positive
    // value and above it otherwise.
    auto V = [&](double base) { return base + f.H * Fraction(f, v); };
    auto L = [&](double base) { return up ? V(base) - thick : V(base); };
    auto U = [&](double base) { return up ? V(base) : V(base) + thick; };
    auto O = [&](double base) { return up ? L(base) : U(base); };
    auto P = [](double px, double py, double d) { return QPointF(px + d, py + d); };
    drawPlan(p, P(X0, L(b0), d1), P(X0, L(b0), d2), P(X1, L(b1), d2), P(X1, L(b1), d1), r, g, b, a);
    drawPlan(p, P(X0, U(b0), d2), P(X0, U(b0), d1), P(X0, L(b0), d1), P(X0, L(b0), d2), r, g, b, a);
    drawPlan(p, P(X0, O(b0), d2), P(X0, V(b0), d2), P(X1, V(b1), d2), P(X1, O(b1), d2), r, g, b, a);
    drawPlan(p, P(X0, O(b0), d1), P(X0, V(b0), d1), P(X1, V(b1), d1), P(X1, O(b1), d1), r, g, b, a);
    drawPlan(p, P(X1, U(b1), d2), P(X1, U(b1), d1), P(X1, L(b1), d1), P(X1, L(b1), d2), r, g, b, a);
    drawPlan(p, P(X0, U(b0), d1), P(X0, U(b0), d2), P(X1, U(b1), d2), P(X1, U(b1), d1), r, g, b, a);
    char text[64];
    FormatTrimmedValue(text, sizeof text, v);
    const QString label = QString::fromLatin1(text);
    const double labelHeight = textSize(label).height();
    drawTextAngle(p, label,
                  QPointF((x + x2) / 2 + gap + d1 + labelHeight / 2, V(b0) + thick + d1 + (up ? -gap : gap)),
                  1.5 * labelHeight < x2 - x ? 65 : 90);
    const double height = thick + depth() + (up ? b0 - b1 : b1 - b0);
    return QRectF(X0 + d1, (up ? L(b1) : L(b0)) + d1, x2 - x, height);
}
