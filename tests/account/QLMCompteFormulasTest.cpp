// The formula providers of an account and the operations made from
// automatic operations and predefined sub-operations.
#include "account/QLMCompteFormulas.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPFormula.h"
#include "tests/account/QLMTwoAccountsFixture.h"

namespace {

// Takes Mac Roman bytes, as the presenter and the records hold them, and gives UTF-8 that can be
// compared with this source's literals. The text passes through a Str255, which has room for 255
// characters, so it suits labels and messages but not longer text.
std::string Utf8(const std::string& mac)
{
    Str255 text;
    CPSetPString(text, mac);
    return Text(CPMacRomanToUTF8(text));
}

// A label with its variables replaced: the UTF-8 text with «name» marks.
std::string Replace(const std::string& utf8, CPVariablesProvider& provider)
{
    Str255 text;
    CPSetPString(text, utf8);
    // The conversion must come before the replacement: the result is read back as Mac Roman by
    // Utf8, so UTF-8 bytes left in the label would come out as wrong characters.
    CPUTF8ToMacPString(text);
    CPReplaceVariables(text, false, &provider, kCPVariableOpenMark, kCPVariableCloseMark);
    return Utf8(Text(text));
}

// Returns whether the formula could be evaluated and hands back the value and the error code. The
// position and length that CPEvaluateFormula also fills are dropped, so no test here checks them.
bool Evaluate(const char* formula, CPFunctionsProvider& provider, double& value, int16_t& error)
{
    Str255 text;
    CPSetPString(text, formula);
    // Needed for function names with accents such as Complément, which this source spells in
    // UTF-8.
    CPUTF8ToMacPString(text);
    int16_t position = 0, length = 0;
    return CPEvaluateFormula(text, &provider, value, error, position, length);
}

// Expected month names are taken from CPGetMonthName itself, so the cases hold however the months
// are spelled.
std::string MonthName(int16_t month)
{
    Str255 name;
    return Utf8(Text(CPGetMonthName(month, name)));
}

class FormulasTest : public QLMTwoAccountsInOneGroup {
protected:
    // Builds the smallest automatic operation the tests need: an amount formula, the next date,
    // and debCred, where 0 makes the amount negative and 1 leaves it positive.
    OperationAuto Auto(const char* montant, CPDate next, uint8_t debCred = 0)
    {
        OperationAuto record;
        InitOperationAuto(record, 0);
        record.Set(OperationAuto::next, next);
        record.Set(OperationAuto::debCred, debCred);
        record.SetText(OperationAuto::montant, std::string_view(montant));
        return record;
    }
    // The operation is initialised again on each call, so one Operation can serve several cases in
    // a row. The 3 is the automatic operation's id, which MonthCodesOfAutomaticOperations finds
    // again in the automatique field.
    bool Make(const OperationAuto& record, Operation& op)
    {
        InitOperationForCompte(op, courant, false);
        return courant.MakeOperationFromAuto(record, 3, op, kOpEngage, false);
    }
};

TEST_F(FormulasTest, MonthCodesOfAutomaticOperations)
{
    struct Case {
        int16_t code;
        CPDate next;
        int16_t expected;
    };
    // Negative codes are relative to the month of the next date and wrap round the year: -1 is the
    // month after (December gives 1), -3 the month before (January gives 12), -2 the same month. A
    // positive code is the month itself, so 4 stays 4 for a date in June.
    const Case cases[] = {
        {-1, Day(15, 12, 2025), 1}, {-3, Day(15, 1, 2025), 12}, {-2, Day(15, 6, 2025), 6}, {4, Day(15, 6, 2025), 4},
    };
    for (const Case& c : cases) {
        OperationAuto record = Auto("1", c.next);
        record.Set(OperationAuto::mois, c.code);
        Operation op;
        ASSERT_TRUE(Make(record, op));
        EXPECT_EQ(op.Get(Operation::mois), c.expected) << c.code;
        EXPECT_EQ(op.Get(Operation::automatique), 3);
    }
}

// One operation is reused throughout, and the presenter is never cleared: the single message
// counted at the end therefore also shows that the earlier, successful cases displayed nothing.
TEST_F(FormulasTest, AmountsOfAutomaticOperations)
{
    Operation op;
    ASSERT_TRUE(Make(Auto("25*2", Day(5, 4, 2025), 0), op));
    EXPECT_DOUBLE_EQ(op.Get(Operation::montant), -50.0);
    ASSERT_TRUE(Make(Auto("25*2", Day(5, 4, 2025), 1), op));
    EXPECT_DOUBLE_EQ(op.Get(Operation::montant), 50.0);

    // Fictive: never evaluated.
    OperationAuto fictive = Auto("(((", Day(5, 4, 2025));
    // The formula has unclosed brackets and could not be evaluated, so success with an amount of 0
    // and no message shows that the formula was left alone.
    fictive.Set(OperationAuto::fictive, uint8_t(1));
    ASSERT_TRUE(Make(fictive, op));
    EXPECT_DOUBLE_EQ(op.Get(Operation::montant), 0.0);
    EXPECT_TRUE(presenter.shown.empty());

    // The rank of the occurrence: Nième is the number generated so far.
    OperationAuto third = Auto("Nieme()*10+1", Day(5, 4, 2025), 1);
    // With 2 generated so far, the formula gives 2*10+1 = 21; debCred 1 keeps it positive.
    third.Set(OperationAuto::number, int16_t(2));
    ASSERT_TRUE(Make(third, op));
    EXPECT_DOUBLE_EQ(op.Get(Operation::montant), 21.0);

    // An unknown name makes the whole call fail: false is returned, the amount is 0 and the user
    // sees one message quoting the formula.
    ASSERT_FALSE(Make(Auto("2*Inconnue", Day(5, 4, 2025)), op));
    EXPECT_DOUBLE_EQ(op.Get(Operation::montant), 0.0);
    ASSERT_EQ(presenter.shown.size(), 1u);
    // The message has a no-break space before the exclamation mark, so an ordinary space in the
    // expected text would not match.
    EXPECT_EQ(Utf8(presenter.shown[0]), "Impossible d'évaluer la formule : 2*Inconnue\u00a0!");
}

TEST_F(FormulasTest, LabelsOfAutomaticOperations)
{
    OperationAuto record = Auto("1", Day(5, 10, 2005));
    Operation op;
    // Case matters in variable names. The small initial of «annéeAuto» gives the year in two
    // digits, 05, and the capital one gives 2005; «moisop» matches no name and stays as typed,
    // marks included. October falls in the fourth quarter, hence "4ème".
    const char* label = "Loyer «annéeAuto»/«AnnéeAuto» «moisOp» «moisop» «TrimAuto» «NièmeAuto» «Compte»";
    Str255 text;
    CPSetPString(text, label);
    CPUTF8ToMacPString(text);
    record.SetText(OperationAuto::libelle, CPPStringView(text));
    ASSERT_TRUE(Make(record, op));
    EXPECT_EQ(Utf8(std::string(op.TextView(Operation::libelle))), "Loyer 05/2005 10 «moisop» 4ème 1er Courant");

    // A label holds at most 99 characters. With its variable still in place this one is longer,
    // but the replacement brings it to 95 + 4 = 99, so it must come out whole: the length that
    // counts is the one after the replacement.
    std::string longLabel(95, 'x');
    longLabel += "«AnnéeAuto»";
    record.SetText(OperationAuto::libelle, std::string_view(longLabel));
    CPSetPString(text, longLabel);
    CPUTF8ToMacPString(text);
    record.SetText(OperationAuto::libelle, CPPStringView(text));
    ASSERT_TRUE(Make(record, op));
    EXPECT_EQ(op.TextView(Operation::libelle), std::string(95, 'x') + "2005");
    // Without a variable to shorten it, a text past 99 characters is simply cut, and the operation
    // is still made.
    record.SetText(OperationAuto::libelle, std::string_view(std::string(90, 'y') + "xxxxxxxxxxxxxxx"));
    ASSERT_TRUE(Make(record, op));
    EXPECT_EQ(op.TextView(Operation::libelle).size(), 99u);
}

// The operation is changed after the provider is built and the new values are expected at once, so
// the provider has to read the operation at each replacement and the operation must outlive it.
TEST_F(FormulasTest, OperationVariables)
{
    Operation op = MakeOp("Achat", 0.0, kOpEngage, Day(3, 2, 2005));
    QLMOperationVariables variables(&courant, op);
    struct Case {
        int16_t mois;
        const char* label;
        std::string expected;
    };
    // January less one month wraps to 12 and December plus one to 1, while month 12 lies in
    // quarter 4. The small-initial year is "5" for 2005 here, without the zero that «annéeAuto»
    // gives. «Titre» is unknown and keeps its marks; «Banque» is known but empty, so only the
    // space before it remains. An amount of zero counts as "Recette".
    const Case cases[] = {
        {1, "«annéeOp» «AnnéeOp» «TypeOp»", "5 2005 Recette"},
        {1, "«MoisOp-» «moisOp-» «moisOp»", MonthName(12) + " 12 1"},
        {12, "«moisOp+» «MoisOp+» «trimestreOp»", "1 " + MonthName(1) + " 4"},
        {7, "«Titre» «Banque»", "«Titre» "},
    };
    for (const Case& c : cases) {
        op.Set(Operation::mois, c.mois);
        EXPECT_EQ(Replace(c.label, variables), c.expected) << c.label;
    }
    op.Set(Operation::montant, -3.0);
    EXPECT_EQ(Replace("«TypeOp»", variables), "Dépense");
}

TEST_F(FormulasTest, OperationAndSubOperationFunctions)
{
    Operation op = MakeOp("Courses", 100.0, kOpEngage, Day(3, 2, 2025));
    // The operation is never added to an account, so the total and the count can come only from
    // these two fields.
    op.Set(Operation::montantSousOp, 80.0);
    op.Set(Operation::sousOpsNbr, int16_t(3));
    SousOperation s = MakeSousOp(op, 30.0);
    QLMOperationFunctions operation(&courant, op);
    double value = 0.0;
    int16_t error = 0;
    // 100 + 3 = 103. The function is written in capitals, so case does not matter for these names.
    ASSERT_TRUE(Evaluate("MONTANTOP()+NbSousOp()", operation, value, error));
    EXPECT_DOUBLE_EQ(value, 103.0);
    // What is left to divide: 100 - 80 = 20.
    ASSERT_TRUE(Evaluate("Complément()", operation, value, error));
    EXPECT_DOUBLE_EQ(value, 20.0);

    // Editing the sub-operation of 30 does not count it twice.
    QLMSsOperationFunctions editing(&operation, op, s, 30.0);
    // The edited 30 is taken out of the total first: 100 - (80 - 30) = 50. The name is accepted
    // without its accent too.
    ASSERT_TRUE(Evaluate("Complement()", editing, value, error));
    EXPECT_DOUBLE_EQ(value, 50.0);
    // The same sub-operation is passed, but with 0 as the amount already counted: nothing is taken
    // out and the remainder stays 100 - 80 = 20.
    QLMSsOperationFunctions entering(&operation, op, s, 0.0);
    ASSERT_TRUE(Evaluate("Complément()", entering, value, error));
    EXPECT_DOUBLE_EQ(value, 20.0);
    ASSERT_TRUE(Evaluate("TotalSousOp()", entering, value, error));
    EXPECT_DOUBLE_EQ(value, 80.0);
}

TEST_F(FormulasTest, AccountFunctionsAndCurrencies)
{
    Operation op = MakeOp("Salaire", 1000.0, kOpPointe, Day(3, 2, 2025), Day(3, 2, 2025));
    uint32_t p = 0;
    courant.AddOperation(op, p, false);
    Operation planned = MakeOp("Loyer", -400.0, kOpPrevu, Day(3, 3, 2025));
    courant.AddOperation(planned, p, false);
    group.rates["USD "] = 0.8;
    group.devises = {{"USD ", "USD", "Dollar US", "Dollar"}};
    CPFunctionsProvider& account = courant.GetFunctionsProvider();
    double value = 0.0;
    int16_t error = 0;
    // One formula checks two functions: 2 operations * 1000 + a bank balance of 1000 = 3000. The
    // planned one is counted as an operation but does not enter the bank balance.
    ASSERT_TRUE(Evaluate("NombreOp()*1000+SoldeEnBanque()", account, value, error));
    EXPECT_DOUBLE_EQ(value, 3000.0);
    // The final balance includes the planned operation: 1000 - 400 = 600.
    ASSERT_TRUE(Evaluate("SoldeFinal()", account, value, error));
    EXPECT_DOUBLE_EQ(value, 600.0);
    // Each currency brings functions under two names, one with the prefix Dev and one from its own
    // name. Both multiply by the rate: 10 * 0.8 = 8.
    ASSERT_TRUE(Evaluate("DevUSD(10)", account, value, error));
    EXPECT_DOUBLE_EQ(value, 8.0);
    ASSERT_TRUE(Evaluate("Dollar(10)", account, value, error));
    EXPECT_DOUBLE_EQ(value, 8.0);
    EXPECT_FALSE(Evaluate("DevUSD(10;2)", account, value, error));
    EXPECT_EQ(error, kCPFormulaBadArgs);
    // Unlike MONTANTOP above, the currency functions are matched with their case.
    EXPECT_FALSE(Evaluate("devusd(10)", account, value, error));
}

TEST_F(FormulasTest, SubOperationsFromPredefinedOnes)
{
    SousOpPredefinie predefinie;
    InitSousOpPredefinie(predefinie);
    // With debCred 2 the sign follows the operation: the same "30" becomes -30 under -120 and 30
    // under 120.
    predefinie.Set(SousOpPredefinie::debCred, uint8_t(2));
    predefinie.Set(SousOpPredefinie::askForMontant, uint8_t(0));
    predefinie.SetText(SousOpPredefinie::montant, std::string_view("30"));
    predefinie.SetText(SousOpPredefinie::libelle, std::string_view("Part"));
    // As for automatic operations, -1 means the following month, taken here from the operation: 12
    // gives 1.
    predefinie.Set(SousOpPredefinie::mois, int16_t(-1));
    const ResID id = AddRecord(courant.SousOpPredefinies(), "Part", predefinie);
    for (auto [amount, expected] : {std::pair{-120.0, -30.0}, std::pair{120.0, 30.0}}) {
        Operation op = MakeOp("Courses", amount, kOpEngage, Day(3, 2, 2025));
        op.Set(Operation::mois, int16_t(12));
        SousOperation s;
        ASSERT_TRUE(courant.MakeSousOperationFromPredefinie(id, op, s));
        EXPECT_DOUBLE_EQ(s.Get(SousOperation::montant), expected);
        EXPECT_EQ(s.Get(SousOperation::mois), 1);
    }
    Operation op = MakeOp("Courses", -120.0, kOpEngage, Day(3, 2, 2025));
    SousOperation s;
    // An id without a record fails. This comes before the second record is added, since that one
    // could take the number id + 1.
    EXPECT_FALSE(courant.MakeSousOperationFromPredefinie(id + 1, op, s));

    // Asked for: the typed amount; cancelled: nothing.
    predefinie.Set(SousOpPredefinie::askForMontant, uint8_t(1));
    const ResID asked = AddRecord(courant.SousOpPredefinies(), "Autre", predefinie);
    presenter.typed = "45";
    // The typed 45 takes the operation's negative sign and replaces the formula's 30. The question
    // names the record's label, "Part", and not its resource name, "Autre".
    ASSERT_TRUE(courant.MakeSousOperationFromPredefinie(asked, op, s));
    EXPECT_DOUBLE_EQ(s.Get(SousOperation::montant), -45.0);
    EXPECT_EQ(Utf8(presenter.asked.back()), "Montant de : Part ?");
    presenter.answer = false;
    EXPECT_FALSE(courant.MakeSousOperationFromPredefinie(asked, op, s));
    presenter.answer = true;

    // Added from a list: one sub-operation per id found.
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    CPArray_T<int16_t> ids;
    ids.AddItem(int16_t(id));
    ids.AddItem(int16_t(99));
    ids.AddItem(int16_t(id));
    // The id 99 has no record and is passed over without failing the call; the repeated id counts
    // twice, which gives two sub-operations and 2 * -30 = -60.
    ASSERT_TRUE(courant.AddSousOperationsFromPredefinies(position, ids));
    // The totals were changed in the account's record, so the local copy has to be read again.
    courant.ReadOperation(position, op);
    EXPECT_EQ(op.Get(Operation::sousOpsNbr), 2);
    EXPECT_DOUBLE_EQ(op.Get(Operation::montantSousOp), -60.0);
}

TEST_F(FormulasTest, DictionaryWordsComeFirstAndBare)
{
    CPResourceSet& words = *courant.GetDicoSet();
    for (const char* word : {"Alpha", "Beta", "Gamma"}) {
        Str255 name;
        CPSetPString(name, word);
        // A dictionary word is a name alone, without data.
        words.AddResource(words.NewUniqueId(), name, nullptr, 0);
    }
    Operation op = MakeOp("Courses", -1.0, kOpEngage, Day(3, 2, 2025));
    QLMOperationVariables operation(&courant, op);
    QLMDicoVariables dico(courant, &operation);
    // Numbers run from 1: the three words take 1 to 3, and the wrapped provider's own variables
    // follow, so its first one, TypeOp, is number 4. A word is marked not valid, which is why
    // «Alpha» is left in place by the replacement below.
    EXPECT_EQ(dico.GetVariableCount(), 3 + operation.GetVariableCount());
    CPVariableInfo info;
    dico.GetVariableInfo(3, info);
    EXPECT_EQ(Text(info.name), "Gamma");
    EXPECT_FALSE(info.valid);
    dico.GetVariableInfo(4, info);
    EXPECT_EQ(Text(info.name), "TypeOp");
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(Replace("«Alpha»", dico), "«Alpha»");
}

} // namespace
