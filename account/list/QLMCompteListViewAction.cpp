/*
 * Hides, expands and collapses rows of an operation list, each change paired with the Undo that
 * reverses it. Apart from the two classes that switch the whole list through SetAllExpanded, the
 * actions work on row items: each is looked up again by its id when the action runs, since hiding
 * or expanding moves row indexes, and one no longer listed is passed over. KeptRows takes the
 * recorded rows of the wanted type, and the helpers SetRowsExpanded and SetGroupsExpanded carry
 * out the switch. QLMCompteListAllGroupsAction instead walks the list itself and remembers which
 * groups it changed.
 */
#include "account/list/QLMCompteListViewAction.h"

#include "account/QLMCompteStrings.h"
#include "account/list/QLMCompteList.h"

namespace {


// Group rows taken out for the time of a change, and put back as they were
// shown, also when the change raises.
class QLMGroupsHeldOff {
public:
    explicit QLMGroupsHeldOff(QLMCompteList& list) : fList(list), fLoad(list.GetRows())
    {
        // What SetDisplayGroups returns is kept to be handed back on destruction, so a list that
        // showed no groups does not gain them.
        fGroups = fList.SetDisplayGroups(false);
    }
    // The body runs before the members are destroyed, so fLoad still spans the return of the
    // groups as it spanned their removal.
    ~QLMGroupsHeldOff() { fList.SetDisplayGroups(fGroups); }
    QLMGroupsHeldOff(const QLMGroupsHeldOff&) = delete;
    QLMGroupsHeldOff& operator=(const QLMGroupsHeldOff&) = delete;

private:
    QLMCompteList& fList;
    CPStackArrayLoad fLoad;
    bool fGroups = false;
};

} // namespace

// ---------------------------------------------------------------------------

std::vector<ListDataItem> QLMCompteListViewAction::KeptRows(uint8_t type, uint8_t orType) const
{
    // The rows come back as copies in recorded order. Passing kListRowNone as orType asks for the
    // one type alone.
    std::vector<ListDataItem> rows;
    const CPArray_T<ListDataItem>& kept = GetRecordedRows();
    // CPArray_T items count from 1, so the count itself is the last valid index.
    for (uint32_t i = 1; i <= kept.GetCount(); ++i) {
        ListDataItem row;
        kept.GetItem(i, row);
        if (ListRowType(row) == type || (orType != kListRowNone && ListRowType(row) == orType))
            rows.push_back(row);
    }
    return rows;
}

// ---------------------------------------------------------------------------
// Masking

QLMCompteListMasquerAction::QLMCompteListMasquerAction(int16_t undoIndex, int16_t redoIndex, QLMCompteList& list,
                                                       bool others)
    : QLMCompteListViewAction(kQLMListActionsUndoList, undoIndex, kQLMListActionsUndoList, redoIndex, list, others)
{
}

bool QLMCompteListMasquerAction::DoChanges()
{
    QLMCompteList& list = GetList();
    bool hidden = false;
    QLMGroupsHeldOff held(list);
    // Recorded rows of other types, such as groups or sub-operations, are left out; with none of
    // type operation the action returns false.
    for (const ListDataItem& row : KeptRows(kListRowOperation)) {
        uint32_t index = 0;
        // Only the presence of the row matters here: hiding goes by operation id, and index is not
        // used further.
        if (!list.FindOperationRow(ListRowFirst(row), index))
            continue;
        list.HideOperation(ListRowFirst(row));
        hidden = true;
    }
    return hidden;
}

bool QLMCompteListMasquerAction::Undo()
{
    QLMCompteList& list = GetList();
    bool shown = false;
    {
        // The inner block ends before the selection is restored, so that the group rows are back
        // by then and recorded ones among them can be found.
        QLMGroupsHeldOff held(list);
        for (const ListDataItem& row : KeptRows(kListRowOperation)) {
            uint32_t index = 0;
            // An operation already listed needs no unhiding and does not count as shown.
            if (list.FindOperationRow(ListRowFirst(row), index))
                continue;
            list.UnhideOperation(ListRowFirst(row), false);
            // Looked up once more, because an unhidden operation counts only if it really appears
            // in the list. One success is enough for the result to stay true.
            shown = list.FindOperationRow(ListRowFirst(row), index) || shown;
        }
    }
    // The selection comes back without the account's bracket of changes:
    // nothing of the account was touched.
    std::vector<ListDataItem> selection;
    // Every recorded row goes into the selection, whatever its type, not just the operations that
    // were hidden.
    for (uint32_t i = 1; i <= GetRecordedRows().GetCount(); ++i) {
        ListDataItem row;
        GetRecordedRows().GetItem(i, row);
        selection.push_back(row);
    }
    list.RestoreSelection(selection);
    return shown;
}

// The undo index comes before the redo index: 9 for undo, 8 for redo. The other pairs in these
// constructors follow the same pattern, the undo index being one above the redo index.
QLMCompteListMasquerSelectionAction::QLMCompteListMasquerSelectionAction(QLMCompteList& list)
    : QLMCompteListMasquerAction(9, 8, list, false)
{
}

QLMCompteListMasquerOthersAction::QLMCompteListMasquerOthersAction(QLMCompteList& list)
    : QLMCompteListMasquerAction(11, 10, list, true)
{
}

// ---------------------------------------------------------------------------
// Sub-operation rows and single groups

namespace {

// Expands or collapses each kept operation and group row still listed;
// whether one was found.
bool SetRowsExpanded(QLMCompteList& list, const std::vector<ListDataItem>& rows, bool expand)
{
    // Tells that a row was found, not that its state changed: an operation already expanded still
    // gives true when asked to expand.
    bool found = false;
    CPStackArrayLoad load(list.GetRows());
    for (const ListDataItem& row : rows) {
        // Searched afresh on each pass, since expanding an earlier row can push the later ones
        // down.
        uint32_t index = 0;
        if (ListRowType(row) == kListRowOperation) {
            if (!list.FindOperationRow(ListRowFirst(row), index))
                continue;
            list.SetOperationExpanded(index, expand);
        } else {
            // Whatever is not an operation is taken for a group, so callers must pass rows of
            // these two types only.
            if (!list.FindGroupRow(ListRowFirst(row), index))
                continue;
            if (expand)
                list.ExpandGroup(index, true);
            else
                list.CollapseGroup(index, true);
        }
        found = true;
    }
    return found;
}

} // namespace

QLMCompteListDeployerAction::QLMCompteListDeployerAction(QLMCompteList& list)
    : QLMCompteListViewAction(kQLMListActionsUndoList, 13, kQLMListActionsUndoList, 12, list)
{
}

bool QLMCompteListDeployerAction::DoChanges()
{
    return SetRowsExpanded(GetList(), KeptRows(kListRowOperation, kListRowGroup), true);
}

bool QLMCompteListDeployerAction::Undo()
{
    return SetRowsExpanded(GetList(), KeptRows(kListRowOperation, kListRowGroup), false);
}

QLMCompteListContracterAction::QLMCompteListContracterAction(QLMCompteList& list)
    : QLMCompteListViewAction(kQLMListActionsUndoList, 17, kQLMListActionsUndoList, 16, list)
{
}

bool QLMCompteListContracterAction::DoChanges()
{
    return SetRowsExpanded(GetList(), KeptRows(kListRowOperation, kListRowGroup), false);
}

bool QLMCompteListContracterAction::Undo()
{
    SetRowsExpanded(GetList(), KeptRows(kListRowOperation, kListRowGroup), true);
    return true;
}

QLMCompteListDeployerAllAction::QLMCompteListDeployerAllAction(QLMCompteList& list)
    : QLMCompteListViewAction(kQLMListActionsUndoList, 15, kQLMListActionsUndoList, 14, list)
{
}

bool QLMCompteListDeployerAllAction::DoChanges()
{
    GetList().SetAllExpanded(true);
    return true;
}

bool QLMCompteListDeployerAllAction::Undo()
{
    GetList().SetAllExpanded(false);
    return true;
}

QLMCompteListContracterAllAction::QLMCompteListContracterAllAction(QLMCompteList& list)
    : QLMCompteListViewAction(kQLMListActionsUndoList, 19, kQLMListActionsUndoList, 18, list)
{
}

bool QLMCompteListContracterAllAction::DoChanges()
{
    GetList().SetAllExpanded(false);
    return true;
}

bool QLMCompteListContracterAllAction::Undo()
{
    GetList().SetAllExpanded(true);
    return true;
}

namespace {

// Sets each kept group row still listed to the state; the rows that changed.
std::vector<ListDataItem> SetGroupsExpanded(QLMCompteList& list, const std::vector<ListDataItem>& groups,
                                            bool expand)
{
    std::vector<ListDataItem> changed;
    CPStackArrayLoad load(list.GetRows());
    for (const ListDataItem& group : groups) {
        uint32_t index = 0;
        // The state is read from the row as listed now, not from the kept item, whose flag may
        // date from before. A group already in the wanted state is left out of the result.
        if (!list.FindGroupRow(ListRowFirst(group), index) || ListRowFlag(list.GetRow(index)) == expand)
            continue;
        if (expand)
            list.ExpandGroup(index, true);
        else
            list.CollapseGroup(index, true);
        // Read again after the switch so that the item carries the new state. This relies on the
        // group's own row keeping its index while the rows under it come and go.
        changed.push_back(list.GetRow(index));
    }
    return changed;
}

} // namespace

QLMCompteListCollapseGroupAction::QLMCompteListCollapseGroupAction(QLMCompteList& list)
    : QLMCompteListViewAction(kQLMListActionsUndoList, 21, kQLMListActionsUndoList, 20, list)
{
}

bool QLMCompteListCollapseGroupAction::DoChanges()
{
    const std::vector<ListDataItem> collapsed = SetGroupsExpanded(GetList(), KeptRows(kListRowGroup), false);
    if (collapsed.empty())
        return false;
    // The selection moves to the groups just collapsed, as their rows are now.
    GetList().RestoreSelection(collapsed);
    return true;
}

bool QLMCompteListCollapseGroupAction::Undo()
{
    SetGroupsExpanded(GetList(), KeptRows(kListRowGroup), true);
    return true;
}

QLMCompteListExpandGroupAction::QLMCompteListExpandGroupAction(QLMCompteList& list)
    : QLMCompteListViewAction(kQLMListActionsUndoList, 25, kQLMListActionsUndoList, 24, list)
{
}

bool QLMCompteListExpandGroupAction::DoChanges()
{
    return !SetGroupsExpanded(GetList(), KeptRows(kListRowGroup), true).empty();
}

bool QLMCompteListExpandGroupAction::Undo()
{
    SetGroupsExpanded(GetList(), KeptRows(kListRowGroup), false);
    // An empty selection is restored, so none of the rows selected before stays so.
    GetList().RestoreSelection({});
    return true;
}

// ---------------------------------------------------------------------------
// Every group

QLMCompteListAllGroupsAction::QLMCompteListAllGroupsAction(int16_t undoIndex, int16_t redoIndex,
                                                           QLMCompteList& list, bool expand)
    : QLMCompteListViewAction(kQLMListActionsUndoList, undoIndex, kQLMListActionsUndoList, redoIndex, list), fExpand(expand)
{
}

bool QLMCompteListAllGroupsAction::DoChanges()
{
    QLMCompteList& list = GetList();
    // The groups are gathered before any is switched, because expanding or collapsing changes the
    // row count this loop runs to.
    std::vector<ListDataItem> groups;
    for (uint32_t i = 1; i <= list.CountRows(); ++i)
        if (list.GetRowType(i) == kListRowGroup)
            groups.push_back(list.GetRow(i));
    // Without this, a second run would add its ids to those of the first.
    fChanged.clear();
    // Only groups that really switched are remembered. With groups 5, 8 and 12 and 8 already open,
    // expanding all keeps 5 and 12; Undo then collapses those two and 8 stays open.
    for (const ListDataItem& row : SetGroupsExpanded(list, groups, fExpand))
        fChanged.push_back(ListRowFirst(row));
    return !fChanged.empty();
}

bool QLMCompteListAllGroupsAction::Undo()
{
    std::vector<ListDataItem> groups;
    // The id is enough to rebuild a row item, since SetGroupsExpanded reads nothing else from it
    // and takes the state from the list.
    for (uint32_t opId : fChanged)
        groups.push_back(MakeListRow(kListRowGroup, opId, 0));
    SetGroupsExpanded(GetList(), groups, !fExpand);
    return true;
}

QLMCompteListCollapseAllGroupsAction::QLMCompteListCollapseAllGroupsAction(QLMCompteList& list)
    : QLMCompteListAllGroupsAction(23, 22, list, false)
{
}

QLMCompteListExpandAllGroupsAction::QLMCompteListExpandAllGroupsAction(QLMCompteList& list)
    : QLMCompteListAllGroupsAction(27, 26, list, true)
{
}
