// Statement files imported into an account's downloaded list: what the list
// file holds afterwards, what the second import of a file adds, the
// archives, and that a refused import changes nothing.
#include "core/CPAlerts.h"
#include "core/CPZip.h"
#include "tests/statements/QLMStatementImportFixture.h"

#include <cstdio>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;

const char* kDebitCreditTitles =
    "Date d'op\xE9ration;Libell\xE9 de l'op\xE9ration;Date de valeur;D\xE9" "bit (EUR);Cr\xE9" "dit (EUR)\r\n";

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
    EXPECT_EQ(ListBytes(), "OPER\t01/02/24\tA B  C\t-1,00\t\t\r");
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

TEST_F(QLMStatementImportTest, AnArchiveTooLargeUnpackedIsRefused)
{
    // 257 MiB of zeros compress to a small archive.
    const std::string script = "import zipfile\n"
                               "with zipfile.ZipFile('" + Path("big.zip").string() + "', 'w', zipfile.ZIP_DEFLATED) as z:\n"
                               "    with z.open('big.csv', 'w', force_zip64=True) as f:\n"
                               "        block = bytes(1 << 20)\n"
                               "        for _ in range(257): f.write(block)\n";
    WriteText("make.py", script);
    ASSERT_EQ(std::system(("python3 " + Path("make.py").string()).c_str()), 0);
    const std::string before = ListBytes();
    EXPECT_FALSE(Import("big.zip"));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0], std::string(CPPString(351, 13).View()));
    EXPECT_FALSE(fs::exists(Path("big.csv")));
    EXPECT_EQ(ListBytes(), before);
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
    Str255 alert;
    EXPECT_EQ(alerts.shown[0], std::string(CPPStringView(CPMakeErrorAlertText(1, CPPString(258, 9), alert))));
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

TEST_F(QLMStatementImportTest, AChosenFileNothingCouldBeReadFromIsReported)
{
    WriteText("notes.txt", "rien d'autre\r\n");
    EXPECT_FALSE(Import("notes.txt", false));
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_FALSE(Import("notes.txt", true));
    EXPECT_EQ(alerts.shown, std::vector<std::string>{std::string(CPPString(258, 18).View())});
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
        SetPrefs([](QLMCompteInternetPrefs& p) { p.Set(QLMCompteInternetPrefs::importDate, 0); });
        std::filesystem::remove(ListPath());
        fTel->LoadList(fList);
        WriteText(c.name, c.text);
        Import(c.name);
        EXPECT_EQ(Lines(), c.lines) << c.name;
    }
}

// ---------------------------------------------------------------- OFX against libofx

std::string ReadFixture(const char* name)
{
    std::ifstream in(std::string(QLM_TEST_SOURCE_DIR) + "/data/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// "date amount" lines and the ledger balance that ofxdump reports.
std::pair<std::vector<std::string>, std::string> OfxdumpOf(const std::string& path)
{
    const std::string out = CPRunCommand("ofxdump '" + path + "' 2>/dev/null");
    std::vector<std::string> transactions;
    std::string balance;
    std::istringstream in(out);
    std::string line, date;
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    while (std::getline(in, line)) {
        if (line.find("Date posted:") != std::string::npos) {
            std::istringstream d(line.substr(line.find(':') + 1));
            std::string weekday, month, day, time, year;
            d >> weekday >> month >> day >> time >> year;
            int m = 0;
            for (int i = 0; i < 12; ++i)
                if (month == kMonths[i])
                    m = i + 1;
            char text[16];
            std::snprintf(text, sizeof text, "%02d/%02d/%02d", std::atoi(day.c_str()), m, std::atoi(year.c_str()) % 100);
            date = text;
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
        SetPrefs([](QLMCompteInternetPrefs& p) { p.Set(QLMCompteInternetPrefs::importDate, 0); });
        std::filesystem::remove(ListPath());
        fTel->LoadList(fList);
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

} // namespace
