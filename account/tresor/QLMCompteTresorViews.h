// The views of an account's treasury curve: the curve's views every
// treasury shares (QLMTresorCurveViews), built with the account and its
// module, a filler and the divider between the curve and the simulations.
// Each records itself in the module when built and clears that record when
// destroyed.
#pragma once

#include "account/tresor/QLMTresorCurveViews.h"
#include "ui/CPSplitView.h"

class QLMCompte;
class QLMCompteTresor;

// A shared curve view built as the account's views are: the account, then its
// module (the curve), then the pane's arguments.
template <class View>
class QLMCompteTresorView_T : public View {
public:
    template <class... PaneArgs>
    QLMCompteTresorView_T(QLMCompte&, QLMCompteTresor& tresor, PaneArgs... args) : View(tresor, args...)
    {
    }
    // As the group's: the module, then the pane's arguments.
    template <class... PaneArgs>
    QLMCompteTresorView_T(QLMCompteTresor& tresor, PaneArgs... args) : View(tresor, args...)
    {
    }
};

using QLMCompteTresorHeaderView = QLMCompteTresorView_T<QLMTresorHeaderView>;
using QLMCompteTresorScrollView = QLMCompteTresorView_T<QLMTresorScrollView>;
using QLMCompteTresorRuleView = QLMCompteTresorView_T<QLMTresorRuleView>;
using QLMCompteTresorView = QLMCompteTresorView_T<QLMTresorView>;

// Only records itself in the module.
class QLMCompteTresorFillerView : public CPPlacardView {
public:
    QLMCompteTresorFillerView(QLMCompteTresor& tresor, CPWindow* window, CPPaneContainer* parent, int32_t id,
                              int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMCompteTresorFillerView() override;

private:
    QLMCompteTresor& fTresor;
};

// The curve's scroller over the simulations list, each at least 100 pixels.
class QLMCompteTresorViewDivider : public CPOldSplitView {
public:
    QLMCompteTresorViewDivider(QLMCompteTresor& tresor, CPWindow* window, CPPaneContainer* parent, int32_t id,
                               int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMCompteTresorViewDivider() override;

    // The module's scroll view and its simulations list, or null.
    CPPane* GetFirstPane() const;
    CPPane* GetSecondPane() const;
    int32_t GetMinimumPaneSize(int16_t) const override { return kMinimumPaneSize; }
    static constexpr int32_t kMinimumPaneSize = 100;

private:
    QLMCompteTresor& fTresor;
};
