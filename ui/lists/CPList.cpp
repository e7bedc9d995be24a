/*
 * Keeps the number of lines in step with a broadcasting collection. Setting an array or a set
 * joins it as a listener and adjusts the count; from then on its messages arrive in
 * ListenToMessage, which checks the sender and passes them to one of two handlers. The handlers
 * turn them into InsertLines, RemoveLines, LineChanged or RefreshAll, which a derived view carries
 * out. At most one of fArray and fSet is not null once a setter has returned.
 */
#include "ui/lists/CPList.h"

#include "core/CPBroadcastArray.h"
#include "storage/CPResourceSet.h"

#include <cstring>

namespace {

// Copies the message data out, so the pointer needs no particular alignment; null gives a zero
// value. T must be the type the sender points to, since sizeof(T) bytes are read.
template <class T>
T DataAs(void* data)
{
    T value{};
    if (data)
        std::memcpy(&value, data, sizeof(T));
    return value;
}

} // namespace

CPList::CPList() = default;

// Virtual calls in a constructor reach this class's own versions, so no line appears in a derived
// view at this point.
CPList::CPList(CPBroadcastArray* array) { SetArray(array); }

CPList::CPList(CPResourceSet* set) { SetResourceSet(set); }

CPList::~CPList() = default;

void CPList::Follow(CPBroadcaster* broadcaster)
{
    // A collection set twice is followed once: each message arrives once.
    broadcaster->AddListener(this, true);
}

void CPList::SetArray(CPBroadcastArray* array)
{
    if (array) {
        Follow(array);
        // The count is adjusted before fArray changes: an override of InsertLines or RemoveLines
        // that asks GetArray still gets the former array.
        SetLineCount(int32_t(array->GetCount()));
    }
    fArray = array;
    fSet = nullptr;
}

bool CPList::GetArray(CPBroadcastArray*& out) const
{
    out = fArray;
    return fArray != nullptr;
}

void CPList::SetResourceSet(CPResourceSet* set)
{
    if (set) {
        Follow(set);
        SetLineCount(set->CountResources());
    }
    fSet = set;
    fArray = nullptr;
}

bool CPList::GetResourceSet(CPResourceSet*& out) const
{
    out = fSet;
    return fSet != nullptr;
}

int32_t CPList::SetLineCount(int32_t count)
{
    const int32_t d = count - CountLines();
    if (d > 0)
        InsertLines(d, 0);
    else if (d < 0)
        RemoveLines(-d, 0);
    return CountLines();
}

void CPList::RemoveAllLines() { SetLineCount(0); }

// A flag and not a counter: a nested call returns true, and the first EndUpdate ends the whole
// batch. A caller that got true should leave the ending to the outer one.
bool CPList::BeginUpdate()
{
    if (fInUpdate)
        return true;
    fInUpdate = true;
    return false;
}

bool CPList::EndUpdate()
{
    if (!fInUpdate)
        return false;
    // The count is set while the flag is still on, so overrides that ask IsInUpdate see the batch
    // as running.
    if (fArray)
        SetLineCount(int32_t(fArray->GetCount()));
    fInUpdate = false;
    return true;
}

// Changes nothing here and returns the count there would be; a view overrides it to make the
// lines.
int32_t CPList::InsertLines(int32_t count, int32_t) { return CountLines() + count; }

int32_t CPList::RemoveLines(int32_t count, int32_t) { return CountLines() - count; }

void CPList::SetCanMoveLines(bool on)
{
    fMovableLines = on;
    RefreshAll();
}

void CPList::MoveLine(int32_t from, int32_t to)
{
    if (fArray)
        fArray->MoveItem(uint32_t(from + 1), uint32_t(to + 1));
    else if (fSet)
        fSet->MoveResource(int16_t(from + 1), int16_t(to + 1));
}

void CPList::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (fSet && broadcaster == static_cast<CPBroadcaster*>(fSet) && code == kCPResourceMessage)
        HandleSetMessage(subCode, data);
    else if (fArray && broadcaster == static_cast<CPBroadcaster*>(fArray) && code == kCPArrayMessage)
        HandleArrayMessage(subCode, data);
}

void CPList::HandleSetMessage(int32_t subCode, void* data)
{
    switch (subCode) {
    case kRsrcMsgBeginChanges:
        BeginUpdate();
        break;
    case kRsrcMsgEndChanges:
        EndUpdate();
        break;
    case kRsrcMsgAdded:
        InsertLines(1, fSet->GetIndexOfId(DataAs<ResID>(data)) - 1);
        break;
    case kRsrcMsgWritten:
    case kRsrcMsgRenamed:
    case kRsrcMsgMoved:
    case kRsrcMsgSorted:
        RefreshAll();
        break;
    case kRsrcMsgDeleted:
        RemoveLines(1, DataAs<int16_t>(data) - 1);
        break;
    case kRsrcMsgIndexBegin:
        BeginMoves();
        break;
    case kRsrcMsgIndexEnd:
        EndMoves();
        break;
    default:
        break;
    }
}

void CPList::HandleArrayMessage(int32_t subCode, void* data)
{
    switch (subCode) {
    case kCPArrayDidRemoveAll:
        RemoveAllLines();
        break;
    case kCPArrayLoadBegins:
        BeginUpdate();
        break;
    case kCPArrayLoadEnds:
        EndUpdate();
        break;
    case kCPArraySetItem:
        // The index goes on unconverted, because LineChanged expects it counted from 1.
        LineChanged(DataAs<int32_t>(data));
        break;
    case kCPArrayAddItem:
    case kCPArrayInsertItem:
        InsertLines(1, DataAs<int32_t>(data) - 1);
        break;
    case kCPArrayRemoveItem:
        RemoveLines(1, DataAs<int32_t>(data) - 1);
        break;
    case kCPArrayMoveItem:
    case kCPArraySwapItems:
        RefreshAll();
        break;
    default:
        break;
    }
}
