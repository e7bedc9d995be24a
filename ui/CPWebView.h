// The web pane: help and welcome pages, a bank's site, pages whose downloads
// are caught. The peer keeps no decisions: this object says what is loaded,
// downloaded and where downloads go, and keeps the status text. Texts cross
// as UTF-8.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "ui/CPPane.h"

#include <string>
#include <string_view>

// A download as the peer numbers them.
using CPWebDownloadID = uint32_t;

class CPWebViewPeer : public CPViewPeer {
public:
    virtual void SetURL(std::string_view url) = 0;
    virtual void SetFilePath(std::string_view path) = 0;
    virtual void Copy() = 0;
    // Edition commands of the page: undo 11, cut 12, copy 13, paste 14, clear 15, select all 16.
    virtual bool CanEdit(CPCommandID command) const = 0;
    virtual void Edit(CPCommandID command) = 0;
    // Prints the page on the shared print settings, fitted to the paper
    // without margins, under the job title; its end comes back through
    // CPWebView::PrintFinished.
    virtual void Print(std::string_view title) = 0;
    // The page's history and loading.
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Reload() = 0;
    virtual void StopLoading() = 0;
    // A text property of the page's script "window" object, then a call of
    // one of the page's script functions without arguments; both run on the
    // page shown, in the order given.
    virtual void SetWindowProperty(std::string_view name, std::string_view value) = 0;
    virtual void CallScriptFunction(std::string_view name) = 0;
    // Typing at the page's insertion point, its selected text (empty without
    // a page), the text size and the user agent; a peer without them does nothing.
    virtual void InsertText(std::string_view) {}
    virtual std::string SelectionText() { return {}; }
    virtual bool CanChangeTextSize(bool /*larger*/) const { return false; }
    virtual void ChangeTextSize(bool /*larger*/) {}
    virtual void SetUserAgent(std::string_view) {}
};

// The rules every pane starts from: statement files by their extension and
// their content type.
class CPWebDownloadRules {
public:
    // A path ending with ".txt", ".qif", ".ofx" or ".csv", case and accents aside.
    static bool IsStatementPath(std::string_view path);
    // "text/tab-separated-value", "text/plain", "text/csv", "text/xml" or
    // "application/x-csv", case and accents aside.
    static bool IsStatementType(std::string_view mimeType);
    // Equal, case and accents aside.
    static bool SameText(std::string_view a, std::string_view b);
};

// Broadcasts 'CMDN' 1 (no data) when its status, title or commands change.
class CPWebView : public CPPane, public CPCommandHandler, public CPBroadcaster {
public:
    static constexpr OSType kChangedMessage = CPFourCC("CMDN");

    // handler: where command links of help pages go (not owned; may be null).
    CPWebView(CPCommandHandler* handler, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
              int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void SetURL(std::string_view url);
    void SetFilePath(std::string_view path);
    bool CanCopy() const { return true; }
    void Copy();
    bool CanGoBack() const { return fPeer && fPeer->CanGoBack(); }
    bool CanGoForward() const { return fPeer && fPeer->CanGoForward(); }
    bool CanReload() const { return fPeer != nullptr; }
    void GoBack();
    void GoForward();
    void Reload();
    void StopLoading();
    void SetWindowProperty(std::string_view name, std::string_view value);
    void CallScriptFunction(std::string_view name);
    void InsertText(std::string_view text);
    // The page's selected text, cut to 255 bytes.
    std::string CopySelectionText();
    bool CanMakeTextLarger() const { return fPeer && fPeer->CanChangeTextSize(true); }
    bool CanMakeTextSmaller() const { return fPeer && fPeer->CanChangeTextSize(false); }
    void MakeTextLarger();
    void MakeTextSmaller();
    void SetUserAgent(std::string_view agent);
    const std::string& GetUserAgent() const { return fUserAgent; }
    // The address given last, or the one the page reached since; empty before any.
    const std::string& GetURL() const { return fURL; }
    // Only pages of this folder run command links; empty: no page does.
    void SetHelpFolder(std::string folder) { fHelpFolder = std::move(folder); }
    const std::string& GetHelpFolder() const { return fHelpFolder; }

    // A clicked link (its whole address url) on the page at pageURL; a
    // command link of a help page runs its command and loads nothing.
    virtual bool ShouldLoadRequest(std::string_view host, std::string_view path, std::string_view query,
                                   std::string_view pageURL, std::string_view url = {});
    // The command a link of the page at pageURL runs instead of loading; 0 for
    // a link to load. A platform that cannot have the view go while it decides
    // runs the command afterwards (RunLinkCommand).
    CPCommandID GetLinkCommand(std::string_view path, std::string_view query, std::string_view pageURL) const;
    void RunLinkCommand(CPCommandID command);
    virtual bool ShouldDownloadRequest(std::string_view host, std::string_view path, std::string_view query);
    virtual bool ShouldDownloadMIMEType(std::string_view pageURL, std::string_view mimeType);
    virtual void LoadStarted(std::string_view url);
    virtual void LoadFinished();
    // The address of the page shown changed (a link, the history, a redirect).
    virtual void AddressChanged(std::string_view url);
    virtual void TitleReceived(std::string_view title);
    virtual void LoadFailed(std::string_view text);
    // While the page loads, the status follows its resources: "Attente de", "Chargement de"
    // with the address, "Erreur lors du chargement de" with the failure's description.
    virtual void RequestWillBeSent(std::string_view url);
    virtual void ResourceFinished(std::string_view url);
    virtual void ResourceFailed(std::string_view text);
    virtual void MouseOverLink(std::string_view url);
    // A pane for a page that opens a new window: in the base, a plain pane
    // filling a window of its own, with this pane's context and handler,
    // deleted when that window closes.
    virtual CPWebView* CreateChildWebView(std::string_view url);
    // Called once the window of such a pane is shown.
    virtual void ShowWindow() {}
    // What the owner of every window a page of this pane opens is given.
    void SetContext(void* context) { fContext = context; }
    void* GetContext() const { return fContext; }
    // The window whose title follows the page's, for a pane in a window of its own.
    void SetTitleWindow(CPWindow* window) { fTitleWindow = window; }
    CPWindow* GetTitleWindow() const { return fTitleWindow; }
    virtual void DownloadBegan(CPWebDownloadID download, std::string_view url);
    virtual void DownloadFinished(CPWebDownloadID download, std::string_view url);
    // The file could not be kept: says so in an alert.
    virtual void DownloadFailed(CPWebDownloadID download, std::string_view url, std::string_view name);
    // folder (UTF-8 path) and name (in: the suggested one) of the file; false: the desktop.
    virtual bool GetDownloadDestination(CPWebDownloadID download, std::string_view url, std::string& folder,
                                        std::string& name, bool& flag);
    CPWebViewPeer* GetPlatformWebView() const { return fPeer; }

    // The end of a print job; a failed one says so in an alert.
    virtual void PrintFinished(bool printed);
    bool IsPrinting() const { return fPrinting; }

    // The page's edition commands, page setup (8) and print (9) while the view has the focus.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    CPCommandHandler* GetCommandHandler() const { return fHandler; }
    const std::string& GetStatus() const { return fStatus; }
    const std::string& GetTitle() const { return fTitle; }
    bool IsLoading() const { return fLoading; }

protected:
    // The status text changed; a subclass that shows it takes it here. Broadcasts 'CMDN' 1.
    virtual void StatusChanged();

private:
    void SetStatus(std::string_view text);

    CPCommandHandler* fHandler;
    CPWebViewPeer* fPeer = nullptr;
    void* fContext = nullptr;
    CPWindow* fTitleWindow = nullptr;
    std::string fHelpFolder;
    std::string fStatus;
    std::string fTitle;
    std::string fURL;
    std::string fUserAgent;
    bool fLoading = false;
    bool fPrinting = false;
};
