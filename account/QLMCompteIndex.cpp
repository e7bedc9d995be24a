/*
 * Keeps a sorted array of date and position pairs in step with one account, and walks it by date.
 * The constructor subscribes to the account, whose add, change and delete messages then reach
 * ListenToMessage and become inserts and removals. Indexes into the array count from 1. A walk
 * starts with FindFirst, which hands back an index for FindNext to advance; both fetch the
 * operation itself from the account, since the array holds no more than its date and position.
 */
#include "account/QLMCompteIndex.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPStream.h"

namespace {

// ReadFromStream refuses versions from 2 up, so raising this number calls for a change to that
// test too, or the index could not read back what it wrote.
constexpr uint32_t kIndexVersion = 1;

// Equal dates follow their positions; other dates compare by day, so two
// times of one day sort together.
int32_t CompareItems(const CompteIndexItem& a, const CompteIndexItem& b, uint32_t, void*)
{
    if (a.date == b.date)
        return a.position < b.position ? -1 : (a.position > b.position ? 1 : 0);
    return CPCompareDays(a.date, b.date);
}

} // namespace

QLMCompteIndex::QLMCompteIndex(QLMCompte& compte) : fCompte(compte) { fCompte.AddListener(this); }

QLMCompteIndex::~QLMCompteIndex() = default;

void QLMCompteIndex::Clear() { fEntries.RemoveAllItems(); }

void QLMCompteIndex::Rebuild()
{
    Operation op;
    uint32_t position = 0;
    for (bool more = fCompte.GetFirstOperation(op, position); more; more = fCompte.GetNextOperation(op, position))
        AddOperation(position, op);
}

void QLMCompteIndex::AddOperation(uint32_t position, const Operation& op)
{
    const CompteIndexItem item{op.Get(Operation::date), position, 0};
    fEntries.InsertSorted(item, nullptr, &CompareItems);
}

void QLMCompteIndex::ChangeOperation(uint32_t position, const Operation& oldOp, const Operation& newOp)
{
    // The old record must still carry the date it was indexed under, because the removal searches
    // by that date. Removing and inserting again moves the item when the date has changed.
    RemoveOperation(position, oldOp);
    AddOperation(position, newOp);
}

void QLMCompteIndex::RemoveOperation(uint32_t position, const Operation& op)
{
    const CompteIndexItem key{op.Get(Operation::date), position, 0};
    uint32_t index = 0;
    bool found = false;
    if (!fEntries.SearchSorted(key, nullptr, &CompareItems, &index, &found) || !found)
        return;
    // Items of one day compare equal: take the one of this position.
    for (uint32_t i = index; i <= fEntries.GetCount(); ++i) {
        CompteIndexItem item;
        fEntries.GetItem(i, item);
        if (CompareItems(key, item, i, nullptr) != 0)
            break;
        if (item.position == position && item.date == key.date) {
            fEntries.RemoveItemAt(i);
            return;
        }
    }
}

CompteIndexItem QLMCompteIndex::GetItem(uint32_t index) const
{
    CompteIndexItem item;
    fEntries.GetItem(index, item);
    return item;
}

bool QLMCompteIndex::FindFirst(CPDate from, CPDate to, Operation& op, uint32_t& outPosition, uint16_t& outIndex)
{
    // The search starts at the date in the caller's op, not at from, so that date must be read
    // before ReadOperation overwrites the record. Position 0 sorts the key ahead of items with the
    // same date and a higher position. An exact match is not required, so found goes untested.
    const CompteIndexItem key{op.Get(Operation::date), 0, 0};
    uint32_t index = 0;
    bool found = false;
    if (!fEntries.SearchSorted(key, nullptr, &CompareItems, &index, &found))
        return false;
    const CompteIndexItem item = GetItem(index);
    if (item.date < from || item.date > to)
        return false;
    outPosition = item.position;
    outIndex = uint16_t(index);
    fCompte.ReadOperation(item.position, op);
    return true;
}

bool QLMCompteIndex::FindNext(CPDate from, CPDate to, Operation& op, uint32_t& position, uint16_t& index)
{
    // With 3 items, index 2 reads item 3 and becomes 3; the next call stops here. A false answer
    // leaves op, position and index as they were.
    if (index >= fEntries.GetCount())
        return false;
    const CompteIndexItem item = GetItem(uint32_t(index) + 1);
    if (item.date < from || item.date > to)
        return false;
    position = item.position;
    ++index;
    fCompte.ReadOperation(item.position, op);
    return true;
}

void QLMCompteIndex::ListenToMessage(CPBroadcaster* sender, OSType code, int32_t subCode, void* data)
{
    // Past this test data is not null, and codes 6, 7 and 8 each use the reader for their own
    // kind, so the message pointers are used unchecked.
    if (code != kQLMCompteMessage || sender != static_cast<CPBroadcaster*>(&fCompte) || !data)
        return;
    const QLMCompteMessageData message(subCode, data);
    switch (subCode) {
    case kCpteOperationAdded: {
        const QLMCpteOperationMsg* m = message.Operation();
        AddOperation(m->position, *m->operation);
        break;
    }
    case kCpteOperationChanged: {
        const QLMCpteOperationChangeMsg* m = message.OperationChange();
        ChangeOperation(m->position, *m->oldOperation, *m->newOperation);
        break;
    }
    case kCpteOperationDeleted: {
        const QLMCpteOperationMsg* m = message.Operation();
        RemoveOperation(m->position, *m->operation);
        break;
    }
    default: break;
    }
}

void QLMCompteIndex::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    uint32_t version = 0;
    stream.ReadLongInFormat(version, format);
    if (version >= 2)
        CPThrowCode(kCPErrVersionTooNew);
    fEntries.Read(stream, format);
}

void QLMCompteIndex::WriteToStream(CPStream& stream, const CPDataFormat* format)
{
    stream.WriteLongInFormat(kIndexVersion, format);
    fEntries.Write(stream, format);
}
