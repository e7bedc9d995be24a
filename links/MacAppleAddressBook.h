// The system address book on this platform: the desktop's own contacts
// (Evolution Data Server's default address book, cards in vCard 3.0) or,
// where no such store runs, a folder of vCard 4.0 files (RFC 6350), one a
// contact, named after its UID ("Contacts" in XDG_DATA_HOME by default), as
// desktop address books and phones exchange them. A company is a card of
// KIND:org. Cards of other programs are read in vCard 2.1, 3.0 and 4.0; a
// card's own lines that the book does not use are written back as they
// were. Events and links between entries are not offered.
#pragma once

#include "links/CPAddressBook.h"
#include "core/CPFilePath.h"
#include "platform/CPContactCards.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One value of a multi-value property (a phone, an e-mail, an address's
// fields) with its label, the vCard TYPE ("work,voice", "cell", "home").
struct MacAppleMultiValue {
    std::string value;
    std::string label;
    std::string identifier;
    // An address's fields by key: "street", "city", "state", "zip", "country".
    std::map<std::string, std::string> fields;
};

// A card as the book keeps it, texts in UTF-8.
struct MacApplePerson {
    std::string uid;
    bool company = false;
    std::map<std::string, std::string> values; // "first", "last", "org", "url", "SIREN", "note"
    std::vector<MacAppleMultiValue> phones, emails, addresses;
    // The card's other lines, as they were read.
    std::vector<std::string> others;
    // Where the card is kept: its file or its key in the desktop's store;
    // empty until it is first written.
    std::string key;
    bool inBook = false;
    bool removed = false;
    bool dirty = false;
};

class MacAppleAddressBook;

class MacAppleAddressBookSelection : public CPAddressBookSelection {
public:
    MacAppleAddressBookSelection(MacAppleAddressBook& book, std::vector<MacApplePerson*> people);
    intptr_t CountEntries() override { return intptr_t(fPeople.size()); }
    bool GetEntryAt(intptr_t index, CPAddressBookRef& ref, CPAddressBookEntry** entry) override;

private:
    std::vector<MacApplePerson*> fPeople;
};

class MacAppleAddressBookEntry : public CPAddressBookEntry {
public:
    MacAppleAddressBookEntry(MacAppleAddressBook& book, MacApplePerson& person, bool isNew);

    StringPtr GetUniqueId(StringPtr out) override;
    CPAddressBookRef GetReference() override { return reinterpret_cast<CPAddressBookRef>(&fPerson); }
    uint32_t GetKind() override { return fPerson.company ? kCPABCompany : kCPABPerson; }
    void SetKind(uint32_t kind) override;
    bool GetField(uint32_t code, StringPtr out) override;
    bool SetField(uint32_t code, ConstStringPtr text) override;
    bool Save() override;

    intptr_t CountAddresses() override { return intptr_t(fPerson.addresses.size()); }
    bool GetAddressAt(intptr_t index, CPAddressBookAddress*& out) override;
    bool FindAddressOfKind(uint32_t kind, CPAddressBookAddress*& out) override;
    bool FindAddressByName(ConstStringPtr name, CPAddressBookAddress*& out) override;
    bool NewAddress(uint32_t kind, CPAddressBookAddress*& out) override;
    bool RemoveAddressAt(intptr_t index) override;

    intptr_t CountPhones() override { return intptr_t(fPhones.size()); }
    bool GetPhoneAt(intptr_t index, uint32_t& kind, StringPtr label, StringPtr number) override;
    bool SetPhoneAt(intptr_t index, uint32_t kind, ConstStringPtr label, ConstStringPtr number) override;
    bool AddPhone(uint32_t kind, ConstStringPtr label, ConstStringPtr number) override;
    bool RemovePhoneAt(intptr_t index) override;
    StringPtr GetPhoneKindLabel(uint32_t kind, StringPtr out) override;

    intptr_t CountEmails() override { return intptr_t(fEmails.size()); }
    bool GetEmailAt(intptr_t index, uint32_t& kind, StringPtr label, StringPtr address) override;
    bool SetEmailAt(intptr_t index, uint32_t kind, ConstStringPtr label, ConstStringPtr address) override;
    bool AddEmail(uint32_t kind, ConstStringPtr label, ConstStringPtr address) override;
    bool RemoveEmailAt(intptr_t index) override;
    StringPtr GetEmailKindLabel(uint32_t kind, StringPtr out) override;

    bool ClearNote() override;
    bool SetNote(ConstStringPtr text) override;
    bool AppendNote(ConstStringPtr text, bool putFirst) override;

    MacApplePerson& GetPerson() { return fPerson; }
    MacAppleAddressBook& GetBook();

private:
    MacApplePerson& fPerson;
    bool fNew;
    std::map<std::string, std::string> fPending;
    std::vector<MacAppleMultiValue> fPhones, fEmails;
};

class MacAppleAddressBookAddress : public CPAddressBookAddress {
public:
    MacAppleAddressBookAddress(MacAppleAddressBook& book, MacAppleAddressBookEntry& entry,
                               const MacAppleMultiValue& value);
    bool GetField(uint32_t code, StringPtr out) override;
    bool SetField(uint32_t code, ConstStringPtr text) override;
    bool Save() override;

private:
    MacAppleAddressBookEntry& fOwner;
    MacAppleMultiValue fValue;
};

class MacAppleAddressBook : public CPAddressBook {
public:
    // The cards of a folder of vCard files.
    explicit MacAppleAddressBook(const CPFileSpec& folder);
    // The cards of the desktop's store, or of another place.
    explicit MacAppleAddressBook(std::unique_ptr<CPContactCards> cards);
    // "Contacts" in XDG_DATA_HOME (~/.local/share without it); false when there is no home.
    static bool GetDefaultFolder(CPFileSpec& out);

    uint32_t GetKind() override { return kCPAddressBookSystem; }
    uint32_t GetEntryModel() override { return kCPAddressBookSeparateModel; }
    bool IsAvailable() override { return true; }
    // Reads every card (a folder is made when missing); a card without UID
    // is given one that stays the same from one reading to the next.
    bool Open(ConstStringPtr user, ConstStringPtr password) override;
    void Close() override;
    intptr_t CountEntries(uint32_t selector) override;
    bool GetEntryAt(uint32_t selector, intptr_t index, CPAddressBookRef& ref, CPAddressBookEntry** entry) override;
    // A null reference when no card has that UID; true.
    bool FindEntryById(ConstStringPtr id, CPAddressBookRef& ref) override;
    bool GetEntry(CPAddressBookRef ref, CPAddressBookEntry*& out) override;
    bool NewEntry(uint32_t kind, CPAddressBookEntry*& out) override;
    // Its file goes at the next SaveBook.
    bool RemoveEntry(CPAddressBookRef ref) override;
    bool SelectAll(uint32_t selector, CPAddressBookSelection*& out, intptr_t limit) override;
    // First name, last name, company, city or postal code; equal to or
    // beginning with the text, case ignored.
    bool FindEntries(uint32_t selector, uint32_t field, uint32_t comparison, ConstStringPtr text,
                     CPAddressBookSelection*& out, intptr_t limit) override;

    // Writes the changed cards (a file replaced by a rename) and removes the
    // removed ones; a refusal of the desktop's store tells the user
    // "Impossible d'accéder à ^1 !" with the book's name, and the cards
    // refused stay to be written.
    virtual bool SaveBook();
    // No card is marked as the user's own here: a null reference.
    virtual bool GetMe(CPAddressBookRef& ref);

    MacApplePerson& MakePerson();
    std::string MakeIdentifier();
    // The card's text as SaveBook writes it, in vCard 4.0 or 3.0.
    static std::string MakeCard(const MacApplePerson& person, int version = 4);
    // A card's text read; false when it is not one vCard. A card without
    // UID reads with an empty one.
    static bool ReadCard(std::string_view text, MacApplePerson& out);
    CPContactCards& GetCards() { return *fCards; }

private:
    std::vector<MacApplePerson*> People();

    std::unique_ptr<CPContactCards> fCards;
    bool fOpen = false;
    uint32_t fCounter = 0;
    std::vector<std::unique_ptr<MacApplePerson>> fPeople;
};
