// Undo and Redo of the changes an action made to the group's sales documents.
#include "group/QLMUserAction.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

namespace QLMUserActionTest {

namespace {

// The group is built without services, and the recorder hears it from the constructor on, so tests
// that compare codes clear them just before the step under test.
class QLMUserActionTest : public ::testing::Test {
protected:
    QLMUserActionTest() : group(QLMUserServices{}) { group.AddListener(&recorder); }

    static QLMUserFacture Document(const char* label)
    {
        QLMUserFacture f;
        f.header.SetText(FactureHeader::libelle, std::string_view(label));
        return f;
    }
    std::string Label(uint32_t id)
    {
        QLMUserFacture f;
        if (!group.ReadFacture(id, f))
            return "<none>";
        return std::string(f.header.TextView(FactureHeader::libelle));
    }

    QLMTestUserFile group;
    QLMUserRecorder recorder;
};

// The documents the group deletes, in the order it deletes them.
class DeletionRecorder : public CPListener {
public:
    // Both codes are tested before the cast, because data is read as a QLMUserFactureMsg for the
    // deleting notice alone.
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override
    {
        if (code == kQLMUserMessage && subCode == kUserFactureDeleting)
            ids.push_back(static_cast<QLMUserFactureMsg*>(data)->identifier);
    }
    std::vector<uint32_t> ids;
};

} // namespace

TEST_F(QLMUserActionTest, AdditionsAreUndoneLastFirstAndRedoneWithTheirNewIds)
{
    QLMUserAction action(group, 1, 1, 1, 2);
    uint32_t first = 0, second = 0;
    action.RecordAddDocument(Document("Devis"), first);
    action.RecordAddDocument(Document("Facture"), second);
    ASSERT_NE(first, 0u);
    // Drops the messages of the two additions, leaving those of the replay.
    recorder.codes.clear();
    DeletionRecorder deletions;
    group.AddListener(&deletions);

    EXPECT_TRUE(action.Undo());
    // Undo walks the items backwards: the second addition is deleted before the first.
    EXPECT_EQ(deletions.ids, (std::vector<uint32_t>{second, first}));
    EXPECT_EQ(group.CountFactures(), 0u);
    // Two deletions share one Changing and ChangesDone pair; the bracket is per replay, not per
    // document.
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kUserFacturesChanging, kUserFactureDeleting,
                                                    kUserFactureDeleting, kUserFacturesChangesDone}));
    // The second went first.
    EXPECT_EQ(Label(second), "<none>");

    recorder.codes.clear();
    EXPECT_TRUE(action.Redo());
    ASSERT_EQ(action.GetItems().size(), 2u);
    // Redo stores the documents under new ids, so they must be read from the items again; first
    // and second are stale by now.
    const uint32_t again1 = action.GetItems()[0].id, again2 = action.GetItems()[1].id;
    EXPECT_NE(again1, first);
    EXPECT_LT(again1, again2); // the first added again first
    EXPECT_EQ(Label(again1), "Devis");
    EXPECT_EQ(Label(again2), "Facture");
    // The next Undo finds them under their new ids.
    EXPECT_TRUE(action.Undo());
    EXPECT_EQ(group.CountFactures(), 0u);
}

TEST_F(QLMUserActionTest, AModificationSwapsItsVersionsAndADeletionComesBack)
{
    const uint32_t id = group.StoreFacture(Document("Avant"));
    const uint32_t gone = group.StoreFacture(Document("Perdue"));
    QLMUserAction action(group, 1, 1, 1, 2);
    // Recording a modification also carries it out: the group holds the new text under the same
    // id, and the item keeps the previous version.
    action.RecordModifyDocument(id, Document("Apr\x8Fs"));
    action.RecordDeleteDocument(gone);
    EXPECT_EQ(Label(id), "Apr\x8Fs");
    EXPECT_EQ(Label(gone), "<none>");

    action.Undo();
    EXPECT_EQ(Label(id), "Avant");
    // Item 1 is the deletion, recorded second. Its id is read after Undo because that is where the
    // restored document now lives.
    const uint32_t back = action.GetItems()[1].id;
    EXPECT_EQ(Label(back), "Perdue");
    action.Redo();
    EXPECT_EQ(Label(id), "Apr\x8Fs");
    // After Redo the item holds "Avant" again: each replay exchanges the stored version with the
    // recorded one, so Undo and Redo can alternate.
    EXPECT_EQ(std::string(action.GetItems()[0].document.header.TextView(FactureHeader::libelle)), "Avant");
    EXPECT_EQ(Label(back), "<none>");
}

TEST_F(QLMUserActionTest, AnEmptyActionStillBracketsItsReplayAndARefusedAddIsNotRecorded)
{
    QLMUserAction action(group, 1, 1, 1, 2);
    group.refusesFactures = true;
    // Starts at 7 so that the 0 expected below proves the refused add wrote the id.
    uint32_t id = 7;
    action.RecordAddDocument(Document("Refus"), id);
    EXPECT_EQ(id, 0u);
    EXPECT_TRUE(action.GetItems().empty());
    recorder.codes.clear();
    EXPECT_TRUE(action.Undo());
    EXPECT_TRUE(action.Redo());
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kUserFacturesChanging, kUserFacturesChangesDone,
                                                    kUserFacturesChanging, kUserFacturesChangesDone}));
    // No document 99 was stored; deleting it throws rather than recording an empty item.
    EXPECT_THROW(action.RecordDeleteDocument(99), CPErrorCode);

    QLMUserDataAction data(group, 1, 1, 1, 2);
    data.AddData({2, 40});
    QLMUserActionData out;
    // Positions count from 1: the single entry {2, 40} returns 2 and fills out with 40, while
    // position 2 lies past the end and returns 0.
    EXPECT_EQ(data.GetData(1, out), 2);
    EXPECT_EQ(out.value, 40);
    EXPECT_EQ(data.GetData(2, out), 0);
}

} // namespace QLMUserActionTest
