#include "account/QLMModulePeriod.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "ui/CPAskNumber.h"

namespace {

constexpr int16_t kQuestionsList = 353;
constexpr int16_t kStartQuestion = 56;
constexpr int16_t kCountQuestion = 57;

} // namespace

bool QLMAskPeriodStart(CPMonthPeriod& period)
{
    Str255 text;
    CPDateToPString(period.GetStart(), text);
    if (!CPAskTextFromList(kQuestionsList, kStartQuestion, text))
        return false;
    CPDate date = 0;
    if (!CPPStringToDate(text, date, false) || date == 0)
        return false;
    const int32_t count = period.GetMonthCount();
    period.SetStartMonth(uint16_t(CPGetMonth(date)), uint16_t(CPGetYear(date)));
    period.SetMonthCount(count);
    return true;
}

bool QLMAskMonthCount(int32_t& count)
{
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
    count = kCounts[command - 9110];
    return true;
}
