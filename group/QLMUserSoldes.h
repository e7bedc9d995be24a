// The group's balances: every account of the group with its opening
// balances ("Report"), the sum of its operations ("Somme"), the gains of its
// securities ("Plus-value"), their total and its three balances, in one
// display currency, with a "Total" row.
//
// It is also the frame every group table module repeats under its own
// names: the module owns its table (with a cell cache refilled on every
// change, then 'TABL' 6), a top-left cell and its two headers; a host gives
// it a window, a table view and a currency pop-up. A cell opens the detail
// filter of its amount; the module prints the view between its bands.
//
// A row is the account of its own record (resource id): title, amounts and
// drill-down all read that account. An open account gives its live
// amounts; a closed one those the group keeps in its record, unless the
// record marks it protected by a password; a record whose 'gSol' flag is
// cleared shows zeros.
#pragma once

#include "group/QLMUserModule.h"
#include "records/CPKeptRecord_T.h"
#include "records/MontantSet.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "ui/CPWindowHeaderView.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/QLMTableBuffer.h"

class CPMenuButton;
class CPTableView;
class QLMUserSoldes;

constexpr CPCommandID kUserSoldesCommand = 2010;
constexpr CPCommandID kUserSoldesCurrencyCommand = 9200;
constexpr CPCommandID kUserSoldesStatesCommand = 5000;

class QLMUserSoldesTable : public CPTable, public CPListener {
public:
    QLMUserSoldesTable(QLMUserPreferences& group, QLMUserSoldes& module);
    ~QLMUserSoldesTable() override;

    void GetDefaultFormat(int16_t& decimals, bool& grouping) const override;
    double GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                        uint8_t* align) override;
    double GetCellSecondValue(int16_t column, int16_t k, RGBColor* colour, uint8_t* style, uint8_t* align) override;
    void GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour) override;
    unsigned char GetCellMarkChar(int16_t k, RGBColor* colour) override;
    void BeginComputeLine(int16_t line) override;
    double ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                            uint8_t* align) override;
    // The detail filter of a cell's value k, handed over; null when there is none.
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool flag) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The group position of a row's account; false for the "Total" row.
    bool GetRowPosition(int16_t line, int16_t& outPosition) const;

private:
    void ColourOf(int16_t column, int16_t k, double value, RGBColor* colour) const;

    QLMUserPreferences& fGroup;
    QLMUserSoldes& fModule;
    QLMTableBuffer fBuffer;
    QLMCompte* fCompte = nullptr; // the row's open account, null for a closed one
    MontantSet fReports, fSums, fGains, fTotals, fBalances;
    DeviseCode fDevise;
};

class QLMUserSoldesTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// "Report", "Somme", "Plus-value", "Total", then the three balances, a
// separator before them and their titles in the states' colours.
class QLMUserSoldesColumns : public CPTableHeader {
public:
    QLMUserSoldesColumns(CPTable* table, QLMUserPreferences& group);
    int16_t CountItems() override { return 7; }
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
    bool HasSeparator(int16_t index) override { return index == 5; }

private:
    QLMUserPreferences& fGroup;
};

// Every account of the group in the set's order, then "Total"; the row of
// an open account is marked.
class QLMUserSoldesRows : public CPResourceTableHeader {
public:
    QLMUserSoldesRows(CPTable* table, QLMUserPreferences& group);
    bool HasTotal() override { return true; }
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;

private:
    QLMUserPreferences& fGroup;
};

// The header band of a balances window, which holds the host's currency
// pop-up; no behaviour of its own.
class QLMUserSoldesTopView : public CPWindowHeaderView {
public:
    using CPWindowHeaderView::CPWindowHeaderView;
};

class QLMUserSoldes : public QLMUserModule {
public:
    // registered: the group's balances module, whose settings it writes back.
    QLMUserSoldes(QLMUserPreferences& group, bool registered);
    ~QLMUserSoldes() override;

    // The module's own window when none is given: titled "<group> (Solde
    // global)" and shown; the display mode applied again.
    virtual void OpenSoldesWindow(CPWindow* window);
    virtual void SetShowStates(bool show);
    bool ShowsStates() const { return fPrefs.Get(QLMUserSoldesPrefs::display) == 2; }
    virtual void SetTableView(CPTableView* view);
    CPTableView* GetTableView() const { return fView; }
    // The host's currency pop-up; none by default.
    virtual CPMenuButton* GetCurrencyMenu() { return nullptr; }
    DeviseCode RunCurrencyMenu();
    void UpdateCurrencyMenu(DeviseCode code);

    void SetCurrency(DeviseCode code) override;
    DeviseCode GetCurrency() const override;
    OSType GetElementCode() const override { return CPFourCC("eSol"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // Every account it takes is listened to, open already or opened later.
    void AddAccount(QLMCompte& compte) override;
    void OnAccountOpened(QLMCompte& compte) override;
    void OnAccountClosed(QLMCompte& compte) override;
    // The table view's pages between the module's header and footer bands.
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // The detail of a cell's value k in a window of its own, under the
    // module, in its display currency; false when the cell has none.
    bool OpenCellDetail(int16_t line, int16_t column, int16_t k);

    bool IsRegistered() const { return fRegistered; }
    const QLMUserSoldesPrefs& GetPrefs() const { return fPrefs; }
    QLMUserSoldesTable& GetTable() { return fTable; }
    QLMUserSoldesTopLeft& GetTopLeft() { return fTopLeft; }
    QLMUserSoldesColumns& GetColumns() { return fColumns; }
    QLMUserSoldesRows& GetRows() { return fRows; }

protected:
    // The table and its headers are made over the group.
    bool FollowsOtherGroups() const override { return false; }

private:
    bool fRegistered;
    QLMUserSoldesPrefs fPrefs;
    CPKeptRecord_T<QLMUserSoldesPrefs> fKept; // the group's record as the table read it
    CPTableView* fView = nullptr;
    QLMUserSoldesTable fTable;
    QLMUserSoldesTopLeft fTopLeft;
    QLMUserSoldesColumns fColumns;
    QLMUserSoldesRows fRows;
};

// The host of the group's balances above the group, which the entry
// installs: a registered module in a window of its own with a table view
// and a currency pop-up. Without one the balances open nowhere.
class QLMUserSoldesHost {
public:
    virtual ~QLMUserSoldesHost() = default;
    // The group's balances shown; null when none could be.
    virtual QLMUserSoldes* OpenSoldes(QLMUserPreferences& group) = 0;
};
// Not owned; null removes it. Returns the previous one.
QLMUserSoldesHost* QLMSetUserSoldesHost(QLMUserSoldesHost* host);
// The group's balances brought to the front when they are open, else opened
// by the host; null when none is. No command calls it yet: 2010 does nothing.
QLMUserSoldes* QLMOpenUserSoldes(QLMUserPreferences& group);
