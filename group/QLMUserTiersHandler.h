// The third parties' and the deals' handlers: the shared rules (rename
// merging with a namesake, merge through the chooser, delete refused while a
// sales document or an account uses the record) over the company's set, its
// texts and its preferences page. Sales documents follow by id, the
// accounts' own records by name.
#pragma once

#include "group/QLMUserResourceHandler.h"

class QLMUserTiersHandler : public QLMUserSharedHandler {
public:
    // set: a subset of the company's third parties (clients, suppliers...),
    // or null for all of them.
    explicit QLMUserTiersHandler(QLMUserPreferences& group, CPResourceSet* set = nullptr);
    CPResourceSet* GetRudavaRet(QLMCompte& compte) override;
    ResID GetOperationRef(QLMCompte&, const Operation& operation) override;
    ResID GetSousOperationRef(QLMCompte&, const Operation&, const SousOperation& sous) override;
};

class QLMUserAffairesHandler : public QLMUserSharedHandler {
public:
    explicit QLMUserAffairesHandler(QLMUserPreferences& group, CPResourceSet* set = nullptr);
    CPResourceSet* GetRudavaRet(QLMCompte& compte) override;
    ResID GetOperationRef(QLMCompte&, const Operation& operation) override;
    ResID GetSousOperationRef(QLMCompte&, const Operation&, const SousOperation& sous) override;
};
