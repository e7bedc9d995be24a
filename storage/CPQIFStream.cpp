#include "storage/CPQIFStream.h"

#include "storage/CPCSVStream.h"

namespace {
constexpr uint8_t kLF = 10, kCR = 13, kTab = 9;
constexpr uint8_t kComma = ',', kCaret = '^';
} // namespace

uint32_t CPQIFStream::CountRecords(bool restoreMarker)
{
    const uint32_t saved = GetMarker();
    SetMarker(0, kCPFromStart);
    Str255 text;
    uint32_t count = 0;
    bool end = false;
    while (!end) {
        ReadOne(text, end, kCPTabField, kTab);
        if (text[0] > 0 && text[1] == kCaret)
            ++count;
    }
    if (restoreMarker)
        SetMarker(int32_t(saved), kCPFromStart);
    return count;
}

bool CPQIFStream::SeekRecord(uint32_t n)
{
    if (n < 2) {
        SetMarker(0, kCPFromStart);
        return true;
    }
    uint32_t record = StartSeek(n);
    Str255 text;
    while (record < n) {
        bool end;
        const uint8_t delimiter = ReadOne(text, end, kCPTabField, kTab);
        if (end)
            return false;
        if (text[0] > 0 && text[1] == kCaret) {
            if (delimiter != kCR)
                return false;
            ++record;
        }
    }
    FoundRecord(n);
    return true;
}

uint32_t CPQIFStream::CountFields(bool restoreMarker, bool& endOfStream)
{
    return CountFieldsOf(restoreMarker, endOfStream, kCPQuotedField, kComma);
}

bool CPQIFStream::SeekField(uint32_t n) { return SeekFieldOf(n, kCPQuotedField, kComma); }

void CPQIFStream::WriteField(ConstStringPtr text, bool endsRecord)
{
    CPWriteQuotedField(*this, text);
    if (endsRecord) {
        const unsigned char crlf[2] = {kCR, kLF};
        WriteBytes(crlf, 2);
    } else {
        WriteByte(kComma);
    }
}

bool CPQIFStream::ReadField(StringPtr text, bool& endOfRecord)
{
    bool end;
    const uint8_t delimiter = ReadOne(text, end, kCPQuotedField, kComma);
    endOfRecord = end || EndsRecord(delimiter);
    return end;
}

bool CPQIFStream::EndsRecord(uint8_t delimiter) const { return delimiter == kCR; }
