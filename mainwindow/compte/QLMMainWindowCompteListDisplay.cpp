#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"

#include "account/list/QLMCompteListBottomView.h"
#include "account/list/QLMCompteListDisplayView.h"
#include "account/list/QLMCompteListHeader.h"
#include "account/list/QLMCompteListSoldesView.h"
#include "account/list/QLMCompteListTotauxView.h"
#include "account/list/QLMCompteListView.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPFilePath.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"

namespace {
// The panes, in the order they are made.
enum : int32_t { kSoldesPane = 1, kToolbarPane, kListPane, kCornerPane, kTotauxPane, kBottomPane };
constexpr int16_t kBalancesHeight = 50;
constexpr int16_t kListTop = 83;
constexpr int16_t kTotauxHeight = 35;
constexpr int16_t kBottomHeight = 16;
constexpr uint64_t kFollowsWidth = kCPWidthFollows;
constexpr uint64_t kFollowsBoth = kCPWidthFollows | kCPHeightFollows;
// Pull-downs of the strip: 46 by 28, raised by the compact strip to 3 from its top.
constexpr int16_t kPullDownTop = 5;
constexpr int16_t kPullDownWidth = 46;
constexpr int16_t kPullDownHeight = 28;
constexpr int16_t kCurrencyHeight = 22;
constexpr int16_t kCurrencyTop = 8;

struct PullDownItem {
    const char* picture;
    const char* toolTip;
    int16_t menu;
    CPCommandID command;
};
constexpr PullDownItem kPullDownItems[QLMMainWindowCompteListDisplay::kPullDownCount] = {
    {"vtb_montrer_arrow.tiff", "Rechercher des opérations", 49, 3124},
    {"vtb_colors_arrow.tiff", "Choisir la couleur d'affichage des opérations", 43, 3125},
    {"vtb_newOp_arrow.tiff", "Ajouter de nouvelles opérations", 136, 3110},
    {"vtb_newSousOp_arrow.tiff", "Ajouter des sous-opérations aux opérations", 137, 3111},
    {"vtb_smallNote_arrow.tiff", "Associer des notes aux opérations", 141, 3117},
    {"vtb_enclosure_arrow.tiff", "Associer des pièces jointes aux opérations", 142, 3112},
    {"vtb_action_arrow.tiff", "Actions applicables aux opérations", 76, 3126},
};
} // namespace

QLMMainWindowCompteListDisplay::QLMMainWindowCompteListDisplay(QLMMainWindow& window, int16_t itemId,
                                                               int16_t displayId, CPPane& container,
                                                               QLMMainWindowCompte& face, QLMCompte& compte)
    : QLMCompteList(compte),
      QLMMainWindowDisplay_T<QLMCompteList>(this, window, itemId, displayId, container, &face)
{
    CPWindow* cpWindow = window.GetWindow();
    fSoldes = std::make_unique<QLMCompteListSoldesView>(compte, *this, cpWindow, &container, kSoldesPane, 0, 0, -1,
                                                        kBalancesHeight, kFollowsWidth | kCPBottomFlexible);
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, &container, kToolbarPane, 0, kBalancesHeight, -1,
                                                   CPViewToolbarView::kHeight, kFollowsWidth, true);
    fListView = std::make_unique<QLMCompteListView>(compte, *this, cpWindow, &container, kListPane, 0, kListTop, -1,
                                                    -1, kFollowsBoth, GetHeader());
    fCorner = std::make_unique<QLMCompteListDisplayView>(compte, *this, *fListView, cpWindow, &container, kCornerPane);
    fTotaux = std::make_unique<QLMCompteListTotauxView>(compte, *this, cpWindow, &container, kTotauxPane, 0, 0, -1,
                                                        kTotauxHeight, kFollowsWidth | kCPTopFlexible);
    fBottom = std::make_unique<QLMCompteListBottomView>(compte, *this, cpWindow, &window.GetBottomView(),
                                                        kBottomPane, 0, 0, -1, kBottomHeight, kFollowsBoth);
    // The totals strip under the list, which gives up its height.
    fListView->SizeBy(0, -kTotauxHeight, false);
    int16_t left = 0;
    int16_t top = 0;
    fListView->GetPosition(left, top);
    fTotaux->MoveTo(left, int16_t(top + fListView->GetHeight()), false);
    BuildToolbar(*fToolbar);
    // The module lives in the main window's window; the rows come when the display is shown.
    Open(cpWindow);
    GetHeader().Refresh();
    ApplyStripsVisibility();
    // Without the balances strip the toolbar strip heads the display, the list under it.
    if (!fSoldes->IsVisible())
        fToolbar->MoveBy(0, int16_t(-kBalancesHeight), false);
}

QLMMainWindowCompteListDisplay::~QLMMainWindowCompteListDisplay()
{
    LeaveMainWindow();
    QLMDeletePane(fBottom);
    QLMDeletePane(fTotaux);
    QLMDeletePane(fCorner);
    QLMDeletePane(fListView);
    QLMDeletePane(fSoldes);
    QLMDeletePane(fToolbar);
}

void QLMMainWindowCompteListDisplay::Register(QLMDisplayMakers& makers)
{
    makers.Register("QLMMainWindowCompteListDisplay",
                    [](QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                       void* document) -> std::unique_ptr<QLMMainWindowDisplay> {
                        auto* face = dynamic_cast<QLMContainerCompteFace*>(static_cast<QLMMainWindowCompte*>(document));
                        if (!face)
                            return nullptr;
                        return std::make_unique<QLMMainWindowCompteListDisplay>(window, itemId, displayId, container,
                                                                                *face, face->GetCompte());
                    });
}

void QLMMainWindowCompteListDisplay::GetTitle(StringPtr out) const
{
    CPFileSpec spec;
    static_cast<QLMMainWindowCompte*>(GetDocument())->GetFileSpec(spec);
    CPUTF8StringToPString(CPGetUTF8FileName(spec, false), out);
}

void QLMMainWindowCompteListDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    CPCommandHandler* handler = static_cast<QLMMainWindowDisplay*>(this);
    CPWindow* cpWindow = GetMainWindow().GetWindow();
    for (size_t i = 0; i < kPullDownCount; ++i) {
        const PullDownItem& item = kPullDownItems[i];
        Str255 picture;
        Str255 toolTip;
        CPUTF8StringToPString(item.picture, picture);
        CPUTF8StringToPString(item.toolTip, toolTip);
        auto pullDown = std::make_unique<CPImagePullDownButton>(
            picture, toolTip, handler, nullptr, item.command, cpWindow, &strip, int32_t(i + 1), 0, kPullDownTop,
            kPullDownWidth, kPullDownHeight, 0, item.menu);
        fPullDowns[i] = pullDown.get();
        strip.AddPullDown(std::move(pullDown), kCPToolbarItemLeft);
    }
    auto currency = std::make_unique<QLMDevisesPopUpButton>(
        dynamic_cast<QLMUserPreferences*>(GetCompte().GetGroup()), handler, nullptr, kQLMCurrencyCommand, cpWindow,
        &strip, int32_t(kPullDownCount + 1), 0, kCurrencyTop, QLMDevisesPopUpButton::kWidth, kCurrencyHeight, 0);
    fCurrency = currency.get();
    strip.AddPopUp(std::move(currency), kCPToolbarItemRight);
}

void QLMMainWindowCompteListDisplay::ShowRows()
{
    if (RestoreRows())
        return;
    ShowAll();
    LoadOperations();
}

void QLMMainWindowCompteListDisplay::Refresh() { ShowRows(); }

void QLMMainWindowCompteListDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    ShowRows();
    QLMCompteListViewLink* view = GetListView();
    if (!view)
        return;
    view->RestorePosition(uint64_t(state.main.value));
    std::vector<uint32_t> rows;
    for (uint32_t i = 1; i <= state.main.selectedIds.GetCount(); ++i) {
        long id = 0;
        state.main.selectedIds.GetItem(i, id);
        uint32_t row = 0;
        if (id > 0 && FindOperationRow(uint32_t(id), row))
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    view->SelectRows(rows);
}

std::unique_ptr<QLMDisplayState> QLMMainWindowCompteListDisplay::NewDisplayState()
{
    auto state = std::make_unique<QLMDisplayState>();
    if (QLMCompteListViewLink* view = GetListView()) {
        state->main.value = int64_t(view->SavePosition());
        std::vector<uint32_t> rows;
        view->GetSelectedRows(rows);
        for (uint32_t row : rows) {
            const ListDataItem item = GetRow(row);
            if (ListRowType(item) == kListRowOperation)
                state->main.selectedIds.AddItem(long(ListRowFirst(item)));
        }
    }
    SaveRows();
    return state;
}

bool QLMMainWindowCompteListDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return QLMMainWindowDisplay_T<QLMCompteList>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowCompteListDisplay::DoCommand(CPCommandID command)
{
    return QLMMainWindowDisplay_T<QLMCompteList>::DoCommand(command);
}

bool QLMMainWindowCompteListDisplay::ChooseDocumentTemplate(int16_t kind, CPFileSpec& out)
{
    auto* group = dynamic_cast<QLMUserPreferences*>(GetCompte().GetGroup());
    return group && group->ChooseTemplate(kind, out, false, true);
}

bool QLMMainWindowCompteListDisplay::ShowOperationInAccount(QLMCompte& compte, uint32_t opId)
{
    auto* group = dynamic_cast<QLMUserPreferences*>(compte.GetGroup());
    QLMMainWindow& window = GetMainWindow();
    ResID id = 0;
    int16_t item = 0;
    if (!group || !group->GetCompteIdOfCompte(compte, id) || !window.FindCompteItem(id, item))
        return QLMCompteList::ShowOperationInAccount(compte, opId);
    // Switching displays may delete this one: only the window is used from here on.
    window.ShowDocumentItem(item, true, true);
    window.ShowDisplay(kDisplayId, false);
    auto* shown = dynamic_cast<QLMMainWindowCompteListDisplay*>(window.GetDisplay());
    return shown && &shown->GetCompte() == &compte && shown->ShowOperation(opId);
}
