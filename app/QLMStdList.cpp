/*
 * Shows account operations as a sortable table whose lines are an operation, one of its
 * sub-operations, or the remainder not covered by them. The owner ties the parts together: header,
 * header view, list view and display view register their pointers in it and withdraw them when
 * destroyed. The header must exist before the views, which take it from the owner. Changes of
 * order or font are broadcast by the owner, and the views redraw. To draw a line, PrepareLine
 * loads its records into members that the colour, text and picture methods then read. The
 * functions at the end decide the line order.
 */
#include "app/QLMStdList.h"

#include "account/QLMCompte.h"
#include "account/QLMUserMessages.h"
#include "account/list/QLMCompteListHeader.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/Operation.h"
#include "records/OperationOrdering.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPMenu.h"
#include "ui/CPPeerFactory.h"
#include "ui/lists/CPListLayouts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

constexpr int16_t kColumnTitles = 362;
constexpr int16_t kHelpTags = 403;
constexpr int16_t kRemainderTexts = 442;
constexpr int16_t kColumnMenu = 45;
constexpr CPListHeaderColumnID kNoColumnKeyColumn = 32;
constexpr int16_t kCreationKey = 15;
constexpr uint16_t kDefaultFontSize = 11;
constexpr uint16_t kMaxTitleSize = 12;
constexpr int16_t kLineHeightOverSize = 5;
constexpr int16_t kWideScreen = 1024;
// A tax or net amount smaller than this counts as zero, and no percentage is shown for it.
constexpr double kVatEpsilon = 0.0001;
// The numbers are also an order: CompareLineKeys subtracts them to put an operation before its
// sub-operations and the remainder last.
constexpr uint8_t kLineOperation = 1, kLineSubOperation = 2, kLineRemainder = 3;
const char* const kDefaultFont = "Lucida Grande";
// The status marks in Mac Roman: planned, committed, cleared.
constexpr unsigned char kStatusMarks[] = {0x3F, 0xA5, 0xC3};

const QLMStdListColumn* FindDefault(CPListHeaderColumnID id)
{
    for (size_t i = 0; i < kQLMStdListColumnCount; ++i)
        if (kQLMStdListColumns[i].id == id)
            return &kQLMStdListColumns[i];
    return nullptr;
}

bool IsPaired(CPListHeaderColumnID id) { return id == kQLMStdDebit || id == kQLMStdCredit; }

template <class R, class T>
T Field(const R& record, CPField<T> field)
{
    return record.Get(field);
}

} // namespace

// ---- Owner

QLMStdListOwner::QLMStdListOwner() = default;

QLMStdListOwner::~QLMStdListOwner() = default;

// This version ignores the keys and merely announces a change, which makes the views redraw and
// the list view reload its line.
void QLMStdListOwner::SortLines(uint8_t, uint8_t, uint8_t, uint8_t)
{
    BroadcastMessage(kQLMStdListMessage, kQLMStdListLinesChanged, nullptr);
}

// Both ways of choosing a font, by id and by name, end here, so the owner's id and the header's
// name change together. The header keeps its own size, or 11 when it has none.
void QLMStdListOwner::StoreFont(uint16_t font, ConstStringPtr name)
{
    fFont = font;
    if (fHeader)
        fHeader->SetFont(name, fHeader->GetFontSize(kDefaultFontSize));
    BroadcastMessage(kQLMStdListMessage, kQLMStdListFontChanged, nullptr);
}

void QLMStdListOwner::SetFont(uint16_t font)
{
    Str255 name;
    CPGetFontName(font, name);
    StoreFont(font, name);
}

void QLMStdListOwner::SetFontName(ConstStringPtr name) { StoreFont(CPGetFontIdByName(name), name); }

// The size is stored in the header along with a font name, so the current name has to be read back
// first. It is the title of the header's font item; Lucida Grande stands in when the item is
// absent or its title empty. The line height follows the size, 11 giving 16.
void QLMStdListOwner::SetFontSize(uint16_t size)
{
    fFontSize = size;
    if (fHeader) {
        Str255 name;
        CPSetPString(name, kDefaultFont);
        const uint32_t position = fHeader->FindColumn(kCPListFontItemId);
        CPListHeaderItem item;
        if (fHeader->GetColumn(position, item) && item.title[0])
            CPCopyPString(item.title, name);
        fHeader->SetFont(name, size);
    }
    if (fListView)
        fListView->SetLineHeight(int16_t(size + kLineHeightOverSize));
    BroadcastMessage(kQLMStdListMessage, kQLMStdListFontChanged, nullptr);
}

// ---- Header

QLMStdListHeader::QLMStdListHeader(QLMStdListOwner& owner) : fOwner(owner) { owner.fHeader = this; }

QLMStdListHeader::~QLMStdListHeader()
{
    // A header made later may have taken the place in the owner; its pointer must then stay.
    if (fOwner.fHeader == this)
        fOwner.fHeader = nullptr;
}

void QLMStdListHeader::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    CPListHeader::ReadFromStream(stream, format);
    // Refreshing after the read applies the rule of amount against debit and credit to a stored
    // layout too.
    Refresh();
}

CPListView* QLMStdListHeader::GetListView() const { return fOwner.GetListView(); }

void QLMStdListHeader::Refresh()
{
    Rect screen;
    CPGetMainScreenBounds(screen);
    // A screen exactly 1024 wide isn't wide; columns marked kQLMStdColumnWide start visible from
    // 1025 on.
    const bool wide = screen.right - screen.left > kWideScreen;
    for (size_t i = 0; i < kQLMStdListColumnCount; ++i) {
        const QLMStdListColumn& c = kQLMStdListColumns[i];
        Str255 title = {0};
        if (c.titleItem > 0)
            CPGetIndString(kColumnTitles, c.titleItem, title);
        const bool visible = c.byDefault == kQLMStdColumnShown || (c.byDefault == kQLMStdColumnWide && wide);
        DefineColumn(c.id, c.always, visible, c.width, c.min, c.max, title, c.style, c.before);
    }
    // The signed amount and the debit and credit pair exclude each other, and the amount wins.
    // With the amount visible both others are hidden; with it hidden both are shown, whatever
    // their own state was.
    const bool amount = IsColumnVisible(FindColumn(kQLMStdAmount));
    SetColumnVisible(FindColumn(kQLMStdDebit), !amount);
    SetColumnVisible(FindColumn(kQLMStdCredit), !amount);
    const uint32_t currency = FindColumn(kQLMStdCurrencyAmount);
    Str255 title, name;
    // This has to follow the loop, which gives the column its title with the parameter still in
    // it.
    if (GetColumnTitle(currency, title)) {
        fOwner.GetCurrencyName(name);
        CPReplaceParam(title, '1', name);
        SetColumnTitle(currency, title);
    }
    SetColumnImage(FindColumn(kQLMStdNote), CPPString("header_note.tiff").GetPtr());
    SetColumnImage(FindColumn(kQLMStdEnclosure), CPPString("header_pj.tiff").GetPtr());
    // The owner takes its font and size from the header here. Both setters write back into the
    // header and broadcast, so one Refresh sends the font message twice.
    fOwner.SetFont(uint16_t(GetFontId(int16_t(CPGetFontIdByName(CPPString(kDefaultFont).GetPtr())))));
    fOwner.SetFontSize(GetFontSize(kDefaultFontSize));
    CPListHeader::Refresh();
}

uint16_t QLMStdListHeader::FitMinimum(const CPListHeaderItem& item) const { return QLMNarrowFitMinimum(*this, item); }

CPListHeaderColumnID QLMStdListHeader::ColumnToLeaveOut() const
{
    // The ranks are built from the column table on the first call and kept, as the table doesn't
    // change. A column that is always there gets kKept before its default state is looked at, and
    // QLMOperationListNarrowRank has the last word on the rank.
    static const std::vector<QLMNarrowColumn> columns = [] {
        std::vector<QLMNarrowColumn> out;
        for (size_t i = 0; i < kQLMStdListColumnCount; ++i) {
            const QLMStdListColumn& c = kQLMStdListColumns[i];
            const QLMNarrowRank rank = c.always                              ? QLMNarrowRank::kKept
                                       : c.byDefault == kQLMStdColumnWide   ? QLMNarrowRank::kWide
                                       : c.byDefault == kQLMStdColumnShown  ? QLMNarrowRank::kShown
                                                                            : QLMNarrowRank::kHidden;
            out.push_back({c.id, QLMOperationListNarrowRank(c.id, rank)});
        }
        return out;
    }();
    return QLMNarrowColumnToLeaveOut(*this, columns);
}

void QLMStdListHeader::SetColumnWidth(uint32_t position, uint16_t width)
{
    const CPListHeaderColumnID id = GetColumnId(position);
    // Debit and credit share one width: setting debit to 80 sets credit to 80 as well. The base
    // method is called for both, because calling this one again would recurse without end.
    if (!IsPaired(id)) {
        CPListHeader::SetColumnWidth(position, width);
        return;
    }
    for (CPListHeaderColumnID paired : {kQLMStdDebit, kQLMStdCredit})
        if (const uint32_t p = FindColumn(paired))
            CPListHeader::SetColumnWidth(p, width);
}

bool QLMStdListHeader::GetColumnHelpTag(uint32_t, CPListHeaderColumnID id, StringPtr text)
{
    // The text's index is the column's id plus 5, so column 2 uses item 7. Renumbering the columns
    // would shift the help texts.
    CPGetIndString(kHelpTags, int16_t(id + 5), text);
    return true;
}

int16_t QLMStdListHeader::ColumnIdToSortKey(CPListHeaderColumnID id)
{
    // A result of -1 means that the column can't be sorted, and callers test for a negative key.
    // Id 32 has a key without being looked up in the column table.
    if (id < 2 || id > kNoColumnKeyColumn || id == 27 || id == 28)
        return -1;
    if (id == kNoColumnKeyColumn)
        return kClassementMontant;
    const QLMStdListColumn* column = FindDefault(id);
    return column ? column->key : -1;
}

CPListHeaderColumnID QLMStdListHeader::SortKeyToColumnId(int16_t key)
{
    // Zero stands for no column: the key is out of range or no column carries it. Several columns
    // can share a key, so going from a column to its key and back may end on another column.
    if (key < 0 || key > kClassementPourcentageTva)
        return 0;
    // The first column of the key: the signed amount before debit and credit.
    for (size_t i = 0; i < kQLMStdListColumnCount; ++i)
        if (kQLMStdListColumns[i].key == key)
            return kQLMStdListColumns[i].id;
    return 0;
}

bool QLMStdListHeader::GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending,
                                   CPListHeaderColumnID& secondary, bool& secondaryAscending) const
{
    // The directions passed in go to the owner as starting values. A key without a column comes
    // back as column 0, yet the result is still true.
    uint8_t k1 = 0, a1 = primaryAscending, k2 = 0, a2 = secondaryAscending;
    fOwner.GetSortKeys(k1, a1, k2, a2);
    primary = SortKeyToColumnId(k1);
    secondary = SortKeyToColumnId(k2);
    primaryAscending = a1 != 0;
    secondaryAscending = a2 != 0;
    return true;
}

bool QLMStdListHeader::SortByColumn(CPListHeaderColumnID primary, bool primaryAscending,
                                    CPListHeaderColumnID secondary, bool secondaryAscending)
{
    const int16_t k1 = ColumnIdToSortKey(primary);
    // Nothing has changed yet when the primary column is refused. An unsortable secondary column
    // isn't an error: key 15 takes its place.
    if (k1 < 0)
        return false;
    int16_t k2 = ColumnIdToSortKey(secondary);
    if (k2 < 0)
        k2 = kCreationKey;
    // The selection is saved as line data, not as line numbers, since sorting moves the lines. It
    // is found again by content once SortLines has returned.
    CPArray_T<QLMStdListData> selected;
    if (QLMStdListView* list = fOwner.GetListView())
        list->GetSelectedLines(selected);
    fOwner.SortLines(uint8_t(k1), primaryAscending, uint8_t(k2), secondaryAscending);
    if (QLMStdListView* list = fOwner.GetListView())
        list->SelectLines(selected);
    return CPListHeader::SortByColumn(primary, primaryAscending, secondary, secondaryAscending);
}

void QLMStdListHeader::ToggleColumn(uint32_t position)
{
    const CPListHeaderColumnID id = GetColumnId(position);
    // The state is read once, before any change, because the three related columns are set from
    // it. If debit is shown, hiding it also hides credit and brings the amount back; hiding the
    // amount brings back both. One of the two views of the figure thus stays visible.
    const bool shown = IsColumnVisible(position);
    if (IsPaired(id)) {
        SetColumnVisible(FindColumn(kQLMStdDebit), !shown);
        SetColumnVisible(FindColumn(kQLMStdCredit), !shown);
        SetColumnVisible(FindColumn(kQLMStdAmount), shown);
    } else if (id == kQLMStdAmount) {
        SetColumnVisible(position, !shown);
        SetColumnVisible(FindColumn(kQLMStdDebit), shown);
        SetColumnVisible(FindColumn(kQLMStdCredit), shown);
    } else {
        SetColumnVisible(position, !shown);
    }
}

int16_t QLMStdListHeader::TrackColumnMenu(CPMenu& menu, CPPane* pane, Point)
{
    return menu.TrackPopUp(pane, nullptr, nullptr);
}

bool QLMStdListHeader::ColumnContextMenu(CPPane* pane, CPGraphicEnv&, uint32_t position, Point where)
{
    const CPListHeaderColumnID id = GetColumnId(position);
    const int16_t key = ColumnIdToSortKey(id);
    // A column that can't be sorted gets no menu at all, so it can't be hidden from here either.
    if (key < 0)
        return false;
    uint8_t k1 = 0, a1 = 1, k2 = 0, a2 = 1;
    fOwner.GetSortKeys(k1, a1, k2, a2);
    CPSetCursor(1);
    CPMenu menu(kColumnMenu, 0);
    // Items 1 and 2 are ascending and descending as primary key, 3 and 4 the same as secondary
    // key. The item that matches the present order is ticked and disabled, as choosing it would
    // change nothing.
    if (key == k1) {
        menu.CheckItem(a1 ? 1 : 2);
        menu.EnableItem(a1 ? 1 : 2, false);
    }
    if (key == k2) {
        menu.CheckItem(a2 ? 3 : 4);
        menu.EnableItem(a2 ? 3 : 4, false);
    }
    // The status column can't be hidden through item 6.
    if (id == kQLMStdStatus)
        menu.EnableItem(6, false);
    Rect bounds{};
    if (pane)
        pane->GetBounds(bounds);
    const int16_t choice =
        TrackColumnMenu(menu, pane, Point{bounds.bottom, int16_t(GetColumnLeft(position) + 1)});
    (void)where;
    // The column of the present primary key is needed in both sorting branches. If the list is
    // sorted by date ascending and item 2 is chosen on the amount, the amount becomes primary,
    // descending, and the date secondary, still ascending. Items 3 and 4 leave the date primary
    // and make the amount secondary.
    const CPListHeaderColumnID former = SortKeyToColumnId(k1);
    switch (choice) {
    case 1:
    case 2:
        SortByColumn(id, choice == 1, former, a1 != 0);
        return true;
    case 3:
    case 4:
        SortByColumn(former, a1 != 0, id, choice == 3);
        return true;
    case 6:
        if (IsColumnVisible(position))
            ToggleColumn(position);
        // The result says whether a sort was asked for, so hiding a column returns false too.
        return false;
    default:
        return false;
    }
}

// ---- Header view

QLMStdListHeaderView::QLMStdListHeaderView(QLMStdListOwner& owner, CPWindow* window, CPPaneContainer* parent,
                                           int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                           uint64_t autoresize)
    : CPListHeaderView(*owner.GetHeader(), window, parent, id, left, top, width, height, autoresize), fOwner(owner)
{
    owner.fHeaderView = this;
    owner.AddListener(this);
}

QLMStdListHeaderView::~QLMStdListHeaderView()
{
    if (fOwner.fHeaderView == this)
        fOwner.fHeaderView = nullptr;
}

CPListView* QLMStdListHeaderView::GetListView() const { return fOwner.GetListView(); }

void QLMStdListHeaderView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // The owner's message is used up here and not passed to the base class. A redraw is enough,
    // because titles, font and sort marks are read again while drawing.
    if (broadcaster == static_cast<CPBroadcaster*>(&fOwner) && code == kQLMStdListMessage) {
        Invalidate();
        return;
    }
    CPListHeaderView::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMStdListHeaderView::SetTitleFont(CPGraphicEnv& env, uint32_t, CPListHeaderColumnID, ConstStringPtr,
                                        CPListHeaderStyle, int16_t sortMark, bool)
{
    env.SetForeColor(0, 0, 0);
    // Titles follow the list's size up to 12: a list in 18 points still has titles in 12.
    const uint16_t size = std::min<uint16_t>(fOwner.GetFontSize(), kMaxTitleSize);
    env.SetFont(int16_t(fOwner.GetFont()), int16_t(size), sortMark == 2 ? 4 : 0, 1);
}

void QLMStdListHeaderView::DrawColumnTitle(CPGraphicEnv& env, uint32_t position, CPListHeaderColumnID id,
                                           ConstStringPtr title, CPListHeaderStyle style, int16_t sortMark,
                                           bool ascending, const Rect& rect)
{
    CPListHeaderColumnID c1 = 0, c2 = 0;
    bool a1 = true, a2 = true;
    const bool sorted = GetHeader().GetSortInfo(c1, a1, c2, a2);
    // Marks are worked out again from the owner's keys, replacing those passed in. Debit and
    // credit are left out because SortKeyToColumnId answers with the signed amount for the key
    // they share.
    if (sorted && id != kQLMStdDebit && id != kQLMStdCredit) {
        sortMark = id == c1 ? 1 : id == c2 ? 2 : 0;
        ascending = id == c1 ? a1 : a2;
    }
    // Debit and credit borrow the mark of the signed amount. When the list is sorted by amount
    // descending, both show the primary mark, descending, even though the amount column itself is
    // hidden.
    if (IsPaired(id) && sorted) {
        if (c1 == kQLMStdAmount) {
            sortMark = 1;
            ascending = a1;
        } else if (c2 == kQLMStdAmount) {
            sortMark = 2;
            ascending = a2;
        }
    }
    // The two picture columns get a background with its sort mark and no title text.
    if (id == kQLMStdNote || id == kQLMStdEnclosure) {
        SetTitleFont(env, position, id, title, style, sortMark, ascending);
        env.DrawHeaderBackground(rect, QueryEnv(env), IsActive(), sortMark == 1, ascending, IsPrinting());
        return;
    }
    CPListHeaderView::DrawColumnTitle(env, position, id, title, style, sortMark, ascending, rect);
}

// ---- List view

QLMStdListView::QLMStdListView(QLMStdListOwner& owner, CPWindow* window, CPPaneContainer* parent, int32_t id,
                               int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, autoresize, *owner.GetHeader()),
      fOwner(owner)
{
    InitOperation(fOperation);
    InitSousOperation(fSubOperation);
    owner.fListView = this;
    owner.AddListener(this);
}

QLMStdListView::~QLMStdListView()
{
    if (fOwner.fListView == this)
        fOwner.fListView = nullptr;
}

CPListHeader& QLMStdListView::GetHeader() const { return *fOwner.GetHeader(); }

void QLMStdListView::MenuKeyOnLine(int32_t, Point where)
{
    CPListHeader& header = GetHeader();
    CPGraphicContextBuilder context(*this);
    header.ColumnContextMenu(this, context.GetEnv(), header.ColumnAtX(where.h), where);
}

bool QLMStdListView::LoadLine(int32_t line, uint8_t& kind, QLMCompte*& account, Operation& op, uint32_t& opId,
                              SousOperation& sub, uint32_t& subId, bool& expanded)
{
    QLMStdListData data;
    // An unknown kind or a line without account is refused before the account is used. On failure
    // some outputs may already be written, so they mean nothing unless the result is true.
    if (!GetLineData(line, data) || !data.account || data.kind < kLineOperation || data.kind > kLineRemainder)
        return false;
    kind = data.kind;
    account = data.account;
    uint32_t position = 0;
    if (!data.account->FindOperation(int32_t(data.operationId), op, position))
        return false;
    opId = data.operationId;
    expanded = data.expanded != 0;
    if (kind == kLineSubOperation) {
        // A sub-operation is searched by the position of its operation, which is why the operation
        // is found first even for a sub-operation's line.
        uint32_t subPosition = 0;
        if (!data.account->FindSousOperation(position, int32_t(data.subOperationId), sub, subPosition))
            return false;
        subId = data.subOperationId;
    }
    return true;
}

void QLMStdListView::PrepareLine(int32_t line)
{
    fDecimals = fOwner.GetDecimals();
    fQuantityDecimals = fOwner.GetQuantityDecimals();
    fThousands = fOwner.UsesThousandsSeparator();
    uint32_t opId = 0, subId = 0;
    fLoaded = false;
    // The number is recorded before loading, so a line that fails isn't loaded again for every
    // column. The cells then test fLoaded and stay empty.
    fPreparedLine = line;
    try {
        fLoaded = LoadLine(line, fKind, fAccount, fOperation, opId, fSubOperation, subId, fExpanded);
    } catch (...) {
        fLoaded = false;
    }
    if (!fLoaded)
        fAccount = nullptr;
}

void QLMStdListView::LineFigures(double& amount, int16_t& status, int16_t& category, int16_t& mode) const
{
    amount = 0;
    status = 1;
    category = 0;
    mode = 0;
    // An unloaded line keeps the values set above: zero amount, status 1, no category, no mode.
    if (!fLoaded)
        return;
    const Operation& op = fOperation;
    // Status and mode come from the operation for the three kinds of line, as a sub-operation's
    // own record isn't asked for them.
    status = Field(op, Operation::status);
    mode = Field(op, Operation::mode);
    switch (fKind) {
    case kLineOperation:
        amount = Field(op, Operation::montant);
        category = Field(op, Operation::categorie);
        break;
    case kLineSubOperation:
        amount = Field(fSubOperation, SousOperation::montant);
        category = Field(fSubOperation, SousOperation::categorie);
        break;
    case kLineRemainder:
        // The remainder is the part the sub-operations leave: an operation of -100 with -70 in
        // sub-operations gives -30. It takes the operation's category.
        amount = Field(op, Operation::montant) - Field(op, Operation::montantSousOp);
        category = Field(op, Operation::categorie);
        break;
    default:
        status = 1;
        mode = 0;
        break;
    }
}

void QLMStdListView::PrepareCellText(CPGraphicEnv& env, int32_t line)
{
    uint8_t k1 = 0, a1 = 1, k2 = 0, a2 = 1;
    fOwner.GetSortKeys(k1, a1, k2, a2);
    env.SetStandardColors();
    // For a line number of zero or below there is no record to read, so the font alone is set.
    if (line <= 0) {
        env.SetFont(int16_t(fOwner.GetFont()), int16_t(fOwner.GetFontSize()), 0, 1);
        return;
    }
    double amount = 0;
    int16_t status = 1, category = 0, mode = 0;
    LineFigures(amount, status, category, mode);
    RGBColor color{0, 0, 0};
    bool found = false;
    // Mode 0 uses colour 0 throughout. Mode 1 takes colour 1 for a negative amount and 2 for zero
    // or more. Mode 2 takes 3 to 5 from the status, so status 2 gives colour 5. An unknown mode, a
    // status out of range or a colour the owner lacks gives black.
    switch (fOwner.GetColorMode()) {
    case 0:
        found = fOwner.GetColor(0, color);
        break;
    case 1:
        found = fOwner.GetColor(amount < 0 ? 1 : 2, color);
        break;
    case 2:
        found = status >= 0 && status <= 2 && fOwner.GetColor(int16_t(3 + status), color);
        break;
    default:
        break;
    }
    fLineColor = found ? color : RGBColor{0, 0, 0};
    // In dark mode the standard colours set above stay in force, but fLineColor is stored all the
    // same.
    if (!IsDarkMode())
        env.SetForeColor(fLineColor);
    // Italic marks an operation whose datePointe is 0 while that date is the primary key, so its
    // place in the order doesn't come from a date of its own.
    const bool italic = fLoaded && fKind == kLineOperation && k1 == kClassementDatePointe &&
                        Field(fOperation, Operation::datePointe) == 0;
    env.SetFont(int16_t(fOwner.GetFont()), int16_t(fOwner.GetFontSize()), italic ? 2 : 0, 1);
}

StringPtr QLMStdListView::Amount(double value, StringPtr text) const
{
    return CPNumberToPString(text, fDecimals, fThousands, value);
}

StringPtr QLMStdListView::NameIn(CPResourceSet* set, int16_t id, StringPtr text) const
{
    text[0] = 0;
    // No set, id 0 and an id missing from the set all give an empty text, so callers can pass an
    // account's set without checking it.
    if (!set || id == 0 || !set->HasResource(id))
        return text;
    return set->GetResourceName(id, text);
}

void QLMStdListView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    // The text is emptied first; a column that doesn't apply to the kind of line just breaks out
    // and leaves the cell blank.
    text[0] = 0;
    // Asked outside the drawing (a screen reader, a copy): the line asked, not the one drawn last.
    if (line != fPreparedLine)
        PrepareLine(line);
    if (!fLoaded)
        return;
    const Operation& op = fOperation;
    const SousOperation& sub = fSubOperation;
    const bool isOp = fKind == kLineOperation;
    const bool isSub = fKind == kLineSubOperation;
    double amount = 0;
    int16_t status = 1, category = 0, mode = 0;
    LineFigures(amount, status, category, mode);
    QLMCompte* account = fAccount;
    switch (column) {
    case kQLMStdExpand:
        if (isOp && Field(op, Operation::sousOpsNbr) > 0)
            CPSetPString(text, fExpanded ? "-" : "+");
        break;
    case kQLMStdDate:
        if (isOp)
            CPDateToPString(Field(op, Operation::date), text);
        break;
    case 3:
        if (isOp)
            CPDateToPString(GetOperationPointeDate(op), text);
        break;
    case kQLMStdNote:
        if (isOp && Field(op, Operation::note) != 0)
            CPSetPString(text, "N");
        break;
    case kQLMStdEnclosure:
        if (isOp && Field(op, Operation::pj) != 0)
            CPSetPString(text, "P");
        break;
    case kQLMStdCheque:
        // Details that belong to the whole operation are written on its own line and left blank on
        // the lines of its sub-operations and remainder.
        if (isOp)
            CPCopyPString(op.Text(Operation::noCheque), text);
        break;
    case 7:
        if (isOp)
            CPCopyPString(op.Text(Operation::libelle), text);
        else if (isSub)
            CPCopyPString(sub.Text(SousOperation::libelle), text);
        else
            CPGetIndString(kRemainderTexts, 1, text);
        break;
    case 8:
        NameIn(account ? account->GetCategoriesSet() : nullptr, category, text);
        break;
    case kQLMStdMode:
        if (isOp)
            NameIn(account ? account->GetModesSet() : nullptr, mode, text);
        break;
    case 10:
        // A remainder has no record of its own, so it shows the operation's month; the same holds
        // for its third party and similar names below.
        CPGetMonthName(isSub ? Field(sub, SousOperation::mois) : Field(op, Operation::mois), text);
        break;
    case 11:
        if (isOp || isSub)
            NameIn(account ? account->GetTauxTVASet() : nullptr,
                   isSub ? Field(sub, SousOperation::tva) : Field(op, Operation::tva), text);
        break;
    case 12:
    case 13:
    case kQLMStdVatPercent: {
        if (!isOp && !isSub)
            break;
        // With an amount of 120 and a tax of 20, column 12 shows 20, column 13 shows 100 and the
        // percentage is 20 * 100 / 100 = 20. The percentage is left blank when the tax or the net
        // amount is nearly zero, which also prevents a division by zero.
        const double a = isSub ? Field(sub, SousOperation::montant) : Field(op, Operation::montant);
        const double v = isSub ? Field(sub, SousOperation::montantTva) : Field(op, Operation::montantTva);
        if (column == 12)
            Amount(v, text);
        else if (column == 13)
            Amount(a - v, text);
        else if (std::fabs(v) >= kVatEpsilon && std::fabs(a - v) >= kVatEpsilon)
            CPNumberToPString(text, 2, false, v * 100 / (a - v));
        break;
    }
    case 14:
        if (isOp)
            CPCopyPString(op.Text(Operation::releve), text);
        break;
    case 15:
        if (isOp)
            NameIn(account ? account->GetTargetsSet() : nullptr, Field(op, Operation::virementId), text);
        break;
    case 16:
    case 17:
        if (isOp) {
            const CompteDataHeader header = Field(op, Operation::header);
            CPDateToPString(column == 16 ? header.Get(CompteDataHeader::creation)
                                         : header.Get(CompteDataHeader::modification),
                            text);
        }
        break;
    case 18:
        if (isOp) {
            // An operation without isATitre is written with quantity 0, whatever its quantity
            // field holds.
            CPNumberToPString(text, fQuantityDecimals, fThousands,
                              Field(op, Operation::isATitre) ? Field(op, Operation::quantity) : 0.0);
            CPStripTrailingZeros(text);
        }
        break;
    case kQLMStdAmount:
        Amount(amount, text);
        break;
    case kQLMStdDebit:
        // The debit is shown without its sign: -45 gives 45 here and an empty credit. Zero counts
        // as a credit, so each line fills exactly one of the two columns.
        if (amount < 0)
            Amount(-amount, text);
        break;
    case kQLMStdCredit:
        if (amount >= 0)
            Amount(amount, text);
        break;
    case kQLMStdStatus:
        if (status >= 0 && status <= 2) {
            // A Pascal string of one byte: the length first, then the mark. The range test above
            // also keeps the index inside the table of three marks.
            text[0] = 1;
            text[1] = kStatusMarks[status];
        }
        break;
    case 24:
        NameIn(account ? account->GetTiersSet() : nullptr,
               isSub ? Field(sub, SousOperation::tiers) : Field(op, Operation::tiers), text);
        break;
    case 25:
        NameIn(account ? account->GetAffairesSet() : nullptr,
               isSub ? Field(sub, SousOperation::affaire) : Field(op, Operation::affaire), text);
        break;
    case 30:
        NameIn(account ? account->GetAffectationsSet() : nullptr,
               isSub ? Field(sub, SousOperation::affectation) : Field(op, Operation::affectation), text);
        break;
    case 31:
        if (isOp)
            CPCopyPString(op.Text(Operation::noPiece), text);
        break;
    default:
        break;
    }
}

void QLMStdListView::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                              CPListHeaderStyle style, bool hilited)
{
    // Pictures replace text on operation lines only. When printing, the status goes to the base
    // class and so appears as its text mark. The record read below is the prepared one, so
    // PrepareLine must have run for this line before its cells are drawn.
    const bool marks = fLoaded && fKind == kLineOperation &&
                       (column == kQLMStdNote || column == kQLMStdEnclosure ||
                        (column == kQLMStdStatus && !IsPrinting()));
    if (!marks) {
        CPListWithHeaderView::DrawCell(env, line, column, cell, style, hilited);
        return;
    }
    // The picture's left edge is placed half a cell height before the centre. In a cell from 0 to
    // 40, 16 high, half is 8 and the centre 20, so it starts at 12; for the status, the right edge
    // becomes 28, making a square.
    const int16_t half = int16_t((cell.bottom - cell.top) / 2);
    const int16_t centre = int16_t((cell.left + cell.right) / 2);
    Rect r{cell.top, int16_t(centre - half), cell.bottom, cell.right};
    if (column == kQLMStdNote || column == kQLMStdEnclosure) {
        const bool has = Field(fOperation, column == kQLMStdNote ? Operation::note : Operation::pj) != 0;
        if (has)
            env.DrawImageNamed(CPPString(column == kQLMStdNote ? "smallpicture_note.tiff" : "smallpicture_pj.tiff")
                                   .GetPtr(),
                               r);
        return;
    }
    const int16_t status = Field(fOperation, Operation::status);
    if (status < 0 || status > 2)
        return;
    static const char* const kPictures[] = {"smallpicture_prevu.tiff", "smallpicture_engage.tiff",
                                            "smallpicture_pointe.tiff"};
    RGBColor color{0, 0, 0};
    // The coloured disc is painted one point inside the square and before the picture, which would
    // otherwise be covered.
    if (fOwner.GetColor(int16_t(3 + status), color))
        env.SetForeColor(color);
    r.right = int16_t(r.left + (cell.bottom - cell.top));
    env.PaintOval(Rect{int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom - 1), int16_t(r.right - 1)});
    env.DrawImageNamed(CPPString(kPictures[status]).GetPtr(), r);
}

void QLMStdListView::GetSelectedLines(CPArray_T<QLMStdListData>& out) const
{
    out.RemoveAllItems();
    CPLineIndexArray lines;
    CPListView::GetSelectedLines(lines);
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        int64_t line = 0;
        lines.GetItem(i, line);
        QLMStdListData data;
        if (GetLineData(int32_t(line + 1), data))
            out.AddItem(data);
    }
}

void QLMStdListView::SelectLines(const CPArray_T<QLMStdListData>& lines)
{
    // The old selection is cleared first, so the result is exactly the given lines that still
    // exist. FindLine counts from 1 and SelectLine from 0, hence the subtraction; a line that has
    // vanished is passed over.
    SelectAllLines(false);
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        QLMStdListData data;
        lines.GetItem(i, data);
        int32_t line = 0;
        if (FindLine(data, line))
            SelectLine(line - 1, true);
    }
}

void QLMStdListView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (broadcaster == static_cast<CPBroadcaster*>(&fOwner) && code == kQLMStdListMessage) {
        // After a change the same number may stand for another line. Setting 0 makes GetCellText
        // load again rather than answer from the old record.
        fPreparedLine = 0;
        Invalidate();
        return;
    }
    if (code == CPFourCC("CONT") && (subCode == 1 || subCode == 3)) {
        UpdateBatchHook(subCode == 1);
        return;
    }
    if (code == kQLMUserMessage && subCode >= kUserColumnSepChanged && subCode <= kUserListingChanged) {
        // A message that carries no flag counts as off.
        const bool on = QLMUserMessageData(subCode, data).Flag().value_or(false);
        if (subCode == kUserColumnSepChanged)
            SetColumnSeparator(on);
        else if (subCode == kUserLineSepChanged)
            SetLineSeparator(on);
        else
            SetAlternatingRows(on);
        // The two separator messages end here, while the listing message is applied and then also
        // handed to the base class.
        if (subCode != kUserListingChanged)
            return;
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, code, subCode, data);
}

// ---- Display view

QLMStdListDisplayView::QLMStdListDisplayView(QLMStdListOwner& owner, QLMStdListView& list, int32_t id)
    : CPListWithHeaderDisplayView(list, id), fOwner(owner)
{
    owner.fDisplayView = this;
}

QLMStdListDisplayView::~QLMStdListDisplayView()
{
    if (fOwner.fDisplayView == this)
        fOwner.fDisplayView = nullptr;
}

int16_t QLMStdListDisplayView::TrackMenu(CPMenu& menu, int16_t& subItem)
{
    return menu.TrackPopUp(this, nullptr, &subItem);
}

void QLMStdListDisplayView::OpenMenu()
{
    QLMStdListHeader* header = fOwner.GetHeader();
    if (!header)
        return;
    CPResourceSet* group = fOwner.GetGroupColumnsSet();
    CPResourceSet* compte = fOwner.GetCompteColumnsSet();
    CPMenu menu(0);
    int16_t fontsItem = 0, sizesItem = 0;
    // The returned positions match the first menu items in order, so item n toggles the header
    // position at index n - 1. Item numbers and header positions can't be used for each other.
    const std::vector<uint32_t> positions = CPAppendSetUpItems(
        menu, *header, fFonts, int16_t(fOwner.GetFont()), fSizes, int16_t(fOwner.GetFontSize()), fontsItem, sizesItem);
    const int16_t columns = int16_t(positions.size());
    CPAppendResourceSetsToMenu(menu, group, compte);
    int16_t subItem = 0;
    const int16_t choice = TrackMenu(menu, subItem);
    if (choice <= 0)
        return;
    if (choice <= columns) {
        header->ToggleColumn(positions[size_t(choice - 1)]);
        return;
    }
    if (choice == fontsItem || choice == sizesItem) {
        // Choosing the title of the font or size sub-menu without an entry inside it changes
        // nothing.
        if (subItem <= 0)
            return;
        if (choice == sizesItem) {
            fOwner.SetFontSize(uint16_t(fSizes.GetItemSize(subItem)));
        } else {
            Str255 name;
            fOwner.SetFontName(fFonts.GetItemFontName(subItem, name));
        }
        return;
    }
    // The separator and the two sub-menus stand between the columns and the layouts.
    bool reset = false;
    // The layouts' numbering starts again at 1: with 20 columns, items 21 to 23 are the separator
    // and sub-menus, and item 24 becomes 24 - 20 - 3 = 1. An item added before the layouts would
    // need this offset changed.
    if (CPHandleListMenuChoice(*header, group, compte, int16_t(choice - columns - 3), nullptr, reset,
                               fOwner.GetLayoutsDialogPosition())) {
        if (reset)
            header->Reset();
        else
            header->Refresh();
    }
}

// ---- Line order

bool SameStdListLine(const QLMStdListData& a, const QLMStdListData& b)
{
    if (a.kind != b.kind || a.account != b.account)
        return false;
    // An operation and its remainder share the operation's id and are told apart by the kind
    // compared above. A sub-operation is recognised by its own id, and the state of expansion
    // plays no part. A line of unknown kind isn't equal even to itself.
    if (a.kind == kLineOperation || a.kind == kLineRemainder)
        return a.operationId == b.operationId;
    if (a.kind == kLineSubOperation)
        return a.subOperationId == b.subOperationId;
    return false;
}

namespace {

// This value can't be mistaken for a result: the other answers are -1, 0, 1 or the difference of
// two bytes.
constexpr int32_t kByOperations = INT32_MIN;

// The order of two lines that their kinds, accounts and ids decide; kByOperations when their operations do.
int32_t CompareLineKeys(const QLMStdListData& a, const QLMStdListData& b)
{
    const auto valid = [](uint8_t kind) { return kind >= kLineOperation && kind <= kLineRemainder; };
    // A line of unknown kind has no usable ids, so the kind number alone places it.
    if (!valid(a.kind) || !valid(b.kind))
        return int32_t(a.kind) - int32_t(b.kind);
    // Lines of two accounts never compare equal; the order of accounts is
    // that of their addresses, stable for the session.
    if (a.account != b.account && (!a.account || !b.account))
        return a.account ? 1 : -1;
    const uint32_t idA = a.kind == kLineSubOperation ? a.subOperationId : a.operationId;
    const uint32_t idB = b.kind == kLineSubOperation ? b.subOperationId : b.operationId;
    // Lines of one operation stay in a fixed order whatever the sort: operation 7 with
    // sub-operations 3 and 5 gives the operation, sub-operation 3, sub-operation 5, then the
    // remainder. Sort directions don't reach this branch.
    if (a.account == b.account && a.operationId == b.operationId) {
        if (a.kind != b.kind)
            return int32_t(a.kind) - int32_t(b.kind);
        return idA < idB ? -1 : idA > idB ? 1 : 0;
    }
    // Lines of different operations are compared by those operations' records, even when a line is
    // a sub-operation. That is how sub-operations travel with their operation.
    return kByOperations;
}

// The order of two lines of other operations, the operations read (null: not found).
int32_t CompareLineOperations(const QLMStdListData& a, const Operation* opA, const QLMStdListData& b,
                              const Operation* opB, const QLMStdListSort& sort)
{
    if (!opA || !opB)
        return a.operationId < b.operationId ? -1 : 1;
    // The primary key decides, then the secondary, and a descending key just reverses the sign.
    // Ties fall to the date, ascending whatever the user chose, then to the smaller dataID.
    int c = CompareOperations(*a.account, *opA, *b.account, *opB, sort.primary);
    if (c != 0)
        return sort.primaryAscending ? c : -c;
    c = CompareOperations(*a.account, *opA, *b.account, *opB, sort.secondary);
    if (c != 0)
        return sort.secondaryAscending ? c : -c;
    c = CompareOperations(*a.account, *opA, *b.account, *opB, kClassementDate);
    if (c != 0)
        return c;
    const uint32_t dA = opA->Get(Operation::header).Get(CompteDataHeader::dataID);
    const uint32_t dB = opB->Get(Operation::header).Get(CompteDataHeader::dataID);
    if (dA != dB)
        return dA < dB ? -1 : 1;
    // std::less is used because it gives a total order for unrelated pointers, which the plain
    // operator doesn't promise.
    if (a.account != b.account)
        return std::less<const QLMCompte*>()(a.account, b.account) ? -1 : 1;
    return 0;
}

} // namespace

int32_t CompareStdListLines(const QLMStdListData& a, const QLMStdListData& b, const QLMStdListSort& sort)
{
    if (const int32_t c = CompareLineKeys(a, b); c != kByOperations)
        return c;
    Operation opA, opB;
    uint32_t position = 0;
    const bool foundA = a.account->FindOperation(int32_t(a.operationId), opA, position);
    // The second search is spared when the first has failed, as both records are needed for a
    // comparison.
    const bool foundB = foundA && b.account->FindOperation(int32_t(b.operationId), opB, position);
    return CompareLineOperations(a, foundA ? &opA : nullptr, b, foundB ? &opB : nullptr, sort);
}

void SortStdListLines(std::vector<QLMStdListData>& lines, const QLMStdListSort& sort)
{
    // Each line's operation read once, in one walk of each account, instead
    // of two searches of the account a comparison.
    std::vector<std::optional<Operation>> operations(lines.size());
    // For each account, the operation ids wanted and the places in lines that want them. An
    // operation, its sub-operations and its remainder share one id, so an id can have several
    // places: indices 0, 4 and 5 would all receive the same record.
    std::unordered_map<QLMCompte*, std::unordered_map<int32_t, std::vector<size_t>>> wanted;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].account)
            wanted[lines[i].account][int32_t(lines[i].operationId)].push_back(i);
    for (auto& [account, ids] : wanted) {
        Operation op;
        uint32_t position = 0;
        // The walk ends as soon as no id is left to find, so an account isn't read to its end
        // without need.
        for (bool more = account->GetFirstOperation(op, position); more && !ids.empty();
             more = account->GetNextOperation(op, position)) {
            // The first operation of an id, as a search finds it.
            const auto found = ids.find(op.Get(Operation::header).Get(CompteDataHeader::dataID));
            if (found == ids.end())
                continue;
            for (size_t i : found->second)
                operations[i] = op;
            // Removing the id makes a later operation with the same id pass unnoticed, and brings
            // the walk nearer to its early end.
            ids.erase(found);
        }
    }
    // Indices are sorted instead of the lines, because operations runs parallel to lines: one
    // index reaches both a line and its record, and neither array moves during the sort.
    std::vector<size_t> order(lines.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // The sort is stable, so lines that compare equal keep their former order. The tests are those
    // of CompareStdListLines, with records read beforehand in place of searches.
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        int32_t c = CompareLineKeys(lines[x], lines[y]);
        if (c == kByOperations)
            c = CompareLineOperations(lines[x], operations[x] ? &*operations[x] : nullptr, lines[y],
                                      operations[y] ? &*operations[y] : nullptr, sort);
        return c < 0;
    });
    // The lines are copied out in the new order before the old vector is replaced, since the
    // indices still refer to the old places.
    std::vector<QLMStdListData> sorted;
    sorted.reserve(lines.size());
    for (size_t i : order)
        sorted.push_back(lines[i]);
    lines = std::move(sorted);
}
