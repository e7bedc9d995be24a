/*
 * Shows the group's articles on the generic list display, configured by a table of buttons and a
 * kind record. The generic menus are installed first and then trimmed of two commands that do not
 * apply to articles. The open command is also refused in the status and execute methods, so
 * removing its menu item is not the only guard.
 */
#include "mainwindow/group/QLMMainWindowGroupeArticlesDisplay.h"

#include "account/QLMDataViewer.h"
#include "app/QLMMainWindow.h"
#include "mainwindow/group/QLMSalesDocumentsRequest.h"
#include "ui/CPMenuBar.h"

namespace {
// Each row gives the image, the help text and the command number that the button sends.
constexpr QLMSettingsButton kArticlesButtons[] = {
    {"vtb_add.tiff", "Ajouter un nouvel article", 950},
    {"vtb_delete.tiff", "Supprimer un article", 952},
    {"vtb_edit.tiff", "Modifier un article", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
};
// The strip and the list in panes 21 and 22.
constexpr QLMGroupeListeKind kArticlesKind{kArticlesButtons, 9201, true, 21, 0};
} // namespace

QLMMainWindowGroupeArticlesDisplay::QLMMainWindowGroupeArticlesDisplay(QLMMainWindow& window, int16_t itemId,
                                                                       int16_t displayId, CPPane& container,
                                                                       QLMMainWindowGroup& face,
                                                                       QLMUserPreferences& group)
    : QLMMainWindowGroupeListeDisplay_T(kArticlesKind, window, itemId, displayId, container, face, group)
{
}

void QLMMainWindowGroupeArticlesDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeArticlesDisplay>(makers, "QLMMainWindowGroupeArticlesDisplay");
}

void QLMMainWindowGroupeArticlesDisplay::InstallMenus()
{
    // Must run first: the items removed below are those this call has put in the Edit menu.
    QLMMainWindowGroupeListeDisplay::InstallMenus();
    CPMenuBar bar;
    int32_t ref = 0;
    if (!bar.GetMenuRef(kEditMenu, ref))
        return;
    // Each with the separator above it: the menu ends with "Supprimer".
    for (CPCommandID command : {kQLMDataViewerOpen, kQLMDataViewerOffer9051}) {
        // Looked up afresh for each command, since the previous removal has shifted the items
        // below it.
        int16_t position = 0;
        if (!bar.FindMenuItem(ref, command, position))
            continue;
        // The item goes before its separator. With the item at 5 and the separator at 4, removing
        // 5 leaves 4 in place; the other way round, the item would have moved to 4.
        bar.RemoveMenuItem(ref, position);
        // An item at position 1 has nothing above it to remove.
        if (position > 1)
            bar.RemoveMenuItem(ref, int16_t(position - 1));
    }
}

bool QLMMainWindowGroupeArticlesDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Returning true with enabled false answers the command here, so the generic list cannot
    // enable it.
    if (command == kQLMDataViewerOpen) {
        enabled = false;
        return true;
    }
    return QLMMainWindowGroupeListeDisplay_T::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupeArticlesDisplay::ExecuteCommand(CPCommandID command)
{
    // The open command counts as handled although nothing runs, which keeps it from the generic
    // list.
    return command == kQLMDataViewerOpen || QLMMainWindowGroupeListeDisplay::ExecuteCommand(command);
}

void QLMMainWindowGroupeArticlesDisplay::ShowDocumentsOfArticle(ResID article)
{
    // Only the article is set; the other criteria keep the filter's defaults.
    QLMFacturesQuickFilter filter;
    filter.article = article;
    QLMPostSalesDocuments(GetMainWindow(), filter);
}
