/*
 * Holds the records, titles and selection that chart views share, with the drawing helpers they
 * build on. Setters store a value and ask Qt for a repaint; paintEvent then runs renderInto, which
 * turns the painter y-up and calls the virtual drawRect. Mouse events are flipped to the same
 * coordinates and pass through mouseDown to matchRects, which selects a bar and has matchPoint
 * post its name. Slots are numbered 1 to 3, and fSelectedElement points at a record owned by
 * theElements.
 */
#include "ui/platform/graphicBaseView.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Built on the first call and shared from then on, so listeners and senders may start in either
// order.
CPBroadcaster& CPChartNotificationCenter()
{
    static CPBroadcaster center;
    return center;
}

void CPPostChartNotification(const QWidget* sender, const QString& object)
{
    // Lives on the stack and is passed by address, so a listener must not keep the pointer after
    // this call.
    CPChartNotification note;
    note.sender = sender;
    note.object = object;
    CPChartNotificationCenter().BroadcastMessage(kCPChartNotificationMessage, 0, &note);
}

namespace {

// Trailing zeros, then a trailing point; never the first character.
void TrimZeros(char* buffer)
{
    size_t length = std::strlen(buffer);
    // 12.5000 becomes 12.5 and 3.000 becomes 3. Without a point 100 would shrink to 1, so callers
    // have to make sure there is one.
    while (length > 1 && buffer[length - 1] == '0')
        buffer[--length] = 0;
    if (length > 1 && buffer[length - 1] == '.')
        buffer[--length] = 0;
}

} // namespace

void FormatTrimmedValue(char* buffer, size_t size, double value)
{
    std::snprintf(buffer, size, "%0.10f", value);
    TrimZeros(buffer);
}

void FormatValueWithPrecision(char* buffer, size_t size, int precision, double value)
{
    // Anything outside 0 to 15 counts as 15.
    if (precision < 0 || precision > 15)
        precision = 15;
    std::snprintf(buffer, size, "%0.*f", precision, value);
    // Precision 0 prints no point, and trimming would then eat the zeros of 100.
    if (std::strchr(buffer, '.'))
        TrimZeros(buffer);
}

QString CPChartValueLabel(double value, double percentage, int precision, bool percentages)
{
    // Room for the longest double at 15 decimals: sign, 309 digits, point and 15 more.
    char buffer[400];
    if (percentages) {
        // Rounded to a whole number: 33.6 reads 34 %. The percentage is the caller's; it is not
        // derived from value.
        FormatValueWithPrecision(buffer, sizeof buffer, 0, percentage);
        return QString::fromLatin1(buffer) + QStringLiteral(" %");
    }
    FormatValueWithPrecision(buffer, sizeof buffer, precision, value);
    return QString::fromLatin1(buffer);
}

// Copies 0-based arrays into slots 1 to count and leaves slot 0 alone. pourcentage starts at 0, so
// percentage labels read 0 % until it is set.
void graphicElementsCharts::Fill(int count, const QString* names, const float* values, const QColor* colors)
{
    for (int n = 1; n <= count; ++n) {
        name[n] = names[n - 1];
        value[n] = values[n - 1];
        pourcentage[n] = 0;
        setColor(n, colors[n - 1]);
    }
    type = int16_t(count);
}

std::unique_ptr<graphicElementsCharts> graphicElementsCharts::createOneBar(const QString& name, float value,
                                                                           const QColor& color)
{
    auto e = std::make_unique<graphicElementsCharts>();
    e->Fill(1, &name, &value, &color);
    return e;
}

std::unique_ptr<graphicElementsCharts> graphicElementsCharts::createTwoBars(const QString& name1,
                                                                            const QString& name2, float value1,
                                                                            const QColor& color1, float value2,
                                                                            const QColor& color2)
{
    auto e = std::make_unique<graphicElementsCharts>();
    const QString names[] = {name1, name2};
    const float values[] = {value1, value2};
    const QColor colors[] = {color1, color2};
    e->Fill(2, names, values, colors);
    return e;
}

std::unique_ptr<graphicElementsCharts> graphicElementsCharts::createThreeBars(
    const QString& name1, const QString& name2, const QString& name3, float value1, const QColor& color1,
    float value2, const QColor& color2, float value3, const QColor& color3)
{
    auto e = std::make_unique<graphicElementsCharts>();
    const QString names[] = {name1, name2, name3};
    const float values[] = {value1, value2, value3};
    const QColor colors[] = {color1, color2, color3};
    e->Fill(3, names, values, colors);
    return e;
}

std::unique_ptr<graphicElementsCharts> graphicElementsCharts::createSteps(
    const QString& name1, const QString& name2, const QString& name3, float value1, const QColor& color1,
    float value2, const QColor& color2, float value3, const QColor& color3)
{
    auto e = createThreeBars(name1, name2, name3, value1, color1, value2, color2, value3, color3);
    // Set after Fill has written 3. Code that reads the third value has to accept both 3 and 4, as
    // Extreme and matchRects do.
    e->type = 4;
    return e;
}

void graphicElementsCharts::setColor(int n, const QColor& c)
{
    red[n] = c.redF();
    green[n] = c.greenF();
    blue[n] = c.blueF();
    alpha[n] = c.alphaF();
}

QColor graphicElementsCharts::color(int n) const
{
    return QColor::fromRgbF(float(red[n]), float(green[n]), float(blue[n]), float(alpha[n]));
}

graphicBaseView::graphicBaseView(QWidget* parent)
    : QWidget(parent), fProfondeur(int(chartDefaultProfondeur)), fDecrochage(float(chartDefaultDecrochage)),
      fFont(QString::fromLatin1(chartDefaultFontName)), m_size(chartDefaultFontSize),
      fFontTitle(QString::fromLatin1(chartDefaultTitleFontName)), m_sizeTitle(chartDefaultTitleFontSize),
      shadowTitle(chartDefaultShadowTitle)
{
    for (QColor& c : fTitleColor)
        c = Qt::black;
}

graphicBaseView::~graphicBaseView() = default;

// Takes ownership. selectElement with null drops the old selection, requests the repaint and
// leaves fPeriod alone.
void graphicBaseView::addElement(std::unique_ptr<graphicElementsCharts> element)
{
    theElements.push_back(std::move(element));
    selectElement(nullptr, 0);
}

void graphicBaseView::resetGraph()
{
    // Cleared before the records are destroyed, so the pointer does not dangle.
    fSelectedElement = nullptr;
    theElements.clear();
    for (int n = 1; n <= 3; ++n) {
        fTitle[n].clear();
        fTitleColor[n] = Qt::black;
    }
    fTypeOfGraph = 1;
    fPeriod = 1;
    update();
}

// The old record loses its flags first; a null element just deselects. A period outside 1 to 3 is
// stored but flags no slot.
void graphicBaseView::selectElement(graphicElementsCharts* element, int period)
{
    if (fSelectedElement) {
        for (bool& s : fSelectedElement->select)
            s = false;
        fSelectedElement = nullptr;
    }
    if (element) {
        fSelectedElement = element;
        fPeriod = period;
        for (int n = 1; n <= 3; ++n)
            element->select[n] = period == n;
    }
    update();
}

// The first match in insertion order wins. Unlike a click, a search posts no notification.
void graphicBaseView::rechercherName(const QString& text)
{
    if (fSelectedElement) {
        for (bool& s : fSelectedElement->select)
            s = false;
        fSelectedElement = nullptr;
    }
    for (auto& e : theElements)
        for (int n = 1; n <= 3; ++n)
            if (e->name[n] == text) {
                e->select[n] = true;
                fSelectedElement = e.get();
                fPeriod = n;
                update();
                return;
            }
}

// The graph type follows the titles: this call goes back to 1 only while titles 2 and 3 are empty.
void graphicBaseView::setTitle(const QString& text)
{
    fTitle[1] = text;
    if (fTitle[2].isEmpty() && fTitle[3].isEmpty())
        fTypeOfGraph = 1;
    update();
}

void graphicBaseView::setTitle2(const QString& text)
{
    fTitle[2] = text;
    if (fTitle[3].isEmpty())
        fTypeOfGraph = 2;
    update();
}

// Writes 3 whatever was there, so a type of 4 has to be set after the titles.
void graphicBaseView::setTitle3(const QString& text)
{
    fTitle[3] = text;
    fTypeOfGraph = 3;
    update();
}

// Alpha is dropped; the title drawing supplies its own 0.65.
void graphicBaseView::SetTitleColor(int n, const QColor& c)
{
    fTitleColor[n] = QColor::fromRgbF(c.redF(), c.greenF(), c.blueF());
    update();
}

void graphicBaseView::setFont(const QString& name)
{
    fFont = name;
    update();
}

void graphicBaseView::setSize(double size)
{
    m_size = size;
    update();
}

void graphicBaseView::setFontTitle(const QString& name)
{
    fFontTitle = name;
    update();
}

void graphicBaseView::setSizeTitle(double size)
{
    m_sizeTitle = size;
    update();
}

void graphicBaseView::setProfondeur(int depth)
{
    fProfondeur = depth;
    update();
}

void graphicBaseView::setDecrochage(int drop)
{
    fDecrochage = float(drop);
    update();
}

void graphicBaseView::setDisplayValues(bool flag)
{
    fDisplayValues = flag;
    update();
}

void graphicBaseView::setPourcentages(bool flag)
{
    fPourcentages = flag;
    update();
}

namespace {

// Folds pick over the values a record uses: slot 1, slot 2 from type 2 on, slot 3 for types 3 and
// 4. Leftovers in other slots do not stretch the axis. No records give 0, not start.
template <class Pick>
float Extreme(const std::vector<std::unique_ptr<graphicElementsCharts>>& elements, float start, Pick pick)
{
    if (elements.empty())
        return 0;
    float out = start;
    for (const auto& e : elements) {
        out = pick(out, e->value[1]);
        if (e->type >= 2)
            out = pick(out, e->value[2]);
        if (e->type == 3 || e->type == 4)
            out = pick(out, e->value[3]);
    }
    return out;
}

} // namespace

// Zero stays within the axis range: values 5 and 8 give ymin 0 and ymax 8, values -5 and -8 give
// -8 and 0.
float graphicBaseView::ymax() const
{
    return std::max(0.0f, Extreme(theElements, -10000000.0f, [](float a, float b) { return std::max(a, b); }));
}

float graphicBaseView::ymin() const
{
    return std::min(0.0f, Extreme(theElements, 10000000.0f, [](float a, float b) { return std::min(a, b); }));
}

bool graphicBaseView::pointIsInRect(QPointF p, const QRectF& r)
{
    return p.x() >= r.x() && p.x() <= r.x() + r.width() && p.y() >= r.y() && p.y() <= r.y() + r.height();
}

// Only widths are compared. A wider target gets 300 / 72, about 4.17, so a 10-pixel title becomes
// 42. resetPrinting has to follow, or the screen keeps the large fonts.
void graphicBaseView::setPrinting(const QRectF& rect)
{
    fScale = width() < rect.width() ? 300.0 / 72.0 : 1.0;
}

void graphicBaseView::resetPrinting(const QRectF&)
{
    fScale = 1.0;
}

// Bold here means 1.2 times the size, not a heavier weight: 10 becomes 12. The minimum of 1 is
// there because Qt wants a positive pixel size.
QFont graphicBaseView::LabelFont(bool bold) const
{
    QFont f(fFont);
    f.setPixelSize(std::max(1, int(std::lround(m_size * fScale * (bold ? 1.2 : 1.0)))));
    return f;
}

QFont graphicBaseView::TitleFont(bool bold) const
{
    QFont f(fFontTitle);
    f.setPixelSize(std::max(1, int(std::lround(m_sizeTitle * fScale))));
    f.setBold(bold);
    return f;
}

// Empty text measures 0 in both directions; drawTitle takes a width of 0 as a missing title.
QSizeF graphicBaseView::textSize(const QString& text, bool title) const
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    const QFontMetricsF metrics(title ? TitleFont() : LabelFont());
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

// Puts the origin at the lower left corner of rect with y growing upwards, so drawRect need not
// know where rect lies. Text and images would come out upside down, so their drawing code flips
// them back.
void graphicBaseView::renderInto(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(rect.left(), rect.top() + rect.height());
    painter.scale(1, -1);
    drawRect(painter, QRectF(0, 0, rect.width(), rect.height()));
    painter.restore();
}

void graphicBaseView::drawRect(QPainter& p, const QRectF& rect)
{
    p.fillRect(rect, Qt::white);
}

void graphicBaseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    renderInto(painter, QRectF(0, 0, width(), height()));
}

void graphicBaseView::mousePressEvent(QMouseEvent* event)
{
    // Qt counts y from the top: at height 400, y = 30 becomes 370.
    mouseDown(QPointF(event->position().x(), height() - event->position().y()), 1);
}

void graphicBaseView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends an ordinary press before the double click, so mouseDown runs with 1 first, then
    // with 2.
    mouseDown(QPointF(event->position().x(), height() - event->position().y()), 2);
}

void graphicBaseView::mouseDown(QPointF where, int clickCount)
{
    matchRects(where, clickCount);
}

// The first record hit wins, and rectangles 2 and 3 are tested only for types that use them. On a
// hit matchPoint requests the repaint; on a miss the selection stays empty.
bool graphicBaseView::matchRects(QPointF where, int clickCount)
{
    if (fSelectedElement) {
        for (bool& s : fSelectedElement->select)
            s = false;
        fSelectedElement = nullptr;
    }
    for (auto& e : theElements) {
        int serie = 0;
        if (pointIsInRect(where, e->rect[1]))
            serie = 1;
        else if ((e->type >= 2 && e->type <= 4) && pointIsInRect(where, e->rect[2]))
            serie = 2;
        else if ((e->type == 3 || e->type == 4) && pointIsInRect(where, e->rect[3]))
            serie = 3;
        if (serie) {
            fPeriod = serie;
            fSelectedElement = e.get();
            e->select[serie] = true;
            e->nbOfClicks = clickCount;
            matchPoint(e.get(), serie);
            return true;
        }
    }
    update();
    return false;
}

void graphicBaseView::matchPoint(graphicElementsCharts* element, int serie)
{
    if (serie >= 1 && serie <= 3)
        CPPostChartNotification(this, element->name[serie]);
    update();
}

// Corners go p1, p2 up one side and p3, p4 down the other. The gradient starts at the lower edge
// y0 and ends at the upper edge y1, also when p2 and p3 lie below p1, as for a bar hanging under
// its base.
void graphicBaseView::drawPlan(QPainter& p, QPointF p1, QPointF p2, QPointF p3, QPointF p4, double r, double g,
                               double b, double a)
{
    const double y0 = p3.y() > p1.y() ? p4.y() : p3.y();
    const double y1 = p3.y() > p1.y() ? p2.y() : p1.y();
    QLinearGradient shading(QPointF(p4.x(), y0), QPointF(p4.x(), y1));
    shading.setSpread(QGradient::PadSpread);
    // The ramp c - 0.2315 t + 0.1385 over t in [-1, 1], clamped per stop.
    for (int i = 0; i <= 10; ++i) {
        const double t = -1 + i * 0.2;
        // A component of 0.5 runs from 0.87 at y0 down to about 0.41 at y1. 0.9 would start at
        // 1.27 and is held at 1; that bend is why two stops would not do.
        auto at = [t](double c) { return std::clamp(c - 0.231464737793852 * t + 0.138535262206148, 0.0, 1.0); };
        shading.setColorAt(i / 10.0, QColor::fromRgbF(float(at(r)), float(at(g)), float(at(b)), float(a)));
    }
    QPainterPath path;
    path.moveTo(p1);
    path.lineTo(p2);
    path.lineTo(p3);
    path.lineTo(p4);
    path.closeSubpath();
    p.save();
    p.fillPath(path, shading);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.5), 0.5));
    // The pale outline goes first, two units right and down, so the grey one lies over it.
    p.drawPath(path.translated(2, -2));
    p.setPen(QPen(QColor(Qt::lightGray), 0.5));
    p.drawPath(path);
    p.restore();
}

// scale undoes the y-up flip so that glyphs stand upright. Qt then turns clockwise, hence
// -degrees: a positive angle turns the text counterclockwise. Bold strokes the outline of the
// larger label font instead of filling it.
void graphicBaseView::drawTextAngle(QPainter& p, const QString& text, QPointF pos, double degrees, bool bold)
{
    p.save();
    p.translate(pos);
    p.scale(1, -1);
    p.rotate(-degrees);
    QPainterPath path;
    path.addText(0, 0, LabelFont(bold), text);
    if (bold)
        p.strokePath(path, QPen(Qt::black, 0.5));
    else
        p.fillPath(path, Qt::black);
    p.restore();
}

void graphicBaseView::drawTitle(QPainter& p, const QRectF& rect)
{
    const double W = rect.width(), H = rect.height();
    const double w1 = textSize(fTitle[1], true).width();
    const double w2 = textSize(fTitle[2], true).width();
    const double w3 = textSize(fTitle[3], true).width();
    if (w1 == 0)
        return;
    const double h = textSize(fTitle[1], true).height();
    const int t = 1 + (w2 > 0) + (w3 > 0);
    // The widest title sets the left edge for all rows, so the texts line up.
    const double maxw = t > 1 ? std::max({w1, w2, w3}) : w1;
    p.save();
    p.fillRect(QRectF(W - maxw - mR() - 9 - 0.9 * h, H - (2 * t + 1) * h / 2 - 3, maxw + 12 + 0.9 * h,
                      H - (2 * t + 1) * h / 2),
               QColor::fromRgbF(1, 1, 1, 0.7));
    for (int k = 1; k <= 3; ++k) {
        if (k == 2 && !(fTypeOfGraph >= 2 && fTypeOfGraph <= 4))
            continue;
        if (k == 3 && !(fTypeOfGraph == 3 || fTypeOfGraph == 4))
            continue;
        // Rows stack down from the top: H = 400 and h = 20 put the baselines at 370, 350 and 330.
        const double y = H - (2 * k + 1) * h / 2;
        p.save();
        p.translate(W - maxw - mR(), y);
        p.scale(1, -1);
        QPainterPath path;
        path.addText(0, 0, TitleFont(fPeriod == k), fTitle[k]);
        // Shadow first, text over it. The painter is y-down here, so (2, 2) means right and down.
        p.fillPath(path.translated(2, 2), QColor(Qt::gray));
        p.fillPath(path, Qt::black);
        p.restore();
        const QColor& c = fTitleColor[k];
        const double x = W - maxw - mR() - 4 * lw() - h;
        drawPlan(p, QPointF(x, y), QPointF(x, y + 0.9 * h), QPointF(x + 0.9 * h, y + 0.9 * h),
                 QPointF(x + 0.9 * h, y), c.redF(), c.greenF(), c.blueF(), 0.65);
    }
    p.restore();
}

// The geometry shared by frame, ticks and labels. slope * x + c falls from d + mB() at xL to mB()
// at xR: with d = 20, mB() = 30, xL = 40 and xR = 440, slope is -0.05 and c is 52, which gives 50
// on the left and 30 on the right.
CPChartFrame graphicBaseView::chartFrame(const QRectF& rect) const
{
    CPChartFrame f;
    const double W = rect.width(), Hr = rect.height();
    const double d = drop();
    f.n = int(theElements.size());
    f.xL = mL();
    f.xR = W - mR();
    f.slope = d / (f.xL - f.xR);
    f.c = d + mB() - f.slope * f.xL;
    f.H = Hr - (mT() + mB() + d);
    f.ymin = ymin();
    f.ymax = ymax();
    // Width per record: 400 units over 5 records give 80. Without records it is 0 instead of a
    // division by zero.
    f.s = f.n ? (f.xR - f.xL) / f.n : 0;
    return f;
}

namespace {

void StrokeLine(QPainter& p, QPointF a, QPointF b, double width)
{
    p.setPen(QPen(QColor(Qt::gray), width));
    p.drawLine(a, b);
}

// tick start -> (xL, L) -> (xL + P, L + P) -> (xR + P, L' + P).
void StrokeLevel(QPainter& p, const CPChartFrame& f, double v, double tickStart, int P, double width)
{
    const double L = f.level(v, f.xL), L2 = f.level(v, f.xR);
    QPainterPath path;
    path.moveTo(tickStart, L);
    path.lineTo(f.xL, L);
    path.lineTo(f.xL + P, L + P);
    path.lineTo(f.xR + P, L2 + P);
    p.strokePath(path, QPen(QColor(Qt::gray), width));
}

} // namespace

void graphicBaseView::drawChartFrame(QPainter& p, const CPChartFrame& f)
{
    const double w = lw();
    const int P = depth();
    StrokeLine(p, QPointF(f.xL, f.y(f.xL)), QPointF(f.xR, f.y(f.xR)), w);
    StrokeLine(p, QPointF(f.xL, f.y(f.xL)), QPointF(f.xL, f.y(f.xL) + f.H), w);
    StrokeLevel(p, f, f.ymin, f.xL - 4 * w, P, w);
    StrokeLevel(p, f, f.ymax, f.xL - 4 * w, P, w);

    const long m = long(std::max(std::fabs(f.ymin), std::fabs(f.ymax)));
    int power = 0;
    // Divides until q lies in -9..9, which is what the unsigned test checks. 347 goes to 34, then
    // 3: power 2, step 100, count 3, so ticks at 0, 100 and 200. A range below 1 gives m = 0 and
    // no ticks.
    for (long q = m; uint64_t(q + 9) > 18; q /= 10)
        ++power;
    const long step = long(std::pow(10.0, power));
    const long count = m / step;
    float v = 0;
    for (long i = 0; i < count; ++i, v += float(step)) {
        char text[64];
        FormatTrimmedValue(text, sizeof text, v);
        const QString label = QString::fromLatin1(text);
        const QSizeF size = textSize(label);
        // One v serves both directions; each side gets ticks only as far as its values reach.
        if (f.ymax >= v) {
            StrokeLevel(p, f, v, f.xL - 6, P, i % 5 == 0 ? 1.0 : 0.2 * w);
            drawTextAngle(p, label, QPointF(f.xL - 6 - size.width() - 3, f.level(v, f.xL) - size.height() / 2), 0);
        }
        // Zero was handled above; without v != 0 it would get a second label, -0.
        if (f.ymin <= -v && v != 0) {
            StrokeLevel(p, f, -v, f.xL - 6, P, i % 5 == 0 ? w : 0.3 * w);
            const QString negative = QStringLiteral("-") + label;
            drawTextAngle(p, negative,
                          QPointF(f.xL - 6 - textSize(negative).width() - 3, f.level(-v, f.xL) - size.height() / 2),
                          0);
        }
    }
}

void graphicBaseView::drawCategoryTick(QPainter& p, const CPChartFrame& f, double x)
{
    StrokeLine(p, QPointF(x, f.y(x)), QPointF(x, f.y(x) - 6 * lw()), lw());
}

void graphicBaseView::drawCategoryLabel(QPainter& p, const graphicElementsCharts& e, double x, double xEnd,
                                        double y)
{
    // fPeriod is an array index below, and selectElement stores it unchecked.
    if (fPeriod < 1 || fPeriod > 3)
        return;
    const QString& label = e.name[fPeriod];
    const double labelWidth = textSize(label).width();
    bool bold = false;
    // A label turns bold when it equals one of the selected record's names, so the same name in
    // other records stands out too. Empty labels are excluded, since they would match unused
    // slots.
    if (fSelectedElement)
        for (int n = 1; n <= 3; ++n)
            bold = bold || (!label.isEmpty() && label == fSelectedElement->name[n]);
    // Centred between x and xEnd. Starting one label width below y leaves room for turned text,
    // whose baseline cannot rise by more than its own length.
    drawTextAngle(p, label, QPointF((x + xEnd) / 2 - labelWidth / 2, y - labelWidth), chartLabelAngle, bold);
}

// Uses the same function as the pie view, so bars and slices show values in one format.
QString graphicBaseView::valueLabel(const graphicElementsCharts& e, int n) const
{
    return CPChartValueLabel(e.value[n], e.pourcentage[n], e.precision, fPourcentages);
}
