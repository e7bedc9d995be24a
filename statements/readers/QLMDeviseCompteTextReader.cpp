/*
 * Reads a tab-separated statement in which the currency, a dated balance and an operations heading
 * come before the column titles. ReadHeader rewinds the stream and walks these records in their
 * fixed order, giving up at the first that does not fit, and leaves the stream at the first
 * operation. ReadLine takes one operation a call from there, so the header has to be read first.
 */
#include "statements/readers/QLMDeviseCompteTextReader.h"

#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

bool QLMDeviseCompteTextReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    Fields().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    if (!ReadInner(f) || !ReadLast(f))
        return false;
    if (!ReadLast(f) || QLMTitleFound(f.text, QLMTitleList::kDeviseCurrency) == 0)
        return false;
    if (!ReadInner(f) || QLMTitleFound(f.text, QLMTitleList::kDeviseBalance) == 0)
        return false;
    // The date follows the title in the same field, so the title's length is cut from the front.
    const uint8_t prefix = QLMStatementTitles(QLMTitleList::kDeviseBalance)[0].length;
    Str255 date;
    CPSetPString(date, f.View().substr(prefix));
    header.balanceDate = QLMReadStatementDate(date);
    if (!ReadInner(f))
        return false;
    header.balance = QLMReadStatementAmount(f.text);
    header.hasBalance = true;
    if (!ReadLast(f))
        return false;
    if (!ReadInner(f) || QLMTitleFound(f.text, QLMTitleList::kDeviseOperations) == 0 || !ReadLast(f))
        return false;
    return QLMInnerTitles(Fields(), QLMTitleList::kDeviseTitles) && ReadInner(f) &&
           QLMTitleFound(f.text, QLMTitleList::kDeviseDebit) != 0 && ReadLast(f) &&
           QLMTitleFound(f.text, QLMTitleList::kDeviseCredit) != 0;
}

bool QLMDeviseCompteTextReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    if (!ReadInner(f))
        return false;
    line.date = QLMReadStatementDate(f.text);
    if (!SkipInner(1) || !ReadInner(f))
        return false;
    CPCopyPString(QLMWindowsText(f.text), line.label);
    if (!ReadInner(f))
        return false;
    Str255 debit;
    // Kept apart because the next read reuses f for the credit.
    CPCopyPString(QLMTrimBlanks(f.text), debit);
    if (!ReadLast(f))
        return false;
    QLMRequireOneAmount(debit, QLMTrimBlanks(f.text));
    // Credit less debit: a debit of 40 beside a credit that counts as 0 gives -40.
    line.amount = QLMReadOptionalAmount(f.text) - QLMReadOptionalAmount(debit);
    return true;
}
