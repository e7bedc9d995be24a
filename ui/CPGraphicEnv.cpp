/*
 * Builds the drawing environment's default operations out of a few primitives that concrete
 * environments override, and adds free helpers for palette colours, cut figures, stretched images
 * and drag feedback. Relative moves and lines start from GetPen, the string calls end in
 * DrawStringAt, and widgets come down to fills, frames, lines and named images. Pen, colours, font
 * and antialiasing are shared state: several widgets change them, and some finish with Reset, so
 * callers set their own again afterwards. Texts are Pascal strings with the length in byte 0, and
 * the truncating calls edit them in place.
 */
#include "ui/CPGraphicEnv.h"

#include "core/CPPString.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{65535, 65535, 65535};

RGBColor Grey(uint16_t level) { return RGBColor{level, level, level}; }

// Chart palette in percent of full intensity.
constexpr uint8_t kChartPercent[13][3] = {
    {35, 9, 73},  {9, 13, 80},  {18, 55, 13}, {100, 92, 9}, {100, 46, 9},  {93, 9, 12}, {42, 9, 69},
    {27, 9, 78},  {9, 46, 20},  {36, 64, 20}, {100, 80, 9}, {100, 57, 9}, {94, 12, 11},
};

// Appends bytes, keeping the text at 255 bytes at most.
void AppendCut(StringPtr text, std::string_view bytes)
{
    // The length byte cannot count past 255, so bytes without room are dropped: a text of 250
    // given 10 more takes 5.
    const size_t room = 255 - text[0];
    const size_t n = std::min(room, bytes.size());
    if (n == 0)
        return;
    std::memcpy(text + 1 + text[0], bytes.data(), n);
    text[0] = uint8_t(text[0] + n);
}

// Both marks are Pascal strings, length byte first. The second is the single Mac Roman ellipsis
// character 0xC9, narrower in memory than three dots.
const unsigned char kEllipsis[] = "\x03...";
const unsigned char kMark[] = "\x01\xC9";
} // namespace

// Picks its colours from IsDarkMode directly, while Reset asks the GetDefault methods, so
// overriding those changes Reset but not this.
void CPGraphicEnv::SetStandardColors()
{
    SetForeColor(IsDarkMode() ? kWhite : kBlack);
    SetBackColor(IsDarkMode() ? kBlack : kWhite);
}

void CPGraphicEnv::GetPen(int16_t& h, int16_t& v) const
{
    // The base class keeps no pen. Until an environment overrides this, MovePen, Line and
    // DrawString all start from 0, 0.
    h = 0;
    v = 0;
}

void CPGraphicEnv::MovePen(int16_t dh, int16_t dv)
{
    int16_t h, v;
    GetPen(h, v);
    MoveTo(int16_t(h + dh), int16_t(v + dv));
}

RGBColor CPGraphicEnv::GetDefaultBackColor() const { return IsDarkMode() ? kBlack : kWhite; }

RGBColor CPGraphicEnv::GetDefaultForeColor() const { return IsDarkMode() ? kWhite : kBlack; }

void CPGraphicEnv::Reset()
{
    MoveTo(0, 0);
    SetForeColor(GetDefaultForeColor());
    SetBackColor(GetDefaultBackColor());
    SetFont(0, 12, 0, 0);
}

void CPGraphicEnv::Line(int16_t dh, int16_t dv)
{
    int16_t h, v;
    GetPen(h, v);
    LineTo(int16_t(h + dh), int16_t(v + dv));
}

void CPGraphicEnv::DrawChar(unsigned char c)
{
    const unsigned char text[2] = {1, c};
    DrawString(text);
}

StringPtr CPGraphicEnv::TruncateText(StringPtr text, int16_t maxWidth, bool, bool ellipsis)
{
    // The dots' width counts from the first test on, not only once the text is cut: with dots 9
    // wide and maxWidth 100, a text 95 wide is already shortened.
    const int extra = ellipsis ? TextWidth(kEllipsis) : 0;
    bool shortened = false;
    while (text[0] > 0 && TextWidth(text) + extra > maxWidth) {
        --text[0];
        shortened = true;
    }
    // Dots are added only if something was removed. When maxWidth is below their own width, the
    // text is emptied and the dots alone remain.
    if (ellipsis && shortened)
        AppendCut(text, "...");
    return text;
}

StringPtr CPGraphicEnv::TruncateTextWithMark(StringPtr text, int16_t maxWidth, bool, bool mark)
{
    // The whole text is tried first without the mark, so a text that just fits stays untouched;
    // the mark's width is reserved only once a cut is certain.
    if (TextWidth(text) <= maxWidth)
        return text;
    const int extra = mark ? TextWidth(kMark) : 0;
    while (text[0] > 0 && TextWidth(text) + extra > maxWidth)
        --text[0];
    if (mark)
        AppendCut(text, "\xC9");
    return text;
}

StringPtr CPGraphicEnv::TruncateTextFront(StringPtr text, int16_t maxWidth)
{
    while (text[0] > 0 && TextWidth(text) > maxWidth) {
        // Drops the first character by moving the rest down one byte, which keeps the end of the
        // text visible. The ranges overlap, hence memmove; a text of length 1 moves nothing and
        // becomes empty.
        std::memmove(text + 1, text + 2, text[0] - 1);
        --text[0];
    }
    return text;
}

// Draws from the pen, which DrawStringAt leaves at the text's end, so successive calls run on
// along one line.
void CPGraphicEnv::DrawString(ConstStringPtr text)
{
    int16_t h, v;
    GetPen(h, v);
    DrawStringAt(h, v, text);
}

void CPGraphicEnv::DrawStringCentered(int16_t left, int16_t right, int16_t v, ConstStringPtr text)
{
    // Between 10 and 110, a text 40 wide starts at (120 - 40) / 2 = 40 and ends at 80. A text
    // wider than the space sticks out on both sides.
    DrawStringAt(int16_t((left + right - TextWidth(text)) / 2), v, text);
}

void CPGraphicEnv::DrawStringRight(int16_t right, int16_t v, ConstStringPtr text)
{
    DrawStringAt(int16_t(right - TextWidth(text)), v, text);
}

void CPGraphicEnv::DrawStringInRect(uint8_t hAlign, int16_t left, int16_t right, uint8_t vAlign, int16_t top,
                                    int16_t bottom, ConstStringPtr text)
{
    if (!text || text[0] == 0)
        return;
    const int w = TextWidth(text);
    const int size = GetFontSize();
    // Left is the fallback for any hAlign other than 2 and 3.
    int h = left;
    if (hAlign == 3)
        h = (left + right) / 2 - w / 2;
    else if (hAlign == 2)
        h = right - w;
    // v is the baseline. Unless vAlign is 1 or 3 it sits on the bottom edge; centred between 0 and
    // 20 at size 12 it is (20 + 12) / 2 = 16.
    int v = bottom;
    if (vAlign == 3)
        v = (top + bottom + size) / 2;
    else if (vAlign == 1)
        v = top + size;
    DrawStringAt(int16_t(h), int16_t(v), text);
}

int16_t CPGraphicEnv::GetFontDescent() const { return int16_t(GetFontSize() / 10); }

int16_t CPGraphicEnv::GetFontLeading() const { return int16_t(GetFontSize() / 10); }

int16_t CPGraphicEnv::GetFontAscent() const
{
    // Ascent is what remains, so the three metrics add up to the font size: 12 gives descent 1,
    // leading 1 and ascent 10.
    return int16_t(GetFontSize() - GetFontDescent() - GetFontLeading());
}

void CPGraphicEnv::DrawIcon(ConstStringPtr imageName, int16_t h, int16_t v, int16_t size)
{
    // Rect lists top, left, bottom, right, so v comes before h.
    DrawImageNamed(imageName, Rect{v, h, int16_t(v + size), int16_t(h + size)});
}

void CPGraphicEnv::DrawBevelBox(const Rect& r, bool inColor, bool pressed)
{
    // Antialiasing is off so that the one-point edges stay sharp. The old setting is kept and put
    // back by hand because Reset does not touch it.
    const bool antialias = SetAntialias(false);
    if (inColor) {
        if (pressed) {
            SetForeColor(Grey(kCPPressedGrey));
            PaintRect(r);
            SetForeColor(Grey(kCPLightGrey));
            MoveTo(int16_t(r.right - 2), int16_t(r.top + 1));
            LineTo(int16_t(r.right - 2), int16_t(r.bottom - 2));
            LineTo(int16_t(r.left + 1), int16_t(r.bottom - 2));
            // The colour set last in either branch draws the left and top edges below: mid grey
            // when pressed, white when raised.
            SetForeColor(Grey(kCPMidGrey));
        } else {
            SetForeColor(Grey(kCPLightGrey));
            PaintRect(r);
            SetForeColor(kWhite);
        }
        MoveTo(int16_t(r.left + 1), int16_t(r.bottom - 1));
        LineTo(int16_t(r.left + 1), int16_t(r.top + 1));
        LineTo(r.right, int16_t(r.top + 1));
    } else {
        // Without colour the state shows as a solid black or white box, filled through the back
        // colour that EraseRect uses.
        SetBackColor(pressed ? kBlack : kWhite);
        EraseRect(r);
    }
    SetForeColor(kBlack);
    FrameRect(r);
    SetAntialias(antialias);
    Reset();
}

void CPGraphicEnv::DrawEtchedFrame(const Rect& r, bool inColor)
{
    const bool antialias = SetAntialias(false);
    Reset();
    if (inColor) {
        // Grey on the left and top with white on the right and bottom, the white starting one
        // point in, makes the frame look engraved.
        SetForeColor(Grey(kCPMidGrey));
        MoveTo(r.left, r.bottom);
        LineTo(r.left, r.top);
        LineTo(r.right, r.top);
        SetForeColor(kWhite);
        MoveTo(r.right, int16_t(r.top + 1));
        LineTo(r.right, r.bottom);
        LineTo(int16_t(r.left + 1), r.bottom);
    } else {
        SetForeColor(kBlack);
        FrameRect(r);
    }
    Reset();
    SetAntialias(antialias);
}

void CPGraphicEnv::DrawWindowHeader(const Rect& r, bool inColor, bool) { DrawBevelBox(r, inColor, false); }

void CPGraphicEnv::DrawPlacard(const Rect& r, bool inColor, bool) { DrawBevelBox(r, inColor, false); }

void CPGraphicEnv::DrawFrame(const Rect& r, bool inColor) { DrawEtchedFrame(r, inColor); }

void CPGraphicEnv::DrawListRowBackground(const Rect& r, bool, bool selected, bool active, bool odd)
{
    RGBColor back = kWhite;
    // Inactive rows are white even when selected; in active ones the selection wins over the
    // alternate stripe.
    if (active)
        back = selected ? kCPSelectionBlue : odd ? kCPAlternateRowBlue : kWhite;
    SetBackColor(back);
    EraseRect(r);
}

void CPGraphicEnv::DrawHeaderBackground(const Rect& r, bool, bool, bool sorted, bool, bool printing)
{
    // On paper the cell is only outlined, with no fill, and the fore colour returns to the default
    // for the title that follows.
    if (printing) {
        const bool antialias = SetAntialias(false);
        SetForeColor(Grey(kCPLightGrey));
        FrameRect(r);
        SetForeColor(GetDefaultForeColor());
        SetAntialias(antialias);
        return;
    }
    DrawTableHeaderCell(r, 1, false, false, sorted, true);
}

void CPGraphicEnv::DrawTableHeaderCell(const Rect& r, uint8_t kind, bool, bool, bool highlighted, bool flat)
{
    if (flat) {
        Reset();
        const bool antialias = SetAntialias(false);
        SetForeColor(Grey(kCPHeaderGrey));
        PaintRect(r);
        SetForeColor(Grey(kCPHeaderLineGrey));
        // A column cell's frame starts one point further left and a row cell's one point higher,
        // so adjoining cells share a border line instead of doubling it. Another kind gets the
        // fill without a frame.
        if (kind == 0)
            FrameRect(r);
        else if (kind == 1)
            FrameRect(Rect{r.top, int16_t(r.left - 1), r.bottom, r.right});
        else if (kind == 2)
            FrameRect(Rect{int16_t(r.top - 1), r.left, r.bottom, r.right});
        // The fore colour is still the line grey on return, so text drawn next needs its own
        // colour.
        SetAntialias(antialias);
        return;
    }
    // Stays null for a kind outside 0 to 2, which then draws nothing. The corner has one image
    // whether highlighted or not.
    const char* name = nullptr;
    if (kind == 0)
        name = "table_topleft_header_bkg.tiff";
    else if (kind == 1)
        name = highlighted ? "table_hilited_column_header_bkg.tiff" : "table_column_header_bkg.tiff";
    else if (kind == 2)
        name = highlighted ? "table_hilited_row_header_bkg.tiff" : "table_row_header_bkg.tiff";
    if (name)
        DrawImageNamed(CPPString(name), r);
}

void CPGraphicEnv::DrawDownTriangle(int16_t h, int16_t v, int16_t width)
{
    SetForeColor(kBlack);
    if (width <= 0)
        return;
    // Each row is one point lower, starts one point further right and is two shorter: width 9
    // gives five lines of 9, 7, 5, 3 and 1.
    for (int i = 0; i < (width + 1) / 2; ++i) {
        MoveTo(int16_t(h + i), int16_t(v + i));
        Line(int16_t(width - 2 * i), 0);
    }
}

void CPGraphicEnv::SetChartColor(int16_t index, RGBColor& out)
{
    CPGetChartColor(index, out);
    SetForeColor(out);
}

void CPGetChartColor(int16_t index, RGBColor& out)
{
    // The remainder of a negative number is negative in C++, so 13 is added and the remainder
    // taken again: -1 gives 12, the last entry, and 13 gives 0.
    const int entry = ((index % 13) + 13) % 13;
    // Percent to 16-bit intensity, rounded down: 35 becomes 35 * 65535 / 100 = 22937. The product
    // is computed as int, so 100 percent does not overflow.
    out.red = uint16_t(kChartPercent[entry][0] * 65535 / 100);
    out.green = uint16_t(kChartPercent[entry][1] * 65535 / 100);
    out.blue = uint16_t(kChartPercent[entry][2] * 65535 / 100);
}

StringPtr CPTruncateTextToWidth(CPGraphicEnv& env, StringPtr text, int16_t maxWidth, bool mode, bool ellipsis)
{
    return env.TruncateText(text, maxWidth, mode, ellipsis);
}

bool CPIsFigure(ConstStringPtr text)
{
    bool digit = false;
    for (int i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        if (c >= '0' && c <= '9')
            digit = true;
        // Sign, separators (the space, Mac Roman's no-break space, a date's slash), decimal mark, percent and
        // currency units.
        else if (c == 0 || (!std::strchr("+-,. %$()/", c) && c != 0xCA && c != 0xDB && c != 0xA3 && c != 0xB4))
            return false;
    }
    return digit;
}

bool CPMarkFigureCut(CPGraphicEnv& env, StringPtr text, int16_t maxWidth)
{
    // The figure test must come first, since marking overwrites the text.
    return CPIsFigure(text) && CPMarkAmountCut(env, text, maxWidth);
}

bool CPMarkAmountCut(CPGraphicEnv& env, StringPtr text, int16_t maxWidth)
{
    if (env.TextWidth(text) <= maxWidth)
        return false;
    // The amount is discarded before the marks go in. With "#" 7 wide and maxWidth 16 two marks
    // fit; if not even one does, the text stays empty and the answer is still true.
    text[0] = 0;
    const unsigned char mark[] = "\x01#";
    while (text[0] < 3 && env.TextWidth(text) + env.TextWidth(mark) <= maxWidth)
        AppendCut(text, "#");
    return true;
}

void CPDrawNinePartImage(CPGraphicEnv& env, ConstStringPtr imageName, const Rect& r, int16_t a, int16_t b)
{
    const std::string_view name = CPPStringView(imageName);
    // The suffix goes before the last dot, so "box.tiff" becomes "box_tl.tiff"; a name without a
    // dot gets it at the end.
    const size_t dot = name.rfind('.');
    const std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    auto draw = [&](const char* suffix, int top, int left, int bottom, int right) {
        Str255 part = {0};
        AppendCut(part, base);
        AppendCut(part, suffix);
        AppendCut(part, extension);
        env.DrawImageNamed(part, Rect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)});
    };
    // Corners keep their size of b by a, the edges stretch one way and the centre both ways. In a
    // rectangle 100 wide and 40 high with a 5 and b 8, the centre is 84 by 30. It takes at least 2
    // * b by 2 * a to keep the sides of the middle parts from crossing.
    draw("_tl", r.top, r.left, r.top + a, r.left + b);
    draw("_t", r.top, r.left + b, r.top + a, r.right - b);
    draw("_tr", r.top, r.right - b, r.top + a, r.right);
    draw("_r", r.top + a, r.right - b, r.bottom - a, r.right);
    draw("_br", r.bottom - a, r.right - b, r.bottom, r.right);
    draw("_b", r.bottom - a, r.left + b, r.bottom, r.right - b);
    draw("_bl", r.bottom - a, r.left, r.bottom, r.left + b);
    draw("_l", r.top + a, r.left, r.bottom - a, r.left + b);
    draw("_c", r.top + a, r.left + b, r.bottom - a, r.right - b);
}

void CPDrawXorVerticalLine(CPGraphicEnv& env, int16_t h, int16_t v, int16_t length)
{
    env.SetStandardColors();
    env.SetPenMode(10);
    env.MoveTo(h, v);
    env.Line(0, length);
    // Mode 8 is put back so that drawing after the feedback is ordinary again.
    env.SetPenMode(8);
}

void CPDrawXorFrames(CPGraphicEnv& env, const Rect* r1, const Rect* r2)
{
    env.SetStandardColors();
    env.SetPenMode(10);
    if (r1)
        env.FrameRect(*r1);
    if (r2)
        env.FrameRect(*r2);
    env.SetPenMode(8);
}

void CPDrawXorVerticalLines(CPGraphicEnv& env, int16_t h1, int16_t h2, int16_t top, int16_t bottom)
{
    env.SetStandardColors();
    env.SetPenMode(10);
    // A position of 0 or less is skipped, so passing 0 for one of them draws the other alone.
    for (int16_t h : {h1, h2})
        if (h > 0) {
            env.MoveTo(h, top);
            env.LineTo(h, bottom);
        }
    env.SetPenMode(8);
}

// One page unless a pane overrides this; with a single page the numbering order makes no
// difference.
void CPPrintable::GetPageCount(const Rect&, int16_t& across, int16_t& down, bool& acrossFirst)
{
    across = 1;
    down = 1;
    acrossFirst = false;
}

void CPPrintable::Print(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    // Calls the hooks that take the document, not the BeginPrint and EndPrint without arguments.
    // EndPrint is reached only when DrawPage returns normally.
    BeginPrint(doc, page, env, pageRect);
    DrawPage(doc, page, env, pageRect);
    EndPrint(doc);
}
