/*
 * Moves a third party between its stored record and the entries of a directory's address book.
 * Each call of the exchange opens a book through OpenBook, holds it in a unique_ptr and hands it
 * to the free functions, which read an entry into a UserTiers or write one as a company entry, a
 * person entry or both, linked. Ids travel in the callers' buffers: a text present means an entry
 * to rewrite, an empty one an entry that may be created. The overloads that take a group first set
 * fDirectoryStore through CompanyScope, because OpenBook reads it, and clear it when they return.
 */
#include "business/invoicing/QLMAddressBookExchange.h"

#include "business/invoicing/QLMAddressBookContactChooser.h"
#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserExternLinksSet.h"
#include "links/CPSOAPAddressBook.h"
#include "records/UserTiers.h"

#include <memory>
#include <string>

namespace {

using T = UserTiers;
using A = FactureAddress;

constexpr int16_t kExchangeTexts = 614;
constexpr int16_t kNotAdded = 6, kNotModified = 8;

// QLMReadEntryField gives an empty text for a field the entry lacks, so a field taken this way is
// also emptied in the record when the directory has nothing for it.
template <class Field>
void Take(CPAddressBookEntry& entry, uint32_t code, T& tiers, Field field)
{
    Str255 text;
    tiers.SetText(field, QLMReadEntryField(entry, code, text));
}

// The entry's phones fill each field once, the office's numbers before the home's.
void ReadPhones(CPAddressBookEntry& entry, T& tiers)
{
    struct Pass {
        uint32_t kind;
        CPText<31> field;
    };
    // A field that already holds text is left alone, whether an earlier phone or the caller's
    // record filled it. The order of the passes is therefore the order of preference.
    const auto pass = [&](std::initializer_list<Pass> kinds) {
        for (intptr_t i = 1; i <= entry.CountPhones(); ++i) {
            uint32_t kind = 0;
            Str255 label, number;
            if (!entry.GetPhoneAt(i, kind, label, number))
                continue;
            for (const Pass& p : kinds)
                if (p.kind == kind && tiers.TextView(p.field).empty())
                    tiers.SetText(p.field, number);
        }
    };
    // With a home number listed first and a work number second, this pass puts the work number
    // into telephone and the next one finds the field taken. The home number serves only when no
    // work number was found.
    pass({{kCPABMobile, T::portable}, {kCPABWorkFax, T::fax}, {kCPABWork, T::telephone}});
    pass({{kCPABHomeFax, T::fax}, {kCPABHome, T::telephone}});
}

// The first work address wins and ends the search. Without one, the first address that isn't empty
// is used, and an entry with no address empties the record's field.
void ReadEmail(CPAddressBookEntry& entry, T& tiers)
{
    Str255 first = {0};
    for (intptr_t i = 1; i <= entry.CountEmails(); ++i) {
        uint32_t kind = 0;
        Str255 label, address;
        if (!entry.GetEmailAt(i, kind, label, address))
            continue;
        if (kind == kCPABWork) {
            tiers.SetText(T::email, address);
            return;
        }
        if (first[0] == 0)
            CPCopyPString(address, first);
    }
    tiers.SetText(T::email, first);
}

// Fills the address object only; the callers must Save it afterwards for the book to keep it.
void WriteAddress(CPAddressBookAddress& address, const FactureAddress& billing)
{
    address.SetField(kCPABCountry, billing.Text(A::pays));
    address.SetField(kCPABCity, billing.Text(A::ville));
    address.SetField(kCPABStreet, billing.Text(A::adresse1));
    address.SetField(kCPABStreet2, billing.Text(A::adresse2));
    address.SetField(kCPABZip, billing.Text(A::cp));
}

// The company name goes into both sorts of entry, then the flag picks the company's identifiers or
// the person's names. Nothing is saved here: the caller does it once all the fields are set.
void WriteFields(CPAddressBookEntry& entry, const T& tiers, bool company)
{
    const FactureAddress billing = tiers.Get(T::facturation);
    entry.SetField(kCPABCompanyName, billing.Text(A::societe));
    if (company) {
        entry.SetField(kCPABVATNumber, tiers.Text(T::nii));
        entry.SetField(kCPABSiren, tiers.Text(T::siren));
        entry.SetField(kCPABEstablishment, tiers.Text(T::etablissement));
    } else {
        entry.SetField(kCPABGenre, tiers.Text(T::genre));
        entry.SetField(kCPABFirstName, tiers.Text(T::prenom));
        entry.SetField(kCPABLastName, tiers.Text(T::nom));
    }
    entry.SetField(kCPABWeb, tiers.Text(T::web));
    // Numbers and the email go out under the work kinds, which ReadPhones and ReadEmail prefer, so
    // a later read finds these first. A number that was read from a home kind is written as a work
    // one.
    entry.SetPhoneOfKind(kCPABWork, tiers.Text(T::telephone));
    entry.SetPhoneOfKind(kCPABWorkFax, tiers.Text(T::fax));
    entry.SetPhoneOfKind(kCPABMobile, tiers.Text(T::portable));
    entry.SetEmailOfKind(kCPABWork, tiers.Text(T::email));
}

// Creates an address under an entry that its callers have already saved. The pointer handed out by
// NewAddress belongs to this function, which frees it on every path.
bool SaveNewAddress(CPAddressBookEntry& entry, uint32_t kind, const FactureAddress& billing)
{
    CPAddressBookAddress* made = nullptr;
    if (!entry.NewAddress(kind, made) || !made)
        return false;
    const std::unique_ptr<CPAddressBookAddress> address(made);
    WriteAddress(*address, billing);
    return address->Save();
}

// A new entry of that kind; its id comes back.
bool AddEntry(CPAddressBook& book, const T& tiers, bool company, StringPtr id)
{
    CPAddressBookEntry* made = nullptr;
    if (!book.NewEntry(company ? kCPABCompany : kCPABPerson, made) || !made)
        return false;
    const std::unique_ptr<CPAddressBookEntry> entry(made);
    WriteFields(*entry, tiers, company);
    // The entry is saved before its id is asked for and before an address is attached to it.
    if (!entry->Save())
        return false;
    entry->GetUniqueId(id);
    return SaveNewAddress(*entry, company ? kCPABOffice : kCPABWork, tiers.Get(T::facturation));
}

// Rewrites the entry whose decimal id is given. The id must first be resolved to a reference, and
// any step that fails ends the call with false.
bool UpdateEntry(CPAddressBook& book, const T& tiers, bool company, ConstStringPtr id)
{
    CPAddressBookRef ref = 0;
    CPAddressBookEntry* got = nullptr;
    if (!book.FindEntryById(id, ref) || !book.GetEntry(ref, got) || !got)
        return false;
    const std::unique_ptr<CPAddressBookEntry> entry(got);
    WriteFields(*entry, tiers, company);
    // A company entry must not keep a person's names, so the three fields are emptied in case the
    // entry held some.
    if (company)
        for (const uint32_t code : {kCPABGenre, kCPABFirstName, kCPABLastName})
            entry->SetField(code, CPPString(""));
    if (!entry->Save())
        return false;
    // Addresses count from 1. The first one is rewritten in place, so repeated updates don't pile
    // up addresses; a new one is made only when the first can't be had.
    CPAddressBookAddress* first = nullptr;
    if (entry->CountAddresses() >= 1 && entry->GetAddressAt(1, first) && first) {
        const std::unique_ptr<CPAddressBookAddress> address(first);
        WriteAddress(*address, tiers.Get(T::facturation));
        return address->Save();
    }
    return SaveNewAddress(*entry, kCPABOffice, tiers.Get(T::facturation));
}

// SetLink works on references, not on id texts, so both ids are looked up again. The callers come
// here only with two ids that aren't empty.
bool Link(CPAddressBook& book, ConstStringPtr companyId, ConstStringPtr personId)
{
    CPAddressBookRef company = 0, person = 0;
    book.FindEntryById(companyId, company);
    book.FindEntryById(personId, person);
    return book.SetLink(company, person);
}

// Puts the directory's name in place of ^1 in the text of list 614, then shows it as a note.
void Tell(int16_t item, ConstStringPtr directory)
{
    Str255 message;
    CPGetIndString(kExchangeTexts, item, message);
    CPReplaceCaretParams(message, directory, CPPString(""));
    CPShowNote(message);
}

} // namespace

// Only the billing company and the last name count. A record with just a first name gives 0, and
// QLMAddTiersEntries then creates nothing and returns false.
uint32_t QLMLocalKindOfTiers(const UserTiers& tiers)
{
    const bool company = !tiers.Get(T::facturation).TextView(A::societe).empty();
    const bool person = !tiers.TextView(T::nom).empty();
    return company && person ? kCPABPersonsAndCompanies : person ? kCPABPerson : company ? kCPABCompany : 0;
}

bool QLMReadAddressBookEntry(CPAddressBook& book, CPAddressBookRef ref, UserTiers& tiers, bool withKind,
                             uint32_t* kind, StringPtr personId, StringPtr companyId)
{
    CPAddressBookEntry* got = nullptr;
    if (!book.GetEntry(ref, got) || !got)
        return false;
    const std::unique_ptr<CPAddressBookEntry> entry(got);
    // Get returns a copy, so the changes made to billing below reach the record only with the Set
    // after the address is read.
    FactureAddress billing = tiers.Get(T::facturation);
    Str255 text;
    billing.SetText(A::societe, QLMReadEntryField(*entry, kCPABCompanyName, text));
    if (withKind)
        Take(*entry, kCPABGenre, tiers, T::genre);
    Take(*entry, kCPABFirstName, tiers, T::prenom);
    Take(*entry, kCPABLastName, tiers, T::nom);
    Take(*entry, kCPABVATNumber, tiers, T::nii);
    Take(*entry, kCPABSiren, tiers, T::siren);
    Take(*entry, kCPABEstablishment, tiers, T::etablissement);
    Str255 siret = {0};
    // Fallback for a book that keeps the whole SIRET instead of its two parts. A text of 14
    // characters gives its first 9 to siren and its last 5 to etablissement. The minimum of 6
    // keeps both lengths above zero: 6 characters give 2 and 5.
    if (tiers.TextView(T::siren).empty() && tiers.TextView(T::etablissement).empty() &&
        entry->GetField(kCPABSiret, siret) && siret[0] >= 6) {
        const std::string_view s = CPPStringView(siret);
        tiers.SetText(T::siren, s.substr(0, s.size() >= 13 ? 9 : s.size() - 4));
        tiers.SetText(T::etablissement, s.substr(s.size() - 5));
    }
    Take(*entry, kCPABWeb, tiers, T::web);
    // Without a company the billing address is the person's own, so it takes the names read just
    // above. QLMReadEntryAddress later fills only the street lines, postcode, town and country.
    if (billing.TextView(A::societe).empty()) {
        billing.SetText(A::prenom, tiers.Text(T::prenom));
        billing.SetText(A::nom, tiers.Text(T::nom));
    }
    ReadPhones(*entry, tiers);
    ReadEmail(*entry, tiers);
    QLMReadEntryAddress(*entry, billing);
    tiers.Set(T::facturation, billing);
    // A refresh of a known third party stops here: its caller already has the ids and wants
    // neither these nor the kind.
    if (!withKind)
        return true;
    const uint32_t entryKind = entry->GetKind();
    if (kind)
        *kind = entryKind;
    Str255 id;
    entry->GetUniqueId(id);
    // A company entry clears the person id, and a person entry sets the company id or clears it,
    // so no id from an earlier entry survives in the buffers.
    if (entryKind == kCPABCompany) {
        if (companyId)
            CPCopyPString(id, companyId);
        if (personId)
            personId[0] = 0;
        return true;
    }
    if (entryKind != kCPABPerson)
        return false;
    if (personId)
        CPCopyPString(id, personId);
    if (companyId) {
        companyId[0] = 0;
        // Only the linked model is asked for the person's company. Elsewhere, or when the field
        // can't be read, the company id stays empty.
        if (book.GetEntryModel() == kCPAddressBookLinkedModel && !entry->GetField(kCPABCompanyId, companyId))
            companyId[0] = 0;
    }
    return true;
}

// Kind 'peco' makes the company entry, then the person entry, then links the two; the other kinds
// make one entry. The new ids are left in the callers' buffers.
bool QLMAddTiersEntries(CPAddressBook& book, const UserTiers& tiers, StringPtr personId, StringPtr companyId)
{
    const uint32_t kind = QLMLocalKindOfTiers(tiers);
    bool company = false, person = false;
    if (kind == kCPABCompany || kind == kCPABPersonsAndCompanies) {
        if (!AddEntry(book, tiers, true, companyId))
            return false;
        company = true;
    }
    if (kind == kCPABPerson || kind == kCPABPersonsAndCompanies) {
        if (!AddEntry(book, tiers, false, personId))
            return false;
        person = true;
    }
    // The link needs both ids. Its result doesn't change what is returned: the entries exist
    // either way.
    if (company && person && companyId[0] && personId[0])
        Link(book, companyId, personId);
    return company || person;
}

// The buffers are read and written, so they must hold a valid text on entry. An id present is
// rewritten whatever the kind of tiers; an empty one leads to a creation only if the kind calls
// for that entry, and the new id comes back in it.
bool QLMUpdateTiersEntries(CPAddressBook& book, const UserTiers& tiers, StringPtr personId, StringPtr companyId)
{
    const uint32_t kind = QLMLocalKindOfTiers(tiers);
    bool companyDone = false;
    if (companyId[0]) {
        if (!UpdateEntry(book, tiers, true, companyId))
            return false;
        companyDone = true;
    } else if (kind == kCPABCompany || kind == kCPABPersonsAndCompanies) {
        if (!AddEntry(book, tiers, true, companyId))
            return false;
        companyDone = true;
    }
    if (personId[0]) {
        if (!UpdateEntry(book, tiers, false, personId))
            return false;
    } else if (kind == kCPABPerson || kind == kCPABPersonsAndCompanies) {
        if (!AddEntry(book, tiers, false, personId))
            return false;
    }
    // An id here is that of an entry just rewritten or created, since each failure has returned
    // already.
    if (personId[0]) {
        if (companyId[0])
            Link(book, companyId, personId);
        return true;
    }
    return companyDone;
}

// Its destructor clears the store on every way out, an exception included. Copying is barred
// because a copy's end would clear the store while the call still runs.
class QLMAddressBookExchange::CompanyScope {
public:
    CompanyScope(QLMAddressBookExchange& exchange, QLMUserPreferences& group) : fExchange(exchange)
    {
        fExchange.fDirectoryStore = QLMExternLinkStoreServer(group);
    }
    ~CompanyScope() { fExchange.fDirectoryStore.clear(); }
    CompanyScope(const CompanyScope&) = delete;
    CompanyScope& operator=(const CompanyScope&) = delete;

private:
    QLMAddressBookExchange& fExchange;
};

// The caller owns the book returned and must delete it; null means it couldn't be opened.
CPAddressBook* QLMAddressBookExchange::OpenBook(const QLMExternLink& link, ConstStringPtr directory)
{
    CPAddressBook* book = nullptr;
    return OpenExternLinkAddressBook(link, directory, book, fDirectoryStore) ? book : nullptr;
}

bool QLMAddressBookExchange::UpdateFrom(QLMUserPreferences& group, const QLMExternLink& link, ConstStringPtr directory,
                                        ConstStringPtr personId, ConstStringPtr companyId, UserTiers& tiers)
{
    const CompanyScope company(*this, group);
    return UpdateFrom(link, directory, personId, companyId, tiers);
}

bool QLMAddressBookExchange::Add(QLMUserPreferences& group, const UserTiers& tiers, const QLMExternLink& link,
                                 ConstStringPtr directory, StringPtr personId, StringPtr companyId)
{
    const CompanyScope company(*this, group);
    return Add(tiers, link, directory, personId, companyId);
}

bool QLMAddressBookExchange::Update(QLMUserPreferences& group, const UserTiers& tiers, const QLMExternLink& link,
                                    ConstStringPtr directory, StringPtr personId, StringPtr companyId)
{
    const CompanyScope company(*this, group);
    return Update(tiers, link, directory, personId, companyId);
}

// The book's own picker comes first. When it returns false the contact chooser is shown, and its
// entry id becomes the reference.
bool QLMAddressBookExchange::ChooseEntry(QLMUserPreferences& group, CPAddressBook& book, ConstStringPtr prompt,
                                         CPAddressBookRef& ref)
{
    if (book.PickEntry(kCPABAll, ref, prompt, nullptr, nullptr))
        return true;
    int64_t id = 0;
    if (!ChooseAddressBookContact(prompt, group, book, id))
        return false;
    ref = CPAddressBookRef(id);
    return true;
}

bool QLMAddressBookExchange::Import(QLMUserPreferences& group, const QLMExternLink& link, ConstStringPtr directory,
                                    ConstStringPtr prompt, OSType& kind, StringPtr personId, StringPtr companyId,
                                    UserTiers& tiers)
{
    // Declared before the book, so it is destroyed after it: the store stays set until the book
    // has been released.
    const CompanyScope company(*this, group);
    const std::unique_ptr<CPAddressBook> book(OpenBook(link, directory));
    CPAddressBookRef ref = 0;
    if (!book || !ChooseEntry(group, *book, prompt, ref))
        return false;
    uint32_t entryKind = 0;
    if (!QLMReadAddressBookEntry(*book, ref, tiers, true, &entryKind, personId, companyId))
        return false;
    // The caller's kind is set only on success, hence the local variable above.
    kind = OSType(entryKind);
    return true;
}

bool QLMAddressBookExchange::ChooseContact(QLMUserPreferences& group, const QLMExternLink& link,
                                           ConstStringPtr directory, ConstStringPtr prompt, FactureAddress& billing)
{
    const CompanyScope company(*this, group);
    const std::unique_ptr<CPAddressBook> book(OpenBook(link, directory));
    if (!book)
        return false;
    // The dialog keeps a reference to the book and must be destroyed first, which its place after
    // the book ensures.
    QLMAddressBookContactDialog dialog(prompt, *book);
    int64_t id = 0;
    if (!dialog.Run(id))
        return false;
    billing = dialog.GetChosen().address;
    return true;
}

// The person's id is preferred and the company's serves only when that one is empty. Reading
// without the kind leaves genre as it was.
bool QLMAddressBookExchange::UpdateFrom(const QLMExternLink& link, ConstStringPtr directory, ConstStringPtr personId,
                                        ConstStringPtr companyId, UserTiers& tiers)
{
    const std::unique_ptr<CPAddressBook> book(OpenBook(link, directory));
    CPAddressBookRef ref = 0;
    return book && book->FindEntryById(personId[0] ? personId : companyId, ref) &&
           QLMReadAddressBookEntry(*book, ref, tiers, false);
}

bool QLMAddressBookExchange::Add(const UserTiers& tiers, const QLMExternLink& link, ConstStringPtr directory,
                                 StringPtr personId, StringPtr companyId)
{
    const std::unique_ptr<CPAddressBook> book(OpenBook(link, directory));
    if (!book)
        return false;
    if (QLMAddTiersEntries(*book, tiers, personId, companyId))
        return true;
    // Reached only when the book opened but refused the entries; a book that doesn't open returns
    // earlier without this note.
    Tell(kNotAdded, directory);
    return false;
}

bool QLMAddressBookExchange::Update(const UserTiers& tiers, const QLMExternLink& link, ConstStringPtr directory,
                                    StringPtr personId, StringPtr companyId)
{
    const std::unique_ptr<CPAddressBook> book(OpenBook(link, directory));
    if (!book)
        return false;
    if (QLMUpdateTiersEntries(*book, tiers, personId, companyId))
        return true;
    Tell(kNotModified, directory);
    return false;
}
