/*
 * Maps the positions along one axis of a table to titles, record ids and the table calls that
 * deliver cell texts. Positions start at 1: regular items, then a none item if the header has one,
 * then Total, then Cumul. SetCurrentItem records where Total and Cumul lie, and GetItemCellText
 * and FinishItem choose their table call from that record, so they must follow it. The resource
 * headers answer for their own positions, leave the others to the base class, and turn messages of
 * their sets into change calls on the table.
 */
#include "ui/tables/CPTableHeader.h"

#include "ui/tables/CPTable.h"

#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"

namespace {
constexpr int16_t kTotalText = 1;
constexpr int16_t kCumulText = 2;
} // namespace

// The table receives the pointer while only the base part exists; a virtual call made through it
// at this moment would reach the base versions, not those of a derived header.
CPTableHeader::CPTableHeader(CPTable* table, bool isRowHeader) : fTable(table)
{
    if (isRowHeader)
        fTable->SetRowHeader(this);
    else
        fTable->SetColumnHeader(this);
}

CPTableHeader::~CPTableHeader() = default;

int16_t CPTableHeader::GetItemInfo() { return int16_t(CountItems() + (HasTotal() ? 1 : 0) + (HasCumul() ? 1 : 0)); }

// Works back from the end: with 5 regular items and both extras n is 7, so Cumul is 7 and Total 6;
// with Total alone both n and Total are 6. The flag is set to true but never cleared, so the
// caller must start it at false.
StringPtr CPTableHeader::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor*)
{
    const int16_t n = GetItemInfo();
    const bool total = HasTotal(), cumul = HasCumul();
    int16_t which = 0;
    if (index == n && cumul)
        which = kCumulText;
    else if (index == n && total)
        which = kTotalText;
    else if (index == n - 1 && total && cumul)
        which = kTotalText;
    if (which == 0)
        return text;
    CPGetIndString(kCPTableTextsList, which, text);
    if (isExtra)
        *isExtra = true;
    return text;
}

StringPtr CPTableHeader::GetItemLabel(int16_t index, int16_t k, StringPtr text, bool* isExtra, RGBColor* colour)
{
    Str255 name = {0};
    fTable->GetCellMarkText(k, name, colour);
    if (name[0] == 0)
        return GetItemTitle(index, text, isExtra, colour);
    CPSetPString(text, "^1 (^2)");
    CPReplaceParam(text, '2', name);
    // The title needs its own buffer because text already holds the template; title "Rent" and
    // name "Budget" give "Rent (Budget)".
    Str255 title = {0};
    GetItemTitle(index, title, isExtra, colour);
    CPReplaceParam(text, '1', title);
    return text;
}

void CPTableHeader::SetCurrentItem(int16_t index)
{
    fHasCumul = HasCumul();
    fAllItems = GetItemInfo();
    fHasTotal = HasTotal();
    // Total comes last unless Cumul follows it: 7 items with Cumul put Total at 6. Without a Total
    // this is the last regular position, which is why IsTotalItem tests fHasTotal as well.
    fTotalItem = int16_t(fAllItems - (fHasCumul ? 1 : 0));
    if (IsCumulItem(index))
        fTable->PrepareCumulLine(index);
    else if (IsTotalItem(index))
        fTable->PrepareTotalLine(index);
    else
        fTable->PrepareLine(index);
}

// Relies on the positions stored by SetCurrentItem instead of asking again, so the finish call is
// of the same kind as the prepare call for that index.
void CPTableHeader::FinishItem(int16_t index)
{
    if (IsCumulItem(index))
        fTable->FinishCumulLine(index);
    else if (IsTotalItem(index))
        fTable->FinishTotalLine(index);
    else
        fTable->FinishLine(index);
}

void CPTableHeader::GetItemCellText(int16_t index, int16_t other, int16_t k, StringPtr text, RGBColor* colour,
                                    uint8_t* style, uint8_t* align)
{
    if (IsCumulItem(index))
        fTable->GetCellThirdText(other, k, text, colour, style, align);
    else if (IsTotalItem(index))
        fTable->GetCellSecondText(other, k, text, colour, style, align);
    else
        fTable->GetCellText(index, other, k, text, colour, style, align);
}

bool CPTableHeader::HasItemCellNote(int16_t index, int16_t other) { return fTable->HasCellNote(index, other); }

namespace {

// The messages of a set that change what a resource header shows, and
// whether they change the number or order of its items for a grouped header.
bool IsResourceHeaderMessage(OSType code, int32_t subCode, bool& reorders)
{
    if (code != kCPResourceMessage)
        return false;
    switch (subCode) {
    case kRsrcMsgAdded:
    case kRsrcMsgDeleted:
    case kRsrcMsgMoved:
        reorders = true;
        return true;
    case kRsrcMsgEndChanges:
    case kRsrcMsgWritten:
    case kRsrcMsgRenamed:
    case kRsrcMsgSorted:
        reorders = false;
        return true;
    default:
        return false;
    }
}

} // namespace

CPResourceTableHeader::CPResourceTableHeader(CPTable* table, CPResourceSet* set, bool isRowHeader)
    : CPTableHeader(table, isRowHeader), fSet(set)
{
    fSet->AddListener(this);
}

CPResourceTableHeader::~CPResourceTableHeader() = default;

void CPResourceTableHeader::ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*)
{
    bool reorders = false;
    // The reorders result plays no part here: both groups of messages lead to the same call,
    // unlike in the grouped header.
    if (IsResourceHeaderMessage(code, subCode, reorders))
        GetTable()->HeaderItemChanged(this);
}

int16_t CPResourceTableHeader::CountItems() { return int16_t(fSet->CountResources() + (HasNoneItem() ? 1 : 0)); }

StringPtr CPResourceTableHeader::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour)
{
    // With 40 records the none item is 41, and the base class then finds Total at 42, because its
    // GetItemInfo uses the overridden CountItems.
    const int16_t r = fSet->CountResources();
    if (HasNoneItem() && index == r + 1)
        return fSet->GetUndefinedLabel(text);
    if (index > r || index < 1)
        return CPTableHeader::GetItemTitle(index, text, isExtra, colour);
    const int16_t id = fSet->GetIdAtIndex(index, true);
    if (colour)
        fSet->GetResourceColor(id, *colour);
    return fSet->GetResourceName(id, text);
}

int16_t CPResourceTableHeader::GetItemId(int16_t index)
{
    const int16_t r = fSet->CountResources();
    // The none item, Total, Cumul and positions out of range all give 0; GetItemIndex turns 0 back
    // into the none item's position if there is one.
    return index >= 1 && index <= r ? fSet->GetIdAtIndex(index, true) : int16_t(0);
}

int16_t CPResourceTableHeader::GetItemIndex(int16_t id)
{
    if (id == 0 && HasNoneItem())
        return int16_t(fSet->CountResources() + 1);
    return fSet->HasResource(id) ? fSet->GetIndexOfId(id) : int16_t(0);
}

CPSubResourceTableHeader::CPSubResourceTableHeader(CPTable* table, CPResourceSet* groupingSet,
                                                   CPResourceSet* memberSet, bool isRowHeader)
    : CPTableHeader(table, isRowHeader), fGroupingSet(groupingSet), fMemberSet(memberSet)
{
    fGroupingSet->AddListener(this);
    // When one set plays both roles, a single registration is enough.
    if (fMemberSet != fGroupingSet)
        fMemberSet->AddListener(this);
}

CPSubResourceTableHeader::~CPSubResourceTableHeader() = default;

void CPSubResourceTableHeader::ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*)
{
    bool reorders = false;
    if (!IsResourceHeaderMessage(code, subCode, reorders))
        return;
    if (reorders)
        GetTable()->HeaderChanged(this);
    else
        GetTable()->HeaderItemChanged(this);
}

int16_t CPSubResourceTableHeader::CountMembers()
{
    if (fGroup != 0 && !fGroupingSet->HasResource(fGroup))
        return 0;
    return fGroupingSet->CountSubItems(fGroup);
}

int16_t CPSubResourceTableHeader::CountItems()
{
    if (fGroup != 0 && !fGroupingSet->HasResource(fGroup))
        return 0;
    return int16_t(CountMembers() + (HasNoneItem() ? 1 : 0));
}

StringPtr CPSubResourceTableHeader::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour)
{
    const int16_t m = CountMembers();
    // CountMembers gives 0 both for an empty group and for one whose record is gone. Only the
    // empty group still has a none item; without this test a missing group would title position 1
    // as the none item, although CountItems is 0 and Total may stand there.
    const bool groupExists = fGroup == 0 || fGroupingSet->HasResource(fGroup);
    if (groupExists && HasNoneItem() && index == m + 1)
        return fMemberSet->GetUndefinedLabel(text);
    if (index > m || index < 1)
        return CPTableHeader::GetItemTitle(index, text, isExtra, colour);
    const int16_t id = fGroupingSet->GetSubItemAt(fGroup, index);
    if (colour)
        fMemberSet->GetResourceColor(id, *colour);
    return fMemberSet->GetResourceName(id, text);
}

int16_t CPSubResourceTableHeader::GetItemId(int16_t index)
{
    const int16_t m = CountMembers();
    return index >= 1 && index <= m ? fGroupingSet->GetSubItemAt(fGroup, index) : int16_t(0);
}

int16_t CPSubResourceTableHeader::GetItemIndex(int16_t id)
{
    const bool groupExists = fGroup == 0 || fGroupingSet->HasResource(fGroup);
    if (id == 0 && HasNoneItem() && groupExists)
        return int16_t(CountMembers() + 1);
    int16_t position = 0;
    // The position counts only if the grouping set finds the record in this group; a record that
    // exists but belongs elsewhere gives 0, as an unknown id does.
    if (fMemberSet->HasResource(id) && groupExists && fGroupingSet->GetSubItemPosition(fGroup, id, position))
        return position;
    return 0;
}
