// The application container: the one object that stands for the running
// program. It owns the global preferences, keeps the main windows and the
// open accounts, opens and closes the group and account files by their
// signature, knows the application's folders, answers the application
// commands and sends the 'CONT' messages the windows listen to.
//
// Levels: QLMContainer (portable), QLMMacContainer (folders of the installed
// application, file types and locks of this platform), QLM6Container
// (documents of the current file format). The program runs a QLM6Container.
#pragma once

#include "account/QLMCompteServices.h"
#include "app/MainController.h"
#include "app/QLMContainerServices.h"
#include "app/QLMServerQuery.h"
#include "group/QLMUserLinks.h"
#include "group/QLMUserServices.h"
#include "records/OperationAutoRecords.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CPModelObject;
class QLMCompte;
class QLMContainerModelObject;
class QLMSmallNote;
class QLMWindow;
class QLMContainerCompteFace;
class QLMContainerGroupFace;
class QLMGlobalPreferences;
class QLMUserPreferences;
class QLMUserRecordDialogs;

// 'CONT' sub-codes sent by the container besides the main window's.
enum : int32_t {
    kQLMAllRudavarClosed = 5,
};

// What the new-accounts assistant chose for the four starter accounts, in
// order: the cheque account, the cash account, the securities account and
// the non-bank operations.
struct QLMStarterChoices {
    struct Compte {
        bool wanted = false;
        Str255 name{};
        // The balance at the last statement; not used for the fourth account.
        double amount = 0.0;
    };
    std::array<Compte, 4> comptes{};
};

class QLMContainer : public QLMControllerApplication {
public:
    QLMContainer();
    // Closes every account ('CONT' 4, 7 for each, 5), then the group ('CONT'
    // 2, 3), then deletes the preferences.
    ~QLMContainer() override;

    // --- Start and quit
    // Sets the application pointer, creates and loads the preferences, sets
    // the ready flag, then runs the automatic update check.
    void Start() override;
    void Run() {}
    bool IsReady() const override { return fReady; }
    // Sets the quitting flag and closes the group.
    void Quit();
    bool IsQuitting() const { return fQuitting; }
    virtual std::unique_ptr<QLMGlobalPreferences> CreateGlobalPreferences();
    QLMGlobalPreferences* GetPreferences() const { return fPreferences.get(); }
    virtual void AfterStart() {}
    // The update check; forced when the user asked for it. The request runs
    // through the connection; its reply is handled when it comes.
    virtual void CheckUpdates(bool forced);
    // The publisher's service (an https address ending with "/"; empty: no
    // query), the version sent and the connection that asks it.
    void SetServerAccess(std::string base, std::string version, std::unique_ptr<QLMServerConnection> connection);
    // The hosts the web displays send to the desktop's browser.
    void SetWebLinkHosts(QLMWebLinkHosts hosts) { fWebLinkHosts = std::move(hosts); }
    QLMWebLinkHosts GetWebLinkHosts() const override { return fWebLinkHosts; }
    // The currency script's address, asked once a run; false when there is none.
    bool GetDevisesScriptURL(std::string& out);
    // A query of the service waiting for its reply: the template filled with
    // the standard values and extra (^6 to ^:); each wanted key (any case)
    // gets the value of its reply line. True when one was found.
    bool ServerQuery(std::string_view templ, std::span<const std::string_view> extra,
                     std::span<const std::pair<std::string_view, std::string*>> wanted);
    // The "URL" answer of a query, kept in cache once found.
    bool GetServerURL(std::string_view templ, std::string& cache, std::string& out,
                      std::span<const std::string_view> extra = {});
    // The "URL" and "POST" answers, both kept once the address is found; a
    // missing "POST" is empty.
    bool GetServerURLAndPost(std::string_view templ, std::string& urlCache, std::string& outURL,
                             std::string& postCache, std::string& outPost,
                             std::span<const std::string_view> extra = {});
    bool GetTitresQuoteScriptURL(std::string& out);
    bool GetTitresInfosScriptURL(std::string& out);
    // The phone application's service: a new key and the acknowledgement
    // (asked each time), the upload and web addresses for a key (kept).
    bool GetPhoneKey(std::string& out);
    bool GetPhoneAck(std::string& out);
    bool GetPhoneFTPURL(std::string& out, std::string_view key);
    bool GetPhonePostURL(std::string& outURL, std::string& outPost, std::string_view key);
    // A form POST through the service's connection; error as the connection gives it.
    bool PostToServer(const std::string& url, std::string_view body, std::string& error);
    // What the documents ask of the outside world.
    QLMUserLinks& GetUserLinks();
    // Asks the platform to show a web page; false: this platform does not.
    virtual bool OpenURL(const std::string&) { return false; }
    void SetAssistants(QLMContainerAssistants* assistants) { fAssistants = assistants; }
    QLMContainerAssistants& GetAssistants() const { return *fAssistants; }
    // What the group's commands open (choosers, details, assistants).
    QLMUserCommandHooks& GetUserCommandHooks();
    // The record dialogs of the groups made from now on (not owned).
    void SetUserRecordDialogs(QLMUserRecordDialogs* dialogs) { fRecordDialogs = dialogs; }
    QLMUserRecordDialogs* GetUserRecordDialogs() const { return fRecordDialogs; }

    // --- Main windows
    QLMMainWindow* OpenMainWindow() override;
    void AddMainWindow(QLMMainWindow* window) override;
    void RemoveMainWindow(QLMMainWindow* window) override;
    const std::vector<QLMMainWindow*>& GetMainWindows() const { return fMainWindows; }
    void ShowDocumentItemInWindows(int16_t itemId);
    void ShowStartPage();
    void ShowSupportInfos();

    // --- Documents (see QLMContainerDocuments.cpp)
    // An open-file request: dispatch by signature; false for another type.
    bool OpenFile(const CPFileSpec& file) override;
    bool OpenGroup(const CPFileSpec& file, bool show, bool flag) override;
    // The group document of a file, or null (locked, a declined conversion, another type).
    virtual std::unique_ptr<QLMUserPreferences> NewGroupFromFile(const CPFileSpec& file, bool& isNew);
    void CloseGroup();
    QLMUserPreferences* GetGroup() const;
    void OpenLastGroup() override;
    // The same, answering whether a group was opened; raises a bare 0 after a reported failure.
    bool OpenLastGroupResult();
    bool OpenLastGroupOrAssistant();
    void OpenExampleGroup(int16_t which) override;
    bool OpenExampleGroupResult(int16_t which);
    bool ChooseGroupFile();
    void NewSocieteFile();
    bool CreateSociete(const CPFileSpec& file);
    bool OpenCompte(const CPFileSpec& file, QLMCompte*& out, bool show);
    bool OpenCompteFile(const CPFileSpec& file, bool show);
    bool ChooseAndOpenCompte();
    bool CreateCompte(QLMCompte*& out, bool flag, const CPFileSpec& file);
    bool NewCompteFile(QLMCompte*& out, bool flag);
    bool CreateStandaloneCompte(QLMCompte*& out, bool flag, const CPFileSpec& file);
    bool NewStandaloneCompteFile(QLMCompte*& out);
    void AddRecentGroup(QLMUserPreferences& group);
    void NoteRecentFile(const CPFileSpec& file);
    void ClearRecentFiles();
    void FillRecentGroups(std::vector<CPFileSpec>& out) override;
    void ClearRecentGroups() override { ClearRecentFiles(); }
    void ForgetRecentGroup(const CPFileSpec& file) override;
    bool CopyFileReporting(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name);
    bool ReplaceFileReporting(const CPFileSpec& target, const CPFileSpec& replacement);
    bool DeleteFileReporting(const CPFileSpec& file);
    bool CopyFile(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name);
    bool MoveFileToFolderOf(const CPFileSpec& file, const CPFileSpec& other);
    bool ReplaceFile(const CPFileSpec& target, const CPFileSpec& replacement);
    bool DeleteFile(const CPFileSpec& file);

    // --- New companies made from files (see QLMContainerStarter.cpp)
    // The company folder at the destination with the starter group and the
    // chosen starter accounts (kind 0 company, 1 liberal profession).
    bool CreateGroupFromStarter(const CPFileSpec& destination, const QLMStarterChoices& choices, int16_t kind);
    // A company folder at the destination whose group makes one account of
    // every ".qif" file beside the source.
    bool ImportQIFFolderAsGroup(const CPFileSpec& source, const CPFileSpec& destination);
    // A company folder at the destination whose group imports the exchange file.
    bool ImportFileAsGroup(const CPFileSpec& source, const CPFileSpec& destination);

    // --- Open accounts
    // Appends the account and sends 'CONT' 6; false when it was there already.
    bool AddCompte(QLMCompte& compte);
    // Removes the account and sends 'CONT' 7 when it was there.
    void RemoveCompte(QLMCompte& compte);
    int32_t CountOpenRudavar() const override { return int32_t(fComptes.size()); }
    QLMMainWindowCompte* GetOpenCompteAt(int32_t index) const override;
    QLMCompte* GetOpenCompteDocumentAt(int32_t index) const;
    bool FindOpenCompte(QLMCompte*& out, const CPFileSpec& file) const;
    // 'CONT' 4, every open account deleted, 'CONT' 5.
    void CloseAllRudavar() override;
    // The same for the accounts whose operation list is not open.
    void CloseHiddenRudavar();
    // 'CONT' 8 with the account's face.
    void BroadcastShowDocument(QLMCompte& compte);
    QLMMainWindowCompte* FaceOf(QLMCompte& compte) const;

    // --- Application windows (see QLMContainerWindows.cpp). A window of
    // display 1014 keeps position 1, which stays empty when it goes.
    int32_t CountWindows() const { return int32_t(fWindows.size()); }
    // 1-based; null for an empty first position.
    QLMWindow* GetWindowAt(int32_t index) const;
    void AddWindow(QLMWindow* window);
    void RemoveWindow(QLMWindow* window);
    // Kills every window, first position first.
    void CloseAllWindows();
    void SetFrontWindow(QLMWindow* window) { fFrontWindow = window; }
    void ClearFrontWindow(QLMWindow* window);
    QLMWindow* GetFrontWindow() const { return fFrontWindow; }
    // The window commands of a window kind (command 100 of previews): this
    // application has none, so they answer disabled and do nothing.
    bool GetWindowCommandStatus(int16_t /*windowKind*/, CPCommandID /*command*/) const { return false; }
    void DoWindowCommand(int16_t /*windowKind*/, CPCommandID /*command*/) {}
    // A window's title changed: nothing follows titles here.
    void WindowTitleChanged(QLMWindow& /*window*/) {}
    bool HasVisibleWindows() const { return CountVisibleWindows() > 0; }
    int32_t CountVisibleWindows() const;
    // Brings every window back near the top left corner of the main screen.
    void GatherWindows();

    // --- Small notes: one note window for each (owner, type, id, value).
    // Brings the note to the front when it is open, else opens it; false
    // only when the window cannot be made.
    bool OpenSmallNote(QLMSmallNoteHandler& owner, OSType type, uint32_t id, uint32_t value, int16_t value16,
                       ConstStringPtr title, const QLMSmallNoteText& text, const QLMSmallNoteInfos& infos,
                       QLMSmallNote*& out);
    bool FindSmallNote(QLMSmallNoteHandler& owner, OSType type, uint32_t id, uint32_t value,
                       QLMSmallNote** out = nullptr) const;
    int32_t CountSmallNotes() const { return int32_t(fSmallNotes.size()); }
    // The note window closes after an edit, or unchanged: its entry goes and
    // its owner is told. False when the note has no entry.
    bool SmallNoteChanged(QLMSmallNote* note, const QLMSmallNoteText& text, const QLMSmallNoteInfos& infos);
    bool SmallNoteClosed(QLMSmallNote* note);
    // The note's text and frame to its document; the note stays open.
    bool SmallNoteSaved(QLMSmallNote* note, const QLMSmallNoteText& text, const QLMSmallNoteInfos& infos);
    // These end note windows without telling their owners.
    void CloseSmallNotesOf(QLMSmallNoteHandler& owner);
    void CloseSmallNotesOfType(QLMSmallNoteHandler& owner, OSType type);
    // What was typed in the owner's notes of a type handed to it.
    void SaveSmallNotesOfType(QLMSmallNoteHandler& owner, OSType type);
    bool CloseSmallNote(QLMSmallNoteHandler& owner, OSType type, uint32_t id, uint32_t value);
    bool DeleteSmallNote(QLMSmallNoteHandler& owner, OSType type, uint32_t id, uint32_t value);

    // --- Object model: the folder properties ('App\xC4' ... 'Htm\xC4'),
    // each answering the folder's or file's path.
    CPModelObject& GetApplicationModelObject();
    // The application itself; false when it is not known.
    virtual bool GetApplicationFile(CPFileSpec&) const { return false; }

    // --- Folders
    virtual bool GetModelsFolder(CPFileSpec& out) const;
    virtual bool GetExamplesFolder(CPFileSpec& out) const;
    bool GetDocumentationFolder(CPFileSpec& out) const override;
    virtual bool GetHtmlDocFolder(CPFileSpec& out) const;
    // The subfolder of the models folder of a type (1 to 21); whether it exists.
    bool GetAppFolder(int16_t type, CPFileSpec& out) const;
    // The help book's folder; false when there is none.
    virtual bool GetHelpBookFolder(CPFileSpec&) const { return false; }
    bool GetHelpBookFile(std::string_view name, CPFileSpec& out) const;
    // A relative path of plain names ("/"-separated) inside the help folder.
    bool GetHelpFileForPath(std::string_view path, CPFileSpec& out) const;
    std::string GetHelpURLForPath(std::string_view path) const override;

    // --- Commands: the current group's first, then the application's own.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    const PlacementEmprunt& GetLoanRecord() const { return fLoan; }
    virtual void OpenPreferences();
    // The guide of that name in the documentation folder, with its application.
    void OpenGuidePDF(std::string_view name);
    bool GuideExists(std::string_view name) const;

    // --- What the main windows ask
    QLMMainWindowGroup* GetCurrentGroup() const override;
    QLMMainWindowPreferences& GetGlobalPreferences() override;
    const QLMDisplayMakers& GetDisplayMakers() const override { return fMakers; }
    QLMDisplayMakers& GetDisplayMakers() { return fMakers; }

    // The container as the documents see it.
    QLMUserContainer& GetUserContainer();
    QLMCompteContainer& GetCompteContainer();

protected:
    // The platform's answers: the type code of a file and whether another
    // program has it open for writing.
    virtual OSType GetFileType(const CPFileSpec& file) const = 0;
    virtual bool IsFileInUse(const CPFileSpec& file) const = 0;
    // The documents of the file format: a group on a file, an account on a file.
    virtual std::unique_ptr<QLMUserPreferences> MakeGroup(const CPFileSpec& file) = 0;
    virtual std::unique_ptr<QLMCompte> MakeCompte(const CPFileSpec& file, bool standalone) = 0;
    // Opens a made account (creating its file with create).
    virtual void OpenCompteDocument(QLMCompte& compte, bool create) = 0;

    CPFileSpec fModelsFolder{};
    CPFileSpec fExamplesFolder{};
    CPFileSpec fDocumentationFolder{};

private:
    class Documents;
    friend class Documents;

    void Broadcast(int32_t number, void* face, void* document);
    void InstallGroup(std::unique_ptr<QLMUserPreferences> group);
    bool OpenNewGroup(std::unique_ptr<QLMUserPreferences> group, bool isNew, bool flag, bool show);
    bool ReopenPrevious(const CPFileSpec& previous, bool hadPrevious);
    bool OpenCompteOfGroup(const CPFileSpec& file, QLMCompte*& out, bool show);
    bool CreateCompteFile(QLMCompte*& out, bool flag, const CPFileSpec& file, bool standalone);
    bool AskCompteFile(CPFileSpec& out);
    bool DeleteExistingAt(const CPFileSpec& file);
    // What keeps a new company from its place.
    enum class PlaceBlocker { kNone, kFile, kFolder };
    // A file at the place is deleted; a folder only when keepFolder is off and
    // it is empty: a company folder never takes the user's files with it.
    static PlaceBlocker ClearCompanyPlace(const CPFileSpec& place, bool keepFolder);
    // The company folder and those above it; false, said to the user, when it cannot be made.
    static bool MakeCompanyFolder(const CPFileSpec& place);
    // The group file inside a company folder: the folder's name, ".soc" added
    // when it has no extension.
    static bool GetCompanyGroupFile(const CPFileSpec& folder, CPFileSpec& out);
    bool PrepareImportFolder(const CPFileSpec& destination, CPFileSpec& groupFile);
    void CloseAccountsOf(const std::vector<QLMCompte*>& comptes);
    void RunLoan(PlacementEmprunt& record);

    void HandleUpdateReply(std::string_view reply, bool forced);

    struct SmallNoteEntry {
        QLMSmallNoteHandler* owner;
        OSType type;
        uint32_t id;
        uint32_t value;
        int16_t value16;
        QLMSmallNote* note;
    };
    // Takes the entries that match out of the list, then deletes their notes.
    void EndSmallNotes(const std::function<bool(const SmallNoteEntry&)>& match);
    std::vector<SmallNoteEntry>::iterator FindSmallNoteEntry(const QLMSmallNote* note);

    // False for a handled command that cannot run here (its assistant is not
    // installed, its guide or service is missing, it has nothing to do).
    bool CanRun(CPCommandID command) const;
    // Whether the current group's handler answers the command.
    bool AnsweredByGroup(CPCommandID command) const;
    // Copies the example's folder into the user's documents folder (a numbered
    // name when one is there); the copy of the example's file.
    static bool CopyExampleToDocuments(const CPFileSpec& example, CPFileSpec& copy);
    bool FindGuide(std::string_view name, CPFileSpec& guide) const;
    static std::string_view GuideName(CPCommandID command);

    std::string fServiceBase;
    std::string fVersion;
    QLMWebLinkHosts fWebLinkHosts;
    std::unique_ptr<QLMServerConnection> fConnection;
    std::string fDevisesScriptURL;
    std::string fTitresQuoteScriptURL;
    std::string fTitresInfosScriptURL;
    std::string fPhoneFTPURL;
    std::string fPhonePostURL;
    std::string fPhonePostForm;
    std::unique_ptr<QLMUserLinks> fLinks;
    std::unique_ptr<QLMUserCommandHooks> fCommandHooks;
    bool fReady = false;
    bool fQuitting = false;
    std::vector<QLMMainWindow*> fMainWindows;
    std::vector<QLMCompte*> fComptes;
    std::vector<std::unique_ptr<QLMContainerCompteFace>> fFaces;
    std::unique_ptr<QLMUserPreferences> fGroup;
    std::unique_ptr<QLMContainerGroupFace> fGroupFace;
    std::unique_ptr<QLMGlobalPreferences> fPreferences;
    std::unique_ptr<Documents> fDocuments;
    QLMContainerAssistants fNoAssistants;
    QLMContainerAssistants* fAssistants = &fNoAssistants;
    QLMUserRecordDialogs* fRecordDialogs = nullptr;
    PlacementEmprunt fLoan;
    QLMDisplayMakers fMakers;
    std::vector<QLMWindow*> fWindows;
    QLMWindow* fFrontWindow = nullptr;
    std::vector<SmallNoteEntry> fSmallNotes;
    std::unique_ptr<QLMContainerModelObject> fModelObject;
};

// The running container, set by its start.
extern QLMContainer* gApplication;

// The folders beside the application: "Modèles", "Exemples", "Documentation"
// (with "Documentation HTML") of the data folder; file types by name and
// locks of the document files of this platform.
class QLMMacContainer : public QLMContainer {
public:
    // appFolder: the folder that holds the application's data folders (may
    // be empty); helpFolder: the installed help pages (UTF-8, may be empty).
    QLMMacContainer(const CPFileSpec& appFolder, std::string_view helpFolder);
    bool GetHtmlDocFolder(CPFileSpec& out) const override;
    bool GetHelpBookFolder(CPFileSpec& out) const override;
    bool GetApplicationFile(CPFileSpec& out) const override;

protected:
    OSType GetFileType(const CPFileSpec& file) const override;
    bool IsFileInUse(const CPFileSpec& file) const override;

    CPFileSpec fAppFolder{};
    CPFileSpec fHelpFolder{};
};

// The documents of the current file format: company files and account files.
class QLM6Container : public QLMMacContainer {
public:
    using QLMMacContainer::QLMMacContainer;

protected:
    std::unique_ptr<QLMUserPreferences> MakeGroup(const CPFileSpec& file) override;
    std::unique_ptr<QLMCompte> MakeCompte(const CPFileSpec& file, bool standalone) override;
    void OpenCompteDocument(QLMCompte& compte, bool create) override;
};
