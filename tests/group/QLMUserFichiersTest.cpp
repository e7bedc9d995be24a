// Files beside the group and its accounts: documents of sales documents,
// templates, statement folders and balance files.
#include "tests/group/QLMTestUserFile.h"

#include "core/CPDate.h"
#include "tests/core/CPFileTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Each test gets a group rooted in a fresh temporary folder. Make puts real files there, Spec
// names them for the group's calls, and the results are checked on disk as well as through the
// returned specs.
class QLMUserFichiers : public ::testing::TestWithParam<QLMTestGroupKind> {
protected:
    QLMUserFichiers() : fGroup(MakeTestGroup(GetParam(), Services(), temp.Path(), true)), group(*fGroup) {}
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        return services;
    }
    // Gives back the absolute path, so a caller can replace the placeholder content.
    fs::path Make(const fs::path& relative, bool folder = false)
    {
        const fs::path path = temp.Path() / relative;
        // Parents are created for files too, so making F7.pages/index.xml also makes the F7.pages
        // package folder.
        fs::create_directories(path.parent_path());
        if (folder)
            fs::create_directories(path);
        else
            CPWriteTextFile(path, "x");
        return path;
    }
    CPFileSpec Spec(const fs::path& relative) { return temp.Spec(relative.string()); }
    static std::string Name(const CPFileSpec& spec) { return CPGetUTF8FileName(spec, true); }
    std::string Find(const CPFileSpec& folder, const char* base)
    {
        CPFileSpec out;
        // "(none)" stands for a refusal, so one comparison covers both the result and the name.
        // The temporary CPPString lives until the end of the full expression, which keeps its
        // pointer valid during the call.
        return group.FindDocumentFile(folder, CPPString(base).GetPtr(), out) ? Name(out) : "(none)";
    }

    // Members are built in this order: temp and container must come before fGroup, whose
    // construction uses the folder's path and the container's address, and group refers to what
    // fGroup owns. Destruction runs the other way, so the group goes before both.
    CPTemporaryFolder temp;
    QLMTestUserContainer container;
    std::unique_ptr<QLMUserPreferences> fGroup;
    QLMUserPreferences& group;
    // Records the prompts and the names offered. chosen is the answer, counted from 1, and 0
    // cancels.
    QLMTestDialogs dialogs;
};

} // namespace

TEST_P(QLMUserFichiers, DocumentFilesAreFoundByTheirExactBase)
{
    Make("d/F1.pdf");
    Make("d/F1.xls");
    Make("d/F2.odt");
    // There is no F3 file, so a search by prefix would wrongly return this one for F3.
    Make("d/F30.pdf");
    Make("d/F4.pages", true);
    Make("d/F5");
    const CPFileSpec folder = Spec("d");
    EXPECT_EQ(Find(folder, "F1"), "F1.xls"); // ".xls" is tried before ".pdf"
    EXPECT_EQ(Find(folder, "F2"), "F2.odt"); // any other extension through the walk
    EXPECT_EQ(Find(folder, "F3"), "(none)"); // F30 is not a document of F3
    EXPECT_EQ(Find(folder, "F4"), "F4.pages"); // a package
    EXPECT_EQ(Find(folder, "F5"), "F5");
    // An empty base matches nothing, even though the folder holds files.
    EXPECT_EQ(Find(folder, ""), "(none)");
}

TEST_P(QLMUserFichiers, ABaseNameIsOnePathComponent)
{
    // Lies just above d, so joining "../Secret" to the folder would reach a file that exists.
    Make("Secret.pdf");
    Make("d/x.pdf");
    const CPFileSpec folder = Spec("d");
    EXPECT_EQ(Find(folder, "../Secret"), "(none)");
    EXPECT_EQ(Find(folder, ".."), "(none)");
    CPFileSpec out;
    // The source is a valid name here, so it is the new name that gets refused, and x.pdf must
    // stay in place.
    EXPECT_FALSE(group.RenameDocumentFile(folder, CPPString("x").GetPtr(), CPPString("../y").GetPtr(), out));
    EXPECT_TRUE(fs::exists(temp.Path() / "d/x.pdf"));
}

TEST_P(QLMUserFichiers, F1AndF10StayApartInFindRenameAndDelete)
{
    Make("d/F1.odt");
    Make("d/F10.odt");
    const CPFileSpec folder = Spec("d");
    EXPECT_EQ(Find(folder, "F1"), "F1.odt");
    EXPECT_EQ(Find(folder, "F10"), "F10.odt");
    CPFileSpec out;
    // The new name is a base only; the file keeps its own extension and becomes F2.odt.
    ASSERT_TRUE(group.RenameDocumentFile(folder, CPPString("F1").GetPtr(), CPPString("F2").GetPtr(), out));
    EXPECT_EQ(Name(out), "F2.odt");
    EXPECT_TRUE(fs::exists(temp.Path() / "d/F10.odt"));
    // F1 no longer exists after the rename, and F10 must not be taken for it.
    EXPECT_FALSE(group.RenameDocumentFile(folder, CPPString("F1").GetPtr(), CPPString("F3").GetPtr(), out));
    // F10 is already there, and a rename does not replace an existing document.
    EXPECT_FALSE(group.RenameDocumentFile(folder, CPPString("F2").GetPtr(), CPPString("F10").GetPtr(), out));
    EXPECT_FALSE(group.DeleteDocumentFile(folder, CPPString("F1").GetPtr()));
    EXPECT_TRUE(group.DeleteDocumentFile(folder, CPPString("F2").GetPtr()));
    EXPECT_FALSE(fs::exists(temp.Path() / "d/F2.odt"));
    EXPECT_TRUE(fs::exists(temp.Path() / "d/F10.odt"));
}

TEST_P(QLMUserFichiers, APackageIsRemovedOnlyInsideTheDocumentsFolder)
{
    Make("ailleurs/F7.pages/index.xml");
    // A plain file in an arbitrary folder can be deleted, as the F1 and F10 test shows, but a
    // package is a whole folder tree and is refused here. The same package name is removed once it
    // lies under the invoices folder.
    EXPECT_FALSE(group.DeleteDocumentFile(Spec("ailleurs"), CPPString("F7").GetPtr()));
    EXPECT_TRUE(fs::exists(temp.Path() / "ailleurs/F7.pages/index.xml"));
    CPFileSpec invoices;
    ASSERT_TRUE(group.GetInvoicesFolder(invoices));
    EXPECT_EQ(CPFileSpecToUTF8Path(invoices), (temp.Path() / "Documents/Factures").string());
    Make("Documents/Factures/F7.pages/index.xml");
    CPFileSpec found;
    EXPECT_TRUE(group.FindInvoiceDocument(CPPString("F7").GetPtr(), &found));
    EXPECT_TRUE(group.DeleteDocumentFile(invoices, CPPString("F7").GetPtr()));
    EXPECT_FALSE(fs::exists(temp.Path() / "Documents/Factures/F7.pages"));
    // An empty name is not found, and no spec has to be supplied to ask.
    EXPECT_FALSE(group.FindInvoiceDocument(CPPString("").GetPtr(), nullptr));
}

TEST_P(QLMUserFichiers, OpeningEntriesFileName)
{
    CPFileSpec spec;
    // CPMakeDate takes day, month, year, while the file name has year, month, day without leading
    // zeros: 5 March 2024 gives 2024-3-5.
    ASSERT_TRUE(group.MakeOpeningEntriesFileSpec(CPMakeDate(5, 3, 2024), spec));
    EXPECT_EQ(CPFileSpecToUTF8Path(spec), (temp.Path() / "Documents/A Nouveaux/AN 2024-3-5.txt").string());
}

TEST_P(QLMUserFichiers, TemplatesOfAKind)
{
    Make("app/devis/Devis simple.odt");
    Make("app/devis/.DS_Store");
    Make("app/devis/sous/x.odt");
    // The application's templates for kind 18. Asking for the group's folder copies them into its
    // own Devis folder, leaving out the hidden file and the subfolder.
    container.applicationFolders[18] = Spec("app/devis");
    CPFileSpec folder;
    ASSERT_TRUE(group.GetTemplateFolder(18, folder));
    const fs::path devis = temp.Path() / "Documents" / "Mod\xC3\xA8les" / "Devis";
    EXPECT_EQ(CPFileSpecToUTF8Path(folder), devis.string());
    EXPECT_TRUE(fs::exists(devis / "Devis simple.odt"));
    EXPECT_FALSE(fs::exists(devis / ".DS_Store"));
    EXPECT_FALSE(fs::exists(devis / "sous"));
    // Neither 4 nor 25 is a kind with a template folder.
    EXPECT_FALSE(group.GetTemplateFolder(4, folder));
    EXPECT_FALSE(group.GetTemplateFolder(25, folder));

    // One template and the take-single flag: no dialog; hidden and "_" files never offered.
    Make("Documents/Mod\xC3\xA8les/Devis/_brouillon.odt");
    Make("Documents/Mod\xC3\xA8les/Devis/.cache");
    CPFileSpec chosen;
    ASSERT_TRUE(group.ChooseTemplate(18, chosen, false, true));
    EXPECT_EQ(Name(chosen), "Devis simple.odt");
    EXPECT_TRUE(dialogs.prompts.empty());

    Make("Documents/Mod\xC3\xA8les/Devis/Avoir.odt");
    // A folder with the .pages extension is offered as a template; the plain folder made next is
    // not.
    Make("Documents/Mod\xC3\xA8les/Devis/Lettre.pages", true);
    Make("Documents/Mod\xC3\xA8les/Devis/Dossier", true);
    // With three templates the take-single flag no longer avoids the dialog. The names are offered
    // in order, so 2 picks "Devis simple.odt".
    dialogs.chosen = 2;
    ASSERT_TRUE(group.ChooseTemplate(18, chosen, false, true));
    EXPECT_EQ(Name(chosen), "Devis simple.odt");
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(dialogs.choices, (std::vector<std::string>{"Avoir.odt", "Devis simple.odt", "Lettre.pages"}));
    // Cancelling the dialog makes the choice fail.
    dialogs.chosen = 0;
    EXPECT_FALSE(group.ChooseTemplate(18, chosen, false, false));
}

TEST_P(QLMUserFichiers, StatementFileNamesTakeTheNextNumber)
{
    Make("Courant.cpt");
    const CPFileSpec compte = Spec("Courant.cpt");
    // Number 1 is taken, so the next statement must get 2.
    Make("Courant.cpt (Relev\xC3\xA9s)/Relev\xC3\xA9s Internet/Relev\xC3\xA9 principal 1.ofx");
    Str255 name;
    // name goes in as the downloaded file's name and comes back as the name to use; of the
    // original, the extension is what remains.
    CPSetPString(name, "telechargement.ofx");
    CPFileSpec spec;
    ASSERT_TRUE(group.MakeStatementFileSpec(compte, name, spec));
    EXPECT_EQ(CPPStringToUTF8String(name), "Relev\xC3\xA9 principal 2.ofx");
    EXPECT_EQ(Name(spec), "Relev\xC3\xA9 principal 2.ofx");

    // Cards: the folder is not created, an empty card name is refused.
    CPSetPString(name, "carte.qif");
    EXPECT_FALSE(group.MakeCardStatementFileSpec(compte, CPPString("").GetPtr(), name, spec));
    ASSERT_TRUE(group.MakeCardStatementFileSpec(compte, CPPString("Visa").GetPtr(), name, spec));
    // Card statements have their own numbering, which starts at 1 because no Visa file exists, and
    // the number follows the card name without a space.
    EXPECT_EQ(Name(spec), "Relev\xC3\xA9 carte Visa1.qif");

    std::vector<CPFileSpec> files;
    group.ListStatementFiles(compte, files);
    // The two specs made above are names without files, so the list still holds the single
    // statement written by Make.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Name(files[0]), "Relev\xC3\xA9 principal 1.ofx");
    group.DeleteFiles(files);
    // files still holds the deleted entry, so the call must also empty the list it is given.
    group.ListStatementFiles(compte, files);
    EXPECT_TRUE(files.empty());
}

TEST_P(QLMUserFichiers, TheStatementsFolderNameIsCutTo31Characters)
{
    const std::string account = "Compte courant joint Dupont";  // 26 characters
    Make(account + ".cpt");                                      // 30 with the extension
    CPFileSpec folder;
    ASSERT_TRUE(group.GetStatementsFolder(Spec(account + ".cpt"), folder, true));
    // The length byte of a Pascal string counts Mac Roman bytes, where é takes one; in UTF-8 the
    // same name is one byte longer.
    Str255 name;
    ASSERT_TRUE(CPGetFileName(folder, name, true));
    EXPECT_EQ(name[0], 31);
    // The suffix " (Relevés)" takes 10 of the 31 characters, which leaves 21 for the account's
    // name. The cut falls just after a space, hence the two spaces in a row.
    EXPECT_EQ(CPPStringToUTF8String(name), "Compte courant joint  (Relev\xC3\xA9s)");
    CPFileSpec missing;
    // With false the folder is not created, and none exists for this account.
    EXPECT_FALSE(group.GetStatementsFolder(Spec("Autre.cpt"), missing, false));
}

// What an account asks of its group: the PDF statements folder and a file in it.
TEST_P(QLMUserFichiers, AnAccountsPdfStatementsAreInItsStatementsFolder)
{
    Make("Courant.cpt");
    QLMCompteGroup& asked = group;
    CPFileSpec folder;
    // The account file exists but its statements folder does not yet. Asking for a file in it,
    // below, creates the folder, so the same question then succeeds.
    EXPECT_FALSE(asked.GetRelevesFolder(Spec("Courant.cpt"), folder, false));
    CPFileSpec file;
    // \216 is é in Mac Roman, the encoding of the Pascal strings; the path on disk has it in
    // UTF-8. The .pdf extension is added by the call.
    ASSERT_TRUE(asked.GetRelevePDFFile(Spec("Courant.cpt"), CPPString("Relev\216 mars").GetPtr(), file));
    EXPECT_EQ(fs::path(CPFileSpecToUTF8Path(file)),
              temp.Path() / "Courant.cpt (Relev\xC3\xA9s)" / "Relev\xC3\xA9s PDF" / "Relev\xC3\xA9 mars.pdf");
    ASSERT_TRUE(asked.GetRelevesFolder(Spec("Courant.cpt"), folder, false));
    EXPECT_EQ(fs::path(CPFileSpecToUTF8Path(folder)), fs::path(CPFileSpecToUTF8Path(file)).parent_path());
    // A name is one file of the folder, never a way out of it.
    EXPECT_FALSE(asked.GetRelevePDFFile(Spec("Courant.cpt"), CPPString("../../x").GetPtr(), file));
}

TEST_P(QLMUserFichiers, TheStatementBalanceIsWrittenReadAndDeleted)
{
    Make("Courant.cpt");
    const CPFileSpec compte = Spec("Courant.cpt");
    group.SetDecimals(2);
    CPDate date = 0;
    double amount = 0;
    // Nothing is written yet, so the read fails.
    EXPECT_FALSE(group.ReadStatementBalance(compte, date, amount, false));
    ASSERT_TRUE(group.WriteStatementBalance(compte, CPMakeDate(28, 2, 2024), -1234.5));
    // Two records in the downloaded statements' folder, each ended by CR.
    const fs::path balance = temp.Path() / "Courant.cpt (Relev\xC3\xA9s)" / "Relev\xC3\xA9s Internet" / "Solde.txt";
    const std::string bytes = CPReadTextFile(balance);
    // The date is day/month/year on two digits, and the amount has a decimal comma and the two
    // decimals set above, so -1234.5 is written as -1234,50.
    EXPECT_EQ(bytes, "28/02/24\r-1234,50\r");
    ASSERT_TRUE(group.ReadStatementBalance(compte, date, amount, false));
    EXPECT_TRUE(CPDatesEqual(date, CPMakeDate(28, 2, 2024), false));
    EXPECT_EQ(amount, -1234.5);
    // The last argument deletes the file once it is read: this call still succeeds, and the one
    // after it finds nothing.
    ASSERT_TRUE(group.ReadStatementBalance(compte, date, amount, true));
    EXPECT_FALSE(group.ReadStatementBalance(compte, date, amount, false));
}

TEST_P(QLMUserFichiers, PdfStatementFiles)
{
    Make("Courant.cpt");
    CPFileSpec spec;
    ASSERT_TRUE(group.MakePdfStatementFileSpec(Spec("Courant.cpt"), CPPString("Mars").GetPtr(), spec));
    EXPECT_EQ(CPFileSpecToUTF8Path(spec),
              (temp.Path() / "Courant.cpt (Relev\xC3\xA9s)" / "Relev\xC3\xA9s PDF" / "Mars.pdf").string());
    EXPECT_FALSE(group.MakePdfStatementFileSpec(Spec("Courant.cpt"), CPPString("../Mars").GetPtr(), spec));
}

namespace {
// Writes the template's name into the document it makes.
class TestFiller : public CPDocVariablesProvider {
public:
    bool GetDocVariableValue(ConstStringPtr, StringPtr, int16_t) override { return false; }
    bool MakeDocument(const CPFileSpec& templateFile, const CPFileSpec& output) override
    {
        // Recorded on each call, so a test can tell which template was used and how many times a
        // document was made.
        made.push_back(CPGetUTF8FileName(templateFile, true));
        // The output has to exist on disk, or the next call for the same number would make the
        // document again instead of opening it.
        CPWriteTextFile(CPFileSpecToUTF8Path(output), made.back());
        return true;
    }
    std::vector<std::string> made;
};
} // namespace

TEST_P(QLMUserFichiers, AnInvoiceDocumentIsOpenedOrMadeFromTheSingleTemplate)
{
    TestFiller filler;
    Make("Documents/Mod\xC3\xA8les/Factures/Facture.odt");
    // The third argument allows the document to be made. Without it, a number that has no document
    // yet fails.
    EXPECT_FALSE(group.MakeInvoiceDocument(CPPString("F1").GetPtr(), true, false, nullptr, &filler));
    ASSERT_TRUE(group.MakeInvoiceDocument(CPPString("F1").GetPtr(), true, true, nullptr, &filler));
    EXPECT_EQ(filler.made, (std::vector<std::string>{"Facture.odt"}));
    // The document takes the template's extension.
    EXPECT_TRUE(fs::exists(temp.Path() / "Documents/Factures/F1.odt"));
    // Made once: the next call opens it.
    ASSERT_TRUE(group.MakeInvoiceDocument(CPPString("F1").GetPtr(), true, true, nullptr, &filler));
    EXPECT_EQ(filler.made.size(), 1u);
    // Once after it was made and once when it was found again.
    EXPECT_EQ(container.opened.size(), 2u);
    EXPECT_FALSE(group.MakeInvoiceDocument(CPPString("../F1").GetPtr(), true, true, nullptr, &filler));
    EXPECT_FALSE(group.MakeQuoteDocument(CPPString("D1").GetPtr(), true, true, nullptr, &filler)); // no template
}

// A ".pages" folder makes an invoice; the one chosen for a quote or a delivery
// note is refused, as is a template the filling refuses: each said once with
// its name, and nothing is made.
TEST_P(QLMUserFichiers, AFolderTemplateMakesOnlyAnInvoiceAndATemplateRefusedIsSaidOnce)
{
    TestFiller filler;
    Make("Documents/Mod\xC3\xA8les/Devis/Devis.pages", true);
    Make("Documents/Mod\xC3\xA8les/Bons de livraison/Livraison.pages", true);
    Make("Documents/Mod\xC3\xA8les/Factures/Facture.pages", true);
    const std::string why = " » ne peut pas être rempli : seules les factures sont faites à partir d'un dossier « .pages ».";
    for (const bool quote : {true, false}) {
        // A new presenter for each turn, so that shown holds the messages of that one call and a
        // repeated message would be noticed.
        CPRecordingPresenter user;
        const CPPString number("N1");
        EXPECT_FALSE(quote ? group.MakeQuoteDocument(number.GetPtr(), true, true, nullptr, &filler)
                           : group.MakeDeliveryNoteDocument(number.GetPtr(), true, true, nullptr, &filler));
        // The source text is UTF-8 while messages are shown in Mac Roman, so the expected text is
        // converted before the comparison.
        EXPECT_EQ(user.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(
                                  "Le modèle « " + std::string(quote ? "Devis" : "Livraison") + ".pages" + why)});
    }
    EXPECT_TRUE(filler.made.empty());
    {
        CPRecordingPresenter user;
        ASSERT_TRUE(group.MakeInvoiceDocument(CPPString("F1").GetPtr(), true, true, nullptr, &filler));
        EXPECT_EQ(filler.made, (std::vector<std::string>{"Facture.pages"}));
        EXPECT_TRUE(user.shown.empty());
    }
    // A template the filling refuses: its word alone, and no document.
    fs::remove_all(temp.Path() / "Documents/Mod\xC3\xA8les/Devis/Devis.pages");
    // Make writes its placeholder first and the XML then replaces it: well formed, but in none of
    // the formats that can be filled.
    CPWriteTextFile(Make("Documents/Mod\xC3\xA8les/Devis/Devis.xml"), "<?xml version=\"1.0\"?><devis/>");
    // Unlike TestFiller, this class leaves MakeDocument to the base class, so the real filling
    // runs and refuses the template.
    class Filling : public CPDocVariablesProvider {
        bool GetDocVariableValue(ConstStringPtr, StringPtr, int16_t) override { return false; }
    } filling;
    CPRecordingPresenter user;
    EXPECT_FALSE(group.MakeQuoteDocument(CPPString("D1").GetPtr(), true, true, nullptr, &filling));
    EXPECT_EQ(user.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(
                              "Le modèle « Devis.xml » ne peut pas être rempli : ce fichier XML n'est ni un document "
                              "Word ou Excel enregistré en XML, ni un document OpenDocument à plat.")});
    // is_empty throws on a missing path, so the folder itself must exist with no partial document
    // left in it.
    EXPECT_TRUE(fs::is_empty(temp.Path() / "Documents/Devis"));
}

// The chooser opens on the template of the document's kind, whatever the folder's order ("Avoir" comes
// first), then on the one last chosen for that kind; a credit note has its own.
TEST_P(QLMUserFichiers, TheTemplateChooserOpensOnTheKindsTemplateThenOnTheLastChosen)
{
    TestFiller filler;
    Make("Documents/Mod\xC3\xA8les/Factures/Avoir.fodt");
    Make("Documents/Mod\xC3\xA8les/Factures/Facture.fodt");
    Make("Documents/Mod\xC3\xA8les/Factures/Facture export.fodt");
    Make("Documents/Mod\xC3\xA8les/Devis/Autre devis.fodt");
    Make("Documents/Mod\xC3\xA8les/Devis/Devis.fodt");
    // Both numbers are positions in the offered list, counted from 1, and a chosen of 0 cancels.
    // The invoice list is Avoir, Facture export, Facture: the first step opens on 3 and takes 2,
    // so the next invoice opens on 2. The credit note and quotes in between do not change that, as
    // the last step shows.
    const struct {
        const char* shown;
        bool quote, creditNote;
        int16_t chosen, preselected;
    } steps[] = {
        {"an invoice", false, false, 2, 3},    {"the next invoice", false, false, 0, 2},
        {"a credit note", false, true, 0, 1},  {"a quote", true, false, 1, 2},
        {"the next quote", true, false, 0, 1}, {"an invoice again", false, false, 0, 2},
    };
    int number = 0;
    for (const auto& step : steps) {
        dialogs.chosen = step.chosen;
        // A new number for each step, since a document that already exists would be opened without
        // asking for a template.
        const CPPString name(("N" + std::to_string(++number)).c_str());
        if (step.quote)
            group.MakeQuoteDocument(name.GetPtr(), false, true, nullptr, &filler);
        else
            group.MakeInvoiceDocument(name.GetPtr(), false, true, nullptr, &filler, step.creditNote);
        // The result of the call is not checked because the cancelled steps make nothing. The
        // chooser must have run, though, before back() may be used.
        ASSERT_FALSE(dialogs.preselected.empty()) << step.shown;
        EXPECT_EQ(dialogs.preselected.back(), step.preselected) << step.shown;
    }
    // The two steps with a chosen position made a document; the four cancelled ones did not.
    EXPECT_EQ(filler.made, (std::vector<std::string>{"Facture export.fodt", "Autre devis.fodt"}));
}

QLM_GROUP_KINDS(QLMUserFichiers);
