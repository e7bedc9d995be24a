// The record dialogs of the accounts' and the groups' sets: the payment
// mode's type, rules, cheque book and card; the category's type; the
// currency's rate against the euro; the budget formula's words; and the
// group's account located before its dialog opens.
#include "editors/QLMCategorieDialog.h"
#include "editors/QLMDeviseDialog.h"
#include "editors/QLMEntryDialogs.h"
#include "editors/QLMModeDialog.h"
#include "editors/QLMRecordChoosers.h"

#include "account/payments/QLMReglementEmails.h"

#include "group/QLMUserRecordDialogs.h"
#include "records/UserCompteRecords.h"
#include "editors/QLMEntryDialogs.h"
#include "tests/editors/QLMChooserAnswers.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/records/QLMTestFilePanels.h"
#include "tests/ui/CPFakeDialogPeer.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPDialogPopUpItem.h"

#include <cmath>
#include <fstream>
#include <set>

namespace file_qlm_record_dialogs_test {

namespace {

using ModeDialog = QLMScripted<QLMModeDialog>;

// Runs the payment mode dialog on the fixture's account; the category test further down shares
// this fixture.
class QLMModeDialogTest : public QLMEntryDialogTest {
protected:
    // The dialog run over a new mode with the steps; the record afterwards.
    Mode Run(std::deque<ModeDialog::Step> steps, bool* confirmed = nullptr, Mode start = NewMode())
    {
        // start is a copy that the dialog edits in place. It is returned whether or not the dialog
        // was confirmed, so a test can also check what a cancel leaves behind.
        ModeDialog dialog(*compte, nullptr, &entryGroup.positions.chooser);
        dialog.steps = std::move(steps);
        Str255 name;
        CPSetPString(name, "Mode");
        const bool ok = dialog.Run(name, start);
        if (confirmed)
            *confirmed = ok;
        return start;
    }
    static Mode NewMode()
    {
        Mode mode;
        InitMode(mode);
        return mode;
    }
    static int16_t Ok(ModeDialog&) { return 1; }
};

TEST_F(QLMModeDialogTest, ChequeProposesFiveDaysAndABookChosenAtEntry)
{
    // Entries count from 1 and stored types from 0: entry 2, the cheque, is stored as type 1.
    const Mode mode = Run({[](ModeDialog& d) { return QLMPick(d, 6, 2); },
                           [](ModeDialog& d) {
                               // Choosing the type was enough to propose the delay, the question
                               // about the cheque book and the debit rule, while item 14, on the
                               // credit side, stays off.
                               EXPECT_EQ(QLMItemText(d, 11), "5");
                               EXPECT_TRUE(static_cast<CPDialogCheckBox*>(d.GetItem(21))->GetValue());
                               EXPECT_TRUE(static_cast<CPDialogCheckBox*>(d.GetItem(7))->GetValue());
                               EXPECT_FALSE(QLMEnabled(d, 14));
                               return int16_t(1);
                           }});
    EXPECT_EQ(mode.Get(Mode::type), 1);
    const ModeTypeInfo debit = mode.Get(Mode::debitModeType);
    EXPECT_EQ(debit.Get(ModeTypeInfo::Enabled), 1);
    EXPECT_EQ(debit.Get(ModeTypeInfo::ModeType), 1);
    EXPECT_EQ(debit.Get(ModeTypeInfo::DeltaDay), 5);
    EXPECT_EQ(mode.Get(Mode::askForChequier), 1);
    // No book is fixed in the mode: 0 goes with askForChequier, and the book is chosen at entry.
    EXPECT_EQ(mode.Get(Mode::chequierID), 0);
}

TEST_F(QLMModeDialogTest, TheLastWorkingDayIsStoredAsMinusOneAndReopensOnItsEntry)
{
    // Entry 4 of the rule menu is the last working day. It brings up item 13, the stop day, which
    // is typed in the next step.
    Mode mode = Run({[](ModeDialog& d) { return QLMPick(d, 8, 4); },
                     [](ModeDialog& d) { return QLMType(d, 13, "20"); }, Ok});
    ModeTypeInfo debit = mode.Get(Mode::debitModeType);
    EXPECT_EQ(debit.Get(ModeTypeInfo::Enabled), 1);
    EXPECT_EQ(debit.Get(ModeTypeInfo::ModeType), 2);
    // -1 is not a day of the month: it marks the last working day within the monthly rule, kind 2.
    EXPECT_EQ(debit.Get(ModeTypeInfo::MonthDay), -1);
    EXPECT_EQ(debit.Get(ModeTypeInfo::StopDay), 20);
    int32_t entry = 0;
    // Both start opposite to what is expected, so they must be set by the step.
    bool stopShown = false, dayShown = true;
    Run({[&](ModeDialog& d) {
             entry = static_cast<CPDialogPopUpItem*>(d.GetItem(8))->GetValue();
             stopShown = QLMShown(d, 13);
             dayShown = QLMShown(d, 11);
             // Item 2 cancels: this run only looks at how the stored mode opens, and its returned
             // record is dropped.
             return int16_t(2);
         }},
        nullptr, mode);
    EXPECT_EQ(entry, 4);
    EXPECT_TRUE(stopShown);
    EXPECT_FALSE(dayShown);
    // A rule that is off reopens on "Immédiat", whatever its kind.
    debit.Set(ModeTypeInfo::Enabled, uint8_t(0));
    // debit is a copy, so the rule must be put back into the mode to count.
    mode.Set(Mode::debitModeType, debit);
    Run({[&](ModeDialog& d) {
             entry = static_cast<CPDialogPopUpItem*>(d.GetItem(8))->GetValue();
             return int16_t(2);
         }},
        nullptr, mode);
    // The kind is still 2 and the day still -1, but the Enabled flag is looked at first.
    EXPECT_EQ(entry, 1);
}

TEST_F(QLMModeDialogTest, RemiseTurnsTheDebitRowOff)
{
    // Entry 6 is paid in only: the debit rule is switched off and the credit rule takes the five
    // days.
    const Mode mode = Run({[](ModeDialog& d) { return QLMPick(d, 6, 6); },
                           [](ModeDialog& d) {
                               EXPECT_FALSE(QLMEnabled(d, 7));
                               EXPECT_TRUE(QLMEnabled(d, 14));
                               return int16_t(1);
                           }});
    EXPECT_EQ(mode.Get(Mode::debitModeType).Get(ModeTypeInfo::Enabled), 0);
    const ModeTypeInfo credit = mode.Get(Mode::creditModeType);
    EXPECT_EQ(credit.Get(ModeTypeInfo::Enabled), 1);
    EXPECT_EQ(credit.Get(ModeTypeInfo::DeltaDay), 5);
}

TEST_F(QLMModeDialogTest, TheCardsExpiryAndNumber)
{
    struct Case {
        const char* typed;
        CPDate stored;
    };
    // A month and a year stand for its last day; an empty expiry stays none.
    for (const Case& c : {Case{"02/28", Day(29, 2, 2028)}, Case{"", 0}, Case{"15/03/2027", Day(15, 3, 2027)}}) {
        // 02/28 is read as February 2028, a leap year, hence the 29th. A full date is kept as
        // typed, and no expiry is stored as 0.
        const Mode mode = Run({[&](ModeDialog& d) { return QLMType(d, 33, c.typed); },
                               [](ModeDialog& d) { return QLMType(d, 29, "M. Martin"); }, Ok});
        EXPECT_EQ(mode.Get(Mode::expirationCarte), c.stored) << c.typed;
    }
    Mode card = NewMode();
    card.SetText(Mode::noCarte, std::string_view("4970123412345678"));
    std::string shown;
    const Mode kept = Run({[&](ModeDialog& d) {
                               // Only the last four of the sixteen digits are shown, behind twelve
                               // asterisks.
                               shown = QLMItemText(d, 31);
                               return int16_t(1);
                           }},
                          nullptr, card);
    EXPECT_EQ(shown, "************5678");
    // OK with the masked text untouched must keep the full number, not store the asterisks.
    EXPECT_EQ(kept.TextView(Mode::noCarte), "4970123412345678");
    // Once the field is typed in, its text replaces the whole number, even when it is shorter.
    const Mode typed = Run({[](ModeDialog& d) { return QLMType(d, 31, "1111"); }, Ok}, nullptr, card);
    EXPECT_EQ(typed.TextView(Mode::noCarte), "1111");
}

TEST_F(QLMModeDialogTest, ACardOfDay31StopDay25ClearsAtTheEndOfTheMonthOrTheNext)
{
    // Nothing is typed after the type: the card's day 31 and stop day 25 are the dialog's own
    // proposals.
    const Mode mode = Run({[](ModeDialog& d) { return QLMPick(d, 6, 3); }, Ok});
    Str255 name;
    CPSetPString(name, "Carte");
    const ResID id = compte->GetModesSet()->NewUniqueId();
    // The mode is added to the account because GetModeDate finds its rule by id, not from a record
    // passed to it.
    compte->GetModesSet()->AddResource(id, name, &mode, int32_t(sizeof(mode)));
    CPDate cleared = 0;
    // The 10th is not past the stop day, 25, so the operation clears in its own month.
    ASSERT_TRUE(compte->GetModeDate(Day(10, 3, 2026), id, 0, cleared));
    EXPECT_EQ(cleared, Day(31, 3, 2026));
    ASSERT_TRUE(compte->GetModeDate(Day(27, 3, 2026), id, 0, cleared));
    // The 27th is past the stop day and moves on to April, where day 31 is brought back to the
    // 30th.
    EXPECT_EQ(cleared, Day(30, 4, 2026));
}

TEST_F(QLMModeDialogTest, ACancelLeavesTheRecord)
{
    bool confirmed = true;
    Mode start = NewMode();
    // A book number that differs from the initial value, so a record reset by the dialog would be
    // noticed as well as an edited one.
    start.Set(Mode::chequierID, int16_t(bookId));
    // The type is changed but no OK follows; the byte comparison below covers all the fields at
    // once.
    const Mode after = Run({[](ModeDialog& d) { return QLMPick(d, 6, 5); }}, &confirmed, start);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(std::memcmp(&after, &start, sizeof(Mode)), 0);
}

// ---------------------------------------------------------------------------

using CategorieDialog = QLMScripted<QLMCategorieDialog>;

TEST_F(QLMModeDialogTest, ACategoryOfTypeZeroIsAnExpenseAndTheExportExceptionsExcludeEachOther)
{
    CategorieDialog dialog(nullptr, nullptr);
    Categorie record;
    InitCategorie(record);
    // 0 is not an entry of the type menu: the dialog must show it as entry 1, the expense, and
    // write 1 back on OK.
    record.Set(Categorie::type, uint8_t(0));
    Str255 name;
    CPSetPString(name, "Loyer");
    QLMUserCategorieDialogRun run;
    run.name = name;
    // The run points at the local record, so the dialog's changes are read there afterwards.
    run.record = &record;
    int32_t shownType = 0;
    bool postesEnabled = true;
    dialog.steps = {[&](CategorieDialog& d) {
                        shownType = static_cast<CPDialogPopUpItem*>(d.GetItem(6))->GetValue();
                        // Read in the first step, before the script changes anything: item 10 is
                        // already off for an expense.
                        postesEnabled = QLMEnabled(d, 10);
                        // Item 18 is ticked first and item 17 next. The second must untick the
                        // first, so just dontExportTiers is left set.
                        return QLMPick(d, 18, 1);
                    },
                    [](CategorieDialog& d) { return QLMPick(d, 17, 1); }, [](CategorieDialog&) { return int16_t(1); }};
    ASSERT_TRUE(dialog.Run(run));
    EXPECT_EQ(shownType, 1);
    EXPECT_FALSE(postesEnabled);
    EXPECT_EQ(record.Get(Categorie::type), 1);
    EXPECT_EQ(record.Get(Categorie::dontExportTiers), 1);
    EXPECT_EQ(record.Get(Categorie::dontExportAchatVente), 0);
}

// ---------------------------------------------------------------------------
// The group's records

class QLMGroupRecordDialogsTest : public QLM3UserTest {
protected:
    QLMGroupRecordDialogsTest()
    {
        group = Open(true);
        // The dialog and menu definitions are members so that they last as long as the test's
        // dialogs; they go before the group does.
        definitions = std::make_unique<QLMCocoaDialogs>();
        menus = std::make_unique<QLMMenuDefinitions>();
    }
    // The currencies of the group: the main one first.
    void SetDevises(std::initializer_list<const char*> codes)
    {
        CPResourceSet& set = *group->GetDevisesSet();
        // Indexes start at 1 and move down after each deletion, so removing the first one until
        // none is left empties the set.
        while (set.CountResources() > 0)
            set.DeleteResource(set.GetIdAtIndex(1));
        // Ids follow the order of the codes, starting again from 1 for each list; the first
        // currency is the one the others are rated against.
        ResID id = 1;
        for (const char* code : codes) {
            Devise devise;
            InitDevise(devise);
            devise.SetText(Devise::symbol, std::string_view(code).substr(0, 1));
            Str255 name;
            CPSetPString(name, code);
            set.AddResource(id++, name, &devise, int32_t(sizeof(devise)));
        }
    }
    // The rate starts at 2.5, which no test expects, so a correct result must come from the
    // dialog. The script has to end with an OK, since a cancelled run fails the test.
    Devise RunDevise(const char* code, std::deque<QLMScripted<QLMDeviseDialog>::Step> steps, std::string* shownCode = nullptr)
    {
        QLMScripted<QLMDeviseDialog> dialog(*group);
        dialog.steps = std::move(steps);
        Str255 name;
        CPSetPString(name, code);
        Devise devise;
        InitDevise(devise);
        devise.Set(Devise::taux, 2.5);
        devise.Set(Devise::base, 1.0);
        // The reading step goes in front of the script, so it sees the code as the dialog opens.
        // It returns -1, not an item's number.
        if (shownCode)
            dialog.steps.push_front([shownCode](QLMScripted<QLMDeviseDialog>& d) {
                *shownCode = QLMItemText(d, 4);
                return int16_t(-1);
            });
        EXPECT_TRUE(dialog.Run(name, devise, false));
        return devise;
    }

    std::unique_ptr<QLM3UserPreferences> group;
    std::unique_ptr<QLMCocoaDialogs> definitions;
    std::unique_ptr<QLMMenuDefinitions> menus;
};

using DeviseDialog = QLMScripted<QLMDeviseDialog>;

TEST_F(QLMGroupRecordDialogsTest, TheFixedEuroRatesWinOverWhatIsTyped)
{
    SetDevises({"EUR", "FRF", "USD"});
    auto typed = [](DeviseDialog& d) { return QLMType(d, 11, "3"); };
    auto ok = [](DeviseDialog&) { return int16_t(1); };
    Devise frf = RunDevise("FRF", {typed, ok});
    // The 3 that was typed is ignored: one euro is 6.55957 francs, so against a main currency in
    // euros a franc is worth 1 / 6.55957, about 0.15245.
    EXPECT_DOUBLE_EQ(frf.Get(Devise::taux), 1 / 6.55957);
    EXPECT_DOUBLE_EQ(frf.Get(Devise::base), 1.0);
    Devise usd = RunDevise("USD", {typed, ok});
    // The dollar has no fixed rate against the euro, so the typed rate stands.
    EXPECT_DOUBLE_EQ(usd.Get(Devise::taux), 3.0);
    SetDevises({"FRF", "EUR"});
    Devise eur = RunDevise("EUR", {typed, ok});
    // With the franc as main currency the same fixed rate applies the other way round.
    EXPECT_DOUBLE_EQ(eur.Get(Devise::taux), 6.55957);
    EXPECT_DOUBLE_EQ(eur.Get(Devise::base), 1.0);
}

TEST_F(QLMGroupRecordDialogsTest, TheMainCurrencyStaysOneForOneWithABeepAndANewOneOpensAsDEV)
{
    SetDevises({"USD", "CHF"});
    int beeps = 0;
    struct Beeps : CPPlatformServices {
        explicit Beeps(int& n) : count(n) {}
        void Beep() override { ++count; }
        // A reference to the test's own counter: the services object is handed over and later
        // replaced, but the count can still be read.
        int& count;
    };
    CPSetPlatformServices(std::make_unique<Beeps>(beeps));
    std::string rateAfter;
    // The typed rate of 2 is refused for the main currency; the name typed next is accepted, so
    // the refusal concerns the rate alone.
    const Devise usd = RunDevise("USD", {[](DeviseDialog& d) { return QLMType(d, 11, "2"); },
                                        [](DeviseDialog& d) { return QLMType(d, 9, "Dollar"); },
                                        [&](DeviseDialog& d) {
                                            rateAfter = QLMItemText(d, 11);
                                            return int16_t(1);
                                        }});
    // The counting services refer to a local variable, so plain ones are put back before the test
    // ends.
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    // One beep for the rate; neither the name nor the OK adds another.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(rateAfter, "1,00000");
    EXPECT_DOUBLE_EQ(usd.Get(Devise::taux), 1.0);
    EXPECT_EQ(usd.TextView(Devise::monnaie), "Dollar");
    std::string shown;
    // The name is not a currency code, so the dialog opens with the DEV placeholder in its place.
    RunDevise("Nouvelle devise", {[](DeviseDialog&) { return int16_t(1); }}, &shown);
    EXPECT_EQ(shown, "DEV");
}

TEST_F(QLMGroupRecordDialogsTest, TheAccountDialogDoesNotOpenWithoutAFile)
{
    // The file panel has no file to give, which amounts to a cancel when the dialog asks where the
    // account is.
    QLMTestFilePanels panels({});
    QLMScripted<QLMUserCompteDialog> dialog(*group, nullptr);
    UserCompte record;
    InitUserCompte(record);
    Str255 name;
    CPSetPString(name, "Courant.cpt");
    CPFileSpec groupFile;
    group->GetFileSpec(groupFile);
    EXPECT_FALSE(dialog.Run(name, record, groupFile));
    // The file is asked for once, without a second try after the refusal.
    EXPECT_EQ(panels.asked.size(), 1u);
    EXPECT_FALSE(dialog.ranOut); // never waited
}

TEST_F(QLMGroupRecordDialogsTest, TheBudgetFormulaInsertsItsWords)
{
    QLMScripted<QLMBudgetFormulaDialog> dialog(nullptr);
    dialog.steps = {[](QLMScripted<QLMBudgetFormulaDialog>& d) {
                        // The selection covers the whole field, 255 being the most a Str255 holds,
                        // so the word that item 6 inserts replaces what was there.
                        static_cast<CPDialogTextItem*>(d.GetItem(4))->SetSelection(0, 255);
                        return int16_t(6);
                    },
                    [](QLMScripted<QLMBudgetFormulaDialog>&) { return int16_t(1); }};
    Str255 formula;
    CPSetPString(formula, "");
    ASSERT_TRUE(dialog.Run(formula));
    // The formula is a Pascal string, so it is converted to UTF-8 before the accented word is
    // compared.
    EXPECT_EQ(CPPStringToUTF8String(formula), "Réalisé()");
}

TEST_F(QLMGroupRecordDialogsTest, AChooserWithOnlyTheExcludedAccountAnswersFalse)
{
    QLMTestCompte compte(nullptr, nullptr, "Seul");
    container.open.push_back(&compte);
    // The account already chosen is the one to leave out, and it is the only one open: nothing
    // remains to choose from.
    QLMCompte* chosen = &compte;
    EXPECT_FALSE(QLMChooseOpenCompte(container, chosen, true));
    EXPECT_EQ(chosen, &compte);
    // The container outlives the local account, so its pointer must be taken out before the
    // account is destroyed.
    container.open.clear();
}

// What the group's lists ask after "Oui" to updating the accounts: the files kept are those chosen.
TEST_F(QLMGroupRecordDialogsTest, TheGroupsChoiceOfAccountFilesKeepsTheChosenAndCancelKeepsThemAll)
{
    // Answers the choosers in the user's place: rows holds the rows to pick, counted from 0, and
    // none means a cancel. It also keeps what the chooser displayed.
    QLMChooserAnswers answers;
    std::vector<CPFileSpec> files;
    for (const char* name : {"Courant.cpt", "Epargne.cpt"}) {
        // The temporary stream closes at the end of the statement, so the file exists on disk
        // before its Spec is taken.
        std::ofstream(Path(name)) << "x";
        files.push_back(Spec(name));
    }
    QLMEntryDialogs dialogs;
    // Called through the interface, as the group's lists do.
    QLMUserRecordDialogs& asked = dialogs;
    answers.rows = {};
    // The list is both input and result, so a cancel must leave it whole and not empty.
    EXPECT_FALSE(asked.ChooseCompteFiles(*group, files));
    EXPECT_EQ(files.size(), 2u);
    answers.rows = {1};
    ASSERT_TRUE(asked.ChooseCompteFiles(*group, files));
    // What was offered is still both files, although files itself has been cut down to the chosen
    // one.
    EXPECT_EQ(answers.listed, (std::vector<std::string>{"Courant.cpt", "Epargne.cpt"}));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(CPGetUTF8FileName(files[0], true), "Epargne.cpt");
}

TEST_F(QLMGroupRecordDialogsTest, TheRudavarChoosersHandBackTheChosenInListOrderAndCancelKeepsTheOutList)
{
    QLMChooserAnswers answers;
    CPArray_T<CPFileSpec> files, chosenFiles;
    for (const char* name : {"Courant.cpt", "Epargne.cpt", "Titres.cpt"}) {
        std::ofstream(Path(name)) << "x";
        files.AddItem(Spec(name));
    }
    // Picked in reverse on purpose: the result must come in the order of the list, Courant and
    // then Titres.
    answers.rows = {2, 0};
    ASSERT_TRUE(QLMChooseCompteFiles(files, chosenFiles));
    EXPECT_EQ(answers.title, "Rudavar");
    EXPECT_EQ(answers.listed, (std::vector<std::string>{"Courant.cpt", "Epargne.cpt", "Titres.cpt"}));
    ASSERT_EQ(chosenFiles.GetCount(), 2u);
    CPFileSpec spec;
    chosenFiles.GetItem(1, spec);
    EXPECT_EQ(CPGetUTF8FileName(spec, true), "Courant.cpt");
    chosenFiles.GetItem(2, spec);
    EXPECT_EQ(CPGetUTF8FileName(spec, true), "Titres.cpt");

    QLMTestCompte courant(nullptr, nullptr, "Courant"), epargne(nullptr, nullptr, "Epargne");
    // Starts with an account in it, so a cancel that emptied the list would be noticed.
    std::vector<QLMCompte*> chosen{&epargne};
    answers.rows = {};
    EXPECT_FALSE(QLMChooseRudavar({&courant, &epargne}, chosen));
    EXPECT_FALSE(QLMChooseCompteFiles(files, chosenFiles));
    EXPECT_EQ(chosen, std::vector<QLMCompte*>{&epargne});
    // Still the two files of the first choice: the cancelled call did not clear them.
    EXPECT_EQ(chosenFiles.GetCount(), 2u);
    answers.rows = {0};
    ASSERT_TRUE(QLMChooseRudavar({&courant, &epargne}, chosen));
    EXPECT_EQ(answers.listed, (std::vector<std::string>{"Courant", "Epargne"}));
    // A confirmed choice replaces the earlier content; Epargne is not kept beside Courant.
    EXPECT_EQ(chosen, std::vector<QLMCompte*>{&courant});
}

// The group's account chooser (the VAT payment's account...) says what it asks in the dialog, above the
// accounts, as well as in the window's title.
TEST_F(QLMGroupRecordDialogsTest, TheAccountChooserShowsItsQuestionAboveTheAccounts)
{
    QLMEntryDialogs dialogs;
    QLMChooserAnswers answers;
    std::vector<ResID> ids;
    // The two escapes are the UTF-8 bytes of è, so an accented file name goes through the account
    // list as well.
    for (const char* name : {"Compte Ch\xC3\xA8que.cpt", "Compte Caisse.cpt"}) {
        std::ofstream(Path(name)) << "x";
        ids.push_back(group->AddCompte(Spec(name), 0));
    }
    Str255 question;
    CPUTF8StringToPString("Veuillez indiquer le compte :", question);
    // Row 1 is the second account added, which is why the chosen id must be ids[1].
    answers.rows = {1};
    ResID chosen = 0;
    ASSERT_TRUE(group->ChooseCompteId(question, chosen));
    EXPECT_EQ(answers.question, "Veuillez indiquer le compte :");
    EXPECT_EQ(answers.title, "Veuillez indiquer le compte :");
    EXPECT_EQ(answers.listed.size(), 2u);
    EXPECT_EQ(chosen, ids[1]);
}

TEST_F(QLMGroupRecordDialogsTest, TheComposeDialogGetsTheRequestAsItCame)
{
    // Keeps just the address of the request, to show that the caller's own object arrives and not
    // a copy.
    struct Mail : QLMMailServices {
        void GetSMTPSettings(QLMSMTPSettings&) override {}
        bool RunSendMailDialog(const QLMSendMailRequest& request) override
        {
            seen = &request;
            return true;
        }
        const QLMSendMailRequest* seen = nullptr;
    } mail;
    QLMSendMailRequest request;
    request.subject = CPPString("Avis de règlement");
    // No mail services are installed yet, so there is no dialog to run and the answer is false.
    EXPECT_FALSE(QLMNewSendMailDialog(request));
    QLMMailServices* previous = QLMSetMailServices(&mail);
    EXPECT_TRUE(QLMNewSendMailDialog(request));
    // mail is local to the test, so the earlier services must be back before it is destroyed.
    QLMSetMailServices(previous);
    EXPECT_EQ(mail.seen, &request);
}

} // namespace

}  // namespace file_qlm_record_dialogs_test
