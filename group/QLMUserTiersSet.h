// 'CLFO': the company's third parties, kept in 'HIER' 1016 and sorted by
// kind (employees, clients, suppliers, partners, others, no kind) then name.
// Each may carry two identifiers of an outside directory, records of the
// 'EXID' set that follow it when it is renamed, copied or deleted and that
// no two third parties share. The live subsets of one kind (clients,
// suppliers, employees, partners) are built by whoever needs them.
#pragma once

#include "group/QLMUserResourceSet.h"
#include "records/UserTiers.h"
#include "storage/CPSubResourceSet.h"

inline constexpr ResID kQLMTiersOrderId = 1016;
// The titles and new-record names of the business sets.
inline constexpr int16_t kQLMBusinessSetLabelsList = 633;

// The identifiers set as the third parties' helpers read it.
class QLMExternIDSetStore : public QLMExternIDStore {
public:
    explicit QLMExternIDSetStore(CPResourceSet* set) : fSet(set) {}
    bool HasID(ResID id) const override;
    void Get(ResID id, QLMExternID& out) const override;
    void Put(ResID id, const QLMExternID& record) override;
    ResID Add(ConstStringPtr name, const QLMExternID& record) override;
    void Remove(ResID id) override;

private:
    CPResourceSet* fSet; // not owned; may be null
};

class QLMUserTiersSet : public QLMUserSortableSet_T<UserTiers> {
public:
    QLMUserTiersSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes,
                    CPResourceSet* externIds);

    CPResourceSet* GetExternIDSet() const { return fExternIds; }

    bool CanAdd() override { return true; }
    // Not while a sales document has it as client.
    bool CanDelete(ResID id) override;
    // The documents of this client lose it; its identifiers go with it.
    void DeleteResourceAt(ResID id, int16_t position) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    // Records of earlier versions kept the contact's name in the billing
    // address: read with contact fields, in memory only.
    uint32_t ReadRecord(ResID id, UserTiers& record) override;
    // A pasted, imported or duplicated third party gets copies of the
    // source's identifiers, never the same records.
    void InsertRecord(ResID afterId, ResID id, StringPtr name, const UserTiers& record,
                      int16_t* outPosition = nullptr) override;
    // Its identifiers take the new name too.
    void SetResourceName(ResID id, StringPtr name) override;
    int16_t CompareRecords(ConstStringPtr nameA, const UserTiers& a, ConstStringPtr nameB,
                           const UserTiers& b) override;
    // The dialog edits its directory and both identifier texts, which are
    // stored back into the identifier records (made, rewritten or deleted).
    bool RunRecordEditDialog(StringPtr name, UserTiers& record) override;
    // The copy gets identifier records of its own, with the texts the
    // dialog leaves; the source's stay as they were.
    bool DuplicateResource(ResID id, StringPtr name, bool dialog, ResID& outNewId,
                           int16_t* outPosition = nullptr) override;

private:
    void ReadIdentifiers(const UserTiers& record, StringPtr person, StringPtr company) const;
    // The dialog with the record's identifier texts (256 bytes each, out).
    bool RunDialogWithIdentifiers(StringPtr name, UserTiers& record, StringPtr person, StringPtr company);
    // The texts into the record's identifier records: rewritten, made or deleted.
    void StoreIdentifiers(UserTiers& record, ConstStringPtr person, ConstStringPtr company);

    CPResourceSet* fExternIds; // not owned; may be null
};

// The third parties of one kind, live over the company's set. A record made through it is of its kind.
class QLMUserTiersKindSet : public CPSubResourceSet_T<UserTiers> {
public:
    QLMUserTiersKindSet(CPResourceSet* tiers, uint8_t type, QLMUserSetLabels labels = {});
    // The clients' and the suppliers' own title and new name; the company set's for the other kinds.
    static QLMUserSetLabels LabelsOf(uint8_t type);
    bool IsMemberRecord(ConstStringPtr name, const UserTiers& record) override;
    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    using CPSubResourceSet_T<UserTiers>::InitRecord;
    void InitRecord(ResID id, UserTiers& record) override;
    // The source's dialog on a record of this kind, added to the source.
    bool AddResourceWithDialog(ResID& outId, StringPtr name, int16_t* outPosition = nullptr) override;

private:
    uint8_t fType;
    QLMUserSetLabels fLabels;
};

class QLMUserClientsSet : public QLMUserTiersKindSet {
public:
    explicit QLMUserClientsSet(CPResourceSet* tiers);
};

class QLMUserFournisseursSet : public QLMUserTiersKindSet {
public:
    explicit QLMUserFournisseursSet(CPResourceSet* tiers);
};

class QLMUserEmployesSet : public QLMUserTiersKindSet {
public:
    explicit QLMUserEmployesSet(CPResourceSet* tiers);
};

class QLMUserAssociesSet : public QLMUserTiersKindSet {
public:
    explicit QLMUserAssociesSet(CPResourceSet* tiers);
};
