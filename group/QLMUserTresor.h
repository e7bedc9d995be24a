// The treasury of the whole group: the bank, real and final balances of the
// accounts marked for treasury, as the group totals cumulate them in the main
// currency, over a run of months. The curve, its settings (the account
// treasury's record, kept in the group), scale, selection, commands and views
// are the ones the account's treasury shares (QLMTresorCurve); the module
// adds the group's zooms, its title and the detail of the group's operations.
// Its views (group/QLMUserTresorViews) record themselves here and listen to
// its 'TRES' messages.
#pragma once

#include "account/tresor/QLMTresorCurve.h"
#include "group/QLMUserModule.h"

class CPMenuButton;
class QLMUserTotaux;

class QLMUserTresor : public QLMUserModule, public QLMTresorCurve {
public:
    static constexpr uint8_t kKind = 4;
    static constexpr int16_t kModuleId = 1016;

    // isMain: the group's treasury module, whose settings the group keeps.
    QLMUserTresor(QLMUserPreferences& group, bool isMain);
    ~QLMUserTresor() override;

    // The curve's keys beside the command handler's events.
    using QLMUserModule::HandleKey;
    using QLMTresorCurve::HandleKey;

    // --- Overrides of the module bases
    void SetOperationStates(bool planned, bool committed, bool cleared) override;
    bool IsPlannedShown() const override { return fPrefs.Get(QLMCompteTresorPrefs::showPrevu) != 0; }
    bool IsCommittedShown() const override { return fPrefs.Get(QLMCompteTresorPrefs::showEngage) != 0; }
    bool IsClearedShown() const override { return fPrefs.Get(QLMCompteTresorPrefs::showPointe) != 0; }
    void SetCurrency(DeviseCode code) override;
    DeviseCode GetCurrency() const override { return fPrefs.Get(QLMCompteTresorPrefs::devise); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    OSType GetElementCode() const override { return CPFourCC("eTre"); }
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // --- The curve's owner
    QLMTotaux* GetCurveTotaux() const override;
    const QLMCompteGroup* GetCurveGroup() const override;
    DeviseCode GetAmountsCurrency() const override;
    // A quarter of a pixel a thousand a zoom step.
    double VerticalScaleOfZoom(int16_t zoom) const override { return zoom * 0.25 / 1000.0; }
    // 2 less, but 1 below 4; none below 2.
    int16_t ReducedVerticalZoom(int16_t zoom) const override;
    bool CanReduceVertically(int16_t zoom) const override { return zoom > 1; }
    void GetCurveTitle(StringPtr out) const override;

    // --- The module
    // Opens the closed accounts it sums, opens in the window (none: its own,
    // titled "^1 (Trésorerie globale)"), computes the chart and selects today.
    virtual void Show(CPWindow* window);
    // The display's currency pop-up; null without one.
    virtual CPMenuButton* GetCurrencyPopUp() { return nullptr; }
    virtual DeviseCode GetSelectedCurrency();
    virtual void UpdateCurrencyPopUp(DeviseCode code);
    // The operations up to the selected day (upToDate or no range), else those of the range.
    virtual void OpenDetail(bool upToDate);
    // first 0: every operation up to last; here in a detail window of its own.
    virtual void OpenDetailOf(int16_t states, CPDate first, CPDate last);

    QLMUserTotaux* GetTotaux() const;

private:
    bool fIsMain;
};
