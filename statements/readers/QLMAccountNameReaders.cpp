#include "statements/readers/QLMAccountNameReaders.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The month of a three-letter English abbreviation; 0 for another text.
int16_t MonthOfName(std::string_view name)
{
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    Str255 text, month;
    CPSetPString(text, name);
    for (int16_t i = 0; i < 12; ++i) {
        if (CPEqualPStrings(text, CPSetPString(month, kMonths[i]), false))
            return int16_t(i + 1);
    }
    return 0;
}

// Day, month name and year separated by single spaces: 3 Sep 2023; false
// without two spaces. A day, month name or year that does not read raises,
// where a month of 0 was December of the year before.
bool DayMonthNameYear(ConstStringPtr text, CPDate& date)
{
    const std::string_view all = CPPStringView(text);
    const size_t first = all.find(' ');
    if (first == std::string_view::npos || first + 1 >= all.size())
        return false;
    const size_t second = all.find(' ', first + 1);
    if (second == std::string_view::npos)
        return false;
    const int16_t month = MonthOfName(all.substr(first + 1, second - first - 1));
    if (month == 0)
        QLMThrowBadDate();
    // The day and year as written, the month by its number.
    Str255 written;
    CPSetPString(written, std::string(all.substr(0, first)) + "/" + std::to_string(month) + "/" +
                              std::string(all.substr(second + 1)));
    date = QLMReadStatementDate(written, kCPDateOrderDMY);
    return true;
}

// The currency signs in Mac Roman, looked for in this order.
struct CurrencySign {
    char sign;
    const char* code;
};
constexpr CurrencySign kSigns[] = {{'\xA3', "GBP"}, {'$', "USD"}, {'\xDB', "EUR"}};

// The first sign found goes wherever it stands, and its currency is set
// when asked; then the decimal point becomes a comma.
double SignedAmount(StringPtr text, uint32_t* currency)
{
    for (const CurrencySign& s : kSigns) {
        const std::string_view view = CPPStringView(text);
        if (view.find(s.sign) == std::string_view::npos)
            continue;
        QLMRemoveBytes(text, std::string_view(&s.sign, 1));
        if (currency != nullptr) {
            Str255 code;
            *currency = CPPStringToOSType(CPSetPString(code, s.code));
        }
        break;
    }
    return QLMReadStatementAmount(QLMTrimBlanks(QLMReplaceBytes(text, '.', ',')));
}

// Thousands separators of either kind go; the decimal one, told by its
// place third from the end, becomes a comma.
StringPtr EitherDecimal(StringPtr text)
{
    if (text[0] >= 4 && text[text[0] - 2] == ',')
        QLMRemoveBytes(text, ".");
    else if (text[0] >= 4 && text[text[0] - 2] == '.')
        QLMReplaceBytes(QLMRemoveBytes(text, ","), '.', ',');
    return QLMTrimBlanks(text);
}

bool IsBalanceRow(ConstStringPtr text) { return QLMTitleFound(text, QLMTitleList::kCustomerBalance) != 0; }

} // namespace

// ---------------------------------------------------------------- account name (15)

bool QLMAccountNameReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    const auto rows = QLMStatementTitles(QLMTitleList::kAccountNameRows);
    QLMStatementField f;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (!ReadInner(f) || !QLMTitleMatches(f.text, rows[row]))
            return false;
        if (row == 0) {
            if (!ReadInner(f))
                return false;
            CPCopyPString(f.text, header.accountLabel);
        }
        SkipRecord(f);
    }
    // The titles, then a separator row.
    return QLMTitleRecord(CSV(), QLMTitleList::kAccountNameTitles, false) && ReadEndsBeforeEnd(f);
}

bool QLMAccountNameReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    std::array<QLMStatementField, 5> f;
    if (!ReadRecordFields(f))
        return false;
    if (f[0].text[0] == 0) {
        // An empty row ends the lines; one that holds anything lacks its date.
        if (std::all_of(f.begin(), f.end(), [](const QLMStatementField& field) { return field.text[0] == 0; }))
            return false;
        QLMThrowBadDate();
    }
    if (!DayMonthNameYear(f[0].text, line.date))
        return false;
    CPCopyPString(f[1].text, line.label);
    QLMRequireOneAmount(f[2].text, f[3].text);
    if (f[2].text[0] != 0)
        line.amount = -SignedAmount(f[2].text, &line.currency);
    if (f[3].text[0] != 0)
        line.amount = SignedAmount(f[3].text, &line.currency);
    if (f[4].text[0] != 0)
        line.balance = SignedAmount(f[4].text, nullptr);
    return true;
}

// ---------------------------------------------------------------- customer number (17)

bool QLMCustomerNumberReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    if (!ReadInner(f))
        return false;
    CPCopyPString(f.text, header.accountNumber);
    if (!SkipInner(2))
        return false;
    f.Read(CSV());
    if (f.atEnd || QLMTitleFound(f.text, QLMTitleList::kCustomerNumber) == 0)
        return false;
    SkipRecord(f);
    for (int row = 2; row <= 5; ++row) {
        QLMStatementField skipped;
        SkipRecord(skipped);
    }
    const uint32_t operations = CSV().GetMarker();
    for (;;) {
        if (!ReadInner(f))
            return false;
        if (IsBalanceRow(f.text))
            break;
        SkipRecord(f);
    }
    // The balance row is the file's last.
    std::array<QLMStatementField, 4> fields;
    for (QLMStatementField& field : fields) {
        if (!ReadInner(field))
            return false;
    }
    f.Read(CSV());
    if (!f.atEnd)
        return false;
    header.balance = QLMReadStatementAmount(EitherDecimal(fields[3].text));
    header.hasBalance = true;
    CSV().SetMarker(int32_t(operations), kCPFromStart);
    return true;
}

bool QLMCustomerNumberReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    std::array<QLMStatementField, 6> f;
    f[0].Read(CSV());
    if (IsBalanceRow(f[0].text) || !f[0].Inner())
        return false;
    if (!ReadRecordFields(std::span(f).subspan(1)))
        return false;
    if (f[2].text[0] >= 3)
        CPSetPString(line.label, f[2].View().substr(1, f[2].text[0] - 2));
    // Month first in the file.
    line.date = QLMReadStatementDate(QLMTrimBlanks(CPSwapDayAndMonthText(f[0].text)));
    StringPtr amount = f[3].text[0] != 0 ? f[3].text : f[4].text;
    if (amount[0] >= 3)
        EitherDecimal(amount);
    line.amount = QLMReadStatementAmount(QLMTrimBlanks(amount));
    return true;
}
