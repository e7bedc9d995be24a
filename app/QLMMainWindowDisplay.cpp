/*
 * Gives displays their shared behaviour: leaving the window, filling the menus, hosting a
 * sub-display in the lower pane and routing commands. A command goes to the sub-display if
 * SubDisplayTakes agrees; a false answer leaves it to the derived display's content, and
 * RunAsMenuItem then tries the window. A new sub-display is built in a pending container and takes
 * over only once it is complete, so the current one stays in place until then. Sub-displays are
 * deleted before the containers they live in.
 */
#include "app/QLMMainWindowDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPrintHandler.h"

namespace {
constexpr int16_t kDisplayFileMenu = 1;
constexpr int16_t kDisplayEditMenu = 2;
constexpr int16_t kDisplayFileMenuDefinition = 129;
constexpr int16_t kDisplayEditMenuDefinition = 130;
constexpr int16_t kDisplayLowerPane = 2;
// "Couper", "Copier", "Coller", "Effacer" and "Tout sélectionner": they act on the selection of the pane the
// user is in.
constexpr CPCommandID kFirstSelectionCommand = 12;
constexpr CPCommandID kLastSelectionCommand = 16;
} // namespace

bool QLMIsDisplayOwnCommand(CPCommandID command)
{
    switch (command) {
    case 8:   // "Format d'impression…"
    case 9:   // "Imprimer…"
    case 17:
    case 18:  // "Sauvegarder…"
    case 500: // "Importer…"
    case 501: // "Exporter…"
    case 930: // print preview
    // The strip's currency pop-up: a list below keeps to its own pop-up, which tells it itself.
    case 9200:
        return true;
    default:
        return false;
    }
}

QLMMainWindowDisplay::QLMMainWindowDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                           CPPane& container, void* document)
    : fWindow(window), fContainer(container), fItemId(itemId), fDisplayId(displayId), fDocument(document)
{
}

QLMMainWindowDisplay::~QLMMainWindowDisplay()
{
    // Detached first, so the window no longer holds this display as its current one while its
    // panes are being deleted.
    LeaveMainWindow();
    DeleteLowerPanes();
}

void QLMMainWindowDisplay::LeaveMainWindow()
{
    if (fWindow.GetDisplay() == this)
        fWindow.DetachDisplay();
}

void QLMMainWindowDisplay::DeleteLowerPanes()
{
    // Goes from the inside out: a sub-display keeps a reference to its container, so it is deleted
    // before it, and the lower pane and the split view go last.
    fPendingSubDisplay.reset();
    QLMDeletePane(fPendingContainer);
    fSubDisplay.reset();
    QLMDeletePane(fLowerContainer);
    QLMDeletePane(fLowerPane);
    QLMDeletePane(fSplit);
}

void QLMMainWindowDisplay::SetSplitView(std::unique_ptr<QLMMainWindowSplitView> split) { fSplit = std::move(split); }

void QLMMainWindowDisplay::SetLowerPane(std::unique_ptr<CPContainerView> pane) { fLowerPane = std::move(pane); }

CPPane* QLMMainWindowDisplay::GetLowerPane() const { return fLowerPane.get(); }

void QLMRemoveDisplayMenus()
{
    CPMenuBar bar;
    // Counts down because removing a menu shifts the ones after it; counting up would skip the
    // next menu.
    for (int i = bar.CountMenus(); i >= 1; --i) {
        int32_t ref = 0;
        if (!bar.GetMenuAtIndex(i, ref))
            continue;
        const int16_t id = bar.GetMenuId(ref);
        if (id >= kCPFirstDefinedMenuId || id == 0)
            bar.RemoveMenu(ref);
    }
}

void QLMMainWindowDisplay::InstallMenus()
{
    CPMenuBar bar;
    int32_t ref = 0;
    if (bar.GetMenuRef(kDisplayFileMenu, ref))
        bar.ClearMenu(ref, kDisplayFileMenuDefinition);
    if (bar.GetMenuRef(kDisplayEditMenu, ref))
        bar.ClearMenu(ref, kDisplayEditMenuDefinition);
}

void QLMMainWindowDisplay::SetLowerPaneVisible(bool show)
{
    if (!fSplit)
        return;
    if (show)
        fSplit->UncollapsePane(kDisplayLowerPane, true);
    else
        fSplit->CollapsePane(kDisplayLowerPane, true);
}

// Without a split view the answer is false, even when a lower pane was set.
bool QLMMainWindowDisplay::IsLowerPaneVisible() const { return fSplit && !fSplit->IsPaneCollapsed(kDisplayLowerPane); }

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowDisplay::CreateSubDisplay(int16_t, CPContainerView&)
{
    // With this default, OpenSubDisplay leaves an empty container and no sub-display.
    return nullptr;
}

void QLMMainWindowDisplay::OpenSubDisplay(int16_t kind, bool show) { ReplaceSubDisplay(kind, show, nullptr); }

QLMMainWindowDisplay* QLMMainWindowDisplay::PlaceSubDisplay(int16_t kind, bool show, const SubDisplayMaker& make)
{
    // A pending container means ReplaceSubDisplay is running further up the stack: the display is
    // only parked here, and that call finishes the swap with its own kind and show. Starting a
    // second replacement would overwrite the container being filled.
    if (fPendingContainer) {
        fPendingSubDisplay = make(*fPendingContainer);
        return fPendingSubDisplay.get();
    }
    ReplaceSubDisplay(kind, show, &make);
    return fSubDisplay.get();
}

void QLMMainWindowDisplay::ReplaceSubDisplay(int16_t kind, bool show, const SubDisplayMaker* make)
{
    if (fSubDisplayMenu) {
        CPMenuBar().RemoveMenu(fSubDisplayMenu);
        fSubDisplayMenu = 0;
    }
    // Without a lower pane the container stays out of the window.
    fPendingContainer = std::make_unique<CPContainerView>(fLowerPane ? fWindow.GetWindow() : nullptr,
                                                          fLowerPane.get(), 1, 0, 0, -1, -1,
                                                          kCPWidthFollows | kCPHeightFollows);
    try {
        // A null result is not stored, as it would erase a display that CreateSubDisplay already
        // parked through PlaceSubDisplay or SetPendingSubDisplay.
        if (std::unique_ptr<QLMMainWindowDisplay> made =
                make ? (*make)(*fPendingContainer) : CreateSubDisplay(kind, *fPendingContainer))
            fPendingSubDisplay = std::move(made);
    } catch (...) {
        // On failure the half-built display goes before its container, and the previous
        // sub-display stays. Clearing the pending container also makes later PlaceSubDisplay calls
        // start a replacement again.
        fPendingSubDisplay.reset();
        QLMDeletePane(fPendingContainer);
        throw;
    }
    // The fade needs both the old and the new container, so the first sub-display appears without
    // one, as does any opened while the split view is expanding.
    if (show && fLowerPane && fLowerContainer && !(fSplit && fSplit->IsExpanding()))
        fLowerPane->CrossFadePanes(fLowerContainer.get(), fPendingContainer.get());
    // The old pair is deleted only after the fade has used its container. The moves below leave
    // both pending pointers null, which marks the replacement as finished.
    fSubDisplay.reset();
    QLMDeletePane(fLowerContainer);
    fSubDisplayKind = kind;
    fLowerContainer = std::move(fPendingContainer);
    fSubDisplay = std::move(fPendingSubDisplay);
}

bool QLMMainWindowDisplay::SubDisplayTakes(CPCommandID command)
{
    // Commands outside 12 to 16 do not depend on the selection, so 11 or 17 returns true here.
    // Callers check fSubDisplay first, since the last test dereferences it.
    if (command < kFirstSelectionCommand || command > kLastSelectionCommand)
        return true;
    // The pane with the keyboard focus decides; with the focus elsewhere, the lower pane only when it has
    // something to act on, as a pane with nothing selected leaves the command to the display's content.
    if (fLowerPane && fLowerPane->HoldsFocus())
        return true;
    if (fContainer.HoldsFocus())
        return false;
    // Local flags keep this trial query from writing to the caller's results.
    bool enabled = false, marked = false;
    return fSubDisplay->GetCommandStatus(command, enabled, marked) && enabled;
}

bool QLMMainWindowDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // False means the command was not answered, not that it is disabled; a disabled command can
    // return true with enabled false.
    if (QLMIsDisplayOwnCommand(command) || !fSubDisplay || !SubDisplayTakes(command))
        return false;
    return fSubDisplay->GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowDisplay::ExecuteCommand(CPCommandID command)
{
    // The comparison with this stops a display that is its own sub-display from calling itself
    // without end.
    if (QLMIsDisplayOwnCommand(command) || !fSubDisplay || fSubDisplay.get() == this || !SubDisplayTakes(command))
        return false;
    return fSubDisplay->ExecuteCommand(command);
}

bool QLMMainWindowDisplay::RunAsMenuItem(CPCommandID command)
{
    if (ExecuteCommand(command))
        return true;
    // A command the display knows but did not run, such as a disabled one, stops here; only one it
    // does not recognise goes on to the window.
    bool enabled = false, marked = false;
    if (GetCommandStatus(command, enabled, marked))
        return false;
    return fWindow.DoCommand(command);
}

void QLMMainWindowDisplay::RunPageLayout()
{
    if (CPPrintInfo* info = CPGetSharedPrintInfo())
        info->RunPageLayout();
}

void QLMMainWindowDisplay::Print()
{
    CPPrintFormat format;
    CPPrintHandler(&fContainer, &format).Print(true);
}

void QLMDisplayMakers::Register(std::string className, QLMDisplayMaker maker)
{
    // Registering a name again replaces its maker.
    fMakers[std::move(className)] = std::move(maker);
}

const QLMDisplayMaker* QLMDisplayMakers::Find(std::string_view className) const
{
    // The result points into the table rather than to a copy, and is null for an unknown name.
    auto found = fMakers.find(className);
    return found == fMakers.end() ? nullptr : &found->second;
}
