// The register's entry actions: new operations through the entry dialog, new
// sub-operations of the selected operation, and copies of the selected
// operations and sub-operations. Each is one undoable action whatever the
// number of records it adds.
#pragma once

#include "account/list/QLMCompteListAction.h"

class QLMCompteListAddOperationsAction : public QLMCompteListAction {
public:
    // The predefined operation goes to the first dialog only.
    QLMCompteListAddOperationsAction(QLMCompteList& list, bool titres, ResID predefinie);

protected:
    bool DoChanges() override;

private:
    bool fTitres;
    ResID fPredefinie;
};

class QLMCompteListAddSsOperationAction : public QLMCompteListAction {
public:
    // The preset is a predefined sub-operation, which the first sub-operation
    // dialog starts from (0: from the operation alone).
    QLMCompteListAddSsOperationAction(QLMCompteList& list, ResID preset);

protected:
    bool DoChanges() override;

private:
    ResID fPreset;
};

class QLMCompteListDuplicateAction : public QLMCompteListAction {
public:
    explicit QLMCompteListDuplicateAction(QLMCompteList& list);

protected:
    bool DoChanges() override;

private:
    bool DuplicateSousOperation(uint32_t opId, uint32_t sousOpId);
    bool DuplicateOperation(uint32_t opId);
    // The sub-operations of the original under the copy, their months moved when asked.
    void CopySousOperations(const Operation& original, uint32_t copyId);
    // The note of the original (a sub-operation when sousOpId is set) under a
    // note of the copy's own, which the copy's record takes through this
    // action: Redo gives the copy its note back.
    void CopyNote(uint32_t opId, uint32_t sousOpId, uint32_t copyOpId, uint32_t copySousOpId);
};
