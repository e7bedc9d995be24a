// The statements module and its table: statements rebuilt from the cleared
// operations, separate-mode columns and totals, the renumbering with its PDF
// file and Undo, the PDF names refused, and the cells' drill-down.
#include "analyses/QLMCompteDetailFilter.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPUnicode.h"
#include "statements/releves/QLMCompteReleves.h"
#include "statements/releves/QLMCompteRelevesTable.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/documents/QLM3CompteFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// A group whose accounts keep their PDF statements in one temporary folder.
class RelevesGroup : public QLMTestGroup {
public:
    // Whichever company file is asked about, the answer is the one folder. With create false a
    // missing folder gives false, so a test that never calls TouchPDF starts with no PDF folder.
    bool GetRelevesFolder(const CPFileSpec&, CPFileSpec& out, bool create) override
    {
        std::error_code error;
        if (create)
            std::filesystem::create_directories(folder, error);
        // Checked after the creation attempt, so a folder that could not be made and one that was
        // never asked for end the same way, as false. The error_code overloads report through
        // their argument instead of throwing.
        if (!std::filesystem::is_directory(folder, error))
            return false;
        return CPUTF8PathToFileSpec(folder.string(), out);
    }
    std::filesystem::path folder;
};

// Takes the selection from a plain field, so a test can rename a statement without a view.
// Statements are numbered from 1, and 0 or less means that none is selected.
class RecordingReleves : public QLMCompteReleves {
public:
    using QLMCompteReleves::QLMCompteReleves;
    bool GetSelectedReleve(int32_t& out) override
    {
        out = selected;
        return selected > 0;
    }
    int32_t selected = 0;
};

// Files opened or shown in their folder with the desktop are recorded, "open path" and "reveal path" in handed;
// without shows, nothing shows them.
class RelevesOpenRecorder : public CPFilePanelServices {
public:
    // Installs itself and keeps the services that were in place, which the destructor puts back.
    // Two of these alive together must therefore end in reverse order of creation.
    RelevesOpenRecorder() : fPrevious(CPSetFilePanelServices(this)) {}
    ~RelevesOpenRecorder() override { CPSetFilePanelServices(fPrevious); }
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override { return false; }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr, const CPFileSpec*, OSType, CPFileSpec&) override { return false; }
    bool RevealItem(const CPFileSpec& file) override
    {
        handed.push_back("reveal " + CPFileSpecToUTF8Path(file));
        return shows;
    }
    // The bare path goes in opened and the path with its verb in handed, while RevealItem adds to
    // handed only. A test can thus tell an opening from a reveal of the same file.
    bool OpenItem(const CPFileSpec& file) override
    {
        opened.push_back(CPFileSpecToUTF8Path(file));
        handed.push_back("open " + opened.back());
        return shows;
    }
    std::vector<std::string> opened, handed;
    bool shows = true;

private:
    CPFilePanelServices* fPrevious;
};

// An account wired to a test group and container, with beeps counted, alerts recorded and a PDF
// folder of its own. The helpers write operations straight into the account, and the tests then
// read what the module made of them.
class QLMCompteRelevesTest : public ::testing::Test {
protected:
    QLMCompteRelevesTest() : compte(&container, &group, "Courant")
    {
        auto counter = std::make_unique<QLMBeepCounter>();
        // The raw pointer is taken before the move, since ownership then passes to the platform
        // services. It must not be used once the destructor has replaced them.
        beeps = counter.get();
        CPSetPlatformServices(std::move(counter));
        // The process id and the test's name keep parallel runs apart: process 4242 running
        // CellDetails would use "qlm-releves-4242-CellDetails". The folder is only named and
        // emptied here, not created.
        group.folder = std::filesystem::temp_directory_path() /
                       ("qlm-releves-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(group.folder);
        group.open = {&compte};
        container.open = {&compte};
        compte.OpenDocument();
    }
    ~QLMCompteRelevesTest() override
    {
        std::error_code error;
        // The overload with an error code matters here: an exception leaving a destructor would
        // end the whole test program.
        std::filesystem::remove_all(group.folder, error);
        CPSetPlatformServices(nullptr);
    }

    static CPDate Day(int16_t d) { return CPMakeDate(d, 3, 2025); }

    // The defaults make an operation that counts in a statement: status 2 and not fictive. The
    // operation's date and its reconciliation day are the same. The position returned is what
    // DeleteOperation takes later.
    uint32_t AddCleared(const char* releve, double montant, int16_t day, ResID mode = 0, bool fictive = false,
                        uint8_t status = 2)
    {
        Operation op;
        InitOperation(op);
        op.Set(Operation::montant, montant);
        op.Set(Operation::status, status);
        op.Set(Operation::date, Day(day));
        op.Set(Operation::datePointe, Day(day));
        op.SetText(Operation::releve, std::string_view(releve));
        op.Set(Operation::mode, int16_t(mode));
        op.Set(Operation::fictive, uint8_t(fictive ? 1 : 0));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
    // The record is zeroed whole before its one flag is set, because all its bytes are stored. The
    // name is not in the record: it goes beside it as the resource's name.
    ResID AddMode(const char* name, bool separate)
    {
        Mode mode;
        std::memset(mode.Bytes(), 0, sizeof mode);
        mode.Set(Mode::releveSepare, uint8_t(separate ? 1 : 0));
        const ResID id = compte.GetModesSet()->NewUniqueId();
        Str255 text;
        compte.GetModesSet()->AddResource(id, CPSetPString(text, name), &mode, sizeof mode);
        return id;
    }
    // This amount becomes the opening balance of the first statement, and each later statement
    // opens at the closing of the one before.
    void SetInitialCleared(double amount)
    {
        MontantSet report;
        report.Set(0, 0, amount);
        compte.SetReport(report);
    }
    // "number first-last opening closing debits credits count" of every statement.
    static std::vector<std::string> Releves(QLMCompteReleves& module)
    {
        std::vector<std::string> out;
        for (int32_t i = 1; i <= module.CountReleves(); ++i) {
            QLMReleveItem r;
            EXPECT_TRUE(module.GetReleve(i, r));
            // Only the day of the month is kept, and a null date reads "0". So "1 1-2 100 130 10
            // 40 2" is statement 1, from day 1 to day 2, going from 100 to 130 with 10 of debits,
            // 40 of credits and two operations.
            const auto day = [](CPDate d) { return d ? std::to_string(CPGetDay(d)) : std::string("0"); };
            char amounts[96];
            std::snprintf(amounts, sizeof amounts, "%g %g %g %g %d", r.opening, r.closing, r.debits, r.credits,
                          int(r.count));
            out.push_back(std::string(CPPStringView(r.releve)) + " " + day(r.firstDate) + "-" + day(r.lastDate) + " " +
                          amounts);
        }
        return out;
    }
    void TouchPDF(const std::string& name, const std::string& bytes = "%PDF")
    {
        std::filesystem::create_directories(group.folder);
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the test goes on. An existing file of that name is overwritten.
        std::ofstream(group.folder / name, std::ios::binary) << bytes;
    }
    std::string ReadPDF(const std::string& name)
    {
        return CPReadTextFile(group.folder / name);
    }
    // Walks all the operations in the account's own order, cleared or not, unlike Releves, which
    // sees only what the module has grouped.
    std::vector<std::string> Numbers()
    {
        std::vector<std::string> out;
        Operation op;
        uint32_t position = 0;
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
            out.emplace_back(op.TextView(Operation::releve));
        return out;
    }

    // The group and the container are declared before the account, which is built with their
    // addresses: members are constructed in this order and destroyed in reverse, so both outlive
    // it.
    RelevesGroup group;
    QLMTestContainer container;
    QLMTestCompte compte;
    QLMBeepCounter* beeps = nullptr;
    CPRecordingPresenter alerts;
};

TEST_F(QLMCompteRelevesTest, RunsOfOneNumberInDateOrderAreStatements)
{
    SetInitialCleared(100);
    RecordingReleves module(compte, true);
    module.OpenModule(nullptr);
    // Added out of order: the entries are sorted by reconciliation day.
    AddCleared("1", 40, 2);
    AddCleared("1", -10, 1);
    AddCleared("2", -5, 3);
    AddCleared("1", 7, 4);
    AddCleared("2", 1000, 3, 0, true);       // fictive: in no statement
    AddCleared("2", 1000, 3, 0, false, 1);   // not cleared
    // The balance runs on: 100 - 10 + 40 = 130, then 130 - 5 = 125, then 125 + 7 = 132. Number "1"
    // comes back as a third statement because "2" falls between its days 2 and 4.
    EXPECT_EQ(Releves(module), (std::vector<std::string>{"1 1-2 100 130 10 40 2", "2 3-3 130 125 5 0 1",
                                                         "1 4-4 125 132 0 7 1"}));
    // A change that unclears an operation leaves its statement.
    uint32_t position = 0;
    Operation op;
    // The first operation is the credit of 40, the first one added. Without it statement "1" keeps
    // only the -10 of day 1 and closes at 90.
    ASSERT_TRUE(compte.GetFirstOperation(op, position));
    op.Set(Operation::status, uint8_t(1));
    compte.ChangeOperation(position, op);
    EXPECT_EQ(Releves(module).front(), "1 1-1 100 90 10 0 1");
    // Deleting the fictive twin of a counted operation leaves that one counted.
    const uint32_t real = AddCleared("9", -3, 9);
    // The twin differs from the real operation by its fictive flag alone, so a removal that
    // compared number, amount and day would take out the wrong one. The balance after it is 90 - 5
    // + 7 - 3 = 89.
    const uint32_t twin = AddCleared("9", -3, 9, 0, true);
    compte.DeleteOperation(twin);
    EXPECT_EQ(Releves(module).back(), "9 9-9 92 89 3 0 1");
    compte.DeleteOperation(real);
    EXPECT_EQ(Releves(module).back().substr(0, 2), "1 ");
}

TEST_F(QLMCompteRelevesTest, WithoutClearedOperationsOneStatementQuestionMark)
{
    SetInitialCleared(250.5);
    RecordingReleves module(compte, true);
    module.OpenModule(nullptr);
    // With nothing cleared the list is not empty: one placeholder line opens and closes at the
    // initial balance, with null dates and a count of 0.
    EXPECT_EQ(Releves(module), std::vector<std::string>{"? 0-0 250.5 250.5 0 0 0"});
    QLMCompteRelevesTable& table = module.GetTable();
    table.PrepareLine(1);
    for (int16_t column = 1; column <= 8; ++column) {
        const double expected = column == 3 || column == 4 ? 250.5 : 0.0;
        EXPECT_DOUBLE_EQ(table.ComputeCellValue(1, column, 1, nullptr, nullptr, nullptr), expected) << column;
    }
}

TEST_F(QLMCompteRelevesTest, SeparateModesAddColumnsAndTotals)
{
    const ResID visa = AddMode("Visa", true);
    AddMode("Chèque", false);
    const ResID amex = AddMode("Amex", true);
    group.colors[1] = CPRGBColor{0xFFFF, 0, 0};
    group.colors[2] = CPRGBColor{0, 0, 0xFFFF};
    RecordingReleves module(compte, true);
    module.OpenModule(nullptr);
    AddCleared("7", -20, 1, visa);
    AddCleared("7", -30, 2, visa);
    AddCleared("7", -4, 2, amex);
    AddCleared("7", 10, 3);
    QLMCompteRelevesColumns& columns = module.GetColumnHeader();
    // Eight fixed columns, then one for each mode with separate statements. "Chèque" has the flag
    // off and adds none.
    ASSERT_EQ(columns.CountItems(), 10);
    Str255 title;
    bool marked = false;
    const char* titles[] = {"Début", "Fin", "Solde initial", "Solde final", "Débit", "Crédit", "Total", "PDF",
                            "Visa", "Amex"};
    for (int16_t column = 1; column <= 10; ++column) {
        columns.GetItemTitle(column, title, &marked, nullptr);
        EXPECT_EQ(CPMacRomanBytesToUTF8(CPPStringView(title)), titles[column - 1]);
        EXPECT_EQ(marked, column == 3 || column == 4 || column == 7) << column;
    }
    QLMCompteRelevesTable& table = module.GetTable();
    table.PrepareLine(1);
    EXPECT_DOUBLE_EQ(table.ComputeCellValue(1, 9, 1, nullptr, nullptr, nullptr), -50);
    EXPECT_DOUBLE_EQ(table.ComputeCellValue(1, 10, 1, nullptr, nullptr, nullptr), -4);
    // The debit column still includes the separate modes: 20 + 30 + 4 = 54. The total is then 10 -
    // 54 = -44, drawn in the group's colour 1 as a negative amount, while the credit of 10 takes
    // colour 2.
    EXPECT_DOUBLE_EQ(table.ComputeCellValue(1, 5, 1, nullptr, nullptr, nullptr), 54);
    RGBColor colour{};
    table.FillCache(); // as the view does before it draws
    EXPECT_DOUBLE_EQ(table.GetCellValue(1, 7, 1, &colour, nullptr, nullptr), -44);
    EXPECT_EQ(colour.red, 0xFFFF);
    table.GetCellValue(1, 6, 1, &colour, nullptr, nullptr);
    EXPECT_EQ(colour.blue, 0xFFFF);

    // A mode switched off its separate statements drops its column.
    Mode mode;
    // The record is read whole, changed and written back, so its other fields survive. The header
    // must follow the change without the module being opened again.
    compte.GetModesSet()->ReadResource(amex, &mode, sizeof mode);
    mode.Set(Mode::releveSepare, uint8_t(0));
    compte.GetModesSet()->WriteResource(amex, &mode, sizeof mode);
    EXPECT_EQ(columns.CountItems(), 9);
}

TEST_F(QLMCompteRelevesTest, RenumberingChangesOneRunAndItsPDFUndoGivesBoth)
{
    RecordingReleves module(compte, true);
    module.OpenModule(nullptr);
    AddCleared("3", -1, 1);
    AddCleared("3", -2, 2);
    AddCleared("5", -3, 3);
    AddCleared("3", -4, 4); // a second statement "3", later
    TouchPDF("3.pdf", "trois");
    // The first of three statements: the run "3", "3" before "5". The later "3" is a statement of
    // its own and must keep its number.
    module.selected = 1;
    alerts.typed = "4";
    module.RenameSelectedReleve();
    ASSERT_EQ(alerts.proposed, std::vector<std::string>{"3"});
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"4", "4", "5", "3"}));
    EXPECT_EQ(ReadPDF("4.pdf"), "trois");
    EXPECT_FALSE(std::filesystem::exists(group.folder / "3.pdf"));
    EXPECT_EQ(Releves(module).front().substr(0, 2), "4 ");

    // One Undo must bring back both the operations' numbers and the file's name, as the
    // renumbering is a single action.
    ASSERT_TRUE(module.GetUndoHandler().UndoLastAction());
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"3", "3", "5", "3"}));
    EXPECT_EQ(ReadPDF("3.pdf"), "trois");
    EXPECT_FALSE(std::filesystem::exists(group.folder / "4.pdf"));

    // An existing "4.pdf" is never written over: both files stay as they were.
    TouchPDF("4.pdf", "quatre");
    // The typed answer is still "4" and the first statement is selected again, so this repeats the
    // earlier renumbering with the target name taken.
    module.RenameSelectedReleve();
    EXPECT_EQ(ReadPDF("4.pdf"), "quatre");
    EXPECT_EQ(ReadPDF("3.pdf"), "trois");

    // The answer is cut to five bytes.
    module.GetUndoHandler().UndoLastAction();
    alerts.typed = "1234567";
    module.RenameSelectedReleve();
    EXPECT_EQ(Numbers().front(), "12345");
}

TEST_F(QLMCompteRelevesTest, NumbersThatAreNoFileNameHaveNoPDF)
{
    TouchPDF("x.pdf");
    RecordingReleves module(compte, true);
    CPFileSpec source;
    ASSERT_TRUE(CPUTF8PathToFileSpec((group.folder / "x.pdf").string(), source));
    // Refused are the empty number, the two dot names, a slash and a control character. Three dots
    // pass, since they make the ordinary name "....pdf".
    for (const char* number : {"", ".", "..", "a/b", "\x01", "..."}) {
        QLMReleveItem releve;
        CPSetPString(releve.releve, number);
        const bool plain = std::string_view(number) == "...";
        EXPECT_EQ(module.AttachPDF(releve, source), plain) << number;
        EXPECT_EQ(module.HasPDF(releve), plain) << number;
    }
    // The number is cut to five bytes before the suffix is added, the same limit as for a typed
    // number.
    EXPECT_EQ(QLMCompteReleves::PDFName("123456"), "12345.pdf");
    // Attaching never replaces a statement's file.
    QLMReleveItem releve;
    CPSetPString(releve.releve, "x");
    EXPECT_FALSE(module.AttachPDF(releve, source));
}

// A statement's PDF opened, shown in its folder, and the statements' folder opened: with nothing to show them, each
// says once what was not shown and where it is; where the desktop shows them, nothing is said.
TEST_F(QLMCompteRelevesTest, APDFOrItsFolderNothingShowsIsSaidOnce)
{
    RecordingReleves module(compte, true);
    module.OpenModule(nullptr);
    AddCleared("9", -12, 1);
    TouchPDF("9.pdf");
    QLMReleveItem releve;
    ASSERT_TRUE(module.GetReleve(1, releve));
    const std::string folder = group.folder.string(), place = group.folder.parent_path().string(),
                      pdf = (group.folder / "9.pdf").string();
    // A folder is named by its last part and placed by its parent. A PDF that cannot be revealed
    // gets this message too, about the folder and not the file.
    const std::string folderSaid = "Aucune application n'a montré le dossier « " + group.folder.filename().string() +
                                   " ». Il se trouve dans le dossier « ";
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string said, handed;
    } cases[] = {
        {"open the PDF", [&] { module.OpenPDF(releve); },
         "Aucune application n'a ouvert le document « 9.pdf ». Il est enregistré dans le dossier « " + folder + " ».",
         "open " + pdf},
        {"show the PDF", [&] { module.RevealPDF(releve); }, folderSaid + place + " ».", "reveal " + pdf},
        {"open the folder", [&] { module.OpenPDFFolder(); }, folderSaid + place + " ».", "open " + folder},
    };
    RelevesOpenRecorder desktop;
    for (const bool shows : {false, true}) {
        desktop.shows = shows;
        for (const Case& c : cases) {
            // Both records are emptied before each case, so comparing with a list of one entry
            // proves that the message came exactly once.
            alerts.shown.clear();
            desktop.handed.clear();
            c.act();
            EXPECT_EQ(desktop.handed, std::vector<std::string>{c.handed}) << c.what;
            EXPECT_EQ(alerts.shown, shows ? std::vector<std::string>() : std::vector<std::string>{CPUTF8ToMacRomanBytes(c.said)})
                << c.what << (shows ? " shown" : "");
        }
    }
}

TEST_F(QLMCompteRelevesTest, CellDetails)
{
    RecordingReleves module(compte, true);
    module.OpenModule(nullptr);
    AddCleared("9", -12, 1);
    AddCleared("9", 30, 2);
    TouchPDF("9.pdf");
    RelevesOpenRecorder desktop;
    QLMCompteRelevesTable& table = module.GetTable();
    // Column 8 is the PDF: asking for its detail opens the file and gives no filter.
    EXPECT_EQ(table.NewDetailFilter(1, 8), nullptr);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(desktop.opened[0]).filename(), "9.pdf");
    EXPECT_EQ(table.NewDetailFilter(1, 1), nullptr);
    // A date cell has no detail and beeps. The count of 1 also shows that opening the PDF before
    // it made no beep.
    EXPECT_EQ(beeps->beeps, 1);
    std::unique_ptr<QLMDetailFilter> debits = table.NewDetailFilter(1, 5);
    ASSERT_NE(debits, nullptr);
    EXPECT_EQ(debits->GetSign(), kDetailExpenses);
    Str255 text;
    table.PrepareLine(1);
    table.GetCellText(1, 8, 1, text, nullptr, nullptr, nullptr);
    EXPECT_EQ(CPPStringView(text), "Oui");
    table.GetCellMarkText(1, text, nullptr);
    EXPECT_EQ(CPPStringView(text), "9");
}

} // namespace

namespace {
class ExampleRelevesTest : public QLM3CompteTest {};
}

// The example company's accounts as shipped: each statement ends at its start
// plus its operations, as the cleared operations bring the bank's balance.
TEST_F(ExampleRelevesTest, TheExampleCompanysStatementsEndAtTheirOperations)
{
    const struct {
        const char* account;
        double opening, closing;
    } cases[] = {{"Compte courant.cpt", 2500, 2965.10}, {"Caisse.cpt", 150, 179.40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        // Each account is two files, such as "Caisse.cpt" and "Caisse.cpt.rsrc", and both are
        // copied so that the test works away from the shipped ones.
        for (const char* suffix : {"", ".rsrc"})
            std::filesystem::copy_file(std::filesystem::path(QLM_DATA_DIR) / "Exemples" / (std::string(c.account) + suffix),
                                       Path(std::string(c.account) + suffix));
        auto compte = Open(false, c.account);
        auto owned = std::make_unique<RecordingReleves>(*compte, true);
        RecordingReleves& module = *owned;
        // A display's table view fills the cells before the module loads.
        module.GetTable().FillCache();
        // The cache was just filled with nothing loaded, so loading must renew it. Otherwise the
        // GetCellValue checks below would read stale cells.
        module.OpenModule(nullptr);
        ASSERT_GE(module.CountReleves(), 1);
        QLMReleveItem first, last;
        ASSERT_TRUE(module.GetReleve(1, first));
        ASSERT_TRUE(module.GetReleve(module.CountReleves(), last));
        EXPECT_NEAR(first.opening, c.opening, 0.005);
        EXPECT_NEAR(last.closing, c.closing, 0.005);
        for (int32_t i = 1; i <= module.CountReleves(); ++i) {
            QLMReleveItem r;
            module.GetReleve(i, r);
            // Debits are held as positive amounts, hence the subtraction. The tolerance is half a
            // cent, as sums of doubles are not exact.
            EXPECT_NEAR(r.closing, r.opening + r.credits - r.debits, 0.005) << i;
            // A count above 0 also rules out the "?" placeholder line.
            EXPECT_GT(r.count, 0) << i;
            QLMCompteRelevesTable& table = module.GetTable();
            table.PrepareLine(int16_t(i));
            EXPECT_NEAR(table.ComputeCellValue(int16_t(i), 4, 1, nullptr, nullptr, nullptr), r.closing, 0.005) << i;
            // As the display reads them: through the cells' cache.
            const double shown[] = {r.opening, r.closing, r.debits, r.credits};
            // Columns 3 to 6 match shown[0] to shown[3]: opening, closing, debits, credits.
            for (int16_t column = 3; column <= 6; ++column)
                EXPECT_NEAR(table.GetCellValue(int16_t(i), column, 1, nullptr, nullptr, nullptr), shown[column - 3], 0.005)
                    << i << " " << column;
        }
        // The module was built on the account, so it must go first.
        owned.reset();
        compte.reset();
    }
}

