/*
 * Shows one message at a time in a bar that is filled again by each SetMessage call, its label and
 * close box being made once and then reused. Both buttons send their commands to the bar itself.
 * The bar passes the message button's command on to the handler given with the message, under that
 * handler's own command id, and turns the close command into a call to the main window.
 */
#include "app/QLMMainWindowMessageView.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPUnicode.h"
#include "ui/CPButton.h"
#include "ui/CPImageView.h"
#include "ui/CPTextField.h"

namespace {
constexpr int16_t kMessageTextLeft = 6;
constexpr int16_t kMessageTextTop = 4;
constexpr int16_t kMessageTextWidth = 1024;
constexpr int16_t kMessageTextHeight = 20;
constexpr int16_t kMessageTextSize = 12;
constexpr int16_t kMessageButtonWidth = 120;
constexpr int16_t kMessageButtonHeight = 16;
constexpr int16_t kMessageButtonFromRight = 150;
constexpr int16_t kMessageButtonTop = 4;
// The platform's round-rect bezel.
constexpr int kMessageRoundRectBezel = 12;
constexpr int16_t kMessageCloseSize = 14;
constexpr int16_t kMessageCloseFromRight = 20;
constexpr int16_t kMessageCloseTop = 8;
// A Pascal string: the first byte is the length, here 15, and must change with the name.
const unsigned char kMessageBackground[] = "\x0F" "message_bkg.png";
} // namespace

QLMMainWindowMessageView::QLMMainWindowMessageView(QLMMainWindow& mainWindow, CPWindow* window,
                                                   CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                                   int16_t width, int16_t height, uint64_t autoresize)
    : CPView(window, parent, id, left, top, width, height, autoresize), fMainWindow(mainWindow), fWindow(window)
{
}

QLMMainWindowMessageView::~QLMMainWindowMessageView()
{
    QLMDeletePane(fCloseBox);
    QLMDeletePane(fButton);
    QLMDeletePane(fLabel);
}

// May be called again to replace the message. The handler is kept as a bare pointer, so it must
// outlive the message or be dropped with ForgetHandler. GetText gives the whole text, while the
// label receives it through a Str255, which holds at most 255 bytes.
void QLMMainWindowMessageView::SetMessage(std::string_view text, std::string_view buttonTitle,
                                          CPCommandHandler* handler, CPCommandID command)
{
    fText = text;
    fHandler = handler;
    fCommand = command;
    Str255 label;
    CPUTF8StringToPString(text, label);
    if (!fLabel) {
        fLabel = std::make_unique<CPStaticText>(nullptr, nullptr, 0, fWindow, this, 1, kMessageTextLeft, kMessageTextTop,
                                                kMessageTextWidth, kMessageTextHeight, 0, label);
        fLabel->SetFontSize(kMessageTextSize, false);
        fLabel->SetTextColor(0xFFFF, 0xFFFF, 0xFFFF);
    } else {
        fLabel->SetText(label, false);
    }
    if (!buttonTitle.empty()) {
        Str255 title;
        CPUTF8StringToPString(buttonTitle, title);
        if (!fButton) {
            // The target is the bar with a fixed command, so a later message only has to change
            // fHandler and fCommand. In a bar 800 wide the button runs from 650 to 770 and the
            // close box from 780 to 794.
            fButton = std::make_unique<CPButton>(this, nullptr, kButtonCommand, fWindow, this, 2,
                                                 int16_t(GetWidth() - kMessageButtonFromRight), kMessageButtonTop, kMessageButtonWidth,
                                                 kMessageButtonHeight, kCPLeftFlexible, false, title);
            if (CPButtonPeer* peer = fButton->GetButton())
                peer->SetBezelStyle(kMessageRoundRectBezel);
        } else {
            fButton->SetTitle(title);
        }
    } else {
        // A message without a title must also remove the button left by the message before it.
        QLMDeletePane(fButton);
    }
    if (!fCloseBox) {
        Str255 picture;
        Str255 help;
        CPUTF8StringToPString("message_close_box.png", picture);
        CPUTF8StringToPString("Fermer la barre des messages", help);
        fCloseBox = std::make_unique<CPPictureButton>(picture, help, this, nullptr, kCloseCommand, fWindow, this, 3,
                                                      int16_t(GetWidth() - kMessageCloseFromRight), kMessageCloseTop, kMessageCloseSize,
                                                      kMessageCloseSize, kCPLeftFlexible, false, nullptr);
    }
}

void QLMMainWindowMessageView::Draw(CPGraphicEnv& env, const Rect&) { CPDrawImageOverView(env, *this, kMessageBackground); }

// The button is as available as the handler says its own command is. With no handler it stays
// enabled, although DoCommand then answers false.
bool QLMMainWindowMessageView::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    case kButtonCommand:
        if (fHandler)
            return fHandler->GetCommandStatus(fCommand, enabled, marked);
        enabled = true;
        return true;
    case kCloseCommand:
        enabled = true;
        return true;
    default:
        return false;
    }
}

bool QLMMainWindowMessageView::DoCommand(CPCommandID command)
{
    switch (command) {
    case kButtonCommand:
        // The handler receives fCommand, not kButtonCommand, whose value has a meaning only inside
        // this bar.
        return fHandler && fHandler->DoCommand(fCommand);
    case kCloseCommand:
        fMainWindow.HideMessage();
        return true;
    default:
        return false;
    }
}
