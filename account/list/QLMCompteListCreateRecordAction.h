// Records made from the register's first selected row: a predefined
// operation or sub-operation, or an automatic operation. The record is named
// by the user, added, then offered to its edit dialog; it stays when that
// dialog is cancelled. Undo deletes it, Redo adds it again as last edited.
#pragma once

#include "account/QLMCompteAction.h"
#include "records/OperationAutoRecords.h"
#include "records/OperationOrderingRecords.h"

class QLMCompteList;

class QLMCompteListCreateRecordAction : public QLMCompteAction {
public:
    bool Undo() override;
    bool Redo() override;

protected:
    QLMCompteListCreateRecordAction(int16_t undoIndex, int16_t redoIndex, QLMCompteList& list);

    QLMCompteList& GetList() const { return fList; }
    // The row of the first selected line; false when no line is selected.
    bool GetFirstSelectedRow(ListDataItem& out) const;
    // Asks the name (list 353) with the label proposed; false on cancel or an empty name.
    bool AskName(int16_t question, ConstStringPtr proposed);
    // |amount| as the record's text, with the group's decimals and grouping.
    StringPtr AmountText(double amount, StringPtr out) const;
    // Adds the record under the name, then runs its edit dialog; true once added.
    bool AddAndEdit(void* record, int32_t size);

    // The set of the record made, and its bytes.
    virtual CPResourceSet* GetRecordSet() = 0;
    virtual void* GetRecord(int32_t& outSize) = 0;

private:
    QLMCompteList& fList;
    Str255 fName = {0};
    ResID fCreated = 0;
};

class QLMCompteListPredefinirAction : public QLMCompteListCreateRecordAction {
public:
    explicit QLMCompteListPredefinirAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
    CPResourceSet* GetRecordSet() override;
    void* GetRecord(int32_t& outSize) override;

private:
    uint8_t fKind = 0; // the source row's type: operation or sub-operation
    OpPredefinie fOpPredefinie;
    SousOpPredefinie fSousOpPredefinie;
};

class QLMCompteListAutomatiserAction : public QLMCompteListCreateRecordAction {
public:
    explicit QLMCompteListAutomatiserAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
    CPResourceSet* GetRecordSet() override;
    void* GetRecord(int32_t& outSize) override;

private:
    OperationAuto fOperationAuto;
};
