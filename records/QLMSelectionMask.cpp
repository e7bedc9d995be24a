#include "records/QLMSelectionMask.h"

void QLMSelectionMask::Init(QLMSelectionMask& mask)
{
    mask.Clear();
    mask.Set(prevu, 1);
    mask.Set(engage, 1);
    mask.Set(pointe, 1);
    for (size_t m = 0; m < mois.kCount; ++m)
        mask.Set(mois[m], 1);
}

void QLMSelectionMask::Dispose(QLMSelectionMask& mask)
{
    for (CPField<Handle> f : kIdLists) {
        Handle h = mask.Get(f);
        if (h)
            CPDisposeHandle(h);
        mask.Set(f, Handle(nullptr));
    }
}
