// QIF-like text: records are groups of lines closed by a line beginning
// with "^"; the fields of a line are quoted and separated by commas.
#pragma once

#include "storage/CPFormattedStream.h"

class CPQIFStream : public CPFormattedStream {
public:
    explicit CPQIFStream(CPStream& stream) : CPFormattedStream(stream) {}

    uint32_t CountRecords(bool restoreMarker) override;
    bool SeekRecord(uint32_t n) override;
    uint32_t CountFields(bool restoreMarker, bool& endOfStream) override;
    bool SeekField(uint32_t n) override;
    // Quotes inside the text are doubled so that the field reads back whole.
    void WriteField(ConstStringPtr text, bool endsRecord) override;
    // A lone LF does not end the record.
    bool ReadField(StringPtr text, bool& endOfRecord) override;

protected:
    bool EndsRecord(uint8_t delimiter) const override;
};
