/*
 * Answers the function calls of formulas, and describes the functions, along a linked chain of
 * providers. The standard and date providers look a name up in the string list and run the routine
 * at the same place in a table, or hand the question to the next provider. Found and accepted are
 * separate answers: a known name with unsuitable arguments ends the search without a value. Case
 * is ignored, so where two tables share a name, such as JOUR and Jour, the provider nearer the
 * front answers.
 */
#include "core/CPFunctionsProvider.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"

#include <climits>
#include <cmath>
#include <string_view>

void CPParseFunctionInfo(ConstStringPtr description, CPFunctionInfo& info)
{
    const std::string_view text = CPPStringView(description);
    auto put = [](StringPtr field, std::string_view part) {
        part = part.substr(0, 31);
        CPSetPString(field, part); // the field holds 32 bytes: the part fits
    };
    const size_t bar1 = text.find('|');
    if (bar1 == std::string_view::npos) {
        put(info.name, text);
        put(info.arguments, text);
        put(info.help, text);
        return;
    }
    const size_t bar2 = text.find('|', bar1 + 1);
    put(info.name, text.substr(0, bar1));
    put(info.arguments, text.substr(bar1 + 1, bar2 == std::string_view::npos ? std::string_view::npos : bar2 - bar1 - 1));
    if (bar2 == std::string_view::npos) {
        info.help[0] = 0;
        return;
    }
    const size_t bar3 = text.find('|', bar2 + 1);
    put(info.help, text.substr(bar2 + 1, bar3 == std::string_view::npos ? std::string_view::npos : bar3 - bar2 - 1));
}

CPFunctionsProvider::CPFunctionsProvider(CPFunctionsProvider* next, int16_t count) : fNext(next), fCount(count) {}

CPFunctionsProvider::CPFunctionsProvider(CPFunctionsProvider* next, int16_t list, int16_t first, int16_t last)
    : fNext(next), fCount(int16_t(last - first + 1)), fListId(list), fFirstItem(first), fLastItem(last)
{
}

int16_t CPFunctionsProvider::GetFunctionCount()
{
    return int16_t(fCount + (fNext != nullptr ? fNext->GetFunctionCount() : 0));
}

void CPFunctionsProvider::GetFunctionInfo(int16_t n, CPFunctionInfo& info)
{
    info = CPFunctionInfo();
    // Numbers past this provider's own are shifted for the next one: with 8 entries here, entry 10
    // is asked of it as its entry 2. Without a list the record stays empty, so a provider built
    // with a bare count must override this to describe its entries.
    if (n > fCount) {
        if (fNext != nullptr)
            fNext->GetFunctionInfo(int16_t(n - fCount), info);
    } else if (n >= 1 && fListId != 0) {
        Str255 item;
        CPParseFunctionInfo(CPGetIndString(fListId, int16_t(fFirstItem + n - 1), item), info);
    }
}

bool CPFunctionsProvider::CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted)
{
    return ForwardCall(name, args, value, accepted);
}

bool CPFunctionsProvider::ForwardCall(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted)
{
    return fNext != nullptr && fNext->CallFunction(name, args, value, accepted);
}

// ---- The standard functions ----

namespace {
// Each routine answers whether it accepts the arguments.
using FunctionRoutine = bool (*)(const CPFormulaArgs& args, double& value);

bool Abs(const CPFormulaArgs& a, double& v)
{
    // The count may be checked last: the argument array starts zero-filled, and CallFromTable
    // drops the result of a refused call.
    v = a.values[0] >= 0 ? a.values[0] : -a.values[0];
    return a.count == 1;
}

// The first one among equals wins.
bool Min(const CPFormulaArgs& a, double& v)
{
    for (int i = 0; i < a.count; ++i)
        if (i == 0 || a.values[i] < v)
            v = a.values[i];
    return a.count >= 1;
}

bool Max(const CPFormulaArgs& a, double& v)
{
    for (int i = 0; i < a.count; ++i)
        if (i == 0 || a.values[i] > v)
            v = a.values[i];
    return a.count >= 1;
}

bool Ent(const CPFormulaArgs& a, double& v)
{
    // Cuts toward zero rather than down: -2.7 gives -2.
    v = std::trunc(a.values[0]);
    return a.count == 1;
}

bool Annee(const CPFormulaArgs&, double& v) { return v = CPGetCurrentYear(), true; }
bool Mois(const CPFormulaArgs&, double& v) { return v = CPGetCurrentMonth(), true; }
bool Jour(const CPFormulaArgs&, double& v) { return v = CPGetCurrentDay(), true; }

// The VAT part and the amount without VAT of an amount that includes VAT.
bool Tva(const CPFormulaArgs& a, double& v)
{
    // The rate is a percentage: for 120 at 20, this gives 20 / 120 * 120 = 20 and Ht gives 100 /
    // 120 * 120 = 100. A rate of -100 divides by zero, which ends as error 4 of the formula.
    v = a.values[1] / (100 + a.values[1]) * a.values[0];
    return a.count == 2;
}

bool Ht(const CPFormulaArgs& a, double& v)
{
    v = 100 / (100 + a.values[1]) * a.values[0];
    return a.count == 2;
}

// Position is the only link to the names: entry i answers for list item i + 1. The table must keep
// the order of the list, and its length must match the count given to the base constructor.
constexpr FunctionRoutine kStandardRoutines[9] = {Abs, Min, Max, Ent, Annee, Mois, Jour, Tva, Ht};

// ---- Date functions ----

int16_t ToShort(double x)
{
    // Clamped before the cast, since converting a double that does not fit is undefined: 40000
    // becomes 32767.
    x = std::trunc(x);
    return int16_t(x < SHRT_MIN ? SHRT_MIN : x > SHRT_MAX ? SHRT_MAX : x);
}

// Month m of year y brought into 1..12, the year carrying.
void NormaliseMonth(int32_t& month, int32_t& year)
{
    // Months are counted from 0 and the division rounds down for negative ones too. Month 13 gives
    // m = 12, carry 1 and month 1 of the next year; month 0 gives m = -1, carry -1 and month 12 of
    // the year before.
    const int32_t m = month - 1;
    const int32_t carry = m >= 0 ? m / 12 : -((-m + 11) / 12);
    year += carry;
    month = m - carry * 12 + 1;
}

// The day value of a date built from parts; false when no date comes out.
bool DayValue(int32_t day, int32_t month, int32_t year, double& value)
{
    NormaliseMonth(month, year);
    // The carry can push the year out of 16 bits: month 13 of year 32767 is refused here instead
    // of wrapping in the cast.
    if (year < SHRT_MIN || year > SHRT_MAX)
        return false;
    const CPDate date = CPMakeDate(int16_t(day), int16_t(month), int16_t(year));
    value = CPDateToFormulaDay(date);
    return date != 0;
}

CPDate ArgumentDate(double day) { return CPFormulaDayToDate(day); }

bool DateJour(const CPFormulaArgs& a, double& v)
{
    if (a.count > 1)
        return false;
    v = a.count == 0 ? CPGetCurrentDay() : CPGetDay(ArgumentDate(a.values[0]));
    return true;
}

bool DateMois(const CPFormulaArgs& a, double& v)
{
    if (a.count > 1)
        return false;
    v = a.count == 0 ? CPGetCurrentMonth() : CPGetMonth(ArgumentDate(a.values[0]));
    return true;
}

bool DateAn(const CPFormulaArgs& a, double& v)
{
    if (a.count > 1)
        return false;
    v = a.count == 0 ? CPGetCurrentYear() : CPGetYear(ArgumentDate(a.values[0]));
    return true;
}

bool DateDate(const CPFormulaArgs& a, double& v)
{
    if (a.count > 3)
        return false;
    // Parts left out are taken from today, so a single argument is a day of the current month.
    // Only the month is normalised in this code; the day reaches CPMakeDate as given.
    const int32_t day = a.count >= 1 ? ToShort(a.values[0]) : CPGetCurrentDay();
    const int32_t month = a.count >= 2 ? ToShort(a.values[1]) : CPGetCurrentMonth();
    const int32_t year = a.count >= 3 ? ToShort(a.values[2]) : CPGetCurrentYear();
    return DayValue(day, month, year, v);
}

bool MonthArguments(const CPFormulaArgs& a, int32_t& month, int32_t& year)
{
    month = a.count >= 1 ? ToShort(a.values[0]) : CPGetCurrentMonth();
    year = a.count >= 2 ? ToShort(a.values[1]) : CPGetCurrentYear();
    return a.count <= 2;
}

bool DebM(const CPFormulaArgs& a, double& v)
{
    int32_t month = 0, year = 0;
    return MonthArguments(a, month, year) && DayValue(1, month, year, v);
}

bool FinM(const CPFormulaArgs& a, double& v)
{
    int32_t month = 0, year = 0;
    // The last day is found as the eve of the next month's first day, which needs no table of
    // month lengths. For month 12, month 13 becomes January of the next year, and one day less is
    // 31 December.
    if (!MonthArguments(a, month, year) || !DayValue(1, month + 1, year, v))
        return false;
    v -= 1;
    return true;
}

bool DebA(const CPFormulaArgs& a, double& v)
{
    return a.count <= 1 && DayValue(1, 1, a.count == 1 ? ToShort(a.values[0]) : CPGetCurrentYear(), v);
}

bool FinA(const CPFormulaArgs& a, double& v)
{
    return a.count <= 1 && DayValue(31, 12, a.count == 1 ? ToShort(a.values[0]) : CPGetCurrentYear(), v);
}

constexpr FunctionRoutine kDateRoutines[8] = {DateJour, DateMois, DateAn, DateDate, DebM, FinM, DebA, FinA};

// Looks the name up in list items first.., in order; the first match computes.
template <size_t N>
bool CallFromTable(const FunctionRoutine (&routines)[N], int16_t first, ConstStringPtr name,
                   const CPFormulaArgs& args, double& value, bool& accepted)
{
    for (size_t i = 0; i < N; ++i) {
        if (CPFormulaMatchesListItem(name, kCPFunctionsList, int16_t(first + int16_t(i)))) {
            // A local result keeps the caller's value untouched when the arguments are refused.
            // True is still returned then, so the rest of the chain is not searched.
            double result = 0;
            accepted = routines[i](args, result);
            if (accepted)
                value = result;
            return true;
        }
    }
    return false;
}
}

// Only a count is passed, so fListId stays 0 and the override below has to read the list itself.
CPStandardFunctions::CPStandardFunctions(CPFunctionsProvider* next) : CPFunctionsProvider(next, 9) {}

void CPStandardFunctions::GetFunctionInfo(int16_t n, CPFunctionInfo& info)
{
    if (n >= 1 && n <= fCount) {
        Str255 item;
        CPParseFunctionInfo(CPGetIndString(kCPFunctionsList, n, item), info);
    } else {
        CPFunctionsProvider::GetFunctionInfo(n, info);
    }
}

bool CPStandardFunctions::CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted)
{
    return CallFromTable(kStandardRoutines, 1, name, args, value, accepted) ||
           ForwardCall(name, args, value, accepted);
}

CPStdDateFxDateFunctions::CPStdDateFxDateFunctions(CPFunctionsProvider* next)
    : CPFunctionsProvider(next, kCPFunctionsList, 10, 17)
{
}

bool CPStdDateFxDateFunctions::CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value,
                                            bool& accepted)
{
    // This 10 must stay equal to the first item given to the constructor, or descriptions and
    // routines would no longer agree.
    return CallFromTable(kDateRoutines, 10, name, args, value, accepted) || ForwardCall(name, args, value, accepted);
}
