/*
 * Fills document number templates: Fill sets up a provider for one number and one date, and
 * CPReplaceVariables then asks it for the variables' values.
 */
#include "group/QLMNoFactureVarProvider.h"

#include "core/CPDate.h"
#include "core/CPPString.h"

#include <string>

QLMNoFactureVarProvider::QLMNoFactureVarProvider(CPVariablesProvider* next, int32_t number, CPDate date)
    : CPVariablesProvider(next, 643, 1, 8), fNumber(number), fDate(date)
{
}

namespace {
// Exactly width digits, without a sign: at width 3, 7 gives "007" and 12345 gives "345". The cut
// comes first, so the count of zeros can't go below 0.
std::string Padded(int64_t value, size_t width)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() > width)
        digits = digits.substr(digits.size() - width);
    return std::string(width - digits.size(), '0') + digits;
}
} // namespace

bool QLMNoFactureVarProvider::GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value)
{
    const std::string_view n = CPPStringView(name);
    std::string text;
    // The one counter form without padding or cutting.
    if (n == "N")
        text = std::to_string(fNumber);
    else if (n == "NNN" || n == "NNNN" || n == "NNNNN")
        text = Padded(fNumber, n.size());
    else if (n == "AA")
        text = Padded(CPGetYear(fDate) % 100, 2);
    else if (n == "AAAA")
        text = std::to_string(CPGetYear(fDate));
    else if (n == "MM")
        text = Padded(CPGetMonth(fDate), 2);
    else if (n == "JJ")
        text = Padded(CPGetDay(fDate), 2);
    else
        return ForwardValue(name, askAllowed, value);
    CPSetPString(value, text);
    return true;
}

StringPtr QLMNoFactureVarProvider::Fill(ConstStringPtr format, int32_t number, CPDate date, StringPtr out)
{
    QLMNoFactureVarProvider provider(nullptr, number, date);
    // The replacement works in place on out, so the template is copied there first and format
    // stays as it was.
    CPCopyPString(format, out);
    CPReplaceVariables(out, false, &provider, kCPVariableOpenMark, kCPVariableCloseMark);
    return out;
}
