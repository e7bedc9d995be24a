// A drag as the tests make it: items numbered from 1, each with the bytes of
// its flavours and maybe a file, from the pane it is over or from elsewhere.
#pragma once

#include "core/CPFilePath.h"
#include "ui/CPFocusHandler.h"

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// Answers the questions asked of a drag from a plain vector of items. At turns an item number into
// a pointer, null for 0 or past the end, and the queries about an item go through it, so an
// unknown item gives a count of 0 or false. A file counts as one more flavour after the stored
// ones, but its type is only listed: the data queries look in the map alone.
class CPTestDrag : public CPDragPeer {
public:
    struct Item {
        std::map<OSType, std::string> flavors;
        std::string file;
    };
    // By default there is one item with neither flavours nor file; an empty vector makes a drag of
    // no items.
    explicit CPTestDrag(bool fromSamePane, std::vector<Item> items = {Item{}})
        : fromSame(fromSamePane), items(std::move(items))
    {
    }
    bool IsFromSamePane() const override { return fromSame; }
    uint16_t CountItems() const override { return uint16_t(items.size()); }
    uint16_t CountFlavors(CPDragItemRef item) const override
    {
        const Item* i = At(item);
        return i ? uint16_t(i->flavors.size() + (i->file.empty() ? 0 : 1)) : 0;
    }
    bool GetFlavorType(CPDragItemRef item, uint16_t index, OSType& type) const override
    {
        const Item* i = At(item);
        if (!i || index < 1 || index > CountFlavors(item))
            return false;
        // With two flavours and a file, index 3 is the file; without a file the check above has
        // already refused 3.
        if (index > i->flavors.size()) {
            type = CPFourCC("hfs ");
            return true;
        }
        // The order is the map's, by ascending type, so adding a flavour can shift the indexes of
        // others.
        type = std::next(i->flavors.begin(), index - 1)->first;
        return true;
    }
    bool GetFlavorDataSize(CPDragItemRef item, OSType type, uint32_t& size) const override
    {
        const std::string* bytes = Bytes(item, type);
        if (bytes)
            size = uint32_t(bytes->size());
        return bytes != nullptr;
    }
    bool GetFlavorData(CPDragItemRef item, OSType type, uint32_t size, void* buffer) const override
    {
        const std::string* bytes = Bytes(item, type);
        // A smaller size copies just the first bytes; a larger one fails with the buffer
        // untouched.
        if (!bytes || size > bytes->size())
            return false;
        std::memcpy(buffer, bytes->data(), size);
        return true;
    }
    void AddFlavor(CPDragItemRef item, OSType type, uint32_t size, const void* data) override
    {
        // A type already there has its bytes replaced; an unknown item is ignored.
        if (item >= 1 && item <= items.size())
            items[item - 1].flavors[type] = std::string(static_cast<const char*>(data), size);
    }
    bool GetFile(CPDragItemRef item, CPFileSpec& out) const override
    {
        const Item* i = At(item);
        return i && !i->file.empty() && CPUTF8PathToFileSpec(i->file, out);
    }
    bool fromSame;
    std::vector<Item> items;

private:
    const Item* At(CPDragItemRef item) const { return item >= 1 && item <= items.size() ? &items[item - 1] : nullptr; }
    const std::string* Bytes(CPDragItemRef item, OSType type) const
    {
        const Item* i = At(item);
        if (!i)
            return nullptr;
        const auto it = i->flavors.find(type);
        return it == i->flavors.end() ? nullptr : &it->second;
    }
};

