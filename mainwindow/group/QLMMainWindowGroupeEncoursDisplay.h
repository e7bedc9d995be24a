// Displays 3033 and 3043 ("Encours" of the clients and of the suppliers): the
// planned operations of the group's clients or suppliers in the accounts of
// the outstanding amounts' module, as the group's detail list under a strip
// of notes, enclosures, currency and columns, with the "Détail" menu. Shown
// without a saved state it keeps the list as it is; the state brings back
// the columns, scroll, selection and an applied mask. "Voir dans la Liste"
// shows the account's register at the next idle tick, then the operation.
#pragma once

#include "mainwindow/group/QLMMainWindowGroupeDetailDisplay.h"

class QLMMainWindowGroupeEncoursDisplay : public QLMMainWindowGroupeDetailDisplay {
public:
    void Refresh() override {}
    // The account's entry and its register are posted; the operation is shown once the register is built, else a beep.
    void ShowOperationInList(QLMCompte& compte, uint32_t opId) override;

protected:
    QLMMainWindowGroupeEncoursDisplay(QLMDetailFilter* filter, QLMMainWindow& window, int16_t itemId,
                                      int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
                                      QLMUserPreferences& group);
};

class QLMMainWindowGroupeEncoursClientsDisplay final : public QLMMainWindowGroupeEncoursDisplay {
public:
    QLMMainWindowGroupeEncoursClientsDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                             CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
};

class QLMMainWindowGroupeEncoursFournisseursDisplay final : public QLMMainWindowGroupeEncoursDisplay {
public:
    QLMMainWindowGroupeEncoursFournisseursDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                  CPPane& container, QLMMainWindowGroup& face,
                                                  QLMUserPreferences& group);
};

void QLMRegisterGroupeEncoursDisplays(QLMDisplayMakers& makers);
