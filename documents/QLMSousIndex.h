// An account's sub-operations by parent (the low 16 bits of the parent's
// id): the offsets of their slots in slot order, and, once counted, how
// many are live with the id after theirs. Entries are candidates: the
// account checks each slot it is sent to.
//
// One flat table probed by the parent: finding a parent costs one look at
// memory however many the account holds, and the table grows by a pass over
// itself, where a table of linked nodes cost a look at each node, scattered
// through memory, at every growth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QLMSousIndex {
public:
    struct Tally {
        int32_t live = 0;
        int32_t nextId = 1;
    };
    struct Parent {
        std::vector<uint32_t> offsets; // of its slots, in slot order
        Tally tally;
        bool counted = false;
    };

    // Null when the parent has no entry. Valid until the next Get or Clear.
    Parent* Find(uint16_t parent);
    const Parent* Find(uint16_t parent) const;
    // The parent's entry, made empty when it has none.
    Parent& Get(uint16_t parent);
    void Clear();
    // Its entry's place asked of memory ahead of a Find.
    void Prefetch(uint16_t parent) const
    {
        if (fCapacity != 0)
            __builtin_prefetch(&fTable[Home(parent)]);
    }
    size_t size() const { return fCount; }

private:
    struct Entry {
        uint16_t key = 0;
        bool used = false;
        Parent parent;
    };
    size_t Home(uint16_t key) const;
    void Grow();

    std::unique_ptr<Entry[]> fTable; // a power of two long, at most half full
    size_t fCapacity = 0;
    unsigned fShift = 32;
    size_t fCount = 0;
};
