// The status band of a web view: the view's status text (load progress, the
// link under the mouse), in whatever container it is given.
#pragma once

#include "ui/CPTextField.h"

class CPWebView;

class CPWebStatusView : public CPStaticText {
public:
    CPWebStatusView(CPWebView& webView, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                    int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    // Shows the view's status text as it is now.
    void Update();

private:
    CPWebView& fWebView;
};
