// The sub-operations' index by parent: every parent found again with its
// slots and its count however many the table holds and however it grew, an
// absent one not found, and nothing left once cleared.
#include "documents/QLMSousIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(QLMSousIndexTest, EveryParentKeepsItsSlotsAndCountThroughTheTablesGrowth)
{
    // Ids in the orders an account gives them: odd ones counted up, every
    // one of the 65,536, and the high ones first.
    const struct {
        const char* name;
        uint32_t first, step, count;
    } orders[] = {{"odd", 1, 2, 30000}, {"every id", 0, 1, 65536}, {"downwards", 65535, 65535, 40000}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        QLMSousIndex index;
        auto idAt = [&](uint32_t i) { return uint16_t(order.first + i * order.step); };
        for (uint32_t i = 0; i < order.count; ++i) {
            QLMSousIndex::Parent& parent = index.Get(idAt(i));
            parent.offsets.push_back(i * 256);
            if (i % 3 == 0) {
                parent.tally = {int32_t(i % 7), int32_t(i % 11 + 1)};
                parent.counted = true;
            }
            index.Prefetch(idAt(i + 1));
        }
        ASSERT_EQ(index.size(), order.count);
        for (uint32_t i = 0; i < order.count; ++i) {
            const QLMSousIndex::Parent* parent = index.Find(idAt(i));
            ASSERT_NE(parent, nullptr) << idAt(i);
            ASSERT_EQ(parent->offsets, std::vector<uint32_t>{i * 256});
            EXPECT_EQ(parent->counted, i % 3 == 0);
            if (parent->counted) {
                EXPECT_EQ(parent->tally.live, int32_t(i % 7));
                EXPECT_EQ(parent->tally.nextId, int32_t(i % 11 + 1));
            }
        }
        // Getting one held gives it back as it is.
        EXPECT_EQ(&index.Get(idAt(0)), index.Find(idAt(0)));
        EXPECT_EQ(index.size(), order.count);
        if (order.count < 65536) {
            EXPECT_EQ(index.Find(idAt(order.count)), nullptr);
        }
        index.Clear();
        EXPECT_EQ(index.size(), 0u);
        EXPECT_EQ(index.Find(idAt(0)), nullptr);
        EXPECT_TRUE(index.Get(idAt(0)).offsets.empty());
    }
}
