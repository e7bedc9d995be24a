// The application's standard list of operations: an owner that keeps the
// lines, their sort keys, layout sets and font; the header with the
// register's columns (defined from a table each refresh, so a stored layout
// keeps its order, visibility and widths); the header view; the corner
// display view with the set-up menu; and the list view that reads each
// line's records from its account when it draws it.
//
// Debit (21) and credit (22) pair with the signed amount (20): they share its
// sort key, widths and sort arrow, and show exactly when it is hidden.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPBroadcaster.h"
#include "records/OperationRecords.h"
#include "ui/CPMenu.h"
#include "ui/lists/CPListWithHeaderView.h"

#include <vector>

class QLMCompte;
class QLMStdListDisplayView;
class QLMStdListHeader;
class QLMStdListHeaderView;
class QLMStdListView;

constexpr OSType kQLMStdListMessage = CPFourCC("STDL");
enum : int32_t { kQLMStdListLinesChanged = 1, kQLMStdListFontChanged = 2 };

enum : CPListHeaderColumnID {
    kQLMStdExpand = 1,
    kQLMStdDate = 2,
    kQLMStdNote = 4,
    kQLMStdEnclosure = 5,
    kQLMStdCheque = 6,
    kQLMStdMode = 9,
    kQLMStdCurrencyAmount = 19,
    kQLMStdAmount = 20,
    kQLMStdDebit = 21,
    kQLMStdCredit = 22,
    kQLMStdStatus = 23,
    kQLMStdVatPercent = 29,
};

// A row of the default columns (app/tables/QLMStdListColumns.tsv).
enum QLMStdColumnDefault : uint8_t { kQLMStdColumnShown, kQLMStdColumnHidden, kQLMStdColumnWide };
struct QLMStdListColumn {
    CPListHeaderColumnID id;
    int16_t titleItem; // of string list 362; 0 for an empty title
    bool always;
    QLMStdColumnDefault byDefault;
    uint16_t width, min, max;
    CPListHeaderStyle style;
    CPListHeaderColumnID before;
    int16_t key; // -1: no sort key
};
extern const QLMStdListColumn kQLMStdListColumns[];
extern const size_t kQLMStdListColumnCount;

// A line: 1 an operation, 2 a sub-operation, 3 the remainder of an
// operation with sub-operations.
struct QLMStdListData {
    uint8_t kind = 0;
    QLMCompte* account = nullptr;
    uint32_t operationId = 0;
    uint32_t subOperationId = 0;
    uint8_t expanded = 0;
};

// The four sort parameters: keys and directions (non-zero ascending).
struct QLMStdListSort {
    uint8_t primary = 0, primaryAscending = 1, secondary = 15, secondaryAscending = 1;
};

class QLMStdListOwner : public CPBroadcaster {
public:
    QLMStdListOwner();
    ~QLMStdListOwner() override;

    virtual int16_t GetColorMode() const { return 2; }
    virtual void GetSortKeys(uint8_t& primary, uint8_t& primaryAscending, uint8_t& secondary,
                             uint8_t& secondaryAscending) const = 0;
    virtual void SortLines(uint8_t primary, uint8_t primaryAscending, uint8_t secondary, uint8_t secondaryAscending);
    virtual CPResourceSet* GetGroupColumnsSet() = 0;
    virtual CPResourceSet* GetCompteColumnsSet() = 0;
    virtual StringPtr GetCurrencyName(StringPtr out) = 0;
    // What the group says of numbers and colours; the defaults stand for a
    // group of two decimals without grouping and without colours.
    virtual int16_t GetDecimals() const { return 2; }
    virtual int16_t GetQuantityDecimals() const { return 4; }
    virtual bool UsesThousandsSeparator() const { return false; }
    virtual bool GetColor(int16_t /*colorId*/, RGBColor& /*out*/) const { return false; }
    // The layouts dialog's kept position.
    virtual int32_t* GetLayoutsDialogPosition() { return &fDialogPosition; }

    void SetFont(uint16_t font);
    void SetFontName(ConstStringPtr name);
    void SetFontSize(uint16_t size);
    uint16_t GetFont() const { return fFont; }
    uint16_t GetFontSize() const { return fFontSize; }

    QLMStdListHeader* GetHeader() const { return fHeader; }
    QLMStdListHeaderView* GetHeaderView() const { return fHeaderView; }
    QLMStdListDisplayView* GetDisplayView() const { return fDisplayView; }
    QLMStdListView* GetListView() const { return fListView; }

private:
    friend class QLMStdListHeader;
    friend class QLMStdListHeaderView;
    friend class QLMStdListDisplayView;
    friend class QLMStdListView;

    // Keeps the font and puts its name, with the size kept there, in the header.
    void StoreFont(uint16_t font, ConstStringPtr name);

    QLMStdListHeader* fHeader = nullptr;
    QLMStdListHeaderView* fHeaderView = nullptr;
    QLMStdListDisplayView* fDisplayView = nullptr;
    QLMStdListView* fListView = nullptr;
    uint16_t fFont = 0;
    uint16_t fFontSize = 12;
    int32_t fDialogPosition = -1;
};

class QLMStdListHeader : public CPListHeader {
public:
    explicit QLMStdListHeader(QLMStdListOwner& owner);
    ~QLMStdListHeader() override;

    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    CPListView* GetListView() const override;
    void Refresh() override;
    void SetColumnWidth(uint32_t position, uint16_t width) override;
    bool GetColumnHelpTag(uint32_t position, CPListHeaderColumnID id, StringPtr text) override;
    bool GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending, CPListHeaderColumnID& secondary,
                     bool& secondaryAscending) const override;
    bool SortByColumn(CPListHeaderColumnID primary, bool primaryAscending, CPListHeaderColumnID secondary,
                      bool secondaryAscending) override;
    bool ColumnContextMenu(CPPane* pane, CPGraphicEnv& env, uint32_t position, Point where) override;

    // -1 for a column without a sort key.
    static int16_t ColumnIdToSortKey(CPListHeaderColumnID id);
    // 0 for a key without a column.
    static CPListHeaderColumnID SortKeyToColumnId(int16_t key);
    // The pairing rule: hiding debit or credit shows the amount, and back.
    void ToggleColumn(uint32_t position);

protected:
    // The chosen item of the column menu (menu 45), 0 for none.
    virtual int16_t TrackColumnMenu(CPMenu& menu, CPPane* pane, Point where);
    // A narrow list follows the register's rule (QLMNarrowColumnToLeaveOut).
    uint16_t FitMinimum(const CPListHeaderItem& item) const override;
    CPListHeaderColumnID ColumnToLeaveOut() const override;

private:
    QLMStdListOwner& fOwner;
};

class QLMStdListHeaderView : public CPListHeaderView {
public:
    QLMStdListHeaderView(QLMStdListOwner& owner, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                         int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMStdListHeaderView() override;

    CPListView* GetListView() const override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // Black, the list's font at most 12 points, underlined for the secondary sort.
    void SetTitleFont(CPGraphicEnv& env, uint32_t position, CPListHeaderColumnID id, ConstStringPtr title,
                      CPListHeaderStyle style, int16_t sortMark, bool ascending) override;
    void DrawColumnTitle(CPGraphicEnv& env, uint32_t position, CPListHeaderColumnID id, ConstStringPtr title,
                         CPListHeaderStyle style, int16_t sortMark, bool ascending, const Rect& rect) override;

private:
    QLMStdListOwner& fOwner;
};

class QLMStdListView : public CPListWithHeaderView {
public:
    QLMStdListView(QLMStdListOwner& owner, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                   int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMStdListView() override;

    CPListHeader& GetHeader() const override;
    virtual QLMStdListHeaderView* GetHeaderView() const { return fOwner.GetHeaderView(); }
    // The record of a 1-based line; false outside the lines.
    virtual bool GetLineData(int32_t line, QLMStdListData& out) const = 0;
    virtual bool LoadLine(int32_t line, uint8_t& kind, QLMCompte*& account, Operation& op, uint32_t& opId,
                          SousOperation& sub, uint32_t& subId, bool& expanded);
    virtual bool FindLine(const QLMStdListData& data, int32_t& line) const = 0;
    virtual void GetSelectedLines(CPArray_T<QLMStdListData>& out) const;
    virtual void SelectLines(const CPArray_T<QLMStdListData>& lines);

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // Its rows have no menu: the menu key opens the one of the title of the column the keys are in (its sort).
    void MenuKeyOnLine(int32_t row, Point where) override;
    void PrepareLine(int32_t line) override;
    void PrepareCellText(CPGraphicEnv& env, int32_t line) override;
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    void DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                  CPListHeaderStyle style, bool hilited) override;

    QLMStdListOwner& GetOwner() const { return fOwner; }
    const RGBColor& GetLineColor() const { return fLineColor; }

private:
    // The line's amount, status, category and mode, as its kind reads them.
    void LineFigures(double& amount, int16_t& status, int16_t& category, int16_t& mode) const;
    StringPtr Amount(double value, StringPtr text) const;
    StringPtr NameIn(CPResourceSet* set, int16_t id, StringPtr text) const;

    QLMStdListOwner& fOwner;
    uint8_t fKind = 0;
    QLMCompte* fAccount = nullptr;
    bool fLoaded = false;
    // The line the fields below hold; 0 for none.
    int32_t fPreparedLine = 0;
    Operation fOperation;
    SousOperation fSubOperation;
    bool fExpanded = false;
    int16_t fDecimals = 2;
    int16_t fQuantityDecimals = 4;
    bool fThousands = false;
    RGBColor fLineColor{0, 0, 0};
};

class QLMStdListDisplayView : public CPListWithHeaderDisplayView {
public:
    QLMStdListDisplayView(QLMStdListOwner& owner, QLMStdListView& list, int32_t id);
    ~QLMStdListDisplayView() override;

    // The set-up menu: columns to show or hide, the font and size
    // sub-menus, then the layouts block.
    bool OpensMenu() const override { return true; }
    void OpenMenu() override;

protected:
    // The item chosen; for a sub-menu's holder, subItem is the item inside it.
    virtual int16_t TrackMenu(CPMenu& menu, int16_t& subItem);
    CPTextFontsMenu& GetFontsMenu() { return fFonts; }
    CPTextSizesMenu& GetSizesMenu() { return fSizes; }

private:
    QLMStdListOwner& fOwner;
    CPTextFontsMenu fFonts;
    CPTextSizesMenu fSizes;
};

// The order of the owners' arrays; lines of kinds 2 and 3 follow their
// operation's place and stay apart by kind and id.
int32_t CompareStdListLines(const QLMStdListData& a, const QLMStdListData& b, const QLMStdListSort& sort);
// A stable sort in that order, each line's operation read once.
void SortStdListLines(std::vector<QLMStdListData>& lines, const QLMStdListSort& sort);
bool SameStdListLine(const QLMStdListData& a, const QLMStdListData& b);
