/*
 * Draws the series of a graph as lines, areas, points, bars or pies, and maps a mouse position
 * back to a series and item. Drawing measures the texts first; CalcLayout then derives the
 * geometry from a rectangle and leaves it in fields that the item drawing, the hit test and the
 * tooltip read. For pies those fields describe one pie at a time, so the layout is redone for each
 * series. Series and items count from 1, and 0 means no selection. A new type, color mode or
 * selection is broadcast to listeners, while the other display settings just cause a redraw.
 */
#include "ui/CPGraphView.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int16_t kChartFont = 3;
constexpr int16_t kBold = 1;
constexpr int16_t kBoldUnderlined = 5;
constexpr uint16_t kGrey = 0xCCCC;

void Black(CPGraphicEnv& env)
{
    env.SetForeColor(0, 0, 0);
}

void ChartFont(CPGraphicEnv& env, int16_t style = 0, int16_t size = 9)
{
    env.SetFont(kChartFont, size, style, 1);
}

// Cuts one character at a time while the text is wider than the width.
void Shorten(CPGraphicEnv& env, StringPtr text, int16_t width)
{
    // The first byte of a Pascal string is its length, so lowering it drops the last character. A
    // negative width ends with an empty text.
    while (text[0] > 0 && env.TextWidth(text) > width)
        --text[0];
}

void Number(double value, StringPtr out)
{
    CPNumberToPString(out, 0, false, value);
}

Rect Square(int16_t h, int16_t v, int16_t half)
{
    // Rect lists top, left, bottom, right, so v comes before h: Square(50, 20, 3) gives 17, 47,
    // 23, 53.
    return Rect{int16_t(v - half), int16_t(h - half), int16_t(v + half), int16_t(h + half)};
}

} // namespace

CPGraphView::CPGraphView(CPGraph* graph, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                         int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPAbstractGraphView(graph, window, parent, id, left, top, width, height, autoresize)
{
    // Changes in the graph reach the view through ListenToMessage.
    graph->AddListener(this);
}

CPGraphView::~CPGraphView()
{
    StopListening();
}

void CPGraphView::SetGraphicType(CPGraphicType type)
{
    fGraphicType = type;
    // Choosing a type also resets the color mode, to 0 for pies and 1 for the rest, so a mode set
    // earlier is lost. Message 1 alone goes out for both changes.
    fGraphicColor = type != kCPGraphPies;
    Invalidate();
    BroadcastMessage(kCPGraphViewMessage, 1, &fGraphicType);
}

void CPGraphView::SetGraphicColor(CPGraphicColor mode)
{
    fGraphicColor = mode;
    Invalidate();
    BroadcastMessage(kCPGraphViewMessage, 2, &fGraphicColor);
}

void CPGraphView::SetShowGrid(bool show)
{
    fShowGrid = show;
    Invalidate();
}

void CPGraphView::SetShowLegend(bool show)
{
    fShowLegend = show;
    Invalidate();
}

void CPGraphView::SetShowValue(bool show)
{
    fShowValue = show;
    Invalidate();
}

void CPGraphView::SetShowPerCent(bool show)
{
    fShowPerCent = show;
    Invalidate();
}

void CPGraphView::SelectItem(int16_t serie, int16_t item)
{
    // Selecting the selected item again does nothing. Since the fields are set before the
    // broadcast below, this also ends the round when a listener answers the message by selecting
    // the same item here.
    if (IsSelected(serie, item))
        return;
    ClearSelection();
    fSelectedSerie = serie;
    fSelectedItem = item;
    Invalidate();
    // The pair lives on the stack, so a listener has to copy what it wants to keep after the call.
    int16_t data[2] = {serie, item};
    BroadcastMessage(kCPGraphViewMessage, 3, data);
}

void CPGraphView::ClearSelection()
{
    // Unlike SelectItem, this sends no message.
    fSelectedSerie = fSelectedItem = 0;
    Invalidate();
}

void CPGraphView::OpenItem(int16_t serie, int16_t item)
{
    GetGraph()->OpenItem(serie, item);
}

void CPGraphView::SetSerieForeColor(CPGraphicEnv& env, int16_t serie)
{
    RGBColor color;
    GetSerieColor(serie, color);
    env.SetForeColor(color);
}

// Mode 0 picks the color by item number, so an item looks the same in each series. Mode 1 takes
// the color stored with the item and falls back to the numbered one when the graph gives no item.
// Other modes draw in black.
void CPGraphView::SetItemForeColor(CPGraphicEnv& env, int16_t serie, int16_t item)
{
    RGBColor color;
    double value = 0;
    if (fGraphicColor == 0)
        env.SetChartColor(item, color);
    else if (fGraphicColor == 1) {
        if (GetGraph()->GetItem(serie, item, value, color))
            env.SetForeColor(color);
        else
            env.SetChartColor(item, color);
    } else
        Black(env);
}

bool CPGraphView::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    enabled = true;
    if (command >= kCPCommandGraphFirstType && command <= kCPCommandGraphLastType)
        marked = fGraphicType == command - kCPCommandGraphFirstType;
    else if (command == kCPCommandGraphGrid)
        marked = fShowGrid;
    else if (command == kCPCommandGraphLegend)
        marked = fShowLegend;
    else if (command == kCPCommandGraphValueTable)
        marked = GetShowValues();
    else if (command == kCPCommandGraphColorMode)
        marked = fGraphicColor == 0;
    else if (command == kCPCommandGraphShowValue)
        marked = fShowValue;
    else if (command == kCPCommandGraphPerCent) {
        // The percentage setting changes how values are written, so it is disabled while values
        // are hidden; its mark still tells the setting.
        enabled = fShowValue;
        marked = fShowPerCent;
    } else
        return false;
    return true;
}

// The type commands set a type, the others flip the setting that GetCommandStatus marks. The color
// command turns mode 1 into 0 and any other mode into 1.
bool CPGraphView::DoCommand(CPCommandID command)
{
    if (command >= kCPCommandGraphFirstType && command <= kCPCommandGraphLastType)
        SetGraphicType(CPGraphicType(command - kCPCommandGraphFirstType));
    else if (command == kCPCommandGraphGrid)
        SetShowGrid(!fShowGrid);
    else if (command == kCPCommandGraphLegend)
        SetShowLegend(!fShowLegend);
    else if (command == kCPCommandGraphValueTable)
        SetShowValues(!GetShowValues());
    else if (command == kCPCommandGraphColorMode)
        SetGraphicColor(fGraphicColor != 1 ? 1 : 0);
    else if (command == kCPCommandGraphShowValue)
        SetShowValue(!fShowValue);
    else if (command == kCPCommandGraphPerCent)
        SetShowPerCent(!fShowPerCent);
    else
        return false;
    return true;
}

void CPGraphView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t number, void*)
{
    // A redraw is enough here, because drawing asks the graph for its counts, scale and values
    // afresh.
    if (broadcaster == GetGraph() && code == kCPGraphMessage && number >= 1 && number <= 6)
        Invalidate();
}

// CalcLayout has no graphics environment to measure with, so Draw and Click call this before any
// layout. GetToolTip has none either and works with the widths left by the last of these calls.
void CPGraphView::MeasureTexts(CPGraphicEnv& env)
{
    ChartFont(env);
    fZeroWidth = env.TextWidth(CPPString("0").GetPtr());
    fAbcWidth = env.TextWidth(CPPString("abc").GetPtr());
    fColor = env.IsColor();
}

void CPGraphView::CalcLayout(const Rect& rect)
{
    fPlotRect = rect;
    const int16_t n = GetGraph()->GetSeriesCount();
    const int16_t m = GetGraph()->GetItemCount();
    // Zero counts would be divisors below. Apart from fPlotRect, the layout fields keep their
    // former values in this case.
    if (n <= 0 || m <= 0)
        return;
    Rect& r = fPlotRect;
    if (fGraphicType <= 4) {
        const int16_t inset = int16_t(fMargin + 1);
        r = Rect{int16_t(r.top + inset), int16_t(r.left + inset), int16_t(r.bottom - inset),
                 int16_t(r.right - inset)};
        // The mantissas count steps of 10 to the power fPower: mantissas 0 and 5 with power 2 make
        // an axis from 0 to 500.
        fScaleMin = GetGraph()->GetScaleMin(fMinMantissa, fPower);
        fScaleMax = GetGraph()->GetScaleMax(fMaxMantissa, fPower);
        // Room for fPower + 2 digits and 10 pixels more: with a digit 6 wide and power 2, 6 * 4 +
        // 10 = 34.
        fLabelWidth = int16_t(fZeroWidth * (fPower + 2) + 10);
        fPlotWidth = int16_t(r.Width() - fLabelWidth);
        // Rounded down to a multiple of the item count: 250 pixels for 12 items become 240.
        fPlotWidth = int16_t(fPlotWidth - fPlotWidth % m);
        // Bars have a whole width and the group is built from them, so the bars of an item fill
        // their group exactly. With 3 series and 12 items, 240 / 36 gives bars of 6 and groups of
        // 18, and the chart uses 216 of the 240 pixels. Too many bars for the pixels give a width
        // of 0, which HitTest checks before it divides.
        fBarWidth = int16_t(fPlotWidth / (n * m));
        fGroupWidth = int16_t(n * fBarWidth);
        fLabelHeight = 15;
        // Labels are written downwards when a group is narrower than the sample text. The 77
        // pixels hold the seven letters, 11 apart, that DrawChart writes at most.
        fVerticalLabels = fAbcWidth > fGroupWidth;
        if (fVerticalLabels)
            fLabelHeight = 77;
        const int span = fMaxMantissa - fMinMantissa;
        // Whole pixels per mantissa step: a height of 300 with labels of 15 and mantissas 0 to 5
        // gives (300 - 15 - 5) / 5 = 56. Equal mantissas would divide by zero, hence the fixed
        // values here and for fPixelsPerValue.
        fUnit = span == 0 ? 10 : int16_t((r.Height() - fLabelHeight - 5) / span);
        fPlotHeight = int16_t(span * fUnit);
        // The row of value 0. With 56 pixels a step and a maximum mantissa of 5 it lies 285 below
        // the top; a negative minimum leaves room for bars beneath it.
        fZeroY = int16_t(r.top + fMaxMantissa * fUnit + 5);
        // With a plot height of 280, a span of 5 and power 2, this is 280 / 500 = 0.56 pixels per
        // unit of value.
        fPixelsPerValue = span == 0 ? 1.0 : fPlotHeight / (span * std::pow(10.0, fPower));
    } else if (fGraphicType == kCPGraphPies) {
        // A selected slice moves out by fExplode, so the pie is made that much smaller to keep the
        // slice inside its cell.
        int16_t inset = fExplode;
        if (fShadow)
            inset = int16_t(inset + fMargin);
        r = Rect{int16_t(r.top + inset), int16_t(r.left + inset), int16_t(r.bottom - inset),
                 int16_t(r.right - inset)};
        fPieCenterH = int16_t((r.left + r.right) / 2);
        fPieCenterV = int16_t((r.top + r.bottom) / 2);
        // The rectangle becomes a square around the centre. In any other shape the arcs would be
        // elliptic, and the spokes, which use fPieRadius, would miss their ends.
        if (r.Width() > r.Height()) {
            fPieRadius = int16_t(r.Height() / 2);
            r.left = int16_t(fPieCenterH - fPieRadius);
            r.right = int16_t(fPieCenterH + fPieRadius);
        } else {
            fPieRadius = int16_t(r.Width() / 2);
            r.top = int16_t(fPieCenterV - fPieRadius);
            r.bottom = int16_t(fPieCenterV + fPieRadius);
        }
    }
}

Rect CPGraphView::GetPieRect(const Rect& bounds, int16_t serie) const
{
    // The height is a divisor further down.
    if (bounds.Width() <= 0 || bounds.Height() <= 0)
        return Rect{};
    const int16_t n = GetGraph()->GetSeriesCount();
    if (n <= 1) {
        const int side = std::min(bounds.Width(), bounds.Height());
        const int16_t left = int16_t(bounds.left + (bounds.Width() - side) / 2);
        const int16_t top = int16_t(bounds.top + (bounds.Height() - side) / 2);
        return Rect{top, left, int16_t(top + side), int16_t(left + side)};
    }
    const double ratio = double(bounds.Width()) / bounds.Height();
    // The ideal, fractional numbers of columns and rows for square cells: a * b is n and a / b is
    // the ratio of the sides. For 5 series in 600 by 300, a is about 3.16 and b about 1.58.
    const double a = std::sqrt(ratio * n);
    const double b = std::sqrt(n / ratio);
    int columns, rows;
    // The number with the smaller fraction is cut to a whole one, and the other is rounded up from
    // n so that each series gets a cell. In the example a is cut to 3 columns, and 5 / 3 rounds up
    // to 2 rows of cells 200 by 150. The lower limit of 1 keeps a very narrow or flat area from
    // dividing by zero.
    if (b - std::trunc(b) > a - std::trunc(a)) {
        columns = std::max(1, int(a));
        rows = std::max(1, int(std::ceil(double(n) / columns)));
    } else {
        rows = std::max(1, int(b));
        columns = std::max(1, int(std::ceil(double(n) / rows)));
    }
    const int width = int(bounds.Width() / columns);
    const int height = int(bounds.Height() / rows);
    // Cells fill row by row: series 5 in 3 columns gets column 1, row 1, both counted from 0.
    const int column = (serie - 1) % columns;
    const int row = (serie - 1) / columns;
    const int16_t left = int16_t(bounds.left + column * width);
    const int16_t top = int16_t(bounds.top + row * height);
    return Rect{top, left, int16_t(top + height), int16_t(left + width)};
}

int16_t CPGraphView::ItemX(int16_t item) const
{
    // The middle of the item's group: with groups of 20, items 1 and 2 stand 10 and 30 pixels
    // right of the axis.
    return int16_t(fPlotRect.left + fLabelWidth + fGroupWidth * (item - 0.5));
}

int16_t CPGraphView::ValueY(double value) const
{
    return int16_t(fZeroY - fPixelsPerValue * value);
}

void CPGraphView::Draw(CPGraphicEnv& env, const Rect& area)
{
    MeasureTexts(env);
    if (fGraphicType <= 4)
        DrawChart(env, area);
    else if (fGraphicType == kCPGraphPies)
        DrawPies(env, area);
}

// The legend comes first because it takes its height from the rectangle that is then laid out. The
// shadows follow, so that none covers an axis, a label or another bar, and the items come last,
// over the grid.
void CPGraphView::DrawChart(CPGraphicEnv& env, const Rect& bounds)
{
    const bool colour = env.IsColor();
    fColor = colour;
    Rect r = bounds;
    const int16_t n = GetGraph()->GetSeriesCount();
    if (fShowLegend && n > 0) {
        env.SetStandardColors();
        // The width inside margins of 5 is shared equally: 310 pixels and 3 series give slots of
        // 100.
        const int16_t w = int16_t(((r.right - 5) - (r.left + 5)) / n);
        env.FrameRect(Rect{int16_t(r.top + 5), int16_t(r.left + 5), int16_t(r.top + 25), int16_t(r.left + 5 + n * w)});
        for (int16_t j = 1; j <= n; ++j) {
            const int16_t x = int16_t(r.left + 5 + (j - 1) * w);
            SetSerieForeColor(env, j);
            if (fGraphicType == 4 || ((fGraphicType == 2 || fGraphicType == 3) && fGraphicColor == 1)) {
                const Rect box{int16_t(r.top + 11), int16_t(x + 5), int16_t(r.top + 19), int16_t(x + 13)};
                env.PaintRect(box);
                Black(env);
                env.FrameRect(box);
            } else {
                env.SetLineWidth(2);
                env.MoveTo(int16_t(x + 5), int16_t(r.top + 15));
                env.LineTo(int16_t(x + 13), int16_t(r.top + 15));
                env.SetLineWidth(1);
                Black(env);
            }
            ChartFont(env, kBold);
            unsigned char name[256] = {0};
            GetGraph()->GetSerieName(j, name);
            Shorten(env, name, int16_t(w - 15));
            env.DrawStringAt(int16_t(x + 20), int16_t(r.top + 19), name);
        }
        // HitTest takes off the same 30 pixels while the legend shows. The two have to agree, or
        // points would be looked for at the wrong height.
        r.top = int16_t(r.top + 30);
    }
    CalcLayout(r);
    env.SetStandardColors();
    ChartFont(env);
    const int16_t m = GetGraph()->GetItemCount();
    // Among the types drawn here this pass shows for bars alone, as DrawItem returns at once from
    // it for types 0 to 3.
    if (fShadow && colour)
        for (int16_t j = 1; j <= n; ++j)
            for (int16_t k = 1; k <= m; ++k)
                DrawItem(env, j, k, true);

    env.Reset();
    ChartFont(env);
    const Rect& p = fPlotRect;
    const int16_t axis = int16_t(p.left + fLabelWidth);
    const int16_t plotRight = int16_t(axis + fGroupWidth * m);
    const int16_t bottom = int16_t(p.top + fPlotHeight + 5);
    env.MoveTo(axis, int16_t(p.top + 5));
    env.LineTo(axis, bottom);
    env.LineTo(plotRight, bottom);

    const double scale = std::pow(10.0, fPower);
    unsigned char text[256];
    // The step is in mantissa units and may be a fraction: with power 2, step 2.5 writes 250. The
    // 4 added to the row lowers the baseline so that the number stands level with its tick.
    auto label = [&](double step, int16_t tick) {
        const int16_t y = int16_t(fZeroY - fUnit * step);
        env.MoveTo(int16_t(axis - tick), y);
        env.LineTo(axis, y);
        Number(step * scale, text);
        env.DrawStringRight(int16_t(axis - 5), int16_t(fZeroY - fUnit * step + 4), text);
    };
    for (int j = fMinMantissa; j <= fMaxMantissa; ++j)
        label(j, 2);
    // Half steps need more than 20 pixels a step and quarter steps at least 61, which keeps labels
    // over 10 and over 15 pixels apart. The loops stop before the last mantissa because the
    // fractions are added upwards.
    if (fUnit > 20)
        for (int j = fMinMantissa; j < fMaxMantissa; ++j)
            label(j + 0.5, 2);
    if (fUnit >= 61)
        for (int j = fMinMantissa; j < fMaxMantissa; ++j) {
            label(j + 0.25, 1);
            label(j + 0.75, 1);
        }

    if (fShowGrid) {
        if (colour)
            env.SetForeColor(kGrey, kGrey, kGrey);
        // The lowest step is left out, as the bottom axis line already runs there.
        for (int j = fMinMantissa + 1; j <= fMaxMantissa; ++j) {
            const int16_t y = int16_t(fZeroY - j * fUnit);
            env.MoveTo(axis, y);
            env.LineTo(plotRight, y);
        }
        Black(env);
    }
    env.Reset();
    // The zero line follows the grid so that the grey does not cover it. With a minimum mantissa
    // of 0 it falls on the bottom line.
    env.MoveTo(axis, fZeroY);
    env.LineTo(plotRight, fZeroY);

    for (int16_t k = 1; k <= m; ++k) {
        Black(env);
        const int16_t left = int16_t(axis + fGroupWidth * (k - 1));
        const int16_t right = int16_t(axis + fGroupWidth * k);
        env.MoveTo(right, bottom);
        env.LineTo(right, int16_t(bottom + 2));
        GetGraph()->GetLabel(k, text);
        ChartFont(env, k == fSelectedItem ? kBold : 0);
        // In mode 0 the color belongs to the item, so its label takes it too. Series 0 will do
        // because that mode does not read the series.
        if (colour && fGraphicColor == 0)
            SetItemForeColor(env, 0, k);
        if (!fVerticalLabels) {
            Shorten(env, text, int16_t(fGroupWidth - 2));
            env.DrawStringCentered(left, right, int16_t(p.top + fPlotHeight + 17), text);
        } else {
            // Letters start at index 1, after the length byte. Each one becomes a string of length
            // 1, drawn 11 pixels below the one before.
            const int count = std::min<int>(text[0], 7);
            for (int c = 0; c < count; ++c) {
                const unsigned char letter[2] = {1, text[c + 1]};
                env.DrawStringCentered(left, right, int16_t(p.top + fPlotHeight + 17 + 11 * c), letter);
            }
        }
    }
    for (int16_t j = 1; j <= n; ++j)
        for (int16_t k = 1; k <= m; ++k)
            DrawItem(env, j, k, false);
}

void CPGraphView::DrawItem(CPGraphicEnv& env, int16_t j, int16_t k, bool shadowPass)
{
    env.Reset();
    double v = 0;
    RGBColor stored;
    if (!GetGraph()->GetItem(j, k, v, stored))
        return;
    double previous = 0;
    // Without a value just before it, an item gets its marker but no segment, which leaves a gap
    // in the line.
    const bool hasPrevious = k >= 2 && GetGraph()->GetValue(j, int16_t(k - 1), previous);
    switch (fGraphicType) {
    case 0:
    case 1:
    case 2:
    case 3: {
        if (shadowPass)
            return;
        if (hasPrevious) {
            const int16_t x0 = ItemX(int16_t(k - 1)), y0 = ValueY(previous);
            const int16_t x1 = ItemX(k), y1 = ValueY(v);
            if (fGraphicType == 0 || fGraphicType == 3) {
                if (fGraphicType == 3 && fGraphicColor == 1)
                    Black(env);
                else
                    SetSerieForeColor(env, j);
                const bool was = env.SetAntialias(true);
                env.MoveTo(x0, y0);
                env.LineTo(x1, y1);
                env.SetAntialias(was);
            } else if (fGraphicType == 1) {
                SetSerieForeColor(env, j);
                // Point lists v before h. The area runs along the two values, back along the zero
                // line, and closes on its first corner.
                const Point poly[5] = {{y0, x0}, {y1, x1}, {fZeroY, x1}, {fZeroY, x0}, {y0, x0}};
                env.PaintPoly(poly, 5);
            }
            // The new segment has painted over part of the previous marker, so that marker is
            // drawn again on top.
            DrawPoint(env, j, int16_t(k - 1), previous);
        }
        DrawPoint(env, j, k, v);
        break;
    }
    case 4: {
        Rect bar;
        bar.left = int16_t(fPlotRect.left + fLabelWidth + (k - 1) * fGroupWidth + (j - 1) * fBarWidth);
        // The extra pixel makes neighbouring bars share a frame line.
        bar.right = int16_t(bar.left + fBarWidth + 1);
        // A positive bar reaches up from the zero line and a negative one down. For the value 0 a
        // strip one pixel high remains on the line.
        bar.top = v > 0 ? ValueY(v) : fZeroY;
        bar.bottom = v < 0 ? int16_t(fZeroY - v * fPixelsPerValue) : int16_t(fZeroY + 1);
        if (shadowPass) {
            // The shadow is the same bar moved up and to the right by fMargin.
            const Rect shade{int16_t(bar.top - fMargin), int16_t(bar.left + fMargin), int16_t(bar.bottom - fMargin),
                             int16_t(bar.right + fMargin)};
            env.SetForeColor(kGrey, kGrey, kGrey);
            env.PaintRect(shade);
            Black(env);
            return;
        }
        SetItemForeColor(env, j, k);
        env.PaintRect(bar);
        env.Reset();
        Black(env);
        const bool was = env.SetAntialias(false);
        if (IsSelected(j, k)) {
            env.SetLineWidth(3);
            env.FrameRect(bar);
            env.SetLineWidth(1);
        } else
            env.FrameRect(bar);
        env.SetAntialias(was);
        env.Reset();
        // The text is placed from the end of the bar away from the zero line.
        DrawValue(env, j, k, int16_t((bar.left + bar.right) / 2), v > 0 ? bar.top : bar.bottom, v);
        break;
    }
    case kCPGraphPies: {
        if (v == 0)
            return;
        const double total = GetGraph()->GetSerieTotal(j, true);
        if (total <= 0)
            return;
        const double before = GetGraph()->GetSerieSubtotal(j, int16_t(k - 1), true);
        // Both angles come from running sums, not from adding up rounded extents, so rounding
        // errors do not pile up. Of the values 10, 30 and 60, the second has 10 before it and goes
        // from 36 to 144 degrees, an extent of 108.
        const int16_t start = int16_t(before * 360 / total);
        const int16_t end = int16_t((std::fabs(v) + before) * 360 / total);
        const int16_t extent = int16_t(end - start);
        // Angles run clockwise from the top, so the sine gives h and the negated cosine gives v. A
        // slice centred on 90 degrees moves straight to the right.
        const double mid = (start + end) * kCPGraphDegreesToRadians * 0.5;
        int16_t dx = 0, dy = 0;
        const bool selected = IsSelected(j, k);
        if (selected) {
            dx = int16_t(std::sin(mid) * fExplode);
            dy = int16_t(-fExplode * std::cos(mid));
        }
        if (shadowPass) {
            dx = int16_t(dx + fMargin);
            dy = int16_t(dy - fMargin);
            env.SetForeColor(kGrey, kGrey, kGrey);
        } else
            SetItemForeColor(env, j, k);
        // The layout fields are shifted for this one slice and put back at the end. A return in
        // between would leave the rest of the pie displaced.
        const Rect saved = fPlotRect;
        const int16_t savedH = fPieCenterH, savedV = fPieCenterV;
        fPlotRect = Rect{int16_t(saved.top + dy), int16_t(saved.left + dx), int16_t(saved.bottom + dy),
                         int16_t(saved.right + dx)};
        fPieCenterH = int16_t(fPieCenterH + dx);
        fPieCenterV = int16_t(fPieCenterV + dy);
        env.PaintArc(fPlotRect, start, extent);
        env.Reset();
        if (!shadowPass) {
            if (selected)
                env.SetLineWidth(2);
            env.FrameArc(fPlotRect, start, extent);
            // FrameArc draws just the curve; the two spokes close the slice.
            for (int16_t a : {start, end}) {
                env.MoveTo(fPieCenterH, fPieCenterV);
                env.LineTo(int16_t(fPieCenterH + fPieRadius * std::sin(a * kCPGraphDegreesToRadians)),
                           int16_t(fPieCenterV - fPieRadius * std::cos(a * kCPGraphDegreesToRadians)));
            }
            env.SetLineWidth(1);
            // Slices under 10 degrees get no text. The others have it at four fifths of the
            // radius, where the slice is wider than near the centre.
            if (extent >= 10)
                DrawValue(env, j, k, int16_t(fPieCenterH + 0.8 * fPieRadius * std::sin(mid)),
                          int16_t(fPieCenterV - 0.8 * fPieRadius * std::cos(mid)), v);
        }
        fPlotRect = saved;
        fPieCenterH = savedH;
        fPieCenterV = savedV;
        break;
    }
    default:
        break;
    }
}

// Types 2 and 3 paint a square marker, larger and framed when selected. In types 0 and 1 a point
// is invisible until it is selected, when it gets a circle.
void CPGraphView::DrawPoint(CPGraphicEnv& env, int16_t j, int16_t k, double value)
{
    env.Reset();
    const int16_t x = ItemX(k), y = ValueY(value);
    const bool selected = IsSelected(j, k);
    int16_t half = int16_t(fMarkerSize / 2);
    int16_t v = y;
    if (fGraphicType == 2 || fGraphicType == 3) {
        if (selected)
            half = 5;
        SetItemForeColor(env, j, k);
        env.PaintRect(Square(x, y, half));
        env.Reset();
        Black(env);
        const bool was = env.SetAntialias(false);
        if (selected) {
            env.SetLineWidth(2);
            env.FrameRect(Square(x, y, half));
            env.SetLineWidth(1);
        }
        env.SetAntialias(was);
        env.Reset();
        // The text starts from the marker's edge on the side away from the zero line.
        v = int16_t(value > 0 ? y - half : y + half);
    } else if (selected) {
        env.Reset();
        env.SetLineWidth(2);
        env.FrameOval(Square(x, y, half));
        env.SetLineWidth(1);
        v = int16_t(value > 0 ? y - half : y + half);
    }
    DrawValue(env, j, k, x, v, value);
}

void CPGraphView::ValueText(int16_t serie, double value, StringPtr out)
{
    if (!fShowPerCent) {
        Number(value, out);
        return;
    }
    const double total = GetGraph()->GetSerieTotal(serie, true);
    // Truncated, not rounded: 2 out of 3 gives 66%. DrawValue has already returned for a total of
    // 0, which would be the divisor here.
    CPNumToPString(int32_t(std::trunc(std::fabs(value) * 100 / total)), out);
    if (out[0] < 255)
        out[++out[0]] = '%';
}

void CPGraphView::DrawValue(CPGraphicEnv& env, int16_t j, int16_t k, int16_t h, int16_t v, double value)
{
    if (!fShowValue)
        return;
    // A series without a positive total shows no texts, whether plain numbers or percentages are
    // wanted.
    const double total = GetGraph()->GetSerieTotal(j, true);
    if (total <= 0)
        return;
    ChartFont(env);
    unsigned char text[256];
    ValueText(j, value, text);
    if (fGraphicType == kCPGraphPies) {
        Black(env);
        unsigned char label[256];
        GetGraph()->GetLabel(k, label);
        // Without color the texts get an erased, framed box, as wide as the wider of the two, so
        // that they stand out from the slice.
        if (!env.IsColor()) {
            const int16_t w = std::max(env.TextWidth(text), env.TextWidth(label));
            const Rect box{int16_t(v - 15), int16_t(h - w / 2 - 2), int16_t(v + 10), int16_t(h + w / 2 + 2)};
            env.EraseRect(box);
            env.FrameRect(box);
        }
        env.DrawStringCentered(h, h, int16_t(v + 6), text);
        env.DrawStringCentered(h, h, int16_t(v - 6), label);
        return;
    }
    if (value == 0)
        return;
    if (fGraphicColor == 0)
        SetSerieForeColor(env, j);
    // The text goes beyond the end of the item unless it is within 15 pixels of the scale's end
    // and the item is at least 15 pixels long; then it goes inside. With 0.56 pixels a unit and a
    // top of 500, the value 480 has 11 pixels left and is written inside, while 400 has 56 and is
    // written above. Negative values mirror this against the low end.
    const int ph = int(value * fPixelsPerValue);
    const double top = fMaxMantissa * std::pow(10.0, fPower);
    const double low = fMinMantissa * std::pow(10.0, fPower);
    int16_t baseline;
    if (value > 0)
        baseline = (ph < 15 || fPixelsPerValue * (top - value) > 15) ? int16_t(v - 10) : int16_t(v + 15);
    else
        baseline = (ph > -15 || fPixelsPerValue * (value - low) > 15) ? int16_t(v + 15) : int16_t(v - 10);
    env.DrawStringCentered(h, h, baseline, text);
}

void CPGraphView::DrawPies(CPGraphicEnv& env, const Rect& bounds)
{
    fColor = env.IsColor();
    const int16_t n = GetGraph()->GetSeriesCount();
    const int16_t m = GetGraph()->GetItemCount();
    for (int16_t j = 1; j <= n; ++j) {
        Rect cell = GetPieRect(bounds, j);
        ChartFont(env, kBoldUnderlined, 10);
        SetSerieForeColor(env, j);
        unsigned char name[256] = {0};
        GetGraph()->GetSerieName(j, name);
        env.DrawStringCentered(cell.left, cell.right, int16_t(cell.top + 15), name);
        // The series name takes 35 pixels of the cell, and HitTest takes off the same amount to
        // find the same pie centre.
        cell.top = int16_t(cell.top + 35);
        CalcLayout(cell);
        // The shadows of the whole pie come before its slices, so that no shadow falls on a
        // neighbouring slice.
        for (int16_t k = 1; k <= m; ++k)
            DrawItem(env, j, k, true);
        for (int16_t k = 1; k <= m; ++k)
            DrawItem(env, j, k, false);
    }
}

bool CPGraphView::HitTest(Point where, int16_t& serie, int16_t& item)
{
    Rect bounds;
    GetBounds(bounds);
    const int16_t n = GetGraph()->GetSeriesCount();
    if (fGraphicType <= 4) {
        if (fShowLegend && n > 0)
            bounds.top = int16_t(bounds.top + 30);
        // The layout is redone from the bounds, and GetToolTip reads the resulting fields right
        // after this call.
        CalcLayout(bounds);
        const int16_t plotLeft = int16_t(fPlotRect.left + fLabelWidth);
        if (fGroupWidth <= 0 || where.h < plotLeft || (fGraphicType == 4 && fBarWidth <= 0))
            return false;
        const int d = where.h - plotLeft;
        // With groups of 20 and bars of 10, a point 45 pixels from the axis is in item 45 / 20 + 1
        // = 3 and, for bars, in series 5 / 10 + 1 = 1. For bars the height of the point does not
        // count.
        item = int16_t(d / fGroupWidth + 1);
        if (fGraphicType == 4) {
            serie = int16_t((d % fGroupWidth) / fBarWidth + 1);
            return true;
        }
        // The point has to be less than half a marker above or below the value. Where markers
        // overlap, the lowest series number wins.
        for (int16_t j = 1; j <= n; ++j) {
            double value = 0;
            if (GetGraph()->GetValue(j, item, value) && std::abs(int(where.v - (fZeroY - fPixelsPerValue * value))) <
                                                            fMarkerSize / 2) {
                serie = j;
                return true;
            }
        }
        return false;
    }
    if (fGraphicType != kCPGraphPies)
        return false;
    for (int16_t j = 1; j <= n; ++j) {
        Rect cell = GetPieRect(bounds, j);
        // Right and bottom edges are excluded, so a point on a shared edge belongs to one cell
        // alone.
        if (where.h < cell.left || where.h >= cell.right || where.v < cell.top || where.v >= cell.bottom)
            continue;
        cell.top = int16_t(cell.top + 35);
        CalcLayout(cell);
        const double total = GetGraph()->GetSerieTotal(j, true);
        const double dx = where.h - fPieCenterH, dy = fPieCenterV - where.v;
        const double distance = std::sqrt(dx * dx + dy * dy);
        // At the exact centre there is no angle, and the distance is the divisor below.
        if (total == 0 || distance == 0)
            return false;
        // The arc cosine covers 0 to 180 degrees from the top, so points left of the centre are
        // mirrored: dx = -10 with dy = 0 gives 90, then 270. This is the clockwise angle that
        // DrawItem uses.
        double angle = std::acos(dy / distance) * kCPGraphRadiansToDegrees;
        if (dx < 0)
            angle = 360 - angle;
        const int16_t m = GetGraph()->GetItemCount();
        // The first item whose running sum reaches the angle is hit. For the values 10, 30 and 60
        // and an angle of 90, 3600 is below 9000 and 14400 is not, so item 2 is found.
        for (int16_t k = 1; k <= m; ++k)
            if (GetGraph()->GetSerieSubtotal(j, k, true) * 360 >= total * angle) {
                serie = j;
                item = k;
                return true;
            }
        return false;
    }
    return false;
}

bool CPGraphView::Click(CPGraphicEnv& env, Point where, int16_t, int16_t clickCount, uint16_t)
{
    MeasureTexts(env);
    int16_t serie = 0, item = 0;
    if (HitTest(where, serie, item)) {
        // The item is selected before it is opened, so listeners hear of the selection first. A
        // click that hits nothing leaves the selection alone.
        SelectItem(serie, item);
        if (clickCount == 2)
            OpenItem(serie, item);
    }
    return false;
}

bool CPGraphView::GetToolTip(Point where, StringPtr text, Rect& area)
{
    int16_t serie = 0, item = 0;
    if (!HitTest(where, serie, item))
        return false;
    unsigned char name[256] = {0}, label[256] = {0}, number[256] = {0};
    GetGraph()->GetSerieName(serie, name);
    GetGraph()->GetLabel(item, label);
    double value = 0;
    GetGraph()->GetValue(serie, item, value);
    Number(value, number);
    // A series Nord and a label Mai give "Nord,Mai : " followed by the number.
    std::string tip = "^1,^2 : ^3";
    for (auto [mark, with] : {std::pair{"^1", name}, std::pair{"^2", label}, std::pair{"^3", number}}) {
        const size_t at = tip.find(mark);
        if (at != std::string::npos)
            tip.replace(at, 2, std::string(CPPStringView(with)));
    }
    // The length byte of a Pascal string counts to 255 at most, so a longer tip is cut.
    CPSetPString(text, tip.substr(0, 255));
    Rect bounds;
    GetBounds(bounds);
    if (fGraphicType <= 4) {
        // The area spans the item's whole group over the full height of the view; for pies it is a
        // square of 10 pixels around the mouse.
        const int16_t left = int16_t(fPlotRect.left + fLabelWidth + (item - 1) * fGroupWidth);
        area = Rect{bounds.top, left, bounds.bottom, int16_t(left + fGroupWidth)};
    } else
        area = Square(where.h, where.v, 5);
    return true;
}
