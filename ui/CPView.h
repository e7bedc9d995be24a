// Views: panes that draw themselves and receive clicks, keys, cursor and
// tooltip requests. The peer turns every event into portable values and
// calls the entry points at the end of the class.
#pragma once

#include "ui/CPPane.h"

class CPView : public CPPane, public CPDraggable {
public:
    CPView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
           int16_t height, uint64_t autoresize);

    virtual void Draw(CPGraphicEnv& /*env*/, const Rect& /*area*/) {}
    // Answers the previous state.
    virtual bool SetActive(bool on);
    virtual bool HandleActivationClick(CPGraphicEnv& env, Point where, uint16_t modifiers);
    virtual bool OnActivate() { return true; }
    virtual void OnDeactivate() {}
    virtual bool IsActivated() const { return false; }
    virtual bool ActivateForClick(CPGraphicEnv&) { return true; }
    virtual bool HandleActivatedClick(CPGraphicEnv&, Point, uint16_t) { return true; }
    virtual void GetDragArea(Rect& /*area*/, int16_t /*part*/) {}
    // Strictly inside the drag area.
    virtual bool IsPointInDragArea(Point p, int16_t part);
    virtual void PinPointToDragArea(Point& p, int16_t part);
    virtual void BeginViewDrag(const CPEventRecord& event, CPDragRef drag, Point start, uint16_t modifiers,
                               bool& started);
    // Draw with every exception swallowed (printing).
    virtual void DrawSafely(CPGraphicEnv& env, const Rect& area);
    // A view may replace the drawing size (scrolling views give their content size).
    virtual void PrepareDraw(int16_t& /*width*/, int16_t& /*height*/) {}
    // After a left click the view took: each move of the mouse with the
    // button down, then its release (view coordinates).
    virtual void MouseDragged(Point /*where*/, uint16_t /*modifiers*/) {}
    virtual void MouseUp(Point /*where*/, uint16_t /*modifiers*/) {}
    // A view that draws a pop-up (a title or a picture over a menu) reads as a menu button; Space, Return or
    // Alt+Down open its menu as a click on it does.
    virtual bool OpensMenu() const { return false; }
    // The menu, its choice acted on.
    virtual void OpenMenu() {}
    bool HandleKey(const CPKeyEvent& event) override;

    bool IsViewActive() const { return fActive; }

    // ---- Entry points of the peer.
    // The whole view, whatever part the platform asks to update.
    void DrawFromPeer(CPGraphicEnv& env, int16_t width, int16_t height);
    bool ClickFromPeer(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers);
    // Special keys come as their codes; true when the key was consumed.
    bool KeyFromPeer(int16_t code, uint16_t modifiers);

private:
    bool fActive = false;
};
