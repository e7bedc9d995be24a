/*
 * Converts the totals records between byte orders and defines the sort orders of the totals, tax
 * and budget items. The conversions work in place on the raw bytes by fixed offsets, so a change
 * to a record's layout must be matched here. They return true only when the bytes were swapped.
 * The comparisons return -1, 0 or 1 from their field tests, taking the next field only when the
 * previous ones are equal.
 */
#include "account/QLMTotauxItems.h"

#include "core/CPDataFormat.h"
#include "core/CPDate.h"

#include <cstring>

namespace {

void Swap16At(unsigned char* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    v = CPSwap16(v);
    std::memcpy(p, &v, 2);
}

// Goes through memcpy and an integer because the values may lie at unaligned offsets, such as 6,
// and because half-swapped bytes should never be handled as a double.
void Swap64At(unsigned char* p, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint64_t v;
        std::memcpy(&v, p + 8 * i, 8);
        v = CPSwap64(v);
        std::memcpy(p + 8 * i, &v, 8);
    }
}

// Swapping is its own inverse: one routine serves both directions.
bool SwapIdTime(QLMIdTimeTotalItem& item, const CPDataFormat* format)
{
    if (!CPDataFormatNeedsSwap(format))
        return false;
    for (int i = 0; i < 3; ++i)
        Swap16At(item.Bytes() + 2 * i);
    // The six amounts follow the three 16-bit fields without padding: 3 x 2 = 6, then 48 bytes, 54
    // in all.
    Swap64At(item.Bytes() + 6, 6);
    return true;
}

bool SwapFiltre(FiltreTotalItem& item, const CPDataFormat* format)
{
    if (!CPDataFormatNeedsSwap(format))
        return false;
    Swap16At(item.Bytes());
    Swap16At(item.Bytes() + 2);
    // There is one 16-bit field fewer than in the id records, so the amounts start at byte 4.
    Swap64At(item.Bytes() + 4, 6);
    return true;
}

bool SwapValues(TitreTotalValues& values, const CPDataFormat* format)
{
    if (!CPDataFormatNeedsSwap(format))
        return false;
    Swap64At(reinterpret_cast<unsigned char*>(&values), 27);
    return true;
}

bool SwapTitre(TitreTotalItem& item, const CPDataFormat* format)
{
    if (!CPDataFormatNeedsSwap(format))
        return false;
    Swap16At(item.Bytes());
    // One 16-bit field, then 54 values of 8 bytes: twice the 27 that SwapValues handles.
    Swap64At(item.Bytes() + 2, 54);
    return true;
}

// Compares rather than subtracts: a difference below one between two amounts would be cut to 0 and
// read as equal.
template <class T>
int32_t Order(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// Keeps the months of one id together and in time order: id 5 in 12/2023, id 5 in 1/2024, then id
// 6 in 1/2020.
int32_t CompareIdTimeTotalItems(const QLMIdTimeTotalItem& a, const QLMIdTimeTotalItem& b)
{
    if (int32_t c = Order(a.Get(QLMIdTimeTotalItem::id), b.Get(QLMIdTimeTotalItem::id)))
        return c;
    if (int32_t c = Order(a.Get(QLMIdTimeTotalItem::year), b.Get(QLMIdTimeTotalItem::year)))
        return c;
    return Order(a.Get(QLMIdTimeTotalItem::month), b.Get(QLMIdTimeTotalItem::month));
}

bool IdTimeTotalItemToFormat(QLMIdTimeTotalItem& item, const CPDataFormat* format) { return SwapIdTime(item, format); }
bool IdTimeTotalItemFromFormat(QLMIdTimeTotalItem& item, const CPDataFormat* format) { return SwapIdTime(item, format); }

int32_t CompareFiltreTotalItems(const FiltreTotalItem& a, const FiltreTotalItem& b)
{
    if (int32_t c = Order(a.Get(FiltreTotalItem::year), b.Get(FiltreTotalItem::year)))
        return c;
    return Order(a.Get(FiltreTotalItem::month), b.Get(FiltreTotalItem::month));
}

bool FiltreTotalItemToFormat(FiltreTotalItem& item, const CPDataFormat* format) { return SwapFiltre(item, format); }
bool FiltreTotalItemFromFormat(FiltreTotalItem& item, const CPDataFormat* format) { return SwapFiltre(item, format); }

// The pair is ordered: (3, 7) and (7, 3) are different keys.
int32_t Compare2ResTotalItems(const QLM2ResTotalItem& a, const QLM2ResTotalItem& b)
{
    if (int32_t c = Order(a.Get(QLM2ResTotalItem::resource1), b.Get(QLM2ResTotalItem::resource1)))
        return c;
    return Order(a.Get(QLM2ResTotalItem::resource2), b.Get(QLM2ResTotalItem::resource2));
}

bool TitreTotalValuesToFormat(TitreTotalValues& values, const CPDataFormat* format) { return SwapValues(values, format); }
bool TitreTotalValuesFromFormat(TitreTotalValues& values, const CPDataFormat* format) { return SwapValues(values, format); }
bool TitreTotalItemToFormat(TitreTotalItem& item, const CPDataFormat* format) { return SwapTitre(item, format); }
bool TitreTotalItemFromFormat(TitreTotalItem& item, const CPDataFormat* format) { return SwapTitre(item, format); }

int32_t CompareTitreFiscData(const TitreFiscData& a, const TitreFiscData& b)
{
    if (int32_t c = CPCompareDates(a.Get(TitreFiscData::date), b.Get(TitreFiscData::date), true))
        return c;
    // The arguments are reversed, so on one date the larger amount comes first: 200 before 50.
    return Order(b.Get(TitreFiscData::montant), a.Get(TitreFiscData::montant));
}

// Both fields are compared as unsigned, so a negative value sorts last: -1 counts as 65535.
int32_t CompareBudgetItems(const BudgetItem& a, const BudgetItem& b)
{
    if (int32_t c = Order(uint16_t(a.Get(BudgetItem::year)), uint16_t(b.Get(BudgetItem::year))))
        return c;
    return Order(uint16_t(a.Get(BudgetItem::month)), uint16_t(b.Get(BudgetItem::month)));
}
