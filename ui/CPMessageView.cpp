/*
 * Keeps the message as a Pascal string and, on each draw, splits it into lines and centres them
 * vertically, at a font size fitted to the width of the rectangle being drawn.
 */
#include "ui/CPMessageView.h"

#include "core/CPPString.h"

#include <string>
#include <vector>

CPMessageView::CPMessageView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                             int16_t width, int16_t height, uint64_t autoresize, int16_t fontSize,
                             int16_t referenceWidth, ConstStringPtr message)
    : CPView(window, parent, id, left, top, width, height, autoresize), fFontSize(fontSize),
      fReferenceWidth(referenceWidth)
{
    if (message)
        CPCopyPString(message, fMessage);
}

void CPMessageView::SetMessage(ConstStringPtr message) { CPCopyPString(message, fMessage); }

int16_t CPMessageView::FontSizeForWidth(int width) const
{
    // The second test also keeps a zero reference width out of the division below.
    if (width >= fReferenceWidth || fReferenceWidth <= 0)
        return fFontSize;
    // With font size 24 and reference width 400, width 300 gives 18, while width 200 gives 12 and
    // is raised to 14.
    const int size = width * fFontSize / fReferenceWidth;
    return int16_t(size < 14 ? 14 : size);
}

void CPMessageView::Draw(CPGraphicEnv& env, const Rect& r)
{
    // At most three lines: what follows a third return stays in the third.
    std::vector<std::string> lines(1);
    for (char c : CPPStringView(fMessage)) {
        if (c == '\r' && lines.size() < 3)
            lines.emplace_back();
        else
            lines.back() += c;
    }
    env.SetForeColor(0xDDDD, 0xDDDD, 0xDDDD);
    env.FillRect(r);
    env.SetForeColor(0xFFFF, 0xFFFF, 0xFFFF);
    const int16_t s = FontSizeForWidth(r.Width());
    env.SetFont(0, s, 0, 0);
    const int c = (r.top + r.bottom) / 2;
    // The row is the line count less one, in units of the font size: at size 20, two lines sit 15
    // above and below the centre.
    static const double kOffsets[3][3] = {{0, 0, 0}, {-0.75, 0.75, 0}, {-1.5, 0, 1.5}};
    for (size_t i = 0; i < lines.size(); ++i) {
        const int middle = c + int(kOffsets[lines.size() - 1][i] * s);
        Str255 text;
        CPSetPString(text, lines[i]);
        env.DrawTextInBox(3, r.left, r.right, 3, int16_t(middle - s), int16_t(middle + s), text);
    }
}
