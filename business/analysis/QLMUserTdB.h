// The group's dashboard ("Tableau de bord"): eighteen figures of the whole
// group month by month over a period of months, then "Total" and, while
// shown, "Moyenne": the receipts, expenses and savings by kind of category,
// the result and its running sum, the flows with each kind of third party,
// the outstanding amounts of the clients and suppliers, and the sales
// figures (turnover, quotes, the share of them invoiced, unpaid and overdue
// invoices). Every figure is read from the group totals' dashboard months
// when the table fills; the module chooses months, years and states and
// converts the amounts into its display currency.
//
// Its four display modes are not the frame's five: 1 the amount, 2 the
// amount and the count (sales rows only), 3 and 4 beside one and two years
// before. A cell of rows 1 to 12 opens its operations; row 13 only beeps;
// a cell of rows 14 to 18 opens its sales documents when asked for a
// window of its own, never in a lower pane.
#pragma once

#include "analyses/QLMAnalyseFrame.h"
#include "business/analysis/QLMUserModedAnalyse.h"
#include "business/invoicing/QLMUserFactures.h"
#include "group/QLMUserTotaux.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMUserFacturesPrefsRecords.h"

#include <vector>

class QLMUserTdB;

class QLMUserTdBTable : public QLMAnalyseTableBase {
public:
    enum : int16_t { kRowCount = 18 };
    explicit QLMUserTdBTable(QLMUserTdB& module);

    void GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour) override;
    unsigned char GetCellMarkChar(int16_t k, RGBColor* colour) override;
    // The period's months of the group totals, and one and two years before in modes 3 and 4.
    void BeginCompute() override;
    double ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                            uint8_t* align) override;
    double GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                        uint8_t* align) override;
    // act: asked for a window of its own (a sales row then opens its documents).
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool act) override;

    // The detail of a cell's value line (0: the whole cell); null when it has
    // none, beeping for row 13 and opening the documents of rows 14 to 18 with act.
    QLMDetailFilter* CreateCellDetailFilter(int16_t line, int16_t column, int16_t k, bool act);
    // The value a cell shows, the months read now.
    double ComputeValue(int16_t line, int16_t column, int16_t k);

protected:
    bool IsTotalsSource(CPBroadcaster* broadcaster) const override;
    bool RefreshesOn(int32_t totalsCode) const override;

private:
    struct Block {
        std::vector<TdBTotalItem> months;
        TdBTotalItem sum;
    };
    // Years back value line k reads in the mode; -1 beyond its lines.
    int16_t YearsBackOf(int16_t k) const;
    double RowValue(int16_t row, const TdBTotalItem& item) const;
    double CountValue(int16_t row, const TdBTotalItem& item) const;
    int16_t ColourIndex(int16_t k, double value) const;

    QLMUserTdB& fModule;
    Block fBlocks[3]; // the period, one and two years before
};

class QLMUserTdBTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// The months, "Total" and, while shown, "Moyenne".
class QLMUserTdBColumns : public QLMAnalyseColumns {
public:
    QLMUserTdBColumns(CPTable* table, QLMAnalyseFrame& frame) : QLMAnalyseColumns(table, frame, 2) {}
};

// The eighteen figures (list 631), six of them bold, four after a separator.
class QLMUserTdBRows : public CPTableHeader {
public:
    explicit QLMUserTdBRows(CPTable* table) : CPTableHeader(table, true) {}
    int16_t CountItems() override { return QLMUserTdBTable::kRowCount; }
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
    bool HasSeparator(int16_t index) override;
    static bool IsBold(int16_t row);
};

class QLMUserTdB : public QLMUserModedAnalyse {
public:
    static constexpr int16_t kModuleId = 1028;
    static constexpr uint8_t kModuleKind = 21;
    enum : CPCommandID {
        kAmountsCommand = 9100,
        kAmountsAndCountsCommand = 9115,
        kPeriodsN1Command = 9103,
        kPeriodsN2Command = 9104,
    };

    // registered: the group's dashboard, which writes the group's record back when destroyed.
    QLMUserTdB(QLMUserPreferences& group, bool registered);
    ~QLMUserTdB() override;

    // The sales documents behind a figure (quotes or invoices of one month by
    // their date) handed to the group's sales documents list, when it has one.
    virtual void OpenSalesDocuments(const QLMFacturesQuickFilter& documents);

    // Value lines of a mode: 1, 2, 2, 3 (1 for any other).
    static int16_t LineCount(int16_t mode);
    void SetShowAverages(bool shown) { SetShowObjectifs(shown); }
    bool IsShowingAverages() const { return GetShowObjectifs(); }
    // The settings over the record as the table read it.
    QLMUserTdBPrefs GetPrefs() const;

    QLMUserTotaux* GetTotaux() const;
    QLMUserTdBTable& GetTable() { return fTable; }

    OSType GetElementCode() const override { return CPFourCC("eTdB"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }

protected:
    int16_t GetTitleItem() const override { return 64; }
    bool HasVatChoice() const override { return false; }
    void StoreSettings() override;

private:
    CPKeptRecord_T<QLMUserTdBPrefs> fKept; // the group's record as the table read it
    QLMUserTdBTable fTable;
    QLMUserTdBTopLeft fTopLeft;
    QLMUserTdBColumns fColumns;
    QLMUserTdBRows fRows;
};
