// A third party exchanged with the address book of a directory: an entry read
// into its record, its person and company entries created or rewritten and
// linked, each through a book opened for the call and released after it.
// Entry ids travel as their decimal texts (256 bytes).
#pragma once

#include "business/records/QLMTiersAddressBook.h"
#include "core/CPTypes.h"
#include "links/CPAddressBook.h"

#include <string>

class QLMUserPreferences;
struct UserTiers;

// 'peco' with a billing company and a last name, 'pers' with the last name
// alone, 'comp' with the company alone, 0 with neither.
uint32_t QLMLocalKindOfTiers(const UserTiers& tiers);

// The entry's fields into tiers. withKind (an import): 'genr' too, and the
// entry's kind and ids come back; a kind other than person or company fails.
bool QLMReadAddressBookEntry(CPAddressBook& book, CPAddressBookRef ref, UserTiers& tiers, bool withKind,
                             uint32_t* kind = nullptr, StringPtr personId = nullptr, StringPtr companyId = nullptr);
// The company and person entries of tiers' kind, linked; false when none could be made.
bool QLMAddTiersEntries(CPAddressBook& book, const UserTiers& tiers, StringPtr personId, StringPtr companyId);
// The tied entries rewritten, the missing ones of tiers' kind created.
bool QLMUpdateTiersEntries(CPAddressBook& book, const UserTiers& tiers, StringPtr personId, StringPtr companyId);

// The exchanges the third party's dialog offers, over the directory's book.
class QLMAddressBookExchange : public QLMTiersAddressBook {
public:
    bool Import(QLMUserPreferences& group, const QLMExternLink& link, ConstStringPtr directory, ConstStringPtr prompt,
                OSType& kind, StringPtr personId, StringPtr companyId, UserTiers& tiers) override;
    // The contact the user picks with the chooser, its address into billing.
    bool ChooseContact(QLMUserPreferences& group, const QLMExternLink& link, ConstStringPtr directory,
                       ConstStringPtr prompt, FactureAddress& billing) override;
    bool UpdateFrom(const QLMExternLink& link, ConstStringPtr directory, ConstStringPtr personId,
                    ConstStringPtr companyId, UserTiers& tiers) override;
    // A failure says "Le tiers n'a pu être ajouté dans ^1.".
    bool Add(const UserTiers& tiers, const QLMExternLink& link, ConstStringPtr directory, StringPtr personId,
             StringPtr companyId) override;
    // A failure says "Le tiers n'a pu être modifié dans ^1.".
    bool Update(const UserTiers& tiers, const QLMExternLink& link, ConstStringPtr directory, StringPtr personId,
                StringPtr companyId) override;
    // The same with the directory's password of the company's file.
    bool UpdateFrom(QLMUserPreferences& group, const QLMExternLink& link, ConstStringPtr directory,
                    ConstStringPtr personId, ConstStringPtr companyId, UserTiers& tiers) override;
    bool Add(QLMUserPreferences& group, const UserTiers& tiers, const QLMExternLink& link, ConstStringPtr directory,
             StringPtr personId, StringPtr companyId) override;
    bool Update(QLMUserPreferences& group, const UserTiers& tiers, const QLMExternLink& link, ConstStringPtr directory,
                StringPtr personId, StringPtr companyId) override;

protected:
    // The opened book of the link (its opener tells why it cannot); tests give a double.
    virtual CPAddressBook* OpenBook(const QLMExternLink& link, ConstStringPtr directory);

private:
    // While a call of a company runs: where its directories' passwords are kept.
    class CompanyScope;
    std::string fDirectoryStore;
    // The user's pick among the book's contacts; false on cancel.
    virtual bool ChooseEntry(QLMUserPreferences& group, CPAddressBook& book, ConstStringPtr prompt,
                             CPAddressBookRef& ref);
};
