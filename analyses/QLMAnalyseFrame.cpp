/*
 * Computes and presents the cells of an analysis table of resources by month, and runs the frame
 * that holds its period, line mode and summary choice. Free functions first turn a mode (1 to 5)
 * and a value line k (from 1) into labels, colours, state amounts, a sign and a year shift. The
 * frame stores a setting, calls SettingsChanged, then tells the table and its headers to refresh,
 * so whatever they read back is already current. For a cell, BeginComputeLine loads the row's
 * totals and objective into slots, CellVector picks the amounts from them, and ComputeCellValue
 * adds the shown states and converts the currency. CreateCellDetailFilter goes the other way and
 * turns a cell into the month range, states and sign behind it, so both paths must agree on the
 * same mode rules.
 */
#include "analyses/QLMAnalyseFrame.h"

#include "account/QLMTotaux.h"
#include "analyses/QLMDetailFilter.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPFormula.h"
#include "core/CPFunctionsProvider.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/CPRecordDates.h"
#include "records/Categorie.h"
#include "storage/CPResourceSet.h"
#include "ui/CPAskNumber.h"
#include "ui/CPWindow.h"
#include "ui/tables/CPTableSelection.h"
#include "ui/tables/CPTableView.h"

#include <string>

namespace {

constexpr int16_t kLineTexts = 350;
constexpr int16_t kQuestions = 353;
constexpr int16_t kObjectiveQuestion = 58;
constexpr int16_t kCountQuestion = 57;
constexpr int16_t kTitles = 360;
constexpr int16_t kSummaryTexts = 375;
constexpr int16_t kHTText = 48, kTTCText = 50;
constexpr int16_t kAverageText = 71, kObjectiveText = 72, kGapText = 73;
constexpr int32_t kViewChanged = 11;

// Labels (list 350) and marks of the value lines, by mode.
struct LineMark {
    int16_t label;
    unsigned char mark;
    int16_t colour;
};
// Indexed by mode - 1, then k - 1. The zero entries pad modes with fewer than three value lines;
// MarkOf stops at QLMAnalyseLineCount, so the number of filled entries in a row has to match the
// count given there for that mode.
constexpr LineMark kMarks[5][3] = {
    {{1, ' ', 0}, {0, 0, 0}, {0, 0, 0}},
    {{4, 'D', 1}, {7, 'R', 2}, {0, 0, 0}},
    {{22, '?', 3}, {25, 0xA5, 4}, {28, 0xC3, 5}}, // "•" and "√" in the application's charset
    {{56, 'N', 8}, {58, '1', 9}, {0, 0, 0}},
    {{56, 'N', 8}, {58, '1', 9}, {60, '2', 10}},
};

const LineMark* MarkOf(int16_t mode, int16_t k)
{
    // The mode is tested here as well, because QLMAnalyseLineCount answers 1 for an unknown mode
    // and would let k = 1 through to an index outside the table.
    if (mode < 1 || mode > 5 || k < 1 || k > QLMAnalyseLineCount(mode))
        return nullptr;
    return &kMarks[mode - 1][k - 1];
}

// Wraps a single amount, such as an objective, as a total with one cleared operation, so that it
// can go through QLMAnalyseStateVector like the totals read from the books.
ExtMontantSet ClearedAmount(double amount)
{
    ExtMontantSet set{};
    set.Add(kOpPointe, amount > 0, amount);
    return set;
}

} // namespace

int16_t QLMAnalyseLineCount(int16_t mode)
{
    switch (mode) {
    case 2:
    case 4: return 2;
    case 3:
    case 5: return 3;
    default: return 1;
    }
}

MontantSet QLMAnalysePlainVector(const ExtMontantSet& item) { return item.StateTotals(); }

MontantSet QLMAnalyseStateVector(const ExtMontantSet& item, int16_t mode, int16_t k)
{
    if (k < 1 || k > QLMAnalyseLineCount(mode))
        return {};
    switch (mode) {
    case 2: return k == 1 ? item.depense : item.recette;
    case 3: {
        const MontantSet plain = item.StateTotals();
        return {k == 1 ? plain.prevu : 0.0, k == 2 ? plain.engage : 0.0, k == 3 ? plain.pointe : 0.0};
    }
    default: return item.StateTotals();
    }
}

int16_t QLMAnalyseYearsBack(int16_t mode, int16_t k)
{
    return (mode == 4 || mode == 5) && (k == 2 || k == 3) ? int16_t(k - 1) : int16_t(0);
}

int16_t QLMAnalyseStateMask(int16_t mode, int16_t k, bool prevu, bool engage, bool pointe)
{
    const bool byState = mode == 3 && k >= 1;
    int16_t mask = 0;
    if (prevu && (!byState || k == 1))
        mask |= 1;
    if (engage && (!byState || k == 2))
        mask |= 2;
    if (pointe && (!byState || k == 3))
        mask |= 4;
    return mask;
}

// Mirrors the split made by QLMAnalyseStateVector in mode 2: 0 goes with the depense line, 1 with
// the recette line, and 2 leaves both in. The whole cell, k = 0, gets 2 even in mode 2.
uint8_t QLMAnalyseSign(int16_t mode, int16_t k)
{
    if (mode == 2 && k == 1)
        return 0;
    if (mode == 2 && k == 2)
        return 1;
    return 2;
}

double QLMAnalyseShown(const MontantSet& vector, bool prevu, bool engage, bool pointe)
{
    return (prevu ? vector.prevu : 0.0) + (engage ? vector.engage : 0.0) + (pointe ? vector.pointe : 0.0);
}

void QLMAnalyseMarkText(int16_t mode, int16_t k, StringPtr out)
{
    // An empty string is written first, so that a mode or line without a mark leaves a valid empty
    // text rather than the caller's old contents.
    out[0] = 0;
    if (const LineMark* mark = MarkOf(mode, k))
        GetAppListString(kLineTexts, mark->label, out);
}

unsigned char QLMAnalyseMarkChar(int16_t mode, int16_t k)
{
    const LineMark* mark = MarkOf(mode, k);
    return mark ? mark->mark : 0;
}

int16_t QLMAnalyseValueColour(int16_t mode, int16_t k, double value)
{
    // Only mode 1 looks at the value: -0.01 gives index 1, and 0 gives index 2. In the other modes
    // the colour identifies the line, whatever its amount.
    if (mode == 1)
        return value < 0 ? 1 : 2;
    const LineMark* mark = MarkOf(mode, k);
    return mark ? mark->colour : 0;
}

// The 0 passed as the value has no effect, since mode 1, the one mode that would test it, is
// answered before the call.
int16_t QLMAnalyseLabelColour(int16_t mode, int16_t k) { return mode == 1 ? int16_t(0) : QLMAnalyseValueColour(mode, k, 0); }

void QLMAnalyseResolveColour(const QLMCompteGroup* group, int16_t index, RGBColor* out)
{
    CPRGBColor colour;
    if (out && index != 0 && group && group->GetColorInfo(index, colour))
        *out = colour;
}

void QLMAnalyseValueColourOf(const QLMAnalyseFrame& frame, int16_t k, double value, RGBColor* out)
{
    QLMAnalyseResolveColour(frame.GetAnalyseGroup(), QLMAnalyseValueColour(frame.GetLineMode(), k, value), out);
}

void QLMAnalyseLabelColourOf(const QLMAnalyseFrame& frame, int16_t k, RGBColor* out)
{
    QLMAnalyseResolveColour(frame.GetAnalyseGroup(), QLMAnalyseLabelColour(frame.GetLineMode(), k), out);
}

void QLMAnalyseDefaultFormat(const QLMCompteGroup* group, int16_t& decimals, bool& grouping)
{
    // The cast yields null for a null group as well as for one that is not a user's preferences,
    // so the decimals come from the analysis setting, else from the group, else are 2.
    const auto* user = dynamic_cast<const QLMUserPreferences*>(group);
    decimals = user ? user->GetAnalysisDecimals() : group ? group->GetDecimals() : int16_t(2);
    grouping = group && group->UsesThousandsSeparator();
}

void QLMAnalyseTitle(int16_t item, ConstStringPtr name, bool showsVat, bool ttc, StringPtr out)
{
    GetAppListString(kTitles, item, out);
    CPReplaceParam(out, '1', name);
    if (!showsVat)
        return;
    Str255 suffix;
    GetAppListString(kSummaryTexts, ttc ? kTTCText : kHTText, suffix);
    std::string text(CPPStringView(out));
    // The suffix is added after the name has replaced its parameter, so the replacement never runs
    // over the suffix text.
    text += " - ";
    text += CPPStringView(suffix);
    CPSetPString(out, text);
}

void QLMAnalyseRecordText(int16_t texts, int16_t item, ConstStringPtr name, StringPtr out)
{
    GetAppListString(texts, item, out);
    CPReplaceParam(out, '1', name);
}

bool QLMAnalyseAskNewName(int16_t texts, CPResourceSet& set, ResID id, StringPtr name)
{
    set.GetResourceName(id, name);
    // The current name is already in the buffer when the question is asked. The first byte of a
    // Pascal string is its length, so name[0] refuses an empty answer.
    return CPAskTextFromList(texts, kAnalyseRenamePrompt, name) && name[0];
}

void QLMAnalyseMergeRecords(CPResourceSet& set, const std::vector<ResID>& ids, ResID chosen,
                            const std::function<void(ResID)>& replace)
{
    for (ResID id : ids) {
        // The chosen record is kept even when it is among the ids. The presence test also covers
        // an id listed twice: its first pass deletes the record and the second skips it.
        if (id == chosen || !set.HasResource(id))
            continue;
        // Runs before the deletion, so the record is still in the set while its uses are moved to
        // the chosen one.
        replace(id);
        set.DeleteResource(id);
    }
}

void QLMAnalyseMonthTitle(int16_t month, int16_t year, StringPtr out)
{
    CPGetMonthName(month, out);
    std::string text(CPPStringView(out));
    char digits[4];
    // Pads to two digits, so 2005 gives "05" and not "5".
    std::snprintf(digits, sizeof(digits), "%02d", int(year % 100));
    text += ' ';
    text += digits;
    CPSetPString(out, text);
}

void QLMAnalyseMonthAt(const CPMonthPeriod& period, int32_t offset, int16_t& month, int16_t& year)
{
    uint16_t m = 0, y = 0;
    period.GetStartMonth(m, y);
    // Months are counted from year 0 with January as 0, so that adding an offset carries over the
    // year end in both directions. From November 2025 with offset 3: 2025 * 12 + 10 + 3 = 24313,
    // which divides into year 2026 with remainder 1, that is February. An offset of -12 gives
    // November 2024.
    const int32_t index = int32_t(y) * 12 + (m - 1) + offset;
    year = int16_t(index / 12);
    month = int16_t(index % 12 + 1);
}

void QLMClassifyCategories(QLMTotaux& totaux, CPResourceSet& rows, CPResourceSet& categories, CPDate today)
{
    int16_t month = 0, year = 0;
    // The range runs from 24 months back to 1 month back, both included, and so leaves out the
    // current month. For a day in March 2026 it is March 2024 to February 2026.
    QLMAnalyseMonthAt(CPMonthPeriod(today, today), -24, month, year);
    int16_t lastMonth = 0, lastYear = 0;
    QLMAnalyseMonthAt(CPMonthPeriod(today, today), -1, lastMonth, lastYear);
    for (int16_t i = 1; i <= rows.CountResources(); ++i) {
        const ResID id = rows.GetIdAtIndex(i, true);
        Categorie categorie;
        InitCategorie(categorie);
        // A type other than 0 has been decided already and is left alone, which makes a second run
        // harmless to it; a row whose record cannot be read is passed over too.
        if (!categories.TryReadResource(id, &categorie, int32_t(sizeof(categorie))) ||
            categorie.Get(Categorie::type) != 0)
            continue;
        CPArray_T<CatTotalItem> items;
        ExtMontantSet total{};
        totaux.GetCategorieTotalsByMonth(id, uint16_t(month), uint16_t(year), uint16_t(lastMonth),
                                         uint16_t(lastYear), items, total);
        // The test is strict, so a category with no operations in the range totals 0 and becomes
        // type 1. It will not be looked at again, as its type is no longer 0.
        categorie.Set(Categorie::type, uint8_t(total.Total() > 0 ? 2 : 1));
        categories.WriteResource(id, &categorie, int32_t(sizeof(categorie)));
    }
}

// ---------------------------------------------------------------------------
// Frame

QLMAnalyseFrame::QLMAnalyseFrame(QLMModule& module) : fModule(module)
{
    // The calendar year is the starting period. QLMReadAnalysePrefs replaces it only when both
    // stored dates are non-zero, so this one remains for a record without a period.
    const uint16_t year = uint16_t(CPGetYear(RecordCurrentDate()));
    fPeriod = CPMonthPeriod(1, year, 12, year);
}

// Passing null takes the module off the view's listeners, so the view keeps no pointer to it from
// here.
QLMAnalyseFrame::~QLMAnalyseFrame() { SetTableView(nullptr); }

void QLMAnalyseFrame::SetLineMode(int16_t mode)
{
    if (mode < 1 || mode > 5)
        return;
    // Stored before any refresh, because the table asks GetLineMode again for its marks, colours
    // and amounts. A mode outside 1 to 5 changes nothing and notifies nobody.
    fSettings.mode = mode;
    SettingsChanged();
    if (fView)
        fView->SetValueLineCount(QLMAnalyseLineCount(mode));
    GetAnalyseTable().ContentsChanged();
    LinesModeChanged();
}

void QLMAnalyseFrame::SetPeriod(const CPMonthPeriod& period)
{
    fPeriod = period;
    SettingsChanged();
    RefreshAfterPeriod(true);
}

void QLMAnalyseFrame::SetTableView(CPTableView* view)
{
    // The old view is released before the new one is kept; otherwise the module would go on
    // receiving its messages. Setting the same view again removes and adds the listener once, so
    // it is not registered twice by this call.
    if (fView)
        fView->RemoveListener(&fModule);
    fView = view;
    if (fView) {
        fView->AddListener(&fModule);
        // An analysis's figures are read whole, however large.
        fView->FitColumnsToFigures();
    }
}

void QLMAnalyseFrame::ObjectiveRefused(int16_t) { CPBeep(); }

bool QLMAnalyseFrame::EditObjective(CPResourceSet& set, ResID id)
{
    if (id == 0 || !set.HasResource(id))
        return false;
    const QLMCompteGroup* group = GetAnalyseGroup();
    Str255 value, question, name;
    CPNumberToPString(value, group ? group->GetDecimals() : int16_t(2), group && group->UsesThousandsSeparator(),
                      ReadObjective(id));
    GetAppListString(kQuestions, kObjectiveQuestion, question);
    set.GetResourceName(id, name);
    CPReplaceParam(question, '1', name);
    if (!CPAskText(question, value))
        return false;
    CPStandardFunctions functions;
    // The answer is evaluated as a formula and not read as a plain number. On an error the stored
    // objective is untouched, and the position of the error goes to ObjectiveRefused, which a
    // module can override; here it just beeps.
    double objective = 0;
    int16_t error = 0, position = 0, length = 0;
    if (!CPEvaluateFormula(value, &functions, objective, error, position, length)) {
        ObjectiveRefused(position);
        return false;
    }
    WriteObjective(id, objective);
    return true;
}

bool QLMAnalyseFrame::AskCount(int32_t& count) { return CPAskNumberFromList(kQuestions, kCountQuestion, count); }

void QLMAnalyseFrame::AskMonthCount()
{
    int32_t count = fPeriod.GetMonthCount();
    // The count is checked against the period before anything is changed. SetMonthCount itself
    // makes no such test, so a caller that goes straight to it must pass a count that fits.
    if (AskCount(count) && QLMMonthCountFits(fPeriod, count))
        SetMonthCount(count);
}

void QLMAnalyseFrame::SetMonthCount(int32_t count)
{
    fPeriod.SetMonthCount(count);
    SettingsChanged();
    // Changing the length alters the month columns but asks for no refresh of the rows header,
    // unlike SetPeriod.
    RefreshAfterPeriod(false);
}

uint16_t QLMAnalyseFrame::GetKeyModifiers() const { return CPGetCurrentKeyModifiers(); }

void QLMAnalyseFrame::RefreshAfterPeriod(bool rows)
{
    CPTable& table = GetAnalyseTable();
    // Headers are refreshed before the contents, since the number of columns may have changed, and
    // the PeriodChanged hook runs last, once the table has been told of everything.
    table.HeaderChanged(&GetAnalyseColumns());
    if (rows)
        table.HeaderChanged(&GetAnalyseRows());
    table.ContentsChanged();
    PeriodChanged();
}

bool QLMAnalyseFrame::GetSelectedRecord(CPResourceSet* set, bool rowsHeader, ResID& out) const
{
    const std::vector<int16_t> items = GetSelectedItems(rowsHeader);
    // The lines after the set's records, such as Total and Cumul, can be selected as well; their
    // index is above CountResources and gives no record.
    if (items.empty() || !set || items.front() < 1 || items.front() > set->CountResources())
        return false;
    out = set->GetIdAtIndex(items.front(), true);
    return out != 0;
}

std::vector<ResID> QLMAnalyseFrame::GetSelectedRecords(CPResourceSet* set, bool rowsHeader) const
{
    std::vector<ResID> ids;
    if (!set)
        return ids;
    for (int16_t index : GetSelectedItems(rowsHeader))
        if (index >= 1 && index <= set->CountResources())
            ids.push_back(set->GetIdAtIndex(index, true));
    return ids;
}

void QLMAnalyseFrame::ShowWindowTitle(ConstStringPtr title) const
{
    fModule.SetOwnWindowTitle(title);
}

std::vector<int16_t> QLMAnalyseFrame::GetSelectedItems(bool rowsHeader) const
{
    std::vector<int16_t> items;
    const CPTableSelection* selection = fView ? fView->GetSelection() : nullptr;
    if (!selection)
        return items;
    // Transposed, the table's rows are the view's columns.
    const bool swapped = fView->AreRowsAndColumnsSwapped();
    // The inequality works as an exclusive or: asking for the rows of a transposed table (true,
    // true) reads the view's columns, and asking for its columns (false, true) reads the view's
    // lines. A selection of the other kind gives an empty list.
    const uint8_t wanted = rowsHeader != swapped ? kCPTableSelectLines : kCPTableSelectColumns;
    if (selection->GetKind() != wanted)
        return items;
    for (int16_t i = 1; i <= selection->CountItems(); ++i) {
        CPTableSelectionItem item;
        selection->GetItem(i, item);
        items.push_back(item.GetIndex(wanted));
    }
    return items;
}

bool QLMAnalyseFrame::IsTableViewChange(CPBroadcaster* broadcaster, OSType code, int32_t subCode) const
{
    return code == kCPTableViewMessage && subCode == kViewChanged && fView &&
           broadcaster == static_cast<CPBroadcaster*>(fView);
}

bool QLMAnalyseFrame::GetFrameCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (QLMGetPeriodCommandStatus(command, fPeriod, enabled, marked))
        return true;
    if (command >= kAnalyseFirstModeCommand && command < kAnalyseFirstModeCommand + 5) {
        // Command 9102 stands for mode 9102 - 9100 + 1 = 3. For these commands and the summary
        // one, enabled is left as the caller set it.
        marked = fSettings.mode == int16_t(command - kAnalyseFirstModeCommand + 1);
        return true;
    }
    if (command == kAnalyseSummaryCommand) {
        marked = fSettings.summary;
        return true;
    }
    return false;
}

bool QLMAnalyseFrame::DoFrameCommand(CPCommandID command)
{
    // The period command works directly on fPeriod and reports what it did. moved decides whether
    // the rows header is refreshed too; the command counts as handled even when it changed
    // nothing.
    if (bool changed = false, moved = false;
        QLMDoPeriodCommand(command, fPeriod, GetKeyModifiers(), changed, moved)) {
        if (changed) {
            SettingsChanged();
            RefreshAfterPeriod(moved);
        }
        return true;
    }
    if (command >= kAnalyseFirstModeCommand && command < kAnalyseFirstModeCommand + 5) {
        SetLineMode(int16_t(command - kAnalyseFirstModeCommand + 1));
        return true;
    }
    if (command == kAnalyseSummaryCommand) {
        fSettings.summary = !fSettings.summary;
        SettingsChanged();
        GetAnalyseTable().HeaderChanged(&GetAnalyseColumns());
        GetAnalyseTable().ContentsChanged();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Headers

int16_t QLMAnalyseColumns::CountItems()
{
    // fSummaryColumns counts Total as well as the columns after it. Over 12 months, a value of 4
    // gives 16 columns with the summary shown and 13 without.
    return int16_t(fFrame.GetMonthCount() + (fFrame.GetSettings().summary ? fSummaryColumns : 1));
}

StringPtr QLMAnalyseColumns::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor*)
{
    if (isExtra)
        *isExtra = false;
    const int16_t n = fFrame.GetMonthCount();
    text[0] = 0;
    if (index >= 1 && index <= n) {
        int16_t month = 0, year = 0;
        QLMAnalyseMonthAt(fFrame.GetPeriod(), index - 1, month, year);
        QLMAnalyseMonthTitle(month, year, text);
        return text;
    }
    // Past the months, a column is known by its distance from the last one. CellVector,
    // IsEmphasisedColumn and CreateCellDetailFilter use the same numbering, so an added or moved
    // summary column has to be changed in all of them.
    switch (index - n) {
    case 1:
        if (isExtra)
            *isExtra = true;
        return CPGetIndString(kCPTableTextsList, 1, text);
    case 2: return GetAppListString(kSummaryTexts, kAverageText, text);
    case 3: return GetAppListString(kSummaryTexts, kObjectiveText, text);
    case 4:
        if (isExtra)
            *isExtra = true;
        return GetAppListString(kSummaryTexts, kGapText, text);
    default: return text;
    }
}

// ---------------------------------------------------------------------------
// Table

QLMAnalyseTableBase::QLMAnalyseTableBase(QLMAnalyseFrame& frame) : fFrame(frame)
{
    SetCache(&fBuffer);
    frame.GetFrameModule().AddListener(this);
}

// The buffer is a member and is destroyed before the CPTable base, so it is detached here while it
// still exists.
QLMAnalyseTableBase::~QLMAnalyseTableBase() { SetCache(nullptr); }

void QLMAnalyseTableBase::GetDefaultFormat(int16_t& decimals, bool& grouping) const
{
    QLMAnalyseDefaultFormat(fFrame.GetAnalyseGroup(), decimals, grouping);
}

void QLMAnalyseTableBase::GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour)
{
    QLMAnalyseMarkText(fFrame.GetLineMode(), k, text);
    QLMAnalyseLabelColourOf(fFrame, k, colour);
}

unsigned char QLMAnalyseTableBase::GetCellMarkChar(int16_t k, RGBColor* colour)
{
    QLMAnalyseLabelColourOf(fFrame, k, colour);
    return QLMAnalyseMarkChar(fFrame.GetLineMode(), k);
}

void QLMAnalyseTableBase::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (code == kQLMModuleMessage && broadcaster == static_cast<CPBroadcaster*>(&fFrame.GetFrameModule())) {
        if (subCode == kQLMModuleCurrencyChanged || subCode == kQLMModuleStatesChanged)
            ContentsChanged();
        // Other module messages end here and are never tested as messages of the totals.
        return;
    }
    if (code == kQLMTotauxMessage && IsTotalsSource(broadcaster))
        TotalsChanged(subCode);
}

void QLMAnalyseTableBase::TotalsChanged(int32_t totalsCode)
{
    if (totalsCode == kTotoCleared)
        InvalidateCache();
    else if (RefreshesOn(totalsCode))
        ContentsChanged();
}

// ---------------------------------------------------------------------------
// By month

QLMAnalyseTable::QLMAnalyseTable(QLMAnalyseFrame& frame) : QLMAnalyseTableBase(frame) {}

QLMAnalyseTable::~QLMAnalyseTable() = default;

bool QLMAnalyseTable::ResolveCell(int16_t row, int16_t column, int16_t yearsBack, int16_t& month, int16_t& year,
                                  ResID& id) const
{
    const CPMonthPeriod& period = fFrame.GetPeriod();
    // Here a negative yearsBack means earlier, the opposite of what QLMAnalyseYearsBack returns:
    // -1 shifts by -12 months. Month and year are written even when the function then returns
    // false, while id is set only for a valid row.
    QLMAnalyseMonthAt(period, 12 * yearsBack + column - 1, month, year);
    int16_t lastMonth = 0, lastYear = 0;
    QLMAnalyseMonthAt(period, 12 * yearsBack + period.GetMonthCount() - 1, lastMonth, lastYear);
    auto* rows = dynamic_cast<CPResourceTableHeader*>(GetRowHeader());
    CPResourceSet* set = rows ? rows->GetResourceSet() : nullptr;
    if (!set || row < 1 || row > set->CountResources() || column < 1)
        return false;
    id = set->GetIdAtIndex(row, true);
    return int32_t(year) * 12 + month <= int32_t(lastYear) * 12 + lastMonth;
}

bool QLMAnalyseTable::IsEmphasisedColumn(int16_t column) const
{
    const int16_t n = fFrame.GetMonthCount();
    return column == n + 1 || column == n + 4;
}

double QLMAnalyseTable::GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour,
                                           uint8_t* style, uint8_t* align)
{
    const double value = CPTable::GetCellValue(line, column, k, colour, style, align);
    // Has to follow the base call, since in mode 1 the colour depends on the value it returns.
    QLMAnalyseValueColourOf(fFrame, k, value, colour);
    if (style && IsEmphasisedColumn(column))
        *style = kAnalyseEmphasised;
    return value;
}

double QLMAnalyseTable::GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                                 uint8_t* align)
{
    const double value = CPTable::GetCellSecondValue(column, k, colour, style, align);
    QLMAnalyseValueColourOf(fFrame, k, value, colour);
    if (style)
        *style = kAnalyseEmphasised;
    return value;
}

double QLMAnalyseTable::GetCellThirdValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                                                uint8_t* align)
{
    if (style)
        *style = kAnalyseEmphasised;
    // The running sum means nothing under the summary columns.
    if (column > fFrame.GetMonthCount())
        return 0;
    const double value = CPTable::GetCellThirdValue(column, k, colour, style, align);
    QLMAnalyseValueColourOf(fFrame, k, value, colour);
    return value;
}

void QLMAnalyseTable::BeginComputeLine(int16_t line)
{
    fLine = line;
    CPTableHeader* rows = GetRowHeader();
    fRowId = rows ? rows->GetItemId(line) : 0;
    const int16_t mode = fFrame.GetLineMode();
    const int16_t years = mode == 5 ? 2 : mode == 4 ? 1 : 0;
    uint16_t fm = 0, fy = 0, lm = 0, ly = 0;
    fFrame.GetPeriod().GetStartMonth(fm, fy);
    fFrame.GetPeriod().GetEndMonth(lm, ly);
    // All three slots are cleared even when fewer years are loaded, so a change from mode 5 to
    // mode 1 leaves no earlier row behind. In mode 4 a period of January to December 2026 fills
    // slot 0 with 2026 and slot 1 with 2025.
    for (int16_t back = 0; back <= 2; ++back) {
        fSlots[back] = Slot{};
        if (back <= years)
            LoadRow(fRowId, fm, uint16_t(fy - back), lm, uint16_t(ly - back), fSlots[back]);
    }
    fObjective = fRowId != 0 ? fFrame.ReadObjective(fRowId) : 0.0;
    // Once a line: the currencies are looked up by name in the group's set.
    fCurrency = GetAmountsCurrency();
    fConverts = !(fCurrency == fFrame.GetFrameModule().GetCurrency());
}

MontantSet QLMAnalyseTable::CellVector(int16_t column, int16_t k)
{
    const int16_t mode = fFrame.GetLineMode();
    const int16_t n = fFrame.GetMonthCount();
    const Slot& slot = fSlots[QLMAnalyseYearsBack(mode, k)];
    const auto vector = [&](const ExtMontantSet& item) { return QLMAnalyseStateVector(item, mode, k); };
    // A source may give fewer months than the period has; the columns beyond them show an empty
    // vector instead of reading past the end.
    if (column >= 1 && column <= n)
        return size_t(column) <= slot.months.size() ? vector(slot.months[size_t(column - 1)]) : MontantSet{};
    // Averages over all the months of the period, including those without operations. The test on
    // n avoids a division by zero when the period has no months.
    const MontantSet average = n >= 1 ? vector((1.0 / n) * slot.total) : MontantSet{};
    switch (column - n) {
    case 1: return vector(slot.total);
    case 2: return average;
    case 3: return vector(ClearedAmount(fObjective));
    // The gap is average minus objective: a total of 1200 over 12 months averages 100, and an
    // objective of 80 leaves 20 when all states are shown. In modes 4 and 5 each line compares its
    // own year's average with the one current objective.
    case 4: return average - vector(ClearedAmount(fObjective));
    default: return {};
    }
}

double QLMAnalyseTable::ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor*, uint8_t*,
                                               uint8_t*)
{
    // The row is read from the totals once and then serves all its columns and value lines; fLine
    // tells which row the slots hold.
    if (line != fLine)
        BeginComputeLine(line);
    const QLMAnalyseSettings& s = fFrame.GetSettings();
    // Exact: the Total and Cumul lines add the exact amounts, each rounded once where it is shown.
    const double value = QLMAnalyseShown(CellVector(column, k), s.prevu, s.engage, s.pointe);
    return fConverts ? fFrame.GetFrameModule().ConvertAmount(fCurrency, DeviseCode(), value, 0.0) : value;
}

double QLMAnalyseTable::ComputeValue(int16_t line, int16_t column, int16_t k)
{
    // Reloads the row even if it is the current one, so the result does not depend on slots filled
    // before the totals last changed.
    BeginComputeLine(line);
    return ComputeCellValue(line, column, k, nullptr, nullptr, nullptr);
}

void QLMAnalyseTable::LoadCategorieRow(QLMTotaux* totaux, ResID id, uint16_t firstMonth, uint16_t firstYear,
                                       uint16_t lastMonth, uint16_t lastYear, Slot& out)
{
    // Operations without category count in no row.
    if (!totaux || id == 0)
        return;
    CPArray_T<CatTotalItem> items;
    totaux->GetCategorieTotalsByMonth(id, firstMonth, firstYear, lastMonth, lastYear, items, out.total);
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        CatTotalItem item;
        items.GetItem(i, item);
        // Kept in the order received, because CellVector takes position column - 1 as the month of
        // that column.
        out.months.push_back(item.Get(CatTotalItem::montant));
    }
}

QLMAnalyseTable::RowKind QLMAnalyseTable::GetRowKind(int16_t line)
{
    CPTableHeader* header = GetRowHeader();
    const int16_t items = header ? header->CountItems() : 0;
    // A header of a set's members lists resources alone.
    auto* rows = dynamic_cast<CPResourceTableHeader*>(header);
    const int16_t resources = rows ? rows->GetResourceSet()->CountResources() : items;
    if (line <= resources)
        return RowKind::kResource;
    if (line <= items)
        return RowKind::kNone;
    return line == items + 1 ? RowKind::kTotal : RowKind::kCumul;
}

QLMDetailFilter* QLMAnalyseTable::CreateCellDetailFilter(int16_t line, int16_t column, int16_t k, bool edit)
{
    const QLMAnalyseSettings& s = fFrame.GetSettings();
    const int16_t mode = s.mode;
    const int16_t n = fFrame.GetMonthCount();
    Request request;
    request.row = GetRowKind(line);
    // Total and Cumul have no resource and get id 0, so MakeFilter has to go by the row kind and
    // not by the id alone.
    request.id = request.row == RowKind::kResource || request.row == RowKind::kNone ? GetRowHeader()->GetItemId(line)
                                                                                    : ResID(0);
    request.states = QLMAnalyseStateMask(mode, k, s.prevu, s.engage, s.pointe);
    request.sign = QLMAnalyseSign(mode, k);
    const int32_t shift = -12 * QLMAnalyseYearsBack(mode, k);
    int16_t lastMonth = 0, lastYear = 0;
    QLMAnalyseMonthAt(fFrame.GetPeriod(), shift, request.firstMonth, request.firstYear);
    QLMAnalyseMonthAt(fFrame.GetPeriod(), shift + n - 1, lastMonth, lastYear);
    if (column >= 1 && column <= n) {
        int16_t month = 0, year = 0;
        QLMAnalyseMonthAt(fFrame.GetPeriod(), shift + column - 1, month, year);
        if (request.row == RowKind::kCumul) {
            // A running sum covers everything from the start of the period, so firstMonth stays as
            // set above and only the end follows the column. In the fourth column of a period
            // starting in January, the detail is January to April.
            request.lastMonth = month, request.lastYear = year;
        } else {
            request.month = true;
            request.firstMonth = request.lastMonth = month;
            request.firstYear = request.lastYear = year;
        }
        return MakeFilter(request);
    }
    if (column == n + 1 || column == n + 2) {
        // Cumul shows 0 under the summary columns, so it has no detail there. For the other rows
        // the average opens the same operations as the total, the whole period.
        if (request.row == RowKind::kCumul)
            return nullptr;
        request.lastMonth = lastMonth, request.lastYear = lastYear;
        return MakeFilter(request);
    }
    // The objective is a setting and not a sum of operations, so there is nothing to list: the
    // question is asked as a side effect and null is still returned, whatever the answer.
    if (column == n + 3 && edit && request.row == RowKind::kResource) {
        auto* rows = dynamic_cast<CPResourceTableHeader*>(GetRowHeader());
        if (rows)
            fFrame.EditObjective(*rows->GetResourceSet(), request.id);
    }
    return nullptr;
}

CPCellViewer* QLMAnalyseTable::GetCellViewer(int16_t line, int16_t column, int16_t k, bool edit)
{
    return CreateCellDetailFilter(line, column, k, edit);
}
