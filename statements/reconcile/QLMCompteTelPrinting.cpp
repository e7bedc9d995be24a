// The reconciliation printed: each page under the account's title and above
// its page number, the balances band on the first page only, then the
// downloaded lines under their column titles, as many as the page holds.
#include "statements/reconcile/QLMCompteTel.h"

#include "documents/QLM3Compte.h"
#include "statements/reconcile/QLMInternetViews.h"
#include "ui/CPGraphicEnv.h"
#include "ui/lists/CPListWithHeaderView.h"

#include <algorithm>

namespace {
// Without a toolkit list the printed lines take the list's usual sizes.
constexpr int16_t kDefaultLineHeight = 16;
// The same gap stands under the header band, above the footer band and at both sides of the body.
constexpr int16_t kBandGap = 5;
// Printed lines sit this much lower in their row than on screen.
constexpr int16_t kPrintedLineDrop = 2;
} // namespace

// Both the page count and the drawing take their figures from here, so they must keep sharing it:
// a second computation that differed by one line would lose or repeat lines at page breaks.
QLMCompteTel::PrintLayout QLMCompteTel::LayOutPrintPage(const Rect& pageRect) const
{
    PrintLayout l;
    l.body = Rect{int16_t(GetPrintHeaderBand(pageRect).bottom + kBandGap), int16_t(pageRect.left + kBandGap),
                  int16_t(GetPrintFooterBand(pageRect).top - kBandGap), int16_t(pageRect.right - kBandGap)};
    l.balancesHeight = fPrintBalances ? fPrintBalances->GetHeight() : 0;
    // The floor of 5 keeps the divisions below from a zero or negative line height.
    l.lineHeight = std::max<int16_t>(fPrintLines ? fPrintLines->GetLineHeight() : kDefaultLineHeight, 5);
    l.headerHeight = fPrintLines ? fPrintLines->GetHeaderHeight() : int16_t(kDefaultLineHeight + 2);
    const int16_t height = int16_t(l.body.bottom - l.body.top - l.headerHeight);
    // Later pages hold at least one line, because CountPrintPages divides by this figure. The
    // first page may hold none when the balances take its room. With a body of 700, titles of 18,
    // balances of 40 and lines of 16, a later page holds 682 / 16 = 42 lines and the first 642 /
    // 16 = 40.
    l.lines = std::max<int16_t>(int16_t(height / l.lineHeight), 1);
    l.firstLines = std::max<int16_t>(int16_t((height - l.balancesHeight) / l.lineHeight), 0);
    return l;
}

int16_t QLMCompteTel::CountPrintPages(const Rect& pageRect) const
{
    const PrintLayout l = LayOutPrintPage(pageRect);
    // The lines left after the first page are divided by the later pages' capacity, rounded up.
    // For 100 lines with 40 on the first page and 42 on later ones, 60 remain and (60 + 41) / 42 =
    // 2, so 3 pages. An empty list still gives one page.
    const int32_t rest = std::max<int32_t>(CountShownLines() - l.firstLines, 0);
    return int16_t(1 + (rest + l.lines - 1) / l.lines);
}

void QLMCompteTel::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    across = 1;
    down = CountPrintPages(pageRect);
    acrossFirst = true;
}

void QLMCompteTel::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (env)
        DrawPrintPage(*env, page, pageRect);
}

void QLMCompteTel::DrawPrintPage(CPGraphicEnv& env, CPPrintPage* page, const Rect& pageRect)
{
    Str255 title;
    GetTelCompte().GetName(title);
    DrawModulePrintHeader(env, page, GetPrintHeaderBand(pageRect), title, nullptr);
    DrawModulePrintFooter(env, page, GetPrintFooterBand(pageRect));
    const PrintLayout l = LayOutPrintPage(pageRect);
    // Without a page record the drawing is that of page 1, balances included.
    const int16_t number = page ? page->number : 1;
    Rect body = l.body;
    int32_t first = 1, count = l.firstLines;
    if (number == 1) {
        if (fPrintBalances) {
            const Rect band{body.top, body.left, int16_t(body.top + l.balancesHeight), body.right};
            fPrintBalances->BeginPrinting(page);
            fPrintBalances->DrawPanelContents(env, fPrintBalances->GetCurrentPanel(), band);
            fPrintBalances->EndPrinting();
        }
        // Later pages have no band: their lines move up by its height.
        body.top = int16_t(body.top + l.balancesHeight);
    } else {
        first = 1 + l.firstLines + int32_t(number - 2) * l.lines;
        count = l.lines;
    }
    const int32_t last = std::min<int32_t>(first + count - 1, CountShownLines());
    // A first page filled by the balances stops here, before the column titles, so no titles stand
    // without lines.
    if (!fPrintLines || count <= 0)
        return;
    CPListWithHeaderView& list = *fPrintLines;
    const int16_t titlesBottom = int16_t(body.top + l.headerHeight);
    CPListHeaderPrintView titles(list.GetHeader(), body.left, body.top, int16_t(body.right - body.left),
                                 l.headerHeight, list);
    titles.PrintInRect(page, env, Rect{body.top, body.left, titlesBottom, body.right});
    // A list already printing keeps its state: printing is begun and ended here as a pair, or not
    // at all.
    const bool wasPrinting = list.IsPrinting();
    if (!wasPrinting)
        list.BeginPrinting(page);
    env.Reset();
    for (int32_t line = first; line <= last; ++line) {
        const int16_t top = int16_t(titlesBottom + (line - first) * l.lineHeight + kPrintedLineDrop);
        list.PrepareLine(line);
        list.DrawLine(env, line, Rect{top, body.left, int16_t(top + l.lineHeight), body.right}, false);
    }
    env.Reset();
    if (!wasPrinting)
        list.EndPrinting();
}
