#include "ui/platform/CPQuartzGraphicEnv.h"

#include "ui/CPPlatformValues.h"
#include "ui/platform/CPQtEvents.h"

#include "core/CPUnicode.h"

#include <QApplication>
#include <QFontInfo>

#include <map>

namespace {
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Classic style bits.
constexpr int16_t kBold = 1;
constexpr int16_t kItalic = 2;
constexpr int16_t kUnderline = 4;
} // namespace

QColor CPQtColor(uint16_t red, uint16_t green, uint16_t blue, double alpha)
{
    return QColor::fromRgbF(float(CPColorComponentToPlatform(red)), float(CPColorComponentToPlatform(green)),
                            float(CPColorComponentToPlatform(blue)), float(alpha));
}

QFont CPQtFontWithID(uint16_t id, int size)
{
    static std::map<uint16_t, std::map<int, QFont>> cache;
    auto& sizes = cache[id];
    auto found = sizes.find(size);
    if (found != sizes.end())
        return found->second;
    QFont font = QApplication::font();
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
    if (QFontInfo(named).family() != named.family())
        return font;
    sizes[size] = named;
    return named;
}

CPQuartzGraphicEnv::CPQuartzGraphicEnv(QPainter& painter, const Rect& area, bool flipped)
    : fPainter(painter), fArea(area), fFlipped(flipped), fFont(QApplication::font())
{
}

void CPQuartzGraphicEnv::MoveTo(int16_t h, int16_t v) { fPen = QPoint(h, v); }

void CPQuartzGraphicEnv::LineTo(int16_t h, int16_t v)
{
    fPainter.setPen(fFore);
    fPainter.drawLine(fPen, QPoint(h, v));
    fPen = QPoint(h, v);
}

void CPQuartzGraphicEnv::SetForeColor(uint16_t red, uint16_t green, uint16_t blue)
{
    fFore = CPQtColor(red, green, blue);
}

void CPQuartzGraphicEnv::SetBackColor(const RGBColor& color) { fBack = CPQtColor(color.red, color.green, color.blue); }

void CPQuartzGraphicEnv::EraseRect(const Rect& r) { fPainter.fillRect(ToQRect(r), fBack); }

void CPQuartzGraphicEnv::FillRect(const Rect& r) { fPainter.fillRect(ToQRect(r), fFore); }

void CPQuartzGraphicEnv::FrameRect(const Rect& r)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    fPainter.setPen(fFore);
    fPainter.setBrush(Qt::NoBrush);
    fPainter.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

void CPQuartzGraphicEnv::HiliteRect(const Rect& r)
{
    const QColor selection = QColor::fromRgbF(float(kCPHiliteRed), float(kCPHiliteGreen), float(kCPHiliteBlue),
                                              float(kCPHiliteOpacity));
    fPainter.fillRect(QRect(r.left, r.top - 1, r.Width(), r.Height() + 1), selection);
}

void CPQuartzGraphicEnv::SetFont(int16_t font, int16_t size, int16_t style, int16_t)
{
    fFont = CPQtFontWithID(uint16_t(font), size);
    fFont.setBold(style & kBold);
    fFont.setItalic(style & kItalic);
    fFont.setUnderline(style & kUnderline);
}

void CPQuartzGraphicEnv::DrawTextInBox(int16_t hAlign, int16_t left, int16_t right, int16_t vAlign, int16_t top,
                                       int16_t bottom, ConstStringPtr text)
{
    if (!text || text[0] == 0)
        return;
    int flags = Qt::TextSingleLine;
    flags |= hAlign == 2 ? Qt::AlignRight : hAlign == 3 ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= vAlign == 3 ? Qt::AlignVCenter : Qt::AlignTop;
    fPainter.setFont(fFont);
    fPainter.setPen(fFore);
    fPainter.drawText(QRect(left, top, right - left, bottom - top), flags,
                      CPQtFromUTF8(CPPStringToUTF8String(text)));
}
