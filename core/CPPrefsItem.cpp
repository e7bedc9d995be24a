/*
 * Fills named id records, compares them by name for sorting, and looks ids up by 1-based position
 * or positions by id, working on copies of the items.
 */
#include "core/CPPrefsItem.h"

#include "core/CPPString.h"

CPPrefsItem::CPPrefsItem() : id(0), object(nullptr), name{0} {}

CPPrefsItem::CPPrefsItem(int32_t itemId, ConstStringPtr itemName) : id(itemId), object(nullptr), name{0}
{
    if (itemName)
        CPCopyPString(itemName, name);
}

int32_t CPComparePrefsItems(const CPPrefsItem& a, const CPPrefsItem& b, uint32_t, void*)
{
    return CPComparePStrings(a.name, b.name);
}

int32_t CPPrefsItemArray::GetIdAt(int32_t index) const
{
    // The first test stops 0, which the unsigned comparison alone would let through.
    if (index < 1 || uint32_t(index) > GetCount())
        return 0;
    CPPrefsItem item;
    GetItem(uint32_t(index), item);
    return item.id;
}

int32_t CPPrefsItemArray::IndexOfId(int32_t id) const
{
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CPPrefsItem item;
        GetItem(i, item);
        if (item.id == id)
            return int32_t(i);
    }
    return 0;
}
