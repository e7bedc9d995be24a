// The web view peer: a QWebEngineView whose page asks the portable web view
// what to load and download, reports the load, runs script dialogs through
// the alerts and keeps downloads from replacing files. After the portable
// object detaches, nothing reaches it.
#pragma once

#include "ui/CPWebView.h"
#include "ui/platform/CocoaViewController.h"

#include <QPageLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <optional>

#include <cstdint>
#include <memory>

class CocoaWebViewController;
class QWebEngineDownloadRequest;

// The page of a peer: navigation policy, new windows and script dialogs.
class CocoaWebPage : public QWebEnginePage {
public:
    explicit CocoaWebPage(CocoaWebViewController& controller);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override;
    // The resource watcher's reports come as console lines under the controller's mark.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    CocoaWebViewController& fController;
};

// The white-backed view; its edition items are answered by the portable view.
class CocoaWebView : public QWebEngineView {
public:
    CocoaWebView();
};

class CocoaWebViewController : public CocoaViewControllerT<CPWebViewPeer> {
public:
    CocoaWebViewController(CPWebView& view, const CPPeerFrame& frame);
    ~CocoaWebViewController() override;

    // With none, loading stops and no event reaches portable code again.
    void SetPane(CPPane* pane) override;
    void SetURL(std::string_view url) override;
    void SetFilePath(std::string_view path) override;
    void Copy() override;
    bool CanEdit(CPCommandID command) const override;
    void Edit(CPCommandID command) override;
    // On the shared printer; its own margins come back when the job ends.
    void Print(std::string_view title) override;
    bool CanGoBack() const override;
    bool CanGoForward() const override;
    void GoBack() override;
    void GoForward() override;
    void Reload() override;
    void StopLoading() override;
    void SetWindowProperty(std::string_view name, std::string_view value) override;
    void CallScriptFunction(std::string_view name) override;
    void InsertText(std::string_view text) override;
    std::string SelectionText() override;
    bool CanChangeTextSize(bool larger) const override;
    void ChangeTextSize(bool larger) override;
    // The engine keeps one user agent for the program's profile: every pane takes it.
    void SetUserAgent(std::string_view agent) override;

    void LoadURL(const QUrl& url);
    CPWebView* cp_webview() const { return fWebView; }
    CocoaWebView* webView() const { return static_cast<CocoaWebView*>(view()); }
    CocoaWebPage* page() const { return fPage; }
    int32_t ResourceCount() const { return fResourceCount; }

    // The page's events, as the page and the profile report them.
    void RequestWillBeSent(const QUrl& url);
    // A resource of the page loaded (its address) or failed (what went wrong with it), reported
    // to the portable view on the next turn of the event loop; a line without the controller's
    // mark is the page's own.
    bool ResourceReported(const QString& message);
    // The page's answer for a main-frame navigation: a refused one was never a load.
    void NavigationDecided(const QUrl& url, bool accepted);
    void Download(QWebEngineDownloadRequest* request);

private:
    void LoadingChanged(const class QWebEngineLoadingInfo& info);
    // The engine asks no policy for a response it can show: the page's type
    // is read after the load, and a type to download is fetched again as a
    // download while the view goes back.
    void CheckContentType(const QUrl& url);
    void PrintFinished(bool printed);
    void ReportStart(const QUrl& url);
    // The page's end, told once the failures its watcher is still asking about are in.
    void FinishLoad(const QUrl& url);

    CPWebView* fWebView;
    CocoaWebPage* fPage;
    QUrl fURL;
    int32_t fResourceCount = 0;
    // Starts the resource watcher's lines; the pages cannot read it.
    QString fResourceMark;
    // Failures the watcher is still asking the server about; the page's end waits for them, a
    // while at most (kFailureWait), so that what went wrong is told before "Chargement terminé".
    int32_t fFailuresAsked = 0;
    QUrl fHeldFinish;
    // The engine starts a load before it asks the page: the start waits for the answer.
    QUrl fPendingStart;
    QUrl fAccepted;
    QUrl fRefused;
    bool fPrintRunning = false;
    // The printer's layout and resolution before the page was printed on it.
    std::optional<QPageLayout> fPrinterLayout;
    int fPrinterResolution = 0;
    // The receiver of the page's signals, gone with the controller.
    std::unique_ptr<QObject> fContext;
};
