#include "statements/readers/QLMCommaBalanceReader.h"

#include "core/CPPString.h"

#include <array>

namespace {

double DecimalPointAmount(StringPtr text) { return QLMReadStatementAmount(QLMReplaceBytes(text, '.', ',')); }

// Year first: 2012/03/25; false without two '/'.
bool YearFirstDate(ConstStringPtr text, CPDate& date)
{
    const std::string_view all = CPPStringView(text);
    const size_t first = all.find('/');
    if (first == std::string_view::npos)
        return false;
    const size_t second = all.find('/', first + 1);
    if (second == std::string_view::npos)
        return false;
    date = CPMakeDate(int16_t(QLMIntOf(all.substr(second + 1))),
                      int16_t(QLMIntOf(all.substr(first + 1, second - first - 1))),
                      int16_t(QLMIntOf(all.substr(0, first))));
    return true;
}

} // namespace

bool QLMCommaBalanceReader::ReadEmptyFirst()
{
    QLMStatementField f;
    return ReadEndsBeforeEnd(f) && f.text[0] == 0;
}

bool QLMCommaBalanceReader::Detect()
{
    return DetectWith([this] {
        if (!ReadEmptyFirst())
            return false;
        QLMStatementLine line;
        Row row, earlier;
        bool first = true;
        while (ReadRow(line, row)) {
            if (row.sequence < 1)
                return false;
            if (!first && ((earlier.column1[0] != 0 && !CPEqualPStrings(row.column1, earlier.column1, false)) ||
                           (earlier.column2[0] != 0 && !CPEqualPStrings(row.column2, earlier.column2, false))))
                return false;
            earlier = row;
            first = false;
        }
        return true;
    });
}

bool QLMCommaBalanceReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    return ReadEmptyFirst();
}

bool QLMCommaBalanceReader::ReadLine(QLMStatementLine& line)
{
    Row row;
    return ReadRow(line, row);
}

bool QLMCommaBalanceReader::ReadRow(QLMStatementLine& line, Row& row)
{
    line.Clear();
    row = Row();
    // Each operation follows a line of one field.
    QLMStatementField f;
    if (!ReadEndsBeforeEnd(f))
        return false;
    std::array<QLMStatementField, 14> fields;
    if (!ReadRecordFields(fields))
        return false;
    CPCopyPString(fields[0].text, row.column1);
    CPCopyPString(fields[1].text, row.column2);
    row.sequence = CPPStringToLong(fields[4].text);
    if (!YearFirstDate(fields[3].text, line.date))
        return false;
    CPCopyPString(QLMWindowsText(QLMFoldBlanks(fields[5].text)), line.label);
    line.amount = DecimalPointAmount(fields[7].text);
    line.balance = DecimalPointAmount(fields[13].text);
    return true;
}
