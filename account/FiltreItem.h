// One filter inside the totals: its id, its compiled selection and its
// month-by-month totals; and the array of them, sorted by filter id.
#pragma once

#include "account/QLMSelectionMatcher.h"
#include "account/QLMTotauxItems.h"
#include "core/CPDataFormat.h"

class CPStream;

// Copied by value inside its array (so it stays a plain record): whoever
// removes an item from a FiltresArray disposes it.
struct FiltreItem {
    ResID id = 0;
    bool isNew = true;
    bool sousOps = false; // the selection holds sub-operation criteria
    Handle selection = nullptr; // owned
    CPDataFormat format = CPNativeDataFormat();
    FiltreTotalArray* totals = nullptr; // owned, created on the first amount

    FiltreItem() = default;
    explicit FiltreItem(ResID filterId) : id(filterId) {}
    // Compiles the filter's mask through the matcher; without one, or when it
    // cannot be built, the item has no selection and matches nothing.
    static FiltreItem FromFilter(QLMSelectionMatcher* matcher, CPResourceSet& filters, const QLMSelectionSets& sets,
                                 ResID filterId);
    void Dispose();

    bool MatchOperation(QLMSelectionMatcher* matcher, QLMCompte& compte, const Operation& op) const;
    bool MatchSousOperation(QLMSelectionMatcher* matcher, QLMCompte& compte, const Operation& op,
                            const SousOperation& sousOp) const;

    bool FindTotal(uint16_t month, uint16_t year, uint32_t& outIndex, bool& outFound) const;
    bool GetTotalAt(uint32_t index, FiltreTotalItem& out) const;
    void SetTotalAt(uint32_t index, const FiltreTotalItem& entry);
    uint32_t CountTotals() const { return totals ? totals->GetCount() : 0; }
    void InsertTotal(const FiltreTotalItem& entry, uint32_t& outIndex);
    // Removes the entries whose six amounts are all near zero.
    void PurgeZeroTotals();

    void ReadFromStream(CPStream& stream, const CPDataFormat* format);
    void WriteToStream(CPStream& stream, const CPDataFormat* format) const;
};
static_assert(sizeof(FiltreItem) == 32);

class FiltresArray : public CPArray_T<FiltreItem> {
public:
    FiltresArray() : CPArray_T<FiltreItem>(5) {}
    ~FiltresArray() override { DisposeAll(); }
    FiltresArray(const FiltresArray&) = delete;
    FiltresArray& operator=(const FiltresArray&) = delete;

    // Disposes every item and empties the array.
    void DisposeAll();
    bool FindById(ResID id, uint32_t& outIndex) const;
    void InsertById(const FiltreItem& item);

    // The item count (32-bit, data format order), then each item.
    void Read(CPStream& stream, const CPDataFormat* format) override;
    void Write(CPStream& stream, const CPDataFormat* format) override;
};
