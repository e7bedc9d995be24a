// Walks the records of a set in index order, each read whole into a typed
// record, and writes back those the change answers true for.
#pragma once

#include "storage/CPResourceSet.h"

template <class R, class F>
void CPForEachResource(CPResourceSet* set, F change)
{
    if (!set)
        return;
    for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
        const ResID id = set->GetIdAtIndex(i);
        R record;
        if (!set->TryReadResource(id, &record, int32_t(sizeof(R))))
            continue;
        if (change(record))
            set->WriteResource(id, &record, int32_t(sizeof(R)));
    }
}
