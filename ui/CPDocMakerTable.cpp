/*
 * Turns the parameters of columns and tables into fields, then draws the table from them.
 * SetParameter must have run for the whole table before Execute, which derives the column widths,
 * the outer edges and the row positions. Painting goes in layers, each over the one before:
 * backgrounds, separators, titles, cell contents, header rule and frame. Background colours, pen
 * width and cell texts are stored unexpanded and expanded only while drawing. The number of the
 * next row lives in the maker, which lets a later table carry on from this one.
 */
#include "ui/CPDocMakerTable.h"

#include "core/CPPlatformUtils.h"
#include "core/CPPString.h"

#include <vector>

namespace {
bool Is(ConstStringPtr name, const char* word) { return CPDocMakerIs(name, word); }
bool IsExactly(ConstStringPtr name, const char* word) { return CPDocMakerIsExactly(name, word); }
int16_t Cut(int64_t value) { return int16_t(value); }
constexpr RGBColor kBlack{0, 0, 0};
} // namespace

void CPDocMakerSetColumnParameter(CPDocMakerColumn& column, ConstStringPtr name, ConstStringPtr raw,
                                  ConstStringPtr expanded)
{
    // Zero means no justification was recognised, and the field then keeps what it had.
    auto justify = [&](uint8_t& field, bool vertical) {
        if (const uint8_t j = CPDocMakerJustification(expanded, vertical))
            field = j;
    };
    // REMAINING is looked for in the raw text and stored as -1, a marker that GetColumnWidths
    // resolves once the table's edges are known. A WIDTH whose number comes out as -1 therefore
    // means the same.
    if (IsExactly(name, "WIDTH"))
        column.width = IsExactly(raw, "REMAINING") ? -1 : CPDocMakerNumber(expanded);
    else if (IsExactly(name, "TITLE"))
        CPCopyPString(raw, column.title);
    else if (IsExactly(name, "TITLE_STYLE"))
        CPCopyPString(expanded, column.titleStyle);
    else if (Is(name, "TITLE_HJUSTIF"))
        justify(column.titleHJustif, false);
    else if (Is(name, "TITLE_VJUSTIF"))
        justify(column.titleVJustif, true);
    else if (IsExactly(name, "CONTENT"))
        CPCopyPString(raw, column.content);
    else if (IsExactly(name, "CONTENT_STYLE"))
        CPCopyPString(expanded, column.contentStyle);
    else if (Is(name, "CONTENT_HJUSTIF"))
        justify(column.contentHJustif, false);
    else if (Is(name, "CONTENT_VJUSTIF"))
        justify(column.contentVJustif, true);
}

// The base is built first, so its fPageRect can already be read here. Until an edge parameter says
// otherwise, the table runs from 0 to the page's right edge.
CPDocMakerTableItem::CPDocMakerTableItem(CPDocMaker& maker, int64_t level)
    : CPDocMakerItem(maker, level), fColumns(5), fRight(fPageRect.right)
{
}

void CPDocMakerTableItem::SetParameter(ConstStringPtr name, ConstStringPtr raw, ConstStringPtr expanded)
{
    const int64_t n = CPDocMakerNumber(expanded);
    // Edge parameters are tried first, and one that is handled here never reaches the names below.
    if (CPDocMakerEdgeParameter(name, n, fPageRect, fLeft, fRight, fTop, nullptr))
        return;
    if (Is(name, "BKGCOLOR"))
        CPCopyPString(raw, fBackColour);
    else if (Is(name, "COLOR"))
        CPCopyPString(raw, fColour);
    else if (Is(name, "PENWIDTH"))
        CPCopyPString(raw, fPenWidth);
    else if (Is(name, "HHEIGHT"))
        fHeaderHeight = n;
    else if (Is(name, "HBKGCOLOR"))
        CPCopyPString(raw, fHeaderBackColour);
    else if (Is(name, "LINES"))
        fLines = n;
    else if (Is(name, "FIRSTLINE")) {
        // While fContinue is set, Execute ignores fFirstLine and asks the maker for the row. A
        // later FIRSTLINE with a number clears the flag again.
        fContinue = Is(expanded, "CONTINUE");
        if (!fContinue)
            fFirstLine = n;
    } else if (Is(name, "LHEIGHT"))
        fLineHeight = n;
    else if (Is(name, "LBKGCOLOR"))
        CPCopyPString(raw, fLineBackColour);
    else if (Is(name, "LCOLOR"))
        CPCopyPString(raw, fLineColour);
    else if (Is(name, "LSEP"))
        CPCopyPString(raw, fLineSeparator);
    else if (Is(name, "HJUSTIF")) {
        if (const uint8_t j = CPDocMakerJustification(expanded, false))
            fHJustif = j;
    } else if (Is(name, "COLUMN")) {
        CPDocMakerColumn column;
        // A name that finds no column adds nothing to the table, and a column named twice is drawn
        // twice.
        if (fMaker.FindColumn(expanded, column))
            fColumns.AddItem(column);
    } else if (Is(name, "C1BKGCOLOR"))
        CPCopyPString(raw, fFirstColumnBackColour);
    else if (Is(name, "CSEP"))
        CPCopyPString(raw, fColumnSeparator);
}

// Works in two passes, because the remainder is known only after the other widths are summed. In a
// FULL table from 0 to 500, the widths 100, -1 and 150 give fixed = 250, so the middle column
// becomes 250.
std::vector<int64_t> CPDocMakerTableItem::GetColumnWidths() const
{
    std::vector<int64_t> widths;
    int64_t fixed = 0;
    CPDocMakerColumn column;
    // The column array counts from 1 and the returned vector from 0, hence widths[i - 1] wherever
    // Execute walks both.
    for (uint32_t i = 1; i <= fColumns.GetCount(); ++i) {
        fColumns.GetItem(i, column);
        widths.push_back(column.width);
        if (column.width != -1)
            fixed += column.width;
    }
    // REMAINING takes the whole remainder in a FULL table, and nothing in any other.
    for (int64_t& w : widths)
        if (w == -1)
            w = fHJustif == 4 ? (fRight - fLeft) - fixed : 0;
        else if (w < 0)
            w = 0;
    return widths;
}

void CPDocMakerTableItem::Execute(CPGraphicEnv& env, const Rect&)
{
    const std::vector<int64_t> widths = GetColumnWidths();
    int64_t sum = 0;
    for (int64_t w : widths)
        sum += w;
    // The starting values are those of a left-aligned table: it begins at fLeft and is as wide as
    // its columns.
    int64_t left = fLeft, right = fLeft + sum;
    if (fHJustif == 2) {
        right = fRight;
        left = fRight - sum;
    } else if (fHJustif == 3) {
        // Centres the sum of the widths between the edges: from 0 to 500 with a sum of 300, middle
        // is 250 and half 150, so the table runs from 100 to 400.
        const int64_t middle = (fLeft + fRight) / 2, half = sum / 2;
        left = middle - half;
        right = middle + half;
    } else if (fHJustif == 4) {
        // A FULL table takes both edges whatever its columns add up to, so without a REMAINING
        // column the frame can be wider than they are.
        left = fLeft;
        right = fRight;
    }
    // T is the top of the header, H its bottom and the top of row 1, B the bottom of the last row.
    // With fTop 40, a header of 20 and 3 lines of 20, they are 40, 60 and 120.
    const int64_t T = fTop, H = T + fHeaderHeight, B = H + fLines * fLineHeight;
    // Read once before the rows are drawn, since the row loop moves the maker's next row on.
    const int64_t first = fContinue ? fMaker.GetNextRow() : fFirstLine;

    // An empty text or one that gives no colour paints nothing, leaving the layer beneath visible.
    // Black is put back after each fill.
    auto background = [&](ConstStringPtr text, int64_t top, int64_t l, int64_t bottom, int64_t r) {
        if (text[0] == 0)
            return;
        Str255 value;
        fMaker.ExpandText(text, value);
        RGBColor colour;
        if (!CPDocMakerParseColor(value, colour))
            return;
        env.SetForeColor(colour);
        env.PaintRect(Rect{Cut(top), Cut(l), Cut(bottom), Cut(r)});
        env.SetForeColor(kBlack);
    };
    auto colourOf = [](ConstStringPtr text) {
        RGBColor colour = kBlack;
        if (!CPDocMakerParseColor(text, colour))
            colour = kBlack;
        return colour;
    };
    // The order decides what shows: header and rows cover the table's background, and the first
    // column covers all three. The header band goes one past H and the first column one past its
    // width, the positions where their rules are drawn later.
    background(fBackColour, T, left, B, right);
    background(fHeaderBackColour, T, left, H + 1, right);
    background(fLineBackColour, H, left, B, right);
    if (!widths.empty())
        background(fFirstColumnBackColour, T, left, B, left + widths[0] + 1);

    double width = 1;
    if (fPenWidth[0] > 0) {
        Str255 value;
        fMaker.ExpandText(fPenWidth, value);
        CPPStringToNumber(value, width);
    }
    env.SetLineWidth(float(width));

    // Row separators need an explicit yes, whereas column separators below are also drawn when
    // CSEP was not given.
    if (fLineSeparator[0] > 0 && fMaker.IsYes(fLineSeparator)) {
        env.SetForeColor(colourOf(fLineColour));
        // Only the rules between rows are drawn, so 3 rows get 2; the outer edges belong to the
        // frame.
        for (int64_t k = 1; k < fLines; ++k) {
            env.MoveTo(Cut(left), Cut(H + k * fLineHeight));
            env.LineTo(Cut(right - 1), Cut(H + k * fLineHeight));
        }
    }
    if (fColumnSeparator[0] == 0 || fMaker.IsYes(fColumnSeparator)) {
        env.SetForeColor(colourOf(fColour));
        int64_t x = left;
        // Written as i + 1 < size because size() - 1 would wrap round to a huge unsigned number in
        // a table without columns.
        for (size_t i = 0; i + 1 < widths.size(); ++i) {
            x += widths[i];
            env.MoveTo(Cut(x), Cut(T));
            env.LineTo(Cut(x), Cut(B - 1));
        }
    }
    // The column's style, else the environment's current font and the table colour.
    auto styled = [&](ConstStringPtr styleName) {
        // The table colour is the starting value, which ApplyStyle may replace with the style's
        // own.
        RGBColor colour = colourOf(fColour);
        Str255 definition;
        if (styleName[0] > 0 && fMaker.FindStyle(styleName, definition)) {
            uint16_t font;
            int16_t size, face;
            fMaker.ApplyStyle(definition, font, size, face, colour);
            env.SetFont(int16_t(font), size, face, 1);
        }
        env.SetForeColor(colour);
    };
    CPDocMakerColumn column;
    int64_t x = left;
    for (uint32_t i = 1; i <= fColumns.GetCount(); ++i) {
        fColumns.GetItem(i, column);
        const int64_t w = widths[i - 1];
        styled(column.titleStyle);
        Str255 title;
        fMaker.ExpandText(column.title, title);
        // Text keeps 5 clear on either side: a column of 100 starting at 50 has its title between
        // 55 and 145.
        env.DrawStringInRect(column.titleHJustif, Cut(x + 5), Cut(x + w - 5), column.titleVJustif, Cut(T), Cut(H),
                             title);
        x += w;
    }
    for (int64_t k = 1; k <= fLines; ++k) {
        x = left;
        for (uint32_t i = 1; i <= fColumns.GetCount(); ++i) {
            fColumns.GetItem(i, column);
            const int64_t w = widths[i - 1];
            styled(column.contentStyle);
            Str255 content;
            // Rows are numbered from first: with first = 4 and 3 lines, the cells are expanded for
            // rows 4, 5 and 6, and the maker is left at 7.
            fMaker.ExpandRowText(column.content, first + k - 1, content);
            env.DrawStringInRect(column.contentHJustif, Cut(x + 5), Cut(x + w - 5), column.contentVJustif,
                                 Cut(H + (k - 1) * fLineHeight), Cut(H + k * fLineHeight), content);
            x += w;
        }
        // Set after each row, so a table without lines leaves the maker's row number as it was.
        fMaker.SetNextRow(first + k);
    }
    // The cell styles have changed the pen colour, so the table's own is set again for the rule
    // and frame.
    env.SetForeColor(colourOf(fColour));
    // With no header or no rows, H falls on the top or bottom edge, which the frame draws anyway.
    if (fHeaderHeight > 0 && fLines > 0) {
        env.MoveTo(Cut(left), Cut(H));
        env.LineTo(Cut(right - 1), Cut(H));
    }
    env.FrameRect(Rect{Cut(T), Cut(left), Cut(B), Cut(right)});
    env.SetForeColor(kBlack);
}
