// What the group's and the account's detail displays share: their toolbar
// strip built from its rows, and their history state (the search's mask when
// there is one, the columns, the first visible line and the selected lines),
// and the jump from a listed operation to its account's register.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPTypes.h"

#include <memory>

class CPImageButton;
class CPViewToolbarView;
class CPWindow;
class QLMCompte;
class QLMDetail;
class QLMMainWindow;
class QLMDevisesPopUpButton;
class QLMDisplayState;
class QLMSearchDetail;
class QLMUserPreferences;
struct QLMCompteToolbarPeers;

class QLMDetailDisplayParts {
public:
    // The criteria, new-window and currency items are handed back.
    static void BuildToolbar(const char* toolbar, const QLMCompteToolbarPeers& peers, CPWindow* window,
                             CPViewToolbarView& strip, CPImageButton*& criteria, CPImageButton*& newWindow,
                             QLMDevisesPopUpButton*& currency);
    // "Nouvelle recherche" (4400) and "Nouvelle fenêtre" (4401), always
    // enabled; false for any other command.
    static bool GetSearchCommandStatus(CPCommandID command, bool& enabled);
    static bool DoSearchCommand(QLMSearchDetail& detail, CPCommandID command);
    static std::unique_ptr<QLMDisplayState> NewState(QLMSearchDetail& detail);
    // The columns, scroll and selection; the search is the display's own to apply first.
    static void ApplyListState(QLMDetail& detail, const QLMDisplayState& state);
    // The account's entry selected in the sidebar and its register shown on the operation; an account
    // the group does not hold changes nothing.
    static void ShowOperationInList(QLMMainWindow& window, QLMUserPreferences* group, QLMCompte& compte,
                                    uint32_t opId);
};
