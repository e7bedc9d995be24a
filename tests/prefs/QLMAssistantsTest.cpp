// The assistants that set a group up, on a real company file: the new-group
// assistant's currencies page over a folder of model files, the page order
// of the new-accounts assistant and its folder page, the import assistant's
// file pages, and what finishing the new-accounts one makes through the
// application.
#include "tests/app/QLMTestSettingsFolder.h"
#include "tests/editors/QLMAccountAssistantFixture.h"
#include "tests/prefs/QLMPrefsFixture.h"

#include "account/QLMCompteTotaux.h"
#include "app/QLMContainer.h"
#include "core/CPStringLists.h"
#include "documents/QLM3Compte.h"
#include "group/QLMArticlesSubResourceSet.h"
#include "records/Categorie.h"
#include "records/UserTiers.h"
#include "prefs/QLMGroupAssistants.h"
#include "prefs/QLMNewGroupAssistantForm.h"
#include "prefs/QLMPrefsText.h"
#include "prefs/QLMUserImportRudavarAssistantForm.h"
#include "prefs/QLMUserNewRudavarAssistantForm.h"
#include "storage/CPResourceSet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Base of every test class here. It gives the assistants a documents folder of their own and reads
// their controls back as UTF-8 strings, so that a row, a title or an alert compares directly with
// a literal.
class QLMAssistantsTest : public QLMAccountAssistantTest {
protected:
    QLMAssistantsTest()
    {
        // The folder exists and the variable points to it before a test body opens an assistant,
        // because the last page proposes a destination under the documents folder and the tests
        // look for it under Path("Documents").
        const std::string documents = Path("Documents").string();
        std::filesystem::create_directories(documents);
        ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    }
    // The variable belongs to the process, not to the fixture, so it would otherwise still point
    // to this test's folder when the next one runs.
    ~QLMAssistantsTest() override { ::unsetenv("XDG_DOCUMENTS_DIR"); }

    // A model currency file as the starter files write it: file-encoded lines ending in CR.
    void WriteDevise(const std::string& code, const std::string& name)
    {
        // Creating a folder that exists already is no error, so a test can call this once per
        // currency and fill the same folder.
        std::filesystem::create_directories(Path("Devises"));
        std::string bytes;
        for (const std::string& line : {std::string("Nom\tTaux\tBase\tMonnaie\tSymbol"),
                                        code + "\t108\t100\t" + name + "\t" + code}) {
            bytes += Mac(line);
            bytes += '\r';
        }
        // Binary mode keeps the CR bytes as they are. The stream is a temporary, closed at the end
        // of the statement, so the file is complete before an assistant reads the folder. The file
        // name less its extension is what the list shows: "USD" and "Dollar américain" give the
        // row "USD Dollar américain".
        std::ofstream(Path("Devises") / (code + " " + name + ".txt"), std::ios::binary) << bytes;
    }
    // Opens the new-group assistant on the fixture's group. The fixture keeps no pointer to the
    // form, so the returned reference is a caller's only hold on it, and no test uses it once the
    // form is finished or quit.
    QLMNewGroupAssistantForm& StartGroup()
    {
        auto* assistant = new QLMNewGroupAssistantForm(
            *groupDoc,
            [this](int16_t kind, CPFileSpec& out) {
                // The folder is filled in for whatever kind is asked, but only kind 1, the
                // currencies, is answered with true. The other model pages are told that there is
                // no folder.
                out = Spec("Devises");
                return kind == 1;
            },
            [this] { ++firstComptes; });
        assistant->Open(false);
        return *assistant;
    }
    // Expectations that go through this follow the string lists instead of repeating their
    // wording, so a reworded text does not break them.
    static std::string Text(int16_t list, int16_t item)
    {
        Str255 text;
        return CPUTF8Of(CPGetIndString(list, item, text));
    }
    // Row numbers start at 0 and the order is the one shown, so an index into the result is also
    // the row to give to SelectLine.
    static std::vector<std::string> Rows(CPAssistantFormList& list)
    {
        std::vector<std::string> rows;
        for (uint32_t row = 0; row < list.CountTexts(); ++row) {
            Str255 text;
            list.GetText(int32_t(row), text);
            rows.push_back(CPUTF8Of(text));
        }
        return rows;
    }
    // The line number is both result and cursor: the first call sets it and each following call
    // moves on from it. When the first call finds nothing the result is empty.
    static std::vector<int32_t> Selected(CPAssistantFormList& list)
    {
        std::vector<int32_t> rows;
        int32_t line = -1;
        for (bool more = list.FirstSelectedLine(line); more; more = list.NextSelectedLine(line))
            rows.push_back(line);
        return rows;
    }
    // The group files a currency under its code alone, so the lookup takes "USD" and not the whole
    // row text.
    bool HasDevise(const std::string& code) { return groupDoc->GetDevisesSet()->HasNamedResource(QLMPrefsText(code)); }
    // Two steps stand for a user's typing: the control receives the text, then it is told of the
    // change as its native peer would tell it.
    static void TypeInto(CPTextControl* field, const std::string& utf8)
    {
        Str255 text;
        field->SetText(CPUTF8StringToPString(utf8, text), -1, false);
        field->TextChangedFromPeer(utf8);
    }

    // What the pages ask and note.
    QLMPasswordPresenter alerts;
    // Counts the calls of the third callback that StartGroup hands over, the one that leads to a
    // first account.
    int firstComptes = 0;
};

TEST_F(QLMAssistantsTest, TheCurrenciesPageSortsItsRowsAndEachRowImportsItsOwnFile)
{
    // Written in an order that is not the sorted one, so that a list left in the order of creation
    // would fail the comparison of rows.
    WriteDevise("USD", "Dollar américain");
    WriteDevise("CHF", "Franc suisse");
    WriteDevise("GBP", "Livre sterling");
    QLMNewGroupAssistantForm& a = StartGroup();
    Next(a);
    Next(a);
    ASSERT_EQ(a.GetCurrentPageNumber(), 3);
    // The heading counts one less than the page number: page 3 is step 2, as the opening page is
    // not a step.
    EXPECT_EQ(Heading(a), "Étape 2 sur 4 : Devises");
    auto& list = *ItemsOf<CPAssistantFormList>(a).front();
    EXPECT_EQ(Rows(list),
              (std::vector<std::string>{"CHF Franc suisse", "GBP Livre sterling", "USD Dollar américain"}));
    // The last row names the last file of the sorted list, whatever the folder gave first.
    list.SelectLine(2, true);
    auto* add = ItemsOf<CPAssistantFormButton>(a).front();
    add->ActionFromPeer();
    EXPECT_TRUE(HasDevise("USD"));
    // These two catch rows sorted without their files. With the files still in the order written
    // (USD, CHF, GBP), row 2 would read "USD Dollar américain" and import GBP.
    EXPECT_FALSE(HasDevise("CHF"));
    EXPECT_FALSE(HasDevise("GBP"));
    a.Finish(false);
}

TEST_F(QLMAssistantsTest, UntouchedTheAddButtonImportsEveryCurrencyThenSaysSo)
{
    WriteDevise("USD", "Dollar américain");
    WriteDevise("CHF", "Franc suisse");
    QLMNewGroupAssistantForm& a = StartGroup();
    Next(a);
    Next(a);
    auto& list = *ItemsOf<CPAssistantFormList>(a).front();
    // Nothing selected stands for everything: the button is enabled all the same, its title speaks
    // of the currencies in general, and pressing it imports both files.
    EXPECT_TRUE(Selected(list).empty());
    auto* add = ItemsOf<CPAssistantFormButton>(a).front();
    EXPECT_EQ(Title(add), "Ajouter les devises");
    EXPECT_TRUE(add->IsEnabled());
    add->ActionFromPeer();
    EXPECT_TRUE(HasDevise("USD"));
    EXPECT_TRUE(HasDevise("CHF"));
    // The whole vector is compared, so the note must come once for the press and not once for each
    // file. Notes are held in the file encoding, hence Mac.
    EXPECT_EQ(alerts.notes, std::vector<std::string>{Mac("Les devises sélectionnées ont été ajoutées.")});
    a.Finish(false);
}

TEST_F(QLMAssistantsTest, ACurrencyTheGroupHoldsIsChosenAlready)
{
    WriteDevise("USD", "Dollar américain");
    WriteDevise("EUR", "Euro");
    // Whether a fresh group holds EUR is decided outside this test. Without it there is nothing to
    // preselect, so the test is skipped instead of failing.
    if (!HasDevise("EUR")) {
        StartGroup();
        GTEST_SKIP() << "a new group holds no EUR";
    }
    QLMNewGroupAssistantForm& a = StartGroup();
    Next(a);
    Next(a);
    auto& list = *ItemsOf<CPAssistantFormList>(a).front();
    // Fixes EUR as row 0 before the selection is compared with that number. The page has selected
    // the row by itself, since no SelectLine comes before.
    ASSERT_EQ(Rows(list), (std::vector<std::string>{"EUR Euro", "USD Dollar américain"}));
    EXPECT_EQ(Selected(list), std::vector<int32_t>{0});
    a.Finish(false);
}

// The models shipped in the data folder: "Taux français" brings the four French rates for sales and for
// purchases, ready for the sales documents; a file of names and rates alone gives each the values a new rate
// starts with; the company's categories are its charges and its products; "Fin" stays on after the rates are added.
TEST_F(QLMAssistantsTest, ShippedRatesAndCategoriesAreReadyForACompany)
{
    namespace fs = std::filesystem;
    const fs::path models = fs::path(QLM_DATA_DIR) / "Mod\xC3\xA8les";
    fs::create_directories(Path("Taux"));
    // The literal is cut in two after \xA7 because a hexadecimal escape takes in every hex digit
    // that follows, and the "a" of "ais" would become part of it. The other split names below have
    // the same reason.
    fs::copy_file(models / "Taux de TVA" / "Taux fran\xC3\xA7" "ais.txt", Path("Taux") / "Taux fran\xC3\xA7" "ais.txt");
    // Two columns only, a name and a rate. The fields absent from this file are those whose
    // starting values are checked further down under "Taux seul".
    std::ofstream(Path("Taux") / "Taux simples.txt", std::ios::binary) << "Nom\tTaux\rTaux seul\t8.5\r";
    // This assistant has its own folder callback: kind 15 gives the rates folder filled above,
    // kind 2 the shipped categories, and any other kind is refused. The callback holds references
    // to locals of the test, so the form must end within it.
    auto* assistant = new QLMNewGroupAssistantForm(
        *groupDoc,
        [&](int16_t kind, CPFileSpec& out) {
            CPUTF8PathToFileSpec((kind == 15 ? Path("Taux") : models / "Cat\xC3\xA9gories").string(), out);
            return kind == 15 || kind == 2;
        },
        [] {});
    assistant->Open(false);
    QLMNewGroupAssistantForm& a = *assistant;
    for (int i = 0; i < 3; ++i)
        Next(a);
    ASSERT_EQ(a.GetCurrentPageNumber(), 4);
    auto& categories = *ItemsOf<CPAssistantFormList>(a).front();
    const std::vector<std::string> offered = Rows(categories);
    // The row is found by name because the shipped folder may offer other models around it. The
    // assertion that follows stops the test before a missing name turns into a row past the end.
    const auto company = std::find(offered.begin(), offered.end(), "Cat\xC3\xA9gories d'entreprise");
    ASSERT_NE(company, offered.end());
    categories.SelectLine(int32_t(company - offered.begin()), true);
    ItemsOf<CPAssistantFormButton>(a).front()->ActionFromPeer();
    CPResourceSet& groupCategories = *groupDoc->GetCategoriesSet();
    EXPECT_TRUE(groupCategories.HasNamedResource(QLMPrefsText("Ventes de marchandises")));
    EXPECT_TRUE(groupCategories.HasNamedResource(QLMPrefsText("Loyers")));
    Categorie loyers;
    // Asserted, not just expected: after a failed read the record would hold nothing worth
    // comparing, and the checks below would report misleading differences.
    ASSERT_TRUE(groupCategories.TryReadResource(groupCategories.GetIdOfName(QLMPrefsText("Loyers")), &loyers,
                                                int32_t(sizeof loyers)));
    EXPECT_EQ(loyers.Get(Categorie::type), 1); // a charge
    // Every category and rate brings its number of the French chart of accounts: charges in class 6,
    // products in class 7, collected VAT under 44571, deductible VAT under 44566.
    for (int16_t i = 1; i <= groupCategories.CountResources(); ++i) {
        // The walk covers each category the group holds, whichever way it came in, so one without
        // a number would fail here too. Indexes start at 1 and go through the id to the record.
        Categorie c;
        ASSERT_TRUE(groupCategories.TryReadResource(groupCategories.GetIdAtIndex(i), &c, int32_t(sizeof c)));
        // The view does not own its characters, so the record it was taken from has to stay alive
        // and unchanged for as long as it is read.
        const std::string_view number = c.TextView(Categorie::noCompte);
        EXPECT_EQ(number.size(), 6u) << i;
        // Taking the first character of an empty text is allowed and gives an empty text, so a
        // category without a number fails the comparison instead of throwing.
        EXPECT_EQ(number.substr(0, 1), c.Get(Categorie::type) == 1 ? "6" : "7") << i;
    }
    EXPECT_EQ(loyers.TextView(Categorie::noCompte), "613200");
    EXPECT_FALSE(groupCategories.HasNamedResource(QLMPrefsText("Alimentation")));

    Next(a);
    ASSERT_EQ(a.GetCurrentPageNumber(), 5);
    auto& rates = *ItemsOf<CPAssistantFormList>(a).front();
    ASSERT_EQ(Rows(rates), (std::vector<std::string>{"Taux fran\xC3\xA7" "ais", "Taux simples"}));
    rates.SelectLine(0, true);
    // Selecting row 1 adds to the selection of row 0: the checks below need rates from both files
    // after a single press.
    rates.SelectLine(1, true);
    ItemsOf<CPAssistantFormButton>(a).front()->ActionFromPeer();
    EXPECT_EQ(Title(a.GetNextButton()), "Fin");
    EXPECT_TRUE(a.GetNextButton()->IsEnabled());

    CPResourceSet& set = *groupDoc->GetTauxTVASet();
    // One expected rate. The kind is compared with affectation, 1 for the sales rates and 4 for
    // the purchase ones. The last number is 1 for the normal rates and for the one of the plain
    // file, 2 for the others.
    struct Rate {
        const char* name;
        double taux;
        int kind, typeOfTaux;
    };
    for (const Rate r : {Rate{"Taux normal", 20, 1, 1}, Rate{"Taux interm\xC3\xA9" "diaire", 10, 1, 2},
                         Rate{"Taux r\xC3\xA9" "duit", 5.5, 1, 2}, Rate{"Taux particulier", 2.1, 1, 2},
                         Rate{"Achats taux normal", 20, 4, 1}, Rate{"Achats taux r\xC3\xA9" "duit", 5.5, 4, 2},
                         Rate{"Achats taux particulier", 2.1, 4, 2}, Rate{"Taux seul", 8.5, 1, 1}}) {
        // All rows share the same check lines, so the name is what tells which rate failed.
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(set.HasNamedResource(QLMPrefsText(r.name)));
        TauxTVA rate;
        ASSERT_TRUE(set.TryReadResource(set.GetIdOfName(QLMPrefsText(r.name)), &rate, int32_t(sizeof rate)));
        EXPECT_DOUBLE_EQ(rate.Get(TauxTVA::taux), r.taux);
        EXPECT_EQ(rate.Get(TauxTVA::affectation), r.kind);
        EXPECT_EQ(rate.Get(TauxTVA::typeOfTaux), r.typeOfTaux);
        EXPECT_EQ(rate.Get(TauxTVA::typeOfTVA), 1);
        EXPECT_DOUBLE_EQ(GetTauxTVAEffectiveRate(rate), r.taux);
        // The plain file has no account column, so its rate is left out of this check. For the
        // others the first five digits follow the kind: "Taux normal" must start with 44571,
        // "Achats taux normal" with 44566.
        if (std::string_view(r.name) != "Taux seul") {
            EXPECT_EQ(rate.TextView(TauxTVA::noCompte).substr(0, 5), r.kind == 1 ? "44571" : "44566");
        }
    }
    // What the sales documents' lines offer: the sales rates, the one of the plain file among them.
    QLMVenteTauxTVASubResourceSet sales(&set);
    std::vector<std::string> offeredRates;
    // Of the eight rates checked above, the three purchase ones must be filtered out, which leaves
    // five. The names are sorted afterwards because the order of the subset is not under test.
    for (int16_t i = 1; i <= sales.CountResources(); ++i) {
        Str255 name;
        offeredRates.push_back(CPUTF8Of(sales.GetResourceName(sales.GetIdAtIndex(i, true), name)));
    }
    std::sort(offeredRates.begin(), offeredRates.end());
    EXPECT_EQ(offeredRates, (std::vector<std::string>{"Taux interm\xC3\xA9" "diaire", "Taux normal",
                                                      "Taux particulier", "Taux r\xC3\xA9" "duit", "Taux seul"}));
    a.Finish(false);
}

TEST_F(QLMAssistantsTest, QuittingAGroupWithoutAccountsOffersAFirstOne)
{
    // The user's answer to the question and the number of times the first-account callback must
    // then have run.
    struct Case {
        bool answer;
        int firstComptes;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        // Both passes share one fixture, so the counter and the recorded questions start afresh. A
        // count left over from the "yes" pass would spoil the "no" pass.
        firstComptes = 0;
        alerts.asked.clear();
        alerts.answer = c.answer;
        QLMNewGroupAssistantForm& a = StartGroup();
        a.GetQuitButton()->ActionFromPeer();
        // The question is put once in both cases. The answer decides only whether the callback
        // runs.
        EXPECT_EQ(alerts.asked, std::vector<std::string>{Mac("Souhaitez-vous créer un premier compte maintenant ?")});
        EXPECT_EQ(firstComptes, c.firstComptes);
    }
}

// Runs the new-accounts assistant with a callback that just keeps what it is given, so a test can
// check what finishing hands out without any file being made.
class QLMNewRudavarTest : public QLMAssistantsTest {
protected:
    QLMUserNewRudavarAssistantForm& Start()
    {
        auto* assistant = new QLMUserNewRudavarAssistantForm(settings, [this](const QLMNewRudavarSettings& s) {
            // The settings are copied into the vector, so they can still be examined after the
            // assistant has ended. An empty vector means that nothing was finished.
            made.push_back(s);
        });
        assistant->Open(false);
        return *assistant;
    }

    QLMNewRudavarSettings settings;
    std::vector<QLMNewRudavarSettings> made;
};

// Page 3 belongs to the cash account and page 4 to the securities account, and each is passed over
// when its box is not ticked. With securities only, the way is 1, 2, 4, 5.
TEST_F(QLMNewRudavarTest, ThePagesFollowTheAccountsAskedAndTheLastReadsSuite)
{
    struct Case {
        const char* name;
        bool cash, titres;
        std::vector<int16_t> forward;
        int16_t backFromLast;
    };
    const Case cases[] = {
        {"neither", false, false, {1, 2, 5}, 2},
        {"securities only", false, true, {1, 2, 4, 5}, 4},
        {"cash only", true, false, {1, 2, 3, 5}, 3},
        {"both", true, true, {1, 2, 3, 4, 5}, 4},
    };
    for (const Case& c : cases) {
        QLMUserNewRudavarAssistantForm& a = Start();
        auto boxes = ItemsOf<CPAssistantFormCheckBox>(a);
        ASSERT_EQ(boxes.size(), 2u) << c.name;
        // Both boxes are set in every case, so none depends on a default or on the choices of the
        // case before.
        Set(boxes[0], c.cash);
        Set(boxes[1], c.titres);
        std::vector<int16_t> pages{a.GetCurrentPageNumber()};
        // The limit on the count keeps a page that refuses to advance from looping for ever: the
        // list stops at six entries and the comparison fails.
        while (a.GetCurrentPageNumber() != 5 && pages.size() < 6) {
            Next(a);
            pages.push_back(a.GetCurrentPageNumber());
        }
        EXPECT_EQ(pages, c.forward) << c.name;
        EXPECT_EQ(Title(a.GetNextButton()), "Suite") << c.name;
        // Going back must pass over the same pages as going forward. From page 5, "neither"
        // returns to 2 and "securities only" to 4.
        Back(a);
        EXPECT_EQ(a.GetCurrentPageNumber(), c.backFromLast) << c.name;
        a.Finish(false);
    }
    EXPECT_TRUE(made.empty());
}

TEST_F(QLMNewRudavarTest, AnExistingFolderKeepsTheLastPageAndANewOneIsWhatFinishingMakes)
{
    QLMUserNewRudavarAssistantForm& a = Start();
    Next(a);
    ASSERT_EQ(a.GetCurrentPageNumber(), 2);
    auto* balance = ItemsOf<CPAssistantFormNumEditText>(a).front();
    // Typed the French way, with a space between thousands and a decimal comma. It must come out
    // as 1234.56 in the settings below.
    TypeInto(balance, "1 234,56");
    Str255 name;
    ItemsOf<CPAssistantFormEditText>(a).front()->GetText(name, 255);
    EXPECT_EQ(CPUTF8Of(name), Text(kAssistantTexts, 2));
    Next(a);
    // No box was touched on page 1, so landing on 5 straight after 2 shows that the cash and
    // securities accounts are not asked for by default.
    ASSERT_EQ(a.GetCurrentPageNumber(), 5);

    const std::string folder = Text(kAssistantTexts, 28);
    // The destination the last page proposes, built by hand: documents folder, fixed subfolder,
    // then the default folder name. It is created first to make the page refuse it.
    const auto existing = Path("Documents") / "Rudavar professionnels" / folder;
    std::filesystem::create_directories(existing);
    Next(a);
    EXPECT_EQ(a.GetCurrentPageNumber(), 5);
    EXPECT_EQ(alerts.shown, std::vector<std::string>{Mac("Un dossier portant le nom " + folder + " existe déjà !")});
    EXPECT_TRUE(made.empty());

    // With the folder gone, the very same press goes through. Nothing is typed again, so the
    // refusal must have left the page and its values usable.
    std::filesystem::remove_all(existing);
    Next(a);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(CPFileSpecToUTF8Path(made[0].place.target), existing.string());
    EXPECT_EQ(made[0].entries[0].create, 1);
    EXPECT_EQ(CPUTF8Of(made[0].entries[0].name), Text(kAssistantTexts, 2));
    EXPECT_DOUBLE_EQ(made[0].entries[0].balance, 1234.56);
    EXPECT_EQ(made[0].entries[1].create, 0);
    EXPECT_EQ(made[0].entries[2].create, 0);
    // Entry 3 is created although no page asked about it, while 1 and 2, the optional accounts,
    // stay off. The application test below finds the same pair of accounts on disk.
    EXPECT_EQ(made[0].entries[3].create, 1);
    EXPECT_EQ(made[0].activity, 0);
}

TEST_F(QLMNewRudavarTest, ADocumentsFolderThatCannotBeMadeKeepsTheLastPage)
{
    // A file where the documents subfolder would go.
    std::ofstream(Path("Documents") / "Rudavar professionnels") << "x";
    QLMUserNewRudavarAssistantForm& a = Start();
    Next(a);
    Next(a);
    ASSERT_EQ(a.GetCurrentPageNumber(), 5);
    // A folder cannot be made where a plain file has its name. The failure must leave the user on
    // the page with one message and must not reach the callback.
    Next(a);
    EXPECT_EQ(a.GetCurrentPageNumber(), 5);
    EXPECT_EQ(alerts.shown, std::vector<std::string>{Mac(Text(258, 3))});
    EXPECT_TRUE(made.empty());
    a.Finish(false);
}

class QLMImportRudavarTest : public QLMAssistantsTest {
protected:
    QLMUserImportRudavarAssistantForm& Start()
    {
        auto* assistant = new QLMUserImportRudavarAssistantForm(settings, [this](const QLMImportRudavarSettings& s) {
            made.push_back(s);
        });
        assistant->Open(false);
        return *assistant;
    }

    // The form writes into this object while its pages are being filled: a test reads the chosen
    // file from it before finishing. It also serves each form started in the same test, and so
    // carries choices from one to the next.
    QLMImportRudavarSettings settings;
    std::vector<QLMImportRudavarSettings> made;
};

TEST_F(QLMImportRudavarTest, TheFilePageTakesOnlyItsKindsEndingInAnyCase)
{
    // The radio button leads to a file page of its own, 2 for QIF and 3 for XMD. A file taken
    // leads from either to page 4, and one refused leaves the page with its alert.
    struct Case {
        const char* file;
        int kindRadio; // 0 QIF, 1 XMD
        int16_t filePage;
        bool taken;
        std::string alert;
    };
    const Case cases[] = {
        {"X.QIF", 0, 2, true, ""},
        {"comptes.qif", 0, 2, true, ""},
        {"groupe.xmd", 0, 2, false, Text(kImportAssistantTexts, 10)},
        {"groupe.XMD", 1, 3, true, ""},
        {"X.qif", 1, 3, false, Text(kImportAssistantTexts, 13)},
    };
    for (const Case& c : cases) {
        alerts.shown.clear();
        QLMUserImportRudavarAssistantForm& a = Start();
        Set(ItemsOf<CPAssistantFormRadioBtn>(a)[size_t(c.kindRadio)], true);
        Next(a);
        ASSERT_EQ(a.GetCurrentPageNumber(), c.filePage) << c.file;
        // Queues the file that the panel will return. It has to be in place before the next press,
        // which is the one that asks for the file.
        QLMTestFilePanels panels({Spec(c.file)});
        Next(a);
        EXPECT_EQ(a.GetCurrentPageNumber(), c.taken ? 4 : c.filePage) << c.file;
        EXPECT_EQ(alerts.shown, c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{Mac(c.alert)})
            << c.file;
        if (c.taken) {
            EXPECT_EQ(CPGetUTF8FileName(settings.source, true), c.file) << c.file;
            // The way back from page 4 depends on the kind: it must return to the page that took
            // the file, not simply to page 3.
            Back(a);
            EXPECT_EQ(a.GetCurrentPageNumber(), c.filePage) << c.file;
        }
        a.Finish(false);
    }
    // The loop takes its expected alerts from the string list itself and would accept any wording,
    // so one text is pinned here.
    EXPECT_EQ(Text(kImportAssistantTexts, 10), "Désolé, le nom du fichier doit se terminer par .qif.");
    EXPECT_TRUE(made.empty());
}

TEST_F(QLMImportRudavarTest, FinishingHandsTheKindTheFileAndTheNewFolderOut)
{
    QLMUserImportRudavarAssistantForm& a = Start();
    // No radio button is touched: a fresh assistant starts on QIF, which comes out as kind 1.
    Next(a);
    QLMTestFilePanels panels({Spec("X.QIF")});
    Next(a);
    ASSERT_EQ(a.GetCurrentPageNumber(), 4);
    Next(a);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].kind, 1);
    EXPECT_EQ(CPGetUTF8FileName(made[0].source, true), "X.QIF");
    EXPECT_EQ(CPFileSpecToUTF8Path(made[0].place.target),
              (Path("Documents") / "Rudavar professionnels" / Text(kAssistantTexts, 28)).string());
    // The kind and the file carry over to the next run.
    QLMUserImportRudavarAssistantForm& again = Start();
    EXPECT_EQ(ItemsOf<CPAssistantFormRadioBtn>(again)[0]->GetIntValue(), 1);
    again.Finish(false);
}

// The application of the assistants' ends, with its starter files.
class QLMAssistantsAppTest : public QLMAssistantsTest {
protected:
    // The starter files must all be written before the application is built and started on the
    // folder. Each document is a temporary that goes at the end of its statement, so none is still
    // open on its file by then.
    QLMAssistantsAppTest()
    {
        const std::filesystem::path starter = fFolder.Path() / "app" / "Modèles" / "Rudavar de départ (société)";
        std::filesystem::create_directories(starter);
        QLM3UserPreferences(QLMUserServices{}, SpecOf(starter / "Groupe de comptes.soc"))
            .Open(true, false, true, false, true);
        for (const char* name : {"Compte Chèque", "Compte Caisse", "Compte Titres", "Opérations non bancaires"})
            QLM3Compte(nullptr, nullptr, QLMFileTotauxFactory(), SpecOf(starter / (std::string(name) + ".cpt"))).OpenFile(true, true);
        app = std::make_unique<QLM6Container>(SpecOf(fFolder.Path() / "app"), "");
        app->Start();
    }
    // The application goes first, while the settings folder it works in and the group of the base
    // fixture still exist.
    ~QLMAssistantsAppTest() override { app.reset(); }

    static CPFileSpec SpecOf(const std::filesystem::path& path)
    {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(path.string(), spec);
        return spec;
    }
    // Opens the file as a document of its own, with neither container nor group, so the total
    // comes from what is on disk and not from the running application.
    static double Reconciled(const std::filesystem::path& file)
    {
        QLM3Compte compte(nullptr, nullptr, QLMFileTotauxFactory(), SpecOf(file));
        compte.OpenFile(false, true);
        MontantSet report;
        compte.GetReport(report);
        return report.pointe;
    }
    std::vector<std::string> Comptes() const
    {
        std::vector<std::string> names;
        QLMUserPreferences* group = app->GetGroup();
        // Account numbers start at 1. Without a group the list is empty, and an account whose file
        // cannot be told shows as "?", which keeps the count right.
        for (int16_t i = 1; group && i <= group->GetCompteCount(); ++i) {
            CPFileSpec spec;
            names.push_back(group->GetCompteFileSpec(i, spec, false) ? CPGetUTF8FileName(spec, true) : "?");
        }
        return names;
    }

    QLMTestSettingsFolder fFolder{"qlm-prefs-assistants-"};
    std::unique_ptr<QLM6Container> app;
};

TEST_F(QLMAssistantsAppTest, FinishingTheNewAccountsMakesTheFolderWithTheGroupAndItsAccounts)
{
    QLMNewRudavarSettings settings;
    bool made = false;
    auto* a = new QLMUserNewRudavarAssistantForm(
        settings, [&](const QLMNewRudavarSettings& s) { made = QLMGroupAssistants::CreateNewRudavar(*app, s); });
    a->Open(false);
    Next(*a);
    TypeInto(ItemsOf<CPAssistantFormNumEditText>(*a).front(), "1 234,56");
    Next(*a);
    ASSERT_EQ(a->GetCurrentPageNumber(), 5);
    Next(*a);
    ASSERT_TRUE(made);
    const auto folder = Path("Documents") / "Rudavar professionnels" / "Rudavar Société";
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Rudavar Société.soc"));
    // Four starter accounts exist but only two are wanted here: the cash and securities boxes were
    // left as they were.
    EXPECT_EQ(Comptes(), (std::vector<std::string>{"Compte Chèque.cpt", "Opérations non bancaires.cpt"}));
    // The application is closed before its account files are opened again, so the totals below are
    // read from files it has let go of.
    app.reset();
    // The starting balance typed on page 2 must arrive as the account's reconciled total, and the
    // account that was not asked about must start at zero.
    EXPECT_DOUBLE_EQ(Reconciled(folder / "Compte Chèque.cpt"), 1234.56);
    EXPECT_DOUBLE_EQ(Reconciled(folder / "Opérations non bancaires.cpt"), 0.0);
}

} // namespace
