// The register's answers to clicks, keys, the context menu and row drags.
#include "account/list/QLMCompteListView.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListCommandTable.h"
#include "account/list/QLMCompteListFactory.h"
#include "core/CPAction.h"
#include "core/CPKeyEvent.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuDefinition.h"

namespace {

enum : CPListHeaderColumnID { kDisclosureColumn = 1, kNoteColumn = 4, kEnclosureColumn = 5 };
enum : CPCommandID {
    kEdit = 3000, kDeployer = 3009, kContracter = 3010, kPointer = 3015, kRegler = 3016, kDegrouper = 3019,
    kGrouper = 3020, kNewSousOperations = 3101, kShowEnclosure = 3114, kOpenEnclosure = 3115, kShowNote = 3118,
};

// The double click's command on an operation or sub-operation row, by bottom mode.
CPCommandID DoubleClickCommand(uint8_t mode, bool option)
{
    switch (mode) {
    case kListModePointage: return option ? kEdit : kPointer;
    case kListModeReglement: return option ? kEdit : kRegler;
    default: return option ? kPointer : kEdit;
    }
}

} // namespace

void QLMCompteListView::SendCommand(CPCommandID command) { fList.ProcessCommand(command); }

bool QLMCompteListView::ClickCell(int32_t line, CPListHeaderColumnID column, Point, bool doubleClick,
                                  uint16_t modifiers)
{
    const uint32_t index = uint32_t(line + 1);
    if (line < 0 || index > fList.CountRows())
        return true;
    const ListDataItem row = fList.GetRow(index);
    const uint8_t type = ListRowType(row);
    const bool option = (modifiers & kCPOptionKey) != 0;
    if (type == kListRowGroup) {
        if (column == kDisclosureColumn || doubleClick) {
            SendCommand(ListRowFlag(row) ? kGrouper : kDegrouper);
            return true;
        }
        // The rows of the group take the header's selection.
        const bool selected = IsLineSelected(line);
        for (uint32_t next = index + 1; next <= fList.CountRows() && fList.GetRowType(next) != kListRowGroup; ++next)
            SelectLine(int32_t(next - 1), selected);
        return false;
    }
    if (column == kDisclosureColumn && type == kListRowOperation) {
        SendCommand(ListRowFlag(row) ? kContracter : kDeployer);
        return true;
    }
    if (!doubleClick)
        return true;
    if (column == kEnclosureColumn)
        SendCommand(option ? kShowEnclosure : kOpenEnclosure);
    else if (column == kNoteColumn)
        SendCommand(kShowNote);
    else if (type == kListRowRemainder)
        SendCommand(kNewSousOperations);
    else if (type == kListRowOperation || type == kListRowSousOperation)
        SendCommand(DoubleClickCommand(fList.GetListPrefs().Get(QLMCompteListPrefs::clickMode), option));
    return true;
}

bool QLMCompteListView::HandleKey(int16_t key, uint16_t modifiers)
{
    if (key == kCPKeyRight || key == kCPKeyLeft) {
        int32_t first = -1;
        const bool group = FirstSelectedLine(first) && first >= 0 &&
                           fList.GetRowType(uint32_t(first + 1)) == kListRowGroup;
        if (key == kCPKeyRight)
            SendCommand(group ? kDegrouper : kDeployer);
        else
            SendCommand(group ? kGrouper : kContracter);
        return true;
    }
    if (fList.HandleKey(CPKeyEvent{key, modifiers}))
        return true;
    return CPListWithHeaderView::HandleKey(key, modifiers);
}

// ---- Context menu

CPCommandID QLMCompteListView::GetContextMenuCommand(int16_t item)
{
    if (item < 1 || size_t(item) > kQLMListContextMenuCount)
        return 0;
    const QLMListMenuEntry& entry = kQLMListContextMenu[item - 1];
    return entry.kind == kQLMListMenuCommand ? entry.value : 0;
}

void QLMCompteListView::BuildContextMenu(CPMenu& menu)
{
    for (size_t i = 0; i < kQLMListContextMenuCount; ++i) {
        const QLMListMenuEntry& entry = kQLMListContextMenu[i];
        Str255 text = {0};
        switch (entry.kind) {
        case kQLMListMenuSeparator: menu.AppendSeparator(false); break;
        case kQLMListMenuCommand: {
            bool enabled = false;
            bool marked = false;
            if (!fList.GetCommandStatus(entry.value, enabled, marked))
                enabled = false;
            if (entry.value == kEdit)
                fList.GetEditCommandText(text);
            else if (const QLMListCommandRow* row = QLMFindListCommand(entry.value); row && row->title)
                CPUTF8StringToPString(row->title, text);
            menu.AppendItem(text, enabled, marked, false);
            break;
        }
        case kQLMListMenuField: {
            // Applying one value to the selection waits for the apply action: shown, not chosen.
            const CPMenuDefinitionRecord* definition = CPMenuDefinition(entry.value);
            if (definition)
                CPUTF8StringToPString(definition->title, text);
            menu.AppendItem(text, false, false, false);
            break;
        }
        }
    }
}

void QLMCompteListView::ContextClickCell(int32_t, CPListHeaderColumnID, Point)
{
    CPMenu menu(int16_t(0));
    BuildContextMenu(menu);
    int32_t holder = 0;
    int16_t sub = 0;
    const int16_t chosen = menu.TrackPopUp(this, &holder, &sub);
    if (const CPCommandID command = sub == 0 ? GetContextMenuCommand(chosen) : 0)
        SendCommand(command);
}

// ---- Dragging a sub-operation to another operation

bool QLMCompteListView::CanReorderLines() const
{
    std::vector<uint32_t> rows;
    GetSelectedRows(rows);
    return rows.size() == 1 && rows.front() <= fList.CountRows() &&
           fList.GetRowType(rows.front()) == kListRowSousOperation;
}

bool QLMCompteListView::GetDropTarget(int32_t destination, uint32_t& outOperation) const
{
    const uint32_t below = uint32_t(destination + 1);
    if (destination < 0 || below > fList.CountRows())
        return false;
    const ListDataItem row = fList.GetRow(below);
    if (ListRowType(row) == kListRowGroup || ListRowType(row) == kListRowNone)
        return false;
    outOperation = ListRowOperation(row);
    return true;
}

void QLMCompteListView::MoveLines(const std::vector<int64_t>& rows, int32_t destination)
{
    if (rows.size() != 1 || !CanReorderLines())
        return;
    uint32_t target = 0;
    if (!GetDropTarget(destination, target))
        return;
    CPArray_T<ListDataItem> moved;
    moved.AddItem(fList.GetRow(uint32_t(rows.front() + 1)));
    fList.PostListAction(QLMMakeMoveSousOpsAction(fList, moved, target));
}
