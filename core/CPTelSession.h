// The telephony shells of the class library: a session and a line that
// answer their information selectors and do nothing else; nothing makes them.
#pragma once

#include "core/CPHandle.h"
#include "core/CPTypes.h"

class CPTelSession {
public:
    virtual ~CPTelSession() = default;
    virtual int32_t Reserved1() { return 0; }
    virtual int32_t Reserved2() { return 0; }
    virtual int32_t Reserved3() { return 0; }
    // Selector 1 sets value to 0; 2 writes value in decimal into the handle.
    virtual bool GetInfo(int16_t selector, Handle text, int32_t& value);

private:
    bool fFlag = false;
};

class CPTelLine {
public:
    explicit CPTelLine(void* reference) : fReference(reference) {}
    virtual ~CPTelLine() = default;
    virtual int32_t SetValue(int16_t value)
    {
        fValue = value;
        return 0;
    }
    virtual int32_t Reserved1() { return 0; }
    virtual int32_t Reserved2() { return 0; }
    virtual int32_t Reserved3() { return 0; }
    virtual int32_t Reserved4() { return 0; }
    // Selector 1: the line's state, and for states 2 to 5 its text in the handle.
    virtual bool GetInfo(int16_t selector, Handle text, int32_t& value);

private:
    void* fReference;
    int16_t fValue = 0;
    uint8_t fByte = 0;
    int16_t fFirst = 1;
    int16_t fState = 1;
    Str255 fText = {0};
};
