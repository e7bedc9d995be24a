// The account's automatic operations ('AUTO', order 1007). Each one may
// carry a list of predefined sub-operation ids in 'AUSO' under its own id,
// a loan record in the loans set and a linked automatic operation in the
// destination account of its transfer; the set keeps the three in step
// through edits, renames, copies and deletions. 'GNRT' holds the
// generations waiting to be confirmed.
#pragma once

#include "documents/QLMCompteSets.h"

class QLMCompteAutosSsOpsSet : public QLMCompteRawSet {
public:
    QLMCompteAutosSsOpsSet(QLMCompte* compte, CPResourceStorage* storage)
        : QLMCompteRawSet(compte, storage, CPFourCC("AUSO"))
    {
    }
};

class QLMCompteOpAutosSet : public QLMCompteSsOpsListSet_T<OperationAuto, InitOperationAuto> {
public:
    // ssOps: the account's 'AUSO' set, built first (not owned).
    QLMCompteOpAutosSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes, CPResourceSet* ssOps);

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    // Removes the loan record too, clears the link of the operations
    // generated from it and offers to delete the linked operation of the
    // destination.
    void DeleteResourceAt(ResID id, int16_t position) override;
    // The loan record takes the same name.
    void SetResourceName(ResID id, StringPtr name) override;
    // The copy gets a list and a loan record of its own, and no link.
    bool DuplicateResource(ResID id, StringPtr name, bool dialog, ResID& outNewId,
                           int16_t* outPosition = nullptr) override;
    // A record that arrives whole: its list and loan record are copied when
    // this account has them, cleared otherwise.
    void InsertRecord(ResID afterId, ResID id, StringPtr name, const OperationAuto& record,
                      int16_t* outPosition = nullptr) override;
    // Writes the list and the loan record; the caller writes the record.
    bool RunRecordEditDialog(StringPtr name, OperationAuto& record) override;

private:
    using Base = QLMCompteSsOpsListSet_T<OperationAuto, InitOperationAuto>;
    CPResourceSet* Loans();
    // The loan record of the operation, when the loans set has it.
    bool ReadLoan(const OperationAuto& record, PlacementEmprunt& outLoan);
};

class QLMCompteOpGeneratesSet : public QLMCompteSortedSet_T<GenerateAuto> {
public:
    QLMCompteOpGeneratesSet(QLMCompte* compte, CPResourceStorage* storage)
        : QLMCompteSortedSet_T<GenerateAuto>(compte, storage, CPFourCC("GNRT"))
    {
    }
    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
};
