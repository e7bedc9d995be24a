/*
 * Turns context drawing calls into QPainter calls. Geometry arrives in context coordinates, passes
 * through ToPainter, which turns y over for unflipped contexts, and is mostly drawn through
 * WithShadow, which may run the same drawing code a second time for the shadow. Colour, line width
 * and shadow are held in fields and applied at each draw, so the setters must run before the
 * shapes they affect. Text is measured and drawn with the virtual CurrentFont, which lets paper
 * forms swap fonts without touching the drawing code. The painter is borrowed by reference and
 * must outlive the environment.
 */
#include "ui/platform/CPQuartzGraphicEnv.h"

#include "ui/CPPlatformValues.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtPDFDocument.h"

#include "core/CPFilePath.h"
#include "core/CPUnicode.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>
#include <map>

QColor CPQtColor(uint16_t red, uint16_t green, uint16_t blue, double alpha)
{
    return QColor::fromRgbF(float(CPColorComponentToPlatform(red)), float(CPColorComponentToPlatform(green)),
                            float(CPColorComponentToPlatform(blue)), float(alpha));
}

QFont CPQtFontWithID(uint16_t id, int size)
{
    // Keyed by number, then size. A hit comes back as it was first built, with the application
    // font of that moment.
    static std::map<uint16_t, std::map<int, QFont>> cache;
    auto& sizes = cache[id];
    auto found = sizes.find(size);
    if (found != sizes.end())
        return found->second;
    QFont font = QApplication::font();
    // A size of 0 or less keeps the application font's own size.
    if (size > 0)
        font.setPointSize(size);
    if (id == kCPSystemFontID) {
        sizes[size] = font;
        return font;
    }
    const std::string family = CPFontName(id);
    if (family.empty())
        return font;
    QFont named(CPQtFromUTF8(family));
    if (size > 0)
        named.setPointSize(size);
    // QFontInfo tells which font the system really matched. A different family means a substitute
    // was picked, so the user font is returned instead, and since nothing is stored the next call
    // looks again.
    if (QFontInfo(named).family() != named.family())
        return font;
    sizes[size] = named;
    return named;
}

namespace {
bool QtDarkMode()
{
    // Lightness runs from 0 to 255: a window colour of 32 counts as dark, one of 240 as light.
    // Without an application object the answer is light.
    return qApp && QApplication::palette().color(QPalette::Window).lightness() < 128;
}

QString PaperFamily(uint16_t id)
{
    const QString family = CPQtFromUTF8(CPFontName(id));
    // The system font number skips this test even when its family is installed, and goes on to the
    // name matching below.
    if (id != kCPSystemFontID && !family.isEmpty() && QFontDatabase::hasFamily(family))
        return family;
    const QString lower = family.toLower();
    // The "sans" test is needed because "sans serif" contains "serif": such a name fails here,
    // matches no mono word and ends as Liberation Sans.
    for (const char* serif : {"times", "new york", "georgia", "palatino", "serif", "garamond", "bookman"})
        if (lower.contains(serif) && !lower.contains("sans"))
            return QStringLiteral("Liberation Serif");
    for (const char* mono : {"courier", "monaco", "mono", "menlo"})
        if (lower.contains(mono))
            return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}
} // namespace

QFont CPQtPaperFont(uint16_t id, int size)
{
    QFont font(PaperFamily(id));
    // Pixel sizes follow the painter's scale, which is one unit a point.
    font.setPixelSize(size > 0 ? size : 12);
    // Without kerning a string's width is the sum of its glyphs' advances, whatever letters stand
    // side by side.
    font.setKerning(false);
    return font;
}

CPQuartzGraphicEnv::CPQuartzGraphicEnv(QPainter& painter, const Rect& area, bool flipped)
    : CPQuartzGraphicEnv(painter, area, flipped, area.bottom)
{
}

// The dark mode is read once, here, and handed to the base. The render hints stay set on the
// caller's painter afterwards.
CPQuartzGraphicEnv::CPQuartzGraphicEnv(QPainter& painter, const Rect& area, bool flipped, double contextHeight)
    : CPContextGraphicEnv(area, flipped, QtDarkMode()), fPainter(painter), fContextHeight(contextHeight)
{
    fPainter.setRenderHint(QPainter::Antialiasing, true);
    fPainter.setRenderHint(QPainter::TextAntialiasing, true);
}

CPQuartzGraphicEnv::~CPQuartzGraphicEnv() = default;

QPointF CPQuartzGraphicEnv::ToPainter(CPContextPoint p) const
{
    return QPointF(p.x, IsFlipped() ? p.y : fContextHeight - p.y);
}

QRectF CPQuartzGraphicEnv::ToPainter(const CPContextRect& r) const
{
    // A context rectangle's y is its lower edge when unflipped, while QRectF wants the upper one,
    // so the height comes off too: with a height of 800, y 100 and height 50 give painter y 650.
    return QRectF(r.x, IsFlipped() ? r.y : fContextHeight - r.y - r.height, r.width, r.height);
}

// The draw callback gets the painter and colour to use and must set its own pen and brush on that
// painter, because for a blurred shadow it is a different one, painting into the mask. The shadow
// goes first so that the shape covers it.
template <class Draw> void CPQuartzGraphicEnv::WithShadow(Draw draw)
{
    if (fShadow) {
        // An alpha of 85 out of 255 makes the shadow one third opaque.
        const QColor shadow(0, 0, 0, 85);
        if (BlursShadows() && fShadowBlur > 0)
            DrawBlurredShadow([&](QPainter& p) { draw(p, shadow); });
        else {
            // Paper keeps an offset translucent copy: blurs would become images.
            fPainter.save();
            fPainter.translate(fShadowOffset);
            draw(fPainter, shadow);
            fPainter.restore();
        }
    }
    draw(fPainter, fColor);
}

namespace {
// One pass of a box blur of the given radius over a line of alpha values.
void BlurLine(uchar* line, qsizetype count, qsizetype stride, int radius, std::vector<int>& scratch)
{
    // The line is overwritten as the window moves, so the sums must read from this copy of the old
    // values.
    scratch.resize(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        scratch[size_t(i)] = line[i * stride];
    int sum = 0;
    const int width = 2 * radius + 1;
    auto at = [&](qsizetype i) { return i < 0 || i >= count ? 0 : scratch[size_t(i)]; };
    for (qsizetype i = -radius; i <= radius; ++i)
        sum += at(i);
    for (qsizetype i = 0; i < count; ++i) {
        line[i * stride] = uchar(sum / width);
        sum += at(i + radius + 1) - at(i - radius);
    }
}

// Three box passes each way come close to a Gaussian of that radius.
void BlurAlpha(QImage& mask, int radius)
{
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < mask.height(); ++y)
            BlurLine(mask.scanLine(y), mask.width(), 1, radius, scratch);
        // Columns step by bytesPerLine, not by the width, because QImage pads each scan line to
        // four bytes: a mask 101 wide has a stride of 104.
        for (int x = 0; x < mask.width(); ++x)
            BlurLine(mask.bits() + x, mask.height(), mask.bytesPerLine(), radius, scratch);
    }
}
} // namespace

void CPQuartzGraphicEnv::DrawBlurredShadow(const std::function<void(QPainter&)>& draw)
{
    // Without a device there is no size for the mask; the shadow is left out and WithShadow still
    // draws the shape.
    QPaintDevice* device = fPainter.device();
    if (!device)
        return;
    const qreal ratio = device->devicePixelRatioF();
    // The mask covers the whole device in physical pixels: 400 by 300 at ratio 2 makes 800 by 600.
    // Its cost therefore follows the device's size, not the shape's.
    QImage mask(QSize(int(device->width() * ratio), int(device->height() * ratio)), QImage::Format_Alpha8);
    mask.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels.
    mask.fill(0);
    {
        // The mask's painter copies the world transform so that the shape lands on the same pixels
        // as on the device. The block ends this painter before BlurAlpha writes to the pixels
        // directly.
        QPainter p(&mask);
        p.setRenderHints(fPainter.renderHints());
        p.setWorldTransform(fPainter.worldTransform());
        p.translate(fShadowOffset);
        draw(p);
    }
    // Half the blur, in physical pixels, and at least 1: a blur of 6 at ratio 2 gives radius 6, a
    // blur of 3 at ratio 1 gives 2.
    BlurAlpha(mask, std::max(1, int(std::lround(fShadowBlur * ratio / 2))));
    fPainter.save();
    // The transform is already in the mask's pixels, and leaving it on would apply it twice. An
    // Alpha8 image paints as black at each pixel's alpha.
    fPainter.resetTransform();
    fPainter.drawImage(QPointF(0, 0), mask);
    fPainter.restore();
}

void CPQuartzGraphicEnv::ContextSetColor(const RGBColor& color)
{
    // White flips every bit under XOR, so 0x30 becomes 0xCF and a second pass restores it. The
    // colour asked for is ignored meanwhile.
    fColor = IsInverting() ? QColor(Qt::white) : CPQtColor(color.red, color.green, color.blue);
}

void CPQuartzGraphicEnv::ContextSetInverting(bool on)
{
    fPainter.setCompositionMode(on ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
    fPainter.setRenderHint(QPainter::Antialiasing, on ? false : GetAntialias());
    // Picks fColor again for the new mode. ContextSetColor looks at IsInverting(), not at the
    // argument here, so that state must already have changed when this runs.
    ContextSetColor(GetForeColor());
}

void CPQuartzGraphicEnv::ContextLine(CPContextPoint from, CPContextPoint to)
{
    WithShadow([&](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, fLineWidth));
        p.drawLine(ToPainter(from), ToPainter(to));
    });
}

void CPQuartzGraphicEnv::ContextRect(const CPContextRect& r, bool fill)
{
    const QRectF q = ToPainter(r);
    WithShadow([&](QPainter& p, const QColor& c) {
        if (fill)
            p.fillRect(q, c);
        else {
            p.setPen(QPen(c, fLineWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRect(q);
        }
    });
}

void CPQuartzGraphicEnv::ContextRoundRect(const CPContextRect& r, double radius, bool fill)
{
    const QRectF q = ToPainter(r);
    WithShadow([&](QPainter& p, const QColor& c) {
        p.setPen(fill ? QPen(Qt::NoPen) : QPen(c, fLineWidth));
        p.setBrush(fill ? QBrush(c) : QBrush(Qt::NoBrush));
        p.drawRoundedRect(q, radius, radius);
    });
}

void CPQuartzGraphicEnv::ContextOval(const CPContextRect& r, bool fill)
{
    const QRectF q = ToPainter(r);
    WithShadow([&](QPainter& p, const QColor& c) {
        p.setPen(fill ? QPen(Qt::NoPen) : QPen(c, fLineWidth));
        p.setBrush(fill ? QBrush(c) : QBrush(Qt::NoBrush));
        p.drawEllipse(q);
    });
}

void CPQuartzGraphicEnv::ContextPolygon(const std::vector<CPContextPoint>& points, bool fill)
{
    QPolygonF polygon;
    for (const CPContextPoint& p : points)
        polygon << ToPainter(p);
    WithShadow([&](QPainter& p, const QColor& c) {
        p.setPen(fill ? QPen(Qt::NoPen) : QPen(c, fLineWidth));
        p.setBrush(fill ? QBrush(c) : QBrush(Qt::NoBrush));
        p.drawPolygon(polygon);
    });
}

void CPQuartzGraphicEnv::ContextPie(const CPContextRect& oval, CPContextPoint centre, double radius, double from,
                                    double to, bool increasing)
{
    // The wedge is traced in context coordinates, then mapped point by point.
    double sweep = to - from;
    // Brings the sweep round to the direction asked for. Going up from π/2 to 0 starts as -π/2 and
    // becomes 3π/2, the long way round.
    const double turn = 2 * M_PI;
    if (increasing && sweep < 0)
        sweep = std::fmod(sweep, turn) + turn;
    if (!increasing && sweep > 0)
        sweep = std::fmod(sweep, turn) - turn;
    QPainterPath wedge(ToPainter(centre));
    // The arc is 64 straight chords, used only as a clip; the curve itself comes from the ellipse
    // drawn below. The radius must reach a little past the oval, as on a full turn the chords dip
    // about 0.12% inside the circle.
    const int steps = 64;
    for (int i = 0; i <= steps; ++i) {
        const double angle = from + sweep * i / steps;
        wedge.lineTo(ToPainter(
            CPContextPoint{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)}));
    }
    wedge.closeSubpath();
    fPainter.save();
    // Intersecting keeps a clip that is already set in force, and the restore below removes the
    // wedge.
    fPainter.setClipPath(wedge, Qt::IntersectClip);
    fPainter.setPen(Qt::NoPen);
    fPainter.setBrush(fColor);
    fPainter.drawEllipse(ToPainter(oval));
    fPainter.restore();
}

void CPQuartzGraphicEnv::ContextTranslucentRect(const CPContextRect& r, double red, double green, double blue,
                                                double alpha)
{
    fPainter.save();
    fPainter.fillRect(ToPainter(r), QColor::fromRgbF(float(red), float(green), float(blue), float(alpha)));
    fPainter.restore();
}

void CPQuartzGraphicEnv::ContextSetAntialias(bool on)
{
    fPainter.setRenderHint(QPainter::Antialiasing, on);
    fPainter.setRenderHint(QPainter::TextAntialiasing, on);
}

void CPQuartzGraphicEnv::ContextSetLineWidth(double width) { fLineWidth = width; }

void CPQuartzGraphicEnv::ContextSetShadow(bool on, double dx, double dy, double blur)
{
    fShadow = on;
    fShadowBlur = on ? blur : 0;
    // Shadow offsets are in the device's upward space whatever the context's
    // flip (SetShadow has negated dv for flipped views): up is the painter's -y.
    fShadowOffset = QPointF(dx, -dy);
}

QFont CPQuartzGraphicEnv::CurrentFont() const
{
    // This is a copy, so the pixel size set below doesn't reach the cached font.
    QFont font = CPQtFontWithID(GetFontNumber(), GetFontSize());
    // The views lay text out a pixel a point (a row is the size and 5): a
    // point size would grow with the screen's resolution and overflow them.
    if (GetFontSize() > 0)
        font.setPixelSize(GetFontSize());
    return font;
}

double CPQuartzGraphicEnv::ContextTextAdvance(const std::string& text)
{
    return QFontMetricsF(CurrentFont()).horizontalAdvance(CPQtFromUTF8(text));
}

void CPQuartzGraphicEnv::DrawPlatformStringAt(const std::string& text, int16_t h, int16_t v)
{
    // The screen puts the string's top-left corner at (h, v - size) when
    // flipped; unflipped, the context is flipped for the call and the corner
    // goes to (h, bottom - v - 3) there, which is context y = v + 3.
    const QString string = CPQtFromUTF8(text);
    const QFont font = CurrentFont();
    const QFontMetricsF metrics(font);
    // With size 12 and v 20, a flipped view puts the top at 8. Unflipped in a context 100 high, it
    // falls at 100 - 23 = 77.
    const QPointF topLeft =
        IsFlipped() ? QPointF(h, v - GetFontSize()) : ToPainter(CPContextPoint{double(h), double(v) + 3});
    fPainter.save();
    fPainter.setFont(font);
    WithShadow([&](QPainter& p, const QColor& c) {
        p.setFont(font);
        p.setPen(c);
        // drawText wants the baseline, so the ascent is added to the top edge.
        p.drawText(topLeft + QPointF(0, metrics.ascent()), string);
    });
    fPainter.restore();
    // The text position is kept in context coordinates and starts from the mapped v, not from the
    // shifted corner used for drawing.
    const CPContextPoint at = MapPoint(h, v);
    fTextPosition = CPContextPoint{at.x + metrics.horizontalAdvance(string), at.y};
}

// Differs from DrawPlatformStringAt in that the mapped point is itself the baseline, so no size,
// ascent or 3 point shift comes in.
void CPQuartzGraphicEnv::DrawBaselineText(const QString& text, int16_t h, int16_t v)
{
    const QFont font = CurrentFont();
    const CPContextPoint at = MapPoint(h, v);
    fPainter.save();
    fPainter.setFont(font);
    WithShadow([&](QPainter& p, const QColor& c) {
        p.setFont(font);
        p.setPen(c);
        p.drawText(ToPainter(at), text);
    });
    fPainter.restore();
    fTextPosition = CPContextPoint{at.x + QFontMetricsF(font).horizontalAdvance(text), at.y};
}

void CPQuartzGraphicEnv::ContextImage(ConstStringPtr name, const CPContextRect& r, bool)
{
    // Images are looked up by name among the program's Qt resources and stretched to the
    // rectangle. An unknown name draws nothing.
    const QImage image(QStringLiteral(":/images/") + CPQtFromUTF8(CPPStringToUTF8String(name)));
    if (image.isNull())
        return;
    fPainter.drawImage(ToPainter(r), image);
}

void CPQuartzGraphicEnv::ContextPDFPage(const CPPDFDocument& document, int page, const CPContextRect& r)
{
    // Only Qt's own document type can render here; another kind draws nothing.
    const auto* qt = dynamic_cast<const CPQtPDFDocument*>(&document);
    if (!qt)
        return;
    const QRectF target = ToPainter(r);
    const QImage image = qt->Render(page, target.size());
    if (!image.isNull())
        fPainter.drawImage(target, image);
}

void CPQuartzGraphicEnv::DrawPDFFile(const CPFileSpec& file, const Rect& r)
{
    const std::string path = CPFileSpecToUTF8Path(file);
    if (path.empty())
        return;
    // A failed open still records the path but leaves fPDF null, and the second test makes the
    // next call try again.
    if (path != fPDFPath || !fPDF) {
        fPDF = CPQtPDFDocument::Open(path);
        fPDFPath = path;
    }
    if (fPDF)
        DrawPDFPage(fPDF.get(), r, 1);
}

void CPQuartzGraphicEnv::DrawHeaderBackground(const Rect& r, bool themed, bool active, bool sorted, bool ascending,
                                              bool printing)
{
    QWidget* widget = qobject_cast<QWidget*>(QApplication::activeWindow());
    if (printing || !QApplication::style()) {
        CPGraphicEnv::DrawHeaderBackground(r, themed, active, sorted, ascending, printing);
        return;
    }
    QStyleOptionHeader option;
    // toAlignedRect rounds outwards, so the section covers fractional edges: y 10.5 with height 20
    // spans 10 to 31.
    option.rect = ToPainter(MapImage(r)).toAlignedRect();
    option.state = QStyle::State_Raised | QStyle::State_Horizontal;
    if (active)
        option.state |= QStyle::State_Active | QStyle::State_Enabled;
    if (sorted)
        option.state |= QStyle::State_Sunken;
    option.sortIndicator = sorted ? (ascending ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown)
                                  : QStyleOptionHeader::None;
    option.orientation = Qt::Horizontal;
    // CE_HeaderSection is the section without its label, which is left to the caller. The widget
    // may be null when no window is active.
    QApplication::style()->drawControl(QStyle::CE_HeaderSection, &option, &Painter(), widget);
}
