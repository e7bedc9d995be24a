/*
 * An open-addressed hash table: Home picks a place from the key's product, and a taken place sends
 * the search to the next, wrapping at the end.
 */
#include "documents/QLMSousIndex.h"

#include <bit>
#include <utility>

size_t QLMSousIndex::Home(uint16_t key) const
{
    // Fibonacci hashing: neighbouring ids spread over the table.
    return size_t((uint32_t(key) * 2654435769u) >> fShift);
}

QLMSousIndex::Parent* QLMSousIndex::Find(uint16_t parent)
{
    return const_cast<Parent*>(std::as_const(*this).Find(parent));
}

const QLMSousIndex::Parent* QLMSousIndex::Find(uint16_t parent) const
{
    // Also keeps Home from running without a table, when fShift is 32, a shift the language leaves
    // undefined.
    if (fCount == 0)
        return nullptr;
    for (size_t at = Home(parent);; at = (at + 1) & (fCapacity - 1)) {
        const Entry& entry = fTable[at];
        // Entries are never removed singly, so an unused place ends the search.
        if (!entry.used)
            return nullptr;
        if (entry.key == parent)
            return &entry.parent;
    }
}

QLMSousIndex::Parent& QLMSousIndex::Get(uint16_t parent)
{
    if (Parent* found = Find(parent))
        return *found;
    // In 64 places the 33rd parent doubles the table.
    if ((fCount + 1) * 2 > fCapacity)
        Grow();
    size_t at = Home(parent);
    while (fTable[at].used)
        at = (at + 1) & (fCapacity - 1);
    fTable[at].key = parent;
    fTable[at].used = true;
    ++fCount;
    return fTable[at].parent;
}

void QLMSousIndex::Grow()
{
    const size_t oldCapacity = fCapacity;
    auto table = std::make_unique<Entry[]>(oldCapacity == 0 ? 64 : oldCapacity * 2);
    std::unique_ptr<Entry[]> old = std::exchange(fTable, std::move(table));
    fCapacity = oldCapacity == 0 ? 64 : oldCapacity * 2;
    fShift = 32 - unsigned(std::countr_zero(fCapacity));
    for (size_t i = 0; i < oldCapacity; ++i) {
        if (!old[i].used)
            continue;
        // Places depend on fShift, so each key is placed afresh.
        size_t at = Home(old[i].key);
        while (fTable[at].used)
            at = (at + 1) & (fCapacity - 1);
        fTable[at] = std::move(old[i]);
    }
}

void QLMSousIndex::Clear()
{
    fTable.reset();
    fCapacity = 0;
    fShift = 32;
    fCount = 0;
}
