// The faces the main windows see of a real company file and its accounts.
#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "app/QLMContainer.h"
#include "app/QLMContainerFaces.h"
#include "core/CPUnicode.h"
#include "documents/QLMSharedDocumentSets.h"
#include "group/QLMUserPreferences.h"
#include "records/UserCompteRecords.h"
#include "storage/CPResourceSet.h"
#include "platform/CPCredentialStore.h"
#include "platform/CPPreferences.h"
#include "tests/app/QLMTestSettingsFolder.h"
#include "tests/core/CPTestAlerts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class QLMContainerFacesTest : public ::testing::Test {
protected:
    QLMContainerFacesTest()
    {
        fContainer = std::make_unique<QLM6Container>(Spec("app"), "");
        fContainer->SetAssistants(&fAssistants);
        fContainer->Start();
    }
    ~QLMContainerFacesTest() override { fContainer.reset(); }

    CPFileSpec Spec(const std::string& name) const { return fFolder.Spec(name); }

    QLMTestSettingsFolder fFolder{"qlm-faces-"};
    const fs::path& fDir = fFolder.Path();
    CPRecordingPresenter fPresenter;
    QLMContainerAssistants fAssistants;
    std::unique_ptr<QLM6Container> fContainer;
};

TEST_F(QLMContainerFacesTest, GroupKeepsTheLeftSplitInRecord128)
{
    ASSERT_TRUE(fContainer->OpenGroup(Spec("Maison.soc"), true, false));
    QLMMainWindowGroup* face = fContainer->GetCurrentGroup();
    ASSERT_NE(face, nullptr);
    int32_t position = 0;
    EXPECT_FALSE(face->GetLeftSplitterPosition(position)) << "a new group has no divider of its own";
    face->SetLeftSplitterPosition(333);
    ASSERT_TRUE(face->GetLeftSplitterPosition(position));
    EXPECT_EQ(position, 333);

    // The stored bytes: the flag 1, then the position.
    CPResourceSet* set = fContainer->GetGroup()->GetModuleDisplayPrefsSet();
    ASSERT_NE(set, nullptr);
    QLMModuleDisplayPrefs record;
    ASSERT_TRUE(set->TryReadResource(128, &record, int32_t(sizeof(record))));
    EXPECT_EQ(record.Get(QLMModuleDisplayPrefs::visible), 1);
    EXPECT_EQ(record.Get(QLMModuleDisplayPrefs::displayID), 333);

    fContainer->CloseGroup();
    ASSERT_TRUE(fContainer->OpenGroup(Spec("Maison.soc"), true, false));
    position = 0;
    ASSERT_TRUE(fContainer->GetCurrentGroup()->GetLeftSplitterPosition(position));
    EXPECT_EQ(position, 333) << "the divider comes back with the file";
}

TEST_F(QLMContainerFacesTest, CompteFaceAnswersFromTheAccount)
{
    ASSERT_TRUE(fContainer->OpenGroup(Spec("Maison.soc"), true, false));
    QLMCompte* compte = nullptr;
    ASSERT_TRUE(fContainer->CreateCompte(compte, false, Spec("Courant.cpt")));
    ASSERT_EQ(fContainer->CountOpenRudavar(), 1);
    QLMMainWindowCompte* face = fContainer->GetOpenCompteAt(1);
    ASSERT_NE(face, nullptr);

    EXPECT_FALSE(face->HasTitres()) << "a new account keeps no securities";
    compte->SetTitres(true, false);
    EXPECT_TRUE(face->HasTitres());
    EXPECT_EQ(face->GetKind(), compte->GetType());
    std::vector<std::string> sheets = {"stale"};
    EXPECT_TRUE(face->GetFilterSheetNames(sheets));
    EXPECT_TRUE(sheets.empty());

    CPHierViewItemStates states;
    EXPECT_FALSE(face->ReadOutlineState(states));
    CPHierViewItemState state;
    state.id = 2900;
    state.expanded = true;
    states.AddItem(state);
    state.id = 2000;
    states.AddItem(state);
    face->WriteOutlineState(states);
    CPHierViewItemStates back;
    ASSERT_TRUE(face->ReadOutlineState(back));
    ASSERT_EQ(back.GetCount(), 2u);
    back.GetItem(1, state);
    EXPECT_EQ(state.id, 2900);
    EXPECT_TRUE(state.expanded);
    back.GetItem(2, state);
    EXPECT_EQ(state.id, 2000);
}

// A register of an account of the real group hears the group ('USER'), a
// change of the group's currencies and the container ('CONT'), reads the
// group's currencies, and passes the commands it does not know on to the group.
TEST_F(QLMContainerFacesTest, ARegisterHearsTheGroupItsCurrenciesAndTheContainerAndReachesTheGroupsCommands)
{
    // The register's own 'MODU' 1, which it sends each time it shows its currency again.
    struct ModuleMessages : CPListener {
        void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
        {
            if (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged)
                ++currencyChanges;
        }
        int currencyChanges = 0;
    } modules;

    ASSERT_TRUE(fContainer->OpenGroup(Spec("Maison.soc"), true, false));
    QLMUserPreferences& group = *fContainer->GetGroup();
    QLMCompte* compte = nullptr;
    ASSERT_TRUE(fContainer->CreateCompte(compte, false, Spec("Courant.cpt")));
    auto list = std::make_unique<QLMCompteList>(*compte);
    list->AddListener(&modules);
    list->OpenList(nullptr);
    CPBroadcaster* container = fContainer->GetCompteContainer().GetContainerBroadcaster();
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->HasListener(list.get()));
    EXPECT_TRUE(group.HasListener(list.get())) << "the group's 'USER' messages";
    EXPECT_TRUE(group.GetDevisesSet()->HasListener(list.get()));

    // A currency added to the group: the register shows its currency again, and reads the new one.
    const int16_t before = group.CountDevises();
    int changes = modules.currencyChanges;
    Devise devise;
    InitDevise(devise);
    devise.Set(Devise::taux, 0.9);
    devise.Set(Devise::base, 1.0);
    devise.SetText(Devise::monnaie, std::string_view("Dollar US"));
    devise.SetText(Devise::symbol, std::string_view("$"));
    CPResourceSet& devises = *group.GetDevisesSet();
    Str255 code;
    devises.AddResource(devises.NewUniqueId(), CPSetPString(code, "USD "), &devise, int32_t(sizeof devise));
    EXPECT_GT(modules.currencyChanges, changes) << "'MODU' 1 after the group's currencies changed";
    ASSERT_EQ(group.CountDevises(), before + 1);
    list->SetCurrency(DeviseCode::FromText("USD "));
    EXPECT_EQ(list->GetCurrencyId(), before + 1);
    Str255 name;
    list->GetCurrencyName(name);
    EXPECT_EQ(CPPStringToUTF8String(name), "Dollar US");

    // The container's 'CONT' 1 (a group opened): the register listens again and shows its currency again.
    changes = modules.currencyChanges;
    container->BroadcastMessage(kQLMContainerMessage, 1, &group);
    EXPECT_GT(modules.currencyChanges, changes);
    EXPECT_TRUE(group.HasListener(list.get()));

    // Commands neither the register nor the account knows end at the group.
    bool enabled = false;
    bool marked = false;
    ASSERT_TRUE(list->GetCommandStatus(2004, enabled, marked)) << "the new-group assistant";
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(list->GetCommandStatus(2400, enabled, marked)) << "synchronising";
    EXPECT_FALSE(enabled) << "a new group does not synchronise";
    EXPECT_TRUE(list->DoCommand(2023)) << "accepted by the group";
    EXPECT_FALSE(list->DoCommand(64999)) << "known to nobody";
    list.reset();
}

// The group's outline state, record 10039 of its preferences: 16 bytes a
// header, the filler 0xFF after an id whose low byte is 0x80 or more.
TEST_F(QLMContainerFacesTest, GroupOutlineStateIsStoredAsSixteenBytesAHeader)
{
    ASSERT_TRUE(fContainer->OpenGroup(Spec("Maison.soc"), true, false));
    QLMMainWindowGroup* face = fContainer->GetCurrentGroup();
    ASSERT_NE(face, nullptr);
    CPResourceSet* set = fContainer->GetGroup()->GetPreferencesSet();
    ASSERT_NE(set, nullptr);
    CPHierViewItemStates states;
    CPHierViewItemState state;
    state.id = 2000;
    state.expanded = true;
    states.AddItem(state);
    face->WriteOutlineState(states);
    ASSERT_EQ(set->GetResourceSize(10039), 16u);
    unsigned char bytes[16] = {};
    ASSERT_TRUE(set->TryReadResource(10039, bytes, 16));
    const unsigned char expected[16] = {0x00, 0x00, 0x07, 0xD0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 16), std::vector<unsigned char>(expected, expected + 16));
    CPHierViewItemStates back;
    ASSERT_TRUE(face->ReadOutlineState(back));
    ASSERT_EQ(back.GetCount(), 1u);
    back.GetItem(1, state);
    EXPECT_EQ(state.id, 2000);
    EXPECT_TRUE(state.expanded);

    // Nothing expanded: the record is there, with no header in it.
    CPHierViewItemStates none;
    face->WriteOutlineState(none);
    EXPECT_EQ(set->GetResourceSize(10039), 0u);
    EXPECT_TRUE(face->ReadOutlineState(back));
    EXPECT_EQ(back.GetCount(), 0u);
}

// "Retirer de la liste" of an account takes its reference out of the group, never its file.
TEST_F(QLMContainerFacesTest, RemovingAnAccountFromTheGroupLeavesItsFile)
{
    ASSERT_TRUE(fContainer->OpenGroup(Spec("Maison.soc"), true, false));
    QLMCompte* compte = nullptr;
    ASSERT_TRUE(fContainer->CreateCompte(compte, false, Spec("Courant.cpt")));
    fContainer->GetGroup()->AddCompte(Spec("Courant.cpt"), 0);
    QLMMainWindowGroup* face = fContainer->GetCurrentGroup();
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->GetCompteCount(), 1);
    EXPECT_FALSE(face->HasLinkedFactures(1));
    face->RemoveCompte(1, false);
    EXPECT_EQ(face->GetCompteCount(), 0);
    EXPECT_TRUE(fs::is_regular_file(fDir / "Courant.cpt"));
}

// What the factory asks before a display of use 1 (every account) is built.
TEST_F(QLMContainerFacesTest, TheClosedAccountsOfAUseAreOpenedForADisplay)
{
    ASSERT_TRUE(fContainer->OpenGroup(Spec("Maison.soc"), true, false));
    QLMUserPreferences& group = *fContainer->GetGroup();
    for (const char* name : {"Courant.cpt", "Livret.cpt"}) {
        QLMCompte* compte = nullptr;
        ASSERT_TRUE(fContainer->CreateCompte(compte, false, Spec(name)));
        group.AddCompte(Spec(name), 0);
    }
    fContainer->CloseAllRudavar();
    ASSERT_FALSE(group.AreRudavarOfKindOpen(1));
    fContainer->GetCurrentGroup()->OpenAllRudavarFor(1);
    EXPECT_TRUE(group.AreRudavarOfKindOpen(1));
}

} // namespace

namespace {

// The shop displays take the group's online-shop address from its face.
TEST_F(QLMContainerFacesTest, GroupAnswersItsShopAddress)
{
    ASSERT_TRUE(fContainer->OpenGroup(Spec("Boutique.soc"), true, false));
    const auto* shop = dynamic_cast<const QLMMainWindowShopSite*>(fContainer->GetCurrentGroup());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetShopAddress(), "http://www.exemple.fr") << "a new group's shop settings";
    QLMUserSiteMarchandPrefs prefs;
    fContainer->GetGroup()->GetSiteMarchandPrefs(prefs);
    CPUTF8StringToPString("https://boutique.example/Café", prefs.Text(QLMUserSiteMarchandPrefs::nelvoWebSite));
    fContainer->GetGroup()->SetSiteMarchandPrefs(prefs);
    EXPECT_EQ(shop->GetShopAddress(), "https://boutique.example/Café");
}

} // namespace
