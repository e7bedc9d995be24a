// The bottom strip of an account's operation list: the bottom mode's name
// with its pop-up menu, and the mode's value (entered, reconciled, selected
// or settled total, or the counts of operations).
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPWindowHeaderView.h"

class CPMenu;
class QLMCompte;
class QLMCompteList;

class QLMCompteListBottomView : public CPPlacardView, public CPListener {
public:
    static constexpr int16_t kMenuId = 48;

    QLMCompteListBottomView(QLMCompte& compte, QLMCompteList& list, CPWindow* window, CPPaneContainer* bottomBar,
                            int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                            uint64_t autoresize);
    ~QLMCompteListBottomView() override;

    // The mode's name and its value as drawn (256 bytes each).
    StringPtr GetModeName(StringPtr text) const;
    StringPtr GetValueText(StringPtr text) const;

    void Draw(CPGraphicEnv& env, const Rect& area) override;
    // Only the first 80 points open the menu of modes.
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    bool OpensMenu() const override { return true; }
    void OpenMenu() override;
    bool GetHelpTag(Point where, StringPtr text, Rect& area) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // A choice of menu 48.
    void ChooseMenuItem(int16_t item);

protected:
    // The item chosen in the menu, 0 for none.
    virtual int16_t TrackMenu(CPMenu& menu);

private:
    uint8_t Mode() const;

    QLMCompte& fCompte;
    QLMCompteList& fList;
};
