// A read-only folder tree packed into one file: header (version 1, table
// offset), item data, and at the table offset the item table in the stream
// form of an array (count, element size 296, items). Item data is loaded on
// demand under a memory budget that frees the least recently used first.
#pragma once

#include "core/CPArray.h"
#include "core/CPDataFormat.h"
#include "core/CPFilePath.h"
#include "core/CPHandle.h"
#include "storage/CPFileStream.h"

#include <cstddef>

enum : uint8_t { kCPFilesPackFolder = 1 };

// One stored item of the table; handle, lastUse and lockCount are kept in
// memory only.
struct CPFilesPackItem {
    Str255 name; // in the pack's charset when stored
    uint8_t kind;
    uint8_t pad1;
    int16_t level; // 1 for top-level items
    OSType type;
    uint32_t offset;
    uint32_t length;
    Handle handle;
    uint32_t lastUse;
    uint32_t pad2;
    uint64_t lockCount;
};
static_assert(sizeof(CPFilesPackItem) == 296);
static_assert(offsetof(CPFilesPackItem, level) == 258 && offsetof(CPFilesPackItem, handle) == 272 &&
              offsetof(CPFilesPackItem, lockCount) == 288);

void CPInitFilesPackItem(CPFilesPackItem& item);
void CPItemToFormat(CPFilesPackItem& item, const CPDataFormat* format);
void CPItemFromFormat(CPFilesPackItem& item, const CPDataFormat* format);

class CPFilesPack {
public:
    // A missing or unreadable pack raises the file stream's CPException; a
    // table that does not fit the file raises bare code 8. Another version
    // reads as an empty pack.
    CPFilesPack(const CPFileSpec& folder, ConstStringPtr name, int32_t budgetKB);
    CPFilesPack(const CPFileSpec& file, int32_t budgetKB);
    virtual ~CPFilesPack();
    CPFilesPack(const CPFilesPack&) = delete;
    CPFilesPack& operator=(const CPFilesPack&) = delete;

    // Item indexes are 1-based; parent 0 is the top of the tree.
    bool FindItem(int16_t parent, ConstStringPtr name, int16_t& outIndex, bool& outIsFolder);
    bool GetNthChild(int16_t parent, int16_t n, int16_t& outIndex, bool& outIsFolder);
    bool GetNthChildName(int16_t parent, int16_t n, StringPtr outName, bool& outIsFolder);
    bool GetParentItem(int16_t index, int16_t& outParent);
    OSType GetItemType(int16_t index);
    // The item as a real file in a folder tree mirroring the pack, beside it.
    bool GetItemFileSpec(int16_t index, CPFileSpec& out);
    // The pack keeps the handle; null for a folder, a bad index, or data that
    // the file does not hold.
    Handle LoadItemData(int16_t index);
    Handle FindAndLoadItem(int16_t parent, ConstStringPtr name, int16_t& outIndex);
    void ReleaseItemData(int16_t index, Handle h);
    bool FreeMemory(uint32_t needed);

    int16_t CountItems() const { return fCount; }
    uint32_t GetLoadedBytes() const { return fLoaded; }

private:
    void Open(bool windowsWhenSwapped);
    bool GetItem(int16_t index, CPFilesPackItem& item) const;
    bool NameMatches(const CPFilesPackItem& item, ConstStringPtr name) const;
    int16_t WantedLevel(int16_t parent) const;

    CPFileStream fFile;
    CPDataFormat fFormat = CPNativeDataFormat();
    CPEncodableArray_T<CPFilesPackItem> fItems{5};
    int16_t fCount = 0;
    uint32_t fBudget = 0;
    uint32_t fLoaded = 0;
};

// Asks for a file of the folder to pack and for the pack file, and writes an
// empty pack (header and item table) there.
void CPMakeFilesPack(OSType creator, OSType type, ConstStringPtr proposedName);
