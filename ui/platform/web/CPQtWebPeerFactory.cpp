#include "ui/platform/web/CPQtWebPeerFactory.h"

#include "ui/platform/CPQtPrintInfo.h"
#include "ui/platform/web/CocoaWebViewController.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

void CPQtWebPeerFactory::PrepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // On this desktop the engine tells screen readers nothing of its pages unless asked: their links, headings
    // and texts then read as the readers' own nodes, as soon as a reader is on the bus.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    // The engine refuses to start as root with its sandbox on.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("quillmont: lancé en tant que root, le bac à sable du moteur web est désactivé pour cette "
                   "session.\n",
                   stderr);
    }
}

CPQtWebPeerFactory::CPQtWebPeerFactory() { CPQtSharedPrintInfo(); }

std::unique_ptr<CPWebViewPeer> CPQtWebPeerFactory::MakeWebView(CPWebView& view, const CPPeerFrame& frame)
{
    return std::make_unique<CocoaWebViewController>(view, frame);
}
