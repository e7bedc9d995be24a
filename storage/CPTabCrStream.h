// Tab-separated fields, records ended by CR (CR LF unless CR-only).
#pragma once

#include "storage/CPFormattedStream.h"

class CPTabCrStream : public CPLineRecordStream {
public:
    explicit CPTabCrStream(CPStream& stream, bool crOnly = true)
        : CPLineRecordStream(stream, kCPTabField, 9), fCROnly(crOnly)
    {
    }

    void WriteField(ConstStringPtr text, bool endsRecord) override;

private:
    bool fCROnly;
};
