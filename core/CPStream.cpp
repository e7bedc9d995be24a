/*
 * Layers typed, checked input and output over the raw Read, Write and marker calls that a concrete
 * stream supplies. The typed writers end in WriteBytes and the typed readers in ReadBytes, which
 * turn a short count into an exception, so callers need not check counts. The variants that take a
 * format swap the value's bytes on the way when that format asks for it. Peek, CPLineBeforeMarker
 * and ReadDelimitedField use the raw calls and handle the marker themselves: the stream's marker
 * is the position that these methods share.
 */
#include "core/CPStream.h"

#include "core/CPDataFormat.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// static_cast does not convert one character pointer type directly into another, hence the step
// through void*.
unsigned char* BytesOf(CPHandleLock& lock)
{
    return static_cast<unsigned char*>(static_cast<void*>(lock.GetPtr()));
}

// A null format means host byte order: the InFormat methods then move the value unchanged.
bool Swaps(const CPDataFormat* format)
{
    return format != nullptr && CPDataFormatNeedsSwap(format);
}

} // namespace

uint32_t CPStream::GetRemaining()
{
    const uint32_t length = GetLength();
    const uint32_t marker = GetMarker();
    // The test keeps the unsigned subtraction from wrapping: with length 10 and marker 12 the
    // result is 0, not a number near 4 billion.
    return marker < length ? length - marker : 0;
}

uint32_t CPLineBeforeMarker(CPStream& stream)
{
    const uint32_t end = std::min(stream.GetMarker(), stream.GetLength());
    uint32_t line = 1;
    stream.SetMarker(0, kCPFromStart);
    // A CR is a line's end unless an LF follows it; the last byte read ends no line before itself.
    char previous = 0;
    char chunk[4096];
    for (uint32_t at = 0; at < end;) {
        uint32_t count = std::min<uint32_t>(sizeof chunk, end - at);
        stream.Read(chunk, count);
        // The position advances by the bytes that arrive, so a Read that yields nothing would
        // otherwise loop for ever.
        if (count == 0)
            break;
        for (uint32_t i = 0; i < count; ++i, ++at) {
            if (previous == '\r' && chunk[i] != '\n')
                ++line;
            if (chunk[i] == '\n' && at + 1 < end)
                ++line;
            previous = chunk[i];
        }
    }
    stream.SetMarker(int32_t(end), kCPFromStart);
    return line;
}

// ---------------------------------------------------------------- writers

void CPStream::WriteBytes(const void* source, uint32_t count)
{
    // Write replaces the count by what it really stored, so it works on a copy that can be
    // compared with the request. The marker is not moved back before the exception.
    uint32_t moved = count;
    Write(source, moved);
    if (moved != count)
        throw CPException(kCPErrStreamFull);
}

void CPStream::WriteLong(uint32_t value) { WriteBytes(&value, sizeof value); }

void CPStream::WriteShort(uint16_t value) { WriteBytes(&value, sizeof value); }

void CPStream::WriteDouble(double value) { WriteBytes(&value, sizeof value); }

void CPStream::WriteByte(uint8_t value) { WriteBytes(&value, 1); }

// The extra 1 is the length byte itself: a text of 3 characters takes 4 bytes in the stream.
void CPStream::WritePString(ConstStringPtr text) { WriteBytes(text, uint32_t(text[0]) + 1); }

void CPStream::WritePString(const CPPString& text) { WritePString(text.GetPtr()); }

void CPStream::WritePString(std::string_view platformText)
{
    Str255 text;
    // The conversion keeps at most 255 Mac Roman characters, so a longer text is stored cut.
    WritePString(CPUTF8StringToPString(platformText, text));
}

void CPStream::WriteHandleData(Handle h)
{
    const uint32_t size = uint32_t(CPGetHandleSize(h));
    if (size == 0)
        return;
    CPHandleLock lock(h);
    WriteBytes(BytesOf(lock), size);
}

void CPStream::WriteHandleStream(CPStream& other)
{
    // The whole of the other stream, whatever its marker, which is kept.
    const uint32_t mark = other.GetMarker();
    const uint32_t length = other.GetLength();
    std::vector<char> bytes(length);
    other.SetMarker(0, kCPFromStart);
    uint32_t count = length;
    other.Read(bytes.data(), count);
    // The other stream's marker is put back before anything is written here, so a failing write
    // cannot leave it displaced.
    other.SetMarker(int32_t(mark), kCPFromStart);
    if (count > 0)
        WriteBytes(bytes.data(), count);
}

void CPStream::WriteHandleWithLength(Handle h, const CPDataFormat* format)
{
    // The format governs the length alone; the handle's bytes follow as they are.
    // ReadHandleWithLength expects this same layout.
    WriteLongInFormat(uint32_t(CPGetHandleSize(h)), format);
    WriteHandleData(h);
}

void CPStream::WriteLongInFormat(uint32_t value, const CPDataFormat* format)
{
    WriteLong(Swaps(format) ? CPSwap32(value) : value);
}

void CPStream::WriteShortInFormat(uint16_t value, const CPDataFormat* format)
{
    WriteShort(Swaps(format) ? CPSwap16(value) : value);
}

void CPStream::WriteDoubleInFormat(double value, const CPDataFormat* format)
{
    // The swap is done on an integer copy of the bits. A swapped pattern held in a double could be
    // a signalling NaN, which some processors change when they load it.
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (Swaps(format))
        bits = CPSwap64(bits);
    WriteBytes(&bits, sizeof bits);
}

// ---------------------------------------------------------------- readers

void CPStream::ReadBytes(void* destination, uint32_t count)
{
    // When the count falls short, the destination may already hold the bytes that did arrive; the
    // caller should not use them.
    uint32_t moved = count;
    Read(destination, moved);
    if (moved != count)
        throw CPException(kCPErrShortRead);
}

void CPStream::ReadLong(int32_t& value) { ReadBytes(&value, sizeof value); }

void CPStream::ReadLong(uint32_t& value) { ReadBytes(&value, sizeof value); }

void CPStream::ReadShort(int16_t& value) { ReadBytes(&value, sizeof value); }

void CPStream::ReadShort(uint16_t& value) { ReadBytes(&value, sizeof value); }

void CPStream::ReadDouble(double& value) { ReadBytes(&value, sizeof value); }

void CPStream::ReadBoolean(bool& value)
{
    // The byte goes through an integer because a bool may hold nothing but 0 or 1. A stored 2
    // therefore reads as true.
    uint8_t b;
    ReadBytes(&b, 1);
    value = b != 0;
}

void CPStream::ReadByte(uint8_t& value) { ReadBytes(&value, 1); }

void CPStream::ReadByte(int8_t& value) { ReadBytes(&value, 1); }

void CPStream::ReadByte(char& value) { ReadBytes(&value, 1); }

void CPStream::ReadPString(StringPtr text)
{
    uint8_t length;
    ReadBytes(&length, 1);
    // A corrupt length must not pull in bytes that are not there.
    if (length > GetRemaining())
        throw CPException(kCPErrShortRead);
    ReadBytes(text + 1, length);
    // The length byte is set last, so a failed read leaves text[0] as it was, though the
    // characters after it may have changed.
    text[0] = length;
}

void CPStream::ReadPString(CPPString& text)
{
    // Reading into a local buffer first leaves the caller's string untouched when the read raises.
    Str255 buffer;
    ReadPString(buffer);
    text = buffer;
}

Handle CPStream::ReadToNewHandle()
{
    // From the marker on: callers rewind first, and a stream read from the
    // middle must not end in bytes that were never there.
    const uint32_t size = GetRemaining();
    Handle h = CPNewHandle(size);
    try {
        if (size > 0) {
            CPHandleLock lock(h);
            ReadBytes(BytesOf(lock), size);
        }
    } catch (...) {
        // The caller has not received the handle yet, so it must be released here or it would
        // leak. The lock has already been destroyed by the time this handler runs.
        CPDisposeHandle(h);
        throw;
    }
    return h;
}

void CPStream::ReadHandleWithLength(Handle& h, const CPDataFormat* format)
{
    uint32_t length;
    ReadLongInFormat(length, format);
    // The stored length is checked before anything is allocated.
    if (length > GetRemaining())
        throw CPException(kCPErrShortRead);
    // The handle is stored in h before the bytes are read, so after a failed read the caller still
    // holds it, at its new size.
    if (h == nullptr)
        h = CPNewHandle(length);
    else
        CPSetHandleSize(h, length);
    if (length > 0) {
        CPHandleLock lock(h);
        ReadBytes(BytesOf(lock), length);
    }
}

void CPStream::ReadLongInFormat(uint32_t& value, const CPDataFormat* format)
{
    ReadLong(value);
    if (Swaps(format))
        value = CPSwap32(value);
}

void CPStream::ReadLongInFormat(int32_t& value, const CPDataFormat* format)
{
    // The swap works on the unsigned form and the sign is applied last: 0xFFFFFFFE becomes -2.
    uint32_t v;
    ReadLongInFormat(v, format);
    value = int32_t(v);
}

void CPStream::ReadShortInFormat(uint16_t& value, const CPDataFormat* format)
{
    ReadShort(value);
    if (Swaps(format))
        value = CPSwap16(value);
}

void CPStream::ReadShortInFormat(int16_t& value, const CPDataFormat* format)
{
    uint16_t v;
    ReadShortInFormat(v, format);
    value = int16_t(v);
}

void CPStream::ReadDoubleInFormat(double& value, const CPDataFormat* format)
{
    uint64_t bits;
    ReadBytes(&bits, sizeof bits);
    if (Swaps(format))
        bits = CPSwap64(bits);
    std::memcpy(&value, &bits, sizeof value);
}

uint32_t CPStream::Peek(void* destination, uint32_t count)
{
    // The marker is restored on both the normal and the failing path. A short count is returned
    // rather than raised, so the caller must check it.
    const uint32_t marker = GetMarker();
    uint32_t moved = count;
    try {
        Read(destination, moved);
    } catch (...) {
        SetMarker(int32_t(marker), kCPFromStart);
        throw;
    }
    SetMarker(int32_t(marker), kCPFromStart);
    return moved;
}

// ---------------------------------------------------------------- delimited fields

void CPStream::ReadDelimitedField(StringPtr text, uint8_t& delimiter, bool& endOfStream, uint8_t kind,
                                  uint8_t separator)
{
    constexpr uint8_t kTab = 9, kLF = 10, kCR = 13, kQuote = 34;
    if (separator == 0)
        separator = kind == kCPQuotedField ? uint8_t(';') : kTab;

    text[0] = 0;
    delimiter = 0;
    const uint32_t length = GetLength();
    const uint32_t start = GetMarker();
    // A call made at the end gives an empty text, delimiter 0 and endOfStream true. This is also
    // how the empty field after a final separator is delivered.
    endOfStream = start >= length;
    if (endOfStream)
        return;

    // The field is scanned to its real end, chunk by chunk, so that a quoted
    // part keeps its meaning past any chunk boundary; only the text kept is
    // cut at 255 bytes.
    enum class Quote : uint8_t { kNone, kOpen, kMaybeClosed };
    // In kNone a separator or line end closes the field; in kOpen it is ordinary text;
    // kMaybeClosed means that a quote came inside the quoted part and the next byte decides. The
    // input "a""b"; thus gives the text a"b with delimiter ';': the doubled quote reopens the
    // part, and the last one is followed by the separator.
    Quote quote = Quote::kNone;
    unsigned char buffer[256];
    uint32_t position = start; // of buffer[0]
    uint32_t end = 0;          // just after the delimiter, 0 while none was found
    while (end == 0 && position < length) {
        uint32_t chunk = std::min<uint32_t>(length - position, sizeof buffer);
        const uint32_t asked = chunk;
        Read(buffer, chunk);
        // The request never goes beyond the length, so a short count here is a failure and not the
        // end of the text.
        if (chunk != asked)
            throw CPException(kCPErrShortRead);
        for (uint32_t i = 0; i < chunk; ++i) {
            const unsigned char c = buffer[i];
            if (quote == Quote::kMaybeClosed) {
                quote = Quote::kNone;
                if (c == kQuote) { // a doubled quote stands for one quote
                    quote = Quote::kOpen;
                    if (text[0] < kCPMaxFieldLength)
                        text[++text[0]] = c;
                    continue;
                }
            }
            if (kind == kCPQuotedField && c == kQuote) {
                // Just the field's first byte can open a quoted part, and position + i is its
                // offset in the whole stream, not in the chunk.
                if (position + i == start)
                    quote = Quote::kOpen;
                else if (quote == Quote::kOpen)
                    quote = Quote::kMaybeClosed;
                // A quote that neither opens nor closes the field is dropped.
                continue;
            }
            if (quote == Quote::kNone && (c == separator || c == kCR || c == kLF)) {
                delimiter = c;
                end = position + i + 1;
                break;
            }
            if (text[0] < kCPMaxFieldLength)
                text[++text[0]] = c;
        }
        // This also runs after a delimiter was found, so position equals the marker that Read left
        // behind.
        position += chunk;
    }

    if (end == 0) {
        // The field ended with the stream: that is the end, reported now.
        endOfStream = true;
        return;
    }
    // The chunk usually reaches past the delimiter. If a field starts at 100 and its delimiter is
    // at 104, end is 105, and the marker goes back there so that the next call starts at the next
    // field.
    if (end != position)
        SetMarker(int32_t(end), kCPFromStart);
    // After a separator one more field follows, empty when nothing is left;
    // a line end that closes the text ends the stream.
    endOfStream = end == length && delimiter != separator;

    // An LF after the CR belongs to the same line end: it is consumed while delimiter stays 13.
    // Left in place, it would be read as an empty field. Another byte starts the next field, so
    // the marker steps back over it.
    if (delimiter == kCR && end < length) {
        unsigned char c;
        uint32_t one = 1;
        Read(&c, one);
        if (one != 1)
            throw CPException(kCPErrShortRead);
        if (c == kLF)
            endOfStream = end + 1 == length;
        else
            SetMarker(-1, kCPFromMark);
    }
}

void CPStream::ReadDelimitedFieldString(CPPString& text, uint8_t& delimiter, bool& endOfStream,
                                        uint8_t kind, uint8_t separator)
{
    Str255 buffer;
    ReadDelimitedField(buffer, delimiter, endOfStream, kind, separator);
    text = buffer;
}
