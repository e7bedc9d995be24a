// A detail filter is what a table hands over for a cell it opens: whoever
// takes it deletes it as a cell viewer, and the filter then leaves every
// broadcaster it listened to.
#include "analyses/QLMUserDetailFilter.h"
#include "core/CPCellViewer.h"
#include "tests/group/QLMTestUserFile.h"

#include <memory>

namespace QLMDetailFilterCellViewerTest {

namespace {

class CellViewerTest : public QLMTwoAccountsInRealGroup {};

TEST_P(CellViewerTest, AFilterDeletedAsACellViewerLeavesItsBroadcasters)
{
    CPBroadcaster application;
    auto* filter = new QLMUserSumDetailFilter(group, false, 7, 2, &application);
    const CPListener* listener = filter;
    std::unique_ptr<CPCellViewer> viewer(filter);
    ASSERT_TRUE(application.HasListener(listener));
    ASSERT_TRUE(group.HasListener(listener));
    viewer.reset();
    EXPECT_FALSE(application.HasListener(listener));
    EXPECT_FALSE(group.HasListener(listener));
    // Nobody hears the group's messages any more.
    group.BroadcastMessage(kQLMUserMessage, kUserClosing, &group);
}

INSTANTIATE_TEST_SUITE_P(Memory, CellViewerTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace

} // namespace QLMDetailFilterCellViewerTest
