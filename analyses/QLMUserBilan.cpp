#include "analyses/QLMUserBilan.h"

#include "account/QLMCompteServices.h"
#include "account/QLMModuleTablePrint.h"
#include "analyses/QLMUserDetailFilter.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPStringLists.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserServices.h"
#include "group/QLMUserTotaux.h"
#include "records/CPRecordDates.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/lists/CPListLayouts.h"
#include "ui/tables/CPTableView.h"

namespace {

constexpr int16_t kBilanTitles = 360, kFirstBilanTitle = 18;
constexpr int16_t kCategoryTexts = 354;
constexpr int16_t kCategoriesPage = 6;
constexpr uint8_t kHT = 0;
constexpr OSType kElementCodes[4] = {CPFourCC("eBil"), CPFourCC("eBiD"), CPFourCC("eBiR"), CPFourCC("eBiE")};
// "Résultat par mois", "Suivi des dépenses", "Suivi des recettes par mois", "Suivi de l'épargne".
constexpr CPCommandID kKindCommands[4] = {2012, 2017, 2018, 2019};

enum : CPCommandID { kShowCategoriesCommand = 4110 };
enum TextItem : int16_t { kRenamePrompt = 1, kMergeQuestion = 2, kInUse = 3, kDeleteQuestion = 4, kMergePrompt = 5 };

QLMUserSetLabels LabelsOf(uint8_t kind)
{
    switch (kind) {
    case QLMUserBilan::kExpenses: return {6, 7};
    case QLMUserBilan::kReceipts: return {8, 9};
    case QLMUserBilan::kSavings: return {10, 11};
    default: return {};
    }
}

int BilanSlot(uint8_t kind) { return int(QLMUserModuleSlot::kBilan) + kind; }

} // namespace

// ---------------------------------------------------------------------------
// Table

QLMUserBilanTable::QLMUserBilanTable(QLMUserBilan& module)
    : QLMAnalyseTable(module), fBilan(module), fTotaux(module.GetGroup().GetTotaux())
{
    if (fTotaux)
        fTotaux->AddListener(this);
}

QLMUserBilanTable::~QLMUserBilanTable()
{
    if (fTotaux)
        fTotaux->RemoveListener(this);
}

bool QLMUserBilanTable::ResolveCell(int16_t row, int16_t column, int16_t yearsBack, int16_t& month, int16_t& year,
                                    ResID& categorie) const
{
    const CPMonthPeriod& period = fBilan.GetPeriod();
    QLMAnalyseMonthAt(period, 12 * yearsBack + column - 1, month, year);
    int16_t lastMonth = 0, lastYear = 0;
    QLMAnalyseMonthAt(period, 12 * yearsBack + period.GetMonthCount() - 1, lastMonth, lastYear);
    CPResourceSet* set = fBilan.GetCategorySet();
    if (!set || row < 1 || row > set->CountResources() || column < 1)
        return false;
    categorie = set->GetIdAtIndex(row, true);
    return int32_t(year) * 12 + month <= int32_t(lastYear) * 12 + lastMonth;
}

void QLMUserBilanTable::LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                uint16_t lastYear, Slot& out)
{
    LoadCategorieRow(fTotaux, id, firstMonth, firstYear, lastMonth, lastYear, out);
}

DeviseCode QLMUserBilanTable::GetAmountsCurrency() const { return fBilan.GetGroup().GetMainDeviseCode(); }

double QLMUserBilanTable::Round(double value) const
{
    return CPRoundToDecimals(fBilan.GetGroup().GetAnalysisDecimals(), value);
}

QLMDetailFilter* QLMUserBilanTable::MakeFilter(const Request& r)
{
    QLMUserPreferences& group = fBilan.GetGroup();
    const uint8_t type = fBilan.GetAdmittedKind();
    switch (r.row) {
    case RowKind::kResource:
        if (r.month)
            return new QLMUserBilanCatMonthDetailFilter(group, true, r.states, r.sign, r.id, r.firstMonth, r.firstYear,
                                                        kHT);
        return new QLMUserBilanCatMonthsDetailFilter(group, true, r.states, r.sign, r.id, r.firstMonth, r.firstYear,
                                                     r.lastMonth, r.lastYear, kHT);
    case RowKind::kNone: return nullptr;
    case RowKind::kTotal:
    case RowKind::kCumul:
        // The months resolve through the first category: without one, nothing.
        if (!fBilan.GetCategorySet() || fBilan.GetCategorySet()->CountResources() == 0)
            return nullptr;
        if (r.month)
            return new QLMUserBilanCatsMonthDetailFilter(group, true, r.states, r.sign, type, r.firstMonth,
                                                         r.firstYear, kHT);
        return new QLMUserBilanCatsMonthsDetailFilter(group, true, r.states, r.sign, r.firstMonth, r.firstYear,
                                                      r.lastMonth, r.lastYear, type, kHT);
    }
    return nullptr;
}

bool QLMUserBilanTable::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    return fTotaux && broadcaster == static_cast<CPBroadcaster*>(fTotaux);
}

bool QLMUserBilanTable::RefreshesOn(int32_t totalsCode) const
{
    return totalsCode == kTotoRecomputed || totalsCode == kTotoCompteLoaded || totalsCode == kTotoCategorieChanged;
}

QLMUserBilanColumns::QLMUserBilanColumns(CPTable* table, QLMUserBilan& module) : QLMAnalyseColumns(table, module, 4)
{
}

// ---------------------------------------------------------------------------
// Module

QLMUserBilan::QLMUserBilan(QLMUserPreferences& group, uint8_t kind, CPResourceSet* categories, bool registered)
    : QLMUserModule(group, kModuleKind, kModuleId), QLMAnalyseFrame(static_cast<QLMModule&>(*this)), fKind(kind),
      fRegistered(registered), fCategories(categories), fTable(*this), fTopLeft(&fTable), fColumns(&fTable, *this),
      fRows(&fTable, categories)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    QLMCompteBilanPrefs prefs;
    InitQLMCompteBilanPrefs(prefs);
    InitQLMCompteBilanPrefsDefaults(prefs);
    group.GetBilanPrefs(prefs);
    QLMReadAnalysePrefs(prefs, fSettings, fPeriod);
    QLMModule::SetCurrency(fSettings.devise);
    PeriodChanged();
    if (fRegistered && fKind <= kSavings)
        group.SetModuleSlot(BilanSlot(fKind), this);
}

QLMUserBilan::~QLMUserBilan()
{
    if (fRegistered && fKind <= kSavings) {
        GetGroup().SetBilanPrefs(GetPrefs());
        if (GetGroup().GetModuleSlot(BilanSlot(fKind)) == this)
            GetGroup().SetModuleSlot(BilanSlot(fKind), nullptr);
    }
}

QLMCompteBilanPrefs QLMUserBilan::GetPrefs() const
{
    QLMCompteBilanPrefs prefs;
    InitQLMCompteBilanPrefs(prefs);
    InitQLMCompteBilanPrefsDefaults(prefs);
    GetGroup().GetBilanPrefs(prefs);
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    return prefs;
}

QLMUserTotaux* QLMUserBilan::GetTotaux() const { return GetGroup().GetTotaux(); }

const QLMCompteGroup* QLMUserBilan::GetAnalyseGroup() const { return &GetGroup(); }

void QLMUserBilan::GetTitle(StringPtr out) const
{
    Str255 name;
    GetAppListString(kBilanTitles, int16_t(kFirstBilanTitle + GetAdmittedKind()), out);
    CPReplaceParam(out, '1', GetGroup().GetModelObject().GetName(name));
}

void QLMUserBilan::OpenBilanWindow(CPWindow* window)
{
    QLMUserModule::Open(window);
    if (!window)
        if (CPWindow* own = GetWindow()) {
            Str255 title;
            GetTitle(title);
            own->SetTitle(title);
            own->RestorePosition();
            own->Show();
        }
    ClassifyCategories();
    SetDisplayMode(fSettings.mode);
}

void QLMUserBilan::ClassifyCategories() { ClassifyCategories(RecordCurrentDate()); }

void QLMUserBilan::ClassifyCategories(CPDate today)
{
    if (QLMUserTotaux* totaux = GetTotaux(); totaux && fCategories)
        QLMClassifyCategories(*totaux, *fCategories, *fCategories, today);
}

void QLMUserBilan::ShowCategories()
{
    GetGroup().SetPrefsDialogTab(kCategoriesPage);
    if (QLMUserRecordDialogs* dialogs = GetGroup().GetServices().dialogs)
        dialogs->OpenPreferencesDialog(GetGroup());
}

DeviseCode QLMUserBilan::GetSelectedCurrency() { return QLMGetPopUpCurrency(&GetGroup(), GetCurrencyControl()); }

void QLMUserBilan::UpdateCurrencyControl(DeviseCode code)
{
    QLMSetPopUpCurrency(&GetGroup(), GetCurrencyControl(), code);
}

void QLMUserBilan::SetOperationStates(bool planned, bool committed, bool cleared)
{
    fSettings.prevu = planned;
    fSettings.engage = committed;
    fSettings.pointe = cleared;
    QLMUserModule::SetOperationStates(planned, committed, cleared);
    fTable.ContentsChanged();
}

void QLMUserBilan::SetCurrency(DeviseCode code)
{
    fSettings.devise = code;
    QLMUserModule::SetCurrency(code);
    UpdateCurrencyControl(code);
}

DeviseCode QLMUserBilan::GetCurrency() const
{
    return fSettings.devise.IsNone() ? QLMUserModule::GetCurrency() : fSettings.devise;
}

OSType QLMUserBilan::GetElementCode() const { return fKind <= kSavings ? kElementCodes[fKind] : 0; }

bool QLMUserBilan::GetSelectedCategory(ResID& out) const
{
    const std::vector<int16_t> items = GetSelectedItems(true);
    if (items.empty() || !fCategories || items.front() < 1 || items.front() > fCategories->CountResources())
        return false;
    out = fCategories->GetIdAtIndex(items.front(), true);
    return out != 0;
}

double QLMUserBilan::ReadObjective(ResID id) const
{
    return QLMReadObjective(GetGroup().GetCategoriesSet(), id, &InitCategorie, Categorie::objectif);
}

void QLMUserBilan::WriteObjective(ResID id, double objective)
{
    QLMWriteObjective(GetGroup().GetCategoriesSet(), id, &InitCategorie, Categorie::objectif, objective);
}

void QLMUserBilan::DeleteCategory()
{
    ResID id = 0;
    if (!GetSelectedCategory(id))
        return;
    Str255 text, name{};
    if (GetGroup().IsCategorieUsed(id, name)) {
        GetAppListString(kCategoryTexts, kInUse, text);
        CPReplaceParam(text, '1', name);
        CPShowAlert(text);
        return;
    }
    CPResourceSet* categories = GetGroup().GetCategoriesSet();
    GetAppListString(kCategoryTexts, kDeleteQuestion, text);
    categories->GetResourceName(id, name);
    CPReplaceParam(text, '1', name);
    if (CPAskOkCancel(text))
        categories->DeleteResource(id);
}

void QLMUserBilan::RenameCategory()
{
    ResID id = 0;
    if (!GetSelectedCategory(id))
        return;
    CPResourceSet* categories = GetGroup().GetCategoriesSet();
    Str255 name;
    categories->GetResourceName(id, name);
    if (!CPAskTextFromList(kCategoryTexts, kRenamePrompt, name) || !name[0])
        return;
    // Any category of the group of that name, of whatever kind, the renamed one too.
    if (categories->HasNamedResource(name) && !CPAskOkCancelFromList(kCategoryTexts, kMergeQuestion))
        return;
    GetGroup().RenameCategorie(id, name);
}

void QLMUserBilan::RegroupCategories()
{
    std::vector<ResID> ids;
    for (int16_t index : GetSelectedItems(true))
        if (fCategories && index >= 1 && index <= fCategories->CountResources())
            ids.push_back(fCategories->GetIdAtIndex(index, true));
    if (ids.empty())
        return;
    Str255 prompt;
    GetAppListString(kCategoryTexts, kMergePrompt, prompt);
    int16_t target = 0;
    if (!ChooseCategory(prompt, target) || target == 0)
        return;
    CPResourceSet* categories = GetGroup().GetCategoriesSet();
    for (ResID id : ids) {
        if (id == target || !categories->HasResource(id))
            continue;
        GetGroup().ReplaceCategorie(id, target);
        categories->DeleteResource(id);
    }
}

bool QLMUserBilan::ChooseCategory(ConstStringPtr title, int16_t& id)
{
    CPMenuResourceSetOf face(*fCategories);
    return CPChooseResourceSetDialog::ChooseResource(title, face, id, false, nullptr);
}

bool QLMUserBilan::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (GetFrameCommandStatus(command, enabled, marked))
        return true;
    for (uint8_t kind = 0; kind <= kSavings; ++kind)
        if (command == kKindCommands[kind]) {
            // Enabled here; the group and the application still answer.
            enabled = kind == fKind;
            marked = false;
            return false;
        }
    switch (command) {
    case kAnalyseDeleteCommand:
    case kAnalyseEditCommand:
    case kAnalyseRenameCommand:
    case kAnalyseMergeCommand: {
        ResID id = 0;
        enabled = GetSelectedCategory(id);
        return true;
    }
    case kShowCategoriesCommand:
    case kAnalyseSortCommand: enabled = true; return true;
    default: break;
    }
    if (GetTableView() && GetTableView()->GetCommandStatus(command, enabled, marked))
        return true;
    return QLMUserModule::GetCommandStatus(command, enabled, marked);
}

bool QLMUserBilan::DoCommand(CPCommandID command)
{
    if (DoFrameCommand(command))
        return true;
    switch (command) {
    case kAnalyseDeleteCommand: DeleteCategory(); return true;
    case kAnalyseEditCommand: {
        ResID id = 0;
        if (GetSelectedCategory(id)) {
            Str255 name;
            fCategories->EditResourceWithDialog(id, name);
        }
        return true;
    }
    case kAnalyseRenameCommand: RenameCategory(); return true;
    case kAnalyseMergeCommand: RegroupCategories(); return true;
    case kShowCategoriesCommand: ShowCategories(); return true;
    case kAnalyseSortCommand:
        if (fCategories)
            fCategories->SortIndex();
        return true;
    case kQLMCurrencyPopupCommand: SetCurrency(GetSelectedCurrency()); return true;
    default: break;
    }
    if (GetTableView() && GetTableView()->DoCommand(command))
        return true;
    return QLMUserModule::DoCommand(command);
}

void QLMUserBilan::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (IsTableViewChange(broadcaster, code, subCode)) {
        SelectionChanged();
        return;
    }
    QLMUserModule::ListenToMessage(broadcaster, code, subCode, data);
}

bool QLMUserBilan::OpenCellDetail(int16_t line, int16_t column, int16_t k)
{
    QLMDetailFilter* filter = fTable.CreateCellDetailFilter(line, column, k, true);
    if (!filter)
        return false;
    QLMUserDetails* details = QLMGetUserDetails(GetGroup());
    if (!details) {
        delete filter;
        return false;
    }
    QLMAmountDetailRequest request;
    request.displayDevise = GetCurrency();
    request.devise = GetGroup().GetMainDeviseCode();
    return details->NewUserDetail(GetGroup(), filter, GetModelObject(), request);
}

void QLMUserBilan::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    QLMGetModuleTablePageCount(GetTableView(), pageRect, across, down, acrossFirst);
}

void QLMUserBilan::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    Str255 title;
    GetTitle(title);
    QLMDrawModuleTablePage(GetTableView(), title, doc, page, env, pageRect);
}

// ---------------------------------------------------------------------------

QLMUserSubBilan::QLMUserSubBilan(QLMUserPreferences& group, uint8_t kind, bool registered)
    : QLMUserCategoriesKindSet(group.GetCategoriesSet(), kind >= kExpenses && kind <= kSavings ? kind : uint8_t(0),
                               LabelsOf(kind)),
      QLMUserBilan(group, kind, static_cast<CPResourceSet*>(this), registered)
{
}
