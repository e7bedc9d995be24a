// The owner of a window that a page opens (a link with a target window, a
// script that opens one): a document window without title whose web pane it
// owns, so that closing the window deletes the pane with it.
#pragma once

#include "ui/CPWindow.h"

#include <memory>

class CPWebView;

// The pane of such a window: id 1, the whole content, following the window's size.
constexpr int32_t kCPSubWebViewPaneId = 1;
constexpr uint64_t kCPSubWebViewResize = 48;

class CPSubWebViewWindowOwner : public CPWindowOwner {
public:
    // opener: the pane whose page asked for the window (not owned).
    CPSubWebViewWindowOwner(CPWebView* opener, void* context);
    // The pane goes first, then the window.
    ~CPSubWebViewWindowOwner() override;

    // The pane shown in the window, owned from now on.
    void SetWebView(std::unique_ptr<CPWebView> view);
    CPWebView* GetWebView() const { return fWebView.get(); }
    CPWebView* GetOpener() const { return fOpener; }
    // The window's content, where its pane goes.
    Rect GetContentBounds() const;

private:
    CPWebView* fOpener;
    std::unique_ptr<CPWebView> fWebView;
};
