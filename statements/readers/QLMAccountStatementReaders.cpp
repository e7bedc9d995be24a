/*
 * Turns rows of the same six columns into statement lines, with FillLine as the shared last step,
 * so the three readers differ only in how they cut a row into texts. Each ReadHeader rewinds,
 * checks the titles and leaves the stream at the first data row, from which ReadLine goes on one
 * row a call. A row of another shape, or the end of the file, makes ReadLine return false. The
 * date taken is the effective one; account and posting date are passed over.
 */
#include "statements/readers/QLMAccountStatementReaders.h"

#include "core/CPCharset.h"
#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

namespace {

// Commas as thousands separators, a point as the decimal one.
double CommaThousandsAmount(StringPtr text)
{
    // The thousands commas must go first: 1,234.56 becomes 1 234.56, then 1 234,56. In the other
    // order the new decimal comma would be blanked as well.
    return QLMReadStatementAmount(QLMReplaceBytes(QLMReplaceBytes(text, ',', ' '), '.', ','));
}

// The columns of one line in the order account, posting date, effective
// date, amount, cheque number, description. A date or amount that does not
// read refuses the file, as the other layouts' columns do, where a 0 would
// bring a line the bank did not write.
void FillLine(QLMStatementLine& line, StringPtr date, StringPtr amount, ConstStringPtr cheque, ConstStringPtr label)
{
    line.date = QLMReadStatementDate(date);
    line.amount = CommaThousandsAmount(amount);
    CPCopyPString(cheque, line.pieceNumber);
    QLMCutText(line.pieceNumber, 7);
    CPCopyPString(label, line.label);
}

} // namespace

// ---------------------------------------------------------------- tab-separated (23)

bool QLMAccountPostedReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    Fields().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    // The field between the two title lists and the record's last field are passed over whatever
    // they say.
    return QLMInnerTitles(Fields(), QLMTitleList::kAccountPosted) && SkipInner(1) &&
           QLMInnerTitles(Fields(), QLMTitleList::kAccountPostedEnd) && ReadLast(f);
}

bool QLMAccountPostedReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField date, amount, cheque, label;
    if (!SkipInner(2) || !ReadInner(date) || !ReadInner(amount) || !ReadInner(cheque) || !ReadLast(label))
        return false;
    FillLine(line, date.text, amount.text, cheque.text, QLMTrimBlanks(label.text));
    return true;
}

// ---------------------------------------------------------------- UTF-16 (24)

void QLMAccountNumberUTF16Reader::ReadWide(QLMStatementField& field, bool raw)
{
    field.Read(Fields());
    // A field ended by the end of the file has no terminator, so there is no second byte to pass
    // over.
    if (!field.atEnd)
        Fields().SetMarker(1, kCPFromMark);
    if (!raw)
        QLMTrimBlanks(CPUTF16ToMacPString(field.text));
}

bool QLMAccountNumberUTF16Reader::ReadLineEnd()
{
    // A tab, then CR and LF each with its zero byte: two empty records.
    QLMStatementField f;
    ReadWide(f);
    if (!f.endsRecord || f.atEnd)
        return false;
    ReadWide(f);
    return f.endsRecord;
}

bool QLMAccountNumberUTF16Reader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    Fields().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    // Titles are compared on the raw bytes. The first is searched for within its field, the others
    // must match.
    ReadWide(f, true);
    if (!f.Inner() || QLMTitleFound(f.text, QLMTitleList::kAccountNumber) == 0)
        return false;
    for (const QLMStatementTitle& title : QLMStatementTitles(QLMTitleList::kAccountNumberRest)) {
        ReadWide(f, true);
        if (!f.Inner() || !QLMTitleMatches(f.text, title))
            return false;
    }
    return ReadLineEnd();
}

bool QLMAccountNumberUTF16Reader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f[6];
    for (QLMStatementField& field : f) {
        ReadWide(field);
        if (!field.Inner())
            return false;
    }
    if (!ReadLineEnd())
        return false;
    FillLine(line, f[2].text, f[3].text, f[4].text, f[5].text);
    return true;
}

// ---------------------------------------------------------------- fixed columns (25)

namespace {

struct Column {
    int first, last; // last 0: to the end of the line
};

constexpr Column kTitleColumns[] = {{1, 14}, {15, 26}, {27, 43}, {44, 57}, {58, 68}, {69, 0}};
// Amounts may start at position 40, four before their title at 44, so the lines need a table of
// their own.
constexpr Column kLineColumns[] = {{1, 14}, {15, 26}, {27, 39}, {40, 57}, {58, 68}, {69, 0}};

StringPtr Cut(ConstStringPtr line, const Column& c, Str255& out)
{
    // Both ends count: 27 to 39 is 13 characters. The result lies in out, so columns used
    // together, as in ReadLine, each need their own buffer.
    CPSetPString(out, QLMTextPart(line, c.first, c.last == 0 ? 255 : c.last - c.first + 1));
    return QLMTrimBlanks(out);
}

} // namespace

bool QLMAccountFixedColumnsReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    Fields().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    if (!ReadLast(f) || f.text[0] == 0)
        return false;
    const auto titles = QLMStatementTitles(QLMTitleList::kAccountFixed);
    // The title list may hold no more entries than kTitleColumns, which is indexed alongside it.
    for (size_t i = 0; i < titles.size(); ++i) {
        Str255 column;
        if (!QLMTitleMatches(Cut(f.text, kTitleColumns[i], column), titles[i]))
            return false;
    }
    return true;
}

bool QLMAccountFixedColumnsReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    if (!ReadLast(f) || f.text[0] == 0)
        return false;
    Str255 date, amount, cheque, label;
    FillLine(line, Cut(f.text, kLineColumns[2], date), Cut(f.text, kLineColumns[3], amount),
             Cut(f.text, kLineColumns[4], cheque), Cut(f.text, kLineColumns[5], label));
    return true;
}
