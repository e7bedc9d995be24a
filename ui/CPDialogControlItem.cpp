/*
 * Carries values between the program and the platform controls of a dialog. Setters write to the
 * platform item where there is one, and check boxes and radio buttons keep their value without it
 * too. HandleMouseDown is the way back: a check box reads the control's state, a radio button
 * turns itself on and its group off, and a tab view compares the platform's tab with the one last
 * reported. The self-drawn items further down work in local coordinates, and the disabled text
 * item trades visibility with a partner field.
 */
#include "ui/CPDialogControlItem.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogPeer.h"
#include "ui/CPGraphicEnv.h"

// ---------------------------------------------------------------------------
// Controls

void CPDialogControlItem::SetEnabled(bool enabled)
{
    if (fPlatformItem)
        fPlatformItem->SetEnabled(enabled);
}

bool CPDialogControlItem::IsEnabled() const { return fPlatformItem && fPlatformItem->IsEnabled(); }

void CPDialogControlItem::SetTitle(ConstStringPtr title)
{
    if (fPlatformItem)
        fPlatformItem->SetTitle(CPDialogTextToPlatform(title));
}

void CPDialogControlItem::GetTitle(StringPtr out) const
{
    CPDialogTextFromPlatform(fPlatformItem ? fPlatformItem->GetTitle() : std::string(), out);
}

// ---------------------------------------------------------------------------
// Check box

CPDialogCheckBox::CPDialogCheckBox(CPDialog& dialog, int16_t index) : CPDialogControlItem(dialog, index)
{
    // Takes over the state the platform item already has; any value but 0 counts as on. Without a
    // platform item the box starts off.
    fValue = fClickedValue = fPlatformItem && fPlatformItem->GetValue() != 0;
}

CPDialogCheckBox::CPDialogCheckBox(CPDialog& dialog, int16_t index, bool value) : CPDialogControlItem(dialog, index)
{
    SetValue(value);
}

void CPDialogCheckBox::SetValue(bool value)
{
    if (fPlatformItem)
        fPlatformItem->SetValue(value ? 1 : 0);
    fValue = fClickedValue = value;
    fDirty = false;
}

void CPDialogCheckBox::ChangeValue(bool value)
{
    // An equal value returns before SetValue, which would clear a dirty flag set earlier.
    if (value == fValue)
        return;
    SetValue(value);
    // Has to follow SetValue, which clears the flag.
    fDirty = true;
}

void CPDialogCheckBox::SetClickedValue(bool value)
{
    fClickedValue = value;
    fClicked = true;
}

bool CPDialogCheckBox::HandleMouseDown()
{
    // Only 1 counts as on here. SetValue then writes the result back and brings the value and the
    // clicked value together again.
    const bool on = fPlatformItem && fPlatformItem->GetValue() == 1;
    SetValue(on);
    fClicked = false;
    return false;
}

// ---------------------------------------------------------------------------
// Radio button

CPDialogRadioButton::CPDialogRadioButton(CPDialog& dialog, int16_t index, int16_t first, int16_t last,
                                         bool selected)
    : CPDialogControlItem(dialog, index), fFirst(first), fLast(last)
{
    if (selected)
        SetValue(true);
}

// A button built without bounds is a group of its own: first and last are both its index, so
// TurnOthersOff finds nothing to turn off.
CPDialogRadioButton::CPDialogRadioButton(CPDialog& dialog, int16_t index, bool selected)
    : CPDialogRadioButton(dialog, index, index, index, selected)
{
}

void CPDialogRadioButton::TurnOthersOff()
{
    for (int16_t i = fFirst; i <= fLast; ++i)
        if (i != fIndex) {
            // The temporary takes over index i in the dialog and hands it back at the end of the
            // round. It is built unselected, and SetValue(false) does not call TurnOthersOff, so
            // the two methods cannot call each other without end. For button 5 of a group 4..6,
            // items 4 and 6 are turned off.
            CPDialogRadioButton other(fDialog, i, i, i, false);
            other.SetValue(false);
        }
}

void CPDialogRadioButton::SetValue(bool value)
{
    if (value)
        TurnOthersOff();
    if (fPlatformItem)
        fPlatformItem->SetValue(value ? 1 : 0);
    fValue = fClickedValue = value;
    fDirty = false;
}

void CPDialogRadioButton::ChangeValue(bool value)
{
    if (value == fValue)
        return;
    // The same steps as SetValue, but they end with the item dirty.
    if (value)
        TurnOthersOff();
    if (fPlatformItem)
        fPlatformItem->SetValue(value ? 1 : 0);
    fValue = fClickedValue = value;
    fDirty = true;
}

void CPDialogRadioButton::SetClickedValue(bool value)
{
    fClickedValue = value;
    fClicked = true;
}

bool CPDialogRadioButton::HandleMouseDown()
{
    SetValue(true);
    // SetValue has just cleared the flag, so the order matters. A hit on a button that is already
    // on marks it dirty as well.
    fDirty = true;
    fClicked = false;
    return false;
}

// ---------------------------------------------------------------------------
// Tab view

void CPDialogTabItem::SetValue(int16_t tab)
{
    // The platform counts tabs from 0, so tab 3 is written as 2.
    if (fPlatformItem)
        fPlatformItem->SetValue(tab - 1);
    fDirty = false;
    // Called even when the tab is the current one, unlike in HandleMouseDown. The base TabChanged
    // is what updates fCurrentTab, so an override has to pass the call on, or later hits are
    // compared with an old tab.
    TabChanged(tab);
}

int16_t CPDialogTabItem::GetValue() const
{
    if (!fPlatformItem || fPlatformItem->CountTabs() == 0)
        return 0;
    // A platform value of -1 becomes 0, the answer for no tab.
    return int16_t(fPlatformItem->GetValue() + 1);
}

bool CPDialogTabItem::HandleMouseDown()
{
    const int16_t tab = GetValue();
    if (tab != fCurrentTab)
        TabChanged(tab);
    return false;
}

void CPDialogTabItem::SetTabRange(int16_t tab, int16_t first, int16_t last)
{
    // Slot 0 of the 30 stays unused so that a tab number is its own index; numbers outside 1 to 29
    // are ignored.
    if (tab < 1 || tab > 29)
        return;
    fTabs[size_t(tab)] = TabRange{true, first, last};
}

int16_t CPDialogTabItem::CountTabs() const { return fPlatformItem ? int16_t(fPlatformItem->CountTabs()) : 0; }

void CPDialogTabItem::RemoveTab(int16_t tab)
{
    if (fPlatformItem)
        fPlatformItem->RemoveTab(tab - 1);
}

void CPDialogTabItem::SetTabLabel(int16_t tab, ConstStringPtr text)
{
    if (fPlatformItem)
        fPlatformItem->SetTabLabel(tab - 1, CPDialogTextToPlatform(text));
}

void CPDialogTabItem::GetTabLabel(int16_t tab, StringPtr out) const
{
    CPDialogTextFromPlatform(fPlatformItem ? fPlatformItem->GetTabLabel(tab - 1) : std::string(), out);
}

// ---------------------------------------------------------------------------
// Static texts

CPDialogStaticTextItem::CPDialogStaticTextItem(CPDialog& dialog, int16_t index, bool activeLook)
    : CPDialogControlItem(dialog, index)
{
    SetText(reinterpret_cast<ConstStringPtr>(""));
    SetActiveLook(activeLook);
}

CPDialogStaticTextItem::CPDialogStaticTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text,
                                               bool activeLook)
    : CPDialogControlItem(dialog, index)
{
    SetText(text);
    SetActiveLook(activeLook);
}

void CPDialogStaticTextItem::SetText(ConstStringPtr text)
{
    // Null is replaced before the copy, and the platform is given the text from fText, not from
    // the argument.
    CPCopyPString(text ? text : reinterpret_cast<ConstStringPtr>(""), fText);
    if (fPlatformItem)
        fPlatformItem->SetText(CPDialogTextToPlatform(fText));
}

void CPDialogStaticTextItem::GetText(StringPtr out) const
{
    CPDialogTextFromPlatform(fPlatformItem ? fPlatformItem->GetText() : std::string(), out);
}

void CPDialogStaticTextItem::SetActiveLook(bool active)
{
    // The flag starts false, so an item built with false returns here and keeps the text colour
    // the platform gave it.
    if (active == fActiveLook)
        return;
    fActiveLook = active;
    if (fPlatformItem)
        fPlatformItem->SetTextColor(active ? RGBColor{0, 0, 0} : RGBColor{32768, 32768, 32768});
}

void CPDialogStaticTextItem::SetFont(int16_t font, int16_t size, uint8_t style)
{
    fFont = font;
    fSize = size;
    fStyle = style;
    Refresh();
}

void CPDialogStaticTextItem::SetFontSize(int16_t size)
{
    fSize = size;
    Refresh();
}

void CPDialogStaticTextItem::SetColor(const RGBColor& color)
{
    fColor = color;
    Refresh();
}

void CPDialogStaticTextItem::SetJustification(uint8_t justification)
{
    fJustification = justification;
    Refresh();
}

CPDialogNumStaticItem::CPDialogNumStaticItem(CPDialog& dialog, int16_t index)
    : CPDialogStaticTextItem(dialog, index, true)
{
}

CPDialogNumStaticItem::CPDialogNumStaticItem(CPDialog& dialog, int16_t index, int16_t decimals, bool grouping,
                                             double value)
    : CPDialogStaticTextItem(dialog, index, true)
{
    SetValue(decimals, grouping, value);
}

void CPDialogNumStaticItem::SetValue(int16_t decimals, bool grouping, double value)
{
    fDecimals = decimals;
    fGrouping = grouping;
    fValue = value;
    Str255 text;
    // The formatted text stands in a local buffer, which is enough because SetText keeps its own
    // copy.
    SetText(CPNumberToPString(text, decimals, grouping, value));
}

// ---------------------------------------------------------------------------
// Self-drawn items

void CPDialogCustomItem::GetLocalRect(Rect& out) const
{
    Rect r;
    GetRect(r);
    // Rect runs top, left, bottom, right: a frame of (20, 10, 50, 110) gives (0, 0, 30, 100).
    out = Rect{0, 0, int16_t(r.bottom - r.top), int16_t(r.right - r.left)};
}

CPDialogImageItem::CPDialogImageItem(CPDialog& dialog, int16_t index) : CPDialogCustomItem(dialog, index)
{
    GetLocalRect(fImageRect);
}

void CPDialogImageItem::SetRect(const Rect& rect)
{
    Rect old;
    // The old frame has to be read before the base writes the new one, since the image rectangle
    // moves by the difference. A left edge going from 10 to 25 shifts it by 15; its size stays the
    // same even when the frame's changes.
    GetRect(old);
    CPDialogCustomItem::SetRect(rect);
    const int16_t dh = int16_t(rect.left - old.left), dv = int16_t(rect.top - old.top);
    fImageRect = Rect{int16_t(fImageRect.top + dv), int16_t(fImageRect.left + dh), int16_t(fImageRect.bottom + dv),
                      int16_t(fImageRect.right + dh)};
}

void CPDialogImageItem::MoveBy(int16_t dh, int16_t dv)
{
    // The base moves the platform item directly and not through SetRect, so the shift is applied
    // once.
    CPDialogCustomItem::MoveBy(dh, dv);
    fImageRect = Rect{int16_t(fImageRect.top + dv), int16_t(fImageRect.left + dh), int16_t(fImageRect.bottom + dv),
                      int16_t(fImageRect.right + dh)};
}

void CPDialogImageItem::SetImageRect(const Rect& rect)
{
    fImageRect = rect;
    Refresh();
}

void CPDialogRectItem::Draw(CPGraphicEnv& env, const Rect&)
{
    const uint16_t gray = fLight ? 43690 : 34952;
    env.SetForeColor(gray, gray, gray);
    Rect r;
    GetLocalRect(r);
    // An item 30 high and 100 wide gets the frame (1, 1, 29, 99).
    env.FrameRect(Rect{int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom - 1), int16_t(r.right - 1)});
}

void CPDialogRectItem::FitToItem(int16_t index)
{
    Rect r;
    fDialog.GetItemRect(index, r);
    SetRect(r);
}

CPDialogDisabledTextItem::CPDialogDisabledTextItem(CPDialog& dialog, int16_t index, int16_t partner)
    : CPDialogRectItem(dialog, index, true), fPartner(partner)
{
    // Starts in the editable state: the frame is laid over the partner's place, then the partner
    // is shown and the frame hidden until SetEditable(false).
    FitToItem(partner);
    fDialog.ShowItem(fPartner);
    Hide();
}

CPDialogDisabledTextItem::~CPDialogDisabledTextItem()
{
    // An exception leaving a destructor would end the program, so one from the dialog is stopped
    // here.
    try {
        fDialog.ShowItem(fPartner);
    } catch (...) {
        // A partner outside the dialog was refused at construction already.
    }
    Show();
}

void CPDialogDisabledTextItem::SetEditable(bool editable)
{
    // Partner and frame share one place, so they are given opposite visibility.
    fDialog.ShowItem(fPartner, editable);
    SetVisible(!editable);
}

// ---------------------------------------------------------------------------
// Colour selector

CPDialogColorSelectorItem::CPDialogColorSelectorItem(CPDialog& dialog, int16_t index, const RGBColor& color)
    : CPDialogItem(dialog, index)
{
    fAcceptsFocus = true;
    SetColor(color);
}

void CPDialogColorSelectorItem::SetColor(const RGBColor& color)
{
    if (fPlatformItem)
        fPlatformItem->SetColor(color);
}

void CPDialogColorSelectorItem::GetColor(RGBColor& out) const
{
    out = fPlatformItem ? fPlatformItem->GetColor() : RGBColor{};
}
