// A row of column titles drawn by the class library itself: it resizes a
// column by its edge, moves one by its title, sends title clicks and context
// clicks to the header, shows help tags, and refits when the header changes.
// Tracking runs on CPStillDown and the pane's mouse location.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPView.h"
#include "ui/lists/CPListHeader.h"

class CPListView;

class CPListHeaderView : public CPListener, public CPView {
public:
    CPListHeaderView(CPListHeader& header, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                     int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPListHeaderView() override;

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    virtual CPListHeader& GetHeader() const { return fHeader; }
    virtual CPListView* GetListView() const = 0;
    virtual CPListView* GetList() const { return GetListView(); }
    virtual void InvalidateList();
    virtual void SetTitleFont(CPGraphicEnv& env, uint32_t position, CPListHeaderColumnID id, ConstStringPtr title,
                              CPListHeaderStyle style, int16_t sortMark, bool ascending);
    virtual void DrawColumnTitle(CPGraphicEnv& env, uint32_t position, CPListHeaderColumnID id, ConstStringPtr title,
                                 CPListHeaderStyle style, int16_t sortMark, bool ascending, const Rect& rect);
    virtual void InvalidateColumn(uint32_t position);
    virtual int32_t ColumnClicked(CPGraphicEnv& env, uint32_t position, Point where);
    virtual bool ColumnContextMenu(CPGraphicEnv& env, uint32_t position, Point where);
    virtual void TrackColumnResize(CPGraphicEnv& env, uint32_t position, Point where);
    virtual void TrackColumnMove(CPGraphicEnv& env, uint32_t position, Point where);
    virtual bool GetColumnHelpTag(uint32_t position, CPListHeaderColumnID id, StringPtr text);
    virtual void Refresh();
    // The titles printed in a rectangle, fitted to its width and framed.
    virtual void PrintInRect(CPPrintPage* page, CPGraphicEnv& env, const Rect& rect);
    virtual void DrawTitles(CPGraphicEnv& env, const Rect& bounds, const Rect& area);
    virtual void Resized(int16_t width, int16_t height);

    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void FrameChanged(int16_t width, int16_t height) override;
    void AdjustCursor(Point where, Rect& validArea) override;
    bool GetToolTip(Point where, StringPtr text, Rect& area) override;
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    void Activate() override { Invalidate(); }
    void Deactivate() override { Invalidate(); }

    // The column whose edge lies under h (0 when none), and whether h is on
    // an edge at all; position is the column under h.
    uint32_t EdgeColumnAt(int16_t h, uint32_t& position, bool& onEdge) const;
    bool IsResizable(uint32_t position) const;

private:
    CPListHeader& fHeader;
};

// Cursor kinds of the header view.
enum : int16_t {
    kCPCursorArrow = 1,
    kCPCursorMoveColumn = 5,
    kCPCursorResizeColumn = 7,
};
