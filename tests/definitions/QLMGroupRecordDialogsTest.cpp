// The group's and the business records' dialogs as the table answers them:
// their entries, key shapes, pages and counts, and the project's definitions
// of the fixed-asset editor (1507) and the sales-document page setup (1506).
#include "definitions/QLMCocoaDialogs.h"
#include "tests/definitions/QLMDialogEntries.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace QLMGroupRecordDialogsTest {

namespace {

// The id must have a definition, since the pointer is dereferenced directly. A definition without
// a count gives -99999.
int64_t Count(int32_t id) { return EntryNumber(*CPDialogDefinition(id), "count"); }

// The one entry of an index.
const CPPropertyValue& Entry(int32_t id, int64_t index)
{
    // Page begins carry no index and are passed over. A missing or doubled index throws, which
    // GoogleTest reports as a failure of the running test, so callers can use the result without a
    // check.
    const CPPropertyValue* found = nullptr;
    for (const CPPropertyValue::Owned& item : DialogEntries(id))
        if (item->Find("index") && EntryNumber(*item, "index") == index) {
            if (found)
                throw std::runtime_error("index " + std::to_string(index) + " twice");
            found = item.get();
        }
    if (!found)
        throw std::runtime_error("no index " + std::to_string(index));
    return *found;
}

// left, top, width, height as the entry gives them.
std::vector<int64_t> Frame(const CPPropertyValue& item)
{
    // In this order [0] + [2] is the right edge and [1] the top, which the row checks below rely
    // on. A key the entry lacks shows as -99999.
    return {EntryNumber(item, "left"), EntryNumber(item, "top"), EntryNumber(item, "width"), EntryNumber(item, "height")};
}

// Keeps list order and leaves out entries without an index, so comparing with Range() checks the
// order as well as the numbers. The result can be shorter than the dialog's entry list.
std::vector<int64_t> Indexes(int32_t id)
{
    std::vector<int64_t> indexes;
    for (const CPPropertyValue::Owned& item : DialogEntries(id))
        if (item->Find("index"))
            indexes.push_back(EntryNumber(*item, "index"));
    return indexes;
}

// Both ends are included: Range(1, 26, {13, 18}) gives 24 numbers.
std::vector<int64_t> Range(int64_t first, int64_t last, std::set<int64_t> without = {})
{
    std::vector<int64_t> range;
    for (int64_t i = first; i <= last; ++i)
        if (!without.contains(i))
            range.push_back(i);
    return range;
}

// The pages of a tab view: each begin's title, hOffset and the index of the end that closes it.
struct Page {
    std::string title;
    int64_t hOffset;
    // Stays 0 until an end entry is met, so a page that is never closed differs from the expected
    // one.
    int64_t end;
    // Lets EXPECT_EQ compare whole vectors of pages.
    bool operator==(const Page&) const = default;
};

// One pass over the list: a begin adds a page and an end closes the page added last, so pages are
// taken to follow one another without nesting. The checks inside don't stop the walk; each begin
// and end must have exactly its own keys and name the given tab view.
std::vector<Page> Pages(int32_t id, int64_t tabView)
{
    std::vector<Page> pages;
    for (const CPPropertyValue::Owned& item : DialogEntries(id)) {
        const int64_t type = EntryNumber(*item, "type");
        if (type == 15) {
            EXPECT_EQ(EntryKeys(*item), (KeySet{"type", "tab", "title", "hOffset", "vOffset"})) << id;
            EXPECT_EQ(EntryNumber(*item, "tab"), tabView) << id;
            EXPECT_EQ(EntryNumber(*item, "vOffset"), 0) << id;
            pages.push_back({EntryTitle(*item), EntryNumber(*item, "hOffset"), 0});
        } else if (type == 16) {
            EXPECT_EQ(EntryKeys(*item), (KeySet{"index", "type", "tab"})) << id;
            EXPECT_EQ(EntryNumber(*item, "tab"), tabView) << id;
            // An end before any begin has no page to close, and back() on an empty vector is
            // undefined.
            if (!pages.empty())
                pages.back().end = EntryNumber(*item, "index");
        }
    }
    return pages;
}

class QLMGroupRecordDialogs : public ::testing::Test {
protected:
    // No test body names this member. GoogleTest makes a new fixture for each test, so it is built
    // before the body runs and destroyed after it.
    const QLMCocoaDialogs dialogs;
};

} // namespace

TEST_F(QLMGroupRecordDialogs, TheThirdPartyDialogsEntriesTakeFourShapes)
{
    const CPPropertyValue::Items& entries = DialogEntries(1502);
    EXPECT_EQ(entries.size(), 108u);
    // The count leaves out the five page begins, which have no index: 108 - 5 = 103.
    EXPECT_EQ(Count(1502), 103);
    std::map<std::string, int> shapes;
    for (const CPPropertyValue::Owned& item : entries) {
        const KeySet keys = EntryKeys(*item);
        const int64_t type = EntryNumber(*item, "type");
        // Key sets are compared whole, so one key too many or too few drops an entry out of its
        // shape. The tab view is the base shape without a title; begins and ends are told by type
        // alone here, as Pages() checks their keys.
        if (keys == kBaseKeys)
            ++shapes["base"];
        else if (type == 14 && keys == KeySet{"index", "type", "left", "width", "top", "height"})
            ++shapes["tab view"];
        else if (type == 15 || type == 16)
            ++shapes[type == 15 ? "begin" : "end"];
        else
            ADD_FAILURE() << "entry " << EntryNumber(*item, "index") << " of type " << type;
    }
    // The four shapes together account for the whole list: 97 + 1 + 5 + 5 = 108.
    EXPECT_EQ(shapes, (std::map<std::string, int>{{"base", 97}, {"tab view", 1}, {"begin", 5}, {"end", 5}}));
    EXPECT_EQ(EntryNumber(Entry(1502, 5), "type"), 14);
    EXPECT_EQ(Pages(1502, 5), (std::vector<Page>{{"Tiers", 0, 24},
                                                 {"Contact", -445, 41},
                                                 {"Facturation", -445, 63},
                                                 {"Livraison", -445, 81},
                                                 {"Banque", 0, 102}}));
    EXPECT_EQ(Indexes(1502), Range(1, 103));
    // Shifted by its page's -445, the contact's telephone lies where the
    // client's conditions lie on page 1.
    EXPECT_EQ(Frame(Entry(1502, 32)), (std::vector<int64_t>{560, 40, 315, 16}));
    // 560 - 445 = 115, the left edge both entries share once the page's offset is applied.
    EXPECT_EQ(EntryNumber(Entry(1502, 32), "left") - 445, EntryNumber(Entry(1502, 21), "left"));
    EXPECT_EQ(EntryNumber(Entry(1502, 32), "width"), EntryNumber(Entry(1502, 21), "width"));
}

TEST_F(QLMGroupRecordDialogs, TheSalesDocumentHasFourPagesAndGapsInItsIndexes)
{
    EXPECT_EQ(DialogEntries(1504).size(), 87u);
    // The count matches the highest index, not the number of entries: 88 less the five gaps is 83
    // indexed entries, and the four page begins make 87.
    EXPECT_EQ(Count(1504), 88);
    EXPECT_EQ(EntryNumber(Entry(1504, 15), "type"), 14);
    EXPECT_EQ(Pages(1504, 15), (std::vector<Page>{{"Client", 0, 34},
                                                  {"Articles", 0, 46},
                                                  {"Extras", 0, 60},
                                                  {"Opération & Règlement", 0, 88}}));
    EXPECT_EQ(Indexes(1504), Range(1, 88, {10, 74, 77, 80, 84}));
    // The three document buttons come between page 2's end and page 3's begin.
    std::vector<std::string> between;
    // Raised at the end of the pass, after the push, so entry 46 itself is not collected; the
    // break stands before the push, so page 3's begin isn't either.
    bool after = false;
    for (const CPPropertyValue::Owned& item : DialogEntries(1504)) {
        if (EntryNumber(*item, "type") == 15 && after)
            break;
        if (after)
            between.push_back(EntryTitle(*item));
        after = after || EntryNumber(*item, "index") == 46;
    }
    EXPECT_EQ(between, (std::vector<std::string>{"Devis…", "BL…", "Facture…"}));
    // The VAT-exemption mention within page 3 (575 wide), under extra field 4.
    const CPPropertyValue& field4 = Entry(1504, 57);
    for (int64_t index : {58, 59}) {
        const CPPropertyValue& item = Entry(1504, index);
        // The right edges are 25 + 310 = 335 and 340 + 195 = 535, both within the page.
        EXPECT_LE(EntryNumber(item, "left") + EntryNumber(item, "width"), 575) << index;
        EXPECT_GE(EntryNumber(item, "top"), EntryNumber(field4, "top") + EntryNumber(field4, "height")) << index;
    }
    EXPECT_EQ(Frame(Entry(1504, 58)), (std::vector<int64_t>{25, 135, 310, 16}));
    EXPECT_EQ(Frame(Entry(1504, 59)), (std::vector<int64_t>{340, 135, 195, 16}));
    EXPECT_EQ(EntryTitle(Entry(1504, 58)), "Exonération de TVA (N.I.I. ou référence export)");
    // Page 2's line entry, reference to amount, stands left to right on one row within the page, its VAT pop-up
    // wide enough to show a rate's name.
    for (int64_t index = 35; index < 42; ++index) {
        // Compares neighbours from 35 with 36 up to 41 with 42. The strict comparison of edges
        // asks for at least one point between them.
        const std::vector<int64_t> item = Frame(Entry(1504, index)), next = Frame(Entry(1504, index + 1));
        EXPECT_LT(item[0] + item[2], next[0]) << index;
        EXPECT_EQ(item[1], next[1]) << index;
    }
    const std::vector<int64_t> amount = Frame(Entry(1504, 42));
    // The row is known to run left to right by now, so its last entry's right edge bounds the
    // whole row.
    EXPECT_LE(amount[0] + amount[2], 565);
    EXPECT_GE(Frame(Entry(1504, 40))[2], 130);
}

TEST_F(QLMGroupRecordDialogs, CountsLowerThanTheIndexesStayAsGiven)
{
    EXPECT_EQ(DialogEntries(1505).size(), 24u);
    // The highest index is 26, one above the count, and with 13 and 18 missing 24 entries remain.
    // The three numbers are checked apart because none follows from another.
    EXPECT_EQ(Count(1505), 25);
    EXPECT_EQ(Indexes(1505), Range(1, 26, {13, 18}));
    // The last two indexes share one frame, and the upper one has an empty title. An absent title
    // would read "(none)".
    EXPECT_EQ(Frame(Entry(1505, 26)), Frame(Entry(1505, 25)));
    EXPECT_EQ(EntryTitle(Entry(1505, 26)), "");

    EXPECT_EQ(Count(1500), 11);
    // at(4) is the fifth entry in list order, yet its index is 12, above the count of 11: neither
    // position nor count can stand in for an index.
    EXPECT_EQ(EntryNumber(*DialogEntries(1500).at(4), "index"), 12);
    EXPECT_EQ(EntryTitle(*DialogEntries(1500).at(4)), "Affectation");
    EXPECT_EQ(Frame(Entry(1500, 7)), Frame(Entry(1500, 8)));
    for (const CPPropertyValue::Owned& item : DialogEntries(1500))
        EXPECT_EQ(EntryKeys(*item), kBaseKeys) << EntryNumber(*item, "index");

    // One lower than the counts of 1507 and 1506, which take these two layouts in the next test.
    EXPECT_EQ(Count(1042), 26);
    EXPECT_EQ(Count(1041), 1);
    for (const CPPropertyValue::Owned& item : DialogEntries(1041))
        EXPECT_EQ(EntryTitle(*item), "Nouvelle page à chaque changement de ");
}

// The requests of the fixed-asset editor and the page setup take the layouts
// of 1042 and 1041, with a slot for their last item.
TEST_F(QLMGroupRecordDialogs, TheEditorsRequestsTakeTheLayoutsTheyWereDrawnFor)
{
    struct Case {
        int32_t id, layout;
        int64_t count;
        std::set<int64_t> moved;
    };
    // The last member names the indexes whose entries differ from the layout's on purpose; 1506
    // has none.
    for (const Case& c : {Case{1507, 1042, 27, {10}}, Case{1506, 1041, 2, {}}}) {
        const CPPropertyValue& own = *CPDialogDefinition(c.id);
        const CPPropertyValue& layout = *CPDialogDefinition(c.layout);
        EXPECT_EQ(EntryNumber(own, "count"), c.count) << c.id;
        // The count is left out of these keys because it is meant to differ: 27 against 26 and 2
        // against 1. Both definitions must hold each key named, as the results of Find are
        // dereferenced.
        for (const char* key : {"title", "left", "top", "width", "height", "convert", "hScale", "vScale"})
            EXPECT_TRUE(*own.Find(key) == *layout.Find(key)) << c.id << " " << key;
        const CPPropertyValue::Items& entries = DialogEntries(c.id);
        // Must be an ASSERT: the loop below uses one position for both lists, and unequal lengths
        // would take it past the end of the shorter layout.
        ASSERT_EQ(entries.size(), DialogEntries(c.layout).size()) << c.id;
        EXPECT_EQ(Indexes(c.id), Range(1, c.count)) << c.id;
        for (size_t i = 0; i < entries.size(); ++i) {
            const CPPropertyValue& item = *entries[i];
            // A moved entry is skipped here and has its frame and keys checked after the loop.
            if (!c.moved.contains(EntryNumber(item, "index"))) {
                EXPECT_TRUE(item == *DialogEntries(c.layout)[i]) << c.id << " entry " << i + 1;
            }
        }
    }
    // 1042's frame grown to its controls as built.
    EXPECT_EQ(EntryNumber(*CPDialogDefinition(1507), "width"), 468);
    // The loop above has found the sizes of 1507 and 1042 equal, so these numbers hold for both.
    EXPECT_EQ(EntryNumber(*CPDialogDefinition(1507), "height"), 272);
    // The depreciation pop-up on its label's row; 1042 keeps it over the date.
    EXPECT_EQ(Frame(Entry(1507, 10)), (std::vector<int64_t>{121, 70, 103, 22}));
    // Only the position differs, from (57, 37) to (121, 70); the size is 103 by 22 in both.
    EXPECT_EQ(Frame(Entry(1042, 10)), (std::vector<int64_t>{57, 37, 103, 22}));
    // The comparison in the loop passed over this entry, so its keys are checked here.
    EXPECT_EQ(EntryKeys(Entry(1507, 10)), kBaseKeys);
}

TEST_F(QLMGroupRecordDialogs, TheVATReturnsSeparatorsAreOnePointHigh)
{
    EXPECT_EQ(DialogEntries(1501).size(), 49u);
    EXPECT_EQ(Count(1501), 49);
    // Entries, count and highest index agree at 49, so this dialog has no gaps and no entry
    // without an index.
    EXPECT_EQ(Indexes(1501), Range(1, 49));
    std::vector<int64_t> separators;
    for (const CPPropertyValue::Owned& item : DialogEntries(1501)) {
        EXPECT_EQ(EntryKeys(*item), kBaseKeys) << EntryNumber(*item, "index");
        // The height selects the separators and the type is checked after, so an entry of type 6
        // with another height would not be noticed here.
        if (EntryNumber(*item, "height") == 1) {
            EXPECT_EQ(EntryNumber(*item, "type"), 6);
            EXPECT_EQ(EntryTitle(*item), "");
            EXPECT_EQ(EntryNumber(*item, "width"), 454);
            separators.push_back(EntryNumber(*item, "index"));
        }
    }
    // A separator that grew to another height would drop out of this list and show as a missing
    // index.
    EXPECT_EQ(separators, (std::vector<int64_t>{8, 21, 30, 39, 44}));
    // What the opener removes with the overseas rows.
    EXPECT_EQ(EntryNumber(Entry(1501, 39), "top") - EntryNumber(Entry(1501, 30), "top"), 70);
}

TEST_F(QLMGroupRecordDialogs, TheSmallRecordDialogsIndexEveryEntryFromOne)
{
    struct Case {
        int32_t id;
        size_t entries;
        bool convert;
    };
    // Each case gives one number for entries, count and last index, since these dialogs have
    // neither gaps nor page begins.
    for (const Case& c : {Case{1100, 12, false}, Case{1101, 14, false}, Case{1102, 6, false}, Case{1103, 8, true},
                          Case{1104, 7, false}, Case{1105, 6, false}, Case{1503, 8, true}, Case{1508, 14, true}}) {
        const CPPropertyValue& definition = *CPDialogDefinition(c.id);
        EXPECT_EQ(DialogEntries(c.id).size(), c.entries) << c.id;
        EXPECT_EQ(Count(c.id), int64_t(c.entries)) << c.id;
        // Read as a boolean through Find, since EntryNumber() asks for an integer.
        EXPECT_EQ(definition.Find("convert")->GetBoolean(), c.convert) << c.id;
        // Filled from every entry, unlike Indexes(), which skips those without an index: such an
        // entry would put -99999 here and fail the comparison.
        std::vector<int64_t> inOrder;
        for (const CPPropertyValue::Owned& item : DialogEntries(c.id)) {
            EXPECT_EQ(EntryKeys(*item), kBaseKeys) << c.id << ":" << EntryNumber(*item, "index");
            inOrder.push_back(EntryNumber(*item, "index"));
        }
        EXPECT_EQ(inOrder, Range(1, int64_t(c.entries))) << c.id;
    }
    struct Text {
        int32_t id;
        int64_t index;
        const char* title;
    };
    // The empty titles of 1508 are keys that are present and empty; a missing title would give
    // "(none)" and fail.
    for (const Text& t : {Text{1100, 3, "Fichier…"}, Text{1101, 5, "(3 car.)"}, Text{1104, 6, "Réalisé()"},
                          Text{1104, 7, "Budgété()"}, Text{1508, 7, ""}, Text{1508, 9, ""}, Text{1508, 11, ""},
                          Text{1508, 13, ""}})
        EXPECT_EQ(EntryTitle(Entry(t.id, t.index)), t.title) << t.id << ":" << t.index;
    // The buttons of 1104 stand right to left in index order.
    EXPECT_GT(EntryNumber(Entry(1104, 5), "left"), EntryNumber(Entry(1104, 6), "left"));
    // Together with the check above this gives 5 right of 6 and 6 right of 7, so sorting the
    // buttons by index would reverse them on screen.
    EXPECT_GT(EntryNumber(Entry(1104, 6), "left"), EntryNumber(Entry(1104, 7), "left"));
}

TEST_F(QLMGroupRecordDialogs, TheColourDialogHoldsTheTablesOnlyColourWell)
{
    // Gathered as "dialog:index" over all the rows, so a failure names where a well is extra or
    // missing. A row whose id had no definition would throw in DialogEntries().
    std::vector<std::string> wells;
    for (const QLMCocoaDialogRow& row : QLMCocoaDialogRows())
        for (const CPPropertyValue::Owned& item : DialogEntries(row.id))
            if (EntryNumber(*item, "type") == 22)
                wells.push_back(std::to_string(row.id) + ":" + std::to_string(EntryNumber(*item, "index")));
    EXPECT_EQ(wells, (std::vector<std::string>{"1105:6"}));
}

} // namespace QLMGroupRecordDialogsTest
