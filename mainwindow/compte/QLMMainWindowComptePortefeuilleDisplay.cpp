/*
 * Runs the securities portfolio of an account: a table over a lower pane, put together by the
 * shared base from kLayout and the hooks overridden here. The selected security is not stored;
 * GetSelectedTitre works it out from the table pane each time it is asked. Opening a header comes
 * back from the table view through OpenGraphWindow, which edits that security. Commands this class
 * does not know go on to the base.
 */
#include "mainwindow/compte/QLMMainWindowComptePortefeuilleDisplay.h"

#include "account/QLMCompte.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"

// The portfolio table: opening a line or a column (901 to 903) edits the
// security instead of charting it; the quiet openings (906, 907) are the
// lower pane's, which the display answers itself.
class QLMPortefeuilleTableView : public CPGraphTableView {
public:
    // The base view receives pointers to the display's own table and headers, so the display has
    // to outlive this view.
    QLMPortefeuilleTableView(QLMMainWindowComptePortefeuilleDisplay& display, CPWindow* window,
                             CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                             int16_t height, uint64_t autoresize)
        : CPGraphTableView(&display, &display.GetTable(), &display.GetTopLeft(), &display.GetColumns(),
                           &display.GetRows(), window, container, id, left, top, width, height, autoresize),
          fDisplay(display)
    {
    }
    // The two positions passed in are ignored, since the edit acts on the table's selection. With
    // flag false the opening does nothing.
    void OpenHeaderItem(int16_t, int16_t, bool flag) override
    {
        if (flag)
            fDisplay.OpenGraphWindow();
    }

private:
    QLMMainWindowComptePortefeuilleDisplay& fDisplay;
};

namespace {
// The upper pane, its strip and the table, the lower pane; the table takes half the height.
constexpr QLMModulePaneLayout kLayout{2, 21, 1, 4, kCPWidthFollows, 2};
constexpr CPCommandID kTitresListCommand = 3202;
} // namespace

QLMMainWindowComptePortefeuilleDisplay::QLMMainWindowComptePortefeuilleDisplay(QLMMainWindow& window,
                                                                               int16_t itemId, int16_t displayId,
                                                                               CPPane& container,
                                                                               QLMMainWindowCompte& face,
                                                                               QLMCompte& compte)
    : QLMMainWindowPortefeuilleDisplay_T(window, itemId, displayId, container, face, compte)
{
    // Called from this constructor's body, where virtual calls already reach the overrides of this
    // class; during the base's constructor NewTableView and BuildToolbar would not resolve to the
    // ones here.
    Build(kLayout);
}

// LeaveMainWindow runs while the overrides of this class are still in force; a base destructor
// would no longer reach them.
QLMMainWindowComptePortefeuilleDisplay::~QLMMainWindowComptePortefeuilleDisplay() { LeaveMainWindow(); }

std::unique_ptr<CPGraphTableView> QLMMainWindowComptePortefeuilleDisplay::NewTableView(CPWindow* window,
                                                                                       CPContainerView* upper,
                                                                                       int32_t id)
{
    return std::make_unique<QLMPortefeuilleTableView>(*this, window, upper, id, 0, CPViewToolbarView::kHeight, -1,
                                                      -1, kCPWidthFollows | kCPHeightFollows);
}

void QLMMainWindowComptePortefeuilleDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowComptePortefeuilleDisplay>(makers,
                                                                     "QLMMainWindowComptePortefeuilleDisplay");
}

void QLMMainWindowComptePortefeuilleDisplay::InstallMenus()
{
    InstallDisplayMenus(kPortefeuilleEditMenu, kPortefeuilleMenu);
}

void QLMMainWindowComptePortefeuilleDisplay::RemoveMenus() { RemoveDisplayMenus(); }

void QLMMainWindowComptePortefeuilleDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    // The cast gives null when the account's group is not a QLMUserPreferences, and BuildStrip
    // then receives that null.
    BuildStrip(dynamic_cast<QLMUserPreferences*>(GetCompte().GetGroup()), strip);
}

CPMenuButton* QLMMainWindowComptePortefeuilleDisplay::GetPopUpCurrency() { return GetStrip().currency; }

// Turns the selection into a record id. Rows count from 1 and 0 means none: with 5 securities, row
// 5 gives an id while row 6 gives 0.
ResID QLMMainWindowComptePortefeuilleDisplay::GetSelectedTitre() const
{
    const int16_t row = QLMPortefeuilleSelection::GetSecurityRow(GetTablePane());
    if (row == 0)
        return 0;
    // GetRows is not const, hence the cast; the rows are only read here.
    QLMCompteTitresRows& rows = const_cast<QLMMainWindowComptePortefeuilleDisplay*>(this)->GetRows();
    if (row < 1 || row > rows.CountItems())
        return 0;
    return rows.GetItemId(row);
}

// The id is asked first, so that a row outside the securities list gives 0 instead of its raw
// number.
int16_t QLMMainWindowComptePortefeuilleDisplay::GetSelectedRow() const
{
    if (!GetSelectedTitre())
        return 0;
    return QLMPortefeuilleSelection::GetSecurityRow(GetTablePane());
}

// compte is set even when the result is false; a titre of 0 is what tells that there is no
// security to quote.
bool QLMMainWindowComptePortefeuilleDisplay::GetQuotedTitre(QLMCompte*& compte, ResID& titre) const
{
    compte = &GetCompte();
    titre = GetSelectedTitre();
    return titre != 0;
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowComptePortefeuilleDisplay::NewOperations(CPContainerView& container,
                                                                                           int16_t)
{
    // The table acts on its own selection, so the column argument is not needed; the help text
    // then fills the lower pane.
    GetTablePane()->DoCommand(kCPTableCommandOpenCellQuiet);
    return NewHelp(container);
}

void QLMMainWindowComptePortefeuilleDisplay::OpenGraphWindow()
{
    if (GetSelectedTitre())
        EditSelectedTitre();
}

void QLMMainWindowComptePortefeuilleDisplay::ShowTitresList() { ShowCompteDisplay(kTitresListDisplay, false); }

void QLMMainWindowComptePortefeuilleDisplay::RestoreLowerPane()
{
    // Without a set or a readable record, both the divider and the pane's visibility stay as they
    // are.
    CPResourceSet* set = GetModuleDisplaySet();
    QLMModuleDisplayPrefs record;
    if (!set || !set->TryReadResource(kLowerPaneRecord, &record, int32_t(sizeof(record))))
        return;
    // The field displayID carries the divider's position: 240 moves divider 1 to 240, while 0 or a
    // negative value leaves it in place.
    if (QLMMainWindowSplitView* split = GetSplitView(); split && record.Get(QLMModuleDisplayPrefs::displayID) > 0)
        split->SetDividerPosition(1, record.Get(QLMModuleDisplayPrefs::displayID));
    SetLowerPaneVisible(record.Get(QLMModuleDisplayPrefs::visible) != 0);
}

bool QLMMainWindowComptePortefeuilleDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Enabled whatever the selection, because the list concerns the whole account. ExecuteCommand
    // has to catch the same command.
    if (command == kTitresListCommand) {
        enabled = true;
        marked = false;
        return true;
    }
    return QLMMainWindowPortefeuilleDisplay_T::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowComptePortefeuilleDisplay::ExecuteCommand(CPCommandID command)
{
    if (command == kTitresListCommand) {
        ShowTitresList();
        return true;
    }
    return QLMMainWindowPortefeuilleDisplay_T::ExecuteCommand(command);
}
