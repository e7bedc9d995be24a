// The sales-document list printed: its lines cut into pages under the
// group's name and the list's column titles, a page also starting where the
// group of a sort key whose break is set changes, and a band of running
// totals (excluding VAT, VAT, with VAT) at the foot of each page.
#include "business/invoicing/QLMUserFactures.h"
#include "business/invoicing/QLMUserFacturesHeader.h"

#include "account/QLMModule.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPGraphicEnv.h"
#include "ui/lists/CPListWithHeaderView.h"

#include <algorithm>

namespace {

using H = FactureHeader;

// Without a list view the printed layout takes the list's usual sizes.
constexpr int16_t kDefaultLineHeight = 17, kDefaultHeaderHeight = 19;
// "HT", "TVA", "TTC".
constexpr int16_t kTotalsTexts = 375, kFirstTotalsLabel = 48;
constexpr int16_t kTotalsGap = 6, kTotalsMargin = 4, kTotalsFontSize = 10;

struct PrintLayout {
    int16_t headerTop = 0, headerHeight = 0;
    int16_t linesTop = 0;
    int16_t totalsTop = 0, totalsBottom = 0;
    int16_t lineHeight = 0;
    int16_t lines = 0;
};

PrintLayout ComputeLayout(const Rect& pageRect, const CPListView* view)
{
    const auto* list = dynamic_cast<const CPListWithHeaderView*>(view);
    const int16_t viewLine = view ? view->GetLineHeight() : kDefaultLineHeight;
    const int16_t viewHeader = list ? list->GetHeaderHeight() : kDefaultHeaderHeight;
    PrintLayout l;
    const int16_t footerTop = GetPrintFooterBand(pageRect).top;
    l.headerTop = int16_t(GetPrintHeaderBand(pageRect).bottom + 5);
    l.headerHeight = int16_t(viewHeader * 11 / 10);
    const int16_t headerBottom = int16_t(l.headerTop + l.headerHeight);
    l.totalsBottom = int16_t(footerTop - 5);
    l.totalsTop = int16_t(footerTop - 25);
    l.lineHeight = std::max<int16_t>(int16_t(viewLine * 11 / 10), 5);
    l.linesTop = int16_t(headerBottom - 1);
    const int16_t linesBottom = int16_t(l.totalsTop + 1);
    l.lines = int16_t(std::max(0, linesBottom - l.linesTop) / l.lineHeight);
    return l;
}

// The header field a sort key's page break compares; 0 for a key that never breaks.
int16_t GroupValue(const FactureHeader& h, int16_t key)
{
    switch (key) {
    case 4: return h.Get(H::client);
    case 20: return h.Get(H::mode);
    case 22: return h.Get(H::mois);
    case 23: return h.Get(H::affaire);
    default: return 0;
    }
}

bool Breaks(int16_t key)
{
    return key == 4 || key == 20 || key == 22 || key == 23;
}

void NoteGroup(QLMUserFactures::PageInfos& page, const FactureHeader& h)
{
    page.client = h.Get(H::client);
    page.affaire = h.Get(H::affaire);
    page.affectation = h.Get(H::affectation);
    page.mode = h.Get(H::mode);
    page.mois = h.Get(H::mois);
}

} // namespace

std::vector<QLMUserFactures::PageInfos> QLMUserFactures::BuildPageInfos(int16_t linesPerPage, int16_t lineHeight)
{
    // A page too small for one line still takes one, or the pages never end.
    const uint32_t lines = uint32_t(std::max<int16_t>(linesPerPage, 1));
    int16_t key1 = 0, key2 = 0;
    bool ascending1 = true, ascending2 = true;
    GetSort(key1, ascending1, key2, ascending2);
    const bool break1 = fPrefs.Get(QLMUserFacturesPrefs::rupture1) != 0 && Breaks(key1);
    const bool break2 = fPrefs.Get(QLMUserFacturesPrefs::rupture2) != 0 && Breaks(key2);
    std::vector<PageInfos> pages;
    const uint32_t count = CountRows();
    // The group values the lines are compared with: the first document's, then each breaking line's.
    FactureHeader group{};
    bool haveGroup = false;
    const auto headerOf = [&](uint32_t line, FactureHeader& out) {
        FacturesDataItem row;
        fRows.GetItem(line, row);
        return row.Get(FacturesDataItem::type) == kFacturesDocumentRow && ReadHeader(GetRowReference(row), out);
    };
    TvaMontant running;
    PageInfos page;
    uint32_t line = 1;
    while (line <= count) {
        page = PageInfos();
        page.firstLine = line;
        page.lineHeight = lineHeight;
        page.carriedIn = running;
        if (haveGroup)
            NoteGroup(page, group);
        uint32_t taken = 0;
        while (line <= count && taken < lines) {
            FactureHeader h;
            if (headerOf(line, h)) {
                if (!haveGroup) {
                    group = h;
                    haveGroup = true;
                    NoteGroup(page, group);
                }
                uint8_t cut = 0;
                if (break1 && GroupValue(h, key1) != GroupValue(group, key1))
                    cut = 1;
                else if (break2 && GroupValue(h, key2) != GroupValue(group, key2))
                    cut = 2;
                if (cut != 0) {
                    group = h;
                    if (taken > 0) {
                        page.breakKind = cut;
                        break;
                    }
                    // The page starts at the change: no empty page before it.
                    NoteGroup(page, group);
                }
                running.Add(h.Get(H::total_ht), h.Get(H::total_tva));
            }
            ++taken;
            ++line;
        }
        page.lastLine = line - 1;
        page.totals = running;
        pages.push_back(page);
    }
    return pages;
}

int16_t QLMUserFactures::GetPrintLinesPerPage(const Rect& pageRect) const
{
    return ComputeLayout(pageRect, fListView).lines;
}

void QLMUserFactures::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    const PrintLayout layout = ComputeLayout(pageRect, fListView);
    fPages = BuildPageInfos(layout.lines, layout.lineHeight);
    across = 1;
    acrossFirst = true;
    down = int16_t(std::min<size_t>(fPages.size(), 32767));
}

void QLMUserFactures::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    const PrintLayout layout = ComputeLayout(pageRect, fListView);
    Str255 title;
    GetGroup().GetFileName(title);
    DrawModulePrintHeader(*env, page, GetPrintHeaderBand(pageRect), title, nullptr);
    DrawModulePrintFooter(*env, page, GetPrintFooterBand(pageRect));
    const int16_t number = page ? page->number : 1;
    if (number < 1 || size_t(number) > fPages.size())
        return;
    const PageInfos& info = fPages[size_t(number - 1)];
    const int16_t left = int16_t(pageRect.left + 5), right = int16_t(pageRect.right - 5);
    if (auto* list = dynamic_cast<CPListWithHeaderView*>(fListView)) {
        // The titles fit the columns to the paper by the paper's rule; the screen gets its own fit back
        // after the page.
        const int16_t screenWidth = list->GetHeader().GetFitWidth();
        auto* header = dynamic_cast<QLMUserFacturesHeader*>(&list->GetHeader());
        if (header)
            header->SetPaperFit(true);
        const Rect band{layout.headerTop, left, int16_t(layout.headerTop + layout.headerHeight), right};
        CPListHeaderPrintView titles(list->GetHeader(), left, layout.headerTop, int16_t(right - left),
                                     layout.headerHeight, *list);
        titles.PrintInRect(page, *env, band);
        const bool wasPrinting = list->IsPrinting();
        if (!wasPrinting)
            list->BeginPrinting(page);
        env->Reset();
        for (uint32_t line = info.firstLine; line <= info.lastLine; ++line) {
            const int16_t top = int16_t(layout.linesTop + int32_t(line - info.firstLine) * layout.lineHeight);
            list->PrepareLine(int32_t(line));
            list->DrawLine(*env, int32_t(line), Rect{top, left, int16_t(top + layout.lineHeight), right}, false);
        }
        env->Reset();
        if (!wasPrinting)
            list->EndPrinting();
        if (header)
            header->SetPaperFit(false);
        if (screenWidth != 0)
            list->GetHeader().FitColumns(screenWidth);
    }
    // Three framed boxes of equal width: label at the left, the running total at the right.
    const double values[] = {info.totals.ht, info.totals.tva, info.totals.TotalTTC()};
    const int16_t width = int16_t((right - left - 2 * kTotalsGap) / 3);
    env->SetFont(0, kTotalsFontSize, 0, 1);
    env->SetForeColor(0, 0, 0);
    for (int16_t box = 0; box < 3; ++box) {
        const int16_t boxLeft = int16_t(left + box * (width + kTotalsGap));
        const Rect frame{layout.totalsTop, boxLeft, layout.totalsBottom, int16_t(boxLeft + width)};
        env->FrameRect(frame);
        Str255 label, amount;
        CPGetIndString(kTotalsTexts, int16_t(kFirstTotalsLabel + box), label);
        CPNumberToPString(amount, GetGroup().GetDecimals(), GetGroup().UsesThousandsSeparator(), values[box]);
        env->DrawStringInRect(1, int16_t(frame.left + kTotalsMargin), int16_t(frame.right - kTotalsMargin), 3,
                              frame.top, frame.bottom, label);
        env->DrawStringInRect(2, int16_t(frame.left + kTotalsMargin), int16_t(frame.right - kTotalsMargin), 3,
                              frame.top, frame.bottom, amount);
    }
    env->Reset();
}
