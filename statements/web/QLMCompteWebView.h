// The web view of the bank web-site module: it decides which responses of
// the bank's site are statement files and PDF statements, writes each
// download into a folder of its own (mode 0700, in the system's temporary
// folder), and when a download ends files it with the accounts the user
// names (a statement file) or under the statement number the user gives (a
// PDF). A download that no copy could be filed from stays where it was
// written. In the module's debug mode it logs its decisions to three files
// on the Desktop, created with mode 0600; the link log holds paths, never
// queries.
#pragma once

#include "core/CPFilePath.h"
#include "ui/CPWebView.h"
#include "ui/CPWindow.h"

#include <filesystem>
#include <string>
#include <vector>

class CPSubWebViewWindowOwner;
class QLMCompteWeb;

class QLMCompteWebView : public CPWebView {
public:
    QLMCompteWebView(QLMCompteWeb& module, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                     int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    // A view in a window a page of opener opened, owned by ownWindow; its title follows the page's.
    QLMCompteWebView(QLMCompteWeb& module, CPSubWebViewWindowOwner* ownWindow, QLMCompteWebView* opener,
                     CPWindow* titleWindow, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                     int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    // Closes every window its pages opened, and theirs.
    ~QLMCompteWebView() override;

    bool ShouldDownloadRequest(std::string_view host, std::string_view path, std::string_view query) override;
    bool ShouldDownloadMIMEType(std::string_view pageURL, std::string_view mimeType) override;
    void LoadStarted(std::string_view url) override;
    void DownloadBegan(CPWebDownloadID download, std::string_view url) override;
    void DownloadFinished(CPWebDownloadID download, std::string_view url) override;
    bool GetDownloadDestination(CPWebDownloadID download, std::string_view url, std::string& folder,
                                std::string& name, bool& flag) override;
    // Windows opened by the bank's pages hold views of this kind, so their downloads are captured too.
    CPWebView* CreateChildWebView(std::string_view url) override;
    // Also on the opener, up to the module's main view.
    virtual void SetDownloadTarget(bool set, const CPFileSpec* target);
    QLMCompteWebView* GetOpener() const { return fOpener; }
    const std::vector<CPWindowOwner*>& GetOpenedWindows() const { return fOpened; }

    bool IsTargetSet() const { return fTargetSet; }
    const CPFileSpec& GetDownloadTarget() const { return fTarget; }
    // The view's own download folder; empty when it could not be made.
    const std::filesystem::path& GetDownloadFolder() const { return fFolder; }
    const std::filesystem::path& GetDestination() const { return fDestination; }
    // The host whose "text/plain" pages are shown, not downloaded; none by default.
    static void SetPlainTextBankHost(std::string host);
    // The destination name of a suggested name: "com.qlm.releve.pdf", or
    // "com.qlm.releve" and the suggested extension when it is at most 10
    // letters or digits.
    static std::string DestinationName(std::string_view suggested);

private:
    void FilePDF(const CPFileSpec& compte);
    void FileStatement(const CPFileSpec& compte);
    void Log(const char* file, std::string_view record);

    QLMCompteWeb& fModule;
    CPSubWebViewWindowOwner* fOwnWindow = nullptr;
    QLMCompteWebView* fOpener = nullptr;
    std::vector<CPWindowOwner*> fOpened;
    std::filesystem::path fFolder;
    std::filesystem::path fDestination;
    CPFileSpec fTarget;
    bool fTargetSet = false;
    bool fDownloading = false;
    bool fCaptured = false;
    bool fIsPDF = false;
    bool fIsStatement = false;
};
