// One field list gives a kind's handles and its table: the table's element
// size and count follow from the handle and the type, for every handle shape.
#include "records/CategorieRecords.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Expands a single field list twice, once into the handles of a 64-byte record and once into a
// constexpr descriptor table, then compares the table with rows written by hand. CP_TYPE wraps the
// types whose template arguments contain a comma, which the preprocessor would otherwise take as
// the end of a macro argument. The static_assert runs at compile time, so a table it rejects stops
// the build before the test can run.
#define QLM_FIELDS_ListFixture(X) \
    X(amounts, CPField<MontantSet>, 0, kDouble, true) \
    X(flag, CPField<uint8_t>, 24, kByte, false) \
    X(keys, CP_TYPE(CPTextArray<4, 3>), 25, kText, false, CP_SECRET) \
    X(items, CP_TYPE(CPFieldArray<Affectation, 2>), 38, kRecord, true, &kAffectationLayout) \
    X(word, CPField<CPRawBytes<6>>, 58, kRaw, false)

struct ListFixture : CPRecordBytes<64> {
    QLM_FIELDS_ListFixture(CP_FIELD_HANDLE)
};
constexpr CPFieldDesc kListFixtureFields[] = {QLM_FIELDS_ListFixture(CP_FIELD_ROW)};
static_assert(CPCheckFieldTable(kListFixtureFields, ListFixture::kSize));

TEST(RecordFieldList, RowsFollowFromTheHandles)
{
    struct Row {
        const char* name;
        uint16_t offset, size, count;
        CPFieldType type;
        bool converted;
        const CPRecordLayout* nested;
        bool secret;
    };
    const Row expected[] = {
        {"amounts", 0, 8, 3, CPFieldType::kDouble, true, nullptr, false},
        {"flag", 24, 1, 1, CPFieldType::kByte, false, nullptr, false},
        {"keys", 25, 4, 3, CPFieldType::kText, false, nullptr, true},
        {"items", 38, 10, 2, CPFieldType::kRecord, true, &kAffectationLayout, false},
        {"word", 58, 6, 1, CPFieldType::kRaw, false, nullptr, false},
    };
    // ASSERT rather than EXPECT, because it leaves the test on a mismatch; the loop below indexes
    // both arrays with the same i.
    ASSERT_EQ(std::size(kListFixtureFields), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const CPFieldDesc& f = kListFixtureFields[i];
        const Row& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_STREQ(f.name, e.name);
        EXPECT_EQ(f.offset, e.offset);
        EXPECT_EQ(f.size, e.size);
        EXPECT_EQ(f.count, e.count);
        EXPECT_EQ(f.type, e.type);
        EXPECT_EQ(f.converted, e.converted);
        EXPECT_EQ(f.nested, e.nested);
        EXPECT_EQ(f.secret, e.secret);
    }
    // The handles of the same rows, array elements included.
    EXPECT_EQ(ListFixture::keys[2].offset, 33);
    // An element's offset is the field's offset plus index times element size: 38 + 1 * 10 = 48,
    // just as keys[2] is 25 + 2 * 4 = 33.
    EXPECT_EQ(ListFixture::items[1].offset, 48);
    EXPECT_EQ(ListFixture::word.offset, 58);
}

} // namespace
