// What a data viewer shows and does: the columns, the items (addressed by
// their 1-based index in the provider's order, or by an id that survives
// additions and removals), the text of each cell, clicks, and the record
// operations behind the viewer's commands. The base answers nothing and
// allows nothing. Changes are announced with 'DATP'.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPBroadcaster.h"
#include "core/CPFilePath.h"
#include "ui/CPGeometry.h"
#include "ui/lists/CPListHeader.h"

class CPGraphicEnv;
class CPStream;

constexpr OSType kCPDataProviderMessage = CPFourCC("DATP");
enum : int32_t {
    kCPDataItemsReplaced = 1,
    kCPDataBeginChanges = 2,
    kCPDataEndChanges = 3,
    kCPDataItemAdded = 4,   // data: the new item's 32-bit index
    kCPDataItemChanged = 5, // data: the item's 32-bit index
    kCPDataItemDeleted = 7, // data: the 32-bit index the item had
    kCPDataOrderChanged = 9,
    kCPDataItemMoved = 10, // data: two 16-bit 1-based positions, from and to
    kCPDataItemsSorted = 11,
};

// The column of the provider's own hand-kept order ("Tri").
constexpr CPListHeaderColumnID kCPDataSortColumn = 1024;
// The data type of every text exchange.
constexpr OSType kCPTextDataType = CPFourCC("TEXT");
// Lines written as CSV, for an export that asks for it.
constexpr OSType kCPCSVDataType = CPFourCC("CSV ");

using CPDataItemArray = CPArray_T<uint32_t>;
using CPDataIdArray = CPArray_T<unsigned long long>;

// The description of one column, prefilled with the defaults of a column.
struct CPDataColumnInfo {
    bool forceVisible = false;
    bool visibleByDefault = true;
    uint16_t width = 40;
    uint16_t min = 15;
    uint16_t max = 255;
    Str255 title = {0};
    CPListHeaderStyle style = 0;
    CPListHeaderColumnID beforeId = 0;
};

class CPDataViewerDataProvider : public CPBroadcaster {
public:
    CPDataViewerDataProvider() = default;
    ~CPDataViewerDataProvider() override = default;
    CPDataViewerDataProvider(const CPDataViewerDataProvider&) = delete;
    CPDataViewerDataProvider& operator=(const CPDataViewerDataProvider&) = delete;

    // out holds 256 bytes.
    virtual StringPtr GetName(StringPtr out);
    virtual int16_t CountColumns() { return 0; }
    virtual CPListHeaderColumnID GetColumnId(int16_t /*position*/) { return 0; }
    virtual bool GetColumnIndex(CPListHeaderColumnID /*id*/, int16_t& /*position*/) { return false; }
    virtual StringPtr GetColumnTitle(CPListHeaderColumnID id, StringPtr out);
    // info arrives with the defaults; true when the column exists.
    virtual bool GetColumnInfo(CPListHeaderColumnID /*id*/, CPDataColumnInfo& /*info*/) { return true; }
    virtual bool HasSortColumn() { return false; }
    virtual int32_t CountItems() { return 0; }
    virtual uint32_t GetIdAt(int32_t index) { return uint32_t(index); }
    virtual int32_t GetIndexOfId(uint32_t id) { return int32_t(id); }
    // Before the cells of an item are read, so that the record is loaded once.
    virtual void PrepareItem(int32_t /*index*/) {}
    // Around a pass that reads the cells of many items and changes none.
    virtual void HoldItems(bool /*hold*/) {}
    virtual StringPtr GetCellText(int32_t index, CPListHeaderColumnID column, StringPtr out);
    virtual void PrepareItemDrawing(CPGraphicEnv& /*env*/, int32_t /*index*/) {}
    virtual bool ClickItem(int32_t /*index*/, Point /*where*/, bool /*doubleClick*/, uint16_t /*modifiers*/)
    {
        return false;
    }
    virtual bool ClickCell(int32_t /*index*/, CPListHeaderColumnID /*column*/, Point /*where*/, bool /*doubleClick*/,
                           uint16_t /*modifiers*/)
    {
        return false;
    }
    virtual bool ContextClickItem(int32_t /*index*/, Point /*where*/) { return false; }
    virtual bool ContextClickCell(int32_t /*index*/, CPListHeaderColumnID /*column*/, Point /*where*/) { return false; }
    virtual bool CanAddItem() { return false; }
    // The new item's index, 0 when nothing was added.
    virtual int32_t AddItem() { return 0; }
    virtual bool CanEditItems() { return false; }
    virtual bool EditItem(int32_t /*index*/) { return true; }
    virtual bool CanDeleteItems() { return false; }
    virtual bool DeleteItem(int32_t /*index*/) { return true; }
    virtual bool CanDuplicateItems() { return false; }
    virtual bool DuplicateItem(int32_t /*index*/) { return true; }
    virtual bool CanRenameItems() { return false; }
    // name may be null: the provider proposes one.
    virtual bool RenameItem(int32_t /*index*/, ConstStringPtr /*name*/) { return true; }
    virtual bool CanMergeItems() { return false; }
    virtual bool MergeItems(const CPDataItemArray& /*items*/) { return false; }
    virtual bool CanSortItems() { return false; }
    // Gives the items their natural order for good.
    virtual void SortItems() {}
    virtual bool CanMoveItems() { return false; }
    // 0-based lines.
    virtual void MoveItem(int32_t /*from*/, int32_t /*to*/) {}
    virtual bool CanCopy() { return false; }
    virtual void Copy(const CPDataItemArray& /*items*/) {}
    virtual bool CanPaste() { return false; }
    virtual void Paste() {}
    virtual bool CanImport() { return false; }
    // Asks for a text file and imports it.
    virtual void Import();
    // Reads the file's lines with its file type; file errors reach the caller.
    virtual void ImportFile(const CPFileSpec& file);
    virtual bool CanExport() { return false; }
    virtual void Export(const CPDataItemArray& /*items*/) {}
    virtual void ReadLines(CPStream& /*stream*/, OSType /*type*/) {}
    virtual void WriteLines(const CPDataItemArray& /*items*/, OSType /*type*/, CPStream& /*stream*/,
                            bool /*withTitles*/)
    {
    }

protected:
    // 'DATP' with an item index as data.
    void BroadcastIndex(int32_t code, int32_t index);
};
