// The register's answers to clicks, keys, the context menu and row drags.
#include "account/list/QLMCompteListView.h"

#include "account/QLMCompte.h"
#include "account/QLMSmallNoteHandler.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListApplyAction.h"
#include "account/list/QLMCompteListCommandTable.h"
#include "account/list/QLMCompteListFactory.h"
#include "account/list/QLMCompteListImportActions.h"
#include "core/CPAction.h"
#include "core/CPKeyEvent.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuDefinition.h"
#include "ui/CPPeerFactory.h"
#include "records/QLMOpDataStructure.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPResourceSet.h"
#include "storage/CPTabCrStream.h"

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

// The field a sub-menu of the context menu applies, and its set (none for the months).
struct FieldMenu {
    bool* apply;
    int16_t* value;
    QLMRecordSetKind kind;
    bool months;
    // The field's column title (list 362), for a set that has no label of its own.
    int16_t columnTitle = 0;
};

bool FieldOfMenu(ApplyInfos& infos, int16_t menu, FieldMenu& out)
{
    using K = QLMRecordSetKind;
    switch (menu) {
    case 15: out = {&infos.applyMode, &infos.mode, K::kModes, false}; return true;
    case 16: out = {&infos.applyCategorie, &infos.categorie, K::kCategories, false}; return true;
    case 70: out = {&infos.applyAffectation, &infos.affectation, K::kAffectations, false}; return true;
    case 14: out = {&infos.applyMois, &infos.mois, K::kCategories, true}; return true;
    case 58: out = {&infos.applyTiers, &infos.tiers, K::kTiers, false, 11}; return true;
    case 59: out = {&infos.applyAffaire, &infos.affaire, K::kAffaires, false, 12}; return true;
    case 13: out = {&infos.applyTva, &infos.tva, K::kTauxTVA, false}; return true;
    default: return false;
    }
}

constexpr int16_t kColumnTitleList = 362, kMonthTitleItem = 10;
// The label a set without one of its own answers.
constexpr int16_t kGenericSetLabelList = 272, kGenericSetLabel = 3;
constexpr int16_t kSpecialCursor = 2;
constexpr size_t kToolTipLength = 255;
constexpr OSType kTextFlavor = CPFourCC("TEXT");
constexpr OSType kSousOpsFlavor = CPFourCC("ssOp");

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

// ---- Cursor and tool tips

void QLMCompteListView::AdjustCursor(Point where, Rect& validArea)
{
    const bool option = (CPGetCurrentKeyModifiers() & kCPOptionKey) != 0;
    const CPCommandID command = DoubleClickCommand(fList.GetListPrefs().Get(QLMCompteListPrefs::clickMode), option);
    if (command != kPointer && command != kRegler) {
        CPListWithHeaderView::AdjustCursor(where, validArea);
        return;
    }
    GetBounds(validArea);
    CPSetCursor(kSpecialCursor);
}

bool QLMCompteListView::GetToolTip(Point where, StringPtr text, Rect& area)
{
    text[0] = 0;
    GetBounds(area);
    int32_t line = -1;
    CPListHeader& header = GetHeader();
    if (!LineAtPoint(where, line) || line < 0 || header.GetColumnId(header.ColumnAtX(where.h)) != kNoteColumn)
        return false;
    ListDataItem row;
    Operation op;
    SousOperation sousOp;
    uint32_t opId = 0;
    uint32_t sousOpId = 0;
    if (!fList.GetRowInfo(uint32_t(line + 1), row, op, opId, &sousOp, &sousOpId))
        return false;
    const uint8_t type = ListRowType(row);
    QLMSmallNoteText note;
    QLMSmallNoteInfos infos;
    const bool has = (type == kListRowOperation && fCompte.GetNote(kQLMNoteOperation, opId, 0, note, infos)) ||
                     (type == kListRowSousOperation &&
                      fCompte.GetNote(kQLMNoteSousOperation, opId, sousOpId, note, infos));
    if (!has || note.text.empty())
        return false;
    CPSetPString(text, std::string_view(note.text).substr(0, kToolTipLength));
    area = GetLineRect(line);
    return true;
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
    // The values every selected row shares, which the field sub-menus check.
    fFieldMenus.clear();
    std::vector<ListDataItem> selected;
    GetSelectedItems(selected);
    CPArray_T<ListDataItem> rows;
    for (const ListDataItem& row : selected)
        rows.AddItem(row);
    ApplyInfos shared;
    const bool haveShared = QLMGatherApplyInfos(fList, rows, shared);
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
        case kQLMListMenuField: AppendFieldMenu(menu, int16_t(entry.value), shared, haveShared); break;
        }
    }
}

void QLMCompteListView::AppendFieldMenu(CPMenu& menu, int16_t menuId, ApplyInfos& shared, bool haveShared)
{
    FieldMenu field{};
    if (!FieldOfMenu(shared, menuId, field))
        return;
    // Its first items are the definition's: "Non défini(e)", or the twelve months.
    auto sub = std::make_unique<CPSubMenu>(menuId);
    CPResourceSet* set = field.months ? nullptr : fCompte.GetKindSet(field.kind);
    Str255 text = {0};
    if (field.months) {
        CPGetIndString(kColumnTitleList, kMonthTitleItem, text);
    } else if (set) {
        set->GetItemsLabel(text);
        // Two sub-menus both titled "Ressources" could not be told apart.
        Str255 generic;
        if (field.columnTitle &&
            CPEqualPStrings(text, CPGetIndString(kGenericSetLabelList, kGenericSetLabel, generic), true))
            CPGetIndString(kColumnTitleList, field.columnTitle, text);
        const int16_t count = set->CountResources();
        for (int16_t i = 1; i <= count; ++i) {
            Str255 name = {0};
            sub->AppendItem(set->GetNameAtIndex(i, name), true, false, false);
        }
    }
    if (haveShared && *field.apply) {
        const int16_t value = *field.value;
        const int16_t item = field.months ? value : value == 0 ? 1 : set ? int16_t(set->GetIndexOfId(value) + 1) : 0;
        if (item >= 1 && item <= sub->CountItems())
            sub->CheckItem(item);
    }
    menu.AppendSubMenu(text, haveShared, sub.get());
    fFieldMenus.push_back(std::move(sub));
}

bool QLMCompteListView::ApplyFieldChoice(int16_t menu, int16_t item)
{
    ApplyInfos infos;
    FieldMenu field{};
    if (!FieldOfMenu(infos, menu, field) || item < 1)
        return false;
    int16_t value = 0;
    if (field.months) {
        if (item > 12)
            return false;
        value = item;
    } else if (item > 1) {
        CPResourceSet* set = fCompte.GetKindSet(field.kind);
        if (!set || item - 1 > set->CountResources())
            return false;
        value = set->GetIdAtIndex(int16_t(item - 1));
    }
    *field.apply = true;
    *field.value = value;
    return fList.ApplyRecord(infos);
}

void QLMCompteListView::ContextClickCell(int32_t, CPListHeaderColumnID, Point)
{
    CPMenu menu(int16_t(0));
    BuildContextMenu(menu);
    int32_t holder = 0;
    int16_t sub = 0;
    const int16_t chosen = menu.TrackPopUp(this, &holder, &sub);
    if (sub != 0)
        ApplyFieldChoice(int16_t(holder), sub);
    else if (const CPCommandID command = GetContextMenuCommand(chosen))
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

// ---- Dragging rows out, dropping text and files in

void QLMCompteListView::AddDragItems(CPDragRef drag, CPDragItemRef item)
{
    CPLineIndexArray selected;
    GetSelectedLines(selected);
    std::vector<int64_t> lines;
    for (uint32_t i = 1; i <= selected.GetCount(); ++i) {
        int64_t line = 0;
        selected.GetItem(i, line);
        lines.push_back(line);
    }
    WriteRows(drag, item, lines);
}

void QLMCompteListView::WriteRows(CPDragRef drag, CPDragItemRef item, const std::vector<int64_t>& lines)
{
    std::vector<uint32_t> rows;
    std::string items;
    bool sousOperations = !lines.empty();
    for (const int64_t line : lines) {
        if (line < 0 || line >= int64_t(fList.CountRows())) {
            sousOperations = false;
            continue;
        }
        rows.push_back(uint32_t(line + 1));
        const ListDataItem row = fList.GetRow(uint32_t(line + 1));
        sousOperations = sousOperations && ListRowType(row) == kListRowSousOperation;
        items.append(reinterpret_cast<const char*>(row.Bytes()), sizeof(row));
    }
    QLMOpDataStructure schema(&fCompte.GetModelObject());
    CPImExStructure columns(&schema, false);
    CPHandleStream memory;
    CPTabCrStream text(memory, false);
    fList.WriteOperationRows(rows, columns, text, true);
    Handle bytes = memory.GetHandle();
    AddDragData(drag, item, kTextFlavor, uint32_t(memory.GetLength()), bytes ? *bytes : nullptr, 0);
    if (sousOperations)
        AddDragData(drag, item, kSousOpsFlavor, uint32_t(items.size()), items.data(), 0);
}

bool QLMCompteListView::IsDragFromSelf(CPDragRef drag, CPDragItemRef item)
{
    if (IsDragFromSamePane(drag))
        return HasFlavor(drag, item, kSousOpsFlavor);
    if (HasFlavor(drag, item, kTextFlavor))
        return true;
    CPFileSpec file;
    if (GetDroppedFile(drag, item, file)) {
        const OSType type = QLMCompteListFileType(file);
        if (type == CPFourCC("TEXT") || type == CPFourCC("CPT3"))
            return true;
    }
    return CPListWithHeaderView::IsDragFromSelf(drag, item);
}

bool QLMCompteListView::AcceptsDrop(CPDragRef drag, CPDragItemRef item)
{
    if (HasFlavor(drag, item, kTextFlavor)) {
        CPHandleStream dropped;
        return ReadFlavorToStream(drag, item, kTextFlavor, dropped) && fList.Drop(dropped);
    }
    CPFileSpec file;
    if (!GetDroppedFile(drag, item, file))
        return false;
    const OSType type = QLMCompteListFileType(file);
    return (type == CPFourCC("TEXT") || type == CPFourCC("CPT3")) && fList.ImportFile(file);
}
