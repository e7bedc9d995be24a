/*
 * Gives access to the files held inside one pack file: opening reads the item table, and an item's
 * bytes are loaded when first asked for. The table is a flat 1-based list in which a folder's
 * contents follow it at deeper levels, and the searches rest on that order. Loading counts an
 * item's users and releasing lowers the count; unused data stays cached until a load would pass
 * the budget. Items are worked on as copies, so a change takes effect once SetItem stores it.
 */
#include "storage/CPFilesPack.h"

#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPTickCount.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {
constexpr uint32_t kPackVersion = 1;
constexpr uint32_t kTableHeaderSize = 8;
} // namespace

void CPInitFilesPackItem(CPFilesPackItem& item) { std::memset(&item, 0, sizeof item); }

void CPItemToFormat(CPFilesPackItem& item, const CPDataFormat* format)
{
    CPConvertStringToFormat(item.name, format);
    item.lastUse = CPDateToFormat(item.lastUse, format);
    if (CPDataFormatNeedsSwap(format)) {
        item.level = int16_t(CPSwap16(uint16_t(item.level)));
        item.offset = CPSwap32(item.offset);
        item.length = CPSwap32(item.length);
        // Swaps the low 32 bits and keeps the upper half of the 64-bit field: a low half of
        // 0x00000001 becomes 0x01000000.
        item.lockCount = (item.lockCount & ~uint64_t(0xFFFFFFFF)) | CPSwap32(uint32_t(item.lockCount));
    }
}

// Undoes CPItemToFormat in reverse order: byte swaps first, then the name and date.
void CPItemFromFormat(CPFilesPackItem& item, const CPDataFormat* format)
{
    if (CPDataFormatNeedsSwap(format)) {
        item.level = int16_t(CPSwap16(uint16_t(item.level)));
        item.offset = CPSwap32(item.offset);
        item.length = CPSwap32(item.length);
        item.lockCount = (item.lockCount & ~uint64_t(0xFFFFFFFF)) | CPSwap32(uint32_t(item.lockCount));
    }
    CPConvertStringFromFormat(item.name, format);
    item.lastUse = CPDateFromFormat(item.lastUse, format);
}

CPFilesPack::CPFilesPack(const CPFileSpec& folder, ConstStringPtr name, int32_t budgetKB)
    : fFile(folder, name), fBudget(uint32_t(std::max(budgetKB, 0)) * 1024u)
{
    Open(true);
}

CPFilesPack::CPFilesPack(const CPFileSpec& file, int32_t budgetKB)
    : fFile(file), fBudget(uint32_t(std::max(budgetKB, 0)) * 1024u)
{
    Open(false);
}

// Disposes of loaded data whatever its lock count, so a handle got from LoadItemData must not be
// used after the pack is gone.
CPFilesPack::~CPFilesPack()
{
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        CPFilesPackItem item;
        fItems.GetItem(i, item);
        CPDisposeHandle(item.handle);
    }
}

// windowsWhenSwapped picks the character set for a pack in the other byte order: the
// folder-and-name constructor asks for Windows, the other one for Mac.
void CPFilesPack::Open(bool windowsWhenSwapped)
{
    fFile.Open(kCPReadPermission);
    uint32_t length = fFile.GetLength();
    uint32_t version = 0, tableOffset = 0;
    fFile.SetMarker(0, kCPFromStart);
    fFile.ReadLong(version);
    fFile.ReadLong(tableOffset);
    // The version doubles as the byte order mark. Version 1 written in the other order reads as
    // 0x01000000, whose low 16 bits are zero; swapping gives 1 again.
    if ((version & 0xFFFF) == 0) {
        version = CPSwap32(version);
        tableOffset = CPSwap32(tableOffset);
        fFormat = windowsWhenSwapped ? CPWindowsDataFormat() : CPMacResourceDataFormat();
        fFormat.byteOrder = kCPByteOrderSwapped;
    }
    // Another version raises no error; the table is simply not read.
    if (version != kPackVersion)
        return;
    // The first test keeps the subtraction from wrapping. In a file of 100 bytes an offset of 92
    // leaves exactly the 8 header bytes and passes, 93 does not.
    if (tableOffset > length || length - tableOffset < kTableHeaderSize)
        CPThrowCode(kCPErrBadArrayHeader);
    fFile.SetMarker(int32_t(tableOffset), kCPFromStart);
    // The array's reader checks the count against the bytes left.
    fItems.Read(fFile, &fFormat);
    // Item numbers are int16_t throughout, so a table above 32767 items is emptied and refused.
    if (fItems.GetCount() > 0x7FFF) {
        fItems.RemoveAllItems();
        CPThrowCode(kCPErrBadArrayHeader);
    }
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        CPFilesPackItem item;
        fItems.GetItem(i, item);
        // These fields describe memory state, so what the file holds for them means nothing here;
        // a stored handle would otherwise pass for loaded data.
        item.handle = nullptr;
        item.lockCount = 0;
        item.lastUse = 0;
        fItems.SetItem(i, item);
    }
    fCount = int16_t(fItems.GetCount());
}

bool CPFilesPack::GetItem(int16_t index, CPFilesPackItem& item) const
{
    if (index < 1 || index > fCount)
        return false;
    fItems.GetItem(uint32_t(index), item);
    return true;
}

bool CPFilesPack::NameMatches(const CPFilesPackItem& item, ConstStringPtr name) const
{
    Str255 own;
    CPCopyPString(item.name, own);
    // In a pack with the Windows character set a file is matched by its stored name followed by
    // the text of its type; folders match by name alone.
    if (fFormat.charset == kCPCharsetWindows && item.kind != kCPFilesPackFolder) {
        CPPString full(own);
        full.Append(CPPString::FromOSType(item.type));
        return CPEqualPStrings(full, name, false);
    }
    return CPEqualPStrings(own, name, false);
}

// The level that children of parent have: 1 for parent 0, the root, and 3 for a folder at level 2.
// 0 means that parent is no folder of this pack.
int16_t CPFilesPack::WantedLevel(int16_t parent) const
{
    if (parent == 0)
        return 1;
    CPFilesPackItem item;
    if (parent < 0 || !GetItem(parent, item) || item.kind != kCPFilesPackFolder)
        return 0;
    return int16_t(item.level + 1);
}

bool CPFilesPack::FindItem(int16_t parent, ConstStringPtr name, int16_t& outIndex, bool& outIsFolder)
{
    int16_t level = WantedLevel(parent);
    if (level == 0)
        return false;
    for (int16_t i = int16_t(parent + 1); i <= fCount; ++i) {
        CPFilesPackItem item;
        GetItem(i, item);
        // A shallower item ends the folder. With levels 1, 2, 3, 2, 1 and parent 1 the wanted
        // level is 2: items 2 and 4 are compared, 3 is passed over as deeper, and 5 stops the
        // search.
        if (item.level < level)
            return false;
        if (item.level == level && NameMatches(item, name)) {
            outIndex = i;
            outIsFolder = item.kind == kCPFilesPackFolder;
            return true;
        }
    }
    return false;
}

bool CPFilesPack::GetNthChild(int16_t parent, int16_t n, int16_t& outIndex, bool& outIsFolder)
{
    int16_t level = WantedLevel(parent);
    if (level == 0 || n < 1)
        return false;
    int16_t seen = 0;
    for (int16_t i = int16_t(parent + 1); i <= fCount; ++i) {
        CPFilesPackItem item;
        GetItem(i, item);
        if (item.level < level)
            return false;
        // The count rises only for direct children, so in levels 1, 2, 3, 2 the second child of
        // item 1 is item 4.
        if (item.level == level && ++seen == n) {
            outIndex = i;
            outIsFolder = item.kind == kCPFilesPackFolder;
            return true;
        }
    }
    return false;
}

bool CPFilesPack::GetNthChildName(int16_t parent, int16_t n, StringPtr outName, bool& outIsFolder)
{
    int16_t index = 0;
    CPFilesPackItem item;
    if (!GetNthChild(parent, n, index, outIsFolder) || !GetItem(index, item))
        return false;
    CPCopyPString(item.name, outName);
    return true;
}

bool CPFilesPack::GetParentItem(int16_t index, int16_t& outParent)
{
    CPFilesPackItem item;
    if (!GetItem(index, item))
        return false;
    if (item.level <= 1) {
        outParent = 0;
        return true;
    }
    // A folder precedes its contents, so the nearest earlier folder one level up is the parent.
    for (int16_t i = int16_t(index - 1); i >= 1; --i) {
        CPFilesPackItem candidate;
        GetItem(i, candidate);
        if (candidate.kind == kCPFilesPackFolder && candidate.level == item.level - 1) {
            outParent = i;
            return true;
        }
    }
    return false;
}

OSType CPFilesPack::GetItemType(int16_t index)
{
    CPFilesPackItem item;
    return GetItem(index, item) ? item.type : 0;
}

// Builds the place on disk that matches the item's place in the pack, starting from the folder
// that holds the pack file. The subfolders must be found there, or the answer is false.
bool CPFilesPack::GetItemFileSpec(int16_t index, CPFileSpec& out)
{
    CPFileSpec packFile, current;
    fFile.GetFileSpec(packFile);
    if (!CPGetParentFolder(packFile, current))
        return false;
    CPFilesPackItem item;
    if (!GetItem(index, item))
        return false;
    std::vector<int16_t> ancestors;
    // Ends because a parent's number is always lower than its child's.
    for (int16_t at = index;;) {
        int16_t parent = 0;
        if (!GetParentItem(at, parent))
            return false;
        if (parent == 0)
            break;
        ancestors.push_back(parent);
        at = parent;
    }
    // Ancestors were gathered innermost first, so they are walked backwards: for a file in B
    // inside A the list is B, A and the descent goes A, then B.
    for (size_t i = ancestors.size(); i-- > 0;) {
        CPFilesPackItem folder;
        CPFileSpec next;
        // Names are taken as one path component only: CPFindSubfolder refuses the others.
        if (!GetItem(ancestors[i], folder) || !CPFindSubfolder(current, folder.name, next))
            return false;
        current = next;
    }
    return CPMakeFileSpecInFolder(current, item.name, out);
}

// Each handle returned adds one to the lock count and needs its own ReleaseItemData. Folders, bad
// numbers and ranges outside the file give null, while a failed read throws.
Handle CPFilesPack::LoadItemData(int16_t index)
{
    CPFilesPackItem item;
    if (!GetItem(index, item) || item.kind == kCPFilesPackFolder)
        return nullptr;
    if (!item.handle) {
        // Checked before anything is allocated.
        uint32_t size = fFile.GetLength();
        if (item.offset > size || item.length > size - item.offset)
            return nullptr;
        // The sum is made in 64 bits so it cannot wrap. The result of FreeMemory is not tested:
        // when too much is in use, the load goes on and the total may pass the budget. This item
        // has no handle yet, so the copy held here stays valid.
        if (fLoaded + uint64_t(item.length) > fBudget)
            FreeMemory(item.length);
        fFile.SetMarker(int32_t(item.offset), kCPFromStart);
        Handle h = nullptr;
        if (item.type == 3) {
            h = CPNewHandleClearRaw(item.length);
            if (!h)
                return nullptr;
        } else {
            h = CPNewHandle(item.length);
        }
        try {
            CPHandleLock lock(h);
            fFile.ReadBytes(lock.GetPtr(), item.length);
        } catch (...) {
            // The table does not know the handle yet, so nothing else would dispose of it.
            CPDisposeHandle(h);
            throw;
        }
        item.handle = h;
        fLoaded += item.length;
    }
    ++item.lockCount;
    // Refreshed for cached data too, which puts the item last in line for freeing.
    item.lastUse = CPTickCount();
    fItems.SetItem(uint32_t(index), item);
    return item.handle;
}

// Null can also mean that the name was found but is a folder or could not be loaded; outIndex is
// set in that case.
Handle CPFilesPack::FindAndLoadItem(int16_t parent, ConstStringPtr name, int16_t& outIndex)
{
    bool isFolder = false;
    if (!FindItem(parent, name, outIndex, isFolder))
        return nullptr;
    return LoadItemData(outIndex);
}

void CPFilesPack::ReleaseItemData(int16_t index, Handle h)
{
    CPFilesPackItem item;
    // A handle that is not the item's current one is ignored, so it cannot lower the count of
    // other users.
    if (!GetItem(index, item) || item.kind == kCPFilesPackFolder || item.handle != h || !h)
        return;
    if (item.lockCount > 0)
        --item.lockCount;
    fItems.SetItem(uint32_t(index), item);
}

bool CPFilesPack::FreeMemory(uint32_t needed)
{
    std::vector<std::pair<uint32_t, int16_t>> unused;
    for (int16_t i = 1; i <= fCount; ++i) {
        CPFilesPackItem item;
        GetItem(i, item);
        if (item.handle && item.lockCount == 0)
            unused.emplace_back(item.lastUse, i);
    }
    // Pairs sort by last use, then by item number, so the longest unused data goes first.
    std::sort(unused.begin(), unused.end());
    uint32_t freed = 0;
    for (const auto& [lastUse, index] : unused) {
        // Whole items are freed until the sum suffices: for 100 bytes needed and sizes 60, 30 and
        // 50, all three go, since the first two give 90.
        if (freed >= needed)
            break;
        CPFilesPackItem item;
        GetItem(index, item);
        CPDisposeHandle(item.handle);
        fLoaded -= std::min(fLoaded, item.length);
        freed += item.length;
        fItems.SetItem(uint32_t(index), item);
    }
    return freed >= needed;
}

void CPMakeFilesPack(OSType creator, OSType type, ConstStringPtr proposedName)
{
    Str255 prompt;
    CPFileSpec chosen, packSpec, folder;
    if (!CPAskFileToSelect(CPGetIndString(283, 1, prompt), nullptr, nullptr, 0, chosen))
        return;
    if (!CPAskFileToSave(CPGetIndString(283, 2, prompt), proposedName, nullptr, type, packSpec))
        return;
    CPFileStream pack(packSpec);
    // Replaces an existing file of that name. Create leaves the file closed, hence the separate
    // Open.
    pack.Create(creator, type, true);
    pack.Open(kCPReadWritePermission);
    if (!CPGetParentFolder(chosen, folder))
        return;
    pack.WriteLong(kPackVersion);
    // Holds the place of the table offset, which is written over once the table is out.
    pack.WriteLong(0);
    uint32_t tableOffset = pack.GetMarker();
    CPEncodableArray_T<CPFilesPackItem> table;
    CPDataFormat native = CPNativeDataFormat();
    table.Write(pack, &native);
    pack.SetMarker(0, kCPFromStart);
    pack.WriteLong(kPackVersion);
    pack.WriteLong(tableOffset);
}
