// New accounts of the group from QIF and text files.
#include "tests/group/QLMUserLinksFixture.h"

#include <gtest/gtest.h>

namespace {

// Drives the group's creation of accounts from QIF and text files and checks what its fakes
// recorded. Import writes each source into an "import" subfolder, so that a source does not itself
// occupy the name of the account to be made beside the group. Creatable registers the account that
// creation may hand out for a path; a path left unregistered makes the creation fail. The tests
// then compare the imports, the creations and the group's file list.
class QLMUserQIFTest : public QLMUserLinksTest {
protected:
    QLMUserQIFTest() { std::filesystem::create_directories(Path("import")); }

    CPFileSpec Import(const std::string& name)
    {
        WriteFile(Path("import") / name, "!Type:Bank\n");
        return SpecOf(Path("import") / name);
    }
    // The account the container makes for a file beside the group, with its list.
    QLMTestCompte& Creatable(const std::string& name)
    {
        auto compte = std::make_unique<QLMTestCompte>(&container, &group, name);
        compte->OpenDocument();
        compte->SetModuleSlot(QLMCompteModuleSlot::kList, new QLMCompteModuleLink(*compte));
        // The key is the full path beside the group, without "import". The map gets a bare
        // pointer; comptes keeps the ownership.
        links.creatable[Path(name).string()] = compte.get();
        comptes.push_back(std::move(compte));
        // compte is empty after the move, so the reference comes from the vector. It stays valid
        // when later calls grow the vector, because the account itself lives on the heap.
        return *comptes.back();
    }
    std::vector<std::string> GroupFiles()
    {
        std::vector<std::string> out;
        // Accounts are numbered from 1 up to and including the count.
        for (int16_t i = 1; i <= group.GetCompteCount(); ++i) {
            CPFileSpec spec;
            group.GetCompteFileSpec(i, spec, false);
            out.push_back(CPGetUTF8FileName(spec, true));
        }
        return out;
    }

    void ExpectPair(bool companionFirst)
    {
        const CPFileSpec main = Import("Banque.qif");
        const CPFileSpec caisse = Import("Banque (caisse).qif");
        // Just the main file's account can be made, so treating the companion as an account of its
        // own would fail here in either order.
        Creatable("Banque.qif");
        ASSERT_TRUE(group.CreateRudavarFromQIFFiles(companionFirst ? std::vector{caisse, main}
                                                                   : std::vector{main, caisse}));
        EXPECT_EQ(links.imported, (std::vector<std::pair<std::string, bool>>{{"Banque.qif", true},
                                                                            {"Banque (caisse).qif", false}}));
        EXPECT_EQ(links.created, std::vector<std::string>{Path("Banque.qif").string()});
        EXPECT_EQ(GroupFiles(), std::vector<std::string>{"Banque.qif"});
    }

    std::vector<std::unique_ptr<QLMTestCompte>> comptes;
};

TEST_P(QLMUserQIFTest, MainFileThenCompanionMakeOneAccount) { ExpectPair(false); }
TEST_P(QLMUserQIFTest, CompanionThenMainFileMakeOneAccount) { ExpectPair(true); }

TEST_P(QLMUserQIFTest, CompanionsAloneAndOtherFilesBecomeAccountsOfTheirOwn)
{
    Creatable("Epargne (liquidit\xC3\xA9s).qif");
    Creatable("Courant.qif");
    Creatable("Livret.qif");
    // A companion is found by its exact name; its main file whatever the case of its suffix.
    ASSERT_TRUE(group.CreateRudavarFromQIFFiles(
        {Import("Epargne (liquidit\xC3\xA9s).qif"), Import("Courant.qif"),
         Import("Livret (LIQUIDITES).qif"), Import("Livret.qif")}));
    // Four files give three accounts. "Epargne (liquidités)" has no main file in the list and
    // keeps its full name, while "Livret (LIQUIDITES)" joins Livret and is imported after it,
    // although it was given first.
    EXPECT_EQ(GroupFiles(), (std::vector<std::string>{"Epargne (liquidit\xC3\xA9s).qif", "Courant.qif", "Livret.qif"}));
    EXPECT_EQ(links.imported,
              (std::vector<std::pair<std::string, bool>>{{"Epargne (liquidit\xC3\xA9s).qif", true},
                                                          {"Courant.qif", true},
                                                          {"Livret.qif", true},
                                                          {"Livret (LIQUIDITES).qif", false}}));
    EXPECT_EQ(container.shown, 3);
}

TEST_P(QLMUserQIFTest, TextFileLosesItsExtension)
{
    Creatable("Relev\xC3\xA9");
    Creatable("AUTRE");
    ASSERT_TRUE(group.CreateCompteFromText(Import("Relev\xC3\xA9.txt")));
    ASSERT_TRUE(group.CreateCompteFromText(Import("AUTRE.TXT")));
    EXPECT_EQ(GroupFiles(), (std::vector<std::string>{"Relev\xC3\xA9", "AUTRE"}));
    EXPECT_EQ(links.imported, (std::vector<std::pair<std::string, bool>>{{"Relev\xC3\xA9.txt", false},
                                                                        {"AUTRE.TXT", false}}));
    EXPECT_EQ(UTF8(presenter.asked).front(), "Créer un nouveau compte et importer le fichier TEXT ?");

    presenter.answer = false;
    // A refusal ends the call before any creation, so the count stays at the two accounts made
    // above.
    EXPECT_FALSE(group.CreateCompteFromText(Import("Annule.txt")));
    EXPECT_EQ(links.created.size(), 2u);
}

TEST_P(QLMUserQIFTest, ATakenNameOrAFailingCreationStopsTheLoop)
{
    WriteFile(Path("Banque.qif"), "existe");
    Creatable("Courant.qif");
    // Courant.qif could be created, so an empty creation list proves that the loop stopped at the
    // first file.
    EXPECT_FALSE(group.CreateRudavarFromQIFFiles({Import("Banque.qif"), Import("Courant.qif")}));
    EXPECT_EQ(UTF8(presenter.shown),
              std::vector<std::string>{"Création du compte impossible, un fichier avec le nom Banque.qif existe déjà."});
    EXPECT_TRUE(links.created.empty());
    EXPECT_EQ(group.GetCompteCount(), 0);

    // The container's failure: nothing added, the container reported it.
    presenter.shown.clear();
    EXPECT_FALSE(group.CreateCompteFromQIF(Import("Inconnu.qif"), nullptr));
    // The attempt is recorded even though it yields no account.
    EXPECT_EQ(links.created.size(), 1u);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(group.GetCompteCount(), 0);
}

} // namespace

QLM_GROUP_KINDS(QLMUserQIFTest);
