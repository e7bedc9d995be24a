// The statement readers, the downloaded list and the import fed mutations of
// files the project writes itself (fixed seeds, each case in a forked child
// under the sanitizers): a reader reads or refuses with its date or amount
// message; a refused import leaves every file of the folder as it was.
#include "account/QLMQIFReader.h"
#include "core/CPException.h"
#include "core/CPZip.h"
#include "statements/import/QLMStatementConverter.h"
#include "statements/readers/QLMCFONB120Reader.h"
#include "statements/readers/QLMCSVTitleReaders.h"
#include "statements/readers/QLMOFXReader.h"
#include "storage/CPCSVStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPFuzzHarness.h"
#include "tests/statements/QLMStatementImportFixture.h"

#include <map>
#include <tuple>

namespace file_qlm_statements_fuzz_test {

namespace {

namespace fs = std::filesystem;

constexpr int kReaderCases = 5000;
constexpr int kImportCases = 1000;
// Imports from files cost some 15 ms each under the sanitizers: a share of
// each layout's mutations goes that way, the rest is read in memory.
constexpr int kFileImportCases = 40;

CPFuzzBytes FixtureBytes(const char* name)
{
    return CPReadFileBytes<CPFuzzBytes>(std::string(QLM_TEST_SOURCE_DIR) + "/data/" + name);
}

CPFuzzBytes TextBytes(const std::string& text) { return CPFuzzBytes(text.begin(), text.end()); }

// A reader's refusals: code 1 with its date, amount or cut record message, or
// the stream's error at a record cut short; the import shows either.
int Outcome(const std::function<void()>& read, const std::string& alsoOwn = "")
{
    try {
        read();
        return kCPFuzzAccepted;
    } catch (const CPException& e) {
        const std::string message(CPPStringView(e.GetMessage()));
        const bool own = QLMIsReadingRefusal(e) || (e.GetCode() == 1 && !alsoOwn.empty() && message == alsoOwn);
        return own || e.GetCode() == kCPErrShortRead ? kCPFuzzRefused : 98;
    }
}

void Fill(CPHandleStream& stream, const CPFuzzBytes& bytes)
{
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.SetMarker(0, kCPFromStart);
}

template <class Reader>
int ReadAllCSV(const CPFuzzBytes& bytes)
{
    CPHandleStream stream;
    Fill(stream, bytes);
    CPCSVStream csv(stream, ';', true);
    return Outcome([&] {
        Reader reader(csv);
        reader.Detect();
        QLMStatementHeader header;
        QLMStatementLine line;
        if (reader.ReadHeader(header))
            while (reader.ReadLine(line)) {
            }
    });
}

class QLMStatementsFuzzTest : public QLMStatementImportTest {
protected:
    // Cases in memory run many a child; imports, with their files, fewer.
    void Fuzz(const CPFuzzBytes& seed, uint32_t seedValue, int cases, const std::function<int(const CPFuzzBytes&)>& read,
              size_t casesAChild = 500)
    {
        CPFuzzRunParts({seed}, seedValue, cases, fDir / "case",
                       ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                       [&](const std::vector<CPFuzzBytes>& parts) { return read(parts[0]); }, casesAChild);
    }
};

const char* kDebitCredit = "Date d'op\xE9ration;Libell\xE9 de l'op\xE9ration;Date de valeur;D\xE9" "bit (EUR);Cr\xE9"
                           "dit (EUR)\r\n01/02/2024;\"CB \"\"PORT\"\"\";01/02/2024;12,50;;\r\n"
                           "02/02/2024;VIR SALAIRE;02/02/2024;;1500,00;\r\n";

TEST_F(QLMStatementsFuzzTest, CSVReaders)
{
    Fuzz(TextBytes("dateOp;dateVal;label;category;amount;accountNum;accountLabel;accountBalance\r\n"
                   "05/03/2024;x;CAFE;c;-3,20;1;A;100,50\r\n06/03/2024;x;PAIN;c;-1,10;1;A;99,40\r\n"),
         11, kReaderCases, ReadAllCSV<QLMDateOpCSVReader>);
    Fuzz(TextBytes("Extrait;Date;Date valeur;Compte;Description;Montant;Devise\r\n"
                   "7;12.03.2014;x;c;\"[LOYER]\";-700;EUR\r\n8;13.03.2014;x;c;'EDF';-50,10;EUR\r\n"),
         12, kReaderCases, ReadAllCSV<QLMExtraitCSVReader>);
    Fuzz(TextBytes("Extrait;Date;Date Valeur;Compte;Description;Mopntant;Taux;Devise;Autre\r\n"
                   "1;13/03/2014;x;c;GAZ;-5;x;EUR;z\r\n2;14/03/2014;x;c;EAU;-6;x;EUR;z\r\n"),
         13, kReaderCases, ReadAllCSV<QLMExtraitDeviseCSVReader>);
    Fuzz(TextBytes(kDebitCredit), 14, kReaderCases, ReadAllCSV<QLMDebitCreditEURCSVReader>);
}

TEST_F(QLMStatementsFuzzTest, OFXQIFAndCFONBReaders)
{
    Fuzz(FixtureBytes("releve-mixte.ofx"), 21, kReaderCases, [](const CPFuzzBytes& bytes) {
        CPHandleStream stream;
        Fill(stream, bytes);
        CPTabCrStream tab(stream);
        return Outcome([&] {
            QLMOFXReader::Detect(tab);
            QLMOFXReader reader(tab);
            if (!reader.ReadSignOn())
                return;
            int16_t kind = 0;
            while (reader.NextMessageSet(kind)) {
                QLMOFXStatement statement;
                while (reader.ReadStatementHeader(kind, statement)) {
                    QLMOFXTransaction t;
                    while (reader.ReadTransaction(t)) {
                    }
                    double balance = 0;
                    reader.ReadLedgerBalance(balance);
                    reader.EndStatement(kind);
                }
            }
        });
    });
    Fuzz(TextBytes("!Account\r\nNCourant\r\nTBank\r\n$1234,56\r\n^\r\n!Type:Bank\r\nD01/15/2004\r\nT-12,50\r\nMCarte\r\n"
                   "NRESTAURANT\r\n^\r\nD01/16/2004\r\nT1 500,00\r\nPSALAIRE\r\nSSalaire\r\n$1000\r\nSPrime\r\n$500\r\n^\r\n"),
         22, kReaderCases, [](const CPFuzzBytes& bytes) {
             CPHandleStream stream;
             Fill(stream, bytes);
             CPTabCrStream tab(stream);
             return Outcome([&] {
                 int16_t type = 0;
                 uint8_t mode = 1, charset = 1;
                 bool swap = false, investment = false;
                 QLMQIFReader::Detect(tab, &type, &mode, &charset, &swap, &investment);
                 QLMQIFReader reader(tab, mode, charset, swap);
                 tab.SetMarker(0, kCPFromStart);
                 int16_t kind = 0;
                 while (reader.NextLineKind(kind)) {
                     if (kind == 1) {
                         Str255 rest;
                         if (reader.ReadHeader(rest) == 3) {
                             QLMQIFAccount account;
                             reader.ReadAccount(account);
                         }
                     } else if (kind == 2) {
                         reader.SkipOption();
                     } else {
                         QLMQIFTransaction t;
                         bool split = false, opening = false;
                         if (!reader.ReadTransaction(1, t, split, opening))
                             break;
                         while (split) {
                             QLMQIFSplit s;
                             reader.ReadSplit(s, split);
                         }
                     }
                 }
             });
         });
    Fuzz(FixtureBytes("releve-cfonb.txt"), 23, kReaderCases, [](const CPFuzzBytes& bytes) {
        CPHandleStream stream;
        Fill(stream, bytes);
        return Outcome([&] {
            QLMCFONB120Reader reader(stream, true);
            reader.Detect();
            QLMStatementHeader header;
            QLMStatementLine line;
            if (reader.ReadHeader(header))
                while (reader.ReadLine(line)) {
                }
        });
    });
}

TEST_F(QLMStatementsFuzzTest, ListFile)
{
    const std::string list = "SOLD\t01/02/24\t150,00\rOPER\t02/02/24\t(FRAIS)\t-1,00\t\t\r"
                             "ECCB\t05/02/24\t{CARTE}\t-4,00\t[4970 1234 XXXX 5678]\t\r"
                             "NOTE\tkept\tas is\rOPER\t07/02/24\tCHEQUE 1234567\t-7,00\t\tCOMPLEMENT\r";
    Fuzz(TextBytes(list), 31, kReaderCases, [this](const CPFuzzBytes& bytes) -> int {
        CPHandleStream stream;
        Fill(stream, bytes);
        fTel->ReadList(stream);
        std::string out = "unchanged";
        if (!fTel->RewriteList(stream, out))
            return out == "unchanged" ? kCPFuzzRefused : kCPFuzzRefusedButChanged;
        // What the rewrite writes reads back to a list it writes again the same.
        CPHandleStream again;
        Fill(again, CPFuzzBytes(out.begin(), out.end()));
        fTel->ReadList(again);
        std::string second;
        return fTel->RewriteList(again, second) && second == out ? kCPFuzzAccepted : 97;
    });
}

// Every file of the folder by name (its folders left out).
std::map<std::string, CPFuzzBytes> Folder(const fs::path& folder)
{
    std::map<std::string, CPFuzzBytes> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        files[entry.path().filename().string()] = CPReadFileBytes<CPFuzzBytes>(entry.path());
    }
    return files;
}

TEST_F(QLMStatementsFuzzTest, ImportsOfArchives)
{
    const fs::path source = fDir / "src";
    fs::create_directories(source);
    std::ofstream(source / "releve.csv", std::ios::binary) << kDebitCredit;
    CPFileSpec sourceSpec, folderSpec;
    CPUTF8PathToFileSpec(source.string(), sourceSpec);
    CPUTF8PathToFileSpec(fDir.string(), folderSpec);
    ASSERT_TRUE(CPZipFiles(sourceSpec, folderSpec, CPPString("releve.zip")));
    const CPFuzzBytes zip = CPReadFileBytes<CPFuzzBytes>(fDir / "releve.zip");
    const fs::path cases = fDir / "case";
    std::ofstream(ListPath(), std::ios::binary) << "OPER\t02/01/24\tANCIENNE\t-1,00\t\t\r";
    fTel->LoadList(fList);
    Fuzz(zip, 41, kImportCases, [&](const CPFuzzBytes& bytes) -> int {
        const fs::path folder = cases / "import";
        fs::create_directories(folder);
        CPFuzzWriteBytes(folder / "releve.zip", bytes);
        fs::copy_file(ListPath(), folder / "liste", fs::copy_options::overwrite_existing);
        const auto before = Folder(folder);
        CPFileSpec list, statement;
        CPUTF8PathToFileSpec((folder / "liste").string(), list);
        CPUTF8PathToFileSpec((folder / "releve.zip").string(), statement);
        alerts.shown.clear();
        fTel->ImportFile(list, statement, false, false);
        if (alerts.shown.empty())
            return kCPFuzzAccepted;
        return Folder(folder) == before ? kCPFuzzRefused : kCPFuzzRefusedButChanged;
    }, 50);
}

// What banks' files do besides the harness's mutations, chosen by the case's
// own bytes so that a case reads again the same: a line or a tag of
// thousands of bytes, NUL bytes, or the text in another charset.
CPFuzzBytes StatementMutation(const CPFuzzBytes& bytes)
{
    std::mt19937 rng(uint32_t(std::hash<std::string>()(std::string(bytes.begin(), bytes.end()))));
    CPFuzzBytes b = bytes;
    const size_t p = b.empty() ? 0 : size_t(rng() % b.size());
    switch (rng() % 8) {
    case 0: b.insert(b.begin() + long(p), 255 + rng() % 4000, uint8_t('A' + rng() % 26)); break;
    case 1: {
        std::string tag = "<" + std::string(250 + rng() % 300, 'T') + ">";
        if (rng() % 2)
            tag += tag.substr(0, 1) + "/" + tag.substr(1);
        b.insert(b.begin() + long(p), tag.begin(), tag.end());
        break;
    }
    case 2: b.insert(b.begin() + long(p), 1 + rng() % 3, uint8_t(0)); break;
    case 3: {
        // Code page 1252 bytes written as UTF-8.
        CPFuzzBytes utf8;
        for (uint8_t c : b) {
            if (c < 0x80) {
                utf8.push_back(c);
            } else {
                utf8.push_back(uint8_t(0xC0 | (c >> 6)));
                utf8.push_back(uint8_t(0x80 | (c & 0x3F)));
            }
        }
        b = utf8;
        break;
    }
    case 4: {
        // UTF-16 little-endian.
        CPFuzzBytes wide = {0xFF, 0xFE};
        for (uint8_t c : b) {
            wide.push_back(c);
            wide.push_back(0);
        }
        b = wide;
        break;
    }
    default: break;
    }
    return b;
}

// Statement files of the formats read whole from the file (OFX of both
// forms, QIF, CFONB 120, a code page 1252 CSV) mutated and imported as a
// file the user chose: each ends within its time, and a refused one,
// whatever refused it, leaves every file of the account's folder, the
// module's lines and the account's settings as they were to the byte.
TEST_F(QLMStatementsFuzzTest, ImportsOfMutatedStatementsRefusedChangeNoFile)
{
    const std::pair<std::string, CPFuzzBytes> seeds[] = {
        {"releve.ofx", FixtureBytes("releve-sgml.ofx")},
        {"releve-xml.ofx", FixtureBytes("releve-xml.ofx")},
        {"releve.txt", FixtureBytes("releve-cfonb.txt")},
        {"releve.qif", TextBytes("!Type:Bank\r\nD15/01/2004\r\nT-12,50\r\nNRESTAURANT\r\n^\r\nD16/01/2004\r\nT1 500,00\r\n"
                                 "PSALAIRE\r\n^\r\n")},
        {"releve.csv", TextBytes(kDebitCredit)},
    };
    uint32_t seedValue = 61;
    for (const auto& [name, seed] : seeds) {
        Fuzz(seed, ++seedValue, kFileImportCases, [&](const CPFuzzBytes& mutated) -> int {
            // The seed itself is read as it is.
            const CPFuzzBytes bytes = mutated == seed ? seed : StatementMutation(mutated);
            CPFuzzWriteBytes(fDir / name, bytes);
            // Every case from the same list, in the file and in memory.
            std::ofstream(ListPath(), std::ios::binary) << "OPER\t02/01/24\tANCIENNE\t-1,00\t\t\r";
            fTel->LoadList(fList);
            const auto before = Folder(fDir);
            const auto lines = Lines();
            const QLMCompteInternetPrefs prefs = Prefs();
            alerts.shown.clear();
            alerts.notes.clear();
            fTel->ImportFile(fList, Spec(name), false, true);
            // A note (the lines the last import's date passed over) tells of a reading that went well.
            if (alerts.shown.size() == alerts.notes.size())
                return kCPFuzzAccepted;
            const bool unchanged = Folder(fDir) == before && Lines() == lines &&
                                   std::memcmp(Prefs().Bytes(), prefs.Bytes(), sizeof prefs) == 0;
            return unchanged ? kCPFuzzRefused : kCPFuzzRefusedButChanged;
        }, 20);
    }
}

// Every layout's statement file mutated and read through the dispatcher
// (its detectors in their order, then the reader of the layout found): each
// case is read or refused with the date, amount or import message, and
// reads no byte outside the stream.
class QLMStatementLayoutsFuzzTest : public QLMStatementsFuzzTest, public ::testing::WithParamInterface<std::string> {
};

TEST_P(QLMStatementLayoutsFuzzTest, ReadsOrRefusesWithItsMessage)
{
    const std::string name = GetParam();
    const CPFuzzBytes seed = CPReadFileBytes<CPFuzzBytes>(QLMLayoutFilesFolder() / name);
    CPFileSpec spec;
    CPUTF8PathToFileSpec((fDir / name).string(), spec);
    // The record-code layout refuses a record of more than its fields so.
    const std::string own(CPPString(kQLMLibErrorsList, kQLMImportProblemItem).View());
    Fuzz(seed, uint32_t(std::hash<std::string>()(name)), kReaderCases, [&](const CPFuzzBytes& bytes) {
        return Outcome([&] { QLMCompteTelBase::RecognisedLayout(std::string(bytes.begin(), bytes.end()), spec, true); },
                       own);
    });
}

// A share of those mutations imported from files, as the user does: each
// imports, or is refused with one message, the date's, the amount's or the
// import's, leaving the list file, the account's file, the statement and
// the module's lines and settings as they were.
TEST_P(QLMStatementLayoutsFuzzTest, ImportsOrRefusesChangingNothing)
{
    const std::string name = GetParam();
    const CPFuzzBytes seed = CPReadFileBytes<CPFuzzBytes>(QLMLayoutFilesFolder() / name);
    const fs::path cases = fDir / "case";
    std::ofstream(ListPath(), std::ios::binary) << "OPER\t02/01/24\tANCIENNE\t-1,00\t\t\r";
    fTel->LoadList(fList);
    const std::vector<std::string> messages = {std::string(CPPString(258, 9).View()), std::string(CPPString(258, 11).View()),
                                               std::string(CPPString(kQLMLibErrorsList, kQLMCutRecordItem).View()),
                                               std::string(CPPString(kQLMLibErrorsList, kQLMImportProblemItem).View()),
                                               std::string(CPPString(351, 13).View())};
    auto settings = [this] {
        const QLMCompteInternetPrefs prefs = Prefs();
        return std::make_tuple(prefs.Get(QLMCompteInternetPrefs::importDate), prefs.Get(QLMCompteInternetPrefs::date),
                               prefs.Get(QLMCompteInternetPrefs::solde));
    };
    Fuzz(seed, uint32_t(std::hash<std::string>()(name)) ^ 0x5A5A5A5Au, kFileImportCases, [&](const CPFuzzBytes& bytes) -> int {
        CPFuzzWriteBytes(cases / name, bytes);
        fs::copy_file(ListPath(), cases / "liste", fs::copy_options::overwrite_existing);
        const auto folder = Folder(cases);
        const QLMBytes account = QLMReadFile(Path());
        const auto lines = Lines();
        const auto set = settings();
        CPFileSpec list, statement;
        CPUTF8PathToFileSpec((cases / "liste").string(), list);
        CPUTF8PathToFileSpec((cases / name).string(), statement);
        alerts.shown.clear();
        fTel->ImportFile(list, statement, false, false);
        if (alerts.shown.empty())
            return kCPFuzzAccepted;
        // The alert puts a non-breaking space (Mac Roman 0xCA) before the '!'.
        std::string shown = alerts.shown.empty() ? "" : alerts.shown[0];
        std::replace(shown.begin(), shown.end(), '\xCA', ' ');
        const bool own = alerts.shown.size() == 1 && std::any_of(messages.begin(), messages.end(), [&](std::string m) {
                             std::replace(m.begin(), m.end(), '\xCA', ' ');
                             return shown.find(m) != std::string::npos;
                         });
        if (!own)
            return 96;
        const bool unchanged = Folder(cases) == folder && QLMReadFile(Path()) == account && Lines() == lines &&
                               settings() == set;
        return unchanged ? kCPFuzzRefused : kCPFuzzRefusedButChanged;
    }, 8);
}

INSTANTIATE_TEST_SUITE_P(Layouts, QLMStatementLayoutsFuzzTest, ::testing::ValuesIn(QLMLayoutFiles()), QLMTestNameOf);

} // namespace

}  // namespace file_qlm_statements_fuzz_test
