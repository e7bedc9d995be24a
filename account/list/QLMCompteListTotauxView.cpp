/*
 * Shows the totals of the listed operations as three pages of boxes. On screen it keeps no
 * figures: GetValues asks the list again whenever a box is needed, and the page shown is the
 * list's own showMode preference. Choosing a page therefore only changes that preference, and the
 * strip slides when the list's kListTotauxView message arrives. While printing, the values left by
 * SetPrintValues take the place of the list's, so they must be set beforehand.
 */
#include "account/list/QLMCompteListTotauxView.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>

namespace {

constexpr int16_t kTotauxHelpList = 403, kTotauxHelpItem = 32;
constexpr int16_t kTotauxTextList = 437, kTotauxGapItem = 5, kTotauxOpenItem = 6, kTotauxCloseItem = 7;
constexpr int16_t kTotauxMargin = 8, kTotauxTextLine = 17, kTotauxRoomMargin = 20, kTotauxLeastRoom = 7;

// The six amounts, expenses signed below zero.
double TotauxSum(const ExtMontantSet& a) { return a.Total(); }

} // namespace

QLMCompteListTotauxView::QLMCompteListTotauxView(QLMCompte& compte, QLMCompteList& list, CPWindow* window,
                                                 CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                                 int16_t width, int16_t height, uint64_t autoresize)
    : QLMCompteListStrip(compte, list, window, container, id, left, top, width, height, autoresize)
{
    list.SetTotauxStrip(this);
    // By now this class's overrides, such as CountPanels, answer virtual calls; during the base
    // constructor they would not.
    LayoutPanels();
}

QLMCompteListTotauxView::~QLMCompteListTotauxView()
{
    // Another strip may have registered with the list since, and its registration must stay.
    if (fList.GetTotauxStrip() == this)
        fList.SetTotauxStrip(nullptr);
}

int16_t QLMCompteListTotauxView::GetCurrentPanel() const
{
    const uint8_t mode = fList.GetListPrefs().Get(QLMCompteListPrefs::showMode);
    // An unknown mode falls back to the status page, so the result stays within 1 to 3.
    return mode == 2 ? kByVat : mode == 1 ? kBySign : kByStatus;
}

void QLMCompteListTotauxView::SetCurrentPanel(int16_t panel)
{
    // The reverse of GetCurrentPanel: page 3 is stored as mode 2, page 2 as mode 1, anything else
    // as 0.
    fList.SetTotauxView(true, uint8_t(panel == kByVat ? 2 : panel == kBySign ? 1 : 0));
}

void QLMCompteListTotauxView::SetPrintValues(const ExtMontantSet& amounts, const TvaMontant& vat)
{
    fPrintAmounts = amounts;
    fPrintVat = vat;
}

void QLMCompteListTotauxView::GetValues(ExtMontantSet& amounts, TvaMontant& vat) const
{
    if (IsPrinting()) {
        amounts = fPrintAmounts;
        vat = fPrintVat;
        return;
    }
    fList.GetAmounts(amounts);
    vat = fList.GetVATTotals();
}

QLMCompteListStrip::Box QLMCompteListTotauxView::GetBox(int16_t page, int16_t box)
{
    ExtMontantSet a;
    TvaMontant vat;
    GetValues(a, vat);
    Box out;
    out.color = kColorBySign;
    // The default case of each page is its last box, the total, and also takes any box number
    // outside the page. Colours 5, 4 and 3 are those of the cleared, committed and planned
    // statuses, 3 plus the status.
    if (page == kByStatus) {
        switch (box) {
        case 1: out = Box{31, a.TotalPointe(), 5}; break;
        case 2: out = Box{30, a.TotalEngage(), 4}; break;
        case 3: out = Box{29, a.TotalPrevu(), 3}; break;
        default: out = Box{32, TotauxSum(a), kColorBySign}; break;
        }
    } else if (page == kBySign) {
        switch (box) {
        case 1: out = Box{8, a.depense.Total(), 1}; break;
        case 2: out = Box{9, a.recette.Total(), 2}; break;
        default: out = Box{32, TotauxSum(a), kColorBySign}; break;
        }
    } else {
        switch (box) {
        case 1: out = Box{48, vat.ht, kColorBySign}; break;
        case 2: out = Box{49, vat.tva, kColorBySign}; break;
        default: out = Box{50, vat.TotalTTC(), kColorBySign}; break;
        }
    }
    return out;
}

StringPtr QLMCompteListTotauxView::ConvertedText(double value, StringPtr text) const
{
    Str255 symbol;
    // A total has no original currency or amount, so an empty code and the value itself go where
    // the list view passes an operation's own.
    AmountText(fList.ConvertAmount(fCompte.GetDevise(), DeviseCode(), value, value), text);
    Append(text, DeviseSymbol(fList.GetDisplayCurrency(), symbol));
    return text;
}

void QLMCompteListTotauxView::GetBoxTexts(const Box& box, StringPtr label, StringPtr amount) const
{
    QLMCompteListStrip::GetBoxTexts(box, label, amount);
    if (!ConvertsAmounts())
        return;
    Str255 part;
    // The order is account amount, account symbol, opening text, converted amount with its symbol,
    // closing text. part can be reused because Append copies it at once.
    Append(amount, DeviseSymbol(fCompte.GetDevise(), part));
    Append(amount, CPGetIndString(kTotauxTextList, kTotauxOpenItem, part));
    Append(amount, ConvertedText(box.value, part));
    Append(amount, CPGetIndString(kTotauxTextList, kTotauxCloseItem, part));
}

void QLMCompteListTotauxView::DrawBox(CPGraphicEnv& env, const Box& box, const Rect& rect)
{
    Str255 label, amount;
    GetBoxTexts(box, label, amount);
    const int16_t line = int16_t(rect.top + kTotauxTextLine);
    const int16_t width = int16_t(rect.right - rect.left);
    if (ConvertsAmounts()) {
        Str255 bare, converted, gap;
        AmountText(box.value, bare);
        ConvertedText(box.value, converted);
        CPGetIndString(kTotauxTextList, kTotauxGapItem, gap);
        // The room left once both amounts and the gap are placed. A box 200 wide with texts of 60,
        // 70 and 10 leaves 200 - 60 - 70 - 10 - 20 = 40, enough for the full text; at 7 or less
        // the converted amount is drawn alone, without the label.
        const int16_t room =
            int16_t(width - env.TextWidth(bare) - env.TextWidth(converted) - env.TextWidth(gap) - kTotauxRoomMargin);
        if (room <= kTotauxLeastRoom) {
            CPMarkAmountCut(env, converted, int16_t(width - 2 * kTotauxMargin));
            env.DrawStringCentered(rect.left, rect.right, line, converted);
            return;
        }
    }
    // Wider than its box, marked: never over the label or the next box.
    CPMarkAmountCut(env, amount, int16_t(width - 2 * kTotauxMargin));
    env.DrawStringRight(int16_t(rect.right - kTotauxMargin), line, amount);
    // Three margins: left of the label, between the texts and right of the amount. With a width of
    // 200 and an amount of 80 the label gets 96.
    const int16_t room = int16_t(width - env.TextWidth(amount) - 3 * kTotauxMargin);
    if (env.TextWidth(label) > room)
        CPTruncateTextToWidth(env, label, room, false, true);
    env.DrawStringAt(int16_t(rect.left + kTotauxMargin), line, label);
}

void QLMCompteListTotauxView::OpenBoxDetail(int16_t page, int16_t box)
{
    QLMAmountDetailRequest request;
    request.kind = QLMAmountDetailRequest::kListed;
    request.list = &fList;
    if (page == kByStatus) {
        // One bit per status, 1 << status: cleared 4, committed 2, planned 1, and 7 for the total.
        // The box is clamped to 1 to 4 before it indexes the table.
        static constexpr uint8_t kMasks[] = {4, 2, 1, 7};
        request.statusMask = kMasks[std::min<int16_t>(std::max<int16_t>(box, 1), 4) - 1];
    } else if (page == kBySign) {
        request.signs = box == 1   ? QLMAmountDetailRequest::kExpenses
                        : box == 2 ? QLMAmountDetailRequest::kIncomes
                                   : QLMAmountDetailRequest::kBothSigns;
    } else {
        request.vatPart = box == 1   ? QLMAmountDetailRequest::kAmountExcludingVat
                          : box == 2 ? QLMAmountDetailRequest::kVatOnly
                                     : QLMAmountDetailRequest::kAllVat;
    }
    OpenDetail(request);
}

int16_t QLMCompteListTotauxView::GetCheckedMenuItem() const
{
    const int16_t page = GetCurrentPanel();
    // The VAT page has no menu item of its own, so nothing is checked there.
    return page == kByVat ? 0 : page;
}

void QLMCompteListTotauxView::ChooseMenuItem(int16_t item)
{
    // Items 1 and 2 are page numbers. Item 3 does nothing, and an item above the page count
    // toggles the strip.
    if (item == 1 || item == 2)
        SetCurrentPanel(item);
    else if (item > CountPanels())
        fList.ToggleTotauxView();
}

StringPtr QLMCompteListTotauxView::GetPageHelp(int16_t, StringPtr text) const
{
    return CPGetIndString(kTotauxHelpList, kTotauxHelpItem, text);
}

void QLMCompteListTotauxView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (broadcaster != static_cast<CPBroadcaster*>(&fList))
        return;
    if (code == kQLMCompteModuleMessage && subCode >= 5 && subCode <= 7) {
        Invalidate();
    } else if (code == kQLMListMessage && subCode == kListVATTotals) {
        Invalidate();
    } else if (code == kQLMListMessage && subCode == kListTotauxView && data) {
        // The mode is read from the preferences the message carries, not from the list; without
        // them the message is ignored.
        const uint8_t mode = static_cast<const QLMCompteListPrefs*>(data)->Get(QLMCompteListPrefs::showMode);
        SlideToPanel(mode == 2 ? kByVat : mode == 1 ? kBySign : kByStatus, kSlideSpeed);
    } else if (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged) {
        Invalidate();
    }
}
