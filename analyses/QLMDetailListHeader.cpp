/*
 * Builds the columns of a detail list from a table of definitions, then bends them to the filter,
 * the currencies and the amount columns. BuildColumns is the centre: reading a stream, loading a
 * layout and refreshing all end there, and its rules run in a fixed order in which the later ones
 * win. The sort itself is kept by the detail as a key, and the header translates between column
 * ids and keys for clicks and menus. Messages from the detail and its module bring the titles and
 * the currency column up to date.
 */
#include "analyses/QLMDetailListHeader.h"

#include "account/list/QLMCompteListHeader.h"
#include "analyses/QLMDetail.h"
#include "analyses/QLMDetailLine.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPMenu.h"
#include "ui/CPPeerFactory.h"

#include <vector>

namespace {

constexpr int16_t kTitlesList = 362;
constexpr int16_t kHelpTags = 403;
constexpr int16_t kCurrencyTitleItem = 20;
constexpr int16_t kLayoutNames = 363, kDetailLayoutName = 2;
constexpr int16_t kWideScreen = 1024;
constexpr const char* kDefaultFont = "Lucida Grande";
constexpr uint16_t kDefaultSize = 11;

// Null for an id that the table does not hold, which callers must test.
const QLMDetailListColumn* FindDefinition(CPListHeaderColumnID id)
{
    for (size_t i = 0; i < kQLMDetailListColumnCount; ++i)
        if (kQLMDetailListColumns[i].id == id)
            return &kQLMDetailListColumns[i];
    return nullptr;
}

bool IsWideScreen()
{
    // Zeroed first, so the width is 0 and the screen counts as narrow if the bounds are not filled
    // in. A screen exactly 1024 points wide is not wide either.
    Rect bounds{};
    CPGetMainScreenBounds(bounds);
    return bounds.right - bounds.left > kWideScreen;
}

} // namespace

QLMDetailListHeader::QLMDetailListHeader(QLMDetail& detail) : fDetail(detail)
{
    detail.GetDetailBroadcaster().AddListener(this);
    // The cast picks the AddListener of the module base, a second source beside the detail's own
    // broadcaster. ListenToMessage answers the message codes of both.
    static_cast<QLMModule&>(detail).AddListener(this);
}

// The same -1 stands for an unknown column and for one that cannot be sorted, so callers need a
// single test.
int16_t QLMDetailListHeader::ColumnToSortKey(CPListHeaderColumnID column)
{
    const QLMDetailListColumn* c = FindDefinition(column);
    return c ? c->key : int16_t(-1);
}

CPListHeaderColumnID QLMDetailListHeader::SortKeyToColumn(int16_t key)
{
    // Columns 21, 22 and 32 share the amount key with 20, which answers for them.
    if (key == 7)
        return kDetailColMontant;
    // The first column of the table with that key wins, so for a shared key the order of the table
    // decides.
    for (size_t i = 0; i < kQLMDetailListColumnCount; ++i)
        if (kQLMDetailListColumns[i].key == key)
            return kQLMDetailListColumns[i].id;
    return 0;
}

void QLMDetailListHeader::ShowColumn(CPListHeaderColumnID id, bool show)
{
    // Positions start at 1 and 0 means absent, so a column that is not there is passed over.
    if (const uint32_t position = FindColumn(id))
        SetColumnVisible(position, show);
}

// Puts the currency's name in the column title and decides whether the column is of use. With a
// euro reference, a dollar display shows it, while a euro display or none at all hides it.
void QLMDetailListHeader::ApplyCurrencyColumn()
{
    const uint32_t position = FindColumn(kDetailColDevise);
    if (!position)
        return;
    Str255 title, name;
    CPGetIndString(kTitlesList, kCurrencyTitleItem, title);
    fDetail.GetCurrencyName(name);
    // The stored title carries a marker for parameter 1, which the name replaces.
    CPReplaceParam(title, '1', name);
    SetColumnTitle(position, title);
    // A list without a reference currency counts in the group's main one.
    DeviseCode reference = fDetail.GetReferenceCurrency();
    if (reference.IsNone() && fDetail.GetGroup())
        reference = fDetail.GetGroup()->GetMainDeviseCode();
    const DeviseCode shown = fDetail.GetDisplayCurrency();
    SetColumnVisible(position, !shown.IsNone() && !(shown == reference));
}

// The order of the steps is the rule. Definitions come first, then the amount columns, then the
// currency, and the filter last because its wishes override what the others decided.
void QLMDetailListHeader::BuildColumns()
{
    // Calls made below may come back through Refresh, which does nothing while this is set;
    // otherwise the build would start again inside itself.
    fBuilding = true;
    const bool wide = IsWideScreen();
    for (size_t i = 0; i < kQLMDetailListColumnCount; ++i) {
        const QLMDetailListColumn& c = kQLMDetailListColumns[i];
        Str255 title = {0};
        if (c.titleItem)
            CPGetIndString(kTitlesList, c.titleItem, title);
        const bool always = c.visibility == kDetailColumnAlways;
        // A wide column starts visible only on a wide screen, and a hidden one starts out of view
        // on every screen.
        const bool shown = always || c.visibility == kDetailColumnShown || (c.visibility == kDetailColumnWide && wide);
        DefineColumn(c.id, always, shown, c.width, c.min, c.max, title, c.flags, c.before);
    }
    // The picture column is hidden after the definitions, whatever they or a stored layout said.
    ShowColumn(kDetailColPicto, false);
    const uint32_t montant = FindColumn(kDetailColMontant);
    // The two halves take the opposite state of the amount column, so a layout cannot leave both
    // forms on screen. If the amount column is absent, split is false and the halves are hidden as
    // well.
    const bool split = montant && !IsColumnVisible(montant);
    ShowColumn(kDetailColDepense, split);
    ShowColumn(kDetailColRecette, split);
    ApplyCurrencyColumn();
    if (const QLMDetailFilter* filter = fDetail.GetFilter()) {
        // A filter on one side only would leave one of the halves empty, so the single amount
        // column replaces them. This must follow the split above, which could otherwise bring the
        // halves back.
        if (filter->GetSign() != kDetailBothSides) {
            ShowColumn(kDetailColMontant, true);
            ShowColumn(kDetailColDepense, false);
            ShowColumn(kDetailColRecette, false);
        }
        if (filter->ShowsSolde())
            ShowColumn(kDetailColSolde, true);
        if (filter->ShowsCompte())
            ShowColumn(kDetailColCompte, true);
        if (filter->GetExtraColumn() > 0)
            ShowColumn(filter->GetExtraColumn(), true);
        // Comes after the extra column, so a column named as both extra and hidden ends up hidden.
        if (filter->GetHiddenColumn() > 0)
            ShowColumn(filter->GetHiddenColumn(), false);
        if (filter->GetSortColumn() > 0)
            ClickColumn(filter->GetSortColumn());
    }
    Str255 picture;
    if (const uint32_t position = FindColumn(kDetailColNote))
        SetColumnImage(position, CPSetPString(picture, "header_note.tiff"));
    if (const uint32_t position = FindColumn(kDetailColPJ))
        SetColumnImage(position, CPSetPString(picture, "header_pj.tiff"));
    Str255 font;
    CPListHeaderItem item;
    const uint32_t fontItem = FindColumn(kCPListFontItemId);
    // The layout keeps the font name as the title of a special item. If that item is missing or
    // its title is empty, the default font is used.
    if (fontItem && GetColumn(fontItem, item) && item.title[0])
        CPCopyPString(item.title, font);
    else
        CPSetPString(font, kDefaultFont);
    SetFont(font, GetFontSize(kDefaultSize));
    // The detail gets the same font and size, since the list view asks the detail, not the header,
    // when it draws its cells.
    fDetail.TakeFont(int16_t(CPGetFontIdByName(font)), int16_t(GetFontSize(kDefaultSize)));
    fBuilding = false;
    // The base version is called on purpose: fBuilding is already false, so this class's Refresh
    // would build again without end.
    CPListHeader::Refresh();
}

void QLMDetailListHeader::Refresh()
{
    if (fBuilding)
        return;
    BuildColumns();
}

void QLMDetailListHeader::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    CPListHeader::ReadFromStream(stream, format);
    // Run after the base class has read the items, so that stored columns which go against the
    // rules are put right before they are shown.
    BuildColumns();
}

void QLMDetailListHeader::SetColumnWidth(uint32_t position, uint16_t width)
{
    const CPListHeaderColumnID id = GetColumnId(position);
    // Expense and receipt keep one width, so dragging either resizes both. The base method is
    // called for each, because this override would call itself for ever.
    if (id == kDetailColDepense || id == kDetailColRecette) {
        for (CPListHeaderColumnID both : {kDetailColDepense, kDetailColRecette})
            if (const uint32_t p = FindColumn(both))
                CPListHeader::SetColumnWidth(p, width);
        return;
    }
    CPListHeader::SetColumnWidth(position, width);
}

bool QLMDetailListHeader::GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending,
                                      CPListHeaderColumnID& secondary, bool& secondaryAscending) const
{
    uint8_t key = 0;
    fDetail.GetSort(key, primaryAscending);
    // The detail keeps one key only, so the secondary column is reported as none. A sort by amount
    // is reported on the amount column, even if it was asked for on another column with that key.
    primary = SortKeyToColumn(key);
    secondary = 0;
    secondaryAscending = true;
    return true;
}

bool QLMDetailListHeader::SortByColumn(CPListHeaderColumnID primary, bool primaryAscending,
                                       CPListHeaderColumnID secondary, bool secondaryAscending)
{
    const int16_t key = ColumnToSortKey(primary);
    // Must be tested before the cast below: -1 as a uint8_t would become key 255. On refusal
    // neither the detail nor the header changes.
    if (key < 0)
        return false;
    fDetail.SetSort(uint8_t(key), primaryAscending);
    return CPListHeader::SortByColumn(primary, primaryAscending, secondary, secondaryAscending);
}

void QLMDetailListHeader::ClickColumn(CPListHeaderColumnID id)
{
    // The halves share the amount's key, and that key translates back to the amount column.
    // Without this change the comparison below would not recognise a second click on a half, and
    // the direction would not turn.
    if (id == kDetailColDepense || id == kDetailColRecette)
        id = kDetailColMontant;
    if (ColumnToSortKey(id) < 0)
        return;
    uint8_t key = 0;
    bool ascending = true;
    fDetail.GetSort(key, ascending);
    // A click on the current sort column turns the direction round.
    SortByColumn(id, SortKeyToColumn(key) == id ? !ascending : true, 0, true);
}

bool QLMDetailListHeader::GetColumnHelpTag(uint32_t, CPListHeaderColumnID id, StringPtr text)
{
    if (id < kDetailColDate || id > kDetailColAffaire)
        return false;
    // Column 2 reads item 7 and column 25 item 30. An empty item counts as no help tag.
    CPGetIndString(kHelpTags, int16_t(id + 5), text);
    return text[0] != 0;
}

bool QLMDetailListHeader::ColumnContextMenu(CPPane* pane, CPGraphicEnv&, uint32_t position, Point)
{
    return ShowColumnMenu(pane, position);
}

bool QLMDetailListHeader::ShowColumnMenu(CPPane* pane, uint32_t position)
{
    const CPListHeaderColumnID id = GetColumnId(position);
    const int16_t key = ColumnToSortKey(id);
    if (key < 0)
        return false;
    uint8_t current = 0;
    bool ascending = true;
    fDetail.GetSort(current, ascending);
    CPSetCursor(1); // the arrow
    CPMenu menu(kQLMColumnMenu, 0);
    // The mark compares keys, not ids, so a half of the amount is marked as sorted when the amount
    // is.
    QLMMarkColumnSortMenu(menu, key == current, ascending, false, true);
    // These two columns cannot be hidden from their own title.
    if (id == kDetailColPicto || id == kDetailColStatus)
        menu.EnableItem(kQLMColumnMenuHideItem, false);
    if (id == kDetailColDevise)
        QLMAppendCurrencyItems(menu, fDetail.GetGroup());
    const int16_t choice = menu.TrackPopUp(pane, nullptr, nullptr);
    DeviseCode code;
    switch (choice) {
    case 1:
    case 2: return SortByColumn(id, choice == 1, 0, true);
    case kQLMColumnMenuHideItem:
        // Hiding one form of the amount brings out the other, so the list does not lose its
        // amounts. From the amount column, halves is true and the two halves appear; from either
        // half, the amount returns.
        if (id == kDetailColDepense || id == kDetailColRecette || id == kDetailColMontant) {
            const bool halves = id == kDetailColMontant;
            ShowColumn(kDetailColMontant, !halves);
            ShowColumn(kDetailColDepense, halves);
            ShowColumn(kDetailColRecette, halves);
        } else {
            ShowColumn(id, false);
        }
        return false;
    default:
        // The items past the fixed ones are currencies, and only on the currency column. A choice
        // that matches none of them changes nothing.
        if (id == kDetailColDevise && QLMCurrencyOfColumnMenuItem(fDetail.GetGroup(), choice, code))
            fDetail.SetCurrency(code);
        return false;
    }
}

uint16_t QLMDetailListHeader::FitMinimum(const CPListHeaderItem& item) const
{
    return QLMNarrowFitMinimum(*this, item);
}

CPListHeaderColumnID QLMDetailListHeader::ColumnToLeaveOut() const
{
    const QLMDetailFilter* filter = fDetail.GetFilter();
    // Tells whether the filter or the currency requires a column, which then has to survive in a
    // narrow list.
    const auto asked = [&](CPListHeaderColumnID id) {
        if (id == kDetailColDevise)
            return true; // shown only when the list counts in another currency
        if (!filter)
            return false;
        return (id == kDetailColSolde && filter->ShowsSolde()) || (id == kDetailColCompte && filter->ShowsCompte()) ||
               (filter->GetExtraColumn() > 0 && id == filter->GetExtraColumn());
    };
    std::vector<QLMNarrowColumn> columns;
    columns.reserve(kQLMDetailListColumnCount);
    for (size_t i = 0; i < kQLMDetailListColumnCount; ++i) {
        const QLMDetailListColumn& c = kQLMDetailListColumns[i];
        // The request is tested first, so a column hidden by default but asked for by the filter,
        // such as the balance, still ranks as kept. Columns that are always visible fall through
        // to the last kKept.
        const QLMNarrowRank rank = asked(c.id)                              ? QLMNarrowRank::kKept
                                   : c.visibility == kDetailColumnWide   ? QLMNarrowRank::kWide
                                   : c.visibility == kDetailColumnShown  ? QLMNarrowRank::kShown
                                   : c.visibility == kDetailColumnHidden ? QLMNarrowRank::kHidden
                                                                         : QLMNarrowRank::kKept;
        // The detail's columns share the register's ids: its date, label, amounts and status stay too.
        columns.push_back({c.id, QLMOperationListNarrowRank(c.id, rank)});
    }
    return QLMNarrowColumnToLeaveOut(*this, columns);
}

void QLMDetailListHeader::ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*)
{
    // A font or sort change touches every title, while a currency change needs the currency column
    // alone. Other messages are ignored.
    if (code == kQLMDetailMessage && (subCode == kDetailFontChanged || subCode == kDetailSortChanged))
        ColumnsChanged();
    else if (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged)
        ApplyCurrencyColumn();
}

void QLMDetailListHeader::LoadLayout(CPResourceSet* columnsSet)
{
    // Without a resource set nothing happens, not even a build of the columns.
    if (!columnsSet)
        return;
    Str255 name;
    CPGetIndString(kLayoutNames, kDetailLayoutName, name);
    const ResID id = columnsSet->HasNamedResource(name) ? columnsSet->GetIdOfName(name) : ResID(0);
    // The stored items must be in fItems before BuildColumns, which applies its definitions and
    // rules over them.
    if (id != 0 && CPReadListLayout(*columnsSet, id, fItems)) {
        BuildColumns();
        return;
    }
    BuildColumns();
    // Written after the build, so the stored layout holds the finished columns and not an empty
    // list.
    CPWriteListLayout(*columnsSet, columnsSet->NewUniqueId(), name, fItems);
}
