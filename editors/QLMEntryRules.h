// The rules that the entry dialogs share: the marks around variables in
// labels, their string lists, month rules and the VAT rates without VAT.
#pragma once

#include "core/CPTypes.h"

class CPResourceSet;
class CPDialogTextItem;
class CPFunctionsProvider;

inline constexpr unsigned char kQLMOpenMark = 199;  // « in Mac Roman
inline constexpr unsigned char kQLMCloseMark = 200; // »
inline constexpr int16_t kQLMEntryTexts = 375;      // entries, securities titles, events
inline constexpr int16_t kQLMEntryTitles = 443;     // titles, formula and cheque messages
inline constexpr int16_t kQLMEntryErrors = 351;     // 9 quantity, 22 formula
inline constexpr int16_t kQLMEntryQuestions = 353;  // prompts and questions
// A magnitude below this counts as zero.
inline constexpr double kQLMZeroAmount = 0.0001;

// A month rule (-1 next, -2 same, -3 previous month) applied to a month 1..12;
// any other rule is the month itself.
int16_t QLMMonthOfRule(int16_t rule, int16_t month);
// False for a rate whose VAT allocation code takes no VAT amount (2, 3, 5 to 9).
bool QLMRateCarriesVAT(CPResourceSet* rates, ResID id);
// Selects the part of a formula the evaluator refused (1-based position);
// a fault past the end, such as a missing parenthesis, selects the whole text.
void QLMSelectFaultyRange(CPDialogTextItem& field, int16_t textLength, int16_t position, int16_t length);
// The formula of a field as a number; a refused one has its faulty part
// selected and the evaluator's message shown (the string list's index item
// names the field), and answers false.
bool QLMEvaluateField(CPDialogTextItem& field, CPFunctionsProvider* provider, double& value, int16_t list,
                      int16_t index);
