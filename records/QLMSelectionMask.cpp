/*
 * Sets up, frees and copies selection masks, whose six id lists are handles owned by the mask.
 */
#include "records/QLMSelectionMask.h"

#include <cstring>

void QLMSelectionMask::Init(QLMSelectionMask& mask)
{
    mask.Clear();
    mask.Set(libelleMode, int16_t(4));
    mask.Set(libelleOperator, uint8_t(1));
    for (CPField<int16_t> mode : {montantMode, montantType, dateMode, chequeMode, tvaMode, tvaType, datePointeMode,
                                  releveMode, selectionMode, pieceMode})
        mask.Set(mode, int16_t(1));
    mask.Set(prevu, 1);
    mask.Set(engage, 1);
    mask.Set(pointe, 1);
    mask.Set(sousOps, 1);
    for (size_t m = 0; m < mois.kCount; ++m)
        mask.Set(mois[m], 1);
}

void QLMSelectionMask::Dispose(QLMSelectionMask& mask)
{
    for (CPField<Handle> f : kIdLists) {
        Handle h = mask.Get(f);
        if (h)
            CPDisposeHandle(h);
        // Nulling the field makes a second Dispose harmless.
        mask.Set(f, Handle(nullptr));
    }
}

void QLMSelectionMask::Copy(const QLMSelectionMask& from, QLMSelectionMask& to)
{
    // Copying a mask onto itself would free the lists it is about to read.
    if (&from == &to)
        return;
    Dispose(to);
    // This also copies the source's handle values; the loop replaces them with duplicates, or both
    // masks would free the same lists.
    std::memcpy(to.Bytes(), from.Bytes(), sizeof(QLMSelectionMask));
    for (const CPField<Handle>& list : kIdLists) {
        const Handle h = from.Get(list);
        to.Set(list, h ? CPDuplicateHandle(h) : nullptr);
    }
}
