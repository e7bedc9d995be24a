// Currencies of the group: codes, lookups, rates and the rounded conversions.
#include "group/QLMUserPreferences.h"

#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "storage/CPAccountingHelpers.h"
#include "storage/CPResourceSet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The first letter goes into the highest byte, so "EUR " becomes 0x45555220. CPGetEuroFixedRate is
// asked with this form.
OSType CodeToOSType(DeviseCode code)
{
    return (OSType(code.code[0]) << 24) | (OSType(code.code[1]) << 16) | (OSType(code.code[2]) << 8) |
           OSType(code.code[3]);
}

// The decimal text of a value cut to decimals, back as the nearest double.
double DecimalTextToDouble(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
    return std::strtod(text, nullptr);
}

} // namespace

StringPtr QLMUserPreferences::DeviseCodeToText(DeviseCode code, StringPtr out)
{
    // Padding is dropped from the end only, so "EUR " gives "EUR". GetDeviseIdByCode looks
    // resources up by this trimmed text, so it has to match the resource names.
    size_t n = 4;
    while (n > 0 && (code.code[n - 1] == ' ' || code.code[n - 1] == 0))
        --n;
    return CPSetPString(out, std::string_view(reinterpret_cast<const char*>(code.code), n));
}

DeviseCode QLMUserPreferences::DeviseTextToCode(ConstStringPtr text)
{
    return DeviseCode::FromText(CPPStringView(text).substr(0, 4));
}

// A currency's code is not read from its record: it is the name of its resource. Id 0, a closed
// set or an unknown id gives the empty code.
DeviseCode QLMUserPreferences::GetDeviseCodeById(ResID id) const
{
    CPResourceSet* set = GetDevisesSet();
    if (id == 0 || !set || !set->HasResource(id))
        return {};
    Str255 name;
    return DeviseTextToCode(set->GetResourceName(id, name));
}

ResID QLMUserPreferences::GetDeviseIdByCode(DeviseCode code) const
{
    CPResourceSet* set = GetDevisesSet();
    if (code.IsNone() || !set)
        return 0;
    Str255 name;
    DeviseCodeToText(code, name);
    return set->HasNamedResource(name) ? set->GetIdOfName(name) : 0;
}

int16_t QLMUserPreferences::GetDeviseIndexByCode(DeviseCode code) const
{
    CPResourceSet* set = GetDevisesSet();
    // The empty code stands for resource 1, whereas a code that is not in the set keeps id 0 and
    // yields index 0.
    const ResID id = code.IsNone() ? 1 : GetDeviseIdByCode(code);
    if (!set || id == 0 || !set->HasResource(id))
        return 0;
    return set->GetIndexOfId(id);
}

DeviseCode QLMUserPreferences::GetDeviseCodeAtIndex(int16_t position) const
{
    CPResourceSet* set = GetDevisesSet();
    // Positions run from 1 to the count and are not resource ids; GetIdAtIndex translates between
    // them.
    if (!set || position < 1 || position > set->CountResources())
        return {};
    return GetDeviseCodeById(set->GetIdAtIndex(position));
}

StringPtr QLMUserPreferences::GetDeviseNameById(ResID id, StringPtr out) const
{
    out[0] = 0;
    CPResourceSet* set = GetDevisesSet();
    // Id 0 falls back to resource 1. GetDeviseNameByCode passes 0 for an empty or unknown code, so
    // both get the name of that resource.
    if (id == 0)
        id = 1;
    Devise devise;
    if (set && set->TryReadResource(id, &devise, sizeof(devise)))
        CPSetPString(out, devise.TextView(Devise::monnaie).substr(0, 31));
    return out;
}

StringPtr QLMUserPreferences::GetDeviseNameByCode(DeviseCode code, StringPtr out) const
{
    return GetDeviseNameById(GetDeviseIdByCode(code), out);
}

StringPtr QLMUserPreferences::GetDeviseNameAtIndex(int16_t position, StringPtr out) const
{
    CPResourceSet* set = GetDevisesSet();
    out[0] = 0;
    if (!set || position < 1 || position > set->CountResources())
        return out;
    return GetDeviseNameById(set->GetIdAtIndex(position), out);
}

CPBroadcaster* QLMUserPreferences::GetDevisesBroadcaster() { return GetDevisesSet(); }

int16_t QLMUserPreferences::CountDevises() const
{
    CPResourceSet* set = GetDevisesSet();
    return set ? set->CountResources() : 0;
}

bool QLMUserPreferences::GetDeviseAt(int16_t index, DeviseCode& code, StringPtr name, StringPtr fullName,
                                     StringPtr symbol) const
{
    CPResourceSet* set = GetDevisesSet();
    // On false none of the outputs has been written. Otherwise name receives the resource name and
    // code is derived from it.
    if (!set || index < 1 || index > set->CountResources())
        return false;
    const ResID id = set->GetIdAtIndex(index);
    set->GetResourceName(id, name);
    code = DeviseTextToCode(name);
    Devise devise;
    // An unreadable record still counts as a currency, so that indexes stay in step with
    // CountDevises; its name and symbol then come from the initialised record.
    if (!set->TryReadResource(id, &devise, int32_t(sizeof devise)))
        InitDevise(devise);
    CPCopyPString(devise.Text(Devise::monnaie), fullName);
    CPCopyPString(devise.Text(Devise::symbol), symbol);
    return true;
}

StringPtr QLMUserPreferences::GetDeviseSymbolById(ResID id, StringPtr out) const
{
    out[0] = 0;
    CPResourceSet* set = GetDevisesSet();
    Devise devise;
    // Unlike the name lookup, id 0 has no fallback here and leaves the text empty.
    if (id != 0 && set && set->TryReadResource(id, &devise, sizeof(devise)))
        CPSetPString(out, devise.TextView(Devise::symbol).substr(0, 4));
    return out;
}

StringPtr QLMUserPreferences::GetDeviseSymbolByCode(DeviseCode code, StringPtr out) const
{
    return GetDeviseSymbolById(GetDeviseIdByCode(code), out);
}

bool QLMUserPreferences::FindDeviseIdBySymbol(ConstStringPtr symbol, ResID& outId) const
{
    CPResourceSet* set = GetDevisesSet();
    if (!set)
        return false;
    Devise devise;
    // The comparison is exact, including case, and the first match in the set's order wins when
    // two currencies share a symbol.
    for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
        const ResID id = set->GetIdAtIndex(i);
        if (set->TryReadResource(id, &devise, sizeof(devise)) && devise.TextView(Devise::symbol) == CPPStringView(symbol)) {
            outId = id;
            return true;
        }
    }
    return false;
}

bool QLMUserPreferences::FindDeviseCodeBySymbol(ConstStringPtr symbol, DeviseCode& outCode) const
{
    ResID id = 0;
    if (!FindDeviseIdBySymbol(symbol, id))
        return false;
    outCode = GetDeviseCodeById(id);
    return true;
}

bool QLMUserPreferences::ReadDevise(DeviseCode code, Devise& out, ResID& outId) const
{
    // outId is set even when the record cannot be read, so a nonzero id alone does not mean that
    // out was filled.
    outId = GetDeviseIdByCode(code);
    CPResourceSet* set = GetDevisesSet();
    return outId != 0 && set && set->TryReadResource(outId, &out, sizeof(out));
}

// The result is the value of one unit of the currency in the main one: ConvertToMainDevise
// multiplies by it and ConvertFromMainDevise divides. Fixed euro rates are tried before the rate
// stored in the group, so they win over it.
double QLMUserPreferences::GetDeviseRate(DeviseCode code) const
{
    const DeviseCode main = GetMainDeviseCode();
    if (code.IsNone() || code == main)
        return 1.0;
    const DeviseCode euro = DeviseCode::FromText("EUR");
    double fixed = 0.0;
    // The fixed rate counts units per euro, so it is inverted when the euro is the main currency:
    // 2.0 gives 0.5. Below, with the euro as the foreign currency, it is used as it is.
    if (main == euro && CPGetEuroFixedRate(CodeToOSType(code), fixed) && fixed != 0.0)
        return 1.0 / fixed;
    if (code == euro && CPGetEuroFixedRate(CodeToOSType(main), fixed))
        return fixed;
    Devise devise;
    ResID id = 0;
    // A currency without a readable record gets 1.0, which makes the conversions return the amount
    // unchanged.
    if (!ReadDevise(code, devise, id))
        return 1.0;
    const double base = devise.Get(Devise::base);
    // The stored rate applies to a number of units: taux 25 for base 100 gives 0.25 per unit. A
    // base of zero means the rate is already per unit, and avoids the division.
    return base == 0.0 ? devise.Get(Devise::taux) : devise.Get(Devise::taux) / base;
}

double QLMUserPreferences::RoundConverted(double value, int16_t decimals)
{
    if (decimals < 0)
        decimals = 0;
    // Away from a half, the digit dropped is that of the scaled value: the
    // decimal expansion is needed only near one (totals convert every amount).
    if (decimals <= 4 && std::fabs(value) < 1e9) {
        // A table: the totals convert every amount, and the power costs more than the rest.
        static constexpr double kScales[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
        const double scale = kScales[decimals];
        const double scaled = std::fabs(value) * scale;
        const double fraction = scaled - std::floor(scaled);
        // Close to a half the multiplication itself may have moved the value across it, so only
        // clear cases are settled here: 12.346 at 2 decimals scales to 1234.6 and gives 12.35.
        if (std::fabs(fraction - 0.5) > 1e-6) {
            const double rounded = std::floor(scaled) + (fraction > 0.5 ? 1.0 : 0.0);
            const double result = (value < 0 ? -rounded : rounded) / scale;
            // The comparison is true for negative zero as well, so a small negative amount rounds
            // to plain 0.0 and never prints with a minus sign.
            return result == 0.0 ? 0.0 : result;
        }
    }
    char text[512];
    // The 36 extra digits show on which side of the half the stored double really lies. 1.005 is
    // held as 1.00499..., so its dropped digit is 4 and the result is 1.00.
    std::snprintf(text, sizeof(text), "%.*f", decimals + 36, value);
    std::string digits(text);
    // Infinity and NaN print without a point and are returned unchanged.
    const size_t point = digits.find('.');
    if (point == std::string::npos)
        return value;
    // This is the first digit after those kept. For 0.125 at 2 decimals the point is at 1, so the
    // digit at 4 is '5' and the kept text is "0.12".
    const char dropped = digits[point + size_t(decimals) + 1];
    const std::string kept = digits.substr(0, decimals > 0 ? point + size_t(decimals) + 1 : point);
    double result = std::strtod(kept.c_str(), nullptr);
    if (dropped >= '5' && decimals <= 4) {
        const double unit = std::pow(10.0, -decimals);
        // The step goes away from zero, so 0.125 gives 0.13 and -0.125 gives -0.13. Passing the
        // sum through text yields the double nearest to that decimal, which the binary addition
        // alone may miss.
        result = DecimalTextToDouble(value < 0 ? result - unit : result + unit, decimals);
    }
    return result == 0.0 ? 0.0 : result;
}

double QLMUserPreferences::ConvertToMainDevise(DeviseCode code, double amount) const
{
    if (CPAmountIsZero(amount))
        return 0.0;
    const double rate = GetDeviseRate(code);
    // At rate 1 the amount comes back as it is, without being rounded to the group's decimals.
    // Rate 0 is treated as no rate.
    if (rate == 0.0 || rate == 1.0)
        return amount;
    return RoundConverted(amount * rate, GetDecimals());
}

double QLMUserPreferences::ConvertFromMainDevise(DeviseCode code, double amount) const
{
    if (CPAmountIsZero(amount))
        return 0.0;
    const double rate = GetDeviseRate(code);
    // The test for 0 also protects the division below. With rate 0.25, 2.50 in the main currency
    // becomes 10.00.
    if (rate == 0.0 || rate == 1.0)
        return amount;
    return RoundConverted(amount / rate, GetDecimals());
}

// Looks for an amount in the target currency that prints with more trailing zeros than the plain
// conversion and still converts back to exactly x. With x = 10.00 in the main currency and a
// target rate of 0.17, the conversion gives 58.82; 58.80 also returns 10.00 and has one zero, so
// it is chosen. outBest is written only when the result is true.
bool QLMUserPreferences::FindRoundConvertedAmount(double x, DeviseCode target, DeviseCode source,
                                                  double& outBest) const
{
    const auto zeros = [this](double amount) {
        Str255 text;
        CPNumberToPString(text, GetDecimals(), UsesThousandsSeparator(), amount);
        int count = 0;
        // Counts zeros from the right up to the first other digit, passing over separators:
        // "120.00" gives 3. The first character is not examined, so "0.00" gives 2.
        for (int i = text[0]; i >= 2; --i) {
            const unsigned char c = text[i];
            if (c == '0')
                ++count;
            else if (c >= '1' && c <= '9')
                break;
        }
        return count;
    };
    const auto back = [&](double v) { return ConvertFromMainDevise(source, ConvertToMainDevise(target, v)); };
    const double y = ConvertFromMainDevise(target, ConvertToMainDevise(source, x));
    bool found = false;
    int record = zeros(y);
    if (record >= 1) {
        outBest = y;
        found = true;
    }
    // The search goes down from y first, then up, in steps of 0.01. Each direction ends at the
    // first amount that no longer converts back to x; in the example above these are 58.79 and
    // 58.86.
    for (int direction : {-1, 1}) {
        for (int step = 1;; ++step) {
            const double v = CPRoundToDecimals(2, y + direction * 0.01 * step);
            if (back(v) != x)
                break;
            const int count = zeros(v);
            // Only a strictly larger count replaces the best amount, so on a tie the one found
            // earlier stays: y itself, then the nearest one below.
            if (count > record) {
                record = count;
                outBest = v;
                found = true;
            }
        }
    }
    return found;
}

bool QLMUserPreferences::FormatAmountAndDevise(DeviseCode code, StringPtr out, int16_t decimals, bool grouping,
                                               double amount) const
{
    // An unknown currency is refused before out is touched. The symbol is later joined to the
    // number without a space.
    if (GetDeviseIdByCode(code) == 0)
        return false;
    Str255 symbol;
    CPNumberToPString(out, decimals, grouping, amount);
    GetDeviseSymbolByCode(code, symbol);
    std::string text(CPPStringView(out));
    text += CPPStringView(symbol);
    CPSetPString(out, text.substr(0, 255));
    return true;
}

bool QLMUserPreferences::ParseAmountAndDevise(ConstStringPtr input, double& outAmount, DeviseCode& outCode) const
{
    const auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
        return s;
    };
    // The text is split at the first character that cannot belong to a number: "12,50 F" gives
    // "12,50" and "F". A leading minus sign is no such character, so the amount part is empty and
    // the text is refused.
    const std::string_view text = trim(CPPStringView(input));
    if (text.empty())
        return false;
    const unsigned char decimal = CPGetLocaleDecimalSeparator();
    const unsigned char grouping = CPGetLocaleGroupingSeparator();
    size_t n = 0;
    while (n < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[n]);
        // Point and comma are accepted whatever the locale; a separator of 0 means that there is
        // none and must not match.
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || (decimal && c == decimal) || (grouping && c == grouping)))
            break;
        ++n;
    }
    // The amount is trimmed too, because a locale that groups with a space lets the scan run over
    // the space before the symbol.
    const std::string_view amountPart = trim(text.substr(0, n));
    const std::string_view devisePart = trim(text.substr(n));
    if (amountPart.empty() || devisePart.empty())
        return false;
    Str255 amountText, symbol;
    CPSetPString(amountText, amountPart);
    CPSetPString(symbol, devisePart);
    double amount = 0.0;
    if (!CPPStringToNumber(amountText, amount))
        return false;
    ResID id = 0;
    // The symbol must be known to the group. Both outputs are written only after this last check,
    // so a refused text changes neither.
    if (!FindDeviseIdBySymbol(symbol, id))
        return false;
    outAmount = amount;
    outCode = GetDeviseCodeById(id);
    return true;
}

// ---------------------------------------------------------------------------
// Formula functions: "Dev" and the code of each currency, in the set's order,
// before the next provider's.

bool QLMUserPreferences::GetDeviseFunctionInfo(int16_t n, CPFunctionInfo& info, DeviseCode& outCode,
                                               StringPtr outSymbol) const
{
    CPResourceSet* set = GetDevisesSet();
    if (!set || n < 1 || n > set->CountResources())
        return false;
    const ResID id = set->GetIdAtIndex(n);
    Devise devise;
    if (!set->TryReadResource(id, &devise, int32_t(sizeof devise)))
        InitDevise(devise);
    Str255 description, code, text;
    // Every currency starts from the same description text; its code is then appended to the name
    // and its own name is put into the help.
    CPParseFunctionInfo(CPGetIndString(368, 1, description), info);
    set->GetResourceName(id, code);
    CPPString name(info.name);
    name.Append(code);
    // The name is cut to 31 characters, and CallFunction compares with this cut form, so both
    // sides come from the same place.
    CPCopyPString(CPPString(name.GetPtr(), 31).GetPtr(), info.name);
    // The replacement is done in a 255-character buffer because the help may grow beyond its 31
    // characters before it is cut.
    CPCopyPString(info.help, text);
    CPReplaceParam(text, '1', devise.Text(Devise::monnaie));
    CPCopyPString(CPPString(text, 31).GetPtr(), info.help);
    outCode = DeviseTextToCode(code);
    CPCopyPString(devise.Text(Devise::symbol), outSymbol);
    return true;
}

void QLMUserPreferences::GetFunctionInfo(int16_t n, CPFunctionInfo& info)
{
    DeviseCode code;
    Str255 symbol;
    if (GetDeviseFunctionInfo(n, info, code, symbol))
        return;
    // The helper returns false only for a position outside the set, so from here n belongs to the
    // next provider or to nobody; info is cleared for the second case.
    info = CPFunctionInfo();
    CPResourceSet* set = GetDevisesSet();
    const int16_t own = set ? set->CountResources() : 0;
    if (CPFunctionsProvider* next = CPFunctionsProvider::GetNext(); next && n > own)
        next->GetFunctionInfo(int16_t(n - own), info);
}

bool QLMUserPreferences::CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted)
{
    CPResourceSet* set = GetDevisesSet();
    const int16_t count = set ? set->CountResources() : 0;
    const bool number = args.count == 1;
    for (int16_t n = 1; n <= count; ++n) {
        CPFunctionInfo info;
        DeviseCode code;
        Str255 symbol;
        if (!GetDeviseFunctionInfo(n, info, code, symbol))
            continue;
        const bool byName = CPPStringView(info.name) == CPPStringView(name);
        // A currency also answers to its bare symbol, but only with one argument; an empty symbol
        // never matches.
        if (!byName && !(number && symbol[0] > 0 && CPPStringView(symbol) == CPPStringView(name)))
            continue;
        // Once the name matches, the call is handled here and not forwarded, even with a wrong
        // number of arguments: accepted is then false and value stays as it was.
        accepted = number;
        // The result is the plain product, not rounded as in ConvertToMainDevise.
        if (number)
            value = args.values[0] * GetDeviseRate(code);
        return true;
    }
    return CPFunctionsProvider::ForwardCall(name, args, value, accepted);
}
