#include "analyses/QLMUserFiltres.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteServices.h"
#include "analyses/QLMUserDetailFilter.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "documents/QLMCompteFiltersSet.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTotaux.h"
#include "records/QLMSelectionMask.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPResourceSet_T.h"
#include "storage/CPSortedResourceIndex.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPPopUpButton.h"
#include "ui/lists/CPListLayouts.h"
#include "ui/tables/CPTableSelection.h"
#include "ui/tables/CPTableView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int16_t kUserFiltresTexts = 358;
enum UserFiltresText : int16_t {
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
constexpr int16_t kUserQuestions = 353;
constexpr int16_t kUserChooseSheetPrompt = 77;
constexpr int16_t kUserSheetPopUpMenu = 144;
constexpr int16_t kUserSheetCommandItems = 3;
constexpr uint8_t kWithoutVat = 0;
constexpr unsigned char kNoSheetRecord[1] = {0};

using UserMaskSet = CPTypedResourceSet<QLMSelectionMask, CPSortedResourceSet>;

CPResourceSet* RequiredSet(CPResourceSet* set)
{
    if (!set)
        CPThrowCode(kCPErrNotFound);
    return set;
}

Handle OneMaskId(ResID id)
{
    const int16_t raw = int16_t(id);
    return CPNewHandleWithData(&raw, int32_t(sizeof(raw)));
}

// The account's own record standing for the group's one; 0 without.
ResID OwnIdOf(CPResourceSet* own, ResID groupId, const CPPString& groupName)
{
    if (!own)
        return 0;
    for (int16_t i = 1; i <= own->CountResources(); ++i) {
        const ResID id = own->GetIdAtIndex(i, true);
        if (QLMIsRecordNamed(own, id, groupId, groupName))
            return id;
    }
    return 0;
}

// The group's record of the same name as the account's (exact name); 0 without.
ResID GroupIdOf(CPResourceSet* own, ResID id, CPResourceSet* groupSet)
{
    if (!own || !groupSet || id == 0 || !own->HasResource(id))
        return 0;
    Str255 name;
    own->GetResourceName(id, name);
    return groupSet->HasNamedResource(name) ? groupSet->GetIdOfName(name) : ResID(0);
}

} // namespace

std::vector<ResID> QLMUserResourcesUsedWith(QLMUserPreferences& group, bool byAllocation, ResID chosen)
{
    CPResourceSet* chosenSet = byAllocation ? group.GetAffectationsSet() : group.GetCategoriesSet();
    CPResourceSet* otherSet = byAllocation ? group.GetCategoriesSet() : group.GetAffectationsSet();
    std::vector<ResID> others;
    CPPString chosenName;
    QLMReadRecordName(chosenSet, chosen, chosenName);
    const CPField<int16_t> chosenField = byAllocation ? Operation::affectation : Operation::categorie;
    const CPField<int16_t> otherField = byAllocation ? Operation::categorie : Operation::affectation;
    const CPField<int16_t> chosenPart = byAllocation ? SousOperation::affectation : SousOperation::categorie;
    const CPField<int16_t> otherPart = byAllocation ? SousOperation::categorie : SousOperation::affectation;
    for (int16_t position = 1; position <= group.GetCompteCount(); ++position) {
        QLMCompte* compte = nullptr;
        if (!group.FindOpenCompte(position, compte, false) || !compte)
            compte = group.OpenCompteAt(position, false, false);
        if (!compte)
            continue;
        CPResourceSet* ownChosen = byAllocation ? compte->GetAffectationsSet() : compte->GetCategoriesSet();
        CPResourceSet* ownOther = byAllocation ? compte->GetCategoriesSet() : compte->GetAffectationsSet();
        const ResID own = OwnIdOf(ownChosen, chosen, chosenName);
        if (own == 0)
            continue;
        const auto note = [&](ResID ownId) {
            const ResID id = GroupIdOf(ownOther, ownId, otherSet);
            if (id != 0 && std::find(others.begin(), others.end(), id) == others.end())
                others.push_back(id);
        };
        Operation op;
        uint32_t at = 0;
        for (bool more = compte->GetFirstOperation(op, at); more; more = compte->GetNextOperation(op, at)) {
            if (op.Get(chosenField) == own)
                note(op.Get(otherField));
            SousOperation part;
            uint32_t partAt = 0;
            for (bool sub = compte->GetFirstSousOperation(op, part, partAt); sub;
                 sub = compte->GetNextSousOperation(op, part, partAt))
                if (part.Get(chosenPart) == own)
                    note(part.Get(otherPart));
        }
    }
    return others;
}

// ---------------------------------------------------------------------------
// Table

QLMUserFiltresTable::QLMUserFiltresTable(QLMUserFiltres& module)
    : QLMAnalyseTable(module), fFiltres(module), fTotaux(module.GetGroup().GetTotaux())
{
    if (fTotaux)
        fTotaux->AddListener(this);
}

QLMUserFiltresTable::~QLMUserFiltresTable()
{
    if (fTotaux)
        fTotaux->RemoveListener(this);
}

void QLMUserFiltresTable::LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                  uint16_t lastYear, Slot& out)
{
    if (!fTotaux || id == 0)
        return;
    CPArray_T<FiltreTotalItem> items;
    fTotaux->GetFilterTotalsByMonth(id, firstMonth, firstYear, lastMonth, lastYear, items, out.total);
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        FiltreTotalItem item;
        items.GetItem(i, item);
        out.months.push_back(item.Get(FiltreTotalItem::montant));
    }
}

DeviseCode QLMUserFiltresTable::GetAmountsCurrency() const { return fFiltres.GetGroup().GetMainDeviseCode(); }

double QLMUserFiltresTable::Round(double value) const
{
    return CPRoundToDecimals(fFiltres.GetGroup().GetAnalysisDecimals(), value);
}

QLMDetailFilter* QLMUserFiltresTable::MakeFilter(const Request& r)
{
    if (r.row != RowKind::kResource || r.id == 0)
        return nullptr;
    QLMUserPreferences& group = fFiltres.GetGroup();
    if (r.month)
        return new QLMUserFiltresFiltreMonthDetailFilter(group, true, r.states, r.sign, r.id, r.firstMonth,
                                                         r.firstYear, kWithoutVat);
    return new QLMUserFiltresFiltreMonthsDetailFilter(group, true, r.states, r.sign, r.id, r.firstMonth, r.firstYear,
                                                      r.lastMonth, r.lastYear, kWithoutVat);
}

CPCellViewer* QLMUserFiltresTable::GetCellViewer(int16_t line, int16_t column, int16_t k, bool edit)
{
    if (line > fFiltres.CountSheetFilters()) {
        Str255 text;
        GetAppListString(kUserFiltresTexts, kNoDetail, text);
        fFiltres.ShowAlert(text);
        return nullptr;
    }
    return QLMAnalyseTable::GetCellViewer(line, column, k, edit);
}

bool QLMUserFiltresTable::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    return fTotaux && broadcaster == static_cast<CPBroadcaster*>(fTotaux);
}

void QLMUserFiltresTable::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMFiltresMessage && subCode == kQLMFiltresSheetChanged &&
        broadcaster == static_cast<CPBroadcaster*>(&fFiltres)) {
        HeaderChanged(&fFiltres.GetAnalyseRows());
        ContentsChanged();
        return;
    }
    QLMAnalyseTable::ListenToMessage(broadcaster, code, subCode, data);
}

// ---------------------------------------------------------------------------
// Module

QLMUserFiltres::QLMUserFiltres(QLMUserPreferences& group, bool registered)
    : QLMUserAnalyse(group, kModuleKind, kModuleId, registered, QLMUserModuleSlot::kFiltres),
      fFilters(RequiredSet(group.GetFiltersSet())), fSheets(RequiredSet(group.GetFiltersSetsSet())), fTable(*this),
      fTopLeft(&fTable), fColumns(&fTable, *this, 2), fRows(&fTable, fSheets, fFilters)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    QLMCompteFiltresPrefs prefs;
    InitQLMCompteFiltresPrefs(prefs);
    InitQLMCompteFiltresPrefsDefaults(prefs);
    group.GetFiltresPrefs(prefs);
    QLMReadAnalysePrefs(prefs, fSettings, fPeriod);
    fStoredSheet = prefs.Get(QLMCompteFiltresPrefs::setID);
    QLMModule::SetCurrency(fSettings.devise);
    PeriodChanged();
}

QLMUserFiltres::~QLMUserFiltres()
{
    if (fListening)
        fSheets->RemoveListener(this);
    if (IsRegistered())
        StoreSettings();
}

QLMCompteFiltresPrefs QLMUserFiltres::GetPrefs() const
{
    QLMCompteFiltresPrefs prefs;
    InitQLMCompteFiltresPrefs(prefs);
    InitQLMCompteFiltresPrefsDefaults(prefs);
    GetGroup().GetFiltresPrefs(prefs);
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    prefs.Set(QLMCompteFiltresPrefs::setID, int16_t(fStoredSheet));
    return prefs;
}

void QLMUserFiltres::StoreSettings() { GetGroup().SetFiltresPrefs(GetPrefs()); }

void QLMUserFiltres::OpenFiltersWindow(CPWindow* window)
{
    OpenAnalyseWindow(window);
    if (!fListening) {
        fSheets->AddListener(this);
        fListening = true;
    }
    RebuildSheetsPopUp();
    SelectSheet(GetCurrentSheet());
}

ResID QLMUserFiltres::GetCurrentSheet() const
{
    return fStoredSheet != 0 && fSheets->HasResource(fStoredSheet) ? fStoredSheet : ResID(0);
}

void QLMUserFiltres::SetStoredSheet(ResID id)
{
    fStoredSheet = id;
    fTable.HeaderChanged(&fRows);
    fTable.ContentsChanged();
}

void QLMUserFiltres::SelectSheet(ResID id)
{
    Str255 name{0};
    if (id != 0 && fSheets->HasResource(id))
        fSheets->GetResourceName(id, name);
    else
        id = 0;
    fSheet = id;
    fStoredSheet = id;
    fSheetName = name;
    SetPopUpSheet(id);
    fRows.SetGroup(int16_t(id));
    int32_t sheet = id;
    BroadcastMessage(kQLMFiltresMessage, kQLMFiltresSheetChanged, &sheet);
}

int16_t QLMUserFiltres::CountSheetFilters() const { return fSheets->CountSubItems(fSheet); }

ResID QLMUserFiltres::GetSheetFilterAt(int16_t position) const
{
    return position >= 1 && position <= CountSheetFilters() ? fSheets->GetSubItemAt(fSheet, position) : ResID(0);
}

ResID QLMUserFiltres::GetSelectedFilter() const
{
    for (int16_t item : GetSelectedItems(true))
        if (const ResID id = GetSheetFilterAt(item))
            return id;
    return 0;
}

ResID QLMUserFiltres::GetPopUpSheet() const
{
    CPMenuButton* popUp = const_cast<QLMUserFiltres*>(this)->GetSheetsPopUp();
    const int32_t position = (popUp ? popUp->GetValue() : kBaseSheetItem) - kBaseSheetItem;
    if (position < 1 || position > fSheets->CountResources())
        return 0;
    return fSheets->GetIdAtIndex(int16_t(position), true);
}

void QLMUserFiltres::SetPopUpSheet(ResID id)
{
    CPMenuButton* popUp = GetSheetsPopUp();
    if (!popUp)
        return;
    const int16_t position = id != 0 ? fSheets->GetIndexOfId(id) : int16_t(0);
    popUp->SetValue(kBaseSheetItem + (position > 0 ? position : 0));
}

void QLMUserFiltres::RebuildSheetsPopUp()
{
    if (CPMenuButton* popUp = GetSheetsPopUp()) {
        popUp->RemoveAllItems();
        Str255 text;
        for (int16_t item = 1; item <= kUserSheetCommandItems; ++item)
            if (GetPopupItemText(kUserSheetPopUpMenu, item, text))
                popUp->AppendItem(text, true, false, true);
        popUp->AppendSeparator(true);
        fSheets->GetResourceName(0, text);
        popUp->AppendItem(text, true, false, false);
        for (int16_t i = 1; i <= fSheets->CountResources(); ++i)
            popUp->AppendItem(fSheets->GetNameAtIndex(i, text), true, false, false);
    }
    if (fSheet != 0 && !fSheets->HasResource(fSheet)) {
        SelectSheet(0);
        return;
    }
    if (fSheet != 0) {
        Str255 name;
        fSheetName = fSheets->GetResourceName(fSheet, name);
    }
    SetPopUpSheet(fSheet);
}

void QLMUserFiltres::SheetPopUpChosen()
{
    CPMenuButton* popUp = GetSheetsPopUp();
    const int32_t item = popUp ? popUp->GetValue() : 0;
    switch (item) {
    case 1: DoCommand(kFiltresNewSheetCommand); break;
    case 2: DoCommand(kFiltresDeleteSheetCommand); break;
    case 3: DoCommand(kFiltresRenameSheetCommand); break;
    case 0:
    case kUserSheetCommandItems + 1: break;
    default:
        if (CPTableView* view = GetTableView())
            if (CPTableSelection* selection = view->GetSelection())
                selection->DeselectAll();
        SelectSheet(GetPopUpSheet());
        return;
    }
    SetPopUpSheet(fSheet);
}

bool QLMUserFiltres::AskSheetName(int16_t prompt, StringPtr name)
{
    Str255 question;
    GetAppListString(kUserFiltresTexts, prompt, question);
    while (CPAskText(question, name)) {
        if (!name[0])
            CPShowAlertFromList(kUserFiltresTexts, kBadSheetName);
        // The sheet's own name counts as taken: a rename must change it.
        else if (fSheets->HasNamedResource(name))
            CPShowAlertFromList(kUserFiltresTexts, kSheetNameUsed);
        else
            return true;
    }
    return false;
}

ResID QLMUserFiltres::AddSheet(StringPtr name)
{
    const ResID id = fSheets->NewUniqueId();
    fSheets->AddResource(id, name, kNoSheetRecord, 0);
    return id;
}

ResID QLMUserFiltres::StoreFilter(ResID id, StringPtr name, const QLMSelectionMask& mask, ResID sheet)
{
    auto* masks = dynamic_cast<UserMaskSet*>(fFilters);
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

void QLMUserFiltres::AddFilter()
{
    Str255 question, name;
    GetAppListString(kUserFiltresTexts, kNewFilterPrompt, question);
    GetAppListString(kUserFiltresTexts, kNewFilterName, name);
    ResID id = 0;
    if (!CPAskText(question, name) || !fFilters->AddResourceWithDialog(id, name))
        return;
    fSheets->MoveEntryAfter(id, fSheet);
}

void QLMUserFiltres::DuplicateFilter(ResID id)
{
    Str255 name;
    fFilters->GetResourceName(id, name);
    ResID copy = 0;
    if (!fFilters->DuplicateResource(id, name, true, copy) || copy == 0)
        return;
    fSheets->MoveEntryAfter(copy, fSheet);
    int16_t at = 0, moved = 0;
    if (fSheets->FindSubItemEntry(id, at) && fSheets->FindSubItemEntry(copy, moved) && moved != at + 1)
        fSheets->MoveResource(moved, int16_t(moved > at ? at + 1 : at));
}

bool QLMUserFiltres::ChooseSheet(ResID& out)
{
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!dialogs || fSheets->CountResources() < 1)
        return false;
    std::vector<CPPString> names;
    for (int16_t i = 1; i <= fSheets->CountResources(); ++i) {
        Str255 name;
        names.emplace_back(fSheets->GetNameAtIndex(i, name));
    }
    Str255 prompt;
    GetAppListString(kUserQuestions, kUserChooseSheetPrompt, prompt);
    int16_t chosen = 0;
    if (!dialogs->ChooseItem(prompt, names, chosen) || chosen < 1 || chosen > fSheets->CountResources())
        return false;
    out = fSheets->GetIdAtIndex(chosen, true);
    return true;
}

void QLMUserFiltres::CopyOrMoveToSheet(ResID id, bool move)
{
    ResID sheet = 0;
    if (!ChooseSheet(sheet))
        return;
    if (move) {
        fSheets->MoveEntryAfter(id, sheet);
        SelectSheet(fSheet);
        return;
    }
    auto* masks = dynamic_cast<UserMaskSet*>(fFilters);
    if (!masks)
        return;
    QLMSelectionMaskHolder mask;
    masks->ReadRecord(id, mask.Get());
    Str255 name;
    masks->GetResourceName(id, name);
    StoreFilter(masks->NewUniqueId(), name, mask.Get(), sheet);
}

void QLMUserFiltres::DeleteSheet()
{
    if (fSheet == 0) {
        CPShowAlertFromList(kUserFiltresTexts, kBaseSheetKept);
        return;
    }
    if (!CPAskYesNoFromList(kUserFiltresTexts, kDeleteSheetQuestion))
        return;
    const ResID sheet = fSheet;
    std::vector<ResID> filters;
    for (int16_t i = 1; i <= fSheets->CountSubItems(sheet); ++i)
        filters.push_back(fSheets->GetSubItemAt(sheet, i));
    for (ResID filter : filters)
        fFilters->DeleteResource(filter);
    SelectSheet(0);
    fSheets->DeleteResource(sheet);
}

void QLMUserFiltres::DeleteFilter(ResID id)
{
    Str255 question, name, shown;
    GetAppListString(kUserFiltresTexts, kDeleteFilterQuestion, question);
    fFilters->GetResourceName(id, name);
    QLMFiltreShownName(name, false, shown);
    CPReplaceParam(question, '1', shown);
    if (CPAskYesNo(question))
        fFilters->DeleteResource(id);
}

void QLMUserFiltres::SelectRow(int16_t position)
{
    CPTableView* view = GetTableView();
    CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!selection)
        return;
    if (view->AreRowsAndColumnsSwapped())
        selection->SelectColumn(position, 0);
    else
        selection->SelectLine(position, 0);
}

void QLMUserFiltres::MoveFilter(ResID id, int16_t by)
{
    int16_t position = 0;
    if (!fSheets->GetSubItemPosition(fSheet, id, position))
        return;
    const int16_t target = int16_t(position + by);
    if (target < 1 || target > CountSheetFilters()) {
        CPBeep();
        return;
    }
    int16_t entry = 0;
    if (!fSheets->FindSubItemEntry(id, entry))
        return;
    fSheets->MoveResource(entry, int16_t(entry + by));
    SelectRow(target);
}

void QLMUserFiltres::FollowResource(bool byAllocation)
{
    QLMUserPreferences& group = GetGroup();
    CPResourceSet* chosenSet = byAllocation ? group.GetAffectationsSet() : group.GetCategoriesSet();
    if (!chosenSet)
        return;
    Str255 prompt;
    GetAppListString(kUserFiltresTexts, byAllocation ? kAllocationPrompt : kCategoryPrompt, prompt);
    int16_t chosen = 0;
    CPMenuResourceSetOf face(*chosenSet);
    if (CPChooseResourceSetDialog::ChooseResource(prompt, face, chosen, false, nullptr) && chosen != 0)
        MakeFollowingSheet(byAllocation, chosen);
}

ResID QLMUserFiltres::MakeFollowingSheet(bool byAllocation, ResID chosen)
{
    QLMUserPreferences& group = GetGroup();
    CPResourceSet* chosenSet = byAllocation ? group.GetAffectationsSet() : group.GetCategoriesSet();
    CPResourceSet* otherSet = byAllocation ? group.GetCategoriesSet() : group.GetAffectationsSet();
    if (!chosenSet || !otherSet)
        return 0;
    Str255 sheetName;
    chosenSet->GetResourceName(chosen, sheetName);
    if (!AskSheetName(kNewSheetPrompt, sheetName))
        return 0;
    const std::vector<ResID> others = QLMUserResourcesUsedWith(group, byAllocation, chosen);
    if (others.empty()) {
        CPShowAlertFromList(kUserFiltresTexts, byAllocation ? kNoCategory : kNoAllocation);
        return 0;
    }
    const ResID sheet = AddSheet(sheetName);
    for (ResID other : others) {
        QLMSelectionMaskHolder mask;
        mask.Get().Set(QLMSelectionMask::categories, OneMaskId(byAllocation ? other : chosen));
        mask.Get().Set(QLMSelectionMask::affectations, OneMaskId(byAllocation ? chosen : other));
        Str255 otherName;
        otherSet->GetResourceName(other, otherName);
        const ResID id = fFilters->NewUniqueId();
        const std::string name = "[" + std::to_string(id) + "]" + std::string(CPPStringView(otherName));
        Str255 filterName;
        CPSetPString(filterName, name);
        if (!StoreFilter(id, filterName, mask.Get(), sheet))
            break;
    }
    SelectSheet(sheet);
    return sheet;
}

bool QLMUserFiltres::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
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
    return QLMUserAnalyse::GetCommandStatus(command, enabled, marked);
}

bool QLMUserFiltres::DoCommand(CPCommandID command)
{
    const bool done = DoOwnCommand(command);
    return done || QLMUserAnalyse::DoCommand(command);
}

bool QLMUserFiltres::DoOwnCommand(CPCommandID command)
{
    const ResID filter = GetSelectedFilter();
    const bool needsFilter = command == kFiltresEditCommand || command == kFiltresDuplicateCommand ||
                             command == kFiltresRenameCommand || command == kFiltresDuplicateToSheetCommand ||
                             command == kFiltresMoveToSheetCommand || command == kFiltresDeleteCommand ||
                             command == kFiltresUpCommand || command == kFiltresDownCommand;
    if (needsFilter && filter == 0)
        return true;
    Str255 name{0};
    switch (command) {
    case kFiltresSheetPopUpCommand: SheetPopUpChosen(); return true;
    case kFiltresAddCommand: AddFilter(); return true;
    case kFiltresEditCommand: fFilters->EditResourceWithDialog(filter, name); return true;
    case kFiltresDuplicateCommand: DuplicateFilter(filter); return true;
    case kFiltresRenameCommand: CPRenameSetResourceWithDialog(*fFilters, filter, name); return true;
    case kFiltresDuplicateToSheetCommand:
    case kFiltresMoveToSheetCommand: CopyOrMoveToSheet(filter, command == kFiltresMoveToSheetCommand); return true;
    case kFiltresActionsPopUpCommand: {
        CPMenuButton* popUp = GetFilterMenu();
        constexpr CPCommandID actions[] = {kFiltresAddCommand, kFiltresEditCommand, kFiltresRenameCommand,
                                           kFiltresDeleteCommand};
        const int32_t item = popUp ? popUp->GetValue() : 0;
        if (item >= 1 && item <= 4)
            DoCommand(actions[item - 1]);
        return true;
    }
    case kFiltresNewSheetCommand:
        if (AskSheetName(kNewSheetPrompt, name))
            SelectSheet(AddSheet(name));
        return true;
    case kFiltresRenameSheetCommand:
        if (fSheet != 0) {
            const ResID sheet = fSheet;
            CPCopyPString(fSheetName, name);
            if (AskSheetName(kRenameSheetPrompt, name)) {
                fSheets->SetResourceName(sheet, name);
                SelectSheet(sheet);
            }
        }
        return true;
    case kFiltresDeleteSheetCommand: DeleteSheet(); return true;
    case kFiltresAllocationSheetCommand: FollowResource(true); return true;
    case kFiltresCategorySheetCommand: FollowResource(false); return true;
    case kFiltresDeleteCommand: DeleteFilter(filter); return true;
    case kFiltresUpCommand:
    case kFiltresDownCommand: MoveFilter(filter, command == kFiltresUpCommand ? -1 : 1); return true;
    default: return false;
    }
}

void QLMUserFiltres::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kCPResourceMessage && broadcaster == static_cast<CPBroadcaster*>(fSheets)) {
        RebuildSheetsPopUp();
        SheetsChanged();
        return;
    }
    QLMUserAnalyse::ListenToMessage(broadcaster, code, subCode, data);
}
