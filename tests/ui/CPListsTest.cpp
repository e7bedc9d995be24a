// The lists: the model's message tables, the header's fitting, titles,
// sorting and stored forms, the list view's keys, moves and pages, and the
// header view's and cells' geometry, printing and text export.
#include "core/CPBroadcastArray.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "storage/CPHandleStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPTabCrStream.h"
#include "tests/storage/MemoryResourceStorage.h"
#include "tests/ui/CPFormTestSupport.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "ui/lists/CPListHeaderView.h"
#include "ui/lists/CPListWithHeaderView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>

namespace {

// ---- The model

class RecordingList : public CPList {
public:
    int32_t CountLines() const override { return lines; }
    int32_t InsertLines(int32_t count, int32_t first) override
    {
        ops.push_back("insert " + std::to_string(count) + " at " + std::to_string(first));
        lines += count;
        return lines;
    }
    int32_t RemoveLines(int32_t count, int32_t first) override
    {
        ops.push_back("remove " + std::to_string(count) + " at " + std::to_string(first));
        lines -= count;
        return lines;
    }
    void LineChanged(int32_t index) override { ops.push_back("changed " + std::to_string(index)); }
    void RefreshAll() override { ops.push_back("refresh"); }

    int32_t lines = 0;
    std::vector<std::string> ops;
};

constexpr ResType kSetType = CPFourCC("TLST");

// Titles and names in Mac Roman, as the lists keep them.
StringPtr P(const char* utf8, Str255& out) { return CPUTF8StringToPString(utf8, out); }

TEST(ListModel, CollectionMessagesBecomeLineOperations)
{
    struct Case {
        const char* what;
        std::function<void(CPBroadcastArray_T<int32_t>&, CPResourceSet&, RecordingList&)> act;
        std::vector<std::string> ops;
    };
    const std::vector<Case> cases = {
        {"the 5th element appended inserts line 4",
         [](auto& a, auto&, auto& l) {
             l.SetArray(&a);
             l.ops.clear();
             a.AddItem(5);
         },
         {"insert 1 at 4"}},
        {"an element replaced changes its 1-based index",
         [](auto& a, auto&, auto& l) {
             l.SetArray(&a);
             l.ops.clear();
             a.SetItem(2, 9);
         },
         {"changed 2"}},
        {"an element removed, then swapped",
         [](auto& a, auto&, auto& l) {
             l.SetArray(&a);
             l.ops.clear();
             a.RemoveItemAt(3);
             a.SwapItems(1, 2);
         },
         {"remove 1 at 2", "refresh"}},
        {"position 1 of the set deleted removes line 0",
         [](auto&, auto& s, auto& l) {
             l.SetResourceSet(&s);
             l.ops.clear();
             s.DeleteResource(s.GetIdAtIndex(1));
         },
         {"remove 1 at 0"}},
        {"a resource added lands at its position in the set",
         [](auto&, auto& s, auto& l) {
             l.SetResourceSet(&s);
             l.ops.clear();
             Str255 name;
             s.AddResource(30, CPSetPString(name, "Trois"), "x", 1);
         },
         {"insert 1 at 2"}},
        {"a former collection's message changes nothing",
         [](auto& a, auto& s, auto& l) {
             l.SetArray(&a);
             l.SetResourceSet(&s);
             l.ops.clear();
             a.AddItem(7);
             a.RemoveItemAt(1);
         },
         {}},
        {"a collection set twice is followed once",
         [](auto& a, auto&, auto& l) {
             l.SetArray(&a);
             l.SetArray(&a);
             l.ops.clear();
             a.AddItem(8);
         },
         {"insert 1 at 4"}},
    };
    for (const Case& c : cases) {
        CPBroadcastArray_T<int32_t> array;
        for (int32_t v : {1, 2, 3, 4})
            array.AddItem(v);
        MemoryResourceStorage storage;
        CPResourceSet set(&storage, kSetType, -1);
        Str255 name;
        set.AddResource(10, P("Un", name), "a", 1);
        set.AddResource(20, P("Deux", name), "b", 1);
        RecordingList list;
        c.act(array, set, list);
        EXPECT_EQ(list.ops, c.ops) << c.what;
    }
}

TEST(ListModel, BatchesEndOnceAndResynchroniseWithTheArray)
{
    CPBroadcastArray_T<int32_t> array;
    RecordingList list;
    EXPECT_FALSE(list.EndUpdate());
    list.SetArray(&array);
    EXPECT_FALSE(list.BeginUpdate());
    EXPECT_TRUE(list.BeginUpdate());
    list.lines = 0; // lost track meanwhile: the end of the batch counts again
    array.AddItem(1);
    array.AddItem(2);
    list.lines = 0;
    EXPECT_TRUE(list.EndUpdate());
    EXPECT_EQ(list.lines, 2);
    EXPECT_FALSE(list.EndUpdate());
    list.ops.clear();
    list.SetCanMoveLines(true);
    EXPECT_EQ(list.ops, std::vector<std::string>{"refresh"});
}

// ---- The header

class TestHeader : public CPListHeader {
public:
    CPListView* GetListView() const override { return list; }
    bool GetSortInfo(CPListHeaderColumnID& c1, bool& a1, CPListHeaderColumnID& c2, bool& a2) const override
    {
        if (!sorted)
            return false;
        c1 = primary;
        a1 = primaryAscending;
        c2 = secondary;
        a2 = secondaryAscending;
        return true;
    }
    bool SortByColumn(CPListHeaderColumnID p, bool pa, CPListHeaderColumnID s, bool sa) override
    {
        primary = p;
        primaryAscending = pa;
        secondary = s;
        secondaryAscending = sa;
        return CPListHeader::SortByColumn(p, pa, s, sa);
    }

    CPListView* list = nullptr;
    bool sorted = false;
    CPListHeaderColumnID primary = 0, secondary = 0;
    bool primaryAscending = true, secondaryAscending = true;
};

constexpr CPListHeaderStyle kProportional = 0;
constexpr CPListHeaderStyle kElastic = 0x0100;
constexpr CPListHeaderStyle kFixed = 0x0800;

void Add(CPListHeader& header, CPListHeaderColumnID id, uint16_t width, uint16_t min, CPListHeaderStyle style,
         const char* title = "Colonne", bool visible = true)
{
    Str255 text;
    header.AddColumn(id, visible, width, min, 2000, P(title, text), style);
}

uint16_t WidthOf(const CPListHeader& header, uint32_t position)
{
    CPListHeaderItem item;
    header.GetColumn(position, item);
    return item.width;
}

TEST(ListHeader, FittingSharesTheWidthAndLeavesNarrowColumnsOutForDisplayOnly)
{
    struct Case {
        int16_t width;
        bool secondShown;
        uint16_t first, second;
    } cases[] = {
        {412, true, 100, 300}, // ample: the elastic column takes the free room
        {132, true, 70, 50},   // tight: the elastic one at its minimum
        {72, false, 60, 0},    // too narrow: the elastic one is left out
    };
    for (const Case& c : cases) {
        TestHeader header;
        Add(header, 1, 100, 20, kProportional);
        Add(header, 2, 200, 50, kElastic);
        header.FitColumns(c.width);
        EXPECT_EQ(header.IsColumnShown(2), c.secondShown) << c.width;
        EXPECT_EQ(WidthOf(header, 1), c.first) << c.width;
        if (c.secondShown) {
            EXPECT_EQ(WidthOf(header, 2), c.second) << c.width;
        }
        // The user's layout stays: both columns are still stored as visible.
        EXPECT_TRUE(header.IsColumnVisible(1) && header.IsColumnVisible(2)) << c.width;
        EXPECT_EQ(header.CountVisibleColumns(), c.secondShown ? 2u : 1u);
        EXPECT_EQ(header.GetFittedWidth(), c.width - 12);
    }
    // Widening the list again brings the column back with its wanted width.
    TestHeader header;
    Add(header, 1, 100, 20, kProportional);
    Add(header, 2, 200, 50, kElastic);
    header.FitColumns(72);
    header.FitColumns(412);
    EXPECT_TRUE(header.IsColumnShown(2));
    EXPECT_EQ(WidthOf(header, 2), 300);
    EXPECT_EQ(header.ColumnAtX(150), 2u);
}

TEST(ListHeader, FixedColumnsWiderThanTheListLeaveTheLastAtZero)
{
    TestHeader header;
    Add(header, 1, 300, 0, kFixed);
    Add(header, 2, 50, 0, kProportional);
    header.FitColumns(212);
    EXPECT_EQ(WidthOf(header, 1), 300);
    EXPECT_EQ(WidthOf(header, 2), 0);
}

TEST(ListHeader, GeometryCountsShownColumnsOnly)
{
    TestHeader header;
    Add(header, 10, 50, 0, kFixed);
    Add(header, 20, 50, 0, kFixed, "Cachée", false);
    Add(header, 30, 50, 0, kFixed);
    EXPECT_EQ(header.FindColumn(30), 3u);
    EXPECT_EQ(header.FindColumn(99), 0u);
    EXPECT_EQ(header.ColumnAtX(60), 3u);
    EXPECT_EQ(header.ColumnAtX(500), 4u);
    EXPECT_EQ(header.GetColumnLeft(3), 50);
    EXPECT_EQ(header.GetVisiblePosition(20), 0u);
    EXPECT_EQ(header.GetVisiblePosition(30), 2u);
    EXPECT_FALSE(header.SetColumnVisible(1, true));
    EXPECT_FALSE(header.SetColumnTitle(0, nullptr));
    EXPECT_EQ(header.GetColumnId(4), 0);
    EXPECT_THROW(header.MoveColumn(1, 9), CPException);
}

class HeardMessages : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override
    {
        heard.push_back({subCode, data ? *static_cast<int32_t*>(data) : 0});
        (void)code;
    }
    std::vector<std::pair<int32_t, int32_t>> heard;
};

TEST(ListHeader, DefineColumnKeepsALoadedLayoutAndTheListKeepsItsLimits)
{
    TestHeader header;
    Str255 t;
    // The stored layout: 3 before 1, 1 hidden and too wide for the new limits.
    Add(header, 3, 80, 0, kFixed, "Trois");
    Add(header, 1, 500, 0, kFixed, "Un", false);
    HeardMessages listener;
    header.AddListener(&listener);
    header.DefineColumn(1, false, true, 100, 20, 200, P("Un", t), kFixed, 0);
    header.DefineColumn(2, false, true, 60, 20, 200, P("Deux", t), kFixed, 1);
    header.DefineColumn(3, true, true, 10, 50, 90, P("Trois", t), kFixed, 0);
    header.DefineColumn(4, false, false, 60, 20, 200, P("Quatre", t), kFixed, 99);
    std::vector<CPListHeaderColumnID> order;
    for (uint32_t p = 1; p <= header.CountColumns(); ++p)
        order.push_back(header.GetColumnId(p));
    EXPECT_EQ(order, (std::vector<CPListHeaderColumnID>{3, 2, 1, 4}));
    EXPECT_FALSE(header.IsColumnVisible(3)); // column 1, now at position 3, stays hidden
    EXPECT_EQ(WidthOf(header, 3), 200);                       // clamped into the new maximum
    EXPECT_TRUE(header.IsColumnVisible(1));                   // column 3: forced visible
    EXPECT_EQ(WidthOf(header, 1), 80);
    EXPECT_FALSE(header.IsColumnVisible(4));
    EXPECT_EQ(listener.heard.front(), (std::pair<int32_t, int32_t>{kCPListColumnChanged, 2}));
}

TEST(ListHeader, TitlesHaveACompactFormAndPicturesKeepTheirName)
{
    struct Case {
        const char* title;
        const char* compact;
    } cases[] = {
        {"Taux de TVA [Taux]", "Taux"}, {"Montant (EUR)", "Montant"}, {"Date", "Date"}, {"Note []", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPListColumnName(c.title, true), c.compact) << c.title;
    EXPECT_EQ(CPListColumnName("Montant (EUR)", false), "Montant (EUR)");

    TestHeader header;
    Add(header, 4, 18, 18, kFixed, "Note [N]");
    Str255 t, name;
    ASSERT_TRUE(header.SetColumnImage(1, P("header_note.tiff", t)));
    header.GetColumnTitle(1, t);
    EXPECT_EQ(CPPStringView(t), "Note [header_note.tiff]");
    CPListHeaderColumnID id = 0;
    bool visible = false;
    header.GetColumnName(1, id, visible, name);
    EXPECT_EQ(CPPStringView(name), "Note");
    // 31 characters with "[" at 30: one character of the picture and no bracket.
    Add(header, 5, 18, 18, kFixed, "abcdefghijklmnopqrstuvwxyzABC[D");
    header.SetColumnImage(2, P("pic.tiff", t));
    header.GetColumnTitle(2, t);
    EXPECT_EQ(CPPStringView(t), "abcdefghijklmnopqrstuvwxyzABC[p");
}

TEST(ListHeader, TitleClicksReverseOrDemoteTheSortColumns)
{
    struct Case {
        CPListHeaderColumnID clicked;
        uint16_t modifiers;
        CPListHeaderColumnID p;
        bool pa;
        CPListHeaderColumnID s;
        bool sa;
    } cases[] = {
        {2, 0, 2, false, 2, true},             // the primary reversed
        {7, 0, 7, true, 2, true},              // another column becomes primary, the former one secondary
        {5, kCPOptionKey, 2, true, 5, true},   // Option on the secondary reverses it
        {7, kCPOptionKey, 2, true, 7, false},  // Option on another makes it secondary
    };
    for (const Case& c : cases) {
        struct Keys : CPPlatformServices {
            uint16_t held = 0;
            uint16_t KeyModifiers() override { return held; }
        };
        auto keys = std::make_unique<Keys>();
        keys->held = c.modifiers;
        CPSetPlatformServices(std::move(keys));
        TestHeader header;
        header.sorted = true;
        header.primary = 2;
        header.primaryAscending = true;
        header.secondary = 5;
        header.secondaryAscending = false;
        header.ClickColumn(c.clicked);
        EXPECT_EQ(header.primary, c.p) << c.clicked << " " << c.modifiers;
        EXPECT_EQ(header.primaryAscending, c.pa) << c.clicked << " " << c.modifiers;
        EXPECT_EQ(header.secondary, c.s) << c.clicked << " " << c.modifiers;
        EXPECT_EQ(header.secondaryAscending, c.sa) << c.clicked << " " << c.modifiers;
        CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    }
    TestHeader unsorted;
    unsorted.ClickColumn(3);
    EXPECT_EQ(unsorted.primary, 3);
    EXPECT_TRUE(unsorted.primaryAscending);
}

TEST(ListHeader, ThePersistentFormIsVersionedAndVersion2IsRefused)
{
    TestHeader header;
    Add(header, 1, 100, 20, kProportional, "Libellé");
    Str255 font;
    header.SetFont(P("Lucida Grande", font), 11);
    CPHandleStream stream;
    const CPDataFormat swapped = CPMacResourceDataFormat();
    header.WriteToStream(stream, &swapped);
    EXPECT_EQ(stream.GetLength(), 12u + 2 * 48);
    stream.SetMarker(0, kCPFromStart);
    TestHeader back;
    back.ReadFromStream(stream, &swapped);
    ASSERT_EQ(back.CountColumns(), 2u);
    EXPECT_EQ(WidthOf(back, 1), 100);
    EXPECT_EQ(back.GetFontSize(12), 11);
    // Version 2 in the first 4 bytes: error 6, the header unchanged.
    stream.SetMarker(0, kCPFromStart);
    const uint32_t two = CPSwap32(2);
    uint32_t count = 4;
    stream.Write(&two, count);
    stream.SetMarker(0, kCPFromStart);
    try {
        back.ReadFromStream(stream, &swapped);
        ADD_FAILURE() << "version 2 was read";
    } catch (CPErrorCode code) {
        EXPECT_EQ(code, 6);
    }
    EXPECT_EQ(back.CountColumns(), 2u);
}

// Three columns as the operation list keeps them, in a document's byte order.
void WriteThreeColumns(CPResourceSet& set, ResID id)
{
    TestHeader header;
    Str255 t;
    header.AddColumn(2, true, 70, 45, 100, P("Date d'opération [Date]", t), 0);
    header.AddColumn(7, false, 50, 20, 2000, P("Libellé", t), 256);
    header.AddColumn(20, true, 90, 20, 400, P("Montant", t), 1);
    CPListHeaderItem item;
    header.GetColumn(3, item);
    item.width = 93;
    header.GetItems().SetItem(3, item);
    CPWriteListLayout(set, id, P("Liste des opérations (colonnes)", t), header.GetItems());
}

TEST(ListHeader, LayoutsAreStoredWithTheirCountAndReadWithoutIt)
{
    MemoryResourceStorage storage(CPMacResourceDataFormat());
    CPResourceSet set(&storage, CPFourCC("LCOL"), -1);
    WriteThreeColumns(set, 10000);
    const std::string bytes = storage.Bytes(CPFourCC("LCOL"), 10000);
    ASSERT_EQ(bytes.size(), 146u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\0\x03", 2));
    TestHeader back;
    ASSERT_TRUE(CPReadListLayout(set, 10000, back.GetItems()));
    ASSERT_EQ(back.CountColumns(), 3u);
    Str255 t;
    back.GetColumnTitle(1, t);
    EXPECT_EQ(CPPStringToUTF8String(t), "Date d'opération [Date]");
    EXPECT_EQ(WidthOf(back, 3), 93);
    // A record of five items without a count (240 bytes) reads as 5 columns.
    Str255 name;
    set.AddResource(5, P("Ancienne", name), bytes.data() + 2, 48 * 3);
    std::string five = bytes.substr(2) + bytes.substr(2, 96);
    set.WriteResourceRaw(5, CPMacResourceDataFormat(), five.data(), int32_t(five.size()));
    ASSERT_TRUE(CPReadListLayout(set, 5, back.GetItems()));
    EXPECT_EQ(back.CountColumns(), 5u);
    EXPECT_EQ(back.GetColumnId(4), 2);
    EXPECT_FALSE(CPReadListLayout(set, 77, back.GetItems()));
    EXPECT_EQ(back.CountColumns(), 0u);
}

// ---- The list views

// Scripts the mouse of the tracking loops: each CPStillDown moves the
// mouse to the next point and answers true, until none is left.
class TrackingFactory : public CPFormRecordingFactory {
public:
    bool StillDown() override
    {
        if (path.empty())
            return false;
        if (tracked)
            tracked->mouse = path.front();
        path.pop_front();
        return true;
    }
    std::deque<Point> path;
    CPRecordingView* tracked = nullptr;
};

class TestList : public CPListWithHeaderView {
public:
    TestList(CPListHeader& header, int16_t height = 200)
        : CPListWithHeaderView(nullptr, nullptr, 1, 0, 0, 300, height, 0, header), fHeader(header)
    {
    }
    CPListHeader& GetHeader() const override { return fHeader; }
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override
    {
        const auto it = texts.find({line, column});
        CPSetPString(text, it == texts.end() ? std::string() : it->second);
    }
    std::map<std::pair<int32_t, CPListHeaderColumnID>, std::string> texts;

private:
    CPListHeader& fHeader;
};

std::set<int32_t> Selected(const CPRecordingListPeer& peer) { return peer.selected; }

TEST(ListView, KeysMoveTheSelectionByLinesAndPages)
{
    struct Case {
        const char* what;
        std::set<int32_t> before;
        int16_t key;
        uint16_t modifiers;
        std::set<int32_t> after;
    } cases[] = {
        {"Down with nothing selected selects the last line", {}, kCPKeyDown, 0, {29}},
        {"Up with nothing selected selects the first", {}, kCPKeyUp, 0, {0}},
        {"Shift-Up on line 0 keeps it alone", {0}, kCPKeyUp, kCPShiftKey, {0}},
        {"Shift-Down grows by the line after the last", {3, 4}, kCPKeyDown, kCPShiftKey, {3, 4, 5}},
        {"Shift-Down on the last line acts as Down", {28, 29}, kCPKeyDown, kCPShiftKey, {29}},
        {"Page down moves by the pane's height over the line height", {2}, kCPKeyPageDown, 0, {12}},
        {"Page down near the end stops at the last line", {25}, kCPKeyPageDown, 0, {29}},
        {"Page up near the top stops at the first", {4}, kCPKeyPageUp, 0, {0}},
        {"Home leaves the selection", {7}, kCPKeyHome, 0, {7}},
    };
    for (const Case& c : cases) {
        CPFormRecordingFactory factory;
        TestHeader header;
        TestList list(header, 160);
        CPRecordingListPeer& peer = *factory.lastList;
        peer.lines = 30;
        peer.selected = c.before;
        EXPECT_TRUE(list.HandleKey(c.key, c.modifiers)) << c.what;
        EXPECT_EQ(Selected(peer), c.after) << c.what;
    }
    CPFormRecordingFactory factory;
    TestHeader header;
    TestList empty(header);
    EXPECT_TRUE(empty.HandleKey(kCPKeyDown, 0));
    EXPECT_TRUE(factory.lastList->selected.empty());
    EXPECT_FALSE(empty.HandleKey('a', 0));
}

TEST(ListView, MovedLinesLandTogetherAroundTheDestination)
{
    struct Case {
        std::vector<int64_t> rows;
        int32_t destination;
        std::vector<int32_t> order;
    } cases[] = {
        {{2, 5}, 0, {2, 5, 0, 1, 3, 4, 6}},
        {{0, 1}, 4, {2, 3, 0, 1, 4, 5, 6}},
        {{1}, 8, {0, 1, 2, 3, 4, 5, 6}}, // beyond the lines: nothing moves
    };
    auto fill = [](CPBroadcastArray_T<int32_t>& array, TestList& list) {
        for (int32_t v = 0; v < 7; ++v)
            array.AddItem(v);
        list.SetArray(&array);
    };
    for (const Case& c : cases) {
        CPFormRecordingFactory factory;
        TestHeader header;
        TestList list(header);
        CPBroadcastArray_T<int32_t> array;
        fill(array, list);
        list.MoveLines(c.rows, c.destination);
        std::vector<int32_t> order;
        for (uint32_t i = 1; i <= array.GetCount(); ++i) {
            int32_t v = 0;
            array.GetItem(i, v);
            order.push_back(v);
        }
        EXPECT_EQ(order, c.order) << c.destination;
    }
    // The selection moves the same way and is left deselected.
    CPFormRecordingFactory factory;
    TestHeader header;
    TestList list(header);
    CPBroadcastArray_T<int32_t> array;
    fill(array, list);
    factory.lastList->selected = {2, 5};
    list.MoveSelectedLines(0);
    int32_t first = 0, second = 0;
    array.GetItem(1, first);
    array.GetItem(2, second);
    EXPECT_EQ(std::make_pair(first, second), std::make_pair(2, 5));
    EXPECT_FALSE(list.HasSelectedLines());
}

TEST(ListView, LinesArePrintedPageByPage)
{
    CPFormRecordingFactory factory;
    TestHeader header;
    TestList list(header);
    factory.lastList->lines = 25;
    factory.lastList->lineHeight = 10;
    const Rect page{0, 0, 100, 200};
    int16_t across = 0, down = 0;
    bool flag = true;
    list.CPListView::GetPageCount(page, across, down, flag);
    EXPECT_EQ(std::make_tuple(across, down, flag), std::make_tuple(int16_t(1), int16_t(3), false));
    EXPECT_EQ(list.FirstLineOfPage(1), 1);
    EXPECT_EQ(list.LastLineOfPage(3, page, 21), 25);
    factory.lastList->lineHeight = 0;
    list.CPListView::GetPageCount(page, across, down, flag);
    EXPECT_EQ(down, 0);
    // The printed title band is the line height + 2: 20 for lines of 18.
    factory.lastList->lineHeight = 18;
    EXPECT_EQ(list.GetHeaderHeight(), 20);
}

TEST(ListView, SelectAllAndResetColumnsAreAlwaysEnabled)
{
    CPFormRecordingFactory factory;
    TestHeader header;
    Add(header, 1, 50, 0, kFixed);
    TestList list(header);
    HeardMessages listener;
    list.CPListView::AddListener(&listener);
    bool enabled = false, marked = true;
    EXPECT_TRUE(list.GetCommandStatus(16, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(list.GetCommandStatus(600, enabled, marked));
    EXPECT_FALSE(list.GetCommandStatus(15, enabled, marked));
    EXPECT_TRUE(list.DoCommand(16));
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_TRUE(list.DoCommand(600));
    EXPECT_EQ(header.CountColumns(), 0u);
}

// ---- Header view, cells, printing and text

class TestHeaderView : public CPListHeaderView {
public:
    TestHeaderView(CPListHeader& header, CPListView* list)
        : CPListHeaderView(header, nullptr, nullptr, 2, 0, 0, 600, 20, 0), fList(list)
    {
    }
    CPListView* GetListView() const override { return fList; }

private:
    CPListView* fList;
};

TEST(ListHeaderView, EdgesResizeTheColumnBeforeThemAndTitlesMoveColumns)
{
    TrackingFactory factory;
    TestHeader header;
    for (CPListHeaderColumnID id = 1; id <= 5; ++id)
        Add(header, id, 100, 10, kFixed);
    TestHeaderView view(header, nullptr);
    factory.tracked = factory.lastView;
    CPRecordingGraphicEnv env(Rect{0, 0, 20, 400});
    // 2 points right of column 2's left edge: the edge of column 1.
    uint32_t position = 0;
    bool onEdge = false;
    EXPECT_EQ(view.EdgeColumnAt(102, position, onEdge), 1u);
    EXPECT_TRUE(onEdge);
    Rect valid;
    view.AdjustCursor(Point{5, 102}, valid);
    EXPECT_EQ(factory.cursor, kCPCursorResizeColumn);
    factory.path = {Point{5, 130}, Point{5, 140}};
    view.Click(env, Point{5, 102}, 1, 1, 0);
    EXPECT_EQ(WidthOf(header, 1), 140);
    // The title of column 2 dropped on column 3 swaps them; on 5, it lands at 4.
    factory.path = {Point{5, 270}, Point{5, 300}};
    view.TrackColumnMove(env, 2, Point{5, 200});
    EXPECT_EQ(header.GetColumnId(2), 3);
    EXPECT_EQ(header.GetColumnId(3), 2);
    factory.path = {Point{5, 490}};
    view.TrackColumnMove(env, 2, Point{5, 200});
    std::vector<CPListHeaderColumnID> order;
    for (uint32_t p = 1; p <= 5; ++p)
        order.push_back(header.GetColumnId(p));
    EXPECT_EQ(order, (std::vector<CPListHeaderColumnID>{1, 2, 4, 3, 5}));
    // An elastic column keeps the arrow over its edges.
    TestHeader elastic;
    Add(elastic, 1, 100, 10, kElastic);
    Add(elastic, 2, 100, 10, kFixed);
    TestHeaderView other(elastic, nullptr);
    other.AdjustCursor(Point{5, 98}, valid);
    EXPECT_EQ(factory.cursor, kCPCursorArrow);
}

// The text a cell of the list of that width and style draws of text, kept in the list for a reader.
std::string DrawnCell(TestList& list, const char* text, int16_t width, CPListHeaderStyle style)
{
    list.texts[{1, 9}] = text;
    CPRecordingGraphicEnv env(Rect{0, 0, 200, 300});
    list.DrawCell(env, 1, 9, Rect{0, 0, 16, width}, style, false);
    std::string drawn;
    for (const auto& call : env.Only("text"))
        drawn += call.text;
    return drawn;
}

// A text cut to its cell (the cell less its reserve) is marked "…" where it was cut, whatever the column's cut, and
// the line's text (what a reader reads) keeps it whole; a text that fits is drawn as it is.
TEST(ListCells, ATextCutToItsCellIsMarkedWhereItWasCut)
{
    struct Case {
        int16_t width;
        const char* text;
        CPListHeaderStyle style;
        std::string drawn;
    } cases[] = {
        {13, "AB", 0, "…"},          // 13 points offer 5: the mark alone
        {10, "AB", 0, "AB"},            // a narrow cell keeps its whole width
        {18, "ABCD", 0, "A…"},       // 10 points: one character of 5 and the mark
        {18, "AB", 0, "AB"},            // a text that fits is not marked
        {18, "ABCD", 4, "…D"},       // cut at the start, marked there
        {18, "ABCD", 8, "A…"},       // the second cut at the end
        {18, "ABCD", 12, "A…"},      // and the one with an ellipsis, with the same mark
        {18, "AB", 3, ""},              // style 3 draws no text
        {108, "Boulangerie Durand et Fils", 0, "Boulangerie Durand …"},
    };
    for (const Case& c : cases) {
        CPFormRecordingFactory factory;
        TestHeader header;
        TestList list(header);
        EXPECT_EQ(DrawnCell(list, c.text, c.width, c.style), c.drawn) << c.width << " " << c.text;
        Str255 whole;
        list.GetCellText(1, 9, whole);
        EXPECT_EQ(CPPStringToUTF8String(whole), c.text);
    }
}

// A figure wider than its cell is never drawn as a shorter number, whatever the column's cut: "###" marks it,
// and the line's text (what a reader reads) keeps it whole. A figure that fits and a word are drawn as before.
TEST(ListCells, AFigureTooWideIsMarkedCutNeverShortened)
{
    struct Case {
        int16_t width;
        const char* text;
        CPListHeaderStyle style;
        std::string drawn;
    } cases[] = {
        {60, "-999999996247,99", 1, "###"},     // 52 points offer 10 characters: right-aligned, cut at its end
        {100, "-999 999 996 247,99", 4, "###"}, // cut at its start, with thousands separators
        {60, "-999999996247,99", 12, "###"},    // with an ellipsis
        {100, "-999999996247,99", 1, "-999999996247,99"}, // 92 points offer 18: drawn whole
        {20, "1234,56", 1, "##"},               // 12 points: as many marks as fit
        {8, "1234,56", 1, "#"},                 // a narrow cell keeps its whole width
        {4, "1234,56", 1, ""},                  // a cell too narrow for one mark is left empty
        {100, "-1234,56", 1, "-1234,56"},       // a figure that fits is drawn whole
        {48, "02/01/27", 1, "02/01/27"},        // a date that fits is drawn whole
        {38, "02/01/27", 1, "###"},             // one that does not is marked as a figure is, never "02/01/2"
        {38, "02/01/2027", 0, "###"},           // whatever its column's cut
        {48, "Loyer de janvier", 0, "Loyer d…"}, // a word is cut as the column says, marked
        {48, "12/01/2027 x", 0, "12/01/2…"},    // so is a text that is not a figure
    };
    for (const Case& c : cases) {
        CPFormRecordingFactory factory;
        TestHeader header;
        TestList list(header);
        EXPECT_EQ(DrawnCell(list, c.text, c.width, c.style), c.drawn) << c.width << " " << c.text;
        Str255 whole;
        list.GetCellText(1, 9, whole);
        EXPECT_EQ(CPPStringToUTF8String(whole), c.text);
    }
}

// A month's name wider than its cell is written short, "Nov.", where that fits, before it is cut; the line's text
// keeps the whole name. Only a month's name alone: a label that begins with one is cut as any text.
TEST(ListCells, AMonthsNameTooWideIsWrittenShort)
{
    struct Case {
        int16_t width;
        const char* text;
        std::string drawn;
    } cases[] = {
        {48, "Novembre", "Novembre"},          // 40 points offer 8 characters: whole
        {40, "Novembre", "Nov."},              // 32 offer 6: "Novem…" before
        {40, "D\x8E" "cembre", "D\xC3\xA9" "c."},
        {40, "Septembre", "Sept."},
        {20, "Novembre", "N\xE2\x80\xA6"},      // too narrow for "Nov." too: cut
        {40, "Novembre loyer", "Novem\xE2\x80\xA6"}, // not a month's name alone
    };
    for (const Case& c : cases) {
        CPFormRecordingFactory factory;
        TestHeader header;
        TestList list(header);
        EXPECT_EQ(DrawnCell(list, c.text, c.width, 0), c.drawn) << c.width << " " << c.text;
        Str255 whole;
        list.GetCellText(1, 9, whole);
        EXPECT_EQ(std::string(CPPStringView(whole)), c.text);
    }
}

TEST(ListCells, ALineIsOneRecordOfItsShownColumns)
{
    CPFormRecordingFactory factory;
    TestHeader header;
    Add(header, 1, 50, 0, kFixed);
    Add(header, 2, 50, 0, kFixed, "Cachée", false);
    Add(header, 3, 50, 0, kFixed);
    Add(header, 4, 50, 0, kFixed);
    TestList list(header);
    list.texts = {{{1, 1}, "A"}, {{1, 2}, "X"}, {{1, 3}, "B"}, {{1, 4}, "C"},
                  {{2, 1}, "Tab\there"}, {{2, 3}, "Line\rbreak"}, {{2, 4}, "Feed\nend"}};
    CPHandleStream out;
    {
        CPTabCrStream stream(out);
        list.WriteLineText(1, stream);
        list.WriteLineText(2, stream);
    }
    std::string text(out.GetLength(), '\0');
    out.SetMarker(0, kCPFromStart);
    uint32_t count = uint32_t(text.size());
    out.Read(text.data(), count);
    // A TAB, CR or LF inside a cell is a space: each line stays one record of three fields.
    EXPECT_EQ(text, "A\tB\tC\rTab here\tLine break\tFeed end\r");
    TestHeader none;
    TestList empty(none);
    CPHandleStream nothing;
    {
        CPTabCrStream stream(nothing);
        empty.WriteLineText(1, stream);
    }
    EXPECT_EQ(nothing.GetLength(), 0u);
    // Written for the decoder when asked: the layout and the text of the line.
    if (const char* dir = std::getenv("QLM_LISTS_OUT")) {
        MemoryResourceStorage storage(CPMacResourceDataFormat());
        CPResourceSet set(&storage, CPFourCC("LCOL"), -1);
        WriteThreeColumns(set, 10000);
        std::ofstream(std::string(dir) + "/lcol.bin", std::ios::binary) << storage.Bytes(CPFourCC("LCOL"), 10000);
        std::ofstream(std::string(dir) + "/line.txt", std::ios::binary) << text;
    }
}

TEST(ListCells, APrintedPageHasItsTitleBandAndFramedLines)
{
    CPFormRecordingFactory factory;
    TestHeader header;
    Add(header, 1, 60, 0, kFixed, "Libellé");
    TestList list(header);
    factory.lastList->lines = 3;
    factory.lastList->lineHeight = 18;
    list.texts[{1, 1}] = "Loyer";
    CPRecordingGraphicEnv env(Rect{0, 0, 400, 300}, true);
    CPPrintPage page(&env);
    page.pageRect = Rect{0, 0, 400, 300};
    list.DrawPage(nullptr, &page, &env, page.pageRect);
    std::vector<std::string> texts;
    for (const auto& call : env.Only("text"))
        texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Libellé", "Loyer"}));
    // The band from 0 to 20 is framed, then the lines from 19 to the bottom.
    const auto frames = env.Only("frame");
    ASSERT_GE(frames.size(), 2u);
    EXPECT_DOUBLE_EQ(frames.back().rect.height - frames.front().rect.height, 400 - 19 - 20);
}

} // namespace
