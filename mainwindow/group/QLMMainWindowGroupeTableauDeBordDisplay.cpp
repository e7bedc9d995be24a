/*
 * Builds the dashboard display over its model: the constructor names the menus, then builds the
 * views, whose toolbar reads the lines segment from the model. Sales figures leave as requests
 * posted to the main window.
 */
#include "mainwindow/group/QLMMainWindowGroupeTableauDeBordDisplay.h"

#include "app/QLMMainWindow.h"
#include "mainwindow/group/QLMSalesDocumentsRequest.h"

int16_t QLMGroupeTdBModel::GetLineMode() const
{
    // "N", no segment for the amounts and counts, "N/N-1", "N/N-2".
    static constexpr int16_t kSegments[] = {1, 0, 4, 5};
    const int16_t mode = GetDisplayMode();
    // Mode 3 reads kSegments[2] and gives 4; mode 2, or a mode outside 1 to 4, gives 0, which
    // selects no segment.
    return mode >= 1 && mode <= 4 ? kSegments[mode - 1] : int16_t(0);
}

QLMMainWindowGroupeTableauDeBordDisplay::QLMMainWindowGroupeTableauDeBordDisplay(QLMMainWindow& window,
                                                                                 int16_t itemId, int16_t displayId,
                                                                                 CPPane& container,
                                                                                 QLMMainWindowGroup& face,
                                                                                 QLMUserPreferences& group)
    : QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeTdBModel>(window, itemId, displayId, container, face,
                                                                      group, true)
{
    SetOwnMenus(kEditMenu, kSuiviMenu);
    // No key is passed, so the table layout is kept under the shared key 1008.
    BuildSubViews();
}

// Leaves while the object still has its full type; the base display destructors call
// LeaveMainWindow again, so it must bear repeated calls.
QLMMainWindowGroupeTableauDeBordDisplay::~QLMMainWindowGroupeTableauDeBordDisplay() { LeaveMainWindow(); }

void QLMMainWindowGroupeTableauDeBordDisplay::OpenSalesDocuments(const QLMFacturesQuickFilter& documents)
{
    QLMPostSalesDocuments(GetMainWindow(), documents);
}

void QLMMainWindowGroupeTableauDeBordDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeTableauDeBordDisplay>(makers,
                                                                      "QLMMainWindowGroupeTableauDeBordDisplay");
}
