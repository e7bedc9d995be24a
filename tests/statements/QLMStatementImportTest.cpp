// Statement files imported into an account's downloaded list: what the list
// file holds afterwards, what the second import of a file adds, the
// archives, and that a refused import changes nothing.
#include "core/CPAlerts.h"
#include "core/CPUnicode.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListViewLink.h"
#include "core/CPZip.h"
#include "statements/reconcile/QLMStatementFileReading.h"
#include "tests/core/CPCraftedZip.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPForkedRun.h"
#include "tests/statements/QLMStatementImportFixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <thread>

namespace file_qlm_statement_import_test {

namespace {

namespace fs = std::filesystem;

const char* kDebitCreditTitles =
    "Date d'op\xE9ration;Libell\xE9 de l'op\xE9ration;Date de valeur;D\xE9" "bit (EUR);Cr\xE9" "dit (EUR)\r\n";

// What the reading says of a file no layout knows.
std::string UnknownFileSaid(const std::string& name)
{
    return CPUTF8ToMacRomanBytes("« " + name + " » n'est pas un relevé que la lecture connaît : elle lit les formats "
                                 "QIF, OFX, CFONB, CCP, CMI, SG Pro ou CA/PAC et les fichiers CSV ou texte des banques "
                                 "dont elle connaît la ligne de titres. Rien n'en a été repris.");
}

bool HasTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

TEST_F(QLMStatementImportTest, QIFLineAndTheFilterOnTheLastImportDate)
{
    WriteText("releve.qif", "!Type:Bank\r\nD01/15/2004\r\nT-12,50\r\nMCarte\r\nNRESTAURANT\r\n^\r\n");
    EXPECT_TRUE(Import("releve.qif"));
    EXPECT_EQ(ListBytes(), "OPER\t15/01/04\tRESTAURANT\t-12,50\t\t\r");
    const CPDate imported = Prefs().Get(QLMCompteInternetPrefs::importDate);
    EXPECT_EQ(CPCompareDates(imported, CPMakeDate(15, 1, 2004), false), 0);
    EXPECT_TRUE(Import("releve.qif"));
    EXPECT_EQ(ListBytes(), "OPER\t15/01/04\tRESTAURANT\t-12,50\t\t\r");
    WriteText("suite.qif", "!Type:Bank\r\nD15/01/2004\r\nT-1\r\nPA\r\n^\r\nD15/01/2004\r\nT-2\r\nPB\r\n^\r\n"
                           "D16/01/2004\r\nT-3\r\nPC\r\n^\r\n");
    EXPECT_TRUE(Import("suite.qif"));
    // A payee alone keeps the blank that joins it to the label.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"OPER 15/01/04 RESTAURANT -12,50", "OPER 16/01/04 C  -3,00"}));
    EXPECT_TRUE(alerts.shown.empty());
}

// A file's lines come in any order: they take their place by date among the
// lines already listed, those of one day in the order the list file holds them.
TEST_F(QLMStatementImportTest, LinesOutOfOrderTakeTheirPlaceByDate)
{
    WriteText("a.qif", "!Type:Bank\r\nD01/20/2024\r\nT-2\r\nPA20\r\n^\r\nD01/10/2024\r\nT-1\r\nPA10\r\n^\r\n");
    EXPECT_TRUE(Import("a.qif"));
    SetPrefs([](QLMCompteInternetPrefs& prefs) { prefs.Set(QLMCompteInternetPrefs::importDate, 0); });
    WriteText("b.qif", "!Type:Bank\r\nD01/25/2024\r\nT-3\r\nPB25\r\n^\r\nD01/05/2024\r\nT-4\r\nPB05\r\n^\r\n"
                       "D01/15/2024\r\nT-5\r\nPB15\r\n^\r\nD01/05/2024\r\nT-6\r\nPC05\r\n^\r\n"
                       "D01/20/2024\r\nT-7\r\nPB20\r\n^\r\n");
    EXPECT_TRUE(Import("b.qif"));
    const std::vector<std::string> expected{
        "OPER 05/01/24 B05  -4,00", "OPER 05/01/24 C05  -6,00", "OPER 10/01/24 A10  -1,00", "OPER 15/01/24 B15  -5,00",
        "OPER 20/01/24 A20  -2,00", "OPER 20/01/24 B20  -7,00", "OPER 25/01/24 B25  -3,00"};
    EXPECT_EQ(Lines(), expected);
    // Read back from the list file, the same order.
    fTel->LoadList(fList);
    EXPECT_EQ(Lines(), expected);
}

TEST_F(QLMStatementImportTest, QIFListsGiveNoLine)
{
    WriteText("categories.qif", "!Type:Cat\r\nNAlimentation\r\nDD\xE9penses de table\r\nE\r\n^\r\n"
                                "!Type:Memorized\r\nKC\r\nT-5\r\nD01/01/2024 en retard\r\n^\r\n"
                                "!Type:Bank\r\nD02/02/2024\r\nT-4\r\nPBOULANGER\r\n^\r\n");
    EXPECT_TRUE(Import("categories.qif"));
    EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0];
    EXPECT_EQ(Lines(), std::vector<std::string>{"OPER 02/02/24 BOULANGER  -4,00"});
}

TEST_F(QLMStatementImportTest, TextsWrittenToTheListLoseTabsAndLineEnds)
{
    WriteText("releve.csv", std::string(kDebitCreditTitles) + "01/02/2024;\"A\tB\r\nC\";x;1,00;;\r\n\r\n");
    EXPECT_TRUE(Import("releve.csv"));
    // The bank's CR LF is one line end in its code page.
    EXPECT_EQ(ListBytes(), "OPER\t01/02/24\tA B C\t-1,00\t\t\r");
}

TEST_F(QLMStatementImportTest, ArchivesAreUnpackedByName)
{
    fs::create_directories(Path("src"));
    std::ofstream(Path("src") / "releve.csv", std::ios::binary) << kDebitCreditTitles << "01/02/2024;LOYER;x;700,00;;\r\n";
    CPFileSpec source, folder;
    CPUTF8PathToFileSpec(Path("src").string(), source);
    CPUTF8PathToFileSpec(fDir.string(), folder);
    ASSERT_TRUE(CPZipFiles(source, folder, CPPString("RELEVE.ZIP")));
    fs::remove_all(Path("src"));
    EXPECT_TRUE(Import("RELEVE.ZIP"));
    EXPECT_EQ(Lines(), std::vector<std::string>{"OPER 01/02/24 LOYER -700,00"});
    EXPECT_TRUE(fs::exists(Path("RELEVE.ZIP")));
    EXPECT_FALSE(fs::exists(Path("releve.csv")));
    for (const auto& entry : fs::directory_iterator(fDir))
        EXPECT_EQ(entry.path().filename().string().find("RELEVE.ZIP_"), std::string::npos);
    // A CSV whose name holds ".zip" is read as it is.
    WriteText("releve.zip.csv", std::string(kDebitCreditTitles) + "02/02/2024;EDF;x;50,00;;\r\n");
    EXPECT_TRUE(Import("releve.zip.csv"));
    EXPECT_EQ(Lines().size(), 2u);
}

// An archive that unpacks to more than a statement may be is refused before
// anything is extracted: 257 MiB of zeros, or a gigabyte of them (a megabyte
// deflated) among zip64 sizes whose sum wraps past 64 bits to a few bytes.
TEST_F(QLMStatementImportTest, AnArchiveTooLargeUnpackedIsRefused)
{
    const std::string script = "import zipfile\n"
                               "with zipfile.ZipFile('" + Path("big.zip").string() + "', 'w', zipfile.ZIP_DEFLATED) as z:\n"
                               "    with z.open('big.csv', 'w', force_zip64=True) as f:\n"
                               "        block = bytes(1 << 20)\n"
                               "        for _ in range(257): f.write(block)\n";
    WriteText("make.py", script);
    ASSERT_EQ(std::system(("python3 " + Path("make.py").string()).c_str()), 0);
    uint32_t crc = 0;
    const std::string zeros = CPDeflatedZeros(1024, crc);
    const CPCraftedEntry csv = CPCraftedStored("petit.csv", std::string(kDebitCreditTitles) + "01/02/2024;A;x;1,00;;\r\n");
    std::ofstream(Path("wrap.zip"), std::ios::binary)
        << CPCraftedZip({{"big.csv", zeros, crc, uint64_t(INT64_MAX)}, {"vide.csv", std::string("\x03\x00", 2), 0,
                                                                         uint64_t(INT64_MAX)}, csv});
    for (const char* archive : {"big.zip", "wrap.zip"}) {
        SCOPED_TRACE(archive);
        const std::string before = ListBytes();
        alerts.shown.clear();
        EXPECT_FALSE(Import(archive));
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.shown[0], std::string(CPPString(351, 13).View()));
        EXPECT_EQ(ListBytes(), before);
        // Nothing extracted, no working folder left.
        EXPECT_FALSE(fs::exists(Path("big.csv")));
        EXPECT_FALSE(fs::exists(Path(std::string(archive) + "_1")));
    }
}

// A statement archive whose entry of ten megabytes inflates to 10 GiB of
// zeros, both headers declaring 1 KiB: it unpacks to nothing once the stream
// gives more than that, in a child allowed two seconds of processor time
// (inflating it whole takes about twenty); the import says it read nothing,
// the list stays as it was, nothing is left beside the archive.
TEST_F(QLMStatementImportTest, AnArchiveWhoseStreamGivesMoreThanItDeclaresUnpacksToNothing)
{
    uint32_t crc = 0;
    const std::string zeros = CPDeflatedZeros(10240, crc);
    std::ofstream(Path("zeros.zip"), std::ios::binary) << CPCraftedZip({{"releve.csv", zeros, crc, 1024}});
    const std::string before = ListBytes();
    const CPForkedOutcome outcome = CPRunForked(
        [&] {
            const bool read = Import("zeros.zip", true);
            return read ? 1 : alerts.shown.size() != 1 || alerts.shown[0].find("zeros.zip") == std::string::npos ? 2 : 0;
        },
        100, 0, 2);
    EXPECT_TRUE(outcome.exited && outcome.code == 0)
        << "code " << outcome.code << ", signal " << outcome.signal
        << (outcome.OverProcessorTime() ? " (past its processor time)" : "");
    EXPECT_EQ(ListBytes(), before);
    EXPECT_FALSE(fs::exists(Path("releve.csv")));
    EXPECT_FALSE(fs::exists(Path("zeros.zip_1")));
}

TEST_F(QLMStatementImportTest, AnErrorChangesNothing)
{
    WriteText("ok.csv", std::string(kDebitCreditTitles) + "01/02/2024;A;x;1,00;;\r\n");
    ASSERT_TRUE(Import("ok.csv"));
    SetPrefs([](QLMCompteInternetPrefs& p) { p.Set(QLMCompteInternetPrefs::deleteImportFile, 1); });
    const std::string list = ListBytes();
    const auto lines = Lines();
    const QLMCompteInternetPrefs prefs = Prefs();
    WriteText("bad.csv", std::string(kDebitCreditTitles) + "02/02/2024;B;x;1,00;;\r\n03/02/2024;C;x;2,00;;\r\n"
                                                           "44/02/2024;D;x;3,00;;\r\n\r\n");
    EXPECT_FALSE(Import("bad.csv"));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0], RefusedAt(9, 4, "bad.csv"));
    EXPECT_EQ(ListBytes(), list);
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(std::memcmp(Prefs().Bytes(), prefs.Bytes(), sizeof prefs), 0);
    EXPECT_TRUE(fs::exists(Path("bad.csv")));
    // Only a file that a layout read without error is deleted.
    WriteText("good.csv", std::string(kDebitCreditTitles) + "05/02/2024;E;x;1,00;;\r\n");
    EXPECT_TRUE(Import("good.csv"));
    EXPECT_FALSE(fs::exists(Path("good.csv")));
    WriteText("notes.txt", "rien d'autre\r\n");
    EXPECT_FALSE(Import("notes.txt"));
    EXPECT_TRUE(fs::exists(Path("notes.txt")));
}

// A statement line whose date or amount does not read as the bank wrote it
// refuses the file with the reader's message and the line that holds it,
// whatever the layout: no day moved to the next month, none taken from today
// or from a blank, no figure cut short, none read from a blank or around a
// letter, so the account's last imported date stays and the corrected file
// brings every line; saved with UTF-8's byte-order mark, the same.
TEST_F(QLMStatementImportTest, ALineThatDoesNotReadRefusesTheFileWithItsLineAndLeavesTheNextImportWhole)
{
    struct Line {
        const char* date; // day/month/year
        const char* amount;
        const char* label = nullptr; // "LIGNE " and the date when none
    };
    const auto labelOf = [](const Line& l) { return l.label ? std::string(l.label) : std::string("LIGNE ") + l.date; };
    // Each layout's file of lines, its dates and amounts written as that layout writes them.
    const auto ofxDate = [](std::string d) {
        return d.size() == 10 && d[2] == '/' && d[5] == '/' ? d.substr(6, 4) + d.substr(3, 2) + d.substr(0, 2) : d;
    };
    // The date's day, month and year as written; the amount with a decimal point, and without its sign.
    const auto part = [](const char* date, int which) {
        return *date ? std::string(date).substr(size_t(3 * which), which == 2 ? 4 : 2) : std::string();
    };
    // A date rewritten in a layout's form, blank where the line's is.
    const auto rewritten = [](const char* date, const std::string& text) { return *date ? text : std::string(); };
    const auto pointed = [](std::string amount) {
        std::replace(amount.begin(), amount.end(), ',', '.');
        return amount;
    };
    const auto unsignedOf = [](const char* amount) { return std::string(amount + (amount[0] == '-' ? 1 : 0)); };
    const auto unsignedPointed = [&](const char* amount) { return pointed(unsignedOf(amount)); };
    const std::string fixedTitles =
        "Account#      Date-Posted Effective-Date   Amount        Cheque#    Description\r\n";
    const auto column = [](std::string text, size_t width) { return text.append(width - std::min(width, text.size()), ' '); };
    // Where a reader stops at a line it refuses: on the line itself, or, in a
    // file of a value a line, on the line of the date or the amount refused
    // (its tags given, the last one before the record's label).
    struct Tags {
        const char* date = nullptr;
        const char* amount = nullptr;
    };
    const struct {
        const char* name;
        std::function<std::string(const std::vector<Line>&)> file;
        Tags tags = {};
        const char* card = nullptr; // its lines are that card's
    } layouts[] = {
        {"releve.qif",
         [&](const std::vector<Line>& lines) {
             std::string out = "!Type:Bank\r\n";
             for (const Line& l : lines)
                 out += std::string("D") + l.date + "\r\nT" + l.amount + "\r\nM" + labelOf(l) + "\r\n^\r\n";
             return out;
         },
         {"\nD", "\nT"}},
        {"releve.ofx",
         [&](const std::vector<Line>& lines) {
             std::string out = "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n"
                               "</SONRS>\r\n</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n"
                               "<CURDEF>EUR\r\n<BANKACCTFROM>\r\n<ACCTID>1\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
             for (const Line& l : lines)
                 out += "<STMTTRN>\r\n<DTPOSTED>" + ofxDate(l.date) + "\r\n<TRNAMT>" + pointed(l.amount) + "\r\n<NAME>" +
                        labelOf(l) + "\r\n</STMTTRN>\r\n";
             return out + "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
         },
         {"\n<DTPOSTED>", "\n<TRNAMT>"}},
        // The debit's column in the middle of the line.
        {"releve.csv",
         [&](const std::vector<Line>& lines) {
             std::string out = kDebitCreditTitles;
             for (const Line& l : lines)
                 out += std::string(l.date) + ";" + labelOf(l) + ";x;" + unsignedOf(l.amount) + ";;\r\n";
             return out + "\r\n";
         }},
        {"dateop.csv",
         [&](const std::vector<Line>& lines) {
             std::string out = "dateOp;dateVal;label;category;amount;accountNum;accountLabel;accountBalance\r\n";
             for (const Line& l : lines)
                 out += std::string(l.date) + ";x;" + labelOf(l) + ";c;" + l.amount + ";1;A;100,00\r\n";
             return out + "\r\n";
         }},
        {"texte.csv",
         [&](const std::vector<Line>& lines) {
             std::string out = "Date;Texte comptable;Devise;Montant;Valeur;Solde\r\n";
             for (const Line& l : lines)
                 out += rewritten(l.date, part(l.date, 0) + "." + part(l.date, 1) + "." + part(l.date, 2)) + ";" +
                        labelOf(l) + ";CHF;" + pointed(l.amount) + ";x;1'000.00\r\n";
             return out;
         }},
        {"peoples.txt",
         [&](const std::vector<Line>& lines) {
             std::string out = "Transaction Details of People's Bank Account\r\nAccount No : 1\r\nAccount Name : X\r\n"
                               "Period : 2026\r\n\r\n\r\nDate\tDR/CR\tAmount\tBalance\tCheque\tDescription\tX\r\n";
             for (const Line& l : lines)
                 out += rewritten(l.date, part(l.date, 2) + "-" + part(l.date, 1) + "-" + part(l.date, 0)) + "\t" +
                        (l.amount[0] == '-' ? "D" : "C") + "\t" + unsignedPointed(l.amount) + "\t1,000.00\t\t" +
                        labelOf(l) + "\t\r\n";
             return out;
         }},
        {"evaluation.csv",
         [&](const std::vector<Line>& lines) {
             std::string out = "Date d'\xE9valuation;Relation bancaire";
             for (int title = 3; title <= 17; ++title)
                 out += ";t" + std::to_string(title);
             out += ";D\xE9" "bit;Cr\xE9" "dit;Solde\r\n";
             for (const Line& l : lines)
                 out += "a;;;;;CHF;;;;" + rewritten(l.date, part(l.date, 0) + "." + part(l.date, 1) + "." + part(l.date, 2)) +
                        ";;;;;" + labelOf(l) + ";;;" + unsignedPointed(l.amount) + ";;1'000.00\r\n";
             return out;
         }},
        {"cartes.csv",
         [&](const std::vector<Line>& lines) {
             std::string out = "\r\nCompte/numero de carte;date d'achat;texte comptable;x;x;Devise;x;D\xE9" "bit;Cr\xE9" "dit;Date\r\n";
             for (const Line& l : lines)
                 out += std::string("4970;") + l.date + ";" + labelOf(l) + ";x;x;CHF;x;" + unsignedPointed(l.amount) +
                        ";;" + l.date + "\r\n";
             return out;
         },
         {}, "4970"},
        {"posted.txt",
         [&](const std::vector<Line>& lines) {
             std::string out = "Account#\tDate-Posted\tEffective-Date\tAmount\tX\tCheque#\tDescription\t\r\n";
             for (const Line& l : lines)
                 out += std::string("12345\t01/01/2026\t") + l.date + "\t" + pointed(l.amount) + "\t\t" + labelOf(l) + "\r\n";
             return out + "\r\n";
         }},
        {"fixed.txt",
         [&](const std::vector<Line>& lines) {
             std::string out = fixedTitles;
             for (const Line& l : lines)
                 out += column("12345", 14) + column("01/01/2026", 12) + column(l.date, 13) + column(pointed(l.amount), 18) +
                        column("", 11) + labelOf(l) + "\r\n";
             return out + "\r\n";
         }},
        {"premier.csv",
         [&](const std::vector<Line>& lines) {
             std::string out = "HSBC Bank - HSBC PREMIER - Transactions,x\r\nAccount,123\r\nStatus,Date,Original Description,"
                               "Split Type,Category,Currency,Amount,User Description,Memo,Classification\r\n";
             for (const Line& l : lines)
                 out += "Cleared," + rewritten(l.date, part(l.date, 1) + "/" + part(l.date, 0) + "/" + part(l.date, 2)) +
                        "," + labelOf(l) + ",x,x,GBP," + pointed(l.amount) + ",x,x,x\r\n";
             return out;
         }},
        {"account-name.csv",
         [&](const std::vector<Line>& lines) {
             static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
             std::string out = "Account name:,A,\r\nAccount balance:,1,\r\nAvailable balance:,1,\r\n"
                               "Date,Transactions,Debits,Credits,Balance\r\n\r\n";
             for (const Line& l : lines) {
                 const std::string month = part(l.date, 1);
                 // A month that is none is written as the bank would not name it.
                 const bool named = *l.date && month >= "01" && month <= "12";
                 out += (named ? part(l.date, 0) + " " + kMonths[std::stoi(month) - 1] + " " + part(l.date, 2)
                               : std::string(l.date)) +
                        "," + labelOf(l) + "," + unsignedPointed(l.amount) + ",,1000.00\r\n";
             }
             return out;
         }},
        {"comma.csv",
         [&](const std::vector<Line>& lines) {
             std::string out = "\r\n";
             int sequence = 0;
             for (const Line& l : lines)
                 out += "\r\nA,B,x," + rewritten(l.date, part(l.date, 2) + "/" + part(l.date, 1) + "/" + part(l.date, 0)) + "," +
                        std::to_string(++sequence) + "," + labelOf(l) + ",x," + pointed(l.amount) + ",x,x,x,x,x,1000.00\r\n";
             return out;
         }},
        // The credit's column last on the line.
        {"hsbc2xls.csv",
         [&](const std::vector<Line>& lines) {
             std::string out = "HSBC2XLS;x\r\n";
             for (const Line& l : lines)
                 out += std::string(l.date) + ";" + labelOf(l) + ";;" + pointed(l.amount) + "\r\n";
             return out;
         }},
    };
    const Line before{"15/09/2026", "-10,00"}, after{"20/09/2026", "-1,00"};
    const struct {
        Line line;
        int16_t message; // of list 258: 9 "Date incorrecte !", 11 "Montant incorrect !"
    } faults[] = {
        {{"31/09/2026", "-5,00", "FAUTE"}, 9},
        {{"ab/12/2026", "-5,00", "FAUTE"}, 9},
        {{"", "-5,00", "FAUTE"}, 9}, // a blank date is no date either
        {{"18/09/2026", "-12,3x", "FAUTE"}, 11},
        {{"18/09/2026", "-4x2,50", "FAUTE"}, 11}, // a letter inside the figure
        {{"18/09/2026", "", "FAUTE"}, 11},        // nothing where the amount stands
    };
    // The file's line where the reader stops at the line labelled FAUTE.
    const auto faultLine = [](const std::string& text, const Tags& tags, int16_t message) -> int64_t {
        const auto lineAt = [&](size_t at) { return 1 + std::count(text.begin(), text.begin() + ptrdiff_t(at), '\n'); };
        const size_t label = text.find("FAUTE");
        const char* tag = message == 9 ? tags.date : tags.amount;
        return tag == nullptr ? lineAt(label) : lineAt(text.rfind(tag, label) + 1);
    };
    for (const auto& layout : layouts) {
        EmptyList();
        for (const auto& fault : faults) {
            const std::string what = std::string(layout.name) + " " + fault.line.date + " " + fault.line.amount;
            alerts.shown.clear();
            const std::string text = layout.file({before, fault.line, after});
            WriteText(layout.name, text);
            EXPECT_FALSE(Import(layout.name)) << what;
            const int64_t line = faultLine(text, layout.tags, fault.message);
            EXPECT_EQ(alerts.shown, std::vector<std::string>{RefusedAt(fault.message, line, layout.name)}) << what;
            EXPECT_TRUE(Lines().empty()) << what;
            EXPECT_EQ(ListBytes(), "") << what;
            EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::importDate), 0u) << what;
        }
        // The bank's file mended: every line comes, none skipped by a date the bank never wrote;
        // with the mark a spreadsheet saves UTF-8 with, the same lines.
        std::vector<std::string> wanted = {"OPER 15/09/26 LIGNE 15/09/2026 -10,00", "OPER 18/09/26 LIGNE 18/09/2026 -5,00",
                                           "OPER 20/09/26 LIGNE 20/09/2026 -1,00"};
        if (layout.card != nullptr) {
            for (std::string& line : wanted)
                line = "ECCB" + line.substr(4) + " " + layout.card;
        }
        for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
            EmptyList();
            alerts.shown.clear();
            WriteText(layout.name, mark + layout.file({before, {"18/09/2026", "-5,00"}, after}));
            Import(layout.name);
            EXPECT_EQ(Lines(), wanted) << layout.name << (mark.empty() ? "" : " marked");
            EXPECT_TRUE(alerts.shown.empty()) << layout.name << (mark.empty() ? "" : " marked");
        }
    }
}

// Every file of the account's folder by name.
std::map<std::string, std::string> FolderBytes(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = CPReadTextFile(entry.path());
    }
    return files;
}

// A refused import, whatever refused it, leaves the account's file and its
// list as they were to the byte, the account closed afterwards as the user
// would: neither the settings put back nor the last imported date are
// written again.
TEST_F(QLMStatementImportTest, ARefusedImportLeavesTheAccountsFilesAsTheyWere)
{
    WriteText("ok.csv", std::string(kDebitCreditTitles) + "01/02/2024;A;x;1,00;;\r\n");
    ASSERT_TRUE(Import("ok.csv"));
    SetPrefs([](QLMCompteInternetPrefs& p) {
        p.Set(QLMCompteInternetPrefs::solde, 12.5);
        p.Set(QLMCompteInternetPrefs::date, CPMakeDate(1, 2, 2024));
    });
    std::string cfonb;
    for (const char* code : {"01", "04"}) {
        std::string r(120, ' ');
        r.replace(0, 2, code);
        r.replace(19, 1, "2");
        r.replace(21, 11, "12345678901");
        r.replace(34, 6, "050324");
        r.replace(90, 14, "0000000001234{");
        cfonb += r + "\r\n";
    }
    cfonb += cfonb.substr(122, 60);
    const std::pair<const char*, std::string> refused[] = {
        {"montant.csv", std::string(kDebitCreditTitles) + "02/02/2024;B;x;1,00;;\r\n03/02/2024;C;x;1,x0;;\r\n"},
        {"date.csv", std::string(kDebitCreditTitles) + "02/02/2024;B;x;1,00;;\r\n44/02/2024;C;x;1,00;;\r\n"},
        {"coupe.txt", cfonb},
        {"rien.txt", "rien d'autre\r\n"},
    };
    for (const auto& [name, bytes] : refused)
        WriteText(name, bytes);
    fTel.reset();
    fCompte.reset();
    const auto before = FolderBytes(fDir);
    for (const auto& [name, bytes] : refused) {
        fCompte = Open(false);
        fTel = std::make_unique<QLMCompteTelBase>(*fCompte);
        alerts.shown.clear();
        EXPECT_FALSE(Import(name, true)) << name;
        EXPECT_EQ(alerts.shown.size(), 1u) << name;
        fTel.reset();
        fCompte.reset();
        const auto after = FolderBytes(fDir);
        for (const auto& [file, bytes] : before) {
            const auto found = after.find(file);
            EXPECT_TRUE(found != after.end() && found->second == bytes) << name << ": " << file << " changed";
        }
        EXPECT_EQ(after.size(), before.size()) << name;
    }
    fCompte = Open(false);
    fTel = std::make_unique<QLMCompteTelBase>(*fCompte);
}

// The close stamps only what it writes: a second later, the refused import
// still leaves the bytes of both forks as they were.
TEST_F(QLMStatementImportTest, ARefusedImportClosedASecondLaterLeavesTheFilesAsTheyWere)
{
    WriteText("ok.csv", std::string(kDebitCreditTitles) + "01/02/2024;A;x;1,00;;\r\n");
    ASSERT_TRUE(Import("ok.csv"));
    WriteText("montant.csv", std::string(kDebitCreditTitles) + "03/02/2024;C;x;1,x0;;\r\n");
    fTel.reset();
    fCompte.reset();
    const auto before = FolderBytes(fDir);
    fCompte = Open(false);
    fTel = std::make_unique<QLMCompteTelBase>(*fCompte);
    EXPECT_FALSE(Import("montant.csv", true));
    const std::time_t opened = std::time(nullptr);
    while (std::time(nullptr) == opened)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fTel.reset();
    fCompte.reset();
    const auto after = FolderBytes(fDir);
    for (const auto& [file, bytes] : before) {
        const auto found = after.find(file);
        EXPECT_TRUE(found != after.end() && found->second == bytes) << file << " changed";
    }
    EXPECT_EQ(after.size(), before.size());
    fCompte = Open(false);
    fTel = std::make_unique<QLMCompteTelBase>(*fCompte);
}

TEST_F(QLMStatementImportTest, AChosenFileNothingCouldBeReadFromIsReported)
{
    WriteText("notes.txt", "rien d'autre\r\n");
    EXPECT_FALSE(Import("notes.txt", false));
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_FALSE(Import("notes.txt", true));
    EXPECT_EQ(alerts.shown, std::vector<std::string>{UnknownFileSaid("notes.txt")});
    // A QIF without its header is still read as one.
    WriteText("sans-titre.txt", "D01/12/2026\r\nT-5,00\r\nMLOYER\r\n^\r\n");
    alerts.shown.clear();
    EXPECT_FALSE(Import("sans-titre.txt", true));
    EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0];
    EXPECT_EQ(Lines(), std::vector<std::string>{"OPER 01/12/26 LOYER -5,00"});
}

// A bank's CSV whose title line is no layout's, every date right, is refused as a file the
// reading does not know, named with what it reads, nothing changed; layout 34's own title
// written in UTF-8, as a spreadsheet saves it, is that layout, read whole with its accents.
TEST_F(QLMStatementImportTest, ACSVOfNoKnownTitleIsSaidSoAndTheLayoutsTitleInUTF8ReadsWhole)
{
    const std::string utf8Titles = "Date d'opération;Libellé de l'opération;Date de valeur;Débit (EUR);Crédit (EUR)";
    const std::string lines = "01/12/2026;Boulangerie Noël;01/12/2026;4,20;;\r\n02/12/2026;Intermarché Évreux;"
                              "02/12/2026;;1 500,00;\r\n\r\n";
    const std::vector<std::string> read{"OPER 01/12/26 Boulangerie No\x91l -4,20",
                                        "OPER 02/12/26 Intermarch\x8E \x83vreux 1500,00"};
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines; // empty: refused as unknown
    } cases[] = {
        {"banque.csv", "Date;Libell\xC3\xA9;D\xC3\xA9" "bit;Cr\xC3\xA9" "dit\n01/12/2026;Boulangerie;4,20;\n"
                       "02/12/2026;Salaire;;1500,00\n", {}},
        {"windows.csv", "Date;Libell\xE9;D\xE9" "bit;Cr\xE9" "dit\r\n01/12/2026;Boulangerie;4,20;\r\n", {}},
        {"utf8.csv", utf8Titles + "\r\n" + lines, read},
        {"marque.csv", "\xEF\xBB\xBF" + utf8Titles + "\n" + lines, read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyList();
        alerts.shown.clear();
        WriteText(c.name, c.bytes);
        const QLMCompteInternetPrefs prefs = Prefs();
        const std::string list = ListBytes();
        if (c.lines.empty()) {
            EXPECT_FALSE(Import(c.name, true));
            EXPECT_EQ(alerts.shown, std::vector<std::string>{UnknownFileSaid(c.name)});
            EXPECT_TRUE(Lines().empty());
            EXPECT_EQ(ListBytes(), list);
            EXPECT_EQ(std::memcmp(Prefs().Bytes(), prefs.Bytes(), sizeof prefs), 0);
            continue;
        }
        EXPECT_TRUE(Import(c.name, true));
        EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0];
        EXPECT_EQ(Lines(), c.lines);
    }
}

// "1 234,56" with a no-break space between its thousands, as Windows, UTF-8 (no-break or narrow
// no-break) writes it, reads as 1234,56 in a QIF and in a CSV alike.
TEST_F(QLMStatementImportTest, AnAmountWithANoBreakSpaceReadsTheSameInTheQIFAndTheCSV)
{
    const struct {
        const char* charset;
        const char* space;
        std::string titles;
    } spaces[] = {
        {"Windows", "\xA0", kDebitCreditTitles},
        {"UTF-8", "\xC2\xA0", "Date d'opération;Libellé de l'opération;Date de valeur;Débit (EUR);Crédit (EUR)\r\n"},
        {"UTF-8 narrow", "\xE2\x80\xAF",
         "Date d'opération;Libellé de l'opération;Date de valeur;Débit (EUR);Crédit (EUR)\r\n"},
    };
    for (const auto& s : spaces) {
        const std::string amount = std::string("1") + s.space + "234,56";
        const struct {
            const char* name;
            std::string bytes;
        } files[] = {
            {"releve.qif", "!Type:Bank\r\nD01/12/2026\r\nT-" + amount + "\r\nMLOYER\r\n^\r\n"},
            {"releve.csv", s.titles + "01/12/2026;LOYER;01/12/2026;" + amount + ";;\r\n\r\n"},
        };
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(s.charset) + " " + f.name);
            EmptyList();
            alerts.shown.clear();
            WriteText(f.name, f.bytes);
            EXPECT_TRUE(Import(f.name));
            EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0];
            EXPECT_EQ(Lines(), std::vector<std::string>{"OPER 01/12/26 LOYER -1234,56"});
        }
    }
}

// A statement read after a later one brings nothing of what its dates put on or before the
// last imported date, and says how many lines it passed over, why, and the command that takes
// them; read again, the same; a file that passes over nothing, or one read without the user,
// says nothing.
TEST_F(QLMStatementImportTest, AnEarlierStatementReadAfterALaterOneSaysWhatItPassedOver)
{
    const auto qif = [](int month, int days) {
        std::string out = "!Type:Bank\r\n";
        for (int d = 1; d <= days; ++d)
            out += "D" + std::to_string(d) + "/" + std::to_string(month) + "/2026\r\nT-" + std::to_string(d) +
                   ",00\r\nPLIGNE " + std::to_string(d) + "\r\n^\r\n";
        return out;
    };
    WriteText("decembre.qif", qif(12, 5));
    WriteText("octobre.qif", qif(10, 15));
    WriteText("novembre.qif", qif(11, 1));
    EXPECT_TRUE(Import("decembre.qif", true));
    EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0];
    const auto said = [&] {
        std::vector<std::string> out;
        for (const std::string& text : alerts.shown)
            out.push_back(CPMacRomanBytesToUTF8(text));
        return out;
    };
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        alerts.shown.clear();
        alerts.notes.clear();
        EXPECT_TRUE(Import("octobre.qif", true));
        EXPECT_EQ(said(), std::vector<std::string>{
                              "15 lignes datées du 05/12/2026 ou d'avant, date du dernier relevé lu, n'ont pas été "
                              "reprises : « Réinitialiser la date de filtrage » du menu Internet les fait reprendre à "
                              "la lecture suivante."});
        EXPECT_EQ(alerts.notes, alerts.shown);
        EXPECT_EQ(Lines().size(), 5u);
    }
    alerts.shown.clear();
    EXPECT_TRUE(Import("novembre.qif", true));
    EXPECT_EQ(said(), std::vector<std::string>{
                          "1 ligne datée du 05/12/2026 ou d'avant, date du dernier relevé lu, n'a pas été reprise : « "
                          "Réinitialiser la date de filtrage » du menu Internet la fait reprendre à la lecture suivante."});
    alerts.shown.clear();
    EXPECT_TRUE(Import("octobre.qif", false));
    EXPECT_TRUE(alerts.shown.empty());
    // Taken once the filter date is reset.
    SetPrefs([](QLMCompteInternetPrefs& p) { p.Set(QLMCompteInternetPrefs::importDate, 0); });
    EXPECT_TRUE(Import("octobre.qif", true));
    EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0];
    EXPECT_EQ(Lines().size(), 20u);
}

TEST_F(QLMStatementImportTest, CSVLayoutsThroughTheDispatcher)
{
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"dateop.csv",
         "dateOp;dateVal;label;category;amount;accountNum;accountLabel;accountBalance\r\n"
         "05/03/2024;x;CAFE;c;-3,20;1;A;100,50\r\n",
         {"OPER 05/03/24 CAFE -3,20"}},
        // Capitalised titles of another case are not the dateOp layout.
        {"DateOp.csv",
         "DateOp;dateVal;label;category;amount;accountNum;accountLabel;accountBalance\r\n"
         "05/03/2024;x;CAFE;c;-3,20;1;A;100,50\r\n",
         {}},
        {"extrait.csv", " EXTRAIT ; DATE ;DATE VALEUR;COMPTE;DESCRIPTION;MONTANT;DEVISE\r\n1;12.03.2014;x;c;'EDF';-50;EUR\r\n",
         {"OPER 12/03/14 EDF -50,00"}},
        {"devise.csv", "Extrait;Date;Date Valeur;Compte;Description;Mopntant;x;Devise\r\n1;13/03/2014;x;c;GAZ\xE6" "DF;-5;x;EUR\r\n",
         {"OPER 13/03/14 GAZ DF -5,00"}},
    };
    for (const auto& c : cases) {
        EmptyList();
        WriteText(c.name, c.text);
        Import(c.name);
        EXPECT_EQ(Lines(), c.lines) << c.name;
    }
}

// ---------------------------------------------------------------- OFX against libofx

std::string ReadFixture(const char* name)
{
    return CPReadTextFile(std::string(QLM_TEST_SOURCE_DIR) + "/data/" + name);
}

// "date amount" lines and the ledger balance that ofxdump reports.
// ---------------------------------------------------------------- the register's "Importer…"

class NoListView : public QLMCompteListViewLink {
public:
    void GetSelectedRows(std::vector<uint32_t>& out) const override { out.clear(); }
    void SelectRows(const std::vector<uint32_t>&) override {}
    void ScrollToRow(uint32_t) override {}
};

// An amount a double cannot keep to the cent, in any layout, refuses the
// file with the line reached and the file's name; the list stays as it was.
TEST_F(QLMStatementImportTest, AnAmountBeyondWhatTheListKeepsRefusesTheFileWithItsLineAndName)
{
    const std::string beneficiaire = std::string(CPReadTextFile(QLMLayoutFilesFolder() / "beneficiaire.csv"));
    const std::string titles = beneficiaire.substr(0, beneficiaire.find('\n') + 1);
    const std::string ofx = ReadFixture("releve-sgml.ofx");
    const std::string ofxBig = [&] {
        std::string text = ofx;
        const size_t at = text.find("<TRNAMT>") + 8;
        return text.replace(at, text.find_first_of("\r\n<", at) - at, "123456789012345678.00");
    }();
    const struct {
        const char* name;
        std::string text;
        int line; // 0: imported
    } cases[] = {
        // The amount, about 2.1e17 cents, on the second line of data.
        {"benef.csv",
         titles + "26/03/2012;10:00;26/03/2012;26/03/2012;-12,50;1,5;PAIEMENT;;;;rue;1000;Bruxelles;BE\n" +
             "27/03/2012;10:00;27/03/2012;27/03/2012;-2147483649,234,567.89;1,5;VIREMENT;;;;rue;1000;Bruxelles;BE\n",
         3},
        // A balance beyond it too.
        {"solde.csv",
         titles + "26/03/2012;10:00;26/03/2012;26/03/2012;-12,50;99999999999999999;PAIEMENT;;;;rue;1000;Bruxelles;BE\n",
         2},
        {"debit.csv", std::string(kDebitCreditTitles) + "01/02/2024;A;x;1,00;;\r\n02/02/2024;B;x;;90071992547409,99;\r\n", 3},
        {"ok.csv", std::string(kDebitCreditTitles) + "01/02/2024;A;x;;9000000000000,25;\r\n", 0},
        // A reader that reads a whole record gives the line that ends it.
        {"releve.qif", "!Type:Bank\rD03/01/24\rT-12,50\rPCarte\r^\rD04/01/24\rT1000000000000000000\rPGros\r^\r", 9},
        {"releve.ofx", ofxBig, 47}, // the end of its transaction
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyList();
        alerts.shown.clear();
        const std::string list = ListBytes();
        WriteText(c.name, c.text);
        if (c.line == 0) {
            EXPECT_TRUE(Import(c.name));
            EXPECT_EQ(Lines().back(), "OPER 01/02/24 A 9000000000000,25");
            continue;
        }
        EXPECT_FALSE(Import(c.name));
        ASSERT_EQ(alerts.shown.size(), 1u);
        const std::string where = "(ligne " + std::to_string(c.line) + " du fichier " + c.name + ")";
        EXPECT_NE(alerts.shown[0].find(std::string(CPPString(258, 11).View())), std::string::npos) << alerts.shown[0];
        EXPECT_NE(alerts.shown[0].find(where), std::string::npos) << alerts.shown[0];
        EXPECT_EQ(ListBytes(), list);
        EXPECT_TRUE(Lines().empty());
    }
}

TEST_F(QLMStatementImportTest, TheRegistersImportReadsAStatementAsTheReconciliationDoesQIFLeftToItsOwn)
{
    QLMStatementFileReading reading;
    QLMCompteStatementReading* const previous = QLMSetCompteStatementReading(&reading);
    SetPrefs([](QLMCompteInternetPrefs& p) { p.Set(QLMCompteInternetPrefs::importDate, 0); });
    WriteText("releve.ofx", ReadFixture("releve-sgml.ofx"));
    WriteText("releve.qif", "!Type:Bank\rD03/01/24\rT-12,50\rPCarte\r^\r");
    EXPECT_TRUE(reading.IsStatementFile(Spec("releve.ofx")));
    EXPECT_FALSE(reading.IsStatementFile(Spec("releve.qif")));
    EXPECT_FALSE(reading.IsStatementFile(Spec("Courant.cpt")));

    NoListView view;
    auto list = std::make_unique<QLMCompteList>(*fCompte);
    list->SetListView(&view);
    list->OpenList(nullptr);
    // The lines go to the downloaded statements: no operation, nothing to undo.
    EXPECT_FALSE(list->ImportFile(Spec("releve.ofx")));
    EXPECT_EQ(fCompte->GetOperationCount(), 0);
    list.reset();
    QLMSetCompteStatementReading(previous);
    fTel->LoadList(fList);
    const std::vector<std::string> registers = Lines();
    EXPECT_EQ(registers.size(), 3u);

    // The reconciliation's own reading of the file gives the same lines.
    EmptyList();
    ASSERT_TRUE(Import("releve.ofx"));
    EXPECT_EQ(Lines(), registers);
}

// ofxdump's "Date posted:" text (weekday, month, day, time, year) as the lists show a date.
std::string OfxdumpDate(const std::string& posted)
{
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::istringstream d(posted);
    std::string weekday, month, day, time, year;
    d >> weekday >> month >> day >> time >> year;
    int m = 0;
    for (int i = 0; i < 12; ++i)
        m = month == kMonths[i] ? i + 1 : m;
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", std::atoi(day.c_str()), m, std::atoi(year.c_str()) % 100);
    return text;
}

std::pair<std::vector<std::string>, std::string> OfxdumpOf(const std::string& path)
{
    const std::string out = CPRunCommand("ofxdump '" + path + "' 2>/dev/null");
    std::vector<std::string> transactions;
    std::string balance;
    std::istringstream in(out);
    std::string line, date;
    while (std::getline(in, line)) {
        if (line.find("Date posted:") != std::string::npos) {
            date = OfxdumpDate(line.substr(line.find(':') + 1));
        } else if (line.find("Total money amount:") != std::string::npos) {
            std::string amount = line.substr(line.find(':') + 2);
            std::replace(amount.begin(), amount.end(), '.', ',');
            transactions.push_back(date + " " + amount);
        } else if (line.find("Ledger balance:") != std::string::npos) {
            balance = line.substr(line.find(':') + 2);
        }
    }
    return {transactions, balance};
}

TEST_F(QLMStatementImportTest, OFXFixturesReadAsLibofxReadsThem)
{
    if (!HasTool("ofxdump") || !HasTool("ofx2qif"))
        GTEST_SKIP() << "ofxdump and ofx2qif (Debian package ofx) are not installed";
    for (const char* name : {"releve-sgml.ofx", "releve-xml.ofx", "releve-two.ofx"}) {
        EmptyList();
        WriteText(name, ReadFixture(name));
        ASSERT_TRUE(Import(name)) << name;
        std::vector<std::string> ours;
        for (const auto& item : fTel->GetLines()) {
            Str255 date, amount;
            CPDateToPString(item.date, date);
            CPNumberToPString(amount, 2, false, item.amount);
            ours.push_back(std::string(CPPStringView(date)) + " " + std::string(CPPStringView(amount)));
        }
        auto [theirs, balance] = OfxdumpOf(Path(name).string());
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        EXPECT_EQ(ours, theirs) << name;
        EXPECT_DOUBLE_EQ(Prefs().Get(QLMCompteInternetPrefs::solde), std::atof(balance.c_str())) << name;

        // The QIF that ofx2qif makes of it imports the same.
        const std::string qif = CPRunCommand("ofx2qif '" + Path(name).string() + "' 2>/dev/null");
        SetPrefs([](QLMCompteInternetPrefs& p) {
            p.Set(QLMCompteInternetPrefs::importDate, 0);
            p.Set(QLMCompteInternetPrefs::solde, 0.0);
        });
        std::filesystem::remove(ListPath());
        fTel->LoadList(fList);
        WriteText("converted.qif", qif);
        ASSERT_TRUE(Import("converted.qif")) << name;
        std::vector<std::string> fromQIF;
        for (const auto& item : fTel->GetLines()) {
            Str255 date, amount;
            CPDateToPString(item.date, date);
            CPNumberToPString(amount, 2, false, item.amount);
            fromQIF.push_back(std::string(CPPStringView(date)) + " " + std::string(CPPStringView(amount)));
        }
        std::sort(fromQIF.begin(), fromQIF.end());
        EXPECT_EQ(fromQIF, theirs) << name;
        EXPECT_DOUBLE_EQ(Prefs().Get(QLMCompteInternetPrefs::solde), std::atof(balance.c_str())) << name;
    }
}

TEST_F(QLMStatementImportTest, OFXLabelsCardsAndTheAccountCheck)
{
    QLMCompteBanqueInfos banque;
    fCompte->GetBanque(banque);
    banque.SetText(QLMCompteBanqueInfos::numeroCompte, std::string_view("12345678"));
    fCompte->SetBanque(banque);
    AddCard("Visa", "4970123412345678");
    WriteText("mixte.ofx", ReadFixture("releve-mixte.ofx"));
    ASSERT_TRUE(Import("mixte.ofx"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"OPER 05/03/24 CARTE RESTAURANT DU PORT -12,50 0000123",
                                                 "ECCB 06/03/24 GARAGE VIDANGE -80,00 4970 1234 XXXX 5678",
                                                 "OPER 07/03/24 PRLV EDF -45,00"}));
    EXPECT_DOUBLE_EQ(Prefs().Get(QLMCompteInternetPrefs::solde), 1234.56);
}

// ---------------------------------------------------------------- CFONB against a reader of the public layout

// What a statement file says is no bank line refuses it with its line: a
// record without a date (none is taken undated, none passed over as dated
// before the last reading), a file that ends inside a record; a QIF's "^"
// alone is no line at all, neither read nor passed over.
TEST_F(QLMStatementImportTest, ARecordWithoutItsDateOrCutShortRefusesTheFileAndAnEmptyOneIsNoLine)
{
    const std::string cfonb = ReadFixture("releve-cfonb.txt");
    // The fixture's fourth record, cut inside its amount.
    size_t fourth = 0;
    for (int record = 1; record < 4; ++record)
        fourth = cfonb.find('\n', fourth) + 1;
    const struct {
        const char* name;
        std::string text;
        int16_t item; // of list 258: 9 "Date incorrecte !", 34 "Fichier coupé au milieu d'un enregistrement !"
        int line;
    } cases[] = {
        // Headerless, read as QIF for its "^", its records holding a T and a P line and no date.
        {"sansdate.qif", "T-5,00\r\nPUn\r\n^\r\nT-6,00\r\nPDeux\r\n^\r\n", 9, 1},
        {"sansdate2.qif", "!Type:Bank\r\nD01/12/2026\r\nT-5,00\r\nPUn\r\n^\r\nT-6,00\r\nPDeux\r\n^\r\n", 9, 6},
        {"coupe.qif", "!Type:Bank\r\nD01/12/2026\r\nT-5,00\r\nPUn\r\n^\r\nD02/12/2026\r\nT-6,00\r\nPDeux", 34, 8},
        {"sansdate.ofx",
         "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n</SONRS>\r\n</SIGNONMSGSRSV1>\r\n"
         "<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n<CURDEF>EUR\r\n<BANKACCTFROM>\r\n<ACCTID>1\r\n</BANKACCTFROM>\r\n"
         "<BANKTRANLIST>\r\n<STMTTRN>\r\n<TRNAMT>-5.00\r\n<NAME>UN\r\n</STMTTRN>\r\n</BANKTRANLIST>\r\n</STMTRS>\r\n"
         "</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n",
         9, 17},
        {"sansdate.txt", "CyberMUT->CMI\r\nExport CyberMUT\r\n07/03/2024\r\n[CCourant\r\nC1\r\n|\r\nLSANS DATE\r\nM-5,00\r\n]\r\n",
         9, 9},
        {"coupe.txt", "CyberMUT->CMI\r\nExport CyberMUT\r\n07/03/2024\r\n[CCourant\r\nC1\r\n|\r\nD05/03/2024\r\nLCOUPE\r\n",
         34, 8},
        {"cfonb.txt", cfonb.substr(0, fourth + 95), 34, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyList();
        alerts.shown.clear();
        WriteText(c.name, c.text);
        EXPECT_FALSE(Import(c.name, true));
        EXPECT_EQ(alerts.shown, std::vector<std::string>{RefusedAt(c.item, c.line, c.name)});
        EXPECT_TRUE(Lines().empty());
        EXPECT_EQ(ListBytes(), "");
        EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::importDate), 0u);
    }
    // A "^" alone: no line read, none passed over the next time.
    EmptyList();
    WriteText("vide.qif", "!Type:Bank\r\n^\r\nD01/12/2026\r\nT-5,00\r\nPUn\r\n^\r\n^\r\nD02/12/2026\r\nT-6,00\r\nPDeux\r\n^\r\n^\r\n");
    alerts.shown.clear();
    EXPECT_TRUE(Import("vide.qif", true));
    EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0];
    EXPECT_EQ(Lines(), (std::vector<std::string>{"OPER 01/12/26 Un  -5,00", "OPER 02/12/26 Deux  -6,00"}));
    EXPECT_TRUE(Import("vide.qif", true));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(alerts.shown[0]).find("2 lignes datées du 02/12/2026 ou d'avant"), 0u);
}

// A QIF saved in UTF-8 with its byte-order mark reads in UTF-8, with or
// without its header, even where its first transaction decides the reading
// before any accent.
TEST_F(QLMStatementImportTest, AQIFWithAByteOrderMarkReadsInUTF8)
{
    // The label in the number line, as the first transaction decides; without a header, the payee.
    const auto records = [](const char* tag) {
        const std::string before = std::string("\r\nMCarte\r\n") + tag;
        return "D01/12/2026\r\nT-5,00" + before + "BOULANGERIE\r\n^\r\nD02/12/2026\r\nT-6,00" + before +
               "Boulangerie No\xC3\xABl\r\n^\r\nD03/12/2026\r\nT-7,00" + before + "Intermarch\xC3\xA9 \xC3\x89vreux\r\n^\r\n";
    };
    const struct {
        const char* what;
        std::string text;
        const char* joined; // between label and amount: the payee's blank when the label is after it
    } cases[] = {{"with its header", "!Type:Bank\r\n" + records("N"), ""}, {"without its header", records("P"), " Carte"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyList();
        alerts.shown.clear();
        WriteText("utf8.qif", "\xEF\xBB\xBF" + c.text);
        Import("utf8.qif");
        EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0];
        const std::string j = c.joined;
        EXPECT_EQ(Lines(), (std::vector<std::string>{"OPER 01/12/26 BOULANGERIE" + j + " -5,00",
                                                     "OPER 02/12/26 Boulangerie No\x91l" + j + " -6,00",
                                                     "OPER 03/12/26 Intermarch\x8E \x83vreux" + j + " -7,00"}));
    }
}

TEST_F(QLMStatementImportTest, CFONBFixtureReadsAsAnIndependentReader)
{
    const std::string name = "releve-cfonb.txt";
    WriteText(name, ReadFixture(name.c_str()));
    ASSERT_TRUE(Import(name));
    std::string ours;
    for (const auto& item : fTel->GetLines()) {
        Str255 date, amount;
        CPDateToPString(item.date, date);
        CPNumberToPString(amount, 2, false, item.amount);
        ours += std::string(CPPStringView(date)) + "|" + std::string(CPPStringView(item.label)) + "|" +
                std::string(CPPStringView(amount)) + "\n";
    }
    const std::string theirs = CPRunCommand("python3 '" + std::string(QLM_SOURCE_DIR) + "/tools/read-cfonb120.py' '" +
                                   Path(name).string() + "' 12345678901");
    EXPECT_EQ(ours, theirs);
    EXPECT_FALSE(ours.empty());
}


// ---------------------------------------------------------------- seeded statements against independent readers

namespace {

// Labels as banks write them: accents, "&", words of any length.
const char* const kWords[] = {"Caf\xC3\xA9", "CH\xC3\x88QUE", "\xC3\x89picerie", "No\xC3\xABl", "Dupont & Fils", "PRLV",
                              "SEPA", "CB", "Boulangerie", "VIR", "Th\xC3\xA9\xC3\xA2tre", "EDF", "Sant\xC3\xA9", "M\xC3\xBBre"};

struct Seeded {
    std::string date;   // dd/mm/yy
    int day, month, year;
    std::string label;  // UTF-8
    int cents;
    std::string number; // empty or digits
};

std::vector<Seeded> SeededLines(uint32_t seed, int count)
{
    std::mt19937 rng(seed);
    std::vector<Seeded> out;
    for (int i = 0; i < count; ++i) {
        Seeded s;
        s.year = 1995 + int(rng() % 35);
        s.month = 1 + int(rng() % 12);
        s.day = 1 + int(rng() % 28);
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/%02d", s.day, s.month, s.year % 100);
        s.date = date;
        const int words = 1 + int(rng() % 4);
        for (int w = 0; w < words; ++w)
            s.label += (w ? " " : "") + std::string(kWords[rng() % std::size(kWords)]);
        s.label += " " + std::to_string(i);
        s.cents = int(rng() % 199999) - 99999;
        if (rng() % 4 == 0)
            s.number = std::to_string(1000000 + rng() % 9000000);
        out.push_back(s);
    }
    return out;
}

std::string Money(int cents, char point)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%d%c%02d", cents < 0 ? "-" : "", std::abs(cents) / 100, point, std::abs(cents) % 100);
    return text;
}

std::string ToWindows(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = uint8_t(utf8[i]);
        if (c < 0x80) {
            out += char(c);
        } else {
            // Two-byte sequences of Latin-1 letters only.
            out += char(((c & 0x1F) << 6) | (uint8_t(utf8[i + 1]) & 0x3F));
            ++i;
        }
    }
    return out;
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '&' ? std::string("&amp;") : std::string(1, c);
    return out;
}

} // namespace

// Both sides line by line: the first line that differs is shown.
std::string FirstDifference(const std::vector<std::string>& ours, const std::vector<std::string>& theirs)
{
    for (size_t i = 0; i < std::max(ours.size(), theirs.size()); ++i) {
        const std::string a = i < ours.size() ? ours[i] : "(none)", b = i < theirs.size() ? theirs[i] : "(none)";
        if (a != b)
            return "line " + std::to_string(i + 1) + ": ours " + a + ", theirs " + b;
    }
    return "";
}

// "date|label|amount|number" of every line in memory, the label in UTF-8, sorted.
std::vector<std::string> ListedLines(const QLMCompteTelBase& tel)
{
    std::vector<std::string> out;
    for (const auto& item : tel.GetLines()) {
        Str255 date, amount;
        CPDateToPString(item.date, date);
        CPNumberToPString(amount, 2, false, item.amount);
        out.push_back(std::string(CPPStringView(date)) + "|" + CPMacRomanBytesToUTF8(CPPStringView(item.label)) + "|" +
                      std::string(CPPStringView(amount)) + "|" + std::string(CPPStringView(item.reference)));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// 400 seeded lines a family, written as banks write them, read by the
// import and by readers nobody here wrote: ofxdump for OFX 1 (code page
// 1252, one tag a line) and OFX 2 (UTF-8, one line), Finance::QIF, the
// public layout's CFONB reader, Python's csv for the Debit-credit layout.
// Every date, label, amount and number agrees.
TEST_F(QLMStatementImportTest, SeededStatementsReadAsIndependentReadersReadThem)
{
    if (!HasTool("ofxdump") || std::system("perl -MFinance::QIF -e 1 2>/dev/null") != 0)
        GTEST_SKIP() << "ofxdump (package ofx) or Finance::QIF (libfinance-qif-perl) is not installed";
    auto imported = [&](const std::string& name, const std::string& bytes) {
        EmptyList();
        WriteText(name, bytes);
        EXPECT_TRUE(Import(name)) << name;
        EXPECT_TRUE(alerts.shown.empty()) << name << ": " << (alerts.shown.empty() ? "" : alerts.shown[0]);
        return ListedLines(*fTel);
    };
    auto sorted = [](std::vector<std::string> lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const std::vector<Seeded> seeded = SeededLines(82, 400);

    // OFX, as ofxdump reads it.
    auto ofxdump = [&](const std::string& name) {
        std::vector<std::string> out;
        std::istringstream in(CPRunCommand("ofxdump '" + Path(name).string() + "' 2>/dev/null"));
        std::string date, amount, label, number;
        auto flush = [&] {
            if (!date.empty())
                out.push_back(date + "|" + label + "|" + amount + "|" + number);
            date = amount = label = number = "";
        };
        for (std::string line; std::getline(in, line);) {
            const size_t colon = line.find(": ");
            const std::string value = colon == std::string::npos ? "" : line.substr(colon + 2);
            if (line.find("Date posted:") != std::string::npos) {
                flush();
                date = OfxdumpDate(value);
            } else if (line.find("Total money amount:") != std::string::npos) {
                amount = value;
                std::replace(amount.begin(), amount.end(), '.', ',');
            } else if (line.find("Name of payee or transaction description:") != std::string::npos) {
                label = value;
            } else if (line.find("Check number:") != std::string::npos) {
                number = value;
            }
        }
        flush();
        return sorted(out);
    };
    auto ofx = [&](bool xml) {
        std::string s = xml ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?OFX OFXHEADER=\"200\" VERSION=\"211\"?>"
                            : "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                              "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";
        const std::string v = xml ? "2" : "1";
        std::string body = "<OFX><SIGNONMSGSRSV" + v + "><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
                           "<DTSERVER>20240305<LANGUAGE>FRA</SONRS></SIGNONMSGSRSV" + v + "><BANKMSGSRSV" + v +
                           "><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>EUR"
                           "<BANKACCTFROM><BANKID>1<ACCTID>123<ACCTTYPE>CHECKING</BANKACCTFROM>"
                           "<BANKTRANLIST><DTSTART>19950101<DTEND>20301231";
        int fitid = 0;
        for (const Seeded& l : seeded) {
            char date[16];
            std::snprintf(date, sizeof date, "%04d%02d%02d", l.year, l.month, l.day);
            const std::string name = Escaped(xml ? l.label : ToWindows(l.label));
            body += "<STMTTRN><TRNTYPE>OTHER<DTPOSTED>" + std::string(date) + "<TRNAMT>" + Money(l.cents, '.') +
                    "<FITID>" + std::to_string(++fitid) + (l.number.empty() ? "" : "<CHECKNUM>" + l.number) +
                    "<NAME>" + name + "</STMTTRN>";
        }
        body += "</BANKTRANLIST><LEDGERBAL><BALAMT>10.00<DTASOF>20240101</LEDGERBAL></STMTRS></STMTTRNRS>"
                "</BANKMSGSRSV" + v + "></OFX>";
        if (xml) {
            // Every element closed, the whole on one line.
            std::string closed;
            for (size_t at = 0; at < body.size();) {
                const size_t next = body.find('<', at + 1);
                std::string piece = body.substr(at, next == std::string::npos ? std::string::npos : next - at);
                const size_t gt = piece.find('>');
                if (piece[1] != '/' && gt + 1 < piece.size())
                    piece += "</" + piece.substr(1, gt - 1) + ">";
                closed += piece;
                at = next == std::string::npos ? body.size() : next;
            }
            return s + closed;
        }
        // One tag a line, indented.
        std::string lines;
        for (size_t at = 0; at < body.size();) {
            const size_t next = body.find('<', at + 1);
            lines += "  " + body.substr(at, next == std::string::npos ? std::string::npos : next - at) + "\r\n";
            at = next == std::string::npos ? body.size() : next;
        }
        return s + lines;
    };
    for (const bool xml : {false, true}) {
        const std::string name = xml ? "releve2.ofx" : "releve1.ofx";
        const auto ours = imported(name, ofx(xml));
        EXPECT_EQ(ours.size(), 400u) << name;
        EXPECT_EQ(FirstDifference(ours, ofxdump(name)), "") << name;
    }

    // QIF, as Finance::QIF reads it.
    {
        std::string qif = "!Type:Bank\r\n";
        for (const Seeded& l : seeded) {
            char date[16];
            std::snprintf(date, sizeof date, "%02d/%02d/%04d", l.day, l.month, l.year);
            qif += "D" + std::string(date) + "\r\nT" + Money(l.cents, ',') + "\r\n" +
                   (l.number.empty() ? "" : "N" + l.number + "\r\n") + "P" + ToWindows(l.label) + "\r\n^\r\n";
        }
        // The import puts a blank between the payee and the memo, even an empty one.
        std::vector<std::string> ours;
        for (std::string line : imported("releve.qif", qif)) {
            const size_t bar = line.find('|', 9);
            if (line[bar - 1] == ' ')
                line.erase(bar - 1, 1);
            ours.push_back(line);
        }
        const std::string script = Path("read.pl").string();
        std::ofstream(script) << "use Finance::QIF;\nuse Encode;\n"
                                 "my $in = Finance::QIF->new(file => '" << Path("releve.qif").string() << "');\n"
                                 "while (my $r = $in->next) {\n"
                                 "  my ($d, $m, $y) = split m{/}, $r->{date};\n"
                                 "  printf \"%02d/%02d/%02d|%s|%s|%s\\n\", $d, $m, $y % 100,"
                                 " encode('UTF-8', decode('cp1252', $r->{payee})), $r->{transaction},"
                                 " $r->{number} // '';\n}\n";
        std::vector<std::string> theirs;
        std::istringstream in(CPRunCommand("perl '" + script + "'"));
        // Finance::QIF keeps the CR of each CR LF.
        for (std::string line; std::getline(in, line);) {
            line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
            theirs.push_back(line);
        }
        EXPECT_EQ(ours.size(), 400u);
        EXPECT_EQ(FirstDifference(ours, sorted(theirs)), "");
    }

    // CFONB 120, as a reader written from the public layout reads it.
    {
        std::string cfonb;
        auto record = [&](const char* code, const Seeded& l, const std::string& text, const std::string& amount) {
            std::string r(120, ' ');
            auto put = [&](int from, const std::string& t) { r.replace(size_t(from - 1), t.size(), t); };
            char date[16];
            std::snprintf(date, sizeof date, "%02d%02d%02d", l.day, l.month, l.year % 100);
            put(1, code);
            put(17, "EUR");
            put(20, "2");
            put(22, "12345678901");
            put(35, date);
            put(49, text);
            put(91, amount);
            if (code == std::string("05"))
                put(46, "LIB");
            cfonb += r + "\r\n";
        };
        record("01", seeded[0], "", "0000000000000{");
        for (const Seeded& l : seeded) {
            const std::string label = ToWindows(l.label);
            char amount[16];
            std::snprintf(amount, sizeof amount, "%013d%c", std::abs(l.cents) / 10,
                          (l.cents < 0 ? "}JKLMNOPQR" : "{ABCDEFGHI")[std::abs(l.cents) % 10]);
            record("04", l, label.substr(0, 31), amount);
            if (label.size() > 31)
                record("05", l, label.substr(31, 70), "");
        }
        record("07", seeded[0], "", "0000000000000{");
        std::vector<std::string> ours;
        for (const std::string& line : imported("releve.txt", cfonb))
            ours.push_back(line.substr(0, line.rfind('|')));
        const std::string out = CPRunCommand("PYTHONIOENCODING=utf-8 python3 '" + std::string(QLM_SOURCE_DIR) +
                                              "/tools/read-cfonb120.py' '" + Path("releve.txt").string() + "' 12345678901");
        std::vector<std::string> theirs;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            theirs.push_back(line);
        EXPECT_EQ(ours.size(), 400u);
        EXPECT_EQ(FirstDifference(sorted(ours), sorted(theirs)), "");
    }

    // The Debit-credit EUR layout, as Python's csv reads it.
    {
        std::string csv = kDebitCreditTitles;
        for (const Seeded& l : seeded) {
            char date[16];
            std::snprintf(date, sizeof date, "%02d/%02d/%04d", l.day, l.month, l.year);
            const std::string amount = Money(std::abs(l.cents), ',');
            csv += std::string(date) + ";\"" + ToWindows(l.label) + "\";" + date + ";" + (l.cents < 0 ? amount : "") + ";" +
                   (l.cents < 0 ? "" : amount) + ";\r\n";
        }
        const auto ours = imported("releve.csv", csv);
        const std::string script = Path("read.py").string();
        std::ofstream(script) << "import csv, sys\n"
                                 "rows = list(csv.reader(open(sys.argv[1], encoding='cp1252', newline=''), delimiter=';'))\n"
                                 "for r in rows[1:]:\n"
                                 "    d, m, y = r[0].split('/')\n"
                                 "    amount = '-' + r[3] if r[3] else r[4]\n"
                                 "    print('%s/%s/%s|%s|%s|' % (d, m, y[2:], r[1], amount))\n";
        std::vector<std::string> theirs;
        std::istringstream in(CPRunCommand("PYTHONIOENCODING=utf-8 python3 '" + script + "' '" + Path("releve.csv").string() + "'"));
        for (std::string line; std::getline(in, line);)
            theirs.push_back(line);
        EXPECT_EQ(ours.size(), 400u);
        EXPECT_EQ(FirstDifference(ours, sorted(theirs)), "");
    }
}

} // namespace

}  // namespace file_qlm_statement_import_test
