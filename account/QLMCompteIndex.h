// The operations of one account ordered by date, as (date, position) pairs,
// kept current from the account's 'CPTE' 6, 7 and 8, and stored on a stream.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPBroadcaster.h"
#include "core/CPPersistent.h"
#include "records/Operation.h"

class QLMCompte;

struct CompteIndexItem {
    CPDate date = 0;
    uint32_t position = 0;
    uint64_t reserved = 0;
};
static_assert(sizeof(CompteIndexItem) == 16);

class QLMCompteIndex : public CPListener, public CPPersistent {
public:
    explicit QLMCompteIndex(QLMCompte& compte);
    ~QLMCompteIndex() override;
    QLMCompteIndex(const QLMCompteIndex&) = delete;
    QLMCompteIndex& operator=(const QLMCompteIndex&) = delete;

    void Clear();
    // Adds one item a live operation; it does not clear first.
    void Rebuild();
    void AddOperation(uint32_t position, const Operation& op);
    void ChangeOperation(uint32_t position, const Operation& oldOp, const Operation& newOp);
    void RemoveOperation(uint32_t position, const Operation& op);

    // The first item at or after the date of the record passed in, when it is
    // dated within from..to: its operation is read into op.
    bool FindFirst(CPDate from, CPDate to, Operation& op, uint32_t& outPosition, uint16_t& outIndex);
    bool FindNext(CPDate from, CPDate to, Operation& op, uint32_t& position, uint16_t& index);

    uint32_t GetCount() const { return fEntries.GetCount(); }
    CompteIndexItem GetItem(uint32_t index) const;

    void ListenToMessage(CPBroadcaster* sender, OSType code, int32_t subCode, void* data) override;
    // A stored version of 2 or more raises the bare error code 6, nothing read.
    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    void WriteToStream(CPStream& stream, const CPDataFormat* format) override;

private:
    QLMCompte& fCompte;
    CPArray_T<CompteIndexItem> fEntries{5};
};
