// 'CLFO' and 'AFFA' of an account: its own copies, by name, of the
// company's third parties (order 1016) and deals (order 1018). A record in
// use may not be deleted; an addition tells the company, which takes in the
// names it lacks. An account's third party carries no outside directory nor
// identifiers.
#pragma once

#include "documents/QLMCompteReferencedSet.h"

class QLMCompteTiersSet : public QLMCompteReferencedSet_T<UserTiers, QLMCompteResourceKind::kTiers> {
public:
    QLMCompteTiersSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    void WriteRecord(ResID id, const UserTiers& record) override;
    // Then 'CPTE' 23 with the account.
    void AddRecord(ResID id, StringPtr name, const UserTiers& record, int16_t* outPosition = nullptr) override;
    bool RunRecordEditDialog(StringPtr name, UserTiers& record) override;
    // By kind, then name, as the company's.
    int16_t CompareRecords(ConstStringPtr nameA, const UserTiers& a, ConstStringPtr nameB,
                           const UserTiers& b) override;
};

class QLMCompteAffairesSet : public QLMCompteReferencedSet_T<UserAffaire, QLMCompteResourceKind::kAffaire> {
public:
    QLMCompteAffairesSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    // Then 'CPTE' 24 with the account.
    void AddRecord(ResID id, StringPtr name, const UserAffaire& record, int16_t* outPosition = nullptr) override;
    bool RunRecordEditDialog(StringPtr name, UserAffaire& record) override;
};
