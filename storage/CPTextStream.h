// Plain text written over a stream that it does not own, CR line ends.
#pragma once

#include "storage/CPStream.h"

class CPTextStream : public CPStream {
public:
    explicit CPTextStream(CPStream& stream) : fStream(&stream) {}

    void SetMarker(int32_t offset, uint8_t mode) override { fStream->SetMarker(offset, mode); }
    uint32_t GetMarker() override { return fStream->GetMarker(); }
    void SetLength(uint32_t length) override { fStream->SetLength(length); }
    uint32_t GetLength() override { return fStream->GetLength(); }
    void Write(const void* source, uint32_t& count) override { fStream->Write(source, count); }
    void Read(void* destination, uint32_t& count) override { fStream->Read(destination, count); }

    virtual void WriteText(ConstStringPtr text);
    virtual void WriteLineEnd();
    // Decimal, no grouping, "-" in front when negative.
    virtual void WriteNumber(int32_t value);

private:
    CPStream* fStream;
};
