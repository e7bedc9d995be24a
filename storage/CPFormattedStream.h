// Record-and-field view over a stream that it does not own. No buffering:
// every operation works at the underlying stream's marker.
#pragma once

#include "core/CPStream.h"

class CPFormattedStream : public CPForwardingStream {
public:
    explicit CPFormattedStream(CPStream& stream) : CPForwardingStream(stream) {}

    // A write through the view forgets where the records were found.
    void Write(const void* source, uint32_t& count) override;
    void SetLength(uint32_t length) override;

    // Counts are 32-bit: imports of more than 32,767 lines must not wrap.
    // From the start of the stream; an empty stream holds one empty record.
    virtual uint32_t CountRecords(bool restoreMarker) = 0;
    // Leaves the marker at the start of record n (1-based).
    virtual bool SeekRecord(uint32_t n) = 0;
    // Fields of the record starting at the marker.
    virtual uint32_t CountFields(bool restoreMarker, bool& endOfStream) = 0;
    // Leaves the marker at field n (1-based) of the current record.
    virtual bool SeekField(uint32_t n) = 0;
    // The text's bytes, then the class's field or record terminator.
    virtual void WriteField(ConstStringPtr text, bool endsRecord) = 0;
    // text must hold 256 bytes. Returns whether the stream ended.
    virtual bool ReadField(StringPtr text, bool& endOfRecord) = 0;

    // The first min(length, width) bytes of text padded to width with pad,
    // at the end or at the front, then WriteField.
    void WriteFixedWidthField(ConstStringPtr text, bool endsRecord, uint8_t width, bool padAtEnd,
                              unsigned char pad);

protected:
    // Reads one field of the given kind; delimiter and end of stream as
    // CPStream::ReadDelimitedField.
    uint8_t ReadOne(StringPtr text, bool& endOfStream, uint8_t kind, uint8_t separator);
    // Whether a field ended by this delimiter ends its record: CR or LF.
    virtual bool EndsRecord(uint8_t delimiter) const;
    // CountFields and SeekField over fields of one kind and separator.
    uint32_t CountFieldsOf(bool restoreMarker, bool& endOfStream, uint8_t kind, uint8_t separator);
    bool SeekFieldOf(uint32_t n, uint8_t kind, uint8_t separator);
    // Where a walk to record n may start: the last record found when it is
    // not after n (records read one after the other cost one pass), else
    // the start. Places the marker and answers the record it stands at.
    uint32_t StartSeek(uint32_t n);
    // Record n starts at the marker.
    void FoundRecord(uint32_t n);

private:
    uint32_t fKnownRecord = 0; // 0: none
    uint32_t fKnownOffset = 0;
    uint32_t fKnownLength = 0;
};

// Common record walking of the streams whose records end with CR (or CR LF).
class CPLineRecordStream : public CPFormattedStream {
public:
    uint32_t CountRecords(bool restoreMarker) override;
    bool SeekRecord(uint32_t n) override;
    uint32_t CountFields(bool restoreMarker, bool& endOfStream) override;
    bool SeekField(uint32_t n) override;
    bool ReadField(StringPtr text, bool& endOfRecord) override;

protected:
    CPLineRecordStream(CPStream& stream, uint8_t kind, uint8_t separator)
        : CPFormattedStream(stream), fKind(kind), fSeparator(separator)
    {
    }

    uint8_t fKind;
    uint8_t fSeparator;
};
