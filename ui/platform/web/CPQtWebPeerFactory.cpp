#include "ui/platform/web/CPQtWebPeerFactory.h"

#include "ui/platform/CPQtPrintInfo.h"
#include "ui/platform/web/CocoaWebViewController.h"

#include <QCoreApplication>

void CPQtWebPeerFactory::PrepareApplication() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

CPQtWebPeerFactory::CPQtWebPeerFactory() { CPQtSharedPrintInfo(); }

std::unique_ptr<CPWebViewPeer> CPQtWebPeerFactory::MakeWebView(CPWebView& view, const CPPeerFrame& frame)
{
    return std::make_unique<CocoaWebViewController>(view, frame);
}
