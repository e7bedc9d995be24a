/*
 * Builds three push buttons against the right edge of a bar and paints a stretched image behind
 * them. The view makes the buttons, keeps pointers to them and deletes them itself.
 */
#include "app/QLMPrefsButtonsView.h"

#include "ui/CPButton.h"
#include "ui/CPImageView.h"
#include "ui/CPPlatformValues.h"

#include <string_view>

namespace {

constexpr CPCommandID kSaveCommand = 800;
constexpr CPCommandID kRevertCommand = 803;
constexpr CPCommandID kDefaultsCommand = 804;
constexpr int16_t kButtonTop = 5;
constexpr int16_t kButtonWidth = 100;
constexpr int16_t kButtonHeight = 24;
// A Pascal string: 0x1A is the length of the 26-character file name and must change with it.
const unsigned char kBackground[] = "\x1A" "viewtoolbar_background.png";

// Takes the pointer by reference so that the caller's field ends up null. The button must not be
// null.
void Delete(CPButton*& button)
{
    button->RemoveFromContainer();
    delete button;
    button = nullptr;
}

} // namespace

QLMPrefsButtonsView::QLMPrefsButtonsView(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPWindow* window,
                                         CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                         int16_t width, int16_t height, uint64_t autoresize)
    : CPView(window, container, id, left, top, width, height, autoresize), fSupervisor(supervisor)
{
    // Counted from the right edge, which they follow when the bar widens.
    const auto make = [&](CPCommandID command, std::string_view title, int16_t fromRight) {
        Str255 text;
        CPPlatformToPString(title, text);
        return new CPButton(supervisor, broadcaster, command, window, this, 0, int16_t(width - fromRight),
                            kButtonTop, kButtonWidth, kButtonHeight, kCPLeftFlexible, false, text);
    };
    // With a width of 600 the buttons start at 500, 400 and 300; a bar narrower than 300 puts the
    // last one at a negative left.
    fSave = make(kSaveCommand, "Enregistrer", 100);
    fRevert = make(kRevertCommand, "Revenir", 200);
    fDefaults = make(kDefaultsCommand, "Par défaut", 300);
}

QLMPrefsButtonsView::~QLMPrefsButtonsView()
{
    Delete(fDefaults);
    Delete(fRevert);
    Delete(fSave);
}

// The area to redraw is ignored: the whole image is drawn each time.
void QLMPrefsButtonsView::Draw(CPGraphicEnv& env, const Rect&) { CPDrawImageOverView(env, *this, kBackground); }
