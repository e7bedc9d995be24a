// The account update assistant on real files: its pages with and without
// the currency step, the year choice of a securities account, and the import
// of another year's account file through the register, which keeps the
// balances for a preceding year and the carried-forward amounts for a
// following one, and says nothing of success when the register could not read the file.
#include "tests/editors/QLMAccountAssistantFixture.h"

#include "account/list/QLMCompteList.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "account/list/QLMCompteListViewLink.h"
#include "documents/QLM3CompteReader.h"
#include "editors/QLM3CompteImportAssistant.h"
#include "records/MontantSet.h"

#include <filesystem>
#include <fstream>

namespace file_qlm3_compte_import_assistant_test {

namespace {

// Presses the import form's own buttons against account files in a temporary folder and compares
// the account before and after. The fixture puts the file reader in place when it is built and
// gives the former one back when it goes; a test then prepares the files the panels will hand out
// and opens the form. What an import did is read from the number of operations, the report, the
// balances, the register's undo handler and the alerts gathered in presenter.shown. An import
// needs the register open first: without it the button asks for no file.
class NoListView : public QLMCompteListViewLink {
public:
    void GetSelectedRows(std::vector<uint32_t>& out) const override { out.clear(); }
    void SelectRows(const std::vector<uint32_t>&) override {}
    void ScrollToRow(uint32_t) override {}
};

struct Op {
    const char* libelle;
    double montant;
    uint8_t status;
};

class QLM3CompteImportAssistantTest : public QLMAccountAssistantTest {
protected:
    // The base fixture is built first, so groupDoc already exists when MakeCompte uses it. Setting
    // the opener returns the one it replaces, which is kept for the destructor.
    QLM3CompteImportAssistantTest()
        : compte(MakeCompte("Courant.cpt")),
          previousReader(QLMSetCompteReaderOpener([](const CPFileSpec& spec) -> std::unique_ptr<QLMCompteReader> {
              return std::make_unique<QLM3CompteReader>(spec);
          }))
    {
    }
    ~QLM3CompteImportAssistantTest() override
    {
        // The register goes first, while the account, the view and this test's reader are still in
        // place; the former opener then returns, so that later tests in the same process do not
        // get this one.
        list.reset();
        QLMSetCompteReaderOpener(previousReader);
    }

    void OpenRegister()
    {
        list = std::make_unique<QLMCompteList>(compte);
        // The view is linked before the list opens. It is a member declared ahead of list, so it
        // outlives the register that points at it.
        list->SetListView(&view);
        list->OpenList(nullptr);
    }
    QLM3CompteImportAssistantForm& Open(QLM3CompteImportAssistantForm::Mode mode)
    {
        auto* assistant = new QLM3CompteImportAssistantForm(compte, mode);
        assistant->Open(false);
        return *assistant;
    }
    static QLM3CompteImporAssistantImportImportPanel& ImportPage(CPAssistantForm& a)
    {
        // A cast to a reference throws std::bad_cast when another page is showing, so a test stops
        // instead of acting on the wrong panel.
        return dynamic_cast<QLM3CompteImporAssistantImportImportPanel&>(*a.GetCurrentPage());
    }
    // An account file of another year beside the account, closed again.
    CPFileSpec Year(const std::string& name, const std::vector<Op>& ops)
    {
        const CPFileSpec spec = Spec(name);
        // This account is a local and is destroyed on return, so the returned spec names a file
        // whose account object is gone before an import reads it.
        QLM3Compte other(&assistantContainer, groupDoc.get(), QLMFileTotauxFactory(), spec);
        other.OpenFile(true, true);
        for (const Op& o : ops)
            Add(other, o);
        return spec;
    }
    static void Add(QLMCompte& into, const Op& o)
    {
        Operation op;
        InitOperation(op);
        op.SetText(Operation::libelle, std::string_view(o.libelle));
        op.Set(Operation::montant, o.montant);
        op.Set(Operation::status, o.status);
        // The date is the same for each operation, even in files named 2024 or 2026, so the dates
        // say nothing about which year a file stands for; the tests tell the form by its radio
        // buttons.
        op.Set(Operation::date, CPMakeDate(15, 6, 2025));
        uint32_t position = 0;
        into.AddOperation(op, position, false);
    }
    int CountOperations()
    {
        int n = 0;
        Operation op;
        uint32_t position = 0;
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
            ++n;
        return n;
    }
    MontantSet Report() const
    {
        MontantSet report;
        compte.GetReport(report);
        return report;
    }
    MontantSet Balances()
    {
        MontantSet balances;
        compte.GetSoldesCumules(balances);
        return balances;
    }
    static void ExpectSame(const MontantSet& a, const MontantSet& b, const char* what)
    {
        EXPECT_NEAR(a.prevu, b.prevu, 1e-9) << what;
        EXPECT_NEAR(a.engage, b.engage, 1e-9) << what;
        EXPECT_NEAR(a.pointe, b.pointe, 1e-9) << what;
    }
    bool Imported() const
    {
        // The empty test must come first, as back() on an empty vector is undefined. Just the last
        // alert is looked at, so a test with two imports clears shown between them, or the first
        // success would count for the second.
        return !presenter.shown.empty() &&
               presenter.shown.back() == Mac("Le compte a été importé avec succès. Vous pouvez en importer d'autres.");
    }

    QLMCopyingCompte& compte;
    QLMCompteReaderOpener previousReader;
    NoListView view;
    std::unique_ptr<QLMCompteList> list;
};

TEST_F(QLM3CompteImportAssistantTest, WithoutTheCurrencyStepOnlyTheImportPageShowsAndThereIsNoWayBack)
{
    QLM3CompteImportAssistantForm& a = Open(QLM3CompteImportAssistantForm::kWithoutDevise);
    Str255 title;
    a.GetWindow()->GetTitle(title);
    EXPECT_EQ(CPUTF8Of(title), "Assistant de mise à jour des comptes QLM4");
    // The page keeps its number 2 even when the currency page is left out; being the first one
    // shown, it has nothing to go back to.
    EXPECT_EQ(a.GetCurrentPageNumber(), 2);
    EXPECT_EQ(Heading(a), "Importer un compte...");
    EXPECT_FALSE(a.GetBackButton()->IsEnabled());
    // The page stays for further imports: its forward button finishes nothing.
    EXPECT_EQ(Title(a.GetNextButton()), "Fin");
    EXPECT_FALSE(a.GetNextButton()->IsEnabled());
    auto& page = ImportPage(a);
    Str255 text;
    page.GetPrecedingButton()->GetTitle(text);
    EXPECT_EQ(CPUTF8Of(text), "Année antérieure");
    EXPECT_TRUE(page.GetPrecedingButton()->IsEnabled());
    EXPECT_EQ(page.GetPrecedingButton()->GetIntValue(), 1);
    EXPECT_EQ(page.GetFollowingButton()->GetIntValue(), 0);
    a.GetQuitButton()->ActionFromPeer();
}

TEST_F(QLM3CompteImportAssistantTest, TheCurrencyStepOpensTheAccountsPreferencesOnTheCurrencyTabThenLeadsToTheImport)
{
    QLM3CompteImportAssistantForm& a = Open(QLM3CompteImportAssistantForm::kWithDevise);
    EXPECT_EQ(a.GetCurrentPageNumber(), 1);
    EXPECT_EQ(Heading(a), "Étape 1 sur 2 : Mise à jour de la devise...");
    EXPECT_FALSE(a.GetBackButton()->IsEnabled());
    auto& page = dynamic_cast<QLM3CompteImporAssistantImportDevisePanel&>(*a.GetCurrentPage());
    page.GetDeviseButton()->ActionFromPeer();
    EXPECT_EQ(dialogs.prefsTabs, std::vector<int16_t>{2});
    EXPECT_EQ(Title(a.GetNextButton()), "Suite");
    Next(a);
    EXPECT_EQ(a.GetCurrentPageNumber(), 2);
    EXPECT_TRUE(a.GetBackButton()->IsEnabled());
    Back(a);
    EXPECT_EQ(a.GetCurrentPageNumber(), 1);
    a.GetQuitButton()->ActionFromPeer();
}

TEST_F(QLM3CompteImportAssistantTest, ASecuritiesAccountImportsOnlyFollowingYears)
{
    compte.SetTitres(true, false);
    QLM3CompteImportAssistantForm& a = Open(QLM3CompteImportAssistantForm::kWithoutDevise);
    auto& page = ImportPage(a);
    EXPECT_FALSE(page.GetPrecedingButton()->IsEnabled());
    EXPECT_EQ(page.GetPrecedingButton()->GetIntValue(), 0);
    EXPECT_EQ(page.GetFollowingButton()->GetIntValue(), 1);
    a.GetQuitButton()->ActionFromPeer();
}

TEST_F(QLM3CompteImportAssistantTest, AFollowingYearKeepsTheReportAndAPrecedingYearKeepsTheBalances)
{
    OpenRegister();
    // The amounts stand in the order prevu, engage, pointe. Three different values make a mix-up
    // between them show.
    compte.SetReport(MontantSet{10, 20, 30});
    Add(compte, {"Salaire", 1500, kOpPointe});
    const CPFileSpec next = Year("Courant 2026.cpt", {{"Loyer", -700, kOpEngage}, {"Prime", 200, kOpPointe}});
    const CPFileSpec last = Year("Courant 2024.cpt", {{"Courses", -80, kOpPrevu}, {"Impôts", -300, kOpPointe}});
    // The panels hand out the files in this order, one for each import, so the following year must
    // be imported first.
    QLMTestFilePanels panels({next, last});
    QLM3CompteImportAssistantForm& a = Open(QLM3CompteImportAssistantForm::kWithoutDevise);
    auto& page = ImportPage(a);

    Set(page.GetFollowingButton(), true);
    EXPECT_EQ(page.GetPrecedingButton()->GetIntValue(), 0);
    MontantSet before = Balances();
    page.GetImportButton()->ActionFromPeer();
    EXPECT_EQ(CountOperations(), 3);
    ExpectSame(Report(), MontantSet{10, 20, 30}, "report after a following year");
    MontantSet after = Balances();
    // Prevu takes in both Loyer and Prime, whatever their status: -700 + 200 = -500. Pointe gains
    // just Prime's 200.
    EXPECT_NEAR(after.pointe - before.pointe, 200, 1e-9);
    EXPECT_NEAR(after.prevu - before.prevu, -500, 1e-9);
    EXPECT_TRUE(Imported());

    // Still on the same page for the next file.
    presenter.shown.clear();
    Set(page.GetPrecedingButton(), true);
    before = Balances();
    page.GetImportButton()->ActionFromPeer();
    EXPECT_EQ(CountOperations(), 5);
    // Courses (-80, prevu) and Impôts (-300, pointe) would lower the cumulated prevu by 380 and
    // pointe by 300. Raising the report's pointe from 30 to 330 makes good 300 of both, so its
    // prevu needs just 80 more, from 10 to 90. Engage stays 20.
    ExpectSame(Balances(), before, "balances after a preceding year");
    // Report + balances before − balances after, amount by amount.
    ExpectSame(Report(), MontantSet{10 + 80, 20, 30 + 300}, "report after a preceding year");
    EXPECT_TRUE(Imported());
    // One Undo takes the operations and the moved amounts back together.
    ASSERT_TRUE(list->GetUndoHandler().UndoLastAction());
    // Three are left, not one: the undo takes back the second import and leaves the first.
    EXPECT_EQ(CountOperations(), 3);
    ExpectSame(Report(), MontantSet{10, 20, 30}, "report after Undo");
    ASSERT_TRUE(list->GetUndoHandler().RedoLastAction());
    EXPECT_EQ(CountOperations(), 5);
    ExpectSame(Report(), MontantSet{10 + 80, 20, 30 + 300}, "report after Redo");
    ExpectSame(Balances(), before, "balances after Redo");
    a.GetQuitButton()->ActionFromPeer();
}

TEST_F(QLM3CompteImportAssistantTest, ACancelledChoiceOrAnAccountWithoutRegisterChangesNothing)
{
    compte.SetReport(MontantSet{1, 2, 3});
    const CPFileSpec last = Year("Courant 2024.cpt", {{"Courses", -80, kOpPointe}});
    QLMTestFilePanels panels({last});
    QLM3CompteImportAssistantForm& a = Open(QLM3CompteImportAssistantForm::kWithoutDevise);
    auto& page = ImportPage(a);
    // No register open: no file is asked for.
    page.GetImportButton()->ActionFromPeer();
    // The list of questions stays empty, so the check for a register comes before the file panel.
    EXPECT_TRUE(panels.asked.empty());

    OpenRegister();
    panels.cancelAll = true;
    const MontantSet before = Balances();
    page.GetImportButton()->ActionFromPeer();
    ASSERT_EQ(panels.asked.size(), 1u);
    // The panel opens in the account's folder.
    EXPECT_TRUE(std::filesystem::equivalent(panels.startFolders.at(0), Path("Courant.cpt").parent_path()));
    EXPECT_EQ(CountOperations(), 0);
    ExpectSame(Report(), MontantSet{1, 2, 3}, "report");
    ExpectSame(Balances(), before, "balances");
    EXPECT_TRUE(presenter.shown.empty());

    // A file that is no account: the register says so, and no success follows.
    std::ofstream(Path("Abîmé.cpt"), std::ios::binary) << "pas un compte";
    // These panels answer in place of the earlier ones, whose cancelAll is still on.
    QLMTestFilePanels damaged({Spec("Abîmé.cpt")});
    page.GetImportButton()->ActionFromPeer();
    EXPECT_EQ(CountOperations(), 0);
    ExpectSame(Report(), MontantSet{1, 2, 3}, "report after a damaged file");
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown.back(), Mac("Problème rencontré lors de l'import du compte."));
    a.GetQuitButton()->ActionFromPeer();
}

TEST_F(QLM3CompteImportAssistantTest, TheAccountsOwnFileIsRefusedAsTheCopiesRefuseIt)
{
    OpenRegister();
    Add(compte, {"Salaire", 1500, kOpPointe});
    // What a copy onto the account's own file tells.
    try {
        compte.CopyToFile(Spec("Courant.cpt"), DeviseCode(), 0);
    } catch (const CPException& e) {
        CPShowErrorAlert(e.GetCode(), e.GetMessage());
    }
    // One alert proves the copy did throw and gives a text to compare with; without this stop,
    // shown[0] could read past the end of an empty vector.
    ASSERT_EQ(presenter.shown.size(), 1u);
    const std::string copies = presenter.shown[0];
    presenter.shown.clear();

    QLM3CompteImportAssistantForm& a = Open(QLM3CompteImportAssistantForm::kWithoutDevise);
    auto& page = ImportPage(a);
    for (bool preceding : {false, true}) {
        Set(page.GetPrecedingButton(), preceding);
        // Both buttons are set on each pass, first for the following year, then for the preceding
        // one, so the refusal is checked for either choice.
        Set(page.GetFollowingButton(), !preceding);
        QLMTestFilePanels own({Spec("Courant.cpt")});
        page.GetImportButton()->ActionFromPeer();
        EXPECT_EQ(presenter.shown, std::vector<std::string>{copies}) << preceding;
        EXPECT_EQ(CountOperations(), 1) << preceding;
        // The salary was added straight to the account, not through the register, so an undo step
        // here could come only from the refused import.
        EXPECT_FALSE(list->GetUndoHandler().CanUndo()) << preceding;
        presenter.shown.clear();
    }
    a.GetQuitButton()->ActionFromPeer();
}

} // namespace

}  // namespace file_qlm3_compte_import_assistant_test
