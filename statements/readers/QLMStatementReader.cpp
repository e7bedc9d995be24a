#include "statements/readers/QLMStatementReader.h"

#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPPlatformUtils.h"

#include "core/CPPString.h"

#include <algorithm>
#include <cstring>

bool QLMStatementReader::Detect()
{
    return DetectWith([this] {
        QLMStatementHeader header;
        return ReadHeader(header);
    });
}

bool QLMStatementReader::DetectWith(const std::function<bool()>& test)
{
    try {
        PrepareDetect();
        fStream.SetMarker(0, kCPFromStart);
        const bool found = test();
        fStream.SetMarker(0, kCPFromStart);
        return found;
    } catch (...) {
        try {
            fStream.SetMarker(0, kCPFromStart);
        } catch (...) {
        }
        return false;
    }
}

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

bool QLMFieldReader::ReadRecordFields(std::span<QLMStatementField> fields)
{
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        if (!ReadInner(fields[i]))
            return false;
    }
    return fields.empty() || ReadLast(fields.back());
}

void QLMFieldReader::SkipRecord(QLMStatementField& field)
{
    while (!field.endsRecord)
        field.Read(fFields);
}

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
        if (!(text[i] == ' ' && n > 0 && text[n] == ' '))
            text[++n] = text[i];
    }
    text[0] = n;
    return text;
}

StringPtr QLMAppendText(StringPtr label, std::string_view text)
{
    const size_t n = std::min<size_t>(text.size(), 255 - label[0]);
    std::memcpy(label + 1 + label[0], text.data(), n);
    label[0] = uint8_t(label[0] + n);
    return label;
}

StringPtr QLMAppendPart(StringPtr label, std::string_view separator, ConstStringPtr part)
{
    if (part[0] == 0)
        return label;
    if (label[0] != 0)
        QLMAppendText(label, separator);
    return QLMAppendText(label, CPPStringView(part));
}

std::string_view QLMTextPart(ConstStringPtr text, int first, int count)
{
    const std::string_view all = CPPStringView(text);
    if (first < 1 || size_t(first) > all.size() || count <= 0)
        return {};
    return all.substr(size_t(first - 1), size_t(count));
}

double QLMReadApostropheAmount(StringPtr text)
{
    return QLMReadStatementAmount(QLMReplaceBytes(QLMReplaceBytes(text, '\'', ' '), '.', ','));
}

double QLMReadDigitsAmount(StringPtr text) { return QLMReadStatementAmount(QLMKeepBytes(text, "0123456789,-")); }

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

CPDate QLMReadStatementDate(ConstStringPtr text, int16_t order)
{
    CPDate date = 0;
    if (!CPPStringToWrittenDateInOrder(text, order, date))
        QLMThrowBadDate();
    return date;
}

double QLMReadStatementAmount(ConstStringPtr text)
{
    double amount = 0;
    if (!CPPStringToWrittenNumber(text, amount))
        QLMThrowBadAmount();
    return amount;
}
