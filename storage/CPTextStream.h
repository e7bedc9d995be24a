// Plain text written over a stream that it does not own, CR line ends.
#pragma once

#include "core/CPStream.h"

class CPTextStream : public CPForwardingStream {
public:
    explicit CPTextStream(CPStream& stream) : CPForwardingStream(stream) {}

    virtual void WriteText(ConstStringPtr text);
    virtual void WriteLineEnd();
    // Decimal, no grouping, "-" in front when negative.
    virtual void WriteNumber(int32_t value);
};
