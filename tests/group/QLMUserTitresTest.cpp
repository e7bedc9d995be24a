// The group's securities portfolio over the two accounts of the real group:
// its rows from the accounts' securities, the quote of a holding in another
// currency, the cells' texts and marks, the selection's commands and the
// texts of the quotes' failures.
#include "account/QLMStockExchangeAccess.h"
#include "account/titres/QLMTitreRow.h"
#include "group/QLMUserTitres.h"
#include "group/QLMUserTitresSet.h"
#include "records/CPRecordDates.h"
#include "records/OperationAuto.h"
#include "core/CPUnicode.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <string>

namespace QLMUserTitresTest {

namespace {

CPDate Day(int d, int m, int y = 2024) { return CPMakeDate(int16_t(d), int16_t(m), int16_t(y)); }

class UserTitresTest : public QLMTwoAccountsInRealGroup {
protected:
    UserTitresTest()
    {
        // 110 USD = 100 EUR.
        AddDevise(group, "USD", 1.0, 1.1);
        carte.SetDevise(DeviseCode::FromText("USD"));
        OpenBoth();
        for (int16_t position : {int16_t(1), int16_t(2)}) {
            UserCompte record;
            group.ReadCompteRecord(position, record);
            record.Set(UserCompte::titres, uint8_t(1));
            group.WriteCompteRecord(position, record);
        }
    }
    ~UserTitresTest() override { titres.reset(); }
    void AddTitre(QLMTestCompte& compte, const char* name, double quote, CPDate updated)
    {
        Titre titre;
        InitTitre(titre);
        titre.Set(Titre::coursVente, quote);
        titre.Set(Titre::dateMAJ, updated);
        AddGroupRecord(*compte.GetTitresSet(), name, titre);
    }
    QLMUserTitres& Open()
    {
        group.GetTitresSet()->Rebuild();
        titres = std::make_unique<QLMUserTitres>(group, true);
        titres->SetToday(Day(15, 3));
        return *titres;
    }
    double Value(int16_t line, int16_t column, uint8_t* style = nullptr)
    {
        titres->GetTable().BeginComputeLine(line);
        const double value = titres->GetTable().ComputeCellValue(line, column, 1, nullptr, style, nullptr);
        titres->GetTable().EndComputeLine(line);
        return value;
    }
    bool Enabled(CPCommandID command)
    {
        bool enabled = false, marked = false;
        titres->GetCommandStatus(command, enabled, marked);
        return enabled;
    }

    std::unique_ptr<QLMUserTitres> titres;
};

TEST_P(UserTitresTest, RowsComeFromTheAccountsAndQuotesInTheMainCurrency)
{
    Open();
    EXPECT_EQ(titres->GetRows().CountItems(), 0) << "no security: the total row alone";
    EXPECT_TRUE(titres->GetRows().HasTotal());

    AddTitre(courant, "Acme", 12.5, Day(15, 3));
    AddTitre(carte, "Globex", 11.0, Day(1, 3));
    titres.reset();
    Open();
    ASSERT_EQ(titres->GetRows().CountItems(), 2);
    uint8_t style = 0;
    EXPECT_DOUBLE_EQ(Value(1, 11, &style), 12.5);
    EXPECT_TRUE(style & kTitresMarkedFlag) << "the quote of today is emphasised";
    EXPECT_DOUBLE_EQ(Value(2, 11, &style), 10.0) << "11 USD";
    EXPECT_FALSE(style & kTitresMarkedFlag);
    // Nothing held: no valuation, no latent gain.
    for (int16_t column : {12, 13, 14})
        EXPECT_EQ(Value(1, column), 0.0) << column;

    // Commands of the selection only with a security row selected.
    EXPECT_FALSE(Enabled(3205));
    EXPECT_FALSE(Enabled(3201));
    EXPECT_TRUE(Enabled(3203));
    titres->SetSelectedRow(2);
    QLMCompte* holder = nullptr;
    ResID id = 0;
    ASSERT_TRUE(titres->GetSelectedTitre(holder, id));
    EXPECT_EQ(holder, &carte);
    EXPECT_TRUE(Enabled(3205) && Enabled(3206));
    titres->SetSelectedRow(3);
    EXPECT_FALSE(Enabled(3206)) << "the total row";

    titres->DoCommand(9110);
    bool enabled = false, marked = false;
    titres->GetCommandStatus(9110, enabled, marked);
    EXPECT_TRUE(marked);
    titres->GetCommandStatus(9112, enabled, marked);
    EXPECT_FALSE(marked);
}

// A security given to an account while the group's portfolio is open, 10 held at 50,00, and one
// the account already held when the portfolio opens: each row shows the account's figures.
TEST_P(UserTitresTest, ARowShowsTheFiguresOfTheAccountThatHoldsIt)
{
    Open();
    const auto add = [&](QLMTestCompte& compte, const char* name) {
        Titre titre;
        InitTitre(titre);
        titre.Set(Titre::initialQuantity, 10.0);
        titre.Set(Titre::initialSolde, 500.0);
        titre.Set(Titre::initialPAMP, 50.0);
        titre.Set(Titre::coursVente, 50.0);
        titre.Set(Titre::dateMAJ, Day(1, 3));
        AddGroupRecord(*compte.GetTitresSet(), name, titre);
    };
    add(courant, "Acme");
    ASSERT_EQ(titres->GetRows().CountItems(), 1);
    EXPECT_DOUBLE_EQ(Value(1, 1), 10.0) << "Qté initiale";
    EXPECT_DOUBLE_EQ(Value(1, 9), 10.0) << "Qté finale";
    EXPECT_DOUBLE_EQ(Value(1, 10), 50.0) << "PAMP";
    EXPECT_DOUBLE_EQ(Value(1, 12), 500.0) << "Valorisation";
    add(courant, "Bolt");
    titres.reset();
    Open();
    ASSERT_EQ(titres->GetRows().CountItems(), 2);
    for (int16_t line : {int16_t(1), int16_t(2)})
        EXPECT_DOUBLE_EQ(Value(line, 9), 10.0) << line;

    // A purchase of 10 at 50,00 in the account (money into the securities account) adds to its row.
    Titre none;
    InitTitre(none);
    const ResID globex = AddGroupRecord(*carte.GetTitresSet(), "Globex", none);
    Operation op;
    InitOperation(op);
    op.SetText(Operation::libelle, std::string_view("Achat Globex"));
    op.Set(Operation::montant, 500.0);
    op.Set(Operation::status, uint8_t(1));
    op.Set(Operation::date, Day(5, 3));
    op.Set(Operation::isATitre, uint8_t(1));
    op.Set(Operation::titre, globex);
    op.Set(Operation::quantity, 10.0);
    uint32_t opId = 0;
    carte.AddOperation(op, opId, false);
    ASSERT_EQ(titres->GetRows().CountItems(), 3);
    EXPECT_DOUBLE_EQ(Value(3, 9), 10.0) << "Qté finale";
}

// The information script as the access runs it: what it was given, and the answer set.
class InfosAccess : public QLMStockExchangeAccess {
public:
    InfosAccess() : fPrevious(QLMSetStockExchangeAccess(this)) {}
    ~InfosAccess() override { QLMSetStockExchangeAccess(fPrevious); }
    bool GetQuote(ConstStringPtr, ConstStringPtr, const CPFileSpec*, int32_t, bool, ConstStringPtr, ConstStringPtr,
                  double&, StringPtr error, CPStream*) override
    {
        ++quotes;
        error[0] = 0;
        return false;
    }
    bool GetTitreInfos(ConstStringPtr location, ConstStringPtr name, const CPFileSpec*, int32_t maxAge,
                       ConstStringPtr sicovam, ConstStringPtr isin, CPWebView*, StringPtr error, CPStream*) override
    {
        runs.push_back(std::string(CPPStringView(location)) + std::string(CPPStringView(name)) + " " +
                       std::string(CPPStringView(sicovam)) + "/" + std::string(CPPStringView(isin)) + " " +
                       std::to_string(maxAge));
        CPSetPString(error, answer);
        return answer.empty();
    }
    std::vector<std::string> runs;
    std::string answer;
    int quotes = 0;

private:
    QLMStockExchangeAccess* fPrevious;
};

// "Cotation sur Internet" runs the information script of the holding account for the selected security,
// never a quote update; its failure, or the want of a script, is said with its reason.
TEST_P(UserTitresTest, TheSecuritysInformationComesFromItsScriptAndAFailureSaysWhy)
{
    InfosAccess access;
    Titre titre;
    InitTitre(titre);
    titre.SetText(Titre::codeISIN, std::string_view("FR0000120271"));
    AddGroupRecord(*carte.GetTitresSet(), "Total", titre);
    InitTitre(titre);
    AddGroupRecord(*carte.GetTitresSet(), "Sans code", titre);
    Open();
    titres->SetSelectedRow(1);
    ASSERT_TRUE(Enabled(3204));
    presenter.shown.clear();

    // No script address (no network): the reason in the alert.
    EXPECT_TRUE(titres->DoCommand(3204));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
              "Une erreur est intervenue (Impossible d'obtenir l'URL du script d'informations sur les titres.)");
    EXPECT_TRUE(access.runs.empty());

    container.titresInfosScriptURL = "https://s.test/scripts/infos.js";
    access.answer = "Titre inconnu";
    EXPECT_TRUE(titres->DoCommand(3204));
    ASSERT_EQ(access.runs.size(), 1u);
    EXPECT_EQ(access.runs[0], "https://s.test/scripts/infos.js /FR0000120271 86400");
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[1]), "Une erreur est intervenue (Titre inconnu)");
    access.answer.clear();
    EXPECT_TRUE(titres->DoCommand(3204));
    EXPECT_EQ(presenter.shown.size(), 2u) << "shown: nothing to say";
    EXPECT_EQ(access.quotes, 0);

    // A security without a code is looked up by nothing, and says nothing.
    titres->SetSelectedRow(2);
    EXPECT_TRUE(titres->DoCommand(3204));
    EXPECT_EQ(access.runs.size(), 2u);
    EXPECT_EQ(presenter.shown.size(), 2u);
}

// "Actualiser les cours par Internet…" is off without a security; with
// securities none of which has a code to look its quote up by, it says so.
TEST_P(UserTitresTest, TheInternetQuotesSayWhenNoSecurityCanBeLookedUp)
{
    Open();
    EXPECT_FALSE(Enabled(3203));
    AddTitre(courant, "Acme", 12.5, Day(15, 3));
    titres.reset();
    Open();
    ASSERT_TRUE(Enabled(3203));
    presenter.shown.clear();
    EXPECT_TRUE(titres->DoCommand(3203));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
              "Aucun titre du portefeuille n'a de code ISIN ou Sicovam : aucun cours ne peut être cherché sur "
              "Internet. Indiquez ces codes dans la fiche de chaque titre.");
}

QLM_GROUP_KINDS(UserTitresTest);

TEST(UserTitresTextTest, QuantitiesAndPercentagesLoseTrailingZerosWithQuantityDecimals)
{
    const struct {
        const char* text;
        int16_t column;
        int16_t decimals;
        const char* shown;
    } cases[] = {
        {"10,00", 9, 2, "10"},   {"10,50", 1, 2, "10,5"}, {"12,50", 8, 2, "12,5%"}, {"120", 14, 2, "120%"},
        {"10,00", 9, 0, "10,00"}, {"12,50", 8, 0, "12,50"}, {"10,00", 4, 2, "10,00"}, {"", 8, 2, ""},
    };
    for (const auto& c : cases) {
        Str255 text;
        CPSetPString(text, c.text);
        QLMTitreRow::TrimCellText(text, c.column, c.decimals);
        EXPECT_EQ(CPPStringView(text), c.shown) << c.text << " column " << c.column;
    }
}

TEST(UserTitresTextTest, FailuresAreToldOnceAtTheEnd)
{
    Str255 error, text;
    CPSetPString(error, "404");
    EXPECT_FALSE(QLMUserTitres::FailureText(0, error, text));
    ASSERT_TRUE(QLMUserTitres::FailureText(1, error, text));
    EXPECT_EQ(CPPStringView(text), "Une erreur est intervenue (404)");
    ASSERT_TRUE(QLMUserTitres::FailureText(2, error, text));
    EXPECT_EQ(CPPStringView(text), "Plusieurs erreurs sont intervenues dont : 404");
    error[0] = 0;
    ASSERT_TRUE(QLMUserTitres::FailureText(1, error, text));
    EXPECT_EQ(CPPStringView(text), "Une erreur est intervenue !");
}

TEST(UserTitresTextTest, ASplitAfterThePeriodScalesTheQuote)
{
    Titre titre;
    InitTitre(titre);
    titre.Set(Titre::dateMAJ, Day(1, 6));
    TitreSplit split;
    split.Set(TitreSplit::date, Day(1, 4));
    split.Set(TitreSplit::from, int16_t(1));
    split.Set(TitreSplit::to, int16_t(2));
    titre.Set(Titre::splits[0], split);
    titre.Set(Titre::nbOfSplits, int16_t(1));
    EXPECT_DOUBLE_EQ(QLMTitreRow::SplitAdjusted(titre, Day(31, 3), 50.0), 100.0);
    EXPECT_DOUBLE_EQ(QLMTitreRow::SplitAdjusted(titre, Day(30, 4), 50.0), 50.0) << "within the period";
    QLMTitreRow row;
    row.Value(50.0, 0.0);
    EXPECT_EQ(row.GetValuation(), 0.0);
    EXPECT_EQ(row.GetLatentGain(), 0.0);
    EXPECT_EQ(row.GetLatentPercent(), 0.0f);
}

} // namespace

} // namespace QLMUserTitresTest
