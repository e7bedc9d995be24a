/*
 * Reads three semicolon layouts, each with a ReadHeader that rewinds and checks the titles and a
 * ReadLine that takes one record from there. The first two share their columns but differ in
 * strictness: one wants an exact record width, the other accepts further fields after the tenth.
 * The third takes the account's number and label from a banner before its titles and builds each
 * line's label from four fields.
 */
#include "statements/readers/QLMNomRubriqueReaders.h"

#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

#include <array>

// ---------------------------------------------------------------- exact header (4)

bool QLMNomRubriqueReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    // The title line ends with a separator: an eleventh, empty field.
    return QLMInnerTitles(CSV(), QLMTitleList::kNomRubrique) && ReadLast(f);
}

bool QLMNomRubriqueReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    // Date, label, amount and balance are columns 6, 7, 9 and 10.
    if (!SkipInner(5) || !ReadInner(f))
        return false;
    line.date = QLMReadStatementDate(QLMTrimBlanks(f.text));
    if (!ReadInner(f))
        return false;
    CPCopyPString(QLMWindowsText(f.text), line.label);
    if (!SkipInner(1) || !ReadInner(f))
        return false;
    line.amount = QLMReadStatementAmount(QLMTrimBlanks(f.text));
    if (!ReadInner(f))
        return false;
    line.balance = QLMReadStatementAmount(QLMTrimBlanks(f.text));
    // The eleventh field that follows the titles is expected on the lines too; a line without it
    // is refused.
    return ReadLast(f);
}

// ---------------------------------------------------------------- lenient header (19)

bool QLMNomRubriqueLooseReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    const auto titles = QLMStatementTitles(QLMTitleList::kNomRubriqueLoose);
    QLMStatementField f;
    for (size_t i = 0; i + 1 < titles.size(); ++i) {
        if (!ReadInner(f) || !QLMTitleMatches(f.text, titles[i]))
            return false;
    }
    // The last title may end the record or be followed by more fields, so it is read without
    // asking which, and the rest is skipped.
    f.Read(CSV());
    if (!QLMTitleMatches(f.text, titles.back()))
        return false;
    SkipRecord(f);
    return true;
}

bool QLMNomRubriqueLooseReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    std::array<QLMStatementField, 10> f;
    for (size_t i = 0; i + 1 < f.size(); ++i) {
        if (!ReadInner(f[i]))
            return false;
    }
    // The tenth field, the balance, may or may not be the last of its record.
    f[9].Read(CSV());
    // SkipRecord reads on into the field it is given; a copy is passed so that the balance in f[9]
    // is kept.
    QLMStatementField rest = f[9];
    SkipRecord(rest);
    line.date = QLMReadStatementDate(QLMTrimBlanks(f[5].text));
    CPCopyPString(f[6].text, line.label);
    line.amount = QLMReadStatementAmount(QLMTrimBlanks(f[8].text));
    line.balance = QLMReadStatementAmount(QLMTrimBlanks(f[9].text));
    return true;
}

// ---------------------------------------------------------------- account banner (18)

bool QLMCommunicationReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    if (!ReadInner(f) || QLMTitleFound(f.text, QLMTitleList::kCommunicationBanner) == 0)
        return false;
    if (!ReadInner(f))
        return false;
    // The banner's second and third fields are the account's number and label; what follows them
    // on the row is skipped.
    CPCopyPString(f.text, header.accountNumber);
    if (!ReadInner(f))
        return false;
    CPCopyPString(f.text, header.accountLabel);
    SkipRecord(f);
    return QLMTitleRecord(CSV(), QLMTitleList::kCommunication, false);
}

bool QLMCommunicationReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    std::array<QLMStatementField, 10> f;
    if (!ReadRecordFields(f))
        return false;
    line.date = QLMReadStatementDate(QLMTrimBlanks(f[5].text));
    // The separators stand even around an empty part.
    CPCopyPString(f[2].text, line.label);
    // The order is that of the label, not of the file: columns 3, 2, 8 and 7. With column 2 empty,
    // "C", "", "H" and "G" give "C /  / H / G".
    for (size_t part : {1, 7, 6}) {
        QLMAppendText(line.label, " / ");
        QLMAppendText(line.label, f[part].View());
    }
    // The points are thousands separators here: "1.234,56" is read as "1234,56".
    line.amount = QLMReadStatementAmount(QLMRemoveBytes(QLMTrimBlanks(f[3].text), "."));
    line.currency = CPPStringToOSType(f[4].text);
    return true;
}
