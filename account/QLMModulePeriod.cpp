/*
 * Reads, checks and changes a month period for several modules, and links a pop-up's items to a
 * group's currencies. QLMDoPeriodCommand tries the fixed month counts first, then the questions
 * and the steps. Its result says whether the command is known, while changed and moved say what
 * happened: a cancelled question returns true with changed false. The status function uses the
 * same table of counts, so the marked command is the one that would set the current count.
 */
#include "account/QLMModulePeriod.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "account/QLMCompteServices.h"
#include "records/CPRecordDates.h"
#include "ui/CPAskNumber.h"
#include "ui/CPPopUpButton.h"

#include <algorithm>

namespace {

constexpr int16_t kQuestionsList = 353;
constexpr int16_t kStartQuestion = 56;
constexpr int16_t kCountQuestion = 57;

// The month key (year × 12 + month − 1) of the last month a date holds whole.
int32_t LastWholeMonthKey()
{
    const CPDateParts last = CPGetDateParts(CPDate(UINT32_MAX));
    // One month is taken off because keys count months from 0, and one more because the last date
    // may fall inside an unfinished month. If that date were in February 2040, the key would be
    // 2040 × 12 + 2 − 2 = 24480, January 2040.
    return int32_t(last.year) * 12 + int32_t(last.month) - 2;
}

} // namespace

bool QLMMonthCountFits(const CPMonthPeriod& period, int32_t count)
{
    if (count < 0)
        return false;
    uint16_t m = 0, y = 0;
    period.GetStartMonth(m, y);
    // Compares the key of the period's last month. From March 2024, 12 months give 24288 + 3 − 1 +
    // 12 − 1 = 24301, February 2025.
    return int32_t(y) * 12 + int32_t(m) - 1 + std::max<int32_t>(count, 1) - 1 <= LastWholeMonthKey();
}

bool QLMAskPeriodStart(CPMonthPeriod& period)
{
    Str255 text;
    CPDateToPString(period.GetStart(), text);
    if (!CPAskTextFromList(kQuestionsList, kStartQuestion, text))
        return false;
    CPDate date = 0;
    if (!CPPStringToDate(text, date, false) || date == 0)
        return false;
    // Read before the start moves and set again after it, so the period keeps its length.
    const int32_t count = period.GetMonthCount();
    // Only the month and year of the date typed are used: 15 March starts the period in March.
    period.SetStartMonth(uint16_t(CPGetMonth(date)), uint16_t(CPGetYear(date)));
    period.SetMonthCount(count);
    return true;
}

bool QLMAskMonthCount(int32_t& count)
{
    // The question works on a copy, so a cancelled or refused answer leaves count unchanged.
    int32_t value = count;
    if (!CPAskNumberFromList(kQuestionsList, kCountQuestion, value) || value < 1)
        return false;
    count = value;
    return true;
}

bool QLMMonthCountOfCommand(CPCommandID command, int32_t& count)
{
    static constexpr int32_t kCounts[] = {3, 6, 9, 12, 24};
    if (command < 9110 || command > 9114)
        return false;
    // The table is indexed by the distance from 9110: 9113 gives entry 3, 12 months.
    count = kCounts[command - 9110];
    return true;
}

bool QLMGetPeriodCommandStatus(CPCommandID command, const CPMonthPeriod& period, bool& enabled, bool& marked)
{
    // Both are written before the command is recognised, so the caller's values are replaced even
    // when the result is false.
    enabled = true;
    marked = false;
    if (int32_t count = 0; QLMMonthCountOfCommand(command, count)) {
        marked = period.GetMonthCount() == count;
        return true;
    }
    return command == kQLMAskPeriodStartCommand || command == kQLMAskMonthCountCommand ||
           command == kQLMPeriodBackCommand || command == kQLMPeriodForwardCommand ||
           command == kQLMCurrencyPopupCommand;
}

bool QLMDoPeriodCommand(CPCommandID command, CPMonthPeriod& period, uint16_t modifiers, bool& changed, bool& moved)
{
    changed = moved = false;
    if (int32_t count = 0; QLMMonthCountOfCommand(command, count)) {
        period.SetMonthCount(count);
        changed = true;
        return true;
    }
    switch (command) {
    case kQLMAskPeriodStartCommand: changed = QLMAskPeriodStart(period); return true;
    case kQLMAskMonthCountCommand: {
        int32_t count = period.GetMonthCount();
        if (QLMAskMonthCount(count)) {
            period.SetMonthCount(count);
            changed = true;
        }
        return true;
    }
    case kQLMPeriodBackCommand:
    case kQLMPeriodForwardCommand:
        StepMonthPeriod(period, command == kQLMPeriodForwardCommand, modifiers);
        changed = moved = true;
        return true;
    default: return false;
    }
}

DeviseCode QLMGetPopUpCurrency(QLMCompteGroup* group, CPMenuButton* popup)
{
    DeviseCode code;
    Str255 name, fullName, symbol;
    if (group && popup)
        group->GetDeviseAt(int16_t(popup->GetValue()), code, name, fullName, symbol);
    return code;
}

void QLMSetPopUpCurrency(QLMCompteGroup* group, CPMenuButton* popup, DeviseCode code)
{
    if (!group || !popup)
        return;
    DeviseCode each;
    Str255 name, fullName, symbol;
    // Item i is matched with the group's currency at position i. When none has the code, the
    // pop-up keeps its selection.
    for (int16_t i = 1; i <= group->CountDevises(); ++i)
        if (group->GetDeviseAt(i, each, name, fullName, symbol) && each == code)
            popup->SetValue(i);
}
