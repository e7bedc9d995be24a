/*
 * Builds the views of a budget that stands in a window of its own, and takes them down again.
 * OpenOwnWindow first has the base open the window, then lays a strip along its top with the note
 * pull-down, the formula buttons, the text field and the currency pop-up, and puts the table view
 * below. The base learns of the table view only once its inner views exist. The strip owns its
 * controls, so fNotes and fCurrency are plain pointers, good only while the strip lives.
 */
#include "mainwindow/group/QLMUserBudgetWindow.h"

#include "app/QLMContainer.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPStringLists.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/group/QLMUserAnalyseWindowTable.h"
#include "ui/CPButton.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"

namespace {

constexpr int32_t kBudgetWindowStripPane = 2, kBudgetWindowTablePane = 3, kBudgetWindowNotesPane = 4,
                  kBudgetWindowFieldPane = 5, kBudgetWindowCurrencyPane = 6;
// The note pop-up's items, "Afficher la note" and "Supprimer la note".
constexpr int16_t kBudgetWindowNotesMenu = 141, kBudgetWindowNotesWidth = 44;
constexpr int16_t kBudgetWindowItemTop = 3, kBudgetWindowItemHeight = 26;
// The field is lower than the pull-down and the pop-up and starts further down: its middle, 6 + 11
// = 17, stays within one of theirs, 3 + 13 = 16.
constexpr int16_t kBudgetWindowFieldTop = 6, kBudgetWindowFieldHeight = 22;

} // namespace

QLMUserBudgetWindow::QLMUserBudgetWindow(QLMUserPreferences& group, QLMContainer* application)
    : QLMUserBudget(group, true), fApplication(application), fHost(std::make_unique<QLMUserAnalyseTableHost>(*this))
{
}

QLMUserBudgetWindow::~QLMUserBudgetWindow()
{
    // The base part of the object outlives the views, so it gives up its pointer to the table view
    // before that is deleted.
    SetTableView(nullptr);
    // Out of the window while still whole: hiding it moves the focus, which asks the views.
    QLMDeletePane(fView);
    QLMDeletePane(fStrip);
    // Both controls went with the strip; from here on the menu getters answer null instead of a
    // dead pointer.
    fNotes = nullptr;
    fCurrency = nullptr;
}

void QLMUserBudgetWindow::OpenOwnWindow()
{
    OpenBudgetWindow(nullptr);
    CPWindow* own = GetWindow();
    // Without a window there is nothing to build in, and a second call finds fView set and leaves
    // the views as they are.
    if (!own || fView)
        return;
    Rect frame;
    own->GetFrameRect(frame);
    const int16_t width = int16_t(frame.right - frame.left), height = int16_t(frame.bottom - frame.top);
    const int16_t band = CPViewToolbarView::kHeight;
    fStrip = std::make_unique<CPViewToolbarView>(own, own, kBudgetWindowStripPane, 0, 0, width, band, kCPWidthFollows, false);
    Str255 picture, tip;
    CPSetPString(picture, "vtb_smallNote.tiff");
    CPSetPString(tip, "Note");
    // The strip takes the control over and returns a reference to it; the downcast holds because
    // the object is made as this very type in the same call.
    fNotes = static_cast<CPImagePullDownButton*>(&fStrip->AddControl(
        std::make_unique<CPImagePullDownButton>(picture, tip, this, nullptr, kBudgetNoteMenuCommand, own,
                                                fStrip.get(), kBudgetWindowNotesPane, 0, kBudgetWindowItemTop, kBudgetWindowNotesWidth, kBudgetWindowItemHeight, 0,
                                                kBudgetWindowNotesMenu),
        kCPToolbarItemLeft));
    QLMCompteToolbarPeers peers;
    peers.module = this;
    const QLMCompteToolbarMaker maker(peers, own, *fStrip);
    // The buttons follow the field's focus, which the module tells of.
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("budgetformule"))
        AddListener(&maker.AddButton(item), false);
    fStrip->AddTextField(std::make_unique<QLMUserBudgetTextField>(*this, own, fStrip.get(), kBudgetWindowFieldPane, 0, kBudgetWindowFieldTop,
                                                                  100, kBudgetWindowFieldHeight, 0),
                         kCPToolbarItemStretch);
    fCurrency = static_cast<QLMDevisesPopUpButton*>(&fStrip->AddPopUp(
        std::make_unique<QLMDevisesPopUpButton>(&GetGroup(), this, nullptr, kQLMCurrencyPopupCommand, own,
                                                fStrip.get(), kBudgetWindowCurrencyPane, 0, kBudgetWindowItemTop,
                                                QLMDevisesPopUpButton::kWidth, kBudgetWindowItemHeight, 0),
        kCPToolbarItemRight));
    // The table starts where the strip ends and gets the rest of the height. It works through
    // fHost, which therefore has to outlive it.
    fView = std::make_unique<QLMUserAnalyseTableView>(*this, *fHost, fApplication, own, kBudgetWindowTablePane,
                                                      CPMakeRect(0, band, width, height - band));
    fView->CreateViews(own, own);
    SetTableView(fView.get());
    UpdateCurrencyMenu(GetCurrency());
    // The table view came after the stored mode: its value lines again.
    SetBudgetMode(GetBudgetMode());
    // Comes last, when the strip's field and buttons and the table view are all in place.
    UpdateFormulaBar();
}

// Null until OpenOwnWindow has built the strip, as is the note menu.
CPMenuButton* QLMUserBudgetWindow::GetCurrencyMenu() { return fCurrency; }

CPMenuButton* QLMUserBudgetWindow::GetNoteMenu() { return fNotes; }

QLMUserModule* QLMUserBudgetWindows::OpenBudget(QLMUserPreferences& group)
{
    // Owned by its window once that is open, and by the group in any case.
    auto* budget = new QLMUserBudgetWindow(group, gApplication);
    // If no window comes, the budget is returned all the same, without its views.
    budget->OpenOwnWindow();
    return budget;
}
