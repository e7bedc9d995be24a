// What the platform chart views share: the value record of one category,
// the base view with its records, series titles and colours, text settings,
// selection, value range, legend box, print scale and drawing helpers, the
// shared chart values and the value-label formatting. Coordinates are those
// of a view whose y grows upwards; lengths are points.
#pragma once

#include "core/CPBroadcaster.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

// The shared chart values, read by every platform chart view.
inline double chartMarginLeft = 65.0;
inline double chartMarginRight = 80.0;
inline double chartMarginTop = 50.0;
inline double chartMarginBottom = 50.0;
inline double chartLineUnit = 1.0;
inline double chartLabelAngle = 45.0;
inline double barGapDivisor = 20.0;
inline double chartDefaultProfondeur = 50.0;
inline double chartDefaultDecrochage = 10.0;
inline const char* chartDefaultFontName = "Arial";
inline double chartDefaultFontSize = 10.0;
inline const char* chartDefaultTitleFontName = "Times";
inline double chartDefaultTitleFontSize = 12.0;
inline bool chartDefaultShadowTitle = true;

// The notification a chart view posts when a click selects a value; the
// message data is a CPChartNotification.
inline constexpr const char* kVOZDateChange = "VOZDateChange";
constexpr OSType kCPChartNotificationMessage = CPFourCC("VOZD");

struct CPChartNotification {
    const char* name = kVOZDateChange;
    // The platform view that posted it.
    const QWidget* sender = nullptr;
    // The record's name of the selected value.
    QString object;
};

// The process's notification centre of the chart views.
CPBroadcaster& CPChartNotificationCenter();
void CPPostChartNotification(const QWidget* sender, const QString& object);

// Value labels: "%0.10f" with trailing zeros and a trailing point removed.
void FormatTrimmedValue(char* buffer, size_t size, double value);
// precision decimals (0 to 15, 15 otherwise), trimmed only when there is a point.
void FormatValueWithPrecision(char* buffer, size_t size, int precision, double value);
// The label text of a value or, in percentage mode, of its percentage followed by " %".
QString CPChartValueLabel(double value, double percentage, int precision, bool percentages);

class graphicElementsCharts {
public:
    virtual ~graphicElementsCharts() = default;

    static std::unique_ptr<graphicElementsCharts> createOneBar(const QString& name, float value,
                                                               const QColor& color);
    static std::unique_ptr<graphicElementsCharts> createTwoBars(const QString& name1, const QString& name2,
                                                                float value1, const QColor& color1, float value2,
                                                                const QColor& color2);
    static std::unique_ptr<graphicElementsCharts> createThreeBars(const QString& name1, const QString& name2,
                                                                  const QString& name3, float value1,
                                                                  const QColor& color1, float value2,
                                                                  const QColor& color2, float value3,
                                                                  const QColor& color3);
    static std::unique_ptr<graphicElementsCharts> createSteps(const QString& name1, const QString& name2,
                                                              const QString& name3, float value1,
                                                              const QColor& color1, float value2,
                                                              const QColor& color2, float value3,
                                                              const QColor& color3);

    void setColor(int n, const QColor& color);
    QColor color(int n) const;

    // Indexed by value number 1 to 3 (slot 0 unused).
    QString name[4];
    // 1, 2 or 3 values; 4 a stepped record of three values.
    int16_t type = 1;
    QRectF rect[4];
    float value[4] = {0, 0, 0, 0};
    float pourcentage[4] = {0, 0, 0, 0};
    double red[4] = {0, 0, 0, 0};
    double green[4] = {0, 0, 0, 0};
    double blue[4] = {0, 0, 0, 0};
    double alpha[4] = {1, 1, 1, 1};
    bool select[4] = {false, false, false, false};
    int32_t nbOfClicks = 0;
    int32_t precision = 6;

protected:
    void Fill(int count, const QString* names, const float* values, const QColor* colors);
};

// The y-up frame of the chart frame and series (curves and bars).
struct CPChartFrame {
    double xL = 0, xR = 0;
    double slope = 0, c = 0;
    double H = 0;
    double ymin = 0, ymax = 0;
    int n = 0;
    double s = 0;
    double y(double x) const { return slope * x + c; }
    double level(double v, double x) const
    {
        return ymax == ymin ? y(x) : y(x) + H * (v - ymin) / (ymax - ymin);
    }
};

class graphicBaseView : public QWidget {
public:
    explicit graphicBaseView(QWidget* parent = nullptr);
    ~graphicBaseView() override;

    std::vector<std::unique_ptr<graphicElementsCharts>>& elements() { return theElements; }
    virtual void addElement(std::unique_ptr<graphicElementsCharts> element);
    virtual void resetGraph();
    virtual void selectElement(graphicElementsCharts* element, int period);
    graphicElementsCharts* selectedElement() const { return fSelectedElement; }
    // Finds the first record with that name, selects it and redraws.
    void rechercherName(const QString& text);

    void setTitle(const QString& text);
    void setTitle2(const QString& text);
    void setTitle3(const QString& text);
    const QString& title(int n) const { return fTitle[n]; }
    void setColor(const QColor& c) { SetTitleColor(1, c); }
    void setColor2(const QColor& c) { SetTitleColor(2, c); }
    void setColor3(const QColor& c) { SetTitleColor(3, c); }
    QColor titleColor(int n) const { return fTitleColor[n]; }
    void setFont(const QString& name);
    const QString& fontName() const { return fFont; }
    void setSize(double size);
    double size() const { return m_size; }
    void setFontTitle(const QString& name);
    void setSizeTitle(double size);
    double sizeTitle() const { return m_sizeTitle; }
    void setShadowTitle(bool flag) { shadowTitle = flag; }
    void setProfondeur(int depth);
    int profondeur() const { return fProfondeur; }
    void setDecrochage(int drop);
    int decrochage() const { return int(fDecrochage); }
    void setDisplayValues(bool flag);
    bool displayValues() const { return fDisplayValues; }
    void setPourcentages(bool flag);
    bool pourcentages() const { return fPourcentages; }
    int period() const { return fPeriod; }
    int type_of_graph() const { return fTypeOfGraph; }
    // The value range; always holds 0.
    float ymax() const;
    float ymin() const;
    static bool pointIsInRect(QPointF p, const QRectF& r);

    // Print scale: 300 / 72 while drawing into a rectangle wider than the view.
    void setPrinting(const QRectF& rect);
    void resetPrinting(const QRectF& rect);
    double printScale() const { return fScale; }

    // The whole view into a painter whose rectangle is rect (y-down painter).
    void renderInto(QPainter& painter, const QRectF& rect);
    // A click at a point of the view (y up).
    virtual void mouseDown(QPointF where, int clickCount);

    // The drawing helpers, on a painter already turned y-up.
    void drawTitle(QPainter& p, const QRectF& rect);
    virtual void drawPlan(QPainter& p, QPointF p1, QPointF p2, QPointF p3, QPointF p4, double r, double g,
                          double b, double a);
    virtual void drawTextAngle(QPainter& p, const QString& text, QPointF pos, double degrees, bool bold = false);
    virtual QSizeF textSize(const QString& text, bool title = false) const;

protected:
    // Background, chart and titles (y-up painter).
    virtual void drawRect(QPainter& p, const QRectF& rect);
    // Matches a click against the hit rectangles of the records.
    bool matchRects(QPointF where, int clickCount);
    virtual void matchPoint(graphicElementsCharts* element, int serie);
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void SetTitleColor(int n, const QColor& c);
    QFont LabelFont(bool bold = false) const;
    QFont TitleFont(bool bold = false) const;
    // The frame of the curve and bar charts: scale, baseline, axes, floor,
    // ceiling and gridlines with their labels.
    CPChartFrame chartFrame(const QRectF& rect) const;
    void drawChartFrame(QPainter& p, const CPChartFrame& f);
    // The tick below x and the category label between x and xEnd.
    void drawCategoryTick(QPainter& p, const CPChartFrame& f, double x);
    void drawCategoryLabel(QPainter& p, const graphicElementsCharts& e, double x, double xEnd, double y);
    // The label of value N of a record at the record's precision or as a percentage.
    QString valueLabel(const graphicElementsCharts& e, int n) const;

    // The shared values at the print scale.
    double mL() const { return chartMarginLeft * fScale; }
    double mR() const { return chartMarginRight * fScale; }
    double mT() const { return chartMarginTop * fScale; }
    double mB() const { return chartMarginBottom * fScale; }
    double lw() const { return chartLineUnit * fScale; }
    int depth() const { return int(fProfondeur * fScale); }
    double drop() const { return fDecrochage * fScale; }

    std::vector<std::unique_ptr<graphicElementsCharts>> theElements;
    QString fTitle[4];
    QColor fTitleColor[4];
    int fProfondeur;
    float fDecrochage;
    bool fPourcentages = false;
    bool fDisplayValues = true;
    QString fFont;
    double m_size;
    QString fFontTitle;
    double m_sizeTitle;
    bool shadowTitle;
    graphicElementsCharts* fSelectedElement = nullptr;
    QImage big_image;
    int fPeriod = 1;
    int fTypeOfGraph = 1;
    double fScale = 1.0;
};

