#include "editors/QLMOpenEventsDialog.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMEntryRules.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kEventsDialog = 1200;
constexpr int16_t kActivated = 59, kPostponed = 60, kDeleted = 61;
constexpr int16_t kFirstStateColor = 3; // planned, committed, cleared

} // namespace

QLMOpenEventsListItem::QLMOpenEventsListItem(CPDialog& dialog, int16_t index, QLMOpenEvents& events,
                                             QLMEntryGroup* group)
    : CPDialogListItem(dialog, index), fEvents(events), fGroup(group)
{
    SetSingleSelection(false);
    if (events.GetCount() > 0)
        AddEmptyRows(int16_t(events.GetCount()));
}

StringPtr QLMOpenEventsListItem::GetStateText(const QLMOpenEvent& event, StringPtr out)
{
    return CPGetIndString(kQLMEntryTexts, event.skip ? kDeleted : event.leave ? kPostponed : kActivated, out);
}

void QLMOpenEventsListItem::DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected)
{
    if (row < 0 || uint32_t(row) >= fEvents.GetCount())
        return;
    QLMOpenEvent event;
    fEvents.GetItem(uint32_t(row + 1), event);
    env.SetForeColor(65535, 65535, 65535);
    env.PaintRect(rect);
    env.SetFont(0, 12, 0, 0);
    RGBColor color = env.GetDefaultForeColor();
    if (!selected && event.kind != kQLMEventTitres && fGroup)
        fGroup->GetColor(int16_t(kFirstStateColor + std::min<int>(event.status, 2)), color);
    env.SetForeColor(color.red, color.green, color.blue);
    Str255 date, today, text, state;
    CPDateToPString(event.date, date);
    CPDateToPString(CPGetCurrentDate(), today);
    const int16_t dateWidth = int16_t(env.TextWidth(today) + 8);
    GetStateText(event, state);
    const int16_t stateWidth = int16_t(env.TextWidth(state) + 8);
    QLMGetOpenEventText(event, text);
    const int16_t baseline = int16_t(rect.bottom - 3);
    env.MoveTo(int16_t(rect.left + 3), baseline);
    env.DrawString(date);
    CPTruncateTextToWidth(env, text, int16_t(rect.right - rect.left - dateWidth - stateWidth - 6), false, true);
    env.MoveTo(int16_t(rect.left + 3 + dateWidth), baseline);
    env.DrawString(text);
    env.DrawStringRight(int16_t(rect.right - 3), baseline, state);
    if (selected)
        HiliteRow(env, row, rect);
}

QLMOpenEventsDialog::QLMOpenEventsDialog() : CPDialog(kEventsDialog, 0, nullptr, 1, 2) {}

QLMOpenEventsDialog::~QLMOpenEventsDialog() = default;

bool QLMOpenEventsDialog::Run(QLMCompte& compte, QLMOpenEvents& events, QLMEntryGroup* group)
{
    QLMOpenEventsListItem list(*this, 3, events, group);
    Str255 title, name;
    GetTitle(title);
    compte.GetName(name);
    CPReplaceParam(title, '1', name);
    SetTitle(title);
    Show();
    for (;;) {
        int16_t first = -1;
        const bool any = list.GetFirstSelectedRow(first);
        for (int16_t button = 4; button <= 6; ++button)
            EnableItem(button, any);
        const int16_t hit = WaitForAction();
        if (hit == -1)
            continue;
        if (hit == 1) {
            if (Validate())
                return true;
            continue;
        }
        if (hit >= 4 && hit <= 6) {
            std::vector<uint32_t> rows;
            int16_t row = -1;
            for (bool more = list.GetFirstSelectedRow(row); more; more = list.GetNextSelectedRow(row))
                rows.push_back(uint32_t(row + 1));
            for (uint32_t index : rows) {
                if (hit == 4)
                    QLMLeaveOpenEvent(events, index);
                else if (hit == 5)
                    QLMSkipOpenEvent(events, index);
                else
                    QLMClearOpenEvent(events, index);
            }
            list.ReloadRows();
            continue;
        }
        if (DoItemHit(hit))
            return false;
    }
}
