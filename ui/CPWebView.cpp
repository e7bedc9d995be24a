/*
 * Stands between the program and the platform's web peer. Calls from the program go down to the
 * peer, and each is skipped when there is none. The peer's reports come back through the virtual
 * methods, which update the address, title, loading and printing state kept here. Status texts
 * pass through SetStatus, which ends in a broadcast that listeners such as CPWebStatusView redraw
 * on. Questions about links and downloads are answered here too, so a subclass can change the
 * rules without touching the peer.
 */
#include "ui/CPWebView.h"

#include "core/CPAlerts.h"
#include "core/CPUnicode.h"
#include "ui/CPPeerFactory.h"
#include "ui/CPPrintHandler.h"
#include "ui/CPSubWebViewWindowOwner.h"
#include "ui/CPWebCommandLink.h"
#include "ui/CPWindow.h"

namespace {
constexpr CPCommandID kFirstEditCommand = 11;
constexpr CPCommandID kLastEditCommand = 16;
constexpr CPCommandID kCopyCommand = 13;
constexpr CPCommandID kPageSetupCommand = 8;
constexpr CPCommandID kPrintCommand = 9;
// "Erreur durant l'impression !"
constexpr int16_t kLibErrorStrings = 258;
constexpr int16_t kPrintErrorIndex = 14;
} // namespace

CPWebView::CPWebView(CPCommandHandler* handler, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                     int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : fHandler(handler)
{
    // SetPeer takes over the peer, so the plain pointer is taken before the move and owns nothing.
    // If the factory makes no peer, the pane is never attached and fPeer stays null, which is why
    // the methods below test it.
    auto peer = CPGetPeerFactory().MakeWebView(*this, CPFrameOf(left, top, width, height));
    fPeer = peer.get();
    if (peer) {
        SetPeer(std::move(peer));
        AttachTo(window, parent, id, left, top, width, height, autoresize);
    }
}

// The address is kept even without a peer, so GetURL answers it at once; AddressChanged replaces
// it when the page moves on.
void CPWebView::SetURL(std::string_view url)
{
    // An empty address or a bare scheme opens the blank http address.
    fURL = url.empty() || CPWebDownloadRules::SameText(url, "http:/") ? std::string("http://") : std::string(url);
    if (fPeer)
        fPeer->SetURL(fURL);
}

void CPWebView::SetFilePath(std::string_view path)
{
    if (fPeer)
        fPeer->SetFilePath(path);
}

void CPWebView::Copy()
{
    if (fPeer)
        fPeer->Copy();
}

void CPWebView::GoBack()
{
    if (fPeer)
        fPeer->GoBack();
}

void CPWebView::GoForward()
{
    if (fPeer)
        fPeer->GoForward();
}

void CPWebView::Reload()
{
    if (fPeer)
        fPeer->Reload();
}

void CPWebView::StopLoading()
{
    if (fPeer)
        fPeer->StopLoading();
}

void CPWebView::SetWindowProperty(std::string_view name, std::string_view value)
{
    if (fPeer)
        fPeer->SetWindowProperty(name, value);
}

void CPWebView::CallScriptFunction(std::string_view name)
{
    if (fPeer)
        fPeer->CallScriptFunction(name);
}

void CPWebView::InsertText(std::string_view text)
{
    if (fPeer)
        fPeer->InsertText(text);
}

std::string CPWebView::CopySelectionText()
{
    return fPeer ? std::string(CPUTF8Prefix(fPeer->SelectionText(), 255)) : std::string();
}

// CanMakeTextLarger also tests for a peer, so none is needed here.
void CPWebView::MakeTextLarger()
{
    if (CanMakeTextLarger())
        fPeer->ChangeTextSize(true);
}

void CPWebView::MakeTextSmaller()
{
    if (CanMakeTextSmaller())
        fPeer->ChangeTextSize(false);
}

// The peer is given the shortened text, so GetUserAgent and the peer agree on it.
void CPWebView::SetUserAgent(std::string_view agent)
{
    fUserAgent = std::string(CPUTF8Prefix(agent, 255));
    if (fPeer)
        fPeer->SetUserAgent(fUserAgent);
}

CPCommandID CPWebView::GetLinkCommand(std::string_view path, std::string_view query, std::string_view pageURL) const
{
    const CPCommandID command = CPWebCommandLink::CommandOf(path, query);
    // Four conditions must hold: a number in the link, a handler to run it, a number in the table,
    // and a page of the help folder. The folder test comes last because it resolves paths on disk,
    // so ordinary links don't pay for it.
    if (command == 0 || !fHandler || !CPWebCommandLink::IsAllowed(command) ||
        !CPWebCommandLink::IsHelpPage(pageURL, fHelpFolder))
        return 0;
    return command;
}

void CPWebView::RunLinkCommand(CPCommandID command)
{
    if (fHandler)
        fHandler->ProcessCommand(command);
}

bool CPWebView::ShouldLoadRequest(std::string_view, std::string_view path, std::string_view query,
                                  std::string_view pageURL, std::string_view)
{
    const CPCommandID command = GetLinkCommand(path, query, pageURL);
    if (command == 0)
        return true;
    // The command may make this view go, so no member is touched once it has run.
    RunLinkCommand(command);
    return false;
}

bool CPWebDownloadRules::SameText(std::string_view a, std::string_view b)
{
    return CPComparisonKey(CPUTF8ToU32(a), false, false) == CPComparisonKey(CPUTF8ToU32(b), false, false);
}

// The extensions are all four characters long, like the tail they are compared with; a longer one
// added to the list would never match. "releve.CSV" gives the tail ".CSV" and is accepted.
bool CPWebDownloadRules::IsStatementPath(std::string_view path)
{
    const std::u32string characters = CPUTF8ToU32(path);
    if (characters.size() < 4)
        return false;
    const std::u32string tail = characters.substr(characters.size() - 4);
    for (const std::string_view extension : {".txt", ".qif", ".ofx", ".csv"})
        if (CPComparisonKey(tail, false, false) == CPComparisonKey(CPUTF8ToU32(extension), false, false))
            return true;
    return false;
}

// The whole text is compared, so "text/csv; charset=utf-8" does not match "text/csv".
bool CPWebDownloadRules::IsStatementType(std::string_view mimeType)
{
    for (const std::string_view type :
         {"text/tab-separated-value", "text/plain", "text/csv", "text/xml", "application/x-csv"})
        if (SameText(mimeType, type))
            return true;
    return false;
}

bool CPWebView::ShouldDownloadRequest(std::string_view, std::string_view path, std::string_view)
{
    return CPWebDownloadRules::IsStatementPath(path);
}

bool CPWebView::ShouldDownloadMIMEType(std::string_view, std::string_view mimeType)
{
    return CPWebDownloadRules::IsStatementType(mimeType);
}

void CPWebView::LoadStarted(std::string_view url)
{
    // Set before SetStatus, which broadcasts at once: a listener that asks IsLoading then gets the
    // new state. LoadFinished and LoadFailed keep the same order.
    fLoading = true;
    SetStatus("Chargement de " + std::string(url));
}

void CPWebView::LoadFinished()
{
    fLoading = false;
    SetStatus("Chargement terminé");
}

void CPWebView::AddressChanged(std::string_view url) { fURL = std::string(url); }

void CPWebView::TitleReceived(std::string_view title)
{
    fTitle = std::string(title);
    if (fTitleWindow) {
        Str255 text;
        fTitleWindow->SetTitle(CPUTF8StringToPString(fTitle, text));
    }
    // Broadcast directly and not through StatusChanged, since the status text is unchanged and a
    // subclass showing it has nothing to take.
    BroadcastMessage(kChangedMessage, 1, nullptr);
}

void CPWebView::LoadFailed(std::string_view text)
{
    fLoading = false;
    SetStatus(std::string(text));
}

// An override that does not call this one stops the broadcast, and a CPWebStatusView would no
// longer follow the status.
void CPWebView::StatusChanged() { BroadcastMessage(kChangedMessage, 1, nullptr); }

void CPWebView::RequestWillBeSent(std::string_view url)
{
    // A resource reported after the load has ended must not replace the final status, such as
    // "Chargement terminé". The two methods below test the same flag.
    if (fLoading)
        SetStatus("Attente de " + std::string(url));
}

void CPWebView::ResourceFinished(std::string_view url)
{
    if (fLoading)
        SetStatus("Chargement de " + std::string(url));
}

void CPWebView::ResourceFailed(std::string_view text)
{
    if (fLoading)
        SetStatus("Erreur lors du chargement de " + std::string(text));
}

// Shown whether or not a page is loading, so it replaces the progress text until the next report.
// An empty address clears the status.
void CPWebView::MouseOverLink(std::string_view url) { SetStatus(std::string(url)); }

CPWebView* CPWebView::CreateChildWebView(std::string_view)
{
    auto* owner = new CPSubWebViewWindowOwner(this, fContext);
    const Rect content = owner->GetContentBounds();
    // The content's right and bottom serve as width and height, which holds while its bounds start
    // at 0, 0. The help folder is not passed on here, so without a call to SetHelpFolder the new
    // pane loads command links like any others.
    auto view = std::make_unique<CPWebView>(fHandler, owner->GetWindow(), nullptr, kCPSubWebViewPaneId, 0, 0,
                                            int16_t(content.right), int16_t(content.bottom), kCPSubWebViewResize);
    view->SetContext(fContext);
    view->SetTitleWindow(owner->GetWindow());
    // Taken before the window owner receives the view; the caller gets a pointer it does not own.
    CPWebView* shown = view.get();
    owner->SetWebView(std::move(view));
    return shown;
}

void CPWebView::DownloadBegan(CPWebDownloadID, std::string_view) {}

void CPWebView::DownloadFinished(CPWebDownloadID, std::string_view) {}

void CPWebView::DownloadFailed(CPWebDownloadID, std::string_view, std::string_view name)
{
    Str255 message;
    CPUTF8StringToPString("Le fichier téléchargé « " + std::string(name) + " » n'a pas pu être enregistré.", message);
    CPShowAlert(message);
}

bool CPWebView::GetDownloadDestination(CPWebDownloadID, std::string_view, std::string&, std::string&, bool&)
{
    return false;
}

void CPWebView::PrintFinished(bool printed)
{
    // Cleared before the alert, so a failed job does not keep the print command disabled.
    fPrinting = false;
    if (printed)
        return;
    CPShowAlertFromList(kLibErrorStrings, kPrintErrorIndex);
}

bool CPWebView::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Without a peer, 8 and 9 fall through to the range test below, which refuses them because
    // they are under 11.
    if ((command == kPageSetupCommand || command == kPrintCommand) && fPeer) {
        // One job at a time: the page is printed while the program goes on.
        enabled = CPGetSharedPrintInfo() != nullptr && (command == kPageSetupCommand || !fPrinting);
        marked = false;
        return true;
    }
    if (command < kFirstEditCommand || command > kLastEditCommand || !fPeer)
        return false;
    // Copy is enabled without asking the peer; the other edit commands depend on what the page can
    // do now.
    enabled = command == kCopyCommand ? CanCopy() : fPeer->CanEdit(command);
    marked = false;
    return true;
}

bool CPWebView::DoCommand(CPCommandID command)
{
    if (command == kPageSetupCommand && fPeer) {
        CPPrintFormat format;
        format.RunPageLayout(nullptr);
        return true;
    }
    if (command == kPrintCommand && fPeer) {
        CPPrintInfo* info = CPGetSharedPrintInfo();
        // The tests run in this order so that no panel opens while a job is under way. The command
        // counts as handled even when nothing is printed.
        if (info && !fPrinting && info->RunPrintPanel()) {
            // Set before Print: if the peer reported the end during the call, setting it
            // afterwards would leave the view printing for good.
            fPrinting = true;
            fPeer->Print(fTitle);
        }
        return true;
    }
    if (command < kFirstEditCommand || command > kLastEditCommand || !fPeer)
        return false;
    // CanEdit is not asked again here; GetCommandStatus is where the command is enabled or not.
    fPeer->Edit(command);
    return true;
}

// The one place that writes fStatus, so no change goes out without a broadcast. Setting the same
// text again broadcasts as well.
void CPWebView::SetStatus(std::string_view text)
{
    // The status line takes a length-prefixed text.
    fStatus = std::string(CPUTF8Prefix(text, 255));
    StatusChanged();
}
