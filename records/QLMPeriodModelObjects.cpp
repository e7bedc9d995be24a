/*
 * Builds the year and month levels of a model-object tree, along with dated treasury amounts. A
 * year object holds its number, an unowned totals engine and the id of the record it belongs to.
 * When asked for a month, it has the engine fill an amount set for that record and passes the set
 * to a new month object, with itself as container. Months answer year and month requests
 * themselves and leave other properties to the amount base class. Budget months also keep the
 * engine, because the budgeted amount is read and written through it at each request.
 */
#include "records/QLMPeriodModelObjects.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "records/QLMModelValue.h"

namespace {

// The month class that a year class gives.
OSType MonthClassOf(OSType yearClass)
{
    // Each kind of year pairs with one kind of month, so a budget year never counts category
    // months. A class outside the three gives 0.
    switch (yearClass) {
    case kQLMClassBilanYear: return kQLMClassBilanMonth;
    case kQLMClassBudgetYear: return kQLMClassBudgetMonth;
    case kQLMClassFiltresYear: return kQLMClassFiltresMonth;
    default: return 0;
    }
}

} // namespace

QLMYearModelObject::QLMYearModelObject(CPModelObject* container, OSType classCode, uint16_t year)
    : CPTempModelObject(container), fYear(year), fClass(classCode)
{
}

// The decimal text matches what QLMRecordYears::ByName parses: year 2024 is named "2024", and that
// name leads back to index 2024.
StringPtr QLMYearModelObject::GetName(StringPtr out) { return CPNumToPString(fYear, out); }

// The index is the year number itself, not a rank among years that hold data, so 2024 answers
// 2024.
bool QLMYearModelObject::GetIndex(int32_t& out)
{
    out = fYear;
    return true;
}

bool QLMYearModelObject::CountElements(OSType classCode, int32_t& out)
{
    // Each year counts the twelve months of its own kind.
    if (classCode != MonthClassOf(fClass))
        return false;
    out = 12;
    return true;
}

// Turns a month name into its number and hands over to the virtual GetElementByIndex, so the
// derived year class builds the object. If the name matches no month, the result is false and out
// is left untouched.
bool QLMYearModelObject::GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out)
{
    // This test accepts the months of all three kinds. A budget year asked for a category month
    // passes here, but its own GetElementByIndex then refuses the class.
    if (classCode != kQLMClassBilanMonth && classCode != kQLMClassBudgetMonth && classCode != kQLMClassFiltresMonth)
        return false;
    for (int16_t month = 1; month <= 12; ++month) {
        Str255 monthName;
        CPGetMonthName(month, monthName);
        // The names come from the same CPGetMonthName call that names the month objects, so a
        // month can be found again by the name it reports. A match on the third pass asks for
        // element 3.
        if (CPEqualPStrings(name, monthName, false))
            return GetElementByIndex(classCode, month, out);
    }
    return false;
}

bool QLMYearModelObject::GetPropertyValue(OSType property, CPModelValue& value)
{
    if (property != kQLMPropYear)
        return false;
    // The value is carried as a signed 16-bit number, so years up to 32767 read back unchanged.
    value = QLMModelShort(int16_t(fYear));
    return true;
}

// ---------------------------------------------------------------------------

QLMMonthModelObject::QLMMonthModelObject(CPModelObject* container, OSType classCode, uint16_t month, uint16_t year,
                                         const ExtMontantSet& amounts)
    : QLMMontantDepRecPrevEngPointe(container, classCode, amounts), fYear(year), fMonth(month)
{
}

StringPtr QLMMonthModelObject::GetName(StringPtr out) { return CPGetMonthName(int16_t(fMonth), out); }

bool QLMMonthModelObject::GetIndex(int32_t& out)
{
    out = fMonth;
    return true;
}

// Year and month are answered from the stored numbers; other codes go on to the amount base class,
// which holds the set given at construction.
bool QLMMonthModelObject::GetPropertyValue(OSType property, CPModelValue& value)
{
    if (property == kQLMPropYear) {
        value = QLMModelShort(int16_t(fYear));
        return true;
    }
    if (property == kQLMPropMonth) {
        value = QLMModelShort(int16_t(fMonth));
        return true;
    }
    return QLMMontantDepRecPrevEngPointe::GetPropertyValue(property, value);
}

// ---------------------------------------------------------------------------

QLMBilanYearModelObject::QLMBilanYearModelObject(CPModelObject* container, uint16_t year, QLMPeriodTotals* totaux,
                                                 ResID categorie)
    : QLMYearModelObject(container, kQLMClassBilanYear, year), fTotaux(totaux), fCategorie(categorie)
{
}

// Makes a new month object at each call, with amounts fetched at that moment. Without an engine
// the month is still made, from a default-constructed set, and the result is true.
bool QLMBilanYearModelObject::GetElementByIndex(OSType classCode, int32_t month, std::unique_ptr<CPModelObject>& out)
{
    if (classCode != kQLMClassBilanMonth)
        return false;
    ExtMontantSet amounts;
    if (fTotaux)
        fTotaux->GetCategorieMonthTotals(fCategorie, int16_t(month), int16_t(fYear), amounts);
    out = std::make_unique<QLMBilanMonthModelObject>(this, uint16_t(month), fYear, amounts);
    return true;
}

QLMBilanMonthModelObject::QLMBilanMonthModelObject(CPModelObject* container, uint16_t month, uint16_t year,
                                                   const ExtMontantSet& amounts)
    : QLMMonthModelObject(container, kQLMClassBilanMonth, month, year, amounts)
{
}

// ---------------------------------------------------------------------------

QLMBudgetYearModelObject::QLMBudgetYearModelObject(CPModelObject* container, uint16_t year, QLMPeriodTotals* totaux,
                                                   ResID poste)
    : QLMYearModelObject(container, kQLMClassBudgetYear, year), fTotaux(totaux), fPoste(poste)
{
}

bool QLMBudgetYearModelObject::GetElementByIndex(OSType classCode, int32_t month, std::unique_ptr<CPModelObject>& out)
{
    if (classCode != kQLMClassBudgetMonth)
        return false;
    ExtMontantSet amounts;
    if (fTotaux)
        fTotaux->GetPosteMonthTotals(fPoste, int16_t(month), int16_t(fYear), amounts);
    // Unlike the other two kinds, the month also receives the engine and the post id, which it
    // needs to reach the budget after it has been made.
    out = std::make_unique<QLMBudgetMonthModelObject>(this, uint16_t(month), fYear, amounts, fTotaux, fPoste);
    return true;
}

QLMBudgetMonthModelObject::QLMBudgetMonthModelObject(CPModelObject* container, uint16_t month, uint16_t year,
                                                     const ExtMontantSet& amounts, QLMPeriodTotals* totaux,
                                                     ResID poste)
    : QLMMonthModelObject(container, kQLMClassBudgetMonth, month, year, amounts), fTotaux(totaux), fPoste(poste)
{
}

// The budget is asked of the engine at every read and is not part of the copied amounts. Without
// an engine the property is refused rather than given as 0.
bool QLMBudgetMonthModelObject::GetPropertyValue(OSType property, CPModelValue& value)
{
    if (property == kQLMPropBudget) {
        if (!fTotaux)
            return false;
        value = QLMModelDouble(fTotaux->GetBudget(fPoste, int16_t(fMonth), int16_t(fYear)));
        return true;
    }
    return QLMMonthModelObject::GetPropertyValue(property, value);
}

bool QLMBudgetMonthModelObject::SetPropertyValue(OSType property, const CPModelValue& value)
{
    double amount = 0.0;
    // The value is converted last, after the property and the engine have been checked. Any
    // failure returns before SetBudget, so the stored budget stays as it was. Properties other
    // than the budget are refused here without being offered to the base class.
    if (property != kQLMPropBudget || !fTotaux || !QLMModelGetDouble(value, amount))
        return false;
    fTotaux->SetBudget(fPoste, int16_t(fMonth), int16_t(fYear), amount);
    return true;
}

// ---------------------------------------------------------------------------

QLMFiltresYearModelObject::QLMFiltresYearModelObject(CPModelObject* container, uint16_t year, QLMPeriodTotals* totaux,
                                                     ResID filtre)
    : QLMYearModelObject(container, kQLMClassFiltresYear, year), fTotaux(totaux), fFiltre(filtre)
{
}

// Follows the same path as the category year, but asks the engine for the totals of the filter
// whose id was given at construction.
bool QLMFiltresYearModelObject::GetElementByIndex(OSType classCode, int32_t month,
                                                  std::unique_ptr<CPModelObject>& out)
{
    if (classCode != kQLMClassFiltresMonth)
        return false;
    ExtMontantSet amounts;
    if (fTotaux)
        fTotaux->GetFiltreMonthTotals(fFiltre, int16_t(month), int16_t(fYear), amounts);
    out = std::make_unique<QLMFiltresMonthModelObject>(this, uint16_t(month), fYear, amounts);
    return true;
}

QLMFiltresMonthModelObject::QLMFiltresMonthModelObject(CPModelObject* container, uint16_t month, uint16_t year,
                                                       const ExtMontantSet& amounts)
    : QLMMonthModelObject(container, kQLMClassFiltresMonth, month, year, amounts)
{
}

// ---------------------------------------------------------------------------

QLMTresorDateModelObject::QLMTresorDateModelObject(CPModelObject* container, CPDate date, const MontantSet& amounts)
    : QLMMontantPrevEngPointe(container, kQLMClassTresorDate, amounts), fDate(date)
{
}

// The date's own numeric value serves as index, not its position in the treasury table.
bool QLMTresorDateModelObject::GetIndex(int32_t& out)
{
    out = int32_t(fDate);
    return true;
}

bool QLMTresorDateModelObject::GetPropertyValue(OSType property, CPModelValue& value)
{
    if (property == kQLMPropDate) {
        value = QLMModelDate(fDate);
        return true;
    }
    return QLMMontantPrevEngPointe::GetPropertyValue(property, value);
}
