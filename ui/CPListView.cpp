/*
 * Keeps the column items of a list header and passes the list's commands on to its platform peer.
 * Header changes are written to the item array first and then broadcast, so a listener already
 * reads the new state. The list holds a plain pointer to its peer, which is null when none could
 * be made; the methods here test it before use. Column indexes are 1-based, with 0 or count + 1
 * standing for no column.
 */
#include "ui/CPListView.h"

#include "ui/CPControl.h"

namespace {
constexpr CPCommandID kSelectAll = 16;
}

bool CPListHeader::GetColumnInfo(uint32_t index, int16_t& id, bool& shown, int16_t& width, int16_t& flags) const
{
    // On a bad index the four outputs keep what the caller had in them.
    if (index < 1 || index > fItems.GetCount())
        return false;
    CPListHeaderItem item;
    fItems.GetItem(index, item);
    id = item.columnId;
    shown = item.visible;
    width = item.width;
    flags = item.style;
    return true;
}

uint32_t CPListHeader::IndexOfColumnId(int16_t id) const
{
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        CPListHeaderItem item;
        fItems.GetItem(i, item);
        if (item.columnId == id)
            return i;
    }
    return 0;
}

uint32_t CPListHeader::ColumnAtPosition(int16_t h) const
{
    // Sums the widths of the shown columns up to each right edge, which belongs to the next
    // column. With widths 50, 30 (hidden) and 40, h = 60 gives index 3 and h = 90 gives 4, beyond
    // the last.
    int right = 0;
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        CPListHeaderItem item;
        fItems.GetItem(i, item);
        if (!item.visible)
            continue;
        right += item.width;
        if (h < right)
            return i;
    }
    return fItems.GetCount() + 1;
}

void CPListHeader::SetColumnWidth(uint32_t index, int16_t width)
{
    if (index < 1 || index > fItems.GetCount())
        return;
    CPListHeaderItem item;
    fItems.GetItem(index, item);
    item.width = width;
    item.wantedWidth = width;
    fItems.SetItem(index, item);
    BroadcastMessage(kCPListHeaderMessage, 3, nullptr);
}

void CPListHeader::MoveColumn(uint32_t from, uint32_t to)
{
    const uint32_t count = fItems.GetCount();
    if (from < 1 || from > count || to < 1 || to > count || from == to)
        return;
    CPListHeaderItem item;
    fItems.GetItem(from, item);
    // Removing first makes the target the final index: moving 1 to 3 in A B C D leaves B C D, then
    // gives B C A D.
    fItems.RemoveItemAt(from);
    fItems.InsertItemAt(to, item);
    BroadcastMessage(kCPListHeaderMessage, 4, nullptr);
}

CPListView::CPListView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                       int16_t width, int16_t height, uint64_t autoresize, CPListHeader* header)
{
    auto peer = CPGetPeerFactory().MakeListView(*this, header, CPFrameOf(left, top, width, height));
    // The plain pointer must be taken before the move below empties the unique_ptr. Without a peer
    // the view is never attached.
    fPeer = peer.get();
    if (peer) {
        SetPeer(std::move(peer));
        AttachTo(window, parent, id, left, top, width, height, autoresize);
    }
}

CPListView::~CPListView() { RemoveFromContainer(); }

int32_t CPListView::CountLines() const { return fPeer ? fPeer->NumberOfLines() : 0; }

bool CPListView::GetCommandStatus16(CPCommandID command, bool& enabled, bool& marked)
{
    if (command != kSelectAll)
        return false;
    enabled = true;
    marked = false;
    return true;
}

bool CPListView::DoCommand16(CPCommandID command)
{
    if (command != kSelectAll)
        return false;
    if (fPeer)
        fPeer->SelectAllLines(true);
    BroadcastCommandsChanged();
    return true;
}

void CPListView::BroadcastCommandsChanged() { BroadcastMessage(kCPCommandsChanged, 1, nullptr); }

CPListWithHeaderView::CPListWithHeaderView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                                           int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                           CPListHeader& header)
    : CPListView(window, parent, id, left, top, width, height, autoresize, &header), fHeader(header)
{
    if (fPeer) {
        // The base constructor made the peer while this object was still only a CPListView, so the
        // peer learns of the derived list here, before its columns are rebuilt.
        fPeer->UseWithHeaderView(this);
        fPeer->ResetAllColumns();
    }
}

void CPListWithHeaderView::PrepareCellText(CPGraphicEnv& env, int32_t) { env.SetFont(0, 12, 0, 0); }

std::string CPListColumnName(std::string_view title, bool shortTitles)
{
    const size_t bracket = title.find('[');
    const size_t paren = title.find('(');
    if (!shortTitles || (bracket == std::string_view::npos && paren == std::string_view::npos))
        return std::string(title);
    // Brackets win over a parenthesis: "Weight (kg) [W]" gives "W", while "Weight (kg)" gives
    // "Weight".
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
