/*
 * Puts an announcement around each change CPArray makes, so listeners can follow the array by
 * index. Single changes are announced after they are done, with data pointing at a local that
 * lives only until the broadcast returns. Read and AppendItems run inside a load batch, marked by
 * fLoading and held by a CPStackArrayLoad.
 */
#include "core/CPBroadcastArray.h"

CPBroadcastArray::CPBroadcastArray(uint32_t elementSize) : CPArray(elementSize, 5) {}

void CPBroadcastArray::Read(CPStream& stream, const CPDataFormat* format)
{
    CPStackArrayLoad load(*this);
    CPArray::Read(stream, format);
}

void CPBroadcastArray::RemoveAllItems()
{
    // Sent while the items are still there, the last moment a listener can look at them.
    BroadcastMessage(kCPArrayMessage, kCPArrayWillRemoveAll, nullptr);
    CPArray::RemoveAllItems();
    BroadcastMessage(kCPArrayMessage, kCPArrayDidRemoveAll, nullptr);
}

void CPBroadcastArray::AppendItems(uint32_t count, const void* source)
{
    if (count == 0)
        return;
    CPStackArrayLoad load(*this);
    CPArray::AppendItems(count, source);
}

void CPBroadcastArray::SetItem(uint32_t index, const void* item)
{
    CPArray::SetItem(index, item);
    int32_t data = int32_t(index);
    BroadcastMessage(kCPArrayMessage, kCPArraySetItem, &data);
}

void CPBroadcastArray::AddItem(const void* item, uint32_t* outIndex)
{
    // The message needs the index even when the caller passes no outIndex.
    uint32_t index = 0;
    CPArray::AddItem(item, &index);
    if (outIndex)
        *outIndex = index;
    int32_t data = int32_t(index);
    BroadcastMessage(kCPArrayMessage, kCPArrayAddItem, &data);
}

void CPBroadcastArray::InsertItemAt(uint32_t index, const void* item)
{
    // Taken before the insertion changes it: with 3 items, index 9 is announced as 4.
    uint32_t count = GetCount();
    CPArray::InsertItemAt(index, item);
    // An index past the end appended: announce where the item went.
    int32_t data = int32_t(index > count ? count + 1 : index);
    BroadcastMessage(kCPArrayMessage, kCPArrayInsertItem, &data);
}

void CPBroadcastArray::RemoveItemAt(uint32_t index)
{
    CPArray::RemoveItemAt(index);
    int32_t data = int32_t(index);
    BroadcastMessage(kCPArrayMessage, kCPArrayRemoveItem, &data);
}

void CPBroadcastArray::MoveItem(uint32_t from, uint32_t to)
{
    CPArray::MoveItem(from, to);
    int16_t data[2] = {int16_t(from), int16_t(to)};
    BroadcastMessage(kCPArrayMessage, kCPArrayMoveItem, data);
}

void CPBroadcastArray::SwapItems(uint32_t a, uint32_t b)
{
    CPArray::SwapItems(a, b);
    int16_t data[2] = {int16_t(a), int16_t(b)};
    BroadcastMessage(kCPArrayMessage, kCPArraySwapItems, data);
}

// The flag is set before the message, so a listener that asks IsLoading gets true. The result
// tells CPStackArrayLoad whether an outer batch owns the end.
bool CPBroadcastArray::BeginLoad()
{
    if (fLoading)
        return true;
    fLoading = true;
    BroadcastMessage(kCPArrayMessage, kCPArrayLoadBegins, nullptr);
    return false;
}

bool CPBroadcastArray::EndLoad()
{
    if (!fLoading)
        return false;
    fLoading = false;
    BroadcastMessage(kCPArrayMessage, kCPArrayLoadEnds, nullptr);
    return true;
}

CPStackArrayLoad::CPStackArrayLoad(CPBroadcastArray& array) : fArray(array), fWasLoading(array.BeginLoad()) {}

CPStackArrayLoad::~CPStackArrayLoad()
{
    // Just the guard that began the batch ends it, and not if EndLoad was already called by hand.
    // An exception must not leave the destructor.
    if (!fWasLoading && fArray.IsLoading()) {
        try {
            fArray.EndLoad();
        } catch (...) {
        }
    }
}
