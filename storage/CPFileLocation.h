// Where a family of files is looked for: nowhere, in a folder, under a web
// address or inside a files pack. Copied by value.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPPString.h"

class CPFilesPack;

enum : uint8_t {
    kCPLocationNone = 0,
    kCPLocationFolder = 1,
    kCPLocationWeb = 2,
    kCPLocationPack = 3,
};

class CPFileLocation {
public:
    CPFileLocation();
    explicit CPFileLocation(const CPFileSpec& folder);
    explicit CPFileLocation(ConstStringPtr webAddress);
    CPFileLocation(CPFilesPack* pack, int16_t item);
    // One level down. A folder entry and a pack item are taken only as one
    // path component; a sub-name added to a web address is percent-encoded
    // (UTF-8), the address cut at 255 bytes.
    CPFileLocation(const CPFileLocation& parent, ConstStringPtr subName);
    CPFileLocation(const CPFileLocation&) = default;
    CPFileLocation& operator=(const CPFileLocation&) = default;

    bool ItemExists(ConstStringPtr name) const;
    bool IsVisibleFile(ConstStringPtr name) const;
    // n is 1-based.
    bool GetItemName(int32_t n, StringPtr outName, bool& outIsFolder) const;
    bool GetItemSpec(int32_t n, CPFileSpec& out, bool& outIsFolder) const;
    bool GetFileSpec(ConstStringPtr name, CPFileSpec& out) const;

    uint8_t GetKind() const { return fKind; }
    const CPFileSpec& GetFolder() const { return fFolder; }
    ConstStringPtr GetAddress() const { return fAddress; }
    CPFilesPack* GetPack() const { return fPack; }
    int16_t GetItem() const { return fItem; }

private:
    uint8_t fKind = kCPLocationNone;
    CPFileSpec fFolder;
    CPFilesPack* fPack = nullptr; // not owned
    int16_t fItem = 0;
    CPPString fAddress;
};
