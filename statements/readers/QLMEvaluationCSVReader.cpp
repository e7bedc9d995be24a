/*
 * Reads two semicolon layouts and tells them apart by the first field: filled for account
 * movements, empty and alone on its row for card operations. ReadHeader settles the layout and,
 * for accounts, whether a sub-amount column shifts the last ones; ReadLine relies on both flags to
 * choose its branch and its columns. The header therefore has to be read before the lines.
 */
#include "statements/readers/QLMEvaluationCSVReader.h"

#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

#include <array>

namespace {

// An empty text leaves the value as it was; one that does not read raises.
bool EditedAmount(StringPtr text, double& value)
{
    if (text[0] == 0)
        return false;
    value = QLMReadApostropheAmount(text);
    return true;
}

} // namespace

bool QLMEvaluationCSVReader::Detect()
{
    return DetectWith([this] {
        QLMStatementField f;
        f.Read(CSV());
        // The filled field is itself the first title of the account layout; in the card layout the
        // titles start on the next row.
        if (f.text[0] != 0)
            return f.Inner() && QLMTitleFound(f.text, QLMTitleList::kEvaluationAccount) != 0 && ReadInner(f) &&
                   QLMTitleFound(f.text, QLMTitleList::kEvaluationRelation) != 0;
        return f.endsRecord && ReadInner(f) && QLMTitleFound(f.text, QLMTitleList::kEvaluationCard) != 0 &&
               ReadInner(f) && QLMTitleFound(f.text, QLMTitleList::kEvaluationCardSecond) != 0;
    });
}

bool QLMEvaluationCSVReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    fCard = fHasSubAmount = false;
    QLMStatementField f;
    f.Read(CSV());
    if (f.text[0] != 0) {
        // The first field and 16 skipped ones put the 18th in f, where the sub-amount title stands
        // if the file has it. The row then has 21 fields with that column and 20 without, the same
        // counts ReadAccountLine expects.
        if (!f.Inner() || !SkipInner(16) || !ReadInner(f))
            return false;
        fHasSubAmount = QLMTitleFound(f.text, QLMTitleList::kEvaluationSubAmount) != 0;
        return SkipInner(fHasSubAmount ? 2 : 1) && ReadLast(f);
    }
    if (!f.endsRecord)
        return false;
    fCard = header.isCardStatement = true;
    return SkipInner(9) && ReadLast(f);
}

bool QLMEvaluationCSVReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    fPurchaseDate = 0;
    if (CSV().GetMarker() >= CSV().GetLength())
        return false;
    return fCard ? ReadCardLine(line) : ReadAccountLine(line);
}

bool QLMEvaluationCSVReader::ReadAccountLine(QLMStatementLine& line)
{
    QLMStatementField f;
    // The closing row comes after the last movement and ends the reading like the end of the file.
    if (!ReadInner(f) || QLMTitleFound(f.text, QLMTitleList::kEvaluationClosing) != 0)
        return false;
    std::array<QLMStatementField, 20> fields; // fields 2 to 21
    const size_t count = fHasSubAmount ? 20 : 19;
    if (!ReadRecordFields(std::span(fields).first(count)))
        return false;
    // Columns are numbered from 1 as in the file, and the first is already in f: column 6 is
    // fields[4].
    auto at = [&](size_t column) -> QLMStatementField& { return fields[column - 2]; };
    line.currency = CPPStringToOSType(at(6).text);
    line.date = QLMReadStatementDate(at(10).text, kCPDateOrderDMY);
    CPCopyPString(at(15).text, line.label);
    QLMAppendPart(line.label, " ", at(16).text);
    QLMAppendPart(line.label, " ", at(17).text);
    const size_t debit = fHasSubAmount ? 19 : 18;
    // A debit is an outflow and a credit an inflow, whichever sign is written.
    QLMRequireOneAmount(at(debit).text, at(debit + 1).text);
    // Shared by the three columns, and used only where EditedAmount returned true, so a value left
    // from one column does not pass into the next.
    double value = 0;
    // A debit written 25 or -25 gives -25 either way; the small margin leaves a value of nearly
    // zero as it is.
    if (EditedAmount(at(debit).text, value))
        line.amount = value > 0.0001 ? -value : value;
    if (EditedAmount(at(debit + 1).text, value))
        line.amount = value < -0.0001 ? -value : value;
    if (EditedAmount(at(debit + 2).text, value))
        line.balance = value;
    return true;
}

bool QLMEvaluationCSVReader::ReadCardLine(QLMStatementLine& line)
{
    QLMStatementField f;
    // Rows made of one empty field are passed over; the test of atEnd keeps the loop from running
    // on at the end of the file.
    do {
        f.Read(CSV());
    } while (f.text[0] == 0 && f.endsRecord && !f.atEnd);
    if (!f.Inner())
        return false;
    std::array<QLMStatementField, 9> fields; // fields 2 to 10
    if (!ReadRecordFields(fields))
        return false;
    CPCopyPString(QLMCutText(f.text, 20), line.cardNumber);
    // No line takes the purchase date: one that does not read is 0, the file not refused for it.
    fPurchaseDate = QLMDateOrZero(fields[0].text);
    CPCopyPString(fields[1].text, line.label);
    line.currency = CPPStringToOSType(fields[4].text);
    QLMRequireOneAmount(fields[6].text, fields[7].text);
    double value = 0;
    // The value is negated whatever its sign, with no test as in the account layout: 25 gives -25.
    if (EditedAmount(fields[6].text, value))
        line.amount = -value;
    if (EditedAmount(fields[7].text, value))
        line.amount = value;
    line.date = QLMReadStatementDate(fields[8].text);
    return true;
}
