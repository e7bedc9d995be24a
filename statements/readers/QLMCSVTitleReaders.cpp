/*
 * Each layout here is recognised by the words of its title record and then read one record per
 * call. ReadHeader rewinds the stream and runs the layout's TestTitles, which on success leaves it
 * at the first operation; ReadLine goes on from there, so the stream position is the state that
 * links the calls. Fields are taken strictly in column order, and those the program does not keep
 * must still be read to reach the next one. A field that does not have the expected place in its
 * record makes ReadLine answer false.
 */
#include "statements/readers/QLMCSVTitleReaders.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"

#include <algorithm>
#include <string_view>

namespace {

// kExact compares the blanks around the title too; kLooseTrimmed removes them first and passes
// false as the last argument of CPEqualPStrings.
enum class TitleCompare { kExact, kLooseTrimmed };

// A title read as the file wrote it, in Windows' code page or in UTF-8, then
// compared with the expected one in the program's own characters.
bool TitleIs(QLMStatementField& field, std::string_view expected, TitleCompare compare)
{
    Str255 wanted;
    CPSetPString(wanted, expected);
    // The conversion, and the trimming below, change field.text itself. A field tested against two
    // titles in turn is converted twice, which leaves plain ASCII letters as they are.
    QLMWindowsText(field.text);
    switch (compare) {
    case TitleCompare::kExact: return CPEqualPStrings(field.text, wanted, true);
    case TitleCompare::kLooseTrimmed: QLMTrimBlanks(field.text); return CPEqualPStrings(field.text, wanted, false);
    }
    // Both enumerators return inside the switch; this line only gives the function a result for a
    // value outside them.
    return false;
}

// Titles that are not the last one: each must report neither end.
bool InnerTitles(CPCSVStream& stream, std::initializer_list<std::string_view> titles, TitleCompare compare)
{
    // The first title that differs stops the loop and leaves the stream inside the record. That
    // does no harm to a later ReadHeader, which starts again from the beginning.
    for (std::string_view title : titles) {
        QLMStatementField field;
        field.Read(stream);
        if (!field.Inner() || !TitleIs(field, title, compare))
            return false;
    }
    return true;
}

// Title tests keep the stricter rule: the title line must be followed by
// something.
bool LastTitle(CPCSVStream& stream, std::string_view title, TitleCompare compare)
{
    QLMStatementField field;
    field.Read(stream);
    return field.endsRecord && !field.atEnd && TitleIs(field, title, compare);
}

// Trims a copy so that the field keeps its text as read. The caller supplies the buffer, which
// must outlive the use of the returned pointer.
StringPtr TrimmedCopy(const QLMStatementField& field, Str255& out)
{
    CPCopyPString(field.text, out);
    return QLMTrimBlanks(out);
}

} // namespace

// The rewind makes the result independent of what an earlier test has consumed. These layouts give
// the header no value, so it stays as Clear leaves it.
bool QLMCSVTitleReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    return TestTitles();
}

// ---------------------------------------------------------------- dateOp (6)

bool QLMDateOpCSVReader::TestTitles()
{
    // The order of the two calls matters: LastTitle reads whatever field follows the seven inner
    // ones, and && keeps it from being read after a mismatch.
    return InnerTitles(CSV(), {"dateOp", "dateVal", "label", "category", "amount", "accountNum", "accountLabel"},
                       TitleCompare::kExact) &&
           LastTitle(CSV(), "accountBalance", TitleCompare::kExact);
}

// Of the eight columns the first, third, fifth and eighth are kept as date, label, amount and
// balance; the others are read only to advance.
bool QLMDateOpCSVReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    Str255 text;
    if (!ReadInner(f))
        return false;
    line.date = QLMReadStatementDate(TrimmedCopy(f, text));
    if (!ReadInner(f))
        return false;
    if (!ReadInner(f))
        return false;
    CPCopyPString(QLMWindowsText(f.text), line.label);
    if (!ReadInner(f))
        return false;
    if (!ReadInner(f))
        return false;
    line.amount = QLMReadStatementAmount(TrimmedCopy(f, text));
    // Passes over accountNum and accountLabel.
    for (int i = 0; i < 2; ++i) {
        if (!ReadInner(f))
            return false;
    }
    // Unlike LastTitle, this accepts the end of the file after the field, so the last operation
    // needs no line end.
    if (!ReadLast(f))
        return false;
    // A balance that does not read refuses the file as the amount does: a 0
    // would become the account's balance at the bank.
    line.balance = QLMReadStatementAmount(TrimmedCopy(f, text));
    return true;
}

// ---------------------------------------------------------------- Extrait (31)

bool QLMExtraitCSVReader::TestTitles()
{
    return InnerTitles(CSV(), {"Extrait", "Date", "Date valeur", "Compte", "Description", "Montant"},
                       TitleCompare::kLooseTrimmed) &&
           LastTitle(CSV(), "Devise", TitleCompare::kLooseTrimmed);
}

bool QLMExtraitCSVReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    Str255 text;
    if (!ReadInner(f))
        return false;
    CPCopyPString(f.text, line.statementNumber);
    if (!ReadInner(f))
        return false;
    // Byte 0 of a Pascal string is its length, so the text runs from 1 to text[0]. A date written
    // 31.12.2012 becomes 31/12/2012 before it is read; an empty field gives an empty range.
    std::replace(f.text + 1, f.text + 1 + f.text[0], '.', '/');
    line.date = QLMReadStatementDate(f.text);
    // The value date and the account are not kept.
    for (int i = 0; i < 2; ++i) {
        if (!ReadInner(f))
            return false;
    }
    if (!ReadInner(f))
        return false;
    // Drops the first and last characters of the description: ten characters leave the middle
    // eight. Two leave an empty label, and the test keeps a shorter text from making the count
    // negative.
    if (f.text[0] >= 2)
        CPSetPString(line.label, f.View().substr(1, f.text[0] - 2));
    if (!ReadInner(f))
        return false;
    line.amount = QLMReadStatementAmount(TrimmedCopy(f, text));
    if (!ReadLast(f))
        return false;
    line.currency = CPPStringToOSType(f.text);
    return true;
}

// ---------------------------------------------------------------- Extrait-Devise (32)

bool QLMExtraitDeviseCSVReader::TestTitles()
{
    if (!InnerTitles(CSV(), {"Extrait", "Date", "Date Valeur", "Compte", "Description"}, TitleCompare::kLooseTrimmed))
        return false;
    QLMStatementField f;
    f.Read(CSV());
    // Either spelling of the amount title is accepted.
    if (!f.Inner() || !(TitleIs(f, "Mopntant", TitleCompare::kLooseTrimmed) ||
                        TitleIs(f, "Montant", TitleCompare::kLooseTrimmed)))
        return false;
    // One column stands between amount and currency; its title is not compared, and ReadLine
    // passes over it in the same way.
    if (!ReadInner(f))
        return false;
    f.Read(CSV());
    if (f.atEnd || !TitleIs(f, "Devise", TitleCompare::kLooseTrimmed))
        return false;
    // The currency need not be the last title. What follows it is passed over here, so that the
    // first ReadLine begins on an operation.
    SkipRecord(f);
    return true;
}

bool QLMExtraitDeviseCSVReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    if (!ReadInner(f))
        return false;
    if (!ReadInner(f))
        return false;
    line.date = QLMReadStatementDate(f.text);
    for (int i = 0; i < 2; ++i) {
        if (!ReadInner(f))
            return false;
    }
    if (!ReadInner(f))
        return false;
    // The casts give both arguments the type of the string's bytes. A plain char of this value can
    // be negative and would then not match an unsigned byte.
    std::replace(f.text + 1, f.text + 1 + f.text[0], uint8_t(0xE6), uint8_t(' '));
    CPCopyPString(f.text, line.label);
    if (!ReadInner(f))
        return false;
    line.amount = QLMReadStatementAmount(f.text);
    if (!ReadInner(f))
        return false;
    // As in the title test, the currency may be followed by more fields, which SkipRecord passes
    // over.
    f.Read(CSV());
    line.currency = CPPStringToOSType(f.text);
    SkipRecord(f);
    return true;
}

// ---------------------------------------------------------------- Debit-credit EUR (34)

bool QLMDebitCreditEURCSVReader::TestTitles()
{
    // Mac Roman's accented letters: the file's code page 1252 or UTF-8 read into them.
    return InnerTitles(CSV(), {"Date d'op\x8E" "ration", "Libell\x8E de l'op\x8E" "ration", "Date de valeur", "D\x8E" "bit (EUR)"},
                       TitleCompare::kExact) &&
           LastTitle(CSV(), "Cr\x8E" "dit (EUR)", TitleCompare::kExact);
}

// An operation has one field more than the title record: the credit, last among the titles, is an
// inner field here and a sixth field closes the record.
bool QLMDebitCreditEURCSVReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField f;
    if (!ReadInner(f))
        return false;
    line.date = QLMReadStatementDate(f.text);
    if (!ReadInner(f))
        return false;
    // The bank writes its lines in code page 1252, as its title line.
    QLMWindowsText(CPCopyPString(f.text, line.label));
    if (!ReadInner(f))
        return false;
    QLMStatementField debit, credit;
    debit.Read(CSV());
    if (!debit.Inner())
        return false;
    credit.Read(CSV());
    if (!credit.Inner())
        return false;
    if (!ReadLast(f))
        return false;
    Str255 text;
    // Both texts are handed over before the choice below, which looks at the debit alone and would
    // leave a credit beside it unnoticed.
    QLMRequireOneAmount(debit.text, credit.text);
    // The debit column is turned negative here: 12,50 in it gives -12.5, while the same text in
    // the credit column gives 12.5.
    if (debit.text[0] != 0)
        line.amount = -QLMReadStatementAmount(TrimmedCopy(debit, text));
    else
        line.amount = QLMReadStatementAmount(TrimmedCopy(credit, text));
    return true;
}
