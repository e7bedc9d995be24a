/*
 * Compares what was spent or received on each budget item with what was budgeted, month by month,
 * and lets the budgeted amounts be edited. In budget mode a cell has three value lines (actual,
 * budgeted and gap); otherwise the table behaves as an ordinary analysis table with one of five
 * line modes. Selecting cells fills the formula field, and validating it posts an action to the
 * undo handler, as pasting, clearing and copying along the months also do. Formulas and notes are
 * kept in a separate item for each budget item and month, whose changes only redraw the view. The
 * table caches one line of budgets at a time.
 */
#include "analyses/QLMUserBudget.h"

#include "account/QLMCompteServices.h"
#include "account/QLMModulePeriod.h"
#include "analyses/QLMBudgetActions.h"
#include "analyses/QLMBudgetFunctions.h"
#include "analyses/QLMUserDetailFilter.h"
#include "core/CPKeyEvent.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserServices.h"
#include "group/QLMUserTotaux.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPPopUpButton.h"
#include "ui/tables/CPTableSelection.h"
#include "ui/tables/CPTableView.h"

#include <algorithm>

namespace {

constexpr int16_t kLineTexts = 350;
constexpr int16_t kActualText = 64, kBudgetedText = 66, kGapText = 68;
// The group's named colours: "Dépense", "Recette", "Budgété", "Réalisé".
constexpr int16_t kExpenseColour = 1, kReceiptColour = 2, kBudgetedColour = 6, kActualColour = 7;
// "∆" in the application's charset.
constexpr unsigned char kGapMark = 0xC6;
constexpr int16_t kChooserTitles = 270, kChooserTitle = 12;
constexpr int16_t kBackspace = 8;
constexpr uint8_t kDetailBasis = 2;

} // namespace

// ---------------------------------------------------------------------------
// Table

QLMUserBudgetTable::QLMUserBudgetTable(QLMUserBudget& module)
    : QLMAnalyseTable(module), fModule(module), fTotaux(module.GetTotaux())
{
    // The module is still under construction when its table is built; GetTotaux works here because
    // it relies only on the group held by the base class.
    if (fTotaux)
        fTotaux->AddListener(this);
}

QLMUserBudgetTable::~QLMUserBudgetTable()
{
    // Matches the AddListener of the constructor, so the totals keep no pointer to a destroyed
    // table.
    if (fTotaux)
        fTotaux->RemoveListener(this);
}

bool QLMUserBudgetTable::ResolveBudgetCell(int16_t row, int16_t column, int16_t yearsBack, QLMBudgetCell& out) const
{
    return ResolveCell(row, column, yearsBack, out.month, out.year, out.poste);
}

void QLMUserBudgetTable::LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                 uint16_t lastYear, Slot& out)
{
    // The rows past the budget items add the items' rows up: nothing of their own.
    if (!fTotaux || id == 0)
        return;
    // CPArray_T counts from 1 while out.months counts from 0, so item 1, the first month of the
    // range, ends up at index 0.
    CPArray_T<PosteTotalItem> items;
    fTotaux->GetPosteTotalsByMonth(id, firstMonth, firstYear, lastMonth, lastYear, items, out.total);
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        PosteTotalItem item;
        items.GetItem(i, item);
        out.months.push_back(item.Get(PosteTotalItem::montant));
    }
}

DeviseCode QLMUserBudgetTable::GetAmountsCurrency() const { return fModule.GetGroup().GetMainDeviseCode(); }

QLMDetailFilter* QLMUserBudgetTable::MakeFilter(const Request& r)
{
    QLMUserPreferences& group = fModule.GetGroup();
    // A month cell passes only the first month, any other cell the whole range. The total and
    // cumul rows share the filters that name no budget item.
    switch (r.row) {
    case RowKind::kResource:
        if (r.month)
            return new QLMUserBudgetPosteMonthDetailFilter(group, false, r.states, r.sign, r.id, r.firstMonth,
                                                           r.firstYear, kDetailBasis);
        return new QLMUserBudgetPosteMonthsDetailFilter(group, false, r.states, r.sign, r.id, r.firstMonth,
                                                        r.firstYear, r.lastMonth, r.lastYear, kDetailBasis);
    case RowKind::kNone: return nullptr;
    case RowKind::kTotal:
    case RowKind::kCumul:
        if (r.month)
            return new QLMUserBudgetPostesMonthDetailFilter(group, false, r.states, r.sign, r.firstMonth, r.firstYear,
                                                            kDetailBasis);
        return new QLMUserBudgetPostesMonthsDetailFilter(group, false, r.states, r.sign, r.firstMonth, r.firstYear,
                                                         r.lastMonth, r.lastYear, kDetailBasis);
    }
    return nullptr;
}

bool QLMUserBudgetTable::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    return fTotaux && broadcaster == static_cast<CPBroadcaster*>(fTotaux);
}

// The rows are budget items, so a changed item calls for a refresh here, where the category
// balance watches categories.
bool QLMUserBudgetTable::RefreshesOn(int32_t totalsCode) const
{
    return totalsCode == kTotoRecomputed || totalsCode == kTotoCompteLoaded || totalsCode == kTotoPosteChanged;
}

// Loads the budgets of one line for the ComputeCellValue calls that follow. The cache is emptied
// before the early return, so a row without an id, or a table in an analysis mode, never shows the
// amounts of the line loaded before it.
void QLMUserBudgetTable::BeginComputeLine(int16_t line)
{
    QLMAnalyseTable::BeginComputeLine(line);
    fBudgetLine = line;
    fBudgets.clear();
    fBudgetTotal = 0;
    CPTableHeader* rows = GetRowHeader();
    const ResID id = rows ? rows->GetItemId(line) : 0;
    if (!fModule.IsBudgetMode() || !fTotaux || id == 0)
        return;
    uint16_t fm = 0, fy = 0, lm = 0, ly = 0;
    fModule.GetPeriod().GetStartMonth(fm, fy);
    fModule.GetPeriod().GetEndMonth(lm, ly);
    // The range is the module's whole period, which makes fBudgets[0] the budget of column 1.
    std::vector<BudgetItem> items;
    fTotaux->GetBudgetsByMonth(id, int16_t(fm), int16_t(fy), int16_t(lm), int16_t(ly), items, fBudgetTotal);
    for (const BudgetItem& item : items)
        fBudgets.push_back(item.Get(BudgetItem::montant));
}

double QLMUserBudgetTable::ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                            uint8_t* align)
{
    if (!fModule.IsBudgetMode())
        return QLMAnalyseTable::ComputeCellValue(line, column, k, colour, style, align);
    // The actual amount is the analysis tables' amount of the cell.
    const double actual = QLMAnalyseTable::ComputeCellValue(line, column, 1, colour, style, align);
    if (k == 1)
        return actual;
    // Cells may be asked for in any order; a line other than the cached one is loaded first.
    if (line != fBudgetLine)
        BeginComputeLine(line);
    const int16_t n = fModule.GetMonthCount();
    // Columns 1 to n are the months, n + 1 the total and n + 2 the monthly average. With 12 months
    // and a budget of 1200, column 13 gives 1200 and column 14 gives 100. A month without a loaded
    // budget counts as 0.
    double budgeted = 0;
    if (column >= 1 && column <= n)
        budgeted = size_t(column) <= fBudgets.size() ? fBudgets[size_t(column - 1)] : 0.0;
    else if (column == n + 1)
        budgeted = fBudgetTotal;
    else if (column == n + 2)
        budgeted = n >= 1 ? fBudgetTotal / n : 0.0;
    // The budget is converted from the group's main currency before the subtraction, so that the
    // gap compares like with like.
    budgeted = fModule.ConvertAmount(GetAmountsCurrency(), DeviseCode(), budgeted, 0.0);
    // An actual amount of 80 against a budget of 100 gives a gap of -20.
    return k == 2 ? budgeted : actual - budgeted;
}

void QLMUserBudgetTable::ValueColour(int16_t k, double value, RGBColor* colour) const
{
    if (!fModule.IsBudgetMode())
        return QLMAnalyseValueColourOf(fModule, k, value, colour);
    // In budget mode only the gap depends on its value: zero or more takes the receipt colour,
    // below zero the expense colour.
    const int16_t index = k == 1 ? kActualColour : k == 2 ? kBudgetedColour : value >= 0 ? kReceiptColour
                                                                                           : kExpenseColour;
    QLMAnalyseResolveColour(fModule.GetAnalyseGroup(), index, colour);
}

double QLMUserBudgetTable::GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                        uint8_t* align)
{
    const double value = QLMAnalyseTable::GetCellValue(line, column, k, colour, style, align);
    // Applied after the base call so that this colour replaces the one the base class may have
    // set.
    ValueColour(k, value, colour);
    return value;
}

double QLMUserBudgetTable::GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                              uint8_t* align)
{
    const double value = QLMAnalyseTable::GetCellSecondValue(column, k, colour, style, align);
    ValueColour(k, value, colour);
    return value;
}

double QLMUserBudgetTable::GetCellThirdValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                             uint8_t* align)
{
    const double value = QLMAnalyseTable::GetCellThirdValue(column, k, colour, style, align);
    // Columns past the months keep whatever colour the base class gave them.
    if (column <= fModule.GetMonthCount())
        ValueColour(k, value, colour);
    return value;
}

void QLMUserBudgetTable::GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour)
{
    if (!fModule.IsBudgetMode())
        return QLMAnalyseTable::GetCellMarkText(k, text, colour);
    // Emptied first, so a value line outside 1 to 3 returns an empty text and not what the buffer
    // held.
    text[0] = 0;
    if (k >= 1 && k <= 3)
        GetAppListString(kLineTexts, k == 1 ? kActualText : k == 2 ? kBudgetedText : kGapText, text);
}

unsigned char QLMUserBudgetTable::GetCellMarkChar(int16_t k, RGBColor* colour)
{
    if (!fModule.IsBudgetMode())
        return QLMAnalyseTable::GetCellMarkChar(k, colour);
    // One letter for the actual amount, one for the budgeted one and the delta sign for the gap; 0
    // means no mark.
    return k == 1 ? 'R' : k == 2 ? 'B' : k == 3 ? kGapMark : 0;
}

// The tests depend on their order: the cell must resolve before its item can be looked up, and the
// item must exist before its note id is read. An item kept only for its formula has a note id of 0
// and shows no mark.
bool QLMUserBudgetTable::HasCellNote(int16_t line, int16_t column)
{
    QLMBudgetCell cell;
    PosteExtraItem item;
    return ResolveBudgetCell(line, column, 0, cell) && fModule.GetCellInfo(cell, item) &&
           item.Get(PosteExtraItem::note) != 0;
}

QLMUserBudgetColumns::QLMUserBudgetColumns(CPTable* table, QLMUserBudget& module) : QLMAnalyseColumns(table, module, 2)
{
}

// ---------------------------------------------------------------------------
// Module

QLMUserBudget::QLMUserBudget(QLMUserPreferences& group, bool registered)
    : QLMUserAnalyse(group, kModuleKind, kModuleId, registered, QLMUserModuleSlot::kBudget),
      fPostes(group.GetPostesSet()), fExtras(group.GetPostesExtraSet()), fTable(*this), fTopLeft(&fTable),
      fColumns(&fTable, *this), fRows(&fTable, fPostes)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    QLMUserBudgetPrefs prefs;
    // Initialised and given defaults before the group fills it, so no field is read unset below.
    InitQLMUserBudgetPrefs(prefs);
    InitQLMUserBudgetPrefsDefaults(prefs);
    group.GetBudgetPrefs(prefs);
    fKept.Take(prefs);
    QLMReadAnalysePrefs(prefs, fSettings, fPeriod);
    // The budget's own mode comes first: the analysis modes are one further on.
    const int16_t mode = prefs.Get(QLMUserBudgetPrefs::displayMode);
    // Stored modes 2 to 6 stand for line modes 1 to 5, so 4 becomes line mode 3. Any other value,
    // such as 0 or 7, opens in budget mode, with line mode 1 underneath.
    fBudgetMode = mode < 2 || mode > 6;
    fSettings.mode = fBudgetMode ? int16_t(1) : int16_t(mode - 1);
    QLMModule::SetCurrency(fSettings.devise);
    if (fExtras)
        fExtras->AddListener(this);
    // Comes after the settings are read, because the period has to be loaded before it is applied.
    PeriodChanged();
}

QLMUserBudget::~QLMUserBudget()
{
    // The notes of its cells go with the budget.
    if (QLMUserContainer* container = GetGroup().GetServices().container)
        container->CloseDocumentNotesOfKind(GetGroup(), kQLMNoteBudget);
    // The set comes from the group and is not deleted here, so it must drop its pointer to this
    // module.
    if (fExtras)
        fExtras->RemoveListener(this);
    if (IsRegistered())
        StoreSettings();
}

QLMUserTotaux* QLMUserBudget::GetTotaux() const { return GetGroup().GetTotaux(); }

void QLMUserBudget::OpenBudgetWindow(CPWindow* window)
{
    // The mode is read before opening and applied again afterwards: SetBudgetMode can set the
    // three value lines only once a table view exists, and opening works with the analysis line
    // modes, which do not include the budget's own.
    const int16_t mode = GetBudgetMode();
    OpenAnalyseWindow(window);
    SetBudgetMode(mode);
}

void QLMUserBudget::SetBudgetMode(int16_t mode)
{
    // Mode 1 is the budget's own and 2 to 6 are the analysis modes; anything else is ignored and
    // leaves the current mode in place.
    if (mode < 1 || mode > 6)
        return;
    fBudgetMode = mode == 1;
    SetLineMode(fBudgetMode ? int16_t(1) : int16_t(mode - 1));
    // Makes room for actual, budgeted and gap. It follows SetLineMode, which was given line mode 1
    // and knows nothing of these three lines.
    if (fBudgetMode && GetTableView())
        GetTableView()->SetValueLineCount(3);
    fTable.ContentsChanged();
    ModeChanged();
}

void QLMUserBudget::StoreSettings()
{
    fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetBudgetPrefs, &QLMUserPreferences::SetBudgetPrefs, GetPrefs());
}

QLMUserBudgetPrefs QLMUserBudget::GetPrefs() const
{
    QLMUserBudgetPrefs prefs = fKept.Read();
    QLMWriteAnalysePrefs(fSettings, fPeriod, prefs);
    // Written after the analysis settings so that the budget's numbering, 1 to 6, is what the
    // record holds; the constructor reads it back the same way.
    prefs.Set(QLMUserBudgetPrefs::displayMode, GetBudgetMode());
    return prefs;
}

// ---- The cells

double QLMUserBudget::GetActualAmount(const QLMBudgetCell& cell) const
{
    QLMUserTotaux* totaux = GetTotaux();
    if (!totaux)
        return 0;
    ExtMontantSet amounts{};
    totaux->GetPosteTotal(cell.poste, uint16_t(cell.month), uint16_t(cell.year), amounts);
    // The amounts are kept by state, and the three settings flags are passed along so that the
    // result follows the states chosen for display.
    return QLMAnalyseShown(amounts.StateTotals(), fSettings.prevu, fSettings.engage, fSettings.pointe);
}

// Returned as the totals hold it, without the currency conversion the table applies to its cells;
// 0 when there are no totals.
double QLMUserBudget::GetBudgetedAmount(const QLMBudgetCell& cell) const
{
    QLMUserTotaux* totaux = GetTotaux();
    return totaux ? totaux->GetBudget(cell.poste, cell.month, cell.year) : 0.0;
}

bool QLMUserBudget::GetCellInfo(const QLMBudgetCell& cell, PosteExtraItem& out) const
{
    return GetGroup().GetBudgetItem(cell.poste, cell.month, cell.year, out);
}

void QLMUserBudget::SetCellInfo(const QLMBudgetCell& cell, const PosteExtraItem& item)
{
    GetGroup().SetBudgetItem(cell.poste, cell.month, cell.year, item);
}

// Lists the selection line by line, each line from left to right, in table coordinates. A selected
// line contributes all its columns, those after the months included, so callers have to resolve
// each cell and skip the ones that are not budget cells.
std::vector<CPTableCell> QLMUserBudget::GetSelectedTableCells() const
{
    std::vector<CPTableCell> cells;
    CPTableView* view = GetTableView();
    const CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!selection || selection->CountItems() == 0)
        return cells;
    const uint8_t kind = selection->GetKind();
    for (int16_t line = 1, lines = view->CountLines(); line <= lines; ++line)
        for (int16_t column = 1, columns = view->CountColumns(); column <= columns; ++column) {
            // The selection takes the column before the line, and so does ToTableCell, whereas the
            // resulting pair is used as row then column.
            const bool selected = kind == kCPTableSelectCells     ? selection->IsCellSelected(column, line)
                                  : kind == kCPTableSelectLines   ? selection->IsLineSelected(line)
                                  : kind == kCPTableSelectColumns ? selection->IsColumnSelected(column)
                                                                  : false;
            if (selected)
                cells.push_back(view->ToTableCell(column, line));
        }
    return cells;
}

// Keeps the text only when it holds an operator: "1200/12" is remembered, "100" is not, since the
// amount already says it. A leading minus counts as an operator, so "-50" is kept too.
void QLMUserBudget::RememberFormula(const QLMBudgetCell& cell, const std::string& formula)
{
    const bool hasOperator = formula.find_first_of("+-/*()") != std::string::npos;
    PosteExtraItem item;
    const bool exists = GetCellInfo(cell, item);
    // A formula the record cannot hold whole is forgotten, never cut.
    if (hasOperator && formula.size() <= kRememberedFormulaLength) {
        // Only a new item is initialised; doing so to an existing one could wipe its note.
        if (!exists)
            InitPosteExtraItem(item, cell.month, cell.year);
        item.SetText(PosteExtraItem::formula, formula);
        SetCellInfo(cell, item);
    } else if (exists) {
        // Clears the formula but leaves the item in place, because it may also carry a note. Where
        // no item exists, none is created just to hold an empty formula.
        item.SetText(PosteExtraItem::formula, std::string_view(""));
        SetCellInfo(cell, item);
    }
}

bool QLMUserBudget::GetSingleCell(QLMBudgetCell& out) const
{
    CPTableView* view = GetTableView();
    const CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    // Selecting a whole line or column never counts as a single cell, even in a table where it
    // would contain just one.
    if (!selection || selection->GetKind() != kCPTableSelectCells || selection->CountItems() != 1)
        return false;
    const std::vector<CPTableCell> cells = GetSelectedTableCells();
    // The cell must also resolve to a budget item and a month, otherwise out cannot be used.
    return cells.size() == 1 && fTable.ResolveBudgetCell(cells[0].first, cells[0].second, 0, out);
}

// ---- The formula bar

bool QLMUserBudget::IsFormulaFieldFocused() const { return fFormulaField && fFormulaField->IsFocused(); }

void QLMUserBudget::CommandsChanged() { BroadcastMessage(kCPCommandsChanged, 1, nullptr); }

std::string QLMUserBudget::GetFormulaText() const
{
    if (!fFormulaField)
        return {};
    // At most 255 characters are read, which is also the limit the field is created with.
    Str255 text;
    fFormulaField->GetText(text, 255);
    return std::string(CPPStringView(text));
}

// Shows in the field what the selected cells have in common. Cells that do not resolve to a budget
// item and month are passed over.
void QLMUserBudget::UpdateFormulaBar()
{
    if (!fFormulaField)
        return;
    double common = 0;
    bool first = true;
    std::string formula;
    for (const CPTableCell& at : GetSelectedTableCells()) {
        QLMBudgetCell cell;
        if (!fTable.ResolveBudgetCell(at.first, at.second, 0, cell))
            continue;
        const double amount = GetBudgetedAmount(cell);
        // Two cells at 100 leave 100; cells at 100 and 80 give 0. Once at 0 the value stays there,
        // because any later amount is either 0 or different from it.
        if (first)
            common = amount;
        else if (amount != common)
            common = 0;
        first = false;
        PosteExtraItem item;
        formula = GetCellInfo(cell, item) ? std::string(item.TextView(PosteExtraItem::formula)) : std::string();
    }
    Str255 text;
    // A remembered formula is shown in place of the amount. An amount of 0, whether budgeted or
    // standing for differing cells, leaves the field blank.
    if (!formula.empty()) {
        CPSetPString(text, formula);
    } else if (common == 0) {
        text[0] = 0;
    } else {
        const QLMUserPreferences& group = GetGroup();
        CPNumberToPString(text, group.GetDecimals(), group.UsesThousandsSeparator(), common);
    }
    fFormulaField->SetText(text, 255, true);
    // With everything selected, the next key typed replaces the shown amount.
    fFormulaField->SelectAll();
}

// ---- Commands

bool QLMUserBudget::PostBudgetAction(std::unique_ptr<CPAction> action) { return GetUndoHandler().PostAction(action); }

void QLMUserBudget::ApplyFormula(const std::string& formula)
{
    // Goes through an action and not straight to the cells, so that the undo handler can take it
    // back. An empty formula is how the clear command empties the selection.
    PostBudgetAction(std::make_unique<QLMBudgetApplyAction>(*this, formula));
}

// The two flags cover four commands: previous (false, false), first (false, true), next (true,
// false) and last (true, true).
void QLMUserBudget::CopyAlong(bool later, bool toEnd)
{
    PostBudgetAction(std::make_unique<QLMBudgetCopyAction>(*this, later, toEnd));
}

bool QLMUserBudget::AskFormula(std::string&) { return false; }

bool QLMUserBudget::ShowCellNote(const QLMBudgetCell& cell, ResID note, ConstStringPtr title)
{
    // The budget item together with a number made from month and year identifies the note.
    // DeleteNote builds the same pair, so the two must change together.
    return GetGroup().ShowSmallNote(kQLMNoteBudget, cell.poste, QLMBudgetNoteSubId(cell.month, cell.year), note, title);
}

void QLMUserBudget::ShowNote()
{
    QLMBudgetCell cell;
    if (!GetSingleCell(cell) || !fPostes)
        return;
    // "Loyer-Mars 24": the budget item's name and its month column's title.
    Str255 name, month;
    fPostes->GetResourceName(cell.poste, name);
    QLMAnalyseMonthTitle(cell.month, cell.year, month);
    std::string title(CPPStringView(name));
    title += '-';
    title += CPPStringView(month);
    Str255 text;
    CPSetPString(text, title);
    PosteExtraItem item;
    // An id of 0 tells that the cell has no note yet.
    const ResID note = GetCellInfo(cell, item) ? ResID(item.Get(PosteExtraItem::note)) : ResID(0);
    ShowCellNote(cell, note, text);
}

int32_t QLMUserBudget::RunNoteMenu()
{
    CPMenuButton* menu = GetNoteMenu();
    // Without a menu the answer is 0, which DoCommand treats as no choice.
    return menu ? menu->GetValue() : 0;
}

void QLMUserBudget::DeleteNote()
{
    QLMBudgetCell cell;
    if (GetSingleCell(cell))
        GetGroup().DeleteSmallNote(kQLMNoteBudget, cell.poste, QLMBudgetNoteSubId(cell.month, cell.year));
}

void QLMUserBudget::ChooseFunction()
{
    QLMBudgetFunctions functions(&GetGroup(), nullptr);
    Str255 title, chosen;
    GetAppListString(kChooserTitles, kChooserTitle, title);
    int16_t index = 0;
    // The chosen function goes into the field only when the dialog was confirmed and a field
    // exists to receive it.
    if (CPChooseFunction(title, functions, index, chosen, nullptr, 0, 0) && fFormulaField)
        fFormulaField->InsertText(chosen);
}

bool QLMUserBudget::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    // The budget's actions, before the table view's own answer; also from the formula field.
    case kCPUndoCommand: return GetUndoHandler().GetCommandStatus(command, enabled, marked);
    case kBudgetModeCommand:
        enabled = true;
        marked = fBudgetMode;
        return true;
    case kBudgetCopyCommand: {
        CPTableView* view = GetTableView();
        enabled = view && view->GetSelection() && view->GetSelection()->CountItems() > 0;
        return true;
    }
    // Requires both a selection to paste into and text on the clipboard.
    case kBudgetPasteCommand: {
        CPTableView* view = GetTableView();
        enabled = view && view->GetSelection() && view->GetSelection()->CountItems() > 0 &&
                  CPHasClipboardData(CPFourCC("TEXT"));
        return true;
    }
    // The formula bar's buttons while its field is being typed in.
    case kBudgetFunctionsCommand:
    case kBudgetValidateCommand: enabled = IsFormulaFieldFocused(); return true;
    // Cancelling only empties the field, so it is offered only when there is something in it.
    case kBudgetCancelCommand: enabled = IsFormulaFieldFocused() && !GetFormulaText().empty(); return true;
    case kBudgetNoteMenuCommand:
    case kBudgetShowNoteCommand:
    case kBudgetDeleteNoteCommand: {
        QLMBudgetCell cell;
        enabled = GetSingleCell(cell);
        return true;
    }
    case kBudgetClearCommand:
    case kBudgetApplyFormulaCommand:
    case kBudgetCopyPreviousCommand:
    case kBudgetCopyFirstCommand:
    case kBudgetCopyNextCommand:
    case kBudgetCopyLastCommand:
    case kBudgetItemsCommand: enabled = true; return true;
    default: break;
    }
    // These five are answered here and not by the base class, which knows nothing of the budget
    // mode: while that mode is on, none of them is marked. Otherwise the third command is marked
    // for line mode 3.
    if (command >= kAnalyseFirstModeCommand && command < kAnalyseFirstModeCommand + 5) {
        enabled = true;
        marked = !fBudgetMode && GetLineMode() == int16_t(command - kAnalyseFirstModeCommand + 1);
        return true;
    }
    return QLMUserAnalyse::GetCommandStatus(command, enabled, marked);
}

bool QLMUserBudget::DoCommand(CPCommandID command)
{
    switch (command) {
    case kCPUndoCommand: return GetUndoHandler().DoCommand(command);
    case kBudgetModeCommand: SetBudgetMode(1); return true;
    case kBudgetCopyCommand:
        if (CPTableView* view = GetTableView())
            view->CopyValueLine(fBudgetMode ? int16_t(2) : int16_t(1));
        return true;
    case kBudgetPasteCommand: PostBudgetAction(std::make_unique<QLMBudgetPasteAction>(*this)); return true;
    // Clears both the selected cells, through an action, and the text still in the field.
    case kBudgetClearCommand:
        ApplyFormula(std::string());
        if (fFormulaField)
            fFormulaField->Clear();
        return true;
    case kBudgetValidateCommand:
        // The text field sends this command itself. The text is left in place and selected, ready
        // to be typed over.
        ApplyFormula(GetFormulaText());
        if (fFormulaField)
            fFormulaField->SelectAll();
        return true;
    case kBudgetCancelCommand:
        if (fFormulaField)
            fFormulaField->Clear();
        return true;
    case kBudgetFunctionsCommand: ChooseFunction(); return true;
    case kBudgetApplyFormulaCommand: {
        std::string formula;
        // Nothing is applied unless AskFormula reports an answer, so an unanswered request is not
        // mistaken for an empty formula, which would clear the cells.
        if (AskFormula(formula))
            ApplyFormula(formula);
        return true;
    }
    case kBudgetCopyPreviousCommand: CopyAlong(false, false); return true;
    case kBudgetCopyFirstCommand: CopyAlong(false, true); return true;
    case kBudgetCopyNextCommand: CopyAlong(true, false); return true;
    case kBudgetCopyLastCommand: CopyAlong(true, true); return true;
    case kBudgetItemsCommand: ShowBudgetItems(); return true;
    case kBudgetShowNoteCommand: ShowNote(); return true;
    case kBudgetDeleteNoteCommand: DeleteNote(); return true;
    case kBudgetNoteMenuCommand:
        switch (RunNoteMenu()) {
        case 1: ShowNote(); break;
        case 2: DeleteNote(); break;
        default: break;
        }
        return true;
    default: break;
    }
    if (command >= kAnalyseFirstModeCommand && command < kAnalyseFirstModeCommand + 5) {
        // The offset is 2 because mode 1 is the budget's own: the first analysis command gives
        // mode 2, which SetBudgetMode turns into line mode 1.
        SetBudgetMode(int16_t(command - kAnalyseFirstModeCommand + 2));
        return true;
    }
    return QLMUserAnalyse::DoCommand(command);
}

bool QLMUserBudget::HandleKey(const CPKeyEvent& event)
{
    // Backspace is taken as handled, so the base class never sees it and the selected cells stay
    // as they are.
    if (event.charCode == kBackspace)
        return true;
    return QLMUserAnalyse::HandleKey(event);
}

void QLMUserBudget::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (IsTableViewChange(broadcaster, code, subCode)) {
        // The field is refilled before the command states are announced, since the cancel
        // command's state depends on the field's text.
        SelectionChanged();
        UpdateFormulaBar();
        CommandsChanged();
        return;
    }
    // Notes and formulas changed: their marks are drawn again.
    if (code == kCPResourceMessage && fExtras && broadcaster == static_cast<CPBroadcaster*>(fExtras)) {
        // A redraw is enough: the items carry notes and formulas, and no totals are recomputed for
        // them here.
        if (CPTableView* view = GetTableView())
            view->Refresh();
        return;
    }
    QLMUserAnalyse::ListenToMessage(broadcaster, code, subCode, data);
}

// ---------------------------------------------------------------------------
// The formula field

QLMUserBudgetTextField::QLMUserBudgetTextField(QLMUserBudget& module, CPWindow* window, CPPaneContainer* container,
                                               int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                               uint64_t autoresize)
    : CPTextField(&module, nullptr, kBudgetValidateCommand, window, container, id, left, top, width, height,
                  autoresize, nullptr, false, 255),
      fModule(module)
{
    // The module only borrows the pointer; the destructor takes it back.
    fModule.SetFormulaField(this);
}

QLMUserBudgetTextField::~QLMUserBudgetTextField()
{
    // Cleared only if it still points here, so that destroying an old field does not disconnect
    // one created since.
    if (fModule.GetFormulaField() == this)
        fModule.SetFormulaField(nullptr);
}

// The functions, validate and cancel commands are enabled only while the field has the focus, so
// gaining or losing it must have their states asked for again.
void QLMUserBudgetTextField::OnBecomeFocused() { fModule.CommandsChanged(); }

void QLMUserBudgetTextField::OnLoseFocus() { fModule.CommandsChanged(); }

void QLMUserBudgetTextField::OnTextChanged(ConstStringPtr text)
{
    // The base class runs first, then the commands are updated, because cancel depends on whether
    // the field is empty.
    CPTextField::OnTextChanged(text);
    fModule.CommandsChanged();
}
