// The columns of sales documents and of the company's business records as
// the exchanges see them: fields answered by name, records made or found by
// name, the computed fields, and the placeholders that keep nothing.
#include "group/QLMFactureDataStructure.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "group/QLMUserTiersSet.h"
#include "records/QLMBusinessDataStructures.h"
#include "records/QLMTiersDataStructure.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"
#include "tests/core/CPLocaleTestSupport.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

namespace {

// Copies the bytes of a Pascal string without converting them, which is enough for plain ASCII
// names. Text with accents needs the Mac Roman conversion that Text adds.
std::string Str(ConstStringPtr p) { return std::string(CPPStringView(p)); }

// The schemas are tested through Text and Write only, by field number, as an exchange would use
// them. The group underneath holds one tax rate, two articles and one client under fixed ids, so
// links can be checked by number.
class QLMFactureDataStructureTest : public QLM3UserTest {
protected:
    QLMFactureDataStructureTest()
    {
        // Set before the group is opened, and for the whole test: the expected texts write their
        // numbers with a decimal comma.
        CPSetPlatformServices(std::make_unique<CPTestLocale>(",", " "));
        group = Open(true);
        group->SetDecimals(2);
        TauxTVA rate;
        InitTauxTVA(rate);
        rate.Set(TauxTVA::taux, 20.0);
        Add(group->GetTauxTVASet(), kRate, "Normal", rate);
        Article article;
        InitArticle(article);
        article.SetText(Article::reference, std::string_view("ABC1"));
        article.Set(Article::ecoParticipation, 0.5);
        Add(group->GetArticlesSet(), kArticle, "Clavier", article);
        // The same variable serves for the second article: only the reference and the eco amount
        // change, the rest keeps its initial values.
        article.SetText(Article::reference, std::string_view("XYZ"));
        article.Set(Article::ecoParticipation, 1.25);
        Add(group->GetArticlesSet(), kArticle2, "Souris", article);
        UserTiers tiers;
        InitUserTiers(tiers);
        Add(group->GetTiersSet(), kClient, "Dupont", tiers);
    }
    ~QLMFactureDataStructureTest() override
    {
        // Closed by hand while the test locale is still in place: as a member, the group would
        // otherwise be destroyed only after this body, once the services had been changed back.
        // Restoring them keeps the comma out of later tests.
        group.reset();
        CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    }

    // Stores the record as its raw bytes, so the type given must be the one the set holds.
    template <class R>
    static void Add(CPResourceSet* set, ResID id, const char* name, const R& record)
    {
        Str255 n;
        set->AddResource(id, CPSetPString(n, name), &record, int32_t(sizeof record));
    }
    // Returns UTF-8, so that the expected texts can be written as plain literals. With raw set, a
    // link answers the id it stores instead of the name of the record.
    static std::string Text(CPDataStructure& schema, const void* record, int16_t field, bool raw = false)
    {
        Str255 out;
        return CPMacRomanBytesToUTF8(Str(schema.GetFieldText(record, field, out, raw)));
    }
    // The reverse path of Text: the literal is converted to a Pascal string, then parsed by the
    // field itself.
    static void Write(CPDataStructure& schema, void* record, int16_t field, const char* text)
    {
        Str255 t;
        CPUTF8StringToPString(text, t);
        schema.SetFieldFromText(record, field, t);
    }
    static LigneFacture Line(ResID article, double quantity, double eco)
    {
        LigneFacture l;
        InitLigneFacture(l);
        l.Set(LigneFacture::ecoParticipation, eco);
        l.Set(LigneFacture::article, article);
        l.Set(LigneFacture::quantity, quantity);
        l.SetText(LigneFacture::reference, std::string_view("R"));
        return l;
    }

    // Chosen far apart, so that an id stored in the wrong link cannot pass for another record.
    static constexpr ResID kRate = 301, kArticle = 401, kArticle2 = 402, kClient = 501;
    std::unique_ptr<QLM3UserPreferences> group;
};

TEST_F(QLMFactureDataStructureTest, DocumentColumnsReadAndWriteByTheirTexts)
{
    QLMFactureDataStructure schema(group.get());
    // Fields are numbered from 1, so the count is also the number of the last field.
    EXPECT_EQ(schema.GetFieldCount(), 61);
    Str255 name;
    EXPECT_EQ(Str(schema.GetFieldName(61, name)), "Nombre lignes");
    EXPECT_EQ(CPMacRomanBytesToUTF8(Str(schema.GetFieldName(56, name))), "Ligne - Quantité");
    QLMUserFacture f = MakeFacture("FA-1", "", {1, 2, 3, 4, 5});

    // Text fields whose value is a state, a month or a record's name.
    const struct {
        // The rows run in order on one document, so some results depend on the row before. Month
        // 13 is out of range and leaves March; "douze" is no month name and leaves February. An
        // unknown state in field 5 becomes an invoice, while one in field 8 empties the field.
        // Case and accents do not matter: "accepte" is found.
        int16_t field;
        const char* written;
        const char* read;
    } cases[] = {
        {5, "devis", "Devis"},          {5, "Avoir", "Facture"},          {5, "bon de livraison", "Bon de livraison"},
        {8, "accepte", "Accepté"},      {8, "Perdu", ""},                 {43, "mars", "Mars"},
        {43, "13", "Mars"},             {43, "7", "Juillet"},             {43, "Février", "Février"},
        {43, "douze", "Février"},       {11, "Dupont", "Dupont"},         {3, "Travaux", "Travaux"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.written);
        Write(schema, &f, c.field, c.written);
        EXPECT_EQ(Text(schema, &f, c.field), c.read);
    }
    // The document keeps the id of the client, not the name: the text was looked up among the
    // third parties.
    EXPECT_EQ(f.header.Get(FactureHeader::client), kClient);
    EXPECT_EQ(Text(schema, &f, 11, true), std::to_string(kClient));
    EXPECT_EQ(group->GetTiersSet()->CountResources(), 1); // an existing name adds nothing

    // A new name adds one third party, of the default record.
    Write(schema, &f, 11, "Martin");
    ASSERT_EQ(group->GetTiersSet()->CountResources(), 2);
    const ResID martin = f.header.Get(FactureHeader::client);
    EXPECT_NE(martin, kClient);
    Str255 stored;
    group->GetTiersSet()->GetResourceName(martin, stored);
    EXPECT_EQ(Str(stored), "Martin");
    // An empty name removes the link by storing 0; it does not create a third party without a
    // name.
    Write(schema, &f, 11, "");
    EXPECT_EQ(f.header.Get(FactureHeader::client), 0);

    // The line count: 3 written on 5 lines leaves 3 default lines; 0 none.
    EXPECT_EQ(Text(schema, &f, 61), "5");
    Write(schema, &f, 61, "3");
    // Fatal, because the loop below would pass without checking anything on an empty list.
    ASSERT_EQ(f.lignes.size(), 3u);
    for (const LigneFacture& l : f.lignes)
        EXPECT_EQ(l.Get(LigneFacture::pu), 0.0);
    Write(schema, &f, 61, "0");
    EXPECT_TRUE(f.lignes.empty());

    // Line columns are nothing on a document; writing one field leaves its neighbours.
    EXPECT_EQ(Text(schema, &f, 56), "");
    Write(schema, &f, 2, "FA-9");
    Write(schema, &f, 1, "03/02/2026");
    EXPECT_EQ(Text(schema, &f, 2), "FA-9");
    Write(schema, &f, 40, "Chèque");
    // Both fields are written before either is read, so a write that ran over into the other would
    // show.
    Write(schema, &f, 53, "77");
    EXPECT_EQ(Text(schema, &f, 40), "Chèque");
    EXPECT_EQ(Text(schema, &f, 53), "77");
}

TEST_F(QLMFactureDataStructureTest, TheEcoTotalIsComputedAndCannotBeWritten)
{
    QLMFactureDataStructure schema(group.get());
    QLMUserFacture f;
    InitFactureHeader(f.header);
    // One unit of each article: 0.5 + 1.25 = 1.75. The lines carry the same eco amounts as their
    // articles.
    f.lignes = {Line(kArticle, 1, 0.5), Line(kArticle2, 1, 1.25)};
    EXPECT_EQ(Text(schema, &f, 34), "1,75");
    int16_t field = 0;
    // The code is four characters long, the last one a space, which is part of the code.
    ASSERT_TRUE(schema.FindFieldByCode(CPFourCC("tep "), field));
    EXPECT_EQ(field, 34);
    // A valid number and a text that is none are both ignored, without disturbing the computed
    // value.
    Write(schema, &f, 34, "10");
    Write(schema, &f, 34, "pas un nombre");
    EXPECT_EQ(Text(schema, &f, 34), "1,75");
    // Its total lines stay where they were.
    EXPECT_EQ(f.header.Get(FactureHeader::total_ttc), 0.0);
}

TEST_F(QLMFactureDataStructureTest, ALineFindsOrMakesItsArticleOnceItHasBothReferenceAndDesignation)
{
    QLMLigneFactureDataStructure schema(group.get());
    // Taken before any write, so that articles made on the way can be counted.
    const int16_t articles = group->GetArticlesSet()->CountResources();
    LigneFacture l;
    InitLigneFacture(l);
    // The reference is found whatever its case: the stored one is "ABC1".
    Write(schema, &l, 54, "abc1");
    EXPECT_EQ(l.Get(LigneFacture::article), 0); // no designation yet
    Write(schema, &l, 55, "Clavier");
    EXPECT_EQ(l.Get(LigneFacture::article), kArticle);
    EXPECT_EQ(group->GetArticlesSet()->CountResources(), articles);

    // An unknown reference makes an article of the line's price and rate.
    LigneFacture other;
    InitLigneFacture(other);
    // The price and the rate must be on the line before the reference and the designation are
    // complete, because the article is made at that moment from what the line then holds.
    Write(schema, &other, 57, "12,5");
    Write(schema, &other, 60, "Normal");
    EXPECT_EQ(other.Get(LigneFacture::tauxTVA), kRate);
    // The designation comes first this time, the reverse of the first line: whichever field comes
    // second sets off the search.
    Write(schema, &other, 55, "Écran");
    EXPECT_EQ(other.Get(LigneFacture::article), 0);
    Write(schema, &other, 54, "ECR-2");
    const ResID made = other.Get(LigneFacture::article);
    ASSERT_NE(made, 0);
    EXPECT_EQ(group->GetArticlesSet()->CountResources(), articles + 1);
    Article article;
    // Read back from the set, to show that the article was stored and not only linked.
    group->GetArticlesSet()->ReadResource(made, article.Bytes(), int32_t(sizeof article));
    EXPECT_EQ(article.TextView(Article::reference), "ECR-2");
    EXPECT_EQ(article.Get(Article::pu), 12.5);
    EXPECT_EQ(article.Get(Article::tva), kRate);

    // A unit price shows four decimals, although the group is set to two.
    EXPECT_EQ(Text(schema, &other, 57), "12,5000");
    EXPECT_EQ(Text(schema, &other, 60), "Normal");
    EXPECT_EQ(Text(schema, &other, 60, true), std::to_string(kRate));
    EXPECT_EQ(Text(schema, &other, 3), ""); // a document column
    // A rate not held is made, 20 % by default.
    Write(schema, &other, 60, "Spécial");
    TauxTVA rate;
    group->GetTauxTVASet()->ReadResource(other.Get(LigneFacture::tauxTVA), rate.Bytes(), int32_t(sizeof rate));
    EXPECT_EQ(rate.Get(TauxTVA::taux), 20.0);
}

TEST_F(QLMFactureDataStructureTest, BusinessRecordSchemasLinkByNameAndKeepTheirPlaceholdersEmpty)
{
    // Article links: the name, raw the id, a name no record has stores 0.
    QLMArticleDataStructure articles(group->GetArticlesSet(), group->GetCategoriesSet(), group->GetTauxTVASet());
    // These schemas take a pointer to an id as their record, not to the data: each read and write
    // goes through to the stored record of that id. The document and line schemas work on a
    // structure in memory instead.
    ResID id = kArticle;
    Write(articles, &id, 8, "Normal");
    EXPECT_EQ(Text(articles, &id, 8), "Normal");
    EXPECT_EQ(Text(articles, &id, 8, true), std::to_string(kRate));
    // A link by name only looks up here: the unknown name empties the link, whereas an unknown
    // rate on a document line makes a new record.
    Write(articles, &id, 8, "Inconnu");
    EXPECT_EQ(Text(articles, &id, 8), "");
    EXPECT_EQ(Text(articles, &id, 2), "ABC1");
    Str255 name;
    EXPECT_EQ(Str(articles.GetFieldName(9, name)), "Au catalogue");

    // A VAT return: field 9 keeps nothing, 16 to 18 have no names.
    CPResourceSet* returns = group->FindGroupSet(CPFourCC("DTVA"));
    ASSERT_NE(returns, nullptr);
    DeclarationTVA d;
    InitDeclarationTVA(d);
    d.Set(DeclarationTVA::tvaCredit, 40.0);
    Add(returns, 128, "T1 2026", d);
    QLMDeclarationTVADataStructure declaration(returns);
    ResID t1 = 128;
    Write(declaration, &t1, 9, "12");
    EXPECT_EQ(Text(declaration, &t1, 9), "");
    // The column has no name, yet it still answers its value, here the credit of 40.
    EXPECT_EQ(Text(declaration, &t1, 16), "40,00");
    EXPECT_EQ(Str(declaration.GetFieldName(8, name)), "Base taux normal");
    for (int16_t f : {16, 17, 18})
        EXPECT_EQ(Str(declaration.GetFieldName(f, name)), "") << f;
    Write(declaration, &t1, 5, "7");
    DeclarationTVA back;
    // Read directly from the set, so the check does not depend on the schema that wrote the value.
    returns->ReadResource(128, back.Bytes(), int32_t(sizeof back));
    EXPECT_EQ(back.Get(DeclarationTVA::achatPrestationCEE), 7.0);

    // A fixed asset: 'acha' finds the date; the amount is its own field.
    CPResourceSet* assets = group->FindGroupSet(CPFourCC("IMMO"));
    ASSERT_NE(assets, nullptr);
    Immobilisation asset;
    InitImmobilisation(asset);
    asset.Set(Immobilisation::montantAchat, 900.0);
    Add(assets, 128, "Camion", asset);
    QLMImmobilisationDataStructure immo(assets);
    int16_t field = 0;
    ASSERT_TRUE(immo.FindFieldByCode(CPFourCC("acha"), field));
    EXPECT_EQ(field, 2);
    ResID camion = 128;
    // Writing the date must not touch the amount of 900 stored beside it.
    Write(immo, &camion, 2, "01/03/2026");
    EXPECT_EQ(Text(immo, &camion, 3), "900,00");
}

TEST_F(QLMFactureDataStructureTest, TheFullThirdPartyFormKeepsItsDirectoryAndIdentifiers)
{
    CPResourceSet* links = group->FindGroupSet(CPFourCC("EXTL"));
    ASSERT_NE(links, nullptr);
    QLMExternLink link;
    InitQLMExternLink(link);
    Add(links, 7, "Annuaire", link);
    // The full form receives the links and a store for the identifiers, which it owns from here
    // on. The short form on the same set has neither, so it reads the identifiers as empty and
    // drops what is written to them.
    QLMTiersDataStructure full(group->GetTiersSet(), links,
                               std::make_unique<QLMExternIDSetStore>(group->GetExternIDSet()));
    QLMTiersDataStructure shortForm(group->GetTiersSet());
    ResID id = kClient;
    // The directory is chosen first, then the two identifiers within it.
    Write(full, &id, 46, "Annuaire");
    Write(full, &id, 47, "P-12");
    Write(full, &id, 48, "S-3");
    EXPECT_EQ(Text(full, &id, 46), "Annuaire");
    EXPECT_EQ(Text(full, &id, 47), "P-12");
    EXPECT_EQ(Text(full, &id, 48), "S-3");
    EXPECT_EQ(Text(shortForm, &id, 47), "");
    Write(shortForm, &id, 47, "P-99");
    EXPECT_EQ(Text(full, &id, 47), "P-12");
    // A directory no link has leaves the third party as it was.
    Write(full, &id, 46, "Inconnu");
    EXPECT_EQ(Text(full, &id, 46), "Annuaire");

    // Generic: both identifiers go; a new person identifier makes it specific again.
    const int16_t identifiers = group->GetExternIDSet()->CountResources();
    Write(full, &id, 45, "Oui");
    EXPECT_EQ(Text(full, &id, 47), "");
    EXPECT_EQ(Text(full, &id, 48), "");
    EXPECT_EQ(group->GetExternIDSet()->CountResources(), identifiers - 2);
    Write(full, &id, 47, "P-13");
    EXPECT_EQ(Text(full, &id, 45), "Non");
    // A generic client whose directory is gone falls back to its link.
    Write(full, &id, 45, "Oui");
    // The record is read again before the change, because the schema has just written to it and an
    // older image would undo that.
    UserTiers tiers;
    group->GetTiersSet()->ReadResource(id, tiers.Bytes(), int32_t(sizeof tiers));
    // Id 99 belongs to no link. It is put in the record directly, since the schema refuses a
    // directory name it does not find.
    tiers.Set(UserTiers::directoryID, int16_t(99));
    group->GetTiersSet()->WriteResource(id, tiers.Bytes(), int32_t(sizeof tiers));
    EXPECT_EQ(Text(full, &id, 46), "Annuaire");
}

} // namespace
