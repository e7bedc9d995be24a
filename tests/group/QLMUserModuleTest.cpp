// The group module base over three accounts of the real group: the accounts
// a kind takes, 'USER' and 'UMOD', the operation-state commands and the
// object model's module creator.
#include "group/QLMUserModelObject.h"
#include "group/QLMUserModule.h"
#include "group/QLMUserModuleTable.h"
#include "group/QLMUserSoldes.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

namespace QLMUserModuleTest {

namespace {

// A module that keeps the states it shows and what reached it.
class StatesModule : public QLMUserModule {
public:
    // The kind varies from test to test while the module id stays 1003. The flag behind
    // `destroyed` is written by the destructor, so it must outlive the module; null means nobody
    // watches.
    StatesModule(QLMUserPreferences& group, uint8_t kind, bool* destroyed = nullptr)
        : QLMUserModule(group, kind, 1003), fDestroyed(destroyed)
    {
    }
    ~StatesModule() override
    {
        if (fDestroyed)
            *fDestroyed = true;
    }
    OSType GetElementCode() const override { return CPFourCC("eTst"); }
    // The flags are stored before the base runs, so if the base asks `IsPlannedShown` and its
    // siblings during the call it reads the new values. Storing them afterwards would show it the
    // former ones.
    void SetOperationStates(bool p, bool c, bool k) override
    {
        planned = p;
        committed = c;
        cleared = k;
        QLMUserModule::SetOperationStates(p, c, k);
    }
    bool IsPlannedShown() const override { return planned; }
    bool IsCommittedShown() const override { return committed; }
    bool IsClearedShown() const override { return cleared; }
    // These three overrides record without calling the base. The pointers are borrowed, and the
    // tests compare them by address with the fixture's accounts.
    void AddAccount(QLMCompte& compte) override { added.push_back(&compte); }
    void OnAccountOpened(QLMCompte& compte) override { opened.push_back(&compte); }
    void OnAccountClosed(QLMCompte& compte) override { closed.push_back(&compte); }

    bool planned = true, committed = true, cleared = true;
    std::vector<QLMCompte*> added, opened, closed;

private:
    bool* fDestroyed;
};

// The 'UMOD' and 'MODU' codes of one module.
class ModuleRecorder : public CPListener {
public:
    // Sub-codes are kept in order of arrival, one list per message code, so a test can check a
    // sequence of module messages without the other family mixed in.
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        if (code == kQLMUserModuleMessage)
            umod.push_back(subCode);
        else if (code == kQLMModuleMessage)
            modu.push_back(subCode);
    }
    std::vector<int32_t> umod, modu;
};

class UserModuleTest : public QLMTwoAccountsInRealGroup {
protected:
    // The third account is added after the fixture's own two, which gives the positions the tests
    // count on: courant 1, carte 2, epargne 3. On disk its file must exist in the group's folder
    // before the group takes it, hence the one-byte file.
    UserModuleTest() : epargne(&container, &group, "Epargne")
    {
        if (OnDisk()) {
            epargne.fFolder = courant.fFolder;
            std::ofstream(PathOf(epargne)).put('\0');
        }
        AddCompteOf(epargne);
        // A open; B open but out of the balances; C closed.
        UserCompte record;
        // The record is read whole, changed in one field and written back, so the other settings
        // of position 2 keep their values.
        EXPECT_TRUE(group.ReadCompteRecord(2, record));
        record.Set(UserCompte::solde, uint8_t(0));
        group.WriteCompteRecord(2, record);
    }
    // Broadcasts in the group's own name, so a module reacts as if the group had changed while
    // nothing in the group is really touched.
    void Send(int32_t subCode, void* data) { group.BroadcastMessage(kQLMUserMessage, subCode, data); }

    QLMTestCompte epargne;
    ModuleRecorder messages;
};

TEST_P(UserModuleTest, AKindTakesItsOpenAccountsAndHearsOfThoseOpenedLater)
{
    courant.OpenDocument();
    // Three kinds over the same accounts: kind 3 leaves out position 2, whose balance flag the
    // fixture cleared, kind 2 takes all three, and kind 22 takes none.
    StatesModule soldes(group, 3), all(group, 2), none(group, 22);
    EXPECT_EQ(soldes.CountAccounts(), 2);
    int16_t position = 0;
    // The rank within the kind is turned into a position in the group. Rank 2 gives position 3,
    // because position 2 is skipped; rank 3 is past the two accounts and fails.
    EXPECT_TRUE(soldes.GetAccountAt(2, position));
    EXPECT_EQ(position, 3);
    EXPECT_FALSE(soldes.GetAccountAt(3, position));
    EXPECT_EQ(all.CountAccounts(), 3);
    EXPECT_EQ(none.CountAccounts(), 0);

    // The listener is added before `Open`, since the cleared and loaded codes are sent during that
    // call.
    soldes.AddListener(&messages);
    soldes.Open(nullptr);
    // Two accounts are counted but one is handed over: epargne belongs to the kind and is not open
    // yet, so `AddAccount` is not called for it.
    EXPECT_EQ(soldes.added, std::vector<QLMCompte*>{&courant});
    EXPECT_EQ(messages.umod, (std::vector<int32_t>{kUserModuleAccountsCleared, kUserModuleAccountsLoaded}));
    all.Open(nullptr);
    none.Open(nullptr);
    EXPECT_TRUE(none.added.empty());

    // B opens: only the module of every account hears of it.
    carte.OpenDocument();
    EXPECT_TRUE(soldes.opened.empty());
    EXPECT_EQ(all.opened, std::vector<QLMCompte*>{&carte});
    carte.Close();
    EXPECT_TRUE(soldes.closed.empty());
    EXPECT_EQ(all.closed, std::vector<QLMCompte*>{&carte});

    uint32_t index = 0;
    // `all` was made second of the three modules, so an index of 2 shows that the numbering starts
    // at 1.
    EXPECT_TRUE(all.GetModuleIndex(index));
    EXPECT_EQ(index, 2u);
}

TEST_P(UserModuleTest, SalesDocumentsAreCountedOnceHoweverOftenTheModuleOpens)
{
    // Opened twice on purpose: if each opening listened to the group again, a single invoice
    // message would count 2. The recorder is added after both, so the codes sent by opening stay
    // out of its list.
    StatesModule module(group, 19);
    module.Open(nullptr);
    module.Open(nullptr);
    module.AddListener(&messages);
    const QLMUserFacture facture;
    QLMUserFactureMsg added{7, &facture};
    Send(kUserFactureAdded, &added);
    EXPECT_EQ(module.GetDocumentCount(), 1u);
    // The same message sent again counts again: the total follows the messages and does not look
    // for duplicates.
    Send(kUserFactureAdded, &added);
    EXPECT_EQ(module.GetDocumentCount(), 2u);
    QLMUserFactureChangeMsg changed{7, &facture, &facture};
    Send(kUserFactureChanged, &changed);
    Send(kUserFactureDeleting, &added);
    // One code for each message sent: 3 for both additions, 4 for the change, 5 for the deletion.
    EXPECT_EQ(messages.umod, (std::vector<int32_t>{3, 3, 4, 5}));
    module.ClearAccounts();
    EXPECT_EQ(module.GetDocumentCount(), 0u);
}

TEST_P(UserModuleTest, AfterTheGroupClosesTheModuleNoLongerFollowsItsCurrencies)
{
    AddDevise(group, "USD", 0.5, 1.0);
    StatesModule module(group, 2);
    module.Open(nullptr);
    module.AddListener(&messages);
    // Each call raises the rate by 0.1, so the record written differs from the one before: 0.5,
    // then about 0.6, then about 0.7.
    auto touchCurrencies = [&] {
        const ResID usd = group.GetDeviseIdByCode(DeviseCode::FromText("USD"));
        Devise devise;
        group.GetDevisesSet()->ReadResource(usd, &devise, int32_t(sizeof(devise)));
        devise.Set(Devise::taux, devise.Get(Devise::taux) + 0.1);
        group.GetDevisesSet()->WriteResource(usd, &devise, int32_t(sizeof(devise)));
    };
    touchCurrencies();
    EXPECT_EQ(std::count(messages.modu.begin(), messages.modu.end(), kQLMModuleCurrencyChanged), 1);
    // The closing message is sent by hand instead of calling `Close`, so the group and its
    // currency list are still there to be changed afterwards.
    Send(kUserClosing, &group);
    // Emptied after the closing message, so that what the closing itself may have sent is not
    // taken for a reaction to the second change.
    messages.modu.clear();
    touchCurrencies();
    EXPECT_TRUE(messages.modu.empty());
}

TEST_P(UserModuleTest, StateCommandsToggleAndTheOthersGoToTheGroupThenOn)
{
    StatesModule module(group, 2);
    // Starts true so that the false expected next can only have been written by the call.
    bool enabled = true, marked = false;
    // With all three states shown the command has nothing left to show, so it is known but greyed.
    // Hiding one state below enables it.
    ASSERT_TRUE(module.GetCommandStatus(kUserModuleAllStatesCommand, enabled, marked));
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(module.GetCommandStatus(kUserModulePlannedCommand, enabled, marked));
    EXPECT_TRUE(enabled && marked);

    EXPECT_TRUE(module.DoCommand(kUserModulePlannedCommand));
    EXPECT_FALSE(module.planned);
    EXPECT_TRUE(module.committed && module.cleared);
    module.GetCommandStatus(kUserModuleAllStatesCommand, enabled, marked);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(marked);
    module.DoCommand(kUserModulePlannedCommand);
    EXPECT_TRUE(module.planned);
    // Planned has just come back, so this hides another state, and the next command must bring all
    // three back rather than toggle them.
    module.DoCommand(kUserModuleClearedCommand);
    module.DoCommand(kUserModuleAllStatesCommand);
    EXPECT_TRUE(module.planned && module.committed && module.cleared);

    // "Sauvegarder..." is the group's, though the module base greys the edit commands.
    enabled = false;
    // `enabled` was reset to false just above, so the true read here comes from this call and not
    // from an earlier one.
    ASSERT_TRUE(module.GetCommandStatus(18, enabled, marked));
    EXPECT_TRUE(enabled);
    // Neither the module nor the group answers: the application's turn.
    EXPECT_FALSE(module.GetCommandStatus(7777, enabled, marked));
    EXPECT_FALSE(module.DoCommand(7777));
}

TEST_P(UserModuleTest, TheGroupDestroysItsModulesWhenItCloses)
{
    bool destroyed = false;
    // The pointer is not kept: the group owns the module from its construction and deletes it in
    // `Close`. A delete here would destroy it twice.
    new StatesModule(group, 2, &destroyed);
    EXPECT_EQ(group.CountModules(), 1);
    group.Close();
    EXPECT_TRUE(destroyed);
}

TEST_P(UserModuleTest, AModuleMovesWholeToTheGroupTheApplicationOpens)
{
    QLMTestUserFile other(Services(), "/groupes/Autre.soc");
    AddDevise(other, "EUR", 1.0, 1.0, 1);
    QLMTestCompte livret(&container, &other, "Livret");
    CPFileSpec spec;
    livret.GetFileSpec(spec);
    // The account is filed under the path of the very spec given to `AddCompte` next, so the
    // container and the group speak of the same file.
    container.files[CPFileSpecToUTF8Path(spec)] = &livret;
    other.AddCompte(spec, 0);
    bool destroyed = false;
    auto* module = new StatesModule(group, 2, &destroyed);
    module->Open(nullptr);
    auto* soldes = new QLMUserSoldes(group, false); // goes with its group
    soldes->Open(nullptr);
    const int32_t modules = group.CountModules();
    // The message comes from the container, not from a group: it is how modules learn that the
    // application has opened `which`.
    auto opened = [&](QLMUserPreferences& which) {
        container.BroadcastMessage(kQLMContainerMessage, kContGroupOpened, &which);
    };
    opened(group);
    EXPECT_EQ(&module->GetGroup(), &group) << "its own group: it only listens again";
    EXPECT_EQ(group.CountModules(), modules);

    opened(other);
    EXPECT_EQ(&module->GetGroup(), &other);
    EXPECT_EQ(module->GetModuleGroup(), &other);
    // The move takes the module out of one list and puts it in the other: one less here, one in
    // the new group, and its accounts are now livret alone.
    EXPECT_EQ(group.CountModules(), modules - 1);
    EXPECT_EQ(other.CountModules(), 1);
    EXPECT_EQ(module->CountAccounts(), 1);
    EXPECT_EQ(&soldes->GetGroup(), &group) << "the balances' table is made over its group";
    carte.OpenDocument();
    EXPECT_TRUE(module->opened.empty()) << "the former group is no longer heard";
    livret.OpenDocument();
    EXPECT_EQ(module->opened, std::vector<QLMCompte*>{&livret});
    livret.Close();

    // The former group closes first. A module still owned by it would be destroyed here, before
    // the new group's closing, and the flag tells the two moments apart.
    group.Close();
    EXPECT_FALSE(destroyed) << "it no longer goes with its former group";
    other.Close();
    EXPECT_TRUE(destroyed);
}

TEST_P(UserModuleTest, TheCreatorHandsOutTheGroupsModuleOfItsCode)
{
    QLMUserModuleCreatorObject creator(group);
    EXPECT_EQ(creator.GetModelObject(), nullptr) << "made without a code";
    creator.SetElementCode(CPFourCC("eSol"));
    EXPECT_EQ(creator.GetModelObject(), nullptr) << "no balances module yet";
    {
        // The inner block bounds the module's life. The creator must look the module up at each
        // call: a pointer kept from here would dangle after the brace.
        QLMUserSoldes registered(group, true);
        EXPECT_EQ(creator.GetModelObject(), registered.GetModelObject());
        // The other modules come later: their codes answer none.
        for (OSType code : {CPFourCC("eTre"), CPFourCC("eBil"), CPFourCC("eGrp"), CPFourCC("eXyz")}) {
            creator.SetElementCode(code);
            EXPECT_EQ(creator.GetModelObject(), nullptr) << code;
        }
        // Set back to the code that worked, so the null after the block comes from the module's
        // end and not from the last unknown code.
        creator.SetElementCode(CPFourCC("eSol"));
    }
    EXPECT_EQ(creator.GetModelObject(), nullptr) << "the destroyed module left the group";
    EXPECT_FALSE(creator.SetPropertyValue(CPFourCC("pnam"), std::string("x")));

    // The group's object model makes one for a new 'Modu' element.
    std::unique_ptr<CPModelObject> made;
    ASSERT_TRUE(group.GetModelObject().CreateElement(CPFourCC("Modu"), made));
    // `CreateElement` hands out the base type, so the cast is needed to reach `SetElementCode`.
    // `made` stays the owner.
    auto* madeCreator = dynamic_cast<QLMUserModuleCreatorObject*>(made.get());
    ASSERT_NE(madeCreator, nullptr);
    madeCreator->SetElementCode(CPFourCC("eSol"));
    // Made after the code was given, which again shows that the search happens in `GetModelObject`
    // and not when the code is set.
    QLMUserSoldes registered(group, true);
    EXPECT_EQ(madeCreator->GetModelObject(), registered.GetModelObject());
}

TEST(UserModuleTable, KindsIdsAndCodesOfTheModules)
{
    struct Row {
        const char* name;
        uint8_t variant, kind;
        int16_t id;
        OSType code;
    };
    for (const Row& row : {Row{"QLMUserSoldes", 0, 3, 1003, CPFourCC("eSol")},
                           Row{"QLMUserBilan", 3, 5, 1008, CPFourCC("eBiE")},
                           Row{"QLMUserTiers", 3, 16, 1022, 0},
                           Row{"QLMUserVentesParClients", 0, 20, 1074, CPFourCC("eVpC")},
                           Row{"QLMUserImmos", 0, 22, 1031, CPFourCC("eImo")}}) {
        // The class name alone is not the key: name and variant go together, and QLMUserSoldes,
        // found with variant 0, has no entry with variant 1.
        const QLMUserModuleEntry* entry = QLMFindUserModule(row.name, row.variant);
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_EQ(entry->kind, row.kind) << row.name;
        EXPECT_EQ(entry->moduleId, row.id) << row.name;
        EXPECT_EQ(entry->elementCode, row.code) << row.name;
    }
    EXPECT_EQ(QLMFindUserModule("QLMUserSoldes", 1), nullptr);
    // A shared code names the first module that has it.
    EXPECT_STREQ(QLMFindUserModuleByCode(CPFourCC("eBud"))->className, "QLMUserBudget");
    // Code 0 means "no code", as in the QLMUserTiers row above. The search must refuse it rather
    // than return the first entry without a code.
    EXPECT_EQ(QLMFindUserModuleByCode(0), nullptr);
}

} // namespace

// A TEST_P case runs only for the parameters its fixture is instantiated with, so a new TEST_P
// fixture needs a line like this one.
QLM_GROUP_KINDS(UserModuleTest);

} // namespace QLMUserModuleTest
