/*
 * Reads one entry by walking from the base item through the named folders, then copying the file
 * item's bytes. A missing item or one of the wrong kind ends the read with false.
 */
#include "app/QLMDocMakerFilesPack.h"

#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "storage/CPFilesPack.h"

namespace {
// The pack's names are Mac Roman; the maker's are UTF-8 made from Mac Roman.
bool FindChild(CPFilesPack& pack, int16_t parent, const std::string& utf8, int16_t& index, bool& isFolder)
{
    const std::string bytes = CPUTF8ToMacRomanBytes(utf8);
    // A Str255 keeps its length in one byte, so 255 bytes is the longest name it can carry.
    if (bytes.empty() || bytes.size() > 255)
        return false;
    Str255 name;
    CPSetPString(name, bytes);
    return pack.FindItem(parent, name, index, isFolder);
}
} // namespace

QLMDocMakerFilesPack::QLMDocMakerFilesPack(CPFilesPack& pack, int16_t baseItem) : fPack(pack), fBaseItem(baseItem)
{
}

bool QLMDocMakerFilesPack::ReadEntry(const std::vector<std::string>& folders, const std::string& name,
                                     std::string& data)
{
    int16_t parent = fBaseItem;
    bool isFolder = false;
    for (const std::string& folder : folders) {
        int16_t index = 0;
        if (!FindChild(fPack, parent, folder, index, isFolder) || !isFolder)
            return false;
        parent = index;
    }
    int16_t index = 0;
    if (!FindChild(fPack, parent, name, index, isFolder) || isFolder)
        return false;
    Handle handle = fPack.LoadItemData(index);
    if (!handle)
        return false;
    // The copy must come before the release, after which the handle is no longer ours to read. On
    // failure the caller's data is unchanged.
    data.assign(*handle, CPGetHandleSize(handle));
    fPack.ReleaseItemData(index, handle);
    return true;
}
