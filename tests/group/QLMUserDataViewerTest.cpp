// The group's record lists carry their additions and deletions into the
// group's accounts, matched by name, and pass other commands to the group.
#include "account/QLMCompteMessages.h"
#include "group/QLMUserDataViewer.h"
#include "group/QLMUserListes.h"
#include "group/QLMUserRecordDialogs.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

namespace QLMUserDataViewerTest {

namespace {

// The group's categories as lines; a new line is a category "Nouvelle".
class CategoriesProvider : public CPDataViewerDataProvider {
public:
    // The provider keeps a reference to the set without owning it, so the set must outlive it.
    explicit CategoriesProvider(CPResourceSet& set) : fSet(set) {}
    int32_t CountItems() override { return fSet.CountResources(); }
    uint32_t GetIdAt(int32_t index) override { return uint32_t(fSet.GetIdAtIndex(int16_t(index))); }
    int32_t GetIndexOfId(uint32_t id) override { return fSet.GetIndexOfId(ResID(id)); }
    bool CanAddItem() override { return true; }
    // Returns the index of the new line, looked up by its id, or 0 when nothing was added. The
    // tests take a positive result of NewItem as success.
    int32_t AddItem() override
    {
        if (!adds)
            return 0;
        Categorie c;
        InitCategorie(c);
        const ResID id = AddGroupRecord(fSet, "Nouvelle", c);
        return fSet.GetIndexOfId(id);
    }
    bool EditItem(int32_t) override { return true; }
    // The list speaks in indexes and the set deletes by id, so the index is translated first.
    bool DeleteItem(int32_t index) override
    {
        fSet.DeleteResource(fSet.GetIdAtIndex(int16_t(index)));
        return true;
    }
    bool adds = true;

private:
    CPResourceSet& fSet;
};

class CategoriesList : public QLMUserDataViewer {
public:
    // The propagate flag decides whether changes made in the list are offered to the accounts.
    CategoriesList(QLMUserPreferences& group, bool propagate) : QLMUserDataViewer(group, propagate, 1, 2, 3) {}
    StringPtr GetRecordName(ResID id, StringPtr out) override
    {
        return GetGroup().GetCategoriesSet()->GetResourceName(id, out);
    }
    // The id belongs to the group's set and means nothing in the account's, so the record is read
    // by id here and added there under a fresh id. An account that already has the name keeps its
    // own record, and a repeated update adds no duplicate.
    void UpdateRecordInCompte(ResID id, ConstStringPtr name, QLMCompte& compte, bool, bool) override
    {
        CPResourceSet* set = compte.GetCategoriesSet();
        Categorie c;
        GetGroup().GetCategoriesSet()->ReadResource(id, &c, int32_t(sizeof c));
        if (!set->HasNamedResource(name))
            set->AddResource(set->NewUniqueId(), const_cast<StringPtr>(name), &c, int32_t(sizeof c));
    }
    // The account's own id is found from the name; an account without that name is left as it is.
    void DeleteFromCompte(ConstStringPtr name, QLMCompte& compte) override
    {
        CPResourceSet* set = compte.GetCategoriesSet();
        if (set->HasNamedResource(name))
            set->DeleteResource(set->GetIdOfName(name));
    }
};

// Stands in for the dialog where the user picks accounts. Leaving the list unchanged and answering
// true accepts every account offered, and the count is kept for the tests.
class ChooseAll : public QLMUserRecordDialogs {
public:
    bool ChooseCompteFiles(QLMUserPreferences&, std::vector<CPFileSpec>& files) override
    {
        offered = files.size();
        return true;
    }
    size_t offered = 0;
};

class QLMUserDataViewerTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared. The folder, container and dialogs must
    // therefore stay above the group, whose initializer uses the folder's path and hands the group
    // pointers to the other two.
    QLMUserDataViewerTest()
        : group(Services(), (fTemp.Path() / "Maison.soc").string()), courant(&container, &group, "Courant"),
          carte(&container, &group, "Carte")
    {
        // Each account gets a real file of one byte in the temporary folder. The container maps
        // that path to the account object, so opening the file yields the very object the test
        // inspects.
        for (QLMTestCompte* compte : {&courant, &carte}) {
            compte->fFolder = fTemp.Path().string() + "/";
            CPFileSpec spec;
            compte->GetFileSpec(spec);
            std::ofstream(CPFileSpecToUTF8Path(spec)).put('\0');
            container.files[CPFileSpecToUTF8Path(spec)] = compte;
        }
    }
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        services.dialogs = &dialogs;
        return services;
    }
    // Kept out of the constructor so that a test can begin with a group that has no accounts.
    void AddAccounts()
    {
        for (QLMTestCompte* compte : {&courant, &carte}) {
            CPFileSpec spec;
            compte->GetFileSpec(spec);
            group.AddCompte(spec, 0);
        }
    }
    static bool Holds(QLMCompte& compte, const char* name)
    {
        return compte.GetCategoriesSet()->HasNamedResource(CPPString(name).GetPtr());
    }
    static CPDataIdArray IdsOf(std::initializer_list<ResID> ids)
    {
        CPDataIdArray out;
        for (ResID id : ids)
            out.AddItem((unsigned long long)id);
        return out;
    }

    CPTemporaryFolder fTemp;
    QLMTestUserContainer container;
    ChooseAll dialogs;
    QLMTestUserFile group;
    QLMTestCompte courant, carte;
    CPRecordingPresenter presenter;
};

} // namespace

TEST_F(QLMUserDataViewerTest, AnAddedRecordGoesToTheAccountsOnlyWhenTheUserSaysYes)
{
    CategoriesProvider provider(*group.GetCategoriesSet());
    {
        // No accounts: no question.
        CategoriesList list(group, true);
        // This list lives in its own block, so it is gone before the next one attaches to the same
        // provider.
        list.AttachProvider(&provider, false);
        EXPECT_GT(list.NewItem(), 0);
        EXPECT_TRUE(presenter.asked.empty());
    }
    AddAccounts();
    // Frees the name "Nouvelle", which the provider gives to every record it adds, so that later
    // lookups by name find the newest one.
    group.GetCategoriesSet()->DeleteResource(group.GetCategoriesSet()->GetIdOfName(CPPString("Nouvelle").GetPtr()));
    CategoriesList list(group, true);
    list.AttachProvider(&provider, false);
    presenter.answer = false;
    // Answering no still keeps the record in the group. Only the accounts are spared, and none is
    // even opened.
    EXPECT_GT(list.NewItem(), 0);
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(CPPStringToUTF8String(CPPString(presenter.asked[0].c_str()).GetPtr()),
              "Voulez-vous mettre \xC3\xA0 jour des comptes du groupe ?");
    EXPECT_FALSE(Holds(courant, "Nouvelle"));
    EXPECT_EQ(container.openings, 0);

    // The record refused earlier is renamed, not deleted. It can then show that a later yes
    // carries over the record just added and not the older ones: "Ancienne" must be missing from
    // the account.
    group.GetCategoriesSet()->SetResourceName(group.GetCategoriesSet()->GetIdOfName(CPPString("Nouvelle").GetPtr()),
                                              CPPString("Ancienne").GetPtr());
    presenter.answer = true;
    EXPECT_GT(list.NewItem(), 0);
    EXPECT_EQ(dialogs.offered, 2u);
    EXPECT_TRUE(Holds(courant, "Nouvelle"));
    EXPECT_TRUE(Holds(carte, "Nouvelle"));
    EXPECT_FALSE(Holds(carte, "Ancienne"));
    // Opened for the change, closed after it.
    EXPECT_EQ(container.openings, 2);
    EXPECT_TRUE(container.open.empty());

    // A list that does not propagate never asks.
    CategoriesList local(group, false);
    local.AttachProvider(&provider, false);
    presenter.asked.clear();
    provider.adds = true;
    group.GetCategoriesSet()->DeleteResource(group.GetCategoriesSet()->GetIdOfName(CPPString("Nouvelle").GetPtr()));
    // The group has its accounts by now, so the silence comes from the flag and not from an empty
    // group.
    EXPECT_GT(local.NewItem(), 0);
    EXPECT_TRUE(presenter.asked.empty());
}

// A new third party or VAT rate is used by no account yet: the lists of
// those add it to the group without asking to update the accounts.
TEST_F(QLMUserDataViewerTest, ANewThirdPartyOrRateAsksNothingOfTheAccounts)
{
    AddAccounts();
    // The provider adds categories whichever list it serves. That is enough here, because what is
    // tested is the question to the user, not the kind of record.
    CategoriesProvider provider(*group.GetCategoriesSet());
    QLMUserListeClients clients(group);
    QLMUserTauxTVAListe rates(group);
    for (QLMUserDataViewer* list : {static_cast<QLMUserDataViewer*>(&clients), static_cast<QLMUserDataViewer*>(&rates)}) {
        list->AttachProvider(&provider, false);
        presenter.asked.clear();
        EXPECT_GT(list->NewItem(), 0);
        EXPECT_TRUE(presenter.asked.empty());
        EXPECT_FALSE(Holds(courant, "Nouvelle"));
        // The name is freed and the provider detached before the loop goes on to the next list,
        // which uses the same provider.
        group.GetCategoriesSet()->DeleteResource(group.GetCategoriesSet()->GetIdOfName(CPPString("Nouvelle").GetPtr()));
        list->AttachProvider(nullptr, false);
    }
}

TEST_F(QLMUserDataViewerTest, ADeleteOpensEveryAccountAndDeletesThereByName)
{
    AddAccounts();
    Categorie c;
    InitCategorie(c);
    const ResID loisirs = AddGroupRecord(*group.GetCategoriesSet(), "Loisirs", c);
    // The accounts hold the record under id 40, set apart from the id the group chose, so the
    // deletion has to match by name. "Autre" under 41 must survive it.
    for (QLMTestCompte* compte : {&courant, &carte})
        AddGroupRecord(*compte->GetCategoriesSet(), "Loisirs", c, 40);
    AddGroupRecord(*carte.GetCategoriesSet(), "Autre", c, 41);
    CategoriesProvider provider(*group.GetCategoriesSet());
    CategoriesList list(group, true);
    list.AttachProvider(&provider, false);

    // The name is needed to find the record in the accounts, although the group no longer holds
    // the record afterwards.
    EXPECT_TRUE(list.DeleteItemsWithIds(IdsOf({loisirs})));
    EXPECT_FALSE(group.GetCategoriesSet()->HasResource(loisirs));
    EXPECT_FALSE(Holds(courant, "Loisirs"));
    EXPECT_FALSE(Holds(carte, "Loisirs"));
    EXPECT_TRUE(Holds(carte, "Autre"));
    // Left open, without a question.
    EXPECT_EQ(container.open.size(), 2u);
    EXPECT_TRUE(presenter.asked.empty());
}

TEST_F(QLMUserDataViewerTest, ItsOwnCommandsAndTheGroupsForTheRest)
{
    CategoriesProvider provider(*group.GetCategoriesSet());
    CategoriesList list(group, true);
    list.AttachProvider(&provider, false);
    bool enabled = true, marked = false;
    for (CPCommandID command : {kQLMUpdateRudavarCommand, kQLMAssociatedCategoriesCommand,
                                kQLMAssociatedCategories2Command}) {
        // Set to true before each call, so that a false afterwards was written by the call and not
        // left over from the previous command.
        enabled = true;
        EXPECT_TRUE(list.GetCommandStatus(command, enabled, marked)) << command;
        EXPECT_FALSE(enabled) << command; // nothing selected, no associated categories
    }
    // The group answers what the list does not.
    enabled = true;
    // The return value says whether the command is known, and enabled says whether it can be used.
    // Command 5 is known but disabled, 2011 is known and enabled, and 2025 is known to neither the
    // list nor the group.
    EXPECT_TRUE(list.GetCommandStatus(5, enabled, marked));
    EXPECT_FALSE(enabled);
    enabled = false;
    EXPECT_TRUE(list.GetCommandStatus(2011, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(list.GetCommandStatus(2025, enabled, marked));

    // The list goes with the group.
    auto* owned = new CategoriesList(group, false);
    EXPECT_EQ(owned->GetLifeControler(), &group);
    EXPECT_EQ(owned->GetPrefsSet(), group.GetPreferencesSet());
}

// The accounts are built with a pointer to the group, but that does not make them members: only
// AddCompte does, and the group checks it before merging.
TEST_F(QLMUserDataViewerTest, AnAccountOutsideTheGroupChangesNothingInIt)
{
    Categorie c;
    InitCategorie(c);
    AddGroupRecord(*carte.GetCategoriesSet(), "Voyages", c);
    // The count is compared instead of a fixed number, as the group's set may hold categories from
    // the start.
    const int16_t before = group.GetCategoriesSet()->CountResources();
    group.ListenToMessage(&carte, kQLMCompteMessage, kCpteCategorieAdded, nullptr);
    EXPECT_EQ(group.GetCategoriesSet()->CountResources(), before);
    // Once in the group, the same message merges its lists.
    AddAccounts();
    // The message carries no record, so the group finds "Voyages" by going through the sender's
    // lists.
    group.ListenToMessage(&carte, kQLMCompteMessage, kCpteCategorieAdded, nullptr);
    EXPECT_TRUE(group.GetCategoriesSet()->HasNamedResource(CPPString("Voyages").GetPtr()));
}

} // namespace QLMUserDataViewerTest
