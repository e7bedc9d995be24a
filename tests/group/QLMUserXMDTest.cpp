// The transfer file of a whole group: what it carries, how it reads back
// into another group, and the imports that must change nothing at all.
#include "core/CPFilePanels.h"
#include "core/CPSecretText.h"
#include "core/CPUnicode.h"
#include "group/QLMFactureDataStructure.h"
#include "group/QLMUserPostesSet.h"
#include "group/QLMUserSetSections.h"
#include "storage/CPResourceSet.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The save panel answers with one file.
class OneFilePanel : public CPFilePanelServices {
public:
    // Installing the panel takes effect at once: `CPSetFilePanelServices` hands back the services
    // that were active, and the destructor puts them back. Panels must therefore be destroyed in
    // the reverse order of their making, which a local variable in its own block ensures.
    explicit OneFilePanel(const CPFileSpec& spec) : fSpec(spec), fPrevious(CPSetFilePanelServices(this)) {}
    ~OneFilePanel() override { CPSetFilePanelServices(fPrevious); }
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override { return false; }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    // Notes the proposed name, so that a test can check it after the export, and answers with the
    // spec given at construction whatever the proposal was.
    bool AskFileToSave(ConstStringPtr, ConstStringPtr name, const CPFileSpec*, OSType, CPFileSpec& out) override
    {
        proposed = std::string(CPPStringView(name));
        out = fSpec;
        return true;
    }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec&) override { return false; }
    std::string proposed;

private:
    CPFileSpec fSpec;
    CPFilePanelServices* fPrevious;
};

// Answers every password prompt with "neuf" and keeps the prompts.
class PasswordPresenter : public CPRecordingPresenter {
public:
    // The prompt is kept as UTF-8 because the tests compare it with UTF-8 literals. The answer
    // differs from the password `Fill` sets, so a group that ends up with "neuf" got it from this
    // prompt and not from the file.
    bool AskPassword(ConstStringPtr prompt, CPSecretText& password) override
    {
        prompts.emplace_back(CPPStringToUTF8String(prompt));
        password.Assign("neuf");
        return true;
    }
    std::vector<std::string> prompts;
};

// Opens and creates real account files for the group it is given.
class AccountFilesContainer : public QLMTestUserContainer {
public:
    // The account stays owned by `kept`; the pointer returned is borrowed and is good until
    // `CloseCompte` is called for it. `group` must be set before the first call, as each account
    // is built for it.
    QLMCompte* OpenCompte(const CPFileSpec& spec, bool, bool) override
    {
        auto compte = std::make_unique<QLM3Compte>(this, group, QLMFileTotauxFactory(), spec);
        compte->OpenFile(false, true);
        QLMCompte* open = compte.get();
        kept.push_back(std::move(compte));
        return open;
    }
    // Counts each call, even for an account that is not in `kept`, so `closed` tells how many
    // closings the program asked for.
    void CloseCompte(QLMCompte& compte) override
    {
        ++closed;
        // Erasing the owner destroys the account, so `compte` must not be used after this line.
        std::erase_if(kept, [&](const std::unique_ptr<QLM3Compte>& c) { return c.get() == &compte; });
    }
    // Unlike `OpenCompte`, this gives the new account to the caller and leaves `kept` alone. With
    // `refuse` set it returns null before any file is made, which is how a test makes an import
    // fail half-way.
    std::unique_ptr<QLMCompte> NewCompteFile(const CPFileSpec& spec) override
    {
        if (refuse)
            return nullptr;
        auto compte = std::make_unique<QLM3Compte>(this, group, QLMFileTotauxFactory(), spec);
        compte->OpenFile(true, true);
        return compte;
    }
    // Not owned. `OpenWith` sets it each time it builds a group, so a container used for a second
    // group follows that one.
    QLMCompteGroup* group = nullptr;
    // The accounts opened through `OpenCompte` and not yet closed; tests look here to see what an
    // export left open.
    std::vector<std::unique_ptr<QLM3Compte>> kept;
    int closed = 0;
    bool refuse = false;
};

// Changes the first occurrence only. A text that lacks `from` is a test failure and comes back
// unchanged, so a variant that was never made does not go unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // `EXPECT_NE` does not stop the function, and `replace` at `npos` would throw.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder)
{
    // The map is sorted by name, so two snapshots compare equal whatever order the directory is
    // walked in. An added, removed or altered file makes them differ; subfolders are not entered.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) {
            // Binary mode keeps each byte as it is on disk, line ends included.
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[entry.path().filename().string()] = bytes.str();
        }
    return files;
}

class QLMUserXMDTest : public QLM3UserTest {
protected:
    // Target groups live in this subfolder while the source group and the exchange files stay one
    // level up. A snapshot of "cible" is thus not disturbed by the files the tests write for the
    // import.
    QLMUserXMDTest() { fs::create_directories(fDir / "cible"); }

    // Opens a group whose accounts go through `files`. The container must outlive the group, so
    // the tests declare it first.
    std::unique_ptr<QLM3UserPreferences> OpenWith(AccountFilesContainer& files, bool create, const std::string& name)
    {
        QLMUserServices services = Services();
        services.container = &files;
        auto group = std::make_unique<QLM3UserPreferences>(services, Spec(name));
        // Set before `Open`, so that any account opened from then on is built for this group.
        files.group = group.get();
        group->Open(create, false, true, false, true);
        return group;
    }

    // A group with settings, a budget line with a noted month and two documents with notes.
    void Fill(QLM3UserPreferences& group)
    {
        // The `ASSERT` macros below return from `Fill` alone and the calling test goes on, but it
        // is still marked as failed.
        QLMUserAddressPrefs address;
        group.GetAddress(address);
        // `a` is a separate record: its changes reach the group only once it is put back in the
        // preferences and these are given to `SetAddress`.
        QLMUserAddress a = address.Get(QLMUserAddressPrefs::address);
        a.SetText(QLMUserAddress::company, std::string_view("Atelier Dupont"));
        a.SetText(QLMUserAddress::siren, std::string_view("123456789"));
        address.Set(QLMUserAddressPrefs::address, a);
        group.SetAddress(address);
        QLMUserRudavarPrefs rudavar;
        group.GetRudavarPrefs(rudavar);
        rudavar.Set(QLMUserRudavarPrefs::devise, DeviseCode::FromText("EUR "));
        rudavar.Set(QLMUserRudavarPrefs::sortOrder, uint8_t(3));
        group.SetRudavarPrefs(rudavar);
        QLMUserFacturesPrefs factures;
        group.GetFacturesPrefs(factures);
        factures.Set(QLMUserFacturesPrefs::nextNoFacture, int32_t(57));
        group.SetFacturesPrefs(factures);

        // `AddRecordWithItems` is called on the derived set type; the assertion stops here if the
        // group hands out another kind of set.
        auto* postes = dynamic_cast<QLMUserPostesSet*>(group.GetPostesSet());
        ASSERT_NE(postes, nullptr);
        Poste poste;
        InitPoste(poste);
        poste.Set(Poste::colorID, int16_t(5));
        BudgetItem july, august;
        InitBudgetItem(july);
        july.Set(BudgetItem::month, int16_t(7));
        july.Set(BudgetItem::year, int16_t(2024));
        july.Set(BudgetItem::montant, -120.5);
        // August is a copy of July with another month, so both lines carry -120.5 in 2024. A text
        // replacement on the amount therefore hits the first of them only.
        august = july;
        august.Set(BudgetItem::month, int16_t(8));
        // Fills the member `posteId`. Tests read the target group with the same id, which the
        // import is expected to keep.
        postes->AddRecordWithItems(0, CPPString("Loyer"), poste, {july, august}, posteId);
        PosteExtraItem extra;
        InitPosteExtraItem(extra);
        group.SetBudgetItem(posteId, 7, 2024, extra);
        QLMSmallNoteInfos infos;
        InitQLMSmallNoteInfos(infos);
        // The note belongs to July alone. August stays without one, so a test can tell a note
        // stored under the right month from one spread over the whole budget line.
        ASSERT_TRUE(group.SetSmallNote(kQLMNoteBudget, posteId, QLMBudgetNoteSubId(7, 2024), {note450, {}}, infos));

        for (const char* numero : {"FA-1", "FA-2"}) {
            // Two lines, at 100.0 and 20.25; the second figure is the one the tests read back
            // through `lignes.back()`.
            QLMUserFacture f = MakeFacture(numero, "Martin", {100.0, 20.25});
            uint32_t position = 0;
            // `position` comes back as the document's place in the store and is then the key of
            // its note, so the document has to be added before the note. The tab in the note is
            // there because the file writes it as `<TAB>`.
            group.AddFacture(f, position, false);
            ASSERT_TRUE(group.SetSmallNote(kQLMNoteFacture, int32_t(position), 0,
                                           {std::string("Note\tde ") + numero, {}}, infos));
        }
        // Gives the source a password, so that the file says `YES` under `MOTDEPASSE`; the tests
        // check that the word itself is not written.
        group.SetPassword(CPPString("secret").GetPtr());
    }

    // Returns the file's raw bytes, in the program's own encoding. The proposed name checked here
    // is "Maison.soc" plus ".xmd", so this helper serves groups of that file name only.
    std::string Export(QLM3UserPreferences& group, bool withComptes, bool pc, const std::string& name = "Export.xmd")
    {
        // Has to be in place before `ExportXMD` asks where to save, and goes at the end of the
        // function.
        OneFilePanel panel(Spec(name));
        EXPECT_TRUE(group.ExportXMD(withComptes, pc));
        EXPECT_EQ(panel.proposed, "Maison.soc.xmd");
        return Contents(name);
    }
    std::string Contents(const std::string& name) const
    {
        std::stringstream text;
        // The temporary stream lives until the end of this statement. If the file cannot be opened
        // nothing is copied, so an absent file reads as an empty string.
        text << std::ifstream(Path(name), std::ios::binary).rdbuf();
        return text.str();
    }
    void Put(const std::string& name, const std::string& text) const
    {
        // Replaces what the file held, so one name can serve several cases. The temporary stream
        // closes at the end of the statement, and the bytes are on disk before the import reads
        // them.
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    // Gives "(none)" when there is no note, so that an absent note is told apart from an empty
    // one.
    static std::string NoteOf(QLMUserPreferences& group, OSType kind, int32_t id, int16_t subId)
    {
        QLMSmallNoteText note;
        QLMSmallNoteInfos infos;
        return group.GetSmallNote(kind, id, subId, note, infos) ? note.text : "(none)";
    }

    // 450 characters, a different letter for each piece the file cuts it into, so that a piece
    // lost, repeated or out of order shows.
    const std::string note450 = std::string(200, 'a') + std::string(200, 'b') + std::string(50, 'c');
    ResID posteId = 0;
    PasswordPresenter passwords;
};

// A file of 5,000 categories (a company file holds about 5,400 records and
// 64 KB of names) reads back whole, every category in the trees of the
// budget items and of the families.
TEST_F(QLMUserXMDTest, FiveThousandCategoriesReadBackIntoTheTreesThatHoldThem)
{
    constexpr int kCount = 5000;
    const auto name = [](int i) { return "Cat " + std::to_string(i); };
    {
        auto source = Open(true);
        CPResourceSet& categories = *source->GetCategoriesSet();
        // Makes the 5,000 additions inside one `RunChanges` call rather than as separate changes.
        categories.RunChanges([&] {
            for (int i = 1; i <= kCount; ++i) {
                Categorie c;
                InitCategorie(c);
                // Types and account numbers follow from `i`, so the expected values can be worked
                // out again after the import: 2500 gives type 1 + 2500 % 3 = 2 and account
                // "612500", 5000 gives type 3 and "615000".
                c.Set(Categorie::type, uint8_t(1 + i % 3));
                c.SetText(Categorie::noCompte, std::string_view("6" + std::to_string(10000 + i)));
                CPPString text(name(i).c_str());
                categories.AddResource(categories.NewUniqueId(), text.GetPtr(), &c, int32_t(sizeof c));
            }
        });
        Export(*source, false, false);
    }
    auto target = Open(true, "cible/Cible.soc");
    CPResourceSet& categories = *target->GetCategoriesSet();
    // Counted before the import, so the test does not depend on how many categories a new group
    // starts with. The reference to the set is also used after the import, which must fill that
    // same object.
    const int16_t before = categories.CountResources();
    ASSERT_TRUE(target->ImportXMD(Spec("Export.xmd")));
    ASSERT_EQ(categories.CountResources(), before + kCount);
    // The first, the middle and the last category, enough to show a list cut short or shifted.
    for (int i : {1, kCount / 2, kCount}) {
        SCOPED_TRACE(i);
        ResID id = 0;
        Categorie c;
        // Looked up by name; the id found is then the one searched for in both trees.
        ASSERT_TRUE(categories.TryReadNamedResource(CPPString(name(i).c_str()).GetPtr(), id, &c, int32_t(sizeof c)));
        EXPECT_EQ(c.Get(Categorie::type), 1 + i % 3);
        EXPECT_EQ(c.TextView(Categorie::noCompte), "6" + std::to_string(10000 + i));
        for (CPResourceSet* tree : {target->GetPostesSet(), target->GetFamiliesSet()}) {
            int16_t entry = 0;
            EXPECT_TRUE(tree->FindSubItemEntry(id, entry));
        }
    }
    // The total is exact: the tree's own records, every category once, and one entry more. A
    // category left out of a tree or listed twice would change it, even if it is not one of the
    // three looked up above.
    for (CPResourceSet* tree : {target->GetPostesSet(), target->GetFamiliesSet()})
        EXPECT_EQ(tree->CountEntries(true), tree->CountResources() + categories.CountResources() + 1);
}

TEST_F(QLMUserXMDTest, TheFileCarriesTheGroupAndReadsBackIntoAnother)
{
    auto source = Open(true);
    Fill(*source);
    const std::string text = Export(*source, false, false);
    // The currency code is written with its four bytes reversed: "EUR " becomes " RUE". The import
    // turns it round again, as the check on `devise` further down shows.
    for (const char* wanted : {"<CONTENT_TYPE>GROUPE</CONTENT_TYPE>", "<CONTENT_VERS>2</CONTENT_VERS>",
                               "<RUDAVAR_DEVISE> RUE</RUDAVAR_DEVISE>", "<MOTDEPASSE>YES</MOTDEPASSE>",
                               "<ADRESSE_SIREN>123456789</ADRESSE_SIREN>", "<Couleur>5</Couleur>",
                               "<TEXT>Note<TAB>de FA-1</TEXT>"})
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted;
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(text.find("RUDAVAR\r"), std::string::npos); // no accounts asked
    // The note in pieces of 200, 200 and 50.
    EXPECT_NE(text.find("<TEXT>" + std::string(200, 'a') + "</TEXT>\r"), std::string::npos);
    EXPECT_NE(text.find("<TEXT>" + std::string(200, 'b') + "</TEXT>\r"), std::string::npos);
    EXPECT_NE(text.find("<TEXT>" + std::string(50, 'c') + "</TEXT>\r"), std::string::npos);

    auto target = Open(true, "cible/Cible.soc");
    ASSERT_TRUE(target->ImportXMD(Spec("Export.xmd")));
    EXPECT_TRUE(passwords.shown.empty());
    // One prompt, naming the group the file came from and not the target, which is Cible.soc. The
    // space before the colon is a non-breaking one.
    EXPECT_EQ(passwords.prompts, std::vector<std::string>{"Mot de passe pour Maison.soc\u00A0:"});
    Str255 password;
    ASSERT_TRUE(target->GetPassword(password));
    EXPECT_EQ(CPPStringView(password), "neuf");

    QLMUserRudavarPrefs rudavar;
    target->GetRudavarPrefs(rudavar);
    EXPECT_TRUE(rudavar.Get(QLMUserRudavarPrefs::devise) == DeviseCode::FromText("EUR "));
    EXPECT_EQ(rudavar.Get(QLMUserRudavarPrefs::sortOrder), 3);
    QLMUserAddressPrefs address;
    target->GetAddress(address);
    EXPECT_EQ(address.Get(QLMUserAddressPrefs::address).TextView(QLMUserAddress::company), "Atelier Dupont");
    QLMUserFacturesPrefs factures;
    target->GetFacturesPrefs(factures);
    EXPECT_EQ(factures.Get(QLMUserFacturesPrefs::nextNoFacture), 57);

    auto* postes = dynamic_cast<QLMUserPostesSet*>(target->GetPostesSet());
    Poste poste;
    std::vector<BudgetItem> items;
    // The target is read with the id the source gave the line, so the budget notes, which are
    // keyed by that id, still match.
    ASSERT_TRUE(postes->ReadRecordWithItems(posteId, poste, items));
    EXPECT_EQ(poste.Get(Poste::colorID), 5);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Get(BudgetItem::montant), -120.5);
    EXPECT_EQ(NoteOf(*target, kQLMNoteBudget, posteId, QLMBudgetNoteSubId(7, 2024)), note450);
    EXPECT_EQ(NoteOf(*target, kQLMNoteBudget, posteId, QLMBudgetNoteSubId(8, 2024)), "(none)");

    // The documents come back as new ones, with their lines and notes.
    EXPECT_EQ(target->CountFactures(), 2u);
    // One string per document: number, client, line count, last unit price and note.
    // `std::to_string` writes six decimals, hence "20.250000" for 20.25.
    std::vector<std::string> read;
    FactureHeader header;
    uint32_t position = 0;
    for (bool more = target->GetFirstFactureHeader(header, position); more;
         more = target->GetNextFactureHeader(header, position)) {
        QLMUserFacture f;
        target->ReadFacture(position, f);
        read.push_back(std::string(f.header.TextView(FactureHeader::numero)) + " " +
                       std::string(f.client.TextView(FactureAddress::societe)) + " " +
                       std::to_string(f.lignes.size()) + " " + std::to_string(f.lignes.back().Get(LigneFacture::pu)) +
                       " " + NoteOf(*target, kQLMNoteFacture, int32_t(position), 0));
    }
    EXPECT_EQ(read, (std::vector<std::string>{"FA-1 Martin 2 20.250000 Note\tde FA-1",
                                              "FA-2 Martin 2 20.250000 Note\tde FA-2"}));
}

TEST_F(QLMUserXMDTest, APcCompatibleFileLacksTheFiveKeysAndTheirFieldsStayInitial)
{
    auto source = Open(true);
    Fill(*source);
    const std::string text = Export(*source, false, true);
    for (const char* key : {"ADRESSE_SIREN", "ADRESSE_ETABLISSEMENT", "ADRESSE_CODEAPE", "ENVOISOLDES_IPHONE_KEY",
                            "ENVOISOLDES_IPHONE_AUTO"})
        EXPECT_EQ(text.find(key), std::string::npos) << key;
    // The rest of the address is still written, so the option leaves out those keys and not the
    // whole block.
    EXPECT_NE(text.find("ADRESSE_SOCIETE"), std::string::npos);

    auto target = Open(true, "cible/Cible.soc");
    ASSERT_TRUE(target->ImportXMD(Spec("Export.xmd")));
    QLMUserAddressPrefs address;
    target->GetAddress(address);
    // The source had a number here; it is empty in the target because the file has no key for it,
    // and that absence does not refuse the import.
    EXPECT_EQ(address.Get(QLMUserAddressPrefs::address).TextView(QLMUserAddress::siren), "");
    EXPECT_EQ(address.Get(QLMUserAddressPrefs::address).TextView(QLMUserAddress::company), "Atelier Dupont");
}

TEST_F(QLMUserXMDTest, OnlyYesInAnyCaseAsksForAPassword)
{
    auto source = Open(true);
    Fill(*source);
    const std::string text = Export(*source, false, false);
    const struct {
        const char* value;
        bool asks;
    } cases[] = {{"yes", true}, {"YES", true}, {"Oui", false}, {"NO", false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A new group for each case: in a shared one, the password set by "yes" would still be
        // there when "Oui" is tried.
        const std::string name = "cible/G" + std::to_string(++n) + ".soc";
        // The replaced text runs up to the "<" of the closing tag, so the whole value is swapped
        // and not just its beginning.
        Put("Variante.xmd", Replace(text, "<MOTDEPASSE>YES<", std::string("<MOTDEPASSE>") + c.value + "<"));
        passwords.prompts.clear();
        auto target = Open(true, name);
        ASSERT_TRUE(target->ImportXMD(Spec("Variante.xmd")));
        EXPECT_EQ(passwords.prompts.size(), c.asks ? 1u : 0u);
        Str255 password;
        // The group has a password exactly when one was asked for; with any other value it is left
        // without.
        EXPECT_EQ(target->GetPassword(password), c.asks);
    }
}

TEST_F(QLMUserXMDTest, ARefusedOrDamagedFileLeavesTheGroupByteIdentical)
{
    auto source = Open(true);
    Fill(*source);
    const std::string text = Export(*source, false, false);
    // The document count is searched for from here on, as a section further up could also hold a
    // count of 2.
    const size_t factures = text.find("<FACTURES>");
    ASSERT_NE(factures, std::string::npos);
    std::string badCount = text;
    const size_t count = badCount.find("<COUNT>2</COUNT>", factures);
    ASSERT_NE(count, std::string::npos);
    // 16 is the length of `<COUNT>2</COUNT>` (7 + 1 + 8). The file now announces three documents
    // and holds two.
    badCount.replace(count, 16, "<COUNT>3</COUNT>");
    // `alerts` is the number of messages the import shows. A wrong content type or version gives
    // one of its own before the general message; the other cases give the general one alone.
    const struct {
        const char* what;
        std::string file;
        size_t alerts;
    } cases[] = {
        {"cut", text.substr(0, text.size() * 2 / 3), 1},
        {"content type", Replace(text, "<CONTENT_TYPE>GROUPE<", "<CONTENT_TYPE>COMPTE<"), 2},
        {"version", Replace(text, "<CONTENT_VERS>2<", "<CONTENT_VERS>3<"), 2},
        {"count", badCount, 1},
        {"budget line", Replace(text, "<MOIS>8</MOIS>", "<JOUR>8</JOUR>"), 1},
        {"budget objective", Replace(text, "<MONTANT>-120,50</MONTANT>", "<MONTANT>beaucoup</MONTANT>"), 1},
    };
    // Created and closed once, so that each case opens a group that already exists on disk.
    auto target = Open(true, "cible/Cible.soc");
    target.reset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        target = Open(false, "cible/Cible.soc");
        // Makes sure the damage was done: an unchanged file would import and prove nothing.
        ASSERT_NE(c.file, text);
        // Every file of the folder as it was, and none added.
        const std::map<std::string, std::string> before = FolderBytes(fDir / "cible");
        // Written one level above "cible", after the snapshot, so it does not appear in the
        // comparison.
        Put("Abime.xmd", c.file);
        passwords.shown.clear();
        EXPECT_FALSE(target->ImportXMD(Spec("Abime.xmd")));
        // Compared while the group is still open, so this covers what the import itself wrote and
        // not only what is left after closing.
        EXPECT_EQ(FolderBytes(fDir / "cible"), before);
        EXPECT_EQ(target->CountFactures(), 0u);
        // An assertion and not an expectation, because `back()` on an empty list is undefined.
        ASSERT_EQ(passwords.shown.size(), c.alerts);
        EXPECT_EQ(CPPStringToUTF8String(CPPString(passwords.shown.back().c_str())),
                  "Problème rencontré lors de l'import du groupe de comptes.");
        // Closed before the next turn opens the same file again.
        target.reset();
    }
}

// A document and line ids at or above 2^31 are kept by the company file as
// the unsigned numbers they are; a line's id is written so by the exchange
// file (the document a line belongs to is no column: the block holds it).
TEST_F(QLMUserXMDTest, IdsAtOrAboveTwoToTheThirtyFirstTravelUnsigned)
{
    auto source = Open(true);
    QLMUserFacture f = MakeFacture("FA-9", "Martin", {100.0, 20.25});
    // The header is a record inside a record: it is copied out, changed and put back, as are the
    // line headers below.
    UserDataHeader h = f.header.Get(FactureHeader::header);
    // 2^31 + 5, or 2147483653 unsigned; read as a signed number it would be -2147483643.
    h.Set(UserDataHeader::dataID, 0x80000005u);
    f.header.Set(FactureHeader::header, h);
    for (LigneFacture& ligne : f.lignes) {
        UserDataHeader lh = ligne.Get(LigneFacture::header);
        // 4294967280 unsigned, -16 signed. These are the two forms searched for in the exported
        // text.
        lh.Set(UserDataHeader::dataID, 0xFFFFFFF0u);
        ligne.Set(LigneFacture::header, lh);
        ligne.Set(LigneFacture::facture, 0x80000005u);
    }
    uint32_t position = 0;
    // With `true` here, where `Fill` passes `false`, the stored document has the id set above, as
    // the reading below confirms.
    source->AddFacture(f, position, true);
    // Closed and opened again, so that the ids are read from the company file and not from what
    // the first object had in memory. `position` is still good afterwards.
    source.reset();
    source = Open(false);
    QLMUserFacture read;
    ASSERT_TRUE(source->ReadFacture(position, read));
    EXPECT_EQ(uint32_t(read.header.Get(FactureHeader::header).Get(UserDataHeader::dataID)), 2147483653u);
    ASSERT_EQ(read.lignes.size(), 2u);
    EXPECT_EQ(uint32_t(read.lignes[1].Get(LigneFacture::facture)), 2147483653u);

    const std::string text = Export(*source, false, false);
    EXPECT_NE(text.find(">4294967280<"), std::string::npos);
    EXPECT_EQ(text.find(">-2147483643<"), std::string::npos);
    EXPECT_EQ(text.find(">-16<"), std::string::npos);
    auto target = Open(true, "cible/Cible.soc");
    ASSERT_TRUE(target->ImportXMD(Spec("Export.xmd")));
    FactureHeader header;
    uint32_t at = 0;
    ASSERT_TRUE(target->GetFirstFactureHeader(header, at));
    ASSERT_TRUE(target->ReadFacture(at, read));
    ASSERT_EQ(read.lignes.size(), 2u);
    EXPECT_EQ(read.lignes[1].Get(LigneFacture::pu), 20.25);
}

// A line's unit price, quantity or discount that is no number refuses the
// import, naming the value, the field and the line, rather than reading 0 or
// the figure before a letter.
TEST_F(QLMUserXMDTest, AnInvoiceLineFigureThatIsNoNumberRefusesTheImport)
{
    auto source = Open(true);
    Fill(*source);
    const std::string text = Export(*source, false, false);
    // The field of the second line of the first document.
    auto withValue = [&](const std::string& field, const std::string& value) {
        const size_t ligne = text.find("<LIGNE>", text.find("<LIGNE>") + 1);
        const size_t open = text.find("<" + field + ">", ligne);
        const size_t close = text.find("</" + field + ">", open);
        EXPECT_NE(ligne, std::string::npos);
        EXPECT_NE(close, std::string::npos);
        // Skips the field name and its two brackets: "Ligne - PU" has 10 characters, so the value
        // starts 12 after the opening tag.
        const size_t from = open + field.size() + 2;
        return text.substr(0, from) + value + text.substr(close);
    };
    auto target = Open(true, "cible/Cible.soc");
    target.reset();
    // A letter after the figure or inside it is no number either: never 20,5 or 20 read from it.
    for (const char* value : {"cent", "20,5x", "2x0"}) {
        // Unit price, quantity and discount are each tried with each value, nine imports in all.
        for (const char* field : {"Ligne - PU", "Ligne - EP", "Ligne - %Rem"}) {
            SCOPED_TRACE(std::string(field) + " " + value);
            target = Open(false, "cible/Cible.soc");
            const std::map<std::string, std::string> before = FolderBytes(fDir / "cible");
            Put("Lettres.xmd", withValue(field, value));
            passwords.shown.clear();
            EXPECT_FALSE(target->ImportXMD(Spec("Lettres.xmd")));
            EXPECT_EQ(FolderBytes(fDir / "cible"), before);
            EXPECT_EQ(target->CountFactures(), 0u);
            std::vector<std::string> shown;
            for (const std::string& message : passwords.shown)
                shown.push_back(CPPStringToUTF8String(CPPString(message.c_str())));
            // Exactly two messages in this order: the precise one with value, field and line, then
            // the general one.
            EXPECT_EQ(shown, (std::vector<std::string>{
                                 "Impossible d'importer " + std::string(value) + " dans " + std::string(field) +
                                     " (ligne 2)\u00A0!",
                                 "Problème rencontré lors de l'import du groupe de comptes."}));
            target.reset();
        }
    }
    // A number with spaces around still reads.
    target = Open(false, "cible/Cible.soc");
    // Also shows that a decimal point is accepted, although the export writes a comma, as in
    // "-120,50".
    Put("Virgule.xmd", withValue("Ligne - PU", " 20.5 "));
    EXPECT_TRUE(target->ImportXMD(Spec("Virgule.xmd")));
    EXPECT_EQ(target->CountFactures(), 2u);
}

// A line figure that reads as a number but makes the line's amount no amount
// a record can hold refuses the import with the line's number: nothing stored.
TEST_F(QLMUserXMDTest, AnInvoiceLineWhoseAmountIsNoAmountRefusesTheImport)
{
    auto source = Open(true);
    Fill(*source);
    const std::string text = Export(*source, false, false);
    // The second line of the first document, given an article by its reference and designation.
    auto withValue = [&](const std::string& field, const std::string& value) {
        std::string out = text;
        // `\x8E` is "é" in the Mac Roman encoding of the file. The literal is split after it
        // because "f" is a hexadecimal digit and would otherwise be taken into the escape.
        for (const auto& [name, v] : {std::pair<std::string, std::string>{"Ligne - R\x8E" "f\x8E" "rence", "VIS1"},
                                      {"Ligne - Libell\x8E", "Vis"}, {field, value}}) {
            // Searched for again at each turn, since the replacement before it may have changed
            // the length of the text and moved the fields.
            const size_t ligne = out.find("<LIGNE>", out.find("<LIGNE>") + 1);
            const size_t open = out.find("<" + name + ">", ligne);
            const size_t close = out.find("</" + name + ">", open);
            EXPECT_NE(close, std::string::npos) << name;
            const size_t from = open + name.size() + 2;
            out = out.substr(0, from) + v + out.substr(close);
        }
        return out;
    };
    auto target = Open(true, "cible/Cible.soc");
    target.reset();
    // All of these fit in a double (the largest is 10 to the power 200), so they do read as
    // numbers. What refuses them is the amount worked out from them, which is why the message
    // differs from the one for letters.
    const std::pair<const char*, std::string> cases[] = {
        {"Ligne - PU", "1" + std::string(60, '0')},
        {"Ligne - PU", "1" + std::string(200, '0')},
        {"Ligne - %Rem", "-1" + std::string(60, '0')},
    };
    for (const auto& [field, value] : cases) {
        // Shows the length and not the figure: 61, 201 or 62 characters.
        SCOPED_TRACE(field + std::string(" ") + std::to_string(value.size()));
        target = Open(false, "cible/Cible.soc");
        const std::map<std::string, std::string> before = FolderBytes(fDir / "cible");
        Put("Enorme.xmd", withValue(field, value));
        passwords.shown.clear();
        EXPECT_FALSE(target->ImportXMD(Spec("Enorme.xmd")));
        EXPECT_TRUE(FolderBytes(fDir / "cible") == before);
        EXPECT_EQ(target->CountFactures(), 0u);
        std::vector<std::string> shown;
        for (const std::string& message : passwords.shown)
            shown.push_back(CPPStringToUTF8String(CPPString(message.c_str())));
        EXPECT_EQ(shown, (std::vector<std::string>{"Montant incorrect ! (ligne 2)",
                                                   "Probl\u00E8me rencontr\u00E9 lors de l'import du groupe de comptes."}));
        target.reset();
    }
    // The line with its article and ordinary figures is imported.
    target = Open(false, "cible/Cible.soc");
    // The counterpart of the refusals: the same article and line with an ordinary price go
    // through, so it was the figure and not the article that refused the import.
    Put("Vis.xmd", withValue("Ligne - PU", "20.5"));
    ASSERT_TRUE(target->ImportXMD(Spec("Vis.xmd")));
    EXPECT_EQ(target->CountFactures(), 2u);
}

TEST_F(QLMUserXMDTest, AccountsTravelAsOneNewFileEachInsideTheGroupFolder)
{
    AccountFilesContainer files;
    auto source = OpenWith(files, true, "Maison.soc");
    {
        // Built directly and not through the container, so neither `kept` nor `closed` knows of
        // it. The block closes the file before the group takes it in.
        QLM3Compte banque(&files, source.get(), QLMFileTotauxFactory(), Spec("Banque.cpt"));
        banque.OpenFile(true, true);
    }
    ASSERT_NE(source->AddCompte(Spec("Banque.cpt"), 0), 0);
    const std::string text = Export(*source, true, false);
    EXPECT_NE(text.find("<RUDAVAR>\r"), std::string::npos);
    // The account opened for the export is closed again.
    EXPECT_EQ(files.closed, 1);
    EXPECT_TRUE(files.kept.empty());
    const size_t name = text.find("<NAME>");
    ASSERT_NE(name, std::string::npos);
    // Replaces the whole line, up to its carriage return, with a known name, so that the file
    // names checked below do not depend on what the export wrote there.
    const std::string named = text.substr(0, name) + "<NAME>Banque</NAME>" + text.substr(text.find('\r', name));
    source.reset();

    // A file of that name already there is kept, the account gets another.
    std::ofstream(fDir / "cible" / "Banque.cpt") << "mine";
    Put("Comptes.xmd", named);
    AccountFilesContainer targetFiles;
    auto target = OpenWith(targetFiles, true, "cible/Cible.soc");
    ASSERT_TRUE(target->ImportXMD(Spec("Comptes.xmd")));
    EXPECT_EQ(Contents("cible/Banque.cpt"), "mine");
    EXPECT_TRUE(fs::exists(fDir / "cible" / "Banque 2.cpt"));
    ASSERT_EQ(target->GetCompteCount(), 1);
    CPFileSpec spec;
    ASSERT_TRUE(target->GetCompteFileSpec(1, spec, false));
    // The group must list the new file. Pointing to the "Banque.cpt" already there would attach a
    // file that is not one of its accounts.
    EXPECT_EQ(CPFileSpecToUTF8Path(spec), (fDir / "cible" / "Banque 2.cpt").string());
    target.reset();

    // A name that climbs out of the folder makes one file inside it.
    fs::create_directories(fDir / "autre" / "cible");
    // The group sits two folders down, so that "../x" taken literally would land in "autre", where
    // the checks below look for it.
    const std::string escaping = Replace(named, "<NAME>Banque<", "<NAME>../x<");
    Put("autre/cible/Echappe.xmd", escaping);
    AccountFilesContainer otherFiles;
    auto other = OpenWith(otherFiles, true, "autre/cible/Autre.soc");
    ASSERT_TRUE(other->ImportXMD(Spec("autre/cible/Echappe.xmd")));
    EXPECT_FALSE(fs::exists(fDir / "autre" / "x.cpt"));
    EXPECT_FALSE(fs::exists(fDir / "autre" / "x"));
    // "../x" becomes "_x" with the account extension, in the folder of the group.
    EXPECT_TRUE(fs::exists(fDir / "autre" / "cible" / "_x.cpt"));
}

TEST_F(QLMUserXMDTest, AFailingAccountUndoesTheWholeImport)
{
    AccountFilesContainer files;
    auto source = OpenWith(files, true, "Maison.soc");
    Fill(*source);
    {
        QLM3Compte banque(&files, source.get(), QLMFileTotauxFactory(), Spec("Banque.cpt"));
        banque.OpenFile(true, true);
    }
    ASSERT_NE(source->AddCompte(Spec("Banque.cpt"), 0), 0);
    Export(*source, true, false);
    source.reset();

    AccountFilesContainer targetFiles;
    auto target = OpenWith(targetFiles, true, "cible/Cible.soc");
    target.reset();
    // A second group object on the same file; `OpenWith` also points the container to it, as the
    // first one no longer exists.
    target = OpenWith(targetFiles, false, "cible/Cible.soc");
    // `NewCompteFile` now returns null, so the import fails when it comes to create the account's
    // file.
    targetFiles.refuse = true;
    // Refused while applying, after the sets, the budget and the documents
    // were read: every file of the folder is as it was, and none is added.
    const std::map<std::string, std::string> before = FolderBytes(fDir / "cible");
    EXPECT_FALSE(target->ImportXMD(Spec("Export.xmd")));
    EXPECT_EQ(FolderBytes(fDir / "cible"), before);
    // From here on the open group itself is checked, not only its files: documents, accounts,
    // notes, budget lines and password must all be undone in memory too.
    EXPECT_EQ(target->CountFactures(), 0u);
    EXPECT_EQ(target->GetCompteCount(), 0);
    EXPECT_EQ(NoteOf(*target, kQLMNoteBudget, posteId, QLMBudgetNoteSubId(7, 2024)), "(none)");
    EXPECT_EQ(dynamic_cast<QLMUserPostesSet*>(target->GetPostesSet())->CountResources(), 0);
    Str255 password;
    EXPECT_FALSE(target->GetPassword(password));
    for (const auto& entry : fs::directory_iterator(fDir / "cible"))
        EXPECT_NE(entry.path().extension(), ".cpt") << entry.path();
}

TEST_F(QLMUserXMDTest, FRFGoesOnlyWhenItIsNotTheMainCurrencyAndUnused)
{
    auto source = Open(true);
    // The file's main currency is named "FRF": it merges by id and stays.
    source->GetDevisesSet()->SetResourceName(1, CPPString("FRF").GetPtr());
    Export(*source, false, false);
    auto target = Open(true, "cible/Cible.soc");
    CPResourceSet* devises = target->GetDevisesSet();
    Devise frf;
    devises->ReadResource(1, &frf, sizeof(frf));
    // An id well clear of the next free one, so this currency and those the import may add do not
    // meet.
    const ResID unused = ResID(devises->NewUniqueId() + 50);
    // A copy of the main currency's record under the name "FRF", which nothing in the target uses:
    // this is the one that must go.
    devises->AddResource(unused, CPPString("FRF"), &frf, sizeof(frf));
    ASSERT_TRUE(target->ImportXMD(Spec("Export.xmd")));
    EXPECT_FALSE(devises->HasResource(unused));
    // Id 1 has also been named "FRF" by the import, but it is the main currency and must remain.
    ASSERT_TRUE(devises->HasResource(1));
    Str255 name;
    devises->GetResourceName(1, name);
    // Named uniquely beside the other "FRF" while both were there.
    EXPECT_TRUE(CPPStringView(name).starts_with("FRF"));
}

TEST_F(QLMUserXMDTest, TheXMLExportIsWellFormedAndClosesWhatItOpened)
{
    AccountFilesContainer files;
    auto group = OpenWith(files, true, "Maison.soc");
    Fill(*group);
    {
        OneFilePanel panel(Spec("Vide.xml"));
        ASSERT_TRUE(group->ExportXML());
        EXPECT_EQ(panel.proposed, "Maison.soc.xml");
    }
    const std::string empty = Contents("Vide.xml");
    // With no accounts the element is there but empty.
    EXPECT_NE(empty.find("<RUDAVAR/>"), std::string::npos);
    EXPECT_NE(empty.find("<SEL"), std::string::npos);
    // The XML says that there is a password with a 1 and does not give the password.
    EXPECT_NE(empty.find("<MOTDEPASSE>1</MOTDEPASSE>"), std::string::npos);
    EXPECT_EQ(empty.find("secret"), std::string::npos);

    for (const char* name : {"Banque.cpt", "Caisse.cpt"}) {
        QLM3Compte compte(&files, group.get(), QLMFileTotauxFactory(), Spec(name));
        compte.OpenFile(true, true);
    }
    ASSERT_NE(group->AddCompte(Spec("Banque.cpt"), 0), 0);
    ASSERT_NE(group->AddCompte(Spec("Caisse.cpt"), 0), 0);
    // Caisse is open before the export and stays open.
    QLMCompte* caisse = files.OpenCompte(Spec("Caisse.cpt"), false, false);
    {
        OneFilePanel panel(Spec("Groupe.xml"));
        ASSERT_TRUE(group->ExportXML());
    }
    // One closing for two accounts: the export opened Banque and closed it, and left Caisse to
    // whoever had opened it.
    EXPECT_EQ(files.closed, 1);
    ASSERT_EQ(files.kept.size(), 1u);
    // The same object as before, not one closed and opened again.
    EXPECT_EQ(files.kept.front().get(), caisse);
    const std::string xml = Contents("Groupe.xml");
    size_t comptes = 0;
    for (size_t at = xml.find("<COMPTE>"); at != std::string::npos; at = xml.find("<COMPTE>", at + 1))
        ++comptes;
    EXPECT_EQ(comptes, 4u); // each entry holds the account's own COMPTE
    // `xmllint` exits with 0 for a well-formed file. It must be installed where the test runs: a
    // command not found also gives a value other than 0, and its message is discarded here.
    EXPECT_EQ(std::system(("xmllint --noout '" + Path("Groupe.xml").string() + "' 2>/dev/null").c_str()), 0);
    EXPECT_EQ(std::system(("xmllint --noout '" + Path("Vide.xml").string() + "' 2>/dev/null").c_str()), 0);
}

// Every field of a set's records as the exchange form reads them, by id.
std::map<ResID, std::vector<std::string>> SetFields(QLM3UserPreferences& group, ResType type)
{
    std::map<ResID, std::vector<std::string>> out;
    QLMUserSetSection section;
    EXPECT_TRUE(QLMMakeUserSetSection(group, type, section));
    // Without a form there is nothing to read; the failure is already noted above, and the empty
    // result avoids a null pointer below.
    if (!section.form)
        return out;
    // Records and fields are both numbered from 1, so both loops include their upper bound.
    for (int16_t i = 1, n = section.set->CountResources(); i <= n; ++i) {
        ResID id = section.set->GetIdAtIndex(i);
        for (int16_t f = 1; f <= section.form->GetFieldCount(); ++f) {
            Str255 name, text;
            section.form->GetFieldName(f, name);
            section.form->GetFieldText(&id, f, text, false);
            // The name goes with the text, so that a difference tells which field it is in.
            out[id].push_back(std::string(CPPStringView(name)) + "=" + std::string(CPPStringView(text)));
        }
    }
    return out;
}

// The stored documents' columns and their lines', in store order.
std::vector<std::string> DocumentFields(QLM3UserPreferences& group)
{
    std::vector<std::string> out;
    QLMFactureDataStructure document(&group);
    QLMLigneFactureDataStructure line(&group);
    FactureHeader header;
    uint32_t position = 0;
    for (bool more = group.GetFirstFactureHeader(header, position); more;
         more = group.GetNextFactureHeader(header, position)) {
        QLMUserFacture f;
        group.ReadFacture(position, f);
        std::string row;
        for (int16_t field = 1; field <= 61; ++field) {
            Str255 text;
            if (QLMFactureDataStructure::IsDocumentField(field))
                row += std::string(CPPStringView(document.GetFieldText(&f, field, text, false))) + "|";
            for (const LigneFacture& l : f.lignes)
                if (QLMLigneFactureDataStructure::IsLineField(field))
                    row += std::string(CPPStringView(line.GetFieldText(&l, field, text, false))) + "|";
        }
        out.push_back(row);
    }
    return out;
}

TEST_F(QLMUserXMDTest, BusinessRecordsAndDocumentsComeBackFieldForField)
{
    auto source = Open(true);
    Str255 n;
    auto add = [&](CPResourceSet* set, ResID id, const char* name, const auto& record) {
        // Returns from the lambda alone: a set that is not found fails the test but does not stop
        // it.
        ASSERT_NE(set, nullptr) << name;
        set->AddResource(id, CPSetPString(n, name), &record, int32_t(sizeof record));
    };
    UserCatFamily family;
    InitUserCatFamily(family);
    family.SetText(UserCatFamily::noCompte, std::string_view("606"));
    add(source->FindGroupSet(CPFourCC("FCAT")), 700, "Frais", family);
    QLMExternLink link;
    InitQLMExternLink(link);
    link.SetText(QLMExternLink::param1, std::string_view("https://annuaire.example"));
    link.SetText(QLMExternLink::password, std::string_view("motdepasse"));
    add(source->FindGroupSet(CPFourCC("EXTL")), 701, "Annuaire", link);
    TauxTVA rate;
    InitTauxTVA(rate);
    rate.Set(TauxTVA::taux, 8.5);
    add(source->GetTauxTVASet(), 702, "Taux DOM", rate);
    UserAffaire deal;
    InitUserAffaire(deal);
    deal.Set(UserAffaire::objectif, 5000.0);
    add(source->GetAffairesSet(), 703, "Chantier", deal);
    Article article;
    InitArticle(article);
    article.SetText(Article::reference, std::string_view("VIS-4"));
    article.Set(Article::pu, 0.1234);
    // Records refer to each other by id, hence the fixed ids 700 to 707: this is the rate added
    // above, and the documents below use client 707, deal 703 and article 704.
    article.Set(Article::tva, int16_t(702));
    add(source->GetArticlesSet(), 704, "Vis", article);
    DeclarationTVA declaration;
    InitDeclarationTVA(declaration);
    declaration.Set(DeclarationTVA::annee, int16_t(2026));
    declaration.Set(DeclarationTVA::tvaCredit, 120.5);
    declaration.Set(DeclarationTVA::tvaDemandeRemboursement, 80.0);
    declaration.Set(DeclarationTVA::achatPrestationCEE, 33.0);
    add(source->FindGroupSet(CPFourCC("DTVA")), 705, "T1 2026", declaration);
    Immobilisation asset;
    InitImmobilisation(asset);
    asset.Set(Immobilisation::montantAchat, 12000.0);
    asset.Set(Immobilisation::duree, int32_t(60));
    add(source->FindGroupSet(CPFourCC("IMMO")), 706, "Camion", asset);
    UserTiers tiers;
    InitUserTiers(tiers);
    tiers.Set(UserTiers::type, uint8_t(1));
    tiers.SetText(UserTiers::code, std::string_view("C0000000042"));
    add(source->GetTiersSet(), 707, "Dupont SA", tiers);
    {
        QLMUserSetSection clients;
        ASSERT_TRUE(QLMMakeUserSetSection(*source, CPFourCC("CLFO"), clients));
        ResID id = 707;
        // These fields are set through their text, as an import does. The first takes "Annuaire",
        // the name of link 701, which is already in its set by now.
        for (auto [field, text] : {std::pair<int16_t, const char*>{46, "Annuaire"}, {47, "P-1"}, {48, "S-1"}}) {
            Str255 t;
            clients.schema->SetFieldFromText(&id, field, CPSetPString(t, text));
        }
    }
    // Each document has its own price, month and state (10, March and 1 for the first; 12, May and
    // 3 for the last), so two that were swapped or mixed would show.
    for (int k = 0; k < 3; ++k) {
        QLMUserFacture f = MakeFacture(("FA-" + std::to_string(k)).c_str(), "Dupont", {10.0 + k, 0.5});
        f.header.Set(FactureHeader::client, int16_t(707));
        f.header.Set(FactureHeader::affaire, int16_t(703));
        f.header.Set(FactureHeader::mois, int16_t(3 + k));
        f.header.Set(FactureHeader::etat, uint8_t(1 + k));
        f.lignes[0].Set(LigneFacture::tauxTVA, int16_t(702));
        f.lignes[0].Set(LigneFacture::article, int16_t(704));
        f.lignes[0].SetText(LigneFacture::reference, std::string_view("VIS-4"));
        uint32_t position = 0;
        source->AddFacture(f, position, false);
    }
    const std::string text = Export(*source, false, false);
    // Nameless fields go under their codes; secrets and placeholders not at all.
    for (const char* wanted : {"<cred>120,50</cred>", "<remb>80,00</remb>", "<Acquisitions CE>33,00</Acquisitions CE>",
                               "<Répertoire>Annuaire</Répertoire>", "<Ligne - Taux TVA>Taux DOM</Ligne - Taux TVA>",
                               "<Client>Dupont SA</Client>", "<Nombre lignes>2</Nombre lignes>"}) {
        // The literals are UTF-8 and the file is not, so a tag with an accent has to be converted
        // before it can be found.
        CPUTF8StringToPString(wanted, n);
        EXPECT_NE(text.find(std::string(CPPStringView(n))), std::string::npos) << wanted;
    }
    EXPECT_EQ(text.find("motdepasse"), std::string::npos);
    EXPECT_EQ(text.find(std::string("<") + std::string(4, '?') + ">"), std::string::npos);

    auto target = Open(true, "cible/Cible.soc");
    ASSERT_TRUE(target->ImportXMD(Spec("Export.xmd")));
    for (ResType type : {CPFourCC("FCAT"), CPFourCC("EXTL"), CPFourCC("CLFO"), CPFourCC("AFFA"), CPFourCC("TVA "),
                         CPFourCC("DTVA"), CPFourCC("ARTI"), CPFourCC("IMMO")}) {
        SCOPED_TRACE(CPPString::FromOSType(type).View());
        const auto before = SetFields(*source, type);
        const auto after = SetFields(*target, type);
        // Goes through the source's records only; the target may hold others of its own.
        for (const auto& [id, fields] : before) {
            // Stops here, because `at` would throw for an id that is not there.
            ASSERT_TRUE(after.count(id)) << id;
            EXPECT_EQ(after.at(id), fields) << id;
        }
    }
    EXPECT_EQ(DocumentFields(*target), DocumentFields(*source));
    // The documents name a client and an article. Equal counts show that the import linked them to
    // the records it had just read and did not create new ones.
    EXPECT_EQ(target->GetTiersSet()->CountResources(), source->GetTiersSet()->CountResources());
    EXPECT_EQ(target->GetArticlesSet()->CountResources(), source->GetArticlesSet()->CountResources());
}

} // namespace
