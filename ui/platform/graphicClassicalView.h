// The curve chart view: up to three series over a row of categories, as
// three-dimensional ribbons one behind the other on a slanted floor, or as
// flat polylines (with or without point circles) offset by depth.
#pragma once

#include "ui/platform/graphicBaseView.h"

class graphicClassicalView : public graphicBaseView {
public:
    explicit graphicClassicalView(QWidget* parent = nullptr);

    void setGraphic3D(bool flag);
    void setGraphic2D(bool flag);
    void setGraphic2D_Pointe(bool flag);
    void setLine(bool flag);
    void setShadow(bool flag);
    bool graphic3D() const { return (type & 1) != 0; }
    bool graphic2D() const { return (type & 2) != 0; }
    bool graphic2D_Pointe() const { return (type & 4) != 0; }
    bool line() const { return fLine; }
    bool shadow() const { return fShadow; }
    int64_t modeBits() const { return type; }

    // Which series goes at which depth step, back to front: (series, step).
    std::vector<std::pair<int, int>> seriesArrangement() const;

    // Geometry of two points A and B.
    static double coeffeDir(double ax, double ay, double bx, double by) { return (ay - by) / (ax - bx); }
    static double ordonneeALorigine(double ax, double ay, double bx, double by)
    {
        return (ay * bx - by * ax) / (bx - ax);
    }
    static double abscisseAuPointDordonne0(double ax, double ay, double bx, double by)
    {
        return (ax * by - bx * ay) / (by - ay);
    }
    // Where y = a x + b meets the circle; out1 the left one; both the centre when they do not meet.
    static void rechercherIntersectionAffine(double a, double b, double x0, double y0, double r, QPointF& out1,
                                             QPointF& out2);
    static QRectF getRectFromPoint(QPointF p) { return QRectF(p.x() - 15, p.y() - 15, 30, 30); }

protected:
    void drawRect(QPainter& p, const QRectF& rect) override;
    virtual void drawClassical(QPainter& p, const QRectF& rect);
    virtual void drawFaceArriereAvantProfondeur(QPainter& p, const CPChartFrame& f, int serie, const QColor& color,
                                                int offset);
    virtual void drawContour(QPainter& p, const CPChartFrame& f, int serie, const QColor& color, int offset);
    virtual void drawAllPoints(QPainter& p, const CPChartFrame& f, int serie, int offset);
    virtual void drawCourbe2D(QPainter& p, const CPChartFrame& f, int serie, const QColor& color, int offset);
    void drawPoint(QPainter& p, QPointF point, int serie, bool selected);

    // Point of record i (0-based) of a series at an offset, and its zero point.
    QPointF pointOf(const CPChartFrame& f, size_t i, int serie, int offset) const;
    QPointF zeroOf(const CPChartFrame& f, size_t i, int offset) const;
    double centreOf(const CPChartFrame& f, size_t i) const { return f.xL + (double(i) + 0.5) * f.s; }

private:
    int64_t type = 1;
    bool fShadow = true;
    bool fLine = true;
};

// The depth steps of a depth P: 0, P div 3, 2P div 3, P.
inline int CPChartDepthStep(int P, int k)
{
    return k == 0 ? 0 : k == 1 ? P / 3 : k == 2 ? (2 * P) / 3 : P;
}
