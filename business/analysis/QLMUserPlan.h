// The group's chart of accounts as the accountant keeps it: every third
// party, VAT rate and category of the group with its account number, in ten
// sections from the bank to savings, one column for the group and one for
// each of its accounts, whose copies of the records are matched by name.
// The commands copy, clear, rename and delete the numbers and records
// across the group and its open accounts, and number the third parties
// that have none.
//
// Invariants: the items are rebuilt as a whole from the sets (ten title
// rows, then every record), kept sorted by section, title first, name then
// number, without two equal items; a cell reads the set as it is, so the
// table always shows the records as they are.
#pragma once

#include "business/analysis/QLMUserPlanTable.h"
#include "group/QLMUserModule.h"
#include "records/UserTiersRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPResourceSet;
class CPTableView;
struct Categorie;
struct UserTiers;

enum : CPCommandID {
    kPlanClearCommand = 15,
    kPlanCopyNumberCommand = 4000,
    kPlanCopyColumnCommand = 4001,
    kPlanCreateNumberCommand = 4002,
    kPlanCreateColumnCommand = 4003,
    kPlanImportCommand = 4004,
    kPlanExportCommand = 4005,
    kPlanRenameCommand = 4006,
    kPlanDeleteCommand = 4007,
    kPlanNumberingCommand = 4008,
    kPlanMarkCommand = 2109,
};

// The sections of the chart, in its order.
enum : uint8_t {
    kPlanBanque = 1,
    kPlanClients = 2,
    kPlanFournisseurs = 3,
    kPlanEmployes = 4,
    kPlanAssocies = 5,
    kPlanAutresTiers = 6,
    kPlanTVA = 7,
    kPlanCharges = 8,
    kPlanProduits = 9,
    kPlanEpargne = 10,
};

// One row of the chart. Texts are as the sets hold them (Mac Roman).
struct QLMPlanItem {
    uint8_t kind = 0; // section 1 to 10; 0 for a record of a type outside them
    uint8_t isHeader = 0;
    std::string name;     // up to 255 characters
    std::string noCompte; // up to 14 characters
    ResID resId = 0;      // 0 for a title row
    uint8_t categorieType = 0;
    uint8_t tiersType = 0;
    uint8_t dontExportTiers = 0;
    uint8_t dontExportAchatVente = 0;
    TauxTVA tauxTVA{};

    bool IsTiers() const { return kind >= kPlanClients && kind <= kPlanAutresTiers; }
    bool IsTauxTVA() const { return kind == kPlanTVA; }
    bool IsCategorie() const { return kind >= kPlanCharges && kind <= kPlanEpargne; }
    // A row that stands for a record (not a title, with its id).
    bool HasRecord() const { return !isHeader && resId != 0 && kind != 0; }
};

// The section of a third party's type (1 clients, 2 suppliers, 3 employees,
// 4 others, 5 partners) and of a category's type (1 to 3); 0 outside them.
uint8_t QLMPlanKindOfTiers(uint8_t type);
uint8_t QLMPlanKindOfCategorie(uint8_t type);
// The chart's order: section, title first, then name and number as Unicode
// text, case-sensitive.
bool QLMPlanItemLess(const QLMPlanItem& a, const QLMPlanItem& b);

// What the table view's selection is, rows and columns as the table has
// them (the view's transposition undone).
struct QLMPlanSelection {
    enum Kind : uint8_t { kNone, kRow, kColumn, kCell } kind = kNone;
    int16_t row = 0;    // 1-based, for a row or a cell
    int16_t column = 0; // 1-based, for a column or a cell
};

class QLMUserPlan : public QLMUserModule {
public:
    static constexpr uint8_t kKind = 18;
    static constexpr int16_t kModuleId = 1024;
    // The group's slot of its chart-of-accounts module.
    static constexpr int kSlot = int(QLMUserModuleSlot::kPlan);

    explicit QLMUserPlan(QLMUserPreferences& group);
    ~QLMUserPlan() override;

    // Gives every client ("411"), supplier ("401") and employee ("421") of the
    // set without a number (fewer than 4 characters) the next number after the
    // highest in use of its kind, at the usual length of the kind's numbers
    // (6 when none is numbered). Numbers made only of 9s after their prefix
    // (catch-all accounts) do not count as the highest.
    static void NumberThirdParties(CPResourceSet* tiers);
    // The group's chart-of-accounts module, when it has one.
    static QLMUserPlan* Of(const QLMUserPreferences& group);

    // --- Overrides of the module bases
    OSType GetElementCode() const override { return CPFourCC("ePla"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void ClearAccounts() override;
    void LoadAccounts() override;
    void OnAccountOpened(QLMCompte& compte) override;
    void OnAccountClosed(QLMCompte& compte) override;
    // Printed: the table view's pages under the group's name and the day, numbered.
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // --- The module
    // Opens (no window: its own, titled "^1 (Plan comptable)") and listens
    // to the group's sets and those of its open accounts.
    virtual void OpenView(CPWindow* window);
    virtual CPTableView* GetTableView() const { return fTableView; }
    virtual void SetTableView(CPTableView* view);
    // The import and export assistants of the chart (4004, 4005).
    virtual void StartImportAssistant();
    virtual void StartExportAssistant();

    const std::vector<QLMPlanItem>& GetItems() const { return fItems; }
    // 1-based; null outside.
    const QLMPlanItem* GetItem(int16_t row) const;
    // Ten title rows, then every record of the sets, sorted.
    void RebuildItems();
    QLMUserPlanTable& GetTable() const { return *fTable; }
    QLMUserPlanTopLeft& GetTopLeft() const { return *fTopLeft; }
    QLMUserPlanColumns& GetColumns() const { return *fColumns; }
    QLMUserPlanRows& GetRows() const { return *fRows; }

    // Columns: 1 the group, n the (n-1)-th account of kind 18.
    int16_t CountColumns() const;
    // The open account of column n (null for the group's column and for an
    // account that is not open).
    QLMCompte* GetColumnAccount(int16_t column) const;
    // The set of the item's kind in that column; null when it cannot be reached.
    CPResourceSet* GetColumnSet(const QLMPlanItem& item, int16_t column) const;
    // The record of the item in that column: its id in the column's set.
    bool FindRecord(const QLMPlanItem& item, int16_t column, ResID& outId) const;
    // The number of the item's record in that column; false without a record.
    bool GetNumber(const QLMPlanItem& item, int16_t column, std::string& out) const;
    // The record there differs from the item in anything but the number.
    bool DiffersFromItem(const QLMPlanItem& item, int16_t column) const;

    // The selection the commands act on: the table view's, or the one set
    // (for use without a view).
    QLMPlanSelection GetSelection() const;
    void SetSelection(QLMPlanSelection selection) { fSelection = selection; }

    // --- Commands
    // Sets the number on the item's record in the group and each open
    // account, adding the record where it is missing when create is set.
    void CopyNumber(const QLMPlanItem& item, const std::string& number, bool create);
    void CopySelection(bool create);
    void CopyColumn(int16_t column, bool create);
    // Empties the number of the item's record there; false when there is no record.
    bool ClearNumber(const QLMPlanItem& item, int16_t column);
    void ClearSelection();
    // Deletes the item's record there unless it is in use (the refusal is
    // shown); false when nothing was deleted.
    bool DeleteRecord(const QLMPlanItem& item, int16_t column);
    void DeleteSelection();
    void RenameSelection();
    // The section 1 cell of an account: the bank's number asked and kept
    // (14 characters at most); the other cells: the record's dialog.
    virtual void OpenCell(int16_t row, int16_t column);
    // The record dialog of the cell, made above; false when cancelled or
    // not available. record: the record's bytes, changed on acceptance.
    virtual bool EditRecord(const QLMPlanItem&, int16_t /*column*/, void* /*record*/, bool /*isNew*/) { return false; }

private:
    // The action on the selection: a row from the last account to the
    // group, a column item by item, one cell; a beep and false for anything
    // else. stopAtFailure: the first false ends it.
    bool ForSelection(const std::function<bool(const QLMPlanItem&, int16_t)>& act, bool stopAtFailure);
    void ListenToSets(bool listen, QLMCompte* only = nullptr);
    void ListenToAccountSets(QLMCompte& compte, bool listen);

    std::vector<QLMPlanItem> fItems;
    std::unique_ptr<QLMUserPlanTable> fTable;
    std::unique_ptr<QLMUserPlanTopLeft> fTopLeft;
    std::unique_ptr<QLMUserPlanColumns> fColumns;
    std::unique_ptr<QLMUserPlanRows> fRows;
    CPTableView* fTableView = nullptr; // not owned
    QLMPlanSelection fSelection;
    bool fRebuilding = false;
    int fChanges = 0; // runs of set changes begun and not ended
};
