/*
 * Pairs a filter's compiled selection with its monthly totals, and keeps such filters in an array
 * ordered by id. Matching hands the selection back to the matcher that built it. Totals are
 * searched and inserted through one shared comparison, which keeps them sorted, and positions
 * count from 1. Items are copied with their raw pointers, so two copies share one selection and
 * one totals array, and just one of them may be disposed.
 */
#include "account/FiltreItem.h"

#include "core/CPStream.h"

namespace {

int32_t CompareIds(const FiltreItem& a, const FiltreItem& b, uint32_t, void*)
{
    return a.id < b.id ? -1 : (a.id > b.id ? 1 : 0);
}

int32_t CompareTotals(const FiltreTotalItem& a, const FiltreTotalItem& b, uint32_t, void*)
{
    return CompareFiltreTotalItems(a, b);
}

} // namespace

FiltreItem FiltreItem::FromFilter(QLMSelectionMatcher* matcher, CPResourceSet& filters, const QLMSelectionSets& sets,
                                  ResID filterId)
{
    FiltreItem item(filterId);
    if (!matcher)
        return item;
    Handle selection = nullptr;
    if (matcher->BuildSelection(filters, filterId, sets, selection)) {
        item.selection = selection;
        item.sousOps = matcher->HasSousOperationCriteria(selection);
    } else if (selection) {
        // The matcher can fail after it has already allocated a handle; that handle is not kept in
        // the item, so it is freed here.
        CPDisposeHandle(selection);
    }
    return item;
}

void FiltreItem::Dispose()
{
    if (selection)
        CPDisposeHandle(selection);
    delete totals;
    totals = nullptr;
}

bool FiltreItem::MatchOperation(QLMSelectionMatcher* matcher, QLMCompte& compte, const Operation& op) const
{
    return matcher && selection && matcher->MatchOperation(compte, op, selection);
}

bool FiltreItem::MatchSousOperation(QLMSelectionMatcher* matcher, QLMCompte& compte, const Operation& op,
                                    const SousOperation& sousOp) const
{
    return matcher && selection && matcher->MatchSousOperation(compte, op, sousOp, selection);
}

bool FiltreItem::FindTotal(uint16_t month, uint16_t year, uint32_t& outIndex, bool& outFound) const
{
    // Both outputs are set before the early return, so a filter without totals yields index 0 and
    // not found.
    outIndex = 0;
    outFound = false;
    if (!totals)
        return false;
    return totals->SearchSorted(FiltreTotalItem(month, year), nullptr, &CompareTotals, &outIndex, &outFound);
}

bool FiltreItem::GetTotalAt(uint32_t index, FiltreTotalItem& out) const
{
    if (!totals || index < 1 || index > totals->GetCount())
        return false;
    totals->GetItem(index, out);
    return true;
}

void FiltreItem::SetTotalAt(uint32_t index, const FiltreTotalItem& entry)
{
    if (totals && index >= 1 && index <= totals->GetCount())
        totals->SetItem(index, entry);
}

void FiltreItem::InsertTotal(const FiltreTotalItem& entry, uint32_t& outIndex)
{
    if (!totals)
        totals = new FiltreTotalArray(5);
    outIndex = totals->InsertSorted(entry, nullptr, &CompareTotals);
}

void FiltreItem::PurgeZeroTotals()
{
    if (!totals)
        return;
    FiltreTotalItem entry;
    // Walks backwards so that a removal shifts only entries already examined. The index stops at
    // 0, which also covers an empty array.
    for (uint32_t i = totals->GetCount(); i >= 1; --i) {
        totals->GetItem(i, entry);
        if (IsExtMontantSetZero(entry.Get(FiltreTotalItem::montant)))
            totals->RemoveItemAt(i);
    }
}

void FiltreItem::WriteToStream(CPStream& stream, const CPDataFormat* format) const
{
    // The id travels as 16 bits and is read back through a signed variable, so -5 goes out as
    // 65531 and returns as -5.
    stream.WriteShortInFormat(uint16_t(id), format);
    stream.WriteBoolean(isNew);
    stream.WriteBoolean(sousOps);
    stream.WriteHandleWithLength(selection, format);
    // This flag tells the reader whether a totals array follows; the two methods must keep the
    // same field order.
    stream.WriteBoolean(totals != nullptr);
    if (totals)
        totals->Write(stream, format);
}

void FiltreItem::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    int16_t storedId = 0;
    stream.ReadShortInFormat(storedId, format);
    id = storedId;
    stream.ReadBoolean(isNew);
    stream.ReadBoolean(sousOps);
    stream.ReadHandleWithLength(selection, format);
    if (selection && CPGetHandleSize(selection) == 0)
        CPDisposeHandle(selection);
    bool hasTotals = false;
    stream.ReadBoolean(hasTotals);
    if (!hasTotals) {
        // Totals held from before the read are dropped, so an item read again does not mix old
        // months with the new selection.
        delete totals;
        totals = nullptr;
        return;
    }
    if (!totals)
        totals = new FiltreTotalArray(5);
    totals->Read(stream, format);
}

void FiltresArray::DisposeAll()
{
    FiltreItem item;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        GetItem(i, item);
        // The copy frees what the array's entry still points at, so the entries are unusable until
        // RemoveAllItems has run.
        item.Dispose();
    }
    RemoveAllItems();
}

bool FiltresArray::FindById(ResID id, uint32_t& outIndex) const
{
    bool found = false;
    return SearchSorted(FiltreItem(id), nullptr, &CompareIds, &outIndex, &found) && found;
}

void FiltresArray::InsertById(const FiltreItem& item) { InsertSorted(item, nullptr, &CompareIds); }

void FiltresArray::Write(CPStream& stream, const CPDataFormat* format)
{
    stream.WriteLongInFormat(GetCount(), format);
    FiltreItem item;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        GetItem(i, item);
        item.WriteToStream(stream, format);
    }
}

void FiltresArray::Read(CPStream& stream, const CPDataFormat* format)
{
    uint32_t count = 0;
    stream.ReadLongInFormat(count, format);
    // The old items go only after the count has been read; if that read raises, the array is
    // unchanged.
    DisposeAll();
    for (uint32_t i = 0; i < count; ++i) {
        // Appended before it is read, so that a failure half-way leaves it owned.
        AddItem(FiltreItem());
        FiltreItem item;
        try {
            item.ReadFromStream(stream, format);
        } catch (...) {
            // The local item owns what was read so far, while its placeholder in the array has
            // null pointers, so nothing is freed twice.
            item.Dispose();
            RemoveItemAt(GetCount());
            throw;
        }
        SetItem(GetCount(), item);
    }
}
