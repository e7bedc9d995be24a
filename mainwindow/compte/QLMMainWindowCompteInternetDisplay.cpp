#include "mainwindow/compte/QLMMainWindowCompteInternetDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "group/QLMUserPreferences.h"
#include "statements/reconcile/QLMInternetViews.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPScrollerView.h"
#include "ui/CPSplitView.h"
#include "ui/CPViewToolbarView.h"

namespace {
enum : int32_t {
    kSplitPane = 1,
    kUpperPane = 1,
    kLowerPane = 2,
    kSoldesPane = 1,
    kToolbarPane = 2,
    kLinesPane = 3,
    kLinesCornerPane = 4,
    kOperationsPane = 1,
    kOperationsCornerPane = 2,
    kBottomPane = 30,
};
constexpr int16_t kBankLabelsDisplay = 2910;
constexpr int16_t kListTop = QLMInternetSoldesView::kHeight + CPViewToolbarView::kHeight;
constexpr int16_t kBottomHeight = 16;
constexpr int16_t kPopUpTop = 5, kPopUpHeight = 22, kCardWidth = 180, kColorWidth = 200;
constexpr uint64_t kFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr uint64_t kStaysTopLeft = kCPBottomFlexible | kCPRightFlexible;
// The colour pop-up's items, in the order of the module's colour modes 0, 1, 2, 3, 7, 8, 4.
constexpr const char* kColorItems[] = {"Sans couleur",   "Couleurs des sens", "Couleurs des états",
                                       "Couleurs des catégories", "Couleurs des modes", "Couleurs des tiers",
                                       "Couleurs des mois"};

QLM3Compte& FileCompte(QLMCompte& compte) { return dynamic_cast<QLM3Compte&>(compte); }
} // namespace

QLMMainWindowCompteInternetDisplay::QLMMainWindowCompteInternetDisplay(QLMMainWindow& window, int16_t itemId,
                                                                       int16_t displayId, CPPane& container,
                                                                       QLMMainWindowCompte& face, QLMCompte& compte)
    : QLMCompteTel(FileCompte(compte)),
      QLMMainWindowCompteDisplay_T<QLMCompteTel>(this, window, itemId, displayId, container, face, compte)
{
    CPWindow* cpWindow = window.GetWindow();
    int16_t height = container.GetHeight();
    if (height <= 0)
        height = 400;
    fSplit = std::make_unique<CPSplitView>(cpWindow, &container, kSplitPane, 0, 0, -1, -1, kFollowsBoth, 1);
    fUpper = std::make_unique<CPContainerView>(cpWindow, fSplit.get(), kUpperPane, 0, 0, -1, int16_t(height / 2),
                                               kFollowsBoth);
    fLower = std::make_unique<CPContainerView>(cpWindow, fSplit.get(), kLowerPane, 0, 0, -1, -1, kFollowsBoth);
    fSoldes = std::make_unique<QLMInternetSoldesView>(*this, cpWindow, fUpper.get(), kSoldesPane, 0, 0, -1,
                                                      QLMInternetSoldesView::kHeight,
                                                      kCPWidthFollows | kCPBottomFlexible);
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fUpper.get(), kToolbarPane, 0,
                                                   QLMInternetSoldesView::kHeight, -1, CPViewToolbarView::kHeight,
                                                   kCPWidthFollows, true);
    fLines = std::make_unique<QLMInternetDataListView>(*this, cpWindow, fUpper.get(), kLinesPane, 0, kListTop, -1, -1,
                                                       kFollowsBoth);
    fLinesCorner = std::make_unique<QLMInternetDataDisplayView>(*this, *fLines, kLinesCornerPane);
    fOperations = std::make_unique<QLMInternetOpListView>(*this, cpWindow, fLower.get(), kOperationsPane, 0, 0, -1,
                                                          -1, kFollowsBoth);
    fOperationsCorner = std::make_unique<QLMStdListDisplayView>(*this, *fOperations, kOperationsCornerPane);
    fBottom = std::make_unique<QLMInternetBottomView>(*this, cpWindow, &window.GetBottomView(), kBottomPane, 0, 0,
                                                      -1, kBottomHeight, kFollowsBoth);
    fSplit->SetDividerPosition(1, height / 2);
    BuildToolbar(*fToolbar);
    SetListsSplit(fSplit.get());
    SetPrintViews(fSoldes.get(), fLines.get());
    OpenModule(cpWindow);
    fLines->Reload();
    fOperations->Reload();
}

QLMMainWindowCompteInternetDisplay::~QLMMainWindowCompteInternetDisplay()
{
    LeaveMainWindow();
    try {
        CloseModule();
    } catch (...) {
        // The list file stays as it was; the display goes anyway.
    }
    SetListsSplit(nullptr);
    SetPrintViews(nullptr, nullptr);
    fCardPopUp = nullptr;
    fColorPopUp = nullptr;
    QLMDeletePane(fBottom);
    QLMDeletePane(fOperationsCorner);
    QLMDeletePane(fOperations);
    QLMDeletePane(fLinesCorner);
    QLMDeletePane(fLines);
    QLMDeletePane(fToolbar);
    QLMDeletePane(fSoldes);
    QLMDeletePane(fLower);
    QLMDeletePane(fUpper);
    QLMDeletePane(fSplit);
}

void QLMMainWindowCompteInternetDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowCompteInternetDisplay>(makers, "QLMMainWindowCompteInternetDisplay");
}

void QLMMainWindowCompteInternetDisplay::InstallMenus() { InstallDisplayMenus(kInternetEditMenu, kInternetMenu); }

void QLMMainWindowCompteInternetDisplay::RemoveMenus() { RemoveDisplayMenus(); }

void QLMMainWindowCompteInternetDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    CPCommandHandler* handler = static_cast<QLMMainWindowDisplay*>(this);
    CPWindow* cpWindow = GetMainWindow().GetWindow();
    auto card = std::make_unique<CPPopUpButton>(handler, nullptr, kQLMTelCardCommand, cpWindow, &strip, 1, 0,
                                                kPopUpTop, kCardWidth, kPopUpHeight, kStaysTopLeft);
    fCardPopUp = card.get();
    strip.AddPopUp(std::move(card), kCPToolbarItemLeft);
    auto color = std::make_unique<CPPopUpButton>(handler, nullptr, kQLMTelColorCommand, cpWindow, &strip, 2, 0,
                                                 kPopUpTop, kColorWidth, kPopUpHeight, kStaysTopLeft);
    for (const char* item : kColorItems) {
        Str255 text;
        color->AppendItem(CPUTF8StringToPString(item, text), true, false, false);
    }
    fColorPopUp = color.get();
    strip.AddPopUp(std::move(color), kCPToolbarItemRight);
}

CPMenuButton* QLMMainWindowCompteInternetDisplay::GetCardPopUp() { return fCardPopUp; }

CPMenuButton* QLMMainWindowCompteInternetDisplay::GetColorPopUp() { return fColorPopUp; }

void QLMMainWindowCompteInternetDisplay::ShowBankLabels()
{
    QLMUserPreferences* group = GetGroupDocument();
    QLMMainWindow& window = GetMainWindow();
    ResID id = 0;
    int16_t item = 0;
    if (!group || !group->GetCompteIdOfCompte(GetTelCompte(), id) || !window.FindCompteItem(id, item)) {
        QLMCompteTel::ShowBankLabels();
        return;
    }
    // Showing the other display deletes this one: only the window is used from here on.
    window.ShowDocumentItem(item, true, true);
    window.ShowDisplay(kBankLabelsDisplay, false);
}

bool QLMMainWindowCompteInternetDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return QLMMainWindowCompteDisplay_T<QLMCompteTel>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowCompteInternetDisplay::DoCommand(CPCommandID command) { return ExecuteCommand(command); }

bool QLMMainWindowCompteInternetDisplay::ExecuteCommand(CPCommandID command)
{
    return QLMMainWindowCompteDisplay_T<QLMCompteTel>::ExecuteCommand(command);
}
