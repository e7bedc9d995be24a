#include "analyses/QLMCompteFiltres.h"

#include "account/QLMCompteServices.h"
#include "account/QLMTotaux.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPMoney.h"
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

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int16_t kFiltresTexts = 358;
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
constexpr int16_t kQuestions = 353;
constexpr int16_t kChooseSheetPrompt = 77;
constexpr int16_t kSheetPopUpMenu = 144;
constexpr int16_t kSheetCommandItems = 3;
constexpr CPCommandID kViewCommand = 1105;
// Sheets carry no record of their own.
constexpr unsigned char kNoRecord[1] = {0};

using MaskSet = CPTypedResourceSet<QLMSelectionMask, CPSortedResourceSet>;

CPResourceSet* Required(CPResourceSet* set)
{
    if (!set)
        CPThrowCode(kCPErrNotFound);
    return set;
}

// A list of one 16-bit id, as the masks hold them.
Handle OneId(ResID id)
{
    const int16_t raw = int16_t(id);
    return CPNewHandleWithData(&raw, int32_t(sizeof(raw)));
}

} // namespace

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
    if (GetItemId(index) != 0) {
        Str255 shown;
        QLMFiltreShownName(text, true, shown);
        CPCopyPString(shown, text);
    }
    return text;
}

// ---------------------------------------------------------------------------
// Table

QLMCompteFiltresTable::QLMCompteFiltresTable(QLMCompteFiltres& module)
    : QLMCompteAnalyseTable(module), fFiltres(module),
      fTotaux(dynamic_cast<QLMTotaux*>(module.GetCompte().GetTotaux()))
{
    if (fTotaux)
        fTotaux->AddListener(this);
}

QLMCompteFiltresTable::~QLMCompteFiltresTable()
{
    if (fTotaux)
        fTotaux->RemoveListener(this);
}

void QLMCompteFiltresTable::LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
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

DeviseCode QLMCompteFiltresTable::GetAmountsCurrency() const { return fFiltres.GetCompte().GetDevise(); }

double QLMCompteFiltresTable::Round(double value) const
{
    const QLMCompteGroup* group = fFiltres.GetCompte().GetGroup();
    return CPRoundToDecimals(group ? group->GetDecimals() : int16_t(2), value);
}

QLMDetailFilter* QLMCompteFiltresTable::MakeFilter(const Request& r)
{
    if (r.row != RowKind::kResource || r.id == 0)
        return nullptr;
    QLMCompte& compte = fFiltres.GetCompte();
    if (r.month)
        return new QLMCompteFiltresFiltreMonthDetailFilter(compte, true, r.states, r.sign, r.id, r.firstMonth,
                                                           r.firstYear, 0);
    return new QLMCompteFiltresFiltreMonthsDetailFilter(compte, true, r.states, r.sign, r.id, r.firstMonth,
                                                        r.firstYear, r.lastMonth, r.lastYear, 0);
}

CPCellViewer* QLMCompteFiltresTable::GetCellViewer(int16_t line, int16_t column, int16_t k, bool edit)
{
    if (line > fFiltres.CountSheetFilters()) {
        Str255 text;
        GetAppListString(kFiltresTexts, kNoDetail, text);
        fFiltres.ShowAlert(text);
        return nullptr;
    }
    return QLMCompteAnalyseTable::GetCellViewer(line, column, k, edit);
}

bool QLMCompteFiltresTable::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    return fTotaux && broadcaster == static_cast<CPBroadcaster*>(fTotaux);
}

void QLMCompteFiltresTable::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMFiltresMessage && subCode == kQLMFiltresSheetChanged &&
        broadcaster == static_cast<CPBroadcaster*>(&fFiltres)) {
        HeaderChanged(&fFiltres.GetAnalyseRows());
        ContentsChanged();
        return;
    }
    QLMCompteAnalyseTable::ListenToMessage(broadcaster, code, subCode, data);
}

// ---------------------------------------------------------------------------
// Module

QLMCompteFiltres::QLMCompteFiltres(QLMCompte& compte, bool registered)
    : QLMCompteAnalyse(compte, kModuleId, registered), fFilters(Required(compte.GetFiltersSet())),
      fSheets(Required(compte.GetFiltersSetsSet())), fTable(*this), fTopLeft(&fTable), fColumns(&fTable, *this, 2),
      fRows(&fTable, fSheets, fFilters)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    const QLMCompteFiltresPrefs prefs = QLMReadCompteAnalysePrefs(
        compte, &QLMCompte::GetFiltresPrefs, &InitQLMCompteFiltresPrefs, &InitQLMCompteFiltresPrefsDefaults);
    QLMReadAnalysePrefs(prefs, fSettings, fPeriod);
    fSavedSheet = prefs.Get(QLMCompteFiltresPrefs::setID);
    QLMModule::SetCurrency(fSettings.devise);
    PeriodChanged();
    if (IsRegistered())
        compte.SetModuleSlot(QLMCompteModuleSlot::kFiltres, this);
}

QLMCompteFiltres::~QLMCompteFiltres()
{
    if (fListening)
        fSheets->RemoveListener(this);
    if (IsCurrentTable()) {
        StoreSettings();
        GetCompte().SetModuleSlot(QLMCompteModuleSlot::kFiltres, nullptr);
    }
}

// A display that replaces another registers its table before the other goes:
// the account's record and slot are the newest table's.
bool QLMCompteFiltres::IsCurrentTable() const
{
    return IsRegistered() &&
           GetCompte().GetModuleSlot(QLMCompteModuleSlot::kFiltres) == static_cast<const QLMCompteModuleLink*>(this);
}

void QLMCompteFiltres::KeepSettings()
{
    if (IsCurrentTable())
        StoreSettings();
}

QLMCompteFiltresPrefs QLMCompteFiltres::GetPrefs() const
{
    QLMCompteFiltresPrefs prefs = QLMReadCompteAnalysePrefs(
        GetCompte(), &QLMCompte::GetFiltresPrefs, &InitQLMCompteFiltresPrefs, &InitQLMCompteFiltresPrefsDefaults);
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    prefs.Set(QLMCompteFiltresPrefs::setID, int16_t(fSavedSheet));
    return prefs;
}

void QLMCompteFiltres::StoreSettings() { GetCompte().SetFiltresPrefs(GetPrefs()); }

void QLMCompteFiltres::Open(CPWindow* window)
{
    QLMCompteAnalyse::Open(window);
    if (!fListening) {
        fSheets->AddListener(this);
        fListening = true;
    }
    RebuildSheetPopUp();
    SelectSheet(GetSavedSheet());
}

ResID QLMCompteFiltres::GetSavedSheet() const
{
    return fSavedSheet != 0 && fSheets->HasResource(fSavedSheet) ? fSavedSheet : ResID(0);
}

void QLMCompteFiltres::SetSavedSheet(ResID id)
{
    fSavedSheet = id;
    fTable.HeaderChanged(&fRows);
    fTable.ContentsChanged();
}

void QLMCompteFiltres::SelectSheet(ResID id)
{
    Str255 name{0};
    if (id != 0 && fSheets->HasResource(id)) {
        fSheets->GetResourceName(id, name);
    } else {
        id = 0;
    }
    fSheet = id;
    fSavedSheet = id;
    fSheetName = name;
    SetPopUpSheet(id);
    fRows.SetGroup(int16_t(id));
    int32_t sheet = id;
    BroadcastMessage(kQLMFiltresMessage, kQLMFiltresSheetChanged, &sheet);
    KeepSettings();
}

int16_t QLMCompteFiltres::CountSheetFilters() const { return fSheets->CountSubItems(fSheet); }

ResID QLMCompteFiltres::GetSheetFilterAt(int16_t position) const
{
    return position >= 1 && position <= CountSheetFilters() ? fSheets->GetSubItemAt(fSheet, position) : ResID(0);
}

ResID QLMCompteFiltres::GetSelectedFilter() const
{
    const std::vector<int16_t> items = GetSelectedItems(true);
    return items.empty() ? ResID(0) : GetSheetFilterAt(items.front());
}

ResID QLMCompteFiltres::GetPopUpSheet() const
{
    CPMenuButton* popUp = const_cast<QLMCompteFiltres*>(this)->GetSheetPopUp();
    const int32_t item = popUp ? popUp->GetValue() : kBaseSheetItem;
    const int32_t position = item - kBaseSheetItem;
    if (position < 1 || position > fSheets->CountResources())
        return 0;
    return fSheets->GetIdAtIndex(int16_t(position), true);
}

void QLMCompteFiltres::SetPopUpSheet(ResID id)
{
    CPMenuButton* popUp = GetSheetPopUp();
    if (!popUp)
        return;
    const int16_t position = id != 0 ? fSheets->GetIndexOfId(id) : int16_t(0);
    popUp->SetValue(kBaseSheetItem + (position > 0 ? position : 0));
}

void QLMCompteFiltres::RebuildSheetPopUp()
{
    if (CPMenuButton* popUp = GetSheetPopUp()) {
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

void QLMCompteFiltres::SheetPopUpChosen()
{
    CPMenuButton* popUp = GetSheetPopUp();
    const int32_t item = popUp ? popUp->GetValue() : 0;
    switch (item) {
    case 1: DoCommand(kFiltresNewSheetCommand); break;
    case 2: DoCommand(kFiltresDeleteSheetCommand); break;
    case 3: DoCommand(kFiltresRenameSheetCommand); break;
    case 0:
    case kSheetCommandItems + 1: break;
    default:
        if (CPTableView* view = GetTableView())
            if (CPTableSelection* selection = view->GetSelection())
                selection->DeselectAll();
        SelectSheet(GetPopUpSheet());
        return;
    }
    // The pop-up shows the sheet again, not the command.
    SetPopUpSheet(fSheet);
}

bool QLMCompteFiltres::AskSheetName(int16_t prompt, ResID current, StringPtr name)
{
    Str255 question;
    GetAppListString(kFiltresTexts, prompt, question);
    while (CPAskText(question, name)) {
        if (!name[0])
            CPShowAlertFromList(kFiltresTexts, kBadSheetName);
        else if (fSheets->HasNamedResource(name) && fSheets->GetIdOfName(name) != current)
            CPShowAlertFromList(kFiltresTexts, kSheetNameUsed);
        else
            return true;
    }
    return false;
}

ResID QLMCompteFiltres::AddSheet(StringPtr name)
{
    const ResID id = fSheets->NewUniqueId();
    fSheets->AddResource(id, name, kNoRecord, 0);
    return id;
}

void QLMCompteFiltres::PlaceAfter(ResID id, ResID previous)
{
    int16_t at = 0, moved = 0;
    if (!fSheets->FindSubItemEntry(previous, at) || !fSheets->FindSubItemEntry(id, moved) || moved == at + 1)
        return;
    fSheets->MoveResource(moved, int16_t(moved > at ? at + 1 : at));
}

ResID QLMCompteFiltres::StoreFilter(ResID id, StringPtr name, const QLMSelectionMask& mask, ResID sheet)
{
    auto* masks = dynamic_cast<MaskSet*>(fFilters);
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

void QLMCompteFiltres::AddFilter()
{
    Str255 question, name;
    GetAppListString(kFiltresTexts, kNewFilterPrompt, question);
    GetAppListString(kFiltresTexts, kNewFilterName, name);
    ResID id = 0;
    if (!CPAskText(question, name) || !fFilters->AddResourceWithDialog(id, name))
        return;
    fSheets->MoveEntryAfter(id, fSheet);
}

void QLMCompteFiltres::DuplicateFilter(ResID id)
{
    Str255 name;
    fFilters->GetResourceName(id, name);
    ResID copy = 0;
    if (!fFilters->DuplicateResource(id, name, true, copy) || copy == 0)
        return;
    fSheets->MoveEntryAfter(copy, fSheet);
    PlaceAfter(copy, id);
}

bool QLMCompteFiltres::ChooseSheet(ResID& out)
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
    GetAppListString(kQuestions, kChooseSheetPrompt, prompt);
    int16_t chosen = 0;
    if (!dialogs->ChooseItem(prompt, names, chosen) || chosen < 1 || chosen > fSheets->CountResources())
        return false;
    out = fSheets->GetIdAtIndex(chosen, true);
    return true;
}

void QLMCompteFiltres::CopyOrMoveToSheet(ResID id, bool move)
{
    ResID sheet = 0;
    if (!ChooseSheet(sheet))
        return;
    if (move) {
        fSheets->MoveEntryAfter(id, sheet);
        SelectSheet(fSheet);
        return;
    }
    auto* masks = dynamic_cast<MaskSet*>(fFilters);
    if (!masks)
        return;
    QLMSelectionMaskHolder mask;
    masks->ReadRecord(id, mask.Get());
    Str255 name;
    masks->GetResourceName(id, name);
    StoreFilter(masks->NewUniqueId(), name, mask.Get(), sheet);
}

void QLMCompteFiltres::DeleteSheet()
{
    if (fSheet == 0) {
        CPShowAlertFromList(kFiltresTexts, kBaseSheetKept);
        return;
    }
    if (!CPAskYesNoFromList(kFiltresTexts, kDeleteSheetQuestion))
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

void QLMCompteFiltres::DeleteFilter(ResID id)
{
    Str255 question, name, shown;
    GetAppListString(kFiltresTexts, kDeleteFilterQuestion, question);
    fFilters->GetResourceName(id, name);
    QLMFiltreShownName(name, false, shown);
    CPReplaceParam(question, '1', shown);
    if (CPAskYesNo(question))
        fFilters->DeleteResource(id);
}

void QLMCompteFiltres::SelectRow(int16_t position)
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

void QLMCompteFiltres::MoveFilter(ResID id, int16_t by)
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

void QLMCompteFiltres::FollowResource(bool byAllocation)
{
    QLMCompte& compte = GetCompte();
    CPResourceSet* chosenSet = byAllocation ? compte.GetAffectationsSet() : compte.GetCategoriesSet();
    CPResourceSet* otherSet = byAllocation ? compte.GetCategoriesSet() : compte.GetAffectationsSet();
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!chosenSet || !otherSet || !dialogs)
        return;
    Str255 prompt;
    GetAppListString(kFiltresTexts, byAllocation ? kAllocationPrompt : kCategoryPrompt, prompt);
    ResID chosen = 0;
    if (!dialogs->ChooseResource(compte, prompt, *chosenSet, chosen))
        return;
    Str255 sheetName;
    chosenSet->GetResourceName(chosen, sheetName);
    if (!AskSheetName(kNewSheetPrompt, 0, sheetName))
        return;

    // The other resources beside the chosen one, in order of first use.
    std::vector<ResID> others;
    const auto note = [&](ResID id) {
        if (std::find(others.begin(), others.end(), id) == others.end())
            others.push_back(id);
    };
    const CPField<int16_t> chosenField = byAllocation ? Operation::affectation : Operation::categorie;
    const CPField<int16_t> otherField = byAllocation ? Operation::categorie : Operation::affectation;
    const CPField<int16_t> chosenPart = byAllocation ? SousOperation::affectation : SousOperation::categorie;
    const CPField<int16_t> otherPart = byAllocation ? SousOperation::categorie : SousOperation::affectation;
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        if (op.Get(chosenField) == chosen)
            note(op.Get(otherField));
        SousOperation part;
        uint32_t partPosition = 0;
        for (bool sub = compte.GetFirstSousOperation(op, part, partPosition); sub;
             sub = compte.GetNextSousOperation(op, part, partPosition))
            if (part.Get(SousOperation::categorie) != op.Get(Operation::categorie) && part.Get(chosenPart) == chosen)
                note(part.Get(otherPart));
    }
    if (others.empty()) {
        CPShowAlertFromList(kFiltresTexts, byAllocation ? kNoCategory : kNoAllocation);
        return;
    }

    const ResID sheet = AddSheet(sheetName);
    for (ResID other : others) {
        QLMSelectionMaskHolder mask;
        const ResID categorie = byAllocation ? other : chosen;
        const ResID affectation = byAllocation ? chosen : other;
        mask.Get().Set(QLMSelectionMask::categories, OneId(categorie));
        mask.Get().Set(QLMSelectionMask::affectations, OneId(affectation));
        Str255 otherName;
        if (other == 0 || !otherSet->HasResource(other))
            otherSet->GetUndefinedLabel(otherName);
        else
            otherSet->GetResourceName(other, otherName);
        const ResID id = fFilters->NewUniqueId();
        const std::string name = "[" + std::to_string(id) + "]" + std::string(CPPStringView(otherName));
        Str255 filterName;
        CPSetPString(filterName, name);
        if (!StoreFilter(id, filterName, mask.Get(), sheet))
            break;
    }
    SelectSheet(sheet);
}

bool QLMCompteFiltres::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    const bool oneFilter = GetSelectedFilter() != 0;
    switch (command) {
    case kViewCommand: {
        bool ownerEnabled = false;
        marked = false;
        CPPrintableWindowOwner::GetCommandStatus(command, ownerEnabled, marked);
        enabled = true;
        return true;
    }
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
    // The filters table has no settings page nor sortable rows.
    case kAnalyseSettingsCommand:
    case kAnalyseSortCommand: enabled = false; return true;
    default: break;
    }
    return QLMCompteAnalyse::GetCommandStatus(command, enabled, marked);
}

bool QLMCompteFiltres::DoCommand(CPCommandID command)
{
    const bool done = DoOwnCommand(command);
    KeepSettings();
    return done;
}

bool QLMCompteFiltres::DoOwnCommand(CPCommandID command)
{
    const ResID filter = GetSelectedFilter();
    switch (command) {
    case kFiltresSheetPopUpCommand: SheetPopUpChosen(); return true;
    case kFiltresAddCommand: AddFilter(); return true;
    case kFiltresEditCommand:
        if (filter) {
            Str255 name;
            fFilters->EditResourceWithDialog(filter, name);
        }
        return true;
    case kFiltresDuplicateCommand:
        if (filter)
            DuplicateFilter(filter);
        return true;
    case kFiltresRenameCommand:
        if (filter) {
            Str255 name;
            CPRenameSetResourceWithDialog(*fFilters, filter, name);
        }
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
        const int32_t item = popUp ? popUp->GetValue() : 0;
        if (item >= 1 && item <= 4)
            DoCommand(actions[item - 1]);
        return true;
    }
    case kFiltresNewSheetCommand: {
        Str255 name{0};
        if (AskSheetName(kNewSheetPrompt, 0, name))
            SelectSheet(AddSheet(name));
        return true;
    }
    case kFiltresRenameSheetCommand: {
        if (fSheet == 0)
            return true;
        const ResID sheet = fSheet;
        Str255 name;
        CPCopyPString(fSheetName, name);
        if (AskSheetName(kRenameSheetPrompt, sheet, name)) {
            fSheets->SetResourceName(sheet, name);
            SelectSheet(sheet);
        }
        return true;
    }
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
    case kAnalyseSettingsCommand:
    case kAnalyseSortCommand: return true;
    default: break;
    }
    return QLMCompteAnalyse::DoCommand(command);
}

void QLMCompteFiltres::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kCPResourceMessage && broadcaster == static_cast<CPBroadcaster*>(fSheets)) {
        RebuildSheetPopUp();
        SheetsChanged();
        return;
    }
    QLMCompteAnalyse::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMCompteFiltres::GetPrintTitle(StringPtr out) const
{
    GetTitle(out);
    Str255 sheet;
    fSheets->GetResourceName(fSheet, sheet);
    std::string text(CPPStringView(out));
    text += " - ";
    text += CPPStringView(sheet);
    CPSetPString(out, text);
}
