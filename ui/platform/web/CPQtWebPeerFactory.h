// The program's peer factory with the web engine: the Qt peers, and web views
// on QtWebEngine.
#pragma once

#include "ui/platform/CPQtPeerFactory.h"

class CPQtWebPeerFactory : public CPQtPeerFactory {
public:
    // Before the QApplication is made: the web engine shares its drawing
    // contexts, tells screen readers its pages, and runs without its sandbox
    // for a root user (said on stderr).
    static void PrepareApplication();
    // Installs the shared print settings that page setup and printing use.
    CPQtWebPeerFactory();

    std::unique_ptr<CPWebViewPeer> MakeWebView(CPWebView& view, const CPPeerFrame& frame) override;
};
