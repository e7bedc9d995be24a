// A third party exchanged with an address book: an in-memory book that keeps
// what it is given, then the SOAP client against the links tests' loopback
// server; the history events; the contact chooser's searches and dialog.
#include "business/invoicing/QLMAddressBookExchange.h"

#include "business/invoicing/QLMAddressBookContactChooser.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "group/QLMUserLinks.h"
#include "links/CPSOAPAddressBook.h"
#include "links/QLMAddressBookHistory.h"
#include "platform/CPCredentialStore.h"
#include "platform/CPSOAPHttpTransport.h"
#include "records/UserTiers.h"
#include "records/UserTiersRecords.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/core/CPTestAuthority.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "tests/group/QLMTestUserFile.h"
#include "group/QLMUserExternLinksSet.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable. The spawned Python server receives it
// as its environment.
extern char** environ;

namespace file_qlm_address_book_exchange_test {

namespace fs = std::filesystem;
using T = UserTiers;
using A = FactureAddress;

// Copies the bytes as they are, without conversion; the result is still Mac Roman. Accented text
// has to go through Utf8 before it is compared with the literals here.
std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }
std::string Utf8(const std::string& mac) { return CPMacRomanBytesToUTF8(mac); }

// --- A book that keeps its entries in memory

struct StoredAddress {
    uint32_t kind = 0;
    // Keyed by field code. A field that was never set is absent, which differs from one set to an
    // empty text.
    std::map<uint32_t, std::string> fields;
};
struct Stored {
    uint32_t kind = 0;
    std::map<uint32_t, std::string> fields;
    // Kind and value pairs in order of entry. They are lists because callers address them by
    // position, counted from one, and may hold several of one kind.
    std::vector<std::pair<uint32_t, std::string>> phones, emails;
    std::vector<StoredAddress> addresses;
    std::string note;
};

// Declared ahead because addresses and entries hold a reference to the book. Their Save methods
// use its members, so those bodies come after the class.
class MemoryBook;

// An address under edit works on its own copy of the data. Nothing reaches the book before Save,
// so a forgotten Save shows up as an absent address in the tests.
class MemoryAddress : public CPAddressBookAddress {
public:
    MemoryAddress(MemoryBook& book, CPAddressBookEntry& entry, size_t index, StoredAddress data);
    // When the field is absent, returns false and leaves out untouched. A field holding an empty
    // text returns true with an empty string.
    bool GetField(uint32_t code, StringPtr out) override
    {
        const auto found = fData.fields.find(code);
        if (found == fData.fields.end())
            return false;
        CPSetPString(out, found->second);
        return true;
    }
    bool SetField(uint32_t code, ConstStringPtr text) override
    {
        fData.fields[code] = Text(text);
        return true;
    }
    bool Save() override;

private:
    MemoryBook& fMemory;
    // Otherwise the position in the entry's list, counted from one.
    size_t fIndex; // 0: new
    StoredAddress fData;
};

// An entry opened or begun from the book, edited as a copy. The setters change fData alone; Save
// puts it in the book. Two objects opened on the same reference don't see each other's changes
// until one is saved and the other opened anew.
class MemoryEntry : public CPAddressBookEntry {
public:
    MemoryEntry(MemoryBook& book, CPAddressBookRef ref, Stored data);
    // 0 until the first Save of a new entry, which assigns the number.
    CPAddressBookRef GetReference() override { return fRef; }
    uint32_t GetKind() override { return fData.kind; }
    bool GetField(uint32_t code, StringPtr out) override
    {
        const auto found = fData.fields.find(code);
        if (found == fData.fields.end())
            return false;
        CPSetPString(out, found->second);
        return true;
    }
    bool SetField(uint32_t code, ConstStringPtr text) override
    {
        fData.fields[code] = Text(text);
        return true;
    }
    bool Save() override;
    intptr_t CountAddresses() override;
    bool GetAddressAt(intptr_t index, CPAddressBookAddress*& out) override;
    // The new address has the kind given and index 0, so its Save will append it. The entry must
    // be saved first, because an address finds its place through the entry's reference.
    bool NewAddress(uint32_t kind, CPAddressBookAddress*& out) override
    {
        StoredAddress a;
        a.kind = kind;
        out = new MemoryAddress(fMemory, *this, 0, a);
        return true;
    }
    intptr_t CountPhones() override { return intptr_t(fData.phones.size()); }
    bool GetPhoneAt(intptr_t i, uint32_t& kind, StringPtr label, StringPtr number) override
    {
        return Get(fData.phones, i, kind, label, number);
    }
    // The position must exist: at() throws for one outside the list, 0 included, since 0 - 1
    // becomes a huge unsigned number. Reading with GetPhoneAt merely returns false in that case.
    // The label is dropped.
    bool SetPhoneAt(intptr_t i, uint32_t kind, ConstStringPtr, ConstStringPtr number) override
    {
        fData.phones.at(size_t(i - 1)) = {kind, Text(number)};
        return true;
    }
    // An empty number is stored like another; the first exchange test relies on it to see the
    // blank fax and mobile.
    bool AddPhone(uint32_t kind, ConstStringPtr, ConstStringPtr number) override
    {
        fData.phones.emplace_back(kind, Text(number));
        return true;
    }
    intptr_t CountEmails() override { return intptr_t(fData.emails.size()); }
    bool GetEmailAt(intptr_t i, uint32_t& kind, StringPtr label, StringPtr address) override
    {
        return Get(fData.emails, i, kind, label, address);
    }
    // Same rule as for phones: a position outside the list throws.
    bool SetEmailAt(intptr_t i, uint32_t kind, ConstStringPtr, ConstStringPtr address) override
    {
        fData.emails.at(size_t(i - 1)) = {kind, Text(address)};
        return true;
    }
    bool AddEmail(uint32_t kind, ConstStringPtr, ConstStringPtr address) override
    {
        fData.emails.emplace_back(kind, Text(address));
        return true;
    }
    // Puts a carriage return between notes but none before the first. Like the other changes it
    // needs a Save to reach the book.
    bool AppendNote(ConstStringPtr text, bool) override
    {
        fData.note += (fData.note.empty() ? "" : "\r") + Text(text);
        return true;
    }

private:
    // Shared by phones and emails. Positions run from 1 to the size of the list; outside it
    // nothing is written and the result is false. The label always comes back empty, since the
    // book doesn't keep any.
    static bool Get(const std::vector<std::pair<uint32_t, std::string>>& list, intptr_t i, uint32_t& kind,
                    StringPtr label, StringPtr value)
    {
        if (i < 1 || size_t(i) > list.size())
            return false;
        kind = list[size_t(i - 1)].first;
        label[0] = 0;
        CPSetPString(value, list[size_t(i - 1)].second);
        return true;
    }
    MemoryBook& fMemory;
    CPAddressBookRef fRef;
    Stored fData;
};

// Gathers the fields of one event and adds them to the book's list on Save. An event that is
// created and never saved leaves no trace, so the size of that list counts the saves.
class MemoryEvent : public CPAddressBookEvent {
public:
    MemoryEvent(CPAddressBook& book, std::vector<std::map<uint32_t, std::string>>& events)
        : CPAddressBookEvent(book), fEvents(events)
    {
    }
    bool SetField(uint32_t code, ConstStringPtr text) override
    {
        fFields[code] = Text(text);
        return true;
    }
    bool Save() override
    {
        fEvents.push_back(fFields);
        return true;
    }

private:
    // Refers to the book's own list, so the book must outlive the event.
    std::vector<std::map<uint32_t, std::string>>& fEvents;
    std::map<uint32_t, std::string> fFields;
};

// The result of a search: a fixed list of references, not of entries. An entry is fetched when
// asked for, and so shows the book as it is at that moment.
class MemorySelection : public CPAddressBookSelection {
public:
    MemorySelection(CPAddressBook& book, std::vector<CPAddressBookRef> refs)
        : CPAddressBookSelection(book), fRefs(std::move(refs))
    {
    }
    intptr_t CountEntries() override { return intptr_t(fRefs.size()); }
    // The caller may pass null for entry when the reference is enough. If the book no longer holds
    // the reference, *entry is left as it was and the result is still true, so callers should
    // start with a null pointer.
    bool GetEntryAt(intptr_t index, CPAddressBookRef& ref, CPAddressBookEntry** entry) override
    {
        if (index < 1 || size_t(index) > fRefs.size())
            return false;
        ref = fRefs[size_t(index - 1)];
        CPAddressBookEntry* got = nullptr;
        if (entry && fBook.GetEntry(ref, got))
            *entry = got;
        return true;
    }

private:
    std::vector<CPAddressBookRef> fRefs;
};

// Stands for a whole directory. Its public members let a test prepare entries, switch behaviours
// on or off and inspect what the code under test saved, linked or asked for.
class MemoryBook : public CPAddressBook {
public:
    uint32_t GetKind() override { return kCPAddressBookSOAP; }
    // Persons and companies are separate entries joined by SetLink, which is why adding one third
    // party can create two entries.
    uint32_t GetEntryModel() override { return kCPAddressBookLinkedModel; }
    bool IsAvailable() override { return true; }
    bool GetEntry(CPAddressBookRef ref, CPAddressBookEntry*& out) override
    {
        // The presence check comes before the indexing, because operator[] would create a blank
        // entry for an unknown reference. The object receives a copy of the stored data.
        out = entries.count(ref) ? new MemoryEntry(*this, ref, entries[ref]) : nullptr;
        return out != nullptr;
    }
    // The book doesn't grow here. Reference 0 marks the entry as new until its Save succeeds.
    bool NewEntry(uint32_t kind, CPAddressBookEntry*& out) override
    {
        Stored s;
        s.kind = kind;
        out = new MemoryEntry(*this, 0, s);
        return true;
    }
    // With makesEvents off it acts as a directory without events, which sends the history to the
    // entries' notes.
    bool NewEvent(CPAddressBookEvent*& out) override
    {
        out = makesEvents ? new MemoryEvent(*this, events) : nullptr;
        return makesEvents;
    }
    // Records the pair in the order given, without checking that the entries exist.
    bool SetLink(CPAddressBookRef a, CPAddressBookRef b) override
    {
        links.emplace_back(a, b);
        return true;
    }
    bool SelectAll(uint32_t, CPAddressBookSelection*& out, intptr_t limit) override
    {
        // The limit is recorded for the tests and not applied, so a result may be longer than
        // asked.
        limits.push_back(limit);
        std::vector<CPAddressBookRef> refs;
        // The map is sorted by reference, so results come in the order in which the entries were
        // numbered.
        for (const auto& [ref, stored] : entries)
            refs.push_back(ref);
        out = new MemorySelection(*this, refs);
        return true;
    }
    bool FindEntries(uint32_t selector, uint32_t field, uint32_t comparison, ConstStringPtr text,
                     CPAddressBookSelection*& out, intptr_t limit) override
    {
        limits.push_back(limit);
        // A search by another comparison fails the running test here, since the loop below can
        // only match beginnings.
        EXPECT_EQ(comparison, kCPABBeginsWith);
        std::vector<CPAddressBookRef> refs;
        for (const auto& [ref, stored] : entries) {
            // The two wide selectors let both kinds through; with another selector the entry's
            // kind must equal it.
            if (selector != kCPABAll && selector != kCPABPersonsAndCompanies && stored.kind != selector)
                continue;
            std::string value;
            // The entry's own field comes first, even when empty; the first address is consulted
            // only if the entry lacks the field. Postcode and town are found that way.
            if (const auto f = stored.fields.find(field); f != stored.fields.end())
                value = f->second;
            else if (!stored.addresses.empty() && stored.addresses[0].fields.count(field))
                value = stored.addresses[0].fields.at(field);
            // rfind limited to position 0 is a prefix test: "Dur" matches "Durand" but not
            // "Ledur". An empty text matches every value, and an entry without the field has an
            // empty value that matches nothing else.
            if (value.rfind(Text(text), 0) == 0)
                refs.push_back(ref);
        }
        out = new MemorySelection(*this, refs);
        return true;
    }
    // Puts an entry straight into the book, past Save and its refusal switch. The counter rises
    // before use, so the first entry is 101.
    CPAddressBookRef Add(Stored s)
    {
        entries[++next] = std::move(s);
        return next;
    }

    std::map<CPAddressBookRef, Stored> entries;
    std::vector<std::pair<CPAddressBookRef, CPAddressBookRef>> links;
    std::vector<std::map<uint32_t, std::string>> events;
    std::vector<intptr_t> limits;
    // Add and MemoryEntry::Save both draw from this counter, so references never collide. They
    // stay above 100 and can't be mistaken for the 0 of a new entry.
    CPAddressBookRef next = 100;
    bool makesEvents = true;
    // Makes Save fail for entries and for addresses, while events are still accepted.
    bool refusesSaves = false;
};

MemoryAddress::MemoryAddress(MemoryBook& book, CPAddressBookEntry& entry, size_t index, StoredAddress data)
    : CPAddressBookAddress(book, entry), fMemory(book), fIndex(index), fData(std::move(data))
{
}

bool MemoryAddress::Save()
{
    const CPAddressBookRef ref = fEntry.GetReference();
    // An entry not yet saved has reference 0, which the book never holds, so its addresses are
    // refused until it is.
    if (fMemory.refusesSaves || !fMemory.entries.count(ref))
        return false;
    // Writes to the stored record directly; the open entry's copy isn't told. MemoryEntry::Save
    // makes up for that.
    auto& addresses = fMemory.entries[ref].addresses;
    if (fIndex == 0) {
        addresses.push_back(fData);
        // Remembers the place just taken: a second Save of the same object then rewrites the
        // address instead of adding a duplicate.
        fIndex = addresses.size();
    } else
        addresses.at(fIndex - 1) = fData;
    return true;
}

MemoryEntry::MemoryEntry(MemoryBook& book, CPAddressBookRef ref, Stored data)
    : CPAddressBookEntry(book), fMemory(book), fRef(ref), fData(std::move(data))
{
}

bool MemoryEntry::Save()
{
    if (fMemory.refusesSaves)
        return false;
    // A new entry takes its number here. An existing one first recovers the addresses held by the
    // book, since they are saved on their own. Without this, saving an entry, then its address,
    // then the entry again would overwrite the stored address with the empty list the entry still
    // carries.
    if (fRef == 0)
        fRef = ++fMemory.next;
    else
        fData.addresses = fMemory.entries[fRef].addresses;
    fMemory.entries[fRef] = fData;
    return true;
}

// Counts the entry's own copy, so an address saved after the entry was opened appears here only
// once the entry is saved or opened again.
intptr_t MemoryEntry::CountAddresses() { return intptr_t(fData.addresses.size()); }

// The address receives its position along with a copy of its data, so that its Save replaces the
// right one. Outside 1 to the size of the list, out is null and the result false.
bool MemoryEntry::GetAddressAt(intptr_t index, CPAddressBookAddress*& out)
{
    out = nullptr;
    if (index < 1 || size_t(index) > fData.addresses.size())
        return false;
    out = new MemoryAddress(fMemory, *this, size_t(index), fData.addresses[size_t(index - 1)]);
    return true;
}

// The exchange over the memory book, the chooser's pick given.
class Exchange : public QLMAddressBookExchange {
public:
    explicit Exchange(MemoryBook& book) : fBook(book) {}
    // The entry the user is taken to have chosen; 0 plays a cancelled dialog.
    CPAddressBookRef pick = 0;

protected:
    // The exchange releases the book it opens, so it is given a fresh wrapper each time and the
    // memory book survives for the checks.
    CPAddressBook* OpenBook(const QLMExternLink&, ConstStringPtr) override { return new Borrowed(fBook); }
    bool ChooseEntry(QLMUserPreferences&, CPAddressBook&, ConstStringPtr, CPAddressBookRef& ref) override
    {
        ref = pick;
        return pick != 0;
    }

private:
    // Released after each call, as an opened book is; the entries stay in the memory book.
    class Borrowed : public CPAddressBook {
    public:
        explicit Borrowed(MemoryBook& book) : fBook(book) {}
        uint32_t GetKind() override { return fBook.GetKind(); }
        uint32_t GetEntryModel() override { return fBook.GetEntryModel(); }
        bool IsAvailable() override { return true; }
        // The entry is tied to the memory book rather than to this wrapper, and its saves go there
        // directly.
        bool GetEntry(CPAddressBookRef ref, CPAddressBookEntry*& out) override { return fBook.GetEntry(ref, out); }
        bool NewEntry(uint32_t kind, CPAddressBookEntry*& out) override { return fBook.NewEntry(kind, out); }
        bool SetLink(CPAddressBookRef a, CPAddressBookRef b) override { return fBook.SetLink(a, b); }

    private:
        MemoryBook& fBook;
    };
    MemoryBook& fBook;
};

// The address, phone, email and registration number are fixed; the company and the last name vary.
// Those two decide which entries the exchange makes: a company, a person, both or none.
UserTiers Tiers(const char* societe, const char* nom, const char* prenom = "")
{
    UserTiers t;
    InitUserTiers(t);
    FactureAddress billing = t.Get(T::facturation);
    billing.SetText(A::societe, std::string_view(societe));
    billing.SetText(A::adresse1, std::string_view("3 rue C"));
    billing.SetText(A::cp, std::string_view("69001"));
    billing.SetText(A::ville, std::string_view("Lyon"));
    // billing is a local copy, so its changes count only once they are set back.
    t.Set(T::facturation, billing);
    t.SetText(T::nom, std::string_view(nom));
    t.SetText(T::prenom, std::string_view(prenom));
    t.SetText(T::telephone, std::string_view("0102"));
    t.SetText(T::email, std::string_view("paul@example.org"));
    t.SetText(T::siren, std::string_view("123456789"));
    return t;
}

QLMExternLink SoapLink()
{
    QLMExternLink link;
    // Cleared first so that the fields not set here hold defined values. The loopback tests add
    // the server's address and the login.
    link.Clear();
    link.Set(QLMExternLink::type, uint8_t(2));
    return link;
}

// With a company and a last name, two entries are made and linked. The loop that follows removes
// one or both names and checks that a single entry, or none, remains.
TEST(AddressBookExchange, AThirdPartyBecomesItsPersonAndCompanyLinked)
{
    MemoryBook book;
    Exchange exchange(book);
    CPRecordingPresenter alerts;
    Str255 person = {0}, company = {0};
    ASSERT_TRUE(exchange.Add(Tiers("Dupont SA", "Martin", "Paul"), SoapLink(), CPPString("Contacts"), person, company));
    ASSERT_EQ(book.entries.size(), 2u);
    // References come back as decimal text. An empty text makes stoll throw, and one that names no
    // saved entry makes at() throw, so a wrong reference ends the test here.
    const Stored& c = book.entries.at(std::stoll(Text(company)));
    const Stored& p = book.entries.at(std::stoll(Text(person)));
    EXPECT_EQ(c.kind, kCPABCompany);
    EXPECT_EQ(p.kind, kCPABPerson);
    ASSERT_EQ(c.addresses.size(), 1u);
    ASSERT_EQ(p.addresses.size(), 1u);
    // The same postal address is filed under a different kind on each side: office for the
    // company, work for the person.
    EXPECT_EQ(c.addresses[0].kind, kCPABOffice);
    EXPECT_EQ(p.addresses[0].kind, kCPABWork);
    EXPECT_EQ(p.addresses[0].fields.at(kCPABCity), "Lyon");
    EXPECT_EQ(c.fields.at(kCPABSiren), "123456789");
    EXPECT_EQ(c.fields.count(kCPABLastName), 0u) << "the company entry has no person's names";
    EXPECT_EQ(p.fields.at(kCPABLastName), "Martin");
    EXPECT_EQ(p.fields.at(kCPABCompanyName), "Dupont SA");
    // The three phone slots are written even when blank, in this order: work, work fax, mobile.
    EXPECT_EQ(p.phones, (std::vector<std::pair<uint32_t, std::string>>{{kCPABWork, "0102"}, {kCPABWorkFax, ""},
                                                                        {kCPABMobile, ""}}));
    EXPECT_EQ(p.emails, (std::vector<std::pair<uint32_t, std::string>>{{kCPABWork, "paul@example.org"}}));
    ASSERT_EQ(book.links.size(), 1u);
    // The company comes first in the link and the person second.
    EXPECT_EQ(book.links[0], std::make_pair(CPAddressBookRef(std::stoll(Text(company))),
                                            CPAddressBookRef(std::stoll(Text(person)))));
    EXPECT_TRUE(alerts.shown.empty());

    struct Case {
        const char* societe;
        const char* nom;
        size_t entries;
        uint32_t kind;
    };
    // A company alone or a name alone gives one entry and so no link. With neither there is
    // nothing to create, and the call fails with an alert.
    for (const Case k : {Case{"Dupont SA", "", 1, kCPABCompany}, Case{"", "Martin", 1, kCPABPerson},
                         Case{"", "", 0, 0}}) {
        MemoryBook other;
        Exchange into(other);
        Str255 pid = {0}, cid = {0};
        // The presenter keeps its messages from one case to the next; without this the check of
        // the first message could read an older one.
        alerts.shown.clear();
        const bool added = into.Add(Tiers(k.societe, k.nom), SoapLink(), CPPString("Contacts"), pid, cid);
        EXPECT_EQ(added, k.entries > 0) << k.societe << "/" << k.nom;
        ASSERT_EQ(other.entries.size(), k.entries);
        EXPECT_TRUE(other.links.empty());
        if (k.entries)
            EXPECT_EQ(other.entries.begin()->second.kind, k.kind);
        else
            EXPECT_EQ(Utf8(alerts.shown.at(0)), "Le tiers n'a pu être ajouté dans Contacts.");
    }
}

// Starts from a person known to the directory and a third party that also names a company. The
// update must rewrite the person in place, create the company, return its reference and link the
// two.
TEST(AddressBookExchange, UpdatesRewriteTheEntriesAndGiveAnAddressToThoseWithout)
{
    MemoryBook book;
    Stored person;
    person.kind = kCPABPerson;
    person.fields[kCPABLastName] = "Ancien";
    const CPAddressBookRef id = book.Add(person);
    Exchange exchange(book);
    // An empty company reference says that no company entry is known yet; the call fills it in.
    Str255 pid, cid = {0};
    CPSetPString(pid, std::to_string(id));
    ASSERT_TRUE(exchange.Update(Tiers("Dupont SA", "Martin"), SoapLink(), CPPString("Contacts"), pid, cid));
    const Stored& p = book.entries.at(id);
    EXPECT_EQ(p.fields.at(kCPABLastName), "Martin");
    ASSERT_EQ(p.addresses.size(), 1u);
    EXPECT_EQ(p.addresses[0].kind, kCPABOffice) << "a person without address gets an office one";
    ASSERT_NE(cid[0], 0) << "the missing company entry is made";
    EXPECT_EQ(book.entries.at(std::stoll(Text(cid))).kind, kCPABCompany);
    EXPECT_EQ(book.links.size(), 1u);

    CPRecordingPresenter alerts;
    // From here each save fails, so the update has to return false and tell the user, naming the
    // directory.
    book.refusesSaves = true;
    EXPECT_FALSE(exchange.Update(Tiers("Dupont SA", "Martin"), SoapLink(), CPPString("Contacts"), pid, cid));
    EXPECT_EQ(Utf8(alerts.shown.at(0)), "Le tiers n'a pu être modifié dans Contacts.");
}

TEST(AddressBookExchange, AnEntryIsReadIntoTheThirdParty)
{
    MemoryBook book;
    Stored company;
    company.kind = kCPABCompany;
    // The fourteen characters are divided on reading: the first nine, "123456789", go to the
    // siren, and the last five, "00012", to the establishment.
    company.fields = {{kCPABCompanyName, "Dupont SA"}, {kCPABSiret, "12345678900012"}, {kCPABWeb, "dupont.fr"}};
    // The home number and the home email are listed first on purpose: taking the first of the list
    // would give 0909 instead of the work number 0102.
    company.phones = {{kCPABHome, "0909"}, {kCPABWork, "0102"}, {kCPABMobile, "0606"}};
    company.emails = {{kCPABHome, "chez@dupont.fr"}, {kCPABWork, "pro@dupont.fr"}};
    StoredAddress office;
    office.kind = kCPABOffice;
    office.fields = {{kCPABStreet, "1 rue A"}, {kCPABZip, "75001"}, {kCPABCity, "Paris"}};
    company.addresses = {office};
    const CPAddressBookRef companyId = book.Add(company);
    Stored person;
    person.kind = kCPABPerson;
    // Too short for nine and five: "1234" and "45678" are read, with the 4 in both.
    person.fields = {{kCPABLastName, "Martin"}, {kCPABFirstName, "Paul"}, {kCPABSiret, "12345678"},
                     {kCPABCompanyId, std::to_string(companyId)}, {kCPABGenre, "M."}};
    // With no work number to prefer, the home number is accepted.
    person.phones = {{kCPABHome, "0909"}};
    const CPAddressBookRef personId = book.Add(person);

    Exchange exchange(book);
    uint32_t kind = 0;
    Str255 pid = {0}, cid = {0};
    UserTiers t;
    InitUserTiers(t);
    ASSERT_TRUE(QLMReadAddressBookEntry(book, companyId, t, true, &kind, pid, cid));
    EXPECT_EQ(kind, kCPABCompany);
    EXPECT_EQ(Text(cid), std::to_string(companyId));
    // Reading a company fills the company reference and leaves the person's empty. Reading a
    // person, below, fills both when the entry names its company.
    EXPECT_EQ(pid[0], 0);
    EXPECT_EQ(t.TextView(T::siren), "123456789");
    EXPECT_EQ(t.TextView(T::etablissement), "00012");
    EXPECT_EQ(t.TextView(T::telephone), "0102") << "the office phone before the home one";
    EXPECT_EQ(t.TextView(T::portable), "0606");
    EXPECT_EQ(t.TextView(T::email), "pro@dupont.fr");
    EXPECT_EQ(t.TextView(T::web), "dupont.fr");
    const FactureAddress billing = t.Get(T::facturation);
    EXPECT_EQ(billing.TextView(A::societe), "Dupont SA");
    EXPECT_EQ(billing.TextView(A::ville), "Paris");
    EXPECT_TRUE(billing.TextView(A::nom).empty());

    // Cleared so that nothing read from the company can pass for a value of the person.
    InitUserTiers(t);
    ASSERT_TRUE(QLMReadAddressBookEntry(book, personId, t, true, &kind, pid, cid));
    EXPECT_EQ(kind, kCPABPerson);
    EXPECT_EQ(Text(pid), std::to_string(personId));
    EXPECT_EQ(Text(cid), std::to_string(companyId)) << "the person's company";
    EXPECT_EQ(t.TextView(T::siren), "1234") << "eight characters: four and five, overlapping";
    EXPECT_EQ(t.TextView(T::etablissement), "45678");
    EXPECT_EQ(t.TextView(T::genre), "M.");
    EXPECT_EQ(t.TextView(T::telephone), "0909");
    EXPECT_EQ(t.Get(T::facturation).TextView(A::nom), "Martin") << "without company, the billing names";
    EXPECT_EQ(t.Get(T::facturation).TextView(A::prenom), "Paul");

    // An update reads without the kind.
    InitUserTiers(t);
    // cid still holds the company's reference from the reading above, and the person's is left
    // empty, so the company entry is the one read.
    ASSERT_TRUE(exchange.UpdateFrom(SoapLink(), CPPString("Contacts"), CPPString(""), cid, t));
    EXPECT_EQ(t.Get(T::facturation).TextView(A::societe), "Dupont SA");
    EXPECT_TRUE(t.TextView(T::genre).empty()) << "an update keeps the kind of person";
}

// One event is written twice, to a book that makes events and then to one that doesn't, and at
// last with no entry to attach it to.
TEST(AddressBookExchange, HistoryGoesToAnEventOrElseToTheEntriesNotes)
{
    MemoryBook book;
    Stored company;
    company.kind = kCPABCompany;
    const CPAddressBookRef companyId = book.Add(company);
    Stored person;
    person.kind = kCPABPerson;
    const CPAddressBookRef personId = book.Add(person);
    QLMHistoryEvent event;
    event.personId = std::to_string(personId);
    event.companyId = std::to_string(companyId);
    // Day, month, year: the book receives "07/03/26".
    event.date = CPMakeDate(7, 3, 2026);
    event.amount = -40;
    // Events hold UTF-8, and the book's fields Mac Roman; the checks convert back with Utf8.
    event.title = "QLM Vuvudoreve - R\xC3\xA8glement";
    event.text = "R\xC3\xA8glement de la facture no F1";
    ASSERT_TRUE(QLMWriteAddressBookHistory(book, event));
    ASSERT_EQ(book.events.size(), 1u);
    const auto& written = book.events[0];
    // Amounts are written with a decimal comma and two decimals, so -40 becomes "-40,00".
    EXPECT_EQ(written.at(kCPABAmount), "-40,00");
    EXPECT_EQ(written.at(kCPABDate), "07/03/26");
    EXPECT_EQ(Utf8(written.at(kCPABType)), "QLM Vuvudoreve - Règlement");
    EXPECT_EQ(written.at(kCPABEventPerson), std::to_string(personId));
    EXPECT_EQ(written.at(kCPABEventCompany), std::to_string(companyId));

    book.makesEvents = false;
    ASSERT_TRUE(QLMWriteAddressBookHistory(book, event));
    // A note has no separate date field, so the date leads the text. The person and the company
    // receive the same note.
    EXPECT_EQ(Utf8(book.entries.at(companyId).note), "07/03/26 - Règlement de la facture no F1");
    EXPECT_EQ(book.entries.at(personId).note, book.entries.at(companyId).note);
    event.personId.clear();
    event.companyId.clear();
    EXPECT_FALSE(QLMWriteAddressBookHistory(book, event)) << "no entry to write to";
}

// --- The contact chooser

MemoryBook Contacts()
{
    MemoryBook book;
    const auto add = [&](uint32_t kind, const char* societe, const char* nom, const char* prenom, const char* cp,
                         const char* ville) {
        Stored s;
        s.kind = kind;
        s.fields = {{kCPABCompanyName, societe}, {kCPABLastName, nom}, {kCPABFirstName, prenom}};
        StoredAddress a;
        // Postcode and town exist on the address alone, which makes the search fall back from the
        // entry to its first address.
        a.fields = {{kCPABZip, cp}, {kCPABCity, ville}};
        s.addresses = {a};
        book.Add(s);
    };
    add(kCPABCompany, "Dupont SA", "", "", "75001", "Paris");
    add(kCPABPerson, "Dupont SA", "Martin", "Paul", "75001", "Paris");
    add(kCPABPerson, "", "Durand", "Anne", "69001", "Lyon");
    return book;
}

// Checks the rows found, the message, and how the directory was queried. "Dupont" finds two
// because the employee's entry carries the company's name too. Searches by postcode or town give
// no message, nor does one without text.
TEST(AddressBookContactChooser, SearchesFindByTheFieldAndSayHowManyWereFound)
{
    MemoryBook book = Contacts();
    struct Case {
        QLMContactField field;
        const char* text;
        size_t found;
        const char* message;
    };
    const std::vector<Case> cases = {
        {QLMContactField::company, "Dupont", 2, "2 personnes ou sociétés trouvées."},
        {QLMContactField::company, "Dupont SA", 2, "2 personnes ou sociétés trouvées."},
        {QLMContactField::lastName, "Dur", 1, "Une personne trouvée."},
        {QLMContactField::firstName, "X", 0, "0 personnes trouvées."},
        {QLMContactField::postcode, "750", 2, ""},
        {QLMContactField::town, "Lyon", 1, ""},
        {QLMContactField::company, "", 3, ""},
    };
    for (const Case& c : cases) {
        CPArray_T<QLMContactInfos> results(5);
        Str255 message;
        book.limits.clear();
        QLMSearchAddressBook(book, c.field, CPPString(c.text), results, message);
        EXPECT_EQ(results.GetCount(), c.found) << c.text;
        EXPECT_EQ(Utf8(Text(message)), c.message) << c.text;
        // One query for each search, no more: limited to 50 with a text, and with 0 when the text
        // is empty and the whole directory is listed.
        EXPECT_EQ(book.limits, std::vector<intptr_t>{c.text[0] ? 50 : 0}) << c.text;
    }
    // One company: one row, with the company and its town.
    book.entries.erase(102);
    CPArray_T<QLMContactInfos> results(5);
    Str255 message;
    QLMSearchAddressBook(book, QLMContactField::company, CPPString("Dup"), results, message);
    ASSERT_EQ(results.GetCount(), 1u);
    EXPECT_EQ(Utf8(Text(message)), "Une personne ou société trouvée.");
    QLMContactInfos c;
    results.GetItem(1, c);
    EXPECT_EQ(c.entryId, 101);
    EXPECT_EQ(c.address.TextView(A::societe), "Dupont SA");
    EXPECT_EQ(c.address.TextView(A::ville), "Paris");
}

using ChooserDialog = QLMScripted<QLMAddressBookContactDialog>;

TEST(AddressBookContactChooser, OkWaitsForAContactAndGivesItsEntry)
{
    // Declared before the dialog, so they are destroyed after it.
    const QLMCocoaDialogs definitions;
    const QLMMenuDefinitions menus;
    MemoryBook book = Contacts();
    ChooserDialog dialog(CPPString("Choisir un client"), book);
    // Each flag starts at the opposite of the expected value, so a step that never runs makes the
    // test fail.
    bool okBefore = true, okAfter = false, searchEmpty = true;
    Str255 title;
    dialog.GetTitle(title);
    EXPECT_EQ(Text(title), "Choisir un client");
    // The steps are played in order, each standing for one gesture. The second choice of item 3
    // searches by last name, item 4 is the text, item 5 starts the search, item 6 is the list and
    // item 1 is OK.
    dialog.steps = {
        [&](ChooserDialog& d) { return QLMPick(d, 3, 2); },
        [&](ChooserDialog& d) { return QLMType(d, 4, "Dur"); },
        [&](ChooserDialog& d) {
            okBefore = QLMEnabled(d, 1);
            return 5;
        },
        [&](ChooserDialog& d) {
            // Rows count from zero here, unlike the positions in the results array.
            static_cast<CPDialogListItem*>(d.GetItem(6))->SelectOnlyRow(0);
            return -1;
        },
        [&](ChooserDialog& d) {
            okAfter = QLMEnabled(d, 1);
            // Emptying the text disables the search but doesn't drop the contact already chosen:
            // OK still returns 103.
            return QLMType(d, 4, "");
        },
        [&](ChooserDialog& d) {
            searchEmpty = QLMEnabled(d, 5);
            return 1;
        },
    };
    int64_t id = 0;
    ASSERT_TRUE(dialog.Run(id));
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(okAfter);
    EXPECT_FALSE(searchEmpty) << "no search without a text";
    EXPECT_EQ(id, 103);
    EXPECT_EQ(dialog.GetChosen().address.TextView(A::nom), "Durand");
}

// --- The SOAP client against the loopback server

class ExchangeLoopback : public ::testing::Test {
protected:
    // Starts one Python server for the whole suite. Test and server talk through a folder: the
    // server writes its port there, answers with the texts put in "replies", and leaves what it
    // was sent in "queries". The process number in the folder's name keeps simultaneous runs
    // apart.
    static void SetUpTestSuite()
    {
        sDir = fs::temp_directory_path() / ("qlm-exchange-stub-" + std::to_string(::getpid()));
        // A "port" file left by an earlier run would pass for a server that is ready.
        fs::remove_all(sDir);
        fs::create_directories(sDir / "replies");
        const std::string script = std::string(QLM_TEST_SOURCE_DIR) + "/../links/stub/soap_stub.py";
        std::vector<std::string> args = {"python3", script, sDir.string()};
        // The spawn call wants a null-terminated array of writable pointers. They point into args,
        // which must stay unchanged until the call returns.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&sServer, "python3", nullptr, nullptr, argv.data(), environ) != 0)
            sServer = 0;
        // The port file is the sign that the server can be reached. If it doesn't appear, SetUp
        // skips the tests.
        CPTestWaitFor([] { return fs::exists(sDir / "port"); });
    }
    static void TearDownTestSuite()
    {
        // Signalling process 0 would reach the whole process group, the test program included. The
        // wait reaps the server before its folder is removed.
        if (sServer > 0) {
            ::kill(sServer, SIGTERM);
            ::waitpid(sServer, nullptr, 0);
        }
        fs::remove_all(sDir);
    }
    void SetUp() override
    {
        if (!fs::exists(sDir / "port"))
            GTEST_SKIP() << "no loopback SOAP server";
        // The transport and the credential store are shared by the whole program. The former ones
        // are kept and put back in TearDown; otherwise later tests would use members of a
        // destroyed fixture.
        fPrevious = CPSetSOAPTransport(&fTransport);
        fPreviousStore = CPSetCredentialStore(&fStore);
    }
    void TearDown() override
    {
        CPSetSOAPTransport(fPrevious);
        CPSetCredentialStore(fPreviousStore);
    }
    static QLMExternLink Link()
    {
        QLMExternLink link = SoapLink();
        // The port isn't known in advance, so it is read from the file the server wrote.
        link.SetText(QLMExternLink::param1, "http://127.0.0.1:" + CPReadTextFile(sDir / "port"));
        link.SetText(QLMExternLink::param2, std::string_view("jd"));
        return link;
    }
    // Returns the requests received since the folder was last cleared, or an empty list if there
    // is no folder.
    static std::vector<std::string> Queries()
    {
        std::vector<fs::path> files;
        if (fs::exists(sDir / "queries"))
            for (const auto& f : fs::directory_iterator(sDir / "queries"))
                files.push_back(f.path());
        // A directory is listed in no particular order. Sorting by name puts the requests in
        // sequence, which the tests need to refer to them by position.
        std::sort(files.begin(), files.end());
        std::vector<std::string> out;
        for (const fs::path& f : files)
            out.push_back(CPReadTextFile(f));
        return out;
    }

    static inline fs::path sDir;
    static inline pid_t sServer = 0;
    CPSOAPHttpTransport fTransport;
    CPSOAPTransport* fPrevious = nullptr;
    // Holds the passwords in memory, so the tests neither read nor change the user's own.
    CPMemoryCredentialStore fStore;
    CPCredentialStore* fPreviousStore = nullptr;
    CPRecordingPresenter fAlerts;
};

TEST_F(ExchangeLoopback, TheServerGetsBothEntriesTheirAddressesAndTheLink)
{
    std::string server, login;
    // The password must be stored under the key derived from the link itself, as this is where Add
    // without a group looks for it.
    ASSERT_TRUE(CPExternLinkCredentialKey(Link(), server, login));
    fStore.StorePassword(server, login, "secret");
    // The same reply serves both creations, so company and person are each told 900. The temporary
    // stream closes at once, which leaves a complete file for the server.
    std::ofstream(sDir / "replies" / "add.xml") << "<AB_Answer><entry id=\"900\" kind=\"company\"/></AB_Answer>";
    // The saved entry with the address each save sent.
    std::ofstream(sDir / "replies" / "set.xml")
        << "<AB_Answer><entry id=\"900\"><address name=\"\" type=\"office\"/><address name=\"\" type=\"work\"/>"
           "</entry></AB_Answer>";
    QLMAddressBookExchange exchange;
    Str255 person = {0}, company = {0};
    ASSERT_TRUE(exchange.Add(Tiers("Dupont SA", "Martin", "Paul"), Link(), CPPString("Contacts"), person, company));
    EXPECT_EQ(Text(company), "900");
    EXPECT_TRUE(fAlerts.shown.empty()) << fAlerts.shown.front();
    const std::vector<std::string> q = Queries();
    // A ping, then the company, its address, the person, the person's address and finally the
    // link. Each entry precedes its address because the address is sent under the number the
    // server gave it.
    ASSERT_EQ(q.size(), 6u);
    EXPECT_NE(q[0].find("type=\"ping\""), std::string::npos);
    EXPECT_NE(q[1].find("<kind>company</kind>"), std::string::npos) << q[1];
    EXPECT_NE(q[1].find("<password>secret</password>"), std::string::npos);
    EXPECT_NE(q[2].find("type=\"office\""), std::string::npos) << q[2];
    EXPECT_NE(q[3].find("<kind>person</kind>"), std::string::npos) << q[3];
    EXPECT_NE(q[3].find("<value>Martin</value>"), std::string::npos);
    EXPECT_NE(q[4].find("type=\"work\""), std::string::npos) << q[4];
    EXPECT_NE(q[5].find("<link action=\"set\">"), std::string::npos) << q[5];

    // A refused creation is told once, with the directory's name.
    fAlerts.shown.clear();
    // Replaces the reply to creations, so the next one is refused while the server keeps running.
    std::ofstream(sDir / "replies" / "add.xml") << "FAULT 9 Refus";
    EXPECT_FALSE(exchange.Add(Tiers("Dupont SA", ""), Link(), CPPString("Contacts"), person, company));
    ASSERT_FALSE(fAlerts.shown.empty());
    EXPECT_EQ(Utf8(fAlerts.shown.back()), "Le tiers n'a pu être ajouté dans Contacts.");
}

// Here the password is found through the group and the directory's name, not through the link's
// address and login as in the previous test. Renaming the directory therefore means storing it
// under the new name.
TEST_F(ExchangeLoopback, TheDirectorysPasswordFromItsDialogReachesTheServerAndFollowsItsRenaming)
{
    QLMTestUserContainer container;
    QLMUserServices services;
    services.container = &container;
    const std::unique_ptr<QLMUserPreferences> group = MakeTestGroup(QLMTestGroupKind::kInMemory, services, sDir);
    // Where the directory's dialog keeps it: the company file's item of that directory.
    const std::string store = QLMExternLinkStoreServer(*group);
    fStore.StorePassword(store, "Contacts", "secret");
    std::ofstream(sDir / "replies" / "add.xml") << "<AB_Answer><entry id=\"900\" kind=\"company\"/></AB_Answer>";
    std::ofstream(sDir / "replies" / "set.xml")
        << "<AB_Answer><entry id=\"900\"><address name=\"\" type=\"office\"/></entry></AB_Answer>";
    QLMAddressBookExchange exchange;
    Str255 person = {0}, company = {0};
    ASSERT_TRUE(exchange.Add(*group, Tiers("Dupont SA", ""), Link(), CPPString("Contacts"), person, company));
    std::vector<std::string> q = Queries();
    ASSERT_GE(q.size(), 2u);
    EXPECT_NE(q[1].find("<password>secret</password>"), std::string::npos) << q[1];

    // Renamed "Carnet", the directory keeps it; the old name's emptied item gives none.
    fStore.StorePassword(store, "Carnet", "secret");
    fStore.StorePassword(store, "Contacts", "");
    // Forgets the earlier requests, so that position 1 is again the creation that follows the
    // ping.
    fs::remove_all(sDir / "queries");
    // Add wrote a reference into this string; emptied, it starts the next call from a third party
    // without an entry.
    company[0] = 0;
    ASSERT_TRUE(exchange.Add(*group, Tiers("Dupont SA", ""), Link(), CPPString("Carnet"), person, company));
    q = Queries();
    ASSERT_GE(q.size(), 2u);
    EXPECT_NE(q[1].find("<password>secret</password>"), std::string::npos) << q[1];
    fs::remove_all(sDir / "queries");
    company[0] = 0;
    // The result isn't checked: what matters is the request sent, which must not contain the
    // password now that the item for the old name is empty.
    exchange.Add(*group, Tiers("Dupont SA", ""), Link(), CPPString("Contacts"), person, company);
    q = Queries();
    ASSERT_GE(q.size(), 2u);
    EXPECT_EQ(q[1].find("secret"), std::string::npos) << q[1];
}

} // namespace file_qlm_address_book_exchange_test
