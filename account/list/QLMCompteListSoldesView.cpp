/*
 * Supplies the pages, amounts, colours, menu and details that the general strip draws and handles.
 * The current page is not stored here: choosing one writes the list's setting, and the strip
 * slides when the list announces the change. Amounts are read from the account each time a box is
 * built, so a message about changed operations or totals only has to invalidate the view. The
 * strip registers itself with the list while it lives.
 */
#include "account/list/QLMCompteListSoldesView.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteMessages.h"
#include "account/QLMTotauxItems.h"
#include "account/list/QLMCompteList.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t kSoldesHelpList = 403;
constexpr int16_t kSoldesTextList = 437, kSoldesSpaceItem = 2, kSoldesOpenItem = 3;
constexpr int16_t kSoldesFirstLabel = 16; // "Report pointé"; each page three further
constexpr int16_t kSoldesLabelLine = 14, kSoldesAmountLine = 31;
constexpr int16_t kSoldesPrefsReportTab = 2;
constexpr int32_t kSoldesTotoChanged = 8;
constexpr int16_t kSoldesHideItem = 8;

} // namespace

// The base constructor already listens to the list; here the account and its totals are added.
QLMCompteListSoldesView::QLMCompteListSoldesView(QLMCompte& compte, QLMCompteList& list, CPWindow* window,
                                                 CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                                 int16_t width, int16_t height, uint64_t autoresize)
    : QLMCompteListStrip(compte, list, window, container, id, left, top, width, height, autoresize)
{
    compte.AddListener(this, true);
    // Stays null when the totals object is not a broadcaster, and the strip then does without its
    // messages.
    fTotaux = dynamic_cast<CPBroadcaster*>(compte.GetTotaux());
    if (fTotaux)
        fTotaux->AddListener(this, true);
    list.SetSoldesView(this);
    LayoutPanels();
}

QLMCompteListSoldesView::~QLMCompteListSoldesView()
{
    // The list's pointer is cleared only if it still points here, so a strip registered later is
    // not dropped by the end of an older one.
    if (fList.GetSoldesView() == this)
        fList.SetSoldesView(nullptr);
}

// The stored setting is clamped to 1 to 5, so a value out of range still gives an existing page.
int16_t QLMCompteListSoldesView::GetCurrentPanel() const
{
    return std::clamp<int16_t>(fList.GetListPrefs().Get(QLMCompteListPrefs::soldesMode), kReports, kSoldes);
}

// Changes the setting only; the movement follows in ListenToMessage when the list sends
// kListSoldesMode.
void QLMCompteListSoldesView::SetCurrentPanel(int16_t panel) { fList.SetSoldesMode(panel); }

MontantSet QLMCompteListSoldesView::GetPageValues(int16_t page)
{
    MontantSet values;
    switch (page) {
    case kReports: fCompte.GetReport(values); break;
    case kSommes: fCompte.GetSoldes(values); break;
    case kPlusValues: fCompte.GetTitresValuation(values); break;
    case kTotaux: fCompte.GetSoldesParEtat(values); break;
    case kSoldes: fCompte.GetSoldesCumules(values); break;
    default: break;
    }
    return values;
}

QLMCompteListStrip::Box QLMCompteListSoldesView::GetBox(int16_t page, int16_t box)
{
    const MontantSet values = GetPageValues(page);
    Box out;
    // Labels run backwards within a page: page 1 uses 16, 15, 14 for boxes 1 to 3, and page 2 uses
    // 19, 18, 17. Page 5 ends at 26, so the string list must keep this order.
    out.label = int16_t(kSoldesFirstLabel + 3 * (page - 1) - (box - 1));
    out.value = box == 1 ? values.pointe : box == 2 ? values.engage : values.prevu;
    // Cleared, committed and planned have the group colours 5, 4 and 3.
    out.color = int16_t(6 - box);
    return out;
}

void QLMCompteListSoldesView::GetBoxTexts(const Box& box, StringPtr label, StringPtr amount) const
{
    // This call comes first because it writes both strings; everything after it only appends to
    // the amount.
    QLMCompteListStrip::GetBoxTexts(box, label, amount);
    Str255 part, symbol;
    Append(amount, CPGetIndString(kSoldesTextList, kSoldesSpaceItem, part));
    Append(amount, DeviseSymbol(fCompte.GetDevise(), symbol));
    // Without another display currency the text ends here, after the account's own symbol.
    if (!ConvertsAmounts())
        return;
    const DeviseCode display = fList.GetDisplayCurrency();
    // This list string starts the converted part, which the literal bracket at the end closes.
    Append(amount, CPGetIndString(kSoldesTextList, kSoldesOpenItem, part));
    Append(amount, AmountText(fList.ConvertAmount(fCompte.GetDevise(), DeviseCode(), box.value, box.value),
                                       part));
    Append(amount, " ");
    Append(amount, DeviseSymbol(display, symbol));
    Append(amount, ")");
}

void QLMCompteListSoldesView::DrawBox(CPGraphicEnv& env, const Box& box, const Rect& rect)
{
    Str255 label, amount;
    GetBoxTexts(box, label, amount);
    env.DrawStringCentered(rect.left, rect.right, int16_t(rect.top + kSoldesLabelLine), label);
    // Wider than its box (a balance of 13 digits with its converted one), marked: never over the next box.
    CPMarkAmountCut(env, amount, int16_t(rect.right - rect.left - 8));
    env.DrawStringCentered(rect.left, rect.right, int16_t(rect.top + kSoldesAmountLine), amount);
}

// Only three pages lead to the amount detail window. The carried-over amounts open the account's
// settings on their tab instead, and the unrealised gains open nothing.
void QLMCompteListSoldesView::OpenBoxDetail(int16_t page, int16_t box)
{
    QLMAmountDetailRequest request;
    switch (page) {
    case kReports:
        fCompte.SetPrefsTab(kSoldesPrefsReportTab);
        fCompte.RunPrefsDialog();
        return;
    case kPlusValues: return;
    case kSommes:
    case kTotaux:
        request.kind = page == kSommes ? QLMAmountDetailRequest::kSums : QLMAmountDetailRequest::kTotals;
        // On these two pages a box stands for a single status, so its mask holds that status
        // alone.
        request.statusMask = box == 1   ? QLMAmountDetailRequest::kCleared
                             : box == 2 ? QLMAmountDetailRequest::kCommitted
                                        : QLMAmountDetailRequest::kPlanned;
        break;
    default:
        // The balances are cumulative: each box takes in the statuses before it.
        request.kind = QLMAmountDetailRequest::kBalances;
        // Each mask keeps the bits of the one before it: 4, then 4 + 2 = 6, then 4 + 2 + 1 = 7.
        request.statusMask = box == 1 ? 4 : box == 2 ? 6 : 7;
        break;
    }
    OpenDetail(request);
}

// Menu item 4 is not a page, so pages 4 and 5 sit at items 5 and 6 while pages 1 to 3 keep their
// number. ChooseMenuItem does the reverse, and the two must change together.
int16_t QLMCompteListSoldesView::GetCheckedMenuItem() const
{
    const int16_t page = GetCurrentPanel();
    return page > kPlusValues ? int16_t(page + 1) : page;
}

// Items that match no branch, such as 4 and 7, are ignored.
void QLMCompteListSoldesView::ChooseMenuItem(int16_t item)
{
    if (item >= 1 && item <= 3)
        SetCurrentPanel(item);
    else if (item == 5 || item == 6)
        SetCurrentPanel(int16_t(item - 1));
    else if (item == kSoldesHideItem)
        fList.ToggleSoldesView();
}

StringPtr QLMCompteListSoldesView::GetPageHelp(int16_t page, StringPtr text) const
{
    return CPGetIndString(kSoldesHelpList, page, text);
}

// The sender is checked before the code, as each source has its own messages. The casts turn the
// account and the list into the base pointer that the sender arrives as.
void QLMCompteListSoldesView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (broadcaster == static_cast<CPBroadcaster*>(&fCompte) && code == kQLMCompteMessage) {
        switch (subCode) {
        case kCpteOperationAdded:
        case kCpteOperationChanged:
        case kCpteOperationDeleted:
        case kCpteReportChanged:
        case kCpteTitresValuation: Invalidate(); break;
        default: break;
        }
    } else if (broadcaster == static_cast<CPBroadcaster*>(&fList)) {
        if (code == kQLMListMessage && subCode == kListSoldesMode && data) {
            const auto* prefs = static_cast<const QLMCompteListPrefs*>(data);
            // The new page is taken from the settings sent with the message; without them the
            // strip does not move.
            SlideToPanel(prefs->Get(QLMCompteListPrefs::soldesMode), kSlideSpeed);
        } else if (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged) {
            // Another display currency changes the converted part of the texts, though the
            // balances are the same.
            Invalidate();
        }
    } else if (broadcaster == fTotaux && code == kQLMTotauxMessage && subCode == kSoldesTotoChanged) {
        Invalidate();
    }
}
