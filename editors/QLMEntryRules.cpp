/*
 * Evaluates formula fields for the entry dialogs and answers lookups on month rules and VAT rates.
 * A refused formula goes from QLMEvaluateField to QLMSelectFaultyRange, then to an alert; the
 * lookups touch no dialog.
 */
#include "editors/QLMEntryRules.h"

#include "core/CPAlerts.h"
#include "core/CPFormula.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"
#include "ui/CPDialogTextItem.h"

#include <algorithm>

int16_t QLMMonthOfRule(int16_t rule, int16_t month)
{
    switch (rule) {
    case -1: return month == 12 ? int16_t(1) : int16_t(month + 1);
    case -2: return month;
    case -3: return month == 1 ? int16_t(12) : int16_t(month - 1);
    default: return rule;
    }
}

bool QLMRateCarriesVAT(CPResourceSet* rates, ResID id)
{
    // A missing set, an id of 0 or a record that cannot be read counts as a rate with VAT.
    TauxTVA rate;
    if (!rates || id == 0 || !rates->TryReadResource(id, &rate, int32_t(sizeof(rate))))
        return true;
    switch (rate.Get(TauxTVA::affectation)) {
    case 2: case 3: case 5: case 6: case 7: case 8: case 9:
        return false;
    default:
        return true;
    }
}

void QLMSelectFaultyRange(CPDialogTextItem& field, int16_t textLength, int16_t position, int16_t length)
{
    // Position 3 with length 2 in a text of 10 selects from 2 to 4. Position 11 clamps both ends
    // to 10, and that empty range becomes the whole text.
    int16_t start = std::clamp<int16_t>(int16_t(position - 1), 0, textLength);
    int16_t end = std::clamp<int16_t>(int16_t(start + length), start, textLength);
    if (start == end) {
        start = 0;
        end = textLength;
    }
    field.SetSelection(start, end);
}

bool QLMEvaluateField(CPDialogTextItem& field, CPFunctionsProvider* provider, double& value, int16_t list,
                      int16_t index)
{
    Str255 text;
    field.GetText(text);
    int16_t code = 0, position = 0, length = 0;
    if (CPEvaluateFormula(text, provider, value, code, position, length))
        return true;
    QLMSelectFaultyRange(field, text[0], position, length);
    CPShowErrorAlertFromList(code, list, index);
    return false;
}
