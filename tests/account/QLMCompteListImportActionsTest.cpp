// Operations taken in by the register: tab-separated text pasted, dropped
// or read from a file through the column dialog, each line as if typed,
// with its sub-operations and the records it names; the whole import one
// Undo; the lock date's refusal undoing all of it; QIF, XMD and account
// files sent to their own imports.
#include "account/QLMCompteReader.h"
#include "account/QLMCompteServices.h"
#include "account/list/QLMCompteListImportActions.h"
#include "core/CPAlerts.h"
#include "core/CPFileUtils.h"
#include "core/CPStringLists.h"
#include "storage/CPFileStream.h"
#include "storage/CPFormattedStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPXMD.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/account/QLMCompteListFixture.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace file_qlm_compte_list_import_actions_test {

namespace {

// The program's strings are Mac Roman and the literals here UTF-8; comparing through this
// conversion lets the expected texts keep plain accents.
std::string UTF8(ConstStringPtr p) { return CPMacRomanBytesToUTF8(CPPStringView(p)); }

// The column dialogs answered from a script.
class TestColumnPresenter : public CPImExColumnPresenter {
public:
    // Installs itself as the dialog for as long as it lives and puts the former presenter back at
    // its end, so a test only has to declare one.
    TestColumnPresenter() : fPrevious(CPSetImExColumnPresenter(this)) {}
    ~TestColumnPresenter() override { CPSetImExColumnPresenter(fPrevious); }
    bool RunExport(ConstStringPtr, ConstStringPtr, const std::vector<std::string>&, bool&, bool,
                   std::vector<int16_t>&) override
    {
        return false;
    }
    // Notes what the dialog was offered, then gives the scripted answer. The return value stands
    // for the user confirming or cancelling.
    bool RunImport(CPFormattedStream& reader, uint32_t recordCount, const std::vector<std::string>& fields,
                   std::vector<int16_t>& chosen, bool& titleLine) override
    {
        ++runs;
        // The first record, as the dialog shows it.
        sample.clear();
        // Reading starts again from the beginning, wherever the caller left the stream.
        reader.SetMarker(0, kCPFromStart);
        for (bool more = reader.SeekRecord(1); more;) {
            Str255 text = {0};
            bool endOfRecord = false;
            // Two ends are possible: that of the record and that of the text. The field read along
            // with either one still counts, so it is stored before the loop decides whether to go
            // on.
            const bool ended = reader.ReadField(text, endOfRecord);
            sample.push_back(UTF8(text));
            more = !endOfRecord && !ended;
        }
        records = recordCount;
        offered = fields.size();
        // `titleLine` carries the box's state in and the answer out, so the offered value has to
        // be saved before it is overwritten below.
        titleOffered = titleLine;
        chosen = columns;
        titleLine = ticked;
        return confirm;
    }
    bool RunImportWithOptions(ConstStringPtr title, ConstStringPtr button, CPFormattedStream& reader,
                              uint32_t recordCount, const std::vector<std::string>& fields,
                              std::vector<int16_t>& chosen, bool& titleLine, bool titleLineLocked) override
    {
        // A null title or button is noted as an empty string, which the tests read as the dialog
        // keeping its own wording.
        titleAsked = title ? UTF8(title) : "";
        buttonAsked = button ? UTF8(button) : "";
        locked = titleLineLocked;
        return RunImport(reader, recordCount, fields, chosen, titleLine);
    }
    bool RunPrintColumns(const std::vector<std::string>&, std::vector<int16_t>&) override { return false; }

    // From here to `titleOffered`, apart from `confirm` and `ticked`, the members hold what the
    // last dialog was given; `runs` counts the dialogs over the presenter's life.
    std::string titleAsked, buttonAsked;
    std::vector<std::string> sample;
    bool locked = false;
    int runs = 0;
    uint32_t records = 0;
    size_t offered = 0;
    bool titleOffered = false;
    // `confirm`, `ticked` and `columns` are the script, set by a test before the import.
    bool confirm = true;
    bool ticked = true;
    // One entry for each column of the text, in order, holding the number of the field it feeds:
    // {15, 3} sends the first column to the amount and the second to the label. A 0 links the
    // column to nothing.
    std::vector<int16_t> columns;

private:
    CPImExColumnPresenter* fPrevious;
};

// One tab-separated line of the 23 fields, from the fields given by number.
std::string Line(std::initializer_list<std::pair<int, const char*>> fields)
{
    std::vector<std::string> cells(23);
    // Fields are numbered from 1, as in the column dialog. For example, fields 1 and 15 alone give
    // the date, fourteen tabs, the amount, then eight tabs and the CR.
    for (const auto& [n, text] : fields)
        cells[size_t(n - 1)] = text;
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i)
        line += (i ? "\t" : "") + cells[i];
    return line + "\r";
}

class ImportActionsTest : public QLMCompteListTest {
protected:
    // The register is open and empty when a test starts. Tests that add operations directly call
    // OpenList again afterwards.
    ImportActionsTest() { OpenList(); }
    // Asked of the current list at each call, so a test that opens the list again does not hold on
    // to an earlier handler.
    CPActionHandler& Undo() { return list->GetUndoHandler(); }
    void Clip(const std::string& utf8) { CPGetPlatformServices().SetClipboardText(utf8); }
    bool Paste() { return list->PostListAction(std::make_unique<QLMCompteListPasteAction>(*list)); }
    // Joins the alerts shown so far, each closed by "|". An exact comparison therefore also checks
    // how many there were, and an empty string means none.
    std::string Shown() const
    {
        std::string all;
        for (const std::string& s : presenter.shown)
            all += CPMacRomanBytesToUTF8(s) + "|";
        return all;
    }
    std::string Folder() { return TestFolder(); }
    // Written in binary so that the line ends and accents under test reach the disk unchanged. The
    // temporary stream closes at the end of its statement, before the file is used, and an
    // existing file of the same name is overwritten.
    CPFileSpec File(const std::string& name, const std::string& bytes)
    {
        const std::string path = Folder() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        CPFileSpec spec;
        CPUTF8PathToFileSpec(path, spec);
        return spec;
    }
    // What "Édition" shows for the kept action.
    std::string UndoText()
    {
        // One action is kept. It gives its Undo text while it can be undone, its Redo text once
        // undone, and an empty string results when neither applies.
        CPAction* last = Undo().GetLastAction();
        Str255 text = {0};
        if (last && Undo().CanUndo())
            last->GetUndoText(text);
        else if (last && Undo().CanRedo())
            last->GetRedoText(text);
        return UTF8(text);
    }
};

TEST_F(ImportActionsTest, APastedLineAsksThenAddsTheOperationUndoneAndRedoneAsOne)
{
    // The label is the third field, the status the twelfth and the amount the fifteenth. The line
    // stops there, without the remaining fields or a line end, and must still be read.
    Clip("15/01/26\t\tCaf\xC3\xA9\t\t\t\t\t\t\t\t\tEng\xC3\xA9g\xC3\xA9\t\t\t-3,50");
    ASSERT_TRUE(Paste());
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.asked[0]), "Ajouter les opérations à partir du presse-papiers ?");
    std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(UTF8(ops[0].Text(Operation::libelle)), "Café");
    EXPECT_DOUBLE_EQ(ops[0].Get(Operation::montant), -3.5);
    EXPECT_EQ(ops[0].Get(Operation::status), kOpEngage);
    // The two-digit year 26 is read as 2026.
    EXPECT_EQ(ops[0].Get(Operation::date), Day(15, 1, 2026));
    EXPECT_EQ(Labels(), std::vector<std::string>{"Caf\x8E"});
    EXPECT_EQ(UndoText(), "Annuler Coller");
    ASSERT_TRUE(Undo().UndoLastAction());
    EXPECT_TRUE(Live().empty());
    // The same action is still kept after the Undo, now offered as a Redo.
    EXPECT_EQ(UndoText(), "Refaire Coller");
    ASSERT_TRUE(Undo().RedoLastAction());
    EXPECT_EQ(Live().size(), 1u);
}

// The Undo of a paste takes its rows away in one pass: the register, grouped
// or not, with an expanded operation and its sub-operations, shows again what
// it showed before, with the same count and amounts; the Redo what the paste
// gave.
TEST_F(ImportActionsTest, APasteUndoneAndRedoneAmongOtherOperationsGivesTheirRowsBack)
{
    // A few lines, and more than the batch removes one by one.
    for (const auto& [grouped, lines] : {std::pair{false, 12}, std::pair{true, 12}, std::pair{false, 40},
                                         std::pair{true, 40}}) {
        SCOPED_TRACE(std::string(grouped ? "grouped, " : "not grouped, ") + std::to_string(lines) + " lines");
        // These operations are added again in each pass and stay in the account, so the later
        // passes paste into a fuller register. The expectations are therefore taken from the state
        // just before the paste.
        const uint32_t courses = Add("Courses", -60, Day(3, 3, 2025));
        AddSous(courses, -25);
        AddSous(courses, -35);
        Add("Loyer", -650, Day(1, 3, 2025), kOpPointe);
        Add("Salaire", 2100, Day(28, 2, 2025));
        OpenList();
        // Set before the row is searched, since group titles shift the row numbers.
        list->SetDisplayGroups(grouped);
        uint32_t index = 0;
        // Rows may be titles as well as operations, so the type is checked before the record is
        // compared with "Courses".
        for (uint32_t i = 1; i <= list->CountRows(); ++i)
            if (ListRowType(list->GetRow(i)) == kListRowOperation && ListRowFirst(list->GetRow(i)) == courses)
                index = i;
        ASSERT_NE(index, 0u);
        // Its sub-operations now take up rows of their own, which the Undo has to give back too.
        list->SetOperationExpanded(index, true);
        const std::vector<std::string> before = Rows();
        ExtMontantSet amountsBefore;
        list->GetAmounts(amountsBefore);
        const int64_t countBefore = list->GetOperationCount();

        std::string text;
        for (int i = 0; i < lines; ++i) {
            const std::string day = std::to_string(1 + i % 9) + "/03/25";
            const std::string label = "Ligne " + std::to_string(i);
            const std::string amount = "-" + std::to_string(10 + i);
            text += Line({{1, day.c_str()}, {3, label.c_str()}, {15, amount.c_str()}, {23, i % 4 == 0 ? "1" : ""}});
            if (i % 4 == 0)
                text += Line({{3, "Part"}, {15, amount.c_str()}});
        }
        Clip(text);
        ASSERT_TRUE(Paste());
        const std::vector<std::string> pasted = Rows();
        // The count is of operations: the sub-operations pasted with them do not add to it.
        ASSERT_EQ(list->GetOperationCount(), countBefore + lines);

        ASSERT_TRUE(Undo().UndoLastAction());
        EXPECT_EQ(Rows(), before);
        ExtMontantSet amounts;
        list->GetAmounts(amounts);
        // Amounts added and taken away in floating point need not return to the exact same bits,
        // hence the tolerance.
        EXPECT_NEAR(amounts.Total(), amountsBefore.Total(), 1e-9);
        EXPECT_NEAR(amounts.TotalPointe(), amountsBefore.TotalPointe(), 1e-9);
        EXPECT_EQ(list->GetOperationCount(), countBefore);
        ASSERT_TRUE(Undo().RedoLastAction());
        EXPECT_EQ(Rows(), pasted);
        EXPECT_EQ(list->GetOperationCount(), countBefore + lines);
        // Undone a second time, to check the Redo left an action that can still be reversed, and
        // to leave the pasted lines out of the next pass.
        ASSERT_TRUE(Undo().UndoLastAction());
        EXPECT_EQ(Rows(), before);
    }
}

TEST_F(ImportActionsTest, ARefusedQuestionOrAnEmptyClipboardAddsNothingAndKeepsNothing)
{
    Clip("15/01/26\t\tCaf\xC3\xA9");
    presenter.answer = false;
    EXPECT_FALSE(Paste());
    // With the clipboard emptied there is nothing to ask about, although the answer would now be
    // yes: the count of questions stays at the one refused above.
    CPGetPlatformServices().ClearClipboard();
    presenter.answer = true;
    EXPECT_FALSE(Paste());
    EXPECT_EQ(presenter.asked.size(), 1u);
    EXPECT_TRUE(Live().empty());
    EXPECT_FALSE(Undo().CanUndo());
}

TEST_F(ImportActionsTest, TheCountOfSubOperationsTakesTheFollowingRecordsAndStopsAtTheEnd)
{
    // "Courses" announces two sub-operations and takes the next two records. The record after them
    // is then an operation again, although nothing but the count tells the two kinds apart.
    Clip(Line({{1, "01/03/25"}, {3, "Courses"}, {15, "-30"}, {23, "2"}}) + Line({{3, "Pain"}, {15, "-10"}}) +
         Line({{3, "Lait"}, {15, "-20"}}) + Line({{1, "02/03/25"}, {3, "Essence"}, {15, "-50"}, {23, "5"}}) +
         Line({{3, "Seule"}, {15, "-5"}}));
    ASSERT_TRUE(Paste());
    std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 2u);
    const Operation& courses = ops[0];
    EXPECT_EQ(Text(courses.Text(Operation::libelle)), "Courses");
    EXPECT_EQ(courses.Get(Operation::sousOpsNbr), 2);
    // The sum of the sub-operations, -10 and -20, is kept in the operation itself.
    EXPECT_DOUBLE_EQ(courses.Get(Operation::montantSousOp), -30.0);
    std::vector<SousOperation> subs = Subs(courses);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(Text(subs[0].Text(SousOperation::libelle)), "Pain");
    EXPECT_DOUBLE_EQ(subs[1].Get(SousOperation::montant), -20.0);
    // Five announced, one there: the text's end ends them.
    EXPECT_EQ(ops[1].Get(Operation::sousOpsNbr), 1);
    EXPECT_EQ(Subs(ops[1]).size(), 1u);
    ASSERT_TRUE(Undo().UndoLastAction());
    EXPECT_TRUE(Live().empty());
}

TEST_F(ImportActionsTest, FieldsAreReadAsTypedNamesCreatedOnceStatusAndLabelCut)
{
    const std::string label150(150, 'x');
    // "pointe" is recognised without its accent, and "autre", which names no status, becomes the
    // default one, "Engagé".
    Clip(Line({{1, "01/03/25"}, {3, "Un"}, {5, "Voyages"}, {12, "pointe"}, {15, "-1"}}) +
         Line({{1, "01/03/25"}, {3, "Deux"}, {5, "Voyages"}, {12, "autre"}, {15, "-2"}}) +
         Line({{1, "01/03/25"}, {3, label150.c_str()}, {12, "Pr\xC3\xA9vu"}, {15, "-3"}}));
    ASSERT_TRUE(Paste());
    std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].Get(Operation::status), kOpPointe);
    EXPECT_EQ(ops[1].Get(Operation::status), kOpEngage);
    EXPECT_EQ(ops[2].Get(Operation::status), kOpPrevu);
    const ResID voyages = ops[0].Get(Operation::categorie);
    // The name did not exist in the account: the first line creates the category, and the second
    // finds it again.
    EXPECT_NE(voyages, 0);
    EXPECT_EQ(ops[1].Get(Operation::categorie), voyages);
    EXPECT_EQ(compte.Categories().CountResources(), 1);
    // A label of 150 characters is cut to 99.
    EXPECT_EQ(Text(ops[2].Text(Operation::libelle)), std::string(99, 'x'));
}

TEST_F(ImportActionsTest, AFieldThatCannotBeReadIsReportedAndTheLineStillComesIn)
{
    Clip(Line({{1, "01/03/25"}, {3, "Mal lu"}, {15, "abc"}}));
    ASSERT_TRUE(Paste());
    std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 1u);
    // The unreadable amount is left at zero; the other fields of the line are kept.
    EXPECT_DOUBLE_EQ(ops[0].Get(Operation::montant), 0.0);
    EXPECT_NE(Shown().find("Impossible d'importer abc dans Montant"), std::string::npos) << Shown();
}

TEST_F(ImportActionsTest, ALineBeforeTheLockDateStopsThePasteAndLeavesTheAccountAsItWas)
{
    compte.SetLockDate(Day(1, 2, 2025));
    // The acceptable line comes first on purpose: it has already been added when the second, dated
    // before 1 February, is refused, so the test shows that it is taken out again.
    Clip(Line({{1, "01/03/25"}, {3, "Avant"}, {15, "-1"}}) + Line({{1, "15/01/25"}, {3, "Verrou"}, {15, "-2"}}));
    EXPECT_FALSE(Paste());
    EXPECT_TRUE(Live().empty());
    EXPECT_NE(Shown().find("Impossible d'ajouter l'opération Verrou à une date antérieure à la date de verrouillage."),
              std::string::npos)
        << Shown();
    EXPECT_FALSE(Undo().CanUndo());
}

TEST_F(ImportActionsTest, WithTheOptionKeyTheColumnDialogMapsThePastedColumns)
{
    // Answers that the Option key is down, whatever the real keyboard says.
    struct OptionPlatform : QLMTestListPlatform {
        using QLMTestListPlatform::QLMTestListPlatform;
        uint16_t KeyModifiers() override { return kCPOptionKey; }
    };
    // Installed before the text is put on the clipboard, as Clip goes through the platform
    // services in place at that moment.
    CPSetPlatformServices(std::make_unique<OptionPlatform>(&beeps));
    TestColumnPresenter columns;
    columns.columns = {15, 3}; // amount, then label
    columns.ticked = true;     // a pasted text has no header, whatever the dialog says
    Clip("-7,25\tCin\xC3\xA9ma\r-1\tBus\r");
    ASSERT_TRUE(Paste());
    EXPECT_EQ(columns.runs, 1);
    EXPECT_EQ(columns.offered, 23u);
    EXPECT_EQ(columns.titleAsked, "Format de collage");
    EXPECT_EQ(columns.buttonAsked, "Coller");
    // The title box is locked and unticked for a paste. The scripted dialog returns it ticked all
    // the same, and both records must come in.
    EXPECT_TRUE(columns.locked);
    EXPECT_FALSE(columns.titleOffered);
    // The column dialog takes the place of the usual question.
    EXPECT_TRUE(presenter.asked.empty());
    std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(UTF8(ops[0].Text(Operation::libelle)), "Cinéma");
    EXPECT_DOUBLE_EQ(ops[0].Get(Operation::montant), -7.25);
}

TEST_F(ImportActionsTest, ADroppedTextIsReadByPositionAndUndoneAsADrop)
{
    const std::string text = Line({{1, "01/03/25"}, {3, "Dépôt"}, {15, "12"}});
    CPHandleStream stream;
    uint32_t n = uint32_t(text.size());
    stream.Write(text.data(), n);
    // The stream is handed over as the write left it, without going back to its start, so finding
    // the beginning is up to the action.
    ASSERT_TRUE(list->PostListAction(std::make_unique<QLMCompteListDropAction>(*list, stream)));
    EXPECT_EQ(Live().size(), 1u);
    EXPECT_EQ(UndoText(), "Annuler D\xC3\xA9poser");
}

TEST_F(ImportActionsTest, ATextFileGoesThroughTheColumnDialogItsHeaderLineSkippedWhenTicked)
{
    TestColumnPresenter columns;
    // The file's three columns feed the date, the label and the amount.
    columns.columns = {1, 3, 15};
    const CPFileSpec header = File("titres.txt", "Date\tLibell\x8E\tMontant\r");
    // With the title line ticked, its single record is skipped and no operation is left, so the
    // import returns false.
    EXPECT_FALSE(list->ImportFile(header));
    // The dialog's own title, its box ticked and free.
    EXPECT_TRUE(columns.titleOffered);
    EXPECT_FALSE(columns.locked);
    EXPECT_EQ(columns.titleAsked, "");
    EXPECT_TRUE(Live().empty());
    const CPFileSpec file = File("lignes.txt", "Date\tLibell\x8E\tMontant\r01/03/25\tLoyer\t-600\r");
    ASSERT_TRUE(list->ImportFile(file));
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_EQ(Text(Live()[0].Text(Operation::libelle)), "Loyer");
    EXPECT_EQ(UndoText(), "Annuler Importer");
    // Cancelled: nothing.
    columns.confirm = false;
    EXPECT_FALSE(list->ImportFile(file));
    EXPECT_EQ(Live().size(), 1u);
}

// A text file reads with its accents as its writer wrote them, in the dialog's
// sample and in the operations: UTF-8 as this desktop writes it; records ended by
// a CR alone as the program's own export (and the Mac) wrote them; any other as
// Windows text, as banks and spreadsheets write it.
TEST_F(ImportActionsTest, ATextFileReadsWithItsAccentsAsItsWriterWroteThem)
{
    TestColumnPresenter columns;
    columns.columns = {1, 3, 15};
    // The UTF-8 byte order mark. It must not end up in the first field, which is why the samples
    // below expect a plain "Date".
    const std::string bom = "\xEF\xBB\xBF";
    // In "melange.txt" the byte E9 keeps the text from being UTF-8, and a CR alone ends its
    // records, so it is read as Mac Roman: C3 A9 shows as "√©" and E9 as "È".
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> sample;
        const char* label;
    } files[] = {
        {"desktop.txt", "Date\tLibell\xC3\xA9\tMontant\n01/03/25\tCaf\xC3\xA9 cr\xC3\xA8me \xE2\x82\xAC\t-3,50\n",
         {"Date", "Libellé", "Montant"}, "Café crème €"},
        {"marque.txt", bom + "Date\tLibell\xC3\xA9\tMontant\r\n01/03/25\tNo\xC3\xABl\t-3,50\r\n",
         {"Date", "Libellé", "Montant"}, "Noël"},
        {"ascii.txt", bom + "Date\tLibelle\tMontant\n01/03/25\tCafe\t-3,50\n", {"Date", "Libelle", "Montant"}, "Cafe"},
        // The program's own characters, and a text whose one byte is no UTF-8: byte for byte as before.
        {"ancien.txt", "Date\tLibell\x8E\tMontant\r01/03/25\tCaf\x8E cr\x8Fme\t-3,50\r", {"Date", "Libellé", "Montant"},
         "Café crème"},
        {"melange.txt", "Date\tLibell\xC3\xA9\tMontant\r01/03/25\tCaf\xE9\t-3,50\r", {"Date", "Libell√©", "Montant"},
         "CafÈ"},
        // Code page 1252, as a French bank or a spreadsheet writes it, with CR LF, with LF, with no line end.
        {"banque.txt", "Date\tLibell\xE9\tMontant\r\n01/03/25\tBoulangerie No\xEBl \x80\t-3,50\r\n",
         {"Date", "Libellé", "Montant"}, "Boulangerie Noël €"},
        {"tableur.txt", "Date\tLibell\xE9\tMontant\n01/03/25\tIntermarch\xE9 \xC9vreux\t-3,50\n",
         {"Date", "Libellé", "Montant"}, "Intermarché Évreux"},
        {"sansfin.txt", "Date\tLibell\xE9\tMontant\n01/03/25\t\xC0 l'\x9Cil\t-3,50", {"Date", "Libellé", "Montant"},
         "À l'œil"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        presenter.shown.clear();
        ASSERT_TRUE(list->ImportFile(File(f.name, f.bytes)));
        // The sample comes from the stream the dialog received, which shows that the conversion
        // takes place before the dialog and not after it.
        EXPECT_EQ(columns.sample, f.sample);
        const std::vector<Operation> ops = Live();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(UTF8(ops[0].Text(Operation::libelle)), f.label);
        EXPECT_EQ(ops[0].Get(Operation::date), Day(1, 3, 2025));
        EXPECT_DOUBLE_EQ(ops[0].Get(Operation::montant), -3.5);
        EXPECT_EQ(Shown(), "");
        // Leaves the account empty, as the next file expects exactly one operation.
        ASSERT_TRUE(Undo().UndoLastAction());
    }
}

// The program's own text export, in its own characters with records ended by a CR alone, reads back
// whole: accents, a cleared status, its date, a category by its name and the sub-operations.
TEST_F(ImportActionsTest, TheProgramsOwnTextExportReadsBackWhole)
{
    const ResID epicerie = AddCategorie("\x83picerie");
    // Uses the fields that are hard to carry through a text: accents, a cleared status with a date
    // of its own, a category stored by id, and sub-operations, which follow as separate records.
    const uint32_t courses = Add("No\x91l \x83vreux", -60.5, Day(3, 3, 2025), kOpPointe, [&](Operation& op) {
        op.Set(Operation::datePointe, Day(31, 3, 2025));
        op.Set(Operation::categorie, epicerie);
    });
    AddSous(courses, -25.25);
    AddSous(courses, -35.25);
    // The literal is split before the last "e" because a hexadecimal escape takes in every
    // hexadecimal digit that follows it.
    Add("Cr\x8Fme br\x9Bl\x8E" "e", 1234.56, Day(4, 3, 2025), kOpPrevu);
    OpenList();
    const std::string path = Folder() + "/export.txt";
    CPFileSpec file;
    CPUTF8PathToFileSpec(path, file);
    list->ExportAllToFile(1, file);
    const std::string bytes = CPReadTextFile(path);
    // Checks the file before relying on it: no LF, and the accent as the single Mac Roman byte,
    // which is the form the import has to recognise.
    ASSERT_EQ(bytes.find('\n'), std::string::npos);
    ASSERT_NE(bytes.find("No\x91l"), std::string::npos);

    TestColumnPresenter columns;
    // Links column n to field n, the order in which the export wrote them.
    for (int16_t n = 1; n <= 23; ++n)
        columns.columns.push_back(n);
    const std::vector<Operation> before = Live();
    ASSERT_EQ(before.size(), 2u);
    ASSERT_TRUE(list->ImportFile(file));
    EXPECT_EQ(Shown(), "");
    const std::vector<Operation> after = Live();
    ASSERT_EQ(after.size(), 4u);
    // The category's name is found in the account again, so no second one is created.
    EXPECT_EQ(compte.Categories().CountResources(), 1);
    for (const Operation& was : before) {
        SCOPED_TRACE(UTF8(was.Text(Operation::libelle)));
        // The export writes the register's order: the copy is found by its label.
        const auto copy = std::find_if(after.begin() + 2, after.end(), [&](const Operation& op) {
            return UTF8(op.Text(Operation::libelle)) == UTF8(was.Text(Operation::libelle));
        });
        ASSERT_NE(copy, after.end());
        const Operation& read = *copy;
        EXPECT_EQ(read.Get(Operation::date), was.Get(Operation::date));
        EXPECT_EQ(read.Get(Operation::datePointe), was.Get(Operation::datePointe));
        EXPECT_DOUBLE_EQ(read.Get(Operation::montant), was.Get(Operation::montant));
        EXPECT_EQ(read.Get(Operation::status), was.Get(Operation::status));
        EXPECT_EQ(read.Get(Operation::categorie), was.Get(Operation::categorie));
        EXPECT_EQ(read.Get(Operation::sousOpsNbr), was.Get(Operation::sousOpsNbr));
        const std::vector<SousOperation> subs = Subs(read), wereSubs = Subs(was);
        ASSERT_EQ(subs.size(), wereSubs.size());
        for (size_t k = 0; k < subs.size(); ++k)
            EXPECT_DOUBLE_EQ(subs[k].Get(SousOperation::montant), wereSubs[k].Get(SousOperation::montant));
    }
}

// A file's date that is no day of the calendar, an amount with a character that is no part of a
// number or a blank one refuses the whole file with its line: no operation, no category named by an
// earlier line, nothing to undo. Typed texts (a paste) keep their own reading.
TEST_F(ImportActionsTest, AFilesDateOrAmountThatDoesNotReadRefusesTheFileWithItsLine)
{
    TestColumnPresenter columns;
    columns.columns = {1, 3, 7, 15, 23}; // date, label, third party, amount, count of sub-operations
    const std::string titles = "Date\tLibell\xE9\tTiers\tMontant\tNbr\r\n";
    const auto lines = [&](const std::string& fourth, const char* amount, const char* count = "1") {
        return titles + "01/12/2026\tBoulangerie\t\xC9picerie Neuve\t-4,20\t\r\n" + "02/12/2026\tCourses\t\t-4\t" + count +
               "\r\n" + "\tPart\t\t" + amount + "\t\r\n" + fourth + "\r\n";
    };
    // Varies the last record's date and the sub-operation's amount, and keeps the rest readable.
    const auto file = [&](const char* third, const char* amount) {
        return lines(std::string(third) + "\tSalaire\t\t1 500,00\t", amount);
    };
    const std::string refusedDate = "Date incorrecte !", refusedAmount = "Montant incorrect !";
    const std::string refusedCount = "Impossible d'importer 1x dans Nbr de sous-op\xC3\xA9rations !";
    const struct {
        const char* what;
        std::string bytes;
        int line;
        // A reference to one of the three messages above, which live as long as the table.
        const std::string& said;
    } cases[] = {
        {"31 September", file("31/09/2026", "-4"), 5, refusedDate},
        {"29 February of 2027", file("29/02/2027", "-4"), 5, refusedDate},
        {"a letter in the date", file("ab/12/2026", "-4"), 5, refusedDate},
        {"a blank date", file("", "-4"), 5, refusedDate},
        {"a letter after the amount", file("03/12/2026", "-12,3x"), 4, refusedAmount},
        {"a letter inside the amount", file("03/12/2026", "-4x2,50"), 4, refusedAmount},
        {"a blank amount", file("03/12/2026", " "), 4, refusedAmount},
        {"an empty amount in the middle", lines("03/12/2026\tSalaire\t\t\t", "-4"), 5, refusedAmount},
        {"an empty amount at the end", lines("03/12/2026\tSalaire\t\t", "-4"), 5, refusedAmount},
        {"a line ending before its amount", lines("03/12/2026\tSalaire", "-4"), 5, refusedAmount},
        {"a sub-operation's empty amount", file("03/12/2026", ""), 4, refusedAmount},
        {"a count with a letter", lines("03/12/2026\tSalaire\t\t1 500,00\t", "-4", "1x"), 3, refusedCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.shown.clear();
        EXPECT_FALSE(list->ImportFile(File("refus.txt", c.bytes)));
        // The message is built in Mac Roman, then converted for the comparison. The single "|"
        // shows that the refusal is said once and that reading does not go on to report other
        // lines.
        EXPECT_EQ(Shown(), CPMacRomanBytesToUTF8(RefusedAtLine(c.line, CPUTF8ToMacRomanBytes(c.said))) + "|");
        EXPECT_TRUE(Live().empty());
        EXPECT_EQ(compte.GetTiersSet()->CountResources(), 0);
        EXPECT_FALSE(Undo().CanUndo());
    }
    // Corrected, the file comes in whole; the amount with its blank between the thousands reads too.
    presenter.shown.clear();
    ASSERT_TRUE(list->ImportFile(File("corrige.txt", file("03/12/2026", "-4"))));
    EXPECT_EQ(Shown(), "");
    const std::vector<Operation> ops = Live();
    // Five lines give three operations: the title is skipped and "Part" belongs to "Courses".
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[2].Get(Operation::date), Day(3, 12, 2026));
    EXPECT_DOUBLE_EQ(ops[2].Get(Operation::montant), 1500.0);
    EXPECT_EQ(Subs(ops[1]).size(), 1u);
    EXPECT_EQ(compte.GetTiersSet()->CountResources(), 1);
    // Undone so that the paste below is alone in the account.
    ASSERT_TRUE(Undo().UndoLastAction());

    // A paste reads as typed: 31/09 is 1 October there, as in the entry's field.
    Clip(Line({{1, "31/09/26"}, {3, "Coll\xC3\xA9"}, {15, "-1"}}));
    ASSERT_TRUE(Paste());
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_EQ(Live()[0].Get(Operation::date), Day(1, 10, 2026));
}

// A file the register does not import (a bank's ".csv" no statement layout
// knows, a picture, a name without extension) is said, with what it imports.
TEST_F(ImportActionsTest, AFileTheRegisterDoesNotImportIsSaidWithWhatItImports)
{
    TestColumnPresenter columns;
    const std::string said = "Ce fichier n'est pas importé : Importer… lit les textes à colonnes séparées par des "
                             "tabulations (.txt), les fichiers QIF (.qif) et XMD (.xmd), les comptes (.cpt) et les "
                             "relevés bancaires qu'il reconnaît.|";
    // The last name has no extension although its content is a valid tab-separated line: the name
    // decides, not the text. Some literals are split because "b" and "d" would be read as part of
    // the escape before them.
    for (const auto& [name, bytes] :
         {std::pair{"banque.csv", "Date;Libell\xC3\xA9;D\xC3\xA9" "bit;Cr\xC3\xA9" "dit\n01/12/2026;Boulangerie;4,20;\n"
                                  "02/12/2026;Salaire;;1500,00\n"},
          std::pair{"image.png", "\x89PNG"}, std::pair{"releve", "01/12/2026\tLoyer\r"}}) {
        SCOPED_TRACE(name);
        presenter.shown.clear();
        EXPECT_FALSE(list->ImportFile(File(name, bytes)));
        EXPECT_EQ(Shown(), said);
        // The files are turned away before the column dialog is reached.
        EXPECT_EQ(columns.runs, 0);
        EXPECT_TRUE(Live().empty());
        EXPECT_FALSE(Undo().CanUndo());
    }
}

// The file's type as a file system that keeps types would give it.
class TypedImport : public QLMCompteListImportFileAction {
public:
    // Hands the file on to the ordinary import action; the file's type is the one thing changed.
    TypedImport(QLMCompteList& list, const CPFileSpec& file, OSType type)
        : QLMCompteListImportFileAction(list, file, false), fType(type)
    {
    }

protected:
    // Replaces the type found on disk, so a test can set a type against a name that says something
    // else.
    OSType GetFileType() override { return fType; }

private:
    OSType fType;
};

TEST_F(ImportActionsTest, FilesGoToTheImportOfTheirKind)
{
    // One QIF record: a date, an amount, a payee and the "^" that ends it.
    const std::string qif = "!Type:Bank\rD01/03/2025\rT-12,50\rPBoulangerie\r^\r";
    // ".QIF" in capitals: the QIF import, whatever the type.
    ASSERT_TRUE(list->ImportFile(File("RELEVE.QIF", qif)));
    EXPECT_EQ(Live().size(), 1u);
    EXPECT_EQ(UndoText(), "Annuler Importer");
    // Type 'XMDF', even named ".qif": the account's XMD import, its note, nothing kept for Undo.
    const CPFileSpec xmd = File("faux.qif", qif);
    // The content is valid QIF and the name says so too, yet the type wins: the file goes to the
    // XMD import, which cannot read it and reports a problem.
    EXPECT_FALSE(list->PostListAction(std::make_unique<TypedImport>(*list, xmd, CPFourCC("XMDF"))));
    EXPECT_EQ(Live().size(), 1u);
    EXPECT_NE(Shown().find("Problème rencontré lors de l'import du compte."), std::string::npos) << Shown();
    // The QIF import above could still be undone before this call. After the XMD import, even one
    // that failed, that action is no longer offered.
    EXPECT_FALSE(Undo().CanUndo());
    // Named ".xmd": the same import.
    presenter.shown.clear();
    EXPECT_FALSE(list->ImportFile(File("compte.xmd", "pas du XMD")));
    EXPECT_NE(Shown().find("Problème rencontré lors de l'import du compte."), std::string::npos) << Shown();
    // A file of no kind: nothing.
    EXPECT_FALSE(list->ImportFile(File("image.png", "\x89PNG")));
    EXPECT_EQ(Live().size(), 1u);
}

TEST_F(ImportActionsTest, AnExchangeFileIsTheAccountsImportByItsTypeOrItsName)
{
    // Another account's exchange file, as its export writes it.
    QLMTestCompte other(&container, &group, "Autre");
    other.OpenDocument();
    Operation op;
    InitOperation(op);
    op.SetText(Operation::libelle, std::string_view("Cotisation"));
    op.Set(Operation::montant, -25.0);
    op.Set(Operation::date, Day(1, 3, 2025));
    uint32_t position = 0;
    other.AddOperation(op, position, false);
    // Creates an empty file first, to have a specification for the stream to open.
    const CPFileSpec xmd = File("autre.xmd", "");
    {
        // Header, account and footer are written in that order to make a complete document, and
        // the file is closed before anything reads it.
        CPFileStream file(xmd);
        file.Open(3);
        CPXMD_ExportHeader(file, CPPString("QLM3"), CPPString("COMPTE"), CPPString("3"), 1);
        other.WriteXMD(file, 1, 1, false);
        CPXMD_ExportFooter(file, 1);
        file.Close();
    }
    // The text is taken back from the disk so that the same content can be imported under another
    // name below.
    const std::string bytes = CPReadTextFile(CPFileSpecToUTF8Path(xmd));
    // Named ".xmd": imported, its note, nothing kept for Undo.
    EXPECT_FALSE(list->ImportFile(xmd));
    EXPECT_EQ(Labels(), std::vector<std::string>{"Cotisation"});
    EXPECT_EQ(Shown(), "Import du compte terminé.|");
    EXPECT_FALSE(Undo().CanUndo());
    // Of type 'XMDF' though named ".qif": the same import, not the QIF one.
    presenter.shown.clear();
    EXPECT_FALSE(
        list->PostListAction(std::make_unique<TypedImport>(*list, File("autre.qif", bytes), CPFourCC("XMDF"))));
    // Importing the same content again adds the operation a second time; it is not matched with
    // the one already there.
    EXPECT_EQ(Live().size(), 2u);
    EXPECT_EQ(Shown(), "Import du compte terminé.|");
}

// Another account's file as its reader gives it.
class TestReader : public QLMCompteReader {
public:
    // Holds one category, "Loisirs", under id 3, and two operations of -10 and -20 that refer to
    // it. The id has a meaning in this reader's own set, so an import has to translate it.
    TestReader() : fCategories(&fStorage, CPFourCC("CATE"), int32_t(sizeof(Categorie)))
    {
        Categorie c;
        InitCategorie(c);
        CPPString name("Loisirs");
        fCategories.AddResource(3, name, &c, int32_t(sizeof(c)));
        for (int i = 0; i < 2; ++i) {
            Operation op;
            InitOperation(op);
            op.SetText(Operation::libelle, i == 0 ? std::string_view("Concert") : std::string_view("Livre"));
            op.Set(Operation::montant, -10.0 * (i + 1));
            op.Set(Operation::date, CPMakeDate(1, 3, 2025));
            op.Set(Operation::categorie, int16_t(3));
            op.Set(Operation::note, int16_t(9)); // a note of the other file
            ops.push_back(op);
        }
    }
    DeviseCode GetDevise() override { return DeviseCode(); }
    void GetReport(MontantSet& out) override { out.Clear(); }
    void GetSoldes(MontantSet& out) override { out.Clear(); }
    // Sets the position back to the start, then shares the reading with GetNextOperation.
    bool GetFirstOperation(Operation& out, uint32_t& position) override
    {
        position = 0;
        return GetNextOperation(out, position);
    }
    // `position` is the index of the next operation to give. At the end it returns false and
    // leaves `op` as it was, which also covers an empty list.
    bool GetNextOperation(Operation& op, uint32_t& position) override
    {
        if (position >= ops.size())
            return false;
        op = ops[position++];
        return true;
    }
    bool GetFirstSousOperationOf(int32_t, SousOperation&, uint32_t&) override { return false; }
    bool GetNextSousOperationOf(int32_t, SousOperation&, uint32_t&) override { return false; }
    CPResourceSet* GetCategoriesSet() override { return &fCategories; }
    // The remaining sets are absent, so the import also has to work with null ones.
    CPResourceSet* GetAffectationsSet() override { return nullptr; }
    CPResourceSet* GetModesSet() override { return nullptr; }
    CPResourceSet* GetTitresSet() override { return nullptr; }
    CPResourceSet* GetAffairesSet() override { return nullptr; }
    CPResourceSet* GetTiersSet() override { return nullptr; }

    // Public so that a test can empty it and have an account file without operations.
    std::vector<Operation> ops;

private:
    // Declared before the set that keeps its address: members are built in this order and
    // destroyed in the reverse one.
    MemoryResourceStorage fStorage;
    CPResourceSet fCategories;
};

TEST_F(ImportActionsTest, AnAccountFileAddsItsOperationsUndoablyOrSaysItCannot)
{
    // The opener ignores the file it is given, so the ".cpt" files of this test can be empty; the
    // name is what sends them to this import.
    const QLMCompteReaderOpener previous = QLMSetCompteReaderOpener(
        [](const CPFileSpec&) -> std::unique_ptr<QLMCompteReader> { return std::make_unique<TestReader>(); });
    ASSERT_TRUE(list->ImportFile(File("Autre.cpt", "")));
    std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 2u);
    Str255 name;
    // The category is compared by name because its id in this account need not be the 3 of the
    // other file.
    compte.Categories().GetResourceName(ops[0].Get(Operation::categorie), name);
    EXPECT_EQ(Text(name), "Loisirs");
    EXPECT_EQ(ops[1].Get(Operation::categorie), ops[0].Get(Operation::categorie));
    // The note's number referred to the other file and would mean nothing here, so it is cleared.
    EXPECT_EQ(ops[0].Get(Operation::note), 0);
    EXPECT_EQ(UndoText(), "Annuler Importer");
    ASSERT_TRUE(Undo().UndoLastAction());
    EXPECT_TRUE(Live().empty());

    // An opener that throws stands for a damaged file: the exception must end in an alert and a
    // false result, not leave the import.
    QLMSetCompteReaderOpener([](const CPFileSpec&) -> std::unique_ptr<QLMCompteReader> {
        throw CPException(351, 12);
    });
    EXPECT_FALSE(list->ImportFile(File("Abime.cpt", "")));
    EXPECT_NE(Shown().find("Problème rencontré lors de l'import du compte."), std::string::npos) << Shown();
    // The opener is a global setting; the former one goes back in place for the tests that follow.
    QLMSetCompteReaderOpener(previous);
}

// A record that gives no field, its columns empty or linked to nothing, is
// no operation (never one of today at 0,00), and an import of a file that
// takes nothing says so; a cancelled dialog says nothing.
TEST_F(ImportActionsTest, ARecordThatGivesNoFieldIsNoOperationAndAnImportOfNothingSaysSo)
{
    // Three records lie between "Un" and "Deux": an empty one, one made of tabs alone and one of
    // blanks. None of them may become an operation.
    Clip(Line({{1, "01/03/25"}, {3, "Un"}, {15, "-1"}}) + "\r" + Line({}) + "   \r" +
         Line({{1, "02/03/25"}, {3, "Deux"}, {15, "-2"}}));
    ASSERT_TRUE(Paste());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Un", "Deux"}));
    // The cases below expect an account without operations.
    ASSERT_TRUE(Undo().UndoLastAction());

    // An account file that opens correctly but holds no operation, for the "vide.cpt" case.
    const QLMCompteReaderOpener previous = QLMSetCompteReaderOpener([](const CPFileSpec&) -> std::unique_ptr<QLMCompteReader> {
        auto reader = std::make_unique<TestReader>();
        reader->ops.clear();
        return reader;
    });
    TestColumnPresenter columns;
    // A bank's semicolons in a ".txt": one column, whose title names no field.
    const std::string semicolons = "Date;Libell\xC3\xA9;D\xC3\xA9" "bit;Cr\xC3\xA9" "dit\n01/12/2026;Boulangerie;4,20;\n"
                                   "02/12/2026;Salaire;;1500,00\n";
    // "^1" stands for the file's name and is filled in for each case below.
    const std::string noRecord = "Aucune opération n'a été importée de « ^1 » : aucune de ses lignes ne donne un champ "
                                 "d'opération par ses colonnes séparées par des tabulations.|";
    const std::string nothing = "Aucune opération n'a été importée de « ^1 ».|";
    // The first message is for texts whose columns gave no field, the second for files of other
    // kinds without an operation, such as a QIF list of categories. The semicolon file is tried
    // with the title box ticked and not, as neither choice gives it a field.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int16_t> linked;
        bool ticked;
        const std::string& said;
    } cases[] = {
        {"banque.txt", semicolons, {0}, true, noRecord},
        {"banque.txt", semicolons, {0}, false, noRecord},
        {"titres.txt", "Date\tLibell\x8E\tMontant\r", {1, 3, 15}, true, noRecord},
        {"categories.qif", "!Type:Cat\rNAlimentation\rE\r^\r", {}, true, nothing},
        {"vide.cpt", "", {}, true, nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.ticked ? " ticked" : ""));
        presenter.shown.clear();
        columns.columns = c.linked;
        columns.ticked = c.ticked;
        EXPECT_FALSE(list->ImportFile(File(c.name, c.bytes)));
        if (c.bytes == semicolons) {
            // Without a tab the whole first line is one field, which is what the dialog shows.
            EXPECT_EQ(columns.sample, std::vector<std::string>{"Date;Libellé;Débit;Crédit"});
        }
        std::string said = c.said;
        // Puts the file's name in place of the two characters "^1".
        said.replace(said.find("^1"), 2, c.name);
        EXPECT_EQ(Shown(), said);
        EXPECT_TRUE(Live().empty());
        EXPECT_FALSE(Undo().CanUndo());
    }
    // The same file gave a message above; cancelled by the user, it must give none.
    columns.confirm = false;
    presenter.shown.clear();
    EXPECT_FALSE(list->ImportFile(File("banque.txt", semicolons)));
    EXPECT_EQ(Shown(), "");
    QLMSetCompteReaderOpener(previous);
}

} // namespace

}  // namespace file_qlm_compte_list_import_actions_test
