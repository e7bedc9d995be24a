// The register's undoable changes of what it shows, never of the account:
// masking operations, showing or hiding sub-operation rows, collapsing or
// expanding groups. Redo runs Do again over the rows kept at creation; rows
// that are no longer listed are passed over.
#pragma once

#include "account/list/QLMCompteListAction.h"
#include "account/list/QLMListRow.h"

#include <vector>

class QLMCompteListViewAction : public QLMCompteListAction {
public:
    using QLMCompteListAction::QLMCompteListAction;

    bool Redo() override { return Do(); }

protected:
    // The kept rows of those types, in order.
    std::vector<ListDataItem> KeptRows(uint8_t type, uint8_t orType = kListRowNone) const;
};

// Hides the kept operations; the group rows, when shown, stay shown.
class QLMCompteListMasquerAction : public QLMCompteListViewAction {
public:
    bool Undo() override;

protected:
    QLMCompteListMasquerAction(int16_t undoIndex, int16_t redoIndex, QLMCompteList& list, bool others);
    bool DoChanges() override;
};

class QLMCompteListMasquerSelectionAction : public QLMCompteListMasquerAction {
public:
    explicit QLMCompteListMasquerSelectionAction(QLMCompteList& list);
};

// Keeps the lines not selected, and hides them.
class QLMCompteListMasquerOthersAction : public QLMCompteListMasquerAction {
public:
    explicit QLMCompteListMasquerOthersAction(QLMCompteList& list);
};

class QLMCompteListDeployerAction : public QLMCompteListViewAction {
public:
    explicit QLMCompteListDeployerAction(QLMCompteList& list);
    bool Undo() override;

protected:
    bool DoChanges() override;
};

class QLMCompteListContracterAction : public QLMCompteListViewAction {
public:
    explicit QLMCompteListContracterAction(QLMCompteList& list);
    bool Undo() override;

protected:
    bool DoChanges() override;
};

class QLMCompteListDeployerAllAction : public QLMCompteListViewAction {
public:
    explicit QLMCompteListDeployerAllAction(QLMCompteList& list);
    bool Undo() override;

protected:
    bool DoChanges() override;
};

class QLMCompteListContracterAllAction : public QLMCompteListViewAction {
public:
    explicit QLMCompteListContracterAllAction(QLMCompteList& list);
    bool Undo() override;

protected:
    bool DoChanges() override;
};

// Collapses the kept group rows and selects them.
class QLMCompteListCollapseGroupAction : public QLMCompteListViewAction {
public:
    explicit QLMCompteListCollapseGroupAction(QLMCompteList& list);
    bool Undo() override;

protected:
    bool DoChanges() override;
};

// Expands the kept group rows; Undo collapses them and leaves no line selected.
class QLMCompteListExpandGroupAction : public QLMCompteListViewAction {
public:
    explicit QLMCompteListExpandGroupAction(QLMCompteList& list);
    bool Undo() override;

protected:
    bool DoChanges() override;
};

// Collapses (or expands) every group of the list; Undo gives back their
// state to the groups it changed, and only to them.
class QLMCompteListAllGroupsAction : public QLMCompteListViewAction {
public:
    bool Undo() override;

protected:
    QLMCompteListAllGroupsAction(int16_t undoIndex, int16_t redoIndex, QLMCompteList& list, bool expand);
    bool DoChanges() override;

private:
    bool fExpand;
    std::vector<uint32_t> fChanged; // the operations heading the groups changed
};

class QLMCompteListCollapseAllGroupsAction : public QLMCompteListAllGroupsAction {
public:
    explicit QLMCompteListCollapseAllGroupsAction(QLMCompteList& list);
};

class QLMCompteListExpandAllGroupsAction : public QLMCompteListAllGroupsAction {
public:
    explicit QLMCompteListExpandAllGroupsAction(QLMCompteList& list);
};
