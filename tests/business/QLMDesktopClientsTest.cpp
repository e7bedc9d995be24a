// Clients and the desktop's own contacts, in a private Evolution Data
// Server: a contact another program made there (accents, two addresses, a
// company card) is chosen as a client with its fields; a client written to
// the book reads back from the store, and python3-vobject reads the store's
// cards as the program wrote them.
#include "business/invoicing/QLMAddressBookExchange.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "links/MacAppleAddressBook.h"
#include "links/QLMDesktopLinks.h"
#include "records/UserTiers.h"
#include "records/UserTiersRecords.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/platform/CPDesktopTestSession.h"

#include <libebook/libebook.h>

#include <memory>

namespace file_qlm_desktop_clients_test {

using T = UserTiers;
using A = FactureAddress;

// Record texts are Mac Roman while the expected literals are UTF-8, so fields go through this
// before they are compared.
std::string UTF8(std::string_view macRoman) { return CPMacRomanBytesToUTF8(macRoman); }

// The exchange over the desktop's book; the user picks the contact of a UID.
class DesktopExchange : public QLMAddressBookExchange {
public:
    explicit DesktopExchange(const CPFileSpec& cards) : fCards(cards) {}
    std::string pick;

protected:
    // Ignores the link and the name it is given and opens the desktop's book each time. The
    // release() gives up ownership, so whoever calls OpenBook receives a raw pointer to look
    // after.
    CPAddressBook* OpenBook(const QLMExternLink&, ConstStringPtr) override
    {
        return QLMOpenSystemAddressBook(&fCards).release();
    }
    // Replaces the user's choice with a lookup of pick, which must therefore be set before Import
    // runs. A UID that is not found, or a lookup that leaves a zero reference, counts as no
    // choice.
    bool ChooseEntry(QLMUserPreferences&, CPAddressBook& book, ConstStringPtr, CPAddressBookRef& ref) override
    {
        Str255 id;
        return book.FindEntryById(CPUTF8StringToPString(pick, id), ref) && ref != 0;
    }

private:
    CPFileSpec fCards;
};

class DesktopStoreClients : public ::testing::Test {
protected:
    // A failed assertion here skips the test body but not TearDown, which is why client starts
    // null and is checked there.
    void SetUp() override
    {
        store = CPTestDesktopStore();
        ASSERT_NE(store, nullptr);
        std::string error;
        ESource* source = store->RefDefaultAddressBook();
        ASSERT_NE(source, nullptr);
        // The -1 asks not to wait for the backend to reach its connected state.
        EClient* made = e_book_client_connect_sync(source, -1, nullptr, nullptr);
        // Released before the result is checked, so a failed connection does not leak the source.
        g_object_unref(source);
        ASSERT_NE(made, nullptr);
        client = E_BOOK_CLIENT(made);
    }
    void TearDown() override
    {
        if (client)
            g_object_unref(client);
    }
    // A contact as another program makes it, through EContact; its UID.
    std::string Add(EContact* contact)
    {
        // The server assigns the UID and the caller frees it. If the call fails it stays null and
        // the result is an empty string. The contact's reference is given up here too, so a test
        // must not use the contact after Add.
        gchar* uid = nullptr;
        EXPECT_TRUE(e_book_client_add_contact_sync(client, contact, E_BOOK_OPERATION_FLAG_NONE, &uid, nullptr, nullptr));
        g_object_unref(contact);
        std::string out = uid ? uid : "";
        g_free(uid);
        return out;
    }
    // Appends a raw vCard attribute with its TYPE, so the card keeps the order of the calls. The
    // attribute takes over the parameter and the contact takes over the attribute, so nothing is
    // freed here.
    static void AddTyped(EContact* contact, const char* name, const char* type, const char* value)
    {
        EVCardAttribute* attribute = e_vcard_attribute_new(nullptr, name);
        e_vcard_attribute_add_param_with_value(attribute, e_vcard_attribute_param_new(EVC_TYPE), type);
        e_vcard_append_attribute_with_value(E_VCARD(contact), attribute, value);
    }
    static void SetAddress(EContact* contact, EContactField field, const char* street, const char* city,
                           const char* code)
    {
        EContactAddress* address = e_contact_address_new();
        // The strings are duplicated because e_contact_address_free frees each of them. The
        // contact keeps its own copy of the address, so this one can go at once.
        address->street = g_strdup(street);
        address->locality = g_strdup(city);
        address->code = g_strdup(code);
        address->country = g_strdup("France");
        e_contact_set(contact, field, address);
        e_contact_address_free(address);
    }

    CPDesktopStore* store = nullptr;
    EBookClient* client = nullptr;
    CPTemporaryFolder folder;
    // Collects the alerts shown while a test runs; both tests expect none.
    CPRecordingPresenter presenter;
};

TEST_F(DesktopStoreClients, AContactOfTheDesktopIsChosenAsAClientWithItsFields)
{
    EContact* person = e_contact_new();
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the "e" would become part of \xA9.
    e_contact_set(person, E_CONTACT_GIVEN_NAME, "Ren\xC3\xA9" "e");
    e_contact_set(person, E_CONTACT_FAMILY_NAME, "Lef\xC3\xA8vre");
    e_contact_set(person, E_CONTACT_FULL_NAME, "Ren\xC3\xA9" "e Lef\xC3\xA8vre");
    e_contact_set(person, E_CONTACT_ORG, "Boulangerie Lef\xC3\xA8vre & Fils");
    e_contact_set(person, E_CONTACT_PHONE_BUSINESS, "02 38 00 00 01");
    e_contact_set(person, E_CONTACT_PHONE_MOBILE, "06 11 22 33 44");
    e_contact_set(person, E_CONTACT_PHONE_BUSINESS_FAX, "02 38 00 00 02");
    // HOME goes in before WORK on purpose. The client must still get the work address, which shows
    // that the type decides and not the order in the card.
    AddTyped(person, EVC_EMAIL, "HOME", "renee@maison.example");
    AddTyped(person, EVC_EMAIL, "WORK", "renee@boulangerie.example");
    // The line break in the street separates two address lines: "12 rue de l'Église" is expected
    // in adresse1 and "Bâtiment B" in adresse2.
    SetAddress(person, E_CONTACT_ADDRESS_WORK, "12 rue de l'\xC3\x89glise\nB\xC3\xA2timent B", "Orl\xC3\xA9" "ans",
               "45000");
    SetAddress(person, E_CONTACT_ADDRESS_HOME, "3 all\xC3\xA9" "e des Tilleuls", "Olivet", "45160");
    const std::string renee = Add(person);
    EContact* company = e_contact_new();
    e_contact_set(company, E_CONTACT_ORG, "Minoterie du Loiret");
    e_contact_set(company, E_CONTACT_FULL_NAME, "Minoterie du Loiret");
    // A company has no person's name (the store would make one of its full name).
    EContactName* none = e_contact_name_new();
    e_contact_set(company, E_CONTACT_NAME, none);
    e_contact_name_free(none);
    // Marks the card as an organisation; Import is expected to report kCPABCompany for it and
    // kCPABPerson for the other.
    e_vcard_append_attribute_with_value(E_VCARD(company), e_vcard_attribute_new(nullptr, "KIND"), "org");
    SetAddress(company, E_CONTACT_ADDRESS_WORK, "Route de Blois", "Meung-sur-Loire", "45130");
    const std::string minoterie = Add(company);

    DesktopExchange exchange(folder.Spec("Contacts"));
    // The container and services are declared before the group, so they are destroyed after it.
    QLMTestUserContainer container;
    QLMUserServices services;
    services.container = &container;
    const std::unique_ptr<QLMUserPreferences> group =
        MakeTestGroup(QLMTestGroupKind::kInMemory, services, folder.Path());
    QLMExternLink link;
    link.Clear();
    // What Import must give for one contact. The kind also tells which of the two returned ids has
    // to hold the UID.
    struct Chosen {
        std::string uid;
        OSType kind;
        const char* societe;
        const char* nom;
        const char* street;
        const char* street2;
        const char* city;
    };
    // The company's empty nom and street2 are checked too: a company must not gain a person's name
    // or a second address line.
    for (const Chosen& c : {Chosen{renee, kCPABPerson, "Boulangerie Lef\xC3\xA8vre & Fils", "Lef\xC3\xA8vre",
                                   "12 rue de l'\xC3\x89glise", "B\xC3\xA2timent B", "Orl\xC3\xA9" "ans"},
                            Chosen{minoterie, kCPABCompany, "Minoterie du Loiret", "", "Route de Blois", "",
                                   "Meung-sur-Loire"}}) {
        // ChooseEntry reads this during Import, so it has to be set first.
        exchange.pick = c.uid;
        UserTiers tiers;
        InitUserTiers(tiers);
        OSType kind = 0;
        Str255 personId = {0}, companyId = {0};
        ASSERT_TRUE(exchange.Import(*group, link, CPPString("Contacts"), CPPString("Client"), kind, personId,
                                    companyId, tiers))
            << c.uid;
        EXPECT_EQ(kind, c.kind) << c.uid;
        const FactureAddress billing = tiers.Get(T::facturation);
        EXPECT_EQ(UTF8(billing.TextView(A::societe)), c.societe);
        EXPECT_EQ(UTF8(tiers.TextView(T::nom)), c.nom);
        EXPECT_EQ(UTF8(billing.TextView(A::adresse1)), c.street) << "the first address";
        EXPECT_EQ(UTF8(billing.TextView(A::adresse2)), c.street2);
        EXPECT_EQ(UTF8(billing.TextView(A::ville)), c.city);
        EXPECT_EQ(UTF8(billing.TextView(A::pays)), "France");
        // A person's UID comes back in personId and a company's in companyId.
        EXPECT_EQ(CPPStringToUTF8String(c.kind == kCPABPerson ? personId : companyId), c.uid)
            << "tied by the store's UID";
        // The first name, phones, fax and email were set on the person's card only.
        if (c.kind != kCPABPerson)
            continue;
        EXPECT_EQ(UTF8(tiers.TextView(T::prenom)), "Ren\xC3\xA9" "e");
        EXPECT_EQ(UTF8(tiers.TextView(T::telephone)), "02 38 00 00 01");
        EXPECT_EQ(UTF8(tiers.TextView(T::portable)), "06 11 22 33 44");
        EXPECT_EQ(UTF8(tiers.TextView(T::fax)), "02 38 00 00 02");
        EXPECT_EQ(UTF8(tiers.TextView(T::email)), "renee@boulangerie.example") << "the work address first";
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(presenter.shown.empty()) << presenter.shown.front();
}

TEST_F(DesktopStoreClients, AClientWrittenToTheBookReadsBackFromTheStore)
{
    UserTiers tiers;
    InitUserTiers(tiers);
    // This is a copy: the edits below reach the client only through the Set that follows them.
    FactureAddress billing = tiers.Get(T::facturation);
    // Mac Roman: 0x8E "é", 0x8F "è", 0x89 "â".
    billing.SetText(A::societe, std::string_view("Caf\x8E de la Gare"));
    billing.SetText(A::adresse1, std::string_view("1 place de la Gare"));
    billing.SetText(A::adresse2, std::string_view("B\x89timent A"));
    billing.SetText(A::cp, std::string_view("45000"));
    // Split for the same reason as the UTF-8 literals: the "a" of "ans" is a hex digit and would
    // be read into \x8E.
    billing.SetText(A::ville, std::string_view("Orl\x8E" "ans"));
    billing.SetText(A::pays, std::string_view("France"));
    tiers.Set(T::facturation, billing);
    tiers.SetText(T::nom, std::string_view("Ch\x8Ene"));
    tiers.SetText(T::prenom, std::string_view("Ag\x8Fs"));
    tiers.SetText(T::telephone, std::string_view("02 38 11 11 11"));
    tiers.SetText(T::portable, std::string_view("06 22 22 22 22"));
    tiers.SetText(T::email, std::string_view("agnes@cafe.example"));
    // Expected further down as the x-siren entry of the store's cards.
    tiers.SetText(T::siren, std::string_view("123456789"));

    DesktopExchange exchange(folder.Spec("Contacts"));
    QLMExternLink link;
    link.Clear();
    Str255 personId = {0}, companyId = {0};
    // One client becomes two cards, a person and a company, and each id must come back filled.
    ASSERT_TRUE(exchange.Add(tiers, link, CPPString("Contacts"), personId, companyId));
    // Byte 0 of a Pascal string is its length, so this checks that the id is not empty.
    ASSERT_NE(personId[0], 0);
    ASSERT_NE(companyId[0], 0);
    EXPECT_TRUE(presenter.shown.empty()) << presenter.shown.front();

    EContact* got = nullptr;
    const std::string person = CPPStringToUTF8String(personId);
    // Read through the fixture's own connection and not through the exchange, so the check does
    // not rely on the code that wrote the card.
    ASSERT_TRUE(e_book_client_get_contact_sync(client, person.c_str(), &got, nullptr, nullptr));
    // e_contact_get_const returns text that belongs to the contact, valid until the g_object_unref
    // below.
    EXPECT_STREQ(static_cast<const char*>(e_contact_get_const(got, E_CONTACT_FAMILY_NAME)), "Ch\xC3\xA9ne");
    EXPECT_STREQ(static_cast<const char*>(e_contact_get_const(got, E_CONTACT_GIVEN_NAME)), "Ag\xC3\xA8s");
    EXPECT_STREQ(static_cast<const char*>(e_contact_get_const(got, E_CONTACT_PHONE_BUSINESS)), "02 38 11 11 11")
        << "a work phone as the desktop's books read it";
    EXPECT_STREQ(static_cast<const char*>(e_contact_get_const(got, E_CONTACT_PHONE_MOBILE)), "06 22 22 22 22");
    // Unlike the constant getter, e_contact_get returns a new address that must be freed here.
    auto* address = static_cast<EContactAddress*>(e_contact_get(got, E_CONTACT_ADDRESS_WORK));
    ASSERT_NE(address, nullptr);
    // The reverse of the import: adresse1 and adresse2 are joined by a line break into one street.
    EXPECT_STREQ(address->street, "1 place de la Gare\nB\xC3\xA2timent A");
    EXPECT_STREQ(address->locality, "Orl\xC3\xA9" "ans");
    EXPECT_STREQ(address->code, "45000");
    e_contact_address_free(address);
    g_object_unref(got);

    // The server can answer before its file holds the new card, so the text is read again until
    // the person's UID appears in it.
    const std::string cards = CPTestWaitForStoreFile(CPTestReadStoreContacts, [&](const std::string& text) {
        return text.find("UID " + person) != std::string::npos;
    });
    EXPECT_EQ(cards.find("ERROR"), std::string::npos) << cards;
    // Each entry is searched for in the whole text, whichever card it comes from. The street's
    // line break is expected there as a backslash and an "n", hence the doubled backslash.
    for (const std::string& expected :
         {"UID " + person, std::string("n=Ch\xC3\xA9ne|Ag\xC3\xA8s"), std::string("tel=work,voice|02 38 11 11 11"),
          std::string("tel=cell|06 22 22 22 22"), std::string("email=work|agnes@cafe.example"),
          std::string("adr=work|1 place de la Gare\\nB\xC3\xA2timent A|Orl\xC3\xA9" "ans|45000|France"),
          "UID " + CPPStringToUTF8String(companyId), std::string("org=Caf\xC3\xA9 de la Gare"),
          std::string("x-siren=123456789")})
        EXPECT_NE(cards.find(expected), std::string::npos) << expected << "\n" << cards;
}

} // namespace file_qlm_desktop_clients_test
