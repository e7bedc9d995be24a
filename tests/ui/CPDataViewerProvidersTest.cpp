/*
 * Checks what a list viewer shows and exchanges when a provider feeds it from a resource set or a
 * record structure: cells, change messages, deletions, colours, column looks, and text that is
 * copied, pasted, imported and exported. Most tests build a Modes value, lay a provider over its
 * set and schema, and attach that to a CPViewerFixture when the viewer itself matters.
 * ScriptedColumns answers the column dialogs while it lives, so it must exist before the call that
 * would open one. Record indexes and fields count from 1, the viewer's lines from 0. Text in the
 * records is Mac Roman, so 8F is è and 8E is é.
 */
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPSortableResourceIndex.h"
#include "storage/CPSortedResourceIndex.h"
#include "storage/CPTabCrStream.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/storage/MemoryResourceStorage.h"
#include "storage/CPDataStructure.h"
#include "tests/ui/CPDataViewerTestSupport.h"
#include "tests/ui/CPPythonCSV.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "ui/dataviewer/CPDataViewerResourceProvider.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace file_cp_data_viewer_providers_test {

namespace {

constexpr ResType kModes = CPFourCC("MODE");
constexpr int32_t kModeSize = 98;

// The array of 5 takes only literals of four characters plus the final zero; a code of another
// length does not compile.
constexpr OSType C(const char (&s)[5]) { return CPFourCC(s); }

// Fields of the account's payment-mode record (98 bytes).
constexpr CPSchemaField kModeFields[] = {
    CPResourceNameField(),
    {C("type"), kCPFieldEnum, 22, 1, 1},
    {C("ncrt"), kCPFieldPStr, 24, 21, 21},
    {C("ecrt"), kCPFieldDate, 46, 8, 4},
    {C("rsep"), kCPFieldBool, 23, 1, 1},
    {C("colr"), kCPFieldShrt, 8, 2, 2},
};
// Must equal the number of entries in kModeFields, because the structure reads that many and
// GetFieldName uses it as its upper bound.
constexpr int16_t kModeFieldCount = 6;

class ModeStructure : public CPResourceStructure {
public:
    explicit ModeStructure(CPResourceSet& set) : CPResourceStructure(&set, kModeFieldCount, kModeFields, 0, 98) {}
    StringPtr GetFieldName(int16_t field, StringPtr out) override
    {
        // In the order of kModeFields. Fields count from 1, so field 3 takes names[2], "No carte";
        // a number outside 1 to 6 gives an empty name.
        static const char* const names[] = {"Nom", "Type", "No carte", "Date d'expiration", "Relev\x8E s\x8Epar\x8E",
                                            "Couleur"};
        return CPSetPString(out, field >= 1 && field <= kModeFieldCount ? names[field - 1] : "");
    }
};

// The payment modes of an account, in a hand-kept order or sorted by name.
template <class Set> struct Modes {
    // The order of these members matters: the set is built on the storage's address and the schema
    // on the set, and members are initialised in the order they are declared.
    MemoryResourceStorage storage;
    Set set;
    ModeStructure schema{set};

    // The arguments after storage and type go straight to the set's constructor, since the
    // hand-kept and the sorted set take different ones.
    template <class... Args> explicit Modes(Args... args) : set(&storage, kModes, args...) {}
    ResID Add(const std::string& name, const std::string& card = "")
    {
        Str255 n;
        CPSetPString(n, name);
        const ResID id = set.NewUniqueId();
        std::vector<unsigned char> record(kModeSize, 0);
        record[22] = 2; // the type
        // The card is a Pascal string in 21 bytes: its length at offset 24, its characters from
        // 25. "FR76" puts 4 at 24 and its letters at 25 to 28. Nothing is checked here, so a card
        // must have at most 20 characters to stay inside its field.
        record[24] = uint8_t(card.size());
        std::copy(card.begin(), card.end(), record.begin() + 25);
        set.AddResource(id, n, record.data(), kModeSize);
        return id;
    }
};
using HandKept = Modes<CPSortableResourceSet>;
using ByName = Modes<CPSortedResourceSet>;
// Returned as a temporary, which C++17 builds directly in the caller's variable. This matters
// because the schema keeps pointing to the set beside it; a copied Modes would have a schema tied
// to the old set.
HandKept MakeHandKept() { return HandKept(nullptr, ResID(0), kModeSize); }

struct HeardData : CPListener {
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override
    {
        if (code != kCPDataProviderMessage)
            return;
        std::vector<int32_t> values;
        // A move carries two int16_t values, from and to, while the other messages with data carry
        // one int32_t. The cast must follow the subcode; a message without data is noted with an
        // empty list.
        if (subCode == kCPDataItemMoved) {
            values = {static_cast<int16_t*>(data)[0], static_cast<int16_t*>(data)[1]};
        } else if (data) {
            values = {*static_cast<int32_t*>(data)};
        }
        heard.emplace_back(subCode, values);
    }
    std::vector<std::pair<int32_t, std::vector<int32_t>>> heard;
};

std::string Cell(CPDataViewerDataProvider& p, int32_t index, CPListHeaderColumnID column)
{
    Str255 text = {0};
    return std::string(CPPStringView(p.GetCellText(index, column, text)));
}

// Every record of a set as the structure writes it, one line each.
std::string AllRecords(CPResourceSet& set, CPDataStructure& schema)
{
    CPHandleStream out;
    CPTabCrStream text(out, true);
    CPImExStructure columns(&schema, false);
    CPExportAllToStream(set, text, schema, columns);
    std::string bytes(out.GetLength(), '\0');
    // Writing leaves the marker at the end, so it goes back to the start before the bytes are
    // read.
    out.SetMarker(0, kCPFromStart);
    uint32_t n = uint32_t(bytes.size());
    out.Read(bytes.data(), n);
    return bytes;
}

void Fill(CPHandleStream& s, const std::string& bytes)
{
    uint32_t n = uint32_t(bytes.size());
    s.Write(bytes.data(), n);
    // Rewound so that the code under test reads from the first byte.
    s.SetMarker(0, kCPFromStart);
}

// Dialogs that confirm with the columns told.
struct ScriptedColumns : CPImExColumnPresenter {
    // Installs itself and keeps the presenter it replaces for the destructor, so nested instances
    // must end in reverse order.
    ScriptedColumns() : previous(CPSetImExColumnPresenter(this)) {}
    ~ScriptedColumns() override { CPSetImExColumnPresenter(previous); }
    bool RunExport(ConstStringPtr title, ConstStringPtr, const std::vector<std::string>&, bool& titleLine, bool locked,
                   std::vector<int16_t>& chosen) override
    {
        titles.emplace_back(CPPStringView(title));
        // A locked title line is answered with false whatever exportTitles says.
        titleLine = locked ? false : exportTitles;
        chosen = fields;
        return confirm;
    }
    bool RunExportWithFormat(ConstStringPtr title, ConstStringPtr message, const std::vector<std::string>& names,
                             bool& titleLine, std::vector<int16_t>& chosen, int16_t& chosenFormat) override
    {
        chosenFormat = format;
        // Passes through RunExport so that the title is noted and the columns are chosen in one
        // place.
        return RunExport(title, message, names, titleLine, false, chosen);
    }
    bool RunImport(CPFormattedStream&, uint32_t records, const std::vector<std::string>&, std::vector<int16_t>& columns,
                   bool& titleLine) override
    {
        counted = records;
        columns = fields;
        // The first line is declared to be data, so an import through this dialog reads it as a
        // record.
        titleLine = false;
        ++imports;
        return confirm;
    }
    bool RunPrintColumns(const std::vector<std::string>&, std::vector<int16_t>& chosen) override
    {
        chosen = fields;
        return confirm;
    }
    std::vector<int16_t> fields{1, 2};
    bool confirm = true, exportTitles = true;
    // In the export tests below, 1 gives tab-separated text and 2 gives text separated by
    // semicolons.
    int16_t format = 1;
    std::vector<std::string> titles;
    uint32_t counted = 0;
    int imports = 0;
    // Declared last, so the other members have their values by the time the constructor registers
    // this object.
    CPImExColumnPresenter* previous;
};


std::string ReadFile(const std::string& path)
{
    return CPReadTextFile(path);
}

} // namespace

TEST(ResourceProvider, AHandKeptSetShowsTriFirstAndASortedOneHasNone)
{
    HandKept modes = MakeHandKept();
    // Enough records to go past three digits in the sort column.
    for (int i = 1; i <= 1234; ++i)
        modes.Add("Mode " + std::to_string(i));
    CPDataViewerResourceProvider provider(modes.set, &modes.schema);
    EXPECT_TRUE(provider.HasSortColumn());
    // The sort column is counted after the fields, as column 7, although the viewer puts it first.
    EXPECT_EQ(provider.CountColumns(), kModeFieldCount + 1);
    EXPECT_EQ(provider.GetColumnId(kModeFieldCount + 1), kCPDataSortColumn);
    // Numbers are padded with zeros to three digits and never cut: 7 gives "007" and 1234 stays
    // whole.
    for (auto [index, text] : {std::pair{7, "007"}, {42, "042"}, {100, "100"}, {1234, "1234"}})
        EXPECT_EQ(Cell(provider, index, kCPDataSortColumn), text);
    EXPECT_EQ(Cell(provider, 42, 1), "Mode 42");
    CPViewerFixture f;
    f.Attach(provider);
    CPListHeaderItem first;
    f.viewer.GetHeader().GetColumn(1, first);
    EXPECT_EQ(first.columnId, kCPDataSortColumn);
    // The title is a Pascal string: byte 0 is its length and the text starts at byte 1.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(first.title + 1), first.title[0]), "Tri");
    EXPECT_EQ(f.Lines().size(), 1234u);

    ByName sorted(kModeSize);
    sorted.Add("Virement");
    sorted.Add("Carte");
    CPDataViewerResourceProvider byName(sorted.set, &sorted.schema);
    EXPECT_FALSE(byName.HasSortColumn());
    EXPECT_EQ(byName.CountColumns(), sorted.schema.GetFieldCount());
    // "Carte" was added second but sorts before "Virement".
    EXPECT_EQ(Cell(byName, 1, 1), "Carte");
}

TEST(ResourceProvider, TheSetsChangesReachTheViewerAsProviderMessages)
{
    HandKept modes = MakeHandKept();
    std::vector<ResID> ids;
    // "Esp\x8F" is cut off before "ces" because c and e are hex digits and would be read as part
    // of the escape.
    for (const char* name : {"Carte", "Ch\x8Fque", "Esp\x8F" "ces", "Virement", "Pr\x8Al\x8Fvement"})
        ids.push_back(modes.Add(name));
    CPDataViewerResourceProvider provider(modes.set, &modes.schema);
    HeardData heard;
    provider.AddListener(&heard);
    // Chèque goes from 2 to 5, leaving Carte, Espèces, Virement, Prélèvement, Chèque. That is why
    // the deletion below reports index 3 for Virement, which was added fourth, and the renaming
    // reports index 1.
    modes.set.MoveResource(2, 5);
    Str255 name;
    modes.set.SetResourceName(ids[0], CPSetPString(name, "CB"));
    modes.set.DeleteResourceAt(ids[3], modes.set.GetIndexOfId(ids[3]));
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> expected{
        {kCPDataItemMoved, {2, 5}}, {kCPDataItemChanged, {1}}, {kCPDataItemDeleted, {3}}};
    EXPECT_EQ(heard.heard, expected);

    // A content rebuilt by the set is shown whole at once.
    CPViewerFixture f;
    f.Attach(provider);
    modes.set.BroadcastMessage(kCPResourceMessage, kRsrcMsgRebuilt, nullptr);
    EXPECT_EQ(f.Lines().size(), 4u);
    EXPECT_EQ(f.peer.lines, 4);
    // A move by the user's drag in the hand-kept order reaches the set.
    f.viewer.SetSortOrder(kCPDataSortColumn, true, 0, true);
    f.list.MoveLine(0, 3);
    EXPECT_EQ(Cell(provider, 4, 1), "CB");
}

namespace {

class KeepsOne : public CPSortableResourceSet {
public:
    using CPSortableResourceSet::CPSortableResourceSet;
    bool CanDelete(ResID id) override { return id != kept; }
    // The kept record is also the one drawn in blue.
    bool GetResourceColor(ResID id, CPRGBColor& out) override
    {
        // False means that the record has no colour of its own, and out is left untouched.
        if (id != kept)
            return false;
        out = CPRGBColor{0, 0, 0xFFFF};
        return true;
    }
    // Assigned by the tests once the record is added, because its id is not known before.
    ResID kept = 0;
};

} // namespace

TEST(ResourceProvider, ARefusedDeletionNamesTheRecordAndTheOthersGo)
{
    Modes<KeepsOne> modes(nullptr, ResID(0), kModeSize);
    modes.Add("Carte");
    modes.set.kept = modes.Add("Ch\x8Fque");
    modes.Add("Virement");
    modes.Add("Esp\x8F" "ces");
    CPDataViewerResourceProvider provider(modes.set, &modes.schema);
    CPViewerFixture f;
    f.Attach(provider);
    // Carte, Chèque and Virement are selected; Espèces is not and must survive for that reason
    // alone.
    f.peer.selected = {0, 1, 2};
    // Must exist before the command runs, so that the alert is noted here.
    CPRecordingPresenter alerts;
    EXPECT_TRUE(f.Enabled(952));
    f.viewer.DoCommand(952);
    Str255 message, name;
    CPGetIndString(258, 6, message);
    // The expected text is built from the same string list, with the refused record's name in
    // place of parameter 1.
    CPReplaceParam(message, '1', CPSetPString(name, "Ch\x8Fque"));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0], CPPStringView(message));
    EXPECT_EQ(modes.set.CountResources(), 2);
    // Chèque, refused, and Espèces, not selected, remain and are numbered again from 1, so Chèque
    // moves from index 2 to 1.
    EXPECT_EQ(f.Lines(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Cell(provider, 1, 1), "Ch\x8Fque");
    EXPECT_TRUE(f.peer.selected.empty());
}

TEST(ResourceProvider, ALineIsDrawnInItsRecordsColour)
{
    Modes<KeepsOne> modes(nullptr, ResID(0), kModeSize);
    modes.Add("Carte");
    modes.set.kept = modes.Add("Ch\x8Fque");
    CPDataViewerResourceProvider provider(modes.set, &modes.schema);
    auto colourOf = [&](int32_t index) {
        CPRecordingGraphicEnv env(Rect{0, 0, 100, 100});
        // A recognisable colour is set first: if PrepareItemDrawing leaves it alone, the text
        // drawn afterwards is recorded with 1, 2, 3.
        env.SetForeColor(1, 2, 3);
        provider.PrepareItemDrawing(env, index);
        Str255 x;
        env.DrawStringAt(0, 10, CPSetPString(x, "x"));
        return env.Only("text").at(0).color;
    };
    EXPECT_EQ(colourOf(1), (CPRGBColor{1, 2, 3})) << "without a colour the line keeps the list's";
    EXPECT_EQ(colourOf(2), (CPRGBColor{0, 0, 0xFFFF}));
}

TEST(TextExchange, CopiedRecordsPasteBackTheSameWithOrWithoutTheTitleLine)
{
    HandKept source = MakeHandKept();
    source.Add("Carte", "4970 1234");
    source.Add("Ch\x8Fque");
    source.Add("Virement", "FR76");
    CPDataViewerResourceProvider provider(source.set, &source.schema);
    CPViewerFixture f;
    f.Attach(provider);
    // Lines that are not neighbours, to show that the record between them is left out of the copy.
    f.peer.selected = {0, 2};
    ASSERT_TRUE(f.Enabled(13));
    f.viewer.DoCommand(13);
    Handle h = nullptr;
    ASSERT_TRUE(CPGetClipboard(kCPTextDataType, h));
    CPStackHandle held(h);
    const std::string copied(*h, CPGetHandleSize(h));
    // Every field in structure order, one CR-ended line a record, no title line.
    const std::string all = AllRecords(source.set, source.schema);
    const std::string firstLine = all.substr(0, all.find('\r') + 1);
    // The search starts just before the final CR, so it finds the CR that ends the second line;
    // the third starts one byte later.
    const std::string third = all.substr(all.rfind('\r', all.size() - 2) + 1);
    EXPECT_EQ(copied, firstLine + third);
    // Six fields take five tabs a line, so the two lines hold ten.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\t'), 2 * (kModeFieldCount - 1));

    std::string titles;
    for (int16_t field = 1; field <= source.schema.GetFieldCount(); ++field) {
        Str255 n;
        // Names are separated by tabs and the last one ends with a CR, the same layout as a record
        // line.
        titles += std::string(CPPStringView(source.schema.GetFieldName(field, n))) + (field < kModeFieldCount ? "\t" : "\r");
    }
    std::vector<std::string> pasted;
    // Pasted once bare and once under a title line. Both must give the same records, so the title
    // line has to be recognised and not added as a record.
    for (const std::string& text : {copied, titles + copied}) {
        HandKept target = MakeHandKept();
        CPDataViewerResourceProvider into(target.set, &target.schema);
        CPSetClipboard(kCPTextDataType, text.data(), text.size());
        CPRecordingPresenter alerts;
        into.Paste();
        EXPECT_TRUE(alerts.shown.empty());
        pasted.push_back(AllRecords(target.set, target.schema));
    }
    EXPECT_EQ(pasted[0], copied);
    EXPECT_EQ(pasted[1], copied);
}

// "Coller" is offered while the clipboard holds text the list can read, whatever was copied before.
TEST(TextExchange, PasteIsOfferedOnlyWithTextCopied)
{
    HandKept modes = MakeHandKept();
    modes.Add("Carte");
    CPDataViewerResourceProvider provider(modes.set, &modes.schema);
    CPViewerFixture f;
    f.Attach(provider);
    CPGetPlatformServices().ClearClipboard();
    EXPECT_FALSE(f.Enabled(14)) << "nothing copied";
    const std::string line = "Virement\r";
    // The bytes are the same as in the text case below; only the type differs, and it alone keeps
    // the command disabled.
    CPSetClipboard(CPFourCC("PICT"), line.data(), line.size());
    EXPECT_FALSE(f.Enabled(14)) << "no text copied";
    CPSetClipboard(kCPTextDataType, line.data(), line.size());
    EXPECT_TRUE(f.Enabled(14));
    f.peer.selected = {0};
    // Copying from the viewer replaces the clipboard's text and must leave pasting available.
    f.viewer.DoCommand(13);
    EXPECT_TRUE(f.Enabled(14)) << "a line copied";
    CPGetPlatformServices().ClearClipboard();
    EXPECT_FALSE(f.Enabled(14));
}

TEST(TextExchange, OnlyTheLastLineMayHaveAnotherFieldCount)
{
    // In the first text the middle line has one field between lines of two, so the whole import is
    // refused and nothing is added. In the second the short line is the last one, which is
    // allowed, and all three records arrive.
    struct Case {
        const char* text;
        bool refused;
        int16_t added;
    } cases[] = {
        {"Carte\t1\rVirement\rCh\x8Fque\t2\r", true, 0},
        {"Carte\t1\rVirement\t2\rCh\x8Fque", false, 3},
        {"Carte\t1\rVirement\t2\r", false, 2}, // its empty last record
    };
    for (const Case& c : cases) {
        HandKept target = MakeHandKept();
        CPDataViewerResourceProvider into(target.set, &target.schema);
        ScriptedColumns dialogs;
        CPRecordingPresenter alerts;
        CPHandleStream stream;
        Fill(stream, c.text);
        into.ReadLines(stream, kCPTextDataType);
        Str255 refusal;
        CPGetIndString(258, 16, refusal);
        EXPECT_EQ(alerts.shown, c.refused ? std::vector<std::string>{std::string(CPPStringView(refusal))}
                                          : std::vector<std::string>{})
            << c.text;
        // The refusal comes before the column dialog, so that dialog must not have been opened.
        EXPECT_EQ(dialogs.imports, c.refused ? 0 : 1) << c.text;
        EXPECT_EQ(target.set.CountResources(), c.added) << c.text;
    }
}

TEST(TextExchange, ImportErrorsAreShownOnceWithTheirCode)
{
    struct Failing : CPDataViewerStructureProvider {
        using CPDataViewerStructureProvider::CPDataViewerStructureProvider;
        // Throws at the point where records would be added, so the handling of the error around it
        // can be seen in the alerts.
        void ImportRecords(CPStream&, OSType, CPImExStructure&) override { fail(); }
        std::function<void()> fail;
    };
    struct Case {
        std::function<void()> fail;
        // What the alert must say: code and message for a CPException, code and the general text
        // for a bare error code, the general text alone for any other exception. A CPException
        // with code 0 shows nothing.
        std::vector<std::string> shown;
    } cases[] = {
        {[] { throw CPException(5, CPPString("Boom")); }, {"Erreur : 5, Boom"}},
        {[] { throw CPErrorCode(3); }, {"Erreur : 3, Une erreur est intervenue\xCA!"}},
        {[] { throw std::runtime_error("x"); }, {"Une erreur est intervenue\xCA!"}},
        {[] { throw CPException(0, CPPString("Rien")); }, {}},
    };
    HandKept modes = MakeHandKept();
    for (const Case& c : cases) {
        Failing provider(&modes.schema);
        provider.fail = c.fail;
        CPRecordingPresenter alerts;
        std::string line = "Carte";
        // Five tabs after "Carte" give the line all six fields of the structure.
        for (int i = 2; i <= kModeFieldCount; ++i)
            line += "\t";
        CPHandleStream stream;
        Fill(stream, line + "\r");
        provider.ReadLines(stream, kCPTextDataType);
        std::vector<std::string> shown;
        for (const std::string& s : alerts.shown)
            shown.push_back(s);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(TextExchange, ColumnsTakeTheirLookFromTheFieldType)
{
    // A small schema with one field of each type under test. It is a plain CPDataStructure, since
    // no records are read.
    const CPSchemaField fields[] = {
        CPResourceNameField(),           {C("date"), kCPFieldDate, 0, 4, 4}, {C("mont"), kCPFieldNum, 4, 8, 8},
        {C("actf"), kCPFieldBool, 12, 1, 1}, {C("nmbr"), kCPFieldShrt, 14, 2, 2}, {C("kind"), kCPFieldEnum, 13, 1, 1},
    };
    CPDataStructure schema(6, fields, 0, 16);
    CPDataViewerStructureProvider provider(&schema);
    struct Case {
        CPListHeaderColumnID column;
        CPListHeaderStyle style;
        uint16_t width, min, max;
    } cases[] = {
        {1, 0, 150, 40, 10000}, // the name
        {2, 1, 70, 45, 100},    {3, 1, 80, 20, 120}, {4, 2, 40, 15, 255},
        {5, 1, 40, 15, 255},    {6, 0, 40, 15, 255},
    };
    for (const Case& k : cases) {
        CPDataColumnInfo info;
        ASSERT_TRUE(provider.GetColumnInfo(k.column, info));
        // Compared as one tuple, so that style and all three widths are checked together and a
        // failure names the column.
        EXPECT_EQ(std::make_tuple(info.style, info.width, info.min, info.max),
                  std::make_tuple(k.style, k.width, k.min, k.max))
            << k.column;
    }
    CPDataColumnInfo info;
    EXPECT_EQ(CPPStringView(info.title), "");
    // Without a structure the provider has no columns and refuses each request for one.
    CPDataViewerStructureProvider none(nullptr);
    EXPECT_EQ(none.CountColumns(), 0);
    EXPECT_FALSE(none.GetColumnInfo(1, info));
}

TEST(TextExchange, AnExportWritesTheFormatChosen)
{
    const std::string path = ::testing::TempDir() + "qlm_dataviewer_export.csv";
    HandKept modes = MakeHandKept();
    modes.Add("Ch\x8Fque; bancaire", "12");
    modes.Add("Carte", "4970 \"1234\"");
    CPDataViewerResourceProvider provider(modes.set, &modes.schema);
    ScriptedColumns dialogs;
    // Field 1 is the name and field 3 the card number, so the type between them must not appear in
    // the export.
    dialogs.fields = {1, 3};
    dialogs.format = 2;
    CPFixedFilePanel panel(path);
    CPDataItemArray items;
    // Deliberately not in the set's order: the export follows the item array, so record 2, Carte,
    // is written first.
    items.AddItem(2u);
    items.AddItem(1u);
    provider.Export(items);
    // The name "Chèque; bancaire" contains the delimiter, so it reads back as one field only if
    // the export quotes it.
    EXPECT_EQ(CPPythonCSVRows(path, "delimiter=\";\", strict=True"),
              "Nom|No carte\nCarte|4970 \"1234\"\nCh\u00e8que; bancaire|12\n");
    std::filesystem::remove(path);
}

TEST(TextExchange, AnExportReadsBackAsTabTextAndAFailedOneLeavesTheOldFile)
{
    const std::string dir = ::testing::TempDir() + "qlm_dataviewer_export";
    // Removes what an interrupted run may have left, because the files in this directory are
    // counted at the end.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/modes.txt";
    HandKept modes = MakeHandKept();
    modes.Add("Ch\x8Fque", "12");
    modes.Add("Carte", "4970 1234");
    CPDataViewerResourceProvider provider(modes.set, &modes.schema);
    ScriptedColumns dialogs;
    dialogs.fields = {1, 3};
    CPFixedFilePanel panel(path);
    CPDataItemArray items;
    items.AddItem(2u);
    items.AddItem(1u);
    provider.Export(items);
    EXPECT_EQ(dialogs.titles, std::vector<std::string>{"Format d'exportation"});
    const std::string json = dir + "/rows.json";
    // An independent reader checks the file: tabs as delimiters, Mac Roman, and no special meaning
    // for quotes. The script uses single quotes inside because the shell command wraps it in
    // double ones.
    const std::string script = "import csv, json; rows = list(csv.reader(open('" + path +
                               "', newline='', encoding='mac_roman'), delimiter='\\t', quoting=csv.QUOTE_NONE)); "
                               "json.dump(rows, open('" + json + "', 'w'))";
    // Needs python3 on the path. It is an ASSERT because without the JSON file the next comparison
    // would mean nothing.
    ASSERT_EQ(std::system(("python3 -c \"" + script + "\"").c_str()), 0);
    EXPECT_EQ(ReadFile(json), "[[\"Nom\", \"No carte\"], [\"Carte\", \"4970 1234\"], [\"Ch\\u00e8que\", \"12\"]]");

    struct Breaks : CPDataViewerResourceProvider {
        using CPDataViewerResourceProvider::CPDataViewerResourceProvider;
        void WriteRecords(const CPDataItemArray& items, OSType type, CPImExStructure& columns,
                          CPStream& stream) override
        {
            // The records are written in full before the exception, so the failure comes when the
            // new content has already gone to the stream.
            CPDataViewerResourceProvider::WriteRecords(items, type, columns, stream);
            throw CPException(-34, CPPString("Disque plein"));
        }
    } breaks(modes.set, &modes.schema);
    const std::string before = ReadFile(path);
    // The exception must reach the caller of Export, and the same path must still hold the earlier
    // export unchanged.
    EXPECT_THROW(breaks.Export(items), CPException);
    EXPECT_EQ(ReadFile(path), before);
    // Two entries also prove that the failed export left no partial file beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2); // the export and rows.json
    std::filesystem::remove_all(dir);
}

}  // namespace file_cp_data_viewer_providers_test
