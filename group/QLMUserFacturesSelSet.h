// The sales-document list's saved settings. 'FSEL': its selections, kept in
// 'HIER' 1012; a record is the selection's criteria stream, of any length,
// its lists of third parties, deals, modes and allocations written as names:
// a record renamed since no longer matches. In memory it is a whole
// selection. 'FCOL': its column presentations, in name order.
#pragma once

#include "group/QLMFacturesSelMask.h"
#include "group/QLMUserColumnsSet.h"
#include "group/QLMUserResourceSet.h"

template <>
struct QLMStoredRecord<QLMFacturesSelMask> {
    static void Init(QLMFacturesSelMask& r) { QLMFacturesSelMask::Init(r); }
    // The stream carries the byte order and characters itself.
    static void ToFormat(QLMFacturesSelMask&, const CPDataFormat&) {}
    static void FromFormat(QLMFacturesSelMask&, const CPDataFormat&) {}
};

inline constexpr ResID kQLMFacturesSelOrderId = 1012;

class QLMUserFacturesSelSet : public QLMUserSortableSet_T<QLMFacturesSelMask> {
public:
    QLMUserFacturesSelSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);

    // A whole selection, whatever the stream's length.
    uint32_t GetResourceSize(ResID id) override;
    // Fills the selection afresh: the caller's mask holds no lists.
    uint32_t ReadRecord(ResID id, QLMFacturesSelMask& mask) override;
    // A selection that cannot be written leaves the set as it was.
    void WriteRecord(ResID id, const QLMFacturesSelMask& mask) override;
    void AddRecord(ResID id, StringPtr name, const QLMFacturesSelMask& mask, int16_t* outPosition = nullptr) override;

private:
    template <class Store>
    void StoreStream(const QLMFacturesSelMask& mask, Store store);
};

class QLMUserFacturesColumnsSet : public QLMUserColumnsSet {
public:
    QLMUserFacturesColumnsSet(QLMUserPreferences* group, CPResourceStorage* storage)
        : QLMUserColumnsSet(group, storage, CPFourCC("FCOL"), 40)
    {
    }
};
