// The operation and sub-operation slots of an account file's data fork, read
// into memory from some offset on and walked in storage order: live
// operations (not deleted, id not 0) and the live sub-operations of one
// operation. The walk ends at the totals trailer of a closed file, which is
// not made of slots. Positions are file offsets.
#pragma once

#include "records/Operation.h"

#include <cstdint>
#include <vector>

class CPStream;

class QLM3SlotWalker {
public:
    // The bytes of the stream from offset to its end.
    void Load(CPStream& stream, uint32_t offset);
    uint32_t GetOffset() const { return fOffset; }
    const std::vector<unsigned char>& GetBytes() const { return fBytes; }

    bool FirstOperation(Operation& out, uint32_t& position) const;
    bool NextOperation(Operation& out, uint32_t& position) const;
    bool FirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position) const;
    bool NextSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position) const;
    // Raises bare code 1 for a position that holds no slot of that kind.
    void ReadOperation(uint32_t position, Operation& out) const;
    void ReadSousOperation(uint32_t position, SousOperation& out) const;

private:
    // The memory offset of the first slot at or after from that passes, or npos.
    template <class Match>
    size_t Find(size_t from, Match match) const;
    size_t After(uint32_t position) const;
    bool OperationFrom(size_t from, Operation& out, uint32_t& position) const;
    bool SousOperationFrom(size_t from, int32_t opDataId, SousOperation& out, uint32_t& position) const;
    size_t SlotAt(uint32_t position, uint8_t type) const;

    std::vector<unsigned char> fBytes;
    uint32_t fOffset = 0;
};
