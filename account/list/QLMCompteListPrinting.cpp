// The register printed: its rows cut into pages (a page also starts where a
// sort key that breaks pages changes), each page under the account's title
// and the column titles, with the totals carried to its end, and with
// printTotaux a first page of the balances alone.
#include "account/QLMModule.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListSoldesView.h"
#include "account/list/QLMCompteListTotauxView.h"
#include "ui/CPGraphicEnv.h"
#include "ui/lists/CPListWithHeaderView.h"

#include <algorithm>

namespace {

// The sort keys that break pages and the place of their value in the page's keys.
struct BreakKey {
    uint8_t key;
    int slot;
};
// The slots must follow the order in which ReadKeys fills its array: sort key 10, for example, has
// slot 4, where ReadKeys puts tva.
constexpr BreakKey kBreakKeys[] = {{4, 0}, {22, 1}, {20, 2}, {21, 3}, {10, 4}, {5, 5}, {6, 6}};

int SlotOf(uint8_t key)
{
    for (const BreakKey& k : kBreakKeys)
        if (k.key == key)
            return k.slot;
    // A sort key outside the table cannot break pages.
    return -1;
}

// Fills the slots that kBreakKeys names; the reference to an array of 7 makes the compiler refuse
// one of another size.
void ReadKeys(const Operation& op, int16_t (&keys)[7])
{
    keys[0] = op.Get(Operation::categorie);
    keys[1] = op.Get(Operation::affectation);
    keys[2] = op.Get(Operation::tiers);
    keys[3] = op.Get(Operation::affaire);
    keys[4] = op.Get(Operation::tva);
    keys[5] = op.Get(Operation::mode);
    keys[6] = op.Get(Operation::mois);
}

// Without a toolkit list the printed layout takes the list's usual sizes.
constexpr int16_t kDefaultLineHeight = 16, kDefaultHeaderHeight = 18;

struct PrintLayout {
    int16_t headerTop = 0;
    int16_t headerHeight = 0;
    int16_t rowsTop = 0;
    int16_t rowsBottom = 0;
    int16_t totauxBottom = 0;
    int16_t lineHeight = 0;
    int16_t lines = 0;
};

} // namespace

// Walks the rows once, closing a page when its lines are used up or a watched key changes. With 3
// lines per page, a break on the first key and five operations of categories A A B B B, row 3
// closes page 1 as rows 1 to 2 and opens page 2, which takes rows 3 to 5 with pageBreak 1. The
// running totals are not reset between pages, so each page holds the totals from the first row to
// its own last one.
std::vector<QLMCompteList::PageInfos> QLMCompteList::BuildPageInfos(int16_t linesPerPage)
{
    // A page too small for one line still takes one row, or the pages never end.
    const int16_t lines = std::max<int16_t>(linesPerPage, 1);
    const uint8_t key1 = fPrefs.Get(QLMCompteListPrefs::classement1);
    const uint8_t key2 = fPrefs.Get(QLMCompteListPrefs::classement2);
    // -1 stands both for a break that is switched off and for a sort key that cannot break; the
    // comparisons below then skip it.
    const int slot1 = fPrefs.Get(QLMCompteListPrefs::rupture1) ? SlotOf(key1) : -1;
    const int slot2 = fPrefs.Get(QLMCompteListPrefs::rupture2) ? SlotOf(key2) : -1;
    std::vector<PageInfos> pages;
    const uint32_t count = CountRows();
    if (count == 0)
        return pages;
    auto isOperationRow = [](uint8_t type) { return type == kListRowOperation || type == kListRowGroup; };
    int16_t keys[7] = {};
    // Starting from the first row's own values keeps that row from being taken for a change.
    if (isOperationRow(GetRowType(1)))
        ReadKeys(GetOperation(ListRowFirst(GetRow(1))), keys);
    Totals running;
    uint32_t row = 1;
    while (row <= count) {
        PageInfos page;
        page.firstRow = row;
        page.lines = lines;
        std::copy(std::begin(keys), std::end(keys), std::begin(page.keys));
        // Taken before any row of the page is added, so it holds what the preceding pages brought.
        page.carriedIn = running.amounts.StateTotals();
        int16_t taken = 0;
        while (row <= count && taken < lines) {
            const ListDataItem item = GetRow(row);
            const uint8_t type = ListRowType(item);
            // Rows of other types neither break a page nor enter the totals, but they still use up
            // a line.
            if (isOperationRow(type)) {
                const Operation& op = GetOperation(ListRowFirst(item));
                int16_t values[7];
                ReadKeys(op, values);
                uint8_t cut = 0;
                // The first key goes before the second: when both change on the same row, the
                // break is marked 1.
                if (slot1 >= 0 && values[slot1] != keys[slot1])
                    cut = 1;
                else if (slot2 >= 0 && values[slot2] != keys[slot2])
                    cut = 2;
                if (cut != 0) {
                    // The new values become the reference for the rows that follow, whichever key
                    // made the cut.
                    std::copy(std::begin(values), std::end(values), std::begin(keys));
                    if (taken == 0) {
                        // The page starts at the change: no empty page before it.
                        page.pageBreak = cut;
                        std::copy(std::begin(keys), std::end(keys), std::begin(page.keys));
                    } else {
                        // The page is closed before the current row is added, so its totals stop
                        // at row - 1. The same row then opens the new page, and taken goes from 0
                        // to 1 at the end of this pass.
                        pages.push_back(page);
                        pages.back().lastRow = row - 1;
                        pages.back().totals = running.amounts;
                        pages.back().vat = running.vat;
                        page = PageInfos();
                        page.firstRow = row;
                        page.lines = lines;
                        page.pageBreak = cut;
                        std::copy(std::begin(keys), std::end(keys), std::begin(page.keys));
                        page.carriedIn = running.amounts.StateTotals();
                        taken = 0;
                    }
                }
                // A group row can break the page, but only operation rows are added to the totals.
                if (type == kListRowOperation)
                    running.Add(op);
            }
            ++taken;
            ++row;
        }
        // row already stands past the last one taken.
        page.lastRow = row - 1;
        page.totals = running.amounts;
        page.vat = running.vat;
        pages.push_back(page);
    }
    return pages;
}

namespace {

// With the header band ending at 40, the footer band starting at 780, the default sizes and no
// totals strip, the titles start at 45 and are 18 * 11 / 10 = 19 high, rows start at 63 and are 16
// * 11 / 10 = 17 high, and lines is (775 + 1 - 63 - 19) / 17 = 40.
PrintLayout ComputeLayout(const Rect& pageRect, CPListView* toolkit, QLMCompteListTotauxView* totaux, bool showTotaux)
{
    // The cast also gives null for a null toolkit, and the default header height is used then.
    auto* list = dynamic_cast<CPListWithHeaderView*>(toolkit);
    const int16_t viewLine = toolkit ? toolkit->GetLineHeight() : kDefaultLineHeight;
    const int16_t viewHeader = list ? list->GetHeaderHeight() : kDefaultHeaderHeight;
    PrintLayout l;
    const int16_t h = GetPrintHeaderBand(pageRect).bottom;
    const int16_t f = GetPrintFooterBand(pageRect).top;
    l.headerTop = int16_t(h + 5);
    l.headerHeight = int16_t(viewHeader * 11 / 10);
    const int16_t headerBottom = int16_t(l.headerTop + l.headerHeight);
    l.rowsTop = int16_t(headerBottom - 1);
    l.totauxBottom = int16_t(f - 5);
    // Room for the strip is taken from the rows only when it is both wanted and there.
    l.rowsBottom = int16_t(l.totauxBottom - (showTotaux && totaux ? totaux->GetHeight() : 0));
    // The minimum of 5 also keeps the division below from dividing by zero.
    l.lineHeight = std::max<int16_t>(int16_t(viewLine * 11 / 10), 5);
    l.lines = int16_t((l.rowsBottom + 1 - (headerBottom - 1) - l.headerHeight) / l.lineHeight);
    return l;
}

} // namespace

CPPrintPreview* QLMCompteList::CreatePrintPreview(CPPrintable* printable, const CPPrintFormat& format)
{
    if (!QLMCompteListPreviewMaker::IsInstalled())
        return nullptr;
    Str255 title;
    GetWindowTitle(title);
    return QLMCompteListPreviewMaker::Make(*this, printable, format, title);
}

// Takes the same list, strip and preference as DrawPage, so that the rows counted for a page are
// the rows that fit when it is drawn.
int16_t QLMCompteList::GetPrintLinesPerPage(const Rect& pageRect)
{
    return ComputeLayout(pageRect, fView ? fView->GetToolkitList() : nullptr, fTotauxStrip,
                         fPrefs.Get(QLMCompteListPrefs::showTotaux) != 0)
        .lines;
}

// Fills fPages, which DrawPage reads, so it has to run before any page is drawn and again when the
// rows or the paper change. Three pages of rows make down 3, or 4 with the page of balances.
void QLMCompteList::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    fPages = BuildPageInfos(GetPrintLinesPerPage(pageRect));
    across = 1;
    acrossFirst = true;
    down = int16_t(fPages.size() + (fPrefs.Get(QLMCompteListPrefs::printTotaux) ? 1 : 0));
}

void QLMCompteList::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    CPListView* toolkit = fView ? fView->GetToolkitList() : nullptr;
    const bool showTotaux = fPrefs.Get(QLMCompteListPrefs::showTotaux) != 0;
    const PrintLayout layout = ComputeLayout(pageRect, toolkit, fTotauxStrip, showTotaux);
    Str255 title;
    GetCompte().GetName(title);
    DrawModulePrintHeader(*env, page, GetPrintHeaderBand(pageRect), title, nullptr);
    DrawModulePrintFooter(*env, page, GetPrintFooterBand(pageRect));
    // Without a page record, the first page is drawn.
    int16_t number = page ? page->number : 1;
    const Rect body{layout.headerTop, int16_t(pageRect.left + 5), layout.totauxBottom, int16_t(pageRect.right - 5)};
    // The balances take paper page 1, so the rows' pages move by one: paper page 2 becomes number
    // 1 and reads fPages[0].
    if (fPrefs.Get(QLMCompteListPrefs::printTotaux)) {
        if (number == 1) {
            if (fSoldesView) {
                const Rect strip{body.top, body.left, int16_t(body.top + fSoldesView->GetHeight()), body.right};
                fSoldesView->DrawPanelContents(*env, fSoldesView->GetCurrentPanel(), strip);
            }
            return;
        }
        --number;
    }
    // A number outside fPages leaves the page with its header and footer bands alone.
    if (number < 1 || size_t(number) > fPages.size())
        return;
    const PageInfos& info = fPages[size_t(number - 1)];
    auto* list = dynamic_cast<CPListWithHeaderView*>(toolkit);
    // The titles fit the columns to the paper; the screen gets its own fit back after the page.
    const int16_t screenWidth = list ? list->GetHeader().GetFitWidth() : 0;
    if (list) {
        const int16_t band = int16_t(body.top + layout.headerHeight);
        CPListHeaderPrintView titles(list->GetHeader(), body.left, body.top, int16_t(body.right - body.left),
                                     layout.headerHeight, *list);
        titles.PrintInRect(page, *env, Rect{body.top, body.left, band, body.right});
        // Printing may already have been started on the list by the caller; it is then neither
        // started again nor ended here.
        const bool wasPrinting = list->IsPrinting();
        if (!wasPrinting)
            list->BeginPrinting(page);
        env->Reset();
        for (uint32_t row = info.firstRow; row <= info.lastRow; ++row) {
            // The row's place on the page is multiplied in 32 bits before the cast. With rowsTop
            // 63 and 17 per line, row 25 of a page that starts at row 21 is drawn at 63 + 4 * 17 =
            // 131.
            const int16_t top = int16_t(layout.rowsTop + int32_t(row - info.firstRow) * layout.lineHeight);
            list->PrepareLine(int32_t(row));
            list->DrawLine(*env, int32_t(row), Rect{top, body.left, int16_t(top + layout.lineHeight), body.right},
                           false);
        }
        env->Reset();
        if (!wasPrinting)
            list->EndPrinting();
    }
    if (list && screenWidth != 0)
        list->GetHeader().FitColumns(screenWidth);
    if (showTotaux && fTotauxStrip) {
        // The strip is given this page's stored totals before it draws; they run from the first
        // row of the register to the page's last.
        fTotauxStrip->SetPrintValues(info.totals, info.vat);
        // Placed upwards from totauxBottom, the strip fills the room that ComputeLayout kept free
        // under rowsBottom.
        const Rect strip{int16_t(layout.totauxBottom - fTotauxStrip->GetHeight()), body.left, layout.totauxBottom,
                         body.right};
        fTotauxStrip->BeginPrinting(page);
        fTotauxStrip->DrawPanelContents(*env, fTotauxStrip->GetCurrentPanel(), strip);
        fTotauxStrip->EndPrinting();
    }
}
