/*
 * Turns list views into form items in three layers: a list that forwards selection to its peer and
 * reports changes to the form, a list with one column, and a list whose lines are texts held in an
 * array. The text list hands its array to the base once; from then on edits go to the array, and
 * cell reading and drawing fetch from it. Rows given by callers count from 0 and array positions
 * from 1, so the row methods convert by one. Selection calls do nothing while there is no peer.
 */
#include "ui/CPFormViewList.h"

#include "core/CPPString.h"
#include "ui/CPFormView.h"

#include <algorithm>
#include <cstring>

namespace {

// The arranger places the list with the layout kind of a box, though the item registers itself as
// kFormItemList.
constexpr uint8_t kListLayoutKind = kFormItemBox;
constexpr int16_t kColumnId = 1;
constexpr int16_t kColumnMinWidth = 10;
constexpr int16_t kColumnMaxWidth = 16000;
constexpr int16_t kColumnFlags = 256;
constexpr uint8_t kColumnTitleMax = 31;

CPFormViewSimpleTextListItem ItemOf(ConstStringPtr text)
{
    CPFormViewSimpleTextListItem item;
    // Byte 0 is the length, so length plus one bytes are copied: "abc" takes 4, and a text of 255
    // characters fills the 256 bytes exactly. A null text gives an empty item.
    if (text)
        std::memcpy(item.text, text, size_t(text[0]) + 1);
    return item;
}

} // namespace

CPFormViewList::CPFormViewList(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id, int16_t left,
                               int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewList(form, arranger, id, arranger->Place(kListLayoutKind, left, top, width, height), autoresize)
{
}

// CPListHeader is the first base, so the header part already exists when *this is passed to
// CPListWithHeaderView.
CPFormViewList::CPFormViewList(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id,
                               const CPFormViewPlacement& at, uint64_t autoresize)
    : CPListWithHeaderView(CPFormViewWindow(form), at.pane, id, at.left, at.top, at.width, at.height, autoresize,
                           *this),
      CPFormViewItem(form, arranger, id, kFormItemList)
{
    Placed(this, nullptr);
}

CPFormViewList::~CPFormViewList() { RemoveAllItems(true); }

void CPFormViewList::SelectLine(int32_t line, bool state)
{
    if (fPeer)
        fPeer->SelectLine(line, state);
}

void CPFormViewList::SelectOneLine(int32_t line)
{
    if (fPeer)
        fPeer->SelectOneLine(line, true);
}

void CPFormViewList::DeselectAll()
{
    if (fPeer)
        fPeer->SelectAllLines(false);
}

void CPFormViewList::SelectAll()
{
    if (fPeer)
        fPeer->SelectAllLines(true);
}

bool CPFormViewList::FirstSelectedLine(int32_t& line) const
{
    line = -1;
    return NextSelectedLine(line);
}

bool CPFormViewList::NextSelectedLine(int32_t& line) const
{
    if (!fPeer)
        return false;
    const int32_t count = fPeer->NumberOfLines();
    for (int32_t candidate = std::max(line + 1, 0); candidate < count; ++candidate)
        if (fPeer->IsLineSelected(candidate)) {
            line = candidate;
            return true;
        }
    return false;
}

void CPFormViewList::SelectionChanged()
{
    // The call must stay qualified: this class's own BroadcastCommandsChanged calls
    // SelectionChanged, so an unqualified call would recurse without end.
    CPListView::BroadcastCommandsChanged();
    if (CPFormView* form = GetForm(); form && form->IsOpen())
        form->HandleItemChanged(form, this, kFormChangeSelection);
}

CPFormViewSimpleList::CPFormViewSimpleList(CPFormView* form, CPFormViewItemsArranger* arranger,
                                           ConstStringPtr columnTitle, int32_t id, int16_t left, int16_t top,
                                           int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewList(form, arranger, id, left, top, width, height, autoresize)
{
    CPListHeaderItem column;
    column.columnId = kColumnId;
    column.visible = true;
    column.width = column.wantedWidth = GetWidth();
    column.min = kColumnMinWidth;
    column.max = kColumnMaxWidth;
    column.style = kColumnFlags;
    if (columnTitle) {
        // A title of 40 characters is cut to 31, and the length byte is written from the cut
        // length so that it matches the bytes copied.
        const uint8_t length = std::min<uint8_t>(columnTitle[0], kColumnTitleMax);
        column.title[0] = length;
        std::memcpy(column.title + 1, columnTitle + 1, length);
    }
    GetItems().AddItem(column);
    // The column is added after the base constructor has run, so a peer that already exists has to
    // take up its columns anew.
    if (fPeer) {
        fPeer->ResetAllColumns();
        fPeer->SetUsesAlternatingRowBackground(true);
    }
}

CPFormViewSimpleTextList::CPFormViewSimpleTextList(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                   ConstStringPtr columnTitle, int32_t id, int16_t left, int16_t top,
                                                   int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewSimpleList(form, arranger, columnTitle, id, left, top, width, height, autoresize)
{
    // The line count follows the array.
    SetArray(&fTexts);
}

void CPFormViewSimpleTextList::RemoveAllTexts() { fTexts.RemoveAllItems(); }

namespace {

int32_t CompareTexts(const CPFormViewSimpleTextListItem& a, const CPFormViewSimpleTextListItem& b, uint32_t, void*)
{
    return CPComparePStrings(a.text, b.text);
}

} // namespace

uint32_t CPFormViewSimpleTextList::AddText(ConstStringPtr text, bool sorted)
{
    const CPFormViewSimpleTextListItem item = ItemOf(text);
    if (!sorted || fTexts.GetCount() == 0) {
        fTexts.AddItem(item);
        return fTexts.GetCount();
    }
    // The search relies on the array being in CompareTexts order already. With "A" and "C" held,
    // "B" is absent and belongs at position 2, so it goes in there and 2 is returned; a second "A"
    // is found at 1 and moved on to 2.
    uint32_t index = 0;
    bool found = false;
    if (!fTexts.SearchSorted(item, nullptr, CompareTexts, &index, &found)) {
        fTexts.AddItem(item);
        return fTexts.GetCount();
    }
    if (found)
        ++index;
    fTexts.InsertItemAt(index, item);
    return index;
}

int32_t CPFormViewSimpleTextList::InsertText(ConstStringPtr text, int32_t row)
{
    fTexts.InsertItemAt(uint32_t(row + 1), ItemOf(text));
    return row;
}

void CPFormViewSimpleTextList::SetText(int32_t row, ConstStringPtr text) { fTexts.SetItem(uint32_t(row + 1), ItemOf(text)); }

void CPFormViewSimpleTextList::GetText(int32_t row, StringPtr out) const
{
    CPFormViewSimpleTextListItem item;
    fTexts.GetItem(uint32_t(row + 1), item);
    CPCopyPString(item.text, out);
}

// row is written only on success. With "A" and "C" held, "B" gives row 1, or false when exactOnly
// is set.
bool CPFormViewSimpleTextList::FindText(ConstStringPtr text, int32_t& row, bool exactOnly) const
{
    uint32_t index = 0;
    bool found = false;
    if (!fTexts.SearchSorted(ItemOf(text), nullptr, CompareTexts, &index, &found))
        return false;
    if (exactOnly && !found)
        return false;
    row = int32_t(index) - 1;
    return true;
}

void CPFormViewSimpleTextList::GetCellText(int32_t line, CPListHeaderColumnID, StringPtr text)
{
    text[0] = 0;
    // Lines count from 1, the texts' rows from 0.
    if (line >= 1 && uint32_t(line) <= fTexts.GetCount())
        GetText(line - 1, text);
}

void CPFormViewSimpleTextList::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column,
                                        const Rect& cell, CPListHeaderStyle, bool hilited)
{
    Str255 text = {0};
    GetCellText(line, column, text);
    PrepareCellText(env, line);
    // White is set after PrepareCellText, so nothing done there can replace it.
    if (hilited && IsActive())
        env.SetForeColor(env.GetWhite());
    env.DrawStringAt(int16_t(cell.left + 3), int16_t(cell.top + 12), text);
}
