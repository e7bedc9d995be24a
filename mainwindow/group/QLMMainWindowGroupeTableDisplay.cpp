/*
 * Builds the toolbar strip of the group's tables and keeps its controls in step with the table.
 * QLMBuildGroupeTableToolbar returns pointers to the controls that change later, and the other
 * functions take that struct and skip a control that is null, since a strip need not hold them
 * all.
 */
#include "mainwindow/group/QLMMainWindowGroupeTableDisplay.h"

#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"
#include "mainwindow/framework/QLMBilanLinesSegmentedControl.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "ui/CPViewToolbarView.h"

namespace {
// The standard strip of a table: the analyses' one.
constexpr const char* kTableStrip = "analyse";
constexpr int16_t kLinesModes = 5;
} // namespace

// Each cast gives null when the group has no such set or the set is of another type, so users of
// the three pointers must test them.
QLMGroupeTableSets::QLMGroupeTableSets(const QLMUserPreferences& group)
    : layouts(dynamic_cast<QLMTablePrefsSet*>(group.FindGroupSet(CPFourCC("CALC")))),
      positions(dynamic_cast<QLMWindowPosSet*>(group.FindGroupSet(CPFourCC("WPOS")))),
      pageSetups(dynamic_cast<QLMPageSetupSet*>(group.FindGroupSet(CPFourCC("FMTX"))))
{
}

QLMGroupeTableControls QLMBuildGroupeTableToolbar(CPViewToolbarView& strip, const QLMGroupeTableToolbarPeers& peers,
                                                  int16_t lineMode, int32_t months, const CPPeriod& period)
{
    QLMCompteToolbarPeers makerPeers;
    makerPeers.module = peers.module;
    makerPeers.broadcaster = peers.broadcaster;
    makerPeers.tableView = peers.tableView;
    makerPeers.currencies = peers.group;
    const QLMCompteToolbarMaker maker(makerPeers, peers.window, strip);
    QLMGroupeTableControls controls;
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar(peers.rows ? peers.rows : kTableStrip)) {
        switch (item.kind) {
        case QLMCompteToolbarKind::lines: {
            // A table with its own lines control adds it through this callback. `controls.lines`
            // then stays null, and QLMSelectGroupeTableLines does nothing for that table.
            if (peers.lines) {
                peers.lines(strip, item);
                break;
            }
            auto lines = std::make_unique<QLMBilanLinesSegmentedControl>(peers.module, peers.window, &strip,
                                                                         item.pane, item.left, item.top, item.width,
                                                                         item.height, item.autoresize, 0);
            // Read before the move gives the control to the strip; the pointer stays usable only
            // as long as the strip keeps the control.
            controls.lines = lines.get();
            CPControl& added = strip.AddControl(std::move(lines), item.placement);
            // SizeBy takes differences: an item 120 wide with a control 100 wide grows it by 20,
            // and a negative difference shrinks it.
            added.SizeBy(int16_t(item.width - added.GetWidth()), int16_t(item.height - added.GetHeight()), false);
            QLMSelectGroupeTableLines(controls, lineMode);
            break;
        }
        case QLMCompteToolbarKind::period: controls.period = &maker.AddPeriod(item, months, true); break;
        case QLMCompteToolbarKind::periodText: controls.periodText = &maker.AddPeriodText(item, period); break;
        case QLMCompteToolbarKind::currency: controls.currency = &maker.AddCurrency(item); break;
        // Buttons and push buttons are not returned, as nothing here updates them afterwards.
        case QLMCompteToolbarKind::button: maker.AddButton(item); break;
        case QLMCompteToolbarKind::push: maker.AddPush(item); break;
        // Other kinds, such as a pull-down, are left out of a table's strip.
        default: break;
        }
    }
    return controls;
}

void QLMUpdateGroupeTablePeriod(const QLMGroupeTableControls& controls, int32_t months)
{
    if (controls.periodText)
        controls.periodText->UpdateText();
    if (controls.period)
        controls.period->SelectMonths(months);
}

// Modes are segment numbers from 1 to 5; 0 or 6 leaves the selection as it was.
void QLMSelectGroupeTableLines(const QLMGroupeTableControls& controls, int16_t mode)
{
    if (controls.lines && mode >= 1 && mode <= kLinesModes)
        controls.lines->SelectSegment(mode);
}

CPMenuButton* QLMGroupeTableCurrencyButton(const QLMGroupeTableControls& controls) { return controls.currency; }

void QLMRefillGroupeTableCurrencies(const QLMGroupeTableControls& controls)
{
    if (controls.currency)
        controls.currency->Refill();
}
