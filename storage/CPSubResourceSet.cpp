/*
 * Presents the resources of a source set that pass a filter as a set of their own, numbered from 1
 * without gaps. The member list is built when first needed and rebuilt after it has been
 * invalidated. Edits are handed to the source, and the view learns of changes through the source's
 * messages: ListenToMessage tests membership, turns source positions into view positions and
 * broadcasts the result to the view's own listeners. Beside the list, a set of known ids records
 * what those listeners have been told, so that a change can be reported as an arrival, a departure
 * or neither.
 */
#include "storage/CPSubResourceSet.h"

#include "core/CPException.h"
#include "core/CPPString.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------------------
// Member list

CPSubResourceSetArray::CPSubResourceSetArray(CPResourceSet* source, CPSubResourceSetFilter* filter)
    : CPArray_T<CPSubResourceItem>(5), fSource(source), fFilter(filter), fBuilt(false)
{
}

void CPSubResourceSetArray::Rebuild()
{
    // Update returns at once while this flag is set, so it has to be cleared first.
    fBuilt = false;
    Update();
}

// Walks the whole source, reads each name and record and keeps what the filter accepts. If source
// ids 10, 11 and 12 are read and 11 is refused, id 12 gets view position 2 and source position 3:
// fById maps 12 to 2, fBySecondKey maps 3 to 2, and its name is fNames[1]. This reads every
// resource, so it is costly on a large source.
void CPSubResourceSetArray::Update()
{
    if (fBuilt)
        return;
    int16_t count = fSource->CountResources();
    uint32_t recordSize = fSource->GetRecordSizeOrZero();
    std::vector<unsigned char> buffer(recordSize);
    RemoveAllItems();
    fById.clear();
    fBySecondKey.clear();
    fNames.clear();
    std::vector<CPSubResourceItem> members;
    for (int16_t i = 1; i <= count; ++i) {
        ResID id = fSource->GetIdAtIndex(i, true);
        uint32_t size = fSource->GetResourceSize(id);
        Str255 name;
        fSource->GetResourceName(id, name);
        // A typed source fills a whole record even when less is stored.
        buffer.assign(std::max(size, recordSize), 0);
        fSource->ReadResource(id, buffer.data(), int32_t(size));
        // The filter gets the stored size, not the padded one, but may look at a full record: the
        // bytes after the stored ones start out as zero.
        if (fFilter->IsMember(name, buffer.data(), size)) {
            members.push_back({id, i});
            // The member was pushed just before, so size() is already its 1-based position.
            fById.emplace(id, int16_t(members.size()));
            fBySecondKey.emplace(i, int16_t(members.size()));
            fNames.emplace_back(CPPStringView(name));
        }
    }
    if (!members.empty())
        AppendItems(uint32_t(members.size()), members.data());
    // The known ids are kept apart from the list because they must outlast its invalidation:
    // ReactToChange needs them to tell what a resource was before the change.
    fKnown.clear();
    for (const CPSubResourceItem& m : members)
        fKnown.insert(m.id);
    fKnownValid = true;
    // Set last, so that an exception from the source or the filter leaves the list unbuilt and the
    // next call starts over.
    fBuilt = true;
}

bool CPSubResourceSetArray::WasMember(ResID id)
{
    // Without a known set, Update fills it from the source as it is at this moment.
    if (!fKnownValid)
        Update();
    return fKnown.count(id) != 0;
}

void CPSubResourceSetArray::NoteMember(ResID id, bool member)
{
    // Nothing to correct yet: the first Update will take the ids from the source itself.
    if (!fKnownValid)
        return;
    if (member)
        fKnown.insert(id);
    else
        fKnown.erase(id);
}

// Gives the view position a resource had before the current change, or 0 if it was not a member.
// It must be asked before NoteMember drops the id, as the rank below counts known ids, the wanted
// one included.
int16_t CPSubResourceSetArray::FormerPosition(ResID id)
{
    if (fBuilt) {
        auto it = fById.find(id);
        return it == fById.end() ? 0 : it->second;
    }
    // The rank among the known members, in the source's order.
    int16_t n = fSource->CountResources();
    int16_t rank = 0;
    // With source ids 10, 11, 12 and 13 and all but 11 known, id 12 has rank 2. The filter is not
    // asked, since it would already judge the changed record.
    for (int16_t i = 1; i <= n; ++i) {
        ResID other = fSource->GetIdAtIndex(i, true);
        if (fKnown.count(other)) {
            ++rank;
            if (other == id)
                return rank;
        }
    }
    return 0;
}

int16_t CPSubResourceSetArray::Count()
{
    Update();
    return int16_t(GetCount());
}

// Both outputs are left untouched when the id is not a member.
bool CPSubResourceSetArray::FindPosition(ResID id, int16_t& outPosition, int16_t& outSourcePosition)
{
    Update();
    auto it = fById.find(id);
    if (it == fById.end())
        return false;
    outPosition = it->second;
    CPSubResourceItem item;
    GetItem(uint32_t(it->second), item);
    outSourcePosition = item.secondKey;
    return true;
}

// The source position is the one valid when the list was built. After a deletion in the source, a
// list built earlier still answers for the old numbering.
bool CPSubResourceSetArray::FindPositionBySecondKey(int16_t sourcePosition, int16_t& outPosition)
{
    Update();
    auto it = fBySecondKey.find(sourcePosition);
    if (it == fBySecondKey.end())
        return false;
    outPosition = it->second;
    return true;
}

bool CPSubResourceSetArray::ContainsName(ConstStringPtr name)
{
    Update();
    for (const std::string& n : fNames) {
        Str255 member;
        CPSetPString(member, n);
        if (CPEqualPStrings(member, name, false))
            return true;
    }
    return false;
}

ResID CPSubResourceSetArray::GetIdOfName(ConstStringPtr name)
{
    Update();
    // Names are stored in view order, so index i belongs to position i + 1, and of several equal
    // names the first in the view wins.
    for (size_t i = 0; i < fNames.size(); ++i) {
        Str255 member;
        CPSetPString(member, fNames[i]);
        if (CPEqualPStrings(member, name, false))
            return GetIdAt(int16_t(i + 1));
    }
    CPThrowCode(kCPErrNotFound);
}

ResID CPSubResourceSetArray::GetIdAt(int16_t position)
{
    Update();
    if (position < 1 || uint32_t(position) > GetCount())
        CPThrowCode(kCPErrNotFound);
    CPSubResourceItem item;
    GetItem(uint32_t(position), item);
    return item.id;
}

StringPtr CPSubResourceSetArray::GetNameAt(int16_t position, StringPtr outName)
{
    Update();
    if (position < 1 || uint32_t(position) > GetCount())
        CPThrowCode(kCPErrNotFound);
    // Positions count from 1 and the vector from 0; the check above keeps the index within the
    // vector.
    return CPSetPString(outName, fNames[size_t(position - 1)]);
}

int16_t CPSubResourceSetArray::GetPositionOfId(ResID id)
{
    Update();
    auto it = fById.find(id);
    if (it == fById.end())
        CPThrowCode(kCPErrNotFound);
    return it->second;
}

// ---------------------------------------------------------------------------
// View

CPSubResourceSet::CPSubResourceSet(CPResourceSet* source)
    : CPResourceSet(source->GetStorage(), source->GetType(), source->GetRecordSize()), fSource(source),
      fMembers(source, this)
{
    // The member list has merely stored its two pointers so far. It reads no resource and does not
    // ask the filter until its first use, after construction.
    source->AddListener(this, false);
}

CPSubResourceSet::~CPSubResourceSet() = default;

// Judges the record as the source holds it now, without the member list, so it works while a
// message is being handled. The resource must still exist in the source.
bool CPSubResourceSet::IsMemberId(ResID id)
{
    uint32_t size = fSource->GetResourceSize(id);
    Str255 name;
    fSource->GetResourceName(id, name);
    // Sized and zeroed like the buffer in Update, so that the filter sees the same bytes and gives
    // the same answer in both places.
    std::vector<unsigned char> record(std::max(size, fSource->GetRecordSizeOrZero()), 0);
    fSource->ReadResource(id, record.data(), int32_t(size));
    return IsMember(name, record.data(), size);
}

// Compares membership before and after a write or rename. A member that stays passes the message
// on, one that leaves is reported as deleted, one that enters as added, and a resource outside the
// view both times causes no message. If ids 10, 12 and 13 are members and a rename makes the
// filter refuse 12, listeners hear of a deletion at position 2, although the source still holds
// 12.
void CPSubResourceSet::ReactToChange(ResID id, int32_t subCode)
{
    // Whether it was a member as the listeners know it, even when the list
    // was invalidated by an earlier change.
    bool was = fMembers.WasMember(id);
    int16_t position = was ? fMembers.FormerPosition(id) : 0;
    bool is = IsMemberId(id);
    fMembers.NoteMember(id, is);
    if (was && is) {
        // Invalidated before the broadcast, here and in the other cases, because a listener may
        // ask the view for counts or positions while it handles the message.
        fMembers.Invalidate();
        ResID message = id;
        Broadcast(subCode, &message);
    } else if (was) {
        fMembers.Invalidate();
        CPRsrcDeletedInfo info{position, id};
        Broadcast(kRsrcMsgDeleted, &info);
    } else if (is) {
        fMembers.Invalidate();
        ResID message = id;
        Broadcast(kRsrcMsgAdded, &message);
    }
}

void CPSubResourceSet::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // Messages of another kind or from another broadcaster are ignored; the casts of data below
    // rely on this check.
    if (code != kCPResourceMessage || broadcaster != static_cast<CPBroadcaster*>(fSource))
        return;
    switch (subCode) {
    case kRsrcMsgRebuilt:
        fMembers.Invalidate();
        Broadcast(kRsrcMsgRebuilt, nullptr);
        break;
    case kRsrcMsgBeginChanges:
        Broadcast(kRsrcMsgBeginChanges, nullptr);
        break;
    case kRsrcMsgEndChanges:
        // Whatever happened between begin and end, the next question to the view works on a fresh
        // list.
        fMembers.Invalidate();
        Broadcast(kRsrcMsgEndChanges, nullptr);
        break;
    case kRsrcMsgAdded:
        // A resource the filter refuses is not announced. The id means the same in source and
        // view, so data can be passed on as it is.
        if (IsMemberId(*static_cast<ResID*>(data))) {
            fMembers.NoteMember(*static_cast<ResID*>(data), true);
            fMembers.Invalidate();
            Broadcast(kRsrcMsgAdded, data);
        }
        break;
    case kRsrcMsgWritten:
    case kRsrcMsgRenamed:
        // Both a write and a rename can change the filter's answer, because it sees the data as
        // well as the name.
        ReactToChange(*static_cast<ResID*>(data), subCode);
        break;
    case kRsrcMsgWillDelete: {
        // The record is still there: its view position is taken now, since the
        // source positions shift once it is gone.
        ResID id = *static_cast<ResID*>(data);
        // Forgets an earlier announcement first, so that the deletion of a resource outside the
        // view is not mistaken for it.
        fDeletingId = 0;
        if (IsMemberId(id)) {
            int16_t sourcePosition = 0;
            if (fMembers.FindPosition(id, fDeletingPosition, sourcePosition))
                fDeletingId = id;
            Broadcast(kRsrcMsgWillDelete, data);
        }
        break;
    }
    case kRsrcMsgDeleted: {
        // The record is gone, so the filter cannot be asked any more. The view position comes from
        // the preceding announcement or, failing that, from a list that is still built.
        const auto* deleted = static_cast<CPRsrcDeletedInfo*>(data);
        int16_t position = 0;
        if (deleted->id == fDeletingId && fDeletingId != 0) {
            position = fDeletingPosition;
        } else if (fMembers.IsBuilt()) {
            fMembers.FindPositionBySecondKey(deleted->position, position);
        }
        fDeletingId = 0;
        // Position 0 means the resource was not found among the members, and the view's listeners
        // are told nothing.
        if (position != 0) {
            fMembers.NoteMember(deleted->id, false);
            fMembers.Invalidate();
            CPRsrcDeletedInfo info{position, deleted->id};
            Broadcast(kRsrcMsgDeleted, &info);
        }
        break;
    }
    case kRsrcMsgMoved:
    case kRsrcMsgSorted:
        // A move is not translated into view positions. Listeners get a plain sort message without
        // data and have to read the order again.
        fMembers.Invalidate();
        Broadcast(kRsrcMsgSorted, nullptr);
        break;
    default:
        break;
    }
}

void CPSubResourceSet::SetRecordSize(int32_t size)
{
    fSource->SetRecordSize(size);
    // The inherited field is just a copy. The source has the last word, and GetRecordSize
    // refreshes the copy on each call.
    fRecordSize = size;
}

int32_t CPSubResourceSet::GetRecordSize()
{
    fRecordSize = fSource->GetRecordSize();
    return fRecordSize;
}

void CPSubResourceSet::SetDirty(bool dirty)
{
    fSource->SetDirty(dirty);
    fDirty = dirty;
}

bool CPSubResourceSet::IsDirty()
{
    // Asks the source each time, since the flag may have been changed there without the view
    // taking part.
    fDirty = fSource->IsDirty();
    return fDirty;
}

int16_t CPSubResourceSet::CountResources() { return fMembers.Count(); }

bool CPSubResourceSet::HasResource(ResID id)
{
    // A member the source no longer holds is gone, before the members hear of it.
    int16_t position = 0, sourcePosition = 0;
    // The member list alone could still name a resource during its deletion, hence the second
    // question to the source.
    return fMembers.FindPosition(id, position, sourcePosition) && fSource->HasResource(id);
}

bool CPSubResourceSet::HasNamedResource(ConstStringPtr name) { return fMembers.ContainsName(name); }

void CPSubResourceSet::AddResource(ResID id, StringPtr name, const void* data, int32_t count, int16_t* outPosition)
{
    // Builds the list, and with it the known ids, before the source changes, so the messages sent
    // during the call meet the earlier state. The other add, insert and delete methods do the
    // same. The view broadcasts nothing itself here; that is left to ListenToMessage.
    fMembers.Update();
    fSource->AddResource(id, name, data, count, outPosition);
}

void CPSubResourceSet::StoreNewResource(ResID id, const CPDataFormat& format, StringPtr name, const void* data,
                                        int32_t count, int16_t* outPosition)
{
    fMembers.Update();
    fSource->StoreNewResource(id, format, name, data, count, outPosition);
}

void CPSubResourceSet::InsertResource(ResID afterId, ResID id, StringPtr name, const void* data, int32_t count,
                                      int16_t* outPosition)
{
    fMembers.Update();
    fSource->InsertResource(afterId, id, name, data, count, outPosition);
}

void CPSubResourceSet::DeleteResourceAt(ResID id, int16_t position)
{
    // With the list built while the resource still exists, its view position can be found when the
    // deletion is reported.
    fMembers.Update();
    fSource->DeleteResourceAt(id, position);
}

void CPSubResourceSet::DeleteResource(ResID id)
{
    fMembers.Update();
    fSource->DeleteResource(id);
}

ResID CPSubResourceSet::GetIdOfName(ConstStringPtr name) { return fMembers.GetIdOfName(name); }
// The second argument is ignored. A position outside 1 to the member count raises the not-found
// error.
ResID CPSubResourceSet::GetIdAtIndex(int16_t position, bool) { return fMembers.GetIdAt(position); }
StringPtr CPSubResourceSet::GetNameAtIndex(int16_t position, StringPtr outName)
{
    return fMembers.GetNameAt(position, outName);
}
int16_t CPSubResourceSet::GetIndexOfId(ResID id) { return fMembers.GetPositionOfId(id); }

bool CPSubResourceSet::AddResourceWithDialog(ResID& outId, StringPtr name, int16_t* outPosition)
{
    // The source reports a position in its own numbering, which has no meaning for users of the
    // view. It is caught in a local, and the view position is looked up by id.
    int16_t sourcePosition = 0;
    if (!fSource->AddResourceWithDialog(outId, name, &sourcePosition))
        return false;
    if (outPosition)
        *outPosition = GetIndexOfId(outId);
    return true;
}

bool CPSubResourceSet::EditResourceWithDialog(ResID id, StringPtr outName, int16_t* outPosition)
{
    int16_t sourcePosition = 0;
    if (!fSource->EditResourceWithDialog(id, outName, &sourcePosition))
        return false;
    if (outPosition) {
        // The edit may have changed the record so that the filter now refuses it, and the lookup
        // then throws. The edit itself succeeded, so the result stays true and position 0 says
        // that the resource is no longer in the view.
        try {
            *outPosition = GetIndexOfId(id);
        } catch (...) {
            *outPosition = 0;
        }
    }
    return true;
}

bool CPSubResourceSet::DuplicateResource(ResID id, StringPtr name, bool dialog, ResID& outNewId,
                                         int16_t* outPosition)
{
    int16_t sourcePosition = 0;
    if (!fSource->DuplicateResource(id, name, dialog, outNewId, &sourcePosition))
        return false;
    if (outPosition)
        *outPosition = GetIndexOfId(id);
    return true;
}

// Handed to the source.
void CPSubResourceSet::WriteToStream(CPStream& s, const CPDataFormat* f) { fSource->WriteToStream(s, f); }
// The calls handed on from here check no membership: an id outside the view reaches the source
// just like a member's.
void CPSubResourceSet::ReadFromStream(CPStream& s, const CPDataFormat* f) { fSource->ReadFromStream(s, f); }
ResType CPSubResourceSet::GetType() { return fSource->GetType(); }
CPResourceStorage* CPSubResourceSet::GetStorage() { return fSource->GetStorage(); }
CPResourceTypeKey CPSubResourceSet::GetTypeKey() { return fSource->GetTypeKey(); }
StringPtr CPSubResourceSet::GetItemsLabel(StringPtr out) { return fSource->GetItemsLabel(out); }
StringPtr CPSubResourceSet::GetUndefinedLabel(StringPtr out) { return fSource->GetUndefinedLabel(out); }
ResID CPSubResourceSet::NewUniqueId() { return fSource->NewUniqueId(); }
bool CPSubResourceSet::WantsUniqueNames() { return fSource->WantsUniqueNames(); }
void CPSubResourceSet::MakeUniqueName(StringPtr name) { fSource->MakeUniqueName(name); }
uint32_t CPSubResourceSet::GetRecordSizeOrZero() { return fSource->GetRecordSizeOrZero(); }
void CPSubResourceSet::InitRecord(ResID id, void* record) { fSource->InitRecord(id, record); }
CPDataFormat CPSubResourceSet::GetDataFormat() { return fSource->GetDataFormat(); }
bool CPSubResourceSet::CanAdd() { return fSource->CanAdd(); }
StringPtr CPSubResourceSet::GetDefaultName(StringPtr out) { return fSource->GetDefaultName(out); }
bool CPSubResourceSet::CanDeleteHook() { return fSource->CanDeleteHook(); }
bool CPSubResourceSet::CanDelete(ResID id) { return fSource->CanDelete(id); }
// Sizes, data and names are not cached for this; the names kept in the member list serve searches
// and positions.
uint32_t CPSubResourceSet::GetResourceSize(ResID id) { return fSource->GetResourceSize(id); }
uint32_t CPSubResourceSet::ReadResource(ResID id, void* b, int32_t c) { return fSource->ReadResource(id, b, c); }
uint32_t CPSubResourceSet::ReadResourceRaw(ResID id, CPDataFormat& f, void* b, int32_t c)
{
    return fSource->ReadResourceRaw(id, f, b, c);
}
StringPtr CPSubResourceSet::GetResourceName(ResID id, StringPtr out) { return fSource->GetResourceName(id, out); }
bool CPSubResourceSet::GetResourceColor(ResID id, CPRGBColor& c) { return fSource->GetResourceColor(id, c); }
bool CPSubResourceSet::IsEditable() { return fSource->IsEditable(); }
// The list is not touched here. When the source announces the write, ReactToChange decides whether
// the resource stays in the view.
void CPSubResourceSet::WriteResource(ResID id, const void* d, int32_t c) { fSource->WriteResource(id, d, c); }
void CPSubResourceSet::WriteResourceRaw(ResID id, const CPDataFormat& f, const void* d, int32_t c)
{
    fSource->WriteResourceRaw(id, f, d, c);
}
void CPSubResourceSet::SetResourceName(ResID id, StringPtr name) { fSource->SetResourceName(id, name); }
void CPSubResourceSet::ConvertToFormat(ResID id, void* r, int32_t c, const CPDataFormat& f)
{
    fSource->ConvertToFormat(id, r, c, f);
}
void CPSubResourceSet::ConvertFromFormat(ResID id, void* r, int32_t c, const CPDataFormat& f)
{
    fSource->ConvertFromFormat(id, r, c, f);
}
// Sent through the source so that its own listeners hear it too. Its message comes back to
// ListenToMessage, which passes it on; a broadcast here as well would reach the view's listeners
// twice.
void CPSubResourceSet::BroadcastBeginChanges() { fSource->BroadcastBeginChanges(); }
void CPSubResourceSet::BroadcastEndChanges() { fSource->BroadcastEndChanges(); }
void CPSubResourceSet::CopyResourceTo(ResID id, CPResourceSet& t) { fSource->CopyResourceTo(id, t); }
// The source makes the copy and knows nothing of the filter, so the member list does not limit it.
void CPSubResourceSet::CopyAllTo(CPResourceSet& t, bool b) { fSource->CopyAllTo(t, b); }
bool CPSubResourceSet::TryReadResource(ResID id, void* b, int32_t c) { return fSource->TryReadResource(id, b, c); }
bool CPSubResourceSet::TryReadResourceToHandle(ResID id, Handle& h) { return fSource->TryReadResourceToHandle(id, h); }
void CPSubResourceSet::SetResource(ResID id, ConstStringPtr n, const void* d, int32_t c)
{
    fSource->SetResource(id, n, d, c);
}
void CPSubResourceSet::SetResourceFromHandle(ResID id, ConstStringPtr n, Handle h)
{
    fSource->SetResourceFromHandle(id, n, h);
}
bool CPSubResourceSet::ReadArrayResource(ResID id, CPArray& a) { return fSource->ReadArrayResource(id, a); }
void CPSubResourceSet::WriteArrayResource(ResID id, ConstStringPtr n, CPArray& a)
{
    fSource->WriteArrayResource(id, n, a);
}
bool CPSubResourceSet::CanMoveResource(int16_t from, int16_t to) { return fSource->CanMoveResource(from, to); }
void CPSubResourceSet::BroadcastIndexBegin() { fSource->BroadcastIndexBegin(); }
void CPSubResourceSet::BroadcastIndexEnd() { fSource->BroadcastIndexEnd(); }
// The list is not reordered here; it is invalidated when the source reports the move or the sort.
void CPSubResourceSet::MoveResource(int16_t from, int16_t to) { fSource->MoveResource(from, to); }
bool CPSubResourceSet::CanSortIndex() { return fSource->CanSortIndex(); }
void CPSubResourceSet::SortIndex() { fSource->SortIndex(); }
// The source alone defines how names and records compare, so the view keeps no ordering rule of
// its own.
int16_t CPSubResourceSet::CompareNames(ConstStringPtr a, const void* da, uint32_t sa, ConstStringPtr b,
                                       const void* db, uint32_t sb)
{
    return fSource->CompareNames(a, da, sa, b, db, sb);
}
bool CPSubResourceSet::RunEditDialog(StringPtr n, void* r, uint32_t c) { return fSource->RunEditDialog(n, r, c); }
bool CPSubResourceSet::ImportsByPosition() { return fSource->ImportsByPosition(); }
bool CPSubResourceSet::HasLinkedSet() { return fSource->HasLinkedSet(); }
CPResourceSet* CPSubResourceSet::GetLinkedSet() { return fSource->GetLinkedSet(); }
// Parents, sub items and entries are the source's from here on. They are not filtered and not
// renumbered, unlike the positions answered by GetIndexOfId.
int16_t CPSubResourceSet::CountSubItems(ResID id) { return fSource->CountSubItems(id); }
ResID CPSubResourceSet::GetSubItemAt(ResID id, int16_t p) { return fSource->GetSubItemAt(id, p); }
bool CPSubResourceSet::GetSubItemPosition(ResID parentId, ResID id, int16_t& p)
{
    return fSource->GetSubItemPosition(parentId, id, p);
}
bool CPSubResourceSet::MoveEntryAfter(ResID a, ResID b) { return fSource->MoveEntryAfter(a, b); }
bool CPSubResourceSet::FindParentOfSubItem(ResID id, ResID& p) { return fSource->FindParentOfSubItem(id, p); }
bool CPSubResourceSet::FindPositionInParent(ResID id, int16_t& p) { return fSource->FindPositionInParent(id, p); }
// This count comes from the source and need not agree with CountResources, which counts members.
int16_t CPSubResourceSet::CountEntries(bool all) { return fSource->CountEntries(all); }
ResID CPSubResourceSet::GetIdAtEntry(int16_t e, bool all, bool& sub) { return fSource->GetIdAtEntry(e, all, sub); }
int16_t CPSubResourceSet::GetEntryOfId(ResID id, bool all) { return fSource->GetEntryOfId(id, all); }
bool CPSubResourceSet::FindSubItemEntry(ResID id, int16_t& e) { return fSource->FindSubItemEntry(id, e); }
