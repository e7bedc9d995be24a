/*
 * Fills a grid of eighteen figures by month from the group totals and opens the detail behind a
 * cell. BeginCompute reads up to three blocks of months, the period and the two years before it,
 * and the cell methods then pick from those blocks, so it has to run before ComputeCellValue.
 * YearsBackOf ties a value line to its block for the marks, the values and the details alike. The
 * module supplies the period, the states shown, the currency and the display mode, which it loads
 * when built and, if registered, stores when destroyed.
 */
#include "business/analysis/QLMUserTdB.h"

#include "account/QLMModulePeriod.h"
#include "analyses/QLMUserDetailFilter.h"
#include "business/records/QLMUserTiersDetailFilters.h"
#include "core/CPAlerts.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "ui/tables/CPTableView.h"

namespace {

constexpr int16_t kRowTitles = 631;
constexpr int16_t kLineTexts = 350, kAmountText = 1, kCountText = 72;
// Indexed by years back: entry 0 is the period itself, entry 2 two years before.
constexpr int16_t kPeriodTexts[3] = {56, 58, 60};
// The group's colours: "Dépense", "Recette", then "Période N" to "Période N-2".
constexpr int16_t kExpenseColour = 1, kReceiptColour = 2, kPeriodColour = 8;

// The numbers are the grid's line numbers, counted from 1. The arrays below, the range tests such
// as line >= kChiffreAffaires and the titles of list 631 depend on this order, so a row added or
// moved has to be followed in all of them and in kRowCount.
enum Row : int16_t {
    kRecettes = 1, kDepenses, kEpargne, kSuivi, kSuiviCumule, kClients, kFournisseurs, kAssocies, kAutresTiers,
    kTousTiers, kEncoursClients, kEncoursFournisseurs, kDifferenceEncours, kChiffreAffaires, kTotalDevis,
    kDevisConcretises, kEncoursFactures, kEncoursEchues
};

// The shown states of a set; the outstanding rows never count cleared amounts.
double Shown(const ExtMontantSet& set, const QLMAnalyseSettings& s, bool cleared = true)
{
    // The pointe state needs both the setting and the row's consent, so cleared can take it away
    // but never add it.
    return QLMAnalyseShown(set.StateTotals(), s.prevu, s.engage, s.pointe && cleared);
}

// The category types of rows 1 to 4 and the third parties' of rows 6 to 12 (0: every one).
constexpr uint8_t kCategoryTypes[4] = {2, 1, 3, 0};
// Indexed by line - kClients. Row 11 gives index 5 and type 1, the same clients as row 6; the two
// rows differ only in the states they count.
constexpr uint8_t kTiersTypes[7] = {1, 2, 5, 4, 0, 1, 2};
// The documents of rows 14 to 18: kind, from a quote, unpaid, overdue.
struct SalesRow {
    uint8_t kind;
    bool fromQuote, unpaid, overdue;
};
// Indexed by line - kChiffreAffaires: row 16 gives index 2, the documents of kind 3 that come from
// a quote.
constexpr SalesRow kSalesRows[5] = {
    {3, false, false, false}, {1, false, false, false}, {3, true, false, false},
    {3, false, true, false},  {3, false, false, true},
};

} // namespace

// ---------------------------------------------------------------------------
// Rows

StringPtr QLMUserTdBRows::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor*)
{
    if (isExtra)
        *isExtra = IsBold(index);
    // Emptied first, so an index outside the eighteen rows returns an empty title.
    text[0] = 0;
    if (index >= 1 && index <= QLMUserTdBTable::kRowCount)
        GetAppListString(kRowTitles, index, text);
    return text;
}

bool QLMUserTdBRows::HasSeparator(int16_t index)
{
    return index == kClients || index == kEncoursClients || index == kChiffreAffaires || index == kEncoursFactures;
}

bool QLMUserTdBRows::IsBold(int16_t row)
{
    return row == kSuivi || row == kSuiviCumule || row == kTousTiers || row == kDifferenceEncours ||
           row == kChiffreAffaires || row == kEncoursEchues;
}

// ---------------------------------------------------------------------------
// Grid

QLMUserTdBTable::QLMUserTdBTable(QLMUserTdB& module) : QLMAnalyseTableBase(module), fModule(module)
{
    // Without group totals there is nothing to listen to, and BeginCompute then leaves its blocks
    // empty.
    if (QLMUserTotaux* totaux = module.GetTotaux())
        totaux->AddListener(this);
}

bool QLMUserTdBTable::IsTotalsSource(CPBroadcaster* broadcaster) const
{
    QLMUserTotaux* totaux = fModule.GetTotaux();
    // The cast compares the two as CPBroadcaster addresses, and the null test keeps a null
    // broadcaster from matching absent totals.
    return totaux && broadcaster == static_cast<CPBroadcaster*>(totaux);
}

bool QLMUserTdBTable::RefreshesOn(int32_t totalsCode) const
{
    return totalsCode == kTotoRecomputed || totalsCode == kTotoCompteLoaded ||
           totalsCode == kTotoTableauDeBordChanged;
}

int16_t QLMUserTdBTable::YearsBackOf(int16_t k) const
{
    const int16_t mode = fModule.GetDisplayMode();
    if (k < 1 || k > QLMUserTdB::LineCount(mode))
        return -1;
    // Modes 3 and 4 give each line its own year, so k = 3 in mode 4 reads two years back. In mode
    // 2 both lines read the period itself and differ only in showing an amount or a count.
    return mode >= 3 ? int16_t(k - 1) : int16_t(0);
}

void QLMUserTdBTable::GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour)
{
    text[0] = 0;
    const int16_t mode = fModule.GetDisplayMode();
    const int16_t back = YearsBackOf(k);
    if (back < 0)
        return;
    if (mode <= 2) {
        GetAppListString(kLineTexts, k == 2 ? kCountText : kAmountText, text);
        return;
    }
    GetAppListString(kLineTexts, kPeriodTexts[back], text);
    QLMAnalyseResolveColour(fModule.GetAnalyseGroup(), int16_t(kPeriodColour + back), colour);
}

unsigned char QLMUserTdBTable::GetCellMarkChar(int16_t k, RGBColor* colour)
{
    const int16_t mode = fModule.GetDisplayMode();
    const int16_t back = YearsBackOf(k);
    if (back < 0)
        return 0;
    if (mode == 1)
        return ' ';
    if (mode == 2)
        return k == 2 ? 'Q' : 'M';
    QLMAnalyseResolveColour(fModule.GetAnalyseGroup(), int16_t(kPeriodColour + back), colour);
    return back == 0 ? 'N' : back == 1 ? '1' : '2';
}

void QLMUserTdBTable::BeginCompute()
{
    const int16_t years = fModule.GetDisplayMode() >= 3 ? 3 : 1;
    uint16_t fm = 0, fy = 0, lm = 0, ly = 0;
    fModule.GetPeriod().GetStartMonth(fm, fy);
    fModule.GetPeriod().GetEndMonth(lm, ly);
    QLMUserTotaux* totaux = fModule.GetTotaux();
    for (int16_t back = 0; back < 3; ++back) {
        Block& block = fBlocks[back];
        // Cleared even when it is not read again, so that going from mode 4 to mode 1 leaves no
        // figures of earlier years behind.
        block = Block();
        // The same months, moved by whole years: with back = 1, month 11 of year Y to month 2 of Y
        // + 1 becomes month 11 of Y - 1 to month 2 of Y.
        if (totaux && back < years)
            totaux->GetDashboard(fm, uint16_t(fy - back), lm, uint16_t(ly - back), block.months, block.sum);
    }
}

double QLMUserTdBTable::RowValue(int16_t row, const TdBTotalItem& item) const
{
    const QLMAnalyseSettings& s = fModule.GetSettings();
    switch (row) {
    case kRecettes: return Shown(item.receipts, s);
    case kDepenses: return Shown(item.expenses, s);
    case kEpargne: return Shown(item.savings, s);
    case kSuivi: return Shown(item.allCategorised, s);
    case kClients: return Shown(item.clients, s);
    case kFournisseurs: return Shown(item.suppliers, s);
    case kAssocies: return Shown(item.partners, s);
    case kAutresTiers: return Shown(item.otherThirdParties, s);
    case kTousTiers: return Shown(item.allWithThirdParty, s);
    case kEncoursClients: return Shown(item.clients, s, false);
    case kEncoursFournisseurs: return Shown(item.suppliers, s, false);
    // The two are added with their signs: 500 for the clients and -200 for the suppliers give 300.
    case kDifferenceEncours: return Shown(item.clients, s, false) + Shown(item.suppliers, s, false);
    case kChiffreAffaires: return item.invoiceTotal;
    case kTotalDevis: return item.quoteTotal;
    // A percentage of amounts: 3000 converted out of 4000 quoted gives 75. Without quotes it is 0,
    // which avoids a division by zero.
    case kDevisConcretises: return item.quoteTotal == 0 ? 0 : item.convertedQuoteTotal * 100 / item.quoteTotal;
    case kEncoursFactures: return item.unpaidTotal;
    case kEncoursEchues: return item.overdueTotal;
    // Row 5, the running sum, has no field of its own and ends here with 0; ComputeCellValue adds
    // it up from the kSuivi values.
    default: return 0;
    }
}

// Rows before the sales figures have no count and give 0. For the converted share, 2 quotes out of
// 3 give 200 / 3, shown as 66.
double QLMUserTdBTable::CountValue(int16_t row, const TdBTotalItem& item) const
{
    switch (row) {
    case kChiffreAffaires: return double(item.invoiceCount);
    case kTotalDevis: return double(item.quoteCount);
    // A whole percentage, truncated.
    case kDevisConcretises: return item.quoteCount == 0 ? 0 : double(item.convertedQuoteCount * 100 / item.quoteCount);
    case kEncoursFactures: return double(item.unpaidCount);
    case kEncoursEchues: return double(item.overdueCount);
    default: return 0;
    }
}

int16_t QLMUserTdBTable::ColourIndex(int16_t k, double value) const
{
    // With several years on show the line's year decides the colour, 8 to 10, and the sign no
    // longer matters. The floor at 0 keeps the -1 of an invalid line from giving 7, which is no
    // period's colour.
    if (fModule.GetDisplayMode() >= 3)
        return int16_t(kPeriodColour + std::max<int16_t>(YearsBackOf(k), 0));
    return value < 0 ? kExpenseColour : kReceiptColour;
}

double QLMUserTdBTable::ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor*, uint8_t*, uint8_t*)
{
    const int16_t back = YearsBackOf(k);
    if (back < 0 || line < 1 || line > kRowCount)
        return 0;
    const Block& block = fBlocks[back];
    const int16_t months = fModule.GetMonthCount();
    const bool counts = fModule.GetDisplayMode() == 2 && k == 2;
    // Only the sales rows have counts, so the second line of mode 2 stays at 0 above them.
    if (counts && line < kChiffreAffaires)
        return 0;
    const auto value = [&](const TdBTotalItem& item) { return counts ? CountValue(line, item) : RowValue(line, item); };
    double result = 0;
    if (column >= 1 && column <= months) {
        // The block may hold fewer months than the grid has columns, as it does without group
        // totals. Leaving here also keeps the running sum below within the vector, since it reads
        // every month up to this column.
        if (size_t(column) > block.months.size())
            return 0;
        if (line == kSuiviCumule) {
            // Each cell adds up again from the first month, so cells can be asked for in any
            // order. Results of 100, -30 and 50 show as 100, 70 and 120.
            for (int16_t c = 1; c <= column; ++c)
                result += RowValue(kSuivi, block.months[size_t(c - 1)]);
        } else {
            result = value(block.months[size_t(column - 1)]);
        }
    } else if (column == months + 1 || column == months + 2) {
        // The first column after the months is the total, the second the average: a total of 2400
        // over twelve months gives 200. A running sum has neither, so row 5 shows 0 in both.
        result = line == kSuiviCumule ? 0 : value(block.sum);
        if (column == months + 2)
            result = months < 1 ? 0 : result / months;
    } else {
        return 0;
    }
    // Counts and percentages are not money and must not go through the currency conversion.
    if (counts || line == kDevisConcretises)
        return result;
    return fModule.ConvertFromMain(result);
}

double QLMUserTdBTable::GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                     uint8_t* align)
{
    // ComputeCellValue leaves colour and style alone, so both are set here, after the base call,
    // because the colour may depend on the sign of the value.
    const double value = CPTable::GetCellValue(line, column, k, colour, style, align);
    QLMAnalyseResolveColour(fModule.GetAnalyseGroup(), ColourIndex(k, value), colour);
    if (style && (column == fModule.GetMonthCount() + 1 || QLMUserTdBRows::IsBold(line)))
        *style = kAnalyseEmphasised;
    return value;
}

double QLMUserTdBTable::ComputeValue(int16_t line, int16_t column, int16_t k)
{
    // The blocks may be empty or belong to another mode or period when one value is asked for
    // outside a fill, so they are read again. This replaces the blocks the whole table uses.
    BeginCompute();
    return ComputeCellValue(line, column, k, nullptr, nullptr, nullptr);
}

QLMDetailFilter* QLMUserTdBTable::CreateCellDetailFilter(int16_t line, int16_t column, int16_t k, bool act)
{
    const int16_t mode = fModule.GetDisplayMode();
    // k = 0 stands for the whole cell and is taken as the period itself, also in the modes that
    // show earlier years.
    const int16_t back = k >= 1 ? YearsBackOf(k) : int16_t(0);
    const int16_t months = fModule.GetMonthCount();
    if (back < 0 || line < 1 || line > kRowCount || column < 1 || column > months + 2)
        return nullptr;
    // Row 13 joins clients and suppliers, which the single type of a third party filter below
    // cannot express.
    if (line == kDifferenceEncours) {
        CPBeep();
        return nullptr;
    }
    const bool monthColumn = column <= months;
    const int32_t shift = mode >= 3 ? -12 * back : 0;
    int16_t month = 0, year = 0, firstMonth = 0, firstYear = 0, lastMonth = 0, lastYear = 0;
    // month and year are used for month columns only; for the total and the average this offset
    // lies past the period, and the first and last months below serve instead.
    QLMAnalyseMonthAt(fModule.GetPeriod(), shift + column - 1, month, year);
    QLMAnalyseMonthAt(fModule.GetPeriod(), shift, firstMonth, firstYear);
    QLMAnalyseMonthAt(fModule.GetPeriod(), shift + months - 1, lastMonth, lastYear);
    if (line >= kChiffreAffaires) {
        // Sales rows open their documents as a side effect and still return null, so a null result
        // does not mean that nothing happened. The total and average columns open nothing.
        if (act && monthColumn) {
            const SalesRow& row = kSalesRows[line - kChiffreAffaires];
            QLMFacturesQuickFilter documents;
            documents.kind = row.kind;
            documents.quotedOnly = row.fromQuote;
            documents.unpaid = row.unpaid;
            documents.overdue = row.overdue;
            documents.fromMonth = documents.toMonth = month;
            documents.fromYear = documents.toYear = uint16_t(year);
            fModule.OpenSalesDocuments(documents);
        }
        return nullptr;
    }
    const QLMAnalyseSettings& s = fModule.GetSettings();
    // One bit for each state: prevu 1, engage 2, pointe 4, so prevu with pointe gives 5.
    int16_t states = int16_t((s.prevu ? 1 : 0) | (s.engage ? 2 : 0) | (s.pointe ? 4 : 0));
    // The mask drops the pointe bit, as RowValue does for these two rows, to keep the detail in
    // line with the figure: 7 becomes 3.
    if (line == kEncoursClients || line == kEncoursFournisseurs)
        states &= 3;
    QLMUserPreferences& group = fModule.GetGroup();
    constexpr bool kSplitTva = true;
    constexpr uint8_t kSign = 2, kBasis = 0;
    if (line <= kSuiviCumule) {
        // kCategoryTypes has four entries and row 5 would read index 4, past its end, hence the
        // test before the lookup.
        const uint8_t type = line == kSuiviCumule ? 0 : kCategoryTypes[line - 1];
        if (line == kSuiviCumule) {
            if (!monthColumn)
                return nullptr;
            // The detail of a running sum goes from the first month to the cell's own: column 3
            // covers three months.
            return new QLMUserBilanCatsMonthsDetailFilter(group, kSplitTva, states, kSign, firstMonth, firstYear,
                                                          month, year, type, kBasis);
        }
        if (monthColumn)
            return new QLMUserBilanCatsMonthDetailFilter(group, kSplitTva, states, kSign, type, month, year, kBasis);
        return new QLMUserBilanCatsMonthsDetailFilter(group, kSplitTva, states, kSign, firstMonth, firstYear,
                                                      lastMonth, lastYear, type, kBasis);
    }
    // Rows 13 and above have already left, so only rows 6 to 12 arrive here and the index stays
    // between 0 and 6.
    const uint8_t type = kTiersTypes[line - kClients];
    if (monthColumn)
        return new QLMUserTiersAllTiersMonthDetailFilter(group, kSplitTva, states, kSign, kBasis, type, month, year);
    return new QLMUserTiersAllTiersMonthsDetailFilter(group, kSplitTva, states, kSign, kBasis, firstMonth, firstYear,
                                                      lastMonth, lastYear, type);
}

CPCellViewer* QLMUserTdBTable::GetCellViewer(int16_t line, int16_t column, int16_t k, bool act)
{
    return CreateCellDetailFilter(line, column, k, act);
}

// ---------------------------------------------------------------------------
// Module

QLMUserTdB::QLMUserTdB(QLMUserPreferences& group, bool registered)
    : QLMUserModedAnalyse(group, kModuleKind, kModuleId, registered, QLMUserModuleSlot::kTableauDeBord, 4, &LineCount),
      fTable(*this),
      fTopLeft(&fTable), fColumns(&fTable, *this), fRows(&fTable)
{
    // fTable is declared before the headers that take its address, so it is built first and
    // destroyed last; it learns of its headers only here.
    fTable.SetRowHeader(&fRows);
    fTable.SetColumnHeader(&fColumns);
    QLMUserTdBPrefs prefs;
    group.GetTdBPrefs(prefs);
    // The record is kept as read because GetPrefs starts from it: the fields it does not set
    // itself keep the values they had.
    fKept.Take(prefs);
    fSettings.devise = prefs.Get(QLMUserTdBPrefs::devise);
    fSettings.prevu = prefs.Get(QLMUserTdBPrefs::showPrevu) != 0;
    fSettings.engage = prefs.Get(QLMUserTdBPrefs::showEngage) != 0;
    fSettings.pointe = prefs.Get(QLMUserTdBPrefs::showPointe) != 0;
    fSettings.cumul = prefs.Get(QLMUserTdBPrefs::showCumul);
    fSettings.summary = prefs.Get(QLMUserTdBPrefs::showMoyenne) != 0;
    TakeMode(prefs.Get(QLMUserTdBPrefs::displayMode));
    const PeriodRec stored = prefs.Get(QLMUserTdBPrefs::period);
    // A stored period counts only when both ends are set; otherwise fPeriod stays as it was.
    if (stored.begin != 0 && stored.end != 0)
        fPeriod = CPMonthPeriod(stored.begin, stored.end);
    QLMModule::SetCurrency(fSettings.devise);
    // Comes last, once the settings, the mode, the currency and the period are in place.
    PeriodChanged();
}

QLMUserTdB::~QLMUserTdB()
{
    // An unregistered instance leaves the group's record alone. Called from a destructor,
    // StoreSettings runs in this class's version even for a derived object, so an override further
    // down would not be reached.
    if (IsRegistered())
        StoreSettings();
}

QLMUserTdBPrefs QLMUserTdB::GetPrefs() const
{
    QLMUserTdBPrefs prefs = fKept.Read();
    prefs.Set(QLMUserTdBPrefs::devise, fSettings.devise);
    prefs.Set(QLMUserTdBPrefs::showPrevu, uint8_t(fSettings.prevu));
    prefs.Set(QLMUserTdBPrefs::showEngage, uint8_t(fSettings.engage));
    prefs.Set(QLMUserTdBPrefs::showPointe, uint8_t(fSettings.pointe));
    prefs.Set(QLMUserTdBPrefs::showCumul, fSettings.cumul);
    prefs.Set(QLMUserTdBPrefs::showMoyenne, uint8_t(fSettings.summary));
    prefs.Set(QLMUserTdBPrefs::displayMode, GetDisplayMode());
    prefs.Set(QLMUserTdBPrefs::period, PeriodRec{fPeriod.GetStart(), fPeriod.GetEnd()});
    return prefs;
}

void QLMUserTdB::StoreSettings()
{
    fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetTdBPrefs, &QLMUserPreferences::SetTdBPrefs, GetPrefs());
}

QLMUserTotaux* QLMUserTdB::GetTotaux() const { return GetGroup().GetTotaux(); }

int16_t QLMUserTdB::LineCount(int16_t mode)
{
    switch (mode) {
    case 2:
    case 3: return 2;
    case 4: return 3;
    default: return 1;
    }
}

void QLMUserTdB::OpenSalesDocuments(const QLMFacturesQuickFilter& documents)
{
    // The cast gives null when the module is absent or of another type, and the request is then
    // dropped without a message.
    if (auto* factures = dynamic_cast<QLMUserFactures*>(QLMGetUserModule(GetGroup(), QLMUserModuleSlot::kFactures)))
        factures->SetQuickFilter(documents);
}

namespace {

// Returns 0 for a command that is no mode of the dashboard, which both callers use as their test.
int16_t TdBModeOf(CPCommandID command)
{
    switch (command) {
    case QLMUserTdB::kAmountsCommand: return 1;
    case QLMUserTdB::kAmountsAndCountsCommand: return 2;
    case QLMUserTdB::kPeriodsN1Command: return 3;
    case QLMUserTdB::kPeriodsN2Command: return 4;
    default: return 0;
    }
}

// The frame's modes 2 and 3 are not the dashboard's.
bool IsForeignModeCommand(CPCommandID command) { return command == 9101 || command == 9102; }

} // namespace

bool QLMUserTdB::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Tested first, so that the frame does not see the commands that have a meaning of their own
    // here.
    if (const int16_t mode = TdBModeOf(command)) {
        enabled = true;
        marked = GetDisplayMode() == mode;
        return true;
    }
    // 9101 and 9102 go past QLMUserAnalyse, which would treat them as its own modes. DoCommand has
    // to route commands in the same way, or a menu item's state and its action would disagree.
    if (IsForeignModeCommand(command))
        return QLMUserModule::GetCommandStatus(command, enabled, marked);
    return QLMUserAnalyse::GetCommandStatus(command, enabled, marked);
}

bool QLMUserTdB::DoCommand(CPCommandID command)
{
    if (const int16_t mode = TdBModeOf(command)) {
        SetDisplayMode(mode);
        return true;
    }
    if (IsForeignModeCommand(command))
        return QLMUserModule::DoCommand(command);
    return QLMUserAnalyse::DoCommand(command);
}
