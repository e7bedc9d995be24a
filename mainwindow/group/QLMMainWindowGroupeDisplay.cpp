/*
 * Answers the menu commands of a group display from a table of rows, and puts the group's menu
 * into the menu bar and takes it out. A row holds a status rule and an execution kind that are
 * read separately, so a command can be enabled here and still be left for the base class to run,
 * with RunLeftToGroup as the last resort. InstallOwnMenus and RemoveOwnMenus wrap the group's menu
 * for displays that add one of their own, and the menu references they keep are zero while nothing
 * is installed.
 */
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

#include "app/QLMDisplayFactoryTable.h"
#include "app/QLMMainWindow.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMGroupeCommands.h"
#include "ui/CPMenuBar.h"

#include <algorithm>

// The first matching row wins; a command without a row gives null, which the callers here test
// before reading it.
const QLMGroupeCommand* QLMFindGroupeCommand(CPCommandID command)
{
    const auto rows = QLMGroupeCommands();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [command](const QLMGroupeCommand& row) { return row.command == command; });
    return found == rows.end() ? nullptr : &*found;
}

QLMMainWindowGroupeDisplay::QLMMainWindowGroupeDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                       CPPane& container, QLMMainWindowGroup& face,
                                                       QLMUserPreferences& group, CPWindowOwner* owner)
    : QLMMainWindowDisplay(window, itemId, displayId, container, &face), fFace(face), fGroup(group), fOwner(owner)
{
}

QLMMainWindowGroupeDisplay::~QLMMainWindowGroupeDisplay() { LeaveMainWindow(); }

CPResourceSet* QLMMainWindowGroupeDisplay::GetModuleDisplaySet() const { return fGroup.GetModuleDisplayPrefsSet(); }

void QLMMainWindowGroupeDisplay::GetTitle(StringPtr out) const { fFace.GetFileName(out); }

void QLMMainWindowGroupeDisplay::InstallMenus()
{
    QLMRemoveDisplayMenus();
    QLMMainWindowDisplay::InstallMenus();
    fGroupMenuRef = CPMenuBar().InsertMenu(kGroupMenu, kGroupMenu, kMenusBefore);
}

void QLMMainWindowGroupeDisplay::RemoveMenus()
{
    // Zero means no menu is in the bar, so a second call does nothing.
    if (fGroupMenuRef)
        CPMenuBar().RemoveMenu(fGroupMenuRef);
    fGroupMenuRef = 0;
}

int32_t QLMMainWindowGroupeDisplay::InstallOwnMenus(int16_t editDefinition, int16_t menu)
{
    // The qualified call keeps to this class's version: a derived InstallMenus calls this method,
    // and a virtual call would come straight back to it.
    QLMMainWindowGroupeDisplay::InstallMenus();
    CPMenuBar bar;
    int32_t ref = 0;
    if (bar.GetMenuRef(2, ref))
        bar.ClearMenu(ref, editDefinition);
    // Both menus go in before menu 3, so the group's, inserted first, stands ahead of the
    // display's own.
    return bar.InsertMenu(menu, menu, kMenusBefore);
}

void QLMMainWindowGroupeDisplay::RemoveOwnMenus(int32_t& menuRef)
{
    CPMenuBar bar;
    if (const int32_t subMenu = GetSubDisplayMenu()) {
        bar.RemoveMenu(subMenu);
        SetSubDisplayMenu(0);
    }
    int32_t ref = 0;
    // The group menu's reference tells whether the menus were installed, so it must be read before
    // RemoveMenus below zeroes it. A display that has not installed its menus leaves the Edit menu
    // alone.
    if (GetGroupMenu() && bar.GetMenuRef(2, ref))
        bar.ClearMenu(ref, 130);
    if (menuRef)
        bar.RemoveMenu(menuRef);
    menuRef = 0;
    QLMMainWindowGroupeDisplay::RemoveMenus();
}

// False leaves both flags untouched, so the caller can ask the base class. A row without marks
// keeps the caller's mark while still setting the enabled flag.
bool QLMGroupeCommandStatus(const QLMMainWindow& window, const QLMGroupeCommand& row, bool& enabled, bool& marked)
{
    if (row.status == QLMGroupeCommand::none)
        return false;
    const bool hasGroup = window.GetGroup() != nullptr;
    switch (row.status) {
    case QLMGroupeCommand::always:
        enabled = true;
        break;
    case QLMGroupeCommand::disabled:
        enabled = false;
        break;
    case QLMGroupeCommand::tva:
        // The group is tested first, since a window without one gives null here.
        enabled = hasGroup && window.GetGroup()->SupportsTVA();
        break;
    default:
        enabled = hasGroup;
        break;
    }
    if (row.marks[0])
        marked = std::find(std::begin(row.marks), std::end(row.marks), window.GetDisplayId()) != std::end(row.marks);
    return true;
}

namespace {
// "Date d'historique de travail…" of "Fichier".
constexpr CPCommandID kWorkingHistoryCommand = 1034;
} // namespace

bool QLMShowsGroupeDisplay(const QLMGroupeCommand& row)
{
    // A display the factory does not build would leave the area empty: the
    // group's own handler answers instead (a record chooser, then its detail).
    return row.execution == QLMGroupeCommand::show && QLMFindDisplayRow(row.displayId);
}

bool QLMMainWindowGroupeDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // A group has no working-history date: each account's displays have theirs.
    if (command == kWorkingHistoryCommand) {
        enabled = marked = false;
        return true;
    }
    const QLMGroupeCommand* row = QLMFindGroupeCommand(command);
    if (row && QLMGroupeCommandStatus(GetMainWindow(), *row, enabled, marked))
        return true;
    return QLMMainWindowDisplay::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupeDisplay::RunLeftToGroup(CPCommandID command)
{
    const QLMGroupeCommand* row = QLMFindGroupeCommand(command);
    // Two cases qualify: a row marked pass, and a show row whose display the factory has no row
    // for. Both are the ones ExecuteCommand below hands to the base class.
    const bool left = row && row->status != QLMGroupeCommand::none &&
                      (row->execution == QLMGroupeCommand::pass ||
                       (row->execution == QLMGroupeCommand::show && !QLMShowsGroupeDisplay(*row)));
    return left && fGroup.DoCommand(command);
}

bool QLMMainWindowGroupeDisplay::ExecuteCommand(CPCommandID command)
{
    if (command == kWorkingHistoryCommand)
        return true;
    const QLMGroupeCommand* row = QLMFindGroupeCommand(command);
    if (!row || row->execution == QLMGroupeCommand::pass ||
        (row->execution == QLMGroupeCommand::show && !QLMShowsGroupeDisplay(*row)))
        return QLMMainWindowDisplay::ExecuteCommand(command);
    // The window may replace this display: nothing of it is touched after.
    if (row->execution == QLMGroupeCommand::show)
        GetMainWindow().ShowDisplay(row->displayId, false);
    // A row that is neither pass nor show also ends here, reported as handled with no action.
    return true;
}
