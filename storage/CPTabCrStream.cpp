/*
 * Writes each field unescaped, then a tab or the record's end.
 */
#include "storage/CPTabCrStream.h"

void CPTabCrStream::WriteField(ConstStringPtr text, bool endsRecord)
{
    WriteBytes(text + 1, text[0]);
    WriteByte(endsRecord ? 13 : 9);
    if (endsRecord && !fCROnly)
        WriteByte(10);
}
