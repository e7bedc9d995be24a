// What the analysis tables share, an account's or the group's: the settings
// kept in their preference records, the line modes and what each value line
// shows, the frame of a table module (its period, line mode and summary
// columns, their commands, the table view, the objectives of its rows) and
// the table of resources by month with its summary columns, its Total and
// Cumul lines, its colours and the detail request behind each cell.
#pragma once

#include "account/QLMModule.h"
#include "account/QLMModulePeriod.h"
#include "account/QLMOperationTotalizer.h"
#include "account/QLMTotauxItems.h"
#include "core/CPPeriod.h"
#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"
#include "storage/CPResourceSet.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/QLMTableBuffer.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

class CPTableView;
class QLMAnalyseFrame;
class QLMCompteGroup;
class QLMDetailFilter;
class QLMTotaux;

enum : CPCommandID {
    kAnalyseDeleteCommand = 15,
    kAnalyseHTCommand = 2107,
    kAnalyseTTCCommand = 2108,
    kAnalyseEditCommand = 4100,
    kAnalyseRenameCommand = 4101,
    kAnalyseMergeCommand = 4102,
    kAnalyseSettingsCommand = 4110,
    kAnalyseSortCommand = 4111,
    kAnalyseFirstModeCommand = 9100, // to 9104: line modes 1 to 5
    kAnalyseSummaryCommand = 9107,
};

// The cell style of the emphasised values (bold).
constexpr uint8_t kAnalyseEmphasised = 1;

// The fields every analysis preference record holds at the same places.
struct QLMAnalyseSettings {
    DeviseCode devise;
    bool prevu = true, engage = true, pointe = true;
    uint8_t cumul = 1;
    bool summary = false; // the objective columns, or the average column
    int16_t mode = 1;
    bool ttc = false;
};

template <class Prefs>
void QLMReadAnalysePrefs(const Prefs& prefs, QLMAnalyseSettings& out, CPMonthPeriod& period)
{
    out.devise = prefs.Get(Prefs::devise);
    out.prevu = prefs.Get(Prefs::showPrevu) != 0;
    out.engage = prefs.Get(Prefs::showEngage) != 0;
    out.pointe = prefs.Get(Prefs::showPointe) != 0;
    out.cumul = prefs.Get(Prefs::showCumul);
    if constexpr (requires { Prefs::showObjectifs; })
        out.summary = prefs.Get(Prefs::showObjectifs) != 0;
    else
        out.summary = prefs.Get(Prefs::showAverage) != 0;
    const int16_t mode = prefs.Get(Prefs::displayMode);
    out.mode = mode >= 1 && mode <= 5 ? mode : int16_t(1);
    if constexpr (requires { Prefs::display_ttc; })
        out.ttc = prefs.Get(Prefs::display_ttc) != 0;
    const PeriodRec stored = prefs.Get(Prefs::period);
    if (stored.begin != 0 && stored.end != 0)
        period = CPMonthPeriod(stored.begin, stored.end);
}

template <class Prefs>
void QLMWriteAnalysePeriod(const CPMonthPeriod& period, Prefs& prefs)
{
    prefs.Set(Prefs::period, PeriodRec{period.GetStart(), period.GetEnd()});
}

template <class Prefs>
void QLMWriteAnalysePrefs(const QLMAnalyseSettings& settings, const CPMonthPeriod& period, Prefs& prefs)
{
    prefs.Set(Prefs::devise, settings.devise);
    prefs.Set(Prefs::showPrevu, uint8_t(settings.prevu));
    prefs.Set(Prefs::showEngage, uint8_t(settings.engage));
    prefs.Set(Prefs::showPointe, uint8_t(settings.pointe));
    prefs.Set(Prefs::showCumul, settings.cumul);
    if constexpr (requires { Prefs::showObjectifs; })
        prefs.Set(Prefs::showObjectifs, uint8_t(settings.summary));
    else
        prefs.Set(Prefs::showAverage, uint8_t(settings.summary));
    prefs.Set(Prefs::displayMode, settings.mode);
    if constexpr (requires { Prefs::display_ttc; })
        prefs.Set(Prefs::display_ttc, uint8_t(settings.ttc));
    QLMWriteAnalysePeriod(period, prefs);
}

// The monthly objective of a row's record; 0 when the set does not hold it.
template <class Record>
double QLMReadObjective(CPResourceSet* set, ResID id, void (*init)(Record&), CPField<double> field)
{
    Record record;
    init(record);
    if (!set || !set->TryReadResource(id, &record, int32_t(sizeof(record))))
        return 0;
    return record.Get(field);
}

template <class Record>
void QLMWriteObjective(CPResourceSet* set, ResID id, void (*init)(Record&), CPField<double> field, double value)
{
    Record record;
    init(record);
    if (!set || !set->TryReadResource(id, &record, int32_t(sizeof(record))))
        return;
    record.Set(field, value);
    set->WriteResource(id, &record, int32_t(sizeof(record)));
}

// --- Line modes: 1 amounts, 2 expenses and income, 3 planned, committed and
// cleared, 4 and 5 the period and the one or two years before it.

// Value lines a row has in the mode: 1, 2, 3, 2, 3.
int16_t QLMAnalyseLineCount(int16_t mode);
// The plain vector of a total: each state's debits and credits.
MontantSet QLMAnalysePlainVector(const ExtMontantSet& item);
// The three state amounts value line k shows of a total.
MontantSet QLMAnalyseStateVector(const ExtMontantSet& item, int16_t mode, int16_t k);
// Years back value line k reads: 1 and 2 for lines 2 and 3 in modes 4 and 5.
int16_t QLMAnalyseYearsBack(int16_t mode, int16_t k);
// Detail of value line k (0: the whole cell): the states (1, 2, 4) and the sign (0, 1, 2).
int16_t QLMAnalyseStateMask(int16_t mode, int16_t k, bool prevu, bool engage, bool pointe);
uint8_t QLMAnalyseSign(int16_t mode, int16_t k);
// The sum of the shown states.
double QLMAnalyseShown(const MontantSet& vector, bool prevu, bool engage, bool pointe);
void QLMAnalyseMarkText(int16_t mode, int16_t k, StringPtr out);
unsigned char QLMAnalyseMarkChar(int16_t mode, int16_t k);
// The group's colour index of a value of line k (1 below zero, 2 from zero up in mode 1).
int16_t QLMAnalyseValueColour(int16_t mode, int16_t k, double value);
// The colour index of line k's label: its values' own, none in mode 1.
int16_t QLMAnalyseLabelColour(int16_t mode, int16_t k);
// The group's colour of an index into out; out stays as it is without one (index 0, no group, no colour).
void QLMAnalyseResolveColour(const QLMCompteGroup* group, int16_t index, RGBColor* out);
// A value's and a label's colour of a table's line k.
void QLMAnalyseValueColourOf(const QLMAnalyseFrame& frame, int16_t k, double value, RGBColor* out);
void QLMAnalyseLabelColourOf(const QLMAnalyseFrame& frame, int16_t k, RGBColor* out);
// The group's decimals of analysis amounts and its thousands separator.
void QLMAnalyseDefaultFormat(const QLMCompteGroup* group, int16_t& decimals, bool& grouping);
// "Janvier 26": the month name and the two last digits of the year.
void QLMAnalyseMonthTitle(int16_t month, int16_t year, StringPtr out);
// A table's window title: item of list 360 with the owner's name for ^1,
// then " - HT" or " - TTC" when it shows the VAT choice.
void QLMAnalyseTitle(int16_t item, ConstStringPtr name, bool showsVat, bool ttc, StringPtr out);

// The texts of a kind of record the tables' commands act on (list 354
// categories, 355 allocations), and one of them with a name for ^1.
enum QLMAnalyseRecordText : int16_t {
    kAnalyseRenamePrompt = 1,
    kAnalyseMergeQuestion = 2,
    kAnalyseInUse = 3,
    kAnalyseDeleteQuestion = 4,
    kAnalyseMergePrompt = 5
};
void QLMAnalyseRecordText(int16_t texts, int16_t item, ConstStringPtr name, StringPtr out);
// A record's new name asked over its current one; false when cancelled or left empty.
bool QLMAnalyseAskNewName(int16_t texts, CPResourceSet& set, ResID id, StringPtr name);
// The records regrouped into the chosen one: each other one still in the
// set handed to replace, then deleted.
void QLMAnalyseMergeRecords(CPResourceSet& set, const std::vector<ResID>& ids, ResID chosen,
                            const std::function<void(ResID)>& replace);

// A month of a period: the month offset months after the period's first.
void QLMAnalyseMonthAt(const CPMonthPeriod& period, int32_t offset, int16_t& month, int16_t& year);
// A category of the rows whose type is 0 becomes income (2) when its 24
// months from the current month two years before today sum above zero,
// else expense (1); its record is written to categories.
void QLMClassifyCategories(QLMTotaux& totaux, CPResourceSet& rows, CPResourceSet& categories, CPDate today);

// ---------------------------------------------------------------------------

// The part of a table module that its table and headers read: mixed into an
// account's or the group's module, which it refers to for conversions and
// messages.
class QLMAnalyseFrame {
public:
    explicit QLMAnalyseFrame(QLMModule& module);
    virtual ~QLMAnalyseFrame();
    QLMAnalyseFrame(const QLMAnalyseFrame&) = delete;
    QLMAnalyseFrame& operator=(const QLMAnalyseFrame&) = delete;

    QLMModule& GetFrameModule() const { return fModule; }
    // The group whose colours and number format the table takes; null without one.
    virtual const QLMCompteGroup* GetAnalyseGroup() const = 0;

    int16_t GetLineMode() const { return fSettings.mode; }
    void SetLineMode(int16_t mode);
    const CPMonthPeriod& GetPeriod() const { return fPeriod; }
    // None for a stored period that ends before it starts: no month column, nothing averaged.
    int16_t GetMonthCount() const { return int16_t(std::max<int32_t>(0, fPeriod.GetMonthCount())); }
    void SetPeriod(const CPMonthPeriod& period);
    const QLMAnalyseSettings& GetSettings() const { return fSettings; }
    // Kept and listened to by the module ('TABV').
    void SetTableView(CPTableView* view);
    CPTableView* GetTableView() const { return fView; }
    // Whether a message is the table view's report of a changed selection.
    bool IsTableViewChange(CPBroadcaster* broadcaster, OSType code, int32_t subCode) const;

    // Hooks for the display.
    virtual void LinesModeChanged() {}
    virtual void PeriodChanged() {}

    virtual CPTable& GetAnalyseTable() = 0;
    virtual CPTableHeader& GetAnalyseColumns() = 0;
    virtual CPTableTopLeft& GetAnalyseTopLeft() = 0;
    virtual CPTableHeader& GetAnalyseRows() = 0;

    // The objective of a row's resource (0 without); writing refreshes the table through the set.
    virtual double ReadObjective(ResID) const { return 0; }
    virtual void WriteObjective(ResID, double) {}
    // Asks the objective of a resource; false when cancelled, refused or unchanged.
    bool EditObjective(CPResourceSet& set, ResID id);
    // "Nombre de mois…" of the group's tables: a count below 0, or whose
    // period would end past the last month a date holds, keeps the period; 0
    // gives one month.
    void AskMonthCount();
    void SetMonthCount(int32_t count);

    // The selected lines (rows header) or columns of the view, in its header's terms.
    virtual std::vector<int16_t> GetSelectedItems(bool rowsHeader) const;
    // The records of set under them: the first one (false when none), or all of them.
    bool GetSelectedRecord(CPResourceSet* set, bool rowsHeader, ResID& out) const;
    std::vector<ResID> GetSelectedRecords(CPResourceSet* set, bool rowsHeader) const;
    // The module's window, when it has one, takes the title.
    void ShowWindowTitle(ConstStringPtr title) const;

protected:
    // The period commands (9105, 9106, 9108 to 9114), the line modes (9100
    // to 9104) and the summary columns (9107); false for any other.
    bool GetFrameCommandStatus(CPCommandID command, bool& enabled, bool& marked);
    bool DoFrameCommand(CPCommandID command);
    // Its own answer to a wrong objective formula.
    virtual void ObjectiveRefused(int16_t position);
    // The month count asked; false when cancelled.
    virtual bool AskCount(int32_t& count);
    // Header changes after the period moved, then the hook.
    virtual void RefreshAfterPeriod(bool rows);
    // After a setting the module keeps changed: the line mode, the period,
    // the summary columns, the states, the currency or the VAT choice.
    virtual void SettingsChanged() {}
    // The modifiers held while a period command runs.
    virtual uint16_t GetKeyModifiers() const;

    QLMAnalyseSettings fSettings;
    CPMonthPeriod fPeriod;

private:
    QLMModule& fModule;
    CPTableView* fView = nullptr;
};

// The months of the period, then "Total" and, while shown, "Moyenne",
// "Objectif" and "Ecart".
class QLMAnalyseColumns : public CPTableHeader {
public:
    QLMAnalyseColumns(CPTable* table, QLMAnalyseFrame& frame, int16_t summaryColumns)
        : CPTableHeader(table, false), fFrame(frame), fSummaryColumns(summaryColumns)
    {
    }
    int16_t CountItems() override;
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;

private:
    QLMAnalyseFrame& fFrame;
    int16_t fSummaryColumns; // with the summary shown
};

// The resources of the row set, the row without resource when asked, then "Total" and "Cumul".
class QLMAnalyseRows : public CPResourceTableHeader {
public:
    QLMAnalyseRows(CPTable* table, CPResourceSet* set, bool noneRow)
        : CPResourceTableHeader(table, set, true), fNoneRow(noneRow)
    {
    }
    bool HasNoneItem() override { return fNoneRow; }
    bool HasTotal() override { return true; }
    bool HasCumul() override { return true; }

private:
    bool fNoneRow;
};

// What every analysis table shares, by month or crossed: the frame's number
// format, the value lines' marks and their colours, the cell cache, and the
// refresh on the module's messages and on its totals'.
class QLMAnalyseTableBase : public CPTable, public CPListener {
public:
    explicit QLMAnalyseTableBase(QLMAnalyseFrame& frame);
    ~QLMAnalyseTableBase() override;

    void GetDefaultFormat(int16_t& decimals, bool& grouping) const override;
    void GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour) override;
    unsigned char GetCellMarkChar(int16_t k, RGBColor* colour) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

protected:
    virtual bool IsTotalsSource(CPBroadcaster* broadcaster) const = 0;
    virtual bool RefreshesOn(int32_t totalsCode) const = 0;
    // Cleared totals empty the cache, changed ones fill it again.
    virtual void TotalsChanged(int32_t totalsCode);

    QLMAnalyseFrame& fFrame;

private:
    QLMTableBuffer fBuffer;
};

// Rows of resources by month: each row is read at once from the totals
// source for the period and, in modes 4 and 5, for one and two years before.
class QLMAnalyseTable : public QLMAnalyseTableBase {
public:
    explicit QLMAnalyseTable(QLMAnalyseFrame& frame);
    ~QLMAnalyseTable() override;

    double GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                        uint8_t* align) override;
    double GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align) override;
    double GetCellThirdValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align) override;
    void BeginComputeLine(int16_t line) override;
    double ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                            uint8_t* align) override;
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool edit) override;

    // The detail filter of a cell's value line (0: the whole cell); null when
    // there is none. With edit, the objective column asks the objective instead.
    QLMDetailFilter* CreateCellDetailFilter(int16_t line, int16_t column, int16_t k, bool edit);
    // The value a cell shows, computed now (no cache).
    double ComputeValue(int16_t line, int16_t column, int16_t k);
    // The month, year and resource of a cell, years back moving the period
    // (earlier when negative); false beyond the row set's resources or the months.
    bool ResolveCell(int16_t row, int16_t column, int16_t yearsBack, int16_t& month, int16_t& year,
                     ResID& id) const;

protected:
    struct Slot {
        std::vector<ExtMontantSet> months;
        ExtMontantSet total;
    };
    // Which cell a detail is asked of.
    enum class RowKind { kResource, kNone, kTotal, kCumul };
    struct Request {
        RowKind row = RowKind::kResource;
        ResID id = 0;
        int16_t states = 7;
        uint8_t sign = 2;
        bool month = false; // one month, else a range
        int16_t firstMonth = 0, firstYear = 0, lastMonth = 0, lastYear = 0;
    };
    virtual void LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                         Slot& out) = 0;
    virtual DeviseCode GetAmountsCurrency() const = 0;
    virtual QLMDetailFilter* MakeFilter(const Request& request) = 0;
    RowKind GetRowKind(int16_t line);
    // A category's months and total from a totals engine; nothing without one or for id 0.
    static void LoadCategorieRow(QLMTotaux* totaux, ResID id, uint16_t firstMonth, uint16_t firstYear,
                                 uint16_t lastMonth, uint16_t lastYear, Slot& out);

private:
    MontantSet CellVector(int16_t column, int16_t k);
    bool IsEmphasisedColumn(int16_t column) const;

    Slot fSlots[3];
    int16_t fLine = 0;
    ResID fRowId = 0;
    double fObjective = 0;
    DeviseCode fCurrency{};
    bool fConverts = false;
};
