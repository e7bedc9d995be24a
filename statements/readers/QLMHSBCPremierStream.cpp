/*
 * Reads a comma-separated export with two lines before its column titles: a banner that is checked
 * and a line that is passed over. ReadHeader leaves the stream after the titles, where ReadLine
 * takes ten fields a call and uses the second, third and seventh as date, label and amount.
 */
#include "statements/readers/QLMHSBCPremierStream.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "statements/readers/QLMStatementTitles.h"

#include <algorithm>
#include <array>

bool QLMHSBCPremierStream::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    f.Read(CSV());
    if (f.atEnd)
        return false;
    // Copied before the rest of the record is skipped, since SkipRecord goes on reading into f.
    Str255 banner;
    CPCopyPString(f.text, banner);
    SkipRecord(f);
    if (QLMTitleFound(banner, QLMTitleList::kPremierBanner) == 0)
        return false;
    // The second line, whatever it holds.
    f.Read(CSV());
    if (f.atEnd)
        return false;
    SkipRecord(f);
    return QLMTitleRecord(CSV(), QLMTitleList::kPremierTitles, false);
}

bool QLMHSBCPremierStream::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    std::array<QLMStatementField, 10> f;
    if (!ReadRecordFields(f))
        return false;
    // Month first, as written: 3/25/2012 is 25 March, 09/31/2026 no date.
    line.date = QLMReadStatementDate(f[1].text, kCPDateOrderMDY);
    // The bank writes its lines in code page 1252, as its titles.
    CPCopyPString(QLMWindowsText(f[2].text), line.label);
    StringPtr amount = QLMRemoveBytes(QLMRemoveBytes(f[6].text, "\""), ",");
    // The text's length is in byte 0, so the search covers bytes 1 to amount[0]. The first point
    // becomes the locale's decimal separator: 45.10 turns into 45,10 where that is a comma.
    unsigned char* point = std::find(amount + 1, amount + 1 + amount[0], '.');
    if (point != amount + 1 + amount[0])
        *point = CPGetLocaleDecimalSeparator();
    line.amount = QLMReadStatementAmount(amount);
    return true;
}
