/*
 * Each of the three readers has its own way through the file. The first takes its header records
 * in a fixed order and requires the known labels among them. The second scans ahead for the
 * balance, goes back to the first operation, and then joins each operation with the continuation
 * records after it. The third takes whole text lines and splits them at semicolons itself. In all
 * three ReadHeader must succeed before ReadLine is called, because it leaves the stream at the
 * operations.
 */
#include "statements/readers/QLMCteCSVReaders.h"

#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

namespace {

// Converts a copy, leaving the field with the bytes read from the file; the result is meant to be
// used while out lives.
StringPtr WindowsCopy(const QLMStatementField& field, Str255& out)
{
    CPCopyPString(field.text, out);
    return QLMWindowsText(out);
}

} // namespace

// ---------------------------------------------------------------- CTE (1)

bool QLMCteCSVReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    Str255 text;
    // Only the first field of the opening record is wanted. SkipRecord is given the field just
    // read, which tells it whether the record has ended already.
    f.Read(CSV());
    CPCopyPString(QLMTrimBlanks(QLMWindowsText(f.text)), header.accountNumber);
    SkipRecord(f);
    if (!ReadInner(f))
        return false;
    CPCopyPString(QLMTrimBlanks(QLMWindowsText(f.text)), header.accountLabel);
    f.Read(CSV());
    SkipRecord(f);
    // This record is checked for its kind title alone; it supplies no value.
    f.Read(CSV());
    if (QLMTitleFound(f.text, QLMTitleList::kCteKind) == 0)
        return false;
    SkipRecord(f);
    if (!ReadInner(f) || QLMTitleFound(f.text, QLMTitleList::kCteSoldeAu) == 0)
        return false;
    f.Read(CSV());
    header.balanceDate = QLMReadStatementDate(WindowsCopy(f, text));
    SkipRecord(f);
    // Label, amount and currency share one record, so label and amount must both be inner fields.
    if (!ReadInner(f) || QLMTitleFound(f.text, QLMTitleList::kCteSolde) == 0 || !ReadInner(f))
        return false;
    header.balance = QLMReadStatementAmount(WindowsCopy(f, text));
    header.hasBalance = true;
    f.Read(CSV());
    header.currency = CPPStringToOSType(WindowsCopy(f, text));
    SkipRecord(f);
    // A spacer record, then the titles.
    QLMStatementField spacer;
    // A fresh field has not ended any record, so the whole next record is passed over; f has just
    // ended one and would not serve.
    SkipRecord(spacer);
    return QLMTitleRecord(CSV(), QLMTitleList::kCteTitles, false);
}

bool QLMCteCSVReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    // Records whose first field is empty are passed over. A record of one field only, or the end
    // of the stream, fails ReadInner and ends the operations.
    for (;;) {
        if (!ReadInner(f))
            return false;
        if (f.text[0] != 0)
            break;
        SkipRecord(f);
    }
    Str255 text;
    line.date = QLMReadStatementDate(WindowsCopy(f, text));
    if (!ReadInner(f))
        return false;
    CPCopyPString(QLMTrimBlanks(QLMWindowsText(f.text)), line.label);
    if (!ReadInner(f))
        return false;
    Str255 debit;
    // The debit needs its own buffer because f and text are both used again for the credit.
    WindowsCopy(f, debit);
    if (!ReadInner(f))
        return false;
    // Debits are written negative.
    QLMRequireOneAmount(debit, WindowsCopy(f, text));
    // The debit brings its own minus sign, so the two columns are added without negation: a debit
    // of -20,00 beside an empty credit gives -20.
    line.amount = QLMReadOptionalAmount(text) + QLMReadOptionalAmount(debit);
    if (!ReadInner(f))
        return false;
    line.currency = CPPStringToOSType(WindowsCopy(f, text));
    if (!SkipInner(1))
        return false;
    // This field may or may not be the last; the record is skipped to its end so that the next
    // call starts on a new one.
    f.Read(CSV());
    SkipRecord(f);
    return true;
}

// ---------------------------------------------------------------- record codes (9)

namespace {

constexpr int kOperationCode = 4, kContinuationCode = 5, kBalanceCode = 7;

bool IsStatementEnd(const QLMStatementField& first) { return QLMTitleFound(first.text, QLMTitleList::kCodeEnd) != 0; }

} // namespace

bool QLMCodeEnregistrementReader::Detect()
{
    return DetectWith([this] {
        QLMStatementField f;
        return ReadInner(f) && QLMTitleFound(f.text, QLMTitleList::kCodeTitle) != 0;
    });
}

// The twentieth field is read without a check. Callers must look at its endsRecord and atEnd
// themselves: ReadHeader throws when the record goes on, ReadLine answers false.
bool QLMCodeEnregistrementReader::ReadRecord(QLMStatementField (&fields)[20])
{
    for (int i = 0; i < 19; ++i) {
        if (!ReadInner(fields[i]))
            return false;
    }
    fields[19].Read(CSV());
    return true;
}

// Scans up to the end mark for the balance, because balance records can stand after operations,
// then goes back to just behind the titles. Without any balance record the result is false.
bool QLMCodeEnregistrementReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    bool titleRead = false, found = false;
    uint32_t operations = 0;
    while (CSV().GetMarker() < CSV().GetLength()) {
        QLMStatementField f[20];
        if (!ReadRecord(f))
            return false;
        if (!f[19].endsRecord)
            throw CPException(kQLMLibErrorsList, kQLMImportProblemItem);
        if (IsStatementEnd(f[0]))
            break;
        if (!titleRead) {
            titleRead = true;
            // The marker now stands after the title record, where ReadLine has to begin.
            operations = CSV().GetMarker();
            continue;
        }
        if (CPPStringToInt(f[0].text) != kBalanceCode)
            continue;
        Str255 text;
        const CPDate date = QLMReadStatementDate(WindowsCopy(f[9], text));
        const double balance = QLMReadStatementAmount(WindowsCopy(f[17], text));
        // The latest balance; of one date, the first.
        if (!found || CPCompareDates(date, header.balanceDate, false) > 0) {
            // With balances of 31/01, 28/02 and 28/02 again, this block runs for the first two.
            // The account and currency come from the same record as the balance kept.
            found = true;
            CPCopyPString(f[7].text, header.accountNumber);
            header.balanceDate = date;
            header.balance = balance;
            header.hasBalance = true;
            header.currency = CPPStringToOSType(WindowsCopy(f[4], text));
        }
    }
    // The scan has passed the operations, so they must be made readable again.
    if (titleRead)
        CSV().SetMarker(int32_t(operations), kCPFromStart);
    return found;
}

// Collects one operation from several records. Only the next operation or the end mark shows that
// it is complete, so that record is read, then given back by moving the marker to its start.
// Records of other codes are passed over.
bool QLMCodeEnregistrementReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    bool started = false;
    while (CSV().GetMarker() < CSV().GetLength()) {
        // Taken before the record is read, as the place to return to.
        const uint32_t start = CSV().GetMarker();
        QLMStatementField f[20];
        if (!ReadRecord(f) || !f[19].endsRecord)
            return false;
        if (IsStatementEnd(f[0])) {
            // Read again by the next call, which ends there.
            if (started)
                CSV().SetMarker(int32_t(start), kCPFromStart);
            return started;
        }
        const int code = CPPStringToInt(f[0].text);
        Str255 text;
        if (code == kOperationCode) {
            if (started) {
                // This record belongs to the next call; without the step back every second
                // operation would be lost.
                CSV().SetMarker(int32_t(start), kCPFromStart);
                return true;
            }
            started = true;
            CPCopyPString(QLMTrimBlanks(f[12].text), line.label);
            CPCopyPString(QLMCutText(QLMTrimBlanks(f[14].text), 7), line.pieceNumber);
            line.currency = CPPStringToOSType(WindowsCopy(f[4], text));
            line.date = QLMReadStatementDate(WindowsCopy(f[9], text));
            line.amount = QLMReadStatementAmount(WindowsCopy(f[17], text));
        } else if (code == kContinuationCode && started) {
            // A label VIR followed by a continuation LOYER becomes VIR, LOYER; an empty label gets
            // no comma. A continuation before any operation is ignored.
            if (line.label[0] != 0)
                QLMAppendText(line.label, ", ");
            QLMAppendText(line.label, f[12].View());
        }
        // The last record can complete an operation without another one after it. The next call
        // then finds the marker at the end and answers false.
        if (f[19].atEnd)
            return started;
    }
    return started;
}

// ---------------------------------------------------------------- operation date (14)

bool QLMDateOperationReader::ReadTextLine(QLMStatementField& field)
{
    if (Fields().GetMarker() >= Fields().GetLength())
        return false;
    field.Read(Fields());
    Str255 first;
    // SkipRecord reads on into the same field, so the text before the first tab is saved here and
    // put back afterwards. What follows a tab is dropped.
    CPCopyPString(field.text, first);
    SkipRecord(field);
    CPCopyPString(first, field.text);
    return true;
}

bool QLMDateOperationReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    Fields().SetMarker(0, kCPFromStart);
    QLMStatementField lines[10];
    // All ten lines are read before any is checked, which leaves the stream on the eleventh, the
    // first operation.
    for (QLMStatementField& line : lines) {
        if (!ReadTextLine(line))
            return false;
    }
    if (lines[1].text[0] != 0 || lines[3].text[0] != 0)
        return false;
    const std::string_view account = lines[2].View();
    const size_t space = account.find(' ');
    // The account number is the third line up to its first blank; without a blank it stays empty.
    if (space != std::string_view::npos)
        CPSetPString(header.accountNumber, account.substr(0, space));
    const std::string_view ancien = lines[4].View();
    const size_t colon = ancien.find(':');
    Str255 text;
    // The colon is part of the text compared.
    if (colon == std::string_view::npos ||
        QLMTitleFound(CPSetPString(text, ancien.substr(0, colon + 1)), QLMTitleList::kDateopAncien) == 0)
        return false;
    if (QLMTitleFound(lines[6].text, QLMTitleList::kDateopSolde) == 0 ||
        QLMTitleFound(lines[8].text, QLMTitleList::kDateopTitles) == 0)
        return false;
    // The balance is cut out by position, so it relies on the fixed layout of the line.
    CPSetPString(text, QLMTextPart(lines[6].text, 20, 9));
    header.balance = QLMReadStatementAmount(text);
    header.hasBalance = true;
    return true;
}

bool QLMDateOperationReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    if (!ReadTextLine(f))
        return false;
    // Date, value date, label, amount and the currency after the fourth ';'.
    std::string_view rest = f.View();
    // These views point into f.text, so f must stay unchanged until the last part is used.
    std::string_view parts[4];
    // From 01/02/2012;02/02/2012;ACHAT;-5,00;EUR the loop takes four parts and leaves EUR in rest.
    // With fewer than four semicolons the line is refused.
    for (std::string_view& part : parts) {
        const size_t at = rest.find(';');
        if (at == std::string_view::npos)
            return false;
        part = rest.substr(0, at);
        rest.remove_prefix(at + 1);
    }
    Str255 text;
    line.date = QLMReadStatementDate(CPSetPString(text, parts[0]));
    // The label is limited to 127 characters before its blanks are trimmed.
    CPSetPString(line.label, parts[2].substr(0, 127));
    QLMTrimBlanks(line.label);
    line.amount = QLMReadStatementAmount(CPSetPString(text, parts[3]));
    line.currency = CPPStringToOSType(CPSetPString(text, rest));
    return true;
}
