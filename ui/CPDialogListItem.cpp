/*
 * Runs lists whose rows live in the platform item, from keys and clicks to selection, row moves
 * and drawing. Rows count from 0, and each holds either text or a block of bytes. The base list
 * handles navigation and selection, the text list adds type-ahead search and text drawing, and the
 * resource-set list shows the entries of a set. That last one keeps empty placeholder rows, reads
 * names and colours from the set when asked, and uses the row's bytes as its mark. It listens to
 * the set so that rows and entries stay in step.
 */
#include "ui/CPDialogListItem.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogPeer.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>
#include <cstring>

namespace {

CPDialogListRow BlockRow(const void* bytes, int32_t size)
{
    CPDialogListRow row;
    // A null block or a size of 0 or less leaves the content empty, which is how
    // CPResourceSetListItem clears a mark.
    if (bytes && size > 0)
        row.content.assign(static_cast<const char*>(bytes), size_t(size));
    return row;
}

CPDialogListRow TextRow(ConstStringPtr text)
{
    CPDialogListRow row;
    row.isText = true;
    row.content = CPDialogTextToPlatform(text);
    return row;
}

void SetGray(CPGraphicEnv& env, uint16_t gray) { env.SetForeColor(gray, gray, gray); }

} // namespace

// ---------------------------------------------------------------------------
// List

CPDialogListItem::CPDialogListItem(CPDialog& dialog, int16_t index) : CPDialogCustomItem(dialog, index)
{
    fAcceptsFocus = true;
    SetSingleSelection(true);
}

void CPDialogListItem::HandleKeyDown(unsigned char key, uint16_t modifiers)
{
    const int16_t n = CountRows();
    int16_t s = -1;
    const bool selected = GetFirstSelectedRow(s);
    switch (key) {
    case kCPKeyHome:
    case kCPKeyPageUp:
        SelectOnlyRow(0);
        break;
    case kCPKeyEnd:
        // In an empty list this passes -1, which clears the selection and selects nothing.
        SelectOnlyRow(int16_t(n - 1));
        break;
    case kCPKeyPageDown:
        // The limit keeps the target inside the list: with 6 rows it is row 5.
        SelectOnlyRow(std::min<int16_t>(selected ? 11 : 10, int16_t(n - 1)));
        break;
    case kCPKeyUp:
        // The arrow keys need a selection to start from and stop at the ends. With several rows
        // selected they start from the first and leave one selected.
        if (selected && s > 0)
            SelectOnlyRow(int16_t(s - 1));
        break;
    case kCPKeyDown:
        if (selected && s < n - 1)
            SelectOnlyRow(int16_t(s + 1));
        break;
    case 'A':
    case 'a':
        if ((modifiers & kCPCommandKey) && !fSingle)
            SelectAll();
        break;
    default:
        break;
    }
}

bool CPDialogListItem::HandleMouseDown()
{
    int16_t row = -1;
    // A double click without a selected row counts as a plain hit. Otherwise the answer of
    // DoubleClickRow decides whether the dialog closes.
    if (fController && fController->WasDoubleClick() && GetFirstSelectedRow(row))
        return DoubleClickRow(row);
    return false;
}

void CPDialogListItem::ToggleRowMark(int16_t row)
{
    if (row >= 0 && fMarksEnabled)
        SetRowMark(row, !GetRowMark(row));
}

void CPDialogListItem::ReloadRow(int16_t row)
{
    if (fPlatformItem)
        fPlatformItem->ReloadRow(row);
}

void CPDialogListItem::MoveSelectedRowsTo(int16_t target)
{
    BeginMove();
    // The rows are collected before the first move, because moving a row changes positions and can
    // change the selection that the loop walks.
    std::vector<int16_t> rows;
    int16_t row = -1;
    for (bool more = GetFirstSelectedRow(row); more; more = GetNextSelectedRow(row))
        rows.push_back(row);
    // Target is the row before which the moved rows gather. Take rows 1, 3 and 6 of A to H with
    // target 5. B goes from 1 to 4; D, now at 2, goes to 4 and pushes B to 3; G goes from 6 to 5.
    // The list reads A C E B D G F H, with the moved rows together in their old order.
    int16_t movedFromAbove = 0;
    for (int16_t from : rows) {
        SetRowSelected(from, false);
        if (from < target) {
            // Rows taken from above have pulled this one up by one place each. The destination is
            // target - 1 because MoveRow counts it after the row has been removed.
            const auto at = int16_t(from - movedFromAbove);
            MoveRow(at, int16_t(target - 1));
            ++movedFromAbove;
        } else if (from > target) {
            MoveRow(from, target);
            // The next row from below has to land behind this one. A row already at the target
            // stays and moves the target on in the same way.
            ++target;
        } else
            ++target;
    }
    EndMove();
}

void CPDialogListItem::SetSingleSelection(bool single)
{
    fSingle = single;
    if (fPlatformItem)
        fPlatformItem->SetMultipleSelection(!single);
    int16_t row = -1;
    // When several rows were selected, the first one survives the change to single selection.
    if (single && GetFirstSelectedRow(row)) {
        SelectOnlyRow(row);
        ScrollToSelection();
    }
}

bool CPDialogListItem::IsRowSelected(int16_t row) const { return fPlatformItem && fPlatformItem->IsRowSelected(row); }

void CPDialogListItem::SetRowSelected(int16_t row, bool selected)
{
    if (fPlatformItem)
        fPlatformItem->SetRowSelected(row, selected);
}

void CPDialogListItem::SelectOnlyRow(int16_t row)
{
    DeselectAll();
    // A negative row just clears the selection.
    if (row >= 0)
        SetRowSelected(row, true);
    ScrollToSelection();
}

void CPDialogListItem::ScrollToSelection()
{
    int16_t row = -1;
    if (fPlatformItem && GetFirstSelectedRow(row))
        fPlatformItem->ScrollToRow(row);
}

void CPDialogListItem::DeselectAll()
{
    if (fPlatformItem)
        fPlatformItem->SelectAllRows(false);
}

void CPDialogListItem::SelectAll()
{
    if (fPlatformItem)
        fPlatformItem->SelectAllRows(true);
}

bool CPDialogListItem::GetFirstSelectedRow(int16_t& row) const
{
    // Starting at -1 makes the search for the next row begin at row 0.
    row = -1;
    return GetNextSelectedRow(row);
}

bool CPDialogListItem::GetNextSelectedRow(int16_t& row) const
{
    const int16_t n = CountRows();
    // Searches after the given row and leaves it unchanged when nothing is found, so a caller can
    // feed the result back in to walk the selection upwards.
    for (auto r = int16_t(row + 1); r < n; ++r)
        if (IsRowSelected(r)) {
            row = r;
            return true;
        }
    return false;
}

int16_t CPDialogListItem::CountRows() const { return fPlatformItem ? int16_t(fPlatformItem->CountRows()) : int16_t(0); }

int16_t CPDialogListItem::AddRow(const void* bytes, int32_t size)
{
    if (fPlatformItem)
        fPlatformItem->InsertRow(fPlatformItem->CountRows(), BlockRow(bytes, size));
    // The index of the appended row, or -1 without a platform item.
    return int16_t(CountRows() - 1);
}

int16_t CPDialogListItem::AddEmptyRows(int16_t count)
{
    if (fPlatformItem)
        for (int16_t i = 0; i < count; ++i)
            fPlatformItem->InsertRow(fPlatformItem->CountRows(), CPDialogListRow{true, {}});
    return int16_t(CountRows() - 1);
}

void CPDialogListItem::InsertRow(int16_t row, const void* bytes, int32_t size)
{
    if (fPlatformItem)
        fPlatformItem->InsertRow(row, BlockRow(bytes, size));
}

void CPDialogListItem::DeleteRow(int16_t row)
{
    if (fPlatformItem)
        fPlatformItem->DeleteRow(row);
}

void CPDialogListItem::DeleteAllRows()
{
    if (fPlatformItem)
        fPlatformItem->DeleteAllRows();
}

void CPDialogListItem::SetRow(int16_t row, const void* bytes, int32_t size)
{
    if (fPlatformItem)
        fPlatformItem->SetRow(row, BlockRow(bytes, size));
}

int32_t CPDialogListItem::GetRow(int16_t row, void* buffer, int32_t maxSize) const
{
    const CPDialogListRow* content = fPlatformItem ? fPlatformItem->GetRow(row) : nullptr;
    // A missing row answers 0, the same as an empty one.
    if (!content)
        return 0;
    const auto length = int32_t(content->content.size());
    // Copies at most maxSize bytes but returns the full length: a 10-byte row read into 4 bytes
    // copies 4 and returns 10. A null buffer asks for the length alone, as GetRowMark does.
    if (buffer && maxSize > 0)
        std::memcpy(buffer, content->content.data(), size_t(std::min(length, maxSize)));
    return length;
}

void CPDialogListItem::DrawRowMark(CPGraphicEnv& env, int16_t row, Rect& rect, bool marked)
{
    const int16_t width = GetMarkWidth(env, row, rect);
    const auto midV = int16_t((rect.top + rect.bottom) / 2);
    const auto midH = int16_t(rect.left + width / 2);
    SetGray(env, 34734);
    // The box is 6 by 6 around the middle of the mark column. With left 0 and width 14 it spans 4
    // to 10 across.
    env.FrameRect(Rect{int16_t(midV - 3), int16_t(midH - 3), int16_t(midV + 3), int16_t(midH + 3)});
    if (marked) {
        env.SetForeColor(56683, 2242, 1698);
        env.MoveTo(int16_t(rect.left + 3), midV);
        env.Line(2, 2);
        env.Line(1, 0);
        env.Line(3, -5);
        env.Line(1, -1);
        env.Line(1, 0);
    }
    // Moves the caller's rectangle past the mark, so that text drawn in it afterwards starts to
    // the right of the box.
    rect.left = int16_t(rect.left + width);
    env.SetForeColor(0, 0, 0);
}

void CPDialogListItem::DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected)
{
    if (selected)
        HiliteRow(env, row, rect);
}

void CPDialogListItem::DrawBracketRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected)
{
    env.SetForeColor(65535, 65535, 65535);
    env.PaintRect(rect);
    if (env.IsColor()) {
        SetGray(env, 40000);
        // The bracket is 6 pixels shorter than the mark is wide and never negative. A width of 16
        // gives height 10, which in a row from 0 to 20 runs from 5 to 15.
        const int16_t height = std::max<int16_t>(int16_t(GetMarkWidth(env, row, rect) - 6), 0);
        const auto top = int16_t((rect.top + rect.bottom - height) / 2);
        env.MoveTo(int16_t(rect.left + 8), top);
        env.LineTo(int16_t(rect.left + 4), top);
        env.LineTo(int16_t(rect.left + 4), int16_t(top + height));
        env.LineTo(int16_t(rect.left + 8), int16_t(top + height));
    }
    if (selected)
        HiliteRow(env, row, rect);
    Rect rest = rect;
    // The row's content starts after a 12-pixel strip for the bracket. The text list's DrawRow
    // repaints its part white and highlights it itself, so there the highlight made above lasts
    // just in the strip.
    rest.left = int16_t(rest.left + 12);
    DrawRow(env, row, rest, selected);
}

void CPDialogListItem::HiliteRow(CPGraphicEnv& env, int16_t, const Rect& rect) { env.InvertRect(rect); }

void CPDialogListItem::SetStandardRowColors(CPGraphicEnv& env) { env.SetStandardColors(); }

// ---------------------------------------------------------------------------
// Text list

CPDialogTextListItem::CPDialogTextListItem(CPDialog& dialog, int16_t index) : CPDialogListItem(dialog, index)
{
    Refresh();
}

void CPDialogTextListItem::HandleKeyDown(unsigned char key, uint16_t modifiers)
{
    switch (key) {
    case kCPKeyHome:
    case kCPKeyEnd:
    case kCPKeyPageUp:
    case kCPKeyPageDown:
    case kCPKeyUp:
    case kCPKeyDown:
        CPDialogListItem::HandleKeyDown(key, modifiers);
        return;
    // These keys neither move the selection nor count as typed text.
    case 3:
    case 5:
    case 9:
    case 13:
    case 27:
        return;
    default:
        break;
    }
    // Command combinations go to the base list, which knows select all, and stay out of the typed
    // text.
    if (modifiers & kCPCommandKey) {
        CPDialogListItem::HandleKeyDown(key, modifiers);
        return;
    }
    const uint32_t now = Now();
    if (key == kCPKeyDelete) {
        SelectOnlyRow(0);
        fTyped[0] = 0;
        fLastKeyTime = now;
        return;
    }
    // A key less than 60 after the last one extends the typed text, a later one starts it anew.
    // With 'a' at 1000 and 'b' at 1040 the search is for "ab"; 'c' at 1100 then begins again with
    // "c". The text grows to 31 characters, after which further keys beep but still renew the
    // time.
    if (fTyped[0] > 0 && now - fLastKeyTime < 60) {
        if (fTyped[0] > 30)
            CPBeep();
        else
            fTyped[++fTyped[0]] = key;
    } else {
        fTyped[0] = 1;
        fTyped[1] = key;
    }
    int16_t row = -1;
    // Without a match the selection stays where it was.
    if (FindRow(fTyped, row, false))
        SelectOnlyRow(row);
    fLastKeyTime = now;
}

void CPDialogTextListItem::TypeAhead(unsigned char key, uint16_t modifiers)
{
    if (key >= 1 && key <= 127)
        HandleKeyDown(key, modifiers);
}

void CPDialogTextListItem::GetTypedText(StringPtr out) const { CPCopyPString(fTyped, out); }

int16_t CPDialogTextListItem::AddTextRow(ConstStringPtr text, bool sort)
{
    if (fPlatformItem) {
        fPlatformItem->InsertRow(fPlatformItem->CountRows(), TextRow(text));
        if (sort)
            fPlatformItem->SortRows();
    }
    // The index of the last row; after sorting, the new text may stand in another one.
    return int16_t(CountRows() - 1);
}

void CPDialogTextListItem::InsertTextRow(ConstStringPtr text, int16_t row)
{
    if (fPlatformItem)
        fPlatformItem->InsertRow(row, TextRow(text));
}

void CPDialogTextListItem::SetRowText(int16_t row, ConstStringPtr text)
{
    if (fPlatformItem)
        fPlatformItem->SetRow(row, TextRow(text));
}

void CPDialogTextListItem::GetRowText(int16_t row, StringPtr out) const
{
    // Emptied first, so a missing row or one holding a byte block reads as empty text.
    out[0] = 0;
    const CPDialogListRow* content = fPlatformItem ? fPlatformItem->GetRow(row) : nullptr;
    if (content && content->isText)
        CPDialogTextFromPlatform(content->content, out);
}

bool CPDialogTextListItem::FindRow(ConstStringPtr text, int16_t& row, bool exact) const
{
    const int16_t n = CountRows();
    for (int16_t r = 0; r < n; ++r) {
        Str255 line;
        GetRowText(r, line);
        // Cutting the row to the length of the sought text turns the comparison into a prefix
        // match: "ab" finds "abacus". A row shorter than the text is compared whole and does not
        // match.
        if (!exact && line[0] > text[0])
            line[0] = text[0];
        if (CPEqualPStringsEx(line, text, false, false)) {
            row = r;
            return true;
        }
    }
    if (text[0] == 0)
        return false;
    // When no row's text matches, a text of digits alone is taken as a row number counted from 1.
    // In a list of 20 rows "12" gives row 11, while "0" and "21" find nothing.
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    const int32_t v = CPPStringToInt(text);
    if (v >= 1 && v <= n) {
        row = int16_t(v - 1);
        return true;
    }
    return false;
}

bool CPDialogTextListItem::MoveRow(int16_t from, int16_t to)
{
    Str255 text;
    // The text has to be read before the row is deleted. The destination then counts in the
    // shortened list, which MoveSelectedRowsTo allows for.
    GetRowText(from, text);
    DeleteRow(from);
    InsertTextRow(text, to);
    SelectOnlyRow(to);
    return true;
}

void CPDialogTextListItem::SetRowColors(CPGraphicEnv& env, int16_t)
{
    env.SetForeColor(0, 0, 0);
    env.SetBackColor(RGBColor{65535, 65535, 65535});
}

void CPDialogTextListItem::DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected)
{
    env.SetForeColor(65535, 65535, 65535);
    // Painting uses the foreground colour, so the row's own colours are set after it.
    env.PaintRect(rect);
    SetRowColors(env, row);
    Rect text = rect;
    if (fMarksEnabled)
        DrawRowMark(env, row, text, GetRowMark(row));
    Str255 line;
    GetRowText(row, line);
    CPTruncateTextToWidth(env, line, int16_t(text.right - text.left - 2), false, true);
    env.MoveTo(int16_t(text.left + 3), int16_t(rect.bottom - 3));
    env.DrawString(line);
    // Inverts the whole row, mark included, and so comes after the drawing.
    if (selected)
        HiliteRow(env, row, rect);
}

// ---------------------------------------------------------------------------
// Resource-set list

CPResourceSetListItem::CPResourceSetListItem(CPDialog& dialog, CPMenuResourceSet& set, bool noneRow,
                                             ConstStringPtr noneText, int16_t index)
    : CPDialogTextListItem(dialog, index), fSet(set), fNoneRow(noneRow), fHasNoneText(noneText != nullptr)
{
    if (noneText)
        CPCopyPString(noneText, fNoneText);
    // The rows are added without text, since GetRowText reads the names from the set. Listening
    // starts last, when there is a row for each entry.
    AddEmptyRows(int16_t(fSet.CountResources() + (fNoneRow ? 1 : 0)));
    EndUpdate();
    fSet.AddListener(this);
}

// The set must outlive the list, which still reaches it here.
CPResourceSetListItem::~CPResourceSetListItem() { fSet.RemoveListener(this); }

int16_t CPResourceSetListItem::IdOfRow(int16_t row) const
{
    // The set counts from 1. With a none row, row 1 is position 1; without it, row 0 is. The none
    // row and rows outside the set answer 0.
    const int32_t position = row + (fNoneRow ? 0 : 1);
    if (row < 0 || position < 1 || position > fSet.CountResources())
        return 0;
    return fSet.GetIdAtIndex(position);
}

void CPResourceSetListItem::GetRowText(int16_t row, StringPtr out) const
{
    out[0] = 0;
    if (fNoneRow && row == 0) {
        if (fHasNoneText)
            CPCopyPString(fNoneText, out);
        else
            fSet.GetLabel2(out);
        return;
    }
    const int32_t position = row + (fNoneRow ? 0 : 1);
    if (position >= 1 && position <= fSet.CountResources())
        fSet.GetNameAtIndex(position, out);
}

bool CPResourceSetListItem::GetRowColor(int16_t row, RGBColor& out) const
{
    if (fNoneRow && row == 0)
        return false;
    try {
        // A failing lookup counts as no colour, so drawing goes on with the default.
        const int16_t id = IdOfRow(row);
        return id != 0 && fSet.GetColorOfResource(id, out);
    } catch (...) {
        return false;
    }
}

void CPResourceSetListItem::SetRowColors(CPGraphicEnv& env, int16_t row)
{
    // Sets black on white first, which remains for rows without a colour of their own.
    CPDialogTextListItem::SetRowColors(env, row);
    RGBColor color;
    if (env.IsColor() && GetRowColor(row, color))
        env.SetForeColor(color.red, color.green, color.blue);
}

void CPResourceSetListItem::SetRowMark(int16_t row, bool marked)
{
    const unsigned char bullet = 0xA5;
    // The mark is the row's stored content: one byte when marked, none when not. The shown name is
    // unaffected because it comes from the set.
    SetRow(row, marked ? &bullet : nullptr, marked ? 1 : 0);
    ReloadRow(row);
}

bool CPResourceSetListItem::GetRowMark(int16_t row) const { return GetRow(row, nullptr, 0) > 0; }

void CPResourceSetListItem::SelectIds(const CPArray_T<int16_t>& ids)
{
    DeselectAll();
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        int16_t id = 0;
        ids.GetItem(i, id);
        int16_t row;
        // Id 0 stands for the none row, and ids the set does not hold are skipped. An entry at
        // position 3 is row 3 with a none row and row 2 without.
        if (id == 0 && fNoneRow)
            row = 0;
        else if (id != 0 && fSet.HasResource(id))
            row = int16_t(fSet.GetIndexOfId(id) - (fNoneRow ? 0 : 1));
        else
            continue;
        if (fMarksEnabled)
            SetRowMark(row, true);
        else
            SetRowSelected(row, true);
    }
}

void CPResourceSetListItem::GetSelectedIds(CPArray_T<int16_t>& ids) const
{
    ids.RemoveAllItems();
    const int16_t n = CountRows();
    // Reads marks or selection, whichever SelectIds writes in the same mode. The none row adds id
    // 0.
    for (int16_t row = 0; row < n; ++row)
        if (fMarksEnabled ? GetRowMark(row) : IsRowSelected(row))
            ids.AddItem(IdOfRow(row));
}

void CPResourceSetListItem::ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data)
{
    if (code != kCPResourceSetMessage)
        return;
    try {
        // Both messages begin with a 16-bit value: the new id, the former position.
        const int16_t value = data ? *static_cast<const int16_t*>(data) : int16_t(0);
        switch (subCode) {
        case 4: {
            // An entry added at position 3 gets row 3 with a none row, else row 2. The empty row
            // inserted there moves later rows down together with their marks.
            const auto row = int16_t(fSet.GetIndexOfId(value) - 1 + (fNoneRow ? 1 : 0));
            if (row < 0)
                break;
            const Str255 empty = {0};
            InsertTextRow(empty, row);
            SelectOnlyRow(row);
            Refresh();
            break;
        }
        case 8:
            // Removing the row at the entry's former position also removes its mark and keeps the
            // rows below matched to their entries.
            DeleteRow(int16_t(value - 1 + (fNoneRow ? 1 : 0)));
            Refresh();
            break;
        case 5:
        case 6:
        case 10:
        case 12:
            // The number of rows stays the same for these, so a redraw that reads the set again is
            // enough.
            Refresh();
            break;
        default:
            break;
        }
    } catch (...) {
        // A list that cannot follow the set shows its rows as they were.
    }
}
