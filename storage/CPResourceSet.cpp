#include "storage/CPResourceSet.h"

#include "core/CPArray.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSetIndex.h"
#include "storage/CPResourceSetTransfer.h"
#include "core/CPStream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void CopyName(ConstStringPtr source, StringPtr destination)
{
    std::memmove(destination, source, size_t(source[0]) + 1);
}

} // namespace

CPResourceSet::CPResourceSet(CPResourceStorage* storage, ResType type, int32_t recordSize)
    : fStorage(storage), fIndex(nullptr), fLinkedSet(nullptr), fTypeKey(storage->OpenTypeKey(type)),
      fType(type), fRecordSize(recordSize), fDirty(false)
{
}

CPResourceSet::~CPResourceSet()
{
    try {
        fStorage->CloseTypeKey(fTypeKey);
    } catch (...) {
    }
}

ResType CPResourceSet::GetType() { return fType; }
CPResourceStorage* CPResourceSet::GetStorage() { return fStorage; }
CPResourceTypeKey CPResourceSet::GetTypeKey() { return fTypeKey; }
void CPResourceSet::SetRecordSize(int32_t size) { fRecordSize = size; }
int32_t CPResourceSet::GetRecordSize() { return fRecordSize; }
void CPResourceSet::SetDirty(bool dirty) { fDirty = dirty; }
bool CPResourceSet::IsDirty() { return fDirty; }

StringPtr CPResourceSet::GetItemsLabel(StringPtr outLabel) { return CPGetIndString(272, 3, outLabel); }
int16_t CPResourceSet::CountResources() { return fStorage->CountResources(fTypeKey); }
StringPtr CPResourceSet::GetUndefinedLabel(StringPtr outLabel) { return CPGetIndString(272, 2, outLabel); }
ResID CPResourceSet::NewUniqueId() { return fStorage->NewUniqueId(fTypeKey); }
bool CPResourceSet::WantsUniqueNames() { return true; }

void CPResourceSet::MakeUniqueName(StringPtr name)
{
    if (!HasNamedResource(name))
        return;
    MakeNumberedName(name, [this](ConstStringPtr candidate) { return HasNamedResource(candidate); }, true);
}

namespace {

// The base a numbered name starts from: the name, cut to leave room.
void NumberingBase(ConstStringPtr name, StringPtr base)
{
    std::memcpy(base, name, size_t(name[0]) + 1);
    if (base[0] > 250)
        base[0] = 250;
}

// The last number the two-character counter can write: its tens character
// reaches the last byte there is.
constexpr int kLastTwoCharacterNumber = (255 - '0') * 10 + 9;

// " 1" .. " 9", then two characters whose units restart at '0' and whose
// tens advance in character order; past the last tens character, the number
// in decimal digits, so that no counter wraps round onto names given before.
void NumberedName(ConstStringPtr base, int n, StringPtr out)
{
    std::memcpy(out, base, size_t(base[0]) + 1);
    const std::string digits = n > kLastTwoCharacterNumber ? std::to_string(n) : std::string();
    // The base leaves room for the longer counter too.
    if (out[0] + 1 + digits.size() > 255)
        out[0] = static_cast<unsigned char>(255 - 1 - digits.size());
    unsigned char* p = out + out[0] + 1;
    *p++ = ' ';
    if (n < 10) {
        *p++ = static_cast<unsigned char>('0' + n);
    } else if (digits.empty()) {
        *p++ = static_cast<unsigned char>('0' + n / 10);
        *p++ = static_cast<unsigned char>('0' + n % 10);
    } else {
        for (char digit : digits)
            *p++ = static_cast<unsigned char>(digit);
    }
    out[0] = static_cast<unsigned char>(p - out - 1);
}

bool SameBytes(ConstStringPtr a, ConstStringPtr b) { return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0; }

// The number n of a name made by NumberedName(base, n), 0 for another name.
int NumberOf(ConstStringPtr name, ConstStringPtr base)
{
    int n = 0;
    const int digits = int(name[0]) - int(base[0]) - 1;
    if (digits >= 1 && digits <= 2 && name[base[0] + 1] == ' ') {
        const unsigned char* d = name + base[0] + 2;
        n = digits == 1 ? d[0] - '0' : (d[0] - '0') * 10 + (d[1] - '0');
    } else {
        // The decimal counter, after a base that may have been cut for it.
        int at = name[0];
        while (at >= 1 && name[at] >= '0' && name[at] <= '9')
            --at;
        const int count = int(name[0]) - at;
        if (count < 4 || count > 5 || at < 1 || name[at] != ' ')
            return 0;
        for (int i = at + 1; i <= int(name[0]); ++i)
            n = n * 10 + (name[i] - '0');
    }
    if (n < 1)
        return 0;
    Str255 again;
    NumberedName(base, n, again);
    return SameBytes(again, name) ? n : 0;
}

} // namespace

void CPResourceSet::MakeUniqueNameFor(ResID id, StringPtr name)
{
    Str255 base, own = {0};
    NumberingBase(name, base);
    GetResourceName(id, own);
    // The record holds a number of name already: while every number up to the
    // last one given is taken by a record, a count from 1 stops at its own.
    const int number = NumberOf(own, base);
    if (number > 0 && number <= fNumberHint.number && fNumberHint.freed == fNamesFreed &&
        fNumberHint.base == CPPStringView(base)) {
        Str255 last;
        NumberedName(base, fNumberHint.number, last);
        if (HasNamedResource(last)) {
            CopyName(own, name);
            return;
        }
    }
    MakeNumberedName(name, [this, id](ConstStringPtr candidate) { return IsNameHeldByOther(id, candidate); }, true);
}

void CPResourceSet::MakeNumberedName(StringPtr name, const std::function<bool(ConstStringPtr)>& taken, bool hinted)
{
    Str255 base;
    NumberingBase(name, base);
    auto numbered = [&base](int n, StringPtr candidate) { NumberedName(base, n, candidate); };
    const std::string baseText(CPPStringView(base));
    int first = 1;
    Str255 candidate;
    // Every number up to the hint's was taken when it was given; while no name
    // was let go since, the hint's own still being taken says they all are.
    if (hinted && fNumberHint.number > 0 && fNumberHint.freed == fNamesFreed && fNumberHint.base == baseText) {
        numbered(fNumberHint.number, candidate);
        if (taken(candidate))
            first = fNumberHint.number + 1;
    }
    for (int n = first;; ++n) {
        numbered(n, candidate);
        // Ends: a record holds at most one of the decimal names, however loosely names compare.
        if (!taken(candidate)) {
            CopyName(candidate, name);
            if (hinted)
                fNumberHint = {baseText, n, fNamesFreed};
            return;
        }
    }
}

uint32_t CPResourceSet::GetRecordSizeOrZero() { return fRecordSize < 0 ? 0 : uint32_t(fRecordSize); }
void CPResourceSet::InitRecord(ResID, void*) {}
CPDataFormat CPResourceSet::GetDataFormat() { return fStorage->GetDataFormat(); }
bool CPResourceSet::HasResource(ResID id) { return fStorage->HasResource(fTypeKey, id); }
bool CPResourceSet::HasNamedResource(ConstStringPtr name) { return fStorage->HasNamedResource(fTypeKey, name); }
bool CPResourceSet::CanAdd() { return true; }
StringPtr CPResourceSet::GetDefaultName(StringPtr outName) { return CPGetIndString(272, 1, outName); }

CPDataFormat CPResourceSet::StorageFormat(bool& foreign)
{
    CPDataFormat format = CPNativeDataFormat();
    format = GetDataFormat();
    foreign = CPIsForeignDataFormat(&format);
    return format;
}

void CPResourceSet::AddResource(ResID id, StringPtr name, const void* data, int32_t count, int16_t* outPosition)
{
    bool foreign = false;
    CPDataFormat format = StorageFormat(foreign);
    if (count == -1)
        count = fRecordSize < 0 ? 0 : fRecordSize;
    if (foreign) {
        Bytes copy(static_cast<size_t>(count));
        if (count > 0 && data)
            std::memcpy(copy.data(), data, size_t(count));
        ConvertToFormat(id, copy.data(), count, format);
        StoreNewResource(id, format, name, copy.data(), count, outPosition);
    } else {
        StoreNewResource(id, format, name, data, count, outPosition);
    }
}

void CPResourceSet::InsertResource(ResID, ResID id, StringPtr name, const void* data, int32_t count,
                                   int16_t* outPosition)
{
    CPResourceSet::AddResource(id, name, data, count, outPosition);
}

void CPResourceSet::AddResourceAt(int16_t indexPosition, ResID id, StringPtr name, const void* data, int32_t count,
                                  int16_t* outPosition)
{
    struct Reset {
        int16_t& value;
        ~Reset() { value = 0; }
    } reset{fInsertPosition};
    fInsertPosition = indexPosition;
    CPResourceSet::AddResource(id, name, data, count, outPosition);
    // A member placed where a reading of the file would not place it: its place goes to the file now.
    if (indexPosition != 0)
        SaveIndexOrder();
}

void CPResourceSet::StoreNewResource(ResID id, const CPDataFormat& format, StringPtr name, const void* data,
                                     int32_t count, int16_t* outPosition)
{
    if (WantsUniqueNames())
        MakeUniqueName(name);
    int16_t position = 0;
    bool indexed = false;
    if (fIndex) {
        // Remember whether the entry is new, to take it back if the storage refuses.
        indexed = !fIndex->ContainsId(id);
        int16_t at = fInsertPosition;
        fInsertPosition = 0;
        fIndex->InsertId(id, name, at, &position);
    }
    try {
        int16_t total = 0;
        fStorage->AddResource(fTypeKey, id, &format, name, data, uint32_t(count < 0 ? 0 : count), &total);
    } catch (...) {
        if (indexed) {
            try {
                fIndex->RemoveId(id);
            } catch (...) {
            }
        }
        throw;
    }
    if (outPosition)
        *outPosition = position;
    fDirty = true;
    ResID message = id;
    Tell(kRsrcMsgAdded, &message, sizeof message);
}

bool CPResourceSet::CanDeleteHook() { return true; }
bool CPResourceSet::CanDelete(ResID) { return CanDeleteHook(); }

void CPResourceSet::DeleteResourceAt(ResID id, int16_t position)
{
    ResID message = id;
    Tell(kRsrcMsgWillDelete, &message, sizeof message);
    // The index keeps the entry until the storage has let the record go.
    fStorage->DeleteResource(fTypeKey, id);
    ++fNamesFreed;
    if (fIndex)
        fIndex->RemoveId(id);
    fDirty = true;
    CPRsrcDeletedInfo info{position, id};
    Tell(kRsrcMsgDeleted, &info, sizeof info);
}

void CPResourceSet::DeleteResource(ResID id) { DeleteResourceAt(id, GetIndexOfId(id)); }

uint32_t CPResourceSet::GetResourceSize(ResID id) { return fStorage->GetResourceSize(fTypeKey, id); }

uint32_t CPResourceSet::ReadResourceRaw(ResID id, CPDataFormat& outFormat, void* buffer, int32_t count)
{
    uint32_t stored = fStorage->GetResourceSize(fTypeKey, id);
    uint32_t n = stored;
    if (count >= 0)
        n = std::min(n, uint32_t(count));
    if (fRecordSize >= 0)
        n = std::min(n, uint32_t(fRecordSize));
    return fStorage->ReadResource(fTypeKey, id, &outFormat, buffer, n);
}

std::vector<unsigned char> CPResourceSet::ReadStoredResource(ResID id, CPDataFormat& outFormat)
{
    std::vector<unsigned char> bytes(fStorage->GetResourceSize(fTypeKey, id));
    bytes.resize(fStorage->ReadResource(fTypeKey, id, &outFormat, bytes.data(), uint32_t(bytes.size())));
    return bytes;
}

uint32_t CPResourceSet::ReadResource(ResID id, void* buffer, int32_t count)
{
    CPDataFormat format = CPNativeDataFormat();
    uint32_t read = ReadResourceRaw(id, format, buffer, count);
    if (count == -1)
        count = fRecordSize;
    if (count == -1 || read >= uint32_t(count)) {
        ConvertFromFormat(id, buffer, count, format);
    } else {
        // A stored record shorter than asked (an older version): convert a
        // full-size copy and keep the caller's bytes past the stored ones.
        Bytes copy(static_cast<size_t>(count));
        std::memcpy(copy.data(), buffer, size_t(count));
        ConvertFromFormat(id, copy.data(), count, format);
        std::memcpy(buffer, copy.data(), read);
    }
    return read;
}

StringPtr CPResourceSet::GetResourceName(ResID id, StringPtr outName)
{
    return fStorage->GetResourceName(fTypeKey, id, outName);
}

ResID CPResourceSet::GetIdOfName(ConstStringPtr name) { return fStorage->GetIdOfName(fTypeKey, name); }
bool CPResourceSet::GetResourceColor(ResID, CPRGBColor&) { return false; }
bool CPResourceSet::IsEditable() { return true; }

void CPResourceSet::WriteResource(ResID id, const void* data, int32_t count)
{
    bool foreign = false;
    CPDataFormat format = StorageFormat(foreign);
    if (foreign) {
        int32_t n = count == -1 ? (fRecordSize < 0 ? 0 : fRecordSize) : count;
        Bytes copy(static_cast<size_t>(n));
        if (n > 0 && data)
            std::memcpy(copy.data(), data, size_t(n));
        ConvertToFormat(id, copy.data(), n, format);
        WriteResourceRaw(id, format, copy.data(), n);
    } else {
        WriteResourceRaw(id, format, data, count);
    }
}

void CPResourceSet::WriteResourceRaw(ResID id, const CPDataFormat& format, const void* data, int32_t count)
{
    if (count == -1)
        count = fRecordSize < 0 ? 0 : fRecordSize;
    fStorage->WriteResourceData(fTypeKey, id, &format, data, uint32_t(count));
    fDirty = true;
    ResID message = id;
    Tell(kRsrcMsgWritten, &message, sizeof message);
}

bool CPResourceSet::IsNameHeldByOther(ResID id, ConstStringPtr name)
{
    if (!HasNamedResource(name))
        return false;
    if (GetIdOfName(name) != id)
        return true;
    // The storage found this very record; another one may still match the way
    // the storage compares names (loosely in some storages).
    int16_t n = CountResources();
    for (int16_t i = 1; i <= n; ++i) {
        ResID other = GetIdAtIndex(i, false);
        if (other == id)
            continue;
        Str255 otherName;
        GetResourceName(other, otherName);
        if (CPEqualPStrings(otherName, name, false))
            return true;
    }
    return false;
}

void CPResourceSet::SetResourceName(ResID id, StringPtr name)
{
    // A storage leaves the name of a missing record as it was given: there
    // would be nothing to compare with, and nothing to rename.
    if (!HasResource(id))
        CPThrowCode(kCPErrNotFound);
    Str255 current = {0};
    GetResourceName(id, current);
    // A new spelling of the record's own name (case, accents) is no clash.
    if (!CPEqualPStrings(current, name, true) && IsNameHeldByOther(id, name))
        MakeUniqueNameFor(id, name);
    fStorage->SetResourceName(fTypeKey, id, name);
    // The name let go can only be a numbered form of the last base numbered
    // if its length is one: another leaves what was counted as it was.
    const size_t baseLength = fNumberHint.base.size();
    if (!SameBytes(current, name) && (current[0] == baseLength + 2 || current[0] == baseLength + 3))
        ++fNamesFreed;
    fDirty = true;
    ResID message = id;
    Tell(kRsrcMsgRenamed, &message, sizeof message);
}

void CPResourceSet::ConvertToFormat(ResID, void*, int32_t, const CPDataFormat&) {}
void CPResourceSet::ConvertFromFormat(ResID, void*, int32_t, const CPDataFormat&) {}

void CPResourceSet::BroadcastBeginChanges() { Tell(kRsrcMsgBeginChanges, nullptr, 0); }
void CPResourceSet::BroadcastEndChanges() { Tell(kRsrcMsgEndChanges, nullptr, 0); }

void CPResourceSet::RunChanges(const std::function<void()>& changes, bool broadcast)
{
    CPResourceBatch batch(fStorage);
    if (broadcast)
        BroadcastBeginChanges();
    try {
        changes();
        batch.Commit();
    } catch (...) {
        ++fNamesFreed;
        // The storage is back as before the changes: so is the order, and the
        // listeners read the members again at the end.
        try {
            if (fIndex)
                fIndex->Rebuild(fLinkedSet);
        } catch (...) {
        }
        // Listeners read the members again, told of no run before or not.
        if (!broadcast)
            BroadcastBeginChanges();
        BroadcastEndChanges();
        throw;
    }
    if (broadcast)
        BroadcastEndChanges();
}

void CPResourceSet::CopyResourceTo(ResID id, CPResourceSet& target)
{
    if (!HasResource(id))
        return;
    uint32_t size = GetResourceSize(id);
    Bytes bytes(std::max<uint32_t>(size, GetRecordSizeOrZero()));
    ReadResource(id, bytes.data(), int32_t(size));
    Str255 name;
    GetResourceName(id, name);
    target.SetResource(id, name, bytes.data(), int32_t(size));
}

void CPResourceSet::CopyAllTo(CPResourceSet& target, bool broadcasting)
{
    CPCopySetTo(*this, target, broadcasting);
}

void CPResourceSet::MergeInto(CPResourceSet& target, bool both, bool replace)
{
    target.RunChanges([&] { MergeMembersInto(target, both, replace); });
}

void CPResourceSet::MergeMembersInto(CPResourceSet& target, bool both, bool replace)
{
    int16_t n = CountResources();
    for (int16_t i = 1; i <= n; ++i) {
        ResID id = GetIdAtIndex(i, true);
        uint32_t size = GetResourceSize(id);
        Bytes bytes(std::max<uint32_t>(size, GetRecordSizeOrZero()));
        ReadResource(id, bytes.data(), int32_t(size));
        Str255 name;
        GetResourceName(id, name);
        if (!target.HasNamedResource(name)) {
            target.AddResource(target.NewUniqueId(), name, bytes.data(), int32_t(size));
        } else if (both) {
            target.MakeUniqueName(name);
            target.AddResource(target.NewUniqueId(), name, bytes.data(), int32_t(size));
        } else if (replace) {
            target.SetResource(target.GetIdOfName(name), name, bytes.data(), int32_t(size));
        }
    }
}

bool CPResourceSet::TryReadResource(ResID id, void* buffer, int32_t count)
{
    if (id == 0)
        return false;
    try {
        if (!HasResource(id))
            return false;
        ReadResource(id, buffer, count);
        return true;
    } catch (...) {
        return false;
    }
}

bool CPResourceSet::TryReadNamedResource(ConstStringPtr name, ResID& outId, void* buffer, int32_t count)
{
    if (!name || name[0] == 0)
        return false;
    try {
        if (!HasNamedResource(name))
            return false;
        outId = GetIdOfName(name);
        ReadResource(outId, buffer, count);
        return true;
    } catch (...) {
        return false;
    }
}

bool CPResourceSet::TryReadResourceToHandle(ResID id, Handle& handle)
{
    try {
        if (!HasResource(id))
            return false;
        uint32_t size = GetResourceSize(id);
        // Room for a whole record too: a typed read fills the record size.
        uint32_t room = std::max(size, GetRecordSizeOrZero());
        if (handle)
            CPSetHandleSize(handle, room);
        else
            handle = CPNewHandle(room);
        bool ok;
        {
            CPHandleLock lock(handle);
            ok = TryReadResource(id, lock.GetPtr(), int32_t(size));
        }
        if (room != size)
            CPSetHandleSize(handle, size);
        return ok;
    } catch (...) {
        return false;
    }
}

void CPResourceSet::SetResource(ResID id, ConstStringPtr name, const void* data, int32_t count)
{
    Str255 newName;
    CopyName(name, newName);
    // The data and the name change together or not at all.
    CPResourceBatch batch(fStorage);
    if (HasResource(id)) {
        WriteResource(id, data, count);
        Str255 stored;
        GetResourceName(id, stored);
        if (!CPEqualPStrings(stored, newName, true))
            SetResourceName(id, newName);
    } else {
        AddResource(id, newName, data, count, nullptr);
    }
    batch.Commit();
}

void CPResourceSet::SetResourceFromHandle(ResID id, ConstStringPtr name, Handle handle)
{
    if (!handle) {
        SetResource(id, name, nullptr, 0);
        return;
    }
    uint32_t size = CPGetHandleSize(handle);
    CPHandleLock lock(handle);
    SetResource(id, name, lock.GetPtr(), int32_t(size));
}

bool CPResourceSet::ReadArrayResource(ResID id, CPArray& array)
{
    try {
        array.RemoveAllItems();
        if (id == 0 || !HasResource(id))
            return false;
        uint32_t size = GetResourceSize(id);
        Bytes block(size);
        CPDataFormat format = CPNativeDataFormat();
        uint32_t read = CPResourceSet::ReadResourceRaw(id, format, block.data(), int32_t(size));
        array.AppendFromBufferFlipped(block.data(), read, &format);
        return true;
    } catch (...) {
        return false;
    }
}

void CPResourceSet::WriteArrayResource(ResID id, ConstStringPtr name, CPArray& array)
{
    uint32_t size = array.GetFlatSize(1);
    Bytes block(size);
    CPDataFormat format = GetDataFormat();
    array.CopyToBufferFlipped(block.data(), size, &format);
    SetResource(id, name, block.data(), int32_t(size));
}

ResID CPResourceSet::GetIdAtIndex(int16_t position, bool useIndex)
{
    if (fIndex && useIndex)
        return fIndex->GetIdAt(position, useIndex);
    return fStorage->GetIdAtIndex(fTypeKey, position);
}

StringPtr CPResourceSet::GetNameAtIndex(int16_t position, StringPtr outName)
{
    return GetResourceName(GetIdAtIndex(position, true), outName);
}

int16_t CPResourceSet::GetIndexOfId(ResID id)
{
    if (fIndex)
        return fIndex->GetPositionOfId(id);
    int16_t n = CountResources();
    for (int16_t p = 1; p <= n; ++p)
        if (GetIdAtIndex(p, true) == id)
            return p;
    CPThrowCode(kCPErrNotFound);
}

bool CPResourceSet::CanMoveResource(int16_t from, int16_t to) { return fIndex && fIndex->CanMove(from, to); }
void CPResourceSet::BroadcastIndexBegin() { Tell(kRsrcMsgIndexBegin, nullptr, 0); }
void CPResourceSet::BroadcastIndexEnd() { Tell(kRsrcMsgIndexEnd, nullptr, 0); }

void CPResourceSet::MoveResource(int16_t from, int16_t to)
{
    if (!fIndex || !fIndex->CanMove(from, to))
        return;
    fIndex->Move(from, to);
    fDirty = true;
    CPRsrcMovedInfo info{from, to};
    Tell(kRsrcMsgMoved, &info, sizeof info);
    // The order the user made is on the file when the move returns.
    SaveIndexOrder();
}

bool CPResourceSet::CanSortIndex() { return fIndex && fIndex->CanSort(); }

void CPResourceSet::SortIndex()
{
    if (!fIndex || !fIndex->CanSort())
        return;
    fIndex->Sort();
    fDirty = true;
    Tell(kRsrcMsgSorted, nullptr, 0);
    SaveIndexOrder();
}

bool CPResourceSet::IsSortedByName()
{
    int16_t n = CountResources();
    if (n < 2)
        return true;
    auto readAt = [this](int16_t i, Bytes& bytes, uint32_t& size, StringPtr name) {
        ResID id = GetIdAtIndex(i, true);
        size = GetResourceSize(id);
        bytes.assign(std::max(size, GetRecordSizeOrZero()), 0);
        ReadResource(id, bytes.data(), int32_t(size));
        GetResourceName(id, name);
    };
    Bytes a, b;
    uint32_t sizeA = 0, sizeB = 0;
    Str255 nameA, nameB;
    readAt(1, a, sizeA, nameA);
    for (int16_t i = 1; i < n; ++i) {
        readAt(int16_t(i + 1), b, sizeB, nameB);
        if (CompareNames(nameA, a.data(), sizeA, nameB, b.data(), sizeB) > 0)
            return false;
        a.swap(b);
        sizeA = sizeB;
        CopyName(nameB, nameA);
    }
    return true;
}

int16_t CPResourceSet::CompareNames(ConstStringPtr nameA, const void*, uint32_t, ConstStringPtr nameB, const void*,
                                    uint32_t)
{
    int c = CPComparePStrings(nameA, nameB);
    return int16_t(c < 0 ? -1 : (c > 0 ? 1 : 0));
}

bool CPResourceSet::RunEditDialog(StringPtr, void*, uint32_t) { return false; }

bool CPResourceSet::AddResourceWithDialog(ResID& outId, StringPtr name, int16_t* outPosition)
{
    ResID id = NewUniqueId();
    uint32_t size = GetRecordSizeOrZero();
    Bytes record(size);
    InitRecord(id, record.data());
    if (WantsUniqueNames())
        MakeUniqueName(name);
    if (!RunEditDialog(name, record.data(), size))
        return false;
    outId = id;
    AddResource(id, name, record.data(), int32_t(size), outPosition);
    return true;
}

bool CPResourceSet::EditResourceWithDialog(ResID id, StringPtr outName, int16_t* outPosition)
{
    if (!HasResource(id))
        return false;
    uint32_t size = fRecordSize < 0 ? GetResourceSize(id) : uint32_t(fRecordSize);
    Bytes record(size);
    ReadResource(id, record.data(), int32_t(size));
    GetResourceName(id, outName);
    if (!RunEditDialog(outName, record.data(), size))
        return false;
    WriteResource(id, record.data(), int32_t(size));
    SetResourceName(id, outName);
    if (outPosition) {
        try {
            *outPosition = GetIndexOfId(id);
        } catch (...) {
            *outPosition = 0;
        }
    }
    return true;
}

bool CPResourceSet::DuplicateResource(ResID id, StringPtr name, bool dialog, ResID& outNewId, int16_t* outPosition)
{
    if (!HasResource(id))
        return false;
    uint32_t size = fRecordSize < 0 ? GetResourceSize(id) : uint32_t(fRecordSize);
    Bytes record(size);
    ReadResource(id, record.data(), int32_t(size));
    if (WantsUniqueNames())
        MakeUniqueName(name);
    if (dialog && !RunEditDialog(name, record.data(), size))
        return false;
    outNewId = NewUniqueId();
    InsertResource(id, outNewId, name, record.data(), int32_t(size), outPosition);
    return true;
}

bool CPResourceSet::ImportsByPosition() { return false; }

void CPResourceSet::SetIndex(CPResourceSetIndex* index) { fIndex = index; }
CPResourceSetIndex* CPResourceSet::GetIndex() { return fIndex; }

void CPResourceSet::LoadIndexOrder()
{
    if (fIndex)
        fIndex->LoadOrder();
}

void CPResourceSet::SaveIndexOrder()
{
    if (fIndex)
        fIndex->SaveOrder();
}

void CPResourceSet::RefreshIndex()
{
    if (fIndex)
        fIndex->Refresh();
}

void CPResourceSet::Tell(int32_t subCode, const void* data, size_t size)
{
    if (fHoldDepth == 0) {
        BroadcastMessage(kCPResourceMessage, subCode, const_cast<void*>(data));
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    fHeld.push_back({subCode, data != nullptr,
                     data ? std::vector<unsigned char>(bytes, bytes + size) : std::vector<unsigned char>()});
}

void CPResourceSet::HoldMessages() { ++fHoldDepth; }

void CPResourceSet::ReleaseMessages(bool tell)
{
    if (fHoldDepth == 0 || --fHoldDepth > 0)
        return;
    std::vector<HeldMessage> held = std::move(fHeld);
    fHeld.clear();
    if (!tell) {
        // What was undone was told to no one; the index follows the storage again.
        RefreshIndex();
        return;
    }
    for (HeldMessage& m : held)
        BroadcastMessage(kCPResourceMessage, m.subCode, m.hasData ? m.data.data() : nullptr);
}

void CPResourceSet::SetLinkedSet(CPResourceSet* linkedSet)
{
    fLinkedSet = linkedSet;
    if (fIndex)
        fIndex->Rebuild(linkedSet);
}

bool CPResourceSet::HasLinkedSet() { return fLinkedSet != nullptr; }
CPResourceSet* CPResourceSet::GetLinkedSet() { return fLinkedSet; }

int16_t CPResourceSet::CountSubItems(ResID id) { return fIndex ? fIndex->CountSubItems(id) : 0; }

ResID CPResourceSet::GetSubItemAt(ResID id, int16_t position)
{
    if (!fIndex)
        CPThrowCode(kCPErrNotFound);
    return fIndex->GetSubItemAt(id, position);
}

bool CPResourceSet::GetSubItemPosition(ResID parentId, ResID id, int16_t& outPosition)
{
    if (!fIndex)
        CPThrowCode(kCPErrNotFound);
    return fIndex->GetSubItemPosition(parentId, id, outPosition);
}

bool CPResourceSet::MoveEntryAfter(ResID subItemId, ResID targetId)
{
    if (targetId != 0 && !HasResource(targetId))
        return false;
    int16_t g = GetEntryOfId(targetId, true);
    int16_t p = 0;
    if (!FindSubItemEntry(subItemId, p))
        return false;
    int16_t l = CountSubItems(targetId);
    MoveResource(p, int16_t(g < p ? g + l + 1 : g + l));
    return true;
}

bool CPResourceSet::FindParentOfSubItem(ResID id, ResID& outParentId)
{
    if (!fIndex)
        CPThrowCode(kCPErrNotFound);
    return fIndex->FindParentOfSubItem(id, outParentId);
}

bool CPResourceSet::FindPositionInParent(ResID id, int16_t& outPosition)
{
    if (!fIndex)
        CPThrowCode(kCPErrNotFound);
    return fIndex->FindPositionInParent(id, outPosition);
}

int16_t CPResourceSet::CountEntries(bool withSubItems)
{
    return fIndex ? fIndex->CountEntries(withSubItems) : CountResources();
}

ResID CPResourceSet::GetIdAtEntry(int16_t entry, bool withSubItems, bool& outIsSubItem)
{
    if (fIndex)
        return fIndex->GetIdAtEntry(entry, withSubItems, outIsSubItem);
    outIsSubItem = false;
    return GetIdAtIndex(entry, true);
}

int16_t CPResourceSet::GetEntryOfId(ResID id, bool withSubItems)
{
    return fIndex ? fIndex->GetEntryOfId(id, withSubItems) : GetIndexOfId(id);
}

bool CPResourceSet::FindSubItemEntry(ResID id, int16_t& outEntry)
{
    if (!fIndex)
        CPThrowCode(kCPErrNotFound);
    return fIndex->FindSubItemEntry(id, outEntry);
}

void CPResourceSet::WriteToStream(CPStream& stream, const CPDataFormat* format)
{
    CPWriteSetImage(*this, stream, format);
}

void CPResourceSet::WriteRecordToStream(CPStream& stream, ResID id, const CPDataFormat* format)
{
    uint32_t size = GetResourceSize(id);
    Bytes block(std::max(size, GetRecordSizeOrZero()));
    ReadResource(id, block.data(), int32_t(size));
    ConvertToFormat(id, block.data(), int32_t(size), *format);
    stream.WriteBytes(block.data(), size);
}

void CPResourceSet::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    CPReadSetImage(*this, stream, format);
}

void CPResourceSet::ReadRecordFromStream(CPStream& stream, ResID id, StringPtr name, uint32_t count,
                                         const CPDataFormat* format)
{
    Bytes block(std::max(count, GetRecordSizeOrZero()));
    stream.ReadBytes(block.data(), count);
    ConvertFromFormat(id, block.data(), int32_t(count), *format);
    if (id == 0)
        return;
    if (HasResource(id)) {
        SetResourceName(id, name);
        WriteResource(id, block.data(), int32_t(count));
    } else {
        AddResource(id, name, block.data(), int32_t(count));
    }
}
