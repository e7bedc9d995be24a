// The detail list: the operations and sub-operations behind one figure,
// kept sorted, with their totals by state, sign and VAT part, fed and kept
// current by its detail filter. It tells its views what changed with 'DETL'
// on its detail broadcaster (the module's own broadcaster carries 'MODU').
// The amounts are those the filter gave (converted into the main currency by
// the group filters), so every sum over rows adds amounts of one currency.
#pragma once

#include "account/QLMModule.h"
#include "analyses/QLMDetailFilter.h"
#include "analyses/QLMDetailListHeader.h"
#include "records/MontantSet.h"
#include "records/QLMSelectionMask.h"
#include "ui/CPPrintPreviewMaker_T.h"

#include <functional>
#include <memory>
#include <vector>

// 'DETL' codes.
enum : int32_t {
    kDetailReloaded = 1, kDetailItemAdded = 2, kDetailItemRemoved = 3, kDetailTotalsModeChanged = 4,
    kDetailFontChanged = 5, kDetailSortChanged = 6,
};
// Data of 'DETL' 2 and 3.
struct QLMDetailItemMessage {
    DetailItem item;
    uint8_t state = 0;
    double amount = 0.0;
    uint32_t position = 0; // 1-based; 0 for a removal
};

enum : uint8_t { kDetailTotalsByState = 0, kDetailTotalsBySign = 1, kDetailTotalsByTva = 2 };
constexpr int16_t kDetailModuleId = 1007;
// "Nouvelle recherche" and "Nouvelle fenêtre" of menu 9000.
constexpr CPCommandID kDetailNewSearchCommand = 4400;
constexpr CPCommandID kDetailNewWindowCommand = 4401;
constexpr uint8_t kDetailNoSortKey = 0xFF;

// Expenses and receipts by state (index kOpPrevu..kOpPointe).
struct QLMDetailTotals {
    double expenses[3] = {0, 0, 0};
    double receipts[3] = {0, 0, 0};
    double Sum() const;
};
struct QLMDetailVatTotals {
    double ht = 0.0;
    double tva = 0.0;
};

class QLMDetail;

// The detail lists' print previews, made above the analyses; the entry
// installs the maker. Without one a list has no preview.
using QLMDetailPreviewMaker = CPPrintPreviewMaker_T<QLMDetail>;

// What the list's view tells the module: which rows are selected (0-based lines).
class QLMDetailSelection {
public:
    virtual ~QLMDetailSelection() = default;
    virtual std::vector<uint32_t> GetSelectedLines() const = 0;
    virtual void SelectOnly(uint32_t line) = 0;
};

class CPMenuButton;
class QLMDetailListView;
class QLMDetailBottomView;
class QLMDetailTotauxView;
class QLMDetailDisplayView;

class QLMDetail : public QLMModule, public QLMDetailTarget {
public:
    // The list registers with the filter last; it owns the filter when asked.
    // group, columns and pages may be null.
    QLMDetail(void* supervisor, CPModelObject* container, QLMDetailFilter* filter, DeviseCode reference,
              DeviseCode display, uint8_t totalsMode, QLMCompteGroup* group, CPResourceSet* pageSetups,
              bool ownsFilter);
    ~QLMDetail() override;

    // Makes the window when none is given (and owns it), then loads the rows.
    // The views go into the container (the window without one); the status
    // line into the bottom container when one is given, else under the list.
    virtual void Open(CPWindow* window, CPPaneContainer* container = nullptr, CPPaneContainer* bottom = nullptr);

    // The filter's side.
    void AddItem(const DetailItem& item, bool quiet) override;
    void RemoveItem(const DetailItem& item) override;
    void Clear() override;
    void Reload() override;
    // Deletes the list (its window with it when it owns it).
    void CloseList() override;
    CPBroadcastArray& GetItems() override { return fRows; }

    // Texts of the filter (256-byte buffers).
    virtual void GetFilterTitle(StringPtr out) const;
    virtual void GetFilterKindName(StringPtr out) const;
    virtual void GetFilterDescription(StringPtr out) const;
    virtual void GetFilterLongDescription(StringPtr out) const;
    void GetWindowTitle(StringPtr out) const override { GetFilterLongDescription(out); }

    virtual void SetTotalsMode(uint8_t mode);
    uint8_t GetTotalsMode() const { return fTotalsMode; }
    virtual void ShowTotals(bool show);
    bool AreTotalsShown() const { return fTotalsShown; }
    virtual void ToggleTotals() { ShowTotals(!fTotalsShown); }
    const QLMDetailTotals& GetTotals() const { return fTotals; }
    const QLMDetailVatTotals& GetVatTotals() const { return fVatTotals; }
    DeviseCode GetReferenceCurrency() const override { return fReference; }
    // The module's, then the display's currency pop-up shows the code.
    void SetCurrency(DeviseCode code) override;
    // The currency pop-up of a display that embeds the list; none of its own.
    virtual CPMenuButton* GetCurrencyControl() const { return nullptr; }
    // The group's currency at the pop-up's chosen item (none without a pop-up).
    virtual DeviseCode GetChosenCurrency() const;
    // The pop-up's item of that currency chosen, with its name.
    virtual void ShowCurrency(DeviseCode code);
    DeviseCode GetAccountCurrency(QLMCompte& compte) const;

    void GetSort(uint8_t& key, bool& ascending) const
    {
        key = fSortKey;
        ascending = fAscending;
    }
    virtual void SetSort(uint8_t key, bool ascending);
    // <0, 0, >0 under the current sort.
    int CompareItems(const DetailItem& a, const DetailItem& b) const;

    // The amount of a row as its filter gave it, and whether it is a credit
    // (0 counts as one when its operation's amount, or VAT, is 0 or above).
    void GetRowAmount(const DetailItem& row, double& amount, bool& credit, bool& tva) const;
    uint32_t CountRows() const { return fRows.GetCount(); }
    DetailItem GetRow(uint32_t index) const; // 1-based
    // The sum of the rows 1..index (ascending) or index..last (descending).
    double GetRunningBalance(uint32_t index) const;

    // Sub-details of the totals panel's total 1 to 4; false (a beep) when the total has none.
    virtual bool OpenSubDetail(int16_t total);
    const std::vector<QLMDetail*>& GetSubDetails() const { return fSubDetails; }

    void SetSelection(QLMDetailSelection* selection) { fSelection = selection; }
    std::vector<DetailItem> GetSelectedRows() const;
    uint32_t CountSelected() const;
    // Selected rows' receipts and expenses, the expenses as a positive value.
    void SumSelected(double& receipts, double& expenses) const;
    // "1 ligne, 0 sélectionnée pour un total de 0,00 (-0,00 ; +0,00)".
    void GetStatusText(StringPtr out) const;

    // "Atteindre...": the group's selection-mask dialog on a copy of the find
    // mask; confirmed, the copy becomes the find mask.
    virtual void Find();
    virtual void SetFindMask(const QLMSelectionMask& mask);
    bool HasFindMask() const { return fFindMaskSet; }
    // Selects alone the first row after the 0-based line (from the first row
    // when fromStart) whose operation, or sub-operation, the mask takes; a
    // beep when none does or when the mask gives no criteria.
    virtual void FindNext(uint32_t line, bool fromStart);
    virtual void FindAfterSelection();
    // The dialog of Find: the group's, reached through its record dialogs.
    virtual bool RunFindDialog(StringPtr title, QLMSelectionMask& mask);

    virtual void EditSelected(bool option);
    virtual void ShowSelectedInList();
    // The account brings its list forward on the operation.
    virtual void ShowOperationInList(QLMCompte& compte, uint32_t opId);
    virtual void DeleteSelected();

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // Return or Enter edits (Option: shows in the list), Backspace asks
    // "Effacer" (left disabled), through the command states; other keys go
    // to the list.
    bool HandleKey(const CPKeyEvent& event) override;
    // The selected lines as tab/CR text, on the clipboard or in a file named
    // after the filter's long description.
    virtual void Copy();
    virtual void Export();
    // The items chosen in the note and enclosure pop-ups of a display that
    // embeds the list (0: none; the list has no pop-ups of its own): 9012
    // runs note item 1 show, 2 remove; 9011 enclosure item 1 set, 2 show,
    // 3 open, 4 remove.
    virtual int16_t GetNoteChoice() const { return 0; }
    virtual int16_t GetEnclosureChoice() const { return 0; }
    OSType GetElementCode() const override { return CPFourCC("eDet"); }
    // While its window is active: the list's "Édition" (9001) in menu 2 and
    // its "Détail" (9000) before menu 3; taken back when it is not.
    virtual void InstallMenus();
    virtual void RemoveMenus();
    int32_t GetInsertedMenu() const { return fInsertedMenu; }
    void OnActivate() override;
    void OnDeactivate() override;

    // The lines' font and size: the number is stored and the header takes
    // the font's name with its size (11 when it has none); the size gives
    // the lines their height (size + 5).
    virtual void SetFont(int16_t font);
    virtual void SetFontByName(ConstStringPtr name);
    virtual void SetFontSize(int16_t size);
    // The header's font and size as it was built, told no one.
    void TakeFont(int16_t font, int16_t size);
    int16_t GetFont() const { return fFont; }
    int16_t GetFontSize() const { return fFontSize; }

    // Printing: the page's header band (21 points), the totals band as high
    // as the totals panel, the list band down to the footer band (20 points).
    void GetPrintBands(const Rect& pageRect, Rect& header, Rect& totals, Rect& list) const;
    // Page 1 holds the totals; the others give the list their room.
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    // "Aperçu avant impression": the installed maker's preview, titled with
    // the window's title (the filter's long description without a window).
    virtual CPPrintPreview* NewPrintPreview(CPPrintable* printable, const CPPrintFormat& format);
    CPPrintPreview* CreatePrintPreview(CPPrintable* printable, const CPPrintFormat& format) override
    {
        return NewPrintPreview(printable, format);
    }

    QLMDetailListHeader& GetListHeader() const { return *fHeader; }
    // Null without a window.
    QLMDetailListView* GetListView() const { return fListView; }
    QLMDetailTotauxView* GetTotauxView() const { return fTotauxView; }
    QLMDetailDisplayView* GetDisplayView() const { return fDisplayView; }
    // The group's 'LCOL' set, where every detail list keeps its one layout.
    CPResourceSet* GetListColumnsSet() const;
    void SetListColumnsSet(CPResourceSet* set) { fColumnsSet = set; }

    QLMDetailFilter* GetFilter() const { return fFilter; }
    bool OwnsFilter() const { return fOwnsFilter; }

    // The searches of the account and group details (4400, 4401); none here.
    virtual void NewSearch() {}
    virtual void ApplySearch(const QLMSelectionMask&) {}
    virtual void NewSearchWindow() {}
    CPBroadcaster& GetDetailBroadcaster() { return static_cast<QLMDetailTarget&>(*this); }
    QLMCompteGroup* GetGroup() const { return GetModuleGroup(); }
    CPResourceSet* GetPageSetups() const { return fPageSetups; }
    int16_t GetDecimals() const;

protected:
    // The list takes the filter over; the one it replaces is deleted when
    // the list owned it, else left to its owner, detached from the list.
    void ReplaceFilter(QLMDetailFilter* filter);

private:
    uint32_t InsertionPoint(const DetailItem& item) const;
    void AddToTotals(const DetailItem& item, double sign);
    void MakeViews(CPWindow& window, CPPaneContainer& container, CPPaneContainer* bottom);
    void SortRows();
    bool FirstSelectedRow(DetailItem& out) const;
    void Beep() const;

    CPBroadcastArray_T<DetailItem> fRows;
    QLMDetailTotals fTotals;
    QLMDetailVatTotals fVatTotals;
    QLMDetailFilter* fFilter;
    bool fOwnsFilter;
    DeviseCode fReference;
    uint8_t fTotalsMode;
    uint8_t fSortKey = 0;
    bool fAscending = true;
    bool fTotalsShown = true;
    CPResourceSet* fPageSetups;
    QLMDetailSelection* fSelection = nullptr;
    QLMDetail* fParent = nullptr;
    std::vector<QLMDetail*> fSubDetails;
    bool fClosing = false;
    // Rows a load added at the end, put in order when it ends.
    bool fLoadUnsorted = false;
    bool fReloading = false;
    // The running balances of the rows in list order, rebuilt after a change.
    mutable std::vector<double> fBalances;
    mutable bool fBalancesValid = false;
    std::unique_ptr<QLMDetailListHeader> fHeader;
    // The window's panes (none without a window).
    QLMDetailTotauxView* fTotauxView = nullptr;
    QLMDetailListView* fListView = nullptr;
    QLMDetailBottomView* fBottomView = nullptr;
    QLMDetailDisplayView* fDisplayView = nullptr;
    int16_t fFont = 0;
    int16_t fFontSize = 12;
    CPResourceSet* fColumnsSet = nullptr;
    int32_t fInsertedMenu = 0;
    QLMSelectionMaskHolder fFindMask;
    bool fFindMaskSet = false;
};

// A detail list of its own window: made, opened and loaded.
QLMDetail* NewDetail(void* supervisor, CPModelObject* container, QLMDetailFilter* filter, DeviseCode reference,
                     DeviseCode display, uint8_t totalsMode, QLMCompteGroup* group, CPResourceSet* pageSetups,
                     bool ownsFilter);
