// Opening, creating and closing the group and the accounts.
#include "app/QLMContainer.h"

#include "account/QLMCompte.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMGlobalPreferences.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "platform/CPDesktopRecentFiles.h"
#include "platform/CPPreferences.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The signatures OpenFile sorts files by. A personal file can become the group too, but
// NewGroupFromFile asks the user first.
constexpr OSType kCompanyType = CPFourCC("SOC3");
constexpr OSType kPersonalType = CPFourCC("USR3");
constexpr OSType kCompteType = CPFourCC("CPT3");

// 351 and 258 are message lists; the other numbers are items in them, the first four used with
// kGroupErrors, the last two with kLibErrors.
constexpr int16_t kGroupErrors = 351;
constexpr int16_t kGroupInUse = 19;
constexpr int16_t kCannotOpenGroup = 3;
constexpr int16_t kNoGroupForCompte = 6;
constexpr int16_t kCompteInUse = 20;
constexpr int16_t kLibErrors = 258;
constexpr int16_t kGenericError = 1;
constexpr int16_t kCannotCreateFolder = 23;

// Two files on disk are compared by identity, so a link or another spelling of the path still
// matches. When either is missing, only the normalised text is left to compare: "a/./x.soc" and
// "a/b/../x.soc" both become "a/x.soc".
bool SameFile(const CPFileSpec& a, const CPFileSpec& b)
{
    const fs::path pa = CPFileSpecToUTF8Path(a);
    const fs::path pb = CPFileSpecToUTF8Path(b);
    std::error_code ec;
    if (fs::exists(pa, ec) && fs::exists(pb, ec))
        return fs::equivalent(pa, pb, ec);
    return pa.lexically_normal() == pb.lexically_normal();
}

// An error for the user: code 0 nothing, code 1 the message alone, any other
// code "Erreur : " with the code and the message. The message is the
// exception's own, the fixed text for a bare code or any other error.
// codeOneAlone off: a CPException shows its code whatever it is.
void ReportError(std::exception_ptr error, int16_t list, int16_t item, bool codeOneAlone = true)
{
    Str255 fixed;
    CPGetIndString(list, item, fixed);
    try {
        // Thrown again so that the catch clauses can sort it by type. The pointer must not be
        // null, which holds for std::current_exception() inside a handler.
        std::rethrow_exception(error);
    } catch (const CPException& e) {
        if (e.GetCode() == 0)
            return;
        if (e.GetCode() == 1 && codeOneAlone)
            CPShowAlert(e.GetMessage());
        else
            CPShowErrorAlert(e.GetCode(), e.GetMessage());
    } catch (CPErrorCode code) {
        if (code == 0)
            return;
        // codeOneAlone plays no part for a bare code: 1 shows the fixed text without a number
        // either way.
        if (code == 1)
            CPShowAlert(fixed);
        else
            CPShowErrorAlert(code, fixed);
    } catch (...) {
        CPShowAlert(fixed);
    }
}

// Tells the program's own errors, CPException and CPErrorCode, from other exceptions. OpenGroup
// uses it to stay quiet about the others.
bool IsReportable(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CPException&) {
        return true;
    } catch (CPErrorCode) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

QLMUserPreferences* QLMContainer::GetGroup() const { return fGroup.get(); }

// Null while no group is open, except during the kQLMGroupClosed broadcast, when it still gives
// the face, already detached.
QLMMainWindowGroup* QLMContainer::GetCurrentGroup() const { return fGroupFace.get(); }

// ---------------------------------------------------------------- by signature

bool QLMContainer::OpenFile(const CPFileSpec& file)
{
    OSType type = 0;
    // A file whose signature cannot be read counts as not handled, not as an error to show.
    try {
        type = GetFileType(file);
    } catch (...) {
        return false;
    }
    // True means the signature was recognised, not that the document opened: the results of
    // OpenCompteFile and OpenGroup are dropped.
    if (type == kCompteType) {
        OpenCompteFile(file, true);
        return true;
    }
    if (type == kCompanyType || type == kPersonalType) {
        OpenGroup(file, true, false);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the group

std::unique_ptr<QLMUserPreferences> QLMContainer::NewGroupFromFile(const CPFileSpec& file, bool& isNew)
{
    // A null result means there is nothing to open: the file is in use, the user said no, or the
    // signature is neither of the two group types. Of these only the first shows an alert.
    isNew = false;
    if (CPFileExists(file)) {
        if (IsFileInUse(file)) {
            CPShowAlertFromList(kGroupErrors, kGroupInUse);
            return nullptr;
        }
        const OSType type = GetFileType(file);
        if (type == kCompanyType)
            return MakeGroup(file);
        if (type == kPersonalType) {
            Str255 question;
            Str255 name;
            GetAppListString(603, 7, question);
            CPGetFileName(file, name, true);
            CPReplaceParam(question, '1', name);
            if (!CPAskYesNo(question))
                return nullptr;
            return MakeGroup(file);
        }
        return nullptr;
    }
    // A missing file is not an error but a group to create; CreateSociete relies on this, passing
    // a file name inside the folder it has just made.
    isNew = true;
    return MakeGroup(file);
}

void QLMContainer::InstallGroup(std::unique_ptr<QLMUserPreferences> group)
{
    // fGroup owns the group and gUserPreferences is a bare pointer to the same object, so the two
    // change together: the code that resets fGroup clears the global too.
    fGroup = std::move(group);
    gUserPreferences = fGroup.get();
}

// Opens a built group; on success it is the current group, 'CONT' 1 is sent
// and the file is noted as recent.
bool QLMContainer::OpenNewGroup(std::unique_ptr<QLMUserPreferences> group, bool isNew, bool flag, bool show)
{
    // Installed before Open, so whatever Open reaches finds gUserPreferences already pointing at
    // the new group. If Open throws, both are undone below.
    InstallGroup(std::move(group));
    try {
        fGroup->Open(isNew, flag, true, show, true);
    } catch (...) {
        ReportError(std::current_exception(), kGroupErrors, kCannotOpenGroup);
        fGroup.reset();
        gUserPreferences = nullptr;
        return false;
    }
    // The face refers to *fGroup: it is made only once the group is open, and CloseGroup detaches
    // it before the group goes.
    fGroupFace = std::make_unique<QLMContainerGroupFace>(*fGroup);
    // Without a capture the lambda can serve as a plain callback; the container travels as the
    // context pointer and is cast back.
    fGroupFace->SetFaceFinder([](void* context, QLMCompte& compte) {
        return static_cast<QLMContainer*>(context)->FaceOf(compte);
    }, this);
    Broadcast(kQLMGroupOpened, fGroupFace.get(), fGroup.get());
    AddRecentGroup(*fGroup);
    // OpenLastGroupResult reads this file back. A copy of the example is remembered like any other
    // group.
    if (fPreferences) {
        CPFileSpec spec;
        fGroup->GetFileSpec(spec);
        fPreferences->SetLastGroupFile(spec);
    }
    return true;
}

// The previous group again, quietly, when the new one could not be opened.
bool QLMContainer::ReopenPrevious(const CPFileSpec& previous, bool hadPrevious)
{
    // False whatever happens here: the caller asked for another file, and that one is not open. An
    // error below leaves no group at all and shows nothing.
    if (!hadPrevious)
        return false;
    try {
        // MakeGroup directly rather than NewGroupFromFile, so the user is not asked again about a
        // personal file that was already accepted.
        std::unique_ptr<QLMUserPreferences> group = MakeGroup(previous);
        InstallGroup(std::move(group));
        fGroup->Open(false, false, true, true, true);
        fGroupFace = std::make_unique<QLMContainerGroupFace>(*fGroup);
        fGroupFace->SetFaceFinder([](void* context, QLMCompte& compte) {
            return static_cast<QLMContainer*>(context)->FaceOf(compte);
        }, this);
    } catch (...) {
        fGroupFace.reset();
        fGroup.reset();
        gUserPreferences = nullptr;
    }
    return false;
}

bool QLMContainer::OpenGroup(const CPFileSpec& file, bool show, bool flag)
{
    if (!fGroup) {
        if (CPFileExists(file) && IsFileInUse(file)) {
            CPShowAlertFromList(kGroupErrors, kGroupInUse);
            return false;
        }
        bool isNew = false;
        std::unique_ptr<QLMUserPreferences> group;
        try {
            group = NewGroupFromFile(file, isNew);
        } catch (...) {
            return false;
        }
        return group && OpenNewGroup(std::move(group), isNew, flag, show);
    }
    CPFileSpec previous;
    // Noted now, because CloseGroup destroys the object that knows it.
    fGroup->GetFileSpec(previous);
    // Asking for the group that is already open returns before CloseGroup, so its accounts stay
    // open.
    if (SameFile(previous, file)) {
        fGroup->NotifyReopened();
        return true;
    }
    std::unique_ptr<QLMUserPreferences> group;
    bool isNew = false;
    if (CPFileExists(file) && IsFileInUse(file)) {
        CPShowAlertFromList(kGroupErrors, kGroupInUse);
    } else {
        try {
            // The new group is built while the old one is still installed; it becomes current only
            // in OpenNewGroup, after CloseGroup.
            group = NewGroupFromFile(file, isNew);
        } catch (...) {
            if (IsReportable(std::current_exception()))
                ReportError(std::current_exception(), kGroupErrors, kCannotOpenGroup);
            group.reset();
        }
    }
    // Reached with or without a new group. When group is null, because the file was in use,
    // refused or could not be loaded, the old group is closed all the same and then built again
    // from its file.
    CloseGroup();
    if (group && OpenNewGroup(std::move(group), isNew, false, show))
        return true;
    return ReopenPrevious(previous, true);
}

void QLMContainer::CloseGroup()
{
    if (!fGroup)
        return;
    // Its open accounts close with it, as they do when the program quits: an account reaches its group through
    // its lists, its sums and its commands, and never a group that has gone.
    std::vector<QLMCompte*> ofGroup;
    // Accounts whose group is another one, or none, stay open. The matches are gathered first
    // because closing deletes accounts, which must not happen while this loop walks fComptes.
    const QLMCompteGroup* group = fGroup.get();
    for (QLMCompte* compte : fComptes)
        if (compte->GetGroup() == group)
            ofGroup.push_back(compte);
    if (!ofGroup.empty())
        CloseAccountsOf(ofGroup);
    // The balances the settings send on their own when the accounts close; a failure only beeps.
    fGroup->SendSoldesIfEnabled();
    // Listeners are told while the group and its face both still exist. The face is then cut from
    // the group before the group is destroyed.
    Broadcast(kQLMDocumentClosing, fGroupFace.get(), fGroup.get());
    if (fGroupFace)
        fGroupFace->Detach();
    fGroup.reset();
    if (gUserPreferences && !fGroup)
        gUserPreferences = nullptr;
    // The group is gone, hence the null arguments. The face is released only afterwards, so a
    // listener that kept the pointer from kQLMGroupOpened does not hold a deleted object during
    // this call.
    Broadcast(kQLMGroupClosed, nullptr, nullptr);
    fGroupFace.reset();
}

bool QLMContainer::OpenLastGroupResult()
{
    CPFileSpec file;
    bool opened = false;
    try {
        // The remembered file comes first, then a question to the user; with neither, the result
        // is false.
        bool known = fPreferences && fPreferences->GetLastGroupFile(file);
        if (!known && fPreferences)
            known = fPreferences->AskGroupFile(file);
        if (!known)
            return false;
        opened = OpenGroup(file, true, false);
    } catch (...) {
        ReportError(std::current_exception(), kGroupErrors, kCannotOpenGroup);
        // The error has been through ReportError, so only code 0 goes on: ReportError shows
        // nothing for it, and OpenLastGroup absorbs it.
        CPThrowCode(0);
    }
    return opened;
}

void QLMContainer::OpenLastGroup()
{
    try {
        OpenLastGroupResult();
    } catch (CPErrorCode) {
    }
}

bool QLMContainer::OpenLastGroupOrAssistant()
{
    try {
        // Without a remembered group the assistant runs in place of the file question; whether it
        // succeeded is read from fGroup afterwards.
        if (fPreferences && fPreferences->HasLastGroup())
            return OpenLastGroupResult();
        fAssistants->RunNewRudavarAssistant(*this);
        return fGroup != nullptr;
    } catch (CPErrorCode code) {
        // Code 0 stands for an error already dealt with, as thrown by OpenLastGroupResult, and
        // goes on unchanged.
        if (code == 0)
            throw;
        ReportError(std::current_exception(), kGroupErrors, kCannotOpenGroup);
    } catch (...) {
        ReportError(std::current_exception(), kGroupErrors, kCannotOpenGroup);
    }
    CPThrowCode(0);
}

bool QLMContainer::CopyExampleToDocuments(const CPFileSpec& example, CPFileSpec& copy)
{
    CPFileSpec folder;
    CPFileSpec documents;
    if (!CPGetParentFolder(example, folder) || !CPGetDocumentsFolder(documents) || !CPCreateFolder(documents))
        return false;
    // The example's folder under the example's name, numbered after the copies already there.
    const std::string base = CPGetUTF8FileName(example, false);
    const fs::path place = CPFileSpecToUTF8Path(documents);
    std::string name = base;
    std::error_code error;
    // Takes the first free name: "Atelier", then "Atelier 2", "Atelier 3". If exists fails it
    // gives false, which ends the loop as well.
    for (int n = 2; fs::exists(place / name, error); ++n)
        name = base + " " + std::to_string(n);
    CPFileSpec target;
    Str255 folderName;
    CPUTF8StringToPString(name, folderName);
    if (!CPUTF8PathToFileSpec((place / name).string(), target) || !CPCopyFolder(folder, documents, folderName)) {
        // The loop stopped because it found nothing under this name, so what is removed is what
        // the failed copy left behind.
        fs::remove_all(place / name, error);
        return false;
    }
    // Only the folder takes the number; the group file inside keeps the example's own name, as in
    // "Atelier 2/Atelier.soc".
    return CPMakeFileSpecInFolderUTF8(target, CPGetUTF8FileName(example, true), copy) && CPFileExists(copy);
}

bool QLMContainer::OpenExampleGroupResult(int16_t which)
{
    try {
        CPFileSpec file;
        if (!fPreferences || !fPreferences->GetExampleGroupFile(which, file))
            return false;
        // The installed example stays as shipped: the user works on a copy of it.
        CPFileSpec copy;
        if (!CopyExampleToDocuments(file, copy)) {
            CPShowAlertFromList(kLibErrors, kGenericError);
            return false;
        }
        return OpenGroup(copy, false, false);
    } catch (...) {
        // Same convention as OpenLastGroupResult: the error is reported here, then code 0 goes to
        // the caller, which OpenExampleGroup absorbs.
        ReportError(std::current_exception(), kGroupErrors, kCannotOpenGroup);
    }
    CPThrowCode(0);
}

void QLMContainer::OpenExampleGroup(int16_t which)
{
    try {
        OpenExampleGroupResult(which);
    } catch (CPErrorCode) {
    }
}

bool QLMContainer::ChooseGroupFile()
{
    Str255 message;
    GetAppListString(407, 2, message);
    // Both group signatures are offered; choosing a personal file leads to the question in
    // NewGroupFromFile.
    const OSType types[] = {kCompanyType, kPersonalType};
    CPFileSpec file;
    if (!CPAskFileToOpen(message, nullptr, types, 2, file))
        return false;
    return OpenGroup(file, true, false);
}

void QLMContainer::NewSocieteFile()
{
    Str255 message;
    Str255 name;
    GetAppListString(407, 1, message);
    GetAppListString(359, 1, name);
    CPFileSpec file;
    // The chosen place becomes a folder, not a file: CreateSociete puts the group file inside it.
    if (CPAskFileToSave(message, name, nullptr, kCompanyType, file))
        CreateSociete(file);
}

QLMContainer::PlaceBlocker QLMContainer::ClearCompanyPlace(const CPFileSpec& place, bool keepFolder)
{
    // A file at the place is deleted outright, a folder only when it is empty; one with contents
    // is left alone and returned as the blocker. With keepFolder an existing folder is accepted as
    // it is.
    if (CPFileExists(place))
        return CPDeleteFile(place) ? PlaceBlocker::kNone : PlaceBlocker::kFile;
    if (!keepFolder && CPFolderExists(place)) {
        std::error_code ec;
        // is_empty gives false on an error too, so a folder that cannot be read counts as not
        // empty.
        if (!fs::is_empty(CPFileSpecToUTF8Path(place), ec) || ec || !CPDeleteFolder(place))
            return PlaceBlocker::kFolder;
    }
    return PlaceBlocker::kNone;
}

bool QLMContainer::MakeCompanyFolder(const CPFileSpec& place)
{
    std::error_code ec;
    // create_directories also returns false, with ec clear, when the folder is already there; only
    // false together with an error is a failure.
    if (!fs::create_directories(CPFileSpecToUTF8Path(place), ec) && ec) {
        CPShowAlertFromList(kLibErrors, kCannotCreateFolder);
        return false;
    }
    return true;
}

bool QLMContainer::GetCompanyGroupFile(const CPFileSpec& folder, CPFileSpec& out)
{
    // The group file is named after its folder: "Atelier" gives "Atelier/Atelier.soc", and a
    // folder already called "Atelier.soc" gives "Atelier.soc/Atelier.soc".
    std::string name = CPGetUTF8FileName(folder, true);
    if (fs::path(name).extension().empty())
        name += ".soc";
    // A false answer is let through as long as the spec was filled in, since the file need not
    // exist yet: CreateSociete asks for it before the group is made.
    return CPMakeFileSpecInFolderUTF8(folder, name, out) || !CPFileSpecIsEmpty(out);
}

bool QLMContainer::DeleteExistingAt(const CPFileSpec& file)
{
    // Turns the blocker into its alert. A place with nothing in it gives true as well.
    switch (ClearCompanyPlace(file, false)) {
    case PlaceBlocker::kFile:
        CPShowAlertFromList(kLibErrors, 21);
        return false;
    case PlaceBlocker::kFolder:
        CPShowAlertFromList(kLibErrors, 22);
        return false;
    case PlaceBlocker::kNone:
        break;
    }
    return true;
}

bool QLMContainer::CreateSociete(const CPFileSpec& file)
{
    if (!DeleteExistingAt(file))
        return false;
    if (!MakeCompanyFolder(file))
        return false;
    CPFileSpec groupFile;
    if (!GetCompanyGroupFile(file, groupFile))
        return false;
    // The folder has just been made, so the group file does not exist and NewGroupFromFile marks
    // the group as new. A group open until now is closed by this call.
    if (!OpenGroup(groupFile, true, false) || !fGroup)
        return false;
    // Runs on the installed group, so it has to come after OpenGroup; its outcome does not change
    // the result.
    fAssistants->RunNewGroupAssistant(*fGroup);
    return true;
}

// ---------------------------------------------------------------- accounts

bool QLMContainer::OpenCompte(const CPFileSpec& file, QLMCompte*& out, bool show)
{
    out = nullptr;
    // An account needs its group, so the last one is opened first. The result is not looked at, as
    // OpenCompteOfGroup checks fGroup itself; an error leaves as code 0, which OpenCompteFile
    // catches.
    if (!fGroup)
        OpenLastGroupResult();
    return OpenCompteOfGroup(file, out, show);
}

bool QLMContainer::OpenCompteOfGroup(const CPFileSpec& file, QLMCompte*& out, bool show)
{
    QLMCompte* open = nullptr;
    // False with out set means the account was already open and has been shown, whatever the show
    // argument says. False with out null is a refusal or a failure.
    if (FindOpenCompte(open, file)) {
        open->Show();
        out = open;
        return false;
    }
    if (!fGroup) {
        CPShowAlertFromList(kGroupErrors, kNoGroupForCompte);
        return false;
    }
    if (CPFileExists(file) && IsFileInUse(file)) {
        CPShowAlertFromList(kGroupErrors, kCompteInUse);
        return false;
    }
    // A missing file or another signature is refused without an alert, unlike the cases above.
    if (!CPFileExists(file) || GetFileType(file) != kCompteType)
        return false;
    // Until release() below, the unique_ptr destroys the account if opening or showing it throws.
    std::unique_ptr<QLMCompte> compte;
    try {
        compte = MakeCompte(file, false);
        OpenCompteDocument(*compte, false);
        if (show)
            compte->Show();
    } catch (...) {
        // The last argument is off: a CPException of code 1 shows its number here, where a group's
        // error shows the message alone.
        ReportError(std::current_exception(), kLibErrors, kGenericError, false);
        return false;
    }
    // The desktop's recent files list it too; the program's own lists only groups.
    CPNoteDesktopRecentDocument(file);
    // The open list holds it from now on; closing deletes it.
    out = compte.release();
    return true;
}

bool QLMContainer::OpenCompteFile(const CPFileSpec& file, bool show)
{
    // The pointer is not passed on, so an account that was already open looks like a failure to
    // the caller: false in both cases.
    QLMCompte* compte = nullptr;
    try {
        return OpenCompte(file, compte, show);
    } catch (CPErrorCode) {
        return false;
    }
}

bool QLMContainer::ChooseAndOpenCompte()
{
    Str255 message;
    GetAppListString(407, 4, message);
    const OSType types[] = {kCompteType};
    CPFileSpec file;
    if (!CPAskFileToOpen(message, nullptr, types, 1, file))
        return false;
    const OSType type = GetFileType(file);
    if (type != kCompteType && type != CPFourCC("CPT5") && type != CPFourCC("CPT6"))
        return false;
    return OpenCompteFile(file, true);
}

bool QLMContainer::CreateCompteFile(QLMCompte*& out, bool, const CPFileSpec& file, bool standalone)
{
    // Shared by CreateCompte and CreateStandaloneCompte; the unnamed flag is accepted but not
    // read. Only a standalone account can be made without an open group.
    out = nullptr;
    if (!standalone && !fGroup) {
        CPShowAlertFromList(kGroupErrors, kNoGroupForCompte);
        return false;
    }
    // An existing file is deleted before the account is built; if that fails, the creation stops
    // here.
    if (CPFileExists(file) && !CPDeleteFile(file)) {
        CPShowAlertFromList(kLibErrors, 21);
        return false;
    }
    std::unique_ptr<QLMCompte> compte;
    try {
        compte = MakeCompte(file, standalone);
        OpenCompteDocument(*compte, true);
    } catch (...) {
        // For a CPException of code 1, a standalone account shows the message alone and a group's
        // account shows it with the number.
        ReportError(std::current_exception(), kLibErrors, kGenericError, standalone);
        return false;
    }
    out = compte.release();
    return true;
}

bool QLMContainer::CreateCompte(QLMCompte*& out, bool flag, const CPFileSpec& file)
{
    return CreateCompteFile(out, flag, file, false);
}

bool QLMContainer::CreateStandaloneCompte(QLMCompte*& out, bool flag, const CPFileSpec& file)
{
    return CreateCompteFile(out, flag, file, true);
}

bool QLMContainer::AskCompteFile(CPFileSpec& out)
{
    Str255 message;
    Str255 name;
    GetAppListString(407, 3, message);
    // A zero length byte makes an empty Pascal string, so no name is suggested.
    name[0] = 0;
    return CPAskFileToSave(message, name, nullptr, kCompteType, out);
}

bool QLMContainer::NewCompteFile(QLMCompte*& out, bool flag)
{
    out = nullptr;
    CPFileSpec file;
    // Cancelling the panel ends the expression before CreateCompte: the result is false and out
    // stays null.
    return AskCompteFile(file) && CreateCompte(out, flag, file);
}

bool QLMContainer::NewStandaloneCompteFile(QLMCompte*& out)
{
    out = nullptr;
    CPFileSpec file;
    return AskCompteFile(file) && CreateStandaloneCompte(out, false, file);
}

// ---------------------------------------------------------------- recent groups

void QLMContainer::AddRecentGroup(QLMUserPreferences& group)
{
    CPFileSpec file;
    group.GetFileSpec(file);
    NoteRecentFile(file);
}

void QLMContainer::NoteRecentFile(const CPFileSpec& file)
{
    CPFileSpec example;
    // The installed example is kept out of both lists; the copies OpenExampleGroup works on have
    // their own path and are listed.
    if (fPreferences && fPreferences->GetExampleGroupFile(1, example) && SameFile(example, file))
        return;
    CPNoteRecentDocument(file);
    CPNoteDesktopRecentDocument(file);
}

void QLMContainer::ClearRecentFiles() { CPClearRecentDocuments(); }

void QLMContainer::FillRecentGroups(std::vector<CPFileSpec>& out)
{
    // Filters only what is returned: a file that is missing now, or is not a company group, stays
    // in the stored list. Personal files are left out by their signature.
    out.clear();
    for (const CPFileSpec& file : CPGetRecentDocuments())
        if (CPFileExists(file) && GetFileType(file) == kCompanyType)
            out.push_back(file);
}

void QLMContainer::ForgetRecentGroup(const CPFileSpec& file)
{
    std::vector<CPFileSpec> kept = CPGetRecentDocuments();
    // SameFile falls back on the path for a file that no longer exists, so a vanished entry can be
    // forgotten too.
    std::erase_if(kept, [&file](const CPFileSpec& recent) { return SameFile(recent, file); });
    // Noted back oldest first, the order stays.
    CPClearRecentDocuments();
    // With A, B, C listed newest first, the notes go C, B, A, which puts A back at the front.
    for (auto recent = kept.rbegin(); recent != kept.rend(); ++recent)
        CPNoteRecentDocument(*recent);
}

// ---------------------------------------------------------------- file helpers

bool QLMContainer::CopyFile(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name)
{
    if (!CPFileExists(file) || !CPCopyFileToFolder(file, folder, name))
        return false;
    // A document keeps its resources and alias records in side files named
    // after it: the copy takes them, under its own name.
    for (const char* suffix : {".rsrc", ".alias.rsrc"}) {
        // For "Ventes.cpt" copied as "Achats.cpt", "Ventes.cpt.rsrc" becomes "Achats.cpt.rsrc". A
        // side file that does not exist is passed over; one that fails to copy makes the whole
        // result false, with the main file already copied.
        CPFileSpec side = file;
        const CPPString text(suffix);
        if (!CPFileSpecAppendToName(side, text.GetPtr()) || !CPFileExists(side))
            continue;
        CPPString sideName(name);
        sideName.Append(suffix);
        if (!CPCopyFileToFolder(side, folder, sideName.GetPtr()))
            return false;
    }
    return true;
}

bool QLMContainer::MoveFileToFolderOf(const CPFileSpec& file, const CPFileSpec& other)
{
    // The second file serves only to name the destination folder.
    CPFileSpec folder;
    return CPFileExists(file) && CPGetParentFolder(other, folder) && CPMoveFileToFolder(file, folder);
}

bool QLMContainer::ReplaceFile(const CPFileSpec& target, const CPFileSpec& replacement)
{
    return CPFileExists(target) && CPFileExists(replacement) && CPReplaceFile(target, replacement);
}

bool QLMContainer::DeleteFile(const CPFileSpec& file) { return CPFileExists(file) && CPDeleteFile(file); }

bool QLMContainer::CopyFileReporting(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name)
{
    // A missing source raises the alert too, since CopyFile gives false for it; the two reporting
    // methods below stay quiet about missing files.
    if (CopyFile(file, folder, name))
        return true;
    CPShowAlertFromList(kLibErrors, kGenericError);
    return false;
}

bool QLMContainer::ReplaceFileReporting(const CPFileSpec& target, const CPFileSpec& replacement)
{
    // Checked here rather than through ReplaceFile, whose single false would not tell a missing
    // file, which is quiet, from a failed replacement, which is shown.
    if (!CPFileExists(target) || !CPFileExists(replacement))
        return false;
    if (CPReplaceFile(target, replacement))
        return true;
    CPShowAlertFromList(kLibErrors, kGenericError);
    return false;
}

bool QLMContainer::DeleteFileReporting(const CPFileSpec& file)
{
    // A file that is already gone gives false without an alert; only a deletion that fails is
    // shown.
    if (!CPFileExists(file))
        return false;
    if (CPDeleteFile(file))
        return true;
    CPShowAlertFromList(kLibErrors, kGenericError);
    return false;
}
