// The group's sales month by month ("Ventes par articles"): one row an
// article, then "Total" and "Cumul"; one column a month of a period, then
// "Total" and, while shown, "Moyenne". A cell shows the amount sold, the
// quantity or both, beside the same months one and two years before, from
// the group totals, which count the invoices' lines only and hold every
// month, so a period or mode change computes nothing. Amounts are in the
// group's main currency, converted as shown; quantities never are. A click
// on a cell hands the invoices behind it to the group's invoice list.
//
// The rows are the module's: the articles, or the clients (the company's
// third parties of the client kind, a live subset); each keeps its own
// settings. Both title their window "^1 (Ventes par articles)".
#pragma once

#include "analyses/QLMAnalyseFrame.h"
#include "business/analysis/QLMUserModedAnalyse.h"
#include "business/invoicing/QLMUserFactures.h"
#include "group/QLMUserTiersSet.h"
#include "group/QLMUserTotaux.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMUserFacturesPrefsRecords.h"

class QLMUserVentesPar;

// The grid: a row's months of the period and, by the mode, one and two
// years before, read once a row.
class QLMUserVentesParTable : public QLMAnalyseTableBase {
public:
    explicit QLMUserVentesParTable(QLMUserVentesPar& module);

    void GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour) override;
    unsigned char GetCellMarkChar(int16_t k, RGBColor* colour) override;
    void BeginComputeLine(int16_t line) override;
    double ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                            uint8_t* align) override;
    double GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align) override;
    // "Cumul" under the months only.
    double GetCellThirdValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align) override;
    // Shows the cell's invoices; never a viewer of its own.
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool edit) override;

    // The invoices behind value line k of a cell (0: the whole cell); false
    // for a cell that has none to show.
    bool GetCellInvoices(int16_t line, int16_t column, int16_t k, QLMFacturesQuickFilter& out) const;

protected:
    bool IsTotalsSource(CPBroadcaster* broadcaster) const override;
    bool RefreshesOn(int32_t totalsCode) const override;

private:
    struct Sales {
        std::vector<VentesTotalItem> months;
        double amount = 0, quantity = 0;
    };
    void ReadRow(int16_t line);
    void SetColour(int16_t k, double value, RGBColor* colour) const;

    QLMUserVentesPar& fModule;
    int16_t fLine = 0;
    Sales fSales[3]; // the period, one and two years before
};

class QLMUserVentesParTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// The months, "Total" and, while shown, "Moyenne".
class QLMUserVentesParColumns : public QLMAnalyseColumns {
public:
    QLMUserVentesParColumns(CPTable* table, QLMAnalyseFrame& frame) : QLMAnalyseColumns(table, frame, 2) {}
};

class QLMUserVentesParRows : public QLMAnalyseRows {
public:
    QLMUserVentesParRows(CPTable* table, CPResourceSet* set) : QLMAnalyseRows(table, set, false) {}
};

// Display modes: 1 amounts, 2 quantities, 3 both, 4 amounts N and N-1,
// 5 quantities N and N-1, 6 amounts N to N-2, 7 quantities N to N-2.
class QLMUserVentesPar : public QLMUserModedAnalyse {
public:
    static constexpr uint8_t kModuleKind = 20;
    enum : CPCommandID {
        kAmountsCommand = 7000,
        kQuantitiesCommand = 7001,
        kBothCommand = 7002,
        kPeriodNCommand = 9100,
        kPeriodsN1Command = 9103,
        kPeriodsN2Command = 9104,
    };
    // The rows' record in the invoice list's filter.
    enum class Record { kArticle, kClient };

    // Hands the criteria to the group's invoice list, when it has one.
    virtual void ShowInvoices(const QLMFacturesQuickFilter& filter);

    // Value lines of a mode: 1, 1, 2, 2, 2, 3, 3 (1 for any other).
    static int16_t LineCount(int16_t mode);
    // Of value line k in the mode: the years back and whether it shows quantities; false beyond its lines.
    static bool LineOf(int16_t mode, int16_t k, int16_t& yearsBack, bool& quantity);
    void PreviousPeriod() { DoFrameCommand(kQLMPeriodBackCommand); }
    void NextPeriod() { DoFrameCommand(kQLMPeriodForwardCommand); }
    void AskPeriodStart() { DoFrameCommand(kQLMAskPeriodStartCommand); }

    CPResourceSet* GetRowSet() const { return fRowSet; }
    Record GetRecord() const { return fRecord; }
    QLMUserVentesParTable& GetTable() { return fTable; }
    QLMUserTotaux* GetTotaux() const;
    // The sales of a row's record over months, one item a month.
    virtual void GetSales(int16_t id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                          std::vector<VentesTotalItem>& out, double& amount, double& quantity) = 0;

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }

protected:
    // Registered (isMain) in the group's slot, whose settings the group keeps.
    QLMUserVentesPar(QLMUserPreferences& group, int16_t moduleId, CPResourceSet* rows, Record record, bool isMain,
                     int slot);
    // The stored settings read, at the end of the concrete table's construction.
    template <class Prefs>
    void ReadSettings(const Prefs& prefs);
    template <class Prefs>
    void WriteSettings(Prefs& prefs) const;
    // "^1 (Ventes par articles)", without a VAT choice.
    int16_t GetTitleItem() const override { return 25; }
    bool HasVatChoice() const override { return false; }

private:
    CPResourceSet* fRowSet;
    Record fRecord;
    QLMUserVentesParTable fTable;
    QLMUserVentesParTopLeft fTopLeft;
    QLMUserVentesParColumns fColumns;
    QLMUserVentesParRows fRows;
};

template <class Prefs>
void QLMUserVentesPar::ReadSettings(const Prefs& prefs)
{
    fSettings.devise = prefs.Get(Prefs::devise);
    fSettings.cumul = prefs.Get(Prefs::showCumul);
    fSettings.summary = prefs.Get(Prefs::showMoyenne) != 0;
    TakeMode(prefs.Get(Prefs::displayMode));
    const PeriodRec stored = prefs.Get(Prefs::period);
    if (stored.begin != 0 && stored.end != 0)
        fPeriod = CPMonthPeriod(stored.begin, stored.end);
    QLMModule::SetCurrency(fSettings.devise);
    PeriodChanged();
}

template <class Prefs>
void QLMUserVentesPar::WriteSettings(Prefs& prefs) const
{
    prefs.Set(Prefs::devise, fSettings.devise);
    prefs.Set(Prefs::showCumul, fSettings.cumul);
    prefs.Set(Prefs::showMoyenne, uint8_t(fSettings.summary));
    prefs.Set(Prefs::displayMode, GetDisplayMode());
    prefs.Set(Prefs::period, PeriodRec{fPeriod.GetStart(), fPeriod.GetEnd()});
}

// The group's slots of the sales tables.
enum : int {
    kQLMUserVentesParArticlesSlot = int(QLMUserModuleSlot::kVentesParArticles),
    kQLMUserVentesParClientsSlot = int(QLMUserModuleSlot::kVentesParClients)
};

// What a table of one kind of record takes from the group: its settings
// record and the group totals' sales of the record.
template <class Prefs>
struct QLMUserVentesKind {
    void (QLMUserPreferences::*getPrefs)(Prefs&) const;
    void (QLMUserPreferences::*setPrefs)(const Prefs&);
    void (QLMUserTotaux::*getSales)(int16_t, uint16_t, uint16_t, uint16_t, uint16_t, std::vector<VentesTotalItem>&,
                                    double&, double&);
};

template <class Prefs>
class QLMUserVentesPar_T : public QLMUserVentesPar {
public:
    ~QLMUserVentesPar_T() override
    {
        if (IsRegistered())
            StoreSettings();
    }
    void GetSales(int16_t id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                  std::vector<VentesTotalItem>& out, double& amount, double& quantity) override
    {
        out.clear();
        amount = quantity = 0;
        if (QLMUserTotaux* totaux = GetTotaux())
            (totaux->*fKind.getSales)(id, fromMonth, fromYear, toMonth, toYear, out, amount, quantity);
    }

protected:
    QLMUserVentesPar_T(QLMUserPreferences& group, int16_t moduleId, CPResourceSet* rows, Record record, bool isMain,
                       int slot, QLMUserVentesKind<Prefs> kind)
        : QLMUserVentesPar(group, moduleId, rows, record, isMain, slot), fKind(kind)
    {
        Prefs prefs;
        (group.*fKind.getPrefs)(prefs);
        fKept.Take(prefs);
        ReadSettings(prefs);
    }
    // The settings the table changed, over the record as the group holds it then.
    void StoreSettings() override
    {
        Prefs prefs = fKept.Read();
        WriteSettings(prefs);
        fKept.WriteBack(GetGroup(), fKind.getPrefs, fKind.setPrefs, prefs);
    }

private:
    QLMUserVentesKind<Prefs> fKind;
    CPKeptRecord_T<Prefs> fKept; // the group's record as the table read it
};

class QLMUserVentesParArticles : public QLMUserVentesPar_T<QLMUserVentesParArticlesPrefs> {
public:
    static constexpr int16_t kModuleId = 1027;

    QLMUserVentesParArticles(QLMUserPreferences& group, bool isMain);
    OSType GetElementCode() const override { return CPFourCC("eVpA"); }
};

class QLMUserVentesParClients : private QLMUserClientsSet, public QLMUserVentesPar_T<QLMUserVentesParClientsPrefs> {
public:
    static constexpr int16_t kModuleId = 1074;

    QLMUserVentesParClients(QLMUserPreferences& group, bool isMain);
    OSType GetElementCode() const override { return CPFourCC("eVpC"); }
};
