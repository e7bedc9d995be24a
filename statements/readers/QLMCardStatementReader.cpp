/*
 * Walks a statement of label and value rows, then its operations, on whichever stream it was built
 * with. The value of the second row decides the route through ReadHeader: a card statement is
 * searched for its title row, an account statement is read by counting rows. Both routes end just
 * after the titles, where ReadLine takes over.
 */
#include "statements/readers/QLMCardStatementReader.h"

#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

// Passes over rows made of one empty field. An empty first field with others after it is returned
// as a row, and an empty field at the end of the stream gives false.
bool QLMCardStatementReader::ReadRowStart(QLMStatementField& field)
{
    do {
        field.Read(Fields());
        if (field.atEnd && field.text[0] == 0)
            return false;
    } while (field.text[0] == 0 && field.endsRecord);
    return true;
}

// The label must be an inner field and the value the last, so a row of one or three fields is
// refused.
bool QLMCardStatementReader::ReadLabelRow(QLMStatementField& label, QLMStatementField& value)
{
    if (!ReadRowStart(label) || !label.Inner())
        return false;
    QLMTrimBlanks(label.text);
    return ReadLast(value);
}

bool QLMCardStatementReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    Fields().SetMarker(0, kCPFromStart);
    QLMStatementField label, value;
    if (!ReadLabelRow(label, value) || QLMTitleFound(label.text, QLMTitleList::kCardAccount) == 0)
        return false;
    CPCopyPString(QLMTrimBlanks(value.text), header.accountNumber);
    if (!ReadLabelRow(label, value) || QLMTitleFound(label.text, QLMTitleList::kCardLabel) == 0)
        return false;
    if (QLMTitleFound(value.text, QLMTitleList::kCardKind) != 0) {
        header.isCardStatement = true;
        if (!ReadLabelRow(label, value))
            return false;
        // Rows up to the titles, whose first is "Date".
        for (;;) {
            QLMStatementField f;
            // Only the first field of a row is compared; the rest is skipped whatever its width. A
            // title row that ends the file at its first field counts as not found.
            f.Read(Fields());
            if (f.atEnd)
                return false;
            const bool titles = QLMTitleFound(f.text, QLMTitleList::kCardDate) != 0;
            SkipRecord(f);
            if (titles)
                return true;
        }
    }
    // An account statement: its balance on the fifth row.
    if (!ReadLabelRow(label, value) || !ReadLabelRow(label, value) || !ReadLabelRow(label, value))
        return false;
    // The three calls above read rows three to five into the same variables, so value now holds
    // the fifth.
    header.balance = QLMReadDigitsAmount(value.text);
    header.hasBalance = true;
    if (!ReadLabelRow(label, value))
        return false;
    QLMStatementField f;
    // After the sixth row come four title fields, checked for their number and not for their
    // words.
    return SkipInner(3) && ReadLast(f);
}

bool QLMCardStatementReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField date, label, amount, ignored;
    // The fourth field is required but not used.
    if (!ReadRowStart(date) || !date.Inner() || !ReadInner(label) || !ReadInner(amount) || !ReadLast(ignored))
        return false;
    // A quoted label may run over lines.
    QLMReplaceBytes(QLMReplaceBytes(label.text, '\r', ' '), '\n', ' ');
    CPCopyPString(QLMWindowsText(QLMTrimBlanks(label.text)), line.label);
    line.date = QLMReadStatementDate(QLMTrimBlanks(date.text));
    line.amount = QLMReadDigitsAmount(amount.text);
    return true;
}
