// A settings record that a module, a display or a page keeps from the moment it read it. What it writes back is
// only what it changed itself, over the record as its owner holds it at that moment: another window, a page or a
// command may have changed the other fields meanwhile, and a copy written back whole would undo them.
#pragma once

#include "records/CPRecordLayout.h"

#include <cstring>

template <class R>
class CPKeptRecord_T {
public:
    CPKeptRecord_T() { fRead.Clear(); }
    explicit CPKeptRecord_T(const R& read) : fRead(read) {}

    // The copy as it was read (or as last written).
    void Take(const R& read) { fRead = read; }
    const R& Read() const { return fRead; }

    // `current` with the fields `mine` changed since the copy; the copy counts them as written from then on.
    R Over(const R& mine, R current)
    {
        CPMergeChangedFields(CPLayoutOf(mine), fRead.Bytes(), mine.Bytes(), current.Bytes());
        fRead = mine;
        return current;
    }

    // Whether mine holds a change not yet written.
    bool Differs(const R& mine) const { return std::memcmp(fRead.Bytes(), mine.Bytes(), sizeof(R)) != 0; }

    // The owner's record as it is now, with the fields mine changed and has not written yet: a holder that follows
    // its owner's record keeps what it has still to write.
    R Follow(const R& mine, const R& current)
    {
        R merged = current;
        CPMergeChangedFields(CPLayoutOf(mine), fRead.Bytes(), mine.Bytes(), merged.Bytes());
        fRead = current;
        return merged;
    }

    // Into the owner's record as it holds it now (read with get, stored with set), the fields mine changed.
    template <class Owner, class Get, class Set>
    void WriteBack(Owner& owner, Get get, Set set, const R& mine)
    {
        R current = mine;
        (owner.*get)(current);
        (owner.*set)(Over(mine, current));
    }

private:
    R fRead;
};
