/*
 * Ties the columns of the sales-document list to the module's sort, font and selection. The layout
 * is loaded from the group's preference set on construction, laid over with the column table by
 * Refresh, and stored again on destruction. The module holds the sort criteria: clicks and menu
 * choices end in SortByColumn, which hands it new keys, and GetSortInfo reads them back. When the
 * paper flag is set, the two fitting methods switch from the base class's rules to the narrow
 * ones.
 */
#include "business/invoicing/QLMUserFacturesHeader.h"

#include "account/list/QLMCompteListHeader.h"
#include "business/invoicing/QLMUserFactures.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPMenu.h"
#include "ui/CPPane.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr int16_t kHeaderTitleList = 637;
constexpr int16_t kHeaderSortMenu = 45;
constexpr int16_t kHeaderWideScreen = 1024;
constexpr const char* kHeaderLayoutName = "Liste des factures (colonnes)";
constexpr const char* kHeaderDefaultFont = "Lucida Grande";
// The date, number, label, client and the three totals, which a narrow fit keeps.
constexpr CPListHeaderColumnID kHeaderLabelColumn = 3;
// A document's label ("Facture - Dupont SA") is shorter than an operation's: twenty characters leave the
// date, number and totals whole on a portrait A4.
constexpr int16_t kHeaderLabelCharacters = 20;
constexpr CPListHeaderColumnID kHeaderKeptColumns[] = {1, 2, kHeaderLabelColumn, 27, 28, 29};
constexpr uint16_t kHeaderDefaultFontSize = 11;

struct HeaderColumnImage {
    CPListHeaderColumnID id;
    const char* picture;
};
constexpr HeaderColumnImage kHeaderImages[] = {{24, "header_note.tiff"}, {25, "header_pj.tiff"}, {31, "header_doc.tiff"}};

} // namespace

// Both references are kept for the header's whole life, so the group and the module must outlive
// it. A group without a preference set leaves the items as the base class made them.
QLMUserFacturesHeader::QLMUserFacturesHeader(QLMUserPreferences& group, QLMUserFactures& module)
    : fGroup(group), fModule(module)
{
    group.AddListener(this);
    if (CPResourceSet* set = group.GetPreferencesSet())
        set->ReadArrayResource(kLayoutId, fItems);
}

QLMUserFacturesHeader::~QLMUserFacturesHeader()
{
    // A closed group is not asked for its preference set, so the layout is then not stored. An
    // exception leaving a destructor would end the program, hence the catch around the write.
    if (!fGroup.IsClosed()) {
        if (CPResourceSet* set = fGroup.GetPreferencesSet()) {
            try {
                Str255 name;
                set->WriteArrayResource(kLayoutId, CPUTF8StringToPString(kHeaderLayoutName, name), fItems);
            } catch (...) {
                // The module ends all the same; the next opening starts from the stored layout.
            }
        }
    }
    // Done on both paths, or the group would keep a pointer to a destroyed listener.
    fGroup.RemoveListener(this);
}

CPListView* QLMUserFacturesHeader::GetListView() const { return fModule.GetListView(); }

bool QLMUserFacturesHeader::IsScreenWide() const
{
    Rect screen{};
    CPGetMainScreenBounds(screen);
    // The comparison is strict: a screen exactly 1024 wide does not count as wide, one of 1025
    // does.
    return screen.right - screen.left > kHeaderWideScreen;
}

void QLMUserFacturesHeader::Refresh()
{
    // A call that comes back here while the columns and font are being set returns at once instead
    // of starting over.
    if (fRefreshing)
        return;
    fRefreshing = true;
    Str255 title;
    const bool wide = IsScreenWide();
    for (const QLMFacturesColumn& c : QLMFacturesColumns()) {
        GetAppListString(kHeaderTitleList, c.title, title);
        const bool shown = c.shown == QLMFacturesColumnShown::kYes ||
                           (c.shown == QLMFacturesColumnShown::kOnWideScreen && wide);
        DefineColumn(c.id, false, shown, c.width, c.min, c.max, title, CPListHeaderStyle(c.flags), c.before);
    }
    for (const HeaderColumnImage& image : kHeaderImages)
        if (const uint32_t position = FindColumn(image.id))
            SetColumnImage(position, CPSetPString(title, image.picture));
    // Comes after the definitions and the stored layout, so neither can leave the currency column
    // showing.
    if (const uint32_t position = FindColumn(kCurrencyColumn))
        SetColumnVisible(position, false);
    const int16_t defaultFont = int16_t(CPGetFontIdByName(CPSetPString(title, kHeaderDefaultFont)));
    const int16_t font = GetFontId(defaultFont);
    const uint16_t size = GetFontSize(kHeaderDefaultFontSize);
    fModule.SetFont(font);
    fModule.SetFontSize(int16_t(size));
    fRefreshing = false;
    CPListHeader::Refresh();
}

void QLMUserFacturesHeader::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    CPListHeader::ReadFromStream(stream, format);
    Refresh();
}

bool QLMUserFacturesHeader::GetSortKeyOfColumn(CPListHeaderColumnID id, int16_t& key)
{
    // Columns 1 to 29 use their id as sort key. Column 31, for example, has none: the result is
    // false and the key stays untouched.
    if (id < 1 || id > 29)
        return false;
    key = id;
    return true;
}

bool QLMUserFacturesHeader::GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending,
                                        CPListHeaderColumnID& secondary, bool& secondaryAscending) const
{
    int16_t key1 = 0, key2 = 0;
    fModule.GetSort(key1, primaryAscending, key2, secondaryAscending);
    primary = GetColumnOfSortKey(key1);
    secondary = GetColumnOfSortKey(key2);
    return true;
}

bool QLMUserFacturesHeader::SortByColumn(CPListHeaderColumnID primary, bool primaryAscending,
                                         CPListHeaderColumnID secondary, bool secondaryAscending)
{
    int16_t key1 = 0, key2 = 0;
    // Refused before anything changes, so the current sort and selection stay as they were.
    if (!GetSortKeyOfColumn(primary, key1))
        return false;
    if (!GetSortKeyOfColumn(secondary, key2))
        key2 = kDueDateKey;
    // The same documents stay selected through the re-sort.
    std::vector<long> lines;
    // Line numbers hold only for the current order, so the rows themselves are collected before
    // SetSort and selected again afterwards.
    fModule.GetSelectedLineNumbers(false, lines);
    CPArray_T<FacturesDataItem> selected;
    for (long line : lines) {
        FacturesDataItem row;
        if (fModule.GetLineRow(line, row))
            selected.AddItem(row);
    }
    fModule.SetSort(key1, primaryAscending, key2, secondaryAscending);
    if (fModule.GetListView())
        fModule.SelectDocuments(selected);
    // The base class is told of the primary column only; the secondary one lives in the module and
    // is read through GetSortInfo.
    CPListHeader::SortByColumn(primary, primaryAscending, 0, true);
    return true;
}

int16_t QLMUserFacturesHeader::TrackSortMenu(CPMenu& menu, CPPane* pane, Point)
{
    return menu.TrackPopUp(pane, nullptr, nullptr);
}

bool QLMUserFacturesHeader::ColumnContextMenu(CPPane* pane, CPGraphicEnv&, uint32_t position, Point where)
{
    const CPListHeaderColumnID id = GetColumnId(position);
    int16_t key = 0;
    // A column without a sort key gets no menu, and so cannot be hidden from here either.
    if (!GetSortKeyOfColumn(id, key))
        return false;
    int16_t key1 = 0, key2 = 0;
    bool a1 = true, a2 = true;
    fModule.GetSort(key1, a1, key2, a2);
    CPMenu menu(kHeaderSortMenu, 0);
    QLMMarkColumnSortMenu(menu, key == key1, a1, key == key2, a2);
    return ApplySortMenuChoice(position, TrackSortMenu(menu, pane, where));
}

bool QLMUserFacturesHeader::ApplySortMenuChoice(uint32_t position, int16_t choice)
{
    const CPListHeaderColumnID id = GetColumnId(position);
    int16_t key1 = 0, key2 = 0;
    bool a1 = true, a2 = true;
    fModule.GetSort(key1, a1, key2, a2);
    const CPListHeaderColumnID first = GetColumnOfSortKey(key1);
    switch (choice) {
    case 1:
    case 2:
        // The column takes first place and the old first criterion moves to second; the old second
        // is dropped. Sorted on 1 ascending then 2, choice 2 on column 4 gives 4 descending, then
        // 1 ascending.
        return SortByColumn(id, choice == 1, first, a1);
    case 3:
    case 4:
        // The first criterion stays and only the second is replaced: from the same sort, choice 3
        // on column 4 gives 1 ascending, then 4 ascending.
        return SortByColumn(first, a1, id, choice == 3);
    case 6:
        SetColumnVisible(position, false);
        // Hiding applies no sort, hence false although the choice was carried out.
        return false;
    default:
        return false;
    }
}

void QLMUserFacturesHeader::ListenToMessage(CPBroadcaster*, OSType, int32_t, void*)
{
    // Registered with the group, the header never hears the module's 'FACS'; the
    // list view redraws on them itself.
}

uint16_t QLMUserFacturesHeader::FitMinimum(const CPListHeaderItem& item) const
{
    if (!fPaperFit)
        return CPListHeader::FitMinimum(item);
    return QLMNarrowFitMinimum(*this, item, kHeaderLabelColumn, kHeaderLabelCharacters);
}

CPListHeaderColumnID QLMUserFacturesHeader::ColumnToLeaveOut() const
{
    if (!fPaperFit)
        return CPListHeader::ColumnToLeaveOut();
    // Built at the first paper fit and reused by later calls.
    static const std::vector<QLMNarrowColumn> columns = [] {
        std::vector<QLMNarrowColumn> out;
        for (const QLMFacturesColumn& c : QLMFacturesColumns()) {
            const bool kept = std::find(std::begin(kHeaderKeptColumns), std::end(kHeaderKeptColumns), c.id) !=
                              std::end(kHeaderKeptColumns);
            // The kept list is tested first, so its columns rank as kept whatever their visibility
            // in the table.
            const QLMNarrowRank rank = kept                                            ? QLMNarrowRank::kKept
                                       : c.shown == QLMFacturesColumnShown::kOnWideScreen ? QLMNarrowRank::kWide
                                       : c.shown == QLMFacturesColumnShown::kYes          ? QLMNarrowRank::kShown
                                                                                         : QLMNarrowRank::kHidden;
            out.push_back({c.id, rank});
        }
        return out;
    }();
    return QLMNarrowColumnToLeaveOut(*this, columns);
}
