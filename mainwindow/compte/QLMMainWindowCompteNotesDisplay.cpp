#include "mainwindow/compte/QLMMainWindowCompteNotesDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPUnicode.h"
#include "ui/CPButton.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"

namespace {
enum : int32_t { kTextPane = 1, kToolbarPane = 21 };
constexpr CPCommandID kChooseNoteCommand = 3505;
constexpr int16_t kPopupWidth = 200;
constexpr int16_t kItemTop = 3;
constexpr int16_t kButtonWidth = 50;
constexpr int16_t kItemHeight = 26;
constexpr uint64_t kStaysTopLeft = kCPBottomFlexible | kCPRightFlexible;

struct ButtonItem {
    const char* picture;
    const char* toolTip;
    const char* title;
    CPCommandID command;
};
constexpr ButtonItem kButtonItems[QLMMainWindowCompteNotesDisplay::kButtonCount] = {
    {"vtb_add.tiff", "Ajouter une nouvelle note", nullptr, 3508},
    {"vtb_remove.tiff", "Supprimer la note", nullptr, 3509},
    {"vtb_label.tiff", "Renommer la note", "Renommer", 3510},
    {"vtb_calendar.tiff", "Insérer la date courante", nullptr, 3506},
    {"vtb_clock.tiff", "Insérer l'heure courante", nullptr, 3507},
};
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
        SaveNote();
    } catch (...) {
        // A note that cannot be written is lost with the display; the account stays as it was.
    }
    QLMDeletePane(fText);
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
    CPCommandHandler* handler = static_cast<QLMCompteNotes*>(this);
    CPBroadcaster* broadcaster = static_cast<QLMCompteNotes*>(this);
    CPWindow* cpWindow = GetMainWindow().GetWindow();
    auto popup = std::make_unique<CPPopUpButton>(handler, nullptr, kChooseNoteCommand, cpWindow, &strip, 1, 0, kItemTop,
                                                 kPopupWidth, kItemHeight, kStaysTopLeft);
    fPopup = popup.get();
    strip.AddPopUp(std::move(popup), kCPToolbarItemLeft);
    for (size_t i = 0; i < kButtonCount; ++i) {
        const ButtonItem& item = kButtonItems[i];
        Str255 picture;
        Str255 toolTip;
        Str255 title;
        CPUTF8StringToPString(item.picture, picture);
        CPUTF8StringToPString(item.toolTip, toolTip);
        if (item.title)
            CPUTF8StringToPString(item.title, title);
        auto button = std::make_unique<CPImageButton>(picture, toolTip, handler, broadcaster, item.command, cpWindow,
                                                      &strip, int32_t(i + 2), 0, kItemTop, kButtonWidth, kItemHeight,
                                                      kStaysTopLeft, false, item.title ? title : nullptr);
        fButtons[i] = button.get();
        strip.AddButton(std::move(button), kCPToolbarItemLeft);
    }
}

CPMenuButton* QLMMainWindowCompteNotesDisplay::GetNotesPopup() { return fPopup; }

bool QLMMainWindowCompteNotesDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return QLMMainWindowCompteDisplay_T<QLMCompteNotes>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowCompteNotesDisplay::DoCommand(CPCommandID command) { return ExecuteCommand(command); }
