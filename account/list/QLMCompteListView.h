// The view of an account's register: the rows of the operation list drawn
// with the header's columns, one text per cell by row kind (operation,
// sub-operation, remainder, group), the line colours of the colour modes,
// the marks of notes, enclosures and statuses, and the running balance.
//
// The running balance is kept as prefix sums over the rows' amounts: each
// row's amount is taken in when the rows array announces it ('ARAY'), and the
// sums are carried again from the first changed row when a line is drawn, so
// that a line costs one lookup whatever the length of the list.
#pragma once

#include "account/list/QLMCompteListViewLink.h"
#include "account/list/QLMListRow.h"
#include "records/OperationRecords.h"
#include "ui/lists/CPListWithHeaderView.h"

#include <memory>
#include <vector>

class CPMenu;
struct ApplyInfos;
class QLMCompte;
class QLMCompteList;
class QLMCompteListHeader;

// Column 27 and the column of the percentage of VAT.
enum : CPListHeaderColumnID { kQLMColumnSolde = 27, kQLMColumnVatPercent = 29 };

class QLMCompteListView : public CPListWithHeaderView, public QLMCompteListViewLink {
public:
    QLMCompteListView(QLMCompte& compte, QLMCompteList& list, CPWindow* window, CPPaneContainer* container,
                      int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                      QLMCompteListHeader& header);
    ~QLMCompteListView() override;

    // --- What the list module asks (rows 1-based).
    void GetSelectedRows(std::vector<uint32_t>& out) const override;
    void SelectRows(const std::vector<uint32_t>& rows) override;
    void ScrollToRow(uint32_t row) override;
    uint64_t SavePosition() const override;
    void RestorePosition(uint64_t position) override;
    void SetLineHeight(int16_t height) override;
    void Refresh() override;
    CPListView* GetToolkitList() override { return this; }

    // --- The toolkit's list.
    CPListHeader& GetHeader() const override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // 'CMDN' 1, then 'LIST' 7 from the list module.
    void BroadcastCommandsChanged() override;
    void PrepareLine(int32_t line) override;
    // The font, style and colour of the line.
    void PrepareCellText(CPGraphicEnv& env, int32_t line) override;
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    void DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                  CPListHeaderStyle style, bool hilited) override;

    // --- What the user does (QLMCompteListViewClicks.cpp); every effect is a
    // command of the list module or an action it posts. Lines 0-based.
    bool ClickCell(int32_t line, CPListHeaderColumnID column, Point where, bool doubleClick,
                   uint16_t modifiers) override;
    using CPListWithHeaderView::HandleKey;
    bool HandleKey(int16_t key, uint16_t modifiers) override;
    void ContextClickCell(int32_t line, CPListHeaderColumnID column, Point where) override;
    // The context menu's items in order, each command with its text, state and mark.
    void BuildContextMenu(CPMenu& menu);
    // The command of the chosen item of the built menu, 0 for none.
    static CPCommandID GetContextMenuCommand(int16_t item);
    // The item of a field's sub-menu (its menu id) applied to the selected
    // rows: item 1 none, then the records of its set in order; in the month
    // menu item n is month n. False when nothing was applied.
    bool ApplyFieldChoice(int16_t menu, int16_t item);
    // Only one selected sub-operation row is dragged to another place.
    bool CanReorderLines() const;
    // Every row is dragged out: the selected lines' rows.
    void AddDragItems(CPDragRef drag, CPDragItemRef item) override;
    // The operation rows among the lines (0-based), each followed by its
    // sub-operations, as tab text under 'TEXT'; when every line is a
    // sub-operation row, their row items too, one after the other, under 'ssOp'.
    void WriteRows(CPDragRef drag, CPDragItemRef item, const std::vector<int64_t>& lines);
    // A drag of this list: whether it carries sub-operation rows; one from
    // elsewhere: text, or a text or account file.
    bool IsDragFromSelf(CPDragRef drag, CPDragItemRef item) override;
    // Dropped text becomes operations; a dropped text or account file is imported.
    bool AcceptsDrop(CPDragRef drag, CPDragItemRef item) override;
    void MoveLines(const std::vector<int64_t>& rows, int32_t destination) override;
    // The operation of the row just below the place before line destination; false for none.
    bool GetDropTarget(int32_t destination, uint32_t& outOperation) const;

    // The disappearing-item cursor where a double click would reconcile or
    // settle, else the pane's own.
    void AdjustCursor(Point where, Rect& validArea) override;
    // Over the note column of a row with a note: its first 255 characters, for the line.
    bool GetToolTip(Point where, StringPtr text, Rect& area) override;

    // The row items of the selected lines, in line order; selecting them again.
    void GetSelectedItems(std::vector<ListDataItem>& out) const;
    void SelectItems(const std::vector<ListDataItem>& items);
    // The colour of a line by colour mode; false for none. A group row always has one.
    bool GetLineColor(uint8_t colorMode, uint8_t status, ResID mode, ResID categorie, ResID affectation,
                      double amount, ResID affaire, RGBColor& out) const;
    // The balance after the row (column 27); rows 1-based.
    double GetRunningBalance(uint32_t row);
    // The colour kept for the line prepared last, and whether it has one.
    bool GetPreparedLineColor(RGBColor& out) const;

    QLMCompte& GetCompte() const { return fCompte; }
    QLMCompteList& GetList() const { return fList; }

private:
    bool IsGroupRow() const { return fKind == kListRowGroup; }
    // The amount, category, allocation and deal of the prepared row, as the colours read them.
    void RowFigures(double& amount, ResID& categorie, ResID& affectation, ResID& affaire) const;
    StringPtr Amount(double value, StringPtr text) const;
    StringPtr Name(int kind, ResID id, StringPtr text) const;
    // The columns of an amount and its VAT: 12, 13, 20, 21, 22 and 29.
    void AmountColumn(CPListHeaderColumnID column, double amount, double vat, StringPtr text) const;
    void OperationText(CPListHeaderColumnID column, StringPtr text);
    void SousOperationText(CPListHeaderColumnID column, StringPtr text);
    void RemainderText(CPListHeaderColumnID column, StringPtr text);
    void GroupText(CPListHeaderColumnID column, StringPtr text) const;
    void DrawGroupCell(CPGraphicEnv& env, CPListHeaderColumnID column, const Rect& cell);
    void DrawMark(CPGraphicEnv& env, const char* picture, const Rect& cell) const;
    void RebuildBalances();
    // What a row adds to the running balance.
    double RowContribution(uint32_t row);
    void RowsChanged(int32_t subCode, const void* data);
    void FollowGroup();
    // The command through the list module's handler: status, then execution.
    void SendCommand(CPCommandID command);
    // A field's sub-menu with the records of its set, the value the rows share checked.
    void AppendFieldMenu(CPMenu& menu, int16_t menuId, ApplyInfos& shared, bool haveShared);
    void ApplyGroupLook();

    QLMCompte& fCompte;
    QLMCompteList& fList;
    // The row prepared last.
    int32_t fLine = 0;
    uint8_t fKind = kListRowNone;
    ListDataItem fRow{};
    Operation fOperation{};
    SousOperation fSousOperation{};
    uint32_t fOperationId = 0;
    uint32_t fSousOperationId = 0;
    bool fExpanded = false;
    double fGroupExpenses = 0.0;
    double fGroupIncomes = 0.0;
    // The group's number settings and the list's font, copied at each line.
    DeviseCode fDevise;
    int16_t fDecimals = 2;
    int16_t fQuantityDecimals = 4;
    bool fThousands = false;
    int16_t fFont = 0;
    int16_t fSize = 12;
    RGBColor fLineColor{};
    bool fHasLineColor = false;
    // Running balances: each row's amount and kind, 0-based; fPrefix[i] is
    // the sum of the first i amounts, right up to fPrefixValid.
    std::vector<double> fAmounts;
    std::vector<uint8_t> fKinds;
    std::vector<double> fPrefix;
    size_t fPrefixValid = 0;
    bool fBalancesStale = true;
    CPBroadcaster* fGroupBroadcaster = nullptr;
    // The field sub-menus of the context menu built last.
    std::vector<std::unique_ptr<CPMenu>> fFieldMenus;
};
