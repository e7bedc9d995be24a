// The group's securities portfolio over the two accounts of the real group:
// its rows from the accounts' securities, the quote of a holding in another
// currency, the cells' texts and marks, the selection's commands and the
// texts of the quotes' failures.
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
