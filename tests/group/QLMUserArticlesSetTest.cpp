/*
 * Checks how the group's sets of VAT rates, articles and deals guard records that are still in
 * use, and what happens to the references when such a record is deleted all the same. The fixture
 * opens one group and adds a one-line sales document that refers to an article, a rate and a deal.
 * CanDelete is asked first, while the references stand; the deletions then follow, each with a
 * fresh read showing the reference set to 0. A second test walks a table of set types and compares
 * their titles and new-record names.
 */
#include "group/QLMUserArticlesSet.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

namespace {

class BusinessSetsTest : public QLM3UserTest {
protected:
    BusinessSetsTest() : group(Open(true)) {}

    // A document of one line of this article and rate, in this deal.
    uint32_t AddDocument(ResID article, ResID rate, ResID affaire)
    {
        // The list {10} gives the document its one line, which the front() calls below and in the
        // tests need.
        QLMUserFacture f = MakeFacture("F1", "Dupont", {10});
        f.lignes.front().Set(LigneFacture::article, article);
        f.lignes.front().Set(LigneFacture::tauxTVA, rate);
        f.header.Set(FactureHeader::affaire, affaire);
        uint32_t position = 0;
        group->AddFacture(f, position, false);
        return position;
    }
    // Reads a fresh copy on each call, so a check made after a deletion sees what the group now
    // stores.
    QLMUserFacture Read(uint32_t position)
    {
        QLMUserFacture f;
        group->ReadFacture(position, f);
        return f;
    }

    std::unique_ptr<QLM3UserPreferences> group;
};

TEST_F(BusinessSetsTest, RecordsADocumentUsesStayAndGoOnlyWithTheirReferences)
{
    CPResourceSet& rates = *group->GetTauxTVASet();
    CPResourceSet& articles = *group->GetArticlesSet();
    CPResourceSet& affaires = *group->GetAffairesSet();
    TauxTVA rate;
    InitTauxTVA(rate);
    const ResID normal = AddGroupRecord(rates, "Normal", rate, 401);
    // The literal is split because a hex escape takes in every hex digit after it: without the
    // break, the "d" of "duit" would join \xA9.
    const ResID reduit = AddGroupRecord(rates, "R\xC3\xA9" "duit", rate, 402);
    const ResID libre = AddGroupRecord(rates, "Libre", rate, 403);
    Article article;
    InitArticle(article);
    // This makes reduit used by articles and by no document, so the two reasons for refusing a
    // rate are checked apart.
    article.Set(Article::tva, reduit);
    const ResID vendu = AddGroupRecord(articles, "Clavier", article, 401);
    const ResID stock = AddGroupRecord(articles, "Souris", article, 402);
    UserAffaire affaire;
    InitUserAffaire(affaire);
    const ResID chantier = AddGroupRecord(affaires, "Chantier", affaire, 401);
    const ResID autre = AddGroupRecord(affaires, "Autre", affaire, 402);
    // Uses vendu, normal and chantier; stock, libre and autre stay out of the document and remain
    // deletable.
    const uint32_t document = AddDocument(vendu, normal, chantier);

    EXPECT_FALSE(articles.CanDelete(vendu));
    EXPECT_TRUE(articles.CanDelete(stock));
    EXPECT_FALSE(rates.CanDelete(normal)); // a document's line
    EXPECT_FALSE(rates.CanDelete(reduit)); // the articles
    EXPECT_TRUE(rates.CanDelete(libre));
    EXPECT_FALSE(affaires.CanDelete(chantier));
    EXPECT_TRUE(affaires.CanDelete(autre));

    // Deleted all the same, nothing refers to them any more.
    rates.DeleteResource(normal);
    rates.DeleteResource(reduit);
    EXPECT_EQ(Read(document).lignes.front().Get(LigneFacture::tauxTVA), 0);
    // Both articles were written with the rate reduit; stock is read back to see that deleting the
    // rate cleared it there.
    articles.ReadResource(stock, &article, int32_t(sizeof article));
    EXPECT_EQ(article.Get(Article::tva), 0);
    // The document outlives its article: the line stays and its article reference becomes 0.
    articles.DeleteResource(vendu);
    EXPECT_EQ(Read(document).lignes.front().Get(LigneFacture::article), 0);
    affaires.DeleteResource(chantier);
    EXPECT_EQ(Read(document).header.Get(FactureHeader::affaire), 0);
}

TEST_F(BusinessSetsTest, TitlesAndNewRecordNames)
{
    const struct {
        ResType type;
        const char* title;
        const char* newName;
    } cases[] = {
        {CPFourCC("TVA "), "Taux de TVA", "Nouveau taux de TVA"},
        {CPFourCC("DTVA"), "Declaration de TVA", "Nouvelle d\xC3\xA9" "claration de TVA"},
        {CPFourCC("AFFA"), "Affaires", "Nouvelle affaire"},
        {CPFourCC("ARTI"), "Articles", "Nouvel article"},
        {CPFourCC("IMMO"), "Immobilisations", "Nouvelle immobilisation"},
        {CPFourCC("EXTL"), "R\xC3\xA9pertoires", "Nouveau r\xC3\xA9pertoire"},
        {CPFourCC("FCAT"), "Familles", "Nouvelle famille"},
    };
    for (const auto& c : cases) {
        CPResourceSet* set = group->GetSet(c.type);
        // Stops the test on a missing set, since the next lines dereference it.
        ASSERT_NE(set, nullptr) << c.title;
        Str255 text;
        EXPECT_EQ(CPPStringToUTF8String(set->GetItemsLabel(text)), c.title);
        EXPECT_EQ(CPPStringToUTF8String(set->GetDefaultName(text)), c.newName);
    }
}

} // namespace
