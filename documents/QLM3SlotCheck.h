// The opening's check of an account file's slots, over the main area as it
// lies in memory (mapped from the file): every slot's marker and type, and
// the live operations' amounts by status and their count, to set against the
// header's, and the amounts that are none. It reads of each slot only its
// block header and, of a live operation or sub-operation, its status and the
// amounts that count. When asked, the same pass notes the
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
    // The live operations, and the live sub-operations of live operations, one of whose amounts that
    // count is no amount (CPIsAmount), by slot offset in slot order: damage. An operation's amount that
    // is none is summed as 0.
    std::vector<uint32_t> noAmounts;
    int64_t highestId = 0; // of every operation slot, deleted ones too
    size_t end = 0;        // where the slots end: the end, a trailer, or a last slot cut short
    bool trailer = false;  // a trailer's block header begins at end
};

// Walks the slots of the main area. A slot with another marker, or of a type
// other than 2, 3 or 4, raises CPException code 1, list 351 item 12 ("Problème
// de lecture du compte !"). A block header of type 4 ends the slots (the
// trailer); so does a last slot cut short. The amounts that count: of an
// operation its amount, its VAT, its sub-operations' sums, its quantity when
// it is a securities operation and its amount of origin when it has a currency
// of origin; of a sub-operation its amount, its VAT and its amount of origin
// when it has a currency of origin. A deleted slot, an operation of id 0 and a
// sub-operation whose operation is none of those counted count in nothing,
// whatever they hold. progress, when given, hears the
// percentage walked each time it moves; live, when given, is filled.
QLM3SlotCheck QLM3CheckSlots(const unsigned char* data, size_t size, QLM3LiveSlots* live = nullptr,
                             const std::function<void(int16_t)>& progress = {});

// What a repair leaves of a record the check found: each of its amounts that is none becomes 0 (the
// sums a recompute gives are set afterwards). True when one changed.
bool QLM3ZeroNoAmounts(Operation& op);
bool QLM3ZeroNoAmounts(SousOperation& sousOp);
// The header's carried-forward amounts and VAT totals that are none; no slot gives them back, and a repair
// makes them 0. The header's totals are the check's sums.
bool QLM3HeaderHoldsNoAmount(const CompteInfos& infos);
void QLM3ZeroHeaderNoAmounts(CompteInfos& infos);
