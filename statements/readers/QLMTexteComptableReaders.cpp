#include "statements/readers/QLMTexteComptableReaders.h"

#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

namespace {

// Commas as thousands separators, a point as the decimal one; raises when
// the text does not read.
double CommaPointAmount(StringPtr text)
{
    return QLMReadStatementAmount(QLMReplaceBytes(QLMRemoveBytes(QLMTrimBlanks(text), ","), '.', ','));
}

} // namespace

// ---------------------------------------------------------------- Texte-comptable (7)

bool QLMTexteComptableCSVReader::Detect()
{
    return DetectWith([this] {
        QLMStatementField f;
        if (!ReadInner(f) || QLMTitleFound(f.text, QLMTitleList::kTexteDate) == 0)
            return false;
        return ReadInner(f) && QLMTitleFound(f.text, QLMTitleList::kTexteSecond) != 0;
    });
}

bool QLMTexteComptableCSVReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    return SkipInner(5) && ReadLast(f);
}

bool QLMTexteComptableCSVReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    if (CSV().GetMarker() >= CSV().GetLength())
        return false;
    QLMStatementField f;
    if (!ReadInner(f))
        return false;
    // Day first (25.03.2012), as the bank wrote it or refused: no 31.09 moved to 01.10.
    line.date = QLMReadStatementDate(f.text, kCPDateOrderDMY);
    if (!ReadInner(f))
        return false;
    // The bank writes its lines in code page 1252, as its title line.
    CPCopyPString(QLMWindowsText(f.text), line.label);
    if (!ReadInner(f))
        return false;
    line.currency = CPPStringToOSType(f.text);
    if (!ReadInner(f))
        return false;
    line.amount = QLMReadApostropheAmount(f.text);
    if (!SkipInner(1) || !ReadLast(f))
        return false;
    line.balance = QLMReadApostropheAmount(f.text);
    return true;
}

// ---------------------------------------------------------------- People's Bank (22)

bool QLMPeoplesBankTextReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    Fields().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    if (!ReadEndsBeforeEnd(f) || QLMTitleFound(f.text, QLMTitleList::kPeoplesBanner) == 0)
        return false;
    f.Read(Fields());
    if (f.atEnd || QLMTitleFound(f.text, QLMTitleList::kPeoplesAccount) == 0)
        return false;
    if (!ReadEndsBeforeEnd(f) || QLMTitleFound(f.text, QLMTitleList::kPeoplesName) == 0)
        return false;
    if (!ReadEndsBeforeEnd(f) || QLMTitleFound(f.text, QLMTitleList::kPeoplesPeriod) == 0)
        return false;
    if (!ReadEndsBeforeEnd(f) || !ReadEndsBeforeEnd(f))
        return false;
    // The column titles, not compared.
    return ReadInner(f) && SkipRestOfRecord();
}

bool QLMPeoplesBankTextReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    Texts texts;
    try {
        if (!ReadFields(line, texts))
            return false;
    } catch (...) {
        // This layout ends its reading on any fault of the stream, with no message.
        return false;
    }
    // A date or figure that does not read refuses the file, said, where
    // ending the reading here would leave this line and the next unsaid.
    line.date = QLMReadStatementDate(texts.date, kCPDateOrderYMD);
    line.amount = texts.debit ? -CommaPointAmount(texts.amount) : CommaPointAmount(texts.amount);
    line.balance = CommaPointAmount(texts.balance);
    return true;
}

bool QLMPeoplesBankTextReader::ReadFields(QLMStatementLine& line, Texts& texts)
{
    QLMStatementField f;
    for (;;) {
        f.Read(Fields());
        if (f.atEnd)
            return false;
        if (!f.endsRecord)
            break;
        if (f.text[0] != 0)
            return false;
    }
    // Year first: 2012-03-25.
    CPCopyPString(f.text, texts.date);
    if (!ReadInner(f))
        return false;
    texts.debit = CPPStringView(QLMTrimBlanks(f.text)) == "D";
    if (!ReadInner(f))
        return false;
    CPCopyPString(f.text, texts.amount);
    if (!ReadInner(f))
        return false;
    CPCopyPString(f.text, texts.balance);
    if (!ReadInner(f))
        return false;
    CPCopyPString(QLMCutText(QLMTrimBlanks(f.text), 11), line.pieceNumber);
    if (!ReadInner(f))
        return false;
    CPCopyPString(QLMTrimBlanks(f.text), line.label);
    return ReadLast(f);
}

// ---------------------------------------------------------------- HSBC2XLS (33)

namespace {

double DollarAmount(StringPtr text)
{
    return QLMReadStatementAmount(QLMTrimBlanks(QLMReplaceBytes(QLMRemoveBytes(text, ",$"), '.', ',')));
}

} // namespace

bool QLMHSBC2XLSCSVReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    f.Read(CSV());
    if (f.atEnd || QLMTitleFound(f.text, QLMTitleList::kHsbc2xls) == 0)
        return false;
    SkipRecord(f);
    return true;
}

bool QLMHSBC2XLSCSVReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    if (!ReadInner(f))
        return false;
    line.date = QLMReadStatementDate(f.text);
    if (!ReadInner(f))
        return false;
    // The bank writes its lines in code page 1252, as its banner.
    CPCopyPString(QLMWindowsText(f.text), line.label);
    if (!ReadInner(f))
        return false;
    Str255 debitText;
    CPCopyPString(f.text, debitText);
    if (!ReadLast(f))
        return false;
    QLMRequireOneAmount(debitText, f.text);
    const double debit = debitText[0] != 0 ? DollarAmount(debitText) : 0;
    const double credit = f.text[0] != 0 ? DollarAmount(f.text) : 0;
    line.amount = credit - debit;
    return true;
}
