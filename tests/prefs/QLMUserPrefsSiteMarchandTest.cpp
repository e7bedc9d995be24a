/*
 * Drives the shop-site page of the preferences dialog as a user would, then checks what was saved.
 * The fixture installs an in-memory credential store for the length of a test and gives the group
 * two accounts. A test opens the dialog with OpenPage, edits controls found by their numeric ids,
 * and closes it with Press before it reads the record through Stored or the key through StoredKey.
 * The address and the key are followed separately, because the record holds the first while the
 * second belongs in the credential store.
 */
#include "business/invoicing/QLMShopOrdersImport.h"
#include "platform/CPCredentialStore.h"
#include "prefs/QLMUserPrefsSiteMarchandFormView.h"
#include "prefs/QLMUserPrefsTabFormView.h"
#include "records/UserCompteRecords.h"
#include "storage/CPResourceSet.h"
#include "tests/prefs/QLMPrefsFixture.h"

#include <gtest/gtest.h>

namespace {

using S = QLMUserSiteMarchandPrefs;

// These texts are compared whole with the page's notes, so a change of wording there has to be
// repeated here.
constexpr const char* kRefusal = "L'adresse du site marchand doit commencer par https:// (connexion sécurisée).";
constexpr const char* kKeyKept = "Une clé d'accès est enregistrée : laissez le champ vide pour la garder.";
constexpr const char* kNoKey = "Aucune clé d'accès n'est enregistrée.";

// Finds nothing and refuses to save. The output is cleared before false is returned, so a caller
// that reuses its secret text can't read a previous key from it.
class RefusingStore : public CPCredentialStore {
public:
    bool FindPassword(std::string_view, std::string_view, CPSecretText& password) override
    {
        password.Clear();
        return false;
    }
    bool StorePassword(std::string_view, std::string_view, std::string_view) override { return false; }
};

class SiteMarchandPage : public QLMPrefsTest {
protected:
    // Members are built in the order of their declaration, so store exists before fPrevious is
    // initialised and the exchange installs it.
    SiteMarchandPage() : fPrevious(CPSetCredentialStore(&store)) {}
    // The body runs before the members are destroyed, so the previous store is back in place
    // before this one goes away.
    ~SiteMarchandPage() override { CPSetCredentialStore(fPrevious); }

    void SetUp() override
    {
        OpenGroup();
        UserCompte compte;
        InitUserCompte(compte);
        Str255 name;
        // The ids 3 and 5 differ on purpose from the pop-up positions, 2 and 3, so a test can tell
        // a saved id from a saved position.
        for (const auto& [id, title] : {std::pair{ResID(3), "Courant"}, std::pair{ResID(5), "Paypal pro"}})
            group->GetRudavarSet()->AddResource(id, CPUTF8StringToPString(title, name), &compte,
                                                int32_t(sizeof(compte)));
    }
    QLMUserPrefsSiteMarchandFormView& OpenPage()
    {
        // The group's tab value 26 has to bring up page 9 of the dialog, and the form is then
        // fetched by that page number. dialog is replaced at each call, so Press and OKEnabled act
        // on the page opened last.
        group->SetPrefsDialogTab(26);
        dialog = QLMOpenUserPrefsDialog(*group);
        EXPECT_EQ(dialog->GetDataForm()->GetTab()->GetSelectedTab(), 9);
        auto* page = dialog->GetDataForm()->GetPageForm<QLMUserPrefsSiteMarchandFormView>(9);
        EXPECT_NE(page, nullptr);
        return *page;
    }
    static void Pick(CPFormViewRadioButton* radio)
    {
        // The value is set before the click is sent, so whatever the click triggers already finds
        // this button on.
        radio->SetIntValue(1);
        Click(radio);
    }
    // The pop-up's item as the user picks it.
    static void Choose(CPFormViewResSetPopUpButton* popUp, int16_t item)
    {
        // The qualified call sets the base pop-up's value, which is a position, whereas this
        // class's own value is a resource id: item 3 stands for account 5 in these tests.
        // ItemChosen then reports the choice.
        popUp->CPPopUpButton::SetIntValue(item);
        popUp->ItemChosen(item);
    }
    void Press(int32_t button) { Click(Find<CPFormViewButton>(*dialog->GetDataForm(), button)); }
    bool OKEnabled() { return Enabled(*dialog->GetDataForm(), 800); }
    S Stored()
    {
        S record;
        group->GetSiteMarchandPrefs(record);
        return record;
    }
    // Looks in the fixture's own store, even while another one is installed. The text is copied
    // out because key ends with this function.
    std::string StoredKey(const std::string& site)
    {
        CPSecretText key;
        store.FindPassword(site, "auth", key);
        return std::string(key.View());
    }
    static std::string Note(CPFormViewStaticText* text)
    {
        Str255 s;
        text->GetTitle(s);
        return UTF8(s);
    }
    // Puts the key in clear in the record, as an older file has it. The index 41 is a marker that
    // a save from the page must leave alone.
    void Store(const char* site, const char* clearKey, bool on = true)
    {
        S record;
        InitQLMUserSiteMarchandPrefs(record);
        record.Set(S::nelvo, uint8_t(on ? 1 : 0));
        record.SetText(S::nelvoWebSite, std::string_view(site));
        record.SetText(S::nelvoKey, std::string_view(clearKey));
        record.Set(S::nelvoIndex, 41);
        group->SetSiteMarchandPrefs(record);
    }

    CPMemoryCredentialStore store;
    QLMUserPrefsTabFormDialog* dialog = nullptr;

private:
    CPCredentialStore* fPrevious;
};

// The address as typed: refused with its message unless https, the
// untouched placeholder of an unused link excepted.
TEST_F(SiteMarchandPage, OnlyAnHttpsAddressIsAccepted)
{
    struct Case {
        const char* name;
        bool on;
        const char* site; // null: left as loaded
        bool accepted;
    };
    // The capitals row shows that the scheme is compared case-sensitively. The last row shows that
    // switching the link off excuses the untouched placeholder but not a typed http address.
    const Case cases[] = {
        {"https", true, "https://boutique.exemple.fr", true},
        {"plain http", true, "http://boutique.exemple.fr", false},
        {"capitals", true, "HTTPS://boutique.exemple.fr", false},
        {"no scheme", true, "boutique.exemple.fr", false},
        {"placeholder, link on", true, nullptr, false},
        {"placeholder, link off", false, nullptr, true},
        {"http typed, link off", false, "http://autre.exemple.fr", false},
    };
    for (const Case& c : cases) {
        // Each row starts from default preferences. Otherwise the placeholder rows would load the
        // https address saved by the first row and prove nothing.
        group->SetSiteMarchandPrefs([] {
            S fresh;
            InitQLMUserSiteMarchandPrefs(fresh);
            InitQLMUserSiteMarchandPrefsDefaults(fresh);
            return fresh;
        }());
        auto& page = OpenPage();
        Tick(Find<CPFormViewCheckBox>(page, 901), c.on);
        auto* site = Find<CPFormViewTextField>(page, 903);
        if (c.site)
            Type(site, c.site);
        Str255 message = {0};
        EXPECT_EQ(page.ValidateItems(message), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_FALSE(OKEnabled()) << c.name;
        }
        // The message is checked for typed addresses only; for the placeholder with the link on,
        // just the refusal is checked.
        if (!c.accepted && c.site) {
            EXPECT_EQ(Note(page.GetAddressNote()), kRefusal) << c.name;
        }
        if (c.accepted) {
            EXPECT_EQ(Note(page.GetAddressNote()), "") << c.name;
        }
        // Button 101 saves and 102 cancels. A refused row is cancelled, so nelvo must still read 0
        // afterwards even where the box was ticked.
        Press(c.accepted ? 101 : 102);
        const S stored = Stored();
        EXPECT_EQ(stored.Get(S::nelvo), c.accepted && c.on ? 1 : 0) << c.name;
        if (c.accepted && c.site) {
            EXPECT_EQ(UTF8(stored.Text(S::nelvoWebSite)), c.site) << c.name;
        }
    }
}

// The key goes to the credential store under the address, never into the
// record; an empty field keeps it, under the new address when that changes.
TEST_F(SiteMarchandPage, TheKeyLivesInTheCredentialStoreAndAnEmptyFieldKeepsIt)
{
    auto* page = &OpenPage();
    EXPECT_EQ(Note(page->GetKeyNote()), kNoKey);
    Tick(Find<CPFormViewCheckBox>(*page, 901), true);
    Type(Find<CPFormViewTextField>(*page, 903), "https://boutique.exemple.fr");
    // The accent and the ampersand would reveal a wrong encoding or an escape left in the key on
    // its way to the store.
    Type(Find<CPFormViewSecureTextField>(*page, 906), "clé-1&x");
    Press(101);
    EXPECT_EQ(UTF8(Stored().Text(S::nelvoKey)), "");
    EXPECT_EQ(StoredKey("https://boutique.exemple.fr"), "clé-1&x");

    page = &OpenPage();
    // The stored key isn't shown again: the field comes back empty and only the note tells that
    // there is one.
    EXPECT_EQ(TextOf(Find<CPFormViewSecureTextField>(*page, 906)), "");
    EXPECT_EQ(Note(page->GetKeyNote()), kKeyKept);
    // Changes something other than the key, so that the page is saved with the key field left
    // empty.
    Pick(Find<CPFormViewRadioButton>(*page, 909));
    Press(101);
    EXPECT_EQ(StoredKey("https://boutique.exemple.fr"), "clé-1&x");
    EXPECT_EQ(Stored().Get(S::nelvoFactures), 0);

    page = &OpenPage();
    // Only the address changes here. The key must then be found under the new address without
    // being typed again.
    Type(Find<CPFormViewTextField>(*page, 903), "https://nouvelle.exemple.fr");
    Press(101);
    EXPECT_EQ(StoredKey("https://nouvelle.exemple.fr"), "clé-1&x");
    Str255 key;
    // The record holds no key text, so the key can only come from the store, looked up by the
    // record's address.
    EXPECT_EQ(UTF8(QLMGetShopKey(Stored(), key)), "clé-1&x");
    EXPECT_EQ(UTF8(Stored().Text(S::nelvoKey)), "");

    page = &OpenPage();
    Type(Find<CPFormViewSecureTextField>(*page, 906), "cle-2");
    Press(101);
    EXPECT_EQ(StoredKey("https://nouvelle.exemple.fr"), "cle-2");
    EXPECT_TRUE(alerts.shown.empty()) << Alerts(alerts);
}

// A key an older file kept in clear moves to the store on saving; when the
// store refuses, a typed key is not kept in clear, the older one stays.
TEST_F(SiteMarchandPage, AStoreThatRefusesKeepsNoNewKeyInClear)
{
    Store("https://boutique.exemple.fr", "ancienne");
    auto* page = &OpenPage();
    // The note counts a key in clear as saved, though the credential store holds nothing yet.
    EXPECT_EQ(Note(page->GetKeyNote()), kKeyKept);
    Pick(Find<CPFormViewRadioButton>(*page, 909));
    Press(101);
    EXPECT_EQ(StoredKey("https://boutique.exemple.fr"), "ancienne");
    EXPECT_EQ(UTF8(Stored().Text(S::nelvoKey)), "");
    EXPECT_EQ(Stored().Get(S::nelvoIndex), 41);

    RefusingStore refusing;
    CPSetCredentialStore(&refusing);
    // The first half moved the key out of the record, so it is put back in clear before the
    // refusing store is tried.
    Store("https://boutique.exemple.fr", "ancienne");
    page = &OpenPage();
    Type(Find<CPFormViewSecureTextField>(*page, 906), "nouvelle");
    Press(101);
    // The typed key is dropped and the older one stays, so a failed save doesn't cost the user a
    // working key.
    EXPECT_EQ(UTF8(Stored().Text(S::nelvoKey)), "ancienne");
    EXPECT_NE(Alerts(alerts).find(Mac("n'a pas pu être enregistrée")), std::string::npos) << Alerts(alerts);

    // With no older key to fall back on, the field must stay empty rather than take the typed key.
    Store("https://boutique.exemple.fr", "");
    page = &OpenPage();
    Type(Find<CPFormViewSecureTextField>(*page, 906), "nouvelle");
    Press(101);
    EXPECT_EQ(UTF8(Stored().Text(S::nelvoKey)), "");
    // refusing ends with this body, so the fixture's store goes back in before that.
    CPSetCredentialStore(&store);
}

// The two accounts are chosen among the group's accounts, by id.
TEST_F(SiteMarchandPage, ThePaymentAccountsAreSavedAndShownAgain)
{
    Store("https://boutique.exemple.fr", "");
    auto* page = &OpenPage();
    auto* paypal = Find<CPFormViewResSetPopUpButton>(*page, 911);
    auto* others = Find<CPFormViewResSetPopUpButton>(*page, 913);
    ASSERT_NE(paypal, nullptr);
    // "Aucun compte", then the two accounts.
    EXPECT_EQ(paypal->GetFixedItemCount(), 1);
    // One fixed item and two accounts make 3 the last position.
    EXPECT_EQ(paypal->GetLastRecordItem(), 3);
    Str255 entry;
    paypal->GetItemText(1, entry);
    EXPECT_EQ(UTF8(entry), "Aucun compte");
    // 0 means that no account is chosen; it is an id, not a position.
    EXPECT_EQ(paypal->GetIntValue(), 0);
    // Position 3 is account 5 and position 2 is account 3, so saving positions instead of ids
    // would fail the checks below.
    Choose(paypal, 3);
    Choose(others, 2);
    Press(101);
    EXPECT_EQ(Stored().Get(S::nelvoComptePaypal), 5);
    EXPECT_EQ(Stored().Get(S::nelvoCompteOgone), 3);

    page = &OpenPage();
    // On a reopened page the value read back is the account's id, 5, although the item stands at
    // position 3.
    EXPECT_EQ(Find<CPFormViewResSetPopUpButton>(*page, 911)->GetIntValue(), 5);
    EXPECT_EQ(Find<CPFormViewResSetPopUpButton>(*page, 913)->GetIntValue(), 3);
    Press(102);
}

} // namespace
