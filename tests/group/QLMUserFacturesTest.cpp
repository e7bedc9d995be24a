// Sales documents as the group sees them: their messages, attached files and
// notes, and the payment operation they give in an account.
#include "tests/group/QLMTestUserFile.h"

#include "core/CPDate.h"

namespace {

// The constructor seeds the group with two categories, a 20.0 rate and one article per category. A
// test then builds a document in memory with Line and Invoice, turns it into an operation of
// courant with Pay, and reads any split with SousOps. The document goes straight to the group's
// call and is not stored first.
class QLMUserPayment : public QLMTwoAccountsInRealGroup {
protected:
    QLMUserPayment()
    {
        Categorie c;
        InitCategorie(c);
        categorieA = AddGroupRecord(*group.GetCategoriesSet(), "A", c);
        categorieB = AddGroupRecord(*group.GetCategoriesSet(), "B", c);
        TauxTVA rate;
        InitTauxTVA(rate);
        rate.Set(TauxTVA::taux, 20.0);
        SetTauxTVAKind(rate, 1);
        tva20 = AddGroupRecord(*group.GetTauxTVASet(), "20 %", rate);
        // Articles come last because AddArticle copies tva20 and the category id it receives; made
        // earlier, they would hold the members' initial 0.
        articleA = AddArticle("Conseil", categorieA);
        articleB = AddArticle("Formation", categorieB);
        group.SetDecimals(2);
        // This constructor opens courant but not carte, a difference that the InFile test relies
        // on.
        courant.OpenDocument();
    }
    ResID AddArticle(const char* name, ResID categorie)
    {
        Article article;
        article.Clear();
        article.Set(Article::categorie, categorie);
        article.Set(Article::tva, tva20);
        return AddGroupRecord(*group.GetArticlesSet(), name, article);
    }
    static LigneFacture Line(ResID article, double pu, ResID tva)
    {
        LigneFacture line;
        line.Clear();
        line.Set(LigneFacture::article, article);
        line.Set(LigneFacture::quantity, 1.0);
        line.Set(LigneFacture::pu, pu);
        line.Set(LigneFacture::tauxTVA, tva);
        return line;
    }
    // The totals are taken as given and not computed from the lines, so the caller keeps them
    // consistent: one line of 1000.0 at 20 % goes with a ttc of 1200.0 and a tva of 200.0. A solde
    // below ttc describes a document already paid in part.
    QLMUserFacture Invoice(double ttc, double tva, double solde, std::vector<LigneFacture> lines)
    {
        QLMUserFacture f;
        f.header.Set(FactureHeader::etat, kEtatFacture);
        f.header.SetText(FactureHeader::libelle, "Facture Dupont");
        f.header.SetText(FactureHeader::numero, "F2024-0001");
        f.header.Set(FactureHeader::date, CPMakeDate(5, 3, 2024));
        f.header.Set(FactureHeader::echeance, CPMakeDate(5, 4, 2024));
        f.header.Set(FactureHeader::total_ttc, ttc);
        f.header.Set(FactureHeader::total_tva, tva);
        f.header.Set(FactureHeader::solde, solde);
        f.header.Set(FactureHeader::mois, 3);
        // The document id sits in a nested record, which is filled apart and then set whole into
        // the header.
        UserDataHeader h;
        h.Clear();
        h.Set(UserDataHeader::dataID, 4711);
        f.header.Set(FactureHeader::header, h);
        f.lignes = std::move(lines);
        return f;
    }
    // With v left at 0.0 the payment takes the document's remaining balance; another v gives the
    // amount to pay.
    Operation Pay(const QLMUserFacture& f, double v = 0.0, bool downPayment = false)
    {
        uint32_t position = 0;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. After a failure the code goes on and reads at position 0.
        EXPECT_TRUE(group.CreatePaymentOperation(f, courant, position, kOpEngage, false, v, downPayment));
        Operation op;
        courant.ReadOperation(position, op);
        lastPosition = position;
        return op;
    }
    std::vector<SousOperation> SousOps(const Operation& op)
    {
        std::vector<SousOperation> out;
        SousOperation s;
        uint32_t p = 0;
        // p is the cursor that the first call sets and the next calls advance, while s is
        // overwritten on each turn, hence the copy into out. An operation without sub-operations
        // gives an empty vector.
        for (bool more = courant.GetFirstSousOperation(op, s, p); more; more = courant.GetNextSousOperation(op, s, p))
            out.push_back(s);
        return out;
    }
    // The tests compare names because the operation's ids belong to the account's own sets, not to
    // the group's. Id 0 means no record and gives an empty string without a lookup.
    std::string CompteName(CPResourceSet* set, ResID id) { return id ? NameOf(*set, id) : std::string(); }

    ResID categorieA = 0, categorieB = 0, tva20 = 0, articleA = 0, articleB = 0;
    uint32_t lastPosition = 0;
};

} // namespace

TEST_P(QLMUserPayment, AFullPaymentTakesTheWholeDocument)
{
    // The second line has no article, price or rate. It must not count as another category and
    // rate pair, or the operation would get a sub-operation.
    const Operation op = Pay(Invoice(1200.0, 200.0, 1200.0, {Line(articleA, 1000.0, tva20), Line(0, 0.0, 0)}));
    EXPECT_EQ(op.Get(Operation::montant), 1200.0);
    EXPECT_EQ(op.Get(Operation::montantTva), 200.0);
    EXPECT_EQ(op.TextView(Operation::libelle), "Facture Dupont");
    EXPECT_EQ(CompteName(courant.GetCategoriesSet(), op.Get(Operation::categorie)), "A");
    EXPECT_EQ(CompteName(courant.GetTauxTVASet(), op.Get(Operation::tva)), "20 %");
    EXPECT_EQ(op.TextView(Operation::noPiece), "F2024-0001");
    EXPECT_EQ(op.Get(Operation::date), CPMakeDate(5, 3, 2024));
    // The due date of the document, 5 April, becomes the operation's datePointe.
    EXPECT_EQ(op.Get(Operation::datePointe), CPMakeDate(5, 4, 2024));
    EXPECT_EQ(op.Get(Operation::facture), 4711u);
    EXPECT_EQ(op.Get(Operation::mois), 3);
    EXPECT_EQ(op.Get(Operation::status), kOpEngage);
    EXPECT_TRUE(SousOps(op).empty());
}

TEST_P(QLMUserPayment, TheRemainderEndsWithSolde)
{
    // v stays 0.0, so the 700.0 comes from solde. As it is less than the 1200.0 total, the label
    // takes a suffix that the full payment does not have.
    const Operation op = Pay(Invoice(1200.0, 200.0, 700.0, {Line(articleA, 1000.0, tva20), Line(0, 0.0, 0)}));
    EXPECT_EQ(op.Get(Operation::montant), 700.0);
    EXPECT_EQ(op.TextView(Operation::libelle), "Facture Dupont (solde)");
    // 500.00 paid is 416.67 excluding tax: 583.33 remain, with 116.67 of tax.
    EXPECT_DOUBLE_EQ(op.Get(Operation::montantTva), 116.67);
}

TEST_P(QLMUserPayment, ADownPaymentIsCutAtItsAmount)
{
    const Operation op =
        Pay(Invoice(1200.0, 200.0, 1200.0, {Line(articleA, 1000.0, tva20), Line(0, 0.0, 0)}), 300.0, true);
    EXPECT_EQ(op.Get(Operation::montant), 300.0);
    EXPECT_EQ(op.TextView(Operation::libelle), "Facture Dupont (acompte)");
    // 300.0 is a quarter of 1200.0, so the tax is a quarter of 200.0.
    EXPECT_DOUBLE_EQ(op.Get(Operation::montantTva), 50.0);
    EXPECT_TRUE(SousOps(op).empty());
}

TEST_P(QLMUserPayment, TheLargestPairMakesTheOperationAndTheOthersItsSubOperations)
{
    // Article B comes second but weighs more, 840.0 with tax against 360.0 for A, so the choice
    // goes by amount and not by line order.
    const Operation op =
        Pay(Invoice(1200.0, 200.0, 1200.0, {Line(articleA, 300.0, tva20), Line(articleB, 700.0, tva20)}));
    EXPECT_EQ(CompteName(courant.GetCategoriesSet(), op.Get(Operation::categorie)), "B");
    const auto sous = SousOps(op);
    ASSERT_EQ(sous.size(), 1u);
    EXPECT_EQ(CompteName(courant.GetCategoriesSet(), sous[0].Get(SousOperation::categorie)), "A");
    EXPECT_EQ(sous[0].TextView(SousOperation::libelle), "A - 20 %");
    // A sub-operation's amount includes its tax: 300.0 plus 20 % is 360.0, of which 60.0 is tax.
    EXPECT_DOUBLE_EQ(sous[0].Get(SousOperation::montant), 360.0);
    EXPECT_DOUBLE_EQ(sous[0].Get(SousOperation::montantTva), 60.0);
}

TEST_P(QLMUserPayment, ADeliveryNoteGivesItsDateNumberAndDueDate)
{
    QLMUserFacture bl = Invoice(1200.0, 200.0, 1200.0, {Line(articleA, 1000.0, tva20)});
    // The header still carries the invoice date of 5 March. The state is what makes the operation
    // take date_bl, while the due date set by Invoice is kept.
    bl.header.Set(FactureHeader::etat, kEtatBonLivraison);
    bl.header.Set(FactureHeader::date_bl, CPMakeDate(1, 2, 2024));
    bl.header.SetText(FactureHeader::no_bl, "BL-2024-0123");
    bl.header.SetText(FactureHeader::numero, "");
    const Operation op = Pay(bl);
    EXPECT_EQ(op.Get(Operation::date), CPMakeDate(1, 2, 2024));
    EXPECT_EQ(op.TextView(Operation::noPiece), "BL-2024-0123");
    EXPECT_EQ(op.Get(Operation::datePointe), CPMakeDate(5, 4, 2024));
}

TEST_P(QLMUserPayment, InFileNeedsAnOpenAccountOfTheGroup)
{
    const QLMUserFacture f = Invoice(1200.0, 200.0, 1200.0, {Line(articleA, 1000.0, tva20)});
    CPFileSpec spec;
    carte.GetFileSpec(spec);
    uint32_t position = 0;
    // carte belongs to the group but was not opened by the fixture, so the call refuses and the
    // same document can be tried again on courant.
    EXPECT_FALSE(group.CreatePaymentOperationInFile(f, position, kOpEngage, false, 0.0, spec));
    courant.GetFileSpec(spec);
    // 300.0 replaces the full balance of 1200.0. The assertion is fatal because position is read
    // next.
    ASSERT_TRUE(group.CreatePaymentOperationInFile(f, position, kOpEngage, false, 300.0, spec));
    Operation op;
    courant.ReadOperation(position, op);
    EXPECT_EQ(op.Get(Operation::montant), 300.0);
}

// ---------------------------------------------------------------------------
// Messages, files and notes

TEST_P(QLMTwoAccountsInRealGroup, SalesDocumentsAreFoundByTheirDocumentId)
{
    QLMUserFacture f;
    f.header.SetText(FactureHeader::libelle, "Facture");
    f.header.SetText(FactureHeader::numero, "F25030007");
    f.header.Set(FactureHeader::solde, 80.0);
    // Two numbers identify a document here: d, the key StoreFacture returns, and the document id
    // read from the stored record. FindFactureById goes from the second to the first.
    const uint32_t d = StoreFacture(f);
    const int32_t dataId = Facture(d).GetDocumentId();
    uint32_t found = 0;
    EXPECT_TRUE(group.FindFactureById(dataId, found));
    EXPECT_EQ(found, d);
    EXPECT_FALSE(group.FindFactureById(99999, found));
    // Through the account's group interface.
    QLMCompteGroup& asGroup = group;
    Str255 libelle;
    double solde = 0;
    // Starts at true so that the later EXPECT_FALSE shows that FindFacture wrote it.
    bool soldee = true;
    ASSERT_TRUE(asGroup.FindFacture(dataId, libelle, solde, soldee));
    EXPECT_EQ(Text(libelle), "F25030007") << "its number names it, not its label";
    EXPECT_EQ(solde, 80.0);
    EXPECT_FALSE(soldee);
    // Settling goes by document id and ends in the stored header, where soldee becomes 1. The last
    // argument equals the balance just read.
    asGroup.StoreFactureSolde(dataId, 0.0, true, 80.0);
    EXPECT_EQ(Facture(d).header.Get(FactureHeader::soldee), 1);
    ASSERT_TRUE(asGroup.FindFacture(dataId, libelle, solde, soldee));
    EXPECT_TRUE(soldee);
    group.DeleteFacture(d);
    // Checked before the draft is stored, which would add a code. The lookups send no message, and
    // settling sends a single change.
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kUserFactureAdded, kUserFactureChanged, kUserFactureDeleting}));
    // Not numbered yet: its label names it.
    QLMUserFacture draft;
    draft.header.SetText(FactureHeader::libelle, "Facture Martin");
    const uint32_t e = StoreFacture(draft);
    ASSERT_TRUE(asGroup.FindFacture(Facture(e).GetDocumentId(), libelle, solde, soldee));
    EXPECT_EQ(Text(libelle), "Facture Martin");
}

TEST_P(QLMTwoAccountsInRealGroup, AttachingTwiceKeepsOneReference)
{
    const uint32_t d = StoreFacture(QLMUserFacture());
    // Files that exist: a company file's references resolve only to them.
    const std::filesystem::path docs = fTemp.Path() / "docs";
    std::filesystem::create_directories(docs);
    // Each temporary stream closes at the end of its statement, so both files are on disk before
    // their references are made.
    std::ofstream(docs / "a.pdf") << "%PDF-1.4\n";
    std::ofstream(docs / "b.pdf") << "%PDF-1.4\n";
    CPFileSpec first, second, resolved;
    CPUTF8PathToFileSpec((docs / "a.pdf").string(), first);
    CPUTF8PathToFileSpec((docs / "b.pdf").string(), second);
    // Counted before the first attachment, so the checks hold whatever references the group
    // already has.
    const size_t refs = RefCount();
    ASSERT_TRUE(group.AttachFileToFacture(d, first));
    const int16_t pj = Facture(d).header.Get(FactureHeader::pj);
    ASSERT_TRUE(group.AttachFileToFacture(d, second));
    // The second file takes over the reference under the same id: pj is unchanged, the count stays
    // one above refs, and resolving gives b.pdf. Detaching then brings the count back to refs.
    EXPECT_EQ(Facture(d).header.Get(FactureHeader::pj), pj);
    EXPECT_EQ(RefCount(), refs + 1);
    ASSERT_TRUE(group.ResolveFactureFile(d, resolved));
    EXPECT_EQ(CPFileSpecToUTF8Path(resolved), (docs / "b.pdf").string());
    EXPECT_TRUE(group.HasFactureFile(d));
    group.DetachFactureFile(d);
    EXPECT_FALSE(group.HasFactureFile(d));
    EXPECT_EQ(RefCount(), refs);
}

TEST_P(QLMTwoAccountsInRealGroup, SmallNotesOfSalesDocumentsAndBudgetItems)
{
    QLMUserFacture f;
    f.header.SetText(FactureHeader::libelle, "Devis Martin");
    const uint32_t d = StoreFacture(f);
    QLMSmallNoteInfos infos;
    InitQLMSmallNoteInfos(infos);
    ASSERT_TRUE(group.SetSmallNote(kQLMNoteFacture, int32_t(d), 0, {"Rappeler", ""}, infos));
    // Kept in a local because the header's id is cleared on deletion, and the same id must then be
    // gone from both the text and the infos sets.
    const int16_t note = Facture(d).header.Get(FactureHeader::note);
    ASSERT_NE(note, 0);
    EXPECT_EQ(NameOf(*group.GetSmallNotesTextSet(), note), "Devis Martin");
    QLMSmallNoteText read;
    ASSERT_TRUE(group.GetSmallNote(kQLMNoteFacture, int32_t(d), 0, read, infos));
    EXPECT_EQ(read.text, "Rappeler");
    // An empty text deletes the note's records and clears its id.
    ASSERT_TRUE(group.SetSmallNote(kQLMNoteFacture, int32_t(d), 0, {}, infos));
    EXPECT_EQ(Facture(d).header.Get(FactureHeader::note), 0);
    EXPECT_FALSE(group.GetSmallNotesTextSet()->HasResource(note));
    EXPECT_FALSE(group.GetSmallNotesInfosSet()->HasResource(note));

    PosteExtraItem item;
    InitPosteExtraItem(item);
    group.SetBudgetItem(300, 3, 2024, item);
    // A budget note hangs on an item found by id, month and year, so month and year are packed
    // into the one sub id. Documents pass 0 there.
    const int16_t subId = QLMBudgetNoteSubId(3, 2024);
    ASSERT_TRUE(group.SetSmallNote(kQLMNoteBudget, 300, subId, {"Hausse", ""}, infos));
    ASSERT_TRUE(group.GetBudgetItem(300, 3, 2024, item));
    EXPECT_NE(item.Get(PosteExtraItem::note), 0);
    EXPECT_EQ(NameOf(*group.GetSmallNotesTextSet(), item.Get(PosteExtraItem::note)), "-3/2024");
    group.DeleteSmallNote(kQLMNoteBudget, 300, subId);
    ASSERT_TRUE(group.GetBudgetItem(300, 3, 2024, item));
    EXPECT_EQ(item.Get(PosteExtraItem::note), 0);
    // The single entry comes from DeleteSmallNote; emptying the document's note earlier added
    // none.
    EXPECT_EQ(container.closedNotes, (std::vector<int32_t>{300}));
    EXPECT_FALSE(group.GetSmallNote(CPFourCC("xxxx"), 1, 0, read, infos));
}

// GoogleTest runs TEST_P bodies through an instantiation of their own fixture, so the derived
// fixture needs its line too.
QLM_GROUP_KINDS(QLMTwoAccountsInRealGroup);
QLM_GROUP_KINDS(QLMUserPayment);
