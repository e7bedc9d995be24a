// The drawing environment of the screen: a QPainter for a rectangle of the
// view, flipped as every view of the toolkit is. The printer and PDF forms
// derive from it and change only how text reaches the painter.
#pragma once

#include "ui/CPContextGraphicEnv.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

#include <functional>
#include <memory>

class CPQtPDFDocument;

class CPQuartzGraphicEnv : public CPContextGraphicEnv {
public:
    CPQuartzGraphicEnv(QPainter& painter, const Rect& area, bool flipped);
    // An unflipped context whose painter spans contextHeight points from the
    // top: context y becomes painter y = contextHeight - y.
    CPQuartzGraphicEnv(QPainter& painter, const Rect& area, bool flipped, double contextHeight);
    ~CPQuartzGraphicEnv() override;

    void* GetPlatformContext() const override { return &fPainter; }
    bool UsesThemedLook() const override { return true; }
    void DrawPlatformStringAt(const std::string& text, int16_t h, int16_t v) override;
    void DrawPDFFile(const CPFileSpec& file, const Rect& r) override;
    // The style's header section on screen.
    void DrawHeaderBackground(const Rect& r, bool themed, bool active, bool sorted, bool ascending,
                              bool printing) override;

    const Rect& GetArea() const { return GetBounds(); }

protected:
    void ContextSetColor(const RGBColor& color) override;
    void ContextLine(CPContextPoint from, CPContextPoint to) override;
    void ContextRect(const CPContextRect& r, bool fill) override;
    void ContextRoundRect(const CPContextRect& r, double radius, bool fill) override;
    void ContextOval(const CPContextRect& r, bool fill) override;
    void ContextPolygon(const std::vector<CPContextPoint>& points, bool fill) override;
    void ContextPie(const CPContextRect& oval, CPContextPoint centre, double radius, double from, double to,
                    bool increasing) override;
    void ContextTranslucentRect(const CPContextRect& r, double red, double green, double blue,
                                double alpha) override;
    void ContextSetAntialias(bool on) override;
    void ContextSetLineWidth(double width) override;
    void ContextSetShadow(bool on, double dx, double dy, double blur) override;
    // White XORed over the pixels, without antialiasing, inverts them exactly.
    void ContextSetInverting(bool on) override;
    double ContextTextAdvance(const std::string& text) override;
    void ContextImage(ConstStringPtr name, const CPContextRect& r, bool flipped) override;
    void ContextPDFPage(const CPPDFDocument& document, int page, const CPContextRect& r) override;

    // The font of the current number and size: the screen's, or the same
    // metrics on every sheet for paper.
    virtual QFont CurrentFont() const;
    // Draws the text with its baseline exactly at the view point and leaves
    // the text position behind it (printer and PDF text).
    void DrawBaselineText(const QString& text, int16_t h, int16_t v);

    QPointF ToPainter(CPContextPoint p) const;
    QRectF ToPainter(const CPContextRect& r) const;
    QPainter& Painter() const { return fPainter; }
    // The screen blurs its shadows; paper offsets a translucent copy.
    virtual bool BlursShadows() const { return true; }

private:
    // Draws once, first offset and translucent when a shadow is set.
    template <class Draw> void WithShadow(Draw draw);
    // The shape drawn into an alpha mask, blurred and composited under it.
    void DrawBlurredShadow(const std::function<void(QPainter&)>& draw);

    QPainter& fPainter;
    double fContextHeight;
    QColor fColor = Qt::black;
    double fLineWidth = 1;
    bool fShadow = false;
    QPointF fShadowOffset;
    double fShadowBlur = 0;
    // The last PDF file drawn, kept for the tiles of one command.
    std::string fPDFPath;
    std::unique_ptr<CPQtPDFDocument> fPDF;
};

// The colour of 16-bit components, each divided by 65536.
QColor CPQtColor(uint16_t red, uint16_t green, uint16_t blue, double alpha = 1.0);
// The font of a legacy number at a size: 0 the user font, else the family the
// number names; a font that cannot be made falls back to the user font, uncached.
QFont CPQtFontWithID(uint16_t id, int size);
// The font of paper: the number's family when installed, else the Liberation
// family of its kind (serif, mono, sans), sized in points of the page.
QFont CPQtPaperFont(uint16_t id, int size);
