// Controls that show a menu: the pop-up button shows the chosen item as its
// title, the pull-down button opens a menu of actions under a fixed title
// (a hidden first platform item), the image pull-down shows a picture. Each
// is a control and a menu at once: the menu part edits what the control shows.
#pragma once

#include "ui/CPControl.h"
#include "ui/CPMenu.h"

// The platform control; platform indexes are 0-based, the title item of a
// pull-down counted.
class CPPopUpPeer : public CPControlPeer {
public:
    virtual CPMenuPeer& GetMenuPeer() = 0;
    virtual int CountPlatformItems() const = 0;
    virtual void SelectPlatformIndex(int index) = 0;
    // -1 when nothing is selected.
    virtual int SelectedPlatformIndex() const = 0;
    virtual void SetImageName(std::string_view name) = 0;
    // While the keys move the choice of the closed pop-up (an arrow, a letter): not a choice from its open list,
    // nor a click.
    virtual bool ChoosesByMove() const { return false; }
};

class CPMenuControl : public CPControl {
public:
    using CPControl::CPControl;
    virtual CPMenu* GetMenu() = 0;
    virtual CPPopUpPeer* GetPopUpButton() = 0;
};

// What pop-up and pull-down buttons share; pullsDown decides the offset.
class CPMenuButton : public CPMenuControl, public CPMenu {
public:
    CPMenu* GetMenu() override { return this; }
    CPPopUpPeer* GetPopUpButton() override { return fPopUp; }
    // Item numbers: ignored below 1 (and above the items for a pop-up).
    void SetIntValue(int32_t item) override;
    // 0 when nothing is selected.
    int32_t GetIntValue() const override;
    void SetValue(int32_t item) { SetIntValue(item); }
    int32_t GetValue() const { return GetIntValue(); }
    virtual StringPtr GetSelectedText(StringPtr out) const;
    virtual void SendCommand() { DoCommand(GetCommand()); }
    // While its command goes: the item comes by a move of the keys over the closed pop-up, not chosen.
    bool ChosenByMove() const { return fPopUp && fPopUp->ChoosesByMove(); }
    // Every item shows the control's command status.
    bool GetItemStatus(int16_t item, bool& enabled, bool& marked) override;
    bool ItemChosen(int16_t item) override;
    using CPControl::GetCommandStatus;

protected:
    // menuId 0: the empty form.
    CPMenuButton(bool pullsDown, int16_t menuId, CPCommandHandler* supervisor, CPBroadcaster* broadcaster,
                 CPCommandID command, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                 int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPMenuButton() override;

private:
    bool fPullsDown;
    CPPopUpPeer* fPopUp = nullptr;
};

class CPPopUpButton : public CPMenuButton {
public:
    CPPopUpButton(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                  CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                  uint64_t autoresize, int16_t menuId = 0)
        : CPMenuButton(false, menuId, supervisor, broadcaster, command, window, container, id, left, top, width,
                       height, autoresize)
    {
    }
};

class CPPullDownButton : public CPMenuButton {
public:
    CPPullDownButton(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                     CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                     int16_t height, uint64_t autoresize, int16_t menuId = 0)
        : CPMenuButton(true, menuId, supervisor, broadcaster, command, window, container, id, left, top, width,
                       height, autoresize)
    {
    }
};

class CPImagePullDownButton : public CPPullDownButton {
public:
    CPImagePullDownButton(ConstStringPtr picture, ConstStringPtr toolTip, CPCommandHandler* supervisor,
                          CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                          CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                          int16_t height, uint64_t autoresize, int16_t menuId = 0);
};
