/*
 * Defines the operation list's columns from a fixed table, over a layout read from the account's
 * resources at construction and written back at destruction. Refresh applies titles, visibility,
 * pictures and font, and has to settle the linked columns after the table is applied. Clicks and
 * menu choices become sort keys handed to the list, with the selection carried across the new
 * order. Messages from the list come back to update the header after a change of sort, display or
 * currency. Free functions hold the rules for narrow widths and for the column menu.
 */
#include "account/list/QLMCompteListHeader.h"

#include "account/list/QLMCompteList.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPMenu.h"
#include "ui/CPPeerFactory.h"

#include <algorithm>
#include <vector>

namespace {

constexpr ResType kIndexesType = CPFourCC("HIER");
constexpr int16_t kTitlesList = 362;
constexpr int16_t kCurrencyTitleItem = 20;
// Main screens strictly wider than this also get the columns marked as wide, so one of exactly
// 1024 does not.
constexpr int16_t kWideScreen = 1024;
constexpr const char* kResourceName = "Liste des opérations (colonnes)";
constexpr const char* kDefaultFont = "Lucida Grande";
constexpr uint16_t kDefaultSize = 11;
// Stands in as the column of a sort key that no column of the table has.
constexpr CPListHeaderColumnID kNoKeyColumn = 3;
// The secondary sort key used when the column asked for has none.
constexpr uint8_t kDefaultSecondaryKey = 15;

const QLMCompteListColumn* FindTableColumn(CPListHeaderColumnID id)
{
    for (size_t i = 0; i < kQLMCompteListColumnCount; ++i)
        if (kQLMCompteListColumns[i].id == id)
            return &kQLMCompteListColumns[i];
    return nullptr;
}

} // namespace

// The saved layout is loaded into fItems here, before Refresh defines the table's columns. An
// account without the resource set simply leaves fItems as it is.
QLMCompteListHeader::QLMCompteListHeader(QLMCompte& compte, QLMCompteList& list) : fCompte(compte), fList(list)
{
    list.AddListener(this);
    if (CPResourceSet* set = compte.GetSetOfType(kIndexesType)) {
        try {
            set->ReadArrayResource(kResourceId, fItems);
        } catch (...) {
            fItems.RemoveAllItems(); // an unreadable layout gives the table's columns
        }
    }
}

QLMCompteListHeader::~QLMCompteListHeader()
{
    if (CPResourceSet* set = fCompte.GetSetOfType(kIndexesType)) {
        // An exception leaving a destructor would end the program, so a failed write is swallowed
        // and costs only the layout changes.
        try {
            Str255 name;
            CPUTF8StringToPString(kResourceName, name);
            set->WriteArrayResource(kResourceId, name, fItems);
        } catch (...) {
            // The list closes all the same.
        }
    }
}

// A negative key in the table marks a column that cannot be sorted. On false key is left
// unchanged, which SortByColumn and ShowColumnMenu test before using it.
bool QLMCompteListHeader::GetClassementOfColumn(CPListHeaderColumnID column, uint8_t& key)
{
    const QLMCompteListColumn* c = FindTableColumn(column);
    if (!c || c->key < 0)
        return false;
    key = uint8_t(c->key);
    return true;
}

// The reverse of GetClassementOfColumn. Should two columns share a key, the first in the table
// wins; negative table entries cannot match, as key is unsigned.
CPListHeaderColumnID QLMCompteListHeader::GetColumnOfClassement(uint8_t key)
{
    for (size_t i = 0; i < kQLMCompteListColumnCount; ++i)
        if (kQLMCompteListColumns[i].key == key)
            return kQLMCompteListColumns[i].id;
    return kNoKeyColumn;
}

// A nonzero fScreenWidth takes the place of the real screen's width.
int16_t QLMCompteListHeader::ScreenWidth() const
{
    if (fScreenWidth)
        return fScreenWidth;
    Rect bounds{};
    CPGetMainScreenBounds(bounds);
    return int16_t(bounds.right - bounds.left);
}

void QLMCompteListHeader::HideColumnById(CPListHeaderColumnID id, bool hide)
{
    // Positions count from 1, so 0 means that the header has no such column and nothing is done.
    if (const uint32_t position = FindColumn(id))
        SetColumnVisible(position, !hide);
}

// The amount is shown either in one column or split into expense and income. Hiding either form
// brings up the other, so the user is not left without amounts; other columns are just hidden.
void QLMCompteListHeader::HidePairedColumn(CPListHeaderColumnID id)
{
    if (id == kQLMColumnMontant) {
        HideColumnById(kQLMColumnMontant, true);
        HideColumnById(kQLMColumnDepense, false);
        HideColumnById(kQLMColumnRecette, false);
    } else if (id == kQLMColumnDepense || id == kQLMColumnRecette) {
        HideColumnById(kQLMColumnDepense, true);
        HideColumnById(kQLMColumnRecette, true);
        HideColumnById(kQLMColumnMontant, false);
    } else {
        HideColumnById(id, true);
    }
}

// A hidden column of the amount trio is shown by hiding its counterpart: toggling the hidden
// single amount hides expense and income, and HidePairedColumn then shows the amount. Setting it
// visible directly would leave both forms on screen.
void QLMCompteListHeader::ToggleColumn(CPListHeaderColumnID column)
{
    const uint32_t position = FindColumn(column);
    if (!position)
        return;
    if (IsColumnVisible(position))
        HidePairedColumn(column);
    else if (column == kQLMColumnMontant)
        HidePairedColumn(kQLMColumnDepense);
    else if (column == kQLMColumnDepense || column == kQLMColumnRecette)
        HidePairedColumn(kQLMColumnMontant);
    else
        HideColumnById(column, false);
}

// The converted amount is worth a column only when a display currency is chosen and differs from
// the account's own. Otherwise it is hidden, whatever the saved layout says.
void QLMCompteListHeader::ApplyCurrencyColumn()
{
    const uint32_t position = FindColumn(kQLMColumnMontantDevise);
    if (!position)
        return;
    const DeviseCode devise = fList.GetDisplayCurrency();
    SetColumnVisible(position, !devise.IsNone() && !(devise == fCompte.GetDevise()));
}

// Can be run again at any time, as it starts from the table and the present state of the columns.
// The base class's Refresh comes last, once titles, visibility and font are set.
void QLMCompteListHeader::Refresh()
{
    const bool wide = ScreenWidth() > kWideScreen;
    for (size_t i = 0; i < kQLMCompteListColumnCount; ++i) {
        const QLMCompteListColumn& c = kQLMCompteListColumns[i];
        Str255 title = {0};
        if (c.titleItem)
            CPGetIndString(kTitlesList, c.titleItem, title);
        const bool always = c.visibility == kQLMListColumnAlways;
        const bool shown = c.visibility == kQLMListColumnShown || (c.visibility == kQLMListColumnWide && wide);
        DefineColumn(c.id, always, shown, c.width, c.min, c.max, title, c.flags, c.before);
    }
    // The single amount column decides for all three: if it is hidden, expense and income are
    // shown, otherwise both are hidden. This has to follow the loop, which may have just defined
    // these columns.
    const uint32_t montant = FindColumn(kQLMColumnMontant);
    const bool split = montant && !IsColumnVisible(montant);
    HideColumnById(kQLMColumnDepense, !split);
    HideColumnById(kQLMColumnRecette, !split);
    if (const uint32_t position = FindColumn(kQLMColumnMontantDevise)) {
        Str255 title, name;
        CPGetIndString(kTitlesList, kCurrencyTitleItem, title);
        fList.GetCurrencyName(name);
        CPReplaceParam(title, '1', name);
        SetColumnTitle(position, title);
    }
    // Comes after the loop above, which gives the column the visibility of the table.
    ApplyCurrencyColumn();
    Str255 picture;
    if (const uint32_t position = FindColumn(kQLMColumnNote))
        SetColumnImage(position, CPSetPString(picture, "header_note.tiff"));
    if (const uint32_t position = FindColumn(kQLMColumnPJ))
        SetColumnImage(position, CPSetPString(picture, "header_pj.tiff"));
    Str255 font;
    // The font name is kept in the layout as the title of a special item, so it is saved along
    // with the columns. A missing item or an empty title gives the default font.
    const uint32_t fontItem = FindColumn(kCPListFontItemId);
    CPListHeaderItem item;
    if (fontItem && GetColumn(fontItem, item) && item.title[0])
        CPCopyPString(item.title, font);
    else
        CPSetPString(font, kDefaultFont);
    const uint16_t size = GetFontSize(kDefaultSize);
    SetFont(font, size);
    // The list must draw in the font just set on the header, so its ID is read back only after
    // SetFont.
    fList.SetDisplayFont(GetFontId(0));
    fList.SetDisplaySize(int16_t(size));
    CPListHeader::Refresh();
}

uint16_t QLMCompteListHeader::FitMinimum(const CPListHeaderItem& item) const
{
    return QLMNarrowFitMinimum(*this, item);
}

CPListHeaderColumnID QLMCompteListHeader::ColumnToLeaveOut() const
{
    // Built once and shared by all headers, which is possible because it depends only on the
    // constant table. Columns that are always visible, or have any other visibility, rank as kept
    // and are not offered for removal.
    static const std::vector<QLMNarrowColumn> columns = [] {
        std::vector<QLMNarrowColumn> out;
        for (size_t i = 0; i < kQLMCompteListColumnCount; ++i) {
            const QLMCompteListColumn& c = kQLMCompteListColumns[i];
            const QLMNarrowRank rank = c.visibility == kQLMListColumnWide    ? QLMNarrowRank::kWide
                                       : c.visibility == kQLMListColumnShown  ? QLMNarrowRank::kShown
                                       : c.visibility == kQLMListColumnHidden ? QLMNarrowRank::kHidden
                                                                              : QLMNarrowRank::kKept;
            out.push_back({c.id, QLMOperationListNarrowRank(c.id, rank)});
        }
        return out;
    }();
    return QLMNarrowColumnToLeaveOut(*this, columns);
}

// These columns stay whatever rank the table gives them, since an operation could hardly be
// recognised without them.
QLMNarrowRank QLMOperationListNarrowRank(CPListHeaderColumnID id, QLMNarrowRank rank)
{
    const bool kept = id == kQLMColumnLabel || id == kQLMColumnDate || id == kQLMColumnMontant ||
                      id == kQLMColumnDepense || id == kQLMColumnRecette || id == kQLMColumnStatus;
    return kept ? QLMNarrowRank::kKept : rank;
}

// Names one column to drop per call, or 0 when nothing more can go. Wide columns go first, then
// shown, then hidden ones, and within a rank the last of the list goes first: with wide A, shown B
// and wide C the order is C, A, B. Columns not on screen are passed over.
CPListHeaderColumnID QLMNarrowColumnToLeaveOut(const CPListHeader& header, std::span<const QLMNarrowColumn> columns)
{
    for (QLMNarrowRank pass : {QLMNarrowRank::kWide, QLMNarrowRank::kShown, QLMNarrowRank::kHidden})
        for (size_t i = columns.size(); i-- > 0;) {
            const QLMNarrowColumn& c = columns[i];
            if (c.rank != pass)
                continue;
            if (const uint32_t position = header.FindColumn(c.id); position && header.IsColumnShown(position))
                return c.id;
        }
    return 0;
}

// Only the label column gets a larger minimum, enough for a number of characters in the current
// font. With a minimum of 60, 20 characters of width 7 give 140; a minimum already above that is
// kept.
uint16_t QLMNarrowFitMinimum(const CPListHeader& header, const CPListHeaderItem& item, CPListHeaderColumnID label,
                             int16_t characters)
{
    if (item.columnId != label)
        return item.min;
    return std::max<uint16_t>(item.min, uint16_t(characters * header.GetCharWidth()));
}

// Expense and income always take the same width, whichever of them is dragged. The base class is
// named explicitly, as a plain call would come back here without end.
void QLMCompteListHeader::SetColumnWidth(uint32_t position, uint16_t width)
{
    const CPListHeaderColumnID id = GetColumnId(position);
    if (id == kQLMColumnDepense || id == kQLMColumnRecette) {
        for (CPListHeaderColumnID both : {kQLMColumnDepense, kQLMColumnRecette})
            if (const uint32_t p = FindColumn(both))
                CPListHeader::SetColumnWidth(p, width);
        return;
    }
    CPListHeader::SetColumnWidth(position, width);
}

CPListView* QLMCompteListHeader::GetListView() const
{
    QLMCompteListViewLink* view = fList.GetListView();
    return view ? view->GetToolkitList() : nullptr;
}

// Translates the list's sort keys into columns. A key without a column comes back as kNoKeyColumn,
// so the result is always true.
bool QLMCompteListHeader::GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending,
                                      CPListHeaderColumnID& secondary, bool& secondaryAscending) const
{
    uint8_t key1 = 0, key2 = 0;
    fList.GetSortKeys(key1, primaryAscending, key2, secondaryAscending);
    primary = GetColumnOfClassement(key1);
    secondary = GetColumnOfClassement(key2);
    return true;
}

// A primary column without a key is refused before anything changes, whereas a secondary one only
// falls back to the default key.
bool QLMCompteListHeader::SortByColumn(CPListHeaderColumnID primary, bool primaryAscending,
                                       CPListHeaderColumnID secondary, bool secondaryAscending)
{
    uint8_t key1 = 0, key2 = 0;
    if (!GetClassementOfColumn(primary, key1))
        return false;
    if (!GetClassementOfColumn(secondary, key2))
        key2 = kDefaultSecondaryKey;
    // The selected rows are saved by content, since their positions no longer mean the same once
    // SetSortKeys has reordered the list.
    std::vector<ListDataItem> selected;
    QLMCompteListViewLink* view = fList.GetListView();
    if (view) {
        std::vector<uint32_t> rows;
        view->GetSelectedRows(rows);
        for (uint32_t i : rows)
            selected.push_back(fList.GetRow(i));
    }
    fList.SetSortKeys(key1, primaryAscending, key2, secondaryAscending);
    if (view) {
        std::vector<uint32_t> rows;
        for (uint32_t i = 1; i <= fList.CountRows(); ++i)
            for (const ListDataItem& row : selected)
                if (ListDataItemsEqual(fList.GetRow(i), row))
                    rows.push_back(i);
        view->SelectRows(rows);
    }
    return CPListHeader::SortByColumn(primary, primaryAscending, secondary, secondaryAscending);
}

void QLMMarkColumnSortMenu(CPMenu& menu, bool primary, bool primaryAscending, bool secondary, bool secondaryAscending)
{
    // The current direction is ticked and disabled, so that only the opposite one can be chosen.
    // For an ascending primary key item 1 is ticked and greyed and item 2 can be picked; items 3
    // and 4 do the same for the secondary key.
    const auto mark = [&menu](int16_t up, int16_t down, bool ascending) {
        menu.CheckItem(ascending ? up : down);
        menu.EnableItem(ascending ? up : down, false);
        menu.EnableItem(ascending ? down : up, true);
    };
    if (primary)
        mark(1, 2, primaryAscending);
    if (secondary)
        mark(3, 4, secondaryAscending);
}

// The items follow the group's own order, on which QLMCurrencyOfColumnMenuItem relies to turn an
// item number back into a currency. Without a group or currencies not even the separator is added.
void QLMAppendCurrencyItems(CPMenu& menu, const QLMCompteGroup* group)
{
    const int16_t count = group ? group->CountDevises() : 0;
    if (count == 0)
        return;
    menu.AppendSeparator(false);
    for (int16_t i = 1; i <= count; ++i) {
        DeviseCode code;
        Str255 name, fullName, symbol;
        if (!group->GetDeviseAt(i, code, name, fullName, symbol))
            name[0] = 0;
        menu.AppendItem(fullName[0] ? fullName : name, true, false, false);
    }
}

// The first currency item gives currency 1 and the one two below it currency 3. A lower item
// number or a null group gives false without asking for a currency.
bool QLMCurrencyOfColumnMenuItem(const QLMCompteGroup* group, int16_t item, DeviseCode& code)
{
    Str255 name, fullName, symbol;
    return group && item >= kQLMColumnMenuFirstCurrency &&
           group->GetDeviseAt(int16_t(item - kQLMColumnMenuFirstCurrency + 1), code, name, fullName, symbol);
}

bool QLMCompteListHeader::ColumnContextMenu(CPPane* pane, CPGraphicEnv&, uint32_t position, Point where)
{
    return ShowColumnMenu(pane, where, position);
}

// A column that cannot be sorted gets no menu at all, and false is returned.
bool QLMCompteListHeader::ShowColumnMenu(CPPane* pane, Point, uint32_t position)
{
    const CPListHeaderColumnID column = GetColumnId(position);
    uint8_t key = 0;
    if (!GetClassementOfColumn(column, key))
        return false;
    uint8_t key1 = 0, key2 = 0;
    bool ascending1 = true, ascending2 = true;
    fList.GetSortKeys(key1, ascending1, key2, ascending2);
    CPSetCursor(1); // the arrow
    CPMenu menu(kQLMColumnMenu, 0);
    QLMMarkColumnSortMenu(menu, key == key1, ascending1, key == key2, ascending2);
    // These two columns cannot be hidden; ChooseColumnMenuItem makes the same check, so it holds
    // also when that method is called directly.
    if (column == kQLMColumnTriangle || column == kQLMColumnStatus)
        menu.EnableItem(kQLMColumnMenuHideItem, false);
    if (column == kQLMColumnMontantDevise)
        QLMAppendCurrencyItems(menu, fCompte.GetGroup());
    return ChooseColumnMenuItem(column, menu.TrackPopUp(pane, nullptr, nullptr));
}

// Carries out a menu choice apart from showing the menu. Only the sort items can return true;
// hiding a column or choosing a currency returns false.
bool QLMCompteListHeader::ChooseColumnMenuItem(CPListHeaderColumnID column, int16_t item)
{
    CPListHeaderColumnID primary = 0, secondary = 0;
    bool ascending1 = true, ascending2 = true;
    GetSortInfo(primary, ascending1, secondary, ascending2);
    switch (item) {
    case 1:
    // The clicked column becomes the primary key and the former primary key moves to second place
    // with its direction.
    case 2: return SortByColumn(column, item == 1, primary, ascending1);
    case 3:
    // The primary key stays as it is and the clicked column replaces only the secondary one.
    case 4: return SortByColumn(primary, ascending1, column, item == 3);
    case 6:
        if (column != kQLMColumnTriangle && column != kQLMColumnStatus)
            HidePairedColumn(column);
        return false;
    default:
        // The currency items exist only in the menu of the converted amount, so for other columns
        // such a number is ignored.
        if (DeviseCode code; column == kQLMColumnMontantDevise && QLMCurrencyOfColumnMenuItem(fCompte.GetGroup(), item, code))
            fList.ChooseCurrency(code);
        return false;
    }
}

void QLMCompteListHeader::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    // The list is converted to its broadcaster base before the comparison, so that both pointers
    // refer to the same part of the object.
    if (broadcaster != static_cast<CPBroadcaster*>(&fList))
        return;
    if (code == kQLMListMessage && (subCode == kListSortChanged || subCode == kListDisplayChanged)) {
        ColumnsChanged();
    } else if (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged) {
        if (const uint32_t position = FindColumn(kQLMColumnMontantDevise)) {
            Str255 name;
            fList.GetCurrencyName(name);
            SetColumnTitle(position, name);
        }
        // The new currency may be the account's own or none, in which case the column has to
        // disappear, and it must come back when they differ again.
        ApplyCurrencyColumn();
    }
}
