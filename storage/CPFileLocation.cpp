/*
 * Gives one set of lookups over a folder on disk, an item of a files pack or a web address, with
 * each method switching on the kind the constructor set. Going down a level builds a new location
 * from a parent and a name, and the queries then work on the children of that place. Web locations
 * can only be extended: their queries answer false, as do those of a location of no kind.
 */
#include "storage/CPFileLocation.h"

#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "storage/CPFilesPack.h"

#include <string>

namespace {

// Every byte of the UTF-8 name outside the unreserved characters of an
// address as %XX.
std::string PercentEncoded(ConstStringPtr name)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Works on UTF-8 bytes, not characters: a space becomes %20 and é, the bytes C3 A9, becomes
    // %C3%A9. A slash inside a name is encoded too, so it cannot split the address.
    for (unsigned char c : CPPStringToUTF8String(name)) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

CPFileLocation::CPFileLocation() = default;

CPFileLocation::CPFileLocation(const CPFileSpec& folder) : fKind(kCPLocationFolder), fFolder(folder) {}

CPFileLocation::CPFileLocation(ConstStringPtr webAddress) : fKind(kCPLocationWeb), fAddress(webAddress) {}

CPFileLocation::CPFileLocation(CPFilesPack* pack, int16_t item) : fKind(kCPLocationPack), fPack(pack), fItem(item) {}

// The parent is copied whole first, so the switch only has to change the part that moves down a
// level.
CPFileLocation::CPFileLocation(const CPFileLocation& parent, ConstStringPtr subName) : CPFileLocation(parent)
{
    switch (fKind) {
    case kCPLocationPack: {
        int16_t index = 0;
        bool isFolder = false;
        // A name the pack does not have, or a null pack, gives item 0, while the kind stays that
        // of a pack.
        fItem = fPack && fPack->FindItem(parent.fItem, subName, index, isFolder) ? index : 0;
        break;
    }
    case kCPLocationWeb:
        // No separator is added, so the parent's address must already end with one where it is
        // needed.
        fAddress.Append(PercentEncoded(subName));
        break;
    case kCPLocationFolder: {
        CPFileSpec entry;
        // A name that is no single component leaves the location nowhere.
        if (!CPFindSubfolder(parent.fFolder, subName, entry) && !CPMakeFileSpecInFolder(parent.fFolder, subName, entry) &&
            CPFileSpecIsEmpty(entry))
            fKind = kCPLocationNone;
        // A failed lookup that still filled entry is kept, so a location can name something not
        // yet on disk.
        fFolder = entry;
        break;
    }
    default:
        break;
    }
}

bool CPFileLocation::ItemExists(ConstStringPtr name) const
{
    CPFileSpec spec;
    int16_t index = 0;
    bool isFolder = false;
    switch (fKind) {
    case kCPLocationPack:
        return fPack && fPack->FindItem(fItem, name, index, isFolder);
    case kCPLocationFolder:
        return CPMakeFileSpecInFolder(fFolder, name, spec);
    case kCPLocationWeb:
        // An address is not queried, so false here does not mean that the item is missing.
        CPBeep();
        return false;
    default:
        return false;
    }
}

bool CPFileLocation::IsVisibleFile(ConstStringPtr name) const
{
    CPFileSpec spec;
    switch (fKind) {
    case kCPLocationPack:
        return true;
    case kCPLocationFolder:
        return CPMakeFileSpecInFolder(fFolder, name, spec) && CPIsFileVisible(spec);
    default:
        return false;
    }
}

bool CPFileLocation::GetItemName(int32_t n, StringPtr outName, bool& outIsFolder) const
{
    CPFileSpec spec;
    switch (fKind) {
    case kCPLocationPack:
        // The bound keeps the cast from wrapping: 65537 would otherwise become child 1.
        return fPack && n <= 0x7FFF && fPack->GetNthChildName(fItem, int16_t(n), outName, outIsFolder);
    case kCPLocationFolder:
        return CPGetFolderItem(fFolder, n, spec, outIsFolder) && CPGetFileName(spec, outName, true);
    default:
        return false;
    }
}

bool CPFileLocation::GetItemSpec(int32_t n, CPFileSpec& out, bool& outIsFolder) const
{
    int16_t index = 0;
    switch (fKind) {
    case kCPLocationPack:
        return fPack && n <= 0x7FFF && fPack->GetNthChild(fItem, int16_t(n), index, outIsFolder) &&
               fPack->GetItemFileSpec(index, out);
    case kCPLocationFolder:
        return CPGetFolderItem(fFolder, n, out, outIsFolder);
    default:
        return false;
    }
}

bool CPFileLocation::GetFileSpec(ConstStringPtr name, CPFileSpec& out) const
{
    int16_t index = 0;
    bool isFolder = false;
    switch (fKind) {
    case kCPLocationPack:
        return fPack && fPack->FindItem(fItem, name, index, isFolder) && fPack->GetItemFileSpec(index, out);
    case kCPLocationFolder:
        // May answer false with out already filled, a case the constructor relies on.
        return CPMakeFileSpecInFolder(fFolder, name, out);
    default:
        return false;
    }
}
