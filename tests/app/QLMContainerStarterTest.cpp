// New companies made from the starter files, a folder of QIF files and an
// exchange file, on real files in a temporary folder; and the starter and
// example files the build ships in its data folder.
#include "account/QLMCompte.h"
#include "account/QLMCompteTotaux.h"
#include "app/QLMContainer.h"
#include "app/QLMGlobalPreferences.h"
#include "core/CPFileUtils.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "group/QLM3UserPreferences.h"
#include "records/Categorie.h"
#include "records/QLMExportComptableInfos.h"
#include "storage/CPResourceSet.h"
#include "tests/app/QLMContainerTestSupport.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Each test starts a StarterContainer on an application folder, asks it for a new company and
// reads back the folder, file names, messages and amounts that result. MakeGroup puts a
// RecordingGroup in the container, so imports are noted by file name instead of run, while starter
// copies and account openings work on real files. Start has to come before Group, GroupName and
// CompteNames, which all go through fContainer. Messages to the user land in fPresenter and the
// container's broadcasts in fRecorder. Amounts are read back with ReportOf once the container has
// let go of the account files.
std::string Mac(const char* utf8) { return CPUTF8ToMacRomanBytes(utf8); }

CPFileSpec SpecOf(const fs::path& path)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec(path.string(), spec);
    return spec;
}

// The true flag keeps the extension, so expected names are written as "Ma Société.soc" and not "Ma
// Société".
std::string NameOf(const CPFileSpec& spec) { return CPGetUTF8FileName(spec, true); }

// A company whose imports are recorded instead of run.
class RecordingGroup : public QLM3UserPreferences {
public:
    using QLM3UserPreferences::QLM3UserPreferences;
    // The names are kept in the order received, so a test can check both which files were chosen
    // and their order. No QIF file is opened, so a one-line file is enough as input, and the
    // answer true lets the import finish as a success.
    bool CreateRudavarFromQIFFiles(const std::vector<CPFileSpec>& files) override
    {
        for (const CPFileSpec& file : files)
            qifFiles.push_back(NameOf(file));
        return true;
    }
    // The exchange file is not read either, which is why a file holding only "x" can stand for it.
    bool ImportXMD(const CPFileSpec& spec) override
    {
        imported.push_back(NameOf(spec));
        return true;
    }
    std::vector<std::string> qifFiles;
    std::vector<std::string> imported;
};

class StarterContainer : public QLM6Container {
public:
    using QLM6Container::QLM6Container;

protected:
    // Group() casts the container's group to RecordingGroup without a check. That holds only as
    // long as this override returns nothing else, so another group class here means changing that
    // cast too.
    std::unique_ptr<QLMUserPreferences> MakeGroup(const CPFileSpec& file) override
    {
        QLMUserServices services;
        services.container = &GetUserContainer();
        return std::make_unique<RecordingGroup>(services, file, GetPreferences(), GetPreferences());
    }
};

// Opens the account on its own, with no group and with a maker for its totals, and returns the
// sums computed from the stored operations. The first flag is false here and true in
// WriteStarterFolder, which creates its files. The account object ends with the function, so the
// file is free again for the next step.
MontantSet ReportOf(const fs::path& file)
{
    QLM3Compte compte(nullptr, nullptr, [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); },
                      SpecOf(file));
    compte.OpenFile(false, true);
    MontantSet report;
    compte.GetReport(report);
    return report;
}

class QLMContainerStarterTest : public ::testing::Test {
protected:
    // The container closes its documents and broadcasts as it goes, so it is released while the
    // recorder, the presenter and the temporary folder still exist.
    ~QLMContainerStarterTest() override { fContainer.reset(); }

    // The recorder is added after the container has started, so the log begins with what the test
    // itself causes.
    StarterContainer& Start(const fs::path& appFolder)
    {
        fContainer = std::make_unique<StarterContainer>(SpecOf(appFolder), "");
        fContainer->Start();
        fContainer->AddListener(&fRecorder);
        return *fContainer;
    }
    // Gives null when no group is open, but needs Start to have been called, since fContainer is
    // used without a check.
    RecordingGroup* Group() const { return static_cast<RecordingGroup*>(fContainer->GetGroup()); }
    std::string GroupName() const
    {
        CPFileSpec spec;
        if (!Group())
            return "none";
        Group()->GetFileSpec(spec);
        return NameOf(spec);
    }
    std::vector<std::string> CompteNames() const
    {
        std::vector<std::string> names;
        // Accounts are numbered from 1. With no group the loop ends at once and the list is empty.
        // A reference whose file cannot be found gives "?", so it keeps its place in the list and
        // a comparison shows which one failed.
        for (int16_t i = 1; Group() && i <= Group()->GetCompteCount(); ++i) {
            CPFileSpec spec;
            names.push_back(Group()->GetCompteFileSpec(i, spec, false) ? NameOf(spec) : "?");
        }
        return names;
    }

    // A starter folder as the build makes it: the group and the four accounts.
    void WriteStarterFolder(const char* folderName)
    {
        const fs::path folder = fDir / "app" / "Modèles" / folderName;
        fs::create_directories(folder);
        // The group and the accounts below are temporaries: each is destroyed at the end of its
        // statement, so no starter file is still held when a test copies it. No account is added
        // to the group here; the accounts that a test finds in its company were put there by
        // CreateGroupFromStarter.
        QLM3UserPreferences(QLMUserServices{}, SpecOf(folder / "Groupe de comptes.soc"))
            .Open(true, false, true, false, true);
        for (const char* name : {"Compte Chèque", "Compte Caisse", "Compte Titres", "Opérations non bancaires"})
            QLM3Compte(nullptr, nullptr, [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); },
                       SpecOf(folder / (std::string(name) + ".cpt")))
                .OpenFile(true, true);
    }

    // The four choices follow the order of the starter accounts: cheque, cash, securities,
    // non-bank operations. Each covers one case: a new name, an empty name, an account not wanted,
    // and an account whose amount is ignored. The 500.0 and 99.0 must therefore turn up nowhere in
    // the new company.
    static QLMStarterChoices Choices()
    {
        QLMStarterChoices choices;
        const char* names[] = {"Banque Populaire", "", "Portefeuille", "Divers"};
        const double amounts[] = {1234.56, 80.0, 500.0, 99.0};
        for (size_t i = 0; i < 4; ++i) {
            choices.comptes[i].wanted = i != 2;
            CPUTF8StringToPString(names[i], choices.comptes[i].name);
            choices.comptes[i].amount = amounts[i];
        }
        return choices;
    }

    // The order of these members matters. fDir refers to the path inside fFolder, so the folder
    // comes first, and fContainer comes last so that it is destroyed before the recorder and the
    // presenter it reports to.
    QLMTestSettingsFolder fFolder{"qlm-starter-"};
    const fs::path& fDir = fFolder.Path();
    CPRecordingPresenter fPresenter;
    ContRecorder fRecorder;
    std::unique_ptr<StarterContainer> fContainer;
};

TEST_F(QLMContainerStarterTest, StarterFilesMakeTheCompanyWithTheChosenAccounts)
{
    WriteStarterFolder("Rudavar de départ (société)");
    StarterContainer& container = Start(fDir / "app");
    // The path given is the company's folder, without extension. The container makes the folder
    // and, inside it, a group file of the same name with ".soc".
    ASSERT_TRUE(container.CreateGroupFromStarter(SpecOf(fDir / "Ma Société"), Choices(), 0));

    EXPECT_EQ(GroupName(), "Ma Société.soc");
    // The unnamed cash account keeps the starter's name; the securities account was not wanted.
    EXPECT_EQ(CompteNames(), std::vector<std::string>({"Banque Populaire.cpt", "Compte Caisse.cpt", "Divers.cpt"}));
    EXPECT_FALSE(fs::exists(fDir / "Ma Société" / "Portefeuille.cpt"));
    // Each account was opened and shown, given its amount and closed again.
    EXPECT_EQ(fRecorder.log, "1 6 8 7 6 8 7 6 8 7");
    EXPECT_EQ(container.CountOpenRudavar(), 0);
    EXPECT_TRUE(fPresenter.shown.empty());
    // Releasing the container first means the amounts below come from the files on disk and not
    // from documents still in memory.
    fContainer.reset();
    EXPECT_DOUBLE_EQ(ReportOf(fDir / "Ma Société" / "Banque Populaire.cpt").pointe, 1234.56);
    EXPECT_DOUBLE_EQ(ReportOf(fDir / "Ma Société" / "Compte Caisse.cpt").pointe, 80.0);
    // The non-bank operations take no amount.
    EXPECT_DOUBLE_EQ(ReportOf(fDir / "Ma Société" / "Divers.cpt").pointe, 0.0);
    // The starter files are left as they were.
    EXPECT_DOUBLE_EQ(ReportOf(fDir / "app" / "Modèles" / "Rudavar de départ (société)" / "Compte Chèque.cpt").pointe,
                     0.0);
}

TEST_F(QLMContainerStarterTest, StarterKindChoosesItsFolder)
{
    // Only the folder of kind 1 is written, so kinds 0 and 2 have nothing to copy from.
    WriteStarterFolder("Rudavar de départ (libéral)");
    StarterContainer& container = Start(fDir / "app");
    // No company starter folder: the message, no group, and the file at the place is kept.
    std::ofstream(fDir / "Cabinet") << "garder";
    EXPECT_FALSE(container.CreateGroupFromStarter(SpecOf(fDir / "Cabinet"), Choices(), 0));
    EXPECT_TRUE(fs::is_regular_file(fDir / "Cabinet"));
    ASSERT_EQ(fPresenter.shown.size(), 1u);
    // The presenter records text in Mac Roman, so the expected text is converted the same way,
    // with its no-break space before the exclamation mark.
    EXPECT_EQ(fPresenter.shown[0], Mac("Une erreur est intervenue\u00a0!"));
    EXPECT_EQ(GroupName(), "none");
    EXPECT_FALSE(container.CreateGroupFromStarter(SpecOf(fDir / "Cabinet"), Choices(), 2));
    EXPECT_EQ(GroupName(), "none");

    // The same place still holds the file "Cabinet" that the two refusals kept. It gives way now
    // because the starter folder is there: the starter is looked for before anything at the
    // destination is removed.
    EXPECT_TRUE(container.CreateGroupFromStarter(SpecOf(fDir / "Cabinet"), Choices(), 1));
    EXPECT_EQ(GroupName(), "Cabinet.soc");
    EXPECT_EQ(CompteNames().size(), 3u);
}

TEST_F(QLMContainerStarterTest, StarterNeverDeletesAFolderWithFiles)
{
    WriteStarterFolder("Rudavar de départ (société)");
    StarterContainer& container = Start(fDir / "app");
    fs::create_directories(fDir / "Société");
    std::ofstream(fDir / "Société" / "important.txt") << "garder";
    // The starter folder exists in this test, so the refusal can come only from the folder that is
    // not empty. The message names that folder.
    EXPECT_FALSE(container.CreateGroupFromStarter(SpecOf(fDir / "Société"), Choices(), 0));
    ASSERT_EQ(fPresenter.shown.size(), 1u);
    EXPECT_EQ(fPresenter.shown[0], Mac("Impossible de supprimer le dossier Société."));
    EXPECT_TRUE(fs::exists(fDir / "Société" / "important.txt"));
    EXPECT_EQ(GroupName(), "none");

    // A file at the place and an empty folder give way.
    std::ofstream(fDir / "Fichier") << "x";
    EXPECT_TRUE(container.CreateGroupFromStarter(SpecOf(fDir / "Fichier"), Choices(), 0));
    EXPECT_TRUE(fs::is_regular_file(fDir / "Fichier" / "Fichier.soc"));
    fs::create_directories(fDir / "Vide");
    EXPECT_TRUE(container.CreateGroupFromStarter(SpecOf(fDir / "Vide"), Choices(), 0));
    EXPECT_EQ(GroupName(), "Vide.soc");
    // Still the one message of the refusal: replacing a plain file or an empty folder is done
    // without a word.
    EXPECT_EQ(fPresenter.shown.size(), 1u);
}

TEST_F(QLMContainerStarterTest, QIFFolderGivesEveryQIFFileBesideTheSource)
{
    const fs::path source = fDir / "Relevés";
    // A folder whose name ends in ".qif" must not be taken for a file to import. The names below
    // add an extension in capitals, which counts, and "caisse.qif.bak", which does not because its
    // last extension is another one.
    fs::create_directories(source / "archive.qif");
    for (const char* name : {"courant.qif", "Livret.QIF", "notes.txt", "caisse.qif.bak"})
        std::ofstream(source / name) << "!Type:Bank\n";
    std::ofstream(fDir / "Import") << "x";
    StarterContainer& container = Start(fDir / "app");

    // The file given only designates the folder to read; it appears in the list once, like the
    // others.
    EXPECT_TRUE(container.ImportQIFFolderAsGroup(SpecOf(source / "courant.qif"), SpecOf(fDir / "Import")));
    EXPECT_EQ(GroupName(), "Import.soc");
    EXPECT_TRUE(fs::is_regular_file(fDir / "Import" / "Import.soc"));
    ASSERT_NE(Group(), nullptr);
    // Capitals sort before small letters in byte order, so "Livret.QIF" comes before
    // "courant.qif".
    EXPECT_EQ(Group()->qifFiles, std::vector<std::string>({"Livret.QIF", "courant.qif"}));
    EXPECT_TRUE(fPresenter.shown.empty());
}

TEST_F(QLMContainerStarterTest, ExchangeFileIsImportedIntoTheNewCompany)
{
    std::ofstream(fDir / "Export.xmd") << "x";
    // A folder already at the place keeps its files.
    fs::create_directories(fDir / "Reprise");
    std::ofstream(fDir / "Reprise" / "garder.txt") << "x";
    StarterContainer& container = Start(fDir / "app");

    // Unlike the starter path, which refuses a folder with files in it, this import makes its
    // company inside the existing folder and leaves the other files alone.
    EXPECT_TRUE(container.ImportFileAsGroup(SpecOf(fDir / "Export.xmd"), SpecOf(fDir / "Reprise")));
    EXPECT_EQ(GroupName(), "Reprise.soc");
    ASSERT_NE(Group(), nullptr);
    EXPECT_EQ(Group()->imported, std::vector<std::string>({"Export.xmd"}));
    EXPECT_TRUE(fs::exists(fDir / "Reprise" / "garder.txt"));
}

// The assistants' doubles: what the real forms do at their end.
class StarterAssistants : public QLMContainerAssistants {
public:
    StarterAssistants(fs::path dir, QLMStarterChoices choices) : fDir(std::move(dir)), fChoices(choices) {}
    void RunNewRudavarAssistant(QLMContainer& container) override
    {
        // The assistant's method returns nothing, so the result is kept in a member for the test
        // to read after the command.
        created = container.CreateGroupFromStarter(SpecOf(fDir / "Rapide"), fChoices, 0);
    }
    void RunImportRudavarAssistant(QLMContainer& container) override
    {
        imported = container.ImportQIFFolderAsGroup(SpecOf(fDir / "banque.qif"), SpecOf(fDir / "Importés"));
    }
    // Both results start false, so a command that never reaches its assistant fails the test as
    // surely as a creation that is refused.
    bool created = false;
    bool imported = false;

private:
    fs::path fDir;
    QLMStarterChoices fChoices;
};

TEST_F(QLMContainerStarterTest, AssistantCommandsMakeTheNewCompanies)
{
    WriteStarterFolder("Rudavar de départ (société)");
    std::ofstream(fDir / "banque.qif") << "!Type:Bank\n";
    StarterContainer& container = Start(fDir / "app");
    StarterAssistants assistants(fDir, Choices());
    container.SetAssistants(&assistants);

    EXPECT_TRUE(container.DoCommand(1030));
    EXPECT_TRUE(assistants.created);
    EXPECT_EQ(GroupName(), "Rapide.soc");
    // The second company is made while the first is still open and takes its place as the current
    // group.
    EXPECT_TRUE(container.DoCommand(1036));
    EXPECT_TRUE(assistants.imported);
    EXPECT_EQ(GroupName(), "Importés.soc");
    ASSERT_NE(Group(), nullptr);
    EXPECT_EQ(Group()->qifFiles, std::vector<std::string>({"banque.qif"}));
}

// The files the build made in its data folder.
TEST_F(QLMContainerStarterTest, ShippedStarterAndExampleFiles)
{
    // The application folder is here the build's own data folder, while the new companies are
    // written to the temporary folder.
    const fs::path data = QLM_DATA_DIR;
    StarterContainer& container = Start(data);
    for (int16_t kind : {0, 1}) {
        const std::string name = "Nouvelle " + std::to_string(kind);
        ASSERT_TRUE(container.CreateGroupFromStarter(SpecOf(fDir / name), Choices(), kind));
        EXPECT_EQ(CompteNames().size(), 3u);
        // The copies take the starter documents' side files with their records.
        EXPECT_TRUE(fs::exists(fDir / name / (name + ".soc.rsrc")));
        QLMCompte* compte = Group()->OpenCompteAt(1, false, false);
        ASSERT_NE(compte, nullptr);
        EXPECT_EQ(compte->GetCategoriesSet()->CountResources(), 4);
        EXPECT_EQ(Group()->GetCategoriesSet()->CountResources(), 4);
        // Every category and account carries its chart-of-accounts number: the cheque account books on the
        // bank (512), the cash account on the cash (530), the non-bank operations on internal transfers (580).
        const char* banks[] = {"512000", "530000", "580000"};
        // Three accounts, since the choices leave out the securities account. Account i is checked
        // against banks[i - 1], so the third number belongs to the non-bank operations.
        for (int16_t i = 1; i <= 3; ++i) {
            QLMCompte* each = Group()->OpenCompteAt(i, false, false);
            ASSERT_NE(each, nullptr) << i;
            QLMExportComptableInfos infos;
            InitQLMExportComptableInfos(infos, false);
            each->GetExportComptableInfos(infos);
            EXPECT_EQ(infos.Get(QLMExportComptableInfos::compteBanque).TextView(CPComptaCompte::numero),
                      banks[i - 1])
                << name << " " << i;
            CPResourceSet& categories = *each->GetCategoriesSet();
            // Categories are reached by position from 1, and GetIdAtIndex turns the position into
            // the resource's id.
            for (int16_t c = 1; c <= categories.CountResources(); ++c) {
                Categorie cat;
                ASSERT_TRUE(categories.TryReadResource(categories.GetIdAtIndex(c), &cat, int32_t(sizeof cat)));
                const std::string_view number = cat.TextView(Categorie::noCompte);
                EXPECT_EQ(number.size(), 6u) << name << " " << c;
                // The first digit follows the French chart of accounts: class 6 for charges,
                // expected for type 1, and class 7 for income, expected for the rest.
                EXPECT_EQ(number.substr(0, 1), cat.Get(Categorie::type) == 1 ? "6" : "7") << name << " " << c;
            }
        }
        QLMExportComptableInfos group;
        InitQLMExportComptableInfos(group, false);
        ASSERT_TRUE(Group()->ReadExportComptableInfos(group));
        EXPECT_EQ(group.Get(QLMExportComptableInfos::compteClient).TextView(CPComptaCompte::numero), "411000");
        EXPECT_EQ(group.Get(QLMExportComptableInfos::compteFournisseur).TextView(CPComptaCompte::numero), "401000");
    }
    container.CloseGroup();
    EXPECT_TRUE(fPresenter.shown.empty());

    // The example company, copied, opens with its accounts beside it.
    fs::copy(data / "Exemples", fDir / "Exemples", fs::copy_options::recursive);
    ASSERT_TRUE(container.OpenGroup(SpecOf(fDir / "Exemples" / "Pelvarion.soc"), true, false));
    EXPECT_EQ(CompteNames(), std::vector<std::string>({"Compte courant.cpt", "Caisse.cpt"}));
    for (int16_t i = 1; i <= 2; ++i) {
        // The references must lead to the accounts beside the copied group, not to the folder the
        // example was copied from.
        CPFileSpec spec;
        ASSERT_TRUE(Group()->GetCompteFileSpec(i, spec, false));
        EXPECT_EQ(fs::path(CPFileSpecToUTF8Path(spec)).parent_path(), fDir / "Exemples");
    }
    QLMCompte* compte = Group()->OpenCompteAt(1, false, false);
    ASSERT_NE(compte, nullptr);
    MontantSet soldes;
    compte->GetSoldesCumules(soldes);
    // 2 500 opening, five operations.
    EXPECT_NEAR(soldes.prevu, 2500.0 + 1200.0 - 650.0 - 84.9 - 12.5 + 860.0, 1e-9);
    EXPECT_TRUE(fPresenter.shown.empty());
}

// A new company's template folders are filled, at their first use, with the templates the build shipped: the
// sales documents', the reminder letter and the e-mails of each kind.
TEST_F(QLMContainerStarterTest, ANewCompanysTemplateFoldersTakeTheShippedTemplates)
{
    StarterContainer& container = Start(fs::path(QLM_DATA_DIR));
    ASSERT_TRUE(container.CreateGroupFromStarter(SpecOf(fDir / "Neuve"), Choices(), 0));
    ASSERT_NE(Group(), nullptr);
    // The file names of each kind are written in sorted order, to match the sorted listing below.
    const struct {
        int16_t kind;
        std::vector<std::string> files;
    } kinds[] = {
        {18, {"Devis.fodt"}},
        {19, {"Bon de livraison.fodt"}},
        {20, {"Avoir.fodt", "Facture.fodt"}},
        {21, {"Relance.fodt"}},
        {22, {"Avis de r\xC3\xA8glement.xml"}},
        {23, {"Envoi du document.xml", "Relance de facture.xml"}},
        {24, {"Message.xml"}},
    };
    for (const auto& k : kinds) {
        CPFileSpec folder;
        ASSERT_TRUE(Group()->GetTemplateFolder(k.kind, folder)) << k.kind;
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(CPFileSpecToUTF8Path(folder)))
            files.push_back(entry.path().filename().string());
        // A directory listing comes in no set order, so it is sorted before the comparison.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, k.files) << k.kind;
    }
    container.CloseGroup();
}

// "Ouvrir le groupe d'exemple": the installed example is never written.
TEST_F(QLMContainerStarterTest, TheExampleOpensAsACopyInTheDocumentsFolder)
{
    // The example is copied into the test's own application folder, so that its files can be
    // compared before and after use.
    fs::copy(fs::path(QLM_DATA_DIR) / "Exemples", fDir / "app" / "Exemples", fs::copy_options::recursive);
    const fs::path documents = fDir / "Mes documents";
    ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    // Maps each path to its whole content, so a file added, removed or changed under the example
    // folder makes two snapshots differ.
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(fDir / "app" / "Exemples"))
            if (entry.is_regular_file()) {
                files[entry.path().string()] = CPReadTextFile(entry.path());
            }
        return files;
    };
    const auto shipped = snapshot();
    StarterContainer& container = Start(fDir / "app");
    // A file of that name already there: the copy takes the next number.
    fs::create_directories(documents);
    // The plain name is taken, so the first copy becomes "Pelvarion 2". The second opening finds
    // that folder there and makes "Pelvarion 3": an earlier copy is not reused.
    std::ofstream(documents / "Pelvarion") << "x";
    for (const char* folder : {"Pelvarion 2", "Pelvarion 3"}) {
        container.OpenExampleGroup(1);
        ASSERT_NE(Group(), nullptr) << folder;
        CPFileSpec spec;
        Group()->GetFileSpec(spec);
        EXPECT_EQ(fs::path(CPFileSpecToUTF8Path(spec)), documents / folder / "Pelvarion.soc");
        // Its accounts are the copy's.
        for (int16_t i = 1; i <= Group()->GetCompteCount(); ++i) {
            ASSERT_TRUE(Group()->GetCompteFileSpec(i, spec, false));
            EXPECT_EQ(fs::path(CPFileSpecToUTF8Path(spec)).parent_path(), documents / folder);
        }
        // Opening an account goes further than opening the group, and gives a wrong path the
        // chance to write to the installed example.
        ASSERT_NE(Group()->OpenCompteAt(1, false, false), nullptr);
        container.CloseGroup();
    }
    EXPECT_TRUE(fPresenter.shown.empty());
    // The container is released before the last snapshot, so anything written on closing is caught
    // too.
    fContainer.reset();
    ::unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_TRUE(snapshot() == shipped);
}

} // namespace
