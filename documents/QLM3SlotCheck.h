// The opening's check of an account file's slots, over the main area as it
// lies in memory (mapped from the file): every slot's marker and type, and
// the live operations' amounts by status and their count, to set against the
// header's, and the amounts that are none. It reads of each slot only its
// block header and, for an operation, its status and amount, for a
// sub-operation its amount. When asked, the same pass notes the
// live slots that a recompute of the account then decodes, so that the
// slots' headers are not walked twice.
#pragma once

#include "records/Operation.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The live operations in slot order, and each operation's live
// sub-operations chained by parent (the low 16 bits of its id), in slot order.
class QLM3LiveSlots {
public:
    static constexpr uint32_t kEnd = UINT32_MAX;

    void Clear();
    void NoteOperation(uint32_t offset) { fOperations.push_back(offset); }
    void NoteSousOperation(uint32_t offset, uint16_t parent);
    void Reserve(size_t operations) { fOperations.reserve(operations); }

    const std::vector<uint32_t>& Operations() const { return fOperations; }
    // The parent's live sub-operations as indexes, each after the other
    // (kEnd after the last), and the slot offset of each.
    uint32_t FirstSousOperation(uint16_t parent) const { return parent < fFirst.size() ? fFirst[parent] : kEnd; }
    uint32_t NextSousOperation(uint32_t index) const { return fSous[index].next; }
    uint32_t SousOperationAt(uint32_t index) const { return fSous[index].offset; }

    // The bytes of main area they were noted over.
    size_t GetWalked() const { return fWalked; }
    void SetWalked(size_t size) { fWalked = size; }

private:
    struct Sous {
        uint32_t offset;
        uint32_t next = kEnd; // the parent's next one, an index
    };
    std::vector<uint32_t> fOperations;
    std::vector<Sous> fSous;
    std::vector<uint32_t> fFirst; // by parent, into fSous
    std::vector<uint32_t> fLast;
    size_t fWalked = 0;
};

struct QLM3SlotCheck {
    MontantSet sums;       // of the live operations (not deleted, id not 0), by status
    uint32_t count = 0;    // live operations
    // The live operations and sub-operations whose amount is no amount (CPIsAmount), by slot
    // offset: damage, each summed as 0.
    std::vector<uint32_t> noAmounts;
    int64_t highestId = 0; // of every operation slot, deleted ones too
    size_t end = 0;        // where the slots end: the end, a trailer, or a last slot cut short
    bool trailer = false;  // a trailer's block header begins at end
};

// Walks the slots of the main area. A slot with another marker, or of a type
// other than 2, 3 or 4, raises CPException code 1, list 351 item 12 ("Problème
// de lecture du compte !"). A block header of type 4 ends the slots (the
// trailer); so does a last slot cut short. Of a live sub-operation it reads
// its amount too. progress, when given, hears the
// percentage walked each time it moves; live, when given, is filled.
QLM3SlotCheck QLM3CheckSlots(const unsigned char* data, size_t size, QLM3LiveSlots* live = nullptr,
                             const std::function<void(int16_t)>& progress = {});
