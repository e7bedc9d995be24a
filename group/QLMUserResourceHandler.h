// The operations on a group set whose effect reaches into the accounts:
// rename (merging with a namesake), merge, delete (refused while in use),
// sort, edit, and the matching of an account's records with the group's by
// name. One subclass a kind: categories, allocations, payment modes.
#pragma once

#include "core/CPTypes.h"
#include "records/OperationRecords.h"

#include <vector>

class CPResourceSet;
class QLMCompte;
class QLMUserPreferences;

class QLMUserResourceHandler {
public:
    explicit QLMUserResourceHandler(QLMUserPreferences& group) : fGroup(group) {}
    virtual ~QLMUserResourceHandler() = default;
    QLMUserResourceHandler(const QLMUserResourceHandler&) = delete;
    QLMUserResourceHandler& operator=(const QLMUserResourceHandler&) = delete;

    virtual CPResourceSet* GetGroupSet() = 0;
    virtual CPResourceSet* GetRudavaRet(QLMCompte& compte) = 0;
    virtual ResID GetOperationRef(QLMCompte& compte, const Operation& operation) = 0;
    virtual ResID GetSousOperationRef(QLMCompte& compte, const Operation& operation, const SousOperation& sous) = 0;
    // The group's record of the name the account's record bears; 0 when none.
    virtual ResID GetGroupIdOfOperation(QLMCompte& compte, const Operation& operation);
    virtual ResID GetGroupIdOfSousOperation(QLMCompte& compte, const Operation& operation, const SousOperation& sous);
    // Both the set's title (256 bytes).
    virtual StringPtr GetTitle(StringPtr out);
    virtual StringPtr GetTitle2(StringPtr out);
    // "Trier les " and the title, at most 255 characters.
    virtual StringPtr GetSortCommandText(StringPtr out);
    virtual void OpenPreferences() {}
    virtual void Sort();
    virtual bool Edit(ResID id);
    // No name: asked for, the current one filled in.
    virtual bool Rename(ResID, ConstStringPtr) { return false; }
    virtual bool Merge(const std::vector<ResID>&) { return false; }
    // The base deletes without a question.
    virtual bool Delete(ResID id);
    virtual bool IsKnownInGroup(QLMCompte& compte, ResID compteRecordId);
    // Writes over the account's namesake (false) or adds the record (true).
    virtual bool CopyToCompte(ResID groupId, QLMCompte& compte);

    QLMUserPreferences& GetGroup() const { return fGroup; }

protected:
    ResID GroupIdOfName(QLMCompte& compte, ResID compteId);

private:
    QLMUserPreferences& fGroup;
};

// Categories, allocations and payment modes: the same rules over their own
// set, texts list, preferences page and group operations.
class QLMUserSharedHandler : public QLMUserResourceHandler {
public:
    void OpenPreferences() override;
    bool Rename(ResID id, ConstStringPtr name) override;
    bool Merge(const std::vector<ResID>& ids) override;
    bool Delete(ResID id) override;
    CPResourceSet* GetGroupSet() override { return fSet; }

protected:
    // set: null takes the group's set of the kind.
    QLMUserSharedHandler(QLMUserPreferences& group, CPResourceSet* set, int kind, int16_t texts, int32_t page);

private:
    CPResourceSet* fSet; // not owned
    int fKind;           // QLMSharedList
    int16_t fTexts;
    int32_t fPage;
};

class QLMUserCategorieHandler : public QLMUserSharedHandler {
public:
    explicit QLMUserCategorieHandler(QLMUserPreferences& group, CPResourceSet* set = nullptr);
    CPResourceSet* GetRudavaRet(QLMCompte& compte) override;
    ResID GetOperationRef(QLMCompte&, const Operation& operation) override;
    ResID GetSousOperationRef(QLMCompte&, const Operation&, const SousOperation& sous) override;
};

class QLMUserAffectationHandler : public QLMUserSharedHandler {
public:
    explicit QLMUserAffectationHandler(QLMUserPreferences& group, CPResourceSet* set = nullptr);
    CPResourceSet* GetRudavaRet(QLMCompte& compte) override;
    ResID GetOperationRef(QLMCompte&, const Operation& operation) override;
    ResID GetSousOperationRef(QLMCompte&, const Operation&, const SousOperation& sous) override;
};

class QLMUserModeHandler : public QLMUserSharedHandler {
public:
    explicit QLMUserModeHandler(QLMUserPreferences& group, CPResourceSet* set = nullptr);
    CPResourceSet* GetRudavaRet(QLMCompte& compte) override;
    ResID GetOperationRef(QLMCompte&, const Operation& operation) override;
    // A sub-operation has no payment mode.
    ResID GetSousOperationRef(QLMCompte&, const Operation&, const SousOperation&) override { return 0; }
};
