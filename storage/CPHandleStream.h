// A stream over a relocatable memory handle: grows as it is written.
#pragma once

#include "core/CPStream.h"

class CPHandleStream : public CPStream {
public:
    // allocate: start with a new empty handle; otherwise with none.
    explicit CPHandleStream(bool allocate = true, bool owns = true);
    CPHandleStream(Handle h, bool owns);
    ~CPHandleStream() override;
    CPHandleStream(const CPHandleStream&) = delete;
    CPHandleStream& operator=(const CPHandleStream&) = delete;

    void SetMarker(int32_t offset, uint8_t mode) override;
    uint32_t GetMarker() override { return fMarker; }
    void SetLength(uint32_t length) override;
    uint32_t GetLength() override;
    void Write(const void* source, uint32_t& count) override;
    void Read(void* destination, uint32_t& count) override;
    // Room for a stream of this length, taken at once: a stream written in
    // many small pieces is then never copied. Without room nothing changes.
    void Reserve(uint32_t capacity);

    // Replaces the handle (the previous one is disposed when owned and
    // different); the marker goes back to 0.
    virtual void SetHandle(Handle h, bool owns);
    // A new handle holding a copy of the stream's bytes, null without a handle.
    virtual Handle CopyHandle();

    // The handle itself, still owned as before.
    Handle GetHandle() const { return fHandle; }
    bool OwnsHandle() const { return fOwns; }

private:
    void DisposeOwned();

    Handle fHandle = nullptr;
    bool fOwns = false;
    uint32_t fMarker = 0;
};
