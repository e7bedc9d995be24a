/*
 * Checks the title record, then turns each record of five fields into a statement line. The debit
 * mode has no place in that line and stays in the reader, so it must be fetched before the next
 * ReadLine.
 */
#include "statements/readers/QLMCarteDiffereReader.h"

#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

#include <array>

bool QLMCarteDiffereReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    return QLMTitleRecord(CSV(), QLMTitleList::kCarteDiffere, false);
}

bool QLMCarteDiffereReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    // Reset before reading, so a failed call does not leave the previous operation's mode.
    fDebitMode = 0;
    std::array<QLMStatementField, 5> f;
    if (!ReadRecordFields(f))
        return false;
    line.date = QLMReadStatementDate(f[0].text);
    CPCopyPString(QLMWindowsText(f[1].text), line.label);
    line.amount = QLMReadStatementAmount(QLMCurrencyRemoved(f[2].text));
    // Différé (first of the list) is 2, Immédiat 1.
    static constexpr double kModes[] = {0, 2, 1};
    // The position found in the list is the index, 0 meaning no match; a third list entry would
    // run past the table.
    fDebitMode = kModes[QLMTitleFound(f[3].text, QLMTitleList::kCarteMode)];
    CPCopyPString(QLMCutText(QLMWindowsText(f[4].text), 20), line.cardNumber);
    return true;
}
