/*
 * Supplies what statement readers share: detection that rewinds the stream, reading of records
 * field by field, editing of Pascal strings in place, and strict conversion of dates and amounts.
 * A Pascal string has its length in byte 0 and its text from byte 1, so it holds at most 255
 * bytes. Functions that return the StringPtr they were given have changed the caller's buffer,
 * which is what lets them be chained. A date or amount that can't be read is thrown as a
 * CPException, which QLMIsReadingRefusal tells from other failures.
 */
#include "statements/readers/QLMStatementReader.h"

#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPPlatformUtils.h"

#include "core/CPPString.h"

#include <algorithm>
#include <cstring>
#include <string>

bool QLMStatementReader::Detect()
{
    return DetectWith([this] {
        QLMStatementHeader header;
        return ReadHeader(header);
    });
}

// Runs the test from the start of the stream and rewinds again whatever the outcome, so the next
// reader can try the same file. An exception counts as "not this format".
bool QLMStatementReader::DetectWith(const std::function<bool()>& test)
{
    try {
        PrepareDetect();
        fStream.SetMarker(0, kCPFromStart);
        const bool found = test();
        fStream.SetMarker(0, kCPFromStart);
        return found;
    } catch (...) {
        // Rewinding can throw as well, and detection must still answer false.
        try {
            fStream.SetMarker(0, kCPFromStart);
        } catch (...) {
        }
        return false;
    }
}

// The result is atEnd, so true means the end was met, not that a field was read.
bool QLMStatementField::Read(CPFormattedStream& stream)
{
    atEnd = stream.ReadField(text, endsRecord);
    return atEnd;
}

bool QLMFieldReader::ReadInner(QLMStatementField& field)
{
    field.Read(fFields);
    return field.Inner();
}

bool QLMFieldReader::ReadLast(QLMStatementField& field)
{
    field.Read(fFields);
    return field.Last();
}

bool QLMFieldReader::ReadEndsBeforeEnd(QLMStatementField& field)
{
    field.Read(fFields);
    return field.endsRecord && !field.atEnd;
}

bool QLMFieldReader::SkipInner(int count)
{
    QLMStatementField field;
    for (int i = 0; i < count; ++i) {
        if (!ReadInner(field))
            return false;
    }
    return true;
}

// The last field must close the record and the others must not: for three fields, two go through
// ReadInner and one through ReadLast. An empty span succeeds without reading.
bool QLMFieldReader::ReadRecordFields(std::span<QLMStatementField> fields)
{
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        if (!ReadInner(fields[i]))
            return false;
    }
    return fields.empty() || ReadLast(fields.back());
}

// Takes the field read last, so a record that has already ended costs no further read and the
// following one stays intact. The loop looks at endsRecord alone.
void QLMFieldReader::SkipRecord(QLMStatementField& field)
{
    while (!field.endsRecord)
        field.Read(fFields);
}

// Unlike SkipRecord it reads at least one field, and it returns false when that meets the end of
// the stream.
bool QLMFieldReader::SkipRestOfRecord()
{
    QLMStatementField field;
    do {
        field.Read(fFields);
        if (field.atEnd)
            return false;
    } while (!field.endsRecord);
    return true;
}

StringPtr QLMTrimBlanks(StringPtr text)
{
    // int, not the length byte's type: a text of 255 bytes ends past 255.
    int first = 1, last = text[0];
    while (first <= last && text[first] == ' ')
        ++first;
    while (last >= first && text[last] == ' ')
        --last;
    const uint8_t n = uint8_t(last >= first ? last - first + 1 : 0);
    // The ranges may overlap, hence memmove. For "  ab " first is 3, last is 4 and n is 2; for
    // blanks alone first passes last and n is 0.
    std::memmove(text + 1, text + first, n);
    text[0] = n;
    return text;
}

StringPtr QLMReplaceBytes(StringPtr text, unsigned char from, unsigned char to)
{
    std::replace(text + 1, text + 1 + text[0], from, to);
    return text;
}

namespace {

template <class Keep>
StringPtr KeepWhere(StringPtr text, Keep keep)
{
    // n never gets ahead of i, so writing into the text being read is harmless.
    uint8_t n = 0;
    for (int i = 1; i <= text[0]; ++i) {
        if (keep(text[i]))
            text[++n] = text[i];
    }
    text[0] = n;
    return text;
}

} // namespace

StringPtr QLMRemoveBytes(StringPtr text, std::string_view bytes)
{
    return KeepWhere(text, [&](unsigned char c) { return bytes.find(char(c)) == std::string_view::npos; });
}

StringPtr QLMKeepBytes(StringPtr text, std::string_view kept)
{
    return KeepWhere(text, [&](unsigned char c) { return kept.find(char(c)) != std::string_view::npos; });
}

StringPtr QLMFoldBlanks(StringPtr text)
{
    uint8_t n = 0;
    for (int i = 1; i <= text[0]; ++i) {
        // Compares with the last byte kept, not the last one read, so a run of any length leaves
        // one blank, also at the start.
        if (!(text[i] == ' ' && n > 0 && text[n] == ' '))
            text[++n] = text[i];
    }
    text[0] = n;
    return text;
}

StringPtr QLMAppendText(StringPtr label, std::string_view text)
{
    // What doesn't fit is cut: a label of 250 bytes takes 5 of a 10-byte text.
    const size_t n = std::min<size_t>(text.size(), 255 - label[0]);
    std::memcpy(label + 1 + label[0], text.data(), n);
    label[0] = uint8_t(label[0] + n);
    return label;
}

// An empty part adds nothing, and an empty label gets no separator, so neither end is left with a
// stray one.
StringPtr QLMAppendPart(StringPtr label, std::string_view separator, ConstStringPtr part)
{
    if (part[0] == 0)
        return label;
    if (label[0] != 0)
        QLMAppendText(label, separator);
    return QLMAppendText(label, CPPStringView(part));
}

// first counts from 1: 3 and 2 on "ABCDEF" give "CD". A count past the end is shortened, and a
// start outside the text gives an empty view. The view points into text and changes with it.
std::string_view QLMTextPart(ConstStringPtr text, int first, int count)
{
    const std::string_view all = CPPStringView(text);
    if (first < 1 || size_t(first) > all.size() || count <= 0)
        return {};
    return all.substr(size_t(first - 1), size_t(count));
}

// "1'234.50" becomes "1 234,50" before it is read.
double QLMReadApostropheAmount(StringPtr text)
{
    return QLMReadStatementAmount(QLMReplaceBytes(QLMReplaceBytes(text, '\'', ' '), '.', ','));
}

StringPtr QLMCurrencyRemoved(StringPtr text)
{
    // The first match wins, so a two-byte sign has to precede the single byte it ends with;
    // otherwise its first byte would stay behind the figure.
    static constexpr std::string_view kSigns[] = {"\xE2\x82\xAC", "\xC2\xA3", "\xDB", "\x80", "\xA3", "$"};
    const auto isCode = [](std::string_view word) {
        return word.size() == 3 && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    };
    std::string_view figure = CPPStringView(QLMTrimBlanks(text));
    // Takes at most one code or sign off the front, then one off the back. "EUR 12,50" loses its
    // code in the first pass; "12,50EUR" keeps it, as a code needs a blank beside it.
    for (bool front : {true, false}) {
        const size_t blank = front ? figure.find(' ') : figure.rfind(' ');
        if (blank != std::string_view::npos && isCode(front ? figure.substr(0, blank) : figure.substr(blank + 1))) {
            figure = front ? figure.substr(blank + 1) : figure.substr(0, blank);
            continue;
        }
        for (const std::string_view sign : kSigns) {
            if (front ? figure.starts_with(sign) : figure.ends_with(sign)) {
                figure = front ? figure.substr(sign.size()) : figure.substr(0, figure.size() - sign.size());
                break;
            }
        }
    }
    // figure points into text, so it is copied before text is overwritten.
    std::string kept(figure);
    CPSetPString(text, kept);
    return QLMTrimBlanks(text);
}

// Points are dropped as grouping: "1.234,56 EUR" is read as "1234,56".
double QLMReadDigitsAmount(StringPtr text) { return QLMReadStatementAmount(QLMRemoveBytes(QLMCurrencyRemoved(text), ".")); }

// For dates that may be missing: unreadable text gives 0, where QLMReadStatementDate throws.
CPDate QLMDateOrZero(ConstStringPtr text)
{
    CPDate date = 0;
    return CPPStringToWrittenDate(text, date) ? date : 0;
}

StringPtr QLMWindowsText(StringPtr text) { return CPWinOrUTF8ToMacPString(text); }

StringPtr QLMCutText(StringPtr text, uint8_t count)
{
    if (text[0] > count)
        text[0] = count;
    return text;
}

void QLMThrowBadDate() { throw CPException(kQLMLibErrorsList, kQLMBadDateItem); }
void QLMThrowBadAmount() { throw CPException(kQLMLibErrorsList, kQLMBadAmountItem); }
void QLMThrowCutRecord() { throw CPException(kQLMLibErrorsList, kQLMCutRecordItem); }

// Goes by code 1 and the message text, so a new kind of refusal needs its item in this list as
// well as a function to throw it.
bool QLMIsReadingRefusal(const CPException& e)
{
    if (e.GetCode() != 1)
        return false;
    for (const int16_t item : {kQLMBadDateItem, kQLMBadAmountItem, kQLMCutRecordItem})
        if (CPEqualPStrings(e.GetMessage(), CPPString(kQLMLibErrorsList, item), true))
            return true;
    return false;
}

CPDate QLMReadStatementDate(ConstStringPtr text, int16_t order)
{
    CPDate date = 0;
    if (!CPPStringToWrittenDateInOrder(text, order, date))
        QLMThrowBadDate();
    return date;
}

bool QLMIsBlank(ConstStringPtr text) { return CPPStringView(text).find_first_not_of(' ') == std::string_view::npos; }

double QLMReadStatementAmount(ConstStringPtr text)
{
    double amount = 0;
    // Blank is tested first, so a missing amount is refused rather than left to the number parser.
    if (QLMIsBlank(text) || !CPPStringToWrittenNumber(text, amount))
        QLMThrowBadAmount();
    return amount;
}

// Only a blank text counts as 0; other text that is no number still throws.
double QLMReadOptionalAmount(ConstStringPtr text) { return QLMIsBlank(text) ? 0 : QLMReadStatementAmount(text); }

// Refuses a line with both columns blank; two filled ones pass.
void QLMRequireOneAmount(ConstStringPtr debit, ConstStringPtr credit)
{
    if (QLMIsBlank(debit) && QLMIsBlank(credit))
        QLMThrowBadAmount();
}
