/*
 * Runs analyses whose rows are filters grouped into sheets, and the table that shows them. The
 * sheet set holds the sheets and the order of the filters under them, while the masks themselves
 * live in the filter set, so adding or copying a filter means storing it and then moving its entry
 * under a sheet. Sheet changes go through SelectSheet, which updates the pop-up and the rows and
 * broadcasts a message that makes the table rebuild itself. Sheet 0 is the base sheet: it can be
 * neither renamed nor deleted. OpenSheets must run before changes of the sheet set are heard, and
 * StopSheets ends that listening.
 */
#include "analyses/QLMFiltres_T.h"

#include "account/QLMCompteServices.h"
#include "account/QLMTotaux.h"
#include "analyses/QLMCompteAnalyse.h"
#include "analyses/QLMUserAnalyse.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "documents/QLMCompteFiltersSet.h"
#include "records/QLMSelectionMask.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPResourceSet_T.h"
#include "storage/CPSortedResourceIndex.h"
#include "ui/CPPopUpButton.h"
#include "ui/tables/CPTableSelection.h"
#include "ui/tables/CPTableView.h"

#include <string>

namespace {

constexpr int16_t kFiltresTexts = 358;
// The values are item positions in string list 358, so their order must match that list.
enum FiltresText : int16_t {
    kNewSheetPrompt = 1,
    kBadSheetName = 2,
    kSheetNameUsed = 3,
    kDeleteSheetQuestion = 4,
    kBaseSheetKept = 5,
    kRenameSheetPrompt = 6,
    kNewFilterPrompt = 7,
    kNewFilterName = 8,
    kDeleteFilterQuestion = 9,
    kNoDetail = 10,
    kAllocationPrompt = 11,
    kNoCategory = 12,
    kCategoryPrompt = 13,
    kNoAllocation = 14,
};
constexpr int16_t kFiltresQuestions = 353;
constexpr int16_t kChooseSheetPrompt = 77;
constexpr int16_t kSheetPopUpMenu = 144;
// The commands come first in the sheet pop-up, so items 1 to 3 are commands and item 4 is the
// separator; the base sheet and the others follow.
constexpr int16_t kSheetCommandItems = 3;
// Sheets carry no record of their own.
constexpr unsigned char kNoSheetRecord[1] = {0};

using FiltresMaskSet = CPTypedResourceSet<QLMSelectionMask, CPSortedResourceSet>;

// A list of one 16-bit id, as the masks hold them.
Handle OneMaskId(ResID id)
{
    // Narrowed first, so that the handle holds exactly two bytes whatever the size of ResID.
    const int16_t raw = int16_t(id);
    return CPNewHandleWithData(&raw, int32_t(sizeof(raw)));
}

} // namespace

CPResourceSet* QLMRequiredFiltresSet(CPResourceSet* set)
{
    // Throwing here lets callers use the result without testing it.
    if (!set)
        CPThrowCode(kCPErrNotFound);
    return set;
}

// Drops a bracketed prefix from a filter's name: "[130]Food" gives "Food". With bracketsFirst the
// name must start with '[', so "Car [old] tyres" stays whole; without it, everything up to the
// first ']' goes and " tyres" is left. A name without ']' is copied unchanged.
void QLMFiltreShownName(ConstStringPtr name, bool bracketsFirst, StringPtr out)
{
    std::string_view text = CPPStringView(name);
    if (!bracketsFirst || (!text.empty() && text.front() == '[')) {
        if (const size_t close = text.find(']'); close != text.npos)
            text.remove_prefix(close + 1);
    }
    CPSetPString(out, text);
}

StringPtr QLMCompteFiltresRows::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour)
{
    CPSubResourceTableHeader::GetItemTitle(index, text, isExtra, colour);
    // Titles of rows without a resource are left as they are. The short name is built in a second
    // buffer because text is its source as well as its destination.
    if (GetItemId(index) != 0) {
        Str255 shown;
        QLMFiltreShownName(text, true, shown);
        CPCopyPString(shown, text);
    }
    return text;
}

// ---------------------------------------------------------------------------
// Table

template <class Filtres, class TableBase>
QLMFiltresTable_T<Filtres, TableBase>::QLMFiltresTable_T(Filtres& module, QLMTotaux* totaux)
    : TableBase(module), fFiltres(module), fTotaux(totaux)
{
    // The totals are optional: without them the table still works, but LoadRow leaves its rows
    // empty.
    if (fTotaux)
        fTotaux->AddListener(this);
}

template <class Filtres, class TableBase>
QLMFiltresTable_T<Filtres, TableBase>::~QLMFiltresTable_T()
{
    if (fTotaux)
        fTotaux->RemoveListener(this);
}

template <class Filtres, class TableBase>
void QLMFiltresTable_T<Filtres, TableBase>::LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear,
                                                    uint16_t lastMonth, uint16_t lastYear, Slot& out)
{
    // Leaves out untouched, hence without months, when there are no totals or the row stands for
    // no filter.
    if (!fTotaux || id == 0)
        return;
    CPArray_T<FiltreTotalItem> items;
    fTotaux->GetFilterTotalsByMonth(id, firstMonth, firstYear, lastMonth, lastYear, items, out.total);
    // Items are numbered from 1, and one amount is appended for each item in the order the totals
    // return them. The row's total was already filled by the call above.
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        FiltreTotalItem item;
        items.GetItem(i, item);
        out.months.push_back(item.Get(FiltreTotalItem::montant));
    }
}

template <class Filtres, class TableBase>
QLMDetailFilter* QLMFiltresTable_T<Filtres, TableBase>::MakeFilter(const Request& r)
{
    // Only a filter's own row has operations to list; for other rows null means no detail.
    if (r.row != TableBase::RowKind::kResource || r.id == 0)
        return nullptr;
    return fFiltres.NewFiltreDetail(r.id, r.month, r.states, r.sign, r.firstMonth, r.firstYear, r.lastMonth,
                                    r.lastYear);
}

template <class Filtres, class TableBase>
CPCellViewer* QLMFiltresTable_T<Filtres, TableBase>::GetCellViewer(int16_t line, int16_t column, int16_t k, bool edit)
{
    if (line > fFiltres.CountSheetFilters()) {
        Str255 text;
        GetAppListString(kFiltresTexts, kNoDetail, text);
        fFiltres.ShowAlert(text);
        return nullptr;
    }
    return TableBase::GetCellViewer(line, column, k, edit);
}

template <class Filtres, class TableBase>
bool QLMFiltresTable_T<Filtres, TableBase>::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    // The cast compares the broadcaster parts of both objects, whose address can differ from that
    // of the whole object.
    return fTotaux && broadcaster == static_cast<CPBroadcaster*>(fTotaux);
}

template <class Filtres, class TableBase>
void QLMFiltresTable_T<Filtres, TableBase>::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode,
                                                            void* data)
{
    // The header is refreshed before the contents, as the new sheet may have another number of
    // rows. Returning keeps the message from the base table, which handles everything else.
    if (code == kQLMFiltresMessage && subCode == kQLMFiltresSheetChanged &&
        broadcaster == static_cast<CPBroadcaster*>(&fFiltres)) {
        this->HeaderChanged(&fFiltres.GetAnalyseRows());
        this->ContentsChanged();
        return;
    }
    TableBase::ListenToMessage(broadcaster, code, subCode, data);
}

// ---------------------------------------------------------------------------
// Sheets

template <class Analyse, class TableBase>
QLMFiltres_T<Analyse, TableBase>::~QLMFiltres_T()
{
    StopSheets();
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::StopSheets()
{
    // The flag makes a second call harmless, so the destructor can call this even when the sheets
    // were stopped earlier or never opened.
    if (fListening)
        fSheets->RemoveListener(this);
    fListening = false;
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::OpenSheets()
{
    // Opening again must not register the same listener twice. The pop-up is filled before the
    // sheet is selected, because SelectSheet sets the pop-up's value and needs the items to be
    // there.
    if (!fListening) {
        fSheets->AddListener(this);
        fListening = true;
    }
    RebuildSheetPopUp();
    SelectSheet(GetSavedSheet());
}

template <class Analyse, class TableBase>
ResID QLMFiltres_T<Analyse, TableBase>::GetSavedSheet() const
{
    // A saved sheet that has since been deleted counts as the base sheet.
    return fSavedSheet != 0 && fSheets->HasResource(fSavedSheet) ? fSavedSheet : ResID(0);
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::SetSavedSheet(ResID id)
{
    // Records the id only: the sheet on show stays the same until OpenSheets or SelectSheet runs.
    fSavedSheet = id;
    fTable.HeaderChanged(&fRows);
    fTable.ContentsChanged();
}

// Makes a sheet the current one; an id the set does not know becomes 0, the base sheet. All state,
// the pop-up and the rows are updated before the broadcast, because listeners read them while
// answering it. Selecting the current sheet again is useful too: it refreshes the rows and the
// table after entries have moved.
template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::SelectSheet(ResID id)
{
    Str255 name{0};
    if (id != 0 && fSheets->HasResource(id))
        fSheets->GetResourceName(id, name);
    else
        id = 0;
    fSheet = id;
    fSavedSheet = id;
    fSheetName = name;
    SetPopUpSheet(id);
    fRows.SetGroup(int16_t(id));
    // Listeners get the address of this local, so they must copy the id and not keep the pointer.
    int32_t sheet = id;
    this->BroadcastMessage(kQLMFiltresMessage, kQLMFiltresSheetChanged, &sheet);
    KeepSettings();
}

template <class Analyse, class TableBase>
int16_t QLMFiltres_T<Analyse, TableBase>::CountSheetFilters() const
{
    return fSheets->CountSubItems(fSheet);
}

template <class Analyse, class TableBase>
ResID QLMFiltres_T<Analyse, TableBase>::GetSheetFilterAt(int16_t position) const
{
    // Positions count from 1; one outside the sheet, such as a total's row, gives 0.
    return position >= 1 && position <= CountSheetFilters() ? fSheets->GetSubItemAt(fSheet, position) : ResID(0);
}

template <class Analyse, class TableBase>
ResID QLMFiltres_T<Analyse, TableBase>::GetSelectedFilter() const
{
    // Without anySelectedRow the first selected item decides, even when it is no filter. With it,
    // such items are skipped: on a sheet of 3 filters, items 5 and 2 give the second filter, where
    // the stricter rule gives 0.
    for (int16_t item : this->GetSelectedItems(true)) {
        const ResID id = GetSheetFilterAt(item);
        if (id || !fRules.anySelectedRow)
            return id;
    }
    return 0;
}

template <class Analyse, class TableBase>
ResID QLMFiltres_T<Analyse, TableBase>::GetPopUpSheet() const
{
    // Without a pop-up the position works out as 0, the base sheet. Otherwise the items after
    // kBaseSheetItem match the sheets' index: kBaseSheetItem + 2 is the second sheet.
    // SetPopUpSheet does the reverse, so both depend on the order in which RebuildSheetPopUp adds
    // items.
    CPMenuButton* popUp = const_cast<QLMFiltres_T*>(this)->GetSheetPopUp();
    const int32_t position = (popUp ? popUp->GetValue() : kBaseSheetItem) - kBaseSheetItem;
    if (position < 1 || position > fSheets->CountResources())
        return 0;
    return fSheets->GetIdAtIndex(int16_t(position), true);
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::SetPopUpSheet(ResID id)
{
    CPMenuButton* popUp = GetSheetPopUp();
    if (!popUp)
        return;
    // The base sheet, and an id without an index, both land on kBaseSheetItem.
    const int16_t position = id != 0 ? fSheets->GetIndexOfId(id) : int16_t(0);
    popUp->SetValue(kBaseSheetItem + (position > 0 ? position : 0));
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::RebuildSheetPopUp()
{
    if (CPMenuButton* popUp = GetSheetPopUp()) {
        // The order built here is a contract with SheetPopUpChosen and GetPopUpSheet: commands,
        // separator, base sheet, then the sheets by index. The base sheet's name is the one the
        // set gives for id 0.
        popUp->RemoveAllItems();
        Str255 text;
        for (int16_t item = 1; item <= kSheetCommandItems; ++item)
            if (GetPopupItemText(kSheetPopUpMenu, item, text))
                popUp->AppendItem(text, true, false, true);
        popUp->AppendSeparator(true);
        fSheets->GetResourceName(0, text);
        popUp->AppendItem(text, true, false, false);
        for (int16_t i = 1; i <= fSheets->CountResources(); ++i)
            popUp->AppendItem(fSheets->GetNameAtIndex(i, text), true, false, false);
    }
    // The current sheet was deleted, so the base sheet takes over. SelectSheet sets the pop-up
    // itself, hence the return.
    if (fSheet != 0 && !fSheets->HasResource(fSheet)) {
        SelectSheet(0);
        return;
    }
    // A renamed sheet keeps its place and takes its new name.
    if (fSheet != 0) {
        Str255 name;
        fSheetName = fSheets->GetResourceName(fSheet, name);
    }
    SetPopUpSheet(fSheet);
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::SheetPopUpChosen()
{
    CPMenuButton* popUp = GetSheetPopUp();
    const int32_t item = popUp ? popUp->GetValue() : 0;
    switch (item) {
    case 1: DoCommand(kFiltresNewSheetCommand); break;
    case 2: DoCommand(kFiltresDeleteSheetCommand); break;
    case 3: DoCommand(kFiltresRenameSheetCommand); break;
    // No pop-up or no value, and the separator: nothing to run, but the pop-up is still put back
    // on the sheet.
    case 0:
    case kSheetCommandItems + 1: break;
    default:
        // The selection holds row positions of the sheet being left; kept, it would point at
        // unrelated filters of the next one.
        if (CPTableView* view = this->GetTableView())
            if (CPTableSelection* selection = view->GetSelection())
                selection->DeselectAll();
        SelectSheet(GetPopUpSheet());
        return;
    }
    // The pop-up shows the sheet again, not the command.
    SetPopUpSheet(fSheet);
}

// Asks again until the name is usable or the user cancels, and returns the accepted text in name.
// The passed text is the first proposal, and a refused one stays for correction. With
// renameKeepsName a sheet may keep its own name; a new sheet passes 0 as current.
template <class Analyse, class TableBase>
bool QLMFiltres_T<Analyse, TableBase>::AskSheetName(int16_t prompt, ResID current, StringPtr name)
{
    Str255 question;
    GetAppListString(kFiltresTexts, prompt, question);
    while (CPAskText(question, name)) {
        if (!name[0])
            CPShowAlertFromList(kFiltresTexts, kBadSheetName);
        else if (fSheets->HasNamedResource(name) &&
                 (!fRules.renameKeepsName || fSheets->GetIdOfName(name) != current))
            CPShowAlertFromList(kFiltresTexts, kSheetNameUsed);
        else
            return true;
    }
    return false;
}

template <class Analyse, class TableBase>
ResID QLMFiltres_T<Analyse, TableBase>::AddSheet(StringPtr name)
{
    const ResID id = fSheets->NewUniqueId();
    // The record has length 0, so the array only supplies a valid address.
    fSheets->AddResource(id, name, kNoSheetRecord, 0);
    return id;
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::PlaceAfter(ResID id, ResID previous)
{
    int16_t at = 0, moved = 0;
    // Stops when either entry is missing or the moved one already follows the other.
    if (!fSheets->FindSubItemEntry(previous, at) || !fSheets->FindSubItemEntry(id, moved) || moved == at + 1)
        return;
    // Taking out an entry that stands before the other shifts that one up by a place, hence the
    // two targets. With previous at 3, an entry at 7 goes to 4; an entry at 1 goes to 3, since
    // previous has then slid to 2.
    fSheets->MoveResource(moved, int16_t(moved > at ? at + 1 : at));
}

// Stores a mask as a new filter under a sheet and returns its id, or 0 when nothing was stored.
// The name is made unique in the caller's own buffer, which must therefore be a full, writable
// string. The entry is moved under the sheet only once the record exists, so a failed store
// changes no sheet.
template <class Analyse, class TableBase>
ResID QLMFiltres_T<Analyse, TableBase>::StoreFilter(ResID id, StringPtr name, const QLMSelectionMask& mask,
                                                    ResID sheet)
{
    auto* masks = dynamic_cast<FiltresMaskSet*>(fFilters);
    if (!masks)
        return 0;
    masks->MakeUniqueName(name);
    try {
        masks->AddRecord(id, name, mask);
    } catch (const QLMMaskNotStored&) {
        CPReportCaughtException();
        return 0;
    }
    fSheets->MoveEntryAfter(id, sheet);
    return id;
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::AddFilter()
{
    Str255 question, name;
    GetAppListString(kFiltresTexts, kNewFilterPrompt, question);
    GetAppListString(kFiltresTexts, kNewFilterName, name);
    ResID id = 0;
    // The name and the filter's own dialog can each be cancelled, and no entry is moved then.
    if (!CPAskText(question, name) || !fFilters->AddResourceWithDialog(id, name))
        return;
    fSheets->MoveEntryAfter(id, fSheet);
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::DuplicateFilter(ResID id)
{
    Str255 name;
    fFilters->GetResourceName(id, name);
    ResID copy = 0;
    if (!fFilters->DuplicateResource(id, name, true, copy) || copy == 0)
        return;
    // Done in two steps: the copy first joins the current sheet, then takes the place right after
    // its source.
    fSheets->MoveEntryAfter(copy, fSheet);
    PlaceAfter(copy, id);
}

template <class Analyse, class TableBase>
bool QLMFiltres_T<Analyse, TableBase>::ChooseSheet(ResID& out)
{
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    // Only the sheets of the set are offered, not the base sheet, so with none there is nothing to
    // ask.
    if (!dialogs || fSheets->CountResources() < 1)
        return false;
    std::vector<CPPString> names;
    for (int16_t i = 1; i <= fSheets->CountResources(); ++i) {
        Str255 name;
        names.emplace_back(fSheets->GetNameAtIndex(i, name));
    }
    Str255 prompt;
    GetAppListString(kFiltresQuestions, kChooseSheetPrompt, prompt);
    int16_t chosen = 0;
    // The names were listed in index order, so the chosen position is also the sheet's index. It
    // is checked against the count before being used.
    if (!dialogs->ChooseItem(prompt, names, chosen) || chosen < 1 || chosen > fSheets->CountResources())
        return false;
    out = fSheets->GetIdAtIndex(chosen, true);
    return true;
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::CopyOrMoveToSheet(ResID id, bool move)
{
    ResID sheet = 0;
    if (!ChooseSheet(sheet))
        return;
    if (move) {
        fSheets->MoveEntryAfter(id, sheet);
        // The filter has left the current sheet, and selecting that sheet again makes the table
        // drop its row.
        SelectSheet(fSheet);
        return;
    }
    auto* masks = dynamic_cast<FiltresMaskSet*>(fFilters);
    if (!masks)
        return;
    QLMSelectionMaskHolder mask;
    masks->ReadRecord(id, mask.Get());
    Str255 name;
    masks->GetResourceName(id, name);
    // The copy gets a new id, and StoreFilter alters the name if it is already in use. The source
    // filter and its entry stay as they were.
    StoreFilter(masks->NewUniqueId(), name, mask.Get(), sheet);
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::DeleteSheet()
{
    if (fSheet == 0) {
        CPShowAlertFromList(kFiltresTexts, kBaseSheetKept);
        return;
    }
    if (!CPAskYesNoFromList(kFiltresTexts, kDeleteSheetQuestion))
        return;
    const ResID sheet = fSheet;
    std::vector<ResID> filters;
    // The ids are gathered first, because deleting while walking by position would shift the
    // entries still to come and skip some.
    for (int16_t i = 1; i <= fSheets->CountSubItems(sheet); ++i)
        filters.push_back(fSheets->GetSubItemAt(sheet, i));
    for (ResID filter : filters)
        fFilters->DeleteResource(filter);
    // The base sheet is selected before the sheet goes, so the table never has to show a sheet
    // that no longer exists. The id was copied above because this call resets fSheet.
    SelectSheet(0);
    fSheets->DeleteResource(sheet);
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::DeleteFilter(ResID id)
{
    Str255 question, name, shown;
    GetAppListString(kFiltresTexts, kDeleteFilterQuestion, question);
    fFilters->GetResourceName(id, name);
    // The question shows the name without its bracketed id, which means nothing to the user.
    QLMFiltreShownName(name, false, shown);
    CPReplaceParam(question, '1', shown);
    if (CPAskYesNo(question))
        fFilters->DeleteResource(id);
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::SelectRow(int16_t position)
{
    CPTableView* view = this->GetTableView();
    CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!selection)
        return;
    // When rows and columns are swapped, each filter is a column of the view.
    if (view->AreRowsAndColumnsSwapped())
        selection->SelectColumn(position, 0);
    else
        selection->SelectLine(position, 0);
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::MoveFilter(ResID id, int16_t by)
{
    int16_t position = 0;
    if (!fSheets->GetSubItemPosition(fSheet, id, position))
        return;
    const int16_t target = int16_t(position + by);
    // A filter cannot leave its sheet this way: moving the first one up or the last one down only
    // beeps.
    if (target < 1 || target > CountSheetFilters()) {
        CPBeep();
        return;
    }
    int16_t entry = 0;
    if (!fSheets->FindSubItemEntry(id, entry))
        return;
    // The position counts within the sheet and the entry within the whole set. Filters of one
    // sheet are neighbours in the set, so the same step applies to both.
    fSheets->MoveResource(entry, int16_t(entry + by));
    // The selection follows the filter, so repeating the command moves the same one again.
    SelectRow(target);
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::FollowResource(bool byAllocation)
{
    Str255 prompt;
    GetAppListString(kFiltresTexts, byAllocation ? kAllocationPrompt : kCategoryPrompt, prompt);
    ResID chosen = 0;
    if (ChooseFollowed(byAllocation, prompt, chosen))
        MakeFollowingSheet(byAllocation, chosen);
}

// Builds a sheet with one filter for each resource used together with the chosen one: the
// categories used with an allocation, or the allocations used with a category. Returns the sheet's
// id, or 0 when a set is absent, the name is cancelled or no resource matches. All these checks
// come before AddSheet, so none of them leaves an empty sheet behind.
template <class Analyse, class TableBase>
ResID QLMFiltres_T<Analyse, TableBase>::MakeFollowingSheet(bool byAllocation, ResID chosen)
{
    CPResourceSet* chosenSet = GetFollowedSet(byAllocation);
    CPResourceSet* otherSet = GetFollowedSet(!byAllocation);
    if (!chosenSet || !otherSet)
        return 0;
    Str255 sheetName;
    chosenSet->GetResourceName(chosen, sheetName);
    if (!AskSheetName(kNewSheetPrompt, 0, sheetName))
        return 0;
    const std::vector<ResID> others = ResourcesUsedWith(byAllocation, chosen);
    if (others.empty()) {
        CPShowAlertFromList(kFiltresTexts, byAllocation ? kNoCategory : kNoAllocation);
        return 0;
    }
    const ResID sheet = AddSheet(sheetName);
    for (ResID other : others) {
        QLMSelectionMaskHolder mask;
        // Each mask pairs the chosen resource with one other; byAllocation only decides which of
        // the two fields each id goes into.
        mask.Get().Set(QLMSelectionMask::categories, OneMaskId(byAllocation ? other : chosen));
        mask.Get().Set(QLMSelectionMask::affectations, OneMaskId(byAllocation ? chosen : other));
        Str255 otherName;
        // An id of 0 or of a deleted resource still gets its filter, under the label for undefined
        // ones.
        if (other == 0 || !otherSet->HasResource(other))
            otherSet->GetUndefinedLabel(otherName);
        else
            otherSet->GetResourceName(other, otherName);
        const ResID id = fFilters->NewUniqueId();
        // The filter's id in brackets keeps names apart when several resources share a label:
        // filter 130 for "Food" is stored as "[130]Food", and the row titles show "Food".
        const std::string name = "[" + std::to_string(id) + "]" + std::string(CPPStringView(otherName));
        Str255 filterName;
        CPSetPString(filterName, name);
        // Stops at the first mask that cannot be stored; the sheet is still selected with the
        // filters made so far.
        if (!StoreFilter(id, filterName, mask.Get(), sheet))
            break;
    }
    SelectSheet(sheet);
    return sheet;
}

// ---------------------------------------------------------------------------
// Commands

template <class Analyse, class TableBase>
bool QLMFiltres_T<Analyse, TableBase>::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Commands on a filter need a selected one. Copying or moving to a sheet also needs a sheet in
    // the set, as ChooseSheet offers nothing else.
    const bool oneFilter = GetSelectedFilter() != 0;
    switch (command) {
    case kFiltresSheetPopUpCommand:
    case kFiltresAddCommand:
    case kFiltresActionsPopUpCommand:
    case kFiltresNewSheetCommand:
    case kFiltresAllocationSheetCommand:
    case kFiltresCategorySheetCommand: enabled = true; return true;
    case kFiltresEditCommand:
    case kFiltresDuplicateCommand:
    case kFiltresRenameCommand:
    case kFiltresDeleteCommand:
    case kFiltresUpCommand:
    case kFiltresDownCommand: enabled = oneFilter; return true;
    case kFiltresDuplicateToSheetCommand:
    case kFiltresMoveToSheetCommand: enabled = oneFilter && fSheets->CountResources() > 0; return true;
    case kFiltresRenameSheetCommand:
    case kFiltresDeleteSheetCommand: enabled = fSheet != 0; return true;
    default: break;
    }
    return Analyse::GetCommandStatus(command, enabled, marked);
}

template <class Analyse, class TableBase>
bool QLMFiltres_T<Analyse, TableBase>::DoCommand(CPCommandID command)
{
    // Sheet commands come first, and the base analysis sees only those they do not take. The
    // settings are kept afterwards whether or not the command was handled.
    const bool done = DoSheetCommand(command) || Analyse::DoCommand(command);
    KeepSettings();
    return done;
}

template <class Analyse, class TableBase>
bool QLMFiltres_T<Analyse, TableBase>::DoSheetCommand(CPCommandID command)
{
    // Read once for all cases. A filter command without a selected filter does nothing but still
    // returns true, so it is not passed on to the base class.
    const ResID filter = GetSelectedFilter();
    Str255 name{0};
    switch (command) {
    case kFiltresSheetPopUpCommand: SheetPopUpChosen(); return true;
    case kFiltresAddCommand: AddFilter(); return true;
    case kFiltresEditCommand:
        if (filter)
            fFilters->EditResourceWithDialog(filter, name);
        return true;
    case kFiltresDuplicateCommand:
        if (filter)
            DuplicateFilter(filter);
        return true;
    case kFiltresRenameCommand:
        if (filter)
            CPRenameSetResourceWithDialog(*fFilters, filter, name);
        return true;
    case kFiltresDuplicateToSheetCommand:
    case kFiltresMoveToSheetCommand:
        if (filter)
            CopyOrMoveToSheet(filter, command == kFiltresMoveToSheetCommand);
        return true;
    case kFiltresActionsPopUpCommand: {
        CPMenuButton* popUp = GetFilterPopUp();
        constexpr CPCommandID actions[] = {kFiltresAddCommand, kFiltresEditCommand, kFiltresRenameCommand,
                                           kFiltresDeleteCommand};
        // Items 1 to 4 match the array in order, so item 3 renames. The command goes back through
        // DoCommand like any other; other values are ignored.
        const int32_t item = popUp ? popUp->GetValue() : 0;
        if (item >= 1 && item <= 4)
            DoCommand(actions[item - 1]);
        return true;
    }
    case kFiltresNewSheetCommand:
        if (AskSheetName(kNewSheetPrompt, 0, name))
            SelectSheet(AddSheet(name));
        return true;
    case kFiltresRenameSheetCommand:
        if (fSheet != 0) {
            const ResID sheet = fSheet;
            // The present name is proposed as the text to edit.
            CPCopyPString(fSheetName, name);
            if (AskSheetName(kRenameSheetPrompt, sheet, name)) {
                fSheets->SetResourceName(sheet, name);
                // Selecting the sheet again refreshes fSheetName and tells the table about the new
                // name.
                SelectSheet(sheet);
            }
        }
        return true;
    case kFiltresDeleteSheetCommand: DeleteSheet(); return true;
    case kFiltresAllocationSheetCommand: FollowResource(true); return true;
    case kFiltresCategorySheetCommand: FollowResource(false); return true;
    case kFiltresDeleteCommand:
        if (filter)
            DeleteFilter(filter);
        return true;
    case kFiltresUpCommand:
    case kFiltresDownCommand:
        if (filter)
            MoveFilter(filter, command == kFiltresUpCommand ? -1 : 1);
        return true;
    default: return false;
    }
}

template <class Analyse, class TableBase>
void QLMFiltres_T<Analyse, TableBase>::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode,
                                                       void* data)
{
    // A change of the sheet set is answered here and not passed on: the pop-up is rebuilt first,
    // which may fall back to the base sheet, so SheetsChanged already finds a valid current sheet.
    if (code == kCPResourceMessage && broadcaster == static_cast<CPBroadcaster*>(fSheets)) {
        RebuildSheetPopUp();
        SheetsChanged();
        return;
    }
    Analyse::ListenToMessage(broadcaster, code, subCode, data);
}

// The template bodies are in this source, so only the combinations instantiated here can be
// linked; a new kind of analysis needs its own pair of lines.
template class QLMFiltresTable_T<QLMFiltres_T<QLMCompteAnalyse, QLMCompteAnalyseTable>, QLMCompteAnalyseTable>;
template class QLMFiltres_T<QLMCompteAnalyse, QLMCompteAnalyseTable>;
template class QLMFiltresTable_T<QLMFiltres_T<QLMUserAnalyse, QLMAnalyseTable>, QLMAnalyseTable>;
template class QLMFiltres_T<QLMUserAnalyse, QLMAnalyseTable>;
