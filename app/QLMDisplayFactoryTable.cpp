/*
 * Finds a display's row by scanning inclusive id ranges; the first match wins.
 */
#include "app/QLMDisplayFactoryTable.h"

const QLMDisplayRow* QLMFindDisplayRow(int16_t displayId)
{
    for (const QLMDisplayRow& row : QLMDisplayRows())
        if (displayId >= row.first && displayId <= row.last)
            return &row;
    return nullptr;
}
