/*
 * Shows a resource set as a list with action buttons in a preferences pane, and prints, imports
 * and exports its records. Run builds the list and the buttons, then loops: it reads the
 * selection, recomputes the button states, waits for a hit and passes it to HandleItem. Changes go
 * to the set, whose messages come back to the list through ListenToMessage and update its rows.
 * Rows count from 0 while the set's entries count from 1, hence the conversions by one throughout.
 * Printing keeps state in the pane: PrintRecords sets the fields and the list, GetPageCount counts
 * the pages, and DrawPage resumes at the row where the previous page stopped.
 */
#include "ui/appviews/CPResourceSetPane.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "storage/CPDataStructure.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPTabCrStream.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogLineItem.h"
#include "ui/CPPrintHandler.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <algorithm>

namespace {

constexpr int16_t kPaneKind = 951;
// Offsets from the pane's first item p: with p = 10 the new button is dialog item 12. Run treats 2
// to 10 as one range with the line at 6 left out, so a renumbering has to keep the actions
// together.
constexpr int16_t kRelList = 1, kRelNew = 2, kRelEdit = 3, kRelDuplicate = 4, kRelDelete = 5, kRelLine = 6,
                  kRelImport = 7, kRelExport = 8, kRelPrint = 9, kRelSort = 10;
constexpr int16_t kPageMargin = 25;
// Heights used on paper. The literal 12 in RecordHeight is kFirstLine minus kFieldLine, 30 - 18,
// so a change to either constant must be carried over there.
constexpr int16_t kFieldLine = 18;
constexpr int16_t kFirstLine = 30;
constexpr int16_t kMemberIndent = 30;

// A text of list 258 naming a record.
void ShowNamedAlert(int16_t index, ConstStringPtr name)
{
    Str255 message;
    CPGetIndString(258, index, message);
    CPReplaceParam(message, '1', name);
    CPShowAlert(message);
}

// Fills out with a listed text whose parameter 1 is replaced by the set's label for its items. It
// returns out so the call can stand as an argument.
StringPtr LabelMessage(CPResourceSet& set, int16_t list, int16_t index, StringPtr out)
{
    Str255 label = {0};
    CPGetIndString(list, index, out);
    CPReplaceParam(out, '1', set.GetItemsLabel(label));
    return out;
}

} // namespace

// ---- List

CPResourceSetPaneList::CPResourceSetPaneList(CPDialog& dialog, int16_t index, CPResourceSetPane& pane,
                                             CPResourceSet& set)
    : CPDialogTextListItem(dialog, index), fPane(pane), fSet(set)
{
    SetSingleSelection(false);
    // The count includes member rows, as do the entry lookups below, so a row number and an entry
    // number differ by exactly one. The rows carry no text of their own; GetRowText fetches it
    // from the set on demand.
    AddEmptyRows(fSet.CountEntries(true));
    // The question is asked once, with a move of the first record onto itself as the probe.
    SetAllowsDrag(fSet.CanMoveResource(1, 1));
    // From here the set reports its changes to this list; the destructor ends that, since the list
    // is a local of Run and the set outlives it.
    fSet.AddListener(this, true);
}

CPResourceSetPaneList::~CPResourceSetPaneList() { fSet.RemoveListener(this); }

// Row 0 is entry 1. For a member row the id belongs to the linked set, not to fSet, so callers
// must look at member before using it.
ResID CPResourceSetPaneList::IdOfRow(int16_t row, bool& member) const
{
    member = false;
    return fSet.GetIdAtEntry(int16_t(row + 1), true, member);
}

void CPResourceSetPaneList::GetRowText(int16_t row, StringPtr out) const
{
    // Out starts as an empty string, which is what remains for a member row when there is no
    // linked set.
    out[0] = 0;
    bool member = false;
    const ResID id = IdOfRow(row, member);
    if (!member)
        fSet.GetResourceName(id, out);
    else if (CPResourceSet* linked = fSet.GetLinkedSet())
        linked->GetResourceName(id, out);
}

void CPResourceSetPaneList::DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected)
{
    // The id is not needed here, just whether the row is a member: members are shifted right by
    // 10, and record rows get another font style when the set has a linked set.
    bool member = false;
    IdOfRow(row, member);
    Rect r = rect;
    if (member)
        r.left = int16_t(r.left + 10);
    env.SetFont(0, 12, !member && fSet.HasLinkedSet() ? 1 : 0, 1);
    CPDialogTextListItem::DrawRow(env, row, r, selected);
}

void CPResourceSetPaneList::SetRowColors(CPGraphicEnv& env, int16_t row)
{
    CPDialogTextListItem::SetRowColors(env, row);
    bool member = false;
    const ResID id = IdOfRow(row, member);
    // A member's id means something only in the linked set, so the colour is asked there; with no
    // set or no colour the base class's colours stay.
    CPResourceSet* set = member ? fSet.GetLinkedSet() : &fSet;
    CPRGBColor colour;
    if (set && set->GetResourceColor(id, colour))
        env.SetForeColor(colour);
}

void CPResourceSetPaneList::SetRowSelected(int16_t row, bool selected)
{
    CPDialogTextListItem::SetRowSelected(row, selected);
    bool member = false;
    IdOfRow(row, member);
    // Deselecting a record leaves its member rows as they are, and selecting a member touches no
    // other row.
    if (!selected || member)
        return;
    // Members follow their record directly, so the walk ends at the next record row. With a record
    // at row 2, members at 3 and 4 and a record at 5, selecting 2 also selects 3 and 4.
    for (auto next = int16_t(row + 1); next < CountRows(); ++next) {
        IdOfRow(next, member);
        if (!member)
            break;
        // The base method is called directly: the row is known to be a member, so the checks above
        // need not run again.
        CPDialogTextListItem::SetRowSelected(next, true);
    }
}

bool CPResourceSetPaneList::MoveRow(int16_t from, int16_t to)
{
    // The move is bracketed so that listeners can treat it as one change of the index. Both rows
    // are turned into 1-based positions: a drag from row 0 to row 3 moves resource 1 to 4.
    fSet.BroadcastIndexBegin();
    fSet.MoveResource(int16_t(from + 1), int16_t(to + 1));
    fSet.BroadcastIndexEnd();
    return true;
}

bool CPResourceSetPaneList::DoubleClickRow(int16_t)
{
    // The pane decides what a double click does, so subclasses can change it by overriding
    // ListDoubleClicked.
    fPane.ListDoubleClicked(*this);
    return false;
}

void CPResourceSetPaneList::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // Messages of other kinds or from other broadcasters are ignored, because data is cast below
    // according to the subcode of this set's messages.
    if (code != kCPResourceMessage || broadcaster != static_cast<CPBroadcaster*>(&fSet))
        return;
    // An exception ends in a beep here and does not travel back into the set that is broadcasting.
    try {
        switch (subCode) {
        case kRsrcMsgBeginChanges:
            BeginUpdate();
            break;
        case kRsrcMsgEndChanges:
            EndUpdate();
            break;
        // Data points to the new record's id. Its 1-based index gives the row, which becomes the
        // sole selection.
        case kRsrcMsgAdded: {
            const auto row = int16_t(fSet.GetIndexOfId(*static_cast<ResID*>(data)) - 1);
            InsertRow(row, nullptr, 0);
            SelectOnlyRow(row);
            break;
        }
        case kRsrcMsgWritten:
        case kRsrcMsgRenamed:
        case kRsrcMsgSorted:
            Refresh();
            break;
        // The message carries the record's former 1-based position, so the row is found without
        // looking up the deleted id.
        case kRsrcMsgDeleted:
            DeleteRow(int16_t(static_cast<CPRsrcDeletedInfo*>(data)->position - 1));
            Refresh();
            break;
        default:
            break;
        }
    } catch (...) {
        CPBeep();
    }
}

// ---- Pane

CPResourceSetPane::CPResourceSetPane(CPPrefsDialog& dialog, CPDataStructure* structure, int16_t id,
                                     ConstStringPtr title, ConstStringPtr description, CPResourceSet& set)
    : CPPrefsPane(dialog, id, title, kPaneKind, 0, description), fSet(set), fStructure(structure)
{
}

CPResourceSetPane::CPResourceSetPane(CPPrefsDialog& dialog, CPDataStructure* structure, int16_t titleList,
                                     int16_t titleItem, int16_t descriptionList, int16_t descriptionItem,
                                     CPResourceSet& set)
    : CPPrefsPane(dialog, titleList, titleItem, kPaneKind, 0, descriptionList, descriptionItem), fSet(set),
      fStructure(structure)
{
}

// Returns the hit that ended the pane. The list and the buttons live only as long as this call.
int16_t CPResourceSetPane::Run(int16_t p, void* data)
{
    CPPrefsDialog& dialog = GetDialog();
    CPResourceSetPaneList list(dialog, int16_t(p + kRelList), *this, fSet);
    CPDialogLineItem line(dialog, int16_t(p + kRelLine), false);
    std::vector<std::unique_ptr<CPDialogButton>> buttons;
    for (int16_t rel : {kRelNew, kRelEdit, kRelDuplicate, kRelDelete, kRelImport, kRelExport, kRelPrint, kRelSort})
        buttons.push_back(std::make_unique<CPDialogButton>(dialog, int16_t(p + rel)));
    // A name with a record template takes precedence over an id. An id the set does not have is
    // ignored, and null data goes straight to the loop.
    if (const auto* choice = static_cast<const CPResourceSetPaneChoice*>(data)) {
        try {
            if (choice->name && choice->record) {
                AddEditedRecord(choice->name, choice->record);
            } else if (choice->id && fSet.HasResource(choice->id)) {
                const auto row = int16_t(fSet.GetEntryOfId(choice->id, true) - 1);
                // The row is selected before editing, so the loop below finds it as the current
                // selection afterwards.
                list.SelectOnlyRow(row);
                EditRow(row);
            }
        } catch (...) {
            // The pane opens all the same.
        }
    }
    for (;;) {
        // The selection is read afresh on each pass, since the previous action may have added,
        // removed or reselected rows.
        int16_t row = -1;
        const bool selected = list.GetFirstSelectedRow(row);
        // GetNextSelectedRow overwrites its argument, so a copy is searched and row stays the
        // first selected one.
        int16_t next = row;
        const bool several = selected && list.GetNextSelectedRow(next);
        UpdateButtons(list, selected, row, several);
        for (const auto& button : buttons)
            button->SetEnabled(IsButtonEnabled(int16_t(button->GetIndex() - p)));
        const int16_t hit = dialog.WaitForAction();
        const int16_t rel = int16_t(hit - p);
        // Item 3 belongs to the dialog, not to the pane, so it is compared by its own number and
        // not by its offset from p. The list is redrawn in case the hook changed what it shows.
        if (hit == 3) {
            DialogItem3Hook();
            list.Refresh();
        } else if (rel >= kRelNew && rel <= kRelSort && rel != kRelLine) {
            HandleItem(rel, list, selected, row, several);
        } else if (dialog.DoItemHit(hit)) {
            // What DoItemHit accepts as final leaves the loop; any other hit goes round again.
            return hit;
        }
    }
}

bool CPResourceSetPane::IsButtonEnabled(int16_t relative) const
{
    switch (relative) {
    case kRelNew: return fNew;
    case kRelEdit: return fEdit;
    case kRelDuplicate: return fDuplicate;
    case kRelDelete: return fDelete;
    case kRelImport: return fImport;
    case kRelExport: return fExport;
    case kRelPrint: return fPrint;
    case kRelSort: return fSort;
    default: return false;
    }
}

// Recomputes the flags that IsButtonEnabled reports. Run calls it before each wait and
// ListDoubleClicked before it relies on fEdit, so an override must leave all the flags valid.
void CPResourceSetPane::UpdateButtons(CPDialogListItem&, bool s, int16_t row, bool several)
{
    bool member = false;
    // Without a selection row is -1 and names no entry. Member describes the first selected row,
    // not the whole selection.
    if (s)
        fSet.GetIdAtEntry(int16_t(row + 1), true, member);
    // Import, export and print work field by field, so they need a structure with at least one
    // field.
    const bool fields = fStructure && fStructure->GetFieldCount() > 0;
    const bool canAdd = fSet.CanAdd();
    fNew = canAdd;
    fEdit = s && !several && fSet.IsEditable();
    fDuplicate = s && !several && !member && canAdd;
    fDelete = s && !member && fSet.CanDeleteHook();
    // Import depends on the set and not on the selection: a set that takes no new records can
    // still import if its records are editable.
    fImport = fields && (canAdd || fSet.IsEditable());
    fExport = fPrint = fields && s && !member;
    fSort = fSet.CanSortIndex();
}

// Runs the action of one button. The result is false whatever happens, and a failed action beeps,
// so the pane stays open.
bool CPResourceSetPane::HandleItem(int16_t relative, CPDialogListItem& list, bool s, int16_t row, bool)
{
    try {
        bool member = false;
        if (s)
            fSet.GetIdAtEntry(int16_t(row + 1), true, member);
        switch (relative) {
        case kRelNew:
            NewRecord();
            break;
        case kRelEdit:
            if (s)
                EditRow(row);
            break;
        case kRelDuplicate:
            if (s && !member)
                DuplicateRow(row);
            break;
        case kRelDelete:
            // Deletion starts only after the user confirms. It then walks the list's own
            // selection, not just the row passed in.
            if (CPAskYesNoFromList(270, 16))
                DeleteSelectedRows(list);
            break;
        case kRelImport:
            ImportRecords();
            break;
        case kRelExport:
            if (s)
                ExportRecords(list, row);
            break;
        case kRelPrint:
            if (s)
                PrintRecords(list, row);
            break;
        case kRelSort:
            SortRecords();
            break;
        default:
            break;
        }
    } catch (...) {
        CPBeep();
    }
    return false;
}

void CPResourceSetPane::ListDoubleClicked(CPDialogListItem& list)
{
    int16_t row = -1;
    const bool selected = list.GetFirstSelectedRow(row);
    int16_t next = row;
    // The double click may have changed the selection since the loop last set the flags, so they
    // are refreshed before fEdit is tested.
    UpdateButtons(list, selected, row, selected && list.GetNextSelectedRow(next));
    if (fEdit)
        EditRow(row);
}

bool CPResourceSetPane::EditRecord(StringPtr name, void* record, uint32_t size)
{
    return fSet.RunEditDialog(name, record, size);
}

void CPResourceSetPane::NewRecord()
{
    Str255 name = {0};
    fSet.GetDefaultName(name);
    ResID id = 0;
    fSet.AddResourceWithDialog(id, name);
}

void CPResourceSetPane::AddEditedRecord(ConstStringPtr name, const void* record)
{
    // The caller's template is const and stays untouched: the dialog works on a copy of the set's
    // record size. Without a template the copy is all zero bytes.
    const uint32_t size = fSet.GetRecordSizeOrZero();
    std::vector<unsigned char> copy(size);
    if (size && record)
        std::copy_n(static_cast<const unsigned char*>(record), size, copy.begin());
    Str255 edited;
    CPCopyPString(name, edited);
    // A false answer from the dialog abandons the addition before anything reaches the set.
    if (!EditRecord(edited, copy.data(), size))
        return;
    // The name is made unique after the dialog, because the user may have typed one that is
    // already taken.
    fSet.MakeUniqueName(edited);
    fSet.AddResource(fSet.NewUniqueId(), edited, copy.data(), int32_t(size));
}

void CPResourceSetPane::EditRow(int16_t row)
{
    bool member = false;
    const ResID id = fSet.GetIdAtEntry(int16_t(row + 1), true, member);
    Str255 name = {0};
    // A member is edited in the linked set, under its id there, and only if that set still has it.
    // Calling fSet with that id would address a different record.
    if (member) {
        CPResourceSet* linked = fSet.GetLinkedSet();
        if (linked && linked->HasResource(id))
            linked->EditResourceWithDialog(id, name);
        return;
    }
    fSet.EditResourceWithDialog(id, name);
}

void CPResourceSetPane::DuplicateRow(int16_t row)
{
    bool member = false;
    const ResID id = fSet.GetIdAtEntry(int16_t(row + 1), true, member);
    if (member)
        return;
    Str255 name = {0};
    fSet.GetResourceName(id, name);
    ResID copy = 0;
    fSet.DuplicateResource(id, name, true, copy);
}

// Answers true only if the record was removed. DeleteSelectedRows steps back on true, so an
// override has to report this exactly.
bool CPResourceSetPane::DeleteRow(int16_t row)
{
    bool member = false;
    const ResID id = fSet.GetIdAtEntry(int16_t(row + 1), true, member);
    if (member)
        return false;
    // A record the set refuses to give up is named in an alert and kept; the walk over the
    // selection then continues with the next row.
    if (!fSet.CanDelete(id)) {
        Str255 name = {0};
        ShowNamedAlert(6, fSet.GetResourceName(id, name));
        return false;
    }
    fSet.DeleteResourceAt(id, fSet.GetIndexOfId(id));
    return true;
}

void CPResourceSetPane::DeleteSelectedRows(CPDialogListItem& list)
{
    int16_t row = -1;
    // With rows 2 and 3 selected, deleting 2 makes the old row 3 the new row 2. Row drops to 1,
    // and the search after it finds 2. This relies on the list having handled the deletion message
    // by the time DeleteRow returns. Selected member rows are passed over.
    for (bool more = list.GetFirstSelectedRow(row); more; more = list.GetNextSelectedRow(row))
        // The rows below a deleted one move up: the walk goes on from the row before it.
        if (DeleteRow(row))
            --row;
    list.Refresh();
}

void CPResourceSetPane::SortRecords()
{
    if (fSet.CanSortIndex())
        fSet.SortIndex();
}

void CPResourceSetPane::ImportRecords()
{
    Str255 prompt;
    LabelMessage(fSet, 270, 5, prompt);
    const OSType types[] = {CPFourCC("TEXT")};
    CPFileSpec file;
    // Without a structure the user is not even asked for a file.
    if (!fStructure || !CPAskFileToOpen(prompt, nullptr, types, 1, file))
        return;
    CPFileStream stream(file);
    stream.Open(kCPReadPermission);
    stream.SetMarker(0, kCPFromStart);
    CPTabCrStream reader(stream, true);
    uint32_t records = 0;
    // This pass over the text counts the records and tells whether they all have the same number
    // of fields. An empty file gets its own message before the uneven one is considered.
    const bool steady = CPHasSteadyFieldCount(reader, records);
    bool end = false;
    if (records == 0) {
        CPShowAlertFromList(258, 17);
        return;
    }
    if (!steady || reader.CountFields(true, end) == 0) {
        CPShowAlertFromList(258, 16);
        return;
    }
    CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
    std::vector<int16_t> links;
    bool titleLine = false;
    // The presenter lets the user match the file's columns to the structure's fields; links and
    // titleLine come back from it. Nothing has been imported if it is cancelled.
    if (!presenter || !presenter->RunImport(reader, records, CPFieldNames(fStructure), links, titleLine))
        return;
    CPImExDlgStructure columns(fStructure, links, titleLine);
    CPImportSetFromStream(fSet, reader, *fStructure, columns, true, true);
}

void CPResourceSetPane::ExportRecords(CPDialogListItem& list, int16_t)
{
    CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
    if (!fStructure || !presenter)
        return;
    Str255 title, message;
    std::vector<int16_t> chosen;
    bool titleLine = true;
    int16_t format = kCPExportTabText;
    // The user first chooses the columns, the title line and the format, then the file. Cancelling
    // either step writes nothing.
    if (!presenter->RunExportWithFormat(CPGetIndString(259, 1, title), CPGetIndString(259, 2, message),
                                        CPFieldNames(fStructure), titleLine, chosen, format))
        return;
    Str255 prompt, name = {0};
    CPGetIndString(270, 17, prompt);
    CPFileSpec file;
    if (!CPAskFileToSave(prompt, fSet.GetItemsLabel(name), nullptr, CPFourCC("TEXT"), file))
        return;
    std::vector<ResID> ids;
    // The ids are gathered from the selected record rows before writing begins; member rows are
    // left out, since their ids belong to the linked set.
    for (int16_t row : SelectedRecordRows(list)) {
        bool member = false;
        const ResID id = fSet.GetIdAtEntry(int16_t(row + 1), true, member);
        if (fSet.HasResource(id))
            ids.push_back(id);
    }
    CPImExDlgStructure columns(fStructure, chosen, titleLine);
    CPWriteExportFile(file, format,
                      [&](CPFormattedStream& writer) { CPExportSetToStream(fSet, writer, ids, *fStructure, columns); });
}

void CPResourceSetPane::SetPrintFields(std::vector<int16_t> fields, CPDialogListItem* list)
{
    fPrintFields = std::move(fields);
    fPrintList = list;
    // The alert about a record taller than a page appears once per print job, so each job starts
    // with it unshown.
    fTooTallShown = false;
}

void CPResourceSetPane::PrintRecords(CPDialogListItem& list, int16_t)
{
    CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
    std::vector<int16_t> chosen;
    if (!fStructure || !presenter || !presenter->RunPrintColumns(CPFieldNames(fStructure), chosen))
        return;
    // GetPageCount and DrawPage are called back during Print and take their fields and selection
    // from here.
    SetPrintFields(std::move(chosen), &list);
    CPPrintFormat format;
    CPPrintHandler handler(this, &format);
    handler.Print(true);
    // The list is a local of Run, so the pointer must not outlast the job. With it null, the page
    // count is 0 and DrawPage draws nothing.
    fPrintList = nullptr;
}

std::vector<int16_t> CPResourceSetPane::SelectedRecordRows(CPDialogListItem& list) const
{
    std::vector<int16_t> rows;
    int16_t row = -1;
    for (bool more = list.GetFirstSelectedRow(row); more; more = list.GetNextSelectedRow(row)) {
        bool member = false;
        fSet.GetIdAtEntry(int16_t(row + 1), true, member);
        if (!member)
            rows.push_back(row);
    }
    return rows;
}

int16_t CPResourceSetPane::RecordHeight(ResID id) const
{
    // The first field takes 30 and each further one 18, as PrintRecordAt draws them: three fields
    // give 18 * 3 + 12 = 66.
    int32_t height = kFieldLine * int32_t(fPrintFields.size()) + 12;
    if (fSet.HasLinkedSet())
        if (const int16_t members = fSet.CountSubItems(id); members > 0)
            height += kFieldLine * (members + 1);
    // The sum is made in 32 bits and capped, so a record with very many members does not turn into
    // a negative height.
    return int16_t(std::min<int32_t>(height, INT16_MAX));
}

void CPResourceSetPane::GetPageCount(const Rect& page, int16_t& across, int16_t& down, bool& flag)
{
    across = 1;
    down = 0;
    flag = false;
    if (!fPrintList)
        return;
    // On a page from 0 to 700 records may occupy 25 to 675. Three records of 300 start at 25, 325
    // and 625; the third would end at 925, so it opens page 2.
    const int16_t top = int16_t(page.top + kPageMargin), limit = int16_t(page.bottom - kPageMargin);
    int32_t y = top;
    // The break rule has to match the one in DrawPage, or the announced number of pages differs
    // from what is drawn. An empty selection leaves down at 0.
    for (int16_t row : SelectedRecordRows(*fPrintList)) {
        bool member = false;
        const int16_t height = RecordHeight(fSet.GetIdAtEntry(int16_t(row + 1), true, member));
        // A record that does not fit starts a page; one taller than a page has it alone.
        if (down == 0 || (y + height > limit && y > top)) {
            ++down;
            y = top;
        }
        y += height;
    }
}

void CPResourceSetPane::PrintRecordAt(CPGraphicEnv& env, ResID id, int16_t y, const Rect& page)
{
    // V is the top of the current line and the text is drawn somewhat below it. The steps taken
    // here must add up to RecordHeight, which decides the page breaks and the clipping.
    int16_t v = y;
    for (size_t i = 0; i < fPrintFields.size(); ++i) {
        Str255 text = {0};
        // The structure reads its record through a pointer, and for a resource set that record is
        // the id itself.
        ResID record = id;
        fStructure->GetFieldText(&record, fPrintFields[i], text, false);
        // The first chosen field serves as the record's heading: its text stands alone, without
        // the field's name, in a taller line.
        if (i == 0) {
            env.SetFont(0, 12, 1, 1);
            env.DrawStringAt(page.left, int16_t(v + 25), text);
            v = int16_t(v + kFirstLine);
            continue;
        }
        Str255 line = {0};
        fStructure->GetFieldName(fPrintFields[i], line);
        CPSetPString(line, std::string(CPPStringView(line)) + " : " + std::string(CPPStringView(text)));
        env.SetFont(0, 12, 0, 1);
        env.DrawStringAt(page.left, int16_t(v + 14), line);
        v = int16_t(v + kFieldLine);
    }
    CPResourceSet* linked = fSet.GetLinkedSet();
    const int16_t members = fSet.HasLinkedSet() ? fSet.CountSubItems(id) : 0;
    if (!linked || members <= 0)
        return;
    Str255 label = {0};
    linked->GetItemsLabel(label);
    CPSetPString(label, std::string(CPPStringView(label)) + " : ");
    // The label uses one line and each member moves down before drawing, which accounts for the
    // members + 1 lines in RecordHeight.
    env.DrawStringAt(page.left, int16_t(v + 14), label);
    for (int16_t m = 1; m <= members; ++m) {
        v = int16_t(v + kFieldLine);
        Str255 name = {0};
        linked->GetResourceName(fSet.GetSubItemAt(id, m), name);
        env.DrawStringAt(int16_t(page.left + kMemberIndent), int16_t(v + 14), name);
    }
}

void CPResourceSetPane::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& rect)
{
    if (!env || !fPrintList)
        return;
    const std::vector<int16_t> rows = SelectedRecordRows(*fPrintList);
    // Page 1 restarts the job at the first selected record; later pages continue from fPrintRow,
    // so pages have to be drawn in order.
    if (page && page->number == 1)
        fPrintRow = rows.empty() ? int16_t(-1) : rows.front();
    // A negative row means that nothing was selected or that an earlier page drew the last record.
    if (fPrintRow < 0)
        return;
    Str255 label = {0}, date;
    fSet.GetItemsLabel(label);
    env->SetFont(3, 12, 5, 1);
    // Label and date have their baseline 15 below the top edge, within the margin of 25 that the
    // records keep free.
    env->DrawStringCentered(rect.left, rect.right, int16_t(rect.top + 15), label);
    env->SetFont(3, 12, 0, 1);
    env->DrawStringRight(rect.right, int16_t(rect.top + 15), CPDateToPString(CPGetCurrentDate(), date));
    const int16_t top = int16_t(rect.top + kPageMargin), limit = int16_t(rect.bottom - kPageMargin);
    int16_t y = top;
    auto at = std::find(rows.begin(), rows.end(), fPrintRow);
    for (; at != rows.end(); ++at) {
        bool member = false;
        const ResID id = fSet.GetIdAtEntry(int16_t(*at + 1), true, member);
        const int16_t height = RecordHeight(id);
        if (y + height > limit) {
            if (y > top)
                break; // the next page begins with it
            // Here y equals top, so the record is taller than a whole page. It is drawn all the
            // same, cut off at the limit, because deferring it would put it off from page to page
            // without end.
            if (!fTooTallShown) {
                fTooTallShown = true;
                CPShowAlertFromList(258, 15);
            }
        }
        // Each record is guarded by itself: a failure shows an alert, unless its code is 0, and
        // the next record still prints in its usual place.
        try {
            // The clip keeps a record within its own band and above the bottom margin.
            env->SetClipRect(Rect{y, rect.left, std::min<int16_t>(int16_t(y + height), limit), rect.right});
            CPRGBColor colour;
            if (page && page->IsColor() && fSet.GetResourceColor(id, colour))
                env->SetForeColor(colour);
            PrintRecordAt(*env, id, y, rect);
        } catch (const CPException& e) {
            if (e.GetCode() != 0)
                CPShowAlertFromList(258, 13);
        } catch (CPErrorCode code) {
            if (code != 0)
                CPShowAlertFromList(258, 13);
        } catch (...) {
            CPShowAlertFromList(258, 13);
        }
        // Clip, colour and font are restored after a failure too, so one record's settings do not
        // carry over to the next.
        env->SetClipRect(rect);
        env->SetForeColor(0, 0, 0);
        env->SetFont(0, 12, 0, 1);
        y = int16_t(y + height);
    }
    if (at == rows.end()) {
        // Marks the job as finished, so a further call for a later page returns early.
        fPrintRow = -1;
        Str255 number;
        CPNumToPString(page ? page->number : 1, number);
        env->DrawStringAt(int16_t((rect.left + rect.right) / 2), int16_t(rect.bottom - 28), number);
    } else {
        // The record that did not fit is remembered by its row and found again in the selection on
        // the next page, so the selection must not change during the job.
        fPrintRow = *at;
    }
}
