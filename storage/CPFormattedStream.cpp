#include "storage/CPFormattedStream.h"

#include <cstring>

namespace {
constexpr uint8_t kLineFeed = 10, kReturn = 13;
}

void CPFormattedStream::WriteFixedWidthField(ConstStringPtr text, bool endsRecord, uint8_t width,
                                             bool padAtEnd, unsigned char pad)
{
    Str255 field;
    const uint8_t kept = text[0] < width ? text[0] : width;
    const uint8_t padding = uint8_t(width - kept);
    unsigned char* out = field + 1;
    if (!padAtEnd) {
        std::memset(out, pad, padding);
        out += padding;
    }
    std::memcpy(out, text + 1, kept);
    out += kept;
    if (padAtEnd)
        std::memset(out, pad, padding);
    field[0] = width;
    WriteField(field, endsRecord);
}

void CPFormattedStream::Write(const void* source, uint32_t& count)
{
    fKnownRecord = 0;
    CPForwardingStream::Write(source, count);
}

void CPFormattedStream::SetLength(uint32_t length)
{
    fKnownRecord = 0;
    CPForwardingStream::SetLength(length);
}

uint32_t CPFormattedStream::StartSeek(uint32_t n)
{
    // The stream under the view may have been written directly: a record
    // found is trusted while the length is the one it was found with.
    if (fKnownRecord != 0 && fKnownRecord <= n && GetLength() == fKnownLength) {
        SetMarker(int32_t(fKnownOffset), kCPFromStart);
        return fKnownRecord;
    }
    SetMarker(0, kCPFromStart);
    return 1;
}

void CPFormattedStream::FoundRecord(uint32_t n)
{
    fKnownRecord = n;
    fKnownOffset = GetMarker();
    fKnownLength = GetLength();
}

uint8_t CPFormattedStream::ReadOne(StringPtr text, bool& endOfStream, uint8_t kind, uint8_t separator)
{
    uint8_t delimiter = 0;
    Stream().ReadDelimitedField(text, delimiter, endOfStream, kind, separator);
    return delimiter;
}

bool CPFormattedStream::EndsRecord(uint8_t delimiter) const { return delimiter == kReturn || delimiter == kLineFeed; }

uint32_t CPFormattedStream::CountFieldsOf(bool restoreMarker, bool& endOfStream, uint8_t kind,
                                          uint8_t separator)
{
    const uint32_t saved = GetMarker();
    Str255 text;
    uint32_t count = 0;
    uint8_t delimiter;
    do {
        delimiter = ReadOne(text, endOfStream, kind, separator);
        ++count;
    } while (delimiter == separator && !endOfStream);
    if (restoreMarker)
        SetMarker(int32_t(saved), kCPFromStart);
    return count;
}

bool CPFormattedStream::SeekFieldOf(uint32_t n, uint8_t kind, uint8_t separator)
{
    Str255 text;
    for (uint32_t i = 1; i < n; ++i) {
        bool end;
        const uint8_t delimiter = ReadOne(text, end, kind, separator);
        if (end || EndsRecord(delimiter))
            return false;
    }
    return true;
}

uint32_t CPLineRecordStream::CountRecords(bool restoreMarker)
{
    const uint32_t saved = GetMarker();
    SetMarker(0, kCPFromStart);
    Str255 text;
    uint32_t count = 0;
    uint8_t delimiter;
    bool end;
    do {
        do
            delimiter = ReadOne(text, end, fKind, fSeparator);
        while (delimiter == fSeparator && !end);
        ++count;
    } while (EndsRecord(delimiter) && !end);
    if (restoreMarker)
        SetMarker(int32_t(saved), kCPFromStart);
    return count;
}

bool CPLineRecordStream::SeekRecord(uint32_t n)
{
    if (n < 2) {
        SetMarker(0, kCPFromStart);
        return true;
    }
    uint32_t record = StartSeek(n);
    Str255 text;
    while (record < n) {
        bool end;
        const uint8_t delimiter = ReadOne(text, end, fKind, fSeparator);
        if (end)
            return false;
        if (EndsRecord(delimiter))
            ++record;
        else if (delimiter != fSeparator)
            return false;
    }
    FoundRecord(n);
    return true;
}

uint32_t CPLineRecordStream::CountFields(bool restoreMarker, bool& endOfStream)
{
    return CountFieldsOf(restoreMarker, endOfStream, fKind, fSeparator);
}

bool CPLineRecordStream::SeekField(uint32_t n) { return SeekFieldOf(n, fKind, fSeparator); }

bool CPLineRecordStream::ReadField(StringPtr text, bool& endOfRecord)
{
    bool end;
    const uint8_t delimiter = ReadOne(text, end, fKind, fSeparator);
    endOfRecord = end || EndsRecord(delimiter);
    return end;
}
