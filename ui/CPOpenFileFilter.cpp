/*
 * Decides whether an entry can be chosen; type codes are compared as signed, so one with its top
 * bit set passes too.
 */
#include "ui/CPOpenFileFilter.h"

#include <algorithm>

bool CPOpenFileFilter::IsEnabled(bool attributesReadable, OSType type) const
{
    if (!attributesReadable || fTypes.empty() || int32_t(type) <= 0)
        return true;
    return std::find(fTypes.begin(), fTypes.end(), type) != fTypes.end();
}
