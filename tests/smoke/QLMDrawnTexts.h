// What a widget draws as text, read from its painting rather than its pixels: each text as it is handed to the
// painter, with where it starts in the widget (a text scrolled in a field starts left of the field).
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <vector>

struct QLMDrawnText {
    QString text;
    int left = 0;
};

namespace qlm_drawn_texts {

class Recorder : public QPaintEngine {
public:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& changed) override
    {
        if (changed.state() & QPaintEngine::DirtyTransform)
            fTransform = changed.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // The toolkit's two forms of a polygon call each other: one answers for both (a header's sort arrow).
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        if (!item.text().isEmpty())
            texts.push_back({item.text(), int(fTransform.map(at).x())});
    }
    Type type() const override { return User; }

    std::vector<QLMDrawnText> texts;

private:
    QTransform fTransform;
};

class Device : public QPaintDevice {
public:
    explicit Device(QSize size) : fSize(size) {}
    QPaintEngine* paintEngine() const override { return &fEngine; }
    std::vector<QLMDrawnText>& Texts() const { return fEngine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return fSize.width();
        case PdmHeight:
            return fSize.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize fSize;
    mutable Recorder fEngine;
};

} // namespace qlm_drawn_texts

// The texts the widget and its children draw, in the order they are drawn.
inline std::vector<QLMDrawnText> QLMDrawnTextsOf(QWidget& widget)
{
    QPicture picture;
    {
        QPainter painter(&picture);
        widget.render(&painter);
    }
    qlm_drawn_texts::Device device(widget.size());
    {
        QPainter painter(&device);
        picture.play(&painter);
    }
    return device.Texts();
}

// How a closed box shows its choice: empty when it reads from its first character and ends with "…" where the box
// cuts it; else what it draws, each text with where it starts.
inline QString QLMCutChoiceFault(QComboBox& box)
{
    const std::vector<QLMDrawnText> texts = QLMDrawnTextsOf(box);
    QString drawn;
    for (const QLMDrawnText& text : texts)
        drawn += QStringLiteral("[%1 at %2]").arg(text.text).arg(text.left);
    if (texts.size() != 1)
        return drawn;
    const QString choice = box.currentText();
    const QLMDrawnText& shown = texts.front();
    const bool marked = shown.text.endsWith(QChar(0x2026));
    const QString start = marked ? shown.text.chopped(1) : shown.text;
    const bool fromStart = shown.left >= 0 && !start.isEmpty() && choice.startsWith(start);
    const bool fits = box.fontMetrics().horizontalAdvance(shown.text) < box.width();
    return fromStart && marked && start.size() < choice.size() && fits ? QString() : drawn;
}

// How a button draws its title: empty when it draws it once, inside itself, whole or (cut set) from its first
// character ending with "…" ("…" alone where not even that fits); else what it draws, each text with where it starts.
inline QString QLMCutTitleFault(QAbstractButton& button, bool cut)
{
    const std::vector<QLMDrawnText> texts = QLMDrawnTextsOf(button);
    QString drawn;
    for (const QLMDrawnText& text : texts)
        drawn += QStringLiteral("[%1 at %2 in %3]").arg(text.text).arg(text.left).arg(button.width());
    if (texts.size() != 1)
        return drawn + QStringLiteral(" (%1 texts)").arg(texts.size());
    const QString title = QString(button.text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    const QLMDrawnText& shown = texts.front();
    const bool inside = shown.left >= 0 && shown.left + button.fontMetrics().horizontalAdvance(shown.text) <= button.width();
    const bool marked = shown.text.endsWith(QChar(0x2026)) && title.startsWith(shown.text.chopped(1));
    return inside && (cut ? marked : shown.text == title) ? QString() : drawn;
}
