// The settle dialog: a part payment only for one operation, the amount
// with the total's sign, the date kept for the next settle and reconcile,
// the payment file's kind guessed from the mode and its reference required,
// proposed files that follow the format written, and the clearing date moved past
// the latest statement.
#include "editors/QLMPointageDialog.h"
#include "editors/QLMReglementDialog.h"

#include "account/list/QLMCompteList.h"
#include "account/payments/QLMPaymentFiles.h"
#include "core/CPUnicode.h"
#include "tests/editors/QLMChooserAnswers.h"
#include "tests/editors/QLMEntryDialogFixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace file_qlm_reglement_dialog_test {

namespace {

class Checks : public QLMReglementChecks {
public:
    bool CanWritePaymentFile(int16_t kind) override
    {
        kinds.push_back(kind);
        return true;
    }
    bool CanSendPaymentNotices() override { return notices; }
    std::vector<int16_t> kinds;
    bool notices = false;
};

// The choosers and the save panel answer from the test.
class ScriptedReglement : public QLMScripted<QLMReglementDialog> {
public:
    using QLMScripted<QLMReglementDialog>::QLMScripted;
    // The chosen entry is both input and output: on entry it holds the row the dialog wants
    // preselected, on return the answer. Returning true stands for a confirmed chooser.
    bool ChooseEntry(int16_t title, int16_t first, int16_t last, int16_t& chosen) override
    {
        // Nothing is recorded on this path, so offered stays empty when the dialog's real choosers
        // run.
        if (ownChoosers)
            return QLMReglementDialog::ChooseEntry(title, first, last, chosen);
        // Pushed before chosen can be overwritten, so offered keeps the dialog's own guess and not
        // the test's answer.
        offered.push_back({title, chosen});
        // The kind chooser's answer, when the test gives one.
        if (chosenKind != 0 && first == 21)
            chosen = chosenKind;
        return true;
    }
    // Zero keeps the dialog's guess. Another value replaces it in the kind chooser only, so a
    // direct debit's sequence still gets its default answer.
    int16_t chosenKind = 0;
    // The dialog's own choosers, answered by their peers.
    bool ownChoosers = false;
    // Accepts at once without filling in the file spec. The texts are converted from Mac Roman so
    // that they compare equal to the UTF-8 literals in the tests.
    bool AskPaymentFile(const QLMPaymentFileChoice& choice, CPFileSpec&) override
    {
        prompt = CPMacRomanBytesToUTF8(CPPStringView(choice.prompt));
        proposed = CPMacRomanBytesToUTF8(CPPStringView(choice.name));
        type = choice.type;
        return true;
    }
    // One pair per chooser opened, in order: its title id, then the entry it opened on.
    std::vector<std::pair<int16_t, int16_t>> offered;
    std::string prompt, proposed;
    OSType type = 0;
};
using Scripted = QLMScripted<QLMReglementDialog>;
using ReglementDialog = ScriptedReglement;

// A last step that returns item 1, the OK button, so the run ends accepted. Steps that return 2
// cancel instead, and Run then gives false.
int16_t Ok(CPDialog&) { return 1; }

class QLMReglementDialogTest : public QLMEntryDialogTest {
protected:
    // The list is built over the fixture's account, so operations and modes a test adds to the
    // account are seen by the dialogs too.
    QLMReglementDialogTest() : list(*compte) {}

    // Plays the steps and returns whether the dialog was accepted. Pass a dialog in when the test
    // must read what it recorded or set its answers first; otherwise a fresh one is used and lost
    // on return.
    bool Run(QLMReglementRun& run, std::deque<ReglementDialog::Step> steps, ReglementDialog* into = nullptr)
    {
        ReglementDialog local(entryGroup, *compte, list, checks);
        ReglementDialog& dialog = into ? *into : local;
        dialog.steps = std::move(steps);
        return dialog.Run(run);
    }

    // Adds a payment mode with default contents to the account and returns its new id, ready for
    // run.mode. Only the name matters here, since the dialog guesses the file kind from it.
    ResID AddMode(const char* utf8)
    {
        Mode mode;
        InitMode(mode);
        Str255 name;
        CPUTF8StringToPString(utf8, name);
        const ResID id = compte->GetModesSet()->NewUniqueId();
        compte->GetModesSet()->AddResource(id, name, &mode, int32_t(sizeof(mode)));
        return id;
    }

    QLMCompteList list;
    // Shared by the runs of one test: kinds accumulate until the test clears them.
    Checks checks;
};

} // namespace

TEST_F(QLMReglementDialogTest, APartPaymentIsOfferedForOneOperationAndTheAmountTakesTheTotalsSign)
{
    struct Case {
        int16_t count;
        double total;
        bool part;
        double amount;
    };
    // With one operation, 20 typed against a total of -50 must give -20 and mark a part payment.
    // With three or two operations the amount is the whole total, 80 or -12.5, and no part payment
    // is marked.
    for (const Case& c : {Case{1, -50.0, true, -20.0}, Case{3, 80.0, false, 80.0}, Case{2, -12.5, false, -12.5}}) {
        QLMReglementRun run;
        run.count = c.count;
        run.total = c.total;
        ASSERT_TRUE(Run(run, {[&](Scripted& d) {
                                  // Items 13 and 14 take turns: the editable amount shows for a
                                  // single operation, the other item for several. The part payment
                                  // box, item 12, is enabled only in the first case.
                                  EXPECT_EQ(QLMShown(d, 13), c.count == 1);
                                  EXPECT_EQ(QLMShown(d, 14), c.count != 1);
                                  EXPECT_EQ(QLMEnabled(d, 12), c.count == 1);
                                  if (c.count != 1)
                                      return int16_t(1);
                                  // Typed without a sign on purpose: the dialog has to take it
                                  // from the total.
                                  QLMType(d, 13, "20");
                                  return QLMPick(d, 12, 1);
                              },
                              Ok}))
            << c.count;
        EXPECT_DOUBLE_EQ(run.amount, c.amount) << c.count;
        EXPECT_EQ(run.acompte, c.part) << c.count;
    }
}

TEST_F(QLMReglementDialogTest, AKeptDateOpensTheNextSettleAndReconcile)
{
    QLMReglementRun run;
    run.count = 2;
    run.total = -10;
    ASSERT_TRUE(Run(run, {[](Scripted& d) {
                              // Item 4 is the settlement date and item 5 the box that keeps it for
                              // later.
                              QLMType(d, 4, "20/03/2026");
                              return QLMPick(d, 5, 1);
                          },
                          Ok}));
    EXPECT_EQ(run.date, Day(20, 3, 2026));
    // Each Run builds a new dialog, so a date shown here cannot come from the previous dialog
    // object. Item 2 cancels, hence the false result.
    ASSERT_TRUE(Run(run, {[](Scripted& d) {
                              EXPECT_EQ(QLMItemText(d, 4), "20/03/26");
                              return int16_t(2);
                          }}) == false);
    QLMScripted<QLMPointageDialog> scripted(entryGroup, list);
    // The reconcile dialog is handed 1 March below but must open on 20 March: the kept date wins
    // over the one passed in.
    scripted.steps = {[](QLMScripted<QLMPointageDialog>& d) {
        EXPECT_EQ(QLMItemText(d, 4), "20/03/26");
        return int16_t(2);
    }};
    double amount = 0;
    EXPECT_FALSE(scripted.Run(Day(1, 3, 2026), 2, amount, -10));
}

TEST_F(QLMReglementDialogTest, APaymentFileNeedsItsReferenceAndTakesItsKindFromTheMode)
{
    QLMReglementRun run;
    run.count = 1;
    run.total = -30;
    // Capitals and accents are deliberate, as the guess must still recognise a direct debit in
    // this name.
    run.mode = AddMode("PRÉLÈVEMENT mensuel");
    // Built here rather than inside Run, because the second step and the checks after it read what
    // the choosers were offered.
    ReglementDialog dialog(entryGroup, *compte, list, checks);
    ASSERT_TRUE(Run(run,
                    {[](Scripted& d) { return QLMPick(d, 17, 1); },
                     [&](Scripted& d) {
                         // Without a reference the choice goes no further.
                         EXPECT_FALSE(static_cast<CPDialogCheckBox*>(d.GetItem(17))->GetValue());
                         EXPECT_TRUE(dialog.offered.empty());
                         // Alerts are kept as Mac-encoded text, so the expected sentence is
                         // converted before the search.
                         EXPECT_TRUE(std::find(presenter.shown.begin(), presenter.shown.end(),
                                               QLMMac("Vous devez indiquer votre référence de télétransmission dans "
                                                      "la rubrique No.")) != presenter.shown.end());
                         // Item 10 holds the reference. Once it is filled, ticking the same box
                         // again goes on to the choosers.
                         QLMType(d, 10, "REF1");
                         return QLMPick(d, 17, 1);
                     },
                     Ok},
                    &dialog));
    // Two choosers opened, the kind and then the sequence, both after the second tick.
    ASSERT_EQ(dialog.offered.size(), 2u);
    EXPECT_EQ(dialog.offered[0].second, 2); // "Prélèvements"
    EXPECT_EQ(dialog.offered[1].second, 2); // "Récurrent (RCUR)"
    // Exactly one permission check: the attempt without a reference stopped before reaching it.
    EXPECT_EQ(checks.kinds, std::vector<int16_t>{2});
    EXPECT_TRUE(run.fileWanted);
    EXPECT_EQ(run.fileKind, 2);
    EXPECT_EQ(run.sequence, 2);
    // A slash, as in a date shown like 20/03/26, would act as a path separator in a file name.
    EXPECT_EQ(dialog.proposed.find('/'), std::string::npos) << dialog.proposed;
    EXPECT_EQ(CPPStringView(run.number), "REF1");
}

TEST_F(QLMReglementDialogTest, TheChoosersListTheirEntriesOpenOnTheGuessAndHandBackTheRowChosen)
{
    // Answers the real choosers while it is in scope and keeps the title, rows and preselection of
    // the last one opened.
    QLMChooserAnswers answers;
    // Rows count from 0 and kinds from 1, so row 2 gives kind 3. The second case opens on row 1
    // but answers row 2, which proves that the answer, not the guess, comes back.
    const struct {
        const char* mode;
        int row; // answered in each chooser
        int16_t kind;
        const char* lastTitle;
        std::vector<std::string> lastListed;
        int preselected; // in the last chooser
    } cases[] = {
        {"Virement", 0, 1, "Type de télétransmission", {"Virements", "Prélèvements", "LCR"}, 0},
        {"PRÉLÈVEMENT mensuel", 2, 3, "Type de télétransmission", {"Virements", "Prélèvements", "LCR"}, 1},
        // A direct debit asks its sequence next, opened on the recurrent one.
        {"Chèque", 1, 2, "Type de prélèvement",
         {"Premier (FRST)", "Récurrent (RCUR)", "Dernier (FNAL)", "Ponctuel (OOFF)"}, 1},
    };
    for (const auto& c : cases) {
        // The checks object outlives each pass, so kinds left from the previous case would break
        // the comparison below.
        checks.kinds.clear();
        answers.rows = {c.row};
        ReglementDialog dialog(entryGroup, *compte, list, checks);
        dialog.ownChoosers = true;
        QLMReglementRun run;
        run.count = 1;
        run.total = c.kind == 1 ? -30 : 30;
        run.mode = AddMode(c.mode);
        ASSERT_TRUE(Run(run,
                        {[](Scripted& d) {
                             QLMType(d, 10, "REF1");
                             return QLMPick(d, 17, 1);
                         },
                         Ok},
                        &dialog))
            << c.mode;
        EXPECT_EQ(checks.kinds, std::vector<int16_t>{c.kind}) << c.mode;
        EXPECT_EQ(run.fileKind, c.kind) << c.mode;
        // For kind 2 these describe the sequence chooser, which opened after the kind chooser; for
        // kinds 1 and 3 the kind chooser was the last.
        EXPECT_EQ(answers.title, c.lastTitle) << c.mode;
        EXPECT_EQ(answers.listed, c.lastListed) << c.mode;
        EXPECT_EQ(answers.preselected, std::set<int>{c.preselected}) << c.mode;
        // The sequence reads 2, recurrent, even for transfers and bills of exchange, where it was
        // not asked.
        EXPECT_EQ(run.sequence, 2) << c.mode;
    }
}

TEST_F(QLMReglementDialogTest, TheProposedFileFollowsTheFormatTheAccountWrites)
{
    // The emitter number decides the format of a transfer: the one starting with FR gives SEPA and
    // an .xml file, the purely numeric one CFONB and a .txt file.
    const struct {
        const char* emetteur;
        int16_t kind; // as chosen
        const char* prompt;
        const char* name;
        OSType type;
    } cases[] = {
        {"FR12ZZZ123456", 1, "Fichier de télétransmission de virements SEPA :", "Virements 15-03-25.xml",
         CPFourCC("XML ")},
        {"123456", 1, "Fichier de télétransmission de virements au format AFB-CFONB :", "Virements 15-03-25.txt",
         CPFourCC("TEXT")},
        {"123456", 2, "Fichier de télétransmission de prélèvements au format AFB-CFONB :", "Prélèvements 15-03-25.txt",
         CPFourCC("TEXT")},
        // Bills of exchange are CFONB whatever the emitter number.
        {"FR12ZZZ123456", 3, "Fichier de télétransmission de LCR au format AFB-CFONB :", "LCR 15-03-25.txt",
         CPFourCC("TEXT")},
    };
    // Pins the day, because the proposed names contain it: 15 March 2025 becomes 15-03-25.
    list.SetToday(Day(15, 3, 2025));
    for (const auto& c : cases) {
        QLMCompteBanqueInfos banque{};
        banque.SetText(QLMCompteBanqueInfos::noEmetteur, std::string_view(c.emetteur));
        compte->SetBanque(banque);
        ReglementDialog dialog(entryGroup, *compte, list, checks);
        // No mode is set on the run, so the kind is imposed here instead of being left to the
        // guess.
        dialog.chosenKind = c.kind;
        QLMReglementRun run;
        run.count = 1;
        run.total = c.kind == 1 ? -30 : 30;
        ASSERT_TRUE(Run(run,
                        {[](Scripted& d) {
                             QLMType(d, 10, "REF1");
                             return QLMPick(d, 17, 1);
                         },
                         Ok},
                        &dialog));
        EXPECT_EQ(run.fileKind, c.kind);
        EXPECT_EQ(dialog.prompt, c.prompt);
        EXPECT_EQ(dialog.proposed, c.name);
        EXPECT_EQ(dialog.type, c.type) << c.name;
    }
}

TEST_F(QLMReglementDialogTest, AClearingDateOnTheLatestStatementIsMovedOnADayWhenAccepted)
{
    // This operation makes 10 March the latest statement: its clearing date counts, not its own
    // date of 5 March.
    Operation cleared = MakeOp("Loyer", -500.0, kOpPointe, Day(5, 3, 2026));
    cleared.Set(Operation::datePointe, Day(10, 3, 2026));
    uint32_t position = 0;
    compte->AddOperation(cleared, position, false);
    for (const bool accept : {false, true}) {
        // Without this the question from the first pass would satisfy the search in the second.
        presenter.asked.clear();
        presenter.answer = accept;
        QLMReglementRun run;
        run.count = 1;
        run.total = -30;
        // Item 16 is the estimated clearing date. Typing the statement's own day shows that
        // equality is enough to raise the question, though its wording says earlier.
        ASSERT_TRUE(Run(run, {[](Scripted& d) { return QLMType(d, 16, "10/03/2026"); }, Ok}));
        EXPECT_TRUE(std::find(presenter.asked.begin(), presenter.asked.end(),
                              QLMMac("La date de pointage estimée est antérieure à la date du dernier relevé, "
                                     "l'ajuster ?")) != presenter.asked.end());
        // Declining does not block the settle: 10 March is kept as typed. Accepting gives the day
        // after the statement, 11 March.
        EXPECT_EQ(run.datePointe, accept ? Day(11, 3, 2026) : Day(10, 3, 2026));
    }
}

TEST_F(QLMReglementDialogTest, WithoutAnEstimateTheSettlementDateIsTheClearingDateComparedWithTheLatestStatement)
{
    Operation cleared = MakeOp("Loyer", -500.0, kOpPointe, Day(5, 3, 2026));
    cleared.Set(Operation::datePointe, Day(10, 3, 2026));
    uint32_t position = 0;
    compte->AddOperation(cleared, position, false);
    const struct {
        const char* settled;
        bool asked;
        // Zero means that no clearing date was set.
        CPDate clearing;
    } cases[] = {
        // After the statement: nothing to adjust, the action clears on the settlement date.
        {"11/03/2026", false, 0},
        {"10/03/2026", true, Day(11, 3, 2026)},
    };
    // The answer is yes for both cases, so only the settlement date can make their results differ.
    presenter.answer = true;
    for (const auto& c : cases) {
        presenter.asked.clear();
        QLMReglementRun run;
        run.count = 1;
        run.total = -30;
        const std::string settled = c.settled;
        // Only the settlement date is typed; the estimate is left alone, so the dialog has to
        // compare this date with the statement.
        ASSERT_TRUE(Run(run, {[&](Scripted& d) { return QLMType(d, 4, settled); }, Ok}));
        EXPECT_EQ(!presenter.asked.empty(), c.asked) << c.settled;
        // Settling on 11 March leaves the clearing date at 0, while 10 March falls on the
        // statement and sets it to 11 March.
        EXPECT_EQ(run.datePointe, c.clearing) << c.settled;
    }
}

}  // namespace file_qlm_reglement_dialog_test
