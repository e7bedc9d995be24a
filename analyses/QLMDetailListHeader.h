// The columns of every detail list: their definitions (a generated table),
// the rules that tie some of them to the filter and the currencies, the
// coupled expense and receipt columns, and the sort keys behind them. The
// layout is shared by the group's detail lists under one stored name.
#pragma once

#include "ui/lists/CPListHeader.h"

#include <cstddef>

class QLMDetail;

enum QLMDetailColumnVisibility : uint8_t {
    kDetailColumnAlways, kDetailColumnShown, kDetailColumnHidden, kDetailColumnWide,
};
struct QLMDetailListColumn {
    int16_t id;
    int16_t titleItem; // of string list 362; 0: no title
    QLMDetailColumnVisibility visibility;
    uint16_t width, min, max;
    uint16_t flags;
    int16_t before; // 0: appended
    int16_t key;    // -1: not sortable
};
extern const QLMDetailListColumn kQLMDetailListColumns[];
extern const size_t kQLMDetailListColumnCount;

class QLMDetailListHeader : public CPListHeader, public CPListener {
public:
    explicit QLMDetailListHeader(QLMDetail& detail);

    CPListView* GetListView() const override { return fListView; }
    void SetListView(CPListView* view) { fListView = view; }
    // Defines the columns over what was read or kept, then applies the rules.
    virtual void BuildColumns();
    void Refresh() override;
    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    void SetColumnWidth(uint32_t position, uint16_t width) override;
    bool GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending, CPListHeaderColumnID& secondary,
                     bool& secondaryAscending) const override;
    bool SortByColumn(CPListHeaderColumnID primary, bool primaryAscending, CPListHeaderColumnID secondary,
                      bool secondaryAscending) override;
    void ClickColumn(CPListHeaderColumnID id) override;
    // String list 403 item id + 5, for the columns 2 to 25.
    bool GetColumnHelpTag(uint32_t position, CPListHeaderColumnID id, StringPtr text) override;
    // Menu 45 on the title of a column with a key: its primary items sort on it, its secondary
    // ones do nothing here, "Masque la colonne" hides it (the amount against its two halves),
    // a currency item of column 19 gives the list that display currency. True when it sorted.
    bool ShowColumnMenu(CPPane* pane, uint32_t position);
    bool ColumnContextMenu(CPPane* pane, CPGraphicEnv& env, uint32_t position, Point where) override;
    // A narrow list follows the register's rule (QLMNarrowColumnToLeaveOut): the label keeps thirty
    // characters, optional columns are left out before any narrows; the columns the filter asks for stay.
    uint16_t FitMinimum(const CPListHeaderItem& item) const override;
    CPListHeaderColumnID ColumnToLeaveOut() const override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // -1 for a column without a key.
    static int16_t ColumnToSortKey(CPListHeaderColumnID column);
    // 0 for a key without a column.
    static CPListHeaderColumnID SortKeyToColumn(int16_t key);

    // The group's layout named "Par défaut [Détail]" read into the header,
    // or the header's columns stored under that name when it is missing.
    void LoadLayout(CPResourceSet* columnsSet);
    // The column of that id, when present, shown or hidden.
    void ShowColumn(CPListHeaderColumnID id, bool show);

private:
    void ApplyCurrencyColumn();

    QLMDetail& fDetail;
    CPListView* fListView = nullptr;
    bool fBuilding = false;
};
