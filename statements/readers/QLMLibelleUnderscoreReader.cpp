/*
 * Reads a semicolon export whose single title record is checked by ReadHeader, after which
 * ReadLine takes eight fields a call. The date is the second field, the label is joined from the
 * fourth to sixth, and the amount and currency close the line.
 */
#include "statements/readers/QLMLibelleUnderscoreReader.h"

#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

bool QLMLibelleUnderscoreReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    return QLMTitleRecord(CSV(), QLMTitleList::kUnderscore, false);
}

bool QLMLibelleUnderscoreReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    if (!SkipInner(1) || !ReadInner(f))
        return false;
    // Points become slashes before the date is read: 31.12.2020 is read as 31/12/2020.
    line.date = QLMReadStatementDate(QLMReplaceBytes(f.text, '.', '/'));
    if (!SkipInner(1) || !ReadInner(f))
        return false;
    CPCopyPString(f.text, line.label);
    for (int i = 0; i < 2; ++i) {
        if (!ReadInner(f))
            return false;
        // A blank goes between two filled parts only, and only where the label has room: "A", ""
        // and "B" give "A B".
        if (f.text[0] != 0 && line.label[0] != 0 && line.label[0] < 255)
            QLMAppendText(line.label, " ");
        QLMAppendText(line.label, f.View());
    }
    if (!ReadInner(f))
        return false;
    line.amount = QLMReadStatementAmount(QLMTrimBlanks(f.text));
    // The eighth field is taken as it comes.
    f.Read(CSV());
    line.currency = CPPStringToOSType(f.text);
    return true;
}
