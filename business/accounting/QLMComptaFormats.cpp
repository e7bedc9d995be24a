/*
 * Searches the format table in order; the first matching row wins.
 */
#include "business/accounting/QLMComptaFormats.h"

const QLMComptaFormat* QLMFindComptaFormat(uint8_t code)
{
    for (const QLMComptaFormat& f : QLMComptaFormats())
        if (f.code == code)
            return &f;
    return nullptr;
}
