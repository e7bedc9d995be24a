// Comma- or semicolon-separated fields, records ended by CR LF. Written
// fields follow RFC 4180, so any CSV reader gets back the same texts.
#pragma once

#include "storage/CPFormattedStream.h"

class CPCSVStream : public CPLineRecordStream {
public:
    CPCSVStream(CPStream& stream, unsigned char separator = ';', bool quoting = true)
        : CPLineRecordStream(stream, kCPQuotedField, separator != 0 ? separator : ';'), fQuoting(quoting)
    {
    }

    // Quoting on quotes every field; off quotes only the fields that need it
    // (separator, quote, CR or LF inside). Quotes inside are doubled.
    void WriteField(ConstStringPtr text, bool endsRecord) override;

    // Both return the previous value. Reading interprets quotes either way.
    virtual unsigned char SetSeparator(unsigned char separator);
    virtual bool SetQuoting(bool quoting);

private:
    bool fQuoting;
};

// Writes the text between quotes with its quotes doubled.
void CPWriteQuotedField(CPStream& stream, ConstStringPtr text);
