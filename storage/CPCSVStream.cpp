/*
 * Writes fields one at a time, quoted or plain, each followed by the separator or, at the end of a
 * record, by CR LF; separator and quoting can change between two fields.
 */
#include "storage/CPCSVStream.h"

namespace {
constexpr uint8_t kLF = 10, kCR = 13, kQuote = 34;
}

void CPWriteQuotedField(CPStream& stream, ConstStringPtr text)
{
    stream.WriteByte(kQuote);
    const unsigned char* start = text + 1;
    const unsigned char* end = text + 1 + text[0];
    for (const unsigned char* p = start; p < end; ++p) {
        if (*p == kQuote) {
            // The run goes out with its quote and the next run starts on that same quote: a"b
            // leaves as a" and then "b. A text that ends in a quote gets its second one from the
            // last write.
            stream.WriteBytes(start, uint32_t(p + 1 - start));
            start = p; // the quote goes out a second time with the next run
        }
    }
    stream.WriteBytes(start, uint32_t(end - start));
    stream.WriteByte(kQuote);
}

void CPCSVStream::WriteField(ConstStringPtr text, bool endsRecord)
{
    bool quote = fQuoting;
    for (int i = 1; i <= text[0] && !quote; ++i) {
        const unsigned char c = text[i];
        quote = c == fSeparator || c == kQuote || c == kCR || c == kLF;
    }
    if (quote)
        CPWriteQuotedField(*this, text);
    else
        WriteBytes(text + 1, text[0]);
    if (endsRecord) {
        const unsigned char crlf[2] = {kCR, kLF};
        WriteBytes(crlf, 2);
    } else {
        WriteByte(fSeparator);
    }
}

unsigned char CPCSVStream::SetSeparator(unsigned char separator)
{
    const unsigned char previous = fSeparator;
    fSeparator = separator != 0 ? separator : ';';
    return previous;
}

bool CPCSVStream::SetQuoting(bool quoting)
{
    const bool previous = fQuoting;
    fQuoting = quoting;
    return previous;
}
