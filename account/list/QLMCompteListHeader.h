// The column model of an account's operation list: its columns (a fixed
// table applied over the columns stored with the account), their titles,
// widths and visibility, the list's font, and the link between the columns
// and the list's two sort keys.
#pragma once

#include "core/CPBroadcaster.h"
#include "records/CPRecordLayout.h"
#include "ui/lists/CPListHeader.h"

#include <cstddef>
#include <span>

class CPMenu;
class QLMCompte;
class QLMCompteGroup;
class QLMCompteList;

enum QLMListColumnVisibility : uint8_t {
    kQLMListColumnAlways, kQLMListColumnShown, kQLMListColumnHidden, kQLMListColumnWide, kQLMListColumnByRule,
};

// One row of the column table (generated from its data file).
struct QLMCompteListColumn {
    int16_t id;
    int16_t titleItem; // of string list 362; 0: no title
    QLMListColumnVisibility visibility;
    uint16_t width, min, max;
    uint16_t flags;
    int16_t before; // 0: appended
    int16_t key;    // -1: not sortable
};
extern const QLMCompteListColumn kQLMCompteListColumns[];
extern const size_t kQLMCompteListColumnCount;

// Column ids the rules name.
enum : CPListHeaderColumnID {
    kQLMColumnTriangle = 1, kQLMColumnDatePointe = 3, kQLMColumnNote = 4, kQLMColumnPJ = 5,
    kQLMColumnMontantDevise = 19, kQLMColumnMontant = 20, kQLMColumnDepense = 21, kQLMColumnRecette = 22,
    kQLMColumnStatus = 23, kQLMColumnDate = 2, kQLMColumnLabel = 7,
};

// The narrow rule of the lists whose label matters (the register's and the standard list's,
// whose columns share their ids, and the sales documents'): the label keeps its characters
// of the list's font, and before any column is narrowed a fit leaves out the
// wide screens' columns, then those shown by default, then those the user showed, each time
// the last of its table; the columns ranked kept stay (for the operation lists the date,
// the label, the amounts and the status).
enum class QLMNarrowRank : uint8_t { kKept, kWide, kShown, kHidden };
struct QLMNarrowColumn {
    CPListHeaderColumnID id;
    QLMNarrowRank rank;
};
// The column the next narrow fit leaves out, 0 for none; columns in their table's order.
CPListHeaderColumnID QLMNarrowColumnToLeaveOut(const CPListHeader& header, std::span<const QLMNarrowColumn> columns);
// The least width of a column in a narrow fit: the label's characters (thirty for the operations'
// labels), any other's own minimum.
uint16_t QLMNarrowFitMinimum(const CPListHeader& header, const CPListHeaderItem& item,
                             CPListHeaderColumnID label = kQLMColumnLabel, int16_t characters = 30);
// An operation list's column's rank: the columns the rule keeps there, else the one given.
QLMNarrowRank QLMOperationListNarrowRank(CPListHeaderColumnID id, QLMNarrowRank rank);

// Menu 45 "Tri colonnes liste", the column menu of the register's and the detail lists' titles:
// sort items 1 and 2 (primary, ascending and descending) and 3 and 4 (secondary), "Masque la
// colonne" 6, and for the amount in the display currency the group's currencies from item 8.
constexpr int16_t kQLMColumnMenu = 45;
constexpr int16_t kQLMColumnMenuHideItem = 6;
constexpr int16_t kQLMColumnMenuFirstCurrency = 8;
// The column's direction checked and disabled among the primary items when it is the primary
// column, among the secondary items when it is the secondary one, the other direction enabled.
void QLMMarkColumnSortMenu(CPMenu& menu, bool primary, bool primaryAscending, bool secondary, bool secondaryAscending);
// A separator and the group's currencies by their names, in the order of its set.
void QLMAppendCurrencyItems(CPMenu& menu, const QLMCompteGroup* group);
// The currency of a currency item; false for another item.
bool QLMCurrencyOfColumnMenuItem(const QLMCompteGroup* group, int16_t item, DeviseCode& code);

class QLMCompteListHeader : public CPListHeader, public CPListener {
public:
    static constexpr ResID kResourceId = 10000;

    // Reads the columns stored with the account.
    QLMCompteListHeader(QLMCompte& compte, QLMCompteList& list);
    // Writes them back.
    ~QLMCompteListHeader() override;

    // The list module's list view.
    CPListView* GetListView() const override;
    // Applies the column table and its rules, then refreshes.
    void Refresh() override;
    // By position; a width given to "Dépense" or "Recette" goes to both.
    void SetColumnWidth(uint32_t position, uint16_t width) override;
    bool GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending, CPListHeaderColumnID& secondary,
                     bool& secondaryAscending) const override;
    // The first answers 0 when the primary column has no key; the selection is kept.
    bool SortByColumn(CPListHeaderColumnID primary, bool primaryAscending, CPListHeaderColumnID secondary,
                      bool secondaryAscending) override;
    // The column menu (menu 45) of the column at that position, for a column with a key; true
    // when the list was re-sorted.
    bool ShowColumnMenu(CPPane* pane, Point where, uint32_t position);
    // A right click on a title.
    bool ColumnContextMenu(CPPane* pane, CPGraphicEnv& env, uint32_t position, Point where) override;
    // A choice of the column menu (menu 45) for the column; true when the list was re-sorted.
    bool ChooseColumnMenuItem(CPListHeaderColumnID column, int16_t item);
    // A column chosen in the corner menu shown when hidden, hidden when
    // shown: "Montant" stands against "Dépense" and "Recette" together.
    void ToggleColumn(CPListHeaderColumnID column);
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    static bool GetClassementOfColumn(CPListHeaderColumnID column, uint8_t& key);
    static CPListHeaderColumnID GetColumnOfClassement(uint8_t key);
    // The main screen's width; 0 asks the platform.
    void SetScreenWidth(int16_t width) { fScreenWidth = width; }

protected:
    // The label's least width is thirty characters of the list's font.
    uint16_t FitMinimum(const CPListHeaderItem& item) const override;
    // The columns of wide screens first, then the other optional ones from
    // the end of the table; the date, the label, the amounts and the status stay.
    CPListHeaderColumnID ColumnToLeaveOut() const override;

private:
    void ApplyCurrencyColumn();
    void HideColumnById(CPListHeaderColumnID id, bool hide);
    // Hides the column; hiding the amount shows its two halves, hiding a half shows the amount.
    void HidePairedColumn(CPListHeaderColumnID id);
    int16_t ScreenWidth() const;

    QLMCompte& fCompte;
    QLMCompteList& fList;
    int16_t fScreenWidth = 0;
};
