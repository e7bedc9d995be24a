// The securities portfolio of an account file: its cells, their texts and
// marks, its commands, and the quotes update assistant.
#include "account/titres/QLMCompteTitres.h"
#include "account/titres/QLMTitresUpdateAssistant.h"
#include "storage/CPStoredFileRef.h"
#include "tests/documents/QLMTresorFixture.h"
#include "tests/records/QLMTestFilePanels.h"
#include "tests/ui/CPRecordingListPeer.h"

namespace {

// Checks a securities portfolio built over a real account file by reading its cells back through
// the table by row and column. A test first writes its security records into compte, then calls
// Open, which builds the module, pins today to 15 March 2027 and sets the period to the year 2026.
// Cell reads, selection and commands then go through titres, and messages shown to the user are
// collected by the presenter. The assistant tests reuse this setup and drive a form created on the
// same module, answering its file questions from a prepared list.
class TitresTest : public QLMModuleTest {
protected:
    TitresTest() : compte(OpenReal(true)) {}
    ~TitresTest() override
    {
        // The module was built on *compte, so it goes while the account still exists.
        titres.reset();
        compte.reset();
    }
    ResID AddTitre(const char* name, double quantity, double pamp, double quote, CPDate quoteDate)
    {
        Titre t;
        InitTitre(t);
        t.Set(Titre::initialQuantity, quantity);
        t.Set(Titre::initialPAMP, pamp);
        t.Set(Titre::coursVente, quote);
        t.Set(Titre::dateMAJ, quoteDate);
        t.SetText(Titre::codeISIN, std::string_view("FR0000120271"));
        return AddRecord(compte->GetTitresSet(), name, t);
    }
    QLMCompteTitres& Open()
    {
        titres = std::make_unique<QLMCompteTitres>(*compte, true);
        titres->SetToday(kToday);
        titres->SetPeriod(CPMonthPeriod(Day(1, 1, 2026), Day(31, 12, 2026)));
        return *titres;
    }
    // Brackets the read with PrepareLine and FinishLine, as a drawn row would be, and hands back
    // the style byte when asked. Rows count from 1; column numbers are identifiers, such as 11 for
    // the quote.
    double Value(int16_t line, int16_t column, uint8_t* style = nullptr)
    {
        QLMCompteTitresTable& table = titres->GetTable();
        table.PrepareLine(line);
        uint8_t s = 0, align = 0;
        const double v = table.GetCellValue(line, column, 1, nullptr, &s, &align);
        table.FinishLine(line);
        if (style)
            *style = s;
        return v;
    }
    // Same bracket as in Value, but for the text the cell shows, so a test can tell a wrong number
    // from a wrong format.
    std::string CellText(int16_t line, int16_t column)
    {
        QLMCompteTitresTable& table = titres->GetTable();
        table.PrepareLine(line);
        Str255 text;
        uint8_t s = 0, align = 0;
        table.GetCellText(line, column, 1, text, nullptr, &s, &align);
        table.FinishLine(line);
        return Text(text);
    }
    // Both flags start false, so a command whose status the module leaves untouched reads as
    // disabled.
    bool Enabled(CPCommandID command)
    {
        bool enabled = false, marked = false;
        titres->GetCommandStatus(command, enabled, marked);
        return enabled;
    }

    // Ten weeks after the period's end on 31 December 2026, which leaves room for quotes and
    // splits dated between the two.
    const CPDate kToday = Day(15, 3, 2027);
    std::unique_ptr<QLM3Compte> compte;
    std::unique_ptr<QLMCompteTitres> titres;
};

// Quantities are those of the period's end while the quote already reflects a later split, so the
// quote is brought back to the earlier share count. With a quote of 100 on 1 March 2027 and a
// split of 1 into 2 on 10 February, the cell gives 100 × 2 / 1 = 200. Both edges are covered: the
// quote's own day counts, a day within the period does not.
TEST_F(TitresTest, ASplitBetweenThePeriodsEndAndTheQuoteDateScalesTheQuote)
{
    struct Case {
        CPDate split;
        double quote;
    } cases[] = {
        {Day(10, 2, 2027), 200},  // after the period's end, before the quote's date
        {Day(1, 3, 2027), 200},   // on the quote's date
        {Day(10, 12, 2026), 100}, // within the period: the totals count it
        {Day(20, 3, 2027), 100},  // after the quote's date
    };
    for (const Case& c : cases) {
        Titre t;
        InitTitre(t);
        t.Set(Titre::coursVente, 100.0);
        t.Set(Titre::dateMAJ, Day(1, 3, 2027));
        t.Set(Titre::nbOfSplits, int16_t(1));
        TitreSplit split;
        InitTitreSplit(split);
        split.Set(TitreSplit::date, c.split);
        split.Set(TitreSplit::from, int16_t(1));
        split.Set(TitreSplit::to, int16_t(2));
        t.Set(Titre::splits[0], split);
        const ResID id = AddRecord(compte->GetTitresSet(), "Action", t);
        Open();
        EXPECT_DOUBLE_EQ(Value(1, 11), c.quote) << CPGetDay(c.split) << "/" << CPGetMonth(c.split);
        // The module goes before its record is deleted, and the deletion leaves the set empty, so
        // row 1 is the next case's security.
        titres.reset();
        compte->GetTitresSet()->DeleteResource(id);
    }
}

// A zero quantity must give 0 in the value, the gain and the percentage, whose cost to divide by
// would be 10 × 0 as well. The quote in column 11 does not depend on the quantity and stays 9.
TEST_F(TitresTest, NoFinalQuantityGivesNoValuationNorLatentGain)
{
    AddTitre("Vide", 0, 8, 9, Day(1, 3, 2027));
    Open();
    for (int16_t column : {9, 12, 13, 14})
        EXPECT_EQ(Value(1, column), 0) << column;
    EXPECT_DOUBLE_EQ(Value(1, 11), 9);
}

TEST_F(TitresTest, QuantitiesAndPercentagesLoseTheirTrailingZeros)
{
    AddTitre("Action", 10, 8, 9, Day(1, 3, 2027));
    Open();
    // Quantity 10 at quote 9 is worth 90; at a cost price of 8 it cost 80, so the gain is 10, and
    // 10 / 80 is 12.5 %.
    EXPECT_DOUBLE_EQ(Value(1, 12), 90);
    EXPECT_DOUBLE_EQ(Value(1, 13), 10);
    EXPECT_NEAR(Value(1, 14), 12.5, 1e-6);
    Str255 expected;
    // The expected text comes from the same number formatter, so the check holds whatever decimal
    // separator is in use.
    CPNumberToPString(expected, 1, false, 12.5);
    EXPECT_EQ(CellText(1, 9), "10");
    EXPECT_EQ(CellText(1, 14), Text(expected) + "%");
    // Changing quantityDecimals takes effect on the open module, with no reload. At 0 the
    // percentage loses its % sign, while the quantity still reads "10".
    group.quantityDecimals = 0;
    CPNumberToPString(expected, 2, false, 12.5);
    EXPECT_EQ(CellText(1, 14), Text(expected));
    EXPECT_EQ(CellText(1, 9), "10");
}

TEST_F(TitresTest, TheQuoteIsMarkedOnlyWhenItIsOfToday)
{
    AddTitre("Ancien", 1, 1, 2, Day(14, 3, 2027));
    // An offset of 3600 keeps the date within the same day, so the mark must compare days and not
    // exact values.
    AddTitre("Frais", 1, 1, 2, kToday + 3600);
    Open();
    uint8_t style = 0;
    Value(1, 11, &style);
    EXPECT_FALSE(style & kTitresMarkedFlag);
    Value(2, 11, &style);
    EXPECT_TRUE(style & kTitresMarkedFlag);
    // The low four bits hold the style number and the flags sit above them, so the number is
    // masked out before it is compared.
    EXPECT_EQ(style & 0x0F, kTitresStylePositive);
    // The gain is worked out from the quote, so it carries the quote's mark along with the flag
    // for computed values.
    Value(2, 13, &style);
    EXPECT_TRUE((style & kTitresMarkedFlag) && (style & kTitresComputedFlag));
}

TEST_F(TitresTest, SecurityCommandsNeedASelectedRowAndItsOwnWindowIsTitled)
{
    AddTitre("Action", 1, 1, 2, Day(1, 3, 2027));
    CPRecordingFactory peers;
    // Installs itself on construction and puts the previous maker back on destruction, so the hook
    // is undone even if an ASSERT leaves the test early.
    struct Maker : QLMModuleWindowMaker {
        Maker() : previous(QLMSetModuleWindowMaker(this)) {}
        ~Maker() override { QLMSetModuleWindowMaker(previous); }
        CPWindow* MakeModuleWindow(QLMModule& module) override
        {
            const Rect frame{0, 0, 500, 1000};
            return new CPWindow(&module, kCPDocumentWindow, nullptr, 14, &frame);
        }
        QLMModuleWindowMaker* previous;
    } maker;
    Open();
    titres->OpenTitresWindow(nullptr);
    Str255 title;
    titres->GetWindow()->GetTitle(title);
    EXPECT_EQ(CPMacRomanBytesToUTF8(CPPStringView(title)), "Compte courant (Portefeuille)");
    // Nothing is selected yet, so each command on a security is off. Row 2 below is refused too,
    // since the portfolio has a single row.
    for (CPCommandID command : {3204, 3205, 3206})
        EXPECT_FALSE(Enabled(command)) << command;
    titres->SetSelectedRow(2); // past the last security
    EXPECT_FALSE(Enabled(3204));
    titres->SetSelectedRow(1);
    for (CPCommandID command : {3204, 3205, 3206})
        EXPECT_TRUE(Enabled(command)) << command;
    // Without the publisher's service (no network), the information fails and says why.
    titres->DoCommand(3205);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
              "Une erreur est intervenue (Impossible d'obtenir l'URL du script d'informations sur les titres.)");
}

// ---------------------------------------------------------------------------
// The quotes update assistant

class TitresAssistantTest : public TitresTest {
protected:
    // The form is allocated here and returned by reference; each test ends it with Finish and does
    // not touch it afterwards.
    QLMTitresUpdateAssistantForm& OpenAssistant()
    {
        auto* form = new QLMTitresUpdateAssistantForm(*titres);
        form->Open(false);
        return *form;
    }
    // Reads the radio button titles in panel order. The cast is unchecked, so call it while the
    // choices panel is the form's current page.
    static std::vector<std::string> Choices(QLMTitresUpdateAssistantForm& form)
    {
        std::vector<std::string> out;
        auto* panel = static_cast<QLMTitresUpdateAssistantPanel*>(form.GetCurrentPage());
        for (CPAssistantFormRadioBtn* choice : panel->GetChoices()) {
            Str255 title;
            choice->GetTitle(title);
            out.push_back(CPMacRomanBytesToUTF8(CPPStringView(title)));
        }
        return out;
    }
    CPFileSpec WriteText(const std::string& name, const std::string& bytes)
    {
        QLMWriteFile(Path(name), QLMBytes(bytes.begin(), bytes.end()));
        return Spec(name);
    }

    CPRecordingListFactory peers;
};

TEST_F(TitresAssistantTest, ALinkedAccountIsOfferedTheFourLinkChoices)
{
    Open();
    QLMTitresUpdateAssistantForm& unlinked = OpenAssistant();
    EXPECT_EQ(Choices(unlinked), (std::vector<std::string>{"Créer un document de mise à jour des titres",
                                                          "Lire un document de mise à jour des titres"}));
    EXPECT_EQ(unlinked.GetAction(), 3);
    unlinked.Finish(false);

    // Setting the flag in the module's preferences is enough: the next form built on it offers the
    // choices of a linked account and starts on action 5 instead of 3.
    titres->GetPrefs().Set(QLMCompteTitresPrefs::autoUpdate, uint8_t(1));
    QLMTitresUpdateAssistantForm& linked = OpenAssistant();
    EXPECT_EQ(Choices(linked),
              (std::vector<std::string>{"Mettre à jour le cours des titres", "Ouvrir le document de mise à jour",
                                        "Changer de document de mise à jour",
                                        "Arrêter la mise à jour des titres à l'ouverture du compte"}));
    EXPECT_EQ(linked.GetAction(), 5);
    linked.Finish(false);
}

TEST_F(TitresAssistantTest, AWrongDocumentMakesNoLinkAndCancellingRunsNothing)
{
    AddTitre("Action", 1, 1, 2, Day(1, 3, 2027));
    Open();
    // The panel answers with a text file that lacks the expected format, so the refusal comes from
    // reading the file and not from a missing one.
    QLMTestFilePanels panels({WriteText("cours.txt", "pas un document\r")});
    QLMTitresUpdateAssistantForm& cancelled = OpenAssistant();
    // Action 4 would ask for a file. Finishing with false must drop it before that question, which
    // is why panels.asked is checked while still empty.
    cancelled.SetAction(4);
    cancelled.Finish(false);
    EXPECT_TRUE(panels.asked.empty());

    QLMTitresUpdateAssistantForm& form = OpenAssistant();
    form.SetAction(4); // read, with a link
    form.Finish(true);
    ASSERT_EQ(panels.asked.size(), 1u);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]), "Erreur de format de fichier de mise à jour des cours !");
    // The link is recorded after a successful read, so a refused document leaves both the flag and
    // the reference id at 0.
    EXPECT_EQ(titres->GetPrefs().Get(QLMCompteTitresPrefs::autoUpdate), 0);
    EXPECT_EQ(titres->GetPrefs().Get(QLMCompteTitresPrefs::autoFileRefID), 0);
}

TEST_F(TitresAssistantTest, AWrittenDocumentIsLinkedAndStoppingAGoneLinkClearsTheSettingsOnly)
{
    AddTitre("Action", 1, 1, 2, Day(1, 3, 2027));
    Open();
    QLMTestFilePanels panels({Spec("cours.txt")});
    titres->RunUpdateAction(2);
    ASSERT_EQ(titres->GetPrefs().Get(QLMCompteTitresPrefs::autoUpdate), 1);
    const ResID id = titres->GetPrefs().Get(QLMCompteTitresPrefs::autoFileRefID);
    ASSERT_NE(id, 0);
    CPStoredFileRef ref = compte->MakeStoredFileRef();
    ref.SetId(id);
    ASSERT_TRUE(ref.Exists());
    // Read back from the account while the module is still open: the link is stored at once,
    // without waiting for a close.
    QLMCompteTitresPrefs stored;
    compte->GetTitresPrefs(stored);
    EXPECT_EQ(stored.Get(QLMCompteTitresPrefs::autoFileRefID), id);

    // The reference goes by another path; stopping the link clears the settings.
    ref.Delete();
    // Emptied so that the check below sees just what stopping the link shows, which must be
    // nothing even though the reference is gone.
    presenter.shown.clear();
    titres->RunUpdateAction(6);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(titres->GetPrefs().Get(QLMCompteTitresPrefs::autoUpdate), 0);
    EXPECT_EQ(titres->GetPrefs().Get(QLMCompteTitresPrefs::autoFileRefID), 0);
}

} // namespace
