/*
 * Runs modal choosers over a list at item 3 and turns the selected rows into ids, month flags or
 * text. The choosing calls preselect rows, then go through Run, which shows the window, loops on
 * WaitForAction until DoItemHit accepts a hit, and hands back position and Tab state. IdToRow and
 * RowToId are the seam between rows and ids, so a derived dialog changes its numbering by
 * overriding them as a pair. Derived classes own the list and must pass it to SetList before any
 * choosing call. The button items at the end open a chooser and write its text into another item
 * of their own dialog.
 */
#include "ui/CPChooseItemDialog.h"

#include "core/CPDate.h"
#include "core/CPFunctionsProvider.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPVariablesProvider.h"
#include "ui/CPDialogPeer.h"
#include "ui/CPDialogTextItem.h"

#include <vector>

namespace {

// Byte 0 of a Pascal string is its length, so 255 characters is the ceiling. What doesn't fit is
// dropped without notice: with 250 characters in text and 10 in more, room is 5 and only the first
// 5 are copied.
void Append(StringPtr text, ConstStringPtr more)
{
    const int room = 255 - text[0];
    const int count = more[0] < room ? more[0] : room;
    for (int i = 1; i <= count; ++i)
        text[++text[0]] = more[i];
}

void AppendFromList(StringPtr text, int16_t list, int16_t item)
{
    Str255 piece;
    Append(text, CPGetIndString(list, item, piece));
}

} // namespace

CPChooseItemDialog::CPChooseItemDialog(ConstStringPtr title, ConstStringPtr cancelCaption, bool editing)
    : CPChooseItemDialog(int16_t(907 + (editing ? 1 : 0)), title, cancelCaption, editing)
{
}

CPChooseItemDialog::CPChooseItemDialog(int16_t definition, ConstStringPtr title, ConstStringPtr cancelCaption,
                                       bool editing)
    : CPDialog(definition, 0, title, 1, 2), fEditing(editing)
{
    if (editing)
        fSeparator = std::make_unique<CPDialogLineItem>(*this, 8, false);
    // Goes through a temporary wrapper, as the dialog keeps no button object of its own. A null
    // caption leaves the button as the definition has it.
    if (cancelCaption)
        CPDialogButton(*this, 2).SetButtonTitle(cancelCaption);
}

// The separator was built on this dialog, so it goes while the CPDialog base is still whole.
CPChooseItemDialog::~CPChooseItemDialog() { fSeparator.reset(); }

// Keeps a bare pointer, which the derived class must keep alive for as long as the dialog runs.
// The pointer is stored even when there is no peer to name; only the title is skipped then.
void CPChooseItemDialog::SetList(CPDialogTextListItem* list)
{
    fList = list;
    CPDialogItemPeer* peer = list ? list->GetPlatformItem() : nullptr;
    if (!peer)
        return;
    Str255 title;
    GetTitle(title);
    peer->SetTitle(CPDialogTextToPlatform(title));
}

// Hits 4 to 7 are consumed here when editing is on, so Run sees only the other items. Without
// editing every hit is returned at once, which leaves those numbers free for other uses in another
// definition.
int16_t CPChooseItemDialog::WaitForAction()
{
    auto selected = [this](int16_t& row) { return fList && fList->GetFirstSelectedRow(row); };
    if (fEditing) {
        EnableItem(4, CanAdd());
        int16_t row = -1;
        const bool any = selected(row);
        // Testing any first keeps the row questions from being asked with row -1 when nothing is
        // selected.
        EnableItem(5, any && CanModify(row));
        EnableItem(6, any && CanDuplicate(row));
        EnableItem(7, any && CanDelete(row));
    }
    for (;;) {
        const int16_t hit = CPDialog::WaitForAction();
        if (!fEditing || hit < 4 || hit > 7)
            return hit;
        // The row is looked up anew for each hit, because an earlier add or delete in this loop
        // may have moved the selection. Add alone needs no row; the other three do nothing without
        // one.
        int16_t row = -1;
        if (hit == 4)
            DoAdd();
        else if (selected(row)) {
            if (hit == 5)
                DoModify(row);
            else if (hit == 6)
                DoDuplicate(row);
            else
                DoDelete(row);
        }
    }
}

// Character 9 is Tab. It ends the wait as if item 1 had been hit, but is recorded only when a row
// is selected. With no selection Choose still gets hit 1, finds no row and answers false, and the
// caller's typed character stays as it was.
bool CPChooseItemDialog::IsQuitKey(const CPKeyEvent& key, int16_t& code)
{
    if (key.charCode != 9)
        return false;
    code = 1;
    int16_t row = -1;
    if (fList && fList->GetFirstSelectedRow(row)) {
        fLeftWithTab = true;
        fTabModifiers = key.modifiers;
    }
    return true;
}

// Needs fList to be set, as it is used without a test. Callers clear fLeftWithTab first, since a
// value left from an earlier run would be reported as a Tab here.
int16_t CPChooseItemDialog::Run(unsigned char& typed, uint16_t& modifiers, int32_t& position)
{
    fList->SetDoubleClickCloses(true);
    // Type-ahead runs before the window is shown and before item 1 is first enabled, so a row it
    // selects already counts for both.
    if (typed > 0)
        fList->TypeAhead(typed, modifiers);
    MoveTo(position);
    Show();
    int16_t hit;
    // Each round sets item 1 again from the current selection. A false from DoItemHit keeps the
    // window open and waits once more.
    do {
        int16_t row = -1;
        EnableItem(1, fList->GetFirstSelectedRow(row));
        hit = WaitForAction();
    } while (!DoItemHit(hit));
    // The position is handed back for a cancel too, while typed and modifiers change only after a
    // recorded Tab.
    position = GetPosition();
    if (fLeftWithTab) {
        typed = 9;
        modifiers = fTabModifiers;
    }
    return hit;
}

// The list is put in single-selection mode before the row for id is selected and made current. The
// id is written only for hit 1 or 3, the button or the list itself, and only if a row is still
// selected; thus a cancel leaves it alone.
bool CPChooseItemDialog::Choose(int16_t& id, unsigned char& typed, uint16_t& modifiers, int32_t& position)
{
    const int16_t row = IdToRow(id);
    fLeftWithTab = false;
    fTabModifiers = 0;
    fList->SetSingleSelection(true);
    fList->SelectOnlyRow(row);
    fList->SetCurrentRow(row);
    const int16_t hit = Run(typed, modifiers, position);
    int16_t chosen = -1;
    if ((hit == 1 || hit == 3) && fList->GetFirstSelectedRow(chosen)) {
        id = RowToId(chosen);
        return true;
    }
    return false;
}

// Starts without type-ahead. The Tab's character and modifiers end in locals, but LeftWithTab
// still tells how the dialog was left.
bool CPChooseItemDialog::ChooseDefault(int16_t& id, int32_t& position)
{
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    return Choose(id, typed, modifiers, position);
}

// Unlike Choose, it neither sets nor reads the selected rows: the caller marks them before and
// collects them after. True means confirmed, not that a row is selected.
bool CPChooseItemDialog::RunMany(bool single, unsigned char& typed, uint16_t& modifiers, int32_t& position)
{
    fLeftWithTab = false;
    fTabModifiers = 0;
    fList->SetSingleSelection(single);
    const int16_t hit = Run(typed, modifiers, position);
    return hit == 1 || hit == 3;
}

bool CPChooseItemDialog::RunManyDefault(bool single, int32_t& position)
{
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    return RunMany(single, typed, modifiers, position);
}

void CPChooseItemDialog::SelectIds(const CPArray_T<int16_t>& ids, bool single, bool all)
{
    const int16_t n = fList->CountRows();
    // A single-selection list would keep one of the rows only.
    fList->SetSingleSelection(single);
    fList->DeselectAll();
    // Only the counts are compared, not the ids: with all set, 12 ids for 12 rows select the whole
    // list in one call. In other cases each id is mapped to its row, and an id given twice just
    // selects the same row again.
    if (all && ids.GetCount() == uint32_t(n)) {
        fList->SelectAll();
        return;
    }
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        int16_t id = 0;
        ids.GetItem(i, id);
        fList->SetRowSelected(IdToRow(id), true);
    }
}

// The incoming handle may be null or shorter than its count claims. The ids are copied out first,
// so the handle is neither locked nor read while the dialog runs, and a cancel returns before it
// is resized or written.
bool CPChooseItemDialog::ChooseManyIntoHandle(Handle& ids, bool single, bool all, unsigned char& typed,
                                              uint16_t& modifiers, int32_t& position)
{
    const int16_t n = fList->CountRows();
    CPArray_T<int16_t> preselected;
    if (ids && CPGetHandleSize(ids) >= 2) {
        CPHandleLock lock(ids);
        const auto* words = reinterpret_cast<const int16_t*>(*ids);
        const int16_t count = words[0];
        // Word i ends at byte (i + 1) * 2, which must lie inside the handle. With 6 bytes and a
        // count of 5, i = 2 needs 6 bytes and is read, i = 3 needs 8 and ends the loop.
        for (int16_t i = 1; i <= count && uint32_t(i + 1) * 2 <= CPGetHandleSize(ids); ++i)
            preselected.AddItem(words[i]);
    }
    SelectIds(preselected, single, all);
    if (!RunMany(single, typed, modifiers, position))
        return false;
    // Room for the count and one id per row, however few are chosen: 5 rows give 12 bytes. The
    // count in word 0, not the size, tells how many ids are valid.
    const auto size = uint32_t(2 + 2 * n);
    if (ids)
        CPSetHandleSize(ids, size);
    else
        ids = CPNewHandle(size);
    // Locked only after the resize, which may move the block; the word pointer is taken under this
    // lock for the same reason.
    CPHandleLock lock(ids);
    auto* words = reinterpret_cast<int16_t*>(*ids);
    words[0] = 0;
    int16_t row = -1;
    // The count word doubles as the write index: it is raised first, so the first id lands in word
    // 1 and the count is right after each step.
    for (bool more = fList->GetFirstSelectedRow(row); more; more = fList->GetNextSelectedRow(row))
        words[++words[0]] = RowToId(row);
    return true;
}

bool CPChooseItemDialog::ChooseManyIntoHandleDefault(Handle& ids, bool single, bool all, int32_t& position)
{
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    return ChooseManyIntoHandle(ids, single, all, typed, modifiers, position);
}

bool CPChooseItemDialog::ChooseManyIntoArray(CPArray_T<int16_t>& ids, bool single, bool all, unsigned char& typed,
                                             uint16_t& modifiers, int32_t& position)
{
    SelectIds(ids, single, all);
    if (!RunMany(single, typed, modifiers, position))
        return false;
    // Cleared only once the dialog is confirmed, so a cancel keeps the caller's ids. The new ones
    // follow in row order, whatever order the old ones had.
    ids.RemoveAllItems();
    int16_t row = -1;
    for (bool more = fList->GetFirstSelectedRow(row); more; more = fList->GetNextSelectedRow(row))
        ids.AddItem(RowToId(row));
    return true;
}

bool CPChooseItemDialog::ChooseManyIntoArrayDefault(CPArray_T<int16_t>& ids, bool single, bool all,
                                                    int32_t& position)
{
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    return ChooseManyIntoArray(ids, single, all, typed, modifiers, position);
}

// ---------------------------------------------------------------------------

CPChooseItemListDialog::CPChooseItemListDialog(ConstStringPtr title, ConstStringPtr cancelCaption, bool editing)
    : CPChooseItemDialog(title, cancelCaption, editing), fOwnList(std::make_unique<CPDialogTextListItem>(*this, 3))
{
    // The list can be built only after the base dialog exists, so the base learns of it here and
    // not through its own constructor.
    SetList(fOwnList.get());
}

CPChooseItemListDialog::CPChooseItemListDialog(int16_t definition, ConstStringPtr title, ConstStringPtr cancelCaption,
                                               bool editing)
    : CPChooseItemDialog(definition, title, cancelCaption, editing),
      fOwnList(std::make_unique<CPDialogTextListItem>(*this, 3))
{
    SetList(fOwnList.get());
}

CPChooseItemListDialog::~CPChooseItemListDialog() { fOwnList.reset(); }

// Editing has to stay off here: the question sits at item 4, which WaitForAction would otherwise
// take for the add button.
CPChooseItemQuestionDialog::CPChooseItemQuestionDialog(ConstStringPtr question)
    : CPChooseItemListDialog(kDefinition, question, nullptr, false),
      fQuestion(std::make_unique<CPDialogStaticTextItem>(*this, 4, question, true))
{
}

CPChooseItemQuestionDialog::~CPChooseItemQuestionDialog() { fQuestion.reset(); }

CPChooseMonthDialog::CPChooseMonthDialog(ConstStringPtr title, ConstStringPtr cancelCaption)
    : CPChooseItemListDialog(title, cancelCaption, false)
{
    // Rows are added in calendar order from row 0, which is what the month - 1 and row + 1
    // mappings rely on.
    for (int16_t month = 1; month <= 12; ++month) {
        Str255 name;
        List().AddTextRow(CPGetMonthName(month, name), false);
    }
}

// Works on flags instead of ids, with months[0] for row 0. The flags are rewritten only after a
// confirmed run, so a cancel keeps them.
bool CPChooseMonthDialog::ChooseMonths(bool months[12], bool single, bool keepFull, unsigned char& typed,
                                       uint16_t& modifiers, int32_t& position)
{
    bool all = true;
    CPDialogTextListItem& list = List();
    list.SetSingleSelection(single);
    for (int16_t m = 0; m < 12; ++m) {
        list.SetRowSelected(m, months[m]);
        all = all && months[m];
    }
    // Only a full set is cleared: twelve flags on open with nothing selected unless keepFull is
    // set, while eleven on open as they are.
    if (all && !keepFull)
        list.DeselectAll();
    if (!RunMany(single, typed, modifiers, position))
        return false;
    for (int16_t m = 0; m < 12; ++m)
        months[m] = list.IsRowSelected(m);
    return true;
}

namespace {

// "name" or "name : description".
void VariableRow(const CPVariableInfo& info, StringPtr out, bool withDescription)
{
    CPCopyPString(info.name, out);
    // An empty description adds no separator either, so the row is the bare name.
    if (withDescription && info.description[0] > 0) {
        AppendFromList(out, 262, 7);
        Append(out, info.description);
    }
}

} // namespace

// Asks for the editing layout but overrides none of the Can methods, whose base answers are false,
// so WaitForAction disables all four buttons. Rows follow the provider's order: variable 1 is row
// 0.
CPChooseVariableDlg::CPChooseVariableDlg(ConstStringPtr title, CPVariablesProvider& provider)
    : CPChooseItemListDialog(title, nullptr, true)
{
    const int16_t count = provider.GetVariableCount();
    for (int16_t n = 1; n <= count; ++n) {
        CPVariableInfo info;
        provider.GetVariableInfo(n, info);
        Str255 row;
        VariableRow(info, row, true);
        List().AddTextRow(row, false);
    }
}

// The row's text may carry a description, so the result is built again from the provider with the
// name alone. Row 0 gives index 1. On false, index and text are untouched; typed and modifiers are
// copies, so a Tab is not reported to the caller.
bool CPChooseVariableDlg::ChooseVariable(ConstStringPtr title, CPVariablesProvider& provider, int16_t& index,
                                         StringPtr text, int32_t* position, unsigned char typed, uint16_t modifiers)
{
    CPChooseVariableDlg chooser(title, provider);
    int16_t id = -1;
    int32_t place = -1;
    if (!chooser.Choose(id, typed, modifiers, position ? *position : place))
        return false;
    index = int16_t(id + 1);
    CPVariableInfo info;
    provider.GetVariableInfo(index, info);
    VariableRow(info, text, false);
    return true;
}

// The rows and the result are joined with different strings of list 262: items 8 and 9 around the
// arguments for the row, 10 and 11 for the inserted text. Append cuts a long row at 255
// characters, which costs the end of the help first.
bool CPChooseFunction(ConstStringPtr title, CPFunctionsProvider& provider, int16_t& index, StringPtr text,
                      int32_t* position, unsigned char typed, uint16_t modifiers)
{
    CPChooseItemListDialog chooser(title, nullptr, false);
    const int16_t count = provider.GetFunctionCount();
    for (int16_t n = 1; n <= count; ++n) {
        CPFunctionInfo info;
        provider.GetFunctionInfo(n, info);
        Str255 row;
        CPCopyPString(info.name, row);
        AppendFromList(row, 262, 8);
        Append(row, info.arguments);
        AppendFromList(row, 262, 9);
        Append(row, info.help);
        chooser.List().AddTextRow(row, false);
    }
    int16_t id = -1;
    int32_t place = -1;
    if (!chooser.Choose(id, typed, modifiers, position ? *position : place))
        return false;
    index = int16_t(id + 1);
    CPFunctionInfo info;
    provider.GetFunctionInfo(index, info);
    CPCopyPString(info.name, text);
    AppendFromList(text, 262, 10);
    Append(text, info.arguments);
    AppendFromList(text, 262, 11);
    return true;
}

// ---------------------------------------------------------------------------

CPChooseResourceSetDialog::CPChooseResourceSetDialog(ConstStringPtr title, ConstStringPtr cancelCaption,
                                                     CPMenuResourceSet& set, bool withNone, ConstStringPtr noneText,
                                                     bool editing)
    : CPChooseItemDialog(title, cancelCaption, editing), fSet(set), fWithNone(withNone),
      fOwnList(std::make_unique<CPResourceSetListItem>(*this, set, withNone, noneText, 3))
{
    SetList(fOwnList.get());
}

CPChooseResourceSetDialog::~CPChooseResourceSetDialog() { fOwnList.reset(); }

// Set positions count from 1. With the none row in front, position 3 is row 3; without it, row 2.
// Row 0 is then the first resource, so an unknown id opens on that one.
int16_t CPChooseResourceSetDialog::IdToRow(int16_t id)
{
    if (id == 0 || !fSet.HasResource(id))
        return 0;
    return int16_t(fSet.GetIndexOfId(id) - (fWithNone ? 0 : 1));
}

// The inverse of IdToRow, with 0 for the none row and for a row outside the set. Row -1 gives
// position -1 or 0 and so 0 too; the editing methods rely on this to skip such rows.
int16_t CPChooseResourceSetDialog::RowToId(int16_t row)
{
    if (fWithNone && row == 0)
        return 0;
    const int32_t position = fWithNone ? row : row + 1;
    if (position < 1 || position > fSet.CountResources())
        return 0;
    return fSet.GetIdAtIndex(position);
}

void CPChooseResourceSetDialog::DoAdd()
{
    Str255 label;
    int16_t created = 0;
    fSet.AddResourceWithDialog(fSet.GetTypeLabel(label), 0, created);
}

void CPChooseResourceSetDialog::DoModify(int16_t row)
{
    const int16_t id = RowToId(row);
    Str255 name;
    // CanModify says yes to every row, so the none row gets this far and is stopped here by its id
    // 0.
    if (id != 0)
        fSet.EditResourceWithDialog(id, fSet.GetResourceName(id, name));
}

void CPChooseResourceSetDialog::DoDuplicate(int16_t row)
{
    const int16_t id = RowToId(row);
    Str255 name;
    if (id != 0)
        fSet.DuplicateResourceWithDialog(id, fSet.GetResourceName(id, name));
}

void CPChooseResourceSetDialog::DoDelete(int16_t row)
{
    const int16_t id = RowToId(row);
    // The set wants the position from 1 next to the id: row 2 is position 2 with the none row and
    // 3 without it.
    if (id != 0)
        fSet.DeleteResourceAt(id, fWithNone ? row : row + 1);
}

namespace {

// With no position from the caller, the local -1 takes its place and the final position is dropped
// with it.
bool ChooseOne(ConstStringPtr title, CPMenuResourceSet& set, int16_t& id, bool withNone, int32_t* position,
               bool editing)
{
    CPChooseResourceSetDialog chooser(title, nullptr, set, withNone, nullptr, editing);
    int32_t place = -1;
    return chooser.ChooseDefault(id, position ? *position : place);
}

} // namespace

bool CPChooseResourceSetDialog::ChooseResource(ConstStringPtr title, CPMenuResourceSet& set, int16_t& id,
                                               bool withNone, int32_t* position)
{
    return ChooseOne(title, set, id, withNone, position, false);
}

bool CPChooseResourceSetDialog::ChooseResourceWithEditing(ConstStringPtr title, CPMenuResourceSet& set, int16_t& id,
                                                          bool withNone, int32_t* position)
{
    return ChooseOne(title, set, id, withNone, position, true);
}

bool CPChooseResourceSetDialog::ChooseResources(ConstStringPtr title, CPMenuResourceSet& set,
                                                CPArray_T<int16_t>& ids, bool withNone, int32_t* position)
{
    CPChooseResourceSetDialog chooser(title, nullptr, set, withNone, nullptr, false);
    // The dialog works on a copy, and ids is replaced only after it is confirmed.
    CPArray_T<int16_t> chosen(5);
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        int16_t id = 0;
        ids.GetItem(i, id);
        chosen.AddItem(id);
    }
    int32_t place = -1;
    if (!chooser.ChooseManyIntoArrayDefault(chosen, false, true, position ? *position : place))
        return false;
    ids.RemoveAllItems();
    for (uint32_t i = 1; i <= chosen.GetCount(); ++i) {
        int16_t id = 0;
        chosen.GetItem(i, id);
        ids.AddItem(id);
    }
    return true;
}

// Runs the same chooser as a plain display: the chosen id and the answer are dropped, and only the
// position comes back.
void CPChooseResourceSetDialog::ShowResources(ConstStringPtr title, CPMenuResourceSet& set, int32_t* position)
{
    int16_t id = 0;
    ChooseOne(title, set, id, false, position, false);
}

// ---------------------------------------------------------------------------

CPVariablesButtonItem::CPVariablesButtonItem(CPDialog& dialog, int16_t index, int16_t target,
                                             CPVariablesProvider& provider, int32_t* position)
    : CPDialogControlItem(dialog, index), fTarget(target), fProvider(provider), fPosition(position)
{
}

namespace {

// The target's attached text item, or a temporary one.
template <class F>
void WithTextItem(CPDialog& dialog, int16_t index, F&& act)
{
    // An item that is absent or of another type fails the cast, and a temporary wrapper is used.
    // It dies as soon as act returns, so act must not keep the reference.
    if (auto* item = dynamic_cast<CPDialogTextItem*>(dialog.GetItem(index)))
        act(*item);
    else {
        CPDialogTextItem temporary(dialog, index);
        act(temporary);
    }
}

} // namespace

// A cancel leaves the target's text as it was. The answer is false either way.
bool CPVariablesButtonItem::HandleMouseDown()
{
    Str255 title, text;
    int16_t index = 0;
    if (CPChooseVariableDlg::ChooseVariable(CPGetIndString(270, 13, title), fProvider, index, text, fPosition, 0, 0))
        WithTextItem(fDialog, fTarget, [&](CPDialogTextItem& item) {
            item.SetText(text);
            item.SelectText();
        });
    return false;
}

CPFunctionButtonItem::CPFunctionButtonItem(CPDialog& dialog, int16_t index, int16_t target,
                                           CPFunctionsProvider& provider, int32_t* position)
    : CPDialogControlItem(dialog, index), fTarget(target), fProvider(provider), fPosition(position)
{
}

bool CPFunctionButtonItem::HandleMouseDown()
{
    Str255 title, text;
    int16_t index = 0;
    if (CPChooseFunction(CPGetIndString(270, 12, title), fProvider, index, text, fPosition, 0, 0))
        WithTextItem(fDialog, fTarget, [&](CPDialogTextItem& item) {
            item.SetText(text);
            const unsigned char open[] = {1, '('}, close[] = {1, ')'};
            const int16_t from = CPFindInPString(text, open, true);
            const int16_t to = CPFindInPString(text, close, true);
            // For "sum(a, b)" the parentheses are characters 4 and 9, so 4 to 8 is selected, just
            // "a, b". For "now()" the range is 4 to 4, an insertion point between them. Without a
            // pair in order no selection is set.
            if (from > 0 && to > from)
                item.SetSelection(from, int16_t(to - 1));
        });
    return false;
}
