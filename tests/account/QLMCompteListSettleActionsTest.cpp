// The register's settle, reconcile, delete and deposit actions with
// scripted dialogs: what each writes into which operations, what it refuses,
// and that Undo gives every record back; the settlement's payment file and
// notices through the account's real writers.
#include "account/list/QLMCompteListDeleteAction.h"
#include "account/list/QLMCompteListGrouperAction.h"
#include "account/list/QLMCompteListReglerAction.h"
#include "account/list/QLMCompteListRemiserAction.h"
#include "account/list/QLMCompteListVirementAction.h"
#include "account/payments/QLMReglementEmails.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "records/UserTiers.h"
#include "tests/account/QLMPaymentFixture.h"
#include "tests/core/CPFileTestSupport.h"

#include <cstring>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace file_qlm_compte_list_settle_actions_test {

namespace {

// Runs the register's actions from selection to written records, with scripted dialogs in place of
// real ones. A test sorts the list, selects rows, gives the dialog its answer as a lambda and
// calls Do(), or posts the action to the undo handler where the handling of a failure matters.
// Results are read back from the account, and Records() taken before and after shows whether Undo
// restored everything. Payment files are produced by the real writers and deposit documents from a
// small template. French messages are expected in Mac Roman, which this function converts to,
// because the presenter records them so.
std::string Roman(const char* utf8) { return CPUTF8ToMacRomanBytes(utf8); }

// Each dialog counts its run, notes what it was offered and then hands over to the test's
// function. A function left unset answers false, as a cancelled dialog does.
class SettleDialogs : public QLMTestDialogs {
public:
    bool RunReglementDialog(QLMCompteList&, QLMReglementChecks& checks, QLMReglementRun& run) override
    {
        ++runs;
        // Copied before the script runs, because the script writes its answers into the same
        // object.
        offered = run;
        // The dialog checks the kind it is about to offer, and the notices when ticked.
        if (checkKind != 0)
            fileAllowed = checks.CanWritePaymentFile(checkKind);
        if (checkNotices)
            noticesAllowed = checks.CanSendPaymentNotices();
        return reglement && reglement(run);
    }
    bool RunPointageDialog(QLMCompteList& list, CPDate firstDate, int32_t count, double& amount,
                           double total) override
    {
        ++runs;
        pointageFirst = firstDate;
        offeredCount = count;
        offeredTotal = total;
        return pointage && pointage(list, amount);
    }
    bool RunRemiseDialog(QLMCompte&, int32_t count, double total, QLMRemiseRun& run) override
    {
        ++runs;
        offeredCount = count;
        offeredTotal = total;
        // Kept as strings now, since the script may overwrite the number and the label.
        offeredNumber = Text(run.number);
        offeredLabel = Text(run.libelle);
        return remise && remise(run);
    }
    // Always cancelled; the count of runs alone tells whether it was opened.
    bool RunGrouperDialog(QLMCompte&, StringPtr, CPDate&, ResID&) override
    {
        ++runs;
        return false;
    }

    std::function<bool(QLMReglementRun&)> reglement;
    std::function<bool(QLMCompteList&, double&)> pointage;
    std::function<bool(QLMRemiseRun&)> remise;
    QLMReglementRun offered;
    // 0 skips the payment file check, leaving fileAllowed as it was.
    int16_t checkKind = 0;
    bool checkNotices = false;
    bool fileAllowed = false, noticesAllowed = false;
    CPDate pointageFirst = 0;
    int32_t offeredCount = 0;
    double offeredTotal = 0;
    std::string offeredNumber, offeredLabel;
    int runs = 0;
};

// The settlement with a payment file and notices of its own: the file kind
// and number it was asked, or a writer that fails as a read-only folder does.
class SettleWithFiles : public QLMCompteListReglerAction {
public:
    using QLMCompteListReglerAction::QLMCompteListReglerAction;
    // Accepts whatever it is asked, so that a failure comes from the writing and not from the
    // check before it.
    bool CheckPaymentFile(int16_t) override { return true; }
    void WritePaymentFile(const QLMReglementRun& run) override
    {
        if (failWrite) {
            Str255 message;
            CPSetPString(message, Roman("Le fichier ne peut être écrit."));
            // The exception carries its own sentence, which the test expects to find in the alert
            // shown to the user.
            throw CPException(-5000, message);
        }
        // The kind and number are recorded only when the writing succeeds, so an empty list means
        // that no file was made.
        written.push_back(run.fileKind);
        writtenNumber = Text(run.number);
    }
    void SendPaymentNotices() override { ++notices; }
    bool failWrite = false;
    std::vector<int16_t> written;
    std::string writtenNumber;
    int notices = 0;
};

class SettleActionsTest : public QLMCompteListTest {
protected:
    // Returns a copy as the record stands now; it must be read again after an action to see what
    // changed.
    Operation Op(uint32_t id)
    {
        Operation op;
        compte.ReadOperation(id, op);
        return op;
    }
    // Every live operation's record bytes after its header, in position order.
    std::vector<std::string> Records()
    {
        std::vector<std::string> out;
        Operation op;
        uint32_t position = 0;
        // The first 18 bytes are a header with a change stamp. Undo writes the record again and
        // renews it, so comparing those bytes would fail even when all the content is back.
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
            out.emplace_back(reinterpret_cast<const char*>(op.Bytes()) + 18, sizeof(Operation) - 18);
        return out;
    }
    // label and amount of every live operation, in position order
    std::vector<std::pair<std::string, double>> Amounts()
    {
        std::vector<std::pair<std::string, double>> out;
        Operation op;
        uint32_t position = 0;
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
            out.emplace_back(Text(op.Text(Operation::libelle)), op.Get(Operation::montant));
        return out;
    }
    ResID AddRate(double rate)
    {
        TauxTVA taux;
        InitTauxTVA(taux);
        taux.Set(TauxTVA::taux, rate);
        SetTauxTVAKind(taux, 1);
        return QLMAddTestRecord(compte.TauxTVASet(), "Normal", taux);
    }
    // Row numbers count from 1 in the order shown, which is why the tests sort the list before
    // selecting.
    void Select(std::initializer_list<uint32_t> rows) { view.selected = rows; }
    // The two dates differ on purpose, 20 and 22 March, so that a test can tell which of them
    // reached a record or a file.
    static void Settle(QLMReglementRun& run, double amount, const char* number = "1234567")
    {
        run.date = CPMakeDate(20, 3, 2025);
        run.datePointe = CPMakeDate(22, 3, 2025);
        run.mode = 0;
        CPSetPString(run.number, number);
        run.amount = amount;
    }

    SettleDialogs dialogs;
};

TEST_F(SettleActionsTest, ASettledAmountCarriesItsVatAndSeveralOperationsKeepTheirs)
{
    const ResID rate = AddRate(20);
    // 120 including 20 of VAT at 20 %, so a change of amount has a matching VAT amount to
    // recompute.
    const uint32_t one = Add("Facture", 120, Day(1, 3, 2025), kOpPrevu, [&](Operation& op) {
        op.Set(Operation::tva, rate);
        op.Set(Operation::montantTva, 20.0);
    });
    OpenList();
    SortBy(kClassementDate, true);
    const auto before = Records();
    dialogs.reglement = [](QLMReglementRun& run) {
        Settle(run, 100.0);
        return true;
    };
    Select({1});
    QLMCompteListReglerAction action(*list);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(dialogs.offered.count, 1);
    EXPECT_DOUBLE_EQ(dialogs.offered.total, 120.0);
    const Operation op = Op(one);
    EXPECT_DOUBLE_EQ(op.Get(Operation::montant), 100.0);
    // 100 including VAT at 20 % holds 100 × 20 / 120 = 16.67 of it, rounded to the cent.
    EXPECT_DOUBLE_EQ(op.Get(Operation::montantTva), 16.67);
    EXPECT_EQ(op.Get(Operation::status), kOpEngage);
    EXPECT_EQ(op.Get(Operation::datePointe), CPMakeDate(22, 3, 2025));
    EXPECT_EQ(Text(op.Text(Operation::noCheque)), "1234567");
    // The counter takes the amount settled, not the 120 first planned.
    EXPECT_DOUBLE_EQ(list->GetReglementCounter().recette, 100.0);
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Records(), before);

    // Two operations: the total is offered, another amount changes neither.
    const uint32_t a = Add("A", 50, Day(2, 3, 2025), kOpPrevu);
    const uint32_t b = Add("B", 30, Day(3, 3, 2025), kOpPrevu);
    dialogs.reglement = [](QLMReglementRun& run) {
        Settle(run, 70.0);
        return true;
    };
    // "Facture" is back in row 1 after the undo, so by date these two are rows 2 and 3.
    Select({2, 3});
    QLMCompteListReglerAction both(*list);
    ASSERT_TRUE(both.Do());
    EXPECT_EQ(dialogs.offered.count, 2);
    EXPECT_DOUBLE_EQ(dialogs.offered.total, 80.0);
    // 50 and 30 make the 80 offered. An answer of 70 cannot be shared out between them, so both
    // keep their amounts while the status is still written.
    EXPECT_DOUBLE_EQ(Op(a).Get(Operation::montant), 50.0);
    EXPECT_DOUBLE_EQ(Op(b).Get(Operation::montant), 30.0);
    EXPECT_EQ(Op(b).Get(Operation::status), kOpEngage);
}

TEST_F(SettleActionsTest, AClearedOperationAloneStillShowsTheSettleDialogAndStaysAsItWas)
{
    Add("Clos", -20, Day(2, 3, 2025), kOpPointe);
    OpenList();
    SortBy(kClassementDate, true);
    const auto before = Records();
    dialogs.reglement = [](QLMReglementRun& run) {
        Settle(run, -20.0);
        return true;
    };
    Select({1});
    QLMCompteListReglerAction action(*list);
    // The dialog was accepted, but with no operation left to settle the action answers false,
    // which leaves nothing to undo.
    EXPECT_FALSE(action.Do());
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_EQ(dialogs.offered.count, 0);
    EXPECT_DOUBLE_EQ(dialogs.offered.total, 0.0);
    EXPECT_EQ(Records(), before);
    EXPECT_DOUBLE_EQ(list->GetReglementCounter().depense, 0.0);
}

TEST_F(SettleActionsTest, APartPaymentSettlesTheDownPaymentAndLeavesTheBalancePlanned)
{
    const uint32_t id = Add("Travaux", -100, Day(1, 3, 2025), kOpPrevu);
    OpenList();
    SortBy(kClassementDate, true);
    dialogs.reglement = [](QLMReglementRun& run) {
        Settle(run, -40.0);
        run.acompte = true;
        return true;
    };
    Select({1});
    QLMCompteListReglerAction action(*list);
    // On failure the alerts shown are printed, as they usually say why the action stopped.
    ASSERT_TRUE(action.Do()) << testing::PrintToString(presenter.shown);
    // The selected operation itself becomes the down payment and keeps its id. The balance, -100
    // less -40, is a new operation that comes after it in position order.
    EXPECT_EQ(Text(Op(id).Text(Operation::libelle)), "Travaux (acompte)");
    EXPECT_DOUBLE_EQ(Op(id).Get(Operation::montant), -40.0);
    EXPECT_EQ(Op(id).Get(Operation::status), kOpEngage);
    const auto amounts = Amounts();
    ASSERT_EQ(amounts.size(), 2u);
    EXPECT_EQ(amounts[1].first, "Travaux (solde)");
    EXPECT_DOUBLE_EQ(amounts[1].second, -60.0);
    ASSERT_TRUE(action.Undo());
    // Undo must remove the added balance as well as restore the label and amount of the first.
    EXPECT_EQ(Amounts(), (std::vector<std::pair<std::string, double>>{{"Travaux", -100.0}}));
}

TEST_F(SettleActionsTest, APaymentFileThatCannotBeWrittenUndoesTheSettlementBeforeItsErrorShows)
{
    Add("Loyer", -500, Day(1, 3, 2025), kOpPrevu);
    Add("Clos", -20, Day(2, 3, 2025), kOpPointe);
    OpenList();
    SortBy(kClassementDate, true);
    const auto before = Records();
    dialogs.reglement = [](QLMReglementRun& run) {
        Settle(run, -500.0, "R42");
        run.fileWanted = true;
        run.fileKind = 3;
        run.notices = true;
        return true;
    };
    // The cleared operation is selected along with the planned one to show that it is left out
    // without blocking the settlement.
    Select({1, 2});
    auto failing = std::make_unique<SettleWithFiles>(*list);
    failing->failWrite = true;
    // A plain pointer kept to read the action's notes after its ownership has moved on. It is good
    // only as long as posted or the undo handler holds the action.
    SettleWithFiles* seen = failing.get();
    std::unique_ptr<CPAction> posted = std::move(failing);
    EXPECT_FALSE(list->GetUndoHandler().PostAction(posted));
    EXPECT_EQ(dialogs.offered.count, 1); // the cleared one is not offered
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(presenter.shown[0].find(Roman("Le fichier ne peut être écrit.")), std::string::npos);
    EXPECT_EQ(Records(), before);
    // Notices go out after the file, so a failed file must leave none sent.
    EXPECT_EQ(seen->notices, 0);

    // Written, the file gets the number and the notices go out.
    auto writing = std::make_unique<SettleWithFiles>(*list);
    // Pointed at the new action before posted is reassigned, since that assignment lets go of the
    // failed one.
    seen = writing.get();
    posted = std::move(writing);
    EXPECT_TRUE(list->GetUndoHandler().PostAction(posted));
    EXPECT_EQ(seen->written, (std::vector<int16_t>{3}));
    EXPECT_EQ(seen->writtenNumber, "R42");
    EXPECT_EQ(seen->notices, 1);
}

// The settlement on an account that sends SEPA and CFONB files, with the
// compose dialog of the notices recorded.
class SettleFilesTest : public QLMPaymentFixture {
protected:
    // Takes the place of the mail services while it exists and puts the previous ones back when
    // destroyed, so no test opens a real compose dialog.
    class RecordingMail : public QLMMailServices {
    public:
        RecordingMail() : fPrevious(QLMSetMailServices(this)) {}
        ~RecordingMail() override { QLMSetMailServices(fPrevious); }
        void GetSMTPSettings(QLMSMTPSettings&) override {}
        bool RunSendMailDialog(const QLMSendMailRequest& request) override
        {
            for (const CPPString& r : request.recipients)
                recipients.emplace_back(r.View());
            // Answers as if the user had sent the message.
            return true;
        }
        std::vector<std::string> recipients;

    private:
        QLMMailServices* fPrevious;
    };

    SettleFilesTest()
    {
        // Name, first name and e-mail address are all filled in, because the notice's recipient is
        // made up of the three.
        UserTiers t = MakeTiers();
        t.SetText(UserTiers::prenom, std::string_view("Jean"));
        t.SetText(UserTiers::nom, std::string_view("Martin"));
        t.SetText(UserTiers::email, std::string_view("x@example.org"));
        martin = AddTiers("Martin", t);
    }
    // The operations selected in the register, then the settle action posted.
    bool Post(std::initializer_list<uint32_t> operations)
    {
        SelectOperations(operations);
        return list->PostListAction(std::make_unique<QLMCompteListReglerAction>(*list));
    }
    // The dialog's answers: a payment file of that kind in that file, notices asked.
    void AnswerWithFile(int16_t kind, const std::filesystem::path& path, bool notices = true)
    {
        dialogs.checkKind = kind;
        dialogs.checkNotices = notices;
        // Runs later, when the dialog opens, so the arguments are captured by value. The two
        // allowed flags are read through this at that moment, after RunReglementDialog has made
        // its checks; read here they would be those of the previous run.
        dialogs.reglement = [this, kind, path, notices](QLMReglementRun& run) {
            run.date = Day(20, 3, 2025);
            run.datePointe = Day(22, 3, 2025);
            CPSetPString(run.number, "R42");
            // The offered total is accepted unchanged, so the operations keep their amounts.
            run.amount = run.total;
            // A file is asked for only if the check let it through, as a real dialog would not
            // offer a refused kind.
            run.fileWanted = dialogs.fileAllowed;
            run.fileKind = kind;
            run.sequence = 3;
            EXPECT_TRUE(CPUTF8PathToFileSpec(path.string(), run.file));
            run.notices = notices && dialogs.noticesAllowed;
            return true;
        };
    }
    SettleDialogs dialogs;
    RecordingMail mail;
    ResID martin = 0;
};

TEST_F(SettleFilesTest, TheSettlementWritesItsFileOnTheSettlementDateAndOpensTheNotices)
{
    // 10 and 20.50 make the control sum of 30.50 looked for in the file.
    const uint32_t a = AddPayment("Loyer", -10.0, martin), b = AddPayment("Frais", -20.5, martin);
    AnswerWithFile(kQLMTeleVirements, folder.Path() / "Virements.xml");
    ASSERT_TRUE(Post({a, b}));
    EXPECT_TRUE(dialogs.fileAllowed);
    EXPECT_TRUE(dialogs.noticesAllowed);
    const std::string xml = CPReadTextFile(folder.Path() / "Virements.xml");
    EXPECT_NE(xml.find("<PmtInfId>R42</PmtInfId>"), std::string::npos) << xml;
    // The file takes the 22nd, the date the operations are marked with, and not the 20th also
    // given in the answer.
    EXPECT_NE(xml.find("<ReqdExctnDt>2025-03-22</ReqdExctnDt>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<CtrlSum>30.50</CtrlSum>"), std::string::npos) << xml;
    // The schema check catches a misplaced or missing element that the text searches above would
    // let through.
    std::string output;
    EXPECT_TRUE(Validates(xml, "pain.001.001.03.xsd", output)) << output;
    for (uint32_t op : {a, b}) {
        EXPECT_EQ(Read(op).Get(Operation::status), kOpEngage);
        EXPECT_EQ(Text(Read(op).Text(Operation::noCheque)), "R42");
    }
    // One notice for each operation, even with the same payee twice.
    EXPECT_EQ(mail.recipients, (std::vector<std::string>{"Jean Martin <x@example.org>", "Jean Martin <x@example.org>"}));
    // The counter holds expenses as a positive sum.
    EXPECT_DOUBLE_EQ(list->GetReglementCounter().depense, 30.5);
    // Undo takes the settlement back; the file stays written.
    ASSERT_TRUE(list->GetUndoHandler().UndoLastAction());
    EXPECT_EQ(Read(a).Get(Operation::status), kOpPrevu);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Virements.xml"));

    // Debits of a CFONB emitter carry the settlement date; bills of exchange
    // are presented today and fall due on the settlement date.
    SetEmetteur("123456");
    const uint32_t receipt = AddPayment("Cotisation", 100.0, martin);
    AnswerWithFile(kQLMTelePrelevements, folder.Path() / "Prelevements.txt", false);
    ASSERT_TRUE(Post({receipt}));
    const std::string debits = CPReadTextFile(folder.Path() / "Prelevements.txt");
    // Three records for one debit: a header, the debit and a total. Each has the 160 characters of
    // the CFONB format and a two-byte line end, which makes 162.
    ASSERT_EQ(debits.size(), 3u * 162u);
    EXPECT_EQ(debits.substr(0, 4), "0308");
    // The date is written as day, month and last digit of the year: 22, 03, 5.
    EXPECT_EQ(debits.substr(25, 5), "22035");
    // Takes the settlement back so that the same receipt is planned again and can be settled as a
    // bill of exchange.
    ASSERT_TRUE(list->GetUndoHandler().UndoLastAction());
    AnswerWithFile(kQLMTeleLCR, folder.Path() / "LCR.txt", false);
    ASSERT_TRUE(Post({receipt}));
    const std::string lcr = CPReadTextFile(folder.Path() / "LCR.txt");
    ASSERT_EQ(lcr.size(), 3u * 162u);
    EXPECT_EQ(lcr.substr(24, 6), "150325");
    // Reads in the second record, which starts at byte 162: the due date, 22 March 2025, followed
    // by today's, 15 March 2025.
    EXPECT_EQ(lcr.substr(162 + 118, 12), "220325150325");
    EXPECT_EQ(Read(receipt).Get(Operation::datePointe), Day(22, 3, 2025));
}

TEST_F(SettleFilesTest, ARefusedSelectionOffersNoFileAndAFolderThatCannotTakeItChangesNothing)
{
    // The dialog's check, with its alert: a receipt is no transfer.
    const uint32_t receipt = AddPayment("Vente", 10.0, martin);
    AnswerWithFile(kQLMTeleVirements, folder.Path() / "refused.xml", false);
    // The settlement goes through without a file: the refused check only takes the offer away.
    ASSERT_TRUE(Post({receipt}));
    EXPECT_FALSE(dialogs.fileAllowed);
    EXPECT_EQ(presenter.shown, std::vector<std::string>{Roman("L'opération 'Vente' n'a pas une dépense !")});
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "refused.xml"));
    // Brings the counter back too, so the zeros expected further down are not disturbed by this
    // receipt.
    ASSERT_TRUE(list->GetUndoHandler().UndoLastAction());

    // A read-only folder; its file's name held by a folder, which stops root too.
    const std::filesystem::path locked = folder.Path() / "locked";
    std::filesystem::create_directories(locked / "Virements.xml" / "inside");
    ::chmod(locked.c_str(), 0555);
    const uint32_t expense = AddPayment("Loyer", -10.0, martin);
    // A copy taken before both failures below; the two comparisons use it.
    const auto before = Read(expense);
    // Cleared so that the count of one message covers this attempt alone.
    presenter.shown.clear();
    AnswerWithFile(kQLMTeleVirements, locked / "Virements.xml");
    EXPECT_FALSE(Post({expense}));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(presenter.shown[0].find("Virements.xml"), std::string::npos) << presenter.shown[0];
    // Past its header, whose change stamp the take-back renews: a second may pass meanwhile.
    EXPECT_EQ(std::memcmp(Read(expense).Bytes() + 18, before.Bytes() + 18, sizeof(Operation) - 18), 0);
    EXPECT_DOUBLE_EQ(list->GetReglementCounter().depense, 0.0);
    EXPECT_TRUE(mail.recipients.empty()); // no notice for a settlement taken back
    // The one entry is the folder made above, so the failed writing has left no temporary file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), std::filesystem::directory_iterator()), 1);
    ::chmod(locked.c_str(), 0755);
    // A folder removed meanwhile: its sentence, and nothing settled.
    presenter.shown.clear();
    AnswerWithFile(kQLMTeleVirements, folder.Path() / "gone" / "Virements.xml");
    EXPECT_FALSE(Post({expense}));
    EXPECT_EQ(presenter.shown, std::vector<std::string>{Roman("Le dossier de destination de Virements.xml n'existe pas.")});
    EXPECT_EQ(std::memcmp(Read(expense).Bytes() + 18, before.Bytes() + 18, sizeof(Operation) - 18), 0);
    EXPECT_DOUBLE_EQ(list->GetReglementCounter().depense, 0.0);
    // The missing folder is reported, not created.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gone"));
}

TEST_F(SettleActionsTest, ReconcilingTakesTheSettingsLeftByTheDialog)
{
    const uint32_t a = Add("A", -10, Day(1, 3, 2025), kOpEngage);
    // Starts with a datePointe of 6 March that differs from its own date, to show that reconciling
    // overwrites it.
    const uint32_t b = Add("B", -15, Day(4, 3, 2025), kOpEngage, [](Operation& op) {
        op.Set(Operation::datePointe, CPMakeDate(6, 3, 2025));
    });
    OpenList();
    SortBy(kClassementDate, true);
    // Captured by reference below, and left at 0 to mean that no common date was set.
    CPDate settings = 0;
    dialogs.pointage = [&](QLMCompteList& l, double& amount) {
        // A Pascal string: the length, 3, then the characters.
        const unsigned char releve[] = {3, 'R', '0', '7'};
        // The settings are left on the list, and the action reads them there once the dialog has
        // closed.
        l.SetPointageInfos(false, false, settings, releve);
        amount = -99; // several operations: not applied
        return true;
    };
    Select({1, 2});
    QLMCompteListPointerAction action(*list);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(dialogs.pointageFirst, Day(1, 3, 2025));
    EXPECT_DOUBLE_EQ(dialogs.offeredTotal, -25.0);
    // A settings date of 0: each operation its own date.
    EXPECT_EQ(Op(a).Get(Operation::datePointe), Day(1, 3, 2025));
    // Its own date, the 4th, replaces the 6th it had before.
    EXPECT_EQ(Op(b).Get(Operation::datePointe), Day(4, 3, 2025));
    EXPECT_EQ(Op(b).Get(Operation::status), kOpPointe);
    EXPECT_EQ(Text(Op(b).Text(Operation::releve)), "R07");
    EXPECT_DOUBLE_EQ(Op(b).Get(Operation::montant), -15.0);

    // Nothing left to reconcile: no dialog.
    const int runs = dialogs.runs;
    // Both operations are still selected but now cleared, so the action stops before opening
    // anything.
    QLMCompteListPointerAction again(*list);
    EXPECT_FALSE(again.Do());
    EXPECT_EQ(dialogs.runs, runs);
}

TEST_F(SettleActionsTest, DeletingRefusesClearedOperationsAndUndoBringsBackSubOperations)
{
    const uint32_t split = Add("Courses", -30, Day(1, 3, 2025), kOpEngage);
    AddSous(split, -10);
    AddSous(split, -20);
    const uint32_t other = Add("Autre", -5, Day(2, 3, 2025), kOpEngage);
    AddSous(other, -2);
    Add("Clos", -7, Day(3, 3, 2025), kOpPointe);
    OpenList();
    SortBy(kClassementDate, true);
    list->SetAllExpanded(true);
    // The selections below use these row numbers: 1 to 3 for "Courses" and its parts, 4 to 6 for
    // "Autre", its part and its remainder, 7 for "Clos".
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Courses", "S:-10", "S:-20", "Autre", "S:-2", "R", "Clos"}));
    const auto before = Records();

    // One cleared operation is enough to refuse the whole selection, and the refusal comes before
    // the question, so nothing has been asked.
    Select({1, 7});
    QLMCompteListDeleteAction cleared(*list);
    EXPECT_FALSE(cleared.Do());
    EXPECT_EQ(presenter.shown, (std::vector<std::string>{Roman("Vous ne pouvez pas supprimer des opérations pointées !")}));
    EXPECT_TRUE(presenter.asked.empty());

    // The user's "no" must leave all records as they were.
    presenter.answer = false;
    Select({1});
    QLMCompteListDeleteAction cancelled(*list);
    EXPECT_FALSE(cancelled.Do());
    EXPECT_EQ(presenter.asked.back(), Roman("Confirmez-vous la suppression d'une ou plusieurs opérations ?"));
    EXPECT_EQ(Records(), before);

    // The operation with one of its rows, and a sub-operation of another alone.
    presenter.answer = true;
    // Row 2 goes with its operation and must not be deleted a second time; row 5 is deleted by
    // itself.
    Select({1, 2, 5});
    QLMCompteListDeleteAction action(*list);
    ASSERT_TRUE(action.Do());
    // The remainder row of "Autre" disappears as well, since an operation without parts has no
    // remainder to show.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Autre", "Clos"}));
    // The stored sum of the parts has to follow the deletion, from -2 to 0.
    EXPECT_DOUBLE_EQ(Op(other).Get(Operation::montantSousOp), 0.0);
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Courses", "Autre", "Clos"}));
    list->SetAllExpanded(true);
    std::vector<std::string> rows = Rows();
    // Sorts just the two parts that follow "Courses", which leaves the rest of the order under
    // test.
    std::sort(rows.begin() + 1, rows.begin() + 3); // the sub-operations come back last first
    EXPECT_EQ(rows, (std::vector<std::string>{"Courses", "S:-10", "S:-20", "Autre", "S:-2", "R", "Clos"}));
    ASSERT_TRUE(action.Redo());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Autre", "Clos"}));
}

TEST_F(SettleActionsTest, TheLockDateKeepsItsOperationAndItsRow)
{
    Add("Ancienne", -50, Day(1, 1, 2025), kOpEngage);
    Add("Recente", -60, Day(1, 3, 2025), kOpEngage);
    // The lock date falls between the two operations, so that one selection holds both a locked
    // and an open one.
    compte.SetLockDate(Day(31, 1, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    Select({1, 2});
    QLMCompteListDeleteAction action(*list);
    // True because one of the two was deleted. The locked one is passed over and named in an alert
    // instead of stopping the action.
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Ancienne"}));
    // The row still recorded is that of the locked operation.
    ASSERT_EQ(action.GetRecordedRows().GetCount(), 1u); // the deleted row is forgotten
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(presenter.shown[0].find("Ancienne"), std::string::npos);
}

TEST(RemiseNumber, TheTrailingDigitsCountOnWithCarry)
{
    // Just the digits at the end count on. "R19" carries to "R20", "999" turns over to "000"
    // without growing a digit, and "A9B" stays as it is because it ends in a letter.
    const std::pair<const char*, const char*> cases[] = {
        {"R12", "R13"}, {"R19", "R20"}, {"0099", "0100"}, {"999", "000"}, {"ABC", "ABC"}, {"", ""}, {"A9B", "A9B"},
    };
    for (const auto& [last, next] : cases) {
        Str255 in, out;
        CPSetPString(in, last);
        EXPECT_EQ(Text(QLMNextRemiseNumber(in, out)), next) << last;
    }
}

class RemiserTest : public SettleActionsTest {
protected:
    void SetLastRemise(const char* number)
    {
        // Read first and then written back whole, so that changing the number leaves the other
        // deposit settings alone.
        RemiseInfos infos;
        compte.GetRemiseInfos(infos);
        infos.SetText(RemiseInfos::no, std::string_view(number));
        compte.SetRemiseInfos(infos);
    }
    std::string LastRemise()
    {
        RemiseInfos infos;
        compte.GetRemiseInfos(infos);
        return std::string(infos.TextView(RemiseInfos::no));
    }
};

TEST_F(RemiserTest, AGroupedDepositTakesTheMeanMonthAndUndoGivesBackTheCheques)
{
    // Has no sub-operation, so the grouped deposit has to make a part out of the operation itself.
    Add("Cheque Dupont", 30, Day(20, 11, 2024), kOpPrevu, [](Operation& op) {
        op.Set(Operation::mois, 11);
        op.SetText(Operation::noCheque, std::string_view("1001"));
    });
    const uint32_t jan = Add("Cheque Martin", 20, Day(5, 1, 2025), kOpEngage, [](Operation& op) {
        op.Set(Operation::mois, 1);
    });
    AddSous(jan, 15);
    // 15 and 4.99995 fall 0.00005 short of the 20. A stricter comparison would add a stray part
    // for that difference.
    AddSous(jan, 4.99995); // covers the operation within 0.0001: no part left
    SetLastRemise("R12");
    OpenList();
    SortBy(kClassementDate, true);
    // Taken after the sub-operations are added, because adding them changes the operation's own
    // record.
    const auto before = Records();
    dialogs.remise = [](QLMRemiseRun& run) {
        run.group = true;
        run.copyNoRemise = true;
        run.copyNoPiece = true;
        return true;
    };
    Select({1, 2});
    QLMCompteListRemiserAction action(*list);
    ASSERT_TRUE(action.Do());
    // The last number, "R12", counted on by one.
    EXPECT_EQ(dialogs.offeredNumber, "R13");
    EXPECT_EQ(dialogs.offeredLabel, "Remise du 15/03/25");
    EXPECT_EQ(dialogs.offeredCount, 2);
    EXPECT_DOUBLE_EQ(dialogs.offeredTotal, 50.0);
    EXPECT_TRUE(presenter.asked.empty()); // no expense, no question
    const auto after = Amounts();
    // Both cheques are gone from the account and the deposit alone stands for them.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].first, "Remise du 15/03/25");
    EXPECT_DOUBLE_EQ(after[0].second, 50.0);
    Operation deposit;
    uint32_t at = 0;
    ASSERT_TRUE(compte.GetFirstOperation(deposit, at));
    // The years have to be taken into account: a plain mean of 11 and 1 would give 6.
    EXPECT_EQ(deposit.Get(Operation::mois), 12); // November and January: December
    EXPECT_EQ(deposit.Get(Operation::status), kOpEngage);
    EXPECT_EQ(Text(deposit.Text(Operation::noCheque)), "R13");
    std::vector<std::pair<std::string, double>> parts;
    SousOperation s;
    uint32_t sp = 0;
    for (bool more = compte.GetFirstSousOperation(deposit, s, sp); more; more = compte.GetNextSousOperation(deposit, s, sp))
        parts.emplace_back(Text(s.Text(SousOperation::libelle)), s.Get(SousOperation::montant));
    // An operation without parts becomes one, with its cheque number in brackets before the label.
    // A split one gives a part for each of its sub-operations, under the operation's label and a
    // slash.
    EXPECT_EQ(parts, (std::vector<std::pair<std::string, double>>{{"[1001] Cheque Dupont", 30.0},
                                                                   {"Cheque Martin/", 15.0},
                                                                   {"Cheque Martin/", 4.99995}}));
    // The number used is stored, so the next deposit will be offered "R14". Undo must put "R12"
    // back, or a number would be lost.
    EXPECT_EQ(LastRemise(), "R13");
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(LastRemise(), "R12");
    auto restored = Records();
    // Undo may put the operations back at other positions, so both sides are sorted before they
    // are compared.
    std::sort(restored.begin(), restored.end());
    auto kept = before;
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(restored, kept);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Cheque Dupont", "Cheque Martin"}));
    ASSERT_TRUE(action.Redo());
    EXPECT_EQ(Amounts().size(), 1u);
    EXPECT_EQ(LastRemise(), "R13");
}

TEST_F(RemiserTest, ClearedOperationsAreRefusedExpensesAskedAndNoOperationRowBeeps)
{
    const uint32_t split = Add("Cheque", 40, Day(1, 3, 2025), kOpPrevu);
    AddSous(split, 40);
    Add("Retrait", -10, Day(2, 3, 2025), kOpEngage);
    Add("Clos", 5, Day(3, 3, 2025), kOpPointe);
    OpenList();
    SortBy(kClassementDate, true);
    list->SetAllExpanded(true);
    // The selections below rely on this order: row 2 is a sub-operation, row 3 the expense and row
    // 4 the cleared operation.
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Cheque", "S:40", "Retrait", "Clos"}));

    Select({2}); // a sub-operation row only
    {
        QLMCompteListRemiserAction action(*list);
        EXPECT_FALSE(action.Do());
        QLMCompteListGrouperAction grouping(*list);
        EXPECT_FALSE(grouping.Do());
    }
    // One beep from each of the two actions. Neither turns to the operation that the selected
    // sub-operation belongs to, and no dialog opens.
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(dialogs.runs, 0);

    // Refused outright, without a question, because of the cleared operation in row 4.
    Select({1, 4});
    QLMCompteListRemiserAction cleared(*list);
    EXPECT_FALSE(cleared.Do());
    EXPECT_EQ(presenter.shown,
              (std::vector<std::string>{Roman("Certaines opérations sont pointées et ne peuvent donc être remisées\u00a0!")}));

    presenter.answer = false;
    Select({1, 3});
    QLMCompteListRemiserAction expense(*list);
    EXPECT_FALSE(expense.Do());
    EXPECT_EQ(presenter.asked,
              (std::vector<std::string>{Roman("Certaines opérations sont des dépenses. Voulez-vous continuer\u00a0?")}));
    // "No" to the question stops the action before its dialog.
    EXPECT_EQ(dialogs.runs, 0);

    // Not grouped: planned ones committed and cleared today, the number copied.
    presenter.answer = true;
    SetLastRemise("0099");
    dialogs.remise = [](QLMRemiseRun& run) {
        run.group = false; // as the dialog, which never offers it
        run.copyNoRemise = true;
        return true;
    };
    // Rows 1 and 3 are still selected; with the answer now "yes", the expense no longer holds the
    // deposit back.
    QLMCompteListRemiserAction deposit(*list);
    ASSERT_TRUE(deposit.Do());
    EXPECT_EQ(Op(split).Get(Operation::status), kOpEngage);
    EXPECT_EQ(Op(split).Get(Operation::datePointe), today);
    // "0099" counts on to "0100" and keeps its leading zero.
    EXPECT_EQ(Text(Op(split).Text(Operation::noCheque)), "0100");
    EXPECT_EQ(LastRemise(), "0100");
}

// A deposit document from a plain text template, into a temporary folder.
class RemiseDocumentTest : public RemiserTest {
protected:
    // Answers with a fixed template in place of the file chooser and notes the kind asked for, so
    // a test can tell how often and for what it was called.
    class TemplateList : public QLMCompteList {
    public:
        TemplateList(QLMCompte& compte, const CPFileSpec& file) : QLMCompteList(compte), fFile(file) {}
        bool ChooseDocumentTemplate(int16_t kind, CPFileSpec& out) override
        {
            kinds.push_back(kind);
            out = fFile;
            return true;
        }
        void SetTemplate(const CPFileSpec& file) { fFile = file; }
        std::vector<int16_t> kinds;

    private:
        CPFileSpec fFile;
    };
    RemiseDocumentTest()
    {
        // The seed and the object's address go into the name, which keeps two runs at the same
        // time out of each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("qlm-remise-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(folder);
        // Mac Roman guillemets around each variable.
        std::ofstream(folder / "modele.txt", std::ios::binary)
            << "\xC7N\xC8|\xC7NOCHEQUE\xC8|\xC7n\xC8|\xC7NOCHEQUE\xC8|\xC7N\xC8|\xC7T\xC8|\xC7TOTAL\xC8";
    }
    ~RemiseDocumentTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    QLMTestSavePanel panel;
};

TEST_F(RemiseDocumentTest, TheTemplateNumbersTheRowsAndADocumentThatCannotBeMadeChangesNothingSaidOnce)
{
    // The cheque numbers differ so that the filled document shows which row each value came from.
    Add("A", 12.5, Day(1, 3, 2025), kOpPrevu, [](Operation& op) { op.SetText(Operation::noCheque, std::string_view("11")); });
    Add("B", 7.5, Day(2, 3, 2025), kOpPrevu, [](Operation& op) { op.SetText(Operation::noCheque, std::string_view("22")); });
    CPFileSpec model;
    ASSERT_TRUE(CPUTF8PathToFileSpec((folder / "modele.txt").string(), model));
    // The action needs a list that picks its own template, so this one is used in place of the
    // fixture's and set up here by hand.
    TemplateList templated(compte, model);
    templated.SetListView(&view);
    templated.SetToday(today);
    templated.GetHeader().SetScreenWidth(1024);
    templated.OpenList(nullptr);
    QLMCompteListPrefs prefs = templated.GetListPrefs();
    // Without groups the two operations are rows 1 and 2, as selected below.
    prefs.Set(QLMCompteListPrefs::displayGroups, 0);
    templated.SetListPrefs(prefs);
    templated.UngroupRows();
    templated.SetSortKeys(kClassementDate, true, 0, true);
    dialogs.remise = [](QLMRemiseRun& run) {
        run.group = false;
        run.edit = true;
        return true;
    };
    view.selected = {1, 2};

    // A folder that is not there, a package the filling refuses: the deposit
    // undone, and only what the filling said.
    std::ofstream(folder / "endommage.odt", std::ios::binary) << "\xC7N\xC8";
    CPFileSpec damaged;
    ASSERT_TRUE(CPUTF8PathToFileSpec((folder / "endommage.odt").string(), damaged));
    const struct {
        const char* what;
        CPFileSpec templ;
        std::filesystem::path target;
        const char* said;
    } failures[] = {
        {"a folder that is not there", model, folder / "absent" / "remise.txt",
         "Le document « remise.txt » n'a pas pu être fait à partir du modèle « modele.txt » : rien n'en a été gardé."},
        {"a package refused", damaged, folder / "remise.odt",
         "Le modèle « endommage.odt » ne peut pas être rempli : son archive est endommagée ou illisible."},
    };
    // One copy serves both failures: the second must find the account as the first left it, which
    // is unchanged.
    const auto before = Records();
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        templated.SetTemplate(f.templ);
        panel.target = f.target.string();
        presenter.shown.clear();
        // Posted through the undo handler instead of calling Do(), because the handler is part of
        // what happens when an action fails.
        std::unique_ptr<CPAction> failing = std::make_unique<QLMCompteListRemiserAction>(templated);
        EXPECT_FALSE(templated.GetUndoHandler().PostAction(failing));
        // The label's slashes become dashes in the proposed name, as a slash would separate
        // folders in a path.
        EXPECT_EQ(panel.proposed, "Remise du 15-03-25");
        // Compares the whole list of messages, so a second alert from the handler about the same
        // failure would be caught.
        EXPECT_EQ(presenter.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(f.said)});
        EXPECT_EQ(Records(), before);
        EXPECT_FALSE(std::filesystem::exists(f.target));
    }
    // One choice for each attempt.
    EXPECT_EQ(templated.kinds, (std::vector<int16_t>{8, 8}));
    templated.SetTemplate(model);

    // On a desktop that opens nothing, where the document is is said once.
    panel.target = (folder / "remise.txt").string();
    panel.opens = false;
    presenter.shown.clear();
    QLMCompteListRemiserAction action(templated);
    // That nothing opens the document is no failure: the file exists, so the deposit stands.
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(presenter.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(
                                   "Aucune application n'a ouvert le document « remise.txt ». Il est enregistré dans "
                                   "le dossier « " + folder.string() + " ».")});
    std::string filled = CPReadTextFile(folder / "remise.txt");
    // Values in place: each padded to its variable's length.
    std::vector<std::string> fields;
    std::string field;
    // The added bar closes the last field, which would otherwise be left out.
    for (char c : filled + "|") {
        if (c != '|') {
            field += c;
            continue;
        }
        // Removes the padding, which makes a variable without a value an empty field.
        while (!field.empty() && field.back() == ' ')
            field.pop_back();
        fields.push_back(field);
        field.clear();
    }
    // N and n each move on to the next row, and NOCHEQUE gives the cheque of the current one: 1
    // with 11, then 2 with 22. The third has no row left and stays empty. 12.50 and 7.50 make the
    // total of 20,00.
    EXPECT_EQ(fields, (std::vector<std::string>{"1", "11", "2", "22", "", "2", "20,00"}));
}

// The transfer of register rows into the other account of the group.
class VirementActionTest : public QLMTwoAccountsWithRealTotaux {
protected:
    class Options : public QLMTestDialogs {
    public:
        bool RunVirementOptionsDialog(bool& keepAmount, bool& keepLink) override
        {
            // The link setting proposed is noted before the answer overwrites it.
            offeredLink = keepLink;
            keepAmount = amount;
            keepLink = link;
            return true;
        }
        bool amount = false, link = true, offeredLink = false;
    };

    VirementActionTest()
    {
        CPFileSpec spec;
        carte.GetFileSpec(spec);
        Str255 name;
        carte.GetName(name);
        CompteTarget record;
        // Registers the second account as a destination of the first and gives back the id that
        // the transfers are later linked by.
        EXPECT_TRUE(courant.AddDestination(spec, name, destination, record));
        // Stands for the user's choice of account, which is always the one just registered.
        options.chooseDestination = [this](QLMCompte&, ResID& id, CPFileSpec&, StringPtr) {
            id = destination;
            return true;
        };
        list = std::make_unique<QLMCompteList>(courant);
        list->SetListView(&view);
        list->GetHeader().SetScreenWidth(1024);
        list->OpenList(nullptr);
        QLMCompteListPrefs prefs = list->GetListPrefs();
        // Turned off so that the operation added later is row 1, with no group head above it.
        prefs.Set(QLMCompteListPrefs::displayGroups, 0);
        list->SetListPrefs(prefs);
        list->UngroupRows();
    }
    ~VirementActionTest() override { list.reset(); }

    // Takes the account as an argument because the tests look at the receiving one as well as the
    // register's own.
    std::vector<double> Amounts(QLMTestCompte& compte)
    {
        std::vector<double> out;
        Operation op;
        uint32_t p = 0;
        for (bool more = compte.GetFirstOperation(op, p); more; more = compte.GetNextOperation(op, p))
            out.push_back(op.Get(Operation::montant));
        return out;
    }

    ResID destination = 0;
    Options options;
    QLMTestListView view;
    std::unique_ptr<QLMCompteList> list;
};

TEST_F(VirementActionTest, TheCounterpartIsMadeLinkedOrNotAndUndoTakesOnlyTheLink)
{
    Operation op = MakeOp("Epargne", -100.0, kOpEngage, Day(3, 3, 2025));
    uint32_t id = 0;
    courant.AddOperation(op, id, false);
    view.selected = {1};
    presenter.answer = true;
    QLMCompteListVirementAction linked(*list);
    ASSERT_TRUE(linked.Do());
    // The link is proposed by default.
    EXPECT_TRUE(options.offeredLink);
    courant.ReadOperation(id, op);
    EXPECT_EQ(op.Get(Operation::virementId), destination);
    EXPECT_NE(op.Get(Operation::virementKey), 0);
    // The counterpart has the opposite sign: 100 leaves one account and enters the other.
    EXPECT_EQ(Amounts(carte), (std::vector<double>{100.0}));
    ASSERT_TRUE(linked.Undo());
    courant.ReadOperation(id, op);
    // Undo clears the link in this account. The counterpart already written in the other stays, as
    // the last check of this test shows.
    EXPECT_EQ(op.Get(Operation::virementId), 0);

    // The amounts kept as they are: a counterpart of the same sign, no link.
    options.amount = true;
    options.link = false;
    QLMCompteListVirementAction unlinked(*list);
    // False although a counterpart was made: without a link nothing changes in this account, so
    // there is nothing to undo.
    EXPECT_FALSE(unlinked.Do());
    courant.ReadOperation(id, op);
    EXPECT_EQ(op.Get(Operation::virementId), 0);
    // The 100 is from the first transfer and outlived its undo; the -100 is the new one, with its
    // sign kept.
    EXPECT_EQ(Amounts(carte), (std::vector<double>{100.0, -100.0}));
}

} // namespace

}  // namespace file_qlm_compte_list_settle_actions_test
