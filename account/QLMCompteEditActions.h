// The account's own undoable edits: they run the operation and
// sub-operation entry dialogs and record every change for Undo and Redo.
#pragma once

#include "account/QLMCompteAction.h"

// What the operation entry dialog is given and answers.
struct QLMOperationDialogRun {
    bool isNew = true;
    uint32_t operationId = 0;
    Operation operation;
    bool wantsSousOperations = false; // in/out
    bool byHand = false;               // out: entered one by one
    ResID predefinie = 0;              // out: the predefined operation whose sub-operations to make
    bool multipleTva = false;          // in/out
    QLMTVALines tvaLines;              // out
    int16_t navigation = 0;            // out: -1 previous, +1 next, untouched otherwise
    bool hasNavigation = false;        // in: "<" and ">" are offered
    // out: the cheque book to move past the operation's cheque number (or to
    // restart at it), applied only once the operation is stored.
    ResID chequier = 0;
    bool restartChequier = false;
    bool isDuplicate = false;          // in: the record is a copy to add
    ResID startPredefinie = 0;         // in: the predefined operation the entry starts from
};

// Applies the dialog's cheque book move, once.
void QLMApplyChequierMove(QLMCompte& compte, QLMOperationDialogRun& run);

// The entry of new operations, one a validation of the dialog until the
// user cancels: a record the lock date refuses is offered again, asked
// sub-operations are entered, and a securities operation gets its cash
// counterpart or its quote updated. Whether one was added.
bool QLMEnterOperations(QLMCompteAction& action, bool titres, ResID predefinie);

class QLMCompteAddOperationsAction : public QLMCompteAction {
public:
    QLMCompteAddOperationsAction(QLMCompte& compte, bool titres);

protected:
    bool DoChanges() override;

private:
    bool fTitres;
};

class QLMCompteAddSsOperationAction : public QLMCompteAction {
public:
    QLMCompteAddSsOperationAction(QLMCompte& compte, uint32_t operationId);

protected:
    bool DoChanges() override;

private:
    uint32_t fOperationId;
};

class QLMCompteEditOperationAction : public QLMCompteAction {
public:
    QLMCompteEditOperationAction(QLMCompte& compte, uint32_t operationId, int16_t& navigation);

protected:
    bool DoChanges() override;

private:
    uint32_t fOperationId;
    int16_t& fNavigation;
};

class QLMCompteEditSsOperationAction : public QLMCompteAction {
public:
    QLMCompteEditSsOperationAction(QLMCompte& compte, uint32_t operationId, uint32_t sousOperationId);

protected:
    bool DoChanges() override;

private:
    uint32_t fOperationId;
    uint32_t fSousOperationId;
};

class QLMCompteDeleteOperationAction : public QLMCompteAction {
public:
    QLMCompteDeleteOperationAction(QLMCompte& compte, uint32_t operationId);

protected:
    bool DoChanges() override;

private:
    uint32_t fOperationId;
};

class QLMCompteDeleteSousOperationAction : public QLMCompteAction {
public:
    QLMCompteDeleteSousOperationAction(QLMCompte& compte, uint32_t operationId, uint32_t sousOperationId);

protected:
    bool DoChanges() override;

private:
    uint32_t fOperationId;
    uint32_t fSousOperationId;
};

// Sub-operations entered by hand in the dialog, each proposed the rest of
// the operation's amount and VAT, until the user cancels; the number added.
// A predefined sub-operation other than 0 is the first dialog's start.
int32_t QLMEnterSousOperations(QLMCompteAction& action, uint32_t operationId, bool follows, ResID predefinie = 0);
// After sub-operations: offers to set the operation's VAT to theirs (list
// 629 item 22), changed through the action so that Undo and Redo replay it.
void QLMOfferSousOperationsTva(QLMCompteAction& action, uint32_t operationId);
// The confirmation of list 353 item 53.
bool QLMConfirmDeletion();
// Deletes the operation read as op through the action: its sub-operations
// (so that Undo brings them back with it), its transfer counterpart (asked)
// when counterpart is set, then itself.
void QLMDeleteOperationWhole(QLMCompteAction& action, uint32_t operationId, const Operation& op, bool counterpart);
