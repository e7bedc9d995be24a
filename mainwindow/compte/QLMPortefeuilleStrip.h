#pragma once
// The portfolio's strip, the account's and the group's: the "portefeuille"
// items (quotes, period, its text, currency, layout) and the controls the
// display follows the period and the currency with.

class CPMainWindowPeriodStaticText;
class CPMonthPeriod;
class QLMCompteToolbarMaker;
class QLMDevisesPopUpButton;
class QLMPeriodSegmentedControl;

class QLMPortefeuilleStrip {
public:
    void Build(const QLMCompteToolbarMaker& maker, const CPMonthPeriod& period);
    // The period's text and its months again.
    void UpdatePeriod(const CPMonthPeriod& period) const;
    // Before the strip's panes go.
    void Forget() { *this = QLMPortefeuilleStrip(); }

    QLMPeriodSegmentedControl* period = nullptr;
    CPMainWindowPeriodStaticText* periodText = nullptr;
    QLMDevisesPopUpButton* currency = nullptr;
};
