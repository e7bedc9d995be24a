// A data viewer's provider over one resource set: an item per record in the
// set's order, a column per field of the record kind's structure and, when
// the set's order is kept by hand, the "Tri" column. The set's 'RSRC'
// messages become 'DATP' ones, so the viewer follows every change made
// anywhere; the record commands go through the set's own dialogs and the
// text exchange through its import and export of records. Indexes, ids and
// counts pass to the set as 16-bit values: at most 32767 records.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/dataviewer/CPDataViewerStructureProvider.h"

class CPResourceSet;

class CPDataViewerResourceProvider : public CPDataViewerStructureProvider, public CPListener {
public:
    // structure: a resource structure of the set's record kind (field 1 the name).
    CPDataViewerResourceProvider(CPResourceSet& set, CPDataStructure* structure);
    ~CPDataViewerResourceProvider() override;

    StringPtr GetName(StringPtr out) override;
    int16_t CountColumns() override;
    CPListHeaderColumnID GetColumnId(int16_t position) override;
    bool GetColumnIndex(CPListHeaderColumnID id, int16_t& position) override;
    StringPtr GetColumnTitle(CPListHeaderColumnID id, StringPtr out) override;
    bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override;
    bool HasSortColumn() override { return fSortColumn; }
    int32_t CountItems() override;
    uint32_t GetIdAt(int32_t index) override;
    int32_t GetIndexOfId(uint32_t id) override;
    StringPtr GetCellText(int32_t index, CPListHeaderColumnID column, StringPtr out) override;
    void PrepareItemDrawing(CPGraphicEnv& env, int32_t index) override;
    bool CanAddItem() override;
    int32_t AddItem() override;
    bool CanEditItems() override;
    bool EditItem(int32_t index) override;
    bool CanDeleteItems() override;
    // A record the set keeps is named in an alert.
    bool DeleteItem(int32_t index) override;
    bool CanDuplicateItems() override { return true; }
    bool DuplicateItem(int32_t index) override;
    bool CanRenameItems() override { return true; }
    bool RenameItem(int32_t index, ConstStringPtr name) override;
    bool CanSortItems() override;
    void SortItems() override;
    bool CanMoveItems() override;
    void MoveItem(int32_t from, int32_t to) override;
    bool CanCopy() override { return true; }
    bool CanPaste() override;
    bool CanImport() override { return CanPaste(); }
    bool CanExport() override { return true; }
    void ImportRecords(CPStream& stream, OSType type, CPImExStructure& columns) override;
    void WriteRecords(const CPDataItemArray& items, OSType type, CPImExStructure& columns,
                      CPStream& stream) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    CPResourceSet& GetResourceSet() const { return fSet; }

private:
    int16_t FieldCount() const;
    // The record of the line still kept: a line may be drawn while its record goes, the set having
    // told its other listeners first.
    bool IsKept(int32_t index) const;

    CPResourceSet& fSet;
    bool fSortColumn;
};
