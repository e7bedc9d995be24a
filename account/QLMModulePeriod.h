// The period commands that the treasury, securities and analysis modules
// share: the questions for the first month and the month count, and the
// commands that set 3, 6, 9, 12 or 24 months; and their currency pop-up.
#pragma once

#include "core/CPPeriod.h"
#include "core/CPTypes.h"
#include "records/MontantSet.h"

class CPMenuButton;
class QLMCompteGroup;

enum : CPCommandID {
    kQLMAskPeriodStartCommand = 9105, kQLMAskMonthCountCommand = 9106, kQLMPeriodBackCommand = 9108,
    kQLMPeriodForwardCommand = 9109, kQLMCurrencyPopupCommand = 9200,
};

// "Date de début de période ?" with the start as text; a valid date becomes
// the start, the month count kept. False when cancelled or no date.
bool QLMAskPeriodStart(CPMonthPeriod& period);
// "Afficher combien de mois ?"; false when cancelled or below 1.
bool QLMAskMonthCount(int32_t& count);
// Whether a count of months asked from the period's start holds: not below
// 0 (0 gives one month) and ending by the last month a date holds whole.
bool QLMMonthCountFits(const CPMonthPeriod& period, int32_t count);
// 9110 to 9114: 3, 6, 9, 12, 24 months.
bool QLMMonthCountOfCommand(CPCommandID command, int32_t& count);
// The status of those commands and of 9200: enabled, 9110 to 9114 marked
// for the period's month count; false for any other command.
bool QLMGetPeriodCommandStatus(CPCommandID command, const CPMonthPeriod& period, bool& enabled, bool& marked);
// 9105, 9106, 9108, 9109 (stepped as the modifiers say) and 9110 to 9114 on
// the period; false for any other command. changed: the period changed;
// moved: its start moved by a step.
bool QLMDoPeriodCommand(CPCommandID command, CPMonthPeriod& period, uint16_t modifiers, bool& changed, bool& moved);
// The group's currency of the pop-up's item (none without a pop-up).
DeviseCode QLMGetPopUpCurrency(QLMCompteGroup* group, CPMenuButton* popup);
// Selects the pop-up's item of that currency.
void QLMSetPopUpCurrency(QLMCompteGroup* group, CPMenuButton* popup, DeviseCode code);
