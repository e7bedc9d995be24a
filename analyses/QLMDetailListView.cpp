#include "analyses/QLMDetailListView.h"

#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"
#include "ui/CPGeometry.h"
#include "ui/CPGraphicEnv.h"

namespace {

constexpr uint64_t kFollowsWindow = kCPWidthFollows | kCPHeightFollows;
// Along the bottom edge, as wide as the window.
constexpr uint64_t kFollowsBottom = kCPWidthFollows | kCPTopFlexible;

// "Affichage Totaux": by state, by sign, a separator, "Masquer les totaux".
constexpr int16_t kTotalsMenu = 47;
constexpr int16_t kHideTotalsItem = 4;

// The contextual menu's commands, 0 for a separator.
constexpr CPCommandID kContextCommands[] = {9000, 0, 13, 501, 0, 9013, 0, 9001};

void ContextItemText(CPCommandHandler& handler, CPCommandID command, StringPtr text)
{
    text[0] = 0;
    switch (command) {
    case 9000: CPGetIndString(406, 1, text); break;
    case 9013: CPGetIndString(271, 10, text); break;
    case 9001: CPGetIndString(408, 17, text); break;
    default: handler.GetCommandText(command, text); break;
    }
}

} // namespace

QLMDetailListView::QLMDetailListView(QLMDetail& detail, CPWindow* window, CPPaneContainer* container, int32_t id,
                                     int16_t left, int16_t top, int16_t width, int16_t height)
    : CPListWithHeaderView(window, container, id, left, top, width, height, kFollowsWindow, detail.GetListHeader()),
      fDetail(detail), fLine(detail)
{
    detail.GetListHeader().SetListView(this);
    detail.GetDetailBroadcaster().AddListener(this);
    detail.SetSelection(this);
    SetArray(&detail.GetItems());
    SetCanDragLines(true);
}

void QLMDetailListView::AddDragItems(CPDragRef drag, CPDragItemRef item)
{
    CPHandleStream handle;
    CPTabCrStream stream(handle, true);
    WriteSelectedLinesText(stream);
    AddDragDataFromHandle(drag, item, CPFourCC("TEXT"), handle.GetHandle(), 0);
}

QLMDetailListView::~QLMDetailListView()
{
    fDetail.SetSelection(nullptr);
    fDetail.GetListHeader().SetListView(nullptr);
}

void QLMDetailListView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    // The platform list draws lines from 1.
    text[0] = 0;
    if (line < 1 || uint32_t(line) > fDetail.CountRows())
        return;
    if (line != fPrepared) {
        fLine.Prepare(uint32_t(line - 1));
        fPrepared = line;
    }
    fLine.GetCellText(column, text);
}

bool QLMDetailListView::ClickCell(int32_t, CPListHeaderColumnID column, Point, bool doubleClick, uint16_t modifiers)
{
    if (!doubleClick)
        return true;
    const bool option = (modifiers & kCPOptionKey) != 0;
    CPCommandID command = 0;
    if (column == kDetailColNote)
        command = 9007;
    else if (column == kDetailColPJ)
        command = option ? 9005 : 9006;
    if (command) {
        bool enabled = false, marked = false;
        if (fDetail.GetCommandStatus(command, enabled, marked) && enabled)
            fDetail.DoCommand(command);
    } else {
        fDetail.EditSelected(option);
    }
    return true;
}

void QLMDetailListView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMDetailMessage || (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged)) {
        fPrepared = -1;
        if (code == kQLMDetailMessage && (subCode == kDetailReloaded || subCode == kDetailSortChanged))
            SetLineCount(int32_t(fDetail.CountRows()));
        RefreshAll();
        if (fBottom)
            fBottom->Invalidate();
        return;
    }
    // The rows array's own messages move the lines; a line's text may follow.
    fPrepared = -1;
    CPListWithHeaderView::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMDetailListView::BroadcastCommandsChanged()
{
    CPListWithHeaderView::BroadcastCommandsChanged();
    if (fBottom)
        fBottom->Invalidate();
}

void QLMDetailListView::ContextClickCell(int32_t, CPListHeaderColumnID, Point)
{
    CPMenu menu(int16_t(0));
    for (CPCommandID command : kContextCommands) {
        if (!command) {
            menu.AppendSeparator(false);
            continue;
        }
        Str255 text;
        ContextItemText(fDetail, command, text);
        bool enabled = false, marked = false;
        fDetail.GetCommandStatus(command, enabled, marked);
        menu.AppendItem(text, enabled, false, false);
    }
    const int16_t chosen = menu.TrackPopUp(this, nullptr, nullptr);
    if (chosen >= 1 && size_t(chosen) <= std::size(kContextCommands) && kContextCommands[chosen - 1])
        fDetail.ProcessCommand(kContextCommands[chosen - 1]);
}

std::vector<uint32_t> QLMDetailListView::GetSelectedLines() const
{
    CPLineIndexArray lines;
    CPListView::GetSelectedLines(lines);
    std::vector<uint32_t> out;
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        int64_t line = 0;
        lines.GetItem(i, line);
        out.push_back(uint32_t(line));
    }
    return out;
}

void QLMDetailListView::SelectOnly(uint32_t line)
{
    SelectOneLine(int32_t(line));
    ShowSelection();
}

QLMDetailTotauxView::QLMDetailTotauxView(QLMDetail& detail, CPWindow* window, CPPaneContainer* container, int32_t id,
                                         int16_t left, int16_t top, int16_t width, int16_t height)
    : CPView(window, container, id, left, top, width, height, kCPWidthFollows | kCPBottomFlexible), fDetail(detail)
{
    detail.GetDetailBroadcaster().AddListener(this);
    static_cast<QLMModule&>(detail).AddListener(this);
}

int16_t QLMDetailTotauxView::CountPanels() const { return fDetail.GetTotalsMode() == kDetailTotalsByState ? 4 : 3; }

bool QLMDetailTotauxView::GetPanelValue(int16_t panel, double& amount, StringPtr label) const
{
    const QLMDetailTotals& totals = fDetail.GetTotals();
    const QLMDetailVatTotals& tva = fDetail.GetVatTotals();
    int16_t item = 0;
    switch (fDetail.GetTotalsMode()) {
    case kDetailTotalsByState: {
        static constexpr int16_t kItems[4] = {31, 30, 29, 32};
        static constexpr int kStates[3] = {kOpPointe, kOpEngage, kOpPrevu};
        if (panel < 1 || panel > 4)
            return false;
        item = kItems[panel - 1];
        amount = panel == 4 ? totals.Sum() : totals.expenses[kStates[panel - 1]] + totals.receipts[kStates[panel - 1]];
        break;
    }
    case kDetailTotalsBySign: {
        if (panel < 1 || panel > 3)
            return false;
        item = panel == 1 ? 8 : panel == 2 ? 9 : 32;
        double expenses = 0.0, receipts = 0.0;
        for (int i = 0; i < 3; ++i) {
            expenses += totals.expenses[i];
            receipts += totals.receipts[i];
        }
        amount = panel == 1 ? expenses : panel == 2 ? receipts : expenses + receipts;
        break;
    }
    default:
        if (panel < 1 || panel > 3)
            return false;
        item = int16_t(47 + panel);
        amount = panel == 1 ? tva.ht : panel == 2 ? tva.tva : tva.ht + tva.tva;
        break;
    }
    CPGetIndString(375, item, label);
    return true;
}

Rect QLMDetailTotauxView::PanelRect(int16_t panel) const
{
    Rect bounds;
    GetBounds(bounds);
    constexpr int16_t kGap = 10;
    const int16_t n = CountPanels();
    const int16_t width = int16_t((bounds.right - bounds.left - kGap * (n + 1)) / n);
    const int16_t left = int16_t(bounds.left + kGap + (panel - 1) * (width + kGap));
    return Rect{int16_t(bounds.top + 4), left, int16_t(bounds.bottom - 4), int16_t(left + width)};
}

void QLMDetailTotauxView::Draw(CPGraphicEnv& env, const Rect&)
{
    env.SetStandardColors();
    env.SetFont(0, 11, 0, 1);
    QLMCompteGroup* group = fDetail.GetGroup();
    for (int16_t panel = 1; panel <= CountPanels(); ++panel) {
        double amount = 0.0;
        Str255 label, text;
        GetPanelValue(panel, amount, label);
        CPNumberToPString(text, fDetail.GetDecimals(), group && group->UsesThousandsSeparator(), amount);
        const Rect r = PanelRect(panel);
        env.DrawTextInBox(1, int16_t(r.left + 8), int16_t(r.right - 8), 3, r.top, r.bottom, label);
        env.DrawTextInBox(2, int16_t(r.left + 8), int16_t(r.right - 8), 3, r.top, r.bottom, text);
    }
}

bool QLMDetailTotauxView::Click(CPGraphicEnv&, Point where, int16_t button, int16_t clickCount, uint16_t modifiers)
{
    if (TrackClickOrDrag(button, clickCount, modifiers) == kCPClickContext) {
        CPMenu menu(kTotalsMenu, 0);
        const uint8_t mode = fDetail.GetTotalsMode();
        if (mode <= kDetailTotalsBySign)
            menu.CheckItem(int16_t(mode + 1));
        ChooseMenuItem(TrackMenu(menu));
        return true;
    }
    if (clickCount < 2)
        return true;
    for (int16_t panel = 1; panel <= CountPanels(); ++panel)
        if (CPPointInRect(where, PanelRect(panel))) {
            fDetail.OpenSubDetail(panel);
            break;
        }
    return true;
}

int16_t QLMDetailTotauxView::TrackMenu(CPMenu& menu) { return menu.TrackPopUp(this, nullptr, nullptr); }

void QLMDetailTotauxView::ChooseMenuItem(int16_t item)
{
    if (item == 1 || item == 2)
        fDetail.SetTotalsMode(item == 1 ? kDetailTotalsByState : kDetailTotalsBySign);
    else if (item == kHideTotalsItem)
        fDetail.ToggleTotals();
}

void QLMDetailTotauxView::ListenToMessage(CPBroadcaster*, OSType code, int32_t, void*)
{
    if (code == kQLMDetailMessage || code == kQLMModuleMessage)
        Invalidate();
}

QLMDetailBottomView::QLMDetailBottomView(QLMDetail& detail, CPWindow* window, CPPaneContainer* container, int32_t id,
                                         int16_t left, int16_t top, int16_t width, int16_t height)
    : CPView(window, container, id, left, top, width, height, kFollowsBottom), fDetail(detail)
{
}

void QLMDetailBottomView::Draw(CPGraphicEnv& env, const Rect&)
{
    Str255 text;
    fDetail.GetStatusText(text);
    env.SetStandardColors();
    env.SetFont(0, 10, 0, 1);
    Rect bounds;
    GetBounds(bounds);
    env.MoveTo(int16_t(bounds.left + 6), int16_t(bounds.top + 14));
    env.DrawString(text);
}
