/*
 * Builds each pie's mesh when its record is created, then draws from a cached picture. The
 * creation functions fill slots 1 to 3 and compute points and normals in scene coordinates. On a
 * paint, drawRect asks createImageGL for a square picture; that calls renderScene when the size or
 * the hash from State has changed. drawRect then adds the reflection and the titles. A click runs
 * renderScene again with slice ids as colours and reads one pixel back. View coordinates run y-up,
 * image rows top first.
 */
#include "ui/platform/camembert.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Maps the model range -7..7 linearly onto -1.58..1.58: 3.5 becomes 3.16 * 3.5 / 14 = 0.79. The
// subtracted term is zero because the model range is symmetric.
float ToScene(float v)
{
    return ((kCamembertSceneMax - kCamembertSceneMin) * v - (kCamembertModelMax + kCamembertModelMin) *
                                                                kCamembertSceneMax) /
           (kCamembertModelMax - kCamembertModelMin);
}

CPVector3 Sub(CPVector3 a, CPVector3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

CPVector3 Cross(CPVector3 a, CPVector3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool Outside(CPVector3 p)
{
    for (float v : {p.x, p.y, p.z})
        if (v < kCamembertSceneMin || v > kCamembertSceneMax)
            return true;
    return false;
}

// The camera: translation, rotation about x by theta, about y by phi; then the frustum.
struct Camera {
    double cosPhi, sinPhi, cosTheta, sinTheta, tz;
    int c;
    CPVector3 Eye(CPVector3 v) const
    {
        // The turn about y comes first and its z1 feeds the turn about x; swapped, the same angles
        // would give another view.
        const double x1 = cosPhi * v.x + sinPhi * v.z, z1 = -sinPhi * v.x + cosPhi * v.z, y1 = v.y;
        const double y2 = cosTheta * y1 - sinTheta * z1, z2 = sinTheta * y1 + cosTheta * z1;
        return {float(x1), float(y2), float(z2 + tz)};
    }
    // For normals: takes the translation out again, because a direction must not move with the
    // scene.
    CPVector3 Turn(CPVector3 v) const
    {
        CPVector3 e = Eye(v);
        e.z = float(e.z - tz);
        return e;
    }
    // Image pixel (rows from the top) and depth of an eye point.
    CPVector3 Screen(CPVector3 e) const
    {
        const double nearPlane = 1.75;
        // Needs e.z below zero, a point in front of the camera. The visible window is -1 to 1: a
        // point on the axis lands at c / 2, and yn = 1 on row 0.
        const double xn = nearPlane * e.x / -e.z, yn = nearPlane * e.y / -e.z;
        return {float((xn + 1) / 2 * c), float((1 - yn) / 2 * c), -e.z};
    }
};

// Fills triangles and keeps the nearest depth per pixel. It holds only a reference, so the image
// must outlive it and keep its size, and its rows must be 32-bit.
struct Raster {
    QImage& image;
    std::vector<float> depth;
    explicit Raster(QImage& img) : image(img), depth(size_t(img.width()) * size_t(img.height()), 1e30f) {}
    void Triangle(CPVector3 a, CPVector3 b, CPVector3 c, QRgb colour)
    {
        const int w = image.width(), h = image.height();
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(w - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        // Twice the signed area. A slice's innermost ring collapses to one point, so some
        // triangles there have two equal corners; skipping them avoids dividing by zero.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-12f)
            return;
        for (int y = y0; y <= y1; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = x0; x <= x1; ++x) {
                // Sampled at the pixel centre. Dividing by the signed area makes the weights
                // positive inside for either winding, so corners may come in either order.
                const float px = x + 0.5f, py = y + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                float& d = depth[size_t(y) * size_t(w) + size_t(x)];
                // Strictly nearer wins, so at equal depth the first drawn stays. Nothing is
                // blended, which keeps picking ids exact.
                if (z < d) {
                    d = z;
                    line[x] = colour;
                }
            }
        }
    }
};

} // namespace

std::unique_ptr<graphicElementsCamemberts> graphicElementsCamemberts::createOnePortion(
    const QString& name, float value, const QColor& color, float tmin, float tmax, float x, float y, float z)
{
    auto e = std::make_unique<graphicElementsCamemberts>();
    e->name[1] = name;
    e->value[1] = value;
    e->setColor(1, color);
    e->Tmin[1] = tmin;
    e->Tmax[1] = tmax;
    e->place[1] = {x, y, z};
    // Must be set before InitGLPaneShape, which takes from it both the number of meshes and the
    // radius.
    e->type = 1;
    e->InitGLPaneShape();
    return e;
}

std::unique_ptr<graphicElementsCamemberts> graphicElementsCamemberts::createTwoPortion(
    const QString& name1, const QString& name2, float value1, float value2, float tmin1, float tmax1, float tmin2,
    float tmax2, const QColor& color)
{
    auto e = std::make_unique<graphicElementsCamemberts>();
    const QString names[] = {name1, name2};
    const float values[] = {value1, value2}, mins[] = {tmin1, tmin2}, maxs[] = {tmax1, tmax2}, xs[] = {-3.5f, 3.5f};
    for (int k = 1; k <= 2; ++k) {
        e->name[k] = names[k - 1];
        e->value[k] = values[k - 1];
        e->setColor(k, color);
        e->Tmin[k] = mins[k - 1];
        e->Tmax[k] = maxs[k - 1];
        e->place[k] = {xs[k - 1], 0, 0};
    }
    e->type = 2;
    e->InitGLPaneShape();
    return e;
}

std::unique_ptr<graphicElementsCamemberts> graphicElementsCamemberts::createThreePortion(
    const QString& name1, const QString& name2, const QString& name3, float value1, float value2, float value3,
    float tmin1, float tmax1, float tmin2, float tmax2, float tmin3, float tmax3, const QColor& color)
{
    auto e = std::make_unique<graphicElementsCamemberts>();
    const QString names[] = {name1, name2, name3};
    const float values[] = {value1, value2, value3}, mins[] = {tmin1, tmin2, tmin3}, maxs[] = {tmax1, tmax2, tmax3};
    // The radius is 1.2 * 1.57 = 1.884, so pies 5 apart do not touch, and the outer edge at 6.884
    // stays inside the model range.
    const float xs[] = {-5, 0, 5};
    for (int k = 1; k <= 3; ++k) {
        e->name[k] = names[k - 1];
        e->value[k] = values[k - 1];
        e->setColor(k, color);
        e->Tmin[k] = mins[k - 1];
        e->Tmax[k] = maxs[k - 1];
        e->place[k] = {xs[k - 1], 0, 0};
    }
    e->type = 3;
    e->InitGLPaneShape();
    return e;
}

void graphicElementsCamemberts::InitGLPaneShape()
{
    for (int k = 1; k <= type && k <= 3; ++k) {
        point[k] = std::make_unique<Mesh>();
        normal[k] = std::make_unique<Mesh>();
        InitGLShape_Disque(*point[k], *normal[k], Tmin[k], Tmax[k], place[k].x, place[k].y, place[k].z);
    }
}

// Walks rings i from centre to rim and columns j across the angle. Columns 1 to T + 1 cover a to
// b; columns 0 and T + 2 lie one step outside at base height and close the cut faces. With a = 0
// and b = 1.6 a step is 0.04, so columns run from -0.04 to 1.64.
void graphicElementsCamemberts::InitGLShape_Disque(Mesh& P, Mesh& N, float a, float b, float x0, float y0,
                                                   float z0) const
{
    const int U = kCamembertRingSteps, T = kCamembertAngleSteps;
    const double s = type == 1 ? 1.65 : type == 2 ? 1.5 : 1.2;
    const float delta = (b - a) / T;
    float u = Umin;
    for (int i = 0; i <= U; ++i) {
        const double r = s * u;
        // An eighth root: about 1.06 at the centre, still 0.72 at u = 1.5, then a steep fall,
        // hence a flat top with a rounded edge. The last ring takes z0 instead, so h is not used
        // where rounding could carry u past 1.57.
        const double h = std::sqrt(std::sqrt(std::sqrt(double(1.57f - u)))) + z0;
        float alpha = a - delta;
        for (int j = 0; j <= T + 2; ++j) {
            const bool base = i == U || j == 0 || j == T + 2;
            P[size_t(i)][size_t(j)] = {float(std::cos(alpha) * r + x0), float(std::sin(alpha) * r + y0),
                                       float(base ? z0 : h)};
            alpha += delta;
        }
        u += (Umax - Umin) / U;
    }
    for (int i = 0; i <= U; ++i)
        for (int j = 0; j <= T + 2; ++j) {
            CPVector3& v = P[size_t(i)][size_t(j)];
            v = {ToScene(v.x), ToScene(v.y), ToScene(v.z)};
        }
    for (int i = 0; i < U; ++i)
        for (int j = 0; j <= T + 1; ++j) {
            const CPVector3 n = Cross(Sub(P[size_t(i)][size_t(j + 1)], P[size_t(i)][size_t(j)]),
                                      Sub(P[size_t(i + 1)][size_t(j)], P[size_t(i)][size_t(j)]));
            const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // Collapsed quads at the centre give a zero vector; they get a vertical unit normal
            // instead of a division by zero.
            N[size_t(i)][size_t(j)] = (n.x == 0 && n.y == 0) || length == 0
                                          ? CPVector3{0, 0, 1}
                                          : CPVector3{n.x / length, n.y / length, n.z / length};
        }
}

camembert::camembert(QWidget* parent) : graphicBaseView(parent) {}

// Takes ownership. renderScene casts records to graphicElementsCamemberts without a check, so only
// that type may be added here.
void camembert::addElement(std::unique_ptr<graphicElementsCharts> element)
{
    if (fSelectedElement)
        for (bool& s : fSelectedElement->select)
            s = false;
    fSelectedElement = nullptr;
    theElements.push_back(std::move(element));
    update();
}

void camembert::resetGraph()
{
    // The base class sets fPeriod back to 1; this view keeps the period chosen last.
    const int period = fPeriod;
    graphicBaseView::resetGraph();
    fPeriod = period;
}

// Packs record * 4 + slice into red and green; blue 0x80 tells a slice from the black background.
// Record 70, slice 3 gives 283: red 27, green 1. The 16 bits hold records up to 16383. mouseDown
// unpacks this, so both must change together.
QRgb camembert::PickingColour(size_t record, int slice)
{
    const uint32_t id = uint32_t(record) * 4 + uint32_t(slice);
    return qRgb(int(id & 0xFF), int((id >> 8) & 0xFF), 0x80);
}

// Moves a slice a tenth of a unit along its middle angle: 0 to 3.14 has its middle at 1.57 and
// moves by about (0, 0.1). A middle angle of zero or less gives no shift.
QPointF CPCamembertSliceOffset(float tmin, float tmax, bool selected)
{
    const double angle = selected ? (tmin + tmax) / 2.0 : 0;
    return angle > 0 ? QPointF(std::cos(angle) / 10, std::sin(angle) / 10) : QPointF(0, 0);
}

QImage camembert::renderScene(int c, bool picking)
{
    QImage image(c, c, QImage::Format_ARGB32);
    image.fill(picking ? qRgb(0, 0, 0) : mBackGround.rgba());
    const double phi = sPhi * kPi / 180, theta = sTheta * kPi / 180;
    const Camera camera{std::cos(phi), std::sin(phi), std::cos(theta), std::sin(theta), -2.5 * sDepth - 2.5, c};
    Raster raster(image);
    struct Label {
        QPointF at;
        QString text;
    };
    std::vector<Label> labels;
    // The three lights as directions in eye space, with their diffuse strengths.
    const CPVector3 lights[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    const double strengths[3] = {0.2, 0.2, 0.75};
    const int U = kCamembertRingSteps, T = kCamembertAngleSteps;
    for (size_t r = 0; r < theElements.size(); ++r) {
        auto* e = static_cast<graphicElementsCamemberts*>(theElements[r].get());
        for (int k = 1; k <= e->type && k <= 3; ++k) {
            if (!e->point[k])
                continue;
            const auto& P = *e->point[k];
            const auto& N = *e->normal[k];
            const QPointF shift = CPCamembertSliceOffset(e->Tmin[k], e->Tmax[k], e->select[k]);
            // Shifting while drawing leaves the stored mesh alone, and a translation does not
            // alter its normals.
            auto moved = [&](CPVector3 v) { return CPVector3{float(v.x + shift.x()), float(v.y + shift.y()), v.z}; };
            for (int i = 0; i < U; ++i)
                for (int j = 0; j <= T + 1; ++j) {
                    const CPVector3 q[4] = {P[size_t(i)][size_t(j)], P[size_t(i + 1)][size_t(j)],
                                            P[size_t(i + 1)][size_t(j + 1)], P[size_t(i)][size_t(j + 1)]};
                    // Tested before the shift, so selecting a slice does not cost it quads near
                    // the border.
                    if (Outside(q[0]) || Outside(q[1]) || Outside(q[2]) || Outside(q[3]))
                        continue;
                    QRgb colour = PickingColour(r, k);
                    if (!picking) {
                        const CPVector3 n = camera.Turn(N[size_t(i)][size_t(j)]);
                        // Ambient share, before the lights. fabs below makes the sign of a normal
                        // irrelevant. A face turned to the viewer, (0, 0, 1), gets 0.25 + 0.75 =
                        // 1.
                        double light = 0.25;
                        for (int l = 0; l < 3; ++l)
                            light += strengths[l] *
                                     std::fabs(n.x * lights[l].x + n.y * lights[l].y + n.z * lights[l].z);
                        // Slanted normals can reach about 1.05, which would push a colour past
                        // 255.
                        light = std::min(light, 1.0);
                        colour = qRgb(int(e->red[k] * light * 255), int(e->green[k] * light * 255),
                                      int(e->blue[k] * light * 255));
                    }
                    CPVector3 s[4];
                    for (int v = 0; v < 4; ++v)
                        s[v] = camera.Screen(camera.Eye(moved(q[v])));
                    raster.Triangle(s[0], s[1], s[2], colour);
                    raster.Triangle(s[0], s[2], s[3], colour);
                }
            if (!picking) {
                QString valueText = CPChartValueLabel(e->value[k], e->pourcentage[k], e->precision, fPourcentages);
                QString name = e->name[k];
                if (e->value[k] == 0)
                    valueText.clear(), name.clear();
                // x and y come from ring 16, column 20, near the slice's middle; the height comes
                // from ring 12, which lies higher, plus 0.02 to lift the label off the surface.
                const CPVector3 xy = P[size_t(2 * U / 3)][size_t(T / 2)];
                const CPVector3 zz = P[size_t(U / 2)][size_t(T / 2)];
                const CPVector3 at = camera.Screen(camera.Eye(moved(CPVector3{xy.x, xy.y, zz.z + 0.02f})));
                labels.push_back({QPointF(at.x, at.y), (valueText + QStringLiteral(" : ") + name).left(254)});
            }
        }
    }
    if (!picking && !labels.empty()) {
        QPainter painter(&image);
        QFont font(QStringLiteral("Helvetica"));
        font.setPixelSize(width() < 1024 ? 18 : 12);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (const Label& l : labels)
            painter.drawText(l.at, l.text);
    }
    return image;
}

// Has to match the camera and centred square of drawRect, including the integer division m / 2. m
// - at.y turns top-first rows y-up. A selected slice's shift is not included; the caller adds
// CPCamembertSliceOffset.
QPointF camembert::projectToView(CPVector3 scene) const
{
    const int m = std::max(width(), height());
    const double phi = sPhi * kPi / 180, theta = sTheta * kPi / 180;
    const Camera camera{std::cos(phi), std::sin(phi), std::cos(theta), std::sin(theta), -2.5 * sDepth - 2.5, m};
    const CPVector3 at = camera.Screen(camera.Eye(scene));
    return QPointF(width() / 2.0 - m / 2 + at.x, height() / 2.0 - m / 2 + (m - at.y));
}

// Folds the record count, the percentage flag and each slot's value, selection and colour into one
// number, which createImageGL compares with that of the cached picture.
uint64_t camembert::State() const
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(theElements.size());
    mix(fPourcentages);
    for (const auto& e : theElements)
        for (int k = 1; k <= 3; ++k) {
            float v = e->value[k];
            uint32_t bits;
            // Hashing the exact bits makes even the smallest change of a value count.
            std::memcpy(&bits, &v, sizeof bits);
            mix(bits);
            mix(e->select[k]);
            mix(uint64_t(e->red[k] * 65535) << 32 | uint64_t(e->green[k] * 65535) << 16 | uint64_t(e->blue[k] * 65535));
        }
    return h;
}

// Selecting a slice changes State, so the next paint renders again, while a plain repaint reuses
// the picture.
void camembert::createImageGL(int c)
{
    const uint64_t state = State();
    if (!fCachedImage.isNull() && fCachedSize == c && fCachedState == state)
        return;
    fCachedImage = renderScene(c, false);
    fCachedSize = c;
    fCachedState = state;
    ++renderCount;
}

void camembert::drawRect(QPainter& p, const QRectF& rect)
{
    const double W = rect.width(), H = rect.height();
    // The square takes the longer side and overhangs the shorter: 800 x 600 gives m = 800 and
    // bottom = 300 - 400 = -100.
    const int m = int(std::max(W, H));
    sizeImage = m;
    createImageGL(width() < 1024 ? 2 * m : m);
    const int c = fCachedImage.width();
    const double left = W / 2 - m / 2, bottom = H / 2 - m / 2;
    auto drawImage = [&p](const QImage& image, const QRectF& target, const QRectF& source) {
        // The painter is turned y-up; images keep their rows top first.
        p.save();
        p.translate(target.left(), target.top() + target.height());
        p.scale(1, -1);
        p.drawImage(QRectF(0, 0, target.width(), target.height()), image, source);
        p.restore();
    };
    drawImage(fCachedImage, QRectF(left, bottom, m, m), QRectF(0, 0, c, c));
    const int o = fTypeOfGraph == 1 ? 50 : fTypeOfGraph == 2 ? 30 : 0;
    // The reflection: the picture mirrored, fading from half opacity to nothing.
    QImage reflected = fCachedImage.mirrored(false, true).convertToFormat(QImage::Format_ARGB32);
    const int fade = int(0.85 * c);
    for (int y = 0; y < c; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(reflected.scanLine(y));
        // Row 0 is the bottom of the original. For c = 1000 opacity is 0.5 there, 0.25 at row 425
        // and 0 from row 850. The test also keeps fade = 0 out of the division.
        const double alpha = y < fade ? 0.5 * (1 - double(y) / fade) : 0;
        for (int x = 0; x < c; ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), int(alpha * qAlpha(line[x])));
    }
    const double a = c / 3.1;
    // Converts o from view units to image pixels. The target drops by o and the source starts o
    // earlier, so the reflection sinks by 2 * o, as long as the start row stays above 0.
    const double oPixels = o * double(c) / m;
    drawImage(reflected, QRectF(left, bottom - m / 3.1 - o, m, m - m / 3.1),
              QRectF(0, std::max(0.0, a - oPixels), c, c - a));
    drawTitle(p, rect);
}

void camembert::drawTitle(QPainter& p, const QRectF& rect)
{
    const double W = rect.width(), H = rect.height();
    const double w2 = textSize(fTitle[2], true).width(), w3 = textSize(fTitle[3], true).width();
    if (textSize(fTitle[1], true).width() == 0)
        return;
    const int n = 1 + (w2 > 0) + (w3 > 0);
    // Row n holds the centres for n titles: with W = 1200, three stand at 200, 600 and 1000. n
    // counts filled titles but the loop draws slots 1 to n, so they have to be filled in order.
    const double xs[4][3] = {{0, 0, 0}, {W / 2, 0, 0}, {W / 4, 3 * W / 4, 0}, {W / 6, W / 2, 5 * W / 6}};
    for (int k = 1; k <= n; ++k) {
        QColor c = fTitleColor[k];
        c.setAlphaF(0.65f);
        drawBoxTitle(p, QPointF(xs[n][k - 1], H - mT()), fTitle[k], fPeriod == k, c);
    }
}

// Everything is placed from the plate's corner o. The swatch starts 5 right of o and is 0.9 * h
// wide; the text starts 10 + 0.9 * h right of o, leaving 5 between them.
void camembert::drawBoxTitle(QPainter& p, QPointF centre, const QString& text, bool selected, const QColor& color)
{
    const QSizeF size = textSize(text, true);
    const double w = size.width(), h = size.height();
    const QPointF l = centre - QPointF(w / 2, h / 2);
    const double m = 0.45 * h;
    const QPointF o = l - QPointF(m, m);
    p.fillRect(QRectF(o.x() - 5, o.y() - 5, w + 22 + 0.9 * h, 1.5 * h), QColor::fromRgbF(1, 1, 1, 0.8f));
    p.save();
    p.translate(l.x() + m + 10, o.y());
    p.scale(1, -1);
    QPainterPath path;
    path.addText(0, 0, TitleFont(selected), text);
    p.fillPath(path, Qt::black);
    p.restore();
    drawPlan(p, QPointF(o.x() + 5, o.y()), QPointF(o.x() + 5, o.y() + 0.9 * h),
             QPointF(o.x() + 5 + 0.9 * h, o.y() + 0.9 * h), QPointF(o.x() + 5 + 0.9 * h, o.y()), color.redF(),
             color.greenF(), color.blueF(), color.alphaF());
}

void camembert::mouseDown(QPointF where, int clickCount)
{
    const int m = int(std::max(width(), height()));
    sizeImage = m;
    // Rendered before the old selection is cleared, so a slice that is moved out is hit where it
    // is shown. One pixel per view unit, whatever the cached picture's size.
    const QImage picking = renderScene(m, true);
    const int column = int(where.x());
    // In an 800 x 600 view, y = 300 lies 300 - (300 - 400) = 400 above the picture's bottom, which
    // is row 799 - 400 = 399.
    const int rowFromBottom = int(where.y() - (height() / 2.0 - sizeImage / 2));
    const int row = m - 1 - rowFromBottom;
    if (fSelectedElement)
        for (bool& s : fSelectedElement->select)
            s = false;
    if (column >= 0 && column < m && row >= 0 && row < m) {
        const QRgb q = picking.pixel(column, row);
        if (qBlue(q) == 0x80) {
            const uint32_t id = uint32_t(qRed(q)) | uint32_t(qGreen(q)) << 8;
            const size_t record = id / 4;
            const int slice = int(id % 4);
            if (record < theElements.size() && slice >= 1 && slice <= theElements[record]->type) {
                graphicElementsCharts* e = theElements[record].get();
                fSelectedElement = e;
                fPeriod = slice;
                e->select[slice] = true;
                e->nbOfClicks = clickCount;
                // Comes last because it posts the notification, and a listener may look at the
                // selection and click count.
                matchPoint(e, slice);
            }
        }
    }
    update();
}
