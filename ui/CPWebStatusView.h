// The status band of a web view: the view's status text (load progress, the
// link under the mouse) on a placard, redrawn whenever the view broadcasts
// that it changed.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPWindowHeaderView.h"

class CPWebView;

class CPWebStatusView : public CPPlacardView, public CPListener {
public:
    CPWebStatusView(CPWebView& webView, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                    int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    // The text in the system font 10, black, its baseline at (left + 6, top + 14).
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // Redraws with the view's status text as it is now.
    void Update() { Invalidate(); }
    CPWebView& GetWebView() const { return fWebView; }

private:
    CPWebView& fWebView;
};
