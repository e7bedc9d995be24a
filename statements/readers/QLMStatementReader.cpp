#include "statements/readers/QLMStatementReader.h"

#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPPlatformUtils.h"

#include <cstring>

bool QLMStatementReader::Detect()
{
    try {
        PrepareDetect();
        fStream.SetMarker(0, kCPFromStart);
        QLMStatementHeader header;
        const bool found = ReadHeader(header);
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

StringPtr QLMTrimBlanks(StringPtr text)
{
    uint8_t first = 1, last = text[0];
    while (first <= last && text[first] == ' ')
        ++first;
    while (last >= first && text[last] == ' ')
        --last;
    const uint8_t n = uint8_t(last >= first ? last - first + 1 : 0);
    std::memmove(text + 1, text + first, n);
    text[0] = n;
    return text;
}

StringPtr QLMWindowsText(StringPtr text) { return CPWinToMacPString(text); }

StringPtr QLMCutText(StringPtr text, uint8_t count)
{
    if (text[0] > count)
        text[0] = count;
    return text;
}

void QLMThrowBadDate() { throw CPException(kQLMLibErrorsList, kQLMBadDateItem); }
void QLMThrowBadAmount() { throw CPException(kQLMLibErrorsList, kQLMBadAmountItem); }

CPDate QLMReadStatementDate(ConstStringPtr text)
{
    CPDate date = 0;
    if (!CPPStringToDate(text, date, false))
        QLMThrowBadDate();
    return date;
}

double QLMReadStatementAmount(ConstStringPtr text)
{
    double amount = 0;
    if (!CPPStringToNumber(text, amount))
        QLMThrowBadAmount();
    return amount;
}
