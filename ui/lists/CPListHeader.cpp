/*
 * Keeps the columns of a list as an array of items and tells listeners and the controller about
 * changes. Positions count from 1, and 0 stands for none. A column is shown when its stored flag
 * says so and a narrow list has not left it out; the second state lives in fNarrowHidden and is
 * rebuilt by each fit. Each item has two widths: wantedWidth is the one asked for, width the one a
 * fit gave. Font name and size travel in the same array, as an item with a reserved id. The free
 * functions at the end read and write stored layouts and shorten text.
 */
#include "ui/lists/CPListHeader.h"

#include "core/CPDataFormat.h"
#include "core/CPException.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStream.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPGraphicEnv.h"
#include "ui/lists/CPListView.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kTitleMax = 31;
constexpr uint8_t kFontNameMax = 32;
// Taken off the list's width before the columns share it: a width of 412 leaves 400.
constexpr int16_t kFitMargin = 12;
// The version written; reading accepts 0 and 1.
constexpr uint32_t kPersistentVersion = 1;
constexpr CPErrorCode kUnknownVersion = 6;

// Clears the whole title first, so no characters of a longer old title stay in the stored item.
// For that reason text must not point into item.title. Null gives an empty title.
void SetTitle(CPListHeaderItem& item, ConstStringPtr text, uint8_t max = kTitleMax)
{
    const uint8_t length = text ? std::min<uint8_t>(text[0], max) : 0;
    std::memset(item.title, 0, sizeof(item.title));
    item.title[0] = length;
    if (length)
        std::memcpy(item.title + 1, text + 1, length);
}

// The caller's buffer needs max + 1 bytes, one of them for the length.
void CopyTitle(const CPListHeaderItem& item, StringPtr out, uint8_t max = kTitleMax)
{
    const uint8_t length = std::min<uint8_t>(item.title[0], max);
    out[0] = length;
    std::memcpy(out + 1, item.title + 1, length);
}

// A view into the item, not a copy: it ends with the item and changes when the title is set. The
// length is capped at 32, whatever the length byte says.
std::string_view TitleBytes(const CPListHeaderItem& item)
{
    return {reinterpret_cast<const char*>(item.title + 1), std::min<size_t>(item.title[0], 32)};
}

uint16_t Swap(uint16_t v) { return CPSwap16(v); }

void SwapNumbers(CPListHeaderItem& item)
{
    item.columnId = int16_t(Swap(uint16_t(item.columnId)));
    item.width = Swap(item.width);
    item.wantedWidth = Swap(item.wantedWidth);
    item.min = Swap(item.min);
    item.max = Swap(item.max);
    item.style = Swap(item.style);
}

// The upper bound is tested last, so max wins if min is greater than max.
uint16_t Clamp(uint16_t value, uint16_t min, uint16_t max)
{
    if (value < min)
        value = min;
    if (value > max)
        value = max;
    return value;
}

int ResizeKind(CPListHeaderStyle style) { return style & kCPListResizeMask; }

} // namespace

// Converts an item in place for writing; CPItemFromFormat undoes it. A null format leaves the item
// as it is.
void CPItemToFormat(CPListHeaderItem& item, const CPDataFormat* format)
{
    if (!format)
        return;
    CPConvertStringToFormat(item.title, format);
    if (CPDataFormatNeedsSwap(format))
        SwapNumbers(item);
}

void CPItemFromFormat(CPListHeaderItem& item, const CPDataFormat* format)
{
    if (!format)
        return;
    if (CPDataFormatNeedsSwap(format))
        SwapNumbers(item);
    CPConvertStringFromFormat(item.title, format);
}

CPListHeader::CPListHeader() = default;

// Returns a copy, so a change reaches the header only through SetItem.
CPListHeaderItem CPListHeader::At(uint32_t position) const
{
    CPListHeaderItem item;
    fItems.GetItem(position, item);
    return item;
}

CPListHeader::~CPListHeader() = default;

void CPListHeader::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    uint32_t version = 0;
    stream.ReadLongInFormat(version, format);
    // Tested before the items are read, so an unknown version leaves the present columns
    // untouched.
    if (version >= 2)
        CPThrowCode(kUnknownVersion);
    fItems.Read(stream, format);
    // The ids left out belonged to the former layout.
    fNarrowHidden.clear();
}

void CPListHeader::WriteToStream(CPStream& stream, const CPDataFormat* format)
{
    stream.WriteLongInFormat(kPersistentVersion, format);
    fItems.Write(stream, format);
}

// Position 0 means the message concerns no single column, and the data is null. Otherwise the data
// points to a local variable, so a listener must copy the number during the call.
void CPListHeader::Broadcast(int32_t subCode, uint32_t position)
{
    int32_t data = int32_t(position);
    BroadcastMessage(kCPListHeaderMessage, subCode, position ? &data : nullptr);
}

void CPListHeader::SetCompactTitles(bool on)
{
    fCompactTitles = on;
    ColumnsChanged();
}

void CPListHeader::Refresh()
{
    Broadcast(kCPListRefresh, 0);
    if (fController)
        fController->Refresh();
}

void CPListHeader::Reset()
{
    fItems.RemoveAllItems();
    fNarrowHidden.clear();
    Refresh();
}

// For changes in which columns are shown, their order or their widths: the controller sets up its
// columns again, where Refresh just asks it to refresh.
void CPListHeader::ColumnsChanged()
{
    Broadcast(kCPListColumnsChanged, 0);
    if (fController)
        fController->ResetAllColumns();
}

bool CPListHeader::IsShown(const CPListHeaderItem& item) const
{
    return item.visible &&
           std::find(fNarrowHidden.begin(), fNarrowHidden.end(), item.columnId) == fNarrowHidden.end();
}

bool CPListHeader::IsColumnShown(uint32_t position) const
{
    CPListHeaderItem item;
    return GetColumn(position, item) && IsShown(item);
}

// Adds up the shown columns before position. With widths 50, 60 (hidden) and 70, position 3 starts
// at 50. Positions 0 and 1 give 0, and one past the end gives the whole width.
int16_t CPListHeader::GetColumnLeft(uint32_t position) const
{
    int32_t left = 0;
    const uint32_t last = std::min<uint32_t>(position > 0 ? position - 1 : 0, fItems.GetCount());
    for (uint32_t i = 1; i <= last; ++i) {
        const CPListHeaderItem item = At(i);
        if (IsShown(item))
            left += item.width;
    }
    return int16_t(left);
}

// The right edge belongs to the next column: with widths 50 and 70, x = 49 gives 1 and x = 50
// gives 2. To the right of all columns the answer is one past the column count.
uint32_t CPListHeader::ColumnAtX(int16_t x) const
{
    int16_t right = 0;
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        const CPListHeaderItem item = At(i);
        if (!IsShown(item))
            continue;
        right = int16_t(right + item.width);
        if (right > x)
            return i;
    }
    return CountColumns() + 1;
}

uint32_t CPListHeader::CountVisibleColumns() const
{
    uint32_t count = 0;
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i)
        if (IsShown(At(i)))
            ++count;
    return count;
}

// The rank among shown columns, which differs from the position as soon as an earlier column is
// hidden. A column that is not shown gives 0.
uint32_t CPListHeader::GetVisiblePosition(CPListHeaderColumnID id) const
{
    uint32_t rank = 0;
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        const CPListHeaderItem item = At(i);
        if (!IsShown(item))
            continue;
        ++rank;
        if (item.columnId == id)
            return rank;
    }
    return 0;
}

void CPListHeader::FitColumns(int16_t width)
{
    // A list without width is no measure, so the last fit stays in force.
    if (width == 0)
        return;
    fFitWidth = width;
    // Every fit starts from the stored visibility, so columns left out for a
    // narrow list come back when there is room again.
    fNarrowHidden.clear();
    // Each failed pass has put one more id into fNarrowHidden, and the next pass works with fewer
    // columns. An id from ColumnToLeaveOut must belong to a column still shown, or the next pass
    // would meet the same sums again.
    while (!FitOnce(width)) {
    }
}

// One attempt to fill the room with the shown columns; false means a column was left out and the
// caller must try again. Resize kind 0 asks for its wanted width, elastic columns take what
// remains, and other kinds keep their width. The stored visibility and the wanted widths are not
// changed, so a later fit starts from the same figures.
bool CPListHeader::FitOnce(int16_t width)
{
    const int16_t room = int16_t(width - kFitMargin);
    fFittedWidth = room;
    // p0 and m0 are the wanted and the minimum widths of kind 0 added up, p1 and m1 those of the
    // elastic columns.
    float p0 = 0, m0 = 0, p1 = 0, m1 = 0;
    uint32_t lastShown = 0;
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        const CPListHeaderItem item = At(i);
        if (!IsShown(item))
            continue;
        lastShown = i;
        if (ResizeKind(item.style) == 0) {
            p0 += item.wantedWidth;
            m0 += FitMinimum(item);
        } else if (ResizeKind(item.style) == kCPListElastic) {
            p1 += item.wantedWidth;
            m1 += FitMinimum(item);
        }
    }
    const float w = room;
    bool ample = false;
    float r0 = 0, r1 = 0;
    // Everything fits at the wanted width of kind 0. With room 400, kind 0 wanting 100 + 100 and
    // one elastic column with minimum 50, 50 is below 200, so the elastic column gets 200.
    if (m1 < w - p0) {
        ample = true;
        r0 = p0;
        r1 = w - p0;
    } else if (const CPListHeaderColumnID out = ColumnToLeaveOut(); out != 0) {
        fNarrowHidden.push_back(out);
        // Elastic columns go down to their minimum and kind 0 shares the rest. With room 200, kind
        // 0 wanting 100 + 100 with minimum 40 each and an elastic minimum of 50, 80 is below 150,
        // so the two columns get 75 each.
        return false;
    } else if (m0 < w - m1) {
        r1 = m1;
        r0 = w - m1;
    } else {
        // No arrangement fits, so the last shown column goes. With none left there is nothing to
        // share out, and true ends the caller's loop.
        if (lastShown == 0)
            return true;
        fNarrowHidden.push_back(At(lastShown).columnId);
        return false;
    }
    int32_t total = 0;
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        CPListHeaderItem item = At(i);
        if (!IsShown(item))
            continue;
        // The ratio is worked out anew from what is left, so a column held at its minimum takes
        // its excess from those after it. With 100 for wanted widths 50 and 150 and a first
        // minimum of 40, the first gets 40 instead of 25, and the second 60. The test for 0 avoids
        // a division by zero.
        const float ratio0 = p0 <= 0 ? 1 : r0 / p0;
        const float ratio1 = p1 <= 0 ? 1 : r1 / p1;
        float fitted = item.width;
        if (ResizeKind(item.style) == 0) {
            fitted = ample ? float(item.wantedWidth) : std::max<float>(item.wantedWidth * ratio0, FitMinimum(item));
            p0 -= item.wantedWidth;
            r0 -= fitted;
        } else if (ResizeKind(item.style) == kCPListElastic) {
            fitted = std::max<float>(item.wantedWidth * ratio1, FitMinimum(item));
            p1 -= item.wantedWidth;
            r1 -= fitted;
        }
        // The fraction is dropped here, and the clamp keeps the value within the unsigned type.
        item.width = uint16_t(std::clamp<float>(fitted, 0, 65535));
        total += item.width;
        fItems.SetItem(i, item);
    }
    // The last shown column takes the difference. Three equal elastic columns in a room of 100 get
    // 33 each, and the last becomes 34. Without elastic columns it takes all the spare room: 100 +
    // 100 in 400 ends as 100 and 300.
    if (lastShown && total != room) {
        CPListHeaderItem last = At(lastShown);
        // The width is stored unsigned: fixed columns wider than the list
        // leave the last one empty rather than wrapping round.
        last.width = uint16_t(std::max<int32_t>(0, int32_t(last.width) + room - total));
        fItems.SetItem(lastShown, last);
    }
    return true;
}

// Changes the stored flag without a message, unlike SetColumnVisible; the caller has to see to the
// display.
void CPListHeader::HideColumn(int16_t, uint32_t position)
{
    CPListHeaderItem item = At(position);
    item.visible = false;
    fItems.SetItem(position, item);
}

uint32_t CPListHeader::AddColumn(CPListHeaderColumnID id, bool visible, uint16_t width, uint16_t min, uint16_t max,
                                 ConstStringPtr title, CPListHeaderStyle style)
{
    const uint32_t position = fItems.GetCount() + 1;
    InsertColumn(position, id, visible, width, min, max, title, style);
    return position;
}

void CPListHeader::InsertColumn(uint32_t position, CPListHeaderColumnID id, bool visible, uint16_t width,
                                uint16_t min, uint16_t max, ConstStringPtr title, CPListHeaderStyle style)
{
    CPListHeaderItem item;
    item.columnId = id;
    item.visible = visible;
    item.width = item.wantedWidth = width;
    item.min = min;
    item.max = max;
    item.style = style;
    SetTitle(item, title);
    // A position past the end becomes an append, and position is corrected so that the message
    // carries the real one.
    if (position > fItems.GetCount()) {
        position = fItems.GetCount() + 1;
        fItems.AddItem(item);
    } else {
        fItems.InsertItemAt(position, item);
    }
    Broadcast(kCPListColumnAdded, position);
    // A column added hidden changes nothing on display, so the controller is not asked to set up
    // its columns again.
    if (visible)
        ColumnsChanged();
}

void CPListHeader::MoveColumn(uint32_t from, uint32_t to)
{
    fItems.MoveItem(from, to);
    // The message carries the former position; the new one is not sent.
    Broadcast(kCPListColumnMoved, from);
    ColumnsChanged();
}

void CPListHeader::SetColumnWidth(uint32_t position, uint16_t width)
{
    CPListHeaderItem item = At(position);
    // Both widths are set, so the next fit starts from this value. It is taken as given, without
    // applying min and max.
    item.width = item.wantedWidth = width;
    fItems.SetItem(position, item);
    Broadcast(kCPListColumnWidth, position);
    ColumnsChanged();
}

// Brings a possibly stored column up to date with the program's definition. A new one goes before
// beforeId, or to the end when that is 0 or not found. An existing one keeps its place and, unless
// forced visible, its visibility; visibleByDefault counts at creation alone. Its widths are just
// brought within the bounds: 300 with a maximum of 255 becomes 255.
void CPListHeader::DefineColumn(CPListHeaderColumnID id, bool forceVisible, bool visibleByDefault, uint16_t width,
                                uint16_t min, uint16_t max, ConstStringPtr title, CPListHeaderStyle style,
                                CPListHeaderColumnID beforeId)
{
    const uint32_t position = FindColumn(id);
    if (position < 1) {
        const uint32_t before = beforeId ? FindColumn(beforeId) : 0;
        if (before != 0)
            InsertColumn(before, id, forceVisible || visibleByDefault, width, min, max, title, style);
        else
            AddColumn(id, forceVisible || visibleByDefault, width, min, max, title, style);
        return;
    }
    CPListHeaderItem item = At(position);
    item.min = min;
    item.max = max;
    item.style = style;
    SetTitle(item, title);
    if (forceVisible)
        item.visible = true;
    item.width = Clamp(item.width, min, max);
    item.wantedWidth = Clamp(item.wantedWidth, min, max);
    fItems.SetItem(position, item);
    Broadcast(kCPListColumnChanged, position);
}

// The range check that the other queries go through; on false, out is left as it was.
bool CPListHeader::GetColumn(uint32_t position, CPListHeaderItem& out) const
{
    if (position < 1 || position > fItems.GetCount())
        return false;
    out = At(position);
    return true;
}

bool CPListHeader::GetColumnInfo(uint32_t position, CPListHeaderColumnID& id, bool& visible, uint16_t& width,
                                 uint16_t& min, uint16_t& max, StringPtr title, CPListHeaderStyle& style) const
{
    CPListHeaderItem item;
    if (!GetColumn(position, item))
        return false;
    id = item.columnId;
    // This is the stored flag. GetColumnSummary answers with IsShown instead, so the two differ
    // for a column left out of a narrow list.
    visible = item.visible;
    width = item.width;
    min = item.min;
    max = item.max;
    style = item.style;
    if (title)
        CopyTitle(item, title);
    return true;
}

bool CPListHeader::GetColumnName(uint32_t position, CPListHeaderColumnID& id, bool& visible, StringPtr name) const
{
    CPListHeaderItem item;
    if (!GetColumn(position, item))
        return false;
    id = item.columnId;
    visible = item.visible;
    const std::string_view title = TitleBytes(item);
    const size_t bracket = title.find('[');
    // For an image title the name is what stands before the bracket, less the one character next
    // to it: Flag [icon] has its bracket at 5, and the first 4 characters give Flag. A bracket at
    // the very start gives an empty name.
    if (CPListHasImageTitle(item.style) && bracket != std::string_view::npos)
        CPSetPString(name, title.substr(0, bracket >= 1 ? bracket - 1 : 0).substr(0, kTitleMax));
    else
        CopyTitle(item, name);
    return true;
}

bool CPListHeader::GetColumnSummary(uint32_t position, CPListHeaderColumnID& id, bool& visible, uint16_t& width,
                                    CPListHeaderStyle& style) const
{
    CPListHeaderItem item;
    if (!GetColumn(position, item))
        return false;
    id = item.columnId;
    visible = IsShown(item);
    width = item.width;
    style = item.style;
    return true;
}

bool CPListHeader::GetColumnTitle(uint32_t position, StringPtr title) const
{
    CPListHeaderItem item;
    if (!GetColumn(position, item))
        return false;
    CopyTitle(item, title);
    return true;
}

bool CPListHeader::SetColumnTitle(uint32_t position, ConstStringPtr title)
{
    CPListHeaderItem item;
    if (!GetColumn(position, item))
        return false;
    SetTitle(item, title);
    // The title is plain text from now on, so the image bits must go, or its content would still
    // be taken for a picture name.
    item.style &= CPListHeaderStyle(~kCPListImageMask);
    fItems.SetItem(position, item);
    ColumnsChanged();
    Broadcast(kCPListColumnChanged, position);
    return true;
}

// Puts the picture's name between the brackets and keeps the text before them: Flag [old] with new
// becomes Flag [new]. A title without a bracket is replaced whole by the picture's name. picture
// must not be null.
bool CPListHeader::SetColumnImage(uint32_t position, ConstStringPtr picture)
{
    CPListHeaderItem item;
    if (!GetColumn(position, item))
        return false;
    const std::string_view title = TitleBytes(item);
    const std::string_view name(reinterpret_cast<const char*>(picture + 1), picture[0]);
    const size_t bracket = title.find('[');
    std::string result;
    if (!title.empty() && bracket != std::string_view::npos) {
        result = std::string(title.substr(0, std::min<size_t>(bracket + 1, kTitleMax)));
        // The text kept is at most 31 long, so the subtraction cannot go below zero. Flag and its
        // bracket take 6 characters and leave 25 for the name; the closing bracket is added if
        // there is still room.
        result += name.substr(0, kTitleMax - result.size());
        if (result.size() <= kTitleMax - 1)
            result += ']';
    } else {
        result = std::string(name.substr(0, kTitleMax));
    }
    Str255 text;
    // The title views end their use here: result is a copy of its own, which matters because
    // SetTitle clears the bytes they point to.
    SetTitle(item, CPSetPString(text, result));
    item.style = CPListHeaderStyle((item.style & ~kCPListImageMask) | kCPListImageTitle);
    fItems.SetItem(position, item);
    ColumnsChanged();
    Broadcast(kCPListColumnChanged, position);
    return true;
}

bool CPListHeader::SetColumnVisible(uint32_t position, bool visible)
{
    CPListHeaderItem item;
    // Setting the state a column already has gives false as well, and no message goes out.
    if (!GetColumn(position, item) || item.visible == visible)
        return false;
    item.visible = visible;
    fItems.SetItem(position, item);
    Broadcast(visible ? kCPListColumnShown : kCPListColumnHidden, position);
    ColumnsChanged();
    return true;
}

bool CPListHeader::IsColumnVisible(uint32_t position) const
{
    CPListHeaderItem item;
    return GetColumn(position, item) && item.visible;
}

bool CPListHeader::GetColumnHelpTag(uint32_t, CPListHeaderColumnID, StringPtr) { return false; }

// The former first key becomes the second: a list sorted by column 2 ascending and then by 5
// descending asks for 5 descending, 2 ascending. Without sort information the second key is 0.
void CPListHeader::SortBy(CPListHeaderColumnID id, bool ascending)
{
    CPListHeaderColumnID c1 = 0, c2 = 0;
    bool a1 = true, a2 = true;
    if (GetSortInfo(c1, a1, c2, a2))
        SortByColumn(id, ascending, c1, a1);
    else
        SortByColumn(id, ascending, 0, true);
}

bool CPListHeader::GetSortInfo(CPListHeaderColumnID&, bool&, CPListHeaderColumnID&, bool&) const { return false; }

// Passes just the first key to the controller. A header that sorts by two keys overrides this
// together with GetSortInfo.
bool CPListHeader::SortByColumn(CPListHeaderColumnID primary, bool primaryAscending, CPListHeaderColumnID,
                                bool)
{
    if (fController) {
        fController->SortColumn(primary, primaryAscending);
        fController->Refresh();
    }
    return true;
}

void CPListHeader::ClickColumn(CPListHeaderColumnID id)
{
    CPListHeaderColumnID c1 = 0, c2 = 0;
    bool a1 = true, a2 = true;
    if (!GetSortInfo(c1, a1, c2, a2)) {
        SortByColumn(id, true, 0, true);
        return;
    }
    if (CPGetCurrentKeyModifiers() & kCPOptionKey)
        SortByColumn(c1, a1, id, a2 != (c2 == id));
    else
        SortByColumn(id, a1 != (c1 == id), c1, a1);
}

int32_t CPListHeader::ColumnClicked(CPPane*, CPGraphicEnv&, uint32_t, Point) { return 0; }

bool CPListHeader::ColumnContextMenu(CPPane*, CPGraphicEnv&, uint32_t, Point) { return false; }

// The font lives in the items under kCPListFontItemId, with its name as title and its size as
// width, so it is stored and read along with the columns. An existing item keeps its other values,
// and no message is sent.
void CPListHeader::SetFont(ConstStringPtr name, uint16_t size)
{
    const uint32_t position = FindColumn(kCPListFontItemId);
    CPListHeaderItem item;
    if (position)
        item = At(position);
    item.columnId = kCPListFontItemId;
    SetTitle(item, name, kFontNameMax);
    item.width = size;
    if (position)
        fItems.SetItem(position, item);
    else
        fItems.AddItem(item);
}

int16_t CPListHeader::GetFontId(int16_t defaultFont) const
{
    const uint32_t position = FindColumn(kCPListFontItemId);
    if (!position)
        return defaultFont;
    const CPListHeaderItem item = At(position);
    if (item.title[0] == 0)
        return defaultFont;
    Str255 name;
    CopyTitle(item, name, kFontNameMax);
    return int16_t(CPGetFontIdByName(name));
}

uint16_t CPListHeader::GetFontSize(uint16_t defaultSize) const
{
    const uint32_t position = FindColumn(kCPListFontItemId);
    if (!position)
        return defaultSize;
    // A stored size of 0 means no size was set.
    const uint16_t size = At(position).width;
    return size ? size : defaultSize;
}

CPListHeaderColumnID CPListHeader::GetColumnId(uint32_t position) const
{
    CPListHeaderItem item;
    return GetColumn(position, item) ? item.columnId : 0;
}

// Takes the first item with the id. Since positions start at 1, callers can use 0 as not found.
uint32_t CPListHeader::FindColumn(CPListHeaderColumnID id) const
{
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i)
        if (At(i).columnId == id)
            return i;
    return 0;
}

// The compact form prefers the bracket: Flag [icon] gives icon. Otherwise the text before the
// parenthesis is used without outer spaces: Size (KB) gives Size, and a title starting with a
// parenthesis gives an empty name.
std::string CPListColumnName(std::string_view title, bool compact)
{
    const size_t bracket = title.find('[');
    const size_t paren = title.find('(');
    if (!compact || (bracket == std::string_view::npos && paren == std::string_view::npos))
        return std::string(title);
    if (bracket != std::string_view::npos) {
        // Without the title's last character, the closing bracket.
        std::string_view inside = title.substr(bracket + 1);
        if (!inside.empty())
            inside.remove_suffix(1);
        return std::string(inside);
    }
    std::string_view before = title.substr(0, paren);
    while (!before.empty() && before.front() == ' ')
        before.remove_prefix(1);
    while (!before.empty() && before.back() == ' ')
        before.remove_suffix(1);
    return std::string(before);
}

// Reads a stored layout in either of two forms, told apart by size: a whole multiple of the item
// size is a bare row of items, anything else is read as an array resource. The items are emptied
// first, so a missing resource leaves none.
bool CPReadListLayout(CPResourceSet& set, ResID id, CPArray& items)
{
    items.RemoveAllItems();
    if (id == 0 || !set.HasResource(id))
        return false;
    const uint32_t size = set.GetResourceSize(id);
    if (size == 0 || size % sizeof(CPListHeaderItem) != 0)
        return set.ReadArrayResource(id, items);
    // Written without its count: as many items as the record holds.
    std::vector<unsigned char> block(size + 2);
    CPDataFormat format = CPNativeDataFormat();
    const uint32_t read = set.ReadResourceRaw(id, format, block.data() + 2, int32_t(size));
    uint16_t count = uint16_t(read / sizeof(CPListHeaderItem));
    // The buffer is handed over with the record's format, so the count must be in the same byte
    // order as the items behind it.
    if (CPDataFormatNeedsSwap(&format))
        count = CPSwap16(count);
    std::memcpy(block.data(), &count, 2);
    // An incomplete item at the end is cut off, so the length agrees with the count.
    items.AppendFromBufferFlipped(block.data(), read - read % sizeof(CPListHeaderItem) + 2, &format);
    return true;
}

void CPWriteListLayout(CPResourceSet& set, ResID id, ConstStringPtr name, CPArray& items)
{
    set.WriteArrayResource(id, name, items);
}

// Shortens text in place to fit room. Truncation kind 1 cuts at the front, and the other kinds are
// left to the graphic environment.
void CPTruncateListText(CPGraphicEnv& env, StringPtr text, int16_t room, CPListHeaderStyle style)
{
    if (CPListTruncation(style) != 1) {
        env.TruncateTextWithMark(text, room, false, true);
        return;
    }
    // Cut at its start, the text begins with the mark.
    if (env.TextWidth(text) <= room)
        return;
    // A Pascal string of one character, the ellipsis in Mac Roman. Its width is taken off the room
    // before cutting, so mark and text fit together.
    const unsigned char mark[] = "\x01\xC9";
    env.TruncateTextFront(text, int16_t(room - env.TextWidth(mark)));
    // With the mark added the length must still fit its byte, so at most 254 characters are kept.
    // The ranges overlap, which is why memmove is used: 4 characters move from 1 to 2, the mark
    // takes place 1, and the length becomes 5.
    const int kept = std::min<int>(text[0], 254);
    std::memmove(text + 2, text + 1, size_t(kept));
    text[1] = 0xC9;
    text[0] = uint8_t(kept + 1);
}
