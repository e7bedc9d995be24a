// Displays 3034 "Situation Client" and 3044 "Situation Fournisseur": the
// account statement of one client or supplier as a print preview under the
// family's bar. The third party comes, in this order, from the one a list
// handed over through the main window, from the display's saved state (even
// none), or from the user's choice among the group's clients or suppliers;
// every account is opened without a window before the statement renders.
#pragma once

#include "business/reports/QLMCompteTiersReport.h"
#include "mainwindow/group/QLMMainWindowGroupePrintPreviewDisplay.h"

class CPMenuResourceSet;
class QLMDisplayMakers;
class QLMMainWindowGroup;

template <class R>
class QLMMainWindowGroupeCompteTiersDisplay_T : public QLMMainWindowGroupePrintPreviewDisplay_T<R, QLMUserPreferences> {
public:
    using Base = QLMMainWindowGroupePrintPreviewDisplay_T<R, QLMUserPreferences>;

    QLMMainWindowGroupeCompteTiersDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                            CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeCompteTiersDisplay_T() override;

    // The choice among the group's third parties of the display's type; cancelled, nothing changes.
    void ChooseParameters() override;
    // The handed-over third party, else the choice.
    void Refresh() override;
    // Page and zoom; then the handed-over third party, the state's, else the choice.
    void ApplyDisplayState(const QLMDisplayState& state) override;
    // Page, zoom and the third party.
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    // The statement of that third party, every account opened first.
    void ShowTiers(ResID tiers);
    // The states are kept under the group's face, which the window forgets when the group closes.
    void* GetDocument() const override { return fFace; }

protected:
    // The modal choice (prompt over the subset, id preselected); false when cancelled.
    virtual bool AskTiers(ConstStringPtr prompt, CPMenuResourceSet& subset, int16_t& id);

private:
    QLMUserPreferences& fGroup;
    QLMMainWindowGroup* fFace;
};

class QLMMainWindowGroupeCompteClientDisplay : public QLMMainWindowGroupeCompteTiersDisplay_T<QLMCompteClientReport> {
public:
    using QLMMainWindowGroupeCompteTiersDisplay_T::QLMMainWindowGroupeCompteTiersDisplay_T;
    static void Register(QLMDisplayMakers& makers);
};

class QLMMainWindowGroupeCompteFournisseurDisplay
    : public QLMMainWindowGroupeCompteTiersDisplay_T<QLMCompteFournisseurReport> {
public:
    using QLMMainWindowGroupeCompteTiersDisplay_T::QLMMainWindowGroupeCompteTiersDisplay_T;
    static void Register(QLMDisplayMakers& makers);
};

extern template class QLMMainWindowGroupeCompteTiersDisplay_T<QLMCompteClientReport>;
extern template class QLMMainWindowGroupeCompteTiersDisplay_T<QLMCompteFournisseurReport>;
