// The payment file sent from the register: the kind asked or given, the
// number and dates typed, the file proposed by the format written, the
// operations settled only when the user says so, and Undo giving them back.
#include "account/list/QLMCompteListFactory.h"
#include "account/list/QLMCompteListTeletransmissionAction.h"
#include "tests/records/QLMTestFilePanels.h"
#include "tests/account/QLMPaymentFixture.h"

#include <cmath>
#include <deque>

namespace file_qlm_compte_list_teletransmission_action_test {

namespace {

// Answers each text prompt from a script: the typed text, or a cancel for none.
class ScriptedPresenter : public CPAlertPresenter {
public:
    // The new presenter installs itself and keeps the one it replaces, and the destructor puts
    // that one back. Two of these must therefore be destroyed in the reverse order of their
    // making, or the wrong one stays installed.
    ScriptedPresenter() : fPrevious(CPSetAlertPresenter(this)) {}
    ~ScriptedPresenter() override { CPSetAlertPresenter(fPrevious); }
    void ShowAlert(ConstStringPtr message) override { shown.push_back(CPMacRomanBytesToUTF8(CPPStringView(message))); }
    bool AskYesNo(ConstStringPtr message) override
    {
        asked.push_back(CPMacRomanBytesToUTF8(CPPStringView(message)));
        return yes;
    }
    // Both kinds of question share the one answer in yes and are logged in asked.
    bool AskOkCancel(ConstStringPtr message) override { return AskYesNo(message); }
    bool AskText(ConstStringPtr question, StringPtr answer) override
    {
        // The text already in answer is logged after a bar before being overwritten, so a test can
        // check the value proposed: "Date de présentation :|15/03/25". A prompt that proposes
        // nothing ends with the bar, and a yes/no question has no bar at all.
        asked.push_back(CPMacRomanBytesToUTF8(CPPStringView(question)) + "|" + std::string(CPPStringView(answer)));
        // An empty queue stands for Cancel. An empty string in the queue is different: it is an
        // accepted answer with nothing typed.
        if (typed.empty())
            return false;
        CPSetPString(answer, typed.front());
        typed.pop_front();
        return true;
    }
    std::deque<std::string> typed;
    std::vector<std::string> shown, asked;
    // Yes by default, so a test that says nothing has its operations settled.
    bool yes = true;

private:
    CPAlertPresenter* fPrevious;
};

class QLMCompteListTeletransmissionActionTest : public QLMPaymentFixture {
protected:
    // Whatever name the action proposes, the panel answers with "remise" in the test's folder,
    // which is why File() can read a fixed path.
    QLMCompteListTeletransmissionActionTest() : panel({folder.Spec("remise")}) {}
    // The access is by at(), so a panel that was not shown throws instead of reading past the
    // vector.
    std::string Panel(size_t i) { return CPMacRomanBytesToUTF8(panel.asked.at(i)); }

    // The operations selected in the register, then the action posted.
    bool Post(std::initializer_list<uint32_t> operations, int16_t kind)
    {
        // The selection has to come first: the next line dereferences the list, and the tests that
        // post this way do not open it themselves.
        SelectOperations(operations);
        return list->PostListAction(std::make_unique<QLMCompteListTeletransmissionAction>(*list, kind));
    }
    std::string File() { return CPReadTextFile(folder.Path() / "remise"); }

    ScriptedPresenter script;
    QLMTestDialogs dialogs;
    QLMTestFilePanels panel;
};

TEST_F(QLMCompteListTeletransmissionActionTest, TransfersAreWrittenThenSettledWithTheNumber)
{
    const uint32_t a = AddPayment("Loyer", -10.0), b = AddPayment("Frais", -20.5);
    // The number typed has eleven characters although the prompt speaks of seven. The file keeps
    // all of them in PmtInfId, while the operations receive the first seven, "R123456".
    script.typed = {"R1234567890", "05/03/24"};
    ASSERT_TRUE(Post({a, b}, kQLMTeleVirements));
    EXPECT_EQ(script.asked.front(), "Numéro de remise (7 caractères) :|");
    EXPECT_EQ(script.asked[1], "Date de présentation :|15/03/25");
    // The question about settling comes last and has no bar, being a yes/no question and not a
    // text prompt.
    EXPECT_EQ(script.asked.back(), "Régler les opérations ?");
    ASSERT_EQ(panel.asked.size(), 1u);
    // The name proposed carries the date that the prompt proposed, 15/03/25 with hyphens for
    // slashes, and not the 05/03/24 typed.
    EXPECT_EQ(Panel(0), "Fichier de télétransmission de virements SEPA :|Virements 15-03-25.xml");
    const std::string xml = File();
    // The typed date is read day first: 05/03/24 is 5 March 2024, not 3 May.
    EXPECT_NE(xml.find("<ReqdExctnDt>2024-03-05</ReqdExctnDt>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<PmtInfId>R1234567890</PmtInfId>"), std::string::npos);
    for (uint32_t op : {a, b}) {
        EXPECT_EQ(Read(op).Get(Operation::status), kOpEngage);
        EXPECT_EQ(Text(Read(op).Text(Operation::noCheque)), "R123456");
        // Transfers keep their clearing date.
        EXPECT_EQ(Read(op).Get(Operation::datePointe), CPDate(0));
    }
    // Undo gives the operations back; the file stays.
    ASSERT_TRUE(list->GetUndoHandler().UndoLastAction());
    // Undo restores both fields that settling changed, the status and the number, which goes back
    // to empty.
    EXPECT_EQ(Read(a).Get(Operation::status), kOpPrevu);
    EXPECT_EQ(Text(Read(a).Text(Operation::noCheque)), "");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "remise"));
}

TEST_F(QLMCompteListTeletransmissionActionTest, BillsOfExchangeTakeTheDueDateAndACFONBFile)
{
    const uint32_t a = AddPayment("Traite", 150.0);
    // Bills ask one text more than transfers: the number, the presentation date, then the due
    // date.
    script.typed = {"LCR01", "05/03/24", "31/03/24"};
    ASSERT_TRUE(Post({a}, kQLMTeleLCR));
    // The due date proposed is the presentation date just typed, not the 15/03/25 proposed for the
    // presentation.
    EXPECT_EQ(script.asked[2], "Date d'échéance :|05/03/24");
    EXPECT_EQ(Panel(0), "Fichier de télétransmission de LCR au format AFB-CFONB :|LCR 15-03-25.txt");
    const std::string text = File();
    // One bill makes three records of 162 bytes, 486 in all. The offset 162 + 118 = 280 used below
    // therefore falls in the second record, at position 118 counted from zero, where the due date
    // stands as day, month and year in two digits each.
    ASSERT_EQ(text.size(), 3u * 162u);
    EXPECT_EQ(text.substr(162 + 118, 6), "310324");
    // A settled bill takes its due date as clearing date, whereas a settled transfer keeps that
    // date at zero.
    EXPECT_EQ(Read(a).Get(Operation::datePointe), Day(31, 3, 2024));
    EXPECT_EQ(Read(a).Get(Operation::status), kOpEngage);
}

TEST_F(QLMCompteListTeletransmissionActionTest, DebitsAskTheirSequenceAndMayStayUnsettled)
{
    const uint32_t a = AddPayment("Cotisation", 100.0);
    // The kind from the chooser: "Prélèvements"; the sequence "Ponctuel (OOFF)".
    dialogs.chosen = 2;
    script.typed = {"D1", "05/03/24"};
    // No to the settling question does not cancel the sending: the file is still written and the
    // operation keeps its status.
    script.yes = false;
    SelectOperations({a});
    // Kind 0 makes the constructor itself show the chooser, so the answer 2 must be in place
    // before this line. The sequence is asked later, when the action is posted, which is why the
    // answer changes to 4 between the two.
    auto action = std::make_unique<QLMCompteListTeletransmissionAction>(*list, 0);
    EXPECT_EQ(action->GetKind(), kQLMTelePrelevements);
    dialogs.chosen = 4;
    // The result is left unchecked here; the test looks at the prompts, the file and the status
    // instead.
    list->PostListAction(std::move(action));
    // These prompts are compared as raw Mac Roman bytes, 8E for é and 8F for è, unlike those of
    // the scripted presenter, which are converted to UTF-8. A hex escape runs on through any hex
    // digit that follows, so it must be followed by another character, as with the l and v here.
    EXPECT_EQ(dialogs.prompts, (std::vector<std::string>{"Type de t\x8El\x8Etransmission", "Type de pr\x8El\x8Fvement"}));
    EXPECT_EQ(Panel(0), "Fichier de télétransmission de prélèvements SEPA :|Prélèvements 15-03-25.xml");
    EXPECT_NE(File().find("<SeqTp>OOFF</SeqTp>"), std::string::npos);
    EXPECT_EQ(Read(a).Get(Operation::status), kOpPrevu);
}

TEST_F(QLMCompteListTeletransmissionActionTest, CancelsAndRefusalsChangeNothing)
{
    const uint32_t a = AddPayment("Loyer", -10.0);
    // Kind chooser cancelled.
    dialogs.chosen = 0;
    // No operation has been selected yet in this test, so the list is opened by hand before it is
    // dereferenced.
    OpenList();
    // A cancelled chooser leaves the kind at 0, the same value that asked for the chooser.
    EXPECT_EQ(QLMCompteListTeletransmissionAction(*list, 0).GetKind(), 0);
    // The check refuses a receipt for transfers: its alert, no prompt.
    const uint32_t receipt = AddPayment("Vente", 10.0);
    EXPECT_FALSE(Post({receipt}, kQLMTeleVirements));
    EXPECT_EQ(script.shown, std::vector<std::string>{"L'opération 'Vente' n'a pas une dépense !"});
    // Nothing was asked, so the check on the operations runs before the first prompt and takes
    // nothing from the script.
    EXPECT_TRUE(script.asked.empty());
    // A date that is no date.
    script.typed = {"R1", ""};
    EXPECT_FALSE(Post({a}, kQLMTeleVirements));
    // The last alert is read because the one about the receipt is still in the list.
    EXPECT_EQ(script.shown.back(), "Date de présentation incorrecte !");
    // The save panel cancelled.
    script.typed = {"R1", "05/03/24"};
    panel.cancelAll = true;
    EXPECT_FALSE(Post({a}, kQLMTeleVirements));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "remise"));
    // A file that cannot be written: the error shown, nothing settled, no file.
    panel.cancelAll = false;
    // A directory that already has the file's name makes the writing fail. It is created only now,
    // since the check above needs "remise" not to exist.
    std::filesystem::create_directories(folder.Path() / "remise");
    script.typed = {"R1", "05/03/24"};
    // Cleared so that the count below proves that the failure shows exactly one alert.
    script.shown.clear();
    EXPECT_FALSE(Post({a}, kQLMTeleVirements));
    ASSERT_EQ(script.shown.size(), 1u);
    EXPECT_NE(script.shown[0].find("remise"), std::string::npos) << script.shown[0];
    EXPECT_EQ(Read(a).Get(Operation::status), kOpPrevu);
    // The directory must survive: clearing up after a failed write may not remove what stood there
    // before.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "remise"));
}

// A book of 30 third parties of real names, banks of six countries and
// amounts from a cent to a million less one, each paid and collected through
// every kind of file; the files then read by the schemas and by a checker
// written from the banks' rules.
class PaymentBookTest : public QLMCompteListTeletransmissionActionTest {
public:
    // Open to the tables of cases.
    using QLMCompteListTeletransmissionActionTest::AddPayment;
    using QLMCompteListTeletransmissionActionTest::AddTiers;
    using QLMCompteListTeletransmissionActionTest::SetEmetteur;

protected:
    struct Bank {
        const char* iban;
        const char* bic;
    };
    PaymentBookTest()
    {
        QLMUserAddress holder{};
        holder.SetText(QLMUserAddress::company, CPUTF8ToMacRomanBytes("Œuvres & Fils SARL"));
        compte.SetAddress(holder);
        // The names mix characters that XML reserves, such as & and quotes, with ligatures,
        // dashes, the euro sign and letters that Mac Roman lacks, such as Ď and Ł. This makes the
        // writing of the files convert them and not just copy them.
        static const char* const names[] = {
            "Müller & Weiß SAS", "Œuvres de D'Artagnan", "Société Générale d'Électricité", "Boulangerie «Chez Zoé»",
            "Garçon & Cie", "Æsop Ltd", "Straße 12", "L'Hôtel du Lac", "Crème; Brûlée", "\"Les Amis\"",
            "Çà et là", "Fête — Noël", "Ñandú SL", "Øresund AB", "Ærø Kommune", "Dupond/Dupont", "Café?Thé:Bar",
            "Martin (fils)", "Jean-Luc Picard", "Zoë Lefèvre", "Théâtre 100%", "Adresse #4", "Ça va* Bien",
            "Épicerie ~ fine", "Hôpital € Santé", "Maître Corbeau", "Île-de-France Mobilités", "Señor García",
            "Ďábel s.r.o.", "Łódź Sp. z o.o."};
        // The codes come in both lengths, 8 and 11 characters, and the last one is in lower case.
        static const Bank banks[] = {{"FR14 2004 1010 0505 0001 3M02 606", "BNPAFRPP"},
                                     {"DE89 3704 0044 0532 0130 00", "COBADEFFXXX"},
                                     {"ES91 2100 0418 4502 0005 1332", "CAIXESBBXXX"},
                                     {"IT60 X054 2811 1010 0000 0123 456", "BPMOIT22XXX"},
                                     {"BE71 0961 2345 6769", "GEBABEBB"},
                                     {"NL91 ABNA 0417 1643 00", "abnanl2a"}};
        static const char* const labels[] = {"Facture — n°", "Weiß ß ", "\"Devis\" ; 'acompte' ", "Loyer “mars” ",
                                             "Œuvre «été» & co "};
        for (int i = 0; i < 30; ++i) {
            // The banks turn by six and the labels by five. As these have no common factor, the 30
            // records meet each pair of bank and label exactly once.
            UserTiers record = MakeTiers(banks[i % 6].iban);
            record.SetText(UserTiers::banqueBIC, std::string_view(banks[i % 6].bic));
            record.SetText(UserTiers::banqueName, CPUTF8ToMacRomanBytes("Crédit & Épargne"));
            record.SetText(UserTiers::code, CPUTF8ToMacRomanBytes(std::string("Cœur;") + std::to_string(i)));
            const ResID tiers = AddTiers(names[i], record);
            // A cent, a million less a cent, and amounts of every size between.
            const double amount = i == 0 ? 0.01 : i == 29 ? 999999.99 : std::round(i * 3448275.37) / 100.0;
            // The index ends the label, so that two operations of one kind never share one: i = 6
            // gives "Weiß ß 6".
            const std::string label = CPUTF8ToMacRomanBytes(labels[i % 5] + std::to_string(i));
            // Each third party gets five operations of the same size, one for each list, so that
            // no operation has to be sent twice. The address of the list tells the sign: the two
            // lists of transfers need expenses, so their amounts are negative.
            for (std::vector<uint32_t>* kind : {&transfers, &debits, &cfonbTransfers, &cfonbDebits, &bills}) {
                const bool expense = kind == &transfers || kind == &cfonbTransfers;
                kind->push_back(AddPayment(label.c_str(), expense ? -amount : amount, tiers));
            }
            // Added once for each third party, so this is the sum of one list and not of the five.
            // The amounts are rounded to whole cents first: i = 1 gives 344 827 5 cents, or
            // 34482.75, and the sum can be compared to the cent with the one in the file.
            total += amount;
        }
    }
    // The operations sent in a file of that kind, the file copied under that name.
    void Send(const std::vector<uint32_t>& operations, int16_t kind, std::deque<std::string> typed, const char* name)
    {
        SelectOperations(operations);
        script.typed = std::move(typed);
        script.shown.clear();
        // An assertion that fails here leaves this function but not the test that called it; the
        // file is then missing from files, and the test's count of them catches it.
        ASSERT_TRUE(list->PostListAction(std::make_unique<QLMCompteListTeletransmissionAction>(*list, kind)));
        EXPECT_TRUE(script.shown.empty()) << script.shown.front();
        // Each sending writes to the same "remise", so the file is copied before the next one
        // replaces it. The names must differ, because copy_file throws when the target exists.
        std::filesystem::copy_file(folder.Path() / "remise", folder.Path() / name);
        files.push_back((folder.Path() / name).string());
        for (uint32_t op : operations)
            EXPECT_EQ(Read(op).Get(Operation::status), kOpEngage) << name;
    }
public:
    // Public for the tables of cases: their lambdas belong to a subclass that TEST_F makes, and
    // C++ does not let a subclass reach protected members through a reference to its base.
    std::vector<uint32_t> transfers, debits, cfonbTransfers, cfonbDebits, bills;

protected:
    std::vector<std::string> files;
    double total = 0;
};

TEST_F(PaymentBookTest, EveryFileOfTheBookPassesTheSchemasAndTheBanksRules)
{
    Send(transfers, kQLMTeleVirements, {"VIR-2024-1", "05/03/24"}, "transfers.xml");
    // The 30 debits are split into two halves of 15, one file for first debits and one for
    // recurrent ones, as the sequence is asked once for a file.
    const std::vector<uint32_t> first(debits.begin(), debits.begin() + 15), recurrent(debits.begin() + 15, debits.end());
    dialogs.chosen = 1;
    Send(first, kQLMTelePrelevements, {"PRL-FRST-1", "05/03/24"}, "debits-first.xml");
    dialogs.chosen = 2;
    Send(recurrent, kQLMTelePrelevements, {"PRL-RCUR-1", "05/03/24"}, "debits-recurrent.xml");
    // From here the same kinds of payment are sent as fixed text records instead of XML. The
    // emetteur stays set on the account, so the XML files have to be sent before this line.
    SetEmetteur("123456");
    Send(cfonbTransfers, kQLMTeleVirements, {"V1", "05/03/24"}, "transfers.txt");
    Send(cfonbDebits, kQLMTelePrelevements, {"P1", "05/03/24"}, "debits.txt");
    Send(bills, kQLMTeleLCR, {"L1", "05/03/24", "31/03/24"}, "bills.txt");
    // It stops the test if one of the sendings failed, before files is read by index below.
    ASSERT_EQ(files.size(), 6u);

    std::string output;
    for (size_t i = 0; i < 3; ++i) {
        // Only the first three files are XML: the transfers follow the pain.001 schema and the two
        // files of debits pain.008.
        const char* schema = i == 0 ? "pain.001.001.03.xsd" : "pain.008.001.02.xsd";
        EXPECT_TRUE(QLMRunTestCommand("xmllint --noout --schema '" + QLMTestSchemaPath(schema) + "' '" + files[i] + "'",
                                      folder.Path() / "xmllint.log", output))
            << output;
    }
    // The transfers' control sum is the book's, to the cent.
    char sum[32];
    // The total is just under fifteen million, eight digits before the point, so the text takes 30
    // characters and its final zero: 31 of the 32 bytes. A larger book would need a longer buffer,
    // or the text would be cut short.
    std::snprintf(sum, sizeof sum, "<CtrlSum>%.2f</CtrlSum>", total);
    EXPECT_NE(CPReadTextFile(files[0]).find(sum), std::string::npos) << sum;
    // Debian's python, where python3-stdnum lives.
    std::string command = "/usr/bin/python3 '" + std::string(QLM_TEST_SOURCE_DIR) +
                          "/../../tools/check-payment-files.py' --today " + QLMSEPADate(CPGetCurrentDate());
    // The six files go to one run of the checker, the paths quoted for the shell.
    for (const std::string& file : files)
        command += " '" + file + "'";
    EXPECT_TRUE(QLMRunTestCommand(command, folder.Path() / "check.log", output)) << output;
    // Success takes both the result of the command and silence: a remark printed by the checker
    // fails the test too.
    EXPECT_EQ(output, "");
}

TEST_F(PaymentBookTest, WhatTheBankWouldRefuseIsToldAndNeitherWrittenNorSettled)
{
    // A file already stands at the destination, so that a refusal can be seen to leave its content
    // alone and not merely to write nothing new.
    std::ofstream(folder.Path() / "remise", std::ios::binary) << "before";
    struct Case {
        const char* why;
        int16_t kind;
        // It runs just before the sending and changes the fixture, so the cases are not
        // independent: what one sets on the account is still there for the next.
        std::function<uint32_t(PaymentBookTest&)> setUp; // the operation sent
        const char* message;
    };
    const Case cases[] = {
        {"a BIC of 7", kQLMTeleVirements,
         [](PaymentBookTest& t) {
             UserTiers record = MakeTiers();
             record.SetText(UserTiers::banqueBIC, std::string_view("BNPAFRP"));
             return t.AddPayment("Loyer", -10.0, t.AddTiers("Court BIC", record));
         },
         "L'opération 'Loyer' : le BIC du tiers n'est pas valide (8 ou 11 caractères) !"},
        {"a creditor identifier failing its key", kQLMTelePrelevements,
         [](PaymentBookTest& t) {
             t.SetEmetteur("FR35ZZZ398456");
             return t.debits.front();
         },
         "Votre identifiant créancier SEPA n'a pas une clé valide. Voir Préférences du compte, onglet Compte."},
        {"a name of 200", kQLMTeleVirements,
         [](PaymentBookTest& t) {
             // Replaces the identifier left by the case before, whose failing key could otherwise
             // be what gets refused here.
             t.SetEmetteur("FR72ZZZ123456");
             return t.AddPayment("Achat", -10.0, t.AddTiers(std::string(200, 'N').c_str(), MakeTiers()));
         },
         "L'opération 'Achat' : le nom du tiers dépasse 70 caractères, la banque le couperait !"},
    };
    for (const Case& c : cases) {
        const uint32_t op = c.setUp(*this);
        SelectOperations({op});
        script.typed = {"R1", "05/03/24"};
        script.shown.clear();
        EXPECT_FALSE(list->PostListAction(std::make_unique<QLMCompteListTeletransmissionAction>(*list, c.kind)));
        // The whole vector is compared, so a second alert after the expected one would fail the
        // case.
        EXPECT_EQ(script.shown, std::vector<std::string>{c.message}) << c.why;
        EXPECT_EQ(File(), "before") << c.why;
        EXPECT_EQ(Read(op).Get(Operation::status), kOpPrevu) << c.why;
    }
    // A folder gone since it was chosen.
    QLMTestFilePanels gone({folder.Spec("gone/remise")});
    SelectOperations({transfers.front()});
    script.typed = {"R1", "05/03/24"};
    script.shown.clear();
    EXPECT_FALSE(list->PostListAction(std::make_unique<QLMCompteListTeletransmissionAction>(*list, kQLMTeleVirements)));
    EXPECT_EQ(script.shown, std::vector<std::string>{"Le dossier de destination de remise n'existe pas."});
    // The missing folder is reported and not created on the way.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gone"));
    EXPECT_EQ(Read(transfers.front()).Get(Operation::status), kOpPrevu);
}

TEST_F(QLMCompteListTeletransmissionActionTest, TheFactoryMakesItForTheOptionOfTheRemiseCommand)
{
    EXPECT_TRUE(QLMCanMakeListAction("QLMCompteListTeletransmissionAction"));
    // The texts are found by the name of the class alone, without a list or an action being made.
    const QLMListActionTexts texts = QLMGetListActionTexts("QLMCompteListTeletransmissionAction");
    EXPECT_EQ(texts.undoItem, 7);
    EXPECT_EQ(texts.redoItem, 6);
}

} // namespace

}  // namespace file_qlm_compte_list_teletransmission_action_test
