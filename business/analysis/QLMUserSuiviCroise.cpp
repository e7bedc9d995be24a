/*
 * Shows a group's amounts as a cross table of row resources against column resources, for a period
 * and the same months one and two years earlier. The module holds the settings and passes period
 * and tax choice to three totals objects, from which the table loads its rows. When one total
 * changes, the table only queues the row, and the next Prepare call recomputes it and shifts the
 * totals by the difference. Commands on the selection go to the handler of the rows or of the
 * columns. The constructor sets defaults, which LoadSharedSettings replaces with the group's
 * stored settings.
 */
#include "business/analysis/QLMUserSuiviCroise.h"

#include "account/QLMModulePeriod.h"
#include "account/QLMModuleTablePrint.h"
#include "business/analysis/QLMUserSuiviCroiseFilters.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPStringLists.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserResourceHandler.h"
#include "ui/CPWindow.h"
#include "ui/tables/CPTableBuffer.h"
#include "ui/tables/CPTableView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kTitles = 360;
constexpr int16_t kVatTexts = 375, kHTText = 48, kTTCText = 50;

} // namespace

// ---------------------------------------------------------------------------
// Grid

QLMUserSuiviCroiseTable::QLMUserSuiviCroiseTable(QLMUserSuiviCroise& module)
    : QLMAnalyseCrossTable(module), fModule(module)
{
    // The index is the number of years back. The table is a member of the module and is built
    // during the module's own construction, so the totals must be declared ahead of the table in
    // the class.
    for (int16_t back = 0; back <= 2; ++back)
        module.GetTotaux(back).AddListener(this);
}

void QLMUserSuiviCroiseTable::LoadRow(int16_t line, int16_t yearsBack, const CPArray_T<ResID>& keys,
                                      CPArray_T<QLM2ResTotalItem>& items, ExtMontantSet& total)
{
    CPResourceSet* rows = fModule.GetRowSet();
    // The none line reads key 0.
    const ResID row = rows && line >= 1 && line <= rows->CountResources() ? rows->GetIdAtIndex(line, true) : ResID(0);
    // yearsBack picks one of the three totals and has to be 0, 1 or 2.
    fModule.GetTotaux(yearsBack).GetRowTotals(row, keys, items, total);
}

int16_t QLMUserSuiviCroiseTable::LineOfRow(ResID row) const
{
    CPResourceSet* rows = fModule.GetRowSet();
    const int16_t count = rows ? rows->CountResources() : 0;
    if (row == 0)
        return fModule.RowShowsNone() ? int16_t(count + 1) : int16_t(0);
    for (int16_t i = 1; i <= count; ++i)
        if (rows->GetIdAtIndex(i, true) == row)
            return i;
    return -1;
}

void QLMUserSuiviCroiseTable::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    bool fromTotals = false;
    for (int16_t back = 0; back <= 2; ++back)
        fromTotals = fromTotals || broadcaster == static_cast<CPBroadcaster*>(&fModule.GetTotaux(back));
    // A single change can only be patched into a cache that is already valid. Otherwise, and for a
    // row that LineOfRow does not know, the message goes on to the base class.
    if (fromTotals && code == kQLMTotauxMessage && subCode == kTotoItemChanged && data && IsCacheValid()) {
        const int16_t line = LineOfRow(static_cast<const QLM2ResKey*>(data)->resource1);
        if (line == 0)
            return; // a row the table does not show: nothing of it changes
        if (line > 0) {
            // Each line is queued once, so many changes in one row cost one recompute.
            if (std::find(fChangedRows.begin(), fChangedRows.end(), line) == fChangedRows.end())
                fChangedRows.push_back(line);
            BroadcastMessage(kCPTableMessage, kCPTableContentsChanged, nullptr);
            return;
        }
    }
    QLMAnalyseCrossTable::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMUserSuiviCroiseTable::RefillChangedRows()
{
    std::vector<int16_t> lines;
    // The swap empties the queue before anything else, so it is also cleared on the early returns,
    // and a row queued during the work waits for the next pass.
    lines.swap(fChangedRows);
    CPTableBuffer* cache = nullptr;
    int16_t allLines = 0, nr = 0, allColumns = 0, nc = 0;
    bool totalLine = false, cumulLine = false, totalColumn = false, cumulColumn = false;
    // Not filled yet: filled whole below.
    if (lines.empty() || !IsCacheValid() || !GetCache(cache) ||
        !GetCachedCellInfo(allLines, totalLine, cumulLine, nr, allColumns, totalColumn, cumulColumn, nc))
        return;
    // The differences below are applied to the Total row and column only. With a cumulative line
    // or column present, each queued row goes through FillCacheRow instead.
    if (cumulLine || cumulColumn) {
        for (int16_t line : lines)
            FillCacheRow(line);
        return;
    }
    // The Total row and column move by the row's differences: summing the
    // whole cache again would cost as much as filling it.
    auto add = [cache](CPTableCell cell, int16_t k, double delta) {
        // Adding differences leaves rounding residue: 0.1 + 0.2 - 0.3 gives about 5.6e-17 in
        // doubles. Anything smaller than 1e-7 is stored as exactly 0, so an emptied total does not
        // keep a tiny amount.
        const double value = cache->GetValue(cell, k) + delta;
        cache->SetValue(cell, k, std::fabs(value) < 1e-7 ? 0.0 : value);
    };
    const int16_t kinds = cache->CountKinds();
    BeginCompute();
    for (int16_t line : lines) {
        // nr is the row count of the cache, so a line beyond it has no cells to patch.
        if (line < 1 || line > nr)
            continue;
        BeginComputeLine(line);
        for (int16_t k = 1; k <= kinds; ++k) {
            // The sum is kept per kind, since each kind has its own totals.
            double rowDelta = 0;
            for (int16_t c = 1; c <= nc; ++c) {
                RGBColor colour;
                uint8_t style = 0, align = kCPTableAlignLeft;
                const CPTableCell cell(line, c);
                const double now = ComputeCellValue(line, c, k, &colour, &style, &align);
                // The difference has to be taken before SetValue overwrites the old amount,
                // because the totals are moved by it.
                const double delta = now - cache->GetValue(cell, k);
                if (delta == 0)
                    continue;
                cache->SetValue(cell, k, now);
                rowDelta += delta;
                if (totalLine)
                    add(CPTableCell(int16_t(nr + 1), c), k, delta);
            }
            // Changes that cancel out within the row leave its total and the corner alone, while
            // the Total row has already been adjusted column by column.
            if (totalColumn && rowDelta != 0) {
                add(CPTableCell(line, int16_t(nc + 1)), k, rowDelta);
                if (totalLine)
                    add(CPTableCell(int16_t(nr + 1), int16_t(nc + 1)), k, rowDelta);
            }
        }
        EndComputeLine(line);
    }
    EndCompute();
}

void QLMUserSuiviCroiseTable::PrepareLine(int16_t line)
{
    // The queue is emptied before the base class prepares the line, so that cells read afterwards
    // are current. The total and cumulative variants do the same, as any of the three may be
    // called first after a change.
    RefillChangedRows();
    QLMAnalyseCrossTable::PrepareLine(line);
}

void QLMUserSuiviCroiseTable::PrepareTotalLine(int16_t line)
{
    RefillChangedRows();
    QLMAnalyseCrossTable::PrepareTotalLine(line);
}

void QLMUserSuiviCroiseTable::PrepareCumulLine(int16_t line)
{
    RefillChangedRows();
    QLMAnalyseCrossTable::PrepareCumulLine(line);
}

void QLMUserSuiviCroiseTable::FillCache()
{
    // A full fill covers the queued rows as well. The queue is cleared before it, not after, so a
    // row queued during the fill is kept.
    fChangedRows.clear();
    QLMAnalyseCrossTable::FillCache();
}

CPResourceSet* QLMUserSuiviCroiseTable::GetColumnSet() const { return fModule.GetColumnSet(); }

DeviseCode QLMUserSuiviCroiseTable::GetAmountsCurrency() const { return fModule.GetGroup().GetMainDeviseCode(); }

// Builds the filter listing what lies behind a cell, and the caller receives the new object. With
// 10 rows and 4 columns, (3, 2) is a plain cell, (3, 5) the total of row 3, (11, 2) the total of
// column 2 and (11, 5) the corner. Positions beyond those give null.
QLMDetailFilter* QLMUserSuiviCroiseTable::NewDetailFilter(int16_t line, int16_t column, int16_t k)
{
    const int16_t rows = GetRowHeader()->CountItems(), columns = GetColumnHeader()->CountItems();
    if (line < 1 || column < 1 || line > rows + 1 || column > columns + 1)
        return nullptr;
    const QLMAnalyseSettings& s = fModule.GetSettings();
    QLMUserSuiviCroiseFilterPart part;
    part.states = QLMAnalyseStateMask(s.mode, k, s.prevu, s.engage, s.pointe);
    part.sign = QLMAnalyseSign(s.mode, k);
    part.splitTva = !s.ttc;
    part.basis = s.ttc ? 2 : 0;
    // Months are counted from the start of the period. For a kind one year back and a period of 6
    // months, the shift is -12, so the range runs from month -12 to -12 + 6 - 1 = -7.
    const int32_t shift = -12 * QLMAnalyseYearsBack(s.mode, k);
    QLMAnalyseMonthAt(fModule.GetPeriod(), shift, part.firstMonth, part.firstYear);
    QLMAnalyseMonthAt(fModule.GetPeriod(), shift + fModule.GetMonthCount() - 1, part.lastMonth, part.lastYear);
    QLMUserPreferences& group = fModule.GetGroup();
    QLMUserResourceHandler& rowHandler = fModule.GetRowHandler();
    QLMUserResourceHandler& columnHandler = fModule.GetColumnHandler();
    // The none lines resolve to id 0.
    const ResID row = GetRowHeader()->GetItemId(line), col = GetColumnHeader()->GetItemId(column);
    if (line <= rows && column <= columns)
        return new QLMUserSuiviCroiseCellDetailFilter(group, rowHandler, columnHandler, row, col, part);
    // A total tells its filter whether the none line of the axis it sums over is hidden. On a
    // total line or column, the id read above for that axis is not used.
    if (line <= rows)
        return new QLMUserSuiviCroiseLineTotalDetailFilter(group, rowHandler, row, columnHandler,
                                                           !fModule.ColShowsNone(), part);
    if (column <= columns)
        return new QLMUserSuiviCroiseLineTotalDetailFilter(group, columnHandler, col, rowHandler,
                                                           !fModule.RowShowsNone(), part);
    return new QLMUserSuiviCroiseTotalDetailFilter(group, rowHandler, !fModule.RowShowsNone(), columnHandler,
                                                   !fModule.ColShowsNone(), part);
}

CPCellViewer* QLMUserSuiviCroiseTable::GetCellViewer(int16_t line, int16_t column, int16_t k, bool)
{
    return NewDetailFilter(line, column, k);
}

// ---------------------------------------------------------------------------
// Module

QLMUserSuiviCroise::QLMUserSuiviCroise(QLMUserPreferences& group, QLMUserResourceHandler& rows, bool rowShowsNone,
                                       QLMUserResourceHandler& columns, bool colShowsNone, int16_t titleItem,
                                       int16_t moduleId, bool registered)
    : QLMUserModule(group, kModuleKind, moduleId), QLMAnalyseFrame(static_cast<QLMModule&>(*this)),
      fRowHandler(rows), fColumnHandler(columns), fRowSet(rows.GetGroupSet()), fColumnSet(columns.GetGroupSet()),
      fRowShowsNone(rowShowsNone), fColShowsNone(colShowsNone), fTitleItem(titleItem), fRegistered(registered),
      fTotaux{std::make_unique<QLMUserSuiviCroiseTotaux>(group, rows, columns),
              std::make_unique<QLMUserSuiviCroiseTotaux>(group, rows, columns),
              std::make_unique<QLMUserSuiviCroiseTotaux>(group, rows, columns)},
      fTable(*this), fTopLeft(&fTable), fColumns(&fTable, fColumnSet, colShowsNone),
      fRows(&fTable, fRowSet, rowShowsNone)
{
    // The headers are built with the table's address, so they can be attached only now that all
    // three exist.
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    const CPDate today = RecordCurrentDate();
    fPeriod = CPMonthPeriod(today, today);
    // Until a stored record is read: the settings' defaults.
    QLMCompteBilanCroisePrefs prefs;
    InitQLMCompteBilanCroisePrefs(prefs);
    InitQLMCompteBilanCroisePrefsDefaults(prefs);
    // The period read from the defaults goes into this copy and is dropped, so fPeriod stays on
    // the current month.
    CPMonthPeriod stored = fPeriod;
    fKept.Take(prefs);
    QLMReadAnalysePrefs(prefs, fSettings, stored);
}

QLMUserSuiviCroise::~QLMUserSuiviCroise() = default;

void QLMUserSuiviCroise::LoadSharedSettings()
{
    QLMCompteBilanCroisePrefs prefs;
    InitQLMCompteBilanCroisePrefs(prefs);
    // Defaults go in first, so the record holds usable values before the group's stored ones are
    // read into it.
    InitQLMCompteBilanCroisePrefsDefaults(prefs);
    GetGroup().GetBilanCroisePrefs(prefs);
    fKept.Take(prefs);
    QLMReadAnalysePrefs(prefs, fSettings, fPeriod);
    // The base version is called by name because the override here would also set the currency
    // pop-up.
    QLMUserModule::SetCurrency(fSettings.devise);
    for (auto& totaux : fTotaux)
        totaux->SetAmountsIncludeTVA(fSettings.ttc);
    // This comes last because it rebuilds the title, which shows the tax setting as well as the
    // period.
    PeriodChanged();
}

void QLMUserSuiviCroise::Register(int slot)
{
    if (fRegistered)
        GetGroup().SetModuleSlot(slot, this);
}

void QLMUserSuiviCroise::StoreSharedSettings(int slot)
{
    if (!fRegistered)
        return;
    // Only a registered module writes its settings back to the group or touches a slot.
    fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetBilanCroisePrefs, &QLMUserPreferences::SetBilanCroisePrefs,
                    GetPrefs());
    // The slot is cleared only if it still holds this module, so another one registered there
    // since is left in place.
    if (GetGroup().GetModuleSlot(slot) == this)
        GetGroup().SetModuleSlot(slot, nullptr);
}

QLMCompteBilanCroisePrefs QLMUserSuiviCroise::GetPrefs() const
{
    // Starting from the kept record preserves the fields that the settings and the period do not
    // overwrite.
    QLMCompteBilanCroisePrefs prefs = fKept.Read();
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    return prefs;
}

const QLMCompteGroup* QLMUserSuiviCroise::GetAnalyseGroup() const { return &GetGroup(); }

void QLMUserSuiviCroise::OpenView(CPWindow* window)
{
    QLMUserModule::Open(window);
    // Without a window from the caller, the module's own window is put back in its saved position
    // and shown.
    if (!window)
        if (CPWindow* own = GetWindow()) {
            own->RestorePosition();
            own->Show();
        }
    SetDisplayMode(fSettings.mode);
    SetAmountsTTC(fSettings.ttc);
}

// Has to run after each change of fPeriod, since the totals hold their own months. Only the years
// are shifted: for November 2023 to February 2024, the totals one year back get November 2022 to
// February 2023, so a span across the new year keeps its length.
void QLMUserSuiviCroise::PeriodChanged()
{
    uint16_t fm = 0, fy = 0, lm = 0, ly = 0;
    fPeriod.GetStartMonth(fm, fy);
    fPeriod.GetEndMonth(lm, ly);
    for (uint16_t back = 0; back <= 2; ++back)
        fTotaux[back]->SetMonths(fm, uint16_t(fy - back), lm, uint16_t(ly - back));
    UpdateTitle();
    fTable.ContentsChanged();
}

void QLMUserSuiviCroise::GetTitle(StringPtr out) const
{
    Str255 name, vat;
    // out first holds the title pattern, in which parameter 1 becomes the model object's name. The
    // period and the tax text are then added in a std::string, and the result is copied back to
    // out.
    GetAppListString(kTitles, fTitleItem, out);
    CPReplaceParam(out, '1', GetGroup().GetModelObject().GetName(name));
    std::string text(CPPStringView(out));
    QLMAppendCrossPeriod(fPeriod, text);
    text += " - ";
    text += CPPStringView(GetAppListString(kVatTexts, fSettings.ttc ? kTTCText : kHTText, vat));
    CPSetPString(out, text);
}

void QLMUserSuiviCroise::UpdateTitle()
{
    Str255 title;
    GetTitle(title);
    SetOwnWindowTitle(title);
}

void QLMUserSuiviCroise::SetAmountsTTC(bool ttc)
{
    fSettings.ttc = ttc;
    // All three years get the same setting, so that they are compared on the same basis. The title
    // names it and is rebuilt too.
    for (auto& totaux : fTotaux)
        totaux->SetAmountsIncludeTVA(ttc);
    UpdateTitle();
}




void QLMUserSuiviCroise::ShowRowResources() { fRowHandler.OpenPreferences(); }

void QLMUserSuiviCroise::ShowColumnResources() { fColumnHandler.OpenPreferences(); }

DeviseCode QLMUserSuiviCroise::ReadCurrencyPopUp() { return QLMGetPopUpCurrency(&GetGroup(), GetCurrencyControl()); }

void QLMUserSuiviCroise::SetCurrencyPopUp(DeviseCode code)
{
    QLMSetPopUpCurrency(&GetGroup(), GetCurrencyControl(), code);
}

void QLMUserSuiviCroise::SetOperationStates(bool planned, bool committed, bool cleared)
{
    // The states are also kept in fSettings because NewDetailFilter builds its mask from there.
    // Without this, the detail of a cell could list other operations than those its amount covers.
    fSettings.prevu = planned;
    fSettings.engage = committed;
    fSettings.pointe = cleared;
    QLMUserModule::SetOperationStates(planned, committed, cleared);
    fTable.ContentsChanged();
}

void QLMUserSuiviCroise::SetCurrency(DeviseCode code)
{
    fSettings.devise = code;
    QLMUserModule::SetCurrency(code);
    SetCurrencyPopUp(code);
}

DeviseCode QLMUserSuiviCroise::GetCurrency() const
{
    // A currency in the settings takes precedence, and the base class answers only when there is
    // none.
    return fSettings.devise.IsNone() ? QLMUserModule::GetCurrency() : fSettings.devise;
}

bool QLMUserSuiviCroise::GetSelectedResource(bool rows, ResID& out) const
{
    const std::vector<int16_t> items = GetSelectedItems(rows);
    // Only the first selected item counts, so a selection that starts with the none line or Total
    // fails even if resources follow it.
    CPResourceSet* set = rows ? fRowSet : fColumnSet;
    // The none line and "Total" hold no resource.
    if (items.empty() || !set || items.front() < 1 || items.front() > set->CountResources())
        return false;
    out = set->GetIdAtIndex(items.front(), true);
    return out != 0;
}

bool QLMUserSuiviCroise::GetSelectedRowResource(ResID& out) const { return GetSelectedResource(true, out); }

bool QLMUserSuiviCroise::GetSelectedColumnResource(ResID& out) const { return GetSelectedResource(false, out); }

QLMUserResourceHandler* QLMUserSuiviCroise::GetSelectedTarget(ResID& out) const
{
    // Rows are tried first, so they win if both headers have a selection. The id in out belongs to
    // the handler returned.
    if (GetSelectedRowResource(out))
        return &fRowHandler;
    if (GetSelectedColumnResource(out))
        return &fColumnHandler;
    return nullptr;
}

void QLMUserSuiviCroise::EditSelectedResource()
{
    ResID id = 0;
    if (QLMUserResourceHandler* handler = GetSelectedTarget(id))
        handler->Edit(id);
}

void QLMUserSuiviCroise::RenameSelectedResource()
{
    ResID id = 0;
    if (QLMUserResourceHandler* handler = GetSelectedTarget(id))
        handler->Rename(id, nullptr);
}

void QLMUserSuiviCroise::DeleteSelectedResource()
{
    ResID id = 0;
    if (QLMUserResourceHandler* handler = GetSelectedTarget(id))
        handler->Delete(id);
}

void QLMUserSuiviCroise::MergeSelectedResources()
{
    ResID first = 0;
    const bool rows = GetSelectedRowResource(first);
    if (!rows && !GetSelectedColumnResource(first))
        return;
    // The set cannot be null here, because GetSelectedResource has just found an id in it.
    CPResourceSet* set = rows ? fRowSet : fColumnSet;
    std::vector<ResID> ids;
    for (int16_t index : GetSelectedItems(rows))
        if (index >= 1 && index <= set->CountResources())
            ids.push_back(set->GetIdAtIndex(index, true));
    (rows ? fRowHandler : fColumnHandler).Merge(ids);
}

bool QLMUserSuiviCroise::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The cross table has no summary columns.
    if (command != kAnalyseSummaryCommand && GetFrameCommandStatus(command, enabled, marked))
        return true;
    switch (command) {
    case kAnalyseDeleteCommand:
    case kEditCommand:
    case kRenameCommand:
    case kMergeCommand: {
        ResID id = 0;
        // This is the same lookup the edit, rename and delete actions use, so they are enabled
        // only when there is a resource to act on.
        enabled = GetSelectedTarget(id) != nullptr;
        marked = false;
        return true;
    }
    case kRowListCommand:
    case kRowSortCommand:
    case kColumnListCommand:
    case kColumnSortCommand: enabled = true, marked = false; return true;
    case kAnalyseHTCommand:
    case kAnalyseTTCCommand:
        enabled = true;
        // One comparison serves both commands: with ttc true, the TTC command is marked (true ==
        // true) and the HT one is not (true == false).
        marked = fSettings.ttc == (command == kAnalyseTTCCommand);
        return true;
    default: break;
    }
    if (GetTableView() && GetTableView()->GetCommandStatus(command, enabled, marked))
        return true;
    return QLMUserModule::GetCommandStatus(command, enabled, marked);
}

bool QLMUserSuiviCroise::DoCommand(CPCommandID command)
{
    // The module's own commands come first, then the frame, the table view and the base class, and
    // the first to handle the command ends the search.
    switch (command) {
    case kQLMAskMonthCountCommand: AskMonthCount(); return true;
    case kAnalyseDeleteCommand: DeleteSelectedResource(); return true;
    case kEditCommand: EditSelectedResource(); return true;
    case kRenameCommand: RenameSelectedResource(); return true;
    case kMergeCommand: MergeSelectedResources(); return true;
    case kRowListCommand: ShowRowResources(); return true;
    case kRowSortCommand: fRowHandler.Sort(); return true;
    case kColumnListCommand: ShowColumnResources(); return true;
    case kColumnSortCommand: fColumnHandler.Sort(); return true;
    case kAnalyseHTCommand: SetAmountsTTC(false); return true;
    case kAnalyseTTCCommand: SetAmountsTTC(true); return true;
    case kQLMCurrencyPopupCommand: SetCurrency(ReadCurrencyPopUp()); return true;
    default: break;
    }
    if (command != kAnalyseSummaryCommand && DoFrameCommand(command))
        return true;
    if (GetTableView() && GetTableView()->DoCommand(command))
        return true;
    return QLMUserModule::DoCommand(command);
}

void QLMUserSuiviCroise::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // A change in the table view only updates the selection state and is not passed on to the base
    // class.
    if (IsTableViewChange(broadcaster, code, subCode)) {
        SelectionChanged();
        return;
    }
    QLMUserModule::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMUserSuiviCroise::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    QLMGetModuleTablePageCount(GetTableView(), pageRect, across, down, acrossFirst);
}

void QLMUserSuiviCroise::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    Str255 title;
    // The title is built afresh for each page, so the print carries the current period and tax
    // setting.
    GetTitle(title);
    QLMDrawModuleTablePage(GetTableView(), title, doc, page, env, pageRect);
}
