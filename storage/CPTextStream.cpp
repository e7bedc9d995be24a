/*
 * Turns text, line ends and numbers into bytes for the wrapped stream.
 */
#include "storage/CPTextStream.h"

void CPTextStream::WriteText(ConstStringPtr text) { WriteBytes(text + 1, text[0]); }

void CPTextStream::WriteLineEnd() { WriteByte(13); }

void CPTextStream::WriteNumber(int32_t value)
{
    // Ten digits and a sign fit. Digits gather backwards, so -120 is held as 021- and reversed
    // below.
    char digits[12];
    int n = 0;
    // Through 64 bits so that the most negative value has a magnitude.
    int64_t v = value;
    const bool negative = v < 0;
    if (negative)
        v = -v;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative)
        digits[n++] = '-';
    char out[12];
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    WriteBytes(out, uint32_t(n));
}
