// The account's reference lists that operations point to: payment modes
// ('MODE', 1002), cheque books ('CHQS', 1011), allocations ('AFFE', 1023)
// and transfer destinations ('DEST', 1014), each sortable in 'HIER' and
// ordered by name; and the card modes seen as sub-sets of the modes. A mode
// in use by an operation, or a cheque book bound to a mode that does not
// ask for one at entry, may not be deleted.
#pragma once

#include "documents/QLMCompteReferencedSet.h"
#include "storage/CPSubResourceSet.h"

class QLMCompteModesSet : public QLMCompteReferencedSet_T<Mode, QLMCompteResourceKind::kMode> {
public:
    QLMCompteModesSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    // Then 'CPTE' 17 with the account.
    void AddRecord(ResID id, StringPtr name, const Mode& record, int16_t* outPosition = nullptr) override;
    bool RunRecordEditDialog(StringPtr name, Mode& record) override;
};

class QLMCompteChequiersSet : public QLMCompteReferencedSet_T<Chequier, QLMCompteResourceKind::kChequier> {
public:
    QLMCompteChequiersSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    bool RunRecordEditDialog(StringPtr name, Chequier& record) override;
};

class QLMCompteAffectationsSet : public QLMCompteReferencedSet_T<Affectation, QLMCompteResourceKind::kAffectation> {
public:
    QLMCompteAffectationsSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    bool CanAdd() override { return true; }
    StringPtr GetDefaultName(StringPtr outName) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    // Then 'CPTE' 16 with the account.
    void AddRecord(ResID id, StringPtr name, const Affectation& record, int16_t* outPosition = nullptr) override;
    bool RunRecordEditDialog(StringPtr name, Affectation& record) override;
};

// A destination names another account file through a stored file
// reference; its name is that file's name with its extension.
class QLMCompteTargetsSet : public QLMCompteSortableSet_T<CompteTarget> {
public:
    QLMCompteTargetsSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    bool CanDelete(ResID id) override;
    // Deletes the file reference, clears the destination everywhere, then the record.
    void DeleteResourceAt(ResID id, int16_t position) override;
    // The choice of an account file other than the account's own.
    bool RunRecordEditDialog(StringPtr name, CompteTarget& record) override;
};

// The card modes (types 2 and 3) of a payment-mode set.
class QLMCartesResourceSet : public CPSubResourceSet_T<Mode> {
public:
    explicit QLMCartesResourceSet(CPResourceSet* modes) : CPSubResourceSet_T<Mode>(modes) {}
    bool IsMemberRecord(ConstStringPtr name, const Mode& record) override;
};

// The card modes whose operations get statements of their own.
class QLMCartesSepareesResourceSet : public QLMCartesResourceSet {
public:
    using QLMCartesResourceSet::QLMCartesResourceSet;
    bool IsMemberRecord(ConstStringPtr name, const Mode& record) override;
};
