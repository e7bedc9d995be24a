// The group's outstanding amounts as its detail list under a strip of notes,
// enclosures, currency and columns, with the "Détail" menu: the planned
// operations of the clients (3033) or of the suppliers (3043) in the accounts
// of the outstanding amounts' module, and of the receipt (3086) or expense
// (3096) categories in every business account, whatever their date. Shown
// afresh the list stands as the detail built it; the history brings back its
// sort, columns, scroll, selection and an applied mask. "Voir dans la Liste"
// shows the account's register at the next idle tick, then the operation.
#pragma once

#include "mainwindow/group/QLMMainWindowGroupeDetailDisplay.h"

class QLMMainWindowGroupeEncoursDisplay : public QLMMainWindowGroupeDetailDisplay {
public:
    ~QLMMainWindowGroupeEncoursDisplay() override;

    void Refresh() override {}
    // The detail's sort rides in the state beside its columns.
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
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

class QLMMainWindowGroupeEncoursRecettesDisplay final : public QLMMainWindowGroupeEncoursDisplay {
public:
    QLMMainWindowGroupeEncoursRecettesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                              CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
};

class QLMMainWindowGroupeEncoursDepensesDisplay final : public QLMMainWindowGroupeEncoursDisplay {
public:
    QLMMainWindowGroupeEncoursDepensesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                              CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
};

void QLMRegisterGroupeEncoursDisplays(QLMDisplayMakers& makers);
