/*
 * Draws each series as a curve over the records, either as a filled slab with depth or as a flat
 * line with optional circles and shadow. The type bits choose the form: exactly 1 is 3D, bit 2 is
 * flat and bit 4 adds circles. drawClassical paints the frame and categories, then takes the
 * series from back to front as seriesArrangement orders them. While drawing, each point's hit
 * rectangle is written into its record, so clicks are matched against the latest drawing.
 */
#include "ui/platform/graphicClassicalView.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

graphicClassicalView::graphicClassicalView(QWidget* parent) : graphicBaseView(parent) {}

// Either argument selects 3D; assigning 1 also drops the flat and circle bits.
void graphicClassicalView::setGraphic3D(bool)
{
    type = 1;
    update();
}

// Leaving 3D gives plain flat curves whatever the flag. Otherwise only bit 2 changes: from 6,
// false gives 4, with which drawClassical draws the frame but no curves.
void graphicClassicalView::setGraphic2D(bool flag)
{
    if (type & 1)
        type = 2;
    else
        type = flag ? (type | 2) : (type & ~int64_t(2));
    update();
}

// Leaving 3D sets 6, since circles are drawn only in the flat form and need bit 2 as well.
// Otherwise only bit 4 changes, so 6 with false becomes 2.
void graphicClassicalView::setGraphic2D_Pointe(bool flag)
{
    if (type & 1)
        type = 6;
    else
        type = flag ? (type | 4) : (type & ~int64_t(4));
    update();
}

void graphicClassicalView::setLine(bool flag)
{
    fLine = flag;
    update();
}

void graphicClassicalView::setShadow(bool flag)
{
    fShadow = flag;
    update();
}

// Cuts the line y = ax + b with the circle of radius r around (x0, y0) by solving the quadratic in
// x. out1 has the smaller x, which drawCourbe2D relies on. For y = 2, centre (5, 2) and radius 3,
// d is 9 and the cuts are at x = 2 and 8. Without a cut both results are the centre.
void graphicClassicalView::rechercherIntersectionAffine(double a, double b, double x0, double y0, double r,
                                                        QPointF& out1, QPointF& out2)
{
    const double f = a * b - x0 - a * y0;
    const double g = a * a + 1;
    const double d = f * f - (y0 * y0 + x0 * x0 + b * b - 2 * b * y0 - r * r) * g;
    if (d < 0) {
        out1 = out2 = QPointF(x0, y0);
        return;
    }
    const double x1 = (-f - std::sqrt(d)) / g;
    const double x2 = (std::sqrt(d) - f) / g;
    out1 = QPointF(x1, a * x1 + b);
    out2 = QPointF(x2, a * x2 + b);
}

// The series of the current period comes last and so lies in front. Combinations not listed give
// an empty list, and then no curve is drawn.
std::vector<std::pair<int, int>> graphicClassicalView::seriesArrangement() const
{
    const bool flat = !(type == 1);
    const int p = fPeriod, t = fTypeOfGraph;
    // Back to front: (series, depth step).
    if (p == 1 && t == 1)
        return {{1, 1}};
    // In 3D a slab reaches from its step to the next, so two series take steps 2 and 0 and leave a
    // layer free between them. Flat curves have no thickness and take 2 and 1.
    if (p == 1 && t == 2)
        return flat ? std::vector<std::pair<int, int>>{{2, 2}, {1, 1}} : std::vector<std::pair<int, int>>{{2, 2}, {1, 0}};
    if (p == 1 && t == 3)
        return {{3, 2}, {2, 1}, {1, 0}};
    if (p == 2 && t == 2)
        return flat ? std::vector<std::pair<int, int>>{{1, 2}, {2, 1}} : std::vector<std::pair<int, int>>{{1, 2}, {2, 0}};
    if (p == 2 && t == 3)
        return {{3, 2}, {1, 1}, {2, 0}};
    if (p == 3)
        return {{2, 2}, {1, 1}, {3, 0}};
    return {};
}

// The offset moves the point equally right and up, which places it deeper in the picture. i must
// be a valid record index.
QPointF graphicClassicalView::pointOf(const CPChartFrame& f, size_t i, int serie, int offset) const
{
    const double c = centreOf(f, i);
    return QPointF(c + offset, f.level(theElements[i]->value[serie], c) + offset);
}

QPointF graphicClassicalView::zeroOf(const CPChartFrame& f, size_t i, int offset) const
{
    const double c = centreOf(f, i);
    return QPointF(c + offset, f.level(0, c) + offset);
}

void graphicClassicalView::drawRect(QPainter& p, const QRectF& rect)
{
    setPrinting(rect);
    graphicBaseView::drawRect(p, rect);
    drawClassical(p, rect);
    drawTitle(p, rect);
    resetPrinting(rect);
}

void graphicClassicalView::drawClassical(QPainter& p, const QRectF& rect)
{
    if (theElements.empty())
        return;
    const CPChartFrame f = chartFrame(rect);
    drawChartFrame(p, f);
    for (size_t i = 0; i < theElements.size(); ++i) {
        const double x = f.xL + double(i) * f.s, x2 = x + f.s;
        drawCategoryTick(p, f, x);
        drawCategoryLabel(p, *theElements[i], x, x2, (f.y(x) + f.y(x2)) / 2);
    }
    const int P = depth();
    const bool threeD = type == 1;
    const bool flat = (type & 2) != 0;
    // Without the 3D form or bit 2 only the frame, ticks and category labels remain.
    if (!threeD && !flat)
        return;
    for (auto [serie, step] : seriesArrangement()) {
        // The first record's colour serves for the whole series; the early return above guarantees
        // that there is one.
        const QColor color = theElements.front()->color(serie);
        const int o = CPChartDepthStep(P, step);
        if (threeD) {
            // The far face goes first, then the ribbon joining the faces, then the near face,
            // which covers them. Labels and markers come last to stay visible.
            drawFaceArriereAvantProfondeur(p, f, serie, color, CPChartDepthStep(P, step + 1));
            drawContour(p, f, serie, color, o);
            drawFaceArriereAvantProfondeur(p, f, serie, color, o);
            drawAllPoints(p, f, serie, o);
        } else
            drawCourbe2D(p, f, serie, color, o);
    }
}

// Fills the area between the curve and the zero line at depth o. Values below zero hang beneath
// that line within the same closed path.
void graphicClassicalView::drawFaceArriereAvantProfondeur(QPainter& p, const CPChartFrame& f, int serie,
                                                          const QColor& color, int o)
{
    QPainterPath face;
    face.moveTo(zeroOf(f, 0, o));
    for (size_t i = 0; i < theElements.size(); ++i)
        face.lineTo(pointOf(f, i, serie, o));
    face.lineTo(zeroOf(f, theElements.size() - 1, o));
    face.closeSubpath();
    QLinearGradient shading(QPointF(f.xL, 0), QPointF(f.xR, 0));
    for (int i = 0; i <= 10; ++i) {
        const double t = -1 + i * 0.2;
        // t runs from -1 at the left to 1 at the right, so the face darkens across the chart: a
        // component of 0.5 becomes 0.87 at the left and about 0.41 at the right. The clamp is
        // needed because 0.8 would reach 1.17, outside the range QColor accepts.
        auto at = [t](double c) { return std::clamp(c - 0.231464737793852 * t + 0.138535262206148, 0.0, 1.0); };
        shading.setColorAt(i / 10.0, QColor::fromRgbF(float(at(color.redF())), float(at(color.greenF())),
                                                      float(at(color.blueF())), color.alphaF()));
    }
    p.fillPath(face, shading);
}

void graphicClassicalView::drawContour(QPainter& p, const CPChartFrame& f, int serie, const QColor& color, int o)
{
    const int D1 = CPChartDepthStep(depth(), 1);
    const double r = color.redF(), g = color.greenF(), b = color.blueF(), a = color.alphaF();
    auto plane = [&](QPointF A, QPointF B, double alpha) {
        drawPlan(p, A, B, B + QPointF(D1, D1), A + QPointF(D1, D1), r, g, b, alpha);
    };
    // Starting on the zero line makes the first plane the left end wall.
    QPointF previous = zeroOf(f, 0, o);
    for (size_t i = 0; i < theElements.size(); ++i) {
        const QPointF point = pointOf(f, i, serie, o);
        if (i > 0) {
            const float v0 = theElements[i - 1]->value[serie], v1 = theElements[i]->value[serie];
            // Between values of opposite sign the ribbon is split at the zero line. A value of
            // exactly 0 already lies on it and needs no extra point.
            if ((v0 < 0 && v1 > 0) || (v0 > 0 && v1 < 0)) {
                const double xz = abscisseAuPointDordonne0(centreOf(f, i - 1), v0, centreOf(f, i), v1);
                const QPointF zero(xz + o, f.level(0, xz) + o);
                plane(previous, zero, a);
                previous = zero;
            }
        }
        plane(previous, point, a);
        theElements[i]->rect[serie] = getRectFromPoint(point);
        previous = point;
    }
    const size_t last = theElements.size() - 1;
    plane(zeroOf(f, last, o), pointOf(f, last, serie, o), a);
    // The floor along the zero line is half transparent, whatever the alpha of the series.
    plane(zeroOf(f, 0, o), zeroOf(f, last, o), 0.5);
}

void graphicClassicalView::drawAllPoints(QPainter& p, const CPChartFrame& f, int serie, int o)
{
    const int P = depth();
    for (size_t i = 0; i < theElements.size(); ++i) {
        const graphicElementsCharts& e = *theElements[i];
        const QPointF point = pointOf(f, i, serie, o);
        if (fDisplayValues) {
            const QString label = valueLabel(e, serie);
            // The sign is taken from the number actually shown, so that a negative label runs
            // downwards, away from the curve.
            const double shown = fPourcentages ? e.pourcentage[serie] : e.value[serie];
            double angle = 1.5 * textSize(label).height() < f.s ? 65 : 90;
            if (shown < 0)
                angle = -angle;
            drawTextAngle(p, label, point + QPointF(P / 6, P / 6), angle);
        }
        drawPoint(p, point, serie, e.select[serie]);
    }
}

// Collects the whole series in one path and strokes it once, while labels are drawn along the way.
// With fLine off, circles are drawn even without bit 4, so the series does not vanish.
void graphicClassicalView::drawCourbe2D(QPainter& p, const CPChartFrame& f, int serie, const QColor& color, int o)
{
    const int P = depth();
    const double w = lw();
    const double radius = 3.5 * w;
    const bool points = (type & 4) != 0;
    QPainterPath path;
    QPointF remembered;
    bool hasRemembered = false;
    QPointF previous;
    for (size_t i = 0; i < theElements.size(); ++i) {
        graphicElementsCharts& e = *theElements[i];
        const QPointF point = pointOf(f, i, serie, o);
        if (points || !fLine)
            path.addEllipse(QRectF(point.x() - radius, point.y() - radius, 2 * radius, 2 * radius));
        if (fLine) {
            if (i == 0 && !points)
                path.moveTo(point);
            else if (!points)
                path.lineTo(point);
            else if (i > 0) {
                // The circles are hollow, so the segment runs from edge to edge instead of centre
                // to centre. With radius 3.5 and level points at x = 100 and 150 it goes from
                // 103.5 to 146.5. Taking the right cut of the previous circle and the left cut of
                // this one requires x to grow with i.
                const double a = coeffeDir(previous.x(), previous.y(), point.x(), point.y());
                const double b = ordonneeALorigine(previous.x(), previous.y(), point.x(), point.y());
                QPointF left, right, left2, right2;
                rechercherIntersectionAffine(a, b, previous.x(), previous.y(), radius, left, right);
                rechercherIntersectionAffine(a, b, point.x(), point.y(), radius, left2, right2);
                path.moveTo(right);
                path.lineTo(left2);
            }
        }
        if (fDisplayValues) {
            const QString label = valueLabel(e, serie);
            const double shown = fPourcentages ? e.pourcentage[serie] : e.value[serie];
            double angle = 1.5 * textSize(label).height() < f.s ? 65 : 90;
            const double k = points ? 2 * w : 10 * w;
            if (shown < 0)
                angle = -angle;
            drawTextAngle(p, label, QPointF(point.x() + P / 6 + k, point.y() + P / 6 + (shown < 0 ? -k : k)),
                          angle);
        }
        // A selection in any series marks the record; if several are marked, the last one wins.
        if (e.select[1] || e.select[2] || e.select[3]) {
            remembered = point;
            hasRemembered = true;
        }
        e.rect[serie] = getRectFromPoint(point);
        previous = point;
    }
    QColor solid = color;
    solid.setAlphaF(1.0);
    // Moving by P - o puts the shadow of each series at full depth: with depth 50 and offset 16 it
    // moves by 34. It is stroked first so that the curve covers it.
    if (P > 0 && fShadow)
        p.strokePath(path.translated(P - o, P - o), QPen(QColor::fromRgbF(0, 0, 0, 0.25), 2 * w));
    p.strokePath(path, QPen(solid, 2 * w));
    // The marker is drawn after the stroke to lie on top, and only for the series whose flag is
    // set in the selected record.
    if (hasRemembered && fSelectedElement)
        drawPoint(p, remembered, serie, fSelectedElement->select[serie]);
}

// Callers may pass every point, as unselected ones return at once. The painter state is saved
// because the pen and brush change here.
void graphicClassicalView::drawPoint(QPainter& p, QPointF point, int, bool selected)
{
    if (!selected)
        return;
    p.save();
    const QPointF tip = point + QPointF(5, 15);
    p.setPen(QPen(Qt::black, 2 * lw()));
    p.drawLine(point, tip);
    // The marker: a yellow disc of 16 points.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 214, 0));
    p.drawEllipse(QRectF(tip.x() - 8, tip.y() - 8, 16, 16));
    p.restore();
}
