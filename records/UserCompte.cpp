#include "records/UserCompte.h"

#include "core/CPStringLists.h"
#include "records/CPRecordDates.h"

#include <cstdio>
#include <cstring>

#include "records/UserCompteRecords.inc"

void InitBudgetItem(BudgetItem& item, int16_t month, int16_t year)
{
    InitBudgetItem(item);
    item.Set(BudgetItem::month, month);
    item.Set(BudgetItem::year, year);
}

void InitPosteExtraItem(PosteExtraItem& item, int16_t month, int16_t year)
{
    InitPosteExtraItem(item);
    item.Set(PosteExtraItem::month, month);
    item.Set(PosteExtraItem::year, year);
}

void InitUserColors(CPFieldArray<UserColorItem, 32> colors, unsigned char* record)
{
    static constexpr CPRGBColor kColors[11] = {
        {0, 0, 0}, {0x9999, 0, 0}, {0, 0, 0x7777}, {0x9999, 0, 0x9999}, {0, 0x5555, 0}, {0, 0, 0x7777},
        {0, 0, 0x7777}, {0x9999, 0, 0}, {0x9999, 0, 0x9999}, {0, 0x5555, 0}, {0, 0, 0x7777},
    };
    for (int i = 1; i <= 32; ++i) {
        UserColorItem item;
        InitUserColorItem(item);
        unsigned char name[256];
        if (i <= 11) {
            CPGetIndString(377, int16_t(i), name);
        } else {
            CPGetIndString(377, 12, name);
            unsigned char number[256];
            char digits[8];
            const int n = std::snprintf(digits, sizeof digits, "%d", i);
            number[0] = static_cast<unsigned char>(n);
            std::memcpy(number + 1, digits, size_t(n));
            CPReplaceParam(name, '1', number);
        }
        item.SetText(UserColorItem::name, name);
        item.Set(UserColorItem::color, i <= 11 ? kColors[i - 1] : CPRGBColor{});
        std::memcpy(record + colors[size_t(i - 1)].offset, item.Bytes(), sizeof item);
    }
}

void InitQLMProUserPrefsDefaults(QLMProUserPrefs& r)
{
    r.Set(QLMProUserPrefs::toolBarPos, CPPoint{30, 10});
    InitUserColors(QLMProUserPrefs::colors, r.Bytes());
}

void InitQLMStdUserPrefsDefaults(QLMStdUserPrefs& r)
{
    r.Set(QLMStdUserPrefs::toolBarPos, CPPoint{30, 10});
    InitUserColors(QLMStdUserPrefs::colors, r.Bytes());
}

bool IsUserAddressEmpty(const QLMUserAddress& a)
{
    for (const CPFieldDesc& f : kQLMUserAddressLayout.fields) {
        if (a.Bytes()[f.offset] != 0)
            return false;
    }
    return true;
}

int16_t CompteTypeMenuItem(uint8_t type)
{
    switch (type) {
    case 2: return 3;
    case 3: return 5;
    case 4: return 6;
    case 5: return 2;
    case 6: return 4;
    case 7: return 7;
    default: return 1;
    }
}

uint8_t CompteTypeFromMenuItem(int16_t item)
{
    static constexpr uint8_t kTypes[7] = {1, 5, 2, 6, 3, 4, 7};
    return item >= 1 && item <= 7 ? kTypes[item - 1] : 1;
}
