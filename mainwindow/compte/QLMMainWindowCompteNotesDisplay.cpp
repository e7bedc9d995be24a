/*
 * Shows the account's notes in a text view under a toolbar strip. The strip and the view are made
 * first, then the toolbar's controls, and the notes are opened last, when the pop-up they are
 * chosen from exists. Leaving goes the other way: out of the window, text stored, panes deleted.
 */
#include "mainwindow/compte/QLMMainWindowCompteNotesDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "ui/CPButton.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"

namespace {
enum : int32_t { kTextPane = 1, kToolbarPane = 21 };
} // namespace

QLMMainWindowCompteNotesDisplay::QLMMainWindowCompteNotesDisplay(QLMMainWindow& window, int16_t itemId,
                                                                 int16_t displayId, CPPane& container,
                                                                 QLMMainWindowCompte& face, QLMCompte& compte)
    : QLMCompteNotes(compte),
      QLMMainWindowCompteDisplay_T<QLMCompteNotes>(this, window, itemId, displayId, container, face, compte)
{
    CPWindow* cpWindow = window.GetWindow();
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, &container, kToolbarPane, 0, 0, -1,
                                                   CPViewToolbarView::kHeight, kCPWidthFollows, false);
    // Starts where the strip ends, so the strip's height is also the top of the text.
    fText = QLMMakeNotesView(compte, *this, cpWindow, &container, kTextPane, 0, CPViewToolbarView::kHeight, -1, -1,
                             kCPWidthFollows | kCPHeightFollows);
    BuildToolbar(*fToolbar);
    OpenNotes(cpWindow);
}

QLMMainWindowCompteNotesDisplay::~QLMMainWindowCompteNotesDisplay()
{
    LeaveMainWindow();
    // The typed text goes to the account before its view.
    try {
        // An exception leaving a destructor would end the program, so a failing save has to stop
        // here.
        SaveNote();
    } catch (...) {
        // A note that cannot be written is lost with the display; the account stays as it was.
    }
    QLMDeletePane(fText);
    // The strip owns the pop-up, so the pointer is cleared before the strip goes and GetNotesPopup
    // cannot return a deleted control.
    fPopup = nullptr;
    QLMDeletePane(fToolbar);
}

void QLMMainWindowCompteNotesDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowCompteNotesDisplay>(makers, "QLMMainWindowCompteNotesDisplay");
}

void QLMMainWindowCompteNotesDisplay::InstallMenus() { InstallDisplayMenus(kEditMenuDefinition, kNotesMenu); }

void QLMMainWindowCompteNotesDisplay::RemoveMenus() { RemoveDisplayMenus(); }

void QLMMainWindowCompteNotesDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    peers.module = static_cast<QLMCompteNotes*>(this);
    peers.broadcaster = static_cast<QLMCompteNotes*>(this);
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    size_t buttons = 0;
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("notes")) {
        // Buttons are stored by position and must follow the Button enum: the third one met
        // becomes kRename. One beyond the fifth is not made.
        if (item.kind == QLMCompteToolbarKind::popUp)
            fPopup = &maker.AddPopUp(item);
        else if (item.kind == QLMCompteToolbarKind::button && buttons < kButtonCount)
            fButtons[buttons++] = &maker.AddButton(item);
    }
}

CPMenuButton* QLMMainWindowCompteNotesDisplay::GetNotesPopup() { return fPopup; }

bool QLMMainWindowCompteNotesDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return QLMMainWindowCompteDisplay_T<QLMCompteNotes>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowCompteNotesDisplay::DoCommand(CPCommandID command) { return RunAsMenuItem(command); }
