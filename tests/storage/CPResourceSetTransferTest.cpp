/*
 * Moves the records of a resource set out and back in: as a binary image, as a copy into another
 * set, and as tab-separated text read through a schema and a column mapping. The fixture supplies
 * one set of 8-byte records with its storage and schema, and tests add what they need. Dialogs and
 * alerts go to recording presenters, which have to exist before the call under test, answer for
 * the user and keep the texts shown. Writing and reading move the same stream marker, so streams
 * are rewound in between.
 */
#include "storage/CPResourceSetTransfer.h"

#include "core/CPException.h"
#include "core/CPPString.h"
#include "storage/CPDataStructure.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPResourceSet.h"
#include "storage/CPSetDialogs.h"
#include "storage/CPTabCrStream.h"

#include "MemoryResourceStorage.h"
#include "ResourceSetTestSupport.h"
#include "tests/core/CPTestAlerts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace CPResourceSetTransferTest {

namespace {

constexpr ResType kType = CPFourCC("TEST");

// Records of 8 bytes: field 2 a 'shrt' at 0 named "Nombre", field 3 a 'pstr' of 6 at 2 named "Code".
constexpr CPSchemaField kFields[] = {
    CPResourceNameField(),
    {CPFourCC("numb"), kCPFieldShrt, 0, 2, 2},
    {CPFourCC("code"), kCPFieldPStr, 2, 6, 6},
};

class TestSchema : public CPResourceStructure {
public:
    // 3 and 8 must agree with the length of kFields and the record size of the set handed in.
    explicit TestSchema(CPResourceSet* set) : CPResourceStructure(set, 3, kFields, 274, 8) {}
    StringPtr GetFieldName(int16_t field, StringPtr out) override
    {
        static const char* names[] = {"Nom", "Nombre", "Code"};
        return CPSetPString(out, field >= 1 && field <= 3 ? names[field - 1] : "");
    }
};

// A mapping of given field names per column.
class Columns : public CPImExStructure {
public:
    Columns(std::vector<std::string> names, bool titles) : CPImExStructure(titles), fNames(std::move(names)) {}
    int16_t GetColumnCount() override { return int16_t(fNames.size()); }
    // Columns count from 1. An empty name marks a column as unused, yet it keeps its place, which
    // is what makes the export write an empty cell there.
    void GetColumn(int16_t n, StringPtr out, bool& used) override
    {
        CPSetPString(out, fNames[size_t(n - 1)]);
        used = !fNames[size_t(n - 1)].empty();
    }
    bool FindColumn(ConstStringPtr name, int16_t& n, bool& used) override
    {
        for (size_t i = 0; i < fNames.size(); ++i)
            if (fNames[i] == CPPStringView(name)) {
                n = int16_t(i + 1);
                used = true;
                return true;
            }
        return false;
    }

private:
    std::vector<std::string> fNames;
};

// Installs itself as the presenter while it lives and puts the previous one back at the end, so
// such objects have to be destroyed in reverse order of creation, as locals are.
class ProgressRecorder : public CPSetDialogPresenter {
public:
    ProgressRecorder() : fPrevious(CPSetSetDialogPresenter(this)) {}
    ~ProgressRecorder() override { CPSetSetDialogPresenter(fPrevious); }
    bool ChooseResources(ConstStringPtr, CPResourceSet&, bool multiple, std::vector<ResID>& out) override
    {
        out = multiple ? std::vector<ResID>{1, 2} : std::vector<ResID>{2};
        return true;
    }
    void OpenProgress(ConstStringPtr message, int16_t) override { messages.emplace_back(CPPStringView(message)); }
    void SetProgress(int16_t value) override { last = value; }
    void SetProgressMessage(ConstStringPtr) override {}
    void CloseProgress() override { ++closed; }

    std::vector<std::string> messages;
    int16_t last = 0;
    int closed = 0;

private:
    CPSetDialogPresenter* fPrevious;
};

struct TransferTest : ::testing::Test {
    // set refers to storage and schema to set, so the three have to be declared in this order:
    // members are built top down and destroyed bottom up.
    MemoryResourceStorage storage;
    CPResourceSet set{&storage, kType, 8};
    TestSchema schema{&set};

    ResID Add(ResID id, const char* name, int16_t number)
    {
        // The number goes into the first two bytes in host order, where the schema's Nombre field
        // lies; the rest stays zero.
        unsigned char r[8] = {};
        std::memcpy(r, &number, 2);
        PName n(name);
        set.AddResource(id, n, r, 8);
        return id;
    }
    static int16_t Number(CPResourceSet& s, ResID id)
    {
        unsigned char r[8] = {};
        s.ReadResource(id, r, 8);
        int16_t v;
        std::memcpy(&v, r, 2);
        return v;
    }
    static void Load(CPHandleStream& stream, std::string_view text)
    {
        stream.WriteBytes(text.data(), uint32_t(text.size()));
        stream.SetMarker(0, kCPFromStart);
    }
};

TEST_F(TransferTest, ImageRoundTripKeepsIdsNamesAndRecords)
{
    Add(130, "un", 1);
    Add(131, "deux", 2);
    Add(140, "trois", 3);
    // The image's own numbers, such as its count, follow the format. This set knows nothing of the
    // fields in its records, so their bytes must arrive unchanged in both rounds.
    for (CPDataFormat format : {CPNativeDataFormat(), CPMacResourceDataFormat()}) {
        CPHandleStream stream;
        CPWriteSetImage(set, stream, &format);
        MemoryResourceStorage other;
        CPResourceSet target(&other, kType, 8);
        RsrcRecorder recorder(target);
        stream.SetMarker(0, kCPFromStart);
        CPReadSetImage(target, stream, &format);
        EXPECT_EQ(Names(target), (std::vector<std::string>{"un", "deux", "trois"}));
        // The ids leave a gap on purpose: a reader that numbered the members itself would give 132
        // here.
        EXPECT_EQ(target.GetIdAtIndex(3, true), 140);
        EXPECT_EQ(other.Bytes(kType, 131), storage.Bytes(kType, 131));
        ASSERT_GE(recorder.messages.size(), 2u);
        EXPECT_EQ(recorder.messages.front().subCode, kRsrcMsgBeginChanges);
        EXPECT_EQ(recorder.messages.back().subCode, kRsrcMsgEndChanges);
        EXPECT_EQ(std::count_if(recorder.messages.begin(), recorder.messages.end(),
                                [](auto& m) { return m.subCode == kRsrcMsgBeginChanges; }), 1);
    }
}

TEST_F(TransferTest, NewerImageIsRefusedBeforeAnyMessage)
{
    CPHandleStream stream;
    // Version 2 in native order, which is how a null format reads it. Nothing follows, so the
    // refusal rests on the version alone.
    stream.WriteLong(2);
    stream.SetMarker(0, kCPFromStart);
    RsrcRecorder recorder(set);
    try {
        CPReadSetImage(set, stream, nullptr);
        FAIL();
    } catch (CPErrorCode code) {
        EXPECT_EQ(code, kCPErrVersionTooNew);
    }
    EXPECT_TRUE(recorder.messages.empty());
}

// A set whose second member reads as id 0 (a gap in its index).
class GapSet : public CPResourceSet {
public:
    using CPResourceSet::CPResourceSet;
    // Positions count from 1, so of the three members in the test below the second, 131, drops out
    // while the others stay.
    ResID GetIdAtIndex(int16_t position, bool useIndex) override
    {
        return position == 2 ? 0 : CPResourceSet::GetIdAtIndex(position, useIndex);
    }
};

// A set whose member 131 cannot be read.
class UnreadableSet : public CPResourceSet {
public:
    using CPResourceSet::CPResourceSet;
    uint32_t ReadResource(ResID id, void* buffer, int32_t count) override
    {
        if (id == 131)
            throw CPException(-192, 258, 4);
        return CPResourceSet::ReadResource(id, buffer, count);
    }
};

// The transfer functions and the set's own members are one and the same.
TEST_F(TransferTest, ImageCountsTheMembersWrittenAndFailuresReachTheCaller)
{
    // Each row does the same three jobs by another route. Lambdas without captures convert to
    // plain function pointers, which lets member calls share a table with free functions.
    struct Way {
        const char* name;
        void (*write)(CPResourceSet&, CPStream&, const CPDataFormat*);
        void (*read)(CPResourceSet&, CPStream&, const CPDataFormat*);
        void (*copy)(CPResourceSet&, CPResourceSet&, bool);
    };
    const Way ways[] = {
        {"transfer functions", CPWriteSetImage, CPReadSetImage, CPCopySetTo},
        {"set members", [](CPResourceSet& s, CPStream& st, const CPDataFormat* f) { s.WriteToStream(st, f); },
         [](CPResourceSet& s, CPStream& st, const CPDataFormat* f) { s.ReadFromStream(st, f); },
         [](CPResourceSet& s, CPResourceSet& t, bool b) { s.CopyAllTo(t, b); }},
    };
    // These sets share storage and type with the fixture's set, so the records added through it
    // below are theirs too.
    GapSet gaps(&storage, kType, 8);
    UnreadableSet unreadable(&storage, kType, 8);
    Add(130, "un", 1);
    Add(131, "deux", 2);
    Add(132, "trois", 3);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        CPHandleStream stream;
        CPDataFormat native = CPNativeDataFormat();
        way.write(gaps, stream, &native);
        int16_t count = 0;
        // The version fills bytes 0 to 3 and the member count is the short at 4. The gap is
        // skipped, so the count must be 2 and not the 3 positions looked at.
        stream.SetMarker(4, kCPFromStart);
        stream.ReadShortInFormat(count, &native);
        EXPECT_EQ(count, 2);
        // Reading the count left the marker at 6, inside the image; the extra long has to go to
        // the end.
        stream.SetMarker(0, kCPFromEnd);
        MemoryResourceStorage other;
        CPResourceSet target(&other, kType, 8);
        // One more member behind the image: a reader trusting a count of 3 would take it.
        stream.WriteLong(8);
        stream.SetMarker(0, kCPFromStart);
        way.read(target, stream, &native);
        EXPECT_EQ(Names(target), (std::vector<std::string>{"un", "trois"}));

        // A failing target or source: the copy is not reported done.
        MemoryResourceStorage failing;
        CPResourceSet broken(&failing, kType, 8);
        failing.SetFailing(MemoryResourceStorage::kAdd);
        // The failure has to get through, and broadcasting must be on again even when the copy is
        // left by an exception.
        EXPECT_ANY_THROW(way.copy(set, broken, false));
        EXPECT_TRUE(broken.IsBroadcasting());
        CPResourceSet untouched(&other, CPFourCC("NONE"), 8);
        // Member 130 can be read before 131 throws, yet the target must stay empty, not hold half
        // a copy.
        EXPECT_ANY_THROW(way.copy(unreadable, untouched, false));
        EXPECT_EQ(untouched.CountResources(), 0);
        EXPECT_TRUE(untouched.IsBroadcasting());
        CPResourceSet copy(&other, CPFourCC("COPY"), 8);
        way.copy(set, copy, true);
        EXPECT_EQ(Names(copy), (std::vector<std::string>{"un", "deux", "trois"}));
    }
}

TEST_F(TransferTest, ImportNeedsTheNameColumn)
{
    CPRecordingPresenter alerts;
    CPHandleStream bytes;
    Load(bytes, "Nombre\tCode\r1\tA\r");
    CPTabCrStream text(bytes);
    Columns mapping({"Nombre", "Code"}, true);
    CPImportSetFromStream(set, text, schema, mapping, true, true);
    EXPECT_EQ(set.CountResources(), 0);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0], "Vous devez obligatoirement importer la rubrique Nom\xca!");
}

TEST_F(TransferTest, ImportAddsAndReplacesAfterOneQuestion)
{
    Add(130, "un", 1);
    Add(131, "deux", 2);
    CPRecordingPresenter alerts;
    ProgressRecorder progress;
    CPHandleStream bytes;
    // In the literal, \run, \rtrois and \rdeux are a carriage return followed by un, trois and
    // deux. The mapping is built with titles, so the first row is not taken as a record. The eight
    // letters for un exceed the six bytes of Code, and the row can still be imported.
    Load(bytes, "Nom\tNombre\tCode\run\t10\tAAAAAAAA\rtrois\t30\tC\rdeux\t20\tB\r");
    CPTabCrStream text(bytes);
    Columns mapping({"Nom", "Nombre", "Code"}, true);
    alerts.answer = false;
    CPImportSetFromStream(set, text, schema, mapping, true, true);
    // Two rows clash, un and deux, but the question comes once. Refused, it keeps both records as
    // they were, and the new trois is added all the same.
    EXPECT_EQ(alerts.asked.size(), 1u);
    EXPECT_EQ(Number(set, 130), 1);
    EXPECT_EQ(Number(set, 131), 2);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"un", "deux", "trois"}));
    EXPECT_EQ(Number(set, set.GetIdOfName(PName("trois"))), 30);
    EXPECT_EQ(progress.closed, 1);
    EXPECT_EQ(progress.last, 100);

    alerts.answer = true;
    // The first import read the text to its end, so it has to be rewound. This time all three
    // names exist: the count stays at 3, and ids 130 and 131 take the numbers 10 and 20.
    text.SetMarker(0, kCPFromStart);
    CPImportSetFromStream(set, text, schema, mapping, true, true);
    EXPECT_EQ(Number(set, 130), 10);
    EXPECT_EQ(Number(set, 131), 20);
    EXPECT_EQ(set.CountResources(), 3);
}

TEST_F(TransferTest, ACellAFieldRefusesIsReportedAndTheRowGoesOn)
{
    // Static, because a class local to a function cannot use its automatic variables. Both fields
    // start at offset 0, so the 5 that Number reads is the one Nombre wrote after abc was refused.
    static constexpr CPSchemaField amount[] = {CPResourceNameField(), {CPFourCC("amnt"), kCPFieldNum, 0, 8, 8},
                                               {CPFourCC("numb"), kCPFieldShrt, 0, 2, 2}};
    class AmountSchema : public CPResourceStructure {
    public:
        explicit AmountSchema(CPResourceSet* set) : CPResourceStructure(set, 3, amount, 274, 8) {}
        StringPtr GetFieldName(int16_t field, StringPtr out) override
        {
            static const char* names[] = {"Nom", "Montant", "Nombre"};
            return CPSetPString(out, names[field - 1]);
        }
    } schema8(&set);
    CPRecordingPresenter alerts;
    CPHandleStream bytes;
    Load(bytes, "x\tabc\t5\r");
    CPTabCrStream text(bytes);
    Columns mapping({"Nom", "Montant", "Nombre"}, false);
    CPImportSetFromStream(set, text, schema8, mapping, false, false);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0], "Impossible d'importer abc dans Montant\xca!");
    EXPECT_EQ(Number(set, set.GetIdOfName(PName("x"))), 5);
}

TEST_F(TransferTest, ExportWritesEmptyColumnsAndTitles)
{
    Add(130, "un", 1);
    Add(131, "deux", 2);
    CPHandleStream bytes;
    CPTabCrStream text(bytes);
    // The empty name makes an unused column: its title and cells are empty but both tabs are
    // written, so record 130 gives un, an empty cell and 1.
    Columns mapping({"Nom", "", "Nombre"}, true);
    CPExportAllToStream(set, text, schema, mapping);
    std::string got(*bytes.GetHandle(), bytes.GetLength());
    EXPECT_EQ(got, "Nom\t\tNombre\run\t\t1\rdeux\t\t2\r");

    // A spreadsheet's reader sees the same cells.
    if (std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    std::string path = ::testing::TempDir() + "export.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(got.data(), 1, got.size(), file);
    std::fclose(file);
    // newline='' hands the carriage returns to the csv reader untranslated, and it ends rows at
    // them itself. Cells come back joined by commas and rows by |, all on one line, so a single
    // fgets gets everything.
    std::string command = "python3 -c \"import csv,sys; print('|'.join(','.join(r) for r in "
                          "csv.reader(open(sys.argv[1], newline=''), delimiter='\\t')))\" " + path;
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char line[256] = {};
    std::string read = std::fgets(line, sizeof line, pipe) ? line : "";
    pclose(pipe);
    EXPECT_EQ(read, "Nom,,Nombre|un,,1|deux,,2\n");
}

TEST_F(TransferTest, ChooseAndRename)
{
    Add(1, "un", 1);
    Add(2, "deux", 2);
    ProgressRecorder presenter;
    ResID chosen = 0;
    PName prompt("Choisir");
    // The presenter picks 2 for a single choice and 1 and 2 for a multiple one, so this checks
    // that the choice is passed through.
    EXPECT_TRUE(CPChooseSetResource(set, prompt, chosen));
    EXPECT_EQ(chosen, 2);
    std::vector<ResID> ids;
    EXPECT_TRUE(CPChooseSetResources(set, prompt, ids));
    EXPECT_EQ(ids.size(), 2u);

    CPRecordingPresenter alerts;
    // The record takes the text typed in the dialog, not the name passed in.
    alerts.typed = "nouveau";
    PName name("deux");
    EXPECT_TRUE(CPRenameSetResourceWithDialog(set, 2, name));
    EXPECT_EQ(NameOf(set, 2), "nouveau");
    EXPECT_EQ(alerts.asked[0], "Veuillez indiquer le nom\xca:");
    alerts.answer = false;
    // A declined dialog and, next, an unknown id both give false, without a throw.
    EXPECT_FALSE(CPRenameSetResourceWithDialog(set, 2, name));
    EXPECT_FALSE(CPRenameSetResourceWithDialog(set, 99, name));
}

} // namespace

} // namespace CPResourceSetTransferTest
