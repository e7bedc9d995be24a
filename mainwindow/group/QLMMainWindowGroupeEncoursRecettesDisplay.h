// The outstanding receipts and expenses (displays 3086 and 3096, "Encours"):
// the planned operations of the group's receipt (or expense) categories in
// every account, whatever their date, in the group's detail list under the
// family's bar, with the notes, enclosures, currency and columns items and
// the "Détail" menu. Shown afresh the list stands as the detail built it;
// coming back through the history it takes its sort, columns, scroll and
// selection back. An opened operation shows in its account's register.
#pragma once

#include "mainwindow/group/QLMMainWindowGroupeDetailDisplay.h"

class QLMMainWindowGroupeEncoursDisplay : public QLMMainWindowGroupeDetailDisplay {
public:
    ~QLMMainWindowGroupeEncoursDisplay() override;

    // The detail's sort rides in the state beside its columns.
    void Refresh() override {}
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;

protected:
    QLMMainWindowGroupeEncoursDisplay(QLMDetailFilter* filter, QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                      CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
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
