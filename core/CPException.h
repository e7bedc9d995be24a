// The exception object of the system: a 16-bit code with a ready-made message.
#pragma once

#include "core/CPPString.h"

class CPException {
public:
    explicit CPException(int16_t code);
    CPException(int16_t code, int16_t list, int16_t index);
    explicit CPException(ConstStringPtr message);
    // Code 1 with the text of a string list.
    CPException(int16_t list, int16_t index);
    CPException(int16_t code, ConstStringPtr message);

    int16_t GetCode() const { return fCode; }
    ConstStringPtr GetMessage() const { return fMessage.GetPtr(); }

private:
    int16_t fCode;
    CPPString fMessage;
};

// Low-level routines throw a bare signed 16-bit code.
using CPErrorCode = int16_t;
[[noreturn]] inline void CPThrowCode(int16_t code) { throw CPErrorCode(code); }

// Error codes of the system.
enum : int16_t {
    kCPErrAbandoned = 0,
    kCPErrNotFound = 1,
    kCPErrAlreadyExists = 2,
    kCPErrVersion = 5,
    kCPErrVersionTooNew = 6,
    kCPErrIndexOutOfRange = 7,
    kCPErrBadArrayHeader = 8,
    kCPErrBadFieldText = 9,
    kCPErrShortRead = -39,
};
