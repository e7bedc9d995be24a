// The column header of the sales-document list: 31 columns from
// tables/QLMUserFacturesColumns.tsv (titles of list 637), the list's font as
// the item of id -1, and the module's two sort criteria shown and changed
// from the titles. The module owns it; its layout is read from preference
// record 10005 when made and written back only when it goes.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/lists/CPListHeader.h"

#include <span>

class CPMenu;
class CPPane;
class QLMUserFactures;
class QLMUserPreferences;

enum class QLMFacturesColumnShown : uint8_t { kNo, kYes, kOnWideScreen };

// One column, as tools/gen-factures-columns.py writes the table.
struct QLMFacturesColumn {
    int16_t id;
    int16_t title; // item of list 637
    QLMFacturesColumnShown shown;
    uint16_t width, min, max;
    uint16_t flags;
    int16_t before;
};
std::span<const QLMFacturesColumn> QLMFacturesColumns();

class QLMUserFacturesHeader : public CPListHeader, public CPListener {
public:
    static constexpr ResID kLayoutId = 10005;
    static constexpr int16_t kDueDateKey = 15;
    static constexpr CPListHeaderColumnID kCurrencyColumn = 26;

    QLMUserFacturesHeader(QLMUserPreferences& group, QLMUserFactures& module);
    ~QLMUserFacturesHeader() override;

    CPListView* GetListView() const override;
    // The columns defined over the stored ones, column 26 hidden, the font given to the module.
    void Refresh() override;
    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    bool GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending, CPListHeaderColumnID& secondary,
                     bool& secondaryAscending) const override;
    // False when the first column has no sort key; a second without one sorts on the due date.
    bool SortByColumn(CPListHeaderColumnID primary, bool primaryAscending, CPListHeaderColumnID secondary,
                      bool secondaryAscending) override;
    bool ColumnContextMenu(CPPane* pane, CPGraphicEnv& env, uint32_t position, Point where) override;
    // Fitted for paper, the columns follow the register's rule: the label keeps twenty characters and the
    // optional columns go before the date, number, label and totals are narrowed; the screen keeps its own.
    uint16_t FitMinimum(const CPListHeaderItem& item) const override;
    CPListHeaderColumnID ColumnToLeaveOut() const override;
    void SetPaperFit(bool paper) { fPaperFit = paper; }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    static bool GetSortKeyOfColumn(CPListHeaderColumnID id, int16_t& key);
    static CPListHeaderColumnID GetColumnOfSortKey(int16_t key) { return key; }

    // What the sort menu's item does to the column at the position: 1 to 4 the
    // criteria, 6 hides it; whether a sort was applied.
    bool ApplySortMenuChoice(uint32_t position, int16_t choice);
    // The item chosen in the sort menu 45 (0: none).
    virtual int16_t TrackSortMenu(CPMenu& menu, CPPane* pane, Point where);
    // Whether column 5 is shown when first made.
    virtual bool IsScreenWide() const;

private:
    QLMUserPreferences& fGroup;
    QLMUserFactures& fModule;
    bool fRefreshing = false;
    bool fPaperFit = false;
};
