/*
 * Reads operations that take two records each: one of a single field, then one of fourteen. An
 * empty record at the very start is consumed first by both Detect and ReadHeader. Detect and
 * ReadLine share ReadRow, where converted decides whether it stops at the shape or goes on to
 * dates and amounts.
 */
#include "statements/readers/QLMCommaBalanceReader.h"

#include "core/CPPString.h"

#include <array>

namespace {

// The amounts have a decimal point: 1234.56 is changed in place to 1234,56 before the common
// amount reader gets it.
double DecimalPointAmount(StringPtr text) { return QLMReadStatementAmount(QLMReplaceBytes(text, '.', ',')); }

// Two '/', as a year-first date writes them (2012/03/25).
bool HasTwoSlashes(ConstStringPtr text)
{
    // At least two are needed: 2012/03 fails, and a third slash does no harm.
    const std::string_view all = CPPStringView(text);
    const size_t first = all.find('/');
    return first != std::string_view::npos && all.find('/', first + 1) != std::string_view::npos;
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
        while (ReadRow(line, row, false)) {
            if (row.sequence < 1)
                return false;
            // Each row is compared with the one before it. A column empty in the earlier row
            // accepts anything next, but an empty one after a filled one is a mismatch: empty then
            // A passes, A then empty fails.
            if (!first && ((earlier.column1[0] != 0 && !CPEqualPStrings(row.column1, earlier.column1, false)) ||
                           (earlier.column2[0] != 0 && !CPEqualPStrings(row.column2, earlier.column2, false))))
                return false;
            // Kept by value, since ReadRow resets row at each call.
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
    // The columns and sequence number serve detection only and are dropped here.
    return ReadRow(line, row, true);
}

bool QLMCommaBalanceReader::ReadRow(QLMStatementLine& line, Row& row, bool converted)
{
    line.Clear();
    row = Row();
    // Each operation follows a line of one field.
    QLMStatementField f;
    if (!ReadEndsBeforeEnd(f))
        return false;
    std::array<QLMStatementField, 14> fields;
    // Indexes count from 0: the date is field 3, the sequence 4, the label 5, the amount 7 and the
    // balance 13, the last.
    if (!ReadRecordFields(fields))
        return false;
    CPCopyPString(fields[0].text, row.column1);
    CPCopyPString(fields[1].text, row.column2);
    row.sequence = CPPStringToLong(fields[4].text);
    // An operation line without its date is refused when it is read, never taken as the end.
    const bool blankDate = QLMTrimBlanks(fields[3].text)[0] == 0;
    if (!blankDate && !HasTwoSlashes(fields[3].text))
        return false;
    // Everything detection compares has been filled by now; line is still cleared.
    if (!converted)
        return true;
    // Year first as written: 2026/09/31 or a day-first 31/01/2013 is no date.
    line.date = QLMReadStatementDate(fields[3].text, kCPDateOrderYMD);
    CPCopyPString(QLMWindowsText(QLMFoldBlanks(fields[5].text)), line.label);
    line.amount = DecimalPointAmount(fields[7].text);
    line.balance = DecimalPointAmount(fields[13].text);
    return true;
}
