/*
 * Builds and runs a table of the group's fixed assets, with one row per asset and three value
 * lines per cell. The module keeps the settings and a list of fiscal-year ends, which fixes how
 * many columns the header reports and which date each one stands for. For a cell, the table reads
 * the row's asset from the set, finds what the column means and asks the depreciation functions
 * for values at that date, then converts amounts to the display currency. Changes to the set or
 * the year end rebuild the list, drop the held values and announce the new header.
 */
#include "business/analysis/QLMUserImmos.h"

#include "account/QLMModuleTablePrint.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserResourceSet.h"
#include "records/CPRecordDates.h"
#include "records/Immobilisation.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetTransfer.h"
#include "ui/tables/CPTableSelection.h"
#include "ui/tables/CPTableView.h"

#include <cstring>

namespace {

constexpr int16_t kImmosTexts = 657;
// Some entries are the first of a run: sale titles take 7 to 10, line names 11 to 13 and line
// characters 14 to 16. The fixed columns use their own index, 1 to 5, so renumbering the list
// moves them too.
enum : int16_t {
    kImmosYearTitle = 6,
    kImmosSaleTitles = 7,
    kImmosLineNames = 11,
    kImmosLineChars = 14,
    kImmosDeleteQuestion = 17,
    kImmosYearEndQuestion = 18,
};
constexpr int16_t kImmosMethods = 600, kImmosLinear = 40, kImmosDeclining = 42;

// The column past the year columns: 1 "Date cession" to 4 "Plus-value"; 0 before them.
int16_t ImmosSaleColumn(int16_t column, int16_t years)
{
    // With 3 year ends, column 8 gives 8 - 5 - 3 = 0 (still a year column), column 9 gives 1 and
    // column 12 gives 4. Column 13 gives 5, which is out of range and so returns 0.
    const int16_t c = int16_t(column - QLMUserImmosColumns::kFixedCount - years);
    return c >= 1 && c <= QLMUserImmosColumns::kSaleCount ? c : int16_t(0);
}

// These columns hold a date or a method name. ValueOf has no branch for them and gives 0, so their
// text is made in GetCellText.
bool ImmosIsTextColumn(int16_t column, int16_t years)
{
    return column == QLMUserImmosColumns::kDate || column == QLMUserImmosColumns::kMethode ||
           ImmosSaleColumn(column, years) == 1;
}

void ImmosClearCell(StringPtr text, RGBColor* colour, uint8_t* style)
{
    if (text)
        text[0] = 0;
    if (colour)
        *colour = CPRGBColor{};
    if (style)
        *style = 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Columns

int16_t QLMUserImmosColumns::CountItems()
{
    // The count moves with the list of year ends, so a change of that list must be followed by
    // HeaderChanged, as RebuildYearEnds does.
    return int16_t(kFixedCount + fModule.CountYearEnds() + kSaleCount);
}

StringPtr QLMUserImmosColumns::GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour)
{
    if (isExtra)
        *isExtra = false;
    text[0] = 0;
    const int16_t years = fModule.CountYearEnds();
    if (index >= 1 && index <= kFixedCount) {
        GetAppListString(kImmosTexts, index, text);
    } else if (index <= kFixedCount + years) {
        // All year columns share one title pattern, whose parameter 1 is replaced by the date.
        // With 3 year ends, column 7 takes year end 2.
        GetAppListString(kImmosTexts, kImmosYearTitle, text);
        Str255 date;
        CPDateToPString(fModule.GetYearEnd(int16_t(index - kFixedCount)), date);
        CPReplaceParam(text, '1', date);
    } else if (const int16_t sale = ImmosSaleColumn(index, years)) {
        GetAppListString(kImmosTexts, int16_t(kImmosSaleTitles + sale - 1), text);
    } else {
        return CPTableHeader::GetItemTitle(index, text, isExtra, colour);
    }
    return text;
}

bool QLMUserImmosColumns::HasSeparator(int16_t index)
{
    // kCeJour + 1 is the first year column. When there are no year ends it is the first sale
    // column, which the last test also accepts.
    return index == kMethode || index == kCeJour || index == kCeJour + 1 ||
           ImmosSaleColumn(index, fModule.CountYearEnds()) == 1;
}

// ---------------------------------------------------------------------------
// Table

QLMUserImmosTable::QLMUserImmosTable(QLMUserPreferences& group, QLMUserImmos& module)
    : fGroup(group), fModule(module)
{
    InitImmobilisation(fRow);
    SetCache(&fBuffer);
    // The module is still under construction here: its initialiser list builds this table before
    // the year ends and the settings. Only its bases and the asset set are ready, so nothing else
    // of it may be used in this constructor.
    module.AddListener(this, true);
}

// The buffer is a member and is destroyed before the CPTable base, so the base must let go of its
// pointer first.
QLMUserImmosTable::~QLMUserImmosTable() { SetCache(nullptr); }

void QLMUserImmosTable::GetDefaultFormat(int16_t& decimals, bool& grouping) const
{
    decimals = fGroup.GetDecimals();
    grouping = fGroup.UsesThousandsSeparator();
}

// Loads the asset that ComputeCellValue then uses for every cell of the line, so it has to run
// before the cells of that line are computed.
void QLMUserImmosTable::BeginComputeLine(int16_t line)
{
    if (!fModule.ReadAsset(line, fRowId, fRow)) {
        // ReadAsset can set the id and still fail to read the record. The id is put back to 0, the
        // mark by which ComputeCellValue knows there is no asset.
        fRowId = 0;
        InitImmobilisation(fRow);
    }
}

void QLMUserImmosTable::GetCellMarkText(int16_t k, StringPtr text, RGBColor*)
{
    text[0] = 0;
    if (k >= 1 && k <= 3)
        GetAppListString(kImmosTexts, int16_t(kImmosLineNames + k - 1), text);
}

unsigned char QLMUserImmosTable::GetCellMarkChar(int16_t k, RGBColor*)
{
    Str255 text = {0};
    if (k >= 1 && k <= 3)
        GetAppListString(kImmosTexts, int16_t(kImmosLineChars + k - 1), text);
    // Pascal string: byte 0 is the length and byte 1 the first character, so an empty entry gives
    // 0.
    return text[0] ? text[1] : 0;
}

double QLMUserImmosTable::ValueOf(const Immobilisation& a, int16_t column, int16_t k) const
{
    const int16_t years = fModule.CountYearEnds();
    const bool sold = a.Get(Immobilisation::sortie) != 0;
    // The three lines of a cell come one after the other: the asset's values at a date are computed once for them.
    auto at = [&](CPDate date) {
        // One asset and date are held at a time, compared over the whole record, so an edited
        // asset never gets old values. The fiscal-year end and the decimals also enter the
        // calculation but are not compared: whoever changes them has to call ForgetValues.
        if (!fValuesAt.valid || fValuesAt.date != date || std::memcmp(fValuesAt.asset.Bytes(), a.Bytes(), sizeof a) != 0) {
            fValuesAt.valid = true;
            fValuesAt.date = date;
            fValuesAt.asset = a;
            // Before its depreciation starts an asset has no values, a year after it ends only zeros: the
            // record's walk over the years is spared there.
            CPDate begin = 0, end = 0;
            GetImmoPeriod(a, fModule.GetFinExercice(), begin, end);
            // The shortcut needs both ends of the period and a positive duration; otherwise the
            // full calculation decides. For a period ending 30 June 2007, dates after 30 June 2008
            // are skipped, while those within the year after the end are still calculated.
            const bool outside = begin != 0 && end != 0 && a.Get(Immobilisation::duree) > 0 &&
                                 (RecordCompareDays(date, begin) < 0 ||
                                  RecordCompareDays(date, RecordSetYear(end, RecordGetYear(end) + 1)) > 0);
            fValuesAt.found = !outside && ComputeImmoDepreciation(a, date, fModule.GetFinExercice(),
                                                                  fGroup.GetDecimals(), fValuesAt.dotation,
                                                                  fValuesAt.before, fValuesAt.remaining);
        }
        // Also reached from the held result: a failed or skipped calculation is remembered as well
        // and gives 0 on all three lines.
        if (!fValuesAt.found)
            return 0.0;
        return k == 1 ? fValuesAt.remaining : (k == 2 ? fValuesAt.dotation : fValuesAt.before);
    };
    double value = 0;
    if (column == QLMUserImmosColumns::kMontant) {
        value = k == 1 ? GetImmoBase(a) : 0.0;
    } else if (column == QLMUserImmosColumns::kTaux) {
        // A rate, not an amount: never converted.
        return k == 1 ? GetImmoRate(a) : 0.0;
    } else if (column == QLMUserImmosColumns::kCeJour) {
        // The held values are in the main currency; conversion comes at the end of ValueOf, so
        // they do not depend on the display currency.
        value = at(fModule.Today());
    } else if (column > QLMUserImmosColumns::kFixedCount && column <= QLMUserImmosColumns::kFixedCount + years) {
        // Column 6 is year end 1. The upper bound follows the current count, so the columns after
        // it fall through to the sale test.
        value = at(fModule.GetYearEnd(int16_t(column - QLMUserImmosColumns::kFixedCount)));
    } else if (const int16_t sale = ImmosSaleColumn(column, years); sale > 1 && sold) {
        // Reached only for a sold asset and sale columns 2 to 4. The residual value fills all
        // three lines, the price and the gain only the first.
        const CPDate exit = a.Get(Immobilisation::dateSortie);
        if (sale == 2)
            value = at(exit);
        else if (k == 1 && sale == 3)
            value = GetImmoCessionPro(a);
        else if (k == 1 && sale == 4) {
            // Calculated apart from the held values, which stay those of the last date asked. With
            // a sale price of 5000 and a residual value of 3200 the gain is 1800; if the
            // calculation fails, the residual counts as 0 and the gain is the full price.
            double dotation = 0, before = 0, remaining = 0;
            if (!ComputeImmoDepreciation(a, exit, fModule.GetFinExercice(), fGroup.GetDecimals(), dotation, before,
                                         remaining))
                remaining = 0;
            value = GetImmoCessionPro(a) - remaining;
        }
    }
    return value == 0 ? 0.0 : fModule.ConvertFromMain(value);
}

double QLMUserImmosTable::ComputeCellValue(int16_t, int16_t column, int16_t k, RGBColor* colour, uint8_t*,
                                           uint8_t*)
{
    // No asset was read for this line, as on the Total row.
    if (fRowId == 0)
        return 0;
    if (colour) {
        const int16_t colorId = fRow.Get(Immobilisation::colorID);
        CPRGBColor rgb{};
        // The caller's colour is replaced only when the asset has a colour number and the group
        // knows it.
        if (colorId != 0 && fGroup.GetColor(colorId, rgb))
            *colour = rgb;
    }
    return ValueOf(fRow, column, k);
}

void QLMUserImmosTable::GetCellText(int16_t line, int16_t column, int16_t k, StringPtr text, RGBColor* colour,
                                    uint8_t* style, uint8_t* align)
{
    const int16_t years = fModule.CountYearEnds();
    ResID id = 0;
    Immobilisation a;
    // Reads the asset itself instead of using fRow, which belongs to the line last begun by
    // BeginComputeLine and may be another one.
    if (!fModule.ReadAsset(line, id, a)) {
        ImmosClearCell(text, colour, style);
        return;
    }
    if (colour) {
        *colour = CPRGBColor{};
        const int16_t colorId = a.Get(Immobilisation::colorID);
        CPRGBColor rgb{};
        if (colorId != 0 && fGroup.GetColor(colorId, rgb))
            *colour = rgb;
    }
    if (!ImmosIsTextColumn(column, years)) {
        // The colour is passed as null because it has already been set from the asset above; the
        // base is given no chance to replace it.
        CPTable::GetCellText(line, column, k, text, nullptr, style, align);
        return;
    }
    if (style)
        *style = 0;
    text[0] = 0;
    // Dates and methods are written on the first of the three lines only.
    if (k != 1)
        return;
    if (column == QLMUserImmosColumns::kMethode) {
        const uint8_t type = a.Get(Immobilisation::type);
        // Any other type leaves the text empty, though the cell is still centred.
        if (type == kImmoLineaire || type == kImmoDegressif)
            GetAppListString(kImmosMethods, type == kImmoLineaire ? kImmosLinear : kImmosDeclining, text);
        if (align)
            *align = kCPTableAlignCentre;
        return;
    }
    // The method column has returned by now, so what is not the purchase date is the sale date. It
    // stays blank until the asset is marked as sold, whatever date the record holds.
    const bool sale = column != QLMUserImmosColumns::kDate;
    if (sale && !a.Get(Immobilisation::sortie))
        return;
    CPDateToPString(a.Get(sale ? Immobilisation::dateSortie : Immobilisation::dateAchat), text);
    if (align)
        *align = kCPTableAlignRight;
}

void QLMUserImmosTable::GetCellSecondText(int16_t column, int16_t k, StringPtr text, RGBColor* colour,
                                          uint8_t* style, uint8_t* align)
{
    // The rate is blanked here although it is a number, since it is not an amount.
    if (ImmosIsTextColumn(column, fModule.CountYearEnds()) || column == QLMUserImmosColumns::kTaux) {
        ImmosClearCell(text, colour, style);
        return;
    }
    CPTable::GetCellSecondText(column, k, text, colour, style, align);
}

CPCellViewer* QLMUserImmosTable::GetCellViewer(int16_t line, int16_t, int16_t, bool)
{
    // On a row without an asset, EditAsset finds no id and does nothing. The null result means
    // there is no viewer to show.
    fModule.EditAsset(line);
    return nullptr;
}

void QLMUserImmosTable::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster == static_cast<CPBroadcaster*>(&fModule) && code == kQLMModuleMessage &&
        (subCode == kQLMModuleCurrencyChanged || subCode == kQLMModuleStatesChanged)) {
        // The held values go first, so that a redraw set off by ContentsChanged calculates with
        // the new settings.
        ForgetValues();
        ContentsChanged();
    }
}

// ---------------------------------------------------------------------------
// Module

struct QLMUserImmos::EmptyAssets : QLMEmptyResourceStorage, CPResourceSet {
    // The storage base is listed before CPResourceSet and so is already constructed when it is
    // handed to it. Swapping the bases would break that.
    EmptyAssets() : CPResourceSet(this, CPFourCC("IMMO"), int32_t(sizeof(Immobilisation))) {}
};

namespace {
CPResourceSet* ImmosAssetsOf(QLMUserPreferences& group, std::unique_ptr<CPResourceSet>& fallback, auto make)
{
    // The group's own set is borrowed; the empty one is owned by the module through fallback.
    // Either way the module gets a set to work on and need not test for a missing one.
    if (CPResourceSet* set = group.FindGroupSet(CPFourCC("IMMO")))
        return set;
    fallback = make();
    return fallback.get();
}
} // namespace

QLMUserImmos::QLMUserImmos(QLMUserPreferences& group, bool isGroupImmos)
    : QLMUserModule(group, kKind, kModuleId),
      fAssets(ImmosAssetsOf(group, fNoAssets, [] { return std::make_unique<EmptyAssets>(); })), fTable(group, *this),
      fTopLeft(&fTable), fColumns(&fTable, *this), fRows(std::make_unique<QLMUserImmosRows>(&fTable, fAssets)),
      fYearEnds(5), fIsGroupImmos(isGroupImmos)
{
    // The defaults are set before the group's record is read, and fKept takes the result as the
    // state that later changes are compared with.
    InitQLMUserImmosPrefs(fPrefs);
    if (isGroupImmos)
        group.SetModuleSlot(kSlot, this);
    group.GetImmosPrefs(fPrefs);
    fKept.Take(fPrefs);
    // The base method is named on purpose: this class's SetCurrency would also touch the pop-up
    // and store the settings.
    QLMModule::SetCurrency(fPrefs.Get(QLMUserImmosPrefs::devise));
}

QLMUserImmos::~QLMUserImmos()
{
    QLMUserPreferences& group = GetGroup();
    if (fIsGroupImmos) {
        StorePrefs();
        // The slot is emptied only while it still points here, so another module registered since
        // then keeps its place.
        if (group.GetModuleSlot(kSlot) == this)
            group.SetModuleSlot(kSlot, nullptr);
    }
    if (fAssets)
        fAssets->RemoveListener(this);
    fRows.reset();
}

QLMUserImmos* QLMUserImmos::Of(const QLMUserPreferences& group)
{
    return dynamic_cast<QLMUserImmos*>(group.GetModuleSlot(kSlot));
}

CPDate QLMUserImmos::Today() const { return fToday != 0 ? fToday : CPGetCurrentDate(); }

void QLMUserImmos::SetCurrency(DeviseCode code)
{
    // Set first, because GetCurrency answers from fPrefs and listeners may ask it during the base
    // call.
    fPrefs.Set(QLMUserImmosPrefs::devise, code);
    QLMUserModule::SetCurrency(code);
    SetCurrencyPopUp(code);
    StorePrefs();
}

DeviseCode QLMUserImmos::GetCurrency() const { return fPrefs.Get(QLMUserImmosPrefs::devise); }

DeviseCode QLMUserImmos::ReadCurrencyPopUp() { return GetCurrencyOfPopUp(GetCurrencyPopUp()); }

void QLMUserImmos::SetCurrencyPopUp(DeviseCode code)
{
    if (CPMenuButton* popUp = GetCurrencyPopUp())
        SelectCurrencyInPopUp(popUp, code);
}

void QLMUserImmos::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    QLMGetModuleTablePageCount(fTableView, pageRect, across, down, acrossFirst);
}

void QLMUserImmos::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    Str255 name;
    QLMDrawModuleTablePage(fTableView, GetGroup().GetModelObject().GetName(name), doc, page, env, pageRect);
}

void QLMUserImmos::OpenView(CPWindow* window)
{
    Open(window);
    LoadAccounts();
    fAssets->AddListener(this, true);
    // The view can be attached before or after opening. SetTableView sets the same count, so both
    // orders give three lines.
    if (fTableView)
        fTableView->SetValueLineCount(3);
}

// The view is not owned. A null view detaches the current one, and attaching another first stops
// listening to the old one.
void QLMUserImmos::SetTableView(CPTableView* view)
{
    if (fTableView && fTableView != view)
        fTableView->RemoveListener(this);
    fTableView = view;
    if (view) {
        view->AddListener(this, true);
        view->SetValueLineCount(3);
    }
}

void QLMUserImmos::LoadAccounts()
{
    QLMUserModule::LoadAccounts();
    RebuildYearEnds();
}

void QLMUserImmos::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kCPResourceMessage && broadcaster == static_cast<CPBroadcaster*>(fAssets))
        RebuildYearEnds();
    // The year end moved elsewhere (the summary, the settings): the columns follow it.
    if (code == kQLMUserMessage && subCode == kUserImmosChanged &&
        broadcaster == static_cast<CPBroadcaster*>(&GetGroup())) {
        // The date on display is noted before fPrefs is replaced, so the columns are rebuilt only
        // when the year end really changed and not for every settings change.
        const CPDate shown = GetFinExercice();
        QLMUserImmosPrefs stored = fPrefs;
        GetGroup().GetImmosPrefs(stored);
        fPrefs = fKept.Follow(fPrefs, stored);
        if (GetFinExercice() != shown)
            RebuildYearEnds();
    }
    QLMUserModule::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMUserImmos::RebuildYearEnds()
{
    fYearEnds.RemoveAllItems();
    const CPDate fin = GetFinExercice();
    // Today starts the range at both ends, so with no assets the year ends still cover the present
    // day.
    CPDate first = RecordNoon(Today()), last = first;
    for (int16_t i = 1, n = fAssets->CountResources(); i <= n; ++i) {
        ResID id = 0;
        Immobilisation a;
        if (!ReadAsset(i, id, a))
            continue;
        const uint8_t type = a.Get(Immobilisation::type);
        // Only the two known methods have a period to add; other assets keep their row but do not
        // widen the range.
        if (type != kImmoLineaire && type != kImmoDegressif)
            continue;
        CPDate begin = 0, end = 0;
        GetImmoPeriod(a, fin, begin, end);
        if (RecordCompareDays(begin, first) < 0)
            first = RecordNoon(begin);
        if (RecordCompareDays(end, last) > 0)
            last = RecordNoon(end);
    }
    // h becomes the last year end on or before first, and is only a starting point. With a 31
    // December year end and first on 10 March 2002, 31 December 2002 is too late, so h steps back
    // to 31 December 2001.
    CPDate h = RecordNoon(RecordSetYear(fin, RecordGetYear(first)));
    if (RecordCompareDays(first, h) < 0)
        h = RecordNoon(RecordSetYear(fin, RecordGetYear(h) - 1));
    // o becomes the first year end on or after last: for 9 March 2007 it is 31 December 2007.
    CPDate o = RecordNoon(RecordSetYear(fin, RecordGetYear(last)));
    if (RecordCompareDays(o, last) < 0)
        o = RecordNoon(RecordSetYear(fin, RecordGetYear(o) + 1));
    // h moves on before it is added, so the example lists the ends of 2002 to 2007, six columns.
    // Dates are all brought to noon, and each is set from fin itself, so day and month come from
    // one source.
    while (RecordCompareDays(h, o) < 0) {
        h = RecordNoon(RecordSetYear(fin, RecordGetYear(h) + 1));
        fYearEnds.AddItem(static_cast<unsigned int>(h));
    }
    // Must precede HeaderChanged, which fills the table: the values held may rest on the former
    // year end.
    fTable.ForgetValues();
    // Fills the table once and tells the view the columns changed.
    fTable.HeaderChanged(&fColumns);
}

CPDate QLMUserImmos::GetYearEnd(int16_t index) const
{
    // Date 0 stands for an index outside the list.
    if (index < 1 || index > CountYearEnds())
        return 0;
    unsigned int date = 0;
    fYearEnds.GetItem(uint32_t(index), date);
    return CPDate(date);
}

void QLMUserImmos::SetFinExercice(CPDate date)
{
    // Set before the reload, because LoadAccounts ends in RebuildYearEnds, which reads the year
    // end from fPrefs.
    fPrefs.Set(QLMUserImmosPrefs::finExercice, date);
    ClearAccounts();
    LoadAccounts();
    StorePrefs();
}

// The summary and the settings read the year end from the group: it is told at once rather than when the table
// goes, for the main window shows its display again on the news, which would have it told while it changes
// displays. Last, since the display showing the module may be built again meanwhile.
void QLMUserImmos::StorePrefs()
{
    // A module that is not the group's own keeps its changes to itself.
    if (!fIsGroupImmos)
        return;
    // What the table changed, over the record as the group holds it: the summary moves the year's end too.
    if (fKept.Differs(fPrefs))
        fKept.WriteBack(GetGroup(), &QLMUserPreferences::GetImmosPrefs, &QLMUserPreferences::SetImmosPrefs, fPrefs);
}

bool QLMUserImmos::ReadAsset(int16_t row, ResID& outId, Immobilisation& out) const
{
    // Rows past the last asset, such as Total, fail here with both outputs untouched. When the
    // read itself fails, outId is already set, so callers must rely on the result and not on the
    // id.
    if (row < 1 || row > fAssets->CountResources())
        return false;
    outId = fAssets->GetIdAtIndex(row, true);
    return fAssets->TryReadResource(outId, &out, int32_t(sizeof out));
}

int16_t QLMUserImmos::GetSelectedAssetRow() const
{
    const int16_t assets = fAssets->CountResources();
    // Without a view the row given to SetSelectedRow is used, checked again because assets may
    // have been deleted since.
    if (!fTableView)
        return fSelectedRow >= 1 && fSelectedRow <= assets ? fSelectedRow : int16_t(0);
    CPTableSelection* selection = fTableView->GetSelection();
    if (!selection)
        return 0;
    // When the table is shown transposed, assets are columns, so whole columns must be selected
    // and the item's column is the row number.
    const uint8_t whole = fTableView->AreRowsAndColumnsSwapped() ? kCPTableSelectColumns : kCPTableSelectLines;
    if (selection->GetKind() != whole)
        return 0;
    int16_t first = 0;
    for (int16_t i = 1, n = selection->CountItems(); i <= n; ++i) {
        CPTableSelectionItem item;
        selection->GetItem(i, item);
        const int16_t row = whole == kCPTableSelectColumns ? item.column : item.line;
        // Items come in no assumed order, so the smallest row wins. With 6 assets and a selection
        // of 5, 2 and 7 (Total), 7 is ignored and the result is 2.
        if (row >= 1 && row <= assets && (first == 0 || row < first))
            first = row;
    }
    return first;
}

void QLMUserImmos::AddAsset()
{
    Str255 name;
    fAssets->GetDefaultName(name);
    ResID id = 0;
    fAssets->AddResourceWithDialog(id, name);
}

ResID QLMUserImmos::AssetIdOf(int16_t row) const
{
    ResID id = 0;
    Immobilisation a;
    return ReadAsset(row, id, a) ? id : ResID(0);
}

void QLMUserImmos::EditAsset(int16_t row)
{
    Str255 name;
    if (const ResID id = AssetIdOf(row))
        fAssets->EditResourceWithDialog(id, name);
}

void QLMUserImmos::RenameAsset(int16_t row)
{
    Str255 name;
    if (const ResID id = AssetIdOf(row))
        CPRenameSetResourceWithDialog(*fAssets, id, fAssets->GetResourceName(id, name));
}

bool QLMUserImmos::DeleteAsset(int16_t row)
{
    // The id is taken before the question and used for the deletion, so the asset named in the
    // dialog is the one deleted even if rows move meanwhile.
    const ResID id = AssetIdOf(row);
    if (!id)
        return false;
    Str255 question, name;
    GetAppListString(kImmosTexts, kImmosDeleteQuestion, question);
    CPReplaceParam(question, '1', fAssets->GetResourceName(id, name));
    if (!CPAskOkCancel(question))
        return false;
    fAssets->DeleteResource(id);
    return true;
}

void QLMUserImmos::AskFinExercice()
{
    Str255 question, answer;
    GetAppListString(kImmosTexts, kImmosYearEndQuestion, question);
    CPDateToPString(GetFinExercice(), answer);
    if (!CPAskText(question, answer))
        return;
    CPDate date = 0;
    // Letters alone would read as today: only a date's text is taken.
    if (!CPIsDateText(answer) || !CPPStringToDate(answer, date, false) || date == 0)
        return;
    // Brought to noon like the year ends it will be compared with.
    SetFinExercice(RecordNoon(date));
}

bool QLMUserImmos::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    case kImmosNewCommand:
    case kImmosYearEndCommand:
    case kImmosCurrencyCommand: enabled = true; return true;
    // These commands act on a row, so they need whole rows selected with at least one asset among
    // them.
    case kImmosEditCommand:
    case kImmosRenameCommand:
    case kImmosDeleteCommand: enabled = GetSelectedAssetRow() != 0; return true;
    default: break;
    }
    if (fTableView && fTableView->GetCommandStatus(command, enabled, marked))
        return true;
    return QLMUserModule::GetCommandStatus(command, enabled, marked);
}

// Own commands come first, then the table view's, then the base's, in the same order as
// GetCommandStatus.
bool QLMUserImmos::DoCommand(CPCommandID command)
{
    switch (command) {
    case kImmosNewCommand: AddAsset(); return true;
    case kImmosYearEndCommand: AskFinExercice(); return true;
    // With no asset selected the row is 0, which AssetIdOf turns into no id, so edit, rename and
    // delete then do nothing. The command still counts as handled, also when a deletion is
    // refused.
    case kImmosEditCommand: EditAsset(GetSelectedAssetRow()); return true;
    case kImmosRenameCommand: RenameAsset(GetSelectedAssetRow()); return true;
    case kImmosDeleteCommand: DeleteAsset(GetSelectedAssetRow()); return true;
    case kImmosCurrencyCommand: SetCurrency(ReadCurrencyPopUp()); return true;
    default: break;
    }
    if (fTableView && fTableView->DoCommand(command))
        return true;
    return QLMUserModule::DoCommand(command);
}
