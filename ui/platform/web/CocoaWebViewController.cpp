/*
 * Drives a QtWebEngine page for a portable CPWebView: commands go down to fPage, and page signals
 * come back up as calls on fWebView. CocoaWebPage asks the portable view about clicked links and
 * gives the verdict to NavigationDecided, which is matched with LoadingChanged so that a refused
 * link is not reported as a load. An injected script reports resources through the console, and
 * the end of a load is held while its failures are being examined. fWebView becomes null when the
 * pane goes, so callbacks test it, and resetting fContext cuts the signals before the controller
 * is destroyed.
 */
#include "ui/platform/web/CocoaWebViewController.h"

#include "core/CPAlerts.h"
#include "core/CPUnicode.h"
#include "ui/CPWebAddress.h"
#include "ui/CPWebDownloadFile.h"
#include "ui/CPWindow.h"
#include "ui/platform/CPQtApplication.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtPrintInfo.h"
#include "ui/platform/web/CocoaWebProfile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QtGlobal>

#include <algorithm>
#include <initializer_list>

namespace {
// Every input of the page, its frames and inline frames gets a thin border.
const char* const kInputBorderScript = R"(
(function mark(doc) {
  for (const input of doc.querySelectorAll('input')) input.style.border = '1px solid #808080';
  for (const frame of doc.querySelectorAll('frame, iframe')) {
    try { if (frame.contentDocument) mark(frame.contentDocument); } catch (e) {}
  }
})(document);
)";

// Every element of the page, its frames' too, that loads a resource or fails to, on a console
// line of the watcher's own world after the mark: L and its address when it loaded; A and its
// address when it failed and the server is being asked, then F and [address, status, status
// text]. An element's error tells no reason, so the
// server is asked again for the headers alone: its status on the page's own site, 0 when
// another site answered (its answer is not the page's to read), -1 when none answered.
// The element that has the page's keys, put aside while another window has them, and given them back.
constexpr const char* kBlurScript =
    "(function () { var e = document.activeElement; if (e && e !== document.body) { window.qlmKeys = e; e.blur(); } })()";
// The element is kept in window.qlmKeys, so this must run in the same script world as the script
// above. The entry is cleared first, and an element since removed from the document is left alone.
constexpr const char* kRefocusScript =
    "(function () { var e = window.qlmKeys; window.qlmKeys = null; if (e && document.contains(e)) e.focus(); })()";
// Both listeners use the capture phase, since load and error events of elements do not bubble. %1
// takes the mark as a quoted string; QString::arg would also replace any other %1 written into
// this text.
const char* const kResourceWatcherScript = R"(
(function (mark) {
  const log = console.log.bind(console);
  const addressOf = (event) => {
    const target = event.target;
    if (!(target instanceof Element)) return '';
    const address = target.currentSrc || target.src || target.href || target.data;
    return typeof address === 'string' ? address : '';
  };
  const failed = (address) => {
    let own = false;
    try { own = new URL(address, document.baseURI).origin === location.origin; } catch (e) {}
    fetch(address, {method: 'HEAD', cache: 'no-store', credentials: 'include', mode: own ? 'same-origin' : 'no-cors'})
      .then((answer) => answer.type === 'opaque' ? [0, ''] : [answer.status, answer.statusText],
            () => [-1, ''])
      .then(([status, text]) => log(mark + 'F' + JSON.stringify([address, status, text])));
  };
  // An element's load event never reaches the window: the document hears both.
  document.addEventListener('load', (event) => {
    const address = addressOf(event);
    if (address) log(mark + 'L' + address);
  }, true);
  document.addEventListener('error', (event) => {
    const address = addressOf(event);
    if (address) {
      log(mark + 'A' + address);
      failed(address);
    }
  }, true);
})(%1);
)";

// How long the page's end waits for the watcher's failures at most.
constexpr int kFailureWait = 5000;

// What went wrong with a resource of the page, as the watcher found it (see above).
std::string ResourceFailure(const QString& report)
{
    // For [address, 404, "Not Found"] the result is the address, then " : le serveur a répondu 404
    // Not Found". Status 0 and the 200 to 299 range fall to the last case: an answer came, or its
    // status cannot be read, yet the element failed.
    const QJsonArray fields = QJsonDocument::fromJson(report.toUtf8()).array();
    const std::string address = CPQtToUTF8(fields.at(0).toString());
    // A report that does not parse has no number here and reads as -1, a server that did not
    // answer.
    const int status = fields.at(1).toInt(-1);
    const QString text = fields.at(2).toString();
    std::string reason;
    if (status < 0)
        reason = "le serveur ne répond pas";
    else if (status >= 100 && (status < 200 || status > 299))
        reason = "le serveur a répondu " + std::to_string(status) + (text.isEmpty() ? "" : " " + CPQtToUTF8(text));
    else
        reason = "réponse inutilisable";
    return address + " : " + reason;
}

// Shared by all views of the program, so downloads of two views do not get the same number; the
// first is 1.
uint32_t gDownloadCounter = 0;

constexpr int kMostPrintDotsPerInch = 300;

std::string Text(const QUrl& url) { return CPQtToUTF8(url.toString(QUrl::FullyEncoded)); }

// The relative address the portable view is given: path and query, or the whole address without a path.
std::string RelativeText(const QUrl& url)
{
    // A path /a with query b=1 and fragment c gives /a?b=1. A bare host gives an empty text, and
    // then the whole address is used.
    const QString relative = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment |
                                          QUrl::FullyEncoded);
    return relative.isEmpty() ? Text(url) : CPQtToUTF8(relative);
}

// Texts given to a page's script as a script literal, never as script source.
QString ScriptLiteral(std::initializer_list<std::string_view> texts)
{
    // The result is a JSON array such as ["name","value"], with quotes and backslashes escaped by
    // the JSON writer. Scripts take it as their argument a and read a[0], a[1], so a text cannot
    // end the literal early.
    QJsonArray array;
    for (std::string_view text : texts)
        array.append(CPQtFromUTF8(text));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

const unsigned char* PString(const QString& text, Str255& out)
{
    return CPUTF8StringToPString(CPQtToUTF8(text), out);
}

// Reports every request of one page before it is sent, unchanged.
class CocoaWebRequestWatcher : public QWebEngineUrlRequestInterceptor {
public:
    CocoaWebRequestWatcher(CocoaWebViewController& controller, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), fController(controller)
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override { fController.RequestWillBeSent(info.requestUrl()); }

private:
    // A plain reference, so the controller removes this interceptor from the page in its
    // destructor.
    CocoaWebViewController& fController;
};

// A page that waits for the address of a new window, then hands it to the
// portable view's child and goes.
class CocoaWebWindowCatcher : public QWebEnginePage {
public:
    // It uses the shared profile, so the new window's first request carries the same cookies as
    // the opener.
    CocoaWebWindowCatcher(CocoaWebViewController& opener, QObject* parent)
        : QWebEnginePage(CocoaWebProfile::Shared(), parent), fOpener(opener.webView()), fController(&opener)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        // The catcher serves for one address. It is deleted later because the engine is still
        // inside this call, and each path below returns false so that it loads nothing itself.
        deleteLater();
        if (!fOpener || !fController->cp_webview())
            return false;
        if (CPWebView* child = fController->cp_webview()->CreateChildWebView(Text(url))) {
            if (auto* peer = dynamic_cast<CocoaWebViewController*>(child->GetPlatformWebView())) {
                // The address is loaded by the child's own controller, which goes through its
                // usual start and finish reports.
                peer->LoadURL(url);
                if (CPWindow* window = child->GetTitleWindow()) {
                    window->Center();
                    window->Show();
                }
                child->ShowWindow();
            }
        }
        return false;
    }

private:
    QPointer<QWidget> fOpener;
    CocoaWebViewController* fController;
};
} // namespace

// ---- Page

CocoaWebPage::CocoaWebPage(CocoaWebViewController& controller)
    : QWebEnginePage(CocoaWebProfile::Shared(), controller.view()), fController(controller)
{
}

// A clicked link is put to three questions in order: is it a download, is it a program command,
// may it load. The first two end the navigation here. Each verdict for the main frame goes to
// NavigationDecided, because the engine's load signals alone do not tell whether the program
// wanted the page.
bool CocoaWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    CPWebView* portable = fController.cp_webview();
    // Form posts, reloads, history and redirects load whatever the page holds.
    if (!portable || type != NavigationTypeLinkClicked) {
        if (isMainFrame)
            fController.NavigationDecided(url, true);
        return true;
    }
    const std::string host = CPQtToUTF8(url.host());
    const std::string path = CPQtToUTF8(url.path());
    const std::string query = CPQtToUTF8(url.query(QUrl::FullyEncoded));
    if (portable->ShouldDownloadRequest(host, path, query)) {
        if (isMainFrame)
            fController.NavigationDecided(url, false);
        // This raises the profile's downloadRequested signal, which leads to
        // CocoaWebViewController::Download.
        download(url);
        return false;
    }
    // A link inside a frame is never a help page's own link.
    const std::string pageURL = isMainFrame ? Text(this->url()) : std::string();
    // A help page's command runs once the engine has its answer: it may replace the page's display, and this page
    // with it.
    if (const CPCommandID command = portable->GetLinkCommand(path, query, pageURL); command != 0) {
        if (isMainFrame)
            fController.NavigationDecided(url, false);
        // With the page as context, the command is dropped if the page is gone before the event
        // loop turns.
        QTimer::singleShot(0, this, [this, command] {
            if (CPWebView* view = fController.cp_webview())
                view->RunLinkCommand(command);
        });
        return false;
    }
    // The view is looked up again because the questions above ran program code, and
    // SetPane(nullptr) clears it.
    const bool load = fController.cp_webview() && portable->ShouldLoadRequest(host, path, query, pageURL, Text(url));
    if (isMainFrame)
        fController.NavigationDecided(url, load);
    return load;
}

QWebEnginePage* CocoaWebPage::createWindow(WebWindowType)
{
    // A null page makes the engine refuse the new window.
    if (!fController.cp_webview())
        return nullptr;
    return new CocoaWebWindowCatcher(fController, this);
}

void CocoaWebPage::javaScriptAlert(const QUrl&, const QString& message)
{
    // A Str255 holds 255 bytes at most, so a longer message cannot be shown whole.
    Str255 text;
    CPShowAlert(PString(message, text));
}

bool CocoaWebPage::javaScriptConfirm(const QUrl&, const QString& message)
{
    Str255 text;
    return CPAskOkCancel(PString(message, text));
}

bool CocoaWebPage::javaScriptPrompt(const QUrl&, const QString& message, const QString& defaultValue,
                                    QString* result)
{
    Str255 question;
    Str255 answer;
    // The buffer serves both ways: it brings the default text in and holds the user's text
    // afterwards.
    PString(defaultValue, answer);
    // On cancel the result is left untouched, and false makes the script's prompt return null.
    if (!CPAskText(PString(message, question), answer))
        return false;
    if (result)
        *result = QString::fromUtf8(CPPStringToUTF8String(answer).c_str());
    return true;
}

void CocoaWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                            const QString& source)
{
    // Lines of the resource watcher are consumed here; other console text takes the engine's
    // normal way.
    if (!fController.ResourceReported(message))
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
}

// ---- View

CocoaWebView::CocoaWebView() { setAttribute(Qt::WA_OpaquePaintEvent); }

// ---- Controller

CocoaWebViewController::CocoaWebViewController(CPWebView& view, const CPPeerFrame& frame)
    : CocoaViewControllerT<CPWebViewPeer>(new CocoaWebView), fWebView(&view), fPage(new CocoaWebPage(*this)),
      fContext(std::make_unique<QObject>())
{
    webView()->setGeometry(CPQtRect(frame));
    webView()->setPage(fPage);
    fPage->setBackgroundColor(Qt::white);
    fPage->setUrlRequestInterceptor(new CocoaWebRequestWatcher(*this, fPage));
    // A random 64-bit number as 16 hexadecimal digits, new for each controller, so that a page's
    // own console text is not taken for a report.
    fResourceMark = QStringLiteral("qlm-resource-%1:").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    QWebEngineScript watcher;
    watcher.setName(QStringLiteral("qlm-resources"));
    // Injected before the document has content, so the listeners are in place for its first
    // resources.
    watcher.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // This world shares the page's elements but not its variables, so the watcher's names cannot
    // clash with the page's scripts.
    watcher.setWorldId(QWebEngineScript::ApplicationWorld);
    watcher.setRunsOnSubFrames(true);
    // ScriptLiteral gives ["mark"]; mid(1) and chopped(1) take off the brackets and leave the
    // quoted string for %1.
    watcher.setSourceCode(QString::fromUtf8(kResourceWatcherScript).arg(ScriptLiteral({CPQtToUTF8(fResourceMark)}).mid(1).chopped(1)));
    fPage->scripts().insert(watcher);
    // fContext is the receiver of all these connections, so one reset of it in the destructor ends
    // them together.
    QObject::connect(fPage, &QWebEnginePage::loadingChanged, fContext.get(),
                     [this](const QWebEngineLoadingInfo& info) { LoadingChanged(info); });
    // While another window has the keys (a dialog a link opened), the program's own page gives up its focus, which
    // the engine would go on reading as focused behind that window; it takes it back with the keys.
    QObject::connect(qApp, &QApplication::focusChanged, fContext.get(), [this](QWidget* old, QWidget* now) {
        const auto inView = [this](const QWidget* widget) { return widget && (widget == webView() || webView()->isAncestorOf(widget)); };
        // Acts only when the focus crosses the edge of the view. From the view to one of its
        // children both tests are true and nothing runs; from the view to a dialog they differ and
        // the page is blurred.
        if (!fPage->url().isLocalFile() || inView(old) == inView(now))
            return;
        fPage->runJavaScript(inView(now) ? QString::fromLatin1(kRefocusScript) : QString::fromLatin1(kBlurScript),
                             QWebEngineScript::ApplicationWorld);
    });
    QObject::connect(fPage, &QWebEnginePage::titleChanged, fContext.get(), [this](const QString& title) {
        // The view and the surface that takes the page's keys read as the page: a reader there hears its title.
        webView()->setAccessibleName(title);
        // The engine's inner widget takes the keys as focus proxy, and there may be none at this
        // moment.
        if (QWidget* surface = webView()->focusProxy())
            surface->setAccessibleName(title);
        if (fWebView)
            fWebView->TitleReceived(CPQtToUTF8(title));
    });
    QObject::connect(fPage, &QWebEnginePage::urlChanged, fContext.get(), [this](const QUrl& url) {
        if (fWebView)
            fWebView->AddressChanged(Text(url));
    });
    QObject::connect(fPage, &QWebEnginePage::linkHovered, fContext.get(), [this](const QString& url) {
        if (fWebView)
            fWebView->MouseOverLink(CPQtToUTF8(url));
    });
    QObject::connect(webView(), &QWebEngineView::printFinished, fContext.get(),
                     [this](bool printed) { PrintFinished(printed); });
    QObject::connect(webView(), &QWebEngineView::pdfPrintingFinished, fContext.get(),
                     [this](const QString&, bool printed) { PrintFinished(printed); });
    QObject::connect(CocoaWebProfile::Shared(), &QWebEngineProfile::downloadRequested, fContext.get(),
                     [this](QWebEngineDownloadRequest* request) {
                         // The profile is shared, so each controller hears of every download;
                         // without this test several would handle the same one.
                         if (request->page() == fPage)
                             Download(request);
                     });
}

CocoaWebViewController::~CocoaWebViewController()
{
    // Detaches the portable view first, so the stop that follows cannot report to it.
    SetPane(nullptr);
    // The view may outlive its controller for a moment: its signals stop here.
    fContext.reset();
    // The interceptor refers to this controller, while the page can live on with the view for a
    // while.
    fPage->setUrlRequestInterceptor(nullptr);
}

void CocoaWebViewController::SetPane(CPPane* pane)
{
    CocoaViewControllerT<CPWebViewPeer>::SetPane(pane);
    if (!pane && fWebView) {
        // Cleared before the stop, so signals the stop causes find no view. A second call with a
        // null pane then does nothing.
        fWebView = nullptr;
        fPage->triggerAction(QWebEnginePage::Stop);
    }
}

void CocoaWebViewController::SetURL(std::string_view url) { LoadURL(QUrl(CPQtFromUTF8(url))); }

void CocoaWebViewController::SetFilePath(std::string_view path) { LoadURL(QUrl::fromLocalFile(CPQtFromUTF8(path))); }

void CocoaWebViewController::LoadURL(const QUrl& url)
{
    // The log never holds a query: it may carry an account or a session.
    qCInfo(CPQtTrace, "web view: loading %s", CPWebAddress::ForLog(Text(url)).c_str());
    fPage->load(url);
    webView()->update();
}

bool CocoaWebViewController::CanGoBack() const { return fPage->history()->canGoBack(); }

bool CocoaWebViewController::CanGoForward() const { return fPage->history()->canGoForward(); }

void CocoaWebViewController::GoBack() { fPage->triggerAction(QWebEnginePage::Back); }

void CocoaWebViewController::GoForward() { fPage->triggerAction(QWebEnginePage::Forward); }

void CocoaWebViewController::Reload() { fPage->triggerAction(QWebEnginePage::Reload); }

void CocoaWebViewController::StopLoading() { fPage->triggerAction(QWebEnginePage::Stop); }

void CocoaWebViewController::SetWindowProperty(std::string_view name, std::string_view value)
{
    // Runs in the page's own script world, so the page's scripts see the property; its value is a
    // string whatever it spells.
    fPage->runJavaScript(QStringLiteral("(function (a) { window[a[0]] = a[1]; })(%1);").arg(ScriptLiteral({name, value})));
}

void CocoaWebViewController::CallScriptFunction(std::string_view name)
{
    // A name the page does not define as a function is passed over without a script error.
    fPage->runJavaScript(
        QStringLiteral("(function (a) { if (typeof window[a[0]] === 'function') window[a[0]](); })(%1);")
            .arg(ScriptLiteral({name})));
}

void CocoaWebViewController::Copy() { fPage->triggerAction(QWebEnginePage::Copy); }

void CocoaWebViewController::InsertText(std::string_view text)
{
    // The text goes in at the page's current selection and as plain text, so markup in it is not
    // interpreted.
    fPage->runJavaScript(
        QStringLiteral("(function (a) { document.execCommand('insertText', false, a[0]); })(%1);")
            .arg(ScriptLiteral({text})));
}

std::string CocoaWebViewController::SelectionText() { return CPQtToUTF8(fPage->selectedText()); }

namespace {
// From a zoom of 1, eight steps up reach about 4.30 and a ninth, 5.16, is refused; seven steps
// down reach about 0.28 and an eighth, 0.23, is refused.
constexpr double kZoomStep = 1.2;
constexpr double kSmallestZoom = 0.25;
constexpr double kLargestZoom = 5.0;
} // namespace

bool CocoaWebViewController::CanChangeTextSize(bool larger) const
{
    const double zoom = fPage->zoomFactor();
    return larger ? zoom * kZoomStep <= kLargestZoom : zoom / kZoomStep >= kSmallestZoom;
}

void CocoaWebViewController::ChangeTextSize(bool larger)
{
    // A step that would pass a limit is dropped, not cut to the limit, so the zoom stays on the
    // same ladder of steps.
    if (CanChangeTextSize(larger))
        fPage->setZoomFactor(larger ? fPage->zoomFactor() * kZoomStep : fPage->zoomFactor() / kZoomStep);
}

void CocoaWebViewController::SetUserAgent(std::string_view agent)
{
    // The agent belongs to the shared profile and so applies to every view on it; an empty text
    // keeps the current one.
    if (!agent.empty())
        CocoaWebProfile::Shared()->setHttpUserAgent(CPQtFromUTF8(agent));
}

// Catches files the engine displayed although the program wants them saved. The type is known only
// once the document exists, so FinishLoad asks for it after the load.
void CocoaWebViewController::CheckContentType(const QUrl& url)
{
    // The answer comes later, perhaps after the controller is gone. The guard empties with
    // fContext and must be tested before any member is read.
    QPointer<QObject> alive(fContext.get());
    fPage->runJavaScript(QStringLiteral("document.contentType"), [this, alive, url](const QVariant& type) {
        if (!alive || !fWebView || !type.isValid())
            return;
        const std::string page = Text(url);
        if (!fWebView->ShouldDownloadMIMEType(page, CPQtToUTF8(type.toString())))
            return;
        fPage->download(url);
        // Leaves the displayed file for the page it was opened from; without history the view
        // stays where it is.
        if (fPage->history()->canGoBack())
            fPage->triggerAction(QWebEnginePage::Back);
    });
}

namespace {
// Command 15 has no entry because CanEdit and Edit handle it before they call this.
QWebEnginePage::WebAction ActionOf(CPCommandID command)
{
    switch (command) {
    case 11:
        return QWebEnginePage::Undo;
    case 12:
        return QWebEnginePage::Cut;
    case 13:
        return QWebEnginePage::Copy;
    case 14:
        return QWebEnginePage::Paste;
    case 16:
        return QWebEnginePage::SelectAll;
    default:
        return QWebEnginePage::NoWebAction;
    }
}
} // namespace

bool CocoaWebViewController::CanEdit(CPCommandID command) const
{
    // Clearing is the page's own delete of the selection.
    if (command == 15)
        return fPage->hasSelection();
    const QWebEnginePage::WebAction action = ActionOf(command);
    // The order matters: the page has no QAction for NoWebAction, so the test on the left keeps a
    // null pointer from being used.
    return action != QWebEnginePage::NoWebAction && fPage->action(action)->isEnabled();
}

void CocoaWebViewController::Edit(CPCommandID command)
{
    if (command == 15)
        fPage->runJavaScript(QStringLiteral("document.execCommand('delete')"));
    else if (const QWebEnginePage::WebAction action = ActionOf(command); action != QWebEnginePage::NoWebAction)
        fPage->triggerAction(action);
}

// Starts a print and returns; the result arrives in PrintFinished. The printer is shared by the
// program, so whatever is changed on it for this job is saved and put back at the end.
void CocoaWebViewController::Print(std::string_view title)
{
    QPrinter& printer = CPQtSharedPrintInfo().GetPrinter();
    // One job at a time: a second request is answered at once with false, and the running job
    // keeps its state.
    if (fPrintRunning) {
        if (fWebView)
            fWebView->PrintFinished(false);
        return;
    }
    fPrintRunning = true;
    printer.setDocName(CPQtFromUTF8(title));
    // The engine lays the page out to the paper's width, with no margins.
    QPageLayout layout = printer.pageLayout();
    // Full page mode comes before the margins, because standard mode refuses margins smaller than
    // the printer's minimum.
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(QMarginsF());
    // On this path the layout is passed as a copy and the printer stays unchanged, so
    // fPrinterLayout remains empty and PrintFinished has nothing to restore.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // A PDF comes straight from the engine, its text kept as text.
        webView()->printToPdf(printer.outputFileName(), layout, printer.pageRanges());
        return;
    }
    // The engine draws each page as an image at the printer's resolution: a
    // photo printer's would take gigabytes.
    fPrinterLayout = printer.pageLayout();
    fPrinterResolution = printer.resolution();
    printer.setPageLayout(layout);
    // A resolution of 600 becomes 300, a quarter of the pixels, while 150 stays 150.
    printer.setResolution(std::min(fPrinterResolution, kMostPrintDotsPerInch));
    // The engine draws after this call returns, so the printer must live until printFinished; the
    // shared one does, where a local one would not.
    webView()->print(&printer);
}

void CocoaWebViewController::PrintFinished(bool printed)
{
    // Cleared before the view is told, so it may start another print from its answer.
    fPrintRunning = false;
    if (fPrinterLayout) {
        QPrinter& printer = CPQtSharedPrintInfo().GetPrinter();
        printer.setPageLayout(*fPrinterLayout);
        printer.setResolution(fPrinterResolution);
        // Emptied so that a later PDF job does not put back these old settings.
        fPrinterLayout.reset();
    }
    if (fWebView)
        fWebView->PrintFinished(printed);
}

void CocoaWebViewController::RequestWillBeSent(const QUrl& url)
{
    // Counts the requests since the last reported start; ReportStart sets it to zero.
    ++fResourceCount;
    if (fWebView)
        fWebView->RequestWillBeSent(RelativeText(url));
}

bool CocoaWebViewController::ResourceReported(const QString& message)
{
    // The mark must be followed by the kind letter and at least one more character; anything else
    // is ordinary console text.
    if (fResourceMark.isEmpty() || !message.startsWith(fResourceMark) || message.size() < fResourceMark.size() + 2)
        return false;
    const QChar kind = message.at(fResourceMark.size());
    if (kind == QLatin1Char('A')) {
        // A failure is announced by A and settled by F, and the count between them holds back the
        // end of the load. Two broken images take it to 2, and their answers bring it to 1 and
        // then 0.
        ++fFailuresAsked;
        return true;
    }
    const bool loaded = kind == QLatin1Char('L');
    const QString rest = message.mid(fResourceMark.size() + 1);
    const std::string text = loaded ? CPQtToUTF8(rest) : ResourceFailure(rest);
    // An answer can still arrive after ReportStart or FinishLoad has zeroed the count, so it is
    // kept from going below zero.
    if (!loaded && fFailuresAsked > 0)
        --fFailuresAsked;
    // Posted because the engine is still inside its console callback, and the view's answer may
    // run program code. With fContext as receiver, the call is dropped once the controller goes.
    QTimer::singleShot(0, fContext.get(), [this, loaded, text] {
        if (!fWebView)
            return;
        if (loaded)
            fWebView->ResourceFinished(text);
        else
            fWebView->ResourceFailed(text);
        // The load had already succeeded and waited only for these answers, so it ends here, after
        // this resource has been reported.
        if (fFailuresAsked == 0 && !fHeldFinish.isEmpty())
            FinishLoad(fHeldFinish);
    });
    return true;
}

// Turns the engine's load states into the order the portable view expects: one start, then a
// finish or a failure. The verdict of NavigationDecided may come before or after the engine's
// start, so whichever comes first is stored for the other.
void CocoaWebViewController::LoadingChanged(const QWebEngineLoadingInfo& info)
{
    if (!fWebView)
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // An accepted address is reported at once, a refused one is ignored, and one with no
        // verdict yet waits in fPendingStart.
        if (info.url() == fAccepted)
            ReportStart(info.url());
        else if (info.url() != fRefused)
            fPendingStart = info.url();
        // A verdict serves for one start; kept longer, it could decide a later load of the same
        // address.
        fAccepted.clear();
        fRefused.clear();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        // No verdict came for this start, so it is reported now and the view still hears the start
        // before the finish.
        if (!fPendingStart.isEmpty())
            ReportStart(fPendingStart);
        if (fFailuresAsked == 0) {
            FinishLoad(info.url());
            break;
        }
        // A server that never answers the watcher does not hold the page's end for ever.
        fHeldFinish = info.url();
        // If the answers came in time, FinishLoad has emptied fHeldFinish and the comparison
        // fails, so the page is not finished twice.
        QTimer::singleShot(kFailureWait, fContext.get(), [this, url = info.url()] {
            if (fHeldFinish == url)
                FinishLoad(url);
        });
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (!fPendingStart.isEmpty())
            ReportStart(fPendingStart);
        fWebView->LoadFailed(CPQtToUTF8(info.errorString()));
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // A stopped load whose start was still waiting is forgotten, and the view hears nothing of
        // it.
        fPendingStart.clear();
        break;
    }
}

void CocoaWebViewController::FinishLoad(const QUrl& url)
{
    // Emptied first, so neither the timer nor a late resource report can finish the same load
    // again.
    fHeldFinish.clear();
    fFailuresAsked = 0;
    if (!fWebView)
        return;
    fWebView->LoadFinished();
    // Done after the load so that the inputs exist; frames whose document cannot be reached are
    // skipped by the script.
    fPage->runJavaScript(QString::fromUtf8(kInputBorderScript));
    CheckContentType(url);
}

// Every reported start passes through here. It wipes what the previous page left, so its
// unanswered failures or held finish cannot delay or end the new load.
void CocoaWebViewController::ReportStart(const QUrl& url)
{
    fPendingStart.clear();
    fHeldFinish.clear();
    fFailuresAsked = 0;
    fResourceCount = 0;
    fURL = url;
    if (fWebView)
        fWebView->LoadStarted(Text(url));
}

void CocoaWebViewController::NavigationDecided(const QUrl& url, bool accepted)
{
    // The engine's start came first and was waiting for this verdict: accepted, it is reported
    // now; refused, it is dropped. Otherwise the verdict is stored for LoadingChanged.
    if (!fPendingStart.isEmpty() && fPendingStart == url) {
        if (accepted)
            ReportStart(url);
        else
            fPendingStart.clear();
        return;
    }
    (accepted ? fAccepted : fRefused) = url;
}

void CocoaWebViewController::Download(QWebEngineDownloadRequest* request)
{
    const CPWebDownloadID id = ++gDownloadCounter;
    const std::string url = Text(request->url());
    std::string folder;
    std::string name = CPQtToUTF8(request->suggestedFileName());
    bool flag = false;
    // The suggested name goes in and the program may replace it along with the folder. Without a
    // view, or when it gives no destination, the file goes to the desktop folder.
    if (!fWebView || !fWebView->GetDownloadDestination(id, url, folder, name, flag)) {
        folder = CPQtToUTF8(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        if (folder.empty())
            folder = CPQtToUTF8(QDir::homePath() + QStringLiteral("/Desktop"));
    }
    const std::filesystem::path destination =
        CPWebDownloadFile::UniquePath(std::filesystem::path(folder), CPWebDownloadFile::SafeName(name));
    // Folder and name must be set before accept; the engine ignores changes after that.
    request->setDownloadDirectory(QString::fromStdString(destination.parent_path().string()));
    request->setDownloadFileName(QString::fromStdString(destination.filename().string()));
    qCInfo(CPQtTrace, "web view: download %u to %s", id, destination.filename().string().c_str());
    const std::string relative = RelativeText(request->url());
    // The handler below belongs to the request, not to fContext, so a download still gets its
    // final place when the controller is gone. Only the reports to the view depend on this guard.
    QPointer<QObject> alive(fContext.get());
    QObject::connect(request, &QWebEngineDownloadRequest::isFinishedChanged, request,
                     [this, alive, request, id, relative, destination] {
                         if (!request->isFinished())
                             return;
                         const std::filesystem::path created =
                             std::filesystem::path(request->downloadDirectory().toStdString()) /
                             request->downloadFileName().toStdString();
                         std::filesystem::path kept;
                         // Cancelled and interrupted downloads leave kept empty, and an empty path
                         // is what counts as failure below.
                         if (request->state() == QWebEngineDownloadRequest::DownloadCompleted)
                             kept = CPWebDownloadFile::Move(created, destination);
                         qCInfo(CPQtTrace, "web view: download %u %s", id, kept.empty() ? "failed" : "finished");
                         if (!alive || !fWebView)
                             return;
                         if (kept.empty())
                             fWebView->DownloadFailed(id, relative, destination.filename().string());
                         else
                             fWebView->DownloadFinished(id, relative);
                     });
    // Without this the engine cancels the download when the signal's handlers have returned.
    request->accept();
    if (fWebView)
        fWebView->DownloadBegan(id, relative);
}
