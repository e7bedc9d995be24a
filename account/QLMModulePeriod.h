// The period commands that the treasury and securities modules share: the
// questions for the first month and the month count, and the commands that
// set 3, 6, 9, 12 or 24 months.
#pragma once

#include "core/CPPeriod.h"
#include "core/CPTypes.h"

enum : CPCommandID {
    kQLMAskPeriodStartCommand = 9105, kQLMAskMonthCountCommand = 9106, kQLMPeriodBackCommand = 9108,
    kQLMPeriodForwardCommand = 9109, kQLMCurrencyPopupCommand = 9200,
};

// "Date de début de période ?" with the start as text; a valid date becomes
// the start, the month count kept. False when cancelled or no date.
bool QLMAskPeriodStart(CPMonthPeriod& period);
// "Afficher combien de mois ?"; false when cancelled or below 1.
bool QLMAskMonthCount(int32_t& count);
// 9110 to 9114: 3, 6, 9, 12, 24 months.
bool QLMMonthCountOfCommand(CPCommandID command, int32_t& count);
