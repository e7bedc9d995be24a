// The articles offered to a sales document's lines, the VAT rates for
// sales and the decorated currencies: sub-sets over the group's sets.
#include "group/QLMArticlesSubResourceSet.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

namespace QLMUserSubSetsTest {

namespace {

// Each test builds its sub-sets over the sets of a fresh group, then compares their labels in
// order.
class QLMUserSubSetsTest : public ::testing::Test {
protected:
    QLMUserSubSetsTest() : group(QLMUserServices{}) {}

    // Adds an article, in the catalogue unless told otherwise, and answers its id.
    ResID AddArticle(const char* designation, const char* reference, const char* barCode, bool catalogue = true)
    {
        Article article;
        // The defaults come first; after the fields are set they would overwrite them.
        InitArticle(article);
        // One buffer serves both texts, so each must be stored in the article before the next
        // conversion.
        Str255 text;
        article.SetText(Article::reference, CPPStringView(CPUTF8StringToPString(reference, text)));
        article.SetText(Article::codeBarre, CPPStringView(CPUTF8StringToPString(barCode, text)));
        article.Set(Article::catalogue, catalogue ? 1 : 0);
        return AddGroupRecord(*group.GetArticlesSet(), designation, article);
    }
    // Indexes start at 1 and go up to the count included. The name is asked by id, since that is
    // how a set gives its labels.
    static std::vector<std::string> Labels(CPResourceSet& set)
    {
        std::vector<std::string> labels;
        for (int16_t i = 1, n = set.CountResources(); i <= n; ++i)
            labels.push_back(NameOf(set, set.GetIdAtIndex(i)));
        return labels;
    }
    // The result is a temporary: the pointer taken from it in a sub-set's declaration is valid
    // only until that declaration ends.
    static CPPString Prefix(const char* text) { return CPPString(text); }

    QLMTestUserFile group;
};

} // namespace

TEST_F(QLMUserSubSetsTest, ArticlesPassOnTheirCatalogueFlagAndPrefix)
{
    AddArticle("Abricot", "A1", "");
    AddArticle("Cabane", "9000", "1234567");
    AddArticle("abbaye", "A2", "");
    AddArticle("Ancien", "A3", "", false);
    CPResourceSet* articles = group.GetArticlesSet();

    // The prefix ignores case, so "ab" finds both "Abricot" and "abbaye", and the order stays that
    // of the group's set.
    QLMArticlesSubResourceSet byName(articles, true, false, false, Prefix("ab").GetPtr());
    EXPECT_EQ(Labels(byName), (std::vector<std::string>{"Abricot", "abbaye"}));
    // By reference, the bar code answers when the reference does not.
    QLMArticlesSubResourceSet byReference(articles, true, true, true, Prefix("12").GetPtr());
    // The reference 9000 does not start with "12" but the bar code 1234567 does. The label still
    // leads with the reference, and the designation goes in the brackets.
    EXPECT_EQ(Labels(byReference), std::vector<std::string>{"9000 [Cabane]"});
    // A null prefix lets every name through, so only the catalogue flag leaves "Ancien" out.
    QLMArticlesSubResourceSet both(articles, true, false, true, nullptr);
    EXPECT_EQ(Labels(both), (std::vector<std::string>{"Abricot [A1]", "Cabane [9000]", "abbaye [A2]"}));
    // With the first flag false the article outside the catalogue, A3, is offered too.
    QLMArticlesSubResourceSet every(articles, false, true, false, nullptr);
    EXPECT_EQ(Labels(every), (std::vector<std::string>{"A1", "9000", "A2", "A3"}));

    // A label cut at 255 characters.
    const std::string longName(250, 'x');
    AddArticle(longName.c_str(), "REF-LONGUE", "");
    QLMArticlesSubResourceSet cut(articles, true, false, true, Prefix("xx").GetPtr());
    // 250 characters plus the 5 of " [REF" make 255, so the rest of the reference and the closing
    // bracket are lost.
    EXPECT_EQ(Labels(cut), std::vector<std::string>{longName + " [REF"});
}

TEST_F(QLMUserSubSetsTest, OnlyRateTypesOneToThreeAreForSales)
{
    CPResourceSet* rates = group.GetTauxTVASet();
    // 0 and 4 are the neighbours on both sides of the accepted range.
    for (uint8_t type : {0, 1, 2, 3, 4}) {
        TauxTVA rate;
        InitTauxTVA(rate);
        rate.Set(TauxTVA::affectation, type);
        AddGroupRecord(*rates, ("Type " + std::to_string(type)).c_str(), rate);
    }
    QLMVenteTauxTVASubResourceSet sales(rates);
    EXPECT_EQ(Labels(sales), (std::vector<std::string>{"Type 1", "Type 2", "Type 3"}));
}

TEST_F(QLMUserSubSetsTest, CurrenciesAreLabelledAndColouredByTheirKind)
{
    // Answers the currency's id, which is what GetResourceColor takes, not its index.
    const auto add = [&](const char* code, const char* name, ResID id = 0) {
        Devise devise;
        InitDevise(devise);
        devise.SetText(Devise::monnaie, std::string_view(name));
        return AddGroupRecord(*group.GetDevisesSet(), code, devise, id);
    };
    // Added with id 1, which is the one labelled as the reference currency.
    add("EUR", "Euro", 1);
    const ResID frf = add("FRF", "Franc");
    const ResID usd = add("USD", "Dollar");
    QLMDevisesCustomResourceSet devises(group.GetDevisesSet());
    // The literal is split after \xA9 because the "f" that follows is a hexadecimal digit and
    // would be read as part of the escape.
    EXPECT_EQ(Labels(devises),
              (std::vector<std::string>{"EUR (Euro) [R\xC3\xA9" "f\xC3\xA9rence]", "FRF (Franc) [Zone Euro]", "USD (Dollar)"}));
    CPRGBColor color;
    ASSERT_TRUE(devises.GetResourceColor(1, color));
    EXPECT_EQ(color, (CPRGBColor{0xDD6B, 0x08C2, 0x06A2}));
    ASSERT_TRUE(devises.GetResourceColor(frf, color));
    EXPECT_EQ(color, (CPRGBColor{0x0000, 0x0000, 0xD400}));
    // An ordinary currency has no colour of its own, and the call says so by answering false.
    EXPECT_FALSE(devises.GetResourceColor(usd, color));
}

} // namespace QLMUserSubSetsTest
