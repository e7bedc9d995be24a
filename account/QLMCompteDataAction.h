// Actions that carry a selection of operations and sub-operations, of one
// account or of several, for a derived action to work on; the copy of such
// a selection to the clipboard as tab/CR text; and the export of an
// account's reference sets to text files.
#pragma once

#include "account/QLMCompteAction.h"
#include "core/CPAction.h"
#include "core/CPArray_T.h"

struct CPFileSpec;
class CPImExStructure;

enum : uint8_t { kQLMDataOperation = 1, kQLMDataSousOperation = 2 };

// An operation is (1, operation id, 0), a sub-operation (2, sub-operation id, operation id).
struct QLMCompteActionData {
    uint8_t kind = kQLMDataOperation;
    uint32_t id = 0;
    uint32_t secondId = 0;
};

struct QLMRudavarActionData {
    QLMCompte* compte = nullptr; // not owned
    uint8_t kind = kQLMDataOperation;
    uint32_t operationId = 0;
    uint32_t sousOperationId = 0; // 0 for an operation
};

class QLMCompteDataAction : public QLMCompteAction {
public:
    using QLMCompteAction::QLMCompteAction;

    virtual void AddData(const QLMCompteActionData& entry) { fData.AddItem(entry); }
    virtual int16_t CountData() const { return int16_t(fData.GetCount()); }
    // The entry's kind.
    virtual uint8_t GetData(int16_t index, QLMCompteActionData& out) const;

private:
    CPArray_T<QLMCompteActionData> fData{5};
};

class QLMRudavarDataAction : public CPAction {
public:
    using CPAction::CPAction;

    virtual void AddData(const QLMRudavarActionData& entry) { fData.AddItem(entry); }
    virtual int16_t CountData() const { return int16_t(fData.GetCount()); }
    virtual uint8_t GetData(int16_t index, QLMRudavarActionData& out) const;

private:
    CPArray_T<QLMRudavarActionData> fData{5};
};

// Copies the listed operations, each followed by its sub-operations when
// the columns hold their count; sub-operation entries are skipped. Do
// answers false: a copy is nothing to undo.
class QLMRudavarCopyAction : public QLMRudavarDataAction {
public:
    explicit QLMRudavarCopyAction(CPImExStructure& columns) : QLMRudavarDataAction(0, 0, 0, 0), fColumns(columns) {}

    bool Do() override;

private:
    CPImExStructure& fColumns; // not owned
};

// One text file a set (categories, cheque books, payment modes), named
// after the set, in the folder of file.
void QLMCompteExportReferenceSets(QLMCompte& compte, const CPFileSpec& file);
