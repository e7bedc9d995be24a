// The assistants of one account on real files: the setup assistant's pages
// (headings, carried-forward amount, imports from model files and from the
// group, the cheque mode's book), the working-history date and currency
// assistants, the piece-number update and the repair assistant.
#include "tests/editors/QLMAccountAssistantFixture.h"

#include "editors/QLMCompteConvertDeviseAssistant.h"
#include "editors/QLMCompteHistoriqueAssistant.h"
#include "editors/QLMPieceNumbers.h"
#include "editors/QLMRudavaRetupAssistant.h"
#include "records/CategorieRecords.h"
#include "records/MontantSet.h"
#include "records/UserCompteRecords.h"

#include <algorithm>
#include <filesystem>

namespace file_qlm_account_assistants_test {

namespace {

// Steps through the account assistants as a user would and checks what reaches the account: its
// categories, modes, report and operations, or the calls that QLMCopyingCompte records for dates
// and conversions. A test first fills what the form will read, such as model folders, the group's
// sets or the account's own sets, then opens the form, for the setup assistant at the page it
// needs, and presses its buttons. Alerts gather in presenter.shown, and answers to typed questions
// come from presenter.typed.
class QLMAccountAssistantsTest : public QLMAccountAssistantTest {
protected:
    QLMAccountAssistantsTest() : compte(MakeCompte("Courant.cpt")) {}

    QLMRudavaRetupAssistantForm& Setup(int16_t page)
    {
        auto* assistant = new QLMRudavaRetupAssistantForm(compte);
        assistant->SetFirstPage(page);
        assistant->Open(false);
        return *assistant;
    }
    static ResID Add(CPResourceSet& set, const char* name, const void* record, int32_t size)
    {
        Str255 text;
        CPUTF8StringToPString(name, text);
        const ResID id = set.NewUniqueId();
        set.AddResource(id, text, record, size);
        return id;
    }
    static std::vector<std::string> Names(CPResourceSet& set)
    {
        std::vector<std::string> names;
        // Indexes in a resource set start at 1, and the names come back in index order, which the
        // category import test relies on.
        for (int16_t p = 1, n = set.CountResources(); p <= n; ++p) {
            Str255 name;
            set.GetResourceName(set.GetIdAtIndex(p), name);
            names.push_back(CPUTF8Of(name));
        }
        return names;
    }
    static CPAssistantFormButton* Button(CPAssistantForm& a, const std::string& title)
    {
        return Titled<CPAssistantFormButton>(a, title);
    }
    // A models folder of that kind with tab/CR files of names under the schema's first field.
    void ModelFiles(int16_t kind, const std::vector<std::pair<std::string, std::string>>& files)
    {
        // Each file opens with the heading line Nom, then has one name per line ended by a
        // carriage return, so the lines given for Maison.txt make two names, Loyer and Courses.
        // The folder is registered under kind, so this must run before the form that looks for it
        // opens.
        const std::filesystem::path folder = Path("Modèles " + std::to_string(kind));
        std::filesystem::create_directories(folder);
        for (const auto& [name, lines] : files)
            std::ofstream(folder / name) << "Nom\r" << lines;
        CPFileSpec spec;
        CPUTF8PathToFileSpec(folder.string(), spec);
        assistantContainer.applicationFolders[kind] = spec;
    }

    QLMCopyingCompte& compte;
};

TEST_F(QLMAccountAssistantsTest, TheSetupPagesCountTheirStepsAndTheLastHasNoForwardStep)
{
    QLMRudavaRetupAssistantForm& a = Setup(1);
    // Eleven presses lead from page 1 to page 12. The opening page is not counted as a step, hence
    // page 4 is step 3 and page 12 is step 11 of 11.
    for (int16_t page = 1; page < 12; ++page) {
        EXPECT_EQ(Title(a.GetNextButton()), "Suite");
        if (page == 4) {
            EXPECT_EQ(Heading(a), "Étape 3 sur 11 : Catégories");
        }
        Next(a);
    }
    EXPECT_EQ(a.GetCurrentPageNumber(), 12);
    EXPECT_EQ(Heading(a), "Étape 11 sur 11 : C'est fini !");
    EXPECT_EQ(Title(a.GetNextButton()), "Fin");
    EXPECT_FALSE(a.GetNextButton()->IsEnabled());
    EXPECT_TRUE(a.GetBackButton()->IsEnabled());
    a.GetQuitButton()->ActionFromPeer();
}

TEST_F(QLMAccountAssistantsTest, TheCarriedForwardAmountIsZeroedOrMadeToMeetTheStatement)
{
    MontantSet report;
    report.Set(10, 20, 30);
    compte.SetReport(report);
    QLMRudavaRetupAssistantForm& a = Setup(3);
    Button(a, "Mettre à zéro")->ActionFromPeer();
    compte.GetReport(report);
    EXPECT_TRUE(report.IsZero());
    EXPECT_EQ(presenter.shown.back(), Mac("Le report du compte sera nul (nouveau compte bancaire)."));

    presenter.typed = "abc";
    Button(a, "Définir...")->ActionFromPeer();
    EXPECT_EQ(presenter.shown.back(), Mac("Montant incorrect !"));
    presenter.typed = "1234,56";
    Button(a, "Définir...")->ActionFromPeer();
    MontantSet balances;
    compte.GetSoldesCumules(balances);
    // The account has no operation, so the whole balance comes from the report: 0 + 1234.56. Just
    // the pointed amount has to carry it; prevu stays at the zero set earlier.
    EXPECT_NEAR(balances.pointe, 1234.56, 1e-9);
    compte.GetReport(report);
    EXPECT_EQ(report.prevu, 0.0);
    a.GetQuitButton()->ActionFromPeer();
}

TEST_F(QLMAccountAssistantsTest, CategoryFilesImportInLineOrderAndTheGroupsAddOnlyNewNames)
{
    ModelFiles(2, {{"Maison.txt", "Loyer\rCourses\r"}, {"Bureau.txt", "Papeterie\r"}, {"Note.rtf", "x\r"}});
    QLMRudavaRetupAssistantForm& a = Setup(4);
    auto* list = ItemsOf<CPAssistantFormList>(a).front();
    // Three files were written but two are offered: the .rtf one is left out.
    ASSERT_EQ(list->CountTexts(), 2u);
    Str255 line;
    list->GetText(0, line);
    EXPECT_EQ(CPUTF8Of(line), "Bureau");
    CPAssistantFormButton* add = Button(a, "Ajouter les catégories");
    EXPECT_FALSE(add->IsEnabled());
    list->SelectLine(0, true);
    list->SelectLine(1, true);
    EXPECT_TRUE(add->IsEnabled());
    add->ActionFromPeer();
    EXPECT_EQ(presenter.shown.back(), Mac("Les catégories sélectionnées ont été importées."));
    std::vector<std::string> names = Names(*compte.GetCategoriesSet());
    EXPECT_EQ(names, (std::vector<std::string>{"Papeterie", "Loyer", "Courses"}));

    Categorie category;
    InitCategorie(category);
    // Loyer is already in the account from the model files and Impôts is not, so one of the two
    // must be skipped and the other added.
    Add(*groupDoc->GetCategoriesSet(), "Loyer", &category, int32_t(sizeof(category)));
    Add(*groupDoc->GetCategoriesSet(), "Impôts", &category, int32_t(sizeof(category)));
    Set(Titled<CPAssistantFormRadioBtn>(a, "Reprendre les catégories du groupe"), true);
    add->ActionFromPeer();
    names = Names(*compte.GetCategoriesSet());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Loyer"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Impôts"), 1);
    EXPECT_EQ(presenter.shown.back(), Mac("Les catégories du groupe ont été ajoutées."));
    a.GetQuitButton()->ActionFromPeer();
}

TEST_F(QLMAccountAssistantsTest, TheVATPageTakesOneFileAndTheGroupsModesComeWithoutBookOrCard)
{
    ModelFiles(15, {{"Taux.txt", "Normal\r"}, {"Réduits.txt", "Réduit\r"}});
    QLMRudavaRetupAssistantForm& a = Setup(8);
    EXPECT_TRUE(ItemsOf<CPAssistantFormList>(a).front()->IsSingleSelection());
    // Three steps back lead from page 8 to page 5, whose list takes several files; the single
    // choice belongs to the page, not to every list.
    Back(a);
    Back(a);
    Back(a);
    EXPECT_EQ(a.GetCurrentPageNumber(), 5);
    EXPECT_FALSE(ItemsOf<CPAssistantFormList>(a).front()->IsSingleSelection());
    a.GetQuitButton()->ActionFromPeer();

    Mode mode;
    InitMode(mode);
    // The first four fields set here must not survive the copy; the colour is the control that
    // shows the rest of the record did come over.
    mode.Set(Mode::chequierID, int16_t(3));
    mode.Set(Mode::virementID, int16_t(2));
    mode.SetText(Mode::noCarte, std::string_view("4970123412345678"));
    mode.SetText(Mode::titulaireCarte, std::string_view("M. Martin"));
    mode.Set(Mode::colorID, int16_t(4));
    Add(*groupDoc->GetModesSet(), "Carte bleue", &mode, int32_t(sizeof(mode)));
    QLMRudavaRetupAssistantForm& modes = Setup(10);
    Set(Titled<CPAssistantFormRadioBtn>(modes, "Reprendre les modes du groupe"), true);
    Button(modes, "Ajouter les modes")->ActionFromPeer();
    CPResourceSet& set = *compte.GetModesSet();
    Str255 name;
    const ResID id = set.GetIdOfName(CPUTF8StringToPString("Carte bleue", name));
    ASSERT_NE(id, 0);
    Mode copied;
    set.ReadResource(id, &copied, int32_t(sizeof(copied)));
    // A chequierID names a book in the account's own set, so the group's 3 could point at no book
    // here, or at a wrong one.
    EXPECT_EQ(copied.Get(Mode::chequierID), 0);
    EXPECT_EQ(copied.Get(Mode::virementID), 0);
    EXPECT_EQ(copied.TextView(Mode::noCarte), "");
    EXPECT_EQ(copied.TextView(Mode::titulaireCarte), "");
    EXPECT_EQ(copied.Get(Mode::colorID), 4);
    modes.GetQuitButton()->ActionFromPeer();
}

TEST_F(QLMAccountAssistantsTest, LinkingTheChequeModeToABook)
{
    Mode mode;
    InitMode(mode);
    mode.Set(Mode::askForChequier, uint8_t(1));
    const ResID modeId = Add(*compte.GetModesSet(), "Chèque", &mode, int32_t(sizeof(mode)));
    Chequier book;
    InitChequier(book);
    const ResID bookId = Add(*compte.GetChequiersSet(), "Chéquier", &book, int32_t(sizeof(book)));
    QLMRudavaRetupAssistantForm& a = Setup(11);
    CPAssistantFormButton* link = Button(a, "Lier");
    EXPECT_TRUE(link->IsEnabled());
    link->ActionFromPeer();
    EXPECT_EQ(presenter.shown.back(), Mac("Le lien entre le mode Chèque et le chéquier Chéquier est établi."));
    // The form writes into the set, so the record is read again; the local copy still holds the
    // old values.
    compte.GetModesSet()->ReadResource(modeId, &mode, int32_t(sizeof(mode)));
    // The two settings exclude each other: linking stores the book's id and turns askForChequier
    // off, and the other button sets the id back to 0 and turns the question on.
    EXPECT_EQ(mode.Get(Mode::chequierID), bookId);
    EXPECT_EQ(mode.Get(Mode::askForChequier), 0);
    Button(a, "Lier à la saisie")->ActionFromPeer();
    compte.GetModesSet()->ReadResource(modeId, &mode, int32_t(sizeof(mode)));
    EXPECT_EQ(mode.Get(Mode::chequierID), 0);
    EXPECT_EQ(mode.Get(Mode::askForChequier), 1);
    a.GetQuitButton()->ActionFromPeer();
}

TEST_F(QLMAccountAssistantsTest, TheHistoryDateIsKeptOnlyWhenSuiteIsHit)
{
    {
        // No date: page 2 opens on "Pas de date..." with an empty field.
        auto* a = new QLMCompteHistoriqueAssistantForm(compte);
        a->Open(false);
        Next(*a);
        EXPECT_EQ(Titled<CPAssistantFormRadioBtn>(*a, "Pas de date d'historique de travail")->GetIntValue(), 1);
        Str255 text;
        ItemsOf<CPAssistantFormDateEditText>(*a).front()->GetText(text, 255);
        EXPECT_EQ(text[0], 0);
        Next(*a);
        // Leaving page 2 without a date still reports to the account, with date 0.
        EXPECT_EQ(compte.datesSet, std::vector<CPDate>{0});
    }
    compte.datesSet.clear();
    // historyDate is what the account answers; SetHistoriqueDate just records, so the account's
    // date stays 1 January 2024 through the rest of the test.
    compte.historyDate = CPMakeDate(1, 1, 2024);
    auto* a = new QLMCompteHistoriqueAssistantForm(compte);
    a->Open(false);
    Next(*a);
    EXPECT_EQ(Titled<CPAssistantFormRadioBtn>(*a, "Date d'historique :")->GetIntValue(), 1);
    EXPECT_EQ(ItemsOf<CPAssistantFormDateEditText>(*a).front()->GetDate(), CPMakeDate(1, 1, 2024));
    Set(Titled<CPAssistantFormRadioBtn>(*a, "Pas de date d'historique de travail"), true);
    // Going back drops the choice just made. A single 0 in datesSet at the end shows that the
    // first visit to page 2 stored nothing.
    Back(*a);
    Next(*a);
    // Back to page 2: it starts again from the account's date.
    EXPECT_EQ(Titled<CPAssistantFormRadioBtn>(*a, "Date d'historique :")->GetIntValue(), 1);
    Set(Titled<CPAssistantFormRadioBtn>(*a, "Pas de date d'historique de travail"), true);
    Next(*a);
    EXPECT_EQ(compte.datesSet, std::vector<CPDate>{0});
}

TEST_F(QLMAccountAssistantsTest, TheConversionOffersTheGroupsOtherCurrencies)
{
    CPResourceSet& devises = *groupDoc->GetDevisesSet();
    // Taken before the two currencies are added: the menu must then hold before + 2 - 1, as the
    // account's own currency is left out.
    const std::vector<std::string> before = Names(devises);
    Devise devise;
    InitDevise(devise);
    Add(devises, "USD", &devise, int32_t(sizeof(devise)));
    Add(devises, "CHF", &devise, int32_t(sizeof(devise)));
    auto* a = new QLMCompteConvertDeviseAssistantForm(compte);
    a->Open(false);
    auto* popUp = ItemsOf<CPAssistantFormPopUp>(*a).front();
    std::vector<std::string> offered;
    for (int16_t i = 1; i <= popUp->CountItems(); ++i) {
        Str255 text;
        popUp->GetItemText(i, text);
        offered.push_back(CPUTF8Of(text));
    }
    Str255 own;
    devises.GetResourceName(groupDoc->GetDeviseIdByCode(compte.GetDevise()), own);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), CPUTF8Of(own)), 0);
    EXPECT_EQ(offered.size(), before.size() + 1);
    // Menu items count from 1 while the vector counts from 0, hence the + 1. SendCommand then
    // passes the choice on as a click would.
    popUp->SetValue(int32_t(std::find(offered.begin(), offered.end(), "USD") - offered.begin() + 1));
    popUp->SendCommand();
    Next(*a);
    ASSERT_EQ(compte.conversions.size(), 1u);
    // The code for USD is padded with a space to four characters. The fixture's account records
    // the conversion without doing it, so no file is rewritten.
    EXPECT_EQ(compte.conversions[0].devise, DeviseCode::FromText("USD "));
    EXPECT_FALSE(compte.conversions[0].replace);
    EXPECT_TRUE(compte.conversions[0].open);
}

TEST_F(QLMAccountAssistantsTest, PieceNumbersComeFromTheLabelOrFromAnInvoiceNumber)
{
    QLMUserFacture invoice = MakeFacture("F2026-7", "Dupont", {100});
    uint32_t position = 0;
    groupDoc->AddFacture(invoice, position, false);
    struct Case {
        const char* libelle;
        double montant;
        const char* cheque;
        const char* piece;      // afterwards
        const char* label;      // afterwards
        const char* chequeAfter;
    };
    // A number in front of " - " moves to the piece and leaves the label: "1234 - Loyer" gives
    // 1234 and Loyer, but 123, a trailing number or AB12x stay put. CH1234 also empties a cheque
    // number of 1234. A cheque number equal to the invoice's moves to the piece for an amount of
    // 100, not for one of -100, and FA001 is then taken off the label. FA-1234 with cheque 234
    // stays whole.
    const Case cases[] = {
        {"1234 - Loyer", -500, "", "1234", "Loyer", ""},
        {"123 - x", -5, "", "", "123 - x", ""},
        {"Location materiel - 1234", -5, "", "", "Location materiel - 1234", ""},
        {"Abonnement12-x", -5, "", "", "Abonnement12-x", ""},
        {"CH1234 - Essence", -50, "1234", "CH1234", "Essence", ""},
        {"AB12x - Achat", -5, "", "", "AB12x - Achat", ""},
        {"Règlement", 100, "F2026-7", "F2026-7", "Règlement", ""},
        {"Achat", -100, "F2026-7", "", "Achat", "F2026-7"},
        {"FA-1234 - Vente", 100, "234", "", "FA-1234 - Vente", "234"},
        {"FA001 - Vente", 100, "F2026-7", "F2026-7", "Vente", ""},
    };
    for (const Case& c : cases) {
        Operation op;
        InitOperationForCompte(op, compte, false);
        op.SetText(Operation::libelle, Mac(c.libelle));
        op.Set(Operation::montant, c.montant);
        op.SetText(Operation::noCheque, std::string_view(c.cheque));
        uint32_t at = 0;
        compte.AddOperation(op, at, false);
    }
    QLMUpdatePieceNumbers(groupDoc.get(), compte);
    EXPECT_EQ(presenter.shown.back(), Mac("Mise à jour des no de pièce terminée !"));
    Operation op;
    uint32_t at = 0;
    size_t i = 0;
    // Walks the account and the table together, so the operations must come back in the order they
    // were added. The test on i keeps the index inside the table if there are more operations than
    // rows, and the count after the loop catches fewer.
    for (bool more = compte.GetFirstOperation(op, at); more && i < std::size(cases);
         more = compte.GetNextOperation(op, at), ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(op.TextView(Operation::noPiece), c.piece) << c.libelle;
        EXPECT_EQ(op.TextView(Operation::libelle), Mac(c.label)) << c.libelle;
        EXPECT_EQ(op.TextView(Operation::noCheque), c.chequeAfter) << c.libelle;
    }
    EXPECT_EQ(i, std::size(cases));
}

TEST_F(QLMAccountAssistantsTest, TheRepairAssistantRecomputesTheTotalsAndUpdatesThePiecesAsTicked)
{
    Operation op;
    InitOperationForCompte(op, compte, false);
    op.SetText(Operation::libelle, Mac("1234 - Loyer"));
    op.Set(Operation::montant, -500.0);
    uint32_t at = 0;
    compte.AddOperation(op, at, false);
    auto* totaux = dynamic_cast<QLMFileTestTotaux*>(compte.GetTotaux());
    ASSERT_NE(totaux, nullptr);
    // Both counts are taken before the first form opens; the checks below look at the change from
    // here, so earlier openings and additions do not matter.
    const int recomputes = totaux->recomputes, shown = assistantContainer.shown;
    auto piece = [&] {
        Operation read;
        uint32_t position = 0;
        compte.GetFirstOperation(read, position);
        return std::string(read.TextView(Operation::noPiece));
    };
    const std::string totals = "Ouvrir le compte et recalculer les totaux", pieces = "Mettre à jour les numéros de pièces";

    // "Quitter" does nothing; "Fin" as it opens recomputes and shows the account.
    auto* a = new QLMRepairAssistantForm(compte);
    a->Open(false);
    EXPECT_EQ(Heading(*a), "Bienvenue dans l'assistant de réparation de compte");
    EXPECT_EQ(Titled<CPAssistantFormCheckBox>(*a, totals)->GetIntValue(), 1);
    EXPECT_EQ(Titled<CPAssistantFormCheckBox>(*a, pieces)->GetIntValue(), 0);
    a->GetQuitButton()->ActionFromPeer();
    EXPECT_EQ(totaux->recomputes, recomputes);
    a = new QLMRepairAssistantForm(compte);
    a->Open(false);
    // The first page is also the last, so the forward button finishes at once with the boxes as
    // they stand: totals on, pieces off.
    Next(*a);
    EXPECT_EQ(totaux->recomputes, recomputes + 1);
    EXPECT_EQ(assistantContainer.shown, shown + 1);
    EXPECT_EQ(piece(), "");

    // The pieces alone: moved out of the label, the totals left alone.
    a = new QLMRepairAssistantForm(compte);
    a->Open(false);
    Set(Titled<CPAssistantFormCheckBox>(*a, totals), false);
    Set(Titled<CPAssistantFormCheckBox>(*a, pieces), true);
    Next(*a);
    EXPECT_EQ(piece(), "1234");
    EXPECT_EQ(presenter.shown.back(), Mac("Mise à jour des no de pièce terminée !"));
    // Still one more than at the start: both counts are those left by the second form, so this run
    // neither recomputed the totals nor showed the account.
    EXPECT_EQ(totaux->recomputes, recomputes + 1);
    EXPECT_EQ(assistantContainer.shown, shown + 1);
}

} // namespace

}  // namespace file_qlm_account_assistants_test
