// The dialogs of the account's record editors as the table answers them: the
// tab pages and their offsets, the selection's box and its markers, the index
// that two entries carry, the security's split lines, the dialogs without any
// key beyond the base ones, and the buttons moved into their windows.
#include "definitions/QLMCocoaDialogs.h"
#include "tests/definitions/QLMDialogEntries.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The entry of an index, the later one where two carry it.
const CPPropertyValue& Entry(int32_t id, int64_t index)
{
    // The loop runs on after a match, so the last entry with the index wins. In 1211, index 37
    // stands on the card area and then on the page end, and the page end is returned.
    const CPPropertyValue* found = nullptr;
    for (const CPPropertyValue::Owned& entry : DialogEntries(id))
        if (EntryNumber(*entry, "index") == index)
            found = entry.get();
    // A missing index throws, which fails the running test with the dialog and index named instead
    // of dereferencing null.
    if (!found)
        throw std::runtime_error("no index " + std::to_string(index) + " in " + std::to_string(id));
    return *found;
}

// Holds an installed dialog table around each test body. CPDialogDefinition answers null for these
// ids once no QLMCocoaDialogs is alive, so the member must stay even though the tests never name
// it.
class QLMAccountEditorDialogs : public ::testing::Test {
protected:
    QLMCocoaDialogs dialogs;
};

} // namespace

TEST_F(QLMAccountEditorDialogs, PageBeginsAreTheEntriesWithoutIndexAndTheirItemsFitTheTabView)
{
    // What one tab page should show: the title and offsets on its begin entry (type 15), and the
    // index on the end entry (type 16) that closes it.
    struct Page {
        const char* title;
        int hOffset, vOffset;
        int64_t end;
    };
    struct Case {
        int32_t id;
        size_t entries;
        // The "count" written in the definition, kept apart from the real number of entries. In
        // 1204 the four page begins have no index, so 78 entries give 74. In 1211 two begins and
        // one shared index turn 42 into 39.
        int64_t count;
        std::vector<Page> pages;
        // The entries standing on the dialog itself, by index.
        std::vector<int64_t> outside;
    };
    // Pages are listed in the order the entries open them. An index in the outside list may fall
    // between two pages: in 1204, 61 comes after the end at 60 and before "Pro" begins.
    const Case cases[] = {
        {1204, 78, 74,
         {{"Génération", 0, -62, 35}, {"Opération", 0, -277, 60}, {"Pro", -469, -60, 71}, {"Sous-opérations", 0, 0, 73}},
         {1, 2, 3, 4, 5, 61, 74}},
        {1206, 54, 51, {{"Opération", 0, -62, 38}, {"Pro", 0, -281, 48}, {"Sous-opérations", 0, 0, 50}},
         {1, 2, 3, 4, 5, 51}},
        {1207, 43, 41, {{"Opération", 0, -70, 28}, {"Pro", 0, -270, 41}}, {1, 2, 3, 4, 5}},
        {1211, 42, 39, {{"Général", 0, -90, 27}, {"Carte", 0, -265, 37}}, {1, 2, 3, 4, 5, 38, 39}},
    };
    for (const Case& c : cases) {
        const std::string where = "dialog " + std::to_string(c.id);
        EXPECT_EQ(EntryNumber(*CPDialogDefinition(c.id), "count"), c.count) << where;
        const auto& entries = DialogEntries(c.id);
        ASSERT_EQ(entries.size(), c.entries) << where;
        // Index 5 is the tab view in all four dialogs, and the "tab" key of each page begin and
        // end must point back to it.
        const CPPropertyValue& tabView = Entry(c.id, 5);
        EXPECT_EQ(EntryKeys(tabView), (KeySet{"index", "type", "left", "width", "top", "height"})) << where;
        EXPECT_EQ(EntryNumber(tabView, "type"), 14) << where;
        const int64_t width = EntryNumber(tabView, "width"), height = EntryNumber(tabView, "height");
        // The walk keeps two pieces of state: the page expected next or now open, and whether a
        // begin has been seen without its end.
        size_t page = 0;
        bool open = false;
        std::vector<int64_t> outside;
        for (const CPPropertyValue::Owned& entry : entries) {
            const int64_t type = EntryNumber(*entry, "type");
            const std::string at = where + " index " + std::to_string(EntryNumber(*entry, "index"));
            if (type == 15) {
                // Stops the test on a surplus page before c.pages is read past its end.
                ASSERT_LT(page, c.pages.size()) << where;
                // Pages may not nest: a begin is only right once the previous page has been
                // closed.
                EXPECT_FALSE(open) << at;
                const Page& p = c.pages[page];
                EXPECT_EQ(EntryKeys(*entry), (KeySet{"type", "tab", "title", "hOffset", "vOffset"})) << at;
                EXPECT_EQ(EntryTitle(*entry), p.title) << where;
                EXPECT_EQ(EntryNumber(*entry, "tab"), 5) << p.title;
                EXPECT_EQ(EntryNumber(*entry, "hOffset"), p.hOffset) << p.title;
                EXPECT_EQ(EntryNumber(*entry, "vOffset"), p.vOffset) << p.title;
                open = true;
            } else if (type == 16) {
                EXPECT_TRUE(open) << at;
                EXPECT_EQ(EntryKeys(*entry), (KeySet{"index", "type", "tab"})) << at;
                EXPECT_EQ(EntryNumber(*entry, "index"), c.pages[page].end) << at;
                EXPECT_EQ(EntryNumber(*entry, "tab"), 5) << at;
                open = false;
                // The page advances at the end entry and not at the begin, so a begin, its items
                // and its end are all compared with the same expected page.
                ++page;
            } else if (open) {
                // Every item of a page lands inside the tab view once shifted.
                const Page& p = c.pages[page];
                // Adding the offsets gives a position measured from the tab view's own corner,
                // which is why it is compared with zero and with the view's width and height, not
                // with its left and top.
                const int64_t left = EntryNumber(*entry, "left") + p.hOffset, top = EntryNumber(*entry, "top") + p.vOffset;
                // The limits are inclusive, so an item may touch the right or bottom edge of the
                // tab view.
                EXPECT_TRUE(left >= 0 && top >= 0 && left + EntryNumber(*entry, "width") <= width &&
                            top + EntryNumber(*entry, "height") <= height)
                    << at << " at " << left << "," << top << " in page " << p.title;
            } else
                outside.push_back(EntryNumber(*entry, "index"));
            // A page begin is the one kind of entry without an index; this holds both ways, for
            // items and end entries too.
            EXPECT_EQ(entry->Find("index") != nullptr, type != 15) << at;
        }
        // These checks after the walk catch what the loop can't: a last page left open, or an
        // expected page that never came.
        EXPECT_FALSE(open) << where;
        EXPECT_EQ(page, c.pages.size()) << where;
        EXPECT_EQ(outside, c.outside) << where;
    }
    // 1204's "Pro" items lie beyond the frame until shifted: 62 comes to 20, 22.
    EXPECT_EQ(EntryNumber(Entry(1204, 62), "left"), 489);
    EXPECT_EQ(EntryNumber(Entry(1204, 62), "top"), 82);
}

TEST_F(QLMAccountEditorDialogs, ThePaymentModesCardAreaAndPageEndShareAnIndex)
{
    const auto& entries = DialogEntries(1211);
    ASSERT_EQ(entries.size(), 42u);
    // Positions 28 and 40 of the list close the pages; 39 is the card area.
    EXPECT_EQ(EntryNumber(*entries[27], "type"), 16);
    // Position and index drift apart by one for each page begin passed: position 28 has index 27
    // after one begin, and position 39 has index 37 after two.
    EXPECT_EQ(EntryNumber(*entries[27], "index"), 27);
    EXPECT_EQ(EntryNumber(*entries[38], "type"), 20);
    EXPECT_EQ(EntryNumber(*entries[38], "index"), 37);
    EXPECT_EQ(EntryNumber(*entries[39], "type"), 16);
    // Without sharing, position 40 would have index 38. It repeats 37, so the entries after it
    // take 38 and 39.
    EXPECT_EQ(EntryNumber(*entries[39], "index"), 37);
    std::vector<int64_t> indexes;
    for (const CPPropertyValue::Owned& entry : entries)
        if (entry->Find("index"))
            indexes.push_back(EntryNumber(*entry, "index"));
    // The 42 entries less the two page begins leave 40 indexes.
    EXPECT_EQ(indexes.size(), 40u);
    // One fewer distinct value than indexes means a single repeat, so 37 is the only index shared
    // in this dialog.
    EXPECT_EQ(std::set<int64_t>(indexes.begin(), indexes.end()).size(), 39u);
    // The one labelled pop-up of the payment and cheque book dialogs.
    for (int32_t id : {1210, 1211})
        for (const CPPropertyValue::Owned& entry : DialogEntries(id))
            EXPECT_EQ(entry->Find("offset") != nullptr, id == 1211 && EntryNumber(*entry, "index") == 6)
                << id << " index " << EntryNumber(*entry, "index");
    EXPECT_EQ(EntryNumber(Entry(1211, 6), "offset"), 90);
    EXPECT_EQ(EntryTitle(Entry(1211, 6)), "Type");
}

TEST_F(QLMAccountEditorDialogs, TheSelectionBoxHoldsTheEntriesBetweenItsMarkers)
{
    const auto& entries = DialogEntries(1001);
    ASSERT_EQ(entries.size(), 37u);
    // The count is 40, the index of the last entry, although 37 entries exist: five numbers (15,
    // 25, 27, 29 and 35) are skipped among the rows, while 8 and 39 are used twice.
    EXPECT_EQ(EntryNumber(*CPDialogDefinition(1001), "count"), 40);
    const CPPropertyValue& box = *entries[6];
    EXPECT_EQ(EntryNumber(box, "type"), 17);
    EXPECT_EQ(EntryKeys(box), (KeySet{"index", "type", "left", "width", "top", "height"}));
    const CPPropertyValue& begin = *entries[7];
    // The begin marker has no frame of its own; it names its box by index through the "box" key.
    EXPECT_EQ(EntryKeys(begin), (KeySet{"index", "type", "box"}));
    EXPECT_EQ(EntryNumber(begin, "index"), 8);
    EXPECT_EQ(EntryNumber(begin, "type"), 18);
    EXPECT_EQ(EntryNumber(begin, "box"), 7);
    const CPPropertyValue& end = *entries[35];
    // The end marker, unlike the begin, carries a frame as well as the box's index.
    EXPECT_EQ(EntryKeys(end), (KeySet{"index", "box", "type", "left", "width", "top", "height"}));
    EXPECT_EQ(EntryNumber(end, "index"), 39);
    EXPECT_EQ(EntryNumber(end, "type"), 19);
    EXPECT_EQ(EntryNumber(end, "box"), 7);
    // Between them the rows, from "Libellé" to "Pointé", with base keys alone.
    std::vector<int64_t> rows;
    // Subscripts 8 to 34 are the 27 entries strictly between the begin marker at 7 and the end
    // marker at 35.
    for (size_t i = 8; i < 35; ++i) {
        rows.push_back(EntryNumber(*entries[i], "index"));
        EXPECT_EQ(EntryKeys(*entries[i]), kBaseKeys) << EntryNumber(*entries[i], "index");
    }
    // The first row shares 8 with the begin marker and the last shares 39 with the end marker. A
    // lookup through Entry would give the row for 8 but the marker for 39, so the rows are read by
    // position.
    EXPECT_EQ(rows, (std::vector<int64_t>{8,  9,  10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22,
                                          23, 24, 26, 28, 30, 31, 32, 33, 34, 36, 37, 38, 39}));
    EXPECT_EQ(EntryTitle(*entries[8]), "Libellé");
    EXPECT_EQ(EntryTitle(*entries[34]), "Pointé");
    EXPECT_EQ(EntryNumber(*entries[36], "index"), 40);
    // The comparison holds both ways: the entry with index 6 must have an offset, and no other
    // entry may have one.
    for (const CPPropertyValue::Owned& entry : entries)
        EXPECT_EQ(entry->Find("offset") != nullptr, EntryNumber(*entry, "index") == 6) << EntryNumber(*entry, "index");
    EXPECT_EQ(EntryNumber(Entry(1001, 6), "offset"), 100);
    EXPECT_EQ(EntryTitle(Entry(1001, 10)), "Et/Ou");
    EXPECT_EQ(EntryTitle(Entry(1001, 11)), "Et/Ou");
}

TEST_F(QLMAccountEditorDialogs, TheSecuritysEightSplitLinesFollowOnePattern)
{
    const auto& entries = DialogEntries(1209);
    ASSERT_EQ(entries.size(), 69u);
    // Indexes run from 1 without gaps or repeats here, so the lookups by computed index below each
    // have a single match.
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(EntryNumber(*entries[i], "index"), int64_t(i + 1));
    // The six items of a split line in order, type beside title; an empty title belongs to each
    // item of type 7.
    const int64_t types[] = {6, 7, 7, 6, 7, 6};
    const char* titles[] = {"Le", "", "", "anciennes pour", "", "nouvelles"};
    for (int k = 1; k <= 8; ++k)
        for (int j = 0; j < 6; ++j) {
            const CPPropertyValue& item = Entry(1209, 6 * k + 16 + j);
            EXPECT_EQ(EntryNumber(item, "type"), types[j]) << k << ":" << j;
            EXPECT_EQ(EntryTitle(item), titles[j]) << k << ":" << j;
            // Each line lies 30 below the one before, from a top of 272 for the first to 482 for
            // the eighth.
            EXPECT_EQ(EntryNumber(item, "top"), 242 + 30 * k) << k << ":" << j;
        }
    EXPECT_EQ(EntryNumber(Entry(1209, 65), "top") - EntryNumber(Entry(1209, 23), "top"), 210);
}

TEST_F(QLMAccountEditorDialogs, DialogsWithoutPagesBoxesOrLabelsCarryTheBaseKeysOnly)
{
    struct Case {
        int32_t id;
        size_t entries;
        bool convert;
    };
    for (const Case& c : {Case{1000, 47, false}, Case{1002, 18, true}, Case{1003, 8, true}, Case{1205, 32, true},
                          Case{1208, 8, true}, Case{1209, 69, true}, Case{1210, 12, true}}) {
        const CPPropertyValue& definition = *CPDialogDefinition(c.id);
        // With no page begins and no shared or skipped indexes, the stated count equals the number
        // of entries, which doesn't hold for the dialogs with pages.
        EXPECT_EQ(EntryNumber(definition, "count"), int64_t(c.entries)) << c.id;
        // Of these dialogs, 1000 alone has "convert" set to false.
        EXPECT_EQ(definition.Find("convert")->GetBoolean(), c.convert) << c.id;
        const auto& entries = DialogEntries(c.id);
        ASSERT_EQ(entries.size(), c.entries) << c.id;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(EntryKeys(*entries[i]), kBaseKeys) << c.id << " entry " << i + 1;
            EXPECT_EQ(EntryNumber(*entries[i], "index"), int64_t(i + 1)) << c.id;
        }
    }
    // The calculator's texts as written, its two buttons on one frame.
    EXPECT_EQ(EntryTitle(Entry(1000, 12)), "Taux d'intérêt en %");
    EXPECT_EQ(EntryTitle(Entry(1000, 24)), "Taux d'intérêt en %");
    EXPECT_EQ(EntryTitle(Entry(1000, 36)), "%");
    for (const char* key : {"left", "top", "width", "height"})
        EXPECT_EQ(EntryNumber(Entry(1000, 41), key), EntryNumber(Entry(1000, 43), key)) << key;
}

TEST_F(QLMAccountEditorDialogs, ButtonsOfOnePageStandInTheButtonRowAtTheirSizes)
{
    struct Case {
        int32_t id;
        int64_t index;
        const char* title;
        int64_t left, top, width, height;
    };
    // The two buttons of 1204 start at the same point, 10, 264, and so overlap in the window; they
    // differ in width, 180 against 85.
    for (const Case& c : {Case{1204, 61, "Placement ou emprunt…", 10, 264, 180, 20},
                          Case{1204, 74, "Ajouter", 10, 264, 85, 20}, Case{1206, 51, "Ajouter", 10, 280, 85, 20}}) {
        const std::string at = std::to_string(c.id) + " index " + std::to_string(c.index);
        const CPPropertyValue& button = Entry(c.id, c.index);
        EXPECT_EQ(EntryNumber(button, "type"), 3) << at;
        EXPECT_EQ(EntryTitle(button), c.title) << at;
        EXPECT_EQ(EntryNumber(button, "left"), c.left) << at;
        EXPECT_EQ(EntryNumber(button, "top"), c.top) << at;
        EXPECT_EQ(EntryNumber(button, "width"), c.width) << at;
        EXPECT_EQ(EntryNumber(button, "height"), c.height) << at;
        // On the row of "Annuler", ending before it, inside the window.
        const CPPropertyValue& cancel = Entry(c.id, 2);
        EXPECT_EQ(EntryNumber(button, "top"), EntryNumber(cancel, "top")) << at;
        // Strictly less, so a gap must remain: the widest button ends at 10 + 180 = 190, and
        // "Annuler" has to start beyond that.
        EXPECT_LT(EntryNumber(button, "left") + EntryNumber(button, "width"), EntryNumber(cancel, "left")) << at;
        // The definition's own height is the window's limit: the button of 1206 ends at 280 + 20 =
        // 300, which must stay below it.
        EXPECT_LT(EntryNumber(button, "top") + EntryNumber(button, "height"), EntryNumber(*CPDialogDefinition(c.id), "height")) << at;
    }
}
