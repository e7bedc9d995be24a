// Displays 3121 and 3122, "Calcul de TVA": the group's VAT return, its boxes
// by declaration period, under the VAT family's bar, with the lower pane of a
// table display. Its strip holds "Justification", "Nouvelle déclaration",
// the currency pop-up and the fitting button; while shown, "Édition" comes
// from 5601 and the menu "TVA" (5600) stands before menu 3. "Justification"
// hands the first selected period to the justification (3123) and
// "Déclarations…" leads to the declarations (3124), each at the next idle tick.
#pragma once

#include "business/vat/QLMUserTVA.h"
#include "core/CPPeriod.h"
#include "mainwindow/group/QLMMainWindowGroupeTableWithSubViewDisplay.h"

class QLMDevisesPopUpButton;
class QLMDisplayMakers;

// The VAT return under the names the table displays ask of their model; it
// has no lines mode and no period of its own.
class QLMGroupeTVAModel : public QLMUserTVA {
public:
    explicit QLMGroupeTVAModel(QLMUserPreferences& group) : QLMUserTVA(group) {}

    CPTable& GetAnalyseTable() { return GetTable(); }
    CPTableTopLeft& GetAnalyseTopLeft() { return GetTopLeft(); }
    CPTableHeader& GetAnalyseColumns() { return GetColumns(); }
    CPTableHeader& GetAnalyseRows() { return GetRows(); }
    void OpenView(CPWindow* window) { OpenModule(window); }
    int16_t GetLineMode() const { return 0; }
    int32_t GetMonthCount() const { return 0; }
    using QLMUserTVA::GetPeriod;
    const CPPeriod& GetPeriod() const { return fNoPeriod; }
    virtual void PeriodChanged() {}
    virtual void RefreshCurrency() {}
    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
    CPMenuButton* GetCurrencyPopUp() final { return GetCurrencyPopUpButton(); }

private:
    CPMonthPeriod fNoPeriod;
};

class QLMMainWindowGroupeCalculTVADisplay : public QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeTVAModel> {
public:
    static constexpr int16_t kTVAMenu = 5600;
    static constexpr int16_t kEditMenu = 5601;
    static constexpr int16_t kJustificationDisplay = 3123;
    static constexpr int16_t kDeclarationsDisplay = 3124;

    QLMMainWindowGroupeCalculTVADisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                        QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeCalculTVADisplay() override;

    static void Register(QLMDisplayMakers& makers);

    // The period's parameters left pending in the main window, then the justification shown.
    void ShowJustification(const QLMTVAReportInfos& infos) override;
    void ShowDeclarations() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    CPMenuButton* GetCurrencyPopUpButton() override;
    void RefreshCurrency() override;

    QLMDevisesPopUpButton* GetCurrencyPopUpOfStrip() const { return fCurrency; }

private:
    QLMDevisesPopUpButton* fCurrency = nullptr; // the strip's
};
