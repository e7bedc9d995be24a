/*
 * Drives the chart views from outside and checks what they answer, what they post and which
 * colours reach the pixels. The first tests fill platform views with records by hand; the Bridge
 * tests start from a CPGraph, from which a CocoaGraphView builds the records of its platform view;
 * the last test draws a CPGraphView through a QPainter. Recording subclasses note the arguments of
 * a drawing call and pass it on, so the real drawing still runs, while small listeners collect
 * what is posted. Tests that click a bar render first, because they aim at the rectangle of the
 * drawn bar. The four chart margins are globals shared by the views, so two tests set them before
 * drawing.
 */
#include "core/CPPString.h"
#include "ui/CPGraphView.h"
#include "ui/platform/CPQuartzGraphicEnv.h"
#include "ui/platform/CocoaGraphView.h"
#include "ui/platform/camembert.h"
#include "ui/platform/graphicChartsView.h"
#include "ui/platform/graphicClassicalView.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Notes : CPListener {
    // Registers with the shared notification center, not with one view, so it has to exist before
    // the click whose name it should collect, and it is not tied to a particular chart.
    Notes() { CPChartNotificationCenter().AddListener(this); }
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t, void* data) override
    {
        // The cast of data is valid only for this message code, so the code is tested first.
        if (code == kCPChartNotificationMessage)
            names.push_back(static_cast<CPChartNotification*>(data)->object);
    }
    std::vector<QString> names;
};

struct ViewMessages : CPListener {
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t number, void* data) override
    {
        // With number 3 the data is read as two 16-bit integers, the series and then the item,
        // both counted from 1. Other messages of the view are ignored because their data may have
        // another layout.
        if (code == kCPGraphViewMessage && number == 3) {
            const auto* pair = static_cast<const int16_t*>(data);
            selections.push_back({pair[0], pair[1]});
        }
    }
    std::vector<std::pair<int16_t, int16_t>> selections;
};

// Replaces the opening of an item by a note of its series and item, so a test can count how often
// a double click got through to the model.
struct OpeningGraph : CPGraph {
    using CPGraph::CPGraph;
    void OpenItem(int16_t serie, int16_t item) override { opened.push_back({serie, item}); }
    std::vector<std::pair<int16_t, int16_t>> opened;
};

// A colour within 2 of the expected one on every channel.
void ExpectColour(QRgb got, int red, int green, int blue, const std::string& where)
{
    // The location is streamed into each check, so a failure names the sampled spot as well as the
    // channel. Channels are compared one by one and the alpha is not looked at.
    EXPECT_NEAR(qRed(got), red, 2) << where;
    EXPECT_NEAR(qGreen(got), green, 2) << where;
    EXPECT_NEAR(qBlue(got), blue, 2) << where;
}

int Channel(uint16_t c)
{
    // Scales a 16-bit component to 0..255 with rounding: 0xE000 is 0.875 of the range, 223.125,
    // and gives 223; 0x2000 gives 31.875 and so 32. Even 0xFFFF stays at 255, since 255.496 is
    // cut.
    return int(c / 65536.0 * 255 + 0.5);
}

// Draws the view at its own size on a white image, saves a copy under a relative name in the
// working directory and returns the image. A failed save is not reported; the tests judge the
// returned pixels.
QImage Render(graphicBaseView& view, const char* name)
{
    QImage image(view.width(), view.height(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels. The white also matters to the expected colours,
    // since translucent bars are blended over it.
    image.fill(Qt::white);
    QPainter painter(&image);
    view.renderInto(painter, QRectF(0, 0, view.width(), view.height()));
    // The painter has to let go of the image before the image is saved and handed back.
    painter.end();
    image.save(QString::fromLatin1(name));
    return image;
}

TEST(ChartBase, FormattingHelpers)
{
    char buffer[64];
    struct Case {
        int precision;
        double value;
        // Precision 2 would give "3.10", but trailing zeros after the point are dropped; the zeros
        // of 100 belong to the integer part and stay. Precision 0 rounds 12.6 up to 13, and -1
        // leaves 1.25 as it is.
        const char* text;
    } cases[] = {{2, 3.10, "3.1"}, {0, 12.6, "13"}, {0, 100, "100"}, {16, 0.5, "0.5"}, {-1, 1.25, "1.25"}};
    for (const Case& c : cases) {
        FormatValueWithPrecision(buffer, sizeof buffer, c.precision, c.value);
        EXPECT_STREQ(buffer, c.text) << c.precision;
    }
    // A precision of 16 yields only fifteen decimals here, which keeps the noise of the last
    // binary digits out of the text.
    FormatValueWithPrecision(buffer, sizeof buffer, 16, 1.0 / 3);
    EXPECT_EQ(std::string(buffer), "0.333333333333333");
    for (auto [value, text] : {std::pair{100.0, "100"}, std::pair{1.5, "1.5"}, std::pair{0.0, "0"}}) {
        FormatTrimmedValue(buffer, sizeof buffer, value);
        EXPECT_STREQ(buffer, text);
    }
}

TEST(ChartBase, SelectionTitlesRangeAndPrintScale)
{
    graphicChartsView view;
    view.resize(100, 100);
    view.setTitle3(QStringLiteral("C"));
    view.setTitle2(QStringLiteral("B"));
    // The graph type follows the highest title set: setting title 2 after title 3 does not lower
    // it from 3 to 2.
    EXPECT_EQ(view.type_of_graph(), 3);
    view.addElement(graphicElementsCharts::createTwoBars("a", "b", 3, Qt::red, 5, Qt::blue));
    // The values are 3 and 5, yet the minimum is 0, so the range keeps the zero level that bars
    // stand on.
    EXPECT_EQ(view.ymin(), 0);
    EXPECT_EQ(view.ymax(), 5);
    graphicElementsCharts* e = view.elements().front().get();
    view.selectElement(e, 2);
    // Indexes into select, like those into name, value and rect, count from 1; index 2 is the
    // second bar of the record.
    EXPECT_FALSE(e->select[1]);
    EXPECT_TRUE(e->select[2]);
    view.addElement(graphicElementsCharts::createOneBar("c", -4, Qt::red));
    // Adding a record drops the current selection, both the flag in the old record and the view's
    // own pointer.
    EXPECT_FALSE(e->select[2]);
    EXPECT_EQ(view.selectedElement(), nullptr);
    EXPECT_EQ(view.ymin(), -4);

    // Printing scales the drawing, not the shared values or the depth.
    view.setProfondeur(50);
    const double margin = chartMarginLeft;
    view.setPrinting(QRectF(0, 0, 400, 400));
    // A 400 x 400 print area gives 300/72, about 4.17, the step from 72 to 300 dots per inch.
    // Depth and margins must keep their screen values, because the margins are shared with other
    // charts.
    EXPECT_DOUBLE_EQ(view.printScale(), 300.0 / 72.0);
    EXPECT_EQ(view.profondeur(), 50);
    EXPECT_EQ(chartMarginLeft, margin);
    view.resetPrinting(QRectF(0, 0, 400, 400));
    EXPECT_EQ(view.profondeur(), 50);
    EXPECT_DOUBLE_EQ(view.printScale(), 1.0);
}

// Notes the depth offset of the ribbon passes and the texts drawn without rotation, then calls the
// base class so that the picture is still complete.
struct RecordingCurves : graphicClassicalView {
    std::vector<std::pair<std::string, int>> passes;
    std::vector<QString> zeroAngleTexts;
    void drawFaceArriereAvantProfondeur(QPainter& p, const CPChartFrame& f, int serie, const QColor& c,
                                        int o) override
    {
        passes.push_back({"face", o});
        graphicClassicalView::drawFaceArriereAvantProfondeur(p, f, serie, c, o);
    }
    void drawContour(QPainter& p, const CPChartFrame& f, int serie, const QColor& c, int o) override
    {
        passes.push_back({"contour", o});
        graphicClassicalView::drawContour(p, f, serie, c, o);
    }
    void drawTextAngle(QPainter& p, const QString& text, QPointF pos, double degrees, bool bold) override
    {
        if (degrees == 0)
            zeroAngleTexts.push_back(text);
        graphicClassicalView::drawTextAngle(p, text, pos, degrees, bold);
    }
};

TEST(ChartCurves, RibbonDepthStepsAndGridlines)
{
    RecordingCurves view;
    view.resize(600, 400);
    view.setProfondeur(50);
    for (float v : {120.f, 9876.f, 30.f})
        view.addElement(graphicElementsCharts::createOneBar("x", v, Qt::red));
    Render(view, "charts-ribbon.png");
    // Order matters, since later passes cover earlier ones: the face at offset 33, then the
    // contour and the face at 16. For a depth of 50 these are two thirds and one third, 33.3 and
    // 16.7, cut to whole numbers.
    EXPECT_EQ(view.passes, (std::vector<std::pair<std::string, int>>{{"face", 33}, {"contour", 16}, {"face", 16}}));
    // Only texts at angle 0 are collected, which leaves the gridline labels. They go up in steps
    // of 1000 and stop at 8000, although the highest value is 9876.
    EXPECT_EQ(view.zeroAngleTexts, (std::vector<QString>{"0", "1000", "2000", "3000", "4000", "5000", "6000",
                                                          "7000", "8000"}));
    // Setting the flat mode with false on a ribbon view makes it flat.
    view.setGraphic2D(false);
    EXPECT_EQ(view.modeBits(), 2);
    // Passing false does not switch the ribbon mode off: the view was flat before this call and is
    // a ribbon view after it. Read these setters as choosing a mode.
    view.setGraphic3D(false);
    EXPECT_TRUE(view.graphic3D());
}

TEST(ChartCurves, SelectingTheSecondOfThreeBringsItToTheFront)
{
    graphicClassicalView view;
    view.setTitle3("c");
    view.setTitle2("b");
    view.setTitle("a");
    view.addElement(graphicElementsCharts::createThreeBars("1", "2", "3", 1, Qt::red, 2, Qt::red, 3, Qt::red));
    view.selectElement(view.elements().front().get(), 2);
    // Each pair holds a series and its place, with the places counting down to 0. Selected series
    // 2 comes last with place 0, so it is drawn over series 3 and 1.
    EXPECT_EQ(view.seriesArrangement(), (std::vector<std::pair<int, int>>{{3, 2}, {1, 1}, {2, 0}}));
}

// Notes plane colours and text angles. It also replaces the measurement of ordinary labels by 6
// units per character and a height of 12, so that decisions taken from label sizes do not vary
// with the installed fonts; titles keep their real size.
struct RecordingBars : graphicChartsView {
    std::vector<QColor> planes;
    std::vector<double> angles;
    void drawPlan(QPainter& p, QPointF a, QPointF b, QPointF c, QPointF d, double r, double g, double bl,
                  double al) override
    {
        planes.push_back(QColor::fromRgbF(float(r), float(g), float(bl), float(al)));
        graphicChartsView::drawPlan(p, a, b, c, d, r, g, bl, al);
    }
    void drawTextAngle(QPainter& p, const QString& t, QPointF pos, double degrees, bool bold) override
    {
        angles.push_back(degrees);
        graphicChartsView::drawTextAngle(p, t, pos, degrees, bold);
    }
    QSizeF textSize(const QString& text, bool title) const override
    {
        return title ? graphicChartsView::textSize(text, title) : QSizeF(text.size() * 6.0, 12.0);
    }
};

TEST(ChartBars, SelectedBarsDarkenAndLabelsTurnByBarWidth)
{
    RecordingBars view;
    view.resize(600, 400);
    view.addElement(graphicElementsCharts::createOneBar("x", 50, QColor::fromRgbF(0.5f, 0.4f, 1.0f, 0.8f)));
    QImage image(600, 400, QImage::Format_ARGB32);
    QPainter painter(&image);
    // The frame is filled by hand, so drawOneBar can be called alone with known numbers: 100 units
    // of height for values from the default minimum up to 50.
    CPChartFrame f;
    f.H = 100;
    f.ymax = 50;
    view.planes.clear();
    view.drawOneBar(painter, f, 50, 0, 0, 0, 10, 0, QColor::fromRgbF(0.5f, 0.4f, 1.0f, 0.8f), true, 0);
    // One bar is made of five planes. The assertion is fatal, so the loop below cannot pass on an
    // empty list.
    ASSERT_EQ(view.planes.size(), 5u);
    for (const QColor& c : view.planes) {
        // Selection multiplies the colour by 0.3 and leaves the alpha alone: 0.5, 0.4 and 1.0
        // become 0.15, 0.12 and 0.30, still at 0.8.
        EXPECT_NEAR(c.redF(), 0.15, 0.002);
        EXPECT_NEAR(c.greenF(), 0.12, 0.002);
        EXPECT_NEAR(c.blueF(), 0.30, 0.002);
        EXPECT_NEAR(c.alphaF(), 0.8, 0.002);
    }
    // The selected bar drawn above may have noted an angle too, so the list is emptied before the
    // two widths are compared.
    view.angles.clear();
    view.drawOneBar(painter, f, 50, 0, 0, 0, 18, 0, Qt::red, false, 0);
    view.drawOneBar(painter, f, 50, 0, 0, 0, 19, 0, Qt::red, false, 0);
    // The two calls differ only in bar width: at 18 the label stands upright at 90 degrees, at 19
    // it leans at 65. The pair pins the exact switching point.
    EXPECT_EQ(view.angles, (std::vector<double>{90, 65}));
    // A negative bar hangs from the zero level.
    f.ymin = -50;
    const QRectF hit = view.drawOneBar(painter, f, -50, 0, 0, 0, 20, 0, Qt::red, false, 0);
    // With values from -50 to 50 over a height of 100, zero lies at 50. The bar for -50 therefore
    // fills 0 to 50, and its hit rectangle starts at 0. The height adds the depth, so the receding
    // part counts as a hit too.
    EXPECT_DOUBLE_EQ(hit.y(), 0);
    EXPECT_DOUBLE_EQ(hit.height(), 50 + view.profondeur());
}

TEST(ChartBars, AClickOnTheSecondBarPostsItsNameAndAMissClearsTheSelection)
{
    graphicChartsView view;
    view.resize(600, 400);
    view.addElement(graphicElementsCharts::createTwoBars("Rent", "Rent (B)", 40, Qt::red, 60, Qt::blue));
    // Has to come before rect is read: the position of a bar depends on the size, margins and
    // depth used while drawing.
    Render(view, "charts-bars-two.png");
    Notes notes;
    const QRectF second = view.elements().front()->rect[2];
    view.mouseDown(second.center(), 2);
    EXPECT_EQ(notes.names, (std::vector<QString>{"Rent (B)"}));
    // The period is the index of the hit bar inside its record, here the second, and the click
    // count passed to mouseDown is kept in the record.
    EXPECT_EQ(view.period(), 2);
    EXPECT_EQ(view.elements().front()->nbOfClicks, 2);
    // A point in the margin near the bottom left corner, as view coordinates grow upwards. The
    // miss clears the selection but posts nothing, so the list of names keeps its single entry.
    view.mouseDown(QPointF(5, 5), 1);
    EXPECT_EQ(view.selectedElement(), nullptr);
    EXPECT_EQ(notes.names.size(), 1u);
}

TEST(ChartRendering, PlatformBarsAndCurvesShowTheirColours)
{
    // These are globals, not members of a view. Setting the four of them here makes the geometry
    // below independent of the tests that ran before.
    chartMarginLeft = chartMarginRight = chartMarginTop = chartMarginBottom = 100;
    const QColor colour = QColor::fromRgbF(0.3f, 0.5f, 0.2f, 0.8f);
    graphicChartsView bars;
    bars.resize(600, 400);
    bars.setProfondeur(50);
    bars.setDecrochage(20);
    bars.addElement(graphicElementsCharts::createOneBar("a", 100, colour));
    bars.addElement(graphicElementsCharts::createOneBar("b", 50, colour));
    const QImage image = Render(bars, "charts-platform-bars.png");
    // The front face of the first bar, left of its depth: the shading of its height at alpha 0.8 over white.
    const QRectF hit = bars.elements().front()->rect[1];
    const double x0 = hit.x(), x1 = hit.right();
    // Recomputes the slanted plot by hand. H is 400 - 220 = 180. The slope is 20 / -400 = -0.05
    // and c is 125, so the base line falls from 120 at x = 100 to 100 at x = 500.
    const double H = 400 - (100 + 100 + 20);
    const double slope = 20.0 / (100 - 500), c = 20 + 100 - slope * 100;
    // The gradient runs from the base at the bar's right edge, Z1, to the top at its left edge,
    // V0. The variable t maps a height between them to -1..1.
    const double Z1 = slope * x1 + c, V0 = slope * x0 + c + H;
    const double x = x0 + 20, y = slope * x + c + 120;
    const double t = -1 + 2 * (y - Z1) / (V0 - Z1);
    auto expected = [&](double component) {
        // Shades the component, then blends it at alpha 0.8 over white, which adds 0.2. At t = 0 a
        // component of 0.3 becomes 0.4385, then 0.5508, and so 140. Larger t gives a darker pixel.
        return int(std::lround((0.8 * (component - 0.231464737793852 * t + 0.138535262206148) + 0.2) * 255));
    };
    // View heights grow upwards and image rows downwards, hence 400 - y.
    ExpectColour(image.pixel(int(x), int(400 - y)), expected(0.3), expected(0.5), expected(0.2), "bar front");
    ExpectColour(image.pixel(20, 200), 255, 255, 255, "background");

    graphicClassicalView curves;
    curves.resize(600, 400);
    // The setters influence each other, so the order counts: the flat mode is chosen after the
    // ribbon call and the line setting.
    curves.setGraphic3D(false), curves.setLine(true), curves.setGraphic2D(true), curves.setGraphic2D_Pointe(false);
    curves.setProfondeur(50);
    curves.setDecrochage(20);
    for (const char* name : {"a", "b", "c"})
        curves.addElement(graphicElementsCharts::createOneBar(name, 100, colour));
    const QImage drawn = Render(curves, "charts-platform-curves.png");
    // Halfway between the first two points of the flat curve, drawn at depth step 1 (16).
    const double s = 400.0 / 3, cx = 100 + s;
    // Three items share a width of 400, so their points lie at 166.7, 300 and 433.3, and cx is
    // 233.3. The line is then at -0.05 * 233.3 + 125 + 180 + 16 = 309.3, which is image row 90.
    // The depth step moves the curve by 16 both to the right and upwards.
    const double yLine = slope * cx + c + H + 16;
    // 77, 128, 51 is the plain colour times 255. The curve is opaque: at alpha 0.8 over white the
    // red channel would be 112.
    ExpectColour(drawn.pixel(int(cx + 16), int(std::floor(400 - yLine))), 77, 128, 51, "curve");
    ExpectColour(drawn.pixel(20, 200), 255, 255, 255, "background");
}

TEST(ChartPie, TwoPiesPickBySideAndSelectedSlicesStandOut)
{
    const QPointF out = CPCamembertSliceOffset(0, float(kPi / 2), true);
    // A selected slice moves out by a tenth along its middle angle: for 0 to 90 degrees that is 45
    // degrees, about 0.0707 on both axes. An unselected slice does not move.
    EXPECT_NEAR(out.x(), std::cos(kPi / 4) / 10, 1e-6);
    EXPECT_NEAR(out.y(), std::sin(kPi / 4) / 10, 1e-6);
    EXPECT_EQ(CPCamembertSliceOffset(0, float(kPi / 2), false), QPointF(0, 0));

    camembert pie;
    pie.resize(400, 400);
    // Both series have one category that fills the circle, so a click anywhere on a pie hits a
    // slice and only the side decides which series is meant.
    pie.addElement(graphicElementsCamemberts::createTwoPortion("Rent", "Rent", 10, 10, 0, float(2 * kPi), 0,
                                                               float(2 * kPi), Qt::red));
    Notes notes;
    const float x = 3.5f * 3.16f / 14;
    // Projecting a point of the scene, 0.79 left of the middle at height 0.2, gives the click
    // position. The test therefore follows the camera instead of fixed pixels.
    pie.mouseDown(pie.projectToView({-x, 0, 0.2f}), 1);
    EXPECT_EQ(pie.period(), 1);
    EXPECT_TRUE(pie.elements().front()->select[1]);
    pie.mouseDown(pie.projectToView({x, 0, 0.2f}), 1);
    EXPECT_EQ(pie.period(), 2);
    // Picking the right pie releases the left one, even though both slices belong to the same
    // record.
    EXPECT_FALSE(pie.elements().front()->select[1]);
    EXPECT_EQ(notes.names.size(), 2u);
    pie.mouseDown(QPointF(2, 2), 1);
    EXPECT_EQ(notes.names.size(), 2u);
}

TEST(ChartPie, FourteenCategoriesSelectOneRecordAndTheImageIsCached)
{
    camembert pie;
    pie.resize(300, 300);
    for (int i = 0; i < 14; ++i) {
        RGBColor palette;
        // Palette entries count from 1, the loop from 0. Dividing by 65536 keeps even the largest
        // component below 1.0, inside the range fromRgbF accepts.
        CPGetChartColor(int16_t(i + 1), palette);
        pie.addElement(graphicElementsCamemberts::createOnePortion(
            QString::number(i + 1), 1, QColor::fromRgbF(palette.red / 65536.f, palette.green / 65536.f,
                                                        palette.blue / 65536.f),
            float(i * 2 * kPi / 14), float((i + 1) * 2 * kPi / 14), 0, 0, 0));
    }
    Notes notes;
    // Half of one slice: 14 slices of about 25.7 degrees put the middle of the first at about 12.9
    // degrees.
    const double mid = 0.5 * 2 * kPi / 14;
    const float r = 1.65f * 0.5f * 3.16f / 14;
    const QPointF at = pie.projectToView({float(std::cos(mid) * r), float(std::sin(mid) * r), 0.2f});
    pie.mouseDown(at, 2);
    EXPECT_EQ(notes.names, (std::vector<QString>{"1"}));
    EXPECT_EQ(pie.elements()[0]->nbOfClicks, 2);
    // Slice 14 ends at the angle where slice 1 begins, so it is the neighbour that a wrong wrap at
    // the full circle would select as well.
    EXPECT_FALSE(pie.elements()[13]->select[1]);

    const QImage image = Render(pie, "charts-pie3d.png");
    Render(pie, "charts-pie3d.png");
    // The second drawing of an unchanged pie reuses the stored image. A change to the view's state
    // that affects the picture has to invalidate that image, or an old pie is shown.
    EXPECT_EQ(pie.renderCount, 1);
    // Slice 5, unselected, shows the hue of its palette colour.
    const double mid5 = 4.5 * 2 * kPi / 14;
    const QPointF p5 = pie.projectToView({float(std::cos(mid5) * r), float(std::sin(mid5) * r), 0.2f});
    RGBColor palette;
    CPGetChartColor(5, palette);
    const QColor want = QColor::fromRgbF(palette.red / 65536.f, palette.green / 65536.f, palette.blue / 65536.f);
    const QColor got = QColor(image.pixel(int(p5.x()), int(300 - p5.y())));
    // Only the hue is compared, which leaves the brightness of the rendered pixel free.
    EXPECT_NEAR(got.hsvHue(), want.hsvHue(), 4);
    // The background square at the top left.
    EXPECT_EQ(QColor(image.pixel(2, 2)).rgb(), pie.mBackGround.rgb());
}

// Gives each test its own graph with two series. Views are created inside the tests, so they are
// destroyed before the graph they point to.
struct Bridge : ::testing::Test {
    OpeningGraph graph{2};
    // Loads both series, with series and items counted from 1. The second list must be at least as
    // long as the first, whose size drives the loop. Item 1 is named "Rent" and later ones "Food";
    // only series 2 has a subtitle.
    void Fill(const std::vector<double>& first, const std::vector<double>& second)
    {
        graph.SetSerieInfo(1, CPPString("Loyers").GetPtr(), RGBColor{0xFFFF, 0, 0});
        graph.SetSerieInfo(2, CPPString("Charges").GetPtr(), RGBColor{0, 0, 0xFFFF});
        graph.SetSerieSubtitle(2, CPPString("B").GetPtr());
        for (size_t i = 0; i < first.size(); ++i) {
            graph.SetLabel(int16_t(i + 1), CPPString(i == 0 ? "Rent" : "Food").GetPtr());
            graph.SetItem(1, int16_t(i + 1), RGBColor{0xFFFF, 0, 0}, first[i]);
            graph.SetItem(2, int16_t(i + 1), RGBColor{0, 0, 0xFFFF}, second[i]);
        }
    }
};

TEST_F(Bridge, RecordsNamesPercentagesAndSlices)
{
    Fill({-30, 90}, {10, 10});
    CocoaGraphView view(&graph, nullptr, nullptr, 1, 0, 0, 600, 400, 0);
    view.Rebuild();
    auto& records = view.GetPlatformView()->elements();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->name[1], "Rent");
    EXPECT_EQ(records[0]->name[2], "Rent (B)");
    EXPECT_FLOAT_EQ(records[0]->value[1], -30);
    // Percentages use absolute values: 30 / (30 + 90) is 25, while the bar itself keeps its -30.
    EXPECT_FLOAT_EQ(records[0]->pourcentage[1], 25);
    EXPECT_EQ(records[0]->precision, 0);
    EXPECT_EQ(view.GetPlatformView()->type_of_graph(), 2);

    view.SetGraphicType(5);
    // The downcast has no check at run time. It holds because graph type 5, set just before,
    // builds pie records; bar records have no Tmin and Tmax.
    auto* slice = static_cast<graphicElementsCamemberts*>(view.GetPlatformView()->elements()[0].get());
    EXPECT_FLOAT_EQ(slice->value[1], 30);
    // A pie cannot show a sign, so -30 counts as 30 of 120, a quarter of the circle.
    EXPECT_NEAR(slice->Tmax[1] - slice->Tmin[1], kPi / 2, 1e-5);

    graph.SetSeriesCount(1);
    graph.SetSerieSubtitle(1, CPPString("A").GetPtr());
    view.Rebuild();
    EXPECT_EQ(view.GetPlatformView()->elements().size(), 2u);
    // With one series left the subtitle "A" is not appended; it serves to tell two series apart.
    EXPECT_EQ(view.GetPlatformView()->elements()[0]->name[1], "Rent");
}

TEST_F(Bridge, APieWithAZeroTotalGetsTitlesButNoRecords)
{
    Fill({120}, {0});
    CocoaGraphView view(&graph, nullptr, nullptr, 1, 0, 0, 600, 400, 0);
    view.SetGraphicType(5);
    // Series 1 has a total of 120, but series 2 adds up to 0 and no share can be computed, so
    // neither gets records. The titles do not depend on the totals.
    EXPECT_TRUE(view.GetPlatformView()->elements().empty());
    EXPECT_EQ(view.GetPlatformView()->title(2), "Charges");
    chartMarginLeft = chartMarginRight = chartMarginTop = chartMarginBottom = 100;
    // Drawing must cope with an empty list of records; the picture itself is not checked.
    Render(*view.GetPlatformView(), "charts-pie3d-empty.png");
}

TEST_F(Bridge, AClickInOneChartChangesNothingInAnother)
{
    Fill({40, 60}, {10, 20});
    CocoaGraphView first(&graph, nullptr, nullptr, 1, 0, 0, 600, 400, 0);
    CocoaGraphView second(&graph, nullptr, nullptr, 1, 0, 0, 600, 400, 0);
    first.Rebuild();
    second.Rebuild();
    Render(*first.GetPlatformView(), "charts-bridge-bars.png");
    ViewMessages heardFirst, heardSecond;
    first.AddListener(&heardFirst);
    second.AddListener(&heardSecond);
    // The second chart still shows an earlier double click.
    graphicElementsCharts& old = *second.GetPlatformView()->elements()[1];
    // Set by hand, without mouseDown, so nothing is posted. If the second view took the first
    // one's click for its own, it would report this selection, series 1 and item 2.
    second.GetPlatformView()->selectElement(&old, 1);
    old.nbOfClicks = 2;

    graphicBaseView& platform = *first.GetPlatformView();
    platform.mouseDown(platform.elements()[0]->rect[2].center(), 2);
    // The second bar of the first record is series 2, item 1. The pair reaches the listener of the
    // clicked view only, and the double click opens that item once.
    EXPECT_EQ(heardFirst.selections, (std::vector<std::pair<int16_t, int16_t>>{{2, 1}}));
    EXPECT_TRUE(heardSecond.selections.empty());
    EXPECT_EQ(graph.opened, (std::vector<std::pair<int16_t, int16_t>>{{2, 1}}));
    // The click is taken once: the same notification again opens nothing more.
    first.HandleChangeDate();
    EXPECT_EQ(graph.opened.size(), 1u);
}

TEST_F(Bridge, ModelChangesRebuildOnceOnTheNextTurn)
{
    Fill({1, 2}, {3, 4});
    CocoaGraphView view(&graph, nullptr, nullptr, 1, 0, 0, 600, 400, 0);
    view.Rebuild();
    // Taken after the explicit Rebuild, so that only the changes below are counted.
    const int before = view.GetRebuildCount();
    for (int16_t i = 1; i <= 10; ++i)
        graph.SetValue(1, i, i);
    // The ten changes only request a rebuild. It runs when the event loop turns, once for the
    // whole series of changes. Code that needs the records at once has to call Rebuild.
    EXPECT_EQ(view.GetRebuildCount(), before);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.GetRebuildCount(), before + 1);
    // Setting values at items 3 to 10 extended the graph, which held two items.
    EXPECT_EQ(view.GetPlatformView()->elements().size(), 10u);

    bool enabled = true, marked = false;
    view.SetShowValue(false);
    ASSERT_TRUE(view.GetCommandStatus(925, enabled, marked));
    // Starts out true, so the false comes from the call: command 925 is not available while values
    // are hidden.
    EXPECT_FALSE(enabled);
    view.GetCommandStatus(923, enabled, marked);
    EXPECT_FALSE(marked);
    EXPECT_TRUE(view.DoCommand(920));
    EXPECT_FALSE(view.DoCommand(930));
}

TEST(ChartRendering, ThePortableViewDrawsBarsAreasAndPiesInTheirColours)
{
    OpeningGraph graph(2);
    const RGBColor red{0xE000, 0x2000, 0x2000}, blue{0x2000, 0x4000, 0xE000};
    graph.SetSerieInfo(1, CPPString("A").GetPtr(), red);
    graph.SetSerieInfo(2, CPPString("B").GetPtr(), blue);
    for (int16_t k = 1; k <= 3; ++k) {
        graph.SetItem(1, k, red, 100.0 * k);
        graph.SetItem(2, k, blue, 50.0 * k);
    }
    CPGraphView view(&graph, nullptr, nullptr, 1, 0, 0, 400, 300, 0);
    // Keeps value texts off the pixels sampled below.
    view.SetShowValue(false);
    // The order is top, left, bottom, right: 300 high and 400 wide.
    const Rect bounds{0, 0, 300, 400};
    // Reads the view by reference, so a call draws whatever graph type and series count are set at
    // that moment.
    auto draw = [&](const char* name) {
        QImage image(400, 300, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPQuartzGraphicEnv env(painter, bounds, true);
        view.Draw(env, bounds);
        painter.end();
        image.save(QString::fromLatin1(name));
        return image;
    };
    QImage bars = draw("charts-portable-bars.png");
    // The middle of bar (2, 3), in its stored colour; the corner stays white.
    const int x = view.GetPlotRect().left + view.GetLabelWidth() + 2 * view.GetGroupWidth() +
                  view.GetBarWidth() + view.GetBarWidth() / 2;
    // Halfway between the top of value 150 and the zero line. The x before it skips two whole
    // groups and the bar of series 1.
    const int y = (view.ValueY(150) + view.GetZeroY()) / 2;
    ExpectColour(bars.pixel(x, y), Channel(blue.red), Channel(blue.green), Channel(blue.blue), "bar");
    ExpectColour(bars.pixel(395, 295), 255, 255, 255, "background");

    view.SetGraphicType(1);
    QImage areas = draw("charts-portable-areas.png");
    // Series 2 is drawn over series 1 between items 1 and 2, just above the zero line.
    const int ax = (view.ItemX(1) + view.ItemX(2)) / 2;
    // Both areas cover this point, as series 1 is twice as high. Blue here therefore proves the
    // drawing order and not only the colour.
    ExpectColour(areas.pixel(ax, view.GetZeroY() - 5), Channel(blue.red), Channel(blue.green), Channel(blue.blue),
                 "area");

    graph.SetSeriesCount(1);
    view.SetGraphicType(5);
    view.SetShadow(false);
    QImage pies = draw("charts-portable-pie.png");
    // Item 3 (half of the pie, from 180 degrees) takes palette entry 3 in colour mode 0.
    RGBColor palette;
    CPGetChartColor(3, palette);
    const int px = view.GetPieCenterH() - view.GetPieRadius() / 2, py = view.GetPieCenterV() + 5;
    // The items are 100, 200 and 300 of 600, so the third takes half. The palette replaces the red
    // stored with the items.
    ExpectColour(pies.pixel(px, py), Channel(palette.red), Channel(palette.green), Channel(palette.blue), "slice");
    ExpectColour(pies.pixel(2, 298), 255, 255, 255, "background");
}

} // namespace
