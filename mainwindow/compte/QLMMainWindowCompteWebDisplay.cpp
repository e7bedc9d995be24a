/*
 * Shows the bank's site in a web view and connects the web module to the address field and strip
 * around it. The constructor creates the strip, the web view and the bottom view, gives the web
 * view to the module, then opens the module and goes to the bank's site. The module reads the
 * typed address through GetEnteredAddress and writes the field through ShowAddress. The strip owns
 * that field and fAddress only borrows it, so the destructor clears the pointer before deleting
 * the strip.
 */
#include "mainwindow/compte/QLMMainWindowCompteWebDisplay.h"

#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "statements/web/QLMCompteWebBottomView.h"
#include "statements/web/QLMCompteWebView.h"
#include "ui/CPScrollerView.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPTextField.h"
#include "ui/CPViewToolbarView.h"

namespace {
// The web view and the bottom view can both be pane 1 because they have different parents: the
// display's container and the window's bottom view.
enum : int32_t { kWebViewPane = 1, kWebToolbarPane = 21, kWebBottomPane = 1, kWebAddressPane = 8 };
constexpr int16_t kWebReconciliationDisplay = 2004;
constexpr CPCommandID kWebAddressCommand = 995;
constexpr int16_t kWebAddressTop = 3, kWebAddressWidth = 40, kWebAddressHeight = 26;
constexpr int16_t kWebBottomHeight = 16;
// A Pascal string has a single length byte, so a Str255 holds 255 characters at most.
constexpr int16_t kWebAddressMax = 255;
} // namespace

QLMMainWindowCompteWebDisplay::QLMMainWindowCompteWebDisplay(QLMMainWindow& window, int16_t itemId,
                                                             int16_t displayId, CPPane& container,
                                                             QLMMainWindowCompte& face, QLMCompte& compte)
    : QLMCompteWeb(compte, true),
      QLMMainWindowCompteDisplay_T<QLMCompteWeb>(this, window, itemId, displayId, container, face, compte)
{
    CPWindow* cpWindow = window.GetWindow();
    auto* parent = dynamic_cast<CPPaneContainer*>(&container);
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, parent, kWebToolbarPane, 0, 0, -1,
                                                   CPViewToolbarView::kHeight, kCPWidthFollows, false);
    fView = std::make_unique<QLMCompteWebView>(*this, cpWindow, parent, kWebViewPane, 0, CPViewToolbarView::kHeight,
                                               -1, -1, kCPWidthFollows | kCPHeightFollows);
    // The module needs its view before GoToBankSite asks for a page.
    SetWebView(fView.get());
    fBottom = std::make_unique<QLMCompteWebBottomView>(*this, *fView, cpWindow, &window.GetBottomView(),
                                                       kWebBottomPane, 0, 0, -1, kWebBottomHeight,
                                                       kCPWidthFollows | kCPHeightFollows);
    // The strip's items take fView as their broadcaster, so the view must exist by now.
    BuildToolbar(*fToolbar);
    OpenModule(cpWindow);
    GoToBankSite();
}

QLMMainWindowCompteWebDisplay::~QLMMainWindowCompteWebDisplay()
{
    LeaveMainWindow();
    // Both pointers are cleared while the strip still exists; from here GetEnteredAddress and
    // ShowAddress return early.
    fNavigation = nullptr;
    fAddress = nullptr;
    // The bottom view holds a reference to the web view and goes before it.
    QLMDeletePane(fBottom);
    QLMDeletePane(fToolbar);
    // The module lets go of the view before it is deleted.
    SetWebView(nullptr);
    QLMDeletePane(fView);
}

void QLMMainWindowCompteWebDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowCompteWebDisplay>(makers, "QLMMainWindowCompteWebDisplay");
}

void QLMMainWindowCompteWebDisplay::InstallMenus() { InstallDisplayMenus(kEditMenuDefinition, kWebMenu); }

void QLMMainWindowCompteWebDisplay::RemoveMenus() { RemoveDisplayMenus(); }

void QLMMainWindowCompteWebDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    // The object has two bases, and the cast selects the web module as the target of the items.
    peers.module = static_cast<QLMCompteWeb*>(this);
    peers.broadcaster = fView.get();
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    // Only segments and buttons are made here; items of another kind are passed over. With several
    // segment groups, fNavigation would keep the last.
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("web")) {
        if (item.kind == QLMCompteToolbarKind::segments)
            fNavigation = &maker.AddSegments(item);
        else if (item.kind == QLMCompteToolbarKind::button)
            maker.AddButton(item);
    }
    // Return in the field loads its address; the field takes the width the two groups leave.
    auto field = std::make_unique<CPTextField>(static_cast<QLMCompteWeb*>(this), nullptr, kWebAddressCommand,
                                               GetMainWindow().GetWindow(), &strip, kWebAddressPane, 0,
                                               kWebAddressTop, kWebAddressWidth, kWebAddressHeight,
                                               kCPRightFlexible | kCPBottomFlexible, nullptr, false, kWebAddressMax);
    // The pointer is taken before the move, which leaves field empty.
    fAddress = field.get();
    strip.AddTextField(std::move(field), kCPToolbarItemStretch);
}

std::unique_ptr<QLMDisplayState> QLMMainWindowCompteWebDisplay::NewDisplayState()
{
    auto state = std::make_unique<QLMDisplayState>();
    // The state comes from the page in the view, not from the address field, so text typed but not
    // loaded is not kept.
    const std::string& address = fView->GetURL();
    CPSetPString(state->main.text, std::string_view(address).substr(0, kWebAddressMax));
    return state;
}

void QLMMainWindowCompteWebDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    LoadAddress(CPPStringView(state.main.text));
}

bool QLMMainWindowCompteWebDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The qualified call goes to the display base, not straight to the web module.
    return QLMMainWindowCompteDisplay_T<QLMCompteWeb>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowCompteWebDisplay::ExecuteCommand(CPCommandID command)
{
    return QLMMainWindowCompteDisplay_T<QLMCompteWeb>::ExecuteCommand(command);
}

std::string QLMMainWindowCompteWebDisplay::GetEnteredAddress()
{
    // There is no field until BuildToolbar has run, nor once the destructor has cleared the
    // pointer; the answer is then an empty address.
    if (!fAddress)
        return {};
    Str255 text;
    fAddress->GetText(text, kWebAddressMax);
    return CPPStringToUTF8String(text);
}

void QLMMainWindowCompteWebDisplay::ShowAddress(std::string_view address)
{
    if (!fAddress)
        return;
    Str255 text;
    // The field works with Pascal strings and the module with UTF-8, so the address is converted
    // here and back again in GetEnteredAddress.
    fAddress->SetText(CPUTF8StringToPString(address, text), -1, false);
}

void QLMMainWindowCompteWebDisplay::ShowReconciliation() { ShowCompteDisplay(kWebReconciliationDisplay, true); }
