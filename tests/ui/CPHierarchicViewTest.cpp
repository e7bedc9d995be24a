/*
 * Drives a hierarchic list through its public calls and through the calls its outline peer would
 * make, and checks which lines, refs and hooks result. Entries get a ref from the tree and carry
 * an id from the caller; a ref of 0 as the group means the top level, and line numbers start at 1.
 * The mouse tests pass a callback that plays the outline's own handling of the click, so the order
 * between that handling and the view's reaction can be seen. The last test writes saved expansion
 * elements to disk and has a Python script decode them.
 */
#include "core/CPDataFormat.h"
#include "core/CPPString.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPHierarchicView.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Records the hooks the peer calls.
class ProbeTree : public CPHierarchicView {
public:
    ProbeTree() : CPHierarchicView(nullptr, nullptr, 1, 0, 0, 200, 400, 0) {}
    void ItemClicked(int64_t ref, bool doubleClick, uint16_t) override { clicked.push_back({ref, doubleClick}); }
    void ContextClick(int64_t ref, Point, uint16_t) override { context.push_back(ref); }

    // Appends through the group or the leaf call and answers the new ref, or 0 after a failure.
    // EXPECT is needed here because ASSERT returns without a value, which a function answering a
    // ref cannot do.
    int64_t Add(int64_t group, int64_t id, const char* name, bool isGroup, bool selectable = true)
    {
        CPHierarchicViewItem item;
        Str255 text;
        CPSetPString(text, name);
        item.Init(id, text, 0, selectable);
        int64_t ref = 0;
        EXPECT_TRUE(isGroup ? AppendGroup(group, item, ref) : AppendItem(group, item, ref));
        return ref;
    }
    std::vector<std::pair<int64_t, bool>> clicked;
    std::vector<int64_t> context;
};

// Members are built in this order and destroyed in reverse, so the recording factory exists before
// the tree and outlives it.
struct Tree : ::testing::Test {
    CPRecordingFactory factory;
    ProbeTree tree;
};

TEST_F(Tree, RefsRunOnAndAreNeverReused)
{
    const int64_t a = tree.Add(0, 10, "A", false);
    const int64_t b = tree.Add(0, 11, "B", true);
    int64_t c = 0;
    ASSERT_TRUE(tree.AppendSpace(0, 8, c));
    EXPECT_EQ((std::vector<int64_t>{a, b, c}), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_TRUE(tree.RemoveItem(2));
    // Ref 2 was freed just above, yet the next entry gets 4. A ref held by a caller therefore
    // cannot come to mean another entry.
    EXPECT_EQ(tree.Add(0, 12, "D", false), 4);
    // A group ref that is not in the tree refuses, and so does a leaf.
    CPHierarchicViewItem item;
    int64_t ref = 0;
    EXPECT_FALSE(tree.AppendItem(99, item, ref));
    EXPECT_FALSE(tree.AppendItem(a, item, ref));
    // The two refused appends used up no ref: the next one is 5.
    EXPECT_EQ(tree.Add(0, 13, "E", false), 5);
}

TEST_F(Tree, InsertionPlacesSpacersAndSearchesGoPreOrder)
{
    const int64_t group = tree.Add(0, 5, "Groupe", true);
    tree.Add(group, 7, "Enfant", false);
    tree.Add(0, 7, "Voisin", false);
    CPHierarchicViewItem first;
    // The length byte counts bytes, not letters: in UTF-8 the accented letter takes two, so the
    // four letters make 5.
    first.Init(1, reinterpret_cast<ConstStringPtr>("\x05" "Tête"), 0, true);
    int64_t ref = 0;
    ASSERT_TRUE(tree.InsertItem(0, 1, first, ref));
    int64_t space = 0;
    ASSERT_TRUE(tree.InsertSpace(0, 0, 12, space));

    CPHierarchicViewItem item;
    int16_t level = 0;
    bool expanded = true;
    int64_t lineRef = 0;
    ASSERT_TRUE(tree.GetLine(1, item, level, expanded, lineRef));
    EXPECT_EQ(lineRef, ref);
    // Collapsed: the child has no line, yet searches by id see it, parent first.
    EXPECT_EQ(tree.CountLines(), 4);
    int64_t found = 0;
    int32_t line = -1;
    ASSERT_TRUE(tree.FindRefOfId(7, found, &line));
    EXPECT_EQ(found, 2);
    EXPECT_EQ(line, 0);
    ASSERT_TRUE(tree.SetExpanded(group, true));
    // SetExpanded answers whether anything changed, so repeating it gives false.
    EXPECT_FALSE(tree.SetExpanded(group, true));
    ASSERT_TRUE(tree.FindRefOfId(7, found, &line));
    EXPECT_EQ(line, 3);
    // The spacer: id 0, empty name, never selectable.
    ASSERT_TRUE(tree.FindRefOfId(0, found, &line));
    EXPECT_EQ(found, space);
    ASSERT_TRUE(tree.GetLine(line, item, level, expanded, lineRef));
    EXPECT_EQ(item.name[0], 0);
    EXPECT_FALSE(item.selectable);
    EXPECT_FALSE(tree.SelectLine(line));
}

TEST_F(Tree, AGroupKeepsItsNameAndSelectionTellsTheOwner)
{
    const int64_t group = tree.Add(0, 3, "Rudavar", true);
    CPHierarchicViewItem item;
    int16_t level = 0;
    bool expanded = false;
    int64_t ref = 0;
    ASSERT_TRUE(tree.GetLine(1, item, level, expanded, ref));
    EXPECT_EQ(CPPStringView(item.name), "Rudavar");
    EXPECT_TRUE(tree.SelectId(3));
    // Selecting from code calls ItemClicked as a user's single click would.
    EXPECT_EQ(tree.clicked, (std::vector<std::pair<int64_t, bool>>{{group, false}}));
    int64_t id = 0;
    ASSERT_TRUE(tree.GetSelectedId(id, nullptr));
    EXPECT_EQ(id, 3);
    // Removing the selected entry leaves nothing selected.
    tree.RemoveItem(group);
    EXPECT_FALSE(tree.GetSelectedRef(ref, nullptr));
}

TEST_F(Tree, ControlClickCallsContextClickWithoutSelecting)
{
    const int64_t leaf = tree.Add(0, 1, "Compte", false);
    int outlineRuns = 0;
    // The callback is the outline's normal tracking. With the control modifier it must not run at
    // all, or the click would also select the line.
    tree.MouseDownFromPeer(1, Point{5, 5}, 0x1000, 1, [&] { ++outlineRuns; });
    EXPECT_EQ(outlineRuns, 0);
    EXPECT_EQ(tree.context, std::vector<int64_t>{leaf});
    EXPECT_TRUE(tree.clicked.empty());
    // A double click on a selectable line: the single-click selection, then the double flag.
    tree.MouseDownFromPeer(1, Point{5, 5}, 0, 2, [&] { tree.SelectionChangedFromPeer(1); });
    EXPECT_EQ(tree.clicked, (std::vector<std::pair<int64_t, bool>>{{leaf, false}, {leaf, true}}));
}

TEST_F(Tree, ANonSelectableGroupTitleTogglesOnce)
{
    const int64_t group = tree.Add(0, 2, "Titre", true, false);
    tree.Add(group, 9, "Dedans", false);
    // A click on the title: the outline does nothing, the view opens it.
    tree.MouseDownFromPeer(1, Point{}, 0, 1, [] {});
    EXPECT_TRUE(tree.IsExpanded(group));
    // On the disclosure triangle the outline already toggled: no second toggle.
    tree.MouseDownFromPeer(1, Point{}, 0, 1, [&] { tree.ExpandedFromPeer(group, false); });
    EXPECT_FALSE(tree.IsExpanded(group));
    // A double click comes as its first click, then the second one with the count 2: it opens the
    // title once, and closes it once again.
    for (bool opened : {true, false}) {
        tree.MouseDownFromPeer(1, Point{}, 0, 1, [] {});
        tree.MouseDownFromPeer(1, Point{}, 0, 2, [] {});
        EXPECT_EQ(tree.IsExpanded(group), opened);
    }
}

TEST_F(Tree, ExpansionSurvivesARebuildWithNewRefs)
{
    auto build = [&] {
        const int64_t g1 = tree.Add(0, 100, "Un", true);
        const int64_t inner = tree.Add(g1, 101, "Sous", true);
        tree.Add(inner, 102, "Feuille", false);
        tree.Add(0, 200, "Deux", true);
        const int64_t anonymous = tree.Add(0, 0, "Sans id", true);
        return std::array<int64_t, 3>{g1, inner, anonymous};
    };
    const auto first = build();
    tree.SetExpanded(first[0], true);
    tree.SetExpanded(first[1], true);
    tree.SetExpanded(first[2], true);
    CPHierViewItemStates states;
    tree.SaveExpandedState(states);
    // Three groups were opened but two states are kept: a group with id 0 has nothing to be
    // recognised by after a rebuild.
    ASSERT_EQ(states.GetCount(), 2u);
    // Removing the first top-level entry until none is left also takes the nested ones. The tree
    // object stays the same, so the rebuild continues with new refs and restoring can only go by
    // id.
    while (tree.CountChildren(0) > 0) {
        CPHierarchicViewItem item;
        bool expanded = false;
        int64_t ref = 0;
        tree.GetChild(0, 1, item, expanded, ref);
        tree.RemoveItem(ref);
    }
    const auto second = build();
    EXPECT_NE(second[0], first[0]);
    tree.RestoreExpandedState(states);
    EXPECT_TRUE(tree.IsExpanded(second[0]));
    EXPECT_TRUE(tree.IsExpanded(second[1]));
    EXPECT_FALSE(tree.IsExpanded(second[2]));
    int64_t deux = 0;
    ASSERT_TRUE(tree.FindRefOfId(200, deux, nullptr));
    EXPECT_FALSE(tree.IsExpanded(deux));
}

// The stored elements as another program reads them: big-endian id, sign fill, flag.
TEST(HierViewItemState, StoredElementsReadByAStructDecoder)
{
    CPDataFormat swapped;
    swapped.byteOrder = 2;
    // Stops the test on a machine where byte order 2 is the native one, since nothing would then
    // be swapped.
    ASSERT_TRUE(CPDataFormatNeedsSwap(&swapped));
    const int64_t ids[] = {0x01020380, -2, 7};
    std::string bytes;
    for (int64_t id : ids) {
        CPHierViewItemState state;
        state.id = id;
        state.expanded = true;
        CPItemToFormat(state, &swapped);
        // The conversion works in place, so the stored bytes must be copied before the next call
        // turns the element back.
        bytes.append(reinterpret_cast<const char*>(&state), sizeof state);
        CPItemFromFormat(state, &swapped);
        EXPECT_EQ(state.id, id);
    }
    const std::string path = ::testing::TempDir() + "hier_states.bin";
    // The temporary stream is closed at the end of this statement, so the data is on disk before
    // the script opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
    // The format describes 16 bytes: a 4-byte id, 4 fill bytes, the flag and 7 bytes that are
    // skipped.
    const std::string script =
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "print(' '.join('%d:%s:%d' % (i, f.hex(), g) for i, f, g, _ in struct.iter_unpack('>i4sB7s', d)))\n";
    const std::string scriptPath = ::testing::TempDir() + "hier_states.py";
    std::ofstream(scriptPath) << script;
    FILE* pipe = popen(("python3 " + scriptPath + " " + path).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char out[256] = {0};
    ASSERT_NE(fgets(out, sizeof out, pipe), nullptr);
    pclose(pipe);
    // The fill is ff for the positive 0x01020380 too, whose last byte 0x80 has its top bit set, as
    // has the last byte of -2. For 7 it is zero. The newline is part of the line fgets returns.
    EXPECT_EQ(std::string(out), "16909184:ffffffff:1 -2:ffffffff:1 7:00000000:1\n");
}

} // namespace
