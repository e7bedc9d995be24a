/*
 * Gives the displays of one account their common menus, title and command handling. A command is
 * looked up in the account view table and the group table, and what neither handles goes to
 * QLMMainWindowDisplay. Menu refs kept in the object link each insertion to its later removal, and
 * a display's own menu and edit definition are wrapped around the two account menus. Showing
 * another display can delete this one, so such paths finish with the window and local values
 * alone.
 */
#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"

#include "account/QLMCompte.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowServices.h"
#include "core/CPFilePath.h"
#include "core/CPUnicode.h"
#include "mainwindow/compte/QLMCompteViewCommands.h"
#include "mainwindow/group/QLMGroupeCommands.h"
#include "storage/CPResourceSet.h"
#include "ui/CPMenuBar.h"

#include <algorithm>

// The first matching row wins. Null means the command is not an account view command, and callers
// use that as their test.
const QLMCompteViewCommand* QLMFindCompteViewCommand(CPCommandID command)
{
    const auto rows = QLMCompteViewCommands();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [command](const QLMCompteViewCommand& row) { return row.command == command; });
    return found == rows.end() ? nullptr : &*found;
}

QLMMainWindowCompteDisplay::QLMMainWindowCompteDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                       CPPane& container, QLMMainWindowCompte& face,
                                                       QLMCompte& compte)
    : QLMMainWindowDisplay(window, itemId, displayId, container, &face), fFace(face), fCompte(compte)
{
}

void QLMMainWindowCompteDisplay::ShowCompteDisplay(int16_t displayId, bool entryShowsDisplay)
{
    QLMMainWindow& window = GetMainWindow();
    QLMMainWindowGroup* group = window.GetGroup();
    ResID compteId = 0;
    int16_t item = 0;
    // Each test fills what the next one needs: the group gives the account id, and the id gives
    // the window's item. Any failure returns before the window is changed.
    if (!group || !group->GetCompteIdOfCompte(fFace, compteId) || !window.FindCompteItem(compteId, item))
        return;
    window.ShowDocumentItem(item, entryShowsDisplay, true);
    window.ShowDisplay(displayId, false);
}

CPResourceSet* QLMMainWindowCompteDisplay::GetModuleDisplaySet() const { return fCompte.GetSetOfType(CPFourCC("MODD")); }

void QLMMainWindowCompteDisplay::GetTitle(StringPtr out) const
{
    CPFileSpec spec;
    fFace.GetFileSpec(spec);
    CPUTF8StringToPString(CPGetUTF8FileName(spec, false), out);
}

void QLMMainWindowCompteDisplay::InstallMenus()
{
    CPMenuBar bar;
    // The previous display's menus go, with any menu that answers no id.
    QLMRemoveDisplayMenus();
    QLMMainWindowDisplay::InstallMenus();
    // Both menus go in before menu 3, so the later one lands between the earlier one and menu 3:
    // the bar reads 1000, 2000, 3. A display's own menu, inserted afterwards in the same way,
    // follows 2000.
    fGroupMenuRef = bar.InsertMenu(kGroupMenu, kGroupMenu, kMenusBefore);
    fCompteMenuRef = bar.InsertMenu(kCompteMenu, kCompteMenu, kMenusBefore);
}

namespace {
// Removes the menu when it is in the bar and clears the ref.
void RemoveMenuOf(int32_t& ref)
{
    // Zero stands for a menu that is not inserted, so removing twice does nothing.
    if (ref)
        CPMenuBar().RemoveMenu(ref);
    ref = 0;
}
} // namespace

void QLMMainWindowCompteDisplay::RemoveMenus()
{
    RemoveMenuOf(fCompteMenuRef);
    RemoveMenuOf(fGroupMenuRef);
}

void QLMMainWindowCompteDisplay::InstallDisplayMenus(int16_t editDefinition, int16_t menu)
{
    // The qualified name bypasses virtual dispatch. Derived InstallMenus overrides call this
    // method, so an unqualified call would come back here without end.
    QLMMainWindowCompteDisplay::InstallMenus();
    RefillEditMenu(editDefinition);
    fDisplayMenuRef = CPMenuBar().InsertMenu(menu, menu, kMenusBefore);
}

void QLMMainWindowCompteDisplay::RemoveDisplayMenus()
{
    // The name resolves in this class and means 130, even when the derived display declares a
    // constant of the same name, such as 9001 in the detail display.
    RefillEditMenu(kEditMenuDefinition);
    RemoveMenuOf(fDisplayMenuRef);
    // Qualified for the same reason as in InstallDisplayMenus: the derived override calls this
    // method.
    QLMMainWindowCompteDisplay::RemoveMenus();
}

void QLMMainWindowCompteDisplay::RefillEditMenu(int16_t definition)
{
    CPMenuBar bar;
    int32_t ref = 0;
    // The ref is looked up at each call and not kept; when the bar has no menu 2, nothing is
    // changed.
    if (bar.GetMenuRef(kEditMenu, ref))
        bar.ClearMenu(ref, definition);
}

void QLMMainWindowCompteDisplay::ShowGroupInSidebar()
{
    QLMMainWindow& window = GetMainWindow();
    if (window.GetDocumentItemId() == kQLMGroupItem)
        return;
    window.ShowDocumentItem(kQLMGroupItem, true, true);
}

bool QLMMainWindowCompteDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (const QLMCompteViewCommand* row = QLMFindCompteViewCommand(command)) {
        const QLMMainWindow& window = GetMainWindow();
        enabled = window.GetCurrentCompte() != nullptr;
        // With display 2300 showing, a row whose displayId is 2300 is marked and the others are
        // not. A row with 0 names no display and is never marked.
        marked = row->displayId != 0 && window.GetDisplayId() == row->displayId;
        return true;
    }
    // The "Groupe" menu's displays, as the group's own displays answer them.
    if (const QLMGroupeCommand* row = QLMFindGroupeCommand(command);
        row && QLMShowsGroupeDisplay(*row) && QLMGroupeCommandStatus(GetMainWindow(), *row, enabled, marked))
        return true;
    return QLMMainWindowDisplay::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowCompteDisplay::ReplacesDisplay(CPCommandID command)
{
    const QLMGroupeCommand* row = QLMFindGroupeCommand(command);
    return QLMFindCompteViewCommand(command) || (row && QLMShowsGroupeDisplay(*row));
}

bool QLMMainWindowCompteDisplay::RunLeftToCompte(CPCommandID command)
{
    const QLMCompteViewCommand* row = QLMFindCompteViewCommand(command);
    return row && !row->shows && fCompte.DoCommand(command);
}

bool QLMMainWindowCompteDisplay::ExecuteCommand(CPCommandID command)
{
    if (const QLMGroupeCommand* row = QLMFindGroupeCommand(command); row && QLMShowsGroupeDisplay(*row)) {
        QLMMainWindow& window = GetMainWindow();
        // Without a group the command is reported as not run, and the window stays as it is.
        if (!window.GetGroup())
            return false;
        // The group's item replaces this display: only the window is touched after.
        if (window.GetDocumentItemId() != kQLMGroupItem)
            window.ShowDocumentItem(kQLMGroupItem, true, true);
        window.ShowDisplay(row->displayId, false);
        return true;
    }
    if (const QLMCompteViewCommand* row = QLMFindCompteViewCommand(command)) {
        // Returning false lets QLMMainWindowCompteDisplay_T go on to RunLeftToCompte, which hands
        // such a row to the account.
        if (!row->shows)
            return false;
        QLMMainWindow& window = GetMainWindow();
        // The window may replace this display: nothing of it is touched after.
        if (window.GetCurrentCompte())
            window.ShowDisplay(row->displayId, false);
        // The command counts as handled even when there is no current account and nothing was
        // shown.
        return true;
    }
    return QLMMainWindowDisplay::ExecuteCommand(command);
}
