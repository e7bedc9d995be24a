// Another program's text export: its recognition, its reading into lists,
// and the group and account files built from the fixture abc/Reprise.txt.
#include "business/accounting/QLMABCExportBuilder.h"
#include "business/accounting/QLMABCExportReader.h"
#include "core/CPUnicode.h"
#include "records/ImmobilisationRecords.h"
#include "records/OperationAutoRecords.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace file_qlm_abc_export_test {

namespace fs = std::filesystem;

// Opened in binary mode so that the line ends and accented bytes reach the reader as stored. If
// the file can't be opened the result is an empty string, and the tests then fail on their counts
// rather than here.
std::string FixtureBytes()
{
    std::ifstream in(std::string(QLM_TEST_SOURCE_DIR) + "/abc/Reprise.txt", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The detour through a Pascal string limits the text to 255 bytes, the most its length byte can
// express. Used for record texts, which are Mac Roman, while the expected values in the tests are
// written in UTF-8.
std::string UTF8(const std::string& macRoman)
{
    Str255 p;
    CPSetPString(p, macRoman);
    return CPPStringToUTF8String(p);
}

// Creates and opens real account files for the group it is given; refuses
// from the refuseFrom-th one on, or raises there when told.
class AccountFiles : public QLMTestUserContainer {
public:
    // Counts the request before deciding, so made includes the one that raises. With raiseFrom at
    // 2 the first account is created on disk, and the second call throws before any object or file
    // exists for it.
    std::unique_ptr<QLMCompte> NewCompteFile(const CPFileSpec& spec) override
    {
        ++made;
        if (raiseFrom && made >= raiseFrom)
            throw std::runtime_error("disque plein");
        // The group pointer must be set by now, as Import does. The unique_ptr frees the account
        // if opening throws; otherwise ownership goes to the caller.
        auto compte = std::make_unique<QLM3Compte>(this, group, QLMFileTotauxFactory(), spec);
        compte->OpenFile(true, true);
        return compte;
    }
    // Not owned. It is set again by each Import and points to nothing valid once that group is
    // destroyed.
    QLMCompteGroup* group = nullptr;
    int made = 0;
    // Zero means never raise, since the test on it comes first.
    int raiseFrom = 0;
};

// Gives the import tests their steps: Write puts the text in the "in" subfolder, Read parses it
// without making a group, Import builds a group and its accounts from it, and Reopen with Lines
// reads the accounts back from disk. The input sits apart from the account files, which are
// expected directly in fDir.
class ABCExportTest : public QLM3UserTest {
protected:
    // An output stream doesn't create folders, so "in" has to exist before the first Write.
    ABCExportTest() { fs::create_directories(fDir / "in"); }

    void Write(const std::string& bytes, const std::string& name = "in/Reprise.txt")
    {
        // The stream is a temporary, closed at the end of the statement: the bytes are on disk
        // before anyone opens the file. An earlier export of the same name is replaced.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    ABCExport Read(const std::string& bytes)
    {
        Write(bytes);
        CPFileStream file(Spec("in/Reprise.txt"));
        file.Open(kCPReadPermission);
        ABCExport out;
        QLMReadABCExport(file, out);
        return out;
    }
    // The import reports its errors through the presenter and still returns the group, so a test
    // can look at what was made before a failure.
    std::unique_ptr<QLM3UserPreferences> Import(const std::string& bytes)
    {
        Write(bytes);
        QLMUserServices services = Services();
        // The container must be replaced before the group is constructed from these services: that
        // is how account creation reaches AccountFiles.
        services.container = &files;
        auto group = std::make_unique<QLM3UserPreferences>(services, Spec());
        // Needed before the import starts, because NewCompteFile passes this pointer to the
        // accounts it makes.
        files.group = group.get();
        group->Open(true, false, true, false, true);
        QLMImportABCExportFile(*group, Spec("in/Reprise.txt"));
        return group;
    }
    // An account file made by the import, opened again.
    std::unique_ptr<QLM3Compte> Reopen(QLM3UserPreferences& group, const std::string& file)
    {
        // Goes around NewCompteFile, so reopening neither counts in made nor trips raiseFrom. The
        // account keeps pointers to files and to the group, and must be destroyed before the group
        // is.
        auto compte = std::make_unique<QLM3Compte>(&files, &group, QLMFileTotauxFactory(), Spec(file));
        compte->OpenFile(false, true);
        return compte;
    }
    // Gives the names in the set's own order, so tests that compare whole lists also check that
    // order. A null set gives an empty list.
    static std::vector<std::string> Names(CPResourceSet* set)
    {
        std::vector<std::string> names;
        // Positions in a set start at one.
        for (int16_t i = 1; set && i <= set->CountResources(); ++i) {
            Str255 name;
            set->GetNameAtIndex(i, name);
            names.push_back(CPPStringToUTF8String(name));
        }
        return names;
    }
    // Returns an empty string for a null set, for id 0 (nothing assigned) and for an id the set
    // doesn't hold. A dangling reference thus shows up as a failed comparison with the expected
    // name.
    static std::string NameOf(CPResourceSet* set, ResID id)
    {
        Str255 name = {0};
        if (set && id != 0 && set->HasResource(id))
            set->GetResourceName(id, name);
        return CPPStringToUTF8String(name);
    }
    // A flat copy of one operation with ids already turned into names. It stays usable after the
    // account is closed.
    struct Line {
        std::string label, category, tiers, tva;
        double montant = 0, montantTva = 0;
        uint8_t status = 0;
        std::vector<std::string> subs; // "label amount category"
    };
    // Names are looked up in the account's own sets, not the group's, so this also checks that the
    // import filled the sets of each account it reads.
    static std::vector<Line> Lines(QLM3Compte& compte)
    {
        std::vector<Line> lines;
        Operation op;
        uint32_t position = 0;
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
            Line l;
            l.label = UTF8(std::string(op.TextView(Operation::libelle)));
            l.category = NameOf(compte.GetCategoriesSet(), op.Get(Operation::categorie));
            l.tiers = NameOf(compte.GetTiersSet(), op.Get(Operation::tiers));
            l.tva = NameOf(compte.GetTauxTVASet(), op.Get(Operation::tva));
            l.montant = op.Get(Operation::montant);
            l.montantTva = op.Get(Operation::montantTva);
            l.status = op.Get(Operation::status);
            SousOperation sub;
            // The sub-operations have their own cursor; sharing position would break the outer
            // walk.
            uint32_t at = 0;
            for (bool s = compte.GetFirstSousOperation(op, sub, at); s; s = compte.GetNextSousOperation(op, sub, at)) {
                // Default stream formatting drops useless decimals: an amount of -60.0 is written
                // "-60", which is the form the expected strings use.
                std::ostringstream text;
                text << UTF8(std::string(sub.TextView(SousOperation::libelle))) << " " << sub.Get(SousOperation::montant)
                     << " " << NameOf(compte.GetCategoriesSet(), sub.Get(SousOperation::categorie));
                l.subs.push_back(text.str());
            }
            lines.push_back(l);
        }
        return lines;
    }
    // Returns the first line with that label, or null. The pointer goes into the vector passed in,
    // which must therefore be a named variable that outlives it, never the direct result of Lines.
    static const Line* Find(const std::vector<Line>& lines, const std::string& label)
    {
        for (const Line& l : lines)
            if (l.label == label)
                return &l;
        return nullptr;
    }

    // A fixture member, so it outlives the groups and accounts held as locals in the test bodies.
    AccountFiles files;
};

// The first field must be "#Nom" to the letter, ended by a tab or a line end. A lower-case n, a
// trailing space or the word in second place is refused, and so are an empty file and an absent
// one.
TEST_F(ABCExportTest, RecognisesOnlyAnExactFirstField)
{
    const struct {
        const char* bytes;
        bool expected;
    } cases[] = {{"#Nom\tAtelier\r", true}, {"#Nom\r", true}, {"#nom\tAtelier\r", false},
                 {"#Nom \tAtelier\r", false}, {"C\t#Nom\r", false}, {"", false}};
    for (const auto& c : cases) {
        Write(c.bytes);
        EXPECT_EQ(QLMIsABCExportFile(Spec("in/Reprise.txt")), c.expected) << c.bytes;
    }
    EXPECT_FALSE(QLMIsABCExportFile(Spec("in/absent.txt")));
}

TEST_F(ABCExportTest, ReadsTheFixtureIntoItsLists)
{
    const ABCExport data = Read(FixtureBytes());
    ASSERT_EQ(data.comptes.size(), 4u);
    EXPECT_EQ(data.comptes[0].name, "Banque");
    EXPECT_EQ(data.comptes[0].solde, 1000);
    EXPECT_EQ(data.comptes[0].etablissement, "30003");
    EXPECT_EQ(data.comptes[0].cleRIB, "42");
    EXPECT_EQ(data.comptes.back().name, kABCPrive);
    // Accounts are numbered from one, so 4 is the position of the last of the four, the private
    // account. The builder test finds it at that position in the group as well.
    EXPECT_EQ(data.prive, 4);
    ASSERT_EQ(data.tvas.size(), 2u);
    EXPECT_DOUBLE_EQ(data.tvas[1].rate, 19.6);
    // "Fournitures", "Prestations", "Matériel"; the "5" account is passed over.
    ASSERT_EQ(data.categories.size(), 3u);
    EXPECT_EQ(data.categories[0].family, "Achats - Charges externes");
    EXPECT_EQ(data.categories[1].family, "Ventes");
    EXPECT_FALSE(data.categories[1].depense);
    EXPECT_EQ(data.categories[2].family, "");
    ASSERT_EQ(data.tiers.size(), 2u);
    ASSERT_EQ(data.immos.size(), 2u);
    EXPECT_DOUBLE_EQ(data.immos[1].pro, 0);
    EXPECT_FALSE(data.immos[1].lineaire);
    ASSERT_EQ(data.automatiques.size(), 1u);
    EXPECT_TRUE(data.automatiques[0].ad);
    EXPECT_TRUE(data.automatiques[0].months);
    EXPECT_EQ(data.automatiques[0].periode, 1);
    EXPECT_EQ(data.automatiques[0].compte, 1);

    ASSERT_EQ(data.operations.size(), 10u);
    const ABCOperation& achat = data.operations[1];
    // An expense is negative in its total and in its splits alike. The builder test meets the same
    // -20 as the operation's VAT: -120 less -20 leaves -100 before tax.
    EXPECT_DOUBLE_EQ(achat.total, -120);
    EXPECT_DOUBLE_EQ(achat.splits[1].amount, -20);
    EXPECT_TRUE(achat.debit);
    EXPECT_TRUE(achat.pointe);
    const ABCOperation& virement = data.operations[2];
    EXPECT_DOUBLE_EQ(virement.total, -50);
    // The debit mark doesn't follow the sign: this transfer is -50 and still not a debit.
    EXPECT_FALSE(virement.debit);
    EXPECT_TRUE(virement.virement);
    // The target is an account number counted from one. A transfer carries no category, so its
    // split has an empty one.
    EXPECT_EQ(virement.cible, 2);
    EXPECT_EQ(virement.splits[0].category, "");
    EXPECT_TRUE(data.operations[6].bordereau);
    EXPECT_TRUE(data.operations[7].ligne);
}

// Feeds the reader short lines, mixed line ends, an overlong name and accounts used before they
// are declared. None of these may stop the reading or shift a value into a neighbouring field.
TEST_F(ABCExportTest, ReadsLinesByTheirFieldsAlone)
{
    // The start of an account line, up to the field of the bank's name. Whatever is appended first
    // lands in that field.
    const std::string fin = "C\t\tFinanciers\tBanque\t\t512\t10\t\t\t\t\t\t\t\t\t\t";
    // A short line reads empty fields, not those of the next line; CR LF and LF end lines too.
    const ABCExport data = Read("#Nom\r" + fin + std::string(40, 'x') + "\tE\tG\tN\tK\r\n"
                                "I\tPC\t01/01/2025\t100\t\t20\tabc\r"
                                "R\t02/01/2025\t1\tCourt\tBanque\n"
                                "T\t03/01/2025\t\tVers plus tard\tBanque\t10\tLivret\t10\t\t\t\t\t\t\t0\t1\r"
                                "T\t03/01/2025\t\tPrive\tBanque\t10\tPriv\x8E\t10\r"
                                "R\t04/01/2025\t\tAilleurs\tLivret\t5\r"
                                "C\t\tFinanciers\tLivret\r");
    // Two accounts are declared, Banque and Livret; the third is the private account, which the
    // reader adds itself.
    ASSERT_EQ(data.comptes.size(), 3u);
    // Forty characters went in; the name is cut at 31.
    EXPECT_EQ(data.comptes[0].banque, std::string(31, 'x'));
    ASSERT_EQ(data.immos.size(), 1u);
    EXPECT_DOUBLE_EQ(data.immos[0].pro, 100); // not a number: the default stays
    ASSERT_EQ(data.operations.size(), 4u);
    EXPECT_EQ(data.operations[0].label, "Court");
    // The line stops after its account, so the amount reads as 0 and the mark as unset, although
    // another line follows directly.
    EXPECT_DOUBLE_EQ(data.operations[0].total, 0);
    EXPECT_FALSE(data.operations[0].pointe);
    // The account named comes later: no transfer, no account.
    EXPECT_FALSE(data.operations[1].virement);
    EXPECT_TRUE(data.operations[1].pointe); // F16 decides when F15 is not "1"
    EXPECT_FALSE(data.operations[2].virement);
    // Naming the private account as the target doesn't make a transfer; the name is kept as the
    // split's category instead.
    EXPECT_EQ(data.operations[2].splits[0].category, kABCPrive);
    // 0 stands for no account, which is possible because numbering starts at one. Livret is
    // declared on the following line, too late for this operation.
    EXPECT_EQ(data.operations[3].compte, 0);
}

TEST_F(ABCExportTest, BuildsTheGroupAndItsAccounts)
{
    // A file already there keeps its bytes; the account takes the next name.
    std::ofstream(Path("Caisse.cpt")) << "ancien";
    // Answers yes to the single question, so cheque lines are gathered under their bordereau. The
    // next test answers no and finds them as separate operations.
    presenter.answer = true;
    auto group = Import(FixtureBytes());
    ASSERT_EQ(presenter.asked.size(), 1u);
    // An unknown category is reported and the import carries on: the checks below still find the
    // accounts complete.
    EXPECT_EQ(presenter.shown, std::vector<std::string>{"Affectation inconnue : Divers !"});

    EXPECT_EQ(Names(group->GetRudavarSet()).size(), 4u);
    EXPECT_EQ(CPReadTextFile(Path("Caisse.cpt")), "ancien");
    for (const char* name : {"Banque.cpt", "Caisse 2.cpt", "Banque 2.cpt", "Priv\xC3\xA9.cpt"})
        EXPECT_TRUE(fs::exists(Path(name))) << name;

    const std::vector<std::string> rates = Names(group->GetTauxTVASet());
    // Each rate gives two entries, so the rates 20 and 19.6 make four names. Further down, the
    // purchase takes the "A" form and the sale the "V" form.
    for (const char* name : {"A 20 %", "V 20 %", "A 19.6 %", "V 19.6 %"})
        EXPECT_NE(std::find(rates.begin(), rates.end(), name), rates.end()) << name;
    const std::vector<std::string> tiers = Names(group->GetTiersSet());
    EXPECT_NE(std::find(tiers.begin(), tiers.end(), "Virement interne"), tiers.end());
    const std::vector<std::string> families = Names(group->FindGroupSet(CPFourCC("FCAT")));
    // The third category has no family, and it must not add an empty one here.
    EXPECT_EQ(families, (std::vector<std::string>{"Achats - Charges externes", "Ventes"}));
    // The category follows its family in the families' tree.
    CPResourceSet* tree = group->FindGroupSet(CPFourCC("FCAT"));
    ResID parent = 0;
    ASSERT_TRUE(tree->FindParentOfSubItem(group->GetCategoriesSet()->GetIdOfName(CPPString("Fournitures").GetPtr()), parent));
    EXPECT_EQ(NameOf(tree, parent), "Achats - Charges externes");
    CPResourceSet* immos = group->FindGroupSet(CPFourCC("IMMO"));
    ASSERT_NE(immos, nullptr);
    // Keyed by name, so the check doesn't depend on the order of the set.
    std::map<std::string, int32_t> durees;
    for (int16_t i = 1; i <= immos->CountResources(); ++i) {
        const ResID id = immos->GetIdAtIndex(i);
        Immobilisation asset;
        immos->ReadResource(id, &asset, int32_t(sizeof asset));
        durees[NameOf(immos, id)] = asset.Get(Immobilisation::duree);
    }
    EXPECT_EQ(durees, (std::map<std::string, int32_t>{{"Ordinateur", 60}, {"Bureau", 1}}));

    auto banque = Reopen(*group, "Banque.cpt");
    const std::vector<Line> lines = Lines(*banque);
    const Line* achat = Find(lines, "Achat fournitures");
    ASSERT_NE(achat, nullptr);
    EXPECT_DOUBLE_EQ(achat->montant, -120);
    // The VAT bears the sign of its operation: -120 - (-20) = -100.
    EXPECT_DOUBLE_EQ(achat->montant - achat->montantTva, -100);
    EXPECT_EQ(achat->tva, "A 20 %");
    EXPECT_EQ(achat->category, "Fournitures");
    EXPECT_EQ(achat->status, kOpPointe);
    const Line* vente = Find(lines, "Vente client");
    ASSERT_NE(vente, nullptr);
    EXPECT_EQ(vente->tva, "V 20 %");
    EXPECT_DOUBLE_EQ(vente->montantTva, 40);
    const Line* virement = Find(lines, "Vers caisse");
    ASSERT_NE(virement, nullptr);
    EXPECT_DOUBLE_EQ(virement->montant, -50);
    EXPECT_EQ(virement->tiers, "Virement interne");
    const Line* retrait = Find(lines, "Retrait");
    ASSERT_NE(retrait, nullptr);
    EXPECT_EQ(retrait->tiers, "Priv\xC3\xA9");
    const Line* courses = Find(lines, "Courses");
    ASSERT_NE(courses, nullptr);
    // A split operation becomes one line with sub-operations, each labelled with the name of its
    // category; -60 and -30 are its two parts.
    EXPECT_EQ(courses->subs, (std::vector<std::string>{"Fournitures -60 Fournitures", "Prestations -30 Prestations"}));
    const Line* remise = Find(lines, "Remise");
    ASSERT_NE(remise, nullptr);
    // Each cheque is labelled with its number, a dash and its own label.
    EXPECT_EQ(remise->subs,
              (std::vector<std::string>{"CHQ1 - Cheque A 100 Prestations", "CHQ2 - Cheque B 200 Prestations"}));
    // A cheque gathered under the bordereau must not stand as an operation too, or its amount
    // would count twice.
    EXPECT_EQ(Find(lines, "Cheque A"), nullptr);
    EXPECT_EQ(Names(banque->GetOpAutosSet()), std::vector<std::string>{"Loyer"});
    QLMCompteBanqueInfos bank;
    banque->GetBanque(bank);
    EXPECT_EQ(bank.TextView(QLMCompteBanqueInfos::guichet), "01234");
    MontantSet report;
    banque->GetReport(report);
    // The opening balance of 1000 read with the account arrives in the report, under the checked
    // amounts.
    EXPECT_DOUBLE_EQ(report.pointe, 1000);

    auto caisse = Reopen(*group, "Caisse 2.cpt");
    const std::vector<Line> recus = Lines(*caisse);
    const Line* recu = Find(recus, "Vers caisse");
    ASSERT_NE(recu, nullptr);
    // The other half of the transfer: -50 in the bank account, +50 here, both under the same
    // label.
    EXPECT_DOUBLE_EQ(recu->montant, 50);

    auto prive = Reopen(*group, "Priv\xC3\xA9.cpt");
    const std::vector<Line> privees = Lines(*prive);
    // The private account receives its withdrawal alone. It gets no categories and no automatic
    // operations, and its one third party is the one for internal transfers.
    ASSERT_EQ(privees.size(), 1u);
    EXPECT_EQ(privees[0].label, "Retrait");
    EXPECT_DOUBLE_EQ(privees[0].montant, -80);
    EXPECT_EQ(prive->GetCategoriesSet()->CountResources(), 0);
    EXPECT_EQ(Names(prive->GetTiersSet()), std::vector<std::string>{"Virement interne"});
    EXPECT_EQ(prive->GetOpAutosSet()->CountResources(), 0);
    int16_t at = 0;
    ASSERT_TRUE(group->GetCompteIndexById(group->GetRudavarSet()->GetIdAtIndex(4), at));
    EXPECT_FALSE(group->IsCompteOfKind(at, 13));
}

TEST_F(ABCExportTest, BordereauxRefusedAndLooseLines)
{
    presenter.answer = false;
    // One account, one category and a VAT rate of -100, which the last operation below uses.
    const std::string head = "#Nom\rC\t\tFinanciers\tBanque\t\t512\r"
                             "C\t\tVentes\tPrestations\t\t706\rC\t\tT.V.A.\tTVA -100\t\t445\t\t\t\t-100\r";
    auto group = Import(head + "B\t01/01/2025\tR1\tRemise\tBanque\t300\r"
                               "L\t01/01/2025\tC1\tCheque\tBanque\t300\tPrestations\t300\r"
                               "R\t02/01/2025\t\tNulle\tBanque\t50\tPrestations\t50\tTVA -100\t50\r");
    auto banque = Reopen(*group, "Banque.cpt");
    const std::vector<Line> lines = Lines(*banque);
    // With the answer no, the bordereau itself is left out and its cheque becomes an operation of
    // its own. Keeping both would enter the 300 twice.
    EXPECT_EQ(Find(lines, "Remise"), nullptr);
    ASSERT_NE(Find(lines, "Cheque"), nullptr);
    // A rate of -100 divides by nothing: no VAT.
    const Line* nulle = Find(lines, "Nulle");
    ASSERT_NE(nulle, nullptr);
    // Taking the tax out of 50 would mean 50 / (1 - 100/100), a division by zero; the VAT must
    // come out as 0 instead of an infinite or undefined number.
    EXPECT_DOUBLE_EQ(nulle->montantTva, 0);
    // The account goes first because it points to the group, and both must be closed before their
    // folder is removed.
    banque.reset();
    group.reset();

    // With bordereaux, a line before any bordereau stands alone.
    fs::remove_all(fDir);
    // Removing fDir took the "in" folder with it, and Write can't create it.
    fs::create_directories(fDir / "in");
    presenter.answer = true;
    group = Import(head + "L\t01/01/2025\tC1\tSeule\tBanque\t30\tPrestations\t30\r");
    banque = Reopen(*group, "Banque.cpt");
    const std::vector<Line> seules = Lines(*banque);
    ASSERT_NE(Find(seules, "Seule"), nullptr);
}

TEST_F(ABCExportTest, AFailureNamesTheAccountsMade)
{
    // The first account is created and the second request throws. The import has to catch this
    // itself: Import returns normally, and the message lists Banque alone.
    files.raiseFrom = 2;
    auto group = Import(FixtureBytes());
    ASSERT_FALSE(presenter.shown.empty());
    // Compared in Mac Roman, as the presenter received it, hence the escaped bytes.
    EXPECT_EQ(presenter.shown.back(),
              "L'import s'est interrompu sur une erreur. Comptes d\x8Ej\x88 cr\x8E\x8Es : Banque");
    EXPECT_TRUE(fs::exists(Path("Banque.cpt")));
}

// Cut lines, dropped or doubled fields, huge and odd numbers: the reader
// never fails and every account file lands in the group's folder.
TEST_F(ABCExportTest, MutatedExportsStayInTheirFolder)
{
    const std::string fixture = FixtureBytes();
    // A fixed seed gives the same rounds at each run with a given standard library, so the round
    // number printed on failure is enough to find the input again.
    std::mt19937 random(107);
    // Numbers beyond what an integer or a double can hold, names that look like paths, and
    // separators that shift the remaining fields or split the line.
    const std::string odd[] = {"", "1e308", "99999999999999999999999999", "-", "../..", "/etc/x", "\t\t\t", "\r",
                               "\n", "1.7976931348623157e308", std::string(300, '9'), "Banque"};
    for (int round = 0; round < 5000; ++round) {
        std::string bytes = fixture;
        for (int n = std::uniform_int_distribution<int>(1, 4)(random); n > 0; --n) {
            // The upper bound is size - 1, so the text may never be empty here; the refill after
            // the switch guarantees that for the next pass.
            const size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random);
            switch (random() % 3) {
            case 0: bytes.erase(at, std::uniform_int_distribution<size_t>(1, 40)(random)); break;
            case 1: bytes.insert(at, odd[random() % std::size(odd)]); break;
            // Cuts everything from this point on, often in the middle of a field. At position 0
            // nothing remains.
            default: bytes.resize(at); break;
            }
            if (bytes.empty())
                bytes = "#Nom\r";
        }
        const ABCExport data = Read(bytes);
        // Holds even when the text was reduced to "#Nom": the reader adds the private account
        // whatever the file declares, so the list is never empty.
        EXPECT_EQ(data.comptes.back().name, kABCPrive);
        // Importing writes real files, so it runs in 20 of the 5000 rounds, at 0, 250, 500 and so
        // on up to 4750. Multiples of 500 answer yes to the question, the others no.
        if (round % 250 == 0) {
            // Clears the accounts of the preceding import, so that the walk below meets this
            // round's files alone.
            fs::remove_all(fDir);
            fs::create_directories(fDir / "in");
            presenter.answer = round % 500 == 0;
            auto group = Import(bytes);
            // The walk goes down into subfolders: an account name such as "a/b" that created a
            // folder would be found there with a parent that isn't allowed.
            for (const auto& entry : fs::recursive_directory_iterator(fDir))
                EXPECT_TRUE(entry.path().parent_path() == fDir || entry.path().parent_path() == fDir / "in")
                    << entry.path() << " round " << round;
        }
    }
}

} // namespace file_qlm_abc_export_test
