/*
 * Shows the VAT declarations as a list under a button strip, inside the main window's own window.
 * The object is both the list's data viewer and the display, so it passes itself to its panes and
 * to the strip as the viewer. The constructor makes the panes, then attaches the data and opens
 * the viewer; menus come and go through InstallMenus and RemoveMenus, which must stay symmetrical.
 */
#include "mainwindow/group/QLMMainWindowGroupeDeclarationsTVADisplay.h"

#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPStringLists.h"
#include "business/vat/QLMUserTauxTVAListView.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"
#include "ui/CPViewToolbarView.h"
#include "ui/dataviewer/CPDataViewerHeader.h"

namespace {
constexpr int16_t kSetLabels = 633;
constexpr int16_t kDeclarationsLabel = 11;
constexpr QLMSettingsButton kDeclarationsButtons[] = {
    {"vtb_add.tiff", "Ajouter une déclaration de TVA", 950},
    {"vtb_delete.tiff", "Supprimer une déclaration de TVA", 952},
    {"vtb_edit.tiff", "Modifier une déclaration de TVA", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
};
} // namespace

QLMMainWindowGroupeDeclarationsTVADisplay::QLMMainWindowGroupeDeclarationsTVADisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMUserDeclarationsTVAListe(group),
      QLMMainWindowGroupeDisplay_T<QLMUserDataViewer>(static_cast<QLMUserDataViewer*>(this), window, itemId,
                                                      displayId, container, face, group,
                                                      static_cast<QLMUserDataViewer*>(this))
{
    CPWindow* cpWindow = window.GetWindow();
    CPPaneContainer* parent = &GetContainer();
    constexpr uint64_t kBoth = kCPWidthFollows | kCPHeightFollows;
    // The destructor does not run when a constructor throws, so the catch block deletes whatever
    // panes were already made, in the destructor's order, and passes the exception on.
    try {
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, parent, kToolbarPane, 0, 0, -1,
                                                       CPViewToolbarView::kHeight, kCPWidthFollows, false);
        // The list starts at the strip's height so that the two do not overlap.
        fListView = std::make_unique<QLMUserTauxTVAListView>(group, *this, cpWindow, parent, kListPane, 0,
                                                             CPViewToolbarView::kHeight, -1, -1, kBoth);
        fDisplayView = std::make_unique<CPDataViewerDisplayView>(*this, kDisplayViewPane);
        // The list pane must exist by now: BuildToolbar passes fListView to the strip, and would
        // pass null any earlier.
        BuildToolbar(*fToolbar);
        SetDataProvider();
        // The list lives in the main window's window, which it never closes.
        SetWindow(cpWindow);
        Open(cpWindow);
    } catch (...) {
        DeletePanes();
        throw;
    }
}

QLMMainWindowGroupeDeclarationsTVADisplay::~QLMMainWindowGroupeDeclarationsTVADisplay()
{
    // Leaving comes before the panes go, because both display state methods dereference fListView.
    LeaveMainWindow();
    DeletePanes();
}

void QLMMainWindowGroupeDeclarationsTVADisplay::DeletePanes()
{
    // Reverse order of creation. A pane never made is still a null pointer here when the
    // constructor failed midway.
    QLMDeletePane(fDisplayView);
    QLMDeletePane(fListView);
    QLMDeletePane(fToolbar);
}

void QLMMainWindowGroupeDeclarationsTVADisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeDeclarationsTVADisplay>(makers,
                                                                        "QLMMainWindowGroupeDeclarationsTVADisplay");
}

void QLMMainWindowGroupeDeclarationsTVADisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMBuildSettingsToolbar(strip, kDeclarationsButtons, static_cast<QLMUserDataViewer*>(this), fListView.get(),
                            GetMainWindow().GetWindow());
}

void QLMMainWindowGroupeDeclarationsTVADisplay::InstallMenus()
{
    // OnActivate calls this at each activation, so the menus may already be in place. Without the
    // removal, the new reference would overwrite the old one and the earlier settings menu could
    // no longer be taken out.
    RemoveMenus();
    QLMMainWindowGroupeDisplay::InstallMenus();
    // The declarations set's label, "Declaration de TVA", whether or not the group has the set yet.
    Str255 label;
    GetAppListString(kSetLabels, kDeclarationsLabel, label);
    fSettingsMenuRef = QLMInstallSettingsMenus(kEditMenuDefinition, true, label);
}

void QLMMainWindowGroupeDeclarationsTVADisplay::RemoveMenus()
{
    // Undone in reverse order of InstallMenus. GetGroupMenu() is read before the base call removes
    // the group's own menus. On the first installation this runs with nothing installed and
    // fSettingsMenuRef at 0.
    QLMRemoveSettingsMenus(GetGroupMenu() != 0, fSettingsMenuRef);
    QLMMainWindowGroupeDisplay::RemoveMenus();
}

void QLMMainWindowGroupeDeclarationsTVADisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    QLMApplyListDisplayState(state, *this, *fListView);
}

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeDeclarationsTVADisplay::NewDisplayState()
{
    // Must stay the counterpart of ApplyDisplayState: both work on the same viewer and list pane.
    return QLMNewListDisplayState(*this, *fListView);
}
