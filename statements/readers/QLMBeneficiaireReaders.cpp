/*
 * Reads two bank layouts field by field, in the fixed order of their columns. ReadHeader rewinds,
 * checks the titles and leaves the stream at the first data row; ReadLine must follow it and takes
 * one statement line a call. One field buffer serves the whole row, so each value is converted or
 * copied before the next read overwrites it. A row without the expected fields returns false.
 */
#include "statements/readers/QLMBeneficiaireReaders.h"

#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

#include <cstring>

namespace {

// Thousands commas go (three or more characters after them), a decimal
// comma stays: 1,234,567.89 is 1234567.89, -12,50 stays.
StringPtr ThousandsCommasRemoved(StringPtr text)
{
    for (;;) {
        const auto* comma = static_cast<unsigned char*>(std::memchr(text + 1, ',', text[0]));
        if (comma == nullptr)
            break;
        // text[0] is the length, so text + text[0] is the last character and the difference counts
        // what follows the comma. 1,234 has three characters there and becomes 1234; 12,5 has one
        // and keeps its comma.
        const int after = int(text + text[0] - comma);
        if (after <= 2)
            break;
        const int at = int(comma - text);
        std::memmove(text + at, text + at + 1, size_t(after));
        --text[0];
    }
    return QLMTrimBlanks(text);
}

} // namespace

// ---------------------------------------------------------------- beneficiary columns (3)

bool QLMBeneficiaireReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    return QLMInnerTitles(CSV(), QLMTitleList::kBeneficiaire) && SkipRestOfRecord();
}

bool QLMBeneficiaireReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    if (!ReadInner(f))
        return false;
    line.date = QLMReadStatementDate(QLMTrimBlanks(f.text));
    // The amount is the fifth field, the balance the sixth; the label joins the seventh and the
    // tenth.
    if (!SkipInner(3) || !ReadInner(f))
        return false;
    line.amount = QLMReadStatementAmount(ThousandsCommasRemoved(f.text));
    if (!ReadInner(f))
        return false;
    line.balance = QLMReadStatementAmount(ThousandsCommasRemoved(f.text));
    if (!ReadInner(f))
        return false;
    CPCopyPString(QLMWindowsText(f.text), line.label);
    if (!SkipInner(2) || !ReadInner(f))
        return false;
    QLMAppendPart(line.label, " ", QLMWindowsText(f.text));
    SkipRecord(f);
    return true;
}

// ---------------------------------------------------------------- upper-case titles (5)

bool QLMInfoComplementaireReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    QLMStatementField f;
    f.Read(CSV());
    // Up to two empty records may precede the account row; after a third, f is no inner field and
    // the file is refused.
    for (int empty = 0; empty < 2 && f.endsRecord && !f.atEnd && f.text[0] == 0; ++empty)
        f.Read(CSV());
    if (!f.Inner())
        return false;
    // Noted before ReadLast overwrites f, since an account row with an empty first field is
    // followed by one more field to pass over.
    const bool emptyFirst = f.text[0] == 0;
    if (!ReadLast(f))
        return false;
    CPCopyPString(f.text, header.accountNumber);
    if (emptyFirst)
        f.Read(CSV());
    f.Read(CSV());
    if (f.endsRecord && !f.atEnd && f.text[0] == 0)
        f.Read(CSV());
    // f is the first title.
    const auto titles = QLMStatementTitles(QLMTitleList::kInfoComplementaire);
    for (size_t i = 0; i < titles.size(); ++i) {
        // The first title is already in f; reading again here would lose it.
        if (i > 0)
            f.Read(CSV());
        const bool last = i + 1 == titles.size();
        if (!(last ? f.Last() : f.Inner()) || !QLMTitleMatches(f.text, titles[i]))
            return false;
    }
    return true;
}

bool QLMInfoComplementaireReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    f.Read(CSV());
    if (f.atEnd)
        return false;
    if (f.endsRecord) {
        // One empty line is passed over.
        if (f.text[0] != 0)
            return false;
        f.Read(CSV());
        if (f.endsRecord)
            return false;
    }
    // After the three fields, the last read takes the next row's first field, so f holds a date
    // either way.
    if (f.text[0] == 0) {
        // A separator or total line of three fields.
        if (!ReadInner(f) || !ReadLast(f) || !ReadInner(f))
            return false;
    }
    line.date = QLMReadStatementDate(QLMTrimBlanks(f.text));
    if (!ReadInner(f))
        return false;
    line.amount = QLMReadStatementAmount(QLMTrimBlanks(f.text));
    if (!ReadInner(f))
        return false;
    line.currency = CPPStringToOSType(f.text);
    if (!ReadInner(f))
        return false;
    CPCopyPString(f.text, line.label);
    f.Read(CSV());
    if (!f.Inner())
        return false;
    QLMReplaceBytes(QLMReplaceBytes(f.text, '\r', ' '), '\n', ' ');
    if (f.text[0] != 0) {
        // A Pascal string holds at most 255 characters, so a full label gets no blank.
        if (line.label[0] < 255)
            QLMAppendText(line.label, " ");
        QLMAppendText(line.label, f.View());
    }
    QLMFoldBlanks(line.label);
    // The sixth field must end the row. Otherwise the result is false although line is already
    // filled, so only the result tells whether it counts.
    return ReadLast(f);
}
