// The account's predefined operations ('PDEF', order 1008), the predefined
// sub-operations they share ('SPDF', 1009) and, in 'PDSO' under the
// predefined operation's own id and name, the list of sub-operation ids
// each one carries; the set keeps list and record in step. 'VRMT' queues
// the operation events that the account applies itself.
#pragma once

#include "documents/QLMCompteSets.h"

class QLMComptePredSsOpsSet : public QLMCompteRawSet {
public:
    QLMComptePredSsOpsSet(QLMCompte* compte, CPResourceStorage* storage)
        : QLMCompteRawSet(compte, storage, CPFourCC("PDSO"))
    {
    }
};

class QLMCompteEventsSet : public CPResourceSet {
public:
    explicit QLMCompteEventsSet(CPResourceStorage* storage) : CPResourceSet(storage, CPFourCC("VRMT"), -1) {}
    bool WantsUniqueNames() override { return false; }
};

class QLMCompteOpPredsSet : public QLMCompteSsOpsListSet_T<OpPredefinie, InitOpPredefinie> {
public:
    // ssOps: the account's 'PDSO' set, built first (not owned).
    QLMCompteOpPredsSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes, CPResourceSet* ssOps);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    // The copy's list names the same sub-operations, under the copy's id.
    bool DuplicateResource(ResID id, StringPtr name, bool dialog, ResID& outNewId,
                           int16_t* outPosition = nullptr) override;
    // A record naming a list of this account gets a copy of it.
    void InsertRecord(ResID afterId, ResID id, StringPtr name, const OpPredefinie& record,
                      int16_t* outPosition = nullptr) override;
    // Writes the list (an empty one too); the caller writes the record.
    bool RunRecordEditDialog(StringPtr name, OpPredefinie& record) override;

private:
    using Base = QLMCompteSsOpsListSet_T<OpPredefinie, InitOpPredefinie>;
};

class QLMRudavaRsOpPredsSet : public QLMCompteSortableSet_T<SousOpPredefinie> {
public:
    QLMRudavaRsOpPredsSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    bool RunRecordEditDialog(StringPtr name, SousOpPredefinie& record) override;
};
