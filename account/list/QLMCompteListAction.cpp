/*
 * Keeps the register rows an action works on and selects them again on Undo. The constructor
 * copies the rows and their line numbers into two parallel arrays; derived actions read them to
 * make their changes, and Undo hands the row copies back to the list.
 */
#include "account/list/QLMCompteListAction.h"

#include "account/list/QLMCompteList.h"

#include <algorithm>

QLMCompteListAction::QLMCompteListAction(int16_t undoList, int16_t undoIndex, int16_t redoList, int16_t redoIndex,
                                         QLMCompteList& list, bool recordOthers)
    : QLMCompteAction(undoList, undoIndex, redoList, redoIndex, list.GetCompte()), fList(list)
{
    std::vector<uint32_t> selected;
    if (QLMCompteListViewLink* view = list.GetListView())
        view->GetSelectedRows(selected);
    const uint32_t count = list.CountRows();
    auto keep = [&](uint32_t row) {
        fLines.AddItem(uint64_t(row - 1));
        fRecorded.AddItem(list.GetRow(row));
    };
    if (!recordOthers) {
        for (uint32_t row : selected)
            if (row >= 1 && row <= count)
                keep(row);
        return;
    }
    // The selection is ascending: one walk gives the lines between.
    auto next = selected.begin();
    for (uint32_t row = 1; row <= count; ++row) {
        while (next != selected.end() && *next < row)
            ++next;
        if (next != selected.end() && *next == row)
            continue;
        keep(row);
    }
}

bool QLMCompteListAction::Undo()
{
    const bool done = QLMCompteAction::Undo();
    std::vector<ListDataItem> rows;
    rows.reserve(fRecorded.GetCount());
    for (uint32_t i = 1; i <= fRecorded.GetCount(); ++i) {
        ListDataItem row;
        fRecorded.GetItem(i, row);
        rows.push_back(row);
    }
    // The selection is rebuilt from the row copies, not from fLines, once the base class has
    // undone the changes, and even if that returned false.
    fList.RestoreSelection(rows);
    return done;
}

void QLMCompteListAction::ForgetRecordedRow(uint32_t index)
{
    // Both arrays drop the same index to stay parallel. Later rows move down by one, so remove
    // several from the highest index first.
    fLines.RemoveItemAt(index);
    fRecorded.RemoveItemAt(index);
}

std::vector<uint32_t> QLMCompteListAction::GetRecordedOperations() const
{
    std::vector<uint32_t> ids;
    for (uint32_t i = 1; i <= fRecorded.GetCount(); ++i) {
        ListDataItem row;
        fRecorded.GetItem(i, row);
        if (ListRowType(row) == kListRowOperation)
            ids.push_back(ListRowFirst(row));
    }
    return ids;
}
