// The exception object of the system: a 16-bit code with a ready-made message.
#pragma once

#include "core/CPPString.h"

#include <exception>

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

// The catching convention of everyone acting for the user: one alert for the
// exception. A CPException with a non-zero code shows the error alert with its
// code and message; a bare code other than 0 the error alert with that code and
// "Une erreur est intervenue !"; code 0 of either kind nothing; anything else
// the plain alert "Une erreur est intervenue !". Never throws.
void CPReportException(std::exception_ptr error) noexcept;
// The same for the exception being handled; call it inside a catch block.
void CPReportCaughtException() noexcept;
