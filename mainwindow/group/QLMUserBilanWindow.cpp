/*
 * Opens the group's result and sub-results in windows of their own, each a currency pop-up above a
 * table. The window classes are the analysis itself and hold a views object that refers back to
 * it. Opening goes from the base's window to the views and then to the stored line mode; the
 * destructors close the views first. OpenBilan picks the class by kind.
 */
#include "mainwindow/group/QLMUserBilanWindow.h"

#include "app/QLMContainer.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMWindow.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/group/QLMUserAnalyseWindowTable.h"

namespace {

// The pop-up starts at 3 and is 26 high, so it ends at 29, inside this band.
constexpr int16_t kBilanBandHeight = 32;
constexpr int32_t kBilanCurrencyPane = 2, kBilanTablePane = 3;
// The windows' display ids by kind index; 2013 is the filters'.
constexpr int64_t kBilanDisplayIds[4] = {2010, 2011, 2012, 2014};

} // namespace

QLMUserBilanWindowViews::QLMUserBilanWindowViews(QLMUserBilan& bilan, QLMContainer* application)
    : fBilan(bilan), fApplication(application), fHost(std::make_unique<QLMUserAnalyseTableHost>(bilan))
{
}

QLMUserBilanWindowViews::~QLMUserBilanWindowViews() = default;

void QLMUserBilanWindowViews::Open()
{
    CPWindow* own = fBilan.GetWindow();
    // Without a window there is nothing to build in, and an existing view makes a second call do
    // nothing.
    if (!own || fView)
        return;
    // The kind is checked before it indexes the id table; index 2, for example, gives 2012.
    if (auto* window = dynamic_cast<QLMWindow*>(own); window && fBilan.GetKindIndex() <= QLMUserBilan::kSavings)
        window->SetDisplayId(kBilanDisplayIds[fBilan.GetKindIndex()]);
    Rect frame;
    own->GetFrameRect(frame);
    const int16_t width = int16_t(frame.right - frame.left), height = int16_t(frame.bottom - frame.top);
    fCurrency = std::make_unique<QLMDevisesPopUpButton>(
        &fBilan.GetGroup(), &fBilan, nullptr, kQLMCurrencyPopupCommand, own, own, kBilanCurrencyPane, 8, 3,
        QLMDevisesPopUpButton::kWidth, 26, kCPRightFlexible | kCPBottomFlexible);
    // The table takes what the band leaves: a window 400 high gives it 368, starting at 32.
    const Rect table = CPMakeRect(0, kBilanBandHeight, width, height - kBilanBandHeight);
    fView = std::make_unique<QLMUserAnalyseTableView>(fBilan, *fHost, fApplication, own, kBilanTablePane, table);
    fView->CreateViews(own, own);
    // The analysis learns of the view once its views exist, and the menu is updated once the
    // pop-up does.
    fBilan.SetTableView(fView.get());
    fBilan.UpdateCurrencyMenu(fBilan.GetCurrency());
}

void QLMUserBilanWindowViews::Close()
{
    // Detached first, so that the analysis keeps no pointer to a view about to be deleted. The
    // destructors call Close even if Open never ran.
    fBilan.SetTableView(nullptr);
    // Out of the window while still whole: hiding it moves the focus, which asks the view.
    QLMDeletePane(fView);
    QLMDeletePane(fCurrency);
}

// Null until Open has built the pop-up.
CPMenuButton* QLMUserBilanWindowViews::GetCurrencyMenu() const { return fCurrency.get(); }

QLMUserBilanWindow::QLMUserBilanWindow(QLMUserPreferences& group, QLMContainer* application)
    : QLMUserBilan(group, kResult, group.GetCategoriesSet(), true), fViews(*this, application)
{
}

// Closed here because Close calls back into the analysis, whose base part is still whole at this
// point.
QLMUserBilanWindow::~QLMUserBilanWindow() { fViews.Close(); }

void QLMUserBilanWindow::OpenBilanWindow(CPWindow* window)
{
    // The base must open the window first, as the views' Open returns at once without one.
    QLMUserBilan::OpenBilanWindow(window);
    fViews.Open();
    // The table view came after the stored line mode.
    SetDisplayMode(fSettings.mode);
}

QLMUserSubBilanWindow::QLMUserSubBilanWindow(QLMUserPreferences& group, uint8_t kind, QLMContainer* application)
    : QLMUserSubBilan(group, kind, true), fViews(*this, application)
{
}

QLMUserSubBilanWindow::~QLMUserSubBilanWindow() { fViews.Close(); }

void QLMUserSubBilanWindow::OpenBilanWindow(CPWindow* window)
{
    QLMUserSubBilan::OpenBilanWindow(window);
    fViews.Open();
    // Set again now that the table view is attached and can show the mode.
    SetDisplayMode(fSettings.mode);
}

QLMUserModule* QLMUserBilanWindows::OpenBilan(QLMUserPreferences& group, uint8_t kind)
{
    // A kind beyond the last one opens nothing, and the caller gets null.
    if (kind > QLMUserBilan::kSavings)
        return nullptr;
    // Owned by its window once that is open, and by the group in any case.
    QLMUserBilan* bilan = kind == QLMUserBilan::kResult
                              ? static_cast<QLMUserBilan*>(new QLMUserBilanWindow(group, gApplication))
                              : new QLMUserSubBilanWindow(group, kind, gApplication);
    bilan->OpenBilanWindow(nullptr);
    return bilan;
}
