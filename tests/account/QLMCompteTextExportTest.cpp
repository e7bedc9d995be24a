// Operations as tab/CR text, their colours, the date index of an account and
// the copy of a selection to the clipboard.
#include "account/QLMCompteDataAction.h"
#include "account/QLMCompteIndex.h"
#include "account/QLMCompteTextExport.h"
#include "core/CPHandle.h"
#include "core/CPPlatformUtils.h"
#include "records/QLMOpDataStructure.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPSetDialogs.h"
#include "storage/CPTabCrStream.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/core/CPFileTestSupport.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

namespace {

// Columns made of chosen fields of the operation schema, by field number.
class PickedColumns : public CPImExStructure {
public:
    // The number of picked fields becomes the column count given to the base class, so the list
    // alone decides how many columns are asked for.
    PickedColumns(CPDataStructure* schema, std::initializer_list<int16_t> fields, bool header)
        : CPImExStructure(schema, int16_t(fields.size()), header), fFields(fields)
    {
    }
    // Turns a column number counted from 1 into a field number and lets the base class describe
    // that field. With the fields {3, 23}, column 2 asks the base for field 23. A column outside
    // the list makes at() throw instead of reading past the end.
    void GetColumn(int16_t n, StringPtr outName, bool& outUsed) override
    {
        CPImExStructure::GetColumn(fFields.at(size_t(n - 1)), outName, outUsed);
    }

private:
    std::vector<int16_t> fFields;
};

// Puts itself in place of the current dialog presenter for as long as it lives and keeps what the
// export reports, so that the tests can look at the progress afterwards. The presenter it
// displaced is put back by the destructor.
class RecordingProgress : public CPSetDialogPresenter {
public:
    // Members are initialised in the order of their declaration, so the recording lists exist by
    // the time fPrevious is set and this object becomes reachable as the presenter.
    RecordingProgress() : fPrevious(CPSetSetDialogPresenter(this)) {}
    ~RecordingProgress() override { CPSetSetDialogPresenter(fPrevious); }
    // Answers as if nothing had been chosen, which keeps a test from waiting for a user.
    bool ChooseResources(ConstStringPtr, CPResourceSet&, bool, std::vector<ResID>&) override { return false; }
    void OpenProgress(ConstStringPtr message, int16_t) override { messages.push_back(Text(message)); }
    void SetProgress(int16_t value) override { values.push_back(value); }
    void SetProgressMessage(ConstStringPtr) override {}
    void CloseProgress() override { ++closed; }
    std::vector<std::string> messages;
    std::vector<int16_t> values;
    int closed = 0;

private:
    CPSetDialogPresenter* fPrevious;
};

// Field numbers of the operation schema, counted from 1. kSousOpsNbr is the one whose presence in
// the columns brings the lines of the sub-operations.
constexpr int16_t kLibelle = 3, kMontant = 15, kSousOpsNbr = 23;

class TextExportTest : public QLMTwoAccountsInOneGroup {
protected:
    // The schema is built on the account's model object. The account belongs to the base class, so
    // it is constructed before the schema and destroyed after it.
    TextExportTest() : schema(&courant.GetModelObject()) {}

    // Adds an operation and, if asked, splits its amount evenly over sub-operations: -30 with 3
    // gives three of -10 named "part 1" to "part 3". The returned position is what the other calls
    // of the account take.
    uint32_t AddOp(const char* libelle, double montant, CPDate date, int sousOps = 0)
    {
        Operation op = MakeOp(libelle, montant, kOpEngage, date);
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
        for (int i = 1; i <= sousOps; ++i) {
            // Read again on each turn, because adding a sub-operation can change the stored
            // operation and the next one must be made from its present state.
            courant.ReadOperation(position, op);
            SousOperation s = MakeSousOp(op, montant / sousOps);
            s.SetText(SousOperation::libelle, std::string_view("part " + std::to_string(i)));
            uint32_t sp = 0;
            courant.AddSousOperation(position, s, sp);
        }
        return position;
    }
    // Cuts at each CR. The CR that ends the last line adds no empty line, so "a\rb\r" gives two
    // lines and an empty text gives none.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line, '\r'))
            lines.push_back(line);
        return lines;
    }
    std::string Export(CPImExStructure& columns)
    {
        // The tab/CR stream writes into this memory and lives in the inner block only. It is gone
        // before the length is read, so nothing it may still hold back is missed.
        CPHandleStream memory(true, true);
        {
            CPTabCrStream text(memory, true);
            QLMExportOperationsText(courant, columns, text);
        }
        // The handle stays locked while its bytes are copied, so the pointer remains good until
        // the string is built.
        CPHandleLock lock(memory.GetHandle());
        return std::string(lock.GetPtr(), memory.GetLength());
    }
    static std::string Clipboard()
    {
        Handle h = nullptr;
        if (!CPGetClipboard(CPFourCC("TEXT"), h))
            return "<none>";
        std::string text;
        {
            // The lock has a block of its own so that it is released before the handle is disposed
            // of.
            CPHandleLock lock(h);
            // A null pointer from the lock is replaced by an empty literal, so the string is never
            // given a null source.
            text.assign(lock.GetPtr() ? lock.GetPtr() : "", CPGetHandleSize(h));
        }
        CPDisposeHandle(h);
        return text;
    }

    QLMOpDataStructure schema;
    RecordingProgress progress;
};

TEST_F(TextExportTest, NoOperationsGiveTheTitleLineAndFullProgress)
{
    PickedColumns columns(&schema, {kLibelle, kMontant}, true);
    // \216 is octal for the byte 8E, the e acute of Mac Roman; the exported text keeps that
    // encoding.
    EXPECT_EQ(Export(columns), "Libell\216\tMontant\r");
    // Must stop the test if it fails, since back() on an empty list is undefined.
    ASSERT_FALSE(progress.values.empty());
    // The progress has to reach its end even when there is no operation to count.
    EXPECT_EQ(progress.values.back(), 100);
    EXPECT_EQ(progress.messages, std::vector<std::string>{"Exportation d'op\216rations..."});
    EXPECT_EQ(progress.closed, 1);
}

TEST_F(TextExportTest, SubOperationLinesFollowOnlyWithTheCountColumn)
{
    AddOp("Courses", -30, Day(3, 3, 2025), 3);
    AddOp("Loyer", -500, Day(4, 3, 2025));
    PickedColumns without(&schema, {kLibelle, kMontant}, false);
    // The first operation has three sub-operations, yet each operation gives a single line because
    // the count column is not among those picked.
    EXPECT_EQ(Lines(Export(without)), (std::vector<std::string>{"Courses\t-30,00", "Loyer\t-500,00"}));

    PickedColumns with(&schema, {kLibelle, kSousOpsNbr}, false);
    // Five lines: two operations and the three parts, which follow their own operation. The count
    // cell is empty for a sub-operation and 0 for an operation that has none.
    EXPECT_EQ(Lines(Export(with)),
              (std::vector<std::string>{"Courses\t3", "part 1\t", "part 2\t", "part 3\t", "Loyer\t0"}));
    EXPECT_EQ(progress.values.back(), 100);
}

TEST_F(TextExportTest, ExportIntoANewFileReplacesIt)
{
    AddOp("Loyer", -500, Day(4, 3, 2025));
    CPTemporaryFolder folder;
    // The old content is much longer than the export. If the file were only written over from its
    // start, the remaining x characters would show up as a third line.
    CPWriteTextFile(folder.Path() / "ops.txt", std::string(5000, 'x'));
    QLMExportOperationsToFile(courant, folder.Spec("ops.txt"));
    const std::string text = CPReadTextFile(folder.Path() / "ops.txt");
    const auto lines = Lines(text);
    // The title line and one operation. The export picks the columns itself here, as none are
    // passed.
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 can only match at the very start, so a result of 0 means that the line
    // begins with the given text.
    EXPECT_EQ(lines[0].rfind("Date\t", 0), 0u);
    EXPECT_NE(lines[1].find("Loyer"), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

class TestColors : public QLMCompteColors {
public:
    // Puts the requested id into the red component, so a test can read back which colour was asked
    // for. Ids outside 0 to 20 are refused and leave the output as it was.
    bool GetColor(int16_t id, CPRGBColor& out) override
    {
        if (id < 0 || id > 20)
            return false;
        out = {uint16_t(id), 0, 0};
        return true;
    }
};

TEST_F(TextExportTest, ColoursBySignStateCategoryAndMode)
{
    TestColors colors;
    Categorie cat;
    InitCategorie(cat);
    // 9 is not a result of the sign or state cases below, so a red of 9 can only come from the
    // category.
    cat.Set(Categorie::colorID, 9);
    const ResID categorie = AddRecord(static_cast<CPResourceSet_T<Categorie>&>(*courant.GetCategoriesSet()), "C", cat);
    const CPRGBColor untouched{77, 77, 77};
    // Each row is one call and the red it must give. By sign, zero counts with the positive
    // amounts (2) and -0.01 is already negative (1). State 7, category 999 and kind 5 are unknown
    // and leave the colour untouched. The fallback kind is used when the category is 0, and
    // likewise in the mode row.
    struct Case {
        int16_t kind;
        uint8_t state;
        ResID categorie;
        int16_t fallback;
        double amount;
        uint16_t red; // 77: left as it was
    } cases[] = {
        {kQLMColorNone, 0, 0, 0, 0, 0},
        {kQLMColorBySign, 0, 0, 0, 0.0, 2},
        {kQLMColorBySign, 0, 0, 0, -0.01, 1},
        {kQLMColorByState, kOpPrevu, 0, 0, 0, 3},
        {kQLMColorByState, kOpPointe, 0, 0, 0, 5},
        {kQLMColorByState, 7, 0, 0, 0, 77},
        {kQLMColorByCategory, 0, categorie, 0, 0, 9},
        {kQLMColorByCategory, 0, 0, kQLMColorBySign, -5, 1}, // no category: the fallback
        {kQLMColorByCategory, 0, 999, 0, 0, 77},
        {kQLMColorByMode, 0, 0, kQLMColorByState, 0, 3},
        {5, 0, 0, 0, 0, 77},
    };
    for (const Case& c : cases) {
        // Reset for each row; otherwise a colour left by the row before could pass for a result of
        // this one.
        CPRGBColor color = untouched;
        QLMGetOperationColor(courant, colors, c.kind, c.state, c.categorie, 0, c.fallback, c.amount, color);
        EXPECT_EQ(color.red, c.red) << "kind " << c.kind << " state " << int(c.state);
    }
}

TEST_F(TextExportTest, CopyWritesOperationsWithTheirSubOperations)
{
    const uint32_t courses = AddOp("Courses", -30, Day(3, 3, 2025), 3);
    PickedColumns with(&schema, {kLibelle, kSousOpsNbr}, false);
    QLMRudavarCopyAction copy(with);
    copy.AddData({&courant, kQLMDataOperation, courses, 0});
    // Do returns false although the clipboard is filled, so the result must not be read as success
    // or failure of the copy.
    EXPECT_FALSE(copy.Do());
    // One line for the operation and three for its parts, as in the text export with the same
    // columns.
    EXPECT_EQ(Lines(Clipboard()).size(), 4u);

    PickedColumns without(&schema, {kLibelle}, false);
    QLMRudavarCopyAction one(without);
    one.AddData({&courant, kQLMDataOperation, courses, 0});
    one.Do();
    // The same operation without the count column gives its own line only, and this text replaces
    // the four lines copied before.
    EXPECT_EQ(Clipboard(), "Courses\r");

    QLMRudavarCopyAction subOnly(with);
    subOnly.AddData({&courant, kQLMDataSousOperation, courses, 1});
    subOnly.Do();
    EXPECT_EQ(Clipboard(), "");
    QLMRudavarActionData entry;
    // Entries are numbered from 1, and the call returns the kind of the entry besides filling it
    // in.
    EXPECT_EQ(subOnly.GetData(1, entry), kQLMDataSousOperation);
    EXPECT_EQ(entry.sousOperationId, 1u);
}

// ---------------------------------------------------------------------------

class IndexTest : public TextExportTest {
protected:
    // The day alone identifies an item here, because the dates of the test lie in one month.
    std::vector<int16_t> Days(QLMCompteIndex& index)
    {
        std::vector<int16_t> days;
        for (uint32_t i = 1; i <= index.GetCount(); ++i)
            days.push_back(CPGetDay(index.GetItem(i).date));
        return days;
    }
};

TEST_F(IndexTest, FollowsTheAccountInDateOrder)
{
    // Created while the account is still empty, and not called again to add anything: what it
    // holds later has come from following the account's changes.
    QLMCompteIndex index(courant);
    const uint32_t fifth = AddOp("5", -1, Day(5, 3, 2025));
    const uint32_t third = AddOp("3", -1, Day(3, 3, 2025));
    AddOp("4", -1, Day(4, 3, 2025));
    EXPECT_EQ(Days(index), (std::vector<int16_t>{3, 4, 5}));

    Operation op;
    courant.ReadOperation(third, op);
    // Moving the date from 3 to 6 March takes the item from the front of the index to its end,
    // while the position of the operation stays the same.
    op.Set(Operation::date, Day(6, 3, 2025));
    courant.ChangeOperation(third, op);
    EXPECT_EQ(Days(index), (std::vector<int16_t>{4, 5, 6}));
    EXPECT_EQ(index.GetItem(3).position, third);

    courant.DeleteOperation(fifth);
    EXPECT_EQ(Days(index), (std::vector<int16_t>{4, 6}));

    // Two operations of one date follow their positions.
    const uint32_t a = AddOp("a", -1, Day(4, 3, 2025));
    EXPECT_EQ(Days(index), (std::vector<int16_t>{4, 4, 6}));
    EXPECT_LT(index.GetItem(1).position, index.GetItem(2).position);
    EXPECT_EQ(index.GetItem(2).position, a);

    // An index filled by one walk of the account must agree with the one kept up to date through
    // additions, a change and a deletion.
    QLMCompteIndex rebuilt(courant);
    rebuilt.Rebuild();
    EXPECT_EQ(Days(rebuilt), Days(index));
}

TEST_F(IndexTest, FindWithinADateRange)
{
    QLMCompteIndex index(courant);
    AddOp("3", -1, Day(3, 3, 2025));
    const uint32_t fourth = AddOp("4", -1, Day(4, 3, 2025));
    const uint32_t fifth = AddOp("5", -1, Day(5, 3, 2025));
    const CPDate from = Day(4, 3, 2025), to = Day(5, 3, 2025);

    // The date of this operation is where the search starts. A successful search overwrites it
    // with the operation found, and FindNext goes on from what op, position and at hold then.
    Operation op = MakeOp("", 0, 0, Day(4, 3, 2025));
    uint32_t position = 0;
    uint16_t at = 0;
    ASSERT_TRUE(index.FindFirst(from, to, op, position, at));
    EXPECT_EQ(position, fourth);
    EXPECT_EQ(Text(op.Text(Operation::libelle)), "4");
    ASSERT_TRUE(index.FindNext(from, to, op, position, at));
    EXPECT_EQ(position, fifth);
    // 5 March is the upper limit and was still found, so the range includes its end; after it
    // nothing is left.
    EXPECT_FALSE(index.FindNext(from, to, op, position, at));

    Operation later = MakeOp("", 0, 0, Day(6, 3, 2025));
    EXPECT_FALSE(index.FindFirst(from, to, later, position, at));
    Operation earlier = MakeOp("", 0, 0, Day(1, 3, 2025));
    // A start before the range is not moved up to its beginning. From 1 March the next item is
    // that of 3 March, which lies outside, and the search ends there although 4 and 5 March would
    // fit.
    EXPECT_FALSE(index.FindFirst(from, to, earlier, position, at)) << "the 3 March item is before from";
}

TEST_F(IndexTest, StreamReadsBackAndRefusesALaterVersion)
{
    QLMCompteIndex index(courant);
    AddOp("5", -1, Day(5, 3, 2025));
    AddOp("3", -1, Day(3, 3, 2025));
    CPHandleStream memory(true, true);
    const CPDataFormat native = CPNativeDataFormat();
    index.WriteToStream(memory, &native);
    // A head of 12 bytes and 16 bytes for each item, which makes 44 for the two.
    EXPECT_EQ(memory.GetLength(), 12u + 2 * 16);

    // Bound to the other account, so the two items can't have come from the operations of the
    // first one.
    QLMCompteIndex copy(carte);
    memory.SetMarker(0, kCPFromStart);
    copy.ReadFromStream(memory, &native);
    ASSERT_EQ(copy.GetCount(), 2u);
    for (uint32_t i = 1; i <= 2; ++i) {
        EXPECT_EQ(copy.GetItem(i).date, index.GetItem(i).date);
        EXPECT_EQ(copy.GetItem(i).position, index.GetItem(i).position);
    }

    memory.SetMarker(0, kCPFromStart);
    // Only the leading version number is changed and the items behind it stay readable, so the
    // refusal can have no other cause.
    memory.WriteLongInFormat(2, &native);
    memory.SetMarker(0, kCPFromStart);
    try {
        copy.ReadFromStream(memory, &native);
        FAIL() << "read";
    } catch (CPErrorCode code) {
        EXPECT_EQ(code, 6);
    }
    // The refusal comes before the index is touched: the items of the earlier reading are still
    // there.
    EXPECT_EQ(copy.GetCount(), 2u);
}

} // namespace

namespace {

// Sets named as the file class names them, for the export of the reference sets.
template <class T>
class LabelledSet : public CPResourceSet_T<T> {
public:
    LabelledSet(CPResourceStorage* storage, ResType type, const char* label)
        : CPResourceSet_T<T>(storage, type), fLabel(label)
    {
    }
    StringPtr GetItemsLabel(StringPtr out) override { return CPSetPString(out, fLabel); }

private:
    std::string fLabel;
};

// An account whose four reference sets are replaced by labelled ones. They are built on the
// account's own storage, which works because the base class is complete before these members are
// initialised.
class LabelledCompte : public QLMTestCompte {
public:
    using QLMTestCompte::QLMTestCompte;
    CPResourceSet* GetCategoriesSet() override { return &categories; }
    CPResourceSet* GetChequiersSet() override { return &chequiers; }
    CPResourceSet* GetModesSet() override { return &modes; }
    CPResourceSet* GetTauxTVASet() override { return &taux; }

    LabelledSet<Categorie> categories{&Storage(), CPFourCC("CATX"), "Cat\216gories"};
    LabelledSet<Chequier> chequiers{&Storage(), CPFourCC("CHQX"), "Ch\216quiers"};
    LabelledSet<Mode> modes{&Storage(), CPFourCC("MODX"), "Modes"};
    LabelledSet<TauxTVA> taux{&Storage(), CPFourCC("TVAX"), "Taux de TVA"};
};

TEST_F(TextExportTest, ReferenceSetsGoToOneFileEach)
{
    LabelledCompte compte(&container, &group, "Export");
    compte.OpenDocument();
    Categorie cat;
    InitCategorie(cat);
    AddRecord(compte.categories, "Loyer", cat);
    AddRecord(compte.categories, "Courses", cat);
    Mode mode;
    InitMode(mode);
    AddRecord(compte.modes, "CB", mode);
    TauxTVA rate;
    InitTauxTVA(rate);
    rate.Set(TauxTVA::taux, 20.0);
    AddRecord(compte.taux, "Normal", rate);
    AddRecord(compte.taux, "R\216duit", rate);
    CPTemporaryFolder folder;
    // The file given here only tells the folder; the results are looked for beside it, one file
    // for each set, named by the label of the set.
    QLMCompteExportReferenceSets(compte, folder.Spec("Export.cpt"));
    auto read = [&](const std::string& name) {
        return Lines(CPReadTextFile(folder.Path() / name));
    };
    // The label is Mac Roman, but the file name is UTF-8, where e acute takes the two bytes C3 A9.
    // The content of the files stays in Mac Roman, as the rate "R\216duit" shows below.
    const auto categories = read("Cat\xc3\xa9gories");
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[0].rfind("Nom\t", 0), 0u);
    EXPECT_EQ(categories[1].rfind("Loyer\t", 0), 0u);
    // A set without records still gets its file.
    EXPECT_EQ(read("Ch\xc3\xa9quiers").size(), 1u) << "the title line alone";
    const auto modes = read("Modes");
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[1].rfind("CB\t", 0), 0u);
    // The fourth set, after the three others.
    const auto rates = read("Taux de TVA");
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_EQ(rates[1].rfind("Normal\t", 0), 0u);
    // The records come in the order in which they were added, with the accented name unchanged.
    EXPECT_EQ(rates[2].rfind("R\216duit\t", 0), 0u) << rates[2];
    EXPECT_NE(rates[1].find("20"), std::string::npos) << rates[1];
}

} // namespace
