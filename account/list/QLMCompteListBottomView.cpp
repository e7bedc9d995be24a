/*
 * Draws the strip under the operation list and turns its clicks into list commands. The list's
 * click-mode preference is read afresh through Mode() whenever it is needed, so the strip keeps no
 * copy of it. That mode picks the name, the value text, the checked menu item and the help tag. A
 * menu choice goes to the list, and the strip repaints when the list or account message it listens
 * for arrives. The list also holds a pointer back to the strip, set at construction and withdrawn
 * at destruction.
 */
#include "account/list/QLMCompteListBottomView.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPMenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int16_t kBottomTexts = 437, kBottomHelp = 403;
constexpr int16_t kBottomMenuWidth = 80;
constexpr int16_t kBottomNameLeft = 6, kBottomLine = 14, kBottomArrowLeft = 65, kBottomArrowTop = 9,
                  kBottomArrowSize = 7, kBottomValueLeft = 85;
constexpr int16_t kBottomFontSize = 10;
constexpr double kBottomZero = 0.0001;
constexpr int16_t kBottomPairItem = 30, kBottomCountsItem = 29;
// By mode 0..4: the name's item of list 437 (its value text follows it), the menu item checked.
constexpr int16_t kBottomNames[] = {20, 24, 26, 28, 22};
// Has to be the inverse of kBottomItemModes: mode 4 checks item 2, and item 2 gives
// kListModeReglement. A mode added to one table needs its place in the other and in kBottomNames.
constexpr int16_t kBottomCheckedItems[] = {1, 3, 4, 5, 2};
// Menu items 1..5 give the modes.
constexpr uint8_t kBottomItemModes[] = {kListModeSaisie, kListModeReglement, kListModePointage, kListModeAddition,
                                        kListModeComptage};
constexpr int16_t kBottomResetItem = 7, kBottomCopyItem = 8;

} // namespace

QLMCompteListBottomView::QLMCompteListBottomView(QLMCompte& compte, QLMCompteList& list, CPWindow* window,
                                                 CPPaneContainer* bottomBar, int32_t id, int16_t left, int16_t top,
                                                 int16_t width, int16_t height, uint64_t autoresize)
    : CPPlacardView(window, bottomBar, id, left, top, width, height, autoresize), fCompte(compte), fList(list)
{
    // The account and the list are held by reference and the destructor still calls the list, so
    // both must outlive this view.
    list.AddListener(this, true);
    list.SetBottomView(this);
}

QLMCompteListBottomView::~QLMCompteListBottomView()
{
    // Another strip may have registered with the list in the meantime; its pointer must not be
    // cleared here.
    if (fList.GetBottomView() == this)
        fList.SetBottomView(nullptr);
}

uint8_t QLMCompteListBottomView::Mode() const
{
    const uint8_t mode = fList.GetListPrefs().Get(QLMCompteListPrefs::clickMode);
    // A stored preference above the last mode falls back to entry mode, which keeps the result a
    // valid index into the five-entry tables.
    return mode <= kListModeReglement ? mode : uint8_t(kListModeSaisie);
}

StringPtr QLMCompteListBottomView::GetModeName(StringPtr text) const
{
    return CPGetIndString(kBottomTexts, kBottomNames[Mode()], text);
}

StringPtr QLMCompteListBottomView::GetValueText(StringPtr text) const
{
    const uint8_t mode = Mode();
    Str255 a, b, c;
    if (mode == kListModeComptage) {
        // Counts need no currency format: selected, listed and whole-account operations fill
        // parameters 1, 2 and 3, in that order.
        CPGetIndString(kBottomTexts, kBottomCountsItem, text);
        CPReplaceParam(text, '1', CPNumToPString(fList.CountSelectedOperations(), a));
        CPReplaceParam(text, '2', CPNumToPString(int32_t(fList.GetOperationCount()), b));
        CPReplaceParam(text, '3', CPNumToPString(fCompte.GetOperationCount(), c));
        return text;
    }
    const QLMCompteGroup* group = fCompte.GetGroup();
    // An account without a group is shown with two decimals and no thousands separator.
    const int16_t decimals = group ? group->GetDecimals() : 2;
    const bool thousands = group && group->UsesThousandsSeparator();
    const ExtMontant pair = fList.GetBottomValue();
    CPGetIndString(kBottomTexts, int16_t(kBottomNames[mode] + 1), text);
    CPReplaceParam(text, '1', CPNumberToPString(a, decimals, thousands, pair.Balance()));
    // Each side is tested on its own, not the balance: 50 of income against 50 of expense still
    // shows the pair.
    if (std::fabs(pair.recette) < kBottomZero && std::fabs(pair.depense) < kBottomZero)
        return text;
    Str255 tail;
    CPGetIndString(kBottomTexts, kBottomPairItem, tail);
    CPReplaceParam(tail, '2', CPNumberToPString(b, decimals, thousands, std::fabs(pair.depense)));
    CPReplaceParam(tail, '3', CPNumberToPString(c, decimals, thousands, std::fabs(pair.recette)));
    // Byte 0 of a Pascal string is its length, at most 255. With 200 bytes in text and a tail of
    // 80, only 55 are appended; more would overrun the buffer.
    const int n = std::min<int>(tail[0], 255 - text[0]);
    std::memcpy(text + 1 + text[0], tail + 1, size_t(n));
    text[0] = uint8_t(text[0] + n);
    return text;
}

void QLMCompteListBottomView::Draw(CPGraphicEnv& env, const Rect& area)
{
    CPPlacardView::Draw(env, area);
    Rect r;
    GetBounds(r);
    env.SetFont(0, kBottomFontSize, 0, 1);
    env.SetForeColor(0, 0, 0);
    Str255 text;
    const int16_t line = int16_t(r.top + kBottomLine);
    env.DrawStringAt(int16_t(r.left + kBottomNameLeft), line, GetModeName(text));
    env.DrawDownTriangle(int16_t(r.left + kBottomArrowLeft), int16_t(r.top + kBottomArrowTop), kBottomArrowSize);
    // Black is set again so that the value does not depend on the colour left by the triangle.
    env.SetForeColor(0, 0, 0);
    env.DrawStringAt(int16_t(r.left + kBottomValueLeft), line, GetValueText(text));
}

int16_t QLMCompteListBottomView::TrackMenu(CPMenu& menu) { return menu.TrackPopUp(this, nullptr, nullptr); }

bool QLMCompteListBottomView::Click(CPGraphicEnv&, Point where, int16_t, int16_t, uint16_t)
{
    Rect r;
    GetBounds(r);
    if (where.h - r.left >= kBottomMenuWidth)
        return false;
    OpenMenu();
    return true;
}

void QLMCompteListBottomView::OpenMenu()
{
    CPMenu menu(kMenuId, 0);
    menu.CheckItem(kBottomCheckedItems[Mode()]);
    if (const int16_t item = TrackMenu(menu))
        ChooseMenuItem(item);
}

void QLMCompteListBottomView::ChooseMenuItem(int16_t item)
{
    // Item 0 (nothing chosen) and item 6 match no branch and do nothing.
    if (item >= 1 && item <= 5)
        fList.SetClickMode(kBottomItemModes[item - 1]);
    else if (item == kBottomResetItem)
        fList.ResetBottomValue();
    else if (item == kBottomCopyItem)
        fList.CopyBottomValue();
}

bool QLMCompteListBottomView::GetHelpTag(Point where, StringPtr text, Rect& area)
{
    GetBounds(area);
    text[0] = 0;
    if (where.h - area.left < kBottomMenuWidth) {
        // The area is narrowed to the half under the pointer, so the tag belongs to either the
        // menu or the value. The value's text is item 37 plus the mode.
        area.right = int16_t(area.left + kBottomMenuWidth);
        CPGetIndString(kBottomHelp, 36, text);
    } else if (Mode() <= kListModeComptage) {
        area.left = int16_t(area.left + kBottomMenuWidth);
        CPGetIndString(kBottomHelp, int16_t(37 + Mode()), text);
    }
    return text[0] != 0;
}

void QLMCompteListBottomView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster != static_cast<CPBroadcaster*>(&fList))
        return;
    // Only these two modes show figures that follow the selection or the rows listed, so the other
    // modes are spared those repaints.
    const bool counting = Mode() == kListModeAddition || Mode() == kListModeComptage;
    if (code == kQLMListMessage) {
        if (subCode == kListClickMode || (subCode == kListChanged && counting))
            Invalidate();
    } else if (code == kQLMCompteModuleMessage) {
        // The range test relies on the added to deleted codes being consecutive; a code inserted
        // between them would repaint the strip too.
        if ((subCode >= kCmodOperationAdded && subCode <= kCmodOperationDeleted) ||
            (counting && (subCode == kCmodCount || subCode == kCmodAmounts)))
            Invalidate();
    }
}
