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
