// Display 2500: the account's notes, one at a time in a text view under a
// strip that chooses, adds, deletes and renames them and inserts the date or
// the time. The display is the notes module itself (its first base); the
// typed text is stored in the account when the display goes. It keeps no state.
#pragma once

#include "account/notes/QLMCompteNotes.h"
#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"

#include <array>
#include <memory>

class CPImageButton;
class CPPopUpButton;
class CPViewToolbarView;

class QLMMainWindowCompteNotesDisplay : public QLMCompteNotes, public QLMMainWindowCompteDisplay_T<QLMCompteNotes> {
public:
    static constexpr int16_t kDisplayId = 2500;
    static constexpr int16_t kNotesMenu = 2700;
    // The buttons of the strip, after the notes pop-up.
    enum Button : uint8_t { kAdd, kRemove, kRename, kDate, kTime };
    static constexpr size_t kButtonCount = 5;

    QLMMainWindowCompteNotesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                    QLMMainWindowCompte& face, QLMCompte& compte);
    ~QLMMainWindowCompteNotesDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    // The account's menus, "Édition" again from 130 and "Notes".
    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    CPMenuButton* GetNotesPopup() override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    CPPane& GetTextView() const { return *fText; }
    // Null before BuildToolbar; the strip owns them.
    CPImageButton* GetButton(Button which) const { return fButtons[which]; }

private:
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<CPPane> fText;
    CPPopUpButton* fPopup = nullptr;
    std::array<CPImageButton*, kButtonCount> fButtons{};
};
