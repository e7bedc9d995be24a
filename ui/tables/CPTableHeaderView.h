// The corner of a table view, which draws the corner and opens the table
// menu, and its two header views: the column header (kind 1) across the
// top, one item a display column, and the line header (kind 0) down the
// left, one item a display line. The header views draw the titles of a
// table header object, show the selected items, resize the headers, the
// columns and the lines by their dividers, select by clicking and dragging
// and open an item's menu.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPPString.h"
#include "ui/CPScrollerView.h"
#include "ui/CPView.h"

class CPMenu;
class CPTableHeader;
class CPTableTopLeft;
class CPTableView;
class CPTable;

// Cursors of the header views.
enum : int16_t {
    kCPTableCursorArrow = 1,
    kCPTableCursorInItem = 6,
    kCPTableCursorColumnDivider = 7,
    kCPTableCursorLineDivider = 8,
};

// The control key, which opens an item's menu at once.
constexpr uint16_t kCPTableMenuModifier = 0x1000;
// Holding the button this long on an item opens its menu.
constexpr uint32_t kCPTableMenuDelayTicks = 60;

// A part of a printed table page: the view draws its share of the page in r.
void CPPrintTableViewPart(CPView& view, CPPrintPage* page, CPGraphicEnv& env, const Rect& r);

class CPTableTopLeftView : public CPView, public CPListener {
public:
    CPTableTopLeftView(CPTableView* tableView, CPTableTopLeft* corner, CPWindow* window, CPPaneContainer* container,
                       int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPTableTopLeftView() override;

    void Activate() override { Invalidate(); }
    void Deactivate() override { Invalidate(); }
    void AdjustCursor(Point where, Rect& validArea) override;
    // Opens the table's menu.
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    // The table's menu; no stop of Tab, the table's cells open it with the menu key.
    void OpenMenu() override;
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& r) override
    {
        CPPrintTableViewPart(*this, page, *env, r);
    }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The menu's items chosen: r within the table menu's f items, then the two headers' own.
    virtual int16_t RunMenu(CPMenu& menu, int16_t chosen, int32_t holderTag, int16_t subItem);

private:
    CPTableView* fTableView;
    CPTableTopLeft* fCorner;
};

class CPTableHeaderView : public CPScrollingView, public CPListener {
public:
    CPTableHeaderView(CPTableView* tableView, int16_t kind, CPTableHeader* header, CPWindow* window,
                      CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                      int16_t height, uint64_t autoresize);
    ~CPTableHeaderView() override;

    void Activate() override { Invalidate(); }
    void Deactivate() override { Invalidate(); }
    void AdjustCursor(Point where, Rect& validArea) override;
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& r) override
    {
        CPPrintTableViewPart(*this, page, *env, r);
    }
    void GetContentBounds(Rect& out) const override;
    int16_t GetContentWidth() const override;
    int16_t GetContentHeight() const override;

    virtual CPTable* GetTable() const;
    virtual CPTableHeader* GetHeader() const { return fHeader; }
    virtual int16_t CountItems() const;
    virtual int16_t GetItemSize(int16_t item) const;
    virtual int16_t GetThickness() const;
    virtual bool HasSeparatorBefore(int16_t item) const;
    // False for a negative coordinate or one beyond the last item.
    virtual bool FindItemAt(int32_t coordinate, int16_t& item) const;
    virtual int32_t GetItemPosition(int16_t item) const;
    // The cursor kind for the coordinate in the item.
    virtual int16_t SetCursorForPosition(int16_t item, int32_t start, int16_t size, int32_t coordinate,
                                         Rect& cursorArea);
    virtual int16_t HandleItemClick(int16_t item, int32_t start, int16_t size, int32_t coordinate, int16_t button,
                                    int16_t clickCount, uint16_t modifiers);
    virtual int16_t TrackSelection(int16_t item, int32_t start, int16_t size, int32_t coordinate, int16_t button,
                                   uint16_t modifiers);
    virtual int16_t RunContextMenu(int16_t item, Point where);
    virtual void ClearTrackedItem() { fTrackedItem = 0; }
    virtual void BeginResize(int16_t item, int32_t start, int32_t coordinate);
    virtual void EndResize(int16_t item, int16_t size);
    virtual void ComputeBestSize(int16_t& width, int16_t& height);
    virtual void ComputeBestItemSize(int16_t item, CPGraphicEnv& env, int16_t& width, int16_t& height);
    virtual void SelectionHook() {}
    virtual void OpenItem(int16_t item, bool flag);
    virtual void DrawItem(CPGraphicEnv& env, int16_t item, bool selected);
    virtual void DrawItemText(CPGraphicEnv& env, int16_t item, const Rect& r);
    virtual int16_t CountCornerMenuItems(CPMenu& /*menu*/) { return 0; }
    virtual void HandleCornerMenuChoice(int16_t /*item*/) {}
    virtual int16_t BuildContextMenu(CPMenu& menu, int16_t item);
    virtual void HandleContextMenuChoice(int16_t headerItem, bool inMenu, int16_t item);
    using CPScrollingView::HandleKey;
    virtual bool HandleKey(int16_t code, uint16_t modifiers);
    bool HandleKey(const CPKeyEvent& event) override { return HandleKey(event.charCode, event.modifiers); }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    int16_t GetKind() const { return fKind; }
    void SetHeader(CPTableHeader* header) { fHeader = header; }
    int16_t GetTrackedItem() const { return fTrackedItem; }
    bool IsResizable() const;
    // The item's rectangle in the view, its start one point earlier along the axis.
    Rect GetItemRect(int16_t item) const;

private:
    int16_t fKind;
    CPTableView* fTableView;
    CPTableHeader* fHeader;
    int16_t fTrackedItem = 0;
    int32_t fResizeStart = 0;
    int32_t fResizeCurrent = 0;
    Point fClickPoint;
};
