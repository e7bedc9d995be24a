#include "ui/lists/CPListHeaderView.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPPeerFactory.h"
#include "ui/lists/CPListView.h"

#include <cstring>

namespace {

constexpr int16_t kEdgeZone = 3;
constexpr int16_t kTitleInset = 4;
constexpr int16_t kSortIndicator = 12;
constexpr int16_t kDragTitle = 4;

Rect BoundsOf(const CPPane& pane)
{
    Rect r;
    pane.GetBounds(r);
    return r;
}

} // namespace

CPListHeaderView::CPListHeaderView(CPListHeader& header, CPWindow* window, CPPaneContainer* parent, int32_t id,
                                   int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPView(window, parent, id, left, top, width, height, autoresize), fHeader(header)
{
    header.AddListener(this);
}

CPListHeaderView::~CPListHeaderView() = default;

void CPListHeaderView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster != static_cast<CPBroadcaster*>(&fHeader) || code != kCPListHeaderMessage || subCode > 9)
        return;
    switch (subCode) {
    case 1:
    case 2:
    case kCPListColumnWidth:
    case kCPListColumnMoved:
    case kCPListColumnChanged:
        fHeader.FitColumns(GetWidth());
        break;
    case kCPListColumnShown:
    case kCPListColumnHidden:
    case kCPListRefresh: {
        const Rect bounds = BoundsOf(*this);
        if (bounds.right - bounds.left >= 11)
            Resized(int16_t(bounds.right - bounds.left), int16_t(bounds.bottom - bounds.top));
        break;
    }
    case kCPListColumnsChanged:
        Refresh();
        break;
    default:
        break;
    }
}

void CPListHeaderView::InvalidateList()
{
    if (CPListView* list = GetListView())
        list->Invalidate();
}

void CPListHeaderView::SetTitleFont(CPGraphicEnv& env, uint32_t, CPListHeaderColumnID, ConstStringPtr,
                                    CPListHeaderStyle, int16_t, bool)
{
    env.SetFont(0, 9, 0, 1);
}

void CPListHeaderView::DrawColumnTitle(CPGraphicEnv& env, uint32_t position, CPListHeaderColumnID id,
                                       ConstStringPtr title, CPListHeaderStyle style, int16_t sortMark,
                                       bool ascending, const Rect& rect)
{
    const int16_t w = int16_t(rect.right - rect.left);
    int16_t tw = int16_t(w - 2 * kTitleInset);
    Rect r = rect;
    const bool themed = QueryEnv(env);
    Str255 compact;
    CPSetPString(compact, CPListColumnName(std::string_view(reinterpret_cast<const char*>(title + 1), title[0]), true));
    SetTitleFont(env, position, id, compact, style, sortMark, ascending);
    env.DrawHeaderBackground(rect, themed, IsActive(), sortMark == 1, ascending, IsPrinting());
    if (sortMark == 1 && CPGetSystemVersion() >= CPMakeSystemVersion(10, 0, 0)) {
        if (tw >= kSortIndicator) {
            tw = int16_t(w - 20);
            r.right = int16_t(r.right - kSortIndicator);
        } else {
            tw = 0;
            r.right = r.left;
        }
    }
    if ((style & kCPListImageTitle) || compact[0] == 0)
        return;
    CPTruncateListText(env, compact, tw, style);
    const int16_t baseline = int16_t(r.bottom - kTitleInset);
    switch (CPListAlignment(style)) {
    case 0:
        env.DrawStringAt(int16_t(r.left + kTitleInset), baseline, compact);
        break;
    case 1:
        env.DrawStringRight(int16_t(r.right - kTitleInset), baseline, compact);
        break;
    case 2:
        env.DrawStringCentered(r.left, r.right, baseline, compact);
        break;
    default:
        break;
    }
}

void CPListHeaderView::InvalidateColumn(uint32_t position)
{
    CPListHeaderItem item;
    if (!fHeader.GetColumn(position, item) || !fHeader.IsColumnShown(position))
        return;
    Rect r = BoundsOf(*this);
    r.left = int16_t(r.left + fHeader.GetColumnLeft(position));
    r.right = int16_t(r.left + item.width);
    InvalidateRect(r);
}

int32_t CPListHeaderView::ColumnClicked(CPGraphicEnv& env, uint32_t position, Point where)
{
    return fHeader.ColumnClicked(this, env, position, where);
}

bool CPListHeaderView::ColumnContextMenu(CPGraphicEnv& env, uint32_t position, Point where)
{
    return fHeader.ColumnContextMenu(this, env, position, where);
}

uint32_t CPListHeaderView::EdgeColumnAt(int16_t h, uint32_t& position, bool& onEdge) const
{
    position = fHeader.ColumnAtX(h);
    onEdge = false;
    CPListHeaderItem item;
    if (!fHeader.GetColumn(position, item))
        return 0;
    const int16_t left = fHeader.GetColumnLeft(position);
    if (position > 1 && h <= left + kEdgeZone) {
        onEdge = true;
        for (uint32_t p = position - 1; p >= 1; --p)
            if (fHeader.IsColumnShown(p) || p == 1)
                return p;
    }
    if (h >= left + item.width - kEdgeZone) {
        onEdge = true;
        return position;
    }
    return 0;
}

bool CPListHeaderView::IsResizable(uint32_t position) const
{
    CPListHeaderItem item;
    if (!fHeader.GetColumn(position, item))
        return false;
    return (item.style & kCPListResizeMask) != kCPListElastic && item.min != item.max;
}

void CPListHeaderView::AdjustCursor(Point where, Rect& validArea)
{
    GetBounds(validArea);
    uint32_t position = 0;
    bool onEdge = false;
    const uint32_t edge = EdgeColumnAt(where.h, position, onEdge);
    CPListHeaderItem item;
    int16_t cursor = kCPCursorArrow;
    if (!fHeader.GetColumn(position, item))
        cursor = kCPCursorArrow;
    else if (onEdge)
        cursor = IsResizable(edge) ? kCPCursorResizeColumn : kCPCursorArrow;
    else if ((item.style & kCPListFixedPosMask) == 0)
        cursor = kCPCursorMoveColumn;
    CPSetCursor(cursor);
}

bool CPListHeaderView::Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers)
{
    uint32_t position = 0;
    bool onEdge = false;
    const uint32_t edge = EdgeColumnAt(where.h, position, onEdge);
    CPListHeaderItem item;
    if (!fHeader.GetColumn(position, item))
        return false;
    if (onEdge) {
        if (IsResizable(edge))
            TrackColumnResize(env, edge, where);
        return false;
    }
    switch (TrackClickOrDrag(button, clickCount, modifiers)) {
    case kCPClickSimple:
        return ColumnClicked(env, position, where) != 0;
    case kCPClickContext:
    case kCPClickLong:
        return ColumnContextMenu(env, position, where);
    case kDragTitle:
        TrackColumnMove(env, position, where);
        return false;
    default:
        return false;
    }
}

void CPListHeaderView::TrackColumnResize(CPGraphicEnv& env, uint32_t position, Point where)
{
    const int16_t left = fHeader.GetColumnLeft(position);
    CPListHeaderItem item;
    if (!fHeader.GetColumn(position, item))
        return;
    const Rect bounds = BoundsOf(*this);
    const CPListView* list = GetListView();
    const int16_t lh = list ? list->GetHeight() : 0;
    const int16_t top = int16_t(bounds.top + 1);
    const int16_t bottom = int16_t(bounds.bottom + lh - 2);
    int16_t last = where.h;
    CPDrawXorVerticalLines(env, int16_t(bounds.left + last), int16_t(bounds.left + last), top, bottom);
    while (CPStillDown()) {
        Point mouse;
        GetMouseLocation(mouse);
        int16_t h = mouse.h;
        if (h - left < item.min)
            h = int16_t(left + item.min);
        if (h - left > item.max)
            h = int16_t(left + item.max);
        if (h != last) {
            CPDrawXorVerticalLines(env, int16_t(bounds.left + last), int16_t(bounds.left + h), top, bottom);
            last = h;
        }
    }
    CPDrawXorVerticalLines(env, int16_t(bounds.left + last), int16_t(bounds.left + last), top, bottom);
    if (left + item.width != last)
        fHeader.SetColumnWidth(position, uint16_t(std::max(0, last - left)));
}

void CPListHeaderView::TrackColumnMove(CPGraphicEnv& env, uint32_t position, Point where)
{
    CPListHeaderItem item;
    if (!fHeader.GetColumn(position, item))
        return;
    const Rect bounds = BoundsOf(*this);
    Rect frame{bounds.top, int16_t(bounds.left + fHeader.GetColumnLeft(position) - 1), bounds.bottom, 0};
    frame.right = int16_t(frame.left + 1 + item.width);
    CPDrawXorFrames(env, &frame, nullptr);
    uint32_t target = fHeader.ColumnAtX(where.h);
    int16_t last = where.h;
    while (CPStillDown()) {
        Point mouse;
        GetMouseLocation(mouse);
        if (mouse.h != last) {
            Rect moved = frame;
            moved.left = int16_t(moved.left + mouse.h - last);
            moved.right = int16_t(moved.right + mouse.h - last);
            CPDrawXorFrames(env, &frame, &moved);
            frame = moved;
            last = mouse.h;
        }
        target = fHeader.ColumnAtX(mouse.h);
    }
    CPDrawXorFrames(env, &frame, nullptr);
    if (target == 0)
        target = fHeader.CountColumns() + 1;
    if (target == position)
        return;
    uint32_t destination = target == position + 1 ? target + 1 : target;
    if (position < destination)
        --destination;
    destination = std::min(destination, fHeader.CountColumns());
    if (destination != position)
        fHeader.MoveColumn(position, destination);
}

bool CPListHeaderView::GetColumnHelpTag(uint32_t position, CPListHeaderColumnID id, StringPtr text)
{
    return fHeader.GetColumnHelpTag(position, id, text);
}

bool CPListHeaderView::GetToolTip(Point where, StringPtr text, Rect& area)
{
    const uint32_t position = fHeader.ColumnAtX(where.h);
    GetBounds(area);
    CPListHeaderColumnID id = 0;
    bool visible = false;
    uint16_t width = 0;
    CPListHeaderStyle style = 0;
    if (!fHeader.GetColumnSummary(position, id, visible, width, style))
        return false;
    area.left = int16_t(area.left + fHeader.GetColumnLeft(position));
    area.right = int16_t(area.left + width);
    return GetColumnHelpTag(position, id, text);
}

void CPListHeaderView::Refresh()
{
    if (IsPrinting())
        return;
    Invalidate();
    InvalidateList();
}

void CPListHeaderView::PrintInRect(CPPrintPage* page, CPGraphicEnv& env, const Rect& rect)
{
    const Rect bounds = BoundsOf(*this);
    Resized(int16_t(rect.right - rect.left), int16_t(bounds.bottom - bounds.top));
    BeginPrinting(page);
    try {
        DrawTitles(env, rect, rect);
    } catch (...) {
        // A title that fails leaves the band as drawn.
    }
    env.SetForeColor(0, 0, 0);
    env.FrameRect(rect);
    Resized(int16_t(bounds.right - bounds.left), int16_t(bounds.bottom - bounds.top));
    EndPrinting();
}

void CPListHeaderView::DrawTitles(CPGraphicEnv& env, const Rect& bounds, const Rect& area)
{
    env.SetStandardColors();
    int16_t x = 0;
    for (uint32_t i = 1; i <= fHeader.CountColumns(); ++i) {
        CPListHeaderItem item;
        fHeader.GetColumn(i, item);
        if (!fHeader.IsColumnShown(i))
            continue;
        if (x < area.right - bounds.left && x + item.width > area.left - bounds.left) {
            const Rect r{bounds.top, int16_t(bounds.left + x), bounds.bottom, int16_t(bounds.left + x + item.width + 1)};
            DrawColumnTitle(env, i, item.columnId, item.title, item.style, item.columnId == 0 ? 1 : 0, false, r);
        }
        x = int16_t(x + item.width);
    }
}

void CPListHeaderView::Resized(int16_t width, int16_t)
{
    fHeader.FitColumns(width);
}

void CPListHeaderView::Draw(CPGraphicEnv& env, const Rect& area)
{
    DrawTitles(env, BoundsOf(*this), area);
}

void CPListHeaderView::FrameChanged(int16_t width, int16_t height)
{
    CPView::FrameChanged(width, height);
    fHeader.FitColumns(width);
}
