// The register's actions on the notes, the enclosed files and the amounts in
// a source currency of the selected operations and sub-operations, walked
// row after row. Notes and enclosures change the account directly and are
// not kept for Undo; the source-currency amounts are one undoable change.
#pragma once

#include "account/list/QLMCompteListAction.h"
#include "records/CPRecordLayout.h"

#include <functional>

// The rows an action walks: operation rows (sub-operation 0) and sub-operation rows.
class QLMCompteListRowsAction : public QLMCompteListAction {
public:
    QLMCompteListRowsAction(const char* name, QLMCompteList& list);

protected:
    // Each recorded operation or sub-operation row in order.
    void ForEachRecordRow(const std::function<void(uint32_t opId, uint32_t sousOpId)>& act) const;
    // The label of the operation, or of the sub-operation when given (256 bytes).
    StringPtr GetRowLabel(uint32_t opId, uint32_t sousOpId, StringPtr out) const;
};

class QLMCompteListShowNoteAction : public QLMCompteListRowsAction {
public:
    explicit QLMCompteListShowNoteAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};

class QLMCompteListRemoveNoteAction : public QLMCompteListRowsAction {
public:
    explicit QLMCompteListRemoveNoteAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};

class QLMCompteListSetEnclosureAction : public QLMCompteListRowsAction {
public:
    explicit QLMCompteListSetEnclosureAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};

class QLMCompteListShowEnclosureAction : public QLMCompteListRowsAction {
public:
    explicit QLMCompteListShowEnclosureAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};

// A file that could run is never opened: "Ce fichier est un programme : il
// n'est pas ouvert."
class QLMCompteListOpenEnclosureAction : public QLMCompteListRowsAction {
public:
    explicit QLMCompteListOpenEnclosureAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};

class QLMCompteListRemoveEnclosureAction : public QLMCompteListRowsAction {
public:
    explicit QLMCompteListRemoveEnclosureAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};

// "Rechercher les montants d'origine": kept for Undo when it changed a row.
class QLMCompteListFindOriginalMontantAction : public QLMCompteListRowsAction {
public:
    explicit QLMCompteListFindOriginalMontantAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};

class QLMCompteGroup;

// The value in currency source whose conversion back into the account's
// currency gives amount exactly and whose text (the group's decimals and
// separator) ends with the most zeros, stepping by 0.01 down then up from
// the converted amount; false when no candidate ends with a zero.
bool QLMFindOriginalAmount(QLMCompteGroup& group, double amount, DeviseCode source, DeviseCode account, double& out);
