/*
 * Builds buttons that are control and menu in one object, and translates between item numbers from
 * 1 and the platform's indexes from 0. The constructor ties the menu half to the peer's menu,
 * fills it from the menu definition and only then attaches the control to its container. A chosen
 * item comes in through ItemChosen, which sends the control's one command; the receiver reads the
 * item back with GetIntValue.
 */
#include "ui/CPPopUpButton.h"

#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

CPMenuButton::CPMenuButton(bool pullsDown, int16_t menuId, CPCommandHandler* supervisor, CPBroadcaster* broadcaster,
                           CPCommandID command, CPWindow* window, CPPaneContainer* container, int32_t id,
                           int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPMenuControl(supervisor, broadcaster),
      CPMenu(uint8_t(pullsDown ? 1 : 0), CPMenuWithoutPeer{}),
      fPullsDown(pullsDown)
{
    fMenuId = menuId;
    auto peer = CPGetPeerFactory().MakePopUpButton(*this, pullsDown, CPFrameOf(left, top, width, height));
    // The plain pointer is taken before ownership moves on below.
    fPopUp = peer.get();
    // Without a peer the button gets no items and isn't attached; fPopUp stays null, which the
    // value methods check for.
    if (!peer)
        return;
    InstallPeerOnly(std::move(peer));
    SetCommand(command);
    SetNSMenu(&fPopUp->GetMenuPeer());
    // The items the button shows come from the code, the definition's stay unseen.
    fFixedCount = 0;
    // Items are read from 1 until the first missing one; menuId 0 reads none.
    for (int16_t n = 1; menuId != 0; ++n) {
        Str255 text;
        if (!GetPopupItemText(menuId, n, text))
            break;
        // An empty text makes a separator only in a pull-down; in a pop-up it stays an ordinary
        // item.
        if (pullsDown && text[0] == 0)
            AppendSeparator(true);
        else
            AppendStyledItem(text, true, false, false, false, false, true);
    }
    AttachTo(window, container, id, left, top, width, height, autoresize);
}

CPMenuButton::~CPMenuButton()
{
    SetNSMenu(nullptr);
    RemoveFromContainer();
}

void CPMenuButton::SetIntValue(int32_t item)
{
    if (!fPopUp || item < 1)
        return;
    // Item 3 is platform index 3 in a pull-down, where the hidden title takes index 0, and index 2
    // in a pop-up.
    if (fPullsDown)
        fPopUp->SelectPlatformIndex(item);
    else if (item <= fPopUp->CountPlatformItems())
        fPopUp->SelectPlatformIndex(item - 1);
}

int32_t CPMenuButton::GetIntValue() const
{
    const int index = fPopUp ? fPopUp->SelectedPlatformIndex() : -1;
    if (index < 0)
        return 0;
    // A pull-down with its title selected answers 0, the same as no selection.
    return fPullsDown ? index : index + 1;
}

StringPtr CPMenuButton::GetSelectedText(StringPtr out) const
{
    out[0] = 0;
    return GetItemText(int16_t(GetIntValue()), out);
}

bool CPMenuButton::GetItemStatus(int16_t, bool& enabled, bool& marked)
{
    // The item number plays no part; a button without a command shows its items enabled and
    // unmarked.
    if (GetCommand() != 0)
        return GetCommandStatus(GetCommand(), enabled, marked);
    enabled = true;
    marked = false;
    return true;
}

bool CPMenuButton::ItemChosen(int16_t)
{
    SendCommand();
    return true;
}

CPImagePullDownButton::CPImagePullDownButton(ConstStringPtr picture, ConstStringPtr toolTip,
                                             CPCommandHandler* supervisor, CPBroadcaster* broadcaster,
                                             CPCommandID command, CPWindow* window, CPPaneContainer* container,
                                             int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                             uint64_t autoresize, int16_t menuId)
    : CPPullDownButton(supervisor, broadcaster, command, window, container, id, left, top, width, height, autoresize,
                       menuId)
{
    if (CPPopUpPeer* peer = GetPopUpButton()) {
        peer->SetImageName(CPPStringToUTF8String(picture));
        peer->SetToolTip(CPPStringToUTF8String(toolTip));
    }
}
