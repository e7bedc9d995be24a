/*
 * Presents a resource set to a data viewer as items numbered from 1 and turns the set's messages
 * into provider messages. Most methods turn an index into a record id through the set's current
 * order and then work on that id. The commands that add, edit, delete, duplicate or rename catch
 * exceptions and report them, so a failure comes back to the viewer as 0 or false. Changes reach
 * the viewer through ListenToMessage, whoever made them. Whether there is a sort column is settled
 * in the constructor, and the column methods all rely on that one answer.
 */
#include "ui/dataviewer/CPDataViewerResourceProvider.h"

#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "storage/CPDataStructure.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPTabCrStream.h"
#include "ui/CPEventError.h"
#include "ui/CPGraphicEnv.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <exception>
#include <string>
#include <vector>

namespace {

// Whether the set's order is one the user keeps by hand.
bool MovesByHand(CPResourceSet& set) { return set.CanMoveResource(1, 1); }

} // namespace

// The sort column needs a set that can be sorted and also moved by hand. The answer is kept, so
// the column count cannot change through it while the provider lives.
CPDataViewerResourceProvider::CPDataViewerResourceProvider(CPResourceSet& set, CPDataStructure* structure)
    : CPDataViewerStructureProvider(structure), fSet(set), fSortColumn(set.CanSortIndex() && MovesByHand(set))
{
    fSet.AddListener(this, true);
}

// The set is used here, so it has to outlive the provider.
CPDataViewerResourceProvider::~CPDataViewerResourceProvider() { fSet.RemoveListener(this); }

// Without a structure there are no fields, and the sort column is the only one possible.
int16_t CPDataViewerResourceProvider::FieldCount() const { return fStructure ? fStructure->GetFieldCount() : 0; }

StringPtr CPDataViewerResourceProvider::GetName(StringPtr out) { return fSet.GetItemsLabel(out); }

int16_t CPDataViewerResourceProvider::CountColumns() { return int16_t(FieldCount() + (fSortColumn ? 1 : 0)); }

// Field columns use their position as id, and the sort column follows them: with 5 fields,
// positions 1 to 5 give ids 1 to 5 and position 6 gives the sort column.
CPListHeaderColumnID CPDataViewerResourceProvider::GetColumnId(int16_t position)
{
    return fSortColumn && position > FieldCount() ? kCPDataSortColumn : position;
}

// The inverse of GetColumnId: with 5 fields the sort column's id gives 6 and id 3 gives 3. Ids are
// not compared with the field count.
bool CPDataViewerResourceProvider::GetColumnIndex(CPListHeaderColumnID id, int16_t& position)
{
    position = fSortColumn && id == kCPDataSortColumn ? int16_t(FieldCount() + 1) : id;
    return true;
}

StringPtr CPDataViewerResourceProvider::GetColumnTitle(CPListHeaderColumnID id, StringPtr out)
{
    if (fSortColumn && id == kCPDataSortColumn)
        return CPSetPString(out, "Tri");
    return CPDataViewerStructureProvider::GetColumnTitle(id, out);
}

bool CPDataViewerResourceProvider::GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info)
{
    if (!fSortColumn || id != kCPDataSortColumn)
        return CPDataViewerStructureProvider::GetColumnInfo(id, info);
    // Starts from defaults, so nothing the caller left in info survives.
    info = CPDataColumnInfo{};
    CPSetPString(info.title, "Tri");
    info.forceVisible = true;
    info.visibleByDefault = true;
    // Equal minimum and maximum hold the column at 40.
    info.width = info.min = info.max = 40;
    info.style = 0;
    // Refers to column 1, the name, although GetColumnId numbers the sort column last.
    info.beforeId = 1;
    return true;
}

int32_t CPDataViewerResourceProvider::CountItems() { return fSet.CountResources(); }

uint32_t CPDataViewerResourceProvider::GetIdAt(int32_t index)
{
    // Going through uint16_t keeps a negative id from spreading its sign over 32 bits: -5 becomes
    // 65531, and GetIndexOfId's cast turns that back into -5. AddItem converts its new id the same
    // way.
    return uint32_t(uint16_t(fSet.GetIdAtIndex(int16_t(index), true)));
}

int32_t CPDataViewerResourceProvider::GetIndexOfId(uint32_t id) { return fSet.GetIndexOfId(ResID(id)); }

bool CPDataViewerResourceProvider::IsKept(int32_t index) const
{
    // The range test comes first, so an index of 0 or past the end is never looked up in the set.
    return index >= 1 && index <= fSet.CountResources() && fSet.HasResource(fSet.GetIdAtIndex(int16_t(index), true));
}

void CPDataViewerResourceProvider::PrepareItemDrawing(CPGraphicEnv& env, int32_t index)
{
    CPRGBColor colour;
    // A record without a colour of its own keeps the one already set.
    if (IsKept(index) && fSet.GetResourceColor(GetIdAt(index), colour))
        env.SetForeColor(colour);
}

StringPtr CPDataViewerResourceProvider::GetCellText(int32_t index, CPListHeaderColumnID column, StringPtr out)
{
    out[0] = 0;
    // A line whose record has gone gets an empty text.
    if (!IsKept(index))
        return out;
    ResID id = fSet.GetIdAtIndex(int16_t(index), true);
    if (fSortColumn && column == kCPDataSortColumn) {
        // The number is the item's place in the set, not its id, padded to three digits: 7 gives
        // "007", 45 gives "045", and 1234 stays as it is.
        std::string number = std::to_string(index);
        if (number.size() < 3)
            number.insert(0, 3 - number.size(), '0');
        return CPSetPString(out, number);
    }
    if (fStructure)
        fStructure->GetFieldText(&id, column, out, false);
    return out;
}

bool CPDataViewerResourceProvider::CanAddItem() { return fSet.CanAdd(); }

// Returns the new record's index, or 0 if the dialog added nothing or an error was reported. The
// index is looked up after the record is in, since its place depends on the set's order.
int32_t CPDataViewerResourceProvider::AddItem()
{
    try {
        Str255 name = {0};
        fSet.GetDefaultName(name);
        ResID id = 0;
        if (fSet.AddResourceWithDialog(id, name))
            return GetIndexOfId(uint32_t(uint16_t(id)));
    } catch (...) {
        // Told (a full file, a failed write), and the viewer goes on with nothing added.
        CPReportEventError(std::current_exception());
    }
    return 0;
}

bool CPDataViewerResourceProvider::CanEditItems() { return fSet.IsEditable(); }

// False means either that the dialog reported no edit or that an error was already shown to the
// user.
bool CPDataViewerResourceProvider::EditItem(int32_t index)
{
    try {
        Str255 name = {0};
        return fSet.EditResourceWithDialog(fSet.GetIdAtIndex(int16_t(index), true), name);
    } catch (...) {
        CPReportEventError(std::current_exception());
        return false;
    }
}

bool CPDataViewerResourceProvider::CanDeleteItems() { return fSet.CanDeleteHook(); }

bool CPDataViewerResourceProvider::DeleteItem(int32_t index)
{
    try {
        // The id is looked up afresh on each call, so a caller deleting several items has to pass
        // each index as it stands after the deletions before it.
        const ResID id = fSet.GetIdAtIndex(int16_t(index), true);
        if (fSet.CanDelete(id)) {
            fSet.DeleteResourceAt(id, int16_t(index));
            return true;
        }
        // Reached only when the set refuses: the alert carries the record's name and the result is
        // false.
        Str255 name = {0}, message;
        fSet.GetResourceName(id, name);
        CPGetIndString(258, 6, message);
        CPReplaceParam(message, '1', name);
        CPShowAlert(message);
    } catch (...) {
        // Told, and the other selected records are still deleted.
        CPReportEventError(std::current_exception());
    }
    return false;
}

bool CPDataViewerResourceProvider::DuplicateItem(int32_t index)
{
    try {
        const ResID id = fSet.GetIdAtIndex(int16_t(index), true);
        Str255 name = {0};
        // The copy starts from the name of its source.
        fSet.GetResourceName(id, name);
        ResID copy = 0;
        fSet.DuplicateResource(id, name, true, copy);
        return true;
    } catch (...) {
        CPReportEventError(std::current_exception());
        return false;
    }
}

bool CPDataViewerResourceProvider::RenameItem(int32_t index, ConstStringPtr proposed)
{
    try {
        const ResID id = fSet.GetIdAtIndex(int16_t(index), true);
        // The dialog gets a buffer of its own: it holds the proposed name, or the record's present
        // name when proposed is null.
        Str255 name = {0};
        if (proposed)
            CPCopyPString(proposed, name);
        else
            fSet.GetResourceName(id, name);
        return CPRenameSetResourceWithDialog(fSet, id, name);
    } catch (...) {
        CPReportEventError(std::current_exception());
        return false;
    }
}

bool CPDataViewerResourceProvider::CanSortItems() { return fSet.CanSortIndex(); }

void CPDataViewerResourceProvider::SortItems() { fSet.SortIndex(); }

// Asked of the set each time, unlike fSortColumn, which keeps the constructor's answer.
bool CPDataViewerResourceProvider::CanMoveItems() { return MovesByHand(fSet); }

void CPDataViewerResourceProvider::MoveItem(int32_t from, int32_t to)
{
    // Here the positions are the list's rows, counted from 0, unlike the indexes of the other
    // methods: a move from 0 to 4 reaches the set as 1 to 5.
    fSet.MoveResource(int16_t(from + 1), int16_t(to + 1));
}

// One of the two rights is enough.
bool CPDataViewerResourceProvider::CanPaste() { return fSet.CanAdd() || fSet.IsEditable(); }

void CPDataViewerResourceProvider::ImportRecords(CPStream& stream, OSType type, CPImExStructure& columns)
{
    // Only tabbed text is read; CSV can be written by WriteRecords but is ignored here, as is any
    // import without a structure.
    if (type != kCPTextDataType || !fStructure)
        return;
    CPTabCrStream reader(stream, true);
    // Reading begins at the start of the stream, wherever its marker was left.
    stream.SetMarker(0, kCPFromStart);
    CPImportSetFromStream(fSet, reader, *fStructure, columns, true, true);
}

void CPDataViewerResourceProvider::WriteRecords(const CPDataItemArray& items, OSType type, CPImExStructure& columns,
                                                CPStream& stream)
{
    if ((type != kCPTextDataType && type != kCPCSVDataType) || !fStructure)
        return;
    // The ids are gathered before anything is written, in the order of items. A record that has
    // gone is left out: for items 2, 5 and 9 with 5 gone, the records of 2 and 9 are written.
    std::vector<ResID> ids;
    const uint32_t n = items.GetCount();
    for (uint32_t i = 1; i <= n; ++i) {
        uint32_t index = 0;
        items.GetItem(i, index);
        const ResID id = fSet.GetIdAtIndex(int16_t(index), true);
        if (fSet.HasResource(id))
            ids.push_back(id);
    }
    stream.SetMarker(0, kCPFromStart);
    // The lambda refers to locals such as ids, so it may run only during this call and must not be
    // stored.
    CPWriteFormatted(stream, type == kCPCSVDataType ? kCPExportCSV : kCPExportTabText,
                     [&](CPFormattedStream& writer) { CPExportSetToStream(fSet, writer, ids, *fStructure, columns); });
}

void CPDataViewerResourceProvider::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode,
                                                   void* data)
{
    // Both the code and the sender must match, since the casts of data below hold only for this
    // set's resource messages.
    if (code != kCPResourceMessage || broadcaster != static_cast<CPBroadcaster*>(&fSet))
        return;
    switch (subCode) {
    case kRsrcMsgRebuilt:
        BroadcastMessage(kCPDataProviderMessage, kCPDataItemsReplaced, nullptr);
        break;
    case kRsrcMsgBeginChanges:
        BroadcastMessage(kCPDataProviderMessage, kCPDataBeginChanges, nullptr);
        break;
    case kRsrcMsgEndChanges:
        BroadcastMessage(kCPDataProviderMessage, kCPDataEndChanges, nullptr);
        break;
    case kRsrcMsgAdded:
        // The message carries an id and the viewer wants an index, so the set is asked where the
        // record now stands.
        BroadcastIndex(kCPDataItemAdded, fSet.GetIndexOfId(*static_cast<ResID*>(data)));
        break;
    // A new content and a new name are the same to the viewer: the item has changed.
    case kRsrcMsgWritten:
    case kRsrcMsgRenamed:
        BroadcastIndex(kCPDataItemChanged, fSet.GetIndexOfId(*static_cast<ResID*>(data)));
        break;
    case kRsrcMsgDeleted:
        // The position comes with the message, because a deleted record can no longer be found by
        // its id.
        BroadcastIndex(kCPDataItemDeleted, static_cast<CPRsrcDeletedInfo*>(data)->position);
        break;
    case kRsrcMsgIndexEnd:
        BroadcastMessage(kCPDataProviderMessage, kCPDataOrderChanged, nullptr);
        break;
    case kRsrcMsgMoved: {
        // Old place first, new place second. The array lives on the stack, so a listener must read
        // it during the broadcast and not keep the pointer.
        int16_t positions[2] = {static_cast<CPRsrcMovedInfo*>(data)->from, static_cast<CPRsrcMovedInfo*>(data)->to};
        BroadcastMessage(kCPDataProviderMessage, kCPDataItemMoved, positions);
        break;
    }
    case kRsrcMsgSorted:
        BroadcastMessage(kCPDataProviderMessage, kCPDataItemsSorted, nullptr);
        break;
    default:
        break;
    }
}
