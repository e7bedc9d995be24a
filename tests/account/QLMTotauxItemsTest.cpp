// The total-item records: their order and their stored form.
#include "account/QLMTotauxItems.h"
#include "core/CPDataFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TotauxItemsTest, CategoryItemsSortByIdThenYearThenMonth)
{
    // The constructor takes month, year, id, which is not the sort order. With equal ids January
    // 2025 follows March 2024 because the year weighs more than the month; December 2030 still
    // precedes both, as its id 1 is below 2.
    const CatTotalItem march2024(3, 2024, 2), january2025(1, 2025, 2), december2030(12, 2030, 1), negative(5, 2024, -1);
    EXPECT_LT(CompareIdTimeTotalItems(march2024, january2025), 0);
    EXPECT_GT(CompareIdTimeTotalItems(march2024, december2030), 0);
    // Read as unsigned, -1 would be 65535 and would sort last.
    EXPECT_LT(CompareIdTimeTotalItems(negative, december2030), 0) << "ids compare signed";
    EXPECT_EQ(CompareIdTimeTotalItems(march2024, CatTotalItem(3, 2024, 2)), 0);
}

TEST(TotauxItemsTest, CategoryItemIsStoredBigEndianWhenTheFormatSwaps)
{
    CatTotalItem item(3, 2024, 5);
    ExtMontantSet amounts;
    amounts.depense.pointe = -100.0;
    item.Set(CatTotalItem::montant, amounts);

    CatTotalItem native = item;
    const CPDataFormat host = CPNativeDataFormat();
    // false says that nothing had to be swapped, and the bytes must then be unchanged.
    EXPECT_FALSE(IdTimeTotalItemToFormat(native, &host));
    EXPECT_EQ(std::memcmp(native.Bytes(), item.Bytes(), sizeof(item)), 0);

    const CPDataFormat swapped = CPMacResourceDataFormat();
    CatTotalItem stored = item;
    ASSERT_TRUE(IdTimeTotalItemToFormat(stored, &swapped));
    // Month 3, year 2024 (0x07E8) and id 5, two bytes each with the high byte first. The amounts
    // start right behind, at byte 6.
    const unsigned char key[] = {0, 3, 0x07, 0xE8, 0, 5};
    EXPECT_EQ(std::memcmp(stored.Bytes(), key, 6), 0);
    // -100.0 is C0 59 00 .. big-endian, the third amount of depense.
    EXPECT_EQ(stored.Bytes()[6 + 16], 0xC0);
    EXPECT_EQ(stored.Bytes()[6 + 17], 0x59);
    ASSERT_TRUE(IdTimeTotalItemFromFormat(stored, &swapped));
    EXPECT_EQ(std::memcmp(stored.Bytes(), item.Bytes(), sizeof(item)), 0);
}

TEST(TotauxItemsTest, SecurityItemSurvivesARoundTripWithAllItsAmounts)
{
    TitreTotalItem item(7);
    unsigned char* bytes = item.Bytes();
    // The 54 amounts run from -10.0 to 56.25 in steps of 1.25. As no two are equal, an amount
    // swapped into the wrong place would show.
    for (int i = 0; i < 54; ++i) {
        const double v = i * 1.25 - 10.0;
        // Behind the two-byte id the doubles are not aligned, so they are written by memcpy and
        // not through a double pointer.
        std::memcpy(bytes + 2 + 8 * i, &v, 8);
    }
    TitreTotalItem copy = item;
    const CPDataFormat swapped = CPMacResourceDataFormat();
    ASSERT_TRUE(TitreTotalItemToFormat(copy, &swapped));
    // Big-endian puts the low byte of the id second: 0, 7.
    EXPECT_EQ(copy.Bytes()[1], 7);
    EXPECT_NE(std::memcmp(copy.Bytes(), item.Bytes(), sizeof(item)), 0);
    ASSERT_TRUE(TitreTotalItemFromFormat(copy, &swapped));
    EXPECT_EQ(std::memcmp(copy.Bytes(), item.Bytes(), sizeof(item)), 0);
}

} // namespace
