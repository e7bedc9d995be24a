/*
 * Holds the open accounts, the main windows, the global preferences and the folders, and tells
 * listeners when accounts open, close or should be shown. Groups and accounts reach it through the
 * nested Documents adapter, while main windows see accounts as face objects. fComptes and fFaces
 * run in parallel, one face per account at the same index, so they must change together. Each
 * container message is sent twice, once with the face and once with the document. Closing is
 * order-sensitive, because windows listen to documents and deleted accounts remove themselves from
 * the list.
 */
#include "app/QLMContainer.h"

#include "account/QLMCompte.h"
#include "account/QLMDocTemplateChooser.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMContainerModelObject.h"
#include "app/QLMGlobalPreferences.h"
#include "app/QLMMainWindow.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPTimer.h"

#include <algorithm>
#include <array>

// Set by Start and cleared by the destructor, so it is null outside that span.
QLMContainer* gApplication = nullptr;

// The container as the group and the accounts see it.
class QLMContainer::Documents : public QLMUserContainer, public QLMCompteContainer {
public:
    explicit Documents(QLMContainer& container) : fContainer(container) {}

    // QLMUserContainer
    int32_t CountOpenRudavar() const override { return fContainer.CountOpenRudavar(); }
    QLMCompte* GetOpenCompteAt(int32_t index) const override { return fContainer.GetOpenCompteDocumentAt(index); }
    QLMCompte* OpenCompte(const CPFileSpec& spec, bool show, bool) override
    {
        // Stays null, and so answers null, when the opening sets no account.
        QLMCompte* compte = nullptr;
        fContainer.OpenCompte(spec, compte, show);
        return compte;
    }
    // A new account of the group on a file that does not exist yet, filled
    // by the caller and closed when it deletes it; never shown.
    std::unique_ptr<QLMCompte> NewCompteFile(const CPFileSpec& spec) override
    {
        // A file already there is refused, so this call cannot take over an existing account.
        if (CPFileExists(spec))
            return nullptr;
        // If the opening throws, the unique_ptr deletes the account made so far and the caller
        // gets null instead of an exception.
        try {
            std::unique_ptr<QLMCompte> compte = fContainer.MakeCompte(spec, false);
            fContainer.OpenCompteDocument(*compte, true);
            return compte;
        } catch (...) {
            return nullptr;
        }
    }
    // The group's template kinds: the application folders' types, then the three of e-mails (list 602).
    bool GetApplicationFolder(int16_t kind, CPFileSpec& out) override
    {
        // Kinds 22, 23 and 24 have no entry in kAppFolders. Subtracting 7 gives items 15, 16 and
        // 17 of list 602.
        if (kind < 22 || kind > 24)
            return fContainer.GetAppFolder(kind, out);
        CPFileSpec models;
        Str255 name;
        return fContainer.GetModelsFolder(models) &&
               CPFindSubfolder(models, GetAppListString(602, int16_t(kind - 7), name), out);
    }
    // What the desktop opens nothing with is said when it answers so, with the document's place.
    bool OpenDocument(const CPFileSpec& spec, bool) override
    {
        QLMOpenDocumentOrSayWhere(spec);
        return true;
    }
    void CloseDocumentNotes(QLMUserPreferences& group) override { fContainer.CloseSmallNotesOf(group); }
    void CloseDocumentNotesOfKind(QLMUserPreferences& group, OSType kind) override
    {
        // Saving comes first, since closing takes the note windows away.
        fContainer.SaveSmallNotesOfType(group, kind);
        fContainer.CloseSmallNotesOfType(group, kind);
    }
    // The sub-id keeps its 16 bits, as the group reads it back.
    void CloseSmallNote(QLMUserPreferences& group, OSType kind, int32_t id, int16_t subId) override
    {
        // The cast through uint16_t keeps the upper bits clear: a subId of -1 is looked up as
        // 65535. Converted straight to 32 bits it would be 4294967295 and match another key.
        fContainer.CloseSmallNote(group, kind, uint32_t(id), uint16_t(subId));
    }
    bool CloseAllRudavar(QLMUserPreferences&) override
    {
        fContainer.CloseAllRudavar();
        // Counted again after the closing, so true means that no account is left open.
        return fContainer.CountOpenRudavar() == 0;
    }
    // Asked from inside a command of the current group, which the opening
    // closes: the opening waits until the command has returned.
    bool OpenGroupFile(const CPFileSpec& spec) override
    {
        // True means that the opening was queued, not that it succeeded. A second request before
        // the timer runs replaces the first file.
        fPendingGroup.Post(spec);
        return true;
    }

    // QLMCompteContainer
    void AddOpenCompte(QLMCompte& compte) override { fContainer.AddCompte(compte); }
    void RemoveOpenCompte(QLMCompte& compte) override { fContainer.RemoveCompte(compte); }
    void ShowCompte(QLMCompte& compte) override { fContainer.BroadcastShowDocument(compte); }
    bool ShowSmallNote(QLMSmallNoteHandler& owner, OSType kind, uint32_t position, uint32_t subPosition, ResID note,
                       ConstStringPtr title, const QLMSmallNoteText& text, const QLMSmallNoteInfos& infos) override
    {
        QLMSmallNote* window = nullptr;
        return fContainer.OpenSmallNote(owner, kind, position, subPosition, note, title, text, infos, window);
    }
    void CloseSmallNote(QLMSmallNoteHandler& owner, OSType kind, uint32_t position, uint32_t subPosition) override
    {
        fContainer.CloseSmallNote(owner, kind, position, subPosition);
    }
    QLMCompte* FindOpenCompte(const CPFileSpec& spec) override
    {
        QLMCompte* compte = nullptr;
        return fContainer.FindOpenCompte(compte, spec) ? compte : nullptr;
    }
    QLMCompte* OpenCompte(const CPFileSpec& spec) override { return OpenCompte(spec, false, false); }
    // The account is gone after this call, so the caller must not use its reference again. Its
    // destructor also takes it out of the container's list.
    void CloseCompte(QLMCompte& compte) override { delete &compte; }
    // The securities scripts' addresses, asked of the publisher's service.
    bool GetTitresScriptURL(StringPtr out) override
    {
        std::string url;
        // TakeURL receives url by reference, so it reads the text after GetTitresQuoteScriptURL
        // has filled it, whatever order the arguments are evaluated in.
        return TakeURL(fContainer.GetTitresQuoteScriptURL(url), url, out);
    }
    bool GetTitresInfosScriptURL(StringPtr out) override
    {
        std::string url;
        return TakeURL(fContainer.GetTitresInfosScriptURL(url), url, out);
    }
    // The documents' side of the 'CONT' messages, with the document as data.
    CPBroadcaster* GetContainerBroadcaster() override { return this; }

private:
    // An address of 255 bytes at most; a longer one cannot be run.
    static bool TakeURL(bool found, const std::string& url, StringPtr out)
    {
        // Emptied first, so a refused address leaves an empty string rather than old contents. The
        // limit comes from the single length byte: 255 bytes fit, 256 do not.
        out[0] = 0;
        if (!found || url.empty() || url.size() > 255)
            return false;
        CPSetPString(out, url);
        return true;
    }

    class PendingGroup : public CPTimer {
    public:
        explicit PendingGroup(QLMContainer& container) : fContainer(container) {}
        void Post(const CPFileSpec& spec)
        {
            fSpec = spec;
            Start(0, false);
        }
        void SpendIdleTime() override
        {
            // The command that asked has already returned, so no caller is left to take an
            // exception; it is reported to the user's side here.
            try {
                fContainer.OpenGroup(fSpec, true, false);
            } catch (...) {
                CPReportCaughtException();
            }
        }

    private:
        QLMContainer& fContainer;
        CPFileSpec fSpec{};
    };

    // Must stay declared before fPendingGroup, whose initializer uses it; members are initialized
    // in declaration order.
    QLMContainer& fContainer;
    PendingGroup fPendingGroup{fContainer};
};

namespace {

// Names are kept as positions in the string lists, not as text, so changing a list's order changes
// which folder is looked for.
struct AppFolder {
    int16_t list;
    int16_t item;
};
// Folder types 1 to 21: the list and item of their names.
constexpr std::array<AppFolder, 21> kAppFolders = {{
    {361, 13}, {361, 14}, {602, 1},  {361, 15}, {361, 16}, {361, 17}, {361, 18},
    {361, 19}, {361, 20}, {361, 21}, {361, 22}, {361, 23}, {361, 24}, {361, 25},
    {602, 3},  {602, 2},  {602, 4},  {602, 5},  {602, 6},  {602, 7},  {602, 14},
}};

QLMMainWindow* FrontMainWindow() { return QLMMainWindow::GetFrontWindow(); }

} // namespace

QLMContainer::QLMContainer() : fDocuments(std::make_unique<Documents>(*this)) { InitPlacementEmprunt(fLoan); }

QLMContainer::~QLMContainer()
{
    // A reply still awaited is dropped with its connection.
    fConnection.reset();
    // The main windows go first: they listen to the documents.
    while (!fMainWindows.empty()) {
        // The window leaves the list before it is deleted, so the loop moves on whatever the
        // window's destructor does.
        QLMMainWindow* window = fMainWindows.front();
        RemoveMainWindow(window);
        window->SetOwnsWindow(true);
        delete window;
    }
    // Accounts close before the group, and both before the remaining notes and windows. These
    // steps still broadcast through fDocuments, so they belong in the body, where the members are
    // alive.
    CloseAllRudavar();
    CloseGroup();
    // Notes and windows that no document closed.
    EndSmallNotes([](const SmallNoteEntry&) { return true; });
    CloseAllWindows();
    // The global pointers are cleared just when they still point at this container's objects, so
    // another container's are left alone. This one is cleared before its object is freed.
    if (gGlobalPreferences == fPreferences.get())
        gGlobalPreferences = nullptr;
    fPreferences.reset();
    if (gApplication == this)
        gApplication = nullptr;
}

std::unique_ptr<QLMGlobalPreferences> QLMContainer::CreateGlobalPreferences()
{
    return std::make_unique<QLM5GlobalPreferences>();
}

void QLMContainer::Start()
{
    gApplication = this;
    // The examples folder is set and the global pointer published before Load, so both are
    // available while the preferences are read. fReady turns true after AfterStart, so an
    // exception on the way leaves the container not ready.
    fPreferences = CreateGlobalPreferences();
    fPreferences->SetExamplesFolder(fExamplesFolder);
    gGlobalPreferences = fPreferences.get();
    fPreferences->Load();
    AfterStart();
    fReady = true;
    // No introduction sound is shipped: nothing plays.
    CheckUpdates(false);
}

void QLMContainer::Quit()
{
    // Raised before the group closes, so code run by the closing can tell a quit from a plain
    // close.
    fQuitting = true;
    CloseGroup();
}

QLMMainWindowPreferences& QLMContainer::GetGlobalPreferences()
{
    // Serves callers that come before Start; nothing is loaded here and gGlobalPreferences is not
    // set. Start makes a new object in its place, so a reference must not be kept across it.
    if (!fPreferences) {
        fPreferences = CreateGlobalPreferences();
        fPreferences->SetExamplesFolder(fExamplesFolder);
    }
    return *fPreferences;
}

QLMUserContainer& QLMContainer::GetUserContainer() { return *fDocuments; }
QLMCompteContainer& QLMContainer::GetCompteContainer() { return *fDocuments; }

void QLMContainer::Broadcast(int32_t number, void* face, void* document)
{
    // Main windows listen to the container and get the face; listeners of the documents' side get
    // the account itself. The number is the same, but the data pointer has a different type on
    // each side.
    BroadcastMessage(kQLMContainerMessage, number, face);
    fDocuments->BroadcastMessage(kQLMContainerMessage, number, document);
}

// ---------------------------------------------------------------- main windows

QLMMainWindow* QLMContainer::OpenMainWindow()
{
    // Owned here until release, so an exception in ShowCurrentGroup deletes the half-made window.
    auto window = std::make_unique<QLMMainWindow>(*this);
    window->ShowCurrentGroup();
    // The window deletes itself when it closes.
    return window.release();
}

void QLMContainer::AddMainWindow(QLMMainWindow* window)
{
    // Adding a window twice has no effect.
    if (std::find(fMainWindows.begin(), fMainWindows.end(), window) == fMainWindows.end())
        fMainWindows.push_back(window);
}

void QLMContainer::RemoveMainWindow(QLMMainWindow* window) { std::erase(fMainWindows, window); }

void QLMContainer::ShowDocumentItemInWindows(int16_t itemId)
{
    // Walks a copy, since showing an item could open or close a main window and change the list
    // under the loop.
    for (QLMMainWindow* window : std::vector<QLMMainWindow*>(fMainWindows))
        window->ShowDocumentItem(itemId, false, true);
}

void QLMContainer::ShowStartPage()
{
    if (QLMMainWindow* front = FrontMainWindow())
        front->ShowStartPage();
}

void QLMContainer::ShowSupportInfos()
{
    if (QLMMainWindow* front = FrontMainWindow())
        front->DoCommand(kQLMSupportInfosCommand);
}

// ---------------------------------------------------------------- open accounts

bool QLMContainer::AddCompte(QLMCompte& compte)
{
    // An account already listed answers false, and its opening is not announced again.
    if (std::find(fComptes.begin(), fComptes.end(), &compte) != fComptes.end())
        return false;
    fComptes.push_back(&compte);
    fFaces.push_back(std::make_unique<QLMContainerCompteFace>(compte));
    // Account and face are both stored before the message, so a listener that looks the account up
    // finds it.
    Broadcast(kQLMCompteOpened, fFaces.back().get(), &compte);
    return true;
}

void QLMContainer::RemoveCompte(QLMCompte& compte)
{
    // The account's note windows go before the windows hear of its closing.
    CloseSmallNotesOf(compte);
    auto found = std::find(fComptes.begin(), fComptes.end(), &compte);
    if (found == fComptes.end())
        return;
    const size_t index = size_t(found - fComptes.begin());
    // Taken out of the vector but kept alive until the method returns, because listeners receive
    // its address in the closing message. By then the lists no longer contain the account, so
    // lookups during the message do not find it.
    std::unique_ptr<QLMContainerCompteFace> face = std::move(fFaces[index]);
    fComptes.erase(found);
    fFaces.erase(fFaces.begin() + std::ptrdiff_t(index));
    Broadcast(kQLMCompteClosed, face.get(), &compte);
}

QLMMainWindowCompte* QLMContainer::GetOpenCompteAt(int32_t index) const
{
    // Indexes start at 1: index 1 reads fFaces[0], while 0 and count + 1 give null. Testing for at
    // least 1 before the cast keeps a negative index from becoming a huge size_t.
    return index >= 1 && size_t(index) <= fFaces.size() ? fFaces[size_t(index - 1)].get() : nullptr;
}

QLMCompte* QLMContainer::GetOpenCompteDocumentAt(int32_t index) const
{
    return index >= 1 && size_t(index) <= fComptes.size() ? fComptes[size_t(index - 1)] : nullptr;
}

QLMMainWindowCompte* QLMContainer::FaceOf(QLMCompte& compte) const
{
    // Relies on the shared index of the two vectors. An account that was never added, or was
    // already removed, gives null.
    for (size_t i = 0; i < fComptes.size(); ++i)
        if (fComptes[i] == &compte)
            return fFaces[i].get();
    return nullptr;
}

bool QLMContainer::FindOpenCompte(QLMCompte*& out, const CPFileSpec& file) const
{
    for (QLMCompte* compte : fComptes)
        if (compte->IsSameFile(file)) {
            // Written on a match alone; when nothing is found the caller's pointer keeps its
            // value.
            out = compte;
            return true;
        }
    return false;
}

void QLMContainer::CloseAccountsOf(const std::vector<QLMCompte*>& comptes)
{
    // comptes must be a list separate from fComptes, because each delete removes an entry from
    // fComptes. The two messages frame the deletions and are sent even for an empty list.
    Broadcast(kQLMMainWindowsClosing, nullptr, nullptr);
    // An account's destructor takes it out of the list.
    for (QLMCompte* compte : comptes)
        delete compte;
    Broadcast(kQLMAllRudavarClosed, nullptr, nullptr);
}

// The explicit copy is what CloseAccountsOf needs: passing fComptes itself would change the vector
// while it is being walked.
void QLMContainer::CloseAllRudavar() { CloseAccountsOf(std::vector<QLMCompte*>(fComptes)); }

void QLMContainer::CloseHiddenRudavar()
{
    std::vector<QLMCompte*> hidden;
    // An account without a list module counts as hidden. They are gathered first and deleted
    // afterwards, since deleting changes fComptes.
    for (QLMCompte* compte : fComptes)
        if (compte->GetListModule() == nullptr)
            hidden.push_back(compte);
    CloseAccountsOf(hidden);
}

// For an account not in the list the face is null, so listeners on the window side must expect
// that.
void QLMContainer::BroadcastShowDocument(QLMCompte& compte) { Broadcast(kQLMShowCompte, FaceOf(compte), &compte); }

// ---------------------------------------------------------------- folders

bool QLMContainer::GetModelsFolder(CPFileSpec& out) const
{
    // out is overwritten in either case; false goes with an empty place.
    out = fModelsFolder;
    return !CPFileSpecIsEmpty(out);
}

bool QLMContainer::GetExamplesFolder(CPFileSpec& out) const
{
    out = fExamplesFolder;
    return !CPFileSpecIsEmpty(out);
}

bool QLMContainer::GetDocumentationFolder(CPFileSpec& out) const
{
    out = fDocumentationFolder;
    return !CPFileSpecIsEmpty(out);
}

bool QLMContainer::GetHtmlDocFolder(CPFileSpec& out) const
{
    out = {};
    return false;
}

bool QLMContainer::GetAppFolder(int16_t type, CPFileSpec& out) const
{
    // The range test protects the array access below, and without a models folder there is nothing
    // to search.
    if (type < 1 || type > int16_t(kAppFolders.size()) || CPFileSpecIsEmpty(fModelsFolder))
        return false;
    Str255 name;
    // Types start at 1: type 3 reads kAppFolders[2], which is item 1 of list 602.
    const AppFolder& folder = kAppFolders[size_t(type - 1)];
    GetAppListString(folder.list, folder.item, name);
    return CPFindSubfolder(fModelsFolder, name, out);
}

// The help folder stands for the help book's French resources.
bool QLMContainer::GetHelpBookFile(std::string_view name, CPFileSpec& out) const
{
    CPFileSpec book;
    CPFileSpec file;
    if (!GetHelpBookFolder(book))
        return false;
    // Built in a local variable, so out keeps its value when the book or the file is missing. A
    // folder is accepted as well as a file, which lets GetHelpFileForPath start from a subfolder.
    CPMakeFileSpecInFolderUTF8(book, name, file);
    if (CPFileSpecIsEmpty(file) || (!CPFileExists(file) && !CPFolderExists(file)))
        return false;
    out = file;
    return true;
}

bool QLMContainer::GetHelpFileForPath(std::string_view path, CPFileSpec& out) const
{
    // Plain names only: an absolute path, "." or ".." would leave the help folder.
    if (path.empty() || path.front() == '/')
        return false;
    std::vector<std::string_view> parts;
    // Splits at each slash and keeps empty pieces: "a/b" gives "a" and "b", while "a//b" and "a/"
    // each give an empty piece that the next loop refuses.
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    for (std::string_view part : parts)
        if (part.empty() || part == "." || part == "..")
            return false;
    CPFileSpec spec;
    // The first part must exist in the help folder. The later ones are just joined on, and the
    // existence of the whole path is tested at the end.
    if (!GetHelpBookFile(parts.front(), spec))
        return false;
    for (size_t i = 1; i < parts.size(); ++i) {
        CPFileSpec next;
        CPMakeFileSpecInFolderUTF8(spec, parts[i], next);
        if (CPFileSpecIsEmpty(next))
            return false;
        spec = next;
    }
    // Filled before the last test, so out is meaningful just when the answer is true.
    out = spec;
    return CPFileExists(out) || CPFolderExists(out);
}

std::string QLMContainer::GetHelpURLForPath(std::string_view path) const
{
    CPFileSpec spec;
    if (!GetHelpFileForPath(path, spec))
        return {};
    return "file://" + CPFileSpecToUTF8Path(spec);
}
