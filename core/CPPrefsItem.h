// The element of the preference dialogs' and string-list pop-ups' arrays.
#pragma once

#include "core/CPArray.h"

struct CPPrefsItem {
    CPPrefsItem();
    CPPrefsItem(int32_t id, ConstStringPtr name);

    int32_t id;
    void* object;
    Str255 name;
};

// Items sort by name in the text ordering of length-prefixed strings.
int32_t CPComparePrefsItems(const CPPrefsItem& a, const CPPrefsItem& b, uint32_t index, void* context);

class CPPrefsItemArray : public CPArray_T<CPPrefsItem> {
public:
    explicit CPPrefsItemArray(uint32_t growStep = 5) : CPArray_T<CPPrefsItem>(growStep) {}

    bool SortByName() { return Sort(nullptr, &CPComparePrefsItems); }
    // 0 outside 1..count.
    int32_t GetIdAt(int32_t index) const;
    // The first item with the id, 0 when none.
    int32_t IndexOfId(int32_t id) const;
};
