// What the group's and the account's detail displays share: their toolbar
// strip built from its rows, and their history state (the search's mask when
// there is one, the columns, the first visible line and the selected lines),
// and the jump from a listed operation to its account's register.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPTypes.h"

#include <memory>

class CPImageButton;
class CPMenuButton;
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

// The strip's items a display keeps.
struct QLMDetailToolbarItems {
    CPImageButton* criteria = nullptr;
    CPImageButton* newWindow = nullptr;
    QLMDevisesPopUpButton* currency = nullptr;
    // The note and enclosure pull-downs, which send 9012 and 9011 to the detail.
    CPMenuButton* notes = nullptr;
    CPMenuButton* enclosures = nullptr;
};

class QLMDetailDisplayParts {
public:
    static void BuildToolbar(const char* toolbar, const QLMCompteToolbarPeers& peers, CPWindow* window,
                             CPViewToolbarView& strip, QLMDetailToolbarItems& items);
    // The item chosen in a pull-down, which is cleared for the next click; 0 for none.
    static int16_t TakeChoice(CPMenuButton* pullDown);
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
