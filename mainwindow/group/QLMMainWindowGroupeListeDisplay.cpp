/*
 * Builds and runs the group's plain list displays, each described by a constant kind record that
 * gives its buttons, menus and pane ids. Build creates the strip, the list and its two side views,
 * then attaches the data and opens the list; DeletePanes undoes this. The menus are installed and
 * removed as a pair around fSettingsMenuRef, the ref of the list menu. The free functions for
 * strip, menus and state work on what they are passed, so a display outside this class can use
 * them too.
 */
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"

#include "mainwindow/group/QLMMainWindowGroupeArticlesDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPButton.h"
#include "ui/CPMenuBar.h"
#include "ui/CPViewToolbarView.h"

namespace {
// Pane ids: the strip and the list, 1 and 2 (21 and 22 for the modes); the bottom view.
constexpr int32_t kBottomPane = 6;
constexpr int16_t kBottomHeight = 16;
constexpr int16_t kButtonTop = 4, kButtonWidth = 32, kButtonHeight = 26, kPushButtonWidth = 120;
// The flexible margins take up the strip's resizing: with bottom and right flexible a button keeps
// its place at the top left, with bottom and left flexible it follows the right edge.
constexpr uint64_t kStaysTopLeft = kCPBottomFlexible | kCPRightFlexible;
constexpr uint64_t kStaysTopRight = kCPBottomFlexible | kCPLeftFlexible;
// "Présentation d'origine": the list view's own command, at the right of every strip.
constexpr QLMSettingsButton kDefaultColumns{"vtb_list_default_columns.tiff", "Présentation d'origine", 600};

// The table's order is the order in which the buttons are added, and these commands go to the
// list, not to its view.
constexpr QLMSettingsButton kDevisesButtons[] = {
    {"vtb_add.tiff", "Ajouter une nouvelle devise", 950},
    {"vtb_delete.tiff", "Supprimer une devise", 952},
    {"vtb_edit.tiff", "Modifier une devise", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
    {"vtb_update_devises.tiff", "Mettre à jour le cours des devises", 2021},
};
constexpr QLMSettingsButton kModesButtons[] = {
    {"vtb_add.tiff", "Ajouter un nouveau mode de paiement", 950},
    {"vtb_delete.tiff", "Supprimer un mode de paiement", 952},
    {"vtb_edit.tiff", "Modifier un mode de paiement", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
};
constexpr QLMSettingsButton kRepertoiresButtons[] = {
    {"vtb_add.tiff", "Ajouter un nouveau répertoire", 950},
    {"vtb_delete.tiff", "Supprimer un répertoire", 952},
    {"vtb_edit.tiff", "Modifier un répertoire", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
};

// The settings lists: "Édition" from 9201; the colours have no list menu.
constexpr QLMGroupeListeKind kDevisesKind{kDevisesButtons, 9201, true, 1, 0};
// First pane 21 makes the strip 21 and the list 22, while the display view keeps the default 4.
constexpr QLMGroupeListeKind kModesKind{kModesButtons, 9201, true, 21, 0};
// With no buttons of its own the strip still gets "Présentation d'origine". With listMenu false
// only "Édition" changes, and the list menu's ref stays 0.
constexpr QLMGroupeListeKind kColorsKind{{}, 9201, false, 1, 0};
// The null title makes the menu take the list's label. Display pane 3 replaces the default 4.
constexpr QLMGroupeListeKind kRepertoiresKind{kRepertoiresButtons, 9201, true, 1, 1075, nullptr, 3};

// Makes a picture button 32 wide, or a push button 120 wide titled with the tool tip when the item
// has no picture. The left is 0 for both; the side of the strip is chosen in AddButton.
std::unique_ptr<CPButton> MakeButton(const QLMSettingsButton& item, CPCommandHandler* handler, CPWindow* window,
                                     CPViewToolbarView& strip, int32_t id, uint64_t resize)
{
    Str255 picture, toolTip;
    CPUTF8StringToPString(item.toolTip, toolTip);
    if (!item.picture)
        return std::make_unique<CPButton>(handler, nullptr, item.command, window, &strip, id, 0, kButtonTop,
                                          kPushButtonWidth, kButtonHeight, resize, false, toolTip);
    CPUTF8StringToPString(item.picture, picture);
    return std::make_unique<CPImageButton>(picture, toolTip, handler, nullptr, item.command, window, &strip, id, 0,
                                           kButtonTop, kButtonWidth, kButtonHeight, resize, false, nullptr);
}
} // namespace

// Runs inside the constructor, with the list model already constructed since it is the first base.
// The two callbacks carry the parts that depend on the concrete list and view classes.
void QLMMainWindowGroupeListeDisplay::Build(const ViewMaker& makeView, const std::function<void()>& attachProvider)
{
    const int32_t firstPane = fKind.firstPane;
    QLMMainWindow& window = GetMainWindow();
    CPWindow* cpWindow = window.GetWindow();
    CPPaneContainer* container = &GetContainer();
    try {
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, container, firstPane, 0, 0, -1,
                                                       CPViewToolbarView::kHeight, kCPWidthFollows, false);
        // The list takes the next pane id and starts right below the strip.
        fListView = makeView(cpWindow, container, firstPane + 1, CPViewToolbarView::kHeight);
        fDisplayView = std::make_unique<CPDataViewerDisplayView>(fList, fKind.displayPane);
        fBottom = std::make_unique<CPDataViewerBottomView>(fList, cpWindow, &window.GetBottomView(), kBottomPane, 0, 0,
                                                           -1, kBottomHeight, kCPWidthFollows);
        // Needs fListView, which receives the default columns command. During construction this
        // call reaches this class's version, not an override in a derived display.
        BuildToolbar(*fToolbar);
        attachProvider();
        // A group without the list's set gives no provider.
        if (fList.GetDataProvider() && fList.GetDataProvider()->CanMoveItems())
            fListView->SetCanDragLines(true);
        // The list lives in the main window's window, which it never closes.
        fList.SetWindow(cpWindow);
        fList.Open(cpWindow);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the panes made so
        // far are deleted here before the exception goes on.
        DeletePanes();
        throw;
    }
}

// The list model, being the first base of the concrete display, is destroyed after this one, so
// the panes can still refer to it here.
QLMMainWindowGroupeListeDisplay::~QLMMainWindowGroupeListeDisplay() { DeletePanes(); }

// Deletes in the reverse order of creation, also after a Build that stopped halfway.
void QLMMainWindowGroupeListeDisplay::DeletePanes()
{
    QLMDeletePane(fBottom);
    QLMDeletePane(fDisplayView);
    QLMDeletePane(fListView);
    QLMDeletePane(fToolbar);
}

void QLMBuildSettingsToolbar(CPViewToolbarView& strip, std::span<const QLMSettingsButton> buttons,
                             CPCommandHandler* list, CPCommandHandler* listView, CPWindow* window)
{
    // Ids count from 1 and the last button takes the next free one: the five currency buttons get
    // 1 to 5 and "Présentation d'origine" 6; for the colours it gets 1.
    int32_t id = 1;
    for (const QLMSettingsButton& item : buttons)
        strip.AddButton(MakeButton(item, list, window, strip, id++, kStaysTopLeft), kCPToolbarItemLeft);
    strip.AddButton(MakeButton(kDefaultColumns, listView, window, strip, id, kStaysTopRight), kCPToolbarItemRight);
}

int32_t QLMInstallSettingsMenus(int16_t editDefinition, bool settingsMenu, ConstStringPtr label)
{
    CPMenuBar bar;
    int32_t ref = 0;
    // Without an "Édition" menu in the bar this step is skipped, and the list menu is still
    // handled.
    if (bar.GetMenuRef(QLMMainWindowGroupeListeDisplay::kEditMenu, ref))
        bar.ClearMenu(ref, editDefinition);
    // 0 tells QLMRemoveSettingsMenus that there is no list menu to take out.
    if (!settingsMenu)
        return 0;
    // After "Groupe", before menu 3.
    const int16_t menu = QLMMainWindowGroupeListeDisplay::kSettingsMenu;
    const int32_t settingsRef = bar.InsertMenu(menu, menu, QLMMainWindowGroupeDisplay::kMenusBefore);
    // The first byte of a Pascal string is its length, so a null or empty label leaves the
    // inserted menu's title alone.
    if (label && label[0])
        bar.SetMenuTitle(settingsRef, label);
    return settingsRef;
}

// Puts the standard "Édition" back only when the caller says the group's menus are in place, but
// removes the list menu whenever its ref is set. The ref is then zeroed, so a second call does not
// remove the menu again.
void QLMRemoveSettingsMenus(bool groupMenu, int32_t& settingsMenuRef)
{
    CPMenuBar bar;
    int32_t ref = 0;
    if (groupMenu && bar.GetMenuRef(QLMMainWindowGroupeListeDisplay::kEditMenu, ref))
        bar.ClearMenu(ref, QLMMainWindowGroupeListeDisplay::kStandardEditMenu);
    if (settingsMenuRef)
        bar.RemoveMenu(settingsMenuRef);
    settingsMenuRef = 0;
}

// Keeps the selection as ids instead of line indexes, because an index points to another item once
// the list is sorted or changed.
std::unique_ptr<QLMDisplayState> QLMNewListDisplayState(CPDataViewer& list, CPDataViewerListView& view)
{
    auto state = std::make_unique<QLMDisplayState>();
    state->main.firstVisibleLine = view.FirstVisibleLine();
    CPDataItemArray indexes;
    list.GetSelectedIndexes(indexes);
    CPDataIdArray ids;
    list.IdsOfIndexes(indexes, ids);
    // These arrays are indexed from 1, so the loop includes the count itself.
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        unsigned long long id = 0;
        ids.GetItem(i, id);
        state->main.selectedIds.AddItem(long(id));
    }
    return state;
}

void QLMApplyListDisplayState(const QLMDisplayState& state, CPDataViewer& list, CPDataViewerListView& view)
{
    view.ScrollTo(state.main.firstVisibleLine);
    CPDataIdArray ids;
    for (uint32_t i = 1; i <= state.main.selectedIds.GetCount(); ++i) {
        long id = 0;
        state.main.selectedIds.GetItem(i, id);
        ids.AddItem((unsigned long long)id);
    }
    CPDataItemArray indexes;
    list.IndexesOfIds(ids, indexes);
    list.SelectIndexes(indexes);
}

void QLMMainWindowGroupeListeDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMBuildSettingsToolbar(strip, fKind.buttons, &fList, fListView.get(), GetMainWindow().GetWindow());
}

// The list's label may come back empty, when it has neither a label nor a provider; the menu then
// keeps its own title.
void QLMMainWindowGroupeListeDisplay::GetListMenuTitle(StringPtr out) const
{
    if (fKind.menuTitle)
        CPUTF8StringToPString(fKind.menuTitle, out);
    else
        fLabel(out);
}

void QLMMainWindowGroupeListeDisplay::InstallMenus()
{
    // InstallMenus also runs at each activation of the list's window; removing first keeps a
    // second list menu from being inserted and the earlier ref from being lost.
    RemoveMenus();
    QLMMainWindowGroupeDisplay::InstallMenus();
    Str255 label;
    GetListMenuTitle(label);
    fSettingsMenuRef = QLMInstallSettingsMenus(fKind.editMenu, fKind.listMenu, label);
}

void QLMMainWindowGroupeListeDisplay::RemoveMenus()
{
    // The group menu is tested before the base removes its menus, and tells whether "Édition" was
    // replaced and has to be restored.
    QLMRemoveSettingsMenus(GetGroupMenu() != 0, fSettingsMenuRef);
    QLMMainWindowGroupeDisplay::RemoveMenus();
}

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeListeDisplay::NewDisplayState()
{
    return QLMNewListDisplayState(fList, *fListView);
}

void QLMMainWindowGroupeListeDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    QLMApplyListDisplayState(state, fList, *fListView);
}

QLMMainWindowGroupeDevisesDisplay::QLMMainWindowGroupeDevisesDisplay(QLMMainWindow& window, int16_t itemId,
                                                                     int16_t displayId, CPPane& container,
                                                                     QLMMainWindowGroup& face,
                                                                     QLMUserPreferences& group)
    : QLMMainWindowGroupeListeDisplay_T(kDevisesKind, window, itemId, displayId, container, face, group)
{
    // The preference is read once, at construction; a later change does not reach an open display
    // through this line.
    GetListPane().SetAlternatingRows(group.ShowsListingEffect());
}

QLMMainWindowGroupeModesDisplay::QLMMainWindowGroupeModesDisplay(QLMMainWindow& window, int16_t itemId,
                                                                 int16_t displayId, CPPane& container,
                                                                 QLMMainWindowGroup& face, QLMUserPreferences& group)
    : QLMMainWindowGroupeListeDisplay_T(kModesKind, window, itemId, displayId, container, face, group)
{
}

QLMMainWindowGroupeColorsDisplay::QLMMainWindowGroupeColorsDisplay(QLMMainWindow& window, int16_t itemId,
                                                                   int16_t displayId, CPPane& container,
                                                                   QLMMainWindowGroup& face, QLMUserPreferences& group)
    : QLMMainWindowGroupeListeDisplay_T(kColorsKind, window, itemId, displayId, container, face, group)
{
}

QLMMainWindowGroupeRepertoiresDisplay::QLMMainWindowGroupeRepertoiresDisplay(QLMMainWindow& window, int16_t itemId,
                                                                             int16_t displayId, CPPane& container,
                                                                             QLMMainWindowGroup& face,
                                                                             QLMUserPreferences& group)
    : QLMMainWindowGroupeListeDisplay_T(kRepertoiresKind, window, itemId, displayId, container, face, group)
{
}

// Each class is paired with its own name as a string; a new list display has to be added here as
// well as given a kind.
void QLMRegisterGroupeListeDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeRepertoiresDisplay>(makers, "QLMMainWindowGroupeRepertoiresDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeDevisesDisplay>(makers, "QLMMainWindowGroupeDevisesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeModesDisplay>(makers, "QLMMainWindowGroupeModesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeColorsDisplay>(makers, "QLMMainWindowGroupeColorsDisplay");
    QLMMainWindowGroupeArticlesDisplay::Register(makers);
}
