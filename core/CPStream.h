// The positioned byte stream that every file, exchange and clipboard format
// is read and written through, with its typed helpers.
#pragma once

#include "core/CPHandle.h"
#include "core/CPTypes.h"

#include <string_view>

struct CPDataFormat;
class CPPString;

// Marker modes.
enum : uint8_t {
    kCPFromStart = 1,
    kCPFromEnd = 2,
    kCPFromMark = 3,
};

// Kinds of delimited field.
enum : uint8_t {
    kCPTabField = 1,    // default separator TAB
    kCPQuotedField = 2, // default separator ';', quotes interpreted
};

// A delimited field holds at most this many bytes.
constexpr uint32_t kCPMaxFieldLength = 255;

// Raised when a typed write could not store all its bytes (a fixed block is full).
constexpr int16_t kCPErrStreamFull = -34;

class CPStream {
public:
    virtual ~CPStream() = default;

    virtual void SetMarker(int32_t offset, uint8_t mode) = 0;
    virtual uint32_t GetMarker() = 0;
    virtual void SetLength(uint32_t length) = 0;
    virtual uint32_t GetLength() = 0;
    // count holds the number of bytes actually moved on return.
    virtual void Write(const void* source, uint32_t& count) = 0;
    virtual void Read(void* destination, uint32_t& count) = 0;

    // Bytes left between the marker and the end.
    uint32_t GetRemaining();

    // Typed writers: host byte order unless a data format is given. A write
    // that cannot store every byte raises CPException kCPErrStreamFull.
    void WriteBytes(const void* source, uint32_t count);
    void WriteLong(uint32_t value);
    void WriteShort(uint16_t value);
    void WriteDouble(double value);
    void WriteByte(uint8_t value);
    void WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }
    void WritePString(ConstStringPtr text);
    void WritePString(const CPPString& text);
    // A platform (UTF-8) string, converted to Mac Roman first.
    void WritePString(std::string_view platformText);
    void WriteHandleData(Handle h);
    // The whole handle of the other stream, whatever its marker.
    void WriteHandleStream(CPStream& other);
    // A 32-bit length, then the bytes; a null handle writes a length of 0.
    void WriteHandleWithLength(Handle h, const CPDataFormat* format);
    void WriteLongInFormat(uint32_t value, const CPDataFormat* format);
    void WriteShortInFormat(uint16_t value, const CPDataFormat* format);
    void WriteDoubleInFormat(double value, const CPDataFormat* format);

    // Typed readers. Fewer bytes than asked raise CPException kCPErrShortRead
    // (-39): a memory stream's Read clips, these never return a partial value.
    void ReadBytes(void* destination, uint32_t count);
    void ReadLong(int32_t& value);
    void ReadLong(uint32_t& value);
    void ReadShort(int16_t& value);
    void ReadShort(uint16_t& value);
    void ReadDouble(double& value);
    void ReadBoolean(bool& value);
    void ReadByte(uint8_t& value);
    void ReadByte(int8_t& value);
    void ReadByte(char& value);
    // out must hold 256 bytes. The length byte is checked against the bytes
    // left before the text is read.
    void ReadPString(StringPtr text);
    void ReadPString(CPPString& text);
    // A new handle holding the bytes from the marker to the end.
    Handle ReadToNewHandle();
    // Resizes the handle in h (or creates it when null) to the stored length,
    // after checking that many bytes are there.
    void ReadHandleWithLength(Handle& h, const CPDataFormat* format);
    void ReadLongInFormat(int32_t& value, const CPDataFormat* format);
    void ReadLongInFormat(uint32_t& value, const CPDataFormat* format);
    void ReadShortInFormat(int16_t& value, const CPDataFormat* format);
    void ReadShortInFormat(uint16_t& value, const CPDataFormat* format);
    void ReadDoubleInFormat(double& value, const CPDataFormat* format);
    // Reads without moving the marker; returns the number of bytes read.
    uint32_t Peek(void* destination, uint32_t count);

    // One field of a delimited text at the marker, read to its real end
    // whatever its length (the text keeps its first 255 bytes). separator 0
    // means the kind's default. endOfStream is true once the field ends the
    // text; after a separator at the very end, the next call reads the last,
    // empty field. text must hold 256 bytes.
    void ReadDelimitedField(StringPtr text, uint8_t& delimiter, bool& endOfStream, uint8_t kind,
                            uint8_t separator = 0);
    void ReadDelimitedFieldString(CPPString& text, uint8_t& delimiter, bool& endOfStream,
                                  uint8_t kind, uint8_t separator = 0);
};

// The line, counted from 1, of the last byte read before the marker, lines
// ending at CR LF, LF or CR: the line of a file where its reader stopped. The
// marker is left where it was.
uint32_t CPLineBeforeMarker(CPStream& stream);

// A view that reads and writes through another stream that it does not
// own: the marker and the length are that stream's.
class CPForwardingStream : public CPStream {
public:
    explicit CPForwardingStream(CPStream& stream) : fStream(&stream) {}

    void SetMarker(int32_t offset, uint8_t mode) override { fStream->SetMarker(offset, mode); }
    uint32_t GetMarker() override { return fStream->GetMarker(); }
    void SetLength(uint32_t length) override { fStream->SetLength(length); }
    uint32_t GetLength() override { return fStream->GetLength(); }
    void Write(const void* source, uint32_t& count) override { fStream->Write(source, count); }
    void Read(void* destination, uint32_t& count) override { fStream->Read(destination, count); }

protected:
    CPStream& Stream() { return *fStream; }

private:
    CPStream* fStream;
};
