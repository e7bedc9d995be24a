/*
 * Runs the resource set pane inside a scripted preferences dialog and checks its buttons,
 * deletion, printing, colours, import and export. Each fixture holds five records, A to E, of
 * eight zero bytes in memory storage. A test queues steps on the dialog; the pane's Run takes them
 * one at a time as hits, and a spent script answers 1, which ends the run. Results are then read
 * from the set, the fake dialog items, the recorded alerts, the recorded drawing or the exported
 * file. List rows count from 0, while records, entries, fields and pages count from 1.
 */
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "storage/CPDataStructure.h"
#include "storage/CPSortableResourceIndex.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/storage/MemoryResourceStorage.h"
#include "tests/ui/CPDataViewerTestSupport.h"
#include "tests/ui/CPFormTestSupport.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPFakeDialogPeers.h"
#include "tests/ui/CPPythonCSV.h"
#include "tests/ui/CPTestDialogDefinitions.h"
#include "ui/CPDialogPeer.h"
#include "ui/appviews/CPResourceSetPane.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace file_cp_resource_set_pane_test {

namespace {

// The shared fakes of a dialog run by its own loop.
using FakeItem = CPFakeDialogItem;
using DialogFactory = CPFakeDialogFactory;

constexpr int32_t kPrefsDialog = 4000;
// Relative item n of the pane is dialog item kP + n: the list, relative 1, is item 8, and relative
// 10 is item 17, the last one.
constexpr int16_t kP = 7; // the pane's first item

// The preferences dialog of the pane: its own 7 items, then the pane's 10.
struct PaneDefinitions : CPTestDialogDefinitions {
    PaneDefinitions()
    {
        std::vector<CPTestDialogItem> items{{1, 1, 400, 360, 80, 20, "OK"}, {2, 3, 300, 360, 80, 20, "Annuler"},
                                            {3, 3, 10, 360, 80, 20},         {4, 3, 100, 360, 80, 20},
                                            {5, 6, 150, 10, 300, 16},        {6, 13, 10, 10, 130, 340},
                                            {7, 20, 150, 30, 340, 1},        {8, 13, 150, 40, 200, 300}};
        // Items 9 to 17 stand in a column 22 points apart, item 9 at 40 and item 17 at 216. Item
        // 13, relative 6, has type 20 instead of 3, so Enabled() leaves it out.
        for (int i = 9; i <= 17; ++i)
            items.push_back({i, i == 13 ? 20 : 3, 360, 40 + 22 * (i - 9), 100, 20});
        Add(kPrefsDialog, "Préférences", 0, 0, 500, 400, 17, items);
    }
};

// Hits to answer, each after its check of the pane's state.
class ScriptedPrefs : public CPPrefsDialog {
public:
    ScriptedPrefs() : CPPrefsDialog(kPrefsDialog, nullptr, false) {}
    int16_t WaitForAction() override
    {
        // Without this answer a test whose steps have run out would leave the pane waiting for
        // ever, so a script need not end with its own hit on item 1.
        if (steps.empty())
            return 1;
        // The step is copied out before it is erased, since a reference into the vector would
        // dangle, and erased before its check runs, so that the check may itself change the steps.
        auto [before, hit] = steps.front();
        steps.erase(steps.begin());
        if (before)
            before();
        return hit;
    }
    std::vector<std::pair<std::function<void()>, int16_t>> steps;
};

// Records A to E in a hand-kept order; "Groupe" has the members of a linked set.
class Grouped : public CPSortableResourceSet {
public:
    Grouped(MemoryResourceStorage& storage) : CPSortableResourceSet(&storage, CPFourCC("CATG"), nullptr, 0, 8) {}
    // With kept at its default of 0, every record whose ID is not 0 may be deleted.
    bool CanDelete(ResID id) override { return id != kept; }
    bool HasLinkedSet() override { return linked != nullptr; }
    CPResourceSet* GetLinkedSet() override { return linked; }
    int16_t CountSubItems(ResID id) override { return id == group ? int16_t(members.size()) : 0; }
    // Positions start at 1, and there is no range check: the caller must stay within
    // CountSubItems.
    ResID GetSubItemAt(ResID, int16_t position) override { return members[size_t(position - 1)]; }
    int16_t CountEntries(bool withSubItems) override
    {
        // Members count only while the group's record is in the set, in line with GetIdAtEntry,
        // which lists them right after that record.
        return int16_t(CountResources() + (withSubItems && HasResource(group) ? members.size() : 0));
    }
    ResID GetIdAtEntry(int16_t entry, bool withSubItems, bool& member) override
    {
        member = false;
        // Counts entry down over the records, and over the members just after their group. With C
        // as the group and X its member, the entries are A, B, C, X, D, E: entry 4 falls to 1 at C
        // and reaches 0 at X, which is returned with member set to true. An entry past the end
        // gives 0 with member false.
        for (int16_t i = 1; i <= CountResources(); ++i) {
            const ResID id = GetIdAtIndex(i, true);
            if (--entry == 0)
                return id;
            if (withSubItems && id == group)
                for (ResID m : members)
                    if (--entry == 0) {
                        member = true;
                        return m;
                    }
        }
        return 0;
    }
    int16_t GetEntryOfId(ResID id, bool withSubItems) override
    {
        for (int16_t e = 1; e <= CountEntries(withSubItems); ++e) {
            bool member = false;
            // Member rows are passed over because their IDs come from the linked set and may equal
            // the ID of a record here. With X under C, D is entry 5 with sub-items and entry 4
            // without; an absent ID gives 0.
            if (GetIdAtEntry(e, withSubItems, member) == id && !member)
                return e;
        }
        return 0;
    }

    bool GetResourceColor(ResID id, CPRGBColor& out) override
    {
        const auto it = colours.find(id);
        // A record without a colour leaves out untouched, so the caller has to go by the result.
        if (it == colours.end())
            return false;
        out = it->second;
        return true;
    }

    ResID kept = 0, group = 0;
    std::map<ResID, CPRGBColor> colours;
    CPResourceSet* linked = nullptr;
    std::vector<ResID> members;
};

// Field 1 is the record's name; fields 2 to 4 are shorts at offsets 0, 2 and 4 of the 8-byte data.
// Their order must match the names in GetFieldName, because print, import and export choose fields
// by these numbers.
constexpr CPSchemaField kFields[] = {
    CPResourceNameField(),
    {CPFourCC("code"), kCPFieldShrt, 0, 2, 2},
    {CPFourCC("taux"), kCPFieldShrt, 2, 2, 2},
    {CPFourCC("rang"), kCPFieldShrt, 4, 2, 2},
};

class CategoryStructure : public CPResourceStructure {
public:
    explicit CategoryStructure(CPResourceSet& set) : CPResourceStructure(&set, 4, kFields, 0, 8) {}
    StringPtr GetFieldName(int16_t field, StringPtr out) override
    {
        static const char* const names[] = {"Nom", "Code", "Taux", "Rang"};
        // The range check guards the array: field 1 reads names[0], field 4 names[3], and any
        // other number gives an empty name.
        return CPSetPString(out, field >= 1 && field <= 4 ? names[field - 1] : "");
    }
};

// The order of the members matters: set takes storage, structure takes set, and pane takes dialog,
// structure and set. Each must stay above its users, so that it is built before them and destroyed
// after them.
struct PaneFixture {
    DialogFactory factory;
    PaneDefinitions definitions;
    MemoryResourceStorage storage;
    Grouped set{storage};
    CategoryStructure structure{set};
    ScriptedPrefs dialog;
    CPResourceSetPane pane{dialog, &structure, 1, CPPString("Catégories"), CPPString("Les catégories"), set};
    CPRecordingPresenter alerts;

    PaneFixture()
    {
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            Str255 n;
            set.AddResource(set.NewUniqueId(), CPSetPString(n, name), "\0\0\0\0\0\0\0\0", 8);
        }
    }
    // Reads the items of the dialog the factory made last, so a test that opened a second dialog
    // would look at that one. An item missing from the dialog makes at() throw instead of
    // returning a blank item.
    FakeItem& Item(int16_t relative) { return *factory.last->items.at(int16_t(kP + relative)); }
    std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        for (int16_t i = 1; i <= set.CountResources(); ++i) {
            Str255 n;
            out.emplace_back(CPPStringView(set.GetNameAtIndex(i, n)));
        }
        return out;
    }
    // The pane's buttons enabled, by relative item.
    std::vector<int16_t> Enabled()
    {
        std::vector<int16_t> out;
        for (int16_t rel : {2, 3, 4, 5, 7, 8, 9, 10})
            if (Item(rel).enabled)
                out.push_back(rel);
        return out;
    }
};

} // namespace

TEST(ResourceSetPane, ButtonsFollowTheSelection)
{
    struct Case {
        const char* what;
        std::set<int> rows;
        std::vector<int16_t> enabled;
    } cases[] = {
        {"nothing selected: new, import and sort", {}, {2, 7, 10}},
        {"one record", {1}, {2, 3, 4, 5, 7, 8, 9, 10}},
        {"two records: no edit nor duplicate", {1, 3}, {2, 5, 7, 8, 9, 10}},
        {"a member row", {3}, {2, 3, 7, 10}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps the selection and button states of one case out of the
        // next.
        PaneFixture f;
        MemoryResourceStorage memberStorage;
        CPResourceSet linked(&memberStorage, CPFourCC("MEMB"), 8);
        Str255 n;
        const ResID x = linked.NewUniqueId();
        linked.AddResource(x, CPSetPString(n, "X"), "\0\0\0\0\0\0\0\0", 8);
        f.set.linked = &linked;
        // The group goes in before Run, so the list is filled with six rows: A, B, C, X, D and E
        // are rows 0 to 5.
        f.set.group = f.set.GetIdAtIndex(3, true); // "C", then its member X at row 3
        f.set.members = {x};
        std::vector<int16_t> seen;
        // The first step selects and answers 0, a hit on no item, which gives the pane a turn to
        // update its buttons. They can only be read in the next step, whose 1 ends the run.
        f.dialog.steps = {{[&] { f.Item(1).selected = c.rows; }, 0}, {[&] { seen = f.Enabled(); }, 1}};
        EXPECT_EQ(f.pane.Run(kP, nullptr), 1) << c.what;
        EXPECT_EQ(seen, c.enabled) << c.what;
    }
}

TEST(ResourceSetPane, DeletingWalksTheSelectionFromTheRowThatTookTheDeletedOnesPlace)
{
    PaneFixture f;
    f.set.kept = f.set.GetIdAtIndex(3, true); // "C" may not go
    // Selects B to E, then hits item 12, the delete button. Once B has gone, C, D and E each move
    // up a row, so row numbers noted beforehand would no longer name the same records.
    f.dialog.steps = {{[&] { f.Item(1).selected = {1, 2, 3, 4}; }, 0}, {nullptr, kP + 5}};
    f.pane.Run(kP, nullptr);
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"A", "C"}));
    Str255 message, name;
    // The expected message is built from the same indexed string the alert is compared with, so
    // the test does not depend on its wording.
    CPGetIndString(258, 6, message);
    CPReplaceParam(message, '1', CPSetPString(name, "C"));
    EXPECT_EQ(f.alerts.shown, std::vector<std::string>{std::string(CPPStringView(message))});
    // One question covers the whole selection, although four records were selected and one was
    // refused.
    ASSERT_EQ(f.alerts.asked.size(), 1u);
    EXPECT_EQ(f.Item(1).CountRows(), 2);
    // Answered no, nothing goes.
    f.alerts.answer = false;
    f.dialog.steps = {{[&] { f.Item(1).selected = {0}; }, 0}, {nullptr, kP + 5}};
    f.pane.Run(kP, nullptr);
    EXPECT_EQ(f.Names().size(), 2u);
}

TEST(ResourceSetPane, PrintedRecordsStackFromTheTopMarginAndATallOnePrintsAlone)
{
    PaneFixture f;
    CPDialogTextListItem list(f.dialog, kP + 1);
    // The pane is not run here, so the test fills the list itself: row r stands for record r + 1.
    list.AddEmptyRows(5);
    for (int r = 0; r < 5; ++r)
        list.SetRowSelected(int16_t(r), true);
    // The page is 200 high and 300 wide, as a Rect gives top, left, bottom, right. Between 25 and
    // 175 there are 150 points for records.
    const Rect page{0, 0, 200, 300};
    struct Case {
        std::vector<int16_t> fields;
        int16_t pages;
    } cases[] = {
        {{1, 2, 3}, 3}, // 66 points a record, two a page between 25 and 175
        {{1}, 1},       // 30 points: all five
        {{1, 2, 3, 4, 1, 2, 3, 4, 1}, 5},
    };
    for (const Case& c : cases) {
        f.pane.SetPrintFields(c.fields, &list);
        int16_t across = 0, down = 0;
        bool flag = true;
        f.pane.GetPageCount(page, across, down, flag);
        EXPECT_EQ(down, c.pages) << c.fields.size();
    }
    f.pane.SetPrintFields({1, 2, 3}, &list);
    CPRecordingGraphicEnv env(page);
    CPPrintPage first(&env);
    first.number = 1;
    f.pane.DrawPage(nullptr, &first, &env, page);
    const auto texts = env.Only("text");
    // The heading, then A and B with their two other fields each.
    ASSERT_EQ(texts.size(), 2u + 2 * 3);
    Str255 label;
    EXPECT_EQ(texts[0].text, CPPStringToUTF8String(f.set.GetItemsLabel(label)));
    EXPECT_EQ(texts[2].text, "A");
    EXPECT_EQ(texts[3].text, "Code : 0");
    // The distances are taken without sign, so the checks hold whichever way the y axis runs. From
    // the heading to A's name is 35 points, and from A's name to B's is 66, the height of one
    // record.
    EXPECT_NEAR(std::abs(texts[2].from.y - texts[0].from.y), 25 + 25 - 15, 0.01);
    EXPECT_NEAR(std::abs(texts[5].from.y - texts[2].from.y), 66, 0.01);

    // A record taller than the page: alone on its page, clipped, the message once.
    f.pane.SetPrintFields({1, 2, 3, 4, 1, 2, 3, 4, 1}, &list);
    for (int16_t p = 1; p <= 5; ++p) {
        CPRecordingGraphicEnv each(page);
        CPPrintPage printed(&each);
        printed.number = p;
        f.pane.DrawPage(nullptr, &printed, &each, page);
        // Page p holds record p alone, so the text after the two of the heading is its name: page
        // 3 gives 'A' + 2, which is "C".
        EXPECT_EQ(each.Only("text")[2].text, std::string(1, char('A' + p - 1)));
    }
    // The alerts of the whole test are counted, so neither the page counts nor the drawing of the
    // other four tall records may show another message.
    EXPECT_EQ(f.alerts.shown.size(), 1u);
}

TEST(ResourceSetPane, RecordsAreDrawnAndPrintedInTheirColour)
{
    PaneFixture f;
    const CPRGBColor red{0xFFFF, 0, 0};
    f.set.colours[f.set.GetIdAtIndex(2, true)] = red; // B
    CPResourceSetPaneList rows(f.dialog, kP + 1, f.pane, f.set);
    const Rect page{0, 0, 200, 300};
    // Each row is drawn into its own environment, so text 0 is that row's first text; at() throws
    // if the row drew none.
    auto rowColour = [&](int16_t row) {
        CPRecordingGraphicEnv env(page);
        rows.DrawRow(env, row, Rect{0, 0, 16, 200}, false);
        return env.Only("text").at(0).color;
    };
    EXPECT_EQ(rowColour(0), (CPRGBColor{0, 0, 0}));
    EXPECT_EQ(rowColour(1), red);

    CPDialogTextListItem list(f.dialog, kP + 2);
    list.AddEmptyRows(5);
    // Five rows are there but only 0 to 2 are selected, so A, B and C print, with the coloured
    // record between two plain ones.
    for (int r = 0; r < 3; ++r)
        list.SetRowSelected(int16_t(r), true);
    f.pane.SetPrintFields({1}, &list);
    CPRecordingGraphicEnv env(page);
    CPPrintPage first(&env);
    f.pane.DrawPage(nullptr, &first, &env, page);
    const auto texts = env.Only("text");
    // Two heading texts, one name for each of three records and one more text; B's name is
    // therefore text 3.
    ASSERT_EQ(texts.size(), 2u + 3 + 1);
    EXPECT_EQ(texts[2].color, (CPRGBColor{0, 0, 0}));
    EXPECT_EQ(texts[3].text, "B");
    EXPECT_EQ(texts[3].color, red);
    EXPECT_EQ(texts[4].color, (CPRGBColor{0, 0, 0})) << "black again after a coloured record";
}

namespace {


// Answers the column dialogs without showing them, choosing fields 1 and 2 and no title line. It
// installs itself when built and puts the previous presenter back when destroyed, so several must
// be destroyed in the reverse order of their creation.
struct NameAndCode : CPImExColumnPresenter {
    NameAndCode() : previous(CPSetImExColumnPresenter(this)) {}
    ~NameAndCode() override { CPSetImExColumnPresenter(previous); }
    bool RunExport(ConstStringPtr, ConstStringPtr, const std::vector<std::string>&, bool& titleLine, bool,
                   std::vector<int16_t>& chosen) override
    {
        titleLine = false;
        chosen = {1, 2};
        return true;
    }
    bool RunExportWithFormat(ConstStringPtr title, ConstStringPtr message, const std::vector<std::string>& fields,
                             bool& titleLine, std::vector<int16_t>& chosen, int16_t& chosenFormat) override
    {
        chosenFormat = format;
        return RunExport(title, message, fields, titleLine, false, chosen);
    }
    bool RunImport(CPFormattedStream&, uint32_t, const std::vector<std::string>&, std::vector<int16_t>& columns,
                   bool& titleLine) override
    {
        columns = {1, 2};
        titleLine = false;
        // Counts import dialogs only, so a test can tell an import refused before the dialog from
        // one that reached it.
        ++runs;
        return true;
    }
    bool RunPrintColumns(const std::vector<std::string>&, std::vector<int16_t>&) override { return false; }
    int runs = 0;
    int16_t format = 1;
    CPImExColumnPresenter* previous;
};

} // namespace

TEST(ResourceSetPane, ImportRefusesAShortSecondLineAndExportWritesTheSelection)
{
    const std::string path = ::testing::TempDir() + "qlm_pane_import.txt";
    struct Case {
        const char* text;
        bool refused;
        size_t records;
    } cases[] = {
        {"F\t1\rG\rH\t3\r", true, 5},
        {"F\t1\rG\t2\rH", false, 8},
    };
    for (const Case& c : cases) {
        PaneFixture f;
        NameAndCode dialogs;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the pane opens the file.
        std::ofstream(path, std::ios::binary) << c.text;
        CPFixedFilePanel panel(path);
        f.dialog.steps = {{nullptr, kP + 7}};
        f.pane.Run(kP, nullptr);
        // No dialog may run for a refused file: the second line is judged before the columns are
        // asked for.
        EXPECT_EQ(dialogs.runs, c.refused ? 0 : 1) << c.text;
        EXPECT_EQ(f.alerts.shown.size(), c.refused ? 1u : 0u) << c.text;
        EXPECT_EQ(f.Names().size(), c.records) << c.text;
    }
    PaneFixture f;
    NameAndCode dialogs;
    CPFixedFilePanel panel(path);
    // Old text in the file shows that an export replaces it instead of adding to it.
    std::ofstream(path, std::ios::binary) << "ancien";
    f.dialog.steps = {{[&] { f.Item(1).selected = {1, 3}; }, 0}, {nullptr, kP + 8}};
    f.pane.Run(kP, nullptr);
    // Rows 1 and 3 are B and D, as no group adds rows here; each code is 0 from the zero bytes of
    // the record.
    EXPECT_EQ(CPReadTextFile(path), "B\t0\rD\t0\r");
    std::filesystem::remove(path);
}

TEST(ResourceSetPane, ExportWritesTheFormatChosen)
{
    const std::string path = ::testing::TempDir() + "qlm_pane_export.csv";
    const struct {
        int16_t format;
        const char* dialect;
    } cases[] = {{2, "delimiter=\";\", strict=True"}, {1, "delimiter=\"\\t\", lineterminator=\"\\r\""}};
    for (const auto& c : cases) {
        PaneFixture f;
        NameAndCode dialogs;
        dialogs.format = c.format;
        CPFixedFilePanel panel(path);
        f.dialog.steps = {{[&] { f.Item(1).selected = {1, 3}; }, 0}, {nullptr, kP + 8}};
        f.pane.Run(kP, nullptr);
        EXPECT_EQ(CPPythonCSVRows(path, c.dialect), "B|0\nD|0\n") << c.format;
    }
    // Checks the raw bytes left by the last case, so format 1 has to stay last in the table.
    EXPECT_EQ(CPReadTextFile(path), "B\t0\rD\t0\r");
    std::filesystem::remove(path);
}

}  // namespace file_cp_resource_set_pane_test
