/*
 * Draws a sliding strip whose pages are rows of equal boxes and turns clicks on them into a menu
 * or a detail window. Derived classes say what the boxes hold, and this class asks them for it at
 * each drawing, so no amounts are kept here. Drawing goes box by box from frame to value, colour
 * and text. The account's group supplies colours, decimals and currency symbols, and each use has
 * a fallback for an account without one.
 */
#include "account/list/QLMCompteListStrip.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPMenu.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t kStripLabels = 375;
constexpr int16_t kStripBoxFont = 0, kStripBoxSize = 12;

} // namespace

QLMCompteListStrip::QLMCompteListStrip(QLMCompte& compte, QLMCompteList& list, CPWindow* window,
                                       CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                       int16_t width, int16_t height, uint64_t autoresize)
    : QLMSlidingPanels(window, container, id, left, top, width, height, autoresize), fCompte(compte), fList(list)
{
    list.AddListener(this, true);
}

// Leaves the container while the strip part of the object still exists, before the base
// destructors run.
QLMCompteListStrip::~QLMCompteListStrip() { RemoveFromContainer(); }

// A result of 0 means that the point is in no box, and ClickInPanel relies on this.
int16_t QLMCompteListStrip::BoxAt(int16_t page, const Rect& inner, Point inPanel) const
{
    return PanelAt(inner, CountBoxes(page), inPanel);
}

void QLMCompteListStrip::GetBoxTexts(const Box& box, StringPtr label, StringPtr amount) const
{
    CPGetIndString(kStripLabels, box.label, label);
    AmountText(box.value, amount);
}

void QLMCompteListStrip::DrawPanelContents(CPGraphicEnv& env, int16_t panel, const Rect& rect)
{
    const int16_t count = CountBoxes(panel);
    for (int16_t n = 1; n <= count; ++n) {
        DrawPanel(env, rect, n, count);
        Rect box;
        int16_t remainder = 0;
        GetPanelRect(rect, n, count, box, remainder);
        // Font and colour are set after the frame is drawn and again for each box; the standard
        // colours return at the end so that one box's colour does not reach the next frame.
        env.SetFont(kStripBoxFont, kStripBoxSize, 0, 1);
        const Box value = GetBox(panel, n);
        SetBoxColor(env, value);
        DrawBox(env, value, box);
        env.SetStandardColors();
    }
}

void QLMCompteListStrip::SetBoxColor(CPGraphicEnv& env, const Box& box) const
{
    // Black is set first and stays when the device has no colour, the account has no group or the
    // group lacks that colour.
    env.SetForeColor(0, 0, 0);
    if (!env.IsColor())
        return;
    // Colour by sign gives 2 to amounts above zero and 1 to the rest, so zero is coloured like a
    // negative amount.
    const int16_t id = box.color == kColorBySign ? int16_t(box.value > 0 ? 2 : 1) : box.color;
    CPRGBColor color;
    const QLMCompteGroup* group = fCompte.GetGroup();
    if (group && group->GetColorInfo(id, color))
        env.SetForeColor(color.red, color.green, color.blue);
}

StringPtr QLMCompteListStrip::AmountText(double value, StringPtr text) const
{
    const QLMCompteGroup* group = fCompte.GetGroup();
    // Without a group the amount has two decimals and no thousands separator.
    return CPNumberToPString(text, group ? group->GetDecimals() : 2, group && group->UsesThousandsSeparator(), value);
}

StringPtr QLMCompteListStrip::DeviseSymbol(DeviseCode code, StringPtr text) const
{
    text[0] = 0;
    const QLMCompteGroup* group = fCompte.GetGroup();
    if (!group)
        return text;
    for (int16_t i = 1; i <= group->CountDevises(); ++i) {
        DeviseCode found;
        Str255 name, fullName;
        if (group->GetDeviseAt(i, found, name, fullName, text) && found == code)
            return text;
    }
    // The loop uses text as its working buffer, so it is emptied again; otherwise the symbol of
    // some other currency could be returned for an unknown code.
    text[0] = 0;
    return text;
}

bool QLMCompteListStrip::ConvertsAmounts() const
{
    const DeviseCode display = fList.GetDisplayCurrency();
    return !display.IsNone() && !(display == fCompte.GetDevise());
}

void QLMCompteListStrip::Append(StringPtr text, ConstStringPtr more)
{
    // The length byte cannot go beyond 255, so the excess is dropped: 250 characters plus 10 more
    // keep only 5 of them. The length is raised last because the copy uses the old one as its
    // position.
    const int n = std::min<int>(more[0], 255 - text[0]);
    std::memcpy(text + 1 + text[0], more + 1, size_t(n));
    text[0] = uint8_t(text[0] + n);
}

// The temporary string lives until the inner call returns, so its pointer stays valid for the
// copy.
void QLMCompteListStrip::Append(StringPtr text, const char* more) { Append(text, CPPString(more).GetPtr()); }

int16_t QLMCompteListStrip::TrackMenu(CPMenu& menu) { return menu.TrackPopUp(this, nullptr, nullptr); }

// A context click opens the menu anywhere on the panel, whereas a multiple click must hit a box.
// Other results, a single click included, do nothing here.
void QLMCompteListStrip::ClickInPanel(Point, int16_t panel, const Rect& inner, Point inPanel, int16_t button,
                                      int16_t clickCount, uint16_t modifiers)
{
    const int16_t click = TrackClickOrDrag(button, clickCount, modifiers);
    if (click == kCPClickContext) {
        OpenPanelMenu(panel);
    } else if (click == kCPClickMultiple) {
        if (const int16_t box = BoxAt(panel, inner, inPanel))
            OpenBoxDetail(panel, box);
    }
}

// The panel number is not used, as the menu is the same for every page. An item of 0 means none,
// both for the check mark and for the choice.
bool QLMCompteListStrip::OpenPanelMenu(int16_t)
{
    CPMenu menu(GetMenuId(), 0);
    if (const int16_t checked = GetCheckedMenuItem())
        menu.CheckItem(checked);
    if (const int16_t item = TrackMenu(menu))
        ChooseMenuItem(item);
    return true;
}

std::string QLMCompteListStrip::GetPanelBoxName(int16_t panel, int16_t box) const
{
    Str255 label, amount;
    // A box's value is read from the account as its drawing reads it.
    GetBoxTexts(const_cast<QLMCompteListStrip*>(this)->GetBox(panel, box), label, amount);
    return BoxName(label, amount);
}

bool QLMCompteListStrip::GetPanelToolTip(Point, int16_t panel, const Rect& inner, Point, StringPtr text, Rect& area)
{
    // The tip covers the whole page, not one box; a page with an empty help text shows none.
    area = inner;
    GetPageHelp(panel, text);
    return text[0] != 0;
}

// The caller sets what to show and the currencies are filled in here, on a copy of its request. A
// beep tells the user that no detail window could be opened.
void QLMCompteListStrip::OpenDetail(QLMAmountDetailRequest request)
{
    request.devise = fCompte.GetDevise();
    request.displayDevise = fList.GetDisplayCurrency();
    QLMCompteDetailWindows* windows = QLMGetCompteDetailWindows();
    if (!windows || !windows->OpenAmountDetail(fCompte, request))
        CPBeep();
}
