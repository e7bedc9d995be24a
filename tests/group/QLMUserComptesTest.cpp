// The accounts of the group and the lists they share with it, on the fixture
// "two accounts in one group" with the real group.
#include "core/CPFormula.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/group/QLMTestUserFile.h"

#include <filesystem>
#include <fstream>

namespace QLMUserComptesTest {

namespace {

// Adds nothing to the base fixture; it gives the suite its own name, which the TEST_P cases and
// the instantiation at the end of the namespace must share.
class QLMUserComptesGroup : public QLMTwoAccountsInRealGroup {};

// The returned id is valid only in the set passed. A category of the same name in the group and in
// an account has two unrelated ids, so the tests keep both and the group matches them by name.
ResID AddCategorie(CPResourceSet& set, const char* name)
{
    Categorie c;
    InitCategorie(c);
    return AddGroupRecord(set, name, c);
}

// Looks the position up afresh on each call, because removing an account shifts those after it.
// EXPECT is used since ASSERT cannot stand in a function that returns a value; the 0 set at the
// start is no valid position, as positions begin at 1.
int16_t PositionOf(QLMUserPreferences& group, ResID id)
{
    int16_t position = 0;
    EXPECT_TRUE(group.GetCompteIndexById(id, position));
    return position;
}

} // namespace

TEST_P(QLMUserComptesGroup, AddedAccountsAreFoundByPositionIdAndFile)
{
    EXPECT_EQ(group.GetCompteCount(), 2);
    EXPECT_EQ(NameOf(*group.GetRudavarSet(), courantId), "Courant.cpt");
    EXPECT_EQ(recorder.Count(kUserCompteAdded), 0); // the recorder listens after the adds
    int16_t position = 0;
    ASSERT_TRUE(group.FindCompteIndex(carte, position));
    EXPECT_EQ(position, 2);
    ResID id = 0;
    EXPECT_TRUE(group.GetCompteIdOfCompte(courant, id));
    EXPECT_EQ(id, courantId);
    // Positions run from 1 to the count, so with two accounts both 0 and 3 are refused.
    EXPECT_FALSE(group.GetCompteIdAt(0, id));
    EXPECT_FALSE(group.GetCompteIdAt(3, id));
}

TEST_P(QLMUserComptesGroup, APositionIsResolvedOnceAndRemovingShiftsTheNext)
{
    CPFileSpec spec;
    ASSERT_TRUE(group.GetCompteFileSpec(1, spec, false));
    ASSERT_TRUE(group.GetCompteFileSpec(1, spec, false));
    // Two requests for position 1 cost a single resolution: the second is answered from what the
    // first one found.
    EXPECT_EQ(Resolutions(), 1);
    group.RemoveCompte(1, false);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kUserCompteRemoved}));
    // Carte has moved from position 2 to 1. What was remembered for position 1 belonged to
    // Courant, so it must go with the removal or this call would return the removed account's
    // file.
    ASSERT_TRUE(group.GetCompteFileSpec(1, spec, false));
    EXPECT_EQ(CPFileSpecToUTF8Path(spec), PathOf(carte));
    EXPECT_EQ(RefCount(), 1u);
}

TEST_P(QLMUserComptesGroup, RemovingWithUnlinkClearsTheSalesDocumentsLinks)
{
    QLMUserFacture facture;
    // The document points to an account and to an operation in it. The operation number means
    // nothing without the account, so unlinking has to clear both.
    facture.header.Set(FactureHeader::compte, courantId);
    facture.header.Set(FactureHeader::operation, 12);
    const uint32_t d = StoreFacture(facture);
    EXPECT_FALSE(group.IsCompteFreeOfFactures(courantId));
    EXPECT_TRUE(group.IsCompteFreeOfFactures(carteId));
    // With true as second argument the removal also goes through the sales documents that name
    // this account; the document itself stays, only its two links become 0.
    group.RemoveCompte(PositionOf(group, courantId), true);
    EXPECT_EQ(Facture(d).header.Get(FactureHeader::compte), 0);
    EXPECT_EQ(Facture(d).header.Get(FactureHeader::operation), 0);
    // The order matters: the changed document is announced before the removal of the account,
    // after the addition made by StoreFacture.
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kUserFactureAdded, kUserFactureChanged, kUserCompteRemoved}));
}

TEST_P(QLMUserComptesGroup, OpeningAndClosingAnAccountOfTheGroup)
{
    courant.OpenDocument();
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kUserCompteOpened}));
    QLMCompte* open = nullptr;
    EXPECT_TRUE(group.FindOpenCompteById(courantId, open, false));
    EXPECT_EQ(open, &courant);
    // Carte belongs to the group but is closed, and only open accounts are found this way.
    EXPECT_FALSE(group.FindOpenCompteById(carteId, open, false));
    CPFileSpec spec;
    courant.GetFileSpec(spec);
    EXPECT_EQ(group.FindOpenCompteBySpec(spec), &courant);

    Operation op = MakeOp("Courses", -40.0, kOpEngage);
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    courant.Close();
    // The closing message is the last one sent, so whatever the added operation broadcast comes
    // before it.
    EXPECT_EQ(recorder.codes.back(), kUserCompteClosing);
    UserCompte record;
    ASSERT_TRUE(group.ReadCompteRecord(PositionOf(group, courantId), record));
    // The account is closed by now, so the value comes from the record the group keeps. The -40.0
    // added while it was open must have reached that record by the end of Close.
    EXPECT_EQ(record.Get(UserCompte::sums).engage, -40.0);
    EXPECT_EQ(record.Get(UserCompte::devise), 1);
    EXPECT_EQ(record.Get(UserCompte::type), 1);
    EXPECT_EQ(record.Get(UserCompte::hasPassword), 0);
}

TEST_P(QLMUserComptesGroup, AnAccountPasswordIsNotCopiedIntoTheGroup)
{
    courant.fPassword = "clef";
    courant.OpenDocument();
    // The record is refreshed explicitly here, after the password is set, so that both password
    // fields are checked on an up-to-date copy.
    group.UpdateCompteRecord(courant, PositionOf(group, courantId));
    UserCompte record;
    ASSERT_TRUE(group.ReadCompteRecord(PositionOf(group, courantId), record));
    EXPECT_EQ(record.Get(UserCompte::hasPassword), 1);
    // The group records that a password exists, but the text field stays empty even though the
    // account holds "clef".
    EXPECT_EQ(record.TextView(UserCompte::password), "");
}

TEST_P(QLMUserComptesGroup, AnAccountWithEveryFlagClearedCountsOnlyInTheAlwaysKinds)
{
    UserCompte record;
    const int16_t position = PositionOf(group, courantId);
    ASSERT_TRUE(group.ReadCompteRecord(position, record));
    // These are raw byte offsets of the flags inside the stored record, not field names: a change
    // to the layout of UserCompte has to be carried over to this list. The last one lies well
    // apart from the others.
    for (int offset : {6, 7, 8, 9, 10, 11, 12, 13, 354})
        record.Bytes()[offset] = 0;
    group.WriteCompteRecord(position, record);
    for (uint8_t kind = 0; kind <= 30; ++kind) {
        SCOPED_TRACE(int(kind));
        // These kinds accept an account whatever its flags say, so they must still answer true
        // with every flag byte at 0.
        const bool always = kind == 1 || kind == 2 || kind == 10 || kind == 18 || kind == 19 || kind == 20;
        EXPECT_EQ(group.IsCompteOfKind(position, kind), always);
        // Courant, now without flags, counts only in the always kinds, while Carte at position 2
        // keeps its default record. Kind 0 thus gives 0 + 1 = 1, kind 1 gives 1 + 1 = 2, and kind
        // 22, which even the default record lacks, gives 0.
        EXPECT_EQ(group.CountRudavarOfKind(kind), (always ? 1 : 0) + (group.IsCompteOfKind(2, kind) ? 1 : 0));
    }
    EXPECT_TRUE(group.IsCompteOfKind(2, 0)); // the default record has every flag
    EXPECT_FALSE(group.IsCompteOfKind(2, 22));
}

TEST_P(QLMUserComptesGroup, SetCompteOfKindBroadcastsOnlyAChange)
{
    // The default record already has this kind, so setting it again changes nothing and must send
    // no message.
    group.SetCompteOfKind(1, 4, true);
    EXPECT_TRUE(recorder.codes.empty());
    group.SetCompteOfKind(1, 4, false);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kUserCompteKindChanged}));
    EXPECT_FALSE(group.IsCompteOfKind(1, 4));
    // The call is accepted without effect: the kind goes on answering true whatever is set.
    group.SetCompteOfKind(1, 1, false); // an always kind has no byte
    EXPECT_TRUE(group.IsCompteOfKind(1, 1));
    int16_t position = 0;
    // Courant at position 1 has just lost kind 4, so the search passes over it and answers with
    // Carte at position 2.
    EXPECT_TRUE(group.GetCompteOfKind(1, 4, position));
    EXPECT_EQ(position, 2);
}

TEST_P(QLMUserComptesGroup, AnUnknownAccountCurrencyIsAddedOnce)
{
    OpenBoth();
    // The count is taken as a base because the group may already hold currencies; only the
    // difference is checked.
    const int16_t before = group.GetDevisesSet()->CountResources();
    courant.SetDevise(DeviseCode::FromText("CHF"));
    // By now the group knows CHF from Courant, so the second account must find it by its code
    // rather than add a twin: the count grows by 1, not 2.
    carte.SetDevise(DeviseCode::FromText("CHF"));
    EXPECT_EQ(group.GetDevisesSet()->CountResources(), before + 1);
    const ResID chf = group.GetDeviseIdByCode(DeviseCode::FromText("CHF"));
    ASSERT_NE(chf, 0);
    EXPECT_EQ(group.GetCompteDeviseIdAt(PositionOf(group, courantId)), chf);
    EXPECT_EQ(group.GetCompteDeviseIdAt(PositionOf(group, carteId)), chf);
    EXPECT_EQ(group.GetCompteDeviseCodeAt(PositionOf(group, carteId)), DeviseCode::FromText("CHF"));
    // An empty code does not leave the account without a currency: its record falls back to
    // currency id 1, not to 0.
    group.SetOpenCompteDeviseCode(courant, DeviseCode{});
    EXPECT_EQ(group.GetCompteDeviseIdAt(PositionOf(group, courantId)), 1);
}

TEST_P(QLMUserComptesGroup, MergingAddsNewNamesAndDropsTheAccountsNamelessRecords)
{
    const ResID groupLoyer = AddCategorie(*group.GetCategoriesSet(), "Loyer");
    AddCategorie(*courant.GetCategoriesSet(), "Loyer");
    const ResID nameless = AddCategorie(*courant.GetCategoriesSet(), "");
    courant.OpenDocument();
    // Opening the account merges its list by name. "Loyer" is already in the group, so it adds
    // nothing, and the nameless record is deleted from the account instead of being copied, which
    // leaves one category on each side.
    EXPECT_EQ(group.GetCategoriesSet()->CountResources(), 1);
    EXPECT_TRUE(group.GetCategoriesSet()->HasResource(groupLoyer));
    EXPECT_FALSE(courant.GetCategoriesSet()->HasResource(nameless));
    EXPECT_EQ(courant.GetCategoriesSet()->CountResources(), 1);

    // A category added later reaches the group when the account announces it.
    AddCategorie(*courant.GetCategoriesSet(), "Essence");
    // The test sends the announcement by hand, with the account as argument; the merge done at
    // opening was over before "Essence" existed.
    courant.BroadcastMessage(kQLMCompteMessage, kCpteCategorieAdded, &courant);
    EXPECT_TRUE(group.GetCategoriesSet()->HasNamedResource(CPPString("Essence").GetPtr()));
}

TEST_P(QLMUserComptesGroup, GroupOpeningMergesTheOpenAccounts)
{
    courant.OpenDocument();
    // Added after Courant's opening merged its lists, and not announced here, so the opening of
    // the group is what has to bring it in.
    AddCategorie(*courant.GetCategoriesSet(), "Essence");
    OpenGroup();
    EXPECT_TRUE(group.GetCategoriesSet()->HasNamedResource(CPPString("Essence").GetPtr()));
}

TEST_P(QLMUserComptesGroup, OpenRudavarOfKindOpensTheClosedAccounts)
{
    courant.OpenDocument();
    EXPECT_FALSE(group.AreRudavarOfKindOpen(1));
    // The result counts the accounts of the kind that are open afterwards, not those newly opened:
    // Courant was open already, so 2 is returned for a single opening by the container.
    EXPECT_EQ(group.OpenRudavarOfKind(1, false), 2);
    EXPECT_TRUE(carte.IsOpen());
    EXPECT_TRUE(group.AreRudavarOfKindOpen(1));
    EXPECT_EQ(container.openings, 1);
    std::vector<QLMCompte*> open;
    group.GetOpenRudavar(open);
    // The list follows the accounts' order in the group.
    EXPECT_EQ(open, (std::vector<QLMCompte*>{&courant, &carte}));
}

// While the tries are held (one showing of a display), an account that cannot be opened is tried once,
// however many of its steps open the accounts; once released, the next showing tries it again.
TEST_P(QLMUserComptesGroup, AnAccountRefusedWhileTheTriesAreHeldIsTriedOnce)
{
    courant.OpenDocument();
    // Without its path in the container's files, every attempt to open Carte fails, but the
    // container still counts it.
    container.files.erase(PathOf(carte));
    group.HoldOpeningTries();
    // Holds are counted, not merely switched on: two holds need two releases before a refused
    // account may be tried again.
    group.HoldOpeningTries();
    for (int step = 0; step < 3; ++step)
        group.OpenRudavarOfKind(1, false);
    group.ReleaseOpeningTries();
    group.OpenRudavarOfKind(1, false);
    // The first of the three steps makes the only try. The other two steps and the call after the
    // first release skip Carte, since one hold is still in force.
    EXPECT_EQ(container.openings, 1) << "held twice, released once";
    group.ReleaseOpeningTries();
    group.OpenRudavarOfKind(1, false);
    // The last release forgets the refusal, so this call tries Carte once more: 1 + 1 = 2, and it
    // fails again.
    EXPECT_EQ(container.openings, 2);
    EXPECT_FALSE(carte.IsOpen());
}

// Before the company's opening opens its closed accounts, it has the files
// (resources and data) of all but the first read into memory; the first,
// opened at once, reads its own.
TEST_P(QLMUserComptesGroup, TheClosedAccountsFilesAreReadAheadBeforeTheyOpen)
{
    const std::string first = PathOf(courant), data = PathOf(carte), resources = data + ".rsrc";
    // The files take 2 MB, 2 MB and 1 MB, many pages each, so that being wholly in memory is a
    // real condition and not the effect of one small read.
    CPWriteTextFile(first, std::string(size_t(2) << 20, 'o'));
    CPWriteTextFile(data, std::string(size_t(2) << 20, 'c'));
    CPWriteTextFile(resources, std::string(size_t(1) << 20, 'r'));
    // Writing leaves the pages in the system's cache, so they are dropped first; otherwise the
    // wait below could succeed without any reading ahead.
    for (const std::string& path : {first, data, resources})
        CPDropFileFromMemory(path);
    const bool dropped = !CPFileWhollyInMemory(first); // not where the file system keeps every page
    group.ReadRudavarOfKindAhead(1);
    // The reading goes on in the background, so the test waits for it instead of looking once.
    EXPECT_TRUE(CPWaitForFilesInMemory({data, resources}));
    // The negative check has a meaning only if the first file had really left memory before the
    // call.
    if (dropped) {
        EXPECT_FALSE(CPFileWhollyInMemory(first)) << "the first account's file read apart from its opening";
    }
}

// ---------------------------------------------------------------------------
// Shared lists

TEST_P(QLMUserComptesGroup, RenamingToAnExistingCategoryMergesEverywhere)
{
    CPResourceSet& categories = *group.GetCategoriesSet();
    const ResID loyer = AddCategorie(categories, "Loyer");
    const ResID logement = AddCategorie(categories, "Logement");
    Article article;
    article.Clear();
    article.Set(Article::categorie, loyer);
    const ResID articleId = AddGroupRecord(*group.GetArticlesSet(), "Bail", article);
    // Courant has both names, Carte only "Loyer".
    const ResID courantLoyer = AddCategorie(*courant.GetCategoriesSet(), "Loyer");
    // Each list has its own ids, so Courant's two categories and Carte's one are unrelated to the
    // group's numbers.
    const ResID courantLogement = AddCategorie(*courant.GetCategoriesSet(), "Logement");
    const ResID carteLoyer = AddCategorie(*carte.GetCategoriesSet(), "Loyer");
    OpenBoth();
    Operation op = MakeOp("Loyer de mars", -700.0, kOpEngage);
    op.Set(Operation::categorie, courantLoyer);
    uint32_t position = 0;
    courant.AddOperation(op, position, false);

    // The new name belongs to another category, so this is a merge: the group's "Loyer" disappears
    // and the articles using it move to "Logement". Each open account does the same in its own ids
    // if it has both names, and simply renames its record if it has only the old one.
    group.RenameCategorie(loyer, CPPString("Logement").GetPtr());

    EXPECT_FALSE(categories.HasResource(loyer));
    group.GetArticlesSet()->ReadResource(articleId, &article, sizeof(article));
    EXPECT_EQ(article.Get(Article::categorie), logement);
    EXPECT_FALSE(courant.GetCategoriesSet()->HasResource(courantLoyer));
    courant.ReadOperation(position, op);
    // The operation follows from Courant's "Loyer" to Courant's "Logement", not to the group's id
    // for that name.
    EXPECT_EQ(op.Get(Operation::categorie), courantLogement);
    // Carte had nothing to merge with, so the record keeps its id and its operations need no
    // change.
    EXPECT_EQ(NameOf(*carte.GetCategoriesSet(), carteLoyer), "Logement");
}

TEST_P(QLMUserComptesGroup, RenamingToItsOwnNameChangesNothingAndANewNameRenames)
{
    CPResourceSet& categories = *group.GetCategoriesSet();
    const ResID loyer = AddCategorie(categories, "Loyer");
    const ResID courantLoyer = AddCategorie(*courant.GetCategoriesSet(), "Loyer");
    courant.OpenDocument();
    // The name is found in the list, but on the same record. Treating that as a merge would delete
    // the category it is meant to keep.
    group.RenameCategorie(loyer, CPPString("Loyer").GetPtr());
    EXPECT_EQ(NameOf(categories, loyer), "Loyer");
    // A name nobody uses renames in place, so the ids hold in the group and in the open account.
    group.RenameCategorie(loyer, CPPString("Bail").GetPtr());
    EXPECT_EQ(NameOf(categories, loyer), "Bail");
    EXPECT_EQ(NameOf(*courant.GetCategoriesSet(), courantLoyer), "Bail");
}

TEST_P(QLMUserComptesGroup, DeletingAVATRateClearsItsArticlesAndKeepsTheRecord)
{
    TauxTVA rate;
    rate.Clear();
    const ResID tva = AddGroupRecord(*group.GetTauxTVASet(), "20 %", rate);
    Article article;
    article.Clear();
    article.Set(Article::tva, tva);
    const ResID articleId = AddGroupRecord(*group.GetArticlesSet(), "Conseil", article);
    Str255 where;
    EXPECT_TRUE(group.IsTauxTVAUsed(tva, where));
    // The rate is used by an article of the group itself, so the place reported is the group's
    // file and not an account.
    EXPECT_EQ(Text(where), "Maison.soc");
    // Deleting here only sets the articles' references to 0. The rate's record remains, so code
    // that calls this must not expect the id to vanish from the set.
    group.DeleteTauxTVA(tva);
    group.GetArticlesSet()->ReadResource(articleId, &article, sizeof(article));
    EXPECT_EQ(article.Get(Article::tva), 0);
    EXPECT_TRUE(group.GetTauxTVASet()->HasResource(tva));
    EXPECT_FALSE(group.IsTauxTVAUsed(tva, where));
}

TEST_P(QLMUserComptesGroup, CheckingTheUseOfAModeOpensTheClosedAccounts)
{
    Mode mode;
    InitMode(mode);
    const ResID groupMode = AddGroupRecord(*group.GetModesSet(), "Carte", mode);
    // The group's mode and Carte's mode are tied by their common name; the operation stores the
    // account's own id.
    const ResID carteMode = AddGroupRecord(*carte.GetModesSet(), "Carte", mode);
    Operation op = MakeOp("Essence", -50.0, kOpEngage);
    op.Set(Operation::mode, carteMode);
    carte.OpenDocument();
    uint32_t position = 0;
    carte.AddOperation(op, position, false);
    carte.Close();
    container.files.clear();
    // From here the container can open Courant but not Carte, which was closed with the operation
    // in it.
    container.files[PathOf(courant)] = &courant;
    Str255 where;
    EXPECT_FALSE(group.IsModeUsed(groupMode, where)); // Carte cannot be opened again here
    EXPECT_TRUE(courant.IsOpen());
    // One opening succeeds for Courant and one fails for Carte. The test's own OpenDocument call
    // does not pass through the container and is not counted.
    EXPECT_EQ(container.openings, 2);
}

TEST_P(QLMUserComptesGroup, AModeUsedInAnAccountNamesThatAccount)
{
    Mode mode;
    InitMode(mode);
    const ResID groupMode = AddGroupRecord(*group.GetModesSet(), "Carte", mode);
    const ResID carteMode = AddGroupRecord(*carte.GetModesSet(), "Carte", mode);
    Operation op = MakeOp("Essence", -50.0, kOpEngage);
    op.Set(Operation::mode, carteMode);
    uint32_t position = 0;
    carte.OpenDocument();
    carte.AddOperation(op, position, false);
    Str255 where;
    EXPECT_TRUE(group.IsModeUsed(groupMode, where));
    // The account is named without the ".cpt" ending that its entry in the group has.
    EXPECT_EQ(Text(where), "Carte");
    EXPECT_TRUE(courant.IsOpen()); // opened on the way
}

// The company's sets refuse to delete a third party, a deal or a rate that an
// account uses under the same name; deleting an unused one takes it out of
// the open accounts too.
TEST_P(QLMUserComptesGroup, ARecordAnAccountUsesStaysAndAnUnusedOneLeavesTheOpenAccounts)
{
    if (!OnDisk())
        GTEST_SKIP() << "the typed sets are the company file's";
    carte.OpenDocument();
    // Adds the same record under the same name to both lists and returns the group's id; the
    // account's id is looked up later by name.
    auto both = [&](CPResourceSet* mine, CPResourceSet* compte, const char* name, const auto& record) {
        AddGroupRecord(*compte, name, record);
        return AddGroupRecord(*mine, name, record);
    };
    UserTiers tiers;
    InitUserTiers(tiers);
    UserAffaire deal;
    InitUserAffaire(deal);
    TauxTVA rate;
    InitTauxTVA(rate);
    // Each row pairs the two lists with the operation field that refers to them. Braced
    // initialisers run from left to right, so the used record is added before the unused one.
    const struct {
        CPResourceSet* group;
        CPResourceSet* compte;
        CPField<int16_t> field;
        ResID used, unused;
    } kinds[] = {
        {group.GetTiersSet(), carte.GetTiersSet(), Operation::tiers,
         both(group.GetTiersSet(), carte.GetTiersSet(), "Garage", tiers),
         both(group.GetTiersSet(), carte.GetTiersSet(), "Boulangerie", tiers)},
        {group.GetAffairesSet(), carte.GetAffairesSet(), Operation::affaire,
         both(group.GetAffairesSet(), carte.GetAffairesSet(), "Chantier", deal),
         both(group.GetAffairesSet(), carte.GetAffairesSet(), "Salon", deal)},
        {group.GetTauxTVASet(), carte.GetTauxTVASet(), Operation::tva,
         both(group.GetTauxTVASet(), carte.GetTauxTVASet(), "Normal", rate),
         both(group.GetTauxTVASet(), carte.GetTauxTVASet(), "Réduit", rate)},
    };
    Operation op = MakeOp("Essence", -50.0, kOpEngage);
    for (const auto& k : kinds) {
        Str255 name;
        k.group->GetResourceName(k.used, name);
        // The operation belongs to the account, so the group's id is turned into a name and the
        // name into the account's id. After the loop one operation uses all three records.
        op.Set(k.field, k.compte->GetIdOfName(name));
    }
    uint32_t position = 0;
    carte.AddOperation(op, position, false);
    for (const auto& k : kinds) {
        Str255 used, unused;
        k.group->GetResourceName(k.used, used);
        // Both names are read before the deletion, because the unused id leads to no name
        // afterwards.
        k.group->GetResourceName(k.unused, unused);
        SCOPED_TRACE(Text(used));
        EXPECT_FALSE(k.group->CanDelete(k.used));
        EXPECT_TRUE(k.group->CanDelete(k.unused));
        // The deletion in the group's set is carried by name into the open account, where the used
        // record has to survive.
        k.group->DeleteResource(k.unused);
        EXPECT_FALSE(k.compte->HasNamedResource(unused));
        EXPECT_TRUE(k.compte->HasNamedResource(used));
    }
}

TEST_P(QLMUserComptesGroup, BudgetItemsStayOrderedByYearThenMonth)
{
    PosteExtraItem item;
    InitPosteExtraItem(item);
    const ResID poste = 200;
    // The items are given out of order, as May 2024, December 2023 and March 2024, and nothing in
    // this test creates the record for the poste beforehand. The month comes before the year in
    // the arguments.
    group.SetBudgetItem(poste, 5, 2024, item);
    group.SetBudgetItem(poste, 12, 2023, item);
    item.SetText(PosteExtraItem::formula, "=100");
    group.SetBudgetItem(poste, 3, 2024, item);
    const uint32_t size = group.GetPostesExtraSet()->GetResourceSize(poste);
    // The record is a PosteExtra header followed directly by the items. The test stops here on
    // another size, since the loop below reads three items from the buffer.
    ASSERT_EQ(size, sizeof(PosteExtra) + 3 * sizeof(PosteExtraItem));
    std::vector<unsigned char> bytes(size);
    group.GetPostesExtraSet()->ReadResource(poste, bytes.data(), int32_t(size));
    std::vector<std::pair<int, int>> keys;
    for (int i = 0; i < 3; ++i) {
        PosteExtraItem stored;
        // Each item is copied out, because a position inside a byte buffer is not sure to be
        // aligned for the type.
        std::memcpy(&stored, bytes.data() + sizeof(PosteExtra) + i * sizeof(PosteExtraItem), sizeof(stored));
        // The year comes first in the pair, so the comparison follows the stored order: December
        // 2023 precedes March 2024 although its month is higher.
        keys.emplace_back(stored.Get(PosteExtraItem::year), stored.Get(PosteExtraItem::month));
    }
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{2023, 12}, {2024, 3}, {2024, 5}}));
    PosteExtraItem found;
    ASSERT_TRUE(group.GetBudgetItem(poste, 3, 2024, found));
    // Only the March item was given a formula, which shows that the search returns the right one
    // of the three.
    EXPECT_EQ(found.TextView(PosteExtraItem::formula), "=100");
    EXPECT_FALSE(group.GetBudgetItem(poste, 4, 2024, found));
    EXPECT_FALSE(group.GetBudgetItem(201, 3, 2024, found));
}

TEST_P(QLMUserComptesGroup, ColourEntries)
{
    CPRGBColor colour;
    Str255 name;
    EXPECT_TRUE(group.GetColorEntry(0, colour, name));
    // The name is optional: a null pointer is accepted, and 31 is the last valid index.
    EXPECT_TRUE(group.GetColorEntry(31, colour, nullptr));
    EXPECT_FALSE(group.GetColorEntry(32, colour, name));
}

TEST_P(QLMUserComptesGroup, ThirdPartyLinks)
{
    UserTiers tiers;
    tiers.Clear();
    tiers.Set(UserTiers::externLinkID, 7);
    tiers.Set(UserTiers::personExternID, 3);
    const ResID a = AddGroupRecord(*group.GetTiersSet(), "Dupont", tiers);
    tiers.Clear();
    tiers.Set(UserTiers::directoryID, 7);
    const ResID b = AddGroupRecord(*group.GetTiersSet(), "Durand", tiers);
    // Link 7 is held by two records in two different fields, externLinkID and directoryID, and
    // either one counts as a use.
    EXPECT_TRUE(group.IsTiersLinkUsed(7));
    EXPECT_FALSE(group.IsTiersLinkUsed(8));
    group.ClearTiersLink(7);
    EXPECT_FALSE(group.IsTiersLinkUsed(7));
    group.GetTiersSet()->ReadResource(a, &tiers, sizeof(tiers));
    // This field held 3, not 7: it is cleared along with the link it goes with.
    EXPECT_EQ(tiers.Get(UserTiers::personExternID), 0);
    group.GetTiersSet()->ReadResource(b, &tiers, sizeof(tiers));
    EXPECT_EQ(tiers.Get(UserTiers::directoryID), 0);
}

TEST_P(QLMUserComptesGroup, ChoosingAnAccountOfTheGroup)
{
    // The dialog double answers with a position counted from 1, so 2 stands for Carte; 0, set
    // further down, stands for no choice and makes the call return false.
    dialogs.chosen = 2;
    ResID id = 0;
    ASSERT_TRUE(group.ChooseCompteId(CPPString("Compte ?").GetPtr(), id));
    EXPECT_EQ(id, carteId);
    EXPECT_EQ(dialogs.choices, (std::vector<std::string>{"Courant.cpt", "Carte.cpt"}));
    CPFileSpec chosen, current;
    courant.GetFileSpec(current);
    ASSERT_TRUE(group.ChoosePdfStatementCompte(current, chosen));
    EXPECT_EQ(CPFileSpecToUTF8Path(chosen), PathOf(carte));
    dialogs.chosen = 0;
    EXPECT_FALSE(group.ChooseCompteId(CPPString("Compte ?").GetPtr(), id));
}

TEST_P(QLMUserComptesGroup, AnAccountAnnouncingItsBankRefreshesItsRecord)
{
    courant.OpenDocument();
    QLMCompteBanqueInfos banque;
    courant.GetBanque(banque);
    banque.SetText(QLMCompteBanqueInfos::banque, "Banque du Port");
    // No record update is requested in this test, so the new bank name can reach the group only
    // through what SetBanque sets off.
    courant.SetBanque(banque);
    UserCompte record;
    ASSERT_TRUE(group.ReadCompteRecord(PositionOf(group, courantId), record));
    EXPECT_EQ(record.TextView(UserCompte::bankName), "Banque du Port");
}

TEST_P(QLMUserComptesGroup, AnAccountReachesTheGroupsFormulasFilesAndFolders)
{
    // The account's formulas end in the group's currencies and identity.
    AddDevise(group, "USD", 0.9, 1.0);
    Str255 text;
    double value = 0;
    int16_t code = 0, position = 0, length = 0;
    EXPECT_TRUE(CPEvaluateFormula(CPSetPString(text, "DevUSD(10)"), &courant.GetFunctionsProvider(), value, code,
                                  position, length))
        << code;
    EXPECT_DOUBLE_EQ(value, 9.0);
    QLMUserAddressPrefs identity;
    group.GetAddress(identity);
    QLMUserAddress address = identity.Get(QLMUserAddressPrefs::address);
    address.SetText(QLMUserAddress::company, "Atelier Martin");
    // The address was taken as a copy, so it has to be put back into the identity, and the
    // identity back into the group, before the new company name counts.
    identity.Set(QLMUserAddressPrefs::address, address);
    group.SetAddress(identity);
    Str255 name, found;
    // The accents are written as UTF-8 bytes. A hexadecimal escape runs on through any following
    // hexadecimal digit, so these spellings work because the next letter is not one of a to f.
    CPUTF8StringToPString("Soci\xC3\xA9t\xC3\xA9", name);
    ASSERT_TRUE(courant.GetVariablesProvider().GetVariableValue(name, false, found));
    EXPECT_EQ(CPPStringView(found), "Atelier Martin");

    // The group's account files as the account's commands use them.
    QLMCompteGroup& services = group;
    // Both accounts know the group, but neither is one of its entries until it is added or put in
    // place of another file.
    QLMTestCompte epargne(&container, &group, "Epargne");
    QLMTestCompte dollars(&container, &group, "Courant [USD]");
    CPFileSpec own, other, converted;
    courant.GetFileSpec(own);
    if (OnDisk())
        for (QLMTestCompte* compte : {&epargne, &dollars}) {
            // On disk the two accounts get real files of one byte beside Courant's, before their
            // specifications are asked for, since the folder decides their paths.
            compte->fFolder = std::filesystem::path(PathOf(courant)).parent_path().string() + "/";
            std::ofstream(PathOf(*compte)).put('\0');
        }
    epargne.GetFileSpec(other);
    dollars.GetFileSpec(converted);
    EXPECT_TRUE(services.HoldsCompteFile(own));
    EXPECT_FALSE(services.HoldsCompteFile(other));
    recorder.codes.clear();
    epargne.AddToGroup();
    EXPECT_TRUE(services.HoldsCompteFile(other));
    EXPECT_EQ(group.GetCompteCount(), 3);
    EXPECT_EQ(recorder.codes, std::vector<int32_t>{kUserCompteAdded});
    // The entry keeps its id and only its file changes, so Courant's id now leads to the other
    // file.
    EXPECT_TRUE(services.SetCompteFile(courant, converted));
    CPFileSpec entry;
    ASSERT_TRUE(group.GetCompteFileSpec(PositionOf(group, courantId), entry, false));
    EXPECT_EQ(CPFileSpecToUTF8Path(entry), PathOf(dollars));
    // The account is looked for by the file it has, which the group no longer lists, so the call
    // changes nothing and returns false.
    EXPECT_FALSE(services.SetCompteFile(courant, own)) << "the group holds another file for it now";
    recorder.codes.clear();
    services.BroadcastUser(kUserChangesBegin, nullptr);
    services.BroadcastUser(kUserChangesEnd, nullptr);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kUserChangesBegin, kUserChangesEnd}));

    // The payment notices' folder, filled with the application's templates of its kind.
    if (!OnDisk())
        return; // the double's group file lies in no folder of the test
    const std::filesystem::path defaults = fTemp.Path() / "app";
    std::filesystem::create_directories(defaults);
    std::ofstream(defaults / "Avis.txt") << "^1";
    // The same number, 22, selects the application's folder of templates here and the group's
    // folder in the call below.
    CPUTF8PathToFileSpec(defaults.string(), container.applicationFolders[22]);
    CPFileSpec folder;
    ASSERT_TRUE(services.GetFolderSpec(22, folder));
    const std::filesystem::path notices = fTemp.Path() / "Documents" / "Mod\xC3\xA8les" / "Emails de r\xC3\xA8glement";
    EXPECT_EQ(CPFileSpecToUTF8Path(folder), notices.string());
    // Asking for the folder is enough to create it and to copy the templates into it; the test
    // makes neither.
    EXPECT_TRUE(std::filesystem::exists(notices / "Avis.txt"));
}

// GoogleTest runs a TEST_P case only for the parameters its suite is instantiated with, so every
// test above depends on this line.
QLM_GROUP_KINDS(QLMUserComptesGroup);

} // namespace QLMUserComptesTest
