// What the treasury curve displays share, an account's and the group's: the
// curve's header, scroller, curve and rule under the strip (zooms, period,
// its text, currency), and the lower pane that shows the operations of the
// date or range the user chose on the curve (with the menu "Détail"), or a
// help text until then; the curve's scroll position and the chosen dates in
// the display state. ViewOf gives the type of each curve view built on the
// module.
#pragma once

#include "account/tresor/QLMTresorCurveViews.h"
#include "core/CPKeyEvent.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/compte/QLMMainWindowModulePaneDisplay.h"
#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "mainwindow/framework/QLMMainWindowCellViewer.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"

#include <memory>

class CPImagePullDownButton;
class QLMDevisesPopUpButton;
class QLMUserPreferences;

// The curve views as every treasury builds them.
template <class View>
using QLMTresorCurveView_T = View;

template <class Module, class Base, template <class> class ViewOf = QLMTresorCurveView_T>
class QLMMainWindowTresoDisplay_T : public QLMMainWindowModulePaneDisplay_T<Module, Base> {
public:
    using Parent = QLMMainWindowModulePaneDisplay_T<Module, Base>;
    using HeaderView = ViewOf<QLMTresorHeaderView>;
    using ScrollView = ViewOf<QLMTresorScrollView>;
    using CurveView = ViewOf<QLMTresorView>;
    using RuleView = ViewOf<QLMTresorRuleView>;
    static constexpr int16_t kHelpSubDisplay = QLMMainWindowDisplay::kFirstSubDisplay;
    static constexpr int16_t kDetailMenu = 9000;

    using Parent::Parent;
    ~QLMMainWindowTresoDisplay_T() override
    {
        QLMDeletePane(fRule);
        QLMDeletePane(fCurve);
        QLMDeletePane(fScroll);
        QLMDeletePane(fHeader);
        fAction = nullptr;
        fPeriodText = nullptr;
        fPeriod = nullptr;
        fCurrency = nullptr;
    }

    // The help text of the lower pane without a chosen date.
    static const char* HelpText()
    {
        return "Cliquez sur la courbe ou sélectionnez une\rplage de dates pour avoir le détail des opérations.";
    }

    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override
    {
        if (kind != kHelpSubDisplay)
            return nullptr;
        return this->NewMessage(container, HelpText());
    }
    bool HandleKey(const CPKeyEvent& event) override { return Module::HandleKey(event.charCode, event.modifiers); }

    // Hooks of the module: the chosen dates' operations follow the selection.
    void BroadcastSelection() override
    {
        Module::BroadcastSelection();
        if (fBuilt)
            FillLowerPane();
    }
    // In the lower pane, in place of what it showed.
    void OpenDetailOf(int16_t states, CPDate first, CPDate last) override
    {
        const bool visible = this->IsLowerPaneVisible();
        // A drag ends on the dates it already shows: the list is not loaded again.
        if (GetDetailSubDisplay() && states == fDetail.states && first == fDetail.first && last == fDetail.last &&
            (this->GetSubDisplayMenu() || !visible))
            return;
        QLMCellDetailRequest request = NewDetailRequest(states, first, last);
        request.reference = this->GetReferenceCurrency();
        request.display = this->GetDisplayCurrency();
        if (!QLMOpenDetailInLowerPane(*this, request))
            return;
        fDetail = {states, first, last};
    }

    CPMainWindowPeriodStaticText* GetPeriodText() const { return fPeriodText; }
    QLMPeriodSegmentedControl* GetPeriodSelector() const { return fPeriod; }
    // The operations of the chosen dates, or null.
    QLMMainWindowDetailSubDisplay* GetDetailSubDisplay() const
    {
        return dynamic_cast<QLMMainWindowDetailSubDisplay*>(this->GetSubDisplay());
    }

protected:
    // The filter and the group of the detail of those states between the dates (first 0: up to last).
    virtual QLMCellDetailRequest NewDetailRequest(int16_t states, CPDate first, CPDate last) = 0;
    // The chosen dates' operations, else the help text.
    virtual void FillLowerPane()
    {
        if (this->IsLowerPaneVisible() && this->IsSelectionChosen()) {
            this->OpenDetail(false);
            return;
        }
        if (!this->GetHelpSubDisplay())
            this->OpenSubDisplay(kHelpSubDisplay, this->IsShown() && this->IsLowerPaneVisible());
    }
    // From the display's constructor.
    void Build(const QLMModulePaneLayout& layout)
    {
        this->BuildPanes(layout);
        fBuilt = true;
        FillLowerPane();
    }
    bool IsBuilt() const { return fBuilt; }
    void BuildViews(CPWindow* window, const QLMModulePaneLayout& layout) override
    {
        CPContainerView* upper = &this->GetUpperContainer();
        Module& module = *this;
        fHeader = std::make_unique<HeaderView>(module, window, upper, layout.firstView, 0, CPViewToolbarView::kHeight,
                                               -1, kHeaderHeight, kCPWidthFollows | kCPBottomFlexible);
        fScroll = std::make_unique<ScrollView>(module, window, upper, layout.firstView + 1, 0,
                                               CPViewToolbarView::kHeight + kHeaderHeight, -1, -1,
                                               kCPWidthFollows | kCPHeightFollows);
        // The curve first: the scroller scrolls its first pane and keeps the rule beside it.
        fCurve = std::make_unique<CurveView>(module, window, fScroll.get(), layout.firstView + 2, kRuleWidth, 0, -1,
                                             -1, kCPWidthFollows | kCPHeightFollows);
        fRule = std::make_unique<RuleView>(module, window, fScroll.get(), layout.firstView + 3, 0, 0, kRuleWidth, -1,
                                           kCPHeightFollows);
    }
    // The strip's items of that toolbar, the currencies of the group.
    void BuildCurveStrip(const char* toolbar, QLMUserPreferences* currencies, CPViewToolbarView& strip)
    {
        QLMCompteToolbarPeers peers;
        peers.display = static_cast<QLMMainWindowDisplay*>(this);
        peers.currencies = currencies;
        const QLMCompteToolbarMaker maker(peers, this->GetMainWindow().GetWindow(), strip);
        for (const QLMCompteToolbarItem& item : QLMCompteToolbar(toolbar)) {
            switch (item.kind) {
            case QLMCompteToolbarKind::period:
                fPeriod = &maker.AddPeriod(item, this->GetPeriod().GetMonthCount(), true);
                break;
            // The zooms, horizontal then vertical.
            case QLMCompteToolbarKind::segments: maker.AddSegments(item); break;
            case QLMCompteToolbarKind::pullDown: fAction = &maker.AddPullDown(item); break;
            case QLMCompteToolbarKind::periodText:
                fPeriodText = &maker.AddPeriodText(item, this->GetPeriod());
                break;
            case QLMCompteToolbarKind::currency: fCurrency = &maker.AddCurrency(item); break;
            default: break;
            }
        }
    }
    // The period's text and its length's segment, after every change of the period and every showing.
    void UpdatePeriodText() override
    {
        if (fPeriodText)
            fPeriodText->UpdateText();
        if (fPeriod)
            fPeriod->SelectMonths(this->GetPeriod().GetMonthCount());
    }
    // The curve's scroll position, horizontal in the high half and vertical in
    // the low, and the dates the user had chosen, their operations again.
    void ApplyViewState(const QLMDisplayState& state) override
    {
        if (const uint32_t position = uint32_t(state.main.firstVisibleLine))
            fCurve->ScrollTo(int16_t(position >> 16), int16_t(position & 0xFFFF), false);
        if (state.value2) {
            const uint64_t dates = uint64_t(state.value2);
            this->SetSelectionDates(CPDate(dates >> 32), CPDate(dates & 0xFFFFFFFF));
            this->SetSelectionChosen(true);
            this->BroadcastSelection();
        }
    }
    void KeepViewState(QLMDisplayState& state) override
    {
        int16_t h = 0;
        int16_t v = 0;
        fCurve->GetScrollOrigin(h, v);
        state.main.firstVisibleLine = int32_t((uint32_t(uint16_t(h)) << 16) | uint16_t(v));
        CPDate first = 0;
        CPDate last = 0;
        this->GetSelectionDates(first, last);
        if (this->IsSelectionChosen())
            state.value2 = int64_t((uint64_t(uint32_t(first)) << 32) | uint32_t(last));
    }

    HeaderView& GetHeaderPane() const { return *fHeader; }
    ScrollView& GetScrollPane() const { return *fScroll; }
    CurveView& GetCurvePane() const { return *fCurve; }
    CPImagePullDownButton* GetActionPullDown() const { return fAction; }
    QLMDevisesPopUpButton* GetCurrencyPullDown() const { return fCurrency; }

private:
    static constexpr int16_t kHeaderHeight = 40;
    static constexpr int16_t kRuleWidth = 80;

    std::unique_ptr<HeaderView> fHeader;
    std::unique_ptr<ScrollView> fScroll;
    std::unique_ptr<CurveView> fCurve;
    std::unique_ptr<RuleView> fRule;
    // What the detail in the pane shows.
    struct {
        int16_t states = 0;
        CPDate first = 0, last = 0;
    } fDetail;
    // The strip's controls the display answers for.
    CPImagePullDownButton* fAction = nullptr;
    CPMainWindowPeriodStaticText* fPeriodText = nullptr;
    QLMPeriodSegmentedControl* fPeriod = nullptr;
    QLMDevisesPopUpButton* fCurrency = nullptr;
    bool fBuilt = false;
};
