/*
 * Shows the sales of each article or client by month, as amounts, quantities or both, over one to
 * three years. LineOf turns a display mode and a value line into years back and a quantity flag,
 * and the marks, the values and the invoice filter all rely on it. ReadRow loads one row's sales
 * into fSales and notes the row in fLine, and ComputeCellValue then reads from there. A cell that
 * is opened becomes a filter, which the module passes to the group's invoice list. The two classes
 * at the end supply only their row set, their preferences and their source of sales.
 */
#include "business/analysis/QLMUserVentesParArticles.h"

#include "account/QLMModulePeriod.h"
#include "business/analysis/QLMUserSuiviCroise.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPAskNumber.h"
#include "ui/tables/CPTableView.h"

namespace {

constexpr int16_t kVentesLineTexts = 640;
constexpr uint8_t kVentesInvoiceKind = 3;

} // namespace

// ---------------------------------------------------------------------------
// Grid

QLMUserVentesParTable::QLMUserVentesParTable(QLMUserVentesPar& module) : QLMAnalyseTableBase(module), fModule(module)
{
    if (QLMUserTotaux* totaux = module.GetTotaux())
        totaux->AddListener(this);
}

bool QLMUserVentesParTable::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    QLMUserTotaux* totaux = fModule.GetTotaux();
    return totaux && broadcaster == static_cast<CPBroadcaster*>(totaux);
}

bool QLMUserVentesParTable::RefreshesOn(int32_t totalsCode) const
{
    return totalsCode == kTotoRecomputed || totalsCode == kTotoVenteChanged;
}

void QLMUserVentesParTable::GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour)
{
    text[0] = 0;
    const int16_t mode = fModule.GetDisplayMode();
    int16_t back = 0;
    bool quantity = false;
    if (!QLMUserVentesPar::LineOf(mode, k, back, quantity))
        return;
    GetAppListString(kVentesLineTexts, int16_t(mode <= 3 ? 1 + quantity : 3 + 2 * back + quantity), text);
    if (mode >= 4)
        QLMAnalyseResolveColour(fModule.GetAnalyseGroup(), int16_t(8 + back), colour);
}

unsigned char QLMUserVentesParTable::GetCellMarkChar(int16_t k, RGBColor* colour)
{
    const int16_t mode = fModule.GetDisplayMode();
    int16_t back = 0;
    bool quantity = false;
    if (!QLMUserVentesPar::LineOf(mode, k, back, quantity))
        return 0;
    if (mode <= 2)
        return ' ';
    if (mode == 3)
        return quantity ? 'Q' : 'M';
    QLMAnalyseResolveColour(fModule.GetAnalyseGroup(), int16_t(8 + back), colour);
    return back == 0 ? 'N' : back == 1 ? '1' : '2';
}

void QLMUserVentesParTable::ReadRow(int16_t line)
{
    // Notes which row fSales holds, so that ComputeCellValue knows when it has to read another.
    fLine = line;
    const int16_t id = fModule.GetAnalyseRows().GetItemId(line);
    const int16_t mode = fModule.GetDisplayMode();
    // Modes 4 and 5 compare two years, 6 and 7 three; the modes before them read the period alone.
    const int16_t years = mode >= 6 ? 3 : mode >= 4 ? 2 : 1;
    uint16_t fm = 0, fy = 0, lm = 0, ly = 0;
    fModule.GetPeriod().GetStartMonth(fm, fy);
    fModule.GetPeriod().GetEndMonth(lm, ly);
    for (int16_t back = 0; back < 3; ++back) {
        Sales& sales = fSales[back];
        // Emptied even when not read again, so that nothing of another row or mode stays behind.
        sales = Sales();
        if (back < years)
            fModule.GetSales(id, fm, uint16_t(fy - back), lm, uint16_t(ly - back), sales.months, sales.amount,
                             sales.quantity);
    }
}

// Reads the row even if fLine already names it: the totals, the period or the mode may have
// changed since, and the test in ComputeCellValue looks at the row number only.
void QLMUserVentesParTable::BeginComputeLine(int16_t line) { ReadRow(line); }

void QLMUserVentesParTable::SetColour(int16_t k, double value, RGBColor* colour) const
{
    const int16_t mode = fModule.GetDisplayMode();
    const int16_t index = mode >= 4 ? int16_t(8 + k - 1) : value < 0 ? int16_t(1) : int16_t(2);
    QLMAnalyseResolveColour(fModule.GetAnalyseGroup(), index, colour);
}

double QLMUserVentesParTable::ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour,
                                               uint8_t* style, uint8_t*)
{
    int16_t back = 0;
    bool quantity = false;
    // An invalid line leaves before fSales is indexed, with colour and style untouched.
    if (!QLMUserVentesPar::LineOf(fModule.GetDisplayMode(), k, back, quantity))
        return 0;
    // Serves cells asked for outside a fill that goes line by line.
    if (line != fLine)
        ReadRow(line);
    const Sales& sales = fSales[back];
    const int16_t months = fModule.GetMonthCount();
    double value = 0;
    // A month beyond those read keeps the value 0. The total and the average come from the sums
    // GetSales returned, not from adding up the months here.
    if (column >= 1 && column <= months && size_t(column) <= sales.months.size()) {
        const VentesTotalItem& item = sales.months[size_t(column - 1)];
        value = quantity ? item.quantity : item.amount;
    } else if (column == months + 1 || column == months + 2) {
        value = quantity ? sales.quantity : sales.amount;
        // A total of 90 over three months gives 30; a period without months gives 0 instead of a
        // division by zero.
        if (column == months + 2)
            value = months < 1 ? 0 : value / months;
    }
    // Quantities are not money and stay as they are; amounts are converted before the colour is
    // chosen.
    if (!quantity)
        value = fModule.ConvertFromMain(value);
    SetColour(k, value, colour);
    if (style && column == months + 1)
        *style = kAnalyseEmphasised;
    return value;
}

double QLMUserVentesParTable::GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                                 uint8_t* align)
{
    const double value = QLMAnalyseTableBase::GetCellSecondValue(column, k, colour, style, align);
    SetColour(k, value, colour);
    if (style)
        *style = kAnalyseEmphasised;
    return value;
}

double QLMUserVentesParTable::GetCellThirdValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                                uint8_t* align)
{
    // The total and average columns get 0 without asking the base.
    const double value =
        column > fModule.GetMonthCount() ? 0 : QLMAnalyseTableBase::GetCellThirdValue(column, k, colour, style, align);
    SetColour(k, value, colour);
    if (style)
        *style = kAnalyseEmphasised;
    return value;
}

bool QLMUserVentesParTable::GetCellInvoices(int16_t line, int16_t column, int16_t k,
                                            QLMFacturesQuickFilter& out) const
{
    const int16_t mode = fModule.GetDisplayMode();
    int16_t back = 0;
    bool quantity = false;
    // k = 0 asks for the whole cell: LineOf is skipped and back stays 0, which means the period
    // itself.
    if (k >= 1 && !QLMUserVentesPar::LineOf(mode, k, back, quantity))
        return false;
    CPResourceSet* set = fModule.GetRowSet();
    const int16_t rows = set ? set->CountResources() : 0;
    const int16_t months = fModule.GetMonthCount();
    const int16_t columns = int16_t(months + (fModule.GetSettings().summary ? 2 : 1));
    // Two more lines follow the rows, and they open invoices for month columns only. Twelve months
    // make 14 columns with the average shown and 13 without. On a refusal out is left as the
    // caller passed it.
    if (line < 1 || line > rows + 2 || column < 1 || column > columns || (line > rows && column > months))
        return false;
    out = QLMFacturesQuickFilter();
    out.kind = kVentesInvoiceKind;
    out.useMonth = true;
    // The two lines below the rows belong to no single article or client, so they leave both
    // fields at their defaults.
    if (line <= rows) {
        const int16_t id = fModule.GetAnalyseRows().GetItemId(line);
        (fModule.GetRecord() == QLMUserVentesPar::Record::kArticle ? out.article : out.client) = id;
        if (column > months)
            return true; // every month
    }
    const CPMonthPeriod& period = fModule.GetPeriod();
    int16_t month = 0, year = 0;
    // Counted in months from the start of the period: column 1 one year back gives 1 - 1 - 12 =
    // -12.
    QLMAnalyseMonthAt(period, column - 1 - 12 * back, month, year);
    out.toMonth = month;
    out.toYear = uint16_t(year);
    // The last line is cumulative, so its range begins at the first month: column 4 covers four
    // months. The end is already stored in out, which leaves month and year free to take the
    // start; for other lines both ends are the same month.
    if (line == rows + 2)
        QLMAnalyseMonthAt(period, -12 * back, month, year);
    out.fromMonth = month;
    out.fromYear = uint16_t(year);
    return true;
}

CPCellViewer* QLMUserVentesParTable::GetCellViewer(int16_t line, int16_t column, int16_t k, bool)
{
    QLMFacturesQuickFilter filter;
    // The invoices appear in their own module, so there is no viewer to hand back and the result
    // is null either way.
    if (GetCellInvoices(line, column, k, filter))
        fModule.ShowInvoices(filter);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Module

QLMUserVentesPar::QLMUserVentesPar(QLMUserPreferences& group, int16_t moduleId, CPResourceSet* rows, Record record,
                                   bool isMain, int slot)
    : QLMUserModedAnalyse(group, kModuleKind, moduleId, isMain, QLMUserModuleSlot(slot), 7, &LineCount), fRowSet(rows),
      fRecord(record),
      fTable(*this), fTopLeft(&fTable), fColumns(&fTable, *this), fRows(&fTable, rows)
{
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
}

QLMUserTotaux* QLMUserVentesPar::GetTotaux() const { return GetGroup().GetTotaux(); }

int16_t QLMUserVentesPar::LineCount(int16_t mode)
{
    // Two lines in mode 3 are amount and quantity; in modes 4 to 7 the lines are years. A mode
    // outside 1 to 7 counts as one line.
    static constexpr int16_t kLines[] = {1, 1, 2, 2, 2, 3, 3};
    return mode >= 1 && mode <= 7 ? kLines[mode - 1] : int16_t(1);
}

bool QLMUserVentesPar::LineOf(int16_t mode, int16_t k, int16_t& yearsBack, bool& quantity)
{
    // An unknown mode is read as mode 1, in step with LineCount.
    if (mode < 1 || mode > 7)
        mode = 1;
    if (k < 1 || k > LineCount(mode))
        return false;
    // Mode 3 shows both of the period; the others one figure over one to three years.
    quantity = mode == 3 ? k == 2 : mode == 2 || mode == 5 || mode == 7;
    yearsBack = mode >= 4 ? int16_t(k - 1) : int16_t(0);
    return true;
}

void QLMUserVentesPar::ShowInvoices(const QLMFacturesQuickFilter& filter)
{
    // Does nothing when the group has no invoice module in that slot.
    if (auto* factures = dynamic_cast<QLMUserFactures*>(QLMGetUserModule(GetGroup(), QLMUserModuleSlot::kFactures)))
        factures->SetQuickFilter(filter);
}

namespace {

// The mode a command moves to from the mode shown.
int16_t VentesNextMode(CPCommandID command, int16_t mode)
{
    switch (command) {
    case QLMUserVentesPar::kAmountsCommand:
    case QLMUserVentesPar::kQuantitiesCommand: {
        // Amounts and quantities swap; the mode of both goes to one of them.
        static constexpr int16_t kSwapped[] = {2, 1, 1, 5, 4, 7, 6};
        // Mode 3 shows both figures and has no opposite, so here alone the command decides. In the
        // other modes both commands make the same swap: 4 goes to 5, and 5 back to 4.
        if (mode == 3)
            return command == QLMUserVentesPar::kAmountsCommand ? 1 : 2;
        return mode >= 1 && mode <= 7 ? kSwapped[mode - 1] : int16_t(1);
    }
    case QLMUserVentesPar::kBothCommand: return 3;
    // Changing the number of years keeps the figure: from mode 5, quantities over two years,
    // kPeriodsN2Command gives 7 and this command 2. Mode 3 has no counterpart over several years
    // and goes to the amounts.
    case QLMUserVentesPar::kPeriodNCommand: return mode == 5 || mode == 7 ? 2 : 1;
    case QLMUserVentesPar::kPeriodsN1Command: return mode == 2 || mode == 7 ? 5 : 4;
    case QLMUserVentesPar::kPeriodsN2Command: return mode == 2 || mode == 5 ? 7 : 6;
    default: return mode;
    }
}

bool IsVentesModeCommand(CPCommandID command)
{
    // The range test counts on kQuantitiesCommand lying between the other two, with no foreign
    // command among them.
    return (command >= QLMUserVentesPar::kAmountsCommand && command <= QLMUserVentesPar::kBothCommand) ||
           command == QLMUserVentesPar::kPeriodNCommand || command == QLMUserVentesPar::kPeriodsN1Command ||
           command == QLMUserVentesPar::kPeriodsN2Command;
}

// The frame's line modes 2 and 3 are not the sales table's.
bool IsVentesFrameCommand(CPCommandID command) { return command != 9101 && command != 9102; }

} // namespace

bool QLMUserVentesPar::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (IsVentesModeCommand(command)) {
        const int16_t m = GetDisplayMode();
        // Both figures together exist for the period alone, so the command is available from modes
        // 1 and 2 only; in mode 3 it is already in effect.
        enabled = command != kBothCommand || m == 1 || m == 2;
        // Two commands are marked at a time, one for the figure and one for the years: mode 5
        // marks the quantities and kPeriodsN1Command.
        switch (command) {
        case kAmountsCommand: marked = m == 1 || m == 4 || m == 6; break;
        case kQuantitiesCommand: marked = m == 2 || m == 5 || m == 7; break;
        case kBothCommand: marked = m == 3; break;
        case kPeriodNCommand: marked = m >= 1 && m <= 3; break;
        case kPeriodsN1Command: marked = m == 4 || m == 5; break;
        default: marked = m == 6 || m == 7; break;
        }
        return true;
    }
    // 9101 and 9102 bypass QLMUserAnalyse here and in DoCommand alike, so that state and action
    // agree.
    if (!IsVentesFrameCommand(command))
        return QLMUserModule::GetCommandStatus(command, enabled, marked);
    return QLMUserAnalyse::GetCommandStatus(command, enabled, marked);
}

bool QLMUserVentesPar::DoCommand(CPCommandID command)
{
    if (IsVentesModeCommand(command)) {
        SetDisplayMode(VentesNextMode(command, GetDisplayMode()));
        return true;
    }
    if (!IsVentesFrameCommand(command))
        return QLMUserModule::DoCommand(command);
    return QLMUserAnalyse::DoCommand(command);
}

// ---------------------------------------------------------------------------
// By article and by client

QLMUserVentesParArticles::QLMUserVentesParArticles(QLMUserPreferences& group, bool isMain)
    : QLMUserVentesPar_T(group, kModuleId, group.GetArticlesSet(), Record::kArticle, isMain,
                         kQLMUserVentesParArticlesSlot,
                         {&QLMUserPreferences::GetVentesParArticlesPrefs, &QLMUserPreferences::SetVentesParArticlesPrefs,
                          &QLMUserTotaux::GetSalesByArticle})
{
}

// The client set is a base of this very object and is handed to the sales base as its row set. It
// has to come first in the class's list of bases, because that list, not the order written here,
// decides which is built first.
QLMUserVentesParClients::QLMUserVentesParClients(QLMUserPreferences& group, bool isMain)
    : QLMUserClientsSet(group.GetTiersSet()),
      QLMUserVentesPar_T(group, kModuleId, static_cast<QLMUserClientsSet*>(this), Record::kClient, isMain,
                         kQLMUserVentesParClientsSlot,
                         {&QLMUserPreferences::GetVentesParClientsPrefs, &QLMUserPreferences::SetVentesParClientsPrefs,
                          &QLMUserTotaux::GetSalesByClient})
{
}
