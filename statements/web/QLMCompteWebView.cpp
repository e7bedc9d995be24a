/*
 * Decides which responses become downloads, places each captured one in a private folder and
 * copies it from there into the accounts' statement folders. GetDownloadDestination marks a
 * download as captured and as PDF or statement; DownloadFinished consumes those marks, runs
 * FilePDF or FileStatement, then passes the target to the module. The target state is repeated up
 * the chain of openers, so a download in a child window also shows on the main view. Openers own
 * the windows their pages open, and the list of these shrinks as each child view is destroyed.
 */
#include "statements/web/QLMCompteWebView.h"

#include "app/QLMContainer.h"
#include "app/QLMGlobalPreferences.h"
#include "core/CPAlerts.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "statements/releves/QLMCompteReleves.h"
#include "statements/web/QLMCompteWeb.h"
#include "ui/CPSubWebViewWindowOwner.h"
#include "ui/CPWebDownloadFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace {
constexpr std::string_view kWebBaseName = "com.qlm.releve";
constexpr size_t kWebMostExtension = 10;
// The application/ entries would also pass the prefix test in ShouldDownloadMIMEType; the text/
// entries have no second test there and depend on this list before the base class is asked.
constexpr std::string_view kWebStatementTypes[] = {
    "text/x-bank-data", "text/ofx", "text/qif", "application/x-msmoney", "application/x-quicken",
    "application/x-ecriture-qif", "application/x-ecriture-ofx", "application/x-ecriture-msmoney",
    "application/x-ecriture-quicken", "application/ofx", "application/x-csv"};
// Shared by all views of the process; while it is empty, the text/plain exception is off.
std::string gWebPlainTextHost;

bool WebStartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && CPWebDownloadRules::SameText(text.substr(0, prefix.size()), prefix);
}

// The size test comes first because size() - 4 would wrap around for a shorter name. A name that
// is just ".pdf" passes.
bool WebEndsWithPDF(std::string_view name)
{
    return name.size() >= 4 && CPWebDownloadRules::SameText(name.substr(name.size() - 4), ".pdf");
}

CPFileSpec WebSpecOf(const std::filesystem::path& path)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec(path.string(), spec);
    return spec;
}
} // namespace

void QLMCompteWebView::SetPlainTextBankHost(std::string host) { gWebPlainTextHost = std::move(host); }

// Only the extension of the site's suggested name survives, so no path or odd character from it
// reaches the folder. "mars.2.ofx" is cut at the last dot and gives "com.qlm.releve.ofx"; "mars"
// and "mars." both give "com.qlm.releve".
std::string QLMCompteWebView::DestinationName(std::string_view suggested)
{
    if (WebEndsWithPDF(suggested))
        return std::string(kWebBaseName) + ".pdf";
    const size_t dot = suggested.rfind('.');
    if (dot == std::string_view::npos)
        return std::string(kWebBaseName);
    const std::string_view extension = suggested.substr(dot + 1);
    if (extension.empty() || extension.size() > kWebMostExtension)
        return std::string(kWebBaseName);
    // One character that is neither letter nor digit drops the whole extension. The cast is needed
    // because isalnum is undefined for negative values, which bytes above 127 are where char is
    // signed.
    for (const char c : extension)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return std::string(kWebBaseName);
    return std::string(kWebBaseName) + "." + std::string(extension);
}

// A main view: with no owner, opener or title window, it joins no list of opened windows.
QLMCompteWebView::QLMCompteWebView(QLMCompteWeb& module, CPWindow* window, CPPaneContainer* container, int32_t id,
                                   int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : QLMCompteWebView(module, nullptr, nullptr, nullptr, window, container, id, left, top, width, height, autoresize)
{
}

QLMCompteWebView::QLMCompteWebView(QLMCompteWeb& module, CPSubWebViewWindowOwner* ownWindow,
                                   QLMCompteWebView* opener, CPWindow* titleWindow, CPWindow* window,
                                   CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                                   int16_t height, uint64_t autoresize)
    : CPWebView(&module, window, container, id, left, top, width, height, autoresize), fModule(module),
      fOwnWindow(ownWindow), fOpener(opener)
{
    SetContext(static_cast<CPWindowOwner*>(&module));
    SetTitleWindow(titleWindow);
    // Registers the window with its opener, whose destructor will delete it. The search keeps an
    // owner from being listed twice, which would delete it twice.
    if (fOpener && fOwnWindow &&
        std::find(fOpener->fOpened.begin(), fOpener->fOpened.end(), fOwnWindow) == fOpener->fOpened.end())
        fOpener->fOpened.push_back(fOwnWindow);
    // The view's own folder: no other user reads or replaces what is downloaded.
    std::error_code error;
    // mkdtemp writes the final name over the X's, hence the modifiable string. On failure fFolder
    // stays empty, and GetDownloadDestination then captures nothing.
    std::string pattern = (std::filesystem::temp_directory_path(error) / "qlm-releve-XXXXXX").string();
    if (!error && ::mkdtemp(pattern.data()))
        fFolder = pattern;
}

QLMCompteWebView::~QLMCompteWebView()
{
    // A copy is walked because deleting a child erases its entry from fOpened, which would
    // invalidate the loop's iterators.
    const std::vector<CPWindowOwner*> opened = fOpened;
    // Leaves the opener's list first, so that the opener does not later delete an owner that is
    // already going away.
    if (fOpener && fOwnWindow)
        std::erase(fOpener->fOpened, static_cast<CPWindowOwner*>(fOwnWindow));
    // Each owner deletes its view, which takes its owner out of this list.
    for (CPWindowOwner* owner : opened)
        delete owner;
    // Child views share the module, so a closing child must not clear a pointer that names another
    // view.
    if (fModule.GetWebView() == this)
        fModule.SetWebView(nullptr);
    // A folder still holding a statement that could not be filed is kept.
    std::error_code error;
    // remove deletes a directory only when it is empty. The error argument keeps a refusal from
    // throwing out of the destructor.
    if (!fFolder.empty())
        std::filesystem::remove(fFolder, error);
}

void QLMCompteWebView::Log(const char* file, std::string_view record)
{
    if (!QLMCompteWeb::IsDebugMode())
        return;
    CPFileSpec desktop;
    if (!CPGetDesktopFolder(desktop))
        return;
    const std::string path = (std::filesystem::path(CPFileSpecToUTF8Path(desktop)) / file).string();
    // O_NOFOLLOW makes the open fail if a symbolic link stands at the log's name; the mode counts
    // only when the file is created.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Record and line end go out in a single append. A failed write is ignored, as no download
    // depends on the log.
    std::string line(record);
    line += '\r';
    const ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;
    ::close(fd);
}

bool QLMCompteWebView::ShouldDownloadRequest(std::string_view host, std::string_view path, std::string_view query)
{
    Log("QLM_WEB_LOG", "DownloadLinkClick");
    // The path alone: a query may carry an account or a session.
    Log("QLM_WEB_LINK", path);
    return CPWebView::ShouldDownloadRequest(host, path, query);
}

// The order decides: the plain-text host's exception, the list, any other application/ type, then
// the base class. "application/zip" is not listed but is downloaded by the prefix test;
// "text/html" is left to the base class.
bool QLMCompteWebView::ShouldDownloadMIMEType(std::string_view pageURL, std::string_view mimeType)
{
    Log("QLM_WEB_LOG", "DownloadFile");
    Log("QLM_WEB_MIME", mimeType);
    // Without the emptiness test every text/plain page would match, since an empty string is found
    // in any text.
    if (!gWebPlainTextHost.empty() && pageURL.find(gWebPlainTextHost) != std::string_view::npos &&
        CPWebDownloadRules::SameText(mimeType, "text/plain"))
        return false;
    for (const std::string_view type : kWebStatementTypes)
        if (CPWebDownloadRules::SameText(mimeType, type))
            return true;
    if (WebStartsWith(mimeType, "application/"))
        return true;
    return CPWebView::ShouldDownloadMIMEType(pageURL, mimeType);
}

void QLMCompteWebView::LoadStarted(std::string_view url)
{
    // Only the program's own pages are data (a typed or stored address of that scheme never loads): no
    // address of theirs is offered to remember or to open elsewhere.
    fModule.ShowAddress(url.starts_with("data:") ? std::string_view() : url);
    // The preference is read again at each load, before the base class is told of it. With another
    // kind of container, no preferences or no stored agent, the view's agent is left as it is.
    if (auto* application = dynamic_cast<QLMContainer*>(fModule.GetCompte().GetContainer())) {
        QLMGlobalPreferences* preferences = application->GetPreferences();
        Str255 agent;
        if (preferences && preferences->GetWebViewHasUserAgent() && preferences->GetUserAgent(agent))
            SetUserAgent(CPMacRomanBytesToUTF8(CPPStringView(agent)));
    }
    CPWebView::LoadStarted(url);
}

void QLMCompteWebView::DownloadBegan(CPWebDownloadID, std::string_view)
{
    Log("QLM_WEB_LOG", "DownloadDidBegin");
    fDownloading = true;
}

// fTarget changes only when a target is given with set true. Callers can therefore flip the flag
// alone and keep the last path, as FileStatement does.
void QLMCompteWebView::SetDownloadTarget(bool set, const CPFileSpec* target)
{
    fTargetSet = set;
    if (set && target)
        fTarget = *target;
    if (fOpener)
        fOpener->SetDownloadTarget(set, target);
}

// The owner is made first because it supplies the window and the bounds the view needs. The view's
// constructor then lists that owner in fOpened, so closing this view closes the child window too.
CPWebView* QLMCompteWebView::CreateChildWebView(std::string_view)
{
    auto* owner = new CPSubWebViewWindowOwner(this, GetContext());
    CPWindow* window = owner->GetWindow();
    const Rect content = owner->GetContentBounds();
    auto view = std::make_unique<QLMCompteWebView>(fModule, owner, this, window, window, nullptr, kCPSubWebViewPaneId,
                                                   0, 0, int16_t(content.right), int16_t(content.bottom),
                                                   kCPSubWebViewResize);
    Log("QLM_WEB_LOG", "OpenNewWebView");
    // Taken before the move, which empties the unique_ptr; from then on the owner holds the view.
    CPWebView* shown = view.get();
    owner->SetWebView(std::move(view));
    return shown;
}

bool QLMCompteWebView::GetDownloadDestination(CPWebDownloadID, std::string_view, std::string& folder,
                                              std::string& name, bool& flag)
{
    Log("QLM_WEB_LOG", "GetDownloadDestination");
    SetDownloadTarget(false, nullptr);
    // Reset before the early return, so that a download that is not captured cannot be filed under
    // an earlier one's marks.
    fCaptured = fIsPDF = fIsStatement = false;
    // Without a folder of its own the download goes where the pane's base puts it.
    if (fFolder.empty())
        return false;
    const std::string destination = DestinationName(name);
    fIsPDF = WebEndsWithPDF(destination);
    fIsStatement = !fIsPDF;
    Log("QLM_WEB_LOG", fIsPDF ? "\t-> PDF" : "\t-> Not PDF");
    fCaptured = true;
    // A statement kept from an earlier download is not written over.
    fDestination = CPWebDownloadFile::UniquePath(fFolder, destination);
    // name came in as the site's suggestion and leaves as the final file name, which may differ
    // from DestinationName's result when that one is already taken.
    folder = fFolder.string();
    name = fDestination.filename().string();
    flag = true;
    const CPFileSpec target = WebSpecOf(fDestination);
    SetDownloadTarget(true, &target);
    return true;
}

void QLMCompteWebView::DownloadFinished(CPWebDownloadID, std::string_view)
{
    Log("QLM_WEB_LOG", "DownloadDidFinish");
    Log("QLM_WEB_LOG", "Download destination : " + (fDestination.empty() ? std::string("undefined") : fDestination.string()));
    fDownloading = false;
    if (fCaptured) {
        CPFileSpec compte;
        fModule.GetCompte().GetFileSpec(compte);
        // Each mark is cleared before its filing method runs, so a captured download is filed at
        // most once.
        if (fIsPDF) {
            fIsPDF = false;
            FilePDF(compte);
        } else if (fIsStatement) {
            fIsStatement = false;
            FileStatement(compte);
        }
        fCaptured = false;
    }
    // Runs whatever the filing gave. The path is the one in the download folder, not a filed copy;
    // for a statement, IsTargetSet tells whether an account received it.
    fModule.DownloadFinished(fTarget);
}

// Asks for the account, then for the statement number, and copies the download under that number.
// Any cancelled or failed step returns early and leaves the download in the view's folder.
void QLMCompteWebView::FilePDF(const CPFileSpec& compte)
{
    if (!WebEndsWithPDF(fDestination.filename().string()))
        return;
    Log("QLM_WEB_LOG", "\t-> PDF");
    QLMUserPreferences* group = fModule.GetGroupDocument();
    CPFileSpec chosen;
    if (!group || !group->ChoosePdfStatementCompte(compte, chosen))
        return;
    Str255 question, answer = {0};
    CPUTF8StringToPString("Veuillez indiquer le numéro de relevé associé à ce relevé PDF :", question);
    if (!CPAskText(question, answer))
        return;
    // The number names a file: cut as a statement number, and only a plain name.
    const std::string name = QLMCompteReleves::PDFName(CPPStringView(answer));
    if (name.empty()) {
        CPBeep();
        return;
    }
    Str255 number;
    CPSetPString(number, CPPStringView(answer).substr(0, kQLMReleveNumberBytes));
    CPFileSpec target, folder;
    // The copy call takes a folder and a name, so the target is split into its parent and its last
    // part.
    if (!group->MakePdfStatementFileSpec(chosen, number, target) || !CPGetParentFolder(target, folder))
        return;
    Str255 fileName;
    CPGetFileName(target, fileName, true);
    // An existing statement of that number is never replaced; the download then stays.
    if (CPCopyFileToFolder(WebSpecOf(fDestination), folder, fileName))
        CPDeleteFile(WebSpecOf(fDestination));
}

// Copies one download to every account chosen. An account that fails is skipped and the others
// still get theirs: with three chosen and one lacking its folder, two copies are made and the
// download counts as filed.
void QLMCompteWebView::FileStatement(const CPFileSpec& compte)
{
    std::error_code error;
    Log("QLM_WEB_LOG", std::string("Download file exists ? ") + (std::filesystem::exists(fDestination, error) ? "Y" : "N"));
    QLMUserPreferences* group = fModule.GetGroupDocument();
    std::vector<QLMReleveInternetCompte> entries;
    // Withdrawn before the user is asked, so a cancelled choice leaves no target set.
    SetDownloadTarget(false, nullptr);
    if (!group || !group->ChooseStatementComptes(compte, true, entries))
        return;
    bool filed = false;
    const CPFileSpec source = WebSpecOf(fDestination);
    for (const QLMReleveInternetCompte& entry : entries) {
        CPFileSpec statements, internet, target, folder;
        Str255 name;
        CPUTF8StringToPString(fDestination.filename().string(), name);
        Str255 internetName;
        GetAppListString(425, 87, internetName);
        // The folder is made first: a card's numbering only looks into an existing one.
        if (!group->GetStatementsFolder(entry.compte, statements, true) ||
            !CPGetOrCreateSubfolder(statements, internetName, internet))
            continue;
        // A card's file is named with its payment mode as well as its account, hence the separate
        // call.
        const bool named = entry.isCard ? group->MakeCardStatementFileSpec(entry.compte, entry.modeName, name, target)
                                        : group->MakeStatementFileSpec(entry.compte, name, target);
        if (!named || !CPGetParentFolder(target, folder))
            continue;
        Str255 fileName;
        CPGetFileName(target, fileName, true);
        if (CPCopyFileToFolder(source, folder, fileName))
            filed = true;
    }
    // A statement that reached no account stays where it was downloaded,
    // and no reconciliation is offered for it.
    SetDownloadTarget(filed, nullptr);
    // Deleted only after the loop, since each account's copy is read from this same file.
    if (filed)
        CPDeleteFile(source);
}
