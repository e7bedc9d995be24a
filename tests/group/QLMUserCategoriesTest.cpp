// Categories, allocations and payment modes of the group with their rules
// towards the accounts, the handlers that rename, merge and delete them, and
// the securities of the open accounts, on "two accounts in one group".
#include "account/QLMCompte.h"
#include "group/QLMUserCategoriesSet.h"
#include "group/QLMUserResourceHandler.h"
#include "group/QLMUserTitresSet.h"
#include "storage/CPSetDialogs.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestChooser.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

namespace {

// Gives these tests a suite name of their own, which the instantiation at the end needs.
class QLMUserCategoriesGroup : public QLMTwoAccountsInRealGroup {};

// The kind defaults to 1, the one listed as an expense below, for the tests where the kind does
// not matter.
ResID AddCategorie(CPResourceSet& set, const char* name, uint8_t kind = 1)
{
    Categorie c;
    InitCategorie(c);
    c.Set(Categorie::type, kind);
    return AddGroupRecord(set, name, c);
}

// Walks positions from 1 to the count, so the result shows the set's own order and not the order
// of the ids.
std::vector<std::string> Names(CPResourceSet& set)
{
    std::vector<std::string> names;
    for (int16_t p = 1, n = set.CountResources(); p <= n; ++p)
        names.push_back(NameOf(set, set.GetIdAtIndex(p)));
    return names;
}

// The presenter's texts are in the file's characters.
std::string Utf8(const std::string& macRoman)
{
    // Goes through a Pascal string, which holds at most 255 characters; the prompts compared here
    // are well below that.
    Str255 text;
    return CPPStringToUTF8String(CPSetPString(text, macRoman));
}

// A set whose title is as long as asked.
class QLMLongTitleSet : public CPResourceSet {
public:
    // The set needs a storage to be built on, but the test asks it for its title alone.
    QLMLongTitleSet(CPResourceStorage* storage, size_t length)
        : CPResourceSet(storage, CPFourCC("LONG"), -1), fTitle(length, 'x')
    {
    }
    StringPtr GetItemsLabel(StringPtr out) override { return CPSetPString(out, fTitle); }

private:
    std::string fTitle;
};

} // namespace

TEST_P(QLMUserCategoriesGroup, CategoriesSortByKindThenNameAndKeepTheirOrderAfterReopening)
{
    CPResourceSet& categories = *group.GetCategoriesSet();
    AddCategorie(categories, "B", 1);
    AddCategorie(categories, "A", 2);
    AddCategorie(categories, "C", 3);
    AddCategorie(categories, "D", 0);
    AddCategorie(categories, "E", 7);
    categories.SortIndex();
    // The kinds come out as 7, 2, 1, 3, 0. Each appears once here, so the kind alone decides the
    // order.
    const std::vector<std::string> sorted{"E", "A", "B", "C", "D"};
    EXPECT_EQ(Names(categories), sorted);
    // Reading the group again gives the same list, so the sorted index was stored and not just
    // kept in memory.
    EXPECT_EQ(Names(*Reopened().GetCategoriesSet()), sorted);
}

TEST_P(QLMUserCategoriesGroup, ACategoryChangingKindMovesBetweenTheKindSetsAtOnce)
{
    CPResourceSet& categories = *group.GetCategoriesSet();
    const ResID b = AddCategorie(categories, "B", 1);
    AddCategorie(categories, "A", 2);
    // Both kind sets are built before the change, over the same base set, so they have to follow a
    // later write by themselves.
    QLMUserDepensesCategoriesSet depenses(&categories);
    QLMUserRecettesCategoriesSet recettes(&categories);
    EXPECT_EQ(Names(depenses), (std::vector<std::string>{"B"}));
    Str255 label;
    EXPECT_EQ(CPPStringToUTF8String(depenses.GetItemsLabel(label)), "Dépenses");
    EXPECT_EQ(CPPStringToUTF8String(recettes.GetDefaultName(label)), "Nouvelle recette");
    Categorie c;
    ASSERT_TRUE(categories.TryReadResource(b, &c, int32_t(sizeof(c))));
    c.Set(Categorie::type, 2);
    // Kind 1 becomes 2 through the base set; no rebuild is asked of the two kind sets.
    categories.WriteResource(b, &c, int32_t(sizeof(c)));
    EXPECT_EQ(depenses.CountResources(), 0);
    // B stands before A because it was added first and nothing sorted the base set: a kind set
    // follows the base order, not the alphabet.
    EXPECT_EQ(Names(recettes), (std::vector<std::string>{"B", "A"}));
}

TEST_P(QLMUserCategoriesGroup, AddingOrDeletingACategoryBringsItIntoOrOutOfTheBudgetTree)
{
    CPResourceSet& postes = *group.GetPostesSet();
    CPResourceSet& categories = *group.GetCategoriesSet();
    const ResID x = AddCategorie(categories, "X");
    int16_t entry = 0;
    // The budget tree is searched by the category's id; adding the category was enough to give it
    // an entry.
    EXPECT_TRUE(postes.FindSubItemEntry(x, entry));
    categories.DeleteResource(x);
    EXPECT_FALSE(postes.FindSubItemEntry(x, entry));
}

TEST_P(QLMUserCategoriesGroup, ACategoryUsedByAnArticleIsNotDeletedAndTheMessageNamesTheGroupFile)
{
    CPResourceSet& categories = *group.GetCategoriesSet();
    const ResID x = AddCategorie(categories, "Ventes");
    Article article;
    InitArticle(article);
    // This reference is what makes the category used.
    article.Set(Article::categorie, x);
    AddGroupRecord(*group.GetArticlesSet(), "Stylo", article);
    EXPECT_FALSE(categories.CanDelete(x));
    QLMUserCategorieHandler handler(group);
    EXPECT_FALSE(handler.Delete(x));
    // Stops the test if no message came, because the next line reads the first one.
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(Utf8(presenter.shown[0]), "Impossible de supprimer cette catégorie, elle est utilisée dans Maison.soc !");
    // The refusal comes before the confirmation, so the user is not asked about a deletion that
    // cannot happen.
    EXPECT_TRUE(presenter.asked.empty());
    EXPECT_TRUE(categories.HasResource(x));
}

TEST_P(QLMUserCategoriesGroup, AnUnusedCategoryIsDeletedAfterConfirmationWithItsNamesakesInTheOpenAccounts)
{
    OpenBoth();
    CPResourceSet& categories = *group.GetCategoriesSet();
    const ResID x = AddCategorie(categories, "Divers");
    // The account has its own record with its own id; the name is the one thing it shares with the
    // group's category.
    AddCategorie(*courant.GetCategoriesSet(), "Divers");
    QLMUserCategorieHandler handler(group);
    // The first Delete is declined and leaves the category in place; its question is asked[0], so
    // the confirmed one is asked[1].
    presenter.answer = false;
    EXPECT_FALSE(handler.Delete(x));
    EXPECT_TRUE(categories.HasResource(x));
    presenter.answer = true;
    EXPECT_TRUE(handler.Delete(x));
    ASSERT_EQ(presenter.asked.size(), 2u);
    EXPECT_EQ(Utf8(presenter.asked[1]), "Confirmez-vous la suppression de Divers ?");
    EXPECT_FALSE(categories.HasResource(x));
    Str255 name;
    // The account's namesake went with the group's category, although the handler was given the
    // group's id alone.
    EXPECT_FALSE(courant.GetCategoriesSet()->HasNamedResource(CPUTF8StringToPString("Divers", name)));
}

TEST_P(QLMUserCategoriesGroup, RenamingToAnExistingNameMergesWithoutAQuestionAndTheAccountsFollow)
{
    OpenBoth();
    CPResourceSet& categories = *group.GetCategoriesSet();
    const ResID x = AddCategorie(categories, "X");
    const ResID y = AddCategorie(categories, "Y");
    AddCategorie(*courant.GetCategoriesSet(), "X");
    QLMUserCategorieHandler handler(group);
    Str255 name;
    // "Y" exists already, so x is merged into y: x disappears and y keeps its id.
    EXPECT_TRUE(handler.Rename(x, CPUTF8StringToPString("Y", name)));
    EXPECT_TRUE(presenter.asked.empty());
    EXPECT_FALSE(categories.HasResource(x));
    EXPECT_TRUE(categories.HasResource(y));
    EXPECT_FALSE(courant.GetCategoriesSet()->HasNamedResource(CPUTF8StringToPString("X", name)));
    // The account had just an "X"; after the merge it has a "Y" in its place, so its records still
    // match the group by name.
    EXPECT_TRUE(courant.GetCategoriesSet()->HasNamedResource(CPUTF8StringToPString("Y", name)));
    // An empty name or a cancelled prompt changes nothing.
    EXPECT_FALSE(handler.Rename(y, CPUTF8StringToPString("", name)));
    presenter.answer = false;
    presenter.typed = "Z";
    // A null name makes the handler prompt for one. The answer is a cancel, so the typed "Z" is
    // not used and y keeps its name.
    EXPECT_FALSE(handler.Rename(y, nullptr));
    EXPECT_EQ(Utf8(presenter.asked.back()), "Nouveau nom pour la catégorie ?");
    EXPECT_EQ(NameOf(categories, y), "Y");
}

TEST_P(QLMUserCategoriesGroup, MergingIntoTheChosenTargetDeletesTheOthersAndTheTargetAloneChangesNothing)
{
    CPResourceSet& categories = *group.GetCategoriesSet();
    const ResID x = AddCategorie(categories, "X");
    const ResID y = AddCategorie(categories, "Y");
    Article article;
    InitArticle(article);
    article.Set(Article::categorie, x);
    const ResID stylo = AddGroupRecord(*group.GetArticlesSet(), "Stylo", article);
    QLMUserCategorieHandler handler(group);
    // Answers the chooser from here on; until chosen is set it picks nothing, and Merge then
    // returns false.
    QLMTestChooser chooser;
    EXPECT_FALSE(handler.Merge({x, y})); // nothing chosen
    EXPECT_EQ(chooser.prompts, (std::vector<std::string>{"Regrouper avec quelle catégorie ?"}));
    chooser.chosen = y;
    // The target is the whole selection: the call succeeds but deletes nothing, and both
    // categories remain.
    EXPECT_TRUE(handler.Merge({y}));
    EXPECT_EQ(categories.CountResources(), 2);
    // The target may be part of the selection; it is passed over, and x alone is deleted.
    EXPECT_TRUE(handler.Merge({x, y}));
    EXPECT_FALSE(categories.HasResource(x));
    ASSERT_TRUE(group.GetArticlesSet()->TryReadResource(stylo, &article, int32_t(sizeof(article))));
    // The article that used x now refers to y, so the merge left no reference to the deleted id.
    EXPECT_EQ(article.Get(Article::categorie), y);
}

TEST_P(QLMUserCategoriesGroup, AccountRecordsAreMatchedByNameAndAModeNeverBySubOperation)
{
    CPResourceSet& modes = *group.GetModesSet();
    Mode m;
    InitMode(m);
    const ResID groupCheque = AddGroupRecord(modes, "Chèque", m);
    // Added ahead of "Chèque", which is the second mode added to the account but the first added
    // to the group, so matching by position would give the wrong record.
    AddGroupRecord(*courant.GetModesSet(), "Autre", m);
    const ResID compteCheque = AddGroupRecord(*courant.GetModesSet(), "Chèque", m);
    QLMUserModeHandler handler(group);
    Operation op = MakeOp("Loyer", -500, 0);
    op.Set(Operation::mode, compteCheque);
    SousOperation sous;
    InitSousOperation(sous);
    // The operation holds the account's id; the handler finds the group's record bearing the same
    // name and returns that record's id.
    EXPECT_EQ(handler.GetGroupIdOfOperation(courant, op), groupCheque);
    // A payment mode belongs to the whole operation, so asking by sub-operation gives 0 even when
    // the operation has a mode.
    EXPECT_EQ(handler.GetGroupIdOfSousOperation(courant, op, sous), 0);
    EXPECT_TRUE(handler.IsKnownInGroup(courant, compteCheque));
    op.Set(Operation::mode, 0);
    // Without a mode there is nothing to look up, and 0 comes back.
    EXPECT_EQ(handler.GetGroupIdOfOperation(courant, op), 0);
}

TEST_P(QLMUserCategoriesGroup, CopyingToAnAccountOverwritesItsNamesakeAndKeepsItsId)
{
    CPResourceSet& categories = *group.GetCategoriesSet();
    Categorie c;
    InitCategorie(c);
    // A value that differs from the account's record, so the overwrite can be seen.
    c.Set(Categorie::objectif, 1200.0);
    const ResID x = AddGroupRecord(categories, "Loyer", c);
    const ResID y = AddCategorie(categories, "Neuve");
    Categorie old;
    InitCategorie(old);
    // Placed under id 40; the read after the copy uses this id to show that the record was
    // replaced in place.
    const ResID inCompte = AddGroupRecord(*courant.GetCategoriesSet(), "Loyer", old, 40);
    QLMUserCategorieHandler handler(group);
    // The result tells adding from overwriting: false for "Loyer", which the account had already,
    // and true for "Neuve" below.
    EXPECT_FALSE(handler.CopyToCompte(x, courant));
    Categorie read;
    ASSERT_TRUE(courant.GetCategoriesSet()->TryReadResource(inCompte, &read, int32_t(sizeof(read))));
    EXPECT_EQ(read.Get(Categorie::objectif), 1200.0);
    EXPECT_TRUE(handler.CopyToCompte(y, courant));
    Str255 name;
    EXPECT_TRUE(courant.GetCategoriesSet()->HasNamedResource(CPUTF8StringToPString("Neuve", name)));
}

TEST_P(QLMUserCategoriesGroup, TheSortCommandTextIsCutAt255AndAModeEditAsksOnlyItsName)
{
    MemoryResourceStorage storage;
    QLMLongTitleSet longSet(&storage, 300);
    // The handler takes its title from the set passed here in place of the group's own categories.
    QLMUserCategorieHandler handler(group, &longSet);
    Str255 text;
    handler.GetSortCommandText(text);
    // "Trier les " has 10 characters, so with the 300 of the title the text would need 310. The
    // first byte holds the length and cannot exceed 255, so 245 characters of the title remain.
    EXPECT_EQ(text[0], 255);
    EXPECT_EQ(std::string(CPPStringView(text)).substr(0, 10), "Trier les ");
    QLMUserModeHandler modes(group);
    EXPECT_EQ(CPPStringToUTF8String(modes.GetSortCommandText(text)), "Trier les Modes");

    Mode m;
    InitMode(m);
    // Set before the edit and read after it: the dialog asks for the name, and the other fields
    // must come through unchanged.
    m.Set(Mode::colorID, 4);
    const ResID id = AddGroupRecord(*group.GetModesSet(), "Virement", m);
    presenter.typed = "Virement SEPA";
    EXPECT_TRUE(modes.Edit(id));
    // One prompt for the whole edit, under the set's title.
    EXPECT_EQ(presenter.asked, (std::vector<std::string>{"Modes"}));
    EXPECT_EQ(NameOf(*group.GetModesSet(), id), "Virement SEPA");
    Mode read;
    ASSERT_TRUE(group.GetModesSet()->TryReadResource(id, &read, int32_t(sizeof(read))));
    EXPECT_EQ(read.Get(Mode::colorID), 4);
}

// --- The securities of the open accounts

namespace {
class QLMUserTitresFixture : public QLMTwoAccountsInRealGroup {
protected:
    QLMUserTitresFixture()
    {
        OpenBoth();
        // Marks both accounts as part of the portfolio; without this flag an account's securities
        // stay out of the group's set.
        for (int16_t p = 1; p <= 2; ++p) {
            UserCompte record;
            group.ReadCompteRecord(p, record);
            record.Set(UserCompte::titres, 1);
            group.WriteCompteRecord(p, record);
        }
        Titre t;
        InitTitre(t);
        // The same name under different ids, 17 and 5, so the tests can tell which account an
        // entry comes from.
        AddGroupRecord(*courant.GetTitresSet(), "X", t, 17);
        AddGroupRecord(*carte.GetTitresSet(), "X", t, 5);
        // The flags are group records; rebuilding gives every test a set that reflects them.
        titres().Rebuild();
    }
    QLMUserTitresSet& titres() { return *group.GetTitresSet(); }
};
} // namespace

TEST_P(QLMUserTitresFixture, TwoAccountsHoldingTheSameSecurityGiveTwoEntries)
{
    ASSERT_EQ(titres().CountResources(), 2);
    EXPECT_EQ(titres().GetIdAtIndex(1), 1);
    // An entry's id is its position, and it is not checked against the count: 3 gives 3 although
    // the set has two entries.
    EXPECT_EQ(titres().GetIdAtIndex(3), 3);
    Str255 name;
    // "X" is known to the set, yet its name yields no id: here it stands for two entries, so a
    // caller has to go by entry.
    EXPECT_EQ(titres().GetIdOfName(CPUTF8StringToPString("X", name)), 0);
    EXPECT_TRUE(titres().HasNamedResource(name));
    EXPECT_EQ(NameOf(titres(), 2), "X");
    QLMCompte* compte = nullptr;
    ResID id = 0;
    // Translates an entry back into the account and the id there: entry 2 is carte's security 5.
    // Past the last entry the call returns false.
    ASSERT_TRUE(titres().GetTitreAt(2, compte, id));
    EXPECT_EQ(compte, &carte);
    EXPECT_EQ(id, 5);
    EXPECT_FALSE(titres().GetTitreAt(3, compte, id));
    int16_t entry = 0;
    EXPECT_TRUE(titres().FindTitre(&courant, 17, entry));
    EXPECT_EQ(entry, 1);
    // Account and id must match together: 5 is carte's id, so it is not found for courant.
    EXPECT_FALSE(titres().FindTitre(&courant, 5, entry));
}

TEST_P(QLMUserTitresFixture, AWriteThroughTheGroupSetLeavesTheAccountsRecord)
{
    Titre before, changed, after;
    ASSERT_TRUE(courant.GetTitresSet()->TryReadResource(17, &before, int32_t(sizeof(before))));
    changed = before;
    // Flipping bits with a non-zero mask makes the record differ whatever the byte held, so a
    // write that got through would show.
    changed.Bytes()[0] ^= 0x5A;
    titres().WriteResource(1, &changed, int32_t(sizeof(changed)));
    ASSERT_TRUE(courant.GetTitresSet()->TryReadResource(17, &after, int32_t(sizeof(after))));
    // Compares the whole record, read again from the account.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);
}

TEST_P(QLMUserTitresFixture, AnAccountsSecuritiesChangeRebuildsTheSetAtOnce)
{
    Titre t;
    InitTitre(t);
    AddGroupRecord(*carte.GetTitresSet(), "Y", t, 6);
    // No Rebuild is called here: the addition in the account was enough to bring in the third
    // entry.
    EXPECT_EQ(titres().CountResources(), 3);
}

TEST_P(QLMUserTitresFixture, AnAccountsEntriesGoWhenItsCloseStarts)
{
    // Looks at the set while the container announces the close.
    struct AtClosing : CPListener {
        // Takes its readings during the announcement itself, which a check made after Close
        // returns could not do.
        void ListenToMessage(CPBroadcaster*, OSType code, int32_t sub, void*) override
        {
            if (code == kQLMContainerMessage && sub == kContCompteClosing) {
                count = titres->CountResources();
                int16_t entry = 0;
                stillThere = titres->FindTitre(compte, 17, entry);
            }
        }
        QLMUserTitresSet* titres = nullptr;
        QLMCompte* compte = nullptr;
        // The starting values, -1 and true, would fail the checks, so a closing message that never
        // arrives is noticed.
        int count = -1;
        bool stillThere = true;
    } watch;
    watch.titres = &titres();
    watch.compte = &courant;
    container.AddListener(&watch);
    courant.Close();
    // At the time of the announcement courant's entry has already gone and carte's alone is left,
    // so no listener is led to an account that is closing.
    EXPECT_EQ(watch.count, 1);
    EXPECT_FALSE(watch.stillThere);
    EXPECT_EQ(titres().CountResources(), 1);
    QLMCompte* compte = nullptr;
    ASSERT_TRUE(titres().GetCompteAt(1, compte));
    EXPECT_EQ(compte, &carte);
}

TEST_P(QLMUserTitresFixture, AnAccountOutsideThePortfolioTakesNoPart)
{
    UserCompte record;
    group.ReadCompteRecord(2, record);
    // Position 2 is carte, as the remaining entry shows; it stays open, so the flag alone takes it
    // out.
    record.Set(UserCompte::titres, 0);
    group.WriteCompteRecord(2, record);
    // Applies the changed flag before the set is counted.
    titres().Rebuild();
    ASSERT_EQ(titres().CountResources(), 1);
    QLMCompte* compte = nullptr;
    titres().GetCompteAt(1, compte);
    EXPECT_EQ(compte, &courant);
}

// Each fixture has its own instantiation, since its tests form a separate suite.
QLM_GROUP_KINDS(QLMUserCategoriesGroup);
QLM_GROUP_KINDS(QLMUserTitresFixture);
