// The exchanges of a third party with a directory's address book that its
// dialog offers: search, update from, add to and modify in. The program's
// entry installs the routines that talk to the server; until then each
// answers false and changes nothing.
#pragma once

#include "core/CPTypes.h"
#include "records/UserTiersRecords.h"

class QLMUserPreferences;

class QLMTiersAddressBook {
public:
    virtual ~QLMTiersAddressBook() = default;

    // The entry the user chooses, read into tiers; kind 'pers' or 'comp' and the entry's ids come back.
    virtual bool Import(QLMUserPreferences&, const QLMExternLink&, ConstStringPtr /*directory*/,
                        ConstStringPtr /*prompt*/, OSType& /*kind*/, StringPtr /*personId*/,
                        StringPtr /*companyId*/, UserTiers& /*tiers*/)
    {
        return false;
    }
    // The entries tied to the ids, read into tiers.
    virtual bool UpdateFrom(const QLMExternLink&, ConstStringPtr /*directory*/, ConstStringPtr /*personId*/,
                            ConstStringPtr /*companyId*/, UserTiers& /*tiers*/)
    {
        return false;
    }
    // New entries for tiers; their ids come back.
    virtual bool Add(const UserTiers&, const QLMExternLink&, ConstStringPtr /*directory*/, StringPtr /*personId*/,
                     StringPtr /*companyId*/)
    {
        return false;
    }
    // A generic client's actual contact picked in the directory's book: its
    // address into billing.
    virtual bool ChooseContact(QLMUserPreferences&, const QLMExternLink&, ConstStringPtr /*directory*/,
                               ConstStringPtr /*prompt*/, FactureAddress& /*billing*/)
    {
        return false;
    }
    // The tied entries rewritten, the missing ones created.
    virtual bool Update(const UserTiers&, const QLMExternLink&, ConstStringPtr /*directory*/, StringPtr /*personId*/,
                        StringPtr /*companyId*/)
    {
        return false;
    }

    // The same, from the company whose file keeps the directory's password
    // (the directory's dialog stores it there); by default as above.
    virtual bool UpdateFrom(QLMUserPreferences&, const QLMExternLink& link, ConstStringPtr directory,
                            ConstStringPtr personId, ConstStringPtr companyId, UserTiers& tiers)
    {
        return UpdateFrom(link, directory, personId, companyId, tiers);
    }
    virtual bool Add(QLMUserPreferences&, const UserTiers& tiers, const QLMExternLink& link, ConstStringPtr directory,
                     StringPtr personId, StringPtr companyId)
    {
        return Add(tiers, link, directory, personId, companyId);
    }
    virtual bool Update(QLMUserPreferences&, const UserTiers& tiers, const QLMExternLink& link,
                        ConstStringPtr directory, StringPtr personId, StringPtr companyId)
    {
        return Update(tiers, link, directory, personId, companyId);
    }
};

QLMTiersAddressBook& QLMGetTiersAddressBook();
// Null puts back the one that answers false; the previous one comes back.
QLMTiersAddressBook* QLMSetTiersAddressBook(QLMTiersAddressBook* book);
