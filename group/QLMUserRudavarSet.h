// 'CPTE': the accounts of the group, one record a referenced account file
// (its name as the group shows it, the reference and a cached summary), in
// the group's order (kept in 'HIER' 1000). 'CEVT': the cached coming
// schedule entries of each account under the account's id; it follows the
// accounts set and forgets the entries of accounts that left the group.
#pragma once

#include "group/CPResourceSetArray_T.h"
#include "group/QLMUserResourceSet.h"

#include <vector>

// The name an account's record shows a user: the account file's name it
// holds, without its ".cpt" (in place; out again).
StringPtr QLMCompteShownName(StringPtr name);

class QLMUserRudavarSet : public QLMUserSet_T<UserCompte, CPHierResourceSet_T<UserCompte>> {
public:
    QLMUserRudavarSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);
    // The account-reference dialog, relative to the group's file.
    bool RunRecordEditDialog(StringPtr name, UserCompte& record) override;
};

class QLMUserRudavarEventsSet
    : public CPResourceSetArray_T<QLMUserEcheancierHeader, QLMUserEcheancierItem, CPResourceSet>,
      public CPListener {
public:
    // The version that marks a cache as valid.
    static constexpr int32_t kValidVersion = 1;

    QLMUserRudavarEventsSet(CPResourceStorage* storage, CPResourceSet* rudavar);
    ~QLMUserRudavarEventsSet() override;

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // Deletes the records of ids that the accounts set no longer has.
    void PurgeOrphans();
    // The cached entries of an account, only when its header marks them valid.
    bool ReadValidItems(ResID compteId, std::vector<QLMUserEcheancierItem>& out);

private:
    CPResourceSet* fRudavar; // not owned
};
