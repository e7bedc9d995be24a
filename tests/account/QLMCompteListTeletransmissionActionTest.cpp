// The payment file sent from the register: the kind asked or given, the
// number and dates typed, the file proposed by the format written, the
// operations settled only when the user says so, and Undo giving them back.
#include "account/list/QLMCompteListFactory.h"
#include "account/list/QLMCompteListTeletransmissionAction.h"
#include "tests/records/QLMTestFilePanels.h"
#include "tests/account/QLMPaymentFixture.h"

#include <deque>

namespace {

// Answers each text prompt from a script: the typed text, or a cancel for none.
class ScriptedPresenter : public CPAlertPresenter {
public:
    ScriptedPresenter() : fPrevious(CPSetAlertPresenter(this)) {}
    ~ScriptedPresenter() override { CPSetAlertPresenter(fPrevious); }
    void ShowAlert(ConstStringPtr message) override { shown.push_back(CPMacRomanBytesToUTF8(CPPStringView(message))); }
    bool AskYesNo(ConstStringPtr message) override
    {
        asked.push_back(CPMacRomanBytesToUTF8(CPPStringView(message)));
        return yes;
    }
    bool AskOkCancel(ConstStringPtr message) override { return AskYesNo(message); }
    bool AskText(ConstStringPtr question, StringPtr answer) override
    {
        asked.push_back(CPMacRomanBytesToUTF8(CPPStringView(question)) + "|" + std::string(CPPStringView(answer)));
        if (typed.empty())
            return false;
        CPSetPString(answer, typed.front());
        typed.pop_front();
        return true;
    }
    std::deque<std::string> typed;
    std::vector<std::string> shown, asked;
    bool yes = true;

private:
    CPAlertPresenter* fPrevious;
};

class QLMCompteListTeletransmissionActionTest : public QLMPaymentFixture {
protected:
    QLMCompteListTeletransmissionActionTest() : panel({folder.Spec("remise")}) {}
    std::string Panel(size_t i) { return CPMacRomanBytesToUTF8(panel.asked.at(i)); }

    // The operations selected in the register, then the action posted.
    bool Post(std::initializer_list<uint32_t> operations, int16_t kind)
    {
        SelectOperations(operations);
        return list->PostListAction(std::make_unique<QLMCompteListTeletransmissionAction>(*list, kind));
    }
    std::string File() { return QLMReadTestFile(folder.Path() / "remise"); }

    ScriptedPresenter script;
    QLMTestDialogs dialogs;
    QLMTestFilePanels panel;
};

TEST_F(QLMCompteListTeletransmissionActionTest, TransfersAreWrittenThenSettledWithTheNumber)
{
    const uint32_t a = AddPayment("Loyer", -10.0), b = AddPayment("Frais", -20.5);
    script.typed = {"R1234567890", "05/03/24"};
    ASSERT_TRUE(Post({a, b}, kQLMTeleVirements));
    EXPECT_EQ(script.asked.front(), "Numéro de remise (7 caractères) :|");
    EXPECT_EQ(script.asked[1], "Date de présentation :|15/03/25");
    EXPECT_EQ(script.asked.back(), "Régler les opérations ?");
    ASSERT_EQ(panel.asked.size(), 1u);
    EXPECT_EQ(Panel(0), "Fichier de télétransmission de virements SEPA :|Virements 15-03-25.xml");
    const std::string xml = File();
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
    EXPECT_EQ(Read(a).Get(Operation::status), kOpPrevu);
    EXPECT_EQ(Text(Read(a).Text(Operation::noCheque)), "");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "remise"));
}

TEST_F(QLMCompteListTeletransmissionActionTest, BillsOfExchangeTakeTheDueDateAndACFONBFile)
{
    const uint32_t a = AddPayment("Traite", 150.0);
    script.typed = {"LCR01", "05/03/24", "31/03/24"};
    ASSERT_TRUE(Post({a}, kQLMTeleLCR));
    EXPECT_EQ(script.asked[2], "Date d'échéance :|05/03/24");
    EXPECT_EQ(Panel(0), "Fichier de télétransmission de LCR au format AFB-CFONB :|LCR 15-03-25.txt");
    const std::string text = File();
    ASSERT_EQ(text.size(), 3u * 162u);
    EXPECT_EQ(text.substr(162 + 118, 6), "310324");
    EXPECT_EQ(Read(a).Get(Operation::datePointe), Day(31, 3, 2024));
    EXPECT_EQ(Read(a).Get(Operation::status), kOpEngage);
}

TEST_F(QLMCompteListTeletransmissionActionTest, DebitsAskTheirSequenceAndMayStayUnsettled)
{
    const uint32_t a = AddPayment("Cotisation", 100.0);
    // The kind from the chooser: "Prélèvements"; the sequence "Ponctuel (OOFF)".
    dialogs.chosen = 2;
    script.typed = {"D1", "05/03/24"};
    script.yes = false;
    SelectOperations({a});
    auto action = std::make_unique<QLMCompteListTeletransmissionAction>(*list, 0);
    EXPECT_EQ(action->GetKind(), kQLMTelePrelevements);
    dialogs.chosen = 4;
    list->PostListAction(std::move(action));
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
    OpenList();
    EXPECT_EQ(QLMCompteListTeletransmissionAction(*list, 0).GetKind(), 0);
    // The check refuses a receipt for transfers: its alert, no prompt.
    const uint32_t receipt = AddPayment("Vente", 10.0);
    EXPECT_FALSE(Post({receipt}, kQLMTeleVirements));
    EXPECT_EQ(script.shown, std::vector<std::string>{"L'opération 'Vente' n'a pas une dépense !"});
    EXPECT_TRUE(script.asked.empty());
    // A date that is no date.
    script.typed = {"R1", ""};
    EXPECT_FALSE(Post({a}, kQLMTeleVirements));
    EXPECT_EQ(script.shown.back(), "Date de présentation incorrecte !");
    // The save panel cancelled.
    script.typed = {"R1", "05/03/24"};
    panel.cancelAll = true;
    EXPECT_FALSE(Post({a}, kQLMTeleVirements));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "remise"));
    // A file that cannot be written: the error shown, nothing settled, no file.
    panel.cancelAll = false;
    std::filesystem::create_directories(folder.Path() / "remise");
    script.typed = {"R1", "05/03/24"};
    script.shown.clear();
    EXPECT_FALSE(Post({a}, kQLMTeleVirements));
    ASSERT_EQ(script.shown.size(), 1u);
    EXPECT_NE(script.shown[0].find("remise"), std::string::npos) << script.shown[0];
    EXPECT_EQ(Read(a).Get(Operation::status), kOpPrevu);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "remise"));
}

TEST_F(QLMCompteListTeletransmissionActionTest, TheFactoryMakesItForTheOptionOfTheRemiseCommand)
{
    EXPECT_TRUE(QLMCanMakeListAction("QLMCompteListTeletransmissionAction"));
    const QLMListActionTexts texts = QLMGetListActionTexts("QLMCompteListTeletransmissionAction");
    EXPECT_EQ(texts.undoItem, 7);
    EXPECT_EQ(texts.redoItem, 6);
}

} // namespace
